// The set-up of the Solution file with a Command file: the retained lists
// from their defaults, the verbal description, the description part record
// by record (checked against records assembled here from the format), and
// the variables whose submatrices are needed.
#include <cstring>
#include <string>
#include <vector>

#include "closure_shocks/ptrrecord.h"
#include "files/datarecords.h"
#include "modeltables/tables.h"
#include "modules/stores.h"
#include "msframe.h"
#include "records.h"
#include "multistep/solsetup.h"
#include "multistep/verbal.h"
#include "runctl/runcontrol.h"
#include "support/fixture.h"

namespace novek {
namespace {

using fixture::Rec;
using fixture::pad;
using mstest::Capture;
using mstest::is_err;

using mstest::Bytes;
using mstest::idata;
using mstest::tag;

class SolSetup : public mstest::MsTest {
 protected:
  Rxinc5 saved5;
  Rxinc3 saved3;
  void SetUp() override {
    mstest::MsTest::SetUp();
    saved5 = RXINC5;
    saved3 = RXINC3;
    Rxinc5& m = RXINC5;
    m.NUMST = m.MMNST = 1;
    for (auto* s : {&m.SSZ, &m.SZUB}) s->take(1);
    m.SSZ(1) = m.SZUB(1) = 2;
    m.STNM.take(1);
    m.STNM(1) = pad("REG", 12);
    m.STLB.take(1);
    m.STLB(1) = pad("regions", 80);
    m.STELST.take(1);
    m.STELST(1) = 'k';
    m.STTP.take(1);
    m.STTP(1) = 'n';
    m.NUMSS = 0;
    m.MMNSS = 1;  // room for one subset, none in use
    for (auto* s : {&m.SSLTSN, &m.SSBGSN, &m.SSIOS, &m.SSMPST}) s->take(1);
    RXINC3.MMEL = 2;
    RXINC3.STEL.take(2);
    RXINC3.STEL.v = {pad("r1", 12), pad("r2", 12)};
    RXINC6.DSSMP = 1;
    RXINC6.SSMP.take(1);
    WQSCMF(1);
    set_command_file_name("t.cmf");
  }
  void TearDown() override {
    RXINC5 = saved5;
    RXINC3 = saved3;
    WQSCMF(0);
    set_command_file_name("");
    mstest::MsTest::TearDown();
  }
};

TEST_F(SolSetup, DescriptionPartWithACommandFile) {
  // Model variables: v1 "c" (2 components over REG), v2 "B", v3 "b" (2
  // over REG), v4 "c" (scalar). Closure of v1 and v4: v1 exogenous and
  // shocked in component 1, endogenous in 2; v4 endogenous.
  std::vector<int32_t> vnin = {1, 0, 1, 0}, vstn = {1, 1};
  std::vector<std::string> vclb(4, pad("label", 80));
  std::vector<std::string> bvname = {pad("v1", 15), pad("v3", 15), pad("v4", 15)};
  std::vector<int32_t> bvsize = {2, 2, 1};
  std::vector<int32_t> excnt = {1, 0}, endcnt = {1, 1}, shcnt = {1, 0}, exlst = {1}, endlst = {2}, shlst = {1};
  Store<float> shock;
  shock.take(1);
  std::string varsta;
  // The Command file: only the verbal description.
  const std::string stmt = "verbal description =Test run ;";
  Wqcm cm;
  cm.CMCH.take(static_cast<int64_t>(stmt.size()));
  std::copy(stmt.begin(), stmt.end(), cm.CMCH.v.begin());
  cm.CMST.take(1);
  cm.CMEN.take(1);
  cm.CMST(1) = 1;
  cm.CMEN(1) = static_cast<int32_t>(stmt.size());
  cm.NCM = cm.MMCM = 1;
  cm.MMCMCH = static_cast<int32_t>(stmt.size());
  const Wqcm untaken = cm;
  // The shock work file with the whole-simulation shock.
  const int32_t swk = open_binary("s.swk", true);
  Rec().t("SHOC", 4).put(swk);
  const float x = 7.5f;
  std::string e;
  WR1R1B(swk, 1, &x, 1, 1, 8000, "    ", e);
  const int32_t sln = open_binary("r.sl4", true);

  SolutionSetup A;
  A.CM = &cm;
  A.MODEL = "NOVEK   ";
  A.VERSION = 3;
  A.IDENT = pad("ident", 60);
  A.NVAR = 4;
  A.VCST = "cBbc";
  A.VNIN = &vnin;
  A.MMVSTN = 2;
  A.VSTN = &vstn;
  A.VCLB = &vclb;
  A.VARSTA = &varsta;
  A.NBVC = 3;
  A.BVNAME = &bvname;
  A.BVSIZE = &bvsize;
  A.EXCNT = &excnt, A.ENDCNT = &endcnt, A.SHCNT = &shcnt;
  A.TEXLST = A.TNDLST = A.TSHLST = 1;
  A.EXLST = &exlst, A.ENDLST = &endlst, A.SHLST = &shlst;
  A.MMLIST = 4, A.MMCOMP = 4, A.MBNCOL = 5;
  A.TSHOCK = 1;
  A.SHOCK = &shock;
  A.U = 0.25f;
  A.SLNUN = sln;
  A.SWKUN = swk;
  {
    Capture cap;
    KMSSIM(A, e);
    ASSERT_FALSE(is_err(e)) << e << cap.text();
  }
  close(sln);
  EXPECT_EQ(varsta, "ynny");
  EXPECT_EQ(A.BENDCNT, (std::vector<int32_t>{1, 2, 1}));
  EXPECT_EQ(A.CNDCNT, (std::vector<int32_t>{1, 2, 1}));  // all endogenous by default
  EXPECT_EQ(A.SLXCNT, A.CNDCNT);                          // no file, no automatic accuracy: the same
  EXPECT_EQ(A.BVSTN, (std::vector<int32_t>{1, 1}));
  const std::vector<Bytes> r = records("r.sl4");
  std::vector<std::string> tags;
  for (const Bytes& b : r)
    if (b.size() == 4) tags.push_back(std::string(b.begin(), b.end()));
  EXPECT_EQ(tags, (std::vector<std::string>{"MODL", "VDSC", "VARS", "OREX", "ORND", "UVAL", "SHCK", "CINA", "CMND",
                                            "STNM", "STSZ", "STLB", "ELST", "E001", "VCNA", "VCAR", "VCLB", "VCST",
                                            "STTP", "SSI1", "SSMP"}));
  ASSERT_GE(r.size(), 20u);
  Rec modl;
  modl.t("    ", 4).t("NOVEK", 8).i(3).t("ident", 60);
  EXPECT_EQ(r[1], modl.b);
  // VDSC: one data record of three 79-character lines.
  Rec vdsc;
  vdsc.t("    ", 4).i(1).i(3).i(3).t("Test run", 79).t("[Solution method is euler. Steps = 1.]", 79).t(
      "[CMF file: t.cmf]", 79);
  EXPECT_EQ(r[3], vdsc.b);
  // After VARS (tag, names, sizes): OREX, ORND and SHCK with the "b"
  // variable counted 0, all its components and 0.
  EXPECT_EQ(r[6], idata({2, 2, 1}));
  EXPECT_EQ(r[8], idata({1, 0, 0}));
  EXPECT_EQ(r[9], idata({1}));
  EXPECT_EQ(r[11], idata({1, 2, 1}));
  EXPECT_EQ(r[12], idata({2}));
  Rec uval;
  uval.t("    ", 4);
  int32_t ubits;
  const float uval_f = 0.25f;
  std::memcpy(&ubits, &uval_f, 4);
  uval.i(ubits);
  EXPECT_EQ(r[14], uval.b);
  EXPECT_EQ(r[16], idata({1, 0, 0}));
  Rec shk;
  int32_t xbits;
  std::memcpy(&xbits, &x, 4);
  shk.t("    ", 4).i(1).i(1).i(1).i(xbits);
  EXPECT_EQ(r[18], shk.b);  // the shock read back from the shock work file
  EXPECT_EQ(r[20], Rec().t("    yn", 6).b);
  // LIW on the shock work file.
  close(swk);
  const std::vector<Bytes> s = records("s.swk");
  EXPECT_EQ(s.back(), tag("LIW "));

  // Under automatic accuracy the XAC-retained components (here the
  // endogenous ones: v1's component 2, all of v3 and v4) are also kept on
  // the shock work file, where the extrapolation of each subinterval finds
  // them, after the shock it was given.
  const int32_t swk2 = open_binary("s2.swk", true);
  Rec().t("SHOC", 4).put(swk2);
  WR1R1B(swk2, 1, &x, 1, 1, 8000, "    ", e);
  const int32_t sln2 = open_binary("r2.sl4", true);
  A.SWKUN = swk2;
  A.SLNUN = sln2;
  A.AUTACC = 1;
  cm = untaken;
  {
    Capture cap;
    KMSSIM(A, e);
    ASSERT_FALSE(is_err(e)) << e << cap.text();
  }
  close(sln2);
  std::vector<int32_t> cnt(3), lst(4);
  int32_t n = -1;
  std::string key(4, ' ');
  RPTRD(swk2, "SLXR", 3, bvsize, cnt, n, 4, "MMLIST", lst, "    ", key, e);
  ASSERT_FALSE(is_err(e)) << e;
  EXPECT_EQ(cnt, (std::vector<int32_t>{1, 2, 1}));
  ASSERT_EQ(n, 1);
  EXPECT_EQ(lst[0], 2);
  close(swk2);
  const std::vector<Bytes> s2 = records("s2.swk");
  ASSERT_GE(s2.size(), 3u);
  EXPECT_EQ(s2[0], tag("SHOC")) << "the shock stays first";
  EXPECT_EQ(s2[2], tag("LIW "));
}

TEST_F(SolSetup, ShockSwitchMustBeOff) {
  SolutionSetup A;
  A.SCSHM = 1;
  std::string e;
  Capture cap;
  KMSSIM(A, e);
  EXPECT_EQ(e, "E-Expect SCSHM false");
}

}  // namespace
}  // namespace novek
