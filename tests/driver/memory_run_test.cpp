// Runs of the generated example that run out of memory, as a user meets
// it: a request of a store refused (the test setting NOVEK_TEST_NOMEM), a
// large allocation of the library refused, a limit of address space
// (ulimit -v) or of processes (ulimit -u), and a store larger than the
// machine. Each run either completes or ends with the insufficient-memory
// message saying what was asked for and the memory there is, the trace,
// exit code 1, and only the files that an error keeps; none hangs.
//
// AddressSanitizer reserves far more address space than these limits, so
// the runs under limits use a build without it: NOVEK_PLAIN_EXE (which the
// test command builds), or this build when it has no sanitizer.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <memory>
#include <string>
#include <vector>

#include "driver_support.h"

namespace novek::driver_test {
namespace {

// The example of R regions and C commodities, made once per size; each
// test works in a copy.
const TempDir& example(int regions, int commodities) {
  static std::vector<std::pair<std::pair<int, int>, std::unique_ptr<TempDir>>> made;
  for (auto& m : made)
    if (m.first == std::make_pair(regions, commodities)) return *m.second;
  auto d = std::make_unique<TempDir>();
  const std::string cmd = "cd '" + d->path() + "' && '" + NOVEK_EXAMPLE_EXE + "' --regions " +
                          std::to_string(regions) + " --commodities " + std::to_string(commodities) +
                          " --seed 1 --out . > gen.out 2>&1 && rm gen.out";
  EXPECT_EQ(std::system(cmd.c_str()), 0);
  made.emplace_back(std::make_pair(regions, commodities), std::move(d));
  return *made.back().second;
}

void copy_example(const TempDir& from, const TempDir& to) {
  for (const std::string& f : from.files()) to.write(f, from.read(f));
}

// The 3 x 5 example in DIR, its Johansen run starting with MMNZ = VALUE.
void johansen_with_mmnz(const TempDir& dir, const std::string& value) {
  copy_example(example(3, 5), dir);
  const std::string cmf = dir.read("johansen.cmf");
  const size_t at = cmf.find("start with MMNZ = ");
  ASSERT_NE(at, std::string::npos);
  dir.write("johansen.cmf", cmf.substr(0, at) + "start with MMNZ = " + value + " ;" + cmf.substr(cmf.find('\n', at)));
}

// The novek program without AddressSanitizer, "" when there is none.
std::string plain_exe() {
#if defined(__SANITIZE_ADDRESS__)
  const char* p = std::getenv("NOVEK_PLAIN_EXE");
  return p != nullptr ? p : "";
#else
  return NOVEK_EXE;
#endif
}

struct Ran {
  int code = -1;
  std::string out;
};

// Runs the bash SCRIPT in DIR (the word "@EXE@" in it standing for the
// program EXE), bounded by a time far beyond any of these runs: a run that
// hangs ends with code 124.
Ran run_script(const TempDir& dir, const std::string& exe, std::string script) {
  for (size_t p; (p = script.find("@EXE@")) != std::string::npos;) script.replace(p, 5, "'" + exe + "'");
  const TempDir harness;
  harness.write("script", script);
  harness.write("stdin", "");
  const std::string cmd = "cd '" + dir.path() + "' && timeout -k 10 300 bash '" + harness.file("script") + "' < '" +
                          harness.file("stdin") + "' > '" + harness.file("out") + "' 2>&1";
  const int rc = std::system(cmd.c_str());
  Ran r;
  r.code = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  r.out = harness.read("out");
  return r;
}

bool has(const std::string& text, const std::string& what) { return text.find(what) != std::string::npos; }

// The files an error keeps, besides the inputs: the LOG file, the
// Solution, SLC, Extrapolation Accuracy, Display and BCV files of the
// Command file STEM, and a temporary log the terminal names.
void expect_only_kept_files(const TempDir& dir, const std::set<std::string>& inputs, const Ran& r,
                            const std::string& stem = "johansen") {
  std::set<std::string> kept = {"run.log"};
  for (const char* suffix : {".sl4", ".slc", ".xac", ".dis", ".bcv"}) kept.insert(stem + suffix);
  for (const std::string& f : dir.files()) {
    if (inputs.count(f)) continue;
    const bool named_log = f.rfind("wqx", 0) == 0 && has(r.out, "/" + f + "'");
    EXPECT_TRUE(kept.count(f) || named_log) << "left: " << f << "\n" << r.out;
  }
}

// A run that ran out of memory: the message, what it asked for, the memory
// there is, the trace, exit code 1, nothing the user would read as a fault
// of the program, only the files an error keeps, and the message in the
// run's log.
void expect_clean_failure(const TempDir& dir, const std::set<std::string>& inputs, const Ran& r,
                          const std::string& stem = "johansen") {
  EXPECT_EQ(r.code, 1) << r.out;
  EXPECT_TRUE(has(r.out, "%% Unable to allocate sufficient memory.")) << r.out;
  EXPECT_TRUE(has(r.out, "(It asked for ")) << r.out;
  EXPECT_TRUE(has(r.out, " bytes of memory;")) << r.out;
  EXPECT_TRUE(has(r.out, "(ERROR RETURN FROM ROUTINE: Main Program)")) << r.out;
  EXPECT_TRUE(has(r.out, "(E-Insufficient memory)")) << r.out;
  EXPECT_TRUE(has(r.out, "(The program terminated with an error.)")) << r.out;
  EXPECT_FALSE(has(r.out, "terminate called")) << r.out;
  EXPECT_FALSE(has(r.out, "internal program error")) << r.out;
  EXPECT_FALSE(has(r.out, "(E-Inconsistent")) << r.out;
  expect_only_kept_files(dir, inputs, r, stem);
  // The run's log holds the message: the LOG file, or the temporary log
  // the terminal names when memory ran out before the LOG took over. When
  // it ran out before even the temporary log was made, the terminal alone
  // has it, and names no log file.
  if (!has(r.out, "log file")) return;
  std::string log = dir.exists("run.log") ? dir.read("run.log") : "";
  for (const std::string& f : dir.files())
    if (f.rfind("wqx", 0) == 0 && has(r.out, "/" + f + "'")) log += dir.read(f);
  EXPECT_TRUE(has(log, "%% Unable to allocate sufficient memory.")) << r.out;
}

std::set<std::string> names_of(const TempDir& d) {
  const std::vector<std::string> f = d.files();
  return {f.begin(), f.end()};
}

// ---- a request refused by the test setting, at several points of a run

// A run of the 3 x 5 example by EXE under the test setting NOVEK_TEST_NOMEM
// = SETTING: a clean failure whose message says what was ASKED for.
struct NomemCase {
  const char* setting;
  const char* asked;  // what the message says was asked for
};

void expect_refused_cleanly(const std::string& exe, const NomemCase& c) {
  SCOPED_TRACE(c.setting);
  TempDir dir;
  copy_example(example(3, 5), dir);
  const std::set<std::string> inputs = names_of(dir);
  const Ran r =
      run_script(dir, exe, std::string("NOVEK_TEST_NOMEM=") + c.setting + " @EXE@ -cmf johansen.cmf -log run.log\n");
  expect_clean_failure(dir, inputs, r);
  EXPECT_TRUE(has(r.out, c.asked)) << r.out;
}

TEST(MemoryRun, ARefusedRequestEndsTheRunCleanlyWhereverItComes) {
  const NomemCase cases[] = {
      // the Command file's store, before the model is read
      {"store:1", "for the arrays of WQALCM."},
      {"store:3", "for the arrays of "},
      // the model's tables, the data phase, the equations
      {"store:400", "for the arrays of "},
      {"store:800", "for the arrays of "},
      {"store:1100", "for the arrays of "},
  };
  for (const NomemCase& c : cases) expect_refused_cleanly(NOVEK_EXE, c);
}

// The physical memory of the machine, as a user reads it (and the limit
// of its control group, when lower).
int64_t machine_memory() {
  int64_t bytes = int64_t(sysconf(_SC_PHYS_PAGES)) * int64_t(sysconf(_SC_PAGESIZE));
  if (FILE* f = std::fopen("/sys/fs/cgroup/memory.max", "r")) {
    long long n = 0;
    if (std::fscanf(f, "%lld", &n) == 1 && n > 0 && n < bytes) bytes = n;
    std::fclose(f);
  }
  return bytes;
}

// The largest LHS store the Command file can ask for: 2147483647 entries
// of a row, a column and a value, 12 bytes each.
TEST(MemoryRun, AStoreLargerThanTheMachineIsRefusedBeforeItIsTouched) {
  const int64_t asked = int64_t{2147483647} * 12;
  ASSERT_EQ(asked, 25769803764);
  if (machine_memory() >= asked) GTEST_SKIP() << "this machine has room for " << asked << " bytes";
  TempDir dir;
  ASSERT_NO_FATAL_FAILURE(johansen_with_mmnz(dir, "2147483647"));
  const std::set<std::string> inputs = names_of(dir);
  const Ran r = run_script(dir, NOVEK_EXE, "@EXE@ -cmf johansen.cmf -log run.log\n");
  expect_clean_failure(dir, inputs, r);
  EXPECT_TRUE(has(r.out, "(It asked for 25769803764 bytes for the arrays of ALLMNZ.)")) << r.out;
  EXPECT_TRUE(has(r.out, "(More than the run can have: this machine has " + std::to_string(machine_memory()) +
                             " bytes of memory;"))
      << r.out;
  EXPECT_TRUE(has(r.out, "the process's address space is not limited.)")) << r.out;
  // Refused before it was touched: the run never held a gigabyte.
  rusage u{};
  ASSERT_EQ(getrusage(RUSAGE_CHILDREN, &u), 0);
  EXPECT_LT(u.ru_maxrss, 1L << 20) << "kilobytes";
}

// ---- runs under limits, in a build without AddressSanitizer

class MemoryLimitRun : public ::testing::Test {
 protected:
  void SetUp() override {
    exe_ = plain_exe();
    if (exe_.empty()) GTEST_SKIP() << "no build without AddressSanitizer: NOVEK_PLAIN_EXE is not set";
  }
  std::string exe_;
};

// Start-up under every limit of address space from 256 MB to 2 GB, and
// under a limit of one process for the user (as user nobody, the limit
// holding for root no more): the 3x5 example completes, or ends with the
// insufficient-memory message, and never hangs.
TEST_F(MemoryLimitRun, StartsOrRefusesUnderEveryLimit) {
  struct Case {
    const char* limit;
    bool completes;  // else refused
  };
  const Case cases[] = {
      {"ulimit -v 262144", true},  {"ulimit -v 524288", true},  {"ulimit -v 1048576", true},
      {"ulimit -v 1572864", true}, {"ulimit -v 2097152", true},
      // the library's work buffer cannot be had
      {"ulimit -v 163840", false},
  };
  const TempDir& ex = example(3, 5);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.limit);
    TempDir dir;
    copy_example(ex, dir);
    const std::set<std::string> inputs = names_of(dir);
    const Ran r = run_script(dir, exe_, std::string(c.limit) + "\n@EXE@ -cmf johansen.cmf -log run.log\n");
    if (c.completes) {
      EXPECT_EQ(r.code, 0) << r.out;
      EXPECT_TRUE(has(r.out, "(The program has completed without error.)")) << r.out;
    } else {
      expect_clean_failure(dir, inputs, r);
      EXPECT_TRUE(has(r.out, "bytes for the work buffer of the BLAS library.)")) << r.out;
      EXPECT_TRUE(has(r.out, "the process may use 167772160 bytes of address space.)")) << r.out;
    }
  }
  if (geteuid() != 0 || access("/usr/bin/setpriv", X_OK) != 0) GTEST_SKIP() << "ulimit -u needs root and setpriv";
  TempDir dir;
  copy_example(ex, dir);
  ASSERT_EQ(std::system(("chmod -R a+rwX '" + dir.path() + "'").c_str()), 0);
  // The limit counts every process of the user, so the run goes as a user
  // of its own: other tests run processes as "nobody" meanwhile.
  const Ran r = run_script(
      dir, exe_, "ulimit -u 1\nexec setpriv --reuid=64999 --regid=64999 --clear-groups @EXE@ -cmf johansen.cmf\n");
  EXPECT_EQ(r.code, 0) << r.out;
  EXPECT_TRUE(has(r.out, "(The program has completed without error.)")) << r.out;
}

