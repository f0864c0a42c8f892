// Component lists and status strings: conversions both ways, the opposite
// list, positions, membership flags, macros and compact printing.
#include <gtest/gtest.h>

#include "closure_shocks/complists.h"
#include "closure_shocks/support.h"
#include "support.h"

namespace novek {
namespace {

using cstest::start_run;
using cstest::trimmed;

// Five variables of sizes 3, 1, 4, 0 and 2 (10 components).
const std::vector<int32_t> kSizes = {3, 1, 4, 0, 2};

// Turns a status string into a component list for one letter, then the list back into a string,
// and compares both with values worked by hand.
TEST(StatusStringToList, TableOfLetters) {
  start_run();
  // The string, worked by hand: var 1 "xnx", var 2 "x", var 3 "nnnn", var 5 "xy".
  const std::string s = "xnxxnnnnxy";
  struct Case {
    char letter;
    std::vector<int32_t> cnt;
    std::vector<int32_t> list;
  };
  // A variable whose components all have the letter adds no numbers. For 'x', variable 1 gives 1
  // and 3, variable 2 is whole and gives none, and variable 5 gives 1. For 'n', variable 3 is
  // whole, so the 2 of variable 1 stands alone.
  const Case cases[] = {
      {'x', {2, 1, 0, 0, 1}, {1, 3, 1}},
      {'n', {1, 0, 4, 0, 0}, {2}},
      {'y', {0, 0, 0, 0, 1}, {2}},
      {'z', {0, 0, 0, 0, 0}, {}},
  };
  for (const Case& c : cases) {
    // The filler -7 is not a component number, so an entry that was not written cannot pass for a
    // result.
    std::vector<int32_t> L(11, -7);
    int32_t N = -1;
    std::string e;
    SSCTL(c.letter, s, 1, 5, kSizes, c.cnt, 11, "MMLIST", L, N, e);
    EXPECT_FALSE(is_error(e)) << c.letter;
    ASSERT_EQ(N, static_cast<int32_t>(c.list.size())) << c.letter;
    EXPECT_EQ(std::vector<int32_t>(L.begin(), L.begin() + N), c.list) << c.letter;
    // Back into a string: the in-letter on exactly the letter's places.
    std::string t = "##" + std::string(10, '?') + "##";
    // The ten letters go to places 3 to 12 of a 14-character string; the '#' at both ends must
    // survive, which shows that nothing outside the range is written.
    SSLTC('+', '-', c.cnt, L, kSizes, 10, 5, static_cast<int64_t>(t.size()), 3, t, e);
    EXPECT_FALSE(is_error(e));
    std::string want = "##";
    for (char ch : s) want += ch == c.letter ? '+' : '-';
    want += "##";
    EXPECT_EQ(t, want) << c.letter;
  }
}

TEST(StatusStringToList, CountMismatchAndCapacity) {
  start_run();
  const std::string s = "xnxxnnnnxy";
  std::vector<int32_t> L(11, 0);
  int32_t N = 0;
  std::string e;
  {
    testing_support::StdoutCapture cap;
    // The counts claim one 'x' in variable 3, whose letters are "nnnn".
    SSCTL('x', s, 1, 5, kSizes, {2, 1, 1, 0, 1}, 11, "MMLIST", L, N, e);
    const std::string out = cap.text();
    EXPECT_NE(out.find("(ERROR RETURN FROM ROUTINE: SSCTL )"), std::string::npos) << out;
  }
  EXPECT_EQ(trimmed(e), "E-Count mismatch");
  EXPECT_EQ(N, 2);  // the numbers of variable 1 were appended before variable 3 failed
  // Cleared so that the next check sees its own error and not the one before.
  e.clear();
  {
    testing_support::StdoutCapture cap;
    // The counts are right this time, but three numbers are needed and the capacity given is 2.
    // The vector itself has 11 places: the argument sets the limit, not the vector's size.
    SSCTL('x', s, 1, 5, kSizes, {2, 1, 0, 0, 1}, 2, "MMLIST", L, N, e);
    EXPECT_NE(cap.text().find("MMLIST"), std::string::npos);
  }
  EXPECT_EQ(trimmed(e), "E-Parameter value problem");
}

TEST(ListToStatusString, EdgesAndShortString) {
  start_run();
  std::string e;
  std::string t(12, '?');
  // Counts equal to the sizes need no list and give the first letter in all ten places, 2 to 11;
  // zero counts give the second letter. The '?' at either end stays.
  SSLTC('x', 'n', {3, 1, 4, 0, 2}, {}, kSizes, 10, 5, 12, 2, t, e);
  EXPECT_EQ(t, "?xxxxxxxxxx?");
  SSLTC('x', 'n', {0, 0, 0, 0, 0}, {}, kSizes, 10, 5, 12, 2, t, e);
  EXPECT_EQ(t, "?nnnnnnnnnn?");
  EXPECT_FALSE(is_error(e));
  {
    testing_support::StdoutCapture cap;
    // Ten letters from place 4 would end at place 13 of a 12-character string.
    SSLTC('x', 'n', {0, 0, 0, 0, 0}, {}, kSizes, 10, 5, 12, 4, t, e);
  }
  EXPECT_EQ(trimmed(e), "E--TYPE: 1  POSITION: 110");
}

TEST(OppositeList, ComplementTwiceAndRepeats) {
  start_run();
  // The work array has 4 places, the size of the largest variable.
  std::vector<int32_t> work(4), cnt(5), L(11), cnt2(5), L2(11);
  int32_t n = 0, n2 = 0;
  std::string e;
  // Exogenous: var 1 components 1 and 3, var 2 all, var 3 component 2, var 5 none.
  OPPTR(5, kSizes, {2, 1, 1, 0, 0}, {1, 3, 2}, 11, cnt, n, L, work, e);
  EXPECT_FALSE(is_error(e));
  // Variable 1 keeps its component 2 and variable 3 its 1, 3 and 4. Variable 2 was whole and drops
  // to 0; variable 5 had none and becomes whole, so it adds no numbers to the list.
  EXPECT_EQ(cnt, (std::vector<int32_t>{1, 0, 3, 0, 2}));
  EXPECT_EQ(std::vector<int32_t>(L.begin(), L.begin() + n), (std::vector<int32_t>{2, 1, 3, 4}));
  // The opposite of the opposite must be the starting list.
  OPPTR(5, kSizes, cnt, L, 11, cnt2, n2, L2, work, e);
  EXPECT_EQ(cnt2, (std::vector<int32_t>{2, 1, 1, 0, 0}));
  EXPECT_EQ(std::vector<int32_t>(L2.begin(), L2.begin() + n2), (std::vector<int32_t>{1, 3, 2}));
  // Empty list: every variable whole, no numbers.
  OPPTR(5, kSizes, {0, 0, 0, 0, 0}, {}, 11, cnt, n, L, work, e);
  EXPECT_EQ(cnt, kSizes);
  EXPECT_EQ(n, 0);
  {
    testing_support::StdoutCapture cap;
    // Component 3 given twice is one component, which leaves three others; 2 and 3 do not add up
    // to the size 4.
    OPPTR(5, kSizes, {0, 0, 2, 0, 0}, {3, 3}, 11, cnt, n, L, work, e);
  }
  EXPECT_EQ(trimmed(e), "E-addition check failed");
}

TEST(Positions, PerVariable) {
  std::string e;
  // Variables of sizes 4, 3, 4 with counts 2 (list 2, 4), 3 (all), 0.
  const std::vector<int32_t> L = {2, 4};
  std::vector<int32_t> pos(4, -1);
  int32_t P = 0;
  // P is the place reached in the list and is carried from call to call, so variables must be
  // taken in list order. Components 2 and 4 are found at places 1 and 2, and P moves on by 2.
  CNTPOS(4, 2, L, P, pos, e);
  EXPECT_EQ(pos, (std::vector<int32_t>{0, 1, 0, 2}));
  EXPECT_EQ(P, 2);
  // A whole variable has no numbers in the list: its positions are just 1, 2, 3 and P stays. A
  // count of 0 leaves P alone too.
  CNTPOS(3, 3, L, P, pos, e);
  EXPECT_EQ(std::vector<int32_t>(pos.begin(), pos.begin() + 3), (std::vector<int32_t>{1, 2, 3}));
  EXPECT_EQ(P, 2);
  CNTPOS(4, 0, L, P, pos, e);
  EXPECT_EQ(pos, (std::vector<int32_t>{0, 0, 0, 0}));
  EXPECT_EQ(P, 2);
}

TEST(MembershipFlags, SecondListWithinFirst) {
  start_run();
  std::string e;
  std::vector<int32_t> flags(10, -1), work(4);
  int32_t nf = 0, n1 = 0;
  // First list: every component; second: var 1 component 2, var 3 all, var 5 component 1.
  SBSET(5, kSizes, kSizes, {}, {1, 0, 4, 0, 1}, {2, 1}, 10, 4, flags, nf, n1, work, e);
  EXPECT_FALSE(is_error(e));
  EXPECT_EQ(nf, 10);
  EXPECT_EQ(n1, 6);
  // One flag for each component of the first list, in order: 0 1 0 for variable 1, 0 for variable
  // 2, four 1s for variable 3, none for the empty variable 4, and 1 0 for variable 5. That makes
  // n1 1 + 4 + 1 = 6.
  EXPECT_EQ(flags, (std::vector<int32_t>{0, 1, 0, 0, 1, 1, 1, 1, 1, 0}));
  {
    testing_support::StdoutCapture cap;
    // Ten flags do not fit a stated capacity of 9. The later call fails on the work space instead:
    // 3 places for a variable of size 4.
    SBSET(5, kSizes, kSizes, {}, {0, 0, 0, 0, 0}, {}, 9, 4, flags, nf, n1, work, e);
  }
  EXPECT_EQ(trimmed(e), "E--TYPE: 3  POSITION: 120");
  e.clear();
  {
    testing_support::StdoutCapture cap;
    SBSET(5, kSizes, kSizes, {}, {0, 0, 0, 0, 0}, {}, 10, 3, flags, nf, n1, work, e);
  }
  EXPECT_EQ(trimmed(e), "E--TYPE: 3  POSITION: 110");
}

TEST(Macros, OneComponentVariablesAvailable) {
  std::string e;
  std::vector<int32_t> ch(5, 9);
  int32_t chn = 3, nmac = 0;
  // Variables 1 and 4 qualify, having size 1 and being available. Variable 2 is too large, 3 is
  // not available and 5 is empty. The choices are whole variables, so the number count goes from 3
  // to 0.
  MCPTR(5, {1, 2, 1, 1, 0}, {1, 2, 0, 1, 0}, ch, chn, nmac, e);
  EXPECT_EQ(ch, (std::vector<int32_t>{1, 0, 0, 1, 0}));
  EXPECT_EQ(chn, 0);
  EXPECT_EQ(nmac, 2);
  MCPTR(2, {2, 3}, {2, 3}, ch, chn, nmac, e);
  EXPECT_EQ(nmac, 0);
}

TEST(CompactPrinting, RangesAndContinuationLines) {
  start_run();
  std::string e;
  std::vector<int32_t> L = {9, 1, 2, 3, 4, 7, 9, 10};
  {
    testing_support::StdoutCapture cap;
    // The offset 1 skips the leading 9. A run such as 1 to 4 is shortened to a range, while the
    // pair 9, 10 is written out.
    PRCMP(0, L, 7, 1, 400, e);
    // The terminal writer puts its own blank before each line.
    EXPECT_EQ(cap.text(), "  1 - 4, 7, 9, 10\n");
  }
  std::vector<int32_t> many;
  // Multiples of 3 have no neighbours, so no range can shorten the output and it must break into
  // several lines.
  for (int32_t k = 1; k <= 30; ++k) many.push_back(3 * k);
  testing_support::StdoutCapture cap;
  PRCMP(0, many, 30, 0, 20, e);
  const auto lines = cap.lines();
  EXPECT_FALSE(is_error(e));
  ASSERT_GT(lines.size(), 1u);
  std::string joined;
  for (const auto& l : lines) {
    EXPECT_EQ(l.substr(0, 2), "  ");
    EXPECT_LE(l.size(), 22u);
    joined += l;
  }
  for (int32_t k = 1; k <= 30; ++k) EXPECT_NE(joined.find(std::to_string(3 * k)), std::string::npos) << k;
}

}  // namespace
}  // namespace novek
