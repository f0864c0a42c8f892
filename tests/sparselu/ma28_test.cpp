// The MA28 family: sorting, permuting, block form and growth estimate, the
// MA30 elimination through the drivers, refactorisation with old pivots, and
// the comparison against an independent solver (UMFPACK, double precision).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numeric>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "sparselu/lines.h"
#include "sparselu/ma28.h"
#include "sparselu/ma30.h"
#include "sparselu/matgen.h"
#include "sparselu/peers.h"
#include "sparselu/mc20.h"
#include "sparselu/mc22.h"
#include "sparselu/mc23.h"
#include "sparselu/mc24.h"

namespace novek {
namespace {

using sparsetest::Triplets;

void resetBlocks() {
  BDMA28();
  BDMA30();
  BDMC23();
}

// ---------------------------------------------------------------- MC20A

TEST(Mc20a, GroupsByKeyCarryingIndicesAndConsumingKeys) {
  // Keys 3,1,3,2,1 (group 4 empty), carried indices tag the entries.
  std::vector<float> a = {30, 10, 31, 20, 11};
  std::vector<int32_t> carry = {300, 100, 310, 200, 110};
  std::vector<int32_t> key = {3, 1, 3, 2, 1};
  std::vector<int32_t> start(4, -1);
  MC20A(4, 5, a.data(), carry.data(), start.data(), key.data(), 0);
  EXPECT_EQ(start, (std::vector<int32_t>{1, 3, 4, 6}));
  for (int32_t k : key) EXPECT_EQ(k, 0);
  for (int k = 0; k < 5; ++k) EXPECT_EQ(int32_t(a[k]) * 10, carry[k]);
  std::vector<int32_t> groups;
  for (int k = 0; k < 5; ++k) groups.push_back(carry[k] / 100);
  EXPECT_EQ(groups, (std::vector<int32_t>{1, 1, 2, 3, 3}));
}

// Worked by hand: the cycle from entry 1 fills positions 4, 3, 5 and 1, so
// that group 1 receives the entry tagged 11 before the one tagged 10.
TEST(Mc20a, OrderWithinAGroupFollowsTheCycles) {
  std::vector<float> a = {30, 10, 31, 20, 11};
  std::vector<int32_t> carry = {300, 100, 310, 200, 110};
  std::vector<int32_t> key = {3, 1, 3, 2, 1};
  std::vector<int32_t> start(4, -1);
  MC20A(4, 5, a.data(), carry.data(), start.data(), key.data(), 0);
  EXPECT_EQ(a, (std::vector<float>{11, 10, 20, 30, 31}));
  EXPECT_EQ(carry, (std::vector<int32_t>{110, 100, 200, 300, 310}));
}

// The in-place sort moving each entry along its cycle, entry by entry, as
// a reference for the order of large sorts (keys offset by KOFFS).
void cycle_sort(int32_t nkey, std::vector<float>& a, std::vector<int32_t>& carry, std::vector<int32_t>& key,
                std::vector<int32_t>& start, int32_t koffs) {
  const int32_t n = static_cast<int32_t>(a.size());
  std::vector<int32_t> next(static_cast<size_t>(nkey) + 1, 0);
  for (int32_t k = 0; k < n; ++k) ++next[static_cast<size_t>(key[k] + koffs)];
  int32_t at = 1;
  for (int32_t g = 1; g <= nkey; ++g) {
    const int32_t c = next[static_cast<size_t>(g)];
    next[static_cast<size_t>(g)] = at;
    start[static_cast<size_t>(g - 1)] = at;
    at += c;
  }
  for (int32_t k = 0; k < n; ++k) {
    int32_t g = key[k] + koffs;
    if (g == 0) continue;
    float v = a[k];
    int32_t c = carry[k];
    key[k] = -koffs;
    for (;;) {
      const int32_t p = next[static_cast<size_t>(g)]++ - 1;
      const int32_t gp = key[p] + koffs;
      std::swap(v, a[p]);
      std::swap(c, carry[p]);
      if (gp == 0) break;
      key[p] = -koffs;
      g = gp;
    }
  }
}

TEST(Mc20a, LargeSortsGiveTheOrderOfTheCycles) {
  sparsetest::Rng r(11);
  for (const auto& [nkey, n, koffs] : {std::tuple{7, 5000, 0}, std::tuple{3000, 20000, 2}, std::tuple{1, 50, 0}}) {
    std::vector<float> a(static_cast<size_t>(n));
    std::vector<int32_t> carry(static_cast<size_t>(n)), key(static_cast<size_t>(n));
    for (int32_t k = 0; k < n; ++k) {
      key[k] = r.range(1, nkey) - koffs;
      carry[k] = k + 1;
      a[k] = static_cast<float>(k) * 0.5f;
    }
    std::vector<float> a2 = a;
    std::vector<int32_t> carry2 = carry, key2 = key, start(static_cast<size_t>(nkey)), start2 = start;
    MC20A(nkey, n, a.data(), carry.data(), start.data(), key.data(), koffs);
    cycle_sort(nkey, a2, carry2, key2, start2, koffs);
    EXPECT_EQ(a, a2) << nkey;
    EXPECT_EQ(carry, carry2) << nkey;
    EXPECT_EQ(key, key2) << nkey;
    EXPECT_EQ(start, start2) << nkey;
  }
}

TEST(Mc20a, EntriesAlreadyGroupedStayInPlace) {
  std::vector<float> a = {1, 2, 3, 4};
  std::vector<int32_t> carry = {5, 6, 7, 8};
  std::vector<int32_t> key = {1, 1, 3, 3};
  std::vector<int32_t> start(3);
  MC20A(3, 4, a.data(), carry.data(), start.data(), key.data(), 0);
  EXPECT_EQ(a, (std::vector<float>{1, 2, 3, 4}));
  EXPECT_EQ(carry, (std::vector<int32_t>{5, 6, 7, 8}));
  EXPECT_EQ(start, (std::vector<int32_t>{1, 3, 3}));  // empty key 2: next group's start
}

TEST(Mc20a, LargeShuffledSortIsAPermutation) {
  sparsetest::Rng r(7);
  const int32_t nkey = 50, n = 2000;
  std::vector<float> a(n);
  std::vector<int32_t> carry(n), key(n), start(nkey);
  for (int k = 0; k < n; ++k) {
    key[k] = r.range(1, nkey);
    carry[k] = key[k] * 10000 + k;
    a[k] = float(k);
  }
  MC20A(nkey, n, a.data(), carry.data(), start.data(), key.data(), 0);
  std::vector<int> seen(n, 0);
  for (int k = 0; k < n; ++k) {
    const int orig = carry[k] % 10000;
    EXPECT_EQ(a[k], float(orig));
    ++seen[orig];
    const int g = carry[k] / 10000;
    EXPECT_GE(k + 1, start[g - 1]);
    if (g < nkey) {
      EXPECT_LT(k + 1, start[g]);
    }
  }
  for (int s : seen) EXPECT_EQ(s, 1);
}

// ---------------------------------------------------------------- MC22A

struct RowMatrix {
  int32_t n;
  std::vector<std::vector<std::pair<int32_t, float>>> rows;
  void pack(std::vector<int32_t>& icn, std::vector<float>& a, std::vector<int32_t>& len) const {
    icn.clear();
    a.clear();
    len.clear();
    for (const auto& r : rows) {
      len.push_back(int32_t(r.size()));
      for (auto [c, v] : r) {
        icn.push_back(c);
        a.push_back(v);
      }
    }
  }
};

TEST(Mc22a, PermutesRowsAndRenumbersColumns) {
  RowMatrix m{4, {{{1, 11}, {3, 13}}, {}, {{2, 32}, {4, 34}, {1, 31}}, {{4, 44}}}};
  std::vector<int32_t> icn, len;
  std::vector<float> a;
  m.pack(icn, a, len);
  const std::vector<int32_t> ip = {3, -4, 1, 2}, iq = {4, 1, -2, 3};
  std::vector<int32_t> iw(8), iwz(icn.size());
  MC22A(4, icn.data(), a.data(), int32_t(icn.size()), len.data(), ip.data(), iq.data(), iw.data(),
        iwz.data());
  EXPECT_EQ(len, (std::vector<int32_t>{3, 1, 2, 0}));
  // New row 1 = old row 3: columns 2,4,1 become positions 3,1,2.
  EXPECT_EQ(std::vector<int32_t>(icn.begin(), icn.begin() + 3), (std::vector<int32_t>{3, 1, 2}));
  EXPECT_EQ(std::vector<float>(a.begin(), a.begin() + 3), (std::vector<float>{32, 34, 31}));
  EXPECT_EQ(icn[3], 1);
  EXPECT_EQ(a[3], 44);
  EXPECT_EQ(icn[4], 2);
  EXPECT_EQ(a[4], 11);
  EXPECT_EQ(icn[5], 4);
  EXPECT_EQ(a[5], 13);
}

TEST(Mc22a, IdentityChangesNothingAndEmptyReturns) {
  RowMatrix m{3, {{{1, 1}, {2, 2}}, {{3, 3}}, {{1, 4}}}};
  std::vector<int32_t> icn, len;
  std::vector<float> a;
  m.pack(icn, a, len);
  const auto icn0 = icn, len0 = len;
  const auto a0 = a;
  const std::vector<int32_t> id = {1, 2, 3};
  std::vector<int32_t> iw(6), iwz(4);
  MC22A(3, icn.data(), a.data(), 4, len.data(), id.data(), id.data(), iw.data(), iwz.data());
  EXPECT_EQ(icn, icn0);
  EXPECT_EQ(a, a0);
  EXPECT_EQ(len, len0);
  MC22A(3, icn.data(), a.data(), 0, len.data(), id.data(), id.data(), iw.data(), iwz.data());
  EXPECT_EQ(len, len0);
}

// ---------------------------------------------------------------- MC23AX

struct BlockForm {
  std::vector<int32_t> icn, len, ip, iq, loffd, iw, iwr;
  std::vector<float> a;
  int32_t part[2] = {0, 0};
  std::string err;
  BlockForm(const RowMatrix& m, int32_t licn) {
    m.pack(icn, a, len);
    icn.resize(licn, 0);
    a.resize(licn, 0);
    ip.assign(m.n, 0);
    iq.assign(m.n, 0);
    loffd.assign(m.n, 0);
    iw.assign(5 * m.n, 0);
    iwr.assign(2 * m.n, 0);
    MC23AX(m.n, icn.data(), a.data(), licn, len.data(), part, ip.data(), iq.data(), loffd.data(),
           iw.data(), iwr.data(), err);
  }
};

TEST(Mc23ax, IrreducibleMatrixIsOneBlockAtTheEnd) {
  resetBlocks();
  RowMatrix m{3, {{{1, 1}, {2, 2}}, {{2, 3}, {3, 4}}, {{3, 5}, {1, 6}}}};
  BlockForm f(m, 10);
  EXPECT_EQ(f.part[0], 1);
  EXPECT_EQ(f.part[1], 5);
  EXPECT_EQ(f.loffd[0], -1);
  EXPECT_EQ(f.ip, (std::vector<int32_t>{1, 2, 3}));
  EXPECT_EQ(f.iq, (std::vector<int32_t>{1, 2, 3}));
  EXPECT_EQ(MC23B.NBLK, 1);
  EXPECT_EQ(MC23B.MAXBLK, 3);
  EXPECT_EQ(std::vector<int32_t>(f.icn.begin() + 4, f.icn.end()),
            (std::vector<int32_t>{1, 2, 2, 3, 3, 1}));
  EXPECT_EQ(f.a[9], 6);
}

TEST(Mc23ax, LowerTriangularGivesOrderOneBlocks) {
  resetBlocks();
  RowMatrix m{3, {{{1, 1}}, {{1, 2}, {2, 3}}, {{3, 6}, {1, 4}, {2, 5}}}};
  BlockForm f(m, 10);
  EXPECT_EQ(MC23B.NBLK, 3);
  EXPECT_EQ(MC23B.MAXBLK, 1);
  EXPECT_EQ(f.part[0], 4);  // three off-diagonal entries at the front
  EXPECT_EQ(f.part[1], 8);
  EXPECT_EQ(f.len, (std::vector<int32_t>{1, 1, 1}));
  EXPECT_EQ(f.loffd, (std::vector<int32_t>{0, 1, 2}));
  // The off-diagonal entries keep the given row order and column indices.
  EXPECT_EQ(std::vector<int32_t>(f.icn.begin(), f.icn.begin() + 3), (std::vector<int32_t>{1, 1, 2}));
  // Every diagonal block is its row's diagonal entry, in the new order.
  for (int k = 0; k < 3; ++k) {
    const int32_t row = std::abs(f.ip[k]);
    EXPECT_EQ(f.icn[7 + k], k + 1);
    EXPECT_EQ(f.a[7 + k], row == 1 ? 1.0f : row == 2 ? 3.0f : 6.0f);
    EXPECT_EQ(f.iq[k], row);
  }
  EXPECT_LT(f.ip[0], 0);
  EXPECT_LT(f.ip[1], 0);
  EXPECT_GT(f.ip[2], 0);
}

TEST(Mc23ax, StructurallySingular) {
  RowMatrix m{3, {{{1, 1}, {2, 2}}, {{1, 3}, {2, 4}}, {{1, 5}, {2, 6}}}};
  resetBlocks();
  MC23B.ABTSNG = true;
  testing::internal::CaptureStdout();
  BlockForm f(m, 12);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(f.part[0], -1);
  EXPECT_EQ(MC23B.NDIAG, 2);
  EXPECT_NE(out.find("MATRIX IS STRUCTURALLY SINGULAR, RANK =      2"), std::string::npos) << out;
  resetBlocks();
  BlockForm g(m, 12);  // carries on with the completed transversal
  EXPECT_GE(g.part[0], 1);
  EXPECT_EQ(MC23B.NDIAG, 2);
}

TEST(Mc23ax, TooLittleRoomReportsMinusTwo) {
  resetBlocks();
  // Upper triangular pattern with a coupled pair: several blocks and no
  // spare room at all beyond the entries.
  RowMatrix m{3, {{{1, 1}, {2, 1}, {3, 1}}, {{2, 1}, {3, 1}}, {{3, 1}, {2, 1}}}};
  testing::internal::CaptureStdout();
  BlockForm f(m, 7);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(f.part[0], -2);
  EXPECT_NE(out.find("Error return from MC23A since   LICN NOT BIG ENOUGH INCREASE BY      3"),
            std::string::npos)
      << out;
  BlockForm g(m, 10);
  EXPECT_EQ(g.part[0], 3);  // row 1's entries in the other block
  EXPECT_EQ(MC23B.NBLK, 2);
  EXPECT_EQ(MC23B.MAXBLK, 2);
}

// ---------------------------------------------------------------- MC24A

TEST(Mc24a, GrowthEstimate) {
  // Row 1: pivot 2, U 3 (col 2). Row 2: L -0.5, pivot 4, U -6 (col 3). Row 3: L 1, 2, pivot 1.
  std::vector<int32_t> icn = {1, 2, 1, 2, 3, 1, 2, 3};
  std::vector<float> a = {2, 3, -0.5f, 4, -6, 1, 2, 1};
  std::vector<int32_t> len = {2, 3, 3}, lrowl = {0, 1, 2};
  std::vector<float> wk(3);
  MC24A(3, icn.data(), a.data(), 8, len.data(), lrowl.data(), wk.data());
  EXPECT_FLOAT_EQ(wk[0], 3.0f * 6.0f);
  std::vector<int32_t> l0 = {0, 0, 0};
  MC24A(3, icn.data(), a.data(), 8, len.data(), l0.data(), wk.data());
  EXPECT_EQ(wk[0], 0.0f);
}

// ---------------------------------------------------------------- drivers

// One MA28 problem with its arrays, kept between the calls as the step
// solver keeps them.
struct Ma28Run {
  int32_t n = 0, nz = 0, licn = 0, lirn = 0;
  std::vector<float> a, w;
  std::vector<int32_t> irn, icn, ikeep, iw;
  std::vector<int32_t> rows, cols;  // the given entry indices
  int32_t iflag = 99;
  std::string err;
  std::string out;  // captured terminal output

