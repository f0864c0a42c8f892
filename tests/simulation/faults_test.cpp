// A simulation of the generated example that does not end normally, in
// either way it can happen: the run stops with an error part-way, or the
// process is killed part-way. Either leaves every input byte for byte as
// it was and no final output file that is incomplete: after an error only
// the Display file, a LOG file and a finished SLC file may remain of what
// the run made; after a kill no file under a final output name.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "files/headerarray/hafile.h"
#include "simulation/simfiles.h"

extern char** environ;

namespace novek::simtest {
namespace {

std::vector<std::string> files_of(const std::string& dir) {
  std::vector<std::string> r;
  for (const auto& e : std::filesystem::directory_iterator(dir)) r.push_back(e.path().filename().string());
  std::sort(r.begin(), r.end());
  return r;
}

// Every file of the folder with its bytes.
std::map<std::string, std::vector<unsigned char>> snapshot(const Example& ex) {
  std::map<std::string, std::vector<unsigned char>> s;
  for (const auto& f : files_of(ex.dir().path())) s[f] = testing::file_bytes(ex.file(f));
  return s;
}

void expect_inputs_unchanged(const Example& ex, const std::map<std::string, std::vector<unsigned char>>& before) {
  for (const auto& [name, bytes] : before) {
    ASSERT_TRUE(std::filesystem::exists(ex.file(name))) << name << " was removed";
    EXPECT_TRUE(testing::file_bytes(ex.file(name)) == bytes) << name << " was changed";
  }
}

// Every header of the file lists without a damaged record.
bool whole_header_array_file(const std::string& path) {
  int rc = -1;
  const int32_t u = testing::open_binary_read(path, rc);
  if (rc != 0) return false;
  std::vector<std::string> headers(20000);
  int32_t n = 0;
  std::string e;
  LSTHD2(u, 0, 20000, "room", headers, n, e);
  host::close_unit(u, true);
  return e.empty() && n > 0;
}

// The generator's Johansen Command file, run as NAME: its final outputs
// are NAME.sl4, NAME.slc, NAME-basedata.upd and NAME-summary.har.
CommandFile simulation(const Example& ex, const std::string& name) {
  CommandFile c = ex.johansen();
  c.set("solution file", "solution file = " + name + " ;");
  c.set("updated file BASEDATA", "updated file BASEDATA = " + name + "-basedata.upd ;");
  c.set("file SUMMARY", "file SUMMARY = " + name + "-summary.har ;");
  return c;
}
std::vector<std::string> final_outputs(const std::string& name) {
  return {name + ".sl4", name + ".slc", name + "-basedata.upd", name + "-summary.har"};
}

struct Failure {
  const char* name;
  std::function<void(const Example&, CommandFile&)> inject;
  const char* message;  // the error the run stops with
};

void PrintTo(const Failure& f, std::ostream* os) { *os << f.name; }

class EndsInError : public SimulationTestWithParam<Failure> {};

TEST_P(EndsInError, LeavesInputsAndNoIncompleteOutput) {
  const Failure& f = GetParam();
  Example ex(3, 5);
  std::string why;
  ASSERT_TRUE(ex.generate(why)) << why;
  CommandFile c = simulation(ex, "fail");
  f.inject(ex, c);
  testing::put_text(ex.file("fail.cmf"), c.text());
  const auto before = snapshot(ex);
  const CommandRun run = testing::run_in(ex.dir().path(), std::string(NOVEK_EXE) + " -cmf fail.cmf");
  EXPECT_EQ(run.rc, 1) << run.out;
  EXPECT_NE(run.out.find(f.message), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("(The program terminated with an error.)"), std::string::npos);
  expect_inputs_unchanged(ex, before);
  for (const auto& name : files_of(ex.dir().path())) {
    if (before.count(name) != 0 || name == "fail.dis") continue;
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".log") == 0) continue;
    // The SLC file is kept when it was finished before the error: then it
    // reads back whole.
    if (name == "fail.slc" && whole_header_array_file(ex.file(name))) continue;
    ADD_FAILURE() << "the failed run left " << name;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Faults, EndsInError,
    ::testing::Values(
        // At the shocks, after the data phase has opened every output.
        Failure{"ShockOnAnEndogenousVariable",
                [](const Example&, CommandFile& c) { c.add("shock qgd = uniform 1 ;"); },
                "Hence none can be chosen to be shocked."},
        // While the base data are read.
        Failure{"BaseDataCutShort",
                [](const Example& ex, CommandFile&) {
                  auto b = testing::file_bytes(ex.file("basedata.har"));
                  b.resize(b.size() / 2);
                  testing::put_bytes(ex.file("basedata.har"), b);
                },
                "(E--READ ERROR)"},
        // When the parameter file is to be opened.
        Failure{"ParameterFileMissing",
                [](const Example& ex, CommandFile&) { std::filesystem::remove(ex.file("baseparm.har")); },
                "UNABLE TO OPEN FILE 'baseparm.har'"},
        // After the update: a shock of -500 per cent takes levels below
        // zero and the updated values are range-tested.
        Failure{"UpdatedValuesOutOfRange",
                [](const Example&, CommandFile& c) {
                  c.set("shock afreg", "shock afreg = uniform -500 ;")
                      .set("range test updated values", "range test updated values = updated ;");
                },
                "(E-Updated value out of range)"},
        // The same in the first step of a 3-step Euler run.
        Failure{"EulerUpdatedValuesOutOfRange",
                [](const Example&, CommandFile& c) {
                  c.set("method", "method = euler ;").set("steps", "steps = 3 ;");
                  c.set("shock afreg", "shock afreg = uniform -500 ;")
                      .set("range test updated values", "range test updated values = updated ;");
                },
                "(E-Updated value out of range)"},
        // At the shocks: a variable the model does not have.
        Failure{"UnknownStatement", [](const Example&, CommandFile& c) { c.add("shock everything ;"); },
                "(E-Unknown variable)"}),
    [](const ::testing::TestParamInfo<Failure>& i) { return std::string(i.param.name); });

// The run, started as a child process whose output comes through a pipe,
// is killed with SIGKILL as soon as it prints the line TRIGGER.
struct KilledRun {
  bool triggered = false;
  bool killed = false;  // the child ended by the SIGKILL, not on its own
  std::string out;
};

KilledRun run_and_kill(const Example& ex, const std::string& cmf, const std::string& trigger) {
  KilledRun k;
  int fd[2];
  if (::pipe(fd) != 0) return k;
  // A small pipe keeps the child close to the reader: when the line is
  // seen the child is at most the pipe's page, its own output buffer and
  // the rest of the reader's last chunk ahead, 12 KB in all.
  ::fcntl(fd[1], F_SETPIPE_SZ, 4096);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_adddup2(&fa, fd[1], 1);
  posix_spawn_file_actions_adddup2(&fa, fd[1], 2);
  posix_spawn_file_actions_addclose(&fa, fd[0]);
  posix_spawn_file_actions_addchdir_np(&fa, ex.dir().path().c_str());
  std::string exe = NOVEK_EXE, flag = "-cmf", name = cmf;
  char* argv[] = {exe.data(), flag.data(), name.data(), nullptr};
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, exe.c_str(), &fa, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&fa);
  ::close(fd[1]);
  if (rc != 0) {
    ::close(fd[0]);
    return k;
  }
  char buf[4096];
  for (;;) {
    const ssize_t n = ::read(fd[0], buf, sizeof buf);
    if (n <= 0) break;
    k.out.append(buf, static_cast<size_t>(n));
    if (k.out.find(trigger) != std::string::npos) {
      ::kill(pid, SIGKILL);
      k.triggered = true;
      break;
    }
  }
  ::close(fd[0]);
  int st = 0;
  ::waitpid(pid, &st, 0);
  k.killed = WIFSIGNALED(st) && WTERMSIG(st) == SIGKILL;
  return k;
}

