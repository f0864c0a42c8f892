// Sizes, offsets and totals of the linear system, the lists of variables by
// status and the reset before the preliminary step.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "linsys/layout.h"
#include "linsys/support.h"

namespace novek {
namespace {

using test::Capture;
using test::errmes;
using test::trimmed;

// Sets 1..3 of sizes 2, 3 and 5.
const std::vector<int32_t> kSsz = {2, 3, 5};

// Five variables: v1(set1,set2) c; v2(set3) with no components ("n") c;
// v3 scalar b; v4(set2) c; v5(set1) B.
struct Vars {
  std::vector<int32_t> vnin = {2, 1, 0, 1, 1};
  std::vector<int32_t> vstn = {1, 2, 3, 2, 1};
  std::string vcpg = "ynyyy";
  std::string vcst = "cccbB";
};

TEST(Layout, SizesFollowTheArgumentSetsAndLetters) {
  Vars v;
  v.vcst = "ccbcB";
  std::vector<int32_t> size(5, -1);
  std::string e = errmes();
  KMOBSZ(5, 5, v.vnin.data(), 5, v.vstn.data(), v.vcpg, 3, kSsz.data(), size.data(), e);
  EXPECT_EQ(trimmed(e), "");
  // v1 = 2 x 3; v2 letter "n" (its set 3 is still passed over, so v4 reads
  // set 2); v3 scalar; v4 = 3; v5 = 2.
  EXPECT_EQ(size, (std::vector<int32_t>{6, 0, 1, 3, 2}));
}

TEST(Layout, OffsetsSkipObjectsOutsideTheCondensedSystem) {
  // Variables of sizes 6, 0, 1, 3, 2 with letters c c b c B; equations of
  // sizes 4, 2, 3 with letters c x c.
  std::vector<int32_t> vcsz = {6, 0, 1, 3, 2}, eqsz = {4, 2, 3};
  std::vector<int32_t> colofs(5, -1), rowofs(3, -1);
  int32_t numcol = -1, numrow = -1;
  std::string e = errmes();
  KMRCBF(5, vcsz.data(), "ccbcB", 3, eqsz.data(), "cxc", colofs.data(), rowofs.data(), numcol,
         numrow, e);
  EXPECT_EQ(trimmed(e), "");
  EXPECT_EQ(colofs, (std::vector<int32_t>{0, 6, 6, 6, 9}));
  EXPECT_EQ(numcol, 9);  // the last variable is out: NUMCOL = its offset
  EXPECT_EQ(rowofs, (std::vector<int32_t>{0, 4, 4}));
  EXPECT_EQ(numrow, 7);
}

TEST(Layout, OnlyObjectOutsideTheSystemIsAnError) {
  test::start_terminal_only();
  struct {
    const char* vcst;
    const char* eqst;
    const char* error;
  } cases[] = {{"b", "c", "E-No vectors in condensed system"},
               {"c", "x", "E-No equations in condensed system"}};
  for (const auto& c : cases) {
    int32_t one = 1, co = 0, ro = 0, nc = 0, nr = 0;
    std::string e = errmes();
    Capture cap;
    KMRCBF(1, &one, c.vcst, 1, &one, c.eqst, &co, &ro, nc, nr, e);
    cap.text();
    EXPECT_EQ(trimmed(e), c.error);
  }
}

TEST(Layout, UnexpectedLetterIsAnInternalError) {
  test::start_terminal_only();
  Vars v;
  v.vcpg = "yyqyy";
  std::vector<int32_t> size(5);
  std::string e = errmes();
  Capture cap;
  KMOBSZ(5, 5, v.vnin.data(), 5, v.vstn.data(), v.vcpg, 3, kSsz.data(), size.data(), e);
  EXPECT_NE(cap.text().find("A fatal error"), std::string::npos);
  EXPECT_EQ(trimmed(e), "E-Unexpected OBINCH");
}

struct PreqCase {
  int32_t mmnrow, mmncol;
  bool row_line, col_line;
};

TEST(Layout, CapacitiesAreBothCheckedAndBothReported) {
  test::start_terminal_only();
  // Variables as in Vars (c c c b B): columns 6 + 0 + 1 = 7; equations of
  // sets (3), (1,1): rows 5 + 4 = 9.
  PreqCase cases[] = {{9, 7, false, false}, {8, 7, true, false}, {9, 6, false, true},
                      {8, 6, true, true}};
  for (const PreqCase& c : cases) {
    Vars v;
    std::vector<int32_t> enin = {1, 2}, estn = {3, 1, 1};
    std::vector<int32_t> vcsz(5), eqsz(2), colofs(5), rowofs(2);
    int32_t numcol = 0, numrow = 0;
    std::string e = errmes();
    std::string out;
    {
      Capture cap;
      KMPREQ(5, v.vnin.data(), v.vcpg, vcsz.data(), v.vcst, 5, v.vstn.data(), 2, enin.data(),
             "yy", eqsz.data(), "cc", 3, estn.data(), 3, kSsz.data(), c.mmncol, c.mmnrow,
             colofs.data(), numcol, rowofs.data(), numrow, e);
      out = cap.text();
    }
    EXPECT_EQ(numcol, 7);
    EXPECT_EQ(numrow, 9);
    EXPECT_EQ(colofs, (std::vector<int32_t>{0, 6, 6, 7, 7}));
    EXPECT_EQ(rowofs, (std::vector<int32_t>{0, 5}));
    EXPECT_EQ(out.find("'MMNROW'") != std::string::npos, c.row_line) << out;
    EXPECT_EQ(out.find("'MMNCOL'") != std::string::npos, c.col_line) << out;
    if (c.row_line || c.col_line) {
      EXPECT_EQ(trimmed(e), "E-At least one of MMNROW,MMNCOL is too small");
      // The formatter wraps the message at the terminal width.
      EXPECT_NE(out.find("  %% At least one of the parameters MMNROW,MMNCOL\n has a value which "
                         "is too small."),
                std::string::npos)
          << out;
      // Both capacity reports come before the final message.
      EXPECT_LT(out.rfind("Parameter problem"), out.find("At least one"));
    } else {
      EXPECT_EQ(trimmed(e), "");
      EXPECT_EQ(out, "");
    }
  }
}

TEST(Layout, VariableListsByStatus) {
  test::start_terminal_only();
  std::vector<std::string> names = {"a", "bb", "ccc", "d", "e"};
  std::vector<int32_t> sizes = {6, 0, 1, 3, 2};
  std::vector<std::string> ln;
  std::vector<int32_t> ls;
  std::string e = errmes();
  KMCVC("b", 5, names.data(), sizes.data(), "cBbcx", 3, ln, ls, e);
  EXPECT_EQ(trimmed(e), "");
  EXPECT_EQ(ln, (std::vector<std::string>{fixed("a", 15), fixed("ccc", 15), fixed("d", 15)}));
  EXPECT_EQ(ls, (std::vector<int32_t>{6, 1, 3}));
  KMCVC("c", 5, names.data(), sizes.data(), "cBbcx", 2, ln, ls, e);
  EXPECT_EQ(trimmed(e), "");
  EXPECT_EQ(ls, (std::vector<int32_t>{6, 3}));
  Capture cap;
  KMCVC("c", 5, names.data(), sizes.data(), "cBbcx", 3, ln, ls, e);
  std::string out = cap.text();
  EXPECT_EQ(trimmed(e), "E--TYPE: 1  POSITION: 100");  // check code "E 1 100" decoded
  EXPECT_NE(out.find("Their values are 2 and 3."), std::string::npos) << out;
  e = errmes();
  Capture cap2;
  KMCVC("x", 5, names.data(), sizes.data(), "cBbcx", 3, ln, ls, e);
  cap2.text();
  EXPECT_EQ(trimmed(e), "E-Unexpected ACTION");
}

TEST(Layout, ResetBeforeThePreliminaryStepOnly) {
  struct {
    int32_t prelim, usoebc;
    bool reset;
  } cases[] = {{1, 0, true}, {0, 0, false}, {1, 1, false}};
  for (const auto& c : cases) {
    std::vector<int32_t> cspos = {0, 7, 0, -1}, ssmpst = {3, 4, 9};
    int32_t nr = 5, ni = 6, nssmp = 12;
    std::string e = errmes();
    KMBPRE(c.prelim, c.usoebc, 1, nr, ni, 4, 4, cspos.data(), 1, nssmp, 3, 2, ssmpst.data(), e);
    EXPECT_EQ(trimmed(e), "");
    if (c.reset) {
      EXPECT_EQ(cspos, (std::vector<int32_t>{-1, 0, -1, 0}));
      EXPECT_EQ(ssmpst, (std::vector<int32_t>{0, 0, 9}));
      EXPECT_EQ(nr + ni + nssmp, 0);
    } else {
      EXPECT_EQ(cspos, (std::vector<int32_t>{0, 7, 0, -1}));
      EXPECT_EQ(nssmp, 12);
    }
  }
}

}  // namespace
}  // namespace novek
