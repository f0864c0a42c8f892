// Sparse Gaussian elimination of a block lower triangular matrix: the
// elimination kernel of the MA28 family.
#pragma once

#include <cstdint>
#include <string>

namespace novek {

struct Ma30eBlock {
  int32_t LP = 6;       // message unit, set by the MA28 drivers; not written to
  bool ABTSTR = true;   // structurally singular: stop with -1
  bool ABTNUM = true;   // numerically singular: stop with -2
  bool ABTSPC = false;  // stop with -5 rather than give up the finished factors
};
struct Ma30gBlock {
  float PIVRAT = 0.0001f;  // pivot ratio below which MA30BX reports a row
  float MINRAT = 0.0f;     // smallest pivot ratio found by MA30BX
};
struct Ma30iBlock {
  float DRPTOL = 0.0f;     // entries of smaller magnitude are dropped
  float BIG = 0.0f;        // largest magnitude met in the elimination (kept when LBIG)
  int32_t NDRPD = 0;       // entries dropped by the last MA30AX
  int32_t MAXSRC = 32768;  // search limit of the pivot search
  bool LBIG = true;        // keep BIG
};
struct Ma30ctBlock {
  int32_t IRNCP = 0;   // compressions of the column file
  int32_t ICNCP = 0;   // compressions of the row file
  int32_t NRANK = 0;   // rank
  int32_t MINIRN = 0;  // column-file length that would have sufficed
  int32_t MINICN = 0;  // row-file length that would have sufficed
};
struct Ma30hBlock {
  float RSDMAX = 0.0f;  // residual measure of the last MA30C
};
inline Ma30eBlock MA30E;
inline Ma30gBlock MA30G;
inline Ma30iBlock MA30I;
inline Ma30ctBlock MA30CT;
inline Ma30hBlock MA30H;

// Restores the initial values of MA30E, MA30G and MA30I.
void BDMA30();

// Factorises the diagonal blocks of the matrix left by MC23AX (diagonal
// blocks by rows from A/ICN[IPART(2)], ILEN per row, IP marking block ends)
// by threshold-Markowitz elimination. On return the factors lie in
// A/ICN[IPART(1) .. IPART(2)] by rows in pivot order (LROWL L entries, the
// pivot, the U entries; column indices are pivot positions); ILEN, LROWL, IP
// and IQ are in pivot order, IQ negative at singular pivots. U is clamped in
// place to [0, 0.9999]. IFLAG: 0, 1 or 2 (structurally or numerically
// singular, factors usable) or an error below 0. The eight N-integer work
// arrays must be distinct. ERRMES is set only when a message cannot be
// written.
void MA30AX(int32_t N, int32_t* ICN, float* A, int32_t LICN, int32_t* ILEN, int32_t* LROWL,
            int32_t* IPART, int32_t* IP, int32_t* IQ, int32_t* IRN, int32_t LIRN,
            int32_t* LENCOL, int32_t* IHEAD, int32_t* IPREVR, int32_t* INEXTR, int32_t* IPREVC,
            int32_t* INEXTC, int32_t* IRSTRT, int32_t* ICSTRT, float& U, int32_t& IFLAG,
            std::string& ERRMES);

// Refactorises with the pivot sequence and factor pattern of MA30AX, the new
// values already in place; START is the position of the first factor row.
// W: N reals, IW: N integers. IFLAG: 0, a row whose pivot ratio fell below
// PIVRAT (the smallest, MINRAT its ratio), or minus the row at which the
// pivots cannot be reused.
void MA30BX(int32_t N, int32_t* ICN, float* A, int32_t LICN, const int32_t* ILEN,
            const int32_t* LROWL, int32_t START, const int32_t* IP, const int32_t* IQ, float* W,
            int32_t* IW, int32_t& IFLAG, std::string& ERRMES);

// Solves with the factors (MODSOL = 1) or their transpose (any other value):
// X is the right-hand side in and the solution out; W: N reals.
void MA30C(int32_t N, const int32_t* ICN, const float* A, int32_t LICN, const int32_t* ILEN,
           const int32_t* LROWL, const int32_t* LOFFD, const int32_t* IPART, const int32_t* IP,
           const int32_t* IQ, float* X, float* W, int32_t MODSOL);

// Compresses the lists held in positions START..TOP of ICN (and of A when
// WITHVALUES): POINTERS[0..COUNT-1] are the list starts (lists starting
// outside the region are left alone; empty lists must not point into it).
// The lists are packed at the top in their order; START becomes the lowest
// occupied position (TOP + 1 when none).
void MA30D(float* A, int32_t* ICN, int32_t* POINTERS, int32_t COUNT, int32_t& START, int32_t TOP,
           bool WITHVALUES);

}  // namespace novek
