// The commit of a Johansen run's outputs over those of an earlier run, in
// real runs of the 3x5 example. Killed (SIGKILL) at each step of the
// commit, where the system makes no hard link: every earlier file is under
// its own name, as it was or replaced whole, never only under another
// name; the next run deletes the incomplete files the killed one left,
// saying so, and names the earlier versions it kept. A directory or a FIFO
// put at a final name while the run waits at a step: the commit is taken
// back, the directory and the FIFO are as they were and the message names
// the final name, and so does a lock another run holds on the file there
// to write it (one held to read it does not). Two runs of one set of
// outputs whose commits overlap take turns: a commit waits for the other
// to end, and the set is that of the run that waited, whole; the one that
// waits says so, and a stop then ends it as a stop, the other's commit
// going on, and leaves none of its copies of count-framed inputs; so does a
// run that failed, waiting to keep its files, none of which then has its
// final name; runs of two users take turns so too. As another user in a
// shared folder with the sticky bit, over outputs of root's: refused at
// the start, the file named, nothing changed.
#include <gtest/gtest.h>
#include <grp.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "common/otheruser.h"
#include "host/filelock.h"
#include "host/staging.h"
#include "simulation/childrun.h"

namespace novek::simtest {
namespace {

namespace fs = std::filesystem;

// Runs c.cmf (LOG c.log) with ENV. WHEN_STOPPED, when given, is done while
// the run waits stopped (the tests' stop SIGSTOP), before it goes on.
Ended run_c(const Example& ex, const std::vector<std::string>& env,
            const std::function<void()>& when_stopped = nullptr) {
  return run_to_end(ex, {"-cmf", "c.cmf", "-log", "c.log"}, env, 120, when_stopped);
}

// The example with c.cmf, a Johansen run whose outputs are all named
// after "c", and the bytes of those outputs after a run of it.
class CommitRuns : public SimulationTest {
 protected:
  void SetUp() override {
    SimulationTest::SetUp();
    std::string why;
    ASSERT_TRUE(ex.generate(why)) << why;
    testing::put_text(ex.file("c.cmf"), named_outputs(ex.johansen(), "c").text());
    const Ended first = run_c(ex, {});
    ASSERT_TRUE(WIFEXITED(first.status) && WEXITSTATUS(first.status) == 0) << tail_of(first.out);
    for (const std::string& f : files_of(ex.dir().path())) {
      if (f.rfind("c", 0) == 0 && f != "c.cmf" && f != "c.log") {
        outputs.push_back(f);
        made[f] = testing::file_text(ex.file(f));
      }
    }
    // The steps of the commit go by final name.
    ASSERT_EQ(outputs.size(), 5u) << ::testing::PrintToString(outputs);
  }
  // Puts b.cmf: the outputs of c.cmf from another shock, which tell a run
  // of it from one of c.cmf.
  void put_other_shock() {
    CommandFile b = named_outputs(ex.johansen(), "c");
    b.set("shock aoreg", "shock aoreg = uniform 3 ;");
    testing::put_text(ex.file("b.cmf"), b.text());
  }
  // Puts files of an earlier run under the output names.
  void put_earlier() {
    for (const std::string& f : outputs) testing::put_text(ex.file(f), earlier_text(f));
  }
  static std::string earlier_text(const std::string& f) { return "earlier " + f + "\n"; }
  // Whether the output F is one of a run of c.cmf, whole: the bytes of
  // the first run's but for the dates and times it holds, which take the
  // same room.
  bool replaced_whole(const std::string& f) { return replaced_whole(f, made); }
  // The same for the outputs BY of another run.
  bool replaced_whole(const std::string& f, std::map<std::string, std::string>& by) {
    const std::string now = testing::file_text(ex.file(f));
    if (now.size() != by[f].size()) return false;
    size_t differ = 0;
    for (size_t k = 0; k < now.size(); ++k) differ += now[k] != by[f][k];
    return differ <= 16;
  }
  // The line a run prints while it waits for another run's commit here.
  std::string waiting_line() const {
    return "(Waiting: another run of this program is giving its outputs their final names in the folder '" +
           ex.dir().path() + "'.)";
  }
  // The names in the folder holding TAG.
  std::vector<std::string> with_tag(const std::string& tag) const {
    std::vector<std::string> r;
    for (const std::string& f : files_of(ex.dir().path()))
      if (f.find(tag) != std::string::npos) r.push_back(f);
    return r;
  }

