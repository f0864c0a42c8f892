// The LHS triplet store: the entries (value, row, column) of the left-hand
// side of each step's linear system, with its allocation, its enlargement
// with a probed margin, and its growth within a step through the overflow
// work file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "modules/alloc.h"

namespace novek {

struct Kmmnz {
  Store<float> EQCOEF;   // MMNZ1 entries
  Store<int32_t> EQROW;  // MMNZ entries
  Store<int32_t> EQCOL;  // MMNZ1 entries
  int32_t EQNZ = 0;      // entries produced in the current assembly (may exceed MMNZ)
  int32_t MMNZ = 0;
  int32_t MMNZ1 = 0;
  int32_t MMNZ48 = 0;    // smaller of MMNZ and MMNZ1
};

extern Kmmnz KMMNZ;

// ACTION "p" allocates the store at exactly N1, N2; "d" frees it and
// allocates it again at exactly N1, N2; "e" frees it and allocates it again
// with a margin found by probing (factors 1.2, 1.1, 1.05 of single precision,
// the store ending midway between the request and the first probe that
// fitted). N1 (capacity of EQROW) must not exceed N2 (EQCOL, EQCOEF). The
// contents are never kept.
void ALLMNZ(std::string_view ACTION, int32_t N1, int32_t N2, std::string& ERRMES);

// N x F formed exactly and truncated toward zero (the capacities of one
// attempt of ALLMNZ).
int64_t truncated_product(int32_t N, float F);

}  // namespace novek
