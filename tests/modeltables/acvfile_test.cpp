// The All Coefficient Values part of the SLC file: header order, subset maps
// and their long names, the coefficients written and the checks.

#include "modeltables/acvfile.h"

#include <algorithm>

#include "bcv_frame.h"
#include "common/runtext.h"
#include "files/headerarray/haarrays.h"
#include "runctl/runcontrol.h"

namespace novek {
namespace {

using bcvtest::Capture;
using bcvtest::CvTest;
using bcvtest::is_err;
using bcvtest::trim;

class Acv : public CvTest {
 protected:
  void SetUp() override {
    CvTest::SetUp();
    for (int32_t k : {1, 2, 3, 12, 55}) T.CSRC[static_cast<size_t>(k - 1)] = 'y';
    set_nucs(55);
    S.SLCUN = open_binary("run.slc", true);
    S.SLCOPN = 1;
    std::string e;
    const int32_t first[1] = {7};
    PUTIM(S.SLCUN, "FRST", first, 1, 1, 1, 1, "Written when the SLC file was created", e);
    ASSERT_EQ(e, "");
  }
  void set_nucs(int32_t n) {
    int32_t u = open_binary("nucs" + std::to_string(++files_) + ".axt", true);
    std::string e;
    PUTIM(u, "NUCS", std::span<const int32_t>(&n, 1), 1, 1, 1, 1, "NUCS", e);
    ASSERT_EQ(e, "");
    A.AXTUN = u;
  }
  std::string run() {
    std::string e;
    Capture cap;
    SSWACV("w", A, S, T, RDLNM, e);
    out = cap.text();
    return e;
  }
  AcvSettings A;
  SlcFile S;
  std::string out;
  int files_ = 0;
};

TEST_F(Acv, HeaderOrderMapsAndValues) {
  // A second subset whose small set is intertemporal: its map is the offset
  // added to 1, 2, ..., whatever SSMP holds.
  Rxinc5& m = RXINC5;
  m.NUMSS = 2;
  m.SSLTSN(2) = 5;
  m.SSBGSN(2) = 5;
  m.SSIOS(2) = 2;
  m.SSMPST(3) = 3;
  fill_values(4.0f);
  A.ECHO1 = true;
  ASSERT_EQ(run(), "") << out;
  EXPECT_EQ(out.substr(0, 49), "  \n  (Writing the All Coefficient Values file.)\n");
  EXPECT_EQ(S.SLCOPN, 0);
  EXPECT_EQ(S.SLCDON, 1);
  int32_t u = open_binary("run.slc", false);
  std::vector<std::string> want = {"FRST", "VRNO", "SZUB", "SSZ ", "SIST", "STNM", "STTP", "SSMP",
                                   "SSIO", "SSMS", "S001", "S002", "SSLS", "SSBS", "RDTX", "RDLN",
                                   "0001", "0002", "0003", "0012", "0055"};
  EXPECT_EQ(headers(u), want);
  std::string e, ln;
  int32_t map1[2] = {0, 0}, map2[1] = {0};
  GETIMC(u, "S001", map1, 2, 1, 2, 1, ln, e);
  EXPECT_EQ(map1[0], 1);
  EXPECT_EQ(map1[1], 3);
  EXPECT_EQ(ln, "0     1      6      2 SUB          subset of COM" + std::string(22, ' '));
  GETIMC(u, "S002", map2, 1, 1, 1, 1, ln, e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(map2[0], 3);
  std::vector<float> c12(4, 0.0f);
  FGTR7C(u, "0012", c12, Ext7{2, 2, 1, 1, 1, 1, 1}, Ext7{1, 1, 1, 1, 1, 1, 1}, Ext7{2, 2, 1, 1, 1, 1, 1}, false,
         ln, WorkArray{}, e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(c12, NOVEK.C[12].v);
  EXPECT_EQ(trim(ln), "C12");
  int32_t c55[1] = {0};
  GETIMC(u, "0055", c55, 1, 1, 1, 1, ln, e);
  EXPECT_EQ(c55[0], 59);
  // A second call finds the file closed and writes nothing.
  ASSERT_EQ(run(), "");
}

TEST_F(Acv, OnlyTheFirstNucsCoefficients) {
  set_nucs(12);
  ASSERT_EQ(run(), "") << out;
  int32_t u = open_binary("run.slc", false);
  std::vector<std::string> h = headers(u);
  EXPECT_EQ(h.back(), "0012");
  EXPECT_EQ(std::count(h.begin(), h.end(), "0004"), 0);
}

TEST_F(Acv, NoSlcFileWritesNothing) {
  S.SLCOPN = 0;
  A.ECHO1 = true;
  std::string e;
  WQSEHA("on", e);
  ASSERT_EQ(run(), "");
  // The whole echo: a blank line, then the bracketed line one blank in.
  EXPECT_EQ(out, "  \n  (Writing the All Coefficient Values file.)\n");
  EXPECT_EQ(S.SLCDON, 0);
  std::string echo;
  WQEHA(echo, e);
  EXPECT_EQ(trim(echo), "on");
  EXPECT_EQ(headers(S.SLCUN), std::vector<std::string>{"FRST"});
}

TEST_F(Acv, Errors) {
  struct Case {
    int setup;
    const char* status;
  } cases[] = {
      {1, "E-Unexpected ACT"},
      {2, "E-CSCALC,CSOW mismatch"},
      {3, "E-NUCS outside the coefficient tables"},
      {4, "E-Unexpected STTP"},
      {5, "E - too many subset maps"},
      {6, "E-NUCS outside the coefficient tables"},
  };
  const ModelTables base = T;
  const Rxinc5 sets = RXINC5;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setup);
    T = base;
    RXINC5 = sets;
    S.SLCUN = open_binary("e" + std::to_string(c.setup) + ".slc", true);
    S.SLCOPN = 1;
    S.SLCDON = 0;
    std::string act = "w";
    if (c.setup == 1) act = "x";
    if (c.setup == 2) T.CSOW[2] = 1;
    if (c.setup == 3) set_nucs(56);
    if (c.setup == 6) set_nucs(-1);
    if (c.setup == 4) RXINC5.STTP(6) = 'q';
    if (c.setup == 5) {
      std::string e;
      ALLSS("d", 1000, e);
      ASSERT_EQ(e, "");
      Rxinc5& m = RXINC5;
      m.NUMSS = 1000;
      for (int32_t i = 1; i <= 1000; ++i) {
        m.SSLTSN(i) = 6;
        m.SSBGSN(i) = 2;
        m.SSMPST(i) = 1;
      }
    }
    std::string e;
    Capture cap;
    SSWACV(act, A, S, T, RDLNM, e);
    std::string t = cap.text();
    EXPECT_EQ(e, c.status) << t;
    EXPECT_NE(t.find("SSWACV"), std::string::npos);
    if (c.setup != 1) {
      EXPECT_EQ(S.SLCOPN, 1);
      EXPECT_EQ(S.SLCDON, 0);
    }
    if (c.setup == 3) {
      EXPECT_NE(t.find(" %% NUCS on the Auxiliary Table file is 56 but the model has 55"), std::string::npos);
      // The file is named too.
      EXPECT_NE(t.find("nucs"), std::string::npos) << t;
      EXPECT_NE(t.find(".axt"), std::string::npos) << t;
    }
    if (c.setup == 3 || c.setup == 6) set_nucs(55);
  }
}

// A run that writes the SLC file checks the Table file's NUCS before it
// computes anything: the part holds the coefficients 1 to NUCS, so any
// count from none to every coefficient is taken, and a count beyond the
// coefficients or below none, or none on the file, is refused naming the
// file.
TEST_F(Acv, NucsOutsideTheCoefficientsIsRefusedNamingTheFile) {
  std::string e;
  // A Table file without the count: the part cannot be written.
  const int32_t none = open_binary("nonucs.axt", true);
  const int32_t other[1] = {3};
  PUTIM(none, "DWKP", other, 1, 1, 1, 1, "DWKP", e);
  ASSERT_EQ(e, "");
  {
    Capture cap;
    EXPECT_FALSE(nucs_within_coefficients(none, T.NUMCS, e));
    EXPECT_EQ(e, "E-NUCS not found");
    EXPECT_NE(novek::testing::unwrapped(cap.text()).find("nonucs.axt' is damaged: it has no table 'NUCS'"), std::string::npos)
        << cap.text();
  }
  e.clear();
  for (const int32_t n : {55, 54, 2, 0}) {
    SCOPED_TRACE(n);
    set_nucs(n);
    Capture cap;
    e.clear();
    EXPECT_TRUE(nucs_within_coefficients(A.AXTUN, T.NUMCS, e)) << cap.text();
    EXPECT_EQ(e, "");
    EXPECT_EQ(cap.text(), "");
  }
  for (const int32_t n : {56, -1}) {
    SCOPED_TRACE(n);
    set_nucs(n);
    Capture cap;
    e.clear();
    EXPECT_FALSE(nucs_within_coefficients(A.AXTUN, T.NUMCS, e));
    EXPECT_EQ(e, "E-NUCS outside the coefficient tables");
    const std::string t = novek::testing::unwrapped(cap.text());
    EXPECT_NE(t.find(".axt' is damaged: its count 'NUCS' of the coefficients is " + std::to_string(n) +
                     " where the model has 55"),
              std::string::npos)
        << t;
  }
}

}  // namespace
}  // namespace novek
