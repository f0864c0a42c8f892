// The left-hand side of the closure made from raw columns, the unpermuted
// entries recovered from the default solver's permuted storage, the
// comparison of two column-form matrices, and the right-hand side formed
// from the raw columns of the shocked components.
//
// Raw columns number the components of the variables of the condensed
// system one variable after another; the store holds them sorted by column
// with COLPTR pointing at the first entry of each.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "linsys/labels.h"

namespace novek {

// The closure's view of the variables of the condensed system and the raw
// store it works on.
struct LhsFillArgs {
  int32_t NUMCVC = 0;
  const std::vector<std::string>* NAMES = nullptr;  // 15 characters each
  const std::vector<int32_t>* SIZES = nullptr;
  const std::vector<int32_t>* ENDCNT = nullptr;  // endogenous components per variable
  int32_t MMLIST = 0;
  int32_t TNDLST = 0;
  const std::vector<int32_t>* ENDLST = nullptr;
  int32_t NUMROW = 0;
  // The store: EQCOEF and EQCOL hold MMNZ1 entries, EQROW MMNZ.
  int32_t MMNZ1 = 0;
  float* EQCOEF = nullptr;
  int32_t* EQCOL = nullptr;
  int32_t MMNZ = 0;
  int32_t* EQROW = nullptr;
  int32_t EQNZ = 0;     // entries of the raw store
  int32_t DCOLPT = 0;   // MMNCOL + 1
  int32_t* COLPTR = nullptr;
  int32_t MMCOMP = 0;
  std::vector<int32_t>* CMPWK1 = nullptr;
  int32_t DROWPT = 0;   // MMNROW + 1
  int32_t* IWW = nullptr;
};

// Keeps the endogenous columns in place, numbered 1..NENDOG, checks the
// result structurally and refuses a matrix with an empty row or column or
// with NENDOG different from NUMROW. CALLER is "km" or "pd".
void PDFLHM(std::string_view CALLER, LhsFillArgs& A, const LabelTables& L, int32_t& LHSNZ,
            std::string& ERRMES);

// Unpermuted row and column numbers of the NE entries that the default
// solver left in permuted storage for order N (KEEP in IKEEP1, DKEEP1
// places). EQROW (DEQROW places) must hold 2 NE entries: positions NE+1..2NE
// receive the permuted row numbers.
void KMOLHS(int32_t DEQROW, int32_t NE, int32_t N, int32_t* EQROW, int32_t* EQCOL,
            int32_t DKEEP1, int32_t* IKEEP1, std::string& ERRMES);

// Every nonzero entry of matrix 1 occurs with the same row and value in the
// same column of matrix 2 (both in column form over N columns; the last
// column of each ends at its entry count).
void KMCSP(int32_t N, int32_t D1, int32_t NE1, const float* A1, const int32_t* R1,
           const int32_t* P1, int32_t D2, int32_t NE2, const float* A2, const int32_t* R2,
           const int32_t* P2, std::string& ERRMES);

// The right-hand side of one solution from the raw store: TARGET(i) :=
// sum over the shocked components of shock x their raw column, in extended
// precision. SHOCK holds the shocks of the shocked components, variable by
// variable in the order of their components; NSHOCK returns their number.
struct RhsFromColumnsArgs {
  int32_t NUMCVC = 0;
  const std::vector<int32_t>* SIZES = nullptr;
  int32_t NUMROW = 0;
  const std::vector<int32_t>* SHCNT = nullptr;  // shocked components per variable
  int32_t TSHLST = 0;
  int32_t MMLIST = 0;
  const std::vector<int32_t>* SHLST = nullptr;
  int32_t MMSHK = 0;
  const float* SHOCK = nullptr;
  int32_t MMNZ1 = 0;
  const float* EQCOEF = nullptr;
  int32_t MMNZ = 0;
  const int32_t* EQROW = nullptr;
  int32_t NCOLPT = 0;  // raw columns + 1 pointers in COLPTR
  const int32_t* COLPTR = nullptr;
  int32_t MMCOMP = 0;
  std::vector<int32_t>* CMPWK1 = nullptr;
};
void PDCIRH(const RhsFromColumnsArgs& A, int32_t LDTARG, float* TARGET, int32_t& NSHOCK,
            std::string& ERRMES);

}  // namespace novek
