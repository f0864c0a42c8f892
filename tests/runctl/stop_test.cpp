// The stop routine: exit codes, the completion, warning and arithmetic
// lines, seen from a child process that ends through it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cfenv>
#include <cstdio>
#include <string>

#include "runctl/runctl.h"
#include "support.h"

namespace novek {
namespace {

// Starts a run whose terminal output goes to standard error, where the
// death-test machinery reads it.
void start_child() {
  // Text still buffered from the parent is written out first; otherwise it would follow the switch
  // below and turn up in the output the patterns are matched against.
  std::fflush(stdout);
  dup2(2, 1);
  // The arithmetic flags come with the process. One left set by earlier work would make WQSTOP
  // report a problem and exit with 1.
  std::feclearexcept(FE_ALL_EXCEPT);
  testing_support::start_terminal_only();
}

// A status of blanks means success. The pattern is anchored at both ends, so any further output
// fails the test.
TEST(Stop, SuccessExitsZero) {
  EXPECT_EXIT(
      {
        start_child();
        WQSTOP(std::string(70, ' '));
      },
      ::testing::ExitedWithCode(0), "^  \n  \\(The program has completed without error.\\)\n  \n$");
}

// The "E-" prefix alone decides the exit code; the anchored pattern also shows that the error text
// is not repeated in the closing lines.
TEST(Stop, ErrorExitsOne) {
  EXPECT_EXIT(
      {
        start_child();
        WQSTOP("E-Read error");
      },
      ::testing::ExitedWithCode(1), "^  \n  \\(The program terminated with an error.\\)\n  \n$");
}

// The occurrence is only recorded here, never reported with "m", and the status stays blank.
// WQSTOP must itself issue the warning, count it and name it as the last.
TEST(Stop, WarningsAreCountedAndTheLastIsShown) {
  // Duplicate headers under the policy "warn" are the last warning.
  EXPECT_EXIT(
      {
        start_child();
        std::string e;
        char fat = 'w';
        WQDPHS("s", fat, 'y', 0, e);
        WQSTOP(e);
      },
      ::testing::ExitedWithCode(0),
      "\n %%WARNING. There have been duplicate headers on at least one file.\n"
      " See the LOG file \\(if is one\\) for details.\n  \n  \n"
      "  \\(The program has completed without error.\\)\n"
      "  \\(There were         1 warnings.\\)\n"
      "  \\(If you have a LOG file, search for '%%W' to see them.\\)\n"
      "  \\(The last was:\n"
      "   'Have been duplicate headers'\\)\n  \n$");
}

// "st" sets the count directly, without any warning being issued. Blanks and digits together take
// ten characters: five blanks and 12345 here, nine blanks and 1 above.
TEST(Stop, WarningCountAfterAnErrorNamesNoLastWarning) {
  EXPECT_EXIT(
      {
        start_child();
        WQWRN("st", 12345);
        WQSTOP("E-Something");
      },
      ::testing::ExitedWithCode(1),
      "\\(The program terminated with an error.\\)\n"
      "  \\(There were     12345 warnings.\\)\n"
      "  \\(If you have a LOG file, search for '%%W' to see them.\\)\n  \n$");
}

// Ten digits would leave no blank before the number, so the line is worded without it.
TEST(Stop, WarningCountTooLargeToShow) {
  EXPECT_EXIT(
      {
        start_child();
        WQWRN("st", 1000000000);
        WQSTOP(" ");
      },
      ::testing::ExitedWithCode(0), "without error.\\)\n  \\(There have been warnings.\\)\n");
}

// The cut also takes the closing quote and bracket: the line ends straight after the 72nd w.
TEST(Stop, LastWarningIsCutTo75Characters) {
  EXPECT_EXIT(
      {
        start_child();
        WQWRN("st", 1);
        WQSTOP("W-" + std::string(100, 'w'));
      },
      ::testing::ExitedWithCode(0), "\n   '" + std::string(72, 'w') + "\n  \n$");
}

// volatile keeps the compiler from working out the quotient beforehand; the division must happen
// at run time to raise the flag that WQSTOP looks at.
TEST(Stop, DivisionByZeroFailsASuccessfulRun) {
  EXPECT_EXIT(
      {
        start_child();
        volatile float zero = 0.0f;
        volatile float r = 1.0f / zero;
        (void)r;
        WQSTOP(std::string(70, ' '));
      },
      ::testing::ExitedWithCode(1),
      "^ %% Have encountered the arithmetic problem:\n"
      "  division by zero\n  \n"
      "  \\(The program terminated with an error.\\)\n  \n$");
}

// 1e-30 squared is 1e-60, far below the smallest float, so the product underflows. The run still
// counts as successful.
TEST(Stop, UnderflowAloneIsNoProblem) {
  EXPECT_EXIT(
      {
        start_child();
        volatile float tiny = 1.0e-30f;
        volatile float r = tiny * tiny;
        (void)r;
        WQSTOP(std::string(70, ' '));
      },
      ::testing::ExitedWithCode(0), "^  \n  \\(The program has completed without error.\\)\n  \n$");
}

}  // namespace
}  // namespace novek
