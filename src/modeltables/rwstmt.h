// The READ, WRITE and DISPLAY statements of the data phase: SSSCRS moves
// one coefficient between its own array and the value stores and calls the
// engine KMSCRS, which reads the statement's records, decides whether the
// statement is carried out at this step, chooses the medium (Header Array
// file, text file, terminal, GAMS-form file, Display file), opens the
// logical file and reads, writes or displays the values.
//
// The engine works on the module tables (RXINC5 sets, logical files and
// statements, RXINC3 element names, RXINC6 subset maps), the value stores
// (RXINC4 RCMEM/ICMEM, RXINC7 UCMEM) and the work arrays (WQRWK, WQIWK);
// everything else it needs travels in the two records below.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cmdfile/datafiles.h"
#include "modeltables/stmtrecords.h"
#include "modeltables/tables.h"

namespace novek {

// The state of the run and of the step the statements are carried out in.
// Flags are nonzero for true.
struct RwStep {
  std::string CALLER = "km";  // program-kind code
  int32_t NSTMT = 1;          // statements to carry out, one after the other
  int32_t FSTSTP = 0;         // step 1 of pass 1 of the current subinterval
  int32_t DODS = 0;           // DISPLAY statements are carried out in this run
  int32_t DOWR = 0;           // WRITE statements are carried out in this run
  int32_t LATER = 0;          // not step 1 of subinterval 1
  int32_t ECHO1 = 0;          // echo of the step
  int32_t AXSUN = 0;          // unit of the statement records
  int32_t EXTRA = 0;          // they are those of the extra-statement work file, which this program writes
  int32_t DSUNIT = 0;         // Display file
  int32_t CWKUN = 0;          // coefficient work file (direct access)
  int32_t RDFSNO = 1, WRFSNO = 1;  // file sets read and written at this step
  int32_t DSPWID = 132, DSPLPG = 60, DSPDEC = 6;  // Display width, page length, decimals
  int32_t MMRLR = 8000;       // values per record of Header Array real writes
  int32_t MMRDR = 200;        // record size of the direct-access work files
  int32_t KSTEPA = 1, NITER = 1, KSUBIN = 1, KATTMP = 1, NSUBIN = 1;
  int32_t DWSDIS = 0, DWSTRM = 0;  // displays / writes to the terminal at all steps
  std::string TRMORD = "row";      // order of writes to the terminal
  int32_t UPDALT = 0;
  // The statements are those of the program's own model, whose update
  // routines say which coefficients are updated between steps: the
  // updated flag of a READ and of an update's WRITE is checked against
  // them.
  int32_t OWNUPD = 0;
  int32_t NEWPG = 1, NOIDEN = 0, ROWS1D = 1;  // Display switches
  int32_t PAGE = 0, LINE = 0;                 // Display page state (in/out)
  int32_t NEL = 0;                            // no element labels on text files
  int32_t SUI = 0;                            // save updated formula(initial) data
  int32_t UCS = 0;  // low-memory option: updated data go between steps through file sets 3 and 4
  std::string CRCODE = "wynn";                // the run's check-on-read code
  int32_t RDTUN = 0;  // the run's temporary terminal-input Header Array file (0: not open)

  // Out: whether the last statement was carried out; 1 and its number
  // after a WRITE.
  int32_t DOSTMT = 0, WASWR = 0, WRIG = 0;
  // The fields of the last statement read (kept between calls).
  DataStmt STMT;
};

// The main program's tables that the statements read and write beside the
// module tables.
struct RwTables {
  ModelTables& T;                   // coefficient and READ tables, RDTXOR
  std::vector<std::string>& RDLNM;  // MMNRD long names of the arrays READs took
  DataUnits& U;                     // RDUN, WRUN and the logical files open on them
};

// Carries out S.NSTMT statements from S.AXSUN for the generated code: each
// coefficient is copied into position 1 of its value store, the engine
// runs, and the values of a READ are copied back.
void SSSCRS(RwStep& S, RwTables& R, std::string& ERRMES);

// What a walk of the Statement file's records does beside checking them.
struct StatementWalk {
  // At each range test (the marker "cv") the unit is left at the marker and
  // RANGE is called with the number of the test in the walk (0 first), to
  // read the test's two records; without it the tests are passed by.
  std::function<void(int32_t, std::string&)> RANGE;
  // Receive the number of the coefficient of each update-mode write, and
  // of each such write of formula(initial) data (INITLT "n").
  std::vector<int32_t>* WRITTEN = nullptr;
  std::vector<int32_t>* FORMULA_INITIAL = nullptr;
  // The SET and SUBSET statements read and checked as a step after the
  // preliminary one reads them (for a run whose preliminary step takes its
  // sets from an existing BCV file, so that no step has read them yet);
  // else passed by.
  bool SETS = false;
};

// Reads the Statement file on S.AXSUN from its position to the record END
// (as "BEQS" or "BUDX"): every data statement is read and checked as the
// engine reads and checks it when it meets the statement; a marker of no
// kind these parts hold is refused as damage. Nothing is carried out.
void walk_statement_records(RwStep& S, RwTables& R, std::string_view END, const StatementWalk& W,
                            std::string& ERRMES);

// Reads the data statements of the update (after the marker "BUPD", up to
// "BUDX") from S.AXSUN and checks them as the engine does when it meets
// them, so that a damaged one is refused before the run computes. Nothing
// is carried out; the unit is left inside the file. WRITTEN, when given,
// receives the number of each coefficient a write of the update writes.
void check_update_statements(RwStep& S, RwTables& R, std::vector<int32_t>* WRITTEN, std::string& ERRMES);

// The engine for NSTMT statements. RCOW is the buffer of a coefficient kept
// on the coefficient work file.
void KMSCRS(RwStep& S, RwTables& R, int32_t NSTMT, std::span<float> RCOW, std::string& ERRMES);

}  // namespace novek
