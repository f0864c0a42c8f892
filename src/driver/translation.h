// The Auxiliary files held against this program's own translation: the
// translator wrote the program and its Auxiliary files together, and the
// program holds the files its translation wrote (translated.h). Each
// disagreement is refused at start-up, naming the file, the record or
// table and entry, the value found and what the translation holds there.
#pragma once

#include <cstdint>
#include <string>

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

}  // namespace novek::driver
