// The routines and drivers of groups M00021 to M00028 beyond the worked
// rows: the twins that must agree, the accumulated rows of REGSUPRICE and of
// the welfare decomposition, the guarded divisions and logarithms of
// INCOME_EQUIV and of the distribution parameters' welfare terms, the
// interpreted calls with scalar and three-set coefficients, a driver
// stopped at each of its calls, and the entries of groups M00012 to M00028
// across a redo after the triplet store was too small.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "common/capture.h"
#include "common/tempdir.h"
#include "fixture.h"
#include "generated/equations/drivers.h"
#include "generated/equations/routines.h"
#include "host/hostfile.h"
#include "storage/model.h"

namespace novek::eqtest {
namespace {

// The routines the equations share give identical rows in their own
// equations: the import-value and price twins, the GDP value and price
// twins.
TEST(Twins, IdenticalEntriesInTheirOwnEquations) {
  struct Pair {
    eq::Routine a, b;
    int32_t ea, eb;
  };
  const Pair pairs[] = {
      {eq::S00967, eq::S01008, 142, 152}, {eq::S00969, eq::S01009, 142, 152},
      {eq::S00970, eq::S01010, 142, 152}, {eq::S00971, eq::S01011, 142, 152},
      {eq::S00924, eq::S00941, 136, 137}, {eq::S00933, eq::S00945, 136, 137},
      {eq::S00934, eq::S00946, 136, 137}, {eq::S00935, eq::S00947, 136, 137},
      // World uses in VWLDOUTUSE and PWLDUSE.
      {eq::S00990, eq::S01029, 149, 159}, {eq::S00997, eq::S01033, 149, 159},
      {eq::S00998, eq::S01034, 149, 159},
      // Distribution parameters in EV_DECOMPOSITION and CNT_WEV_dpar.
      {eq::S01111, eq::S01117, 172, 174}, {eq::S01112, eq::S01118, 172, 174},
      {eq::S01113, eq::S01119, 172, 174},
      // Technology in CONT_EV_techr and the contributions by kind.
      {eq::S01158, eq::S01173, 205, 206}, {eq::S01152, eq::S01176, 205, 208},
      {eq::S01153, eq::S01177, 205, 208}, {eq::S01160, eq::S01182, 205, 210},
      {eq::S01157, eq::S01194, 205, 216},
  };
  for (const Pair& p : pairs) {
    Model m;
    ASSERT_EQ(run(m, p.a), "");
    ASSERT_EQ(run(m, p.b), "");
    const auto a = rows_of(m, p.ea), b = rows_of(m, p.eb);
    ASSERT_FALSE(a.empty()) << p.ea;
    ASSERT_EQ(a.size(), b.size()) << p.ea;
    for (const auto& [row, r] : a) {
      EXPECT_EQ(r.v, b.at(row).v);
      EXPECT_EQ(r.entries, b.at(row).entries) << p.ea << " row " << row;
    }
  }
}

// In E_qfLab the entries of afecom are those of pfe negated, at the
// endowment of pfe's column.
TEST(Twins, AfecomIsMinusPfeInE_qfLab) {
  for (int32_t c55 : {0, 1, 2}) {
    Model m;
    NOVEK.CIS[55] = c55;
    ASSERT_EQ(run(m, eq::S00446), "");
    ASSERT_EQ(run(m, eq::S00456), "");
    std::map<int32_t, Entries> pfe, afecom;
    for (const HandedRow& r : m.rows) (r.v == 15 ? pfe : afecom)[r.row] = r.entries;
    ASSERT_EQ(pfe.size(), static_cast<size_t>(m.size(7) * m.size(1)));
    ASSERT_EQ(pfe.size(), afecom.size());
    for (const auto& [row, es] : pfe) {
      Entries want;
      for (const auto& [c, x] : es) want.emplace_back((c - 1) % m.size(6) + 1, -x);
      EXPECT_EQ(afecom.at(row), want) << "C00055 " << c55 << " row " << row;
    }
  }
}

// REGSUPRICE: the margin commodity j meets the traded commodity map 1 of j
// in one column, at term 1's place. Fixture: map 1 = {3, 1}, so j = 1 meets
// i = 3 and j = 2 meets i = 1; P(i) = map 9 of map 3 of i gives P(1) = 1,
// P(2) = 2, P(3) = 3.
TEST(Accumulating, RegionalSupplyPriceMergesMarginColumns) {
  const float c291 = fixture_value(291, 1, 1, 0), c291_2 = fixture_value(291, 2, 1, 0);
  const float c291_3 = fixture_value(291, 3, 1, 0);
  const float c24_1 = fixture_value(24, 1, 1, 0), c24_2 = fixture_value(24, 2, 1, 0);
  struct Case {
    const char* what;
    void (*set)();
    int32_t keepz;
    Entries row1;
  };
  const Case cases[] = {
      {"both terms", [] {}, 0, {{1, c291 - c24_2}, {2, c291_2}, {3, c291_3 - c24_1}}},
      // C00291(1, 1) = C00024(2, 1): the sum 0.0 stays in the row.
      {"cancelling", [] { C(291)(1, 1) = C(24)(2, 1); }, 0, {{1, 0.0f}, {2, c291_2}, {3, c291_3 - c24_1}}},
      // C00291(1, 1) = 0: column 1 comes from term 2, after term 1's columns.
      {"first term zero", [] { C(291)(1, 1) = 0.0f; }, 0, {{2, c291_2}, {3, c291_3 - c24_1}, {1, -c24_2}}},
      // With KEEPZ the zero of term 1 keeps its place.
      {"first term zero, KEEPZ", [] { C(291)(1, 1) = 0.0f; }, 1,
       {{1, 0.0f + -c24_2}, {2, c291_2}, {3, c291_3 - c24_1}}},
  };
  for (const Case& c : cases) {
    Model m;
    m.T.KEEPZ = c.keepz;
    c.set();
    ASSERT_EQ(run(m, eq::S00863), "") << c.what;
    const auto rows = rows_of(m, 120);
    ASSERT_EQ(rows.size(), 2u) << c.what;
    EXPECT_EQ(rows.at(1).entries, c.row1) << c.what;
  }
}

// In closure mode an "x" column of pm gets nothing from either term.
TEST(Accumulating, ClosureDropsAnExogenousMarginColumn) {
  Model m;
  m.T.CLSMOD = 1;
  m.status(5, 3) = 'x';  // pm(3, 1): traded commodity 3 and margin commodity 1
  ASSERT_EQ(run(m, eq::S00863), "");
  const auto rows = rows_of(m, 120);
  EXPECT_EQ(rows.at(1).entries,
            (Entries{{1, fixture_value(291, 1, 1, 0) - fixture_value(24, 2, 1, 0)},
                     {2, fixture_value(291, 2, 1, 0)}}));
  EXPECT_EQ(rows.at(2).entries.size(), 3u);  // region 2 untouched
}

// INCOME_EQUIV: a zero C00175 gives 1.0 in its row in both routines, all
// rows are handed over, and code 2 is reported once, without count line.
TEST(GuardedDivision, ZeroIncomeElasticityGivesOneInBothRoutines) {
  for (eq::Routine r : {eq::S00913, eq::S00919}) {
    Model m;
    m.ECHO1 = 1;
    C(175)(1) = -0.0f;
    EXPECT_EQ(run(m, r), "E-Arithmetic code 2");
    EXPECT_EQ(m.events, std::vector<std::string>{"arith 'eq' 2"});
    const auto rows = rows_of(m, 133);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows.at(1).entries, (Entries{{1, 1.0f}}));
    const float sign = r == eq::S00913 ? 1.0f : -1.0f;
    EXPECT_EQ(rows.at(2).entries, (Entries{{2, static_cast<float>(sign / static_cast<double>(fixture_value(175, 2, 0, 0)))}}));
  }
}

// A distribution utility of 0.0 or below stops its routine at that row.
TEST(GuardedLogarithm, NonPositiveUtilityStopsAtItsRow) {
  const std::tuple<eq::Routine, int32_t, float> cases[] = {
      {eq::S00914, 159, 0.0f}, {eq::S00915, 160, -1.5f}, {eq::S00916, 161, -0.0f}};
  for (const auto& [routine, coefficient, value] : cases) {
    Model m;
    C(coefficient)(2) = value;
    EXPECT_EQ(run(m, routine), "E-Arithmetic code 32") << coefficient;
    EXPECT_EQ(m.events, std::vector<std::string>{"arith ' ' 32"});
    const auto rows = rows_of(m, 133);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows.begin()->first, 1);
  }
}

