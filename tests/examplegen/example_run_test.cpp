// The generated example run end to end: novek carries out the data
// statements of the data-only Command file at two sizes, and the values it
// writes satisfy the accounting identities, which are worked out here from
// the base data independently of the program's formulas.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>

#include "common/command.h"
#include "common/hostunits.h"
#include "common/runstart.h"
#include "common/tempdir.h"
#include "examplegen/accounts.h"
#include "examplegen/model.h"
#include "files/datarecords.h"
#include "files/headerarray/hafile.h"
#include "files/headerarray/realarrays.h"
#include "files/units.h"
#include "host/hostfile.h"
#include "runctl/text.h"

namespace novek {
namespace {

using testing::TempDir;

using Ran = testing::CommandRun;
using testing::run_in;

size_t count_of(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// Equal to a relative TOL of the larger magnitude (1e-4 for the base data:
// single precision sums of up to a few thousand terms).
#define EXPECT_CLOSE_TO(a, b, tol, what)                                                \
  do {                                                                                  \
    const double x_ = (a), y_ = (b);                                                    \
    EXPECT_NEAR(x_, y_, (tol) * std::max({std::fabs(x_), std::fabs(y_), 1e-3})) << what; \
  } while (0)
#define EXPECT_CLOSE(a, b, what) EXPECT_CLOSE_TO(a, b, tol, what)

class ExampleRun : public ::testing::TestWithParam<std::pair<int, int>> {
 protected:
  void SetUp() override {
    testing_common::set_terminal_run_settings();
    std::string e;
    int32_t u = 0;
    WQUNIT("begin", u, e);
  }
  void TearDown() override { host::close_all_units(); }

  int32_t open(const std::string& name) {
    int rc = -1;
    const int32_t u = testing::open_binary_read(dir.file(name), rc);
    EXPECT_EQ(rc, 0) << name;
    return u;
  }

  // The N values of coefficient number C at its header on UNIT.
  std::vector<double> values(int32_t unit, int c, size_t n) { return simtest::har_values(unit, c, n); }

  // The accounting identities of the data on DATA_FILE, with the values a
  // data-only run computed from them on SUMMARY_FILE, each to a relative
  // TOL, the regions' income and spending to INCOME_TOL and the world's
  // saving and net investment to SAVING_TOL; with BASE also the fuels' one price per fuel,
  // true of the base data only (a simulation changes each user's fuel
  // price). The trade identities are check_trade's.
  void check_accounts(int R, int C, const std::string& data_file, const std::string& summary_file, double tol,
                      double income_tol, double saving_tol, bool base_data) {
  const size_t r_ = static_cast<size_t>(R), c_ = static_cast<size_t>(C), E = 5, P = c_ + 1;
  const size_t NE = static_cast<size_t>(std::clamp(C / 2, 3, 5));
  const int32_t base = open(data_file), out = open(summary_file);
  auto data = [&](int c, size_t n) { return values(base, c, n); };
  auto written = [&](int c, size_t n) { return values(out, c, n); };
  const auto VDGM = data(5, c_ * r_), VDPM = data(9, c_ * r_);
  const auto EVOA = data(12, E * r_), EVFA = data(13, E * P * r_), VDFA = data(14, c_ * P * r_),
             VIFA = data(15, c_ * P * r_), VFM = data(16, E * P * r_), VDFM = data(18, c_ * P * r_),
             VXMD = data(23, c_ * r_ * r_), VST = data(24, NE * r_), SAVE = data(3, r_);
  const simtest::IncomeAccounts accounts = simtest::income_accounts(dir.file(data_file), R, C);
  const auto VFA = written(26, (E + c_) * P * r_), VOA = written(27, (E + P) * r_), VOM = written(29, (E + P) * r_),
             INCOME = written(36, r_), PRIVEXP = written(35, r_), GOVEXP = written(33, r_),
             NETINV = written(30, r_);
  auto ijr = [&](size_t i, size_t j, size_t r) { return i + c_ * (j + P * r); };
  auto ejr = [&](size_t e, size_t j, size_t r) { return e + E * (j + P * r); };
  auto irs = [&](size_t i, size_t r, size_t s) { return i + c_ * (r + r_ * s); };
  auto ir = [&](size_t i, size_t r) { return i + c_ * r; };
  const size_t A = E + P;  // the all-commodities set: endowments, commodities, capital goods
  // Output and endowment income taxes are never negative: on the base data
  // to rounding; on updated data to twice INCOME_TOL of the flow. The
  // standard closure keeps profits at zero and the endowments' markets
  // cleared (their slacks exogenous), so that a producer's sales and costs,
  // and an endowment's income and its uses, move together (the implied
  // output tax drifted by up to 1.8 per cent at 4 x 7 with the slacks
  // endogenous before, and by up to 0.018 per cent at 6 x 12 while the
  // technology inside the firms' nests reached their demands but not the
  // nests' prices).
  const double slack = base_data ? 1e-6 : 2 * income_tol;

  double world_save = 0.0, world_inv = 0.0;
  for (size_t r = 0; r < r_; ++r) {
    // Costs: every producer's output at agent prices is the cost of its
    // inputs and endowments; its value at market prices is no lower, and
    // the capital good carries no output tax.
    for (size_t j = 0; j < P; ++j) {
      double cost = 0.0, vfa = 0.0;
      for (size_t e = 0; e < E; ++e) cost += EVFA[ejr(e, j, r)];
      for (size_t i = 0; i < c_; ++i) cost += VDFA[ijr(i, j, r)] + VIFA[ijr(i, j, r)];
      for (size_t k = 0; k < E + c_; ++k) vfa += VFA[k + (E + c_) * (j + P * r)];
      EXPECT_CLOSE(VOA[E + j + A * r], cost, "costs of producer " << j << " in region " << r);
      EXPECT_CLOSE(vfa, cost, "purchases of producer " << j << " in region " << r);
      EXPECT_GE(VOM[E + j + A * r], VOA[E + j + A * r] * (1 - slack)) << "producer " << j << " in region " << r;
    }
    EXPECT_CLOSE(VOM[E + c_ + A * r], VOA[E + c_ + A * r], "capital goods in region " << r);
    // Markets: domestic output is domestic use, exports and margin supply;
    // composite imports are the bilateral imports at market prices.
    for (size_t i = 0; i < c_; ++i) {
      double use = VDPM[ir(i, r)] + VDGM[ir(i, r)] + (i < NE ? VST[i + NE * r] : 0.0);
      for (size_t j = 0; j < P; ++j) use += VDFM[ijr(i, j, r)];
      for (size_t s = 0; s < r_; ++s) use += VXMD[irs(i, r, s)];
      EXPECT_CLOSE(VOM[E + i + A * r], use, "sales of " << i << " in region " << r);
    }
    for (size_t e = 0; e < E; ++e) {
      double uses = 0.0;
      for (size_t j = 0; j < P; ++j) uses += VFM[ejr(e, j, r)];
      EXPECT_CLOSE(VOM[e + A * r], uses, "endowment " << e << " in region " << r);
      EXPECT_LE(EVOA[e + E * r], VOM[e + A * r] * (1 + slack)) << "endowment " << e << " in region " << r;
    }
    // Incomes: endowment income less depreciation plus every tax the region
    // collects is what it spends and saves (worked out from the flows), and
    // the run's INCOME, private and government spending are those.
    EXPECT_CLOSE_TO(INCOME[r], accounts.income[r], income_tol, "income of region " << r);
    EXPECT_CLOSE_TO(accounts.income[r], accounts.spending[r], income_tol, "spending of region " << r);
    EXPECT_CLOSE_TO(INCOME[r], PRIVEXP[r] + GOVEXP[r] + SAVE[r], income_tol, "spending of region " << r);
    EXPECT_GT(SAVE[r], 0.0);
    EXPECT_GT(NETINV[r], 0.0);
    world_save += SAVE[r];
    world_inv += NETINV[r];
  }
  EXPECT_CLOSE_TO(world_save, world_inv, saving_tol, "world saving and net investment");
  EXPECT_CLOSE_TO(accounts.world_saving, accounts.world_investment, saving_tol, "world saving and investment");
  if (!base_data) return;

  // Energy: the fuels' quantities are their values net of the (small)
  // carbon taxes at one price per fuel, and each purchase holds its carbon
  // tax, the tax per tonne (C00206) times the CO2 (C00199, per unit) of the
  // quantity bought.
  const auto VDFANT = data(200, NE * c_ * r_), QD = data(214, NE * c_ * r_), TD = data(206, r_);
  const auto CO2 = simtest::har_coefficient(dir.file("baseparm.har"), 199, NE);
  for (size_t q = 0; q < NE; ++q) {
    const double price = VDFANT[q] / QD[q];
    for (size_t r = 0; r < r_; ++r)
      for (size_t j = 0; j < c_; ++j) {
        const size_t x = q + NE * (j + c_ * r);
        const double tax = TD[r] * CO2[q] * QD[x];
        EXPECT_NEAR(VDFA[ijr(q, j, r)] - VDFANT[x], tax, 1e-4 * tax) << "fuel " << q << " in " << j << ", " << r;
        EXPECT_CLOSE(VDFANT[x] / QD[x], price, "price of fuel " << q);
      }
  }
  }

  // Carries out the data statements on the updated data file UPDATED (the
  // data-only Command file with its base data file replaced), writing
  // summary.har.
  void data_only_run(const std::string& updated) {
    std::string cmf = testing::file_text(dir.file("novek.cmf"));
    for (const auto& [from, to] : {std::pair<std::string, std::string>{"basedata.har", updated},
                                   {"novek.log", "updated.log"},
                                   {"novek.dis", "updated.dis"}}) {
      const auto at = cmf.find(from);
      ASSERT_NE(at, std::string::npos) << from;
      cmf.replace(at, from.size(), to);
    }
    {
      std::ofstream f(dir.file("updated.cmf"));
      f << cmf;
    }
    const Ran again = run_cmf("updated.cmf");
    ASSERT_EQ(again.rc, 0) << again.out;
  }

  // The trade identities of the data on DATA_FILE, from its own arrays, each
  // to a relative TOL of its larger side:
  //   - imports: the bilateral imports of each good at the importer's
  //     market prices (VIMS, summed over the sources) are its composite
  //     imports, the firms', households' and government's (VIFM, VIPM,
  //     VIGM);
  //   - routes: an importer's flow at world prices (VIWS) is the exporter's
  //     (VXWD) plus the margins used on it (VTMFSD, summed over the margin
  //     goods);
  //   - margins: the world's use of each margin good on all routes is the
  //     regions' supply of it (VST).
  // Returns the largest relative change of VIMS from BASE_FILE (0 without
  // one), which shows that the run moved the trade flows.
  double check_trade(int R, int C, const std::string& data_file, double tol, const std::string& base_file = "") {
    const size_t r_ = static_cast<size_t>(R), c_ = static_cast<size_t>(C), P = c_ + 1;
    const size_t NE = static_cast<size_t>(std::clamp(C / 2, 3, 5));
    const int32_t u = open(data_file);
    auto data = [&](int c, size_t n) { return values(u, c, n); };
    const auto VIGM = data(7, c_ * r_), VIPM = data(11, c_ * r_), VIFM = data(17, c_ * P * r_),
               VIMS = data(20, c_ * r_ * r_), VIWS = data(21, c_ * r_ * r_), VXWD = data(22, c_ * r_ * r_),
               VST = data(24, NE * r_), VTM = data(113, NE * c_ * r_ * r_);
    auto irs = [&](size_t i, size_t r, size_t s) { return i + c_ * (r + r_ * s); };
    for (size_t s = 0; s < r_; ++s)
      for (size_t i = 0; i < c_; ++i) {
        double flows = 0.0, users = VIPM[i + c_ * s] + VIGM[i + c_ * s];
        for (size_t r = 0; r < r_; ++r) flows += VIMS[irs(i, r, s)];
        for (size_t j = 0; j < P; ++j) users += VIFM[i + c_ * (j + P * s)];
        EXPECT_CLOSE(flows, users, data_file << ": imports of " << i << " into " << s);
      }
    std::vector<double> use(NE, 0.0), supply(NE, 0.0);
    for (size_t s = 0; s < r_; ++s)
      for (size_t r = 0; r < r_; ++r)
        for (size_t i = 0; i < c_; ++i) {
          double m = 0.0;
          for (size_t q = 0; q < NE; ++q) {
            m += VTM[q + NE * irs(i, r, s)];
            use[q] += VTM[q + NE * irs(i, r, s)];
          }
          EXPECT_CLOSE(VIWS[irs(i, r, s)], VXWD[irs(i, r, s)] + m,
                       data_file << ": margins on " << i << " from " << r << " to " << s);
        }
    for (size_t r = 0; r < r_; ++r)
      for (size_t q = 0; q < NE; ++q) supply[q] += VST[q + NE * r];
    for (size_t q = 0; q < NE; ++q) EXPECT_CLOSE(use[q], supply[q], data_file << ": world margins of " << q);
    double moved = 0.0;
    if (!base_file.empty()) {
      const auto before = values(open(base_file), 20, c_ * r_ * r_);
      for (size_t k = 0; k < before.size(); ++k) moved = std::max(moved, std::fabs(VIMS[k] / before[k] - 1.0));
    }
    return moved;
  }

  // Writes the R x C example made with SEED into the test's folder.
  Ran generate(int R, int C, int seed) const {
    return run_in(dir.path(), std::string(NOVEK_EXAMPLE_EXE) + " --regions " + std::to_string(R) + " --commodities " +
                                  std::to_string(C) + " --seed " + std::to_string(seed) + " --out .");
  }

  // Runs the program on the Command file CMF in the test's folder.
  Ran run_cmf(const std::string& cmf) const { return run_in(dir.path(), std::string(NOVEK_EXE) + " -cmf " + cmf); }

  TempDir dir;
};


TEST_P(ExampleRun, DataOnlyRunCompletesAndItsOutputsBalance) {
  const auto [R, C] = GetParam();
  const Ran gen = generate(R, C, 5);
  ASSERT_EQ(gen.rc, 0) << gen.out;
  const Ran run = run_cmf("novek.cmf");
  ASSERT_EQ(run.rc, 0) << run.out;
  EXPECT_NE(run.out.find("(The program has completed without error.)"), std::string::npos);
  // No error or warning line; the four assertions tested, the 35 range
  // tests made; the displays and the summary file written.
  EXPECT_EQ(run.out.find("%%"), std::string::npos) << run.out;
  for (const char* a : {"QDINT is zero if VDFA_NT is zero", "QIINT is zero if VIFA_NT is zero",
                        "QDCON is zero if VDPA_NT is zero", "QICON is zero if VIPA_NT is zero"})
    EXPECT_EQ(count_of(run.out, std::string(" Assertion '") + a + "'"), 1u) << a;
  EXPECT_EQ(count_of(run.out, "are in the required range.)"), 35u);
  EXPECT_EQ(count_of(run.out, "not in the required range"), 0u);
  const std::string dis = testing::file_text(dir.file("novek.dis"));
  EXPECT_NE(dis.find("Display of (all of) 'C00031'"), std::string::npos);
  EXPECT_NE(dis.find("Display of (all of) 'C00037(REG)'"), std::string::npos);
  ASSERT_TRUE(std::filesystem::exists(dir.file("summary.har")));

  check_accounts(R, C, "basedata.har", "summary.har", 1e-4, 1e-4, 1e-4, true);
  check_trade(R, C, "basedata.har", 1e-5);
}

// The Johansen run of the standard closure with its two shocks (1 and 2
// per cent): every equation solved accurately, no updated value out of its
// range, every value of the updated data within 20 per cent of its base
// value (ten times the larger shock; the firms' fuel quantities move most,
// by up to 4.5, 4.8 and 4.9 per cent at 3 x 5, 4 x 7 and 6 x 12), and the updated
// data balanced to rounding: their trade identities, and a data-only run on
// them satisfies the other accounting identities of the base data,
// incomes and spending and the world's saving and investment among them.
TEST_P(ExampleRun, JohansenRunIsAccurateAndItsUpdatedDataBalance) {
  const auto [R, C] = GetParam();
  const Ran gen = generate(R, C, 1);
  ASSERT_EQ(gen.rc, 0) << gen.out;
  const Ran run = run_cmf("johansen.cmf");
  ASSERT_EQ(run.rc, 0) << run.out;
  EXPECT_NE(run.out.find("(The program has completed without error.)"), std::string::npos);
  EXPECT_EQ(count_of(run.out, "not satisfied very accurately"), 0u);
  EXPECT_EQ(count_of(run.out, "%% Test that"), 0u);
  EXPECT_EQ(count_of(run.out, "range-check warnings"), 0u);
  EXPECT_EQ(count_of(run.out, "%%W"), 0u);

  std::string e;
  const example::Model m = example::build_model({R, C, 1}, e);
  ASSERT_EQ(e, "");
  const int32_t base = open("basedata.har"), updated = open("johansen-basedata.upd");
  int arrays = 0;
  for (int n = 1; n <= static_cast<int>(m.coefs.size()); ++n) {
    const example::Coef& k = m.coef(n);
    if (!k.data || k.file != example::kFileData || k.type != 'r') continue;
    size_t size = 1;
    for (int32_t d : k.dims) size *= static_cast<size_t>(d);
    const auto before = values(base, n, size), after = values(updated, n, size);
    for (size_t i = 0; i < size; ++i)
      if (std::fabs(before[i]) > 1e-6) {
        EXPECT_LE(std::fabs(after[i] / before[i] - 1.0), 0.2) << "C" << n << " at " << i << ": " << before[i]
                                                              << " to " << after[i];
      }
    ++arrays;
  }
  EXPECT_GT(arrays, 40);

  // Levels results: the variables named after a coefficient an update
  // changes (p_VDFA_NT for VDFA_NT, C00200, ..., c_CO2TAXD for CO2TAXD,
  // C00206, ...) carry that coefficient's values before the simulation,
  // which are the base data, and after it, which are the updated data.
  {
    const int32_t sl4 = open("johansen.sl4");
    auto array = [&](const char* key, std::vector<float>& v) {
      std::string kb(4, ' '), err;
      POSFIL(sl4, key, err);
      ASSERT_EQ(err, "") << key;
      v.assign(100000, 0.0f);
      int32_t n = 0;
      R1R1BD(sl4, static_cast<int32_t>(v.size()), "test", v.data(), 1, n, "    ", kb, err);
      ASSERT_EQ(err, "") << key;
      v.resize(static_cast<size_t>(n));
    };
    std::vector<float> before, after;
    ASSERT_NO_FATAL_FAILURE(array("LEVB", before));
    ASSERT_NO_FATAL_FAILURE(array("LEVA", after));
    std::vector<double> want_before, want_after;
    // In variable order: p_VDFA_NT, p_VIFA_NT, p_VDPA_NT, p_VIPA_NT (283-286),
    // c_CO2TAXD, c_CO2TAXM (289, 290), p_qDINT .. p_qICON (297-300).
    for (int n : {200, 201, 202, 203, 206, 207, 214, 215, 216, 217}) {
      size_t size = 1;
      for (int32_t d : m.coef(n).dims) size *= static_cast<size_t>(d);
      for (double x : values(base, n, size)) want_before.push_back(x);
      for (double x : values(updated, n, size)) want_after.push_back(x);
    }
    ASSERT_EQ(before.size(), want_before.size());
    ASSERT_EQ(after.size(), want_after.size());
    for (size_t i = 0; i < before.size(); ++i) {
      EXPECT_CLOSE_TO(before[i], want_before[i], 1e-6, "pre-simulation level " << i);
      EXPECT_CLOSE_TO(after[i], want_after[i], 1e-5, "post-simulation level " << i);
    }
  }

  // The trade identities hold to rounding: their linear forms are implied
  // by the trade equations, and an update moves each flow by its own
  // linear change.
  EXPECT_GT(check_trade(R, C, "johansen-basedata.upd", 1e-5, "basedata.har"), 1e-3);
  ASSERT_NO_FATAL_FAILURE(data_only_run("johansen-basedata.upd"));
  // The incomes and the world's saving hold to rounding: the equations of
  // income (factor income less depreciation plus the tax ratios' changes),
  // of its split between private spending, government spending and saving,
  // of the world's saving, and the nests' prices and the unit costs, which
  // take every technology the demands take, imply the identities' linear
  // forms. (With the nests' prices blind to the technology of intermediate
  // inputs they were off by up to 0.077 per cent of income and 0.27 per
  // cent of saving at 3 x 5.)
  check_accounts(R, C, "johansen-basedata.upd", "summary.har", 1e-4, 1e-6, 1e-6, false);
}

// With extra WRITE statements of every coefficient a formula computes, the
// data-only run evaluates every formula of the eleven groups on the
// generated data, and every value is a finite number; the world's net
// investment (GLOBINV) is its saving.
TEST_P(ExampleRun, EveryFormulaGivesFiniteValues) {
  const auto [R, C] = GetParam();
  const Ran gen = generate(R, C, 2);
  ASSERT_EQ(gen.rc, 0) << gen.out;
  std::string e;
  const example::Model m = example::build_model({R, C, 2}, e);
  ASSERT_EQ(e, "");
  std::string extra = "xfile (new) allout \"allcoef.har\" ;\nfile allout = allcoef.har ;\n";
  std::vector<int> computed;
  for (int n = 1; n <= static_cast<int>(m.coefs.size()); ++n)
    if (m.coef(n).storage && !m.coef(n).data) computed.push_back(n);
  char line[96];
  for (int n : computed) {
    std::snprintf(line, sizeof line, "xwrite C%05d to file allout header \"C%03d\" ;\n", n, n);
    extra += line;
  }
  {
    std::ofstream f(dir.file("novek.cmf"), std::ios::app);
    f << extra;
  }
  const Ran run = run_cmf("novek.cmf");
  ASSERT_EQ(run.rc, 0) << run.out;
  EXPECT_EQ(run.out.find("%%"), std::string::npos) << run.out;
  // 316 formulas and the set formula, each echoed once.
  EXPECT_EQ(count_of(run.out, "  Formula for "), 317u);
  const int32_t all = open("allcoef.har");
  for (int n : computed) {
    size_t size = 1;
    for (int32_t d : m.coef(n).dims) size *= static_cast<size_t>(d);
    const auto v = values(all, n, size);
    for (size_t k = 0; k < v.size(); ++k) ASSERT_TRUE(std::isfinite(v[k])) << "C" << n << " at " << k;
  }
  const auto SAVE = values(open("basedata.har"), 3, static_cast<size_t>(R));
  double world = 0.0;
  for (double x : SAVE) world += x;
  EXPECT_CLOSE_TO(values(all, 31, 1)[0], world, 1e-4, "GLOBINV");
}

INSTANTIATE_TEST_SUITE_P(Sizes, ExampleRun, ::testing::Values(std::pair{3, 5}, std::pair{4, 7}, std::pair{6, 12}));

// The Gragg 2-4-6 run with extrapolation and automatic accuracy: it
// completes, and its updated data keep every identity to rounding, the
// trade identities, incomes and spending and the world's saving and
// investment among them (each of its steps keeps their linear forms, and
// the extrapolation combines the passes' updated data linearly).
class GraggRun : public ExampleRun {};

TEST_P(GraggRun, UpdatedDataKeepEveryIdentity) {
  const auto [R, C] = GetParam();
  const Ran gen = generate(R, C, 1);
  ASSERT_EQ(gen.rc, 0) << gen.out;
  const Ran run = run_cmf("gragg.cmf");
  ASSERT_EQ(run.rc, 0) << run.out;
  EXPECT_NE(run.out.find("(The program has completed without error.)"), std::string::npos);
  EXPECT_EQ(count_of(run.out, "%%W"), 0u);
  EXPECT_GT(check_trade(R, C, "gragg-basedata.upd", 1e-5, "basedata.har"), 1e-3);
  ASSERT_NO_FATAL_FAILURE(data_only_run("gragg-basedata.upd"));
  check_accounts(R, C, "gragg-basedata.upd", "summary.har", 1e-4, 1e-6, 1e-6, false);
}

INSTANTIATE_TEST_SUITE_P(Sizes, GraggRun, ::testing::Values(std::pair{3, 5}, std::pair{4, 8}));

}  // namespace
}  // namespace novek
