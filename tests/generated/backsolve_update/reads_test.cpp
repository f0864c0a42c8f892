// What each backsolve and update routine reads of the coefficients: the
// backsolves exactly what their rows declare, the updates' loops nothing
// but their own coefficient. The check of the Table file's marks before a
// run takes the coefficients the steps after a solve need from there.
#include <cmath>
#include <limits>
#include <set>
#include <vector>

#include "generated/backsolve_update/fixture.h"
#include "generated/backsolve_update/frame.h"
#include "generated/backsolve_update/update.h"
#include "runctl/text.h"

namespace novek::bstest {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

class RoutineReads : public BacksolveTest {
 protected:
  void SetUp() override {
    BacksolveTest::SetUp();
    for (int32_t n = 1; n <= kNumCoefficients; ++n) {
      saved_c.push_back(NOVEK.C[static_cast<size_t>(n)].v);
      saved_cs.push_back(NOVEK.CS[static_cast<size_t>(n)]);
    }
  }
  // Every real coefficient holds its fixture values again.
  void restore() {
    for (int32_t n = 1; n <= kNumCoefficients; ++n) {
      NOVEK.C[static_cast<size_t>(n)].v = saved_c[static_cast<size_t>(n - 1)];
      NOVEK.CS[static_cast<size_t>(n)] = saved_cs[static_cast<size_t>(n - 1)];
    }
  }
  static bool is_real(int32_t n) {
    const Shape& s = coefficient_shape(n);
    return s.form != Form::none && s.elem == Elem::real;
  }
  // Real coefficient n made not-a-number in every element.
  static void poison(int32_t n) {
    if (coefficient_shape(n).form == Form::scalar)
      NOVEK.CS[static_cast<size_t>(n)] = kNaN;
    else
      for (float& x : NOVEK.C[static_cast<size_t>(n)].v) x = kNaN;
  }
  static bool holds_nan(const RealArray& a) {
    for (float x : a.v)
      if (std::isnan(x)) return true;
    return false;
  }
  // Whether any variable (any update array) holds a not-a-number.
  static bool variables_nan() {
    for (int32_t n = 1; n <= kNumVariables; ++n) {
      if (holds_nan(NOVEK.V[static_cast<size_t>(n)]) || std::isnan(NOVEK.VS[static_cast<size_t>(n)])) return true;
    }
    return false;
  }
  static bool update_nan(int32_t n) {
    return holds_nan(NOVEK.U[static_cast<size_t>(n)]) || std::isnan(NOVEK.US[static_cast<size_t>(n)]);
  }
  std::vector<std::vector<float>> saved_c;
  std::vector<float> saved_cs;
};

// With every real coefficient the row of a backsolve does not name made
// not-a-number, the routine computes numbers; with one it names made so,
// its variable holds a not-a-number. The integer switch C00055, the one
// integer a backsolve reads, changes the values of those that name it and
// of no other.
TEST_F(RoutineReads, EachBacksolveReadsTheCoefficientsItsRowDeclares) {
  size_t routines = 0;
  for (const bs::BacksolveGroup* g : {&bs::group_m00036(), &bs::group_m00037(), &bs::group_m00038()}) {
    for (const bs::Backsolve& b : g->members) {
      ++routines;
      const std::set<int32_t> declared(b.coefficients.begin(), b.coefficients.end());
      for (int32_t k : declared) EXPECT_TRUE(coefficient_shape(k).form != Form::none) << b.routine << " " << k;
      auto call = [&] {
        for (int32_t n = 1; n <= kNumVariables; ++n) fill_variable(n);
        b.loops();
      };
      for (int32_t n = 1; n <= kNumCoefficients; ++n)
        if (is_real(n) && !declared.count(n)) poison(n);
      call();
      EXPECT_FALSE(variables_nan()) << b.routine << " reads a coefficient its row does not declare";
      restore();
      for (int32_t k : declared) {
        if (!is_real(k)) continue;
        poison(k);
        call();
        EXPECT_TRUE(variables_nan()) << b.routine << " does not read C" << k << ", which its row declares";
        restore();
      }
      std::vector<std::vector<float>> with[2];
      for (int32_t w : {0, 1}) {
        C00055 = w;
        call();
        for (int32_t n = 1; n <= kNumVariables; ++n) with[w].push_back(NOVEK.V[static_cast<size_t>(n)].v);
      }
      EXPECT_EQ(with[0] != with[1], declared.count(55) == 1) << b.routine << " and the switch C00055";
    }
  }
  EXPECT_EQ(routines, 55u);
}

// The loops of an update routine read no coefficient but the one it
// updates (the frame hands that one to KMUDA): with every other real
// coefficient made not-a-number its update array holds numbers.
TEST_F(RoutineReads, EachUpdateReadsOnlyItsOwnCoefficient) {
  std::string e;
  SSALUC(RXINC5.MMNST, RXINC5.SSZ.data(), e);
  ASSERT_EQ(e, "");
  size_t routines = 0;
  for (const ud::UpdateGroup* g : {&ud::group_m00039(), &ud::group_m00040(), &ud::group_m00041()}) {
    for (const ud::Action& a : g->actions) {
      if (a.act != ud::Act::update) continue;
      ++routines;
      const ud::Update& r = *a.routine;
      for (int32_t n = 1; n <= kNumCoefficients; ++n)
        if (is_real(n) && n != r.n) poison(n);
      a.routine->loops();
      EXPECT_FALSE(update_nan(r.n)) << r.routine << " reads a coefficient other than C" << r.n;
      restore();
    }
  }
  EXPECT_EQ(routines, 63u);
}

}  // namespace
}  // namespace novek::bstest
