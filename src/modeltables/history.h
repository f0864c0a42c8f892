// The history written on every updated data file: the date, how the data
// were obtained (Johansen or the multi-step method with its step numbers)
// and the program that wrote the file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace novek {

// The history lines (each 60 characters) for the time-and-date text tdc
// ("at hh:mm:ss on dd-MON-yyyy"; without the hyphens there is no date
// line), the first nsol entries of steps, the method ("euler", "midpt",
// "gragg") and the program name.
void KMHSLN(const std::string& tdc, const std::string& PROGNM, int32_t NSOL, const std::vector<int32_t>& STEPS,
            const std::string& METHOD, std::vector<std::string>& lines, std::string& ERRMES);

// Writes the history to the open updated file on IUNIT: FTYPE "header"
// gives the history array of a Header Array file, "text" a block of
// " ! " comment lines of a text data file. MMSOL is the declared length of
// STEPS (not used).
void KMWHS(int32_t IUNIT, const std::string& FTYPE, const std::string& PROGNM, int32_t MMSOL, int32_t NSOL,
           const std::vector<int32_t>& STEPS, const std::string& METHOD, std::string& ERRMES);

}  // namespace novek
