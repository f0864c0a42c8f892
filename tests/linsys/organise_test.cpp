// Organising the equations of a step: a raw-column assembly sorted, the
// closure's left-hand side taken from it and the step solved (checked with
// an independent solver), and the store check that comes first.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/tempdir.h"
#include "host/hostfile.h"
#include "linsys/organise.h"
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
  KMMNZ = {};
  KMMNZ.MMNZ = 10;
  KMMNZ.MMNZ1 = 5;
  ModelTables T;
  StepSolverArgs s;
  OrganiseArgs a;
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

TEST(Organise, RawColumnsOfAStepAreSortedTakenForTheClosureAndSolved) {
  test::start_terminal_only();
  host::close_all_units();
  KMSIM_STATE = StepSolverState{};
  novek::testing::TempDir dir;
  ASSERT_TRUE(test::open_work(74, dir.file("run.pwk")));
  ASSERT_TRUE(test::open_work(75, dir.file("ovf.e2k")));
  // Variables p (2, endogenous) and q (2, component 1 endogenous): raw
  // columns 1..4, left-hand-side columns 1, 2, 3 (raw 1, 2, 3).
  ModelTables T;
  T.NUMVC = 2;
  T.VCNM = {fixed("p", 15), fixed("q", 15)};
  T.VCST = "cc";
  const std::vector<int32_t> vcsz = {2, 2}, endcnt = {2, 1}, endlst = {1};
  // Raw entries in scrambled order (row, raw column, value).
  const std::vector<std::tuple<int32_t, int32_t, float>> raw = {
      {2, 4, 7.0f}, {1, 1, 4.0f}, {3, 3, 5.0f}, {2, 2, 3.0f}, {1, 3, 1.0f}, {3, 1, -1.0f}, {1, 4, 2.0f}, {3, 2, 0.5f}};
  std::string e = errmes();
  KMMNZ = {};
  ALLMNZ("p", 60, 60, e);
  ASSERT_EQ(trimmed(e), "");
  for (size_t k = 0; k < raw.size(); ++k) {
    KMMNZ.EQROW(static_cast<int64_t>(k) + 1) = std::get<0>(raw[k]);
    KMMNZ.EQCOL(static_cast<int64_t>(k) + 1) = std::get<1>(raw[k]);
    KMMNZ.EQCOEF(static_cast<int64_t>(k) + 1) = std::get<2>(raw[k]);
  }
  KMMNZ.EQNZ = static_cast<int32_t>(raw.size());
  const int32_t n = 3;
  std::vector<float> cumcol = {1.0f, -2.0f, 0.5f}, rhs(3), rs(3), cs(3), y(3), r(3), ar(3), simrw(30);
  std::vector<int32_t> colptr(6), keep(static_cast<size_t>(MA48KeepLength(n, n) + 40)), iww(40), rowptr(5);
  std::vector<int32_t> cmpwk(8), dbg(100, 0);
  std::vector<double> dr(3);
  std::vector<std::string> names = T.VCNM;
  int32_t use48 = 1, scaleq = 0, mnzrdo = 0, nw = 0, nw1 = 0, big = 1, big1 = 1, written = 0;
  StepSolverArgs s;
  s.MMNCOL = 4;
  s.COLPTR = colptr.data();
  s.NUMROW = n;
  s.NUMCOL = 4;
  s.MMNROW = n;
  s.CUMCOL = cumcol.data();
  s.MBNCOL = 4;
  s.RHS = rhs.data();
  s.RSCAL = rs.data();
  s.CSCAL = cs.data();
  s.ITREFY = y.data();
  s.ITREFR = r.data();
  s.ITRFAR = ar.data();
  s.ITRFDR = dr.data();
  s.IKEEP1 = keep.data();
  s.DKEEP1 = static_cast<int32_t>(keep.size());
  s.IWW = iww.data();
  s.SIMRW = simrw.data();
  s.DSIMRW = 30;
  s.NUMCVC = 2;
  s.NAMES = &names;
  s.SIZES = &vcsz;
  s.ENDCNT = &endcnt;
  s.MMLIST = 4;
  s.TNDLST = 1;
  s.ENDLST = &endlst;
  s.MMCOMP = 8;
  s.CMPWK1 = &cmpwk;
  s.USE48 = &use48;
  s.SCALEQ = &scaleq;
  s.CLSMOD = 0;
  s.DBGOPT = dbg.data();
  s.PWKUN = 74;
  s.MNZRDO = &mnzrdo;
  s.NWMNZ = &nw;
  s.NWMNZ1 = &nw1;
  s.BIGMNZ = &big;
  s.BIGMNZ1 = &big1;
  OrganiseArgs a;
  a.T = &T;
  a.SOLVER = &s;
  a.OVFUN = 75;
  a.NUMCVC = 2;
  a.NUMBVC = 2;
  a.VCSZ = &vcsz;
  a.ROWPTR = rowptr.data();
  a.EQWRIT = &written;
  Capture cap;
  SSEQB(a, e);
  std::string out = cap.text();
  ASSERT_FALSE(is_error(e)) << out;
  EXPECT_EQ(a.CVCSIZ, (std::vector<int32_t>{2, 2}));
  // By an independent solver on the left-hand side of the closure.
  sparsetest::Triplets t;
  t.n = 3;
  for (auto [row, col, v] : raw) {
    if (col <= 3) t.add(row, col, v);
  }
  sparsetest::Umfpack u(t);
  ASSERT_TRUE(u.factor());
  const std::vector<double> x = u.solve({-1.0, 2.0, -0.5});
  for (int32_t i = 0; i < 3; ++i) EXPECT_NEAR(cumcol[static_cast<size_t>(i)], x[static_cast<size_t>(i)], 1e-5) << i;
  EXPECT_NE(out.find("(Total number of endogenous variables is 3.)"), std::string::npos) << out;
  host::close_all_units();
  KMMNZ = {};
}

}  // namespace
}  // namespace novek
