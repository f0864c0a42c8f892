// Check-on-read: comparing the set information stored with a real array
// on a Header Array file with what the statement that reads it expects.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "files/headerarray/realarrays.h"

namespace novek {

// What the READ expects: the coefficient name (12 characters) and, per
// argument, the set number and the element number (0 for the whole set,
// k > 0 when the argument is fixed at element k).
struct ExpectedArgs {
  std::string CSNAME = std::string(12, ' ');
  int32_t NARG = 0;
  std::array<int32_t, 7> SETS{}, ELEMS{};
};

// Compares the file's set information (info, with its element names in
// names) with the expected arguments and the set table (RXINC5 names,
// sizes, element-name states and ELAD, RXINC3 element names). CODE: one
// letter each for sets, elements and the coefficient name ("n" none, "f"
// fatal, others warn) and "y" for exact comparison. OK becomes 0 on a
// mismatch; ERRMES "E:Check-on-read fatal error" or "W-Check-on-read
// warning" (the warning is counted).
void KMCSE(const std::string& CODE, const std::string& HEADER, const ExpectedArgs& X, const SetInfo& info,
           const ElementStore& names, int32_t& OK, std::string& ERRMES);

// Reads a real array of up to seven dimensions at HEADER (as FGR7CE) and,
// unless CODE is "nnnn", checks its set information with KMCSE.
void KMGR7C(int32_t unit, const std::string& header, std::span<float> array, const Ext7& d, const Ext7& s,
            const Ext7& e, bool echo, std::string& longname, WorkArray work, const std::string& CODE,
            const ExpectedArgs& X, ElementStore& names, std::string& ERRMES);

// The same for a one- or two-dimensional target read as GRVADE reads it.
void KMGTRV(int32_t unit, const std::string& header, std::span<float> buffer, int32_t dim,
            const std::string& dim_name, int32_t start, Ext7& sizes, int32_t nsizes, std::string& longname,
            bool echo, const std::string& CODE, const ExpectedArgs& X, ElementStore& names, std::string& ERRMES);

}  // namespace novek
