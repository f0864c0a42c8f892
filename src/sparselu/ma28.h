// The MA28 family of sparse LU drivers: analyse and factorise a matrix
// given as (value, row, column) triplets, refactorise a matrix of the same
// pattern with the same pivots, and solve. The arrays are the caller's and
// are kept between the calls; the routines allocate nothing.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace novek {

struct Ma28eBlock {
  int32_t LP = 6;       // message unit copied into MA30E and MC23B by MA28AX
  int32_t MP = 6;       // message unit copied into MA30E by MA28BX
  bool BLKTRI = true;   // bring the matrix to block triangular form
  bool GRWEST = true;   // compute the growth estimate
};
struct Ma28fBlock {
  float PIVRAT = 0.0001f;  // copied into MA30G by MA28BX
  float MINRAT = 0.0f;     // smallest pivot ratio of the last MA28BX
  float RSDMAX = 0.0f;     // residual measure of the last MA28C
  int32_t IRNCP = 0;       // compressions of the column file in the last MA28AX
  int32_t ICNCP = 0;       // compressions of the row file in the last MA28AX
  int32_t MINIRN = 0;      // IRN length that would have sufficed (at least NZ)
  int32_t MINICN = 0;      // ICN length that would have sufficed (at least NZ)
  int32_t NRANK = 0;       // rank found by the last MA28AX
  bool ABTSTR = true;      // refuse a structurally singular matrix
  bool ABTNUM = true;      // refuse a numerically singular matrix
};
struct Ma28hBlock {
  float DRPTOL = 0.0f;     // copied into MA30I by MA28AX
  float AMAXIN = 0.0f;     // largest magnitude of the last matrix given
  float ERRMX = 0.0f;      // used by the step solver's refinement
  int32_t NDRPD = 0;       // entries dropped by the last MA28AX
  int32_t MXITER = 16;     // refinement iteration limit of the step solver
  int32_t NOITR = 0;       // used by the step solver's refinement
  int32_t MAXSRC = 32768;  // search limit, copied into MA30I by MA28AX
  int32_t IREFST = 1;      // start switch of the step solver's refinement
  float BIG = 0.0f;        // largest entry met (kept when LBIG)
  bool LBIG = true;
};
// The two positions of the storage split: IPART[0] the first factor
// position, IPART[1] the last. Saved with the factors by the step solver.
struct Ma28pBlock {
  std::array<int32_t, 2> IPART{0, 0};
};
inline Ma28eBlock MA28E;
inline Ma28fBlock MA28F;
inline Ma28hBlock MA28H;
inline Ma28pBlock MA28P;

// Restores the initial values of the MA28 blocks.
void BDMA28();

// IFLAG values besides those of the kernels: the arrays handed over are
// shorter than the counts and lengths passed with them need, or the stored
// factor structure (IKEEPM, IPART, the stored indices) is inconsistent.
constexpr int32_t kMa28ArraysTooShort = -16;
constexpr int32_t kMa28BadStructure = -17;

// Whether stored factors (A and ICN up to position LAST, the factors from
// FIRST, IKEEPM of 5N) are fit for a solve and a refactorisation: lengths
// that add up to the storage split, two permutations, and every column
// number of ICN(1..LAST) within 1..N.
bool MA28FactorsSound(int32_t N, int32_t FIRST, int32_t LAST, const int32_t* ICN, const int32_t* IKEEPM);

// Analyses and factorises the N x N matrix of NZ entries A[k], IRN[k],
// ICN[k] with pivot threshold U. On return A/ICN[1..IPART(1)-1] hold the
// off-diagonal part and A/ICN[IPART(1)..IPART(2)] the factors; IKEEPM (5N)
// holds the row lengths, IP, IQ, L lengths and off-diagonal lengths in pivot
// order. IW: 8N integers, W: N reals (W[0] the growth estimate).
// IFLAG: 0; 1 or 2 singular warnings; -14 done with duplicates summed;
// other negative values errors.
void MA28AX(int32_t N, int32_t NZ, std::span<float> A, int32_t LICN, std::span<int32_t> IRN,
            int32_t LIRN, std::span<int32_t> ICN, float U, std::span<int32_t> IKEEPM,
            std::span<int32_t> IW, std::span<float> W, int32_t& IFLAG, std::string& ERRMES);

// Refactorises the new values A[0..NZ-1] (indices IROWN, JCOLN) with the
// pivots of the last MA28AX; A, ICN and IKEEPM as that call left them, with
// the same LICN. IW: 5N integers, W: N reals. IFLAG: 0; a positive row whose
// pivot ratio fell below PIVRAT; -14 done with duplicates summed; other
// negative values errors (the factors are then not usable).
void MA28BX(int32_t N, int32_t NZ, std::span<float> A, int32_t LICN,
            std::span<const int32_t> IROWN, std::span<const int32_t> JCOLN,
            std::span<int32_t> ICN, std::span<const int32_t> IKEEPM, std::span<int32_t> IW,
            std::span<float> W, int32_t& IFLAG, std::string& ERRMES);

// Solves with the current factors: X is the right-hand side in and the
// solution out; MODSOL = 1 the matrix, any other value its transpose.
// W: N reals.
void MA28C(int32_t N, std::span<const float> A, int32_t LICN, std::span<const int32_t> ICN,
           std::span<const int32_t> IKEEPM, std::span<float> X, std::span<float> W,
           int32_t MODSOL);

// Places the NZ new values (A[0..NZ-1], indices IROWN, JCOLN) into the
// stored pattern; IW3: 3N integers, IW2: 2N integers. LARGEST returns the
// largest magnitude placed. IFLAG: 0, N + 1 when duplicates were summed,
// -12 an index out of range, -13 an entry outside the stored pattern.
void MA28DX(int32_t N, float* A, int32_t LICN, const int32_t* IROWN, const int32_t* JCOLN,
            int32_t NZ, int32_t* ICN, const int32_t* ILEN, const int32_t* LROWL,
            const int32_t* LOFFD, const int32_t* IP, const int32_t* IQ, int32_t* IW3,
            int32_t* IW2, float& LARGEST, int32_t& IFLAG, std::string& ERRMES);

}  // namespace novek
