// The products of the dense factorisation go to the library whole, one call
// each, whatever their size, before the program has prepared the library
// and after. Every call the program makes of the library's matrix product
// is recorded (the test program is linked with the product wrapped,
// fixedblas.h), so the choice shows in the calls: one call of the whole
// shape. The sizes below are written out, not taken from the program.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "sparselu/blaslibrary.h"
#include "sparselu/fixedblas.h"

namespace {

struct Call {
  int32_t m, n, k;
};

std::vector<Call> g_calls;

void record(int32_t m, int32_t n, int32_t k) { g_calls.push_back({m, n, k}); }

// The widths of the library calls one trailing_product of M x N (inner
// dimension 3) makes; every call has all M rows and the whole inner
// dimension, and the result is C - A B.
std::vector<int32_t> call_widths(int32_t M, int32_t N) {
  const int32_t K = 3;
  std::vector<float> A(size_t(M) * K), B(size_t(K) * N, 1.0f), C(size_t(M) * N, 10.0f);
  for (size_t i = 0; i < A.size(); ++i) A[i] = float(i % 5);  // rows sum to 0..12 over K
  g_calls.clear();
  novek::sparsetest::watch_products(record);
  novek::sparse::trailing_product(M, N, K, A.data(), M, B.data(), K, C.data(), M);
  novek::sparsetest::watch_products(nullptr);
  std::vector<int32_t> widths;
  for (const Call& c : g_calls) {
    EXPECT_EQ(c.m, M);
    EXPECT_EQ(c.k, K);
    widths.push_back(c.n);
  }
  // Column j of C is 10 - (row sum of A); a few columns spread across it.
  for (int32_t j : {0, N / 2, N - 1}) {
    for (int32_t i : {0, M / 3, M - 1}) {
      float sum = 0;
      for (int32_t l = 0; l < K; ++l) sum += A[size_t(l) * M + i];
      EXPECT_EQ(C[size_t(j) * M + i], 10.0f - sum) << "row " << i << ", column " << j;
    }
  }
  return widths;
}

std::string shape(int32_t M, int32_t N) { return std::to_string(M) + " x " + std::to_string(N); }

// Large products (2^20 elements of the result and more, wide or narrow),
// one just below, and small ones.
const int32_t kShapes[][2] = {{1024, 1024}, {4096, 300}, {8129, 129}, {1023, 1025},
                              {8192, 128},  {16384, 100}, {40, 200}};

TEST(ProductChoice, EveryProductWholeOnceTheLibraryIsPrepared) {
  ASSERT_TRUE(novek::sparse::prepare_dense_kernels());
  for (const auto& [M, N] : kShapes) EXPECT_EQ(call_widths(M, N), std::vector<int32_t>{N}) << shape(M, N);
}

// Before the program has prepared the library (the kernels' own tests) the
// same. The child process starts afresh.
TEST(ProductChoice, EveryProductWholeBeforeTheLibraryIsPrepared) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        bool whole = true;
        for (const auto& [M, N] : kShapes) whole = whole && call_widths(M, N) == std::vector<int32_t>{N};
        std::exit(whole && !::testing::Test::HasFailure() ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
