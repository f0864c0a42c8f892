// Accumulation of step solutions: Euler, midpoint and Gragg rules by type
// of variable, subtotal columns compounding with the total, the warning
// about percentage-change variables and the non-positive-levels flag.
// Expected values are worked by hand from the accumulation rules.
#include <string>
#include <vector>

#include "msframe.h"
#include "multistep/accumulate.h"

namespace novek {
namespace {

using mstest::Capture;
using mstest::count_of;
using mstest::is_err;

// Two columns (total and one subtotal), three passes.
class Accumulate : public mstest::MsTest {
 protected:
  void SetUp() override {
    mstest::MsTest::SetUp();
    mst.take(MBNCOL * 2 * 3);
    lst.take(MBNCOL * 2);
    ful.take(MBNCOL);
  }
  // One solve of column k with the step values s (one per component).
  void solve(int32_t kstepa, int32_t stepct, int32_t k, const std::vector<float>& s, std::string& e,
             int32_t pass = 1) {
    for (size_t i = 0; i < s.size(); ++i) ful.v[i] = s[i];
    KMCBSL(MBNCOL, tbcol, 3, mst, pass, ful, lst, static_cast<int32_t>(counts.size()), counts, types, names, NT,
           method, kstepa, stepct, nstep, 0, nplev, 1, 1, k, e);
  }
  float u(int64_t i, int32_t k, int32_t p = 1) const { return at3(mst, MBNCOL, 2, i, k, p); }

