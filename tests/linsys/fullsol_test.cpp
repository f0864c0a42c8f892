// Full solution vectors of the total and of a subtotal, worked out by hand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/tempdir.h"
#include "host/hostfile.h"
#include "linsys/fullsol.h"
#include "linsys/support.h"

namespace novek {
namespace {

using test::Capture;
using test::errmes;
using test::trimmed;

// u (3, endogenous), w (2, exogenous, not shocked), z (4: endogenous 1 and 3,
// exogenous 2 and 4, 4 shocked).
struct Closure {
  // The sizes make 9 components, and the endogenous counts 3 + 0 + 2 make the 5 rows of the
  // solution. Only z appears in the component lists: u is wholly endogenous and w wholly
  // exogenous, so their counts say enough.
  std::vector<std::string> names = {fixed("u", 15), fixed("w", 15), fixed("z", 15)};
  std::vector<int32_t> sizes = {3, 2, 4}, endc = {3, 0, 2}, exc = {0, 2, 2}, shc = {0, 0, 1};
  std::vector<int32_t> endl = {1, 3}, exl = {2, 4}, shl = {4};
  // The result points into this object, so the Closure must stay alive while the lists are used.
  ClosureLists lists() const {
    ClosureLists c;
    c.NVAR = 3;
    c.NAMES = &names;
    c.SIZES = &sizes;
    c.ENDCNT = &endc;
    c.EXCNT = &exc;
    c.SHCNT = &shc;
    c.ENDLST = &endl;
    c.EXLST = &exl;
    c.SHLST = &shl;
    return c;
  }
};

TEST(FullSolution, TotalFromTheListsAndSubtotalFromTheStatusString) {
  test::start_terminal_only();
  Closure cl;
  ClosureLists c = cl.lists();
  // CUMCOL: 5 rows, two columns (total and one subtotal).
  std::vector<float> cumcol = {1, 2, 3, 4, 5, 10, 20, 30, 40, 50};
  // Filled with -1 so that a component left unwritten would show; the zeros expected below must
  // really be stored.
  std::vector<float> full(9, -1.0f), shock = {9.0f};
  // SHENV: 9 components, column 1 the closure, column 2 the subtotal.
  std::string shenv = std::string("nnnxxnxns") + "        s";
  FullSolutionArgs a;
  a.CUMCOL = cumcol.data();
  a.MMNROW = 5;
  a.N = 5;
  a.MMSBT = a.NSUBTO = 1;
  a.FULSOL = full.data();
  a.MBNCOL = 9;
  a.SHOCK = shock.data();
  a.TSHOCK = 1;
  a.MMNCOL = 9;
  a.SHENV = shenv.data();
  std::string e = errmes();
  // Column 1 follows the lists: u takes 1, 2, 3, w is zero, z(1) and z(3) take the remaining 4 and
  // 5, z(2) is zero, and z(4) takes the shock 9.
  KMPBU(1, c, a, e);
  ASSERT_EQ(trimmed(e), "");
  EXPECT_EQ(full, (std::vector<float>{1, 2, 3, 0, 0, 4, 0, 5, 9}));
  // The second column goes by the letters instead: each n takes the next of 10 to 50, x gives
  // zero, and the s in the subtotal's column brings in the shock.
  KMPBU(2, c, a, e);
  ASSERT_EQ(trimmed(e), "");
  EXPECT_EQ(full, (std::vector<float>{10, 20, 30, 0, 0, 40, 0, 50, 9}));
  // The shock outside the subtotal stays zero.
  shenv[17] = ' ';
  // Index 17 is 9 + 8, the ninth component in the second column of the status string, which is
  // z(4).
  KMPBU(2, c, a, e);
  EXPECT_EQ(full[8], 0.0f);
  // A status string with one endogenous letter too many.
  shenv[3] = 'n';
  Capture cap;
  // Index 3 is the first component of w. With it there are six letters n against N = 5, the two
  // numbers in the message.
  KMPBU(2, c, a, e);
  std::string out = cap.text();
  EXPECT_EQ(trimmed(e), "E--TYPE: 1  POSITION: 360");
  EXPECT_NE(out.find("Their values are 6 and 5."), std::string::npos) << out;
}

TEST(FullSolution, DumpUnderDebugOptionOne) {
  test::start_terminal_only();
  novek::testing::TempDir dir;
  host::OpenOptions o;
  o.status = host::OpenStatus::new_file;
  // KMPBU is only told the unit number and that it is open (XACUN and XACOPN below), so the test
  // opens the file itself.
  ASSERT_EQ(host::open_unit(69, dir.file("d.xac"), o), 0);
  Closure cl;
  ClosureLists c = cl.lists();
  std::vector<float> cumcol = {1, 2, 3, 4, 5}, full(9), shock = {9.0f}, mst(9 * 3, 0.5f);
  std::vector<int32_t> dbg(100, 0);
  // Debug option one is element 0 of the array.
  dbg[0] = 1;
  int32_t written = 0;
  FullSolutionArgs a;
  a.CUMCOL = cumcol.data();
  a.MMNROW = a.N = 5;
  a.FULSOL = full.data();
  a.MBNCOL = 9;
  a.MSTSOL = mst.data();
  a.SHOCK = shock.data();
  a.TSHOCK = 1;
  a.DBGOPT = dbg.data();
  a.KSTEP = 2;
  a.NSTEP = 4;
  a.XACUN = 69;
  a.XACOPN = 1;
  a.XACWRT = &written;
  std::string e = errmes();
  KMPBU(1, c, a, e);
  ASSERT_EQ(trimmed(e), "");
  // The unit is closed before its text is read back from disk.
  host::close_unit(69, true);
  EXPECT_EQ(written, 1);
  const std::string t = novek::testing::file_text(dir.file("d.xac"));
  EXPECT_EQ(t.substr(0, t.find('\n')), "  ------> KSTEP =   2 NSTEP =   4");
  EXPECT_NE(t.find("\n FULSOL\n   --> variable 'u'\n     1.00000         2.00000         3.00000    \n"),
            std::string::npos)
      << t;
  EXPECT_NE(t.find("  -->  Variable 'w' - exogenous and not shocked."), std::string::npos) << t;
  EXPECT_NE(t.find(" MSTSOL\n  ------> KSTEP =   1 NSTEP =   4"), std::string::npos) << t;
  // At this size the number is shown with an exponent, unlike the 1, 2 and 3 in fixed form above.
  EXPECT_EQ(g15(1.0e7f), "   1.000000E+07");
}

}  // namespace
}  // namespace novek
