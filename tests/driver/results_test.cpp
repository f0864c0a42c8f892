// The end of a subinterval and of a simulation as the run driver does it:
// the Solution file's results blocks written through the driver's entries
// and read back record by record, the data updated with the extrapolated
// solution, the accuracy judgement of a subinterval and the report on the
// equations at the end of a simulation.
//
// The model: three Solution variables p(3) ("c", percentage change,
// levels 50), d(1) ("b", change, levels 10) and n(1) ("c", neither, no
// levels values). The cumulatively-retained components are p1, p3 and d,
// so every block holds three values. Expected levels worked by hand:
// a percentage change x turns 50 into 50 (1 + x / 100), a change x turns
// 10 into 10 + x.
#include "driver/results.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "cmdfile/runkinds.h"
#include "common/runstart.h"
#include "common/updatefiles.h"
#include "files/datarecords.h"
#include "files/headerarray/hafile.h"
#include "files/headerarray/hatest.h"
#include "files/headerarray/realarrays.h"
#include "files/openers.h"
#include "host/hostfile.h"
#include "linsys/residual.h"
#include "modules/simarrays.h"
#include "modules/stores.h"
#include "multistep/convergence.h"
#include "multistep/levels.h"
#include "runctl/runcontrol.h"
#include "runctl/text.h"
#include "driver/fresh_state.h"
#include "support/fixture.h"

namespace novek::driver {
namespace {

using fixture::pad;
using fixture::Rec;

int count_of(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + what.size())) ++n;
  return n;
}

class Results : public hatest::HaTest {
 protected:
  void SetUp() override {
    hatest::HaTest::SetUp();
    driver_test::fresh_module_state();
  }
  Start S;
  driver::Run R;
  std::string e = blanks(70);
  std::vector<std::string> names = {pad("p", 15), pad("d", 15), pad("n", 15)};
  std::vector<int32_t> sizes = {3, 1, 1};
  static constexpr int32_t MBNCOL = 5;

  // The model tables, the Solution file set-up and the simulation arrays
  // for NSUBTO subtotals.
  void model(int32_t nsubto) {
    ModelTables& T = model_tables();
    T = ModelTables{};
    T.NUMVC = 3;
    T.VCST = "cbc";
    T.NCVTP = 2;
    T.NBVTP = 3;
    T.BVTP = "pcn";
    T.VCNM = names;
    T.VCLV = {-1, -1, 0};
    T.VCLC = {pad("50", 16), pad("10", 16), pad("", 16)};
    S.VCSZ = sizes;
    SolutionSetup& Q = S.solution;
    Q.NBVC = 3;
    Q.BVNAME = &names;
    Q.BVSIZE = &sizes;
    Q.CNDCNT = {2, 1, 0};
    Q.TCNLST = 2;
    Q.CNDLST = {1, 3};
    Rxinc5& X = RXINC5;
    X.NSUBTO = nsubto;
    std::string a;
    ALLBNC(MBNCOL, a);
    ALLMLI(8, a);
    ALLMCO(4, a);
    ALLSRW(10, a);
    ALLLVA(4, a);
    ASSERT_FALSE(is_error(a)) << a;
    X.TBCOL = MBNCOL;
    X.TLVAL = 4;
    R.sw.NSUBTO = nsubto;
    R.sw.DOSIM = 1;
    R.sw.MTHNAM = "euler ";
    R.ls.NSUBIN = 1;
    R.ls.KSUBIN = 1;
  }
  // The pre-simulation levels values as the first real step takes them.
  void pre_levels() {
    ModelTables& T = model_tables();
    Rxinc5& X = RXINC5;
    S.LEVFLG = "yyn";
    Store<float> rcmem;
    rcmem.take(1);
    for (int32_t v = 1; v <= 3; ++v)
      KMORLV("1", v, T.MMNVC, 3, sizes, T.VCST, T.VCLV, T.VCLC, MBNCOL, X.LEVRES, X.LEVOK, X.MMLVAL, X.PRELEV, 1,
             rcmem, 1.0e10f, e);
    ASSERT_FALSE(is_error(e)) << e;
  }
  void open_solution() {
    S.units.solution = open_binary("run.sl4", true);
    file_flags().solution_opened = 1;
  }
  // Runs an entry, capturing what it writes.
  std::string call(const std::function<Outcome(Start&, driver::Run&, std::string&)>& f) {
    testing::Capture cap;
    const Outcome o = f(S, R, e);
    const std::string out = cap.text();
    EXPECT_FALSE(is_error(e)) << e << out;
    EXPECT_EQ(o, Outcome::GoOn);
    return out;
  }
};

// The Solution file read back through the file layer.
struct Reader {
  int32_t u;
  std::string e = std::string(70, ' ');
  void at(const char* tag) {
    POSFIL(u, tag, e);
    ASSERT_FALSE(is_error(e)) << tag << e;
  }
  std::vector<int32_t> fields(int n) {
    char key[4];
    std::vector<int32_t> v(static_cast<size_t>(n), -99);
    int st = 0;
    if (n == 1) st = host::read_record(u, {{key, 4}, {&v[0], 4}});
    if (n == 2) st = host::read_record(u, {{key, 4}, {&v[0], 4}, {&v[1], 4}});
    EXPECT_EQ(st, 0);
    EXPECT_EQ(std::string(key, 4), "    ");
    return v;
  }
  std::string text77() {
    char key[4], d[77];
    EXPECT_EQ(host::read_record(u, {{key, 4}, {d, 77}}), 0);
    return std::string(d, 77);
  }
  std::vector<int32_t> ints() {
    std::vector<int32_t> v(16, -1);
    int32_t n = 0;
    std::string kb(4, ' ');
    RD1I1B(u, 16, v.data(), 1, n, "    ", kb, e);
    EXPECT_FALSE(is_error(e)) << e;
    v.resize(static_cast<size_t>(n));
    return v;
  }
  std::vector<float> reals() {
    std::vector<float> v(16, -1.0f);
    int32_t n = 0;
    std::string kb(4, ' ');
    R1R1BD(u, 16, "X", v.data(), 1, n, "    ", kb, e);
    EXPECT_FALSE(is_error(e)) << e;
    v.resize(static_cast<size_t>(n));
    return v;
  }
  std::vector<std::string> letters() {
    std::vector<std::string> v(8, std::string(1, '?'));
    int32_t n = 0;
    std::string kb(4, ' ');
    R1C1BD(u, 8, "X", v.data(), 1, n, "    ", kb, e);
    EXPECT_FALSE(is_error(e)) << e;
    v.resize(static_cast<size_t>(n));
    return v;
  }
};

