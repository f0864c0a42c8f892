// Richardson extrapolation weights, the combination with earlier
// subintervals, and the end-solution files of the result pass. Expected
// weights are the Lagrange weights at zero worked by hand.
#include <string>
#include <vector>

#include "files/datarecords.h"
#include "msframe.h"
#include "multistep/autoacc.h"
#include "multistep/extrapolate.h"

namespace novek {
namespace {

using mstest::Capture;
using mstest::count_of;
using mstest::is_err;

class Extrapolate : public mstest::MsTest {
 protected:
  static constexpr int32_t MBNCOL = 4;
  Store<float> mst, ext, end, pnd;
  std::vector<int32_t> counts = {1, 1, 1};
  std::string types = "pcn";
  std::vector<std::string> names = {"xp             ", "xc             ", "xn             "};
  NamingTables NT;
  void SetUp() override {
    mstest::MsTest::SetUp();
    mst.take(MBNCOL * 1 * 3);
    ext.take(MBNCOL);
    end.take(MBNCOL);
    pnd.take(MBNCOL);
  }
  void passes(const std::vector<std::vector<float>>& S) {
    for (size_t p = 0; p < S.size(); ++p)
      for (size_t i = 0; i < S[p].size(); ++i) at3(mst, MBNCOL, 1, static_cast<int64_t>(i + 1), 1, static_cast<int64_t>(p + 1)) = S[p][i];
  }
};

TEST_F(Extrapolate, Weights) {
  const float S1 = 1.0f, S2 = 1.5f, S3 = 1.75f;
  struct Case {
    const char* method;
    std::vector<int32_t> steps;
    double expect;
  } cases[] = {
      {"euler", {2, 4, 6}, S1 / 2.0 - 4.0 * S2 + 9.0 * S3 / 2.0},
      {"midpt", {2, 4, 6}, S1 / 24.0 - 16.0 * S2 / 15.0 + 81.0 * S3 / 40.0},
      {"gragg", {2, 4, 6}, S1 / 24.0 - 16.0 * S2 / 15.0 + 81.0 * S3 / 40.0},
      {"euler", {1, 2}, 2.0 * S2 - S1},
      {"euler", {2, 4}, 2.0 * S2 - S1},
      {"gragg", {2, 4}, (4.0 * S2 - S1) / 3.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.method) + std::to_string(c.steps.size()));
    passes({{S1, S1, S1}, {S2, S2, S2}, {S3, S3, S3}});
    std::string e;
    Capture cap;
    KMREXT(static_cast<int32_t>(c.steps.size()), c.steps, MBNCOL, 3, mst, ext, 0, 1, c.method, 3, names, counts, NT, e);
    EXPECT_FALSE(is_err(e)) << e;
    EXPECT_NE(cap.text().find(" (Extrapolating.)"), std::string::npos);
    for (int i = 1; i <= 3; ++i) EXPECT_FLOAT_EQ(ext(i), static_cast<float>(c.expect));
  }
  std::string e;
  Capture cap;
  KMREXT(3, std::vector<int32_t>{2, 4, 6}, MBNCOL, 2, mst, ext, 0, 1, "euler", 3, names, counts, NT, e);
  EXPECT_EQ(e, "E-TOTCOL,BVCNCP problem");
  e.clear();
  KMREXT(1, std::vector<int32_t>{2}, MBNCOL, 3, mst, ext, 0, 1, "euler", 3, names, counts, NT, e);
  EXPECT_EQ(e, "E-not implemented");
}

TEST_F(Extrapolate, CombinationWithEarlierSubintervals) {
  end.v = {10, 10, 10, 0};
  ext.v = {10, 10, 10, 0};
  pnd.v = {10, 10, 10, 0};
  int32_t nplev = 0;
  std::string e;
  KMCBS2(MBNCOL, 3, end, ext, 3, names, counts, types, NT, 2, nplev, pnd, e);
  EXPECT_FALSE(is_err(e));
  EXPECT_EQ(end.v, (std::vector<float>{21, 20, 10, 0}));
  // The first subinterval takes the new result whatever the type.
  ext.v = {-3, 4, 5, 0};
  KMCBS2(MBNCOL, 3, end, ext, 3, names, counts, types, NT, 1, nplev, pnd, e);
  EXPECT_EQ(end.v, (std::vector<float>{-3, 4, 5, 0}));
  EXPECT_EQ(nplev, 0);
  // -50 then -50 compounds to exactly -75; -50 then -100 to -100.
  end.v = {-50, 0, 0, 0};
  pnd.v = {-50, 0, 0, 0};
  ext.v = {-100, 0, 0, 0};
  KMCBS2(MBNCOL, 3, end, ext, 3, names, counts, types, NT, 2, nplev, pnd, e);
  EXPECT_EQ(end(1), -100.0f);
  EXPECT_EQ(nplev, 1);
  types = "pzc";
  Capture cap;
  KMCBS2(MBNCOL, 3, end, ext, 3, names, counts, types, NT, 2, nplev, pnd, e);
  EXPECT_EQ(e, "E-Unexpected variable type");
}

TEST_F(Extrapolate, ResultPassWithoutExtrapolation) {
  passes({{1, 2, 3}});
  XacState x;
  SimresPlacement sp;
  Store<char> mvx;
  int32_t nplev = 0;
  std::string e;
  KMPEXT(0, 3, 1, 2, MBNCOL, 3, std::vector<int32_t>{4}, 0, 0, 1, mst, "euler", 3, names, counts, types, NT, nplev, 0,
         x, 1, 1, mvx, sp, ext, pnd, end, 0, 0, 0, 0, e);
  EXPECT_FALSE(is_err(e));
  EXPECT_EQ(end(1), 1.0f);
  EXPECT_EQ(end(3), 3.0f);
  EXPECT_EQ(x.XACWRT, 0);
}

// Two fixed subintervals with one subtotal, end solutions on the files: the
// subtotal of a percentage-change variable in subinterval 2 is scaled by the
// cumulative levels ratio reached at its start, so the subtotals keep adding
// up to the total.
TEST_F(Extrapolate, EndSolutionFilesOverTwoSubintervals) {
  counts = {1};
  types = "p";
  mst.take(MBNCOL * 3 * 3);
  const int32_t pn = open_binary("x.pn0", true), en = open_binary("x.en0", true);
  XacState x;
  x.XACCNT = {1};
  SimresPlacement sp;
  Store<char> mvx;
  mvx.take(MBNCOL);
  int32_t nplev = 0;
  std::string e;
  // Per subinterval the two-pass Euler results (1 and 2 steps) of the
  // columns: total, subtotal 1, subtotal 2; the extrapolation is 2 S2 - S1.
  const float sub[2][3][2] = {{{9, 9.5f}, {4, 4.2f}, {5, 5.3f}}, {{19, 19.5f}, {9, 9.1f}, {10, 10.4f}}};
  float ext_of[2][3];
  for (int s = 0; s < 2; ++s)
    for (int k = 0; k < 3; ++k) ext_of[s][k] = 2 * sub[s][k][1] - sub[s][k][0];
  for (int32_t ksub = 1; ksub <= 2; ++ksub) {
    for (int32_t k = 1; k <= 3; ++k)
      for (int32_t p = 1; p <= 2; ++p) at3(mst, MBNCOL, 3, 1, k, p) = sub[ksub - 1][k - 1][p - 1];
    Capture cap;
    KMCEPS(MBNCOL, pnd, en, pn, 1, 1, 1, 2, 0, 0, ksub, e);
    ASSERT_FALSE(is_err(e)) << e;
    host::rewind_unit(pn);
    host::rewind_unit(en);
    for (int32_t k : {2, 3, 1}) {
      KMPEXT(1, 3, 2, 3, MBNCOL, 1, std::vector<int32_t>{1, 2}, 2, 2, k, mst, "euler", 1, names, counts, types, NT, nplev,
             0, x, ksub, 2, mvx, sp, ext, pnd, end, pn, 1, en, 1, e);
      ASSERT_FALSE(is_err(e)) << e << cap.text();
    }
  }
  // Read the end solutions back: columns in the order 2, 3, 1.
  host::rewind_unit(en);
  float v[3];
  for (int k = 0; k < 3; ++k) {
    int32_t n = 0;
    std::string key(4, ' ');
    R1R1BD(en, 1, "X", &v[k], 1, n, "    ", key, e);
  }
  const double t1 = ext_of[0][0];
  const double total = t1 + ext_of[1][0] + t1 * ext_of[1][0] / 100.0;
  const double s1 = ext_of[0][1] + ext_of[1][1] + t1 * ext_of[1][1] / 100.0;
  const double s2 = ext_of[0][2] + ext_of[1][2] + t1 * ext_of[1][2] / 100.0;
  EXPECT_NEAR(v[2], total, 1e-4);
  EXPECT_NEAR(v[0], s1, 1e-4);
  EXPECT_NEAR(v[1], s2, 1e-4);
  EXPECT_NEAR(v[0] + v[1], v[2], 1e-4);
}

}  // namespace
}  // namespace novek
