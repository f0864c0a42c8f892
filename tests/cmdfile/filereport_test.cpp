// End of the run's files: complete results kept and named, incomplete and
// temporary files deleted, the Report-file lines of the Solution file, the
// last line naming the Command file, and a failed close ending the run in
// error.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "cmdfile/filereport.h"
#include "common/filelimit.h"
#include "common/runtext.h"
#include "host/staging.h"
#include "support.h"

namespace novek::cmdtest {
namespace {

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

class EndOfRun : public ::testing::Test {
 protected:
  void SetUp() override {
    start_run();
    KMIPFL();
  }
  void TearDown() override { host::close_all_units(); }
  // A new file on a new unit.
  int32_t open(const std::string& name) {
    int32_t unit = 0, opened = 0, recl = 0;
    std::string e = errmes();
    WQUNIT("new", unit, e);
    OPSEQ(unit, dir.file(name), "new", "formatted", 0, recl, opened, e);
    EXPECT_EQ(opened, 1) << name;
    return unit;
  }
  bool exists(const std::string& name) { return std::filesystem::exists(dir.file(name)); }
  std::string run(const RunEnd& r, std::string& e) {
    testing_support::StdoutCapture cap;
    KMCMF(r, file_flags(), U, e);
    return cap.text();
  }
  novek::testing::TempDir dir;
  RunFileUnits U;
};

TEST_F(EndOfRun, SuccessfulSimulationKeepsItsResults) {
  FileFlagBlock& F = file_flags();
  U.equations = open("m.eq4");
  F.equations_opened = F.equations_complete = 1;
  U.solution = open("m.sl4");
  F.solution_opened = F.solution_complete = 1;
  U.cwk = open("m.cwk");
  F.cwk_opened = 1;
  U.xac = open("m.xac");
  F.xac_opened = F.xac_complete = 1;
  U.display = open("m.dis");
  F.display_opened = 1;
  U.slc = open("m.slc");
  U.slc_opened = 1;  // not complete
  const int32_t report = open("m.rep");
  WQSRPT(1, report);
  RunEnd r;
  r.DOSIM = 1;
  r.NSUBTO = 2;
  r.CMFSW = 1;
  r.cmf_name = "m.cmf";
  std::string e = errmes();
  const std::string out = run(r, e);
  EXPECT_FALSE(is_error(e)) << out;
  for (const char* kept : {"m.eq4", "m.sl4", "m.xac", "m.dis"}) EXPECT_TRUE(exists(kept)) << kept;
  EXPECT_FALSE(exists("m.cwk"));
  EXPECT_FALSE(exists("m.slc"));
  for (const char* line : {"(New Equations file is", "(Solution file is", "(Extrapolation accuracy file is",
                           "(Display file is", "(Inputs have been taken from the Command file 'm.cmf')"})
    EXPECT_TRUE(contains(out, line)) << line << "\n" << out;
  WQSRPT(0, 0);
  host::close_unit(report, true);
  std::ifstream in(dir.file("m.rep"));
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_TRUE(contains(text, "Solution file = ")) << text;
  EXPECT_TRUE(contains(text, "Subtotal solutions = yes\nLevels solutions = yes\nLevels STLV = yes")) << text;
  EXPECT_TRUE(contains(text, "XAC file = ")) << text;
  EXPECT_EQ(file_flags().solution_opened, 0);
}

TEST_F(EndOfRun, ErrorDeletesIncompleteResults) {
  FileFlagBlock& F = file_flags();
  U.equations = open("m.eq4");
  F.equations_opened = 1;
  U.solution = open("m.sl4");
  F.solution_opened = 1;
  U.bcv = open("m.bcv");
  F.bcv_opened = 1;
  RunEnd r;
  r.DOSIM = 1;
  r.CMFSW = 1;
  r.cmf_name = "m.cmf";
  std::string e = fixed("E-Singular matrix", 70);
  const std::string out = run(r, e);
  EXPECT_EQ(trim_right(e), "E-Singular matrix");
  EXPECT_FALSE(exists("m.eq4"));
  EXPECT_FALSE(exists("m.sl4"));
  EXPECT_FALSE(exists("m.bcv"));
  // Each line is followed by the one that names the file that went.
  for (const auto& [what, file] : {std::pair{"Equations", "m.eq4"}, std::pair{"BCV", "m.bcv"}}) {
    const size_t said = out.find(std::string("(Incomplete new ") + what + " file has been deleted.)");
    ASSERT_NE(said, std::string::npos) << out;
    const size_t named = out.find("(The file deleted was", said);
    EXPECT_EQ(named, out.find('(', said + 1)) << out;
    EXPECT_EQ(out.find("'" + dir.file(file) + "'.)", named), out.find('\'', named)) << out;
  }
  EXPECT_TRUE(contains(out, " Inputs have been taken from the Command file\n m.cmf")) << out;
}

// The Display file is kept with what it shows, after an error too; one
// that holds nothing but its heading is deleted, whatever the end.
TEST_F(EndOfRun, DisplayFileIsKeptOnlyWithADisplayInIt) {
  struct Case {
    const char* what;
    bool displayed, error;
  };
  const Case cases[] = {{"a display, success", true, false},
                        {"a display, error", true, true},
                        {"heading only, success", false, false},
                        {"heading only, error", false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    KMIPFL();
    U = RunFileUnits{};
    U.display = open("m.dis");
    file_flags().display_opened = 1;
    ASSERT_EQ(host::write_line(U.display, " ! (This Display file is 'm.dis'.)"), 0);
    ASSERT_EQ(host::tell_text_unit(U.display, U.display_start), 0);
    if (c.displayed) {
      ASSERT_EQ(host::write_line(U.display, "Display of (all of) 'C1'."), 0);
    }
    std::string e = c.error ? fixed("E-Singular matrix", 70) : errmes();
    const std::string out = run(RunEnd{}, e);
    EXPECT_EQ(is_error(e), c.error) << e;
    EXPECT_EQ(exists("m.dis"), c.displayed) << out;
    EXPECT_TRUE(contains(out, c.displayed ? "(Display file is '" + dir.file("m.dis") + "'.)"
                                          : "(Deleted empty new Display file '" + dir.file("m.dis") + "'.)"))
        << out;
    EXPECT_EQ(file_flags().display_opened, 0);
    std::filesystem::remove(dir.file("m.dis"));
  }
}

TEST_F(EndOfRun, DebugNineTemporaryBcvAndExistingFiles) {
  FileFlagBlock& F = file_flags();
  U.equations = open("m.eq4");
  F.equations_opened = F.equations_complete = 1;
  U.bcv = open("m.bcv");
  F.bcv_opened = F.bcv_complete = 1;
  RunEnd r;
  r.DEBUG.assign(10, 0);
  r.DEBUG[8] = 1;
  r.temporary_bcv = 1;
  std::string e = errmes();
  const std::string out = run(r, e);
  EXPECT_FALSE(is_error(e));
  EXPECT_FALSE(exists("m.eq4"));
  EXPECT_FALSE(exists("m.bcv"));
  EXPECT_TRUE(contains(out, "(Deleted new Equations file")) << out;
  EXPECT_TRUE(contains(out, "(Deleted new Base Coefficient Values file")) << out;
  EXPECT_FALSE(contains(out, "Inputs have been taken")) << out;

  U.equations = open("old.eq4");
  F.equations_opened = 1;
  r = RunEnd{};
  r.USOEBC = 1;
  e = errmes();
  const std::string out2 = run(r, e);
  EXPECT_TRUE(exists("old.eq4"));
  EXPECT_FALSE(contains(out2, "Equations file")) << out2;
}

TEST_F(EndOfRun, IncompleteResultOfASuccessfulRunIsAnInternalError) {
  FileFlagBlock& F = file_flags();
  U.solution = open("m.sl4");
  F.solution_opened = 1;
  RunEnd r;
  r.DOSIM = 1;
  std::string e = errmes();
  run(r, e);
  EXPECT_EQ(trim_right(e), "E-SLN should be kept");
  // A closure-only run deletes it.
  r.closure_only = 1;
  e = errmes();
  run(r, e);
  EXPECT_FALSE(is_error(e));
  EXPECT_FALSE(exists("m.sl4"));
}

TEST_F(EndOfRun, FailedCloseOfAKeptFileEndsTheRunInError) {
  FileFlagBlock& F = file_flags();
  // A Display file on a node of the full device, the test's own: the close
  // cannot write what is left.
  const std::string full = dir.file("full");
  if (::mknod(full.c_str(), S_IFCHR | 0666, makedev(1, 7)) != 0) GTEST_SKIP() << "the test may make no device node";
  std::string e = errmes();
  WQUNIT("new", U.display, e);
  host::OpenOptions o;
  o.status = host::OpenStatus::old_file;
  ASSERT_EQ(host::open_unit(U.display, full, o), 0);
  host::write_line(U.display, "a line that cannot be stored");
  F.display_opened = 1;
  U.iwk = open("m.iwk");
  F.iwk_opened = 1;
  RunEnd r;
  run(r, e);
  EXPECT_EQ(trim_right(e), "E-Output file not closed");
  EXPECT_FALSE(exists("m.iwk"));
}

// A failed run names every incomplete result it deletes with the temporary
// that goes and the name it was to become, as it names its data files and
// the outputs its stop deletes; a run that ends well deletes the
// Solution and Extrapolation Accuracy files of a closure-only run without
// a word.
TEST_F(EndOfRun, AFailedRunNamesEveryIncompleteResultItDeletes) {
  struct Case {
    const char* what;
    bool error;
  };
  for (const Case c : {Case{"error", true}, Case{"closure only", false}}) {
    SCOPED_TRACE(c.what);
    const std::string base = c.error ? "e" : "k";
    struct rlimit now {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &now), 0);
    const std::string out = novek::testing::output_under_file_limit(now.rlim_cur, [&] {
      host::stage_outputs(true);
      FileFlagBlock& F = file_flags();
      U.solution = open(base + ".sl4");
      F.solution_opened = 1;
      U.xac = open(base + ".xac");
      F.xac_opened = 1;
      if (c.error) {
        U.slc = open(base + ".slc");
        U.slc_opened = 1;
        U.smd = open(base + ".smd");
        F.smd_opened = 1;
        U.setup = open(base + ".stp");
        F.setup_opened = 1;
      }
      RunEnd r;
      r.DOSIM = 1;
      r.closure_only = c.error ? 0 : 1;
      std::string e = c.error ? fixed("E-WRITE ERROR", 70) : errmes();
      KMCMF(r, F, U, e);
      std::printf("\nRESULT [%s] %zu staged\n", std::string(trim_right(e)).c_str(), host::staged_outputs().size());
    });
    EXPECT_TRUE(contains(out, c.error ? "\nRESULT [E-WRITE ERROR] 0 staged\n" : "\nRESULT [] 0 staged\n")) << out;
    std::vector<std::string> files = {"sl4", "xac"};
    if (c.error) files.insert(files.end(), {"slc", "smd", "stp"});
    for (const std::string& suffix : files) {
      EXPECT_FALSE(exists(base + "." + suffix)) << suffix;
      EXPECT_EQ(novek::testing::names_deleted_temporary(out, "%%Information. Deleted incomplete file",
                                                        dir.file(base + "." + suffix)),
                c.error)
          << suffix << "\n" << out;
    }
    if (!c.error) {
      EXPECT_FALSE(contains(out, "Deleted")) << out;
    }
    for (const auto& f : std::filesystem::directory_iterator(dir.path()))
      EXPECT_EQ(f.path().filename().string().find(".incomplete-"), std::string::npos) << f.path();
  }
}

// A close that fails at the end of a run not in error (the limit on a
// file's size of a forked child here; a full disk alike), whichever
// output's it is, turns the run to the error path there: the outputs it
// closed with keep before and after take their final names, as those of a
// run whose write failed before, and the one whose close failed goes with
// the run's other outputs. The first of the run's staged outputs (the
// Equations file) and the last (the Display file) are kept either way.
TEST_F(EndOfRun, AFailedCloseKeepsWhatAFailedRunKeeps) {
  for (const char* failing : {"sl4", "xac"}) {
    SCOPED_TRACE(failing);
    const std::string base = std::string("c-") + failing;
    const std::string out = novek::testing::output_under_file_limit(4096, [&] {
      host::stage_outputs(true);
      FileFlagBlock& F = file_flags();
      auto output = [&](int32_t& unit, int32_t& opened, int32_t& complete, const char* suffix) {
        unit = open(base + "." + suffix);
        host::write_line(unit, std::string(std::strcmp(suffix, failing) == 0 ? 8000 : 100, 'x'));
        opened = complete = 1;
      };
      output(U.equations, F.equations_opened, F.equations_complete, "eq4");
      output(U.solution, F.solution_opened, F.solution_complete, "sl4");
      output(U.xac, F.xac_opened, F.xac_complete, "xac");
      U.display = open(base + ".dis");
      host::write_line(U.display, "Display of (all of) 'C1'.");
      F.display_opened = 1;
      RunEnd r;
      r.DOSIM = 1;
      std::string e = errmes();
      KMCMF(r, F, U, e);
      // What the stop of the run leaves.
      const size_t discarded = host::discard_outputs().size();
      std::printf("\nRESULT %s, %zu discarded\n", std::string(trim_right(e)).c_str(), discarded);
    });
    EXPECT_TRUE(contains(out, "\nRESULT E-Output file not closed, 1 discarded\n")) << out;
    EXPECT_TRUE(contains(out, " ** ERROR closing file attached to unit number")) << out;
    EXPECT_TRUE(contains(out, std::strerror(EFBIG))) << out;
    EXPECT_TRUE(contains(out, "'" + dir.file(base + "." + failing) + "'.)")) << out;
    for (const char* suffix : {"eq4", "sl4", "xac", "dis"})
      EXPECT_EQ(exists(base + "." + suffix), std::strcmp(suffix, failing) != 0) << suffix;
    for (const auto& f : std::filesystem::directory_iterator(dir.path()))
      EXPECT_EQ(f.path().filename().string().find(".incomplete-"), std::string::npos) << f.path();
  }
}

}  // namespace
}  // namespace novek::cmdtest
