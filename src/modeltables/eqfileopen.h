// The opener of a new Equations file: announces the file, opens it through
// the prompting opener, and asks for the model's name, version number and
// identifier that the Equations file records.
#pragma once

#include <cstdint>
#include <string>

namespace novek {

// Opens a new unformatted file on UNIT; SUGGEST is the suggested name text
// passed on to the opener, FILNAM (its length is the field) returns the
// name and NLF its length without trailing blanks. MODEL and IDENT keep
// their lengths and receive the answers.
void KLOPEQ(int32_t UNIT, const std::string& SUGGEST, std::string& FILNAM, int32_t& NLF, std::string& MODEL,
            int32_t& VERSION, std::string& IDENT, std::string& ERRMES);

}  // namespace novek
