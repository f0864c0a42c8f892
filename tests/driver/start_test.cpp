// The novek program on the tiny model's Auxiliary files: start-up reads
// the Command file, the Auxiliary files and the model tables, settles the
// run and makes its files, and the preliminary step begins; the first
// failure ends the run through the error exit with exit code 1, the
// incomplete outputs deleted and the inputs unchanged.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver_support.h"
#include "common/runstart.h"
#include "driver/program_subsets.h"
#include "common/othermodel.h"
#include "support/fixture.h"

namespace novek::driver_test {
namespace {

TEST(StartUp, TinyModelRunsStartUpAndThePreliminaryStepHead) {
  const novek::testing::OtherModel other_model;
  TempDir dir;
  ASSERT_FALSE(dir.path().empty());
  testing_common::set_terminal_run_settings();
  fixture::Model m = fixture::tiny_model_no_files();
  fit_program_translation(m);
  fixture::write_axs(dir.file("Novek.axs"), m);
  // The run writes the SLC file, which takes its coefficients from NUCS.
  fixture::Options o;
  o.nucs = true;
  fixture::write_axt(dir.file("Novek.axt"), m, o);
  dir.write("run.cmf", "! the tiny model\nsteps = 2 ;\n");
  const std::string axs = dir.read("Novek.axs"), axt = dir.read("Novek.axt");
  const RunResult r = run_novek(dir, "-cmf run.cmf", "");
  EXPECT_EQ(r.code, 1) << r.out;
  const std::string out = normalise(r.out, dir);
  // Start-up: both Auxiliary files opened and read, the actions listed,
  // the method settled and the run's files made; then the preliminary
  // step begins. The tiny model's Statement file holds no data-phase
  // statements, so the data phase finds no "BCBC" record: the error exit
  // deletes the incomplete BCV and Solution files, and the Display file,
  // which holds no display (the BCV and Display files named by their
  // temporaries, with the names they were to take).
  expect_in_order(out,
                  {"(Opened existing file '<DIR>/Novek.axs'.)", "(Opened existing file '<DIR>/Novek.axt'.)",
                   "o can carry out multi-step simulations", "(Doing a single 2-step solution.)",
                   "(Opened new file '<DIR>/run.bcv'.)", "(Opened new file '<DIR>/run.sl4'.)",
                   "--->  Beginning the preliminary pass (aimed at sets and subsets).", "unable to find header 'BCBC'.",
                   "(ERROR RETURN FROM ROUTINE: POSFIL)", "(ERROR RETURN FROM ROUTINE: Main Program)",
                   "%% The run stopped with the error 'E--TYPE: 5'.", "(Incomplete new BCV file has been deleted.)",
                   "(The file deleted was '<DIR>/run.bcv.incomplete-", "which was to become '<DIR>/run.bcv'.)",
                   "(Deleted empty new Display file", "'<DIR>/run.dis.incomplete-",
                   "which was to become '<DIR>/run.dis'.)", "(The program terminated with an error.)"});
  EXPECT_EQ(dir.files(), (std::vector<std::string>{"Novek.axs", "Novek.axt", "run.cmf"}));
  EXPECT_EQ(dir.read("Novek.axs"), axs);
  EXPECT_EQ(dir.read("Novek.axt"), axt);
}

}  // namespace
}  // namespace novek::driver_test
