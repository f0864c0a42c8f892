// Organising the equations of a step: the store brought into the shape the
// step solver needs (entries that did not fit read back, raw columns sorted
// by column), the Equations file written at the first step when one is
// asked for, the Newton terms reported when equations are computed without
// a simulation, and the step solved.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "linsys/eqfile.h"
#include "linsys/labels.h"
#include "linsys/stepsolver.h"
#include "modeltables/tables.h"

namespace novek {

struct OrganiseArgs {
  ModelTables* T = nullptr;          // the model tables
  StepSolverArgs* SOLVER = nullptr;  // the step solver's arguments (store, arrays, settings)
  const LabelTables* LABELS = nullptr;
  int32_t SUBMAT = 1;   // the submatrices were computed in this step
  int32_t EQFILE = 0;   // an Equations file is written in this run
  int32_t EQUNIT = 0;   // its unit
  int32_t* EQWRIT = nullptr;  // the Equations-file-written flag
  int32_t DOSIM = 1;
  int32_t NEWTON = 0;   // Newton's method
  int32_t OVFUN = 0;    // the overflow unit
  int32_t NUMCVC = 0;  // entries of CVTP
  int32_t NUMBVC = 0;  // entries of BVTP
  const std::vector<int32_t>* VCSZ = nullptr;  // sizes of all variables
  const std::vector<int32_t>* EQSZ = nullptr;  // sizes of all equations
  ModelId ID;
  RecordSizes SIZES;
  int32_t* ROWPTR = nullptr;  // MMNROW + 1
  int32_t* XACWRT = nullptr;  // the XAC-written flag
  // The dump of the step's full solution under debug option 1: FULSOL
  // (NFULSOL entries), the shocked counts of the condensed system's
  // variables and the Extrapolation Accuracy file (unit, open switch).
  const float* FULSOL = nullptr;
  int64_t NFULSOL = 0;
  const std::vector<int32_t>* SHCNT = nullptr;
  int32_t XACUN = 0, XACOPN = 0;
  // Out: the variables of the condensed system and those with results.
  std::vector<std::string> CVCNAM, BVCNAM;
  std::vector<int32_t> CVCSIZ, BVCSIZ;
};

// One call per step of a simulation pass, after the equation drivers. For
// the duration of the call the step solver's SSWORK holds the work vectors
// of the Solution file set-up (MMNCOL, MBNCOL and MBNCOL entries); it is
// null again on every way out.
void SSEQB(OrganiseArgs& A, std::string& ERRMES);

}  // namespace novek
