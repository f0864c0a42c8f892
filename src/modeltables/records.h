// Statement records of the Auxiliary Statement file and the extra-statement
// work file, direct-access work records and the set-element work file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace novek {

// One binary record read whole, with field readers that check its length.
struct StmtRecord {
  std::vector<unsigned char> b;
  size_t at = 0;
  bool shortrec = false;  // a field lay beyond the record's end

  std::string text(size_t n);
  char letter();
  int32_t i4();
  // Offsets from the start of the record.
  int32_t i4_at(size_t off) const;
  std::string text_at(size_t off, size_t n) const;
};

// Reads the next record of the unit. A read failure prints the end-of-file
// or read-error report ("E--END OF FILE DURING READ", "E--READ ERROR") and
// the trace line with ROUTINE's name; false then.
bool read_stmt_record(int32_t UNIT, StmtRecord& R, std::string_view ROUTINE, std::string& ERRMES);
// The same for a record that must hold at least NEED bytes.
bool read_stmt_record(int32_t UNIT, StmtRecord& R, size_t NEED, std::string_view ROUTINE, std::string& ERRMES);
// Steps the unit back N records; false after the trace line.
bool step_back(int32_t UNIT, int32_t N, std::string_view ROUTINE, std::string& ERRMES);

// One record of a direct-access file: the text's own length is the record
// length.
void KLGTRC(int32_t UNIT, int32_t IREC, std::string& TEXT, std::string& ERRMES);
void KLPTRC(int32_t UNIT, int32_t IREC, const std::string& TEXT, std::string& ERRMES);

// Copies the element names of the sets listed in the model from the
// Auxiliary Statement file (after "BFE ") to a new set-element work file,
// gives each such set its place ELAD and sets NSTEL (KMRUN).
void KMRFE(int32_t AXSUN, int32_t& EL2UN, std::string& ERRMES);
// Allocates STEL with NSTEL entries, loads them from the set-element work
// file and deletes it.
void KMTEM(int32_t EL2UN, std::string& ERRMES);

// Peeks the subset or transfer head: key, int32, letter, int32, letter;
// steps back when STEPBK is nonzero.
void KMRSSI(int32_t UNIT, int32_t STEPBK, int32_t& I1, char& C1, int32_t& I2, char& C2, std::string& ERRMES);
// Peeks the READ, WRITE or DISPLAY group and steps back over it.
void KMR3TI(int32_t UNIT, std::string& KIND, int32_t& CSNO, char& ACTION, int32_t& UPDMOD, char& CSTYPE,
            char& CSUPD, std::string& ERRMES);
// Peeks the SET record (after its marker for "km") and steps back.
void KMRSTI(std::string_view KIND, int32_t UNIT, int32_t& SETNO, int32_t& SZCN, int32_t& ISCN, int32_t& IECN,
            std::string& ERRMES);

// Reads the marker record (4 characters, 2-character code) that must hold
// CODE; otherwise the internal error FAILTEXT. False after the trace line.
bool read_marker(int32_t UNIT, std::string_view CODE, std::string_view FAILTEXT, std::string_view ROUTINE,
                 std::string& ERRMES);

}  // namespace novek
