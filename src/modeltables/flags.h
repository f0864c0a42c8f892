// Statement flags of a step and the smaller preparations of the data phase.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "modeltables/tables.h"

namespace novek {

// The run settings and loop state that decide which statements a step
// carries out.
struct StepSettings {
  bool DOALLI = false;   // debug option 14: every needed statement at every step
  char RANGE = 'n';      // "range test initial values": "y", "n" or "w"
  int32_t KSTEPA = 0, KMSTSL = 0, KSUBIN = 0;
  bool DOWR = false, DODS = false, DOAS = false, DWS = false, DOSIM = false, DOEQ = false;
  bool WRBCV = false, BCVDEF = false, USOEBC = false;
  int32_t NIGMOD = 0;    // the model's own statements
  bool CAPDS = false, CAPWR = false, CAPAS = false;
  bool LEVELS = false;   // levels results
};

// Sets DOIG of every statement and CSRC of every coefficient for the step
// (KMRUN.PRELIM tells the preliminary step). VARSTA holds one letter per
// variable.
void KMRFTD(const StepSettings& S, int32_t AXTUN, const std::string& VARSTA, ModelTables& T, std::string& ERRMES);

// What KMRFTD works out for a step, into DOIG (one letter per statement of
// the statement table) and CSRC (one per coefficient) instead of the
// tables: PRELIM tells the preliminary step, RANGED holds the Table file's
// letters of the coefficients whose initial values are range-tested (taken
// at the first step when that test is on). False after an internal error.
bool step_flags(const StepSettings& S, bool PRELIM, std::string_view RANGED, const std::string& VARSTA,
                const ModelTables& T, std::string& DOIG, std::string& CSRC, std::string& ERRMES);
// The Table file's letters of the range-tested coefficients (its header
// "CSRC"), one per coefficient; false with the reader's ERRMES.
bool ranged_coefficients(int32_t AXTUN, const ModelTables& T, std::string& RANGED, std::string& ERRMES);

// Line lengths of the text files read in spreadsheet order.
void KMRLUT(ModelTables& T, std::string& ERRMES);

// The WRITE number of each statement 1 to NUMIG (entry 0 unused): its rank
// among the statements of kind "wr", whose rows of the write tables (WRFLN,
// WRHD) follow them in order, a WRITE of a set mapping being one of them;
// 0 for a statement of any other kind.
std::vector<int32_t> write_numbers();

// The last set-defining statement: kind "st", "ss" or "1", its count and the
// early-placement flag.
void KMLSS(int32_t NIGMOD, std::string& KIND, int32_t& COUNT, int32_t& EARLY, std::string& ERRMES);
// The last set statement or WRITE that the shocks must follow.
void KMLSSW(int32_t NIGMOD, std::string& KIND, int32_t& COUNT, int32_t& EARLY, std::string& ERRMES);

// Set sizes after the sets were taken from a BCV file of NUMSTF sets whose
// upper bounds are SZUBF (1-based through SZUBF[k-1]).
void KMSZUB(std::string_view ACTION, int32_t NUMSTF, const int32_t* SZUBF, std::string& ERRMES);

}  // namespace novek
