// Shared state of the extra-statement parser and the tables its statements
// read and extend.
//
// The statement reader's position, the run-ok and statement-ok flags, the
// semantic-check switch and the units of the INF file and the element work
// file are module data for the whole run: one statement is parsed at a time.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "modeltables/tables.h"
#include "modules/stores.h"

namespace novek {

struct ExtraParserState {
  int32_t RDCPOS = 0;  // store index of the last character handed out
  int32_t LINE = 0;    // line source of the translator setting: unused here
  int32_t LINLEN = 0;
  std::string CURLIN = std::string(80, ' ');
  int32_t SRDCPS = 0, SLINE = 0, SLINLN = 0;  // saved copies
  std::string SCURLN = std::string(80, ' ');
  int32_t SAVED = 0;   // 1 while a saved copy waits to be restored
  int32_t RUNOK = 1;   // no extra statement in error so far
  int32_t STMTOK = 1;  // the current statement is free of errors
  int32_t SEMCHK = 1;  // semantic checks and table writes are on
  int32_t INFUN = 0;   // unit of the INF file (0: messages to the terminal only)
  int32_t EL2UN = 0;   // unit of the element work file
  int32_t TOKUN = 0;   // scratch unit of the token store: 0, kept in memory
};

extern ExtraParserState KLXST;

// The statement being parsed: its number in the Command-file store, the
// store index of its last character and the extra-statement flag (always 1).
struct StmtPlace {
  const Wqcm& CM;
  int32_t K = 0;
  int32_t END = 0;
  int32_t EXTRAS = 1;
};

// The tables the extra statements read and extend.
struct ExtraTables {
  Rxinc5& X;        // set, subset, logical-file, write, transfer and statement tables
  ModelTables& T;   // coefficients, variables and READs
  int32_t& NSTEL;   // records in use in the element work file
  int32_t& NUMDS;   // DISPLAY statements counted so far
};

// A message of a parser or handler: terminal and LOG file, and the INF file.
void xmsg(std::string_view P1, std::string_view P2, std::string_view P3, std::string_view S1,
          std::string_view S2, std::string_view S3, int32_t I1, int32_t I2, std::string& ERRMES);
inline void xmsg(std::string_view P1, std::string& ERRMES) {
  xmsg(P1, "\\x", "\\x", " ", " ", " ", 0, 0, ERRMES);
}

// An internal error of routine NAME: the banner on the terminal and on the
// INF file, ERRMES = TEXT and the first trace line.
void xinternal(std::string_view NAME, std::string_view TEXT, std::string& ERRMES);

// Growth of the tables that the statements extend beyond their first
// capacities (the counts taken before parsing are estimates): each keeps
// its rows and grows to at least NEED rows.
void grow_statement_table(int32_t NEED, std::string& ERRMES);
void grow_coefficient_list(int32_t NEED, std::string& ERRMES);
void grow_subset_table(int32_t NEED, std::string& ERRMES);

}  // namespace novek
