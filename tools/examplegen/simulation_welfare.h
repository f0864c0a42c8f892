// The interpreted submatrices of the welfare equations (the equivalent
// variation, its decomposition and the technologies' contributions), in the
// form of the term rules of simulation_terms.h.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "examplegen/simulation_terms.h"

namespace novek::example {

const std::vector<QuantifierLetters>& welfare_quantifier_letters();
const std::vector<TermRule>& welfare_term_rules();

// The equations whose rows are changes of money: every generated term is a
// flow over 100 (the trade balances, INCOMEEV / 100 in the equivalent
// variation) or a flow times EVSCALFACT / 100 (the welfare decomposition,
// its contributions and the contributions of the taxes on energy), times a
// percentage change, so that the own variable, at 1, is an ordinary change.
const std::vector<const char*>& money_equations();

// The backsolved variables among these numbers are the welfare
// contributions by element, whose routines compute EVSCALFACT x 0.01 x a
// flow x percentage changes: ordinary changes.
inline constexpr std::pair<int32_t, int32_t> kBacksolvedContributions{211, 253};

}  // namespace novek::example
