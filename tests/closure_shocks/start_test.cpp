// The closure start with a Command file: statements alone, closures taken,
// used or modified from Environment, LU and Solution files, the conflicts
// refused, and the save and pivot-threshold steps through the registered
// routines.
#include <gtest/gtest.h>

#include "closure_shocks/environment.h"
#include "closure_shocks/luhooks.h"
#include "closure_shocks/start.h"
#include "cmdfile/support.h"
#include "model.h"
#include "shocks_support.h"
#include "support.h"

namespace novek {
namespace {

using cstest::trimmed;

// Drives the closure start KMEN, by Command file text or by terminal answers read from a file, and
// checks the resulting exogenous and endogenous counts, lists and printed dialogue. A Start object
// holds the arrays KMEN works on, and write_closure makes the old files that closures are taken
// from. The save and pivot steps are reached through registered hooks, replaced here by fakes that
// count their calls in these two globals. Both runners of Start set the counts to 0 first, so a
// count tells only about the latest run. The ShockDialogue tests put KMSHK and PDSHK through the
// same kind of typed answers.
int g_pdesv_calls = 0, g_pdusp_calls = 0;
// Stands in for the save step: it writes no file and sets FILEOPEN to 0 before handing back to
// KMEN.
void fake_pdesv(SaveClosureArgs& A, std::string&) {
  ++g_pdesv_calls;
  A.FILEOPEN = 0;
}
// Writes a value through the reference so that a test can see it arrive in the caller; 0.25 is
// exact in binary and can be compared with plain equality.
void fake_pdusp(int32_t, int32_t, float& U, Wqcm&, std::string&) {
  ++g_pdusp_calls;
  U = 0.25f;
}

// Ties the closure-start arguments to arrays that live in the same object, so a Start must not be
// copied or moved: the pointers would go on naming the old one. NROWS is the number of equations,
// and a closure is accepted when it has just as many endogenous components. With 12 components in
// all, Start(8) therefore wants 4 exogenous ones.
struct Start {
  cstest::SmallModel m;
  ModelTables mt;
  std::string ident = std::string(60, ' ');
  int32_t clunit = 0, saveun = 0;
  std::string work2 = std::string(12, ' ');
  // Room for four old names and sizes, the same number as the model's own variables.
  std::vector<std::string> oldnam = std::vector<std::string>(4, std::string(15, ' '));
  std::vector<int32_t> oldsiz = std::vector<int32_t>(4);
  ClosureStart S;
  std::string e, out;

