// The toy problem of toy_test.cpp with its step solutions computed by the
// program's step solver: at every step the linear system of the step (the
// equations 3 y% = 3 (0.5 xa% + 2 xb%) and 2 dz = 2 Xa xa% / 100 with Xa
// the current level) is assembled in closure mode, factorised and solved
// by KMSIM, and its solution accumulated. The errors against the closed
// form fall as the methods should.
#include <cmath>
#include <string>
#include <vector>

#include "host/hostfile.h"
#include "linsys/stepsolver.h"
#include "msframe.h"
#include "multistep/accumulate.h"
#include "multistep/shocks.h"
#include "sparselu/ma48.h"

namespace novek {
namespace {

using mstest::Capture;
using mstest::is_err;

const double kExactY = (std::pow(1.5, 0.5) * std::pow(0.8, 2.0) - 1.0) * 100.0;

class ToySolver : public mstest::MsTest {
 protected:
  static constexpr int32_t n = 2, room = 100, MBNCOL = 4;
  std::vector<float> a = std::vector<float>(room, 0.0f), cumcol = std::vector<float>(n, 0.0f), rhs, rscal, cscal, y, r,
                     ar, simrw = std::vector<float>(5 * n + 10, 0.0f);
  std::vector<int32_t> irn = std::vector<int32_t>(room, 0), jcn = std::vector<int32_t>(room, 0),
                       colptr = std::vector<int32_t>(n + 2, 0), keep, iww = std::vector<int32_t>(9 * n + 9, 0);
  std::vector<double> dr = std::vector<double>(n, 0.0);
  int32_t eqnz = 0, use48 = 1, scaleq = 1, mnzrdo = 0, nwmnz = 0, nwmnz1 = 0, big = 1, big1 = 1, pwkopn = 1, pwk = 0;
  std::vector<int32_t> dbg = std::vector<int32_t>(100, 0);
  StepSolverArgs s;
  // The multi-step side.
  std::vector<int32_t> counts = {1, 1, 1, 1}, shcnt = {1, 1, 0, 0};
  std::string types = "pppc";
  std::vector<std::string> names = {"xa             ", "xb             ", "y              ", "z              "};
  NamingTables NT;
  Store<float> mst, lst, ful;
  int32_t tbcol = 0, nplev = 0;

  void SetUp() override {
    mstest::MsTest::SetUp();
    for (auto* v : {&rhs, &rscal, &cscal, &y, &r, &ar}) v->assign(n, 0.0f);
    keep.assign(static_cast<size_t>(std::max<int64_t>(MA48KeepLength(n, n), 10 * n + 7)), 0);
    std::string e;
    WQUNIT("new", pwk, e);
    host::OpenOptions o;
    o.status = host::OpenStatus::new_file;
    o.form = host::Form::binary;
    ASSERT_EQ(host::open_unit(pwk, file("run.pwk"), o), 0);
    s.EQCOEF = a.data(), s.EQROW = irn.data(), s.EQCOL = jcn.data(), s.EQNZ = &eqnz;
    s.MMNZ = s.MMNZ1 = s.MMNZ48 = room;
    s.COLPTR = colptr.data(), s.MMNCOL = n, s.NUMROW = s.NUMCOL = n, s.MMNROW = n;
    s.CUMCOL = cumcol.data(), s.MBNCOL = n;
    s.RHS = rhs.data(), s.RSCAL = rscal.data(), s.CSCAL = cscal.data();
    s.ITREFY = y.data(), s.ITREFR = r.data(), s.ITRFAR = ar.data(), s.ITRFDR = dr.data();
    s.IKEEP1 = keep.data(), s.DKEEP1 = static_cast<int32_t>(keep.size()), s.IWW = iww.data();
    s.SIMRW = simrw.data(), s.DSIMRW = static_cast<int32_t>(simrw.size());
    s.USE48 = &use48, s.SCALEQ = &scaleq, s.DBGOPT = dbg.data(), s.PWKUN = pwk, s.PWKOPN = &pwkopn;
    s.MNZRDO = &mnzrdo, s.NWMNZ = &nwmnz, s.NWMNZ1 = &nwmnz1, s.BIGMNZ = &big, s.BIGMNZ1 = &big1;
    s.KMSSIM = [](std::string&) {};
    s.KMSIM1 = [](std::string&) {};
    s.SHARE = [](char, std::string&) {};
    mst.take(MBNCOL * 3);
    lst.take(MBNCOL);
    ful.take(MBNCOL);
  }

