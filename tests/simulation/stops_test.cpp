// A simulation of the generated example stopped from outside: by SIGINT,
// SIGTERM, SIGHUP or SIGQUIT, by SIGPIPE when the reader of its output goes
// away, or by a file-size limit that a write reaches. Each ends as after an
// error: exit code 1, a "%% " line that says why, no incomplete file or
// temporary log left in the folder, no copy of a count-framed input left
// where TEMP names (or in the working folder), no final output, and a LOG
// file that holds the run up to the stop. A stop that comes while the outputs take
// their final names waits: the run completes. With several BLAS threads
// (which the system may give a stop to) it is all the same. The LOG file and the output through a pipe
// show the run a line at a time while it works. Automatic accuracy that
// shortening cannot satisfy (more figures than single precision gives, or
// no numeraire) ends within a few subintervals with a stop that says why.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "simulation/childrun.h"

namespace novek::simtest {
namespace {

// Whether a line of the text begins (after blanks) with "%% ", the mark of
// a message that tells the user about an error.
bool has_error_line(const std::string& text) {
  for (size_t at = 0; at < text.size();) {
    const size_t end = std::min(text.find('\n', at), text.size());
    const size_t first = text.find_first_not_of(' ', at);
    if (first < end && text.compare(first, 3, "%% ") == 0) return true;
    at = end + 1;
  }
  return false;
}

// What a stopped run leaves: no incomplete file or temporary log, none of
// the final outputs of NAME, the inputs and the LOG file.
void expect_no_outputs(const Example& ex, const std::string& name) {
  for (const std::string& f : files_of(ex.dir().path())) {
    EXPECT_EQ(f.find(".incomplete-"), std::string::npos) << f << " left by the stopped run";
    EXPECT_NE(f.rfind("wqxx", 0), 0u) << f << " left by the stopped run";
  }
  for (const std::string& f : {name + ".sl4", name + ".slc", name + "-basedata.upd", name + "-summary.har"})
    EXPECT_FALSE(std::filesystem::exists(ex.file(f))) << f << " left by the stopped run";
}

// The Johansen Command file run as NAME, with 600 subtotals: each prints a
// line after the update and before the first final file is committed, so
// a stop at the backsolve falls well before the commit.
CommandFile stopped_run(const Example& ex, const std::string& name) {
  CommandFile c = named_outputs(ex.johansen(), name);
  for (int i = 1; i <= 600; ++i) c.add("subtotal aoreg = effect number " + std::to_string(i) + " ;");
  return c;
}

struct Stop {
  const char* name;
  int signal;
  // The binary inputs count-framed, each read through a copy the run makes:
  // 't' in a folder TEMP names, 'w' in the working folder (TEMP unset); 0
  // as they are.
  char copies;
};

void PrintTo(const Stop& s, std::ostream* os) { *os << s.name; }

class StoppedBySignal : public SimulationTestWithParam<Stop> {};

TEST_P(StoppedBySignal, EndsAsAfterAnError) {
  const Stop& s = GetParam();
  Example ex(3, 5);
  std::string why;
  ASSERT_TRUE(ex.generate(why)) << why;
  testing::put_text(ex.file("stopped.cmf"), stopped_run(ex, "stopped").text());
  testing::TempDir temp;
  const std::string copies = s.copies == 't' ? temp.path() : ex.dir().path();
  if (s.copies != 0) {
    ASSERT_NO_FATAL_FAILURE(count_frame_inputs(ex));
  }
  Child c = s.copies == 0 ? start(ex, {"-cmf", "stopped.cmf", "-log", "stopped.log"})
                          : start_with_temp(ex, {"-cmf", "stopped.cmf", "-log", "stopped.log"},
                                            s.copies == 't' ? temp.path() : "");
  ASSERT_GT(c.pid, 0);
  std::string out;
  const bool seen = read_until(c, out, "(Beginning the backsolve");
  if (seen) {
    // The child stands still while what it has written is looked at: the
    // output so far ends with a whole line (it comes a line at a time
    // through the pipe), and the LOG file already holds the run's start.
    ::kill(c.pid, SIGSTOP);
    const int flags = ::fcntl(c.out, F_GETFL);
    ::fcntl(c.out, F_SETFL, flags | O_NONBLOCK);
    char buf[4096];
    for (ssize_t n; (n = ::read(c.out, buf, sizeof buf)) > 0;) out.append(buf, static_cast<size_t>(n));
    ::fcntl(c.out, F_SETFL, flags);
    EXPECT_EQ(out.back(), '\n') << out.substr(out.size() > 200 ? out.size() - 200 : 0);
    const std::string log = testing::file_text(ex.file("stopped.log"));
    EXPECT_EQ(log.find("\n This Vantrel log file was created at "), 0u) << log.substr(0, 200);
    EXPECT_NE(log.find("(Beginning a simulation.)"), std::string::npos);
    if (s.copies != 0) {
      EXPECT_EQ(copies_in(copies).size(), 3u) << ::testing::PrintToString(files_of(copies));
    }
    ::kill(c.pid, s.signal);
    ::kill(c.pid, SIGCONT);
  }
  const int st = finish(c, out);
  ASSERT_TRUE(seen) << "the run never reached its backsolve:\n" << out;
  ASSERT_TRUE(WIFEXITED(st)) << "the run ended by a signal: " << (WIFSIGNALED(st) ? WTERMSIG(st) : 0);
  EXPECT_EQ(WEXITSTATUS(st), 1);
  const std::string line = std::string("%% The run was stopped by the signal ") + s.name + ".";
  EXPECT_EQ(count_of(out, line), 1u) << out.substr(out.size() > 2000 ? out.size() - 2000 : 0);
  EXPECT_NE(out.find("(The program terminated with an error.)"), std::string::npos);
  expect_no_outputs(ex, "stopped");
  EXPECT_TRUE(copies_in(copies).empty()) << ::testing::PrintToString(files_of(copies));
  // The LOG file holds the run from its header through the stop: every
  // line the run printed up to the backsolve, then the closing lines.
  const std::string log = testing::file_text(ex.file("stopped.log"));
  EXPECT_EQ(log.find("\n This Vantrel log file was created at "), 0u) << log.substr(0, 200);
  const size_t backsolve = log.find("(Beginning the backsolve");
  const size_t stop = log.find(line);
  ASSERT_NE(backsolve, std::string::npos);
  ASSERT_NE(stop, std::string::npos) << log.substr(log.size() > 2000 ? log.size() - 2000 : 0);
  EXPECT_LT(backsolve, stop);
  EXPECT_NE(log.find("(The program terminated with an error.)", stop), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Signals, StoppedBySignal,
                         ::testing::Values(Stop{"SIGINT", SIGINT, 0}, Stop{"SIGTERM", SIGTERM, 't'},
                                           Stop{"SIGHUP", SIGHUP, 0}, Stop{"SIGQUIT", SIGQUIT, 'w'}),
                         [](const ::testing::TestParamInfo<Stop>& i) { return std::string(i.param.name); });

// The Johansen run of the example as NAME, its LOG file NAME.log, with the
// tests' stop at HOW (NOVEK_TEST_STOP, empty for none).
struct StopRun {
  int status = 0;
  std::string out, log;
};

StopRun run_stopped_at(const Example& ex, const std::string& name, const std::string& how) {
  testing::put_text(ex.file(name + ".cmf"), named_outputs(ex.johansen(), name).text());
  StopRun r;
  Child ch = start(ex, {"-cmf", name + ".cmf", "-log", name + ".log"}, 0,
                   how.empty() ? std::vector<std::string>{} : std::vector<std::string>{"NOVEK_TEST_STOP=" + how});
  if (ch.pid <= 0) return r;
  r.status = finish(ch, r.out);
  r.log = testing::file_text(ex.file(name + ".log"));
  return r;
}

// The outputs of a Johansen run of the example, by the names of its files
// that a run NAME adds to the folder besides its Command and LOG files.
std::vector<std::string> outputs_of(const std::vector<std::string>& before, const std::vector<std::string>& after,
                                    const std::string& name) {
  std::vector<std::string> added;
  for (const std::string& f : after) {
    if (std::find(before.begin(), before.end(), f) == before.end() && f != name + ".cmf" && f != name + ".log")
      added.push_back(f);
  }
  return added;
}

// A stop at each rename of the commit, or just after it, with several BLAS
// threads: the run has completed by then and ends so, with every output
// under its final name, exit code 0 and no stop reported.
TEST_F(SimulationTest, AStopDuringTheCommitLetsTheRunComplete) {
  Example ex(3, 5);
  std::string why;
  ASSERT_TRUE(ex.generate(why)) << why;
  const std::vector<std::string> before = files_of(ex.dir().path());
  const StopRun clean = run_stopped_at(ex, "clean", "");
  ASSERT_TRUE(WIFEXITED(clean.status) && WEXITSTATUS(clean.status) == 0) << tail_of(clean.out);
  // The Solution and its information file, the updated data, the summary
  // and the display file: each takes its name by one rename.
  const std::vector<std::string> made = outputs_of(before, files_of(ex.dir().path()), "clean");
  ASSERT_EQ(made.size(), 5u) << ::testing::PrintToString(made);
  const char* const names[] = {"SIGINT", "SIGTERM", "SIGHUP"};
  int next = 0;
  for (size_t step = 1; step <= made.size(); ++step) {
    for (const char* after : {"", "+"}) {
      const std::string how = std::string(names[next++ % 3]) + ":commit:" + std::to_string(step) + after;
      SCOPED_TRACE(how);
      const std::string name = "c" + std::to_string(step) + (*after ? "a" : "b");
      const std::vector<std::string> here = files_of(ex.dir().path());
      const StopRun r = run_stopped_at(ex, name, how);
      ASSERT_TRUE(WIFEXITED(r.status)) << "ended by the signal " << (WIFSIGNALED(r.status) ? WTERMSIG(r.status) : 0);
      EXPECT_EQ(WEXITSTATUS(r.status), 0) << tail_of(r.out);
      std::vector<std::string> expected;
      for (const std::string& f : made) expected.push_back(name + f.substr(std::string("clean").size()));
      std::sort(expected.begin(), expected.end());
      EXPECT_EQ(outputs_of(here, files_of(ex.dir().path()), name), expected);
      for (const std::string* text : {&r.out, &r.log}) {
        EXPECT_EQ(text->find("stopped by the signal"), std::string::npos) << tail_of(*text);
        EXPECT_EQ(count_of(*text, "(The program has completed without error.)"), 1u) << tail_of(*text);
        EXPECT_EQ(text->find("(The program terminated with an error.)"), std::string::npos);
      }
    }
  }
}

// A stop at a deletion of a staged file's temporary while the run works,
// or just after it: the run ends stopped, with no output and nothing
// incomplete left, the stop line in the terminal and the LOG file.
TEST_F(SimulationTest, AStopAtADeletionOfAWorkFileEndsTheRunWhole) {
  Example ex(3, 5);
  std::string why;
  ASSERT_TRUE(ex.generate(why)) << why;
  const struct {
    const char* how;
    const char* signal;
  } cases[] = {{"SIGINT:delete:1", "SIGINT"}, {"SIGTERM:delete:2+", "SIGTERM"}, {"SIGHUP:delete:3", "SIGHUP"}};
  int k = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    const std::string name = "d" + std::to_string(++k);
    const StopRun r = run_stopped_at(ex, name, c.how);
    ASSERT_TRUE(WIFEXITED(r.status)) << "ended by the signal " << (WIFSIGNALED(r.status) ? WTERMSIG(r.status) : 0);
    EXPECT_EQ(WEXITSTATUS(r.status), 1) << tail_of(r.out);
    const std::string line = std::string("%% The run was stopped by the signal ") + c.signal + ".";
    for (const std::string* text : {&r.out, &r.log}) {
      EXPECT_EQ(count_of(*text, line), 1u) << tail_of(*text);
      EXPECT_NE(text->find("(The program terminated with an error.)", text->find(line)), std::string::npos);
      EXPECT_EQ(text->find("(The program has completed without error.)"), std::string::npos);
    }
    EXPECT_EQ(r.log.find("\n This Vantrel log file was created at "), 0u) << r.log.substr(0, 200);
    expect_no_outputs(ex, name);
    EXPECT_FALSE(std::filesystem::exists(ex.file(name + ".dis")));
  }
}

// Standard output through a pipe whose reader goes away, early (as with
// "| head -3") or in the middle of the run: SIGPIPE ends the run as the
// other stops do, and the LOG file holds the run up to the stop line.
TEST_F(SimulationTest, AClosedPipeEndsTheRunAsAStop) {
  Example ex(3, 5);
  std::string why;
  ASSERT_TRUE(ex.generate(why)) << why;
  const struct {
    const char* name;
    const char* until;  // what the reader reads before it goes
    int lines;          // or so many lines
  } cases[] = {{"early", nullptr, 3}, {"middle", "(Beginning the backsolve", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testing::put_text(ex.file(std::string(c.name) + ".cmf"), stopped_run(ex, c.name).text());
    Child ch = start(ex, {"-cmf", std::string(c.name) + ".cmf", "-log", std::string(c.name) + ".log"});
    ASSERT_GT(ch.pid, 0);
    std::string out;
    bool seen = false;
    if (c.until != nullptr) {
      seen = read_until(ch, out, c.until);
    } else {
      while (!(seen = count_of(out, "\n") >= static_cast<size_t>(c.lines))) {
        char b[64];
        const ssize_t n = ::read(ch.out, b, sizeof b);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        out.append(b, static_cast<size_t>(n));
      }
    }
    ::close(ch.out);
    int st = 0;
    while (::waitpid(ch.pid, &st, 0) < 0 && errno == EINTR) {
    }
    ASSERT_TRUE(seen) << out;
    ASSERT_TRUE(WIFEXITED(st)) << "ended by the signal " << (WIFSIGNALED(st) ? WTERMSIG(st) : 0);
    EXPECT_EQ(WEXITSTATUS(st), 1);
    expect_no_outputs(ex, c.name);
    // Early the stop may come before the LOG file is opened: then there is
    // none (and no temporary log either).
    if (c.until == nullptr && !std::filesystem::exists(ex.file(std::string(c.name) + ".log"))) continue;
    const std::string log = testing::file_text(ex.file(std::string(c.name) + ".log"));
    const std::string line = "%% The run was stopped by the signal SIGPIPE.";
    EXPECT_EQ(log.find("\n This Vantrel log file was created at "), 0u) << log.substr(0, 200);
    EXPECT_EQ(count_of(log, line), 1u) << tail_of(log);
    EXPECT_NE(log.find("(The program terminated with an error.)", log.find(line)), std::string::npos);
    if (c.until != nullptr) {
      EXPECT_LT(log.find(c.until), log.find(line));
    }
  }
}

// A file-size limit below the size of the Solution file (some 210 KB) and
// above that of the LOG file of the run (some 140 KB): the write that
// reaches it fails, and the run ends as after a full disk.
TEST_F(SimulationTest, FileSizeLimitEndsTheRunAsAFailedWrite) {
  Example ex(3, 5);
  std::string why;
  ASSERT_TRUE(ex.generate(why)) << why;
  testing::put_text(ex.file("limited.cmf"), named_outputs(ex.johansen(), "limited").text());
  Child c = start(ex, {"-cmf", "limited.cmf", "-log", "limited.log"}, 180 * 1024);
  ASSERT_GT(c.pid, 0);
  std::string out;
  const int st = finish(c, out);
  ASSERT_TRUE(WIFEXITED(st)) << "the run ended by a signal: " << (WIFSIGNALED(st) ? WTERMSIG(st) : 0) << "\n"
                             << out.substr(out.size() > 2000 ? out.size() - 2000 : 0);
  EXPECT_EQ(WEXITSTATUS(st), 1) << out.substr(out.size() > 2000 ? out.size() - 2000 : 0);
  EXPECT_NE(out.find("File too large"), std::string::npos) << out.substr(out.size() > 2000 ? out.size() - 2000 : 0);
  EXPECT_TRUE(has_error_line(out)) << out.substr(out.size() > 2000 ? out.size() - 2000 : 0);
  EXPECT_NE(out.find("(The program terminated with an error.)"), std::string::npos);
  expect_no_outputs(ex, "limited");
  const std::string log = testing::file_text(ex.file("limited.log"));
  EXPECT_EQ(log.find("\n This Vantrel log file was created at "), 0u) << log.substr(0, 200);
  EXPECT_NE(log.find("File too large"), std::string::npos);
  EXPECT_NE(log.find("(The program terminated with an error.)"), std::string::npos);
}

// The numbers written just after each WHAT in TEXT.
std::vector<float> numbers_after(const std::string& text, const std::string& what) {
  std::vector<float> r;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
    r.push_back(std::strtof(text.c_str() + at + what.size(), nullptr));
  return r;
}

// The example's Gragg run asking six figures of every solution result,
// which single precision never gives, its files named "runaway". Its two
// productivity gains are a tenth of a per cent each, so that the steps'
// own error stays below the rounding: with the bundled 1 and 2 per cent
// a few small results, which the updated welfare base moves by a few
// millionths, converge with shorter subintervals down to lengths of 1e-3.
CommandFile runaway_command_file(const Example& ex) {
  CommandFile cmf = named_outputs(CommandFile(testing::file_text(ex.file("gragg.cmf"))), "runaway");
  cmf.drop("shock").add("shock aoreg = uniform 0.1 ;").add("shock afreg = uniform 0.1 ;");
  cmf.add("accuracy figures = 6 ;").add("accuracy percent = 100 ;").add("accuracy criterion = solution ;");
  return cmf;
}

// The last number in TEXT that follows WHAT.
float last_number_after(const std::string& text, const std::string& what) {
  const size_t at = text.rfind(what);
  return at == std::string::npos ? -1.0f : std::strtof(text.c_str() + at + what.size(), nullptr);
}

// Automatic accuracy that shortening cannot satisfy, in a 2-4-6 Gragg run:
// six figures for every solution result (single-precision rounding keeps
// the accuracy near 99.9 per cent however short the subinterval), and a
// closure without a numeraire (the world's price of primary factors swapped
// for the Walras slack: the price level is free). A run that shortened on
// and on would take thousands of subintervals; the first shortening that
// does not gain ends it, and the stop says so, with the length and the
// accuracy reached, which are those of the last attempt: not the minimum
// length (1E-6), which was never reached.
TEST_F(SimulationTest, AccuracyThatShorteningCannotGainStopsSayingSo) {
  struct Case {
    const char* name;
    const char* statement;
  } cases[] = {{"figures", "accuracy figures = 6 ; accuracy percent = 100 ; accuracy criterion = solution ;"},
               {"numeraire", "swap v160 = v153 ;"}};
  Example ex(3, 5);
  std::string why;
  ASSERT_TRUE(ex.generate(why)) << why;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CommandFile cmf = named_outputs(CommandFile(testing::file_text(ex.file("gragg.cmf"))), c.name);
    cmf.add(c.statement);
    const CommandRun r = ex.run(c.name, cmf);
    EXPECT_EQ(r.rc, 1) << tail_of(r.out);
    const size_t attempts = count_of(r.out, "Accuracy for subinterval");
    EXPECT_GE(attempts, 2u);
    EXPECT_LE(attempts, 20u) << r.out;
    const std::string stop = "%% Stopping since shortening this subinterval gained no accuracy:";
    ASSERT_EQ(count_of(r.out, stop), 1u) << tail_of(r.out);
    // The length and accuracy of the last attempt: "Reducing subinterval
    // length from X to L." before it, and its "... accuracy was A percent."
    const std::string before = r.out.substr(0, r.out.find(stop));
    const size_t reducing = before.rfind(" Reducing subinterval length from ");
    ASSERT_NE(reducing, std::string::npos) << tail_of(r.out);
    const float length = std::strtof(before.c_str() + before.find(" to ", reducing) + 4, nullptr);
    const float accuracy = last_number_after(before, "accuracy was ");
    ASSERT_GT(length, 0.0f) << tail_of(r.out);
    ASSERT_GE(accuracy, 0.0f) << tail_of(r.out);
    EXPECT_GT(length, 1e-6f);
    // "at length L it was accurate to A percent, no more than when it was
    // longer.", then the question.
    const std::string after = unwrapped(r.out.substr(r.out.find(stop) + stop.size()));
    const std::string at = " at length ", to = " it was accurate to ";
    ASSERT_EQ(after.rfind(at, 0), 0u) << after.substr(0, 300);
    EXPECT_EQ(std::strtof(after.c_str() + at.size(), nullptr), length) << after.substr(0, 300);
    const size_t t = after.find(to);
    ASSERT_NE(t, std::string::npos) << after.substr(0, 300);
    EXPECT_EQ(std::strtof(after.c_str() + t + to.size(), nullptr), accuracy) << after.substr(0, 300);
    EXPECT_NE(after.find(" percent, no more than when it was longer. (Does this simulation really have a solution?)"),
              std::string::npos)
        << after.substr(0, 300);
    EXPECT_EQ(r.out.find("minimum allowed length"), std::string::npos) << tail_of(r.out);
    EXPECT_NE(r.out.find("(E-Insufficient accuracy)"), std::string::npos) << tail_of(r.out);
    for (const std::string& f : files_of(ex.dir().path()))
      EXPECT_EQ(f.find(".incomplete-"), std::string::npos) << f;
  }
}

// Six figures for every solution result, from a 2-4-6 Gragg run, under
// "continue": single precision never gives them, and each shortening of a
// subinterval gains little or nothing. The length X at which shortening
// first gains nothing stays the shortest for the rest of the run: no later
// subinterval is shortened below it and every one not accurate enough is
// accepted at X, so the run takes at most 1/X + 1 subintervals, and the
// Extrapolation Accuracy file holds the results of the accepted
// subintervals only (one heading per solution column: the total and two
// subtotals), about as much for each as for the first.
TEST_F(SimulationTest, AccuracyBeyondTheArithmeticUnderContinueKeepsItsMinimumLength) {
  Example ex(3, 5);
  std::string why;
  ASSERT_TRUE(ex.generate(why)) << why;
  CommandFile cmf = runaway_command_file(ex);
  cmf.add("minimum subinterval fails = continue ;");
  const CommandRun r = ex.run("runaway", cmf);
  const std::string tail = r.out.substr(r.out.size() > 3000 ? r.out.size() - 3000 : 0);
  ASSERT_EQ(r.rc, 0) << tail;
  const std::string keeping = " [Keeping subinterval length at ";
  const size_t first = r.out.find(keeping);
  ASSERT_NE(first, std::string::npos) << tail;
  const std::string after = r.out.substr(first);
  const std::vector<float> kept = numbers_after(after, keeping);
  const float X = kept.front();
  ASSERT_GT(X, 0.0f);
  for (const float k : kept) EXPECT_EQ(k, X) << after;
  // Each says why it is kept: X is far above the minimum allowed (1E-6).
  EXPECT_EQ(count_of(after, " (shortening it gained nothing).]"), kept.size()) << after.substr(0, 600);
  EXPECT_EQ(count_of(r.out, "minimum allowed"), 0u) << after.substr(0, 600);
  // " Reducing subinterval length from A to B.": B is never below X.
  const std::string reducing = " Reducing subinterval length from ";
  for (size_t at = after.find(reducing); at != std::string::npos; at = after.find(reducing, at + 1)) {
    const size_t to = after.find(" to ", at);
    ASSERT_NE(to, std::string::npos);
    EXPECT_GE(std::strtof(after.c_str() + to + 4, nullptr), X) << after.substr(at, 100);
  }
  const size_t subintervals = count_of(r.out, " (Now have completed");
  EXPECT_EQ(count_of(r.out, " (Now have completed the whole simulation.)"), 1u) << tail;
  EXPECT_LE(static_cast<double>(subintervals), 1.0 / X + 1.0) << r.out;
  const std::string xac = testing::file_text(ex.file("runaway.xac"));
  EXPECT_EQ(count_of(xac, " for SUBINTERVAL number "), 3 * subintervals);
  const size_t second = xac.find(" for SUBINTERVAL number 2");
  ASSERT_NE(second, std::string::npos);
  EXPECT_LE(xac.size(), 2 * second * subintervals) << xac.size();
  expect_no_leftovers(ex);
}

}  // namespace
}  // namespace novek::simtest
