// Marking chosen components of one variable in a choice status string,
// with the checks, the report on the terminal and the count kept.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace novek {

// The variables of a choice: names, sizes and VAROFF (components of all
// earlier variables).
struct ChoiceVars {
  int32_t NVAR = 0;
  const std::vector<std::string>* NAMES;
  const std::vector<int32_t>* SIZES;
  const std::vector<int32_t>* VAROFF;
};

// One request: WHICH 'a' all components of the variable NAME, 's' the
// LCOUNT numbers LIST(LOFF+1 ..). Component k of variable v is letter
// CHSTART + VAROFF(v) + k of CHOICE (CSTART for CAND). With CANDCHK only
// components carrying CANDL in CAND may be chosen. RESCNT(v) grows by the
// number newly chosen. NONEOK is the run option that lets a shock
// statement name a variable without exogenous components. DONE 0 after a
// refused request in recovery mode.
void CHAI1V(const ChoiceVars& V, const std::string& CLASS, const std::string& TARGET, std::span<const char> CAND,
            int64_t CSTART, std::span<char> CHOICE, int64_t CHSTART, const std::string& NAME, char WHICH, char FINAL,
            char TRANS, int32_t& VNUM, const std::vector<int32_t>& LIST, int32_t LOFF, int32_t LCOUNT,
            int32_t CANDCHK, char CANDL, const std::vector<int32_t>& CANDCNT, std::vector<int32_t>& RESCNT,
            int32_t LLINEW, int32_t& NNEW, int32_t& NOTNEW, int32_t& DONE, int32_t NONEOK, std::string& ERRMES);

}  // namespace novek
