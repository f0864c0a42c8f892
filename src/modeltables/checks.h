// Range checks of the numbers read from the Auxiliary files.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace novek {

// " %% " message that entry ENTRY of table TAG of the FILE file holds VALUE,
// outside LO to HI; ERRMES "E-Auxiliary file value out of range".
void aux_range_error(std::string_view FILE, std::string_view TAG, int32_t ENTRY, int64_t VALUE, int64_t LO,
                     int64_t HI, std::string& ERRMES);

// " %% " message that the entries of table TAG add up to (or count) GOT
// where the file's head says WANT; ERRMES "E-Auxiliary file counts do not agree".
void aux_count_error(std::string_view FILE, std::string_view TAG, int64_t GOT, int64_t WANT, std::string& ERRMES);

// " %% The file '<name>' is damaged: entry ENTRY of its table 'TAG' holds
// '<VALUE>', <WHAT>." for the Auxiliary file on UNIT, VALUE without its
// trailing blanks and as the terminal shows texts (shown_text); ERRMES
// "E-Unexpected TAG".
void aux_value_error(int32_t UNIT, std::string_view TAG, int32_t ENTRY, std::string_view VALUE, std::string_view WHAT,
                     std::string& ERRMES);

// The Auxiliary Statement file on AXSUN and the Auxiliary Table file
// disagree, and either may be the damaged one: " %% The Auxiliary
// Statement file '<name>' and the Auxiliary Table file '<name>' disagree:
// <STATEMENT>, where <TABLE>.", STATEMENT saying what a record of the
// Statement file holds and TABLE what an entry of the Table file holds
// (table_holds).
void aux_files_disagree(int32_t AXSUN, std::string_view STATEMENT, std::string_view TABLE);

// "entry <ENTRY> of the Table file's table '<TAG>' holds '<VALUE>'", VALUE
// without its trailing blanks and as the terminal shows texts.
std::string table_holds(std::string_view TAG, int64_t ENTRY, std::string_view VALUE);
std::string table_holds(std::string_view TAG, int64_t ENTRY, int64_t VALUE);

}  // namespace novek
