#include "examplegen/simulation.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>

#include "examplegen/simulation_names.h"
#include "examplegen/simulation_own.h"
#include "examplegen/simulation_terms.h"
#include "examplegen/simulation_welfare.h"
#include "generated/backsolve_update/update.h"
#include "generated/equations/drivers.h"
#include "modeltables/tables.h"
#include "runctl/messages.h"
#include "runctl/text.h"
#include "storage/shapes.h"

namespace novek::example {

namespace {

using Groups = std::span<const eq::Equation> (*)();
constexpr Groups kGroups[] = {eq::group_M00012, eq::group_M00013, eq::group_M00014, eq::group_M00015,
                              eq::group_M00016, eq::group_M00017, eq::group_M00018, eq::group_M00019,
                              eq::group_M00020, eq::group_M00021, eq::group_M00022, eq::group_M00023,
                              eq::group_M00024, eq::group_M00025, eq::group_M00026, eq::group_M00027,
                              eq::group_M00028, eq::group_M00029, eq::group_M00030, eq::group_M00031,
                              eq::group_M00032, eq::group_M00033, eq::group_M00034, eq::group_M00035};

// Quantifier order of an equation found by the probe: regions last, the
// produced commodities before them, the traded commodities before those,
// every other set first (the order of the model's arrays).
int32_t quantifier_rank(int32_t s) {
  switch (s) {
    case 1: case 13: case 14: case 15: case 20: case 21: return 300 + s;
    case 7: return 200;
    case 2: return 100;
    default: return s;
  }
}

// Type letter of a variable by its name, the first guess: "c" for the names
// the program's routines give its ordinary changes (tax revenues,
// contributions, balances), "p" otherwise; the equations then make further
// variables ordinary changes (assign_type_letters).
char type_letter(const std::string& name) {
  for (const char* stem : {"del", "CNT", "CONT", "DTB", "c_", "d_", "DEL", "dpsum", "dpar"})
    if (name.rfind(stem, 0) == 0) return 'c';
  return 'p';
}

std::string trimmed(const std::string& x) {
  const auto e = x.find_last_not_of(' ');
  return e == std::string::npos ? std::string() : x.substr(0, e + 1);
}

// The rule of the submatrix of variable VAR in equation EQ, or nullptr.
const TermRule* find_rule(const std::string& eq, const std::string& var) {
  static const std::map<std::pair<std::string, std::string>, const TermRule*> rules = [] {
    std::map<std::pair<std::string, std::string>, const TermRule*> r;
    for (const TermRule& t : term_rules()) r[{t.equation, t.variable}] = &t;
    for (const TermRule& t : welfare_term_rules()) r[{t.equation, t.variable}] = &t;
    return r;
  }();
  const auto it = rules.find({trimmed(eq), var});
  return it == rules.end() ? nullptr : it->second;
}

// Fills D (whose row sets are set) from RULE for an equation with
// quantifier sets Q and the call C of variable X. OWN, for the equation's
// own variable, gives the quantifier each of its arguments runs over: the
// rule must bind them so. PREFIX(a, b) is true when a's elements stand
// first in b. False with the reason in WHY when the rule does not fit.
template <class Prefix>
bool rule_description(const TermRule& rule, const std::vector<int32_t>& q, const Var& x, const SubmatrixCall& c,
                      const std::vector<int32_t>* own, Prefix&& prefix, Description& d, std::string& why) {
  std::string letters;
  for (const auto* table : {&quantifier_letters(), &welfare_quantifier_letters()})
    for (const QuantifierLetters& l : *table)
      if (std::string(l.equation) == rule.equation) letters = l.letters;
  const std::string vidx = rule.vidx, cidx = rule.cidx;
  const bool cf = std::string(rule.value) == "cf";
  if (letters.size() != q.size()) return why = "its equation's quantifiers have no letters", false;
  if (vidx.size() != x.sets.size()) return why = "one letter per argument is wanted", false;
  if (cf != (c.coefficient != 0) || (cf && cidx.size() != c.coefficient_sets.size()))
    return why = "the driver hands over another coefficient", false;
  const auto n1 = static_cast<int32_t>(q.size());
  // Each letter's reference and set: quantifier j is row index n1 - j,
  // an inner index 5 and on.
  std::map<char, std::pair<int32_t, int32_t>> at;
  for (int32_t j = 0; j < n1; ++j) at[letters[static_cast<size_t>(j)]] = {n1 - j, q[static_cast<size_t>(j)]};
  auto bind = [&](char l, int32_t set) -> int32_t {
    auto it = at.find(l);
    if (it == at.end()) {
      if (d.inner_sets.size() >= 4) return 0;
      d.inner_sets.push_back(set);
      it = at.emplace(l, std::pair<int32_t, int32_t>{4 + static_cast<int32_t>(d.inner_sets.size()), set}).first;
    }
    return prefix(it->second.second, set) ? it->second.first : 0;
  };
  for (size_t a = 0; a < vidx.size(); ++a) {
    const int32_t ref = bind(vidx[a], x.sets[a]);
    if (ref == 0) return why = std::string("index ") + vidx[a] + " does not run over the argument's set", false;
    if (own != nullptr && ref != n1 - (*own)[a]) return why = "the own block is bound otherwise", false;
    d.vref.push_back(ref);
    d.vset.push_back(x.sets[a]);
  }
  for (size_t k = 0; k < cidx.size(); ++k) {
    const int32_t ref = bind(cidx[k], c.coefficient_sets[k]);
    if (ref == 0) return why = std::string("index ") + cidx[k] + " does not run over the coefficient's set", false;
    d.cref.push_back(ref);
    d.cset.push_back(c.coefficient_sets[k]);
  }
  d.sign = rule.sign;
  d.kind = cf ? "cf" : "cn";
  if (!cf) d.constant = rule.value;
  return true;
}

// Type letters from the equations: the own variable of an equation whose
// rows are money (listed in money_equations), of one whose own term is 100
// (100 times the ordinary change is a sum of values times percentage
// changes), or of one that adds ordinary changes one for one, is an ordinary
// change "c", and so is an exogenous variable that enters only such sums one
// for one, and a backsolved contribution; every other variable keeps the
// letter of its name (type_letter).
void assign_type_letters(Model& m, const Simulation& S, const std::vector<SubmatrixCall>& calls) {
  struct Term {
    int32_t v;
    const Description* d;  // nullptr for a generated term
  };
  std::map<int32_t, std::vector<Term>> terms;  // by equation
  size_t next = 0;
  for (const SubmatrixCall& c : calls)
    terms[c.e].push_back({c.v, c.interpreted ? &S.descriptions[next++] : nullptr});
  std::set<std::string> money;
  for (const char* e : money_equations()) money.insert(e);
  auto one_for_one = [](const Term& t) {
    return t.d != nullptr && t.d->kind == "cn" && (t.d->constant == "1.0" || t.d->constant == "100.0");
  };
  auto letter = [&](int32_t v) -> char& { return m.vars[static_cast<size_t>(v - 1)].type; };
  std::set<int32_t> owned;
  for (int32_t v : S.own)
    if (v > 0) owned.insert(v);
  for (bool changed = true; changed;) {
    changed = false;
    for (const auto& [e, ts] : terms) {
      const int32_t own = S.own[static_cast<size_t>(e - 1)];
      if (own == 0) continue;
      bool c = money.count(trimmed(m.eqs[static_cast<size_t>(e - 1)].name)) > 0;
      bool sum = true, any = false;
      for (const Term& t : ts) {
        if (t.v == own) {
          c = c || (t.d != nullptr && t.d->kind == "cn" && t.d->constant == "100.0");
          continue;
        }
        sum = sum && one_for_one(t);
        any = any || letter(t.v) == 'c';
      }
      c = c || (sum && any);
      if (c && letter(own) != 'c') letter(own) = 'c', changed = true;
      // The exogenous variables added one for one into an ordinary change.
      if (letter(own) == 'c' && sum)
        for (const Term& t : ts)
          if (t.v != own && !owned.count(t.v) && letter(t.v) != 'c') letter(t.v) = 'c', changed = true;
    }
  }
  const auto [first, last] = kBacksolvedContributions;
  for (int32_t v = first; v <= last; ++v)
    if (m.vars[static_cast<size_t>(v - 1)].condensed == 'b') letter(v) = 'c';
}

}  // namespace

// The standard closure of a comparative-static run. Each equation's own
// variable is the one it defines, which is not always the one a modeller
// leaves to it: population, the endowments' supplies, the technologies and
// policies and one numeraire are given, so
//   - PRIVATEU gives the households' utility per head up, population pop
//     is given;
//   - the mobile endowments' markets (MKTCLENDWM) set their prices pm, the
//     supplies qo are given;
//   - regional investment qo(CGDS) follows the rate-of-return rule (the
//     expected rates of return move with the global one, RORGLOBAL), its
//     slack v119 is given;
//   - the world's price of primary factors v160 (PRIMFACTPRWLD) is the
//     numeraire, and the Walras slack v153 (WALRAS: world investment less
//     world saving) is endogenous, so that every run reports Walras' law
//     (0 when the accounts are consistent).
const std::vector<ClosureSwap>& closure_swaps() {
  static const std::vector<ClosureSwap> t = {
      {"pop", {}, "up", {}},
      {"qo", {11, 1}, "pm", {11, 1}},
      {"v119", {}, "qo", {5, 1}},
      {"v160", {}, "v153", {}},
  };
  return t;
}

const std::vector<SubmatrixCall>& submatrix_calls() {
  static const std::vector<SubmatrixCall> calls = [] {
    std::vector<SubmatrixCall> r;
    for (Groups g : kGroups)
      for (const eq::Equation& q : g())
        for (const eq::Call& c : q.calls) {
          SubmatrixCall k;
          k.e = q.e;
          k.v = c.v;
          k.interpreted = c.routine == nullptr;
          k.coefficient = c.coefficient;
          for (int8_t s : c.sets)
            if (s > 0) k.coefficient_sets.push_back(s);
          r.push_back(k);
        }
    return r;
  }();
  return calls;
}

Simulation build_simulation(Model& m, std::string& ERRMES) {
  Simulation S;
  const auto NE = static_cast<size_t>(m.eqs.size());
  const auto NV = static_cast<size_t>(m.vars.size());
  S.eq_sets.assign(NE, {});
  S.in_system.assign(NE, 0);
  S.own.assign(NE, 0);
  auto fail = [&](const std::string& why) {
    WQTO1("\\n \\%\\% %t", why, 0, ERRMES);
    if (!is_error(ERRMES)) ERRMES = "E-" + why;
    return S;
  };

  // Variable names: the routines' names, "v" and the number for the others.
  std::vector<std::string> names(NV);
  for (size_t v = 0; v < NV; ++v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "v%03d", static_cast<int>(v + 1));
    names[v] = buf;
  }
  for (const auto& [v, name] : routine_variable_names())
    if (v >= 1 && static_cast<size_t>(v) <= NV) names[static_cast<size_t>(v - 1)] = name;
  {
    std::set<std::string> seen;
    for (const auto& n : names)
      if (n.size() > 15 || !seen.insert(n).second) return fail("Variable name '" + n + "' too long or repeated.");
  }
  for (size_t v = 0; v < NV; ++v) {
    m.vars[v].name = names[v];
    m.vars[v].type = type_letter(names[v]);
  }
  // Levels values: a variable named after a coefficient that an update
  // changes, p_X for the percentage change of X and c_X for its ordinary
  // change, over the coefficient's own sets, has that coefficient's values
  // as its levels (pre-simulation values from the data, post-simulation ones
  // from the change).
  for (const ud::UpdateGroup* g : {&ud::group_m00039(), &ud::group_m00040(), &ud::group_m00041()})
    for (const ud::Action& a : g->actions) {
      if (a.act != ud::Act::update) continue;
      const ud::Update& u = *a.routine;
      const std::string want = std::string(u.kind == 'p' ? "p_" : "c_") + std::string(u.coefficient);
      for (Var& x : m.vars)
        if (x.name == want && x.present == 'y' && x.type == u.kind && x.sets == m.coef(u.n).sets &&
            m.coef(u.n).type == 'r')
          x.levels = u.n;
    }