// Two Euler passes of 2 and 4 steps with every step solution kept, the
// cumulative block and the levels results: the STLS group with its two
// blocks, CUMS, the STLV group with the three levels blocks, the levels
// records and the variable types.
TEST_F(Results, StepSolutionsCumulativeAndLevelsBlocks) {
  model(0);
  pre_levels();
  open_solution();
  Rxinc5& X = RXINC5;
  const std::vector<float> pass1 = {1, 2, 3, 4, 5}, pass2 = {6, 7, 8, 9, 10};
  for (int k = 0; k < MBNCOL; ++k) {
    X.MSTSOL.v[static_cast<size_t>(k)] = pass1[static_cast<size_t>(k)];
    X.MSTSOL.v[static_cast<size_t>(MBNCOL + k)] = pass2[static_cast<size_t>(k)];
  }
  X.ENDSOL.v = {10, -20, 4, 2.5f, 7};
  R.sw.SSL = 'a';
  R.sw.LEVWNT = 1;
  R.ls.NPASS = 2;
  R.sw.MSTSL = {2, 4, 0};
  std::string out;
  R.ls.KMSTSL = 1, R.ls.KSTEPA = R.ls.NSTEP = 2;
  out += call(step_solution);
  R.ls.KMSTSL = 2, R.ls.KSTEPA = R.ls.NSTEP = 4;
  out += call(step_solution);
  out += call(cumulative_block);
  EXPECT_EQ(file_flags().solution_complete, 0);
  out += call(results);
  EXPECT_EQ(file_flags().solution_complete, 1);  // kept at the end of the run
  EXPECT_EQ(R.SUBNO, 2);
  EXPECT_EQ(R.sw.SOLWRT, 1);
  EXPECT_EQ(count_of(out, "(Multistep solution written to Solution file.)"), 2) << out;
  EXPECT_EQ(count_of(out, "(Final solution written to Solution file.)"), 1);
  EXPECT_EQ(count_of(out, "(Original and final levels values written to Solution file.)"), 1);
  close(S.units.solution);

  Reader rd{open_binary("run.sl4", false)};
  rd.at("STLS");
  EXPECT_EQ(rd.fields(1), (std::vector<int32_t>{2}));  // NPASS blocks
  EXPECT_EQ(rd.fields(1), (std::vector<int32_t>{3}));  // p1, p3, d
  const char* desc[2] = {"2-step euler", "4-step euler"};
  const std::vector<float>* pass[2] = {&pass1, &pass2};
  for (int b = 0; b < 2; ++b) {
    EXPECT_EQ(rd.fields(2), (std::vector<int32_t>{0, b + 1}));
    EXPECT_EQ(rd.text77(), pad(desc[b], 77));
    EXPECT_EQ(rd.ints(), (std::vector<int32_t>{2, 1, 0}));
    EXPECT_EQ(rd.ints(), (std::vector<int32_t>{1, 3}));
    const std::vector<float>& v = *pass[b];
    EXPECT_EQ(rd.reals(), (std::vector<float>{v[0], v[2], v[3]}));
  }
  rd.at("CUMS");
  EXPECT_EQ(rd.fields(1), (std::vector<int32_t>{3}));
  EXPECT_EQ(rd.fields(2), (std::vector<int32_t>{0, 0}));
  EXPECT_EQ(rd.reals(), (std::vector<float>{10, 4, 2.5f}));
  rd.at("STLV");
  EXPECT_EQ(rd.fields(1), (std::vector<int32_t>{3}));
  EXPECT_EQ(rd.fields(1), (std::vector<int32_t>{3}));
  // Pre 50, 50, 10; post 50 x 1.10, 50 x 1.04, 10 + 2.5; their changes.
  const std::vector<std::vector<float>> levels = {{50, 50, 10}, {55, 52, 12.5f}, {5, 2, 2.5f}};
  const char* texts[3] = {"Original (that is, pre-simulation) levels values",
                          "Final (that is, post-simulation) levels values", "Changes in levels values"};
  for (int b = 0; b < 3; ++b) {
    EXPECT_EQ(rd.fields(2), (std::vector<int32_t>{0, b + 1}));
    EXPECT_EQ(rd.text77(), pad(texts[b], 77));
    EXPECT_EQ(rd.ints(), (std::vector<int32_t>{2, 1, 0}));
    EXPECT_EQ(rd.ints(), (std::vector<int32_t>{1, 3}));
    const std::vector<float> got = rd.reals();
    ASSERT_EQ(got.size(), 3u);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(got[static_cast<size_t>(k)], levels[b][k], 1e-5) << b << k;
  }
  rd.at("LVOK");
  EXPECT_EQ(rd.letters(), (std::vector<std::string>{"y", "y", "n"}));
  rd.at("LINS");
  EXPECT_EQ(rd.reals(), (std::vector<float>{10, -20, 4, 2.5f, 7}));
  rd.at("LEVB");
  EXPECT_EQ(rd.reals(), (std::vector<float>{50, 50, 50, 10}));
  rd.at("LEVA");
  const std::vector<float> after = rd.reals();
  const std::vector<float> want = {55, 40, 52, 12.5f};
  ASSERT_EQ(after.size(), 4u);
  for (size_t k = 0; k < 4; ++k) EXPECT_NEAR(after[k], want[k], 1e-5) << k;
  rd.at("VCTP");
  EXPECT_EQ(rd.letters(), (std::vector<std::string>{"p", "c", "n"}));
}

