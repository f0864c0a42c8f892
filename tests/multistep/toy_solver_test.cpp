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
#include "records.h"
#include "multistep/accumulate.h"
#include "multistep/extrapolate.h"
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
using mstest::bits_of;
using mstest::Bytes;
using mstest::cdata;
using mstest::idata;
using mstest::ints;
using mstest::rdata;
using mstest::tag;
Bytes text77(const std::string& s) { return mstest::text(s, 77); }

// The toy run's Solution file: the set tables, Command file and shock work
// file KMSSIM reads, its description part, the levels values and their
// STLV group. Every toy variable is defined over the one-element set ONE;
// xa and xb are exogenous and shocked (50 and -20 per cent), y and z
// endogenous, so every component list is whole and its list empty.
class ToySolution : public ToySolver {
 protected:
  Rxinc5 saved5;
  Rxinc3 saved3;
  Wqcm cm;
  std::vector<int32_t> vnin = {1, 1, 1, 1}, vstn = {1, 1, 1, 1}, sizes = {1, 1, 1, 1};
  std::vector<std::string> vclb = {pad("xa", 80), pad("xb", 80), pad("y", 80), pad("z", 80)};
  std::vector<int32_t> excnt = {1, 1, 0, 0}, endcnt = {0, 0, 1, 1}, shcnt2 = {1, 1, 0, 0}, none;
  Store<float> shock, levres, prelev, pstlev, rcmem, simrw;
  Store<char> levok;
  std::string varsta;
  SolutionSetup A;
  int32_t sln = 0, swk = 0;
  std::vector<int32_t> wk1, wk3;

  void SetUp() override {
    ToySolver::SetUp();
    saved5 = RXINC5;
    saved3 = RXINC3;
  }
  void TearDown() override {
    RXINC5 = saved5;
    RXINC3 = saved3;
    WQSCMF(0);
    set_command_file_name("");
    ToySolver::TearDown();
  }

  void describe(const std::string& method, const std::vector<int32_t>& mstsl, int32_t npass, char ssl) {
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
    cm.CMCH.take(static_cast<int64_t>(stmt.size()));
    std::copy(stmt.begin(), stmt.end(), cm.CMCH.v.begin());
    cm.CMST.take(1);
    cm.CMEN.take(1);
    cm.CMST(1) = 1;
    cm.CMEN(1) = static_cast<int32_t>(stmt.size());
    cm.NCM = cm.MMCM = 1;
    cm.MMCMCH = static_cast<int32_t>(stmt.size());
    std::string e;
    swk = open_binary("toy.swk", true);
    Rec().t("SHOC", 4).put(swk);
    const float x[2] = {50.0f, -20.0f};
    WR1R1B(swk, 2, x, 1, 2, 8000, "    ", e);
    sln = open_binary("toy.sl4", true);
    shock.take(2);
    simrw.take(MBNCOL);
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
    A.METHOD = method;
    A.MSTSL = mstsl;
    A.NPASS = npass;
    A.SSL = ssl;
    A.U = 0.1f;
    A.SLNUN = sln;
    A.SWKUN = swk;
    Capture cap;
    KMSSIM(A, e);
    ASSERT_FALSE(is_err(e)) << e << cap.text();
    EXPECT_EQ(varsta, "yyyy");  // shocked or endogenous: every submatrix is needed
  }

  // The description part as the format lays it out.
  std::vector<Bytes> description(const std::string& method_line, const std::string& cina) const {
    const Bytes empty = idata({});
    return {tag("MODL"), Rec().t("    ", 4).t("TOY", 8).i(1).t("toy model", 60).b, tag("VDSC"),
            cdata({"Toy run", method_line, "[CMF file: toy.cmf]"}, 79),
            tag("VARS"), cdata({"xa", "xb", "y", "z"}, 15), idata({1, 1, 1, 1}),
            tag("OREX"), idata({1, 1, 0, 0}), empty,
            tag("ORND"), idata({0, 0, 1, 1}), empty,
            tag("UVAL"), Rec().t("    ", 4).i(bits_of(0.1f)).b,
            tag("SHCK"), idata({1, 1, 0, 0}), empty, rdata({50.0f, -20.0f}),
            tag("CINA"), Rec().t("    " + cina, 6).b,
            tag("CMND"), idata({0, 0, 1, 1}), empty,
            tag("STNM"), cdata({"ONE"}, 12), tag("STSZ"), idata({1}), tag("STLB"), cdata({"the whole economy"}, 80),
            tag("ELST"), cdata({"k"}, 1), tag("E001"), cdata({"all"}, 12),
            tag("VCNA"), idata({1, 1, 1, 1}), tag("VCAR"), idata({1, 1, 1, 1}), tag("VCLB"),
            cdata({"xa", "xb", "y", "z"}, 80), tag("VCST"), cdata({"c", "c", "c", "c"}, 1), tag("STTP"),
            cdata({"n"}, 1), tag("SSI1"), empty, empty, empty, empty, tag("SSMP"), empty};
  }

