// The stored decompositions of the step solver: the first factors of a run
// saved in a new LU file and reused by a later run, and the first step of a
// redone subinterval read back from the pivot work file; each gives the
// solution of the step as first computed.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "closure_shocks/environment.h"
#include "common/tempdir.h"
#include "host/hostfile.h"
#include "linsys/eqfile.h"
#include "linsys/lhsfill.h"
#include "linsys/stepsolver.h"
#include "sparselu/peers.h"
#include "linsys/step_fixture.h"
#include "linsys/support.h"
#include "linsys/system_fixture.h"
#include "sparselu/ma48.h"
#include "sparselu/matgen.h"

namespace novek {
namespace {

using sparsetest::Triplets;
using test::Capture;
using test::errmes;
using test::trimmed;

const ModelId kId{"NOVEK", 7, "a test model"};

// The step solver's arrays with the LU file flags and the run's model.
struct Solver : test::StepArrays {
  int32_t newluf = 0, uselu = 0;
  Solver(int32_t order, int32_t store, bool scale, bool ma48 = true) : StepArrays(order, store, ma48, scale) {
    s.NEWLUF = &newluf;
    s.USELU = &uselu;
    s.MODEL = &kId;
  }
  std::string step(std::string& e) {
    Capture cap;
    KMSIM(s, e);
    return cap.text();
  }
};

std::vector<float> exogenous(int32_t n) {
  std::vector<float> c(static_cast<size_t>(n));
  for (int32_t i = 0; i < n; ++i) c[static_cast<size_t>(i)] = static_cast<float>(std::cos(0.2 * i));
  return c;
}

using StoredTest = test::FreshStepSolver;

TEST_F(StoredTest, LuFileOfOneRunGivesTheNextTheSameSolution) {
  const Triplets t = sparsetest::cgeLike(400, 3, 7, 13);
  const std::vector<float> ex = exogenous(t.n);
  sparsetest::Umfpack u(t);
  ASSERT_TRUE(u.factor());
  std::vector<double> b(ex.begin(), ex.end());
  for (double& v : b) v = -v;
  const std::vector<double> reference = u.solve(b);
  for (const bool ma48 : {true, false}) {
    SCOPED_TRACE(ma48 ? "MA48" : "MA28");
    KMSIM_STATE = StepSolverState{};
    host::close_all_units();
    const std::string saved = dir.file(ma48 ? "saved48.lu" : "saved28.lu");
    std::string e = errmes();
    // First run: a new LU file receives the first factors.
    ASSERT_TRUE(test::open_work(76, dir.file(ma48 ? "run1-48.pwk" : "run1-28.pwk")));
    ASSERT_TRUE(test::open_work(77, saved));
    WREN4(77, kId.MODEL, kId.VERSION, kId.IDENT, 1, {fixed("x", 15)}, {t.n}, {0}, {t.n}, 10, 0, {}, 0,
          {}, 8000, 30000, e);
    Solver one(t.n, 40 * t.ne(), true, ma48);
    one.s.PWKUN = 76;
    one.s.NEWLU = 77;
    one.newluf = 1;
    one.assemble(t, ex);
    std::string out = one.step(e);
    ASSERT_FALSE(is_error(e)) << out;
    EXPECT_EQ(one.newluf, 0);
    EXPECT_NE(out.find("New LU file is"), std::string::npos) << out;
    EXPECT_LT(test::rel_diff(one.cumcol.data(), reference), 5e-5);
    // Second run: the closure and the factors from that file.
    KMSIM_STATE = StepSolverState{};
    host::close_all_units();
    ASSERT_TRUE(test::open_work(78, dir.file(ma48 ? "run2-48.pwk" : "run2-28.pwk")));
    host::OpenOptions o;
    o.form = host::Form::binary;
    ASSERT_EQ(host::open_unit(79, saved, o), 0);
    Solver two(t.n, 40 * t.ne(), false, ma48);  // the file decides the scaling
    two.s.PWKUN = 78;
    two.s.OLDLU = 79;
    two.uselu = 1;
    two.assemble(t, ex);
    e = errmes();
    out = two.step(e);
    ASSERT_FALSE(is_error(e)) << out;
    EXPECT_EQ(two.scaleq, 1);
    EXPECT_NE(out.find("(Will scale the equations since this was done when producing the LU file.)"),
              std::string::npos)
        << out;
    EXPECT_EQ(out.find("(Calculating the LU decomposition.)"), std::string::npos) << out;
    EXPECT_NE(out.find("(Old LU decomposition read.)"), std::string::npos) << out;
    EXPECT_EQ(two.cumcol, one.cumcol);
    EXPECT_EQ(two.uselu, 0);  // closed after reading, without automatic accuracy
  }
}

TEST_F(StoredTest, RedoneSubintervalReadsItsFirstStepFromThePivotWorkFile) {
  const Triplets t = sparsetest::cgeLike(400, 3, 7, 21);
  const std::vector<float> ex = exogenous(t.n);
  ASSERT_TRUE(test::open_work(76, dir.file("run.pwk")));
  std::string e = errmes();
  Solver first(t.n, 40 * t.ne(), true);
  first.s.PWKUN = 76;
  first.s.AUTACC = 1;
  first.assemble(t, ex);
  std::string out = first.step(e);
  ASSERT_FALSE(is_error(e)) << out;
  {
    sparsetest::Umfpack u(t);
    ASSERT_TRUE(u.factor());
    std::vector<double> b(ex.begin(), ex.end());
    for (double& v : b) v = -v;
    EXPECT_LT(test::rel_diff(first.cumcol.data(), u.solve(b)), 5e-5);
  }
  // The redo: no assembly of this step, the decomposition from the file and
  // the shocked entries of the first attempt from the shock-entry file.
  ASSERT_TRUE(test::open_work(83, dir.file("run.ewk")));
  for (int32_t k = 1; k <= 2; ++k) {
    float v = 1.5f * k;
    int32_t row = k, col = 3 * k;
    ASSERT_EQ(host::write_record(83, {{&v, 4}, {&row, 4}, {&col, 4}}), 0);
  }
  Solver redo(t.n, 40 * t.ne(), true);
  redo.s.PWKUN = 76;
  redo.s.AUTACC = 1;
  redo.s.FSTREU = 1;
  redo.s.SHSTRD = 1;
  redo.s.EWKUN = 83;
  redo.s.STRHNZ = 2;
  redo.s.NATT = 2;
  redo.cumcol = ex;
  e = errmes();
  out = redo.step(e);
  ASSERT_FALSE(is_error(e)) << out;
  EXPECT_NE(out.find("(Read LU decomposition from PWK file.)"), std::string::npos) << out;
  EXPECT_EQ(out.find("(Calculating the LU decomposition.)"), std::string::npos) << out;
  EXPECT_EQ(redo.cumcol, first.cumcol);
  EXPECT_EQ(redo.rscal, first.rscal);
  // The shocked entries stand in the store, sorted by column, for the
  // right-hand sides of the step.
  EXPECT_EQ(redo.eqnz, 2);
}

// The first attempt of a subinterval (steps 1 and 2, step 2 with another
// structure) and its redo (step 1 from the pivot work file, step 2 with the
// first step's structure): the redo's step 2 compares with the first step's
// structure and reuses its pivots; every solve agrees with an independent
// solver. Both sparse solvers, scaled, with refinement.
TEST_F(StoredTest, RedoneSubintervalStartsFromItsFirstStepWithEitherSolver) {
  const Triplets t1 = sparsetest::cgeLike(300, 3, 7, 31);
  Triplets moved = sparsetest::newValues(t1, 0.2, 32);
  moved.irn[0] = moved.irn[0] % moved.n + 1;
  const Triplets again = sparsetest::newValues(t1, 0.2, 33);
  const std::vector<float> ex = exogenous(t1.n);
  auto reference = [&](const Triplets& t) {
    sparsetest::Umfpack u(t);
    EXPECT_TRUE(u.factor());
    std::vector<double> b(ex.begin(), ex.end());
    for (double& v : b) v = -v;
    return u.solve(b);
  };
  auto close = [&](const std::vector<float>& x, const std::vector<double>& r, const char* what) {
    for (size_t i = 0; i < r.size(); ++i) EXPECT_NEAR(x[i], r[i], 5e-5 * (1 + std::fabs(r[i]))) << what << i;
  };
  for (bool ma48 : {true, false}) {
    KMSIM_STATE = StepSolverState{};
    host::close_all_units();
    std::filesystem::remove(dir.file("run.pwk"));
    std::filesystem::remove(dir.file("run.ewk"));
    ASSERT_TRUE(test::open_work(76, dir.file("run.pwk")));
    Solver first(t1.n, 40 * t1.ne(), true, ma48);
    first.s.PWKUN = 76;
    first.s.AUTACC = 1;
    first.s.NSTEPS = 2;
    std::string e = errmes();
    first.assemble(t1, ex);
    std::string out = first.step(e);
    ASSERT_FALSE(is_error(e)) << out;
    close(first.cumcol, reference(t1), "first attempt, step 1 ");
    const std::vector<float> step1 = first.cumcol;
    first.assemble(moved, ex);
    first.s.KSTEP = first.s.KSTEPA = 2;
    e = errmes();
    out = first.step(e);
    ASSERT_FALSE(is_error(e)) << out;
    close(first.cumcol, reference(moved), "first attempt, step 2 ");
    // The redo.
    ASSERT_TRUE(test::open_work(83, dir.file("run.ewk")));
    float v = 1.0f;
    int32_t row = 1, col = 1;
    ASSERT_EQ(host::write_record(83, {{&v, 4}, {&row, 4}, {&col, 4}}), 0);
    Solver redo(t1.n, 40 * t1.ne(), true, ma48);
    redo.s.PWKUN = 76;
    redo.s.AUTACC = 1;
    redo.s.FSTREU = 1;
    redo.s.SHSTRD = 1;
    redo.s.EWKUN = 83;
    redo.s.STRHNZ = 1;
    redo.s.NATT = 2;
    redo.s.NSTEPS = 2;
    redo.cumcol = ex;
    e = errmes();
    out = redo.step(e);
    ASSERT_FALSE(is_error(e)) << out;
    EXPECT_NE(out.find("(Read LU decomposition from PWK file.)"), std::string::npos) << out;
    EXPECT_EQ(out.find("(Read LHS from PWK file.)") != std::string::npos, !ma48) << out;
    EXPECT_EQ(out.find("(Calculating the LU decomposition"), std::string::npos) << out;
    EXPECT_EQ(redo.cumcol, step1);
    redo.assemble(again, ex);
    redo.s.KSTEP = redo.s.KSTEPA = 2;
    e = errmes();
    out = redo.step(e);
    ASSERT_FALSE(is_error(e)) << out;
    EXPECT_NE(out.find("(Calculating the LU decomposition reusing pivots.)"), std::string::npos) << out;
    EXPECT_EQ(out.find("Unable to reuse"), std::string::npos) << out;
    close(redo.cumcol, reference(again), "redo, step 2 ");
  }
}

TEST_F(StoredTest, RunFromAnEquationsFileTakesItsLeftHandSideAndColumns) {
  // Variables p (3, endogenous) and q (2, exogenous and shocked): raw
  // columns 1..5; the right-hand side is built from q's columns.
  const std::vector<std::tuple<int32_t, int32_t, float>> raw = {
      {1, 1, 4.0f}, {2, 1, 1.0f}, {2, 2, 5.0f}, {3, 2, -1.0f}, {3, 3, 3.0f}, {1, 3, 0.5f},
      {1, 4, 2.0f}, {3, 4, 1.0f}, {2, 5, -3.0f}};
  const std::vector<std::string> names = {fixed("p", 15), fixed("q", 15)};
  const std::vector<int32_t> sizes = {3, 2}, endcnt = {3, 0}, endlst = {}, shcnt = {0, 2}, shlst = {};
  const std::vector<float> shock = {0.5f, 2.0f};
  std::string e = errmes();
  {
    ASSERT_TRUE(test::open_work(80, dir.file("m.eq")));
    std::vector<float> a(40);
    std::vector<int32_t> r(40), c(40), rp(8), cp(8);
    for (size_t k = 0; k < raw.size(); ++k) {
      r[k] = std::get<0>(raw[k]);
      c[k] = std::get<1>(raw[k]);
      a[k] = std::get<2>(raw[k]);
    }
    EquationsMatrix x;
    x.NUMCVC = 2;
    x.NAMES = &names;
    x.SIZES = &sizes;
    x.NUMROW = 3;
    x.NUMCOL = 5;
    x.EQNZ = static_cast<int32_t>(raw.size());
    x.MMNZ = 40;
    x.EQCOEF = a.data();
    x.EQROW = r.data();
    x.EQCOL = c.data();
    x.DROWPT = 8;
    x.ROWPTR = rp.data();
    x.DCOLPT = 8;
    x.COLPTR = cp.data();
    int32_t written = 0;
    Capture cap;
    KMOREQ(80, x, LabelTables{}, kId, RecordSizes{}, written, e);
    cap.text();
    ASSERT_EQ(trimmed(e), "");
    host::close_unit(80, true);
  }
  host::OpenOptions o;
  o.form = host::Form::binary;
  ASSERT_EQ(host::open_unit(81, dir.file("m.eq"), o), 0);
  ASSERT_TRUE(test::open_work(82, dir.file("run.pwk")));
  Solver run(3, 200, false);
  run.colptr.resize(8);
  run.s.COLPTR = run.colptr.data();
  run.s.MMNCOL = 5;
  run.s.NUMROW = run.s.NUMCOL = 0;  // from the file
  run.s.PWKUN = 82;
  run.s.USOEBC = 1;
  run.s.EQUNIT = 81;
  run.s.MMCOMP_EQ = 10;
  run.s.NUMCVC = 2;
  run.s.NAMES = &names;
  run.s.SIZES = &sizes;
  run.s.ENDCNT = &endcnt;
  run.s.ENDLST = &endlst;
  std::vector<int32_t> wk(8);
  run.s.MMCOMP = 8;
  run.s.CMPWK1 = &wk;
  run.s.KMSIM1 = [&](std::string& err) {
    RhsFromColumnsArgs r;
    r.NUMCVC = 2;
    r.SIZES = &sizes;
    r.NUMROW = run.s.NUMROW;
    r.SHCNT = &shcnt;
    r.SHLST = &shlst;
    r.MMSHK = 2;
    r.SHOCK = shock.data();
    r.MMNZ1 = run.s.MMNZ1;
    r.EQCOEF = run.s.EQCOEF;
    r.MMNZ = run.s.MMNZ;
    r.EQROW = run.s.EQROW;
    r.NCOLPT = 6;
    r.COLPTR = run.s.COLPTR;
    r.MMCOMP = 8;
    r.CMPWK1 = &wk;
    int32_t nsh = 0;
    PDCIRH(r, 3, run.s.CUMCOL, nsh, err);
  };
  e = errmes();
  std::string out = run.step(e);
  ASSERT_FALSE(is_error(e)) << out;
  EXPECT_EQ(run.s.NUMROW, 3);
  EXPECT_EQ(run.s.NUMCOL, 5);
  // By hand: A_p x = -(0.5 x column 4 + 2 x column 5) = -(1, -6, 0.5).
  sparsetest::Triplets t;
  t.n = 3;
  for (auto [row, col, v] : raw) {
    if (col <= 3) t.add(row, col, v);
  }
  sparsetest::Umfpack u(t);
  ASSERT_TRUE(u.factor());
  const std::vector<double> x = u.solve({-1.0, 6.0, -0.5});
  for (int32_t i = 0; i < 3; ++i) EXPECT_NEAR(run.cumcol[static_cast<size_t>(i)], x[static_cast<size_t>(i)], 1e-5);
}

}  // namespace
}  // namespace novek
