// Single-precision BLAS through its standard C interface, with the
// one-based column-major conventions of the sparse kernels.
#pragma once

#include <cblas.h>

#include <cstdint>

namespace novek::sparse {

// Position (from 1) of the first entry of largest magnitude among n values;
// 0 when n < 1.
inline int32_t isamax(int32_t n, const float* x) {
  if (n < 1) return 0;
  return int32_t(cblas_isamax(n, x, 1)) + 1;
}

}  // namespace novek::sparse