// The last pass of three Gragg passes (2, 4, 6 steps) with only the last
// step solution kept: a group of one block, labelled with the pass's 6
// steps although the pass ends at its seventh, smoothing step.
TEST_F(Results, GraggStepSolutionIsLabelledWithThePassStepCount) {
  model(0);
  open_solution();
  RXINC5.MSTSOL.v.assign(RXINC5.MSTSOL.v.size(), 0.0f);
  for (int k = 0; k < MBNCOL; ++k) RXINC5.MSTSOL.v[static_cast<size_t>(2 * MBNCOL + k)] = 1.5f * static_cast<float>(k);
  R.sw.SSL = 'l';
  R.sw.MTHNAM = "gragg ";
  R.ls.NPASS = 3;
  R.ls.KMSTSL = 3;
  R.ls.NSTEP = 6;
  R.ls.KSTEPA = 7;
  call(step_solution);
  close(S.units.solution);
  Reader rd{open_binary("run.sl4", false)};
  rd.at("STLS");
  EXPECT_EQ(rd.fields(1), (std::vector<int32_t>{1}));
  EXPECT_EQ(rd.fields(1), (std::vector<int32_t>{3}));
  EXPECT_EQ(rd.fields(2), (std::vector<int32_t>{0, 1}));
  EXPECT_EQ(rd.text77(), pad("6-step gragg", 77));
  EXPECT_EQ(rd.ints(), (std::vector<int32_t>{2, 1, 0}));
  EXPECT_EQ(rd.ints(), (std::vector<int32_t>{1, 3}));
  EXPECT_EQ(rd.reals(), (std::vector<float>{0.0f, 3.0f, 4.5f}));  // p1, p3, d of the third plane
}

// Results that fail half-way (here the levels records, without the levels
// flags of the first real step) take the run's error exit, which deletes
// the Solution file already holding a step-solution block; the exit code
// is 1.
TEST_F(Results, FailedResultsLeaveNoSolutionFile) {
  model(0);
  open_solution();
  R.sw.SSL = 'a';
  R.ls.NPASS = 2;
  R.ls.KMSTSL = 1, R.ls.KSTEPA = R.ls.NSTEP = 2;
  call(step_solution);
  ASSERT_TRUE(std::filesystem::exists(file("run.sl4")));
  R.sw.LEVWNT = 1;
  S.LEVFLG.clear();
  EXPECT_EXIT(
      {
        if (results(S, R, e) == Outcome::Error) error_exit(S, R, e);
        std::exit(0);
      },
      ::testing::ExitedWithCode(1), "");
  EXPECT_FALSE(std::filesystem::exists(file("run.sl4")));
}

// Under automatic accuracy the results come from the end solutions of the
// last subinterval: two subtotal columns, then the cumulative column, read
// from the end-solution file. Subtotal 1 retains all of p, subtotal 2 p2
// and n; the "b" variable d gets the count 0 in both.
TEST_F(Results, SubtotalsAndCumulativeFromEndSolutionsUnderAutomaticAccuracy) {
  model(2);
  open_solution();
  R.sw.AUTACC = 1;
  R.sw.LEVWNT = 0;
  const std::vector<std::vector<float>> cols = {{1, 2, 3, 4, 5}, {11, 12, 13, 14, 15}, {21, 22, 23, 24, 25}};
  S.units.en_work = open_binary("run.ens", true);
  file_flags().en_work_opened = 1;
  for (const auto& c : cols) WR1R1B(S.units.en_work, MBNCOL, c.data(), 1, MBNCOL, 8000, "    ", e);
  S.units.subtotals_work = open_binary("run.sbt", true);
  file_flags().subtotals_work_opened = 1;
  const std::vector<std::vector<int32_t>> counts = {{3, 0}, {1, 1}}, lists = {{}, {2}};
  const char* what[2] = {"prices of all", "p2 and n"};
  for (int k = 0; k < 2; ++k) {
    Rec().t("    ", 4).i(k + 1).put(S.units.subtotals_work);
    Rec().t("    ", 4).t(what[k], 77).put(S.units.subtotals_work);
    const auto& l = lists[static_cast<size_t>(k)];
    Rec().t("    ", 4).i(static_cast<int32_t>(l.size())).put(S.units.subtotals_work);
    WR1I1B(S.units.subtotals_work, 2, counts[static_cast<size_t>(k)].data(), 1, 2, 8000, "    ", e);
    WR1I1B(S.units.subtotals_work, 1, l.empty() ? nullptr : l.data(), 1, static_cast<int32_t>(l.size()), 8000,
           "    ", e);
  }
  ASSERT_FALSE(is_error(e)) << e;
  const std::string out = call(results);
  EXPECT_EQ(R.sw.SOLWRT, 1);
  EXPECT_EQ(count_of(out, "Subtotal 1 written to Solution file,"), 1) << out;
  EXPECT_EQ(count_of(out, "Subtotal 2 written to Solution file,"), 1);
  EXPECT_EQ(count_of(out, "(Final solution written to Solution file.)"), 1);
  EXPECT_LT(out.find("Subtotal 2 written"), out.find("(Final solution written"));
  close(S.units.solution);

  Reader rd{open_binary("run.sl4", false)};
  rd.at("STLS");
  EXPECT_EQ(rd.fields(1), (std::vector<int32_t>{2}));
  EXPECT_EQ(rd.fields(1), (std::vector<int32_t>{3}));
  const std::vector<std::vector<int32_t>> spread = {{3, 0, 0}, {1, 0, 1}};
  for (int k = 0; k < 2; ++k) {
    EXPECT_EQ(rd.fields(2), (std::vector<int32_t>{0, k + 1}));
    EXPECT_EQ(rd.text77(), pad(what[k], 77));
    EXPECT_EQ(rd.ints(), spread[static_cast<size_t>(k)]);
    EXPECT_EQ(rd.ints(), lists[static_cast<size_t>(k)]);
    const auto& c = cols[static_cast<size_t>(k)];
    EXPECT_EQ(rd.reals(), (std::vector<float>{c[0], c[2], c[3]}));
  }
  rd.at("CUMS");
  EXPECT_EQ(rd.fields(1), (std::vector<int32_t>{3}));
  EXPECT_EQ(rd.fields(2), (std::vector<int32_t>{0, 0}));
  EXPECT_EQ(rd.reals(), (std::vector<float>{21, 23, 24}));
  rd.at("VCTP");
  EXPECT_EQ(rd.letters(), (std::vector<std::string>{"p", "c", "n"}));
  EXPECT_EQ(RXINC5.ENDSOL.v, cols[2]);  // the cumulative column is left in ENDSOL
}