  Example ex{3, 5};
  std::vector<std::string> outputs;
  std::map<std::string, std::string> made;
};

// Killed before, within and after each step of its commit with every link
// failing (the earlier files copied to their second names): the outputs of
// the steps made are the run's, whole, the others the earlier files, each
// under its own name; the second names hold earlier files. The next run
// deletes the incomplete files, naming each, names each earlier version
// kept and leaves it, and completes.
TEST_F(CommitRuns, AKillAtEachStepLeavesEveryFileUnderItsOwnName) {
  for (int step = 1; step <= 5; ++step) {
    for (const std::string at : {"", ".5", "+"}) {
      const std::string how = "SIGKILL:commit:" + std::to_string(step) + at;
      SCOPED_TRACE(how);
      put_earlier();
      const Ended killed = run_c(ex, {"NOVEK_TEST_FAIL=link", "NOVEK_TEST_STOP=" + how});
      ASSERT_TRUE(WIFSIGNALED(killed.status)) << tail_of(killed.out);
      const size_t done = static_cast<size_t>(step - (at == "+" ? 0 : 1));
      for (size_t k = 0; k < outputs.size(); ++k) {
        const std::string& f = outputs[k];
        ASSERT_TRUE(fs::is_regular_file(ex.file(f))) << f;
        EXPECT_TRUE(k < done ? replaced_whole(f) : testing::file_text(ex.file(f)) == earlier_text(f)) << f;
      }
      const std::vector<std::string> kept = with_tag(".previous-"), incomplete = with_tag(".incomplete-");
      // Within a step the earlier file has its second name already.
      EXPECT_EQ(kept.size(), done + (at == ".5" ? 1 : 0));
      for (const std::string& f : kept) EXPECT_EQ(testing::file_text(ex.file(f)), earlier_text(f.substr(0, f.find(".previous-"))));
      EXPECT_EQ(incomplete.size(), outputs.size() - done);

      const Ended later = run_c(ex, {});
      ASSERT_TRUE(WIFEXITED(later.status) && WEXITSTATUS(later.status) == 0) << tail_of(later.out);
      for (const std::string& f : incomplete)
        EXPECT_TRUE(has(later.out, "(Deleted incomplete file '" + ex.file(f) + "' left by a run that has ended.)")) << f;
      for (const std::string& f : kept) {
        EXPECT_TRUE(has(later.out, "(%%Information. A run stopped during its commit left the file '" + ex.file(f) +
                                       "' holding an earlier version of '" +
                                       ex.file(f.substr(0, f.find(".previous-"))) + "'. It is not deleted.)"))
            << f;
      }
      EXPECT_TRUE(with_tag(".incomplete-").empty());
      EXPECT_EQ(with_tag(".previous-"), kept);
      for (const std::string& f : outputs) EXPECT_TRUE(replaced_whole(f)) << f;
      for (const std::string& f : kept) fs::remove(ex.file(f));
    }
  }
}

// A directory, a FIFO or a symbolic link (to the earlier file, moved) put
// at the final name of a step while the run waits just before it (after
// the check of every name), or the lock of the earlier file there taken as
// another run writing it takes it: exit 1, the message naming that name
// and what stands there, the directory, the FIFO and the link as they were
// and every earlier file byte for byte, nothing of the run's left.
TEST_F(CommitRuns, ANameThatIsNoLongerAFileUndoesTheCommit) {
  enum class Put { directory, fifo, link, writer };
  const struct {
    int step;
    Put put;
  } cases[] = {{1, Put::directory}, {3, Put::fifo},   {5, Put::directory}, {4, Put::fifo},
               {2, Put::link},      {5, Put::link},   {1, Put::writer},    {4, Put::writer}};
  for (const auto& c : cases) {
    const std::string name = outputs[static_cast<size_t>(c.step - 1)], path = ex.file(name);
    const char* what = c.put == Put::fifo     ? "Not a regular file (a FIFO, socket or block device)"
                       : c.put == Put::link   ? "A symbolic link stands under the name, put there after the run opened it"
                       : c.put == Put::writer ? "The file is being written by another run of this program"
                                              : "Is a directory";
    SCOPED_TRACE(name + " " + what);
    put_earlier();
    const std::string moved = ex.file("moved.keep");
    int writer = -1;
    const Ended r = run_c(ex, {"NOVEK_TEST_STOP=SIGSTOP:commit:" + std::to_string(c.step)}, [&] {
      if (c.put == Put::writer) {
        writer = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
        ASSERT_GE(writer, 0);
        ASSERT_EQ(host::lock_descriptor(writer), 0);
        fs::copy_file(path, moved);  // put back below, as the other cases are
        return;
      }
      fs::rename(path, moved);
      if (c.put == Put::fifo) {
        ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
      } else if (c.put == Put::link) {
        fs::create_symlink("moved.keep", path);
      } else {
        fs::create_directory(path);
        testing::put_text(path + "/inside", "mine\n");
      }
    });
    ASSERT_TRUE(WIFEXITED(r.status)) << tail_of(r.out);
    EXPECT_EQ(WEXITSTATUS(r.status), 1);
    EXPECT_TRUE(has(r.out, "%% Unable to give the output files their final names. (" + std::string(what)))
        << tail_of(r.out);
    EXPECT_TRUE(has(r.out, "It failed at the name '" + path + "'.")) << tail_of(r.out);
    EXPECT_FALSE(has(r.out, "(The program has completed without error.)"));
    if (c.put == Put::fifo) {
      EXPECT_EQ(fs::symlink_status(path).type(), fs::file_type::fifo);
    } else if (c.put == Put::link) {
      EXPECT_EQ(fs::symlink_status(path).type(), fs::file_type::symlink);
      EXPECT_EQ(fs::read_symlink(path), fs::path("moved.keep"));
      EXPECT_EQ(testing::file_text(moved), earlier_text(name));
    } else if (c.put == Put::writer) {
      EXPECT_EQ(testing::file_text(path), earlier_text(name));
      ::close(writer);
    } else {
      EXPECT_EQ(testing::file_text(path + "/inside"), "mine\n");
    }
    fs::remove_all(path);
    fs::rename(moved, path);
    for (const std::string& f : outputs) EXPECT_EQ(testing::file_text(ex.file(f)), earlier_text(f)) << f;
    fs::remove(ex.file("c.log"));
    expect_no_leftovers(ex);
  }
}

// The lock of an earlier file taken as a run reading it takes it, while the
// run waits before the step that replaces it: the commit completes, every
// output the run's.
TEST_F(CommitRuns, AFileAnotherRunReadsIsReplaced) {
  for (const std::string at : {"2", "5"}) {
    SCOPED_TRACE(at);
    put_earlier();
    const std::string path = ex.file(outputs[static_cast<size_t>(std::stoi(at) - 1)]);
    int reader = -1;
    const Ended r = run_c(ex, {"NOVEK_TEST_STOP=SIGSTOP:commit:" + at}, [&] {
      reader = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
      ASSERT_GE(reader, 0);
      ASSERT_EQ(host::lock_descriptor(reader), 0);
    });
    ::close(reader);
    ASSERT_TRUE(WIFEXITED(r.status) && WEXITSTATUS(r.status) == 0) << tail_of(r.out);
    for (const std::string& f : outputs) EXPECT_TRUE(replaced_whole(f)) << f;
    expect_no_leftovers(ex);
  }
}

// Reads what the children write (so that none waits on a full pipe) until
// DONE says so or a minute has passed (false then).
bool pump_until(std::vector<std::pair<Child*, std::string*>> runs, const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::vector<pollfd> p;
    for (auto& [c, out] : runs) p.push_back(pollfd{c->out, POLLIN, 0});
    if (::poll(p.data(), p.size(), 20) <= 0) continue;
    for (size_t k = 0; k < p.size(); ++k) {
      if ((p[k].revents & (POLLIN | POLLHUP)) == 0) continue;
      char buf[4096];
      const ssize_t n = ::read(runs[k].first->out, buf, sizeof buf);
      if (n > 0) {
        runs[k].second->append(buf, static_cast<size_t>(n));
      } else {
        ::usleep(20000);  // an ended output: wait for the end of its run
      }
    }
  }
  return true;
}

// Whether the child has stopped (its wait status then in STATUS) or ended.
bool stopped_or_ended(const Child& c, int& status) {
  return ::waitpid(c.pid, &status, WNOHANG | WUNTRACED) == c.pid;
}

// Whether the process holds the lock file of its folder's commits open.
bool has_commit_lock_open(pid_t pid) {
  const std::string fds = "/proc/" + std::to_string(pid) + "/fd";
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(fds, ec)) {
    std::error_code ec2;
    if (fs::read_symlink(e.path(), ec2).filename() == host::kCommitLockName) return true;
  }
  return false;
}

