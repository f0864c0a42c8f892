// The threads of the BLAS library in runs of novek started as a user starts
// them: one thread, with no worker threads left, unless the environment sets
// a count, which stays in force. A library preloaded into each run reports
// the count the BLAS library started with (the library's own reading of the
// environment), the count in force when the run ends and the threads the
// process has then.
#include <gtest/gtest.h>
#include <sched.h>
#include <unistd.h>

#include <algorithm>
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
                            " </dev/null");
  Probe p;
  std::ifstream in(report);
  in >> p.started >> p.in_force >> p.threads;
  return p;
}

// The processors the library counts: those the process may run on.
int cores() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) != 0) return int(std::max(1L, sysconf(_SC_NPROCESSORS_ONLN)));
  return std::max(1, CPU_COUNT(&set));
}

// Every setting, in a run that stops at once (its Command file missing):
// the count is settled when the program starts.
TEST(BlasThreadsRun, OneThreadUnlessTheEnvironmentSetsACount) {
  struct Case {
    const char* env;
    int in_force;  // the count the user set (at most the cores), 1 for none
  };
  const Case cases[] = {
      {"", 1},
      {"OPENBLAS_NUM_THREADS=3", 3},
      {"GOTO_NUM_THREADS=2", 2},
      {"OMP_NUM_THREADS=2", 2},
      // the first of the three that gives a positive count
      {"OPENBLAS_NUM_THREADS=3 GOTO_NUM_THREADS=4 OMP_NUM_THREADS=2", 3},
      {"GOTO_NUM_THREADS=2 OMP_NUM_THREADS=3", 2},
      {"OPENBLAS_NUM_THREADS=0 OMP_NUM_THREADS=2", 2},
      // read as the library reads them: a leading number counts
      {"OPENBLAS_NUM_THREADS=2x", 2},
      {"OPENBLAS_NUM_THREADS=0", 1},
      {"OPENBLAS_NUM_THREADS=-2", 1},
      {"OPENBLAS_NUM_THREADS=many", 1},
      {"OPENBLAS_NUM_THREADS=", 1},
  };
  TempDir dir;
  for (const Case& c : cases) {
    CommandRun run;
    const Probe p = run_probed(dir, c.env, "-cmf missing.cmf", run);
    EXPECT_EQ(run.rc, 1) << c.env << "\n" << run.out;
    const int want = std::min(c.in_force, cores());
    EXPECT_EQ(p.in_force, want) << c.env;
    // (the main thread and the library's workers)
    EXPECT_EQ(p.threads, want) << c.env;
    if (c.in_force > 1) {
      EXPECT_EQ(p.started, want) << c.env << ": the library read the count otherwise";
    } else {
      EXPECT_GE(p.started, 1) << c.env;
    }
  }
}

// A whole simulation (Johansen, 3 regions, 5 commodities) as it comes: its
// factorisations leave the library on one thread, with none of the
// library's workers started again. (Its products are far below the size
// that is cut into slabs, so the program's own helpers never start here;
// that choice is tested on the product itself, in the sparse LU tests.)
TEST(BlasThreadsRun, ASimulationRunsOnOneThreadByDefault) {
  TempDir dir;
  const CommandRun gen = testing::run_in(
      dir.path(), std::string(NOVEK_EXAMPLE_EXE) + " --regions 3 --commodities 5 --seed 1 --out .");
  ASSERT_EQ(gen.rc, 0) << gen.out;
  CommandRun run;
  const Probe p = run_probed(dir, "", "-cmf johansen.cmf", run);
  ASSERT_EQ(run.rc, 0) << run.out;
  EXPECT_EQ(p.in_force, 1);
  EXPECT_EQ(p.threads, 1);
}

}  // namespace
}  // namespace novek::driver_test
