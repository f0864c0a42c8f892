// Labelled output of short runs of array values (five to a line, with
// comment lines that label the columns by set element), the reporters of
// floating-point problems around computations, and reals as text with a
// given number of decimals.
//
// MODE and UNIT are those of the message formatter: 't' terminal, 'f' the
// unit, 'b' both, 'u' the unit or the terminal when UNIT is 0. A slice is
// value k = 1..N at element START + (k - 1) x STEP (1-based) of an array of
// DIM elements.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace novek {

// CA(START) .. CA(START + N - 1), one element per message.
void WQTOAC(char MODE, int32_t UNIT, int32_t DIM, const std::vector<std::string>& CA,
            int32_t START, int32_t N, std::string& ERRMES);

// N integers / reals of a slice, five to a line, without labels.
void WQTOAI(char MODE, int32_t UNIT, int32_t DIM, const std::vector<int32_t>& IA, int32_t START,
            int32_t N, int32_t STEP, std::string& ERRMES);
void WQTOAR(char MODE, int32_t UNIT, int32_t DIM, const std::vector<float>& RA, int32_t START,
            int32_t N, int32_t STEP, std::string& ERRMES);

// The same with optional label lines ("!" comment lines of text files):
// SETNO labels the printed values (by element name when USENAMES and its
// type letter in SETTYPE is 'k', else by number); OTHERSET / OTHERELEM name
// the element of the other dimension (DIMTAG "1" or "2") the slice belongs
// to. SETPTR(s) is the position of set s's first name in ELNAMES.
void WQOAIE(char MODE, int32_t UNIT, int32_t DIM, const std::vector<int32_t>& IA, int32_t START,
            int32_t N, int32_t STEP, int32_t LABELS, int32_t USENAMES, int32_t FORCE,
            const std::string& DIMTAG, const std::string& CAPTION, int32_t OTHERSET,
            int32_t OTHERELEM, int32_t SETNO, const std::string& SETTYPE,
            const std::vector<int32_t>& SETPTR, const std::vector<std::string>& ELNAMES,
            std::string& ERRMES);
void WQOARE(char MODE, int32_t UNIT, int32_t DIM, const std::vector<float>& RA, int32_t START,
            int32_t N, int32_t STEP, int32_t LABELS, int32_t USENAMES, int32_t FORCE,
            const std::string& DIMTAG, const std::string& CAPTION, int32_t OTHERSET,
            int32_t OTHERELEM, int32_t SETNO, const std::string& SETTYPE,
            const std::vector<int32_t>& SETPTR, const std::vector<std::string>& ELNAMES,
            std::string& ERRMES);

// The 15-character field of a real in a value line.
std::string real_field(float value);

// After a computation: reports and clears floating-point problems (invalid
// operation, division by zero, overflow); they make "E-Arithmetic problem -".
void WQAPRW(const std::string& WHAT, const std::string& WHERE, std::string& ERRMES);

// Reports floating-point problems with the name of component CMPNO of
// variable or coefficient VCNO (the leading arguments of WQCTA2); FOUND
// becomes 1 when there were any; ERRMES is not changed.
void WQAPSC(int32_t VCNO, int64_t CMPNO, const std::string& MESS1, const std::string& MESS2,
            int32_t NVC, const std::vector<std::string>& VCNAME, const std::vector<int32_t>& VCNARG,
            const std::vector<int32_t>& VCARGS, const std::string& STTP,
            const std::vector<int32_t>& STSIZE, const std::vector<std::string>& STEL,
            int32_t CLEAR, int32_t& FOUND, std::string& ERRMES);

// R with NDEC decimals right-justified in TEXT (its length W); the last
// position is blank, or "*" for an exact zero.
void RTOCH(float R, int32_t NDEC, std::string& TEXT, std::string& ERRMES);

}  // namespace novek
