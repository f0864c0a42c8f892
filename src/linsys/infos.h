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

#include "modeltables/tables.h"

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

// The rows that an existing Equations file on EQUN and the Auxiliary
// Table file on AXTUN both describe, as the writers above put them there:
// the argument counts and sets of the variables of the condensed system
// (records "VCNA" and "VCAR", the variables of status "c" in order) and of
// the equations of the linear system ("EQNA" and "EQAR", status "c"),
// against the tables of T (VNIN and VSTN, ENIN and ESTN). A file without
// the records of one kind leaves that kind unchecked. The first
// disagreement: " %% The Equations file '...' and the Auxiliary Table file
// '...' disagree: ...", naming the record and the entry of the Table file,
// ERRMES "E-Eq file not compatible with Auxiliary files". True when they
// agree.
bool equations_file_rows_agree(int32_t EQUN, int32_t AXTUN, const ModelTables& T, std::string& ERRMES);

}  // namespace novek
