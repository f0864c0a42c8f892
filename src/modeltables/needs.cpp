#include "modeltables/needs.h"

#include <algorithm>
#include <map>

#include "modules/stores.h"
#include "runctl/errors.h"
#include "runctl/messages.h"
#include "runctl/runcontrol.h"
#include "runctl/text.h"

namespace novek {

namespace {

// The coefficients whose READ or formula a step's statement flags carry
// out, by number (entry 0 unused).
std::vector<char> computed(const std::string& DOIG, const ModelTables& T) {
  const Rxinc5& m = RXINC5;
  std::vector<char> c(static_cast<size_t>(std::max(T.NUMCS, 0)) + 1, 0);
  int32_t p = 0;
  for (int32_t i = 1; i <= m.NUMIG; ++i) {
    const int32_t n = m.NCSRIG(i);
    if (n > 0 && DOIG[static_cast<size_t>(i - 1)] == 'y' && (m.IGTP(i) == "rd" || m.IGTP(i) == "fm")) {
      const int32_t k = m.CSRIG(p + 1);
      if (k >= 1 && k <= T.NUMCS) c[static_cast<size_t>(k)] = 1;
    }
    p += n;
  }
  return c;
}

std::string trimmed(const std::string& s) { return std::string(trim_right(s)); }

// What reads the coefficient, as the message names it.
std::string reader(const CoefficientUse& u, const ModelTables& T) {
  using By = CoefficientUse::By;
  switch (u.by) {
    case By::submatrix: {
      const std::string v = u.variable >= 1 && u.variable <= T.NUMVC
                                ? trimmed(T.VCNM[static_cast<size_t>(u.variable - 1)])
                                : std::to_string(u.variable);
      return "an interpreted submatrix of the variable '" + v + "' in the equation '" + u.name + "'";
    }
    case By::backsolve: return "the backsolve of the variable '" + u.name + "' (" + u.routine + ")";
    case By::update: return "the update of '" + u.name + "' (" + u.routine + ")";
    case By::update_write: return "the update's write of it to the updated data";
    case By::data_work:
      return "the Data Work file (entry " + std::to_string(u.coefficient) + " of its table 'DWKP' puts it there)";
  }
  return "";
}

// The entries of the variable's coefficient list in CSMV, as the message
// names them.
std::string variable_list(int32_t v, const ModelTables& T) {
  int32_t p = 0;
  for (int32_t j = 0; j + 1 < v && j < T.NUMVC; ++j) p += T.NCSV[static_cast<size_t>(j)];
  const int32_t n = v >= 1 && v <= T.NUMVC ? T.NCSV[static_cast<size_t>(v - 1)] : 0;
  if (n <= 0)
    return "its table 'CSMV' lists no coefficient for the variable (entry " + std::to_string(v) +
           " of its table 'NCSV' holds 0)";
  if (n == 1) return "entry " + std::to_string(p + 1) + " of its table 'CSMV', the variable's, does not list it";
  return "entries " + std::to_string(p + 1) + " to " + std::to_string(p + n) +
         " of its table 'CSMV', the variable's, do not list it";
}

enum class Where { first, later, bcv };

// Coefficient K (1 on) is read or computed at the preliminary and the
// first real step only, and keeps those values.
bool first_values_kept(size_t k, const ModelTables& T) { return T.CSMD[k - 1] >= 1 && T.CSMC[k - 1] >= 1; }

bool refuse(int32_t AXTUN, const CoefficientUse& u, Where w, const ModelTables& T, std::string& ERRMES) {
  const int32_t c = u.coefficient;
  const char letter = T.CSNU[static_cast<size_t>(c - 1)];
  const std::string name = trimmed(T.CSNM[static_cast<size_t>(c - 1)]);
  std::string why = "entry " + std::to_string(c) + " of its table 'CSNU' holds '" + shown_text(std::string(1, letter)) + "'";
  if (u.by == CoefficientUse::By::submatrix) why += " and " + variable_list(u.variable, T);
  // At the steps after the first, a coefficient whose mapping marks are
  // both at least 1 keeps the values of the first real step: none of them
  // reads or computes it again.
  if (w == Where::later && first_values_kept(static_cast<size_t>(c), T))
    why += ", and entry " + std::to_string(c) + " of its tables 'CSMD' and 'CSMC' holds " +
           std::to_string(T.CSMD[static_cast<size_t>(c - 1)]) + " and " + std::to_string(T.CSMC[static_cast<size_t>(c - 1)]) +
           ", which keep the values of the first step for the steps after it";
  const std::string r = reader(u, T);
  switch (w) {
    case Where::first:
      why += ", so nothing has the run compute the coefficient '" + name + "' at its first step, where " + r +
             " reads it";
      break;
    case Where::later:
      why += ", so nothing has the run compute the coefficient '" + name + "' at the steps after its first, where " +
             r + " reads it";
      break;
    case Where::bcv:
      why += ", so the BCV file does not carry the coefficient '" + name +
             "', from which the steps that skip their data statements take what " + r + " reads";
      break;
  }
  damaged_unit_file(AXTUN, why);
  ERRMES = kNotMarked;
  return false;
}

}  // namespace

bool needed_coefficients_marked(int32_t AXTUN, const StepSettings& FIRST, const std::string& VARSTA,
                                const RunSteps& K, const std::vector<CoefficientUse>& USES, const ModelTables& T,
                                std::string& ERRMES) {
  using By = CoefficientUse::By;
  const size_t ncs = static_cast<size_t>(std::max(T.NUMCS, 0));
  std::vector<char> at_first(ncs + 1, 0), later(ncs + 1, 0), on_bcv(ncs + 1, 0);
  std::string doig, csrc;

  // The flags of the preliminary step and of the first real step, which
  // may take the range-tested coefficients from the Table file.
  if (K.first_data) {
    std::string echo;
    WQEHA(echo, ERRMES);
    if (is_error(ERRMES)) return false;
    WQSEHA("off", ERRMES);
    if (is_error(ERRMES)) return false;
    std::string ranged;
    bool read = true;
    if (FIRST.RANGE != 'n' && T.NUMCS > 0) {
      ReadingUnit reading(AXTUN);
      read = ranged_coefficients(AXTUN, T, ranged, ERRMES);
    }
    if (!read) return false;
    WQSEHA(echo, ERRMES);
    if (is_error(ERRMES)) return false;
    StepSettings P = FIRST;
    P.KSTEPA = 0;
    if (!step_flags(P, true, "", VARSTA, T, doig, csrc, ERRMES)) return false;
    at_first = computed(doig, T);
    if (!step_flags(FIRST, false, ranged, VARSTA, T, doig, csrc, ERRMES)) return false;
    const std::vector<char> step = computed(doig, T);
    for (size_t k = 1; k <= ncs; ++k) at_first[k] = at_first[k] || step[k];
  }
  for (size_t k = 1; k <= ncs; ++k)
    on_bcv[k] = T.CSNU[k - 1] == 'y' && (T.CSTP[k - 1] == 'r' || T.CSTP[k - 1] == 'i');
  // A coefficient computed only at the first step keeps its values (a
  // mapping, CSMD and CSMC at least 1); so does one that a first step
  // takes from an existing BCV file, which no later step reads again.
  auto kept = [&](size_t k) {
    return (at_first[k] || (K.first_from_bcv && on_bcv[k])) && first_values_kept(k, T);
  };
  // The steps after the first: the flags hold from the first of them on,
  // with the variables the step's closure and shocks need; those are not
  // known yet, so none is taken but the one whose submatrix is looked at.
  StepSettings L = FIRST;
  L.KSTEPA = 2;
  std::map<int32_t, std::vector<char>> of_variable;
  auto later_with = [&](int32_t v, std::vector<char>& out) {
    std::string varsta(static_cast<size_t>(std::max(T.NUMVC, 0)), 'n');
    if (v >= 1 && v <= T.NUMVC) varsta[static_cast<size_t>(v - 1)] = 'y';
    if (!step_flags(L, false, "", varsta, T, doig, csrc, ERRMES)) return false;
    out = computed(doig, T);
    for (size_t k = 1; k <= ncs; ++k) out[k] = out[k] || kept(k);
    return true;
  };
  if (K.later_data && !later_with(0, later)) return false;

  std::vector<const CoefficientUse*> uses;
  for (const CoefficientUse& u : USES)
    if (u.coefficient >= 1 && u.coefficient <= T.NUMCS) uses.push_back(&u);
  std::stable_sort(uses.begin(), uses.end(),
                   [](const CoefficientUse* a, const CoefficientUse* b) { return a->coefficient < b->coefficient; });
  for (const CoefficientUse* u : uses) {
    const auto c = static_cast<size_t>(u->coefficient);
    if (u->by == By::submatrix) {
      if (K.first_equations && !at_first[c]) return refuse(AXTUN, *u, Where::first, T, ERRMES);
      if (K.later_equations && !later[c]) {
        auto it = of_variable.find(u->variable);
        if (it == of_variable.end()) {
          std::vector<char> flags;
          if (!later_with(u->variable, flags)) return false;
          it = of_variable.emplace(u->variable, std::move(flags)).first;
        }
        if (!it->second[c]) return refuse(AXTUN, *u, Where::later, T, ERRMES);
      }
      continue;
    }
    const bool read = u->by == By::backsolve ? K.backsolves : u->by == By::data_work ? K.data_work : K.updates;
    if (!read) continue;
    if (K.first_data && !at_first[c]) return refuse(AXTUN, *u, Where::first, T, ERRMES);
    if (K.later_data && !later[c]) return refuse(AXTUN, *u, Where::later, T, ERRMES);
    if (K.from_bcv && !on_bcv[c]) return refuse(AXTUN, *u, Where::bcv, T, ERRMES);
  }
  return true;
}

}  // namespace novek
