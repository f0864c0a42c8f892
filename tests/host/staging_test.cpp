// Staged outputs: files written under temporary names beside their final
// names, committed or discarded as a whole, and what a killed program
// leaves.
#include "host/filelock.h"
#include "host/hostfile.h"
#include "host/stops.h"
#include "host/staging.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <grp.h>
#include <poll.h>
#include <string>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "host/tempdir.h"

namespace novek::host {
namespace {

using novek::testing::file_text;
using novek::testing::put_text;
using novek::testing::TempDir;

OpenOptions opts(OpenStatus st, Form f = Form::text, bool ro = false) {
  OpenOptions o;
  o.status = st;
  o.form = f;
  o.read_only = ro;
  return o;
}

// The names in the folder, sorted.
std::vector<std::string> listing(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

bool exists_in_view(const std::string& name) {
  bool e = false;
  EXPECT_EQ(file_exists(name, e), 0);
  return e;
}

std::string read_all_lines(int unit) {
  std::string all, line;
  while (read_line(unit, line) == 0) all += line + "\n";
  return all;
}

// The start of a child process that is to be stopped from outside: the
// stop signals at their default action and unblocked, whatever the test
// runner's settings (a signal ignored at the start stays ignored, a mask
// is inherited).
void child_start() {
  for (const int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE}) ::signal(sig, SIG_DFL);
  sigset_t none;
  sigemptyset(&none);
  pthread_sigmask(SIG_SETMASK, &none, nullptr);
}

const char* signal_text(int sig) {
  switch (sig) {
    case SIGINT: return "SIGINT";
    case SIGTERM: return "SIGTERM";
    case SIGHUP: return "SIGHUP";
    case SIGQUIT: return "SIGQUIT";
    case SIGPIPE: return "SIGPIPE";
    default: return "?";
  }
}

std::string stop_lines(int sig) {
  return std::string("\n %% The run was stopped by the signal ") + signal_text(sig) +
         ".\n\n (The program terminated with an error.)\n\n";
}

class Staging : public ::testing::Test {
 protected:
  void SetUp() override { stage_outputs(true); }
  void TearDown() override {
    discard_outputs();
    close_all_units();
    commit_when_kept(false);
    stage_outputs(false);
  }
  TempDir dir;
};

TEST_F(Staging, NewFileStaysUnderItsTemporaryUntilTheCommit) {
  const std::string out = dir.file("result.txt");
  ASSERT_EQ(open_unit(10, out, opts(OpenStatus::new_file)), 0);
  ASSERT_EQ(write_line(10, "first"), 0);
  EXPECT_EQ(unit_full_name(10), out);  // messages name the file as the user knows it
  ASSERT_EQ(close_unit(10, true), 0);

  // The run sees its file under the final name; the folder has only the
  // temporary, whose name says it is incomplete.
  EXPECT_TRUE(exists_in_view(out));
  const std::vector<std::string> names = listing(dir.path());
  ASSERT_EQ(names.size(), 1u);
  EXPECT_EQ(names[0], "result.txt" + std::string(kIncompleteTag) + std::to_string(::getpid()));
  EXPECT_EQ(actual_name(out), dir.file(names[0]));
  EXPECT_EQ(staged_outputs(), std::vector<std::string>{out});

  // Reopened for writing and for reading, it is the same temporary.
  ASSERT_EQ(open_unit(11, out, opts(OpenStatus::append)), 0);
  ASSERT_EQ(write_line(11, "second"), 0);
  ASSERT_EQ(open_unit(12, out, opts(OpenStatus::old_file, Form::text, true)), 0);
  EXPECT_EQ(unit_of_file(out), 11);
  ASSERT_EQ(flush_unit(11), 0);
  EXPECT_EQ(read_all_lines(12), "first\nsecond\n");

  ASSERT_EQ(commit_outputs(), 0);
  EXPECT_EQ(listing(dir.path()), std::vector<std::string>{"result.txt"});
  // The units open at the commit go on under the final name.
  ASSERT_EQ(write_line(11, "third"), 0);
  ASSERT_EQ(close_unit(11, true), 0);
  EXPECT_EQ(file_text(out), "first\nsecond\nthird\n");
  EXPECT_TRUE(staged_outputs().empty());
}

TEST_F(Staging, DiscardLeavesEveryFinalNameAsItWas) {
  const std::string made = dir.file("made.bin"), old = dir.file("old.txt"), input = dir.file("input.txt");
  put_text(old, "earlier good result\n");
  put_text(input, "data\n");

  ASSERT_EQ(open_unit(20, made, opts(OpenStatus::new_file, Form::binary)), 0);
  ASSERT_EQ(write_record(20, {{"AB", 2}}), 0);
  // The earlier result is removed in the run's view and written anew.
  ASSERT_EQ(remove_file(old), 0);
  EXPECT_FALSE(exists_in_view(old));
  EXPECT_EQ(open_unit(21, old, opts(OpenStatus::old_file)), ENOENT);
  ASSERT_EQ(open_unit(21, old, opts(OpenStatus::new_file)), 0);
  ASSERT_EQ(write_line(21, "half a result"), 0);
  // An input read and closed with delete stays until a commit.
  ASSERT_EQ(open_unit(22, input, opts(OpenStatus::old_file, Form::text, true)), 0);
  ASSERT_EQ(close_unit(22, false), 0);
  EXPECT_FALSE(exists_in_view(input));

  const std::vector<std::string> gone = discard_outputs();
  EXPECT_EQ(gone, (std::vector<std::string>{made, old}));
  EXPECT_FALSE(unit_is_open(20));
  EXPECT_FALSE(unit_is_open(21));
  EXPECT_EQ(listing(dir.path()), (std::vector<std::string>{"input.txt", "old.txt"}));
  EXPECT_EQ(file_text(old), "earlier good result\n");
  EXPECT_EQ(file_text(input), "data\n");
}

TEST_F(Staging, CommitReplacesAndRemoves) {
  const std::string old = dir.file("old.txt"), gone = dir.file("gone.txt"), kept = dir.file("kept.txt");
  put_text(old, "earlier\n");
  put_text(gone, "to go\n");
  put_text(kept, "kept\n");

  // An existing file opened for writing is written on a copy.
  ASSERT_EQ(open_unit(30, old, opts(OpenStatus::append)), 0);
  ASSERT_EQ(write_line(30, "added"), 0);
  ASSERT_EQ(close_unit(30, true), 0);
  EXPECT_EQ(file_text(old), "earlier\n");
  ASSERT_EQ(remove_file(gone), 0);
  EXPECT_EQ(file_text(gone), "to go\n");
  // A file created and deleted within the run leaves nothing.
  ASSERT_EQ(open_unit(31, dir.file("scratch.txt"), opts(OpenStatus::new_file)), 0);
  ASSERT_EQ(close_unit(31, false), 0);
  EXPECT_FALSE(exists_in_view(dir.file("scratch.txt")));
  // Reading a file leaves it alone.
  ASSERT_EQ(open_unit(32, kept, opts(OpenStatus::old_file, Form::text, true)), 0);
  ASSERT_EQ(close_unit(32, true), 0);

  ASSERT_EQ(commit_outputs(), 0);
  EXPECT_EQ(listing(dir.path()), (std::vector<std::string>{"kept.txt", "old.txt"}));
  EXPECT_EQ(file_text(old), "earlier\nadded\n");
  EXPECT_EQ(file_text(kept), "kept\n");
}

TEST_F(Staging, DirectAccessFilesAreStagedToo) {
  const std::string out = dir.file("work.dwk");
  OpenOptions o = opts(OpenStatus::new_file, Form::binary);
  o.access = Access::direct;
  o.record_length = 8;
  ASSERT_EQ(open_unit(40, out, o), 0);
  ASSERT_EQ(write_direct(40, 2, "ABCDEFGH", 8), 0);
  ASSERT_EQ(close_unit(40, true), 0);
  o.status = OpenStatus::old_file;
  o.record_length = 0;
  ASSERT_EQ(open_unit(41, out, o), 0);
  EXPECT_EQ(unit_record_length(41), 8);
  char rec[8] = {};
  ASSERT_EQ(read_direct(41, 2, rec, 8), 0);
  EXPECT_EQ(std::string(rec, 8), "ABCDEFGH");
  ASSERT_EQ(close_unit(41, true), 0);
  EXPECT_FALSE(std::filesystem::exists(out));
  ASSERT_EQ(commit_output(out), 0);
  EXPECT_EQ(std::filesystem::file_size(out), 24u);  // header slot and two records
  EXPECT_TRUE(staged_outputs().empty());
}

TEST_F(Staging, OneFileCommittedAloneAndInPlaceIsLeftOut) {
  const std::string log = dir.file("run.log"), display = dir.file("run.dis"), half = dir.file("run.sl4");
  OpenOptions in_place = opts(OpenStatus::new_file);
  in_place.in_place = true;
  ASSERT_EQ(open_unit(50, log, in_place), 0);
  ASSERT_EQ(write_line(50, "log line"), 0);
  ASSERT_EQ(flush_unit(50), 0);
  EXPECT_EQ(file_text(log), "log line\n");
  ASSERT_EQ(open_unit(51, display, opts(OpenStatus::new_file)), 0);
  ASSERT_EQ(write_line(51, "display"), 0);
  ASSERT_EQ(open_unit(52, half, opts(OpenStatus::new_file)), 0);
  ASSERT_EQ(write_line(52, "half"), 0);

  // Closing with keep, even while kept files are to be committed, commits
  // nothing by itself (a file may be closed only to be opened again).
  commit_when_kept(true);
  ASSERT_EQ(close_unit(51, true), 0);
  EXPECT_FALSE(std::filesystem::exists(display));
  ASSERT_EQ(commit_output(display), 0);
  EXPECT_EQ(file_text(display), "display\n");
  EXPECT_EQ(discard_outputs(), std::vector<std::string>{half});
  ASSERT_EQ(close_unit(50, true), 0);
  EXPECT_EQ(listing(dir.path()), (std::vector<std::string>{"run.dis", "run.log"}));
}

TEST_F(Staging, AnInputReadIsNeverWrittenReplacedOrRemoved) {
  const std::string input = dir.file("base.txt"), probed = dir.file("old.dwk");
  put_text(input, "data\n");
  put_text(probed, "old work\n");
  ASSERT_EQ(open_unit(70, input, opts(OpenStatus::old_file, Form::text, true)), 0);
  std::string line;
  ASSERT_EQ(read_line(70, line), 0);
  // Opened only to see that it is there, a file is no input: it may go.
  ASSERT_EQ(open_unit(71, probed, opts(OpenStatus::old_file, Form::raw, true)), 0);
  ASSERT_EQ(close_unit(71, false), 0);

  OpenOptions in_place = opts(OpenStatus::unknown);
  in_place.in_place = true;
  const struct {
    const char* what;
    std::function<int()> attempt;
  } cases[] = {
      {"opened for writing", [&] { return open_unit(72, input, opts(OpenStatus::old_file)); }},
      {"appended to", [&] { return open_unit(72, input, opts(OpenStatus::append)); }},
      {"written in place", [&] { return open_unit(72, input, in_place); }},
      {"removed", [&] { return remove_file(input); }},
      {"closed with delete", [&] { return close_unit(70, false); }},
  };
  for (const auto& c : cases) EXPECT_EQ(c.attempt(), kIoInputFile) << c.what;
  EXPECT_FALSE(unit_is_open(72));
  // Still readable by the run, and untouched by the commit.
  ASSERT_EQ(open_unit(73, input, opts(OpenStatus::old_file, Form::text, true)), 0);
  ASSERT_EQ(commit_outputs(), 0);
  EXPECT_EQ(listing(dir.path()), std::vector<std::string>{"base.txt"});
  EXPECT_EQ(file_text(input), "data\n");
}

// A name through a link to a folder and then ".." means what the system
// makes of it (the folder above the link's target), never what its text
// seems to say: the file is staged, committed, compared and named there,
// and the file the text points at stays as it was.
TEST_F(Staging, ANameThroughALinkedFolderIsWhereTheSystemResolvesIt) {
  std::filesystem::create_directories(dir.file("elsewhere/deep"));
  ASSERT_EQ(::symlink(dir.file("elsewhere/deep").c_str(), dir.file("sub").c_str()), 0);
  put_text(dir.file("keep.upd"), "the user's own\n");
  put_text(dir.file("elsewhere/keep.upd"), "earlier\n");
  const struct {
    const char* given;
    const char* lands;  // where the system resolves the name
  } cases[] = {
      {"sub/../keep.upd", "elsewhere/keep.upd"},  // replaces the file there
      {"sub/../mine.dis", "elsewhere/mine.dis"},  // a new file there
      {"sub/../deep/./new.txt", "elsewhere/deep/new.txt"},
      {"sub/x/../../lone.txt", ""},  // no folder sub/x: refused, nothing made
  };
  int unit = 80;
  for (const auto& c : cases) {
    const std::string given = dir.file(c.given);
    const int s = open_unit(unit, given, opts(OpenStatus::unknown));
    if (*c.lands == '\0') {
      EXPECT_EQ(s, ENOENT) << c.given;
      continue;
    }
    ASSERT_EQ(s, 0) << c.given;
    EXPECT_EQ(unit_full_name(unit), dir.file(c.lands)) << c.given;
    EXPECT_EQ(resolved_name(given), dir.file(c.lands)) << c.given;
    ASSERT_EQ(endfile_unit(unit), 0);
    ASSERT_EQ(write_line(unit, std::string("new from ") + c.given), 0);
    ASSERT_EQ(close_unit(unit, true), 0);
    // The temporary is beside the file the name leads to.
    EXPECT_EQ(actual_name(given).rfind(dir.file(c.lands) + kIncompleteTag, 0), 0u) << actual_name(given);
    EXPECT_EQ(unit_of_file(given), -1);
    ++unit;
  }
  EXPECT_EQ(staged_outputs(), (std::vector<std::string>{dir.file("elsewhere/deep/new.txt"),
                                                        dir.file("elsewhere/keep.upd"), dir.file("elsewhere/mine.dis")}));
  ASSERT_EQ(commit_outputs(), 0);
  EXPECT_EQ(file_text(dir.file("elsewhere/keep.upd")), "new from sub/../keep.upd\n");
  EXPECT_EQ(file_text(dir.file("elsewhere/mine.dis")), "new from sub/../mine.dis\n");
  EXPECT_EQ(file_text(dir.file("elsewhere/deep/new.txt")), "new from sub/../deep/./new.txt\n");
  EXPECT_EQ(listing(dir.path()), (std::vector<std::string>{"elsewhere", "keep.upd", "sub"}));
  EXPECT_EQ(listing(dir.file("elsewhere")), (std::vector<std::string>{"deep", "keep.upd", "mine.dis"}));
  EXPECT_EQ(listing(dir.file("elsewhere/deep")), std::vector<std::string>{"new.txt"});
  EXPECT_EQ(file_text(dir.file("keep.upd")), "the user's own\n");
  EXPECT_TRUE(std::filesystem::is_symlink(dir.file("sub")));
  // One file under two names gives one resolved name; two files two.
  EXPECT_EQ(resolved_name(dir.file("sub/../keep.upd")), resolved_name(dir.file("elsewhere/deep/../keep.upd")));
  EXPECT_NE(resolved_name(dir.file("sub/../keep.upd")), resolved_name(dir.file("keep.upd")));
}

// An input read under its name is read again, at every later opening of
// the name, from the file the run first read: another file put under the
// name meanwhile (by rename, as an editor or a copy tool does) is not
// read, and the run reads one version of the input.
TEST_F(Staging, AnInputReplacedBetweenTwoOpeningsIsReadInTheVersionFirstRead) {
  const std::string input = dir.file("in.upd"), next = dir.file("in.upd.new");
  put_text(input, "version 1\n");
  ASSERT_EQ(open_unit(90, input, opts(OpenStatus::old_file, Form::text, true)), 0);
  EXPECT_EQ(read_all_lines(90), "version 1\n");
  ASSERT_EQ(close_unit(90, true), 0);

  put_text(next, "version 2, longer\n");
  ASSERT_EQ(::rename(next.c_str(), input.c_str()), 0);
  for (int unit : {91, 92}) {  // open on the first version at once, or one after the other
    ASSERT_EQ(open_unit(unit, input, opts(OpenStatus::old_file, Form::text, true)), 0);
    EXPECT_EQ(read_all_lines(unit), "version 1\n") << unit;
    EXPECT_EQ(rewind_unit(unit), 0);
    EXPECT_EQ(read_all_lines(unit), "version 1\n") << unit;
  }
  EXPECT_EQ(unit_of_file(input), 91);
  ASSERT_EQ(close_unit(91, true), 0);
  ASSERT_EQ(close_unit(92, true), 0);
  // Still an input: never written, and the file under the name now is the
  // other one's, untouched.
  EXPECT_EQ(open_unit(93, input, opts(OpenStatus::old_file)), kIoInputFile);
  ASSERT_EQ(commit_outputs(), 0);
  EXPECT_EQ(file_text(input), "version 2, longer\n");

  // A file opened only to see that it is there and not read is no input:
  // a later opening reads what stands under the name then.
  const std::string probed = dir.file("probed.txt");
  put_text(probed, "first\n");
  ASSERT_EQ(open_unit(94, probed, opts(OpenStatus::old_file, Form::text, true)), 0);
  ASSERT_EQ(close_unit(94, true), 0);
  put_text(next, "second\n");
  ASSERT_EQ(::rename(next.c_str(), probed.c_str()), 0);
  ASSERT_EQ(open_unit(95, probed, opts(OpenStatus::old_file, Form::text, true)), 0);
  EXPECT_EQ(read_all_lines(95), "second\n");
}

// A file the run creates anew over an earlier one replaces it only when
// it is committed: a scratch file deleted again leaves the earlier file as
// it was. A file the run removed, or whose copy it deleted, goes.
TEST_F(Staging, ANewFileDeletedAgainLeavesTheEarlierOne) {
  const struct {
    const char* name;
    std::function<int(const std::string&)> end;  // what the run does with its new file
    bool removed_first;                          // the run removed the earlier file itself
    const char* after;                           // the file after the commit; null: gone
  } cases[] = {
      {"closed with delete", [](const std::string&) { return close_unit(80, false); }, false, "earlier\n"},
      {"removed", [](const std::string& n) { return remove_file(n); }, false, "earlier\n"},
      {"set aside again", [](const std::string& n) { return set_aside(n); }, false, "earlier\n"},
      {"kept", [](const std::string&) { return close_unit(80, true); }, false, "new\n"},
      {"deleted after a removal", [](const std::string&) { return close_unit(80, false); }, true, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string name = dir.file(std::string(c.name) + ".bcv");
    put_text(name, "earlier\n");
    ASSERT_EQ(c.removed_first ? remove_file(name) : set_aside(name), 0);
    EXPECT_FALSE(exists_in_view(name));
    ASSERT_EQ(open_unit(80, name, opts(OpenStatus::new_file)), 0);
    ASSERT_EQ(write_line(80, "new"), 0);
    EXPECT_EQ(output_replaces_file(name), true);
    ASSERT_EQ(c.end(name), 0);
    close_unit(80, true);
  }
  // Opened for writing, an existing file is written on a copy: deleting it
  // removes the file.
  const std::string copied = dir.file("copied.dwk");
  put_text(copied, "earlier\n");
  ASSERT_EQ(open_unit(81, copied, opts(OpenStatus::append)), 0);
  EXPECT_FALSE(output_replaces_file(copied));
  ASSERT_EQ(close_unit(81, false), 0);

  ASSERT_EQ(commit_outputs(), 0);
  std::vector<std::string> expected;
  for (const auto& c : cases) {
    const std::string name = dir.file(std::string(c.name) + ".bcv");
    if (c.after == nullptr) {
      EXPECT_FALSE(std::filesystem::exists(name)) << c.name;
    } else {
      EXPECT_EQ(file_text(name), c.after) << c.name;
      expected.push_back(std::string(c.name) + ".bcv");
    }
  }
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(listing(dir.path()), expected);
}

// A child that stages four outputs (two of them over earlier files) and
// removes a fifth earlier file, then commits; HOW sets the tests' failure
// of a step of the commit (NOVEK_TEST_FAIL), and WHAT_THEN changes the
// folder just before the commit. Its exit code: 0 committed, 4 the commit
// failed, 3 the staging failed.
struct CommittingChild {
  TempDir d;
  const std::vector<std::string> earlier = {"a.sl4", "c.dis", "e.old"};
  int status = 0;
  std::string stop;                        // NOVEK_TEST_STOP, when set
  std::function<void(pid_t)> when_stopped;  // with a SIGSTOP: done while the child waits, before it goes on
  std::string failed;                       // the final name the commit failed at, as the child says

  void run(const std::string& how, const std::function<void()>& what_then) {
    for (const std::string& f : earlier) put_text(d.file(f), "earlier " + f + "\n");
    int said[2];
    ASSERT_EQ(::pipe(said), 0);
    std::fflush(nullptr);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::close(said[0]);
      if (!how.empty()) ::setenv("NOVEK_TEST_FAIL", how.c_str(), 1);
      if (!stop.empty()) ::setenv("NOVEK_TEST_STOP", stop.c_str(), 1);
      install_stop_handlers();
      stage_outputs(true);
      bool ok = true;
      int unit = 90;
      for (const char* f : {"a.sl4", "b.slc", "c.dis", "d.xac"}) {
        const std::string name = d.file(f);
        bool there = false;
        ok = ok && file_exists(name, there) == 0 && (!there || set_aside(name) == 0) &&
             open_unit(unit, name, opts(OpenStatus::new_file)) == 0 && write_line(unit, std::string("new ") + f) == 0;
        ++unit;
      }
      ok = ok && remove_file(d.file("e.old")) == 0;
      if (!ok) std::_Exit(3);
      what_then();
      std::string where;
      const int s = commit_outputs(&where);
      if (s != 0 && ::write(said[1], where.data(), where.size()) < 0) std::_Exit(5);
      std::_Exit(s == 0 ? 0 : 4);
    }
    ::close(said[1]);
    for (;;) {
      ASSERT_EQ(waitpid(pid, &status, WUNTRACED), pid);
      if (!WIFSTOPPED(status)) break;
      if (when_stopped) when_stopped(pid);
      ::kill(pid, SIGCONT);
    }
    char buf[512];
    for (ssize_t n; (n = ::read(said[0], buf, sizeof buf)) > 0;) failed.append(buf, static_cast<size_t>(n));
    ::close(said[0]);
  }
};

// A commit that fails at any of its steps, or at a final name found taken
// by a directory or a FIFO before the first one, leaves the earlier files
// as they were, none of the new outputs and no temporary or backup.
TEST(AFailedCommit, LeavesTheOutputsAllOrNone) {
  std::vector<std::string> earlier_listing;
  const struct {
    std::string name, how;
    std::function<void(const TempDir&)> then;
  } cases[] = {
      {"first step fails", "commit:1", nullptr},
      {"second step fails", "commit:2", nullptr},
      {"third step fails", "commit:3", nullptr},
      {"fourth step fails", "commit:4", nullptr},
      {"last step fails", "commit:5", nullptr},
      {"a directory at a final name", "", [](const TempDir& d) { std::filesystem::create_directory(d.file("d.xac")); }},
      {"a FIFO at a final name", "", [](const TempDir& d) { ::mkfifo(d.file("b.slc").c_str(), 0644); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CommittingChild child;
    child.run(c.how, [&] {
      if (c.then) c.then(child.d);
    });
    ASSERT_TRUE(WIFEXITED(child.status));
    EXPECT_EQ(WEXITSTATUS(child.status), 4);
    std::vector<std::string> expected = child.earlier;
    if (c.name == "a directory at a final name") expected.push_back("d.xac");
    if (c.name == "a FIFO at a final name") expected.push_back("b.slc");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(listing(child.d.path()), expected);
    for (const std::string& f : child.earlier) EXPECT_EQ(file_text(child.d.file(f)), "earlier " + f + "\n");
  }
  // Without a failure all of it is done, and no backup is left.
  CommittingChild child;
  child.run("", [] {});
  ASSERT_TRUE(WIFEXITED(child.status));
  EXPECT_EQ(WEXITSTATUS(child.status), 0);
  EXPECT_EQ(listing(child.d.path()), (std::vector<std::string>{"a.sl4", "b.slc", "c.dis", "d.xac"}));
  EXPECT_EQ(file_text(child.d.file("a.sl4")), "new a.sl4\n");
}

// Where the system makes no hard link (the tests' setting), the earlier
// files are copied to their second names instead: a failed step still
// puts every one back, and a commit made whole leaves no copy.
TEST(AFailedCommit, PutsBackCopiesWhereNoLinkIsMade) {
  for (const int step : {1, 3, 5}) {
    SCOPED_TRACE(step);
    CommittingChild child;
    child.run("link,commit:" + std::to_string(step), [] {});
    ASSERT_TRUE(WIFEXITED(child.status));
    EXPECT_EQ(WEXITSTATUS(child.status), 4);
    EXPECT_EQ(listing(child.d.path()), child.earlier);
    for (const std::string& f : child.earlier) EXPECT_EQ(file_text(child.d.file(f)), "earlier " + f + "\n");
  }
  CommittingChild child;
  child.run("link", [] {});
  ASSERT_TRUE(WIFEXITED(child.status));
  EXPECT_EQ(WEXITSTATUS(child.status), 0);
  EXPECT_EQ(listing(child.d.path()), (std::vector<std::string>{"a.sl4", "b.slc", "c.dis", "d.xac"}));
  EXPECT_EQ(file_text(child.d.file("c.dis")), "new c.dis\n");
}

// While set (in a child), an unlink of a second name that no lock holds
// ends the process with the exit code 7 (the call made first).
bool g_second_names_go_locked = false;

// A copy of an earlier file that fails (the file-size limit) goes while the
// run still holds its lock, so that no other run's sweep meanwhile takes
// it for one a stopped commit left; the commit fails and every earlier
// file is as it was.
TEST(AFailedCommit, DeletesAFailedCopyWhileItIsLocked) {
  CommittingChild child;
  child.run("link", [] {
    for (int unit = 90; unit < 94; ++unit) close_unit(unit, true);
    ::signal(SIGXFSZ, SIG_IGN);
    const struct rlimit limit = {4, 4};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) std::_Exit(6);
    g_second_names_go_locked = true;
  });
  ASSERT_TRUE(WIFEXITED(child.status));
  EXPECT_EQ(WEXITSTATUS(child.status), 4) << "7: a failed copy deleted once its lock was given up";
  EXPECT_EQ(child.failed, child.d.file("a.sl4"));
  EXPECT_EQ(listing(child.d.path()), child.earlier);
  for (const std::string& f : child.earlier) EXPECT_EQ(file_text(child.d.file(f)), "earlier " + f + "\n");
}

// A SIGKILL at any step of the commit, with links or with copies: every
// earlier file is under its own name, as it was or replaced whole by the
// new one (the removed one gone), never only under its second name; what
// the commit had made stays, and the second names hold the earlier files.
TEST(AKilledCommit, LeavesEachEarlierFileUnderItsOwnName) {
  for (const bool links : {true, false}) {
    for (int step = 1; step <= 5; ++step) {
      // Before the step, within it (the earlier file has its second name,
      // the rename is still to come) and after it.
      for (const std::string at : {"", ".5", "+"}) {
        const std::string how = "SIGKILL:commit:" + std::to_string(step) + at;
        SCOPED_TRACE(how + (links ? " with links" : " with copies"));
        CommittingChild child;
        child.stop = how;
        child.run(links ? "" : "link", [] {});
        ASSERT_TRUE(WIFSIGNALED(child.status));
        EXPECT_EQ(WTERMSIG(child.status), SIGKILL);
        // The steps go by final name: a.sl4, b.slc, c.dis, d.xac, e.old.
        const int done = step - (at == "+" ? 0 : 1);
        // Within a step whose final name held a file, that file has its
        // second name already.
        const bool within = at == ".5" && step % 2 == 1;
        const std::string tag = std::string(kPreviousTag);
        int second_names = 0;
        for (const std::string& f : listing(child.d.path())) {
          if (f.find(tag) == std::string::npos) continue;
          ++second_names;
          const std::string of = f.substr(0, f.find(tag));
          EXPECT_EQ(file_text(child.d.file(f)), "earlier " + of + "\n") << f;
        }
        // The earlier files are those of steps 1, 3 and 5.
        EXPECT_EQ(second_names, (done >= 1) + (done >= 3) + (done >= 5) + (within ? 1 : 0));
        const struct {
          const char* name;
          int step;
          bool earlier;
        } finals[] = {{"a.sl4", 1, true}, {"b.slc", 2, false}, {"c.dis", 3, true}, {"d.xac", 4, false},
                      {"e.old", 5, true}};
        for (const auto& f : finals) {
          const std::string path = child.d.file(f.name);
          if (f.step <= done) {
            if (std::string(f.name) == "e.old") {
              EXPECT_FALSE(std::filesystem::exists(path));
            } else {
              EXPECT_EQ(file_text(path), std::string("new ") + f.name + "\n") << f.name;
            }
          } else if (f.earlier) {
            EXPECT_EQ(file_text(path), "earlier " + std::string(f.name) + "\n") << f.name;
          } else {
            EXPECT_FALSE(std::filesystem::exists(path)) << f.name;
          }
        }
      }
    }
  }
}

// A directory or a FIFO put at a final name between the commit's check and
// its step (the child waits there, stopped): the commit is taken back, the
// directory and the FIFO are as they were, the earlier files too, and the
// commit names the final name it failed at.
TEST(AFailedCommit, AtANameThatIsNoLongerARegularFile) {
  const struct {
    const char* what;
    int step;
    const char* name;
    bool fifo;
    bool links;
  } cases[] = {{"a directory at a new name", 2, "b.slc", false, true},
               {"a FIFO at a new name", 4, "d.xac", true, true},
               {"a directory over an earlier file", 3, "c.dis", false, true},
               {"a FIFO over an earlier file, no links", 1, "a.sl4", true, false},
               {"a FIFO over the file removed", 5, "e.old", true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CommittingChild child;
    child.stop = "SIGSTOP:commit:" + std::to_string(c.step);
    const std::string path = child.d.file(c.name), kept = child.d.file("kept");
    bool had = false;
    child.when_stopped = [&](pid_t) {
      had = std::filesystem::exists(path);
      if (had) std::filesystem::rename(path, kept);
      if (c.fifo) {
        ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
      } else {
        std::filesystem::create_directory(path);
        put_text(path + "/inside", "mine\n");
      }
    };
    child.run(c.links ? "" : "link", [] {});
    ASSERT_TRUE(WIFEXITED(child.status));
    EXPECT_EQ(WEXITSTATUS(child.status), 4);
    EXPECT_EQ(child.failed, path);
    if (c.fifo) {
      EXPECT_EQ(std::filesystem::status(path).type(), std::filesystem::file_type::fifo);
    } else {
      EXPECT_EQ(file_text(path + "/inside"), "mine\n");
    }
    std::vector<std::string> expected = child.earlier;
    if (had) {
      expected.erase(std::find(expected.begin(), expected.end(), std::string(c.name)));
      EXPECT_EQ(file_text(kept), "earlier " + std::string(c.name) + "\n");
      expected.push_back("kept");
    }
    expected.push_back(c.name);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(listing(child.d.path()), expected);
    for (const std::string& f : child.earlier) {
      if (f != c.name) {
        EXPECT_EQ(file_text(child.d.file(f)), "earlier " + f + "\n");
      }
    }
  }
}

// The number of a process that has ended.
pid_t ended_process() {
  const pid_t pid = fork();
  if (pid == 0) std::_Exit(0);
  int st = 0;
  waitpid(pid, &st, 0);
  return pid;
}

// Before the run first writes a name, the incomplete files that runs which
// have ended left under it are deleted and named, the earlier versions
// such a run kept are named and left, and so are the incomplete files of
// the program's scratch names in that folder; what belongs to another
// name and what only looks like it stay. A run has ended when the file's
// lock is free, whatever its number says: a file another open holds
// locked (as a run in another PID namespace does, whose number this
// process sees as gone) stays unnamed, one unlocked whose number belongs
// to a running process goes. A file without permission bits is judged so
// too, and when its lock is free, by its number as well: it may be one a
// run is making under its name and has not locked yet. What stays keeps
// its bits.
TEST_F(Staging, LeftoversOfEndedRunsUnderANameAboutToBeWritten) {
  // Another user's incomplete file is never deleted, for root either (who
  // may): made so as root, else left out.
  const bool root = ::geteuid() == 0;
  const std::string gone = std::to_string(ended_process()), alive = std::to_string(::getppid());
  const std::string out = dir.file("out.har");
  const std::string inc = std::string(kIncompleteTag), prev = std::string(kPreviousTag);
  const struct {
    std::string name;
    bool locked;   // held open and locked, as by a run still writing it
    bool deleted;  // by the run
    bool named;    // in the leftovers
    std::string final_name;
    bool bare = false;  // without permission bits, as a file being made under its name before its lock
    bool others = false;  // another user's
  } files[] = {
      {"out.har" + inc + gone, false, true, true, "out.har"},
      {"out.har" + inc + gone + "-2", false, true, true, "out.har"},
      {"out.har" + inc + alive, false, true, true, "out.har"},
      {"out.har" + inc + gone + "-3", true, false, false, ""},
      {"out.har" + prev + gone, false, false, true, "out.har"},
      {"out.har" + prev + gone + "-2", true, false, false, ""},
      {"out.harx" + inc + gone, false, false, false, ""},
      {"out.har" + inc + gone + "x", false, false, false, ""},
      {"out.har" + inc + "0" + gone, false, false, false, ""},
      {"other.sl4" + inc + gone, false, false, false, ""},
      {"wqxx1_" + gone + ".e2k" + inc + gone, false, true, true, "wqxx1_" + gone + ".e2k"},
      {"WQXX1_" + alive + ".ud3" + inc + alive, false, true, true, "WQXX1_" + alive + ".ud3"},
      {"wqxx2.el2" + inc + alive, false, true, true, "wqxx2.el2"},
      {"wqxx3.el2" + inc + gone, true, false, false, ""},
      {"keep_" + gone + ".txt" + inc + alive, false, false, false, ""},
      {"out.har" + inc + gone + "-4", false, true, true, "out.har", true},
      {"out.har" + prev + gone + "-3", false, false, true, "out.har", true},
      {"wqxx4.el2" + inc + gone, false, true, true, "wqxx4.el2", true},
      {"out.har" + inc + alive + "-2", false, false, false, "", true},
      {"out.har" + inc + gone + "-5", true, false, false, "", true},
      {"out.har" + prev + gone + "-4", true, false, false, "", true},
      {"out.har" + inc + gone + "-6", false, !root, !root, "out.har", false, root},
      {"wqxx5.el2" + inc + gone, false, !root, !root, "wqxx5.el2", false, root},
  };
  std::vector<int> held;
  for (const auto& f : files) {
    put_text(dir.file(f.name), f.name + "\n");
    if (f.bare) {
      ASSERT_EQ(::chmod(dir.file(f.name).c_str(), 0), 0);
    }
    if (f.others) {
      ASSERT_EQ(::chown(dir.file(f.name).c_str(), 65534, 65534), 0);
    }
    if (!f.locked) continue;
    const int fd = ::open(dir.file(f.name).c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(lock_descriptor(fd), 0);
    held.push_back(fd);
  }
  put_text(out, "earlier\n");
  take_leftovers();  // what earlier tests found
  ASSERT_EQ(set_aside(out), 0);
  EXPECT_TRUE(take_leftovers().empty());  // nothing is written yet
  ASSERT_EQ(open_unit(10, out, opts(OpenStatus::new_file)), 0);
  std::vector<std::string> named;
  for (const Leftover& l : take_leftovers())
    named.push_back(l.file + (l.deleted ? " deleted " : " left ") + l.final_name);
  std::vector<std::string> expected, left{"out.har", "out.har" + inc + std::to_string(::getpid())};
  for (const auto& f : files) {
    if (f.named) expected.push_back(dir.file(f.name) + (f.deleted ? " deleted " : " left ") + dir.file(f.final_name));
    if (!f.deleted) {
      left.push_back(f.name);
      EXPECT_EQ(file_text(dir.file(f.name)), f.name + "\n");
      struct stat st {};
      EXPECT_EQ(::stat(dir.file(f.name).c_str(), &st), 0);
      EXPECT_EQ((st.st_mode & 07777) == 0, f.bare) << f.name;
    }
  }
  std::sort(expected.begin(), expected.end());
  std::sort(named.begin(), named.end());
  EXPECT_EQ(named, expected);
  std::sort(left.begin(), left.end());
  EXPECT_EQ(listing(dir.path()), left);
  // Once for each name: a later open finds nothing more to say.
  ASSERT_EQ(close_unit(10, false), 0);
  put_text(dir.file("out.har" + inc + gone), "again\n");
  ASSERT_EQ(open_unit(10, out, opts(OpenStatus::new_file)), 0);
  EXPECT_TRUE(take_leftovers().empty());
  for (const int fd : held) ::close(fd);
}

// So it is for a user without the rights of root, who may not open a
// left-over of its own without permission bits: it is opened up to be
// judged by its lock (the number of one held locked says its run has
// ended), and while its lock is free by its number too (a run that is
// alive may be making it); what stays keeps no bits.
TEST(LeftoversWithoutPermissionBits, AreJudgedByTheirLockAsAnotherUser) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
  constexpr uid_t kUser = 65534;
  TempDir d;
  ASSERT_EQ(::chown(d.path().c_str(), kUser, kUser), 0);
  const std::string gone = std::to_string(ended_process()), alive = std::to_string(::getpid());
  const std::string inc = std::string(kIncompleteTag), prev = std::string(kPreviousTag);
  const struct {
    std::string name;
    bool locked, deleted, named;
  } files[] = {
      {"out.har" + inc + gone, false, true, true},
      {"out.har" + inc + gone + "-2", true, false, false},
      {"out.har" + inc + alive, false, false, false},
      {"out.har" + prev + gone, false, false, true},
      {"out.har" + prev + gone + "-2", true, false, false},
  };
  std::vector<int> held;
  for (const auto& f : files) {
    const std::string path = d.file(f.name);
    put_text(path, f.name + "\n");
    ASSERT_EQ(::chown(path.c_str(), kUser, kUser), 0);
    ASSERT_EQ(::chmod(path.c_str(), 0), 0);
    if (!f.locked) continue;
    const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(lock_descriptor(fd), 0);
    held.push_back(fd);
  }
  int out[2];
  ASSERT_EQ(::pipe(out), 0);
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    ::close(out[0]);
    if (::setgroups(0, nullptr) != 0 || ::setgid(kUser) != 0 || ::setuid(kUser) != 0) ::_exit(2);
    stage_outputs(true);
    take_leftovers();  // what earlier tests found
    if (open_unit(10, d.file("out.har"), opts(OpenStatus::new_file)) != 0) ::_exit(3);
    std::string text;
    for (const Leftover& l : take_leftovers()) text += l.file + (l.deleted ? " deleted\n" : " left\n");
    discard_outputs();
    ::_exit(::write(out[1], text.data(), text.size()) == static_cast<ssize_t>(text.size()) ? 0 : 4);
  }
  ::close(out[1]);
  std::string said;
  char buf[512];
  for (ssize_t n; (n = ::read(out[0], buf, sizeof buf)) != 0;) {
    if (n > 0) said.append(buf, static_cast<size_t>(n));
    if (n < 0 && errno != EINTR) break;
  }
  ::close(out[0]);
  int st = 0;
  ASSERT_EQ(::waitpid(pid, &st, 0), pid);
  ASSERT_TRUE(WIFEXITED(st));
  ASSERT_EQ(WEXITSTATUS(st), 0);
  std::string expected;
  std::vector<std::string> left;
  for (const auto& f : files) {
    if (f.named) expected += d.file(f.name) + (f.deleted ? " deleted\n" : " left\n");
    if (f.deleted) continue;
    left.push_back(f.name);
    struct stat now {};
    EXPECT_EQ(::stat(d.file(f.name).c_str(), &now), 0);
    EXPECT_EQ(now.st_mode & 07777, 0u) << f.name;
    EXPECT_EQ(file_text(d.file(f.name)), f.name + "\n");
  }
  EXPECT_EQ(said, expected);
  std::sort(left.begin(), left.end());
  EXPECT_EQ(listing(d.path()), left);
  for (const int fd : held) ::close(fd);
}

// A file another run is writing (another open holds its lock) is neither
// replaced, removed nor copied to be written by a staged open: each is
// refused before anything is made, and the file stays as it was. Once its
// lock is free, it is replaced as any earlier file.
TEST_F(Staging, AFileAnotherRunWritesIsNeitherReplacedNorRemoved) {
  const std::string f = dir.file("busy.log");
  put_text(f, "being written\n");
  const int fd = ::open(f.c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(lock_descriptor(fd), 0);
  EXPECT_EQ(set_aside(f), kIoLockedByOther);
  EXPECT_EQ(remove_file(f), kIoLockedByOther);
  EXPECT_EQ(open_unit(10, f, opts(OpenStatus::old_file)), kIoLockedByOther);
  EXPECT_EQ(open_unit(10, f, opts(OpenStatus::old_file, Form::text, true)), 0) << "read as it is";
  ASSERT_EQ(close_unit(10, true), 0);
  EXPECT_EQ(listing(dir.path()), std::vector<std::string>{"busy.log"});
  EXPECT_EQ(file_text(f), "being written\n");
  ::close(fd);
  ASSERT_EQ(set_aside(f), 0);
  ASSERT_EQ(open_unit(10, f, opts(OpenStatus::new_file)), 0);
  ASSERT_EQ(write_line(10, "new"), 0);
  ASSERT_EQ(close_unit(10, true), 0);
  ASSERT_EQ(commit_outputs(), 0);
  EXPECT_EQ(file_text(f), "new\n");
}

// What the commits of this process said of their folders' locks.
std::vector<std::string> g_lock_notes;
void keep_lock_note(CommitLockNote note, const std::string& folder, const std::string& reason) {
  g_lock_notes.push_back(std::string(note == CommitLockNote::not_taken ? "not_taken " : "other ") + folder + ": " +
                         reason);
}

// The commit's lock file of a folder is made for the commit and goes with
// it; a file of the user's under that name, which holds something or has
// another name, or a directory or a FIFO there, is left as it was, and the
// commit is made without it, saying so.
TEST_F(Staging, TheCommitsLockFileGoesWithItAndAUsersFileThereStays) {
  g_lock_notes.clear();
  set_commit_lock_notice(keep_lock_note);
  const std::string not_taken = "not_taken " + dir.path() + "/: the name " + kCommitLockName +
                                " there holds something other than the empty file this program makes: it is left as"
                                " it is";
  const std::string out = dir.file("out.txt");
  const std::string lock = dir.file(kCommitLockName);
  auto commit_one = [&](const std::string& text) {
    if (std::filesystem::exists(out)) {
      ASSERT_EQ(set_aside(out), 0);
    }
    ASSERT_EQ(open_unit(10, out, opts(OpenStatus::new_file)), 0);
    ASSERT_EQ(write_line(10, text), 0);
    ASSERT_EQ(close_unit(10, true), 0);
    ASSERT_EQ(commit_outputs(), 0);
    EXPECT_EQ(file_text(out), text + "\n");
  };
  commit_one("first");
  EXPECT_EQ(listing(dir.path()), std::vector<std::string>{"out.txt"});

  put_text(lock, "the user's notes\n");
  commit_one("second");
  EXPECT_EQ(file_text(lock), "the user's notes\n");

  ASSERT_EQ(::unlink(lock.c_str()), 0);
  put_text(lock, "");
  const std::string other = dir.file("other-name");
  ASSERT_EQ(::link(lock.c_str(), other.c_str()), 0);
  commit_one("third");
  EXPECT_TRUE(std::filesystem::exists(lock));
  EXPECT_TRUE(std::filesystem::exists(other));
  EXPECT_EQ(g_lock_notes, (std::vector<std::string>{not_taken, not_taken}));

  ASSERT_EQ(::unlink(lock.c_str()), 0);
  ASSERT_EQ(::mkfifo(lock.c_str(), 0644), 0);
  commit_one("fourth");
  EXPECT_EQ(std::filesystem::symlink_status(lock).type(), std::filesystem::file_type::fifo);
  ASSERT_EQ(::unlink(lock.c_str()), 0);
  std::filesystem::create_directory(lock);
  commit_one("fifth");
  EXPECT_TRUE(std::filesystem::is_directory(lock));
  EXPECT_EQ(g_lock_notes, (std::vector<std::string>(4, not_taken)));
  set_commit_lock_notice(nullptr);
}

// No unit of a run writes a file under the name of the commits' lock file,
// whichever way the name leads there (as it stands, with "./" or a folder
// before it, through a symbolic link), staged or in place, made anew or
// opened as it stands: each such open is refused and leaves nothing. The
// lock file is read as any other file.
TEST_F(Staging, NoFileOfARunIsWrittenUnderTheCommitsLockName) {
  std::filesystem::create_directory(dir.file("sub"));
  std::filesystem::create_symlink(kCommitLockName, dir.file("link.upd"));
  const std::string lock = dir.file(kCommitLockName);
  for (const bool in_place : {false, true}) {
    for (const std::string& name : {std::string(kCommitLockName), "./" + std::string(kCommitLockName),
                                   "sub/../" + std::string(kCommitLockName), std::string("link.upd")}) {
      SCOPED_TRACE(name + (in_place ? " in place" : " staged"));
      OpenOptions o = opts(OpenStatus::new_file);
      o.in_place = in_place;
      EXPECT_EQ(open_unit(10, dir.file(name), o), kIoCommitLockName);
      o.status = OpenStatus::unknown;
      EXPECT_EQ(open_unit(10, dir.file(name), o), kIoCommitLockName);
      EXPECT_EQ(listing(dir.path()), (std::vector<std::string>{"link.upd", "sub"}));
    }
  }
  ASSERT_EQ(open_unit(10, dir.file("sub/") + kCommitLockName, opts(OpenStatus::unknown)), kIoCommitLockName);
  EXPECT_TRUE(std::filesystem::is_empty(dir.file("sub")));
  put_text(lock, "");
  EXPECT_EQ(open_unit(10, lock, opts(OpenStatus::old_file)), kIoCommitLockName);
  EXPECT_EQ(open_unit(10, lock, opts(OpenStatus::old_file, Form::text, true)), 0) << "read as it is";
  ASSERT_EQ(close_unit(10, true), 0);
  EXPECT_EQ(file_text(lock), "");
}

// The temporary of a staged file is locked from its creation until it is
// gone, whether a unit is open on it or not: another open of it cannot
// take the lock. Once committed, deleted or discarded, nothing of the run
// holds it.
TEST_F(Staging, ATemporaryIsLockedWhileItIsThere) {
  const std::string out = dir.file("held.har");
  auto lock_of = [](const std::string& name) {
    const int fd = ::open(name.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) return -1;
    const int s = lock_descriptor(fd);
    ::close(fd);
    return s;
  };
  ASSERT_EQ(open_unit(10, out, opts(OpenStatus::new_file)), 0);
  const std::string temp = actual_name(out);
  ASSERT_NE(temp, out);
  EXPECT_EQ(lock_of(temp), kIoLockedByOther);
  ASSERT_EQ(write_line(10, "kept"), 0);
  ASSERT_EQ(close_unit(10, true), 0);
  EXPECT_EQ(lock_of(temp), kIoLockedByOther) << "closed, the temporary is still the run's";
  ASSERT_EQ(commit_outputs(), 0);
  EXPECT_EQ(lock_of(out), 0);
  EXPECT_EQ(file_text(out), "kept\n");
}

// As another user (nobody, in a child): an earlier file of root's in a
// folder with the sticky bit can be neither set aside, written, removed
// nor closed with delete to be replaced at the commit, and one root keeps
// unreadable in a folder without it cannot be kept until the commit is
// whole; both refused before anything is written. A readable one there is
// replaced (the system makes no link to another user's file: it is kept as
// a copy meanwhile), and new names are written as ever.
TEST(AnotherUsersFile, IsRefusedWhenTheCommitCouldNotReplaceIt) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
  TempDir d;
  const std::string sticky = d.file("shared"), open_dir = d.file("open");
  std::filesystem::create_directory(sticky);
  std::filesystem::create_directory(open_dir);
  ASSERT_EQ(::chmod(d.path().c_str(), 0755), 0);
  ASSERT_EQ(::chmod(sticky.c_str(), 01777), 0);
  ASSERT_EQ(::chmod(open_dir.c_str(), 0777), 0);
  const std::string theirs = sticky + "/run.sl4", locked = open_dir + "/run.sl4", readable = open_dir + "/run.dis";
  const std::string input = sticky + "/in.txt";
  for (const std::string& f : {theirs, locked, readable, input}) put_text(f, "root's\n");
  ASSERT_EQ(::chmod(locked.c_str(), 0600), 0);
  std::fflush(nullptr);
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) std::_Exit(20);
    stage_outputs(true);
    int bad = 0;
    if (set_aside(theirs) != kIoOthersFile) bad |= 1;
    if (open_unit(10, theirs, opts(OpenStatus::append)) != kIoOthersFile) bad |= 2;
    if (remove_file(theirs) != kIoOthersFile) bad |= 4;
    if (open_unit(11, input, opts(OpenStatus::old_file, Form::text, true)) != 0 || close_unit(11, false) != kIoOthersFile)
      bad |= 8;
    if (set_aside(locked) != kIoNotKept) bad |= 16;
    if (set_aside(readable) != 0 || open_unit(12, readable, opts(OpenStatus::new_file)) != 0 ||
        write_line(12, "nobody's") != 0)
      bad |= 32;
    if (open_unit(13, sticky + "/new.txt", opts(OpenStatus::new_file)) != 0 || write_line(13, "new") != 0) bad |= 64;
    if (commit_outputs() != 0) bad |= 128;
    std::_Exit(bad);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  for (const std::string& f : {theirs, locked, input}) EXPECT_EQ(file_text(f), "root's\n") << f;
  EXPECT_EQ(file_text(readable), "nobody's\n");
  EXPECT_EQ(file_text(sticky + "/new.txt"), "new\n");
  EXPECT_EQ(listing(sticky), (std::vector<std::string>{"in.txt", "new.txt", "run.sl4"}));
  EXPECT_EQ(listing(open_dir), (std::vector<std::string>{"run.dis", "run.sl4"}));
}

// A child process stages a file, writes it out and then ends in one of
// three ways; what stands in the folder afterwards.
TEST_F(Staging, AProgramThatDoesNotCommitLeavesNoFinalFile) {
  struct Case {
    const char* how;
    bool temporary_left;  // only a SIGKILL leaves the temporary
  };
  const Case cases[] = {{"kill", true}, {"exit", false}, {"return", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    TempDir d;
    const std::string out = d.file("updated.har"), earlier = d.file("earlier.sl4");
    put_text(earlier, "good\n");
    std::fflush(nullptr);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      stage_outputs(true);
      bool ok = open_unit(60, out, opts(OpenStatus::new_file, Form::binary)) == 0 &&
                write_record(60, {{"XXXX", 4}}) == 0 && flush_unit(60) == 0 && remove_file(earlier) == 0 &&
                open_unit(61, earlier, opts(OpenStatus::new_file)) == 0 && write_line(61, "bad") == 0 &&
                flush_unit(61) == 0;
      if (!ok) std::_Exit(3);
      if (std::string(c.how) == "kill") ::raise(SIGKILL);
      if (std::string(c.how) == "exit") std::exit(0);
      close_all_units();
      std::_Exit(discard_outputs().size() == 2 ? 0 : 4);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    if (c.temporary_left) {
      ASSERT_TRUE(WIFSIGNALED(status));
    } else {
      ASSERT_TRUE(WIFEXITED(status));
      EXPECT_EQ(WEXITSTATUS(status), 0);
    }
    const std::string tag = std::string(kIncompleteTag) + std::to_string(pid);
    std::vector<std::string> expected{"earlier.sl4"};
    if (c.temporary_left) {
      expected.push_back("earlier.sl4" + tag);
      expected.push_back("updated.har" + tag);
    }
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(listing(d.path()), expected);
    EXPECT_EQ(file_text(earlier), "good\n");
  }
}

// A child process stages two outputs (one over an earlier file), writes its
// LOG and Report files in place and is stopped from outside. The stop ends
// it with exit code 1 and leaves every final name as it was, no temporary,
// the LOG file with each complete line written before the stop and the
// closing lines after them, the Report file with the error status.
// A temporary log marked to be deleted at a stop goes too. The child's
// terminal lines go to a file of the test's, beside the folder.
TEST_F(Staging, AStopFromOutsideEndsAsAnError) {
  for (const int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE}) {
    const std::string name = signal_text(sig);
    SCOPED_TRACE(name);
    TempDir d, terminal;
    const std::string out = d.file("updated.har"), earlier = d.file("earlier.sl4"), log = d.file("run.log"),
                      report = d.file("run.rpt"), scratch = d.file("wqxx1.log"), screen = terminal.file("terminal");
    put_text(earlier, "good\n");
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    std::fflush(nullptr);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::close(ready[0]);
      const int screen_fd = ::open(screen.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
      if (screen_fd < 0 || ::dup2(screen_fd, 1) < 0) std::_Exit(2);
      child_start();
      install_stop_handlers();
      stage_outputs(true);
      OpenOptions in_place = opts(OpenStatus::new_file);
      in_place.in_place = true;
      bool ok = open_unit(64, scratch, in_place) == 0 && write_line(64, " scratch") == 0 &&
                open_unit(62, log, in_place) == 0 && open_unit(63, report, in_place) == 0 &&
                write_line(62, " first line") == 0 && write_line(63, "[Result]") == 0 &&
                open_unit(60, out, opts(OpenStatus::new_file, Form::binary)) == 0 &&
                write_record(60, {{"XXXX", 4}}) == 0 && remove_file(earlier) == 0 &&
                open_unit(61, earlier, opts(OpenStatus::new_file)) == 0 && write_line(61, "bad") == 0 &&
                write_line(62, " last line") == 0;
      if (!ok) std::_Exit(3);
      delete_at_stop(64, true);
      set_stop_lines(62, 63, true);
      if (::write(ready[1], "r", 1) != 1) std::_Exit(6);
      for (;;) ::pause();
    }
    ::close(ready[1]);
    char c = 0;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    ::close(ready[0]);
    ASSERT_EQ(::kill(pid, sig), 0);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status)) << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(listing(d.path()), (std::vector<std::string>{"earlier.sl4", "run.log", "run.rpt"}));
    EXPECT_EQ(file_text(earlier), "good\n");
    EXPECT_EQ(file_text(log), " first line\n last line\n" + stop_lines(sig));
    EXPECT_EQ(file_text(report), "[Result]\nStatus = error\nError = E-Stopped by signal " + name + "\n");
  }
}

