// Kernels of the default sparse solver for one sparse block: pivot choice
// (analyse), factorisation with dense kernels for the full part, and solve.
// All arrays are caller-owned, their element 1 at the pointer given;
// indices and positions count from 1. Nothing is allocated.
#pragma once

#include <cstdint>

namespace novek {

// Pivot order of an M x N matrix held by columns (IQ(j) = first position of
// column j in A/IRN, the columns following each other from position 1 to
// NE). CNTL: 4 reals, ICNTL: 7 integers, INFO: 7 integers. On exit IP(i) is
// the position of row i, IQ(k) the column at position k, CPREV(j) the
// position of column j, NP the number of columns handled in sparse form.
void MA50A(int32_t M, int32_t N, int32_t NE, int32_t LA, float* A, int32_t* IRN,
           int32_t* JCN, int32_t* IQ, const float* CNTL, const int32_t* ICNTL,
           int32_t* IP, int32_t& NP, int32_t* CHEAD, int32_t* RCOUNT, int32_t* RPREV,
           int32_t* RNEXT, int32_t* RMARK, int32_t* IFIRST, int32_t* CCOUNT,
           int32_t* CPREV, int32_t* CNEXT, int32_t* INFO, float& RINFO);

// Compression of one storage area of NLIST lists (starts LSTART, lengths
// LCOUNT; a list takes part only when its start is positive and its length
// nonzero). Moves the values too when MOVEVALUES. FREE (first free position)
// is updated.
void MA50D(int32_t LA, float* A, int32_t* IND, int32_t* LSTART, const int32_t* LCOUNT,
           int32_t NLIST, int32_t& FREE, bool MOVEVALUES);

// Factorisation of an M x N block whose columns are in pivot order (IQ(1) > 0:
// IQ(k) = the column at position k). JOB 1 first factorisation, 2 the same
// pattern with the stored pivots, 3 as 1 keeping stored pivots where
// acceptable. Factors go to FVAL/IRNF (LFACT long), IPTRL, IPTRU.
// WRK: M reals (zero on entry), IWRK: 2N + M integers.
void MA50B(int32_t M, int32_t N, int32_t NE, int32_t JOB, const float* A,
           const int32_t* IRN, const int32_t* ICOLST, const float* CNTL,
           const int32_t* ICNTL, int32_t* IP, const int32_t* IQ, int32_t NP,
           int32_t LFACT, float* FVAL, int32_t* IRNF, int32_t* IPTRL, int32_t* IPTRU,
           float* WRK, int32_t* IWRK, int32_t* INFO, float& RINFO);

// Dense LU with column rejection of an MFULL x NFULL matrix (leading
// dimension LDA): vector, matrix-vector and blocked (block size NB) kernels.
void MA50E(int32_t MFULL, int32_t NFULL, float* A, int32_t LDA, float PIVTOL,
           int32_t* FPIV, int32_t& RANK);
void MA50F(int32_t MFULL, int32_t NFULL, float* A, int32_t LDA, float PIVTOL,
           int32_t* FPIV, int32_t& RANK);
void MA50G(int32_t MFULL, int32_t NFULL, float* A, int32_t LDA, int32_t NB, float PIVTOL,
           int32_t* FPIV, int32_t& RANK);

// Solve with the factors of MA50B: A x = b, or A^T x = b when TRANS.
// X and WRK: max(M, N) reals each. B is not changed.
void MA50C(int32_t M, int32_t N, const int32_t* ICNTL, const int32_t* IQ, int32_t NP,
           bool TRANS, int32_t LFACT, const float* FVAL, const int32_t* IRNF,
           const int32_t* IPTRL, const int32_t* IPTRU, const float* B, float* X,
           float* WRK, int32_t* INFO);

// Dense solve with the factors of the dense kernels, in place on X.
void MA50H(bool TRANS, int32_t M, int32_t N, const float* A, int32_t LDA,
           const int32_t* FPIV, float* X, int32_t ICNTL5);

}  // namespace novek
