// The solve of one right-hand side with its iterative refinement, with
// either sparse solver: when the refinement stops and which candidate it
// keeps, its trace, the condition estimate, the ill-conditioning warnings
// and the solver's own refinement.
//
// Most fixtures are rows that refine independently of each other: the
// factors are those of diag(D), D powers of two, so that every solve with
// them is an exact division, while the residuals are formed with diag(A).
// The refinement of such rows can be followed by hand; the expected values
// were worked out so, and checked with refine_model.py, which repeats every
// step in exact rational arithmetic rounded to single precision.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "linsys/factor_fixture.h"
#include "linsys/refine.h"
#include "linsys/solve.h"
#include "linsys/support.h"
#include "sparselu/ma28.h"
#include "sparselu/fixedblas.h"
#include "sparselu/matgen.h"
#include "sparselu/peers.h"

namespace novek {
namespace {

using sparsetest::Triplets;
using test::Capture;
using test::errmes;
using test::trimmed;

// Rows refining on their own (see above). Zero entries (i, i+1) join the
// rows into one irreducible block, so that MA48 keeps its factors apart from
// the entries the residuals are formed with; MA28 keeps a copy of them.
class Decoupled {
 public:
  Decoupled(const std::vector<float>& a, const std::vector<float>& d, bool use48) {
    const int32_t n = static_cast<int32_t>(a.size());
    Triplets t;
    t.n = n;
    for (int32_t i = 1; i <= n; ++i) {
      t.add(i, i, d[static_cast<size_t>(i - 1)]);
      t.add(i, i % n + 1, 0.0f);
    }
    f_ = std::make_unique<test::Factored>(t, use48);
    FactoredSystem& s = f_->s;
    // The entries become those of diag(A); the zeros stay.
    std::vector<int32_t> row_at(static_cast<size_t>(n) + 1);
    for (int32_t i = 1; i <= n; ++i) row_at[static_cast<size_t>(s.position(i))] = i;
    int32_t set = 0;
    auto put = [&](float& v, int32_t row, int32_t col) {
      if (row != col) return;
      v = a[static_cast<size_t>(row - 1)];
      ++set;
    };
    if (use48) {
      const int32_t* keep = s.IKEEP1;
      for (int32_t j = 1; j <= n; ++j) {
        const int32_t col = keep[n + j - 1];
        for (int32_t p = keep[4 * n + j - 1]; p < keep[4 * n + j]; ++p) put(s.EQCOEF[p - 1], row_at[static_cast<size_t>(s.EQROW[p - 1])], col);
        for (int32_t p = keep[5 * n + j]; p < keep[5 * n + j + 1]; ++p) put(s.EQCOEF[p - 1], row_at[static_cast<size_t>(s.EQROW[p - 1])], col);
      }
    } else {
      for (int32_t k = 0; k < s.NZ; ++k) {
        put(s.EQCOEF[s.LHSCST - 1 + k], s.EQROW[s.LHSRST - 1 + k], s.EQCOL[s.LHSCST - 1 + k]);
      }
    }
    ok_ = f_->status == 0 && set == n;
  }
  bool ok() const { return ok_; }
  FactoredSystem& s() { return f_->s; }

