// The example's economics, checked on whole runs against what follows from
// the shocks and the data alone:
//   - homogeneity in prices: a shock of 10 per cent to the numeraire of the
//     standard closure, the world's price of primary factors v160
//     (PRIMFACTPRWLD), moves every price and value by 10 per cent and
//     leaves every quantity, share, ratio, slack and real measure where it
//     was, by Johansen's method and Gragg's, with the carbon taxes, amounts
//     of money per tonne of CO2, raised by 10 per cent of their levels as
//     well; with them unshocked their powers fall as prices rise, and with
//     them the users' tax powers (the other taxes' powers are given), so
//     that the fuels become cheaper and more CO2 is emitted;
//   - the energy and CO2 reports: the changes of energy use and emissions
//     the runs report are the changes of the quantities from the base data
//     to the updated data.
// What each variable measures is written down here by its name (for the
// variables the model leaves unnamed, by the equation or routine that
// defines it).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "common/runtext.h"
#include "files/headerarray/realarrays.h"

#include "examplegen/results.h"

namespace novek::simtest {
namespace {

// The variables that are prices or values (percentage changes): under the
// numeraire shock each moves by exactly the shock.
const std::set<std::string>& prices_and_values() {
  static const std::set<std::string> s = {
      // Prices of goods, endowments and their users.
      "pm", "pim", "ps", "pfe", "pmes", "pcgds", "psave", "pt", "p", "pg", "pp", "pgEN", "pgNE", "ppEN", "pfLAB",
      "pfKE", "pfENER", "pfNELY", "pfNCOL", "pxw", "pxwwld", "px_ir", "px_i", "px_", "pm_ir",
      // Backsolved prices: pgd, pgm, ppd, ppm, pfd, pfm, pms, pcif, pfob,
      // the government's price index, the value-added and firms' composite
      // prices and the margins' cost index.
      "v003", "v006", "v009", "v011", "v017", "v019", "v024", "v026", "v027", "v033", "v084", "v086", "v133",
      // Incomes and spending: regional income, private spending, government
      // spending (GOVCONSEXP), factor income (FACTORINCOME).
      "y", "yp", "v034", "v140",
      // Price indexes: households' (PHHLDINDEX), the world's capital goods
      // (PRICGDS), rental of capital (KAPRENTAL), primary factors
      // (PRIMFACTPR, PRIMFACTPRWLD), the regions' supply and demand prices
      // (REGSUPRICE, REGDEMPRICE), import prices by route (PREGIM_is) and
      // the regional and world trade price indexes (PREGEX_r to PWLDUSE).
      "v035", "v041", "v111", "v159", "v160", "v161", "v162", "v187", "v188", "v189", "v190", "v191", "v193",
      "v194",
      // Values: the world's investment and saving (WALRAS, WALRAS_D),
      // exports and imports by route and region, world trade and output
      // values (VWLDEX_i to VWLDOUTUSE).
      "v151", "v152", "vxwfob", "viwcif", "vxwreg", "viwreg", "v181", "v182", "v183", "v184", "v186",
      // GDP: the regions' value and price, the world's price and value.
      "v177", "v178", "v341", "v342",
      // Energy: prices net of the carbon tax (E_pfm_nt .. E_pgd_nt) and the
      // purchases net of it.
      "v265", "v266", "v267", "v268", "v269", "v270", "p_VDFA_NT", "p_VIFA_NT", "p_VDPA_NT", "p_VIPA_NT", "v287",
      "v288"};
  return s;
}

using testing::values_text;

using Case = RunCase;

class Numeraire : public SimulationTestWithParam<Case> {};

// Every result of the numeraire shock, component by component: 10 for a
// price or value, 0 for anything else, but for the trade balances'
// ordinary changes (TRADEBAL_i v204 by good, TRADEBALANCE v205 by region),
// which move by 10 per cent of the base balance: exports and margin
// services sold less imports, at world prices. Run with the carbon taxes
// raised by 10 per cent of their levels (everything checked), and once
// with them unshocked: then the carbon taxes' powers fall, each user's tax
// power on a fuel by its carbon part alone, and the world's emissions rise.
TEST_P(Numeraire, ShockToTheAnchorMovesPricesAndValuesByItAndNothingReal) {
  const auto& [R, C, method] = GetParam();
  Example ex(R, C);
  std::string why;
  ASSERT_TRUE(ex.generate(why)) << why;
  const size_t r_ = static_cast<size_t>(R), c_ = static_cast<size_t>(C);
  const auto VIWS = coefficient(ex, "basedata.har", 21, c_ * r_ * r_), VXWD = coefficient(ex, "basedata.har", 22, c_ * r_ * r_);
  const auto CO2TAXD = coefficient(ex, "basedata.har", 206, r_), CO2TAXM = coefficient(ex, "basedata.har", 207, r_);
  const size_t NE = static_cast<size_t>(std::clamp(C / 2, 3, 5));  // the margin goods, first in the goods
  const auto VST = coefficient(ex, "basedata.har", 24, NE * r_);
  // The world's average carbon taxes per tonne, weighted by the emissions
  // of domestic and imported fuels: C00199 CO2 per unit, C00214 to C00217
  // the fuels' quantities (firms, then households).
  const auto CO2 = coefficient(ex, "baseparm.har", 199, NE);
  double WD = 0.0, WM = 0.0, ND = 0.0, NM = 0.0;
  {
    const auto qDINT = coefficient(ex, "basedata.har", 214, NE * c_ * r_),
               qIINT = coefficient(ex, "basedata.har", 215, NE * c_ * r_),
               qDCON = coefficient(ex, "basedata.har", 216, NE * r_),
               qICON = coefficient(ex, "basedata.har", 217, NE * r_);
    for (size_t r = 0; r < r_; ++r) {
      double wd = 0.0, wm = 0.0;
      for (size_t e = 0; e < NE; ++e) {
        for (size_t j = 0; j < c_; ++j) {
          wd += CO2[e] * qDINT[e + NE * (j + c_ * r)];
          wm += CO2[e] * qIINT[e + NE * (j + c_ * r)];
        }
        wd += CO2[e] * qDCON[e + NE * r];
        wm += CO2[e] * qICON[e + NE * r];
      }
      WD += wd;
      WM += wm;
      ND += CO2TAXD[r] * wd;
      NM += CO2TAXM[r] * wm;
    }
  }
  std::vector<double> balance_i(c_ * r_, 0.0), balance(r_, 0.0);
  for (size_t r = 0; r < r_; ++r)
    for (size_t i = 0; i < c_; ++i) {
      if (i < NE) balance_i[i + c_ * r] = VST[i + NE * r];
      for (size_t s = 0; s < r_; ++s)
        balance_i[i + c_ * r] += VXWD[i + c_ * (r + r_ * s)] - VIWS[i + c_ * (s + r_ * r)];
      balance[r] += balance_i[i + c_ * r];
    }

  for (const bool carbon : {false, true}) {
    SCOPED_TRACE(carbon ? "carbon taxes raised with the prices" : "carbon taxes unshocked");
    std::vector<std::string> shocks = {"shock v160 = 10 ;"};
    if (carbon) {
      shocks.push_back("shock c_CO2TAXD =" + values_text(CO2TAXD, 0.1) + " ;");
      shocks.push_back("shock c_CO2TAXM =" + values_text(CO2TAXM, 0.1) + " ;");
    }
    const std::string name = carbon ? "numc" : "num";
    const CommandRun run = ex.run(name, shocked_run_file(ex, method, name, shocks));
    ASSERT_EQ(run.rc, 0) << run.out;
    SolutionFile S;
    ASSERT_TRUE(read_solution(ex.file(name + ".sl4"), S, why)) << why;
    const auto where = S.retained_positions();
    if (!carbon) {
      const Results x = cumulative_results(S);
      for (const char* v : {"v271", "v272", "v273", "v274", "v275", "v276"})
        EXPECT_EQ(x.count(v), 0u) << v << ", the other taxes' power, is given";
      // The users' whole tax powers on the fuels and their carbon parts
      // (E_tfd .. E_tgm; set 16 first in set 2, so that the fuels' powers
      // are the first components of each user's and region's).
      const struct {
        const char *whole, *part;
        size_t users;
      } powers[] = {{"tfd", "v282", c_}, {"tfm", "v281", c_}, {"tpd", "v278", 1},
                    {"tpm", "v277", 1},  {"tgd", "v280", 1},  {"tgm", "v279", 1}};
      for (const auto& q : powers) {
        const auto& whole = x.at(q.whole);
        const auto& part = x.at(q.part);
        ASSERT_EQ(part.size(), NE * q.users * r_) << q.part;
        for (size_t k = 0; k < part.size(); ++k) {
          EXPECT_LT(part[k], 0.0) << q.part << "(" << k + 1 << ")";
          // The firms' whole powers run over the producers (the commodities'
          // and the capital good's), their carbon parts over the commodities'.
          const size_t e = k % NE, j = (k / NE) % q.users, r = k / NE / q.users;
          const size_t at = e + c_ * (j + (q.users == 1 ? 1 : c_ + 1) * r);
          EXPECT_NEAR(whole[at], part[k], 1e-5) << q.whole << " against " << q.part << "(" << k + 1 << ")";
        }
      }
      EXPECT_GT(x.at("c_DelCO2W")[0], 0.0) << "the world's CO2";
      continue;
    }
    std::map<std::string, int> checked;
    size_t off = 0;
    for (const auto& [vk, p] : where) {
      const std::string& v = S.names[static_cast<size_t>(vk.first)];
      const double got = S.cumulative[p];
      double want = prices_and_values().count(v) != 0 ? 10.0 : 0.0, tol = 2e-4;
      const size_t k = static_cast<size_t>(vk.second - 1);
      if (v == "v204" || v == "v205") {
        const double level = v == "v204" ? balance_i[k] : balance[k];
        want = 0.1 * level;
        tol = 1e-4 * std::fabs(level) + 1e-6;
      } else if (v == "c_CO2TAXD" || v == "v291" || v == "c_CO2TAXM" || v == "v292") {
        // The regions' carbon taxes per tonne, domestic and imported (the
        // shocked taxes and the regions' taxes, E_REGCTAXD_L and
        // E_REGCTAXM_L).
        want = carbon ? 0.1 * (v == "c_CO2TAXD" || v == "v291" ? CO2TAXD : CO2TAXM)[k] : 0.0;
        tol = 1e-4 * std::fabs(want) + 1e-9;
      } else if (v == "v321" || v == "v322" || v == "v323") {
        // The world's average carbon taxes per tonne (E_WCTAXD_L,
        // E_WCTAXM_L, E_WCTAX_L): ordinary changes.
        const double average = v == "v321" ? ND / WD : v == "v322" ? NM / WM : (ND + NM) / (WD + WM);
        want = carbon ? 0.1 * average : 0.0;
        tol = 1e-4 * std::fabs(want) + 1e-9;
      }
      ++checked[v];
      if (std::fabs(got - want) > tol && ++off <= 20)
        ADD_FAILURE() << v << "(" << vk.second << ") = " << got << ", " << want << " expected";
    }
    EXPECT_EQ(off, 0u);
    // The run reports the results checked: the core of prices, quantities
    // and incomes (the mobile endowments' prices pm(ENDWM,REG) and
    // regional investment qo(CGDS,REG) among them), utility per head, the
    // Walras slack, the trade balances and, with the carbon taxes raised,
    // their powers.
    for (const char* v :
         {"pm", "qo", "qpd", "qfe", "up", "v153", "rore", "y", "yp", "v204", "v205", "globalcgds", "qcgds"})
      EXPECT_GT(checked[v], 0) << v;
    if (carbon) {
      for (const char* v : {"v282", "v301", "p_VDFA_NT", "v291", "v323"}) EXPECT_GT(checked[v], 0) << v;
      // The regions' carbon taxes per tonne (REGCTAXD, REGCTAXM: C00208,
      // C00209) are their own taxes (CO2TAXD, CO2TAXM: C00206, C00207) with
      // the targets' and permits' shifters at 0, so that in the updated
      // data all four are 1.1 times the base taxes.
      for (int c : {206, 207, 208, 209}) {
        const auto& base = c % 2 == 0 ? CO2TAXD : CO2TAXM;
        const auto after = coefficient(ex, name + "-basedata.upd", c, r_);
        for (size_t r = 0; r < r_; ++r) EXPECT_NEAR(after[r], 1.1 * base[r], 1e-5 * base[r]) << "C" << c << " " << r;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Runs, Numeraire, run_cases(), run_case_name);

}  // namespace
}  // namespace novek::simtest
