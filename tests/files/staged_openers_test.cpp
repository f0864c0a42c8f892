// The openers and the close routine while the run's outputs are staged: a
// "new" file replaces an existing version only when the run commits, the
// run-control files ("nwk") are written in place, a "wro" reopen reaches the
// run's own temporary, and the close routine commits what it keeps on the
// error path.
#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <utility>

#include "files/openers.h"
#include "files/openseq.h"
#include "files/support.h"
#include "host/hostfile.h"
#include "host/staging.h"

namespace novek {
namespace {

using testing::Capture;
using testing::file_bytes;
using testing::FilesTest;
using testing::is_err;
using testing::put_bytes;
using Bytes = std::vector<unsigned char>;

class StagedOpeners : public FilesTest {
 protected:
  void SetUp() override {
    FilesTest::SetUp();
    host::stage_outputs(true);
  }
  void TearDown() override {
    host::discard_outputs();
    FilesTest::TearDown();
    host::commit_when_kept(false);
    host::stage_outputs(false);
  }
};

int32_t take_unit() {
  std::string e;
  int32_t u = 0;
  WQUNIT("new", u, e);
  return u;
}

// Opens with OPSEQ; what it prints goes to a capture of the caller's.
void open_seq_uncaptured(int32_t u, const std::string& name, const char* status, const char* form) {
  std::string e;
  int32_t reclout = 0, opened = 0;
  OPSEQ(u, name, status, form, 0, reclout, opened, e);
  ASSERT_FALSE(is_err(e)) << e;
  ASSERT_EQ(opened, 1) << name << " " << status;
}

void open_seq(int32_t u, const std::string& name, const char* status, const char* form) {
  Capture cap;
  open_seq_uncaptured(u, name, status, form);
}

void write_text(int32_t u, const std::string& line) { ASSERT_EQ(host::write_line(u, line), 0); }

TEST_F(StagedOpeners, NewReplacesTheEarlierVersionOnlyAtTheCommit) {
  const std::string name = dir.file("result.sl4");
  put_bytes(name, {'o', 'l', 'd', '\n'});
  const int32_t u = take_unit();
  open_seq(u, name, "new", "formatted");
  write_text(u, "new");
  std::string e;
  CLFILE(u, "keep", e);
  ASSERT_FALSE(is_err(e));
  EXPECT_EQ(file_bytes(name), (Bytes{'o', 'l', 'd', '\n'}));
  // Reopened by its name for writing ("wro" opens, closes and opens again),
  // it is the run's version.
  open_seq(u, name, "wro", "formatted");
  int32_t at_end = 0;
  ENDSEQ(u, "formatted", at_end, e);
  ASSERT_EQ(at_end, 1);
  write_text(u, "more");
  CLFILE(u, "keep", e);
  EXPECT_EQ(file_bytes(name), (Bytes{'o', 'l', 'd', '\n'}));
  ASSERT_EQ(host::commit_outputs(), 0);
  EXPECT_EQ(file_bytes(name), (Bytes{'n', 'e', 'w', '\n', 'm', 'o', 'r', 'e', '\n'}));
}

// The head of a LOG file an earlier run left, as the program writes it.
const std::string kLogHead =
    "\n This Vantrel log file was created at 09:00:00 on 01-JAN-2026 by the program\n"
    "  <NOVEK  30-AUG-2001  (a KELVO-generated program)>\n"
    " which accesses some of the routines in the Vantrel software release\n"
    "  <Vantrel  Release 6.9.6 (test for Release 7)  October 2000>\n";
const std::string kReportHead = "[Result]\nWQVer Large = 69600\nPRVer Integer = 20000\nKestrel compiler = KAVI\n";
const std::string kStoredHead = "bat  !  This runs the program in \"batch\" mode\n";

Bytes earlier_log() { return Bytes(kLogHead.begin(), kLogHead.end()); }

TEST_F(StagedOpeners, RunControlFilesAreWrittenInPlace) {
  const std::string log = dir.file("run.log");
  put_bytes(log, earlier_log());
  const int32_t u = take_unit();
  open_seq(u, log, "nwk", "formatted");
  write_text(u, "line");
  ASSERT_EQ(host::flush_unit(u), 0);
  EXPECT_EQ(file_bytes(log), (Bytes{'l', 'i', 'n', 'e', '\n'}));
  EXPECT_TRUE(host::staged_outputs().empty());
  std::string e;
  CLFILE(u, "keep", e);
}

// A run-control file is text: it replaces an empty file or an earlier
// run-control file of its name (a log, a Report file, a file of stored
// inputs) but never a binary one or another text file, staged or not.
TEST_F(StagedOpeners, RunControlFilesNeverReplaceABinaryFile) {
  const std::string no_text = "is no text file: it is not replaced.";
  const std::string no_log = "is no log or report of this program: it is not replaced.";
  auto text = [](const std::string& t) { return Bytes(t.begin(), t.end()); };
  for (const bool staged : {true, false}) {
    host::stage_outputs(staged);
    const struct {
      const char* name;
      Bytes before;
      bool replaced;
      std::string said = "";
    } cases[] = {{"old.log", text(kLogHead + "  (Processing command line options.)\n"), true},
                 {"kept.log", text(kLogHead), true},
                 {"undated.log", text(kLogHead.substr(0, 39) + "\x3f\x3f:\x3f\x3f:\x3f\x3f on \x3f\x3f-\x3f\x3f\x3f-\x3f\x3f\x3f\x3f" + kLogHead.substr(62)), true},
                 {"empty.log", {}, true},
                 {"old.rpt", text(kReportHead + "Status = ok\n"), true},
                 {"plain.rpt", text("[Result]\nKestrel compiler = KAVI\n"), true},
                 {"old.sif", text(kStoredHead + "cmf\n"), true},
                 // What only begins like them, or holds their first line
                 // and then something else, is a file of the user's.
                 {"settings.ini", text("[Result]\nuser=keep\n"), false, no_log},
                 {"short.rpt", text("[Result]\n"), false, no_log},
                 {"builds.rpt", text("[Result]\nKestrel compiler = KAVI and more\n"), false, no_log},
                 {"notes.log", text("\n This Vantrel log file was created by hand\n"), false, no_log},
                 {"first.log", text(kLogHead.substr(0, 78) + "my notes\n"), false, no_log},
                 {"cut.log", text(kLogHead.substr(0, 150)), false, no_log},
                 {"crlf.log", text("\r\n This Vantrel log file was created at 09:00:00 on 01-JAN-2026 by the program\r\n"),
                  false, no_log},
                 {"hand.sti", text("bat  !  This runs the program in \"batch\" mode, by hand\n"), false, no_log},
                 {"batch.sti", text("bat\ncmf\n"), false, no_log},
                 {"notes.txt", text("old\n"), false, no_log},
                 {"results.xac", text("\n Results shown in the extrapolation part of this file are\n"), false, no_log},
                 {"data.har", {0xFD, 0x08, 'X', 'Y', 'Z', 'W', 0x30}, false, no_text},
                 {"nul.txt", {'a', 0, 'b', '\n'}, false, no_text}};
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (staged ? " staged" : ""));
      const std::string name = dir.file(c.name);
      put_bytes(name, c.before);
      const int32_t u = take_unit();
      std::string e;
      int32_t reclout = 0, opened = 0;
      Capture cap;
      OPSEQ(u, name, "nwk", "formatted", 0, reclout, opened, e);
      EXPECT_FALSE(is_err(e));
      EXPECT_EQ(opened, c.replaced ? 1 : 0);
      if (!c.replaced) {
        EXPECT_NE(cap.text().find(c.said), std::string::npos) << cap.text();
        EXPECT_EQ(file_bytes(name), c.before);
      } else {
        CLFILE(u, "keep", e);
        EXPECT_TRUE(file_bytes(name).empty());
        EXPECT_NE(cap.text().find("(Existing file '" + name + "' has been replaced.)"), std::string::npos)
            << cap.text();
      }
    }
  }
}

