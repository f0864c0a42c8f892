// Choosers of variables by the form of their arguments (also the macros,
// the variables without arguments) and the report of a choice.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "closure_shocks/marking.h"

namespace novek {

// Chooses every candidate variable whose argument sets are exactly
// PSETS(1..PNARG) (PNARG 0: the variables without arguments). NCHOSEN the
// number of variables chosen; with none the reason is printed.
void CHSVS(const std::string& CLASS, const std::string& TARGET, const ChoiceVars& V,
           const std::vector<std::string>& STNM, const std::vector<int32_t>& CANDCNT, std::vector<int32_t>& RESCNT,
           int32_t LLINEW, std::span<const char> CAND, std::span<char> CHOICE, const std::vector<int32_t>& VNIN,
           const std::vector<int32_t>& VSTN, int32_t PNARG, const std::vector<int32_t>& PSETS, int32_t& NCHOSEN,
           int32_t CANDCHK, char FINAL, std::string& ERRMES);

}  // namespace novek
