// Accumulation of submatrix entries into the linear system of a step.
//
// Every submatrix routine hands its entries to KMANZ2 one row (equation
// component) at a time. An entry of an endogenous column goes to the LHS
// triplet store (value, global row, left-hand-side column in closure mode or
// global column in raw mode); an entry of a shocked exogenous column adds
// value x step shock to the total right-hand side, to the right-hand side of
// every subtotal its shock belongs to and, at step 1 of a calculation with
// two or three passes, to the right-hand sides of the second and third
// solutions; an entry of an unshocked exogenous column is dropped. The
// change of sign that moves the shocked terms to the right-hand side is made
// later, when the step's right-hand sides are solved.
//
// Left-hand-side entries that do not fit in the store go to the overflow
// unit (12-byte records: value, row, column) while EQNZ goes on counting, so
// that the store can be enlarged after the equations phase without
// computing any submatrix twice. With STRHS on, every shocked entry is also
// written, unmultiplied and with its global column, to the shock-entry unit.
//
// Every entry is checked before it is kept: its component number against
// the columns of the system, its row against the rows, its value against
// NaN and infinity (reported as an arithmetic problem), so that no entry can
// land outside the arrays or poison the factorisation.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace novek {

// The arguments of KMANZ2 (and of the interpreted submatrices) that stay the
// same for every row of a step: the LHS triplet store, the closure data of
// the step, the right-hand sides and the run's flags. The run driver builds
// it once per assembly (make_assembly_target builds it from the run's
// modules). Arrays are given by their first element; extents are 32-bit.
struct AssemblyTarget {
  // LHS triplet store: EQCOEF, EQROW and EQCOL hold MMNZ entries at least.
  int32_t MMNZ = 0;
  float* EQCOEF = nullptr;
  int32_t* EQROW = nullptr;
  int32_t* EQCOL = nullptr;
  int32_t* EQNZ = nullptr;  // entries of the assembly so far, may exceed MMNZ

  // Size of the system: global rows 1..NUMROW, global columns 1..NUMCOL.
  int32_t NUMROW = 0;
  int32_t NUMCOL = 0;

  // Closure of the step (columns indexed by global column).
  int32_t CLSMOD = 0;             // 1 closure mode, 0 raw columns
  int32_t MMNCOL = 0;             // first extent of SHENV
  const char* SHENV = nullptr;    // MMNCOL x (MMSBT + 1) letters
  const int32_t* LHSMAP = nullptr;  // left-hand-side column of each endogenous component
  const float* XSHOCK = nullptr;  // step shock of each component
  const float* XSHOC2 = nullptr;  // step shocks of the second solution
  const float* XSHOC3 = nullptr;  // and of the third

  // Right-hand sides.
  int32_t MMNROW = 0;             // first extent of CUMCOL
  float* CUMCOL = nullptr;        // MMNROW x (MMSBT + 1)
  int32_t MBNCOL = 0;             // first extent of MSTSOL
  int32_t MSTSL3 = 3;             // third extent of MSTSOL
  float* MSTSOL = nullptr;        // MBNCOL x (MMSBT + 1) x MSTSL3
  int32_t MMSBT = 0;              // subtotal capacity
  int32_t NSUBTO = 0;             // subtotals in use

  // Loop state and flags.
  int32_t KSTEPA = 0;  // step number within the pass
  int32_t NPASS = 1;   // passes with different step counts (1 to 3)
  int32_t KEEPZ = 0;   // keep exact zeros
  bool NDEWK = false;  // left-hand-side entries to the shock-entry unit (never set by this program)

  // Optional routing table of the step, one entry per global column: the
  // left-hand-side column of an endogenous component ("n"), -1 for a
  // shocked one ("s"), 0 for any other. With it, closure-mode rows that fit
  // in the store take a fast path (build_routes makes it from SHENV and
  // LHSMAP; it must be rebuilt when they change).
  const int32_t* ROUTE = nullptr;

  // Work units.
  int32_t OVFUN = 0;       // overflow unit
  int32_t EWKUN = 0;       // shock-entry unit
  int32_t STRHS = 0;       // store shocked entries
  int32_t* STRHNZ = nullptr;  // shock-entry records of the attempt
};

// Builds the target from the run's LHS triplet store (KMMNZ) and simulation
// arrays (RXINC5), with the routing table of the step in closure mode (kept
// by this library); the pointers stay valid until the store or the arrays
// are reallocated or the next target is made.
AssemblyTarget make_assembly_target(int32_t NUMROW, int32_t NUMCOL, int32_t CLSMOD,
                                    int32_t KSTEPA, int32_t NPASS, int32_t KEEPZ, int32_t OVFUN,
                                    int32_t EWKUN, int32_t STRHS, int32_t& STRHNZ);

// Fills ROUTES from the target's SHENV and LHSMAP over its NUMCOL columns
// and points T.ROUTE at it.
void build_routes(AssemblyTarget& T, std::vector<int32_t>& ROUTES);

// Enters one buffered row: NENT entries ENT(1..NENT) at components
// ICN(1..NENT) of the variable whose columns start after COLOFS, in row
// IROW of the equation whose rows start after ROWOFS. NLHS and NRHS (the
// submatrix's counts) grow by the entries kept on each side; NENT := 0.
// MCO is the capacity of the buffer (NENT above it is an internal error).
void KMANZ2(int32_t MCO, int32_t& NENT, int32_t IROW, const float* ENT, const int32_t* ICN,
            int32_t ROWOFS, int32_t COLOFS, int32_t& NLHS, int32_t& NRHS, AssemblyTarget& T,
            std::string& ERRMES);

// "(Number of nonzeros is %i.)" with NNZ.
void KLECNZ(int32_t NNZ, std::string& ERRMES);

// The count message of a submatrix in closure mode, by the left-hand-side
// count NLHS and the right-hand-side count NRHS.
void KMENZ2(int32_t NLHS, int32_t NRHS, std::string& ERRMES);

namespace assembly_detail {

// Writes one 12-byte record (value, row, column) to the unit; false with
// ERRMES set (WQWERR and the trace line of ROUTINE) when the write fails.
bool put_record(int32_t unit, float value, int32_t row, int32_t col, const char* ROUTINE,
                std::string& ERRMES);

// Stores one left-hand-side triplet at n (or on the overflow unit when n
// exceeds MMNZ); false with ERRMES set after a failed write. ROUTINE names
// the caller in the trace line.
bool put_lhs(AssemblyTarget& T, int32_t n, float value, int32_t row, int32_t col,
             const char* ROUTINE, std::string& ERRMES);

// Writes one record to the shock-entry unit and counts it.
bool put_shock_entry(AssemblyTarget& T, float value, int32_t row, int32_t col,
                     const char* ROUTINE, std::string& ERRMES);

// Adds value x shock of global column col to row row of the right-hand
// sides of the total and of its subtotals (and of the second and third
// solutions when sol2 and sol3).
void add_rhs(AssemblyTarget& T, float value, int32_t row, int32_t col, bool sol2, bool sol3);

// The checks of one entry before it is kept; false with ERRMES set.
bool check_row(const AssemblyTarget& T, int32_t row, const char* ROUTINE, std::string& ERRMES);
bool check_column(const AssemblyTarget& T, int32_t col, const char* ROUTINE,
                  std::string& ERRMES);
bool check_value(float value, int32_t row, int32_t col, const char* ROUTINE,
                 std::string& ERRMES);

}  // namespace assembly_detail

}  // namespace novek
