// The lock of a file a run writes: held by the open it was taken on and
// its duplicates, refused to every other open (in this process or in
// another), released when the last descriptor of that open ends, a
// SIGKILL included; and the unit layer's openings for writing, which take
// it and leave a file another run holds as it is.
#include "host/filelock.h"
#include "host/hostfile.h"
#include "host/staging.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <csignal>
#include <cstddef>
#include <fcntl.h>
#include <filesystem>
#include <grp.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <poll.h>
#include <string>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "host/tempdir.h"

namespace novek::host {
namespace {

using novek::testing::file_text;
using novek::testing::put_text;
using novek::testing::TempDir;

int open_file(const std::string& name, int mode) { return ::open(name.c_str(), mode | O_CLOEXEC); }

// The status of a lock taken by a fresh open of the file (and given up).
int lock_of(const std::string& name, int mode = O_RDWR) {
  const int fd = open_file(name, mode);
  if (fd < 0) return -1;
  const int s = lock_descriptor(fd);
  ::close(fd);
  return s;
}

TEST(FileLock, HeldByItsOpenAndItsDuplicatesOnly) {
  TempDir dir;
  const std::string f = dir.file("a.log");
  put_text(f, "x\n");
  const int a = open_file(f, O_RDWR);
  ASSERT_GE(a, 0);
  bool no_locks = true;
  ASSERT_EQ(lock_descriptor(a, &no_locks), 0);
  EXPECT_FALSE(no_locks);
  EXPECT_EQ(lock_descriptor(a), 0) << "taken again on its own open";
  // Another open in this very process conflicts, for writing or reading.
  EXPECT_EQ(lock_of(f), kIoLockedByOther);
  EXPECT_EQ(lock_of(f, O_RDONLY), kIoLockedByOther);
  // A duplicate keeps it when the descriptor it was taken on is closed.
  const int b = ::dup(a);
  ASSERT_GE(b, 0);
  ::close(a);
  EXPECT_EQ(lock_of(f), kIoLockedByOther);
  ::close(b);
  EXPECT_EQ(lock_of(f), 0);
  // Two readers share; a writer waits for neither, it is refused.
  const int r = open_file(f, O_RDONLY);
  ASSERT_GE(r, 0);
  ASSERT_EQ(lock_descriptor(r), 0);
  EXPECT_EQ(lock_of(f, O_RDONLY), 0);
  EXPECT_EQ(lock_of(f), kIoLockedByOther);
  unlock_descriptor(r);
  EXPECT_EQ(lock_of(f), 0);
  ::close(r);
}

// Held by another process until it is killed: the system gives it up.
TEST(FileLock, AnotherProcessHoldsItUntilItEndsEvenByKill) {
  TempDir dir;
  const std::string f = dir.file("b.log");
  put_text(f, "x\n");
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    const int fd = open_file(f, O_RDWR);
    const char c = fd >= 0 && lock_descriptor(fd) == 0 ? 'y' : 'n';
    if (::write(ready[1], &c, 1) != 1) ::_exit(2);
    for (;;) ::pause();
  }
  ::close(ready[1]);
  char c = 0;
  ASSERT_EQ(::read(ready[0], &c, 1), 1);
  ::close(ready[0]);
  EXPECT_EQ(c, 'y');
  EXPECT_EQ(lock_of(f), kIoLockedByOther);
  EXPECT_EQ(lock_of(f, O_RDONLY), kIoLockedByOther);
  ::kill(pid, SIGKILL);
  int st = 0;
  ::waitpid(pid, &st, 0);
  EXPECT_EQ(lock_of(f), 0);
}

OpenOptions in_place(OpenStatus st, bool read_only = false) {
  OpenOptions o;
  o.status = st;
  o.form = Form::text;
  o.in_place = true;
  o.read_only = read_only;
  return o;
}

// An opening for writing takes the lock; a file another open holds is
// refused for writing, before anything is written to it, and read as it
// is. The same file on two units of this run is this run's own.
TEST(FileLock, AnOpeningForWritingTakesItAndRefusesAFileHeldByAnother) {
  TempDir dir;
  const std::string mine = dir.file("mine.log"), theirs = dir.file("theirs.log");
  ASSERT_EQ(open_unit(10, mine, in_place(OpenStatus::new_file)), 0);
  EXPECT_EQ(lock_of(mine), kIoLockedByOther);
  ASSERT_EQ(open_unit(11, mine, in_place(OpenStatus::old_file)), 0) << "the run's own file on a second unit";
  ASSERT_EQ(close_unit(11, true), 0);
  ASSERT_EQ(close_unit(10, true), 0);
  EXPECT_EQ(lock_of(mine), 0);

  put_text(theirs, "\n written by another run\n");
  const int fd = open_file(theirs, O_RDWR);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(lock_descriptor(fd), 0);
  for (const OpenStatus st : {OpenStatus::old_file, OpenStatus::unknown, OpenStatus::append})
    EXPECT_EQ(open_unit(12, theirs, in_place(st)), kIoLockedByOther);
  EXPECT_FALSE(unit_is_open(12));
  OpenOptions bin = in_place(OpenStatus::old_file);
  bin.form = Form::binary;
  put_text(dir.file("empty.bin"), "");
  const int efd = open_file(dir.file("empty.bin"), O_RDWR);
  ASSERT_EQ(lock_descriptor(efd), 0);
  EXPECT_EQ(open_unit(13, dir.file("empty.bin"), bin), kIoLockedByOther);
  EXPECT_EQ(file_text(dir.file("empty.bin")), "") << "no record marker written into a file another run holds";
  ASSERT_EQ(open_unit(12, theirs, in_place(OpenStatus::old_file, true)), 0);
  std::string line;
  ASSERT_EQ(read_line(12, line), 0);
  ASSERT_EQ(read_line(12, line), 0);
  EXPECT_EQ(line, " written by another run");
  ASSERT_EQ(close_unit(12, true), 0);
  EXPECT_EQ(file_text(theirs), "\n written by another run\n");
  EXPECT_EQ(io_message(kIoLockedByOther), "The file is being written by another run of this program");
  ::close(efd);
  ::close(fd);
}

// The status of a lock taken on the file by another process, as another
// run would take it: 0, kIoLockedByOther, or -1 when it cannot open it.
int lock_in_another_process(const std::string& name) {
  const pid_t pid = ::fork();
  if (pid < 0) return -2;
  if (pid == 0) {
    const int fd = open_file(name, O_RDWR);
    const int s = fd < 0 ? -1 : lock_descriptor(fd);
    ::_exit(s == 0 ? 0 : s == kIoLockedByOther ? 1 : 2);
  }
  int st = 0;
  if (::waitpid(pid, &st, 0) != pid || !WIFEXITED(st)) return -2;
  return WEXITSTATUS(st) == 0 ? 0 : WEXITSTATUS(st) == 1 ? kIoLockedByOther : -1;
}

// Another run writing a file: a child process holding its lock until the
// end of the test.
class OtherRun {
 public:
  explicit OtherRun(const std::string& name) {
    int ready[2];
    if (::pipe(ready) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      const int fd = open_file(name, O_RDWR);
      const char c = fd >= 0 && lock_descriptor(fd) == 0 ? 'y' : 'n';
      if (::write(ready[1], &c, 1) != 1) ::_exit(2);
      for (;;) ::pause();
    }
    ::close(ready[1]);
    char c = 0;
    holds_ = pid_ > 0 && ::read(ready[0], &c, 1) == 1 && c == 'y';
    ::close(ready[0]);
  }
  ~OtherRun() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    int st = 0;
    ::waitpid(pid_, &st, 0);
  }
  OtherRun(const OtherRun&) = delete;
  OtherRun& operator=(const OtherRun&) = delete;
  bool holds() const { return holds_; }

