// The backsolve phase's callees: for each solution column the full solution
// spread into the packed vector and the condensed variables, the backsolve
// group drivers with their argument list, the backsolved variables moved
// back, the retained components gathered and the movement statistics; in
// the closing pass the extrapolation of each column.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "driver/run.h"
#include "driver/steps.h"
#include "generated/arglists.h"
#include "modeltables/rwstmt.h"

namespace novek::driver {

struct Start;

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
// The closing pass: column R.KBSCOL extrapolated from the passes (or, in
// pass 2 of a one-pass calculation, taken from the pass) into the end
// solution of the subinterval (KMPEXT), the cumulative column also into
// SIMRES; the accuracy state goes to Start::xac.
Outcome extrapolate_column(Start& S, Run& R, std::string& ERRMES);

// The entries above in the backsolve's hooks, with the accumulation of the
// solve (accumulate_column) and, in the closing pass of the last
// subinterval, the subtotal and cumulative blocks (subtotal_block,
// cumulative_block); TABLES gives the READ tables of the run.
void fill_backsolve_hooks(Start& S, BacksolveHooks& H, RwTables& (*TABLES)(Start&, Run&));

}  // namespace novek::driver
