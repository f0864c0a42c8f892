// The registrations of start-up put the real routines behind the closure
// library's hooks.
#include "driver/services.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "closure_shocks/luhooks.h"
#include "closure_shocks/stephooks.h"
#include "linsys/lufile.h"

namespace novek::driver {
namespace {

TEST(Services, RegistrationPutsTheRealRoutinesBehindTheHooks) {
  register_lu_hooks(LuHooks{});
  register_step_hooks(StepHooks{});
  register_services();
  EXPECT_EQ(lu_hooks().PDESV, &PDESV);
  EXPECT_EQ(lu_hooks().PDUSP, &PDUSP);
  EXPECT_EQ(step_hooks().KMPSHK, &partition_shocks);
  EXPECT_EQ(step_hooks().KMNWSH, &newton_shock);
}

// The Newton shock through the hook: the component after the other
// variables' shocks gets 1; "only" clears the others first.
TEST(Services, NewtonShockThroughTheHook) {
  register_services();
  const std::vector<std::string> names{"x", "$del_Newton", "z"};
  const std::vector<int32_t> counts{2, 1, 1};
  struct Case {
    const char* action;
    std::vector<float> want;
  };
  for (const Case& c : {Case{"add", {5, 6, 1, 8}}, Case{"only", {0, 0, 1, 0}}}) {
    std::vector<float> shock{5, 6, 7, 8};
    std::string E(70, ' ');
    step_hooks().KMNWSH(c.action, 3, names, counts, 4, shock, E);
    EXPECT_NE(E[0], 'E') << c.action;
    EXPECT_EQ(shock, c.want) << c.action;
  }
  // No Newton variable: the error comes back through the hook, the values
  // are still the caller's.
  std::vector<float> shock{5, 6};
  std::string E(70, ' ');
  step_hooks().KMNWSH("add", 1, {"x"}, {2}, 2, shock, E);
  EXPECT_EQ(E[0], 'E');
  EXPECT_EQ(shock, (std::vector<float>{5, 6}));
}

}  // namespace
}  // namespace novek::driver