 private:
  pid_t pid_ = -1;
  bool holds_ = false;
};

std::vector<std::string> listing(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// A file the run writes on several units stays the run's until the last
// of them is closed, whichever is closed first; a unit opened on it after
// the first was closed keeps it too, and so does a lock kept beyond a
// unit that was not the first.
TEST(FileLock, HeldWhileAnyUnitOfTheRunWritesTheFile) {
  TempDir dir;
  for (const bool first_goes_first : {true, false}) {
    SCOPED_TRACE(first_goes_first ? "the first unit closed first" : "the second unit closed first");
    const std::string f = dir.file(first_goes_first ? "a.log" : "b.log");
    ASSERT_EQ(open_unit(10, f, in_place(OpenStatus::new_file)), 0);
    ASSERT_EQ(open_unit(11, f, in_place(OpenStatus::append)), 0);
    ASSERT_EQ(close_unit(first_goes_first ? 10 : 11, true), 0);
    EXPECT_EQ(lock_in_another_process(f), kIoLockedByOther) << "one unit still writes it";
    ASSERT_EQ(open_unit(12, f, in_place(OpenStatus::old_file)), 0);
    ASSERT_EQ(close_unit(first_goes_first ? 11 : 10, true), 0);
    EXPECT_EQ(lock_in_another_process(f), kIoLockedByOther) << "the unit opened last still writes it";
    ASSERT_EQ(close_unit(12, true), 0);
    EXPECT_EQ(lock_in_another_process(f), 0) << "no unit writes it any more";
  }
  const std::string kept = dir.file("kept.log");
  ASSERT_EQ(open_unit(10, kept, in_place(OpenStatus::new_file)), 0);
  ASSERT_EQ(open_unit(11, kept, in_place(OpenStatus::old_file)), 0);
  ASSERT_EQ(keep_unit_locked(11), 0);
  ASSERT_EQ(close_unit(10, true), 0);
  ASSERT_EQ(close_unit(11, true), 0);
  EXPECT_EQ(lock_in_another_process(kept), kIoLockedByOther) << "kept until the program ends";
}

// Only a unit of the run that writes the file makes a conflicting lock
// the run's own: a file another run writes, which this run reads, is
// still refused for writing, set aside and removal, and stays as it was.
TEST(FileLock, ReadingAFileAnotherRunWritesDoesNotMakeItTheRunsOwn) {
  TempDir dir;
  const std::string f = dir.file("theirs.log");
  put_text(f, "theirs\n");
  OtherRun other(f);
  ASSERT_TRUE(other.holds());
  for (const bool staged : {false, true}) {
    SCOPED_TRACE(staged ? "outputs staged" : "written in place");
    stage_outputs(staged);
    ASSERT_EQ(open_unit(10, f, in_place(OpenStatus::old_file, true)), 0);
    ASSERT_EQ(open_unit(11, f, OpenOptions{.status = OpenStatus::old_file, .read_only = true}), 0);
    for (const OpenStatus st : {OpenStatus::old_file, OpenStatus::unknown, OpenStatus::append}) {
      EXPECT_EQ(open_unit(12, f, in_place(st)), kIoLockedByOther);
      OpenOptions o;
      o.status = st;
      EXPECT_EQ(open_unit(12, f, o), kIoLockedByOther);
    }
    EXPECT_FALSE(unit_is_open(12));
    if (staged) {
      EXPECT_EQ(set_aside(f), kIoLockedByOther);
      EXPECT_EQ(remove_file(f), kIoLockedByOther);
      EXPECT_TRUE(staged_outputs().empty());
    }
    ASSERT_EQ(close_unit(11, true), 0);
    ASSERT_EQ(close_unit(10, true), 0);
    if (staged) {
      ASSERT_EQ(commit_outputs(), 0);
    }
    stage_outputs(false);
    EXPECT_EQ(listing(dir.path()), std::vector<std::string>{"theirs.log"});
    EXPECT_EQ(file_text(f), "theirs\n");
  }
}

// Makes every lock call of this process fail with EIO, as on a file
// system in trouble (for a child process: it cannot be undone).
bool fail_lock_calls() {
  constexpr unsigned kLowWord = __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ ? 0 : 4;
  sock_filter code[] = {
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_fcntl, 0, 3),
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args) + sizeof(__u64) + kLowWord),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, F_OFD_SETLK, 0, 1),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EIO),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
  };
  sock_fprog prog{static_cast<unsigned short>(sizeof code / sizeof code[0]), code};
  return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 && ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &prog) == 0;
}

