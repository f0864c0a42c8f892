// How a failed run of the generated example ends: the error-exit line
// " %% The run stopped with the error '...'." comes exactly when the error's
// own messages gave no "%% " line.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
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

}  // namespace
}  // namespace novek::driver_test