  explicit Start(int32_t nrows) {
    // Model variables: p, q, a, t condensed; one backsolved variable "b" between q and a.
    mt.NUMVC = 5;
    mt.VCST = "ccbcc";
    mt.VNIN = {1, 2, 1, 0, 1};
    mt.VSTN = {1, 2, 1, 1, 2};
    S.NVAR = 4;
    S.VARNAM = &m.names;
    S.VARSIZ = &m.sizes;
    S.NROWS = nrows;
    S.MODEL = "NOVEK   ";
    S.VERSION = 3;
    S.IDENT = &ident;
    S.MT = &mt;
    // These bounds repeat the lengths of SmallModel's arrays: 13 for both component lists, 6 for
    // the two component work arrays and, further down, 20 for the shock array. Change them
    // together.
    S.MMLIST = 13;
    S.MMCOMP = 6;
    S.MMNCOL = 12;
    S.CLUNIT = &clunit;
    S.SAVEUN = &saveun;
    S.EXPTR = &m.expc;
    S.ENDPTR = &m.endc;
    S.TEXLST = &m.nex;
    S.EXLST = &m.exl;
    S.TNDLST = &m.nen;
    S.ENDLST = &m.enl;
    S.SBSET1 = std::span<char>(m.sbset.data(), m.sbset.size());
    S.WORK2 = std::span<char>(work2.data(), work2.size());
    S.CMPWK1 = &m.wk1;
    S.CMPWK2 = &m.wk2;
    S.SHOCK = &m.shock;
    S.MMSHK = 20;
    S.OLDNAM = &oldnam;
    S.OLDSIZ = &oldsiz;
  }
  // At the terminal, the answers read from a Stored-input file.
  void run_terminal(cmdtest::CommandFile& cf, const std::string& answers, int32_t recover = 1) {
    S.CM = &WQCM;
    // The answers must be in place before KMEN starts to prompt. Each line answers one prompt, so
    // one line too many or too few shifts all that follow.
    cmdtest::answers_from(cf.dir().file("answers.sti"), answers);
    WQSCMF(0);
    // With recovery on, a wrong answer is reported and asked for again; with 0 it ends the run in
    // an error, which one test below depends on.
    WQSREC(recover);
    g_pdesv_calls = g_pdusp_calls = 0;
    // The capture starts just before the call, so the out text holds the output of KMEN and not
    // that of the setup.
    testing_support::StdoutCapture cap;
    KMEN(S, e);
    out = cap.text();
  }
  void run(cmdtest::CommandFile& cf, const std::string& text) {
    S.CM = &cf.load(text);
    WQSCMF(1);
    // Recovery is off for Command file runs, which is why a closure that does not fit ends with
    // "Error in batch mode" and no new prompt.
    WQSREC(0);
    g_pdesv_calls = g_pdusp_calls = 0;
    testing_support::StdoutCapture cap;
    KMEN(S, e);
    out = cap.text();
  }
};

// An Environment file of the small model with p and a exogenous; EXTRA adds
// a backsolved variable "b" of 2 components after q (as a Solution file of
// the full model holds it).
void write_closure(const std::string& name, bool extra, int32_t qsize = 6) {
  std::vector<std::string> names = {"p", "q", "a", "t"};
  std::vector<int32_t> sizes = {3, qsize, 1, 2}, ex = {3, 0, 1, 0}, en = {0, qsize, 0, 2};
  if (extra) {
    // All four vectors get their new entry at the same place, index 2, because they are read in
    // step. The added variable is split, one component exogenous and one endogenous, so that it
    // also puts an entry in each component list.
    names.insert(names.begin() + 2, "b");
    sizes.insert(sizes.begin() + 2, 2);
    ex.insert(ex.begin() + 2, 1);
    en.insert(en.begin() + 2, 1);
  }
  std::vector<int32_t> exl = {1}, enl = {2};
  std::string e;
  const int32_t u = cstest::open_file(name, "new");
  // Without the extra variable no variable is split, so both list lengths are passed as 0 and the
  // contents of exl and enl do not count.
  WREN4(u, "NOVEK", 3, "from the old run", static_cast<int32_t>(names.size()), names, sizes, ex, en, 20,
        extra ? 1 : 0, exl, extra ? 1 : 0, enl, 8000, 30000, e);
  cstest::close_file(u);
  // A failed ASSERT leaves only this helper, not the test that called it; the test goes on and is
  // marked as failed.
  ASSERT_FALSE(is_error(e));
}

class ClosureStartTest : public ::testing::Test {
 protected:
  // The hooks are registered for the whole program, not per object, so they are set for each test
  // and emptied after it; otherwise the fakes would stay in force for later tests.
  void SetUp() override { register_lu_hooks(LuHooks{fake_pdesv, fake_pdusp}); }
  void TearDown() override { register_lu_hooks(LuHooks{}); }
  cmdtest::CommandFile cf;
  testing::TempDir d;
};

TEST_F(ClosureStartTest, StatementsAloneValidAndInvalid) {
  // p gives 3 and a gives 1, so 4 are exogenous and 8 endogenous, matching the 8 equations.
  Start s(8);
  s.run(cf, "exogenous p a ;\nrest endogenous ;\n");
  ASSERT_FALSE(is_error(s.e)) << s.e << s.out;
  EXPECT_EQ(s.m.expc, (std::vector<int32_t>{3, 0, 1, 0}));
  EXPECT_NE(s.out.find("CHOICE OF ECONOMIC ENVIRONMENT"), std::string::npos);
  EXPECT_NE(s.out.find("there are 4 exogenous and 8 endogenous.]"), std::string::npos) << s.out;
  EXPECT_NE(s.out.find("(Completed specifying a closure.)"), std::string::npos);
  EXPECT_EQ(g_pdesv_calls, 1);
  EXPECT_EQ(g_pdusp_calls, 1);
  EXPECT_EQ(s.S.U, 0.25f);

  Start bad(6);
  bad.run(cf, "exogenous p q 1 a ;\nrest endogenous ;\n");
  EXPECT_EQ(trimmed(bad.e), "E - Error in batch mode");
  const auto a = bad.out.find("Current Closure on Command file:");
  // Cuts out only the closure listing, because the names p, q, a and t could also be found in the
  // messages around it. Components next to each other are listed as a range: q without its first
  // is "2 - 6".
  ASSERT_NE(a, std::string::npos) << bad.out;
  // The listing: p, q with its component 1, a; then the endogenous ones.
  const std::string listing = bad.out.substr(a, bad.out.find("End of Closure on Command file:") - a);
  EXPECT_NE(listing.find("Exogenous\n"), std::string::npos);
  EXPECT_NE(listing.find(" p\n q\n  1\n a\n  ;\n"), std::string::npos) << listing;
  EXPECT_NE(listing.find(" q\n  2 - 6\n t\n  ;"), std::string::npos) << listing;
  EXPECT_NE(bad.out.find("(You require 1 more exogenous.)"), std::string::npos);
  // The line of the error says what to change: 5 exogenous (p, q's first,
  // a) and 7 endogenous of 12 components, where 6 equations require 6
  // endogenous.
  EXPECT_NE(bad.out.find("  %% E-Environment not ok for using: you require 1 more exogenous.\n"
                         "     (The closure has 5 exogenous and 7 endogenous components,\n"
                         "      where the model's 6 equations require as many endogenous ones.)\n"),
            std::string::npos)
      << bad.out;
  // The same closure against 9 equations: 7 endogenous are too few by 2, so the advice turns from
  // more exogenous to more endogenous.
  Start short_of(9);
  short_of.run(cf, "exogenous p q 1 a ;\nrest endogenous ;\n");
  EXPECT_EQ(trimmed(short_of.e), "E - Error in batch mode");
  EXPECT_NE(short_of.out.find("  %% E-Environment not ok for using: you require 2 more endogenous.\n"),
            std::string::npos)
      << short_of.out;
  // A refused closure must not reach the save step. The count was reset at the start of the run
  // just above, so it speaks for that run.
  EXPECT_EQ(g_pdesv_calls, 0);
}

TEST_F(ClosureStartTest, TakenUsedAndModifiedFromFiles) {
  write_closure(d.file("old.en4"), false);
  // Written by the same helper as the Environment file, so the two hold the same closure and the
  // same results can be expected from either.
  write_closure(d.file("old.lu4"), false);
  {
    Start s(8);
    s.run(cf, "take closure from environment file " + d.file("old.en4") + " ;\n");
    ASSERT_FALSE(is_error(s.e)) << s.e << s.out;
    EXPECT_EQ(s.m.expc, (std::vector<int32_t>{3, 0, 1, 0}));
    EXPECT_EQ(trimmed(s.ident), "from the old run");
    EXPECT_NE(s.out.find("ENVIRONMENT FILE TO BE USED"), std::string::npos);
  }
  {
    Start s(8);
    // The name is given without its ending here, and old.en4 must still be found.
    s.run(cf, "use environment file " + d.file("old") + " ;\n");
    ASSERT_FALSE(is_error(s.e)) << s.e << s.out;
    EXPECT_EQ(s.m.expc, (std::vector<int32_t>{3, 0, 1, 0}));
  }
  {
    Start s(8);
    // The swap makes a endogenous and component 2 of t exogenous, one for one, so the total stays
    // at 4 exogenous and the closure still fits. Now t is split, and its component number 2 is the
    // only list entry.
    s.run(cf, "modify closure from environment file " + d.file("old.en4") + " ;\nswap a = t 2 ;\n");
    ASSERT_FALSE(is_error(s.e)) << s.e << s.out;
    EXPECT_EQ(s.m.expc, (std::vector<int32_t>{3, 0, 0, 1}));
    EXPECT_EQ(std::vector<int32_t>(s.m.exl.begin(), s.m.exl.begin() + s.m.nex), (std::vector<int32_t>{2}));
  }
  {
    Start s(8);
    s.run(cf, "take closure from lu file " + d.file("old.lu4") + " ;\n");
    ASSERT_FALSE(is_error(s.e)) << s.e << s.out;
    EXPECT_EQ(s.S.LUINUS, 0);
    EXPECT_NE(s.out.find("LU FILE TO BE USED"), std::string::npos);
    // Without a reused Equations file the factors are not read.
    EXPECT_NE(s.out.find("(Will calculate LU decomposition of LHS matrix from scratch - not reading"),
              std::string::npos)
        << s.out;
    EXPECT_NE(s.out.find("  it from the old LU file accessed.)"), std::string::npos) << s.out;
  }
  {
    // With the Equations file reused, taking only the closure says nothing
    // about the factors.
    Start s(8);
    s.S.USOEBC = 1;
    s.run(cf, "take closure from lu file " + d.file("old.lu4") + " ;\n");
    ASSERT_FALSE(is_error(s.e)) << s.e << s.out;
    EXPECT_EQ(s.S.LUINUS, 0);
    EXPECT_EQ(s.out.find("from scratch"), std::string::npos) << s.out;
  }
  {
    Start s(8);
    // An LU file can be used, as opposed to having its closure taken, only when the Equations file
    // is reused; the test of refusals has the same statement without this setting.
    s.S.USOEBC = 1;
    s.run(cf, "use lu file " + d.file("old.lu4") + " ;\n");
    ASSERT_FALSE(is_error(s.e)) << s.e << s.out;
    EXPECT_EQ(s.S.LUINUS, 1);
    EXPECT_EQ(s.out.find("from scratch"), std::string::npos) << s.out;
    // Here the unit is left open on return, with its number in clunit, so the test must close it.
    EXPECT_TRUE(host::unit_is_open(s.clunit));
    host::close_unit(s.clunit, true);
  }
}

TEST_F(ClosureStartTest, SolutionFileWithBacksolvedVariablesGivesTheCondensedClosure) {
  write_closure(d.file("sim.sl4"), true);
  Start s(8);
  std::string sfx(4, ' ');
  int32_t len = 0;
  // Gets the Solution file ending from the program, since the statement below names the file
  // without one. The file is written under this ending as well as under .sl4.
  WQSUF("sln", sfx, len, s.e);
  write_closure(d.file("sim") + sfx, true);
  s.run(cf, "take closure from solution file " + d.file("sim") + " ;\n");
  ASSERT_FALSE(is_error(s.e)) << s.e << s.out;
  EXPECT_EQ(s.m.expc, (std::vector<int32_t>{3, 0, 1, 0}));
  EXPECT_EQ(s.m.endc, (std::vector<int32_t>{0, 6, 0, 2}));
  // The split variable b was the only one with list entries. When it is dropped its entries must
  // go too, or the lists would be out of step with the four remaining counts.
  EXPECT_EQ(s.m.nex, 0);
  EXPECT_EQ(s.m.nen, 0);
  EXPECT_NE(s.out.find("holds 5 variables; the closure is taken from the 4 of them"), std::string::npos) << s.out;
}

TEST_F(ClosureStartTest, ConflictsAndRefusals) {
  write_closure(d.file("old.en4"), false);
  // Here q has 5 components where the model has 6: the names and number of variables agree, and
  // only the size is wrong.
  write_closure(d.file("other.en4"), false, 5);
  // Holds the backsolved variable as well. A Solution file with these five variables is cut down
  // to four in the test above, but an Environment file with them is refused.
  write_closure(d.file("big.en4"), true);
  struct Case {
    std::string text;
    int32_t usoebc;
    const char* error;
    const char* line;
  };
  // The "use lu file" case names a file that this test never writes, and the error is still the
  // one about using an LU file, not one about opening it. The last case repeats the "take closure"
  // command and must fail for that reason, even though the first of the two is a good one.
  const Case cases[] = {
      {"take closure from environment file " + d.file("old.en4") + " ;\nexogenous p ;\n", 0,
       "E-Error in command file input", "'take closure from...' cannot be used with statements:"},
      {"use lu file " + d.file("old.lu4") + " ;\n", 0, "E-Cannot use LU file", "Cannot use LU file here."},
      {"take closure from environment file " + d.file("other.en4") + " ;\n", 0, "E - Error in batch mode",
       "is not compatible with your model.)"},
      {"take closure from environment file " + d.file("big.en4") + " ;\n", 0, "E-Inappropriate closure",
       " 5 variables but the current model only has 4 variables"},
      {"take closure from environment file " + d.file("none.en4") + " ;\n", 0, "E - Error in batch mode", ""},
      {"take closure from environment file " + d.file("old.en4") + " ;\ntake closure from lu file x ;\n", 0,
       "E-Repeated command not allowed here", "Found more than one command beginning with"},
  };
  for (const Case& c : cases) {
    Start s(8);
    s.S.USOEBC = c.usoebc;
    s.run(cf, c.text);
    EXPECT_EQ(trimmed(s.e), c.error) << c.text << s.out;
    // The missing file has no expected line; its error text alone is checked.
    if (*c.line) {
      EXPECT_NE(s.out.find(c.line), std::string::npos) << c.text << s.out;
    }
  }
}

// With old equations reused and a closure given by statements, the closure is still saved, but the
// run is to end, so the pivot step is not called.
TEST_F(ClosureStartTest, NoSimulationWithOldEquationsEndsTheRunAndHooksMustBeRegistered) {
  Start s(8);
  s.S.USOEBC = 1;
  s.run(cf, "exogenous p a ;\nrest endogenous ;\n");
  ASSERT_FALSE(is_error(s.e)) << s.e;
  EXPECT_EQ(s.S.ENDRUN, 1);
  EXPECT_EQ(g_pdesv_calls, 1);
  EXPECT_EQ(g_pdusp_calls, 0);
  // Replaces the fakes with empty hooks; the next run gets as far as the save step and must report
  // the missing routine by name.
  register_lu_hooks(LuHooks{});
  Start t(8);
  t.run(cf, "exogenous p a ;\nrest endogenous ;\n");
  EXPECT_EQ(trimmed(t.e), "E-PDESV not registered");
}

// Lines of TEXT that must appear in OUT in this order.
void expect_in_order(const std::string& out, const std::vector<std::string>& lines) {
  // Each search begins just after the previous match, so a line expected twice must be printed
  // twice, and text printed too early does not count.
  size_t at = 0;
  for (const auto& l : lines) {
    const size_t p = out.find(l, at);
    ASSERT_NE(p, std::string::npos) << "missing after position " << at << ": " << l << "\n" << out;
    at = p + l.size();
  }
}

// The answers start with all 12 exogenous, then "sn q t" makes 6 + 2 = 8 components endogenous, as
// the 8 equations need. "wx" and "wn q" only show the state. "sw p q" is refused because 3 and 6
// components cannot be exchanged, and "sa" is no command; neither may change the closure, which
// the counts confirm.
TEST_F(ClosureStartTest, TerminalAllExogenousThenModified) {
  Start s(8);
  s.run_terminal(cf, "x\nm\nsn q t\nwx\nwn q\nsw p q\nsa\nf\nu\n");
  ASSERT_FALSE(is_error(s.e)) << s.e << s.out;
  EXPECT_EQ(s.m.expc, (std::vector<int32_t>{3, 0, 1, 0}));
  EXPECT_EQ(s.m.endc, (std::vector<int32_t>{0, 6, 0, 2}));
  expect_in_order(s.out, {"How do you want to start specifying your closure ?",
                          "Current closure : 12 exog, 0 endog.", "(You require 8 more endogenous.)",
                          "to modify the current exogenous/endogenous split.",
                          "(Starting modifying your current closure.)",
                          "(All components of 'q' chosen to be endogenous.)",
                          "(All components of 't' chosen to be endogenous.)",
                          "there are 4 exogenous and 8 endogenous.]",
                          "All of the 3 component(s) of 'p' are exogenous.",
                          "None of the 6 component(s) of 'q' are exogenous.",
                          "All of the 6 component(s) of 'q' are endogenous.",
                          "'p' does not have the same number of components as 'q'.", "(No change made.)",
                          "This is not one of the expected commands.", "(Enter '?' for a list of legal commands)",
                          "(Finished specifying closure.)", "Do you wish to USE this closure?",
                          "(Completed specifying a closure.)"});
}

// After "p" picks the way of working, each variable is asked about in turn: all of p; some of q,
// namely 2, being 1 and 3; all of a; none of t. The "w" at t chooses nothing and brings the prompt
// again. That makes 3 + 2 + 1 = 6 exogenous, leaving 6 for the 6 equations, with 2, 4, 5 and 6 of
// q endogenous.
TEST_F(ClosureStartTest, TerminalPromptsVariableByVariable) {
  Start s(6);
  s.run_terminal(cf, "p\na\ns\n2\n1 3\na\nw\nn\nu\n");
  ASSERT_FALSE(is_error(s.e)) << s.e << s.out;
  EXPECT_EQ(s.m.expc, (std::vector<int32_t>{3, 2, 1, 0}));
  EXPECT_EQ(std::vector<int32_t>(s.m.exl.begin(), s.m.exl.begin() + s.m.nex), (std::vector<int32_t>{1, 3}));
  EXPECT_EQ(s.m.endc, (std::vector<int32_t>{0, 4, 0, 2}));
  EXPECT_EQ(std::vector<int32_t>(s.m.enl.begin(), s.m.enl.begin() + s.m.nen), (std::vector<int32_t>{2, 4, 5, 6}));
  expect_in_order(s.out, {"CHOICE OF WHICH   VARIABLES YOU WANT", "What follows is a list of all the   variables.",
                          " p", "(All components of 'p' chosen to be exogenous.)", " q",
                          "Type in the NUMBER of components of 'q' you", "Type in the 2 ACTUAL COMPONENT(S) of 'q' you",
                          "(The following components of 'q' have been chosen to be exogenous :", " a", " t",
                          "Variable 't' has 2 components.", "Now enter a response  (a/s/n)",
                          "be exogenous is 6.", "there are 6 exogenous and 6 endogenous.]"});
}

TEST_F(ClosureStartTest, TerminalGiveUpAndAbort) {
  {
    Start s(8);
    // Giving up is no error: the run returns normally, and GIVEUP and ENDRUN tell the caller to
    // stop. Nothing is saved.
    s.run_terminal(cf, "g\n");
    ASSERT_FALSE(is_error(s.e)) << s.e;
    EXPECT_EQ(s.S.GIVEUP, 1);
    EXPECT_EQ(s.S.ENDRUN, 1);
    EXPECT_EQ(g_pdesv_calls, 0);
  }
  {
    // Abort the modification, start again, all endogenous is not valid, give up.
    Start s(8);
    // The first abort is answered with "n" and the changes go on; the second is confirmed and
    // leads back to the opening question. There "n" makes all 12 endogenous, which does not suit 8
    // equations, so "g" and "y" end the attempt.
    s.run_terminal(cf, "x\nm\na\nn\nsn q t\na\ny\nn\ng\ny\n");
    ASSERT_FALSE(is_error(s.e)) << s.e << s.out;
    EXPECT_EQ(s.S.GIVEUP, 1);
    expect_in_order(s.out, {"Do you still wish to abort?", "(Continuing to modify your current closure.)",
                            "there are 4 exogenous and 8 endogenous.]", "Do you still wish to abort?",
                            "(Giving up attempt to specify closure.)", "How do you want to start",
                            "Current closure : 0 exog, 12 endog.", "Are you sure?"});
  }
  {
    Start s(8);
    // The unknown command "xx" is fatal here because recovery is off; with it on, "sa" in the
    // earlier test only brought a message.
    s.run_terminal(cf, "x\nm\nxx\n", 0);
    EXPECT_EQ(trimmed(s.e), "E - Error in non-recovery mode");
  }
}

TEST(ShockDialogue, CommandLoopThenValues) {
  cmdtest::CommandFile cf;
  cstest::ShockRun r;
  r.S.CM = &WQCM;
  // After the leading blank line, "a p" takes all of p and "s q" takes 1 component of q, number 3.
  // "c" shows the choice, "?a" and "? zz" ask for help, and "f" ends the choosing. Then "n"
  // declines shocks all equal to 1.0, "y" and 2 give p a uniform shock, and 5 goes to q.
  cmdtest::answers_from(cf.dir().file("a.sti"), "\na p\ns q\n1\n3\nc\n?a\n? zz\nf\nn\ny\n2\n5\n");
  WQSCMF(0);
  WQSREC(1);
  testing_support::StdoutCapture cap;
  KMSHK(r.S, r.e);
  r.out = cap.text();
  ASSERT_FALSE(is_error(r.e)) << r.e << r.out;
  EXPECT_EQ(r.shptr, (std::vector<int32_t>{3, 1, 0, 0}));
  // Only q is shocked in part, so its component 3 is the one entry; p is taken whole and adds
  // none.
  EXPECT_EQ(r.list(), (std::vector<int32_t>{3}));
  EXPECT_EQ(r.values(), (std::vector<float>{2, 2, 2, 5}));
  expect_in_order(r.out, {"CHOICE OF WHICH exogenous VARIABLES YOU WANT", "> Next command (or ? for help)",
                          "(All components of 'p' chosen to be shocked.)",
                          "TOTAL NUMBER OF shocked VARIABLES (SO FAR) IS 4.", "All 3 components of 'p'",
                          "Just 1 of the 6 components of 'q' -- namely components:",
                          "TO CHOOSE ALL exogenous COMPONENTS OF A VARIABLE", "There is no command called 'zz'.",
                          "be shocked is 4.", "Are all (repeat ALL) shocks equal to 1.0?",
                          "Do you want uniform shocks for 'p'", "Type in numerical shock for 'q'.",
                          "(Total number of nonzero shocks is 4.)"});
}

TEST_F(ClosureStartTest, TerminalClosureFromAnEnvironmentFile) {
  write_closure(d.file("old.en4"), false);
  Start s(8);
  // The first "e" chooses to start from an old file and the second says that it is an Environment
  // file. The name follows without its ending, and "u" accepts the closure.
  s.run_terminal(cf, "e\ne\n" + d.file("old") + "\nu\n");
  ASSERT_FALSE(is_error(s.e)) << s.e << s.out;
  EXPECT_EQ(s.m.expc, (std::vector<int32_t>{3, 0, 1, 0}));
  expect_in_order(s.out, {"Is the closure on an ENVIRONMENT file [e],", "ENVIRONMENT FILE TO BE USED",
                          "INFORMATION FROM THE OLD FILE IS AS FOLLOWS:", "there are 4 exogenous and 8 endogenous.]",
                          "(Completed specifying a closure.)"});
}

TEST(ShockDialogue, ValuesFromTheTerminalAndFromFiles) {
  cmdtest::CommandFile cf;
  testing::TempDir d;
  testing::put_text(d.file("p3.txt"), "3 real ;\n0.5 1.5 2.5\n");
  testing::put_text(d.file("p6.txt"), "2 3 real ;\n1 2 3\n4 5 6\n");
  struct Case {
    std::string answers;
    std::vector<float> values;
    const char* error;
  };
  // The first "y" sets all four shocks to 1.0. Otherwise "n" declines that and a second "n"
  // declines a uniform shock for p; then "t" reads values typed in, here 1 2 and 3 on two lines,
  // and "f" reads them from a file. The 7 that follows is for q's single component.
  const Case cases[] = {
      {"y\n", {1, 1, 1, 1}, ""},
      {"n\nn\nt\n1 2\n3\n7\n", {1, 2, 3, 7}, ""},
      {"n\nn\nf\n" + d.file("p3.txt") + "\n7\n", {0.5f, 1.5f, 2.5f, 7}, ""},
      {"n\nn\nf\n" + d.file("p6.txt") + "\n", {}, "E-Error reading shocks"},
  };
  for (const Case& c : cases) {
    cstest::ShockRun r;
    // The choice of components is put in by hand, 3 of p and 1 of q, and tshock must be their sum,
    // since PDSHK is called directly and only asks for values.
    r.shptr = {3, 1, 0, 0};
    r.tshock = 4;
    cmdtest::answers_from(cf.dir().file("v.sti"), c.answers);
    WQSREC(1);
    testing_support::StdoutCapture cap;
    PDSHK(r.S, r.e);
    const std::string out = cap.text();
    EXPECT_EQ(trimmed(r.e), c.error) << c.answers << out;
    if (*c.error == '\0') {
      EXPECT_EQ(r.values(), c.values) << c.answers << out;
    } else {
      // The file of 2 x 3 values is refused for p with the same message that the shock statements
      // give.
      EXPECT_NE(out.find("Expected 3 values but found 6."), std::string::npos) << out;
    }
    // A failed read may leave the shock file open; closing it here keeps it from reaching the next
    // case.
    if (r.shkun > 0) host::close_unit(r.shkun, true);
  }
}

// The shock dialogue with recovery off: the answers "L" and "q" end in an error, and the request
// to choose again must also have been printed.
TEST(ShockDialogue, QuitInNonRecoveryMode) {
  cmdtest::CommandFile cf;
  cstest::ShockRun r;
  r.S.CM = &WQCM;
  cmdtest::answers_from(cf.dir().file("a.sti"), "L\nq\n");
  WQSCMF(0);
  WQSREC(0);
  testing_support::StdoutCapture cap;
  KMSHK(r.S, r.e);
  EXPECT_EQ(trimmed(r.e), "E-Unexpected input in non-recovery mode");
  EXPECT_NE(cap.text().find("Please make your choice again."), std::string::npos);
}

}  // namespace
}  // namespace novek
