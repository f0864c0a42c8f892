// Simulations in a deep folder: the bundled Command files run in a folder
// whose full name has 240 characters, where the names the run makes from
// the Command file's full name (the BCV file it makes for itself, the
// Display file) would not fit the 128 characters of a file name; a name the
// user gives that does not fit is refused with the statement to shorten.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "childrun.h"
#include "common/runtext.h"
#include "simfiles.h"

namespace novek::simtest {
namespace {

namespace fs = std::filesystem;

// A folder under BASE whose full name has exactly LENGTH characters.
std::string deep_folder(const std::string& base, size_t length) {
  std::string d = base;
  while (d.size() < length) {
    const size_t room = length - d.size() - 1;  // after the slash
    d += "/" + std::string(std::min<size_t>(room, 40), 'd');
    if (length - d.size() == 1) d += "e";  // no folder of an empty name
  }
  return d;
}

// The run's LOG, its files, and the same run in the shallow folder beside
// it: the same results.
struct DeepRun {
  std::string cmf;
  bool subtotals;  // the run writes two subtotal blocks
};

class DeepFolder : public SimulationTest {};

TEST_F(DeepFolder, BundledSimulationsCompleteInAFolderOf240Characters) {
  TempDir base;
  const std::string deep = deep_folder(fs::canonical(base.path()).string(), 240);
  ASSERT_EQ(deep.size(), 240u);
  ASSERT_TRUE(fs::create_directories(deep));
  const std::string shallow = base.file("shallow");
  ASSERT_TRUE(fs::create_directories(shallow));
  for (const std::string& dir : {deep, shallow}) {
    const CommandRun g = testing::run_in(dir, std::string(NOVEK_EXAMPLE_EXE) +
                                                  " --regions 3 --commodities 5 --seed 1 --out .");
    ASSERT_EQ(g.rc, 0) << g.out;
  }
  for (const DeepRun& c : {DeepRun{"gragg", true}, DeepRun{"johansen", false}, DeepRun{"euler", false}}) {
    SCOPED_TRACE(c.cmf);
    SolutionFile S[2];
    for (int k = 0; k < 2; ++k) {
      const std::string dir = k == 0 ? deep : shallow;
      const CommandRun r =
          testing::run_in(dir, std::string(NOVEK_EXE) + " -cmf " + c.cmf + ".cmf -log " + c.cmf + ".log");
      ASSERT_EQ(r.rc, 0) << tail_of(r.out);
      EXPECT_NE(r.out.find("(The program has completed without error.)"), std::string::npos);
      for (const char* suffix : {".sl4", ".slc", ".log", "-basedata.upd"})
        EXPECT_TRUE(fs::is_regular_file(dir + "/" + c.cmf + suffix)) << suffix;
      // The BCV file it made for itself is gone, and no name was cut.
      EXPECT_FALSE(fs::exists(dir + "/" + c.cmf + ".bcv"));
      if (k == 0) {
        const std::string log = squeezed(testing::file_text(dir + "/" + c.cmf + ".log"));
        EXPECT_NE(log.find("'" + deep + "/" + c.cmf + ".sl4'"), std::string::npos);
        EXPECT_NE(log.find("'" + deep + "/" + c.cmf + ".dis'"), std::string::npos);
      }
      std::string why;
      ASSERT_TRUE(read_solution(dir + "/" + c.cmf + ".sl4", S[k], why)) << why;
    }
    EXPECT_EQ(S[0].cumulative, S[1].cumulative);
    if (c.subtotals) expect_subtotals_add_up(S[0], 1e-5);
  }
}

// A Command file whose full name has more than the 256 characters the run
// keeps of it runs under the name given on the command line.
TEST_F(DeepFolder, ACommandFileOfAFullNameBeyond256CharactersRunsUnderItsGivenName) {
  TempDir base;
  const std::string deep = deep_folder(fs::canonical(base.path()).string(), 300);
  ASSERT_TRUE(fs::create_directories(deep));
  const CommandRun g =
      testing::run_in(deep, std::string(NOVEK_EXAMPLE_EXE) + " --regions 3 --commodities 5 --seed 1 --out .");
  ASSERT_EQ(g.rc, 0) << g.out;
  const CommandRun r = testing::run_in(deep, std::string(NOVEK_EXE) + " -cmf johansen.cmf -log johansen.log");
  ASSERT_EQ(r.rc, 0) << tail_of(r.out);
  SolutionFile S;
  std::string why;
  EXPECT_TRUE(read_solution(deep + "/johansen.sl4", S, why)) << why;
  EXPECT_FALSE(S.cumulative.empty());
  EXPECT_TRUE(fs::is_regular_file(deep + "/johansen-basedata.upd"));
}

// Names the user gives that do not fit are refused, the message saying
// which statement to shorten; a name the run makes from the Command file's
// name, with no room even for the name as given, says which statement
// names the file instead.
TEST_F(DeepFolder, ANameThatDoesNotFitNamesTheStatementToShorten) {
  Example ex(3, 5);
  std::string why;
  ASSERT_TRUE(ex.generate(why)) << why;
  // A line of the Command file holds at most 120 characters: a name given
  // in a statement fits 128 with its suffix, but not the XAC file's 80.
  const std::string long_name(118, 'x');
  const std::string longer_name(130, 'y');
  struct Case {
    const char* what;
    std::string cmf_name;     // of the Command file, without ".cmf"
    std::string statement;    // replaces "solution file"
    std::string name;         // the name refused
    int limit;
    std::string advice;
  };
  const Case cases[] = {
      {"Solution name too long for the XAC file", "long", "solution file =\n" + long_name + "\n;", long_name + ".xac",
       80, "(The name is made from the Solution file's name: shorten the name in the statement \"solution file = ... ;\" "
           "of the Command file.)"},
      {"BCV name made from a Command file's name as given", longer_name, "solution file = j ;", longer_name + ".bcv",
       128,
       "(The name is made from the Command file's name: give the file a shorter name with a statement \"BCV file = "
       "<file_name> ;\" in the Command file, or give the Command file a shorter name.)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CommandFile cmf(testing::file_text(ex.file("gragg.cmf")));
    cmf.set("solution file", c.statement);
    const CommandRun r = ex.run(c.cmf_name, cmf);
    EXPECT_EQ(r.rc, 1);
    EXPECT_NE(squeezed(r.out).find(squeezed("%% The file name '" + c.name + "' is too long: at most " +
                                            std::to_string(c.limit) + " characters are allowed. " + c.advice)),
              std::string::npos)
        << tail_of(r.out);
    EXPECT_FALSE(fs::exists(ex.file(c.name)));
  }
}

}  // namespace
}  // namespace novek::simtest