// An opening whose lock fails for a reason other than another run's lock
// fails with that reason and leaves nothing it made: a file it created is
// gone, an earlier file stays as it was.
TEST(FileLock, AnOpeningWhoseLockFailsLeavesNothingItMade) {
  TempDir dir;
  const std::string earlier = dir.file("earlier.log");
  put_text(earlier, "earlier\n");
  struct Case {
    const char* name;
    OpenStatus status;
    Form form;
    bool staged;
  };
  const std::vector<Case> cases = {
      {"new.log", OpenStatus::new_file, Form::text, false},  {"unknown.log", OpenStatus::unknown, Form::text, false},
      {"new.bin", OpenStatus::new_file, Form::binary, false}, {"staged.log", OpenStatus::new_file, Form::text, true},
      {"earlier.log", OpenStatus::old_file, Form::text, false}, {"earlier.log", OpenStatus::append, Form::text, false},
      {"earlier.log", OpenStatus::old_file, Form::text, true},
  };
  int results[2];
  ASSERT_EQ(::pipe(results), 0);
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    ::close(results[0]);
    std::vector<int> got;
    if (fail_lock_calls()) {
      for (const Case& c : cases) {
        stage_outputs(c.staged);
        OpenOptions o;
        o.status = c.status;
        o.form = c.form;
        got.push_back(open_unit(10, dir.file(c.name), o));
        close_unit(10, true);
        discard_outputs();
      }
    }
    const ssize_t n = static_cast<ssize_t>(got.size() * sizeof(int));
    ::_exit(::write(results[1], got.data(), got.size() * sizeof(int)) == n ? 0 : 1);
  }
  ::close(results[1]);
  std::vector<int> got(cases.size(), -1);
  const ssize_t n = ::read(results[0], got.data(), got.size() * sizeof(int));
  ::close(results[0]);
  int st = 0;
  ASSERT_EQ(::waitpid(pid, &st, 0), pid);
  ASSERT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0);
  ASSERT_EQ(n, static_cast<ssize_t>(got.size() * sizeof(int))) << "no lock call could be made to fail";
  for (size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(got[i], EIO) << cases[i].name << " case " << i;
  EXPECT_EQ(listing(dir.path()), std::vector<std::string>{"earlier.log"});
  EXPECT_EQ(file_text(earlier), "earlier\n");
}

