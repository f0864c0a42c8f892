// The fixed-order BLAS routines of the tests (fixedblas.h) and the wrappers
// that the link puts in place of the library's routines (fixedblas.cmake).
// Each loop follows the reference definition of its routine; the compiler
// may not reorder a floating-point sum nor contract a multiply and an add
// (-ffp-contract=off), so the bits are the same on every processor.
#include "sparselu/fixedblas.h"

#include <cblas.h>

#include <cstdio>
#include <cstdlib>

extern "C" {
void __real_cblas_sgemm(CBLAS_ORDER, CBLAS_TRANSPOSE, CBLAS_TRANSPOSE, blasint, blasint, blasint, float, const float*,
                        blasint, const float*, blasint, float, float*, blasint);
void __real_cblas_strsm(CBLAS_ORDER, CBLAS_SIDE, CBLAS_UPLO, CBLAS_TRANSPOSE, CBLAS_DIAG, blasint, blasint, float,
                        const float*, blasint, float*, blasint);
void __real_cblas_sgemv(CBLAS_ORDER, CBLAS_TRANSPOSE, blasint, blasint, float, const float*, blasint, const float*,
                        blasint, float, float*, blasint);
void __real_cblas_strsv(CBLAS_ORDER, CBLAS_UPLO, CBLAS_TRANSPOSE, CBLAS_DIAG, blasint, const float*, blasint, float*,
                        blasint);
void __real_cblas_saxpy(blasint, float, const float*, blasint, float*, blasint);
float __real_cblas_sdot(blasint, const float*, blasint, const float*, blasint);
}

