// Runs of the example where names reach the system's limits: the folder
// TEMP names for the copies of count-framed files, of any length the
// system allows and refused naming TEMP where it cannot hold them, and
// working folders whose files' full names pass the system's path limit,
// where every failure gives the system's reason and the name that failed.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/framedrecords.h"
#include "common/command.h"
#include "common/filelimit.h"
#include "driver_support.h"

namespace novek::driver_test {
namespace {

// The example of 3 regions and 5 commodities, made once for this file.
const TempDir& example() {
  static const TempDir dir;
  static const bool made = [] {
    const testing::CommandRun r =
        testing::run_in(dir.path(), std::string("'") + NOVEK_EXAMPLE_EXE + "' --regions 3 --commodities 5 --seed 1 --out .");
    EXPECT_EQ(r.rc, 0) << r.out;
    return true;
  }();
  (void)made;
  return dir;
}

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The length-framed file IN written count-framed, as builds of the other
// framing write it.
std::string count_framed(const std::string& in) {
  const std::vector<unsigned char> b = testing::count_framed(std::vector<unsigned char>(in.begin(), in.end()));
  EXPECT_FALSE(b.empty()) << "not a whole length-framed file";
  return std::string(b.begin(), b.end());
}

// A folder FULL characters long under ROOT, made of parts of at most 200
// characters.
std::string deep_folder(const std::string& root, size_t full) {
  std::filesystem::create_directories(root);
  std::string folder = root;
  while (folder.size() < full) {
    const size_t rest = full - folder.size() - 1;
    size_t part = rest > 200 ? 200 : rest;
    if (rest - part == 1) part -= 2;  // the last part needs "/" and a character
    folder += "/" + std::string(part, 'd');
    std::filesystem::create_directory(folder);
  }
  EXPECT_EQ(folder.size(), full);
  return folder;
}

// The example's files in FOLDER, BASEDATA count-framed when asked. They
// are written through the folder's descriptor: their full names may pass
// the system's limit.
void put_example(const std::string& folder, bool count_framed_data) {
  const int at = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(at, 0) << folder;
  for (const std::string& f : example().files()) {
    std::string bytes = example().read(f);
    if (count_framed_data && f == "basedata.har") bytes = count_framed(bytes);
    const int fd = ::openat(at, f.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    EXPECT_GE(fd, 0) << f;
    if (fd < 0) continue;
    size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t w = ::write(fd, bytes.data() + done, bytes.size() - done);
      if (w < 0 && errno == EINTR) continue;
      EXPECT_GT(w, 0) << f;
      if (w <= 0) break;
      done += static_cast<size_t>(w);
    }
    ::close(fd);
  }
  ::close(at);
}

// Runs ARGS in FOLDER (TEMP set to TEMP_FOLDER when it is not empty), the
// standard input empty, the output into OUT.
RunResult run_in(const TempDir& dir, const std::string& folder, const std::string& temp_folder,
                 const std::string& args) {
  dir.write("none.txt", "");
  const std::string env = temp_folder.empty() ? "env -u TEMP" : "env TEMP='" + temp_folder + "'";
  const std::string cmd = "cd '" + folder + "' && " + env + " '" + NOVEK_EXE + "' " + args + " < '" +
                          dir.file("none.txt") + "' > '" + dir.file("out.txt") + "' 2>&1";
  const int rc = std::system(cmd.c_str());
  RunResult r;
  r.code = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  r.out = dir.read("out.txt");
  return r;
}

std::string tail(const std::string& out) { return out.substr(out.size() > 3000 ? out.size() - 3000 : 0); }

bool has(const std::string& text, const std::string& what) { return text.find(what) != std::string::npos; }

// TEXT without blanks and line breaks: where the terminal's lines break a
// long name depends on its length.
std::string squeezed(const std::string& text) {
  std::string s;
  for (const char c : text)
    if (c != ' ' && c != '\n') s += c;
  return s;
}

constexpr const char* kBanner = "This is probably the result of an internal program error.";

// ---- TEMP of any length ------------------------------------------------------

// A data-only run reading a count-framed BASEDATA with TEMP a folder of
// 100 to 3,000 characters: the copy is made under its whole name and the
// run reads it under that name to its end; the copy is gone after the run.
TEST(TempFolder, CopiesOfCountFramedFilesAreReadWhateverTheFoldersLength) {
  for (const size_t length : {100, 116, 120, 200, 3000}) {
    SCOPED_TRACE(length);
    TempDir dir;
    const std::string temp = deep_folder(dir.path(), length);
    std::filesystem::create_directory(dir.file("work"));
    put_example(dir.file("work"), true);
    const RunResult r = run_in(dir, dir.file("work"), temp, "-cmf novek.cmf");
    EXPECT_EQ(r.code, 0) << tail(r.out);
    const std::string out = squeezed(r.out);
    EXPECT_TRUE(has(out, squeezed("[Converted count-framed file \"basedata.har\" to length-framed file \"" + temp +
                                  "/w"))) << tail(r.out);
    EXPECT_TRUE(has(out, squeezed("(The program has completed without error.)")));
    EXPECT_FALSE(has(out, "UNABLETOOPEN"));
    EXPECT_TRUE(std::filesystem::is_regular_file(dir.file("work/summary.har")));
    EXPECT_TRUE(std::filesystem::is_empty(temp));
    // The file converted is read, never changed.
    EXPECT_EQ(read_file(dir.file("work/basedata.har")), count_framed(example().read("basedata.har")));
  }
}

// A TEMP that does not exist, is a file, or whose copies' names the system
// cannot take: the run stops with a message that names TEMP, the copy and
// the system's reason, and the file whose copy it is; no internal error.
TEST(TempFolder, ACopyThatCannotBeMadeIsRefusedNamingTempAndTheReason) {
  TempDir dir;
  std::filesystem::create_directory(dir.file("work"));
  put_example(dir.file("work"), true);
  dir.write("plain", "");
  struct Case {
    std::string temp, reason;
  } cases[] = {{dir.file("missing"), "(No such file or directory)"},
               {dir.file("plain"), "(Not a directory)"},
               {deep_folder(dir.file("deep"), 4090), "(File name too long)"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.temp.size());
    const RunResult r = run_in(dir, dir.file("work"), c.temp, "-cmf novek.cmf");
    EXPECT_EQ(r.code, 1) << tail(r.out);
    const std::string out = squeezed(r.out);
    expect_in_order(out, {squeezed("(Data file with logical name 'BASEDATA')"),
                          squeezed(" %% The temporary copy '" + c.temp + "/w"),
                          squeezed(".tmg' cannot be made in the folder '" + c.temp + "' named by TEMP: " + c.reason),
                          squeezed("(The copy was to hold the file 'basedata.har' in this program's record framing.)"),
                          squeezed("(The program terminated with an error.)")});
    EXPECT_FALSE(has(r.out, kBanner));
    EXPECT_FALSE(std::filesystem::exists(dir.file("work/summary.har")));
  }
}

// Runs that share TEMP, all started at once, each in its own working folder
// with every binary file of the example count-framed, round after round:
// every run makes its copies, reads them and completes, and no copy is
// left in TEMP.
TEST(TempFolder, RunsSharingItNeverTakeEachOthersCopies) {
  constexpr int kRuns = 8, kRounds = 3;
  TempDir dir;
  const std::string temp = dir.file("temp");
  std::filesystem::create_directory(temp);
  dir.write("none.txt", "");
  for (int r = 0; r < kRuns; ++r) {
    const std::string work = dir.file("work" + std::to_string(r));
    std::filesystem::create_directory(work);
    for (const std::string& f : example().files()) {
      std::string bytes = example().read(f);
      if (f.size() > 4 && f.compare(f.size() - 4, 4, ".har") == 0) bytes = count_framed(bytes);
      std::ofstream(work + "/" + f, std::ios::binary) << bytes;
    }
  }
  std::string cmd;
  for (int r = 0; r < kRuns; ++r) {
    const std::string n = std::to_string(r);
    cmd += "( cd '" + dir.file("work" + n) + "' && env TEMP='" + temp + "' '" + NOVEK_EXE +
           "' -cmf novek.cmf < ../none.txt > ../out" + n + ".txt 2>&1; echo $? > ../rc" + n + ".txt ) & ";
  }
  cmd += "wait";
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE(round);
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    for (int r = 0; r < kRuns; ++r) {
      const std::string n = std::to_string(r);
      const std::string out = dir.read("out" + n + ".txt");
      EXPECT_EQ(dir.read("rc" + n + ".txt"), "0\n") << "run " << r << "\n" << tail(out);
      EXPECT_TRUE(has(squeezed(out), squeezed("[Converted count-framed file \"basedata.har\" to length-framed file \"" +
                                              temp + "/w")))
          << tail(out);
      EXPECT_FALSE(has(out, "UNABLE TO OPEN")) << tail(out);
      EXPECT_TRUE(has(squeezed(out), squeezed("(The program has completed without error.)"))) << tail(out);
    }
    EXPECT_TRUE(std::filesystem::is_empty(temp));
  }
}

// A copy that the file system does not take whole (the file-size limit of
// the run, smaller than the copy of BASEDATA): the run stops naming TEMP,
// the copy, the system's reason and the file it was to hold, without the
// internal-error banner, and leaves no copy in TEMP. That is the one error
// reported: the outputs the run had begun (a simulation's Solution file,
// with more than the limit still to be written) are deleted without an
// error of their own.
TEST(TempFolder, ACopyThatCannotBeWrittenWholeIsRefusedNamingTempAndTheReason) {
  for (const char* cmf : {"novek", "johansen"}) {
    SCOPED_TRACE(cmf);
    TempDir dir;
    std::filesystem::create_directory(dir.file("work"));
    std::filesystem::create_directory(dir.file("temp"));
    put_example(dir.file("work"), true);
    const std::string temp = dir.file("temp");
    // A kilobyte short of the copy's size (that of the length-framed
    // file), above the size of the LOG by then and after the refusal; the
    // run's terminal output goes through a pipe, which the limit does not
    // cut.
    const rlim_t limit = example().read("basedata.har").size() - 1024;
    dir.write("none.txt", "");
    int out_pipe[2];
    ASSERT_EQ(::pipe(out_pipe), 0);
    const std::string work = dir.file("work"), none = dir.file("none.txt");
    const std::string cmf_name = std::string(cmf) + ".cmf", log_name = std::string(cmf) + ".log";
    const pid_t pid = ::fork();
    if (pid == 0) {
      const int in = ::open(none.c_str(), O_RDONLY);
      const struct rlimit fsize = {limit, limit};
      if (in < 0 || ::chdir(work.c_str()) != 0 || ::setenv("TEMP", temp.c_str(), 1) != 0 || ::dup2(in, 0) < 0 ||
          ::dup2(out_pipe[1], 1) < 0 || ::dup2(out_pipe[1], 2) < 0 || ::setrlimit(RLIMIT_FSIZE, &fsize) != 0)
        ::_exit(127);
      ::close(out_pipe[0]);
      ::close(out_pipe[1]);
      // (the bundled novek.cmf names its own LOG file)
      if (std::string(cmf) == "novek")
        ::execl(NOVEK_EXE, NOVEK_EXE, "-cmf", cmf_name.c_str(), static_cast<char*>(nullptr));
      else
        ::execl(NOVEK_EXE, NOVEK_EXE, "-cmf", cmf_name.c_str(), "-log", log_name.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ASSERT_GT(pid, 0);
    ::close(out_pipe[1]);
    const std::string out = testing::read_to_end(out_pipe[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 1) << tail(out);
    expect_in_order(squeezed(out),
                    {squeezed("(Data file with logical name 'BASEDATA')"), squeezed(" %% The temporary copy '" + temp + "/w"),
                     squeezed(".tmg' cannot be made in the folder '" + temp + "' named by TEMP: (File too large)"),
                     squeezed("(The copy was to hold the file 'basedata.har' in this program's record framing.)"),
                     squeezed("(The program terminated with an error.)")});
    EXPECT_FALSE(has(out, kBanner));
    EXPECT_FALSE(has(squeezed(out), "[Converted"));
    EXPECT_FALSE(has(out, "ERROR closing file")) << tail(out);
    EXPECT_EQ(out.find("File too large"), out.rfind("File too large")) << tail(out);
    EXPECT_TRUE(std::filesystem::is_empty(temp));
    EXPECT_FALSE(std::filesystem::exists(dir.file("work/summary.har")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("work/johansen.sl4")));
  }
}

// ---- working folders at the system's path limit ------------------------------

// The names in quotes after each of the messages PREFIXES (squeezed) in
// TEXT (squeezed).
std::vector<std::string> names_after(const std::string& text, const std::vector<std::string>& prefixes) {
  std::vector<std::string> names;
  for (const std::string& p : prefixes) {
    for (size_t at = text.find(p); at != std::string::npos; at = text.find(p, at + 1)) {
      const size_t open = text.find('\'', at);  // (some prefixes end in it)
      const size_t close = open == std::string::npos ? open : text.find('\'', open + 1);
      if (close != std::string::npos) names.push_back(text.substr(open + 1, close - open - 1));
    }
  }
  return names;
}

// The full names the system refuses for their length: 4,096 characters and
// more (its limit, 4,096 bytes, holds the terminating NUL).
constexpr size_t kRefusedLength = 4096;

// Runs in working folders where the full names of some of the run's files
// (its outputs, work files and their temporary names) pass the system's
// limit of 4,095 characters. A run either completes, or ends with the
// system's reason, a message naming whole (folder and all) the name that
// failed, one past the limit (the `.incomplete-` temporary of a new file
// whose own name fits), none of the guesses at a reason made where the
// system gave none, and neither the internal-error banner nor the name of
// a file that had opened well.
TEST(PathLimitFolder, EveryFailureGivesTheSystemsReasonAndTheNameThatFailed) {
  struct Case {
    const char* cmf;
    const char* log;  // the LOG file the command line names, "" for none
    std::vector<size_t> lengths;
  } cases[] = {{"novek.cmf", "", {4040, 4062, 4064, 4066, 4068, 4070, 4072, 4075, 4080, 4084, 4086, 4088, 4090, 4094}},
               {"johansen.cmf", "", {4057, 4060, 4063, 4064, 4065, 4066, 4068, 4070, 4083, 4086}},
               {"johansen.cmf", "j.log", {4083, 4084, 4085, 4086}}};
  const std::vector<std::string> naming = {"UNABLE TO OPEN",  // the openers' own lines name the file
                                           " %% Unable to create the work file '",
                                           " %% Unable to tell whether the file '",
                                           " %% Unable to create the temporary log file in the working folder"};
  for (const Case& c : cases) {
    for (const size_t length : c.lengths) {
      SCOPED_TRACE(std::string(c.cmf) + " " + c.log + " " + std::to_string(length));
      TempDir dir;
      const std::string folder = deep_folder(dir.path(), length);
      put_example(folder, false);
      const std::string log = *c.log != '\0' ? std::string(" -log ") + c.log : std::string();
      const RunResult r = run_in(dir, folder, "", "-cmf " + std::string(c.cmf) + log);
      const std::string out = squeezed(r.out);
      EXPECT_FALSE(has(r.out, kBanner)) << tail(r.out);
      EXPECT_FALSE(has(out, "Thefileonunitnumber")) << tail(r.out);
      // The Command file opens under the name given, which the system
      // takes, whatever the length of its full name.
      EXPECT_TRUE(has(out, "(Takinginputsfromacommandfile.)")) << tail(r.out);
      EXPECT_FALSE(has(out, "E-UnabletoopenCommandfile")) << tail(r.out);
      if (length == 4040) {
        EXPECT_EQ(r.code, 0) << tail(r.out);  // below the limit
      }
      if (r.code == 0) {
        EXPECT_TRUE(has(out, "(Theprogramhascompletedwithouterror.)"));
        continue;
      }
      EXPECT_EQ(r.code, 1);
      EXPECT_TRUE(has(r.out, "File name too long")) << tail(r.out);
      bool named = false;
      for (const std::string& n : naming) named = named || has(out, squeezed(n));
      EXPECT_TRUE(named) << tail(r.out);
      // The name that failed, whole: one the system refuses for its length.
      std::vector<std::string> prefixes;
      for (const std::string& n : naming) prefixes.push_back(squeezed(n));
      bool refused_named = false;
      for (const std::string& name : names_after(out, prefixes)) {
        EXPECT_EQ(name.rfind(folder, 0), 0u) << name;
        refused_named = refused_named || name.size() >= kRefusedLength;
      }
      EXPECT_TRUE(refused_named) << tail(r.out);
      for (const char* guess : {"Thismaybebecause", "inuseinanotherapplication", "foroneofseveralotherreasons"})
        EXPECT_FALSE(has(out, guess)) << guess << "\n" << tail(r.out);
      // The inputs opened well: none is named in the failure.
      const size_t from = out.find("Filenametoolong");
      const std::string failure = from == std::string::npos ? out : out.substr(from);
      for (const std::string& input : {std::string("/") + c.cmf + "'", std::string("novek.axs'"),
                                      std::string("novek.axt'"), std::string("basedata.har'")}) {
        EXPECT_FALSE(has(failure.substr(0, failure.find("(Theprogramterminated")), input)) << tail(r.out);
      }
    }
  }
}

// An input reached through a symbolic link to a folder whose full name
// leaves no room for the input's under the system's limit (the file
// BASEDATA as "s/basedata.har", s a link to a folder of 4,090 characters):
// it opens under the name as given, which the system takes, and the run
// completes; in the messages the file has its full name.
TEST(PathLimitFolder, AnInputThroughALinkIsOpenedUnderTheNameAsGiven) {
  TempDir dir;
  const std::string deep = deep_folder(dir.file("deep"), 4090);
  const std::string work = dir.file("work");
  std::filesystem::create_directory(work);
  put_example(work, false);
  // (the test reaches the deep folder through the link too: its full
  // names pass the system's limit)
  std::filesystem::create_directory_symlink(deep, work + "/s");
  std::filesystem::rename(work + "/basedata.har", work + "/s/basedata.har");
  std::string cmf = read_file(work + "/novek.cmf");
  const std::string statement = "file BASEDATA = basedata.har ;";
  const size_t at = cmf.find(statement);
  ASSERT_NE(at, std::string::npos) << cmf;
  cmf.replace(at, statement.size(), "file BASEDATA = s/basedata.har ;");
  std::ofstream(work + "/novek.cmf", std::ios::binary | std::ios::trunc) << cmf;
  const RunResult r = run_in(dir, work, "", "-cmf novek.cmf");
  EXPECT_EQ(r.code, 0) << tail(r.out);
  const std::string out = squeezed(r.out);
  EXPECT_TRUE(has(out, "(Theprogramhascompletedwithouterror.)")) << tail(r.out);
  EXPECT_FALSE(has(r.out, "File name too long")) << tail(r.out);
  EXPECT_TRUE(has(out, squeezed("'" + deep + "/basedata.har'"))) << tail(r.out);
  EXPECT_TRUE(std::filesystem::is_regular_file(work + "/summary.har"));
  EXPECT_EQ(read_file(work + "/s/basedata.har"), example().read("basedata.har"));
}

}  // namespace
}  // namespace novek::driver_test
