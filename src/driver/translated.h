// The Auxiliary files of this program's own translation, as the build made
// them with the program: every table of the Table file and every record of
// the Statement file, each record cut into its fields. The start-up holds
// the files a run is given against these (driver/translation.h); the data
// are written at build time by the generator of the example's inputs, the
// same code that writes the example's Auxiliary files, so that the two
// cannot drift apart.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace novek::driver::translated {

// One field of a record of the Statement file: bytes AT to AT + LENGTH - 1
// of the record, a text (blank-padded), one letter or a 32-bit integer
// (low byte first). NAME is the field's name as the program's readers call
// it ("INITLT", "CSNO", "ARGSET", "b1" ...); several fields of a record may
// share a name (the argument sets of an array), then ORDINAL numbers them
// from 1, else it is 0.
enum class FieldType : char { text = 't', letter = 'c', integer = 'i' };
struct Field {
  const char* name;
  uint32_t at;
  uint32_t length;
  FieldType type;
  uint32_t ordinal;
};

// One record of the Statement file: its kind (the reader that reads it:
// "head V1", "head B1", "marker", "rd 1", "rd", "wr long name", "st", "ss",
// "cv", "sf", ...), its bytes and its fields, which cover every byte of it
// in order.
struct Record {
  const char* kind;
  std::span<const unsigned char> bytes;
  std::span<const Field> fields;
};

// One table of the Table file: its header, strings of LENGTH characters
// (LENGTH 0: 32-bit integers), ROWS by COLS entries (column by column),
// the texts or the integers.
struct Table {
  const char* header;
  int32_t length;
  int32_t rows;
  int32_t cols;
  std::span<const std::string_view> texts;
  std::span<const int32_t> integers;
};

struct Files {
  std::span<const Record> records;  // the Statement file, in file order
  std::span<const Table> tables;    // the Table file, in file order
};

// The translation's files (generated at build time).
const Files& files();

}  // namespace novek::driver::translated
