// Variable names known from the generated routines.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace novek::example {

// (variable number, name) in increasing number.
const std::vector<std::pair<int32_t, const char*>>& routine_variable_names();

}  // namespace novek::example
