// Labelled output of arrays: values five (or four) to a line, label lines
// by element name or number with the other dimension's element, the field
// of a real, reals with a given number of decimals, and the report of
// floating-point problems after a computation.
#include <gtest/gtest.h>

#include <cfenv>
#include <string>
#include <vector>

#include "runctl/labelled.h"
#include "runctl/runctl.h"
#include "support.h"

namespace novek {
namespace {

using testing_support::StdoutCapture;

TEST(Labelled, IntegersFiveToALine) {
  testing_support::start_terminal_only();
  std::vector<int32_t> a = {1, 22, 333, -4, 5, 66, 7};
  std::string e;
  StdoutCapture cap;
  WQTOAI('t', 0, 7, a, 1, 7, 1, e);
  // Each value is set to the right in 11 columns after one leading blank, enough for the longest
  // 32-bit integer, -2147483648. Seven values give a line of five and a line of two.
  const std::vector<std::string> want = {"           1         22        333         -4          5",
                                         "          66          7"};
  EXPECT_EQ(cap.lines(), want);
}

TEST(Labelled, RealsInFifteenColumnFields) {
  testing_support::start_terminal_only();
  // Both forms fill 15 characters: 1.5 and zero are written plainly with four blanks at the end,
  // where 1.0e10 has its exponent.
  EXPECT_EQ(real_field(1.5f), "  1.5000000    ");
  EXPECT_EQ(real_field(1.0e10f), " 1.00000000E+10");
  EXPECT_EQ(real_field(0.0f), "  0.0000000    ");
  std::vector<float> r = {1.5f, 0.25f, -2.0f, 100.0f, 1.0e10f};
  std::string e;
  StdoutCapture cap;
  WQTOAR('t', 0, 5, r, 1, 5, 1, e);
  const auto lines = cap.lines();
  ASSERT_EQ(lines.size(), 1u);
  // Five fields of 15 and four blanks between them make 79.
  EXPECT_EQ(lines[0].size(), 80u);  // 79 characters after the leading blank
  EXPECT_EQ(lines[0].substr(1, 16), "  1.5000000     ");
}

TEST(Labelled, LabelLinesByNameWithOtherElement) {
  testing_support::start_terminal_only();
  std::vector<int32_t> a(12);
  for (int i = 0; i < 12; ++i) a[static_cast<size_t>(i)] = 10 * (i + 1);
  std::vector<std::string> names;
  for (int i = 1; i <= 12; ++i) names.push_back("c" + std::to_string(i));
  names.push_back("USA");
  names.push_back("EU");
  const std::string settype = "kk";               // set 1: 12 commodities, set 2: regions
  // Positions in names count from 1: set 1 begins at 1 and set 2 at 13, so the second element of
  // set 2 is names entry 14, "EU".
  const std::vector<int32_t> setptr = {1, 13};
  std::string e;
  StdoutCapture cap;
  WQOAIE('t', 0, 12, a, 1, 12, 1, 1, 1, 0, "2", " ", 2, 2, 1, settype, setptr, names, e);
  const auto lines = cap.lines();
  EXPECT_FALSE(is_error(e)) << e;
  // One blank line, then a label line and a value line for each group of 5, 5 and 2 values: 1 + 3
  // * 2 = 7.
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[0], "  ");
  EXPECT_EQ(lines[1], " !            c1          c2          c3          c4          c5");
  // The values end under their labels; the other element follows "!%2=".
  EXPECT_EQ(lines[2], "              10          20          30          40          50  !%2=EU");
  EXPECT_EQ(lines[5], " !           c11         c12");
  // The whole line is compared, so the other element, shown after the first five values, must not
  // be repeated here.
  EXPECT_EQ(lines[6], "             110         120");
}

TEST(Labelled, LabelsByNumberOnlyWhenNeededOrForced) {
  testing_support::start_terminal_only();
  std::vector<int32_t> a = {1, 2, 3, 4, 5};
  std::string e;
  {
    StdoutCapture cap;
    // Five integers fit on one line, so no label line is written. The call below differs in the
    // tenth argument, 1 instead of 0, which forces the labels, and in the text "TOT" put before
    // them. Both label by number, so the list of names may be empty.
    WQOAIE('t', 0, 5, a, 1, 5, 1, 1, 0, 0, "1", " ", 0, 0, 1, "k", {1}, {}, e);
    EXPECT_EQ(cap.lines(), (std::vector<std::string>{"               1           2           3           4           5"}));
  }
  StdoutCapture cap;
  WQOAIE('t', 0, 5, a, 1, 5, 1, 1, 0, 1, "1", "TOT", 0, 0, 1, "k", {1}, {}, e);
  const auto lines = cap.lines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[1], " !%TOT=         #1          #2          #3          #4          #5");
}

