// The routines of groups M00034 and M00035 beyond the worked rows: entries
// equal by construction, the merged columns of the accumulating routines
// (cancelling, dropped first terms, closure), empty sets, the utility
// weights, and the coefficients the driver M00035 hands over.
#include <gtest/gtest.h>

#include <algorithm>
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

// Rows of one routine on a fresh model (prepared by set_up).
std::vector<HandedRow> rows_of(eq::Routine routine, void (*set_up)(Model&) = nullptr,
                               std::string* errmes = nullptr) {
  Model m;  // one model at a time: the recording services follow the newest
  if (set_up != nullptr) set_up(m);
  std::string ERRMES;
  testing::Capture out;
  routine(m.args, ERRMES);
  out.text();
  if (errmes != nullptr) *errmes = ERRMES;
  return m.rows;
}

// Values of the entries only (the columns differ between twins of
// different variables).
std::vector<std::vector<float>> values(const std::vector<HandedRow>& rows) {
  std::vector<std::vector<float>> v;
  for (const HandedRow& r : rows) {
    v.emplace_back();
    for (const auto& [c, x] : r.entries) v.back().push_back(x);
  }
  return v;
}

// Entries equal by construction, bit for bit: in the firms' equations by
// user the pm entry of a term is its tfd entry and the pim entry its tfm
// entry; the rows per (i, j, r) hold the same values as the rows per (j, r)
// split up; the government's and households' twins per r and per (i, r)
// alike; the utility weights of pop and u_tech.
TEST(TaxContributions, EntriesEqualByConstruction) {
  const std::pair<eq::Routine, eq::Routine> same[] = {
      {eq::S01476, eq::S01479}, {eq::S01477, eq::S01480}, {eq::S01482, eq::S01485},
      {eq::S01483, eq::S01486}, {eq::S01496, eq::S01499}, {eq::S01510, eq::S01513},
      {eq::S01585, eq::S01586}};
  for (const auto& [a, b] : same) EXPECT_EQ(values(rows_of(a)), values(rows_of(b)));
  // pp is the exact negative of pim in the households' equations.
  auto pim = values(rows_of(eq::S01496)), pp = values(rows_of(eq::S01497));
  ASSERT_EQ(pim.size(), pp.size());
  for (size_t r = 0; r < pim.size(); ++r) {
    ASSERT_EQ(pim[r].size(), pp[r].size());
    for (size_t k = 0; k < pim[r].size(); ++k) EXPECT_EQ(pim[r][k], -pp[r][k]);
  }
  // Rows per (i, r) are the rows per r split up, in the same order.
  const std::pair<eq::Routine, eq::Routine> split[] = {
      {eq::S01496, eq::S01501}, {eq::S01506, eq::S01508}, {eq::S01512, eq::S01517},
      {eq::S01520, eq::S01522}, {eq::S01488, eq::S01490}};
  for (const auto& [whole, parts] : split) {
    std::vector<float> w, p;
    for (const auto& r : values(rows_of(whole))) w.insert(w.end(), r.begin(), r.end());
    for (const auto& r : values(rows_of(parts))) {
      EXPECT_LE(r.size(), 3u);
      p.insert(p.end(), r.begin(), r.end());
    }
    std::sort(w.begin(), w.end());
    std::sort(p.begin(), p.end());
    EXPECT_EQ(w, p);
  }
}

// qfd's four equations: rows and entries per row by which indices are rows.
TEST(TaxContributions, FirmsDomesticDemandRowsByQuantifiers) {
  struct Case {
    eq::Routine routine;
    size_t rows, per_row;  // on the fixture: sets 16, 2, 1 of sizes 2, 3, 2
  };
  for (const Case& c : {Case{eq::S01488, 2, 6}, Case{eq::S01490, 4, 3}, Case{eq::S01492, 6, 2},
                        Case{eq::S01494, 12, 1}}) {
    const auto rows = rows_of(c.routine);
    ASSERT_EQ(rows.size(), c.rows);
    for (size_t k = 0; k < rows.size(); ++k) {
      EXPECT_EQ(rows[k].row, static_cast<int32_t>(k + 1));
      EXPECT_EQ(rows[k].entries.size(), c.per_row);
    }
  }
  // Set 2 empty: no rows in 310 and 311, empty rows in 308 and 309.
  auto no2 = [](Model& m) { m.resize(2, 0); };
  EXPECT_EQ(rows_of(eq::S01488, no2).size(), 2u);
  EXPECT_EQ(rows_of(eq::S01490, no2).size(), 4u);
  EXPECT_EQ(rows_of(eq::S01492, no2).size(), 0u);
  EXPECT_EQ(rows_of(eq::S01494, no2).size(), 0u);
  for (const HandedRow& r : rows_of(eq::S01490, no2)) EXPECT_TRUE(r.entries.empty());
}

// qxs of 320: row r holds the export terms (j, r, s), then the import
// terms (j, s, r) except the SSZ(2) columns (j, r, r), where the import
// term was added into the export term's entry.
TEST(AccumulatedColumns, TradeTaxesMergeAtTheRegionsOwnFlows) {
  const auto rows = rows_of(eq::S01531);
  ASSERT_EQ(rows.size(), 2u);
  for (const HandedRow& r : rows) {
    EXPECT_EQ(r.entries.size(), 9u);  // 2 x 2 x 3 - 3
    // Column (j, r, r) = j + 3 (r - 1) + 6 (r - 1).
    for (int32_t j = 1; j <= 3; ++j) {
      const int32_t col = j + 9 * (r.row - 1);
      int found = 0;
      for (const auto& [c, x] : r.entries) found += c == col;
      EXPECT_EQ(found, 1) << "row " << r.row << " j " << j;
    }
  }
}