bool copy_like(const std::string& name) { return name.size() > 4 && name.compare(name.size() - 4, 4, ".tmg") == 0; }

// Every fchmod of this test program, noted while a test asks: the
// descriptor, the bits its file had and those it is given, and whether its
// open held its lock then (the lock of an open conflicts with the record
// locks of a process, so the process's own look finds it).
struct BitsGiven {
  dev_t dev;
  ino_t ino;
  unsigned before, bits;
  bool locked;
};
std::vector<BitsGiven>* g_bits_given = nullptr;

// Makes every link call of this process fail, as on a file system that
// makes no links (for a child process: it cannot be undone).
bool fail_link_calls() {
  sock_filter code[] = {
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_linkat, 1, 0),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_link, 0, 1),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EPERM),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
  };
  sock_fprog prog{static_cast<unsigned short>(sizeof code / sizeof code[0]), code};
  return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 && ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &prog) == 0;
}

// Makes a file anew in DIR as create_locked does, and a second one over a
// file there: 0 when the first was given its permission bits (each time)
// while it had none (the file under its name: none but MADE_WITH) and was
// locked, is a regular file of the permissions
// of a new file, locked, open under its name, and nothing of the second is
// left, and one made with the mark is the one file a sweep then deletes;
// else the number of the first look that failed.
int made_anew_in(const TempDir& dir, unsigned made_with) {
  const std::string made = dir.file("w3540001.tmg"), taken = dir.file("taken.tmg");
  put_text(taken, "someone's\n");
  std::vector<BitsGiven> given;
  g_bits_given = &given;
  const mode_t mask = ::umask(027);
  int fd = -1, again = -1;
  const int s = create_locked(made, O_RDWR | O_CLOEXEC, fd);
  ::umask(mask);
  g_bits_given = nullptr;
  const int t = create_locked(taken, O_RDWR | O_CLOEXEC, again);
  struct stat m {}, open_file {};
  int code = 0;
  if (s != 0 || fd < 0 || ::fstat(fd, &open_file) != 0) {
    code = 1;
  } else if (given.empty() || given.back().dev != open_file.st_dev || given.back().ino != open_file.st_ino) {
    code = 2;
  } else if (given.back().before != made_with ||
             std::any_of(given.begin(), given.end() - 1, [](const BitsGiven& g) { return g.before != 0; })) {
    code = 3;
  } else if (std::any_of(given.begin(), given.end(), [](const BitsGiven& g) { return !g.locked; })) {
    code = 4;
  } else if (std::any_of(given.begin(), given.end(), [](const BitsGiven& g) { return g.bits != 0640; })) {
    code = 5;
  } else if (lock_in_another_process(made) != kIoLockedByOther) {
    code = 6;
  } else if (::lstat(made.c_str(), &m) != 0 || !S_ISREG(m.st_mode) || (m.st_mode & 07777) != 0640 ||
             made_unjudged(m.st_mode)) {
    code = 7;
  } else if (t != EEXIST || again != -1 || file_text(taken) != "someone's\n") {
    code = 8;
  } else if (listing(dir.path()) != std::vector<std::string>{"taken.tmg", "w3540001.tmg"}) {
    code = 9;
  } else if (std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(fd)) != made) {
    code = 10;  // the open does not know the file's name
  }
  if (fd >= 0) ::close(fd);
  // Made with the mark, and given up, it is the one file the sweep takes.
  int marked = -1;
  if (code == 0 && create_locked(dir.file("w3540002.tmg"), O_RDWR | O_CLOEXEC, marked, nullptr, true) != 0) code = 11;
  if (marked >= 0) ::close(marked);
  if (code == 0 && delete_unlocked_files(dir.path(), copy_like) != std::vector<std::string>{dir.file("w3540002.tmg")})
    code = 12;
  return code;
}

