// Text and word utilities.
#include <gtest/gtest.h>

#include <cfenv>
#include <string>
#include <vector>

#include "runctl/runctl.h"
#include "support.h"

namespace novek {
namespace {

using testing_support::StdoutCapture;
using Lines = std::vector<std::string>;

// Checks the text routines by calling them on small inputs and comparing what they write into
// their reference arguments, including a status string that is empty on success and holds an "E"
// message on failure. The fixture sets up output before each test and supplies the shared status,
// and loops over case tables do much of the comparing. Calls expected to print are wrapped in a
// stdout capture, and a fresh status string is used where a message left by an earlier failure
// could be mistaken for a new one. Positions in words, lines and arrays count from 1.
class TextUtil : public ::testing::Test {
 protected:
  void SetUp() override { testing_support::start_terminal_only(); }
  std::string e;
};

TEST_F(TextUtil, SignificantLength) {
  struct Case {
    std::string text;
    int32_t length;
  };
  std::string t250(250, ' ');
  // Index 119 is the 120th character, so the 130 blanks after it must not count and the expected
  // length is 120.
  t250[119] = 'q';
  // The length runs to the last non-blank character, but text of blanks alone gives 1, while empty
  // text gives 0.
  const Case cases[] = {{"abc       ", 3}, {"          ", 1}, {"a b       ", 3}, {t250, 120},
                        {"abc", 3},        {"", 0},           {" x", 2}};
  for (const Case& c : cases) {
    // No case expects -1, so a call that leaves the length unset fails.
    int32_t n = -1;
    KLSLL(c.text, n, e);
    EXPECT_EQ(n, c.length) << "'" << c.text << "'";
  }
}

TEST_F(TextUtil, CaseTranslationAndComparison) {
  std::string t = "ab-Z9;x";
  KLTRCS(t, "UPPER", e);
  EXPECT_EQ(t, "AB-Z9;X");
  KLTRCS(t, "LOWER", e);
  EXPECT_EQ(t, "ab-z9;x");
  EXPECT_EQ(e, "");
  {
    StdoutCapture cap;
    // The type word is itself matched by case: "UPPER" works above, "upper" is refused.
    KLTRCS(t, "upper", e);
    cap.text();
    EXPECT_EQ(e, "E - Invalid TYPE of case translation");
  }
  std::string swapped;
  CHCS("aB1", swapped, e);
  EXPECT_EQ(swapped, "Ab1");

  struct Case {
    const char* a;
    const char* b;
    int32_t equal;
  };
  // Only letter case is ignored. The trailing blank makes "OLD " differ from "Old", and '-' does
  // not equal '_'.
  const Case cases[] = {{"Old", "OLD ", 0}, {"Old", "oLD", 1}, {"a-b", "A_B", 0}, {"", "", 1}};
  for (const Case& c : cases) {
    int32_t eq = -1;
    ICCHEQ(c.a, c.b, eq, e);
    EXPECT_EQ(eq, c.equal) << c.a << " " << c.b;
  }
  std::string fill(4, ' ');
  // The string's present length decides how much is filled: four blanks become four asterisks.
  INITCH(fill, "*", e);
  EXPECT_EQ(fill, "****");
  StdoutCapture cap;
  INITCH(fill, "**", e);
  cap.text();
  EXPECT_EQ(e, "E-LEN(CH) not 1");
}

// A word's place in its line, both ends inclusive.
struct Word {
  int32_t first;
  int32_t last;
};

// Collects the words by restarting the search just after each one found. For "ab\tcd" it gets
// {1,2}, searches from 3, gets {4,5}, searches from 6 and stops when nothing is found. The loop
// ends only if the search moves forward.
std::vector<Word> words(std::string_view line, int32_t sepon, std::string_view seps, int32_t quotes) {
  std::vector<Word> out;
  std::string e;
  int32_t pos = 1;
  for (;;) {
    int32_t found = 0, first = 0, last = 0;
    WQGNW3(line, pos, sepon, seps, quotes, found, first, last, e);
    EXPECT_EQ(e, "");
    if (found == 0) break;
    out.push_back({first, last});
    // After a word that ends the line this is one past its length, so the search must accept that
    // start and report nothing found.
    pos = last + 1;
  }
  return out;
}

// Comparing two vectors of words in EXPECT_EQ needs this operator.
bool operator==(const Word& a, const Word& b) { return a.first == b.first && a.last == b.last; }

TEST_F(TextUtil, NextWord) {
  EXPECT_TRUE(words("  \t  \t ", 0, " ", 0).empty());
  int32_t found = 0, first = 0, last = 0;
  WQGNWL("  abc def", 1, found, first, last, e);
  EXPECT_EQ(found, 1);
  EXPECT_EQ(first, 3);
  EXPECT_EQ(last, 5);
  // With the third argument 1 each separator comes back as a word of its own; with 0, as in the
  // next check, separators only divide words.
  EXPECT_EQ(words("a=b;", 1, "=;", 0), (std::vector<Word>{{1, 1}, {2, 2}, {3, 3}, {4, 4}}));
  // The tab at position 3 divides the words although only a blank is listed as separator.
  EXPECT_EQ(words("ab\tcd", 0, " ", 0), (std::vector<Word>{{1, 2}, {4, 5}}));
  // A quoted word keeps its quotes in the range, and the blank inside does not end it.
  EXPECT_EQ(words("\"x y\" z", 0, " ", 1), (std::vector<Word>{{1, 5}, {7, 7}}));
  EXPECT_EQ(words("a\"b c", 0, " ", 1), (std::vector<Word>{{1, 3}, {5, 5}})) << "a quote inside a word";
  WQGNW2("a=b", 1, 1, "=", found, first, last, e);
  EXPECT_EQ(last, 1);

  StdoutCapture cap;
  WQGNW3("ab \"cd", 1, 0, " ", 1, found, first, last, e);
  // The search starts at 3, yet the message counts the quote's position from the start of the
  // line. The '?' stands under the quote, one column further right because the line is printed
  // after a blank.
  WQGNW3("ab \"cd", 3, 0, " ", 1, found, first, last, e);
  EXPECT_EQ(found, 0);
  EXPECT_EQ(e, "") << "an unmatched quote is no error";
  EXPECT_EQ(cap.lines(), (Lines{"  ", " ab \"cd", "    ?", "  %% No matching quote for quote in position 4."}));
}

TEST_F(TextUtil, DigitsAndLetters) {
  int32_t f = 0;
  for (char c : std::string("0123456789")) {
    WQISDG(c, f);
    EXPECT_EQ(f, 1);
  }
  WQISDG('a', f);
  EXPECT_EQ(f, 0);
  WQISLT('Z', f);
  EXPECT_EQ(f, 1);
  WQISLT('_', f);
  EXPECT_EQ(f, 0);
}

TEST_F(TextUtil, IntegersFromText) {
  struct Case {
    const char* text;
    int32_t valid;
    int32_t value;
  };
  // Blanks may follow the digits but not precede or divide them, and a sign is refused.
  const Case cases[] = {{"007", 1, 7},   {" 7", 0, 0},        {"-7", 0, 0},          {"     ", 0, 0},
                        {"12  ", 1, 12}, {"2147483647", 1, INT32_MAX}, {"1 2", 0, 0}};
  for (const Case& c : cases) {
    int32_t valid = -1, value = 0;
    WQCTIP(c.text, valid, value, e);
    EXPECT_EQ(valid, c.valid) << c.text;
    if (c.valid) {
      EXPECT_EQ(value, c.value) << c.text;
    }
  }
  // Badly formed text is reported through the valid flag alone, so the status stays empty.
  EXPECT_EQ(e, "");
  // Past the 32-bit range: a user error, never an overflow.
  StdoutCapture cap;
  int32_t valid = 0, value = 0;
  // One more than INT32_MAX: the digits are well formed, but the value does not fit.
  WQCTIP("2147483648", valid, value, e);
  const std::string out = cap.text();
  EXPECT_EQ(e, "E-Integer too large");
  EXPECT_NE(out.find("%% The integer 2147483648 is too large"), std::string::npos) << out;
  EXPECT_EQ(out.find("A fatal error"), std::string::npos);
  std::string e2;
  StdoutCapture cap2;
  WQCHTI("12a", value, e2);
  EXPECT_NE(cap2.text().find("A fatal error"), std::string::npos);
  EXPECT_EQ(e2, "E-Character is not a digit");
}

TEST_F(TextUtil, RealsFromText) {
  struct Case {
    const char* text;
    float value;
  };
  const Case good[] = {{"1.5", 1.5f}, {"-2", -2.0f}, {".5", 0.5f}, {"1E3", 1000.0f},
                       {"1.5d-2", 0.015f}, {"+3.", 3.0f}, {"2.5   ", 2.5f}, {"1e+2", 100.0f}};
  for (const Case& c : good) {
    int32_t valid = 0;
    float v = 0.0f;
    WQCHTR(c.text, valid, v, e);
    EXPECT_EQ(valid, 1) << c.text;
    EXPECT_EQ(v, c.value) << c.text;
  }
  // The 7 put in beforehand must survive, since refused text leaves the value alone.
  for (const char* bad : {"1.2.3", "1E", "1e2e3", "1E2.5", "1 5", "-", "abc", "   ", "1-2"}) {
    int32_t valid = 1;
    float v = 7.0f;
    WQCHTR(bad, valid, v, e);
    EXPECT_EQ(valid, 0) << bad;
    EXPECT_EQ(v, 7.0f) << bad;
  }
  EXPECT_EQ(e, "");
  // Passes the character checks but does not convert: a user error.
  std::feclearexcept(FE_ALL_EXCEPT);
  // These lack exponent digits, lack digits altogether, or exceed the range of a float.
  for (const char* text : {"1E+", ".", "1E99"}) {
    std::string st;
    int32_t valid = 1;
    float v = 0.0f;
    StdoutCapture cap;
    WQCHTR(text, valid, v, st);
    const std::string out = cap.text();
    EXPECT_EQ(st, "E-Conversion error") << text;
    EXPECT_EQ(valid, 0);
    EXPECT_NE(out.find(" %% Cannot convert"), std::string::npos) << out;
    EXPECT_EQ(out.find("A fatal error"), std::string::npos);
  }
  EXPECT_EQ(std::fetestexcept(FE_OVERFLOW | FE_INVALID | FE_DIVBYZERO), 0) << "no flags left by a conversion";
}

TEST_F(TextUtil, RepeatCounts) {
  struct Case {
    const char* text;
    int32_t valid;
    int32_t count;
    float value;
    const char* reason;
    int32_t position;
  };
  // Without a '*' the count is 1, and a count of 0 is accepted. For "2*" the position is that of
  // the '*' itself; for "2*y" it is that of the character after it.
  const Case cases[] = {
      {"3*2.5", 1, 3, 2.5f, "", 0},
      {"2.5", 1, 1, 2.5f, "", 0},
      {"0*1", 1, 0, 1.0f, "", 0},
      {"*2", 0, 0, 0, "Expecting a (positive) integer.", 1},
      {"x*2", 0, 0, 0, "Expecting a (positive) integer.", 1},
      {"2*", 0, 0, 0, "Expecting a real number.", 2},
      {"2*y", 0, 0, 0, "Expecting a real number.", 3},
  };
  for (const Case& c : cases) {
    int32_t valid = -1, count = -1, pos = -1;
    float v = 0;
    std::string reason;
    WQCTMR(c.text, valid, count, v, reason, pos, e);
    EXPECT_EQ(valid, c.valid) << c.text;
    if (c.valid) {
      EXPECT_EQ(count, c.count) << c.text;
      EXPECT_EQ(v, c.value) << c.text;
    } else {
      EXPECT_EQ(reason, c.reason) << c.text;
      EXPECT_EQ(pos, c.position) << c.text;
    }
  }
  EXPECT_EQ(e, "");
}

TEST_F(TextUtil, IntegerToTextAndPlacing) {
  std::string t;
  int32_t len = 0;
  WQPITC(0, t, len, e);
  EXPECT_EQ(t, "0");
  EXPECT_EQ(len, 1);
  t.clear();
  WQPITC(2147483647, t, len, e);
  EXPECT_EQ(len, 10);
  std::string padded(5, 'x');
  // A string that already has a width keeps it, the rest filled with blanks, whereas the empty one
  // above grew to fit.
  WQPITC(42, padded, len, e);
  EXPECT_EQ(padded, "42   ");
  EXPECT_EQ(e, "");
  {
    StdoutCapture cap;
    WQPITC(-1, t, len, e);
    EXPECT_NE(cap.text().find("A fatal error"), std::string::npos);
    EXPECT_EQ(e, "E-Negative integer not allowed here");
  }
  struct Case {
    char place;
    const char* text;
    std::size_t width;
    const char* field;
  };
  // Text too long for the field is cut to the width less two and ends in "..", whatever the place
  // letter, even 'x'. When centring, an odd spare blank goes to the right: "ab" in 5 gets one
  // before and two after.
  const Case cases[] = {{'c', "abcdef", 5, "abc.."}, {'x', "abcdef", 5, "abc.."}, {'c', "ab", 5, " ab  "},
                        {'l', "ab  ", 5, "ab   "},   {'r', "ab", 5, "   ab"},    {'c', "abc", 4, "abc "}};
  for (const Case& c : cases) {
    std::string st, field(c.width, '?');
    WQPTCS(c.place, c.text, field, st);
    EXPECT_EQ(field, c.field) << c.place << c.text;
    EXPECT_EQ(st, "");
  }
  std::string st, small(2, ' ');
  StdoutCapture cap;
  // A width of 2 is refused even though "a" would fit.
  WQPTCS('c', "a", small, st);
  EXPECT_EQ(st, "E-WIDTH too small");
  std::string st2, field(5, ' ');
  WQPTCS('q', "a", field, st2);
  cap.text();
  EXPECT_EQ(st2, "E-Unexpected POSCH");
}

TEST_F(TextUtil, IntegerSearch) {
  const std::vector<int32_t> a = {5, 7, 9, 7};
  int32_t found = -1, pos = -1;
  IARFD(7, a, 1, 4, found, pos, e);
  EXPECT_EQ(found, 1);
  EXPECT_EQ(pos, 2);
  // The fourth argument is a number of elements, not an end: from 3, two elements are searched,
  // and the 7 at position 4 is found.
  IARFD(7, a, 3, 2, found, pos, e);
  EXPECT_EQ(pos, 4);
  IARFD(7, a, 1, 0, found, pos, e);
  EXPECT_EQ(found, 0);
  EXPECT_EQ(pos, 0);
  EXPECT_EQ(e, "");
  StdoutCapture cap;
  // Four elements from position 2 would end at 5, past the array's 4.
  IARFD(7, a, 2, 4, found, pos, e);
  EXPECT_EQ(e, "E-END too large");
  std::string e2;
  IARFD(7, a, 0, 2, found, pos, e2);
  cap.text();
  EXPECT_EQ(e2, "E-START too small");
}

TEST_F(TextUtil, CommandFileNameReplacement) {
  std::string f = "<CMF>.sl4";
  // The tag matches in either case, the blanks after "base" are dropped, and the shorter result is
  // padded to the old length of 9.
  WQREPS("cmf", 1, "base  ", f, e);
  EXPECT_EQ(f, "base.sl4 ");
  f = "<cm>.x";
  WQREPS("cmf", 1, "base", f, e);
  EXPECT_EQ(f, "<cm>.x");
  f = "\"d/<cmf>-<cmf>.har\"";
  // The enclosing quotes go and both tags are replaced.
  WQREPS("cmf", 1, "run1", f, e);
  EXPECT_EQ(std::string(trim_right(f)), "d/run1-run1.har");
  f = "<cmf>.sl4";
  WQREPS("cmf", 1, "a-much-longer-stem", f, e);
  EXPECT_EQ(f, "a-much-longer-stem.sl4") << "the result is never cut";
  EXPECT_EQ(e, "");
  {
    StdoutCapture cap;
    f = "<cmf>.sl4";
    WQREPS("cmf", 0, "base", f, e);
    EXPECT_EQ(cap.lines(), (Lines{"  ", "  %% You are not allowed to use \"<cmf>\" as a replacement string in your",
                                  "   Command file since its name does not end with \".cmf\"", "  ", "  ",
                                  "   (ERROR RETURN FROM ROUTINE: WQREPS)", "   (E-<cmf> replacement not allowed here)"}));
    EXPECT_EQ(e, "E-<cmf> replacement not allowed here");
  }
  {
    std::string st;
    StdoutCapture cap;
    // The result would need 1 + 1000 + 40 = 1041 characters, but the message asks for 1025, one
    // more than the limit of 1024.
    f = "x" + std::string(1000, 'y') + "<cmf>";
    WQREPS("cmf", 1, std::string(40, 'z'), f, st);
    const std::string out = cap.text();
    EXPECT_EQ(st, "E-Parameter value problem");
    EXPECT_NE(out.find("(Parameter problem with 'SIZE OF NEWSTR IN WQREPSE'.)"), std::string::npos);
    EXPECT_NE(out.find("(Current value is 1024 but should be at least 1025.)"), std::string::npos);
  }
}

TEST_F(TextUtil, CapacityCheck) {
  {
    StdoutCapture cap;
    // A need equal to the capacity passes silently; one more fails below.
    INCPAR(5, 5, "MMNST", e);
    EXPECT_EQ(cap.text(), "");
    EXPECT_EQ(e, "");
  }
  StdoutCapture cap;
  INCPAR(6, 5, "MMNST", e);
  const Lines l = cap.lines();
  EXPECT_EQ(e, "E-Parameter value problem");
  // Stops the test here if lines are missing, since the fixed indexes below would otherwise read
  // past the end.
  ASSERT_GE(l.size(), 6u);
  EXPECT_EQ(l[0], "  ");
  EXPECT_EQ(l[1], "  (Parameter problem with 'MMNST'.)");
  EXPECT_EQ(l[2], "  (Current value is 5 but should be at least 6.)");
  EXPECT_EQ(l[3], "  ");
  EXPECT_EQ(l[5], "   " + std::string(56, '%'));
  // The closing lines are found from the end, so the number of lines before them is left open.
  EXPECT_EQ(l[l.size() - 2], "   (ERROR RETURN FROM ROUTINE: INCPAR)");
  EXPECT_EQ(l.back(), "   (E-Parameter value problem)");
}

}  // namespace
}  // namespace novek
