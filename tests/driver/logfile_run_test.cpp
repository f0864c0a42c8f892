// Whole runs of the example against the files under the name of their LOG
// file: which files a LOG file replaces (and through which one opening),
// what a LOG file under a name the run's name check refuses leaves, a
// shock file that is an output of the same run, and the one reason each
// refusal gives. Every file is compared by bytes, inode and kind before
// and after.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "common/otheruser.h"
#include "common/runtext.h"
#include "common/command.h"
#include "driver_support.h"

namespace novek::driver_test {
namespace {

namespace fs = std::filesystem;
using testing::unwrapped;

bool has(const std::string& text, const std::string& what) { return text.find(what) != std::string::npos; }

size_t count_of_text(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

void generate(const TempDir& dir) {
  const testing::CommandRun r =
      testing::run_in(dir.path(), std::string("'") + NOVEK_EXAMPLE_EXE + "' --regions 3 --commodities 5 --seed 1 --out .");
  ASSERT_EQ(r.rc, 0) << r.out;
}

// TEXT with the first FROM replaced by TO.
std::string edited(std::string text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// What stands under a name, looked at without following a link: its kind,
// inode and bytes (a link's target text).
struct Entry {
  fs::file_type kind = fs::file_type::not_found;
  ino_t inode = 0;
  std::string bytes;
  bool operator==(const Entry&) const = default;
};

Entry entry(const TempDir& dir, const std::string& name) {
  Entry e;
  struct stat st {};
  if (::lstat(dir.file(name).c_str(), &st) != 0) return e;
  e.kind = fs::symlink_status(dir.file(name)).type();
  e.inode = st.st_ino;
  if (e.kind == fs::file_type::symlink) e.bytes = fs::read_symlink(dir.file(name)).string();
  if (e.kind == fs::file_type::regular) e.bytes = dir.read(name);
  return e;
}

using Entries = std::map<std::string, Entry>;

Entries entries(const TempDir& dir) {
  Entries s;
  for (const std::string& f : dir.files()) s[f] = entry(dir, f);
  return s;
}

// The run's terminal and every log it left (the LOG file and temporary
// logs), unwrapped.
std::string everything_said(const TempDir& dir, const RunResult& r) {
  std::string text = r.out;
  for (const std::string& f : dir.files())
    if (f.size() > 4 && f.substr(f.size() - 4) == ".log" && fs::is_regular_file(dir.file(f))) text += dir.read(f);
  return unwrapped(text);
}

// Removes the temporary logs runs left.
void remove_temporary_logs(const TempDir& dir) {
  for (const std::string& f : dir.files())
    if (f.rfind("wqxx", 0) == 0) fs::remove(dir.file(f));
}

const std::string kLogStart = "\n This Vantrel log file was created at ";
const std::string kNoLog = " is no log or report of this program: it is not replaced.";

// A LOG file named on the command line over a file of each kind, reached
// directly, through a symbolic link or under a second name: a LOG, Report
// or Stored-input file an earlier run of the program wrote (or an empty
// file) is replaced in the file itself (its inode, the link kept as it
// was); a file that only begins as they do, or that has a second name,
// is refused with the reason and left as it was, byte for byte.
TEST(LogFiles, ALogReplacesOnlyALogReportOrStoredInputFileOfThisProgram) {
  TempDir dir;
  ASSERT_NO_FATAL_FAILURE(generate(dir));
  // The program's own files, made by runs of it.
  ASSERT_EQ(run_novek(dir, "-cmf johansen.cmf -log earlier.log", "").code, 0);
  run_novek(dir, "", "sif\nstored.sti\nrpt\nreport.txt\n\n");
  remove_temporary_logs(dir);
  ASSERT_EQ(dir.read("earlier.log").rfind(kLogStart, 0), 0u);
  ASSERT_EQ(dir.read("report.txt").rfind("[Result]\n", 0), 0u);
  ASSERT_EQ(dir.read("stored.sti").rfind("bat  !  This runs the program in \"batch\" mode\n", 0), 0u);
  const std::string log = dir.read("earlier.log"), report = dir.read("report.txt"), stored = dir.read("stored.sti");
  enum class Way { direct, symbolic_link, hard_link };
  const struct {
    const char* what;
    std::string bytes;
    Way way;
    bool replaced;
    std::string said = "";  // after the name, when refused
  } cases[] = {
      {"an earlier LOG", log, Way::direct, true},
      {"an earlier LOG", log, Way::symbolic_link, true},
      {"an earlier Report file", report, Way::direct, true},
      {"an earlier Stored-input file", stored, Way::direct, true},
      {"an empty file", "", Way::direct, true},
      {"an empty file", "", Way::symbolic_link, true},
      {"settings of the user's", "[Result]\nuser=keep\n", Way::direct, false, kNoLog},
      {"settings of the user's", "[Result]\nuser=keep\n", Way::symbolic_link, false, kNoLog},
      {"settings of the user's", "[Result]\nuser=keep\n", Way::hard_link, false, kNoLog},
      {"the LOG's first lines and notes", log.substr(0, log.find("\n", 1) + 1) + "my notes\n", Way::direct, false,
       kNoLog},
      {"the Stored-input file's first word", "bat\ncmf\n", Way::direct, false, kNoLog},
      {"an earlier LOG", log, Way::hard_link, false, " has other names (hard links): it is not replaced."},
  };
  for (const auto& c : cases) {
    const char* how = c.way == Way::direct ? "directly" : c.way == Way::symbolic_link ? "by a symbolic link" : "by a hard link";
    SCOPED_TRACE(std::string(c.what) + " " + how);
    dir.write("target.txt", c.bytes);
    std::string name = "target.txt";
    if (c.way == Way::symbolic_link) {
      fs::create_symlink("target.txt", dir.file("run.log"));
      name = "run.log";
    }
    if (c.way == Way::hard_link) {
      fs::create_hard_link(dir.file("target.txt"), dir.file("run.log"));
      name = "run.log";
    }
    const Entries before = entries(dir);
    const RunResult r = run_novek(dir, "-cmf johansen.cmf -log " + name, "");
    const std::string said = everything_said(dir, r);
    if (c.replaced) {
      EXPECT_EQ(r.code, 0) << r.out;
      EXPECT_TRUE(has(said, "(Existing file '" + name + "' has been replaced.)")) << r.out;
      // The same file holds the run's LOG; the link is as it was.
      const Entry target = entry(dir, "target.txt");
      EXPECT_EQ(target.inode, before.at("target.txt").inode);
      EXPECT_EQ(target.bytes.rfind(kLogStart, 0), 0u);
      EXPECT_TRUE(has(target.bytes, "(The program has completed without error.)"));
      if (c.way == Way::symbolic_link) {
        EXPECT_EQ(entry(dir, "run.log"), before.at("run.log"));
      }
      // The inputs and the program's other files are as they were (the
      // run's outputs are its own).
      for (const auto& [f, e] : before) {
        if (f != "target.txt" && f.rfind("johansen", 0) != 0) {
          EXPECT_EQ(entry(dir, f), e) << f;
        }
      }
    } else {
      EXPECT_EQ(r.code, 1) << r.out;
      EXPECT_TRUE(has(said, "'" + name + "'" + c.said)) << c.said << "\n" << r.out;
      EXPECT_FALSE(has(said, "may be in use")) << r.out;
      for (const auto& [f, e] : before) EXPECT_EQ(entry(dir, f), e) << f;
    }
    fs::remove(dir.file("run.log"));
    fs::remove(dir.file("target.txt"));
    remove_temporary_logs(dir);
  }
}

// The temporary log a run keeps as its log when it ends with an error
// before a LOG file takes over (its blank first line one blank, as the
// messages write it) is a LOG of this program: a later run's LOG file
// replaces it, kept under a name of the user's or under its own.
TEST(LogFiles, ALogReplacesATemporaryLogARunKept) {
  TempDir dir;
  ASSERT_NO_FATAL_FAILURE(generate(dir));
  for (const char* name : {"kept.log", "wqxx1.log"}) {
    SCOPED_TRACE(name);
    const RunResult failed = run_novek(dir, "-cmf missing.cmf", "");
    ASSERT_EQ(failed.code, 1) << failed.out;
    ASSERT_TRUE(has(unwrapped(failed.out), "wqxx1.log'.)")) << failed.out;
    const std::string kept = dir.read("wqxx1.log");
    ASSERT_EQ(kept.rfind(" " + kLogStart, 0), 0u) << kept.substr(0, 100);
    if (std::string(name) != "wqxx1.log") fs::rename(dir.file("wqxx1.log"), dir.file(name));
    const Entry before = entry(dir, name);
    const RunResult r = run_novek(dir, std::string("-cmf johansen.cmf -log ") + name, "");
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_TRUE(has(everything_said(dir, r), "(Existing file '" + std::string(name) + "' has been replaced.)"))
        << r.out;
    const Entry after = entry(dir, name);
    EXPECT_EQ(after.inode, before.inode);
    EXPECT_EQ(after.bytes.rfind(kLogStart, 0), 0u);
    EXPECT_TRUE(has(after.bytes, "(The program has completed without error.)"));
    fs::remove(dir.file(name));
    remove_temporary_logs(dir);
  }
}

// The LOG file's name is opened once: a file put under it just before that
// opening is the one looked at (refused, as a file of the user's), and no
// later opening happens that another file put there could meet.
TEST(LogFiles, TheLogsNameIsOpenedOnce) {
  const struct {
    int opening;  // before which run.log.next is put under run.log
    bool replaced_by_user_file;
  } cases[] = {{1, true}, {2, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE("replaced before opening " + std::to_string(c.opening));
    TempDir dir;
    ASSERT_NO_FATAL_FAILURE(generate(dir));
    ASSERT_EQ(run_novek(dir, "-cmf johansen.cmf -log run.log", "").code, 0);
    dir.write("run.log.next", "[Result]\nuser=keep\n");
    const Entry earlier = entry(dir, "run.log"), user = entry(dir, "run.log.next");
    ::setenv("NOVEK_TEST_REPLACE", (std::to_string(c.opening) + ":run.log").c_str(), 1);
    const RunResult r = run_novek(dir, "-cmf johansen.cmf -log run.log", "");
    ::unsetenv("NOVEK_TEST_REPLACE");
    if (c.replaced_by_user_file) {
      EXPECT_EQ(r.code, 1) << r.out;
      EXPECT_TRUE(has(unwrapped(r.out), "'run.log'" + kNoLog)) << r.out;
      EXPECT_EQ(entry(dir, "run.log"), user);
      EXPECT_FALSE(dir.exists("run.log.next"));
    } else {
      EXPECT_EQ(r.code, 0) << r.out;
      EXPECT_EQ(entry(dir, "run.log.next"), user) << "a second opening of the name";
      EXPECT_EQ(entry(dir, "run.log").inode, earlier.inode);
      EXPECT_NE(entry(dir, "run.log").bytes, earlier.bytes);
    }
  }
}

// A LOG file named after a file the run writes (a work file of the
// simulation, the BCV file it makes for itself, an intermediate updated
// data file, the Solution file or the updated data in a fresh folder), on
// the command line or in the Command file: the run is refused with the
// clash named, and nothing is left under that name: the run's lines are
// in a temporary log, named on the terminal. An earlier LOG file under
// such a name is left empty, the same file.
TEST(LogFiles, ALogAtANameTheRunWritesLeavesNothingUnderIt) {
  TempDir dir;
  ASSERT_NO_FATAL_FAILURE(generate(dir));
  const std::string cmf = dir.read("gragg.cmf");
  const struct {
    const char* name;
    const char* way;  // -log, -lon, -los or "log file ="
    bool earlier = false;  // an earlier LOG stands under the name
  } cases[] = {
      {"gragg.dwk", "-log"}, {"gragg.ewk", "-log"},          {"gragg.iwk", "-lon"},
      {"gragg.pwk", "-log"}, {"gragg.swk", "-log"},          {"gragg.rdt", "-log"},
      {"gragg.sbt", "-log"}, {"gragg.pn0", "-log"},          {"gragg.en0", "log file ="},
      {"gragg.bcv", "-log"}, {"gragg-basedata.ud3", "-log"}, {"gragg-basedata.ud8", "-los"},
      {"gragg-basedata.ud9", "-log"}, {"gragg.sl4", "-log"}, {"gragg-basedata.upd", "log file ="},
      {"gragg.sl4", "-los"}, {"gragg.pwk", "-log", true},    {"gragg.bcv", "log file =", true},
  };
  ASSERT_EQ(run_novek(dir, "-cmf johansen.cmf -log earlier.log", "").code, 0);
  const std::string earlier_log = dir.read("earlier.log");
  fs::remove(dir.file("earlier.log"));
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + c.way + (c.earlier ? " over an earlier LOG" : ""));
    const bool in_cmf = std::string(c.way) == "log file =";
    dir.write("gragg.cmf", in_cmf ? std::string(c.way) + " " + c.name + " ;\n" + cmf : cmf);
    if (c.earlier) dir.write(c.name, earlier_log);
    const Entries before = entries(dir);
    const RunResult r =
        run_novek(dir, "-cmf gragg.cmf" + (in_cmf ? std::string() : std::string(" ") + c.way + " " + c.name), "");
    EXPECT_EQ(r.code, 1) << r.out;
    ASSERT_TRUE(dir.exists("wqxx1.log")) << r.out;
    const std::string log = unwrapped(dir.read("wqxx1.log")), out = unwrapped(r.out);
    EXPECT_EQ(dir.read("wqxx1.log").rfind(kLogStart, 0), 0u);
    EXPECT_TRUE(has(log, "is the same file as the LOG file.")) << log;
    EXPECT_TRUE(has(log, "(E-File name clash)")) << log;
    EXPECT_TRUE(has(log, "This run ended at ")) << log;
    EXPECT_TRUE(has(log, c.earlier ? "(The LOG file '" + dir.file(c.name) + "' has been emptied: this run's log is "
                                     : "(The LOG file '" + dir.file(c.name) + "' has been deleted: this run's log is "))
        << log;
    EXPECT_TRUE(has(out, std::string(std::string(c.way) == "-los" ? "(The LOG file was not kept: output has been "
                                                                   : "(Output has also been ") +
                             "written to log file '" + dir.file("wqxx1.log") + "'.)"))
        << r.out;
    if (c.earlier) {
      const Entry now = entry(dir, c.name);
      EXPECT_EQ(now.inode, before.at(c.name).inode);
      EXPECT_EQ(now.kind, fs::file_type::regular);
      EXPECT_EQ(now.bytes, "");
      fs::remove(dir.file(c.name));
    }
    EXPECT_FALSE(dir.exists(c.name));
    // Nothing else was written: the only new name is the temporary log.
    for (const auto& [f, e] : before) {
      if (f != c.name) {
        EXPECT_EQ(entry(dir, f), e) << f;
      }
    }
    for (const std::string& f : dir.files()) EXPECT_TRUE(before.count(f) != 0 || f == "wqxx1.log") << f;
    remove_temporary_logs(dir);
  }
}

// A shock file that is an output of the same run (the updated data, the
// summary, of text or Header Array shocks, with "select from" too), or
// that stands at a scratch name of the run: refused by the check of the
// names before anything is written, with the file named; every file as it
// was.
TEST(LogFiles, AShockFileTheRunWritesIsRefusedBeforeTheRunComputes) {
  TempDir dir;
  ASSERT_NO_FATAL_FAILURE(generate(dir));
  ASSERT_EQ(run_novek(dir, "-cmf gragg.cmf", "").code, 0);
  const std::string gragg = dir.read("gragg.cmf");
  dir.write("shk.txt", "15*2\n");
  dir.write("gragg.pwk", "15*2\n");
  const struct {
    const char* shock;   // the statement's right-hand side
    const char* from;    // the statement of the Command file that names the output
    const char* to;
    const char* output;  // its caption
  } cases[] = {
      {"file shk.txt", "updated file BASEDATA = gragg-basedata.upd ;", "updated file BASEDATA = shk.txt ;",
       "updated data file with logical name 'BASEDATA' 'shk.txt'"},
      {"file shk.txt", "file SUMMARY = gragg-summary.har ;", "file SUMMARY = shk.txt ;",
       "new data file with logical name 'SUMMARY' 'shk.txt'"},
      {"file \"gragg-summary.har\" header \"C036\"", "", "", "new data file with logical name 'SUMMARY' 'gragg-summary.har'"},
      {"select from file gragg-summary.har header \"C036\"", "", "",
       "new data file with logical name 'SUMMARY' 'gragg-summary.har'"},
      {"file gragg.pwk", "", "", "PWK work file 'gragg.pwk'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shock);
    std::string cmf = edited(gragg, "shock aoreg = uniform 1 ;", std::string("shock aoreg = ") + c.shock + " ;");
    if (*c.from != 0) cmf = edited(cmf, c.from, c.to);
    dir.write("gragg.cmf", cmf);
    const Entries before = entries(dir);
    const RunResult r = run_novek(dir, "-cmf gragg.cmf", "");
    const std::string out = unwrapped(r.out);
    EXPECT_EQ(r.code, 1) << r.out;
    EXPECT_TRUE(has(out, std::string("%% The ") + c.output + " is the same file as the shock file.")) << r.out;
    EXPECT_TRUE(has(out, "(E-File name clash)")) << r.out;
    EXPECT_FALSE(has(out, "(Opened new file")) << r.out;
    EXPECT_FALSE(has(out, "does not exist")) << r.out;
    EXPECT_FALSE(has(out, "not found on shock file")) << r.out;
    for (const auto& [f, e] : before) EXPECT_EQ(entry(dir, f), e) << f;
    for (const std::string& f : dir.files()) EXPECT_TRUE(before.count(f) != 0 || f.rfind("wqxx", 0) == 0) << f;
    remove_temporary_logs(dir);
  }
}

// Each refusal of a LOG file gives its one reason, once, and nothing that
// guesses at another (a file in use elsewhere, a name that is not legal,
// a file that does not exist); the file under the name is as it was.
TEST(LogFiles, EachRefusalOfALogSaysItsReasonOnce) {
  TempDir dir;
  ASSERT_NO_FATAL_FAILURE(generate(dir));
  dir.write("notes.txt", "my notes\n");
  const struct {
    const char* args;
    const char* in_cmf;  // a "log file" statement put into the Command file
    std::string reason;
  } cases[] = {
      {"-log basedata.har", "", "%% The existing file 'basedata.har' is no text file: it is not replaced."},
      {"-lon novek.axs", "", "%% The existing file 'novek.axs' is no text file: it is not replaced."},
      {"", "log file = basedata.har ;", "%% The existing file 'basedata.har' is no text file: it is not replaced."},
      {"-log notes.txt", "", "%% The existing file 'notes.txt'" + kNoLog},
      {"-log \" \"", "", "%% The file name following '-log' on the command line is blank."},
      {"-lon \"   \"", "", "%% The file name following '-lon' on the command line is blank."},
  };
  const std::string cmf = dir.read("johansen.cmf");
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.args) + c.in_cmf);
    dir.write("johansen.cmf", std::string(c.in_cmf) + "\n" + cmf);
    const Entries before = entries(dir);
    const RunResult r = run_novek(dir, std::string("-cmf johansen.cmf ") + c.args, "");
    const std::string said = everything_said(dir, r);
    EXPECT_EQ(r.code, 1) << r.out;
    EXPECT_TRUE(has(said, c.reason)) << c.reason << "\n" << said;
    // Once on the terminal and once in the log it went to, at most.
    EXPECT_LE(count_of_text(said, c.reason), 2u) << said;
    for (const char* guess : {"may be in use", "not a legal file name", "does not exist"})
      EXPECT_FALSE(has(said, guess)) << guess << "\n" << said;
    for (const auto& [f, e] : before) EXPECT_EQ(entry(dir, f), e) << f;
    remove_temporary_logs(dir);
  }
}

// As another user (nobody), in a shared folder with the sticky bit: an
// earlier LOG file of root's there, which that user may write, is refused
// with the one reason the commit of outputs gives too, and left as it was.
TEST(LogFiles, AnotherUsersLogInAStickyFolderIsRefusedWithItsReason) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
  if (testing::run_command("setpriv --version").rc != 0) GTEST_SKIP() << "needs setpriv";
  std::string why;
  const std::string exe = testing::exe_for_user(NOVEK_EXE, 65534, why);
  if (exe.empty()) GTEST_SKIP() << why;
  TempDir dir;
  ASSERT_NO_FATAL_FAILURE(generate(dir));
  ASSERT_EQ(run_novek(dir, "-cmf johansen.cmf -log root.log", "").code, 0);
  remove_temporary_logs(dir);
  ASSERT_EQ(::chmod(dir.path().c_str(), 01777), 0);
  for (const std::string& f : dir.files()) ASSERT_EQ(::chmod(dir.file(f).c_str(), 0666), 0) << f;
  const Entries before = entries(dir);
  const std::string cmd = "cd '" + dir.path() + "' && setpriv --reuid 65534 --regid 65534 --clear-groups '" + exe +
                          "' -cmf johansen.cmf -log root.log < '" + testing::empty_input() + "' > out.txt 2>&1";
  const int rc = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(rc));
  const std::string out = unwrapped(dir.read("out.txt"));
  fs::remove(dir.file("out.txt"));
  EXPECT_EQ(WEXITSTATUS(rc), 1) << out;
  EXPECT_TRUE(has(out, "%% The existing file 'root.log' cannot be replaced by this run: (Another user's file in a "
                       "folder with the sticky bit)"))
      << out;
  EXPECT_EQ(count_of_text(out, "%% The existing file"), 1u) << out;
  EXPECT_FALSE(has(out, "may be in use")) << out;
  for (const auto& [f, e] : before) EXPECT_EQ(entry(dir, f), e) << f;
  for (const std::string& f : dir.files()) EXPECT_TRUE(before.count(f) != 0 || f.rfind("wqxx", 0) == 0) << f;
  ASSERT_EQ(::chmod(dir.path().c_str(), 0700), 0);
  remove_temporary_logs(dir);
}

}  // namespace
}  // namespace novek::driver_test
