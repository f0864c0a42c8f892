// In-place permutation of a matrix held as consecutive row lists.
#pragma once

#include <cstdint>

namespace novek {

// The NZ entries of an order-N matrix are held as consecutive row lists
// (values A, column indices ICN, row lengths ILEN). On return row i holds the
// former row |IP[i-1]|, each column index c has become the position j with
// |IQ[j-1]| = c, and ILEN holds the lengths in the new row order.
// IW: 2*N integers of work, IWZ: NZ integers. Nothing happens when N or NZ
// is below 1.
void MC22A(int32_t N, int32_t* ICN, float* A, int32_t NZ, int32_t* ILEN, const int32_t* IP,
           const int32_t* IQ, int32_t* IW, int32_t* IWZ);

}  // namespace novek
