// Testing and converting binary files of the other record framing.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <sstream>

#include "files/convert.h"
#include "files/datarecords.h"
#include "files/openseq.h"
#include "common/runtext.h"
#include "files/support.h"
#include "host/filelock.h"
#include "host/hostfile.h"
#include "runctl/runcontrol.h"

namespace novek {
namespace {

using testing::Capture;
using testing::file_bytes;
using testing::FilesTest;
using testing::is_err;
using testing::put_bytes;
using Bytes = std::vector<unsigned char>;

Bytes count_framed(std::initializer_list<Bytes> records) {
  Bytes out;
  for (const Bytes& r : records) {
    const uint32_t l = static_cast<uint32_t>(r.size());
    for (int k = 0; k < 2; ++k) {
      if (k == 1) out.insert(out.end(), r.begin(), r.end());
      for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(l >> (8 * i)));
    }
  }
  return out;
}

// TEXT without blanks and line breaks: where a message breaks depends on
// the length of the names in it.
std::string squeezed(const std::string& text) {
  std::string s;
  for (const char c : text)
    if (c != ' ' && c != '\n') s += c;
  return s;
}

class Convert : public FilesTest {
 protected:
  void SetUp() override {
    FilesTest::SetUp();
    ::setenv("TEMP", dir.path().c_str(), 1);
  }
  void TearDown() override {
    ::unsetenv("TEMP");
    FilesTest::TearDown();
  }
  // Runs the engine, quiet.
  std::pair<int32_t, int32_t> engine(std::string_view rd, const std::string& in, std::string_view wr,
                                     const std::string& out) {
    int32_t done = -1, wf = -1;
    WQTCXC(rd, in, wr, out, 1, done, wf, e);
    EXPECT_FALSE(is_err(e)) << e;
    return {done, wf};
  }
  std::string e;
};

TEST_F(Convert, CopiesWriteTheSmallestPrefix) {
  const std::string in = dir.file("c.har"), out = dir.file("l.har");
  Bytes big(70, 0xFC);
  put_bytes(in, count_framed({{'A', 'B', 'C', 'D'}, {}, big}));
  EXPECT_EQ(engine(kCopyCountFramed, in, kWriteLengthFramed, out), std::make_pair(1, 1));
  Bytes want = {0xFD, 0x10, 'A', 'B', 'C', 'D', 0x14, 0x00, 0x04, 0x19, 0x01};
  for (unsigned char b : big) want.push_back(b);
  want.push_back(0x01);  // L + n = 72
  want.push_back(0x21);
  EXPECT_EQ(file_bytes(out), want);
  // And back: the copy of the copy is the original.
  const std::string back = dir.file("b.har");
  EXPECT_EQ(engine(kCopyLengthFramed, out, kWriteCountFramed, back), std::make_pair(1, 1));
  EXPECT_EQ(file_bytes(back), file_bytes(in));
  // A check of the whole framing without output.
  EXPECT_EQ(engine(kCopyLengthFramed, out, kWriteNothing, ""), std::make_pair(1, 1));
}

TEST_F(Convert, EmptyAndMarkerOnlyFiles) {
  const std::string in = dir.file("e.har"), out = dir.file("o.har");
  put_bytes(in, {});
  EXPECT_EQ(engine(kCopyCountFramed, in, kWriteLengthFramed, out), std::make_pair(1, 1));
  EXPECT_EQ(file_bytes(out), Bytes{0xFD});
  // Neither a 0-byte file nor a lone marker is count-framed to the test.
  EXPECT_EQ(engine(kTestCountFramed, in, kWriteNothing, "").second, 0);
  put_bytes(in, {0xFD});
  EXPECT_EQ(engine(kTestCountFramed, in, kWriteNothing, "").second, 0);
  // A 0-byte file read as length-framed is not a length-framed file.
  put_bytes(in, {});
  EXPECT_EQ(engine(kTestLengthFramed, in, kWriteNothing, "").second, 0);
  put_bytes(in, {0xFD});
  EXPECT_EQ(engine(kCopyLengthFramed, in, kWriteNothing, "").second, 1);
}

TEST_F(Convert, TestLooksAtTheFirstRecordOnly) {
  const std::string in = dir.file("t.har");
  put_bytes(in, count_framed({{'A', 'B', 'C', 'D'}}));
  EXPECT_EQ(engine(kTestCountFramed, in, kWriteNothing, "").second, 1);
  put_bytes(in, count_framed({{'A', 'B', 'C'}}));
  EXPECT_EQ(engine(kTestCountFramed, in, kWriteNothing, "").second, 0);
  put_bytes(in, {0xFD, 0x10, 'A', 'B', 'C', 'D', 0x14});
  EXPECT_EQ(engine(kTestCountFramed, in, kWriteNothing, "").second, 0);
  EXPECT_EQ(engine(kTestLengthFramed, in, kWriteNothing, "").second, 1);
  int32_t status = 0;
  WQRTLTBF(in, status, e);
  EXPECT_EQ(status, 0);
}

TEST_F(Convert, BadTrailersAreNotWellFormed) {
  const std::string in = dir.file("b.har"), out = dir.file("o.har");
  Bytes f = count_framed({{'A', 'B', 'C', 'D'}});
  f.back() = 1;
  put_bytes(in, f);
  int32_t done = 0, wf = 1;
  {
    Capture cap;
    WQTCXC(kCopyCountFramed, in, kWriteLengthFramed, out, 0, done, wf, e);
    EXPECT_NE(cap.text().find("This is not a count-framed file."), std::string::npos);
  }
  EXPECT_EQ(done, 1);
  EXPECT_EQ(wf, 0);
  bool exists = true;
  host::file_exists(out, exists);
  EXPECT_FALSE(exists);  // the incomplete copy is removed
  // Length-framed: a trailer whose size bits or value do not fit.
  for (Bytes bad : {Bytes{0xFD, 0x10, 'A', 'B', 'C', 'D', 0x15}, Bytes{0xFD, 0x10, 'A', 'B', 'C', 'D', 0x18}}) {
    put_bytes(in, bad);
    EXPECT_EQ(engine(kCopyLengthFramed, in, kWriteCountFramed, out), std::make_pair(1, 0));
  }
  // A count larger than the file is not taken as a record length.
  put_bytes(in, {0xFF, 0xFF, 0xFF, 0x7F, 'A'});
  EXPECT_EQ(engine(kCopyCountFramed, in, kWriteLengthFramed, out), std::make_pair(1, 0));
  put_bytes(in, {0x00, 0x00, 0x00, 0x80});
  EXPECT_EQ(engine(kCopyCountFramed, in, kWriteLengthFramed, out), std::make_pair(1, 0));
}

TEST_F(Convert, PrefixCoding) {
  const std::string name = dir.file("p.raw");
  host::OpenOptions o;
  o.status = host::OpenStatus::new_file;
  o.form = host::Form::raw;
  ASSERT_EQ(host::open_unit(50, name, o), 0);
  const struct {
    int64_t value;
    int32_t extra;
  } cases[] = {{0, 0}, {63, 0}, {64, 1}, {16383, 1}, {16384, 2}, {4194303, 2}, {4194304, 3}};
  for (const auto& c : cases) {
    int32_t extra = -1;
    WR_LSE(50, "s", c.value, extra, e);
    EXPECT_EQ(extra, c.extra) << c.value;
  }
  ASSERT_EQ(host::rewind_unit(50), 0);
  for (const auto& c : cases) {
    int32_t l = 0, nm1 = 0, eof = 1;
    GET_RL(50, 1, l, nm1, eof, e);
    EXPECT_EQ(eof, 0);
    EXPECT_EQ(l, c.value);
    EXPECT_EQ(nm1, c.extra);
  }
  int32_t l = 0, nm1 = 0, eof = 0;
  GET_RL(50, 1, l, nm1, eof, e);
  EXPECT_EQ(eof, 1);
  EXPECT_EQ(l, -1);
  // Trailer order: high byte first.
  ASSERT_EQ(host::endfile_unit(50), 0);
  ASSERT_EQ(host::rewind_unit(50), 0);
  ASSERT_EQ(host::endfile_unit(50), 0);
  int32_t extra = 0;
  WR_LSE(50, "e", 66, extra, e);
  ASSERT_EQ(host::close_unit(50, true), 0);
  EXPECT_EQ(file_bytes(name), (Bytes{0x01, 0x09}));
  Capture cap;
  WR_LSE(50, "x", 1, extra, e);
  EXPECT_EQ(e, "E-Unexpected ACTION");
}

TEST_F(Convert, OpenedThroughATemporaryCopy) {
  // A count-framed file of a header record and a 1-D data record.
  Bytes data = {' ', ' ', ' ', ' ', 1, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0, 7, 0, 0, 0, 9, 0, 0, 0};
  const std::string in = dir.file("base.har");
  put_bytes(in, count_framed({{'H', 'E', 'A', 'D'}, data}));
  const Bytes original = file_bytes(in);

  int32_t converted = 0;
  std::string name;
  {
    Capture cap;
    WQCVBF(in, converted, name, e);
    EXPECT_NE(cap.text().find("Converted count-framed file"), std::string::npos);
  }
  ASSERT_FALSE(is_err(e));
  ASSERT_EQ(converted, 1);
  EXPECT_EQ(std::string(trim_right(name)), dir.file("w3540001.tmg"));
  EXPECT_EQ(file_bytes(in), original);

  int32_t unit = 0;
  WQUNIT("new", unit, e);
  int32_t reclout = 0, opened = 0;
  OPSEQ(unit, name, "old", "unformatted", 0, reclout, opened, e);
  ASSERT_EQ(opened, 1);
  char head[4];
  ASSERT_EQ(host::read_record(unit, {{head, 4}}), 0);
  int32_t v[2] = {}, n = 0;
  std::string kb(4, ' ');
  R1I1BD(unit, 2, "MMX", v, 1, n, "    ", kb, e);
  EXPECT_EQ(n, 2);
  EXPECT_EQ(v[1], 9);

  // A second conversion the same day takes the next counter.
  const std::string in2 = dir.file("two.har");
  put_bytes(in2, count_framed({{'X', 'X', 'X', 'X'}}));
  WQSCXC(1, 0);
  Capture cap;
  WQCVBF(in2, converted, name, e);
  EXPECT_EQ(converted, 1);
  EXPECT_EQ(std::string(trim_right(name)), dir.file("w3540002.tmg"));
  EXPECT_TRUE(cap.text().empty());
}

// Makes, in a child process killed right after (as a run killed while it
// holds its copies), copies in TEMP: on day 353 one of a count-framed
// file, then on day 354 one, a name taken for a copy not yet written, and
// five more.
void left_by_a_killed_run(const std::string& in) {
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    std::string e, name;
    int32_t converted = 0;
    set_start_date(353, 2026);
    WQCVBF(in, converted, name, e);
    set_start_date(354, 2026);
    for (int k = 0; k < 7 && !is_err(e); ++k) {
      if (k == 1) {
        WQRTLTMN(".tmg", name, e);
      } else {
        WQCVBF(in, converted, name, e);
      }
    }
    if (is_err(e)) std::_Exit(1);
    ::kill(::getpid(), SIGKILL);
    std::_Exit(2);
  }
  int st = 0;
  ASSERT_EQ(::waitpid(pid, &st, 0), pid);
  ASSERT_TRUE(WIFSIGNALED(st) && WTERMSIG(st) == SIGKILL) << "the run could not make its copies";
}

