// Growth estimate of finished sparse factors.
#pragma once

#include <cstdint>

namespace novek {

// The factor rows are stored consecutively from element 1 of A and ICN, in
// pivot order: row i holds ILEN[i-1] entries, the first LROWL[i-1] of them L
// entries, then the pivot, then the U entries (column indices are pivot
// positions). WK[0] receives (largest sum of L magnitudes over the rows)
// times (largest U magnitude); WK[1..N-1] are left holding column maxima of
// U. WK: N reals.
void MC24A(int32_t N, const int32_t* ICN, const float* A, int64_t LICN, const int32_t* ILEN,
           const int32_t* LROWL, float* WK);

}  // namespace novek
