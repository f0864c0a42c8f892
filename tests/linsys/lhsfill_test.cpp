// The left-hand side of the closure taken from raw columns, the entries
// recovered from the default solver's permuted storage, the containment
// check of two matrices, and right-hand sides from the shocked columns.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "linsys/lhsfill.h"
#include "linsys/support.h"
#include "sparselu/ma48.h"

namespace novek {
namespace {

using test::Capture;
using test::errmes;
using test::trimmed;

using Triplets = std::vector<std::tuple<int32_t, int32_t, float>>;  // (column, row, value)

// A raw store sorted by column over NCOL raw columns.
struct RawStore {
  // The lengths of a and row become the capacities MMNZ1 and MMNZ in args, so they count the
  // filler as well; the number of real entries comes from the closing column pointer.
  std::vector<float> a;
  std::vector<int32_t> row, col, colptr, iww;
  std::vector<int32_t> cmpwk = std::vector<int32_t>(16);
  // Sorting by column, then row, lets one pass with p build the parallel arrays and the one-based
  // column pointers. In the first test below columns 1 to 8 hold 2, 1, 1, 1, 0, 1, 2 and 1
  // entries, which gives the pointers 1, 3, 4, 5, 6, 6, 7, 9, 10.
  RawStore(int32_t ncol, Triplets t) {
    std::sort(t.begin(), t.end());
    colptr.assign(static_cast<size_t>(ncol + 1), 0);
    size_t p = 0;
    for (int32_t c = 1; c <= ncol; ++c) {
      // The pointer is set before the column's entries are taken, so an empty column shares its
      // value with the next one, as columns 5 and 6 do at 6.
      colptr[static_cast<size_t>(c - 1)] = static_cast<int32_t>(p) + 1;
      // Columns must lie within 1 to ncol: an entry below 1 would hold p at the front and keep all
      // entries out, and one above ncol is left out itself.
      while (p < t.size() && std::get<0>(t[p]) == c) {
        a.push_back(std::get<2>(t[p]));
        row.push_back(std::get<1>(t[p]));
        col.push_back(c);
        ++p;
      }
    }
    colptr[static_cast<size_t>(ncol)] = static_cast<int32_t>(p) + 1;
    // Room beyond the entries, as in the store.
    a.resize(a.size() + 8, -9.0f);
    // -9 is no valid row or column, so an entry read from beyond the count would show up in a
    // comparison.
    row.resize(row.size() + 8, -9);
    col.resize(col.size() + 8, -9);
    colptr.resize(colptr.size() + 4, 0);
    iww.assign(32, 0);
  }
  Triplets entries(int32_t n) const {
    Triplets t;
    for (int32_t p = 0; p < n; ++p) {
      t.emplace_back(col[static_cast<size_t>(p)], row[static_cast<size_t>(p)], a[static_cast<size_t>(p)]);
    }
    std::sort(t.begin(), t.end());
    return t;
  }
};

// Variables of the condensed system: u (2, fully endogenous), w (3, no
// endogenous component), z (3, endogenous component 2). Raw columns: u 1-2,
// w 3-5, z 6-8; LHS columns: raw 1, 2, 7.
struct Closure {
  std::vector<std::string> names = {fixed("u", 15), fixed("w", 15), fixed("z", 15)};
  std::vector<int32_t> sizes = {2, 3, 3};
  // A count equal to the size means that all components are endogenous, and 0 that none is;
  // neither needs a place in endlst, which therefore names the component of z alone. Component 2
  // of z is raw column 2 + 3 + 2 = 7.
  std::vector<int32_t> endcnt = {2, 0, 1};
  std::vector<int32_t> endlst = {2};
};

// The result holds plain pointers into c and s, so both must outlive it and the vectors of s must
// not grow while it is in use.
LhsFillArgs args(Closure& c, RawStore& s, int32_t numrow) {
  LhsFillArgs a;
  a.NUMCVC = 3;
  a.NAMES = &c.names;
  a.SIZES = &c.sizes;
  a.ENDCNT = &c.endcnt;
  a.MMLIST = 10;
  a.TNDLST = static_cast<int32_t>(c.endlst.size());
  a.ENDLST = &c.endlst;
  a.NUMROW = numrow;
  a.MMNZ1 = static_cast<int32_t>(s.a.size());
  a.EQCOEF = s.a.data();
  a.EQCOL = s.col.data();
  a.MMNZ = static_cast<int32_t>(s.row.size());
  a.EQROW = s.row.data();
  // Index 8 is the closing pointer of a store of eight raw columns, so s has to be built with ncol
  // = 8. In the first test this gives 10 - 1 = 9 entries.
  a.EQNZ = s.colptr[8] - 1;
  a.DCOLPT = static_cast<int32_t>(s.colptr.size());
  a.COLPTR = s.colptr.data();
  a.MMCOMP = 16;
  a.CMPWK1 = &s.cmpwk;
  a.DROWPT = 4;
  a.IWW = s.iww.data();
  return a;
}

// Raw entries: value 10 x raw column + row.
Triplets raw_entries(std::initializer_list<std::pair<int32_t, int32_t>> cells) {
  Triplets t;
  // The value tells where an entry came from: 71 is raw column 7, row 1, even after that column
  // has been renumbered to 3.
  for (auto [c, r] : cells) t.emplace_back(c, r, 10.0f * c + r);
  return t;
}

TEST(LhsFill, KeepsTheEndogenousColumnsRenumbered) {
  test::start_terminal_only();
  Closure c;
  // Nine entries go in; the four in raw columns 3, 4, 6 and 8 belong to components that are not
  // endogenous, so five are left.
  RawStore s(8, raw_entries({{1, 1}, {1, 3}, {2, 2}, {3, 1}, {4, 2}, {6, 3}, {7, 3}, {7, 1}, {8, 2}}));
  LhsFillArgs a = args(c, s, 3);
  int32_t lhsnz = 0;
  std::string e = errmes();
  Capture cap;
  PDFLHM("km", a, LabelTables{}, lhsnz, e);
  std::string out = test::rtrim_lines(cap.text());
  ASSERT_EQ(trimmed(e), "");
  EXPECT_EQ(lhsnz, 5);
  Triplets want = {{1, 1, 11.0f}, {1, 3, 13.0f}, {2, 2, 22.0f}, {3, 1, 71.0f}, {3, 3, 73.0f}};
  // PDFLHM rewrites the store in place, so the result is read from the first lhsnz positions of
  // the same arrays. Sorting makes the check independent of the order within a column.
  EXPECT_EQ(s.entries(lhsnz), want);
  // Columns of 2, 1 and 2 entries start at 1, 3 and 4, and the closing pointer is 4 + 2 = 6.
  EXPECT_EQ(std::vector<int32_t>(s.colptr.begin(), s.colptr.begin() + 4),
            (std::vector<int32_t>{1, 3, 4, 6}));
  EXPECT_EQ(out,
            "\n   (Total number of endogenous variables is 3.)\n"
            "   (Total number of nonzero entries\n"
            "    in the left hand side matrix is 5.)\n");
}

// In the first case raw column 7, the third endogenous one, has no entries; equation 3 has entries
// in raw columns 6 and 8 alone, so its row would be empty too. In the second, z gives components 1
// and 2, so 2 + 2 = 4 endogenous columns face 3 equations, although each of the four has an entry.
TEST(LhsFill, RefusesEmptyColumnsAndAWrongNumberOfEndogenousColumns) {
  test::start_terminal_only();
  struct {
    const char* what;
    Triplets entries;
    std::vector<int32_t> endcnt, endlst;
    const char* error;
  } cases[] = {
      {"empty endogenous column", raw_entries({{1, 1}, {2, 2}, {6, 3}, {8, 3}}), {2, 0, 1}, {2},
       "E-One row or column of LHS matrix has no entries"},
      {"four endogenous columns", raw_entries({{1, 1}, {2, 2}, {6, 3}, {7, 1}}), {2, 0, 2}, {1, 2},
       "E-NENDOG does not equal NEQUAT"},
  };
  for (const auto& k : cases) {
    Closure c;
    // The closure is changed before args is called, because TNDLST is taken from the length of
    // endlst there.
    c.endcnt = k.endcnt;
    c.endlst = k.endlst;
    RawStore s(8, k.entries);
    LhsFillArgs a = args(c, s, 3);
    a.DROWPT = 5;
    int32_t lhsnz = 0;
    std::string e = errmes();
    Capture cap;
    PDFLHM("km", a, LabelTables{}, lhsnz, e);
    std::string out = cap.text();
    EXPECT_EQ(trimmed(e), k.error) << k.what;
    // The total is printed before the matrix is refused, so it is expected in both cases.
    EXPECT_NE(out.find("Total number of endogenous variables"), std::string::npos) << out;
  }
}

TEST(LhsFill, UnexpectedCaller) {
  test::start_terminal_only();
  Closure c;
  // Raw columns 2 and 7 are empty here, yet the error expected is the one about the caller.
  RawStore s(8, raw_entries({{1, 1}}));
  LhsFillArgs a = args(c, s, 3);
  int32_t lhsnz = 0;
  std::string e = errmes();
  Capture cap;
  PDFLHM("xx", a, LabelTables{}, lhsnz, e);
  cap.text();
  EXPECT_EQ(trimmed(e), "E-Unexpected CALLER");
}

TEST(RestoreLhs, RecoversTheEntriesTheSolverPermuted) {
  test::start_terminal_only();
  // A 6 x 6 matrix with two diagonal blocks and off-diagonal entries.
  const int32_t n = 6;
  Triplets m = {{1, 1, 4.0f}, {2, 1, 1.0f}, {1, 2, -1.0f}, {2, 2, 3.0f}, {3, 3, 2.0f},
                {4, 3, 5.0f}, {3, 4, 1.5f}, {4, 4, -2.0f}, {5, 5, 7.0f}, {6, 5, 0.5f},
                {5, 6, 1.0f}, {6, 6, 3.0f}, {1, 5, 2.5f}, {3, 6, -1.0f}};
  const int32_t ne = static_cast<int32_t>(m.size());
  // The solver works inside these arrays and needs room beyond the 14 entries. The 56 places also
  // cover the 2 x 14 = 28 that KMOLHS asks for below.
  const int32_t la = 4 * ne;
  std::vector<float> a(static_cast<size_t>(la));
  std::vector<int32_t> irn(static_cast<size_t>(la)), jcn(static_cast<size_t>(la));
  for (int32_t p = 0; p < ne; ++p) {
    jcn[static_cast<size_t>(p)] = std::get<0>(m[static_cast<size_t>(p)]);
    irn[static_cast<size_t>(p)] = std::get<1>(m[static_cast<size_t>(p)]);
    a[static_cast<size_t>(p)] = std::get<2>(m[static_cast<size_t>(p)]);
  }
  float cntl[5];
  int32_t icntl[9], info[12];
  float rinfo[1];
  MA48I(cntl, icntl);
  std::vector<int32_t> keep(static_cast<size_t>(MA48KeepLength(n, n))), iw(static_cast<size_t>(9 * n));
  MA48A(n, n, ne, 1, la, a.data(), irn.data(), jcn.data(), keep.data(), cntl, icntl, iw.data(), info,
        rinfo);
  ASSERT_EQ(info[0], 0);
  // The factorisation leaves the entries in permuted storage, as after a
  // failed reuse of pivots.
  std::vector<float> w(static_cast<size_t>(n));
  MA48B(n, n, ne, 1, la, a.data(), irn.data(), jcn.data(), keep.data(), cntl, icntl, w.data(),
        iw.data(), info, rinfo);
  ASSERT_EQ(info[0], 0);
  const int32_t nanal = keep[static_cast<size_t>(6 * n + 1)] - 1;
  ASSERT_EQ(nanal, ne);
  std::string e = errmes();
  // KMOLHS is not given a: the values stay where the solver put them, and irn and jcn are
  // rewritten so that each position names its original row and column again.
  KMOLHS(la, ne, n, irn.data(), jcn.data(), static_cast<int32_t>(keep.size()), keep.data(), e);
  ASSERT_EQ(trimmed(e), "");
  Triplets got;
  for (int32_t p = 0; p < ne; ++p) {
    got.emplace_back(jcn[static_cast<size_t>(p)], irn[static_cast<size_t>(p)], a[static_cast<size_t>(p)]);
  }
  std::sort(got.begin(), got.end());
  // m is not listed in sorted order, so both lists are sorted before they are compared. The values
  // were moved, not recomputed, and need no tolerance.
  std::sort(m.begin(), m.end());
  EXPECT_EQ(got, m);
  // Too little room for the permuted row numbers.
  Capture cap;
  // This is one place short, 27 where 28 are needed. The indices were already restored by the
  // first call, so nothing but the error is checked.
  KMOLHS(2 * ne - 1, ne, n, irn.data(), jcn.data(), static_cast<int32_t>(keep.size()), keep.data(), e);
  cap.text();
  EXPECT_EQ(trimmed(e), "E-No room to restore the LHS");
}

TEST(CompareMatrices, EveryNonzeroOfTheFirstInTheSecond) {
  test::start_terminal_only();
  // Matrix 2: columns 1 {r1 1.0, r2 2.0}, 2 {r2 3.0}.
  const std::vector<float> a2 = {1.0f, 2.0f, 3.0f};
  // p2 holds the two column starts and no closing pointer, so the end of column 2 follows from the
  // entry count 3 passed to KMCSP.
  const std::vector<int32_t> r2 = {1, 2, 2}, p2 = {1, 3};
  // Zeros at places that matrix 2 lacks are accepted, while 4.0 at row 1 of column 2 is not.
  // nextafter moves 3.0 by a single float step, which shows that values are compared without
  // tolerance. In the last case both entries are in matrix 2, and it is the count, 2 against 3,
  // that is refused.
  struct {
    const char* what;
    std::vector<float> a;
    std::vector<int32_t> r, p;
    const char* error;
  } cases[] = {
      {"equal", {2.0f, 1.0f, 3.0f}, {2, 1, 2}, {1, 3}, ""},
      {"extra zeros", {1.0f, 0.0f, 2.0f, 3.0f, 0.0f}, {1, 3, 2, 2, 1}, {1, 4}, ""},
      {"extra nonzero", {1.0f, 2.0f, 3.0f, 4.0f}, {1, 2, 2, 1}, {1, 3}, "E-Matrices not equal"},
      {"last bit", {1.0f, 2.0f, std::nextafter(3.0f, 4.0f)}, {1, 2, 2}, {1, 3},
       "E-Matrices not equal"},
      {"fewer entries", {1.0f, 3.0f}, {1, 2}, {1, 2}, "E-NZ problem"},
  };
  for (const auto& c : cases) {
    std::string e = errmes();
    Capture cap;
    KMCSP(2, 8, static_cast<int32_t>(c.a.size()), c.a.data(), c.r.data(), c.p.data(), 8, 3,
          a2.data(), r2.data(), p2.data(), e);
    std::string out = cap.text();
    EXPECT_EQ(trimmed(e), c.error) << c.what << out;
  }
  std::string e = errmes();
  Capture cap;
  const std::vector<float> a1 = {1.0f, 2.0f, 3.0f, 4.0f};
  const std::vector<int32_t> r1 = {1, 2, 2, 1}, p1 = {1, 3};
  // The extra nonzero again, now for the text of the message: 4.0 is stored fourth, after the two
  // entries of column 1 and the 3.0 of column 2.
  KMCSP(2, 8, 4, a1.data(), r1.data(), p1.data(), 8, 3, a2.data(), r2.data(), p2.data(), e);
  EXPECT_NE(test::rtrim_lines(cap.text())
                .find(" Entry number 4 in matrix 1 is not in matrix 2.\n"
                      "  This entry is equal to 4.0000000.\n"
                      "  This entry is in row 1 and column 2 of matrix 1.\n"),
            std::string::npos);
}

TEST(RhsFromColumns, SumsTheShockedColumnsTimesTheirShocks) {
  test::start_terminal_only();
  // Variables u (2, fully shocked), w (3, none), z (3, component 3 shocked).
  Closure c;
  std::vector<int32_t> shcnt = {2, 0, 1}, shlst = {3};
  // The shocks follow the shocked components in variable order: 0.5 and -2 for u, then 4 for
  // component 3 of z, which is raw column 2 + 3 + 3 = 8.
  std::vector<float> shock = {0.5f, -2.0f, 4.0f};
  // Raw column 2 is empty; column 8 (z component 3) holds rows 1 and 3.
  RawStore s(8, raw_entries({{1, 1}, {1, 2}, {3, 2}, {8, 1}, {8, 3}, {7, 2}}));
  RhsFromColumnsArgs a;
  a.NUMCVC = 3;
  a.SIZES = &c.sizes;
  a.NUMROW = 3;
  a.SHCNT = &shcnt;
  a.TSHLST = 1;
  a.MMLIST = 4;
  a.SHLST = &shlst;
  a.MMSHK = 3;
  a.SHOCK = shock.data();
  a.MMNZ1 = static_cast<int32_t>(s.a.size());
  a.EQCOEF = s.a.data();
  a.MMNZ = static_cast<int32_t>(s.row.size());
  a.EQROW = s.row.data();
  a.NCOLPT = 9;
  a.COLPTR = s.colptr.data();
  a.MMCOMP = 16;
  a.CMPWK1 = &s.cmpwk;
  // The fourth place lies beyond NUMROW = 3 and must keep its 99, while the first three are
  // overwritten and not added to.
  std::vector<float> target(4, 99.0f);
  int32_t nshock = 0;
  std::string e = errmes();
  PDCIRH(a, 4, target.data(), nshock, e);
  ASSERT_EQ(trimmed(e), "");
  // The count is of shocked components, not of columns with entries: the shock of -2 on the empty
  // raw column 2 is included.
  EXPECT_EQ(nshock, 3);
  // By hand: row 1 = 0.5 x 11 + 4 x 81; row 2 = 0.5 x 12; row 3 = 4 x 83.
  EXPECT_EQ(target[0], 329.5f);
  // Raw columns 3 and 7 also have entries in row 2, 32 and 72, but neither is shocked, so they
  // must not reach the sum.
  EXPECT_EQ(target[1], 6.0f);
  EXPECT_EQ(target[2], 332.0f);
  EXPECT_EQ(target[3], 99.0f);
}

}  // namespace
}  // namespace novek
