// The check that a capacity (a size parameter) is at least a required value.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace novek {

// When CURRENT < NEED: the two lines naming PNAME, "E-Parameter value
// problem", the internal-error banner and the trace line; otherwise nothing.
void INCPAR(int64_t NEED, int64_t CURRENT, std::string_view PNAME, std::string& ERRMES);

}  // namespace novek
