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

}  // namespace novek::fm
