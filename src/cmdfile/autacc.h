// Settings that automatic accuracy cannot work with, and the first sizes of
// the sparse left-hand-side store given in the Command file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "modules/stores.h"

namespace novek {

// Refuses automatic accuracy with Newton's method, any low-memory option,
// no final updates, or SSL/SUP selected. USOEBC and UNUSED are not used.
void KMCAA(int32_t NEWTON, int32_t LMC, int32_t ECS, int32_t SCS, int32_t UCS, int32_t USOEBC, int32_t UNUSED,
           int32_t DOUD, char SSL, char SUP, std::string& ERRMES);

// The start sizes of MMNZ and MMNZ1 from "start with MMNZ = n ;" and
// "start with MMNZ1 = n ;" (1 when not given); any other "start with"
// statement is refused.
void KMSNZ(int32_t SIZING, int32_t& MMNZ_START, int32_t& MMNZ1_START, Wqcm& CM, std::string& ERRMES);

// Fails with "E-MMNZ1 less than MMNZ" and the explanation when MMNZ1 is
// smaller than MMNZ; WHERE nonzero when the equation organiser asks.
void KMTZZ1(std::string_view KIND, int32_t MMNZ1, int32_t MMNZ, int32_t WHERE, std::string& ERRMES);

}  // namespace novek
