// The routines of group M00033 beyond the worked rows: the guarded levels
// of the percentage-change equations, the CO2 change equations repeated in
// E_DelCO2, the contribution rows on empty sets and full import shares,
// and the coefficients the driver hands to the world-GDP submatrices.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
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

std::map<int32_t, HandedRow> rows_of(const Model& m, int32_t e, int32_t v) {
  std::map<int32_t, HandedRow> rows;
  for (const HandedRow& r : m.rows)
    if (r.e == e && r.v == v) rows[r.row] = r;
  return rows;
}

// -100 / level in single precision, worked apart from the routines.
float percent(float level) { return static_cast<float>(-100.0 / static_cast<double>(level)); }

struct Level {
  const char* name;
  eq::Routine routine;
  int32_t e, v, coefficient;
  bool world;  // scalar level, one row
};

const Level kLevels[] = {
    {"S01441", eq::S01441, 293, 328, 247, false}, {"S01443", eq::S01443, 294, 329, 248, false},
    {"S01445", eq::S01445, 295, 330, 249, false}, {"S01447", eq::S01447, 296, 331, 250, true},
    {"S01449", eq::S01449, 297, 324, 251, false}, {"S01451", eq::S01451, 298, 325, 252, false},
    {"S01453", eq::S01453, 299, 326, 253, false}, {"S01455", eq::S01455, 300, 327, 254, true},
};

float& level(const Level& l, int32_t r) {
  return l.world ? NOVEK.CS[static_cast<size_t>(l.coefficient)] : C(l.coefficient)(r);
}

// A zero level (of either sign, or NaN, which does not compare as
// different from zero) gives 1.0 in its row; the other rows keep -100 /
// level (a negative level a positive entry); every row is handed over and
// the call ends through the report of code 2 without a count line.
TEST(PercentChange, ZeroLevelGivesOneAndReportsAfterTheRows) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  for (const Level& l : kLevels)
    for (float zero : {0.0f, -0.0f, nan}) {
      Model m;
      m.ECHO1 = 1;
      level(l, 1) = zero;
      if (!l.world) level(l, 2) = -8.0f;
      EXPECT_EQ(run(m, l.routine), "E-Arithmetic code 2") << l.name;
      EXPECT_EQ(m.events, std::vector<std::string>{"arith 'eq' 2"}) << l.name;
      const auto rows = rows_of(m, l.e, l.v);
      ASSERT_EQ(rows.size(), l.world ? 1u : 2u) << l.name;
      EXPECT_EQ(rows.at(1).entries, (Entries{{1, 1.0f}})) << l.name;
      if (!l.world) {
        EXPECT_EQ(rows.at(2).entries, (Entries{{2, 12.5f}})) << l.name;
      }
    }
}

// Without a zero level the count line closes the call; an infinite level
// gives -0.0, which is dropped (and kept with KEEPZ).
TEST(PercentChange, InfiniteLevelGivesADroppedZero) {
  for (const Level& l : kLevels)
    for (int32_t keepz : {0, 1}) {
      Model m;
      m.ECHO1 = 1;
      m.T.KEEPZ = keepz;
      level(l, 1) = std::numeric_limits<float>::infinity();
      EXPECT_EQ(run(m, l.routine), "") << l.name;
      const auto rows = rows_of(m, l.e, l.v);
      ASSERT_EQ(rows.size(), l.world ? 1u : 2u) << l.name;
      if (keepz) {
        ASSERT_EQ(rows.at(1).entries.size(), 1u) << l.name;
        EXPECT_TRUE(std::signbit(rows.at(1).entries[0].second)) << l.name;
      } else {
        EXPECT_TRUE(rows.at(1).entries.empty()) << l.name;
      }
      if (!l.world) {
        EXPECT_EQ(rows.at(2).entries, (Entries{{2, percent(level(l, 2))}})) << l.name;
      }
      const int32_t count = (l.world ? 0 : 1) + keepz;
      EXPECT_EQ(m.events, std::vector<std::string>{"count " + std::to_string(count)}) << l.name;
    }
}

