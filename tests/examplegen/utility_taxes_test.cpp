// The example's utility and the households' purchase tax powers, checked on
// whole runs of the generated example against the shocks, the data and the
// model's own identities:
//   - utility per head: the upper level is Cobb-Douglas in the utilities
//     per head of private spending, government spending and saving, with
//     the distribution parameters of the data, so that per-capita utility
//     (UTILITY's variable v146) moves by real income per head, y - pop - p,
//     over the utility elasticity
//       UTILELAS = (XSHRPRIV UELASPRIV + XSHRGOV + XSHRSAVE) / DPARSUM,
//     worked out here from the base data (the income shares of private
//     spending, government spending and saving, UELASPRIV the consumption
//     shares' average of C00083), population given; under the numeraire
//     shock it stays at 0;
//   - the households' purchase tax powers: the model's prices read atpd and
//     atpm, which TPDSHIFT and TPMSHIFT make the powers tpd and tpm; on the
//     fuels those are the power of the other taxes (v272, v271) times the
//     carbon tax's (v278, v277), E_tpd and E_tpm, on the goods given. A shock
//     to the households' import tax on every good and fuel (tpm on the goods,
//     the other taxes' power v271 on the fuels) moves atpm and tpm by it,
//     with the carbon tax's power on the fuels, and no other tax power but
//     the carbon tax's; each energy value net of the carbon tax
//     keeps its ratio to the gross value but for the carbon tax's own power:
//     the tax is an amount of money per tonne, its power is 1 plus the tax
//     over the net value, CO2TAX x CO2 per unit x quantity / net value, and
//     the power moves by that term's change from the base data to the
//     updated data.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "examplegen/results.h"

