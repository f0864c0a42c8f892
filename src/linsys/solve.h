// The solution of the right-hand sides of a step with the factors of its
// left-hand side: each set (the step's own and, at step 1 of pass 1 of a
// calculation with two or three passes, those of passes 2 and 3) is scaled
// by rows, every column negated, solved and refined, checked, and unscaled
// by columns.
#pragma once

#include <cstdint>
#include <string>

#include "linsys/factored.h"

namespace novek {

// The switches and sizes of the solves of a step.
struct StepSolve {
  int32_t REFINE = 1;  // refine the solutions (option NIR not chosen)
  int32_t WARN = 1;    // accuracy warnings (option NWE not chosen)
  int32_t CPU = 0;     // report times
  int32_t SCALE = 0;   // the left-hand side was scaled
  const int32_t* DBGOPT = nullptr;  // 100 debug options
  int32_t KSTEPA = 1, KMSTSL = 1, NPASS = 1;
  int32_t MMSBT = 0, NSUBTO = 0;
  float* RHS = nullptr;    // N entries: b of the column being solved
  float* RSCAL = nullptr;  // N row factors
  float* CSCAL = nullptr;  // N column factors
  // The factors were read from a file: every column is checked as with the
  // accuracy warnings on, and UNSAT counts the rows found not satisfied.
  int32_t CHECK = 0;
  int32_t UNSAT = 0;
};

// Solves one set of right-hand sides: the columns 1..NSUBTO+1 of SET
// (leading extent LD) in place.
void KMS1C(FactoredSystem& S, StepSolve& P, float* SET, int32_t LD, std::string& ERRMES);

// All sets of the step: CUMCOL (leading extent MMNROW) and, at step 1 of
// pass 1 with NPASS > 1, planes 2 (and 3) of MSTSOL (leading extent MBNCOL).
void KMS3C(FactoredSystem& S, StepSolve& P, float* CUMCOL, int32_t MMNROW, float* MSTSOL,
           int32_t MBNCOL, std::string& ERRMES);

}  // namespace novek
