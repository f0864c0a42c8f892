// The interpreted submatrices whose entries follow from the accounting
// identities of the data: for an equation named here, each listed
// variable's sign, value (the coefficient the driver hands over, or a
// constant) and index bindings, written with one letter per index.
#pragma once

#include <vector>

namespace novek::example {

// The letters of an equation's quantifiers, first quantifier first.
struct QuantifierLetters {
  const char* equation;
  const char* letters;
};

// One interpreted submatrix: VIDX has one letter per argument of the
// variable, CIDX one per argument of the coefficient (empty for a
// constant). A letter that is no quantifier is an inner index, summed over
// the set of the first argument it stands for.
struct TermRule {
  const char* equation;
  const char* variable;
  char sign;          // '+' or '-'
  const char* value;  // "cf" for the coefficient's values, else the constant's text
  const char* vidx;
  const char* cidx;
};

const std::vector<QuantifierLetters>& quantifier_letters();
const std::vector<TermRule>& term_rules();

}  // namespace novek::example
