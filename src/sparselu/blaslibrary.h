// The dense work of the sparse LU and the BLAS library that does it.
//
// The library is the serial build: it starts no threads of its own, so a
// run starts under any limit of memory or of processes, and it is not made
// to be called from several threads at once (calls made so share its work
// buffers and give wrong results), so the program makes every call on the
// thread that factorises. The library takes one large work buffer at its
// first call of a matrix routine and keeps it; a buffer it cannot have it
// asks for again and again, for good. The program therefore has it taken
// as soon as a run is known to factorise (it simulates), before the run's
// costly work, and refuses the run when it cannot be had; a run that does
// not factorise never takes it.
#pragma once

#include <cstdint>

namespace novek::sparse {

// The bytes of the library's work buffer, with room for its alignment.
inline constexpr int64_t kLibraryBuffer = (int64_t{128} << 20) + (int64_t{64} << 10);

// Has the library take its work buffer, once, after making sure that
// kLibraryBuffer bytes can be had; false (and nothing called) when they
// cannot. Called by the program before the first factorisation of a run;
// later calls give the first answer.
bool prepare_dense_kernels();

// C := C - A B for the column-major M x K matrix A, K x N matrix B and
// M x N matrix C (leading dimensions LDA, LDB, LDC): one call of the
// library, whatever the size.
void trailing_product(int32_t M, int32_t N, int32_t K, const float* A, int32_t LDA, const float* B,
                      int32_t LDB, float* C, int32_t LDC);

}  // namespace novek::sparse
