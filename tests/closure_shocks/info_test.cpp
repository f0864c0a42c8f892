// The Set/Variable Information and Closure Information files, compared
// with texts laid out by hand from the line formats.
#include <gtest/gtest.h>

#include "closure_shocks/info.h"
#include "model.h"
#include "support.h"

namespace novek {
namespace {

// Builds a five-variable model over the sets of cstest::fill_sets, has KMWCLI write it out, and
// compares the file text byte for byte with a layout typed in here. Each call of run_info makes a
// new InfoModel, so the shared set tables RXINC5 are filled again before the writer reads them.
// The "cli" and "svi" outputs share the set block in front and the type and subset block behind;
// only the variable block and the closure status differ.
struct InfoModel {
  ModelTables mt;
  std::vector<int32_t> sizes = {3, 6, 2, 1, 2};
  InfoModel() {
    cstest::fill_sets();
    RXINC5.STELST(3) = 'f';  // names not stored: no element lines
    RXINC5.SSZ(4) = -5;      // size still unknown: -1 and no element lines
    RXINC5.STLB(2) = std::string(80, ' ');
    mt.NUMVC = 5;
    mt.VCNM = {"p", "q", "b", "a", "t"};
    for (auto& n : mt.VCNM) n = fixed(n, 15);
    mt.VCLB = {"prices", "quantities", "backsolved", "", "taxes"};
    for (auto& n : mt.VCLB) n = fixed(n, 80);
    // One letter per variable in VCNM order; the 'b' in third place belongs to the backsolved
    // variable, which has no entry in the closure arrays of run_info.
    mt.VCST = "ccbcc";
    mt.VNIN = {1, 2, 1, 0, 1};
    // Set numbers run on from variable to variable, cut up by VNIN: p takes 1, q takes 2 1, b
    // takes 1, a takes none and t takes 2.
    mt.VSTN = {1, 2, 1, 1, 2};
  }
};

std::string run_info(const std::string& action, const std::string& name, std::string& e) {
  InfoModel m;
  // Counts for the four variables left without the backsolved one: p has 3 of 3 exogenous, q 4 of
  // 6. Only q is split, so the list holds just its components 1, 2, 3 and 5.
  std::vector<int32_t> ex = {3, 4, 0, 0}, exl = {1, 2, 3, 5};
  InfoArgs A;
  A.ACTION = action;
  A.FNAME = name;
  A.MT = &m.mt;
  A.VCSIZE = &m.sizes;
  A.EXPTR = &ex;
  A.EXLST = &exl;
  A.VCTP = "pcpc";
  testing_support::StdoutCapture cap;
  KMWCLI(A, e);
  const std::string out = cap.text();
  // The file is closed before the tests read it back; after an error A.UNIT is not touched.
  if (!is_error(e)) host::close_unit(A.UNIT, true);
  return out;
}

const char* kSets =
    "#SETS\n"
    "    5\n"
    "    1 REG              3  kSet REG\n"
    "USA         \n"
    "EU          \n"
    "ROW         \n"
    "    2 COM              2  k\n"
    "food        \n"
    "mnfcs       \n"
    "    3 EUR              2  fSet EUR\n"
    "    4 SUB2            -1  kSet SUB2\n"
    "    5 RVS              2  kSet RVS\n"
    "ROW         \n"
    "USA         \n";

const char* kTail =
    "#VCTP\n"
    "pcpc\n"
    "#SUBSETS\n"
    "     3\n"
    "     1     3     1\n"
    "     2     4     3\n"
    "     3     5     1\n";

TEST(InformationFiles, ClosureInformationLaidOutByHand) {
  cstest::start_run();
  testing::TempDir d;
  std::string e;
  const std::string out = run_info("cli", d.file("m.cli"), e);
  ASSERT_FALSE(is_error(e)) << e << out;
  // X marks a variable wholly exogenous, x one partly so and N one with none. For q the count 4 is
  // followed by ranges: 1 to 3, then 5 to 5, closed by the pair 0 0.
  const std::string want = std::string(kSets) +
                           "#VARIABLES\n"
                           "         5\n"
                           "    1 p                        3     1 Xprices\n"
                           "    1\n"
                           "    2 q                        6     2 xquantities\n"
                           "    2    1\n"
                           "        4\n"
                           "        1        3\n"
                           "        5        5\n"
                           "        0        0\n"
                           "    3 b                        2     1 Nbacksolved\n"
                           "    1\n"
                           "    4 a                        1     0 N\n"
                           "    5 t                        2     1 Ntaxes\n"
                           "    2\n"
                           "#VCSTAT\n"
                           "ccbcc\n" +
                           kTail;
  EXPECT_EQ(testing::file_text(d.file("m.cli")), want);
  EXPECT_NE(out.find("Closure Information file is"), std::string::npos) << out;
}

TEST(InformationFiles, SetVariableInformationShowsNoClosure) {
  cstest::start_run();
  testing::TempDir d;
  std::string e;
  run_info("svi", d.file("m.svi"), e);
  ASSERT_FALSE(is_error(e)) << e;
  // Here '?' stands in the status column, q has no component ranges and the #VCSTAT block is
  // absent, though the model passed in has the same closure.
  const std::string want = std::string(kSets) +
                           "#VARIABLES\n"
                           "         5\n"
                           "    1 p                        3     1 ?prices\n"
                           "    1\n"
                           "    2 q                        6     2 ?quantities\n"
                           "    2    1\n"
                           "    3 b                        2     1 ?backsolved\n"
                           "    1\n"
                           "    4 a                        1     0 ?\n"
                           "    5 t                        2     1 ?taxes\n"
                           "    2\n" +
                           kTail;
  EXPECT_EQ(testing::file_text(d.file("m.svi")), want);
  std::string e2;
  run_info("xyz", d.file("m.x"), e2);
  EXPECT_EQ(cstest::trimmed(e2), "E-Unexpected ACTION xyz");
}

}  // namespace
}  // namespace novek