 private:
  std::unique_ptr<test::Factored> f_;
  bool ok_ = false;
};

struct Switches {
  int32_t limit = 10;  // ICNTL(9) for MA48, the MA28 block's limit for MA28
  int32_t refine = 1, warn = 0;
  std::vector<int> options;  // debug options set
};

struct Outcome {
  std::vector<float> x;
  std::string out, err;
  int32_t nacc = 0;
  float dxbig = 0;
  int32_t warnings = 0;  // added to the run's warning count
};

Outcome solve(FactoredSystem& s, const std::vector<float>& b, const Switches& w) {
  std::vector<int32_t> dbg(100, 0);
  for (int k : w.options) dbg[static_cast<size_t>(k - 1)] = 1;
  if (s.USE48) {
    s.ICNTL[8] = w.limit;
  } else {
    MA28H.MXITER = w.limit;
  }
  Outcome o;
  o.x.assign(b.size(), -7.0f);
  int32_t w0 = 0, w1 = 0;
  WQWRN("hm", w0);
  std::string e = errmes();
  Capture cap;
  M4828I(s, b.data(), o.x.data(), "Cumulative solution", w.warn, w.refine, dbg.data(), e);
  o.out = test::rtrim_lines(cap.text());
  WQWRN("hm", w1);
  o.err = trimmed(e);
  o.nacc = MA28H.NOITR;
  o.dxbig = MA28H.ERRMX;
  o.warnings = w1 - w0;
  return o;
}

// The NBAD values of the trace, one per iteration from the second.
std::vector<int> nbad_trace(const std::string& out) {
  std::vector<int> v;
  const std::string key = "NBAD = ";
  for (size_t p = out.find(key); p != std::string::npos; p = out.find(key, p + 1)) {
    v.push_back(std::stoi(out.substr(p + key.size())));
  }
  return v;
}

std::string lines(std::initializer_list<const char*> l) {
  std::string s;
  for (const char* x : l) s += std::string(x) + "\n";
  return s;
}

class Refinement : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    test::start_terminal_only();
    BDMA28();
  }
  void TearDown() override { BDMA28(); }
  bool use48() const { return GetParam(); }
};

INSTANTIATE_TEST_SUITE_P(Solvers, Refinement, ::testing::Values(true, false),
                         [](const auto& i) { return i.param ? "MA48" : "MA28"; });

