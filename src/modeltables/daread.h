// Reading back a real array stored on a direct-access work file from a
// given record (the coefficient work file, the Data Work file).
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "files/headerarray/realarrays.h"

namespace novek {

// Reads the array stored from record first_record of the direct-access
// file on unit into the section starting at s of the target of declared
// extents d, then requires the stored extents to be e. On a mismatch the
// target section has already been filled and ERRMES is
// "E-Sizes not as expected".
void R7RDC(int32_t unit, int32_t first_record, const Ext7& d, std::span<float> target, const Ext7& s,
           const Ext7& e, std::string& ERRMES);

}  // namespace novek
