// Dense LU of the full part of a block, with rejection of columns whose
// largest remaining magnitude is not above the tolerance: a vector kernel,
// and a blocked kernel (matrix-vector work inside a block of columns,
// triangular solve and matrix product for the rest) whose single-block form
// is the matrix-vector kernel.
#include <algorithm>
#include <cmath>

#include "sparselu/blas.h"
#include "sparselu/blaslibrary.h"
#include "sparselu/ma50.h"

namespace novek {

namespace {

// Column-major one-based element (i, j).
inline float& el(float* a, int32_t lda, int32_t i, int32_t j) {
  return a[(int64_t(j) - 1) * lda + (i - 1)];
}

// Exchange of rows i1 and i2 over columns c1..c2.
inline void swapRows(float* a, int32_t lda, int32_t i1, int32_t i2, int32_t c1, int32_t c2) {
  if (i1 == i2 || c2 < c1) return;
  cblas_sswap(c2 - c1 + 1, &el(a, lda, i1, c1), lda, &el(a, lda, i2, c1), lda);
}

// The row exchanges of pivots i1..i2 (row i with row FPIV(i), in that
// order) over columns c1..c2, one column at a time: the same exchanges as
// whole rows one after another, reading each column once.
inline void applyExchanges(float* a, int32_t lda, const int32_t* fpiv, int32_t i1, int32_t i2,
                           int32_t c1, int32_t c2) {
  for (int32_t c = c1; c <= c2; ++c) {
    float* const col = &el(a, lda, 1, c) - 1;  // col[i] = element (i, c)
    for (int32_t i = i1; i <= i2; ++i) {
      const int32_t p = fpiv[i - 1];
      if (p != i) std::swap(col[i], col[p]);
    }
  }
}

inline void swapColumns(float* a, int32_t lda, int32_t m, int32_t j1, int32_t j2) {
  if (j1 == j2 || m < 1) return;
  cblas_sswap(m, &el(a, lda, 1, j1), 1, &el(a, lda, 1, j2), 1);
}

inline void zeroFrom(float* a, int32_t lda, int32_t m, int32_t i, int32_t j) {
  for (int32_t r = i; r <= m; ++r) el(a, lda, r, j) = 0.0f;
}

// The largest magnitude of column j from row j down: FPIV(j) and whether it
// is above the tolerance.
inline bool choosePivot(float* a, int32_t lda, int32_t m, int32_t j, float tol, int32_t* fpiv) {
  const int32_t p = j - 1 + sparse::isamax(m - j + 1, &el(a, lda, j, j));
  fpiv[j - 1] = p;
  return std::fabs(el(a, lda, p, j)) > tol;
}

inline void scaleBelow(float* a, int32_t lda, int32_t m, int32_t j) {
  if (j < m) cblas_sscal(m - j, 1.0f / el(a, lda, j, j), &el(a, lda, j + 1, j), 1);
}

}  // namespace

void MA50E(int32_t M, int32_t N, float* A, int32_t LDA, float PIVTOL, int32_t* FPIV,
           int32_t& RANK) {
  int32_t j = 1;
  int32_t last = N;  // last column not yet processed
  for (int32_t s = 1; s <= N; ++s) {
    bool ok = false;
    if (j <= M) {
      for (int32_t i = 1; i < j && i < M; ++i)
        cblas_saxpy(M - i, -el(A, LDA, i, j), &el(A, LDA, i + 1, i), 1, &el(A, LDA, i + 1, j), 1);
      ok = choosePivot(A, LDA, M, j, PIVTOL, FPIV);
    }
    if (!ok) {
      if (j <= M) zeroFrom(A, LDA, M, j, j);
      swapColumns(A, LDA, M, j, last);
      FPIV[last - 1] = -j;
      --last;
      continue;
    }
    swapRows(A, LDA, j, FPIV[j - 1], 1, last);
    scaleBelow(A, LDA, M, j);
    ++j;
  }
  RANK = j - 1;
}

void MA50F(int32_t M, int32_t N, float* A, int32_t LDA, float PIVTOL, int32_t* FPIV,
           int32_t& RANK) {
  MA50G(M, N, A, LDA, std::max(N, 1), PIVTOL, FPIV, RANK);
}

void MA50G(int32_t M, int32_t N, float* A, int32_t LDA, int32_t NB, float PIVTOL,
           int32_t* FPIV, int32_t& RANK) {
  const int32_t bs = std::max(NB, 1);
  int32_t j = 1, last = N;
  int32_t b1 = 1, b2 = std::min(N, bs);
  for (int32_t s = 1; s <= N; ++s) {
    bool ok = false;
    if (j <= M) {
      if (j > b1)
        cblas_sgemv(CblasColMajor, CblasNoTrans, M - j + 1, j - b1, -1.0f, &el(A, LDA, j, b1),
                    LDA, &el(A, LDA, b1, j), 1, 1.0f, &el(A, LDA, j, j), 1);
      ok = choosePivot(A, LDA, M, j, PIVTOL, FPIV);
    }
    if (!ok) {
      if (j <= M) zeroFrom(A, LDA, M, j, j);
      swapColumns(A, LDA, M, j, last);
      FPIV[last - 1] = -j;
      if (last > b2) {
        // The column brought in comes from beyond the block: give it the
        // block's row exchanges so far and its U entries in the block rows.
        applyExchanges(A, LDA, FPIV, b1, j - 1, j, j);
        if (j > b1)
          cblas_strsv(CblasColMajor, CblasLower, CblasNoTrans, CblasUnit, j - b1,
                      &el(A, LDA, b1, b1), LDA, &el(A, LDA, b1, j), 1);
      } else {
        --b2;
      }
      --last;
    } else {
      swapRows(A, LDA, j, FPIV[j - 1], b1, b2);
      scaleBelow(A, LDA, M, j);
      if (j < b2 && j > b1)
        cblas_sgemv(CblasColMajor, CblasTrans, j - b1, b2 - j, -1.0f, &el(A, LDA, b1, j + 1),
                    LDA, &el(A, LDA, j, b1), LDA, 1.0f, &el(A, LDA, j, j + 1), LDA);
      ++j;
    }
    if (j > b2) {
      // End of the block: its row exchanges for the other columns, then the
      // U rows of the remaining columns and the update of the trailing part.
      applyExchanges(A, LDA, FPIV, b1, j - 1, 1, b1 - 1);
      applyExchanges(A, LDA, FPIV, b1, j - 1, b2 + 1, last);
      const int32_t nrem = last - b2, kb = j - b1;
      if (nrem > 0 && kb > 0) {
        cblas_strsm(CblasColMajor, CblasLeft, CblasLower, CblasNoTrans, CblasUnit, kb, nrem,
                    1.0f, &el(A, LDA, b1, b1), LDA, &el(A, LDA, b1, b2 + 1), LDA);
        if (j <= M)
          sparse::trailing_product(M - j + 1, nrem, kb, &el(A, LDA, j, b1), LDA, &el(A, LDA, b1, b2 + 1),
                                   LDA, &el(A, LDA, j, b2 + 1), LDA);
      }
      b1 = j;
      b2 = std::min(last, j + bs - 1);
    }
  }
  RANK = j - 1;
}

void MA50H(bool TRANS, int32_t M, int32_t N, const float* A, int32_t LDA,
           const int32_t* FPIV, float* X, int32_t ICNTL5) {
  int32_t rank = 0;
  for (int32_t k = 1; k <= std::min(M, N); ++k) {
    if (FPIV[k - 1] < 1) break;
    rank = k;
  }
  auto at = [&](int32_t i, int32_t j) { return A[(int64_t(j) - 1) * LDA + (i - 1)]; };
  const float* a11 = A;
  auto lowerSolve = [&](bool trans) {
    if (rank < 1) return;
    if (ICNTL5 >= 1) {
      cblas_strsv(CblasColMajor, CblasLower, trans ? CblasTrans : CblasNoTrans, CblasUnit,
                  rank, a11, LDA, X, 1);
      return;
    }
    if (!trans) {
      for (int32_t k = 1; k < rank; ++k)
        if (X[k - 1] != 0.0f) cblas_saxpy(rank - k, -X[k - 1], &A[(int64_t(k) - 1) * LDA + k], 1, &X[k], 1);
    } else {
      for (int32_t k = rank - 1; k >= 1; --k)
        X[k - 1] -= cblas_sdot(rank - k, &A[(int64_t(k) - 1) * LDA + k], 1, &X[k], 1);
    }
  };
  auto upperSolve = [&](bool trans) {
    if (rank < 1) return;
    if (ICNTL5 >= 1) {
      cblas_strsv(CblasColMajor, CblasUpper, trans ? CblasTrans : CblasNoTrans, CblasNonUnit,
                  rank, a11, LDA, X, 1);
      return;
    }
    if (!trans) {
      for (int32_t k = rank; k >= 2; --k) {
        if (X[k - 1] == 0.0f) continue;
        X[k - 1] /= at(k, k);
        cblas_saxpy(k - 1, -X[k - 1], &A[(int64_t(k) - 1) * LDA], 1, X, 1);
      }
      X[0] /= at(1, 1);
    } else {
      X[0] /= at(1, 1);
      for (int32_t k = 2; k <= rank; ++k)
        X[k - 1] = (X[k - 1] - cblas_sdot(k - 1, &A[(int64_t(k) - 1) * LDA], 1, X, 1)) / at(k, k);
    }
  };
  if (!TRANS) {
    for (int32_t k = 1; k <= rank; ++k) std::swap(X[k - 1], X[FPIV[k - 1] - 1]);
    lowerSolve(false);
    upperSolve(false);
    for (int32_t k = rank + 1; k <= N; ++k) X[k - 1] = 0.0f;
    for (int32_t k = rank + 1; k <= N; ++k) std::swap(X[k - 1], X[-FPIV[k - 1] - 1]);
  } else {
    for (int32_t k = N; k >= rank + 1; --k) std::swap(X[k - 1], X[-FPIV[k - 1] - 1]);
    upperSolve(true);
    lowerSolve(true);
    for (int32_t k = rank + 1; k <= M; ++k) X[k - 1] = 0.0f;
    for (int32_t k = rank; k >= 1; --k) std::swap(X[k - 1], X[FPIV[k - 1] - 1]);
  }
}

}  // namespace novek
