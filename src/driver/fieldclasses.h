// What each field of the Auxiliary files is to this program: the one list
// that the start-up's comparison with the program's own translation asks.
// A field the list does not name is held.
#pragma once

#include <span>
#include <string_view>

namespace novek::driver {

enum class FieldClass {
  held,    // its meaning must equal that of what the translation wrote there
  text,    // a label or a long name: it changes only texts of the outputs
  unused,  // nothing reads it
  stamp,   // the creation text, held by its own check
  sized,   // follows the sizes of the data's sets, held where they are read
  option,  // a choice left to the translation of one model, read with its meaning
};

// Whether the bytes FOUND of a field mean what the translation's bytes
// TRANSLATED mean. Null: the same bytes.
using SameMeaning = bool (*)(std::string_view FOUND, std::string_view TRANSLATED);

// One entry of the list. FILE is "axs" (the Statement file) or "axt" (the
// Table file); KIND is a record kind of the Statement file (Record::kind)
// or a header of the Table file; FIELD is the field's name in that kind of
// record ("" for every entry of a table, or every field of a record kind).
// WHAT says in the user's words what the field holds, for the messages.
struct FieldRule {
  std::string_view file;
  std::string_view kind;
  std::string_view field;
  FieldClass cls;
  SameMeaning same;
  std::string_view what;
};

std::span<const FieldRule> field_rules();

// The entry of the list for FIELD of a record kind or table KIND of FILE:
// the field's own entry, else the entry for every field of the kind; null
// where the list names neither, and the field is held.
const FieldRule* field_rule(std::string_view FILE, std::string_view KIND, std::string_view FIELD);

// The class of that field (held where the list names it not).
FieldClass field_class(std::string_view FILE, std::string_view KIND, std::string_view FIELD);

}  // namespace novek::driver
