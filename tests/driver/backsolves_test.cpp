// The backsolve and update phases of a step through the program's own
// routines, on the model's arrays with small sets: two condensed variables
// (V00001 over set 1, all exogenous and shocked; V00092 over sets 2, 1, 1,
// all endogenous), one backsolved variable (V00252, computed from V00092)
// and one subtotal that takes the shock of V00001's first component only.
#include "driver/backsolves.h"
#include "driver/updates.h"

#include <gtest/gtest.h>

#include <ctime>
#include <fstream>
#include <iterator>
#include <memory>

#include <string>
#include <vector>

#include "driver/solve.h"
#include "cmdfile/runkinds.h"
#include "driver/startup.h"
#include "driver/steps.h"
#include "generated/backsolve_update/fixture.h"
#include "generated/backsolve_update/update.h"
#include "common/tempdir.h"
#include "files/datarecords.h"
#include "files/units.h"
#include "support/fixture.h"
#include "modeltables/bcv.h"
#include "host/hostfile.h"
#include "modules/simarrays.h"
#include "modules/stores.h"
#include "multistep/solvec.h"
#include "runctl/runcontrol.h"
#include "runctl/text.h"
#include "storage/model.h"
#include "storage/shapes.h"

namespace novek::driver {
namespace {

constexpr int32_t kV1 = 3, kV92 = 45, kV252 = 45;  // components of the three variables
constexpr int32_t kCols = kV1 + kV92;               // components of the condensed system
constexpr int32_t kRetained = kV1 + kV92 + kV252;   // components of the Solution variables

RwTables* g_tables = nullptr;
RwTables& tables_of(Start&, Run&) { return *g_tables; }
RwStep* g_step = nullptr;
RwStep& step_of(Start&, Run&) { return *g_step; }

// V00252(c, b, a) from V00092(c, b, a) = x, by the variable's equation with
// the fixture's coefficient values C00185(b) = 3700000 + 2b and C00020(c,
// b, a) = 400000 + c + 11b + 121a, worked in double and stored single.
float backsolved(int64_t i, float x) {
  const int64_t c = i % 5 + 1, b = (i / 5) % 3 + 1, a = i / 15 + 1;
  const double c185 = 3700000.0 + 2.0 * static_cast<double>(b);
  const double c20 = 400000.0 + static_cast<double>(c + 11 * b + 121 * a);
  return static_cast<float>(c185 * static_cast<double>(0.01f) * c20 * static_cast<double>(x));
}

class StepPhases : public bstest::BacksolveTest {
 protected:
  Start S;
  driver::Run R;
  std::vector<std::string> RDLNM;
  RwStep RW;
  std::unique_ptr<RwTables> RT;
  std::string e = blanks(70);

