// The backsolve group drivers M00036, M00037 and M00038, called in this
// order once for every solution column of a step, after the column's
// solution has been placed into the variable arrays.
#pragma once

#include <string>

#include "generated/arglists.h"

namespace novek {

void M00036(BacksolveArgs& A, std::string& ERRMES);
void M00037(BacksolveArgs& A, std::string& ERRMES);
void M00038(BacksolveArgs& A, std::string& ERRMES);

}  // namespace novek
