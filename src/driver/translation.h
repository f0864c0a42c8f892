// The Auxiliary files held against this program's own translation: the
// translator wrote the program and its Auxiliary files together, so the
// program holds the files its translation wrote (translated.h) and what
// its routines fix of them (which equations are in the system, which
// coefficients the Data Work file carries, which READs are carried out at
// the first step). Each disagreement is refused at start-up, naming the
// file, the record or table and entry, and what the program holds there.
#pragma once

#include <cstdint>
#include <string>

#include "cmdfile/auxfiles.h"
#include "modeltables/stmtrecords.h"
#include "modeltables/tables.h"

namespace novek::driver {

// Both Auxiliary files, the Statement file on AXSUN and the Table file on
// AXTUN, against the files of this program's own translation: every
// record of the Statement file field by field, every table of the Table
// file entry by entry, each field as the list of field classes has it (a
// field it does not name is held). The first held field whose meaning
// differs is refused, naming the file, the record or table and entry, the
// value found and the translation's: ERRMES "E-Unexpected <field>". Made
// once, right after the files are opened, before any file of the run is
// made; the Statement file is left at its start.
void check_translation_files(int32_t AXSUN, int32_t AXTUN, std::string& ERRMES);

// The tables T just read from the Auxiliary Table file against this
// program's routines: every equation the equation drivers compute is in
// the system (EQST "c"), every other one backsolved ("b"). Tables of
// another count of coefficients (the head has been checked) are left to
// their readers.
void check_translated_tables(const ModelTables& T, std::string& ERRMES);

// Where the run uses the Data Work file: it carries the coefficients the
// update routines update, and no other (DWKP nonzero). False after the
// " %% " message naming the Table file, ERRMES "E-Unexpected DWKP".
bool data_work_places_updated(const ModelTables& T, std::string& ERRMES);

// The initial-data letter INITLT of the READ ST of the Statement file on
// AXSUN against this program's routines: a READ is carried out at the
// first step ("y") unless the program computes its coefficient there by a
// formula(initial) (any other letter). ERRMES "E-Unexpected INITLT".
void check_initial_letter(const DataStmt& ST, int32_t AXSUN, std::string& ERRMES);

}  // namespace novek::driver
