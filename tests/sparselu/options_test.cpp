// The default sparse solver under its less used controls: dropping, merged
// small blocks, columns pivoted last, the stored pivot order (JOB 3) and a
// rectangular matrix.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "sparselu/ma48.h"
#include "sparselu/ma48run.h"
#include "sparselu/matgen.h"

namespace novek {
namespace {

using sparsetest::Ma48Run;
using sparsetest::Triplets;

double residualOf(Ma48Run& r, const Triplets& t, int32_t job = 3) {
  std::vector<double> x(t.n, 1.0);
  const auto bd = sparsetest::multiply(t, x);
  const std::vector<float> b(bd.begin(), bd.end());
  const auto s = r.solve(b, job);
  EXPECT_EQ(s.info, 0);
  std::vector<double> xs(s.x.begin(), s.x.end());
  return sparsetest::scaledResidual(t, xs, bd);
}

TEST(Ma48Options, DropToleranceCountsAndForbidsReuse) {
  const Triplets t = sparsetest::plantedBlocks(300, 25, 6, 31);
  Ma48Run r(t);
  r.cntl[2] = 0.05f;
  ASSERT_GE(r.analyseFactorise(), 0);
  EXPECT_GT(r.info[5], 0);  // entries dropped
  EXPECT_EQ(r.factorise(2, t.a), -6);
}

TEST(Ma48Options, SmallBlocksMerged) {
  const Triplets t = sparsetest::plantedBlocks(200, 6, 4, 32);
  Ma48Run one(t), merged(t);
  merged.icntl[5] = 20;
  ASSERT_EQ(one.analyseFactorise(), 0);
  ASSERT_EQ(merged.analyseFactorise(), 0);
  const MA48Keep K(200, 200);
  const int32_t nb1 = one.keep[K.KBLOCK + 2], nb2 = merged.keep[K.KBLOCK + 2];
  EXPECT_LT(nb2, nb1);
  for (int32_t b = 1; b < nb2; ++b) EXPECT_GE(merged.keep[K.NBLOCK + 3 * b - 1], 20) << b;
  EXPECT_LT(residualOf(merged, t), 1e-5);
  ASSERT_EQ(merged.factorise(2, sparsetest::newValues(t, 0.1, 3).a), 0);
}

TEST(Ma48Options, ColumnsPivotedLast) {
  const Triplets t = sparsetest::diagDominant(120, 5, 33);
  Ma48Run r(t, 60 * t.ne());
  r.icntl[7] = 1;
  for (int32_t j = 0; j < 120; ++j) r.iw[j] = (j % 10 == 0) ? 0 : 1;
  ASSERT_GE(r.analyse(1, false), 0);
  const MA48Keep K(120, 120);
  const int32_t nb = r.keep[K.KBLOCK + 2];
  int32_t last = 0;
  for (int32_t b = 1; b <= nb; ++b) last += r.keep[K.KBLOCK + 3 * nb + b - 1];
  EXPECT_GT(last, 0);
  ASSERT_EQ(r.factorise(1, t.a), 0);
  EXPECT_LT(residualOf(r, t), 1e-5);
  ASSERT_EQ(r.factorise(2, t.a), 0);
  EXPECT_LT(residualOf(r, t), 1e-5);
}

TEST(Ma48Options, StoredPivotOrder) {
  const Triplets t = sparsetest::plantedBlocks(400, 30, 5, 34);
  // New values may move pivots of the stored order and take more room than
  // the factors of the old ones: the arrays have room to spare.
  Ma48Run r(t, 40 * t.ne());
  ASSERT_GE(r.analyse(1, false), 0);
  ASSERT_EQ(r.factorise(1, t.a), 0);
  const Triplets t2 = sparsetest::newValues(t, 0.3, 5);
  ASSERT_EQ(r.factorise(3, t2.a), 0);
  EXPECT_LT(residualOf(r, t2), 1e-5);
  ASSERT_EQ(r.factorise(2, t.a), 0);
  EXPECT_LT(residualOf(r, t), 1e-5);
}

TEST(Ma48Options, RectangularConsistentSystem) {
  // 5 x 3, full column rank; b = A x for x = (1, 2, 3).
  Triplets t;
  t.n = 5;
  const float v[5][3] = {{2, 0, 1}, {0, 3, 0}, {1, 1, 4}, {0, 0, 1}, {1, 0, 0}};
  for (int32_t i = 1; i <= 5; ++i)
    for (int32_t j = 1; j <= 3; ++j)
      if (v[i - 1][j - 1] != 0) t.add(i, j, v[i - 1][j - 1]);
  Ma48Run r(t, 200);
  r.m = 5;
  r.n = 3;
  r.resize();
  ASSERT_EQ(r.analyse(1, false), 0);
  ASSERT_EQ(r.factorise(1, t.a), 0);
  std::vector<float> b(5);
  for (int32_t i = 0; i < 5; ++i) b[i] = v[i][0] * 1 + v[i][1] * 2 + v[i][2] * 3;
  const auto s = r.solve(b, 1);
  ASSERT_EQ(s.info, 0);
  for (int32_t j = 0; j < 3; ++j) EXPECT_NEAR(s.x[j], j + 1.0, 1e-5);
}

}  // namespace
}  // namespace novek