// The head of the result pass keeps the previous end solutions: zeros for
// every solution column in the first subinterval; in a later one (fixed
// subintervals) the end solutions of the last, the cumulative column last;
// under automatic accuracy only an accepted subinterval moves them, so the
// head leaves them alone; without their file nothing is done.
TEST_F(Results, ResultPassHeadKeepsThePreviousEndSolutions) {
  model(1);
  Rxinc5& X = RXINC5;
  S.units.en_work = open_binary("run.ens", true);
  S.units.pn_work = open_binary("run.pns", true);
  FileFlagBlock& F = file_flags();
  F.en_work_opened = F.pn_work_opened = 1;
  const std::vector<float> sub = {1, 2, 3, 4, 5}, cum = {6, 7, 8, 9, 10};
  auto pn = [&] {
    std::vector<std::vector<float>> cols;
    WQREW(S.units.pn_work, e);
    for (int k = 0; k < 2; ++k) {
      std::vector<float> v(MBNCOL, -1.0f);
      int32_t n = 0;
      std::string kb(4, ' ');
      R1R1BD(S.units.pn_work, MBNCOL, "X", v.data(), 1, n, "    ", kb, e);
      cols.push_back(v);
    }
    return cols;
  };
  // Subinterval 1: two columns of zeros.
  X.PNDSOL.v.assign(MBNCOL, 9.0f);
  R.ls.KSUBIN = 1;
  call(extrapolation_open);
  EXPECT_EQ(X.PNDSOL.v, std::vector<float>(MBNCOL, 0.0f));
  EXPECT_EQ(pn(), (std::vector<std::vector<float>>{std::vector<float>(MBNCOL, 0.0f), std::vector<float>(MBNCOL, 0.0f)}));
  // Subinterval 2: the end solutions of subinterval 1 become the previous.
  WQREW(S.units.en_work, e);
  WR1R1B(S.units.en_work, MBNCOL, sub.data(), 1, MBNCOL, 8000, "    ", e);
  WR1R1B(S.units.en_work, MBNCOL, cum.data(), 1, MBNCOL, 8000, "    ", e);
  ASSERT_FALSE(is_error(e)) << e;
  R.ls.KSUBIN = 2;
  call(extrapolation_open);
  EXPECT_EQ(X.PNDSOL.v, cum);
  EXPECT_EQ(pn(), (std::vector<std::vector<float>>{sub, cum}));
  // Under automatic accuracy the head of a later subinterval changes nothing.
  R.sw.AUTACC = 1;
  X.PNDSOL.v.assign(MBNCOL, 9.0f);
  R.ls.KSUBIN = 3;
  call(extrapolation_open);
  EXPECT_EQ(X.PNDSOL.v, std::vector<float>(MBNCOL, 9.0f));
  // Without the file of previous end solutions nothing at all.
  R.sw.AUTACC = 0;
  F.pn_work_opened = 0;
  R.ls.KSUBIN = 1;
  call(extrapolation_open);
  EXPECT_EQ(X.PNDSOL.v, std::vector<float>(MBNCOL, 9.0f));
}

// A results block before the Solution file was set up is an internal
// error of the run, not a crash, and the file is not taken as complete.
TEST_F(Results, BlockWithoutSolutionSetUpIsAnInternalError) {
  testing::Capture cap;
  EXPECT_EQ(step_solution(S, R, e), Outcome::Error);
  EXPECT_EQ(e.rfind("E-Expect the Solution file set up", 0), 0u) << e;
  // Results that could not be written leave the Solution file incomplete,
  // for the error path to delete.
  e = blanks(70);
  R.sw.LEVWNT = 1;
  EXPECT_EQ(results(S, R, e), Outcome::Error);
  EXPECT_EQ(file_flags().solution_complete, 0);
}


