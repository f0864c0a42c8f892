// The lock of a file a run writes: held by the open it was taken on and
// its duplicates, refused to every other open (in this process or in
// another), released when the last descriptor of that open ends, a
// SIGKILL included; and the unit layer's openings for writing, which take
// it and leave a file another run holds as it is.
#include "host/filelock.h"
#include "host/hostfile.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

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

}  // namespace
}  // namespace novek::host