// Takes the child on to its end, letting it go on at each stop; its exit
// status, or -1 when it did not end in a minute (it is killed then).
int to_end(Child& c, std::string& out) {
  int st = 0;
  bool ended = false;
  const bool in_time = pump_until({{&c, &out}}, [&] {
    int now = 0;
    if (!stopped_or_ended(c, now)) return false;
    if (WIFSTOPPED(now)) {
      ::kill(c.pid, SIGCONT);
      return false;
    }
    st = now;
    ended = true;
    return true;
  });
  if (!in_time) ::kill(c.pid, SIGKILL);
  finish(c, out);  // the rest of the output; the child waited for already
  return ended && WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

// B, started to stop itself at its commit's second step, stops there;
// then A, started by START_A, must wait for B's commit, printing WAITING. B is
// let go on; both end with exit 0, their output in OUT_B and OUT_A.
void a_waits_for_held_b(const std::string& waiting, Child& rb, std::string& out_b,
                        const std::function<Child()>& start_a, std::string& out_a) {
  ASSERT_GT(rb.pid, 0);
  int st = 0;
  ASSERT_TRUE(pump_until({{&rb, &out_b}}, [&] { return stopped_or_ended(rb, st); }));
  ASSERT_TRUE(WIFSTOPPED(st)) << tail_of(out_b);
  Child ra = start_a();
  ASSERT_GT(ra.pid, 0);
  const auto both = std::vector<std::pair<Child*, std::string*>>{{&rb, &out_b}, {&ra, &out_a}};
  bool ended = false;
  EXPECT_TRUE(pump_until(both, [&] { return (ended = stopped_or_ended(ra, st)) || has(out_a, waiting); }))
      << tail_of(out_a);
  EXPECT_FALSE(ended) << "A did not wait: " << tail_of(out_a);
  ::kill(rb.pid, SIGCONT);
  EXPECT_EQ(to_end(rb, out_b), 0) << tail_of(out_b);
  if (!ended) {
    EXPECT_EQ(to_end(ra, out_a), 0) << tail_of(out_a);
  } else {
    finish(ra, out_a);
  }
}

// Two runs of one set of outputs, B (another shock, its own Display file)
// held at a step of its commit, then A started and held at a step of its
// own if it gets there. The run held at its second step (its Display file
// committed) holds its commit's turn, and the other's commit waits for it
// (never gets to its own stop); one held at its first step holds nothing
// yet, and the other's commit goes on to its stop and holds the turn. The
// run holding the turn let go on first: both complete (exit 0) and every
// output is that of the run that waited, whole, nothing of either left
// beside them.
TEST_F(CommitRuns, TwoCommitsOfOneSetTakeTurns) {
  put_other_shock();
  std::map<std::string, std::string> made_a = made, made_b;
  {
    // B's outputs tell it from A's.
    const Ended alone = run_to_end(ex, {"-cmf", "b.cmf", "-log", "b.log"}, {}, 120);
    ASSERT_TRUE(WIFEXITED(alone.status) && WEXITSTATUS(alone.status) == 0) << tail_of(alone.out);
    size_t differ = 0;
    for (const std::string& f : outputs) {
      differ += !replaced_whole(f);
      made_b[f] = testing::file_text(ex.file(f));
    }
    ASSERT_GE(differ, 2u);
    fs::remove(ex.file("b.dis"));
  }
  const struct {
    const char *b, *a;
    bool a_waits;
  } cases[] = {{"2", "4+", true}, {"1", "3", false}, {"2", "1.5", true}, {"1", "2.5", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("B at ") + c.b + ", A at " + c.a);
    put_earlier();
    std::string out_b, out_a;
    Child rb = start(ex, {"-cmf", "b.cmf", "-log", "b.log"}, 0, {std::string("NOVEK_TEST_STOP=SIGSTOP:commit:") + c.b});
    ASSERT_GT(rb.pid, 0);
    int st = 0;
    ASSERT_TRUE(pump_until({{&rb, &out_b}}, [&] { return stopped_or_ended(rb, st); }));
    ASSERT_TRUE(WIFSTOPPED(st)) << tail_of(out_b);
    Child ra = start(ex, {"-cmf", "c.cmf", "-log", "c.log"}, 0, {std::string("NOVEK_TEST_STOP=SIGSTOP:commit:") + c.a});
    ASSERT_GT(ra.pid, 0);
    Child& first = c.a_waits ? rb : ra;
    Child& second = c.a_waits ? ra : rb;
    std::string& out_first = c.a_waits ? out_b : out_a;
    std::string& out_second = c.a_waits ? out_a : out_b;
    const auto both = std::vector<std::pair<Child*, std::string*>>{{&rb, &out_b}, {&ra, &out_a}};
    if (!c.a_waits) {
      // A gets to its stop, holding the turn; B then goes on to its wait.
      ASSERT_TRUE(pump_until(both, [&] { return stopped_or_ended(ra, st); }));
      ASSERT_TRUE(WIFSTOPPED(st)) << tail_of(out_a);
      ::kill(rb.pid, SIGCONT);
    }
    // The second waits for the first's commit to end: it has the lock file
    // open, and neither stops nor ends meanwhile.
    bool went_on = false;
    ASSERT_TRUE(pump_until(both, [&] {
      went_on = stopped_or_ended(second, st);
      return went_on || has_commit_lock_open(second.pid);
    }));
    const auto a_while = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
    pump_until(both, [&] { return went_on || (went_on = stopped_or_ended(second, st)) ||
                                  std::chrono::steady_clock::now() > a_while; });
    EXPECT_FALSE(went_on) << "a commit went on while the other's was held";
    if (went_on && WIFSTOPPED(st)) ::kill(second.pid, SIGCONT);
    ::kill(first.pid, SIGCONT);
    EXPECT_EQ(to_end(first, out_first), 0) << tail_of(out_first);
    if (went_on && !WIFSTOPPED(st)) {
      finish(second, out_second);
    } else {
      EXPECT_EQ(to_end(second, out_second), 0) << tail_of(out_second);
    }
    // A's Display file is its own whichever commit waited.
    for (const std::string& f : outputs) EXPECT_TRUE(replaced_whole(f, c.a_waits || f == "c.dis" ? made_a : made_b)) << f;
    expect_no_leftovers(ex);
    EXPECT_FALSE(fs::exists(ex.file(host::kCommitLockName)));
  }
}

// Run A held at the first point of its commit (c.cmf), or of the keeping
// of its Display file f.dis as a run that fails late does (f.cmf), before
// it takes its turn, its outputs opened; then run B (another shock) of the
// same outputs, A's Display file's name among them, held at a point of its
// commit. A let go on: where B holds the turn (every point but the first)
// A says in its terminal and its LOG file that it waits, and waits; B let
// go on completes, and A after it: a commit completes too, its set whole
// over B's; a failed run keeps nothing over the file B gave the name after
// A began, says that it deleted its own, naming it, and ends with its own
// error. Where B is held at its first point, A goes first, and B's set
// comes last, whole. Nothing of either run is left beside the set.
TEST_F(CommitRuns, ARunReachingItsCommitWhileAnothersIsUnderWayWaits) {
  CommandFile f = named_outputs(ex.johansen(), "c");
  f.set("shock afreg", "shock afreg = uniform -500 ;").set("range test updated values", "range test updated values = updated ;");
  testing::put_text(ex.file("f.cmf"), f.text());
  // B's outputs, with the Display file of each A.
  std::map<std::string, std::map<std::string, std::string>> made_b;
  for (const char* a : {"c", "f"}) {
    CommandFile b = named_outputs(ex.johansen(), "c");
    b.set("shock aoreg", "shock aoreg = uniform 3 ;").set("display file", std::string("display file = ") + a + ".dis ;");
    testing::put_text(ex.file(std::string("b-") + a + ".cmf"), b.text());
    const Ended alone = run_to_end(ex, {"-cmf", std::string("b-") + a + ".cmf", "-log", "b.log"}, {}, 120);
    ASSERT_TRUE(WIFEXITED(alone.status) && WEXITSTATUS(alone.status) == 0) << tail_of(alone.out);
    for (const std::string& o : outputs) {
      const std::string name = o == "c.dis" ? std::string(a) + ".dis" : o;
      made_b[a][name] = testing::file_text(ex.file(name));
    }
  }
  ASSERT_NE(made_b["c"]["c.sl4"], made["c.sl4"]);
  const std::string waiting = waiting_line();
  const struct {
    const char* a;  // A's Command file, c or f
    const char* b;  // B's point
  } cases[] = {{"c", "1"}, {"c", "1.5"}, {"c", "1+"}, {"c", "2"}, {"c", "3.5"}, {"c", "5+"},
               {"f", "1"}, {"f", "3+"},  {"f", "4.5"}, {"f", "5"}, {"f", "5.5"}, {"f", "5+"}};
  for (const auto& c : cases) {
    const std::string a = c.a, display = a + ".dis";
    SCOPED_TRACE("A " + a + ".cmf, B held at commit:" + c.b);
    put_earlier();
    testing::put_text(ex.file("f.dis"), earlier_text("f.dis"));
    fs::remove(ex.file("a.log"));
    std::string out_a, out_b;
    int st = 0;
    Child ra = start(ex, {"-cmf", a + ".cmf", "-log", "a.log"}, 0, {"NOVEK_TEST_STOP=SIGSTOP:commit:1"});
    ASSERT_GT(ra.pid, 0);
    ASSERT_TRUE(pump_until({{&ra, &out_a}}, [&] { return stopped_or_ended(ra, st); }));
    ASSERT_TRUE(WIFSTOPPED(st)) << tail_of(out_a);
    Child rb = start(ex, {"-cmf", "b-" + a + ".cmf", "-log", "b.log"}, 0,
                     {std::string("NOVEK_TEST_STOP=SIGSTOP:commit:") + c.b});
    ASSERT_GT(rb.pid, 0);
    const auto both = std::vector<std::pair<Child*, std::string*>>{{&rb, &out_b}, {&ra, &out_a}};
    ASSERT_TRUE(pump_until(both, [&] { return stopped_or_ended(rb, st); }));
    ASSERT_TRUE(WIFSTOPPED(st)) << tail_of(out_b);
    ::kill(ra.pid, SIGCONT);
    const bool b_first = std::string(c.b) != "1";
    if (b_first) {
      bool ended = false;
      ASSERT_TRUE(pump_until(both, [&] { return (ended = stopped_or_ended(ra, st)) || has(out_a, waiting); }))
          << tail_of(out_a);
      EXPECT_FALSE(ended) << "A did not wait: " << tail_of(out_a);
      ::kill(rb.pid, SIGCONT);
      EXPECT_EQ(to_end(rb, out_b), 0) << tail_of(out_b);
      if (!ended) {
        EXPECT_EQ(to_end(ra, out_a), a == "f" ? 1 : 0) << tail_of(out_a);
      } else {
        finish(ra, out_a);
      }
    } else {
      EXPECT_EQ(to_end(ra, out_a), a == "f" ? 1 : 0) << tail_of(out_a);
      ::kill(rb.pid, SIGCONT);
      EXPECT_EQ(to_end(rb, out_b), 0) << tail_of(out_b);
    }
    const std::string log = testing::file_text(ex.file("a.log"));
    EXPECT_EQ(has(log, waiting), b_first) << tail_of(log);
    EXPECT_EQ(count_of(squeezed(out_a), squeezed(waiting)), b_first ? 1u : 0u) << tail_of(out_a);
    EXPECT_EQ(has(out_a, "(E-Updated value out of range)"), a == "f") << tail_of(out_a);
    const std::string not_kept = "(%%Information. Deleted the file '" + ex.file(display) + host::kIncompleteTag +
                                 std::to_string(ra.pid) + "', which was to become '" + ex.file(display) +
                                 "': another run of this program gave that name a file of its own after this run "
                                 "began, and that file stays.)";
    const bool a_deletes = a == "f" && b_first;
    EXPECT_EQ(has(out_a, not_kept), a_deletes) << tail_of(out_a);
    EXPECT_EQ(has(log, not_kept), a_deletes) << tail_of(log);
    // The set is that of the commit that came last, whole.
    const bool a_last = a == "c" && b_first;
    for (const std::string& o : outputs) {
      const std::string name = o == "c.dis" ? display : o;
      EXPECT_TRUE(a_last ? replaced_whole(name) : replaced_whole(name, made_b[a])) << name;
    }
    expect_no_leftovers(ex);
    EXPECT_FALSE(fs::exists(ex.file(host::kCommitLockName)));
  }
}

// Rounds of five runs started together in one folder, without the tests'
// stops: two of c.cmf, two of b.cmf (another shock, the same outputs) and
// one of a run that fails late with them (its Display file c.dis). Every
// good run completes, whatever the other runs' commits do meanwhile: none
// is refused a name another run's commit holds, and none fails at its
// commit. The failed run ends with its own error. The set is whole, that
// of one good run, and nothing of any run is left beside it.
TEST_F(CommitRuns, RoundsOfRunsInOneFolderLeaveOneWholeSet) {
  CommandFile f = named_outputs(ex.johansen(), "c");
  f.set("shock afreg", "shock afreg = uniform -500 ;")
      .set("range test updated values", "range test updated values = updated ;")
      .set("display file", "display file = c.dis ;");
  testing::put_text(ex.file("f.cmf"), f.text());
  CommandFile b = named_outputs(ex.johansen(), "c");
  b.set("shock aoreg", "shock aoreg = uniform 3 ;").set("display file", "display file = c.dis ;");
  testing::put_text(ex.file("b.cmf"), b.text());
  std::map<std::string, std::string> made_b;
  {
    const Ended alone = run_to_end(ex, {"-cmf", "b.cmf", "-log", "b.log"}, {}, 120);
    ASSERT_TRUE(WIFEXITED(alone.status) && WEXITSTATUS(alone.status) == 0) << tail_of(alone.out);
    for (const std::string& o : outputs) made_b[o] = testing::file_text(ex.file(o));
  }
  for (int round = 1; round <= 3; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    put_earlier();
    const char* cmfs[] = {"c", "b", "f", "c", "b"};
    std::vector<Child> runs;
    std::vector<std::string> outs(5);
    std::vector<int> status(5, -1);
    for (int k = 0; k < 5; ++k) {
      runs.push_back(start(ex, {"-cmf", std::string(cmfs[k]) + ".cmf", "-log", "r" + std::to_string(k) + ".log"}));
      ASSERT_GT(runs.back().pid, 0);
    }
    std::vector<std::pair<Child*, std::string*>> all;
    for (int k = 0; k < 5; ++k) all.push_back({&runs[k], &outs[k]});
    EXPECT_TRUE(pump_until(all, [&] {
      bool done = true;
      for (int k = 0; k < 5; ++k) {
        int st = 0;
        if (status[k] < 0 && ::waitpid(runs[k].pid, &st, WNOHANG) == runs[k].pid) status[k] = st;
        done = done && status[k] >= 0;
      }
      return done;
    }));
    for (int k = 0; k < 5; ++k) {
      SCOPED_TRACE(std::string("run ") + std::to_string(k) + " of " + cmfs[k] + ".cmf");
      if (status[k] < 0) ::kill(runs[k].pid, SIGKILL);
      finish(runs[k], outs[k]);
      if (status[k] < 0) status[k] = 0;  // waited for by finish; the run failed the test
      ASSERT_TRUE(WIFEXITED(status[k])) << tail_of(outs[k]);
      EXPECT_FALSE(has(outs[k], "is being written by another run of this program")) << tail_of(outs[k]);
      EXPECT_FALSE(has(outs[k], "Unable to give the output files their final names")) << tail_of(outs[k]);
      const bool fails = std::string(cmfs[k]) == "f";
      EXPECT_EQ(WEXITSTATUS(status[k]), fails ? 1 : 0) << tail_of(outs[k]);
      EXPECT_EQ(has(outs[k], "(E-Updated value out of range)"), fails) << tail_of(outs[k]);
    }
    // One good run's set, whole.
    const bool ours = replaced_whole("c.sl4");
    for (const std::string& o : outputs) EXPECT_TRUE(ours ? replaced_whole(o) : replaced_whole(o, made_b)) << o;
    expect_no_leftovers(ex);
    EXPECT_FALSE(fs::exists(ex.file(host::kCommitLockName)));
  }
}

// Run B held at its commit's second step (holding its commit's turn), run
// A of the same outputs reaches its commit: it says, in its terminal and
// its LOG file, that another run is giving its outputs their final names
// in the folder, and waits. Every binary input is count-framed, so that
// each run reads it through copies of its own: B's in a folder TEMP names,
// A's in another or, with TEMP unset, in the working folder. SIGINT,
// SIGTERM, SIGHUP or SIGQUIT then ends A as a stop: the stop line, exit
// code 1, none of its new files left, its three copies among them; B, let
// go on, completes with its outputs whole.
TEST_F(CommitRuns, ARunWaitingForAnotherCommitSaysSoAndCanBeStopped) {
  ASSERT_NO_FATAL_FAILURE(count_frame_inputs(ex));
  testing::TempDir temps;
  const std::string temp_b = temps.file("b"), temp_a = temps.file("a");
  fs::create_directory(temp_b);
  fs::create_directory(temp_a);
  put_other_shock();
  std::map<std::string, std::string> made_b;
  {
    Child alone = start_with_temp(ex, {"-cmf", "b.cmf", "-log", "b.log"}, temp_b);
    ASSERT_GT(alone.pid, 0);
    std::string out;
    const int st = finish(alone, out, 120);
    ASSERT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0) << tail_of(out);
    ASSERT_TRUE(has(out, "[Converted count-framed file \"basedata.har\" to length-framed file \"" + temp_b + "/w"))
        << tail_of(out);
    for (const std::string& f : outputs) made_b[f] = testing::file_text(ex.file(f));
    fs::remove(ex.file("b.dis"));
  }
  const std::string waiting = waiting_line();
  const struct {
    int sig;
    const char* name;
    bool temp;  // A's copies in a folder TEMP names, else in its working folder
  } cases[] = {{SIGINT, "SIGINT", true}, {SIGTERM, "SIGTERM", false}, {SIGHUP, "SIGHUP", true},
               {SIGQUIT, "SIGQUIT", false}};
  for (const auto& c : cases) {
    const std::string name = c.name;
    SCOPED_TRACE(name + (c.temp ? ", copies in TEMP" : ", copies in the working folder"));
    const std::string a_copies = c.temp ? temp_a : ex.dir().path();
    put_earlier();
    fs::remove(ex.file("c.log"));
    std::string out_b, out_a;
    Child rb = start_with_temp(ex, {"-cmf", "b.cmf", "-log", "b.log"}, temp_b, {"NOVEK_TEST_STOP=SIGSTOP:commit:2"});
    ASSERT_GT(rb.pid, 0);
    int st = 0;
    ASSERT_TRUE(pump_until({{&rb, &out_b}}, [&] { return stopped_or_ended(rb, st); }));
    ASSERT_TRUE(WIFSTOPPED(st)) << tail_of(out_b);
    Child ra = start_with_temp(ex, {"-cmf", "c.cmf", "-log", "c.log"}, c.temp ? temp_a : "");
    ASSERT_GT(ra.pid, 0);
    const auto both = std::vector<std::pair<Child*, std::string*>>{{&rb, &out_b}, {&ra, &out_a}};
    bool ended = false;
    ASSERT_TRUE(pump_until(both, [&] { return (ended = stopped_or_ended(ra, st)) || has(out_a, waiting); }))
        << tail_of(out_a);
    ASSERT_FALSE(ended) << tail_of(out_a);
    EXPECT_EQ(count_of(squeezed(out_a), squeezed(waiting)), 1u);
    // A reads its copies while it waits.
    EXPECT_EQ(copies_in(a_copies).size(), 3u) << ::testing::PrintToString(files_of(a_copies));
    ASSERT_EQ(::kill(ra.pid, c.sig), 0);
    st = finish(ra, out_a, 60);
    ASSERT_TRUE(WIFEXITED(st)) << tail_of(out_a);
    EXPECT_EQ(WEXITSTATUS(st), 1) << tail_of(out_a);
    EXPECT_TRUE(has(out_a, "%% The run was stopped by the signal " + name + ".")) << tail_of(out_a);
    EXPECT_FALSE(has(out_a, "(The program has completed without error.)"));
    const std::string log = testing::file_text(ex.file("c.log"));
    EXPECT_TRUE(has(log, waiting)) << tail_of(log);
    EXPECT_TRUE(has(log, "%% The run was stopped by the signal " + name + ".")) << tail_of(log);
    // None of A's files but its LOG file; B's commit held as it was.
    EXPECT_TRUE(copies_in(a_copies).empty()) << ::testing::PrintToString(files_of(a_copies));
    for (const std::string& f : files_of(ex.dir().path())) {
      const size_t at = f.find(host::kIncompleteTag);
      if (at != std::string::npos) {
        EXPECT_EQ(f.substr(at + std::string(host::kIncompleteTag).size()), std::to_string(rb.pid)) << f;
      }
    }
    ::kill(rb.pid, SIGCONT);
    EXPECT_EQ(to_end(rb, out_b), 0) << tail_of(out_b);
    // B's outputs whole; A's own Display file, which B does not write, as
    // it was.
    for (const std::string& f : outputs)
      EXPECT_TRUE(f == "c.dis" ? testing::file_text(ex.file(f)) == earlier_text(f) : replaced_whole(f, made_b)) << f;
    expect_no_leftovers(ex);
    EXPECT_TRUE(copies_in(temp_b).empty());
    EXPECT_FALSE(fs::exists(ex.file(host::kCommitLockName)));
    fs::remove(ex.file("b.dis"));
  }
}