  // Equations of the drivers, their calls and their names.
  const auto& calls = submatrix_calls();
  std::map<int32_t, std::vector<const SubmatrixCall*>> of_eq;
  for (const auto& c : calls) {
    if (c.e < 1 || static_cast<size_t>(c.e) > NE || c.v < 1 || static_cast<size_t>(c.v) > NV)
      return fail("A driver's equation or variable number is outside the model.");
    of_eq[c.e].push_back(&c);
    S.in_system[static_cast<size_t>(c.e - 1)] = 1;
  }
  for (Groups g : kGroups)
    for (const eq::Equation& q : g()) m.eqs[static_cast<size_t>(q.e - 1)].name = std::string(q.name);

  // Quantifiers of the equations with generated routines.
  std::vector<std::vector<int32_t>> probed = probe_equation_sets(m, ERRMES);
  if (is_error(ERRMES)) return S;
  std::vector<char> known(NE, 0);
  for (const auto& c : calls)
    if (!c.interpreted) known[static_cast<size_t>(c.e - 1)] = 1;
  for (size_t e = 0; e < NE; ++e) {
    if (!known[e]) continue;
    std::vector<int32_t> q = probed[e];
    std::stable_sort(q.begin(), q.end(), [](int32_t a, int32_t b) { return quantifier_rank(a) < quantifier_rank(b); });
    S.eq_sets[e] = q;
  }

