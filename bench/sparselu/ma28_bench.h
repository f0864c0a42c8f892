// Figures of the MA28 family on one matrix for the sparse LU benchmark:
// analyse+factorise (the lengths that suffice are found first, outside the
// clock, by redoing with the lengths the failures ask for), refactorise with
// the pivots kept on new values, one solve, and the entries stored (the
// off-diagonal part and the factors).
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "harness.h"
#include "runctl/support.h"
#include "sparselu/ma28.h"

namespace novek::sparsebench {

// Orders above this are not run by default: the family has no dense switch,
// and its fill on the model-like matrices grows too fast for larger ones.
constexpr int32_t kMa28DefaultMaxN = 30000;

inline Figures ma28Figures(const Triplets& t, const Triplets& t2, const std::vector<double>& b,
                           int reps, float u = 0.1f, int64_t maxLen = 60000000) {
  // The family reports failures (here: arrays too short while the sizes
  // are found) through the program's messages, which need run settings.
  static const bool started = (testing_support::start_terminal_only(), true);
  (void)started;
  Figures f;
  f.solver = "MA28";
  const int32_t n = t.n, nz = t.ne();
  int64_t licn = 8 * int64_t(nz), lirn = 4 * int64_t(nz);
  std::vector<float> a, w(n);
  std::vector<int32_t> irn, icn, ikeep(5 * size_t(n)), iw(8 * size_t(n));
  int32_t iflag = 0;
  std::string err;
  auto load = [&]() {
    a.assign(size_t(licn), 0.0f);
    icn.assign(size_t(licn), 0);
    irn.assign(size_t(lirn), 0);
    std::copy(t.a.begin(), t.a.end(), a.begin());
    std::copy(t.irn.begin(), t.irn.end(), irn.begin());
    std::copy(t.jcn.begin(), t.jcn.end(), icn.begin());
  };
  auto analyse = [&]() {
    load();
    err.clear();
    MA28AX(n, nz, a, int32_t(licn), irn, int32_t(lirn), icn, u, ikeep, iw, w, iflag, err);
  };
  auto ok = [&]() { return iflag >= 0 || iflag == -14; };
  for (;;) {
    BDMA28();
    analyse();
    if (ok()) break;
    if (iflag < -7 || iflag > -3) return f;
    licn = std::max<int64_t>(2 * licn, MA28F.MINICN);
    lirn = std::max<int64_t>(2 * lirn, MA28F.MINIRN);
    if (licn > maxLen || lirn > maxLen) return f;
  }
  f.factor = timeMedian(reps, analyse);
  if (!ok()) return f;
  f.lu = int64_t(MA28P.IPART[1]);
  std::vector<int32_t> rows(t2.irn), cols(t2.jcn);
  f.refactor = timeMedian(reps, [&] {
    std::copy(t2.a.begin(), t2.a.end(), a.begin());
    err.clear();
    MA28BX(n, nz, a, int32_t(licn), rows, cols, icn, ikeep, iw, w, iflag, err);
  });
  if (!ok()) {
    // The old pivots do not fit the new values: the caller analyses anew.
    f.refactor = -1;
    load();
    std::copy(t2.a.begin(), t2.a.end(), a.begin());
    err.clear();
    MA28AX(n, nz, a, int32_t(licn), irn, int32_t(lirn), icn, u, ikeep, iw, w, iflag, err);
    if (!ok()) return f;
  }
  std::vector<float> x(n), wk(n);
  f.solve = timeMedian(reps, [&] {
    for (int32_t i = 0; i < n; ++i) x[i] = float(b[i]);
    MA28C(n, a, int32_t(licn), icn, ikeep, x, wk, 1);
  });
  f.resid = sparsetest::scaledResidual(t2, std::vector<double>(x.begin(), x.end()), b);
  return f;
}

}  // namespace novek::sparsebench