// Holds the lock of the commits of FOLDER as another run's commit holds it
// (the file made as a run makes it, its descriptor not passed on to the
// runs the test starts): the descriptor, or -1.
int hold_commit_lock(const std::string& folder) {
  const std::string lock = folder + "/" + host::kCommitLockName;
  const int fd = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0 || ::fchmod(fd, 0666) != 0 || host::lock_descriptor(fd) != 0) return -1;
  return fd;
}

// A Johansen run of the outputs "c" that fails late (a shock of -500 per
// cent takes levels below zero and the updated values are range-tested),
// every binary input count-framed, reaches its error exit while the lock
// of the commits in its folder is held, as by another run's commit: it
// says so when it is to keep its Display file f.dis, complete, and waits,
// none of its files under a final name. SIGINT, SIGTERM, SIGHUP or SIGQUIT
// then ends it as a stop: the stop line, exit code 1, every earlier file
// as it was, nothing incomplete and none of its copies left (in TEMP, or
// in the working folder). With no stop, once the lock is let go, it ends
// with its own error, its Display file in place of the earlier one, every
// other earlier file as it was.
TEST_F(CommitRuns, AFailedRunWaitingToKeepItsFilesCanBeStopped) {
  ASSERT_NO_FATAL_FAILURE(count_frame_inputs(ex));
  CommandFile f = named_outputs(ex.johansen(), "c");
  f.set("shock afreg", "shock afreg = uniform -500 ;").set("range test updated values", "range test updated values = updated ;");
  testing::put_text(ex.file("f.cmf"), f.text());
  testing::TempDir temps;
  const std::string waiting = waiting_line();
  const struct {
    int sig;  // 0: none, the lock let go
    const char* name;
    bool temp;  // the copies in a folder TEMP names, else in the working folder
  } cases[] = {{SIGINT, "SIGINT", true}, {SIGTERM, "SIGTERM", false}, {SIGHUP, "SIGHUP", false},
               {SIGQUIT, "SIGQUIT", true}, {0, "no stop", false}};
  for (const auto& c : cases) {
    const std::string name = c.name;
    SCOPED_TRACE(name + (c.temp ? ", copies in TEMP" : ", copies in the working folder"));
    const std::string copies = c.temp ? temps.path() : ex.dir().path();
    put_earlier();
    testing::put_text(ex.file("f.dis"), earlier_text("f.dis"));
    fs::remove(ex.file("f.log"));
    const int lock = hold_commit_lock(ex.dir().path());
    ASSERT_GE(lock, 0);
    std::string out;
    Child ra = start_with_temp(ex, {"-cmf", "f.cmf", "-log", "f.log"}, c.temp ? temps.path() : "");
    ASSERT_GT(ra.pid, 0);
    int st = 0;
    bool ended = false;
    ASSERT_TRUE(pump_until({{&ra, &out}}, [&] { return (ended = stopped_or_ended(ra, st)) || has(out, waiting); }))
        << tail_of(out);
    ASSERT_FALSE(ended) << tail_of(out);
    EXPECT_TRUE(has(out, "(E-Updated value out of range)")) << tail_of(out);
    EXPECT_TRUE(has(out, "(Display file is '" + ex.file("f.dis") + "'.)")) << tail_of(out);
    EXPECT_EQ(copies_in(copies).size(), 3u) << ::testing::PrintToString(files_of(copies));
    if (c.sig != 0) {
      ASSERT_EQ(::kill(ra.pid, c.sig), 0);
      st = finish(ra, out, 30);
      ::close(lock);
      ASSERT_TRUE(WIFEXITED(st)) << "the stop did not end the wait: " << tail_of(out);
      EXPECT_EQ(WEXITSTATUS(st), 1) << tail_of(out);
      const std::string line = "%% The run was stopped by the signal " + name + ".";
      EXPECT_EQ(count_of(squeezed(out), squeezed(line)), 1u) << tail_of(out);
      const std::string log = testing::file_text(ex.file("f.log"));
      EXPECT_TRUE(has(log, waiting)) << tail_of(log);
      EXPECT_TRUE(has(log, line)) << tail_of(log);
      EXPECT_EQ(testing::file_text(ex.file("f.dis")), earlier_text("f.dis"));
      // The lock file is the test's.
      fs::remove(ex.file(host::kCommitLockName));
    } else {
      // It waits, its Display file not yet under its name, until the lock
      // is let go.
      const auto a_while = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
      pump_until({{&ra, &out}}, [&] { return (ended = stopped_or_ended(ra, st)) ||
                                             std::chrono::steady_clock::now() > a_while; });
      EXPECT_FALSE(ended) << tail_of(out);
      EXPECT_EQ(testing::file_text(ex.file("f.dis")), earlier_text("f.dis"));
      ::close(lock);
      st = finish(ra, out, 120);
      ASSERT_TRUE(WIFEXITED(st)) << tail_of(out);
      EXPECT_EQ(WEXITSTATUS(st), 1) << tail_of(out);
      EXPECT_TRUE(has(out, "(The program terminated with an error.)")) << tail_of(out);
      EXPECT_FALSE(has(out, "stopped by the signal")) << tail_of(out);
      const std::string display = testing::file_text(ex.file("f.dis"));
      EXPECT_NE(display, earlier_text("f.dis"));
      EXPECT_FALSE(display.empty());
      EXPECT_FALSE(fs::exists(ex.file(host::kCommitLockName)));
    }
    for (const std::string& o : outputs) EXPECT_EQ(testing::file_text(ex.file(o)), earlier_text(o)) << o;
    EXPECT_TRUE(copies_in(copies).empty()) << ::testing::PrintToString(files_of(copies));
    expect_no_leftovers(ex);
  }
}

