// The default sparse solver: analysis (block triangular form and a pivot
// order in every diagonal block), factorisation and refactorisation with the
// same pivots, and solution with backward errors, iterative refinement and a
// forward error bound, for an M x N single-precision matrix given as NE
// (value, row, column) entries.
//
// Arrays are caller-owned and passed by their first element; the entry
// numbers in the comments count from 1 (CNTL(2) is CNTL[1]). Stored indices
// and positions count from 1. Nothing is allocated. Lengths:
//   CNTL 5 reals, ICNTL 9 integers, INFO 12 integers, RINFO 1 real;
//   A, IRN, JCN: LA (at least 2*NE);
//   KEEP: MA48KeepLength(M, N, ICNTL(6)) always suffices;
//   IW: MA48A 6M+3N, MA48B 2M+2N, MA48C max(M,N);
//   W: MA48B M, MA48C 4*max(M,N); ERROR 3.
//
// CNTL: (1) switch density to full processing, 0.5; (2) pivot threshold u,
// 0.1; (3) drop tolerance, 0; (4) zero-pivot tolerance, 0; (5) refinement
// decrease factor, 0.5.
// ICNTL: (1) error message unit, 0; (2) warning and listing unit, 0;
// (3) print level, 0; (4) pivot search limit, 3; (5) dense kernel block size,
// 32; (6) smallest diagonal block, 1; (7) stop on structural singularity, 1;
// (8) columns marked in IW to be pivoted last, 0; (9) refinement iterations,
// 10. Units are written only when positive.
#pragma once

#include <cstdint>
#include <string>

namespace novek {

// Sections of KEEP for an M x N matrix (offsets: KEEP(IPTRL + j) etc.).
struct MA48Keep {
  int64_t IPTRL, IPTRU, IPTRD, IPTRO, NBLOCK, MBLOCK, KBLOCK;
  MA48Keep(int32_t M, int32_t N)
      : IPTRL(int64_t(M) + N),
        IPTRU(int64_t(M) + 2 * int64_t(N)),
        IPTRD(int64_t(M) + 3 * int64_t(N)),
        IPTRO(int64_t(M) + 4 * int64_t(N) + 1),
        NBLOCK(int64_t(M) + 5 * int64_t(N)),
        MBLOCK(NBLOCK + 1),
        KBLOCK(NBLOCK + 2) {}
};

// A length of KEEP that always suffices.
int64_t MA48KeepLength(int32_t M, int32_t N, int32_t ICNTL6 = 1);

void MA48I(float* CNTL, int32_t* ICNTL);

// JOB 1 automatic pivot order with block triangular form, 2 the order given
// in KEEP(1..M+N), 3 diagonal pivots.
void MA48A(int32_t M, int32_t N, int32_t NE, int32_t JOB, int32_t LA, float* A, int32_t* IRN,
           int32_t* JCN, int32_t* KEEP, const float* CNTL, const int32_t* ICNTL, int32_t* IW,
           int32_t* INFO, float* RINFO);

// JOB 1 first factorisation, 2 same pattern and pivots as the previous call,
// 3 as 1 with the pivot order of the stored factors.
void MA48B(int32_t M, int32_t N, int32_t NE, int32_t JOB, int32_t LA, float* A, int32_t* IRN,
           const int32_t* JCN, int32_t* KEEP, const float* CNTL, const int32_t* ICNTL,
           float* W, int32_t* IW, int32_t* INFO, float* RINFO);

// JOB 1 solve, 2 with backward errors, 3 iterative refinement, 4 refinement
// and a forward error bound. RHS is overwritten when JOB >= 2.
void MA48C(int32_t M, int32_t N, bool TRANS, int32_t JOB, int32_t LA, const float* A,
           const int32_t* IRN, const int32_t* KEEP, const float* CNTL, const int32_t* ICNTL,
           float* RHS, float* X, float* ERROR, float* W, int32_t* IW, int32_t* INFO);

// Block solve through the block triangular form (B updated in place).
void MA48D(int32_t N, int32_t NS, int32_t LA, const float* F, const float* AA,
           const int32_t* IRNF, const int32_t* IRNA, const int32_t* IPTRD, const int32_t* IPTRO,
           int32_t NB, const int32_t* BTRIP, const int32_t* IPTRL, const int32_t* IPTRU, float* B,
           float* X, bool TRANS, const int32_t* ICNTL5, float* W);

// 1-norm estimate of a matrix available through products (reverse
// communication: KASE 1 asks for X := G X, 2 for X := G^T X, 0 done).
void MC41A(int32_t N, int32_t& KASE, float* X, float& EST, float* V, int32_t* ISGN);

// Whether the factors of a square matrix of order N, as MA48B left them
// and as a file may bring them back, are fit for MA48C and for a
// refactorisation with the same pivots: KEEP(1..NKEEP) holds two
// permutations, block orders adding up to N, gap-free pointers of the
// stored entries, rows of every stored entry in its block (or in an earlier
// block outside the diagonal blocks), and every block's factors, pointers,
// row and column numbers and full part within IRN(1..L) (FACTORS false:
// an analysis not yet factorised, the blocks' factors are not looked at).
// With JCN given, the NE entries' stored positions are checked too. Reads
// nothing beyond IRN(L) and KEEP(NKEEP); WHY names the first fault found.
bool MA48FactorsSound(int32_t N, int64_t L, const int32_t* IRN, int64_t NKEEP, const int32_t* KEEP,
                      bool FACTORS, int32_t NE, const int32_t* JCN, std::string& WHY);

// Single-precision machine constants (INUM 1..5).
float FD05A(int32_t INUM);

}  // namespace novek
