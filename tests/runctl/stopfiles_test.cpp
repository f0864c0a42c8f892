// The stop routine's handling of the Report, LOG and delete-if files: the
// child process ends through the stop routine, the parent then reads what
// it left on disk.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cfenv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/hostfile.h"
#include "runctl/runctl.h"
#include "support.h"

namespace novek {
namespace {

namespace fs = std::filesystem;

// Gives each test a directory of its own. The names are made in the parent before the child
// starts, so both processes mean the same file and the parent can read it after the child has
// ended.
class StopFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // A writable array and not a pointer to a literal, because mkdtemp replaces the X characters
    // in place.
    char tmpl[] = "/tmp/novek-stop-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string path(const std::string& name) const { return (fs::path(dir_) / name).string(); }

  // Line ends are dropped. A file that cannot be opened gives an empty list, which fails the
  // comparisons with expected lines.
  static std::vector<std::string> read_lines(const std::string& name) {
    std::vector<std::string> out;
    std::ifstream in(name);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
  }

  std::string dir_;
};

// The child's start: terminal output to standard error, a clean run.
void start_child() {
  std::fflush(stdout);
  dup2(2, 1);
  // Without this a flag inherited from the parent would turn a successful run into an arithmetic
  // error.
  std::feclearexcept(FE_ALL_EXCEPT);
  testing_support::start_terminal_only();
}

void open_text(int unit, const std::string& name) {
  host::OpenOptions o;
  o.status = host::OpenStatus::new_file;
  o.form = host::Form::text;
  // Code 3 is neither the 0 nor the 1 the tests expect of WQSTOP, so a failed open in the child
  // cannot pass for an outcome of the run.
  if (host::open_unit(unit, name, o) != 0) std::_Exit(3);
}

// The status handed over is blank. WQSTOP finds the division by zero, makes an error of it, and
// that error must reach the Report file after the "[Result]" line already there.
TEST_F(StopFiles, ReportFileGetsTheErrorOfAnArithmeticProblem) {
  const std::string report = path("run.rpt");
  EXPECT_EXIT(
      {
        start_child();
        open_text(40, report);
        WQSRPT(1, 40);
        WQTOWE('f', 40, 'a', "[Result]");
        volatile float zero = 0.0f;
        volatile float r = 1.0f / zero;
        (void)r;
        WQSTOP(std::string(70, ' '));
      },
      ::testing::ExitedWithCode(1), "division by zero\n  \n  \\(The program terminated with an error.\\)");
  EXPECT_EQ(read_lines(report), (std::vector<std::string>{"[Result]", "Status = error", "Error = E-Arithmetic problem"}));
}

TEST_F(StopFiles, ReportFileOfASuccessfulRun) {
  const std::string report = path("ok.rpt");
  EXPECT_EXIT(
      {
        start_child();
        open_text(40, report);
        WQSRPT(1, 40);
        WQSTOP(std::string(70, ' '));
      },
      ::testing::ExitedWithCode(0), "completed without error");
  // No heading was written in this run, so the status line stands alone, with no "Error" line
  // after it.
  EXPECT_EQ(read_lines(report), (std::vector<std::string>{"Status = ok"}));
}

// A run with a delete-if-ok or delete-if-error file open on unit 41.
void run_with_delete_file(bool ok_file, bool error, const std::string& name) {
  // Must come first: the start-up settings clear both delete-if entries and would undo the WQDFRO
  // call below.
  start_child();
  open_text(41, name);
  std::string e;
  // WQDFRO takes the name by a reference it may write to, so it gets a copy of the const argument.
  std::string n = name;
  int32_t flag = 1;
  int32_t unit = 41;
  WQDFRO(ok_file ? "so" : "se", flag, unit, n, e);
  WQSTOP(error ? "E-Failed" : " ");
}

TEST_F(StopFiles, DeleteIfFilesFollowTheOutcome) {
  struct Case {
    bool ok_file;
    bool error;
    bool deleted;
  };
  // The file goes when its kind matches the outcome. A delete-if-error file is kept after a good
  // run (false, false) and deleted after a failed one (false, true).
  const Case cases[] = {{true, false, true}, {true, true, false}, {false, false, false}, {false, true, true}};
  for (const Case& c : cases) {
    // Each case has its own name, such as "ok-s.sl4" or "err-e.sl4", so a file kept by one case
    // cannot disturb the next.
    const std::string name = path(std::string(c.ok_file ? "ok" : "err") + (c.error ? "-e" : "-s") + ".sl4");
    const std::string said = c.ok_file ? "\\(Ran ok so deleting specified file\\)\n \\(Specified file is "
                                       : "\\(Ran with error so deleting specified file\\)\n \\(Specified file is ";
    // For a kept file the pattern starts at the beginning of the output, so a deletion message
    // ahead of the closing lines would fail it.
    const std::string expect = c.deleted ? said + name + "\n" : std::string("^  \n  \\(The program");
    EXPECT_EXIT(
        run_with_delete_file(c.ok_file, c.error, name),
        ::testing::ExitedWithCode(c.error ? 1 : 0), expect);
    EXPECT_EQ(fs::exists(name), !c.deleted) << name;
  }
}

// With the silent flag set the terminal must stay empty, hence the pattern "^$", while the LOG
// file still receives the closing lines.
TEST_F(StopFiles, SilentRunWritesTheClosingLinesToTheLogOnly) {
  const std::string log = path("silent.log");
  EXPECT_EXIT(
      {
        start_child();
        std::string e;
        open_text(42, log);
        WQSSIL(1);
        WQSLOG(1, 42, 'l', e);
        WQSTOP(e);
      },
      ::testing::ExitedWithCode(0), "^$");
  const std::vector<std::string> l = read_lines(log);
  // Stops the test on a wrong count, since the checks below index the lines directly.
  ASSERT_EQ(l.size(), 5u);
  EXPECT_EQ(l[0], "  ");
  EXPECT_EQ(l[1], "  (The program has completed without error.)");
  EXPECT_EQ(l[2], "  ");
  EXPECT_EQ(l[3], "  ");
  EXPECT_EQ(l[4].substr(0, 20), "  This run ended at ") << l[4];
  // What follows "ended at" changes from run to run, so the line is checked by its first 20
  // characters and its length of 43.
  EXPECT_EQ(l[4].size(), 2u + 15u + 26u) << l[4];
}

// The letter "l" sends ordinary output to the LOG file alone. The anchored pattern shows that the
// WQTOWE line stays off the terminal, while the closing lines appear there followed by the name of
// the LOG file.
TEST_F(StopFiles, LogOnlyRunShowsTheClosingLinesOnTheTerminalToo) {
  const std::string log = path("the-log-file-of-this-run.log");
  EXPECT_EXIT(
      {
        start_child();
        std::string e;
        open_text(42, log);
        WQSLOG(1, 42, 'l', e);
        WQTOWE('t', 0, 'x', "only in the log");
        WQSTOP(e);
      },
      ::testing::ExitedWithCode(0),
      "^  \n  \\(The program has completed without error.\\)\n  \n  \n"
      " \\(Output has also been written to log file\n  '" + log + "'.\\)\n$");
  const std::vector<std::string> l = read_lines(log);
  // One line more than in the silent run: the WQTOWE line comes first and moves the completion
  // line from index 1 to 2.
  ASSERT_EQ(l.size(), 6u);
  EXPECT_EQ(l[0], " only in the log");
  EXPECT_EQ(l[2], "  (The program has completed without error.)");
}

}  // namespace
}  // namespace novek
