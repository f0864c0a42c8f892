// Pivot reuse between steps: the pivot work file with the structures and
// pivot information of two earlier factorisations (slot 1 the first solve
// of the first pass, slot 2 the latest other one), the test whether a new
// left-hand side fits the stored structure of the previous one (MA48), the
// test whether the stored MA28 factors can be refactorised, and the
// analysis or the loading of the stored MA48 pivot information.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace novek {

// The state the step solver keeps for the reuse decisions.
struct ReuseState {
  std::string LHTAG = "????";   // current structure tag: "LH1 " or "LH2 "
  std::string PIVTAG = "????";  // current pivot tag: "PIV1" or "PIV2"
  int32_t NE = 0;   // entries of the latest stored structure
  int32_t NE1 = 0;  // entries of slot 1
  int32_t OLHUN = 0;  // unit of the old-LHS work file (debug option 54), 0 when none
};

// The left-hand side in the store and the arrays the decisions use.
struct ReuseArrays {
  int32_t N = 0;
  int32_t MMNZ = 0, MMNZ1 = 0, MMNZ48 = 0;
  float* EQCOEF = nullptr;
  int32_t* EQROW = nullptr;
  int32_t* EQCOL = nullptr;
  int32_t* COLPTR = nullptr;  // N + 1 pointers
  int32_t DKEEP1 = 0;
  int32_t* IKEEP1 = nullptr;
};

// MA48: tries to place the new left-hand side (LHSNZ entries sorted by
// column with COLPTR) into the stored structure; NEWPIV returns 1 when the
// factorisation must analyse anew (the new structure is then stored), 0
// when the entries now stand in the stored structure (LHSNZ := NE; an entry
// met twice is summed, as the analysis summed it). ISTEP is the solve
// within the pass, KSUBIN the subinterval, IPASS the pass.
struct Kmsim3Flags {
  int32_t REUSE = 1;     // pivot reuse on
  int32_t NOTREDO = 1;   // not a repeat after the store was enlarged
  int32_t REBUILT = 0;   // the left-hand side was rebuilt after a failed reuse
  int32_t FROMLU = 0;    // the first factorisation came from an LU file
  int32_t CPU = 0;
  int32_t ISTEP = 1, KSUBIN = 1, IPASS = 1;
  const int32_t* DBGOPT = nullptr;
};
void KMSIM3(const Kmsim3Flags& F, int32_t& LHSNZ, ReuseState& R, ReuseArrays& A, int32_t PWKUN,
            int32_t& NEWPIV, std::string& ERRMES);

// MA28: NEWPIV 1 at the first solve of the first pass, with reuse off, or on
// a repeat after the store was enlarged; otherwise the stored factors are
// reused when they end below LHSCST. BOUNDS receive the stored factor
// bounds, LEND their end position.
void KMSIM4(int32_t ISTEP, int32_t IPASS, int32_t REUSE, int32_t NOTREDO, int32_t PWKUN,
            int32_t LHSCST, int32_t& NEWPIV, std::array<int32_t, 2>& BOUNDS, int32_t& LEND,
            const ReuseState& R, std::string& ERRMES);

// MA48: with NEWPIV 1 analyses (MA48A, JOB); with NEWPIV 0 loads the pivot
// block of the current pivot tag. A store too small for the analysis sets
// MNZRDO and NWMNZ, NWMNZ1 when the store may be enlarged.
struct Kmsim5Io {
  int32_t ENLARGE = 1;  // the sparse store may be enlarged
  int32_t CPU = 0;
  int32_t REUSE = 1;
  int32_t ISTEP = 1;
  const int32_t* DBGOPT = nullptr;
  std::array<float, 5>* CNTL = nullptr;
  std::array<int32_t, 9>* ICNTL = nullptr;
  std::array<int32_t, 12>* INFO = nullptr;
  int32_t* IWW = nullptr;
  int32_t* BIGMNZ = nullptr;   // largest MMNZ requirement
  int32_t* BIGMNZ1 = nullptr;  // largest MMNZ1 requirement
  int32_t ANALYSED = 0;        // out
  int32_t REDO = 0;            // out
  int32_t MNZRDO = 0;          // out
  int32_t NWMNZ = 0, NWMNZ1 = 0;  // out
};
void KMSIM5(int32_t NEWPIV, int32_t LHSNZ, int32_t JOB, ReuseState& R, ReuseArrays& A,
            int32_t PWKUN, Kmsim5Io& IO, std::string& ERRMES);

// Stops with a " %% " line saying that the pivot work file on PWKUN is
// damaged (WHY), a line naming the file, and "E-Damaged pivot work file"
// with NAME's trace.
void refuse_pivot_work_file(int32_t PWKUN, std::string_view WHY, const char* NAME, std::string& ERRMES);

// Every run of records that a reader positions at (after "LH1 ", "LH2 ",
// "PIV1" or "PIV2") ends with a digest record (files/filedigest.h).
// Positions the pivot work file just after TAG for a read, once the records
// from there to their digest record were found whole; a damaged run of
// records stops with refuse_pivot_work_file.
bool position_pivot_work_file(int32_t PWKUN, const std::string& TAG, const char* NAME, std::string& ERRMES);

// Writes the MA48 pivot block after a factorisation: "MA48", IRN(1..L),
// JCN(1..LHSNZ), KEEP(1..6N+2+3NB) and, with VALUES, A(1..L) and the scale
// factors when SCALED. Positioned after the slot's pivot tag (PIV1 at step
// 1, PIV2 later; written anew at the start of the file when REUSE is off);
// at step 1 the marker "LH2 " follows.
void write_ma48_block(int32_t PWKUN, int32_t ISTEP, int32_t REUSE, int32_t L, int32_t LHSNZ,
                      bool VALUES, bool SCALED, const float* RSCAL, const float* CSCAL,
                      ReuseState& R, ReuseArrays& A, std::string& ERRMES);

}  // namespace novek
