// The default sparse solver on hand-made matrices: block structure, status
// codes, storage needs and the solutions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "sparselu/ma48.h"
#include "sparselu/ma48run.h"
#include "sparselu/ma50.h"
#include "sparselu/matgen.h"

namespace novek {
namespace {

using sparsetest::Ma48Run;
using sparsetest::Triplets;

Triplets make(int32_t n, std::initializer_list<std::tuple<int32_t, int32_t, float>> entries) {
  Triplets t;
  t.n = n;
  for (const auto& [i, j, v] : entries) t.add(i, j, v);
  return t;
}

std::vector<float> rhsFor(const Triplets& t, std::vector<double>& x) {
  x.resize(t.n);
  for (int32_t i = 0; i < t.n; ++i) x[i] = 1.0 + 0.5 * i;
  const auto b = sparsetest::multiply(t, x);
  return std::vector<float>(b.begin(), b.end());
}

void expectSolves(Ma48Run& r, const Triplets& t, double tol = 1e-5) {
  std::vector<double> x;
  const std::vector<float> b = rhsFor(t, x);
  for (bool trans : {false, true}) {
    std::vector<float> bb = b;
    if (trans) {
      const auto bt = sparsetest::multiply(t, x, true);
      bb.assign(bt.begin(), bt.end());
    }
    const auto s = r.solve(bb, 1, trans);
    ASSERT_EQ(s.info, 0);
    for (int32_t i = 0; i < t.n; ++i) EXPECT_NEAR(s.x[i], x[i], tol * (1 + std::fabs(x[i]))) << i;
  }
}

int32_t nblocks(const Ma48Run& r) { return r.keep[MA48Keep(r.m, r.n).KBLOCK + 3 - 1]; }
int32_t blockMark(const Ma48Run& r, int b) { return r.keep[MA48Keep(r.m, r.n).MBLOCK + 3 * b - 1]; }

TEST(Ma48Controls, Defaults) {
  float cntl[5];
  int32_t icntl[9];
  MA48I(cntl, icntl);
  const float c[5] = {0.5f, 0.1f, 0.0f, 0.0f, 0.5f};
  const int32_t ic[9] = {0, 0, 0, 3, 32, 1, 1, 0, 10};
  for (int k = 0; k < 5; ++k) EXPECT_EQ(cntl[k], c[k]);
  for (int k = 0; k < 9; ++k) EXPECT_EQ(icntl[k], ic[k]);
  EXPECT_EQ(FD05A(1), 1.1921E-07f);
  EXPECT_EQ(1000.0f * FD05A(1), 1000.0f * 1.1921E-07f);
}

TEST(Ma48Analyse, OneByOne) {
  Triplets t = make(1, {{1, 1, 4.0f}});
  Ma48Run r(t);
  ASSERT_EQ(r.analyseFactorise(), 0);
  EXPECT_EQ(nblocks(r), 1);
  EXPECT_EQ(r.info[4], 1);  // rank
  EXPECT_EQ(r.info[6], 1);  // largest non-triangular block
  EXPECT_EQ(blockMark(r, 1), 0);  // NP: straight to the full part
  expectSolves(r, t);
}

TEST(Ma48Analyse, DiagonalIsOneTriangularBlock) {
  Triplets t = make(4, {{3, 3, 2.0f}, {1, 1, -1.0f}, {4, 4, 8.0f}, {2, 2, 0.5f}});
  Ma48Run r(t);
  ASSERT_EQ(r.analyseFactorise(), 0);
  EXPECT_EQ(nblocks(r), 1);
  EXPECT_EQ(blockMark(r, 1), -4);
  EXPECT_EQ(r.info[6], 0);
  EXPECT_EQ(r.info[7], 0);
  EXPECT_EQ(r.info[8], 0);
  EXPECT_EQ(r.info[4], 4);
  EXPECT_EQ(r.info[3], 2 * t.ne());  // no factors
  expectSolves(r, t);
}

TEST(Ma48Analyse, TriangularAndPermutedTriangular) {
  // Upper triangular, then the same hidden by row and column permutations.
  Triplets up = make(4, {{1, 1, 2.0f}, {1, 2, 1.0f}, {1, 4, 3.0f}, {2, 2, 4.0f}, {2, 3, -1.0f},
                         {3, 3, 5.0f}, {3, 4, 2.0f}, {4, 4, 1.0f}});
  Triplets perm = up;
  const int32_t pr[4] = {3, 1, 4, 2}, pc[4] = {2, 4, 1, 3};
  for (int32_t k = 0; k < perm.ne(); ++k) {
    perm.irn[k] = pr[perm.irn[k] - 1];
    perm.jcn[k] = pc[perm.jcn[k] - 1];
  }
  // A lower triangular one is permuted to upper triangular form as well.
  Triplets low = up;
  std::swap(low.irn, low.jcn);
  for (const Triplets* t : {&up, &perm, &low}) {
    Ma48Run r(*t);
    ASSERT_EQ(r.analyseFactorise(), 0);
    EXPECT_EQ(nblocks(r), 1);
    EXPECT_EQ(blockMark(r, 1), -4);
    EXPECT_EQ(r.info[7], 0);
    expectSolves(r, *t);
  }
}

TEST(Ma48Analyse, CycleIsOneBlock) {
  // a(i,i) and a(i,i+1 mod n): one strong component of order 6.
  Triplets t;
  t.n = 6;
  for (int32_t i = 1; i <= 6; ++i) {
    t.add(i, i, 3.0f + i);
    t.add(i, i % 6 + 1, -1.0f);
  }
  Ma48Run r(t);
  ASSERT_EQ(r.analyseFactorise(), 0);
  EXPECT_EQ(nblocks(r), 1);
  EXPECT_GE(blockMark(r, 1), 0);
  EXPECT_EQ(r.info[6], 6);
  EXPECT_EQ(r.info[8], 12);
  expectSolves(r, t);
}

TEST(Ma48Analyse, BlocksWithCouplingSolve) {
  // Two 2x2 blocks, a 1x1 block and coupling entries.
  Triplets t = make(5, {{1, 1, 4.0f}, {1, 2, 1.0f}, {2, 1, 1.0f}, {2, 2, 3.0f}, {3, 3, 5.0f},
                        {3, 4, 2.0f}, {4, 3, 1.0f}, {4, 4, 6.0f}, {1, 3, 0.5f}, {2, 5, 0.25f},
                        {5, 5, 2.0f}, {3, 5, 1.0f}});
  Ma48Run r(t);
  ASSERT_EQ(r.analyseFactorise(), 0);
  EXPECT_EQ(nblocks(r), 3);
  expectSolves(r, t);
}

TEST(Ma48Analyse, EmptyRowOrColumnIsStructurallySingular) {
  // Row 2 is empty (and so the matrix has a column with too few rows).
  Triplets t = make(3, {{1, 1, 1.0f}, {1, 2, 2.0f}, {3, 2, 1.0f}, {3, 3, 4.0f}});
  Ma48Run r(t, 100);
  EXPECT_EQ(r.analyse(), -4);
  EXPECT_EQ(r.info[9], 2);  // structural rank
  r.icntl[6] = 0;           // analyse as one block
  const int32_t s = r.analyse();
  EXPECT_EQ(s & 2, 2);
  EXPECT_EQ(nblocks(r), 1);
  EXPECT_EQ(r.info[9], 2);
  EXPECT_LE(r.info[4], 2);
  // Rank-deficient factors still give a particular solution of the rest.
  ASSERT_EQ(r.factorise(1, t.a), 2);
}

TEST(Ma48Analyse, DuplicatesAreSummed) {
  Triplets t = make(2, {{1, 1, 1.0f}, {2, 2, 3.0f}, {1, 2, 1.0f}, {1, 1, 1.5f}, {2, 1, 1.0f}});
  Ma48Run r(t, 100);
  ASSERT_EQ(r.analyse(), 1);
  EXPECT_EQ(r.info[10], 1);
  EXPECT_LT(r.jcn[0], 0);
  EXPECT_EQ(std::abs(r.jcn[0]), r.jcn[3]);  // both (1,1) entries share a slot
  ASSERT_EQ(r.factorise(1, t.a), 0);
  Triplets summed = make(2, {{1, 1, 2.5f}, {2, 2, 3.0f}, {1, 2, 1.0f}, {2, 1, 1.0f}});
  expectSolves(r, summed);
}

TEST(Ma48Analyse, OutOfRangeIndexIsIgnored) {
  Triplets t = make(2, {{1, 1, 2.0f}, {0, 2, 9.0f}, {2, 2, 3.0f}, {2, 3, 7.0f}});
  Ma48Run r(t, 100);
  ASSERT_EQ(r.analyse(), 1);
  EXPECT_EQ(r.info[11], 2);
  EXPECT_EQ(r.jcn[1], t.ne());
  EXPECT_EQ(r.jcn[3], t.ne());
  ASSERT_EQ(r.factorise(1, t.a), 0);
  expectSolves(r, make(2, {{1, 1, 2.0f}, {2, 2, 3.0f}}));
}

TEST(Ma48Analyse, ArgumentErrors) {
  Triplets t = make(2, {{1, 1, 2.0f}, {2, 2, 3.0f}, {1, 2, 1.0f}});
  struct Case {
    int32_t m, n, ne, job, la, status;
  };
  const int32_t ne = t.ne();
  const Case cases[] = {
      {0, 2, ne, 1, 2 * ne, -1}, {2, 0, ne, 1, 2 * ne, -1}, {2, 2, 0, 1, 2 * ne, -2},
      {2, 2, ne, 1, 2 * ne - 1, -3}, {2, 2, ne, 4, 2 * ne, -6}, {2, 2, ne, 0, 2 * ne, -6},
  };
  for (const Case& c : cases) {
    Ma48Run r(t);
    r.load(t);
    MA48A(c.m, c.n, c.ne, c.job, c.la, r.a.data(), r.irn.data(), r.jcn.data(), r.keep.data(),
          r.cntl, r.icntl, r.iw.data(), r.info, &r.rinfo);
    EXPECT_EQ(r.info[0], c.status) << c.m << " " << c.n << " " << c.ne << " " << c.job;
    if (c.status == -3) {
      EXPECT_EQ(r.info[2], 2 * ne);
    }
  }
  // JOB 2 with a repeated row position.
  Ma48Run r(t);
  r.load(t);
  r.keep[0] = 1;
  r.keep[1] = 1;
  r.keep[2] = 1;
  r.keep[3] = 2;
  MA48A(2, 2, ne, 2, 2 * ne, r.a.data(), r.irn.data(), r.jcn.data(), r.keep.data(), r.cntl,
        r.icntl, r.iw.data(), r.info, &r.rinfo);
  EXPECT_EQ(r.info[0], -5);
}

TEST(Ma48Analyse, GivenOrderAndDiagonalPivots) {
  Triplets t = sparsetest::diagDominant(40, 4, 77);
  for (int32_t job : {2, 3}) {
    Ma48Run r(t, 40 * t.ne());
    for (int32_t i = 1; i <= 40; ++i) {
      r.keep[i - 1] = 41 - i;
      r.keep[40 + i - 1] = 41 - i;
    }
    r.load(t);
    MA48A(40, 40, t.ne(), job, r.la, r.a.data(), r.irn.data(), r.jcn.data(), r.keep.data(),
          r.cntl, r.icntl, r.iw.data(), r.info, &r.rinfo);
    ASSERT_GE(r.info[0], 0) << job;
    EXPECT_EQ(nblocks(r), 1);
    ASSERT_EQ(r.factorise(1, t.a), 0);
    expectSolves(r, t, 1e-4);
  }
}

TEST(Ma48Factorise, DenseBlockAboveSwitchDensity) {
  // A full 6x6 block: dense from the start.
  Triplets t;
  t.n = 6;
  for (int32_t j = 1; j <= 6; ++j)
    for (int32_t i = 1; i <= 6; ++i) t.add(i, j, i == j ? 10.0f : float((i * 7 + j * 3) % 5) - 2.0f);
  Ma48Run r(t);
  ASSERT_EQ(r.analyseFactorise(), 0);
  EXPECT_EQ(blockMark(r, 1), 0);  // no sparse columns
  expectSolves(r, t);
  // The vector and the matrix-vector kernels give the same solution.
  for (int32_t k5 : {0, 1, 2}) {
    Ma48Run q(t);
    q.icntl[4] = k5;
    ASSERT_EQ(q.analyseFactorise(), 0);
    expectSolves(q, t);
  }
}

TEST(Ma48Factorise, AllZeroDenseBlockHasRankZero) {
  Triplets t;
  t.n = 5;
  for (int32_t j = 1; j <= 5; ++j)
    for (int32_t i = 1; i <= 5; ++i) t.add(i, j, 0.0f);
  Ma48Run r(t, 200);
  ASSERT_EQ(r.analyse(), 0);  // structurally full: the analysis cannot tell
  ASSERT_EQ(r.factorise(1, t.a), 2);
  EXPECT_EQ(r.info[4], 0);
  std::vector<float> b(5, 1.0f);
  const auto s = r.solve(b, 1);
  for (float v : s.x) EXPECT_EQ(v, 0.0f);
}

TEST(Ma48Factorise, ZeroPivotInTriangularBlock) {
  // Upper triangular with a zero diagonal value.
  Triplets t = make(3, {{1, 1, 2.0f}, {1, 2, 1.0f}, {2, 2, 3.0f}, {2, 3, 1.0f}, {3, 3, 4.0f}});
  Ma48Run r(t);
  ASSERT_EQ(r.analyseFactorise(), 0);
  ASSERT_EQ(blockMark(r, 1), -3);
  std::vector<float> v = t.a;
  v[2] = 0.0f;  // a(2,2)
  EXPECT_EQ(r.factorise(2, v), -7);
  // JOB 1 converts the block and reports the rank deficiency.
  Ma48Run q(t, 100);
  ASSERT_EQ(q.analyse(), 0);
  EXPECT_EQ(q.factorise(1, v), 2);
  EXPECT_EQ(blockMark(q, 1), 3);
  EXPECT_EQ(q.info[4], 2);
}

TEST(Ma48Factorise, ValuesThatDefeatPivotReuse) {
  // Cycle of order 8: sparse pivots are chosen, then the first is zeroed.
  Triplets t;
  t.n = 8;
  for (int32_t i = 1; i <= 8; ++i) {
    t.add(i, i, 4.0f);
    t.add(i, i % 8 + 1, 1.0f);
  }
  Ma48Run r(t);
  ASSERT_EQ(r.analyseFactorise(), 0);
  ASSERT_GT(blockMark(r, 1), 0);
  int32_t zeroed = 0;
  for (int32_t k = 0; k < t.ne(); ++k) {
    std::vector<float> v = t.a;
    v[k] = 0.0f;
    Ma48Run q(t);
    ASSERT_EQ(q.analyseFactorise(), 0);
    const int32_t s = q.factorise(2, v);
    EXPECT_TRUE(s == 0 || s == -7) << s;
    if (s == -7) ++zeroed;
    if (s == 0) expectSolves(q, Triplets{t.n, v, t.irn, t.jcn}, 1e-4);
  }
  EXPECT_GT(zeroed, 0);
}

TEST(Ma48Factorise, StorageTooSmall) {
  Triplets t = sparsetest::diagDominant(60, 6, 5);
  // Analysis: the first LA that works is reported by INFO(3).
  Ma48Run r(t);
  r.load(t);
  MA48A(60, 60, t.ne(), 1, r.la, r.a.data(), r.irn.data(), r.jcn.data(), r.keep.data(), r.cntl,
        r.icntl, r.iw.data(), r.info, &r.rinfo);
  ASSERT_EQ(r.info[0], -3);
  EXPECT_GT(r.info[2], r.la);
  // Factorisation with LA = 2 NE after an analysis with room: -3 and a length that works.
  Ma48Run q(t, 40 * t.ne());
  ASSERT_GE(q.analyse(), 0);
  const int32_t needed = q.info[3];
  Ma48Run s(t, 40 * t.ne());
  ASSERT_GE(s.analyse(), 0);
  MA48B(60, 60, t.ne(), 1, 2 * t.ne(), s.a.data(), s.irn.data(), s.jcn.data(), s.keep.data(),
        s.cntl, s.icntl, s.w.data(), s.iw.data(), s.info, &s.rinfo);
  EXPECT_EQ(s.info[0], -3);
  EXPECT_GT(s.info[3], 2 * t.ne());
  EXPECT_LE(s.info[3], s.la);
  ASSERT_EQ(q.factorise(1, t.a), 0);
  EXPECT_LE(q.info[3], needed);
  // JOB 4 is refused before anything is done.
  q.load(t);
  MA48B(60, 60, t.ne(), 4, q.la, q.a.data(), q.irn.data(), q.jcn.data(), q.keep.data(), q.cntl,
        q.icntl, q.w.data(), q.iw.data(), q.info, &q.rinfo);
  EXPECT_EQ(q.info[0], -6);
}

// The length of A and IRN that the analysis reports for the factorisation
// is enough for it. A full 3 x 3 matrix is one block that goes dense at
// once (no sparse pivot): its 9 stored entries, then the block's factors:
// 2 leading positions, the 9 dense values, and while the last (full) column
// is worked on, its list of 3 rows and a free gap of more than 3 positions,
// so 9 + 2 + 9 + 3 + 4 = 27 positions and not one fewer.
TEST(Ma48Factorise, AnalysedLengthSufficesForTheFactors) {
  const Triplets t = make(3, {{1, 1, 4.0f}, {2, 1, 1.0f}, {3, 1, 2.0f}, {1, 2, 1.0f}, {2, 2, 5.0f},
                              {3, 2, 1.0f}, {1, 3, 2.0f}, {2, 3, 1.0f}, {3, 3, 6.0f}});
  Ma48Run r(t, 100);
  ASSERT_EQ(r.analyse(), 0);
  EXPECT_EQ(blockMark(r, 1), 0);
  EXPECT_EQ(r.info[3], 27);
  ASSERT_EQ(r.factorise(1, t.a), 0);
  EXPECT_EQ(r.info[3], 27);  // the length used, which suffices
  for (int32_t la : {27, 26}) {
    SCOPED_TRACE(la);
    Ma48Run q(t, la);
    ASSERT_EQ(q.analyse(1, false), 0);
    const int32_t f = q.factorise(1, t.a);
    if (la == 27) {
      ASSERT_EQ(f, 0);
      expectSolves(q, t);
    } else {
      EXPECT_EQ(f, -3);
    }
  }
  // Generated block triangular matrices with many small dense blocks: the
  // analysed length, and the length the factorisation reports as used,
  // each suffice for a new factorisation.
  for (uint64_t seed = 1; seed <= 12; ++seed) {
    SCOPED_TRACE(seed);
    const Triplets g = sparsetest::plantedBlocks(200 + 50 * int32_t(seed), 5 + 3 * int32_t(seed),
                                                 3 + int32_t(seed % 4), seed);
    Ma48Run big(g, 40 * int64_t(g.ne()));
    ASSERT_GE(big.analyse(1, false), 0);
    const int32_t analysed = std::max({big.info[3], big.info[2], 2 * g.ne()});
    ASSERT_EQ(big.factorise(1, g.a), 0);
    const int32_t used = big.info[3];
    EXPECT_LE(used, analysed);
    for (int32_t la : {analysed, used}) {
      Ma48Run q(g, std::max(la, big.info[2]));
      ASSERT_GE(q.analyse(1, false), 0);
      EXPECT_EQ(q.factorise(1, g.a), 0) << la;
    }
  }
}

// The block kernel's analysis alone, on a 5 x 4 matrix stored by columns in
// an LA-long area, pivoting column 3 (row 5) and then column 1 (row 1) in
// the given order. Column 4 (the last stored column) then needs two fill-ins
// while only position LA follows it and only the position just before it
// (freed by the first pivot) is free.
struct Ma50Limit {
  int32_t info[7] = {};
  float rinfo = 0;
  int32_t np = 0;
  std::vector<int32_t> ip, iq;
  explicit Ma50Limit(int32_t la) {
    const int32_t M = 5, N = 4, NE = 7;
    std::vector<float> a(la, 0.0f);
    std::vector<int32_t> irn(la, 0), jcn(la, 0);
    const float av[NE] = {10, 1, 1, 1, 1, 1, 1};
    const int32_t ir[NE] = {1, 2, 3, 4, 5, 1, 4};
    for (int k = 0; k < NE; ++k) a[k] = av[k], irn[k] = ir[k];
    iq = {1, 4, 5, 6};
    ip = {1, 2, 3, 4, 5};
    std::vector<int32_t> ifirst = {3, 1, 2, 4}, w1(M), w2(M), w3(M), w4(M), w5(M), c1(N), c2(N), c3(N);
    const float cntl[4] = {1.0f, 0.1f, 0.0f, 0.0f};
    const int32_t icntl[7] = {0, 0, 0, 1, 32, 0, 2};
    MA50A(M, N, NE, la, a.data(), irn.data(), jcn.data(), iq.data(), cntl, icntl, ip.data(), np,
          w1.data(), w2.data(), w3.data(), w4.data(), w5.data(), ifirst.data(), c1.data(),
          c2.data(), c3.data(), info, rinfo);
  }
};

TEST(Ma50Analyse, FreeRunReachingTheEndOfStorage) {
  // One free position after the column reaching LA counts as none: the
  // column cannot move down by one, the area is compressed and is still
  // too short; the length reported then suffices.
  const Ma50Limit tight(7);
  EXPECT_EQ(tight.info[0], -3);
  EXPECT_EQ(tight.info[1], 1);
  EXPECT_EQ(tight.info[2], 9);
  // With one position more the column grows where it is.
  const Ma50Limit room(8);
  EXPECT_GE(room.info[0], 0);
  EXPECT_EQ(room.info[1], 0);
  const Ma50Limit asked(tight.info[2]);
  EXPECT_GE(asked.info[0], 0);
  EXPECT_EQ(asked.info[1], 0);
  EXPECT_EQ(asked.np, room.np);
  EXPECT_EQ(asked.ip, room.ip);
  EXPECT_EQ(asked.iq, room.iq);
}

// The column limit ICNTL(4) of the block kernel's pivot search, on a 4 x 4
// matrix whose columns 2 and 3 have two entries and columns 1 and 4 more.
// Column 2's (1,2) and (2,2) lie in rows of three entries (cost 2; the
// larger (2,2) wins the tie), column 3's (3,3) in a row of two (cost 1).
// Traced by hand: one column examined (1), or a stop at the first column
// that gives a pivot (-1), takes (2,2); two or three columns, or the
// unlimited search (0, which stops at cost (t-1)^2 = 1), take (3,3). With
// the switch density 0.75 the rest (7 or 8 entries in 3 x 3) goes to the
// full part at once, its rows and columns in increasing order.
TEST(Ma50Analyse, ColumnLimitOfThePivotSearch) {
  struct Side {
    int32_t limit;
    std::vector<int32_t> ip, iq;  // position of each row; column at each position
  };
  const std::vector<Side> sides = {{1, {2, 1, 3, 4}, {2, 1, 3, 4}},
                                   {-1, {2, 1, 3, 4}, {2, 1, 3, 4}},
                                   {2, {2, 3, 1, 4}, {3, 1, 2, 4}},
                                   {3, {2, 3, 1, 4}, {3, 1, 2, 4}},
                                   {0, {2, 3, 1, 4}, {3, 1, 2, 4}}};
  for (const Side& s : sides) {
    SCOPED_TRACE(s.limit);
    const int32_t M = 4, N = 4, NE = 11, la = 40;
    // By columns: 1 {1,2,3,4}, 2 {1,2}, 3 {3,4}, 4 {1,2,4}.
    const float av[NE] = {1, 3, 1, 2, 1, 4, 2, 1, 2, 1, 3};
    const int32_t ir[NE] = {1, 2, 3, 4, 1, 2, 3, 4, 1, 2, 4};
    std::vector<float> a(la, 0.0f);
    std::vector<int32_t> irn(la, 0), jcn(la, 0);
    for (int k = 0; k < NE; ++k) a[k] = av[k], irn[k] = ir[k];
    std::vector<int32_t> iq = {1, 5, 7, 9}, ip(M, 0);
    std::vector<int32_t> w1(M), w2(M), w3(M), w4(M), w5(M), ifirst(N), ccount(N), cprev(N),
        cnext(N);
    const float cntl[4] = {0.75f, 0.1f, 0.0f, 0.0f};
    const int32_t icntl[7] = {0, 0, 0, s.limit, 32, 0, 0};
    int32_t info[7] = {}, np = -1;
    float rinfo = 0;
    MA50A(M, N, NE, la, a.data(), irn.data(), jcn.data(), iq.data(), cntl, icntl, ip.data(), np,
          w1.data(), w2.data(), w3.data(), w4.data(), w5.data(), ifirst.data(), ccount.data(),
          cprev.data(), cnext.data(), info, rinfo);
    EXPECT_EQ(info[0], 0);
    EXPECT_EQ(np, 1);
    EXPECT_EQ(info[6], 3);  // rows left for the full part
    EXPECT_EQ(ip, s.ip);
    EXPECT_EQ(iq, s.iq);
  }
}

// The block factorisation with storage just long enough, on a 5 x 2 block
// taken wholly in sparse form (NP = 2): column 1 holds all five rows and
// column 2 only row 1, so the second column reaches the four rows left
// through the first. Positions: 2 leading, 5 for column 1, 1 + 4 for column
// 2 and 3 for the rows never pivoted, 15 in all. While a column is worked
// on, its candidate rows are listed near the top of the free gap and its
// factors written from the bottom: every candidate row must survive that,
// and with one position fewer the rows never pivoted no longer fit behind
// the factors (-3, 15 asked for).
TEST(Ma50Factorise, TightStorageKeepsEveryCandidateRow) {
  const int32_t M = 5, N = 2, NE = 6;
  const float av[NE] = {5, 1, 2, 3, 4, 1};
  const int32_t ir[NE] = {1, 2, 3, 4, 5, 1};
  const int32_t icolst[N] = {1, 6};
  const float cntl[4] = {0.5f, 0.1f, 0.0f, 0.0f};
  const int32_t icntl[7] = {0, 0, 0, 3, 32, 0, 0};
  for (int32_t lfact : {15, 14, 60}) {
    SCOPED_TRACE(lfact);
    std::vector<int32_t> ip = {1, 2, 3, 4, 5}, iq = {0, 0}, irnf(lfact, 0), iptrl(N), iptru(N),
                         iwrk(2 * N + M);
    std::vector<float> fval(lfact, 0.0f), wrk(M, 0.0f);
    int32_t info[7] = {};
    float rinfo = 0;
    MA50B(M, N, NE, 1, av, ir, icolst, cntl, icntl, ip.data(), iq.data(), N, lfact, fval.data(),
          irnf.data(), iptrl.data(), iptru.data(), wrk.data(), iwrk.data(), info, rinfo);
    if (lfact == 14) {
      EXPECT_EQ(info[0], -3);
      EXPECT_EQ(info[3], 15);
      continue;
    }
    ASSERT_EQ(info[0], 0);
    EXPECT_EQ(info[3], 15);
    EXPECT_EQ(info[4], 2);
    // Column 1: pivot row 1, then the other four rows once each.
    std::vector<int32_t> rows(irnf.begin() + iptru[0], irnf.begin() + iptrl[0]);
    std::sort(rows.begin(), rows.end());
    EXPECT_EQ(rows, (std::vector<int32_t>{1, 2, 3, 4, 5}));
    // x = (1, 2): b = (7, 1, 2, 3, 4).
    const float b[M] = {7, 1, 2, 3, 4};
    std::vector<float> x(M, 0.0f), w(M, 0.0f);
    int32_t sinfo[7] = {};
    MA50C(M, N, icntl, iq.data(), N, false, lfact, fval.data(), irnf.data(), iptrl.data(),
          iptru.data(), b, x.data(), w.data(), sinfo);
    EXPECT_NEAR(x[0], 1.0f, 1e-6f);
    EXPECT_NEAR(x[1], 2.0f, 1e-6f);
  }
}

TEST(Ma48Solve, ErrorsAndRefinement) {
  Triplets t = sparsetest::plantedBlocks(80, 6, 4, 9);
  Ma48Run r(t);
  ASSERT_EQ(r.analyseFactorise(), 0);
  std::vector<double> x;
  const std::vector<float> b = rhsFor(t, x);
  auto s2 = r.solve(b, 2);
  EXPECT_EQ(s2.info, 0);
  EXPECT_LT(s2.error[0] + s2.error[1], 1e-5);
  EXPECT_EQ(s2.error[2], 0.0f);
  testing::internal::CaptureStdout();
  auto s4 = r.solve(b, 4);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find(" [Number of iterations in MA48C was"), std::string::npos);
  EXPECT_EQ(s4.info, 0);
  EXPECT_GT(s4.error[2], 0.0f);
  double err = 0, xmax = 0;
  for (int32_t i = 0; i < t.n; ++i) {
    err = std::max(err, std::fabs(s4.x[i] - x[i]));
    xmax = std::max(xmax, std::fabs(x[i]));
  }
  EXPECT_LE(err / xmax, 10.0 * s4.error[2] + 1e-6);
  // No refinement allowed: -8 and x = 0.
  r.icntl[8] = 0;
  testing::internal::CaptureStdout();
  auto s3 = r.solve(b, 3);
  EXPECT_NE(testing::internal::GetCapturedStdout().find("was 0."), std::string::npos);
  EXPECT_EQ(s3.info, -8);
  for (float v : s3.x) EXPECT_EQ(v, 0.0f);
  auto s5 = r.solve(b, 5);
  EXPECT_EQ(s5.info, -6);
}

TEST(Ma48Solve, ExactSystemStopsAfterOneIteration) {
  Triplets t = make(3, {{1, 1, 2.0f}, {2, 2, 4.0f}, {3, 3, 8.0f}});
  Ma48Run r(t);
  ASSERT_EQ(r.analyseFactorise(), 0);
  testing::internal::CaptureStdout();
  const auto s = r.solve({2.0f, 4.0f, 8.0f}, 3);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find(" [Number of iterations in MA48C was 1.]\n"), std::string::npos) << out;
  EXPECT_EQ(out.find("was 2"), std::string::npos);
  EXPECT_EQ(s.info, 0);
  EXPECT_EQ(s.error[0], 0.0f);
  for (float v : s.x) EXPECT_EQ(v, 1.0f);
}