// A file made anew is made without permission bits and locked before it
// is given those of a new file: made so, it is a regular file of the
// permissions of a new file, locked, and nothing of it is left where the
// name is taken. So it is made before it has a name, and so where the
// system makes no link, under its name, where it has its user's write bit
// alone until then.
TEST(FileLock, AFileMadeAnewIsLockedBeforeItHasPermissionBits) {
  {
    TempDir dir;
    EXPECT_EQ(made_anew_in(dir, 0), 0) << "made before it has a name";
  }
  TempDir dir;
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) ::_exit(fail_link_calls() ? made_anew_in(dir, S_IWUSR) : 100);
  int st = 0;
  ASSERT_EQ(::waitpid(pid, &st, 0), pid);
  ASSERT_TRUE(WIFEXITED(st));
  EXPECT_EQ(WEXITSTATUS(st), 0) << "made under its name (100: no link call could be made to fail)";
}

// The name a file made anew is being linked under, swapped for another
// file around the reopen of that name and put back before it is looked at
// again (g_swap_at_reopen, through the open below): the reopen opens the
// other file.
struct SwapAtReopen {
  std::string name, aside, other;
  bool swapped = false;
};
SwapAtReopen* g_swap_at_reopen = nullptr;

// A file made anew is the one the descriptor it gives writes, even where
// its name leads to another file at the instant it is reopened under that
// name and back to it when the name is looked at again: the other file
// stays as it was.
TEST(FileLock, AFileMadeAnewIsTheOneItsDescriptorWrites) {
  TempDir dir;
  const std::string name = dir.file("w3540001.tmg"), other = dir.file("someone.else");
  put_text(other, "someone's\n");
  SwapAtReopen swap{name, dir.file("aside"), other};
  g_swap_at_reopen = &swap;
  int fd = -1;
  const int s = create_locked(name, O_RDWR | O_CLOEXEC, fd);
  g_swap_at_reopen = nullptr;
  ASSERT_EQ(s, 0);
  ASSERT_GE(fd, 0);
  ASSERT_TRUE(swap.swapped) << "the name was never reopened";
  struct stat a {}, b {};
  ASSERT_EQ(::fstat(fd, &a), 0);
  ASSERT_EQ(::lstat(name.c_str(), &b), 0);
  EXPECT_TRUE(a.st_dev == b.st_dev && a.st_ino == b.st_ino) << "the descriptor holds another file than the name";
  ASSERT_EQ(::write(fd, "mine\n", 5), 5);
  ::close(fd);
  EXPECT_EQ(file_text(name), "mine\n");
  EXPECT_EQ(file_text(other), "someone's\n");
  EXPECT_EQ(listing(dir.path()), (std::vector<std::string>{"someone.else", "w3540001.tmg"}));
}

