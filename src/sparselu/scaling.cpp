// Least-squares scaling on the logarithms of the entries' magnitudes.
#include "sparselu/scaling.h"

#include <cmath>
#include <string>

#include "sparselu/index1.h"
#include "runctl/errors.h"
#include "sparselu/messages.h"

namespace novek {

using sparse::V1;

namespace {

// The iteration shared by both routines. `usable(k)` tells whether entry k
// takes part; WK holds row counts (M), column counts (N), the column
// accumulator (N), the column direction (N) and the row means (M).
template <typename Usable>
void scaleLogs(int32_t M, int32_t N, int32_t NE, const float* A_, const int32_t* IRN_,
               const int32_t* ICN_, float* RLOG_, float* CLOG_, float* WK_, Usable usable) {
  V1<const float> a(A_);
  V1<const int32_t> irn(IRN_), icn(ICN_);
  V1<float> rlog(RLOG_), clog(CLOG_), wk(WK_);
  // Five views laid end to end in WK. With M = 2 and N = 3 they start at 1, 3, 6, 9 and 12 and end
  // at 13, which is 2M + 3N.
  V1<float> nr = wk, mc = wk.at(M + 1), cacc = wk.at(M + N + 1), cdir = wk.at(M + 2 * N + 1),
            rmean = wk.at(M + 3 * N + 1);
  for (int32_t i = 1; i <= M; ++i) rlog(i) = nr(i) = rmean(i) = 0.0f;
  for (int32_t j = 1; j <= N; ++j) clog(j) = mc(j) = cacc(j) = cdir(j) = 0.0f;
  for (int32_t k = 1; k <= NE; ++k) {
    if (!usable(k)) continue;
    const float l = std::log(std::fabs(a(k)));
    const int32_t i = irn(k), j = icn(k);
    nr(i) += 1.0f;
    mc(j) += 1.0f;
    rlog(i) += l;
    cacc(j) += l;
  }
  for (int32_t i = 1; i <= M; ++i) {
    // A row without usable entries gets count 1 to keep the divisions defined. Its sums stay 0, so
    // its final logarithm is 0 and its factor 1; empty columns are treated alike below.
    if (nr(i) == 0.0f) nr(i) = 1.0f;
    rlog(i) /= nr(i);
    rmean(i) = rlog(i);
  }
  for (int32_t j = 1; j <= N; ++j) {
    if (mc(j) == 0.0f) mc(j) = 1.0f;
    cacc(j) /= mc(j);
  }
  // The iteration stops once the count-weighted sum of squared residuals falls to 0.1 per entry;
  // NE counts the unusable entries too.
  const float sm = 0.1f * float(NE);
  // Starting from the column means as the column solution, this leaves in rlog the residual of the
  // row equations. The row means were saved in rmean first because rlog is overwritten here.
  for (int32_t k = 1; k <= NE; ++k)
    if (usable(k)) rlog(irn(k)) -= cacc(icn(k)) / nr(irn(k));
  float e = 0.0f, q = 1.0f, s = 0.0f;
  for (int32_t i = 1; i <= M; ++i) s += nr(i) * rlog(i) * rlog(i);
  if (s > sm) {
    for (int32_t it = 1; it <= 100; ++it) {
      // clog already holds the previous column residual times e and the column count (zero on the
      // first pass), so adding the row residuals completes the recurrence without another work
      // array.
      for (int32_t k = 1; k <= NE; ++k)
        if (usable(k)) clog(icn(k)) += rlog(irn(k));
      float s1 = s;
      s = 0.0f;
      for (int32_t j = 1; j <= N; ++j) {
        const float v = -clog(j) / q;
        clog(j) = v / mc(j);
        s += v * clog(j);
      }
      const float e1 = e;
      e = q * s / s1;
      q = 1.0f - e;
      if (s <= sm) e = 0.0f;
      // Turns the row values back into count-weighted sums for the next accumulation. On
      // convergence e was just set to 0, so the rows become 0 and the jump skips the weighting
      // after the loop.
      for (int32_t i = 1; i <= M; ++i) rlog(i) = rlog(i) * e * nr(i);
      if (s <= sm) goto finish;  // the rows hold E n(i) times their value
      const float em = e * e1;
      for (int32_t k = 1; k <= NE; ++k)
        if (usable(k)) rlog(irn(k)) += clog(icn(k));
      s1 = s;
      s = 0.0f;
      for (int32_t i = 1; i <= M; ++i) {
        const float v = -rlog(i) / q;
        rlog(i) = v / nr(i);
        s += v * rlog(i);
      }
      e = q * s / s1;
      const float q1 = q;
      q = 1.0f - e;
      if (s <= sm) q = 1.0f;
      for (int32_t j = 1; j <= N; ++j) {
        // Only the column solution is advanced in the iteration; the row factors are derived from
        // it at the end.
        cdir(j) = (em * cdir(j) + clog(j)) / (q * q1);
        cacc(j) += cdir(j);
      }
      if (s <= sm) break;
      for (int32_t j = 1; j <= N; ++j) clog(j) = clog(j) * e * mc(j);
    }
  }
  for (int32_t i = 1; i <= M; ++i) rlog(i) = rlog(i) * nr(i);
finish:
  for (int32_t k = 1; k <= NE; ++k)
    if (usable(k)) rlog(irn(k)) += cacc(icn(k));
  // Row factors follow from the column solution. For a single entry of logarithm 2, rmean and cacc
  // are both 2 and the residual is 0, so rlog = 2 - 2 = 0, clog = -2 and the scaled entry is 1.
  for (int32_t i = 1; i <= M; ++i) rlog(i) = rlog(i) / nr(i) - rmean(i);
  for (int32_t j = 1; j <= N; ++j) clog(j) = -cacc(j);
}

}  // namespace

void MC29A(int32_t M, int32_t N, int32_t NE, const float* A, const int32_t* IRN,
           const int32_t* ICN, float* RLOG, float* CLOG, float* WK, int32_t ERRUNT,
           int32_t& IFAIL) {
  IFAIL = 0;
  if (M < 1 || N < 1)
    IFAIL = -1;
  else if (NE < 1)
    IFAIL = -2;
  if (IFAIL != 0) {
    sparse::writeLine(ERRUNT, " **** Error return from MC29A **** IFAIL =" + sparse::fmtI(IFAIL, 3));
    return;
  }
  // The zero test keeps the logarithm finite, and the range tests must pass before scaleLogs uses
  // the indices to address its arrays.
  scaleLogs(M, N, NE, A, IRN, ICN, RLOG, CLOG, WK, [&](int32_t k) {
    const int32_t i = IRN[k - 1], j = ICN[k - 1];
    return A[k - 1] != 0.0f && i >= 1 && i <= M && j >= 1 && j <= N;
  });
}

MC19BBlock& MC19B() {
  static MC19BBlock block;
  return block;
}

void MC19AX(int32_t N, int32_t NZ, const float* A, const int32_t* IRN, const int32_t* ICN,
            float* RLOG, float* CLOG, float* WK, std::string& ERRMES) {
  MC19BBlock& b = MC19B();
  b.IFAIL = 0;
  // A message that cannot be written ends the routine with the error.
  auto report = [&](int32_t code) {
    sparse::writeTerminal("\\n Error return %i from MC19.", " ", code, ERRMES);
    if (!ERRMES.empty() && ERRMES[0] == 'E') PERET("MC19AX");
  };
  if (N < 1) {
    b.IFAIL = 1;
    report(1);
    return;
  }
  // Cleared before the NZ test and the entry check, so an empty matrix returns zero logarithms
  // with IFAIL 0, and a range error also leaves zeros.
  for (int32_t i = 0; i < N; ++i) RLOG[i] = CLOG[i] = 0.0f;
  if (NZ < 1) return;
  for (int32_t k = 1; k <= NZ; ++k) {
    const int32_t i = IRN[k - 1], j = ICN[k - 1];
    // Zero entries pass whatever their indices, because the filter given to scaleLogs below skips
    // them. The loop goes on after a bad entry so that each one gets its own message.
    if (A[k - 1] == 0.0f || (i >= 1 && i <= N && j >= 1 && j <= N)) continue;
    b.IFAIL = 3;
    sparse::writeTerminal("%t", " MC19 ERROR. ELEMENT" + sparse::fmtI(k, 5) + " IS IN ROW" +
                                    sparse::fmtI(i, 5) + " AND COL" + sparse::fmtI(j, 5),
                          0, ERRMES);
    if (!ERRMES.empty() && ERRMES[0] == 'E') {
      PERET("MC19AX");
      return;
    }
  }
  if (b.IFAIL == 3) {
    report(3);
    return;
  }
  scaleLogs(N, N, NZ, A, IRN, ICN, RLOG, CLOG, WK, [&](int32_t k) { return A[k - 1] != 0.0f; });
}

}  // namespace novek
