// Parsers of the FILE, SUBSET, TRANSFER and SET statements, the file
// location part and the write and transfer clash checks.
//
// Every parser reads the statement's tokens from the reader position the
// driver set, reports errors in the statement through KLSSE2 and KLSME2
// (which clear the statement-ok flag) and sets ERRMES only for internal
// failures. EOT is set when the statement's text ended before its ";".
#pragma once

#include <cstdint>
#include <string>

#include "extra/context.h"
#include "extra/reader.h"

namespace novek {

// FILE: adds row NUMFL+1 of the logical-file table when the statement is
// free of errors; NEWFL the new file number, LABEL its information.
void KLSFL(int32_t& EOT, Rxinc5& X, int32_t& NUMFL, int32_t& NEWFL, std::string& LABEL, const StmtPlace& P,
           std::string& ERRMES);

// The location part of a statement, one token per call. KIND 'r' read,
// 'w' write, 'S' a write without a header (turned into 'w'); STATE starts at
// 1. HAREQ nonzero: only a Header Array file may be named.
struct Location {
  char KIND = 'r';
  int32_t STATE = 1;
  int32_t HAREQ = 0;
  int32_t FILENO = 0;               // -1 TERMINAL, 0 unknown
  std::string HEADER = std::string(4, ' ');
  std::string LONGNM = std::string(70, ' ');
  int32_t DONE = 0, REFUSED = 0, CONSUMED = 0;
  char SAVKND = 'r';
};
void KLSLOC(Location& L, const Token& T, const Rxinc5& X, int32_t NUMFL, const StmtPlace& P,
            std::string& ERRMES);

// SUBSET: adds row NUMSS+1 of the subset table; SSKIND 'e' BY_ELEMENTS or
// 'n' BY_NUMBERS with the file and header of the element numbers.
void KLSSS(int32_t& EOT, const ExtraTables& E, int32_t NUMFL, int32_t& NEWSS, char& SSKIND, int32_t& ENFN,
           std::string& ENHD, const StmtPlace& P, std::string& ERRMES);

// TRANSFER: adds row NUMTR+1 of the transfer table.
void KLSTR(int32_t& EOT, const ExtraTables& E, int32_t NUMFL, int32_t& NEWTR, const StmtPlace& P,
           std::string& ERRMES);

// Clash of a new WRITE or TRANSFER (WRFLNO, WRHEAD, WRFLTP 'w' or 'u') with
// the earlier writes, transfers and reads; each clash is a semantic error
// at POS.
void KLSWTR(int32_t WRFLNO, const std::string& WRHEAD, char WRFLTP, const ExtraTables& E, int32_t POS,
            int32_t& CLASH, const StmtPlace& P, std::string& ERRMES);

// What a SET statement leaves for its handler and the set emitter.
struct SetResult {
  int32_t EOT = 0;
  int32_t NEWST = 0;
  char SZST = 'u';
  int32_t ELFN = 0;
  std::string ELHD = std::string(4, ' ');
  int32_t SZCN = 0;
  int32_t ISCN = -1, IECN = -1;
  int32_t ISIN = 0, IEIN = 0;
  std::string STEM = std::string(6, ' ');
  char OPLET = ' ';
  int32_t SETCND = 0;
  // Set expressions: the last implied subset row and the check letter,
  // header and file of the implied subsets.
  int32_t LASTSS = 0;
  char SSCHK = ' ';
  std::string SSHD = std::string(4, ' ');
  int32_t SSFN = 0;
};

// SET: adds row NUMST+1 of the set table, its fixed element names behind
// the element fill count; set expressions add implied subset rows.
void KLSST(SetResult& R, const ExtraTables& E, int32_t NUMFL, const StmtPlace& P, std::string& ERRMES);

}  // namespace novek
