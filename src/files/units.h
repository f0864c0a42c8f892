// Unit numbers, file suffixes, temporary names and name lengths.
//
// Every file of a run is reached through a unit number taken from one
// fixed pool of 90 numbers (1, 2, 3, 4, then 7 to 92; 5 and 6 are never
// handed out). The pool remembers for each unit the line width at which
// text written to it is wrapped.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace novek {

// One entry for all unit actions (exact words, trailing blanks ignored):
//   "begin"   marks every unit free;
//   "new"     takes the first free unit, width 80; LUNIT returns it;
//   "end"     gives LUNIT back;
//   "width"   LUNIT carries the unit in and its width out;
//   "wNNN"    sets the width of unit LUNIT to NNN (1000 and more: 999);
//   "w?"      an internal error.
void WQUNIT(std::string_view ACTION, int32_t& LUNIT, std::string& ERRMES);

// The four-character suffix (dot included) of a kind of file; SUFLEN is
// always 4. SUFFIX receives the four characters (an empty SUFFIX grows to
// four; a longer one is blank-padded).
void WQSUF(std::string_view CODEWORD, std::string& SUFFIX, int32_t& SUFLEN, std::string& ERRMES);

// NAME receives "wqxx1" ... "wqx99" followed by TAIL, the first of these
// that does not exist (cut to NAME's length; an empty NAME takes the length
// it needs). When all 99 exist, or the file system cannot tell, it fails
// rather than offer a name that may exist.
void WQTMPN(std::string_view TAIL, std::string& NAME, std::string& ERRMES);

// The length of NAME without trailing blanks (1 for an all-blank name).
// MAXLEN is not consulted.
int32_t NLFNAM(std::string_view NAME, int32_t MAXLEN, std::string& ERRMES);

// The length of a name for the openers: 0 for a blank name, which is never
// opened or created, else NLFNAM.
int32_t opener_name_length(std::string_view NAME);

}  // namespace novek
