// Failed assertions under each assertion setting with the warning limit,
// and the end-of-run reminder of range-check and assertion warnings.
#include <array>
#include <string>

#include "msframe.h"
#include "multistep/assertions.h"

namespace novek {
namespace {

using mstest::Capture;
using mstest::count_of;
using mstest::is_err;

// The assertion mode is set through a free function and outlasts the fixture, so TearDown puts
// back 'y'; otherwise a test ending in 'w' or 'n' would change how later tests report failures.
class Assertions : public mstest::MsTest {
 protected:
  void TearDown() override {
    set_assertion_mode('y');
    mstest::MsTest::TearDown();
  }
  // One assertion over REG x COM failing at (3, 1) and (1, 2).
  std::string fail_one(const std::string& label, std::string& e, int32_t& holds, int32_t d = 2) {
    // The capture spans both routines, so the returned text holds the element reports and the
    // closing line together. On an error from KMASF1 the text so far is returned and KMASF2 is not
    // called.
    Capture cap;
    holds = 1;
    // Set 1 is REG and set 2 is COM; the other entries are zero. Failing at (3, 1) gives the
    // quantifier text 'r3', and failing at (1, 2) gives element number 2 of COM, so both forms of
    // naming an element appear.
    std::array<int32_t, 7> sets{1, 2};
    for (auto at : {std::array<int32_t, 7>{3, 1}, std::array<int32_t, 7>{1, 2}}) {
      KMASF1(holds, d, label, at, sets, T.MMNST, T.ELAD, T.STELST, T.STNM, T.MMEL, T.STEL, e);
      if (is_err(e)) return cap.text();
    }
    if (holds == 0) KMASF2(label, holds, e);
    return cap.text();
  }
};

TEST_F(Assertions, EachSetting) {
  const std::string label = "Shares add up to one";
  struct Case {
    char mode;
    int reports;  // element reports
    int32_t holds;
    const char* err;
    int32_t count;
  } cases[] = {
      {'y', 2, 0, "E-Assertion does not hold", 0},
      {'w', 2, 1, "", 1},
      {'n', 0, 1, "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(1, c.mode));
    // The counters carry over between cases, so they are cleared here to make each expected count
    // exact. In mode 'w' the count is 1 although two elements fail: it goes by assertion, not by
    // element.
    KMIRWA();
    set_assertion_mode(c.mode);
    std::string e;
    int32_t holds = 0;
    std::string out = fail_one(label, e, holds);
    // The full stop tells the two messages apart: element reports end in "hold" and a newline, the
    // closing line in "hold." and a newline, so neither search finds the other.
    EXPECT_EQ(count_of(out, "%% Assertion 'Shares add up to one' does not hold\n"), c.reports) << out;
    EXPECT_EQ(count_of(out, " Assertion 'Shares add up to one' does not hold.\n"), c.reports ? 1 : 0) << out;
    EXPECT_EQ(e, c.err);
    EXPECT_EQ(holds, c.holds);
    EXPECT_EQ(warning_counters().assertion_count, c.count);
    if (c.reports) {
      EXPECT_NE(out.find("  (quantifier number 1 is 'r3')\n"), std::string::npos) << out;
      EXPECT_NE(out.find("  (quantifier number 2 is element number 2 of set 'COM')\n"), std::string::npos) << out;
    }
    EXPECT_EQ(count_of(out, "(ERROR RETURN FROM ROUTINE: KMASF2)"), c.mode == 'y' ? 1 : 0);
  }
}

TEST_F(Assertions, BlankLabelAndScalar) {
  set_assertion_mode('w');
  std::string e;
  int32_t holds = 0;
  // With d = 0 there are no quantifiers to list, although positions and sets are still passed in.
  std::string out = fail_one(" ", e, holds, 0);
  EXPECT_EQ(count_of(out, "%% This assertion does not hold\n"), 2) << out;
  EXPECT_EQ(count_of(out, " This assertion does not hold.\n"), 1) << out;
  EXPECT_EQ(count_of(out, "quantifier"), 0) << out;
}

TEST_F(Assertions, WarningsPastTheLimitAreCountedNotShown) {
  set_assertion_mode('w');
  std::string all;
  for (int k = 0; k < 8; ++k) {
    std::string e;
    int32_t holds = 0;
    all += fail_one("A" + std::to_string(k), e, holds);
    EXPECT_FALSE(is_err(e));
    // A0 to A5 are shown and come back with holds at 1. For A6 and A7 holds stays 0 without an
    // error, yet both are still counted, giving 8.
    EXPECT_EQ(holds, k < 6 ? 1 : 0);
  }
  EXPECT_EQ(count_of(all, "does not hold."), 6);
  EXPECT_EQ(count_of(all, "%% Assertion 'A5' does not hold"), 2);
  EXPECT_EQ(count_of(all, "'A6'"), 0);
  EXPECT_EQ(warning_counters().assertion_count, 8);
  Capture cap;
  std::string e;
  KMERWA(e);
  const std::string out = cap.text();
  EXPECT_NE(out.find("  %%WARNING. There have been 8 warnings that an assertion failed.\n"), std::string::npos)
      << out;
  EXPECT_NE(out.find("   [Search for \"%% Assertion \" or \"%% This assertion\"\n"
                     "  in your log file to see the first few of these warnings.]\n"),
            std::string::npos)
      << out;
  EXPECT_EQ(out.find("range-check"), std::string::npos);
}

TEST_F(Assertions, EndOfRunRangeWarnings) {
  struct Case {
    int32_t s, u, x;
    const char* kinds;  // the listed kinds, "" for no warning
  } cases[] = {
      {0, 0, 0, ""},
      {0, 3, 0, "  Updated\n"},
      {2, 0, 1, "  Initial Extrapolated\n"},
      {1, 1, 1, "  Initial Updated Extrapolated\n"},
  };
  for (const Case& c : cases) {
    // Clearing also zeroes the assertion count, which would otherwise add its own reminder and
    // break the case that expects no output.
    KMIRWA();
    // Slots 0, 1 and 2 are the Initial, Updated and Extrapolated kinds. Counts 2, 0, 1 give a
    // total of 3 and the line "Initial Extrapolated", since a kind with a zero count is left out.
    warning_counters().range_count[0] = c.s;
    warning_counters().range_count[1] = c.u;
    warning_counters().range_count[2] = c.x;
    Capture cap;
    std::string e;
    KMERWA(e);
    const std::string out = cap.text();
    EXPECT_FALSE(is_err(e));
    if (!*c.kinds) {
      EXPECT_EQ(out, "");
      continue;
    }
    const std::string head = "  %%WARNING. There have been " + std::to_string(c.s + c.u + c.x) +
                             " range-check warnings.\n   [Search for '%% Test that ' in your log\n"
                             "     file to see the first few of each type of these warnings.]\n"
                             "   These warnings relate to the following types of values:\n";
    EXPECT_NE(out.find(head + c.kinds), std::string::npos) << out;
  }
}

}  // namespace
}  // namespace novek