// Starts the program (the copy EXE the user can run) as the user UID in
// the example's folder with ARGS, the BLAS library on one thread, no stop
// of the test settings but one ENV gives.
Child start_as(const Example& ex, uid_t uid, const std::string& exe, const std::vector<std::string>& args,
               const std::vector<std::string>& env = {}) {
  std::vector<std::string> words{exe};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<std::string> vars{"OPENBLAS_NUM_THREADS=1"};
  vars.insert(vars.end(), env.begin(), env.end());
  return spawn(ex, std::move(words), std::move(vars), {"NOVEK_TEST_STOP"}, 0, uid);
}

// Root's run B (umask 022) held at its commit's second step, in a folder
// open to every user; a run A of the user nobody of the same outputs
// reaches its commit: it waits for B's (it can take the lock of the file
// B made), saying so. B let go on, both complete, and the outputs are A's
// whole.
TEST_F(CommitRuns, RunsOfTwoUsersTakeTurns) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
  std::string why;
  const std::string exe = testing::exe_for_user(NOVEK_EXE, 65534, why);
  if (exe.empty()) GTEST_SKIP() << why;
  ASSERT_EQ(::chmod(ex.dir().path().c_str(), 0777), 0);
  put_other_shock();
  const mode_t was = ::umask(022);
  put_earlier();
  std::string out_b, out_a;
  Child rb = start(ex, {"-cmf", "b.cmf", "-log", "b.log"}, 0, {"NOVEK_TEST_STOP=SIGSTOP:commit:2"});
  ::umask(was);
  a_waits_for_held_b(
      waiting_line(), rb, out_b, [&] { return start_as(ex, 65534, exe, {"-cmf", "c.cmf", "-log", "nobody.log"}); }, out_a);
  if (HasFatalFailure()) return;
  EXPECT_TRUE(has(out_a, "(The program has completed without error.)")) << tail_of(out_a);
  for (const std::string& f : outputs) EXPECT_TRUE(replaced_whole(f)) << f;
  expect_no_leftovers(ex);
  EXPECT_FALSE(fs::exists(ex.file(host::kCommitLockName)));
}

