// The routines of groups M00016 to M00020 beyond the worked rows: guarded
// divisions and logarithms, the single-row equations, the accumulating
// rows of SAVEPRICE in closure mode, the capital-services shares, price
// homogeneity of the demand and zero-profit equations, and the drivers'
// calls with DOEQ off.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "common/capture.h"
#include "fixture.h"
#include "generated/equations/drivers.h"
#include "generated/equations/routines.h"
#include "storage/model.h"

namespace novek::eqtest {
namespace {

// A guarded divisor of 0.0 in the rows of region 1 (or everywhere, for the
// scalar GLOBINV): those entries are 1.0, the other rows are as without the
// zero, every row is handed over, and the routine ends through the report
// of code 2.
struct ZeroDivisor {
  const char* name;
  eq::Routine routine;
  int32_t e;
  void (*zero)();   // sets the divisor of region 1 (or all) to 0.0
  bool all_rows;    // every row is affected
};

const ZeroDivisor kZeroDivisors[] = {
    {"S00597", eq::S00597, 54, [] { C(68)(1) = 0.0f; }, false},
    {"S00599", eq::S00599, 55, [] { C(69)(1) = -0.0f; }, false},
    {"S00639", eq::S00639, 65, [] { for (int32_t x = 1; x <= 5; ++x) C(27)(x, 1) = 0.0f; }, false},
    {"S00641", eq::S00641, 66, [] { for (int32_t x = 1; x <= 5; ++x) C(27)(x, 1) = 0.0f; }, false},
    {"S00643", eq::S00643, 67, [] { C(105)(1) = 0.0f; }, false},
    {"S00645", eq::S00645, 68, [] { C(105)(1) = 0.0f; }, false},
    {"S00662", eq::S00662, 74, [] { C(30)(1) = 0.0f; }, false},
    {"S00665", eq::S00665, 74, [] { C(30)(1) = 0.0f; }, false},
    {"S00668", eq::S00668, 75, [] { NOVEK.CS[31] = 0.0f; }, true},
    {"S00670", eq::S00670, 75, [] { NOVEK.CS[31] = -0.0f; }, true},
    {"S00671", eq::S00671, 75, [] { NOVEK.CS[31] = 0.0f; }, true},
    {"S00673", eq::S00673, 76, [] { NOVEK.CS[31] = 0.0f; }, true},
    {"S00805", eq::S00805, 106, [] { C(135)(1) = 0.0f; }, false},
    {"S00806", eq::S00806, 106, [] { C(135)(1) = 0.0f; }, false},
    {"S00812", eq::S00812, 106, [] { C(135)(1) = 0.0f; }, false},
};

TEST(GuardedDivision, ZeroDivisorGivesOneFinishesTheRowsAndReports) {
  for (const ZeroDivisor& z : kZeroDivisors) {
    Model normal;
    NOVEK.CIS[110] = 2;
    ASSERT_EQ(run(normal, z.routine), "") << z.name;
    const auto want = rows_of(normal, z.e);

    Model m;
    NOVEK.CIS[110] = 2;
    z.zero();
    EXPECT_EQ(run(m, z.routine), "E-Arithmetic code 2") << z.name;
    EXPECT_EQ(m.events, std::vector<std::string>{"arith 'eq' 2"}) << z.name;  // no count line
    const auto got = rows_of(m, z.e);
    ASSERT_EQ(got.size(), want.size()) << z.name;
    for (const auto& [row, r] : got) {
      // Row 1 is region 1 in every equation here but GLOBALINV and PRICGDS,
      // whose single row holds all regions.
      if (z.all_rows || row == 1) {
        ASSERT_FALSE(r.entries.empty()) << z.name;
        for (const auto& [c, x] : r.entries) EXPECT_EQ(x, 1.0f) << z.name << " row " << row;
      } else {
        EXPECT_EQ(r.entries, want.at(row).entries) << z.name << " row " << row;
      }
    }
  }
}

// SAVEPRICE with GLOBINV 0.0: every (b) term is 1.0, so column r holds
// -1.0 + 1.0 = 0.0, which stays (the zero test is made on terms), and the
// other columns 1.0.
TEST(GuardedDivision, AccumulatedEntryOfZeroStays) {
  Model m;
  NOVEK.CS[31] = 0.0f;
  EXPECT_EQ(run(m, eq::S00676), "E-Arithmetic code 2");
  const auto rows = rows_of(m, 77);
  ASSERT_EQ(rows.size(), 2u);
  using E = std::vector<std::pair<int32_t, float>>;
  EXPECT_EQ(rows.at(1).entries, (E{{1, 0.0f}, {2, 1.0f}}));
  EXPECT_EQ(rows.at(2).entries, (E{{2, 0.0f}, {1, 1.0f}}));
}

// A utility of 0.0 or below stops the logarithm's routine in its row: the
// rows before it are handed over, the code 32 is reported without the
// submatrix's description, and nothing follows.
TEST(GuardedLogarithm, NonPositiveArgumentStopsAtItsRow) {
  struct Case {
    eq::Routine routine;
    int32_t coefficient;
    float value;
  };
  for (const Case& c : {Case{eq::S00807, 139, 0.0f}, Case{eq::S00808, 140, -2.0f},
                        Case{eq::S00809, 141, -0.0f}}) {
    Model m;
    C(c.coefficient)(2) = c.value;
    EXPECT_EQ(run(m, c.routine), "E-Arithmetic code 32");
    EXPECT_EQ(m.events, std::vector<std::string>{"arith ' ' 32"});
    const auto rows = rows_of(m, 106);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows.begin()->first, 1);
  }
}

// ln 1 = 0: the entry is zero and dropped, and no error arises.
TEST(GuardedLogarithm, UtilityOfOneGivesNoEntry) {
  Model m;
  C(139)(1) = 1.0f;
  EXPECT_EQ(run(m, eq::S00807), "");
  const auto rows = rows_of(m, 106);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_TRUE(rows.at(1).entries.empty());
  EXPECT_EQ(rows.at(2).entries.size(), 1u);
}

// GLOBALINV and PRICGDS have one row whatever the number of regions: with
// set 1 empty it is handed over empty and no division is made; the entries
// of globalcgds and rorg have no loop and stay.
TEST(SingleRow, EmptyRegionSetLeavesOneEmptyRowAndNoDivision) {
  Model m;
  NOVEK.CIS[110] = 2;
  m.resize(1, 0);
  NOVEK.CS[31] = 0.0f;
  for (eq::Routine r : {eq::S00668, eq::S00669, eq::S00670, eq::S00671, eq::S00672, eq::S00673})
    EXPECT_EQ(run(m, r), "");
  ASSERT_EQ(m.rows.size(), 6u);
  for (const HandedRow& r : m.rows) {
    EXPECT_EQ(r.row, 1);
    if (r.v == 40)
      EXPECT_EQ(r.entries, (std::vector<std::pair<int32_t, float>>{{1, 2.0f}}));  // C00110
    else if (r.v == 118)
      EXPECT_EQ(r.entries, (std::vector<std::pair<int32_t, float>>{{1, -1.0f}}));  // 1 - C00110
    else
      EXPECT_TRUE(r.entries.empty()) << r.v;
  }
}

// In closure mode an "x" column gets no entry from either term; the other
// columns of the row are unaffected.
TEST(Accumulating, ClosureDropsBothTermsOfAnExogenousColumn) {
  Model m;
  m.T.CLSMOD = 1;
  m.status(23, 1) = 'x';  // pcgds(1)
  EXPECT_EQ(run(m, eq::S00676), "");
  const auto rows = rows_of(m, 77);
  ASSERT_EQ(rows.size(), 2u);
  const float b2 = static_cast<float>(-(-static_cast<double>(fixture_value(3, 2, 0, 0)) +
                                        fixture_value(30, 2, 0, 0)) / 31.0);
  using E = std::vector<std::pair<int32_t, float>>;
  EXPECT_EQ(rows.at(1).entries, (E{{2, b2}}));
  EXPECT_EQ(rows.at(2).entries, (E{{2, static_cast<float>(-1.0 + b2)}}));
}

// ZEROPROFITS' two covers of set 2 under the switch: with C00055 = 1 the
// whole-set terms are 0.0 (kept only with KEEPZ, the subset's values then
// added into them); with C00055 = 0 the subset's terms are 0.0 and add
// nothing. afcom, row (j 1, r 1): VFA(map 6 of i, 1, 1) at column i, map 6
// = (5, 2, 4), the subset reaching columns 2 and 3 through map 20.
TEST(Accumulating, ZeroProfitCoversUnderTheSwitch) {
  using E = std::vector<std::pair<int32_t, float>>;
  const float v1 = fixture_value(26, 5, 1, 1), v2 = fixture_value(26, 2, 1, 1),
              v3 = fixture_value(26, 4, 1, 1);
  struct Case {
    int32_t c55, keepz;
    E want;
  };
  const Case cases[] = {
      {1, 0, {{2, v2}, {3, v3}}},
      {1, 1, {{1, 0.0f}, {2, v2}, {3, v3}}},
      {0, 0, {{1, v1}, {2, v2}, {3, v3}}},
      {0, 1, {{1, v1}, {2, v2}, {3, v3}}},
  };
  for (const Case& c : cases) {
    Model m;
    NOVEK.CIS[55] = c.c55;
    m.T.KEEPZ = c.keepz;
    EXPECT_EQ(run(m, eq::S00587), "");
    const auto rows = rows_of(m, 52);
    ASSERT_EQ(rows.size(), 8u);
    EXPECT_EQ(rows.at(1).entries, c.want) << "C00055 " << c.c55 << " KEEPZ " << c.keepz;
  }
}

// The capital-services shares of a row add up to -1.
TEST(Shares, CapitalServiceRowsSumToMinusOne) {
  Model m;
  EXPECT_EQ(run(m, eq::S00639), "");
  EXPECT_EQ(run(m, eq::S00641), "");
  int checked = 0;
  for (const HandedRow& r : m.rows) {
    double sum = 0.0;
    for (const auto& [c, x] : r.entries) sum += x;
    EXPECT_EQ(r.entries.size(), 2u);
    EXPECT_NEAR(sum, -1.0, 1e-6) << r.e << " row " << r.row;
    ++checked;
  }
  EXPECT_EQ(checked, 4);
}

// Price homogeneity: in the input-demand, zero-profit and government-nest
// equations the entries of the price variables of each row sum to zero
// (quantities, technologies and tax powers left out), for every value of
// the switch C00055. ZEROPROFITS needs VOA equal to the costs it weighs,
// and the government's energy nests shares that add up to one.
TEST(Homogeneity, DemandAndZeroProfitRowsSumToZeroOverPrices) {
  const std::map<int32_t, std::set<int32_t>> prices = {
      {50, {5, 8, 13, 62}},          // E_qfB: pm, pim, ps, pfNCOL
      {51, {5, 8, 13}},              // INTDEMAND
      {52, {5, 8, 13, 15, 58, 59}},  // ZEROPROFITS: pm, pim, ps, pfe, pfLAB, pfKE
      {56, {63, 64}},                // E_qgEN: pgEN, pgNE
      {57, {63, 64}},                // E_qgNE
      {58, {63, 71}},                // E_qgA: pgEN, pg
      {59, {64, 71}},                // E_qgB: pgNE, pg
  };
  for (int32_t c55 : {0, 1, 2}) {
    Model m;
    NOVEK.CIS[55] = c55;
    const double w = 1 - c55, k = c55;
    auto vfa = [&](int32_t x, int32_t j, int32_t r) { return static_cast<double>(C(26)(x, j, r)); };
    auto map = [&](int32_t s, int32_t x) { return fixture_maps().at(s)[static_cast<size_t>(x - 1)]; };
    // VOA(map 9 of j, r) = the costs of sector j in region r.
    for (int32_t r = 1; r <= m.size(1); ++r)
      for (int32_t j = 1; j <= m.size(7); ++j) {
        double cost = k * (C(65)(j, r) + C(66)(j, r));
        for (int32_t i = 1; i <= m.size(2); ++i) cost += w * vfa(map(6, i), j, r);
        for (int32_t q = 1; q <= m.size(18); ++q) cost += k * vfa(map(6, map(20, q)), j, r);
        for (int32_t i = 1; i <= m.size(6); ++i) cost += w * vfa(map(5, i), j, r);
        for (int32_t q = 1; q <= m.size(25); ++q) cost += k * vfa(map(5, map(33, q)), j, r);
        C(27)(map(9, j), r) = static_cast<float>(cost);
      }
    for (int32_t r = 1; r <= m.size(1); ++r) {
      C(70)(r) = 0.25f;
      C(71)(r) = 0.75f;
    }
    std::string ERRMES;
    testing::Capture out;
    eq::M00016(m.args, ERRMES);
    eq::M00017(m.args, ERRMES);
    out.text();
    ASSERT_EQ(ERRMES, "");
    std::map<std::pair<int32_t, int32_t>, std::pair<double, double>> sums;
    for (const HandedRow& r : m.rows) {
      auto it = prices.find(r.e);
      if (it == prices.end() || !it->second.count(r.v)) continue;
      auto& [sum, scale] = sums[{r.e, r.row}];
      for (const auto& [c, x] : r.entries) {
        sum += x;
        scale += std::fabs(x);
      }
    }
    std::set<int32_t> checked;
    for (const auto& [key, ss] : sums) {
      EXPECT_LE(std::fabs(ss.first), 1e-6 * (1.0 + ss.second))
          << "C00055 " << c55 << " equation " << key.first << " row " << key.second;
      checked.insert(key.first);
    }
    EXPECT_EQ(checked.size(), prices.size()) << "C00055 " << c55;
  }
}

// With DOEQ off every driver makes all its calls, writes no echo and hands
// over no row; each interpreted submatrix is asked for in turn.
TEST(Drivers, DoeqOffMakesEveryInterpretedCallOfTheGroups) {
  expect_calls_without_equations(eq::M00016, "M00016", 8);
  expect_calls_without_equations(eq::M00017, "M00017", 20);
  expect_calls_without_equations(eq::M00018, "M00018", 31);
  expect_calls_without_equations(eq::M00019, "M00019", 25);
  expect_calls_without_equations(eq::M00020, "M00020", 45);
}

// The interpreted submatrices that take a coefficient get its extents in
// order: the four of VTMUSESHR (set 3, set 2, set 1, set 1) in TRANS_DEMAND.
TEST(Drivers, InterpretedCoefficientOfFourArguments) {
  Model m;
  std::string ERRMES;
  testing::Capture out;
  eq::M00019(m.args, ERRMES);
  out.text();
  ASSERT_EQ(ERRMES, "");
  ASSERT_GE(m.interpreted.size(), 12u);
  const InterpretedCall& k = m.interpreted[11];  // TRANS_DEMAND, qxs
  EXPECT_EQ(k.ROWOFS, 86000);
  EXPECT_EQ(k.COLOFS, 25000);
  const int32_t want[7] = {2, 3, 2, 2, 1, 1, 1};
  for (int d = 0; d < 7; ++d) EXPECT_EQ(k.CFEXT[d], want[d]) << d;
  EXPECT_NE(k.COEF, &m.PHARR1);  // the coefficient, not the placeholder
}

}  // namespace
}  // namespace novek::eqtest