  void SetUp() override {
    bstest::BacksolveTest::SetUp();
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    set_start_date(local.tm_yday + 1, local.tm_year + 1900);
    ASSERT_FALSE(is_backsolved_variable(1));
    ASSERT_FALSE(is_backsolved_variable(92));
    ASSERT_TRUE(is_backsolved_variable(252));
    Rxinc5& X = RXINC5;
    for (int32_t s = 1; s <= X.NUMST; ++s) X.SZUB(s) = X.SSZ(s);
    ModelTables& T = model_tables();
    T = ModelTables{};
    T.NUMVC = kNumVariables;
    T.VCST = std::string(kNumVariables, 'o');
    T.VCNM.clear();
    for (int32_t v = 1; v <= kNumVariables; ++v) T.VCNM.push_back(fixed("v" + std::to_string(v), 15));
    T.VNIN.assign(kNumVariables, 0);
    S.VCSZ.assign(kNumVariables, 0);
    for (int32_t v : {1, 92, 252}) {
      const Shape& sh = variable_shape(v);
      T.VCST[static_cast<size_t>(v - 1)] = v == 252 ? 'b' : 'c';
      T.VNIN[static_cast<size_t>(v - 1)] = sh.rank;
      int32_t n = 1;
      for (int d = 0; d < sh.rank; ++d) {
        ASSERT_GT(sh.dim[d], 0);
        T.VSTN.push_back(sh.dim[d]);
        n *= X.SSZ(sh.dim[d]);
      }
      S.VCSZ[static_cast<size_t>(v - 1)] = n;
    }
    ASSERT_EQ(S.VCSZ[0], kV1);
    ASSERT_EQ(S.VCSZ[91], kV92);
    ASSERT_EQ(S.VCSZ[251], kV252);
    T.MMVSTN = static_cast<int32_t>(T.VSTN.size());
    T.NCVTP = 2;
    T.NBVTP = 3;
    T.BVTP = "cpc";  // V00001 change, V00092 percentage change, V00252 change
    S.CVNM = {T.VCNM[0], T.VCNM[91]};
    // The Solution variables as the first solve lists them.
    reset_solver_run();
    solver_run().organise.BVCNAM = {T.VCNM[0], T.VCNM[91], T.VCNM[251]};
    solver_run().organise.BVCSIZ = {kV1, kV92, kV252};
    S.CVSZ = {kV1, kV92};
    S.closure.EXPTR = {kV1, 0};
    S.closure.ENDPTR = {0, kV92};
    S.closure.SHPTR = {kV1, 0};
    S.NROWS = kV92;
    S.NCOLS = kCols;
    X.NSUBTO = 1;
    std::string a;
    ALLMNR(kV92, a);
    ALLMNC(kCols, a);
    ALLBNC(kRetained, a);
    ALLSH(kV1, a);
    ALLMLI(1, a);
    ALLSMR(kRetained, a);
    ASSERT_EQ(a, "");
    // The closure letters of the step, and the subtotal's: only the first
    // shock of V00001 belongs to it.
    for (int32_t i = 1; i <= kCols; ++i) {
      X.SHENV(i) = i <= kV1 ? 's' : 'n';
      X.SHENV(kCols + i) = i == 1 ? 's' : 'x';
    }
    X.TSHOCK = kV1;
    X.SHOCK.v = {2.0f, 4.0f, 6.0f};
    R.sw.NSUBTO = 1;
    R.ls.KSUBIN = R.ls.NSUBIN = R.ls.KATTMP = 1;
    R.ls.KMSTSL = R.ls.NPASS = 1;
    R.ls.DODATA = 1;
    RT = std::make_unique<RwTables>(RwTables{T, RDLNM, S.data_units});
    g_tables = RT.get();
    g_step = &RW;
  }

  // The module state goes back to that of a fresh run for the tests that
  // follow.
  void TearDown() override {
    ud::set_update_services(ud::default_update_services());
    model_tables() = ModelTables{};
    RXINC5 = {};
    RXINC6 = {};
    NOVEK = {};
    KMRUN = {};
    reset_solver_run();
    bstest::BacksolveTest::TearDown();
  }

  // The solved right-hand sides of a step: V00092's components in column 1
  // (the total) and column 2 (the subtotal).
  void solved(const std::vector<float>& total, float subtotal) {
    for (int32_t i = 1; i <= kV92; ++i) {
      RXINC5.CUMCOL(i) = total[static_cast<size_t>(i - 1)];
      RXINC5.CUMCOL(RXINC5.MMNROW + i) = subtotal;
    }
  }
  void step(int32_t kstepa, int32_t nstep) {
    R.ls.KSTEPA = R.ls.KSTEP = kstepa;
    R.ls.NSTEP = nstep;
    R.ls.FSTPAS = R.ls.STP1P1 = kstepa == 1;
  }
  // The cumulative solution of component i (retained order) in column k of
  // pass 1.
  float cumulative(int32_t i, int32_t k) const { return at3(RXINC5.MSTSOL, kRetained, 2, i, k, 1); }

