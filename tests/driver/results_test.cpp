// The end of a subinterval and of a simulation as the run driver does it:
// the Solution file's results blocks written through the driver's entries
// and read back record by record, the accuracy judgement of a subinterval
// and the report on the equations at the end of a simulation.
//
// The model: three Solution variables p(3) ("c", percentage change,
// levels 50), d(1) ("b", change, levels 10) and n(1) ("c", neither, no
// levels values). The cumulatively-retained components are p1, p3 and d,
// so every block holds three values. Expected levels worked by hand:
// a percentage change x turns 50 into 50 (1 + x / 100), a change x turns
// 10 into 10 + x.
#include "driver/results.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "cmdfile/runkinds.h"
#include "files/datarecords.h"
#include "files/headerarray/hafile.h"
#include "files/headerarray/hatest.h"
#include "host/hostfile.h"
#include "linsys/residual.h"
#include "modules/simarrays.h"
#include "modules/stores.h"
#include "multistep/levels.h"
#include "runctl/text.h"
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
  R.ls.KMSTSL = 1, R.ls.KSTEPA = 2;
  out += call(step_solution);
  R.ls.KMSTSL = 2, R.ls.KSTEPA = 4;
  out += call(step_solution);
  out += call(cumulative_block);
  out += call(results);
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

// A results block before the Solution file was set up is an internal
// error of the run, not a crash.
TEST_F(Results, BlockWithoutSolutionSetUpIsAnInternalError) {
  testing::Capture cap;
  EXPECT_EQ(step_solution(S, R, e), Outcome::Error);
  EXPECT_EQ(e.rfind("E-Expect the Solution file set up", 0), 0u) << e;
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

}  // namespace
}  // namespace novek::driver