// A child that stages five new files, deletes two of them again (one
// closed with delete, one removed), removes an earlier file and commits,
// and is sent a signal (to the process, as from outside) at the chosen
// step of the staged-file table by the tests' stop (NOVEK_TEST_STOP =
// HOW). After the commit it writes a last LOG line and ends with exit
// code 0. Its terminal lines go to a file of the test's.
struct StagedChild {
  TempDir d, terminal;
  std::string log = d.file("run.log"), earlier = d.file("earlier.sl4"), screen = terminal.file("terminal");
  int status = 0;

  void run(const std::string& how) {
    put_text(earlier, "good\n");
    std::fflush(nullptr);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      const int screen_fd = ::open(screen.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
      if (screen_fd < 0 || ::dup2(screen_fd, 1) < 0) std::_Exit(2);
      child_start();
      ::setenv("NOVEK_TEST_STOP", how.c_str(), 1);
      install_stop_handlers();
      stage_outputs(true);
      OpenOptions in_place = opts(OpenStatus::new_file);
      in_place.in_place = true;
      bool ok = open_unit(62, log, in_place) == 0 && write_line(62, " first line") == 0;
      set_stop_lines(62, -1, true);
      for (int k = 0; k < 5 && ok; ++k) {
        const std::string name = d.file(k >= 3 ? "work" + std::to_string(k) + ".tmp" : "out" + std::to_string(k) + ".har");
        ok = open_unit(70 + k, name, opts(OpenStatus::new_file, Form::binary)) == 0 &&
             write_record(70 + k, {{"DATA", 4}}) == 0;
      }
      ok = ok && close_unit(73, false) == 0 && close_unit(74, true) == 0 && remove_file(d.file("work4.tmp")) == 0 &&
           remove_file(earlier) == 0;
      if (!ok) std::_Exit(3);
      if (commit_outputs() != 0) std::_Exit(4);
      write_line(62, " completed");
      std::_Exit(0);
    }
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
  }
};

