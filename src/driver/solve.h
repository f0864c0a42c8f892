// The solve of a step as the run calls it: the organisation of the step's
// equations and their solution (with the routines of the multi-step
// solution that the step solver reaches back to), the enlargement of the
// sparse store for a redo, the convergence check of a subinterval with its
// warning at the end of the run, and the accumulation of a step's
// solution column.
#pragma once

#include <cstdint>
#include <string>

#include "driver/run.h"
#include "linsys/eqfile.h"
#include "linsys/labels.h"
#include "linsys/organise.h"
#include "linsys/stepsolver.h"
#include "multistep/solvec.h"
#include "multistep/steprhs.h"

namespace novek::driver {

struct Start;

// What the solve keeps for the whole run.
struct SolverRun {
  int32_t settled = 0;            // USE48 and SCALEQ taken from the settings
  int32_t USE48 = 1;              // factorise with MA48 (else MA28); an old LU file may change it
  int32_t SCALEQ = 0;             // scale the equations; an old LU file may change it
  int32_t NWMNZ = 0, NWMNZ1 = 0;  // sizes of MMNZ and MMNZ1 the factorisation asks for at a redo
  int32_t XACWRT = 0;             // the Extrapolation Accuracy file holds results
  int32_t NPLEV = 0;              // a cumulative percentage change reached -100 or less
  int32_t setup_done = 0;         // the Solution file's description part is written
  ModelId id;                     // the run's model
  LabelTables labels;             // names of the rows and columns in messages
  NamingTables naming;            // names of the Solution variables' components
  StepSolverArgs solver;          // the step solver's arguments of the last solve
  OrganiseArgs organise;          // the organisation's arguments (the variable lists it fills)
  StepRhsArgs rhs;                // the right-hand sides of a solve
};

// The run's solve state (cleared by tests through reset_solver_run).
SolverRun& solver_run();
void reset_solver_run();

// The solve block's organisation and solution of the step (SSEQB). On
// return either MNZRDO is set (the store is too small for the
// factorisation, NWMNZ and NWMNZ1 hold the sizes asked for) or every
// right-hand-side column of CUMCOL holds its solution.
Outcome solve_step(Start& S, Run& R, std::string& ERRMES);

// The sparse store enlarged to the sizes the factorisation asked for
// (ALLMNZ "e"), with the memory reports of debug option 95. The loops
// count the allocation, announce the redo and bound the redos.
Outcome enlarge_store(Start& S, Run& R, std::string& ERRMES);

// The convergence check at the end of a subinterval (KMCRMV).
Outcome check_convergence(Start& S, Run& R, std::string& ERRMES);

// The convergence warning at the end of the run (KMWMVE); its warning
// text does not stop the run.
Outcome convergence_warning(Start& S, Run& R, std::string& ERRMES);

// The step's solution of column R.KBSCOL added into the cumulative
// solution of the pass (KMCBSL).
Outcome accumulate_column(Start& S, Run& R, std::string& ERRMES);

}  // namespace novek::driver