  // Set relations by element names. The computed set 10 holds the
  // endowments that are not mobile (set 6 without set 11): the base data's
  // flags of the sluggish endowments are positive exactly there.
  const int32_t NS = static_cast<int32_t>(m.sets.size());
  std::vector<std::string> sluggish;
  for (const auto& x : m.sets[5].elements)
    if (std::find(m.sets[10].elements.begin(), m.sets[10].elements.end(), x) == m.sets[10].elements.end())
      sluggish.push_back(x);
  auto elems = [&](int32_t s) -> const std::vector<std::string>& {
    return s == 10 ? sluggish : m.sets[static_cast<size_t>(s - 1)].elements;
  };
  auto within_names = [&](int32_t q, int32_t a) {
    for (const auto& x : elems(q))
      if (std::find(elems(a).begin(), elems(a).end(), x) == elems(a).end()) return false;
    return true;
  };
  auto subset_of = [&](int32_t q, int32_t a) { return q == a || within_names(q, a); };
  // Element x of Q stands at position x of A (the computed set's elements
  // are placed by the data, so it stands first nowhere).
  auto prefix_of = [&](int32_t q, int32_t a) {
    if (q == a) return true;
    if (q == 10 || a == 10 || !within_names(q, a)) return false;
    for (size_t x = 0; x < elems(q).size(); ++x)
      if (elems(a)[x] != elems(q)[x]) return false;
    return true;
  };
  auto disjoint = [&](int32_t p, int32_t q) {
    for (const auto& x : elems(p))
      if (std::find(elems(q).begin(), elems(q).end(), x) != elems(q).end()) return false;
    return true;
  };
  (void)NS;