// A stop at any rename or deletion of the commit, or just after it, waits
// for the program's end: the run has completed, every output is final.
TEST(StopDuringTheCommit, WaitsAndTheRunCompletes) {
  const int signals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE};
  int next = 0;
  for (int step = 1; step <= 4; ++step) {
    for (const char* after : {"", "+"}) {
      const int sig = signals[next++ % 5];
      const std::string how = std::string(signal_text(sig)) + ":commit:" + std::to_string(step) + after;
      SCOPED_TRACE(how);
      StagedChild c;
      c.run(how);
      ASSERT_TRUE(WIFEXITED(c.status)) << (WIFSIGNALED(c.status) ? WTERMSIG(c.status) : 0);
      EXPECT_EQ(WEXITSTATUS(c.status), 0);
      EXPECT_EQ(listing(c.d.path()), (std::vector<std::string>{"out0.har", "out1.har", "out2.har", "run.log"}));
      EXPECT_EQ(file_text(c.log), " first line\n completed\n");
    }
  }
}

// A stop at a deletion of a staged temporary while the run works, or just
// after it, acts once the table is whole again: nothing of the run's is
// left but its LOG file, and the earlier file stands as it was.
TEST(StopAtADeletion, ActsAfterItAndLeavesNothing) {
  const int signals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
  int next = 0;
  for (int step = 1; step <= 2; ++step) {
    for (const char* after : {"", "+"}) {
      const int sig = signals[next++ % 4];
      const std::string how = std::string(signal_text(sig)) + ":delete:" + std::to_string(step) + after;
      SCOPED_TRACE(how);
      StagedChild c;
      c.run(how);
      ASSERT_TRUE(WIFEXITED(c.status)) << (WIFSIGNALED(c.status) ? WTERMSIG(c.status) : 0);
      EXPECT_EQ(WEXITSTATUS(c.status), 1);
      EXPECT_EQ(listing(c.d.path()), (std::vector<std::string>{"earlier.sl4", "run.log"}));
      EXPECT_EQ(file_text(c.earlier), "good\n");
      EXPECT_EQ(file_text(c.log), " first line\n" + stop_lines(sig));
    }
  }
}