// Interpreted calls with a real scalar coefficient get its value, with all
// extents 1; a coefficient of three sets gets their sizes in order.
TEST(Drivers, InterpretedScalarAndThreeSetCoefficients) {
  Model m;
  std::string ERRMES;
  testing::Capture out;
  eq::M00021(m.args, ERRMES);
  eq::M00024(m.args, ERRMES);
  out.text();
  ASSERT_EQ(ERRMES, "");
  ASSERT_EQ(m.interpreted.size(), 28u + 29u);
  struct Want {
    size_t call;
    int32_t row, col;
    const float* coef;
    int32_t ext[7];
  };
  const Want wants[] = {
      {19, 115000, 152000, &NOVEK.CS[31], {1, 1, 1, 1, 1, 1, 1}},   // WALRAS_D, GLOBINV
      {27, 119000, 160000, &NOVEK.CS[158], {1, 1, 1, 1, 1, 1, 1}},  // PRIMFACTPRWLD, VENDWWLD
      {28 + 15, 147000, 183000, &NOVEK.CS[179], {1, 1, 1, 1, 1, 1, 1}},  // VWLDEX, VXWLD
      {28 + 4, 142000, 135000, nullptr, {2, 3, 2, 1, 1, 1, 1}},     // VREGIM_is, pt: C00335
      {12, 111000, 149000, &m.PHARR1, {1, 1, 1, 1, 1, 1, 1}},       // MKTCLDOM, qds: constant
  };
  for (const Want& w : wants) {
    const InterpretedCall& k = m.interpreted[w.call];
    EXPECT_EQ(k.ROWOFS, w.row) << w.call;
    EXPECT_EQ(k.COLOFS, w.col) << w.call;
    if (w.coef != nullptr) {
      EXPECT_EQ(k.COEF, w.coef) << w.call;
    }
    for (int d = 0; d < 7; ++d) EXPECT_EQ(k.CFEXT[d], w.ext[d]) << w.call << " extent " << d;
  }
}

