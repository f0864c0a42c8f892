// Failed assertions of the data phase and the end-of-run reminder of the
// range-test and assertion warnings.
//
// The assertion setting is one letter of the run: "y" a failing assertion
// stops the run, "w" it is only a warning, "n" assertions are not tested.
// The run driver stores the letter the option statements settled
// (OptionFlags::assertion_mode) with set_assertion_mode before the data
// phase. The assertion warning count and its limit are the run's warning
// counters (cmdfile/runkinds.h).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "modules/alloc.h"

namespace novek {

void set_assertion_mode(char mode);
char assertion_mode();

// One failing element of an assertion: reports it (unless warnings are
// past their limit under "w") with one line per dimension naming the
// element, and sets HOLDS to 0. LABEL is the assertion's label (blank when
// it has none). Under "n" nothing is done.
void KMASF1(int32_t& HOLDS, int32_t D, std::string_view LABEL, const std::array<int32_t, 7>& INDEX,
            const std::array<int32_t, 7>& SETNO, int32_t MMNST, const Store<int32_t>& ELAD,
            const Store<char>& STELST, const Store<std::string>& STNM, int32_t MMEL,
            const Store<std::string>& STEL, std::string& ERRMES);

// Ends the test of an assertion that failed (HOLDS 0): under "w" a warning
// (HOLDS back to 1 when reported; the warning count grows); under "y" the
// error "E-Assertion does not hold"; under "n" HOLDS back to 1 and nothing
// else.
void KMASF2(std::string_view LABEL, int32_t& HOLDS, std::string& ERRMES);

// At the end of a completed run: how many range-check warnings (and of
// which kinds of values) and how many assertion warnings there were.
void KMERWA(std::string& ERRMES);

}  // namespace novek
