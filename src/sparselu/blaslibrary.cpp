#include "sparselu/blaslibrary.h"

#include <cstdlib>

#include "sparselu/blas.h"

namespace novek::sparse {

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
  return ready;
}

void trailing_product(int32_t M, int32_t N, int32_t K, const float* A, int32_t LDA, const float* B,
                      int32_t LDB, float* C, int32_t LDC) {
  cblas_sgemm(CblasColMajor, CblasNoTrans, CblasNoTrans, M, N, K, -1.0f, A, LDA, B, LDB, 1.0f, C, LDC);
}

}  // namespace novek::sparse