// A driver stopped by an error at its k-th call has made exactly k calls,
// for every k: an interpreted call fails in its service, a generated routine
// in the hand-over of its first row.
int fail_interpreted = 0, seen_interpreted = 0;
int32_t fail_e = 0, fail_v = 0;
decltype(eq::Services::hand_over) recorder = nullptr;

TEST(Drivers, ErrorAtTheKthCallEndsTheDriverAfterKCalls) {
  struct Group {
    const char* name;
    std::span<const eq::Equation> (*table)();
    void (*driver)(EquationArgs&, std::string&);
  };
  const Group groups[] = {{"M00021", eq::group_M00021, eq::M00021},
                          {"M00022", eq::group_M00022, eq::M00022},
                          {"M00023", eq::group_M00023, eq::M00023},
                          {"M00024", eq::group_M00024, eq::M00024},
                          {"M00025", eq::group_M00025, eq::M00025},
                          {"M00026", eq::group_M00026, eq::M00026},
                          {"M00027", eq::group_M00027, eq::M00027},
                          {"M00028", eq::group_M00028, eq::M00028}};
  for (const Group& g : groups) {
    std::vector<std::tuple<int32_t, int32_t, bool>> calls;  // e, v, generated
    for (const eq::Equation& q : g.table())
      for (const eq::Call& c : q.calls) calls.emplace_back(q.e, c.v, c.routine != nullptr);
    int interpreted_before = 0;
    for (size_t k = 1; k <= calls.size(); ++k) {
      const auto [e, v, generated] = calls[k - 1];
      Model m;
      seen_interpreted = 0;
      fail_interpreted = generated ? 0 : interpreted_before + 1;
      fail_e = generated ? e : 0;
      fail_v = generated ? v : 0;
      eq::services().interpreted = [](EquationArgs&, const InterpretedCall&, std::string& ERRMES) {
        if (++seen_interpreted == fail_interpreted) ERRMES = "E-Expected SF";
      };
      recorder = eq::services().hand_over;
      eq::services().hand_over = [](EquationArgs& A, int32_t e, int32_t v, int32_t ROWNO, int32_t& NENT,
                                    int32_t& L, int32_t& R, std::string& ERRMES) {
        recorder(A, e, v, ROWNO, NENT, L, R, ERRMES);
        if (e == fail_e && v == fail_v) ERRMES = "E-Store write failed";
      };
      std::string ERRMES;
      testing::Capture out;
      g.driver(m.args, ERRMES);
      const std::string text = out.text();
      EXPECT_EQ(ERRMES, generated ? "E-Store write failed" : "E-Expected SF") << g.name << " call " << k;
      // Calls made: the interpreted ones asked for and the routines that
      // handed over a row (every routine has rows on the fixture).
      std::set<std::pair<int32_t, int32_t>> routines;
      for (const HandedRow& r : m.rows) routines.insert({r.e, r.v});
      EXPECT_EQ(static_cast<size_t>(seen_interpreted) + routines.size(), k) << g.name << " call " << k;
      const std::string trace = std::string("(ERROR RETURN FROM ROUTINE: ") + g.name + ")";
      EXPECT_NE(text.find(trace), std::string::npos) << g.name << " call " << k;
      if (!generated) ++interpreted_before;
    }
  }
}