  // Candidate blocks of each equation: a variable of the equation with as
  // many arguments as the equation has quantifiers, each quantifier over
  // (a subset of) one argument's set. Variables of interpreted submatrices
  // first, whose description can place a constant diagonal only where each
  // quantifier's elements stand first in the argument's set, in order.
  auto usable = [&](int32_t v) {
    const Var& x = m.vars[static_cast<size_t>(v - 1)];
    return x.condensed == 'c' && x.present == 'y';
  };
  struct Cand {
    int32_t v;
    std::vector<int32_t> sets, quant;
  };
  std::map<int32_t, std::vector<Cand>> cand;
  std::map<int32_t, int32_t> uses;  // equations each variable occurs in
  for (const auto& [e, cs] : of_eq) {
    std::set<int32_t> vs;
    for (const SubmatrixCall* c : cs) vs.insert(c->v);
    for (int32_t v : vs) ++uses[v];
  }
  for (const auto& [e, cs] : of_eq) {
    const bool shape = known[static_cast<size_t>(e - 1)] != 0;
    std::vector<Cand> first, second;
    std::set<int32_t> seen;
    for (int pass = 0; pass < 2; ++pass)
      for (const SubmatrixCall* c : cs) {
        if ((pass == 0) != c->interpreted || !usable(c->v) || seen.count(c->v) ) continue;
        const auto& A = m.vars[static_cast<size_t>(c->v - 1)].sets;
        if (!shape) {
          if (A.size() > 4) continue;
          Cand k{c->v, A, {}};
          for (size_t j = 0; j < A.size(); ++j) k.quant.push_back(static_cast<int32_t>(j));
          seen.insert(c->v);
          first.push_back(k);
          continue;
        }
        const auto& Q = S.eq_sets[static_cast<size_t>(e - 1)];
        if (Q.size() != A.size()) continue;
        std::vector<int32_t> perm(Q.size());
        for (size_t j = 0; j < perm.size(); ++j) perm[j] = static_cast<int32_t>(j);
        do {
          bool ok = true;
          for (size_t j = 0; j < A.size() && ok; ++j) {
            const int32_t q = Q[static_cast<size_t>(perm[j])];
            ok = c->interpreted ? prefix_of(q, A[j]) : subset_of(q, A[j]);
          }
          if (!ok) continue;
          Cand k{c->v, {}, perm};
          for (size_t j = 0; j < A.size(); ++j) k.sets.push_back(Q[static_cast<size_t>(perm[j])]);
          seen.insert(c->v);
          (c->interpreted ? first : second).push_back(k);
          break;
        } while (std::next_permutation(perm.begin(), perm.end()));
      }
    // Interpreted submatrices first (their constant diagonal does not depend
    // on the data), then generated ones; within each, a variable of this
    // equation alone first (its column keeps the row independent of all
    // others).
    std::vector<Cand> order;
    for (int round = 0; round < 4; ++round)
      for (const Cand& k : (round < 2 ? first : second))
        if ((uses[k.v] == 1) == (round % 2 == 0)) order.push_back(k);
    cand[e] = order;
  }
  // The equations named in the table of own variables try that variable
  // first, are placed before all others and are never moved.
  std::map<std::string, std::string> preferred;
  for (const auto& [e, v] : preferred_own_variables()) preferred[e] = v;
  std::set<int32_t> fixed;
  for (auto& [e, ks] : cand) {
    const auto it = preferred.find(trimmed(m.eqs[static_cast<size_t>(e - 1)].name));
    if (it == preferred.end()) continue;
    std::stable_partition(ks.begin(), ks.end(),
                          [&](const Cand& k) { return m.vars[static_cast<size_t>(k.v - 1)].name == it->second; });
    fixed.insert(e);
  }

