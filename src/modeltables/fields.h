// Domains of the fields of the Auxiliary files' records: a value read from
// a record is used only when it is one the field can hold.
#pragma once

#include <string_view>

namespace novek {

// A name of the model (coefficient, variable, set, logical file) in a
// blank-padded field: a letter, then letters, digits, "_" or "@", then
// blanks only.
bool model_name(std::string_view FIELD);

// A header of a Header Array file: four characters, not all blank, each a
// printable ASCII character or a blank.
bool header_name(std::string_view FIELD);

// A label or long name: any byte but NUL and the other control characters.
bool label_text(std::string_view FIELD);

}  // namespace novek