// Puts a copy of the file NAME, its bytes and extended attributes, in its
// place under its name, as a user's copy of it would be (another file).
void put_users_copy(const std::string& name) {
  const Bytes bytes = file_bytes(name);
  char list[1024];
  const ssize_t n = ::listxattr(name.c_str(), list, sizeof list);
  ASSERT_GE(n, 0);
  const std::string other = name + ".copy";
  put_bytes(other, bytes);
  for (ssize_t at = 0; at < n; at += static_cast<ssize_t>(std::strlen(list + at)) + 1) {
    char value[512];
    const ssize_t v = ::getxattr(name.c_str(), list + at, value, sizeof value);
    ASSERT_GE(v, 0);
    ASSERT_EQ(::setxattr(other.c_str(), list + at, value, static_cast<size_t>(v), 0), 0);
  }
  ASSERT_EQ(::rename(other.c_str(), name.c_str()), 0);
}

// The copies in TEMP that runs which have ended left (killed while they
// held them, perhaps before they wrote anything, or without permission
// bits) go when a run first makes a copy there, each named; one that
// another open holds locked (a run still reading it) stays, and so does
// every file the program cannot tell for one of its own copies: any file
// a user put there, whatever its name and whatever it begins with (as a
// copy, or as a Header Array file, does), a copy given a second name, one
// moved to another copy's name, a user's copy of one, and (as root, who
// may delete it) another user's copy. The new copy stays locked after it
// is made, while the run lives.
TEST_F(Convert, CopiesThatEndedRunsLeftAreDeletedTheFirstTime) {
  const std::string in = dir.file("base.har");
  put_bytes(in, count_framed({{'H', 'E', 'A', 'D'}}));
  ASSERT_NO_FATAL_FAILURE(left_by_a_killed_run(in));
  const bool root = ::geteuid() == 0;
  const Bytes copy_start = {0xFD, 0x10, 'H', 'E', 'A', 'D', 0x14};
  ASSERT_EQ(file_bytes(dir.file("w3530001.tmg")), copy_start);
  ASSERT_EQ(file_bytes(dir.file("w3540002.tmg")), Bytes{});
  // What users did with the copies, and files of their own.
  ASSERT_EQ(::chmod(dir.file("w3540003.tmg").c_str(), 0), 0);
  ASSERT_EQ(::link(dir.file("w3540004.tmg").c_str(), dir.file("second-name").c_str()), 0);
  if (root) {
    ASSERT_EQ(::chown(dir.file("w3540005.tmg").c_str(), 65534, 65534), 0);
  }
  ASSERT_EQ(::rename(dir.file("w3540006.tmg").c_str(), dir.file("w3540009.tmg").c_str()), 0);
  ASSERT_NO_FATAL_FAILURE(put_users_copy(dir.file("w3540007.tmg")));
  const Bytes counted = {4, 0, 0, 0, 'z', 'z'};
  const Bytes users = {0xFD, 0x10, 'u', 's', 'e', 'r', 'd', 'a', 't', 'a', '-', 'n', 'o', 't', '-', 'a', '-', 'c',
                       'o', 'p', 'y'};
  const struct {
    const char* name;
    Bytes bytes;  // put there by the user, when not empty or made by the killed run
    bool deleted;
  } files[] = {
      {"w3530001.tmg", {}, true},
      {"w3540002.tmg", {}, true},   // not written
      {"w3540003.tmg", {}, true},   // without permission bits
      {"w3540005.tmg", {}, !root},  // another user's
      {"w3540001.tmg", {}, false},  // held
      {"w3540004.tmg", {}, false},  // linked
      {"w3540009.tmg", {}, false},  // moved
      {"w3540007.tmg", {}, false},  // the user's copy
      {"w0010001.tmg", users, false},
      {"w3660010.tmg", counted, false},
      {"w3540008.tmg", {}, false},
      {"w3540010.tmg", copy_start, false},
      {"w2020001.tmg", {'m', 'y', '-', 'n', 'o', 't', 'e', 's'}, false},
      {"w0000001.tmg", copy_start, false},
      {"notes.tmg", copy_start, false},
  };
  struct Seen {
    Bytes bytes;
    mode_t mode;
  };
  std::map<std::string, Seen> before;
  for (const auto& f : files) {
    const std::string path = dir.file(f.name);
    if (!std::filesystem::exists(path)) put_bytes(path, f.bytes);
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0) << f.name;
    before[f.name] = {file_bytes(path), static_cast<mode_t>(st.st_mode & 07777)};
  }
  const int held = ::open(dir.file("w3540001.tmg").c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(held, 0);
  ASSERT_EQ(host::lock_descriptor(held), 0);
  int32_t converted = 0;
  std::string name;
  Capture cap;
  WQCVBF(in, converted, name, e);
  ASSERT_FALSE(is_err(e)) << e;
  ASSERT_EQ(converted, 1);
  const std::string text = testing::unwrapped(cap.text());
  size_t deleted = 0;
  for (const auto& f : files) {
    const bool said = text.find("(Deleted copy '" + dir.file(f.name) + "' left by a run that has ended.)") !=
                      std::string::npos;
    EXPECT_EQ(said, f.deleted) << f.name << "\n" << text;
    if (f.deleted) {
      // Gone, or the new copy under its name.
      if (dir.file(f.name) != trim_right(name)) {
        EXPECT_FALSE(std::filesystem::exists(dir.file(f.name))) << f.name;
      }
      ++deleted;
      continue;
    }
    EXPECT_EQ(file_bytes(dir.file(f.name)), before[f.name].bytes) << f.name;
    struct stat st {};
    EXPECT_EQ(::stat(dir.file(f.name).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, before[f.name].mode) << f.name;
  }
  size_t deletions = 0;
  for (size_t at = text.find("(Deleted copy"); at != std::string::npos; at = text.find("(Deleted copy", at + 1))
    ++deletions;
  EXPECT_EQ(deletions, deleted) << text;
  EXPECT_EQ(std::string(trim_right(name)), dir.file("w3540002.tmg"));
  const int probe = ::open(dir.file("w3540002.tmg").c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(probe, 0);
  EXPECT_EQ(host::lock_descriptor(probe), host::kIoLockedByOther);
  ::close(probe);
  ::close(held);
}

// Runs that share TEMP, started at once, each making copies there while
// the others look for what ended runs left there: no run deletes or names
// another's copy (each copy is locked before its name leads to it), and
// every run's copies stay under their names, locked, while it lives.
TEST_F(Convert, RunsMakingCopiesWhileOthersSweepTakeNoneForLeftOver) {
  constexpr int kRounds = 20, kRuns = 6, kCopies = 5;
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const std::string temp = dir.file("temp" + std::to_string(round));
    ASSERT_TRUE(std::filesystem::create_directory(temp));
    int go[2], done[2], end[2];
    ASSERT_EQ(::pipe(go), 0);
    ASSERT_EQ(::pipe(done), 0);
    ASSERT_EQ(::pipe(end), 0);
    std::fflush(nullptr);
    std::vector<pid_t> runs;
    for (int k = 0; k < kRuns; ++k) {
      const pid_t pid = ::fork();
      ASSERT_GE(pid, 0);
      if (pid == 0) {
        ::close(go[1]);
        ::close(done[0]);
        ::close(end[1]);
        ::setenv("TEMP", temp.c_str(), 1);
        char c = 0;
        while (::read(go[0], &c, 1) < 0 && errno == EINTR) {
        }
        std::vector<std::string> names;
        int code = 0;
        {
          Capture cap;
          for (int i = 0; i < kCopies && code == 0; ++i) {
            std::string name;
            WQRTLTMN(".tmg", name, e);
            if (is_err(e)) code = 101;
            names.emplace_back(trim_right(name));
          }
          if (cap.text().find("(Deleted copy") != std::string::npos) code = 102;
        }
        // Said whatever came of it: every run waits until all have made
        // their copies.
        if (::write(done[1], "x", 1) != 1) code = 103;
        while (::read(end[0], &c, 1) < 0 && errno == EINTR) {
        }
        for (const std::string& n : names) {
          const int probe = ::open(n.c_str(), O_RDWR | O_CLOEXEC);
          if (code == 0 && (probe < 0 || host::lock_descriptor(probe) != host::kIoLockedByOther)) code = 104;
          if (probe >= 0) ::close(probe);
        }
        std::_Exit(code);
      }
      runs.push_back(pid);
    }
    ::close(go[0]);
    ::close(done[1]);
    ::close(end[0]);
    ::close(go[1]);  // all start at once
    for (int k = 0; k < kRuns; ++k) {
      char c = 0;
      if (::read(done[0], &c, 1) != 1) {
        ADD_FAILURE() << "a run ended before it said it had made its copies";
        break;
      }
    }
    ::close(end[1]);
    for (const pid_t pid : runs) {
      int st = 0;
      ASSERT_EQ(::waitpid(pid, &st, 0), pid);
      ASSERT_TRUE(WIFEXITED(st));
      EXPECT_EQ(WEXITSTATUS(st), 0) << "101 no copy made, 102 a copy said left over, 104 a copy lost";
    }
    ::close(done[0]);
    size_t copies = 0;
    for (const auto& f : std::filesystem::directory_iterator(temp)) copies += f.path().extension() == ".tmg";
    EXPECT_EQ(copies, static_cast<size_t>(kRuns * kCopies));
  }
}

TEST_F(Convert, SettingsDecide) {
  const std::string in = dir.file("base.har");
  put_bytes(in, count_framed({{'H', 'E', 'A', 'D'}}));
  WQSCXC(0, 0);
  int32_t converted = 1;
  std::string name;
  WQCVBF(in, converted, name, e);
  EXPECT_EQ(converted, 0);
  EXPECT_EQ(std::string(trim_right(name)), in);
  int32_t status = 0;
  WQRTLTBF(in, status, e);
  EXPECT_EQ(status, 21);
  WQSTXC(0);
  status = 0;
  WQRTLTBF(in, status, e);
  EXPECT_EQ(status, 0);
  EXPECT_FALSE(is_err(e));
}

// A name is taken by making its file, which this run holds open and locked
// until the copy is written into it: no other open takes its lock, and a
// name whose file exists is passed over.
TEST_F(Convert, TemporaryNames) {
  std::string name;
  WQRTLTMN(".tmg", name, e);
  ASSERT_FALSE(is_err(e)) << e;
  EXPECT_EQ(std::string(trim_right(name)), dir.file("w3540001.tmg"));
  const int probe = ::open(dir.file("w3540001.tmg").c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(probe, 0);  // made at once
  EXPECT_EQ(host::lock_descriptor(probe), host::kIoLockedByOther);
  ::close(probe);
  put_bytes(dir.file("w3540002.tmg"), {});
  WQRTLTMN(".tmg", name, e);
  EXPECT_EQ(std::string(trim_right(name)), dir.file("w3540003.tmg"));
  EXPECT_TRUE(file_bytes(dir.file("w3540002.tmg")).empty());
  set_start_date(0, 2026);
  Capture cap;
  WQRTLTMN(".tmg", name, e);
  EXPECT_EQ(e, "E-Unexpected DAYNO");
}

// With a file under every name of the day's copies in TEMP, a file that
// needs a copy is refused naming TEMP's folder and the file, as the other
// refusals of a copy are: a state of the folder, not an internal error.
TEST_F(Convert, EveryNameOfTheDayTakenIsRefusedNamingTheFolder) {
  // The first name taken by this run (the copies left in the folder are
  // swept then), the 9,998 others by empty files of its own.
  std::string name;
  WQRTLTMN(".tmg", name, e);
  ASSERT_FALSE(is_err(e)) << e;
  ASSERT_EQ(std::string(trim_right(name)), dir.file("w3540001.tmg"));
  for (int k = 2; k <= 9999; ++k) {
    char stem[16];
    std::snprintf(stem, sizeof stem, "w354%04d.tmg", k);
    put_bytes(dir.file(stem), {});
  }
  const std::string in = dir.file("base.har");
  put_bytes(in, count_framed({{'H', 'E', 'A', 'D'}}));
  int32_t converted = -1;
  Capture cap;
  WQCVBF(in, converted, name, e);
  const std::string out = cap.text();
  EXPECT_EQ(e, "E-Cannot find new temporary file name");
  EXPECT_EQ(converted, 0);
  const std::string text = squeezed(out);
  size_t at = 0;
  for (const std::string& want : std::vector<std::string>{
           " %% No temporary copy can be made in the folder '" + dir.path() + "' named by TEMP:",
           "(Every name of the day's copies is taken: w3540001.tmg to w3549999.tmg.)",
           "(E-Cannot find new temporary file name)",
           "(The copy was to hold the file '" + in + "' in this program's record framing.)"}) {
    const size_t found = text.find(squeezed(want), at);
    EXPECT_NE(found, std::string::npos) << want << "\n" << out;
    if (found != std::string::npos) at = found;
  }
  EXPECT_EQ(text.find(squeezed("internal program error")), std::string::npos) << out;
  EXPECT_FALSE(std::filesystem::exists(dir.file("w3550001.tmg")));
}

// The length-framed copy of a count-framed file of records of fewer than
// 63 bytes: the marker, then each record between a one-byte prefix 4 L and
// a one-byte trailer 4 (L + 1).
Bytes length_framed(std::initializer_list<Bytes> records) {
  Bytes out = {0xFD};
  for (const Bytes& r : records) {
    out.push_back(static_cast<unsigned char>(4 * r.size()));
    out.insert(out.end(), r.begin(), r.end());
    out.push_back(static_cast<unsigned char>(4 * (r.size() + 1)));
  }
  return out;
}

// A forked child: its exit code and what it wrote to its standard output
// (a pipe, which no file-size limit cuts).
struct Child {
  pid_t pid = -1;
  int out = -1;
};

// GO, when given, is the pipe of a common start: the child waits until
// every write end of it is closed.
template <typename Work>
Child fork_child(Work work, const int* go = nullptr) {
  int p[2];
  if (::pipe(p) != 0) return {};
  std::fflush(stdout);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(p[0]);
    ::dup2(p[1], 1);
    ::close(p[1]);
    if (go != nullptr) {
      ::close(go[1]);
      char c;
      while (::read(go[0], &c, 1) < 0 && errno == EINTR) {
      }
    }
    const int code = work();
    std::fflush(stdout);
    ::_exit(code);
  }
  ::close(p[1]);
  return {pid, p[0]};
}

// Reads the child's output to its end and waits for it: {exit code, output}.
std::pair<int, std::string> finish_child(const Child& c) {
  std::string text;
  char buf[4096];
  for (;;) {
    const ssize_t n = ::read(c.out, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    text.append(buf, static_cast<size_t>(n));
  }
  ::close(c.out);
  int status = 0;
  while (::waitpid(c.pid, &status, 0) < 0 && errno == EINTR) {
  }
  return {WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status), text};
}

// Runs that share the folder TEMP names, each converting its own file again
// and again, all at once from a common start: no name is taken twice, and
// every copy is the whole copy of its run's own file, under the name its
// run was given.
TEST_F(Convert, RunsSharingTheFolderNeverTakeOneName) {
  constexpr int kRuns = 8, kCopies = 25;
  WQSCXC(1, 0);  // no note
  std::vector<Bytes> copies;
  for (int r = 0; r < kRuns; ++r) {
    const Bytes data = {'R', static_cast<unsigned char>('0' + r), 1, 2, 3, static_cast<unsigned char>(r)};
    put_bytes(dir.file("in" + std::to_string(r) + ".har"), count_framed({{'H', 'E', 'A', 'D'}, data}));
    copies.push_back(length_framed({{'H', 'E', 'A', 'D'}, data}));
  }
  int go[2];
  ASSERT_EQ(::pipe(go), 0);
  std::vector<Child> runs;
  for (int r = 0; r < kRuns; ++r) {
    runs.push_back(fork_child(
        [&, r] {
          const std::string in = dir.file("in" + std::to_string(r) + ".har");
          for (int k = 0; k < kCopies; ++k) {
            int32_t converted = 0;
            std::string name, err;
            WQCVBF(in, converted, name, err);
            if (is_err(err) || converted != 1) return 1;
            const std::string taken(trim_right(name));
            if (file_bytes(taken) != copies[static_cast<size_t>(r)]) return 2;
            std::printf("\nNAME %s\n", taken.c_str());
          }
          return 0;
        },
        go));
    ASSERT_GT(runs.back().pid, 0);
  }
  ::close(go[0]);
  ::close(go[1]);  // all start
  std::map<std::string, int> owner;
  for (int r = 0; r < kRuns; ++r) {
    const auto [code, out] = finish_child(runs[static_cast<size_t>(r)]);
    EXPECT_EQ(code, 0) << "run " << r << "\n" << out;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
      if (line.rfind("NAME ", 0) != 0) continue;
      const std::string name = line.substr(5);
      const auto [at, fresh] = owner.emplace(name, r);
      EXPECT_TRUE(fresh) << name << " taken by runs " << at->second << " and " << r;
    }
  }
  EXPECT_EQ(owner.size(), static_cast<size_t>(kRuns * kCopies));
  // Each copy is still its own run's (the runs were ended without deleting
  // them).
  for (const auto& [name, r] : owner) EXPECT_EQ(file_bytes(name), copies[static_cast<size_t>(r)]) << name;
}

