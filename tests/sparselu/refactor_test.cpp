// Refactorisation with the pivots kept (JOB 2), pinned bit for bit on more
// matrices and paths than the fill-heavy pinned test: model-like matrices
// of several seeds, many diagonal blocks, early and late
// switches to the full part, a rank-deficient block, a pivot that vanishes,
// and columns whose factors are kept. The digests were taken from the code
// as it stood before its inner loops were reorganised; the solutions from
// those factors are checked against an independent solver, so a digest
// stands for factors that solve the system. The pinned tests do their
// dense work through the test program's fixed-order BLAS routines
// (fixedblas.h), the same to the last bit on every processor.
#include <gtest/gtest.h>

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/fpmode.h"
#include "sparselu/factordigest.h"
#include "sparselu/fixedblas.h"
#include "sparselu/kernels.h"
#include "sparselu/ma48.h"
#include "sparselu/ma48run.h"
#include "sparselu/ma50.h"
#include "sparselu/matgen.h"
#include "sparselu/peers.h"

namespace novek {
namespace {

using sparsetest::digestOf;
using sparsetest::Ma48Run;
using sparsetest::Triplets;

// Values of every entry of column c set to zero.
Triplets zeroColumn(Triplets t, int32_t c) {
  for (int32_t k = 0; k < t.ne(); ++k)
    if (t.jcn[k] == c) t.a[k] = 0.0f;
  return t;
}

uint64_t checkedSolve(const std::string& what, const Triplets& t, Ma48Run& r) {
  return sparsetest::checkedSolve(what, t, r, sparsetest::wave(t.n, std::sin, 0.13), 1e-3);
}

struct Case {
  const char* name;
  std::function<Triplets()> matrix;
  std::function<void(Ma48Run&)> controls;
  // The values of the refactorisation, from those of the first one and
  // the factorised run.
  std::function<Triplets(const Triplets&, const Ma48Run&)> next;
  int32_t status;     // of the refactorisation
  bool solvable;      // full rank: the solution is checked
  uint64_t job2, x2;  // digests of the factors and of a solution
};

Triplets drift(const Triplets& t, const Ma48Run&) { return sparsetest::newValues(t, 0.1, 77); }

// The column of the given matrix at the middle of the sparse part of the
// first block that has one.
int32_t middleSparseColumn(const Ma48Run& r) {
  const MA48Keep K(r.m, r.n);
  const int32_t nb = r.keep[K.KBLOCK + 2];
  int32_t j1 = 1;
  for (int32_t b = 1; b <= nb; ++b) {
    const int32_t nc = r.keep[K.NBLOCK + 3 * b - 1], np = r.keep[K.MBLOCK + 3 * b - 1];
    if (np >= 2) return r.keep[size_t(r.m + j1 + np / 2 - 2)];
    j1 += nc;
  }
  return 0;
}

std::vector<Case> cases() {
  auto none = [](Ma48Run&) {};
  auto fill900 = [] { return sparsetest::fillHeavyCge(900, 60, 7); };
  return {
      {"cge-2000 a", [] { return sparsetest::cgeLike(2000, 3, 8, 101); }, none, drift, 0, true,
       0x7ebc984b1c69a009, 0x25fde708d06093a3},
      {"cge-2000 b", [] { return sparsetest::cgeLike(2000, 3, 8, 102); }, none, drift, 0, true,
       0x7a680814869f052e, 0xf1761b8a38efeba2},
      {"cge-2500 dense columns", [] { return sparsetest::cgeLike(2500, 6, 14, 103); }, none, drift,
       0, true, 0x5a48c0bea2023d36, 0x7e6e6d73b55fa88e},
      {"fill-900 small regions", [] { return sparsetest::fillHeavyCge(900, 30, 201); }, none, drift,
       0, true, 0xd99260e9d48b7ed0, 0x2256fe3f2a394c39},
      {"fill-900 large regions", [] { return sparsetest::fillHeavyCge(900, 150, 202); }, none,
       drift, 0, true, 0x510748c5bcca99e8, 0x09bf6597c55b7b7e},
      {"fill-900 late switch", fill900, [](Ma48Run& r) { r.cntl[0] = 1.0f; }, drift, 0, true,
       0x046c2deb61f263dc, 0xdf4d7cd06869a5b0},
      {"fill-900 early switch", fill900, [](Ma48Run& r) { r.cntl[0] = 0.02f; }, drift, 0, true,
       0xf18a3cd5fb9ce007, 0x7806da9df09aa775},
      {"fill-900 one block", fill900, [](Ma48Run& r) { r.icntl[5] = 2000; }, drift, 0, true,
       0x4b361dc822d1c962, 0x181de0743a7f739b},
      {"planted blocks", [] { return sparsetest::plantedBlocks(1500, 80, 5, 4); }, none, drift, 0,
       true, 0x97f47ff53300e2b1, 0x9caac593b0bf3668},
      {"fill-900 zero column", [] { return zeroColumn(sparsetest::fillHeavyCge(900, 60, 7), 450); },
       none, drift, 2, false, 0xecc0c4156ab04a58, 0x0000000000000000},
      {"fill-900 pivot vanishes", fill900, none,
       [](const Triplets& t, const Ma48Run& r) {
         return zeroColumn(drift(t, r), middleSparseColumn(r));
       },
       -7, false, 0x00000000fffffff9, 0x0000000000000000},
  };
}

// Both forms of the inner loops (16 lanes where the processor has them,
// plain) must give the pinned results.
struct Forms {
  explicit Forms(bool wide) { sparse::useWideKernels(wide); }
  ~Forms() { sparse::useWideKernels(true); }
};

TEST(Ma48Refactorise, PinnedOnMoreMatricesAndPaths) {
  const sparsetest::FixedOrderBlas fixedOrder;
  std::string table;
  for (const bool wide : {true, false})
    for (const Case& c : cases()) {
      const Forms forms(wide);
      const Triplets t = c.matrix();
      Ma48Run r(t);
      c.controls(r);
      ASSERT_GE(r.analyse(), 0) << c.name;
      r.la = std::max(r.la, r.info[3] + r.info[3] / 2);
      r.resize();
      ASSERT_GE(r.analyseFactorise(), 0) << c.name;
      const Triplets t2 = c.next(t, r);
      const int32_t s2 = r.factorise(2, t2.a);
      EXPECT_EQ(s2, c.status) << c.name;
      const uint64_t job2 = s2 >= 0 ? digestOf(r, true) : uint64_t(uint32_t(r.info[0]));
      const uint64_t x2 = c.solvable ? checkedSolve(c.name, t2, r) : 0;
      char line[200];
      std::snprintf(line, sizeof line, "%s: 0x%016" PRIx64 ", 0x%016" PRIx64 "\n", c.name, job2,
                    x2);
      table += line;
      EXPECT_EQ(job2, c.job2) << c.name << " factors" << (wide ? "" : ", plain loops");
      EXPECT_EQ(x2, c.x2) << c.name << " solution" << (wide ? "" : ", plain loops");
    }
  if (HasFailure()) std::printf("%s", table.c_str());
}

// One block factorised directly: JOB 1, then JOB 2 on values changed only
// in the columns after the first `kept`, once recomputing every column and
// once keeping the factors of the first `kept` columns (ICNTL(6)). Both
// must give the same factors, and they are pinned.
struct Block {
  int32_t n = 0, np = 0;
  std::vector<float> a;
  std::vector<int32_t> irn, icolst;
};

Block blockOf(const Triplets& t, int32_t np) {
  sparsetest::Csc c(t);
  Block b;
  b.n = t.n;
  b.np = np;
  for (int32_t j = 0; j < t.n; ++j) {
    b.icolst.push_back(int32_t(b.a.size()) + 1);
    for (int32_t p = c.ap[j]; p < c.ap[j + 1]; ++p) {
      b.a.push_back(float(c.ax[p]));
      b.irn.push_back(c.ai[p] + 1);
    }
  }
  return b;
}

struct Factors {
  int32_t lfact = 0;
  std::vector<float> fval;
  std::vector<int32_t> irnf, iptrl, iptru, ip;
  int32_t info[7] = {};
  float rinfo = 0;
};

// Room for full factors of order n.
Factors withRoom(int32_t n) {
  Factors f;
  f.lfact = 4 * n * n;
  f.fval.assign(size_t(f.lfact), 0.0f);
  f.irnf.assign(size_t(f.lfact), 0);
  f.iptrl.assign(size_t(n), 0);
  f.iptru.assign(size_t(n), 0);
  return f;
}

void factorise(const Block& b, int32_t job, int32_t icntl6, Factors& f) {
  const float cntl[4] = {0.5f, 0.1f, 0.0f, 0.0f};
  const int32_t icntl[7] = {0, 0, 0, 3, 32, icntl6, 0};
  const int32_t iq = 0;
  std::vector<float> wrk(size_t(b.n), 0.0f);
  std::vector<int32_t> iwrk(3 * size_t(b.n));
  if (job == 1) {
    f.ip.resize(size_t(b.n));
    for (int32_t i = 0; i < b.n; ++i) f.ip[size_t(i)] = i + 1;
  }
  MA50B(b.n, b.n, int32_t(b.a.size()), job, b.a.data(), b.irn.data(), b.icolst.data(), cntl, icntl,
        f.ip.data(), &iq, b.np, f.lfact, f.fval.data(), f.irnf.data(), f.iptrl.data(),
        f.iptru.data(), wrk.data(), iwrk.data(), f.info, f.rinfo);
}

uint64_t digestOf(const Factors& f, int32_t n, int32_t np) {
  sparsetest::Digest d;
  d.range(f.info, 7);
  d.range(&f.rinfo, 1);
  d.range(f.iptrl.data(), n);
  d.range(f.iptru.data(), n);
  const int32_t lend = f.iptrl[size_t(n - 1)], mfull = f.irnf[1], nfull = n - np;
  d.range(f.fval.data(), lend);
  d.range(f.irnf.data(), lend);
  d.range(f.irnf.data() + lend, int64_t(mfull) + nfull);
  d.range(f.fval.data() + lend, int64_t(mfull) * nfull);
  return d.h;
}

TEST(Ma50Refactorise, KeptColumnsGiveTheFactorsOfAFullRefactorisation) {
  const sparsetest::FixedOrderBlas fixedOrder;
  for (const bool wide : {true, false}) {
    const Forms forms(wide);
    const int32_t n = 700, np = 640, kept = 300;
    const Triplets t = sparsetest::fillHeavyCge(n, 70, 41);
    const Block b = blockOf(t, np);
    Factors f1 = withRoom(n);
    factorise(b, 1, 0, f1);
    ASSERT_EQ(f1.info[0], 0);
    EXPECT_EQ(f1.info[4], n);
    // New values in the columns after the kept ones.
    Block b2 = b;
    sparsetest::Rng rng(5);
    for (size_t p = size_t(b.icolst[kept]) - 1; p < b2.a.size(); ++p)
      b2.a[p] = float(b2.a[p] * rng.uniform(0.9, 1.1));
    Factors all = f1, part = f1;
    factorise(b2, 2, 0, all);
    factorise(b2, 2, n - kept, part);
    ASSERT_EQ(all.info[0], 0);
    ASSERT_GE(part.info[0], 0);
    const uint64_t da = digestOf(all, n, np), dp = digestOf(part, n, np);
    // The operation count and the rank cover the recomputed columns only.
    EXPECT_LT(part.rinfo, all.rinfo);
    part.rinfo = all.rinfo;
    std::copy(all.info, all.info + 7, part.info);
    EXPECT_EQ(digestOf(part, n, np), da);
    // The factors solve A x = A 1.
    std::vector<double> xt(size_t(n), 1.0);
    Triplets t2 = t;
    {
      sparsetest::Csc c(t);
      for (int32_t k = 0; k < t.ne(); ++k) t2.a[size_t(k)] = b2.a[size_t(c.map[size_t(k)])];
    }
    const auto bd = sparsetest::multiply(t2, xt);
    const std::vector<float> rhs(bd.begin(), bd.end());
    std::vector<float> x(static_cast<size_t>(n)), w(static_cast<size_t>(n));
    const int32_t icntl[7] = {0, 0, 0, 0, 32, 0, 0};
    const int32_t iq = 0;
    int32_t sinfo[7] = {};
    MA50C(n, n, icntl, &iq, np, false, all.lfact, all.fval.data(), all.irnf.data(),
          all.iptrl.data(), all.iptru.data(), rhs.data(), x.data(), w.data(), sinfo);
    double err = 0;
    for (int32_t i = 0; i < n; ++i) err = std::max(err, std::fabs(double(x[size_t(i)]) - 1.0));
    EXPECT_LT(err, 1e-2);
    char line[120];
    std::snprintf(line, sizeof line, "full 0x%016" PRIx64 " kept 0x%016" PRIx64 "\n", da, dp);
    EXPECT_EQ(da, 0xbcc370c2c633226dull) << line;
    EXPECT_EQ(dp, 0xce0d519af3cc8bc7ull) << line;
  }
}

// The refactorisation written out plainly, one column after another, from
// the stored structure: scatter the column, take its U entries from last
// to first (the multiplier from the pivot row, stored negated, the pivot
// row cleared, the other L entries of the earlier column updated), keep
// the L part with the reciprocal pivot or gather the full rows, then the
// blocked dense kernel. Positions count from 1 as in the factors.
void refactoriseColumnByColumn(const Block& b, Factors& f) {
  const int32_t n = b.n, np = b.np;
  auto fv = [&](int32_t p) -> float& { return f.fval[size_t(p - 1)]; };
  auto fi = [&](int32_t p) -> int32_t& { return f.irnf[size_t(p - 1)]; };
  const int32_t mfull = fi(2), base = f.iptrl[size_t(n - 1)];
  std::vector<float> w(size_t(n), 0.0f);
  for (int32_t k = 1; k <= n; ++k) {
    const int32_t cend = k < n ? b.icolst[size_t(k)] : int32_t(b.a.size()) + 1;
    for (int32_t p = b.icolst[size_t(k - 1)]; p < cend; ++p)
      w[size_t(b.irn[size_t(p - 1)] - 1)] += b.a[size_t(p - 1)];
    const int32_t lo = k == 1 ? 2 : f.iptrl[size_t(k - 2)];
    for (int32_t e = f.iptru[size_t(k - 1)]; e > lo; --e) {
      const int32_t pc = fi(e), u = f.iptru[size_t(pc - 1)] + 1, prow = fi(u);
      const float mu = w[size_t(prow - 1)] * fv(u);
      fv(e) = -mu;
      w[size_t(prow - 1)] = 0.0f;
      for (int32_t l = u + 1; l <= f.iptrl[size_t(pc - 1)]; ++l) w[size_t(fi(l) - 1)] -= mu * fv(l);
    }
    if (k <= np) {
      const int32_t u = f.iptru[size_t(k - 1)] + 1;
      for (int32_t l = u; l <= f.iptrl[size_t(k - 1)]; ++l) {
        fv(l) = w[size_t(fi(l) - 1)];
        w[size_t(fi(l) - 1)] = 0.0f;
      }
      if (u <= f.iptrl[size_t(k - 1)]) fv(u) = 1.0f / fv(u);
    } else {
      for (int32_t i = 1; i <= mfull; ++i) {
        fv(base + (k - np - 1) * mfull + i) = w[size_t(fi(base + i) - 1)];
        w[size_t(fi(base + i) - 1)] = 0.0f;
      }
    }
  }
  int32_t rank = 0;
  MA50G(mfull, n - np, &fv(base + 1), mfull, 32, 0.0f, &fi(base + mfull + 1), rank);
}

// Bit for bit, except that any NaN matches any NaN (their payloads are not
// results).
bool sameValue(float x, float y) {
  return (std::isnan(x) && std::isnan(y)) || std::memcmp(&x, &y, sizeof x) == 0;
}

// JOB 2 must give the factors of the plain column-by-column refactorisation
// exactly, on values drifted from the first factorisation's and on values
// where one sparse column is scaled down to a pivot whose reciprocal
// overflows, so that later columns meet infinite multipliers: their NaNs
// and infinities must land where the plain refactorisation puts them, and
// nowhere else (the column sits among later columns that share most of its
// rows but not all, where a zero standing in for a missing entry would
// turn into a NaN).
TEST(Ma50Refactorise, GivesTheFactorsOfAPlainColumnByColumnRefactorisation) {
  const int32_t n = 700, np = 640;
  const Triplets t = sparsetest::fillHeavyCge(n, 70, 41);
  const Block b = blockOf(t, np);
  struct Values {
    const char* name;
    double scale;  // of column 330, in the middle of a long group of columns
  };
  for (const bool wide : {true, false})
    for (const Values v : {Values{"drifted", 1.0}, Values{"overflowing reciprocals", 1e-39}}) {
      // Only a subnormal pivot has a reciprocal that overflows: the second
      // set of values runs with gradual underflow, as on a processor without
      // the flush-to-zero setting (with it the column is zero).
      std::optional<novek::testing::GradualUnderflow> gradual;
      if (v.scale < 1) gradual.emplace();
      const Forms forms(wide);
      Factors f1 = withRoom(n);
      factorise(b, 1, 0, f1);
      ASSERT_EQ(f1.info[0], 0);
      Block b2 = b;
      sparsetest::Rng rng(9);
      for (int32_t j = 0; j < n; ++j) {
        const int32_t cend = j + 1 < n ? b.icolst[size_t(j + 1)] : int32_t(b.a.size()) + 1;
        for (int32_t p = b.icolst[size_t(j)]; p < cend; ++p)
          b2.a[size_t(p - 1)] =
              float(b.a[size_t(p - 1)] * rng.uniform(0.9, 1.1) * (j + 1 == 330 ? v.scale : 1.0));
      }
      Factors got = f1, want = f1;
      factorise(b2, 2, 0, got);
      refactoriseColumnByColumn(b2, want);
      const std::string what = std::string(v.name) + (wide ? "" : ", plain loops");
      EXPECT_GE(got.info[0], 0) << what;
      const int32_t lend = f1.iptrl[size_t(n - 1)];
      const int64_t used = lend + int64_t(f1.irnf[1]) * (n - np);
      int64_t differ = 0, nonfinite = 0;
      for (int64_t p = 0; p < used; ++p) {
        differ += !sameValue(got.fval[size_t(p)], want.fval[size_t(p)]);
        nonfinite += p < lend && !std::isfinite(want.fval[size_t(p)]);
      }
      EXPECT_EQ(differ, 0) << what;
      EXPECT_TRUE(got.irnf == want.irnf) << what;
      // The second set of values reaches infinite multipliers, and most of
      // the sparse factors stay finite.
      if (v.scale < 1) {
        EXPECT_GT(nonfinite, 0) << what;
        EXPECT_LT(nonfinite, lend / 2) << what;
      } else {
        EXPECT_EQ(nonfinite, 0) << what;
      }
    }
}

}  // namespace
}  // namespace novek