// What a child's commit says of the commit locks of its folders, one line
// each ("waiting FOLDER", "not_taken FOLDER: REASON", "read_only FOLDER"),
// written to this descriptor.
int g_lock_notes_fd = -1;
void write_lock_note(CommitLockNote note, const std::string& folder, const std::string& reason) {
  std::string line = note == CommitLockNote::waiting     ? "waiting "
                     : note == CommitLockNote::read_only ? "read_only "
                                                         : "not_taken ";
  line += folder + (reason.empty() ? "" : ": " + reason) + "\n";
  if (::write(g_lock_notes_fd, line.data(), line.size()) < 0) std::_Exit(7);
}

// A child of the test that writes notes of its commits to a pipe (NOTES,
// the test's read end).
struct NotingChild {
  pid_t pid = -1;
  int notes = -1;
  std::string said;  // the notes read so far

  // Forks the child with a pipe for its notes. In the child (PID 0)
  // nothing of the test's is left open but the pipe's write end, which it
  // returns: the lock a child holds is its open's, which a descriptor
  // inherited would hold too. Its terminal lines go to SCREEN and its
  // start is made. The test keeps the read end (NOTES); PID is below 0
  // where the pipe or the fork failed.
  int fork_child(const std::string& screen) {
    int p[2];
    if (::pipe(p) != 0) return -1;
    std::fflush(nullptr);
    pid = fork();
    if (pid == 0) {
      for (int fd = 3; fd < 1024; ++fd)
        if (fd != p[1]) ::close(fd);
      const int screen_fd = ::open(screen.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
      if (screen_fd < 0 || ::dup2(screen_fd, 1) < 0) std::_Exit(2);
      child_start();
      return p[1];
    }
    ::close(p[1]);
    if (pid < 0) {
      ::close(p[0]);
      return -1;
    }
    notes = p[0];
    return -1;
  }

  // In the child: the tests' stop STOP (when set), the stop handlers, the
  // notes of its commits to NOTE_FD, and its outputs staged.
  static void begin_run(const std::string& stop, int note_fd) {
    if (!stop.empty()) ::setenv("NOVEK_TEST_STOP", stop.c_str(), 1);
    install_stop_handlers();
    g_lock_notes_fd = note_fd;
    set_commit_lock_notice(write_lock_note);
    stage_outputs(true);
  }

  // Reads the notes until they hold WHAT (true) or end, or a minute has
  // passed (false).
  bool note_said(const std::string& what) {
    char buf[512];
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (said.find(what) == std::string::npos) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      pollfd p{notes, POLLIN, 0};
      if (::poll(&p, 1, 100) <= 0) continue;
      const ssize_t n = ::read(notes, buf, sizeof buf);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return false;
      said.append(buf, static_cast<size_t>(n));
    }
    return true;
  }
  // Its wait status, once it has ended, with every note it wrote in SAID;
  // one that has not ended within a minute is killed (SIGKILL).
  int end() {
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (::waitpid(pid, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > deadline) ::kill(pid, SIGKILL);
      ::usleep(10000);
    }
    char buf[512];
    for (ssize_t n; (n = ::read(notes, buf, sizeof buf)) > 0;) said.append(buf, static_cast<size_t>(n));
    ::close(notes);
    return status;
  }
};

