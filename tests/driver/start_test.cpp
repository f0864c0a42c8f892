// The novek program on the tiny model's Auxiliary files: start-up reads
// the Command file and the Statement file's head, which is not this
// program's, and the run ends through the error exit with exit code 1,
// no file made and the inputs unchanged.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver_support.h"
#include "common/runstart.h"
#include "driver/program_subsets.h"
#include "support/fixture.h"

namespace novek::driver_test {
namespace {

TEST(StartUp, TinyModelIsRefusedAtTheStatementFileHead) {
  TempDir dir;
  ASSERT_FALSE(dir.path().empty());
  testing_common::set_terminal_run_settings();
  fixture::Model m = fixture::tiny_model_no_files();
  fit_program_subsets(m);
  fixture::write_axs(dir.file("Novek.axs"), m);
  fixture::write_axt(dir.file("Novek.axt"), m);
  dir.write("run.cmf", "! the tiny model\nsteps = 2 ;\n");
  const std::string axs = dir.read("Novek.axs"), axt = dir.read("Novek.axt");
  const RunResult r = run_novek(dir, "-cmf run.cmf", "");
  EXPECT_EQ(r.code, 1) << r.out;
  const std::string out = normalise(r.out, dir);
  // Start-up: both Auxiliary files opened, the Statement file's head read;
  // the tiny model's head is not this program's (its counts are the tiny
  // model's), so the run is refused there, before it makes any file but
  // the temporary LOG it has written to since it began.
  expect_in_order(out, {"(Opened existing file '<DIR>/Novek.axs'.)", "(Opened existing file '<DIR>/Novek.axt'.)",
                        "'<DIR>/Novek.axs'", "is damaged:", "value 9 of its record B1 (after the marker 'BENF')",
                        "(ERROR RETURN FROM ROUTINE: Main Program)", "(E-Statement file head not of this program)",
                        "(The program terminated with an error.)"});
  EXPECT_EQ(dir.files(), (std::vector<std::string>{"Novek.axs", "Novek.axt", "run.cmf", "wqxx1.log"}));
  EXPECT_EQ(dir.read("Novek.axs"), axs);
  EXPECT_EQ(dir.read("Novek.axt"), axt);
}

}  // namespace
}  // namespace novek::driver_test
