// Closure statements: every form against the component lists worked out
// by hand for the small model, the errors with their lines, and the
// validity summary.
#include <gtest/gtest.h>

#include "closure_shocks/statements.h"
#include "cmdfile/support.h"
#include "model.h"
#include "support.h"

namespace novek {
namespace {

using cstest::trimmed;

// Copies of what ENINCF left behind, held by value because the model may be local to
// run_statements. The counts have one entry per variable in the order p, q, a, t; exl and enl hold
// component numbers, variable after variable in the same order.
struct Result {
  std::string e, out;
  std::vector<int32_t> expc, endc, exl, enl;
};

// Loads the text as the command file and runs ENINCF on it. W works on the model's own arrays, so
// the outcome is read from m after the call. Without a given model each call starts from a fresh
// one; a caller passes its own to set the starting closure.
Result run_statements(cmdtest::CommandFile& cf, const std::string& text, int32_t modify = 0,
                      cstest::SmallModel* given = nullptr) {
  cstest::SmallModel local;
  cstest::SmallModel& m = given ? *given : local;
  Wqcm& cm = cf.load(text);
  ClosureWork W = m.work(cm);
  Result r;
  testing_support::StdoutCapture cap;
  ENINCF(W, modify, r.e);
  r.out = cap.text();
  r.expc = m.expc;
  r.endc = m.endc;
  // Only the first nex entries count; anything after them would spoil the comparison with a list
  // written by hand.
  r.exl.assign(m.exl.begin(), m.exl.begin() + m.nex);
  r.enl.assign(m.enl.begin(), m.enl.begin() + m.nen);
  return r;
}

TEST(ClosureStatements, FormsGiveTheirComponentLists) {
  cmdtest::CommandFile cf;
  testing::TempDir d;
  testing::put_text(d.file("vals.txt"), "2 real ;\n-1 3\n");
  testing::put_text(d.file("zero.txt"), "2 real ;\n4 3\n");
  struct Case {
    std::string text;
    std::vector<int32_t> expc, exl, endc, enl;
  };
  // A variable wholly on one side adds to the counts but not to the lists. COM runs fastest in q,
  // so q(COM,"EU") is 3 4; with t 2 this gives counts 0 2 0 1 and list 3 4 2, and leaves q 1 2 5 6
  // and t 1 endogenous. Swapping q 2 4 against t leaves no variable split, so both lists end
  // empty. In vals.txt only the second value, 3, is positive, which chooses t 2.
  const Case cases[] = {
      {"exogenous p a ;\nrest endogenous ;\n", {3, 0, 1, 0}, {}, {0, 6, 0, 2}, {}},
      {"exogenous q(COM,\"EU\") t 2 ;\nrest endogenous ;\n", {0, 2, 0, 1}, {3, 4, 2}, {3, 4, 1, 1}, {1, 2, 5, 6, 1}},
      {"exogenous q(\"MNFCS\",reg) ;\nrest endogenous ;\n", {0, 3, 0, 0}, {2, 4, 6}, {3, 3, 1, 2}, {1, 3, 5}},
      {"exogenous q(COM,EUR) ;\nrest endogenous ;\n", {0, 4, 0, 0}, {3, 4, 5, 6}, {3, 2, 1, 2}, {1, 2}},
      {"exogenous q(\"food\",SUB2) p(RVS) ;\nrest endogenous ;\n", {2, 1, 0, 0}, {1, 3, 5}, {1, 5, 1, 2},
       {2, 1, 2, 3, 4, 6}},
      {"endogenous p ;\nexogenous p ;\nrest endogenous ;\n", {3, 0, 0, 0}, {}, {0, 6, 1, 2}, {}},
      {"rest endogenous ;\nexogenous q 1 - 3 ;\n", {0, 3, 0, 0}, {1, 2, 3}, {3, 3, 1, 2}, {4, 5, 6}},
      {"exogenous p a ;\nrest endogenous ;\nswap p = q(\"food\",REG) ;\n", {0, 3, 1, 0}, {1, 3, 5}, {3, 3, 0, 2},
       {2, 4, 6}},
      {"exogenous q 2 4 ;\nrest endogenous ;\nswap q 2 4 = t ;\n", {0, 0, 0, 2}, {}, {3, 6, 1, 0}, {}},
      {"rest exogenous ;\nendogenous p ;\nswap q 2 4 5 = p ;\n", {3, 3, 1, 2}, {1, 3, 6}, {0, 3, 0, 0}, {2, 4, 5}},
      {"exogenous t = positive value on file \"" + d.file("vals.txt") + "\" ;\nrest endogenous ;\n",
       {0, 0, 0, 1}, {2}, {3, 6, 1, 1}, {1}},
      {"exogenous p t = zero value on file " + d.file("zero.txt") + " ;\nrest endogenous ;\n", {3, 0, 0, 0}, {},
       {0, 6, 1, 2}, {}},
  };
  for (const Case& c : cases) {
    const Result r = run_statements(cf, c.text);
    ASSERT_FALSE(is_error(r.e)) << c.text << r.e << r.out;
    EXPECT_EQ(r.expc, c.expc) << c.text;
    EXPECT_EQ(r.exl, c.exl) << c.text;
    EXPECT_EQ(r.endc, c.endc) << c.text;
    EXPECT_EQ(r.enl, c.enl) << c.text;
    EXPECT_NE(r.out.find("(Finished specifying closure.)"), std::string::npos);
  }
}

// Each error with the line that says what is wrong; where the statement
// names what the model does not hold, that line is marked for the user.
TEST(ClosureStatements, ErrorsAndTheirLines) {
  cmdtest::CommandFile cf;
  testing::TempDir d;
  testing::put_text(d.file("three.txt"), "3 real ;\n1 2 3\n");
  struct Case {
    std::string text, error, line;
  };
  // The error must match in full after trimming, the line only as a part of the output. The swaps
  // fail for different reasons: 3 components of p against 2 of t, then 3 against 1, then a p of
  // which component 1 is exogenous and 2 3 are endogenous.
  const Case cases[] = {
      {"exogenous p ;\nexogenous p ;\nrest endogenous ;\n", "E-NOTNEW > 0 after CHAI1V called.",
       "Some components of 'p' have been specified more than once."},
      {"exogenous p ;\n", "E-not all variables specified exogenous or endogenous",
       "Not all variables have been specified exogenous or endogenous."},
      {"exogenous zz ;\n", "E-Unknown variable", "'zz' is not one of the variables."},
      {"exogenous q 2 2 ;\n", "E- can not find components.", "Number 2 is duplicated."},
      {"exogenous p ;\nrest endogenous ;\nswap p = t ;\n", "E-Swap failed", "not compatible."},
      // The reason names the variable of the left-hand side.
      {"exogenous p ;\nrest endogenous ;\nswap p = t 1 ;\n", "E-Swap failed",
       " This is because the number of swap components (3) of 'p' on the left hand side\n"
       "  is not equal to the number (1) on the right hand side."},
      {"exogenous p 1 ;\nrest endogenous ;\nswap p = q 1 2 3 ;\n", "E-Swap failed",
       "Some components of p are exogenous  and some endogenous."},
      {"exogenous (REG) ;\n", "E-No variable name before '('", "Variable name expected immediately before '('."},
      {"exogenous t = big value on file x.txt ;\n", "E-Expected zero/nonzero etc", "'negative' but found 'big'."},
      {"exogenous t = zero value on file " + d.file("three.txt") + " ;\n", "E-Error reading closure values file",
       "Expected 2 values but found 3."},
      {"exogenous t = zero value on file " + d.file("none.txt") + " ;\n", "E-Closure values file not opened", ""},
      {"exogenous t = zero value on file " + std::string(81, 'f') + " ;\n", "E-File name too long", ""},
      {"exogenous p(REG,REG) ;\n", "E-Unexpected input in non-recovery mode",
       " %% Expected 1 arguments for variable 'p', but found 2."},
      {"exogenous q(COM,\"Mars\") ;\n", "E-Unexpected input in non-recovery mode",
       " %% Argument number 2 of variable 'q' is '\"Mars\"'."},
      {"exogenous p(COM) ;\n", "E-Unexpected input in non-recovery mode",
       " %% Argument number 1 of variable 'p' is 'COM'.\n   This is not a subset of the required set 'REG'."},
  };
  WQSREC(0);
  for (const Case& c : cases) {
    const Result r = run_statements(cf, c.text);
    EXPECT_EQ(trimmed(r.e), c.error) << c.text << r.out;
    // An empty line means that the error text alone is checked.
    if (!c.line.empty()) {
      EXPECT_NE(r.out.find(c.line), std::string::npos) << c.text << r.out;
    }
  }
}

TEST(ClosureStatements, ModifyModeStartsFromTheFileAndAllowsRepeats) {
  cmdtest::CommandFile cf;
  cstest::SmallModel m;
  // As read from a file: p and a exogenous.
  m.expc = {3, 0, 1, 0};
  // The 6 components of q and 2 of t make up the rest. No variable is split, so the list is empty
  // and nex is 0.
  m.endc = {0, 6, 0, 2};
  m.nex = 0;
  // Filled with junk, so that a run leaning on earlier contents would show.
  m.sbset = std::string(12, '?');
  // The first statement repeats what the model already holds. The swap then makes a endogenous and
  // t 1 exogenous, so the counts go from 3 0 1 0 to 3 0 0 1, with 1 as the only list entry.
  const Result r = run_statements(cf, "exogenous p ;\nrest endogenous ;\nswap a = t 1 ;\n", 1, &m);
  ASSERT_FALSE(is_error(r.e)) << r.e << r.out;
  EXPECT_EQ(r.expc, (std::vector<int32_t>{3, 0, 0, 1}));
  EXPECT_EQ(r.exl, (std::vector<int32_t>{1}));
  EXPECT_EQ(r.endc, (std::vector<int32_t>{0, 6, 1, 1}));
  // The rest statement is not taken in modify mode.
  EXPECT_GT(WQCM.CMST(2), 0);
  // A negative CMST marks a statement as taken, a positive one as still waiting.
  EXPECT_LT(WQCM.CMST(1), 0);
  EXPECT_LT(WQCM.CMST(3), 0);
}

// With 10 components and 7 to be endogenous, 3 must be exogenous: 2 + 0 is one short, 2 + 2 is one
// too many and 1 + 2 fits.
TEST(ClosureSummary, ValidityRule) {
  cstest::start_run();
  struct Case {
    std::vector<int32_t> expc;
    int32_t valid;
    const char* line;
  };
  const Case cases[] = {
      {{2, 0}, 0, "(You require 1 more exogenous.)"},
      {{2, 2}, 0, "(You require 1 more endogenous.)"},
      {{1, 2}, 1, "there are 3 exogenous and 7 endogenous.]"},
  };
  for (const Case& c : cases) {
    // Neither answer is -1, so a call that leaves valid alone fails the comparison.
    int32_t valid = -1;
    std::string e;
    testing_support::StdoutCapture cap;
    ENSUM(10, 7, 2, c.expc, valid, e);
    const std::string out = cap.text();
    EXPECT_EQ(valid, c.valid);
    EXPECT_NE(out.find(c.line), std::string::npos) << out;
  }
}

}  // namespace
}  // namespace novek
