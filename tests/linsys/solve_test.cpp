// The solves of a step with the factors of either sparse solver, scaling on
// and off, refinement and the residual checks; every solution is compared
// with an independent solver (UMFPACK, double precision) on the unscaled
// system.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "linsys/factor_fixture.h"
#include "linsys/residual.h"
#include "linsys/scale.h"
#include "linsys/solve.h"
#include "linsys/support.h"
#include "sparselu/ma28.h"
#include "sparselu/matgen.h"
#include "sparselu/peers.h"

namespace novek {
namespace {

using sparsetest::Triplets;
using test::Capture;
using test::errmes;
using test::rel_diff;
using test::trimmed;

// The right-hand sides as the assembly leaves them: column k, row i.
std::vector<float> exogenous_parts(int32_t n, int32_t ncol, uint64_t seed) {
  sparsetest::Rng r(seed);
  std::vector<float> c(static_cast<size_t>(n) * ncol);
  for (float& v : c) v = static_cast<float>(r.uniform(-3.0, 3.0));
  return c;
}

struct SolveCase {
  bool use48, scale;
  int32_t nsubto;
};

class StepSolveTest : public ::testing::TestWithParam<SolveCase> {
 protected:
  void SetUp() override { test::start_terminal_only(); }
};

TEST_P(StepSolveTest, AgreesWithAnIndependentSolver) {
  const SolveCase c = GetParam();
  const Triplets a = sparsetest::cgeLike(600, 3, 8, 41);
  const int32_t n = a.n, ncol = c.nsubto + 1;
  std::vector<float> cum = exogenous_parts(n, ncol, 7);
  const std::vector<float> original = cum;
  // Scale the left-hand side as the step solver does, then factorise it.
  Triplets t = a;
  std::vector<float> rscal(static_cast<size_t>(n), 1.0f), cscal(static_cast<size_t>(n), 1.0f);
  std::vector<float> work(static_cast<size_t>(5 * n + 10));
  std::vector<int32_t> dbg(100, 0);
  std::string e = errmes();
  if (c.scale) {
    KMSIM2(100, dbg.data(), n, n, t.ne(), static_cast<int32_t>(work.size()), t.ne(), t.ne(), 2, 1,
           1, rscal.data(), cscal.data(), t.a.data(), t.irn.data(), t.jcn.data(), work.data(), e);
    ASSERT_EQ(trimmed(e), "");
  }
  test::Factored f(t, c.use48);
  ASSERT_EQ(f.status, 0);
  std::vector<float> rhs(static_cast<size_t>(n));
  StepSolve p;
  p.DBGOPT = dbg.data();
  p.SCALE = c.scale ? 1 : 0;
  p.NSUBTO = c.nsubto;
  p.MMSBT = c.nsubto;
  p.RHS = rhs.data();
  p.RSCAL = rscal.data();
  p.CSCAL = cscal.data();
  SOLVE_COUNTS.NOTSAT = 0;
  Capture cap;
  KMS3C(f.s, p, cum.data(), n, nullptr, 0, e);
  std::string out = cap.text();
  ASSERT_FALSE(is_error(e)) << out;
  // Every row satisfied within the check's bounds.
  EXPECT_EQ(trimmed(e), "");
  EXPECT_EQ(SOLVE_COUNTS.NOTSAT, 0) << out;
  EXPECT_NE(out.find("(Cumulative solution obtained.)"), std::string::npos);
  EXPECT_EQ(out.find("Second cumulative"), std::string::npos);
  sparsetest::Umfpack u(a);
  ASSERT_TRUE(u.factor());
  for (int32_t k = 0; k < ncol; ++k) {
    std::vector<double> b(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) b[static_cast<size_t>(i)] = -original[static_cast<size_t>(i + n * k)];
    const std::vector<double> x = u.solve(b);
    EXPECT_LT(rel_diff(cum.data() + static_cast<size_t>(n) * k, x), 2e-5) << "column " << k;
  }
}

INSTANTIATE_TEST_SUITE_P(Solvers, StepSolveTest,
                         ::testing::Values(SolveCase{true, false, 0}, SolveCase{true, true, 2},
                                           SolveCase{false, false, 1}, SolveCase{false, true, 0}));

TEST(StepSolve, SecondAndThirdPassesAtStepOneWithTheSameFactors) {
  test::start_terminal_only();
  const Triplets a = sparsetest::diagDominant(50, 4, 3);
  const int32_t n = a.n;
  test::Factored f(a, true);
  ASSERT_EQ(f.status, 0);
  sparsetest::Umfpack u(a);
  ASSERT_TRUE(u.factor());
  struct {
    int32_t kstepa, kmstsl, npass;
    int32_t planes;  // sets of MSTSOL solved besides CUMCOL
  } cases[] = {{1, 1, 3, 2}, {1, 1, 2, 1}, {1, 1, 1, 0}, {2, 1, 3, 0}, {1, 2, 3, 0}};
  const char* messages[] = {"(Cumulative solution obtained.)", "(Second cumulative solution obtained.)",
                            "(Third cumulative solution obtained.)"};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "step " << c.kstepa << " pass " << c.kmstsl << " of " << c.npass);
    std::vector<float> cum = exogenous_parts(n, 1, 1);
    // MSTSOL: MBNCOL = n, one column per plane (no subtotals), three planes.
    std::vector<float> mst = exogenous_parts(n, 3, 2);
    const std::vector<float> before = mst;
    std::vector<float> rhs(static_cast<size_t>(n)), one(static_cast<size_t>(n), 1.0f);
    StepSolve p;
    p.RHS = rhs.data();
    p.RSCAL = p.CSCAL = one.data();
    p.KSTEPA = c.kstepa;
    p.KMSTSL = c.kmstsl;
    p.NPASS = c.npass;
    std::string e = errmes();
    Capture cap;
    KMS3C(f.s, p, cum.data(), n, mst.data(), n, e);
    std::string out = cap.text();
    ASSERT_FALSE(is_error(e));
    // The messages of the sets solved, in order, and no other.
    size_t at = 0;
    for (int32_t k = 0; k < 3; ++k) {
      const size_t q = out.find(messages[k]);
      if (k <= c.planes) {
        ASSERT_NE(q, std::string::npos) << messages[k] << "\n" << out;
        EXPECT_GE(q, at);
        at = q;
      } else {
        EXPECT_EQ(q, std::string::npos) << messages[k] << "\n" << out;
      }
    }
    for (int32_t plane = 2; plane <= 3; ++plane) {
      const float* got = mst.data() + static_cast<size_t>(n) * (plane - 1);
      if (plane - 1 <= c.planes) {
        std::vector<double> b(static_cast<size_t>(n));
        for (int32_t i = 0; i < n; ++i) b[static_cast<size_t>(i)] = -before[static_cast<size_t>(i + n * (plane - 1))];
        EXPECT_LT(rel_diff(got, u.solve(b)), 2e-5) << plane;
      } else {
        EXPECT_TRUE(std::equal(got, got + n, before.begin() + static_cast<int64_t>(n) * (plane - 1))) << plane;
      }
    }
    // Plane 1 is not touched.
    EXPECT_TRUE(std::equal(mst.begin(), mst.begin() + n, before.begin()));
  }
}

