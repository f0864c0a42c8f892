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

// Each writes to PATH + ".tmp" and renames it to PATH once complete; on a
// failure the temporary file is removed and ERRMES starts with "E".
void write_axt(const std::string& path, const Model& m, std::string& ERRMES);

// One binary record of the Statement file, built field by field: text
// blank-padded to n characters, one letter, a 32-bit integer.
struct AxsRecord {
  std::vector<unsigned char> b;
  AxsRecord& t(const std::string& s, size_t n);
  AxsRecord& c(char v);
  AxsRecord& i(int32_t v);
};
// The Statement file as a list of records, written in this order.
struct AxsFile {
  std::vector<AxsRecord> records;
  AxsRecord& add();                           // appends an empty record
  void marker(const std::string& key);        // a record of a 4-character key alone ("BEQS")
  void statement_marker(const std::string& code);  // four blanks and a 2-character code ("st")
};
// The head, the element names after "BFE " and, after "BCBC", the records of
// the data-phase statements in the order the group drivers read them. The
// equation and update records are appended after these.
AxsFile statement_file(const Model& m);
void write_axs(const std::string& path, const AxsFile& f, std::string& ERRMES);

}  // namespace novek::example
