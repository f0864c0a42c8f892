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

// The capacities come from the Command file's settings and from the
// margins of the enlargement, far beyond the entries of a step as they may
// be: the arrays cost only the memory of the entries written (they start
// as zeros).
struct Kmmnz {
  ZeroedStore<float> EQCOEF;   // MMNZ1 entries
  ZeroedStore<int32_t> EQROW;  // MMNZ entries
  ZeroedStore<int32_t> EQCOL;  // MMNZ1 entries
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

// Makes the store hold the EQNZ entries of the current assembly and, when
// FLAG is nonzero, room for 2 x EQNZ + NEXTRA entries, keeping the entries:
// they go through the overflow work file open on IUNIT (binary sequential,
// one record of value, row and column per entry). When EQNZ exceeded MMNZ
// the first EQNZ - MMNZ records of that file hold the entries that did not
// fit; afterwards they come first, followed by the entries that were held.
// Debug option 95 (DBGOPT(95), of NDBG options) asks for memory reports
// before and after the enlargement.
void KMCMNZ(int32_t FLAG, int32_t NEXTRA, int32_t IUNIT, int32_t NDBG, const int32_t* DBGOPT,
            std::string& ERRMES);

// N x F formed exactly and truncated toward zero (the capacities of one
// attempt of ALLMNZ).
int64_t truncated_product(int32_t N, float F);

}  // namespace novek