  // Each equation takes one candidate; blocks of one variable must not
  // overlap. An equation whose block meets others' takes it when those
  // equations can move to other blocks (tried depth first, undone on
  // failure).
  std::map<int32_t, const Cand*> chosen;
  auto overlap = [&](const Cand& a, const Cand& b) {
    if (a.v != b.v) return false;
    for (size_t j = 0; j < a.sets.size(); ++j)
      if (disjoint(a.sets[j], b.sets[j])) return false;
    return true;
  };
  std::function<bool(int32_t, std::set<int32_t>&, int)> place = [&](int32_t e, std::set<int32_t>& busy, int depth) {
    if (depth > 12) return false;
    for (const Cand& k : cand[e]) {
      std::vector<int32_t> in_way;
      for (const auto& [f, c] : chosen)
        if (f != e && overlap(*c, k)) in_way.push_back(f);
      bool blocked = false;
      for (int32_t f : in_way) blocked = blocked || busy.count(f) || fixed.count(f);
      if (blocked) continue;
      const auto saved = chosen;
      chosen[e] = &k;
      busy.insert(e);
      bool ok = true;
      for (int32_t f : in_way) {
        chosen.erase(f);
        if (!place(f, busy, depth + 1)) {
          ok = false;
          break;
        }
      }
      busy.erase(e);
      if (ok) return true;
      chosen = saved;
    }
    return false;
  };
  std::string unmatched;
  for (int pass = 0; pass < 3; ++pass)
    for (const auto& [e, cs] : of_eq) {
      const bool shape = known[static_cast<size_t>(e - 1)] != 0;
      if (pass == 0 ? !fixed.count(e) : (fixed.count(e) || shape != (pass == 1))) continue;
      std::set<int32_t> busy;
      if (!place(e, busy, 0)) unmatched += " " + m.eqs[static_cast<size_t>(e - 1)].name;
    }
  if (!unmatched.empty()) return fail("No variable of their own for the equations" + unmatched + ".");
  for (int32_t e : fixed) {
    const std::string& name = m.eqs[static_cast<size_t>(e - 1)].name;
    if (m.vars[static_cast<size_t>(chosen[e]->v - 1)].name != preferred[trimmed(name)])
      return fail("Equation " + name + " cannot take its own variable " + preferred[trimmed(name)] + ".");
  }
  S.own_sets.assign(NE, {});
  S.own_quantifier.assign(NE, {});
  for (const auto& [e, k] : chosen) {
    const auto i = static_cast<size_t>(e - 1);
    S.own[i] = k->v;
    S.own_sets[i] = k->sets;
    S.own_quantifier[i] = k->quant;
    if (!known[i]) S.eq_sets[i] = k->sets;
  }

  for (size_t e = 0; e < NE; ++e) {
    Eq& q = m.eqs[e];
    q.sets = S.eq_sets[e];
    q.status = S.in_system[e] ? 'c' : 'b';
    if (q.sets.size() > 4) return fail("Equation " + q.name + " has more than four quantifiers.");
  }

  // Descriptions in call order.
  std::set<const TermRule*> rules_used;
  for (const auto& c : calls) {
    if (!c.interpreted) continue;
    const auto ei = static_cast<size_t>(c.e - 1);
    const auto& q = S.eq_sets[ei];
    const Var& x = m.vars[static_cast<size_t>(c.v - 1)];
    Description d;
    d.variable = x.name;
    const auto n1 = static_cast<int32_t>(q.size());
    for (int32_t j = n1 - 1; j >= 0; --j) d.row_sets.push_back(q[static_cast<size_t>(j)]);
    // Quantifier j is row index n1 - j (the description lists the last
    // quantifier first, the first one fastest).
    std::vector<char> row_used(q.size(), 0);
    const bool own = S.own[ei] == c.v;
    if (const TermRule* rule = find_rule(m.eqs[ei].name, x.name)) {
      rules_used.insert(rule);
      std::string why;
      if (!rule_description(*rule, q, x, c, own ? &S.own_quantifier[ei] : nullptr, prefix_of, d, why))
        return fail("The term of " + x.name + " in " + trimmed(m.eqs[ei].name) + ": " + why);
      S.descriptions.push_back(d);
      continue;
    }
    for (size_t a = 0; a < x.sets.size(); ++a) {
      const int32_t set = x.sets[a];
      int32_t ref = 0;
      if (own) {
        ref = n1 - S.own_quantifier[ei][a];
      } else {
        for (int32_t j = 0; j < n1 && ref == 0; ++j)
          if (!row_used[static_cast<size_t>(j)] && prefix_of(q[static_cast<size_t>(j)], set)) {
            row_used[static_cast<size_t>(j)] = 1;
            ref = n1 - j;
          }
      }
      if (ref == 0) {
        if (d.inner_sets.size() >= 4) return fail("A submatrix of " + x.name + " needs more than four inner indices.");
        d.inner_sets.push_back(set);
        ref = 4 + static_cast<int32_t>(d.inner_sets.size());
      }
      d.vref.push_back(ref);
      d.vset.push_back(set);
    }
    if (own || c.coefficient == 0) {
      // Weights of the other variables differ from one submatrix to the
      // next (1.125 to 1.875), so that no two equations are alike by chance.
      static const char* const kWeights[] = {"1.125", "1.25", "1.375", "1.5", "1.625", "1.75", "1.875"};
      d.kind = "cn";
      d.constant = own ? "1.0" : kWeights[S.descriptions.size() % 7];
      d.sign = own ? '+' : '-';
    } else {
      d.kind = "cf";
      d.sign = '-';
      // Each coefficient argument takes a loop index over its own set (or
      // over a set whose elements stand first in it), not yet taken by an
      // earlier argument; the first element otherwise.
      std::vector<std::pair<int32_t, int32_t>> loops;  // (set, reference)
      for (int32_t j = 0; j < n1; ++j) loops.emplace_back(d.row_sets[static_cast<size_t>(j)], j + 1);
      for (size_t j = 0; j < d.inner_sets.size(); ++j)
        loops.emplace_back(d.inner_sets[j], 5 + static_cast<int32_t>(j));
      std::vector<char> taken(loops.size(), 0);
      for (int32_t set : c.coefficient_sets) {
        int32_t ref = -1;
        for (size_t j = 0; j < loops.size() && ref == -1; ++j)
          if (!taken[j] && prefix_of(loops[j].first, set)) {
            taken[j] = 1;
            ref = loops[j].second;
          }
        d.cref.push_back(ref);
        d.cset.push_back(set);
      }
    }
    S.descriptions.push_back(d);
  }

