// The per-step preparation splits the shocks over the steps through two
// routines of the multi-step library, which sits above this one: it
// registers them here at start-up (tests register doubles). A call before
// registration is an internal error.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace novek {

// What the shock partition needs: SHOCK(1..TSHOCK) in shock-list order is
// replaced in place by the part applied at step STEP (step counter STEPCT)
// of pass PASS of NPASS (steps of the passes in MSTSL), NSTEP steps, in
// subinterval KSUBIN of NSUBIN (start SUBS and length SUBL of the
// subinterval under automatic accuracy). A routine that works on a store
// can take SHOCK's contents without a copy (swap them into the store's
// vector and back).
struct ShockPartitionArgs {
  int32_t STEP = 0, STEPCT = 0, NSTEP = 0, KSUBIN = 1, NSUBIN = 1, PASS = 1, NPASS = 1;
  const int32_t* MSTSL = nullptr;  // 3 entries
  int32_t NVAR = 0;
  const std::vector<std::string>* VARNAM = nullptr;
  const std::vector<int32_t>* VARSIZ = nullptr;
  const std::string* VARTYP = nullptr;
  const std::vector<int32_t>* SHPTR = nullptr;
  int32_t MMSHK = 0, TSHOCK = 0;
  std::vector<float>* SHOCK = nullptr;
  int32_t UNIT = 0;
  std::string METHOD;
  int32_t AUTACC = 0;
  double SUBS = 0.0, SUBL = 1.0;
  const std::vector<int32_t>* DEBUG = nullptr;
};

struct StepHooks {
  void (*KMPSHK)(ShockPartitionArgs& A, std::string& ERRMES) = nullptr;
  // KMNWSH(action "add" or "only", NVAR, VARNAM, SHPTR, TSHOCK, SHOCK, ERRMES).
  void (*KMNWSH)(const std::string& ACTION, int32_t NVAR, const std::vector<std::string>& VARNAM,
                 const std::vector<int32_t>& SHPTR, int32_t TSHOCK, std::vector<float>& SHOCK,
                 std::string& ERRMES) = nullptr;
};

void register_step_hooks(const StepHooks& hooks);
const StepHooks& step_hooks();

}  // namespace novek
