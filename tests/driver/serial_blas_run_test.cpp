// The serial BLAS library in runs of novek started as a user starts them:
// the process runs on one thread, whatever count of the library's threads
// the environment sets. A library preloaded into each run reports
// the count the BLAS library started with (the library's own reading of the
// environment), the count in force when the run ends and the threads the
// process has then.
#include <gtest/gtest.h>
#include <cstdio>
#include <fstream>
#include <string>

#include "common/command.h"
#include "common/tempdir.h"

namespace novek::driver_test {
namespace {

using testing::CommandRun;
using testing::TempDir;

struct Probe {
  int started = -1;   // the count the library started with
  int in_force = -1;  // at the end of the run
  int threads = -1;   // of the process at the end of the run
};

// Runs ARGS of novek in DIR with the environment words ENV (none of the
// library's thread variables otherwise) and the probe preloaded.
Probe run_probed(const TempDir& dir, const std::string& env, const std::string& args, CommandRun& run) {
  const std::string report = dir.file("probe.txt");
  std::remove(report.c_str());
  run = testing::run_in(dir.path(),
                        std::string("env -u OPENBLAS_NUM_THREADS -u GOTO_NUM_THREADS -u OMP_NUM_THREADS ") + env +
                            " LD_PRELOAD='" + NOVEK_BLAS_PROBE + "' NOVEK_BLAS_PROBE='" + report +
                            "' ASAN_OPTIONS=\"${ASAN_OPTIONS}:verify_asan_link_order=0\" " + NOVEK_EXE + " " + args +
                            " < '" + testing::empty_input() + "'");
  Probe p;
  std::ifstream in(report);
  in >> p.started >> p.in_force >> p.threads;
  return p;
}

// Every setting, in a run that stops at once (its Command file missing):
// the library runs on the calling thread whatever the environment says.
TEST(SerialBlasRun, OneThreadWhateverTheEnvironmentSets) {
  const char* const settings[] = {
      "",
      "OPENBLAS_NUM_THREADS=3",
      "GOTO_NUM_THREADS=2",
      "OMP_NUM_THREADS=2",
      "OPENBLAS_NUM_THREADS=3 GOTO_NUM_THREADS=4 OMP_NUM_THREADS=2",
      "OPENBLAS_NUM_THREADS=0",
  };
  TempDir dir;
  for (const char* env : settings) {
    CommandRun run;
    const Probe p = run_probed(dir, env, "-cmf missing.cmf", run);
    EXPECT_EQ(run.rc, 1) << env << "\n" << run.out;
    EXPECT_EQ(p.started, 1) << env;
    EXPECT_EQ(p.in_force, 1) << env;
    // (the main thread alone)
    EXPECT_EQ(p.threads, 1) << env;
  }
}

// A whole simulation (Johansen, 3 regions, 5 commodities) with a count set:
// its factorisations leave the library on one thread, with no other
// thread started.
TEST(SerialBlasRun, ASimulationRunsOnOneThread) {
  TempDir dir;
  const CommandRun gen = testing::run_in(
      dir.path(), std::string(NOVEK_EXAMPLE_EXE) + " --regions 3 --commodities 5 --seed 1 --out .");
  ASSERT_EQ(gen.rc, 0) << gen.out;
  CommandRun run;
  const Probe p = run_probed(dir, "OPENBLAS_NUM_THREADS=4", "-cmf johansen.cmf", run);
  ASSERT_EQ(run.rc, 0) << run.out;
  EXPECT_EQ(p.in_force, 1);
  EXPECT_EQ(p.threads, 1);
}

}  // namespace
}  // namespace novek::driver_test
