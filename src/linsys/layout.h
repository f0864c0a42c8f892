// The layout of the linear system of a step: the size of every variable and
// equation, the column and row offsets of the objects of the condensed
// system and the totals, the lists of variables by status, and the reset of
// the coefficient and subset-map positions before the preliminary step.
//
// Columns number the components of the variables of status "c", variable
// after variable; rows number the components of the equations of status
// "c". An object of another status keeps its size but takes no column or
// row: it gets the offset of the next object.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace novek {

// Sizes of NOBJ objects (NDECL declared): the product of the current sizes
// SSZ of the NARG(i) argument sets listed one object after another in LIST
// (LISTLEN declared) for an object of letter "y", 0 for "n" (its arguments
// are still passed over). Another letter is "E-Unexpected OBINCH"; a set
// number outside 1..MMNST or a list overrun is "E-Set number out of range"
// (internal errors).
void KMOBSZ(int32_t NDECL, int32_t NOBJ, const int32_t* NARG, int32_t LISTLEN, const int32_t* LIST,
            std::string_view YN, int32_t MMNST, const int32_t* SSZ, int32_t* SIZE,
            std::string& ERRMES);

// Offsets and totals of the variables and equations by their status.
void KMRCBF(int32_t NVAR, const int32_t* VCSZ, std::string_view VCST, int32_t NEQ,
            const int32_t* EQSZ, std::string_view EQST, int32_t* COLOFS, int32_t* ROWOFS,
            int32_t& NUMCOL, int32_t& NUMROW, std::string& ERRMES);

// The whole layout, once per run: sizes, offsets and totals, and the checks
// of MMNROW and MMNCOL against the totals (both made, both reported).
void KMPREQ(int32_t NVAR, const int32_t* VNIN, std::string_view VCPG, int32_t* VCSZ,
            std::string_view VCST, int32_t MMVSTN, const int32_t* VSTN, int32_t NEQ,
            const int32_t* ENIN, std::string_view EQPG, int32_t* EQSZ, std::string_view EQST,
            int32_t LESTN, const int32_t* ESTN, int32_t MMNST, const int32_t* SSZ,
            int32_t MMNCOL, int32_t MMNROW, int32_t* COLOFS, int32_t& NUMCOL, int32_t* ROWOFS,
            int32_t& NUMROW, std::string& ERRMES);

// The names and sizes of the variables of status "c" (ACTION "c") or "c"
// and "b" (ACTION "b"), in variable order; their number must be NEXPEC
// (check code "E 1 100"). NAMES and SIZES are resized to the number found.
void KMCVC(std::string_view ACTION, int32_t NVAR, const std::string* VCNM, const int32_t* VCSZ,
           std::string_view VCST, int32_t NEXPEC, std::vector<std::string>& NAMES,
           std::vector<int32_t>& SIZES, std::string& ERRMES);

// Before the preliminary step (PRELIM on, USOEBC off): with COEFFL on, both
// counts of assigned store positions := 0 and CSPOS(i) := -1 where it was 0,
// else 0; with SSMPFL on, NSSMP := 0 and SSMPST(1..NUMSS) := 0.
void KMBPRE(int32_t PRELIM, int32_t USOEBC, int32_t COEFFL, int32_t& NRCPOS, int32_t& NICPOS,
            int32_t MMNCS, int32_t NUMCS, int32_t* CSPOS, int32_t SSMPFL, int32_t& NSSMP,
            int32_t MMNSS, int32_t NUMSS, int32_t* SSMPST, std::string& ERRMES);

}  // namespace novek
