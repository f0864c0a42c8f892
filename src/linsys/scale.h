// Scaling of the left-hand side before its factorisation: a factor for every
// row and every column, every entry multiplied by the factors of its row and
// column. The solve multiplies each right-hand side by the row factors and
// each solution by the column factors.
#pragma once

#include <cstdint>
#include <string>

namespace novek {

// The N x N left-hand side of LHSNZ entries (EQCOEF, EQROW, EQCOL) is scaled
// in place; RSCAL and CSCAL (MMNROW places) receive the factors. SIMRW
// (DSIMRW places) is work space of the scaling routine. DBGOPT holds the 100
// debug options (72 list the factors at the first factorisation of the run,
// 73 report their spread, 74 the alternative scaling routine). ISTEP, IPASS
// and NATT are the solve within the pass, the pass and the attempts so far.
void KMSIM2(int32_t UNUSED, const int32_t* DBGOPT, int32_t MMNROW, int32_t N, int32_t LHSNZ,
            int32_t DSIMRW, int32_t MMNZ, int32_t MMNZ1, int32_t ISTEP, int32_t IPASS,
            int32_t NATT, float* RSCAL, float* CSCAL, float* EQCOEF, const int32_t* EQROW,
            const int32_t* EQCOL, float* SIMRW, std::string& ERRMES);

}  // namespace novek