// The accuracy judgement of subinterval 1 (start 0, length L, end L;
// 80 percent of the judged data must agree to 4 figures) from the data
// counts of the update after extrapolation, worked by hand: 9 of 10 is 90
// percent, accepted, the next length 1.1 L; 3 of 10 (30 percent) shortens
// to the larger of (30/80) L / 1.5 and L / 2.5, that is L / 2.5; 7 of 10
// to (70/80) L / 1.5; a range failure to 0.6 L without looking at the
// counts. At the minimum length the setting stops the run or accepts.
TEST_F(Results, AccuracyJudgementAcceptsShortensAndStopsAtTheMinimum) {
  struct Case {
    const char* name;
    int32_t good, bad, updrng;
    double L;
    char msfail;
    int32_t accepted, stop;
    double S2, L2, E2;
    const char* says;
  };
  const double Lmin = 1.0e-6f, six = 0.6000000238418579;
  const Case cases[] = {
      {"accepted", 9, 1, 1, 0.25, 's', 1, 0, 0.25, 0.275, 0.525, "Accuracy for subinterval 1 is sufficient"},
      {"30 percent", 3, 7, 1, 0.25, 's', 0, 0, 0.0, 0.1, 0.1, "Reducing subinterval length"},
      {"70 percent", 7, 3, 1, 0.25, 's', 0, 0, 0.0, 0.25 * (70.0 / 80.0) / 1.5, 0.25 * (70.0 / 80.0) / 1.5,
       "Accuracy for subinterval 1 not sufficient"},
      {"range failure", 9, 1, 0, 0.25, 's', 0, 0, 0.0, six * 0.25, six * 0.25, "Reducing subinterval length"},
      {"minimum, stop", 3, 7, 1, Lmin, 's', 0, 1, 0.0, Lmin, Lmin,
       "Stopping since this subinterval not ok yet it has"},
      {"minimum, continue", 3, 7, 1, Lmin, 'c', 1, 0, Lmin, Lmin, 2 * Lmin,
       "Accepting these results (even though this interval not really successful)"},
  };
  model(0);
  Rxinc5& X = RXINC5;
  R.sw.AUTACC = 1;
  S.method.ACCPER = 80.0f;
  S.method.ACCFIG = 4;
  S.method.ACCCRI = 'd';
  S.method.MINSUB = 1.0e-6f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    e = blanks(70);
    S.updex.NFIG.assign(21, 0);
    S.updex.NFIG[4] = c.good;
    S.updex.NFIG[2] = c.bad;
    S.method.MSFAIL = c.msfail;
    R.ls.KSUBIN = 1;
    R.ls.SUBBEG = 0.0;
    R.ls.SBLEN = c.L;
    R.ls.SUBEND = c.L;
    R.ls.UPDRNG = c.updrng;
    R.minimum_length = 0;
    X.ENDSOL.v = {1, 2, 3, 4, 5};
    X.PNDSOL.v = {0, 0, 0, 0, 0};
    const std::string out = call(accuracy);
    EXPECT_EQ(R.ls.SUBACC, c.accepted);
    EXPECT_EQ(R.minimum_length, c.stop);
    EXPECT_NEAR(R.ls.SUBBEG, c.S2, 1e-12);
    EXPECT_NEAR(R.ls.SBLEN, c.L2, 1e-7 * c.L2);
    EXPECT_NEAR(R.ls.SUBEND, c.E2, 1e-7 * c.E2);
    EXPECT_NE(out.find(c.says), std::string::npos) << out;
    // The line on the accuracy reached, when the counts were looked at
    // (accepting at the minimum says so in its own words).
    const bool line = c.updrng != 0 && !(c.L == Lmin && c.msfail == 'c');
    EXPECT_EQ(out.find("Accuracy for subinterval") != std::string::npos, line) << out;
    // A redo starts again from the end solutions at the subinterval's
    // start; an accepted subinterval becomes the start of the next.
    if (c.accepted) {
      EXPECT_EQ(X.PNDSOL.v, (std::vector<float>{1, 2, 3, 4, 5}));
    } else if (!c.stop) {
      EXPECT_EQ(X.ENDSOL.v, (std::vector<float>{0, 0, 0, 0, 0}));
    }
  }
}

// The report on the equations at the end of a simulation: silent without
// warnings, a warning with a few, an error above 100 after every output
// file is written; nothing under option NWE or without a simulation.
TEST_F(Results, EquationsReportAtTheEndOfASimulation) {
  struct Case {
    int32_t notsat, dosim, warn;
    bool error, warned;
  };
  const Case cases[] = {{0, 1, 1, false, false}, {7, 1, 1, false, true}, {101, 1, 1, true, true},
                        {101, 1, 0, false, false}, {101, 0, 1, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.notsat * 100 + c.dosim * 10 + c.warn);
    e = blanks(70);
    SOLVE_COUNTS.NOTSAT = c.notsat;
    R.sw.DOSIM = c.dosim;
    S.OPT.warn_how_well = c.warn;
    testing::Capture cap;
    equations_report(S, R, e);
    const std::string out = cap.text();
    EXPECT_EQ(is_error(e), c.error) << e;
    if (c.error) {
      EXPECT_EQ(e.rfind("E-Too many equations not well satisfied", 0), 0u) << e;
    }
    EXPECT_EQ(out.find("equations not being satisfied very accurately") != std::string::npos, c.warned) << out;
  }
}


// The data updated with the extrapolated solution through the driver's
// entry, in a run of two subintervals of three Euler passes (2, 4, 6
// steps): the first subinterval writes the data the second starts from
// (set 8), and only the last one writes the user's updated data file, once.
// The pass values are a + 10 / m, whose extrapolation is exactly a.
class UpdateAfterExtrapolation : public hatest::HaTest {
 protected:
  Start S;
  driver::Run R;
  std::string e = blanks(70);
  std::vector<std::string> stel = {pad("r1", 12), pad("r2", 12)};

