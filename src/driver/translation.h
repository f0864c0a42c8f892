// The Auxiliary files held against this program's own translation: the
// translator wrote the program and its Auxiliary files together, so the
// program knows what the Statement file's head says of it (its
// capabilities and the counts of its model) and what the Table file holds
// where this program's routines fix it (which equations are in the
// system, which coefficients the Data Work file carries, which READs are
// carried out at the first step). Each
// disagreement is refused at start-up, naming the file, the record or
// table and entry, and what the program holds there.
#pragma once

#include <cstdint>
#include <string>

#include "cmdfile/auxfiles.h"
#include "modeltables/stmtrecords.h"
#include "modeltables/tables.h"

namespace novek::driver {

// The head A of the Auxiliary Statement file on AXSUN against the head
// this program's translation wrote. The values a translation of this model
// may choose otherwise (the size of the subset-map store, the count given
// to the extra-statement parser) and those nothing reads are left alone;
// a head of another count of coefficients is another model's.
// ERRMES "E-Statement file head not of this program".
void check_statement_head(const AuxStatementHead& A, int32_t AXSUN, std::string& ERRMES);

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