// A sweep of a user without the rights of root meets a file being made
// under its name (where the system makes no link) between its maker's lock
// and the maker's giving it its permission bits, and the maker's bits come
// just before whatever the sweep would do to open the file up
// (g_sweep_at_bits): the file keeps the maker's bits and its lock, and
// stays under its name, whatever the maker's umask (one that leaves the
// user no write bit included).
struct SweepAtBits {
  std::string dir;
  bool armed = true;
  int maker_fd = -1;
  mode_t bits = 0;
  bool pending = false;
};
SweepAtBits* g_sweep_at_bits = nullptr;

int made_while_swept(const std::string& dir, mode_t umask) {
  const std::string name = dir + "/w" + std::to_string(umask) + ".tmg";
  SweepAtBits sweep{dir};
  g_sweep_at_bits = &sweep;
  const mode_t mask = ::umask(umask);
  int fd = -1;
  const int s = create_locked(name, O_RDWR | O_CLOEXEC, fd);
  ::umask(mask);
  g_sweep_at_bits = nullptr;
  struct stat a {}, b {};
  if (s != 0 || fd < 0) return 1;
  if (sweep.armed) return 2;  // no bits were given
  if (::fstat(fd, &a) != 0 || ::lstat(name.c_str(), &b) != 0 || a.st_ino != b.st_ino) return 3;
  if ((a.st_mode & 07777) != (0666 & ~umask)) return 10 + static_cast<int>((a.st_mode >> 6) & 07) * 10 + ((a.st_mode >> 3) & 07);
  // Another open's lock, a shared one (the file may be only readable).
  const int probe = open_file(name, O_RDONLY);
  const int l = probe < 0 ? -1 : lock_descriptor(probe);
  if (probe >= 0) ::close(probe);
  if (l != kIoLockedByOther) return 4;
  ::close(fd);
  return 0;
}

TEST(FileLock, ASweepNeverTakesTheBitsOfAFileBeingMadeUnderItsName) {
  TempDir dir;
  if (::geteuid() == 0) {
    ASSERT_EQ(::chown(dir.path().c_str(), 65534, 65534), 0);
  }
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // As the user's own process is: its /proc/self its own (a change of
    // user takes that away).
    if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0 ||
                             ::prctl(PR_SET_DUMPABLE, 1, 0, 0, 0) != 0))
      ::_exit(101);
    if (!fail_link_calls()) ::_exit(100);
    for (const mode_t umask : {022, 0277}) {
      if (const int code = made_while_swept(dir.path(), umask)) ::_exit(code);
    }
    ::_exit(0);
  }
  int st = 0;
  ASSERT_EQ(::waitpid(pid, &st, 0), pid);
  ASSERT_TRUE(WIFEXITED(st));
  EXPECT_EQ(WEXITSTATUS(st), 0) << "from 10: 10 and the bits the file was left with (its user's as tens, its group's as "
                                   "ones), 1-4: see made_while_swept, 100: no link call could be made to fail";
}

