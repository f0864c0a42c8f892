// The backsolve phase's callees: for each solution column the full solution
// spread into the packed vector and the condensed variables, the backsolve
// group drivers with their argument list, the backsolved variables moved
// back, the retained components gathered, the movement statistics and the
// accumulation into the cumulative solution of the pass.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "driver/run.h"
#include "driver/steps.h"
#include "generated/arglists.h"
#include "modeltables/rwstmt.h"
#include "multistep/extrapolate.h"
#include "multistep/solvec.h"

namespace novek::driver {

struct Start;

// The Solution variables (status letter "c" or "b"), in model order, as the
// accumulation and the extrapolation walk the solution vectors: their names
// and retained component counts (RTNCMP, KBVC of them), and the tables that
// name a component in the reports of arithmetic problems (left empty: the
// reports then name the component by its numbers).
struct SolutionVars {
  int32_t KBVC = 0;
  std::vector<std::string> BVNAME;
  std::vector<int32_t> RTNCMP;
  NamingTables NT;
  // What the extrapolation of a column hands on; XAC.XACWRT is set when a
  // step's full solution went to the Extrapolation Accuracy file.
  XacState XAC;
};

// The Solution variables of the run, settled from the variable sizes of the
// closure part (KMCVC "b" against the count of the Auxiliary Table file);
// made again at the first real step of a run.
SolutionVars& solution_vars();
Outcome settle_solution_vars(Start& S, Run& R, std::string& ERRMES);

// The argument list of the backsolve group drivers, made once for the run;
// every member refers to the run's own word.
BacksolveArgs& backsolve_args(Start& S, Run& R);

// The column R.KBSCOL of the solved right-hand sides as the full solution
// of the condensed system, spread into SIMRES (KMPBU).
Outcome full_solution(Start& S, Run& R, std::string& ERRMES);
// The condensed ("c") variables from SIMRES into their arrays (SSVFTS "f").
Outcome to_variables(Start& S, Run& R, std::string& ERRMES);
// The coefficient values of step 1 of pass 1 read back from the BCV (or
// Interval Work) file, when the step's data phase did not run (SSRWCV).
Outcome read_back_values(Start& S, Run& R, RwTables& RT, std::string& ERRMES);
// The three backsolve group drivers in call order, each an entry.
std::vector<Entry> backsolve_groups(Start& S);
// The backsolved ("b", "B") variables into SIMRES (SSVFTS "t").
Outcome from_variables(Start& S, Run& R, std::string& ERRMES);
// The retained components of the column from SIMRES into FULSOL (KMCMPV).
Outcome gather(Start& S, Run& R, std::string& ERRMES);
// The movement statistics of the step (KMSMV).
Outcome movement(Start& S, Run& R, std::string& ERRMES);
// The step added into the cumulative solution of the pass (KMCBSL).
Outcome accumulate(Start& S, Run& R, std::string& ERRMES);

// The entries above in the backsolve's hooks (the per-column calls of a
// normal pass); TABLES gives the READ tables of the run.
void fill_backsolve_hooks(Start& S, BacksolveHooks& H, RwTables& (*TABLES)(Start&, Run&));

}  // namespace novek::driver
