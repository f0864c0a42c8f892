// How a failed run of the generated example ends: the error-exit line
// " %% The run stopped with the error '...'." comes exactly when the error's
// own messages gave no "%% " line; no temporary log outlives a run that
// asked for a LOG file or could not write to its terminal; bytes of a
// damaged input that are control characters reach the terminal and the LOG
// file escaped.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "driver_support.h"

namespace novek::driver_test {
namespace {

// The example of 3 regions and 5 commodities in DIR.
void generate(const TempDir& dir) {
  const std::string cmd = "cd '" + dir.path() + "' && '" + NOVEK_EXAMPLE_EXE +
                          "' --regions 3 --commodities 5 --seed 1 --out . > /dev/null 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
}

// The example's folder, made once for the tests of this file; each test
// works in a copy of it.
const TempDir& example() {
  static const TempDir* dir = [] {
    auto* d = new TempDir;
    generate(*d);
    return d;
  }();
  return *dir;
}

void copy_example(const TempDir& to) {
  for (const std::string& f : example().files()) to.write(f, example().read(f));
}

size_t count_of(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// The lines of TEXT with LINE inserted after line N (0: before the first).
std::string insert_line(const std::string& text, size_t n, const std::string& line) {
  size_t at = 0;
  for (size_t k = 0; k < n && at != std::string::npos; ++k) {
    at = text.find('\n', at);
    if (at != std::string::npos) ++at;
  }
  if (at == std::string::npos) at = text.size();
  return text.substr(0, at) + line + "\n" + text.substr(at);
}

std::vector<std::string> temporary_logs(const TempDir& dir) {
  std::vector<std::string> r;
  for (const std::string& f : dir.files())
    if (f.rfind("wqx", 0) == 0) r.push_back(f);
  return r;
}

// ---- the error-exit line ------------------------------------------------

struct ExitLineCase {
  const char* name;
  const char* cmf_lines;  // added at the end of johansen.cmf (its second shock dropped)
  size_t after_line;      // 0: at the end; else inserted after this line
  const char* args;       // the command line ("" for -cmf run.cmf)
  const char* error;      // the error the run stops with
  const char* own;        // the error's own "%% " line, "" for none
};

void PrintTo(const ExitLineCase& c, std::ostream* os) { *os << c.name; }

class ErrorExitLine : public ::testing::TestWithParam<ExitLineCase> {};

TEST_P(ErrorExitLine, ComesExactlyWhenTheErrorGaveNoMessageOfItsOwn) {
  const ExitLineCase& c = GetParam();
  TempDir dir;
  copy_example(dir);
  std::string cmf = dir.read("johansen.cmf");
  const size_t shock = cmf.find("shock afreg = uniform 2 ;\n");
  ASSERT_NE(shock, std::string::npos);
  cmf.erase(shock, std::string("shock afreg = uniform 2 ;\n").size());
  cmf = c.after_line == 0 ? cmf + c.cmf_lines : insert_line(cmf, c.after_line, c.cmf_lines);
  dir.write("run.cmf", cmf);
  const RunResult r = run_novek(dir, *c.args ? c.args : "-cmf run.cmf", "");
  EXPECT_EQ(r.code, 1) << r.out;
  EXPECT_NE(r.out.find(std::string("(") + c.error + ")"), std::string::npos) << r.out;
  // The line is " %% The run stopped with the error 'E-...'.", broken
  // before the error's text when it does not fit.
  const std::string exit_line = " %% The run stopped with the error";
  const size_t at = r.out.find(exit_line);
  if (*c.own) {
    EXPECT_NE(r.out.find(c.own), std::string::npos) << r.out;
    EXPECT_EQ(at, std::string::npos) << r.out;
  } else {
    EXPECT_EQ(count_of(r.out, exit_line), 1u) << r.out;
    ASSERT_NE(at, std::string::npos) << r.out;
    // After the trace of the main program, naming the error.
    EXPECT_GT(at, r.out.find("(ERROR RETURN FROM ROUTINE: Main Program)")) << r.out;
    const size_t named = r.out.find(std::string("'") + c.error + "'.", at);
    EXPECT_LE(named, at + exit_line.size() + 8) << r.out.substr(at, 200);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ErrorExitLine,
    ::testing::Values(
        // A line of information just before an error that says nothing of
        // its own.
        ExitLineCase{"InformationThenShockFileMissing",
                     "statements to shock variable with none exogenous are ok = yes ;\n"
                     "shock psave = select from file nosuch.shk ;\n",
                     0, "", "E-Shock file not opened", ""},
        ExitLineCase{"InformationThenShockValueNotAsExpected",
                     "statements to shock variable with none exogenous are ok = yes ;\n"
                     "shock psave = select from uniform 1 ;\n",
                     0, "", "E-problem converting character to real in shock command", ""},
        // The wrong statement is reported as the reading goes on; the
        // reading's own error, wherever the statement stands, says
        // nothing more than where to look.
        ExitLineCase{"UnknownKeywordNinthStatement", "frobnicate = yes ;", 8, "", "E-Error in command file input", ""},
        ExitLineCase{"UnknownKeywordLastStatement", "frobnicate = yes ;\n", 0, "", "E-Error in command file input",
                     ""},
        // Errors with a message of their own.
        ExitLineCase{"ShockValueNotANumber", "shock afreg = uniform abc ;\n", 0, "",
                     "E-problem converting character to real in shock command",
                     "%% Expected a real number but found 'abc'."},
        ExitLineCase{"DisplayWidthOutOfRange", "display width = 10 ;\n", 0, "", "E-Unexpected input in non-recovery mode",
                     "%% Display width must be between 70 and 200."},
        ExitLineCase{"LogFileIsTheCommandFile", "", 0, "-cmf run.cmf -log run.cmf", "E-LOG file is an input file",
                     "%% The LOG file '"}),
    [](const ::testing::TestParamInfo<ExitLineCase>& i) { return std::string(i.param.name); });

// ---- the temporary log ----------------------------------------------------

struct LogCase {
  const char* name;
  const char* limit;     // shell command before the run ("" for none)
  const char* redirect;  // of the run's standard output and error
  bool log_is_a_folder;  // the LOG file's name taken by a folder, as by the run that won a clash
};

void PrintTo(const LogCase& c, std::ostream* os) { *os << c.name; }

class TemporaryLog : public ::testing::TestWithParam<LogCase> {};

// Each run asks for run.log and fails: on its first line for the terminal
// (standard output full or closed), on the first line of its temporary log
// (no file may grow, as on a full disk), or at the LOG file it cannot
// create.
TEST_P(TemporaryLog, NoneOutlivesAFailedRunThatAskedForALog) {
  const LogCase& c = GetParam();
  TempDir dir;
  copy_example(dir);
  if (c.log_is_a_folder) std::filesystem::create_directory(dir.file("run.log"));
  const std::string cmd = "cd '" + dir.path() + "' && (" + c.limit + " '" + NOVEK_EXE +
                          "' -cmf johansen.cmf -log run.log < /dev/null " + c.redirect + ")";
  const int rc = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(rc));
  EXPECT_EQ(WEXITSTATUS(rc), 1);
  EXPECT_EQ(temporary_logs(dir), std::vector<std::string>{});
  // No file of the run but the LOG file, which got nothing but its own lines.
  std::vector<std::string> left = dir.files(), inputs = example().files();
  std::vector<std::string> extra;
  std::set_difference(left.begin(), left.end(), inputs.begin(), inputs.end(), std::back_inserter(extra));
  for (const std::string& f : extra) EXPECT_TRUE(f == "run.log" || f == "out.txt") << f;
  if (!c.log_is_a_folder && dir.exists("run.log")) {
    const std::string log = dir.read("run.log");
    EXPECT_EQ(log.find("\n This Vantrel log file was created at "), 0u) << log.substr(0, 300);
  }
  // What the terminal got never names a temporary log.
  if (dir.exists("out.txt")) {
    const std::string out = dir.read("out.txt");
    EXPECT_NE(out.find("(The program terminated with an error.)"), std::string::npos) << out;
    EXPECT_EQ(out.find("wqx"), std::string::npos) << out;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, TemporaryLog,
                         ::testing::Values(LogCase{"StandardOutputFull", "", "> /dev/full 2>&1", false},
                                           LogCase{"StandardOutputClosed", "", ">&- 2>&-", false},
                                           LogCase{"StandardOutputClosedErrorFull", "", ">&- 2>/dev/full", false},
                                           LogCase{"NoFileMayGrow", "ulimit -f 0;", "> /dev/null 2>&1", false},
                                           LogCase{"LogNameTaken", "", "> out.txt 2>&1", true}),
                         [](const ::testing::TestParamInfo<LogCase>& i) { return std::string(i.param.name); });

// ---- control bytes of a damaged file ----------------------------------------

// The name in the range record of coefficient C00004 on the Auxiliary
// Statement file (the record its range check reads, just before the action
// code "cv" of the next check) damaged into "C00", the escape and the bell
// bytes, and "4": the range check names it with those bytes escaped, on the
// terminal and in the LOG file, and neither gets a control byte raw.
TEST(DamagedInput, ControlBytesOfANameAreShownEscaped) {
  TempDir dir;
  copy_example(dir);
  std::string axs = dir.read("novek.axs");
  size_t at = 0;
  for (at = axs.find("C00004      "); at != std::string::npos; at = axs.find("C00004      ", at + 1))
    if (axs.substr(at + 12, 20).find("cv") != std::string::npos) break;
  ASSERT_NE(at, std::string::npos);
  axs[at + 3] = '\x1b';
  axs[at + 4] = '\x07';
  dir.write("novek.axs", axs);
  const RunResult r = run_novek(dir, "-cmf johansen.cmf -log run.log", "");
  EXPECT_EQ(r.code, 0) << r.out.substr(r.out.size() > 3000 ? r.out.size() - 3000 : 0);
  const std::string line = R"(  (Checking that values of 'C00\x1b\x074' are in the required range.))";
  const std::string log = dir.read("run.log");
  for (const std::string* text : {&r.out, &log}) {
    EXPECT_EQ(count_of(*text, line), 1u);
    for (const char c : *text) {
      const auto b = static_cast<unsigned char>(c);
      EXPECT_TRUE(b >= 0x20 || b == '\n' || b == '\t') << static_cast<int>(b);
      if (b < 0x20 && b != '\n' && b != '\t') break;
    }
  }
}

}  // namespace
}  // namespace novek::driver_test
