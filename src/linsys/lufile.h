// The LU file and the pivot threshold: the save dialogue at the end of the
// closure set-up (an Environment file, an LU file, both or neither), the
// pivot threshold U of the sparse routines, and the factors of the first
// left-hand side of a run appended to a new LU file or read from an old one.
//
// LU file records, in order: the closure records of an Environment file;
// "UVAL" and a record of four blanks and U; "MA48" with a record of four
// blanks and the factor storage count L, then A(1..L), IRN(1..L) and
// KEEP(1..6N+2+3NB), or "MA28" with a record of four blanks and the first
// factor position, then A and ICN up to the end position and IKEEP(1..5N);
// when scaled, "SCAL" with RSCAL(1..N) and CSCAL(1..N).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "closure_shocks/luhooks.h"
#include "linsys/eqfile.h"
#include "modules/stores.h"

namespace novek {

// Registers PDESV and PDUSP with the closure start; the run driver calls it
// at start-up.
void register_linsys_services();

// The save dialogue (SaveClosureArgs: closure_shocks/luhooks.h). An LU file
// stays open on SAVEUN with FILEOPEN set.
void PDESV(SaveClosureArgs& A, std::string& ERRMES);

// The pivot threshold: from the old LU file when LUINUS, else asked or from
// "Halvern parameter = ... ;" (0.1 when absent), clamped to [0, 1].
void PDUSP(int32_t LUINUS, int32_t CLUNIT, float& U, Wqcm& CM, std::string& ERRMES);

// The two MA28 factor bounds (first and end position of the factors); after
// an MA48 factorisation the second holds its storage count.
using FactorBounds = std::array<int32_t, 2>;

// Appends U, the factors and the scale factors to the new LU file.
void PDWLU(int32_t UNIT, int32_t USE48, float U, int32_t N, const FactorBounds& BOUNDS,
           int32_t MMNZ1, const float* EQCOEF, const int32_t* EQCOL, int32_t MMNZ48,
           const int32_t* EQROW, int32_t MMNROW, const int32_t* IKEEP1, int32_t SCALEQ,
           const float* RSCAL, const float* CSCAL, std::string& ERRMES);

// Which solver's factors the old LU file holds, and their entry count.
void PDRNLU(int32_t UNIT, int32_t& LUSE48, int32_t& COUNT, std::string& ERRMES);

// Reads the factors (ACTION "all") or the MA28 pivot information only
// ("pivot") from the old LU file, with every count checked against the
// arrays' room and the current left-hand side (N, LHSNZ).
struct LuReadArgs {
  int32_t N = 0;
  FactorBounds* BOUNDS = nullptr;
  int32_t MMNZ1 = 0;
  float* EQCOEF = nullptr;
  int32_t* EQCOL = nullptr;
  int32_t DKEEP1 = 0;
  int32_t* IKEEP1 = nullptr;
  int32_t MMNZ48 = 0;
  int32_t* EQROW = nullptr;
  int32_t MMNROW = 0;
  float* RSCAL = nullptr;
  float* CSCAL = nullptr;
  int32_t LHSCST = 0;
  int32_t LHSNZ = 0;
  // The run's model: the file's identification must be the same (name,
  // version and identifier), else "E-LU file of another model".
  const ModelId* MODEL = nullptr;
};
// Refuses the decomposition on the old LU file FILE: a " %% " line naming
// the file and WHY, the advice to calculate it from scratch, and ERROR in
// ERRMES with NAME's trace.
void refuse_lu_file(std::string_view FILE, std::string_view WHY, const char* ERROR, const char* NAME,
                    std::string& ERRMES);

void PDRLU(int32_t UNIT, std::string_view ACTION, LuReadArgs& A, int32_t& LUSE48,
           int32_t& LSCLEQ, std::string& ERRMES);

}  // namespace novek