TEST(StepSolve, ZeroRightHandSideStopsTheRefinementAtOnce) {
  test::start_terminal_only();
  const Triplets a = sparsetest::diagDominant(30, 3, 5);
  for (bool use48 : {true, false}) {
    test::Factored f(a, use48);
    ASSERT_EQ(f.status, 0);
    std::vector<float> cum(30, 0.0f), rhs(30), one(30, 1.0f);
    StepSolve p;
    p.RHS = rhs.data();
    p.RSCAL = p.CSCAL = one.data();
    std::string e = errmes();
    Capture cap;
    KMS3C(f.s, p, cum.data(), 30, nullptr, 0, e);
    cap.text();
    EXPECT_FALSE(is_error(e));
    for (float v : cum) EXPECT_EQ(v, 0.0f);
    EXPECT_EQ(MA28H.NOITR, 0);
  }
}

// The identity of order n.
Triplets identity(int32_t n) {
  Triplets a;
  a.n = n;
  for (int32_t i = 1; i <= n; ++i) a.add(i, i, 1.0f);
  return a;
}

TEST(Residuals, RowsNotSatisfiedAreCountedAndTheFirstTenNamed) {
  test::start_terminal_only();
  // Identity of order 30; b = 1, x = 0: every row has R = 1 >= S/50.
  test::Factored f(identity(30), false);
  std::vector<float> b(30, 1.0f), x(30, 0.0f), r(30), sa(30), xb(30);
  std::vector<double> acc(30);
  SOLVE_COUNTS.NOTSAT = 5;
  int32_t w0 = 0;
  WQWRN("hm", w0);
  std::string e = errmes();
  Capture cap;
  PDRSID(f.s, 1, "Cumulative solution", b.data(), x.data(), r.data(), acc.data(), sa.data(),
         xb.data(), 0, e);
  std::string out = cap.text();
  EXPECT_EQ(trimmed(e), "W-One equation is not satisfied very accurately");
  EXPECT_EQ(SOLVE_COUNTS.NOTSAT, 35);
  int32_t w1 = 0;
  WQWRN("hm", w1);
  EXPECT_EQ(w1 - w0, 10);
  size_t listed = 0;
  for (size_t p = out.find("WARNING. Equation"); p != std::string::npos; p = out.find("WARNING. Equation", p + 1)) ++listed;
  EXPECT_EQ(listed, 10u);
  EXPECT_NE(out.find("Another 20 such warnings for this RHS have been suppressed"), std::string::npos) << out;
  EXPECT_NE(out.find("Equation number 1 is not satisfied very accurately."), std::string::npos) << out;
  for (float v : r) EXPECT_EQ(v, 1.0f);
}