// The 10x20 example under address-space limits in steps: the runs that do
// not complete end cleanly, wherever memory ran out (the Command file, the
// stores, the equations or the factorisation); some of them do.
TEST_F(MemoryLimitRun, RunsOutOfMemoryCleanlyAtEveryStep) {
  const TempDir& ex = example(10, 20);
  int failed = 0, completed = 0;
  for (int mb = 176; mb <= 416; mb += 16) {
    SCOPED_TRACE(mb);
    TempDir dir;
    copy_example(ex, dir);
    const std::set<std::string> inputs = names_of(dir);
    const Ran r = run_script(dir, exe_,
                             "ulimit -v " + std::to_string(mb * 1024) + "\n@EXE@ -cmf johansen.cmf -log run.log\n");
    if (r.code == 0) {
      ++completed;
      continue;
    }
    ++failed;
    expect_clean_failure(dir, inputs, r);
  }
  EXPECT_GT(failed, 2);
  EXPECT_GT(completed, 0);
}

// Limits of address space just above the one that refuses the BLAS
// library's work buffer (found by halving, as it depends on the build and
// the machine): the start of the run under each (the temporary log, the
// LOG file, the Command file) runs out of memory cleanly, or the run
// completes.
TEST_F(MemoryLimitRun, StartsCleanlyJustAboveTheWorkBufferLimit) {
  const TempDir& ex = example(3, 5);
  auto run_at = [&](int kb, const TempDir& dir) {
    return run_script(dir, exe_, "ulimit -v " + std::to_string(kb) + "\n@EXE@ -cmf johansen.cmf -log run.log\n");
  };
  auto refuses_buffer = [&](int kb) {
    TempDir dir;
    copy_example(ex, dir);
    const Ran r = run_at(kb, dir);
    return r.code == 1 && has(r.out, "bytes for the work buffer of the BLAS library.)");
  };
  int lo = 131072, hi = 262144;  // refused, and not
  ASSERT_TRUE(refuses_buffer(lo));
  ASSERT_FALSE(refuses_buffer(hi));
  while (hi - lo > 16) {
    const int mid = (lo + hi) / 2;
    (refuses_buffer(mid) ? lo : hi) = mid;
  }
  for (int kb = hi; kb < hi + 2048; kb += 64) {
    SCOPED_TRACE("ulimit -v " + std::to_string(kb));
    TempDir dir;
    copy_example(ex, dir);
    const std::set<std::string> inputs = names_of(dir);
    const Ran r = run_at(kb, dir);
    if (r.code != 0) expect_clean_failure(dir, inputs, r);
  }
}

