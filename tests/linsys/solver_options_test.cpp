// The step solver's listings and checks on request: the block structure of
// a factorisation, the growth estimates and pivot-file lines of MA28, the
// solver's messages to the LOG file, the check copy of a left-hand side
// whose reused pivots fail, and the names of the condensed system's columns
// in its messages. Solutions are compared with an independent solver.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "common/tempdir.h"
#include "host/hostfile.h"
#include "linsys/labels.h"
#include "linsys/step_fixture.h"
#include "linsys/stepsolver.h"
#include "linsys/support.h"
#include "linsys/system_fixture.h"
#include "runctl/runcontrol.h"
#include "sparselu/matgen.h"
#include "sparselu/peers.h"

namespace novek {
namespace {

using sparsetest::Triplets;
using test::Capture;
using test::errmes;
using test::trimmed;

constexpr int kPwk = 73;

struct Solve : test::StepArrays {
  Solve(int32_t order, int32_t store, bool ma48) : StepArrays(order, store, ma48, false) { s.PWKUN = kPwk; }
  // One solve of step K of a pass of NSTEPS; the printed text.
  std::string step(int32_t k, const Triplets& t, const std::vector<float>& ex, std::string& e) {
    assemble(t, ex);
    s.KSTEP = s.KSTEPA = k;
    Capture cap;
    KMSIM(s, e);
    return cap.text();
  }
};

// The solution of A x = -ex by the independent solver.
std::vector<double> reference(const Triplets& t, const std::vector<float>& ex) {
  sparsetest::Umfpack u(t);
  EXPECT_TRUE(u.factor());
  std::vector<double> b(ex.begin(), ex.end());
  for (double& v : b) v = -v;
  return u.solve(b);
}

void expect_close(const std::vector<float>& x, const std::vector<double>& ref, const std::string& what) {
  for (size_t i = 0; i < ref.size(); ++i) EXPECT_NEAR(x[i], ref[i], 1e-5 * (1 + std::fabs(ref[i]))) << what << " " << i;
}

// Tridiagonal of order N with a dominant diagonal D.
Triplets tridiagonal(int32_t n, float d) {
  Triplets t;
  t.n = n;
  for (int32_t i = 1; i <= n; ++i) {
    t.add(i, i, d);
    if (i > 1) t.add(i, i - 1, 1.0f);
    if (i < n) t.add(i, i + 1, -1.0f);
  }
  return t;
}

std::vector<float> ramp(int32_t n) {
  std::vector<float> c(static_cast<size_t>(n));
  for (int32_t i = 0; i < n; ++i) c[static_cast<size_t>(i)] = 0.5f + 0.25f * static_cast<float>(i);
  return c;
}

class SolverOptions : public test::FreshStepSolver {
 protected:
  void SetUp() override {
    FreshStepSolver::SetUp();
    fresh_pwk();
  }
  // A new pivot work file (the last step of a simulation deletes it).
  void fresh_pwk() {
    host::close_unit(kPwk, false);
    std::filesystem::remove(dir.file("run.pwk"));
    ASSERT_TRUE(test::open_work(kPwk, dir.file("run.pwk")));
  }
};

TEST(CondensedSets, ListsTheArgumentSetsOfTheCondensedSystemOnly) {
  // Variables a (status b, set 2), p (c, set 1), q (c, sets 2 and 1).
  const std::vector<std::string> names = {"a", "p", "q"};
  struct Case {
    std::string vcst;
    std::vector<int32_t> vnin, vstn;
    int32_t cap;
    bool ok;
    std::vector<int32_t> nin, sets;
  } cases[] = {
      {"bcc", {1, 1, 2}, {2, 1, 2, 1}, 412, true, {1, 2}, {1, 2, 1}},
      {"bcc", {1, 1, 2}, {2, 1, 2, 1}, 3, true, {1, 2}, {1, 2, 1}},
      {"bcc", {1, 1, 2}, {2, 1, 2, 1}, 2, false, {}, {}},   // more set numbers than the capacity
      {"ccc", {1, 1, 2}, {2, 1, 2, 1}, 3, false, {}, {}},   // a's set counts too
      {"bcc", {1, 1, 3}, {2, 1, 2, 1}, 412, false, {}, {}}, // runs past the flat list
      {"bc", {1, 1, 2}, {2, 1, 2, 1}, 412, false, {}, {}},  // status letters missing
  };
  for (const Case& c : cases) {
    LabelTables L;
    L.variables = true;
    L.VCNM = {"old"};
    const bool ok = condensed_sets(3, c.vcst, names, c.vnin, c.vstn, c.cap, L);
    EXPECT_EQ(ok, c.ok) << c.vcst << " " << c.cap;
    EXPECT_EQ(L.variables, c.ok);
    EXPECT_EQ(L.VNIN, c.nin);
    EXPECT_EQ(L.VSTN, c.sets);
    EXPECT_EQ(L.NVAR, c.ok ? 2 : 0);
    if (c.ok) {
      EXPECT_EQ(L.VCNM, (std::vector<std::string>{"p", "q"}));
    }
  }
}

TEST(Ma48Controls, MessagesGoToTheLogFileAtTheLevelAsked) {
  test::start_terminal_only();
  struct Case {
    int o49, o50;
    char mode;  // LOG mode ('n' none)
    std::array<int32_t, 3> icntl;
  } cases[] = {
      {0, 0, 'l', {0, 0, 0}}, {1, 0, 'l', {42, 42, 3}}, {0, 1, 'b', {42, 42, 4}},
      {1, 1, 'l', {42, 42, 4}}, {1, 0, 'n', {0, 0, 0}},
  };
  for (const Case& c : cases) {
    std::string e = errmes();
    if (c.mode == 'n') {
      WQSLOG(0, 42, 'n', e);
    } else {
      WQSLOG(1, 42, c.mode, e);
    }
    std::vector<int32_t> dbg(100, 0);
    dbg[48] = c.o49;
    dbg[49] = c.o50;
    std::array<float, 5> cntl{};
    std::array<int32_t, 9> icntl{};
    ma48_controls(dbg.data(), 0.25f, cntl, icntl, e);
    EXPECT_EQ(trimmed(e), "");
    EXPECT_EQ((std::array<int32_t, 3>{icntl[0], icntl[1], icntl[2]}), c.icntl) << c.o49 << c.o50 << c.mode;
    // The defaults otherwise, with the run's pivot threshold.
    EXPECT_EQ(cntl[0], 0.5f);
    EXPECT_EQ(cntl[1], 0.25f);
    EXPECT_EQ(icntl[3], 3);
    EXPECT_EQ(icntl[8], 10);
  }
  std::string e = errmes();
  WQSLOG(0, 0, 'n', e);
}

TEST_F(SolverOptions, BlockStructureOfAnMa48Analysis) {
  // A dense 3 x 3 block (rows and columns 1..3) below which rows 4 and 5
  // are triangular: one non-triangular diagonal block of order 3 with 9
  // entries.
  Triplets t;
  t.n = 5;
  for (int32_t i = 1; i <= 3; ++i) {
    for (int32_t j = 1; j <= 3; ++j) t.add(i, j, i == j ? 4.0f : 1.0f);
  }
  t.add(4, 4, 2.0f);
  t.add(4, 1, 1.0f);
  t.add(5, 5, 3.0f);
  t.add(5, 4, -1.0f);
  Solve run(5, 400, true);
  run.dbg[1] = 1;
  std::string e = errmes();
  const std::string out = test::rtrim_lines(run.step(1, t, ramp(5), e));
  ASSERT_FALSE(is_error(e)) << out;
  EXPECT_NE(out.find(" (Largest non-triangular diag block is of order 3.)\n"
                     "  (Sum of orders of all non-triangular diag blocks is 3.)\n"
                     "  (Number of entries in all non-triangular diag blocks is 9.)"),
            std::string::npos)
      << out;
  expect_close(run.cumcol, reference(t, ramp(5)), "solution");
}

TEST_F(SolverOptions, DiagonalBlocksOfAnMa28Analysis) {
  // Three coupled 2 x 2 blocks in block lower triangular form: whatever
  // the order of the blocks, they end at rows 2, 4 and 6.
  Triplets t;
  t.n = 6;
  for (int32_t b = 0; b < 3; ++b) {
    const int32_t r = 2 * b + 1;
    t.add(r, r, 3.0f);
    t.add(r, r + 1, 1.0f);
    t.add(r + 1, r, -1.0f);
    t.add(r + 1, r + 1, 2.0f);
    if (b > 0) t.add(r, r - 1, 0.5f);
  }
  Solve run(6, 400, false);
  run.dbg[1] = 1;
  std::string e = errmes();
  const std::string out = test::rtrim_lines(run.step(1, t, ramp(6), e));
  ASSERT_FALSE(is_error(e)) << out;
  EXPECT_NE(out.find(" Diag blocks end at rows:\n  2, 4, 6\n"), std::string::npos) << out;
  expect_close(run.cumcol, reference(t, ramp(6)), "solution");
}

TEST_F(SolverOptions, Ma28LinesOnRequestAtAnalysisAndRefactorisation) {
  const Triplets t1 = sparsetest::cgeLike(200, 3, 5, 17);
  const Triplets t2 = sparsetest::newValues(t1, 0.2, 18);
  struct Case {
    int option;
    std::vector<std::string> first, second;  // lines of steps 1 and 2
  } cases[] = {
      {8, {R"( ("Growth" estimate from MA28A is )"}, {R"( ("Growth" estimate from MA28B is )"}},
      {3, {" Compressions: IRNCP = 0, ICNCP = 0."}, {" (Pivot info read from 'PIV1', ready for MA28B.)",
                                                     " Compressions: IRNCP = 0, ICNCP = 0."}},
      {0, {}, {}},
  };
  for (const Case& c : cases) {
    KMSIM_STATE = StepSolverState{};
    fresh_pwk();
    Solve run(t1.n, 40 * t1.ne(), false);
    // Fewer row numbers than values and columns, as the run's store keeps.
    run.s.MMNZ = run.s.MMNZ48 = 30 * t1.ne();
    run.s.NSTEPS = 2;
    if (c.option > 0) run.dbg[static_cast<size_t>(c.option - 1)] = 1;
    std::string e = errmes();
    const std::string o1 = run.step(1, t1, ramp(t1.n), e);
    ASSERT_FALSE(is_error(e)) << o1;
    expect_close(run.cumcol, reference(t1, ramp(t1.n)), "step 1");
    e = errmes();
    const std::string o2 = run.step(2, t2, ramp(t2.n), e);
    ASSERT_FALSE(is_error(e)) << o2;
    EXPECT_NE(o2.find("(Calculating the LU decomposition reusing pivots.)"), std::string::npos) << o2;
    expect_close(run.cumcol, reference(t2, ramp(t2.n)), "step 2");
    for (const auto& l : c.first) EXPECT_NE(o1.find(l), std::string::npos) << c.option << o1;
    for (const auto& l : c.second) EXPECT_NE(o2.find(l), std::string::npos) << c.option << o2;
    if (c.option == 0) {
      for (const std::string& o : {o1, o2}) {
        EXPECT_EQ(o.find("Growth"), std::string::npos) << o;
        EXPECT_EQ(o.find("Compressions"), std::string::npos) << o;
        EXPECT_EQ(o.find("Pivot info"), std::string::npos) << o;
      }
    }
  }
}

// Step 2 keeps the pattern of step 1 but its first diagonal value is 0: the
// pivot sequence of step 1 cannot be used, and the step is analysed anew.
TEST_F(SolverOptions, FailedReuseIsRecomputedWithEitherSolver) {
  const Triplets t1 = tridiagonal(12, 4.0f);
  Triplets t2 = t1;
  t2.a[0] = 0.0f;
  for (bool ma48 : {true, false}) {
    for (int check : {0, 1}) {
      if (!ma48 && check) continue;
      KMSIM_STATE = StepSolverState{};
      fresh_pwk();
      const auto cwd = std::filesystem::current_path();
      std::filesystem::current_path(dir.path());
      Solve run(t1.n, 400, ma48);
      run.s.NSTEPS = 2;
      run.dbg[53] = check;  // the old-LHS work file
      std::string e = errmes();
      const std::string o1 = run.step(1, t1, ramp(12), e);
      std::string e2 = errmes();
      const std::string o2 = run.step(2, t2, ramp(12), e2);
      const bool olh_left = std::filesystem::exists("kmxxx.olh");
      std::filesystem::current_path(cwd);
      ASSERT_FALSE(is_error(e)) << o1;
      ASSERT_FALSE(is_error(e2)) << o2;
      EXPECT_NE(o2.find(" (For information only - reusing pivots unsuccessful."), std::string::npos) << o2;
      EXPECT_NE(o2.find(" (Although reusing pivots was unsuccessful, we can continue the"), std::string::npos)
          << o2;
      // The check copy was written before the reuse and is gone afterwards.
      EXPECT_EQ(o2.find("kmxxx.olh") != std::string::npos, check == 1) << o2;
      EXPECT_FALSE(olh_left);
      expect_close(run.cumcol, reference(t2, ramp(12)), ma48 ? "MA48" : "MA28");
    }
  }
}

TEST_F(SolverOptions, CheckCopyOfASuccessfulReuseIsDeleted) {
  const Triplets t1 = tridiagonal(12, 4.0f);
  const Triplets t2 = sparsetest::newValues(t1, 0.1, 5);
  const auto cwd = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());
  Solve run(t1.n, 400, true);
  run.s.NSTEPS = 2;
  run.dbg[53] = 1;
  std::string e = errmes();
  run.step(1, t1, ramp(12), e);
  e = errmes();
  const std::string o2 = run.step(2, t2, ramp(12), e);
  const bool olh_left = std::filesystem::exists("kmxxx.olh");
  std::filesystem::current_path(cwd);
  ASSERT_FALSE(is_error(e)) << o2;
  EXPECT_NE(o2.find("(Calculating the LU decomposition reusing pivots.)"), std::string::npos) << o2;
  EXPECT_NE(o2.find("kmxxx.olh"), std::string::npos) << o2;
  EXPECT_FALSE(olh_left);
  EXPECT_EQ(KMSIM_STATE.REUSE.OLHUN, 0);
  expect_close(run.cumcol, reference(t2, ramp(12)), "step 2");
}

// The condensed system: p (2 components over COM, both endogenous) and q
// (2 over REG, component 1 endogenous); the model also has a (status "b",
// over REG) before them. Column 2 of the left-hand side (p of "mfg") is
// empty.
struct Labelled : SolverOptions {
  ModelTables T;
  LabelTables L;
  std::vector<std::string> names = {fixed("p", 15), fixed("q", 15)};
  std::vector<int32_t> sizes = {2, 2}, endcnt = {2, 1}, endlst = {1};
  void SetUp() override {
    SolverOptions::SetUp();
    T.NUMVC = 3;
    T.VCNM = {fixed("a", 15), fixed("p", 15), fixed("q", 15)};
    T.VCST = "bcc";
    T.VNIN = {1, 1, 1};
    T.VSTN = {2, 1, 2};
    L.sets = L.elements = true;
    L.STELST = "kk";
    L.SSZ = {2, 2};
    L.STEL = {fixed("food", 12), fixed("mfg", 12), fixed("eu", 12), fixed("us", 12)};
  }
  void wire(Solve& run) {
    run.s.NUMCVC = 2;
    run.s.NAMES = &names;
    run.s.SIZES = &sizes;
    run.s.ENDCNT = &endcnt;
    run.s.ENDLST = &endlst;
    run.s.MMLIST = 4;
    run.s.TNDLST = 1;
    run.s.TABLES = &L;
    run.s.VARTAB = &T;
  }
};

TEST_F(Labelled, EmptyColumnIsNamedByTheCondensedSystemsSets) {
  Triplets t;
  t.n = 3;
  t.add(1, 1, 2.0f);
  t.add(2, 1, 1.0f);
  t.add(3, 3, 1.0f);
  t.add(2, 3, 1.0f);
  Solve run(3, 100, true);
  wire(run);
  std::string e = errmes();
  const std::string out = run.step(1, t, ramp(3), e);
  EXPECT_EQ(trimmed(e), "E-One row or column of LHS matrix has no entries");
  // p's set is COM (set 1), not a's REG.
  EXPECT_NE(out.find("p(mfg)"), std::string::npos) << out;
  EXPECT_EQ(KMSIM_STATE.LABELS.VSTN, (std::vector<int32_t>{1, 2}));
  EXPECT_TRUE(KMSIM_STATE.LABELS.variables);
}

TEST_F(Labelled, TooManySetNumbersIsAnInternalError) {
  Triplets t = tridiagonal(3, 4.0f);
  Solve run(3, 100, true);
  wire(run);
  run.s.MMDCSN = 1;
  std::string e = errmes();
  const std::string out = run.step(1, t, ramp(3), e);
  EXPECT_EQ(trimmed(e), "E-DCVCSN error");
  EXPECT_EQ(out.find("Calculating the LU decomposition"), std::string::npos) << out;
}

TEST_F(SolverOptions, TooSmallASolutionStoreIsReportedAtTheFirstStep) {
  const Triplets t = tridiagonal(4, 4.0f);
  Solve run(4, 100, true);
  run.s.MBNCOL = 3;
  std::string e = errmes();
  const std::string out = run.step(1, t, ramp(4), e);
  EXPECT_EQ(trimmed(e), "E-Parameter value problem");
  EXPECT_NE(out.find("MBNCOL"), std::string::npos) << out;
}

}  // namespace
}  // namespace novek
