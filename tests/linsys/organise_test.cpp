// Organising the equations of a step: a raw-column assembly sorted, the
// closure's left-hand side taken from it and the step solved (checked with
// an independent solver), and the store check that comes first.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

#include "common/tempdir.h"
#include "host/hostfile.h"
#include "linsys/organise.h"
#include "linsys/step_fixture.h"
#include "linsys/support.h"
#include "linsys/system_fixture.h"
#include "modules/lhsstore.h"
#include "sparselu/ma48.h"
#include "sparselu/matgen.h"
#include "sparselu/peers.h"

namespace novek {
namespace {

using test::Capture;
using test::errmes;
using test::trimmed;

TEST(Organise, StoreCheckComesFirst) {
  test::start_terminal_only();
  // KMMNZ is shared by the whole process. It is cleared here and again at the end, so that the
  // sizes 10 and 5 do not reach another test.
  KMMNZ = {};
  KMMNZ.MMNZ = 10;
  KMMNZ.MMNZ1 = 5;
  ModelTables T;
  StepSolverArgs s;
  OrganiseArgs a;
  // T and s are left empty: the call has to stop at the store sizes before it needs anything from
  // them.
  a.T = &T;
  a.SOLVER = &s;
  std::string e = errmes();
  Capture cap;
  SSEQB(a, e);
  std::string out = cap.text();
  EXPECT_EQ(trimmed(e), "E-MMNZ1 less than MMNZ");
  EXPECT_NE(out.find("(ERROR RETURN FROM ROUTINE: SSEQB )"), std::string::npos) << out;
  KMMNZ = {};
}

// A raw-column assembly of a step in the run's store. Variables p (2,
// endogenous) and q (2, component 1 endogenous, component 2 shocked): raw
// columns 1..4, left-hand-side columns 1, 2, 3 (raw 1, 2, 3).
struct RawStep : test::StepVectors {
  novek::testing::TempDir dir;
  ModelTables T;
  const std::vector<int32_t> vcsz = {2, 2}, endcnt = {2, 1}, endlst = {1}, shcnt = {0, 1};
  // Raw entries in scrambled order (row, raw column, value).
  const std::vector<std::tuple<int32_t, int32_t, float>> raw = {
      {2, 4, 7.0f}, {1, 1, 4.0f}, {3, 3, 5.0f}, {2, 2, 3.0f}, {1, 3, 1.0f}, {3, 1, -1.0f}, {1, 4, 2.0f}, {3, 2, 0.5f}};
  std::vector<float> mstsol = std::vector<float>(12);
  std::vector<int32_t> rowptr = std::vector<int32_t>(5), cmpwk = std::vector<int32_t>(8);
  std::vector<std::string> names;
  int32_t written = 0, xacwrt = 0;
  OrganiseArgs a;
  std::string e = errmes();

