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
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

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

using Case = std::tuple<std::pair<int, int>, Shock>;

class ShockTable : public SimulationTestWithParam<Case> {
 protected:
  void SetUp() override {
    SimulationTest::SetUp();
    std::string why;
    ex = std::make_unique<Example>(R(), C());
    ASSERT_TRUE(ex->generate(why)) << why;
  }
  int R() const { return std::get<0>(GetParam()).first; }
  int C() const { return std::get<0>(GetParam()).second; }
  const Shock& shock() const { return std::get<1>(GetParam()); }

  // Runs the case by METHOD and checks what every run must show.
  void check(const std::string& method) {
    SCOPED_TRACE(method);
    const std::string name = method + "-" + shock().name;
    SolutionFile S;
    std::string out;
    ASSERT_NO_FATAL_FAILURE(run_shocks(*ex, method, name, {shock().statement}, S, &out));
    EXPECT_EQ(out.find("%%W"), std::string::npos) << out;
    const Results x = cumulative_results(S);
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
    const bool pop_case = std::string(shock().name) == "pop";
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

    if (!shock().flow) return;
    // A productivity gain.
    EXPECT_GT(x.at("v165")[0], 0.0) << "world EV";
    if (method != "johansen") return;
    const Flows f(*ex, R(), C());
    std::vector<double> want;
    for (size_t r = 0; r < static_cast<size_t>(n); ++r) want.push_back(0.1 * shock().flow(f, r));
    expect_same(regional("v240"), want, 1e-4, "the technologies' part against the flow times the shock");
  }

  std::unique_ptr<Example> ex;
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

}  // namespace
}  // namespace novek::simtest
