// A small model of the tests given the subset table that the program's own
// routines assume, so that the program takes its Table file at start-up
// (where the table is checked against them) and the test can follow the
// run further.
#pragma once

#include <algorithm>
#include <string>

#include "generated/formulas/layout.h"
#include "support/fixture.h"

namespace novek::driver_test {

// M keeps its own sets and gains, up to the highest set number the
// subsets name, sets of one listed element each; its subsets become those
// of the routines, each in the bigger set a routine needs, or else in its
// own set.
inline void fit_program_subsets(fixture::Model& m) {
  const std::vector<fm::SubsetNeed> needs = fm::subset_needs();
  int32_t sets = static_cast<int32_t>(m.sets.size()), subsets = 0;
  for (const fm::SubsetNeed& u : needs) {
    sets = std::max({sets, u.own, u.big});
    subsets = std::max(subsets, u.q);
  }
  for (int32_t s = static_cast<int32_t>(m.sets.size()) + 1; s <= sets; ++s)
    m.sets.push_back(fixture::Set{"S" + std::to_string(s), "one element", 1, 'n', 'f', {"s" + std::to_string(s)}});
  m.subsets.assign(static_cast<size_t>(subsets), fixture::Subset{});
  for (const fm::SubsetNeed& u : needs) {
    fixture::Subset& r = m.subsets[static_cast<size_t>(u.q - 1)];
    r.small = u.own;
    if (u.big != 0 || r.big == 0) r.big = u.big != 0 ? u.big : u.own;
  }
}

}  // namespace novek::driver_test