  void analyse(const Triplets& t, double room = 4.0, float u = 0.1f, int64_t licnGiven = 0,
               int64_t lirnGiven = 0) {
    n = t.n;
    nz = t.ne();
    licn = int32_t(licnGiven ? licnGiven : std::max<int64_t>(int64_t(room * nz), nz + 4 * n));
    lirn = int32_t(lirnGiven ? lirnGiven : std::max<int64_t>(int64_t(room * nz), nz));
    a.assign(licn, 0.0f);
    icn.assign(licn, 0);
    irn.assign(lirn, 0);
    std::copy(t.a.begin(), t.a.end(), a.begin());
    std::copy(t.irn.begin(), t.irn.end(), irn.begin());
    std::copy(t.jcn.begin(), t.jcn.end(), icn.begin());
    rows = t.irn;
    cols = t.jcn;
    ikeep.assign(5 * size_t(n), 0);
    iw.assign(8 * size_t(n), 0);
    w.assign(n, 0.0f);
    err.clear();
    testing::internal::CaptureStdout();
    MA28AX(n, nz, a, licn, irn, lirn, icn, u, ikeep, iw, w, iflag, err);
    out = testing::internal::GetCapturedStdout();
  }
  // Redoes the analysis with the lengths the last failure asked for, as the
  // step solver does, until the arrays suffice; each request must exceed
  // what was given.
  void analyseRedoing(const Triplets& t, double room = 4.0, float u = 0.1f) {
    analyse(t, room, u, 0, int64_t(room * t.ne()));
    for (int attempt = 0; attempt < 12 && iflag <= -3 && iflag >= -7; ++attempt) {
      // A failure in the middle only knows what it has seen so far: grow
      // at least geometrically.
      const int64_t c = std::max<int64_t>(MA28F.MINICN, 2 * int64_t(licn)),
                    r = std::max<int64_t>(MA28F.MINIRN, 2 * int64_t(lirn));
      EXPECT_TRUE(MA28F.MINICN > licn || MA28F.MINIRN > lirn || iflag == -7) << iflag;
      analyse(t, 0, u, iflag == -7 ? c + t.n : c, r);
    }
  }
  void refactor(const Triplets& t) {
    nz = t.ne();
    std::copy(t.a.begin(), t.a.end(), a.begin());
    rows = t.irn;
    cols = t.jcn;
    err.clear();
    testing::internal::CaptureStdout();
    MA28BX(n, nz, a, licn, rows, cols, icn, ikeep, iw, w, iflag, err);
    out = testing::internal::GetCapturedStdout();
  }
  std::vector<double> solve(const std::vector<double>& b, int32_t modsol = 1) {
    std::vector<float> x(b.begin(), b.end()), ww(n);
    MA28C(n, a, licn, icn, ikeep, x, ww, modsol);
    return std::vector<double>(x.begin(), x.end());
  }
};

std::vector<double> ones(int32_t n) {
  std::vector<double> b(n);
  for (int32_t i = 0; i < n; ++i) b[i] = 1.0 + 0.01 * (i % 7);
  return b;
}

// UMFPACK in double precision on the same triplets (duplicates summed).
std::vector<double> umfSolve(const Triplets& t, const std::vector<double>& b, bool trans = false) {
  sparsetest::Umfpack u(t);
  EXPECT_TRUE(u.factor());
  return u.solve(b, trans);
}

// Relative difference in the infinity norm.
double relDiff(const std::vector<double>& x, const std::vector<double>& y) {
  double d = 0, m = 0;
  for (size_t i = 0; i < x.size(); ++i) {
    d = std::max(d, std::fabs(x[i] - y[i]));
    m = std::max(m, std::fabs(y[i]));
  }
  return m > 0 ? d / m : d;
}

Triplets fromDense(const std::vector<std::vector<float>>& d) {
  Triplets t;
  t.n = int32_t(d.size());
  for (int32_t j = 0; j < t.n; ++j)
    for (int32_t i = 0; i < t.n; ++i)
      if (d[i][j] != 0.0f) t.add(i + 1, j + 1, d[i][j]);
  return t;
}

// Factorises, solves A x = b and A^T x = b, and checks both against UMFPACK.
void checkSolves(Ma28Run& r, const Triplets& t, double tol) {
  const auto b = ones(t.n);
  for (bool trans : {false, true}) {
    const auto x = r.solve(b, trans ? 2 : 1);
    EXPECT_LT(sparsetest::scaledResidual(t, x, b, trans), tol) << (trans ? "transpose" : "");
    EXPECT_LT(relDiff(x, umfSolve(t, b, trans)), 1e3 * tol) << (trans ? "transpose" : "");
  }
}

struct HandCase {
  const char* name;
  std::vector<std::vector<float>> dense;
};

TEST(Ma28, HandMadeMatricesSolveAndRefactorise) {
  const std::vector<HandCase> cases = {
      {"1x1", {{4}}},
      {"diagonal", {{2, 0, 0}, {0, -3, 0}, {0, 0, 5}}},
      {"lower triangular", {{2, 0, 0}, {1, 3, 0}, {4, 5, 6}}},
      {"upper triangular", {{2, 1, 4}, {0, 3, 5}, {0, 0, 6}}},
      {"permuted triangular", {{0, 0, 6}, {2, 0, 0}, {1, 3, 0}}},
      {"cycle", {{1, 2, 0, 0}, {0, 1, 2, 0}, {0, 0, 1, 2}, {2, 0, 0, 1}}},
      {"needs pivoting", {{1e-6f, 1, 0}, {1, 1, 1}, {0, 1, 2}}},
      {"blocks and coupling",
       {{4, 1, 0, 0, 1}, {1, 3, 0, 2, 0}, {0, 0, 5, 1, 0}, {0, 0, 1, 6, 0}, {0, 0, 0, 0, 7}}},
      {"dense 5", {{5, 1, 2, 3, 1}, {1, 6, 1, 2, 2}, {2, 1, 7, 1, 3}, {3, 2, 1, 8, 1}, {1, 2, 3, 1, 9}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    resetBlocks();
    const Triplets t = fromDense(c.dense);
    Ma28Run r;
    r.analyse(t);
    ASSERT_EQ(r.iflag, 0) << r.out;
    EXPECT_TRUE(r.out.empty()) << r.out;
    checkSolves(r, t, 1e-5);
    // Refactorise with new values on the same pattern.
    const Triplets t2 = sparsetest::newValues(t, 0.2, 5);
    r.refactor(t2);
    ASSERT_GE(r.iflag, 0) << r.out;
    checkSolves(r, t2, 1e-5);
  }
}

TEST(Ma28, BlockFormOffGivesOneRegion) {
  resetBlocks();
  MA28E.BLKTRI = false;
  const Triplets t = sparsetest::plantedBlocks(40, 5, 4, 3);
  Ma28Run r;
  r.analyse(t);
  ASSERT_EQ(r.iflag, 0) << r.out;
  EXPECT_EQ(r.ikeep[4 * 40], -1);
  EXPECT_EQ(MA28P.IPART[0], 1);
  checkSolves(r, t, 1e-5);
}

TEST(Ma28, DuplicatesAreSummedWithOneLine) {
  resetBlocks();
  Triplets t = fromDense({{4, 1}, {1, 3}});
  t.add(1, 1, 2.0f);  // (1,1) = 6 in total
  Ma28Run r;
  r.analyse(t);
  EXPECT_EQ(r.iflag, -14);
  EXPECT_NE(r.out.find("Duplicate element in position 1, 1"), std::string::npos) << r.out;
  const auto x = r.solve({1, 1});
  EXPECT_NEAR(x[0], 2.0 / 17.0, 1e-6);
  EXPECT_NEAR(x[1], 5.0 / 17.0, 1e-6);
  // The same values again with the duplicate: still summed by MA28BX.
  r.refactor(t);
  EXPECT_EQ(r.iflag, -14);
  const auto y = r.solve({1, 1});
  EXPECT_NEAR(y[0], 2.0 / 17.0, 1e-6);
}

TEST(Ma28, ArgumentAndRangeErrors) {
  resetBlocks();
  Triplets t = fromDense({{4, 1}, {1, 3}});
  t.irn[1] = 3;  // out of range
  t.jcn[2] = 0;  // out of range
  Ma28Run r;
  r.analyse(t);
  EXPECT_EQ(r.iflag, -12);
  size_t first = r.out.find("found out of range.");
  EXPECT_NE(first, std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("found out of range.", first + 1), std::string::npos);
  EXPECT_NE(r.out.find("Element number 2 with value"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("Element number 3 with value"), std::string::npos) << r.out;

  struct Arg {
    int32_t n, nz, licn, lirn, flag;
    const char* text;
  };
  for (const Arg& c : {Arg{0, 1, 10, 10, -8, "N OUT OF RANGE =          0"},
                       Arg{2, 0, 10, 10, -9, "NZ NON POSITIVE"},
                       Arg{2, 4, 3, 10, -10, "LICN TOO SMALL =          3"},
                       Arg{2, 4, 10, 3, -11, "LIRN TOO SMALL"}}) {
    std::vector<float> a(10), w(2);
    std::vector<int32_t> irn(10, 1), icn(10, 1), ik(10), iw(16);
    int32_t flag = 0;
    std::string err;
    testing::internal::CaptureStdout();
    MA28AX(c.n, c.nz, a, c.licn, irn, c.lirn, icn, 0.1f, ik, iw, w, flag, err);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(flag, c.flag);
    EXPECT_NE(out.find(c.text), std::string::npos) << out;
    EXPECT_NE(out.find(" Error return from MA28A because"), std::string::npos) << out;
  }
}

TEST(Ma28, SingularMatrices) {
  // Structurally singular: a zero column.
  const Triplets ts = fromDense({{1, 0, 2}, {3, 0, 4}, {0, 0, 5}});
  resetBlocks();
  Ma28Run r;
  r.analyse(ts);
  EXPECT_EQ(r.iflag, -1);
  resetBlocks();
  MA28F.ABTSTR = false;
  r.analyse(ts);
  EXPECT_EQ(r.iflag, 1) << r.out;
  EXPECT_EQ(MA28F.NRANK, 2);
  // Numerically singular: a zero pivot that cannot be avoided.
  const Triplets tn = fromDense({{1, 2}, {2, 4}});
  resetBlocks();
  r.analyse(tn);
  EXPECT_EQ(r.iflag, -2) << r.out;
  EXPECT_NE(r.out.find("NUMERICALLY SINGULAR"), std::string::npos) << r.out;
  resetBlocks();
  MA28F.ABTNUM = false;
  r.analyse(tn);
  EXPECT_EQ(r.iflag, 2) << r.out;
  EXPECT_EQ(MA28F.NRANK, 1);
  // A consistent right-hand side: the singular component is 0, the rest solves.
  const auto x = r.solve({1, 2});
  EXPECT_NEAR(x[0] + 2 * x[1], 1.0, 1e-6);
  // Reusing the pivots with values that make the singular pivot nonzero is refused.
  Triplets tn2 = tn;
  tn2.a[3] = 5.0f;
  r.refactor(tn2);
  EXPECT_EQ(r.iflag, -2) << r.out;
  EXPECT_NE(r.out.find("Cannot reuse pivots"), std::string::npos) << r.out;
  // A zero diagonal entry of a diagonal matrix.
  resetBlocks();
  Triplets td = fromDense({{1, 0}, {0, 1}});
  td.a[1] = 0.0f;
  r.analyse(td);
  EXPECT_EQ(r.iflag, -2);
  resetBlocks();
  MA28F.ABTNUM = false;
  r.analyse(td);
  EXPECT_EQ(r.iflag, 2);
  const auto y = r.solve({3, 4});
  EXPECT_EQ(y[1], 0.0);
  EXPECT_FLOAT_EQ(MA28F.RSDMAX, 4.0f);
}

// The whole terminal output of each family of messages of the drivers and
// the refactorisation: every line carries the terminal's blank in front, a
// new-line escape at the start of a message gives a blank line of its own,
// and the drivers' own line holds its head in columns 1 to 36 and its text
// from column 37.
TEST(Ma28Messages, WholeOutputs) {
  using sparsetest::textLines;
  const std::string driverB = "  Error return from MA28B because    ";  // blank + 36 columns
  const Triplets two = fromDense({{4, 1}, {1, 3}});  // entries (1,1) (2,1) (1,2) (2,2)
  const Triplets blocks = fromDense({{1, 2, 0}, {3, 0, 0}, {1, 1, 5}});
  struct Case {
    const char* name;
    std::function<std::string()> run;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"indices out of range",
       [&] {
         Triplets t = two;
         t.irn[1] = 3;
         t.jcn[2] = 0;
         Ma28Run r;
         r.analyse(t);
         EXPECT_EQ(r.iflag, -12);
         return r.out;
       },
       textLines({"  ", "  Error return from MA28A because indices found out of range.", "  ",
                  "  Element number 2 with value 1.0000000 is out of range with", "   indices 3 and 1.",
                  "  Element number 3 with value 1.0000000 is out of range with", "   indices 1 and 0."})},
      {"duplicate",
       [&] {
         Triplets t = two;
         t.add(1, 1, 4.0f);
         Ma28Run r;
         r.analyse(t);
         EXPECT_EQ(r.iflag, -14);
         return r.out;
       },
       textLines({"  ", "  Duplicate element in position 1, 1 with value 4.0000000."})},
      {"structurally singular elimination",
       [&] {
         MA28E.BLKTRI = false;
         Ma28Run r;
         r.analyse(fromDense({{1, 0, 2}, {3, 0, 4}, {0, 0, 5}}));
         EXPECT_EQ(r.iflag, -1);
         return r.out;
       },
       textLines({"  ERROR RETURN FROM MA30A/AD BECAUSE MATRIX IS STRUCTURALLY SINGULAR",
                  "  Error return from MA28A because    ERROR RETURN FROM MA30A/AD"})},
      {"entries dropped",
       [&] {
         Ma28Run r;
         r.analyse(two);
         MA28H.NDRPD = 3;
         r.refactor(two);
         EXPECT_EQ(r.iflag, -15);
         return r.out;
       },
       textLines({"  ", "  Error return from MA28B with IFLAG -15.",
                  "  3 entries dropped from structure by MA28A."})},
      {"new index out of range",
       [&] {
         Ma28Run r;
         r.analyse(two);
         Triplets t = two;
         t.irn[0] = 3;
         r.refactor(t);
         EXPECT_EQ(r.iflag, -12);
         return r.out;
       },
       textLines({"  ", "  Element 1 with value 4.0000000 has", "   indices 3, 1 which are out of range.",
                  driverB + " error return from MA28D."})},
      {"entry in a zero block",
       [&] {
         Ma28Run r;
         r.analyse(blocks);
         Triplets t = blocks;
         t.add(1, 3, 1.0f);
         r.refactor(t);
         EXPECT_EQ(r.iflag, -13);
         return r.out;
       },
       textLines({"  ", "  (Is nonzero 1, 3 in zero off-diagonal block.)", driverB + " error return from MA28D."})},
      {"entry outside the factors",
       [&] {
         // One region: pivot (2,1) first (its row has one entry), then
         // (1,2); (2,2) is neither an entry nor a fill-in.
         MA28E.BLKTRI = false;
         const Triplets t0 = fromDense({{4, 1}, {1, 0}});
         Ma28Run r;
         r.analyse(t0);
         Triplets t = t0;
         t.add(2, 2, 1.0f);
         r.refactor(t);
         EXPECT_EQ(r.iflag, -13);
         return r.out;
       },
       textLines({"  ", "  (Element 2, 2 was not in L/U pattern.)", driverB + " error return from MA28D."})},
      {"pivot that cannot be reused",
       [&] {
         Ma28Run r;
         r.analyse(fromDense({{4}}));
         Triplets t = fromDense({{4}});
         t.a[0] = 0.0f;
         r.refactor(t);
         EXPECT_EQ(r.iflag, -2);
         return r.out;
       },
       textLines({"  ", "  (Cannot reuse pivots - singularity detected by MA30B in row 1.)",
                  driverB + "ERROR RETURN FROM MA30B/BD"})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    resetBlocks();
    EXPECT_EQ(c.run(), c.expected);
  }
}

TEST(Ma28b, SameValuesReproduceTheFactors) {
  resetBlocks();
  const Triplets t = sparsetest::diagDominant(60, 5, 11);
  Ma28Run r;
  r.analyse(t);
  ASSERT_EQ(r.iflag, 0);
  const std::vector<float> factors(r.a.begin() + MA28P.IPART[0] - 1, r.a.begin() + MA28P.IPART[1]);
  r.refactor(t);
  ASSERT_GE(r.iflag, 0);
  for (size_t k = 0; k < factors.size(); ++k)
    EXPECT_NEAR(r.a[MA28P.IPART[0] - 1 + k], factors[k], 1e-5f * (1 + std::fabs(factors[k])));
}

TEST(Ma28b, EntriesOutsideThePatternAreRefused) {
  // Lower triangular after permutation: three blocks of order 1 (pivots
  // (2,1), (1,2), (3,3)); (1,3) lies in a zero block.
  const Triplets t = fromDense({{1, 2, 0}, {3, 0, 0}, {1, 1, 5}});
  resetBlocks();
  Ma28Run r;
  r.analyse(t);
  ASSERT_EQ(r.iflag, 0) << r.out;
  Triplets bad = t;
  bad.add(1, 3, 1.0f);
  r.refactor(bad);
  EXPECT_EQ(r.iflag, -13);
  EXPECT_NE(r.out.find("in zero off-diagonal block"), std::string::npos) << r.out;
  // The stored pattern is restored after the refusal: the old values solve again.
  r.refactor(t);
  EXPECT_EQ(r.iflag, 0);
  checkSolves(r, t, 1e-5);
  const Triplets big = sparsetest::diagDominant(30, 3, 2);
  resetBlocks();
  r.analyse(big);
  ASSERT_EQ(r.iflag, 0);
  Triplets bad2 = big;
  // A position that is neither an entry nor a fill-in of the factors.
  std::vector<char> has(30 * 30, 0);
  for (int k = 0; k < big.ne(); ++k) has[(big.irn[k] - 1) * 30 + big.jcn[k] - 1] = 1;
  bool added = false;
  for (int i = 1; i <= 30 && !added; ++i)
    for (int j = 1; j <= 30 && !added; ++j)
      if (!has[(i - 1) * 30 + j - 1]) {
        bad2.add(i, j, 1.0f);
        r.refactor(bad2);
        if (r.iflag == -13 && r.out.find("was not in L/U pattern") != std::string::npos) added = true;
        else r.refactor(big);
      }
  EXPECT_TRUE(added);
  r.refactor(big);
  EXPECT_EQ(r.iflag, 0);
  checkSolves(r, big, 1e-5);
}

TEST(Ma28b, PivotsThatNoLongerFitAreReported) {
  // A zero pivot on a nonsingular row cannot be reused.
  const Triplets t = fromDense({{4, 1, 0}, {1, 5, 1}, {0, 1, 6}});
  resetBlocks();
  Ma28Run r;
  r.analyse(t);
  ASSERT_EQ(r.iflag, 0);
  Triplets z = t;
  for (int k = 0; k < z.ne(); ++k)
    if (z.irn[k] == z.jcn[k]) z.a[k] = 0.0f;
  // With zero diagonal the first pivot of the stored order vanishes.
  r.refactor(z);
  EXPECT_EQ(r.iflag, -2) << r.out;
  EXPECT_NE(r.out.find("(Cannot reuse pivots - singularity detected by MA30B in row"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("ERROR RETURN FROM MA30B/BD"), std::string::npos) << r.out;
  // A small pivot ratio is a warning naming the row, MINRAT its ratio.
  Triplets s = t;
  for (int k = 0; k < s.ne(); ++k)
    if (s.irn[k] == 1 && s.jcn[k] == 1) s.a[k] = 1e-6f;
  r.refactor(s);
  EXPECT_GT(r.iflag, 0) << r.out;
  EXPECT_LE(r.iflag, 3);
  EXPECT_LT(MA28F.MINRAT, MA28F.PIVRAT);
  EXPECT_GT(MA28F.MINRAT, 0.0f);
}

TEST(Ma28, StructurallySingularSolveLeavesZeros) {
  // Column 2 is empty: the singular pivot's component is 0.
  const Triplets t = fromDense({{2, 0, 1}, {1, 0, 3}, {0, 0, 4}});
  resetBlocks();
  MA28F.ABTSTR = false;
  Ma28Run r;
  r.analyse(t);
  ASSERT_EQ(r.iflag, 1) << r.out;
  EXPECT_EQ(MA28F.NRANK, 2);
  const auto x = r.solve({1, 2, 3});
  EXPECT_EQ(x[1], 0.0);
  EXPECT_GT(MA28F.RSDMAX, 0.0f);
}

// Rank of a matrix whose last rows, inside one block, have no entries left
// (the whole matrix is one block with the block form off). Traced by hand:
// the first steps pivot on the cheapest entries, then the search finds no
// entry at all; rows with an exactly zero remaining entry take it as a
// singular pivot. The singular pivots are marked by negative column
// numbers, and a consistent right-hand side solves with their components 0.
TEST(Ma30ax, RankWhenTheRestOfABlockIsStructurallySingular) {
  struct Case {
    const char* name;
    std::vector<std::vector<float>> dense;
    int32_t rank, iflag;
    std::vector<double> b, x;
  };
  const std::vector<Case> cases = {
      // Pivot (1,1); row 2 is left without an active entry.
      {"two rows in one column", {{1, 0}, {1, 0}}, 1, 1, {1, 1}, {1, 0}},
      // Pivots (1,1) and (2,2); row 3 is left empty.
      {"rank two of three", {{2, 0, 0}, {1, 3, 0}, {0, 1, 0}}, 2, 1, {2, 4, 1}, {1, 1, 0}},
      // Pivot (1,1); rows 2 and 3 are both left empty.
      {"two rows left", {{1, 0, 0}, {2, 0, 0}, {3, 0, 0}}, 1, 1, {1, 2, 3}, {1, 0, 0}},
      // Pivot (1,1); row 2 keeps (2,2) = 1 - 1 = 0, a zero pivot; row 3 is
      // empty. The numerical warning is not lowered by the structural one.
      {"zero pivot then empty row", {{1, 1, 0}, {1, 1, 0}, {0, 0, 0}}, 1, 2, {2, 2, 0}, {2, 0, 0}},
      // Only a zero pivot: the rank falls once.
      {"zero pivot only", {{1, 1}, {1, 1}}, 1, 2, {3, 3}, {3, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    resetBlocks();
    MA28E.BLKTRI = false;
    MA28F.ABTSTR = false;
    MA28F.ABTNUM = false;
    const Triplets t = fromDense(c.dense);
    Ma28Run r;
    r.analyse(t);
    EXPECT_EQ(r.iflag, c.iflag) << r.out;
    EXPECT_EQ(MA28F.NRANK, c.rank);
    const int32_t n = t.n;
    const auto iq = std::vector<int32_t>(r.ikeep.begin() + 2 * n, r.ikeep.begin() + 3 * n);
    EXPECT_EQ(std::count_if(iq.begin(), iq.end(), [](int32_t v) { return v < 0; }), n - c.rank);
    const auto x = r.solve(c.b);
    for (int32_t i = 0; i < n; ++i) EXPECT_NEAR(x[i], c.x[i], 1e-6) << i;
    EXPECT_EQ(MA28F.RSDMAX, 0.0f);
  }
}

TEST(Ma28b, DroppedEntriesForbidReuse) {
  resetBlocks();
  MA28H.DRPTOL = 0.5f;
  const Triplets t = sparsetest::diagDominant(40, 6, 4);
  Ma28Run r;
  r.analyse(t);
  ASSERT_GE(r.iflag, 0);
  ASSERT_GT(MA28H.NDRPD, 0);
  r.refactor(t);
  EXPECT_EQ(r.iflag, -15);
  EXPECT_NE(r.out.find("entries dropped from structure by MA28A."), std::string::npos) << r.out;
}

TEST(Ma28b, NeverReadsPastTheArraysItIsGiven) {
  resetBlocks();
  const Triplets t = sparsetest::plantedBlocks(50, 6, 4, 9);
  Ma28Run r;
  r.analyse(t);
  ASSERT_EQ(r.iflag, 0);
  // Row and column numbers the caller cannot give (no copy of the entries).
  std::vector<int32_t> none;
  testing::internal::CaptureStdout();
  MA28BX(r.n, r.nz, r.a, r.licn, none, none, r.icn, r.ikeep, r.iw, r.w, r.iflag, r.err);
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(r.iflag, kMa28ArraysTooShort);
  EXPECT_NE(out.find(" Error return from MA28B because"), std::string::npos) << out;
  // LICN beyond the value array.
  std::vector<float> shortA(r.a.begin(), r.a.begin() + r.nz);
  testing::internal::CaptureStdout();
  MA28BX(r.n, r.nz, shortA, r.licn, r.rows, r.cols, r.icn, r.ikeep, r.iw, r.w, r.iflag, r.err);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(r.iflag, kMa28ArraysTooShort);
  // Damaged structure: factor bounds beyond LICN, a bad permutation.
  const auto saved = MA28P.IPART;
  MA28P.IPART[1] = r.licn + 5;
  r.refactor(t);
  EXPECT_EQ(r.iflag, kMa28BadStructure);
  MA28P.IPART = saved;
  auto keep = r.ikeep;
  r.ikeep[r.n] = r.n + 3;
  r.refactor(t);
  EXPECT_EQ(r.iflag, kMa28BadStructure);
  r.ikeep = keep;
  r.ikeep[0] += 1;  // lengths no longer add up
  r.refactor(t);
  EXPECT_EQ(r.iflag, kMa28BadStructure);
  r.ikeep = keep;
  r.refactor(t);
  EXPECT_EQ(r.iflag, 0);
  checkSolves(r, t, 1e-5);
}

TEST(Ma28, TooSmallArraysAskForMoreUntilTheySuffice) {
  const Triplets t = sparsetest::diagDominant(200, 8, 21);
  Ma28Run r;
  for (int64_t licn : {int64_t(t.ne()) + 10, 3 * int64_t(t.ne())}) {
    SCOPED_TRACE(licn);
    resetBlocks();
    r.analyse(t, 0, 0.1f, licn, 10 * t.ne());
    ASSERT_TRUE(r.iflag == -4 || r.iflag == -5) << r.iflag << r.out << r.err;
    EXPECT_NE(r.out.find("LU DECOMPOSITION DESTROYED"), std::string::npos) << r.out;
    EXPECT_GT(MA28F.MINICN, licn);
  }
  resetBlocks();
  r.analyseRedoing(t, 1.1);
  ASSERT_EQ(r.iflag, 0) << r.out;
  checkSolves(r, t, 1e-3);
  // The column file too short.
  resetBlocks();
  r.analyse(t, 0, 0.1f, 20 * t.ne(), t.ne());
  ASSERT_EQ(r.iflag, -3) << r.out;
  EXPECT_NE(r.out.find("LIRN NOT BIG ENOUGH"), std::string::npos) << r.out;
  EXPECT_GT(MA28F.MINIRN, t.ne());
  // With ABTSPC the first shortage of room ends the call with -5.
  resetBlocks();
  MA30E.ABTSPC = true;
  r.analyse(t, 0, 0.1f, t.ne() + 10, 10 * t.ne());
  EXPECT_EQ(r.iflag, -5);
  EXPECT_NE(r.out.find("LU DECOMPOSITION DESTROYED"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("BECAUSE LICN NOT BIG ENOUGH"), std::string::npos) << r.out;
}

// Generated matrices, factorised, solved, refactorised with new values and
// compared with UMFPACK every time.
TEST(Ma28, GeneratedMatricesAgreeWithUmfpack) {
  struct Gen {
    const char* name;
    Triplets t;
    float u;
    double tol;
  };
  const std::vector<Gen> gens = {
      // Threshold pivoting with u = 0.1 lets the factors grow (by about
      // 1e6 on the diagonally dominant matrix), which single precision
      // shows; with u = 0.5 the solutions agree to rounding.
      {"diagonally dominant", sparsetest::diagDominant(300, 6, 1), 0.5f, 2e-5},
      {"diagonally dominant u 0.1", sparsetest::diagDominant(300, 6, 1), 0.1f, 5e-4},
      {"planted blocks", sparsetest::plantedBlocks(400, 12, 5, 2), 0.1f, 2e-5},
      // Unscaled magnitudes from 1e-6 to 1e6 (the step solver scales such a
      // matrix before it factorises it): agreement to a few digits.
      {"wide magnitudes", sparsetest::wideMagnitudes(sparsetest::diagDominant(250, 5, 3), 4), 0.9f,
       1e-2},
      // The model-like matrix grows by about 1e9 with u = 0.1.
      {"model-like u 0.5", sparsetest::cgeLike(600, 6, 12, 5), 0.5f, 2e-5},
  };
  for (const auto& g : gens) {
    SCOPED_TRACE(g.name);
    resetBlocks();
    Ma28Run r;
    r.analyseRedoing(g.t, 3.0, g.u);
    ASSERT_EQ(r.iflag, 0) << r.out;
    EXPECT_GT(MC23B.NBLK, 0);
    EXPECT_GT(r.w[0], 0.0f);
    const double tol = g.tol;
    checkSolves(r, g.t, tol);
    for (uint64_t s : {7u, 8u}) {
      const Triplets t2 = sparsetest::newValues(g.t, 0.3, s);
      r.refactor(t2);
      ASSERT_GE(r.iflag, 0) << r.out;
      // A small pivot ratio (positive IFLAG) makes the caller analyse anew.
      if (r.iflag > 0) r.analyseRedoing(t2, 3.0, g.u);
      ASSERT_EQ(r.iflag, 0);
      checkSolves(r, t2, tol);
    }
    // The same pattern with the entries in another order.
    Triplets t3 = sparsetest::newValues(g.t, 0.1, 9);
    sparsetest::shuffleEntries(t3, 10);
    r.refactor(t3);
    ASSERT_GE(r.iflag, 0) << r.out;
    if (r.iflag > 0) r.analyseRedoing(t3, 3.0, g.u);
    ASSERT_EQ(r.iflag, 0);
    checkSolves(r, t3, tol);
  }
}

TEST(Ma28, LargerThresholdSolvesToRounding) {
  const Triplets t = sparsetest::diagDominant(300, 6, 1);
  resetBlocks();
  Ma28Run r;
  r.analyse(t, 60.0, 0.5f);
  ASSERT_EQ(r.iflag, 0);
  checkSolves(r, t, 2e-6);
  const Triplets t2 = sparsetest::newValues(t, 0.3, 2);
  r.refactor(t2);
  ASSERT_GE(r.iflag, 0);
  checkSolves(r, t2, 2e-6);
}

// The pivot search behaves differently on the two sides of the search limit:
// below it the column lists exist and are searched, from one below it on
// ties are broken by the pivot ratio, and at or above it the column lists
// are neither built nor touched.
TEST(Ma30ax, BothSidesOfTheSearchLimit) {
  const Triplets t = sparsetest::diagDominant(60, 6, 31);
  for (int32_t limit : {30, 59, 60, 61, 62, 32768}) {
    SCOPED_TRACE(limit);
    resetBlocks();
    MA28H.MAXSRC = limit;
    MA28E.BLKTRI = false;
    Ma28Run r;
    r.analyse(t);
    ASSERT_EQ(r.iflag, 0);
    checkSolves(r, t, 1e-4);
    r.refactor(sparsetest::newValues(t, 0.2, 3));
    ASSERT_GE(r.iflag, 0);
  }
}

// The pivot sequence that MA30AX chooses for one block given row by row,
// each row's entries in their stored order, with the search limit MAXSRC
// and the threshold 0.1: the row and the column at each pivot position.
struct Ma30Order {
  std::vector<int32_t> rows, cols;
  int32_t iflag = 99;
};
Ma30Order ma30Order(const std::vector<std::vector<std::pair<int32_t, float>>>& given,
                    int32_t maxsrc) {
  resetBlocks();
  MA30I.MAXSRC = maxsrc;
  const int32_t n = int32_t(given.size());
  int32_t nz = 0;
  for (const auto& row : given) nz += int32_t(row.size());
  const int32_t licn = 4 * nz + 4 * n, lirn = 4 * nz;
  std::vector<int32_t> icn(licn, 0), ilen(n), lrowl(n), ip(n), iq(n), irn(lirn, 0);
  std::vector<float> a(licn, 0.0f);
  int32_t part[2] = {1, licn - nz + 1}, p = part[1] - 1;
  for (int32_t i = 0; i < n; ++i) {
    ilen[i] = int32_t(given[i].size());
    ip[i] = i + 1;
    iq[i] = i + 1;
    for (auto [c, v] : given[i]) {
      icn[p] = c;
      a[p] = v;
      ++p;
    }
  }
  std::vector<int32_t> lencol(n), ihead(n), iprevr(n), inextr(n), iprevc(n), inextc(n),
      irstrt(n), icstrt(n);
  float u = 0.1f;
  std::string err;
  Ma30Order o;
  MA30AX(n, icn.data(), a.data(), licn, ilen.data(), lrowl.data(), part, ip.data(), iq.data(),
         irn.data(), lirn, lencol.data(), ihead.data(), iprevr.data(), inextr.data(),
         iprevc.data(), inextc.data(), irstrt.data(), icstrt.data(), u, o.iflag, err);
  EXPECT_EQ(err, "");
  o.rows = ip;
  o.cols = iq;
  return o;
}

// With the search limit at or below the order the column lists are off,
// ties go to the greater ratio to the row's largest entry, and at most
// MAXSRC rows are searched for a pivot. Rows 1 to 3 have two entries, row 4
// three; columns 1 and 2 have three, column 3 two and column 4 one. Traced
// by hand:
// - one row searched: row 1 gives (1,1) (cost 1 x 2; (1,2) costs the same
//   with the smaller ratio); rows 3, 4 and 2 are then left with one entry
//   each in turn: (3,2), (4,3), (2,4).
// - two rows: row 2 adds (2,4) of cost 0, which is taken; then rows 1 and 3
//   cost 2 at best and row 1's (1,1) stays (row 3's ratios do not exceed
//   its 1); then (3,2) and (4,3) are left alone.
TEST(Ma30ax, SearchLimitCapsTheRowsSearched) {
  const std::vector<std::vector<std::pair<int32_t, float>>> rows = {
      {{1, 4}, {2, 1}}, {{3, 1}, {4, 2}}, {{1, 1}, {2, 2}}, {{1, 1}, {2, 1}, {3, 1}}};
  struct Side {
    int32_t maxsrc;
    std::vector<int32_t> rows, cols;
  };
  for (const Side& s : {Side{1, {1, 3, 4, 2}, {1, 2, 3, 4}}, Side{2, {2, 1, 3, 4}, {4, 1, 2, 3}}}) {
    SCOPED_TRACE(s.maxsrc);
    const Ma30Order o = ma30Order(rows, s.maxsrc);
    EXPECT_EQ(o.iflag, 0);
    EXPECT_EQ(o.rows, s.rows);
    EXPECT_EQ(o.cols, s.cols);
  }
}

// The tie rule: with the search limit at most one above the order, an equal
// cost is won by the greater ratio to the row's largest entry; with a
// higher limit the first candidate found stays. Column 3 has one entry, so
// (3,3) is the first pivot on both sides; then rows 1 and 2 and columns 1
// and 2 have two entries each, row 1 is searched first, and its (1,1)
// (ratio 1/4, stored first) and (1,2) (ratio 1) both cost 1. The last pivot
// is the entry left.
TEST(Ma30ax, TieRuleFromOneBelowTheOrder) {
  const std::vector<std::vector<std::pair<int32_t, float>>> rows = {
      {{1, 1}, {2, 4}}, {{1, 2}, {2, 1}}, {{1, 1}, {2, 1}, {3, 5}}};
  struct Side {
    int32_t maxsrc;
    std::vector<int32_t> cols;
  };
  for (const Side& s : {Side{4, {3, 2, 1}}, Side{5, {3, 1, 2}}, Side{32768, {3, 1, 2}}}) {
    SCOPED_TRACE(s.maxsrc);
    const Ma30Order o = ma30Order(rows, s.maxsrc);
    EXPECT_EQ(o.iflag, 0);
    EXPECT_EQ(o.rows, (std::vector<int32_t>{3, 1, 2}));
    EXPECT_EQ(o.cols, s.cols);
  }
}

TEST(Ma30ax, ColumnListsUntouchedAtOrAboveTheLimit) {
  const Triplets t = sparsetest::diagDominant(40, 5, 17);
  for (int32_t limit : {39, 40, 41}) {
    SCOPED_TRACE(limit);
    resetBlocks();
    MA30I.MAXSRC = limit;
    // Diagonal blocks by rows at the end of the arrays, one block.
    const int32_t n = t.n, nz = t.ne(), licn = 6 * nz, lirn = 3 * nz;
    std::vector<std::vector<std::pair<int32_t, float>>> rows(n);
    for (int k = 0; k < nz; ++k) rows[t.irn[k] - 1].push_back({t.jcn[k], t.a[k]});
    std::vector<int32_t> icn(licn, 0), ilen(n), lrowl(n), ip(n), iq(n), irn(lirn, 0);
    std::vector<float> a(licn, 0.0f);
    int32_t part[2] = {1, licn - nz + 1}, p = part[1] - 1;
    for (int32_t i = 0; i < n; ++i) {
      ilen[i] = int32_t(rows[i].size());
      ip[i] = i + 1;
      iq[i] = i + 1;
      for (auto [c, v] : rows[i]) {
        icn[p] = c;
        a[p] = v;
        ++p;
      }
    }
    std::vector<int32_t> lencol(n), ihead(n), iprevr(n), inextr(n), irstrt(n), icstrt(n);
    std::vector<int32_t> iprevc(n, -777), inextc(n, -777);
    float u = 0.1f;
    int32_t flag = 0;
    std::string err;
    MA30AX(n, icn.data(), a.data(), licn, ilen.data(), lrowl.data(), part, ip.data(), iq.data(),
           irn.data(), lirn, lencol.data(), ihead.data(), iprevr.data(), inextr.data(),
           iprevc.data(), inextc.data(), irstrt.data(), icstrt.data(), u, flag, err);
    ASSERT_EQ(flag, 0);
    const bool untouchedPrev = std::all_of(iprevc.begin(), iprevc.end(), [](int32_t v) { return v == -777; });
    const bool untouchedNext = std::all_of(inextc.begin(), inextc.end(), [](int32_t v) { return v == -777; });
    // At or above the limit the column-list arrays are only used as marks
    // of the pivot row (IPREVC); INEXTC is never touched.
    EXPECT_EQ(untouchedNext, n >= limit);
    if (n < limit) {
      EXPECT_FALSE(untouchedPrev);
    }
    // Solve with the factors to make sure they are right.
    std::vector<int32_t> loffd(n, 0);
    loffd[0] = -1;
    std::vector<float> x(n), wk(n);
    const auto b = ones(n);
    for (int i = 0; i < n; ++i) x[i] = float(b[i]);
    MA30C(n, icn.data(), a.data(), licn, ilen.data(), lrowl.data(), loffd.data(), part, ip.data(),
          iq.data(), x.data(), wk.data(), 1);
    EXPECT_LT(sparsetest::scaledResidual(t, std::vector<double>(x.begin(), x.end()), b), 1e-5);
  }
}

// Near N = 32767 with the default search limit.
TEST(Ma30ax, DefaultSearchLimitNearItsEdge) {
  for (int32_t n : {32766, 32767, 32768}) {
    SCOPED_TRACE(n);
    resetBlocks();
    // One irreducible block: a cycle with a tridiagonal band.
    Triplets t;
    t.n = n;
    for (int32_t i = 1; i <= n; ++i) {
      t.add(i, i, 4.0f + float(i % 5));
      t.add(i, i % n + 1, -1.0f);
      if (i > 1) t.add(i, i - 1, -0.5f);
    }
    Ma28Run r;
    r.analyse(t, 4.0);
    ASSERT_EQ(r.iflag, 0) << r.out;
    const auto b = ones(n);
    const auto x = r.solve(b);
    EXPECT_LT(sparsetest::scaledResidual(t, x, b), 1e-5);
    r.refactor(sparsetest::newValues(t, 0.2, 1));
    EXPECT_GE(r.iflag, 0);
  }
}

TEST(Ma30ax, ThresholdIsClampedAndZeroAcceptsAnyNonzero) {
  const Triplets t = fromDense({{1e-3f, 1, 0}, {1, 1, 1}, {0, 1, 3}});
  for (float u : {0.0f, 0.5f, 1.0f, 7.0f}) {
    SCOPED_TRACE(u);
    resetBlocks();
    Ma28Run r;
    r.analyse(t, 4.0, u);
    ASSERT_EQ(r.iflag, 0);
    checkSolves(r, t, 5e-5);
  }
}

}  // namespace
}  // namespace novek
