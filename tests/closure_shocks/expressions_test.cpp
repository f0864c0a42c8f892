// Variable expressions: argument lists over declared sets, subsets (one
// and two steps up, out of order) and elements, and names with component
// numbers read from stored statements.
#include <gtest/gtest.h>

#include "closure_shocks/expressions.h"
#include "cmdfile/support.h"
#include "model.h"
#include "support.h"

namespace novek {
namespace {

using cstest::trimmed;

// Builds an argument list from set numbers. A 0 marks an argument that is a single element, named
// at the same place in els, so els must reach at least that far; at other places its text is
// ignored.
ArgList args(std::vector<int32_t> sets, std::vector<std::string> els = {}) {
  ArgList A;
  A.NARG = static_cast<int32_t>(sets.size());
  for (size_t i = 0; i < sets.size(); ++i) {
    A.ARG[i] = sets[i];
    if (sets[i] == 0) A.ARGNAM[i] = fixed(els[i], 12);
  }
  return A;
}

TEST(ArgumentLists, ExpandedWithTheFirstArgumentFastest) {
  cstest::start_run();
  cstest::SmallModel m;
  struct Case {
    const char* name;
    ArgList a;
    std::vector<int32_t> comps;
    int32_t incr;
  };
  // The first argument of q has 2 elements, so element i of the first and j of the second is
  // component i + 2(j - 1). MNFCS is i = 2 and gives 2, 4, 6; food with set 4 is i = 1, j = 3 and
  // gives 5. Set 5 lists its elements out of order, so p yields 3, 1 and the increasing flag is 0.
  const Case cases[] = {
      {"q", args({2, 1}), {1, 2, 3, 4, 5, 6}, 1},
      {"Q", args({0, 1}, {"MNFCS", ""}), {2, 4, 6}, 1},
      {"q", args({2, 3}), {3, 4, 5, 6}, 1},
      {"q", args({0, 4}, {"food", ""}), {5}, 1},
      {"p", args({5}), {3, 1}, 0},
      {"t", args({0}, {"mnfcs"}), {2}, 1},
  };
  for (const Case& c : cases) {
    std::vector<int32_t> list(8, -1);
    int32_t count = -1, ok = -1, incr = -1;
    std::string e;
    CLCMPA(c.name, c.a, m.T, 6, "MMCOMP", 1, list, count, ok, incr, e);
    ASSERT_FALSE(is_error(e)) << c.name << e;
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(std::vector<int32_t>(list.begin() + 1, list.begin() + 1 + count), c.comps) << c.name;
    EXPECT_EQ(list[0], -1);  // the offset is respected
    EXPECT_EQ(incr, c.incr) << c.name;
  }
  // An empty subset names nothing and succeeds.
  RXINC5.SSZ(4) = 0;
  std::vector<int32_t> list(8);
  int32_t count = -1, ok = -1, incr = -1;
  std::string e;
  CLCMPA("q", args({2, 4}), m.T, 6, "MMCOMP", 0, list, count, ok, incr, e);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(ok, 1);
  // In recovery mode a problem is reported and OK is 0 without an error.
  WQSREC(1);
  {
    testing_support::StdoutCapture cap;
    CLCMPA("zz", args({1}), m.T, 6, "MMCOMP", 0, list, count, ok, incr, e);
    EXPECT_NE(cap.text().find("Unknown variable 'zz'."), std::string::npos);
  }
  EXPECT_EQ(ok, 0);
  EXPECT_FALSE(is_error(e));
  {
    testing_support::StdoutCapture cap;
    // Six components do not fit a capacity of 5. Unlike an unknown name, this is an error even in
    // recovery mode.
    CLCMPA("q", args({2, 1}), m.T, 5, "MMCOMP", 0, list, count, ok, incr, e);
    EXPECT_NE(cap.text().find("MMCOMP"), std::string::npos);
  }
  EXPECT_EQ(trimmed(e), "E-Parameter value problem");
}

TEST(NamedComponents, ReadFromStoredStatements) {
  cmdtest::CommandFile cf;
  cstest::SmallModel m;
  Wqcm& cm = cf.load("exogenous p ;\nexogenous q 1 - 3 , 5 t ;\nexogenous q 2 2 ;\n");
  struct Case {
    int32_t k;
    char kind;
    std::vector<int32_t> comps;
    std::string next;
  };
  // Kind 'a' is a whole variable and has no numbers; 's' is some components, with "1 - 3 , 5"
  // expanded to 1, 2, 3, 5. The first word that is not a number ends the list and is left for the
  // caller.
  const Case cases[] = {{1, 'a', {}, ";"}, {2, 's', {1, 2, 3, 5}, "t"}};
  for (const Case& c : cases) {
    std::vector<int32_t> list(6, 0);
    std::string name, e;
    char kind = '?';
    int32_t next = 0, count = -1, incr = 0;
    // Column 11 is where the variable name starts, after "exogenous" and a blank.
    CMGVCL(c.k, 11, next, name, kind, m.T, 6, "MMCOMP", list, count, incr, cm, e);
    ASSERT_FALSE(is_error(e)) << e;
    EXPECT_EQ(kind, c.kind);
    EXPECT_EQ(std::vector<int32_t>(list.begin(), list.begin() + count), c.comps);
    std::string w, e2;
    int32_t nx = 0;
    // Reads one word from the place returned, to show where the previous call stopped.
    CMGNWC(w, c.k, next, nx, 0, cm, e2);
    EXPECT_EQ(trimmed(w), c.next);
  }
  std::vector<int32_t> list(6, 0);
  std::string name, e;
  char kind = '?';
  int32_t next = 0, count = 0, incr = 0;
  testing_support::StdoutCapture cap;
  // In the third statement q is followed by 2 twice, and a repeated number is refused, not
  // dropped.
  CMGVCL(3, 11, next, name, kind, m.T, 6, "MMCOMP", list, count, incr, cm, e);
  EXPECT_EQ(trimmed(e), "E- can not find components.");
  EXPECT_NE(cap.text().find("Number 2 is duplicated."), std::string::npos);
}

}  // namespace
}  // namespace novek
