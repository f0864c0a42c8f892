// The closure block's routines as the run calls them: the closure, the
// shocks, the subtotals and the two information files, with the arrays they
// build kept for the later phases of the run.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "closure_shocks/expressions.h"
#include "closure_shocks/shocks.h"
#include "closure_shocks/start.h"
#include "closure_shocks/subtotals.h"
#include "driver/run.h"

namespace novek::driver {

struct Start;

// What the closure block builds beside the component lists of the
// simulation store (RXINC5): per condensed variable the counts of its
// exogenous, endogenous, shocked and subtotal-shocked components, the
// closure start's argument tables, and the units and pivot threshold it
// leaves for the step solver.
struct ClosureRun {
  std::vector<int32_t> EXPTR, ENDPTR, SHPTR, SBPTR;
  std::vector<std::string> OLDNAM;
  std::vector<int32_t> OLDSIZ;
  std::string WORK2, SOLNAM, DESC = std::string(77, ' ');
  int32_t CLUNIT = 0, SAVEUN = 0, SHKUN = 0, SBTUN = 0, INFOUN = 0;
  int32_t LUINUS = 0, FILEOPEN = 0, NSUBT = 0;
  float U = 0.1f;
  ClosureStart start;
  ArgTables args;
};

// The closure (KMEN): SHKOFF set when it ends the run.
Outcome settle_closure(Start& S, Run& R, std::string& ERRMES);
// The shocks (KMSHK).
Outcome read_shocks(Start& S, Run& R, std::string& ERRMES);
// The subtotals (PDUIST): R.data.NSBSET the number set up.
Outcome set_up_subtotals(Start& S, Run& R, std::string& ERRMES);
// The Set/Variable ("svi") or Closure ("cli") Information file, with its
// "#NCVARIABLES" block, closed and kept.
Outcome information_file(Start& S, Run& R, const std::string& ACTION, std::string& ERRMES);

}  // namespace novek::driver