// Groups M00012 to M00028 through the linear system: a store too small
// keeps the first entries, writes the others to the overflow file and
// counts them all, and the redo with a store of that size gives the
// triplets of a run with a large store, in the same order.
TEST(Drivers, SameTripletsAfterARedoWithALargerStore) {
  void (*const drivers[])(EquationArgs&, std::string&) = {
      eq::M00012, eq::M00013, eq::M00014, eq::M00015, eq::M00016, eq::M00017, eq::M00018,
      eq::M00019, eq::M00020, eq::M00021, eq::M00022, eq::M00023, eq::M00024, eq::M00025,
      eq::M00026, eq::M00027, eq::M00028};
  auto all = [&](Model& m, int32_t store) {
    m.use_linear_system(store);
    eq::services().interpreted = [](EquationArgs&, const InterpretedCall&, std::string&) {};
    NOVEK.CIS[55] = 2;
    NOVEK.CIS[110] = 2;
    std::string ERRMES;
    testing::Capture out;
    for (auto d : drivers) d(m.args, ERRMES);
    out.text();
    EXPECT_EQ(ERRMES, "");
  };
  Model big;
  all(big, 20000);
  const int32_t n = big.EQNZ;
  ASSERT_GT(n, 1000);
  ASSERT_LT(n, 20000);

  testing::TempDir dir;
  host::OpenOptions o;
  o.status = host::OpenStatus::new_file;
  o.form = host::Form::binary;
  constexpr int kOverflow = 61;
  ASSERT_EQ(host::open_unit(kOverflow, dir.file("ovf.e2k"), o), 0);
  Model m;
  m.T.OVFUN = kOverflow;
  all(m, 100);
  EXPECT_EQ(m.EQNZ, n);  // counted beyond the store
  host::rewind_unit(kOverflow);
  for (int32_t k = 101; k <= n; ++k) {
    float v;
    int32_t r, c;
    ASSERT_EQ(host::read_record(kOverflow, {{&v, 4}, {&r, 4}, {&c, 4}}), 0) << k;
    ASSERT_EQ(std::make_tuple(v, r, c), std::make_tuple(big.EQCOEF(k), big.EQROW(k), big.EQCOL(k))) << k;
  }
  host::close_all_units();
  all(m, m.EQNZ);        // the redo after enlarging
  ASSERT_EQ(m.EQNZ, n);
  for (int32_t k = 1; k <= n; ++k) {
    ASSERT_EQ(m.EQROW(k), big.EQROW(k)) << k;
    ASSERT_EQ(m.EQCOL(k), big.EQCOL(k)) << k;
    ASSERT_EQ(m.EQCOEF(k), big.EQCOEF(k)) << k;
  }
}

// Opposite twins: the capital contribution's kb and pop entries, and the
// world price gap of c1_irEQ in px_i and px_.
TEST(Twins, OppositeEntriesOfOneRow) {
  struct Pair {
    eq::Routine a, b;
    int32_t e;
  };
  for (const Pair& p : {Pair{eq::S01196, eq::S01197, 218}, Pair{eq::S01220, eq::S01221, 225}}) {
    Model m;
    ASSERT_EQ(run(m, p.a), "");
    const auto a = rows_of(m, p.e);
    m.rows.clear();
    ASSERT_EQ(run(m, p.b), "");
    const auto b = rows_of(m, p.e);
    ASSERT_EQ(a.size(), b.size());
    for (const auto& [row, r] : a) {
      ASSERT_EQ(r.entries.size(), 1u);
      ASSERT_EQ(b.at(row).entries.size(), 1u);
      EXPECT_EQ(r.entries[0].second, -b.at(row).entries[0].second) << p.e << " row " << row;
    }
  }
}