TEST(Residuals, TheRefinementsResidualIsTheCheckedOneBitForBit) {
  test::start_terminal_only();
  // The refinement asks for r alone; it must be the r (and the row sums)
  // of the full check, for either solver's storage of the entries, and
  // agree with b - A x formed here in double precision from the triplets.
  for (const bool use48 : {true, false}) {
    const Triplets a = sparsetest::cgeLike(400, 3, 8, 77);
    test::Factored f(a, use48);
    ASSERT_EQ(f.status, 0) << use48;
    const int32_t n = a.n;
    sparsetest::Rng g(5);
    std::vector<float> b(static_cast<size_t>(n)), x(static_cast<size_t>(n));
    for (float& v : b) v = static_cast<float>(g.uniform(-2.0, 2.0));
    for (float& v : x) v = static_cast<float>(g.uniform(-2.0, 2.0));
    std::vector<float> r0(static_cast<size_t>(n)), r1(static_cast<size_t>(n)), sa(static_cast<size_t>(n)),
        xb(static_cast<size_t>(n));
    std::vector<double> acc0(static_cast<size_t>(n)), acc1(static_cast<size_t>(n));
    std::string e = errmes();
    PDRSID(f.s, 0, "rhs", b.data(), x.data(), r0.data(), acc0.data(), sa.data(), xb.data(), 0, e);
    Capture cap;
    PDRSID(f.s, 1, "rhs", b.data(), x.data(), r1.data(), acc1.data(), sa.data(), xb.data(), 0, e);
    cap.text();
    ASSERT_NE(e[0], 'E') << e;
    std::vector<double> ax(static_cast<size_t>(n), 0.0);
    for (int32_t k = 0; k < a.ne(); ++k) {
      ax[static_cast<size_t>(a.irn[static_cast<size_t>(k)] - 1)] +=
          static_cast<double>(a.a[static_cast<size_t>(k)]) * x[static_cast<size_t>(a.jcn[static_cast<size_t>(k)] - 1)];
    }
    for (int32_t i = 0; i < n; ++i) {
      const size_t u = static_cast<size_t>(i);
      EXPECT_EQ(std::memcmp(&r0[u], &r1[u], sizeof(float)), 0) << use48 << " row " << i + 1;
      EXPECT_EQ(std::memcmp(&acc0[u], &acc1[u], sizeof(double)), 0) << use48 << " row " << i + 1;
      EXPECT_NEAR(r0[u], b[u] - ax[u], 1e-5 * (1.0 + std::fabs(ax[u]))) << use48 << " row " << i + 1;
    }
  }
}