// A large allocation of the C++ library refused (the test setting "new:N":
// the Nth block of a megabyte or more) at the start, at the Solution file
// and in the data phase: the message names the part of the run.
TEST_F(MemoryLimitRun, ALargeAllocationRefusedEndsTheRunCleanly) {
  const NomemCase cases[] = {
      {"new:1", "(It asked for 1048576 bytes for the start of the run.)"},
      {"new:20", "(It asked for 1048576 bytes for the start of the run.)"},
      {"new:50", "(It asked for 1048576 bytes for the data phase.)"},
  };
  for (const NomemCase& c : cases) expect_refused_cleanly(exe_, c);
}

// A store within the machine but beyond the address-space limit: refused
// before it is touched, with the limit.
TEST_F(MemoryLimitRun, AStoreBeyondTheLimitIsRefused) {
  TempDir dir;
  ASSERT_NO_FATAL_FAILURE(johansen_with_mmnz(dir, "300000000"));
  const std::set<std::string> inputs = names_of(dir);
  const Ran r = run_script(dir, exe_, "ulimit -v 2097152\n@EXE@ -cmf johansen.cmf -log run.log\n");
  expect_clean_failure(dir, inputs, r);
  // 300000000 entries of 12 bytes
  EXPECT_TRUE(has(r.out, "(It asked for 3600000000 bytes for the arrays of ALLMNZ.)")) << r.out;
  EXPECT_TRUE(has(r.out, "(More than the run can have: this machine has ")) << r.out;
  EXPECT_TRUE(has(r.out, "the process may use 2147483648 bytes of address space.)")) << r.out;
}

