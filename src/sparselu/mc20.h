// In-place sort of coordinate entries into groups by one of their indices.
#pragma once

#include <cstdint>

namespace novek {

// Sorts NENT entries (value A[k], carried index ICARRY[k], key ISKEY[k] +
// KOFFS in 1..NKEY) into groups of increasing key, moving values and carried
// indices together, in place. On return KSTART[g-1] is the position (from 1)
// of the first entry of group g (a key without entries gets the start of the
// next group) and every ISKEY[k] is -KOFFS: the keys are consumed. The order
// within a group follows the cycles of the sort, not the given order.
void MC20A(int32_t NKEY, int32_t NENT, float* A, int32_t* ICARRY, int32_t* KSTART,
           int32_t* ISKEY, int32_t KOFFS);

}  // namespace novek