  // One pass of N steps; returns y's cumulative result.
  void run_pass(const std::string& method, int32_t N, std::string& e) {
    // Every pass here is a run of its own: a fresh pivot work file.
    KMSIM_STATE = StepSolverState{};
    host::close_unit(pwk, false);
    host::OpenOptions o;
    o.status = host::OpenStatus::unknown;
    o.form = host::Form::binary;
    ASSERT_EQ(host::open_unit(pwk, file("pass.pwk"), o), 0);
    pwkopn = 1;
    const int32_t nsub = method == "gragg" ? N + 1 : N;
    s.NSTEPS = nsub;
    for (int32_t k = 1; k <= nsub; ++k) {
      Store<float> shock;
      shock.take(2);
      shock.v = {50.0f, -20.0f};
      KMPSHK(0, k, k, N, 1, 1, 4, shcnt, types, 2, 2, shock, 1, std::vector<int32_t>{N, 0, 0}, 1, method, names, 0, 0.0,
             1.0, 100, debug, e);
      ASSERT_FALSE(is_err(e)) << e;
      const float s1 = shock(1), s2 = shock(2);
      const float state = k > 1 ? mst(1) : 0.0f;
      // The step's equations in closure mode: the endogenous columns y and z
      // in the left-hand side, the shocked exogenous terms in CUMCOL.
      eqnz = 2;
      a[0] = 3.0f, irn[0] = 1, jcn[0] = 1;
      a[1] = 2.0f, irn[1] = 2, jcn[1] = 2;
      cumcol[0] = static_cast<float>(-3.0 * 0.5 * s1 + -3.0 * 2.0 * s2);
      cumcol[1] = static_cast<float>(-2.0 * (100.0 + state) / 100.0 * s1);
      s.KSTEP = s.KSTEPA = k;
      std::string se = blanks(70);
      {
        Capture cap;
        KMSIM(s, se);
        ASSERT_FALSE(is_err(se)) << se << cap.text();
      }
      ASSERT_EQ(mnzrdo, 0);
      ful.v = {s1, s2, cumcol[0], cumcol[1]};
      KMCBSL(MBNCOL, tbcol, 3, mst, 1, ful, lst, 4, counts, types, names, NT, method, k, k, N, 0, nplev, 0, 0, 1, e);
      ASSERT_FALSE(is_err(e)) << e;
    }
  }
};

TEST_F(ToySolver, ErrorFallsAsTheMethodsShouldThroughTheStepSolver) {
  struct Case {
    const char* method;
    double lo, hi;
  } cases[] = {{"euler", 1.8, 2.3}, {"midpt", 3.5, 4.5}, {"gragg", 3.5, 4.5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method);
    double err[3];
    int i = 0;
    for (int32_t N : {4, 8, 16}) {
      std::string e;
      run_pass(c.method, N, e);
      err[i++] = mst(3) - kExactY;
      EXPECT_NEAR(mst(1), 50.0, 1e-4);
      EXPECT_NEAR(mst(2), -20.0, 1e-4);
      EXPECT_NEAR(mst(4), 50.0, 1e-3);
    }
    EXPECT_GT(err[0] / err[1], c.lo);
    EXPECT_LT(err[0] / err[1], c.hi);
    EXPECT_GT(err[1] / err[2], c.lo);
    EXPECT_LT(err[1] / err[2], c.hi);
  }
}

}  // namespace
}  // namespace novek
