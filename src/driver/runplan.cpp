#include "driver/runplan.h"

#include <string>

namespace novek::driver {

namespace {

bool is_method(const std::string& name, const char* method) { return name.compare(0, 5, method) == 0; }

}  // namespace

RunSteps run_steps(const Run& R) {
  const RunSwitches& W = R.sw;
  const LoopState& L = R.ls;
  const bool simulates = W.DOEQ && W.DOSIM;
  RunSteps K;
  K.gragg_step = is_method(W.MTHNAM, "gragg");
  K.leapfrog = K.gragg_step || is_method(W.MTHNAM, "midpt");
  // A pass of more than one step (Gragg's method takes one step more).
  bool several = false;
  for (int32_t k = 0; k < L.NPASS && k < 3; ++k) several = several || W.MSTSL[static_cast<size_t>(k)] + (K.gragg_step ? 1 : 0) >= 2;
  // A subinterval after the first: several of them, or automatic accuracy,
  // which may shorten the first.
  const bool subintervals = L.NSUBIN > 1 || W.AUTACC;
  // An existing Equations file and BCV file replace the data statements
  // and the equations of the first real step; the BCV file's values are
  // read after its solve.
  K.first_data = !W.USOEBC;
  K.first_equations = W.DOEQ && !W.USOEBC;
  K.first_from_bcv = simulates && W.USOEBC;
  K.backsolves = simulates;
  K.later_data = simulates && (several || subintervals || W.NEWTON);
  K.later_equations = K.later_data;
  // Only the one step of a one-pass calculation without its final update
  // has no update.
  K.updates = simulates && (W.DOUD || several || L.NPASS > 1 || subintervals || W.NEWTON);
  // The Data Work file is written after the update of every step before
  // the last of a pass (Newton's corrections add steps to it).
  K.data_work = simulates && K.leapfrog && (several || W.NEWTON);
  // Step 1 of the later passes, of a redone subinterval, and of a run from
  // existing Equations and BCV files.
  K.from_bcv = simulates && (L.NPASS > 1 || W.AUTACC || W.USOEBC);
  // The update after extrapolation (or after the one pass of a
  // calculation without extrapolation) at the end of a subinterval. Only a
  // run that extrapolates has several subintervals (the Command file
  // refuses them to a single calculation).
  const bool extrapolates = L.EXTRAP || L.NPASS == 1;
  K.extrapolated_last = simulates && extrapolates && W.DOUD;
  K.extrapolated_earlier = simulates && subintervals && L.EXTRAP;
  return K;
}

}  // namespace novek::driver
