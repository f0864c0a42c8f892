// The analysis of the default sparse solver pinned bit for bit on the paths
// the fill-heavy pins do not reach: many diagonal blocks (with runs of 1 x 1
// blocks, a smallest block order, columns to be pivoted last), duplicate and
// out-of-range entries, structurally singular matrices analysed as one
// block, rectangular matrices, a given pivot order and diagonal pivots, and
// storage that is only just long enough or too short. Each digest covers
// INFO, RINFO, the used part of KEEP, the entry map and the stored pattern
// (INFO and RINFO alone when the analysis fails). The digests were taken
// from the code as it stood before its data handling was reworked for
// speed; for the nonsingular cases the factors made from the analysis solve
// the system, checked against an independent solver in double precision.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "sparselu/factordigest.h"
#include "sparselu/ma48.h"
#include "sparselu/ma48run.h"
#include "sparselu/matgen.h"
#include "sparselu/peers.h"

namespace novek {
namespace {

using sparsetest::Ma48Run;
using sparsetest::Triplets;

// 64-bit FNV-1a.
struct Fnv {
  uint64_t h = 1469598103934665603ull;
  template <typename T>
  void range(const T *p, int64_t n) {
    const auto *c = reinterpret_cast<const unsigned char *>(p);
    for (int64_t k = 0; k < n * int64_t(sizeof(T)); ++k) {
      h ^= c[k];
      h *= 1099511628211ull;
    }
  }
};

uint64_t analysisDigest(const Ma48Run &r) {
  Fnv d;
  d.range(r.info, 12);
  d.range(&r.rinfo, 1);
  if (r.info[0] < 0) return d.h;
  const MA48Keep K(r.m, r.n);
  const int32_t nb = r.keep[K.KBLOCK + 2];
  d.range(r.keep.data(), int64_t(r.m) + 5 * int64_t(r.n) + 2 + 3 * int64_t(nb));
  d.range(r.jcn.data(), r.ne);
  d.range(r.irn.data(), int64_t(r.keep[K.IPTRO + r.n]) - 1);
  return d.h;
}

// An M x N matrix taken from a square one: entries in rows above M or
// columns above N left out.
Triplets cut(const Triplets &t, int32_t m, int32_t n) {
  Triplets u;
  u.n = std::max(m, n);
  for (int32_t k = 0; k < t.ne(); ++k)
    if (t.irn[k] <= m && t.jcn[k] <= n) u.add(t.irn[k], t.jcn[k], t.a[k]);
  return u;
}

// Duplicates of every 97th entry and five entries out of range, spread
// through the list.
Triplets withDuplicatesAndStrays(Triplets t) {
  const int32_t ne = t.ne();
  for (int32_t k = 0; k < ne; k += 97) t.add(t.irn[k], t.jcn[k], 0.5f * t.a[k]);
  const int32_t n = t.n;
  const int32_t bad[5][2] = {{0, 1}, {n + 1, 2}, {3, 0}, {4, n + 7}, {-2, -2}};
  for (int32_t s = 0; s < 5; ++s) {
    const int32_t at = (s + 1) * t.ne() / 6;
    t.irn.insert(t.irn.begin() + at, bad[s][0]);
    t.jcn.insert(t.jcn.begin() + at, bad[s][1]);
    t.a.insert(t.a.begin() + at, 1.0f);
  }
  return t;
}

// Structurally singular: the entries of `cols` columns (every `step`-th)
// moved into `rows` rows, so those columns share fewer rows than they
// number and the searches for a transversal fail after wide sweeps.
Triplets deficient(Triplets t, int32_t step, int32_t cols, int32_t rows) {
  std::vector<int32_t> slot(t.n + 1, -1);
  for (int32_t c = 0; c < cols; ++c) slot[1 + c * step] = c;
  for (int32_t k = 0; k < t.ne(); ++k) {
    const int32_t s = slot[t.jcn[k]];
    if (s >= 0) t.irn[k] = 1 + ((t.irn[k] + s) % rows) * 5;
  }
  // Positions that now occur twice are summed.
  sparsetest::Rng r(5);
  return sparsetest::summedAndScrambled(t, 17, r);
}

struct Case {
  const char *name;
  std::function<Triplets()> matrix;
  int32_t m = 0, n = 0;   // 0: the matrix's order
  double laPerEntry = 0;  // LA = this * NE; 0: grown to what the analysis asks;
                          // negative: minus the share of what a roomy analysis
                          // asked for (INFO(3)), plus 16
  int32_t job = 1;
  std::function<void(Ma48Run &)> setup;  // controls, KEEP for JOB 2, IW marks
  bool solves = false;                   // nonsingular: check the factors' solution
  uint64_t digest;
};

const Triplets &blocks3000() {
  static const Triplets t = sparsetest::plantedBlocks(3000, 40, 5, 11);
  return t;
}
const Triplets &cge3000() {
  static const Triplets t = sparsetest::cgeLike(3000, 10, 20, 41);
  return t;
}

// The row and column orders of a first analysis, for JOB 2.
std::vector<int32_t> firstOrder(const Triplets &t) {
  Ma48Run r(t, 40 * int64_t(t.ne()));
  r.analyse(1, false);
  return std::vector<int32_t>(r.keep.begin(), r.keep.begin() + 2 * t.n);
}

std::vector<Case> cases() {
  auto none = [](Ma48Run &) {};
  return {
      {"blocks", blocks3000, 0, 0, 0, 1, none, true, 0xfa1cae020cdf56ac},
      {"blocks smallest 8", blocks3000, 0, 0, 0, 1, [](Ma48Run &r) { r.icntl[5] = 8; }, true,
       0x74b3a8f851ede975},
      {"blocks columns last", blocks3000, 0, 0, 8, 1,
       [](Ma48Run &r) {
         r.icntl[7] = 1;
         for (int32_t j = 0; j < r.n; ++j) r.iw[j] = (j % 7 == 3) ? 1 : 0;
       },
       true, 0x01525bd615ac1909},
      {"cge duplicates and strays", [] { return withDuplicatesAndStrays(cge3000()); }, 0, 0, 0, 1,
       none, false, 0x93450b55bb6326b5},
      {"blocks duplicates and strays", [] { return withDuplicatesAndStrays(blocks3000()); }, 0, 0,
       0, 1, none, false, 0x0126b0227f6b9e43},
      {"cge deficient", [] { return deficient(cge3000(), 37, 60, 45); }, 0, 0, 0, 1,
       [](Ma48Run &r) { r.icntl[6] = 0; }, false, 0xb853f66fb1a05c79},
      {"blocks deficient", [] { return deficient(blocks3000(), 29, 80, 50); }, 0, 0, 0, 1,
       [](Ma48Run &r) { r.icntl[6] = 0; }, false, 0xf8e6c3ed7ef29c79},
      {"cge deficient stops", [] { return deficient(cge3000(), 37, 60, 45); }, 0, 0, 0, 1, none,
       false, 0x93a1fbce25d04803},
      {"cge tall", [] { return cut(cge3000(), 3000, 2900); }, 3000, 2900, 0, 1, none, false,
       0x85ae9cd5da876e7b},
      {"cge wide", [] { return cut(cge3000(), 2900, 3000); }, 2900, 3000, 0, 1, none, false,
       0x0c808b19157764c6},
      {"cge given order", cge3000, 0, 0, 40, 2,
       [](Ma48Run &r) {
         static const std::vector<int32_t> order = firstOrder(cge3000());
         std::copy(order.begin(), order.end(), r.keep.begin());
       },
       true, 0x392be1e748187e7e},
      {"diagonal pivots", [] { return sparsetest::diagDominant(3000, 8, 43); }, 0, 0, 0, 3, none,
       true, 0x05dd68aac3cb7a7a},
      {"cge short", cge3000, 0, 0, -0.9, 1, none, false, 0x48e9226b556477a5},
      {"cge at its roomy need", cge3000, 0, 0, -1.0, 1, none, false, 0xfc184f1e54236c69},
      {"cge nearly full", cge3000, 0, 0, -1.05, 1, none, false, 0x73cbb0389ab08286},
      {"cge a fifth spare", cge3000, 0, 0, -1.2, 1, none, false, 0xd5db52b78b969b20},
      {"fill just enough", [] { return sparsetest::fillHeavyCge(1500, 60, 44); }, 0, 0, -1.0, 1,
       none, false, 0x47161fde19508297},
  };
}

// JOB 1 factors of an analysed run solve the system (against UMFPACK).
void expectSolves(const Case &c, const Triplets &t, Ma48Run &r) {
  const std::string what = c.name;
  r.la = std::max(r.la, r.info[3] + r.info[3] / 2);
  r.resize();
  c.setup(r);
  ASSERT_GE(r.analyse(c.job, false), 0) << what;
  ASSERT_EQ(r.factorise(1, t.a), 0) << what;
  sparsetest::checkedSolve(what, t, r, sparsetest::wave(t.n, std::cos, 0.21), 0);
}

TEST(Ma48AnalysisPinned, BlocksSingularRectangularAndTightStorageStayBitForBit) {
  std::string table;
  for (const Case &c : cases()) {
    const Triplets t = c.matrix();
    int64_t la = c.laPerEntry > 0 ? int64_t(c.laPerEntry * t.ne()) : 0;
    if (c.laPerEntry < 0) {
      Ma48Run roomy(t, 40 * int64_t(t.ne()));
      ASSERT_EQ(roomy.analyse(1, false), 0) << c.name;
      la = int64_t(-c.laPerEntry * roomy.info[2]) + 16;
    }
    Ma48Run r(t, la);
    if (c.m > 0) {
      r.m = c.m;
      r.n = c.n;
      r.resize();
    }
    c.setup(r);
    r.analyse(c.job, c.laPerEntry == 0);
    const uint64_t d = analysisDigest(r);
    char line[160];
    std::snprintf(line, sizeof line, "%s: status %d, compressions %d, 0x%016" PRIx64 "\n", c.name,
                  r.info[0], r.info[1], d);
    table += line;
    EXPECT_EQ(d, c.digest) << c.name;
    if (c.solves) expectSolves(c, t, r);
  }
  if (HasFailure()) std::printf("%s", table.c_str());
}

}  // namespace
}  // namespace novek
