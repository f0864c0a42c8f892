// Names of the rows and columns of the linear system for messages: the
// equation (name and elements) that owns a row, and the component of a
// variable that stands in a column. The tables come from the model tables;
// a listing without them names rows and columns by number.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace novek {

// The tables the listings use. Element names follow WQCTA2's layout: the
// names of the sets with letter "k" packed one set after another in STEL,
// each set taking its current size.
struct LabelTables {
  bool sets = false;       // STELST and SSZ are given
  bool elements = false;   // STEL is given
  bool equations = false;  // the equation tables are given
  bool variables = false;  // the variable tables of the column description are given

  std::string STELST;               // element-source letter per set
  std::vector<int32_t> SSZ;         // current set sizes
  std::vector<std::string> STEL;    // element names

  int32_t NEQ = 0;
  std::vector<std::string> EQNM;    // 20 characters
  std::vector<int32_t> ENIN;        // arguments per equation
  std::string EQST;                 // status letters
  std::vector<int32_t> ESTN;        // argument sets of all equations, one list

  // Variables of the column description, in its order: names, argument
  // counts and argument sets (one list).
  int32_t NVAR = 0;
  std::vector<std::string> VCNM;
  std::vector<int32_t> VNIN;
  std::vector<int32_t> VSTN;
};

// The text of the equation that owns row IROW: with every table available
// its name and elements, as name(el1,el2); otherwise "number " and the row.
// With SYSTEM on only equations of status "c" take rows. A row beyond the
// last equation is "E-EQBLNO problem no 1" (internal error).
void WQEQN0(int32_t IROW, const LabelTables& L, int32_t SYSTEM, std::string& TEXT,
            int32_t& LENGTH, std::string& ERRMES);

}  // namespace novek

namespace novek {

// The variable part of L for the condensed system: for each variable of
// status "c" in model order its name, its number of argument sets and its
// set numbers, taken from the flat list VSTN of all NUMVAR variables. False
// when the set numbers exceed CAP or the tables are shorter than their
// counts (L's variable part is then left empty and unavailable).
bool condensed_sets(int32_t NUMVAR, const std::string& VCST, const std::vector<std::string>& VCNM,
                    const std::vector<int32_t>& VNIN, const std::vector<int32_t>& VSTN, int32_t CAP,
                    LabelTables& L);

}  // namespace novek
