// The example economy under one shock of 10 per cent at a time, in the
// standard closure, checked against what follows from the shock, the data
// and the model's identities:
//   - Walras' law: the world's investment is its saving, so that the
//     Walras slack v153 stays at 0;
//   - welfare: each region's equivalent variation v164 is its
//     decomposition v207, the decomposition the sum of its parts, the
//     world's figures (v165, v208) the regions' sums;
//   - the updated data: each region's income (endowment income less
//     depreciation plus every tax) is what it spends and saves, and the
//     world's saving its net investment, worked out from the flows;
//   - the closure: population and the endowments' supplies are given, so
//     they move only by the shock given to them, and the capital stock kb
//     with them;
//   - a productivity gain raises the world's welfare, and by Johansen's
//     method its contribution to each region's welfare (the technologies'
//     part v240) is the flow it makes more productive times the shock, at
//     the base data's prices (EVSCALFACT is 1 there).
// Johansen's method at 3 x 5 and 4 x 7, Gragg's 2-4-6 at 3 x 5.
//
// The carbon taxes per tonne (c_CO2TAXD, c_CO2TAXM) raised by their base
// levels and by twice that, at both sizes by both methods, keep the same
// identities, and reach the users' prices: the world's CO2 emissions and
// energy use fall, the more the higher the tax, and in the updated data
// every fuel purchase holds its carbon tax, the tax per tonne times the
// CO2 of the quantity bought.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "common/runtext.h"
#include "examplegen/accounts.h"
#include "examplegen/results.h"