// ---- memory that runs out and stays out, as under a real limit

// A run of the Command file CMF of the R x C example by EXE under the test
// setting NOVEK_TEST_NOMEM = SETTING.
struct PointCase {
  const char* setting;
  const char* cmf;    // the Command file's stem
  const char* asked;  // what the message says was asked for (its end)
};

void expect_point_ends_cleanly(const std::string& exe, int regions, int commodities, const PointCase& c) {
  SCOPED_TRACE(std::string(c.cmf) + " " + c.setting);
  TempDir dir;
  copy_example(example(regions, commodities), dir);
  const std::set<std::string> inputs = names_of(dir);
  const Ran r = run_script(dir, exe,
                           std::string("NOVEK_TEST_NOMEM=") + c.setting + " @EXE@ -cmf " + c.cmf + ".cmf -log run.log\n");
  expect_clean_failure(dir, inputs, r, c.cmf);
  EXPECT_TRUE(has(r.out, c.asked)) << r.out;
}

// Every large allocation from the Nth on refused ("new:N+"), or every
// request of the stores ("store:N+"), in each phase of the Gragg run of the
// 3 x 5 example: the message names the request that failed first, and what
// the error exit needs after it (its messages, the closing of the files)
// is still had.
TEST_F(MemoryLimitRun, EveryLaterRequestRefusedEndsTheRunCleanly) {
  const PointCase cases[] = {
      // the messages of the start have no buffer of their own
      {"new:1+", "gragg", "(It asked for 1048576 bytes for the start of the run.)"},
      {"new:30+", "gragg", "(It asked for 1048576 bytes for the start of the run.)"},
      {"new:70+", "gragg", "(It asked for 1048576 bytes for the data phase.)"},
      {"new:100+", "gragg", "(It asked for 1048576 bytes for the updates of the step.)"},
      {"new:110+", "gragg", "(It asked for 1048576 bytes for the extrapolated updates.)"},
      {"new:130+", "gragg", "(It asked for 1048576 bytes for the data phase.)"},
      {"store:1+", "gragg", "(It asked for 9 bytes for the arrays of WQALCM.)"},
      {"store:400+", "gragg", "(It asked for 1080 bytes for the arrays of ALLMCO.)"},
      {"store:1625+", "gragg", "(It asked for 360 bytes for the arrays of WQARW.)"},
      {"store:6400+", "gragg", "(It asked for 12 bytes for the arrays of WQARW.)"},
      {"store:10053+", "gragg", "(It asked for 60 bytes for the arrays of WQARW.)"},
  };
  for (const PointCase& c : cases) expect_point_ends_cleanly(exe_, 3, 5, c);
}

