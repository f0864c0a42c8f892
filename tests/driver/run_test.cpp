// Runs the novek program as a user would on Command files it cannot use:
// missing, empty, unreadable (a directory) and random bytes. Each run ends
// with exit code 1, a " %% " message and the error trace down to the main
// program, and leaves nothing in its directory but its input and its LOG
// file; the input is not changed.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "driver_support.h"

namespace novek::driver_test {
namespace {

struct BadCommandFile {
  const char* title;
  std::function<void(const TempDir&)> make;  // makes run.cmf (or not)
  std::vector<std::string> trace;            // trace lines in this order
};

void PrintTo(const BadCommandFile& c, std::ostream* os) { *os << c.title; }

std::string noise() {
  std::mt19937 gen(20261227);
  std::string s(4000, '\0');
  for (char& c : s) c = static_cast<char>(gen() & 0xff);
  return s;
}

class BadCommandFiles : public ::testing::TestWithParam<BadCommandFile> {};

TEST_P(BadCommandFiles, ExitOneWithMessageAndTraceAndOnlyTheLog) {
  const BadCommandFile& c = GetParam();
  TempDir dir;
  ASSERT_FALSE(dir.path().empty());
  c.make(dir);
  const std::vector<std::string> before = dir.files();
  const std::string input = std::filesystem::is_regular_file(dir.file("run.cmf")) ? dir.read("run.cmf") : "";
  const RunResult r = run_novek(dir, "-cmf run.cmf", "");
  EXPECT_EQ(r.code, 1) << r.out;
  EXPECT_NE(r.out.find(" %% "), std::string::npos) << r.out;
  const size_t at = expect_in_order(r.out, c.trace);
  EXPECT_NE(r.out.find("(ERROR RETURN FROM ROUTINE: Main Program)", at), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("(The program terminated with an error.)"), std::string::npos);
  EXPECT_EQ(r.out.find("completed without error"), std::string::npos);
  std::vector<std::string> after = dir.files(), expected = before;
  expected.push_back("wqxx1.log");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(after, expected);
  if (!input.empty()) {
    EXPECT_EQ(dir.read("run.cmf"), input);
  }
  // The LOG file holds the same error trace.
  EXPECT_NE(dir.read("wqxx1.log").find("(ERROR RETURN FROM ROUTINE: Main Program)"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadCommandFiles,
    ::testing::Values(
        BadCommandFile{"missing", [](const TempDir&) {},
                       {"**UNABLE TO OPEN FILE 'run.cmf'.", "(ERROR RETURN FROM ROUTINE: KMCOP )",
                        "(E-Unable to open Command file)"}},
        BadCommandFile{"unreadable", [](const TempDir& d) { std::filesystem::create_directory(d.file("run.cmf")); },
                       {"(ERROR RETURN FROM ROUTINE: KMCOP )", "(E-Unable to open Command file)"}},
        // An empty file is a Command file without statements: refused,
        // before the run looks for any other file.
        BadCommandFile{"empty", [](const TempDir& d) { d.write("run.cmf", ""); },
                       {"holds no statement.", "(E-Command file without statements)",
                        "(ERROR RETURN FROM ROUTINE: KMRCMF)"}},
        BadCommandFile{"random bytes", [](const TempDir& d) { d.write("run.cmf", noise()); },
                       {"(ERROR RETURN FROM ROUTINE: KMRCMF)"}}));

}  // namespace
}  // namespace novek::driver_test