  if (rules_used.size() != term_rules().size() + welfare_term_rules().size())
    return fail("A term rule names no interpreted submatrix of the drivers.");

  // A variable's coefficient list (NCSV, CSMV) holds every coefficient its
  // submatrices read: besides those of its generated routines
  // (variable_uses.inc), the coefficient whose values each of its
  // interpreted submatrices takes (kind "cf"; a constant reads none), so
  // that every step that needs the variable's submatrices computes them.
  {
    size_t k = 0;
    for (const auto& c : calls) {
      if (!c.interpreted) continue;
      const Description& d = S.descriptions[k++];
      if (d.kind != "cf") continue;
      std::vector<int32_t>& list = m.vars[static_cast<size_t>(c.v - 1)].coefs;
      const auto at = std::lower_bound(list.begin(), list.end(), c.coefficient);
      if (at == list.end() || *at != c.coefficient) list.insert(at, c.coefficient);
    }
  }
  if (m.csmv_length() > kMMCSMV)
    return fail("The variables' coefficient lists hold " + std::to_string(m.csmv_length()) +
                " entries, more than the program's " + std::to_string(kMMCSMV) + ".");

  assign_type_letters(m, S, calls);

  // The standard closure: the own blocks, then the swaps.
  for (size_t e = 0; e < NE; ++e)
    if (S.own[e] > 0) S.endogenous.emplace_back(S.own[e], S.own_sets[e]);
  auto var_named = [&](const char* n) -> int32_t {
    for (size_t v = 0; v < NV; ++v)
      if (m.vars[v].name == n) return static_cast<int32_t>(v + 1);
    return 0;
  };
  auto components = [&](const std::vector<int32_t>& sets) {
    int64_t k = 1;
    for (int32_t s : sets) k *= static_cast<int64_t>(elems(s).size());
    return k;
  };
  for (const ClosureSwap& w : closure_swaps()) {
    const int32_t x = var_named(w.exogenous), n = var_named(w.endogenous);
    const std::string what = std::string("The closure's swap of ") + w.exogenous + " and " + w.endogenous;
    if (x == 0 || n == 0 || !usable(n)) return fail(what + " names no variable of the system.");
    const std::vector<int32_t> xs = w.exo_sets.empty() ? m.vars[static_cast<size_t>(x - 1)].sets : w.exo_sets;
    const std::vector<int32_t> ns = w.endo_sets.empty() ? m.vars[static_cast<size_t>(n - 1)].sets : w.endo_sets;
    const auto own = std::find(S.endogenous.begin(), S.endogenous.end(), std::make_pair(x, xs));
    if (own == S.endogenous.end()) return fail(what + ": no equation's own block is " + w.exogenous + ".");
    const auto& nsets = m.vars[static_cast<size_t>(n - 1)].sets;
    bool fits = ns.size() == nsets.size() && components(xs) == components(ns);
    for (size_t j = 0; fits && j < ns.size(); ++j) fits = subset_of(ns[j], nsets[j]);
    for (const auto& [v, b] : S.endogenous) {
      if (!fits || v != n) continue;
      bool apart = false;
      for (size_t j = 0; j < b.size(); ++j) apart = apart || disjoint(b[j], ns[j]);
      fits = apart;
    }
    if (!fits) return fail(what + " does not give a block of as many components outside the others.");
    *own = {n, ns};
  }

  // Variables of the condensed system with no endogenous block stay wholly
  // exogenous.
  std::set<int32_t> endogenous;
  for (const auto& [v, b] : S.endogenous) endogenous.insert(v);
  for (int32_t v = 1; v <= static_cast<int32_t>(NV); ++v)
    if (usable(v) && !endogenous.count(v)) S.exogenous.push_back(v);

  // The update phase's writes carry statement numbers after the data
  // statements: the statement table reaches the last of them (its entries
  // there hold no coefficient list).
  int32_t last = static_cast<int32_t>(m.stmts.size());
  for (const UpdateItem& u : update_plan(m).items) last = std::max(last, u.stmt);
  m.stmts.resize(static_cast<size_t>(last), Stmt{"zz", {}});
  return S;
}

namespace {

// The READ of coefficient n from a data file, or nullptr (also for a
// coefficient whose initial values come from a formula).
const Action* read_of(const Model& m, int32_t n) {
  for (const Action& a : m.actions)
    if (a.kind == "rd" && a.initial == 'y' && a.coef == n) return &a;
  return nullptr;
}

// The records of one WRITE of coefficient n as the statement executor
// reads them: the statement's code and number, the main record and a blank
// long name (the program takes the READ's). ORIGIN and SAME stand where a
// data-phase WRITE has its initial-data letter and its updated letter.
void write_records(const Model& m, const std::string& stream, int32_t stmt, int32_t n, int32_t updmode, char origin,
                   char same, AxsFile& f) {
  const Action* rd = read_of(m, n);
  data_statement(stream, "wr", stmt, n, m.coef(n), {kFileData, 'h', updmode, origin, rd != nullptr ? rd->readno : 0, same, ""},
                 f);
}

// A range test of the updated values of coefficient n: the bound of its
// initial values where it has one, else at least 0.
void update_range_records(const Model& m, int32_t n, AxsFile& f) {
  std::string op = "GE", bound = "0.0";
  for (const RangeCheck& g : m.ranges)
    if (g.coef == n) {
      op = g.op;
      bound = g.bound;
      break;
    }
  range_test("BUPD ", 'u', op, bound, n, m.coef(n), f);
}

}  // namespace