// Two runs of the user nobody in a folder open to every user, whose
// commit lock file is nobody's own but one nobody may not write (mode 444,
// as by hand or an earlier version): B held at its commit's second step,
// then A of the same outputs. B has opened the file up and holds it as a
// file it makes, so A waits for it, saying so; neither says it cannot take
// turns or may only read the file. B let go on, both complete, the outputs
// are A's whole and the lock file goes.
TEST_F(CommitRuns, RunsOfAUserTakeTurnsOverALockFileOfTheirsTheyMayNotWrite) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
  std::string why;
  const std::string exe = testing::exe_for_user(NOVEK_EXE, 65534, why);
  if (exe.empty()) GTEST_SKIP() << why;
  ASSERT_EQ(::chmod(ex.dir().path().c_str(), 0777), 0);
  put_other_shock();
  put_earlier();
  const std::string lock = ex.file(host::kCommitLockName);
  testing::put_text(lock, "");
  ASSERT_EQ(::chown(lock.c_str(), 65534, 65534), 0);
  ASSERT_EQ(::chmod(lock.c_str(), 0444), 0);
  std::string out_b, out_a;
  Child rb = start_as(ex, 65534, exe, {"-cmf", "b.cmf", "-log", "nobody-b.log"}, {"NOVEK_TEST_STOP=SIGSTOP:commit:2"});
  a_waits_for_held_b(
      waiting_line(), rb, out_b, [&] { return start_as(ex, 65534, exe, {"-cmf", "c.cmf", "-log", "nobody-c.log"}); }, out_a);
  if (HasFatalFailure()) return;
  for (const std::string* out : {&out_a, &out_b}) {
    EXPECT_TRUE(has(*out, "(The program has completed without error.)")) << tail_of(*out);
    EXPECT_FALSE(has(*out, "This user may only read the file")) << tail_of(*out);
    EXPECT_FALSE(has(*out, "This run cannot take the lock")) << tail_of(*out);
  }
  for (const std::string& f : outputs) EXPECT_TRUE(replaced_whole(f)) << f;
  expect_no_leftovers(ex);
  EXPECT_FALSE(fs::exists(lock));
}

