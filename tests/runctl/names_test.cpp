// Name lookup and small text and number routines.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "runctl/runctl.h"
#include "support.h"

namespace novek {
namespace {

using testing_support::StdoutCapture;

// Runs tables of inputs through name lookup, integer conversion, comparison, quote and suffix
// removal, the character store and the integer sum. A call that succeeds must leave its status
// empty; one that fails must set an exact code, and its printed report is captured to keep it out
// of the test output. Each test starts with a fresh, empty status member. Once a call has failed,
// the next one gets another status variable, so that an old error does not reach it.
class Names : public ::testing::Test {
 protected:
  void SetUp() override { testing_support::start_terminal_only(); }
  std::string e;
};

// Positions count from 1, and the search covers `count` entries from `first` on. The index
// returned counts from the start of the table, not of that window: "reg" from 3 gives 3. The first
// match wins, so from 1 it gives 2 although entry 3 matches as well. Blanks inside a name do
// count, so "trade   x" is not Trade.
TEST_F(Names, LookupIgnoresCaseAndTrailingBlanks) {
  const std::vector<std::string> table = {"REGION  ", "REG     ", "reg     ", "        ", "Trade   "};
  struct Case {
    const char* name;
    int32_t first;
    int32_t count;
    int32_t found;
    int32_t index;
  };
  const Case cases[] = {{"reg", 1, 5, 1, 2},   {"REGI", 1, 5, 0, 0},  {"  ", 1, 5, 1, 4},
                        {"TRADE", 1, 5, 1, 5}, {"reg", 3, 3, 1, 3},   {"reg", 1, 0, 0, 0},
                        {"trade   x", 1, 5, 0, 0}, {"REGION", 2, 4, 0, 0}};
  for (const Case& c : cases) {
    int32_t found = -1, index = 0;
    GICFD(c.name, table, c.first, c.count, found, index, e);
    EXPECT_EQ(found, c.found) << c.name << " " << c.first;
    // The index is compared only after a match; without one the test makes no demand on it.
    if (c.found) {
      EXPECT_EQ(index, c.index) << c.name;
    }
  }
  EXPECT_EQ(e, "");
  // A window must lie inside the table. Starting at 0 gives position 110; five entries from 2 on
  // would end at 6 in a table of five, which gives 120.
  for (const auto& [first, count, code] :
       std::vector<std::tuple<int32_t, int32_t, std::string>>{{0, 2, "E--TYPE: 1  POSITION: 110"},
                                                              {2, 5, "E--TYPE: 1  POSITION: 120"}}) {
    std::string st;
    int32_t found = 0, index = 0;
    StdoutCapture cap;
    GICFD("reg", table, first, count, found, index, st);
    cap.text();
    EXPECT_EQ(st, code);
  }
  std::string st;
  int32_t found = 0, index = 0;
  GICFD(std::string(201, 'a'), table, 1, 5, found, index, st);
  EXPECT_EQ(found, 0);
  EXPECT_EQ(st, "") << "longer than the entries: no match, no error";
  // The name is the same, but this entry is long enough to hold it, so the routine's own limit of
  // 200 characters now matters and 201 is an error.
  const std::vector<std::string> wide = {std::string(300, 'a')};
  StdoutCapture cap;
  GICFD(std::string(201, 'a'), wide, 1, 1, found, index, st);
  const std::string out = cap.text();
  EXPECT_EQ(st, "E-Parameter value problem");
  EXPECT_NE(out.find("Must increase parameter MMLEN declared locally in subroutine 'GICFD'."), std::string::npos);
  EXPECT_NE(out.find("(Current value is 200 but should be at least 201.)"), std::string::npos);
}

// A minus sign is accepted but a plus sign is not, and a sign without digits is no integer.
// Leading zeros do not count towards the size, so -0002147483648 still fits. "Not an integer" is
// an answer with an empty status, whereas an integer out of range is an error.
TEST_F(Names, SignedIntegers) {
  struct Case {
    const char* text;
    int32_t isint;
    int32_t value;
  };
  const Case cases[] = {{"-12", 1, -12},
                        {"12", 1, 12},
                        {"-", 0, 0},
                        {"+5", 0, 0},
                        {"- ", 0, 0},
                        {"-0", 1, 0},
                        {"-2147483648", 1, INT32_MIN},
                        {"-0002147483648", 1, INT32_MIN},
                        {"2147483647", 1, INT32_MAX},
                        {"-2147483647", 1, -INT32_MAX}};
  for (const Case& c : cases) {
    int32_t isint = -1, v = 99;
    std::string st;
    WQCTAI(c.text, isint, v, st);
    EXPECT_EQ(st, "") << c.text;
    EXPECT_EQ(isint, c.isint) << c.text;
    if (c.isint) {
      EXPECT_EQ(v, c.value) << c.text;
    }
  }
  // One beyond either end is refused as too large.
  for (const char* text : {"-2147483649", "2147483648", "-99999999999"}) {
    int32_t isint = 0, v = 0;
    std::string st;
    StdoutCapture cap;
    WQCTAI(text, isint, v, st);
    EXPECT_EQ(st, "E-Integer too large") << text;
    EXPECT_NE(cap.text().find("is too large"), std::string::npos) << text;
  }
  // A value, and the text that must come back with its exact length, for example 11 for
  // -2147483648.
  struct Out {
    int32_t value;
    const char* text;
  };
  for (const Out& o : {Out{-7, "-7"}, Out{0, "0"}, Out{123, "123"}, Out{INT32_MIN, "-2147483648"}}) {
    std::string t;
    int32_t len = 0;
    WQAITC(o.value, t, len, e);
    EXPECT_EQ(t, o.text);
    EXPECT_EQ(len, static_cast<int32_t>(std::string(o.text).size()));
  }
  EXPECT_EQ(e, "");
}

TEST_F(Names, EqualityAndSortKey) {
  int32_t eq = -1;
  ICCEQ2("Abc", "aBC   ", eq, e);
  EXPECT_EQ(eq, 1);
  ICCEQ2("ab", "abc", eq, e);
  EXPECT_EQ(eq, 0);
  ICCEQ2("   ", " ", eq, e);
  EXPECT_EQ(eq, 1);
  std::vector<std::string> h = {"B   ", "ab12", "AB12", "0ABC"};
  // The key puts digits before letters and both cases of a letter before the next letter, so ab12
  // precedes B. Plain character codes would put B first.
  std::sort(h.begin(), h.end(), [](const std::string& a, const std::string& b) { return ANVAL(a) < ANVAL(b); });
  EXPECT_EQ(h, (std::vector<std::string>{"0ABC", "AB12", "ab12", "B   "}));
  EXPECT_EQ(ANVAL(" "), 1);
  EXPECT_EQ(ANVAL("z"), 63);
  EXPECT_EQ(ANVAL("_"), 64);
  // The bound is 65 to the fifth power. Five base-65 digits stay below it, and it fits in a 32-bit
  // integer.
  EXPECT_LT(ANVAL("zzzzz"), 1160290625);
}

TEST_F(Names, QuotesAndSuffixes) {
  struct Case {
    const char* in;
    const char* out;
  };
  // Quotes go only when they enclose the whole text apart from trailing blanks and have something
  // between them. The length is kept: the two characters removed from the first case return as
  // blanks at the end, 15 before and 15 after.
  const Case quotes[] = {{"\"my file.har\"  ", "my file.har    "},
                         {"\"a\"x", "\"a\"x"},
                         {"\"\"", "\"\""},
                         {"\"\"  ", "\"\"  "},
                         {"\"abc", "\"abc"},
                         {"plain", "plain"}};
  for (const Case& c : quotes) {
    std::string t = c.in;
    WQOMQ(t, e);
    EXPECT_EQ(t, c.out) << c.in;
  }
  // The suffix matches in either case and is replaced by blanks, but a name that is nothing but
  // the suffix stays. Enclosing quotes are removed first, which is what lets "x.Har" in quotes
  // lose its ending.
  const Case suffixes[] = {{"DATA.HAR", "DATA    "}, {".har", ".har"}, {"\"x.Har\"", "x      "}, {"x.sl4", "x.sl4"}};
  for (const Case& c : suffixes) {
    std::string t = c.in;
    WQOMSF(t, ".har", e);
    EXPECT_EQ(t, c.out) << c.in;
  }
  EXPECT_EQ(e, "");
  std::string big(1025, 'x');
  StdoutCapture cap;
  WQOMQ(big, e);
  cap.text();
  EXPECT_EQ(e, "E-NEWSTR not long enough");
}

TEST_F(Names, CharacterStoreAndSums) {
  std::vector<char> store(10, '.');
  // The start is an offset from 0: three characters at 7 fill places 7 to 9, exactly the end of
  // the store. At 8 they would need 8 + 3 = 11 places, and the call is refused before anything is
  // copied.
  WQCSCA("abc", 10, "MMCMCH", store, 7, e);
  EXPECT_EQ(std::string(store.begin(), store.end()), ".......abc");
  EXPECT_EQ(e, "");
  {
    StdoutCapture cap;
    WQCSCA("abc", 10, "MMCMCH", store, 8, e);
    EXPECT_NE(cap.text().find("(Current value is 10 but should be at least 11.)"), std::string::npos);
    EXPECT_EQ(e, "E-Parameter value problem");
    EXPECT_EQ(std::string(store.begin(), store.end()), ".......abc") << "store unchanged";
  }
  std::string st;
  {
    StdoutCapture cap;
    WQCSCA("abc", 10, "MMCMCH", store, -1, st);
    cap.text();
    EXPECT_EQ(st, "E--TYPE: 1  POSITION: 110");
  }
  std::string s2;
  int64_t total = -1;
  // Only the first three of the four values are added, and the earlier -1 in the total is
  // overwritten.
  INTTOT(3, {1, 2, 3, 4}, total, s2);
  EXPECT_EQ(total, 6);
  INTTOT(0, {}, total, s2);
  EXPECT_EQ(total, 0);
  // The sum is formed in 64 bits; in 32 bits, two of the largest integers would overflow.
  INTTOT(2, {2147483647, 2147483647}, total, s2);
  EXPECT_EQ(total, 4294967294LL);
  EXPECT_EQ(s2, "");
  StdoutCapture cap;
  INTTOT(-1, {1}, total, s2);
  std::string s3;
  // Asks for three values where two are given, which gives another position code than the negative
  // count above.
  INTTOT(3, {1, 2}, total, s3);
  cap.text();
  EXPECT_EQ(s2, "E--TYPE: 1  POSITION: 110");
  EXPECT_EQ(s3, "E--TYPE: 1  POSITION: 120");
}

}  // namespace
}  // namespace novek
