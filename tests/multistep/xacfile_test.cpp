// The Extrapolation Accuracy file for two passes in a later subinterval,
// with components retained in part, the marking of divergent results and
// the check of the retained list. Expected lines written out by hand.
#include <string>
#include <vector>

#include "msframe.h"
#include "closure_shocks/ptrrecord.h"
#include "multistep/accuracy.h"
#include "multistep/solvec.h"

namespace novek {
namespace {

using mstest::Capture;
using mstest::is_err;

class XacFile : public mstest::MsTest {
 protected:
  static constexpr int32_t MBNCOL = 4;
  Store<float> mst, ext;
  Store<char> mvx;
  std::vector<int32_t> sizes = {3, 1}, cnt = {2, 0}, lst = {1, 3}, ncode, nfigl;
  std::vector<std::string> names = {"v1             ", "v2             "};
  void SetUp() override {
    mstest::MsTest::SetUp();
    mst.take(MBNCOL * 3);
    ext.take(MBNCOL);
    mvx.take(MBNCOL);
    mvx.v.assign(MBNCOL, ' ');
  }
  void set(int32_t i, std::vector<float> s, float x) {
    for (size_t p = 0; p < s.size(); ++p) at3(mst, MBNCOL, 1, i, 1, static_cast<int64_t>(p + 1)) = s[p];
    ext(i) = x;
  }
  void run(int32_t u, int32_t npass, std::vector<int32_t> steps, int32_t tsx, int32_t ksub, int32_t nsub,
           std::string& e) {
    int32_t rqf = 0;
    KMEXSL(u, u != 0, 3, npass, steps, MBNCOL, mst, ext, 2, sizes, names, "pc", cnt, 10, tsx, lst, "euler ", rqf, 0, 0,
           ksub, nsub, 18, ncode, 20, nfigl, 1, mvx, 0, 0, 1, e);
  }
};

TEST_F(XacFile, TwoPassesLaterSubintervalPartList) {
  set(1, {1.0f, 1.5f}, 2.0f);
  set(2, {9.0f, 9.0f}, 9.0f);  // not retained
  set(3, {3.0f, 4.0f}, 5.0f);
  const int32_t u = open_text("two.xac", true);
  int32_t tsx = 2;
  std::string e;
  {
    Capture cap;
    run(u, 2, {1, 2}, tsx, 2, 2, e);
  }
  close(u);
  ASSERT_FALSE(is_err(e)) << e;
  EXPECT_EQ(testing::file_text(file("two.xac")),
            " \n"
            "  ---> EXTRAPOLATION RESULTS for SUBINTERVAL number 2.\n"
            "   \n"
            " \n"
            "  -->  Variable 'v1'\n"
            "     1.00000         1.50000         2.00000    \n"
            "     3.00000         4.00000         5.00000    \n");
}

TEST_F(XacFile, DivergentResultsMarkedAndTheListChecked) {
  // Three Euler passes: v1(1) oscillates and diverges with 0 figures (OD!),
  // v1(3) converges exactly (XMA).
  set(1, {1.0f, 2.0f, -0.5f}, 0.0f);
  set(3, {1.0f, 1.5f, 1.666667f}, 2.0f);
  std::string e;
  {
    Capture cap;
    run(0, 3, {2, 4, 6}, 2, 1, 1, e);
  }
  ASSERT_FALSE(is_err(e)) << e;
  EXPECT_EQ(mvx(1), 'b');
  EXPECT_EQ(mvx(3), ' ');
  EXPECT_EQ(ncode[17], 1);  // OD!
  EXPECT_EQ(ncode[2], 1);   // XMA
  // The levels forms of v1(1)'s extrapolations, 51.5, 47.25 and 49.375,
  // agree to 1 figure.
  EXPECT_EQ(nfigl[1], 1);
  EXPECT_EQ(nfigl[6], 1);
  // A list longer than the counts use.
  e.clear();
  Capture cap;
  run(0, 3, {2, 4, 6}, 3, 1, 1, e);
  EXPECT_EQ(e.rfind("E--TYPE: 1", 0), 0u) << e;
}

TEST_F(XacFile, ThreePassLinesCarryTheCodeFiguresAndLevelsFigures) {
  // v1 (a percentage change) retained in part: v1(1) near zero (C0, whose
  // levels form agrees to 6 figures), v1(3) converged exactly (XMA, 6
  // figures, levels form 51 to 6); v2 (a change), all of it: near zero, so
  // its line ends with the code, trailing blank dropped.
  cnt = {2, 1};
  set(1, {5e-9f, -5e-9f, 1e-9f}, 0.0f);
  set(3, {1.0f, 1.5f, 1.666667f}, 2.0f);
  set(4, {5e-9f, -5e-9f, 1e-9f}, 0.0f);
  const int32_t u = open_text("three.xac", true);
  std::string e;
  {
    Capture cap;
    run(u, 3, {2, 4, 6}, 2, 1, 1, e);
  }
  close(u);
  ASSERT_FALSE(is_err(e)) << e;
  const std::string text = testing::file_text(file("three.xac"));
  const std::string block =
      "  -->  Variable 'v1'\n"
      "    1" " " "   5.000000E-09" " " "  -5.000000E-09" " " "   1.000000E-09" " " "    0.00000    " " " "C0 " "   L6\n"
      "    3" " " "    1.00000    " " " "    1.50000    " " " "    1.66667    " " " "    2.00000    " " " "XMA" " 6" " L6\n"
      " \n"
      "  -->  Variable 'v2'\n"
      "    1" " " "   5.000000E-09" " " "  -5.000000E-09" " " "   1.000000E-09" " " "    0.00000    " " " "C0\n";
  EXPECT_NE(text.find(block), std::string::npos) << text;
}

TEST_F(XacFile, AutomaticAccuracyReadsTheRetainedListFromTheWorkFile) {
  // The simulation work file holds the XAC-retained list: component 3 of v1
  // only; the counts passed in are ignored.
  const int32_t swk = open_binary("sim.swk", true);
  std::string e;
  const std::vector<int32_t> c = {1, 0}, l = {3};
  WRPTR(swk, "SLXR", "    ", 8000, 2, 2, c, 1, 10, l, e);
  ASSERT_FALSE(is_err(e)) << e;
  set(1, {1.0f, 2.0f, -0.5f}, 0.0f);
  set(3, {1.0f, 1.5f, 1.666667f}, 2.0f);
  int32_t rqf = 0, tsx = 2;
  {
    Capture cap;
    KMEXSL(0, 0, 3, 3, std::vector<int32_t>{2, 4, 6}, MBNCOL, mst, ext, 2, sizes, names, "pc", cnt, 10, tsx, lst,
           "euler ", rqf, swk, 1, 1, 2, 18, ncode, 20, nfigl, 1, mvx, 0, 0, 1, e);
  }
  ASSERT_FALSE(is_err(e)) << e;
  EXPECT_EQ(tsx, 1);
  EXPECT_EQ(ncode[2], 1);   // only v1(3), judged XMA
  EXPECT_EQ(ncode[17], 0);
  EXPECT_EQ(mvx(1), ' ');
}

}  // namespace
}  // namespace novek