namespace novek::simtest {
namespace {

// The base data of the R x C example, read where a flow needs them. The
// endowments are land, unsklab, sklab, capital, natres; the producers the
// commodities (the energy commodities first, then the goods) and the
// capital good.
struct Flows {
  size_t R, C, P, E = 5, NE;
  std::vector<double> EVFA, VDFA, VIFA, VIMS, VTM;
  Flows(const Example& ex, int regions, int commodities)
      : R(static_cast<size_t>(regions)), C(static_cast<size_t>(commodities)), P(C + 1),
        NE(static_cast<size_t>(std::clamp(commodities / 2, 3, 5))) {
    auto data = [&](int c, size_t n) { return coefficient(ex, "basedata.har", c, n); };
    EVFA = data(13, E * P * R);
    VDFA = data(14, C * P * R);
    VIFA = data(15, C * P * R);
    VIMS = data(20, C * R * R);
    VTM = data(113, NE * C * R * R);
  }
  // A firm's purchases of commodity i at agent prices, of endowment e.
  double input(size_t i, size_t j, size_t r) const { return VDFA[i + C * (j + P * r)] + VIFA[i + C * (j + P * r)]; }
  double endowment(size_t e, size_t j, size_t r) const { return EVFA[e + E * (j + P * r)]; }
  // Region r's purchases of the commodities from FIRST to LAST - 1, of the
  // endowments in ES, by all its producers.
  double inputs(size_t r, size_t first, size_t last) const {
    double x = 0.0;
    for (size_t j = 0; j < P; ++j)
      for (size_t i = first; i < last; ++i) x += input(i, j, r);
    return x;
  }
  double endowments(size_t r, std::initializer_list<size_t> es) const {
    double x = 0.0;
    for (size_t j = 0; j < P; ++j)
      for (size_t e : es) x += endowment(e, j, r);
    return x;
  }
};

// The flow of region r that a technology shifter makes more productive.
using Flow = std::function<double(const Flows&, size_t)>;

struct Shock {
  const char* name;
  const char* statement;
  Flow flow;  // for a productivity gain, else empty
};

void PrintTo(const Shock& s, std::ostream* os) { *os << s.name; }

double all_endowments(const Flows& f, size_t r) { return f.endowments(r, {0, 1, 2, 3, 4}); }
double all_inputs(const Flows& f, size_t r) { return f.inputs(r, 0, f.C); }

const Shock kShocks[] = {
    // Output (its value is its costs) and value added (the endowments, and
    // the fuels of the capital-energy composite inside it).
    {"aoreg", "shock aoreg = uniform 10 ;", [](const Flows& f, size_t r) { return all_endowments(f, r) + all_inputs(f, r); }},
    {"avareg", "shock avareg = uniform 10 ;",
     [](const Flows& f, size_t r) { return all_endowments(f, r) + f.inputs(r, 0, f.NE); }},
    // Intermediate inputs: every one, by region and by sector, and one
    // commodity, a fuel (coal, the first) and a good (the first).
    {"afreg", "shock afreg = uniform 10 ;", all_inputs},
    {"afsec", "shock afsec = uniform 10 ;", all_inputs},
    {"afcom_fuel", "shock afcom(\"enrg01\") = 10 ;", [](const Flows& f, size_t r) { return f.inputs(r, 0, 1); }},
    {"afcom_good", "shock afcom(\"good01\") = 10 ;",
     [](const Flows& f, size_t r) { return f.inputs(r, f.NE, f.NE + 1); }},
    // Endowments.
    {"afecom", "shock afecom = uniform 10 ;", all_endowments},
    {"afesec", "shock afesec = uniform 10 ;", all_endowments},
    {"afereg", "shock afereg = uniform 10 ;", all_endowments},
    // The composites: energy, labour, capital and energy, the fuels but
    // electricity (the last), the fuels but coal and electricity.
    {"afENER", "shock afENER = uniform 10 ;", [](const Flows& f, size_t r) { return f.inputs(r, 0, f.NE); }},
    {"afLAB", "shock afLAB = uniform 10 ;", [](const Flows& f, size_t r) { return f.endowments(r, {1, 2}); }},
    {"afKE", "shock afKE = uniform 10 ;",
     [](const Flows& f, size_t r) { return f.endowments(r, {3}) + f.inputs(r, 0, f.NE); }},
    {"afNELY", "shock afNELY = uniform 10 ;", [](const Flows& f, size_t r) { return f.inputs(r, 0, f.NE - 1); }},
    {"afNCOL", "shock afNCOL = uniform 10 ;", [](const Flows& f, size_t r) { return f.inputs(r, 1, f.NE - 1); }},
    // Imports from every source (at the importer's market prices) and the
    // margins on the routes into the region.
    {"ams", "shock ams = uniform 10 ;",
     [](const Flows& f, size_t r) {
       double x = 0.0;
       for (size_t s = 0; s < f.R; ++s)
         for (size_t i = 0; i < f.C; ++i) x += f.VIMS[i + f.C * (s + f.R * r)];
       return x;
     }},
    {"atm", "shock atm = uniform 10 ;",
     [](const Flows& f, size_t r) {
       double x = 0.0;
       for (size_t s = 0; s < f.R; ++s)
         for (size_t i = 0; i < f.C; ++i)
           for (size_t m = 0; m < f.NE; ++m) x += f.VTM[m + f.NE * (i + f.C * (s + f.R * r))];
       return x;
     }},
    // A tax on imports by source (tms) and population.
    {"import_tax", "shock v124 = uniform 10 ;", nullptr},
    {"pop", "shock pop = uniform 10 ;", nullptr},
};

// Whole runs of the R x C example with the checks every run must pass.
template <class P>
class ShockRuns : public SimulationTestWithParam<P> {
 protected:
  virtual int R() const = 0;
  virtual int C() const = 0;
  void SetUp() override {
    SimulationTest::SetUp();
    std::string why;
    ex = std::make_unique<Example>(R(), C());
    ASSERT_TRUE(ex->generate(why)) << why;
  }

