// Row and column scaling by least squares on the logarithms.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "sparselu/lines.h"
#include "sparselu/matgen.h"
#include "sparselu/scaling.h"

namespace novek {
namespace {

using sparsetest::Triplets;

// Runs the least-squares scaling routines MC29A and MC19AX on small triplet matrices and checks
// the row and column logarithms they return. Two wrappers supply the work arrays and gather the
// factors and the error flag in one struct, so a test can put both routines through the same
// checks. The factors are natural logarithms, and the triplet indices count from 1.
struct Logs {
  std::vector<float> r, c;
  int32_t ifail = -99;
};

Logs mc29(const Triplets& t, int32_t m, int32_t n) {
  Logs l;
  // The fill of 7 shows whether the routine writes its results: a zero found later must have been
  // stored by the call. The minimum length of 1 keeps the arrays non-empty when a test passes a
  // dimension of 0.
  l.r.assign(std::max(m, 1), 7.0f);
  l.c.assign(std::max(n, 1), 7.0f);
  std::vector<float> wk(2 * std::max(m, 1) + 3 * std::max(n, 1));
  MC29A(m, n, t.ne(), t.a.data(), t.irn.data(), t.jcn.data(), l.r.data(), l.c.data(), wk.data(),
        0, l.ifail);
  return l;
}

Logs mc19(const Triplets& t) {
  Logs l;
  l.r.assign(t.n, 7.0f);
  l.c.assign(t.n, 7.0f);
  std::vector<float> wk(5 * t.n);
  std::string errmes;
  MC19AX(t.n, t.ne(), t.a.data(), t.irn.data(), t.jcn.data(), l.r.data(), l.c.data(), wk.data(),
         errmes);
  EXPECT_EQ(errmes, "");
  // MC19AX has no flag argument; its result is read from the shared MC19B state, so it must be
  // fetched before another call replaces it. The errmes check above holds for a refused matrix
  // too.
  l.ifail = MC19B().IFAIL;
  return l;
}

// Spread of log10 magnitudes of the scaled entries.
double spread(const Triplets& t, const Logs& l) {
  double lo = 1e30, hi = -1e30;
  for (int32_t k = 0; k < t.ne(); ++k) {
    // A zero has no finite logarithm and would make the spread infinite.
    if (t.a[k] == 0.0f) continue;
    const double v = std::log10(std::fabs(t.a[k])) +
                     (l.r[t.irn[k] - 1] + l.c[t.jcn[k] - 1]) / std::log(10.0);
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  return hi - lo;
}

TEST(Scaling, UnitEntriesNeedNoScaling) {
  Triplets t;
  t.n = 3;
  t.add(1, 1, 1.0f);
  t.add(2, 3, -1.0f);
  t.add(3, 2, 1.0f);
  t.add(1, 2, 1.0f);
  for (const Logs& l : {mc29(t, 3, 3), mc19(t)}) {
    EXPECT_EQ(l.ifail, 0);
    for (float v : l.r) EXPECT_EQ(v, 0.0f);
    for (float v : l.c) EXPECT_EQ(v, 0.0f);
  }
}

TEST(Scaling, DiagonalBecomesUnit) {
  Triplets t;
  t.n = 4;
  const float d[4] = {1e-4f, 250.0f, -3.0f, 1e5f};
  for (int32_t i = 1; i <= 4; ++i) t.add(i, i, d[i - 1]);
  for (const Logs& l : {mc29(t, 4, 4), mc19(t)}) {
    // Only the sum of the two logarithms is fixed by a lone entry, not its split: for 250 it must
    // be near -5.52.
    for (int32_t i = 0; i < 4; ++i)
      EXPECT_NEAR(l.r[i] + l.c[i], -std::log(std::fabs(d[i])), 1e-4);
  }
}

TEST(Scaling, WideMagnitudesAreNarrowed) {
  const Triplets t = sparsetest::wideMagnitudes(sparsetest::diagDominant(300, 5, 3), 4);
  const Logs a = mc29(t, t.n, t.n), b = mc19(t);
  // Zero logarithms mean factors of 1, so this is the spread of the unscaled entries, in decades.
  const double before = spread(t, Logs{std::vector<float>(t.n, 0.0f), std::vector<float>(t.n, 0.0f), 0});
  EXPECT_GT(before, 8.0);
  EXPECT_LT(spread(t, a), before / 3);
  for (int32_t i = 0; i < t.n; ++i) {
    EXPECT_EQ(a.r[i], b.r[i]);
    EXPECT_EQ(a.c[i], b.c[i]);
  }
}

TEST(Scaling, EmptyRowsZeroEntriesAndOutOfRange) {
  Triplets t;
  t.n = 3;
  t.add(1, 1, 4.0f);
  t.add(1, 3, 0.0f);  // ignored, but counts in the threshold
  t.add(3, 3, 16.0f);
  const Logs l = mc29(t, 3, 3);
  EXPECT_EQ(l.ifail, 0);
  EXPECT_EQ(l.r[1], 0.0f);  // row 2 has no usable entry
  EXPECT_EQ(l.c[1], 0.0f);
  // MC29A ignores an entry out of range; MC19AX refuses the matrix.
  Triplets o = t;
  o.add(4, 1, 2.0f);
  const Logs l2 = mc29(o, 3, 3);
  EXPECT_EQ(l2.ifail, 0);
  testing::internal::CaptureStdout();
  const Logs l3 = mc19(o);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(l3.ifail, 3);
  // Every line with the terminal's blank in front; the new-line escape
  // before the last line gives a blank line of its own.
  EXPECT_EQ(out, sparsetest::textLines({"  MC19 ERROR. ELEMENT    4 IS IN ROW    4 AND COL    1", "  ",
                                        "  Error return 3 from MC19."}));
  // The factors are not computed: all logarithms zero (factors 1).
  for (float v : l3.r) EXPECT_EQ(v, 0.0f);
}

TEST(Scaling, ArgumentErrors) {
  Triplets t;
  t.n = 2;
  t.add(1, 1, 2.0f);
  EXPECT_EQ(mc29(t, 0, 2).ifail, -1);
  EXPECT_EQ(mc29(t, 2, 0).ifail, -1);
  Triplets e;
  e.n = 2;
  // The matrix is also without entries, yet the dimension error -1 comes before -2.
  EXPECT_EQ(mc29(e, 0, 0).ifail, -1);
  EXPECT_EQ(mc29(e, 2, 2).ifail, -2);
  testing::internal::CaptureStdout();
  Triplets z;
  std::vector<float> r(1), c(1), wk(5);
  std::string errmes;
  MC19AX(0, 0, nullptr, nullptr, nullptr, r.data(), c.data(), wk.data(), errmes);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            sparsetest::textLines({"  ", "  Error return 1 from MC19."}));
  EXPECT_EQ(MC19B().IFAIL, 1);
}

}  // namespace
}  // namespace novek
