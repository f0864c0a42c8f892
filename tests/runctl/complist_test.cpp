// Component lists: the accepted forms and the errors of the list reader,
// multi-line lists, the compact printing with ranges and the runs printer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runctl/complist.h"
#include "runctl/runctl.h"
#include "support.h"

namespace novek {
namespace {

using testing_support::StdoutCapture;

// One line of text, the rule that ends the list and the expected outcome. The rules exclude each
// other, so a case uses a positive ntot, endni or endsco but no two of them.
struct ListCase {
  const char* text;
  int32_t ntot;   // > 0: exactly this many numbers
  bool endni;     // ends at the first word that is not an integer
  bool endsco;    // ends at a semicolon
  bool ok;
  std::vector<int32_t> numbers;  // expected when ok
  bool incr;
  // A 1-based position where the caller can read on. In "1-5, 7, 9 next" it is 11, the first
  // letter of next; after "4;" it is 3, one past the semicolon.
  int32_t endpos;       // expected ENDPOS (0: not checked)
  const char* reason;   // expected reason line (substring) when !ok
  int32_t marker;       // column of the "?" when !ok (0: not checked)
};

void PrintTo(const ListCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class ComponentList : public ::testing::TestWithParam<ListCase> {
 protected:
  void SetUp() override { testing_support::start_terminal_only(); }
};

TEST_P(ComponentList, WholeLine) {
  const ListCase& c = GetParam();
  // The list is larger than any case needs and filled with -7, a number that no case expects.
  std::vector<int32_t> list(50, -7);
  int32_t nfound = 0, ok = 0, incr = 0, done = 0, endpos = 0;
  std::string e;
  StdoutCapture cap;
  // List faults are reported by ok and the printed lines, so e must not hold an error even for the
  // refused texts. The 0 before e forbids duplicates.
  CLCMP("w", c.text, 50, "MMLIST", list, 0, c.ntot, nfound, ok, incr, done, endpos, c.endni,
        c.endsco, 0, e);
  const std::vector<std::string> out = cap.lines();
  EXPECT_FALSE(is_error(e)) << e;
  // This has to be an ASSERT, as the rest of the test splits on c.ok and would compare the wrong
  // things after a mismatch.
  ASSERT_EQ(ok != 0, c.ok) << c.text;
  if (c.ok) {
    // Only the first nfound entries belong to the list; the others still hold the fill value.
    EXPECT_EQ(std::vector<int32_t>(list.begin(), list.begin() + nfound), c.numbers) << c.text;
    EXPECT_EQ(incr != 0, c.incr) << c.text;
    if (c.endpos) {
      EXPECT_EQ(endpos, c.endpos) << c.text;
    }
    EXPECT_TRUE(out.empty()) << c.text;
    return;
  }
  std::string all;
  for (const auto& l : out) all += l + "\n";
  EXPECT_NE(all.find(c.reason), std::string::npos) << c.text << "\n" << all;
  // The cases with a wrong count of numbers leave the marker at 0 and are checked by their message
  // alone.
  if (c.marker) {
    // The three-line report: the line, the marker, the reason.
    ASSERT_GE(out.size(), 3u) << all;
    // The line is echoed behind one blank. That is why a marker of 7 means seven blanks before the
    // "?": it then stands under character 7 of the text.
    EXPECT_EQ(out[0], std::string(" ") + c.text);
    EXPECT_EQ(out[1], std::string(static_cast<size_t>(c.marker), ' ') + "?");
  }
}

// Commas are optional, and so are blanks around the hyphen: "2-4" is a range, not 2 followed by
// -4. Ranges count by their members, so "1-2 3" satisfies a count of 3. incr is false only for "3,
// 2", where a number falls below the one before it.
INSTANTIATE_TEST_SUITE_P(
    Forms, ComponentList,
    ::testing::Values(
        ListCase{"1-5, 7, 9 next", 0, true, false, true, {1, 2, 3, 4, 5, 7, 9}, true, 11, "", 0},
        ListCase{"1 3 5", 0, true, false, true, {1, 3, 5}, true, 0, "", 0},
        ListCase{"2 - 4", 0, true, false, true, {2, 3, 4}, true, 0, "", 0},
        ListCase{"2-4", 0, true, false, true, {2, 3, 4}, true, 0, "", 0},
        ListCase{"3, 2", 0, true, false, true, {3, 2}, false, 0, "", 0},
        ListCase{"1-3, 5-6;", 0, false, true, true, {1, 2, 3, 5, 6}, true, 10, "", 0},
        ListCase{"4;", 0, false, true, true, {4}, true, 3, "", 0},
        ListCase{"1 2 3", 3, false, false, true, {1, 2, 3}, true, 0, "", 0},
        ListCase{"1-2 3", 3, false, false, true, {1, 2, 3}, true, 0, "", 0},
        ListCase{"7", 1, false, false, true, {7}, true, 0, "", 0}));

// The marker points to the word that revealed the fault. In "1 3-5 2-4" the overlap is known once
// the upper bound 4 has been read, so the marker is at 9, while the message names 3, the first
// repeated number. After a complete range the reader asks for ',' or an integer, but after a comma
// or a hyphen only an integer will do.
INSTANTIATE_TEST_SUITE_P(
    Errors, ComponentList,
    ::testing::Values(
        ListCase{"2, 5, 2", 0, true, false, false, {}, false, 0, " Number 2 is duplicated.", 7},
        ListCase{"1-5 3", 0, true, false, false, {}, false, 0, " Number 3 is duplicated.", 5},
        ListCase{"1 3-5 2-4", 0, true, false, false, {}, false, 0, " Number 3 is duplicated.", 9},
        ListCase{"5 - 3", 0, true, false, false, {},
                 false, 0, " Input of the form M - N is only accepted if M is less than or equal to N.", 5},
        ListCase{", 1", 0, true, false, false, {}, false, 0, " Expecting an integer.", 1},
        ListCase{"1,, 2", 0, true, false, false, {}, false, 0, " Expecting an integer.", 3},
        ListCase{"1-3,, 2", 0, true, false, false, {}, false, 0, " Expecting an integer.", 5},
        ListCase{"1-3 x;", 0, false, true, false, {}, false, 0, " Expecting ',' or an integer.", 5},
        ListCase{"4 - ;", 0, false, true, false, {}, false, 0, " Expecting an integer.", 5},
        ListCase{"4 - x", 0, false, true, false, {}, false, 0, " Expecting an integer.", 5},
        ListCase{"1 2 3 4", 3, false, false, false, {}, false, 0, "Expected 3 integers but found 4.", 0},
        ListCase{"1-5", 3, false, false, false, {}, false, 0, "Expected 3 integers but found 5.", 0},
        ListCase{"1 2", 3, false, false, false, {}, false, 0, "Expected 3 integers but found 2.", 0},
        ListCase{"1 x", 0, false, true, false, {}, false, 0, " Expecting an integer.", 3}));

// "s" starts the list, "c" continues it and "e" closes it. The same variables must go through all
// three calls, because the numbers and the count build up in them.
TEST(ComponentListLines, ListRunsOverSeveralLines) {
  testing_support::start_terminal_only();
  std::vector<int32_t> list(20, 0);
  int32_t nfound = 0, ok = 0, incr = 0, done = 0, endpos = 0;
  std::string e;
  // A range may start on one line and end on the next.
  CLCMP("s", "1 4 -", 20, "MMLIST", list, 0, 0, nfound, ok, incr, done, endpos, 0, 1, 0, e);
  EXPECT_TRUE(ok);
  // The list is to end at a semicolon and none has been read, so done stays false while ok is
  // true.
  EXPECT_FALSE(done);
  CLCMP("c", "6, 9", 20, "MMLIST", list, 0, 0, nfound, ok, incr, done, endpos, 0, 1, 0, e);
  EXPECT_TRUE(ok);
  EXPECT_FALSE(done);
  // "e" closes the list without a semicolon. Until then the 9 could have been the start of a
  // range.
  CLCMP("e", " ", 20, "MMLIST", list, 0, 0, nfound, ok, incr, done, endpos, 0, 1, 0, e);
  EXPECT_TRUE(ok);
  EXPECT_EQ(std::vector<int32_t>(list.begin(), list.begin() + nfound),
            (std::vector<int32_t>{1, 4, 5, 6, 9}));
  EXPECT_FALSE(is_error(e));
}

// A single number is not stored at once, because a hyphen may follow it, even on the next line.
TEST(ComponentListLines, CountedListKeepsPendingNumber) {
  testing_support::start_terminal_only();
  std::vector<int32_t> list(20, 0);
  int32_t nfound = 0, ok = 0, incr = 0, done = 0, endpos = 0;
  std::string e;
  CLCMP("s", "1 2", 20, "MMLIST", list, 0, 3, nfound, ok, incr, done, endpos, 0, 0, 0, e);
  EXPECT_TRUE(ok);
  EXPECT_FALSE(done);
  EXPECT_EQ(nfound, 1);  // 2 is still pending: it could start a range
  CLCMP("c", "3", 20, "MMLIST", list, 0, 3, nfound, ok, incr, done, endpos, 0, 0, 0, e);
  EXPECT_TRUE(ok);
  // The third number completes the count of 3, so done is set and no closing call is needed.
  EXPECT_TRUE(done);
  EXPECT_EQ(std::vector<int32_t>(list.begin(), list.begin() + 3), (std::vector<int32_t>{1, 2, 3}));
}

TEST(ComponentListLines, SecondVariableStoredAfterOffset) {
  testing_support::start_terminal_only();
  std::vector<int32_t> list(10, 0);
  int32_t nfound = 0, ok = 0, incr = 0, done = 0, endpos = 0;
  std::string e;
  CLCMP("w", "1-3", 10, "MMLIST", list, 0, 0, nfound, ok, incr, done, endpos, 1, 0, 0, e);
  // The offset of 3 keeps the first variable's numbers, and the new ones go to entries 3 and 4.
  CLCMP("w", "2 1", 10, "MMLIST", list, 3, 0, nfound, ok, incr, done, endpos, 1, 0, 0, e);
  EXPECT_TRUE(ok);  // 2 and 1 belong to another variable: no duplicates
  EXPECT_EQ(std::vector<int32_t>(list.begin(), list.begin() + 5), (std::vector<int32_t>{1, 2, 3, 2, 1}));
  // incr describes the second list, where 1 follows 2.
  EXPECT_FALSE(incr);
}

TEST(ComponentListLines, DuplicatesAllowedWhenAsked) {
  testing_support::start_terminal_only();
  std::vector<int32_t> list(10, 0);
  int32_t nfound = 0, ok = 0, incr = 0, done = 0, endpos = 0;
  std::string e;
  // The last flag before e is the one that permits duplicates. Both copies are stored and counted.
  CLCMP("w", "2 2", 10, "MMLIST", list, 0, 0, nfound, ok, incr, done, endpos, 1, 0, 1, e);
  EXPECT_TRUE(ok);
  EXPECT_EQ(nfound, 2);
}

TEST(ComponentListErrors, ListFullIsParameterProblem) {
  testing_support::start_terminal_only();
  std::vector<int32_t> list(4, 0);
  int32_t nfound = 0, ok = 0, incr = 0, done = 0, endpos = 0;
  std::string e;
  StdoutCapture cap;
  // Nine numbers do not fit in four entries. The text itself is correct, so this is reported as an
  // error in e, with the name passed for the size limit, and not as a fault of the list.
  CLCMP("w", "1-9", 4, "MMLIST", list, 0, 0, nfound, ok, incr, done, endpos, 1, 0, 0, e);
  const std::string out = cap.text();
  EXPECT_EQ(e.substr(0, 25), "E-Parameter value problem");
  EXPECT_NE(out.find("MMLIST"), std::string::npos);
}

TEST(ComponentListErrors, TooManyComponentsOfVariable) {
  testing_support::start_terminal_only();
  std::vector<int32_t> list(4, 0);
  int32_t nfound = 0, ok = 0, incr = 0, done = 0, endpos = 0;
  std::string e;
  StdoutCapture cap;
  // Duplicates are permitted here, so the second 1 is not refused as such. It is the fifth number
  // for a variable with 4 components. The list is also full at 4, but the message about the
  // variable is the one expected.
  CLCMP2("w", "1 2 3 4 1", 1, "xp", 4, 4, "MMLIST", list, 0, 0, nfound, ok, incr, done, endpos, 1,
         0, 1, e);
  const std::string out = cap.text();
  EXPECT_EQ(std::string(trim_right(e)), "E-Too many components specified");
  EXPECT_NE(out.find("variable 'xp' but this only has 4 components."), std::string::npos) << out;
}

TEST(ComponentListErrors, ComponentOutsideVariableRefused) {
  testing_support::start_terminal_only();
  std::vector<int32_t> list(10, 0);
  // ok starts at 1, so the first text also shows that a refusal clears it.
  int32_t nfound = 0, ok = 1, incr = 0, done = 0, endpos = 0;
  std::string e;
  // The three texts go below the range, above it, and above it through the end of a range: 2-6
  // starts inside 1 to 5 but ends outside.
  for (const char* text : {"0", "3 7", "2-6"}) {
    StdoutCapture cap;
    CLCMP2("w", text, 1, "xp", 5, 10, "MMLIST", list, 0, 0, nfound, ok, incr, done, endpos, 1, 0,
           0, e);
    const std::string out = cap.text();
    EXPECT_FALSE(ok) << text;
    // A component out of range is a mistake in the text, so it clears ok and prints a message but
    // sets no error status.
    EXPECT_FALSE(is_error(e)) << text;
    EXPECT_NE(out.find("is outside the range 1 to 5."), std::string::npos) << out;
  }
}

TEST(ComponentListErrors, BadCallsAreInternalErrors) {
  testing_support::start_terminal_only();
  std::vector<int32_t> list(10, 0);
  int32_t nfound = 0, ok = 0, incr = 0, done = 0, endpos = 0;
  StdoutCapture cap;
  std::string e;
  CLCMP("x", "1", 10, "MMLIST", list, 0, 0, nfound, ok, incr, done, endpos, 1, 0, 0, e);
  EXPECT_EQ(std::string(trim_right(e)), "E-Unexpected ACTION");
  // The status is emptied between calls so that each check sees the error of its own call.
  e.clear();
  // Ending at a non-integer and ending at a semicolon are both requested, which CLCMP refuses as
  // contradictory.
  CLCMP("w", "1", 10, "MMLIST", list, 0, 0, nfound, ok, incr, done, endpos, 1, 1, 0, e);
  EXPECT_EQ(std::string(trim_right(e)), "E-NTOT,ENDNI,ENDSCO problem");
  e.clear();
  // An offset of 11 lies beyond a list of 10 entries.
  CLCMP("w", "1", 10, "MMLIST", list, 11, 0, nfound, ok, incr, done, endpos, 1, 0, 0, e);
  EXPECT_EQ(e[0], 'E');
}

TEST(ComponentListPrint, CompactText) {
  testing_support::start_terminal_only();
  struct Case {
    std::vector<int32_t> list;
    int32_t width;
    // Expected text up to the used length, so a trailing blank counts.
    const char* text;
    // How many of the numbers the text covers, which tells a caller where to go on. With width 8
    // the text "1 - 4, " covers 4 numbers, and adding "7," would take 9 characters.
    int32_t nprint;
  };
  // Three or more consecutive numbers become a range, while a pair such as 5, 6 stays as two
  // numbers.
  const Case cases[] = {
      {{1, 2, 3, 4, 7, 9, 10}, 40, "1 - 4, 7, 9, 10", 7},
      {{7}, 40, "7", 1},
      {{5, 6}, 40, "5, 6", 2},
      {{1, 2, 3, 4, 7, 9, 10}, 8, "1 - 4, ", 4},
      {{10, 11, 12, 20, 21, 22}, 12, "10 - 12,", 3},
  };
  for (const Case& c : cases) {
    std::string out(80, ' ');
    int32_t used = 0, nprint = 0;
    std::string e;
    PRCMPC(static_cast<int32_t>(c.list.size()), c.list, static_cast<int32_t>(c.list.size()), 0,
           c.width, out, used, nprint, e);
    EXPECT_FALSE(is_error(e));
    EXPECT_EQ(out.substr(0, static_cast<size_t>(used)), c.text);
    EXPECT_EQ(nprint, c.nprint) << c.text;
  }
}

TEST(ComponentListPrint, RunsOnUnit) {
  testing_support::start_terminal_only();
  std::string line(80, ' ');
  int32_t active = 0, hi = 0, lo = 0, pos = 0;
  std::string e;
  StdoutCapture cap;
  // WQLSTC takes one number per call and keeps the open run and the unfinished line in the
  // variables passed in, so they must not be touched between calls.
  for (int32_t n : {1, 2, 3, 5, 6, 9}) WQLSTC(0, 80, line, 1, n, active, hi, lo, pos, e);
  // The call with 0 ends the list. The last run cannot be printed earlier, as the next number
  // might extend it.
  WQLSTC(0, 80, line, 0, 0, active, hi, lo, pos, e);
  EXPECT_FALSE(is_error(e));
  // Unlike PRCMPC, this printer joins a pair as well: 5 and 6 become 5-6.
  EXPECT_EQ(cap.lines(), (std::vector<std::string>{"  1-3, 5-6, 9"}));
}

TEST(ComponentListPrint, RunsWrapAtWidth) {
  testing_support::start_terminal_only();
  std::string line(20, ' ');
  int32_t active = 0, hi = 0, lo = 0, pos = 0;
  std::string e;
  StdoutCapture cap;
  // Odd numbers never form a run, so twenty separate entries have to be spread over lines of width
  // 20.
  for (int32_t n = 1; n <= 40; n += 2) WQLSTC(0, 20, line, 1, n, active, hi, lo, pos, e);
  WQLSTC(0, 20, line, 0, 0, active, hi, lo, pos, e);
  const auto lines = cap.lines();
  ASSERT_GE(lines.size(), 3u);
  for (const auto& l : lines) EXPECT_LE(l.size(), 21u) << l;
  // A wrapped line ends with its comma, showing that the list goes on.
  EXPECT_EQ(lines[0].back(), ',');
}

TEST(ComponentListApply, SetsListedElementsOnly) {
  std::vector<int32_t> list = {2, 4};
  std::vector<int32_t> arr(5, 0);
  int32_t ptr = 0;
  std::string e;
  // A count of 2 out of 5 makes VLSET read two entries from the list, set elements 2 and 4, and
  // move ptr on by 2, ready for the next variable's entries.
  VLSET(5, 2, 1, list, ptr, arr, e);
  EXPECT_EQ(arr, (std::vector<int32_t>{0, 1, 0, 1, 0}));
  EXPECT_EQ(ptr, 2);
  // A count equal to the size means the whole variable, so the list is not read and elements 1, 3
  // and 5 change too.
  VLSET(5, 5, 3, list, ptr, arr, e);
  EXPECT_EQ(arr, (std::vector<int32_t>(5, 3)));
  EXPECT_EQ(ptr, 2);  // a whole variable leaves the pointer alone
  // A count of 0 writes nothing.
  VLSET(5, 0, 9, list, ptr, arr, e);
  EXPECT_EQ(arr, (std::vector<int32_t>(5, 3)));
  EXPECT_FALSE(is_error(e));
}

TEST(ComponentListApply, ComponentOutsideArrayRefused) {
  testing_support::start_terminal_only();
  std::vector<int32_t> list = {2, 6};
  std::vector<float> arr(5, 0.0f);
  int32_t ptr = 0;
  std::string e;
  StdoutCapture cap;
  // Component 2 is in range, but 6 is not. Element 2 must stay 0 as well, so the list has to be
  // checked in full before the first write.
  VLSET(5, 2, 1.0f, list, ptr, arr, e);
  const std::string out = cap.text();
  EXPECT_EQ(std::string(trim_right(e)), "E-Component number out of range");
  EXPECT_EQ(arr, std::vector<float>(5, 0.0f));  // nothing written
  EXPECT_EQ(ptr, 0);
  EXPECT_NE(out.find("Component number 6 is outside the range 1 to 5."), std::string::npos) << out;
}

}  // namespace
}  // namespace novek