TEST(Ma48Solve, SilentByDefault) {
  Triplets t = sparsetest::diagDominant(50, 4, 3);
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  Ma48Run r(t);
  ASSERT_EQ(r.analyseFactorise(), 0);
  r.solve(std::vector<float>(50, 1.0f), 2);
  ASSERT_EQ(r.factorise(2, t.a), 0);
  r.solve(std::vector<float>(50, 1.0f), 1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST(Mc41, OneByOneAndDiagonal) {
  // G = diag(d): the 1-norm is max |d|.
  const float d[4] = {1.0f, -7.0f, 3.0f, 2.0f};
  for (int32_t n : {1, 4}) {
    std::vector<float> x(n), v(n);
    std::vector<int32_t> isgn(n);
    int32_t kase = 0, steps = 0;
    float est = 0;
    for (;;) {
      MC41A(n, kase, x.data(), est, v.data(), isgn.data());
      if (kase == 0) break;
      ASSERT_LT(++steps, 12);
      for (int32_t i = 0; i < n; ++i) x[i] *= d[i];
    }
    EXPECT_FLOAT_EQ(est, n == 1 ? 1.0f : 7.0f);
    if (n == 1) {
      EXPECT_EQ(steps, 1);
    }
  }
}

}  // namespace
}  // namespace novek
