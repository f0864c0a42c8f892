// Runs of the generated example whose LOG or Solution file is named by
// something other than a regular file: a character device (a node of the
// null device made in the test's folder) is written in place and stays
// what it was; a FIFO or a directory is refused at once with a "%% " line
// naming it (no open that waits on the FIFO); a symbolic link is followed,
// the run's file written where it points and the link left a link. Saved
// files of the names a later run gives its scratch files survive that run
// byte for byte, and a commit made to fail at any of its steps leaves the
// outputs all new or none.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "simulation/childrun.h"

namespace novek::simtest {
namespace {

namespace fs = std::filesystem;

// What the name given to the run stands for.
enum class Stand {
  node,          // a character device node of the null device
  null_link,     // a link to the system's null device (only where the test may make no node)
  fifo,
  directory,
  link_to_file,  // a link to an earlier file in another folder
  link_to_node,  // a link to a node of the null device in another folder
};

struct NameCase {
  const char* name;
  Stand stand;
  bool log;      // the LOG file (-log), else the Solution file
  bool stopped;  // a stop (SIGTERM at the first deletion of a scratch file) ends the run
};

void PrintTo(const NameCase& c, std::ostream* os) { *os << c.name; }

bool is_null_node(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 && S_ISCHR(st.st_mode) && st.st_rdev == makedev(1, 3);
}

// The head of a log an earlier run left.
// The head of an earlier run's LOG file, as the program writes it.
constexpr const char* kEarlierLog =
    "\n This Vantrel log file was created at 09:00:00 on 01-JAN-2026 by the program\n"
    "  <NOVEK  30-AUG-2001  (a KELVO-generated program)>\n"
    " which accesses some of the routines in the Vantrel software release\n"
    "  <Vantrel  Release 6.9.6 (test for Release 7)  October 2000>\n  (an earlier run)\n";

bool make_node(const std::string& path) { return ::mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0; }

class OutputNames : public SimulationTestWithParam<NameCase> {
 protected:
  static void SetUpTestSuite() {
    ex_ = new Example(3, 5);
    generated_ = ex_->generate(why_);
  }
  static void TearDownTestSuite() {
    delete ex_;
    ex_ = nullptr;
  }
  static Example* ex_;
  static bool generated_;
  static std::string why_;
};

Example* OutputNames::ex_ = nullptr;
bool OutputNames::generated_ = false;
std::string OutputNames::why_;

TEST_P(OutputNames, AreWrittenInPlaceRefusedOrFollowed) {
  const NameCase& c = GetParam();
  ASSERT_TRUE(generated_) << why_;
  const Example& ex = *ex_;
  const std::string root = c.name;
  const std::string given = c.log ? root + ".log" : root + ".sl4";
  const std::string path = ex.file(given);
  // Where a link points, in a folder of its own.
  const std::string aside = ex.file(root + "-aside");
  fs::create_directory(aside);
  const std::string target = aside + (c.stand == Stand::link_to_node ? "/null" : "/earlier");
  const bool probe = make_node(ex.file(root + "-probe"));
  if (probe) fs::remove(ex.file(root + "-probe"));
  switch (c.stand) {
    case Stand::node:
      if (!probe) GTEST_SKIP() << "the test may make no device node: the link to the null device stands in";
      ASSERT_TRUE(make_node(path));
      break;
    case Stand::null_link:
      if (probe) GTEST_SKIP() << "covered by the device node made in the test's folder";
      ASSERT_EQ(::symlink("/dev/null", path.c_str()), 0);
      break;
    case Stand::fifo:
      ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
      break;
    case Stand::directory:
      fs::create_directory(path);
      break;
    case Stand::link_to_file:
      // A LOG file replaces an earlier log only.
      testing::put_text(target, c.log ? std::string(kEarlierLog) : std::string("earlier\n"));
      ASSERT_EQ(::symlink(target.c_str(), path.c_str()), 0);
      break;
    case Stand::link_to_node:
      if (!probe) GTEST_SKIP() << "the test may make no device node";
      ASSERT_TRUE(make_node(target));
      ASSERT_EQ(::symlink(target.c_str(), path.c_str()), 0);
      break;
  }
  testing::put_text(ex.file(root + ".cmf"), named_outputs(ex.johansen(), root).text());
  const std::vector<std::string> args = {"-cmf", root + ".cmf", "-log", c.log ? given : root + "-run.log"};
  std::vector<std::string> env;
  if (c.stopped) env.push_back("NOVEK_TEST_STOP=SIGTERM:delete:1");
  Child child = start(ex, args, 0, env);
  ASSERT_GT(child.pid, 0);
  std::string out;
  const int st = finish(child, out, 120);
  ASSERT_TRUE(WIFEXITED(st)) << "ended by the signal " << (WIFSIGNALED(st) ? WTERMSIG(st) : 0) << "\n"
                             << tail_of(out);

  const bool refused = c.stand == Stand::fifo || c.stand == Stand::directory;
  const bool completes = !refused && !c.stopped;
  EXPECT_EQ(WEXITSTATUS(st), completes ? 0 : 1) << tail_of(out);
  if (refused) {
    const std::string what = c.stand == Stand::fifo ? "FIFO (named pipe)" : "directory";
    EXPECT_NE(out.find("%% The name '" + given + "'"), std::string::npos) << tail_of(out);
    EXPECT_NE(out.find("stands for a " + what + ", not a regular file: it is not opened."), std::string::npos)
        << tail_of(out);
  }
  if (c.stopped) {
    EXPECT_EQ(count_of(out, "%% The run was stopped by the signal SIGTERM."), 1u) << tail_of(out);
  }
  EXPECT_EQ(out.find("(The program has completed without error.)") != std::string::npos, completes) << tail_of(out);

  // The name stands for what it stood for.
  struct stat st_after {};
  ASSERT_EQ(::lstat(path.c_str(), &st_after), 0);
  switch (c.stand) {
    case Stand::node:
      EXPECT_TRUE(is_null_node(path));
      break;
    case Stand::null_link:
    case Stand::link_to_file:
    case Stand::link_to_node:
      EXPECT_TRUE(S_ISLNK(st_after.st_mode));
      EXPECT_EQ(fs::read_symlink(path).string(), c.stand == Stand::null_link ? "/dev/null" : target);
      break;
    case Stand::fifo:
      EXPECT_TRUE(S_ISFIFO(st_after.st_mode));
      break;
    case Stand::directory:
      EXPECT_TRUE(S_ISDIR(st_after.st_mode));
      EXPECT_TRUE(fs::is_empty(path));
      break;
  }
  if (c.stand == Stand::null_link || c.stand == Stand::link_to_node) {
    EXPECT_TRUE(is_null_node(c.stand == Stand::null_link ? "/dev/null" : target));
  }
  if (c.stand == Stand::link_to_file) {
    EXPECT_EQ(files_of(aside), std::vector<std::string>{"earlier"});
    if (c.log) {
      EXPECT_EQ(testing::file_text(target).find("\n This Vantrel log file was created at "), 0u);
      EXPECT_EQ(testing::file_text(target).find(kEarlierLog), std::string::npos);
    } else {
      SolutionFile S;
      std::string why;
      EXPECT_TRUE(read_solution(target, S, why)) << why;
    }
  }
  // The run's other outputs are final when it completed, and none is left
  // otherwise; never a temporary or backup, nor a temporary log unless the
  // run names it as its log.
  // (The name follows on the same line or, when the line would be too
  // long, on the next one.)
  const std::string said = "(Output has also been written to log file";
  if (const size_t at = out.find(said); at != std::string::npos) {
    const size_t from = out.find('\'', at) + 1;
    const std::string log = out.substr(from, out.find('\'', from) - from);
    if (fs::path(log).filename().string().rfind("wqxx", 0) == 0) fs::remove(log);
  }
  for (const std::string& f : {root + ".slc", root + "-basedata.upd", root + "-summary.har"})
    EXPECT_EQ(fs::exists(ex.file(f)), completes) << f;
  expect_no_leftovers(ex);
}

INSTANTIATE_TEST_SUITE_P(
    Names, OutputNames,
    ::testing::Values(NameCase{"node_log", Stand::node, true, false}, NameCase{"node_sol", Stand::node, false, false},
                      NameCase{"node_log_stopped", Stand::node, true, true},
                      NameCase{"nullink_log", Stand::null_link, true, false},
                      NameCase{"nullink_sol", Stand::null_link, false, false},
                      NameCase{"fifo_log", Stand::fifo, true, false}, NameCase{"fifo_sol", Stand::fifo, false, false},
                      NameCase{"dir_sol", Stand::directory, false, false},
                      NameCase{"link_log", Stand::link_to_file, true, false},
                      NameCase{"link_sol", Stand::link_to_file, false, false},
                      NameCase{"linknode_sol", Stand::link_to_node, false, false}),
    [](const ::testing::TestParamInfo<NameCase>& i) { return std::string(i.param.name); });

// The bytes of every file of the folder whose name begins with PREFIX.
std::map<std::string, std::string> files_beginning(const Example& ex, const std::string& prefix) {
  std::map<std::string, std::string> r;
  for (const std::string& f : files_of(ex.dir().path()))
    if (f.rfind(prefix, 0) == 0 && fs::is_regular_file(ex.file(f))) r[f] = testing::file_text(ex.file(f));
  return r;
}

// A BCV, Equations and LU file saved by one run under the names "j", and
// files of the names of every scratch file a Gragg run whose Command and
// Solution files are "j" makes and deletes, survive that run byte for
// byte: the run's own versions live under names of their own and go.
TEST_F(SimulationTest, SavedFilesOfAScratchFilesNameSurviveALaterRun) {
  Example ex(3, 5);
  std::string why;
  ASSERT_TRUE(ex.generate(why)) << why;
  CommandFile save = ex.johansen();
  save.set("solution file", "solution file = save ;");
  save.add("BCV file = j ;").add("equations file = j ;").add("save LU file j ;");
  const CommandRun saved = ex.run("save", save);
  ASSERT_EQ(saved.rc, 0) << tail_of(saved.out);
  const struct {
    const char* file;
    bool saved;      // by the saving run; else put there by hand
    bool announced;  // the later run says it opens its own file of that name
  } cases[] = {{"j.bcv", true, true},   {"j.eq4", true, false},  {"j.lu4", true, false},  {"j.sbt", false, true},
               {"j.pn0", false, true},  {"j.en0", false, true},  {"j.pwk", false, false}, {"j.swk", false, false},
               {"j.rdt", false, false}, {"j.dwk", false, false}, {"j.ewk", false, false}, {"j.iwk", false, false}};
  for (const auto& c : cases) {
    if (c.saved) {
      EXPECT_TRUE(fs::exists(ex.file(c.file))) << c.file;
    } else {
      testing::put_text(ex.file(c.file), std::string("saved ") + c.file + "\n");
    }
  }
  const std::map<std::string, std::string> before = files_beginning(ex, "j.");
  ASSERT_EQ(before.size(), std::size(cases));

  CommandFile later(testing::file_text(ex.file("gragg.cmf")));
  later.set("solution file", "solution file = j ;");
  const CommandRun r = ex.run("j", later);
  ASSERT_EQ(r.rc, 0) << tail_of(r.out);
  // The run's own BCV file goes, named as the temporary it was and never
  // as a file that was to take the name, and the saved one is said to stay.
  const std::string out = unwrapped(r.out);
  const std::string own = "(Deleted new Base Coefficient Values file '" + ex.file("j.bcv") + ".incomplete-";
  const size_t deleted = out.find(own);
  ASSERT_NE(deleted, std::string::npos) << tail_of(r.out);
  const size_t digits = deleted + own.size();
  EXPECT_EQ(out.find("'.) ", digits), out.find_first_not_of("0123456789", digits)) << out.substr(deleted, 300);
  EXPECT_FALSE(testing::names_deleted_temporary(out, "Deleted new Base Coefficient Values file", ex.file("j.bcv")));
  EXPECT_EQ(out.find("(The earlier file '" + ex.file("j.bcv") + "' is kept as it was.)"),
            out.find(") ", deleted) + 2)
      << out.substr(deleted, 300);
  const std::map<std::string, std::string> after = files_beginning(ex, "j.");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    if (c.announced) {
      EXPECT_NE(r.out.find(std::string("(Opened new file '") + ex.file(c.file) + "'.)"), std::string::npos);
    }
    ASSERT_EQ(after.count(c.file), 1u);
    EXPECT_TRUE(after.at(c.file) == before.at(c.file));
  }
  expect_no_leftovers(ex);
}

// A Johansen run whose commit fails at each of its steps (the tests'
// failure setting), or finds a directory made at one of its final names
// while it works: it ends with the error, the files an earlier run left
// under the same names are as they were, byte for byte, none of its new
// outputs is final and nothing of it is left.
TEST_F(SimulationTest, AFailedCommitLeavesTheOutputsAllNewOrNone) {
  Example ex(3, 5);
  std::string why;
  ASSERT_TRUE(ex.generate(why)) << why;
  testing::put_text(ex.file("c.cmf"), named_outputs(ex.johansen(), "c").text());
  auto run = [&](const std::vector<std::string>& env, const std::function<void()>& meanwhile) {
    Child ch = start(ex, {"-cmf", "c.cmf", "-log", "c.log"}, 0, env);
    std::string out;
    // The run waits at its output (the pipe holds 4 KB) until it is read on.
    if (meanwhile && read_until(ch, out, "(Beginning the backsolve")) meanwhile();
    const int st = finish(ch, out, 120);
    return std::make_pair(WIFEXITED(st) ? WEXITSTATUS(st) : -1, out);
  };
  const auto first = run({}, nullptr);
  ASSERT_EQ(first.first, 0) << tail_of(first.second);
  fs::remove(ex.file("c.log"));
  const std::map<std::string, std::string> earlier = files_beginning(ex, "c");
  // The Solution file and its companion, the display file, the summary and
  // the updated data: one rename each.
  ASSERT_EQ(earlier.size(), 6u) << ::testing::PrintToString(files_of(ex.dir().path()));
  const struct {
    std::string name, fail;
    const char* directory;  // made at this final name while the run works
  } cases[] = {{"step 1", "commit:1", nullptr}, {"step 2", "commit:2", nullptr}, {"step 3", "commit:3", nullptr},
               {"step 4", "commit:4", nullptr}, {"step 5", "commit:5", nullptr},
               {"a directory at the SLC file", "", "c.slc"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string moved = ex.file("c.slc.kept");
    const auto r = run(c.fail.empty() ? std::vector<std::string>{} : std::vector<std::string>{"NOVEK_TEST_FAIL=" + c.fail},
                       c.directory == nullptr ? std::function<void()>() : [&] {
                         fs::rename(ex.file(c.directory), moved);
                         fs::create_directory(ex.file(c.directory));
                       });
    EXPECT_EQ(r.first, 1) << tail_of(r.second);
    EXPECT_NE(r.second.find("%% Unable to give the output files their final names."), std::string::npos)
        << tail_of(r.second);
    EXPECT_NE(r.second.find(c.directory ? "(Is a directory)" : "(Input/output error)"), std::string::npos);
    EXPECT_EQ(r.second.find("(The program has completed without error.)"), std::string::npos);
    if (c.directory != nullptr) {
      fs::remove(ex.file(c.directory));
      fs::rename(moved, ex.file(c.directory));
    }
    fs::remove(ex.file("c.log"));
    EXPECT_TRUE(files_beginning(ex, "c") == earlier);
    expect_no_leftovers(ex);
  }
}

// A close that fails at the end of a run (the Extrapolation Accuracy
// file's, the largest output and among the last closed, under a limit on
// a file's size one byte below that file's; a full disk alike) ends the run
// as a write that fails earlier does: the Equations, Solution and Display
// files it completed stay under their final names, whole; every other new
// file goes, each named in a "Deleted" line as the temporary it was; the
// inputs stay as they were.
TEST_F(SimulationTest, ACloseThatFailsAtTheEndKeepsWhatAFailedRunKeeps) {
  Example ex(3, 5);
  std::string why;
  ASSERT_TRUE(ex.generate(why)) << why;
  CommandFile cmf(testing::file_text(ex.file("gragg.cmf")));
  cmf.add("equations file = geq ;");
  testing::put_text(ex.file("gragg.cmf"), cmf.text());
  const std::vector<std::string> inputs = files_of(ex.dir().path());
  std::map<std::string, std::string> before;
  for (const std::string& f : inputs) before[f] = testing::file_text(ex.file(f));
  // The run without a limit: the size each output reaches.
  Child free_run = start(ex, {"-cmf", "gragg.cmf", "-log", "run.log"});
  std::string out;
  ASSERT_EQ(finish(free_run, out, 600), 0) << tail_of(out);
  const auto xac = fs::file_size(ex.file("gragg.xac"));
  for (const std::string& f : files_of(ex.dir().path())) {
    if (before.count(f) != 0) continue;
    if (f != "gragg.xac") {
      ASSERT_LT(fs::file_size(ex.file(f)), xac - 1) << f;
    }
    fs::remove(ex.file(f));
  }

  Child limited = start(ex, {"-cmf", "gragg.cmf", "-log", "run.log"}, xac - 1);
  out.clear();
  const int status = finish(limited, out, 600);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status << "\n" << tail_of(out);
  EXPECT_TRUE(has(out, " ** ERROR closing file attached to unit number")) << tail_of(out);
  EXPECT_TRUE(has(out, "'" + ex.file("gragg.xac") + "'.)")) << tail_of(out);
  EXPECT_TRUE(has(out, "(E-Output file not closed)")) << tail_of(out);
  for (const auto& [f, text] : before) EXPECT_TRUE(testing::file_text(ex.file(f)) == text) << f;
  std::vector<std::string> left;
  for (const std::string& f : files_of(ex.dir().path()))
    if (before.count(f) == 0) left.push_back(f);
  EXPECT_EQ(left, (std::vector<std::string>{"geq.eq4", "gragg.dis", "gragg.sl4", "run.log"}));
  SolutionFile S;
  EXPECT_TRUE(read_solution(ex.file("gragg.sl4"), S, why)) << why;
  EquationsFile Q;
  EXPECT_TRUE(read_equations(ex.file("geq.eq4"), Q, why)) << why;
  const std::string said = unwrapped(out);
  for (const char* f : {"gragg-basedata.upd", "gragg-summary.har", "gragg.slc", "gragg.xac"}) {
    const std::string deleted = "', which was to become '" + ex.file(f) + "'.)";
    const size_t at = said.find(deleted);
    ASSERT_NE(at, std::string::npos) << f << "\n" << tail_of(out);
    EXPECT_EQ(said.rfind("'" + ex.file(f) + ".incomplete-", at), said.rfind('\'', at - 1)) << f;
  }
  expect_no_leftovers(ex);
}

}  // namespace
}  // namespace novek::simtest
