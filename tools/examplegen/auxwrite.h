// The Auxiliary Table file (a Header Array file of the model's tables) and
// the Auxiliary Statement file (its head: version, counts, capabilities and
// stamp, then the element names of the listed sets) of the example model.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "examplegen/model.h"

namespace novek::example {

inline constexpr const char* kAuxName = "novek";  // DIR/novek.axs and DIR/novek.axt

// The counts the head carries, in the order the program reads them.
struct HeadCounts {
  int32_t B1[14]{}, B2[5]{}, B3[3]{}, E1[8]{}, F1[17]{}, F2[14]{}, F3[5]{};
};
HeadCounts head_counts(const Model& m);

// A unit with PATH created anew as a binary sequential file (false after
// ERRMES was set), and its closing: kept under its final name FINAL when
// all went well, removed otherwise.
bool open_new(const std::string& path, int32_t& unit, std::string& ERRMES);
void finish(int32_t unit, const std::string& tmp, const std::string& final_path, std::string& ERRMES);

// Writes the Header Array file PATH through a temporary file that takes
// its place once complete, the header echo held off while WRITE puts the
// arrays on the open unit.
void write_header_file(const std::string& path, std::string& ERRMES, const std::function<void(int32_t)>& write);

// One table of the Table file as it is written: its header, the length of
// its strings (0: 32-bit integers), ROWS by COLS entries column by column.
struct AxtTable {
  std::string header;
  int32_t length = 0;
  int32_t rows = 0, cols = 1;
  std::vector<std::string> texts;  // blank-padded to LENGTH
  std::vector<int32_t> integers;
};
// The Table file's tables, in the order they are written.
std::vector<AxtTable> table_file(const Model& m);

// Each writes to PATH + ".tmp" and renames it to PATH once complete; on a
// failure the temporary file is removed and ERRMES starts with "E".
void write_axt(const std::string& path, const std::vector<AxtTable>& tables, std::string& ERRMES);

// One field of a record of the Statement file: bytes AT to AT + LENGTH - 1,
// a text ('t'), a letter ('c') or an integer ('i'), named as the program's
// readers call it; the entries of a list share a name and are numbered by
// ORDINAL from 1 (0 for a field of its own).
struct AxsField {
  std::string name;
  uint32_t at = 0, length = 0;
  char type = 't';
  uint32_t ordinal = 0;
};
// One binary record of the Statement file, built field by field: text
// blank-padded to n characters, one letter, a 32-bit integer, a list of
// integers; each call names its field. KIND says which reader reads the
// record ("marker", "head B1", "rd 1", "rd", "st", "BUDX wr", ...).
struct AxsRecord {
  std::string kind;
  std::vector<unsigned char> b;
  std::vector<AxsField> fields;
  AxsRecord& t(const std::string& name, const std::string& s, size_t n);
  AxsRecord& c(const std::string& name, char v);
  AxsRecord& i(const std::string& name, int32_t v, uint32_t ordinal = 0);
  AxsRecord& list(const std::string& name, const std::vector<int32_t>& v);  // ordinals 1 .. n
  AxsRecord& key(const std::string& s = "") { return t("key", s, 4); }      // the leading 4 bytes
};
// Whether the fields of R cover its bytes one after the other.
bool fields_cover(const AxsRecord& r);
// The Statement file as a list of records, written in this order.
struct AxsFile {
  std::vector<AxsRecord> records;
  AxsRecord& add(const std::string& kind);  // appends an empty record
  // A record of a 4-character key alone ("BEQS"): kind "marker".
  void marker(const std::string& key);
  // Four blanks and a 2-character code ("st"): kind KIND.
  void statement_marker(const std::string& code, const std::string& kind = "statement marker");
};
// The fields of the main record of a READ, WRITE or DISPLAY that differ
// from statement to statement (named as the statement reader names them).
struct StatementFields {
  int32_t FLNO = 0;
  char FLFORM = 'h';
  int32_t UPDMOD = 0;
  char INITLT = 'y';
  int32_t READNO = 0;
  char CSUPD = 'n';
  std::string DSTEXT;
};
// The records of statement STMT, a READ, WRITE or DISPLAY (KIND "rd", "wr",
// "ds") of coefficient N (K): its code and number, the main record and, for
// a WRITE, a blank long name. STREAM ("", "BUPD ", "BUDX ") starts the
// kinds of the records where a reader of its own reads them.
void data_statement(const std::string& stream, const std::string& kind, int32_t stmt, int32_t n, const Coef& k,
                    const StatementFields& x, AxsFile& f);
// A range test of coefficient N (K), applied at WHEN ('s' its initial
// values, 'u' its updated ones): its marker and record.
void range_test(const std::string& stream, char when, const std::string& op, const std::string& bound, int32_t n,
                const Coef& k, AxsFile& f);

// The head, the element names after "BFE " and, after "BCBC", the records of
// the data-phase statements in the order the group drivers read them. The
// equation and update records are appended after these.
AxsFile statement_file(const Model& m);
void write_axs(const std::string& path, const AxsFile& f, std::string& ERRMES);

}  // namespace novek::example
