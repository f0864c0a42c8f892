// Runs that share a folder, in real runs of the 3x5 example: a run held
// at a known point (the tests' stop SIGSTOP) while another works beside
// it. A second run whose LOG file is the first one's live LOG is refused,
// naming it, and the first run's LOG stays whole. A second run in another
// PID namespace (to which the first run's number means nothing) leaves the
// first run's temporaries alone, and the first completes. What a run
// killed (SIGKILL) at a deletion leaves, in this namespace or in another,
// the next run in that folder deletes, naming each file: the scratch
// files named with the killed run's number by any run, the rest by the
// next run that writes their names. Where the file system keeps no locks
// (the tests' NOVEK_TEST_FAIL "lock") runs are told apart by their
// numbers only, as docs/files-and-commits.md says.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "simulation/childrun.h"

namespace novek::simtest {
namespace {

namespace fs = std::filesystem;

bool exited_with(const Ended& e, int code) { return WIFEXITED(e.status) && WEXITSTATUS(e.status) == code; }

// Runs novek with ARGS and ENV (through WRAPPER, when given) to its end.
Ended run(const Example& ex, const std::vector<std::string>& args, const std::vector<std::string>& env = {},
          const std::vector<std::string>& wrapper = {}) {
  return run_to_end(ex, args, env, 300, nullptr, nullptr, wrapper);
}

// Runs novek with ARGS and ENV, whose NOVEK_TEST_STOP holds it with
// SIGSTOP: WHILE_HELD is done while it waits, then it goes on to its end.
// HELD tells whether it was held at all.
Ended run_held(const Example& ex, const std::vector<std::string>& args, const std::vector<std::string>& env,
               const std::function<void()>& while_held, bool& held) {
  return run_to_end(ex, args, env, 300, while_held, &held);
}

// The names in the folder holding TAG, with their inode numbers.
std::map<std::string, ino_t> with_tag(const Example& ex, const std::string& tag) {
  std::map<std::string, ino_t> r;
  for (const std::string& f : files_of(ex.dir().path())) {
    struct stat st {};
    if (f.find(tag) != std::string::npos && ::lstat(ex.file(f).c_str(), &st) == 0) r[f] = st.st_ino;
  }
  return r;
}

// The words that run novek in a PID namespace of its own (a shell as its
// first process, so that the run's number there is 2), and whether the
// system lets this test make one.
const std::vector<std::string> kOwnNamespace = {"/usr/bin/unshare", "--pid", "--fork", "--mount-proc",
                                                "/bin/sh", "-c", "\"$0\" \"$@\"; exit $?"};

bool namespaces_allowed() {
  if (!fs::exists("/usr/bin/unshare")) return false;
  return testing::run_command("/usr/bin/unshare --pid --fork --mount-proc /bin/true").rc == 0;
}

std::string deleted_line(const Example& ex, const std::string& f) {
  return "(Deleted incomplete file '" + ex.file(f) + "' left by a run that has ended.)";
}

class SharedFolder : public SimulationTest {
 protected:
  void SetUp() override {
    SimulationTest::SetUp();
    std::string why;
    ASSERT_TRUE(ex.generate(why)) << why;
  }
  Example ex{3, 5};
};

// Run A (Gragg) holds its LOG file same.log, paused at its commit; run B
// (Euler) names the same LOG file: B is refused with exit code 1 and a
// line that names the file and says why, before it writes anything; A
// then completes, its LOG file whole (its header, its run, its completion
// line once) and untouched while B ran.
TEST_F(SharedFolder, ASecondRunIsRefusedTheLogFileTheFirstIsWriting) {
  Ended b;
  std::string during;
  bool held = false;
  const Ended a = run_held(ex, {"-cmf", "gragg.cmf", "-log", "same.log"}, {"NOVEK_TEST_STOP=SIGSTOP:commit:1"}, [&] {
    during = testing::file_text(ex.file("same.log"));
    b = run(ex, {"-cmf", "euler.cmf", "-log", "same.log"});
    EXPECT_EQ(testing::file_text(ex.file("same.log")), during) << "the LOG file changed while the first run waited";
  }, held);
  ASSERT_TRUE(held) << tail_of(a.out);
  EXPECT_TRUE(exited_with(b, 1)) << tail_of(b.out);
  EXPECT_TRUE(has(b.out, "%% The file 'same.log' is being written by another run of this program: it is not "
                         "written or replaced."))
      << tail_of(b.out);
  EXPECT_FALSE(has(b.out, "(Existing file 'same.log' has been deleted.)")) << tail_of(b.out);
  EXPECT_FALSE(has(b.out, "Beginning a simulation")) << tail_of(b.out);
  EXPECT_FALSE(fs::exists(ex.file("euler.sl4")));
  ASSERT_TRUE(exited_with(a, 0)) << tail_of(a.out);
  const std::string log = testing::file_text(ex.file("same.log"));
  EXPECT_EQ(log.rfind(during, 0), 0u) << "the LOG file goes on from where it stood";
  EXPECT_EQ(log.find("\n This Vantrel log file was created at "), 0u) << log.substr(0, 200);
  EXPECT_EQ(count_of(log, "(The program has completed without error.)"), 1u) << tail_of(log);
  EXPECT_EQ(count_of(log, "This Vantrel log file was created"), 1u);
  EXPECT_EQ(log.find("euler"), std::string::npos) << "the second run wrote into the first one's LOG file";
  EXPECT_TRUE(has(a.out, "(Output has also been written to log file '" + ex.file("same.log") + "'.)"));
  // B's own log went to its temporary log, which it names.
  EXPECT_TRUE(has(b.out, "(Output has also been written to log file '" + ex.file("wqxx1.log") + "'.)"))
      << tail_of(b.out);
}

// Run A (Johansen) paused at its commit with its five temporaries; run B
// of the same Command file in another PID namespace, where A's number is
// no process: B completes and leaves A's temporaries as they are (same
// files, no "Deleted" line), and A then completes too. Where the file
// system keeps no locks, B can only go by A's number, which it cannot
// see: it deletes them, and A fails at its commit.
TEST_F(SharedFolder, APausedRunsTemporariesAreKeptByARunInAnotherPidNamespace) {
  if (!namespaces_allowed()) GTEST_SKIP() << "the system does not let this test make a PID namespace";
  testing::put_text(ex.file("c.cmf"), named_outputs(ex.johansen(), "c").text());
  for (const bool locks : {true, false}) {
    SCOPED_TRACE(locks ? "with locks" : "without locks");
    const std::vector<std::string> fail = locks ? std::vector<std::string>{} : std::vector<std::string>{"NOVEK_TEST_FAIL=lock"};
    std::vector<std::string> env_a = fail;
    env_a.push_back("NOVEK_TEST_STOP=SIGSTOP:commit:1");
    std::map<std::string, ino_t> temporaries, after;
    Ended b;
    bool held = false;
    const Ended a = run_held(ex, {"-cmf", "c.cmf", "-log", "a.log"}, env_a, [&] {
      temporaries = with_tag(ex, ".incomplete-");
      b = run(ex, {"-cmf", "c.cmf", "-log", "b.log"}, fail, kOwnNamespace);
      after = with_tag(ex, ".incomplete-");
    }, held);
    ASSERT_TRUE(held) << tail_of(a.out);
    ASSERT_EQ(temporaries.size(), 5u) << ::testing::PrintToString(temporaries);
    EXPECT_TRUE(exited_with(b, 0)) << tail_of(b.out);
    if (locks) {
      EXPECT_EQ(after, temporaries);
      EXPECT_FALSE(has(b.out, "(Deleted incomplete file")) << tail_of(b.out);
      EXPECT_TRUE(exited_with(a, 0)) << tail_of(a.out);
      EXPECT_TRUE(has(a.out, "(The program has completed without error.)"));
    } else {
      EXPECT_TRUE(after.empty()) << ::testing::PrintToString(after);
      for (const auto& [f, ino] : temporaries) EXPECT_TRUE(has(b.out, deleted_line(ex, f))) << f;
      EXPECT_TRUE(exited_with(a, 1)) << tail_of(a.out);
      EXPECT_TRUE(has(a.out, "%% Unable to give the output files their final names.")) << tail_of(a.out);
    }
    expect_no_leftovers(ex);
  }
}

// A Gragg run killed at several of its deletions, in this PID namespace
// and in one of its own (where its number, 2, is that of a process that
// runs here): an Euler run next in the folder deletes the files named with
// the killed run's number (its LHS overflow file among them), naming each,
// and leaves the incomplete files of the names it does not write; the next
// Gragg run deletes those, naming each, and completes. Nothing incomplete
// is left.
TEST_F(SharedFolder, WhatAKilledRunLeavesIsDeletedByTheNextRuns) {
  const bool own_namespace = namespaces_allowed();
  const struct {
    int step;
    bool namespaced;
  } cases[] = {{1, false}, {6, false}, {15, false}, {25, false}, {12, true}, {20, true}};
  bool overflow_seen = false;
  for (const auto& c : cases) {
    if (c.namespaced && !own_namespace) continue;
    const std::string how = "SIGKILL:delete:" + std::to_string(c.step);
    SCOPED_TRACE(how + (c.namespaced ? " in a PID namespace of its own" : ""));
    const Ended killed = run(ex, {"-cmf", "gragg.cmf", "-log", "k.log"}, {"NOVEK_TEST_STOP=" + how},
                             c.namespaced ? kOwnNamespace : std::vector<std::string>{});
    ASSERT_FALSE(exited_with(killed, 0)) << tail_of(killed.out);
    const std::map<std::string, ino_t> left = with_tag(ex, ".incomplete-");
    ASSERT_FALSE(left.empty());
    std::vector<std::string> scratch, named;
    for (const auto& [f, ino] : left) {
      const bool numbered = f.rfind("wqx", 0) == 0;
      (numbered ? scratch : named).push_back(f);
      if (f.find(".e2k.") != std::string::npos) overflow_seen = true;
      if (c.namespaced) {
        EXPECT_EQ(f.substr(f.rfind('-')), "-2") << f;
      }
    }
    const Ended euler = run(ex, {"-cmf", "euler.cmf", "-log", "e.log"});
    ASSERT_TRUE(exited_with(euler, 0)) << tail_of(euler.out);
    for (const std::string& f : scratch) {
      EXPECT_TRUE(has(euler.out, deleted_line(ex, f))) << f;
      EXPECT_FALSE(fs::exists(ex.file(f))) << f;
    }
    for (const std::string& f : named) EXPECT_TRUE(fs::exists(ex.file(f))) << f;
    const Ended gragg = run(ex, {"-cmf", "gragg.cmf", "-log", "g.log"});
    ASSERT_TRUE(exited_with(gragg, 0)) << tail_of(gragg.out);
    for (const std::string& f : named) EXPECT_TRUE(has(gragg.out, deleted_line(ex, f))) << f;
    EXPECT_TRUE(with_tag(ex, ".incomplete-").empty()) << ::testing::PrintToString(with_tag(ex, ".incomplete-"));
    EXPECT_EQ(count_of(euler.out + gragg.out, "(Deleted incomplete file"), left.size());
  }
  EXPECT_TRUE(overflow_seen) << "no kill left the LHS overflow file";
}

}  // namespace
}  // namespace novek::simtest
