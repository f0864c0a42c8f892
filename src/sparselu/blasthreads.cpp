#include "sparselu/blasthreads.h"

#include <algorithm>
#include <cstdlib>

#include "sparselu/blas.h"

namespace novek::sparse {

namespace {
// The program has prepared the library: its large products go in slabs.
bool g_slabs = false;
}  // namespace

bool prepare_dense_kernels() {
  static const bool ready = [] {
    // (a block of this size comes straight from the system and goes back
    // to it when freed, so the library can have the same memory at once)
    void* p = std::malloc(static_cast<size_t>(kLibraryBuffer));
    if (p == nullptr) return false;
    std::free(p);
    float a = 1.0f, b = 1.0f, c = 0.0f;
    cblas_strsm(CblasColMajor, CblasLeft, CblasLower, CblasNoTrans, CblasUnit, 1, 1, 1.0f, &a, 1, &b, 1);
    cblas_sgemm(CblasColMajor, CblasNoTrans, CblasNoTrans, 1, 1, 1, -1.0f, &a, 1, &b, 1, 1.0f, &c, 1);
    return true;
  }();
  g_slabs = ready;
  return ready;
}

void slab_product(int32_t M, int32_t N, int32_t K, const float* A, int32_t LDA, const float* B, int32_t LDB,
                  float* C, int32_t LDC) {
  for (int32_t c0 = 0; c0 < N; c0 += kSlabColumns) {
    const int32_t n = std::min(kSlabColumns, N - c0);
    cblas_sgemm(CblasColMajor, CblasNoTrans, CblasNoTrans, M, n, K, -1.0f, A, LDA, B + int64_t(c0) * LDB, LDB, 1.0f,
                C + int64_t(c0) * LDC, LDC);
  }
}

void trailing_product(int32_t M, int32_t N, int32_t K, const float* A, int32_t LDA, const float* B,
                      int32_t LDB, float* C, int32_t LDC) {
  if (g_slabs && int64_t(M) * N >= kLargeProduct && N > kSlabColumns) {
    slab_product(M, N, K, A, LDA, B, LDB, C, LDC);
  } else {
    cblas_sgemm(CblasColMajor, CblasNoTrans, CblasNoTrans, M, N, K, -1.0f, A, LDA, B, LDB, 1.0f, C, LDC);
  }
}

}  // namespace novek::sparse