struct Moment {
  const char* name;
  const char* method;   // the generator's Command file the run starts from
  const char* trigger;  // the line after which the run is killed
};

void PrintTo(const Moment& m, std::ostream* os) { *os << m.name; }

class Killed : public SimulationTestWithParam<Moment> {};

TEST_P(Killed, LeavesInputsAndNoFinalOutput) {
  const Moment& m = GetParam();
  Example ex(3, 5);
  std::string why;
  ASSERT_TRUE(ex.generate(why)) << why;
  CommandFile c(testing::file_text(ex.file(std::string(m.method) + ".cmf")));
  c.set("solution file", "solution file = killed ;");
  c.set("updated file BASEDATA", "updated file BASEDATA = killed-basedata.upd ;");
  c.set("file SUMMARY", "file SUMMARY = killed-summary.har ;");
  // Each subtotal prints a line after the update and before the first
  // final file is committed: 600 of them put some 30 KB between every
  // trigger and the commit, well over the 12 KB the child can be ahead,
  // so the kill always falls before it.
  for (int i = 1; i <= 600; ++i) c.add("subtotal aoreg = effect number " + std::to_string(i) + " ;");
  testing::put_text(ex.file("killed.cmf"), c.text());
  const auto before = snapshot(ex);
  const KilledRun k = run_and_kill(ex, "killed.cmf", m.trigger);
  ASSERT_TRUE(k.triggered) << "the run never printed '" << m.trigger << "':\n" << k.out;
  ASSERT_TRUE(k.killed) << "the run ended before it was killed";
  expect_inputs_unchanged(ex, before);
  for (const auto& name : final_outputs("killed"))
    EXPECT_FALSE(std::filesystem::exists(ex.file(name))) << name << " left by the killed run";
}

INSTANTIATE_TEST_SUITE_P(
    Moments, Killed,
    ::testing::Values(Moment{"JohansenAtTheSolve", "johansen", "(Beginning a simulation.)"},
                      Moment{"JohansenWhileUpdating", "johansen", "  Update of '"},
                      Moment{"JohansenAtTheBacksolve", "johansen", "(Beginning the backsolve"},
                      Moment{"EulerAtItsFirstBacksolve", "euler", "(Beginning the backsolve after pass 1"}),
    [](const ::testing::TestParamInfo<Moment>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace novek::simtest