  BacksolveHooks hooks() {
    BacksolveHooks H;
    fill_backsolve_hooks(S, H, tables_of);
    return H;
  }
};

// Two Euler steps with a subtotal: the columns go 2 then 1, each column's
// full solution reaches the condensed variables, the backsolve computes
// V00252 from it, and the Solution variables are added with their types
// (V00092 compounded with the total's value before the step, which the
// subtotal column sees because the total column comes last). Only the total
// column echoes its backsolves; with two subintervals the movement
// statistics follow the steps.
TEST_F(StepPhases, EulerStepsBacksolveAndAccumulateEveryColumn) {
  const BacksolveHooks H = hooks();
  R.sw.MTHNAM = "euler ";
  R.ls.NSUBIN = 2;
  R.ls.SBLEN = 0.5;
  R.ls.NITERC = 2;
  std::vector<float> first(kV92);
  for (int32_t k = 1; k <= kV92; ++k) first[static_cast<size_t>(k - 1)] = static_cast<float>(k);
  testing::Capture cap;
  step(1, 2);
  R.ls.ECHO1 = 1;
  solved(first, 1.0f);
  ASSERT_EQ(backsolve(R, H, e), Outcome::GoOn) << e << cap.text();
  EXPECT_EQ(R.ls.ECHO1, 1) << "the step's echo flag is restored";
  EXPECT_EQ(RXINC5.TBCOL, kRetained);
  // The arrays hold the total column, the last one handled.
  EXPECT_EQ(V00001(1), 2.0f);
  EXPECT_EQ(V00001(3), 6.0f);
  EXPECT_EQ(V00092(5, 3, 3), 45.0f);
  EXPECT_EQ(V00252(5, 3, 3), backsolved(44, 45.0f));
  const std::string out = cap.text();
  size_t echoes = 0;
  for (size_t p = out.find("Backsolving for variable"); p != std::string::npos;
       p = out.find("Backsolving for variable", p + 1))
    ++echoes;
  EXPECT_EQ(echoes, 55u) << "one echo per backsolve, of the total column only";
  EXPECT_NE(out.find("(Beginning the backsolve after pass 1 of this 2-pass calculation.)"), std::string::npos) << out;
  EXPECT_NE(out.find("(Subinterval number 1.)"), std::string::npos);
  // Step 1 copies the step solution.
  EXPECT_EQ(cumulative(1, 1), 2.0f);
  EXPECT_EQ(cumulative(1, 2), 2.0f);
  EXPECT_EQ(cumulative(2, 2), 0.0f);
  EXPECT_EQ(cumulative(kV1 + 7, 1), 7.0f);
  EXPECT_EQ(cumulative(kV1 + 7, 2), 1.0f);
  EXPECT_EQ(cumulative(kCols + 7, 1), backsolved(6, 7.0f));
  EXPECT_EQ(cumulative(kCols + 7, 2), backsolved(6, 1.0f));
  // The movement: |step value| / (0.5 / 2), the total column's.
  EXPECT_EQ(RXINC5.MVMAXC(1), 8.0f);
  EXPECT_EQ(RXINC5.MVMAXC(kV1 + 45), 180.0f);

  step(2, 2);
  R.ls.ECHO1 = 0;
  solved(std::vector<float>(kV92, 10.0f), 1.0f);
  ASSERT_EQ(backsolve(R, H, e), Outcome::GoOn) << e << cap.text();
  struct Case {
    int32_t i, k;
    float want;
  } cases[] = {
      {1, 1, 4.0f},                                        // V00001 "c": 2 + 2
      {3, 1, 12.0f},                                       //             6 + 6
      {1, 2, 4.0f},                                        // the subtotal's shock twice
      {3, 2, 0.0f},                                        // a shock outside the subtotal
      {kV1 + 1, 1, static_cast<float>(1 + 10 + 0.1)},      // V00092 "p": u + s + u s / 100
      {kV1 + 45, 1, static_cast<float>(45 + 10 + 4.5)},
      {kV1 + 1, 2, static_cast<float>(1 + 1 + 0.01)},      // the subtotal with the total's 1 before the step
      {kV1 + 45, 2, static_cast<float>(1 + 1 + 0.45)},
      {kCols + 1, 1, backsolved(0, 1.0f) + backsolved(0, 10.0f)},  // V00252 "c"
      {kCols + 45, 2, backsolved(44, 1.0f) + backsolved(44, 1.0f)},
  };
  for (const Case& c : cases) EXPECT_FLOAT_EQ(cumulative(c.i, c.k), c.want) << c.i << " column " << c.k;
  EXPECT_EQ(RXINC5.MVMAXC(kV1 + 1), 40.0f);   // max(4, 40)
  EXPECT_EQ(RXINC5.MVMAXC(kV1 + 45), 180.0f); // max(180, 40)
  EXPECT_EQ(solver_run().NPLEV, 0);
}

// One Gragg pass of 2 steps and its smoothing step: the leapfrog rule and
// the smoothing through the program's accumulation, hand-worked.
TEST_F(StepPhases, GraggPassLeapfrogsAndSmooths) {
  const BacksolveHooks H = hooks();
  R.sw.MTHNAM = "gragg ";
  R.ls.ECHO1 = 0;
  testing::Capture cap;
  for (int32_t k = 1; k <= 3; ++k) {
    step(k, 2);
    solved(std::vector<float>(kV92, 10.0f), 1.0f);
    ASSERT_EQ(backsolve(R, H, e), Outcome::GoOn) << k << " " << e << cap.text();
  }
  const float b = backsolved(0, 10.0f);
  struct Case {
    int32_t i, k;
    float want;
  } cases[] = {
      // "c": s, 0 + 2s, (s + 2s + s) / 2.
      {1, 1, 4.0f},
      {3, 1, 12.0f},
      {1, 2, 4.0f},
      {2, 2, 0.0f},
      {kCols + 1, 1, 2.0f * b},
      // "p", total: 10, 0 + 20 + 2 x 10 x 10 / 100 = 22, (10 + 22 + 10 + 10 x 22 / 100) / 2 = 22.1.
      {kV1 + 1, 1, 22.1f},
      {kV1 + 45, 1, 22.1f},
      // "p", subtotal with the total's 10 then 22: 1, 2 + 0.2 = 2.2, (1 + 2.2 + 1 + 0.22) / 2 = 2.21.
      {kV1 + 1, 2, 2.21f},
  };
  for (const Case& c : cases) EXPECT_FLOAT_EQ(cumulative(c.i, c.k), c.want) << c.i << " column " << c.k;
}

// What the update drivers' writes and range tests would carry out (they
// read the records of the Auxiliary Statement file, which this fixture has
// not): counted only.
int g_writes = 0, g_ranges = 0;
void count_write(int32_t, UpdateArgs&, std::string&) { ++g_writes; }
void count_range(int32_t, UpdateArgs&, std::string&) { ++g_ranges; }

// A Gragg pass of 2 steps and its smoothing step, each step backsolved and
// then updated by the three update groups with the variables of the total
// column.
// SAVE (coefficient 3 over set 1) changes by (V00001 + V00002) / 100 of its
// value, V00001 = 2a from the shocks and V00002 = a set here, so by 0.03a of
// it; with X0 = 60000 + 4a the fixture's value, the Data Work file carries
// the value two steps back: X1 = X0 + 0.03a X0, X2 = X0 + 2 (0.03a X1),
// X3 = (X1 + X2 + 0.03a X2) / 2, each step's data holding the value the
// step before wrote.
TEST_F(StepPhases, GraggUpdatesReadTheValuesTwoStepsBackFromTheDataWorkFile) {
  std::string a;
  SSALUC(RXINC5.MMNST, RXINC5.SSZ.data(), a);
  ASSERT_EQ(a, "");
  g_writes = g_ranges = 0;
  ud::set_update_services({count_write, count_range});
  // Every updated coefficient gets its place on the Data Work file.
  ModelTables& T = model_tables();
  T.NUMCS = kNumCoefficients;
  T.CNIN.assign(kNumCoefficients, 0);
  T.CSOW.assign(kNumCoefficients, 0);
  T.DWKP.assign(kNumCoefficients, 0);
  T.CSTN.clear();
  int32_t record = 1;
  for (int32_t n = 1; n <= kNumCoefficients; ++n) {
    if (update_shape(n).form == Form::none) continue;
    const Shape& sh = coefficient_shape(n);
    T.CNIN[static_cast<size_t>(n - 1)] = sh.rank;
    for (int d = 0; d < sh.rank; ++d) {
      ASSERT_GT(sh.dim[d], 0) << n;
      T.CSTN.push_back(sh.dim[d]);
    }
    T.DWKP[static_cast<size_t>(n - 1)] = record;
    record += 20;
  }
  testing::TempDir tmp;
  S.files.MMRDR = 200;
  WQUNIT("new", S.units.dwk, a);
  host::OpenOptions o;
  o.status = host::OpenStatus::new_file;
  o.form = host::Form::binary;
  o.access = host::Access::direct;
  o.record_length = 4 * (200 - 5);
  ASSERT_EQ(host::open_unit(S.units.dwk, tmp.path() + "/run.dwk", o), 0);

  UpdateHooks H;
  fill_update_hooks(S, H, step_of, tables_of);
  ASSERT_EQ(H.groups.size(), 3u);
  // Every write and range test of the three groups, at each step.
  int writes = 0, ranges = 0;
  for (const ud::UpdateGroup* g : {&ud::group_m00039(), &ud::group_m00040(), &ud::group_m00041()})
    for (const ud::Action& act : g->actions) {
      writes += act.act == ud::Act::write;
      ranges += act.act == ud::Act::range;
    }
  ASSERT_GT(writes, 27);
  const BacksolveHooks B = hooks();
  R.sw.MTHNAM = "gragg ";
  R.sw.DOSIM = 1;
  R.ls.ECHO1 = 0;
  R.ls.NITERC = 3;
  for (int32_t i = 1; i <= 3; ++i) V00002(i) = static_cast<float>(i);
  std::vector<double> x0(4), x1(4), x2(4);
  for (int32_t i = 1; i <= 3; ++i) x0[static_cast<size_t>(i)] = 60000.0 + 4.0 * i;
  ASSERT_EQ(C00003(2), 60008.0f);
  auto rate = [](int32_t i) { return (2.0 * i / 100.0f + i / 100.0f); };
  testing::Capture cap;
  const int32_t wrfsno[] = {3, 4, 2};
  for (int32_t k = 1; k <= 3; ++k) {
    SCOPED_TRACE(k);
    step(k, 2);
    if (k > 1)
      for (int32_t i = 1; i <= 3; ++i) C00003(i) = U00003(i);  // the step's data
    solved(std::vector<float>(kV92, 10.0f), 1.0f);
    ASSERT_EQ(backsolve(R, B, e), Outcome::GoOn) << e << cap.text();
    ASSERT_EQ(update(R, H, e), Outcome::GoOn) << e << cap.text();
    EXPECT_EQ(R.ls.WRFSNO, wrfsno[k - 1]);
    EXPECT_EQ(R.ls.UPDOK, 1);
    for (int32_t i = 1; i <= 3; ++i) {
      const size_t u = static_cast<size_t>(i);
      const double now = C00003(i);
      const double change = static_cast<float>(rate(i) * now);
      if (k == 1) x1[u] = static_cast<float>(now + change);
      if (k == 2) x2[u] = static_cast<float>(2.0 * change + x0[u]);
      const double want = k == 1 ? x1[u] : k == 2 ? x2[u] : (x1[u] + now + change) / 2.0;
      EXPECT_FLOAT_EQ(U00003(i), static_cast<float>(want)) << "element " << i;
    }
  }
  EXPECT_NE(cap.text().find("(Beginning the update after pass 3 of this 3-pass calculation.)"), std::string::npos)
      << cap.text();
  EXPECT_EQ(g_writes, 3 * writes);
  EXPECT_EQ(g_ranges, 3 * ranges);
  WQUNIT("end", S.units.dwk, a);
}

// The closing pass of a one-pass Euler calculation (pass 2) takes each
// column's pass solution as the end solution of the subinterval; it runs
// no backsolve and, before the last subinterval, writes no results.
TEST_F(StepPhases, OnePassClosingPassTakesThePassSolution) {
  const BacksolveHooks H = hooks();
  R.sw.MTHNAM = "euler ";
  R.ls.NSUBIN = 2;
  R.ls.NITERC = 1;
  testing::Capture cap;
  step(1, 1);
  solved(std::vector<float>(kV92, 10.0f), 1.0f);
  ASSERT_EQ(backsolve(R, H, e), Outcome::GoOn) << e << cap.text();
  V00252(1, 1, 1) = -1.0f;
  R.closing = 1;
  R.ls.KMSTSL = 2;
  const size_t before = cap.text().size();
  ASSERT_EQ(backsolve(R, H, e), Outcome::GoOn) << e << cap.text();
  EXPECT_EQ(cap.text().substr(before).find("Beginning the backsolve"), std::string::npos);
  EXPECT_EQ(V00252(1, 1, 1), -1.0f) << "no backsolve in the closing pass";
  // The total column, handled last.
  EXPECT_EQ(RXINC5.ENDSOL(1), 2.0f);
  EXPECT_EQ(RXINC5.ENDSOL(3), 6.0f);
  EXPECT_EQ(RXINC5.ENDSOL(kV1 + 9), 10.0f);
  EXPECT_EQ(RXINC5.ENDSOL(kCols + 9), backsolved(8, 10.0f));
  EXPECT_EQ(R.sw.SOLWRT, 0);
}

// The result pass of a Gragg calculation from 2, 4 and 6 steps: every
// column is extrapolated to the value at zero of the polynomial in 1/m^2
// through the three pass results; pass results a + b / m^2 give a. The
// total column's extrapolated values go into SIMRES too.
TEST_F(StepPhases, GraggResultPassExtrapolatesEveryColumn) {
  const BacksolveHooks H = hooks();
  Rxinc5& X = RXINC5;
  R.sw.MTHNAM = "gragg ";
  R.sw.MSTSL = {2, 4, 6};
  R.ls.NPASS = 3;
  R.ls.KMSTSL = 4;
  R.ls.RESPAS = 1;
  R.closing = 1;
  R.ls.NSUBIN = 2;
  X.TBCOL = kRetained;
  S.solution.SLXCNT = {kV1, kV92, kV252};
  auto a = [](int32_t i, int32_t k) { return static_cast<double>(i) + 100.0 * k; };
  for (int32_t p = 1; p <= 3; ++p) {
    const double m = 2.0 * p;
    for (int32_t k = 1; k <= 2; ++k)
      for (int32_t i = 1; i <= kRetained; ++i)
        at3(X.MSTSOL, kRetained, 2, i, k, p) = static_cast<float>(a(i, k) + 8.0 / (m * m));
  }
  step(1, 6);
  testing::Capture cap;
  ASSERT_EQ(backsolve(R, H, e), Outcome::GoOn) << e << cap.text();
  for (int32_t i : {1, 3, kV1 + 1, kCols, kRetained}) {
    EXPECT_NEAR(X.ENDSOL(i), a(i, 1), 1e-4) << i;
    EXPECT_EQ(X.ENDSOL(i), X.EXTSOL(i)) << "the first subinterval's end solution is its result";
  }
  EXPECT_EQ(NOVEK.SIMRES(1), X.EXTSOL(1));
  EXPECT_EQ(NOVEK.SIMRES(kRetained), X.EXTSOL(kRetained));
  // In the last subinterval the results go to the Solution file, which
  // this fixture has not set up: the subtotal block, the first asked for,
  // says so.
  R.ls.NSUBIN = 1;
  EXPECT_EQ(backsolve(R, H, e), Outcome::Error);
  EXPECT_EQ(trim_right(e), "E-Expect the Solution file set up");
}

// A step whose data phase did not run (step 1 of a later pass) reads back,
// before the backsolves of each column, the coefficient values that step 1
// of pass 1 wrote to the BCV file: V00252 comes from those values, not
// from what the arrays held since.
TEST_F(StepPhases, StepWithoutDataBacksolvesWithTheFirstStepsValues) {
  ModelTables& T = model_tables();
  T.NUMCS = kNumCoefficients;
  T.CNIN.assign(kNumCoefficients, 0);
  T.CSOW.assign(kNumCoefficients, 0);
  T.CSNU.assign(kNumCoefficients, 'n');
  T.CSTP.assign(kNumCoefficients, 'r');
  T.CSNM.clear();
  T.CSTN.clear();
  for (int32_t n = 1; n <= kNumCoefficients; ++n) {
    const Shape& sh = coefficient_shape(n);
    T.CSNM.push_back(fixed("C" + std::to_string(n), 12));
    T.CNIN[static_cast<size_t>(n - 1)] = sh.form == Form::array ? sh.rank : 0;
    if (sh.form == Form::array)
      for (int d = 0; d < sh.rank; ++d) T.CSTN.push_back(sh.dim[d]);
  }
  for (int32_t n : {20, 185}) T.CSNU[static_cast<size_t>(n - 1)] = 'y';
  T.RDTXOR = std::string(static_cast<size_t>(T.MMNRD), ' ');
  RDLNM.assign(static_cast<size_t>(T.MMNRD), blanks(70));
  testing::TempDir tmp;
  std::string a;
  WQUNIT("new", S.units.bcv, a);
  host::OpenOptions o;
  o.status = host::OpenStatus::new_file;
  o.form = host::Form::binary;
  ASSERT_EQ(host::open_unit(S.units.bcv, tmp.path() + "/run.bcv", o), 0);
  testing::Capture cap;
  CvFiles F;
  F.BCVUN = S.units.bcv;
  SSRWCV("w", "b", F, T, RDLNM, a);
  ASSERT_FALSE(is_error(a)) << a << cap.text();
  // The arrays change after the first step's values were written.
  for (float& x : NOVEK.C[20].v) x += 1000.0f;
  for (float& x : NOVEK.C[185].v) x += 1000.0f;
  const BacksolveHooks H = hooks();
  R.sw.MTHNAM = "euler ";
  step(1, 2);
  R.ls.DODATA = 0;
  solved(std::vector<float>(kV92, 10.0f), 1.0f);
  ASSERT_EQ(backsolve(R, H, e), Outcome::GoOn) << e << cap.text();
  EXPECT_EQ(C00020(1, 1, 1), 400133.0f);
  EXPECT_EQ(cumulative(kCols + 1, 1), backsolved(0, 10.0f));
  EXPECT_EQ(cumulative(kCols + 45, 2), backsolved(44, 1.0f));
  WQUNIT("end", S.units.bcv, a);
}

// A range test that asks for a shorter subinterval (it clears the continue
// flag the drivers share with the run) stops the update there: the rest of
// M00039 and the later groups are not run, nor is the Data Work file
// written, and the phase ends normally with the flag clear for the loops.
// The same step without the failure writes the Data Work file.
int g_clear_at = 0;
void clearing_range(int32_t, UpdateArgs& A, std::string&) {
  if (++g_ranges == g_clear_at) A.UPDOK = 0;
}

TEST_F(StepPhases, RangeFailureStopsTheUpdateDrivers) {
  std::string a;
  SSALUC(RXINC5.MMNST, RXINC5.SSZ.data(), a);
  ASSERT_EQ(a, "");
  // As in a run, a Data Work position (here none) for every coefficient.
  model_tables().DWKP.assign(kNumCoefficients, 0);
  // The writes of M00039 before its second range test.
  int before = 0, tests = 0;
  for (const ud::Action& act : ud::group_m00039().actions) {
    if (act.act == ud::Act::range && ++tests == 2) break;
    before += act.act == ud::Act::write;
  }
  ud::set_update_services({count_write, clearing_range});
  UpdateHooks H;
  fill_update_hooks(S, H, step_of, tables_of);
  R.sw.MTHNAM = "gragg ";
  R.sw.DOSIM = 1;
  R.ls.ECHO1 = 1;
  R.ls.NITERC = 3;
  step(1, 2);
  testing::Capture cap;
  g_clear_at = 0;
  ASSERT_EQ(update(R, H, e), Outcome::GoOn) << e << cap.text();
  EXPECT_EQ(R.ls.UPDOK, 1);
  EXPECT_NE(cap.text().find("(Writing the Data Work file.)"), std::string::npos);
  const size_t mark = cap.text().size();
  g_writes = g_ranges = 0;
  g_clear_at = 2;
  ASSERT_EQ(update(R, H, e), Outcome::GoOn) << e << cap.text();
  EXPECT_EQ(R.ls.UPDOK, 0);
  EXPECT_EQ(g_ranges, 2);
  EXPECT_EQ(cap.text().find("(Writing the Data Work file.)", mark), std::string::npos);
  EXPECT_EQ(g_writes, before);
}

// The closing pass of the last subinterval writes the results: the
// subtotal's block (its number from its column) before the cumulative
// block, which the total column, handled last, writes.
TEST_F(StepPhases, LastSubintervalWritesTheSubtotalBeforeTheCumulativeBlock) {
  testing::TempDir tmp;
  std::string a;
  ALLMCO(kV92, a);
  ALLSRW(kRetained, a);
  ASSERT_EQ(a, "");
  std::vector<std::string> names = solver_run().organise.BVCNAM;
  std::vector<int32_t> sizes = {kV1, kV92, kV252};
  SolutionSetup& Q = S.solution;
  Q.NBVC = 3;
  Q.BVNAME = &names;
  Q.BVSIZE = &sizes;
  Q.CNDCNT = sizes;
  Q.TCNLST = 0;
  S.units.solution = fixture::open_binary(tmp.path() + "/run.sl4", true);
  file_flags().solution_opened = 1;
  // The subtotal: V00001's first component.
  const int32_t u = fixture::open_binary(tmp.path() + "/run.sbt", true);
  S.units.subtotals_work = u;
  file_flags().subtotals_work_opened = 1;
  const int32_t counts[2] = {1, 0}, list[1] = {1};
  fixture::Rec().t("    ", 4).i(1).put(u);
  fixture::Rec().t("    ", 4).t("the first price", 77).put(u);
  fixture::Rec().t("    ", 4).i(1).put(u);
  WR1I1B(u, 2, counts, 1, 2, 8000, "    ", a);
  WR1I1B(u, 1, list, 1, 1, 8000, "    ", a);
  ASSERT_EQ(a, "");
  const BacksolveHooks H = hooks();
  R.sw.MTHNAM = "euler ";
  R.ls.NITERC = 1;
  testing::Capture cap;
  step(1, 1);
  solved(std::vector<float>(kV92, 10.0f), 1.0f);
  ASSERT_EQ(backsolve(R, H, e), Outcome::GoOn) << e << cap.text();
  R.closing = 1;
  R.ls.KMSTSL = 2;
  ASSERT_EQ(backsolve(R, H, e), Outcome::GoOn) << e << cap.text();
  EXPECT_EQ(R.sw.SOLWRT, 1);
  fixture::close_unit(S.units.solution);
  std::ifstream in(tmp.path() + "/run.sl4", std::ios::binary);
  const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const size_t stls = file.find("STLS"), cums = file.find("CUMS");
  ASSERT_NE(stls, std::string::npos);
  ASSERT_NE(cums, std::string::npos);
  EXPECT_LT(stls, cums);
  EXPECT_NE(file.find("the first price"), std::string::npos);
  fixture::close_unit(u);
  file_flags() = FileFlagBlock{};
}

// The closure counts must cover every condensed variable: a run whose
// closure part did not run stops with an internal error, never reads past
// the counts.
TEST_F(StepPhases, FullSolutionWithoutClosureCountsIsAnInternalError) {
  const BacksolveHooks H = hooks();
  S.closure.ENDPTR.clear();
  R.sw.MTHNAM = "euler ";
  step(1, 1);
  testing::Capture cap;
  EXPECT_EQ(backsolve(R, H, e), Outcome::Error);
  EXPECT_EQ(trim_right(e), "E-Expect closure counts of every condensed variable");
}

// The argument lists of the backsolve and update drivers refer to the
// run's own words.
TEST_F(StepPhases, ArgumentListsReferToTheRunsWords) {
  BacksolveArgs& B = backsolve_args(S, R);
  EXPECT_EQ(&B.ECHO1, &R.ls.ECHO1);
  EXPECT_EQ(&B.KBSCOL, &R.KBSCOL);
  EXPECT_EQ(&B.NSUBTO, &R.sw.NSUBTO);
  EXPECT_EQ(&B.CWKUN, &S.units.cwk);
  EXPECT_EQ(&backsolve_args(S, R), &B) << "made once";
  UpdateArgs& U = update_args(S, R, RW, *RT);
  EXPECT_EQ(&U.RW, &RW);
  EXPECT_EQ(&U.UPDOK, &R.ls.UPDOK);
  EXPECT_EQ(&U.UPDRNG, &R.ls.UPDRNG);
  EXPECT_EQ(&U.MTHNAM, &R.sw.MTHNAM);
  EXPECT_EQ(&U.DTWKUN, &S.units.dwk);
  EXPECT_EQ(&U.KSTEPA, &R.ls.KSTEPA);
  EXPECT_EQ(&U.NITERC, &R.ls.NITERC);
  EXPECT_EQ(&U.MINSBF, &S.method.MSFAIL);
  EXPECT_EQ(&update_args(S, R, RW, *RT), &U) << "made once";
}

}  // namespace
}  // namespace novek::driver
