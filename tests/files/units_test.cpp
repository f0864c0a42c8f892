// Unit pool, widths, suffixes, temporary names and name lengths.
#include <gtest/gtest.h>

#include <unistd.h>

#include "files/support.h"
#include "files/units.h"

namespace novek {
namespace {

using testing::Capture;
using testing::FilesTest;
using testing::is_err;
using testing::put_bytes;

using Units = FilesTest;

TEST_F(Units, PoolHandsOutItsNumbersInOrder) {
  // The pool is 1 to 4 and then 7 to 92, so 4 + 86 = 90 numbers. The loop below takes exactly that
  // many and leaves the pool empty for the next "new".
  std::vector<int32_t> want;
  for (int u : {1, 2, 3, 4}) want.push_back(u);
  for (int u = 7; u <= 92; ++u) want.push_back(u);
  std::vector<int32_t> got;
  std::string e;
  for (int i = 0; i < 90; ++i) {
    int32_t u = -1;
    WQUNIT("new", u, e);
    ASSERT_FALSE(is_err(e));
    got.push_back(u);
  }
  EXPECT_EQ(got, want);
  // A value no unit can have: finding it again after the call shows that a refused "new" leaves
  // its argument alone.
  int32_t u = -7;
  {
    Capture c;
    WQUNIT("new", u, e);
  }
  EXPECT_EQ(e, "E - No unit numbers left");
  EXPECT_EQ(u, -7);

  e.clear();
  // With the pool empty, giving back 9 makes it the one free number, so "new" must return it. Its
  // width then reads 80, so the 200 set before "end" does not carry over to the next holder.
  u = 9;
  WQUNIT("w200", u, e);
  WQUNIT("end", u, e);
  WQUNIT("new", u, e);
  EXPECT_EQ(u, 9);
  WQUNIT("width", u, e);
  EXPECT_EQ(u, 80);
  EXPECT_FALSE(is_err(e));
}

TEST_F(Units, WidthsAreKeptAndCapped) {
  std::string e;
  int32_t u = 0;
  WQUNIT("new", u, e);
  ASSERT_EQ(u, 1);
  const struct {
    const char* action;
    int32_t width;
  } cases[] = {{"w1500", 999}, {"w999", 999}, {"w132", 132}, {"w1000   ", 999}};
  for (const auto& c : cases) {
    // A fresh copy for each case, because "width" overwrites the unit number with the width it
    // returns.
    int32_t unit = 1;
    WQUNIT(c.action, unit, e);
    ASSERT_FALSE(is_err(e)) << c.action;
    EXPECT_EQ(unit, 1);
    WQUNIT("width", unit, e);
    EXPECT_EQ(unit, c.width) << c.action;
  }
}

TEST_F(Units, BadActionsAndUnits) {
  const struct {
    const char* action;
    int32_t unit;
    const char* error;
  } cases[] = {
      {"end", 5, "E - LUNIT does not exist"},
      {"width", 93, "E - LUNIT does not exist"},
      {"w80", 0, "E - LUNIT does not exist"},
      {"WIDTH", 1, "E - Unexpected Action - WIDTH"},
      {"w?", 1, "E - bad WQUNIT action (w?)"},
  };
  // Units 0, 5 and 93 lie outside the pool. The unit must come back unchanged, even from "width",
  // which on success would replace it.
  for (const auto& c : cases) {
    std::string e;
    int32_t u = c.unit;
    Capture cap;
    WQUNIT(c.action, u, e);
    EXPECT_EQ(e, c.error) << c.action;
    EXPECT_EQ(u, c.unit);
  }
  // A width that does not convert passes the converter's error up.
  std::string e;
  int32_t u = 1;
  {
    Capture cap;
    WQUNIT("w8x", u, e);
  }
  EXPECT_TRUE(is_err(e));
  // Giving a unit back twice is no error.
  e.clear();
  // No "new" has handed out unit 3 in this test, so even the first "end" gives back a unit that
  // was not taken.
  u = 3;
  WQUNIT("end", u, e);
  WQUNIT("end", u, e);
  EXPECT_FALSE(is_err(e));
}

TEST_F(Units, Suffixes) {
  const struct {
    const char* code;
    const char* suffix;
  } cases[] = {{"sln", ".sl4"}, {"eq", ".eq4"},   {"smd", ".d4t"}, {"doxel_print", ".pi5"}, {"bcv", ".bcv"},
               {"cwk", ".cwk"}, {"ud9", ".ud9"},  {"inx", ".inx"}, {"log   ", ".log"}};
  for (const auto& c : cases) {
    std::string e, s;
    int32_t len = 0;
    WQSUF(c.code, s, len, e);
    EXPECT_FALSE(is_err(e)) << c.code;
    EXPECT_EQ(s, c.suffix);
    EXPECT_EQ(len, 4);
  }
  std::string e, s = "????";
  int32_t len = 0;
  {
    Capture cap;
    // Codewords are case-sensitive: "eq" gives ".eq4" above, but "EQ" is unknown. The length is
    // set to 4 even so.
    WQSUF("EQ", s, len, e);
  }
  EXPECT_EQ(e, "E-Unknown codeword");
  EXPECT_EQ(len, 4);
}

TEST_F(Units, TemporaryNamesSkipExistingFiles) {
  const testing::InDir in(dir.path());
  ASSERT_TRUE(in.ok());
  std::string e, name;
  WQTMPN(".log", name, e);
  EXPECT_EQ(name, "wqxx1.log");
  for (int n = 1; n <= 9; ++n) put_bytes(dir.file("wqxx" + std::to_string(n) + ".log"), {});
  // The result is padded to the length of the string passed in: 9 characters of name and 3 blanks
  // make 12. The empty string above grew to fit instead.
  name = std::string(12, ' ');
  WQTMPN(".log", name, e);
  EXPECT_FALSE(is_err(e));
  EXPECT_EQ(name, "wqx10.log   ");
}

TEST_F(Units, TemporaryNamesNeverFallBackToAnExistingFile) {
  const testing::InDir in(dir.path());
  ASSERT_TRUE(in.ok());
  for (int n = 1; n <= 99; ++n) {
    put_bytes(dir.file((n < 10 ? "wqxx" : "wqx") + std::to_string(n) + ".log"), {'k'});
  }
  // With 1 to 99 taken, the unnumbered name exists too. Its single byte must survive, which shows
  // the failed call did not empty the file.
  put_bytes(dir.file("wqxxx.log"), {'k'});
  std::string e, name;
  Capture cap;
  WQTMPN(".log", name, e);
  EXPECT_TRUE(is_err(e));
  EXPECT_NE(cap.text().find("%%"), std::string::npos);
  EXPECT_EQ(testing::file_bytes(dir.file("wqxxx.log")).size(), 1u);
}

TEST_F(Units, NameLengths) {
  std::string e;
  // An all-blank name counts as length 1 here but 0 for opener_name_length. Blanks inside a name
  // count, trailing ones do not: "a b c" is 5.
  EXPECT_EQ(NLFNAM("    ", 4, e), 1);
  EXPECT_EQ(NLFNAM("a b c   ", 8, e), 5);
  EXPECT_EQ(opener_name_length("    "), 0);
  EXPECT_EQ(opener_name_length(""), 0);
  EXPECT_EQ(opener_name_length("x.har  "), 5);
}

}  // namespace
}  // namespace novek