TEST(Labelled, RealsFourToALineWithLabels) {
  testing_support::start_terminal_only();
  std::vector<float> r = {1, 2, 3, 4, 5};
  std::string e;
  StdoutCapture cap;
  // Nothing forces labels here; they come because five reals, at four to a line, need a second
  // line.
  WQOARE('t', 0, 5, r, 1, 5, 1, 1, 0, 0, "1", " ", 0, 0, 1, "k", {1}, {}, e);
  const auto lines = cap.lines();
  ASSERT_EQ(lines.size(), 5u);  // blank, label, 4 values, label, 1 value
  EXPECT_EQ(lines[1], " !         1              2               3               4");
  EXPECT_EQ(lines[3], " !         5");
}

TEST(Labelled, SliceOutsideArrayRefused) {
  testing_support::start_terminal_only();
  std::vector<int32_t> a(4, 0);
  std::string e;
  StdoutCapture cap;
  // From element 2, two elements in steps of 3 are 2 and 5, and the array has only four.
  WQTOAI('t', 0, 4, a, 2, 2, 3, e);
  EXPECT_EQ(e[0], 'E');
  // Without this the E left by the first refusal could satisfy the check on the second.
  e.clear();
  // Two elements from element 2 would be 2 and 3, one past the end of the list.
  WQTOAC('t', 0, 2, {"a", "b"}, 2, 2, e);
  EXPECT_EQ(std::string(trim_right(e)).substr(0, 1), "E");
}

TEST(Labelled, RealToTextWithDecimals) {
  struct Case {
    float r;
    int32_t ndec;
    size_t width;
    const char* text;
  };
  // The last column is a blank, or a star for zero. -3.25 lies exactly between two results and
  // goes to the even digit, -3.2. 1.0e9 does not fit in 7 characters and becomes its sign and
  // stars.
  const Case cases[] = {{0.0f, 2, 8, "   0.00*"},  {12.5f, 2, 8, "  12.50 "},  {-3.25f, 1, 7, "  -3.2 "},
                        {1.0e9f, 2, 7, "+***** "},   {123456.0f, 2, 12, "  123456.00 "}};
  for (const Case& c : cases) {
    // The size of t sets the width of the result, and the x filling shows up in the comparison if
    // a character is not overwritten.
    std::string t(c.width, 'x'), e;
    RTOCH(c.r, c.ndec, t, e);
    EXPECT_FALSE(is_error(e));
    EXPECT_EQ(t, c.text) << c.r;
  }
  testing_support::start_terminal_only();
  StdoutCapture cap;
  std::string t(8, ' '), e;
  RTOCH(1.0f, 6, t, e);
  EXPECT_EQ(std::string(trim_right(e)), "E-NDEC too large");
}

TEST(Labelled, ArithmeticProblemAfterComputation) {
  testing_support::start_terminal_only();
  std::feclearexcept(FE_ALL_EXCEPT);
  // Volatile makes the division happen at run time; worked out by the compiler, it might set no
  // flag for WQAPRW to find.
  volatile float zero = 0.0f;
  volatile float x = 1.0f / zero;
  (void)x;
  std::string e;
  StdoutCapture cap;
  WQAPRW(" while calculating coefficient C00001", " ", e);
  const std::string out = cap.text();
  EXPECT_EQ(std::string(trim_right(e)), "E-Arithmetic problem - division by zero");
  EXPECT_NE(out.find("%% Have encountered the following arithmetic problem(s)"), std::string::npos) << out;
  // A new text is needed, as e still holds the first error and would hide whether the second call
  // raised one.
  std::string e2;
  WQAPRW(" again", " ", e2);  // the flags were cleared
  EXPECT_FALSE(is_error(e2));
}

}  // namespace
}  // namespace novek