  // Runs SHOCKS by METHOD as NAME, checks what every run must show and
  // what a productivity gain SHOCK must, and gives the results in X.
  void check_run(const std::string& method, const std::string& name, const std::vector<std::string>& shocks,
                 const Shock& shock, Results& x) {
    SCOPED_TRACE(method);
    SolutionFile S;
    std::string out;
    ASSERT_NO_FATAL_FAILURE(run_shocks(*ex, method, name, shocks, S, &out));
    EXPECT_EQ(out.find("%%W"), std::string::npos) << out;
    x = cumulative_results(S);
    const int n = R();
    auto regional = [&](const char* v) { return by_region(x, v, n); };

    // Walras' law.
    ASSERT_EQ(x.count("v153"), 1u);
    EXPECT_LE(std::fabs(x.at("v153")[0]), 1e-5) << "Walras slack";

    // Welfare.
    const auto ev = regional("v164"), dec = regional("v207");
    expect_same(ev, dec, 1e-4, "EV against its decomposition");
    std::vector<std::vector<double>> parts;
    for (const char* p : {"v209", "v210", "v234", "v236", "v237", "v238", "v240"}) parts.push_back(regional(p));
    expect_same(dec, sum_of(parts), 1e-4, "decomposition against its parts");
    expect_same(x.at("v165"), {total(ev)}, 1e-4, "world EV against the regions'");
    expect_same(x.at("v208"), {total(dec)}, 1e-4, "world decomposition against the regions'");

    // The updated data.
    const auto a = income_accounts(ex->file(name + "-basedata.upd"), R(), C());
    for (size_t r = 0; r < a.income.size(); ++r)
      EXPECT_NEAR(a.income[r], a.spending[r], 1e-6 * a.income[r]) << "income and spending of region " << r + 1;
    EXPECT_NEAR(a.world_saving, a.world_investment, 1e-6 * a.world_saving) << "world saving and net investment";

    // Population and the endowments' supplies qo(ENDW,REG): exogenous,
    // shocked only in the population case; the capital stock stays.
    const bool pop_case = std::string(shock.name) == "pop";
    const auto exo = S.exogenous.expand(S.sizes), shocked = S.shocked.expand(S.sizes);
    const int pop = S.variable("pop"), qo = S.variable("qo");
    ASSERT_GE(pop, 0);
    ASSERT_GE(qo, 0);
    EXPECT_EQ(exo[static_cast<size_t>(pop)].size(), static_cast<size_t>(n));
    EXPECT_EQ(shocked[static_cast<size_t>(pop)].size(), pop_case ? static_cast<size_t>(n) : 0u);
    if (pop_case) {
      ASSERT_EQ(S.shocks.size(), static_cast<size_t>(n));
      for (float p : S.shocks) EXPECT_EQ(p, 10.0f);
    }
    const auto& qo_exo = exo[static_cast<size_t>(qo)];
    const int32_t per_region = S.sizes[static_cast<size_t>(qo)] / n;
    for (int32_t r = 0; r < n; ++r)
      for (int32_t e = 1; e <= 5; ++e) {
        const int32_t k = e + per_region * r;
        EXPECT_NE(std::find(qo_exo.begin(), qo_exo.end(), k), qo_exo.end()) << "supply of endowment " << e;
        EXPECT_EQ(std::count(shocked[static_cast<size_t>(qo)].begin(), shocked[static_cast<size_t>(qo)].end(), k), 0);
      }
    for (double k : x.at("kb")) EXPECT_NEAR(k, 0.0, 1e-5) << "capital stock";

    if (!shock.flow) return;
    // A productivity gain.
    EXPECT_GT(x.at("v165")[0], 0.0) << "world EV";
    if (method != "johansen") return;
    const Flows f(*ex, R(), C());
    std::vector<double> want;
    for (size_t r = 0; r < static_cast<size_t>(n); ++r) want.push_back(0.1 * shock.flow(f, r));
    expect_same(regional("v240"), want, 1e-4, "the technologies' part against the flow times the shock");
  }

  std::unique_ptr<Example> ex;
};

using Case = std::tuple<std::pair<int, int>, Shock>;

class ShockTable : public ShockRuns<Case> {
 protected:
  int R() const override { return std::get<0>(GetParam()).first; }
  int C() const override { return std::get<0>(GetParam()).second; }
  const Shock& shock() const { return std::get<1>(GetParam()); }