// A copy the file system does not take whole (here the file-size limit:
// a copy buffered whole, one of a record written past the buffer, one cut in
// a record's trailer) is refused at once: the folder TEMP names, the copy,
// the system's reason and the file it was to hold are named, no internal
// error, and the copy is deleted; the file is not taken as converted.
TEST_F(Convert, ACopyThatCannotBeWrittenWholeIsRefused) {
  struct Case {
    const char* what;
    size_t record, records;
    rlim_t limit;
  } cases[] = {{"buffered", 50, 400, 12 * 1024}, {"one big record", 1536 * 1024, 1, 512 * 1024},
               {"cut in a trailer", (1u << 20) - 2, 1, 512 * 1024}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string in = dir.file("big.har");
    Bytes file = count_framed({{'H', 'E', 'A', 'D'}});
    for (size_t k = 0; k < c.records; ++k) {
      const Bytes record = count_framed({Bytes(c.record, static_cast<unsigned char>(k))});
      file.insert(file.end(), record.begin(), record.end());
    }
    put_bytes(in, file);
    const auto [code, out] = finish_child(fork_child([&] {
      ::signal(SIGXFSZ, SIG_IGN);
      const struct rlimit limit = {c.limit, c.limit};
      if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 3;
      int32_t converted = -1;
      std::string name, err;
      WQCVBF(in, converted, name, err);
      std::printf("\nRESULT %d %s\n", converted, err.c_str());
      return 0;
    }));
    ASSERT_EQ(code, 0) << out;
    const std::string text = squeezed(out);
    const std::string copy = dir.file("w3540001.tmg");
    size_t at = 0;
    for (const std::string& want : std::vector<std::string>{
             " %% The temporary copy '" + copy + "' cannot be made", "in the folder '" + dir.path() + "' named by TEMP:",
             "(File too large)", "(The copy was to hold the file '" + in + "' in this program's record framing.)",
             std::string("RESULT 0 E-WRITE ERROR")}) {
      const size_t found = text.find(squeezed(want), at);
      EXPECT_NE(found, std::string::npos) << want << "\n" << out;
      if (found != std::string::npos) at = found;
    }
    EXPECT_EQ(text.find("Converted"), std::string::npos) << out;
    EXPECT_EQ(text.find(squeezed("internal program error")), std::string::npos) << out;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
      EXPECT_NE(entry.path().extension(), ".tmg") << entry.path();
  }
}

}  // namespace
}  // namespace novek
