// Subnormal numbers flushed to zero: the setting of the host layer read back
// from the processor, what it does to arithmetic, and a run of novek, which
// makes it before its work begins.
#include "host/fpstatus.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <limits>
#include <thread>

#include "common/command.h"
#include "common/tempdir.h"

namespace novek::host {
namespace {

float from_bits(uint32_t b) {
  float f;
  std::memcpy(&f, &b, sizeof f);
  return f;
}

// Operands through volatile, so that the compiler folds nothing.
float times(float a, float b) {
  volatile float x = a, y = b;
  return x * y;
}
double times(double a, double b) {
  volatile double x = a, y = b;
  return x * y;
}

#if defined(__x86_64__)
constexpr bool kHasMode = true;
#else
constexpr bool kHasMode = false;
#endif

// The test programs run with the program's setting.
TEST(SubnormalMode, TestProgramsRunFlushed) {
  if (!kHasMode) GTEST_SKIP() << "no flush-to-zero setting on this processor";
  EXPECT_TRUE(subnormals_flushed());
}

// Results below the smallest normal number are zero with the sign of the
// true result, and subnormal operands count as zero; with the default setting
// the same operations give subnormal values (1e-20 x 1e-20 = 1e-40, 2^-149 x
// 2^100 = 2^-49). Normal results are untouched either way.
TEST(SubnormalMode, FlushedResultsAndOperandsAreZeroAndGradualUnderflowComesBack) {
  if (!kHasMode) GTEST_SKIP() << "no flush-to-zero setting on this processor";
  const float smallest = from_bits(0x00000001u);  // 2^-149
  flush_subnormals();
  ASSERT_TRUE(subnormals_flushed());
  EXPECT_EQ(times(1e-20f, 1e-20f), 0.0f);
  EXPECT_TRUE(std::signbit(times(-1e-20f, 1e-20f)));
  EXPECT_EQ(times(smallest, 0x1p100f), 0.0f);
  EXPECT_EQ(times(1e-160, 1e-160), 0.0);
  EXPECT_EQ(times(std::numeric_limits<double>::denorm_min(), 0x1p600), 0.0);
  EXPECT_EQ(times(0x1p-60f, 0x1p-60f), 0x1p-120f);  // normal: exact

  keep_subnormals();
  EXPECT_FALSE(subnormals_flushed());
  const float p = times(1e-20f, 1e-20f);
  EXPECT_GT(p, 0.0f);
  EXPECT_LT(p, std::numeric_limits<float>::min());
  EXPECT_NEAR(p, 1e-40f, 1e-45f);
  EXPECT_EQ(times(smallest, 0x1p100f), 0x1p-49f);
  EXPECT_EQ(times(std::numeric_limits<double>::denorm_min(), 0x1p600), 0x1p-474);
  flush_subnormals();
  EXPECT_TRUE(subnormals_flushed());
  EXPECT_EQ(times(1e-20f, 1e-20f), 0.0f);
}

// A flushed result still raises the underflow flag, and nothing else but
// inexact: the run's check of arithmetic problems sees what it saw before.
TEST(SubnormalMode, FlushedResultRaisesUnderflowOnly) {
  if (!kHasMode) GTEST_SKIP() << "no flush-to-zero setting on this processor";
  flush_subnormals();
  read_fp_flags(true);
  EXPECT_EQ(times(1e-20f, 1e-20f), 0.0f);
  const FpFlags f = read_fp_flags(true);
  EXPECT_TRUE(f.underflow);
  EXPECT_FALSE(f.overflow);
  EXPECT_FALSE(f.divide_by_zero);
  EXPECT_FALSE(f.invalid);
}

// A thread started afterwards inherits the setting.
TEST(SubnormalMode, ThreadsStartedLaterInheritIt) {
  if (!kHasMode) GTEST_SKIP() << "no flush-to-zero setting on this processor";
  flush_subnormals();
  bool flushed = false;
  float product = -1;
  std::thread t([&] {
    flushed = subnormals_flushed();
    product = times(1e-20f, 1e-20f);
  });
  t.join();
  EXPECT_TRUE(flushed);
  EXPECT_EQ(product, 0.0f);
}

#ifdef NOVEK_FP_PROBE
// novek starts with the processor's default (a new program does, whatever
// its parent's setting) and has the flushing setting when it exits: the
// probe preloaded into it reads MXCSR before main and at the exit. A run
// that stops at once, its Command file missing, and a data run of a Command
// file that reads nothing.
TEST(SubnormalMode, NovekSetsItItself) {
  testing::TempDir dir;
  {
    std::ofstream cmf(dir.file("empty.cmf"));
    cmf << "! nothing to do\n";
    std::ofstream none(dir.file("none.txt"));  // the runs' standard input
  }
  for (const char* args : {"-cmf missing.cmf", "-cmf empty.cmf -log empty.log"}) {
    SCOPED_TRACE(args);
    const std::string report = dir.file("probe.txt");
    std::remove(report.c_str());
    const testing::CommandRun run = testing::run_in(
        dir.path(), std::string("env LD_PRELOAD='") + NOVEK_FP_PROBE + "' NOVEK_FP_PROBE='" + report +
                        "' ASAN_OPTIONS=\"${ASAN_OPTIONS}:verify_asan_link_order=0\" " + NOVEK_EXE + " " + args +
                        " <none.txt");
    std::ifstream in(report);
    unsigned at_load = 0, at_exit = 0;
    ASSERT_TRUE(in >> std::hex >> at_load >> at_exit) << run.out;
    EXPECT_EQ(at_load & 0x8040u, 0u) << std::hex << at_load;
    EXPECT_EQ(at_exit & 0x8040u, 0x8040u) << std::hex << at_exit << "\n" << run.out;
  }
}
#endif

}  // namespace
}  // namespace novek::host
