// The named and prompting openers: kinds and statuses, the explanation of
// failed opens, the echo of names, creation information of existing files,
// names that do not fit, files that the run already has open, and the
// prompting opener with suffix, default and another try.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "common/filelimit.h"
#include "files/openers.h"
#include "files/openseq.h"
#include "files/units.h"
#include "host/hostfile.h"
#include "host/staging.h"
#include "runctl/answers.h"
#include "runctl/runcontrol.h"
#include "support.h"

namespace novek {
namespace {

using testing::Capture;
using testing::FilesTest;
using testing::is_err;

void write_text(const std::string& name, const std::string& text) { std::ofstream(name) << text; }

int32_t new_unit() {
  int32_t u = 0;
  std::string e;
  WQUNIT("new", u, e);
  return u;
}

// Makes the answers of the terminal come from a Stored-input file.
void answers_from(const std::string& name, const std::string& text) {
  write_text(name, text);
  const int32_t u = new_unit();
  host::OpenOptions o;
  o.status = host::OpenStatus::old_file;
  o.form = host::Form::text;
  ASSERT_EQ(host::open_unit(u, name, o), 0);
  std::string e;
  WQSSTI('u', u, e);
}

using Openers = FilesTest;

TEST_F(Openers, KindsAndStatusesChecked) {
  const int32_t u = new_unit();
  int32_t opened = 7;
  std::string e;
  OPFLPN(u, dir.file("a.prn"), "old", "print", opened, e);
  EXPECT_EQ(std::string(trim_right(e)), "E--PRINT FILES CANNOT BE OLD FILES");
  EXPECT_FALSE(std::filesystem::exists(dir.file("a.prn")));
  e.clear();
  OPFLPN(u, dir.file("a"), "odl", "formatted", opened, e);
  EXPECT_EQ(std::string(trim_right(e)), "E-UNEXPECTED STATUS OR TYPE");
  e.clear();
  OPFLPN(u, dir.file("a"), "new", "text", opened, e);
  EXPECT_EQ(std::string(trim_right(e)), "E-UNEXPECTED STATUS OR TYPE");
}

TEST_F(Openers, MissingOldFileIsExplained) {
  const int32_t u = new_unit();
  int32_t opened = 7;
  std::string e;
  Capture cap;
  OPFLPN(u, dir.file("none.har"), "OLD", "HEADER", opened, e);
  const std::string out = cap.text();
  EXPECT_EQ(opened, 0);
  EXPECT_FALSE(is_err(e));
  EXPECT_NE(out.find(" **UNABLE TO OPEN FILE '" + dir.file("none.har") + "'."), std::string::npos) << out;
  EXPECT_NE(out.find(" This may be because this file does not exist, or"), std::string::npos);
  // The system's reason follows the guesses.
  EXPECT_NE(out.find("   proceeding here.\n    (" + std::string(std::strerror(ENOENT)) + ")\n"), std::string::npos)
      << out;
}

// A file the system refuses to create (its folder is a file): the
// system's reason is given, the line names the file whole, and the
// guesses at a reason made for a missing file are left out.
TEST_F(Openers, ARefusedNewFileIsNamedWithTheSystemsReasonAndNoGuesses) {
  write_text(dir.file("plain"), "x\n");
  const std::string name = dir.file("plain/out.txt");
  int32_t opened = 7;
  std::string e;
  // Given as a name in the working folder.
  const testing::InDir here(dir.path());
  Capture cap;
  OPFLPN(new_unit(), "plain/out.txt", "new", "formatted", opened, e);
  const std::string out = cap.text();
  EXPECT_EQ(opened, 0);
  EXPECT_FALSE(is_err(e));
  EXPECT_NE(out.find(" **UNABLE TO OPEN NEW FILE '" + name + "'."), std::string::npos) << out;
  EXPECT_NE(out.find("Not a directory"), std::string::npos) << out;
  EXPECT_EQ(out.find("This may be because"), std::string::npos) << out;
  EXPECT_EQ(out.find("in use"), std::string::npos) << out;
}

// What OPFLPN prints, in a forked child whose files may not grow beyond
// LIMIT bytes (as on a full disk, the system refuses the write that would
// pass it), while the outputs are staged or not, and the child's results:
// "RESULT <opened> <failure code> <ERRMES>".
std::string open_under_file_limit(const std::string& name, const char* type, bool staged, rlim_t limit) {
  return testing::output_under_file_limit(limit, [&] {
    host::stage_outputs(staged);
    int32_t opened = 7;
    std::string e;
    OPFLPN(new_unit(), name, "new", type, opened, e);
    std::printf("\nRESULT %d %d %s\n", opened, open_failure_code(), e.c_str());
  });
}

// A new file that opens but whose first write the system refuses (here
// the limit on a file's size of a forked child; a full disk refuses it
// alike) is named, whole, with the system's reason, and the guesses at a
// reason (another application, a folder not writable) are left out; no
// file is left under the name. A text file and a Header Array file, with
// the outputs staged and not.
TEST_F(Openers, ANewFileWhoseFirstWriteFailsIsNamedWithTheSystemsReason) {
  const std::string reason = std::strerror(EFBIG);
  for (const bool staged : {false, true}) {
    for (const char* type : {"formatted", "header"}) {
      SCOPED_TRACE(std::string(type) + (staged ? ", staged" : ""));
      const std::string name = dir.file(std::string("full-") + type + (staged ? "-staged" : "") + ".out");
      const std::string out = open_under_file_limit(name, type, staged, 0);
      EXPECT_NE(out.find("\nRESULT 0 "), std::string::npos) << out;
      EXPECT_NE(out.find(" %% The file system gives this message for the status:\n " + reason + "\n"),
                std::string::npos)
          << out;
      EXPECT_NE(out.find(" **UNABLE TO OPEN NEW FILE '" + name + "'."), std::string::npos) << out;
      EXPECT_EQ(out.find("another application"), std::string::npos) << out;
      EXPECT_EQ(out.find("Unable to write"), std::string::npos) << out;
      EXPECT_FALSE(std::filesystem::exists(name));
      for (const auto& f : std::filesystem::directory_iterator(dir.path()))
        EXPECT_EQ(f.path().filename().string().rfind("full-", 0), std::string::npos) << f.path();
    }
  }
}

TEST_F(Openers, NewFileEchoedAndNoteKept) {
  const int32_t u = new_unit();
  int32_t opened = 0;
  std::string e;
  Capture cap;
  OPFLPN(u, dir.file("out.txt"), "new", "formatted", opened, e);
  const std::string out = cap.text();
  EXPECT_EQ(opened, 1);
  EXPECT_NE(out.find(" (Opened new file '" + dir.file("out.txt") + "'.)"), std::string::npos) << out;
  EXPECT_EQ(conversion_note().converted, 'n');
  EXPECT_EQ(conversion_note().name, dir.file("out.txt"));
  // Without the echo nothing is shown.
  WQSEFO(0);
  Capture quiet;
  OPFLPN(new_unit(), dir.file("out2.txt"), "nwk", "formatted", opened, e);
  EXPECT_EQ(quiet.text().find("Opened"), std::string::npos);
  EXPECT_EQ(opened, 1);
}

TEST_F(Openers, OldTextFileLeftAfterItsCreationLines) {
  write_text(dir.file("old.txt"), "CREI\nprogram id\nrelease\nfirst data line\n");
  const int32_t u = new_unit();
  int32_t opened = 0;
  std::string e;
  Capture cap;
  OPFLPN(u, dir.file("old.txt"), "old", "formatted", opened, e);
  const std::string out = cap.text();
  ASSERT_EQ(opened, 1);
  EXPECT_FALSE(is_err(e));
  EXPECT_NE(out.find(" (Opened existing file '" + dir.file("old.txt") + "'.)"), std::string::npos);
  EXPECT_NE(out.find("program id"), std::string::npos) << out;  // creation information shown
  std::string line;
  ASSERT_EQ(host::read_line(u, line), 0);
  EXPECT_EQ(line, "first data line");
}

TEST_F(Openers, UnreadableCreationInformationIsWarningFileUsable) {
  // "CREI" and then nothing: the creation texts cannot be read.
  write_text(dir.file("bad.txt"), "CREI\n");
  const int32_t u = new_unit();
  int32_t opened = 0;
  std::string e;
  Capture cap;
  OPFLPN(u, dir.file("bad.txt"), "old", "formatted", opened, e);
  const std::string out = cap.text();
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(std::string(trim_right(e)), "W-Problem reading Creation Information");
  EXPECT_NE(out.find("%% WARNING. Problem in reading the Creation Information from this file."),
            std::string::npos)
      << out;
  EXPECT_NE(out.find(" Despite that, continue executing the program."), std::string::npos);
  int32_t n = 0;
  WQWRN("hm", n);
  EXPECT_EQ(n, 1);
  // The file stays open and is read from its start.
  std::string line;
  ASSERT_EQ(host::read_line(u, line), 0);
  EXPECT_EQ(line, "CREI");
}

TEST_F(Openers, NewFileMayNotBeAFileOpenInTheRun) {
  write_text(dir.file("in.sti"), "answers\n");
  const int32_t reader = new_unit();
  int32_t opened = 0;
  std::string e;
  {
    Capture cap;
    OPFLPN(reader, dir.file("in.sti"), "old", "formatted", opened, e);
  }
  ASSERT_EQ(opened, 1);
  for (const char* status : {"new", "nwk"}) {
    e.clear();
    Capture cap;
    // Another spelling of the same file is the same file.
    OPFLPN(new_unit(), dir.path() + "/./in.sti", status, "formatted", opened, e);
    const std::string out = cap.text();
    EXPECT_EQ(std::string(trim_right(e)), "E-New file is already open in this run") << status;
    EXPECT_NE(out.find("this file is already in use in this run and would be deleted."), std::string::npos);
  }
  std::ifstream in(dir.file("in.sti"));
  std::string first;
  std::getline(in, first);
  EXPECT_EQ(first, "answers");  // never deleted
}

TEST_F(Openers, PromptWithSuffixDefaultAndRetry) {
  // A name that cannot be opened, then another try with the default (the
  // empty answer), which is not offered again once it has failed.
  answers_from(dir.file("answers.sti"), dir.file("none") + "\ny\n\n");
  write_text(dir.file("data.har"), "x");
  std::string lusnam(256, ' ');
  int32_t opened = 0;
  std::string e;
  Capture cap;
  OPSFOD(new_unit(), dir.file("data"), "old", "formatted", 1, ".har", lusnam, opened, e);
  const std::string out = cap.text();
  EXPECT_FALSE(is_err(e)) << e;
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(std::string(trim_right(lusnam)), dir.file("data.har"));
  EXPECT_NE(out.find("  (The suffix '.har' will be appended automatically to your input.)"), std::string::npos)
      << out;
  EXPECT_NE(out.find("Enter a CARRIAGE-RETURN to use the name"), std::string::npos);
  EXPECT_NE(out.find(" Do you wish to enter a different file name?    [Y/n]"), std::string::npos);
}

TEST_F(Openers, NameThatDoesNotFitIsRefusedNotCut) {
  // A given name and its suffix longer than the name field: an error.
  std::string lusnam(8, ' ');
  int32_t opened = 0;
  std::string e;
  {
    Capture cap;
    OPFLPS(new_unit(), "old", "formatted", "abcdefgh", ".sl4", lusnam, opened, e);
    EXPECT_NE(cap.text().find("is too long"), std::string::npos);
  }
  EXPECT_EQ(std::string(trim_right(e)), "E-NAME plus SUFFIX too long");
  EXPECT_EQ(opened, 0);
  // A typed name that does not fit is refused and, in batch, ends the run;
  // "abcd.sl4" (the cut name) is never opened.
  write_text(dir.file("abcd.sl4"), "x");
  answers_from(dir.file("answers.sti"), "abcdefgh\n");
  WQSREC(0);
  e.clear();
  Capture cap;
  OPAPPS(new_unit(), "old", "formatted", ".sl4", lusnam, opened, e);
  EXPECT_EQ(opened, 0);
  EXPECT_EQ(std::string(trim_right(e)), "E-Unexpected input in non-recovery mode");
  EXPECT_NE(cap.text().find("is too long"), std::string::npos);
}

TEST_F(Openers, EssentialFileAndBatchFailures) {
  std::string lusnam(256, ' ');
  int32_t opened = 0, reclout = 0, nlf = 0;
  std::string e;
  Capture cap;
  OPSFL(new_unit(), 1, dir.file("none"), "old", "formatted", 0, " ", 0, " ", 0, reclout, lusnam, nlf, 1,
        opened, e);
  EXPECT_EQ(std::string(trim_right(e)), "E-Unable to open an essential file");
  e.clear();
  OPSFL(new_unit(), 1, dir.file("none"), "old", "formatted", 0, " ", 0, " ", 0, reclout, lusnam, nlf, 0,
        opened, e);
  EXPECT_FALSE(is_err(e));  // a given name in recovery mode: the caller decides
  EXPECT_EQ(opened, 0);
  WQSREC(0);
  OPSFL(new_unit(), 1, dir.file("none"), "old", "formatted", 0, " ", 0, " ", 0, reclout, lusnam, nlf, 0,
        opened, e);
  EXPECT_EQ(std::string(trim_right(e)), "E-Unexpected input in non-recovery mode");
}

TEST_F(Openers, DirectAccessFiles) {
  int32_t opened = 0;
  std::string e;
  Capture cap;
  OPDPFN(new_unit(), dir.file("work.dat"), "new", "unformatted", 0, 2, 3, opened, e);
  EXPECT_EQ(opened, 1);
  EXPECT_FALSE(is_err(e));
  OPDPFN(new_unit(), dir.file("none.dat"), "old", "formatted", 80, 0, 0, opened, e);
  EXPECT_EQ(opened, 0);
  EXPECT_FALSE(is_err(e));
  OPDPFN(new_unit(), dir.file("x.dat"), "wro", "formatted", 80, 0, 0, opened, e);
  EXPECT_EQ(std::string(trim_right(e)), "E-UNEXPECTED STATUS OR TYPE");
  const std::string out = cap.text();
  EXPECT_NE(out.find(" (Opened new file '" + dir.file("work.dat") + "'.)"), std::string::npos) << out;
  // A missing file: the system's reason, and no guesses at one.
  EXPECT_NE(out.find(" **UNABLE TO OPEN FILE '" + dir.file("none.dat") + "'."), std::string::npos) << out;
  EXPECT_NE(out.find("No such file or directory"), std::string::npos) << out;
  EXPECT_EQ(out.find("   for one of several other reasons."), std::string::npos) << out;
  // A blank name, for which the system gives no reason: the guesses.
  e.clear();
  Capture blank;
  OPDPFN(new_unit(), " ", "old", "formatted", 80, 0, 0, opened, e);
  EXPECT_EQ(opened, 0);
  EXPECT_FALSE(is_err(e));
  EXPECT_NE(blank.text().find("   for one of several other reasons."), std::string::npos) << blank.text();
}

TEST_F(Openers, FullNameOnOneOrTwoLines) {
  // Caption and name together up to 71 characters go on one line.
  const std::string base = dir.path() + "/";
  const std::string caption(20, 'c');
  const std::string n51 = base + std::string(51 - base.size(), 'n');
  const std::string n52 = base + std::string(52 - base.size(), 'm');
  int32_t opened = 0;
  std::string e;
  const int32_t u1 = new_unit(), u2 = new_unit();
  WQSEFO(0);
  OPFLPN(u1, n51, "new", "formatted", opened, e);
  OPFLPN(u2, n52, "new", "formatted", opened, e);
  Capture cap;
  WQIEFN(0, u1, caption, e);
  WQIEFN(0, u2, caption, e);
  const std::string out = cap.text();
  EXPECT_NE(out.find(" (" + caption + " '" + n51 + "'.)\n"), std::string::npos) << out;
  EXPECT_NE(out.find(" (" + caption + "\n  '" + n52 + "'.)\n"), std::string::npos) << out;
  // A unit with no file: the inquiry error.
  e.clear();
  Capture cap2;
  WQIEFN(0, 50, caption, e);
  EXPECT_EQ(std::string(trim_right(e)), "E-INQUIRE ERROR");
}

}  // namespace
}  // namespace novek
