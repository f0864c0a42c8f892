// The Data Work file: records of the coefficients with a place on it, taken
// from the coefficient arrays or, at a step whose data statements were
// skipped, from the BCV or Interval Work file.

#include "modeltables/workfiles.h"

#include "bcv_frame.h"
#include "files/headerarray/realarrays.h"

namespace novek {
namespace {

using bcvtest::Capture;
using bcvtest::CvTest;
using bcvtest::is_err;

class DataWork : public CvTest {
 protected:
  void SetUp() override {
    CvTest::SetUp();
    T.DWKP[2] = 1;   // coefficient 3: 2 values, records 1 and 2
    T.DWKP[11] = 5;  // coefficient 12: 4 values, records 5 and 6
    dwk = open_direct("run.dwk", true, 4 * (200 - 5));
  }
  // The values stored for a coefficient from record rec on.
  std::vector<float> stored(int32_t rec, int32_t n1, int32_t n2 = 1) {
    std::vector<float> b(static_cast<size_t>(n1 * n2), -1.0f);
    Ext7 d{n1, n2, 1, 1, 1, 1, 1}, got{};
    std::string e;
    RD7RM(dwk, "dir", " ", rec, d, b, Ext7{1, 1, 1, 1, 1, 1, 1}, got, e);
    EXPECT_EQ(e, "");
    return b;
  }
  int32_t dwk = 0;
};

TEST_F(DataWork, CurrentValuesAfterTheDataPhase) {
  fill_values(3.0f);
  DwkFiles f;
  f.DWKUN = dwk;
  f.ECHO1 = true;
  std::string e;
  {
    Capture cap;
    SSWDWK(f, T, e);
    ASSERT_EQ(e, "") << cap.text();
    // The whole echo: a blank line, then the bracketed line one blank in.
    EXPECT_EQ(cap.text(), "  \n  (Writing the Data Work file.)\n");
  }
  EXPECT_EQ(stored(1, 2), NOVEK.C[3].v);
  EXPECT_EQ(stored(5, 2, 2), NOVEK.C[12].v);
  // Records are overwritten in place at the next step.
  fill_values(7.0f);
  {
    Capture cap;
    SSWDWK(f, T, e);
    ASSERT_EQ(e, "");
  }
  EXPECT_EQ(stored(5, 2, 2), NOVEK.C[12].v);
}

TEST_F(DataWork, SkippedDataStatementsTakeTheFileValues) {
  // Subinterval 1 reads the BCV file, later subintervals the Interval Work
  // file; the coefficient arrays are not looked at.
  for (int32_t sub : {1, 2}) {
    SCOPED_TRACE(sub);
    int32_t b = open_binary("s" + std::to_string(sub) + ".bcv", true);
    int32_t w = open_binary("s" + std::to_string(sub) + ".iwk", true);
    fill_values(static_cast<float>(10 * sub));
    std::vector<float> c3 = NOVEK.C[3].v, c12 = NOVEK.C[12].v;
    CvFiles cf;
    cf.BCVUN = b;
    cf.IWKUN = w;
    cf.KSUBIN = sub;
    std::string e;
    Capture cap;
    SSRWCV("w", "b", cf, T, RDLNM, e);
    ASSERT_EQ(e, "");
    fill_values(99.0f);
    DwkFiles f;
    f.DODATA = false;
    f.BCVUN = b;
    f.IWKUN = w;
    f.KSUBIN = sub;
    f.DWKUN = dwk;
    SSWDWK(f, T, e);
    ASSERT_EQ(e, "") << cap.text();
    EXPECT_EQ(stored(1, 2), c3);
    EXPECT_EQ(stored(5, 2, 2), c12);
  }
}

TEST_F(DataWork, Errors) {
  DwkFiles f;
  f.DWKUN = dwk;
  std::string e;
  {
    T.CSOW[2] = 1;
    Capture cap;
    SSWDWK(f, T, e);
    EXPECT_EQ(e, "E-Expect CSOW false");
    T.CSOW[2] = 0;
  }
  {
    T.CSTN[2] = 0;  // coefficient 4's first argument: no set
    T.DWKP[3] = 9;
    Capture cap;
    SSWDWK(f, T, e);
    EXPECT_EQ(e, "E-Bad coefficient arguments");
    EXPECT_NE(cap.text().find(" %% Coefficient 4 has argument sets"), std::string::npos);
  }
  {
    // Values wanted from a BCV file that lacks them.
    int32_t b = open_binary("empty.bcv", true);
    T.CSTN[2] = 2;
    f.DODATA = false;
    f.BCVUN = b;
    Capture cap;
    SSWDWK(f, T, e);
    EXPECT_TRUE(is_err(e));
    EXPECT_NE(cap.text().find("SSWDWK"), std::string::npos);
  }
}

}  // namespace
}  // namespace novek
