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

namespace novek {

// The update group drivers M00039, M00040 and M00041, called in this order
// once per step after the Auxiliary Statement file has been positioned
// after "BUPD" and the continue flag (UPDOK) set to 1. A driver returns at
// once when a range test clears the flag.
void M00039(UpdateArgs& A, std::string& ERRMES);
void M00040(UpdateArgs& A, std::string& ERRMES);
void M00041(UpdateArgs& A, std::string& ERRMES);

}  // namespace novek