  static constexpr int32_t MBNCOL = 6;
  Store<float> mst, lst, ful;
  int32_t tbcol = 0, nplev = 0, nstep = 2;
  std::vector<int32_t> counts = {1, 1, 1};
  std::string types = "pcn";
  std::vector<std::string> names = {"xp             ", "xc             ", "xn             "};
  NamingTables NT;
  std::string method = "euler ";
};

TEST_F(Accumulate, RulesByMethodAndType) {
  struct Case {
    const char* method;
    int32_t nstep;
    std::vector<std::vector<float>> steps;  // per step: p, c, n values
    std::vector<float> expect;              // p, c, n after the last step
  } cases[] = {
      {"euler", 2, {{10, 10, 10}, {10, 10, 7}}, {21, 20, 7}},
      {"euler", 3, {{10, 1, 1}, {10, 1, 2}, {10, 1, 3}}, {33.1f, 3, 3}},
      {"midpt", 2, {{1, 1, 1}, {3, 3, 3}}, {0 + 2 * 3 + 2 * 3 * 1 / 100.0f, 6, 3}},
      {"gragg", 2, {{1, 1, 1}, {3, 3, 3}, {5, 5, 5}}, {0, (1 + 6 + 5) / 2.0f, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method);
    method = c.method;
    nstep = c.nstep;
    std::string e;
    int32_t n = 0;
    for (const auto& s : c.steps) {
      ++n;
      solve(n, n, 1, s, e);
      ASSERT_FALSE(is_err(e)) << e;
    }
    EXPECT_EQ(tbcol, 3);
    if (std::string(c.method) == "gragg") {
      // p: leapfrog to 6.06 (m = 1), then (m + u + s + s u / 100) / 2 with
      // m = 1, u = 6.06, s = 5.
      const double up = 0 + 2.0 * 3 + 2.0 * 3 * 1 / 100.0;
      EXPECT_FLOAT_EQ(u(1, 1), static_cast<float>((1 + up + 5 + 5 * up / 100.0) / 2.0));
    } else {
      EXPECT_FLOAT_EQ(u(1, 1), c.expect[0]);
    }
    EXPECT_FLOAT_EQ(u(2, 1), c.expect[1]);
    EXPECT_FLOAT_EQ(u(3, 1), c.expect[2]);
  }
}

TEST_F(Accumulate, FirstSolveOfAPassCopiesAndClearsTheLeapfrogMemory) {
  method = "midpt";
  std::string e;
  solve(1, 1, 2, {4, 5, 6}, e);
  solve(1, 1, 1, {7, 8, 9}, e);
  solve(2, 2, 1, {1, 1, 1}, e);
  // Pass 2 starts again: copies in plane 2, LSTSOL back to 0.
  solve(1, 1, 1, {3, 2, 1}, e, 2);
  EXPECT_FALSE(is_err(e));
  EXPECT_EQ(u(1, 2), 4.0f);
  EXPECT_EQ(u(3, 2), 6.0f);
  EXPECT_EQ(u(1, 1, 2), 3.0f);
  EXPECT_EQ(u(2, 1, 2), 2.0f);
  EXPECT_EQ(at3(lst, MBNCOL, 2, 1, 1, 1), 0.0f);
  EXPECT_FLOAT_EQ(u(1, 1, 1), 0.0f + 2.0f + 2.0f * 7.0f / 100.0f);  // plane 1 untouched by pass 2
}

TEST_F(Accumulate, SubtotalsCompoundWithTheTotalAndAddUp) {
  // Two subtotals of one percentage-change component, step values a and b,
  // total a + b: subtotal j grows by s_j (1 + t / 100) with t the total
  // before the step, so the subtotals keep adding up to the total.
  counts = {1};
  types = "p";
  mst.take(MBNCOL * 3 * 3);
  lst.take(MBNCOL * 3);
  auto col = [&](int32_t kstepa, int32_t k, float s, std::string& e) {
    ful.v[0] = s;
    KMCBSL(MBNCOL, tbcol, 3, mst, 1, ful, lst, 1, counts, types, names, NT, method, kstepa, kstepa, 3, 0, nplev, 2, 2, k,
           e);
  };
  std::string e;
  const float a[3] = {2, 3, 4}, b[3] = {5, -1, 6};
  for (int32_t step = 1; step <= 3; ++step) {
    col(step, 2, a[step - 1], e);
    col(step, 3, b[step - 1], e);
    col(step, 1, a[step - 1] + b[step - 1], e);
  }
  EXPECT_FALSE(is_err(e));
  // Total: 7, then 7 + 2 + 0.14 = 9.14, then 9.14 + 10 + 0.914 = 20.054.
  EXPECT_NEAR(at3(mst, MBNCOL, 3, 1, 1, 1), 20.054, 1e-4);
  // Subtotal 1: 2, 2 + 3 x 1.07 = 5.21, 5.21 + 4 x 1.0914 = 9.5756.
  EXPECT_NEAR(at3(mst, MBNCOL, 3, 1, 2, 1), 9.5756, 1e-4);
  EXPECT_NEAR(at3(mst, MBNCOL, 3, 1, 2, 1) + at3(mst, MBNCOL, 3, 1, 3, 1), at3(mst, MBNCOL, 3, 1, 1, 1), 1e-4);
}

TEST_F(Accumulate, ChangeVariableWarning) {
  counts = {1};
  types = "p";
  struct Case {
    float t;
    bool warns;
  } cases[] = {{1.0e3f, false}, {1.99e4f, false}, {2.0e4f, true}, {3.0e4f, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.t);
    std::string e;
    int32_t before = 0;
    WQWRN("hm", before);
    solve(1, 1, 1, {c.t}, e);
    Capture cap;
    solve(2, 2, 1, {c.t}, e);
    const std::string out = cap.text();
    int32_t after = 0;
    WQWRN("hm", after);
    EXPECT_EQ(count_of(out, "%%WARNING. Should \"xp\" be a \"Variable (Change)\" in the KELVO file?"), c.warns ? 1 : 0)
        << out;
    EXPECT_EQ(after - before, c.warns ? 1 : 0);
    EXPECT_EQ(e.rfind("W-Should xp              be a Change variable?", 0) == 0, c.warns) << e;
  }
}

TEST_F(Accumulate, NonPositiveLevelsFlag) {
  counts = {1};
  types = "p";
  mst.take(MBNCOL * 3 * 3);
  lst.take(MBNCOL * 3);
  struct Case {
    const char* method;
    float sub, total;  // step-2 values of the subtotal column 2 and the total
    int32_t flag;
  } cases[] = {
      {"euler", -150, 10, 1},  // the Euler subtotal reaching -100 sets it
      {"midpt", -150, 10, 0},  // with the leapfrog rules only the total counts
      {"midpt", 10, -150, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method);
    method = c.method;
    nplev = 0;
    std::string e;
    ful.v[0] = 10;
    for (int32_t k : {2, 1})
      KMCBSL(MBNCOL, tbcol, 3, mst, 1, ful, lst, 1, counts, types, names, NT, method, 1, 1, 2, 0, nplev, 2, 2, k, e);
    ful.v[0] = c.sub;
    KMCBSL(MBNCOL, tbcol, 3, mst, 1, ful, lst, 1, counts, types, names, NT, method, 2, 2, 2, 0, nplev, 2, 2, 2, e);
    ful.v[0] = c.total;
    KMCBSL(MBNCOL, tbcol, 3, mst, 1, ful, lst, 1, counts, types, names, NT, method, 2, 2, 2, 0, nplev, 2, 2, 1, e);
    EXPECT_FALSE(is_err(e)) << e;
    EXPECT_EQ(nplev, c.flag);
  }
}

TEST_F(Accumulate, ErrorsOfTypeAndArithmetic) {
  types = "pcq";
  std::string e;
  solve(1, 1, 1, {1, 2, 3}, e);
  EXPECT_FALSE(is_err(e));  // the first solve copies whatever the type
  Capture cap;
  solve(2, 2, 1, {1, 2, 3}, e);
  EXPECT_EQ(e, "E-Not implemented");
  EXPECT_NE(cap.text().find("  unspecified type is not yet implemented."), std::string::npos);
  types = "pcn";
  e.clear();
  solve(1, 1, 1, {3.0e38f, 3.0e38f, 1}, e);
  solve(2, 2, 1, {3.0e38f, 3.0e38f, 1}, e);
  EXPECT_EQ(e, "E-Arithmetic problem encountered during routine KMCBSL");
}

}  // namespace
}  // namespace novek
