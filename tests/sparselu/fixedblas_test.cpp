// The test program's fixed-order BLAS routines, which the pinned tests
// multiply through: each gives the library's result within rounding, for
// every form the sparse kernels use and the others it takes, and the
// factorisation's calls reach them.
#include "sparselu/fixedblas.h"

#include <gtest/gtest.h>
#include <cblas.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "sparselu/ma48run.h"
#include "sparselu/matgen.h"

namespace novek::sparsetest {
namespace {

std::vector<float> values(size_t n, uint32_t seed) { return lcgValues(n, seed); }

// A dominant diagonal for a triangular matrix.
void dominant(std::vector<float>& a, int32_t n, int32_t lda) {
  for (int32_t i = 0; i < n; ++i) a[size_t(i) * lda + i] = 4.0f + float(i % 3);
}

// The library's result and the loops' on the same inputs: the largest
// difference relative to the largest magnitude of the result.
double apart(const std::function<void(std::vector<float>&)>& call, const std::vector<float>& start) {
  std::vector<float> lib = start, own = start;
  call(lib);
  {
    const FixedOrderBlas fixed;
    call(own);
  }
  double big = 0, d = 0;
  for (size_t i = 0; i < lib.size(); ++i) {
    big = std::max(big, double(std::fabs(lib[i])));
    d = std::max(d, double(std::fabs(lib[i] - own[i])));
  }
  EXPECT_GT(big, 0.0);
  return d / big;
}

TEST(FixedOrderBlas, EachRoutineGivesTheLibrarysResultWithinRounding) {
  const int32_t m = 37, n = 29, k = 23, ld = 41;
  const std::vector<float> A = values(size_t(ld) * 41, 1), B = values(size_t(ld) * 41, 2), C = values(size_t(ld) * 41, 3);
  std::vector<float> T = values(size_t(ld) * 41, 4);
  dominant(T, 41, ld);
  const int64_t before = fixed_order_calls();
  for (const CBLAS_TRANSPOSE ta : {CblasNoTrans, CblasTrans})
    for (const CBLAS_TRANSPOSE tb : {CblasNoTrans, CblasTrans})
      for (const float beta : {1.0f, 0.0f, -0.5f}) {
        const std::string what = "product " + std::to_string(ta) + " " + std::to_string(tb) + " " + std::to_string(beta);
        EXPECT_LT(apart([&](std::vector<float>& c) {
                    cblas_sgemm(CblasColMajor, ta, tb, m, n, k, -1.5f, A.data(), ld, B.data(), ld, beta, c.data(), ld);
                  }, C), 1e-5) << what;
      }
  for (const CBLAS_UPLO uplo : {CblasLower, CblasUpper})
    for (const CBLAS_TRANSPOSE ta : {CblasNoTrans, CblasTrans})
      for (const CBLAS_DIAG diag : {CblasUnit, CblasNonUnit}) {
        const std::string what = "triangular " + std::to_string(uplo) + " " + std::to_string(ta) + " " + std::to_string(diag);
        // (a unit diagonal taken as stored would be far from dominant: the
        // test matrix's entries off it are small enough either way)
        EXPECT_LT(apart([&](std::vector<float>& b) {
                    cblas_strsm(CblasColMajor, CblasLeft, uplo, ta, diag, m, n, 0.75f, T.data(), ld, b.data(), ld);
                  }, B), 1e-4) << what;
        EXPECT_LT(apart([&](std::vector<float>& x) {
                    cblas_strsv(CblasColMajor, uplo, ta, diag, m, T.data(), ld, x.data(), 1);
                  }, B), 1e-4) << what;
        EXPECT_LT(apart([&](std::vector<float>& x) {
                    cblas_strsv(CblasColMajor, uplo, ta, diag, m / 3, T.data(), ld, x.data(), 3);
                  }, B), 1e-4) << what << ", stride 3";
      }
  for (const CBLAS_TRANSPOSE ta : {CblasNoTrans, CblasTrans})
    for (const int32_t inc : {1, 2, ld}) {
      const std::string what = "matrix-vector " + std::to_string(ta) + " stride " + std::to_string(inc);
      EXPECT_LT(apart([&](std::vector<float>& y) {
                  cblas_sgemv(CblasColMajor, ta, m, n, -1.0f, A.data(), ld, B.data(), inc, 1.0f, y.data(), inc);
                }, C), 1e-5) << what;
    }
  for (const int32_t inc : {1, 3, -2}) {
    EXPECT_LT(apart([&](std::vector<float>& y) { cblas_saxpy(200, -0.3f, A.data(), inc, y.data(), inc); }, C), 1e-6)
        << "axpy stride " << inc;
    std::vector<float> dot(2);
    for (int pass = 0; pass < 2; ++pass) {
      std::unique_ptr<FixedOrderBlas> fixed(pass == 1 ? new FixedOrderBlas : nullptr);
      dot[size_t(pass)] = cblas_sdot(200, A.data(), inc, B.data(), std::abs(inc));
    }
    EXPECT_NEAR(dot[1], dot[0], 1e-5) << "dot stride " << inc;
  }
  // 12 products, 8 x 3 triangular solves, 6 matrix-vector products, 3
  // axpys and 3 dot products by the loops.
  EXPECT_EQ(fixed_order_calls() - before, 12 + 24 + 6 + 3 + 3);
  EXPECT_FALSE(fixed_order_blas());
}

// A fill-heavy factorisation and its solve under the loops make calls of
// them, and none of the library's rounding routines: the same bits as the
// plain loops on any processor, whatever OPENBLAS_CORETYPE says.
TEST(FixedOrderBlas, TheFactorisationsCallsReachTheLoops) {
  const Triplets t = fillHeavyCge(600, 60, 3);
  auto factorised = [&](bool fixed, int64_t& calls) {
    std::unique_ptr<FixedOrderBlas> f(fixed ? new FixedOrderBlas : nullptr);
    Ma48Run r(t);
    const int64_t before = fixed_order_calls();
    EXPECT_GE(r.analyseFactorise(), 0);
    const auto s = r.solve(std::vector<float>(size_t(t.n), 1.0f), 1);
    calls = fixed_order_calls() - before;
    return s.x;
  };
  int64_t withLoops = 0, withLibrary = 0;
  const std::vector<float> own = factorised(true, withLoops), lib = factorised(false, withLibrary);
  EXPECT_GT(withLoops, 0);
  EXPECT_EQ(withLibrary, 0);
  double big = 0, d = 0;
  for (size_t i = 0; i < own.size(); ++i) {
    big = std::max(big, double(std::fabs(lib[i])));
    d = std::max(d, double(std::fabs(lib[i] - own[i])));
  }
  EXPECT_LT(d / big, 1e-2);
}

}  // namespace
}  // namespace novek::sparsetest