namespace novek::sparsetest {
namespace {

int g_depth = 0;
int64_t g_calls = 0;
void (*g_observer)(int32_t, int32_t, int32_t) = nullptr;

[[noreturn]] void unsupported(const char* what) {
  std::fprintf(stderr, "fixed-order BLAS: %s is not done by the test program's loops\n", what);
  std::abort();
}

// Element (i, j) from 0 of a column-major matrix.
inline float at(const float* a, blasint lda, blasint i, blasint j) { return a[int64_t(j) * lda + i]; }
inline float& at(float* a, blasint lda, blasint i, blasint j) { return a[int64_t(j) * lda + i]; }

// Element i from 0 of a vector of n with increment inc (a negative
// increment runs from the far end, as the BLAS defines it).
inline int64_t pos(blasint n, blasint inc, blasint i) {
  return (inc >= 0 ? 0 : int64_t(1 - n) * inc) + int64_t(i) * inc;
}

// C := alpha op(A) op(B) + beta C, C m x n.
void gemm(CBLAS_TRANSPOSE ta, CBLAS_TRANSPOSE tb, blasint m, blasint n, blasint k, float alpha, const float* a,
          blasint lda, const float* b, blasint ldb, float beta, float* c, blasint ldc) {
  const bool transA = ta != CblasNoTrans, transB = tb != CblasNoTrans;
  auto opB = [&](blasint l, blasint j) { return transB ? at(b, ldb, j, l) : at(b, ldb, l, j); };
  for (blasint j = 0; j < n; ++j) {
    if (!transA) {
      // Column j: beta C(:, j), then each term (alpha op(B)(l, j)) A(:, l)
      // added in turn, l = 1, ..., k.
      if (beta == 0.0f) {
        for (blasint i = 0; i < m; ++i) at(c, ldc, i, j) = 0.0f;
      } else if (beta != 1.0f) {
        for (blasint i = 0; i < m; ++i) at(c, ldc, i, j) *= beta;
      }
      for (blasint l = 0; l < k; ++l) {
        const float t = alpha * opB(l, j);
        for (blasint i = 0; i < m; ++i) at(c, ldc, i, j) += t * at(a, lda, i, l);
      }
    } else {
      // Each element: the dot product summed from its first term.
      for (blasint i = 0; i < m; ++i) {
        float t = 0.0f;
        for (blasint l = 0; l < k; ++l) t += at(a, lda, l, i) * opB(l, j);
        at(c, ldc, i, j) = beta == 0.0f ? alpha * t : alpha * t + beta * at(c, ldc, i, j);
      }
    }
  }
}

// B := alpha inv(op(A)) B, A triangular m x m on the left, B m x n.
void trsm(CBLAS_UPLO uplo, CBLAS_TRANSPOSE ta, CBLAS_DIAG diag, blasint m, blasint n, float alpha, const float* a,
          blasint lda, float* b, blasint ldb) {
  const bool unit = diag == CblasUnit;
  // op(A) lower: forward substitution; upper: backward.
  const bool lower = (uplo == CblasLower) == (ta == CblasNoTrans);
  auto opA = [&](blasint i, blasint k) { return ta == CblasNoTrans ? at(a, lda, i, k) : at(a, lda, k, i); };
  for (blasint j = 0; j < n; ++j) {
    if (alpha != 1.0f)
      for (blasint i = 0; i < m; ++i) at(b, ldb, i, j) *= alpha;
    for (blasint s = 0; s < m; ++s) {
      const blasint k = lower ? s : m - 1 - s;
      if (!unit) at(b, ldb, k, j) /= opA(k, k);
      const float t = at(b, ldb, k, j);
      if (lower) {
        for (blasint i = k + 1; i < m; ++i) at(b, ldb, i, j) -= t * opA(i, k);
      } else {
        for (blasint i = 0; i < k; ++i) at(b, ldb, i, j) -= t * opA(i, k);
      }
    }
  }
}

// y := alpha op(A) x + beta y, A m x n.
void gemv(CBLAS_TRANSPOSE ta, blasint m, blasint n, float alpha, const float* a, blasint lda, const float* x,
          blasint incx, float beta, float* y, blasint incy) {
  const bool trans = ta != CblasNoTrans;
  const blasint lenx = trans ? m : n, leny = trans ? n : m;
  auto X = [&](blasint i) { return x[pos(lenx, incx, i)]; };
  auto Y = [&](blasint i) -> float& { return y[pos(leny, incy, i)]; };
  if (beta == 0.0f) {
    for (blasint i = 0; i < leny; ++i) Y(i) = 0.0f;
  } else if (beta != 1.0f) {
    for (blasint i = 0; i < leny; ++i) Y(i) *= beta;
  }
  if (!trans) {
    for (blasint j = 0; j < n; ++j) {
      const float t = alpha * X(j);
      for (blasint i = 0; i < m; ++i) Y(i) += t * at(a, lda, i, j);
    }
  } else {
    for (blasint j = 0; j < n; ++j) {
      float t = 0.0f;
      for (blasint i = 0; i < m; ++i) t += at(a, lda, i, j) * X(i);
      Y(j) += alpha * t;
    }
  }
}

// x := inv(op(A)) x, A triangular n x n.
void trsv(CBLAS_UPLO uplo, CBLAS_TRANSPOSE ta, CBLAS_DIAG diag, blasint n, const float* a, blasint lda, float* x,
          blasint incx) {
  const bool unit = diag == CblasUnit;
  auto X = [&](blasint i) -> float& { return x[pos(n, incx, i)]; };
  const bool lower = uplo == CblasLower;
  if (ta == CblasNoTrans) {
    // Column by column: each solved element taken out of the rest.
    for (blasint s = 0; s < n; ++s) {
      const blasint j = lower ? s : n - 1 - s;
      if (!unit) X(j) /= at(a, lda, j, j);
      const float t = X(j);
      if (lower) {
        for (blasint i = j + 1; i < n; ++i) X(i) -= t * at(a, lda, i, j);
      } else {
        for (blasint i = 0; i < j; ++i) X(i) -= t * at(a, lda, i, j);
      }
    }
  } else {
    // Element by element: the solved ones taken out of it in turn.
    for (blasint s = 0; s < n; ++s) {
      const blasint j = lower ? n - 1 - s : s;
      float t = X(j);
      if (lower) {
        for (blasint i = j + 1; i < n; ++i) t -= at(a, lda, i, j) * X(i);
      } else {
        for (blasint i = 0; i < j; ++i) t -= at(a, lda, i, j) * X(i);
      }
      if (!unit) t /= at(a, lda, j, j);
      X(j) = t;
    }
  }
}

}  // namespace

FixedOrderBlas::FixedOrderBlas() { ++g_depth; }
FixedOrderBlas::~FixedOrderBlas() { --g_depth; }

bool fixed_order_blas() { return g_depth > 0; }

void watch_products(void (*observer)(int32_t, int32_t, int32_t)) { g_observer = observer; }

int64_t fixed_order_calls() { return g_calls; }

}  // namespace novek::sparsetest