UpdatePlan update_plan(const Model& m) {
  UpdatePlan p;
  // Base data read from the first file that no update routine changes:
  // written unchanged by the writes without an update.
  std::set<int32_t> updated;
  for (const ud::UpdateGroup* g : {&ud::group_m00039(), &ud::group_m00040(), &ud::group_m00041()})
    for (const ud::Action& a : g->actions)
      if (a.act == ud::Act::update) updated.insert(a.routine->n);
  std::vector<int32_t> unchanged;
  for (const Action& a : m.actions)
    if (a.kind == "rd" && a.file == kFileData && !updated.count(a.coef)) unchanged.push_back(a.coef);
  // Writes beyond those fall back on parameters that no update changes.
  std::vector<int32_t> parameters;
  int32_t first_read = 0;
  for (const Action& a : m.actions)
    if (a.kind == "rd" && a.initial == 'y') {
      if (first_read == 0) first_read = a.coef;
      if (a.file != kFileData && !updated.count(a.coef)) parameters.push_back(a.coef);
    }
  size_t next = 0, next_par = 0;
  int32_t stmt = 1643;
  for (const ud::UpdateGroup* g : {&ud::group_m00039(), &ud::group_m00040(), &ud::group_m00041()}) {
    int32_t last = 0;
    for (const ud::Action& a : g->actions) {
      if (a.act == ud::Act::update) {
        last = a.routine->n;
        continue;
      }
      if (a.act == ud::Act::range) {
        p.items.push_back({UpdateItem::range, a.n, 0});
        continue;
      }
      for (int32_t k = 0; k < a.n; ++k) {
        if (k == 0 && last != 0) {
          p.items.push_back({UpdateItem::updated, last, stmt});
        } else if (next < unchanged.size()) {
          p.items.push_back({UpdateItem::unchanged, unchanged[next++], stmt});
        } else if (next_par < parameters.size()) {
          p.items.push_back({UpdateItem::unchanged, parameters[next_par++], stmt});
        } else {
          p.items.push_back({UpdateItem::unchanged, first_read, stmt});
        }
      }
      last = 0;
      ++stmt;
    }
  }
  for (; next < unchanged.size(); ++next) p.left_over.push_back(unchanged[next]);
  return p;
}

void simulation_records(const Model& m, const Simulation& s, AxsFile& f) {
  (void)m;
  f.marker("BEQS");
  for (const Description& d : s.descriptions) {
    f.statement_marker("sf");
    AxsRecord& r = f.add("sf");
    r.key().c("SIGN", d.sign).t("KIND", d.kind, 2).i("TEXTLEN", static_cast<int32_t>(d.constant.size()));
    r.t("TEXT", d.constant, 20).t("UNUSED1", "", 20);
    const auto n1 = static_cast<int32_t>(d.row_sets.size()), n2 = static_cast<int32_t>(d.inner_sets.size());
    std::vector<int32_t> sets = d.row_sets;
    sets.insert(sets.end(), d.inner_sets.begin(), d.inner_sets.end());
    r.i("N1", n1).i("N2", n2).i("NALL", n1 + n2).list("SETS", sets);
    r.i("UNUSED2", 0).t("VARNAME", d.variable, 15).i("NV", static_cast<int32_t>(d.vref.size()));
    r.list("VREF", d.vref).list("VSET", d.vset);
    r.i("NC", static_cast<int32_t>(d.cref.size())).list("CREF", d.cref).list("CSET", d.cset);
  }

  f.marker("BUPD");
  for (const UpdateItem& u : update_plan(m).items) {
    const char origin = read_of(m, u.coef) != nullptr ? 'y' : 'f';
    if (u.kind == UpdateItem::range)
      update_range_records(m, u.coef, f);
    else
      write_records(m, "BUPD ", u.stmt, u.coef, 1, origin, u.kind == UpdateItem::updated ? 'y' : 'n', f);
  }

  // The update after extrapolation writes every array of the base data file:
  // an updated one extrapolated from the passes, the others as in pass 1.
  std::set<int32_t> updated;
  for (const ud::UpdateGroup* g : {&ud::group_m00039(), &ud::group_m00040(), &ud::group_m00041()})
    for (const ud::Action& a : g->actions)
      if (a.act == ud::Act::update) updated.insert(a.routine->n);
  f.marker("BUDX");
  const std::string budx = "BUDX statement marker";
  f.statement_marker("st", budx);
  f.statement_marker("sf", budx);
  // The file the stream writes: its pass files' logical file, its own and
  // its form.
  f.add("BUDX sf").key().i("P", kFileData).i("L", kFileData).c("T", 'h');
  for (const Action& a : m.actions)
    if (a.kind == "rd" && a.file == kFileData)
      write_records(m, "BUDX ", a.stmt, a.coef, 1, 'f', updated.count(a.coef) ? 'n' : 'y', f);
  f.statement_marker("ef", budx);
  f.add("BUDX ef").key().c("EFACT", 'd');
  f.statement_marker("dn", budx);
}

