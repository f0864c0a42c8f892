// The temporary log and its copy into a LOG file: the first free name,
// the copy of every line without the marker, long lines cut, the end of a
// temporary log that is not wanted, and the Report-file name lines.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/filelimit.h"
#include "files/units.h"
#include "host/hostfile.h"
#include "runctl/logfiles.h"
#include "runctl/runctl.h"
#include "support.h"

namespace novek {
namespace {

using testing_support::StdoutCapture;

// Runs in a fresh directory as the working directory.
class TempLog : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_support::start_terminal_only();
    int32_t u = 0;
    std::string e;
    WQUNIT("begin", u, e);
    char t[] = "/tmp/novek_log_XXXXXX";
    ASSERT_NE(mkdtemp(t), nullptr);
    dir_ = t;
    char cwd[PATH_MAX];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    old_ = cwd;
    ASSERT_EQ(chdir(dir_.c_str()), 0);
  }
  void TearDown() override {
    host::close_all_units();
    (void)!chdir(old_.c_str());
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  std::string read(const std::string& name) {
    std::ifstream in(dir_ + "/" + name);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::string dir_, old_;
};

TEST_F(TempLog, TakesFirstFreeNumberAndBecomesTheLog) {
  std::ofstream("wqxx1.log") << "another run\n";
  std::ofstream("wqxx2.log") << "another run\n";
  std::string e;
  StdoutCapture cap;
  WQTLOG("<TEST PROGRAM>", e);
  cap.text();
  ASSERT_FALSE(is_error(e)) << e;
  EXPECT_TRUE(std::filesystem::exists(dir_ + "/wqxx3.log"));
  char mode = 'n';
  int32_t unit = 0;
  WQLOG(mode, unit, e);
  EXPECT_EQ(mode, 'b');
  // The other runs' logs are untouched.
  EXPECT_EQ(read("wqxx1.log"), "another run\n");
  EXPECT_EQ(read("wqxx2.log"), "another run\n");
}

TEST_F(TempLog, CopiedIntoLogFileAndDeleted) {
  std::string e;
  {
    StdoutCapture cap;
    WQTLOG("<TEST PROGRAM>", e);
    for (int i = 1; i <= 200; ++i) WQTO1("line %i", " ", i, e);
    WQTOWE('t', 0, 'x', std::string(130, 'L'));
  }
  ASSERT_FALSE(is_error(e)) << e;
  int32_t lu = 0;
  WQUNIT("new", lu, e);
  host::OpenOptions o;
  o.status = host::OpenStatus::new_file;
  ASSERT_EQ(host::open_unit(lu, dir_ + "/run.log", o), 0);
  WQPLOG(lu, e);
  ASSERT_FALSE(is_error(e)) << e;
  WQSLOG(1, lu, 'b', e);
  host::close_unit(lu, true);
  EXPECT_FALSE(std::filesystem::exists(dir_ + "/wqxx1.log"));
  const std::string log = read("run.log");
  EXPECT_EQ(log.find("$$$XYXYXY$$$"), std::string::npos);
  EXPECT_EQ(log.find(" This Vantrel log file was created at "), 1u) << log.substr(0, 200);
  EXPECT_NE(log.find("  <TEST PROGRAM>\n"), std::string::npos);
  size_t at = 0;
  for (int i = 1; i <= 200; ++i) {
    const size_t p = log.find(" line " + std::to_string(i) + "\n", at);
    ASSERT_NE(p, std::string::npos) << i;
    at = p;
  }
  // A long line is copied as its first 100 characters.
  EXPECT_NE(log.find("\n " + std::string(99, 'L') + "\n"), std::string::npos);
}

// A LOG file that cannot take the lines of the temporary log (here the
// limit on a file's size of a forked child, which the LOG file has reached
// and the temporary log has not; a full disk refuses it alike) is refused
// as a new file that cannot be opened: named with the system's reason,
// nothing of it left (the file the run created goes, an earlier one it
// took holds nothing), and the temporary log stays the run's log, as it
// was, taking the refusal and the lines that follow.
TEST_F(TempLog, ALogFileThatCannotBeWrittenIsRefusedAndTheTemporaryLogStays) {
  for (const bool created : {true, false}) {
    SCOPED_TRACE(created ? "created" : "an earlier log");
    const std::string name = dir_ + "/full.log";
    struct rlimit now {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &now), 0);
    const std::string out = novek::testing::output_under_file_limit(now.rlim_cur, [&] {
      std::string e;
      WQTLOG("<TEST PROGRAM>", e);
      for (int i = 1; i <= 20; ++i) WQTO1("line %i", " ", i, e);
      const std::string before = read("wqxx1.log");
      // Room for the marker line and the refusal in the temporary log, none
      // for the LOG file's next line.
      const rlim_t limit = before.size() + 8192;
      if (!created) std::ofstream(name) << std::string(limit, 'x');
      int32_t lu = 0;
      WQUNIT("new", lu, e);
      host::OpenOptions o;
      o.status = created ? host::OpenStatus::new_file : host::OpenStatus::append;
      o.in_place = true;
      if (host::open_unit(lu, name, o) != 0) std::printf("NOT OPENED\n");
      if (created) host::write_line(lu, std::string(limit - 1, 'x'));
      const struct rlimit r = {limit, limit};
      if (::setrlimit(RLIMIT_FSIZE, &r) != 0) std::printf("NO LIMIT\n");
      const bool taken = WQPLOG(lu, e);
      const bool same = read("wqxx1.log").substr(0, before.size()) == before;
      WQTO("after the refusal", e);
      char mode = 'n';
      int32_t unit = 0;
      WQLOG(mode, unit, e);
      std::printf("\nRESULT %d %d %d %c [%s]\n", taken, same, unit != lu && unit != 0, mode, e.c_str());
      std::printf("TAIL %s", read("wqxx1.log").substr(before.size()).c_str());
    });
    EXPECT_NE(out.find("\nRESULT 0 1 1 b []\n"), std::string::npos) << out;
    EXPECT_NE(out.find("      (IOSTAT value is " + std::to_string(EFBIG) + ".)\n"), std::string::npos) << out;
    EXPECT_NE(out.find(" %% The file system gives this message for the status:\n " + std::string(std::strerror(EFBIG))),
              std::string::npos)
        << out;
    EXPECT_NE(out.find(" **UNABLE TO OPEN NEW FILE '" + name + "'."), std::string::npos) << out;
    EXPECT_EQ(out.find("Is the disk full?"), std::string::npos) << out;
    // The refusal and the lines after it are in the temporary log.
    const size_t tail = out.find("TAIL ");
    ASSERT_NE(tail, std::string::npos) << out;
    EXPECT_NE(out.find(" **UNABLE TO OPEN NEW FILE '" + name + "'.", tail), std::string::npos) << out;
    EXPECT_NE(out.find(" after the refusal\n", tail), std::string::npos) << out;
    EXPECT_EQ(out.find("$$$XYXYXY$$$"), std::string::npos) << out;
    EXPECT_EQ(std::filesystem::exists(name), !created);
    if (!created) {
      EXPECT_EQ(std::filesystem::file_size(name), 0u);
    }
    std::filesystem::remove(name);
    std::filesystem::remove(dir_ + "/wqxx1.log");
  }
}

// A LOG file that can take no more lines (here the limit on a file's size
// of a forked child; a full disk refuses it alike), whichever writer meets
// it first, is reported once: from that line on the run writes to the
// terminal only, the line that failed included, the LOG file is written
// no more (not even by a writer aimed at its unit), and the stop names it
// as holding the output up to that line, never as holding the run.
TEST_F(TempLog, ALogFileThatTakesNoMoreLinesIsReportedOnceAndTheTerminalTakesTheRest) {
  const struct {
    char mode;        // 'b' LOG file and terminal, 'l' LOG file only
    bool plain;       // the first failing line is written straight (WQTOWE), else as a message
  } cases[] = {{'b', false}, {'l', false}, {'b', true}, {'l', true}};
  const rlim_t limit = 2000;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(1, c.mode) + (c.plain ? " straight" : " message"));
    const std::string name = dir_ + "/run.log";
    std::filesystem::remove(name);
    const std::string out = novek::testing::output_under_file_limit(limit, [&] {
      std::string e;
      int32_t lu = 0;
      WQUNIT("new", lu, e);
      host::OpenOptions o;
      o.status = host::OpenStatus::new_file;
      o.in_place = true;  // each line written out at once
      if (host::open_unit(lu, name, o) != 0) std::printf("NOT OPENED\n");
      WQSLOG(1, lu, c.mode, e);
      int i = 1;
      for (; i <= 1000 && log_cut_short() == 0; ++i) {
        const std::string line = "line " + std::to_string(i) + std::string(20, '.');
        if (c.plain) {
          WQTOWE('t', 0, 'x', line);
        } else {
          WQTO(line, e);
        }
      }
      const std::string after_cut = read("run.log");
      const std::string failed_with = e;
      e.clear();
      WQTO("after the cut", e);
      WQTOWE('t', 0, 'x', "also after the cut");
      std::string to_unit;
      WQTOW('f', lu, 'a', "aimed at the unit", to_unit);
      char mode = ' ';
      int32_t unit = 0;
      WQLOG(mode, unit, e);
      std::printf("\nRESULT %d %d %c [%s] [%s] [%s] %d\n", i - 1, log_cut_short() == lu, mode, failed_with.c_str(),
                  e.c_str(), to_unit.c_str(), read("run.log") == after_cut);
      std::fflush(stdout);
      WQSTOP("E-WRITE ERROR in WQTOW");
    });
    const size_t result = out.find("\nRESULT ");
    ASSERT_NE(result, std::string::npos) << out;
    int failed = 0;
    ASSERT_EQ(std::sscanf(out.c_str() + result, "\nRESULT %d", &failed), 1) << out;
    const std::string want = " 1 n [" + std::string(c.plain ? "" : "E-WRITE ERROR in WQTOW ") + "] [] [] 1\n";
    EXPECT_EQ(out.substr(out.find(' ', result + 8), want.size()), want) << out;
    // One report of the failure, with the file and the system's reason.
    EXPECT_EQ(out.find("** ERROR during write to unit number"), out.rfind("** ERROR during write to unit number"))
        << out;
    EXPECT_NE(out.find(std::strerror(EFBIG)), std::string::npos) << out;
    EXPECT_NE(out.find("     '" + name + "'.)\n  (The LOG file takes no more lines: the run writes to the terminal "
                       "only.)\n"),
              std::string::npos)
        << out;
    // The terminal shows every line from the one that failed on (with the
    // LOG file alone, none before it), each once.
    const std::string lines = "\n" + out;
    for (int i = 1; i <= failed; ++i) {
      const std::string line = "\n line " + std::to_string(i) + std::string(20, '.') + "\n";
      const size_t at = lines.find(line);
      EXPECT_EQ(at != std::string::npos, c.mode == 'b' || i == failed) << i << "\n" << out;
      if (at != std::string::npos) {
        EXPECT_EQ(at, lines.rfind(line)) << i << "\n" << out;
      }
    }
    EXPECT_LT(lines.find("\n line " + std::to_string(failed) + "."), lines.find("** ERROR during write")) << out;
    EXPECT_NE(out.find("\n after the cut\n"), std::string::npos) << out;
    EXPECT_NE(out.find("\n also after the cut\n"), std::string::npos) << out;
    EXPECT_EQ(out.find("aimed at the unit"), std::string::npos) << out;
    // The LOG file holds the lines before the one that failed, nothing after.
    const std::string log = read("run.log");
    EXPECT_LE(log.size(), limit);
    EXPECT_NE(log.find("\n line " + std::to_string(failed - 1) + std::string(20, '.') + "\n"), std::string::npos);
    EXPECT_EQ(log.find("after the cut"), std::string::npos);
    EXPECT_EQ(log.find("This run ended"), std::string::npos);
    // The stop: the terminal's closing lines, the LOG file named for what it holds.
    EXPECT_NE(out.find("  (The program terminated with an error.)\n"), std::string::npos) << out;
    EXPECT_EQ(out.find("Output has also been written"), std::string::npos) << out;
    EXPECT_NE(out.find(" (Output up to the line that could not be written has been written to log file\n  '" + name +
                       "'.)\n"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("CHILD FAILED 256"), std::string::npos) << out;
  }
}

