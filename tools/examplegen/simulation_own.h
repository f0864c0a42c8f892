// The own variable chosen for each equation of the example's linear system.
#pragma once

#include <utility>
#include <vector>

namespace novek::example {

// (equation name, variable name) for every equation that a driver calls.
const std::vector<std::pair<const char*, const char*>>& preferred_own_variables();

}  // namespace novek::example
