// What the start-up says of an Auxiliary file whose field differs from this
// program's own translation, as the tests of damaged files expect it: the
// text after "is damaged: ", up to the field's description in brackets.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "common/framedrecords.h"

namespace novek::testing {

// Field NAME of record RECORD (from 1, of kind KIND) of the Statement file
// holding FOUND where the translation holds OWN: integers as their decimal
// text, texts and letters in single quotes (quoted()).
inline std::string statement_field_differs(const std::string& name, size_t record, const std::string& kind,
                                           const std::string& found, const std::string& own) {
  return "field " + name + " of its record " + std::to_string(record) + " (" + kind + ") holds " + found +
         ", where this program's translation holds " + own + " (";
}

// Entry ENTRY (from 1) of the Table file's table TAG holding FOUND where
// the translation holds OWN (integers as their decimal text).
inline std::string table_entry_differs(const std::string& tag, size_t entry, const std::string& found,
                                       const std::string& own) {
  return "entry " + std::to_string(entry) + " of its table '" + tag + "' holds '" + found +
         "', where this program's translation holds '" + own + "' (";
}

inline std::string quoted(const std::string& t) { return "'" + t + "'"; }

// The number (from 1) of the record of the framed file B whose data begin
// at byte AT; 0 where no record does.
inline size_t record_number(const std::vector<unsigned char>& b, size_t at) {
  const std::vector<FramedRecord> rs = framed_records(b);
  for (size_t k = 0; k < rs.size(); ++k)
    if (rs[k].at == at) return k + 1;
  ADD_FAILURE() << "no record at byte " << at;
  return 0;
}

}  // namespace novek::testing
