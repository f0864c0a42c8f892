// The registrations of start-up.
#include "driver/services.h"

#include <span>

#include "linsys/lufile.h"
#include "modules/stores.h"
#include "multistep/shocks.h"

namespace novek::driver {

// The multi-step routines work on a store: the shock values move into one
// and back without a copy.
void partition_shocks(ShockPartitionArgs& A, std::string& E) {
  static const std::vector<int32_t> no_debug(100, 0);
  const std::vector<int32_t>& dbg = A.DEBUG ? *A.DEBUG : no_debug;
  Store<float> s;
  s.v.swap(*A.SHOCK);
  s.on = true;
  KMPSHK(A.UNIT, A.STEP, A.STEPCT, A.NSTEP, A.KSUBIN, A.NSUBIN, A.NVAR, *A.SHPTR, *A.VARTYP, A.MMSHK, A.TSHOCK, s,
         A.NPASS, std::span<const int32_t>(A.MSTSL, 3), A.PASS, A.METHOD, *A.VARNAM, A.AUTACC, A.SUBS, A.SUBL,
         static_cast<int32_t>(dbg.size()), dbg, E);
  A.SHOCK->swap(s.v);
}

void newton_shock(const std::string& ACTION, int32_t NVAR, const std::vector<std::string>& VARNAM,
                  const std::vector<int32_t>& SHPTR, int32_t TSHOCK, std::vector<float>& SHOCK, std::string& E) {
  Store<float> s;
  s.v.swap(SHOCK);
  s.on = true;
  KMNWSH(ACTION, NVAR, VARNAM, SHPTR, static_cast<int32_t>(s.v.size()), TSHOCK, s, E);
  SHOCK.swap(s.v);
}

void register_services() {
  register_linsys_services();
  register_step_hooks(StepHooks{partition_shocks, newton_shock});
}

}  // namespace novek::driver
