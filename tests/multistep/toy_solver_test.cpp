// The toy problem of toy_test.cpp with its step solutions computed by the
// program's step solver: at every step the linear system of the step (the
// equations 3 y% = 3 (0.5 xa% + 2 xb%) and 2 dz = 2 Xa xa% / 100 with Xa
// the current level) is assembled in closure mode, factorised and solved
// by KMSIM, and its solution accumulated. The errors against the closed
// form fall as the methods should.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "files/datarecords.h"
#include "files/headerarray/hafile.h"
#include "host/hostfile.h"
#include "linsys/stepsolver.h"
#include "modules/stores.h"
#include "msframe.h"
#include "multistep/accumulate.h"
#include "multistep/levels.h"
#include "multistep/results.h"
#include "multistep/shocks.h"
#include "multistep/solsetup.h"
#include "multistep/verbal.h"
#include "runctl/runcontrol.h"
#include "sparselu/ma48.h"
#include "support/fixture.h"

namespace novek {
namespace {

using fixture::pad;
using fixture::Rec;
using mstest::Capture;
using mstest::is_err;

const double kExactY = (std::pow(1.5, 0.5) * std::pow(0.8, 2.0) - 1.0) * 100.0;

class ToySolver : public mstest::MsTest {
 protected:
  static constexpr int32_t n = 2, room = 100, MBNCOL = 4;
  std::vector<float> a = std::vector<float>(room, 0.0f), cumcol = std::vector<float>(n, 0.0f), rhs, rscal, cscal, y, r,
                     ar, simrw = std::vector<float>(5 * n + 10, 0.0f);
  std::vector<int32_t> irn = std::vector<int32_t>(room, 0), jcn = std::vector<int32_t>(room, 0),
                       colptr = std::vector<int32_t>(n + 2, 0), keep, iww = std::vector<int32_t>(9 * n + 9, 0);
  std::vector<double> dr = std::vector<double>(n, 0.0);
  int32_t eqnz = 0, use48 = 1, scaleq = 1, mnzrdo = 0, nwmnz = 0, nwmnz1 = 0, big = 1, big1 = 1, pwkopn = 1, pwk = 0;
  std::vector<int32_t> dbg = std::vector<int32_t>(100, 0);
  StepSolverArgs s;
  // The multi-step side.
  std::vector<int32_t> counts = {1, 1, 1, 1}, shcnt = {1, 1, 0, 0};
  std::string types = "pppc";
  std::vector<std::string> names = {"xa             ", "xb             ", "y              ", "z              "};
  NamingTables NT;
  Store<float> mst, lst, ful;
  int32_t tbcol = 0, nplev = 0;

  void SetUp() override {
    mstest::MsTest::SetUp();
    for (auto* v : {&rhs, &rscal, &cscal, &y, &r, &ar}) v->assign(n, 0.0f);
    keep.assign(static_cast<size_t>(std::max<int64_t>(MA48KeepLength(n, n), 10 * n + 7)), 0);
    std::string e;
    WQUNIT("new", pwk, e);
    host::OpenOptions o;
    o.status = host::OpenStatus::new_file;
    o.form = host::Form::binary;
    ASSERT_EQ(host::open_unit(pwk, file("run.pwk"), o), 0);
    s.EQCOEF = a.data(), s.EQROW = irn.data(), s.EQCOL = jcn.data(), s.EQNZ = &eqnz;
    s.MMNZ = s.MMNZ1 = s.MMNZ48 = room;
    s.COLPTR = colptr.data(), s.MMNCOL = n, s.NUMROW = s.NUMCOL = n, s.MMNROW = n;
    s.CUMCOL = cumcol.data(), s.MBNCOL = n;
    s.RHS = rhs.data(), s.RSCAL = rscal.data(), s.CSCAL = cscal.data();
    s.ITREFY = y.data(), s.ITREFR = r.data(), s.ITRFAR = ar.data(), s.ITRFDR = dr.data();
    s.IKEEP1 = keep.data(), s.DKEEP1 = static_cast<int32_t>(keep.size()), s.IWW = iww.data();
    s.SIMRW = simrw.data(), s.DSIMRW = static_cast<int32_t>(simrw.size());
    s.USE48 = &use48, s.SCALEQ = &scaleq, s.DBGOPT = dbg.data(), s.PWKUN = pwk, s.PWKOPN = &pwkopn;
    s.MNZRDO = &mnzrdo, s.NWMNZ = &nwmnz, s.NWMNZ1 = &nwmnz1, s.BIGMNZ = &big, s.BIGMNZ1 = &big1;
    s.KMSSIM = [](std::string&) {};
    s.KMSIM1 = [](std::string&) {};
    s.SHARE = [](char, std::string&) {};
    mst.take(MBNCOL * 3);
    lst.take(MBNCOL);
    ful.take(MBNCOL);
  }