TEST_P(Refinement, StopsOnTheRulesAndKeepsTheLastAcceptedSolution) {
  struct Case {
    const char* name;
    std::vector<float> a, d, b;
    int32_t limit;
    int32_t nacc;
    std::vector<float> x;
    float dxbig;
    std::vector<int> nbad;  // from the second iteration on
  };
  const Case cases[] = {
      // The direct solution is 0 and so is its residual: no iteration.
      {"b = 0", {1, 3}, {2, 4}, {0, 0}, 10, 0, {0, 0}, 0, {}},
      // Exact factors: the first residual is 0.
      {"exact factors", {2, 4}, {2, 4}, {1, 3}, 10, 0, {0.5f, 0.75f}, 0, {}},
      // x_k = b (1 - 2^-(k+1)), residual b 2^-(k+1): the limit stops it
      // with NACC = LIMIT, the last correction 2^-(LIMIT+1).
      {"halving to the limit", {1, 1}, {2, 2}, {1, -0.5f}, 10, 10,
       {1 - 0x1p-11f, -0.5f + 0x1p-12f}, 0x1p-11f, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      // With room: x + 2^-25 rounds to 1 at the 24th correction, whose
      // residual is 0.
      {"halving to a zero residual", {1, 1}, {2, 2}, {1, -0.5f}, 30, 24, {1, -0.5f}, 0x1p-25f,
       std::vector<int>(24, 0)},
      // Residuals falling by four until rounding leaves them unchanged:
      // both measures fail at once and that candidate is discarded.
      {"quartering until rounding", {3, 1.5f}, {4, 2}, {0.5f, 3}, 16, 12, {0x1.555554p-3f, 2},
       0x1p-27f, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2}},
      // The correction is below half the spacing of the residual: nothing
      // falls, NBAD is 2 at once, X stays the direct solution although the
      // candidate (2^-29, 2^-30) differs from it.
      {"no fall at once", {1, 1}, {0x1p30f, 0x1p30f}, {1, 0.5f}, 10, 0, {0x1p-30f, 0x1p-31f},
       0x1p-30f, {2}},
      // Row 1 keeps the largest residual at exactly 1 while row 2's falls:
      // NBAD does not grow until the sum stops falling too. Counting the
      // unchanged largest residual would stop at the third iteration.
      {"largest residual unchanged", {1, 3}, {0x1p30f, 4}, {1, 0.5f}, 16, 11,
       {0x1.8p-27f, 0x1.555554p-3f}, 0x1p-27f, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2}},
      // The other exemption: row 1's residual falls from 12 to 6 while row
      // 2's grows from 3 to 9, so the sum stays exactly 15 and the largest
      // falls to 9: NBAD stays 0 (1 if the sum were counted). Then both rise.
      {"sum unchanged, largest falling", {1, -2}, {2, 1}, {24, 1}, 10, 1, {18, 4}, 9, {0, 2}},
      // Row 2 diverges slowly: the sum rises once while the largest falls
      // (NBAD 1, accepted), then again (NBAD 2, discarded).
      {"one rise then another", {1, -1}, {16, 4}, {1, 0.125f}, 10, 3,
       {0x1.d1f8p-3f, 0x1.71p-3f}, 0x1.388p-4f, {0, 0, 1, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Decoupled sys(c.a, c.d, use48());
    ASSERT_TRUE(sys.ok());
    Switches w;
    w.limit = c.limit;
    w.options = {10};
    const Outcome o = solve(sys.s(), c.b, w);
    EXPECT_EQ(o.err, "");
    EXPECT_EQ(o.nacc, c.nacc);
    EXPECT_EQ(o.x, c.x);
    EXPECT_EQ(o.dxbig, c.dxbig);
    EXPECT_EQ(nbad_trace(o.out), c.nbad) << o.out;
    EXPECT_EQ(o.warnings, 0);
  }
}

TEST_P(Refinement, TraceConditionEstimateAndWarningsInTheirOrder) {
  // The slowly diverging row 2 of the table above, with every report on:
  // each iteration's trace and estimate, then the suspect components of the
  // correction it computes. The estimate is (DXBIG / XMAX) / (MAXRES / BMAX)
  // with XMAX = 1/16 and BMAX = 1; at the second iteration 0.0625 / 0.9375 /
  // (0.87890625 / 1) = 1.0666667.
  Decoupled sys({1, -1}, {16, 4}, use48());
  ASSERT_TRUE(sys.ok());
  Switches w;
  w.warn = 1;
  w.options = {7, 10, 42};
  const Outcome o = solve(sys.s(), {1, 0.125f}, w);
  EXPECT_EQ(o.out,
            lines({"",
                   "  Cumulative solution",
                   "  %%WARNING. Possible ill-conditioned LHS matrix.",
                   "  Endogenous variable 1 result is 6.25000000E-02 and correction is",
                   " 5.85937500E-02.",
                   "  %%WARNING. Possible ill-conditioned LHS matrix.",
                   "  Endogenous variable 2 result is 3.12500000E-02 and correction is",
                   " 3.90625000E-02.",
                   " ITERATION number 2. NBAD = 0.SUMRES = 1.0742188, SUMRS0 = 1.0937500.",
                   " MAXRES = 0.87890625, MAXRS0 = 0.93750000.",
                   " (\"Condition\" estimate = 1.0666667.)",
                   "  %%WARNING. Possible ill-conditioned LHS matrix.",
                   "  Endogenous variable 1 result is 0.12109375 and correction is 5.49316406E-02.",
                   "  %%WARNING. Possible ill-conditioned LHS matrix.",
                   "  Endogenous variable 2 result is 7.03125000E-02 and correction is",
                   " 4.88281250E-02.",
                   " ITERATION number 3. NBAD = 0.SUMRES = 1.0681152, SUMRS0 = 1.0742188.",
                   " MAXRES = 0.82397461, MAXRS0 = 0.87890625.",
                   " (\"Condition\" estimate = 1.0666667.)",
                   "  %%WARNING. Possible ill-conditioned LHS matrix.",
                   "  Endogenous variable 1 result is 0.17602539 and correction is 5.14984131E-02.",
                   "  %%WARNING. Possible ill-conditioned LHS matrix.",
                   "  Endogenous variable 2 result is 0.11914063 and correction is 6.10351563E-02.",
                   " ITERATION number 4. NBAD = 1.SUMRES = 1.0776520, SUMRS0 = 1.0681152.",
                   " MAXRES = 0.77247620, MAXRS0 = 0.82397461.",
                   " (\"Condition\" estimate = 1.2641976.)",
                   "  %%WARNING. Possible ill-conditioned LHS matrix.",
                   "  Endogenous variable 1 result is 0.22752380 and correction is 4.82797623E-02.",
                   "  %%WARNING. Possible ill-conditioned LHS matrix.",
                   "  Endogenous variable 2 result is 0.18017578 and correction is 7.62939453E-02.",
                   " ITERATION number 5. NBAD = 2.SUMRES = 1.1056662, SUMRS0 = 1.0776520.",
                   " MAXRES = 0.72419643, MAXRS0 = 0.77247620.",
                   " (\"Condition\" estimate = 1.6855967.)"}));
  EXPECT_EQ(o.err, "W-Possible ill-conditioned matrix");
  EXPECT_EQ(o.warnings, 8);
  EXPECT_EQ(o.nacc, 3);
}

TEST_P(Refinement, SuspectComponentsOfACorrection) {
  // d = 1: x = b and the correction is b (1 - a), so x + d = b (2 - a).
  // One accepted iteration (LIMIT 1) runs the test once.
  const std::vector<float> a = {2,    3,    1.25f, 1.125f, 0.75f, 0.875f, -1.5f,
                                -0.5f, -1.5f, 2,     0.75f,  3};
  const std::vector<float> b = {1, 1, 1, 1, 1, 1, 0.005f, 0.005f, 1e-6f, -1, -1, -1};
  // 1 x + d = 0; 2 changes sign; 3 0.75 x, below 0.8 x; 4 0.875 x: kept;
  // 5 1.25 x, above 1.2 x; 6 1.125 x: kept; 7 |x| <= 0.01 and d = 2.5 x;
  // 8 d = 1.5 x: kept; 9 |x| <= 1E-5 never; 10 to 12 as 1, 5 and 2 with
  // x negative.
  Decoupled sys(a, std::vector<float>(a.size(), 1.0f), use48());
  ASSERT_TRUE(sys.ok());
  Switches w;
  w.limit = 1;
  w.warn = 1;
  w.options = {42};
  const Outcome o = solve(sys.s(), b, w);
  EXPECT_EQ(o.out,
            lines({"",
                   "  Cumulative solution",
                   "  %%WARNING. Possible ill-conditioned LHS matrix.",
                   "  Endogenous variable 1 result is 1.0000000 and correction is -1.0000000.",
                   "  %%WARNING. Possible ill-conditioned LHS matrix.",
                   "  Endogenous variable 2 result is 1.0000000 and correction is -2.0000000.",
                   "  %%WARNING. Possible ill-conditioned LHS matrix.",
                   "  Endogenous variable 3 result is 1.0000000 and correction is -0.25000000.",
                   "  %%WARNING. Possible ill-conditioned LHS matrix.",
                   "  Endogenous variable 5 result is 1.0000000 and correction is 0.25000000.",
                   "  %%WARNING. Possible ill-conditioned LHS matrix.",
                   "  Endogenous variable 7 result is 4.99999989E-03 and correction is",
                   " 1.24999993E-02.",
                   "  %%WARNING. Possible ill-conditioned LHS matrix.",
                   "  Endogenous variable 10 result is -1.0000000 and correction is 1.0000000.",
                   "  %%WARNING. Possible ill-conditioned LHS matrix.",
                   "  Endogenous variable 11 result is -1.0000000 and correction is -0.25000000.",
                   "  %%WARNING. Possible ill-conditioned LHS matrix.",
                   "  Endogenous variable 12 result is -1.0000000 and correction is 2.0000000."}));
  EXPECT_EQ(o.err, "W-Possible ill-conditioned matrix");
  EXPECT_EQ(o.warnings, 8);
  // The sum of the residuals rose: the candidate is discarded.
  EXPECT_EQ(o.nacc, 0);
  EXPECT_EQ(o.x, b);
}

TEST_P(Refinement, TenWarningsAreListedAndTheRestCounted) {
  // Thirteen components whose correction makes them 0; the next residual is
  // no smaller, so the test runs once: 13 suspects, 10 listed.
  Decoupled sys(std::vector<float>(13, 2.0f), std::vector<float>(13, 1.0f), use48());
  ASSERT_TRUE(sys.ok());
  Switches w;
  w.warn = 1;
  w.options = {42};
  const Outcome o = solve(sys.s(), std::vector<float>(13, 1.0f), w);
  std::string expected = lines({"", "  Cumulative solution"});
  for (int i = 1; i <= 10; ++i) {
    expected += "  %%WARNING. Possible ill-conditioned LHS matrix.\n  Endogenous variable " + std::to_string(i) +
                " result is 1.0000000 and correction is -1.0000000.\n";
  }
  expected += lines({"  (%% Another 3 possible ill-condition warnings", "   for this RHS have been suppressed.)"});
  EXPECT_EQ(o.out, expected);
  EXPECT_EQ(o.warnings, 10);
  EXPECT_EQ(o.err, "W-Possible ill-conditioned matrix");
  EXPECT_EQ(o.x, std::vector<float>(13, 1.0f));
}

TEST_P(Refinement, SwitchesThatLeaveTheDirectSolutionOrSilenceTheWarnings) {
  // The rows of the suspect test with LIMIT 10 and the trace on.
  const std::vector<float> a = {2, 3, 1.25f, 0.75f};
  const std::vector<float> b = {1, 1, 1, -1};
  Decoupled sys(a, std::vector<float>(a.size(), 1.0f), use48());
  ASSERT_TRUE(sys.ok());
  struct Case {
    const char* name;
    int32_t refine, warn, limit;
    std::vector<int> options;
    bool direct;  // X is the direct solution and nothing is written
  };
  const Case cases[] = {
      {"refinement off", 0, 1, 10, {7, 10, 42}, true},
      {"warnings off", 1, 0, 10, {42}, false},
      {"option 42 off", 1, 1, 10, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Switches w;
    w.refine = c.refine;
    w.warn = c.warn;
    w.limit = c.limit;
    w.options = c.options;
    const Outcome o = solve(sys.s(), b, w);
    EXPECT_EQ(o.out, "");
    EXPECT_EQ(o.err, "");
    EXPECT_EQ(o.warnings, 0);
    if (c.direct) {
      EXPECT_EQ(o.x, b);
      EXPECT_EQ(o.nacc, 0);
      EXPECT_EQ(o.dxbig, 0.0f);
    }
  }
}

TEST(RefinementLimit, AnMa28SolveKeepsTheLimitOfTheLastMa48Solve) {
  test::start_terminal_only();
  BDMA28();
  // Halving rows: NACC is the limit in force.
  const std::vector<float> a = {1, 1}, d = {2, 2}, b = {1, 1};
  Decoupled s48(a, d, true), s28(a, d, false);
  ASSERT_TRUE(s48.ok() && s28.ok());
  std::vector<float> x(2);
  std::vector<int32_t> dbg(100, 0);
  auto run = [&](FactoredSystem& s) {
    std::string e = errmes();
    M4828I(s, b.data(), x.data(), "rhs", 0, 1, dbg.data(), e);
    EXPECT_EQ(trimmed(e), "");
    return MA28H.NOITR;
  };
  EXPECT_EQ(run(s28.s()), 16);  // the initial limit
  s48.s().ICNTL[8] = 3;
  EXPECT_EQ(run(s48.s()), 3);
  EXPECT_EQ(run(s28.s()), 3);  // kept from the MA48 solve
  EXPECT_EQ(x[0], 1 - 0x1p-4f);
  // A limit of 0 leaves the direct solution.
  MA28H.MXITER = 0;
  EXPECT_EQ(run(s28.s()), 0);
  EXPECT_EQ(x[0], 0.5f);
  BDMA28();
}

TEST(SolversOwnRefinement, OneCallWithJob4AndNoIterationOfOurs) {
  test::start_terminal_only();
  BDMA28();
  // Option 77 hands the refinement to MA48C: no trace, no warnings of
  // ours, NACC 0; its solution is refined all the same (rows a = 15, 0.9375
  // with factors 16, 1: the direct solution is 1/16, 1 for b = 1, 1).
  Decoupled sys({15, 0.9375f}, {16, 1}, true);
  ASSERT_TRUE(sys.ok());
  Switches w;
  w.warn = 1;
  w.options = {7, 10, 42, 77};
  Outcome o = solve(sys.s(), {1, 1}, w);
  EXPECT_EQ(o.out.find("ITERATION"), std::string::npos) << o.out;
  EXPECT_EQ(o.out.find("ill-conditioned"), std::string::npos) << o.out;
  EXPECT_NE(o.out.find("[Number of iterations in MA48C was"), std::string::npos) << o.out;
  EXPECT_EQ(o.nacc, 0);
  EXPECT_EQ(o.err, "");
  EXPECT_NEAR(o.x[0], 1.0 / 15, 1e-7);
  EXPECT_NEAR(o.x[1], 1.0 / 0.9375, 1e-6);
  // Without option 77 the same rows are refined by us.
  w.options = {10};
  o = solve(sys.s(), {1, 1}, w);
  EXPECT_NE(o.out.find("ITERATION number 2."), std::string::npos) << o.out;
  EXPECT_GT(o.nacc, 0);

  // Refinement off: option 77 has no effect (a JOB 2 solve, no refinement).
  w.refine = 0;
  w.options = {77};
  o = solve(sys.s(), {1, 1}, w);
  EXPECT_EQ(o.out, "");
  EXPECT_EQ(o.x, (std::vector<float>{0.0625f, 1}));

  // Its refinement stopped by ICNTL(9) while still converging is reported
  // as a warning and the solve goes on.
  w.refine = 1;
  w.limit = 1;
  w.options = {77};
  o = solve(sys.s(), {1, 1}, w);
  EXPECT_EQ(o.err, "W-Iterative refinement in MA48C did not converge");
  EXPECT_EQ(o.warnings, 1);
  EXPECT_NE(o.out.find("\n  %%WARNING. Iterative refinement in MA48C has not converged.\n"
                       "    The LHS matrix may be very ill-conditioned.\n"),
            std::string::npos)
      << o.out;
  EXPECT_EQ(o.out.find("ERROR RETURN"), std::string::npos) << o.out;
  BDMA28();
}

TEST(SolversOwnRefinement, NotConvergedIsReportedAgainByTheStepsSolveWhichGoesOn) {
  test::start_terminal_only();
  BDMA28();
  // The rows of the test above with ICNTL(9) = 1: the solve of the column
  // reports MA48C's status, and the step's solve repeats it for the
  // column; both are warnings.
  Decoupled sys({15, 0.9375f}, {16, 1}, true);
  ASSERT_TRUE(sys.ok());
  sys.s().ICNTL[8] = 1;
  std::vector<int32_t> dbg(100, 0);
  dbg[76] = 1;
  std::vector<float> cum = {-1, -1}, rhs(2), one(2, 1.0f);
  StepSolve p;
  p.WARN = 0;
  p.DBGOPT = dbg.data();
  p.RHS = rhs.data();
  p.RSCAL = p.CSCAL = one.data();
  int32_t w0 = 0, w1 = 0;
  WQWRN("hm", w0);
  std::string e = errmes();
  Capture cap;
  KMS3C(sys.s(), p, cum.data(), 2, nullptr, 0, e);
  const std::string out = test::rtrim_lines(cap.text());
  WQWRN("hm", w1);
  EXPECT_EQ(trimmed(e), "W-Iterative refinement in MA48C did not converge");
  EXPECT_EQ(w1 - w0, 2);
  size_t reports = 0;
  for (size_t q = out.find("has not converged."); q != std::string::npos; q = out.find("has not converged.", q + 1)) ++reports;
  EXPECT_EQ(reports, 2u) << out;
  EXPECT_NE(out.find("(Cumulative solution obtained.)"), std::string::npos) << out;
  EXPECT_EQ(out.find("ERROR RETURN"), std::string::npos) << out;
  BDMA28();
}

TEST_P(Refinement, IllConditionedMatrixIsRefinedOverSeveralIterations) {
  // The Hilbert matrix of order 5 (condition about 5E5) in single
  // precision, b = A x rounded to single, x a pattern of signs. The
  // reference is the double-precision solution of the same single-precision
  // system. The residuals' products are single precision, so the refinement
  // cannot go far below the direct solution's error; it must take several
  // iterations, each with a falling residual by its own measure, and end
  // no worse. Whether it does hangs on the last bits of the factors, that
  // is on the rounding of the solver's arithmetic, so x is one for which
  // that solver's refinement does: (1, -1, 1, -1, 1) for MA28, whose
  // arithmetic is its own, (-1, 1, 1, -1, 1) for MA48, whose dense
  // factorisation goes through the BLAS routines, here the test program's
  // own fixed-order loops (sparselu/fixedblas.h) that round the same on
  // every processor, unlike the library's kernels.
  const sparsetest::FixedOrderBlas fixedOrder;
  const std::vector<double> x = use48() ? std::vector<double>{-1, 1, 1, -1, 1} : std::vector<double>{1, -1, 1, -1, 1};
  Triplets t;
  t.n = 5;
  for (int32_t i = 1; i <= 5; ++i) {
    for (int32_t j = 1; j <= 5; ++j) t.add(i, j, 1.0f / static_cast<float>(i + j - 1));
  }
  std::vector<float> b(5);
  for (int32_t i = 1; i <= 5; ++i) {
    double s = 0;
    for (int32_t j = 1; j <= 5; ++j) s += x[static_cast<size_t>(j - 1)] * (1.0f / static_cast<float>(i + j - 1));
    b[static_cast<size_t>(i - 1)] = static_cast<float>(s);
  }
  sparsetest::Umfpack u(t);
  ASSERT_TRUE(u.factor());
  const std::vector<double> ref = u.solve(std::vector<double>(b.begin(), b.end()));
  test::Factored f(t, use48());
  ASSERT_EQ(f.status, 0);
  Switches w;
  w.options = {10};
  Switches off = w;
  off.refine = 0;
  const Outcome direct = solve(f.s, b, off);
  const Outcome o = solve(f.s, b, w);
  EXPECT_EQ(o.err, "");
  EXPECT_GE(o.nacc, 2) << o.out;
  EXPECT_GT(test::rel_diff(direct.x.data(), ref), 1e-4);
  EXPECT_LE(test::rel_diff(o.x.data(), ref), test::rel_diff(direct.x.data(), ref));
  // One trace per iteration from the second; the last is the accepted
  // limit or a rejected candidate.
  const std::vector<int> nbad = nbad_trace(o.out);
  ASSERT_FALSE(nbad.empty());
  EXPECT_TRUE(nbad.size() == static_cast<size_t>(o.nacc) + 1 ? nbad.back() >= 2 : nbad.size() == 10u) << o.out;
}

}  // namespace
}  // namespace novek
