/*
 * Holds one program-wide set of hooks; registering again replaces both pointers.
 */
#include "closure_shocks/stephooks.h"

namespace novek {

namespace {
StepHooks g_hooks;
}

void register_step_hooks(const StepHooks& hooks) { g_hooks = hooks; }
const StepHooks& step_hooks() { return g_hooks; }

}  // namespace novek