TEST_F(StagedOpeners, OnTheErrorPathTheCloseRoutineCommitsWhatItKeeps) {
  const std::string kept = dir.file("run.dis"), deleted = dir.file("run.sl4"), reopened = dir.file("upd.har");
  const int32_t a = take_unit(), b = take_unit(), c = take_unit();
  open_seq(a, kept, "new", "formatted");
  open_seq(b, deleted, "new", "unformatted");
  open_seq(c, reopened, "new", "unformatted");
  std::string e;
  CLFILE(c, "keep", e);
  host::commit_when_kept(true);
  // A "wro" open closes and reopens the file on the way: that commits
  // nothing.
  open_seq(c, reopened, "wro", "unformatted");
  EXPECT_FALSE(std::filesystem::exists(reopened));
  CLFILE(a, "keep", e);
  CLFILE(b, "delete", e);
  CLFILE(c, "delete", e);
  ASSERT_FALSE(is_err(e));
  EXPECT_TRUE(std::filesystem::exists(kept));
  EXPECT_FALSE(std::filesystem::exists(deleted));
  EXPECT_FALSE(std::filesystem::exists(reopened));
  EXPECT_TRUE(host::staged_outputs().empty());
  // The lock of the folder's commits, which the first file kept took for
  // every file the run may keep, goes when the rest is let go.
  host::discard_outputs();
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

// A name that stands for a directory, FIFO or socket is refused by every
// opener at once, with a "%% " line that names it and says what it is (the
// open of a FIFO would wait for its other end); a character device is
// opened in place under every status, never deleted, probed or noted as
// replaced, staged or not.
TEST_F(StagedOpeners, NamesOfOtherThanRegularFilesAreRefusedOrWrittenInPlace) {
  ::alarm(20);  // an open that waits ends the test
  const std::string fifo = dir.file("run.log"), folder = dir.file("run.sl4"), node = dir.file("null");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  std::filesystem::create_directory(folder);
  const bool device = ::mknod(node.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;  // the null device
  for (const bool staged : {true, false}) {
    host::stage_outputs(staged);
    for (const char* status : {"old", "new", "nwk", "wro"}) {
      for (const auto& [name, what] : {std::pair{fifo, "a FIFO (named pipe)"}, std::pair{folder, "a directory"}}) {
        SCOPED_TRACE(name + " " + status + (staged ? " staged" : ""));
        const int32_t u = take_unit();
        std::string e;
        int32_t reclout = 0, opened = 1;
        Capture cap;
        OPSEQ(u, name, status, "unformatted", 0, reclout, opened, e);
        EXPECT_FALSE(is_err(e));
        EXPECT_EQ(opened, 0);
        EXPECT_EQ(open_failure_code(), 4);
        EXPECT_NE(cap.text().find("%% The name '" + name + "'"), std::string::npos) << cap.text();
        EXPECT_NE(cap.text().find(std::string("stands for ") + what + ", not a regular file: it is not opened."),
                  std::string::npos)
            << cap.text();
      }
      if (!device) continue;
      SCOPED_TRACE(std::string("device ") + status + (staged ? " staged" : ""));
      const int32_t u = take_unit();
      Capture cap;
      open_seq_uncaptured(u, node, status, "formatted");
      if (std::string(status) != "old") write_text(u, "discarded");
      std::string e;
      CLFILE(u, "delete", e);
      EXPECT_FALSE(is_err(e));
      EXPECT_EQ(cap.text().find("has been deleted"), std::string::npos) << cap.text();
      int32_t opened = 0;
      OPDIR(u, node, "new", "unformatted", 8, 0, 0, opened, e);
      EXPECT_EQ(opened, 1);
      CLFILE(u, "delete", e);
      EXPECT_TRUE(host::staged_outputs().empty());
      ASSERT_EQ(host::commit_outputs(), 0);
    }
  }
  ::alarm(0);
  struct stat st {};
  ASSERT_EQ(::lstat(fifo.c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
  if (device) {
    ASSERT_EQ(::lstat(node.c_str(), &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode) && st.st_rdev == makedev(1, 3));
  }
  EXPECT_TRUE(std::filesystem::is_directory(folder) && std::filesystem::is_empty(folder));
}

// A scratch file the run makes anew ("new", sequential or direct) over an
// earlier file and deletes again leaves that file as it was: the earlier
// file goes only when the new one takes its name.
TEST_F(StagedOpeners, AScratchFileDeletedAgainLeavesTheEarlierFile) {
  const std::string bcv = dir.file("j.bcv"), work = dir.file("j.dwk"), kept = dir.file("j.dis");
  for (const std::string& n : {bcv, work, kept}) put_bytes(n, {'o', 'l', 'd', '\n'});
  const int32_t a = take_unit(), b = take_unit(), c = take_unit();
  Capture cap;
  open_seq_uncaptured(a, bcv, "new", "unformatted");
  std::string e;
  int32_t opened = 0;
  OPDIR(b, work, "new", "unformatted", 8, 0, 0, opened, e);
  ASSERT_EQ(opened, 1);
  open_seq_uncaptured(c, kept, "new", "formatted");
  write_text(c, "new");
  CLFILE(a, "delete", e);
  CLFILE(b, "delete", e);
  CLFILE(c, "keep", e);
  ASSERT_FALSE(is_err(e));
  EXPECT_EQ(host::outputs_replacing_files(), std::vector<std::string>{kept});
  ASSERT_EQ(host::commit_outputs(), 0);
  EXPECT_EQ(file_bytes(bcv), (Bytes{'o', 'l', 'd', '\n'}));
  EXPECT_EQ(file_bytes(work), (Bytes{'o', 'l', 'd', '\n'}));
  EXPECT_EQ(file_bytes(kept), (Bytes{'n', 'e', 'w', '\n'}));
  // Nothing was said to be deleted before the commit.
  EXPECT_EQ(cap.text().find("has been deleted"), std::string::npos) << cap.text();
}

// TEXT without blanks and line breaks: where the terminal's lines break a
// long name depends on its length.
std::string squeezed(const std::string& text) {
  std::string r;
  for (const char c : text)
    if (c != ' ' && c != '\n') r += c;
  return r;
}

// The line that names a file of the run's about to be deleted names the
// file that goes, its temporary while it is staged, and the name it was
// to take; for a file under its final name (in place) it writes nothing,
// the caller's own line naming the file.
TEST_F(StagedOpeners, ADeletedOwnFileIsNamedAsTheTemporaryThatGoes) {
  const std::string staged = dir.file("t.upd"), in_place = dir.file("t.log");
  const int32_t a = take_unit(), b = take_unit();
  Capture cap;
  open_seq_uncaptured(a, staged, "new", "unformatted");
  open_seq_uncaptured(b, in_place, "nwk", "formatted");
  const std::string temp = staged + host::kIncompleteTag + std::to_string(::getpid());
  ASSERT_EQ(host::actual_name(staged), temp);
  std::string e;
  EXPECT_TRUE(note_deleted_temporary("\\%\\%Information. Deleted this run's incomplete final updated file", staged, e));
  EXPECT_FALSE(note_deleted_temporary("\\%\\%Information. Deleted this run's incomplete final updated file", in_place, e));
  ASSERT_FALSE(is_err(e)) << e;
  EXPECT_EQ(squeezed(cap.text()), squeezed("(%%Information. Deleted this run's incomplete final updated file '" + temp +
                                           "', which was to become '" + staged + "'.)"))
      << cap.text();
  CLFILE(a, "delete", e);
  CLFILE(b, "delete", e);
  ASSERT_FALSE(is_err(e)) << e;
}

// A new file is written under its temporary, NAME.incomplete-PID, until
// the commit. Where the system refuses a name, its reason is given and the
// line names whole the name it refused, without the guesses at a reason
// made where the system gave none: the temporary, whose last part passes
// the system's 255 characters where the file's own does not, or the
// file's own name, refused before any temporary (its folder a file). So
// does the direct-access opener.
TEST_F(StagedOpeners, ARefusedNameIsNamedWithTheSystemsReasonAndNoGuesses) {
  put_bytes(dir.file("plain"), {'x'});
  const std::string temp_tail = std::string(host::kIncompleteTag) + std::to_string(::getpid());
  const std::string long_part(250, 'n');
  struct Case {
    std::string name, refused, reason;
  } cases[] = {{dir.file(long_part), dir.file(long_part) + temp_tail, "Filenametoolong"},
               {dir.file("plain/x"), dir.file("plain/x"), "Notadirectory"}};
  for (const Case& c : cases) {
    for (const bool direct : {false, true}) {
      SCOPED_TRACE(c.reason + (direct ? " direct" : " sequential"));
      std::string e;
      int32_t opened = 7;
      Capture cap;
      if (direct) {
        OPDPFN(take_unit(), c.name, "new", "unformatted", 12, 0, 0, opened, e);
      } else {
        OPFLPN(take_unit(), c.name, "new", "header", opened, e);
      }
      const std::string out = squeezed(cap.text());
      EXPECT_FALSE(is_err(e)) << e;
      EXPECT_EQ(opened, 0);
      EXPECT_NE(out.find(squeezed(std::string(direct ? "**UNABLE TO OPEN FILE '" : "**UNABLE TO OPEN NEW FILE '") +
                                  c.refused + "'.")),
                std::string::npos)
          << cap.text();
      EXPECT_NE(out.find(c.reason), std::string::npos) << cap.text();
      EXPECT_EQ(out.find("Thismaybebecause"), std::string::npos) << cap.text();
      EXPECT_EQ(out.find("inuseinanotherapplication"), std::string::npos) << cap.text();
      EXPECT_FALSE(std::filesystem::exists(c.name));
    }
  }
}
}  // namespace
}  // namespace novek
