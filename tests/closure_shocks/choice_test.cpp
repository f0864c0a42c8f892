// The choice menu at the terminal over every way of choosing, the saving
// of a closure from the modification dialogue, and the retained-component
// statements with their defaults.
#include <gtest/gtest.h>

#include "closure_shocks/dialogue.h"
#include "closure_shocks/environment.h"
#include "closure_shocks/subtotals.h"
#include "shocks_support.h"

namespace novek {
namespace {

using cstest::ShockRun;
using cstest::trimmed;

// Results of one run of the menu. The counts and totals start at -1, a value no case expects, so a
// result that was not set shows up in the comparison.
struct Menu {
  std::vector<int32_t> cnt = std::vector<int32_t>(4, -1), list = std::vector<int32_t>(13, 0);
  int32_t n = -1, total = -1;
  std::string e, out;
};

// Runs the menu once on a fresh model, taking the answers from a file instead of the keyboard. The
// candidates are the model's exogenous components; the chosen ones come back as a count for each
// variable and one list of component numbers. With recover 0 a wrong answer ends the run instead
// of being asked again.
Menu menu(cmdtest::CommandFile& cf, const std::string& answers, int32_t recover = 1) {
  ShockRun r;
  Menu m;
  ChooseArgs C;
  C.CLASS = "exogenous";
  C.TARGET = "shocked";
  C.LETTERS = "am1fsLw";
  C.NVAR = 4;
  C.NAMES = &r.m.names;
  C.SIZES = &r.m.sizes;
  C.MMLIST = 13;
  C.CANDCNT = &r.m.expc;
  C.CANDN = 4;
  C.CANDL = &r.m.exl;
  C.RESCNT = &m.cnt;
  C.RESN = &m.n;
  C.RESL = &m.list;
  C.CANDS = r.S.BGSET1;
  C.CHOICES = r.S.SBSET1;
  C.T = &r.m.T;
  // The answers file is written again for each run, so cases sharing one command file do not read
  // each other's input.
  cmdtest::answers_from(cf.dir().file("m.sti"), answers);
  WQSREC(recover);
  testing_support::StdoutCapture cap;
  CHSS(C, m.e);
  m.out = cap.text();
  m.total = C.TOTAL;
  // Cuts the list to the numbers in use so that it compares directly with the expected one; max
  // covers an n still at -1.
  m.list.resize(static_cast<size_t>(std::max(m.n, 0)));
  return m;
}

TEST(ChoiceMenu, EveryWayOfChoosing) {
  cmdtest::CommandFile cf;
  struct Case {
    std::string answers;
    std::vector<int32_t> cnt, list;
    int32_t total;
    const char* line;
  };
  // The variables are p, q, a and t in that order, and a variable chosen whole has no numbers in
  // the list. Counts 3, 3, 1, 1 with the list 1 3 5 2 therefore mean all of p, components 1, 3 and
  // 5 of q, all of a, and component 2 of t; the total is 8. Cases with a wrong or withdrawn answer
  // go on to a valid one, since the menu asks again.
  const Case cases[] = {
      {"a\n", {3, 3, 1, 1}, {1, 3, 5, 2}, 8, "CHOICE OF WHICH exogenous VARIABLES YOU WANT"},
      {"m\n", {0, 0, 1, 0}, {}, 1, "be shocked is 1."},
      {"1\nQ\n", {0, 3, 0, 0}, {1, 3, 5}, 3, "(The following components of 'q' have been chosen to be shocked :"},
      {"f\n2\np\nt\n", {3, 0, 0, 1}, {2}, 4, "Type in the 2 NAMES of the vectors you want"},
      {"w\na\n", {3, 3, 1, 1}, {1, 3, 5, 2}, 8, "You will now be asked again to choose the"},
      {"f\n2\np\np\na\n", {3, 3, 1, 1}, {1, 3, 5, 2}, 8, "This is a repetition since vector 'p' has"},
      {"1\nzz\nm\n", {0, 0, 1, 0}, {}, 1, "Please make your choice again."},
      {"L\ns q\n2\n3 5\nm\nf\n", {0, 2, 1, 0}, {3, 5}, 3, "> Next command (or ? for help)"},
      {"L\na (COM)\nf\n", {0, 0, 0, 1}, {2}, 1, "(The following components of 't' have been chosen to be shocked :"},
      {"L\na q(\"food\",EUR)\nf\n", {0, 2, 0, 0}, {3, 5}, 2, "(The following components of 'q' have been chosen"},
      {"L\nf\na\n", {3, 3, 1, 1}, {1, 3, 5, 2}, 8, "This is not a valid choice since there must be at least one."},
  };
  for (const Case& c : cases) {
    const Menu m = menu(cf, c.answers);
    ASSERT_FALSE(is_error(m.e)) << c.answers << m.e << m.out;
    EXPECT_EQ(m.cnt, c.cnt) << c.answers;
    EXPECT_EQ(m.list, c.list) << c.answers;
    EXPECT_EQ(m.total, c.total) << c.answers;
    EXPECT_NE(m.out.find(c.line), std::string::npos) << c.answers << m.out;
  }
  // The same unknown name as in the recovery case above, but with recovery off: no further answer
  // is needed because the run stops with an error.
  const Menu bad = menu(cf, "1\nzz\n", 0);
  EXPECT_EQ(trimmed(bad.e), "E-Unexpected input in non-recovery mode");
}

TEST(ModificationDialogue, SavedClosureReadsBack) {
  cmdtest::CommandFile cf;
  ShockRun r;
  // The start is wholly exogenous: the counts equal the sizes, so no component numbers are needed
  // and nex is 0.
  std::vector<int32_t> expc = {3, 6, 1, 2}, endc(4), exl(13), enl(13);
  int32_t nex = 0, nen = 0, valid = 0;
  std::string shenv(12, ' ');
  ModifyArgs M;
  M.NVAR = 4;
  // With 12 components and 8 rows, a usable closure has 4 exogenous components. The dialogue
  // starts with 12 of them.
  M.NROWS = 8;
  M.NCOMP = 12;
  M.SIZES = &r.m.sizes;
  M.VCNM = &r.m.names;
  M.MODEL = "NOVEK";
  M.IDENT = "saved at the terminal";
  M.VAROFF = &r.m.varoff;
  M.VALID = &valid;
  M.TEXLST = &nex;
  M.TNDLST = &nen;
  M.EXPTR = &expc;
  M.ENDPTR = &endc;
  M.MMNCOL = 12;
  // The span points into the string's own storage, so shenv must outlive the dialogue and keep its
  // length.
  M.SHENV = std::span<char>(shenv.data(), shenv.size());
  M.EXLST = &exl;
  M.ENDLST = &enl;
  M.CMPWK1 = &r.m.wk1;
  M.MMLIST = 13;
  M.MMCOMP = 6;
  M.T = &r.m.T;
  const std::string saved = cf.dir().file("saved");
  // The first save comes while all 12 components are exogenous and is refused. Then components 2
  // and 4 of q, and the whole of t, p and a, are made endogenous, which leaves 1, 3, 5 and 6 of q.
  // Two help requests follow, one naming an unknown command, and the second save asks for a file
  // name.
  cmdtest::answers_from(cf.dir().file("m.sti"), "save\nsns q\n2\n2 4\nsn t\nsn p a\n?\n? sx zz\nsave\n" + saved + "\nf\n");
  WQSREC(1);
  std::string e, out;
  {
    // The capture ends with this block, before the checks that may print.
    testing_support::StdoutCapture cap;
    ENMOD(M, e);
    out = cap.text();
  }
  ASSERT_FALSE(is_error(e)) << e << out;
  EXPECT_EQ(valid, 1);
  // Four exogenous components remain, all in q. As q is no longer whole, its numbers must be
  // listed.
  EXPECT_EQ(expc, (std::vector<int32_t>{0, 4, 0, 0}));
  EXPECT_EQ(std::vector<int32_t>(exl.begin(), exl.begin() + nex), (std::vector<int32_t>{1, 3, 5, 6}));
  EXPECT_NE(out.find("(Your current closure cannot be used,"), std::string::npos);
  EXPECT_NE(out.find("sxs <list>        Set eXogenous  Some components of the variables in the list."),
            std::string::npos) << out;
  EXPECT_NE(out.find("To set ALL components of a variable exogenous."), std::string::npos);
  EXPECT_NE(out.find("There is no command called 'zz'."), std::string::npos);
  EXPECT_NE(out.find("(Environment saved.)"), std::string::npos);
  // The saved file holds the closure the dialogue returned.
  const int32_t u = cstest::open_file(saved + ".en4", "old");
  std::string model, ident(60, ' ');
  int32_t ver = 0, nv = 0, n1 = 0, n2 = 0;
  std::vector<std::string> names;
  std::vector<int32_t> sizes, c1(4), c2(4), l1(13), l2(13);
  // Reads into separate variables, so the comparisons below test the file and not what the
  // dialogue left in memory.
  RDEN4(u, 4, 6, 13, 0, model, ver, ident, nv, names, sizes, c1, c2, n1, l1, n2, l2, e);
  cstest::close_file(u);
  ASSERT_FALSE(is_error(e)) << e;
  EXPECT_EQ(c1, expc);
  EXPECT_EQ(c2, endc);
  EXPECT_EQ(std::vector<int32_t>(l1.begin(), l1.begin() + n1), (std::vector<int32_t>{1, 3, 5, 6}));
  EXPECT_EQ(trimmed(ident), "saved at the terminal");
}

TEST(RetainedStatements, ListsAndDefaults) {
  cmdtest::CommandFile cf;
  struct Case {
    std::string keyword, text;
    char deflt;
    std::vector<int32_t> cnt, list;
  };
  // With no statement for the keyword the default letter decides: 'a' takes all available
  // components, 'd' the default list and 'n' none. A statement for the keyword replaces the
  // default, and several add up: "q 3" and "a" give counts 0, 1, 1, 0 with the single number 3,
  // because a is taken whole.
  const Case cases[] = {
      {"cumulatively-retained endogenous", "exogenous p ;\n", 'a', {3, 3, 1, 1}, {1, 3, 5, 2}},
      {"cumulatively-retained endogenous", "cumulatively-retained endogenous q 3 5 ;\n", 'a', {0, 2, 0, 0}, {3, 5}},
      {"cumulatively-retained endogenous",
       "cumulatively-retained endogenous q 3 ;\ncumulatively-retained endogenous a ;\n", 'a', {0, 1, 1, 0}, {3}},
      {"XAC-retained", "exogenous p ;\n", 'd', {0, 1, 0, 0}, {5}},
      {"XAC-retained", "exogenous p ;\n", 'n', {0, 0, 0, 0}, {}},
  };
  for (const Case& c : cases) {
    ShockRun r;
    // The default list is component 5 of q, which differs from what 'a' and 'n' give, so the three
    // defaults cannot be confused.
    std::vector<int32_t> dcnt = {0, 1, 0, 0}, dl = {5}, cnt(4), list(13);
    int32_t n = 0;
    StatementChoice C;
    C.DESCR = "endogenous";
    C.KEYWORD = c.keyword;
    C.DEFLT = c.deflt;
    C.NVAR = 4;
    C.VARNAM = &r.m.names;
    C.VARSIZ = &r.m.sizes;
    C.MMLIST = 13;
    C.AVCNT = &r.m.expc;
    C.AVLST = &r.m.exl;
    C.DFCNT = &dcnt;
    C.DFN = 1;
    C.DFLST = &dl;
    // Stores a pointer into cf, which therefore has to live until CMCHSS has returned.
    C.CM = &cf.load(c.text);
    C.T = &r.m.T;
    C.AVSTR = r.S.BGSET1;
    C.CHSTR = r.S.SBSET1;
    C.CMPWK1 = &r.m.wk1;
    C.MMCOMP = 6;
    C.CHCNT = &cnt;
    C.CHN = &n;
    C.CHLST = &list;
    std::string e;
    testing_support::StdoutCapture cap;
    CMCHSS(C, e);
    const std::string out = cap.text();
    ASSERT_FALSE(is_error(e)) << c.text << e << out;
    EXPECT_EQ(cnt, c.cnt) << c.text << c.deflt;
    // The list has room for 13 numbers, but just the first n are a result.
    EXPECT_EQ(std::vector<int32_t>(list.begin(), list.begin() + n), c.list) << c.text << c.deflt;
  }
}

}  // namespace
}  // namespace novek
