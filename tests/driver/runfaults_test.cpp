// The generated example run as a user runs it, for what it leaves in its
// folder: a run that ends normally keeps the LOG file its Command file
// names; a run that fails, wherever it fails, exits with code 1 and the
// trace, keeps its LOG file, its inputs byte for byte and its Display file
// when that holds a display, and leaves no output data file it had not
// finished.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "common/command.h"
#include "common/runtext.h"
#include "driver_support.h"

namespace novek::driver_test {
namespace {

// The example of 3 regions and 5 commodities in DIR; its files, the run's
// inputs, in INPUTS.
void generate(const TempDir& dir, std::vector<std::string>& inputs) {
  const testing::CommandRun r =
      testing::run_in(dir.path(), std::string("'") + NOVEK_EXAMPLE_EXE + "' --regions 3 --commodities 5 --seed 1 --out .");
  ASSERT_EQ(r.rc, 0) << r.out;
  inputs = dir.files();
  for (const char* f : {"novek.cmf", "novek.axs", "novek.axt", "basedata.har"})
    ASSERT_NE(std::find(inputs.begin(), inputs.end(), f), inputs.end()) << f;
}

std::vector<std::string> with(std::vector<std::string> names, const std::vector<std::string>& more) {
  names.insert(names.end(), more.begin(), more.end());
  std::sort(names.begin(), names.end());
  return names;
}

size_t count_of(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST(ExampleRunFiles, DataOnlyRunKeepsItsLogFile) {
  TempDir dir;
  std::vector<std::string> inputs;
  generate(dir, inputs);
  const RunResult r = run_novek(dir, "-cmf novek.cmf", "");
  ASSERT_EQ(r.code, 0) << r.out;
  // The Command file's "log file = novek.log ;" took over the temporary
  // log: the LOG file stays, holds the run from its header to its last
  // line, and no temporary log is left.
  EXPECT_EQ(dir.files(), with(inputs, {"novek.dis", "novek.log", "summary.har"}));
  const std::string log = dir.read("novek.log");
  EXPECT_EQ(log.find("\n This Vantrel log file was created at "), 0u) << log.substr(0, 200);
  EXPECT_EQ(count_of(log, "(The program has completed without error.)"), 1u);
  EXPECT_NE(log.find(" (Display file is '" + dir.file("novek.dis") + "'.)"), std::string::npos);
  EXPECT_NE(log.find("  This run ended at "), std::string::npos);
  // The BCV file a run without equations opens is never written and goes
  // at the end.
  EXPECT_EQ(count_of(r.out, "(Incomplete new BCV file has been deleted.)"), 1u);
}

// A simulation of the example with subtotals, whether it ends normally or
// stops with an error: the subtotals work file its closure part makes is
// deleted with the other work files, and the inputs stay as they were.
TEST(ExampleRunFiles, SimulationLeavesNoSubtotalsWorkFile) {
  TempDir dir;
  std::vector<std::string> inputs;
  generate(dir, inputs);
  ASSERT_NE(std::find(inputs.begin(), inputs.end(), "johansen.cmf"), inputs.end());
  std::vector<std::string> before;
  for (const std::string& name : inputs) before.push_back(dir.read(name));
  const RunResult r = run_novek(dir, "-cmf johansen.cmf", "");
  EXPECT_NE(r.out.find("(Opened new file '" + dir.file("johansen.sbt") + "'.)"), std::string::npos) << r.out;
  EXPECT_FALSE(dir.exists("johansen.sbt")) << r.out;
  for (size_t k = 0; k < inputs.size(); ++k) EXPECT_EQ(dir.read(inputs[k]), before[k]) << inputs[k];
}

struct Failure {
  const char* name;
  std::function<void(const TempDir&)> inject;
  const char* message;  // the error the run stops with
  bool displayed;       // the model's DISPLAYs were carried out before it
};

void PrintTo(const Failure& f, std::ostream* os) { *os << f.name; }

class ExampleRunFailure : public ::testing::TestWithParam<Failure> {};

TEST_P(ExampleRunFailure, KeepsLogAndInputsAndDeletesUnfinishedOutputs) {
  const Failure& f = GetParam();
  TempDir dir;
  std::vector<std::string> inputs;
  generate(dir, inputs);
  f.inject(dir);
  std::vector<std::string> before;
  for (const std::string& name : inputs) before.push_back(dir.read(name));
  const RunResult r = run_novek(dir, "-cmf novek.cmf", "");
  EXPECT_EQ(r.code, 1) << r.out;
  EXPECT_NE(r.out.find(f.message), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("   (ERROR RETURN FROM ROUTINE: Main Program)"), std::string::npos) << r.out;
  for (size_t k = 0; k < inputs.size(); ++k) EXPECT_EQ(dir.read(inputs[k]), before[k]) << inputs[k];
  // The summary file is gone, the LOG file and the Display file with what
  // was displayed before the error stay; a Display file with no display in
  // it goes.
  if (f.displayed) {
    EXPECT_EQ(dir.files(), with(inputs, {"novek.dis", "novek.log"})) << r.out;
    EXPECT_NE(dir.read("novek.dis").find("Display of (all of) 'C00031'."), std::string::npos);
    EXPECT_NE(r.out.find("(Display file is '" + dir.file("novek.dis") + "'.)"), std::string::npos) << r.out;
  } else {
    EXPECT_EQ(dir.files(), with(inputs, {"novek.log"})) << r.out;
    EXPECT_TRUE(testing::names_deleted_temporary(r.out, "Deleted empty new Display file", dir.file("novek.dis")))
        << r.out;
  }
  EXPECT_EQ(r.out.find("Retained (possibly incomplete)"), std::string::npos) << r.out;
  const std::string log = dir.read("novek.log");
  EXPECT_NE(log.find("   (ERROR RETURN FROM ROUTINE: Main Program)"), std::string::npos);
  EXPECT_NE(log.find("(The program terminated with an error.)"), std::string::npos);
}

void append_to_command_file(const TempDir& dir, const std::string& text) {
  std::ofstream(dir.file("novek.cmf"), std::ios::app) << text;
}

INSTANTIATE_TEST_SUITE_P(
    Phases, ExampleRunFailure,
    ::testing::Values(
        // At the start: summary.har is made with its creation information
        // and never written.
        Failure{"BaseDataCutShort",
                [](const TempDir& dir) {
                  const std::string b = dir.read("basedata.har");
                  dir.write("basedata.har", b.substr(0, b.size() / 2));
                },
                "(E--READ ERROR)", false},
        // In the extra statements after the model's WRITEs to summary.har.
        Failure{"TransferOfAMissingHeader",
                [](const TempDir& dir) {
                  append_to_command_file(dir, "xtransfer \"ZZZZ\" from file basedata to file summary ;\n");
                },
                "unable to find header \"ZZZZ\"", true},
        // While a second new file is being written: summary.har, written
        // in this data phase, has been closed for it.
        Failure{"TransferToASecondNewFile",
                [](const TempDir& dir) {
                  append_to_command_file(dir,
                                         "xfile (new) other \"other.har\" ;\n"
                                         "file other = other.har ;\n"
                                         "xwrite C00031 to file summary header \"X031\" ;\n"
                                         "xwrite C00031 to file other header \"X031\" ;\n"
                                         "xtransfer \"ZZZZ\" from file basedata to file other ;\n");
                },
                "unable to find header \"ZZZZ\"", true}),
    [](const ::testing::TestParamInfo<Failure>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace novek::driver_test
