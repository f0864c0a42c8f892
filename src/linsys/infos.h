// The equation and variable information records of the Equations and
// Solution files: the selected variables' argument counts, argument sets,
// labels (and status letters), and the equations of the linear system with
// their names, sizes, argument counts, argument sets and labels.
//
// The entries are gathered into working copies, so the model tables (and
// the equation sizes) are the same after the call as before it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace novek {

// ACTION "c": the variables of status "c", records "VCNA", "VCAR", "VCLB";
// ACTION "b": those of status "c" or "b", then also "VCST". MMVSTN is the
// capacity of the argument-set list (check code "E 1 110").
void KMWCVA(std::string_view ACTION, int32_t OUTUN, int32_t NVAR, const std::string& VCST,
            const std::vector<int32_t>& VNIN, int32_t MMVSTN, const std::vector<int32_t>& VSTN,
            const std::vector<std::string>& VCLB, int32_t MMRECI, int32_t MMRECC,
            std::string& ERRMES);

// The equations of status "c": "EQNM", "EQSZ", "EQNA", "EQAR", "EQLB".
// An equation of status "b" is skipped; one of any other status must have
// no rows.
void KMWCEI(int32_t OUTUN, int32_t NEQ, const std::string& EQST,
            const std::vector<std::string>& EQNM, const std::vector<int32_t>& EQSZ,
            const std::vector<int32_t>& ENIN, int32_t MMESTN, const std::vector<int32_t>& ESTN,
            const std::vector<std::string>& EQLB, int32_t MMRECI, int32_t MMRECC,
            std::string& ERRMES);

}  // namespace novek
