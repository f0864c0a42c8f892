// The BCV file and the Interval Work file: layout, round trips, the
// coefficients selected, truncation on a rewrite and the checks.

#include "modeltables/bcv.h"

#include <algorithm>

#include "bcv_frame.h"
#include "files/filedigest.h"
#include "files/headerarray/haarrays.h"

namespace novek {
namespace {

using bcvtest::Capture;
using bcvtest::CvTest;
using bcvtest::is_err;
using bcvtest::trim;

class Bcv : public CvTest {
 protected:
  CvFiles files(int32_t bcv, int32_t iwk = 0, int32_t sub = 1) {
    CvFiles f;
    f.BCVUN = bcv;
    f.IWKUN = iwk;
    f.KSUBIN = sub;
    return f;
  }
  // Values of every coefficient the files carry.
  struct Values {
    float c1;
    int32_t c55;
    std::vector<int32_t> c2;
    std::vector<float> c3, c12;
    bool operator==(const Values&) const = default;
  };
  Values values() { return {NOVEK.CS[1], NOVEK.CIS[55], NOVEK.CI[2].v, NOVEK.C[3].v, NOVEK.C[12].v}; }
};

TEST(BcvHeaders, CoefficientHeaders) {
  EXPECT_EQ(bcv_header(7), "   7");
  EXPECT_EQ(bcv_header(12), "  12");
  EXPECT_EQ(bcv_header(123), " 123");
  EXPECT_EQ(acv_header(7), "0007");
  EXPECT_EQ(acv_header(12), "0012");
  EXPECT_EQ(acv_header(123), "0123");
}

TEST_F(Bcv, LayoutAndRoundTrip) {
  int32_t u = open_binary("run.bcv", true);
  fill_values(1.0f);
  Values written = values();
  std::string e;
  {
    Capture cap;
    CvFiles f = files(u);
    f.ECHO1 = true;
    SSRWCV("w", "b", f, T, RDLNM, e);
    ASSERT_EQ(e, "") << cap.text();
    // The echo whole (a blank line, then the bracketed line one blank in),
    // before the echo lines of the arrays.
    const std::string echo = "  \n  (Writing the Base Coefficient Values file.)\n";
    EXPECT_EQ(cap.text().substr(0, echo.size()), echo);
  }
  std::vector<std::string> h = headers(u);
  std::vector<std::string> want = {"VRNO", "SZUB", "SSZ ", "SIST", "STNM", "STTP", "SSMP", "SSIO",
                                   "SSMS", "SSLS", "SSBS", "ELST", "E001", "E002", "E006", "RDTX",
                                   "RDLN", "   1", "   2", "   3", "  12", "  55", "XXDG"};
  EXPECT_EQ(h, want);
  // The digest array last: a whole file passes its check.
  {
    Capture cap;
    check_file_digest(u, "BCV", "TEST", e);
    EXPECT_EQ(e, "") << cap.text();
  }
  // SSMS holds one value more than there are subsets; VRNO holds 1.
  int64_t n = 0;
  HAHMD1(u, "SSMS", n, e);
  EXPECT_EQ(n, 2);
  int32_t ver[1] = {0};
  std::string ln;
  GETIMC(u, "VRNO", ver, 1, 1, 1, 1, ln, e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(ver[0], 1);
  EXPECT_EQ(trim(ln), "BCV version number");

  // Values and per-READ tables come back after being lost.
  fill_values(50.0f);
  T.RDTXOR[0] = T.RDTXOR[1] = 'x';
  RDLNM[0] = RDLNM[1] = std::string(70, '?');
  {
    Capture cap;
    SSRWCV("r", "b", files(u), T, RDLNM, e);
    ASSERT_EQ(e, "") << cap.text();
  }
  EXPECT_EQ(values(), written);
  EXPECT_EQ(T.RDTXOR.substr(0, 2), "cs");
  EXPECT_EQ(trim(RDLNM[0]), "Base flows");
  EXPECT_EQ(trim(RDLNM[1]), "Shares");
  // Coefficient 4 is not needed by the updates: not written, not read.
  EXPECT_EQ(NOVEK.C[4](1), 50.0f + 401.0f);
}

TEST_F(Bcv, RewriteAfterRewindTruncates) {
  int32_t u = open_binary("run.bcv", true);
  std::string e;
  SSRWCV("w", "b", files(u), T, RDLNM, e);
  ASSERT_EQ(e, "");
  T.CSNU[11] = 'n';  // coefficient 12 no longer needed
  SSRWCV("w", "b", files(u), T, RDLNM, e);
  ASSERT_EQ(e, "");
  std::vector<std::string> h = headers(u);
  EXPECT_EQ(std::count(h.begin(), h.end(), "  12"), 0);
  EXPECT_EQ(std::count(h.begin(), h.end(), "VRNO"), 1);
  // Nothing of the longer first write follows: its coefficients and its
  // digest array are gone, the new digest array is last.
  EXPECT_EQ(std::count(h.begin(), h.end(), "XXDG"), 1);
  ASSERT_GE(h.size(), 2u);
  EXPECT_EQ(h[h.size() - 2], "  55");
  EXPECT_EQ(h.back(), "XXDG");
  // A read that wants coefficient 12 no longer finds a stale copy.
  T.CSNU[11] = 'y';
  {
    Capture cap;
    SSRWCV("r", "b", files(u), T, RDLNM, e);
  }
  EXPECT_TRUE(is_err(e));
}

TEST_F(Bcv, IntervalWorkFileHoldsOnlyCoefficients) {
  int32_t b = open_binary("run.bcv", true);
  int32_t w = open_binary("run.iwk", true);
  fill_values(2.0f);
  Values written = values();
  std::string e;
  Capture cap;
  CvFiles f = files(b, w, 2);
  f.ECHO1 = true;
  SSRWCV("w", "b", f, T, RDLNM, e);
  ASSERT_EQ(e, "") << cap.text();
  std::vector<std::string> want = {"   1", "   2", "   3", "  12", "  55"};
  EXPECT_EQ(headers(w), want);
  EXPECT_TRUE(headers(b).empty());
  fill_values(9.0f);
  SSRWCV("r", "b", f, T, RDLNM, e);  // no RDTX or RDLN needed
  ASSERT_EQ(e, "");
  EXPECT_EQ(values(), written);
  std::string out = cap.text();
  // Both echoes whole: each a blank line, then the bracketed line one blank in.
  for (const char* echo : {"  \n  (Writing the Interval Work file.)\n (Written",
                           "\n  \n  (Reading the Interval Work file.)\n (Read"})
    EXPECT_NE(out.find(echo), std::string::npos) << echo;
  const std::string first = "  \n  (Writing the Interval Work file.)\n";
  EXPECT_EQ(out.substr(0, first.size()), first);
}

TEST_F(Bcv, Errors) {
  const ModelTables base = T;
  struct Case {
    const char* act;
    const char* kind;
    int setup;  // 0 none, 1 CSOW real, 2 CSOW integer, 3 bad set, 4 bad CNIN, 5 NUMRD
    const char* status;
  } cases[] = {
      {"w", "x", 0, "E-Unexpected CFHTP"},
      {"q", "b", 0, "E-Unexpected ACT"},
      {"w", "b", 1, "E-should be in memory"},
      {"w", "b", 2, "E-Integers should be in memory"},
      {"w", "b", 3, "E-Bad coefficient arguments"},
      {"w", "b", 4, "E-Unexpected CNIN"},
      {"w", "b", 5, "E-NUMRD outside the READ tables"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    T = base;
    int32_t v = open_binary(std::string("e") + c.act + c.kind + std::to_string(c.setup) + ".bcv", true);
    if (c.setup == 1) T.CSOW[2] = 1;
    if (c.setup == 2) T.CSOW[1] = 1;
    if (c.setup == 3) T.CSTN[0] = 9;  // coefficient 2 over a set beyond NUMST
    if (c.setup == 4) T.CNIN[5] = 8;
    if (c.setup == 5) T.NUMRD = T.MMNRD + 1;
    std::string e;
    Capture cap;
    SSRWCV(c.act, c.kind, files(v), T, RDLNM, e);
    EXPECT_EQ(e, c.status) << cap.text();
    EXPECT_NE(cap.text().find("SSRWCV"), std::string::npos);
  }
}

TEST_F(Bcv, ReadRefusesArraysOfOtherSizes) {
  int32_t u = open_binary("run.bcv", true);
  std::string e;
  Capture cap;
  SSRWCV("w", "b", files(u), T, RDLNM, e);
  ASSERT_EQ(e, "");
  RXINC5.SSZ(1) = RXINC5.SZUB(1) = 3;  // REG now larger than on the file
  SSRWCV("r", "b", files(u), T, RDLNM, e);
  EXPECT_TRUE(is_err(e));
  EXPECT_NE(cap.text().find("SSRWCV"), std::string::npos);
}

}  // namespace
}  // namespace novek
