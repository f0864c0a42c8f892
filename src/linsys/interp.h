// Interpreted submatrices: the submatrices that the model describes by data
// (a signed constant, or the signed values of one coefficient, placed in the
// rows of one equation and the columns of one variable) instead of by a
// generated routine.
//
// Their descriptions lie on the Auxiliary Statement file after the record
// "BEQS", in exactly the order in which the equation drivers meet them. The
// driver calls KMCSM2 at each; every call consumes two records (the marker
// "sf" and the description), also when nothing is computed, so the file
// stays in step with the drivers.
//
// Description record, fields in order (integers 32-bit, texts
// blank-padded): 4 characters; sign "+" or "-"; kind (2 characters, "cf"
// the values of a coefficient, else a constant); the length L of the
// constant's text; the text (20); 20 characters; N1 row indices (at most
// 4); N2 inner indices (at most 4); NALL = N1 + N2; NALL set numbers (row
// indices first); an integer; the variable's name (15); NV (at most 10);
// NV index references (1..4 a row index, 5..8 an inner index, -p the fixed
// element p); NV set numbers; NC (at most 7); NC index references; NC set
// numbers.
//
// Loops, outermost first: the row indices e1..e4 (one row per pass, the
// last listed index fastest), then inside each row the inner indices
// x1..x4. Every description is checked before its first entry: against the
// limits of the format, against the set table, against the extents of the
// coefficient array, and against the call (the variable the driver expects,
// the equation's rows and the variable's columns), so that a skipped or
// extra call stops at the first mismatch instead of shifting entries. An
// index that runs through an argument of the variable or the coefficient
// gives the positions of that argument: it runs over the argument's set, or
// over a set whose elements are the first ones of the argument's set, in
// their order (the entries then land on the elements the index names).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "linsys/assembly.h"

namespace novek {

// What every call of a step shares.
struct InterpretedContext {
  std::string_view KIND = "km";  // program kind: each description follows its marker
  int32_t DOEQ = 1;              // equations are computed in this run
  int32_t AXSUN = 0;             // Auxiliary Statement file
  int32_t MMNST = 0;             // sets in the set table
  const int32_t* SSZ = nullptr;  // current set sizes
  // The sets' element names, by which an index is matched with the
  // argument it runs through: set s has them when STELST[s - 1] is "k",
  // its element k at STEL[ELAD[s - 1] - 2 + k] (of MMEL). Null where they
  // are not known: an index then runs over the argument's own set.
  const char* STELST = nullptr;
  const int32_t* ELAD = nullptr;
  const std::string* STEL = nullptr;
  int64_t MMEL = 0;
  int32_t STEPCN = 1;            // the solve within the pass, Newton corrections counted
  int32_t ECHO1 = 0;             // echo each submatrix
  AssemblyTarget* target = nullptr;  // store, closure, right-hand sides, flags
};

// What the driver passes for one interpreted submatrix.
struct InterpretedCall {
  std::string_view VARNAM;  // the variable the driver expects here
  int32_t VARNO = 0;        // its number (its entry of the variable tables)
  int32_t VCSZ = 0;         // its number of components
  int32_t EQSZ = 0;         // the equation's number of rows
  char VARSTA = 'y';        // "n": the variable's submatrices are not computed this step
  int32_t ROWOFS = 0;       // of the equation
  int32_t COLOFS = 0;       // of the variable
  std::array<int32_t, 7> CFEXT{1, 1, 1, 1, 1, 1, 1};  // extents of the coefficient array
  const float* COEF = nullptr;  // the coefficient array of a "cf" submatrix
  // The sets of the variable's and of the coefficient's arguments as the
  // model gives them, against which the description's lists are checked;
  // a count below 0 where the driver does not know them.
  int32_t NVARG = -1;
  std::array<int32_t, 10> VARSET{};
  int32_t NCARG = -1;
  std::array<int32_t, 7> CFSET{};
};

// The sets of the run as its set table holds them: MMNST sets of the sizes
// SSZ, with their element names where the table (RXINC5, RXINC3) has a row
// for each of them. The equation phase and the check of the descriptions
// before the run computes both take the sets from here, so that an index
// runs over the same sets in both.
void take_run_sets(InterpretedContext& C, int32_t MMNST, const int32_t* SSZ);

void KMCSM2(const InterpretedContext& C, const InterpretedCall& S, std::string& ERRMES);

// Reads the next description (its marker first for KIND "km") and checks
// it as KMCSM2 checks the description of a submatrix it computes, against
// its format, the set table and the call, whatever DOEQ and S.VARSTA say;
// nothing is stored or echoed. A run checks the descriptions with this, in
// the order of the drivers' calls, before it computes anything.
void check_interpreted(const InterpretedContext& C, const InterpretedCall& S, std::string& ERRMES);

}  // namespace novek
