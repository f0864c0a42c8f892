// The step banner and the Newton-correction dialogue at the head of each
// step, and the report of the Newton-correction terms (the column of the
// scalar variable "$del_Newton" in the left-hand side).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "linsys/labels.h"

namespace novek {

// Reports the column of "$del_Newton" in the LHS store sorted by columns
// (EQCOEF, EQROW, COLPTR over all components of all variables): its sum of
// absolute values, its norm, the equation of its largest term and every
// term above 100.0. ISTEP and INEWT head the report (0 and 0: "Newton
// correction terms."). L names the equation of a row (WQEQN0 over the
// equations of the system).
void KMRELE(int32_t ISTEP, int32_t INEWT, const float* EQCOEF, const int32_t* EQROW,
            const int32_t* COLPTR, int32_t NVAR, const std::vector<std::string>& VCNM,
            const std::vector<int32_t>& VCSZ, const LabelTables& L, std::string& ERRMES);

// The switches and loop state KMNEWT reads, and what it settles.
struct NewtonStep {
  // Loop state and switches.
  int32_t KSTEP = 0;     // current step of the pass
  int32_t* NSTEPS = nullptr;  // steps of the pass (a copy of NITER, enlarged by the answer)
  int32_t KMSTSL = 1, NPASS = 1, KSUBIN = 1, NSUBIN = 1;
  int32_t PRELIM = 0;    // the preliminary step
  int32_t RESULT = 0;    // the result pass
  int32_t DOSIM = 0;
  int32_t NWT = 0;       // option NWT (Newton's method)
  std::string METHOD = "euler";
  int32_t DATAONLY = 0;  // formulas but no equations
  int32_t EQCAP = 1;     // the program computes equations
  // Outputs.
  int32_t NEWTSW = 0;    // a Newton correction may be given at this step
  char ANSWER = ' ';     // "u" usual shocks, "c" add a Newton correction, "n" none
  int32_t NNEWT = 0;     // further Newton corrections asked for
};

// The step banner, the check that Newton's method goes with Euler's method,
// the Newton dialogue, and in a run that computes equations without
// simulating the restriction of the submatrices to "$del_Newton" (VARSTA).
void KMNEWT(NewtonStep& S, int32_t NVAR, const std::vector<std::string>& VCNM,
            std::string& VARSTA, std::string& ERRMES);

}  // namespace novek