// EV_DECOMPOSITION, txs: the terms meet at (j, r, r) and cancel exactly; the
// entry 0.0 stays in the row, at term 1's place.
TEST(Accumulating, ExportTaxTermsCancelAtTheOwnRegion) {
  Model m;
  ASSERT_EQ(run(m, eq::S01105), "");
  const auto rows = rows_of(m, 172);
  ASSERT_EQ(rows.size(), 2u);
  const int32_t n2 = m.size(2), n1 = m.size(1);
  for (const auto& [r, row] : rows) {
    ASSERT_EQ(row.entries.size(), static_cast<size_t>(2 * n1 * n2 - n2));
    for (int32_t j = 1; j <= n2; ++j) {
      const int32_t own = j + n2 * ((r - 1) + n1 * (r - 1));
      const int32_t place = j - 1 + n2 * (r - 1);  // term 1 runs s outer, j inner
      EXPECT_EQ(row.entries[static_cast<size_t>(place)], (std::pair<int32_t, float>{own, 0.0f})) << r;
    }
  }
}

// The distribution parameters' welfare terms: a zero UTILPRIV gives q = 1
// and no entry, all rows are handed over and code 2 follows; a later ratio
// not above 0 stops at its row with code 32, and the division is never
// reported.
TEST(GuardedDivision, DistributionTermsQuotientAndLogarithm) {
  for (eq::Routine r : {eq::S01111, eq::S01117}) {
    const int32_t e = r == eq::S01111 ? 172 : 174;
    {
      Model m;
      C(139)(1) = 0.0f;
      EXPECT_EQ(run(m, r), "E-Arithmetic code 2");
      EXPECT_EQ(m.events, std::vector<std::string>{"arith 'eq' 2"});
      const auto rows = rows_of(m, e);
      ASSERT_EQ(rows.size(), 2u);
      EXPECT_TRUE(rows.at(1).entries.empty());
      EXPECT_EQ(rows.at(2).entries.size(), 1u);
    }
    {
      Model m;
      C(139)(1) = 0.0f;
      C(159)(2) = -1.0f;
      EXPECT_EQ(run(m, r), "E-Arithmetic code 32");
      EXPECT_EQ(m.events, std::vector<std::string>{"arith ' ' 32"});
      EXPECT_EQ(rows_of(m, e).size(), 1u);
    }
  }
}

// With DOEQ off every driver makes all its calls, writes no echo and hands
// over no row; with DOEQ and ECHO1 on the equations are echoed in order,
// each before its own submatrices, also those that are all interpreted.
TEST(Drivers, DoeqOffAndEchoesOfTheGroups) {
  struct Group {
    const char* name;
    std::span<const eq::Equation> (*table)();
    void (*driver)(EquationArgs&, std::string&);
    size_t interpreted;
  };
  const Group groups[] = {{"M00021", eq::group_M00021, eq::M00021, 28}, {"M00022", eq::group_M00022, eq::M00022, 43},
                          {"M00023", eq::group_M00023, eq::M00023, 29}, {"M00024", eq::group_M00024, eq::M00024, 29},
                          {"M00025", eq::group_M00025, eq::M00025, 45}, {"M00026", eq::group_M00026, eq::M00026, 18},
                          {"M00027", eq::group_M00027, eq::M00027, 21}, {"M00028", eq::group_M00028, eq::M00028, 24}};
  for (const Group& g : groups) {
    expect_calls_without_equations(g.driver, g.name, g.interpreted);
    Model m;
    m.ECHO1 = 1;
    std::string ERRMES;
    testing::Capture out;
    g.driver(m.args, ERRMES);
    const std::string text = out.text();
    ASSERT_EQ(ERRMES, "") << g.name;
    size_t at = 0;
    for (const eq::Equation& q : g.table()) {
      const size_t p = text.find(" Equation '" + std::string(q.name) + "'", at);
      ASSERT_NE(p, std::string::npos) << g.name << " " << q.name;
      at = p + 1;
    }
    size_t n = 0;
    for (size_t p = text.find(" Equation '"); p != std::string::npos; p = text.find(" Equation '", p + 1)) ++n;
    EXPECT_EQ(n, g.table().size()) << g.name;
  }
}

// A variable not needed gets no rows from any of its routines, while its
// interpreted submatrices are still asked for with its letter.
TEST(Drivers, PmNotNeededInTheTradeValueGroup) {
  Model m;
  m.VARSTA[5 - 1] = 'n';
  std::string ERRMES;
  testing::Capture out;
  eq::M00024(m.args, ERRMES);
  eq::M00021(m.args, ERRMES);
  out.text();
  EXPECT_EQ(ERRMES, "");
  for (const HandedRow& r : m.rows) EXPECT_NE(r.v, 5);
  EXPECT_FALSE(m.rows.empty());
  EXPECT_EQ(m.interpreted.size(), 29u + 28u);
}

}  // namespace
}  // namespace novek::eqtest