// Memory that runs out while a data file is open on the read or the write
// unit: the error exit closes the file that is open then, with no
// internal error. The Gragg run's passes write their results (sets 5 to 7)
// on the write unit in their last update, and its second subinterval
// reads its starting files (set 8) on the read unit, sets that the
// extrapolation's own units hold too; a large allocation refused while a
// SET or SUBSET statement opens its file unwinds through the statement.
TEST_F(MemoryLimitRun, TheDataFilesOpenWhenMemoryRunsOutAreClosed) {
  const PointCase cases[] = {
      // the update after pass 1 (2 steps), 2 (4 steps) and 3 (6 steps),
      // writing sets 5, 6 and 7
      {"store:1625", "gragg", "(It asked for 360 bytes for the arrays of WQARW.)"},
      {"store:3200", "gragg", "(It asked for 4 bytes for the arrays of WQAIW.)"},
      {"store:5400", "gragg", "(It asked for 4 bytes for the arrays of WQAIW.)"},
      // the data phase of subinterval 2, reading set 8
      {"store:5600", "gragg", "(It asked for 24 bytes for the arrays of WQARW.)"},
      // the preliminary pass's SET and SUBSET statements
      {"new:65", "gragg", "(It asked for 1048576 bytes for the data phase.)"},
      {"new:45", "johansen", "(It asked for 1048576 bytes for the data phase.)"},
      {"new:45", "euler", "(It asked for 1048576 bytes for the data phase.)"},
  };
  for (const PointCase& c : cases) expect_point_ends_cleanly(exe_, 3, 5, c);
}

// Every large allocation refused from the first one of the factorisation's
// sort of the 10 x 20 example on (the sort of its 351311 entries by column
// takes more than a megabyte): the entries' values, put back as the stack
// unwinds, need no memory.
TEST_F(MemoryLimitRun, TheSortBeforeTheFactorisationRunsOutOfMemoryCleanly) {
  expect_point_ends_cleanly(
      exe_, 10, 20, {"new:115+", "gragg", "(It asked for 1405244 bytes for the solution of the linear system.)"});
}

// Memory that runs out while the LOG file asked for takes over from the
// temporary log, an earlier LOG file of that name there: the run ends
// cleanly, and its LOG file holds its messages, or the earlier one stays as
// it was and the temporary log the terminal names holds them.
TEST_F(MemoryLimitRun, TheLogFileHoldsTheRunOrStaysAsItWas) {
  TempDir earlier_run;
  copy_example(example(3, 5), earlier_run);
  ASSERT_EQ(run_script(earlier_run, exe_, "@EXE@ -cmf johansen.cmf -log run.log\n").code, 0);
  const std::string earlier = earlier_run.read("run.log");
  ASSERT_GT(earlier.size(), 10000u);
  for (int n = 1; n <= 8; ++n) {
    const std::string setting = "new:" + std::to_string(n);
    SCOPED_TRACE(setting);
    TempDir dir;
    copy_example(example(3, 5), dir);
    const std::set<std::string> inputs = names_of(dir);
    dir.write("run.log", earlier);
    const Ran r = run_script(dir, exe_, "NOVEK_TEST_NOMEM=" + setting + " @EXE@ -cmf johansen.cmf -log run.log\n");
    expect_clean_failure(dir, inputs, r);
    const std::string log = dir.read("run.log");
    EXPECT_TRUE(log == earlier || has(log, "%% Unable to allocate sufficient memory."))
        << log.size() << " bytes in the LOG file\n" << r.out;
  }
}

}  // namespace
}  // namespace novek::driver_test