// While other processes make file after file of the names a sweep looks
// for, and make and delete scratch files of such names on a unit, the
// sweep (delete_unlocked_files, over and over) deletes none of them: each
// is locked before its name leads to it (and bears the program's mark from
// then on). A file of such a name that the program made and nobody holds,
// with or without permission bits, is deleted. So it is too where
// everyone is a user without the rights of root and the makers' umask
// 0777 gives their files no permission bits (the sweep opens them up to
// tell their locks): each keeps its bits.
TEST(FileLock, ASweepNeverDeletesAFileBeingMade) {
  constexpr int kMakers = 3, kFiles = 400;
  constexpr uid_t kUser = 65534;
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const bool user = round == 2;
    if (user && ::geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
    // Every process of the round as that user, the makers with the umask 0777.
    const auto become_user = [&](bool maker) {
      if (user && (::setgroups(0, nullptr) != 0 || ::setgid(kUser) != 0 || ::setuid(kUser) != 0)) ::_exit(120);
      if (user && maker) ::umask(0777);
    };
    TempDir dir;
    for (const char* f : {"ended.tmg", "bare.tmg"}) {
      int fd = -1;
      ASSERT_EQ(create_locked(dir.file(f), O_RDWR | O_CLOEXEC, fd, nullptr, true), 0);
      ::close(fd);
    }
    put_text(dir.file("ended.tmg"), "left\n");
    ASSERT_EQ(::chmod(dir.file("bare.tmg").c_str(), 0), 0);
    if (user) {
      for (const char* f : {"", "ended.tmg", "bare.tmg"}) ASSERT_EQ(::chown(dir.file(f).c_str(), kUser, kUser), 0);
    }
    int stop[2], done[2], go[2];
    ASSERT_EQ(::pipe(stop), 0);
    ASSERT_EQ(::pipe(done), 0);
    ASSERT_EQ(::pipe(go), 0);
    std::fflush(nullptr);
    // The sweeper: sweeps until the test writes to STOP; its exit code is
    // the number of files it deleted (at most 100).
    const pid_t sweeper = ::fork();
    ASSERT_GE(sweeper, 0);
    if (sweeper == 0) {
      ::close(stop[1]);
      become_user(false);
      size_t deleted = 0;
      pollfd p{stop[0], POLLIN, 0};
      do {
        deleted += delete_unlocked_files(dir.path(), copy_like).size();
      } while (::poll(&p, 1, 0) == 0);
      ::_exit(static_cast<int>(std::min<size_t>(deleted, 100)));
    }
    ::close(stop[0]);
    std::vector<pid_t> makers;
    for (int k = 0; k < kMakers; ++k) {
      const pid_t pid = ::fork();
      ASSERT_GE(pid, 0);
      if (pid == 0) {
        ::close(done[0]);
        ::close(go[1]);
        become_user(true);
        const mode_t mask = ::umask(0);
        ::umask(mask);
        // Each file is held open, and so locked, until the test lets the
        // makers go; then each must still be under its name, with the
        // permission bits of a new file. The maker
        // says it is done whatever came of it (its code says what), and
        // waits all the same.
        int code = 0;
        std::vector<std::pair<std::string, int>> mine;
        for (int i = 0; i < kFiles && code == 0; ++i) {
          const std::string name = dir.file("w" + std::to_string(k) + "-" + std::to_string(i) + ".tmg");
          int fd = -1;
          if (create_locked(name, O_RDWR | O_CLOEXEC, fd, nullptr, true) != 0) code = 102;
          if (fd >= 0) mine.emplace_back(name, fd);
          // A scratch file made and deleted again on a unit: the deletion
          // finds it under its name, the sweep having left it.
          OpenOptions o;
          o.status = OpenStatus::new_file;
          o.in_place = true;
          o.marked = true;
          const std::string scratch = dir.file("s" + std::to_string(k) + "-" + std::to_string(i) + ".tmg");
          if (code == 0 && (open_unit(10, scratch, o) != 0 || close_unit(10, false) != 0)) code = 104;
        }
        const char c = 'x';
        if (::write(done[1], &c, 1) != 1) code = 103;
        char d = 0;
        while (::read(go[0], &d, 1) < 0 && errno == EINTR) {
        }
        int lost = 0;
        for (const auto& [name, fd] : mine) {
          struct stat a {}, b {};
          if (::fstat(fd, &a) != 0 || ::lstat(name.c_str(), &b) != 0 || a.st_ino != b.st_ino ||
              (a.st_mode & 07777) != (0666 & ~mask))
            ++lost;
        }
        ::_exit(code != 0 ? code : std::min(lost, 100));
      }
      makers.push_back(pid);
    }
    ::close(done[1]);
    ::close(go[0]);
    // Every maker has made all its files: the sweeper stops, then the
    // makers look at theirs.
    for (int k = 0; k < kMakers; ++k) {
      char c = 0;
      if (::read(done[0], &c, 1) != 1) {
        ADD_FAILURE() << "a maker ended before it said it was done";
        break;
      }
    }
    ASSERT_EQ(::write(stop[1], "x", 1), 1);
    int st = 0;
    ASSERT_EQ(::waitpid(sweeper, &st, 0), sweeper);
    ASSERT_TRUE(WIFEXITED(st));
    EXPECT_EQ(WEXITSTATUS(st), 2) << "deleted besides the files nobody held";
    ::close(go[1]);
    for (const pid_t pid : makers) {
      ASSERT_EQ(::waitpid(pid, &st, 0), pid);
      ASSERT_TRUE(WIFEXITED(st));
      EXPECT_EQ(WEXITSTATUS(st), 0) << "files lost, or from 101 the maker failed (104: a scratch file not deleted)";
    }
    ::close(done[0]);
    ::close(stop[1]);
    EXPECT_FALSE(std::filesystem::exists(dir.file("ended.tmg")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("bare.tmg")));
  }
}

}  // namespace
}  // namespace novek::host

