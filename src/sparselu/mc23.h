// Block lower triangular form for the MA28 family, and the message frame
// that the routines of that family share.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace novek {

// Shared block of the block-form routine.
struct Mc23Block {
  int32_t LP = 6;         // message unit, set by MA28AX; not read here
  int32_t NDIAG = 0;      // structural rank found in the last call
  int32_t NBLK = 0;       // number of diagonal blocks of the last call
  int32_t MAXBLK = 0;     // order of the largest diagonal block
  bool ABTSNG = false;    // refuse a structurally singular matrix
};
inline Mc23Block MC23B;

// Restores the initial values of MC23B.
void BDMC23();

// Brings the order-N matrix held as consecutive row lists from element 1 of
// A and ICN (lengths ILEN) to block lower triangular form and splits the
// storage: A/ICN[1 .. IPART(1)-1] the entries outside the diagonal blocks,
// row by row in the given row order with the given column indices (LOFFD of
// them per given row); A/ICN[IPART(2) .. LICN] the diagonal blocks, rows in
// the new order with new column indices (ILEN per new row). IP[i-1] is the
// given row at position i (negative at the last row of every block but the
// last) and IQ[j-1] the given column at position j. With a single block the
// whole matrix is moved to the end in its given order, IP and IQ are the
// identity and LOFFD[0] = -1. IPART[0] below 1 reports an error (-1
// structurally singular with ABTSNG set, -2 not enough room), with a line
// written; ERRMES is set only when that line cannot be written.
// IW: 5*N integers, IWR: 2*N integers.
void MC23AX(int32_t N, int32_t* ICN, float* A, int32_t LICN, int32_t* ILEN, int32_t* IPART,
            int32_t* IP, int32_t* IQ, int32_t* LOFFD, int32_t* IW, int32_t* IWR,
            std::string& ERRMES);

namespace sparse {

// A text blank-padded (or cut) to exactly the given width.
std::string padded(std::string_view text, size_t width);

}  // namespace sparse
}  // namespace novek
