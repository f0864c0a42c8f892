// A toy problem with a closed form run through the multi-step method: the
// levels relation y = xa^0.5 * xb^2 written in percentage changes
// (y% = 0.5 xa% + 2 xb%), with a change variable z whose step change is
// Xa x xa% / 100 (Xa starting at 100, so z ends at the change of Xa). The
// step solutions are the exact solutions of this linear system at the
// current state, computed here; the shocks are partitioned, accumulated,
// extrapolated and judged by the program's own routines.
//
// Closed form: y = (1.5^0.5 x 0.8^2 - 1) x 100 for shocks of 50 and -20
// per cent; z = 50. The Extrapolation Accuracy file of the Gragg 2-4-6 run
// is compared with golden/toy_gragg.xac, written by golden/toy_xac.py, an
// independent script that works the same run out in emulated single
// precision.
#include <cmath>
#include <string>
#include <vector>

#include "common/golden.h"
#include "msframe.h"
#include "multistep/accumulate.h"
#include "multistep/extrapolate.h"
#include "multistep/shocks.h"

namespace novek {
namespace {

using mstest::Capture;
using mstest::is_err;

constexpr float kXa = 50.0f, kXb = -20.0f;
const double kExactY = (std::pow(1.5, 0.5) * std::pow(0.8, 2.0) - 1.0) * 100.0;

class Toy : public mstest::MsTest {
 protected:
  static constexpr int32_t MBNCOL = 4, MMSBT = 2, NCOL = MMSBT + 1;
  std::vector<int32_t> counts = {1, 1, 1, 1};
  std::string types = "pppc";
  std::vector<std::string> names = {"xa             ", "xb             ", "y              ", "z              "};
  std::vector<int32_t> shcnt = {1, 1, 0, 0};
  NamingTables NT;
  Store<float> mst, lst, ful, ext, end, pnd;
  int32_t tbcol = 0, nplev = 0;

  void SetUp() override {
    mstest::MsTest::SetUp();
    mst.take(MBNCOL * NCOL * 3);
    lst.take(MBNCOL * NCOL);
    for (Store<float>* s : {&ful, &ext, &end, &pnd}) s->take(MBNCOL);
  }
  float u(int32_t var, int32_t col, int32_t pass) const { return at3(mst, MBNCOL, NCOL, var, col, pass); }

