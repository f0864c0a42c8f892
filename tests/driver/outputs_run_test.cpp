// What a whole run of the example leaves under the final names of its
// outputs, whether it ends well, fails after its update has written the
// updated data, or is killed part-way: a result takes its final name only
// when the run ends without error, so a failed or killed run leaves an
// earlier good result, and every input, byte for byte as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <thread>
#include <utility>
#include <unistd.h>
#include <vector>

#include "common/runtext.h"
#include "common/command.h"
#include "driver_support.h"

namespace novek::driver_test {
namespace {

using testing::unwrapped;
using Snapshot = std::map<std::string, std::string>;  // file name -> bytes

Snapshot snapshot(const TempDir& dir) {
  Snapshot s;
  for (const std::string& f : dir.files()) s[f] = dir.read(f);
  return s;
}

bool is_log(const std::string& name) { return name.size() > 4 && name.substr(name.size() - 4) == ".log"; }

bool has(const std::string& text, const std::string& what) { return text.find(what) != std::string::npos; }

size_t count_of_text(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}


// The results of the Johansen run of the example.
const std::vector<std::string> kResults = {"johansen-basedata.upd", "johansen.sl4", "johansen.slc", "johansen-summary.har"};

void generate(const TempDir& dir) {
  const testing::CommandRun r =
      testing::run_in(dir.path(), std::string("'") + NOVEK_EXAMPLE_EXE + "' --regions 3 --commodities 5 --seed 1 --out .");
  ASSERT_EQ(r.rc, 0) << r.out;
}

// The Johansen run, made to fail at the end of its step: a shock of -500
// per cent takes levels below zero, the updated values are range-tested,
// so the run stops after the update has written and closed the updated
// data.
void fail_after_the_update(const TempDir& dir) {
  std::string cmf = dir.read("johansen.cmf");
  const std::string shock = "shock afreg = uniform 2 ;";
  const size_t at = cmf.find(shock);
  ASSERT_NE(at, std::string::npos);
  cmf.replace(at, shock.size(), "shock afreg = uniform -500 ;");
  dir.write("johansen.cmf", cmf + "range test updated values = updated ;\n");
}

// Every name in the folder that is neither in BEFORE nor a LOG file.
std::vector<std::string> new_names(const TempDir& dir, const Snapshot& before) {
  std::vector<std::string> out;
  for (const std::string& f : dir.files())
    if (!before.count(f) && !is_log(f)) out.push_back(f);
  return out;
}

TEST(RunOutputs, AFailedRunDeletesItsOutputsAndLeavesAnEarlierResult) {
  for (const bool earlier : {false, true}) {
    SCOPED_TRACE(earlier ? "over an earlier result" : "in a fresh folder");
    TempDir dir;
    generate(dir);
    if (earlier) {
      const RunResult good = run_novek(dir, "-cmf johansen.cmf", "");
      ASSERT_EQ(good.code, 0) << good.out;
      for (const std::string& f : kResults) ASSERT_TRUE(dir.exists(f)) << f;
      for (const std::string& f : dir.files()) EXPECT_FALSE(has(f, ".incomplete-")) << f;
      // A second good run replaces each result, and says so once per file
      // when the new one takes its name, after the closing report.
      const RunResult again = run_novek(dir, "-cmf johansen.cmf", "");
      ASSERT_EQ(again.code, 0) << again.out;
      const std::string out = unwrapped(again.out);
      for (const std::string& f : kResults) {
        EXPECT_FALSE(has(out, "(Existing file '" + dir.file(f) + "' has been deleted.)")) << f;
        const std::string note = "(Existing file '" + dir.file(f) + "' has been replaced.)";
        EXPECT_EQ(count_of_text(out, note), 1u) << note << "\n" << again.out;
        EXPECT_GT(out.find(note), out.find("(Minimum values for successful completion seem to be:")) << note;
      }
    }
    ASSERT_NO_FATAL_FAILURE(fail_after_the_update(dir));
    const Snapshot before = snapshot(dir);

    const RunResult r = run_novek(dir, "-cmf johansen.cmf", "");
    EXPECT_EQ(r.code, 1) << r.out;
    EXPECT_TRUE(has(r.out, "   (E-Updated value out of range)")) << r.out;
    // The earlier results stay: nothing says they were deleted or replaced.
    const std::string out = unwrapped(r.out);
    for (const std::string& f : kResults) {
      EXPECT_FALSE(has(out, "(Existing file '" + dir.file(f) + "' has been deleted.)")) << f;
      EXPECT_FALSE(has(out, "(Existing file '" + dir.file(f) + "' has been replaced.)")) << f;
    }
    // The run's own data files go, and each earlier one is said to stay,
    // only where there was one.
    for (const char* f : {"johansen-basedata.upd", "johansen-summary.har", "johansen.slc"})
      EXPECT_EQ(has(out, "(The earlier file '" + dir.file(f) + "' is kept as it was.)"), earlier) << f << "\n" << r.out;
    // The updated data were complete and closed when the run failed. The
    // file deleted is the run's temporary of each, named with the name it
    // was to take.
    for (const auto& [what, f] : {std::pair{"final updated", "johansen-basedata.upd"},
                                  std::pair{"new data", "johansen-summary.har"}}) {
      const std::string said = std::string("(%%Information. Deleted this run's incomplete ") + what + " file '" +
                               dir.file(f) + ".incomplete-";
      const size_t at = out.find(said);
      ASSERT_NE(at, std::string::npos) << f << "\n" << r.out;
      const std::string rest = out.substr(at + said.size());
      const std::string to_become = "', which was to become '" + dir.file(f) + "'.)";
      EXPECT_EQ(rest.find(to_become), rest.find_first_not_of("0123456789")) << f << "\n" << r.out;
    }

    // Every file that stood there before is byte for byte as it was (the
    // Display file, kept on the error path, is the failed run's); the only
    // new name is the Display file.
    for (const auto& [name, bytes] : before) {
      if (name == "johansen.dis" || is_log(name)) continue;
      EXPECT_EQ(dir.read(name), bytes) << name;
    }
    EXPECT_EQ(new_names(dir, before), earlier ? std::vector<std::string>{} : std::vector<std::string>{"johansen.dis"});
    EXPECT_TRUE(dir.exists("johansen.dis"));
    if (!earlier) {
      for (const std::string& f : kResults) EXPECT_FALSE(dir.exists(f)) << f;
    }
  }
}

// A Command file that names an input of the run as one of its outputs is
// refused before the input is touched, whichever check finds it: the input
// guard of the file layer for the Command file itself (read and closed
// before the LOG file is opened), the open-file check for an Auxiliary
// file, the text check of the LOG file's opener for a data file not yet
// read, the name-clash check for a data file named for the Display file.
TEST(RunOutputs, AnOutputNamedLikeAnInputIsRefusedAndTheInputKept) {
  const struct {
    const char* statement;
    const char* message;
  } cases[] = {
      {"log file = johansen.cmf ;", "is read by this run: it is never written, replaced or deleted."},
      {"log file = novek.axt ;", "(E-New file is already open in this run)"},
      // A data file is named and read only after the LOG file is opened.
      {"log file = basedata.har ;", "is no text file: it is not replaced."},
      {"display file = basedata.har ;", "(E-File name clash)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.statement);
    TempDir dir;
    generate(dir);
    std::ofstream(dir.file("johansen.cmf"), std::ios::app) << c.statement << "\n";
    const Snapshot before = snapshot(dir);
    const RunResult r = run_novek(dir, "-cmf johansen.cmf", "");
    EXPECT_EQ(r.code, 1) << r.out;
    EXPECT_TRUE(has(unwrapped(r.out), c.message)) << r.out;
    for (const auto& [name, bytes] : before) EXPECT_EQ(dir.read(name), bytes) << name;
    EXPECT_EQ(new_names(dir, before), std::vector<std::string>{}) << r.out;
  }
}

// Output names that go through a link to a folder and then ".." are
// written where the system resolves them, the folder above the link's
// target, and nothing else is touched: the files the text of the names
// seems to point at (beside the link) stay byte for byte as they were.
TEST(RunOutputs, ANameThroughALinkedFolderIsWrittenWhereTheSystemResolvesIt) {
  TempDir dir, other;
  generate(dir);
  std::filesystem::create_directory(other.file("deep"));
  ASSERT_EQ(::symlink(other.file("deep").c_str(), dir.file("sub").c_str()), 0);
  std::string cmf = dir.read("johansen.cmf");
  const struct {
    const char* statement;  // in the Command file as the example writes it
    const char* through;    // the statement that replaces it
  } names[] = {
      {"updated file BASEDATA = johansen-basedata.upd ;", "updated file BASEDATA = sub/../keep.upd ;"},
      {"solution file = johansen ;", "solution file = sub/../sol ;"},
  };
  for (const auto& n : names) {
    const size_t at = cmf.find(n.statement);
    ASSERT_NE(at, std::string::npos) << n.statement;
    cmf.replace(at, std::string(n.statement).size(), n.through);
  }
  dir.write("johansen.cmf", cmf + "display file = sub/../mine.dis ;\n");
  // Files under the names as the text reads them, and an earlier one where
  // the system reads the updated data's name.
  for (const char* f : {"keep.upd", "mine.dis", "sol.sl4", "sol.slc"}) dir.write(f, std::string("the user's ") + f);
  other.write("keep.upd", "earlier");
  const Snapshot before = snapshot(dir);

  const RunResult r = run_novek(dir, "-cmf johansen.cmf", "");
  ASSERT_EQ(r.code, 0) << r.out;
  for (const auto& [name, bytes] : before) EXPECT_EQ(dir.read(name), bytes) << name;
  for (const std::string& f : new_names(dir, before)) {
    EXPECT_FALSE(has(f, "keep") || has(f, "mine") || has(f, "sol.")) << f;
  }
  // Written where the system resolves the names, whole.
  for (const char* f : {"keep.upd", "mine.dis", "sol.sl4", "sol.slc"}) {
    EXPECT_TRUE(other.exists(f)) << f;
    EXPECT_GT(other.read(f).size(), 100u) << f;
  }
  EXPECT_NE(other.read("keep.upd"), "earlier");
  for (const std::string& f : other.files()) EXPECT_FALSE(has(f, ".incomplete-") || has(f, ".previous-")) << f;
  EXPECT_TRUE(std::filesystem::is_empty(other.file("deep")));
  EXPECT_TRUE(has(unwrapped(r.out), "(Solution file is '" + other.file("sol.sl4") + "'.)")) << r.out;

  // Two outputs whose names differ as texts but lead to one file (through
  // a link to a folder inside the run's folder, and back up) clash, and
  // the run is refused before anything is written.
  TempDir one;
  generate(one);
  std::filesystem::create_directories(one.file("a/b"));
  ASSERT_EQ(::symlink(one.file("a/b").c_str(), one.file("up").c_str()), 0);
  cmf = one.read("johansen.cmf");
  for (const auto& [from, to] : {std::pair<std::string, std::string>{"file SUMMARY = johansen-summary.har ;",
                                                                     "file SUMMARY = dup.har ;"},
                                 {"updated file BASEDATA = johansen-basedata.upd ;",
                                  "updated file BASEDATA = up/../../dup.har ;"}}) {
    const size_t at = cmf.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    cmf.replace(at, from.size(), to);
  }
  one.write("johansen.cmf", cmf);
  const Snapshot inputs = snapshot(one);
  const RunResult clash = run_novek(one, "-cmf johansen.cmf", "");
  EXPECT_EQ(clash.code, 1) << clash.out;
  EXPECT_TRUE(has(unwrapped(clash.out), "%% The new data file with logical name 'SUMMARY' 'dup.har' is the same file as the "
                                     "updated data file with logical name 'BASEDATA'."))
      << clash.out;
  for (const auto& [name, bytes] : inputs) EXPECT_EQ(one.read(name), bytes) << name;
  EXPECT_EQ(new_names(one, inputs), std::vector<std::string>{});
  EXPECT_TRUE(std::filesystem::is_empty(one.file("a/b")));
}

// The data phase opens the base data by name several times. A run whose
// base data are replaced (by rename, by the tests' setting
// NOVEK_TEST_REPLACE) between two of those openings reads one version
// throughout, the one it opened first: its results are those of a run on
// that version alone, byte for byte but for the folder and the times.
TEST(RunOutputs, AnInputReplacedBetweenTwoOpeningsIsReadInOneVersion) {
  const std::vector<std::string> results = {"johansen.sl4", "johansen.slc", "johansen-basedata.upd",
                                            "johansen-summary.har", "johansen.dis"};
  TempDir second;  // the example of another seed: other base data of the same sets
  const testing::CommandRun made =
      testing::run_in(second.path(), std::string("'") + NOVEK_EXAMPLE_EXE + "' --regions 3 --commodities 5 --seed 2 --out .");
  ASSERT_EQ(made.rc, 0) << made.out;
  // The results of a run on each version alone.
  std::map<int, std::map<std::string, std::string>> alone;
  for (const int version : {1, 2}) {
    TempDir dir;
    generate(dir);
    if (version == 2) dir.write("basedata.har", second.read("basedata.har"));
    const RunResult r = run_novek(dir, "-cmf johansen.cmf", "");
    ASSERT_EQ(r.code, 0) << r.out;
    for (const std::string& f : results) alone[version][f] = normalise(dir.read(f), dir);
  }
  for (const char* f : {"johansen.sl4", "johansen-basedata.upd"}) ASSERT_NE(alone[1][f], alone[2][f]) << f;

  const struct {
    int opening;  // before which the base data are replaced
    int read;     // the version the run must read throughout
  } cases[] = {{1, 2}, {2, 1}, {3, 1}, {6, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE("replaced before opening " + std::to_string(c.opening));
    TempDir dir;
    generate(dir);
    dir.write("basedata.har.next", second.read("basedata.har"));
    ::setenv("NOVEK_TEST_REPLACE", (std::to_string(c.opening) + ":basedata.har").c_str(), 1);
    const RunResult r = run_novek(dir, "-cmf johansen.cmf", "");
    ::unsetenv("NOVEK_TEST_REPLACE");
    ASSERT_EQ(r.code, 0) << r.out;
    ASSERT_FALSE(dir.exists("basedata.har.next")) << "never replaced";
    EXPECT_EQ(dir.read("basedata.har"), second.read("basedata.har"));
    for (const std::string& f : results) EXPECT_TRUE(normalise(dir.read(f), dir) == alone[c.read][f]) << f;
  }
}

// Starts novek on the Command file CMF in DIR, its output through a pipe
// of 4 KB whose read end OUT the caller holds: once the caller stops
// reading, the run can go on only until it has printed that much more.
pid_t start_novek(const TempDir& dir, const std::string& cmf, int& out) {
  const std::string input = testing::empty_input();
  int fd[2];
  if (::pipe(fd) != 0) return -1;
  ::fcntl(fd[1], F_SETPIPE_SZ, 4096);
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    if (::chdir(dir.path().c_str()) != 0) std::_Exit(3);
    const int in = ::open(input.c_str(), O_RDONLY);
    if (in < 0) std::_Exit(4);
    ::dup2(fd[1], 1);
    ::dup2(fd[1], 2);
    ::dup2(in, 0);
    ::close(fd[0]);
    ::close(fd[1]);
    ::execl(NOVEK_EXE, NOVEK_EXE, "-cmf", cmf.c_str(), static_cast<char*>(nullptr));
    std::_Exit(5);
  }
  ::close(fd[1]);
  out = fd[0];
  return pid;
}

// Reads the run's output until it holds TRIGGER (true) or ends (false).
bool read_until(int out, std::string& text, const std::string& trigger) {
  char buf[4096];
  while (text.find(trigger) == std::string::npos) {
    const ssize_t n = ::read(out, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    text.append(buf, static_cast<size_t>(n));
  }
  return true;
}

TEST(RunOutputs, AKilledRunLeavesOnlyNamesMarkedIncomplete) {
  TempDir dir;
  generate(dir);
  const RunResult good = run_novek(dir, "-cmf johansen.cmf", "");
  ASSERT_EQ(good.code, 0) << good.out;
  const Snapshot before = snapshot(dir);

  // The run is held at its output once it has named its Display file,
  // after it has made its Solution, SLC and Display files: its output is
  // no longer read. It is killed there.
  int out = -1;
  const pid_t pid = start_novek(dir, "johansen.cmf", out);
  ASSERT_GT(pid, 0);
  std::string text;
  const bool held = read_until(out, text, "(Display file is");
  int status = 0;
  const bool ended = ::waitpid(pid, &status, WNOHANG) == pid;
  const std::vector<std::string> at_kill = dir.files();
  if (!ended) ::kill(pid, SIGKILL);
  ASSERT_TRUE(ended || ::waitpid(pid, &status, 0) == pid);
  ::close(out);
  ASSERT_TRUE(held) << "the run never named its Display file:\n" << text;
  ASSERT_FALSE(ended) << text;
  ASSERT_TRUE(WIFSIGNALED(status));

  // The run had written outputs, all under their temporary names.
  const std::string tag = ".incomplete-" + std::to_string(pid);
  for (const char* f : {"johansen.sl4", "johansen.slc", "johansen.dis"})
    EXPECT_NE(std::find(at_kill.begin(), at_kill.end(), f + tag), at_kill.end()) << f;
  // The earlier results and the inputs are as they were; every other name
  // says it is incomplete.
  for (const auto& [name, bytes] : before) EXPECT_EQ(dir.read(name), bytes) << name;
  const std::vector<std::string> left = new_names(dir, before);
  EXPECT_FALSE(left.empty());
  for (const std::string& f : left) EXPECT_TRUE(has(f, tag)) << f;
}

// ---- the names of a run's files against each other ---------------------------

// The regular files of the folder and their bytes (a FIFO is never opened).
Snapshot regular_files(const TempDir& dir) {
  Snapshot s;
  for (const std::string& f : dir.files())
    if (std::filesystem::is_regular_file(dir.file(f))) s[f] = dir.read(f);
  return s;
}

// TEXT with the first FROM replaced by TO.
std::string edited(std::string text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// The example with the outputs of its Gragg run (Solution file "gragg",
// with subtotals): the Solution, SLC, Extrapolation Accuracy and Display
// files, the summary and the updated data.
void earlier_gragg(const TempDir& dir) {
  generate(dir);
  const RunResult r = run_novek(dir, "-cmf gragg.cmf", "");
  ASSERT_EQ(r.code, 0) << r.out;
  for (const char* f : {"gragg.sl4", "gragg.slc", "gragg.xac", "gragg.dis", "gragg-basedata.upd", "gragg-summary.har"})
    ASSERT_TRUE(dir.exists(f)) << f;
}

// Every file of BEFORE is byte for byte as it was, and the only new names
// are temporary logs and those of MAY_BE_NEW; the new names are removed.
void expect_untouched(const TempDir& dir, const Snapshot& before, const std::vector<std::string>& may_be_new) {
  for (const auto& [name, bytes] : before) EXPECT_TRUE(dir.read(name) == bytes) << name << " changed";
  for (const std::string& f : dir.files()) {
    if (before.count(f) != 0 || !std::filesystem::is_regular_file(dir.file(f))) continue;
    EXPECT_TRUE(f.rfind("wqxx", 0) == 0 || std::find(may_be_new.begin(), may_be_new.end(), f) != may_be_new.end())
        << "new file " << f;
    std::filesystem::remove(dir.file(f));
  }
}

// A LOG file named after a file of the Gragg run, on the command line
// (-log, -lon) or in the Command file: an earlier output of each text kind,
// an input of each kind (the Command file, a data file, an Auxiliary file,
// the text and the Header Array shock files, a file an extra statement
// reads) and a scratch name (free, or holding a file saved there). Each run
// is refused with the file named, and every file is byte for byte as it
// was; where its name was free, the name check refuses the scratch name or
// the shock file, and the LOG file made there is not left.
TEST(RunOutputs, ALogNamedAfterAFileOfTheRunIsRefusedAndTheFileKept) {
  TempDir dir;
  ASSERT_NO_FATAL_FAILURE(earlier_gragg(dir));
  dir.write("shk.har", dir.read("basedata.har"));
  dir.write("xin.har", dir.read("basesets.har"));
  dir.write("shk.txt", "15*2\n");
  dir.write("gragg.sbt", "saved\n");
  std::string cmf = dir.read("gragg.cmf");
  cmf = edited(cmf, "shock aoreg = uniform 1 ;", "shock aoreg = file shk.txt ;");
  cmf = edited(cmf, "shock afreg = uniform 2 ;", "shock afreg = file shk.har header \"SHK\" ;");
  cmf += "xfile (old) xin \"xin.har\" ;\nxset XREG read elements from file xin header \"S001\" ;\n";
  const std::string no_log = " is no log or report of this program: it is not replaced.";
  const std::string no_text = " is no text file: it is not replaced.";
  const struct {
    const char* name;
    std::string said, said_in_cmf;  // after the name, for -log and -lon, and for the Command file
    bool missing = false;           // the file is removed first (the LOG file is made)
  } cases[] = {
      {"gragg.xac", no_log, no_log},
      {"gragg.dis", no_log, no_log},
      {"gragg.cmf", " is the same file as the Command file.", " is read by this run: it is never written, replaced or deleted."},
      {"basedata.har", no_text, no_text},
      {"novek.axs", no_text, ": this file is already in use in this run and would be deleted."},
      {"shk.txt", no_log, no_log},
      {"shk.har", no_text, no_text},
      {"xin.har", no_text, no_text},
      {"gragg.sbt", no_log, no_log},
      {"gragg.pwk", " is the same file as the LOG file.", " is the same file as the LOG file.", true},
      {"shk.txt", " is the same file as the shock file.", " is the same file as the shock file.", true},
  };
  for (const auto& c : cases) {
    for (const std::string way : {"-log", "-lon", "log file ="}) {
      SCOPED_TRACE(std::string(c.name) + (c.missing ? " (missing) " : " ") + way);
      const bool in_cmf = way == "log file =";
      dir.write("gragg.cmf", in_cmf ? way + " " + c.name + " ;\n" + cmf : cmf);
      const bool existed = dir.exists(c.name);
      const std::string kept = existed ? dir.read(c.name) : std::string();
      if (c.missing) std::filesystem::remove(dir.file(c.name));
      const Snapshot before = regular_files(dir);
      const RunResult r = run_novek(dir, "-cmf gragg.cmf" + (in_cmf ? std::string() : " " + way + " " + c.name), "");
      EXPECT_EQ(r.code, 1) << r.out;
      // Where the message went: the terminal, the LOG file made, or the
      // temporary log.
      std::string text = r.out;
      for (const std::string& f : dir.files())
        if (before.count(f) == 0 && std::filesystem::is_regular_file(dir.file(f))) text += dir.read(f);
      text = unwrapped(text);
      const std::string said = in_cmf ? c.said_in_cmf : c.said;
      EXPECT_TRUE(has(text, "'" + std::string(c.name) + "'" + said) || has(text, "'" + dir.file(c.name) + "'" + said))
          << said << "\n" << r.out;
      // A run refused at the start replaces nothing; one that fails later
      // keeps its Display file with what it displayed, as a failed run
      // does, and nothing else.
      const std::string display_replaced = "(Existing file '" + dir.file("gragg.dis") + "' has been replaced.)";
      if (c.missing && has(text, display_replaced)) {
        EXPECT_EQ(count_of_text(text, "(Existing file '"), count_of_text(text, display_replaced)) << r.out;
        dir.write("gragg.dis", before.at("gragg.dis"));
      } else {
        EXPECT_FALSE(has(text, "(Existing file '")) << r.out;
      }
      EXPECT_EQ(dir.exists(c.name), !c.missing);
      expect_untouched(dir, before, {});
      if (c.missing && existed) dir.write(c.name, kept);
    }
  }
}

// Every output the Command file names (the summary, the updated data, the
// Display file, a file of an extra statement) given the name of a scratch
// file of the Gragg run (the BCV file it makes for itself, its work files,
// the intermediate updated data): with the subtotals, and without them,
// when the subtotals' work files are no scratch names of the run. A
// scratch name is refused by the name check, before anything is written;
// any other name is the output's, which the run leaves. (The Solution and
// SLC files end in ".sl4" and ".slc", which no scratch name does.)
TEST(RunOutputs, AnOutputNamedAfterAScratchFileIsRefused) {
  TempDir dir;
  ASSERT_NO_FATAL_FAILURE(earlier_gragg(dir));
  const std::string gragg = dir.read("gragg.cmf");
  const struct {
    const char* output;
    std::string (*named)(const std::string& cmf, const std::string& name);
  } outputs[] = {
      {"summary", [](const std::string& t, const std::string& n) {
         return edited(t, "file SUMMARY = gragg-summary.har ;", "file SUMMARY = " + n + " ;");
       }},
      {"updated data", [](const std::string& t, const std::string& n) {
         return edited(t, "updated file BASEDATA = gragg-basedata.upd ;", "updated file BASEDATA = " + n + " ;");
       }},
      {"Display file", [](const std::string& t, const std::string& n) { return t + "display file = " + n + " ;\n"; }},
      {"extra statement's file", [](const std::string& t, const std::string& n) {
         return t + "xfile (new) xout \"" + n + "\" ;\nxwrite C00037 to file xout header \"XC37\" ;\n";
       }},
  };
  const struct {
    const char* name;
    bool subtotals_only;  // a scratch name only of a run with subtotals
  } scratch[] = {{"gragg.bcv", false},          {"gragg.pwk", false},          {"gragg.swk", false},
                 {"gragg.dwk", false},          {"gragg.rdt", false},          {"gragg.uwk", false},
                 {"gragg.iwk", false},          {"gragg.ewk", false},          {"gragg.sbt", true},
                 {"gragg.pn0", true},           {"gragg.en0", true},           {"gragg-basedata.ud3", false},
                 {"gragg-basedata.ud5", false}, {"gragg-basedata.ud9", false}};
  for (const bool subtotals : {true, false}) {
    std::string cmf = gragg;
    if (!subtotals) {
      cmf = edited(cmf, "subtotal aoreg = effect of aoreg ;\n", "");
      cmf = edited(cmf, "subtotal afreg = effect of afreg ;\n", "");
    }
    for (const auto& o : outputs) {
      for (const auto& sc : scratch) {
        SCOPED_TRACE(std::string(o.output) + " " + sc.name + (subtotals ? " with subtotals" : " without subtotals"));
        dir.write("gragg.cmf", o.named(cmf, sc.name));
        const Snapshot before = regular_files(dir);
        const RunResult r = run_novek(dir, "-cmf gragg.cmf", "");
        const bool refused = subtotals || !sc.subtotals_only;
        if (refused) {
          EXPECT_EQ(r.code, 1) << r.out;
          EXPECT_TRUE(has(unwrapped(r.out), "is the same file as the")) << r.out;
          EXPECT_TRUE(has(r.out, "(E-File name clash)")) << r.out;
          EXPECT_FALSE(dir.exists(sc.name));
          expect_untouched(dir, before, {});
        } else {
          EXPECT_EQ(r.code, 0) << r.out;
          EXPECT_TRUE(dir.exists(sc.name));
          std::filesystem::remove(dir.file(sc.name));
          for (const std::string& f : dir.files())
            if (f.rfind("wqxx", 0) == 0) std::filesystem::remove(dir.file(f));
        }
      }
    }
  }
}

// A device node, a directory or a FIFO at a scratch name of the Gragg run
// (its BCV file, its DWK, SWK and SBT work files, its intermediate updated
// data): the run is refused before it writes anything, with the name and
// what stands there; the thing at the name and every earlier output are as
// they were.
TEST(RunOutputs, AScratchNameHeldByANonRegularFileIsRefusedBeforeAnythingIsWritten) {
  TempDir dir;
  ASSERT_NO_FATAL_FAILURE(earlier_gragg(dir));
  const char* names[] = {"gragg.bcv", "gragg.dwk", "gragg.swk", "gragg.sbt", "gragg-basedata.ud5"};
  enum class Held { node, directory, fifo };
  for (const char* name : names) {
    for (const Held held : {Held::node, Held::directory, Held::fifo}) {
      const std::string path = dir.file(name);
      const char* what = held == Held::node ? "character device" : held == Held::directory ? "directory" : "FIFO (named pipe)";
      SCOPED_TRACE(std::string(name) + " held by a " + what);
      if (held == Held::node && ::mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) {
        // The test may make no device node here: the other kinds stand.
        continue;
      }
      if (held == Held::directory) {
        ASSERT_TRUE(std::filesystem::create_directory(path));
      }
      if (held == Held::fifo) {
        ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
      }
      const Snapshot before = regular_files(dir);
      const RunResult r = run_novek(dir, "-cmf gragg.cmf", "");
      EXPECT_EQ(r.code, 1) << r.out;
      const std::string out = unwrapped(r.out);
      EXPECT_TRUE(has(out, "%% The name '" + std::string(name) + "' of the") ||
                  has(out, "%% The name '" + path + "' of the"))
          << r.out;
      EXPECT_TRUE(has(out, std::string("stands for a ") + what + ", not a regular file:")) << r.out;
      EXPECT_TRUE(has(r.out, "(E-Scratch file name not a regular file)")) << r.out;
      EXPECT_FALSE(has(out, "(Opened new file")) << r.out;
      struct stat st {};
      ASSERT_EQ(::lstat(path.c_str(), &st), 0);
      EXPECT_TRUE(held == Held::node        ? S_ISCHR(st.st_mode)
                  : held == Held::directory ? S_ISDIR(st.st_mode)
                                            : S_ISFIFO(st.st_mode));
      if (held == Held::directory) {
        EXPECT_TRUE(std::filesystem::is_empty(path));
      }
      expect_untouched(dir, before, {});
      std::filesystem::remove(path);
    }
  }
}

}  // namespace
}  // namespace novek::driver_test
