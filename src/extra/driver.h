// The extra-statement phase of a run with a Command file: the extra
// statements (xfile, xset, xsubset, xwrite, xdisplay, xtransfer) are parsed
// in Command-file order, added to the model tables and turned into the
// records of the extra-statement work file that the data phase carries out.
#pragma once

#include <cstdint>
#include <string>

#include "extra/context.h"
#include "extra/reader.h"
#include "extra/writestmt.h"

namespace novek {

// The work file of the phase and what the caller keeps of it.
struct ExtraPhase {
  int32_t EXSUN = 0;   // out: unit of the extra-statement work file
  int32_t EXSOPN = 0;  // out: 1 once it is open (the end of the run deletes it)
  int32_t EXSWRT = 0;  // in/out: 1 when records were written (the data phase reads them)
  int32_t XSCAP = 1;   // in: the program supports extra statements
  int32_t EL2UN = 0;   // in: unit of the element work file
};

// Runs the phase: the work files opened, every extra statement handled,
// then the end step. ERRMES is blank after success and begins with "E"
// after a fatal error, the stop after errors in the statements included.
void KMPEAC(ExtraPhase& A, const ExtraTables& E, const Wqcm& CM, std::string& ERRMES);

// Opens the extra-statement work file and the INF file.
void KMPEBG(int32_t& EXSUN, int32_t& EXSOPN, int32_t& INFUN, int32_t& INFOPN, std::string& ERRMES);
// Ends the phase: the INF file deleted; the stop when a statement was in
// error, else the end record and the rewind when records were written.
void KMPEND(int32_t EXSUN, int32_t EXSWRT, int32_t INFUN, int32_t& INFOPN, std::string& ERRMES);

// Handlers of one statement each (the reader placed behind the keyword).
void KMPEFL(const ExtraTables& E, const StmtPlace& P, std::string& ERRMES);
void KMPESS(int32_t EXSUN, int32_t& EXSWRT, const ExtraTables& E, const StmtPlace& P, std::string& ERRMES);
void KMPEST(int32_t EXSUN, int32_t& EXSWRT, const ExtraTables& E, const StmtPlace& P, std::string& ERRMES);
void KMPETR(int32_t EXSUN, int32_t& EXSWRT, const ExtraTables& E, const StmtPlace& P, std::string& ERRMES);
void KMPE3T(std::string_view PROG, std::string_view KIND, int32_t EXSUN, int32_t& EXSWRT, const ExtraTables& E,
            IndexNames& IX, const StmtPlace& P, std::string& ERRMES);

}  // namespace novek
