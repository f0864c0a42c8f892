// The novek program on the tiny model's Auxiliary files: start-up reads
// the Command file, the Auxiliary files and the model tables and goes as
// far as this build can, then stops through the error exit with exit
// code 1, naming what it cannot do, and leaves only its input files and
// its LOG file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver_support.h"
#include "common/runstart.h"
#include "support/fixture.h"

namespace novek::driver_test {
namespace {

TEST(StartUp, TinyModelRunsStartUpToTheFirstMissingPhase) {
  TempDir dir;
  ASSERT_FALSE(dir.path().empty());
  testing_common::set_terminal_run_settings();
  const fixture::Model m = fixture::tiny_model_no_files();
  fixture::write_axs(dir.file("Novek.axs"), m);
  fixture::write_axt(dir.file("Novek.axt"), m);
  dir.write("run.cmf", "! the tiny model\n");
  const std::string axs = dir.read("Novek.axs"), axt = dir.read("Novek.axt");
  const RunResult r = run_novek(dir, "-cmf run.cmf", "");
  EXPECT_EQ(r.code, 1) << r.out;
  // Both Auxiliary files were opened and the Table file read.
  for (const char* line : {"(Opened existing file '<DIR>/Novek.axs'.)", "(Opened existing file '<DIR>/Novek.axt'.)",
                           "(1 character strings, each of length 40 read. Header 'DTXT')"})
    EXPECT_NE(normalise(r.out, dir).find(line), std::string::npos) << line << "\n" << r.out;
  // The model has equations and the Command file is in use: the closure
  // statements are the first thing this build cannot read.
  EXPECT_NE(r.out.find("%% This build of the program cannot yet"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("read the closure and shocks of a model with equations."), std::string::npos);
  EXPECT_NE(r.out.find("(ERROR RETURN FROM ROUTINE: Main Program)\n   (E-Not available in this build)"),
            std::string::npos);
  EXPECT_EQ(dir.files(), (std::vector<std::string>{"Novek.axs", "Novek.axt", "run.cmf", "wqxx1.log"}));
  EXPECT_EQ(dir.read("Novek.axs"), axs);
  EXPECT_EQ(dir.read("Novek.axt"), axt);
}

}  // namespace
}  // namespace novek::driver_test
