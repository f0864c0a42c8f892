// The products of the dense factorisation's trailing updates, small and
// large, with leading dimensions beyond the blocks: the result is C - A B.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "sparselu/blaslibrary.h"
#include "sparselu/matgen.h"

namespace {

using novek::sparse::trailing_product;

std::vector<float> values(size_t n, uint32_t seed) { return novek::sparsetest::lcgValues(n, seed); }

struct Shape {
  int32_t m, n, k;
};

class TrailingProduct : public ::testing::TestWithParam<Shape> {};

TEST_P(TrailingProduct, GivesTheProduct) {
  const Shape s = GetParam();
  // Leading dimensions larger than the blocks, as in the factorisation.
  const int32_t lda = s.m + 5, ldb = s.k + 3, ldc = s.m + 5;
  const std::vector<float> A = values(size_t(lda) * s.k, 1), B = values(size_t(ldb) * s.n, 2);
  const std::vector<float> C0 = values(size_t(ldc) * s.n, 3);
  std::vector<float> C = C0;
  trailing_product(s.m, s.n, s.k, A.data(), lda, B.data(), ldb, C.data(), ldc);
  // Against the product in double precision, element by element; the rows
  // between M and the leading dimension untouched.
  double worst = 0;
  for (int32_t j = 0; j < s.n; ++j) {
    for (int32_t i = 0; i < s.m; ++i) {
      double want = C0[size_t(j) * ldc + i];
      for (int32_t l = 0; l < s.k; ++l) want -= double(A[size_t(l) * lda + i]) * B[size_t(j) * ldb + l];
      worst = std::max(worst, std::fabs(want - C[size_t(j) * ldc + i]));
    }
    for (int32_t i = s.m; i < ldc; ++i) ASSERT_EQ(C[size_t(j) * ldc + i], C0[size_t(j) * ldc + i]);
  }
  EXPECT_LT(worst, 1e-5 * s.k);
}

// Products of more than 2^20 elements of the result, wide and narrow,
// smaller ones, and an inner dimension of 1.
INSTANTIATE_TEST_SUITE_P(Shapes, TrailingProduct,
                         ::testing::Values(Shape{1200, 933, 32}, Shape{900, 512, 17}, Shape{9000, 127, 32},
                                           Shape{257, 1153, 1}),
                         [](const ::testing::TestParamInfo<Shape>& i) {
                           return std::to_string(i.param.m) + "x" + std::to_string(i.param.n) + "x" +
                                  std::to_string(i.param.k);
                         });

}  // namespace
