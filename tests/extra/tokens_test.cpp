// Token cells worked out by hand from the cell layout, and their decoding.
#include <gtest/gtest.h>

#include "extra/tokens.h"
#include "xtest.h"

namespace novek::xtest {
namespace {

using TokensTest = ExtraTest;

// The COUNT cells in use are copied out, as CELLS may be longer. After a failed append the cells
// already stored still come back, and callers clear the error between cases.
std::vector<std::string> cells_of(const std::string& kind, int32_t v, const std::string& text, std::string& e) {
  TokenBuffer b;
  append_token(b, kind, v, text, e);
  return std::vector<std::string>(b.CELLS.begin(), b.CELLS.begin() + b.COUNT);
}

// A cell is a kind letter and three places. A longer number leaves two characters and a star, then
// the rest in a second cell: 12345 gives "E12*" and "345 ". Text has its star at the start of the
// next cell instead. Operator names of more than three letters take X for O and keep three
// letters, so RSUM and RSU stay distinct.
TEST_F(TokensTest, CellsOfOneToken) {
  const struct {
    std::string kind;
    int32_t v;
    std::string text;
    std::vector<std::string> cells;
  } rows[] = {
      {"in", 0, " ", {"I0  "}},       {"st", 999, " ", {"S999"}},          {"st", 1000, " ", {"S10*", "00  "}},
      {"st", -99, " ", {"S-99"}},     {"st", -100, " ", {"S-1*", "00  "}}, {"st", -99999, " ", {"S-9*", "9999"}},
      {"el", 12345, " ", {"E12*", "345 "}}, {"hd", 0, "ABCD", {"HABC", "*D  "}}, {"lg", 0, "", {"L   "}},
      {"hd", 0, "ABC", {"HABC"}},     {"$p", 0, "xyz", {"p   "}},         {"op", 0, "ALL", {"OALL"}},
      {"op", 0, "EALL", {"XEAL"}},    {"op", 0, "BWRIT", {"XBWR"}},        {"op", 0, " ", {"O   "}},
      {"op", 0, "RSU ", {"ORSU"}},    {"op", 0, "RSUM  ", {"XRSU"}},       {"ln", -1, " ", {"F-1 "}},
  };
  for (const auto& r : rows) {
    std::string e;
    EXPECT_EQ(cells_of(r.kind, r.v, r.text, e), r.cells) << r.kind << " " << r.v << " " << r.text;
    EXPECT_EQ(e, "");
  }
  // A number has six places at most, two in the first cell and four in the second: -99999 just
  // fits, while 1000000 and -100000 need seven.
  std::string e;
  Capture cap;
  auto c = cells_of("st", 1000000, " ", e);
  EXPECT_EQ(e, "E-TKINT too large");
  // The first cell is stored before the number is found too long, and it stays in the buffer.
  EXPECT_EQ(c, (std::vector<std::string>{"S10*"}));
  e.clear();
  cells_of("st", -100000, " ", e);
  EXPECT_EQ(e, "E-TKINT too large");
  e.clear();
  // With three characters to a cell, 128 characters take 42 full cells and one holding two.
  EXPECT_EQ(cells_of("hd", 0, std::string(128, 'a'), e).size(), 43u);
  EXPECT_EQ(e, "");
  cells_of("hd", 0, std::string(129, 'a'), e);
  EXPECT_EQ(e, "E-TKCHA2 too short");
  e.clear();
  cells_of("zz", 0, " ", e);
  EXPECT_EQ(e, "E-Unexpected TKTP");
}

TEST_F(TokensTest, StatementStreamAndItsDecoding) {
  // WRITE (all,i,COM) X(i) to file 2 header "ABCD", empty long name; X is
  // coefficient 17, i index 1, COM set 3.
  TokenBuffer b;
  std::string e;
  append_token(b, "op", 0, "BWRIT", e);
  append_token(b, "op", 0, "ALL", e);
  append_token(b, "in", 1, " ", e);
  append_token(b, "st", 3, " ", e);
  append_token(b, "rv", 17, " ", e);
  append_token(b, "in", 1, " ", e);
  append_token(b, "op", 0, "EALL", e);
  append_token(b, "ln", 2, " ", e);
  append_token(b, "hd", 0, "ABCD", e);
  append_token(b, "lg", 0, "", e);
  append_token(b, "op", 0, "EWRIT", e);
  ASSERT_EQ(e, "");
  // Eleven tokens make twelve cells, because the header's fourth character needs a cell of its
  // own.
  const std::vector<std::string> want = {"XBWR", "OALL", "I1  ", "S3  ", "C17 ", "I1  ",
                                         "XEAL", "F2  ", "HABC", "*D  ", "L   ", "XEWR"};
  EXPECT_EQ(std::vector<std::string>(b.CELLS.begin(), b.CELLS.begin() + b.COUNT), want);
  // Decoding: kinds, payloads and positions.
  const struct {
    int32_t pos;
    std::string kind;
    int32_t v;
    // Operators come back under their full names, padded to six characters. Text comes back in
    // whole cells of three, so "ABCD" from two cells reads as "ABCD  ".
    std::string oper_or_text;
    int32_t next;
  } rows[] = {{1, "op", 0, "BWRIT ", 2}, {2, "op", 0, "ALL   ", 3}, {5, "rv", 17, "", 6},
              {7, "op", 0, "EALL  ", 8}, {8, "ln", 2, "", 9},      {9, "hd", 0, "ABCD  ", 11},
              {11, "lg", 0, "   ", 12},   {12, "op", 0, "EWRIT ", 13}};
  for (const auto& r : rows) {
    DecodedToken t;
    KLNXPT(b, r.pos, 12, t, e);
    ASSERT_EQ(e, "");
    EXPECT_EQ(t.KIND, r.kind) << r.pos;
    EXPECT_EQ(t.IVAL, r.v) << r.pos;
    EXPECT_EQ(t.NEXT, r.next) << r.pos;
    if (t.KIND == "op") {
      EXPECT_EQ(t.OPER, r.oper_or_text) << r.pos;
    }
    if (t.KIND == "hd" || t.KIND == "lg") {
      EXPECT_EQ(t.TEXT.substr(0, static_cast<size_t>(t.TEXTLN)), r.oper_or_text) << r.pos;
    }
  }
  // An index with an offset reads as "in" with the offset.
  TokenBuffer o;
  int32_t used = 0;
  KLTIO(o, 1, 1, -1, used, e);
  EXPECT_EQ(used, 2);
  DecodedToken t;
  KLNXPT(o, 1, 2, t, e);
  EXPECT_EQ(t.KIND, "in");
  EXPECT_EQ(t.OFFSET, -1);
  EXPECT_EQ(t.NEXT, 3);
}

TEST_F(TokensTest, BufferGrowsPastFiftyCells) {
  TokenBuffer b;
  std::string e;
  for (int k = 0; k < 40; ++k) append_token(b, "st", 1000 + k, " ", e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(b.COUNT, 80);
  int32_t v = 0, cells = 0;
  // The fortieth number, 1000 + 39, lies in the last two cells, 79 and 80.
  KLNXTI(b, 79, 80, v, cells, e);
  EXPECT_EQ(v, 1039);
  EXPECT_EQ(cells, 2);
}

}  // namespace
}  // namespace novek::xtest