// The names a Command-file statement gives a file the run writes that lead
// to the lock file of the commits in a folder: the name itself, with "./"
// or a folder before it, and a symbolic link to it, for each kind of
// statement that names an output as given. Each run stops before it
// computes, showing the statement and naming the file whose lock the
// commits take, with exit code 1; it blames no other run, leaves no lock
// file, and every file but its LOG (for the run refused its LOG file, the
// temporary log it keeps) is as it was.
TEST_F(CommitRuns, AStatementNamingTheCommitsLockFileIsRefused) {
  fs::create_directory(ex.file("sub"));
  fs::create_symlink(host::kCommitLockName, ex.file("lock-link.upd"));
  const std::string dir = ex.dir().path(), lock = std::string("/") + host::kCommitLockName;
  const struct {
    const char *key, *statement, *file;  // FILE: the name the run refuses, in the example's folder
  } cases[] = {
      {"updated file BASEDATA", "updated file BASEDATA = .novek-commit ;", ".novek-commit"},
      {"updated file BASEDATA", "updated file BASEDATA = ./.novek-commit ;", ".novek-commit"},
      {"updated file BASEDATA", "updated file BASEDATA = sub/.novek-commit ;", "sub/.novek-commit"},
      {"updated file BASEDATA", "updated file BASEDATA = lock-link.upd ;", ".novek-commit"},
      {"file SUMMARY", "file SUMMARY = .novek-commit ;", ".novek-commit"},
      {"display file", "display file = sub/../.novek-commit ;", ".novek-commit"},
      {"SVI file", "SVI file = .novek-commit ;", ".novek-commit"},
      {"log file", "log file = sub/.novek-commit ;", "sub/.novek-commit"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.statement);
    CommandFile cmf = named_outputs(ex.johansen(), "c");
    cmf.set(c.key, c.statement);
    testing::put_text(ex.file("x.cmf"), cmf.text());
    std::map<std::string, std::string> before;
    for (const std::string& f : files_of(dir))
      if (fs::is_regular_file(ex.file(f))) before[f] = testing::file_text(ex.file(f));
    // The LOG statement's own run has no -log.
    const bool log_statement = std::string(c.key) == "log file";
    const std::string log = log_statement ? "wqxx1.log" : "x.log";
    const Ended r = run_to_end(ex, log_statement ? std::vector<std::string>{"-cmf", "x.cmf"}
                                                 : std::vector<std::string>{"-cmf", "x.cmf", "-log", "x.log"},
                               {}, 120);
    ASSERT_TRUE(WIFEXITED(r.status)) << tail_of(r.out);
    EXPECT_EQ(WEXITSTATUS(r.status), 1) << tail_of(r.out);
    EXPECT_TRUE(has(r.out, c.statement)) << tail_of(r.out);
    EXPECT_TRUE(has(r.out, "%% Semantic error in Command file statement number")) << tail_of(r.out);
    EXPECT_TRUE(has(r.out, "%% This statement names the file '" + ex.file(c.file) +
                               "', the file that the commits of this program lock in its folder: no file of a run is "
                               "written there."))
        << tail_of(r.out);
    EXPECT_FALSE(has(r.out, "another run")) << tail_of(r.out);
    EXPECT_FALSE(has(r.out, "Beginning the backsolve")) << tail_of(r.out);
    EXPECT_FALSE(fs::exists(fs::symlink_status(ex.file(host::kCommitLockName))));
    EXPECT_FALSE(fs::exists(ex.file("sub") + lock));
    std::map<std::string, std::string> after;
    for (const std::string& f : files_of(dir))
      if (fs::is_regular_file(ex.file(f)) && f != log) after[f] = testing::file_text(ex.file(f));
    EXPECT_TRUE(after == before) << ::testing::PrintToString(files_of(dir));
    EXPECT_TRUE(fs::is_regular_file(ex.file(log))) << log;
    fs::remove(ex.file(log));
  }
  EXPECT_TRUE(fs::is_symlink(ex.file("lock-link.upd")));
}