  // Pass `pass` of NSTEP steps (and Gragg's smoothing step).
  void run_pass(const std::string& method, int32_t pass, const std::vector<int32_t>& mstsl, std::string& e) {
    const int32_t nstep = mstsl[static_cast<size_t>(pass - 1)];
    const int32_t nsub = method == "gragg" ? nstep + 1 : nstep;
    for (int32_t k = 1; k <= nsub; ++k) {
      Store<float> shock;
      shock.take(2);
      shock.v = {kXa, kXb};
      KMPSHK(0, k, k, nstep, 1, 1, 4, shcnt, types, 2, 2, shock, static_cast<int32_t>(mstsl.size()), mstsl, pass,
             method, names, 0, 0.0, 1.0, 100, debug, e);
      ASSERT_FALSE(is_err(e)) << e;
      const float s1 = shock(1), s2 = shock(2);
      // The state of the step: xa's cumulative total before this step.
      const float state = k > 1 ? u(1, 1, pass) : 0.0f;
      // Subtotal 1 (xa alone), subtotal 2 (xb alone), then the total.
      for (int32_t col : {2, 3, 1}) {
        const float a1 = col != 3 ? s1 : 0.0f, a2 = col != 2 ? s2 : 0.0f;
        ful.v = {a1, a2, static_cast<float>(0.5 * a1 + 2.0 * a2), static_cast<float>((100.0 + state) * a1 / 100.0)};
        KMCBSL(MBNCOL, tbcol, 3, mst, pass, ful, lst, 4, counts, types, names, NT, method, k, k, nstep, 0, nplev,
               MMSBT, 2, col, e);
        ASSERT_FALSE(is_err(e)) << e;
      }
    }
  }
};

TEST_F(Toy, ErrorFallsAsTheMethodsShould) {
  struct Case {
    const char* method;
    double lo, hi;  // bounds of err(N) / err(2N)
  } cases[] = {{"euler", 1.8, 2.3}, {"midpt", 3.5, 4.5}, {"gragg", 3.5, 4.5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method);
    double err[3];
    int n = 0;
    for (int32_t N : {4, 8, 16}) {
      std::string e;
      run_pass(c.method, 1, {N}, e);
      err[n++] = u(3, 1, 1) - kExactY;
      // The shocked components reproduce their shocks, z the change of Xa,
      // and the subtotals add up to the total.
      EXPECT_NEAR(u(1, 1, 1), kXa, 1e-4);
      EXPECT_NEAR(u(2, 1, 1), kXb, 1e-4);
      EXPECT_NEAR(u(4, 1, 1), 50.0, 1e-4);
      for (int32_t v = 1; v <= 4; ++v) EXPECT_NEAR(u(v, 2, 1) + u(v, 3, 1), u(v, 1, 1), 2e-5 * 100) << v;
    }
    EXPECT_GT(err[0] / err[1], c.lo);
    EXPECT_LT(err[0] / err[1], c.hi);
    EXPECT_GT(err[1] / err[2], c.lo);
    EXPECT_LT(err[1] / err[2], c.hi);
  }
}

TEST_F(Toy, JohansenIsOneEulerStep) {
  std::string e;
  run_pass("euler", 1, {1}, e);
  EXPECT_FLOAT_EQ(u(1, 1, 1), kXa);
  EXPECT_FLOAT_EQ(u(3, 1, 1), 0.5f * kXa + 2.0f * kXb);
}

TEST_F(Toy, GraggExtrapolatedWithTheAccuracyFile) {
  const std::vector<int32_t> mstsl = {2, 4, 6};
  std::string e;
  for (int32_t p = 1; p <= 3; ++p) run_pass("gragg", p, mstsl, e);
  const int32_t xac = open_text("toy.xac", true);
  XacState x;
  x.XACUN = xac;
  x.XACOPN = 1;
  x.XACSEL = 1;
  x.XACCNT = counts;
  SimresPlacement sp;
  Store<char> mvx;
  mvx.take(MBNCOL);
  float extrapolated[NCOL + 1] = {0, 0, 0, 0};
  float y[NCOL + 1] = {0, 0, 0, 0};
  {
    Capture cap;
    for (int32_t col : {2, 3, 1}) {
      KMPEXT(1, 3, 3, 4, MBNCOL, tbcol, mstsl, MMSBT, 2, col, mst, "gragg", 4, names, counts, types, NT, nplev, 0, x,
             1, 1, mvx, sp, ext, pnd, end, 0, 0, 0, 0, e);
      ASSERT_FALSE(is_err(e)) << e << cap.text();
      extrapolated[col] = ext(1);
      y[col] = ext(3);
    }
  }
  close(xac);
  EXPECT_EQ(x.XACWRT, 1);
  // The file judged y to 4 figures (CX) and the other results to 6; the
  // extrapolated values agree with the closed form at least that well.
  EXPECT_EQ(x.NFIGL[4], 1);
  EXPECT_EQ(x.NFIGL[6], 3);
  EXPECT_LT(std::fabs(y[1] - kExactY) / std::fabs(kExactY), 5e-4);
  EXPECT_NEAR(extrapolated[1], kXa, 5e-6 * kXa);
  EXPECT_NEAR(ext(2), kXb, 5e-6 * 20);
  EXPECT_NEAR(ext(4), 50.0, 5e-6 * 50);
  EXPECT_NEAR(y[2] + y[3], y[1], 1e-4);
  EXPECT_EQ(end(3), y[1]);  // one subinterval: the end solution is the result
  testing::expect_golden_file(std::string(NOVEK_TEST_DATA) + "/golden/toy_gragg.xac",
                              testing::file_text(file("toy.xac")));
}

}  // namespace
}  // namespace novek
