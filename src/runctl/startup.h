// Start-up of a run: the run-control record in its start-up state, the
// date and program name, the unit manager, the temporary log, the command
// line and its options, and the identification block.
#pragma once

#include <cstdint>
#include <string>

namespace novek {

// The first routine of a run (after WQSPVI). PROGID (70 characters) heads
// the identification block and the temporary log; YEARS appears in the
// notice line printed when NOTICE is nonzero; MENU nonzero runs the
// basic-options menu even without command-line keys; PRNAME is the program
// name (up to 8 characters).
void WQSTRT(const std::string& PROGID, const std::string& YEARS, int32_t NOTICE, int32_t MENU,
            const std::string& PRNAME, std::string& ERRMES);

// Prints the identification block: a blank line, PROGID, the line naming
// the Vantrel software release, and the release text.
void ECHPRV(const std::string& PROGID, std::string& ERRMES);

}  // namespace novek
