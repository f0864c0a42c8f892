// The threads of the dense work of the sparse LU.
//
// Left to itself, the BLAS library starts one thread per core and shares
// calls among them from quite small sizes on. Most products and solves the
// dense kernels hand it are small, so a team of threads costs more to wake
// than its share of the work is worth, and its threads waiting for work
// burn CPU time that a shared machine's other work needs. Unless the user
// has set a count, the program therefore runs the library on one thread
// and shares out only the large matrix products of the dense
// factorisation itself: each is cut into column slabs of a fixed width,
// and the slabs are multiplied on as many threads as the machine has
// processors to spare, each by the library on one thread. The slabs do
// not depend on the number of threads, so neither do the results: a run
// gives the same results however busy the machine is. A count the user sets is the library's to use; results then differ
// in their last figures from one count to another, and are the same from
// run to run with the same count.
#pragma once

#include <cstdint>

namespace novek::sparse {

// The most threads a large product is shared among, whatever the
// processors the machine has.
inline constexpr int32_t kMaxProductThreads = 64;
// A product of at least this many elements of the result is cut into slabs
// of kSlabColumns columns (the last one narrower).
inline constexpr int64_t kLargeProduct = int64_t{1} << 20;
inline constexpr int32_t kSlabColumns = 128;

// The thread count the user set in the environment, read as the library
// reads it when it starts: the first of OPENBLAS_NUM_THREADS,
// GOTO_NUM_THREADS and OMP_NUM_THREADS whose value begins with a positive
// number (after blanks); 0 when none does (the library then starts one
// thread per core).
int32_t user_blas_threads();

// Runs the library on one thread, and the large products as above, unless
// the user set a count, which stays in force. Called once by the program
// before any dense work.
void use_default_blas_threads();

// C := C - A B for the column-major M x K matrix A, K x N matrix B and
// M x N matrix C (leading dimensions LDA, LDB, LDC): one call of the
// library, or, where the program chose the threads and the product is
// large, the slabs above.
void trailing_product(int32_t M, int32_t N, int32_t K, const float* A, int32_t LDA, const float* B,
                      int32_t LDB, float* C, int32_t LDC);

// The large product of trailing_product, its slabs shared among THREADS
// threads (the caller and THREADS - 1 helpers): the same results for every
// count.
void slab_product(int32_t threads, int32_t M, int32_t N, int32_t K, const float* A, int32_t LDA,
                  const float* B, int32_t LDB, float* C, int32_t LDC);

}  // namespace novek::sparse