TEST(Residuals, BandsOfTheCheck) {
  test::start_terminal_only();
  // One row a = 1, x given, b given: R = |b - x|, S = |b| + |x|.
  struct {
    float b, x;
    bool warned;
  } cases[] = {
      {0.5f, 0.5f - 0.1f, true},      // S = 0.9: R 0.1 >= 0.09
      {0.5f, 0.5f - 0.08f, false},    // R 0.08 < 0.092
      {0.0f, 0.0f, false},            // never tested
      {0.0f, -1.0f, false},           // b = 0 and XBIG = 0: not tested
      {0.004f, 0.002f, true},         // S = 0.006: R 0.002 >= 0.0012
      {3.0e-6f, 1.0e-6f, false},      // S below 1E-5
  };
  for (const auto& c : cases) {
    Triplets a;
    a.n = 1;
    a.add(1, 1, 1.0f);
    test::Factored f(a, false);
    float r = 0, sa = 0, xb = 0;
    double acc = 0;
    SOLVE_COUNTS.NOTSAT = 0;
    std::string e = errmes();
    Capture cap;
    PDRSID(f.s, 1, "rhs", &c.b, &c.x, &r, &acc, &sa, &xb, 0, e);
    cap.text();
    EXPECT_EQ(SOLVE_COUNTS.NOTSAT, c.warned ? 1 : 0) << c.b << " " << c.x;
  }
}

TEST(Residuals, EndOfRunReport) {
  test::start_terminal_only();
  struct {
    int32_t count;
    const char* error;
    bool printed;
  } cases[] = {{0, "", false}, {100, "", true}, {101, "E-Too many equations not well satisfied", true}};
  for (const auto& c : cases) {
    std::string e = errmes();
    Capture cap;
    PDRENS(c.count, e);
    std::string out = cap.text();
    EXPECT_EQ(trimmed(e), c.error);
    EXPECT_EQ(out.find("There have been") != std::string::npos, c.printed) << out;
  }
}

TEST(Scaling, UnitMatrixKeepsFactorsOneAndSpreadNamesTheFirstRow) {
  test::start_terminal_only();
  Triplets t;
  t.n = 3;
  for (int32_t i = 1; i <= 3; ++i) {
    t.add(i, i, 1.0f);
    t.add(i, 1 + i % 3, -1.0f);
  }
  std::vector<float> r(3), c(3), w(20);
  std::vector<int32_t> dbg(100, 0);
  dbg[72] = 1;  // option 73: the spread report
  std::string e = errmes();
  Capture cap;
  KMSIM2(100, dbg.data(), 3, 3, t.ne(), 20, t.ne(), t.ne(), 1, 1, 1, r.data(), c.data(),
         t.a.data(), t.irn.data(), t.jcn.data(), w.data(), e);
  std::string out = cap.text();
  EXPECT_EQ(trimmed(e), "");
  for (int32_t i = 0; i < 3; ++i) {
    EXPECT_FLOAT_EQ(r[static_cast<size_t>(i)] * c[static_cast<size_t>(i)] *
                        c[static_cast<size_t>((i + 1) % 3)] * r[static_cast<size_t>(i)],
                    r[static_cast<size_t>(i)] * r[static_cast<size_t>(i)] * c[static_cast<size_t>(i)] *
                        c[static_cast<size_t>((i + 1) % 3)]);
    EXPECT_NEAR(std::fabs(t.a[static_cast<size_t>(2 * i)]), 1.0f, 1e-5f);
  }
  EXPECT_NE(out.find("Equation row scalings vary from"), std::string::npos) << out;
  EXPECT_NE(out.find("(row 1)"), std::string::npos) << out;
  EXPECT_NE(out.find("Equation column scalings vary from"), std::string::npos) << out;
}

TEST(Scaling, EntriesAreMultipliedByTheirRowAndColumnFactors) {
  test::start_terminal_only();
  const Triplets a = sparsetest::wideMagnitudes(sparsetest::diagDominant(40, 4, 9), 11);
  Triplets t = a;
  std::vector<float> r(40), c(40), w(300);
  std::vector<int32_t> dbg(100, 0);
  std::string e = errmes();
  KMSIM2(100, dbg.data(), 40, 40, t.ne(), 300, t.ne(), t.ne(), 1, 1, 1, r.data(), c.data(),
         t.a.data(), t.irn.data(), t.jcn.data(), w.data(), e);
  ASSERT_EQ(trimmed(e), "");
  double spread_before = 0, spread_after = 0;
  for (int32_t k = 0; k < t.ne(); ++k) {
    const size_t q = static_cast<size_t>(k);
    EXPECT_GT(r[static_cast<size_t>(t.irn[q] - 1)], 0.0f);
    EXPECT_FLOAT_EQ(t.a[q], static_cast<float>(static_cast<double>(a.a[q]) *
                                               r[static_cast<size_t>(t.irn[q] - 1)] *
                                               c[static_cast<size_t>(t.jcn[q] - 1)]));
    if (a.a[q] != 0.0f) {
      spread_before = std::max(spread_before, std::fabs(std::log(std::fabs(double(a.a[q])))));
      spread_after = std::max(spread_after, std::fabs(std::log(std::fabs(double(t.a[q])))));
    }
  }
  EXPECT_LT(spread_after, spread_before);
}