  // Three equations over the four raw columns; USE48 on, no scaling.
  RawStep() : StepVectors(3, 4, {static_cast<size_t>(MA48KeepLength(3, 3) + 40), 40, 30}, true, false) {
    test::start_terminal_only();
    host::close_all_units();
    // Solver state left by an earlier step in the same process must not carry over into this one.
    KMSIM_STATE = StepSolverState{};
    // These are EXPECT checks because a failing ASSERT returns from its function, which gtest does
    // not allow in a constructor.
    EXPECT_TRUE(test::open_work(74, dir.file("run.pwk")));
    EXPECT_TRUE(test::open_work(75, dir.file("ovf.e2k")));
    T.NUMVC = 2;
    T.VCNM = {fixed("p", 15), fixed("q", 15)};
    T.VCST = "cc";
    names = T.VCNM;
    KMMNZ = {};
    // Equal sizes of 60 satisfy the rule that MMNZ1 must not be less than MMNZ. The allocation has
    // to come before the loop, which writes through the store's one-based accessors.
    ALLMNZ("p", 60, 60, e);
    EXPECT_EQ(trimmed(e), "");
    for (size_t k = 0; k < raw.size(); ++k) {
      KMMNZ.EQROW(static_cast<int64_t>(k) + 1) = std::get<0>(raw[k]);
      KMMNZ.EQCOL(static_cast<int64_t>(k) + 1) = std::get<1>(raw[k]);
      KMMNZ.EQCOEF(static_cast<int64_t>(k) + 1) = std::get<2>(raw[k]);
    }
    // EQNZ says how many of the 60 places are filled. The eight entries stay in scrambled order,
    // so the sorting is left to SSEQB.
    KMMNZ.EQNZ = static_cast<int32_t>(raw.size());
    // cumcol goes in with one constant for each equation and comes back with the solution. The
    // system solved is A x = -cumcol, hence the opposite signs in the independent check.
    cumcol = {1.0f, -2.0f, 0.5f};
    // From here on the argument structures point at members of this object, so a RawStep must be
    // used where it was built and not copied.
    s.MSTSOL = mstsol.data();
    s.NUMCVC = 2;
    s.NAMES = &names;
    s.SIZES = &vcsz;
    s.ENDCNT = &endcnt;
    s.MMLIST = 4;
    s.TNDLST = 1;
    s.ENDLST = &endlst;
    s.MMCOMP = 8;
    s.CMPWK1 = &cmpwk;
    s.CLSMOD = 0;
    s.PWKUN = 74;
    a.T = &T;
    a.SOLVER = &s;
    a.OVFUN = 75;
    a.NUMCVC = 2;
    a.NUMBVC = 2;
    a.VCSZ = &vcsz;
    a.ROWPTR = rowptr.data();
    a.EQWRIT = &written;
    a.XACWRT = &xacwrt;
  }
  // The body of the destructor runs before dir is destroyed, so the units on its files are closed
  // first. The shared store is cleared for the next test.
  ~RawStep() {
    host::close_all_units();
    KMMNZ = {};
  }
  std::string organise() {
    Capture cap;
    SSEQB(a, e);
    return cap.text();
  }
};

TEST(Organise, RawColumnsOfAStepAreSortedTakenForTheClosureAndSolved) {
  RawStep st;
  const std::string out = st.organise();
  ASSERT_FALSE(is_error(st.e)) << out;
  EXPECT_EQ(st.a.CVCSIZ, (std::vector<int32_t>{2, 2}));
  // By an independent solver on the left-hand side of the closure.
  sparsetest::Triplets t;
  t.n = 3;
  // Raw column 4 is the shocked one and stays out of the matrix, which leaves the rows (4, 0, 1),
  // (0, 3, 0) and (-1, 0.5, 5).
  for (auto [row, col, v] : st.raw) {
    if (col <= 3) t.add(row, col, v);
  }
  sparsetest::Umfpack u(t);
  ASSERT_TRUE(u.factor());
  // Row 2 gives x2 = 2/3, and rows 1 and 3 then give x1 of about -0.1984 and x3 of about -0.2063.
  const std::vector<double> x = u.solve({-1.0, 2.0, -0.5});
  for (int32_t i = 0; i < 3; ++i) EXPECT_NEAR(st.cumcol[static_cast<size_t>(i)], x[static_cast<size_t>(i)], 1e-5) << i;
  EXPECT_NE(out.find("(Total number of endogenous variables is 3.)"), std::string::npos) << out;
}

TEST(Organise, SetUpOfTheSolutionFileHasItsWorkVectorsForTheCallOnly) {
  for (bool fails : {false, true}) {
    RawStep st;
    st.s.MMNCOL = 5;  // room beyond the four raw columns
    std::vector<size_t> seen;
    st.s.KMSSIM = [&](std::string& err) {
      // A failing ASSERT leaves the callback alone, not the test; seen then stays empty and the
      // check of the sizes fails as well.
      ASSERT_NE(st.s.SSWORK, nullptr);
      seen = {st.s.SSWORK->W1.size(), st.s.SSWORK->W2.size(), st.s.SSWORK->W3.size()};
      if (fails) err = "E-Solution file not written";
    };
    const std::string out = st.organise();
    EXPECT_EQ(is_error(st.e), fails) << out;
    // W1 has the length MMNCOL = 5, while W2 and W3 have one element for each of the four raw
    // columns.
    EXPECT_EQ(seen, (std::vector<size_t>{5, 4, 4}));
    // The pointer has to be cleared on the failing path too, or it would outlast the vectors it
    // refers to.
    EXPECT_EQ(st.s.SSWORK, nullptr);
    if (fails) {
      EXPECT_NE(out.find("(ERROR RETURN FROM ROUTINE: SSEQB )"), std::string::npos) << out;
    }
  }
}

TEST(Organise, DumpOfTheStepsSolutionOnRequest) {
  // The full solution of the step as the backsolves found it, and the
  // accumulated solution of the pass (plane 1 of MSTSOL).
  const std::vector<float> fulsol = {1.5f, -2.0f, 0.25f, 4.0f};
  for (int option : {0, 1}) {
    for (int open : {0, 1}) {
      RawStep st;
      host::OpenOptions o;
      // Each RawStep has a directory of its own, so a new file can be asked for in all four
      // combinations.
      o.status = host::OpenStatus::new_file;
      ASSERT_EQ(host::open_unit(76, st.dir.file("run.xac"), o), 0);
      st.dbg[0] = option;
      st.a.FULSOL = fulsol.data();
      st.a.NFULSOL = 4;
      st.a.SHCNT = &st.shcnt;
      st.a.XACUN = 76;
      st.a.XACOPN = open;
      st.mstsol = {0.5f, 1.0f, -1.0f, 2.0f, 0, 0, 0, 0, 0, 0, 0, 0};
      st.s.KSTEP = st.s.KSTEPA = 1;
      st.s.NSTEPS = 4;
      const std::string out = st.organise();
      ASSERT_FALSE(is_error(st.e)) << out;
      // Closing the unit completes the file before it is read through a separate stream.
      host::close_unit(76, true);
      std::ifstream f(st.dir.file("run.xac"));
      const std::string text((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
      // The option and the open flag are both needed. In the other three combinations the file
      // exists but must stay empty, and xacwrt must stay 0.
      const bool dumped = option == 1 && open == 1;
      EXPECT_EQ(st.xacwrt, dumped ? 1 : 0);
      if (!dumped) {
        EXPECT_EQ(text, "");
        continue;
      }
      // FULSOL is headed by the current step, 1, and MSTSOL by 0, since it is the solution
      // accumulated before this step. Each is split by variable, two values for p and two for q.
      EXPECT_EQ(test::rtrim_lines(text),
                "  ------> KSTEP =   1 NSTEP =   4\n"
                " FULSOL\n"
                "   --> variable 'p'\n"
                "     1.50000        -2.00000\n"
                "   --> variable 'q'\n"
                "    0.250000         4.00000\n"
                " MSTSOL\n"
                "  ------> KSTEP =   0 NSTEP =   4\n"
                "   --> variable 'p'\n"
                "    0.500000         1.00000\n"
                "   --> variable 'q'\n"
                "    -1.00000         2.00000\n");
    }
  }
}

}  // namespace
}  // namespace novek
