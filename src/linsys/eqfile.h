// The matrix part of the Equations file: the coefficient matrix of all the
// equations and all components of the condensed system, stored by columns
// with the model identification and the variable list, written once from a
// raw-mode assembly after its structural check, and read back when a later
// run starts from the file.
//
// Records, in order: "MODL" (four blanks, model name, version, identifier),
// the variable list "VARS", "NROW" (four blanks, number of rows), "NONZ"
// (values in column order), "RPOS" (their rows), "CPTR" (the first entry of
// each column). The number of columns is the sum of the component counts.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "files/headerarray/modelinfo.h"
#include "linsys/labels.h"

namespace novek {

// The run's model identification.
struct ModelId {
  std::string MODEL;  // 8 characters
  int32_t VERSION = 0;
  std::string IDENT;  // 60 characters
};

// What KMOREQ writes: the variables of the condensed system (names and
// sizes, NUMCVC of them), the size of the matrix and the LHS store of the
// raw assembly (sorted by column on return), with the work arrays of the
// structural check.
struct EquationsMatrix {
  int32_t NUMCVC = 0;
  const std::vector<std::string>* NAMES = nullptr;
  const std::vector<int32_t>* SIZES = nullptr;
  int32_t NUMROW = 0, NUMCOL = 0;
  int32_t EQNZ = 0;
  int32_t MMNZ = 0;  // room of EQCOEF, EQROW and EQCOL
  float* EQCOEF = nullptr;
  int32_t* EQROW = nullptr;
  int32_t* EQCOL = nullptr;
  int32_t DROWPT = 0;
  int32_t* ROWPTR = nullptr;
  int32_t DCOLPT = 0;
  int32_t* COLPTR = nullptr;
};

// Writes the matrix part on UNIT and sets WRITTEN to 1. An equation row
// without entries gives "E-One row is zero" with the file complete and kept;
// any other failure deletes the file. L names the rows (equations).
void KMOREQ(int32_t UNIT, EquationsMatrix& X, const LabelTables& L, const ModelId& ID,
            const RecordSizes& SIZES, int32_t& WRITTEN, std::string& ERRMES);

// Capacities of the arrays RDEQ4 fills.
struct EquationsRoom {
  int32_t NUMCVC = 0;   // variables
  int32_t MMCOMP = 0;   // components of one variable
  int32_t MMNROW = 0;
  int32_t MMNZ1 = 0;    // values
  int32_t MMNZ = 0;     // row numbers
  int32_t MMNCOL = 0;   // columns (COLPTR holds MMNCOL + 1)
};

// What RDEQ4 returns.
struct EquationsRead {
  ModelId ID;
  int32_t NVAR = 0;
  std::vector<std::string> NAMES;
  std::vector<int32_t> SIZES;
  int32_t NROW = 0, NNZ = 0, NCOL = 0;
};

// Reads the matrix part into EQCOEF, EQROW and COLPTR (from position 1).
// Every capacity that is too small is reported before the call stops. The
// file must belong to the run's model (EXPECT: name, version, identifier)
// and, when EXPNAM is not empty, to its condensed system (the variables'
// names and sizes); otherwise "E-Equations file of another model".
void RDEQ4(int32_t UNIT, const EquationsRoom& ROOM, const ModelId& EXPECT,
           const std::vector<std::string>& EXPNAM, const std::vector<int32_t>& EXPSIZ,
           EquationsRead& OUT, float* EQCOEF, int32_t* EQROW, int32_t* COLPTR,
           std::string& ERRMES);

}  // namespace novek
