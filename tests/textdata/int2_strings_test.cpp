// Integer arrays, strings and set mappings on text data files, and the
// preamble of files of the GAMS form.
#include <gtest/gtest.h>

#include <vector>
#include <cstdio>
#include <iostream>

#include "sets_fixture.h"
#include "tdtest.h"
#include "textdata/textdata.h"

namespace novek {
namespace {

using tdtest::TmpDir;
using tdtest::UnitFile;

// One way to lay out an integer array: sz holds rows and columns, setno the number of the set that
// labels each of them, with 0 for no set.
struct ILayout {
  const char* name;
  std::array<int32_t, 2> sz;
  std::string opt;
  int32_t setinf, nolab;
  std::array<int32_t, 2> setno;
};

// The cases with a size of 1 matter for the order read back, and the 12 columns make a row long.
// The case names go into the golden file.
const ILayout kInt[] = {
    {"row labelled names", {3, 4}, "row", 1, 0, {1, 2}},
    {"col numbers", {3, 4}, "col", 0, 0, {3, 3}},
    {"one row", {1, 4}, "row", 1, 0, {1, 2}},
    {"one column no labels", {3, 1}, "col", 0, 1, {0, 0}},
    {"spreadsheet", {3, 7}, "sso", 0, 0, {0, 0}},
    {"spreadsheet one column", {3, 1}, "sso", 0, 0, {0, 0}},
    {"long row labelled", {2, 12}, "row", 0, 0, {3, 3}},
};

// Describes a section of arr that is one row smaller than arr itself, for writing or reading. The
// values read end up in arr, so arr must outlive the result.
I2Args int_args(const ILayout& c, std::vector<int32_t>& arr, int32_t unit, char act,
                const SetTables& sets) {
  I2Args a;
  a.ACTTP = act;
  a.IUNIT = unit;
  a.DFTOPT = c.opt;
  a.NDIM = 2;
  a.IARRAY = arr;
  // The spare row shows whether a read strays outside its section. With sz 3x4 the array has 4
  // rows: setinf 1 uses rows 1 to 3 and leaves row 4, setinf 0 uses rows 2 to 4 and leaves row 1.
  a.ADIM = {c.sz[0] + 1, c.sz[1]};
  a.ASTART = {c.setinf ? 1 : 2, 1};
  a.SZ = c.sz;
  a.NOLAB = c.nolab;
  a.SETINF = c.setinf;
  a.CNAME = "IC";
  a.SETNO = c.setno;
  a.sets = sets;
  a.REPRT = 1;
  return a;
}

// Values differ from place to place, so that a transposed or shifted read shows: -40, -3, 34, then
// the two extremes, then 145 and on in steps of 37. The extremes also try the widest numbers a
// column must hold.
std::vector<int32_t> int_values(size_t n) {
  std::vector<int32_t> v(n);
  for (size_t k = 0; k < n; ++k) v[k] = static_cast<int32_t>(k * 37) - 40;
  if (n > 3) v[3] = INT32_MIN + 1;  // the line reader refuses INT32_MIN
  if (n > 4) v[4] = INT32_MAX;
  return v;
}

// Writes each layout, compares the text with the golden file, then reads it back through the same
// arguments into a fresh array.
TEST(IntegerArrays, LayoutsMatchGoldenFilesAndReadBack) {
  tdtest::SmallSets s;
  TmpDir d;
  std::string all;
  for (const ILayout& c : kInt) {
    size_t n = static_cast<size_t>((c.sz[0] + 1) * c.sz[1]);
    std::vector<int32_t> arr = int_values(n);
    std::string f = d.file("i.txt");
    std::string err;
    ::testing::internal::CaptureStdout();
    int32_t wdone = 0, rdone = 0;
    std::string opt;
    {
      UnitFile u(31, f, "w");
      I2Args a = int_args(c, arr, 31, 'w', s.t);
      RWI2TX(a, err);
      wdone = a.DONE;
    }
    all += std::string("=== ") + c.name + "\n" + tdtest::slurp(f);
    // 99 marks the places a read has not touched. It cannot be mistaken for a written value, as no
    // k gives k * 37 - 40 = 99.
    std::vector<int32_t> back(n, 99);
    {
      UnitFile u(31, f, "r");
      I2Args a = int_args(c, back, 31, 'r', s.t);
      // Not a valid order, so the one checked below must have come from the file.
      a.DFTOPT = "xxx";
      RWI2TX(a, err);
      rdone = a.DONE;
      opt = a.DFTOPT;
    }
    std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(wdone, 1) << c.name;
    EXPECT_EQ(rdone, 1) << c.name << out;
    // Counts the dimensions larger than 1. With fewer than two the order makes no difference and
    // reads back as "row": the 3x1 array written as "col" does so. A spreadsheet stays "sso"
    // whatever its shape.
    int shown = (c.sz[0] != 1) + (c.sz[1] != 1);
    EXPECT_EQ(opt, c.opt == "sso" || shown > 1 ? c.opt : "row") << c.name;
    EXPECT_EQ(err, "") << c.name << out;
    for (size_t k = 0; k < n; ++k) {
      // The array is stored column by column, so the remainder is the row, counted from 0. For sz
      // 3x4 with setinf 0, k = 4 is row 0 of the second column, outside the section, and must
      // still be 99; k = 5 is row 1 and must hold arr[5].
      size_t i = k % static_cast<size_t>(c.sz[0] + 1);
      size_t lo = c.setinf ? 0 : 1;
      bool inside = i >= lo && i < lo + static_cast<size_t>(c.sz[0]);
      EXPECT_EQ(back[k], inside ? arr[k] : 99) << c.name << k;
    }
  }
  tdtest::expect_golden("int_layouts.txt", all);
}

// Integer arrays have no "sse" form, and a spreadsheet cannot go to unit 0, the terminal. The
// section must lie inside the array, with positions counted from 1.
TEST(IntegerArrays, RefusedOptionsAndSections) {
  tdtest::SmallSets s;
  std::vector<int32_t> arr(12);
  struct Case {
    std::string opt;
    int32_t unit;
    std::array<int32_t, 2> astart;
    const char* err;
  };
  // In the last case 3 rows starting at row 2 would end at row 4 of an array that has 3.
  const Case cases[] = {
      {"sse", 5, {1, 1}, "E-Unexpected DFTOPT"},
      {"abc", 5, {1, 1}, "E-Unexpected DFTOPT"},
      {"sso", 0, {1, 1}, "E-Spreadsheet to terminal not allowed"},
      {"row", 5, {0, 1}, "E-Start pos error"},
      {"row", 5, {2, 1}, "E-End pos error"},
  };
  for (const Case& c : cases) {
    I2Args a;
    a.ACTTP = 'w';
    a.IUNIT = c.unit;
    a.DFTOPT = c.opt;
    a.NDIM = 2;
    a.IARRAY = arr;
    a.ADIM = {3, 4};
    a.ASTART = c.astart;
    a.SZ = {3, 4};
    a.sets = s.t;
    std::string err;
    ::testing::internal::CaptureStdout();
    RWI2TX(a, err);
    ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(err, c.err) << c.opt;
  }
}

// The wanted values are in storage order, column by column: 1, 4, 2, 5, 3, 6 stands for the rows 1
// 2 3 and 4 5 6.
TEST(IntegerArrays, HandWrittenFixtures) {
  struct Case {
    const char* file;
    std::array<int32_t, 2> sz;
    int32_t done;
    const char* message;
    std::vector<int32_t> want;
  };
  const Case cases[] = {
      {"int_ok.txt", {2, 3}, 1, nullptr, {1, 4, 2, 5, 3, 6}},
      {"int_vector.txt", {1, 3}, 1, nullptr, {7, 8, 9}},
      {"int_extremes.txt", {1, 3}, 1, nullptr, {INT32_MIN, INT32_MAX, -7}},
      {"int_repeat.txt", {2, 2}, 1, nullptr, {5, 5, 5, 0}},
      {"int_bad.txt", {2, 3}, 0, "Expecting an integer.", {}},
      {"int_count.txt", {2, 3}, 0, "Expecting 3 integers but found (at least) 4.", {}},
      {"int_star.txt", {2, 3}, 0, "Expecting a (positive) integer.", {}},
      {"int_three_sizes.txt", {2, 3}, 0, "more than 2 sizes were specified for integer data",
       {}},
      {"int_real_statement.txt", {2, 3}, 0,
       "Expected integer data but found real data on the file.", {}},
  };
  tdtest::SmallSets s;
  for (const Case& c : cases) {
    std::vector<int32_t> arr(static_cast<size_t>(c.sz[0] * c.sz[1]), 0);
    UnitFile u(32, tdtest::fixture(c.file), "r");
    I2Args a;
    a.ACTTP = 'r';
    a.IUNIT = 32;
    a.NDIM = 2;
    a.IARRAY = arr;
    a.ADIM = c.sz;
    a.SZ = c.sz;
    a.sets = s.t;
    std::string err;
    // In recovery mode a bad file is refused with a message and DONE at 0 while err stays empty,
    // which the checks below rely on.
    WQSREC(1);
    ::testing::internal::CaptureStdout();
    RWI2TX(a, err);
    std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(err, "") << c.file;
    EXPECT_EQ(a.DONE, c.done) << c.file << "\n" << out;
    if (c.message) {
      EXPECT_NE(out.find(c.message), std::string::npos) << c.file << "\n" << out;
    }
    // After a refusal the contents of the array are left unchecked, as values read before the
    // fault may already be in it.
    if (c.done) {
      EXPECT_EQ(arr, c.want) << c.file;
    }
  }
}

// The numbers after names are the width of a stored string, the first string, how many, and how
// many characters of each to write. The third call writes an array of no strings, which is
// allowed.
TEST(Strings, WrittenAsTextDataEntries) {
  TmpDir d;
  std::vector<std::string> names{"food        ", "  lead      ", "            ",
                                 "svces       "};
  std::string f = d.file("c.txt");
  std::string err;
  {
    UnitFile u(33, f, "w");
    TXWCAR(33, names, 12, 1, 4, 12, HmdHeader{}, err);
    HmdHeader h;
    h.HASHDR = 1;
    h.HEADER = "SETC";
    h.LNAME = "Elements of set COM";
    TXWCAR(33, names, 12, 2, 2, 5, h, err);
    TXWCAR(33, names, 12, 1, 0, 12, HmdHeader{}, err);
  }
  EXPECT_EQ(err, "");
  std::string text = tdtest::slurp(f);
  tdtest::expect_golden("strings.txt", text);
  // The statements read back.
  UnitFile u(34, f, "r");
  HmdRead r;
  ::testing::internal::CaptureStdout();
  TXHMDF(34, 'c', r, err);
  ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(r.DONE, 1);
  // The first of the statements on the file is read here: 4 strings of length 12.
  EXPECT_EQ(r.sizes[0], 4);
  EXPECT_EQ(r.sizes[1], 12);
}

TEST(Strings, Checks) {
  std::vector<std::string> names(3, "abc");
  struct Case {
    int32_t cstart, nstr, strlen;
    const char* code;
  };
  // One broken rule for each case: a length of 0, a length over the stored width of 12, a start
  // before 1, a negative count, and strings 2 to 4 where there are 3.
  const Case cases[] = {{1, 1, 0, "E 1 110"}, {1, 1, 13, "E 1 120"}, {0, 1, 3, "E 1 140"},
                        {1, -1, 3, "E 1 150"}, {2, 3, 3, "E 1 160"}};
  for (const Case& c : cases) {
    std::string err;
    ::testing::internal::CaptureStdout();
    TXWCAR(0, names, 12, c.cstart, c.nstr, c.strlen, HmdHeader{}, err);
    std::string out = ::testing::internal::GetCapturedStdout();
    std::string want;
    ::testing::internal::CaptureStdout();
    // The expected text is made by TSTLEI itself from the case's code, so the test holds TXWCAR to
    // the code and not to the wording.
    TSTLEI(2, 1, c.code, want);
    ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(err, want);
    EXPECT_NE(out.find("(ERROR RETURN FROM ROUTINE: TXWCAR)"), std::string::npos);
  }
}

// The number after the store is the offset of the first entry: with 1, the leading 9 of map is
// skipped and the mapping starts 2, 1, 3. The last two numbers are the set mapped from and the set
// mapped to.
TEST(Mappings, ElementNumbersAndNames) {
  tdtest::SmallSets s;
  TmpDir d;
  std::string f = d.file("m.txt");
  std::vector<int32_t> map{9, 2, 1, 3, 0, 4, 2};  // offset 1: COM -> REG
  std::vector<int32_t> map2{0, 3, 1, 2};          // offset 1: IND -> COM
  std::string err;
  {
    UnitFile u(35, f, "w");
    WRMPTX('i', 35, "CMAP", map, 1, 1, 2, s.t, err);
    WRMPTX('c', 35, "CMAP", map, 1, 1, 2, s.t, err);
    WRMPTX('i', 35, "IMAP", map2, 1, 3, 1, s.t, err);
    // The 'i' form writes numbers without looking up names, so 5, 0 and 7 go through with err
    // empty. The 'c' form refuses a 7 below.
    WRMPTX('i', 35, "BAD", std::vector<int32_t>{5, 0, 7}, 0, 1, 3, s.t, err);
    WRMPTX('i', 35, "AVERYLONGMAPPINGNAMEINDEEDTHATRUNSONANDON", map, 1, 1, 2, s.t, err);
  }
  EXPECT_EQ(err, "");
  tdtest::expect_golden("mappings.txt", tdtest::slurp(f));

  // Out-of-range values are never used as indices.
  std::vector<int32_t> bad{1, 7, 2};
  ::testing::internal::CaptureStdout();
  WRMPTX('c', 0, "BAD", bad, 0, 1, 2, s.t, err);
  std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(err, "E-Mapping value out of range");
  err.clear();
  ::testing::internal::CaptureStdout();
  WRMPTX('c', 0, "NONAME", bad, 0, 1, 3, s.t, err);  // IND has no names
  EXPECT_EQ(err, "E-Unexpected CODESK for WRTP c");
  err.clear();
  // A negative number is refused in the 'i' form too, although large ones are not.
  WRMPTX('i', 0, "NEG", std::vector<int32_t>{1, -2, 3}, 0, 1, 2, s.t, err);
  EXPECT_EQ(err, "E-Negative integer not allowed here");
  err.clear();
  WRMPTX('x', 0, "X", bad, 0, 1, 2, s.t, err);
  EXPECT_EQ(err, "E-Unexpected WRTP");
  err.clear();
  // Three entries after an offset of 1 need a store of 4, and bad holds 3.
  WRMPTX('i', 0, "X", bad, 1, 1, 2, s.t, err);  // the store is too short
  EXPECT_EQ(err, "E-Mapping outside its store");
  ::testing::internal::GetCapturedStdout();
}

TEST(GamsForm, PreambleAndSubmatrixComments) {
  TmpDir d;
  std::string f = d.file("g.txt");
  std::string err;
  tdtest::SmallSets s;
  {
    UnitFile u(36, f, "w");
    TXTBGF("top", 36, err);
    Dim7 pos{0, 0, 3, 0, 0, 0, 0};
    TXSMHD(36, 3, 0, "", ',', Dim7{}, pos, {1, 2}, Dim7{4, 5, 3, 1, 1, 1, 1}, s.t, err);
    // The call changes pos: the two dimensions that make up the matrix are set to -1, the mark
    // that is printed as %1 and %2. So pos has to be filled again before each later call.
    EXPECT_EQ(pos[0], -1);
    EXPECT_EQ(pos[1], -1);
    pos = {0, 0, 1, 0, 0, 0, 0};
    TXSMHD(36, 3, 1, "XY", ',', Dim7{2, 2, 1, 0, 0, 0, 0}, pos, {1, 2},
           Dim7{4, 4, 1, 1, 1, 1, 1}, s.t, err);
    pos = {0, 0, 0, 0, 0, 0, 0};
    TXSMHD(36, 3, 1, "ALONGERCOEFFICIENT", ':', Dim7{2, 2, 1, 0, 0, 0, 0}, pos, {1, 2},
           Dim7{4, 4, 1, 1, 1, 1, 1}, s.t, err);
  }
  EXPECT_EQ(err, "");
  tdtest::expect_golden("gams_and_submatrix.txt", tdtest::slurp(f));
  ::testing::internal::CaptureStdout();
  // "top" is accepted above, but "end" is not a known action and comes back as an error.
  TXTBGF("end", 36, err);
  ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(err, "E-Unexpected ACTION");
}

TEST(GamsForm, PositionTexts) {
  struct Case {
    int32_t n;
    Dim7 pos, cnt;
    const char* text;
  };
  // A position with a count above 1 prints as a range, 2 with count 3 as 2-4; a count of 0 prints
  // 0 whatever the position. The -1 marks are numbered in the order they occur, so a lone one in
  // second place is %1.
  const Case cases[] = {
      {2, {2, -1}, {3, 1}, "(2-4, %1)"},
      {3, {1, 5, -1}, {0, 1, 1}, "(0, 5, %1)"},
      {3, {-1, -1, 7}, {1, 1, 1}, "(%1, %2, 7)"},
  };
  for (const Case& c : cases) {
    std::string t, err;
    int32_t len = 0;
    WQCPSZ(c.n, c.pos, c.cnt, t, len, err);
    EXPECT_EQ(t, c.text);
    EXPECT_EQ(len, static_cast<int32_t>(t.size()));
  }
  std::string t, err;
  int32_t len = 0;
  ::testing::internal::CaptureStdout();
  WQCPSZ(0, Dim7{}, Dim7{}, t, len, err);
  EXPECT_EQ(err, "E-Expected ACDIM at least 1");
  err.clear();
  WQCPSZ(2, Dim7{1, 1}, Dim7{1, -1}, t, len, err);
  EXPECT_EQ(err, "E-Unexpected N value");
  err.clear();
  // The last argument limits the length: "(1, 1)" has 6 characters and does not fit in 5.
  WQCPSZ(2, Dim7{1, 1}, Dim7{1, 1}, t, len, err, 5);
  EXPECT_EQ(err, "E-CHAR not long enough");
  ::testing::internal::GetCapturedStdout();
}

TEST(GamsForm, SubmatrixCommentLimits) {
  tdtest::SmallSets s;
  std::string err;
  ::testing::internal::CaptureStdout();
  // 7 dimensions with large positions: longer than 71 characters.
  Dim7 pos{0, 0, 100000, 100000, 100000, 100000, 100000};
  TXSMHD(0, 7, 0, "", ',', Dim7{}, pos, {1, 2}, Dim7{4, 5, 1, 1, 1, 1, 1}, s.t, err);
  ::testing::internal::GetCapturedStdout();
  // A comment that is too long is an error for the caller; it is not accepted in a shortened form.
  EXPECT_EQ(err, "E-Line too long");
}

// The four lines of input serve three questions: an empty line for the default, C, and x followed
// by r for the third. Capital and small letters are both taken.
TEST(OrderQuestion, Answers) {
  TmpDir d;
  tdtest::spit(d.file("a.txt"), "\nC\nx\nr\n");
  ASSERT_NE(std::freopen(d.file("a.txt").c_str(), "r", stdin), nullptr);
  // Clears an end-of-file state that earlier reading may have left on cin, with which it would
  // refuse to read the new input.
  std::cin.clear();
  WQSREC(1);
  std::string opt, err;
  ::testing::internal::CaptureStdout();
  TXORTR(1, opt, err);
  // This call must not use up a line. If it did, the empty line would be gone and each later
  // answer would move up by one.
  EXPECT_EQ(opt, "col");  // no question for one dimension
  TXORTR(2, opt, err);
  EXPECT_EQ(opt, "row");  // empty line
  TXORTR(2, opt, err);
  EXPECT_EQ(opt, "col");  // C
  TXORTR(2, opt, err);    // x is asked again, then r
  EXPECT_EQ(opt, "row");
  std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(err, "");
  EXPECT_NE(out.find("Are you going to input the data in row order [R]   (the default)"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("Your choice 'x' is not one of those expected."), std::string::npos);
}

}  // namespace
}  // namespace novek