// Notes the call for the tests that ask (g_bits_given), and makes it. The
// first one of a file with a name that a test of a sweep at the bits asks
// for (g_sweep_at_bits), the maker's, is held while a sweep of the folder runs, and made at the
// sweep's first change of bits (chmod below) or after it.
extern "C" int fchmod(int fd, mode_t mode) {
  struct stat st {};
  if (auto* s = novek::host::g_sweep_at_bits;
      s != nullptr && s->armed && ::syscall(SYS_fstat, fd, &st) == 0 && st.st_nlink > 0) {
    s->armed = false;
    s->maker_fd = fd;
    s->bits = mode;
    s->pending = true;
    novek::host::delete_unlocked_files(s->dir, novek::host::copy_like);
    if (!s->pending) return 0;
    s->pending = false;
  }
  if (auto* noted = novek::host::g_bits_given) {
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    const bool locked = ::fcntl(fd, F_GETLK, &fl) == 0 && fl.l_type != F_UNLCK;
    const bool known = ::fstat(fd, &st) == 0;
    noted->push_back({st.st_dev, st.st_ino, known ? static_cast<unsigned>(st.st_mode & 07777) : 07777u,
                      static_cast<unsigned>(mode), locked});
  }
  return static_cast<int>(::syscall(SYS_fchmod, fd, mode));
}

extern "C" int chmod(const char* path, mode_t mode) {
  if (auto* s = novek::host::g_sweep_at_bits; s != nullptr && s->pending) {
    s->pending = false;
    ::syscall(SYS_fchmod, s->maker_fd, s->bits);
  }
  return static_cast<int>(::syscall(SYS_fchmodat, AT_FDCWD, path, mode));
}

// Swaps the name for another file around its reopen when a test asks
// (g_swap_at_reopen); every other open is made as it is.
extern "C" int open(const char* path, int flags, ...) {
  mode_t mode = 0;
  if ((flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE) {
    va_list ap;
    va_start(ap, flags);
    mode = static_cast<mode_t>(va_arg(ap, int));
    va_end(ap);
  }
  auto* s = novek::host::g_swap_at_reopen;
  const bool swap = s != nullptr && !s->swapped && path == s->name && (flags & O_CREAT) == 0;
  if (swap) {
    s->swapped = true;
    ::rename(s->name.c_str(), s->aside.c_str());
    ::rename(s->other.c_str(), s->name.c_str());
  }
  const int fd = static_cast<int>(::syscall(SYS_openat, AT_FDCWD, path, flags, mode));
  const int e = errno;
  if (swap) {
    ::rename(s->name.c_str(), s->other.c_str());
    ::rename(s->aside.c_str(), s->name.c_str());
  }
  errno = e;
  return fd;
}
