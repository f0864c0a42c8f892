// Block triangular ordering of a square sparsity pattern.
//
// The pattern is held as row lists: row i is ICN[IPOS[i-1]-1 ..
// IPOS[i-1]+ILEN[i-1]-2], holding 1-based column numbers. Rows may lie
// anywhere in ICN, in any order, with gaps; a column may occur twice in a
// row. All results count from 1. The caller supplies every work array; the
// transversal search of a large pattern (order 4096 or more) also packs its
// row and column state into arrays of its own, about seven integers per
// order, and works in the caller's arrays alone when they cannot be had.
#pragma once

#include <cstdint>

namespace novek {

// Maximum transversal. IMATCH[j-1] = the row moved to row position j, so
// that (IMATCH(j), j) is an entry for every matched column j; NDIAG = the
// number of matched columns (N exactly when the pattern is structurally
// nonsingular). When NDIAG < N the unmatched columns still receive the free
// rows, in increasing order, so IMATCH is always a full permutation.
// IW: 4*N integers of work. LICN only dimensions ICN.
void MC21A(int32_t N, const int32_t* ICN, int64_t LICN, const int32_t* IPOS,
           const int32_t* ILEN, int32_t* IMATCH, int32_t& NDIAG, int32_t* IW);

// The work routine of MC21A, with the four work sections passed apart.
void MC21B(int32_t N, const int32_t* ICN, int64_t LICN, const int32_t* IPOS,
           const int32_t* ILEN, int32_t* IMATCH, int32_t& NDIAG, int32_t* PR,
           int32_t* ARP, int32_t* CV, int32_t* OUT);

// Strong components of a pattern whose diagonal is zero-free: a symmetric
// permutation to block lower triangular form. IORDER[k-1] = the row and
// column of the given matrix placed at position k; IBLOCK[b-1] = the
// position of the first row of block b, b = 1..NBLK (the last block ends at
// N). Blocks are numbered in the order they are completed; the root of a
// block is its last row. IW: 3*N integers of work.
void MC13D(int32_t N, const int32_t* ICN, int64_t LICN, const int32_t* IPOS,
           const int32_t* ILEN, int32_t* IORDER, int32_t* IBLOCK, int32_t& NBLK,
           int32_t* IW);

// The work routine of MC13D: low values, node numbers and predecessors.
void MC13E(int32_t N, const int32_t* ICN, int64_t LICN, const int32_t* IPOS,
           const int32_t* ILEN, int32_t* IORDER, int32_t* IBLOCK, int32_t& NBLK,
           int32_t* LOWL, int32_t* NUMB, int32_t* PREV);

}  // namespace novek
