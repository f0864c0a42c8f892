// Range checks of the numbers read from the Auxiliary files.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace novek {

struct ModelTables;

// " %% " message that entry ENTRY of table TAG of the FILE file holds VALUE,
// outside LO to HI; ERRMES "E-Auxiliary file value out of range".
void aux_range_error(std::string_view FILE, std::string_view TAG, int32_t ENTRY, int64_t VALUE, int64_t LO,
                     int64_t HI, std::string& ERRMES);

// " %% " message that the entries of table TAG add up to (or count) GOT
// where the file's head says WANT; ERRMES "E-Auxiliary file counts do not agree".
void aux_count_error(std::string_view FILE, std::string_view TAG, int64_t GOT, int64_t WANT, std::string& ERRMES);

// The same two for a table of the Auxiliary Table file on AXTUN whose
// bound (HI, WANT) is a count of the model that the Statement file's head
// gives to size the Table file's tables: either file may be the damaged
// one, and both are named as disagreeing.
void aux_counted_range_error(int32_t AXTUN, std::string_view TAG, int32_t ENTRY, int64_t VALUE, int64_t LO,
                             int64_t HI, std::string& ERRMES);
void aux_counted_count_error(int32_t AXTUN, std::string_view TAG, int64_t GOT, int64_t WANT, std::string& ERRMES);

// " %% The file '<name>' is damaged: entry ENTRY of its table 'TAG' holds
// '<VALUE>', <WHAT>." for the Auxiliary file on UNIT, VALUE without its
// trailing blanks and as the terminal shows texts (shown_text); ERRMES
// "E-Unexpected TAG".
void aux_value_error(int32_t UNIT, std::string_view TAG, int32_t ENTRY, std::string_view VALUE, std::string_view WHAT,
                     std::string& ERRMES);

// The head of the Auxiliary Statement file, whose counts of the model
// size the tables of the Auxiliary Table file on AXTUN, and that file
// disagree: " %% The Auxiliary Statement file '<name>' and the Auxiliary
// Table file '<name>' disagree: its head gives the counts of the model,
// where <TABLE>."
void aux_counts_disagree(int32_t AXTUN, std::string_view TABLE);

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

// The READs of T that read coefficient CSNO from a Header Array file (the
// rows of the READ tables, from 0).
std::vector<size_t> header_array_reads(const ModelTables& T, int32_t CSNO);

// An update of coefficient CSNO that a Header Array READ reads writes it at
// the header HEADER of such a READ (letter case aside): the READs of the
// later steps, subintervals and passes find it there. A coefficient no such
// READ reads (data of text files, or set by formulas) may have any header.
bool at_header_of_its_reads(const ModelTables& T, int32_t CSNO, std::string_view HEADER);

// The Table file's entries of the headers of those READs, for a message
// ("entry 3 of the Table file's table 'RDHD' holds 'C013' and ...").
std::string read_headers(const ModelTables& T, int32_t CSNO);

}  // namespace novek
