// The screen of the basic-options menu, the help behind its "?" answers and
// the dialogue that reads DEBUG option numbers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace novek {

// Prints the upper ("top") or lower ("bot") half of the menu screen; the
// flags give the "-->" markers of the options in effect.
void WQDBOP(const std::string& FAMILY, const std::string& PART, int32_t BATCH, int32_t BRIEF,
            char STIMODE, int32_t SIF, int32_t LOG, std::string& ERRMES);

// Help for the option named in TEXT (the answer after "?"); CODE receives
// the code asked for.
void WQHOP(const std::string& TEXT, int32_t MAXLEN, std::string& CODE, std::string& ERRMES);

// The first word of TEXT (asked for while TEXT is blank), cut to MAXLEN
// characters: MENUCODE 1 for one of the six menu codes, ALL 1 for "?".
void WQIBOP(const std::string& TEXT, int32_t MAXLEN, std::string& CODE, int32_t& MENUCODE,
            int32_t& ALL, std::string& ERRMES);

// Prints the help text of one menu option, or of all six.
void WQBHOP(const std::string& CODE, int32_t ALL, std::string& ERRMES);

// Lines 1 to 3 of a help-text array of LINES (each WIDTH long): the framed
// heading with CODE and TITLE.
void WQBHM(const std::string& CODE, const std::string& TITLE, int32_t WIDTH,
           std::vector<std::string>& LINES, std::string& ERRMES);

// Asks between help texts whether to go on; STOP 1 for any non-blank answer.
void WQBBM(int32_t& STOP, std::string& ERRMES);

// Reads DEBUG option numbers and marks them (1) in LIST(1..N); the others 0.
void WQDBSL(int32_t N, std::vector<int32_t>& LIST, std::string& ERRMES);

}  // namespace novek