// What a commit says of a lock it cannot hold as its own, each line a
// sentence however its lines fall (the brackets and the colon next to the
// words they go with): a file of the user's under the name of the commits'
// lock file that holds something, where the commit goes on without the
// lock; and, as the user nobody in a folder open to every user, root's
// empty lock file that nobody may only read, which the commit holds
// shared. Both runs complete; the file stays as it was.
TEST_F(CommitRuns, WhatACommitSaysOfALockItCannotHoldIsOneSentence) {
  const std::string dir = ex.dir().path(), lock = ex.file(host::kCommitLockName);
  const std::string not_taken =
      "(%%Information. This run cannot take the lock of the commits in the folder '" + dir +
      "' (the name .novek-commit there holds something other than the empty file this program makes: it is left as "
      "it is): its commit there does not take turns with those of other runs.)";
  const std::string read_only =
      "(%%Information. This user may only read the file '.novek-commit' in the folder '" + dir +
      "': its commit there takes turns with the runs that may write it, not with other runs that may only read it.)";
  const struct {
    const char* holds;
    uid_t uid;
    const std::string& said;
    const char* after_folder;  // where the sentence goes on after the folder's name
  } cases[] = {
      {"the user's notes\n", 0, not_taken, "' (the name .novek-commit there holds"},
      {"", 65534, read_only, "': its commit there takes turns"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.uid == 0 ? "a file of the user's" : "another user's file");
    put_earlier();
    testing::put_text(lock, c.holds);
    ASSERT_EQ(::chmod(lock.c_str(), 0644), 0);
    Ended r;
    if (c.uid == 0) {
      r = run_c(ex, {});
    } else {
      if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
      std::string why;
      const std::string exe = testing::exe_for_user(NOVEK_EXE, c.uid, why);
      if (exe.empty()) GTEST_SKIP() << why;
      ASSERT_EQ(::chmod(dir.c_str(), 0777), 0);
      Child ch = start_as(ex, c.uid, exe, {"-cmf", "c.cmf", "-log", "nobody.log"});
      ASSERT_GT(ch.pid, 0);
      r.status = finish(ch, r.out, 120);
    }
    ASSERT_TRUE(WIFEXITED(r.status)) << tail_of(r.out);
    EXPECT_EQ(WEXITSTATUS(r.status), 0) << tail_of(r.out);
    EXPECT_TRUE(has(r.out, c.said)) << tail_of(r.out);
    // Where the lines fall: a blank only between two words (the folder's
    // name itself may be cut where it is longer than half a line).
    const std::string rest = c.said.substr(c.said.find(c.after_folder));
    EXPECT_EQ(count_of(unwrapped(r.out), rest), 1u) << tail_of(r.out);
    EXPECT_EQ(testing::file_text(lock), c.holds);
    for (const std::string& f : outputs) EXPECT_TRUE(replaced_whole(f)) << f;
  }
}

// As the user nobody, in the example's folder made a shared one with the
// sticky bit, over the outputs root's run left there: the run is refused
// at its start, before it computes anything, with the file named, and
// every file is as it was.
TEST_F(CommitRuns, AnotherUsersOutputsInAStickyFolderAreRefusedAtTheStart) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
  std::string why;
  const std::string exe = testing::exe_for_user(NOVEK_EXE, 65534, why);
  if (exe.empty()) GTEST_SKIP() << why;
  const std::string dir = ex.dir().path();
  ASSERT_EQ(::chmod(dir.c_str(), 01777), 0);
  fs::remove(ex.file("c.log"));
  std::map<std::string, std::string> before;
  for (const std::string& f : files_of(dir)) before[f] = testing::file_text(ex.file(f));

  int fd[2];
  ASSERT_EQ(::pipe(fd), 0);
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    ::dup2(fd[1], 1);
    ::dup2(fd[1], 2);
    ::close(fd[0]);
    ::close(fd[1]);
    if (::chdir(dir.c_str()) != 0 || ::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)
      ::_exit(126);
    for (const int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE}) ::signal(sig, SIG_DFL);
    ::setenv("OPENBLAS_NUM_THREADS", "1", 1);
    ::execl(exe.c_str(), exe.c_str(), "-cmf", "c.cmf", "-log", "nobody.log", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(fd[1]);
  Child ch;
  ch.pid = pid;
  ch.out = fd[0];
  std::string out;
  const int st = finish(ch, out, 120);
  ASSERT_TRUE(WIFEXITED(st)) << tail_of(out);
  EXPECT_EQ(WEXITSTATUS(st), 1) << tail_of(out);
  bool named = false;
  for (const std::string& f : outputs)
    named = named || has(out, "%% The existing file '" + f +
                                  "' cannot be replaced by this run: (Another user's file in a folder with the sticky bit)");
  EXPECT_TRUE(named) << tail_of(out);
  EXPECT_FALSE(has(out, "Beginning the backsolve")) << tail_of(out);
  EXPECT_FALSE(has(out, "Unable to give the output files their final names"));
  fs::remove(ex.file("nobody.log"));
  std::map<std::string, std::string> after;
  for (const std::string& f : files_of(dir)) after[f] = testing::file_text(ex.file(f));
  EXPECT_TRUE(after == before) << ::testing::PrintToString(files_of(dir));
}

}  // namespace
}  // namespace novek::simtest
