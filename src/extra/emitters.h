// Emitters of the extra-statement work file: the records of SET, SUBSET
// and TRANSFER statements and the end record. Every record starts with
// four blanks; integers are 32-bit little-endian, texts blank-padded.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "extra/statements.h"

namespace novek {

// One record assembled field by field.
struct ExsRecord {
  std::vector<unsigned char> b;
  ExsRecord() { text("    ", 4); }
  ExsRecord& text(std::string_view s, size_t n);
  ExsRecord& letter(char c);
  ExsRecord& i4(int32_t v);
};

// Writes the record on UNIT; a failed write is reported (WQWERR) and
// ERRMES holds "E-WRITE ERROR" after the trace of ROUTINE.
void put_exs_record(int32_t UNIT, const ExsRecord& R, std::string_view ROUTINE, std::string& ERRMES);
// An action record: four blanks and the two-letter code.
void put_exs_action(int32_t UNIT, std::string_view CODE, std::string_view ROUTINE, std::string& ERRMES);

// The records of SET statement number SETNO (set table row).
void KLCDST(int32_t UNIT, int32_t SETNO, const Rxinc5& X, const SetResult& R, std::string& ERRMES);
// The records of subset relation SSNO with kind SSKIND ('e', 'n', 'C') and,
// for 'n', the file and header of the positions; the four intertemporal
// values of the small set as the handler passes them.
void KLCDSS(int32_t UNIT, int32_t SSNO, const Rxinc5& X, char SSKIND, int32_t POSFN, const std::string& POSHD,
            int32_t ISCN, int32_t IECN, int32_t ISIN, int32_t IEIN, std::string& ERRMES);
// The records of transfer TRNO.
void KLCDTR(int32_t UNIT, int32_t TRNO, const Rxinc5& X, std::string& ERRMES);

}  // namespace novek
