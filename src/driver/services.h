// Routines of higher libraries that lower ones reach through a
// registration: the program registers the real ones at start-up.
#pragma once

#include <string>
#include <vector>

#include "closure_shocks/stephooks.h"

namespace novek::driver {

// The shock partition and the Newton shock of the multi-step library
// behind the closure library's step hooks.
void partition_shocks(ShockPartitionArgs& A, std::string& ERRMES);
void newton_shock(const std::string& ACTION, int32_t NVAR, const std::vector<std::string>& VARNAM,
                  const std::vector<int32_t>& SHPTR, int32_t TSHOCK, std::vector<float>& SHOCK,
                  std::string& ERRMES);

// Registers the linear-system services (the closure save and the pivot
// threshold) and the step hooks with the closure library.
void register_services();

}  // namespace novek::driver
