// The command-line switches of novek (-sti, -cmf, -log, -lon, -los) and
// their clashes: terminal output, LOG and Report files and the exit code,
// against golden texts; the temporary log never outlives the run.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "driver_support.h"

namespace novek::driver_test {
namespace {

// A Stored-input file with a comment line, a comment after an answer, a
// Report file and the end of the options menu.
const char* kStored =
    "! a comment line\n"
    "rpt ! ask for a Report file\n"
    "rep.txt\n"
    "\n";

struct SwitchCase {
  const char* name;                          // golden file stem
  std::map<std::string, std::string> files;  // input files made first
  const char* args;
  const char* input;                     // standard input
  int code;                              // exit code
  std::vector<std::string> outputs;      // files compared with goldens
  std::vector<std::string> left;         // exactly the files left afterwards
};

void PrintTo(const SwitchCase& c, std::ostream* os) { *os << c.name; }

class Switches : public ::testing::TestWithParam<SwitchCase> {};

TEST_P(Switches, Run) {
  const SwitchCase& c = GetParam();
  TempDir dir;
  ASSERT_FALSE(dir.path().empty());
  for (const auto& [name, text] : c.files) dir.write(name, text);
  const RunResult r = run_novek(dir, c.args, c.input);
  EXPECT_EQ(r.code, c.code) << r.out;
  expect_golden(std::string(c.name) + ".out", normalise(r.out, dir));
  for (const std::string& f : c.outputs) {
    ASSERT_TRUE(dir.exists(f)) << f;
    expect_golden(std::string(c.name) + "." + f, normalise(dir.read(f), dir));
  }
  EXPECT_EQ(dir.files(), c.left);
  // Input files are never changed.
  for (const auto& [name, text] : c.files) EXPECT_EQ(dir.read(name), text) << name;
}

INSTANTIATE_TEST_SUITE_P(
    Matrix, Switches,
    ::testing::Values(
        // No case has Auxiliary files: a run whose switches are good stops
        // at the missing Auxiliary files of the default root, with exit
        // code 1, and keeps its temporary log unless a LOG file is named.
        SwitchCase{"plain", {}, "", "\n", 1, {}, {"wqxx1.log"}},
        SwitchCase{"sti", {{"s.sti", kStored}}, "-sti s.sti", "", 1, {"rep.txt"}, {"rep.txt", "s.sti", "wqxx1.log"}},
        SwitchCase{"sti_log", {{"s.sti", kStored}}, "-sti s.sti -log run.log", "", 1,
                   {"run.log", "rep.txt"}, {"rep.txt", "run.log", "s.sti"}},
        SwitchCase{"sti_lon", {{"s.sti", kStored}}, "-lon run.log -sti s.sti", "", 1,
                   {"run.log"}, {"rep.txt", "run.log", "s.sti"}},
        SwitchCase{"los_sti", {{"s.sti", kStored}}, "-los run.log -STI s.sti", "", 1,
                   {"run.log"}, {"rep.txt", "run.log", "s.sti"}},
        SwitchCase{"cmf", {{"m.cmf", "! a Command file\n"}}, "-cmf m.cmf", "", 1, {}, {"m.cmf", "wqxx1.log"}},
        SwitchCase{"cmf_log", {{"m.cmf", "! a Command file\n"}}, "-cmf m.cmf -log run.log", "", 1,
                   {"run.log"}, {"m.cmf", "run.log"}},
        SwitchCase{"quoted", {{"my s.sti", kStored}}, "-sti '\"my s.sti\"'", "", 1, {},
                   {"my s.sti", "rep.txt", "wqxx1.log"}},
        // After an error the temporary log is kept: it is the run's log;
        // but a refused command line runs nothing and leaves none.
        SwitchCase{"sti_error", {{"s.sti", "rpt\nrep.txt\nxyz\n"}}, "-sti s.sti", "", 1,
                   {"rep.txt", "wqxx1.log"}, {"rep.txt", "s.sti", "wqxx1.log"}},
        SwitchCase{"sti_missing", {}, "-sti none.sti", "", 1, {}, {"wqxx1.log"}},
        SwitchCase{"log_alone", {}, "-log run.log", "", 1, {}, {}},
        SwitchCase{"sti_cmf", {}, "-sti a.sti -cmf b.cmf", "", 1, {}, {}},
        SwitchCase{"log_lon", {}, "-log a.log -lon b.log -sti s.sti", "", 1, {}, {}},
        SwitchCase{"sti_twice", {}, "-sti a.sti -sti b.sti", "", 1, {}, {}},
        SwitchCase{"los_lon", {}, "-los a.log -lon b.log", "", 1, {}, {}},
        SwitchCase{"name_missing", {}, "-sti", "", 1, {}, {}},
        SwitchCase{"bad_word", {}, "-logfile x.log", "", 1, {}, {}},
        SwitchCase{"log_is_sti", {{"s.sti", kStored}}, "-sti s.sti -log s.sti", "", 1, {}, {"s.sti"}}),
    [](const ::testing::TestParamInfo<SwitchCase>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace novek::driver_test
