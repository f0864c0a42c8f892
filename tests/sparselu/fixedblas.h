// The BLAS routines the sparse kernels call, done by the test program itself
// in a fixed order of operations when a test asks for it.
//
// The library picks its kernels for the processor it runs on (or as
// OPENBLAS_CORETYPE says), and those kernels sum in other orders and use
// fused multiply-adds or not, so the last bits of whatever passes through
// it differ from one processor family to another. A test program that pins
// such bits links fixedblas.cmake's wrappers: every call the program's
// libraries make of the rounding routines below (matrix product,
// triangular solves, matrix-vector product, axpy, dot product) goes through
// them, and while a FixedOrderBlas lives they are done by plain loops of
// the test program's own, in the order of the reference definitions
// (column by column, each sum from its first term to its last, no fused
// multiply-add), which give the same bits on every processor; otherwise
// the call goes on to the library. Exchanges, scaling by one number and
// the search for the largest magnitude are exact in any kernel and always
// go to the library.
#pragma once

#include <cstdint>

namespace novek::sparsetest {

// The routines above done by the test program's loops for its lifetime.
// Not nested across threads: the tests use it on one thread.
class FixedOrderBlas {
 public:
  FixedOrderBlas();
  ~FixedOrderBlas();
  FixedOrderBlas(const FixedOrderBlas&) = delete;
  FixedOrderBlas& operator=(const FixedOrderBlas&) = delete;
};

// Whether the loops are in force.
bool fixed_order_blas();

// Calls OBSERVER with M, N and K of every matrix product the program's
// libraries ask for, before it is done (nullptr: none).
void watch_products(void (*observer)(int32_t m, int32_t n, int32_t k));

// The number of calls of the routines above that the loops have done.
int64_t fixed_order_calls();

}  // namespace novek::sparsetest