  void SetUp() override {
    hatest::HaTest::SetUp();
    driver_test::fresh_module_state();
    KMIRWA();
    Rxinc5& X = RXINC5;
    X.MMNST = 2;
    X.SSZ.take(2), X.ELAD.take(2), X.STNM.take(2), X.STELST.take(2);
    X.SSZ.v = {2, 3};
    X.ELAD.v = {1, 0};
    X.STNM.v = {pad("REG", 12), pad("COM", 12)};
    X.STELST.v = {'k', 'u'};
    RXINC3.MMEL = 2;
    RXINC3.STEL.take(2);
    RXINC3.STEL.v = stel;
    X.MMNFL = 2;
    X.AFN.take(18), X.AFS.take(18), X.FLRLS.take(2), X.FLLNAM.take(2), X.FLUDH1.take(2), X.FLUDST.take(2);
    X.AFS.v.assign(18, 'n');
    X.FLUDST.v = {'y', 'n'};
    X.FLLNAM.v = {pad("basedata", 20), pad("", 20)};
    X.FLUDH1.v = {"    ", "    "};
    name(2, "upd.har");
    name(8, "s8.har");
    name(8, "x8.har", 2);  // the extra data's start of the next subinterval
    for (int32_t k = 1; k <= 3; ++k) name(4 + k, "p" + std::to_string(k) + ".har");
    X.RUX.take(64), X.IUX.take(64);
    ModelTables& T = model_tables();
    T = ModelTables{};
    T.NUMCS = 2;
    T.CSNM = {pad("VAL", 12), pad("SAME", 12)};
    T.NUMFL = 1;
    T.NUMRD = 86;
    T.RDTXOR = std::string(86, 'c');
    for (int32_t& u : S.files.SPARE) WQUNIT("new", u, e);
    R.ls.NPASS = 3;
    R.ls.EXTRAP = 1;
    R.sw.MSTSL = {2, 4, 6};
    R.sw.MTHNAM = "euler ";
    R.sw.DOUD = 1;
    R.ls.NSUBIN = 2;
    R.ls.SBLEN = 0.5;
    S.method.RTUPD = 'b';
    stream();
  }
  void name(int32_t set, const std::string& n, int32_t l = 1) {
    RXINC5.AFN.v[static_cast<size_t>((l - 1) + 2 * (set - 1))] = pad(file(n), 128);
  }
  char status(int32_t set) const { return RXINC5.AFS.v[static_cast<size_t>(2 * (set - 1))]; }
  // A new Header Array file with arrays VAL (REG x COM) under VALS and
  // SAME under SAME (either left out when empty).
  void header_file(const std::string& n, const std::vector<float>& val, const std::vector<float>& same) {
    testing_common::write_val_same_file(file(n), val, same, stel, e);
  }
  // The end-of-pass files of the three passes: VAL = a + 10 / m with
  // a = 1 .. 6 + SHIFT, SAME the same in every pass.
  void passes(float shift) {
    const int m[3] = {2, 4, 6};
    for (int p = 0; p < 3; ++p) {
      std::vector<float> v;
      for (int a = 1; a <= 6; ++a) v.push_back(static_cast<float>(a) + shift + 10.0f / static_cast<float>(m[p]));
      header_file("p" + std::to_string(p + 1) + ".har", v, {7, 8, 9, 10, 11, 12});
    }
  }
  // The Auxiliary Statement file's stream: one Header Array logical file
  // with the updated array VAL and the array SAME.
  void stream() {
    const int32_t u = open_binary("s.axs", true);
    testing_common::write_update_stream(u, false, true, 'd');
    close(u);
    S.units.axs = open_binary("s.axs", false);
  }
  std::vector<float> read(const std::string& n, const std::string& h) {
    return testing_common::read_six(file(n), h, e);
  }
  // A stream with a range test of VAL (VAL >= 0), the passes holding
  // a - 3 (the first value -2), and the update after extrapolation of
  // subinterval 1.
  std::string out_of_range(int32_t autacc) {
    close(S.units.axs);
    std::filesystem::remove(file("s.axs"));
    const int32_t u = open_binary("s.axs", true);
    testing_common::write_update_stream(u, true, false, 'd');
    close(u);
    S.units.axs = open_binary("s.axs", false);
    passes(-3.0f);
    R.sw.AUTACC = autacc;
    R.ls.KSUBIN = 1;
    R.ls.UPDRNG = 1;
    testing::Capture cap;
    extrapolated_update(S, R, e);
    return cap.text();
  }
  bool has(const std::string& n, const std::string& h) {
    read(n, h);
    const bool found = !is_error(e);
    e = blanks(70);
    return found;
  }
};

