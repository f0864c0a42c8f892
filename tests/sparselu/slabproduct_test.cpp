// The large products of the dense factorisation, cut into column slabs:
// the result is C - A B.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "sparselu/blasthreads.h"

namespace {

using novek::sparse::kSlabColumns;
using novek::sparse::slab_product;

// Values in [-0.5, 0.5) from a small linear congruential sequence.
std::vector<float> values(size_t n, uint32_t seed) {
  std::vector<float> v(n);
  for (float& x : v) {
    seed = seed * 1664525u + 1013904223u;
    x = float(seed >> 8) / float(1u << 24) - 0.5f;
  }
  return v;
}

struct Shape {
  int32_t m, n, k;
};

class SlabProduct : public ::testing::TestWithParam<Shape> {};

TEST_P(SlabProduct, GivesTheProduct) {
  const Shape s = GetParam();
  // Leading dimensions larger than the blocks, as in the factorisation.
  const int32_t lda = s.m + 5, ldb = s.k + 3, ldc = s.m + 5;
  const std::vector<float> A = values(size_t(lda) * s.k, 1), B = values(size_t(ldb) * s.n, 2);
  const std::vector<float> C0 = values(size_t(ldc) * s.n, 3);
  std::vector<float> C = C0;
  slab_product(s.m, s.n, s.k, A.data(), lda, B.data(), ldb, C.data(), ldc);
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

// A last slab narrower than the rest, one of exactly the slab width, and a
// product of a single slab.
INSTANTIATE_TEST_SUITE_P(Shapes, SlabProduct,
                         ::testing::Values(Shape{1100, 7 * kSlabColumns + 37, 32}, Shape{900, 4 * kSlabColumns, 17},
                                           Shape{3000, kSlabColumns - 1, 32}, Shape{257, 9 * kSlabColumns + 1, 1}),
                         [](const ::testing::TestParamInfo<Shape>& i) {
                           return std::to_string(i.param.m) + "x" + std::to_string(i.param.n) + "x" +
                                  std::to_string(i.param.k);
                         });

}  // namespace