// A child that stages a new output and one over an earlier file, its LOG
// file written in place, and commits, saying what its commit finds of the
// folder's commit lock (NOTES, read end). As user UID when not 0; with
// HELD the stop signals are held before the commit, as a run's end holds
// them; STOP sets the tests' stop. Its terminal lines go to a file of the
// test's.
struct LockingChild : NotingChild {
  TempDir d, terminal;
  const std::string log = d.file("run.log"), earlier = d.file("earlier.sl4"), out = d.file("out.har"),
                    screen = terminal.file("terminal");

  void start(const std::string& stop = "", bool held = false, uid_t uid = 0) {
    put_text(earlier, "good\n");
    if (uid != 0) {
      ASSERT_EQ(::chmod(d.path().c_str(), 0777), 0);
      ASSERT_EQ(::chmod(earlier.c_str(), 0666), 0);
    }
    const int note_fd = fork_child(screen);
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      if (uid != 0 && (::setgroups(0, nullptr) != 0 || ::setgid(uid) != 0 || ::setuid(uid) != 0)) std::_Exit(20);
      begin_run(stop, note_fd);
      OpenOptions in_place = opts(OpenStatus::new_file);
      in_place.in_place = true;
      const bool ok = open_unit(62, log, in_place) == 0 && write_line(62, " first line") == 0 &&
                      open_unit(60, out, opts(OpenStatus::new_file, Form::binary)) == 0 &&
                      write_record(60, {{"DATA", 4}}) == 0 && set_aside(earlier) == 0 &&
                      open_unit(61, earlier, opts(OpenStatus::new_file)) == 0 && write_line(61, "new") == 0;
      if (!ok) std::_Exit(3);
      set_stop_lines(62, -1, true);
      if (held) hold_stop_signals();
      if (commit_outputs() != 0) std::_Exit(4);
      write_line(62, " completed");
      std::_Exit(0);
    }
  }
  // Whether it committed: the outputs its own, the LOG file completed.
  void expect_committed() {
    EXPECT_EQ(file_text(earlier), "new\n");
    EXPECT_NE(file_text(out).find("DATA"), std::string::npos);
    EXPECT_EQ(file_text(log), " first line\n completed\n");
  }
};

