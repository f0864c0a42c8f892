// What the generated routines assume of the model's tables, checked before
// any of them reads or writes through those assumptions: the sets that are
// subsets of others and through which maps the formulas translate their
// indices, the sets whose size the program fixes, and the coefficient
// arrays with their extents. A table that does not fit is a " %% " error
// naming the set or array and both sizes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace novek::fm {

// What the routines assume of subset Q: its own set OWN and, where a
// formula translates its elements through its map, its bigger set BIG (0:
// any). The drivers' SUBSET statements first, then the maps the formulas
// use; a subset may be listed more than once.
struct SubsetNeed {
  int32_t q, own, big;
};
std::vector<SubsetNeed> subset_needs();

// The subset table: every subset of the drivers' SUBSET statements is a
// subset of its own set, and every subset whose map a formula uses lies in
// the set the formula translates into. Needs only the Auxiliary Table file.
void check_subsets(std::string& ERRMES);

// The statement table: every statement the drivers carry out as a formula
// or an assertion is of the kind "fm" in the Table file, and every model
// statement of that kind is one the drivers carry out. Checked before the
// preliminary pass carries out the first statement.
void check_statement_kinds(std::string& ERRMES);

// Once all sets are defined: the fixed set sizes, the subset maps (each
// within the subset-map store, every entry a position of the bigger set)
// and every coefficient array allocated with the extents of its sets.
void check_layout(std::string& ERRMES);

}  // namespace novek::fm
