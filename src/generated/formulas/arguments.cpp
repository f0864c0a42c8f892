/*
 * Compares the argument lists in the model tables with the array shapes built into the program and
 * stops at the first mismatch. check_translation runs its three checks in order, each only while
 * ERRMES holds no error. check_arguments walks the coefficients, then the variables, and hands
 * each to fits, which compares the rank and then the set at each dimension. A mismatch goes
 * through ERRMES, and the callers return as soon as one is found.
 */
#include "generated/formulas/arguments.h"

#include <string_view>

#include "cmdfile/auxfiles.h"
#include "generated/formulas/layout.h"
#include "modeltables/checks.h"
#include "modules/stores.h"
#include "runctl/errors.h"
#include "runctl/text.h"
#include "storage/shapes.h"

namespace novek::fm {

namespace {

constexpr const char* N = "KMCGEN";

std::string array_name(char kind, int32_t n) {
  const std::string digits = std::to_string(n);
  // The size test keeps the unsigned subtraction from wrapping when there are more than five
  // digits. 'C' with 41 gives C00041.
  return std::string(1, kind) + std::string(digits.size() < 5 ? 5 - digits.size() : 0, '0') + digits;
}

// The set named at dimension d of a shape, for the message.
std::string set_of(const Shape& s, int d) {
  if (s.dim[d] > 0) return "set " + std::to_string(s.dim[d]);
  return "a set of " + std::to_string(-s.dim[d]) + " elements";
}

// The result is false on every path, so fits can return it directly after the message is written.
bool refused(const char* tag, int64_t entry, int64_t value, const std::string& what, std::string& ERRMES) {
  aux_value_error(aux_table_unit(), tag, static_cast<int32_t>(entry), std::to_string(value), what, ERRMES);
  PERETM(N, ERRMES);
  return false;
}

// The argument count (table COUNTS, entry n) and the argument sets (table
// LIST from position FIRST) of the thing of array ARRAY against its shape.
bool fits(const Shape& s, const std::string& array, const char* counts, int32_t n, int32_t count,
          const char* list, const std::vector<int32_t>& sets, int32_t first, std::string& ERRMES) {
  // The rank must agree first, because the loop below reads exactly s.rank entries of the list.
  if (count != s.rank)
    return refused(counts, n, count,
                   "where this program's array " + array + " has " + std::to_string(s.rank) + " dimensions", ERRMES);
  const Rxinc5& m = RXINC5;
  for (int d = 0; d < s.rank; ++d) {
    const int64_t at = int64_t{first} + d;
    // Positions count from 1: with first = 5, d = 2 reads position 7, which is sets[6]. A position
    // outside the list gives set 0, which neither case below accepts.
    const int32_t set = at >= 1 && at <= static_cast<int64_t>(sets.size()) ? sets[static_cast<size_t>(at - 1)] : 0;
    // A positive dim must equal the set number. Otherwise its negative is an element count, so -3
    // accepts any set whose SZUB is 3. The range tests come first because they guard the read of
    // SZUB.
    const bool ok = s.dim[d] > 0 ? set == s.dim[d]
                                 : set >= 1 && set <= m.NUMST && set <= m.SZUB.extent() && m.SZUB(set) == -s.dim[d];
    if (!ok)
      return refused(list, at, set,
                     "where this program's array " + array + " takes " + set_of(s, d) + " at its dimension " +
                         std::to_string(d + 1),
                     ERRMES);
  }
  return true;
}

}  // namespace

void check_arguments(const ModelTables& T, std::string& ERRMES) {
  for (int32_t k = 1; k <= T.NUMCS && k <= kNumCoefficients; ++k) {
    const Shape& s = coefficient_shape(k);
    const auto i = static_cast<size_t>(k - 1);
    // An entry without an array, or beyond the end of a table, is passed over and not refused.
    if (s.form == Form::none || i >= T.CNIN.size() || i >= T.CSTNPS.size() || i >= T.CSTP.size()) continue;
    const std::string array = array_name('C', k);
    // Refuses both directions: an integer array whose type is not 'i', and any other array whose
    // type is 'i'.
    if ((s.elem == Elem::integer) != (T.CSTP[i] == 'i')) {
      aux_value_error(aux_table_unit(), "CSTP", k, std::string(1, T.CSTP[i]),
                      "where this program's array " + array + " holds " +
                          (s.elem == Elem::integer ? "integers" : "reals"),
                      ERRMES);
      PERETM(N, ERRMES);
      return;
    }
    if (!fits(s, array, "CNIN", k, T.CNIN[i], "CSTN", T.CSTN, T.CSTNPS[i], ERRMES)) return;
  }
  // The variable tables are read where the run may compute equations.
  if (T.NUMVC < 1 || T.VCNM.empty() || is_blank(T.VCNM[0])) return;
  for (int32_t v = 1; v <= T.NUMVC && v <= kNumVariables; ++v) {
    const Shape& s = variable_shape(v);
    const auto i = static_cast<size_t>(v - 1);
    if (s.form == Form::none || i >= T.VNIN.size() || i >= T.VSTNPS.size()) continue;
    if (!fits(s, array_name('V', v), "VNIN", v, T.VNIN[i], "VSTN", T.VSTN, T.VSTNPS[i], ERRMES)) return;
  }
}

void check_translation(const ModelTables& T, std::string& ERRMES) {
  check_subsets(ERRMES);
  if (!is_error(ERRMES)) check_statement_kinds(ERRMES);
  if (!is_error(ERRMES)) check_arguments(T, ERRMES);
}

}  // namespace novek::fm
