// The options menu screen, the help headings and texts, and the DEBUG
// number dialogue (answers from a Stored-input file).
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/tempdir.h"
#include "files/units.h"
#include "host/hostfile.h"
#include "runctl/optmenu.h"
#include "runctl/runctl.h"
#include "support.h"

namespace novek {
namespace {

using testing_support::StdoutCapture;

// Checks the options menu, the help texts and the DEBUG number dialogue by their printed lines.
// The fixture starts in terminal-only mode and sets up the pool of units, which has to happen
// before an answer file can be opened on one. The dialogue reads its input from such a file
// instead of the keyboard. Units are closed after each test.
class Menu : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_support::start_terminal_only();
    int32_t u = 0;
    std::string e;
    WQUNIT("begin", u, e);
    dir_ = tmp_.path();
  }
  void TearDown() override { host::close_all_units(); }
  // Makes `text` the input of the run. The temporary stream closes at the end of its statement, so
  // the file is complete before it is opened for reading. `recovery` decides whether a bad answer
  // is skipped or ends the dialogue with an error.
  void answers(const std::string& text, bool recovery) {
    std::ofstream(dir_ + "/in.sti") << text;
    int32_t u = 0;
    std::string e;
    WQUNIT("new", u, e);
    host::OpenOptions o;
    ASSERT_EQ(host::open_unit(u, dir_ + "/in.sti", o), 0);
    WQSSTI('u', u, e);
    WQSREC(recovery ? 1 : 0);
  }
  testing::TempDir tmp_;
  std::string dir_;
};

TEST_F(Menu, ScreenMarksOptionsInEffect) {
  std::string e;
  StdoutCapture cap;
  WQDBOP("Vantrel", "top", 1, 0, 'a', 1, 0, e);
  const auto lines = cap.lines();
  ASSERT_EQ(lines.size(), 11u);
  EXPECT_EQ(lines[2], "  " + std::string(60, '+'));
  EXPECT_EQ(lines[5], "                    Vantrel OPTIONS");
  // Blanks take the place of the arrow on options that are off, so the names stay in the same
  // columns.
  EXPECT_EQ(lines[8], "   --> BAT Run in batch              STI Take inputs from a Stored-input file");
  EXPECT_EQ(lines[9], "       BPR Brief prompts         --> SIF Store inputs on a file");
  EXPECT_EQ(lines[10], "       LOG Output to log file    --> ASI Add to incomplete Stored-input file");
  StdoutCapture cap2;
  WQDBOP(" ", "middle", 0, 0, 'n', 0, 0, e);
  EXPECT_EQ(std::string(trim_right(e)), "E-Unexpected PART");
}

TEST_F(Menu, HelpHeadingAndTextLength) {
  std::vector<std::string> lines(24, std::string(79, ' '));
  std::string e;
  WQBHM("BAT", "Run in batch", 79, lines, e);
  EXPECT_EQ(lines[0], std::string(79, ' '));
  // The heading fills the width exactly: 1 + 14 + 19 + 44 + 1 = 79. It goes into the second line,
  // and the first stays blank.
  const std::string want = " " + std::string(14, '=') + " BAT  Run in batch " + std::string(44, '=') + " ";
  EXPECT_EQ(lines[1], want);
  EXPECT_EQ(lines[1].size(), 79u);
  // The help of one option: the heading, its lines and the return line.
  StdoutCapture cap;
  WQBHOP("bpr", 0, e);
  const auto out = cap.lines();
  EXPECT_FALSE(is_error(e));
  // Lines 1 to 11 of its array, then a blank line, the return line, a blank line.
  ASSERT_EQ(out.size(), 14u);
  EXPECT_EQ(out[12], "  End of help - Returned to main menu");
}

TEST_F(Menu, DebugNumbers) {
  // Announces three numbers, then gives 2, 0 and 7. With five options only 2 is valid, so the
  // second entry becomes 1 and the 9s elsewhere become 0.
  answers("3\n2 0 7\n", true);
  std::vector<int32_t> list(5, 9);
  std::string e;
  StdoutCapture cap;
  WQDBSL(5, list, e);
  const std::string out = cap.text();
  EXPECT_FALSE(is_error(e)) << e;
  EXPECT_EQ(list, (std::vector<int32_t>{0, 1, 0, 0, 0}));
  EXPECT_NE(out.find(" DEBUG option number 0 is invalid and has been ignored."), std::string::npos) << out;
  EXPECT_NE(out.find(" DEBUG option number 7 is invalid and has been ignored."), std::string::npos);
  // Without recovery the 9 is an error, and the valid 1 after it is not applied.
  answers("2\n9 1\n", false);
  StdoutCapture cap2;
  WQDBSL(5, list, e);
  EXPECT_EQ(std::string(trim_right(e)), "E-Unexpected input in non-recovery mode");
  EXPECT_EQ(list[0], 0);  // the dialogue ended at the bad number
}

}  // namespace
}  // namespace novek