using novek::sparsetest::fixed_order_blas;
using novek::sparsetest::g_calls;
using novek::sparsetest::g_observer;
using novek::sparsetest::unsupported;

extern "C" {

void __wrap_cblas_sgemm(CBLAS_ORDER order, CBLAS_TRANSPOSE ta, CBLAS_TRANSPOSE tb, blasint m, blasint n, blasint k,
                        float alpha, const float* a, blasint lda, const float* b, blasint ldb, float beta, float* c,
                        blasint ldc) {
  if (g_observer != nullptr) g_observer(int32_t(m), int32_t(n), int32_t(k));
  if (!fixed_order_blas()) return __real_cblas_sgemm(order, ta, tb, m, n, k, alpha, a, lda, b, ldb, beta, c, ldc);
  if (order != CblasColMajor) unsupported("a row-major product");
  ++g_calls;
  novek::sparsetest::gemm(ta, tb, m, n, k, alpha, a, lda, b, ldb, beta, c, ldc);
}

void __wrap_cblas_strsm(CBLAS_ORDER order, CBLAS_SIDE side, CBLAS_UPLO uplo, CBLAS_TRANSPOSE ta, CBLAS_DIAG diag,
                        blasint m, blasint n, float alpha, const float* a, blasint lda, float* b, blasint ldb) {
  if (!fixed_order_blas()) return __real_cblas_strsm(order, side, uplo, ta, diag, m, n, alpha, a, lda, b, ldb);
  if (order != CblasColMajor || side != CblasLeft) unsupported("a row-major or right-hand triangular solve");
  ++g_calls;
  novek::sparsetest::trsm(uplo, ta, diag, m, n, alpha, a, lda, b, ldb);
}

void __wrap_cblas_sgemv(CBLAS_ORDER order, CBLAS_TRANSPOSE ta, blasint m, blasint n, float alpha, const float* a,
                        blasint lda, const float* x, blasint incx, float beta, float* y, blasint incy) {
  if (!fixed_order_blas()) return __real_cblas_sgemv(order, ta, m, n, alpha, a, lda, x, incx, beta, y, incy);
  if (order != CblasColMajor) unsupported("a row-major matrix-vector product");
  ++g_calls;
  novek::sparsetest::gemv(ta, m, n, alpha, a, lda, x, incx, beta, y, incy);
}

void __wrap_cblas_strsv(CBLAS_ORDER order, CBLAS_UPLO uplo, CBLAS_TRANSPOSE ta, CBLAS_DIAG diag, blasint n,
                        const float* a, blasint lda, float* x, blasint incx) {
  if (!fixed_order_blas()) return __real_cblas_strsv(order, uplo, ta, diag, n, a, lda, x, incx);
  if (order != CblasColMajor) unsupported("a row-major triangular solve");
  ++g_calls;
  novek::sparsetest::trsv(uplo, ta, diag, n, a, lda, x, incx);
}

void __wrap_cblas_saxpy(blasint n, float alpha, const float* x, blasint incx, float* y, blasint incy) {
  if (!fixed_order_blas()) return __real_cblas_saxpy(n, alpha, x, incx, y, incy);
  ++g_calls;
  if (n <= 0 || alpha == 0.0f) return;
  for (blasint i = 0; i < n; ++i)
    y[novek::sparsetest::pos(n, incy, i)] += alpha * x[novek::sparsetest::pos(n, incx, i)];
}

float __wrap_cblas_sdot(blasint n, const float* x, blasint incx, const float* y, blasint incy) {
  if (!fixed_order_blas()) return __real_cblas_sdot(n, x, incx, y, incy);
  ++g_calls;
  float t = 0.0f;
  for (blasint i = 0; i < n; ++i) t += x[novek::sparsetest::pos(n, incx, i)] * y[novek::sparsetest::pos(n, incy, i)];
  return t;
}

}  // extern "C"