TEST_F(UpdateAfterExtrapolation, EarlierSubintervalsFeedTheNextAndTheLastWritesTheUpdatedFileOnce) {
  header_file("upd.har", {}, {});
  // Subinterval 1: the extrapolated values 1 .. 6 go to set 8 only.
  passes(0.0f);
  R.ls.KSUBIN = 1;
  R.ls.UPDRNG = 1;
  std::string out;
  {
    testing::Capture cap;
    ASSERT_EQ(extrapolated_update(S, R, e), Outcome::GoOn);
    out = cap.text();
  }
  ASSERT_FALSE(is_error(e)) << e << out;
  const std::vector<float> s8 = read("s8.har", "VALS");
  for (int a = 0; a < 6; ++a) EXPECT_NEAR(s8[static_cast<size_t>(a)], a + 1.0f, 1e-4) << a;
  EXPECT_EQ(status(8), 'k');
  EXPECT_EQ(status(2), 'n');
  EXPECT_FALSE(has("upd.har", "VALS"));
  for (int32_t s : {5, 6, 7}) EXPECT_EQ(status(s), 'n') << "the end-of-pass files are deleted";
  EXPECT_EQ(R.ls.UPDRNG, 1);
  // Every value judged in three passes: the counts the accuracy reads.
  int32_t judged = 0;
  for (int32_t n : S.updex.NFIG) judged += n;
  EXPECT_EQ(judged, 6);
  EXPECT_EQ(count_of(out, "(Beginning the update after the extrapolation.)"), 1);

  // Subinterval 2, the last: the values 11 .. 16 go to the updated file.
  passes(10.0f);
  R.ls.KSUBIN = 2;
  {
    testing::Capture cap;
    ASSERT_EQ(extrapolated_update(S, R, e), Outcome::GoOn);
    out = cap.text();
  }
  ASSERT_FALSE(is_error(e)) << e << out;
  const std::vector<float> upd = read("upd.har", "VALS");
  for (int a = 0; a < 6; ++a) EXPECT_NEAR(upd[static_cast<size_t>(a)], a + 11.0f, 1e-4) << a;
  EXPECT_EQ(read("upd.har", "SAME"), (std::vector<float>{7, 8, 9, 10, 11, 12}));
  EXPECT_EQ(status(2), 'k');
  // Set 8 still holds what the first subinterval wrote.
  EXPECT_NEAR(read("s8.har", "VALS")[0], 1.0f, 1e-4);
}

// An extrapolated value out of its range without automatic accuracy ends
// the run; under automatic accuracy it clears the range flag, which makes
// the accuracy judgement redo the subinterval.
TEST_F(UpdateAfterExtrapolation, ValueOutOfRangeStopsARunWithoutAutomaticAccuracy) {
  const std::string out = out_of_range(0);
  EXPECT_EQ(e.rfind("E-Extrap value out of range", 0), 0u) << e << out;
}

TEST_F(UpdateAfterExtrapolation, ValueOutOfRangeUnderAutomaticAccuracyAsksForARedo) {
  const std::string out = out_of_range(1);
  EXPECT_FALSE(is_error(e)) << e << out;
  EXPECT_EQ(R.ls.UPDRNG, 0);
  EXPECT_EQ(S.updex.ACCEPT, 0);
  // The judgement then shortens the subinterval to 0.6 of its length.
  R.ls.SUBBEG = 0.0, R.ls.SBLEN = 0.5, R.ls.SUBEND = 0.5;
  RXINC5.MBNCOL = 0;
  testing::Capture cap;
  ASSERT_EQ(accuracy(S, R, e), Outcome::GoOn);
  EXPECT_FALSE(is_error(e)) << e << cap.text();
  EXPECT_EQ(R.ls.SUBACC, 0);
  EXPECT_NEAR(R.ls.SBLEN, 0.6000000238418579 * 0.5, 1e-12);
}


// The normal end of a simulation, as the stop leaves it: with a few
// equations not satisfied very accurately the run still ends with code 0;
// above 100 the report's error, raised after every output file was
// reported, ends it with code 1. Without a simulation there is no report.
TEST(EndOfRun, TooManyEquationWarningsEndTheRunWithCode1) {
  struct Case {
    int32_t notsat, dosim, code;
  };
  for (const Case& c : {Case{7, 1, 0}, Case{101, 1, 1}, Case{101, 0, 0}}) {
    SCOPED_TRACE(c.notsat * 10 + c.dosim);
    EXPECT_EXIT(
        {
          testing_common::set_terminal_run_settings();
          // The elapsed-time clock counts from the start date of the run.
          const std::time_t now = std::time(nullptr);
          std::tm local{};
          localtime_r(&now, &local);
          set_start_date(local.tm_yday + 1, local.tm_year + 1900);
          Start S;
          driver::Run R;
          R.sw.DOSIM = c.dosim;
          SOLVE_COUNTS.NOTSAT = c.notsat;
          std::string e = blanks(70);
          end_of_run(S, R, e);
        },
        ::testing::ExitedWithCode(c.code), "");
  }
}


// Whole runs under automatic accuracy: the loops with every phase but the
// judgement replaced by a double, the judgement the real one, fed with the
// data counts of the update after extrapolation (right[k] of 10 results
// agree to the required 4 figures at each attempt, 80 percent asked for).
// The subintervals and lengths are worked by hand from the growth and
// shortening rules: start 0, length 1/2.
class AutomaticAccuracyRun : public ::testing::Test {
 protected:
  struct Attempt {
    int32_t KSUBIN, KATTMP, NSUBIN;
    double S, L, E;
  };
  Start S;
  driver::Run R;
  std::vector<Attempt> seen;
  int32_t results = 0;
  std::string output, e = blanks(70);