namespace novek::simtest {
namespace {

using Size = std::pair<int, int>;

class UtilityAndTaxes : public SimulationTestWithParam<Size> {};

// The cumulative results of variable NAME (all of its components endogenous).
std::vector<double> results(const SolutionFile& S, const std::string& name) {
  const int v = S.variable(name);
  EXPECT_GE(v, 0) << name;
  if (v < 0) return {};
  const auto where = S.retained_positions();
  std::vector<double> x;
  for (int32_t k = 1; k <= S.sizes[static_cast<size_t>(v)]; ++k) {
    const auto it = where.find({v, k});
    EXPECT_NE(it, where.end()) << name << "(" << k << ") not among the results";
    x.push_back(it == where.end() ? 0.0 : S.cumulative[it->second]);
  }
  return x;
}

// The components of variable NAME in list L.
int32_t count_in(const SolutionFile& S, const ComponentList& L, const std::string& name) {
  const int v = S.variable(name);
  EXPECT_GE(v, 0) << name;
  return v < 0 || static_cast<size_t>(v) >= L.counts.size() ? 0 : L.counts[static_cast<size_t>(v)];
}

// Real income per head rises in every region with a productivity gain
// (aoreg, 1 per cent in every region; population is given in the standard
// closure), and per-capita utility rises with it, by it over the utility
// elasticity; the numeraire shock (the world's price of primary factors,
// 10 per cent) moves income and the price index alike and leaves
// per-capita utility at 0. Johansen runs, in which each result is the
// linear system's.
TEST_P(UtilityAndTaxes, PerCapitaUtilityMovesWithRealIncomePerHead) {
  const auto [R, C] = GetParam();
  Example ex(R, C);
  std::string why;
  ASSERT_TRUE(ex.generate(why)) << why;
  const size_t r_ = static_cast<size_t>(R), c_ = static_cast<size_t>(C);
  const auto SAVE = coefficient(ex, "basedata.har", 3, r_), VDGA = coefficient(ex, "basedata.har", 4, c_ * r_),
             VIGA = coefficient(ex, "basedata.har", 6, c_ * r_), VDPA = coefficient(ex, "basedata.har", 8, c_ * r_),
             VIPA = coefficient(ex, "basedata.har", 10, c_ * r_), DPARSUM = coefficient(ex, "basedata.har", 134, r_),
             C083 = coefficient(ex, "baseparm.har", 83, c_ * r_);
  std::vector<double> utilelas(r_);
  for (size_t r = 0; r < r_; ++r) {
    double priv = 0.0, gov = 0.0, uelas = 0.0;
    for (size_t i = 0; i < c_; ++i) {
      priv += VDPA[i + c_ * r] + VIPA[i + c_ * r];
      gov += VDGA[i + c_ * r] + VIGA[i + c_ * r];
    }
    for (size_t i = 0; i < c_; ++i) uelas += C083[i + c_ * r] * (VDPA[i + c_ * r] + VIPA[i + c_ * r]) / priv;
    const double income = priv + gov + SAVE[r];
    utilelas[r] = (priv / income * uelas + gov / income + SAVE[r] / income) / DPARSUM[r];
    ASSERT_GT(utilelas[r], 0.0);
  }

  for (const bool numeraire : {false, true}) {
    SCOPED_TRACE(numeraire ? "numeraire shock" : "productivity gain");
    const std::string name = numeraire ? "num" : "aoreg";
    SolutionFile S;
    // The numeraire moves the carbon taxes per tonne, amounts of money,
    // with it.
    std::vector<std::string> shocks = {"shock aoreg = uniform 1 ;"};
    if (numeraire) {
      shocks = {"shock v160 = 10 ;"};
      for (const auto& [v, c] : {std::pair{"c_CO2TAXD", 206}, std::pair{"c_CO2TAXM", 207}}) {
        std::string t = "shock " + std::string(v) + " =";
        for (double x : coefficient(ex, "basedata.har", c, r_)) {
          char b[32];
          std::snprintf(b, sizeof b, " %.9g", 0.1 * x);
          t += b;
        }
        shocks.push_back(t + " ;");
      }
    }
    ASSERT_NO_FATAL_FAILURE(run_shocks(ex, "johansen", name, shocks, S));
    // Population is exogenous and not shocked: 0.
    EXPECT_EQ(count_in(S, S.endogenous, "pop"), 0);
    EXPECT_EQ(count_in(S, S.shocked, "pop"), 0);
    const auto y = results(S, "y"), p = results(S, "p"), u = results(S, "v146");
    ASSERT_EQ(u.size(), r_);
    for (size_t r = 0; r < r_; ++r) {
      const double real = y[r] - p[r];
      if (numeraire) {
        EXPECT_NEAR(real, 0.0, 1e-4) << "region " << r;
        EXPECT_NEAR(u[r], 0.0, 1e-4) << "region " << r;
        continue;
      }
      ASSERT_GT(real, 0.01) << "the shock raises real income per head in region " << r;
      EXPECT_GT(u[r], 0.0) << "region " << r;
      EXPECT_NEAR(u[r], real / utilelas[r], 1e-4 * std::fabs(real / utilelas[r]) + 1e-6)
          << "region " << r << ": real income per head " << real << ", utility elasticity " << utilelas[r];
    }
  }
}

// The households' import purchase tax raised by 5 per cent on every good
// and region by Gragg's method (the power tpm on the goods, the power of
// the other taxes v271 on the fuels, whose tpm follows it and the carbon
// tax's power v277): atpm and tpm move by 5 and the carbon tax's power,
// every other tax power but the carbon tax's stays where it was, and the
// updated data's energy values net of the carbon tax keep their base ratios
// to the gross values of the firms, households and government but for the
// carbon tax's power (the government's moves as the households').
TEST_P(UtilityAndTaxes, HouseholdsImportTaxShockMovesThatPowerAlone) {
  const auto [R, C] = GetParam();
  Example ex(R, C);
  std::string why;
  ASSERT_TRUE(ex.generate(why)) << why;
  SolutionFile S;
  ASSERT_NO_FATAL_FAILURE(
      run_shocks(ex, "gragg", "atpm", {"shock tpm(NENCOM,REG) = uniform 5 ;", "shock v271 = uniform 5 ;"}, S));
  const size_t r_ = static_cast<size_t>(R), c_ = static_cast<size_t>(C);
  const size_t NE = static_cast<size_t>(std::clamp(C / 2, 3, 5));  // the energy commodities, first

  // The shock: 5 on every good's tpm and every fuel's v271.
  ASSERT_EQ(count_in(S, S.shocked, "tpm"), static_cast<int32_t>((c_ - NE) * r_));
  ASSERT_EQ(count_in(S, S.shocked, "v271"), static_cast<int32_t>(NE * r_));
  EXPECT_EQ(S.shocked.total(), static_cast<int64_t>(c_ * r_));
  ASSERT_EQ(S.shocks.size(), c_ * r_);
  for (float x : S.shocks) EXPECT_EQ(x, 5.0f);
  // The households' import tax power moves by the shock on the goods, by
  // the shock and the carbon tax's power on the fuels (the product of the
  // two powers: the percentage changes compound), and the power the prices
  // read with it; their domestic purchase tax powers move by the carbon
  // tax's power alone. The regional shifter and the other taxes' powers are
  // exogenous and unshocked.
  const Results x = cumulative_results(S);
  const auto &tpm = x.at("tpm"), &atpm = x.at("atpm"), &tpd = x.at("tpd"), &atpd = x.at("atpd");
  const auto &v277 = x.at("v277"), &v278 = x.at("v278");
  ASSERT_EQ(tpm.size(), c_ * r_);
  ASSERT_EQ(v277.size(), NE * r_);
  for (size_t r = 0; r < r_; ++r)
    for (size_t i = 0; i < c_; ++i) {
      const size_t k = i + c_ * r, f = i + NE * r;
      const double power = i < NE ? 100.0 * (1.05 * (1.0 + v277[f] / 100.0) - 1.0) : 5.0;
      EXPECT_NEAR(atpm[k], power, 1e-5) << "atpm " << k;
      EXPECT_NEAR(atpd[k], i < NE ? v278[f] : 0.0, 1e-5) << "atpd " << k;
      if (i < NE) {
        EXPECT_NEAR(tpm[k], power, 1e-5) << "tpm " << k;
        EXPECT_NEAR(tpd[k], v278[f], 1e-5) << "tpd " << k;
      }
    }
  for (const char* v : {"v272", "v273", "v274", "v275", "v276", "v081"}) {
    EXPECT_EQ(count_in(S, S.endogenous, v), 0) << v;
    EXPECT_EQ(count_in(S, S.shocked, v), 0) << v;
  }

  // Net and gross values: (net, gross, quantity, carbon tax per tonne) and
  // whether the gross value runs over the producers (set 7) rather than the
  // commodities.
  struct Pair {
    const char* what;
    int net, gross, quantity, tax;
    bool firms;
  };
  const Pair pairs[] = {{"VDFA", 200, 14, 214, 206, true}, {"VIFA", 201, 15, 215, 207, true},
                        {"VDPA", 202, 8, 216, 206, false}, {"VIPA", 203, 10, 217, 207, false},
                        {"VDGA", 204, 4, 216, 206, false}, {"VIGA", 205, 6, 217, 207, false}};
  const auto CO2 = coefficient(ex, "baseparm.har", 199, NE);
  for (const Pair& q : pairs) {
    SCOPED_TRACE(q.what);
    const size_t users = q.firms ? c_ : 1, n = NE * users * r_;
    const size_t gross_n = q.firms ? c_ * (c_ + 1) * r_ : c_ * r_;
    const auto T = coefficient(ex, "basedata.har", q.tax, r_);
    const auto B0 = coefficient(ex, "basedata.har", q.net, n), B1 = coefficient(ex, "atpm-basedata.upd", q.net, n);
    const auto V0 = coefficient(ex, "basedata.har", q.gross, gross_n),
               V1 = coefficient(ex, "atpm-basedata.upd", q.gross, gross_n);
    // The government's carbon-tax power moves as the households': its terms
    // are the households' ones.
    const int hq = q.net == 204 ? 216 : q.net == 205 ? 217 : q.quantity, hb = q.net == 204 ? 202 : q.net == 205 ? 203 : q.net;
    const auto Q0 = coefficient(ex, "basedata.har", hq, n), Q1 = coefficient(ex, "atpm-basedata.upd", hq, n);
    const auto H0 = coefficient(ex, "basedata.har", hb, n), H1 = coefficient(ex, "atpm-basedata.upd", hb, n);
    double largest = 0.0;
    for (size_t r = 0; r < r_; ++r)
      for (size_t j = 0; j < users; ++j)
        for (size_t e = 0; e < NE; ++e) {
          const size_t k = e + NE * (j + users * r), g = e + c_ * (j + (q.firms ? c_ + 1 : 1) * r);
          const double base = B0[k] / V0[g], after = B1[k] / V1[g];
          const double power = V0[g] / B0[k] + T[r] * CO2[e] * (Q1[k] / H1[k] - Q0[k] / H0[k]);
          const double want = 1.0 / power;
          largest = std::max(largest, std::fabs(after / base - 1.0));
          EXPECT_NEAR(after, want, 1e-5 * want) << "energy " << e << ", user " << j << ", region " << r
                                                 << ": base ratio " << base;
        }
    // The carbon tax's power moves the ratio by well under 1e-3.
    EXPECT_LT(largest, 1e-3);
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, UtilityAndTaxes, ::testing::Values(Size{3, 5}, Size{4, 7}),
                         [](const ::testing::TestParamInfo<Size>& i) {
                           return std::to_string(i.param.first) + "x" + std::to_string(i.param.second);
                         });

}  // namespace
}  // namespace novek::simtest