std::string closure_text(const Model& m, const Simulation& s) {
  // The endogenous blocks, variable by variable; a variable that is
  // endogenous over its whole argument sets is named alone.
  std::map<int32_t, std::vector<std::vector<int32_t>>> blocks;
  for (const auto& [v, b] : s.endogenous) blocks[v].push_back(b);
  std::string t = "endogenous\n";
  for (const auto& [v, bs] : blocks) {
    const Var& x = m.vars[static_cast<size_t>(v - 1)];
    for (const auto& b : bs) {
      t += "  " + x.name;
      if (b != x.sets) {
        t += "(";
        for (size_t j = 0; j < b.size(); ++j)
          t += (j ? "," : "") + trimmed(m.sets[static_cast<size_t>(b[j] - 1)].name);
        t += ")";
      }
      t += "\n";
    }
  }
  t += ";\nrest exogenous ;\n";
  return t;
}

// The store the runs start with, so that no run finds it too small for the
// factors of its left-hand side and builds the equations and analyses them
// again. The left-hand side of the standard closure has about
// R x C x (33 C + 39 R) entries (1,649,640 at 10 regions and 65
// commodities, 3,807,000 at 20); the factors have needed up to 6 times the
// entries, and the store asks for a fifth more than that.
namespace {

int64_t starting_store(const Size& z) {
  const double r = z.regions, c = z.commodities;
  const double entries = r * c * (33.0 * c + 39.0 * r);
  return static_cast<int64_t>(std::ceil(1.2 * 6.0 * entries));
}

}  // namespace

std::string command_file_text(const std::string& run, const Model& m, const Simulation& s) {
  auto name = [&](int32_t v) { return m.vars[static_cast<size_t>(v - 1)].name; };
  std::string t;
  t += "! Novek example: " + run + " run with the standard closure.\n";
  t += "auxiliary files = novek ;\n";
  // The actual names already carry their suffix: old files are named as
  // they stand, new and updated files take the run's name in front.
  for (const File& f : m.files) {
    if (f.type == "old")
      t += "file " + f.logical + " = " + f.actual + " ;\n";
    else
      t += "file " + f.logical + " = " + run + "-" + f.actual + " ;\n";
  }
  for (const File& f : m.files)
    if (f.type == "old" && f.logical == "BASEDATA") {
      const auto dot = f.actual.rfind('.');
      t += "updated file " + f.logical + " = " + run + "-" + f.actual.substr(0, dot) + ".upd ;\n";
    }
  if (run == "johansen") {
    t += "method = johansen ;\n";
  } else if (run == "euler") {
    t += "method = euler ;\nsteps = 3 ;\n";
  } else {
    t += "method = gragg ;\nsteps = 2 4 6 ;\nautomatic accuracy = yes ;\n";
  }
  t += "start with MMNZ = " + std::to_string(starting_store(m.size)) + " ;\n";
  t += "extrapolation accuracy file = yes ;\n";
  t += "solution file = " + run + " ;\n";
  t += closure_text(m, s);
  // Shocks: productivity gains of 1 per cent in the regions' output
  // (aoreg) and of 2 per cent in their intermediate inputs (afreg), both
  // exogenous percentage changes over regions.
  std::vector<int32_t> shocked;
  for (const char* want : {"aoreg", "afreg"})
    for (int32_t v : s.exogenous) {
      const Var& x = m.vars[static_cast<size_t>(v - 1)];
      if (x.name == want && x.type == 'p' && x.sets == std::vector<int32_t>{1}) shocked.push_back(v);
    }
  const char* size[] = {"1", "2"};
  for (size_t k = 0; k < shocked.size(); ++k) t += "shock " + name(shocked[k]) + " = uniform " + size[k] + " ;\n";
  for (size_t k = 0; k < shocked.size(); ++k)
    t += "subtotal " + name(shocked[k]) + " = effect of " + name(shocked[k]) + " ;\n";
  t += "verbal description = Novek example, " + run + " run ;\n";
  return t;
}

void write_command_files(const std::string& dir, const Model& m, const Simulation& s, std::string& ERRMES) {
  for (const char* run : kRuns) {
    const std::string path = (std::filesystem::path(dir) / (std::string(run) + ".cmf")).string();
    const std::string tmp = path + ".tmp";
    {
      std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
      f << command_file_text(run, m, s);
      if (!f) {
        std::remove(tmp.c_str());
        ERRMES = "E-Cannot write " + path;
        return;
      }
    }
    if (std::rename(tmp.c_str(), path.c_str()) != 0) {
      std::remove(tmp.c_str());
      ERRMES = "E-Cannot rename to " + path;
      return;
    }
  }
}

}  // namespace novek::example
