// Runs of the generated example that run out of memory, as a user meets
// it: a request of a store refused (the test setting NOVEK_TEST_NOMEM), a
// large allocation of the library refused, a limit of address space
// (ulimit -v) or of processes (ulimit -u), a store larger than the
// machine, and a limit of the process's own control group. Each run either
// completes or ends with the insufficient-memory message saying what was
// asked for and the memory there is, the trace, exit code 1, and only the
// files that an error keeps; none hangs. A store far beyond what a run
// uses costs only what it uses.
//
// AddressSanitizer reserves far more address space than these limits, so
// the runs under limits use a build without it: NOVEK_PLAIN_EXE (which the
// test command builds), or this build when it has no sanitizer.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <set>
#include <memory>
#include <string>
#include <vector>

#include "common/otheruser.h"
#include "common/runtext.h"
#include "driver_support.h"

namespace novek::driver_test {
namespace {

using novek::testing::unwrapped;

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

// The 3 x 5 example in DIR, the run of CMF (the Johansen run unless named)
// starting with MMNZ = VALUE.
void johansen_with_mmnz(const TempDir& dir, const std::string& value, const std::string& cmf_name = "johansen.cmf") {
  copy_example(example(3, 5), dir);
  const std::string cmf = dir.read(cmf_name);
  const size_t at = cmf.find("start with MMNZ = ");
  ASSERT_NE(at, std::string::npos);
  dir.write(cmf_name, cmf.substr(0, at) + "start with MMNZ = " + value + " ;" + cmf.substr(cmf.find('\n', at)));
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
  // the machine's memory, or the limit of the process's control group
  EXPECT_TRUE(has(r.out, " bytes of memory;") || has(unwrapped(r.out), "memory limit of the control group '"))
      << r.out;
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

// The physical memory of the machine, as a user reads it.
int64_t machine_memory() { return int64_t(sysconf(_SC_PHYS_PAGES)) * int64_t(sysconf(_SC_PAGESIZE)); }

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
  // (a control group of the tests' own may limit the run to less than the
  // machine has: the message then names it, as the test of such a group
  // below checks)
  if (!has(r.out, "memory limit of the control group")) {
    EXPECT_TRUE(has(r.out, "(More than the run can have: this machine has " + std::to_string(machine_memory()) +
                               " bytes of memory;"))
        << r.out;
  }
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
  std::string why;
  const std::string users_exe = testing::exe_for_user(exe_, 64999, why);
  if (users_exe.empty()) GTEST_SKIP() << why;
  TempDir dir;
  copy_example(ex, dir);
  ASSERT_EQ(std::system(("chmod -R a+rwX '" + dir.path() + "'").c_str()), 0);
  // The limit counts every process of the user, so the run goes as a user
  // of its own: other tests run processes as "nobody" meanwhile.
  const Ran r = run_script(
      dir, users_exe, "ulimit -u 1\nexec setpriv --reuid=64999 --regid=64999 --clear-groups @EXE@ -cmf johansen.cmf\n");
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


// ---- a run that does not simulate, and the resident memory of the stores

// The data-only run needs no work buffer of the BLAS library: it completes
// under a limit that leaves no room for it, under which a run that
// simulates is refused at once, naming the buffer.
TEST_F(MemoryLimitRun, OnlyARunThatSimulatesTakesTheBlasBuffer) {
  const TempDir& ex = example(3, 5);
  for (const char* limit : {"160000", "163840"}) {
    SCOPED_TRACE(limit);
    {
      TempDir dir;
      copy_example(ex, dir);
      const Ran r = run_script(dir, exe_, std::string("ulimit -v ") + limit + "\n@EXE@ -cmf novek.cmf\n");
      EXPECT_EQ(r.code, 0) << r.out;
      EXPECT_TRUE(has(r.out, "(The program has completed without error.)")) << r.out;
      EXPECT_FALSE(has(r.out, "BLAS")) << r.out;
      EXPECT_TRUE(dir.exists("summary.har")) << r.out;
    }
    TempDir dir;
    copy_example(ex, dir);
    const std::set<std::string> inputs = names_of(dir);
    const Ran r = run_script(dir, exe_, std::string("ulimit -v ") + limit + "\n@EXE@ -cmf johansen.cmf -log run.log\n");
    expect_clean_failure(dir, inputs, r);
    EXPECT_TRUE(has(r.out, "(It asked for 134283264 bytes for the work buffer of the BLAS library.)")) << r.out;
    // refused before the data are read
    EXPECT_FALSE(has(r.out, "Beginning the reads")) << r.out;
  }
}

// The figure of FIELD ("VmHWM") in /proc/PID/status, in kilobytes; -1
// when there is none.
long status_kb(pid_t pid, const std::string& field) {
  std::ifstream f("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(f, line);)
    if (line.rfind(field + ":", 0) == 0) return std::atol(line.c_str() + field.size() + 1);
  return -1;
}

struct Measured {
  int code = -1;     // exit code, -1 when it did not exit
  long peak_kb = -1; // peak resident memory of the program, -1 when not known
  bool traced = true;
};

// Runs EXE with ARGS in DIR, its output in DIR/out, and reads the peak of
// its resident memory (VmHWM) as it ends, stopped there by ptrace: the
// figure of the program alone (the usage figures of a child take in those
// of the process it was forked from).
Measured run_measured(const TempDir& dir, const std::string& exe, const std::vector<std::string>& args) {
  const std::string out = dir.file("out");
  const std::string in = dir.file("in");
  dir.write("in", "");
  Measured m;
  const pid_t pid = fork();
  if (pid == 0) {
    const int i = open(in.c_str(), O_RDONLY);
    const int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (i < 0 || o < 0 || chdir(dir.path().c_str()) != 0) _exit(127);
    dup2(i, 0);
    dup2(o, 1);
    dup2(o, 2);
    if (ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) _exit(126);
    raise(SIGSTOP);
    std::vector<char*> argv{const_cast<char*>(exe.c_str())};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(exe.c_str(), argv.data());
    _exit(127);
  }
  if (pid < 0) return m;
  int st = 0;
  if (waitpid(pid, &st, 0) != pid) return m;
  if (WIFEXITED(st)) {
    m.code = WEXITSTATUS(st);
    m.traced = m.code != 126;
    return m;
  }
  const long options = PTRACE_O_TRACEEXIT | PTRACE_O_TRACEEXEC | PTRACE_O_EXITKILL;
  ptrace(PTRACE_SETOPTIONS, pid, nullptr, reinterpret_cast<void*>(options));
  ptrace(PTRACE_CONT, pid, nullptr, nullptr);
  while (waitpid(pid, &st, 0) == pid) {
    if (WIFEXITED(st)) {
      m.code = WEXITSTATUS(st);
      break;
    }
    if (WIFSIGNALED(st)) break;
    if (!WIFSTOPPED(st)) continue;
    long sig = WSTOPSIG(st);
    const int event = st >> 16;
    if (event == PTRACE_EVENT_EXIT) m.peak_kb = status_kb(pid, "VmHWM");
    if (event != 0 || sig == SIGTRAP) sig = 0;  // (the stops of the tracing itself)
    ptrace(PTRACE_CONT, pid, nullptr, reinterpret_cast<void*>(sig));
  }
  return m;
}

// A store far larger than the model needs, asked for by the Command file
// (150,000,000 entries: 1.8 GB), costs only the memory of the entries the
// run writes: the run completes within a fraction of it, whatever its
// method, each step's enlargements of the store included.
TEST_F(MemoryLimitRun, AHugeStoreCostsOnlyTheEntriesTheRunWrites) {
  const int64_t asked = int64_t{150000000} * 12;
  if (machine_memory() < 2 * asked) GTEST_SKIP() << "this machine has no room for " << 2 * asked << " bytes";
  for (const char* cmf : {"johansen.cmf", "gragg.cmf"}) {
    SCOPED_TRACE(cmf);
    TempDir dir;
    ASSERT_NO_FATAL_FAILURE(johansen_with_mmnz(dir, "150000000", cmf));
    const Measured run = run_measured(dir, exe_, {"-cmf", cmf});
    if (!run.traced) GTEST_SKIP() << "this system lets no test trace its child";
    const std::string out = dir.read("out");
    ASSERT_EQ(run.code, 0) << out;
    EXPECT_TRUE(has(out, "ALLMNZ. Trying MMNZ=150000000, MMNZ1=150000000")) << out;
    EXPECT_TRUE(has(out, "(The program has completed without error.)")) << out;
    // (the run of the model's own sizes holds some 15 MB)
    ASSERT_GT(run.peak_kb, 0);
    EXPECT_LT(run.peak_kb, 128 * 1024) << "peak resident kilobytes for a store of " << asked << " bytes";
  }
}

// ---- a limit of the process's own control group

// The memory controller's hierarchy that holds this process: its folder
// (cgroup v1 "memory", or v2) and the process's group in it; empty when
// there is none the test can use (a hierarchy whose mount shows only a
// part of it is not).
struct OwnGroup {
  std::string folder;  // of the process's group
  std::string path;    // as /proc/self/cgroup names it
  bool v2 = false;
};

OwnGroup own_memory_group() {
  OwnGroup g;
  std::string mount1, mount2;
  {
    std::ifstream mi("/proc/self/mountinfo");
    for (std::string line; std::getline(mi, line);) {
      std::istringstream f(line);
      std::vector<std::string> w;
      for (std::string x; f >> x;) w.push_back(x);
      const auto dash = std::find(w.begin(), w.end(), "-");
      // (fields after "-": the type, the source and the options)
      if (w.size() < 5 || w.end() - dash < 4 || w[3] != "/") continue;
      const std::string type = *(dash + 1), opts = *(dash + 3);
      if (type == "cgroup2" && mount2.empty()) mount2 = w[4];
      if (type == "cgroup" && ("," + opts + ",").find(",memory,") != std::string::npos && mount1.empty())
        mount1 = w[4];
    }
  }
  std::ifstream cg("/proc/self/cgroup");
  for (std::string line; std::getline(cg, line);) {
    const size_t a = line.find(':'), b = line.find(':', a + 1);
    if (b == std::string::npos) continue;
    const std::string ctl = "," + line.substr(a + 1, b - a - 1) + ",", path = line.substr(b + 1);
    const std::string rel = path == "/" ? "" : path;
    if (!mount1.empty() && ctl.find(",memory,") != std::string::npos) return {mount1 + rel, path, false};
    if (!mount2.empty() && line.rfind("0::", 0) == 0) g = {mount2 + rel, path, true};
  }
  return g;
}

bool write_file(const std::string& name, const std::string& text) {
  std::ofstream f(name);
  f << text;
  f.flush();
  return static_cast<bool>(f);
}

// Groups made for a test, removed (the innermost first) however it ends.
struct MadeGroups {
  std::vector<std::string> dirs;
  ~MadeGroups() {
    for (auto d = dirs.rbegin(); d != dirs.rend(); ++d)
      for (int k = 0; k < 50 && rmdir(d->c_str()) != 0 && errno == EBUSY; ++k) usleep(20000);
  }
};

// A job of a batch scheduler as the system sees it: the run goes in the
// group "job" of a group of the test's own, below the test's group, whose
// limit of 1 GiB is the lowest (the job's own is 2 GiB). A store of 1.44 GB
// is refused before it is touched, naming that group and its limit.
TEST(MemoryRun, TheLimitOfTheRunsControlGroupIsTheOneItHas) {
  if (geteuid() != 0) GTEST_SKIP() << "making a control group needs root";
  if (machine_memory() < (int64_t{2} << 30)) GTEST_SKIP() << "this machine has less than 2 GiB";
  const OwnGroup own = own_memory_group();
  if (own.folder.empty()) GTEST_SKIP() << "no memory controller's hierarchy holds this process";
  const std::string name = "novek-test-" + std::to_string(getpid());
  const std::string top = own.folder + "/" + name, job = top + "/job";
  const char* limit_file = own.v2 ? "memory.max" : "memory.limit_in_bytes";
  MadeGroups made;
  if (mkdir(top.c_str(), 0755) != 0) GTEST_SKIP() << "cannot make the group " << top << ": " << std::strerror(errno);
  made.dirs.push_back(top);
  if (own.v2 && !write_file(top + "/cgroup.subtree_control", "+memory"))
    GTEST_SKIP() << "the memory controller cannot be had below " << own.path;
  if (mkdir(job.c_str(), 0755) != 0) GTEST_SKIP() << "cannot make the group " << job << ": " << std::strerror(errno);
  made.dirs.push_back(job);
  if (!write_file(top + "/" + limit_file, "1073741824") || !write_file(job + "/" + limit_file, "2147483648"))
    GTEST_SKIP() << "cannot set the limit of " << top;
  TempDir dir;
  ASSERT_NO_FATAL_FAILURE(johansen_with_mmnz(dir, "120000000"));
  const std::set<std::string> inputs = names_of(dir);
  const Ran r = run_script(
      dir, NOVEK_EXE, "echo $$ > '" + job + "/cgroup.procs' || exit 99\nexec @EXE@ -cmf johansen.cmf -log run.log\n");
  ASSERT_NE(r.code, 99) << "the run could not go in " << job << "\n" << r.out;
  expect_clean_failure(dir, inputs, r);
  EXPECT_TRUE(has(r.out, "(It asked for 1440000000 bytes for the arrays of ALLMNZ.)")) << r.out;
  const std::string group = (own.path == "/" ? "" : own.path) + "/" + name;
  EXPECT_TRUE(has(unwrapped(r.out), "(More than the run can have: the memory limit of the control group '" + group +
                                        "': 1073741824 bytes; the process's address space is not limited.)"))
      << r.out;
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
