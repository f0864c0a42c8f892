// The verbal description of a simulation for the Solution file: the user's
// lines (from the Command-file statement "verbal description = ... ;" or
// typed at the terminal) followed by the program's lines about the solution
// method and the Command file.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "modules/stores.h"

namespace novek {

// Lines of 79 characters, blank-padded: NUMDES in use of MMDESC allocated.
struct VerbalDescription {
  int32_t MMDESC = 0, NUMDES = 0;
  std::vector<std::string> DESC;
};
extern VerbalDescription VERBAL_DESCRIPTION;

// From the Command file: the text between "=" and ";" of the one statement
// whose first word is "verbal", cut into lines at the Command-file reader's
// line marks (at most 79 characters each), then the method lines.
void PDVDCF(Wqcm& CM, std::string_view METHOD, int32_t NPASS, std::span<const int32_t> MSTSL, int32_t NSUBIN,
            int32_t AUTACC, std::string& ERRMES);

// From the terminal (or the Stored-input file): lines until "**end".
void VBDSC(std::string_view METHOD, int32_t NPASS, std::span<const int32_t> MSTSL, int32_t NSUBIN, int32_t AUTACC,
           std::string& ERRMES);

// Appends, while room is left, the solution-method line and, with a
// Command file in use (its name CMFNAM), the lines naming it.
void VBDSCE(VerbalDescription& V, std::string_view METHOD, int32_t NPASS, std::span<const int32_t> MSTSL,
            int32_t NSUBIN, int32_t AUTACC, std::string_view CMFNAM, std::string& ERRMES);

// The name of the Command file in use, for the description (the run
// driver stores it once the Command file is known).
void set_command_file_name(std::string_view name);

}  // namespace novek
