// The routines of groups M00029 to M00032 beyond the worked rows: the world
// carbon taxes against their closed forms, the order of their columns, the
// guards of the carbon-tax rates and of the world weights, empty sets, the
// single value RshrD_r handed to the interpreted submatrices, and the
// drivers' calls with DOEQ off.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "common/capture.h"
#include "fixture.h"
#include "generated/equations/drivers.h"
#include "generated/equations/routines.h"
#include "storage/model.h"

namespace novek::eqtest {
namespace {

// Entries of the one row of a single-row routine, by column.
std::map<int32_t, float> single_row(const Model& m) {
  std::map<int32_t, float> e;
  EXPECT_EQ(m.rows.size(), 1u);
  if (m.rows.empty()) return e;
  EXPECT_EQ(m.rows[0].row, 1);
  for (const auto& [c, x] : m.rows[0].entries) e[c] = x;
  return e;
}

std::vector<int32_t> columns(const Model& m) {
  std::vector<int32_t> c;
  for (const HandedRow& r : m.rows)
    for (const auto& [col, x] : r.entries) c.push_back(col);
  return c;
}

// Taxes far apart, so that the differences N/W - T(r) are of the order of
// the taxes and the closed forms can be compared closely.
void distinct_taxes() {
  C(206)(1) = 1.0f;
  C(206)(2) = 5.0f;
  C(207)(1) = 2.0f;
  C(207)(2) = 9.0f;
}

// The world carbon taxes against the closed forms, worked in double from
// the coefficients: c_CO2TAX(r) = -100 W(r) / W and p_q = (N/W - T(r)) E q
// / W, W and N over one use (E_WCTAXD_L, E_WCTAXM_L) or both (E_WCTAX_L).
TEST(WorldCarbonTax, EntriesFollowTheClosedForms) {
  struct Use {
    int32_t INT, CON, TAX;
  };
  const Use dom{214, 216, 206}, imp{215, 217, 207};
  Model m;
  distinct_taxes();
  const int32_t n1 = m.size(1), n2 = m.size(2), n16 = m.size(16);
  auto weight = [&](const Use& u, int32_t r) {
    double w = 0.0;
    for (int32_t e = 1; e <= n16; ++e) {
      for (int32_t j = 1; j <= n2; ++j) w += static_cast<double>(C(199)(e)) * C(u.INT)(e, j, r);
      w += static_cast<double>(C(199)(e)) * C(u.CON)(e, r);
    }
    return w;
  };
  struct Case {
    const char* name;
    std::vector<eq::Routine> routines;  // c_CO2TAX of each use, p_qINT of each, p_qCON of each
    std::vector<Use> uses;
  };
  const Case cases[] = {
      {"E_WCTAXD_L", {eq::S01400, eq::S01401, eq::S01402}, {dom}},
      {"E_WCTAXM_L", {eq::S01404, eq::S01405, eq::S01406}, {imp}},
      {"E_WCTAX_L", {eq::S01408, eq::S01409, eq::S01410, eq::S01411, eq::S01412, eq::S01413}, {dom, imp}},
  };
  for (const Case& k : cases) {
    double W = 0.0, N = 0.0;
    for (const Use& u : k.uses)
      for (int32_t r = 1; r <= n1; ++r) {
        W += weight(u, r);
        N += C(u.TAX)(r) * weight(u, r);
      }
    const size_t nu = k.uses.size();
    for (size_t t = 0; t < k.routines.size(); ++t) {
      const Use& u = k.uses[t % nu];
      m.rows.clear();
      ASSERT_EQ(run(m, k.routines[t]), "") << k.name << " " << t;
      const auto got = single_row(m);
      std::map<int32_t, double> want;
      for (int32_t r = 1; r <= n1; ++r) {
        if (t < nu) {
          want[r] = -100.0 * weight(u, r) / W;
          continue;
        }
        const double f = (N / W - C(u.TAX)(r)) / W;
        for (int32_t e = 1; e <= n16; ++e) {
          if (t < 2 * nu) {
            for (int32_t j = 1; j <= n2; ++j)
              want[e + n16 * ((j - 1) + n2 * (r - 1))] = f * C(199)(e) * C(u.INT)(e, j, r);
          } else {
            want[e + n16 * (r - 1)] = f * C(199)(e) * C(u.CON)(e, r);
          }
        }
      }
      ASSERT_EQ(got.size(), want.size()) << k.name << " " << t;
      for (const auto& [c, x] : want)
        EXPECT_NEAR(got.at(c), x, 1e-4 * std::fabs(x)) << k.name << " routine " << t << " column " << c;
    }
  }
}

// The single row is filled with the variable's first argument outermost.
TEST(WorldCarbonTax, ColumnsReachTheBufferFirstArgumentOutermost) {
  {
    Model m;
    m.resize(16, 2);
    m.resize(2, 2);
    m.resize(1, 2);
    for (eq::Routine f : {eq::S01401, eq::S01405, eq::S01410, eq::S01411}) {
      m.rows.clear();
      ASSERT_EQ(run(m, f), "");
      EXPECT_EQ(columns(m), (std::vector<int32_t>{1, 5, 3, 7, 2, 6, 4, 8}));
    }
  }
  Model m;
  m.resize(16, 2);
  m.resize(1, 3);
  for (eq::Routine f : {eq::S01402, eq::S01406, eq::S01412, eq::S01413}) {
    m.rows.clear();
    ASSERT_EQ(run(m, f), "");
    EXPECT_EQ(columns(m), (std::vector<int32_t>{1, 3, 5, 2, 4, 6}));
  }
}

// A world weight of exactly 0.0 (the domestic quantities of firms cancel
// those of households): every quotient is 1.0, the row is still handed
// over, and the routine ends through the report of code 2.
TEST(WorldCarbonTax, ZeroWorldWeightGivesOneAndReportsCode2) {
  auto cancelling = [](Model& m) {
    for (int32_t e = 1; e <= m.size(16); ++e) {
      C(199)(e) = 1.0f;
      for (int32_t r = 1; r <= m.size(1); ++r) {
        for (int32_t j = 1; j <= m.size(2); ++j) C(214)(e, j, r) = 1.0f;
        C(216)(e, r) = r == 1 ? -6.0f : 0.0f;  // 2 x 3 x 2 ones against 2 x -6
      }
    }
  };
  {
    Model m;
    cancelling(m);
    EXPECT_EQ(run(m, eq::S01400), "E-Arithmetic code 2");
    EXPECT_EQ(m.events, (std::vector<std::string>{"arith 'eq' 2"}));
    // G1(r) + G2(r) itself: 100 x (6 - 12) in region 1, 100 x 6 in region 2.
    EXPECT_EQ(single_row(m), (std::map<int32_t, float>{{1, -600.0f}, {2, 600.0f}}));
  }
  {
    Model m;
    cancelling(m);
    EXPECT_EQ(run(m, eq::S01401), "E-Arithmetic code 2");
    EXPECT_EQ(m.events, (std::vector<std::string>{"arith 'eq' 2"}));
    // Q1 = Q2 = 1.0: -(T(r) x 1 x 1 x 1 - 1 x 1 x 1) = 1 - T(r).
    const auto got = single_row(m);
    ASSERT_EQ(got.size(), 12u);
    for (int32_t col = 1; col <= 12; ++col) {
      const int32_t r = (col - 1) / 6 + 1;
      EXPECT_EQ(got.at(col), static_cast<float>(1.0 - C(206)(r))) << col;
    }
  }
}

// An empty set of the column loops: no entry, so no quotient and no code,
// even though every sum (and so the world weight) is 0.0.
TEST(WorldCarbonTax, EmptySetComputesNoQuotient) {
  for (eq::Routine f : {eq::S01401, eq::S01402, eq::S01410, eq::S01413}) {
    Model m;
    m.ECHO1 = 1;
    m.resize(16, 0);
    EXPECT_EQ(run(m, f), "");
    ASSERT_EQ(m.rows.size(), 1u);
    EXPECT_TRUE(m.rows[0].entries.empty());
    EXPECT_EQ(m.events, (std::vector<std::string>{"count 0"}));
  }
}

// The carbon-tax rates: a row whose B is 0.0 gets no entry and divides
// nothing; a negative B needs no code; a B whose square is 0.0 in single
// precision gives the value entry B x 1.0 and code 2, while the carbon-tax
// and quantity entries of that row are computed normally.
TEST(CarbonTaxRates, GuardsOfTheValueCoefficient) {
  struct Routines {
    eq::Routine value, tax, quantity;
    int32_t B, Q, T;
    bool firms;
  };
  const Routines kRates[] = {
      {eq::S01340, eq::S01341, eq::S01342, 200, 214, 206, true},
      {eq::S01344, eq::S01345, eq::S01346, 201, 215, 207, true},
      {eq::S01348, eq::S01349, eq::S01350, 202, 216, 206, false},
      {eq::S01352, eq::S01353, eq::S01354, 203, 217, 207, false},
  };
  // Element (1, 1[, 1]) of B, in row 1.
  auto setB = [](const Routines& k, float b) {
    if (k.firms)
      C(k.B)(1, 1, 1) = b;
    else
      C(k.B)(1, 1) = b;
  };
  auto row1 = [](const Model& m) { return m.rows.at(0).entries; };
  for (const Routines& k : kRates) {
    double Q, T, E;
    {
      Model base;  // the fixture values of the row
      Q = k.firms ? C(k.Q)(1, 1, 1) : C(k.Q)(1, 1);
      T = C(k.T)(1);
      E = C(199)(1);
    }
    for (eq::Routine f : {k.value, k.tax, k.quantity}) {
      Model m;
      setB(k, 0.0f);
      EXPECT_EQ(run(m, f), "");
      EXPECT_TRUE(row1(m).empty());
      EXPECT_TRUE(m.events.empty());
    }
    {
      Model m;
      setB(k, -2.0f);
      EXPECT_EQ(run(m, k.value), "");
      ASSERT_EQ(row1(m).size(), 1u);
      const float N = static_cast<float>(Q * E * T);
      EXPECT_EQ(row1(m)[0].second, static_cast<float>(-2.0 * static_cast<float>(N / 4.0)));
    }
    {
      Model m;
      setB(k, 1e-30f);  // its square is 0.0 in single precision
      EXPECT_EQ(run(m, k.value), "E-Arithmetic code 2");
      EXPECT_EQ(m.events, (std::vector<std::string>{"arith 'eq' 2"}));
      ASSERT_EQ(row1(m).size(), 1u);
      EXPECT_EQ(row1(m)[0], (std::pair<int32_t, float>{1, 1e-30f}));
      EXPECT_EQ(m.rows.size(), static_cast<size_t>(m.size(16) * m.size(1) * (k.firms ? m.size(2) : 1)));
      Model t;
      setB(k, 1e-30f);
      EXPECT_EQ(run(t, k.tax), "");
      const float R = static_cast<float>(-1.0 / 1e-30f);
      ASSERT_EQ(row1(t).size(), 1u);
      EXPECT_EQ(row1(t)[0], (std::pair<int32_t, float>{1, static_cast<float>(E * R * Q * 100.0)}));
    }
  }
}

// The carbon-tax submatrices put all rows of one region into its column:
// 12 rows, rows 1 to 6 in column 1 and rows 7 to 12 in column 2.
TEST(CarbonTaxRates, TaxColumnIsTheRegion) {
  Model m;
  ASSERT_EQ(m.size(2), 3);
  ASSERT_EQ(m.size(16), 2);
  ASSERT_EQ(m.size(1), 2);
  ASSERT_EQ(run(m, eq::S01341), "");
  ASSERT_EQ(m.rows.size(), 12u);
  for (const HandedRow& r : m.rows) {
    ASSERT_EQ(r.entries.size(), 1u);
    EXPECT_EQ(r.entries[0].first, r.row <= 6 ? 1 : 2) << r.row;
  }
}

// The forms P and Q of an import share of exactly 1.0 vanish (dropped
// without KEEPZ, kept as zeros with it); of 0.0 they are -V and V.
TEST(ValueChanges, ImportShareOfOneOrZero) {
  for (int32_t keepz : {0, 1}) {
    Model m;
    m.T.KEEPZ = keepz;
    // Row 1 of E_p_VIFA_NT: i = 1, j = 1, r = 1; a = sm16(1) = 3, b = sm3(1) = 2.
    C(93)(3, 2, 1) = 1.0f;
    for (eq::Routine f : {eq::S01242, eq::S01243, eq::S01245, eq::S01246, eq::S01313, eq::S01314,
                          eq::S01316, eq::S01317}) {
      m.rows.clear();
      ASSERT_EQ(run(m, f), "");
      const auto& e = m.rows.at(0).entries;
      if (keepz) {
        ASSERT_EQ(e.size(), 1u);
        EXPECT_EQ(e[0].second, 0.0f);
      } else {
        EXPECT_TRUE(e.empty());
      }
    }
  }
  Model m;
  C(93)(3, 2, 1) = 0.0f;
  const float V = C(25)(3);
  const std::pair<eq::Routine, float> cases[] = {{eq::S01242, -V}, {eq::S01243, V}, {eq::S01313, -V},
                                                 {eq::S01314, V}};
  for (const auto& [f, want] : cases) {
    m.rows.clear();
    ASSERT_EQ(run(m, f), "");
    ASSERT_EQ(m.rows.at(0).entries.size(), 1u);
    EXPECT_EQ(m.rows.at(0).entries[0].second, want);
  }
}

// The single-value coefficient RshrD_r reaches the interpreted submatrices
// of E_CO2totW and E_CO2totQW as itself, with all seven extents 1.
TEST(Drivers, SingleValueCoefficientOfTheWorldTotals) {
  Model m;
  std::string ERRMES;
  testing::Capture out;
  eq::M00032(m.args, ERRMES);
  out.text();
  ASSERT_EQ(ERRMES, "");
  int found = 0;
  for (const InterpretedCall& k : m.interpreted) {
    if (k.COEF != &NOVEK.CS[235]) continue;
    ++found;
    EXPECT_TRUE(k.ROWOFS == 280000 || k.ROWOFS == 281000) << k.ROWOFS;
    for (int32_t x : k.CFEXT) EXPECT_EQ(x, 1);
  }
  EXPECT_EQ(found, 2);
}

// With DOEQ off every driver makes all its calls, writes no echo and hands
// over no row; each interpreted submatrix is asked for in turn.
TEST(Drivers, DoeqOffMakesEveryInterpretedCallOfTheCarbonGroups) {
  expect_calls_without_equations(eq::M00029, "M00029", 32);
  expect_calls_without_equations(eq::M00030, "M00030", 33);
  expect_calls_without_equations(eq::M00031, "M00031", 25);
  expect_calls_without_equations(eq::M00032, "M00032", 32);
}

}  // namespace
}  // namespace novek::eqtest