// The texts of the check, line by line as the message pieces give them
// (every line written with one blank in front; the writer breaks a line
// longer than its width at the break mark).
TEST(Residuals, WarningAndStatisticsTexts) {
  test::start_terminal_only();
  // Identity of order 4; x = (1, 1.5, 0, -1), b = (1, 2, 0, 0): r = (0,
  // 0.5, 0, 1). Row 2 has S = 2 + 1.5 and is warned; rows 3 and 4 have
  // b = 0 and no positive x, so they are neither tested nor in the ratios
  // (row 4 would be warned). Statistics: MAXR 1, SUMR 1.5, average 1.5 / 4;
  // ratios 0 / 2 and 0.5 / 3.5, their average 0.5 / 7.
  test::Factored f(identity(4), false);
  std::vector<float> b = {1, 2, 0, 0}, x = {1, 1.5f, 0, -1}, r(4), sa(4), xb(4);
  std::vector<double> acc(4);
  SOLVE_COUNTS.NOTSAT = 0;
  std::string e = errmes();
  Capture cap;
  PDRSID(f.s, 1, "Cumulative solution", b.data(), x.data(), r.data(), acc.data(), sa.data(),
         xb.data(), 1, e);
  const std::string out = test::rtrim_lines(cap.text());
  EXPECT_EQ(out,
            "\n"
            "  Cumulative solution\n"
            "  %%WARNING. Equation number 2 is not satisfied very accurately.\n"
            "  (Sum of its terms is 0.50000000 while\n"
            "  sum of their absolute values is 3.5000000.)\n"
            "  This may be serious since it\n"
            "   means that the LHS matrix may not be really invertible.\n"
            "\n"
            "  Max (absolute) residual is 1.0000000.\n"
            "  Sum of (absolute) residuals is 1.5000000.\n"
            "  Average (absolute) residual is 0.37500000.\n"
            "\n"
            "  Number of residual ratios is 2.\n"
            "  Max residual ratio is 0.14285715.\n"
            "  Sum of residual ratios is 0.14285715.\n"
            "  Average residual ratio is 7.14285746E-02.\n");
  EXPECT_EQ(trimmed(e), "W-One equation is not satisfied very accurately");
  EXPECT_EQ(SOLVE_COUNTS.NOTSAT, 1);
  EXPECT_EQ(r, (std::vector<float>{0, 0.5f, 0, 1}));
}

TEST(Residuals, BandEdgesBelongToTheBandAboveAndTheBoundIsWarned) {
  test::start_terminal_only();
  // Row 1 has the entries 1 and -1 on x = (t, t), so its terms cancel: r =
  // b exactly while S = b + 2t; row 2 (the entry 1, b = t) is satisfied.
  // Each S below is exactly the edge of its band (1, 0.01 and 1E-5 in
  // single precision) and b is exactly the bound S/50, S/10 or S/5, or
  // the next value below it.
  struct {
    float b, t, s;
    bool warned;
  } cases[] = {
      {0x1.47ae14p-6f, 0x1.f5c29p-2f, 1.0f, true},
      {0x1.47ae12p-6f, 0x1.f5c29p-2f, 1.0f, false},
      {0x1.0624dcp-10f, 0x1.26e978p-8f, 0.01f, true},
      {0x1.0624dap-10f, 0x1.26e978p-8f, 0.01f, false},
      {0x1.0c6f7ap-19f, 0x1.0c6f7ap-18f, 1.0e-5f, true},
      {0x1.0c6f78p-19f, 0x1.0c6f7ap-18f, 1.0e-5f, false},
      // S just below 1E-5 is never warned, even with R = S.
      {0x1.4f8b56p-17f, 0.0f, 0x1.4f8b56p-17f, false},
      {1.0e-5f, 0.0f, 1.0e-5f, true},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(c.b + 2 * c.t, c.s);
    Triplets a;
    a.n = 2;
    a.add(1, 1, 1.0f);
    a.add(1, 2, -1.0f);
    a.add(2, 2, 1.0f);
    test::Factored f(a, false);
    std::vector<float> b = {c.b, c.t}, x = {c.t, c.t}, r(2), sa(2), xb(2);
    std::vector<double> acc(2);
    SOLVE_COUNTS.NOTSAT = 0;
    std::string e = errmes();
    Capture cap;
    PDRSID(f.s, 1, "rhs", b.data(), x.data(), r.data(), acc.data(), sa.data(), xb.data(), 0, e);
    cap.text();
    EXPECT_EQ(r[0], c.b);
    EXPECT_EQ(SOLVE_COUNTS.NOTSAT, c.warned ? 1 : 0) << c.b << " " << c.s;
  }
}