// The lock of the commits of a folder held by another open of it, as by
// another run's commit: the file made as a run makes it.
int hold_commit_lock(const std::string& folder) {
  const std::string lock = folder + "/" + kCommitLockName;
  const int fd = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0 || ::fchmod(fd, 0666) != 0 || lock_descriptor(fd) != 0) return -1;
  return fd;
}

// A commit that finds another run's commit in its folder says so once,
// naming the folder, and waits. A stop meanwhile (sent while it waits, or
// come before and held until the wait) ends it as a stop anywhere else
// does: exit code 1, the stop line last in the LOG file, none of its new
// files left, the earlier file and the other commit's lock file as they
// were. With no stop, or with the stop signals held already when the
// commit began, it waits until the other commit ends and then commits.
TEST(ACommitThatWaits, SaysSoAndAStopEndsTheRun) {
  const struct {
    int sig;           // sent while it waits (0: none)
    const char* stop;  // the tests' stop, come before the wait
    bool held;
  } cases[] = {{SIGINT, "", false}, {SIGTERM, "", false}, {SIGHUP, "", false}, {0, "SIGQUIT:commit:1", false},
               {0, "", false},      {SIGTERM, "", true}};
  for (const auto& c : cases) {
    const bool stops = !c.held && (c.sig != 0 || *c.stop != '\0');
    SCOPED_TRACE(std::string(c.sig ? signal_text(c.sig) : "no signal") + " " + c.stop + (c.held ? " held" : ""));
    LockingChild ch;
    const int lock = hold_commit_lock(ch.d.path());
    ASSERT_GE(lock, 0);
    ch.start(c.stop, c.held);
    ASSERT_TRUE(ch.note_said("waiting " + ch.d.path() + "/\n")) << ch.said;
    if (c.sig != 0) {
      ASSERT_EQ(::kill(ch.pid, c.sig), 0);
    }
    if (!stops) {
      int st = 0;
      EXPECT_EQ(::waitpid(ch.pid, &st, WNOHANG), 0) << "ended without waiting";
      ::close(lock);
      const int status = ch.end();
      ASSERT_TRUE(WIFEXITED(status)) << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
      EXPECT_EQ(WEXITSTATUS(status), 0);
      ch.expect_committed();
      EXPECT_EQ(listing(ch.d.path()), (std::vector<std::string>{"earlier.sl4", "out.har", "run.log"}));
      EXPECT_EQ(ch.said, "waiting " + ch.d.path() + "/\n");
      continue;
    }
    const int status = ch.end();
    ::close(lock);
    ASSERT_TRUE(WIFEXITED(status)) << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(ch.said, "waiting " + ch.d.path() + "/\n");
    EXPECT_EQ(listing(ch.d.path()), (std::vector<std::string>{std::string(kCommitLockName), "earlier.sl4", "run.log"}));
    EXPECT_EQ(file_text(ch.earlier), "good\n");
    EXPECT_EQ(file_text(ch.log), " first line\n" + stop_lines(c.sig != 0 ? c.sig : SIGQUIT));
  }
}

// A failed run's closing, in a child: it keeps two outputs over earlier
// files, one.dis in the folder LOW and then two.sl4 in the folder HIGH,
// each committed as it is closed, as the close routine does on the error
// path (commit_when_kept); then it lets the rest go as the run's end does
// and writes " completed" to its LOG file (in place, in the test's
// folder). Its notes of the folders' commit locks go to the test (read
// end NOTES), its terminal lines to a file of the test's.
struct KeepingChild : NotingChild {
  TempDir d, terminal;
  std::string low, high, log = d.file("run.log"), one, two;
  std::string stop;  // the tests' stop (NOVEK_TEST_STOP), when set

  // LOW is the folder of the lower inode number: the commits take the
  // locks of their folders in that order.
  void make_folders() {
    const std::string x = d.file("x"), y = d.file("y");
    ASSERT_TRUE(std::filesystem::create_directory(x) && std::filesystem::create_directory(y));
    struct stat sx {}, sy {};
    ASSERT_EQ(::stat(x.c_str(), &sx), 0);
    ASSERT_EQ(::stat(y.c_str(), &sy), 0);
    low = sx.st_ino < sy.st_ino ? x : y;
    high = sx.st_ino < sy.st_ino ? y : x;
    one = low + "/one.dis";
    two = high + "/two.sl4";
    put_text(one, "good\n");
    put_text(two, "good\n");
  }
  void start() {
    const int note_fd = fork_child(terminal.file("terminal"));
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      begin_run(stop, note_fd);
      OpenOptions in_place = opts(OpenStatus::new_file);
      in_place.in_place = true;
      const bool ok = open_unit(62, log, in_place) == 0 && write_line(62, " first line") == 0 && set_aside(one) == 0 &&
                      open_unit(60, one, opts(OpenStatus::new_file)) == 0 && write_line(60, "new") == 0 &&
                      set_aside(two) == 0 && open_unit(61, two, opts(OpenStatus::new_file)) == 0 &&
                      write_line(61, "new") == 0;
      if (!ok) std::_Exit(3);
      set_stop_lines(62, -1, true);
      commit_when_kept(true);
      if (close_unit(60, true) != 0 || commit_output(one) != 0 || close_unit(61, true) != 0 || commit_output(two) != 0)
        std::_Exit(4);
      discard_outputs();
      write_line(62, " completed");
      std::_Exit(0);
    }
  }
};

// The files a failed run keeps take their final names in one turn of the
// commits of their folders: with another run's commit holding the lock of
// the second folder, the first commit waits for it, says so once, and
// nothing has its final name meanwhile. A stop then ends the run as a stop
// anywhere else does, the signals held for good on that path
// notwithstanding: exit code 1, the stop line last in the LOG file, both
// earlier files as they were, nothing of the run's left in either folder
// (the lock file of the first folder, which it held, included). With no
// stop it waits until the lock is let go, then keeps both files, the later
// one without a wait of its own.
TEST(TheFilesAFailedRunKeeps, TakeTheirNamesInOneTurnAndAStopEndsTheWait) {
  for (const int sig : {SIGTERM, SIGQUIT, SIGINT, 0}) {
    SCOPED_TRACE(sig != 0 ? signal_text(sig) : "no signal");
    KeepingChild ch;
    ASSERT_NO_FATAL_FAILURE(ch.make_folders());
    const int lock = hold_commit_lock(ch.high);
    ASSERT_GE(lock, 0);
    ASSERT_NO_FATAL_FAILURE(ch.start());
    const std::string waiting = "waiting " + ch.high + "/\n";
    ASSERT_TRUE(ch.note_said(waiting)) << ch.said;
    EXPECT_EQ(file_text(ch.one), "good\n") << "a file kept took its name before the wait";
    if (sig != 0) {
      ASSERT_EQ(::kill(ch.pid, sig), 0);
    } else {
      int st = 0;
      EXPECT_EQ(::waitpid(ch.pid, &st, WNOHANG), 0) << "ended without waiting";
      ::close(lock);
    }
    const int status = ch.end();
    if (sig != 0) ::close(lock);
    ASSERT_TRUE(WIFEXITED(status)) << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(ch.said, waiting);
    if (sig != 0) {
      EXPECT_EQ(WEXITSTATUS(status), 1);
      EXPECT_EQ(file_text(ch.one), "good\n");
      EXPECT_EQ(file_text(ch.two), "good\n");
      EXPECT_EQ(listing(ch.low), std::vector<std::string>{"one.dis"});
      EXPECT_EQ(listing(ch.high), (std::vector<std::string>{kCommitLockName, "two.sl4"}));
      EXPECT_EQ(file_text(ch.log), " first line\n" + stop_lines(sig));
    } else {
      EXPECT_EQ(WEXITSTATUS(status), 0);
      EXPECT_EQ(file_text(ch.one), "new\n");
      EXPECT_EQ(file_text(ch.two), "new\n");
      EXPECT_EQ(listing(ch.low), std::vector<std::string>{"one.dis"});
      EXPECT_EQ(listing(ch.high), std::vector<std::string>{"two.sl4"});
      EXPECT_EQ(file_text(ch.log), " first line\n completed\n");
    }
  }
}

// The files a failed run keeps have the test points of a commit, one step
// each: held at one (SIGSTOP), the run has kept the files before it and
// none after, and holds the folders' locks from within the first step on;
// killed at one (SIGKILL), it has kept those before. A stop signal sent at
// the first point, before the locks are taken, ends the run when the first
// file then waits for another run's commit: the earlier files as they
// were, nothing of the run's left. Sent later it changes nothing.
TEST(TheFilesAFailedRunKeeps, HaveTheTestPointsOfACommit) {
  const struct {
    const char* stop;
    bool lock_held;     // the test holds the lock of the commits in HIGH
    const char* one_then;  // one.dis where the run is held or killed (nullptr: neither)
    bool turn_then;        // the lock files of both folders there then
    int exit;              // its exit code, -1 killed
  } cases[] = {
      {"SIGSTOP:commit:1", false, "good\n", false, 0},
      {"SIGSTOP:commit:1.5", false, "good\n", true, 0},
      {"SIGSTOP:commit:1+", false, "new\n", true, 0},
      {"SIGSTOP:commit:2", false, "new\n", true, 0},
      {"SIGKILL:commit:1", false, "good\n", false, -1},
      {"SIGKILL:commit:1+", false, "new\n", true, -1},
      {"SIGTERM:commit:1", true, nullptr, false, 1},
      {"SIGINT:commit:2", false, nullptr, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stop);
    KeepingChild ch;
    ASSERT_NO_FATAL_FAILURE(ch.make_folders());
    ch.stop = c.stop;
    const int lock = c.lock_held ? hold_commit_lock(ch.high) : -1;
    if (c.lock_held) {
      ASSERT_GE(lock, 0);
    }
    ASSERT_NO_FATAL_FAILURE(ch.start());
    const auto turn_taken = [&] {
      return std::filesystem::exists(ch.low + "/" + kCommitLockName) &&
             std::filesystem::exists(ch.high + "/" + kCommitLockName);
    };
    const auto incomplete = [&](const std::string& name) {
      return std::filesystem::exists(name + kIncompleteTag + std::to_string(ch.pid));
    };
    int status = 0;
    if (c.one_then != nullptr) {
      ASSERT_EQ(::waitpid(ch.pid, &status, WUNTRACED), ch.pid);
      ASSERT_TRUE(c.exit < 0 ? WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL : WIFSTOPPED(status)) << status;
      EXPECT_EQ(file_text(ch.one), c.one_then);
      EXPECT_EQ(file_text(ch.two), "good\n");
      EXPECT_EQ(turn_taken(), c.turn_then);
      EXPECT_EQ(incomplete(ch.one), std::string(c.one_then) == "good\n");
      EXPECT_TRUE(incomplete(ch.two));
      if (c.exit < 0) {
        ::close(ch.notes);
        continue;
      }
      ASSERT_EQ(::kill(ch.pid, SIGCONT), 0);
    }
    status = ch.end();
    if (lock >= 0) ::close(lock);
    ASSERT_TRUE(WIFEXITED(status)) << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), c.exit);
    if (c.exit == 1) {
      EXPECT_EQ(ch.said, "waiting " + ch.high + "/\n");
      EXPECT_EQ(file_text(ch.one), "good\n");
      EXPECT_EQ(file_text(ch.two), "good\n");
      EXPECT_EQ(listing(ch.low), std::vector<std::string>{"one.dis"});
      EXPECT_EQ(listing(ch.high), (std::vector<std::string>{kCommitLockName, "two.sl4"}));
      EXPECT_EQ(file_text(ch.log), " first line\n" + stop_lines(SIGTERM));
    } else {
      EXPECT_EQ(ch.said, "");
      EXPECT_EQ(file_text(ch.one), "new\n");
      EXPECT_EQ(file_text(ch.two), "new\n");
      EXPECT_EQ(listing(ch.low), std::vector<std::string>{"one.dis"});
      EXPECT_EQ(listing(ch.high), std::vector<std::string>{"two.sl4"});
      EXPECT_EQ(file_text(ch.log), " first line\n completed\n");
    }
  }
}

