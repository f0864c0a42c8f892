// Structural check of matrices of the linear system: the defects found, the
// messages naming them, and the entries left in column order.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "linsys/structure.h"
#include "linsys/support.h"

namespace novek {
namespace {

using test::Capture;
using test::errmes;
using test::trimmed;

// Set 1 COM (c1, c2, c3, named), set 2 REG (2 elements, not named).
// Equations: "eqa" over COM (rows 1..3), "eqx" over REG outside the system,
// "eqb" over REG (rows 4..5).
LabelTables tables() {
  LabelTables t;
  t.sets = t.elements = t.equations = true;
  // One letter per set: 'k' for COM, whose element names are in STEL, and 'n' for REG, which adds
  // nothing to STEL and has its elements shown by number.
  t.STELST = "kn";
  t.SSZ = {3, 2};
  t.STEL = {fixed("c1", 12), fixed("c2", 12), fixed("c3", 12)};
  t.NEQ = 3;
  t.EQNM = {fixed("eqa", 20), fixed("eqx", 20), fixed("eqb", 20)};
  t.ENIN = {1, 1, 1};
  // One letter per equation. The 'b' marks eqx, which takes up no rows, so eqb starts at row 4,
  // directly after the three rows of eqa.
  t.EQST = "cbc";
  // Set numbers of the equation indices laid end to end, with ENIN giving how many belong to each
  // equation: eqa runs over set 1, eqx and eqb over set 2.
  t.ESTN = {1, 2, 2};
  return t;
}

// A matrix as parallel triplet arrays with 1-based row and column numbers. EQRCZ2 sorts these
// arrays in place, so after check the object holds the reordered entries, and a test that needs
// the old order must copy it first.
struct Matrix {
  int32_t m, n;
  std::vector<float> a;
  std::vector<int32_t> irn, jcn;
  std::vector<int32_t> rowptr, colptr;
  // Tuples come as (row, column, value). Each pointer array has one element more than there are
  // rows or columns, to hold the end of the last one; check passes the matching lengths m + 1 and
  // n + 1.
  Matrix(int32_t rows, int32_t cols, std::vector<std::tuple<int32_t, int32_t, float>> e)
      : m(rows), n(cols), rowptr(static_cast<size_t>(rows + 1)), colptr(static_cast<size_t>(cols + 1)) {
    for (auto [r, c, v] : e) {
      irn.push_back(r);
      jcn.push_back(c);
      a.push_back(v);
    }
  }
  int32_t k() const { return static_cast<int32_t>(a.size()); }
  std::string check(const char* kind, const ColumnDescription& cols, const LabelTables& t,
                    StructureFlags& f, std::string& e) {
    Capture cap;
    EQRCZ2(m, n, kind, k(), k(), k(), a.data(), irn.data(), jcn.data(), cols, t, m + 1,
           rowptr.data(), n + 1, colptr.data(), f, e);
    return test::rtrim_lines(cap.text());
  }
  // Entries as (column, row, value), sorted.
  std::vector<std::tuple<int32_t, int32_t, float>> by_column() const {
    // The tuples follow the storage order and are not sorted here, so a comparison made after
    // check tests the order that the check itself left.
    std::vector<std::tuple<int32_t, int32_t, float>> v;
    for (size_t p = 0; p < a.size(); ++p) v.emplace_back(jcn[p], irn[p], a[p]);
    return v;
  }
};

TEST(Structure, EmptyRowNamedByItsEquation) {
  test::start_terminal_only();
  // Row 2 has no entry, while the other rows and all three columns hold nonzero ones, so EMPROW
  // alone is expected. Row 2 is the second element of eqa over COM, which gives eqa(c2) in the
  // message.
  Matrix x(3, 3, {{1, 1, 1.0f}, {3, 2, 2.0f}, {1, 3, 3.0f}, {3, 3, 4.0f}});
  LabelTables t = tables();
  StructureFlags f;
  std::string e = errmes();
  std::string out = x.check("eqs", {}, t, f, e);
  EXPECT_EQ(trimmed(e), "");
  EXPECT_EQ(f.EMPROW, 1);
  EXPECT_EQ(f.ZERROW + f.EMPCOL + f.ZERCOL, 0);
  // The whole output is compared, so an additional message would fail the test as well.
  EXPECT_EQ(out,
            "\n  %% SERIOUS PROBLEM.\n"
            "   Each of the following equations has no coefficients shown:\n"
            "    eqa(c2)\n"
            "   This makes it IMPOSSIBLE TO CARRY OUT A SIMULATION\n"
            "    using this Equations file since any LHS matrix will be\n"
            "    structurally singular.\n");
}

TEST(Structure, RowsWithoutNamesAreListedByNumberWithTheMapAdvice) {
  test::start_terminal_only();
  // Rows 2, 3 and 5 have no entries; row 4 only a zero.
  Matrix x(5, 2, {{1, 1, 1.0f}, {4, 2, 0.0f}, {1, 2, 2.0f}});
  StructureFlags f;
  std::string e = errmes();
  ColumnDescription cols;
  cols.NVAR = 1;
  cols.NAMES = {fixed("p", 15)};
  cols.SIZES = {2};
  // The count equals the size, so both components of p are columns and LIST can stay empty.
  cols.COUNTS = {2};
  std::string out = x.check("lhs", cols, LabelTables{}, f, e);
  EXPECT_EQ(trimmed(e), "");
  // Both row flags come from one call: row 4 has a stored zero, so it is not empty and belongs to
  // the second message, while the neighbours 2 and 3 are joined into a range in the first.
  EXPECT_EQ(f.EMPROW, 1);
  EXPECT_EQ(f.ZERROW, 1);
  EXPECT_NE(out.find("  The LHS part of each of the following equations has\n"
                     "    no coefficients shown:\n"
                     "  2-3, 5\n"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("using this closure since the LHS matrix is"), std::string::npos) << out;
  EXPECT_NE(out.find("    equation or row numbers in the LHS matrix.)"), std::string::npos) << out;
  EXPECT_NE(out.find("   In the LHS part of each of the following equations, the\n"
                     "    only coefficients shown are zero.\n"
                     "  4\n"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("    numerically singular and may be structurally singular."),
            std::string::npos)
      << out;
}

TEST(Structure, EmptyColumnIsInformationForAnEquationsFileAndSeriousOnTheLhs) {
  test::start_terminal_only();
  // Each call gets a freshly built matrix, because the check reorders the arrays it is given.
  auto matrix = [] { return Matrix(2, 3, {{1, 1, 1.0f}, {2, 3, 2.0f}}); };
  ColumnDescription cols;
  cols.NVAR = 2;
  cols.NAMES = {fixed("p", 15), fixed("q", 15)};
  cols.SIZES = {1, 4};
  // p has its full count of 1 and so takes no place in LIST; both entries there belong to q, which
  // fills columns 2 and 3.
  cols.COUNTS = {1, 2};
  cols.LIST = {2, 4};  // q is endogenous in components 2 and 4
  StructureFlags f;
  std::string e = errmes();
  Matrix a = matrix();
  std::string out = a.check("eqs", {}, LabelTables{}, f, e);
  EXPECT_EQ(f.EMPCOL, 1);
  EXPECT_EQ(f.EMPROW + f.ZERROW + f.ZERCOL, 0);
  EXPECT_NE(out.find("\n  FOR INFORMATION ONLY\n   Each of the following columns has no coefficients shown.\n  2\n"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("    relevant variables must be made EXOGENOUS."), std::string::npos) << out;
  Matrix b = matrix();
  // With a column description the message gives the variable and component, where the call above,
  // without one, could give just the column number.
  out = b.check("lhs", cols, LabelTables{}, f, e);
  EXPECT_EQ(f.EMPCOL, 1);
  // Column 2 is the first column of q: its component 2 from the list.
  EXPECT_NE(out.find("  %% SERIOUS PROBLEM.\n   Each of the following columns on LHS has no\n"
                     "    coefficients shown.\n    Variable 'q',  component number 2\n"
                     "   This means the LHS matrix is structurally singular.\n"),
            std::string::npos)
      << out;
  EXPECT_EQ(trimmed(e), "");
}

TEST(Structure, AllZeroColumnNamedWithItsElements) {
  test::start_terminal_only();
  // Column description: variable v over COM with components 1 and 3 in the
  // columns; column 2 (component 3, element c3) holds only a zero.
  Matrix x(2, 2, {{1, 1, 1.0f}, {2, 2, 0.0f}, {2, 1, 1.0f}});
  ColumnDescription cols;
  cols.NVAR = 1;
  cols.NAMES = {fixed("v", 15)};
  cols.SIZES = {3};
  cols.COUNTS = {2};
  cols.LIST = {1, 3};
  LabelTables t = tables();
  // These tables turn a component into an element name: v has one index, over set 1 (COM), so
  // component 3 is printed as v(c3).
  t.variables = true;
  t.NVAR = 1;
  t.VCNM = {fixed("v", 15)};
  t.VNIN = {1};
  t.VSTN = {1};
  StructureFlags f;
  std::string e = errmes();
  std::string out = x.check("lhs", cols, t, f, e);
  EXPECT_EQ(trimmed(e), "");
  // The zero at (2, 2) is a stored entry, so column 2 counts as all zero and not as empty. Row 2
  // also holds 1.0 in column 1 and is therefore not an all-zero row.
  EXPECT_EQ(f.ZERCOL, 1);
  EXPECT_NE(out.find("   In each of the following columns on the LHS,\n"
                     "    the only coefficients shown are zero.\n    v(c3)\n"
                     "   This means the LHS matrix is numerically singular,\n"
                     "    and may be structurally singular.\n"),
            std::string::npos)
      << out;
}

TEST(Structure, SoundMatrixIsSortedByColumnSilently) {
  test::start_terminal_only();
  // Shuffled on purpose, with two nonzero entries in each row and each column, so there is work
  // for the sort but no defect to report.
  std::vector<std::tuple<int32_t, int32_t, float>> e3 = {
      {3, 2, 6.0f}, {1, 1, 1.0f}, {2, 3, 5.0f}, {1, 3, 3.0f}, {2, 2, 4.0f}, {3, 1, 2.0f}};
  Matrix x(3, 3, e3);
  StructureFlags f;
  std::string e = errmes();
  std::string out = x.check("eqs", {}, LabelTables{}, f, e);
  EXPECT_EQ(out, "");
  EXPECT_EQ(f.EMPROW + f.ZERROW + f.EMPCOL + f.ZERCOL, 0);
  // 1-based start positions followed by one past the last entry: two entries per column give 1, 3,
  // 5 and the end 7.
  EXPECT_EQ(x.colptr, (std::vector<int32_t>{1, 3, 5, 7}));
  std::vector<std::tuple<int32_t, int32_t, float>> want;
  // Column goes first so that the tuple comparison orders by column and then by row; column 1
  // becomes (1, 1, 1.0), (1, 3, 2.0).
  for (auto [r, c, v] : e3) want.emplace_back(c, r, v);
  std::sort(want.begin(), want.end());
  // Columns ascend, and rows within each column.
  EXPECT_EQ(x.by_column(), want);
}

// The left-hand side leaves the check in the order its two cycle sorts give
// (worked by hand: the sort by row, then the sort by column, each following
// its cycles), which is the order the analysis receives; only the Equations
// file's matrix has its rows put in increasing order.
TEST(Structure, LeftHandSideKeepsTheOrderOfTheTwoCycleSorts) {
  test::start_terminal_only();
  const std::vector<std::tuple<int32_t, int32_t, float>> e3 = {
      {3, 2, 6.0f}, {1, 1, 1.0f}, {2, 3, 5.0f}, {1, 3, 3.0f}, {2, 2, 4.0f}, {3, 1, 2.0f}};
  ColumnDescription cols;
  cols.NVAR = 1;
  cols.NAMES = {fixed("x", 15)};
  cols.SIZES = {3};
  cols.COUNTS = {3};
  Matrix x(3, 3, e3);
  StructureFlags f;
  std::string e = errmes();
  EXPECT_EQ(x.check("lhs", cols, LabelTables{}, f, e), "");
  EXPECT_EQ(trimmed(e), "");
  EXPECT_EQ(x.colptr, (std::vector<int32_t>{1, 3, 5, 7}));
  // Row 3 stands before row 1 in column 1 and before row 2 in column 2, so putting the rows in
  // order for this kind would fail here. Values still travel with their entry: 2.0 came in at row
  // 3, column 1.
  const std::vector<std::tuple<int32_t, int32_t, float>> in_place = {
      {1, 3, 2.0f}, {1, 1, 1.0f}, {2, 3, 6.0f}, {2, 2, 4.0f}, {3, 1, 3.0f}, {3, 2, 5.0f}};
  EXPECT_EQ(x.by_column(), in_place);
}

TEST(Structure, RefusedBeforeAnythingIsSorted) {
  test::start_terminal_only();
  // The first case has its entries inside the 2 by 2 matrix, so the kind alone is refused; the
  // other two have a row 3 past the end and a column 0 below the first.
  struct {
    const char* kind;
    std::vector<std::tuple<int32_t, int32_t, float>> e;
    const char* error;
  } cases[] = {
      {"xyz", {{2, 1, 1.0f}, {1, 2, 2.0f}}, "E-Unexpected type"},
      {"eqs", {{2, 1, 1.0f}, {3, 2, 2.0f}}, "E-Entry outside the matrix"},
      {"eqs", {{2, 1, 1.0f}, {1, 0, 2.0f}}, "E-Entry outside the matrix"},
  };
  for (const auto& c : cases) {
    Matrix x(2, 2, c.e);
    // Copied before the call, since a sort would change x.irn itself and leave nothing to compare
    // with.
    std::vector<int32_t> irn = x.irn;
    StructureFlags f;
    std::string e = errmes();
    x.check(c.kind, {}, LabelTables{}, f, e);
    EXPECT_EQ(trimmed(e), c.error);
    EXPECT_EQ(x.irn, irn);
  }
}

TEST(EquationText, NameAndElementsOrNumber) {
  test::start_terminal_only();
  LabelTables t = tables();
  struct {
    int32_t row;
    const char* text;
  } cases[] = {{1, "eqa(c1)"}, {3, "eqa(c3)"}, {4, "eqb(1)"}, {5, "eqb(2)"}};
  // Row 4 lies past the three rows of eqa, and eqx is skipped, so it is the first element of eqb;
  // REG has no names, hence eqb(1).
  for (const auto& c : cases) {
    std::string text = blanks(80), e = errmes();
    int32_t len = 0;
    WQEQN0(c.row, t, 1, text, len, e);
    EXPECT_EQ(text.substr(0, static_cast<size_t>(len)), c.text);
  }
  std::string text = blanks(80), e = errmes();
  int32_t len = 0;
  // Without label tables there is nothing to look the row up in, so any number such as 12 is
  // simply printed.
  WQEQN0(12, LabelTables{}, 1, text, len, e);
  EXPECT_EQ(text.substr(0, static_cast<size_t>(len)), "number 12");
  Capture cap;
  // The tables describe 3 + 2 = 5 rows, so row 6 belongs to no equation. With labels present this
  // is an error and not a fall back to the number.
  WQEQN0(6, t, 1, text, len, e);
  cap.text();
  EXPECT_EQ(trimmed(e), "E-EQBLNO problem no 1");
}

}  // namespace
}  // namespace novek
