// The argument lists of the model's tables against the program's own
// arrays, checked before the preliminary step reads or computes anything.
#pragma once

#include <string>

#include "modeltables/tables.h"

namespace novek::fm {

// Every coefficient and every variable this program holds an array of has,
// in the Auxiliary Table file, the arguments of that array: as many as its
// rank, over the sets of its dimensions (a dimension of fixed extent over a
// set of that many elements), and a coefficient the array's element type.
// The program is what the translator wrote with the file, so a table that
// does not fit is damage of that file: " %% " naming the file and the
// entry, ERRMES "E-Unexpected <table>". The variables are looked at only
// when their tables were read (their names are).
void check_arguments(const ModelTables& T, std::string& ERRMES);

// What this program's routines fix of the tables just read from the
// Auxiliary Table file, held against the file once at start-up, on every
// kind of run, before anything is read or computed (a run from an existing
// Equations file and BCV file, which carries out no data statement,
// included): the subsets the routines work with (check_subsets), the
// statements they carry out as formulas (check_statement_kinds) and the
// argument sets and types of the coefficients and variables they hold
// arrays of (check_arguments). The first disagreement is refused.
void check_translation(const ModelTables& T, std::string& ERRMES);

}  // namespace novek::fm