  Outcome run(const std::vector<int32_t>& right, char msfail, float lmin) {
    testing_common::set_terminal_run_settings();
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    set_start_date(local.tm_yday + 1, local.tm_year + 1900);
    R.sw.DOEQ = R.sw.DOSIM = R.sw.DOUD = 1;
    R.sw.AUTACC = 1;
    R.sw.LEVWNT = 0;
    R.sw.MTHNAM = "gragg ";
    R.sw.MSTSL = {2, 4, 6};
    R.ls.NPASS = 3;
    R.ls.EXTRAP = 1;
    R.ls.NSUBIN = 2;
    S.method.ACCPER = 80.0f;
    S.method.ACCFIG = 4;
    S.method.ACCCRI = 'd';
    S.method.MINSUB = lmin;
    S.method.MSFAIL = msfail;
    prepare_loops(R);
    Phases P;
    P.extrapolated_update = [&](driver::Run& Rn, std::string&) {
      const size_t k = std::min(seen.size(), right.size() - 1);
      S.updex.NFIG.assign(21, 0);
      S.updex.NFIG[4] = right[k];
      S.updex.NFIG[2] = 10 - right[k];
      (void)Rn;
      return Outcome::GoOn;
    };
    P.accuracy = [&](driver::Run& Rn, std::string& E) {
      const LoopState& L = Rn.ls;
      seen.push_back({L.KSUBIN, L.KATTMP, L.NSUBIN, L.SUBBEG, L.SBLEN, L.SUBEND});
      return accuracy(S, Rn, E);
    };
    P.convergence = [](driver::Run& Rn, std::string& E) {
      const LoopState& L = Rn.ls;
      const std::vector<std::string> none;
      Store<float> empty;
      Store<char> letters;
      KMCRMV(Rn.sw.AUTACC, L.SUBACC, Rn.minimum_length, L.NSUBIN, L.KSUBIN, L.SUBBEG, L.SBLEN, 0, none, {}, 0, 0,
             empty, empty, empty, empty, letters, E);
      return Outcome::GoOn;
    };
    P.results = [&](driver::Run&, std::string&) {
      ++results;
      return Outcome::GoOn;
    };
    testing::Capture cap;
    const Outcome o = run_loops(R, P, e);
    output = cap.text();
    return o;
  }
  void expect(const std::vector<Attempt>& want) {
    ASSERT_EQ(seen.size(), want.size()) << output;
    for (size_t k = 0; k < want.size(); ++k) {
      SCOPED_TRACE(k + 1);
      EXPECT_EQ(seen[k].KSUBIN, want[k].KSUBIN);
      EXPECT_EQ(seen[k].KATTMP, want[k].KATTMP);
      EXPECT_EQ(seen[k].NSUBIN, want[k].NSUBIN);
      EXPECT_NEAR(seen[k].S, want[k].S, 1e-12);
      EXPECT_NEAR(seen[k].L, want[k].L, 1e-12);
      EXPECT_NEAR(seen[k].E, want[k].E, 1e-12);
    }
  }
};

// 3 of 10 first: the length falls to 1/2 / 2.5 = 0.2 and subinterval 1 is
// redone; then 9 of 10 every time: each accepted length grows by 10 per
// cent (0.22, 0.242, 0.2662), the fifth is cut to end at 1, and the run
// ends after subinterval 5 with its results.
TEST_F(AutomaticAccuracyRun, RejectedThenAcceptedSubintervalsUpToTheEnd) {
  EXPECT_EQ(run({3, 9}, 's', 1.0e-6f), Outcome::EndOfRun) << e << output;
  expect({{1, 1, 2, 0.0, 0.5, 0.5},
          {1, 2, 2, 0.0, 0.2, 0.2},
          {2, 3, 3, 0.2, 0.22, 0.42},
          {3, 4, 4, 0.42, 0.242, 0.662},
          {4, 5, 5, 0.662, 0.2662, 0.9282},
          {5, 6, 5, 0.9282, 1.0 - 0.9282, 1.0}});
  EXPECT_EQ(results, 1);
  EXPECT_EQ(R.ls.SUBBEG, 1.0);
  EXPECT_EQ(count_of(output, "Redoing subinterval number 1."), 1) << output;
  EXPECT_EQ(count_of(output, "Redoing subinterval"), 1);
  EXPECT_EQ(count_of(output, "(hopefully the last subinterval)"), 1);
  EXPECT_EQ(count_of(output, "(Now have completed the whole simulation.)"), 1);
}

// Never accurate enough, with a minimum length of 0.3 (in single
// precision): the first rejection would shorten to 0.2 and is raised to the
// minimum; at the minimum the stop setting ends the run with the error of
// insufficient accuracy and no results.
TEST_F(AutomaticAccuracyRun, InaccurateAtTheMinimumLengthStops) {
  const double m = 0.3f;
  EXPECT_EQ(run({3}, 's', 0.3f), Outcome::Error) << output;
  EXPECT_EQ(e.rfind("E-Insufficient accuracy", 0), 0u) << e;
  expect({{1, 1, 2, 0.0, 0.5, 0.5}, {1, 2, 2, 0.0, m, m}});
  EXPECT_EQ(results, 0);
  EXPECT_EQ(count_of(output, "Stopping since this subinterval not ok yet it has"), 1) << output;
}

// The same with the continue setting: every subinterval at the minimum
// length is accepted, three of length m and the last one of 1 - 3 m; the
// message of accepting them comes while another subinterval of length m
// still fits (after the first two).
TEST_F(AutomaticAccuracyRun, InaccurateAtTheMinimumLengthContinues) {
  const double m = 0.3f;
  EXPECT_EQ(run({3}, 'c', 0.3f), Outcome::EndOfRun) << e << output;
  expect({{1, 1, 2, 0.0, 0.5, 0.5},
          {1, 2, 2, 0.0, m, m},
          {2, 3, 3, m, m, 2 * m},
          {3, 4, 4, 2 * m, m, 3 * m},
          {4, 5, 4, 3 * m, 1.0 - 3 * m, 1.0}});
  EXPECT_EQ(results, 1);
  EXPECT_EQ(count_of(output, "Accepting these results (even though this interval not really successful)"), 2)
      << output;
}

}  // namespace
}  // namespace novek::driver
