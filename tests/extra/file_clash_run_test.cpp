// Whole runs of the novek program on the tiny model whose Command file
// declares a file of its own with an xfile statement: the statement's
// actual name is the file's name, and a NEW file whose name is one of the
// run's inputs or another of its outputs is refused before anything is
// made; the run ends with exit code 1 and the named file is left byte for
// byte as it was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/runstart.h"
#include "driver/driver_support.h"
#include "driver/program_subsets.h"
#include "files/headerarray/haarrays.h"
#include "common/othermodel.h"
#include "support/fixture.h"

namespace novek::driver_test {
namespace {

struct Clash {
  const char* what;
  const char* statement;           // the extra statement of the Command file
  const char* victim;              // the file it names, present before the run
  std::vector<const char*> lines;  // in this order in the run's output
};

// The Header Array bytes of a file that must not change (any content
// serves: the refusal comes before the file is opened for writing).
const std::string kContent = std::string("\x04\x00\x00\x00XYZW\x04\x00\x00\x00", 12) + "old data";

const Clash kClashes[] = {
    {"the run's original data file",
     "xfile (new) clash \"base.har\" ;",
     "base.har",
     {"%% The same name has been given for files with", "logical names 'clash' and 'basedata'.",
      "an existing file and the other for a new file.",
      "(E-File name conflict)", "(The program terminated with an error.)"}},
    {"the model's Auxiliary Statement file",
     "xfile (new) clash \"Novek.axs\" ;",
     "Novek.axs",
     {"%% The new data file with logical name 'clash' 'Novek.axs'", "is the same file as the",
      "Give these files different names and run again.",
      "(E-File name clash)", "(The program terminated with an error.)"}},
    {"the run's updated data file",
     "xfile (new) clash \"base2.har\" ;",
     "base2.har",
     {"is the same file as the", "Give these files different names and run again.",
      "(E-File name clash)", "(The program terminated with an error.)"}},
    {"the Command file", "xfile (new) clash \"run.cmf\" ;", "run.cmf", {"E-File name clash"}},
    {"the Solution file", "xfile (new) clash \"run.sl4\" ;", "run.sl4", {"E-File name clash"}},
};

// The tiny model's Auxiliary files, its original data file base.har (one
// real array) and a Command file that adds STATEMENT, in DIR.
void write_run(const TempDir& dir, const std::string& statement) {
  testing_common::set_terminal_run_settings();
  fixture::Model m = fixture::tiny_model();
  fit_program_translation(m);
  fixture::write_axs(dir.file("Novek.axs"), m);
  // The run writes the SLC file, which takes its coefficients from NUCS.
  fixture::Options o;
  o.nucs = true;
  fixture::write_axt(dir.file("Novek.axt"), m, o);
  const int32_t u = fixture::open_binary(dir.file("base.har"), true);
  const float v1[2] = {1.5f, 2.5f};
  std::string e;
  PUTRV(u, "V1  ", v1, 2, 1, 2, 1, "flows", e);
  fixture::close_unit(u);
  ASSERT_EQ(e, "");
  dir.write("run.cmf",
            "! the tiny model\nsteps = 2 ;\nfile basedata = base.har ;\n"
            "updated file basedata = base2.har ;\n" +
                statement + "\n");
}

// The lines in this order in the text.
void expect_in_order(const std::string& out, const std::vector<const char*>& lines) {
  size_t at = 0;
  for (const char* line : lines) {
    const size_t p = out.find(line, at);
    EXPECT_NE(p, std::string::npos) << "missing or out of order: " << line << "\n" << out;
    if (p != std::string::npos) at = p;
  }
}

TEST(ExtraFileClash, NewFileNamingAnInputOrAnotherOutputIsRefusedAndLeftUnchanged) {
  const novek::testing::OtherModel other_model;
  for (const Clash& c : kClashes) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    ASSERT_FALSE(dir.path().empty());
    ASSERT_NO_FATAL_FAILURE(write_run(dir, c.statement));
    if (!dir.exists(c.victim)) dir.write(c.victim, kContent);
    const std::string before = dir.read(c.victim), base = dir.read("base.har");
    const RunResult r = run_novek(dir, "-cmf run.cmf", "");
    EXPECT_EQ(r.code, 1) << r.out;
    expect_in_order(normalise(r.out, dir), c.lines);
    EXPECT_EQ(dir.read(c.victim), before) << r.out;
    EXPECT_EQ(dir.read("base.har"), base);
    // Nothing was made: no updated data file.
    if (std::string(c.victim) != "base2.har") {
      EXPECT_FALSE(dir.exists("base2.har"));
    }
  }
}

// The actual name of an xfile statement is the file's name: a NEW file that
// exists and is no file of the run is replaced, as every NEW data file is;
// the inputs stay as they were. The replacement takes effect only when the
// run ends well, and only then does the run note that the existing file was
// deleted: this run fails, so the existing file is left as it was and no
// note says otherwise.
TEST(ExtraFileClash, ExistingFileThatIsNoInputIsReplacedWithANote) {
  const novek::testing::OtherModel other_model;
  TempDir dir;
  ASSERT_FALSE(dir.path().empty());
  ASSERT_NO_FATAL_FAILURE(write_run(dir, "xfile (new) mine \"kept.har\" ;"));
  dir.write("kept.har", kContent);
  const std::string base = dir.read("base.har");
  const RunResult r = run_novek(dir, "-cmf run.cmf", "");
  EXPECT_EQ(r.code, 1) << r.out;  // the tiny model has no data phase
  expect_in_order(normalise(r.out, dir), {"(Data file with logical name 'mine')", "(Opened new file '<DIR>/kept.har'.)"});
  EXPECT_EQ(r.out.find("(Existing file"), std::string::npos) << r.out;
  EXPECT_EQ(dir.read("kept.har"), kContent);
  EXPECT_EQ(dir.read("base.har"), base);
}

}  // namespace
}  // namespace novek::driver_test
