// Solve with the factors of one block: the sparse part column by column,
// the full part by the dense triangles.
#include <algorithm>

#include "sparselu/index1.h"
#include "sparselu/ma50.h"

namespace novek {

using sparse::V1;

// Without TRANS the steps are L forward, dense block, U backward, then column order; with TRANS
// they run in reverse. WRK is indexed up to M and up to N, so it needs max(M, N) elements.
void MA50C(int32_t M, int32_t N, const int32_t* ICNTL_, const int32_t* IQ_, int32_t NP,
           bool TRANS, int32_t /*LFACT*/, const float* FVAL_, const int32_t* IRNF_,
           const int32_t* IPTRL_, const int32_t* IPTRU_, const float* B_, float* X_,
           float* WRK_, int32_t* INFO) {
  // INFO is written only here; a successful solve leaves it as the caller set it.
  if (M < 1 || N < 1) {
    INFO[0] = -1;
    return;
  }
  V1<const int32_t> icntl(ICNTL_), iq(IQ_), irnf(IRNF_), iptrl(IPTRL_), iptru(IPTRU_);
  V1<const float> fval(FVAL_), b(B_);
  V1<float> x(X_), wrk(WRK_);
  const int32_t mfull = irnf(2);
  const int32_t nfull = N - NP;
  // The dense block follows the last sparse column: its values in FVAL, and in IRNF its mfull row
  // numbers, then its pivots.
  const int32_t base = iptrl(N);
  const float* dense = fval.ptr(base + 1);
  const int32_t* fpiv = irnf.ptr(base + mfull + 1);
  auto fullRow = [&](int32_t i) { return irnf(base + i); };
  auto lend0 = [&](int32_t k) { return k == 1 ? 2 : iptrl(k - 1); };
  // With iptru(k) = 5 and iptrl(k) = 8 the pivot is at 6 and the multipliers at 7 and 8; equal
  // pointers mean no pivot.
  auto hasPivot = [&](int32_t k) { return iptru(k) < iptrl(k); };

  if (!TRANS) {
    for (int32_t i = 1; i <= M; ++i) wrk(i) = b(i);
    for (int32_t k = 1; k <= NP; ++k) {
      if (!hasPivot(k)) {
        x(k) = 0.0f;
        continue;
      }
      const int32_t p = iptru(k) + 1;
      // The pivot is stored as its reciprocal, so this product is the division.
      const float xk = wrk(irnf(p)) * fval(p);
      x(k) = xk;
      if (xk != 0.0f)
        for (int32_t l = p + 1; l <= iptrl(k); ++l) wrk(irnf(l)) -= fval(l) * xk;
    }
    if (mfull < 1 || nfull < 1) {
      for (int32_t k = NP + 1; k <= N; ++k) x(k) = 0.0f;
    } else {
      // Gathering in place needs ascending row numbers, or a value would be overwritten before it
      // is read.
      for (int32_t i = 1; i <= mfull; ++i) wrk(i) = wrk(fullRow(i));
      MA50H(false, mfull, nfull, dense, mfull, fpiv, wrk.ptr(1), icntl(5));
      for (int32_t i = 1; i <= nfull; ++i) x(NP + i) = wrk(i);
    }
    for (int32_t k = N; k >= std::max(NP + 1, 2); --k) {
      const float xk = x(k);
      // U entries are stored negated, hence the addition.
      for (int32_t e = lend0(k) + 1; e <= iptru(k); ++e) x(irnf(e)) += fval(e) * xk;
    }
    for (int32_t k = NP; k >= 2; --k) {
      if (!hasPivot(k)) {
        // Later columns may have added to x(k), so it is cleared again.
        x(k) = 0.0f;
        continue;
      }
      const float xk = x(k);
      for (int32_t e = lend0(k) + 1; e <= iptru(k); ++e) x(irnf(e)) += fval(e) * xk;
    }
    // The loop above stops at 2, so column 1 gets its reset here.
    if (NP > 0 && !hasPivot(1)) x(1) = 0.0f;
    if (iq(1) > 0) {
      // The copy keeps the permutation from overwriting values still to be moved.
      for (int32_t k = 1; k <= N; ++k) wrk(k) = x(k);
      for (int32_t k = 1; k <= N; ++k) x(iq(k)) = wrk(k);
    }
    return;
  }

  for (int32_t k = 1; k <= N; ++k) wrk(k) = iq(1) > 0 ? b(iq(k)) : b(k);
  for (int32_t i = 1; i <= M; ++i) x(i) = 0.0f;
  for (int32_t k = 2; k <= N; ++k) {
    float s = wrk(k);
    for (int32_t e = lend0(k) + 1; e <= iptru(k); ++e) s += fval(e) * wrk(irnf(e));
    wrk(k) = s;
  }
  for (int32_t i = 1; i <= nfull; ++i) x(i) = wrk(NP + i);
  if (mfull < 1 || nfull < 1) {
    for (int32_t i = 1; i <= mfull; ++i) x(i) = 0.0f;
  } else {
    MA50H(true, mfull, nfull, dense, mfull, fpiv, x.ptr(1), icntl(5));
  }
  // Going down keeps unread values intact: for rows 2 and 5, x(2) moves to x(5) before x(1) moves
  // to x(2).
  for (int32_t i = mfull; i >= 1; --i) {
    const int32_t r = fullRow(i);
    if (r != i) x(r) = x(i);
  }
  for (int32_t k = NP; k >= 1; --k) {
    if (!hasPivot(k)) continue;
    const int32_t p = iptru(k) + 1;
    float s = wrk(k);
    // These rows belong to later pivots or the full block, so their x must already be final.
    for (int32_t l = p + 1; l <= iptrl(k); ++l) s -= fval(l) * x(irnf(l));
    x(irnf(p)) = s * fval(p);
  }
}

}  // namespace novek
