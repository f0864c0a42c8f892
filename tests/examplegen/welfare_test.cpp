// The example's welfare results, on whole runs of the generated example at
// two sizes:
//   - the type letters: the variables whose equations make them ordinary
//     changes (a row of money: flows over 100 times percentage changes, 100
//     times the change against values, or a sum of ordinary changes one for
//     one) carry "c" in the Table file, every other one "p";
//   - the identities among the welfare measures, which are ordinary changes
//     with constant coefficients (a region's equivalent variation is its
//     decomposition, the decomposition the sum of its parts, the world's
//     figures the regions' sums), in the cumulative results of a Gragg run
//     with a large shock, and Euler's results converging to Gragg's;
//   - the regional and the sectoral technology of output, shocked alike in
//     every sector, are the same technology and give the same welfare, its
//     contribution the scaled value of output times the shock.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "examplegen/readtables.h"
#include "examplegen/results.h"

namespace novek::simtest {
namespace {

using Size = std::pair<int, int>;

// The variables that are ordinary changes, by what their equations make
// them; every other variable of the Solution file is a percentage change.
const std::set<std::string>& ordinary_changes() {
  static const std::set<std::string> t = [] {
    std::set<std::string> s = {
        // Tax revenues over income: 100 INCOME del_taxr = 100 dT - T y, and
        // their sums (DINDTAXRATIO, DTAXRATIO: v142).
        "del_taxrgc", "del_taxrpc", "del_taxriu", "del_taxrfu", "del_taxrout", "del_taxrexp", "del_taxrimp",
        "del_taxrinc", "del_indtaxr", "v142",
        // The trade balances (TRADEBAL_i, TRADEBALANCE: the flows over 100)
        // and the balance's ratio to income.
        "v204", "v205", "DTBALR",
        // The equivalent variation (EVREG: INCOMEEV / 100 yev; EVWLD the
        // regions' sum).
        "v164", "v165",
        // The carbon taxes per tonne, the regions' taxes and their shifters
        // (E_REGCTAXD_L, E_REGCTAXM_L add them one for one), the world's
        // averages (100 times the change against emissions times taxes).
        "c_CO2TAXD", "c_CO2TAXM", "v291", "v292", "v293", "v294", "v295", "v296", "v321", "v322", "v323",
        // The energy and CO2 changes (100 times the change against the base
        // quantities times percentage changes) and the world's sums.
        "c_DelEGYD", "c_DelEGYM", "c_DelEGY", "c_DelEGYW", "c_DelCO2D", "c_DelCO2M", "c_DelCO2", "c_DelCO2W",
        // The contributions of the taxes on energy use (EVSCALFACT / 100
        // times tax values times percentage changes) and the technology's
        // part of the utility change (Etech_EQ, the contributions' sum).
        "v362"};
    // The decomposition of the equivalent variation (EV_DECOMPOSITION), the
    // world's (WORLDEV) and every contribution to it, in the system and
    // backsolved (CNT...: EVSCALFACT x 0.01 x flow x percentage changes).
    for (int v = 207; v <= 253; ++v) s.insert("v" + std::to_string(v));
    for (int v = 343; v <= 360; ++v) s.insert("v" + std::to_string(v));
    return s;
  }();
  return t;
}

class WelfareLetters : public SimulationTestWithParam<Size> {};

TEST_P(WelfareLetters, OrdinaryChangesAreTheVariablesWhoseEquationsAreInMoney) {
  const auto [R, C] = GetParam();
  Example ex(R, C);
  std::string why;
  ASSERT_TRUE(ex.generate(why)) << why;
  int32_t axs = 0;
  AuxStatementHead H;
  ModelTables T;
  ASSERT_NO_FATAL_FAILURE(testing::read_generated_tables(ex.dir(), axs, H, T));
  // BVTP: the variables of the Solution file (status "c" or "b") in
  // variable order; CVTP those of the condensed system.
  size_t b = 0, c = 0;
  std::set<std::string> seen;
  for (size_t v = 0; v < T.VCST.size(); ++v) {
    const char st = T.VCST[v];
    if (st != 'c' && st != 'b') continue;
    const std::string name(trim_right(T.VCNM[v]));
    const char want = ordinary_changes().count(name) ? 'c' : 'p';
    seen.insert(name);
    ASSERT_LT(b, static_cast<size_t>(T.NBVTP));
    EXPECT_EQ(T.BVTP[b++], want) << name;
    if (st == 'c') {
      ASSERT_LT(c, static_cast<size_t>(T.NCVTP));
      EXPECT_EQ(T.CVTP[c++], want) << name;
    }
  }
  EXPECT_EQ(b, static_cast<size_t>(T.NBVTP));
  EXPECT_EQ(c, static_cast<size_t>(T.NCVTP));
  for (const auto& n : ordinary_changes()) EXPECT_TRUE(seen.count(n)) << n << " is no variable of the Solution file";
}

INSTANTIATE_TEST_SUITE_P(Sizes, WelfareLetters, ::testing::Values(Size{3, 5}, Size{4, 7}),
                         [](const ::testing::TestParamInfo<Size>& i) {
                           return std::to_string(i.param.first) + "x" + std::to_string(i.param.second);
                         });

// ---- whole runs -------------------------------------------------------------

class WelfareRuns : public SimulationTestWithParam<Size> {
 protected:
  void SetUp() override {
    SimulationTest::SetUp();
    std::string why;
    ex = std::make_unique<Example>(GetParam().first, GetParam().second);
    ASSERT_TRUE(ex->generate(why)) << why;
  }