  // One block of the cumulatively-retained components (y and z).
  void block(std::span<const float> source, char kind, const std::string& t, int32_t nsteps, int32_t nsep,
             int32_t& nsubco) {
    std::string e, out;
    {
      Capture cap;
      KMWCNS(sln, MBNCOL, source, 4, sizes, 4, A.CNDCNT, A.TCNLST, A.CNDLST, MBNCOL, simrw, 4, wk1, wk3, 8000, swk, 0,
             kind, t, nsteps, A.METHOD, nsep, nsubco, e);
      out = cap.text();
    }
    ASSERT_FALSE(is_err(e)) << e << out;
  }

  // Levels values of the constants 100, 2, 40 and 100 from the cumulative
  // solution ENDSOL, written as the STLV group.
  void levels(const Store<float>& endsol) {
    std::vector<int32_t> vclv = {-1, -1, -1, -1};
    std::vector<std::string> vclc = {pad("100", 16), pad("2", 16), pad("40", 16), pad("100", 16)};
    std::string lflags, e;
    int32_t tlval = 0;
    KMLEVC(4, 4, A.VCST, sizes, vclv, 4, 4, lflags, tlval, e);
    ASSERT_FALSE(is_err(e)) << e;
    EXPECT_EQ(lflags, "yyyy");
    levres.take(MBNCOL * 3);
    levok.take(MBNCOL);
    prelev.take(tlval);
    pstlev.take(tlval);
    rcmem.take(1);
    const float big = 1.0e10f;
    for (int32_t v = 1; v <= 4; ++v)
      KMORLV("1", v, 4, 4, sizes, A.VCST, vclv, vclc, MBNCOL, levres, levok, tlval, prelev, 1, rcmem, big, e);
    ASSERT_FALSE(is_err(e)) << e;
    KMFNLV(4, 4, sizes, A.VCST, vclv, 4, types, MBNCOL, endsol, levres, levok, tlval, prelev, pstlev, big, e);
    ASSERT_FALSE(is_err(e)) << e;
    for (int32_t k = 1; k <= 3; ++k) {
      int32_t nsubco = k;
      block(std::span<const float>(levres.v.data() + (k - 1) * MBNCOL, MBNCOL), 'L', "STLV", 0, 3, nsubco);
    }
  }
  float L(int32_t row, int32_t c) { return levres((c - 1) * MBNCOL + row); }
  // The STLV group as the format lays it out.
  std::vector<Bytes> levels_records() {
    const Bytes cnd = idata({0, 0, 1, 1}), empty = idata({});
    return {tag("STLV"), ints({3}), ints({2}),
            ints({0, 1}), text77("Original (that is, pre-simulation) levels values"), cnd, empty,
            rdata({L(3, 1), L(4, 1)}),
            ints({0, 2}), text77("Final (that is, post-simulation) levels values"), cnd, empty,
            rdata({L(3, 2), L(4, 2)}),
            ints({0, 3}), text77("Changes in levels values"), cnd, empty, rdata({L(3, 3), L(4, 3)})};
  }
  // The levels against the closed form: xa 100 -> 150, xb 2 -> 1.6,
  // y = xa^0.5 xb^2 from 40 to sqrt(150) 1.6^2, z = Xa from 100 to 150.
  void levels_agree(double rel) {
    const double ypost = std::sqrt(150.0) * 1.6 * 1.6;
    const double want[4][3] = {{100, 150, 50}, {2, 1.6, -0.4}, {40, ypost, ypost - 40}, {100, 150, 50}};
    for (int32_t r = 1; r <= 4; ++r)
      for (int32_t c = 1; c <= 3; ++c)
        EXPECT_NEAR(L(r, c), want[r - 1][c - 1], rel * std::abs(want[r - 1][c - 1])) << r << " " << c;
  }
  void compare(const std::vector<Bytes>& want) {
    const std::vector<Bytes> got = records("toy.sl4");
    ASSERT_EQ(got.size(), want.size());
    for (size_t k = 0; k < got.size(); ++k) EXPECT_EQ(got[k], want[k]) << "record " << k + 1;
  }
};

const double kExactYpost = std::sqrt(150.0) * 1.6 * 1.6;

