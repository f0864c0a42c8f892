// A small model of the tests given what the program's own routines
// assume of the Table file (its subset table, the statements carried out as
// formulas, the argument sets and types of the arrays the program holds),
// so that the program takes its Table file at start-up (where the tables
// are checked against them) and the test can follow the run further.
#pragma once

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "generated/formulas/group.h"
#include "generated/formulas/layout.h"
#include "storage/shapes.h"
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

// The sets of a shape's dimensions among M's sets: a set number, or for a
// fixed extent the first set of that many elements (0 when M has none).
inline std::vector<int32_t> shape_sets(const Shape& s, const fixture::Model& m) {
  std::vector<int32_t> sets;
  for (int d = 0; d < s.rank; ++d) {
    int32_t set = s.dim[d];
    for (size_t k = 0; set < 0 && k < m.sets.size(); ++k)
      if (m.sets[k].szub == -s.dim[d]) set = static_cast<int32_t>(k + 1);
    sets.push_back(std::max(set, 0));
  }
  return sets;
}

// fit_program_subsets, and then: M's statements are the program's formula
// statements where the routines carry out a formula (an assertion with the
// list -100, a formula of the sets -1, any other of coefficient 1) and of
// their own kinds elsewhere, a formula of M's own there made a kind the
// flags leave alone; M's coefficients and variables take the argument sets
// and types of the program's arrays of their numbers, its READs the
// argument sets of the coefficients they read, and an intertemporal set
// whose start coefficient is no longer one integer its start integer.
inline void fit_program_translation(fixture::Model& m) {
  fit_program_subsets(m);
  std::map<int32_t, std::vector<int32_t>> formulas;
  for (int32_t g = 1; g <= 11; ++g)
    for (const fm::Block& b : fm::group_blocks(g)) {
      if (b.kind == fm::Kind::assertion)
        formulas[b.n] = {-100};
      else if (b.kind == fm::Kind::set_formula)
        formulas[b.n] = {-1};
      else if (b.kind == fm::Kind::formula || b.kind == fm::Kind::initial)
        formulas[b.n] = {1};
    }
  for (fixture::Stmt& st : m.stmts)
    if (st.kind == "fm") st = {"zz", {}};
  if (!formulas.empty() && m.stmts.size() < static_cast<size_t>(formulas.rbegin()->first))
    m.stmts.resize(static_cast<size_t>(formulas.rbegin()->first), fixture::Stmt{"zz", {}});
  for (const auto& [n, list] : formulas) m.stmts[static_cast<size_t>(n - 1)] = {"fm", list};
  for (size_t k = 0; k < m.coefs.size(); ++k) {
    const Shape& s = coefficient_shape(static_cast<int32_t>(k + 1));
    if (s.form == Form::none) continue;
    m.coefs[k].sets = shape_sets(s, m);
    m.coefs[k].tp = s.elem == Elem::integer ? 'i' : 'r';
  }
  for (size_t v = 0; v < m.vars.size(); ++v) {
    const Shape& s = variable_shape(static_cast<int32_t>(v + 1));
    if (s.form != Form::none) m.vars[v].sets = shape_sets(s, m);
  }
  // The k-th READ statement reads the first coefficient of its list.
  size_t k = 0;
  for (const fixture::Stmt& st : m.stmts) {
    if (st.kind != "rd" || st.list.empty()) continue;
    if (k < m.reads.size() && st.list[0] >= 1 && static_cast<size_t>(st.list[0]) <= m.coefs.size()) {
      const std::vector<int32_t>& sets = m.coefs[static_cast<size_t>(st.list[0] - 1)].sets;
      m.reads[k].ag.fill(0);
      for (size_t j = 0; j < sets.size() && j < 7; ++j) m.reads[k].ag[j] = sets[j];
    }
    ++k;
  }
  for (fixture::Set& set : m.sets) {
    const int32_t c = set.stiscn;
    if (c >= 1 && static_cast<size_t>(c) <= m.coefs.size() &&
        (m.coefs[static_cast<size_t>(c - 1)].tp != 'i' || !m.coefs[static_cast<size_t>(c - 1)].sets.empty()))
      set.stiscn = 0;
  }
}

}  // namespace novek::driver_test