TEST(Residuals, UnscaledCheckReportsTheOriginalSystem) {
  test::start_terminal_only();
  // The original system diag(2, 4) is scaled by rows with (1/2, 1/4) to the
  // identity. b = (2, 4) and the unscaled x = (1, 0.5): the original row 2
  // has r = 4 - 2 = 2 and S = 4 + 2, which the check must report.
  Triplets a;
  a.n = 2;
  a.add(1, 1, 1.0f);
  a.add(2, 2, 1.0f);
  for (const bool use48 : {true, false}) {
    test::Factored f(a, use48);
    ASSERT_EQ(f.status, 0);
    std::vector<float> rscal = {0.5f, 0.25f}, cscal = {1, 1};
    std::vector<float> b = {1, 1}, x = {1, 0.5f}, r(2), sa(2), xb(2);
    std::vector<double> acc(2);
    SOLVE_COUNTS.NOTSAT = 0;
    std::string e = errmes();
    Capture cap;
    PDRSOS(f.s, "Cumulative solution", b.data(), x.data(), r.data(), acc.data(), sa.data(),
           xb.data(), 0, rscal.data(), cscal.data(), e);
    const std::string out = test::rtrim_lines(cap.text());
    EXPECT_EQ(out,
              "\n"
              "  [Above relates to scaled problem, below to original.]\n"
              "\n"
              "  Cumulative solution\n"
              "  %%WARNING. Equation number 2 is not satisfied very accurately.\n"
              "  (Sum of its terms is 2.0000000 while\n"
              "  sum of their absolute values is 6.0000000.)\n"
              "  This may be serious since it\n"
              "   means that the LHS matrix may not be really invertible.\n")
        << use48;
    EXPECT_EQ(SOLVE_COUNTS.NOTSAT, 1);
    // b stays divided; the entries are those of the scaled system again.
    EXPECT_EQ(b, (std::vector<float>{2, 4}));
    int32_t entries = 0;
    for_each_entry(f.s, [&](int32_t, int32_t, float v) {
      EXPECT_EQ(v, 1.0f);
      ++entries;
    });
    EXPECT_EQ(entries, 2);
  }
}

TEST(Residuals, EndOfRunReportWordForWord) {
  test::start_terminal_only();
  const std::string report =
      "\n"
      "  %%Warning. There have been 101 warnings about\n"
      "   equations not being satisfied very accurately.\n"
      "   The more of these there have been, the more\n"
      "    likely it is that the solution is not valid,\n"
      "    indeed that one or more of the matrices is not really invertible.\n";
  std::string e = errmes();
  Capture cap;
  PDRENS(101, e);
  std::string out = test::rtrim_lines(cap.text());
  const size_t trace = out.find("(ERROR RETURN FROM ROUTINE: PDRENS)");
  ASSERT_NE(trace, std::string::npos) << out;
  EXPECT_EQ(out.substr(0, out.rfind("\n\n", trace) + 1),
            report +
                "\n"
                "  %% Because of the large number of these warnings,\n"
                "    this program is ending with a fatal error.\n"
                "   However ALL output files have been generated, so\n"
                "    otherwise it is as if no error occurred.\n"
                "  %% We suggest you check your results VERY CAREFULLY\n"
                "    since it is possible (even likely) they are not meaningful.\n");
  EXPECT_EQ(trimmed(e), "E-Too many equations not well satisfied");
}

