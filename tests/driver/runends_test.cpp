// How a run of the generated example ends: the error-exit line " %% The
// run stopped with the error '...'." comes exactly when the error's own
// messages gave no "%% " line; a LOG file asked for on the command line
// holds the whole run even when the terminal cannot be written; a
// temporary log outlives a run only as its log, named on the terminal;
// control bytes of a damaged input or of a file name reach the terminal
// and the LOG file escaped.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "common/command.h"
#include "common/otheruser.h"
#include "driver_support.h"

namespace novek::driver_test {
namespace {

// The example of 3 regions and 5 commodities in DIR.
void generate(const TempDir& dir) {
  const testing::CommandRun r =
      testing::run_in(dir.path(), std::string("'") + NOVEK_EXAMPLE_EXE + "' --regions 3 --commodities 5 --seed 1 --out .");
  ASSERT_EQ(r.rc, 0) << r.out;
}

// The example's folder, made once for the tests of this file; each test
// works in a copy of it.
const TempDir& example() {
  static const TempDir dir;
  static const bool made = (generate(dir), true);
  (void)made;
  return dir;
}

void copy_example(const TempDir& to) {
  for (const std::string& f : example().files()) to.write(f, example().read(f));
}

size_t count_of(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// The lines of TEXT with LINE inserted after line N (0: before the first).
std::string insert_line(const std::string& text, size_t n, const std::string& line) {
  size_t at = 0;
  for (size_t k = 0; k < n && at != std::string::npos; ++k) {
    at = text.find('\n', at);
    if (at != std::string::npos) ++at;
  }
  if (at == std::string::npos) at = text.size();
  return text.substr(0, at) + line + "\n" + text.substr(at);
}

std::vector<std::string> temporary_logs(const TempDir& dir) {
  std::vector<std::string> r;
  for (const std::string& f : dir.files())
    if (f.rfind("wqx", 0) == 0) r.push_back(f);
  return r;
}

// ---- the error-exit line ------------------------------------------------

struct ExitLineCase {
  const char* name;
  const char* cmf_lines;  // added at the end of johansen.cmf (its second shock dropped)
  size_t after_line;      // 0: at the end; else inserted after this line
  const char* args;       // the command line
  const char* error;      // the error the run stops with
  const char* own;        // the error's own "%% " line, "" for none
  const char* input = "";  // standard input
  const char* before = "";  // a line the run shows before the error ("" for none)
};

void PrintTo(const ExitLineCase& c, std::ostream* os) { *os << c.name; }

class ErrorExitLine : public ::testing::TestWithParam<ExitLineCase> {};

TEST_P(ErrorExitLine, ComesExactlyWhenTheErrorGaveNoMessageOfItsOwn) {
  const ExitLineCase& c = GetParam();
  TempDir dir;
  copy_example(dir);
  std::string cmf = dir.read("johansen.cmf");
  const size_t shock = cmf.find("shock afreg = uniform 2 ;\n");
  ASSERT_NE(shock, std::string::npos);
  cmf.erase(shock, std::string("shock afreg = uniform 2 ;\n").size());
  cmf = c.after_line == 0 ? cmf + c.cmf_lines : insert_line(cmf, c.after_line, c.cmf_lines);
  dir.write("run.cmf", cmf);
  const RunResult r = run_novek(dir, c.args, c.input);
  EXPECT_EQ(r.code, 1) << r.out;
  EXPECT_NE(r.out.find(std::string("(") + c.error + ")"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find(c.before), std::string::npos) << r.out;
  // The line is " %% The run stopped with the error 'E-...'.", broken
  // before the error's text when it does not fit.
  const std::string exit_line = " %% The run stopped with the error";
  const size_t at = r.out.find(exit_line);
  if (*c.own) {
    EXPECT_NE(r.out.find(c.own), std::string::npos) << r.out;
    EXPECT_EQ(at, std::string::npos) << r.out;
  } else {
    EXPECT_EQ(count_of(r.out, exit_line), 1u) << r.out;
    ASSERT_NE(at, std::string::npos) << r.out;
    // After the trace of the main program, naming the error.
    EXPECT_GT(at, r.out.find("(ERROR RETURN FROM ROUTINE: Main Program)")) << r.out;
    const size_t named = r.out.find(std::string("'") + c.error + "'.", at);
    EXPECT_LE(named, at + exit_line.size() + 8) << r.out.substr(at, 200);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ErrorExitLine,
    ::testing::Values(
        // A line of information just before an error that says nothing of
        // its own.
        ExitLineCase{"InformationThenShockFileMissing",
                     "statements to shock variable with none exogenous are ok = yes ;\n"
                     "shock psave = select from file nosuch.shk ;\n",
                     0, "-cmf run.cmf", "E-Shock file not opened", ""},
        ExitLineCase{"InformationThenShockValueNotAsExpected",
                     "statements to shock variable with none exogenous are ok = yes ;\n"
                     "shock psave = select from uniform 1 ;\n",
                     0, "-cmf run.cmf", "E-problem converting character to real in shock command", ""},
        // The wrong statement is reported as the reading goes on; the
        // reading's own error, wherever the statement stands, says
        // nothing more than where to look.
        ExitLineCase{"UnknownKeywordNinthStatement", "frobnicate = yes ;", 8, "-cmf run.cmf",
                     "E-Error in command file input", ""},
        ExitLineCase{"UnknownKeywordLastStatement", "frobnicate = yes ;\n", 0, "-cmf run.cmf",
                     "E-Error in command file input", ""},
        // An answer refused and asked for again: its "%% " message is not
        // that of the error at the end of the input that follows.
        ExitLineCase{"AnswerAskedAgainThenEndOfInput", "", 0, "", "E--END OF FILE DURING READ", "",
                     "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"
                     "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\n",
                     "%% Your answer is longer than 80 characters."},
        ExitLineCase{"EndOfInputAtOnce", "", 0, "", "E--END OF FILE DURING READ", ""},
        // Errors with a message of their own.
        ExitLineCase{"ShockValueNotANumber", "shock afreg = uniform abc ;\n", 0, "-cmf run.cmf",
                     "E-problem converting character to real in shock command",
                     "%% Expected a real number but found 'abc'."},
        ExitLineCase{"DisplayWidthOutOfRange", "display width = 10 ;\n", 0, "-cmf run.cmf",
                     "E-Unexpected input in non-recovery mode", "%% Display width must be between 70 and 200."},
        ExitLineCase{"LogFileIsTheCommandFile", "", 0, "-cmf run.cmf -log run.cmf", "E-LOG file is an input file",
                     "%% The LOG file '"}),
    [](const ::testing::TestParamInfo<ExitLineCase>& i) { return std::string(i.param.name); });

// ---- the LOG file and the temporary log ------------------------------------

// Runs novek with ARGS in DIR, standard input an empty file, after the
// shell command BEFORE and with REDIRECT for its standard output and error
// (none: both through a pipe to the test, which drops what comes); the exit
// code (-1 when it did not exit).
int run_in_shell(const TempDir& dir, const std::string& before, const std::string& args, const std::string& redirect,
                 const std::string& exe = NOVEK_EXE) {
  const std::string cmd = "cd '" + dir.path() + "' && (" + before + " '" + exe + "' " + args + " < '" +
                          testing::empty_input() + "' " + redirect + ")";
  if (redirect.empty()) return testing::run_command(cmd).rc;
  const int rc = std::system(cmd.c_str());
  return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

// The files DIR holds beyond the example's.
std::vector<std::string> new_files(const TempDir& dir) {
  const std::vector<std::string> left = dir.files(), inputs = example().files();
  std::vector<std::string> extra;
  std::set_difference(left.begin(), left.end(), inputs.begin(), inputs.end(), std::back_inserter(extra));
  return extra;
}

// The LOG file of the example's Johansen run with "-lon run.log" and a
// terminal that works, its folder and times replaced by marks.
const std::string& log_of_a_sound_run() {
  static const std::string* log = [] {
    TempDir dir;
    copy_example(dir);
    EXPECT_EQ(run_in_shell(dir, "", "-cmf johansen.cmf -lon run.log", "> out.txt 2>&1"), 0);
    return new std::string(normalise(dir.read("run.log"), dir));
  }();
  return *log;
}

struct TerminalCase {
  const char* name;
  const char* key;       // -lon or -log
  const char* redirect;  // of the run's standard output and error ("FULL" a node of the full device)
};

void PrintTo(const TerminalCase& c, std::ostream* os) { *os << c.name; }

class TerminalThatCannotBeWritten : public ::testing::TestWithParam<TerminalCase> {};

// A run that asks for run.log on its command line, with standard output
// full or closed: its LOG file holds the whole run. With -lon the run needs
// no terminal and completes, its LOG file as that of a run whose terminal
// works; with -log the terminal's failure ends it with an error as soon as
// the LOG file has taken over the lines so far.
TEST_P(TerminalThatCannotBeWritten, LeavesTheWholeRunInTheLog) {
  const TerminalCase& c = GetParam();
  TempDir dir, aside;
  copy_example(dir);
  std::string redirect = c.redirect;
  if (const size_t at = redirect.find("FULL"); at != std::string::npos) {
    // A node of the test's own, beside the run's folder: every write to it
    // fails as on a full disk.
    const std::string full = aside.file("full");
    if (::mknod(full.c_str(), S_IFCHR | 0666, makedev(1, 7)) != 0) GTEST_SKIP() << "the test may make no device node";
    redirect.replace(at, 4, "'" + full + "'");
  }
  const bool only_log = std::string(c.key) == "-lon";
  const int code = run_in_shell(dir, "", std::string("-cmf johansen.cmf ") + c.key + " run.log", redirect);
  EXPECT_EQ(temporary_logs(dir), std::vector<std::string>{});
  ASSERT_TRUE(dir.exists("run.log"));
  const std::string log = normalise(dir.read("run.log"), dir);
  if (only_log) {
    EXPECT_EQ(code, 0) << log.substr(log.size() > 3000 ? log.size() - 3000 : 0);
    EXPECT_EQ(log, log_of_a_sound_run());
    return;
  }
  EXPECT_EQ(code, 1);
  EXPECT_EQ(new_files(dir), std::vector<std::string>{"run.log"});
  EXPECT_EQ(log.find("\n This Vantrel log file was created at <TIME> by the program"), 0u) << log.substr(0, 300);
  expect_in_order(log, {"  (Processing command line options.)", "  (Opening log file 'run.log')",
                        " (Opened new file '<DIR>/run.log'.)", "   **ERROR during write to unit *",
                        "   (E-WRITE ERROR in WQTOW)", "   (ERROR RETURN FROM ROUTINE: Main Program)",
                        "  (The program terminated with an error.)", "  This run ended at <TIME>"});
}

INSTANTIATE_TEST_SUITE_P(Cases, TerminalThatCannotBeWritten,
                         ::testing::Values(TerminalCase{"LogOnlyOutputFull", "-lon", "> FULL 2>&1"},
                                           TerminalCase{"LogOnlyOutputClosed", "-lon", ">&- 2>&-"},
                                           TerminalCase{"LogOutputFull", "-log", "> FULL 2>&1"},
                                           TerminalCase{"LogOutputClosed", "-log", ">&- 2>&-"},
                                           TerminalCase{"LogOutputClosedErrorFull", "-log", ">&- 2>FULL"}),
                         [](const ::testing::TestParamInfo<TerminalCase>& i) { return std::string(i.param.name); });

// Runs novek with ARGS in DIR, its standard output and error through a
// pipe whose reader takes the first READ bytes (none: the reader is gone
// before the run starts) and goes away, as "| head -c 1" does; SIGPIPE at
// its default action in the run, whatever the test runner's setting. The
// exit code (-1 when it did not exit).
int run_into_a_closed_pipe(const TempDir& dir, const std::vector<std::string>& args, size_t read) {
  int fd[2], in[2];
  if (::pipe(fd) != 0) return -1;
  if (::pipe(in) != 0) return -1;
  ::close(in[1]);  // standard input at its end at once
  // A small pipe: a reader that has gone after READ bytes is gone before
  // the run has written all it writes.
  ::fcntl(fd[1], F_SETPIPE_SZ, 4096);
  if (read == 0) ::close(fd[0]);
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::signal(SIGPIPE, SIG_DFL);
    if (::chdir(dir.path().c_str()) != 0) std::_Exit(3);
    ::dup2(in[0], 0);
    ::close(in[0]);
    ::dup2(fd[1], 1);
    ::dup2(fd[1], 2);
    if (read != 0) ::close(fd[0]);
    ::close(fd[1]);
    std::vector<char*> argv{const_cast<char*>(NOVEK_EXE)};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(NOVEK_EXE, argv.data());
    std::_Exit(5);
  }
  ::close(fd[1]);
  ::close(in[0]);
  if (read != 0) {
    std::vector<char> got(read);
    size_t have = 0;
    while (have < read) {
      const ssize_t n = ::read(fd[0], got.data() + have, read - have);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      have += static_cast<size_t>(n);
    }
    ::close(fd[0]);
  }
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// With -lon (or -los) a run needs no terminal: standard output through a
// pipe whose reader has gone, at once or after the first byte, never ends
// it; it completes, its LOG file as that of a run whose terminal works.
// With -log the reader's going is a stop from outside, as docs/files-and-commits.md says:
// exit 1 and the stop line closing the LOG file.
TEST(TerminalThatCannotBeWritten, APipeWhoseReaderHasGone) {
  const struct {
    const char* key;
    size_t read;
  } cases[] = {{"-lon", 0}, {"-lon", 1}, {"-los", 1}, {"-log", 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " after " + std::to_string(c.read) + " bytes read");
    TempDir dir;
    copy_example(dir);
    const int code = run_into_a_closed_pipe(dir, {"-cmf", "johansen.cmf", c.key, "run.log"}, c.read);
    EXPECT_EQ(temporary_logs(dir), std::vector<std::string>{});
    if (std::string(c.key) != "-log") {
      ASSERT_TRUE(dir.exists("run.log"));
      const std::string log = normalise(dir.read("run.log"), dir);
      EXPECT_EQ(code, 0) << log.substr(log.size() > 3000 ? log.size() - 3000 : 0);
      EXPECT_EQ(log, log_of_a_sound_run());
      continue;
    }
    // The stop may come before the LOG file has taken over (no log left)
    // or after (the LOG file closed by the stop line).
    EXPECT_EQ(code, 1);
    if (!dir.exists("run.log")) {
      EXPECT_EQ(new_files(dir), std::vector<std::string>{});
      continue;
    }
    EXPECT_EQ(new_files(dir), std::vector<std::string>{"run.log"});
    const std::string log = dir.read("run.log");
    const std::string stop = "\n %% The run was stopped by the signal SIGPIPE.\n\n (The program terminated with an error.)\n\n";
    ASSERT_GE(log.size(), stop.size());
    EXPECT_EQ(log.substr(log.size() - stop.size()), stop) << log.substr(log.size() > 3000 ? log.size() - 3000 : 0);
  }
}

struct EarlyEndCase {
  const char* name;
  const char* before;  // shell command before the run ("" for none)
  const char* args;
  const char* error;     // the error the terminal shows ("" when it shows nothing)
  bool log_is_a_folder;  // the LOG file's name taken by a folder, as by the run that won a clash
  bool kept;             // the temporary log stays as the run's log
};

void PrintTo(const EarlyEndCase& c, std::ostream* os) { *os << c.name; }

class RunEndingEarly : public ::testing::TestWithParam<EarlyEndCase> {};

// A run that ends before a LOG file has taken over from the temporary log
// leaves nothing of its own but that log, kept and named on the terminal,
// or not even that: when its command line is refused, whether or not it
// asks for a LOG file (the refusals of -log and -lon without -cmf or -sti,
// or with each other, are among the switch cases of switches_test.cpp), or
// when no file may grow (as on a full disk).
TEST_P(RunEndingEarly, KeepsTheTemporaryLogOnlyAsTheNamedLogOfTheRun) {
  const EarlyEndCase& c = GetParam();
  TempDir dir;
  copy_example(dir);
  if (c.log_is_a_folder) std::filesystem::create_directory(dir.file("run.log"));
  const bool terminal = *c.error != '\0';
  EXPECT_EQ(run_in_shell(dir, c.before, c.args, terminal ? "> out.txt 2>&1" : ""), 1);
  std::vector<std::string> left = {"wqxx1.log"};
  if (!c.kept) left.clear();
  if (c.log_is_a_folder) left.push_back("run.log");
  if (terminal) left.push_back("out.txt");
  std::sort(left.begin(), left.end());
  EXPECT_EQ(new_files(dir), left);
  if (!terminal) return;
  const std::string out = normalise(dir.read("out.txt"), dir);
  expect_in_order(out, {std::string("   (") + c.error + ")", "   (ERROR RETURN FROM ROUTINE: Main Program)",
                        "  (The program terminated with an error.)"});
  if (c.kept) {
    // The caption and the name, on one line or two.
    expect_in_order(out, {" (Output has also been written to log file", "'<DIR>/wqxx1.log'.)"});
    const std::string log = normalise(dir.read("wqxx1.log"), dir);
    expect_in_order(log, {std::string("   (") + c.error + ")", "  (The program terminated with an error.)",
                          "  This run ended at <TIME>"});
  } else {
    EXPECT_EQ(out.find("wqx"), std::string::npos) << out;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RunEndingEarly,
    ::testing::Values(
        EarlyEndCase{"LogIsTheCommandFile", "", "-cmf johansen.cmf -log johansen.cmf", "E-LOG file is an input file",
                     false, false},
        EarlyEndCase{"LogTwice", "", "-cmf johansen.cmf -log a.log -log b.log", "E-Repeated key on command line",
                     false, false},
        EarlyEndCase{"UnexpectedWordAfterLog", "", "-cmf johansen.cmf -log a.log -foo x",
                     "E-Unexpected word on command line", false, false},
        EarlyEndCase{"UnexpectedWordBeforeLog", "", "-foo x -cmf johansen.cmf -log a.log",
                     "E-Unexpected word on command line", false, false},
        EarlyEndCase{"LogNameMissing", "", "-cmf johansen.cmf -log", "E-File name missing on command line", false,
                     false},
        EarlyEndCase{"LogNameTooLong", "",
                     "-cmf johansen.cmf -LOG aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"
                     "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"
                     "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa",
                     "E-File name too long on command line", false, false},
        // The command line asks for no LOG file: its refusal leaves no log
        // all the same, as `novek --help` leaves none.
        EarlyEndCase{"NoLogAsked", "", "-cmf johansen.cmf -foo x", "E-Unexpected word on command line", false, false},
        EarlyEndCase{"HelpAsked", "", "--help", "E-Unexpected word on command line", false, false},
        // The LOG file cannot be opened: the terminal works and names the
        // temporary log, which holds the run.
        EarlyEndCase{"LogNameTaken", "", "-cmf johansen.cmf -log run.log", "E-Unexpected input in non-recovery mode",
                     true, true},
        EarlyEndCase{"NoFileMayGrow", "ulimit -f 0;", "-cmf johansen.cmf -log run.log", "", false, false}),
    [](const ::testing::TestParamInfo<EarlyEndCase>& i) { return std::string(i.param.name); });

// The two ends of a run whose log is not where its command line asks:
// a silent run (-los) whose LOG file is refused, its name taken by a
// folder, keeps its lines in the temporary log and names it on the
// terminal, which shows nothing else of the run; a working folder in
// which the temporary log cannot be made (read-only to the user that
// runs, whatever LOG file is named elsewhere) ends the run with a line
// that names that folder and the system's reason.
TEST(LogNotWhereAsked, TheTerminalNamesTheLogOrTheFolderThatRefusedIt) {
  // A folder read-only to the run: root is let through by the system, so
  // a run as root runs as the unprivileged user instead.
  const bool root = ::geteuid() == 0;
  const bool can_drop = testing::run_command("setpriv --version").rc == 0;
  const std::string as_user = root ? "setpriv --reuid 65534 --regid 65534 --clear-groups" : "";
  std::string why;
  const std::string users_exe = root ? testing::exe_for_user(NOVEK_EXE, 65534, why) : std::string(NOVEK_EXE);
  if (users_exe.empty()) GTEST_SKIP() << why;
  const struct {
    const char* name;
    const char* args;
    bool read_only;  // the working folder (the writable folder "w" beside it for the LOG file and the terminal)
    std::vector<std::string> lines;  // on the terminal, in this order ("<DIR>" the working folder)
    std::vector<std::string> left;   // new names in the working folder
  } cases[] = {
      {"silent run, LOG name taken by a folder", "-cmf johansen.cmf -los run.log", false,
       {" (The LOG file was not opened: output has been written to log file", "'<DIR>/wqxx1.log'.)"},
       {"run.log", "w", "wqxx1.log"}},
      {"read-only folder, LOG file in a writable one", "-cmf johansen.cmf -log w/run.log", true,
       {" %% Unable to create the temporary log file in the working folder", "'<DIR>'", "(Permission denied)",
        "   (E-Unable to open temporary log file)", "  (The program terminated with an error.)"},
       {"w"}},
      {"read-only folder, no LOG file", "-cmf johansen.cmf", true,
       {" %% Unable to create the temporary log file in the working folder", "'<DIR>'", "(Permission denied)",
        "   (E-Unable to open temporary log file)"},
       {"w"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.read_only && root && !can_drop) {
      ADD_FAILURE() << "a run as root needs setpriv to run as another user";
      continue;
    }
    TempDir dir;
    copy_example(dir);
    std::filesystem::create_directory(dir.file("w"));
    std::filesystem::permissions(dir.file("w"), std::filesystem::perms::all);
    if (!c.read_only) std::filesystem::create_directory(dir.file("run.log"));
    if (c.read_only)
      std::filesystem::permissions(dir.path(),
                                   std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec |
                                       std::filesystem::perms::group_read | std::filesystem::perms::group_exec |
                                       std::filesystem::perms::others_read | std::filesystem::perms::others_exec);
    const int code = run_in_shell(dir, c.read_only ? as_user : "", c.args, "> w/out.txt 2>&1",
                                  c.read_only ? users_exe : std::string(NOVEK_EXE));
    std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_all);
    EXPECT_EQ(code, 1);
    const std::string out = normalise(dir.read("w/out.txt"), dir);
    expect_in_order(out, c.lines);
    EXPECT_EQ(new_files(dir), c.left);
    if (!c.read_only) {
      // The terminal of the silent run shows only that line; the
      // temporary log holds the refusal and the end of the run.
      EXPECT_EQ(out.find("%%"), std::string::npos) << out;
      expect_in_order(normalise(dir.read("wqxx1.log"), dir),
                      {" %% The name 'run.log'", "stands for a directory, not a regular file: it is not opened.",
                       "   (E-Unexpected input in non-recovery mode)", "  (The program terminated with an error.)",
                       "  This run ended at <TIME>"});
    }
  }
}

// A LOG file whose first write fails (a node of the full device, the
// test's own, given as the LOG file: every write to it fails as on a full
// disk) is refused as a new file that cannot be opened is, named with the
// system's reason; the temporary log stays the run's log, holds the
// refusal and is named on the terminal, as for a LOG file that cannot be
// opened; the node stays what it was.
TEST(LogNotWhereAsked, ALogFileThatCannotBeWrittenIsRefusedWithTheSystemsReason) {
  for (const char* key : {"-log", "-lon"}) {
    SCOPED_TRACE(key);
    TempDir dir;
    copy_example(dir);
    const std::string full = dir.file("full.log");
    if (::mknod(full.c_str(), S_IFCHR | 0666, makedev(1, 7)) != 0) GTEST_SKIP() << "the test may make no device node";
    EXPECT_EQ(run_in_shell(dir, "", std::string("-cmf johansen.cmf ") + key + " full.log", "> out.txt 2>&1"), 1);
    EXPECT_EQ(new_files(dir), (std::vector<std::string>{"full.log", "out.txt", "wqxx1.log"}));
    struct stat st {};
    ASSERT_EQ(::stat(full.c_str(), &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));
    const std::vector<std::string> refusal = {
        "      (IOSTAT value is " + std::to_string(ENOSPC) + ".)",
        " %% The file system gives this message for the status:", std::string(" ") + std::strerror(ENOSPC),
        "  **UNABLE TO OPEN NEW FILE '<DIR>/full.log'.", "   (E-Unexpected input in non-recovery mode)",
        "  (The program terminated with an error.)"};
    expect_in_order(normalise(dir.read("wqxx1.log"), dir), refusal);
    const std::string out = normalise(dir.read("out.txt"), dir);
    expect_in_order(out, {"(Output has also been written to log file", "'<DIR>/wqxx1.log'.)"});
    EXPECT_EQ(out.find("Is the disk full?"), std::string::npos) << out;
    // Until a LOG file takes over the terminal shows the run, with -lon too.
    expect_in_order(out, refusal);
  }
}

// A stop signal given to the run as the temporary log or the LOG file is
// created (by the tracer, on that file's opening, or on the link that gives
// a file made without a name its name): it leaves no temporary
// log, and the LOG file, when it was being created, holds the run up to the
// stop.
TEST(StopWhileTheLogsAreMade, LeavesNoTemporaryLog) {
  TempDir probe;
  if (testing::run_command("strace -o '" + probe.file("trace") + "' true").rc != 0)
    GTEST_SKIP() << "strace cannot trace here";
  for (const char* name : {"wqxx1.log", "run.log"}) {
    SCOPED_TRACE(name);
    TempDir dir;
    copy_example(dir);
    const std::string path = dir.file(name);
    const std::string tracer = "strace -o '" + probe.file("trace") + "' -P " + name + " -P '" + path +
                               "' -e trace=openat,linkat -e inject=openat,linkat:signal=SIGTERM:when=1";
    ASSERT_EQ(run_in_shell(dir, tracer, "-cmf johansen.cmf -log run.log", "> out.txt 2>&1"), 1);
    const std::string out = dir.read("out.txt");
    EXPECT_NE(out.find("\n %% The run was stopped by the signal SIGTERM.\n"), std::string::npos) << out;
    const bool log_made = std::string(name) == "run.log";
    EXPECT_EQ(new_files(dir), log_made ? (std::vector<std::string>{"out.txt", "run.log"})
                                       : std::vector<std::string>{"out.txt"});
    if (log_made) {
      const std::string log = dir.read("run.log");
      expect_in_order(log, {"\n This Vantrel log file was created at ", "  (Opening log file 'run.log')",
                            " %% The run was stopped by the signal SIGTERM.",
                            " (The program terminated with an error.)"});
    }
  }
}

// ---- a text shock file without its statement ------------------------------

// A text file of shock values with no "how much data" statement before
// them: the run is refused with what the reader expected and the line it
// found, naming the file, and the file is not said to be damaged.
TEST(TextShockFile, WithoutItsStatementIsRefusedSayingWhatItLacks) {
  struct Case {
    const char* what;
    const char* text;
    const char* line;  // as the message shows it
  } cases[] = {{"two sizes", "2 3\n", " Line: 2 3"}, {"sizes and type", "3 real\n", " Line: 3 real"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    copy_example(dir);
    std::string cmf = dir.read("johansen.cmf");
    const std::string shock = "shock afreg = uniform 2 ;";
    const size_t at = cmf.find(shock);
    ASSERT_NE(at, std::string::npos);
    cmf.replace(at, shock.size(), "shock afreg = select from file values.shk ;");
    dir.write("run.cmf", cmf);
    dir.write("values.shk", c.text);
    const RunResult r = run_novek(dir, "-cmf run.cmf", "");
    EXPECT_EQ(r.code, 1) << r.out;
    const std::string out = normalise(r.out, dir);
    expect_in_order(out, {"   End of file reached unexpectedly while reading data from a text file.",
                          "  %% The text data file '<DIR>/values.shk'",
                          " ends within a \"how much data\" statement:\n",
                          "   one must end with \";\" (as in \"2 real ;\") before the values of its array.\n",
                          std::string(c.line) + "\n", "   (E-Unexpected input in non-recovery mode)"});
    EXPECT_EQ(out.find("damaged"), std::string::npos) << out;
  }
}

// ---- a long working folder --------------------------------------------------

// The run in a working folder whose path is long: the names made from the
// Command file's full name (the BCV and Display files) would not fit their
// 128 characters, nor beyond 256 characters the Command file's own, and the
// run goes by the names as given instead: it completes, and never says a
// name is too long or was not given.
TEST(LongWorkingFolder, RunsWhateverItsLength) {
  for (const size_t length : {200, 240, 250, 300}) {
    SCOPED_TRACE(length);
    TempDir dir;
    std::string folder = dir.path();
    while (folder.size() < length) {
      const size_t rest = length - folder.size();
      folder += "/" + std::string(rest > 61 ? (rest - 61 >= 2 ? 60 : 57) : rest - 1, 'd');
      std::filesystem::create_directory(folder);
    }
    ASSERT_EQ(folder.size(), length);
    for (const std::string& f : example().files()) {
      std::ofstream(folder + "/" + f, std::ios::binary) << example().read(f);
    }
    std::ofstream(dir.file("none.txt"));  // the run's standard input
    const std::string cmd = "cd '" + folder + "' && '" + NOVEK_EXE + "' -cmf johansen.cmf < '" +
                            dir.file("none.txt") + "' > '" + dir.file("out.txt") + "' 2>&1";
    const int rc = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(rc));
    const std::string out = dir.read("out.txt");
    EXPECT_EQ(WEXITSTATUS(rc), 0) << out.substr(out.size() > 3000 ? out.size() - 3000 : 0);
    EXPECT_NE(out.find("(The program has completed without error.)"), std::string::npos);
    EXPECT_EQ(out.find("too long"), std::string::npos);
    EXPECT_EQ(out.find("has not been specified"), std::string::npos);
    EXPECT_TRUE(std::filesystem::is_regular_file(folder + "/johansen.sl4"));
  }
}

// ---- control bytes ----------------------------------------------------------

// TEXT (the terminal's or a LOG file's) holds no control byte but the new
// line and the tabulator.
void expect_no_control_bytes(const std::string& text) {
  for (const char c : text) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x20 && b != '\n' && b != '\t') {
      ADD_FAILURE() << "control byte " << static_cast<int>(b);
      return;
    }
  }
}

// The name in the range record of coefficient C00004 on the Auxiliary
// Statement file (the record its range check reads, just before the action
// code "cv" of the next check) damaged into "C00", the escape and the bell
// bytes, and "4": no name holds them, so the file is refused as damaged,
// the name shown with those bytes escaped, on the terminal and in the LOG
// file, and neither gets a control byte raw.
TEST(DamagedInput, ControlBytesOfANameAreShownEscaped) {
  TempDir dir;
  copy_example(dir);
  std::string axs = dir.read("novek.axs");
  size_t at = 0;
  for (at = axs.find("C00004      "); at != std::string::npos; at = axs.find("C00004      ", at + 1))
    if (axs.substr(at + 12, 20).find("cv") != std::string::npos) break;
  ASSERT_NE(at, std::string::npos);
  axs[at + 3] = '\x1b';
  axs[at + 4] = '\x07';
  dir.write("novek.axs", axs);
  const RunResult r = run_novek(dir, "-cmf johansen.cmf -log run.log", "");
  EXPECT_EQ(r.code, 1) << r.out.substr(r.out.size() > 3000 ? r.out.size() - 3000 : 0);
  const std::string line = R"(is damaged: a range test of it names the coefficient 'C00\x1b\x074'.)";
  const std::string log = dir.read("run.log");
  for (const std::string* text : {&r.out, &log}) {
    EXPECT_EQ(count_of(*text, line), 1u);
    expect_no_control_bytes(*text);
  }
}

// Output names given in the Command file with control bytes (the escape
// sequence that clears a terminal, the bell): every line that names them,
// from the echo of the Command file to the lines on opening and keeping
// the files, shows the bytes escaped, on the terminal and in the LOG file.
TEST(ControlBytesInAName, AreShownEscapedInEveryLineThatNamesTheFile) {
  TempDir dir;
  copy_example(dir);
  std::string cmf = dir.read("johansen.cmf");
  using Edit = std::pair<std::string, std::string>;
  for (const auto& [from, to] : {Edit{"solution file = johansen ;", "solution file = jo\x1b[2Jhan ;"},
                                 Edit{"file SUMMARY = johansen-summary.har ;", "file SUMMARY = sum\x07mary.har ;"}}) {
    const size_t at = cmf.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    cmf.replace(at, from.size(), to);
  }
  dir.write("johansen.cmf", cmf);
  const RunResult r = run_novek(dir, "-cmf johansen.cmf -log run.log", "");
  EXPECT_EQ(r.code, 0) << r.out.substr(r.out.size() > 3000 ? r.out.size() - 3000 : 0);
  EXPECT_TRUE(dir.exists("jo\x1b[2Jhan.sl4"));
  EXPECT_TRUE(dir.exists("sum\x07mary.har"));
  const std::string log = normalise(dir.read("run.log"), dir);
  for (const std::string& text : {normalise(r.out, dir), log}) {
    expect_in_order(text, {R"( solution file = jo\x1b[2Jhan ;)", R"( (Opened new file '<DIR>/jo\x1b[2Jhan.sl4'.))",
                           R"( (Opened new file '<DIR>/sum\x07mary.har'.))",
                           R"( (Solution file is '<DIR>/jo\x1b[2Jhan.sl4'.))"});
    expect_no_control_bytes(text);
  }
}

// Whether TEXT is valid UTF-8 with no C1 control (U+0080 to U+009F) in it.
bool clean_utf8(const std::string& text, std::string& why) {
  for (size_t i = 0; i < text.size();) {
    const auto b = static_cast<unsigned char>(text[i]);
    if (b < 0x80) {
      ++i;
      continue;
    }
    const size_t n = b >= 0xc2 && b <= 0xdf ? 2 : b >= 0xe0 && b <= 0xef ? 3 : b >= 0xf0 && b <= 0xf4 ? 4 : 0;
    uint32_t cp = n == 2 ? b & 0x1fu : n == 3 ? b & 0x0fu : b & 0x07u;
    for (size_t k = 1; k < n; ++k) {
      const auto c = i + k < text.size() ? static_cast<unsigned char>(text[i + k]) : 0;
      if ((c & 0xc0) != 0x80) {
        why = "cut sequence at byte " + std::to_string(i);
        return false;
      }
      cp = (cp << 6) | (c & 0x3fu);
    }
    const uint32_t least = n == 2 ? 0x80 : n == 3 ? 0x800 : 0x10000;
    if (n == 0 || cp < least || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) {
      why = "byte " + std::to_string(b) + " that is not UTF-8 at byte " + std::to_string(i);
      return false;
    }
    if (cp <= 0x9f) {
      why = "C1 control at byte " + std::to_string(i);
      return false;
    }
    i += n;
  }
  return true;
}

// A LOG file named on the command line with each kind of byte that could
// forge a line or act on a terminal: the new line, the carriage return,
// the tabulator, the 8-bit CSI raw and in UTF-8, bytes that are not UTF-8.
// The line that opens it names it with those bytes escaped, on one line,
// on the terminal and in the LOG file (through the temporary log); neither
// holds any such byte raw. A name in valid UTF-8 is shown as it is.
TEST(ControlBytesInAName, OfTheLogFileAreShownEscapedAndUtf8AsItIs) {
  struct Case {
    const char* what;
    std::string name, shown;
  } cases[] = {{"new line", "a\n %% b", R"(a\x0a %% b)"},
               {"carriage return", "a\rb", R"(a\x0db)"},
               {"tabulator", "a\tb", R"(a\x09b)"},
               {"CSI", "a\x9b" "2Jb", R"(a\x9b2Jb)"},
               {"CSI in UTF-8", "a\xc2\x9b" "2Jb", R"(a\xc2\x9b2Jb)"},
               {"not UTF-8", "a\xff\xfe" "b", R"(a\xff\xfeb)"},
               {"valid UTF-8", "r\xc3\xa9sum\xc3\xa9\xe2\x82\xac", "r\xc3\xa9sum\xc3\xa9\xe2\x82\xac"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    copy_example(dir);
    const std::string name = c.name + ".log";
    ASSERT_EQ(setenv("NOVEK_TEST_LOG_NAME", name.c_str(), 1), 0);
    const RunResult r = run_novek(dir, "-cmf johansen.cmf -log \"$NOVEK_TEST_LOG_NAME\"", "");
    unsetenv("NOVEK_TEST_LOG_NAME");
    EXPECT_EQ(r.code, 0) << r.out.substr(r.out.size() > 3000 ? r.out.size() - 3000 : 0);
    ASSERT_TRUE(dir.exists(name));
    const std::string log = dir.read(name);
    for (const std::string* text : {&r.out, &log}) {
      EXPECT_EQ(count_of(*text, "\n  (Opening log file '" + c.shown + ".log')\n"), 1u) << *text;
      expect_no_control_bytes(*text);
      EXPECT_EQ(text->find('\t'), std::string::npos);
      std::string why;
      EXPECT_TRUE(clean_utf8(*text, why)) << why;
    }
  }
}

}  // namespace
}  // namespace novek::driver_test