  // One pass of N steps; returns y's cumulative result.
  void run_pass(const std::string& method, int32_t N, std::string& e) {
    // Every pass here is a run of its own: a fresh pivot work file.
    KMSIM_STATE = StepSolverState{};
    host::close_unit(pwk, false);
    host::OpenOptions o;
    o.status = host::OpenStatus::unknown;
    o.form = host::Form::binary;
    ASSERT_EQ(host::open_unit(pwk, file("pass.pwk"), o), 0);
    pwkopn = 1;
    const int32_t nsub = method == "gragg" ? N + 1 : N;
    s.NSTEPS = nsub;
    for (int32_t k = 1; k <= nsub; ++k) {
      Store<float> shock;
      shock.take(2);
      shock.v = {50.0f, -20.0f};
      KMPSHK(0, k, k, N, 1, 1, 4, shcnt, types, 2, 2, shock, 1, std::vector<int32_t>{N, 0, 0}, 1, method, names, 0, 0.0,
             1.0, 100, debug, e);
      ASSERT_FALSE(is_err(e)) << e;
      const float s1 = shock(1), s2 = shock(2);
      const float state = k > 1 ? mst(1) : 0.0f;
      // The step's equations in closure mode: the endogenous columns y and z
      // in the left-hand side, the shocked exogenous terms in CUMCOL.
      eqnz = 2;
      a[0] = 3.0f, irn[0] = 1, jcn[0] = 1;
      a[1] = 2.0f, irn[1] = 2, jcn[1] = 2;
      cumcol[0] = static_cast<float>(-3.0 * 0.5 * s1 + -3.0 * 2.0 * s2);
      cumcol[1] = static_cast<float>(-2.0 * (100.0 + state) / 100.0 * s1);
      s.KSTEP = s.KSTEPA = k;
      std::string se = blanks(70);
      {
        Capture cap;
        KMSIM(s, se);
        ASSERT_FALSE(is_err(se)) << se << cap.text();
      }
      ASSERT_EQ(mnzrdo, 0);
      ful.v = {s1, s2, cumcol[0], cumcol[1]};
      KMCBSL(MBNCOL, tbcol, 3, mst, 1, ful, lst, 4, counts, types, names, NT, method, k, k, N, 0, nplev, 0, 0, 1, e);
      ASSERT_FALSE(is_err(e)) << e;
    }
  }
};

TEST_F(ToySolver, ErrorFallsAsTheMethodsShouldThroughTheStepSolver) {
  struct Case {
    const char* method;
    double lo, hi;
  } cases[] = {{"euler", 1.8, 2.3}, {"midpt", 3.5, 4.5}, {"gragg", 3.5, 4.5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method);
    double err[3];
    int i = 0;
    for (int32_t N : {4, 8, 16}) {
      std::string e;
      run_pass(c.method, N, e);
      err[i++] = mst(3) - kExactY;
      EXPECT_NEAR(mst(1), 50.0, 1e-4);
      EXPECT_NEAR(mst(2), -20.0, 1e-4);
      EXPECT_NEAR(mst(4), 50.0, 1e-3);
    }
    EXPECT_GT(err[0] / err[1], c.lo);
    EXPECT_LT(err[0] / err[1], c.hi);
    EXPECT_GT(err[1] / err[2], c.lo);
    EXPECT_LT(err[1] / err[2], c.hi);
  }
}

// Records of the Solution file, assembled here from the file format.
using Bytes = std::vector<unsigned char>;
Bytes tag(const std::string& t) { return Rec().t(t, 4).b; }
Bytes ints(std::initializer_list<int32_t> v) {
  Rec r;
  r.t("    ", 4);
  for (int32_t x : v) r.i(x);
  return r.b;
}
int32_t bits_of(float x) {
  int32_t b;
  std::memcpy(&b, &x, 4);
  return b;
}
Bytes idata(const std::vector<int32_t>& v) {
  Rec r;
  r.t("    ", 4).i(1).i(static_cast<int32_t>(v.size())).i(static_cast<int32_t>(v.size()));
  for (int32_t x : v) r.i(x);
  return r.b;
}
Bytes rdata(const std::vector<float>& v) {
  Rec r;
  r.t("    ", 4).i(1).i(static_cast<int32_t>(v.size())).i(static_cast<int32_t>(v.size()));
  for (float x : v) r.i(bits_of(x));
  return r.b;
}
Bytes cdata(const std::vector<std::string>& v, size_t len) {
  Rec r;
  r.t("    ", 4).i(1).i(static_cast<int32_t>(v.size())).i(static_cast<int32_t>(v.size()));
  for (const std::string& x : v) r.t(x, len);
  return r.b;
}

// The Solution file of the toy run: the description part, the cumulative
// solution and the three levels blocks written by the program's writers
// after a Gragg pass through the step solver. The file is compared with
// records assembled here, read back through the file layer, and its
// levels values checked against the closed form: xa 100 -> 150, xb 2 ->
// 1.6, y = xa^0.5 xb^2 from 40 to sqrt(150) 1.6^2, z = Xa from 100 to 150.
TEST_F(ToySolver, SolutionFileOfTheToyRun) {
  std::string e;
  run_pass("gragg", 16, e);
  ASSERT_FALSE(is_err(e)) << e;
  // The set tables of the description part: every toy variable is defined
  // over the one-element set ONE.
  const Rxinc5 saved5 = RXINC5;
  const Rxinc3 saved3 = RXINC3;
  Rxinc5& m = RXINC5;
  m.NUMST = m.MMNST = 1;
  for (auto* st : {&m.SSZ, &m.SZUB}) st->take(1);
  m.SSZ(1) = m.SZUB(1) = 1;
  m.STNM.take(1);
  m.STNM(1) = pad("ONE", 12);
  m.STLB.take(1);
  m.STLB(1) = pad("the whole economy", 80);
  m.STELST.take(1);
  m.STELST(1) = 'k';
  m.STTP.take(1);
  m.STTP(1) = 'n';
  m.NUMSS = 0;
  m.MMNSS = 1;
  for (auto* st : {&m.SSLTSN, &m.SSBGSN, &m.SSIOS, &m.SSMPST}) st->take(1);
  RXINC3.MMEL = 1;
  RXINC3.STEL.take(1);
  RXINC3.STEL.v = {pad("all", 12)};
  RXINC6.DSSMP = 1;
  RXINC6.SSMP.take(1);
  WQSCMF(1);
  set_command_file_name("toy.cmf");
  const std::string stmt = "verbal description =Toy run ;";
  Wqcm cm;
  cm.CMCH.take(static_cast<int64_t>(stmt.size()));
  std::copy(stmt.begin(), stmt.end(), cm.CMCH.v.begin());
  cm.CMST.take(1);
  cm.CMEN.take(1);
  cm.CMST(1) = 1;
  cm.CMEN(1) = static_cast<int32_t>(stmt.size());
  cm.NCM = cm.MMCM = 1;
  cm.MMCMCH = static_cast<int32_t>(stmt.size());
  // The shock work file with the whole-simulation shocks of xa and xb.
  const int32_t swk = open_binary("toy.swk", true);
  Rec().t("SHOC", 4).put(swk);
  const float x[2] = {50.0f, -20.0f};
  WR1R1B(swk, 2, x, 1, 2, 8000, "    ", e);
  const int32_t sln = open_binary("toy.sl4", true);

  // Closure: xa and xb exogenous and shocked, y and z endogenous; all
  // of one component, so every list is whole and its component list empty.
  std::vector<int32_t> vnin = {1, 1, 1, 1}, vstn = {1, 1, 1, 1}, sizes = {1, 1, 1, 1};
  std::vector<std::string> vclb = {pad("xa", 80), pad("xb", 80), pad("y", 80), pad("z", 80)};
  std::vector<int32_t> excnt = {1, 1, 0, 0}, endcnt = {0, 0, 1, 1}, shcnt2 = {1, 1, 0, 0}, none;
  Store<float> shock;
  shock.take(2);
  std::string varsta;
  SolutionSetup A;
  A.CM = &cm;
  A.MODEL = "TOY     ";
  A.VERSION = 1;
  A.IDENT = pad("toy model", 60);
  A.NVAR = 4;
  A.VCST = "cccc";
  A.VNIN = &vnin;
  A.MMVSTN = 4;
  A.VSTN = &vstn;
  A.VCLB = &vclb;
  A.VARSTA = &varsta;
  A.NBVC = 4;
  A.BVNAME = &names;
  A.BVSIZE = &sizes;
  A.EXCNT = &excnt, A.ENDCNT = &endcnt, A.SHCNT = &shcnt2;
  A.TEXLST = A.TNDLST = A.TSHLST = 0;
  A.EXLST = &none, A.ENDLST = &none, A.SHLST = &none;
  A.MMLIST = 4, A.MMCOMP = 4, A.MBNCOL = MBNCOL;
  A.TSHOCK = 2;
  A.SHOCK = &shock;
  A.METHOD = "gragg ";
  A.MSTSL = {16, 0, 0};
  A.U = 0.1f;
  A.SLNUN = sln;
  A.SWKUN = swk;
  {
    Capture cap;
    KMSSIM(A, e);
    ASSERT_FALSE(is_err(e)) << e << cap.text();
  }
  EXPECT_EQ(varsta, "yyyy");  // shocked or endogenous: every submatrix is needed
  // Levels: constants for all four variables.
  std::vector<int32_t> vclv = {-1, -1, -1, -1};
  std::vector<std::string> vclc = {pad("100", 16), pad("2", 16), pad("40", 16), pad("100", 16)};
  std::string lflags;
  int32_t tlval = 0;
  KMLEVC(4, 4, A.VCST, sizes, vclv, 4, 4, lflags, tlval, e);
  ASSERT_FALSE(is_err(e)) << e;
  EXPECT_EQ(lflags, "yyyy");
  Store<float> levres, prelev, pstlev, rcmem, endsol, simrw;
  Store<char> levok;
  levres.take(MBNCOL * 3);
  levok.take(MBNCOL);
  prelev.take(tlval);
  pstlev.take(tlval);
  rcmem.take(1);
  endsol.take(MBNCOL);
  simrw.take(MBNCOL);
  const float big = 1.0e10f;
  for (int32_t v = 1; v <= 4; ++v)
    KMORLV("1", v, 4, 4, sizes, A.VCST, vclv, vclc, MBNCOL, levres, levok, tlval, prelev, 1, rcmem, big, e);
  ASSERT_FALSE(is_err(e)) << e;
  for (int32_t k = 1; k <= MBNCOL; ++k) endsol(k) = mst(k);
  KMFNLV(4, 4, sizes, A.VCST, vclv, 4, types, MBNCOL, endsol, levres, levok, tlval, prelev, pstlev, big, e);
  ASSERT_FALSE(is_err(e)) << e;
  std::vector<int32_t> wk1, wk3;
  int32_t nsubco = 0;
  {
    Capture cap;
    KMWCNS(sln, MBNCOL, endsol.v, 4, sizes, 4, A.CNDCNT, A.TCNLST, A.CNDLST, MBNCOL, simrw, 4, wk1, wk3, 8000, swk, 0,
           ' ', "CUMS", 0, " ", 0, nsubco, e);
    ASSERT_FALSE(is_err(e)) << e;
    for (int32_t k = 1; k <= 3; ++k) {
      nsubco = k;
      std::span<const float> col(levres.v.data() + (k - 1) * MBNCOL, MBNCOL);
      KMWCNS(sln, MBNCOL, col, 4, sizes, 4, A.CNDCNT, A.TCNLST, A.CNDLST, MBNCOL, simrw, 4, wk1, wk3, 8000, swk, 0,
             'L', "STLV", 0, " ", 3, nsubco, e);
      ASSERT_FALSE(is_err(e)) << e;
    }
  }
  close(sln);
  close(swk);

  // Levels against the closed form (the Gragg error of 16 steps is far
  // below these bounds; the change of z is its result exactly).
  const double ypost = std::sqrt(150.0) * 1.6 * 1.6;
  auto L = [&](int32_t row, int32_t c) { return levres((c - 1) * MBNCOL + row); };
  const double want[4][3] = {{100, 150, 50}, {2, 1.6, -0.4}, {40, ypost, ypost - 40}, {100, 150, 50}};
  for (int32_t r = 1; r <= 4; ++r)
    for (int32_t c = 1; c <= 3; ++c) EXPECT_NEAR(L(r, c), want[r - 1][c - 1], 2e-3 * std::abs(want[r - 1][c - 1])) << r << c;
  EXPECT_EQ(L(4, 3), mst(4));

  // The whole file against the records the format asks for.
  const Bytes empty = idata({}), cnd = idata({0, 0, 1, 1});
  const std::vector<float> y_z = {mst(3), mst(4)};
  std::vector<Bytes> want_recs = {
      tag("MODL"), Rec().t("    ", 4).t("TOY", 8).i(1).t("toy model", 60).b, tag("VDSC"),
      cdata({"Toy run", "[Solution method is gragg. Steps = 16.]", "[CMF file: toy.cmf]"}, 79),
      tag("VARS"), cdata({"xa", "xb", "y", "z"}, 15), idata({1, 1, 1, 1}),
      tag("OREX"), idata({1, 1, 0, 0}), empty,
      tag("ORND"), idata({0, 0, 1, 1}), empty,
      tag("UVAL"), Rec().t("    ", 4).i(bits_of(0.1f)).b,
      tag("SHCK"), idata({1, 1, 0, 0}), empty, rdata({50.0f, -20.0f}),
      tag("CINA"), Rec().t("    yn", 6).b,
      tag("CMND"), cnd, empty,
      tag("STNM"), cdata({"ONE"}, 12), tag("STSZ"), idata({1}), tag("STLB"), cdata({"the whole economy"}, 80),
      tag("ELST"), cdata({"k"}, 1), tag("E001"), cdata({"all"}, 12),
      tag("VCNA"), idata({1, 1, 1, 1}), tag("VCAR"), idata({1, 1, 1, 1}), tag("VCLB"), cdata({"xa", "xb", "y", "z"}, 80),
      tag("VCST"), cdata({"c", "c", "c", "c"}, 1), tag("STTP"), cdata({"n"}, 1),
      tag("SSI1"), empty, empty, empty, empty, tag("SSMP"), empty,
      tag("CUMS"), ints({2}), ints({0, 0}), rdata(y_z),
      tag("STLV"), ints({3}), ints({2}),
      ints({0, 1}), Rec().t("    ", 4).t("Original (that is, pre-simulation) levels values", 77).b, cnd, empty,
      rdata({L(3, 1), L(4, 1)}),
      ints({0, 2}), Rec().t("    ", 4).t("Final (that is, post-simulation) levels values", 77).b, cnd, empty,
      rdata({L(3, 2), L(4, 2)}),
      ints({0, 3}), Rec().t("    ", 4).t("Changes in levels values", 77).b, cnd, empty,
      rdata({L(3, 3), L(4, 3)}),
  };
  const std::vector<Bytes> got = records("toy.sl4");
  ASSERT_EQ(got.size(), want_recs.size());
  for (size_t k = 0; k < got.size(); ++k) EXPECT_EQ(got[k], want_recs[k]) << "record " << k + 1;

  // Read back through the file layer: the retained counts after CMND, the
  // cumulative results after CUMS, the final levels after STLV.
  const int32_t in = open_binary("toy.sl4", false);
  std::string key(4, ' ');
  POSFIL(in, "CMND", e);
  ASSERT_FALSE(is_err(e)) << e;
  std::vector<int32_t> cnt(4, -1);
  int32_t n = 0;
  RD1I1B(in, 4, cnt.data(), 1, n, "    ", key, e);
  ASSERT_FALSE(is_err(e)) << e;
  EXPECT_EQ(n, 4);
  EXPECT_EQ(cnt, (std::vector<int32_t>{0, 0, 1, 1}));
  POSFIL(in, "CUMS", e);
  ASSERT_FALSE(is_err(e)) << e;
  char k4[4];
  int32_t ncomp = 0, z1 = -1, z2 = -1;
  ASSERT_EQ(host::read_record(in, {{k4, 4}, {&ncomp, 4}}), 0);
  ASSERT_EQ(host::read_record(in, {{k4, 4}, {&z1, 4}, {&z2, 4}}), 0);
  EXPECT_EQ(ncomp, 2);
  EXPECT_EQ(z1, 0);
  EXPECT_EQ(z2, 0);
  float cums[2] = {0, 0};
  R1R1BD(in, 2, "NCOMP", cums, 1, n, "    ", key, e);
  ASSERT_FALSE(is_err(e)) << e;
  EXPECT_NEAR(cums[0], (ypost / 40.0 - 1.0) * 100.0, 0.05);
  EXPECT_NEAR(cums[1], 50.0, 1e-3);
  close(in);
  RXINC5 = saved5;
  RXINC3 = saved3;
  WQSCMF(0);
  set_command_file_name("");
}

}  // namespace
}  // namespace novek
