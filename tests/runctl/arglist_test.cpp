// Argument lists, component numbers and labels: accepted forms and errors
// of the argument-list reader, numbering in both orders and back, subset
// chains and the labels of components and array elements.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runctl/arglist.h"
#include "runctl/runctl.h"
#include "support.h"

namespace novek {
namespace {

using testing_support::StdoutCapture;

// Set numbers are 1-based positions in this list, so REG is 1, COM is 2 and ENE is 3. The expected
// argset values below depend on this order.
const std::vector<std::string> kSets = {"REG", "COM", "ENE"};

// One argument list, the switches handed to CLAS with it and the expected outcome. With elok a
// quoted element name may stand as an argument; the form "USA":REG is accepted with subok set as
// well.
struct ArgCase {
  const char* text;
  bool elok, subok;
  bool ok, valid;
  // A positive entry is a set number, zero is an element name given alone, and a negative entry is
  // an element tied to the set of that number. So ("USA":REG, ENE) gives -1 and 3.
  std::vector<int32_t> argset;
  std::vector<std::string> argel;  // trimmed element names
  const char* message;             // expected message (substring) when a message is given
  int32_t marker;                  // "?" column (0: not checked)
};

void PrintTo(const ArgCase& c, std::ostream* os) { *os << c.text; }

class ArgumentList : public ::testing::TestWithParam<ArgCase> {
 protected:
  void SetUp() override { testing_support::start_terminal_only(); }
};

TEST_P(ArgumentList, WholeLine) {
  const ArgCase& c = GetParam();
  // No set code expected here is -99, so an entry the reader fails to fill shows up in the
  // comparison.
  std::vector<int32_t> argset(3, -99);
  std::vector<std::string> argel(3, std::string(12, ' '));
  int32_t narg = 0, ok = 0, valid = 0, done = 0, endpos = 0;
  std::string e;
  StdoutCapture cap;
  // "w" passes the complete list in one call. Faults in the text come back through ok, valid and
  // the printed lines, so e must stay free of an error in the refused cases too.
  CLAS("w", c.text, 3, 3, kSets, c.elok, 3, narg, argset, argel, ok, valid, done, endpos, c.subok, e);
  const auto out = cap.lines();
  EXPECT_FALSE(is_error(e)) << e;
  EXPECT_EQ(ok != 0, c.ok) << c.text;
  EXPECT_EQ(valid != 0, c.valid) << c.text;
  // Both flags decide the branch: "REG)" comes back with ok false but valid true and has to be
  // checked by its message.
  if (c.ok && c.valid) {
    EXPECT_TRUE(done);
    // A wrong count must stop the test here, because the loop below indexes the expected vectors
    // up to narg.
    ASSERT_EQ(narg, static_cast<int32_t>(c.argset.size())) << c.text;
    for (int32_t k = 0; k < narg; ++k) {
      EXPECT_EQ(argset[static_cast<size_t>(k)], c.argset[static_cast<size_t>(k)]) << c.text;
      EXPECT_EQ(std::string(trim_right(argel[static_cast<size_t>(k)])), c.argel[static_cast<size_t>(k)]);
    }
    EXPECT_TRUE(out.empty());
    return;
  }
  std::string all;
  for (const auto& l : out) all += l + "\n";
  EXPECT_NE(all.find(c.message), std::string::npos) << c.text << "\n" << all;
  // The second printed line carries the marker. For "(REG COM)" it is six blanks and a "?", and 6
  // is the 1-based position of the C in the text.
  if (c.marker) {
    ASSERT_GE(out.size(), 3u);
    EXPECT_EQ(out[1], std::string(static_cast<size_t>(c.marker), ' ') + "?") << all;
  }
}

// "(reg, com)" shows that case and blanks after a comma do not matter. The name abcdefghijkl has
// exactly 12 characters, the longest one accepted; the error cases add a thirteenth.
INSTANTIATE_TEST_SUITE_P(
    Forms, ArgumentList,
    ::testing::Values(
        ArgCase{"(REG,COM)", false, false, true, true, {1, 2}, {"", ""}, "", 0},
        ArgCase{"(reg, com)", false, false, true, true, {1, 2}, {"", ""}, "", 0},
        ArgCase{"(REG,\"USA\")", true, false, true, true, {1, 0}, {"", "USA"}, "", 0},
        ArgCase{"(\"abcdefghijkl\")", true, false, true, true, {0}, {"abcdefghijkl"}, "", 0},
        ArgCase{"(\"USA\":REG, ENE)", true, true, true, true, {-1, 3}, {"USA", ""}, "", 0}));

// ok is false throughout, while valid tells the faults apart. A missing bracket, comma or colon
// leaves valid true; an unknown set, a refused element name or a fourth argument makes it false.
// For text that stops after a comma, the message also depends on whether elements are allowed.
INSTANTIATE_TEST_SUITE_P(
    Errors, ArgumentList,
    ::testing::Values(
        ArgCase{"REG)", false, false, false, true, {}, {}, "Expecting '('.", 1},
        ArgCase{"(\"abcdefghijklm\")", true, false, false, false, {}, {},
                "Element names are restricted to 12 characters.", 2},
        ArgCase{"(\"USA\")", false, false, false, false, {}, {}, "Element names not allowed here", 2},
        ArgCase{"(\"USA)", true, false, false, false, {}, {},
                "Element name must begin and end with \" and contain no spaces.", 2},
        // After a word that is only invalid the scan goes on in the same
        // state, so the word after it is reported too.
        ArgCase{"(XYZ)", false, false, false, false, {}, {}, "Unknown set name 'XYZ'.", 2},
        ArgCase{"(XYZ, REG)", false, false, false, false, {}, {}, "Expecting a set name", 0},
        ArgCase{"(1REG)", false, false, false, true, {}, {}, "Expecting a set name", 2},
        ArgCase{"(REG COM)", false, false, false, true, {}, {}, "Expected ',' or ')'.", 6},
        ArgCase{"(\"USA\" REG)", true, true, false, true, {}, {}, "Expected ':' and setname.", 8},
        ArgCase{"(REG,COM,ENE,REG)", false, false, false, false, {}, {},
                "Too many arguments. At most 3 are allowed.", 14},
        ArgCase{"(REG,", true, false, false, true, {}, {},
                "Expecting set/element followed by ')' to end arguments", 0},
        ArgCase{"(REG,", false, false, false, true, {}, {},
                "Expecting set followed by ')' to end arguments", 0},
        ArgCase{"(REG", false, false, false, true, {}, {}, "Expecting ')' to end arguments", 0}));

// A list may be cut after a comma. The same variables go into both calls, since the second one
// adds to the argset and narg left by the first.
TEST(ArgumentListLines, SplitAfterComma) {
  testing_support::start_terminal_only();
  std::vector<int32_t> argset(3, 0);
  std::vector<std::string> argel(3, std::string(12, ' '));
  int32_t narg = 0, ok = 0, valid = 0, done = 0, endpos = 0;
  std::string e;
  CLAS("s", "(REG,", 3, 3, kSets, 0, 3, narg, argset, argel, ok, valid, done, endpos, 0, e);
  EXPECT_TRUE(ok);
  // ok without done means that nothing is wrong so far but the closing bracket has not been read.
  EXPECT_FALSE(done);
  CLAS("c", "  COM) rest", 3, 3, kSets, 0, 3, narg, argset, argel, ok, valid, done, endpos, 0, e);
  EXPECT_TRUE(ok);
  EXPECT_TRUE(done);
  EXPECT_EQ(narg, 2);
  EXPECT_EQ(argset[1], 2);
  // endpos counts within the line just read, not from the start of the list. In "  COM) rest" the
  // bracket is character 6, so the caller can find the remaining text.
  EXPECT_EQ(endpos, 6);
}

// With "f" the first index runs fastest, so the number is i1 + (i2-1)*2 + (i3-1)*6 for sizes 2, 3,
// 4. With "l" the last index runs fastest. The corner {2,3,4} is 24 in both orders and cannot tell
// them apart, which is why {2,1,1} and {1,1,2} are tested too.
TEST(ComponentNumbers, BothOrdersAndBack) {
  const std::vector<int32_t> sizes = {2, 3, 4};
  std::string e;
  EXPECT_EQ(WQPARG("f", 3, sizes, {2, 3, 4}, e), 24);
  EXPECT_EQ(WQPARG("f", 3, sizes, {1, 1, 1}, e), 1);
  EXPECT_EQ(WQPARG("f", 3, sizes, {2, 1, 1}, e), 2);
  EXPECT_EQ(WQPARG("l", 3, sizes, {2, 3, 4}, e), 24);
  EXPECT_EQ(WQPARG("l", 3, sizes, {1, 1, 2}, e), 2);
  // A variable without arguments still has one component, number 1.
  EXPECT_EQ(WQPARG("f", 0, sizes, {}, e), 1);
  EXPECT_FALSE(is_error(e));
  // Every component number goes back to its indices.
  for (int64_t n = 1; n <= 24; ++n) {
    // WQCNTA undoes the "f" numbering only, so the way back has to use "f" as well.
    std::vector<int32_t> idx;
    WQCNTA(n, 3, sizes, idx, e);
    ASSERT_FALSE(is_error(e));
    EXPECT_EQ(WQPARG("f", 3, sizes, idx, e), n);
  }
  std::vector<int32_t> idx;
  // The round trip could hide an error made alike in both directions, so one result is pinned
  // outright: 2 + 2*2 + 3*6 = 24.
  WQCNTA(24, 3, sizes, idx, e);
  EXPECT_EQ(idx, (std::vector<int32_t>{2, 3, 4}));
}

TEST(ComponentNumbers, OutOfRangeRefused) {
  testing_support::start_terminal_only();
  const std::vector<int32_t> sizes = {2, 3, 4};
  StdoutCapture cap;
  for (int64_t n : {int64_t{25}, int64_t{0}, int64_t{-3}}) {
    // A fresh status for each number keeps an earlier error from passing the check for the next
    // one.
    std::string e;
    std::vector<int32_t> idx;
    WQCNTA(n, 3, sizes, idx, e);
    // Reading e[0] of an empty std::string yields a null character, so a missing error fails the
    // check without reading out of bounds.
    EXPECT_EQ(e[0], 'E') << n;
  }
  std::string e;
  std::vector<int32_t> idx;
  WQCNTA(25, 3, sizes, idx, e);
  EXPECT_EQ(std::string(trim_right(e)), "E-CMPNO too small");
  e.clear();
  WQCNTA(1, 2, {3, 0}, idx, e);  // a damaged size must not divide by zero
  EXPECT_EQ(e[0], 'E');
  e.clear();
  // Component numbers start at 1, so 0 cannot be mistaken for a result when the order key is
  // unknown.
  EXPECT_EQ(WQPARG("x", 1, sizes, {1}, e), 0);
  EXPECT_EQ(std::string(trim_right(e)), "E-Unexpected FASTIN");
  e.clear();
  // All sizes and indices are 1, so every value is in range and it is the count of eight indices
  // that gets refused.
  EXPECT_EQ(WQPARG("l", 8, std::vector<int32_t>(8, 1), std::vector<int32_t>(8, 1), e), 0);
  EXPECT_EQ(std::string(trim_right(e)), "E-Not implemented");
}

TEST(ComponentNumbers, SubsetChain) {
  // Set 1 (a subset of 2, itself a subset of 3): element 2 of set 1 is
  // element 3 of set 2 and element 5 of set 3.
  const std::vector<int32_t> ssmpst = {1, 4};          // start of each relation's map
  // Positions are 1-based. Relation 1 owns entries 1 to 3 and relation 2 owns 4 to 7. Element 2 of
  // set 1 reads entry 1+2-1 = 2, which is 3; element 3 of set 2 then reads entry 4+3-1 = 6, which
  // is 5.
  const std::vector<int32_t> ssmp = {1, 3, 4, 2, 4, 5, 6};
  const std::string sttp = "kkk";
  const std::vector<int32_t> ssios = {0, 0};
  // The first position runs over set 1. The negative entry marks a fixed element, whose number is
  // taken from elidx, here 7.
  const std::vector<int32_t> argset = {1, -2};
  const std::vector<int32_t> elidx = {0, 7};
  const std::vector<int32_t> levptr = {0, 2};
  // The relations are listed in the order they are walked, 1 before 2; the other order would end
  // at a different element.
  const std::vector<int32_t> levlst = {1, 2};
  int32_t result = 0;
  std::string e;
  CLCMA1(2, 1, ssmpst, sttp, 2, ssios, 2, argset, elidx, 7, ssmp, levptr, 2, levlst, result, e);
  EXPECT_FALSE(is_error(e));
  EXPECT_EQ(result, 5);
  CLCMA1(2, 2, ssmpst, sttp, 2, ssios, 2, argset, elidx, 7, ssmp, levptr, 2, levlst, result, e);
  EXPECT_EQ(result, 7);  // a fixed element
  CLCMA1(2, 3, ssmpst, sttp, 2, ssios, 2, argset, elidx, 7, ssmp, levptr, 2, levlst, result, e);
  EXPECT_EQ(result, 1);  // a position the variable does not have
  // An intertemporal set is lifted by the offsets of its subsets.
  CLCMA1(2, 1, ssmpst, "ikk", 2, {2, 3}, 2, argset, elidx, 7, ssmp, levptr, 2, levlst, result, e);
  EXPECT_EQ(result, 7);
  testing_support::start_terminal_only();
  StdoutCapture cap;
  // Element 9 would read entry 1+9-1 = 9 of a map with 7 entries, so the call has to fail before
  // the lookup.
  CLCMA1(9, 1, ssmpst, sttp, 2, ssios, 2, argset, elidx, 7, ssmp, levptr, 2, levlst, result, e);
  EXPECT_EQ(std::string(trim_right(e)), "E-Bad SSMP POS");
}

TEST(Labels, ComponentAndElementLabels) {
  testing_support::start_terminal_only();
  // Sets: 1 COM (named: food, mnfc), 2 REG (named: USA, EU, ROW), 3 T (numbered).
  const std::string sttp = "kki";
  const std::vector<int32_t> stsize = {2, 3, 4};
  // The names of all named sets stand one after another in fields of 12 characters. T contributes
  // none, as its elements are shown by number.
  const std::vector<std::string> stel = {"food        ", "mnfc        ", "USA         ",
                                         "EU          ", "ROW         "};
  const std::vector<std::string> vcname = {"a", "xp", "qo"};
  const std::vector<int32_t> vcnarg = {0, 1, 2};
  // The argument sets of all variables are strung together and divided up by vcnarg: a takes none,
  // xp takes REG, and qo takes COM and REG.
  const std::vector<int32_t> vcargs = {2, 1, 2};
  std::string label(40, ' ');
  int32_t len = 0;
  std::string e;
  WQCTA2(1, 1, 3, vcname, vcnarg, vcargs, sttp, stsize, stel, ",", 0, label, len, e);
  EXPECT_EQ(label.substr(0, static_cast<size_t>(len)), "a");
  WQCTA2(2, 1, 3, vcname, vcnarg, vcargs, sttp, stsize, stel, ",", 0, label, len, e);
  EXPECT_EQ(label.substr(0, static_cast<size_t>(len)), "xp(USA)");
  // In qo the COM index runs fastest with size 2, so component 3 is 1 + (2-1)*2, that is food and
  // EU.
  WQCTA2(3, 3, 3, vcname, vcnarg, vcargs, sttp, stsize, stel, ",", 0, label, len, e);
  EXPECT_EQ(label.substr(0, static_cast<size_t>(len)), "qo(food,EU)");
  // The flag after the separator puts element names in quotes.
  WQCTA2(3, 3, 3, vcname, vcnarg, vcargs, sttp, stsize, stel, ",", 1, label, len, e);
  EXPECT_EQ(label.substr(0, static_cast<size_t>(len)), "qo(\"food\",\"EU\")");
  EXPECT_FALSE(is_error(e));
  // Here the indices are given directly. Index 2 of COM becomes its name, index 4 of T stays a
  // number, and the separator is the caller's choice.
  std::vector<int32_t> idx = {2, 4};
  WQATC2(2, 7, idx, {1, 3}, sttp, stsize, stel, "/", 0, label, len, e);
  EXPECT_EQ(label.substr(0, static_cast<size_t>(len)), "(mnfc/4)");

  const std::vector<std::string> stname = {"COM", "REG", "T"};
  // 1-based start of each set's names in stel. T has no names there and gets 0.
  const std::vector<int32_t> ststrt = {1, 3, 0};
  // A negative entry prints as a placeholder, so -1 becomes %1. A positive one picks an element:
  // the third of REG is entry 3+3-1 = 5 of stel, ROW.
  WQSESZ(2, {1, 2}, {-1, 3}, stname, sttp, ststrt, stel, label, len, e);
  EXPECT_EQ(label.substr(0, static_cast<size_t>(len)), "(%1,\"ROW\")");
  // Zero prints the set's own name, and an element of the numbered set T appears without quotes.
  WQSESZ(3, {1, 2, 3}, {0, -1, 2}, stname, sttp, ststrt, stel, label, len, e);
  EXPECT_EQ(label.substr(0, static_cast<size_t>(len)), "(COM,%1,2)");
  EXPECT_FALSE(is_error(e));

  StdoutCapture cap;
  // The size of the string passed in is the room available. "qo(food,EU)" needs 11 characters and
  // (%1,"ROW") needs 10, so six are too few for both routines.
  std::string small(6, ' ');
  WQCTA2(3, 3, 3, vcname, vcnarg, vcargs, sttp, stsize, stel, ",", 0, small, len, e);
  EXPECT_EQ(std::string(trim_right(e)), "E-CHAR too short");
  e.clear();
  WQCTA2(4, 1, 3, vcname, vcnarg, vcargs, sttp, stsize, stel, ",", 0, label, len, e);
  EXPECT_EQ(std::string(trim_right(e)), "E-VCNO out of range");
  e.clear();
  WQSESZ(2, {1, 2}, {-1, 3}, stname, sttp, ststrt, stel, small, len, e);
  EXPECT_EQ(std::string(trim_right(e)), "E-SECH too small");
}

}  // namespace
}  // namespace novek
