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

// Two headers of Header Array arrays are the same header: letter case does
// not matter when an array is looked for by its header (both taken as four
// characters).
bool same_header(std::string_view A, std::string_view B);

// Two names of the model (of coefficients, sets, variables) are the same
// name: names are looked up ignoring letter case and trailing blanks.
bool same_model_name(std::string_view A, std::string_view B);

// A label or long name: any byte but NUL and the other control characters.
bool label_text(std::string_view FIELD);

// Text of a field the run shows or passes by without reading it as a name:
// any byte but NUL, the other control characters and DEL; the tabulator
// stands.
bool typed_text(std::string_view FIELD);

// The characters that separate the values of spreadsheet text: the
// printable ASCII characters (the blank among them) and the tabulator.
inline constexpr std::string_view kSeparators =
    " !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~\t";
// The printable ASCII characters, the blank among them.
inline constexpr std::string_view kPrintable = kSeparators.substr(0, kSeparators.size() - 1);

// A letter of a one-character field whose every letter has a meaning (the
// letters it names, and "any other letter"): a printable ASCII character,
// the blank among them. Any other byte (a control character, the
// tabulator, DEL, a byte of 0x80 or more) is no letter.
bool flag_letter(char C);

// C separates the values of spreadsheet text (one of kSeparators).
bool text_separator(char C);

// The one-letter fields of the main record of a data statement. The record
// stands on the Statement file as a READ, WRITE or DISPLAY of the data
// phase, as a WRITE of the update between steps, and as an array of the
// update after extrapolation (which reads some of its fields alone): each
// field is described once, here, and every reader of a field asks this
// description.
enum class StmtLetter {
  ACTP,    // "s" whole sets, "c" fixed elements, "S" subsets
  FLFORM,  // " " or "t" text, "h" Header Array, "g" GAMS form
  CSTP,    // "r" real, "i" integer, "s" one set, "S" all sets
  INITLT,  // "y", "n" (formula initial data), "f" (data read from a file)
  TXSEP,   // the separator of text values: one of kSeparators
  CSUPD,   // "y" updated; any other letter not
};

// The field's name in messages.
const char* letter_tag(StmtLetter FIELD);

// The letters the field holds, each with its meaning; empty where every
// letter of a set of characters stands (TXSEP, CSUPD).
std::string_view field_letters(StmtLetter FIELD);

// C is a value the field can hold.
bool statement_letter(StmtLetter FIELD, char C);

}  // namespace novek