  // Runs the generated Command file of METHOD with STEPS (empty: as
  // written) and SHOCKS, and returns its cumulative results.
  Results run(const std::string& method, const std::string& steps, const std::vector<std::string>& shocks) {
    const std::string name = method + (steps.empty() ? "" : "-" + steps);
    SolutionFile S;
    run_shocks(*ex, method, name, shocks, S, nullptr, steps);
    return cumulative_results(S);
  }

  int regions() const { return GetParam().first; }
  std::vector<double> by_region(const Results& x, const std::string& n) const {
    return simtest::by_region(x, n, regions());
  }

  std::unique_ptr<Example> ex;
};

// The parts of a region's decomposition: the distribution parameters, the
// population, allocative efficiency, the terms of trade, capital goods and
// saving, the endowments and the technologies.
const char* const kParts[] = {"v209", "v210", "v234", "v236", "v237", "v238", "v240"};

// The regional technology of output raised by 10 per cent and the mobile
// endowments' supplies by 2 (Gragg 2-4-6): each region's equivalent
// variation is its decomposition, the decomposition the sum of its parts,
// the endowments' part that of each endowment's and capital's, the
// technologies' part that of each technology's, and the world's figures the
// regions' sums.
TEST_P(WelfareRuns, GraggResultsKeepTheWelfareIdentities) {
  const Results g = run("gragg", "", {"shock aoreg = uniform 10 ;", "shock qo(ENDWM,REG) = uniform 2 ;"});
  ASSERT_FALSE(g.empty());
  const auto ev = by_region(g, "v164"), dec = by_region(g, "v207");
  expect_same(ev, dec, 1e-4, "EV against its decomposition");
  std::vector<std::vector<double>> parts;
  for (const char* p : kParts) parts.push_back(by_region(g, p));
  expect_same(dec, sum_of(parts), 1e-4, "decomposition against its parts");
  expect_same(by_region(g, "v238"), sum_of({by_region(g, "v239"), by_region(g, "v253")}), 1e-4,
              "endowments' part against its parts");
  std::vector<std::vector<double>> tech;
  for (const char* p : {"v241", "v243", "v245", "v247", "v249", "v251"}) tech.push_back(by_region(g, p));
  expect_same(by_region(g, "v240"), sum_of(tech), 1e-4, "technologies' part against its parts");
  expect_same(g.at("v165"), {total(ev)}, 1e-4, "world EV against the regions'");
  expect_same(g.at("v208"), {total(dec)}, 1e-4, "world decomposition against the regions'");
  // A better technology everywhere raises every region's welfare.
  for (size_t r = 0; r < ev.size(); ++r) EXPECT_GT(ev[r], 0.0) << "region " << r + 1;
}

// The regional technology of intermediate inputs raised by 10 per cent:
// Euler's results with 2, 4 and 8 steps approach Gragg's, their errors
// halving with the steps, for the welfare measures of every region and the
// world; in every run each region's equivalent variation is its
// decomposition, the world's figures are the regions' sums, the
// technologies' part the sum of theirs, and the endowments' part and its
// parts 0 (the standard closure gives the endowments' supplies).
TEST_P(WelfareRuns, EulerConvergesToGraggOnTheWelfareMeasures) {
  const std::vector<std::string> shock = {"shock afreg = uniform 10 ;"};
  const Results g = run("gragg", "", shock);
  ASSERT_FALSE(g.empty());
  std::vector<Results> e;
  for (const char* n : {"2", "4", "8"}) e.push_back(run("euler", n, shock));
  for (const Results* x : std::vector<const Results*>{&g, &e[0], &e[1], &e[2]}) {
    expect_same(by_region(*x, "v164"), by_region(*x, "v207"), 1e-4, "EV against its decomposition");
    expect_same(x->at("v165"), {total(by_region(*x, "v164"))}, 1e-4, "world EV against the regions'");
    expect_same(x->at("v208"), {total(by_region(*x, "v207"))}, 1e-4, "world decomposition against the regions'");
    for (const char* v : {"v238", "v239", "v253"})
      for (double c : by_region(*x, v)) EXPECT_NEAR(c, 0.0, 1e-6) << v;
    std::vector<std::vector<double>> tech;
    for (const char* p : {"v241", "v243", "v245", "v247", "v249", "v251"}) tech.push_back(by_region(*x, p));
    expect_same(by_region(*x, "v240"), sum_of(tech), 1e-4, "technologies' part against its parts");
  }
  for (const char* v : {"v164", "v165", "v207", "v208", "v240"}) {
    const auto want = by_region(g, v);
    const double size = largest(want);
    ASSERT_GT(size, 1e-3) << v;
    double err[3];
    for (int k = 0; k < 3; ++k) {
      const auto got = by_region(e[static_cast<size_t>(k)], v);
      err[k] = 0.0;
      for (size_t r = 0; r < got.size(); ++r) err[k] = std::max(err[k], std::fabs(got[r] - want[r]));
    }
    SCOPED_TRACE(std::string(v) + ": errors " + std::to_string(err[0]) + ", " + std::to_string(err[1]) + ", " +
                 std::to_string(err[2]));
    EXPECT_LT(err[2], 0.05 * size);
    for (int k = 0; k < 2; ++k) {
      EXPECT_GT(err[k] / err[k + 1], 1.7);
      EXPECT_LT(err[k] / err[k + 1], 2.3);
    }
  }
}

// aoreg (one shifter per region) and aosec (one per sector) shocked by 1 in
// every sector are the same technology: the same economy and the same
// welfare results, every component; the technology's contribution is the
// region's output value times the shock over 100 (EVSCALFACT is 1 in the
// base data, where INCOMEEV is INCOME and UTILELASEV UTILELAS).
TEST_P(WelfareRuns, RegionalAndSectoralOutputTechnologiesGiveTheSameWelfare) {
  const Results a = run("johansen", "", {"shock aoreg = uniform 1 ;"});
  const Results b = run("johansen", "", {"shock aosec = uniform 1 ;"});
  ASSERT_FALSE(a.empty());
  ASSERT_FALSE(b.empty());
  std::vector<std::string> names = {"y", "qo", "up"};
  for (int v = 207; v <= 253; ++v) names.push_back("v" + std::to_string(v));
  for (const char* n : {"v164", "v165", "v362"}) names.push_back(n);
  for (const auto& n : names) {
    ASSERT_TRUE(a.count(n) && b.count(n)) << n;
    const double size = std::max({largest(a.at(n)), largest(b.at(n)), 1e-3});
    for (size_t k = 0; k < a.at(n).size(); ++k)
      EXPECT_NEAR(a.at(n)[k], b.at(n)[k], 1e-5 * size) << n << "(" << k + 1 << ")";
  }
  // VOA (C00027, on the data-only run's summary: endowments, then the
  // produced commodities, per region) summed over the producers.
  const auto R = static_cast<size_t>(regions()), P = static_cast<size_t>(GetParam().second) + 1, E = size_t{5};
  const auto VOA = coefficient(*ex, "johansen-summary.har", 27, (E + P) * R);
  std::vector<double> want(R, 0.0);
  for (size_t r = 0; r < R; ++r)
    for (size_t j = 0; j < P; ++j) want[r] += 0.01 * VOA[E + j + (E + P) * r];
  expect_same(by_region(a, "v241"), want, 1e-4, "aoreg's contribution");
}

// The coefficients whose initial values come from formulas (the welfare
// base) and the variable whose percentage change their update compounds:
// at a later step each takes the value the update before it gave it.
struct InitialCoefficient {
  int32_t coef;
  int32_t var;  // its change; UTILSAVE and UTILSAVEEV take it less pop's
  const char* name;
};
constexpr InitialCoefficient kInitialCoefficients[] = {
    {140, 73, "UTILGOV"},     {141, 2, "UTILSAVE"},   {159, 169, "UTILPRIVEV"}, {160, 168, "UTILGOVEV"},
    {161, 170, "UTILSAVEEV"}, {162, 173, "VPAEV"},    {168, 174, "INCOMEEV"},   {169, 171, "PRIVEXPEV"},
    {170, 172, "GOVEXPEV"},   {171, 175, "SAVEEV"},   {175, 166, "UTILELASEV"}};

// Their base values, worked out from the base data's flows: the utilities
// 1; VPAEV the households' purchases VDPA + VIPA, PRIVEXPEV their sum,
// GOVEXPEV the government's (VDGA + VIGA), SAVEEV saving, INCOMEEV the
// three's sum; UTILELASEV the income shares' sum (XSHRPRIV times the
// households' elasticity, the shares' average of C00083) over DPARSUM.
std::map<int32_t, std::vector<double>> initial_values(const Example& ex, int R, int C) {
  const size_t r_ = static_cast<size_t>(R), c_ = static_cast<size_t>(C);
  auto data = [&](int c, size_t n) { return coefficient(ex, "basedata.har", c, n); };
  const auto VDGA = data(4, c_ * r_), VIGA = data(6, c_ * r_), VDPA = data(8, c_ * r_), VIPA = data(10, c_ * r_),
             SAVE = data(3, r_), DPARSUM = data(134, r_);
  const auto C83 = coefficient(ex, "baseparm.har", 83, c_ * r_);
  std::map<int32_t, std::vector<double>> v;
  for (int32_t c : {140, 141, 159, 160, 161}) v[c].assign(r_, 1.0);
  auto& vpa = v[162];
  vpa.assign(c_ * r_, 0.0);
  for (size_t k = 0; k < c_ * r_; ++k) vpa[k] = VDPA[k] + VIPA[k];
  for (size_t r = 0; r < r_; ++r) {
    double priv = 0.0, gov = 0.0, uelas = 0.0;
    for (size_t i = 0; i < c_; ++i) {
      priv += vpa[i + c_ * r];
      gov += VDGA[i + c_ * r] + VIGA[i + c_ * r];
    }
    for (size_t i = 0; i < c_; ++i) uelas += C83[i + c_ * r] * vpa[i + c_ * r] / priv;
    const double income = priv + gov + SAVE[r];
    v[168].push_back(income);
    v[169].push_back(priv);
    v[170].push_back(gov);
    v[171].push_back(SAVE[r]);
    v[175].push_back((priv / income * uelas + gov / income + SAVE[r] / income) / DPARSUM[r]);
  }
  return v;
}

// A large productivity gain (aoreg 30) by Euler's method in 2 and 4 steps
// and by Gragg's, in one subinterval and in three (the later ones start
// from the extrapolated update of the one before): each region's
// equivalent variation is its base income times the compounded change of
// its income equivalent yev over 100 (INCOMEEV / 100 yev at each step,
// INCOMEEV updated by yev between the steps, so the steps' sum
// telescopes); in the Euler runs' updated data each coefficient of the
// welfare base is its base value times the compounded change of its
// variable.
TEST_P(WelfareRuns, MultiStepEquivalentVariationAccumulatesOnTheUpdatedIncome) {
  const auto [R, C] = GetParam();
  int32_t axs = 0;
  AuxStatementHead H;
  ModelTables T;
  ASSERT_NO_FATAL_FAILURE(testing::read_generated_tables(ex->dir(), axs, H, T));
  auto name_of = [&](int32_t v) { return std::string(trim_right(T.VCNM[static_cast<size_t>(v - 1)])); };
  const auto base = initial_values(*ex, R, C);
  const std::vector<std::string> shock = {"shock aoreg = uniform 30 ;"};
  struct Case {
    const char* method;
    const char* steps;  // empty: as the Command file says
    const char* subintervals;
  };
  for (const Case& c : {Case{"euler", "2", ""}, Case{"euler", "4", ""}, Case{"gragg", "", ""},
                        Case{"gragg", "", "3"}}) {
    const bool euler = std::string(c.method) == "euler";
    const std::string method = c.method, steps = c.steps, name = method + "-" + steps + c.subintervals;
    SCOPED_TRACE(name);
    CommandFile cmf = shocked_run_file(*ex, method, name, shock, steps);
    if (*c.subintervals != '\0') {
      cmf.set("automatic accuracy", "automatic accuracy = no ;");
      cmf.set("subintervals", std::string("subintervals = ") + c.subintervals + " ;");
    }
    const CommandRun ran = ex->run(name, cmf);
    ASSERT_EQ(ran.rc, 0) << ran.out;
    SolutionFile S;
    std::string why;
    ASSERT_TRUE(read_solution(ex->file(name + ".sl4"), S, why)) << why;
    const Results x = cumulative_results(S);
    ASSERT_FALSE(x.empty());
    const auto yev = by_region(x, name_of(174));
    std::vector<double> want(yev.size());
    for (size_t r = 0; r < yev.size(); ++r) want[r] = base.at(168)[r] * yev[r] / 100.0;
    expect_same(by_region(x, "v164"), want, euler ? 1e-4 : 1e-3, "EV against INCOMEEV0 x yev / 100");
    if (!euler) continue;
    const std::string upd = name + "-basedata.upd";
    for (const InitialCoefficient& k : kInitialCoefficients) {
      const auto& b = base.at(k.coef);
      const auto var = x.find(name_of(k.var));
      ASSERT_NE(var, x.end()) << name_of(k.var);
      std::vector<double> change = var->second;
      ASSERT_EQ(change.size(), b.size()) << k.name;
      const auto pop = x.find("pop");  // exogenous, not shocked: 0 when the file has no results of it
      if ((k.coef == 141 || k.coef == 161) && pop != x.end())
        for (size_t r = 0; r < change.size(); ++r) change[r] -= pop->second[r];
      const auto got = coefficient(*ex, upd, k.coef, b.size());
      for (size_t j = 0; j < b.size(); ++j)
        EXPECT_NEAR(got[j], b[j] * (1.0 + change[j] / 100.0), 2e-5 * std::fabs(b[j]))
            << k.name << "(" << j + 1 << ")";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, WelfareRuns, ::testing::Values(Size{3, 5}, Size{4, 7}),
                         [](const ::testing::TestParamInfo<Size>& i) {
                           return std::to_string(i.param.first) + "x" + std::to_string(i.param.second);
                         });

}  // namespace
}  // namespace novek::simtest
