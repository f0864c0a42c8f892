// The Command-file reader and its table of prototype commands.
//
// The Command file is read twice against the 82 prototypes: a counting pass
// that only counts the statements and the characters they need, and a
// storing pass that echoes every line, reports every statement error and
// stores the statements in the Command-file store (WQCM) in normalised form:
// words separated by one blank, literal words in the prototype's spelling,
// "*" and "..." words as typed, each statement ending with its ";".
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "modules/stores.h"

namespace novek {

// Slots of the prototype table, prototypes in use, and the width of a slot.
inline constexpr int32_t kMSCMD = 90;
inline constexpr int32_t kNumPrototypes = 82;
inline constexpr int32_t kPrototypeWidth = 80;

// The most characters of a line left after its comment is removed.
inline constexpr int32_t kMaxCommandLine = 120;

// The 82 prototypes in table order.
const std::array<std::string_view, kNumPrototypes>& prototype_commands();

// Fills TABLE with kMSCMD slots of kPrototypeWidth characters, the first
// NPROT of them holding the prototypes ("E-MSCMD too small" when they do
// not fit).
void fill_prototype_table(std::vector<std::string>& TABLE, int32_t& NPROT, std::string& ERRMES);

// Entry of the reader. COUNTING nonzero: the counting pass (afterwards
// CM.NCM is the number of statements and CM.CMST(1) the characters they
// need); zero: the storing pass, which closes the file and, after statement
// errors, writes the summary and fails with "E-Error in command file input".
void KMRCMF(int32_t UNIT, Wqcm& CM, int32_t COUNTING, std::string& ERRMES);

// One pass over the file on UNIT; NOERR is 1 when no statement error was
// found.
void CMRDF(int32_t UNIT, int32_t NPROT, const std::vector<std::string>& TABLE, int32_t COUNTING, Wqcm& CM,
           int32_t& NOERR, std::string& ERRMES);

// Matches one typed word against one prototype word ("*", "...", or
// alternatives separated by "|", each matched by any beginning of it
// regardless of letter case). MATCH receives the stored spelling (its
// declared length is the caller's; a longer match is an internal error),
// MLEN its length.
void CMMAT(std::string_view TYPED, std::string_view PROTO, int32_t& MATCHED, std::string& MATCH, int32_t& MLEN,
           std::string& ERRMES);

// The N-th blank-separated word of TEXT: FOUND 1 with its first and last
// positions, 0 when TEXT has fewer words. N below 1 is the check "E 1 110".
void CMSUBW(std::string_view TEXT, int32_t N, int32_t& FOUND, int32_t& START, int32_t& END, std::string& ERRMES);

}  // namespace novek