// One Gragg pass of 16 steps through the step solver: the description
// part, the cumulative solution and the levels blocks, compared with
// records assembled here, read back through the file layer, and the
// levels checked against the closed form (the Gragg error of 16 steps is
// far below the bound; the change of z is its result exactly).
TEST_F(ToySolution, OnePassSolutionFile) {
  std::string e;
  run_pass("gragg", 16, e);
  ASSERT_FALSE(is_err(e)) << e;
  describe("gragg ", {16, 0, 0}, 1, 'n');
  Store<float> endsol;
  endsol.take(MBNCOL);
  for (int32_t k = 1; k <= MBNCOL; ++k) endsol(k) = mst(k);
  int32_t nsubco = 0;
  block(endsol.v, ' ', "CUMS", 0, 0, nsubco);
  levels(endsol);
  close(sln);
  close(swk);
  levels_agree(2e-3);
  EXPECT_EQ(L(4, 3), mst(4));

  std::vector<Bytes> want = description("[Solution method is gragg. Steps = 16.]", "yn");
  for (const Bytes& b : {tag("CUMS"), ints({2}), ints({0, 0}), rdata({mst(3), mst(4)})}) want.push_back(b);
  for (const Bytes& b : levels_records()) want.push_back(b);
  compare(want);

  // Read back through the file layer: the retained counts after CMND, the
  // cumulative results after CUMS.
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
  EXPECT_NEAR(cums[0], kExactY, 0.05);
  EXPECT_NEAR(cums[1], 50.0, 1e-3);
  close(in);
}

// Three Gragg passes of 2, 4 and 6 steps, SSL all: the step solutions of
// the passes as the STLS group, the extrapolated cumulative solution and
// the levels from it. The extrapolation is checked against the value at
// zero of the Lagrange polynomial in 1/m^2 through the three passes,
// worked here, and the levels against the closed form.
TEST_F(ToySolution, ThreePassExtrapolatedSolutionFile) {
  const int32_t steps[3] = {2, 4, 6};
  Store<float> passes;
  passes.take(MBNCOL * 3);
  std::string e;
  for (int32_t p = 0; p < 3; ++p) {
    run_pass("gragg", steps[p], e);
    ASSERT_FALSE(is_err(e)) << e;
    for (int32_t k = 1; k <= MBNCOL; ++k) passes(p * MBNCOL + k) = mst(k);
  }
  describe("gragg ", {2, 4, 6}, 3, 'a');
  int32_t nsubco = 0;
  for (int32_t p = 0; p < 3; ++p)
    block(std::span<const float>(passes.v.data() + p * MBNCOL, MBNCOL), 'a', "STLS", steps[p], 3, nsubco);
  EXPECT_EQ(nsubco, 3);
  Store<float> ext;
  ext.take(MBNCOL);
  {
    Capture cap;
    KMREXT(3, std::vector<int32_t>{2, 4, 6}, MBNCOL, 4, passes, ext, 0, 1, "gragg", 4, names, counts, NT, e);
    ASSERT_FALSE(is_err(e)) << e << cap.text();
  }
  for (int32_t k = 1; k <= MBNCOL; ++k) {
    double lag = 0;
    for (int p = 0; p < 3; ++p) {
      double w = 1;
      const double hp = 1.0 / (steps[p] * steps[p]);
      for (int q = 0; q < 3; ++q)
        if (q != p) {
          const double hq = 1.0 / (steps[q] * steps[q]);
          w *= hq / (hq - hp);
        }
      lag += w * passes(p * MBNCOL + k);
    }
    EXPECT_NEAR(ext(k), lag, 1e-4 * std::max(1.0, std::abs(lag))) << k;
  }
  EXPECT_NEAR(ext(3), kExactY, 2e-3);  // far closer than any of the passes
  EXPECT_GT(std::abs(passes(2 * MBNCOL + 3) - kExactY), 10 * std::abs(ext(3) - kExactY));
  int32_t none0 = 0;
  block(ext.v, ' ', "CUMS", 0, 0, none0);
  levels(ext);
  close(sln);
  close(swk);
  levels_agree(1e-4);

  std::vector<Bytes> want = description("[Solution method is gragg. Steps = 2,4,6.]", "bn");
  const Bytes cnd = idata({0, 0, 1, 1}), empty = idata({});
  for (const Bytes& b : {tag("STLS"), ints({3}), ints({2})}) want.push_back(b);
  for (int32_t p = 0; p < 3; ++p)
    for (const Bytes& b : {ints({0, p + 1}), text77(std::to_string(steps[p]) + "-step gragg "), cnd, empty,
                           rdata({passes(p * MBNCOL + 3), passes(p * MBNCOL + 4)})})
      want.push_back(b);
  for (const Bytes& b : {tag("CUMS"), ints({2}), ints({0, 0}), rdata({ext(3), ext(4)})}) want.push_back(b);
  for (const Bytes& b : levels_records()) want.push_back(b);
  compare(want);
}

}  // namespace
}  // namespace novek