// In closure mode a zero level of an exogenous component stores nothing
// for its row, yet the division is still reported.
TEST(PercentChange, ClosureDropsTheSubstituteButStillReports) {
  Model m;
  m.T.CLSMOD = 1;
  C(247)(1) = 0.0f;
  m.status(328, 1) = 'x';
  EXPECT_EQ(run(m, eq::S01441), "E-Arithmetic code 2");
  const auto rows = rows_of(m, 293, 328);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_TRUE(rows.at(1).entries.empty());
  EXPECT_EQ(rows.at(2).entries, (Entries{{2, percent(C(247)(2))}}));
}

// Set 1 empty: no row for the regional levels, the count line reads 0; the
// world levels still make their one row.
TEST(PercentChange, EmptyRegionSet) {
  for (const Level& l : kLevels) {
    Model m;
    m.ECHO1 = 1;
    m.resize(1, 0);
    NOVEK.CS[250] = 4.0f;
    NOVEK.CS[254] = 4.0f;
    EXPECT_EQ(run(m, l.routine), "") << l.name;
    EXPECT_EQ(rows_of(m, l.e, l.v).size(), l.world ? 1u : 0u) << l.name;
    EXPECT_EQ(m.events, std::vector<std::string>{l.world ? "count 1" : "count 0"}) << l.name;
  }
}

// E_DelCO2 holds row for row the entries of E_DelCO2D and E_DelCO2M.
TEST(CO2Change, TotalEquationRepeatsTheDomesticAndImportedRows) {
  const std::pair<eq::Routine, eq::Routine> twins[] = {
      {eq::S01428, eq::S01434}, {eq::S01431, eq::S01435}, {eq::S01429, eq::S01436}, {eq::S01432, eq::S01437}};
  for (const auto& [part, total] : twins) {
    auto rows = [](eq::Routine routine) {
      Model m;  // one model at a time: the recording services follow the newest
      EXPECT_EQ(run(m, routine), "");
      return m.rows;
    };
    const std::vector<HandedRow> a = rows(part), b = rows(total);
    ASSERT_EQ(a.size(), 2u);
    ASSERT_EQ(b.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
      EXPECT_EQ(a[i].v, b[i].v);
      EXPECT_EQ(a[i].row, b[i].row);
      EXPECT_FALSE(a[i].entries.empty());
      EXPECT_EQ(a[i].entries, b[i].entries);
      EXPECT_EQ(b[i].e, 291);
    }
  }
}

// A zero emission factor gives zeros of the other factor's sign: dropped,
// or kept with their sign under KEEPZ.
TEST(CO2Change, ZeroFactorGivesSignedZeros) {
  for (int32_t keepz : {0, 1}) {
    Model m;
    m.T.KEEPZ = keepz;
    C(199)(1) = 0.0f;
    C(199)(2) = 0.0f;
    C(216)(2, 1) = -3.0f;
    ASSERT_EQ(run(m, eq::S01429), "");
    const Entries r1 = rows_of(m, 289, 299).at(1).entries;
    if (!keepz) {
      EXPECT_TRUE(r1.empty());
      continue;
    }
    ASSERT_EQ(r1.size(), 2u);
    EXPECT_EQ(r1[0].second, 0.0f);
    EXPECT_TRUE(std::signbit(r1[0].second));   // -(positive x 0)
    EXPECT_FALSE(std::signbit(r1[1].second));  // -(-3 x 0)
  }
}

struct Contribution {
  const char* name;
  eq::Routine routine;
  int32_t e, v;
  bool per_k;      // one row per (k, r)
  bool over_j;     // entries over set 2
};

const Contribution kContributions[] = {
    {"S01464", eq::S01464, 304, 5, false, false},   {"S01465", eq::S01465, 304, 8, false, false},
    {"S01466", eq::S01466, 304, 87, false, true},   {"S01467", eq::S01467, 304, 103, false, true},
    {"S01468", eq::S01468, 304, 104, false, true},  {"S01470", eq::S01470, 305, 5, true, false},
    {"S01471", eq::S01471, 305, 8, true, false},    {"S01472", eq::S01472, 305, 87, true, true},
    {"S01473", eq::S01473, 305, 103, true, true},   {"S01474", eq::S01474, 305, 104, true, true},
};

