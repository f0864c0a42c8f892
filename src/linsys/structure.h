// The structural check of a matrix of the linear system: rows and columns
// without entries, and rows and columns whose entries are all exact zeros,
// which make the matrix singular whatever its values. Each defect is
// reported by name or number with advice and returned as a flag; the entries
// are left sorted by column with column pointers (the order the Equations
// file stores).
//
// Kind "eqs": the whole matrix of an Equations file (all components of the
// condensed system as columns); an empty column is for information only.
// Kind "lhs": the left-hand side of the closure (endogenous components as
// columns, named through the column description).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "linsys/labels.h"

namespace novek {

// The columns of kind "lhs": per variable of the description its size and
// the number of its components that are columns; LIST holds, one variable
// after another, the increasing component numbers of the variables only
// partly in the columns.
struct ColumnDescription {
  int32_t NVAR = 0;
  std::vector<std::string> NAMES;  // 15 characters
  std::vector<int32_t> SIZES;
  std::vector<int32_t> COUNTS;
  std::vector<int32_t> LIST;
};

// The four results of the check: 1 when the defect was found.
struct StructureFlags {
  int32_t EMPROW = 0;  // a row without entries
  int32_t ZERROW = 0;  // a row whose entries are all 0.0
  int32_t EMPCOL = 0;  // a column without entries
  int32_t ZERCOL = 0;  // a column whose entries are all 0.0
};

// The check of the M x N matrix of K entries (A, IRN, JCN; DA and DJ the
// declared sizes of A and IRN and of JCN). ROWPTR (DROW >= M + 1 places) is
// work space; COLPTR (DCOL >= N + 1) returns the column pointers. Entries
// whose row or column lies outside the matrix are refused before anything
// is sorted. Kind "lhs" leaves each column's entries in the order the two
// cycle sorts give (the order the factorisation's analysis then receives);
// kind "eqs", whose entries go to the Equations file, puts each column's
// entries in increasing row order, so that the same matrix gives the same
// bytes whatever order it came in.
void EQRCZ2(int32_t M, int32_t N, std::string_view KIND, int32_t DA, int32_t DJ, int32_t K,
            float* A, int32_t* IRN, int32_t* JCN, const ColumnDescription& COLS,
            const LabelTables& L, int32_t DROW, int32_t* ROWPTR, int32_t DCOL, int32_t* COLPTR,
            StructureFlags& F, std::string& ERRMES);

}  // namespace novek
