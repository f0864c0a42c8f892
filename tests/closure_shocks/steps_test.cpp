// Subtotal statements, the subtotals file and the per-step closure and
// shock vectors built from the SHOC record and that file.
#include <gtest/gtest.h>

#include "closure_shocks/stephooks.h"
#include "closure_shocks/stepvectors.h"
#include "closure_shocks/subtotals.h"
#include "multistep/shocks.h"
#include "shocks_support.h"

namespace novek {
namespace {

using cstest::ShockRun;
using cstest::trimmed;

// Shocks p 1 2 3 and q 1 (= 5) on the shock tests' closure.
void shocks_p_and_q1(ShockRun& r) {
  // p is shocked as a whole and needs no list entry; q is shocked in part and lists its component
  // 1. That makes one list entry but 3 + 1 = 4 shock values.
  r.shptr = {3, 1, 0, 0};
  r.shlst = std::vector<int32_t>(13, 0);
  r.shlst[0] = 1;
  r.tshlst = 1;
  r.tshock = 4;
  r.m.shock = std::vector<float>(40, 0.0f);
  r.m.shock[0] = 1;
  r.m.shock[1] = 2;
  r.m.shock[2] = 3;
  r.m.shock[3] = 5;
}

struct Subtotal {
  std::string e, out, desc;
  int32_t total = 0;
  std::vector<int32_t> cnt, list;
};

// Runs CMCHSS on one statement, with the exogenous components of the closure as those to choose
// from. C holds the addresses of the local cnt, list and n, so the results are copied into s
// before the return.
Subtotal choose(cmdtest::CommandFile& cf, ShockRun& r, const std::string& text) {
  StatementChoice C;
  C.DESCR = "exogenous";
  C.KEYWORD = "subtotal";
  C.NVAR = 4;
  C.VARNAM = &r.m.names;
  C.VARSIZ = &r.m.sizes;
  C.MMLIST = 13;
  C.AVCNT = &r.m.expc;
  C.AVLST = &r.m.exl;
  C.DFCNT = &r.m.expc;
  C.DFLST = &r.m.exl;
  C.CM = &cf.load(text);
  C.T = &r.m.T;
  C.AVSTR = r.S.BGSET1;
  C.CHSTR = r.S.SBSET1;
  C.CMPWK1 = &r.m.wk1;
  C.MMCOMP = 6;
  std::vector<int32_t> cnt(4), list(13);
  int32_t n = 0;
  C.CHCNT = &cnt;
  C.CHN = &n;
  C.CHLST = &list;
  Subtotal s;
  WQSREC(0);
  testing_support::StdoutCapture cap;
  CMCHSS(C, s.e);
  s.out = cap.text();
  s.cnt = cnt;
  s.list.assign(list.begin(), list.begin() + n);
  s.total = C.TOTAL;
  s.desc = C.DESC;
  return s;
}

TEST(SubtotalStatements, ItemsGiveTheChosenLists) {
  cmdtest::CommandFile cf;
  struct Case {
    std::string text;
    std::vector<int32_t> cnt, list;
    int32_t total;
    std::string desc;
  };
  const std::string d77(77, 'd');
  // Exogenous here are p, q 1 3 5, a and t 2. Naming a variable picks just its exogenous part: t
  // gives 2 alone, and %all gives 3 + 3 + 1 + 1 = 8. %none drops what was picked before it, so p
  // is gone in the third case. The last description has the greatest length taken, 77; one more
  // character is refused below.
  const Case cases[] = {
      {"subtotal p = prices of all ;\n", {3, 0, 0, 0}, {}, 3, "prices of all"},
      {"subtotal %all = everything ;\n", {3, 3, 1, 1}, {1, 3, 5, 2}, 8, "everything"},
      {"subtotal p %none q = only q ;\n", {0, 3, 0, 0}, {1, 3, 5}, 3, "only q"},
      {"subtotal %MACRO = macros ;\n", {0, 0, 1, 0}, {}, 1, "macros"},
      {"subtotal %scalar = macros ;\n", {0, 0, 1, 0}, {}, 1, "macros"},
      {"subtotal (REG) = regional ;\n", {3, 0, 0, 0}, {}, 3, "regional"},
      {"subtotal q(\"food\",EUR) t = mixed ;\n", {0, 2, 0, 1}, {3, 5, 2}, 3, "mixed"},
      {"subtotal a = " + d77 + " ;\n", {0, 0, 1, 0}, {}, 1, d77},
  };
  for (const Case& c : cases) {
    ShockRun r;
    const Subtotal s = choose(cf, r, c.text);
    ASSERT_FALSE(is_error(s.e)) << c.text << s.e << s.out;
    EXPECT_EQ(s.cnt, c.cnt) << c.text;
    EXPECT_EQ(s.list, c.list) << c.text;
    EXPECT_EQ(s.total, c.total) << c.text;
    EXPECT_EQ(trimmed(s.desc), c.desc) << c.text;
  }
  struct Bad {
    std::string text, error, line;
  };
  // %mac shows that a % word is not matched by its first letters. q 2 does exist, but it is
  // endogenous and so cannot be part of a subtotal.
  const Bad bad[] = {
      {"subtotal p p 1 = x ;\n", "E-NOTNEW > 0 after CHAI1V called.", "Some components of 'p' have been specified"},
      {"subtotal %mac = x ;\n", "E-Unknown % command", "Unknown % command '%mac',."},
      {"subtotal a = " + d77 + "e ;\n", "E-Subtotal too long", "(Subtotal descriptions cannot exceed 77 characters.)"},
      {"subtotal (COM,REG,REG) = x ;\n", "E-None chosen from set specification", "There are no variables of the form"},
      {"exogenous p ;\n", "E-set not specified", "The subtotal variables have not been specified."},
      {"subtotal q 2 = x ;\n", "E-Unexpected input in non-recovery mode", "is not exogenous"},
  };
  for (const Bad& b : bad) {
    ShockRun r;
    const Subtotal s = choose(cf, r, b.text);
    EXPECT_EQ(trimmed(s.e), b.error) << b.text << s.out;
    EXPECT_NE(s.out.find(b.line), std::string::npos) << b.text << s.out;
  }
}

// Arrays and counters that PDUIST fills and that setup_step later hands to KMPRS. unit stays 0 as
// long as no subtotals file has been opened.
struct Sbt {
  std::vector<int32_t> sbptr = std::vector<int32_t>(4), sblist = std::vector<int32_t>(13);
  int32_t tsubli = 0, nsubt = 0, unit = 0;
  std::string e, out;
};

// Runs PDUIST over the subtotal statements of the text. The shocks must be in r beforehand, since
// only shocked components are kept. The file takes the solution name with its suffix changed: sim
// with the sln suffix becomes sim.sbt.
void run_pduist(cmdtest::CommandFile& cf, ShockRun& r, Sbt& b, const std::string& text, const std::string& sol) {
  SubtotalSetup A;
  A.CMFSW = 1;
  A.SBTUN = &b.unit;
  A.SOLNAM = sol;
  A.NVAR = 4;
  A.VARNAM = &r.m.names;
  A.VARSIZ = &r.m.sizes;
  A.EXPTR = &r.m.expc;
  A.TEXLST = 4;
  A.EXLST = &r.m.exl;
  A.SHPTR = &r.shptr;
  A.SHLST = &r.shlst;
  A.SBPTR = &b.sbptr;
  A.TSUBLI = &b.tsubli;
  A.SBLIST = &b.sblist;
  A.MMLIST = 13;
  A.CM = &cf.load(text);
  A.T = &r.m.T;
  A.STR1 = r.S.BGSET1;
  A.STR2 = r.S.SBSET1;
  A.CMPWK1 = &r.m.wk1;
  A.MMCOMP = 6;
  A.NSUBT = &b.nsubt;
  WQSREC(0);
  testing_support::StdoutCapture cap;
  PDUIST(A, b.e);
  b.out = cap.text();
}

// Gets the suffix from WQSUF instead of writing it out; the blanks give it room to fill and are
// cut off so that the rest can be joined to a file name.
std::string sln_suffix() {
  std::string s(4, ' '), e;
  int32_t len = 0;
  WQSUF("sln", s, len, e);
  return std::string(trim_right(s));
}

TEST(SubtotalsFile, GroupsWrittenAndUnshockedSubtotalWarned) {
  cmdtest::CommandFile cf;
  testing::TempDir d;
  ShockRun r;
  shocks_p_and_q1(r);
  {
    Wqcm& cm = cf.load("subtotal p = prices ;\nshock p = 1 ;\nsubtotal q 3 5 = unshocked ;\n");
    int32_t n = -1;
    std::string e;
    // Counting takes no statement: 1 as first argument finds both subtotals and 0 finds none,
    // while every CMST stays positive.
    KMCSBT(1, 1, cm, std::vector<int32_t>(100, 0), n, e);
    EXPECT_EQ(n, 2);
    for (int32_t k = 1; k <= cm.NCM; ++k) EXPECT_GT(cm.CMST(k), 0);
    KMCSBT(0, 1, cm, std::vector<int32_t>(100, 0), n, e);
    EXPECT_EQ(n, 0);
  }
  Sbt b;
  // q 3 5 are exogenous but only q 1 is shocked. The second subtotal is still counted and written,
  // with zero counts and an empty list, and draws a warning instead of an error.
  run_pduist(cf, r, b, "subtotal p = prices ;\nshock p = 1 ;\nsubtotal q 3 5 = unshocked ;\n", d.file("sim") + sln_suffix());
  ASSERT_FALSE(is_error(b.e)) << b.e << b.out;
  EXPECT_EQ(b.nsubt, 2);
  EXPECT_NE(b.out.find("%%WARNING. Subtotal 2 sums over no shocked component"), std::string::npos) << b.out;
  EXPECT_LT(WQCM.CMST(1), 0);
  EXPECT_GT(WQCM.CMST(2), 0);  // the shock statement is left to its processor
  // The file has to be closed before its bytes are compared, or buffered records could be missing.
  host::close_unit(b.unit, true);
  std::vector<unsigned char> want = {0xFD};
  // Appends the five records of one subtotal in file order: number, description at its full width
  // of 77, list length, counts, list. The length goes ahead of the list it belongs to.
  auto group = [&](int32_t k, const std::string& desc, const std::vector<int32_t>& cnt, const std::vector<int32_t>& l) {
    cstest::frame(want, cstest::Rec().text("    ", 4).i32(k).b);
    cstest::frame(want, cstest::Rec().text("    ", 4).text(desc, 77).b);
    cstest::frame(want, cstest::Rec().text("    ", 4).i32(static_cast<int32_t>(l.size())).b);
    cstest::frame(want, cstest::int_array(cnt), true);
    cstest::frame(want, cstest::int_array(l), true);
  };
  group(1, "prices", {3, 0, 0, 0}, {});
  group(2, "unshocked", {0, 0, 0, 0}, {});
  EXPECT_EQ(cstest::first_difference(testing::file_bytes(d.file("sim.sbt")), want), -1);

  // Without a subtotal statement the run succeeds but opens no file, so the unit keeps its 0.
  ShockRun r2;
  Sbt none;
  run_pduist(cf, r2, none, "shock p = 1 ;\n", d.file("x") + sln_suffix());
  EXPECT_FALSE(is_error(none.e));
  EXPECT_EQ(none.nsubt, 0);
  EXPECT_EQ(none.unit, 0);
}

// Shock partition double: the step's part is the shock divided by the
// number of steps of the pass; the Newton routine is not expected.
void split_by_steps(ShockPartitionArgs& A, std::string&) {
  for (int32_t k = 0; k < A.TSHOCK; ++k) (*A.SHOCK)[static_cast<size_t>(k)] /= static_cast<float>(A.NSTEP);
}

// Buffers for one KMPRS call, prefilled with marks such as '?', -1 and 7 so that untouched places
// can be told from written ones. shenv has three columns of 12 components: the first for the full
// shocks, the others for subtotals 1 and 2. After setup_step, A holds addresses of this object's
// own fields, so a Step must not be copied or moved from then on.
struct Step {
  std::vector<char> shenv = std::vector<char>(12 * 3, '?');
  std::vector<float> xs = std::vector<float>(12, -1), x2 = std::vector<float>(12, -1), x3 = std::vector<float>(12, -1);
  std::vector<int32_t> lhs = std::vector<int32_t>(12, -1);
  std::vector<float> cumcol = std::vector<float>(10 * 3, 7), mstsol = std::vector<float>(10 * 3 * 3, 7);
  std::string varsta, vcst = "ccbcc", desc = std::string(77, ' ');
  int32_t mstsl[3] = {2, 4, 6};
  StepVectors A;
  std::string e;
  // Columns count from 1, so column 2 is characters 12 to 23.
  std::string col(int c) const { return std::string(shenv.begin() + 12 * (c - 1), shenv.begin() + 12 * c); }
};

// Most arguments are addresses and see later changes, but TSHOCK and the two units are copied. The
// shocks must therefore be read and the files opened before this call. Tests then change single
// fields of A to suit their case.
void setup_step(Step& s, ShockRun& r, Sbt& b, int32_t swkun, int32_t nsubto) {
  StepVectors& A = s.A;
  A.NROWS = 4;
  A.NCOMP = 12;
  A.SWKUN = swkun;
  A.KSTEPA = 1;
  A.NSTEP = 2;
  A.NPASS = 2;
  A.MSTSL = s.mstsl;
  A.KMSTSL = 1;
  A.NVAR = 4;
  A.VARSIZ = &r.m.sizes;
  A.VARTYP = &r.S.VARTYP;
  A.VARNAM = &r.m.names;
  A.MMLIST = 13;
  A.EXPTR = &r.m.expc;
  A.EXLST = &r.m.exl;
  A.ENDPTR = &r.m.endc;
  A.SHPTR = &r.shptr;
  A.SHLST = &r.shlst;
  A.MMSHK = 40;
  A.TSHOCK = r.tshock;
  A.SHOCK = &r.m.shock;
  A.MMNROW = 10;
  A.CUMCOL = &s.cumcol;
  A.MBNCOL = 10;
  A.MSTSOL = &s.mstsol;
  A.MMNCOL = 12;
  A.SHENV = &s.shenv;
  A.XSHOCK = &s.xs;
  A.LHSMAP = &s.lhs;
  A.XSHOC2 = &s.x2;
  A.XSHOC3 = &s.x3;
  A.NUMVC = 5;
  A.VCST = &s.vcst;
  A.VARSTA = &s.varsta;
  A.MMSBT = 2;
  A.NSUBTO = nsubto;
  A.SBTUN = b.unit;
  A.SBLIST = &b.sblist;
  A.SBPTR = &b.sbptr;
  A.DESC = &s.desc;
  A.TSUBLI = &b.tsubli;
  A.CLSMOD = 1;
}

TEST(StepVectors, ClosureShocksAndSubtotalsOfTheStep) {
  cmdtest::CommandFile cf;
  testing::TempDir d;
  // The hooks are global and outlast the test, which is why an empty set is registered at its end.
  register_step_hooks(StepHooks{split_by_steps, nullptr});
  ShockRun r;
  r.S.DOSIM = 1;
  // Opened before kmshk, which writes the shocks to this file; KMPRS reads them back through the
  // same unit.
  r.S.SWKUN = cstest::open_file(d.file("run.swk"), "new");
  r.kmshk(cf, "shock p = 1 2 3 ;\nshock q 1 = 5 ;\n");
  ASSERT_FALSE(is_error(r.e)) << r.e << r.out;
  Sbt b;
  run_pduist(cf, r, b, "subtotal p = prices ;\nsubtotal %all = all ;\n", d.file("sim") + sln_suffix());
  ASSERT_FALSE(is_error(b.e)) << b.e << b.out;
  Step s;
  setup_step(s, r, b, r.S.SWKUN, 2);
  testing_support::StdoutCapture cap;
  KMPRS(s.A, s.e);
  const std::string out = cap.text();
  ASSERT_FALSE(is_error(s.e)) << s.e << out;
  // Worked by hand: p all shocked; q 1 shocked, 3 5 exogenous; a exogenous; t 2 exogenous.
  EXPECT_EQ(s.col(1), "ssssnxnxnxnx");
  // s stands for shocked, x for exogenous without a shock and n for endogenous. Subtotal 1 covers
  // p alone, so q 1, in place 4, turns from s to x. Column 3 belongs to %all, which covers every
  // shocked component, and so equals column 1.
  EXPECT_EQ(s.col(2), "sssxnxnxnxnx");
  EXPECT_EQ(s.col(3), "ssssnxnxnxnx");
  EXPECT_EQ(s.xs, (std::vector<float>{0.5f, 1, 1.5f, 2.5f, 0, 0, 0, 0, 0, 0, 0, 0}));
  // The second pass has 4 steps, so the shock of 1 gives 0.25. The hook divides in place: values
  // already halved for the first pass would give 0.125 here, so each pass has to start from the
  // full shocks. With NPASS 2 there is no third pass, and its vector is all zero.
  EXPECT_EQ(s.x2, (std::vector<float>{0.25f, 0.5f, 0.75f, 1.25f, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(s.x3, std::vector<float>(12, 0.0f));
  // Endogenous components are numbered 1 to 4 in order, which agrees with NROWS; exogenous ones
  // get 0.
  EXPECT_EQ(s.lhs, (std::vector<int32_t>{0, 0, 0, 0, 1, 0, 2, 0, 3, 0, 4, 0}));
  EXPECT_EQ(s.varsta, "yynny");
  // Each column has room for 10 rows but NROWS is 4, so rows 5 to 10 must keep their 7.
  for (int c = 0; c < 3; ++c)
    for (int row = 0; row < 10; ++row) {
      EXPECT_EQ(s.cumcol[static_cast<size_t>(row + 10 * c)], row < 4 ? 0.0f : 7.0f);
      EXPECT_EQ(s.mstsol[static_cast<size_t>(row + 10 * c + 30)], row < 4 ? 0.0f : 7.0f);  // plane 2
      EXPECT_EQ(s.mstsol[static_cast<size_t>(row + 10 * c)], 7.0f);                       // plane 1 untouched
    }
  // A later step keeps XSHOC2 and does not read the passes' first steps.
  Step later;
  // Step 2 without subtotals and with CLSMOD 0: column 1 is still filled, but the shock vector
  // keeps its -1 and column 2 its '?'.
  setup_step(later, r, b, r.S.SWKUN, 0);
  later.A.KSTEPA = 2;
  later.A.CLSMOD = 0;
  KMPRS(later.A, later.e);
  EXPECT_FALSE(is_error(later.e));
  EXPECT_EQ(later.xs, std::vector<float>(12, -1.0f));
  EXPECT_EQ(later.col(1), "ssssnxnxnxnx");
  EXPECT_EQ(later.col(2), "????????????");
  cstest::close_file(r.S.SWKUN);
  host::close_unit(b.unit, true);
  register_step_hooks(StepHooks{});
}

// The multi-step library's partition behind the hook, as the run registers
// it: the shock values move into a store and back without a copy.
void real_partition(ShockPartitionArgs& A, std::string& E) {
  Store<float> s;
  s.v.swap(*A.SHOCK);
  s.on = true;
  // MSTSL is taken as three entries whatever NPASS is, and DEBUG is dereferenced for its size, so
  // a test using this hook must set DEBUG itself; setup_step does not.
  KMPSHK(A.UNIT, A.STEP, A.STEPCT, A.NSTEP, A.KSUBIN, A.NSUBIN, A.NVAR, *A.SHPTR, *A.VARTYP, A.MMSHK, A.TSHOCK, s,
         A.NPASS, std::span<const int32_t>(A.MSTSL, 3), A.PASS, A.METHOD, *A.VARNAM, A.AUTACC, A.SUBS, A.SUBL,
         static_cast<int32_t>(A.DEBUG->size()), *A.DEBUG, E);
  // This also runs when KMPSHK has set E, so an error does not leave the caller with an empty
  // vector.
  A.SHOCK->swap(s.v);
}

TEST(StepVectors, PartitionOfTheMultiStepLibraryBehindTheHook) {
  cmdtest::CommandFile cf;
  testing::TempDir d;
  register_step_hooks(StepHooks{real_partition, nullptr});
  ShockRun r;
  r.S.VARTYP = "pcpc";  // the partition refuses unspecified types even unshocked
  r.S.DOSIM = 1;
  r.S.SWKUN = cstest::open_file(d.file("run.swk"), "new");
  r.kmshk(cf, "shock p = 1 2 3 ;\nshock q 1 = 5 ;\n");
  ASSERT_FALSE(is_error(r.e)) << r.e;
  Sbt b;
  std::vector<int32_t> debug(100, 0);
  for (int32_t k : {1, 2}) {
    Step s;
    setup_step(s, r, b, r.S.SWKUN, 0);
    s.A.KSTEPA = k;
    s.A.STEPCT = k;
    s.A.NPASS = 1;
    s.A.METHOD = "euler";
    s.A.DEBUG = &debug;
    KMPRS(s.A, s.e);
    ASSERT_FALSE(is_error(s.e)) << s.e;
    // Percentage changes of p in equal levels increments of a two-step
    // pass: 100 x / (200 + (k - 1) x); the change variable q in halves.
    for (int32_t j = 0; j < 3; ++j) {
      // The level rises by x / 2 from a base of 100 in each step. For x = 1 that is 0.5 percent at
      // first, then 0.5 on 100.5, or 100 / 201, about 0.4975 percent. Plain halving of the
      // percentage would be wrong from the second step on.
      const double x = j + 1;
      EXPECT_FLOAT_EQ(s.xs[static_cast<size_t>(j)], static_cast<float>(100.0 * x / (200.0 + (k - 1) * x))) << k << j;
    }
    EXPECT_FLOAT_EQ(s.xs[3], 2.5f);
  }
  cstest::close_file(r.S.SWKUN);
  register_step_hooks(StepHooks{});
}

// Makes one good pair of files, then runs KMPRS on shortened and altered copies of one while the
// other stays whole.
TEST(StepVectors, DamagedSubtotalsAndShockFilesRefusedCleanly) {
  cmdtest::CommandFile cf;
  testing::TempDir d;
  register_step_hooks(StepHooks{split_by_steps, nullptr});
  ShockRun r;
  r.S.DOSIM = 1;
  r.S.SWKUN = cstest::open_file(d.file("run.swk"), "new");
  r.kmshk(cf, "shock p = 1 2 3 ;\nshock q 1 = 5 ;\n");
  cstest::close_file(r.S.SWKUN);
  Sbt b;
  run_pduist(cf, r, b, "subtotal p = prices ;\nsubtotal q = quantities ;\n", d.file("sim") + sln_suffix());
  host::close_unit(b.unit, true);
  ASSERT_FALSE(is_error(b.e)) << b.e;
  const auto sbt = testing::file_bytes(d.file("sim.sbt"));
  const auto swk = testing::file_bytes(d.file("run.swk"));
  // Writes both images to disk, runs a step with two subtotals over them and returns its error.
  // The file names are the same each time, so both units are closed before the next call writes
  // over them.
  auto step = [&](const std::vector<unsigned char>& sb, const std::vector<unsigned char>& sw) {
    testing::put_bytes(d.file("t.sbt"), sb);
    testing::put_bytes(d.file("t.swk"), sw);
    Sbt bb;
    bb.unit = cstest::open_file(d.file("t.sbt"), "old");
    const int32_t su = cstest::open_file(d.file("t.swk"), "old");
    Step s;
    setup_step(s, r, bb, su, 2);
    {
      testing_support::StdoutCapture cap;
      KMPRS(s.A, s.e);
    }
    cstest::close_file(bb.unit);
    cstest::close_file(su);
    return s.e;
  };
  // The undamaged pair must pass first, or the refusals below could have some other cause.
  ASSERT_FALSE(is_error(step(sbt, swk)));
  // Every shortened length from 1 byte to one less than the whole must give an error, so a file
  // cut off between two records is not taken for a complete one.
  for (size_t n = 1; n < sbt.size(); ++n)
    EXPECT_TRUE(is_error(step(std::vector<unsigned char>(sbt.begin(), sbt.begin() + n), swk))) << n;
  for (size_t n = 1; n < swk.size(); ++n)
    EXPECT_TRUE(is_error(step(sbt, std::vector<unsigned char>(swk.begin(), swk.begin() + n)))) << n;
  // Turns over all the bits of one byte at a time, leaving byte 0 alone. A changed letter in a
  // description does not disturb the layout, so no particular result can be demanded.
  for (size_t i = 1; i < sbt.size(); ++i) {
    auto f = sbt;
    f[i] ^= 0xFF;
    step(f, swk);  // refused or accepted, never out of bounds
  }
  for (size_t i = 1; i < swk.size(); ++i) {
    auto f = swk;
    f[i] ^= 0xFF;
    step(sbt, f);
  }
  register_step_hooks(StepHooks{});
}

// Registers no hooks and counts on none being left over from the tests before it.
TEST(StepVectors, SubtotalFileOutOfOrderAndUnregisteredPartition) {
  cmdtest::CommandFile cf;
  testing::TempDir d;
  ShockRun r;
  r.S.DOSIM = 1;
  r.S.SWKUN = cstest::open_file(d.file("run.swk"), "new");
  r.kmshk(cf, "shock p = 1 2 3 ;\n");
  std::vector<unsigned char> f = {0xFD};
  // Both groups are well formed, each with p as a whole and an empty list, but the second bears
  // the number 3 where 2 is due.
  for (int32_t k : {1, 3}) {
    cstest::frame(f, cstest::Rec().text("    ", 4).i32(k).b);
    cstest::frame(f, cstest::Rec().text("    ", 4).text("d", 77).b);
    cstest::frame(f, cstest::Rec().text("    ", 4).i32(0).b);
    cstest::frame(f, cstest::int_array({3, 0, 0, 0}), true);
    cstest::frame(f, cstest::int_array({}), true);
  }
  testing::put_bytes(d.file("bad.sbt"), f);
  Sbt b;
  b.unit = cstest::open_file(d.file("bad.sbt"), "old");
  Step s;
  setup_step(s, r, b, r.S.SWKUN, 2);
  s.A.CLSMOD = 0;
  {
    testing_support::StdoutCapture cap;
    KMPRS(s.A, s.e);
  }
  // The error is that of the subtotals file, not that of the absent partition.
  EXPECT_EQ(trimmed(s.e), "E--TYPE: 2  POSITION: 310");
  Step t;
  // With no subtotals asked for, the bad file plays no part. CLSMOD stays 1 as setup_step left it,
  // and the call gets as far as needing the partition, where an empty hook has to give an error
  // and not a call through a null pointer.
  setup_step(t, r, b, r.S.SWKUN, 0);
  {
    testing_support::StdoutCapture cap;
    KMPRS(t.A, t.e);
  }
  EXPECT_EQ(trimmed(t.e), "E-KMPSHK not registered");
  cstest::close_file(b.unit);
  cstest::close_file(r.S.SWKUN);
}

}  // namespace
}  // namespace novek
