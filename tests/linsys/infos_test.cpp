// Equation and variable information records: which entries are written,
// read back with the record readers, and the tables left as they were.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/tempdir.h"
#include "files/datarecords.h"
#include "files/headerarray/hafile.h"
#include "host/hostfile.h"
#include "linsys/infos.h"
#include "linsys/support.h"
#include "linsys/system_fixture.h"

namespace novek {
namespace {

using test::errmes;
using test::trimmed;

constexpr int kUnit = 66;

// Positions the unit at the tag and reads up to 64 integers, then cuts the vector to the count the
// reader returned, so an empty record gives an empty vector. Checks are non-fatal because a
// function that returns a value cannot use the fatal ones.
std::vector<int32_t> read_ints(const std::string& tag) {
  std::string e = errmes();
  POSFIL(kUnit, tag, e);
  EXPECT_EQ(trimmed(e), "") << tag;
  std::vector<int32_t> v(64);
  int32_t n = 0;
  std::string key = "    ";
  R1I1BD(kUnit, 64, "TEST", v.data(), 1, n, "    ", key, e);
  EXPECT_EQ(trimmed(e), "") << tag;
  v.resize(static_cast<size_t>(n));
  return v;
}

// As read_ints, for at most 16 texts. Each string is allocated at the length of the record's texts
// before the read, and trailing blanks are cut afterwards so that results compare with short
// literals.
std::vector<std::string> read_texts(const std::string& tag, size_t len) {
  std::string e = errmes();
  POSFIL(kUnit, tag, e);
  EXPECT_EQ(trimmed(e), "") << tag;
  std::vector<std::string> v(16, std::string(len, ' '));
  int32_t n = 0;
  std::string key = "    ";
  R1C1BD(kUnit, 16, "TEST", v.data(), 1, n, "    ", key, e);
  EXPECT_EQ(trimmed(e), "") << tag;
  v.resize(static_cast<size_t>(n));
  for (auto& s : v) s = std::string(trim_right(s));
  return v;
}

// SetUp leaves the unit open on a new file, and the record readers use that same unit, so a test
// can write and then read without reopening.
struct InfoTest : ::testing::Test {
  void SetUp() override {
    test::start_terminal_only();
    host::close_all_units();
    ASSERT_TRUE(test::open_work(kUnit, dir.file("info.bin")));
  }
  void TearDown() override { host::close_all_units(); }
  novek::testing::TempDir dir;
};

// Variables: a(1,2) c, b(3) B, s() c, d(2) b.
const std::string kVcst = "cBcb";
const std::vector<int32_t> kVnin = {2, 1, 0, 1};
// The argument lists of all variables joined together, to be split by the counts in kVnin: 1, 2
// belong to a, 3 to b, none to s, and 2 to d.
const std::vector<int32_t> kVstn = {1, 2, 3, 2};
const std::vector<std::string> kVclb = {"label a", "label b", "label s", "label d"};

TEST_F(InfoTest, VariablesOfTheSystemOrWithResults) {
  struct {
    const char* action;
    std::vector<int32_t> vcna, vcar;
    // An empty vcst means that no status record is expected in the file, not that the record is
    // empty.
    std::vector<std::string> vclb, vcst;
  } cases[] = {
      {"c", {2, 0}, {1, 2}, {"label a", "label s"}, {}},
      {"b", {2, 0, 1}, {1, 2, 2}, {"label a", "label s", "label d"}, {"c", "c", "b"}},
  };
  // Action c keeps the variables with letter c, a and s; action b keeps d as well. The variable b,
  // with capital B, is left out both times, so its argument 3 must be missing from VCAR while the
  // 2 of d is still found behind it.
  for (const auto& c : cases) {
    host::close_all_units();
    // Each action gets a file of its own, so the search for VCST cannot find a record from the
    // other case.
    ASSERT_TRUE(test::open_work(kUnit, dir.file(std::string("vars") + c.action + ".bin")));
    // Copies are handed over so that any change to the tables would show against the constants at
    // the end of the loop.
    std::string vcst = kVcst;
    std::vector<int32_t> vnin = kVnin, vstn = kVstn;
    std::vector<std::string> vclb = kVclb;
    std::string e = errmes();
    KMWCVA(c.action, kUnit, 4, vcst, vnin, 10, vstn, vclb, 8000, 30000, e);
    ASSERT_EQ(trimmed(e), "");
    EXPECT_EQ(read_ints("VCNA"), c.vcna);
    EXPECT_EQ(read_ints("VCAR"), c.vcar);
    EXPECT_EQ(read_texts("VCLB", 80), c.vclb);
    std::string e2 = errmes();
    test::Capture cap;
    POSFIL(kUnit, "VCST", e2);
    cap.text();
    if (c.vcst.empty()) {
      // With action c the status record is not written, so positioning on it has to fail.
      EXPECT_TRUE(is_error(e2));
    } else {
      EXPECT_EQ(read_texts("VCST", 1), c.vcst);
    }
    // The tables are as they were.
    EXPECT_EQ(vcst, kVcst);
    EXPECT_EQ(vnin, kVnin);
    EXPECT_EQ(vstn, kVstn);
    EXPECT_EQ(vclb, kVclb);
  }
}

TEST_F(InfoTest, VariablesAndEquationsWithoutArgumentsWriteEmptyArgumentLists) {
  // Two scalar variables of the system and one scalar equation of size 1:
  // the argument lists are empty and are written as such.
  std::string e = errmes();
  // Both counts are 0 and the argument table is empty. The counts record still has one entry for
  // each variable, while VCAR must exist with no entries, since read_ints reports a missing tag as
  // a failure.
  KMWCVA("c", kUnit, 2, "cc", {0, 0}, 4, {}, {"s1", "s2"}, 8000, 30000, e);
  ASSERT_EQ(trimmed(e), "");
  EXPECT_EQ(read_ints("VCNA"), (std::vector<int32_t>{0, 0}));
  EXPECT_EQ(read_ints("VCAR"), std::vector<int32_t>{});
  EXPECT_EQ(read_texts("VCLB", 80), (std::vector<std::string>{"s1", "s2"}));
  host::close_all_units();
  // The equations go to a fresh file, apart from the variable records above.
  ASSERT_TRUE(test::open_work(kUnit, dir.file("eqs.bin")));
  std::vector<int32_t> eqsz = {1};
  e = errmes();
  KMWCEI(kUnit, 1, "c", {"e"}, eqsz, {0}, 4, {}, {"l"}, 8000, 30000, e);
  ASSERT_EQ(trimmed(e), "");
  EXPECT_EQ(read_ints("EQNA"), (std::vector<int32_t>{0}));
  EXPECT_EQ(read_ints("EQAR"), std::vector<int32_t>{});
}

TEST_F(InfoTest, EquationsOfTheSystemWithTheirSizesKept) {
  // Equations: e1(1) c size 3, e2 b (size not tested), e3() x size 0,
  // e4(2,1) c size 6.
  const std::string eqst = "cbxc";
  const std::vector<std::string> eqnm = {"e1", "e2", "e3", "e4"};
  const std::vector<std::string> eqlb = {"l1", "l2", "l3", "l4"};
  std::vector<int32_t> eqsz = {3, 9, 0, 6};
  // The joined list splits by the counts into 1 for e1, 2, 2 for e2, nothing for e3 and 2, 1 for
  // e4. The arguments of e2 have to be passed over although e2 is not written, which leaves 1, 2,
  // 1 in EQAR.
  const std::vector<int32_t> enin = {1, 2, 0, 2}, estn = {1, 2, 2, 2, 1};
  std::string e = errmes();
  KMWCEI(kUnit, 4, eqst, eqnm, eqsz, enin, 10, estn, eqlb, 8000, 30000, e);
  ASSERT_EQ(trimmed(e), "");
  EXPECT_EQ(read_texts("EQNM", 20), (std::vector<std::string>{"e1", "e4"}));
  EXPECT_EQ(read_ints("EQSZ"), (std::vector<int32_t>{3, 6}));
  EXPECT_EQ(read_ints("EQNA"), (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(read_ints("EQAR"), (std::vector<int32_t>{1, 2, 1}));
  EXPECT_EQ(read_texts("EQLB", 80), (std::vector<std::string>{"l1", "l4"}));
  // The sizes of the equations that were not written, 9 and 0, must still be in their places
  // afterwards.
  EXPECT_EQ(eqsz, (std::vector<int32_t>{3, 9, 0, 6}));
}

TEST_F(InfoTest, RefusedTables) {
  test::Capture cap;
  std::string e = errmes();
  std::vector<int32_t> sz = {2};
  // An equation with letter x must have size 0, and here it has 2.
  KMWCEI(kUnit, 1, "x", {"e"}, sz, {0}, 4, {}, {"l"}, 8000, 30000, e);
  EXPECT_EQ(trimmed(e), "E-Expected EQSZ = 0");
  e = errmes();
  sz = {0};
  // With size 0 the same equation passes that test, but then no equation with letter c is left to
  // write, which is refused in turn.
  KMWCEI(kUnit, 1, "x", {"e"}, sz, {0}, 4, {}, {"l"}, 8000, 30000, e);
  EXPECT_EQ(trimmed(e), "E-Unexpected NUMCEQ");
  e = errmes();
  // The only variable has letter b, which action c does not select, so the count of variables to
  // write would be zero.
  KMWCVA("c", kUnit, 1, "b", {0}, 4, {}, {"l"}, 8000, 30000, e);
  EXPECT_EQ(trimmed(e), "E-Unexpected NUMCVC");
  e = errmes();
  // The variable itself would be accepted here; it is the action letter, neither c nor b, that is
  // refused.
  KMWCVA("q", kUnit, 1, "c", {0}, 4, {}, {"l"}, 8000, 30000, e);
  EXPECT_EQ(trimmed(e), "E-Unexpected ACTION");
  cap.text();
}

}  // namespace
}  // namespace novek