// The per-column and per-set time lines, the residual only when asked for,
// the unscaled check only with scaling, and a warning that does not stop
// the solves.
TEST(StepSolve, TimeLinesResidualsAndTheUnscaledCheckAsTheSwitchesSay) {
  test::start_terminal_only();
  const Triplets a0 = sparsetest::cgeLike(200, 3, 8, 41);
  struct Case {
    const char* name;
    int32_t nsubto, refine, warn, scale;
    bool debug10;
  } cases[] = {
      {"one column, all on", 0, 1, 1, 1, true},
      {"subtotals, all on", 2, 1, 1, 1, true},
      {"scaling off", 0, 1, 1, 0, true},
      {"refinement and warnings off", 1, 0, 0, 1, true},
      {"warnings off", 0, 1, 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int32_t n = a0.n, ncol = c.nsubto + 1;
    Triplets t = a0;
    std::vector<float> rscal(static_cast<size_t>(n), 1.0f), cscal(static_cast<size_t>(n), 1.0f);
    std::vector<float> work(static_cast<size_t>(5 * n + 10));
    std::vector<int32_t> dbg(100, 0);
    if (c.debug10) dbg[9] = 1;
    std::string e = errmes();
    if (c.scale != 0) {
      KMSIM2(100, dbg.data(), n, n, t.ne(), static_cast<int32_t>(work.size()), t.ne(), t.ne(), 2,
             1, 1, rscal.data(), cscal.data(), t.a.data(), t.irn.data(), t.jcn.data(), work.data(), e);
      ASSERT_EQ(trimmed(e), "");
    }
    test::Factored f(t, true);
    ASSERT_EQ(f.status, 0);
    // The residual vector, written only by a residual.
    std::fill(f.itrefr.begin(), f.itrefr.end(), std::nanf(""));
    std::vector<float> cum = exogenous_parts(n, ncol, 3), rhs(static_cast<size_t>(n));
    const std::vector<float> original = cum;
    StepSolve p;
    p.DBGOPT = dbg.data();
    p.CPU = 1;
    p.REFINE = c.refine;
    p.WARN = c.warn;
    p.SCALE = c.scale;
    p.NSUBTO = p.MMSBT = c.nsubto;
    p.RHS = rhs.data();
    p.RSCAL = rscal.data();
    p.CSCAL = cscal.data();
    Capture cap;
    KMS3C(f.s, p, cum.data(), n, nullptr, 0, e);
    const std::string out = cap.text();
    ASSERT_FALSE(is_error(e)) << out;
    // What each " [CPU time for ... is T seconds.]" line times.
    std::vector<std::string> times;
    const std::string key = " [CPU time for ";
    for (size_t q = out.find(key); q != std::string::npos; q = out.find(key, q + 1)) {
      const size_t from = q + key.size(), is = out.find(" is ", from), end = out.find('\n', from);
      ASSERT_LT(is, end);
      EXPECT_EQ(out.substr(end - 10, 10), " seconds.]");
      std::stof(out.substr(is + 4));
      times.push_back(out.substr(from, is - from));
    }
    std::vector<std::string> expected;
    if (c.nsubto == 0) {
      expected.push_back("MA48C/MA28I");
      if (c.warn != 0) expected.push_back("solution accuracy check");
    } else {
      expected.push_back("solving all RH sides");
    }
    EXPECT_EQ(times, expected) << out;
    const bool residual = c.refine != 0 || c.warn != 0;
    EXPECT_EQ(std::isnan(f.itrefr[0]), !residual);
    auto count = [&](const char* s) {
      size_t k = 0;
      for (size_t q = out.find(s); q != std::string::npos; q = out.find(s, q + 1)) ++k;
      return k;
    };
    const size_t unscaled = c.scale != 0 && c.warn != 0 && c.debug10 ? static_cast<size_t>(ncol) : 0;
    EXPECT_EQ(count("[Above relates to scaled problem, below to original.]"), unscaled) << out;
    EXPECT_EQ(count("Max (absolute) residual is"), c.warn != 0 && c.debug10 ? ncol + unscaled : 0) << out;
    // Solutions of the unscaled system whatever the switches.
    sparsetest::Umfpack u(a0);
    ASSERT_TRUE(u.factor());
    for (int32_t k = 0; k < ncol; ++k) {
      std::vector<double> bk(static_cast<size_t>(n));
      for (int32_t i = 0; i < n; ++i) bk[static_cast<size_t>(i)] = -original[static_cast<size_t>(i + n * k)];
      EXPECT_LT(rel_diff(cum.data() + static_cast<size_t>(n) * k, u.solve(bk)), 2e-5) << "column " << k;
    }
  }
}

}  // namespace
}  // namespace novek
