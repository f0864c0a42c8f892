// Runs of the generated example whose writes fail part-way, under a limit
// on a file's size (a full disk refuses them alike): the LOG file, the
// Extrapolation Accuracy file while the run extrapolates, a work file.
// Whichever file fails, every output the run deletes is named on the
// terminal as the temporary it was with the name it was to become; a LOG
// file that takes no more lines is reported once, the terminal takes the
// rest of the run, and the LOG file is named for what it holds.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "simulation/childrun.h"

namespace novek::simtest {
namespace {

namespace fs = std::filesystem;

struct WriteFault {
  const char* name;
  const char* log_option;  // -log: the LOG file and the terminal; -lon: the LOG file only
  rlim_t limit;            // 0: half the Extrapolation Accuracy file's size in a run without a limit
  const char* failing;     // the file whose write fails
};

TEST_F(SimulationTest, EveryOutputAFailedWriteDeletesIsNamedAndACutLogIsSaidOnce) {
  Example ex(3, 5);
  std::string why;
  ASSERT_TRUE(ex.generate(why)) << why;
  std::map<std::string, std::string> inputs;
  for (const std::string& f : files_of(ex.dir().path())) inputs[f] = testing::file_text(ex.file(f));
  // The run without a limit: its outputs and their sizes.
  Child free_run = start(ex, {"-cmf", "gragg.cmf", "-log", "v1.log"});
  std::string out;
  ASSERT_EQ(finish(free_run, out, 600), 0) << tail_of(out);
  std::vector<std::string> outputs;
  for (const std::string& f : files_of(ex.dir().path())) {
    if (inputs.count(f) == 0 && f != "v1.log") outputs.push_back(f);
  }
  ASSERT_EQ(outputs, (std::vector<std::string>{"gragg-basedata.upd", "gragg-summary.har", "gragg.dis", "gragg.sl4",
                                               "gragg.slc", "gragg.xac"}));
  const rlim_t xac = fs::file_size(ex.file("gragg.xac"));
  for (const std::string& f : outputs) {
    if (f != "gragg.xac") {
      ASSERT_LT(fs::file_size(ex.file(f)), xac / 2) << f;
    }
    fs::remove(ex.file(f));
  }
  ASSERT_LT(fs::file_size(ex.file("v1.log")), xac / 2);
  fs::remove(ex.file("v1.log"));

  const WriteFault faults[] = {
      {"the LOG file, with the terminal", "-log", 40960, "v1.log"},
      {"the LOG file alone", "-lon", 40960, "v1.log"},
      {"the Extrapolation Accuracy file", "-log", 0, "gragg.xac"},
      {"a work file", "-log", 160 * 1024, "gragg.pwk"},
  };
  for (const WriteFault& f : faults) {
    SCOPED_TRACE(f.name);
    const rlim_t limit = f.limit != 0 ? f.limit : xac / 2;
    Child run = start(ex, {"-cmf", "gragg.cmf", f.log_option, "v1.log"}, limit);
    out.clear();
    const int status = finish(run, out, 600);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status << "\n" << tail_of(out);
    const std::string said = unwrapped(out);
    // One report of the failure (of a write, or of the rewind that writes
    // what a work file holds still), naming the file.
    EXPECT_EQ(count_of(out, "** ERROR "), 1u) << tail_of(out);
    EXPECT_NE(said.find(" is '" + ex.file(f.failing) + "'.)"), std::string::npos) << tail_of(out);
    for (const auto& [name, text] : inputs) EXPECT_TRUE(testing::file_text(ex.file(name)) == text) << name;
    // Every output that is not left is named as deleted.
    for (const std::string& o : outputs) {
      if (!fs::exists(ex.file(o))) {
        EXPECT_TRUE(testing::names_deleted_temporary(out, ex.file(o))) << o << "\n" << tail_of(out);
      }
    }
    expect_no_leftovers(ex);
    const size_t end = out.rfind(" (The program terminated with an error.)");
    ASSERT_NE(end, std::string::npos) << tail_of(out);
    EXPECT_LT(out.rfind("which was to become"), end);
    const std::string log = testing::file_text(ex.file("v1.log"));
    if (std::string(f.failing) == "v1.log") {
      // Said once; the rest of the run on the terminal, nothing of it claimed for the LOG file.
      EXPECT_EQ(count_of(out, "(The LOG file takes no more lines: the run writes to the terminal only.)"), 1u)
          << tail_of(out);
      EXPECT_EQ(out.find("Output has also been written"), std::string::npos) << tail_of(out);
      EXPECT_NE(said.find(" (Output up to the line that could not be written has been written to log file '" +
                          ex.file("v1.log") + "'.)"),
                std::string::npos)
          << tail_of(out);
      EXPECT_LE(log.size(), limit);
      EXPECT_EQ(log.find("(The program terminated with an error.)"), std::string::npos);
    } else {
      // The LOG file holds the whole run, its deletions included.
      EXPECT_NE(said.find(" (Output has also been written to log file '" + ex.file("v1.log") + "'.)"),
                std::string::npos)
          << tail_of(out);
      EXPECT_NE(log.find("(The program terminated with an error.)"), std::string::npos);
      for (const std::string& o : outputs) {
        if (!fs::exists(ex.file(o))) {
          EXPECT_TRUE(testing::names_deleted_temporary(log, ex.file(o))) << o;
        }
      }
    }
    for (const std::string& o : files_of(ex.dir().path())) {
      if (inputs.count(o) == 0) fs::remove(ex.file(o));
    }
  }
}

}  // namespace
}  // namespace novek::simtest