// A run of the outputs NAMES in the folder of the test, each written with
// the run's TAG, over the earlier files there: once they are staged it
// stops itself (SIGSTOP), and let go on it commits them, or, with KEEP, it
// keeps them one by one as a failed run's closing does (commit_when_kept)
// and lets the rest go. STOP sets the tests' stop. Its notes of the
// folder's commit lock, and a line "deleted NAME" for each file kept that
// was not given its name (kIoNamedMeanwhile, its temporary deleted), go to
// the test (NOTES). Exit code 0, or 4 where a commit or a keeping failed
// otherwise.
struct OverlappingChild : NotingChild {
  std::string tag, stop, screen;
  bool keep = false;
  bool stage_late = false;  // the files staged only once it is let go on
  std::vector<std::string> names;

  void start() {
    const int note_fd = fork_child(screen);
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      begin_run(stop, note_fd);
      const auto stage = [&] {
        bool ok = true;
        for (size_t k = 0; k < names.size() && ok; ++k) {
          bool there = false;
          ok = file_exists(names[k], there) == 0 && (!there || set_aside(names[k]) == 0) &&
               open_unit(70 + static_cast<int>(k), names[k], opts(OpenStatus::new_file)) == 0 &&
               write_line(70 + static_cast<int>(k), tag) == 0;
        }
        if (!ok) std::_Exit(3);
      };
      if (!stage_late) stage();
      ::raise(SIGSTOP);
      if (stage_late) stage();
      if (!keep) std::_Exit(commit_outputs() == 0 ? 0 : 4);
      commit_when_kept(true);
      for (size_t k = 0; k < names.size(); ++k) {
        if (close_unit(70 + static_cast<int>(k), true) != 0) std::_Exit(4);
        std::string deleted;
        const int s = commit_output(names[k], &deleted);
        if (s == kIoNamedMeanwhile) {
          const std::string line = "deleted " + names[k] + "\n";
          if (::write(note_fd, line.data(), line.size()) < 0 || deleted != names[k] + kIncompleteTag + std::to_string(::getpid()))
            std::_Exit(5);
        } else if (s != 0) {
          std::_Exit(4);
        }
      }
      discard_outputs();
      std::_Exit(0);
    }
  }
  // Waits until it stops (true) or ends (false, its status in STATUS).
  bool stops(int& status) { return ::waitpid(pid, &status, WUNTRACED) == pid && WIFSTOPPED(status); }
};

// Two runs, A and B, of the four outputs of a folder of their own over
// the earlier files there, their terminals in another.
struct TwoRuns {
  TempDir d, terminal;
  std::vector<std::string> names;
  OverlappingChild a, b;
  TwoRuns() {
    for (const char* f : {"a.sl4", "b.upd", "c.dis", "d.sum"}) {
      names.push_back(d.file(f));
      put_text(d.file(f), "earlier\n");
    }
    a.tag = "A";
    b.tag = "B";
    a.names = b.names = names;
    a.screen = terminal.file("a");
    b.screen = terminal.file("b");
  }
  // A started to its own stop, then B, to its stop within its commit; A
  // then let go on.
  void hold_b_and_let_a_go_on() {
    int st = 0;
    ASSERT_NO_FATAL_FAILURE(a.start());
    ASSERT_TRUE(a.stops(st)) << "A did not get to its stop";
    ASSERT_NO_FATAL_FAILURE(b.start());
    ASSERT_TRUE(b.stops(st)) << "B did not stage its files";
    ::kill(b.pid, SIGCONT);
    ASSERT_TRUE(b.stops(st)) << "B did not get to its stop";
    ::kill(a.pid, SIGCONT);
  }
};

// The points of a commit of STEPS steps over earlier files, as the tests'
// stops name them: before, within and just after each step.
std::vector<std::string> commit_points(int steps) {
  std::vector<std::string> points;
  for (int k = 1; k <= steps; ++k) {
    for (const char* at : {"", ".5", "+"}) points.push_back(std::to_string(k) + at);
  }
  return points;
}

// Two runs of four outputs over earlier files in one folder, both staged
// before either commits: B held (SIGSTOP) at each point of its commit,
// then A's commit, or A's keeping of its files as a failed run does. Held
// at its first point B holds no turn yet, and A goes first; held at any
// later point it holds the turn: A says once that it waits, and waits
// until B is let go on, then judges the names. No commit fails for the
// other's: both end with exit code 0, and the set is whole, that of the
// commit that came last, nothing of either left beside it. What A keeps
// after B's commit never replaces B's files, which B gave their names
// after A began: each file A kept is deleted and A says which.
TEST(OverlappingCommits, WaitForTheOtherAtEveryPointAndNeverMixTheirSets) {
  for (const bool keep : {false, true}) {
    for (const std::string& point : commit_points(4)) {
      SCOPED_TRACE(std::string(keep ? "A keeps its files" : "A commits") + ", B held at commit:" + point);
      TwoRuns runs;
      const std::vector<std::string>& names = runs.names;
      OverlappingChild &a = runs.a, &b = runs.b;
      a.keep = keep;
      b.stop = "SIGSTOP:commit:" + point;
      int st = 0;
      ASSERT_NO_FATAL_FAILURE(runs.hold_b_and_let_a_go_on());
      const bool b_first = point != "1";
      if (b_first) {
        EXPECT_TRUE(a.note_said("waiting " + runs.d.path() + "/\n")) << a.said;
        EXPECT_EQ(::waitpid(a.pid, &st, WNOHANG), 0) << "A ended without waiting";
        ::kill(b.pid, SIGCONT);
      }
      const int status_a = a.end();
      if (!b_first) ::kill(b.pid, SIGCONT);
      const int status_b = b.end();
      ASSERT_TRUE(WIFEXITED(status_a)) << status_a;
      ASSERT_TRUE(WIFEXITED(status_b)) << status_b;
      EXPECT_EQ(WEXITSTATUS(status_a), 0);
      EXPECT_EQ(WEXITSTATUS(status_b), 0);
      // Whose set it is: A's where A committed last, else B's.
      const std::string whose = b_first && !keep ? "A\n" : "B\n";
      for (const std::string& n : names) EXPECT_EQ(file_text(n), whose) << n;
      std::string said_a = b_first ? "waiting " + runs.d.path() + "/\n" : "";
      if (b_first && keep) {
        for (const std::string& n : names) said_a += "deleted " + n + "\n";
      }
      EXPECT_EQ(a.said, said_a);
      EXPECT_EQ(b.said, "");
      EXPECT_EQ(listing(runs.d.path()), (std::vector<std::string>{"a.sl4", "b.upd", "c.dis", "d.sum"}));
    }
  }
}

// Run A opens its four outputs over earlier files only while run B of
// the same outputs is held (SIGSTOP) at a point of its commit. Where B
// holds the turn (every point but the first) and a name A opens is one
// B's commit is naming, A says once that it waits and waits, and the name
// is judged again once B has ended; at the first point, or before B's
// commit reaches the name, A opens it at once. Neither is refused, both
// complete, and the set is whole, that of the commit that came last.
TEST(OverlappingCommits, ANameAnotherRunsCommitIsNamingIsOpenedOnceThatCommitEnds) {
  for (const std::string& point : commit_points(4)) {
    SCOPED_TRACE("B held at commit:" + point);
    TwoRuns runs;
    OverlappingChild &a = runs.a, &b = runs.b;
    a.stage_late = true;
    b.stop = "SIGSTOP:commit:" + point;
    int st = 0;
    ASSERT_NO_FATAL_FAILURE(runs.hold_b_and_let_a_go_on());
    const std::string waiting = "waiting " + runs.d.path() + "/\n";
    if (point != "1") {
      EXPECT_TRUE(a.note_said(waiting)) << a.said;
      EXPECT_EQ(::waitpid(a.pid, &st, WNOHANG), 0) << "A ended without waiting";
      ::kill(b.pid, SIGCONT);
    }
    const int status_a = a.end();
    if (point == "1") ::kill(b.pid, SIGCONT);
    const int status_b = b.end();
    ASSERT_TRUE(WIFEXITED(status_a)) << status_a;
    ASSERT_TRUE(WIFEXITED(status_b)) << status_b;
    EXPECT_EQ(WEXITSTATUS(status_a), 0);
    EXPECT_EQ(WEXITSTATUS(status_b), 0);
    EXPECT_EQ(a.said, point != "1" ? waiting : "");
    EXPECT_EQ(b.said, "");
    for (const std::string& n : runs.names) EXPECT_EQ(file_text(n), point != "1" ? "A\n" : "B\n") << n;
    EXPECT_EQ(listing(runs.d.path()), (std::vector<std::string>{"a.sl4", "b.upd", "c.dis", "d.sum"}));
  }
}

// A file the run itself gave its name (one committed alone, as a
// Stored-input file added to is) is no other run's: staged again and kept
// on the error path, the run's new version replaces it.
TEST_F(Staging, AFileTheRunNamedItselfIsReplacedByWhatItKeeps) {
  const std::string name = dir.file("x.sl4");
  ASSERT_EQ(open_unit(10, name, opts(OpenStatus::new_file)), 0);
  ASSERT_EQ(write_line(10, "first"), 0);
  ASSERT_EQ(close_unit(10, true), 0);
  ASSERT_EQ(commit_output(name), 0);
  ASSERT_EQ(file_text(name), "first\n");
  ASSERT_EQ(set_aside(name), 0);
  ASSERT_EQ(open_unit(11, name, opts(OpenStatus::new_file)), 0);
  ASSERT_EQ(write_line(11, "second"), 0);
  commit_when_kept(true);
  ASSERT_EQ(close_unit(11, true), 0);
  EXPECT_EQ(commit_output(name), 0);
  EXPECT_EQ(file_text(name), "second\n");
  commit_when_kept(false);
  EXPECT_EQ(listing(dir.path()), std::vector<std::string>{"x.sl4"});
}

// Waits until the coarse clock that stamps the files' status changes has
// passed the present instant: what changes after the wait is stamped later
// than the instant.
void wait_until_stamps_pass_now() {
  timespec now {}, coarse {};
  ::clock_gettime(CLOCK_REALTIME, &now);
  do {
    ::usleep(1000);
    ::clock_gettime(CLOCK_REALTIME_COARSE, &coarse);
  } while (coarse.tv_sec < now.tv_sec || (coarse.tv_sec == now.tv_sec && coarse.tv_nsec <= now.tv_nsec));
}