TEST_F(TempLog, EndedWhenNoLogFileChosen) {
  std::string e;
  StdoutCapture cap;
  WQTLOG("<TEST PROGRAM>", e);
  int32_t on = 1;
  WQTLG(on, 0, e);
  EXPECT_FALSE(is_error(e)) << e;
  EXPECT_EQ(on, 0);
  EXPECT_FALSE(std::filesystem::exists(dir_ + "/wqxx1.log"));
  char mode = 'b';
  int32_t unit = 0;
  WQLOG(mode, unit, e);
  EXPECT_EQ(mode, 'n');
  // Kept on request.
  WQTLOG("<TEST PROGRAM>", e);
  on = 1;
  WQTLG(on, 1, e);
  EXPECT_TRUE(std::filesystem::exists(dir_ + "/wqxx1.log"));
  WQLOG(mode, unit, e);
  EXPECT_EQ(mode, 'b');
}

TEST_F(TempLog, ReportLinesOnlyWithReportFile) {
  std::string e;
  WQFNRP("STI file", 3, e);  // no Report file: nothing, no error
  EXPECT_FALSE(is_error(e));
  int32_t ru = 0, fu = 0;
  WQUNIT("new", ru, e);
  WQUNIT("new", fu, e);
  host::OpenOptions o;
  o.status = host::OpenStatus::new_file;
  ASSERT_EQ(host::open_unit(ru, dir_ + "/rep.txt", o), 0);
  ASSERT_EQ(host::open_unit(fu, dir_ + "/data.txt", o), 0);
  WQSRPT(1, ru);
  WQFNRP("bcv file", fu, e);
  EXPECT_FALSE(is_error(e));
  StdoutCapture cap;
  WQFNRP("display file", 77, e);  // no file on the unit
  EXPECT_EQ(std::string(trim_right(e)), "E-INQUIRE ERROR");
  host::close_unit(ru, true);
  EXPECT_EQ(read("rep.txt"), "bcv file = " + dir_ + "/data.txt\n");
}

}  // namespace
}  // namespace novek