// A term-1 contribution of exactly 0.0 (KEEPZ off) leaves its column
// unmarked, so the term-2 contribution is appended after the other
// entries; in closure mode both contributions of an "x" column go.
TEST(AccumulatedColumns, DroppedFirstTermAndClosure) {
  auto zero_export = [](Model&) { C(51)(2, 1, 1) = 0.0f; };
  const auto rows = rows_of(eq::S01531, zero_export);
  ASSERT_FALSE(rows.empty());
  const Entries& e = rows[0].entries;
  ASSERT_EQ(e.size(), 9u);
  // Term 1 of row 1: (j, 1, s) for s = 1, 2 less (2, 1, 1): 5 entries; then
  // term 2: (j, s, 1) for s = 1 merges at j = 1, 3 and appends j = 2, then
  // s = 2 appends 3.
  EXPECT_EQ(e[5].first, 2);
  auto closed = [](Model& m) {
    m.T.CLSMOD = 1;
    for (int32_t j = 1; j <= 3; ++j) m.status(25, j) = 'x';  // (j, 1, 1)
  };
  const auto crow = rows_of(eq::S01531, closed);
  ASSERT_FALSE(crow.empty());
  for (const auto& [c, x] : crow[0].entries) EXPECT_GT(c, 3);
  EXPECT_EQ(crow[0].entries.size(), 6u);
}

// txs of 322: w x VXWD(i, r, r) and its negation meet in (i, r, r) and give
// exactly 0.0, which stays in the row (the linear system drops it); with
// VXWD(i, r, r) = 0.0 and KEEPZ off both contributions are dropped.
TEST(AccumulatedColumns, ExportTaxShiftsCancelExactly) {
  const auto rows = rows_of(eq::S01578);
  ASSERT_EQ(rows.size(), 2u);
  for (const HandedRow& r : rows) {
    ASSERT_EQ(r.entries.size(), 9u);
    int zeros = 0;
    for (const auto& [c, x] : r.entries)
      if (x == 0.0f) {
        ++zeros;
        const int32_t i = (c - 1) % 3 + 1;
        EXPECT_EQ(c, i + 9 * (r.row - 1)) << "a zero outside (i, r, r)";
      }
    EXPECT_EQ(zeros, 3);
  }
  auto zero_own = [](Model&) {
    for (int32_t i = 1; i <= 3; ++i) C(22)(i, 1, 1) = 0.0f;
  };
  const auto z = rows_of(eq::S01578, zero_own);
  EXPECT_EQ(z[0].entries.size(), 6u);
  for (const auto& [c, x] : z[0].entries) EXPECT_NE(x, 0.0f);
}

// pt: the same columns m in every row.
TEST(TechnologyIndex, TransportPriceColumnsRepeatInEveryRow) {
  const auto rows = rows_of(eq::S01579);
  ASSERT_EQ(rows.size(), 2u);
  for (const HandedRow& r : rows) {
    ASSERT_EQ(r.entries.size(), 2u);
    EXPECT_EQ(r.entries[0].first, 1);
    EXPECT_EQ(r.entries[1].first, 2);
  }
}

// utech_EQ: INC(r) = 0 gives zeros of the product's sign (negative for
// positive ratios), kept only under KEEPZ.
TEST(UtilityTechnology, ZeroIncomeAndTheDivision) {
  auto keep = [](Model& m) {
    m.T.KEEPZ = 1;
    C(37)(1) = 0.0f;
    C(37)(2) = 3.0f;
    C(262)(2) = 1.0f;
    C(263)(2) = 1.0f;
  };
  const auto rows = rows_of(eq::S01585, keep);
  ASSERT_EQ(rows.size(), 2u);
  ASSERT_EQ(rows[0].entries.size(), 1u);
  EXPECT_EQ(rows[0].entries[0].second, 0.0f);
  EXPECT_TRUE(std::signbit(rows[0].entries[0].second));
  EXPECT_EQ(rows[1].entries, (Entries{{2, -0.03f}}));  // -(3 / 100), rounded once
  auto drop = [](Model&) { C(37)(1) = 0.0f; };
  EXPECT_TRUE(rows_of(eq::S01586, drop)[0].entries.empty());
}

// M00035 hands C00321 to pop and C00301 to pxwwld with the size of set 1,
// the placeholder to the others; an error in its first routine stops it.
TEST(M00035Driver, CoefficientsAndErrorExit) {
  {
    Model m;
    m.resize(1, 3);
    std::string ERRMES;
    testing::Capture out;
    eq::M00035(m.args, ERRMES);
    out.text();
    ASSERT_EQ(ERRMES, "");
    std::string got;
    for (const InterpretedCall& k : m.interpreted) {
      got += std::to_string(k.ROWOFS / 1000) + "/" + std::to_string(k.COLOFS / 1000);
      if (k.COEF == C(321).data()) got += "[C321 " + std::to_string(k.CFEXT[0]) + "]";
      if (k.COEF == C(301).data()) got += "[C301 " + std::to_string(k.CFEXT[0]) + "]";
      got += " ";
    }
    EXPECT_EQ(got, "321/360 322/30[C321 3] 322/192[C301 3] 322/237 322/238 322/240 322/362 323/362 ");
  }
  expect_error_stops_group(eq::M00035, "M00035", "S01542", "S01543", 0);
}

}  // namespace
}  // namespace novek::eqtest
