// The number of threads of the BLAS library that does the dense work of the
// sparse LU.
//
// Left to itself, the library starts one thread per core and shares calls
// among them from quite small sizes on. The products and solves the dense
// kernels hand it are small (a rank-32 update of a few thousand rows at
// most), so a team of threads costs more to wake than its share of the work
// is worth, and the threads waiting for work burn CPU time that a shared
// machine's other work needs. The program therefore runs the library on
// one thread unless the user has set a count. A thread count also changes
// the rounding of the results, so each setting gives results of its own,
// the same from run to run.
#pragma once

#include <cstdint>

namespace novek::sparse {

// The thread count the user set in the environment, read as the library
// reads it when it starts: the first of OPENBLAS_NUM_THREADS,
// GOTO_NUM_THREADS and OMP_NUM_THREADS whose value begins with a positive
// number (after blanks); 0 when none does (the library then starts one
// thread per core).
int32_t user_blas_threads();

// Runs the library on one thread unless the user set a count, which stays
// in force. Called once by the program before any dense work.
void use_default_blas_threads();

}  // namespace novek::sparse
