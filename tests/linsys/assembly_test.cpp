// Routing of submatrix rows into the LHS triplet store, the right-hand sides
// of the total, the subtotals and the second and third solutions, the
// overflow unit and the shock-entry unit; checked against dense references
// worked out entry by entry from the closure letters.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "common/tempdir.h"
#include "host/hostfile.h"
#include "linsys/assembly.h"
#include "linsys/support.h"
#include "linsys/system_fixture.h"

namespace novek {
namespace {

using test::Capture;
using test::errmes;
using test::SmallSystem;
using test::trimmed;

// SetUp opens both units as work files, and attach hands their numbers to the assembly target.
constexpr int kOverflow = 61;
constexpr int kShockUnit = 62;

// The component number ICN counts from 1 within the submatrix; the column in the system is the
// submatrix's column offset plus ICN. With offset 2, component 3 is column 5.
struct Entry {
  int32_t icn;
  float value;
};
using Row = std::vector<Entry>;

// Hands the rows of one submatrix to KMANZ2 as a generated routine does.
struct Submatrix {
  int32_t rowofs, colofs;
  std::vector<Row> rows;
  // Running counts over the rows of this submatrix: KMANZ2 adds to them at each call and does not
  // reset them.
  int32_t nlhs = 0, nrhs = 0;
  // Calls KMANZ2 once per row, in row order, and stops at the first error so that a test sees the
  // state as the failing row left it.
  void run(AssemblyTarget& t, std::string& e) {
    // The buffers hold 8 entries, the same size that is passed to KMANZ2, so a test row may not be
    // longer than that.
    std::vector<float> ent(8);
    std::vector<int32_t> icn(8);
    int32_t irow = 0;
    for (const Row& r : rows) {
      // An empty row still takes a number: in the second submatrix below, the row after the empty
      // one is row 3.
      ++irow;
      int32_t n = 0;
      for (const Entry& x : r) {
        ent[static_cast<size_t>(n)] = x.value;
        icn[static_cast<size_t>(n)] = x.icn;
        ++n;
      }
      KMANZ2(8, n, irow, ent.data(), icn.data(), rowofs, colofs, nlhs, nrhs, t, e);
      if (is_error(e)) return;
      // After a successful call KMANZ2 has set the entry count back to zero, ready for the next
      // row to be filled.
      EXPECT_EQ(n, 0);
    }
  }
};

// Every case runs with and without the routing table of the step (the
// fast path of closure mode).
struct AssemblyTest : ::testing::TestWithParam<bool> {
  void SetUp() override {
    test::start_terminal_only();
    // Units are global to the process, so any left open are closed before their numbers are used
    // again.
    host::close_all_units();
    ASSERT_TRUE(test::open_work(kOverflow, dir.file("ovf.e2k")));
    ASSERT_TRUE(test::open_work(kShockUnit, dir.file("shock.ewk")));
  }
  void TearDown() override { host::close_all_units(); }
  void attach(SmallSystem& s) {
    s.t.OVFUN = kOverflow;
    s.t.EWKUN = kShockUnit;
    // Several tests change CLSMOD, KEEPZ, NPASS or KSTEPA after this call. The routed runs
    // therefore also check that a table built earlier still gives the right result under those
    // settings.
    if (GetParam()) build_routes(s.t, s.routes);
  }
  // The units are closed in TearDown, which runs before this member is destroyed, so no file in
  // the directory is still open by then.
  novek::testing::TempDir dir;
};

// Columns: variable A = columns 1..2, variable B = columns 3..5.
// Letters n s | n x s: endogenous columns 1 and 3 are LHS columns 1 and 2.
const char* kStatus = "nsnxs";

// Two submatrices of a 3-row system (equation E1 rows 1..2, E2 row 3).
std::vector<Submatrix> two_submatrices() {
  // Some rows list their components in descending order and one row is empty, so neither sorted
  // nor filled rows are taken for granted.
  return {
      {0, 0, {{{1, 2.0f}, {2, 0.5f}}, {{2, -3.0f}, {1, 0.25f}}}},
      {0, 2, {{{1, 4.0f}, {2, 8.0f}, {3, -1.5f}}, {}, {{3, 2.0f}, {1, -0.75f}}}},
  };
}

TEST_P(AssemblyTest, ClosureModeRoutesEachEntryByItsColumnLetter) {
  SmallSystem s(3, kStatus, 20);
  attach(s);
  // Dense references, worked from the letters without the routing code.
  std::map<std::pair<int32_t, int32_t>, float> lhs;
  std::vector<float> rhs(3, 0.0f);
  int32_t want_lhs[2] = {0, 0}, want_rhs[2] = {0, 0};
  std::vector<Submatrix> subs = two_submatrices();
  for (size_t i = 0; i < subs.size(); ++i) {
    for (size_t r = 0; r < subs[i].rows.size(); ++r) {
      for (const Entry& x : subs[i].rows[r]) {
        int32_t col = subs[i].colofs + x.icn;
        int32_t row = subs[i].rowofs + static_cast<int32_t>(r) + 1;
        char st = kStatus[col - 1];
        if (st == 'n') {
          // LHS columns are numbered over the "n" letters only, so column 1 stays 1 and column 3
          // becomes 2.
          lhs[{row, col == 1 ? 1 : 2}] += x.value;
          ++want_lhs[i];
        } else if (st == 's') {
          // The shock of column c in the fixture is 1 + c/8, which gives 1.25 for column 2 and
          // 1.625 for column 5. These are exact in float, so the sums can be compared with
          // EXPECT_EQ. An "x" entry, such as the 8.0 in column 4, goes to neither side and is not
          // counted.
          rhs[static_cast<size_t>(row - 1)] += x.value * (1.0f + col / 8.0f);
          ++want_rhs[i];
        }
      }
    }
  }
  std::string e = errmes();
  for (size_t i = 0; i < subs.size(); ++i) {
    subs[i].run(s.t, e);
    ASSERT_EQ(trimmed(e), "");
    EXPECT_EQ(subs[i].nlhs, want_lhs[i]) << i;
    EXPECT_EQ(subs[i].nrhs, want_rhs[i]) << i;
  }
  // Each submatrix adds two entries, in columns 1 and 3, and the count runs on from one submatrix
  // to the next.
  EXPECT_EQ(s.eqnz, 4);
  EXPECT_EQ(s.stored(), lhs);
  for (int32_t r = 1; r <= 3; ++r) EXPECT_EQ(s.rhs(r, 0), rhs[static_cast<size_t>(r - 1)]) << r;
  // By hand: row 1 = 0.5 x 1.25 - 1.5 x 1.625; row 2 = -3 x 1.25; row 3 =
  // 2 x 1.625.
  EXPECT_EQ(s.rhs(1, 0), -1.8125f);
  EXPECT_EQ(s.rhs(2, 0), -3.75f);
  EXPECT_EQ(s.rhs(3, 0), 3.25f);
  // STRHS is not set in this test, so the shocked entries go into the right-hand side without
  // being recorded on the shock unit.
  EXPECT_EQ(s.strhnz, 0);
  EXPECT_TRUE(test::read_triplets(kShockUnit).empty());
}

TEST_P(AssemblyTest, RawModeKeepsEveryColumnAndRecordsShockedEntries) {
  SmallSystem s(3, kStatus, 20);
  attach(s);
  s.t.CLSMOD = 0;
  s.t.STRHS = 1;
  std::string e = errmes();
  std::vector<Submatrix> subs = two_submatrices();
  for (Submatrix& m : subs) m.run(s.t, e);
  ASSERT_EQ(trimmed(e), "");
  EXPECT_EQ(subs[0].nlhs, 4);
  EXPECT_EQ(subs[1].nlhs, 5);
  // Without closure mode a shocked entry counts as a left-hand-side one, so the five entries of
  // the second submatrix, the "x" column included, are all in NLHS.
  EXPECT_EQ(subs[1].nrhs, 0);
  // The triplets are compared as a list, so the order of arrival is checked too, and the columns
  // are the system's own numbers, not the renumbered LHS columns.
  std::vector<std::tuple<int32_t, int32_t, float>> got;
  for (int32_t i = 0; i < s.eqnz; ++i) {
    got.emplace_back(s.eqrow[static_cast<size_t>(i)], s.eqcol[static_cast<size_t>(i)],
                     s.eqcoef[static_cast<size_t>(i)]);
  }
  std::vector<std::tuple<int32_t, int32_t, float>> want = {
      {1, 1, 2.0f}, {1, 2, 0.5f}, {2, 2, -3.0f}, {2, 1, 0.25f}, {1, 3, 4.0f},
      {1, 4, 8.0f}, {1, 5, -1.5f}, {3, 5, 2.0f}, {3, 3, -0.75f}};
  EXPECT_EQ(got, want);
  // Raw mode multiplies no entry by its shock, so the right-hand side stays zero.
  EXPECT_TRUE(std::all_of(s.cumcol.begin(), s.cumcol.end(), [](float v) { return v == 0.0f; }));
  // Shocked entries (columns 2 and 5), unmultiplied, with their global column.
  auto rec = test::read_triplets(kShockUnit);
  std::vector<std::tuple<float, int32_t, int32_t>> want_rec = {
      {0.5f, 1, 2}, {-3.0f, 2, 2}, {-1.5f, 1, 5}, {2.0f, 3, 5}};
  EXPECT_EQ(rec, want_rec);
  EXPECT_EQ(s.strhnz, 4);
}

TEST_P(AssemblyTest, ClosureModeRecordsShockedEntriesWhenAsked) {
  SmallSystem s(3, kStatus, 20);
  attach(s);
  s.t.STRHS = 1;
  std::string e = errmes();
  std::vector<Submatrix> subs = two_submatrices();
  for (Submatrix& m : subs) m.run(s.t, e);
  ASSERT_EQ(trimmed(e), "");
  // The records are the same as in raw mode: the coefficient before multiplication, its row, and
  // the column of the whole system.
  std::vector<std::tuple<float, int32_t, int32_t>> want_rec = {
      {0.5f, 1, 2}, {-3.0f, 2, 2}, {-1.5f, 1, 5}, {2.0f, 3, 5}};
  EXPECT_EQ(test::read_triplets(kShockUnit), want_rec);
  EXPECT_EQ(s.strhnz, 4);
}

TEST_P(AssemblyTest, ZerosAreDroppedUnlessKeptAndAKeptZeroAddsNoShockTerm) {
  struct Case {
    int32_t keepz, clsmod;
    int32_t lhs, rhs, eqnz;
  } cases[] = {{0, 1, 0, 1, 0}, {1, 1, 1, 1, 1}, {0, 0, 1, 0, 1}, {1, 0, 4, 0, 4}};
  // With KEEPZ 0 only the 2.0 survives: a shock term in closure mode, a stored entry in raw mode.
  // With KEEPZ 1 closure mode stores the zero of column 1 but still counts one shock term, since
  // the -0.0 adds none and the "x" zero is dropped. Raw mode then stores all four entries.
  for (const Case& c : cases) {
    SmallSystem s(1, "nsx", 10);
    attach(s);
    s.t.KEEPZ = c.keepz;
    s.t.CLSMOD = c.clsmod;
    // +0.0 in "n", -0.0 in "s", a real entry in "s", +0.0 in "x".
    Submatrix m{0, 0, {{{1, 0.0f}, {2, -0.0f}, {2, 2.0f}, {3, 0.0f}}}};
    std::string e = errmes();
    m.run(s.t, e);
    ASSERT_EQ(trimmed(e), "");
    EXPECT_EQ(m.nlhs, c.lhs) << c.keepz << c.clsmod;
    EXPECT_EQ(m.nrhs, c.rhs) << c.keepz << c.clsmod;
    EXPECT_EQ(s.eqnz, c.eqnz) << c.keepz << c.clsmod;
  }
}

TEST_P(AssemblyTest, EntriesBeyondTheStoreGoToTheOverflowUnitAndAreCounted) {
  SmallSystem s(4, "nnn", 10);
  attach(s);
  // 12 left-hand-side entries, (row, column) with value 10 row + column.
  Submatrix m{0, 0, {}};
  for (int32_t r = 1; r <= 4; ++r) {
    m.rows.push_back({{1, 10.0f * r + 1}, {2, 10.0f * r + 2}, {3, 10.0f * r + 3}});
  }
  std::string e = errmes();
  m.run(s.t, e);
  ASSERT_EQ(trimmed(e), "");
  // The count goes on past the store's size of 10, so EQNZ is the total of stored and overflowed
  // entries and must not be used alone as a bound on the arrays.
  EXPECT_EQ(s.eqnz, 12);
  EXPECT_EQ(m.nlhs, 12);
  // The tenth entry, row 4 column 1, fills the last place of the store; the two that follow go to
  // the unit in the order they came.
  EXPECT_EQ(s.eqcoef[9], 41.0f);
  std::vector<std::tuple<float, int32_t, int32_t>> want = {{42.0f, 4, 2}, {43.0f, 4, 3}};
  EXPECT_EQ(test::read_triplets(kOverflow), want);
}

TEST_P(AssemblyTest, ShockedEntryAddsToItsSubtotalsOnly) {
  // The last argument asks for three subtotals. Layer 0 of the right-hand side is the total and
  // layers 1 to 3 are the subtotals.
  SmallSystem s(2, "ns", 10, 3);
  attach(s);
  s.in_subtotal(2, 1);
  s.in_subtotal(2, 3);
  Submatrix m{0, 0, {{}, {{2, 4.0f}}}};
  std::string e = errmes();
  m.run(s.t, e);
  ASSERT_EQ(trimmed(e), "");
  // The term is 4 x 1.25 = 5. It must appear in the total and in subtotals 1 and 3, while subtotal
  // 2, which does not hold column 2, stays zero.
  const float v = 4.0f * 1.25f;
  EXPECT_EQ(s.rhs(2, 0), v);
  EXPECT_EQ(s.rhs(2, 1), v);
  EXPECT_EQ(s.rhs(2, 2), 0.0f);
  EXPECT_EQ(s.rhs(2, 3), v);
  EXPECT_EQ(s.rhs(1, 0), 0.0f);
}

TEST_P(AssemblyTest, SecondAndThirdSolutionsOnlyAtStepOne) {
  struct Case {
    int32_t npass, kstepa;
    bool plane2, plane3;
  } cases[] = {{1, 1, false, false}, {2, 1, true, false}, {3, 1, true, true}, {3, 2, false, false}};
  // NPASS sets how many solutions are wanted, but the extra ones are filled only while KSTEPA is
  // 1; the last case has three passes at step 2 and must leave both planes zero.
  for (const Case& c : cases) {
    SmallSystem s(1, "ns", 10, 1);
    attach(s);
    s.in_subtotal(2, 1);
    s.t.NPASS = c.npass;
    s.t.KSTEPA = c.kstepa;
    Submatrix m{0, 0, {{{2, 3.0f}}}};
    std::string e = errmes();
    m.run(s.t, e);
    ASSERT_EQ(trimmed(e), "");
    for (int32_t layer = 0; layer <= 1; ++layer) {
      EXPECT_EQ(s.rhs(1, layer), 3.0f * 1.25f);
      EXPECT_EQ(s.sol(1, layer, 1), 0.0f);  // plane 1 is never touched
      // The extra planes use shocks of their own, 12 and 102 for column 2, so 3.0 gives 36 and
      // 306. The same value goes into the total and into the subtotal that holds the column.
      EXPECT_EQ(s.sol(1, layer, 2), c.plane2 ? 3.0f * 12.0f : 0.0f) << c.npass << c.kstepa;
      EXPECT_EQ(s.sol(1, layer, 3), c.plane3 ? 3.0f * 102.0f : 0.0f) << c.npass << c.kstepa;
    }
  }
}

TEST_P(AssemblyTest, EntriesOutsideTheSystemOrNotFiniteFailBeforeAnythingIsKept) {
  struct Case {
    const char* what;
    int32_t rowofs, icn;
    float value;
    const char* error;
  } cases[] = {
      {"component 0", 0, 0, 1.0f, "E-Column out of range"},
      {"column beyond NUMCOL", 0, 4, 1.0f, "E-Column out of range"},
      {"row beyond NUMROW", 2, 1, 1.0f, "E-Row out of range"},
      {"NaN", 0, 1, std::numeric_limits<float>::quiet_NaN(),
       "E-Arithmetic problem encountered during routine KMANZ2"},
      {"infinity", 0, 2, std::numeric_limits<float>::infinity(),
       "E-Arithmetic problem encountered during routine KMANZ2"},
  };
  // Both modes must make these checks, although raw mode does not route entries by their letters.
  for (int32_t clsmod = 0; clsmod <= 1; ++clsmod) {
    for (const Case& c : cases) {
      SmallSystem s(2, "nsn", 10);
      attach(s);
      s.t.CLSMOD = clsmod;
      // A valid entry comes before the bad one. Finding EQNZ and NLHS at zero afterwards shows
      // that the failing row adds nothing to the counts. In the row case, offset 2 plus row 1
      // gives row 3 of a system of 2.
      Submatrix m{c.rowofs, 0, {{{3, 5.0f}, {c.icn, c.value}}}};
      std::string e = errmes();
      std::string out;
      {
        Capture cap;
        m.run(s.t, e);
        out = cap.text();
      }
      EXPECT_EQ(trimmed(e), c.error) << c.what << clsmod;
      EXPECT_EQ(s.eqnz, 0) << c.what;
      EXPECT_EQ(m.nlhs, 0) << c.what;
      EXPECT_EQ(s.rhs(1, 0), 0.0f) << c.what;
      EXPECT_NE(out.find("KMANZ2"), std::string::npos) << out;
    }
  }
}

TEST_P(AssemblyTest, FailedOverflowWriteLeavesTheCountsAsTheyWere) {
  SmallSystem s(2, "nn", 1);
  attach(s);
  // The store holds one entry, so the second must go to the overflow unit; with that unit closed
  // the write fails in the middle of the row.
  host::close_unit(kOverflow, true);
  Submatrix m{0, 0, {{{1, 1.0f}, {2, 2.0f}}}};
  std::string e = errmes();
  Capture cap;
  m.run(s.t, e);
  std::string out = cap.text();
  EXPECT_EQ(trimmed(e), "E-WRITE ERROR");
  // The counts move only once a whole row has succeeded. The value already written to the store
  // lies beyond EQNZ and so is not part of the system.
  EXPECT_EQ(s.eqnz, 0);
  EXPECT_EQ(m.nlhs, 0);
  EXPECT_EQ(s.eqcoef[0], 1.0f);  // the entry stored before the failure stays
  EXPECT_NE(out.find("(ERROR RETURN FROM ROUTINE: KMANZ2)"), std::string::npos) << out;
}

TEST_P(AssemblyTest, EmptyRowAndBufferOverrun) {
  SmallSystem s(1, "n", 4);
  attach(s);
  std::string e = errmes();
  int32_t n = 0, nl = 0, nr = 0;
  float ent[2] = {1, 1};
  int32_t icn[2] = {1, 1};
  // A row without entries is valid and changes nothing.
  KMANZ2(2, n, 1, ent, icn, 0, 0, nl, nr, s.t, e);
  EXPECT_EQ(trimmed(e), "");
  EXPECT_EQ(s.eqnz, 0);
  // Three entries are claimed for buffers of two, so KMANZ2 has to compare the count with the
  // buffer size before it reads the arrays.
  n = 3;
  Capture cap;
  KMANZ2(2, n, 1, ent, icn, 0, 0, nl, nr, s.t, e);
  cap.text();
  EXPECT_EQ(trimmed(e), "E-Row buffer overrun");
  EXPECT_EQ(s.eqnz, 0);
}

// The parameter decides whether attach builds the routing table; the suffix Routed or Checked
// shows in a failing test's name which path it took.
INSTANTIATE_TEST_SUITE_P(Paths, AssemblyTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) {
                           return i.param ? std::string("Routed") : std::string("Checked");
                         });

TEST(CountMessages, ByTheTwoCounts) {
  test::start_terminal_only();
  // The wording depends on which counts are positive. A negative count matches none of the first
  // three forms, so -1 and 2 give the plain zero message and the 2 is not shown.
  struct {
    int32_t l, r;
    const char* out;
  } cases[] = {
      {5, 0, "     (Number of nonzeros is 5, all on the LHS.)\n"},
      {0, 3, "     (Number of nonzeros is 3, all corresponding to shocks.)\n"},
      {4, 2, "     (There are 4 nonzeros on the LHS and 2 corresponding to shocks.)\n"},
      {0, 0, "     (Number of nonzeros is 0.)\n"},
      {-1, 2, "     (Number of nonzeros is 0.)\n"},
  };
  for (const auto& c : cases) {
    std::string e = errmes();
    Capture cap;
    KMENZ2(c.l, c.r, e);
    EXPECT_EQ(cap.text(), c.out) << c.l << c.r;
  }
  std::string e = errmes();
  Capture cap;
  // KLECNZ takes a single count and does not split it between the LHS and the shocks.
  KLECNZ(7, e);
  EXPECT_EQ(cap.text(), "     (Number of nonzeros is 7.)\n");
}

}  // namespace
}  // namespace novek