// Set 16 empty: the rows by region are handed over empty, the rows by
// (k, r) do not exist. Set 2 empty: the rows over j are empty, the price
// rows unaffected.
TEST(ImportContributions, EmptySets) {
  for (const Contribution& c : kContributions) {
    {
      Model m;
      m.resize(16, 0);
      ASSERT_EQ(run(m, c.routine), "") << c.name;
      const auto rows = rows_of(m, c.e, c.v);
      EXPECT_EQ(rows.size(), c.per_k ? 0u : 2u) << c.name;
      for (const auto& [n, r] : rows) EXPECT_TRUE(r.entries.empty()) << c.name;
    }
    {
      Model m;
      m.resize(2, 0);
      ASSERT_EQ(run(m, c.routine), "") << c.name;
      const auto rows = rows_of(m, c.e, c.v);
      EXPECT_EQ(rows.size(), c.per_k ? 4u : 2u) << c.name;
      for (const auto& [n, r] : rows) EXPECT_EQ(r.entries.empty(), c.over_j) << c.name << " row " << n;
    }
  }
}

// A full import share (FMSHR = 1) leaves no tfd or tfm weight: the
// entries are zeros, dropped, while qf keeps its -W. A zero import tax
// zeroes all three.
TEST(ImportContributions, FullImportShareAndZeroTax) {
  for (const Contribution& c : kContributions) {
    if (!c.over_j) continue;
    Model m;
    for (int32_t g = 1; g <= 3; ++g)
      for (int32_t j = 1; j <= 4; ++j)
        for (int32_t r = 1; r <= 2; ++r) C(93)(g, j, r) = 1.0f;
    for (int32_t k = 1; k <= 2; ++k)
      for (int32_t j = 1; j <= 3; ++j) C(256)(k, j, 2) = 0.0f;
    ASSERT_EQ(run(m, c.routine), "") << c.name;
    size_t region1 = 0;
    for (const auto& [n, r] : rows_of(m, c.e, c.v)) {
      const bool second_region = c.per_k ? n > 2 : n == 2;
      if (c.v != 87 || second_region) {
        EXPECT_TRUE(r.entries.empty()) << c.name << " row " << n;
      } else {
        region1 += r.entries.size();
        for (const auto& [col, x] : r.entries) EXPECT_LT(x, 0.0f) << c.name;
      }
    }
    EXPECT_EQ(region1, c.v == 87 ? 6u : 0u) << c.name;
  }
}

// The world-GDP submatrices receive GDP with the size of set 1 at the
// time of the call, and the scalar Wgdp as its single value; the others
// the placeholder.
TEST(M00033Driver, HandsGdpAndWorldGdpToTheInterpretedSubmatrices) {
  Model m;
  m.resize(1, 3);
  std::string ERRMES;
  testing::Capture out;
  eq::M00033(m.args, ERRMES);
  out.text();
  ASSERT_EQ(ERRMES, "");
  ASSERT_EQ(m.interpreted.size(), 24u);
  std::string got;
  for (const InterpretedCall& k : m.interpreted) {
    got += std::to_string(k.ROWOFS / 1000) + "/" + std::to_string(k.COLOFS / 1000);
    if (k.COEF == C(176).data()) got += "[GDP " + std::to_string(k.CFEXT[0]) + "]";
    if (k.COEF == &NOVEK.CS[255]) got += "[Wgdp]";
    if (k.COEF != &m.PHARR1) {
      for (size_t x = 1; x < 7; ++x) EXPECT_EQ(k.CFEXT[x], 1);
    }
    got += " ";
  }
  EXPECT_EQ(got,
            "288/326 288/327 289/328 290/329 291/330 292/330 292/331 293/332 294/333 295/334 296/335 "
            "297/336 298/337 299/338 300/339 301/177[GDP 3] 301/342[Wgdp] 302/178[GDP 3] "
            "302/341[Wgdp] 303/340 303/341 303/342 304/343 305/344 ");
}

// An error in the first routine of E_DelCO2D ends the group there: no
// later call, and the driver's trace line follows the routine's.
TEST(M00033Driver, ErrorInTheFirstRoutineStopsTheGroup) {
  expect_error_stops_group(eq::M00033, "M00033", "S01428", "S01429", 2);  // the calls of E_DelEGYW only
}

}  // namespace
}  // namespace novek::eqtest