  // Runs the case by METHOD and checks what every run must show.
  void check(const std::string& method) {
    Results x;
    ASSERT_NO_FATAL_FAILURE(check_run(method, method + "-" + shock().name, {shock().statement}, shock(), x));
  }
};

TEST_P(ShockTable, KeepsTheIdentitiesAndTheClosure) {
  ASSERT_NO_FATAL_FAILURE(check("johansen"));
  if (R() == 3) {
    ASSERT_NO_FATAL_FAILURE(check("gragg"));
  }
}

std::string case_name(const ::testing::TestParamInfo<Case>& i) {
  const auto& size = std::get<0>(i.param);
  return std::to_string(size.first) + "x" + std::to_string(size.second) + "_" + std::get<1>(i.param).name;
}

INSTANTIATE_TEST_SUITE_P(Shocks, ShockTable,
                         ::testing::Combine(::testing::Values(std::pair{3, 5}, std::pair{4, 7}),
                                            ::testing::ValuesIn(kShocks)),
                         case_name);

using testing::values_text;

// Every fuel purchase of the R x C example's data on FILE holds its carbon
// tax: the purchase less the purchase net of the tax is the tax per tonne
// (C00206 on domestic fuels, C00207 on imported ones) times the fuel's CO2
// per unit (C00199, a parameter) times the quantity bought (C00214 to
// C00217), to TOL of the purchase (the tax is a small part of it, and the
// rounding of single precision acts on the purchase and its net value
// alike); the firms' purchases (C00014, C00015 against
// C00200, C00201; the commodities' producers buy them) and the
// households' (C00008, C00010 against C00202, C00203). The government's
// purchases carry the tax at the households' rate: the ratio of each
// purchase to its net value (C00004, C00006 against C00204, C00205) is the
// households'.
//
// With ONE_STEP the data on FILE are those that one step from the base data
// gives (Johansen's method), which hold the tax to first order: the
// linearised powers, the updates and the taxes' ordinary changes make the
// purchase less its net value T' E Q' - (T' - T) E (Q' - Q), T and Q the
// base data's tax and quantity, T' and Q' the updated ones.
void expect_carbon_taxes_held(const Example& ex, const std::string& file, int R, int C, bool one_step, double tol) {
  SCOPED_TRACE(file);
  const size_t r_ = static_cast<size_t>(R), c_ = static_cast<size_t>(C), P = c_ + 1;
  const size_t NE = static_cast<size_t>(std::clamp(C / 2, 3, 5));
  // Each file open once (every opening takes a unit of the unit pool).
  std::map<std::string, int32_t> units;
  for (const std::string& f : {file, std::string("basedata.har"), std::string("baseparm.har")}) {
    if (units.count(f) != 0) continue;
    int rc = -1;
    units[f] = testing::open_binary_read(ex.file(f), rc);
    ASSERT_EQ(rc, 0) << f;
  }
  auto data = [&](const std::string& f, int c, size_t n) { return har_values(units.at(f), c, n); };
  const auto CO2 = data("baseparm.har", 199, NE);
  const auto TD = data(file, 206, r_), TM = data(file, 207, r_);
  const auto TD0 = data("basedata.har", 206, r_), TM0 = data("basedata.har", 207, r_);
  const auto VDFA = data(file, 14, c_ * P * r_), VIFA = data(file, 15, c_ * P * r_), VDPA = data(file, 8, c_ * r_),
             VIPA = data(file, 10, c_ * r_), VDGA = data(file, 4, c_ * r_), VIGA = data(file, 6, c_ * r_);
  const auto VDFA_NT = data(file, 200, NE * c_ * r_), VIFA_NT = data(file, 201, NE * c_ * r_),
             VDPA_NT = data(file, 202, NE * r_), VIPA_NT = data(file, 203, NE * r_),
             VDGA_NT = data(file, 204, NE * r_), VIGA_NT = data(file, 205, NE * r_);
  const auto VDPA0 = data("basedata.har", 8, c_ * r_), VIPA0 = data("basedata.har", 10, c_ * r_),
             VDGA0 = data("basedata.har", 4, c_ * r_), VIGA0 = data("basedata.har", 6, c_ * r_);
  const auto VDPA_NT0 = data("basedata.har", 202, NE * r_), VIPA_NT0 = data("basedata.har", 203, NE * r_),
             VDGA_NT0 = data("basedata.har", 204, NE * r_), VIGA_NT0 = data("basedata.har", 205, NE * r_);
  std::vector<std::vector<double>> q, q0;
  for (const auto& [c, n] : {std::pair{214, NE * c_ * r_}, std::pair{215, NE * c_ * r_}, std::pair{216, NE * r_},
                             std::pair{217, NE * r_}}) {
    q.push_back(data(file, c, n));
    q0.push_back(data("basedata.har", c, n));
  }
  // The purchase GROSS and its net value NET of fuel e, its quantity in
  // q[k][x], the tax per tonne T (T0 in the base data).
  auto held = [&](double gross, double net, double T, double T0, size_t e, size_t k, size_t x, const char* what) {
    const double tax = T * CO2[e] * q[k][x];
    const double want = one_step ? tax - (T - T0) * CO2[e] * (q[k][x] - q0[k][x]) : tax;
    EXPECT_GT(tax, 0.0) << what;
    EXPECT_NEAR(gross - net, want, tol * gross) << what << ", fuel " << e + 1;
  };
  for (size_t r = 0; r < r_; ++r)
    for (size_t e = 0; e < NE; ++e) {
      SCOPED_TRACE("region " + std::to_string(r + 1));
      for (size_t j = 0; j < c_; ++j) {
        const size_t g = e + c_ * (j + P * r), x = e + NE * (j + c_ * r);
        held(VDFA[g], VDFA_NT[x], TD[r], TD0[r], e, 0, x, "firms, domestic");
        held(VIFA[g], VIFA_NT[x], TM[r], TM0[r], e, 1, x, "firms, imported");
      }
      const size_t g = e + c_ * r, x = e + NE * r;
      held(VDPA[g], VDPA_NT[x], TD[r], TD0[r], e, 2, x, "households, domestic");
      held(VIPA[g], VIPA_NT[x], TM[r], TM0[r], e, 3, x, "households, imported");
      // The government's power against the households': after one step
      // the change of the purchase less that of its net value (both
      // relative to the base data) is the power's change, the same for
      // both.
      auto power = [&](const std::vector<double>& G, const std::vector<double>& B, const std::vector<double>& G0,
                       const std::vector<double>& B0) {
        return one_step ? G[g] / G0[g] - B[x] / B0[x] : G[g] / B[x];
      };
      const double gd = power(VDGA, VDGA_NT, VDGA0, VDGA_NT0), pd = power(VDPA, VDPA_NT, VDPA0, VDPA_NT0);
      const double gm = power(VIGA, VIGA_NT, VIGA0, VIGA_NT0), pm = power(VIPA, VIPA_NT, VIPA0, VIPA_NT0);
      EXPECT_NEAR(gd, pd, tol) << "government, domestic, fuel " << e + 1;
      EXPECT_NEAR(gm, pm, tol) << "government, imported, fuel " << e + 1;
    }
  for (const auto& [f, u] : units) host::close_unit(u, true);
}

using CarbonCase = std::tuple<std::pair<int, int>, std::string>;

class CarbonTax : public ShockRuns<CarbonCase> {
 protected:
  int R() const override { return std::get<0>(GetParam()).first; }
  int C() const override { return std::get<0>(GetParam()).second; }
  const std::string& method() const { return std::get<1>(GetParam()); }
};

// The carbon taxes per tonne on domestic and imported fuels raised by their
// base levels (doubled), then by twice them (tripled). The taxes are part of
// the users' tax powers, so that the fuels' prices rise and their use falls.
// In the updated data the purchases hold the new taxes: to first order by
// Johansen's method, exactly by Gragg's (to 2e-6 of the purchase, where
// single precision leaves up to 7e-7; a carbon-tax power that kept its
// first step's value at later steps, as the FORMULA(INITIAL)s' coefficients
// did, missed by 1.6e-5 and 6.5e-5 of the purchase at 3 x 5).
TEST_P(CarbonTax, CutsEmissionsAndEnergyUseTheMoreTheHigherTheTax) {
  ASSERT_NO_FATAL_FAILURE(expect_carbon_taxes_held(*ex, "basedata.har", R(), C(), false, 2e-6));
  const size_t r_ = static_cast<size_t>(R());
  const auto TD = coefficient(*ex, "basedata.har", 206, r_), TM = coefficient(*ex, "basedata.har", 207, r_);
  const Shock carbon{"carbon", "", nullptr};
  double co2[2], energy[2];
  for (int k : {1, 2}) {
    SCOPED_TRACE("the taxes raised by " + std::to_string(k) + " times their levels");
    const std::string name = method() + "-carbon" + std::to_string(k);
    Results x;
    ASSERT_NO_FATAL_FAILURE(check_run(method(), name,
                                      {"shock c_CO2TAXD =" + values_text(TD, k) + " ;",
                                       "shock c_CO2TAXM =" + values_text(TM, k) + " ;"},
                                      carbon, x));
    co2[k - 1] = x.at("c_DelCO2W")[0];
    energy[k - 1] = x.at("c_DelEGYW")[0];
    EXPECT_LT(co2[k - 1], 0.0) << "the world's CO2";
    EXPECT_LT(energy[k - 1], 0.0) << "the world's energy use";
    ASSERT_NO_FATAL_FAILURE(
        expect_carbon_taxes_held(*ex, name + "-basedata.upd", R(), C(), method() == "johansen", 2e-6));
  }
  EXPECT_LT(co2[1], co2[0]) << "the world's CO2, the higher tax against the lower";
  EXPECT_LT(energy[1], energy[0]) << "the world's energy use, the higher tax against the lower";
}

std::string carbon_case_name(const ::testing::TestParamInfo<CarbonCase>& i) {
  const auto& size = std::get<0>(i.param);
  return std::to_string(size.first) + "x" + std::to_string(size.second) + "_" + std::get<1>(i.param);
}

INSTANTIATE_TEST_SUITE_P(Shocks, CarbonTax,
                         ::testing::Combine(::testing::Values(std::pair{3, 5}, std::pair{4, 7}),
                                            ::testing::Values(std::string("johansen"), std::string("gragg"))),
                         carbon_case_name);

}  // namespace
}  // namespace novek::simtest
