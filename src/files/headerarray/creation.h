// Creation information of files (which program made a file, under which
// release and when) and time-date stamps under a header.
//
// TYPE is "header" (Header Array file), "formatted" (text), "unformatted"
// (binary) or "print" (print file), in any letter case.
#pragma once

#include <cstdint>
#include <string>

namespace novek {

// Writes the creation information at the current position of a newly
// opened file.
void WRCREF(int32_t unit, const std::string& progid, const std::string& type, std::string& ERRMES);
// Rewinds, reads the creation information when there is one (a binary or
// text file is left after it, at its start when there is none) and, when
// report is nonzero, shows it on outunit (0: the terminal and LOG file).
// A Header Array file is read only when report is nonzero.
void RCREPW(int32_t unit, const std::string& type, int32_t report, int32_t outunit, std::string& ERRMES);
// Writes the 40-character stamp tmdate under the header: filtyp
// "unformatted" (a 1C array with the long name) or "formatted" (two lines).
void WRTMDT(int32_t unit, const std::string& filtyp, const std::string& tmdate, const std::string& header,
            const std::string& longname, std::string& ERRMES);
// Finds the stamp: found 1 with tmdate (40 characters) and, on a Header
// Array file, its long name; "??" and "?" when there is none.
void RDTMDT(int32_t unit, const std::string& filtyp, const std::string& header, int32_t& found,
            std::string& tmdate, std::string& longname, std::string& ERRMES);

}  // namespace novek
