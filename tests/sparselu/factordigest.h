// Digests of what the default sparse solver returns, for tests that pin its
// outputs bit for bit: 64-bit FNV-1a over INFO, RINFO, the used part of
// KEEP, the entry map, the stored entries and, block by block, the
// meaningful positions of the factors.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "sparselu/ma48.h"
#include "sparselu/ma48run.h"
#include "sparselu/matgen.h"
#include "sparselu/peers.h"

namespace novek::sparsetest {

struct Digest {
  uint64_t h = 1469598103934665603ull;
  void bytes(const void* p, size_t n) {
    const auto* c = static_cast<const unsigned char*>(p);
    for (size_t k = 0; k < n; ++k) {
      h ^= c[k];
      h *= 1099511628211ull;
    }
  }
  template <typename T>
  void range(const T* p, int64_t n) {
    if (n > 0) bytes(p, size_t(n) * sizeof(T));
  }
};

// The results of MA48A and MA48B held in a run; with `withFactors` false
// only the analysis' results. Each block's factors: their two leading
// positions, the sparse L and U parts, the full part's row list, pivot
// record and dense factors.
inline uint64_t digestOf(const Ma48Run& r, bool withFactors) {
  Digest d;
  d.range(r.info, 12);
  d.range(&r.rinfo, 1);
  const int32_t n = r.n, m = r.m;
  const MA48Keep K(m, n);
  const int32_t nb = r.keep[K.KBLOCK + 2];
  d.range(r.keep.data(), int64_t(m) + 5 * int64_t(n) + 2 + 3 * int64_t(nb));
  d.range(r.jcn.data(), r.ne);
  const int32_t ns = r.keep[K.IPTRO + n] - 1;
  d.range(r.irn.data(), ns);
  if (!withFactors) return d.h;
  d.range(r.a.data(), ns);
  int32_t j1 = 1;
  for (int32_t b = 1; b <= nb; ++b) {
    const int32_t nc = r.keep[K.NBLOCK + 3 * b - 1];
    const int32_t np = r.keep[K.MBLOCK + 3 * b - 1];
    const int32_t j2 = j1 + nc - 1;
    if (np >= 0) {
      const int64_t off = b == 1 ? 1 : r.keep[K.KBLOCK + 3 * b - 1];
      const float* fv = r.a.data() + ns + off - 1;  // FVAL(1) at fv[0]
      const int32_t* fi = r.irn.data() + ns + off - 1;
      const int32_t lend = r.keep[K.IPTRL + j2 - 1];
      d.range(fv, lend);
      d.range(fi, lend);
      const int32_t mfull = fi[1], nfull = nc - np;
      if (mfull > 0 && nfull > 0) {
        d.range(fi + lend, int64_t(mfull) + nfull);
        d.range(fv + lend, int64_t(mfull) * nfull);
      } else {
        d.range(fi + lend, mfull);
      }
    }
    j1 = j2 + 1;
  }
  return d.h;
}

inline uint64_t digestOf(const std::vector<float>& x) {
  Digest d;
  d.range(x.data(), int64_t(x.size()));
  return d.h;
}

// Largest |x - y| relative to |y| at that component, with a floor of 1e-3
// times the largest |y|.
inline double disagreement(const std::vector<float>& x, const std::vector<double>& y) {
  double ymax = 0, dis = 0;
  for (double v : y) ymax = std::max(ymax, std::fabs(v));
  for (size_t i = 0; i < y.size(); ++i)
    dis = std::max(dis, std::fabs(x[i] - y[i]) / (std::fabs(y[i]) + 1e-3 * ymax));
  return dis;
}

// Solves with the factors in `r` (no refinement) for the right-hand side
// A xt and checks the solution against UMFPACK in double precision on the
// same single-precision system: within 2e-2 of it, and with a scaled
// residual under `resTol` when that is positive. Returns the digest of the
// solution.
inline uint64_t checkedSolve(const std::string& what, const Triplets& t, Ma48Run& r, const std::vector<double>& xt,
                             double resTol) {
  const auto bd = multiply(t, xt);
  const std::vector<float> b(bd.begin(), bd.end());
  const std::vector<double> bf(b.begin(), b.end());
  Umfpack u(t);
  EXPECT_TRUE(u.factor()) << what;
  const std::vector<double> xu = u.solve(bf);
  EXPECT_LT(scaledResidual(t, xu, bf), 1e-12) << what;
  const auto s = r.solve(b, 1);
  EXPECT_EQ(s.info, 0) << what;
  if (resTol > 0) {
    const std::vector<double> x(s.x.begin(), s.x.end());
    EXPECT_LT(scaledResidual(t, x, bf), resTol) << what;
  }
  EXPECT_LT(disagreement(s.x, xu), 2e-2) << what;
  return digestOf(s.x);
}

// The solution 1 + a f(b i) of a checked solve (f cos or sin).
inline std::vector<double> wave(int32_t n, double (*f)(double), double b) {
  std::vector<double> x(static_cast<size_t>(n));
  for (int32_t i = 0; i < n; ++i) x[static_cast<size_t>(i)] = 1.0 + 0.5 * f(b * i);
  return x;
}

}  // namespace novek::sparsetest
