/*
 * Keeps one shared set of two routine pointers, which register_lu_hooks replaces as a whole. The
 * two call functions read it at each call, so a null pointer ends in ERRMES rather than a crash.
 */
#include "closure_shocks/luhooks.h"

#include "closure_shocks/support.h"

namespace novek {

namespace {
LuHooks g_hooks;
}

void register_lu_hooks(const LuHooks& hooks) { g_hooks = hooks; }
const LuHooks& lu_hooks() { return g_hooks; }

void call_PDESV(SaveClosureArgs& A, std::string& ERRMES) {
  if (g_hooks.PDESV == nullptr) return cs::raise_internal("KMEN", "E-PDESV not registered", ERRMES);
  g_hooks.PDESV(A, ERRMES);
}

void call_PDUSP(int32_t LUINUS, int32_t CLUNIT, float& U, Wqcm& CM, std::string& ERRMES) {
  if (g_hooks.PDUSP == nullptr) return cs::raise_internal("KMEN", "E-PDUSP not registered", ERRMES);
  g_hooks.PDUSP(LUINUS, CLUNIT, U, CM, ERRMES);
}

}  // namespace novek