// The file that stood under a name before the run began is the one the
// run first sees there; whatever its status becomes while the run works
// (a user's touch, chmod or added link), it is still that file when the
// run fails, and the file kept replaces it. Another file put under the
// name meanwhile is not replaced: it stays and the run's own is deleted.
TEST_F(Staging, AFileKeptReplacesTheFileTheRunFirstSawWhateverItsStatus) {
  struct Case {
    const char* what;
    std::function<void(const std::string&)> change;
    bool replaced;
  };
  const std::vector<Case> cases = {
      {"touched", [](const std::string& n) { ASSERT_EQ(::utimensat(AT_FDCWD, n.c_str(), nullptr, 0), 0); }, true},
      {"made read-only", [](const std::string& n) { ASSERT_EQ(::chmod(n.c_str(), 0444), 0); }, true},
      {"given a second name", [](const std::string& n) { ASSERT_EQ(::link(n.c_str(), (n + ".2").c_str()), 0); },
       true},
      {"replaced by another file",
       [](const std::string& n) {
         put_text(n + ".other", "another\n");
         ASSERT_EQ(::rename((n + ".other").c_str(), n.c_str()), 0);
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir d;
    const std::string name = d.file("x.dis");
    // The earlier file is there before the run begins.
    stage_outputs(false);
    put_text(name, "earlier\n");
    stage_outputs(true);
    ASSERT_EQ(set_aside(name), 0);
    ASSERT_EQ(open_unit(11, name, opts(OpenStatus::new_file)), 0);
    ASSERT_EQ(write_line(11, "kept"), 0);
    wait_until_stamps_pass_now();
    ASSERT_NO_FATAL_FAILURE(c.change(name));
    commit_when_kept(true);
    ASSERT_EQ(close_unit(11, true), 0);
    std::string deleted;
    EXPECT_EQ(commit_output(name, &deleted), c.replaced ? 0 : kIoNamedMeanwhile);
    EXPECT_EQ(file_text(name), c.replaced ? "kept\n" : "another\n");
    EXPECT_EQ(deleted.empty(), c.replaced) << deleted;
    commit_when_kept(false);
    discard_outputs();
    std::vector<std::string> left = listing(d.path());
    std::erase(left, "x.dis.2");
    EXPECT_EQ(left, std::vector<std::string>{"x.dis"});
  }
}

// A failed run A keeps its four files over those of the same names that
// run B committed (no overlap): after A had staged its files, or after A
// began but before it staged them (a new file under the name, or one whose
// status changed since A began), A keeps none of them: each of its files
// is deleted, A says which, and B's set stays whole. Over the files B
// committed before A began, A keeps every one.
TEST(AFailedRunsKeeping, NeverReplacesAFileAnotherRunNamedAfterItBegan) {
  const struct {
    const char* what;
    bool b_before_a;  // B's commit ended before A began
    bool stage_late;  // A stages its files after B's commit
  } cases[] = {{"B committed after A staged its files", false, false},
               {"B committed after A began, before it staged its files", false, true},
               {"B committed before A began", true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TwoRuns runs;
    const std::vector<std::string>& names = runs.names;
    OverlappingChild &a = runs.a, &b = runs.b;
    a.keep = true;
    a.stage_late = c.stage_late;
    int st = 0;
    const auto run_b = [&] {
      ASSERT_NO_FATAL_FAILURE(b.start());
      ASSERT_TRUE(b.stops(st)) << "B did not stage its files";
      ::kill(b.pid, SIGCONT);
      st = b.end();
      ASSERT_TRUE(WIFEXITED(st));
      EXPECT_EQ(WEXITSTATUS(st), 0);
    };
    if (c.b_before_a) {
      ASSERT_NO_FATAL_FAILURE(run_b());
    }
    ASSERT_NO_FATAL_FAILURE(a.start());
    ASSERT_TRUE(a.stops(st)) << "A did not get to its stop";
    if (!c.b_before_a) {
      // B's files stamped after A began, whatever the grain of the stamps.
      wait_until_stamps_pass_now();
      ASSERT_NO_FATAL_FAILURE(run_b());
    }
    ::kill(a.pid, SIGCONT);
    st = a.end();
    ASSERT_TRUE(WIFEXITED(st));
    EXPECT_EQ(WEXITSTATUS(st), 0);
    std::string said;
    if (!c.b_before_a) {
      for (const std::string& n : names) said += "deleted " + n + "\n";
    }
    EXPECT_EQ(a.said, said);
    for (const std::string& n : names) EXPECT_EQ(file_text(n), c.b_before_a ? "A\n" : "B\n") << n;
    EXPECT_EQ(listing(runs.d.path()), (std::vector<std::string>{"a.sl4", "b.upd", "c.dis", "d.sum"}));
  }
}

// The commit's lock file is open to every user whatever the umask: made
// so, or, found narrower and this user's, opened up. Looked at while the
// commit that holds it waits after its first step.
TEST(TheCommitLockFile, IsOpenToEveryUser) {
  for (const bool found : {false, true}) {
    SCOPED_TRACE(found ? "found with mode 600" : "made");
    CommittingChild c;
    const std::string lock = c.d.file(kCommitLockName);
    if (found) {
      put_text(lock, "");
      ASSERT_EQ(::chmod(lock.c_str(), 0600), 0);
    }
    mode_t mode = 0;
    c.stop = "SIGSTOP:commit:1+";
    c.when_stopped = [&](pid_t) {
      struct stat st {};
      ASSERT_EQ(::stat(lock.c_str(), &st), 0);
      mode = st.st_mode & 07777;
    };
    const mode_t was = ::umask(077);
    c.run("", [] {});
    ::umask(was);
    ASSERT_TRUE(WIFEXITED(c.status));
    EXPECT_EQ(WEXITSTATUS(c.status), 0);
    EXPECT_EQ(mode, 0666u);
    EXPECT_FALSE(std::filesystem::exists(lock));
  }
}

// As another user (nobody, in a child) in a folder open to every user,
// whose commit lock file is root's: where it may read it, the commit
// waits while root's commit holds it (saying so), then takes its turn with
// a shared lock and says that it takes turns only with the runs that may
// write the file, which it leaves; where it may not even read it, the
// commit says it cannot take the lock, naming the folder, and goes on.
TEST(AnotherUsersCommitLockFile, IsTakenSharedOrToldOf) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
  for (const mode_t mode : {0644, 0600}) {
    SCOPED_TRACE(mode);
    LockingChild ch;
    const std::string lock_file = ch.d.file(kCommitLockName);
    const int lock = hold_commit_lock(ch.d.path());
    ASSERT_GE(lock, 0);
    ASSERT_EQ(::fchmod(lock, mode), 0);
    ch.start("", false, 65534);
    const std::string folder = ch.d.path() + "/";
    if (mode == 0644) {
      ASSERT_TRUE(ch.note_said("waiting " + folder + "\n")) << ch.said;
      int st = 0;
      EXPECT_EQ(::waitpid(ch.pid, &st, WNOHANG), 0) << "ended without waiting";
    }
    ::close(lock);
    const int status = ch.end();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    ch.expect_committed();
    if (mode == 0644) {
      EXPECT_EQ(ch.said, "waiting " + folder + "\nread_only " + folder + "\n");
    } else {
      EXPECT_EQ(ch.said, "not_taken " + folder + ": this user may not open the file " + kCommitLockName + " there\n");
    }
    EXPECT_TRUE(std::filesystem::exists(lock_file));
  }
}

// As another user (nobody, in a child) in a folder open to every user,
// whose commit lock file is that user's own but one it may not write (mode
// 444, 200 or 000, made so by hand or by an earlier version): the commit
// opens it up and holds it as a file it makes itself. Looked at while the
// commit waits after its first step: it is open to every user, and held
// so that no other run takes its turn meanwhile, not even one that may
// only read it (which takes a shared lock); nothing is said of it, and it
// goes with the commit.
TEST(ACommitLockFileOfTheUsersOwn, ThatItMayNotWriteIsOpenedUpAndHeld) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
  for (const mode_t mode : {0444, 0200, 0000}) {
    char octal[8];
    std::snprintf(octal, sizeof octal, "%04o", static_cast<unsigned>(mode));
    SCOPED_TRACE(std::string("mode ") + octal);
    LockingChild ch;
    const std::string lock_file = ch.d.file(kCommitLockName);
    put_text(lock_file, "");
    ASSERT_EQ(::chown(lock_file.c_str(), 65534, 65534), 0);
    ASSERT_EQ(::chmod(lock_file.c_str(), mode), 0);
    ch.start("SIGSTOP:commit:1+", false, 65534);
    int st = 0;
    ASSERT_EQ(::waitpid(ch.pid, &st, WUNTRACED), ch.pid);
    if (!WIFSTOPPED(st)) {
      ADD_FAILURE() << "the commit ended before its stop: " << (WIFEXITED(st) ? WEXITSTATUS(st) : -1);
      ::close(ch.notes);
      continue;
    }
    struct stat now {};
    EXPECT_EQ(::stat(lock_file.c_str(), &now), 0);
    EXPECT_EQ(now.st_mode & 07777, 0666u);
    const int reader = ::open(lock_file.c_str(), O_RDONLY | O_CLOEXEC);
    EXPECT_GE(reader, 0);
    EXPECT_EQ(lock_descriptor(reader), kIoLockedByOther) << "a reader's run takes its turn meanwhile";
    ::close(reader);
    ::kill(ch.pid, SIGCONT);
    const int status = ch.end();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    ch.expect_committed();
    EXPECT_EQ(ch.said, "");
    EXPECT_FALSE(std::filesystem::exists(lock_file));
  }
}

// The second name of an earlier file is locked by the run from the instant
// it exists (a link, looked at the moment the link is made, or a copy,
// once written): another run's sweep, trying to take its lock just then to
// tell whether its run has ended, finds it held, and the commit completes.
TEST(ASecondName, IsLockedFromTheInstantItExists) {
  for (const std::string how : {"", "link"}) {
    SCOPED_TRACE(how.empty() ? "linked" : "copied");
    CommittingChild c;
    c.stop = "SIGSTOP:commit:1.5";
    int probed = -1;
    c.when_stopped = [&](pid_t pid) {
      const std::string second = c.d.file("a.sl4" + std::string(kPreviousTag) + std::to_string(pid));
      const int fd = ::open(second.c_str(), O_RDWR | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
      ASSERT_GE(fd, 0) << ::testing::PrintToString(listing(c.d.path()));
      probed = lock_descriptor(fd);
      ::close(fd);
    };
    c.run(how, [] {});
    EXPECT_EQ(probed, kIoLockedByOther);
    ASSERT_TRUE(WIFEXITED(c.status));
    EXPECT_EQ(WEXITSTATUS(c.status), 0) << c.failed;
    EXPECT_EQ(listing(c.d.path()), (std::vector<std::string>{"a.sl4", "b.slc", "c.dis", "d.xac"}));
  }
}

// A second name whose lock is free, found while another run's commit is
// under way in the folder, may be one that commit has just made and not
// yet locked: it is not named as left by a run that has ended. Once no
// commit is under way there, such a file is named.
TEST_F(Staging, ASecondNameFoundDuringAnotherCommitIsNotNamed) {
  const int lock = hold_commit_lock(dir.path());
  ASSERT_GE(lock, 0);
  put_text(dir.file("x.sl4" + std::string(kPreviousTag) + "12345"), "earlier\n");
  put_text(dir.file("y.sl4" + std::string(kPreviousTag) + "12345"), "earlier\n");
  ASSERT_EQ(open_unit(10, dir.file("x.sl4"), opts(OpenStatus::new_file)), 0);
  EXPECT_TRUE(take_leftovers().empty());
  ::close(lock);
  ASSERT_EQ(open_unit(11, dir.file("y.sl4"), opts(OpenStatus::new_file)), 0);
  const std::vector<Leftover> named = take_leftovers();
  ASSERT_EQ(named.size(), 1u);
  EXPECT_EQ(named[0].file, dir.file("y.sl4" + std::string(kPreviousTag) + "12345"));
  EXPECT_FALSE(named[0].deleted);
}

// A second name that a run killed during its commit left, before its
// rename (a link to the file still under the final name, its lock free),
// is looked at by another run's sweep; while that sweep has it open
// (stopped there), a third run commits over the final name. The sweep only
// looks at the lock and takes none, so it keeps that commit from neither
// the file's lock nor its earlier file's second name: the commit
// completes, and the sweep's run goes on.
TEST_F(Staging, ASweepKeepsNoCommitFromTheLockOfASecondName) {
  const std::string x = dir.file("x.sl4");
  put_text(x, "earlier\n");
  const std::string left = x + kPreviousTag + "12345";
  ASSERT_EQ(::link(x.c_str(), left.c_str()), 0);
  std::fflush(nullptr);
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    child_start();
    ::setenv("NOVEK_TEST_STOP", "SIGSTOP:sweep:1", 1);
    install_stop_handlers();
    const bool ok = set_aside(x) == 0 && open_unit(20, x, opts(OpenStatus::new_file)) == 0 &&
                    write_line(20, "swept") == 0 && close_unit(20, true) == 0;
    discard_outputs();
    std::_Exit(ok ? 0 : 3);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, WUNTRACED), pid);
  const bool stopped = WIFSTOPPED(status);
  // The other run's commit, the sweep held meanwhile; the sweep's run let
  // go on whatever that commit found.
  int s = 0, committed = -1;
  std::string failed;
  if (stopped) {
    if ((s = set_aside(x)) == 0 && (s = open_unit(10, x, opts(OpenStatus::new_file))) == 0 &&
        (s = write_line(10, "committed")) == 0 && (s = close_unit(10, true)) == 0)
      committed = commit_outputs(&failed);
    ::kill(pid, SIGCONT);
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  }
  ASSERT_TRUE(stopped) << "the sweep never looked at " << left;
  EXPECT_EQ(s, 0) << "the final name refused while the sweep looks at its second name: " << io_message(s);
  EXPECT_EQ(committed, 0) << io_message(committed) << " at " << failed;
  ASSERT_TRUE(WIFEXITED(status)) << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(file_text(x), "committed\n");
  EXPECT_EQ(file_text(left), "earlier\n");
}

// With a file-size limit a write that would pass it fails with EFBIG and
// the program goes on to report it, instead of being killed by SIGXFSZ.
TEST(FileSizeLimit, AWritePastTheLimitFails) {
  TempDir d;
  const std::string big = d.file("big.dat");
  std::fflush(nullptr);
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    install_stop_handlers();
    struct rlimit r {4096, 4096};
    if (::setrlimit(RLIMIT_FSIZE, &r) != 0) std::_Exit(3);
    OpenOptions o = opts(OpenStatus::new_file, Form::binary);
    if (open_unit(60, big, o) != 0) std::_Exit(4);
    const std::vector<char> block(1000, 'x');
    int s = 0;
    for (int k = 0; k < 20 && s == 0; ++k) {
      s = write_record(60, {{block.data(), block.size()}});
      if (s == 0) s = flush_unit(60);
    }
    std::_Exit(s == EFBIG ? 0 : 5);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status)) << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace novek::host

// Looks at the lock of a second name before it is unlinked, for the test
// that asks (g_second_names_go_locked), and makes the call.
extern "C" int unlink(const char* path) {
  if (novek::host::g_second_names_go_locked && std::strstr(path, novek::host::kPreviousTag) != nullptr) {
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd >= 0 && novek::host::lock_taken_elsewhere(fd) != novek::host::kIoLockedByOther) {
      ::syscall(SYS_unlinkat, AT_FDCWD, path, 0);
      std::_Exit(7);
    }
    if (fd >= 0) ::close(fd);
  }
  return static_cast<int>(::syscall(SYS_unlinkat, AT_FDCWD, path, 0));
}
