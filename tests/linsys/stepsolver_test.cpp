// The step solver over a sequence of steps: the same structure with new
// values (pivots reused), a changed structure (reuse refused), either sparse
// solver, scaling on and off, and the redo handshake of a small store; every
// solution is compared with an independent solver (UMFPACK).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "common/tempdir.h"
#include "host/hostfile.h"
#include "linsys/residual.h"
#include "linsys/stepsolver.h"
#include "linsys/step_fixture.h"
#include "linsys/support.h"
#include "linsys/system_fixture.h"
#include "sparselu/ma48.h"
#include "sparselu/matgen.h"
#include "sparselu/peers.h"

namespace novek {
namespace {

using sparsetest::Triplets;
using test::Capture;
using test::errmes;
using test::rel_diff;
using test::trimmed;

constexpr int kPwk = 73;

// The step solver's arrays with the pivot work file on its own unit.
struct StepRun : test::StepArrays {
  StepRun(int32_t order, int32_t store, bool ma48, bool scale) : StepArrays(order, store, ma48, scale) {
    s.PWKUN = kPwk;
  }
};

std::vector<float> exogenous(int32_t n, int step) {
  std::vector<float> c(static_cast<size_t>(n));
  for (int32_t i = 0; i < n; ++i) c[static_cast<size_t>(i)] = static_cast<float>(std::sin(0.3 * i + step));
  return c;
}

struct Case {
  bool ma48, scale;
};

class StepSolverTest : public test::FreshStepSolver, public ::testing::WithParamInterface<Case> {};

TEST_P(StepSolverTest, StepAfterStepAgreesWithAnIndependentSolver) {
  const Case c = GetParam();
  ASSERT_TRUE(test::open_work(kPwk, dir.file("run.pwk")));
  const Triplets base = sparsetest::cgeLike(500, 3, 7, 99);
  StepRun run(base.n, 40 * base.ne(), c.ma48, c.scale);
  const int steps = 5;
  run.s.NSTEPS = steps;
  for (int step = 1; step <= steps; ++step) {
    // Step 4 moves one entry: the reuse is refused and the step analysed anew.
    Triplets t = sparsetest::newValues(base, 0.3, 500 + step);
    if (step == 4) t.irn[0] = t.irn[0] % t.n + 1;
    const std::vector<float> ex = exogenous(t.n, step);
    run.assemble(t, ex);
    run.s.KSTEP = run.s.KSTEPA = step;
    std::string e = errmes();
    SOLVE_COUNTS.NOTSAT = 0;
    Capture cap;
    KMSIM(run.s, e);
    std::string out = cap.text();
    ASSERT_FALSE(is_error(e)) << step << "\n" << out;
    EXPECT_EQ(run.mnzrdo, 0);
    // Every row within the residual check's bounds.
    EXPECT_EQ(SOLVE_COUNTS.NOTSAT, 0) << step << "\n" << out;
    EXPECT_EQ(out.find("not satisfied very accurately"), std::string::npos) << step << "\n" << out;
    EXPECT_EQ(out.find("ill-conditioned"), std::string::npos) << step << "\n" << out;
    if (c.ma48 && step >= 2) {
      const bool reused = out.find("(Calculating the LU decomposition reusing pivots.)") != std::string::npos;
      // Step 4 changed the structure; step 5 is compared with step 4's.
      EXPECT_EQ(reused, step != 4 && step != 5) << step << out;
    }
    if (step == 4 && c.ma48) {
      EXPECT_NE(out.find("(Unable to reuse pivots - one entry in new position)"), std::string::npos) << out;
    }
    sparsetest::Umfpack u(t);
    ASSERT_TRUE(u.factor());
    std::vector<double> b(ex.begin(), ex.end());
    for (double& v : b) v = -v;
    EXPECT_LT(rel_diff(run.cumcol.data(), u.solve(b)), 5e-5) << "step " << step;
  }
}

INSTANTIATE_TEST_SUITE_P(Solvers, StepSolverTest,
                         ::testing::Values(Case{true, false}, Case{true, true}, Case{false, false},
                                           Case{false, true}));

using StepSolverRedo = test::FreshStepSolver;

TEST_F(StepSolverRedo, TooSmallAStoreAsksForARedoWithTheSizesNeeded) {
  const Triplets t = sparsetest::cgeLike(400, 3, 7, 3);
  for (const bool ma48 : {true, false}) {
    SCOPED_TRACE(ma48 ? "MA48" : "MA28");
    KMSIM_STATE = StepSolverState{};
    host::close_all_units();
    ASSERT_TRUE(test::open_work(kPwk, dir.file(ma48 ? "run48.pwk" : "run28.pwk")));
    StepRun run(t.n, 2 * t.ne() + 10, ma48, false);
    run.assemble(t, exogenous(t.n, 1));
    std::string e = errmes();
    Capture cap;
    KMSIM(run.s, e);
    std::string out = cap.text();
    EXPECT_EQ(trimmed(e), "") << out;
    EXPECT_EQ(run.mnzrdo, 1);
    EXPECT_GT(run.nwmnz, run.room);
    if (ma48) {
      EXPECT_EQ(run.nwmnz, run.nwmnz1);
    }
    // The main program enlarges the store and computes the step again, as
    // often as the factorisation asks for more (an analysis that ran out of
    // room reports a lower bound of what it needs).
    int32_t size = std::max(run.nwmnz, run.nwmnz1), redos = 0;
    size += size / 5;
    std::unique_ptr<StepRun> again;
    do {
      again = std::make_unique<StepRun>(t.n, size, ma48, false);
      again->mnzrdo = 1;
      again->assemble(t, exogenous(t.n, 1));
      e = errmes();
      Capture cap2;
      KMSIM(again->s, e);
      out = cap2.text();
      ASSERT_FALSE(is_error(e)) << out;
      // The store grows with the margin of its allocation routine.
      size = std::max(again->nwmnz, again->nwmnz1);
      size += size / 5;
    } while (again->mnzrdo != 0 && ++redos < 20);
    EXPECT_EQ(again->mnzrdo, 0);
    sparsetest::Umfpack u(t);
    ASSERT_TRUE(u.factor());
    std::vector<float> ex = exogenous(t.n, 1);
    std::vector<double> b(ex.begin(), ex.end());
    for (double& v : b) v = -v;
    EXPECT_LT(rel_diff(again->cumcol.data(), u.solve(b)), 5e-5);
  }
}

using StepSolverVariation = test::FreshStepSolver;

TEST_F(StepSolverVariation, WarnsWhenTheSolutionJumps) {
  ASSERT_TRUE(test::open_work(kPwk, dir.file("run.pwk")));
  // Identity: the solution is minus the right-hand side; its sum of absolute
  // values is exactly 3 x the factor.
  Triplets t;
  t.n = 3;
  for (int32_t i = 1; i <= 3; ++i) t.add(i, i, 1.0f);
  StepRun run(3, 100, true, false);
  run.s.NSTEPS = 3;
  struct {
    float factor;
    bool warned;
  } steps[] = {{1.0f, false}, {2.0f, false}, {4.5f, true}};
  int k = 0;
  for (const auto& st : steps) {
    ++k;
    run.assemble(t, std::vector<float>(3, st.factor));
    run.s.KSTEP = run.s.KSTEPA = k;
    std::string e = errmes();
    Capture cap;
    KMSIM(run.s, e);
    std::string out = cap.text();
    EXPECT_EQ(trimmed(e) == "W-Variation in solutions between passes", st.warned) << k << e;
    // One message of two lines, then the sums: 13.5 now, 6 before.
    if (st.warned) {
      EXPECT_NE(test::rtrim_lines(out).find("%%WARNING. Variation in endogenous values between this\n"
                                            "    and the previous pass may indicate nonconvergence of the solutions.\n"
                                            "  Sum of absolute values of the endogenous variables on pass 3 is " +
                                            format_real(13.5f) + "\n   while this sum was " + format_real(6.0f) +
                                            " on the previous pass."),
                std::string::npos)
          << out;
    }
    EXPECT_EQ(run.cumcol[0], -st.factor);
  }
}

}  // namespace
}  // namespace novek
