#include "examplegen/model.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "generated/formulas/group.h"
#include "modeltables/axtable.h"
#include "runctl/messages.h"
#include "runctl/text.h"
#include "storage/shapes.h"

namespace novek::example {

namespace {

std::string numbered(const char* stem, int32_t k, int width) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%s%0*d", stem, width, static_cast<int>(k));
  return buf;
}

std::vector<std::string> join(std::initializer_list<const std::vector<std::string>*> parts) {
  std::vector<std::string> r;
  for (const auto* p : parts) r.insert(r.end(), p->begin(), p->end());
  return r;
}

// The set holding a fixed extent of a dimension: 2 is the size of set 24
// (the two kinds of labour), 1 the size of set 5 (the one capital good).
// A set of another size would give the variable more components in the
// solution than its storage holds, and shift every later variable there.
int32_t dim_set(int16_t d) { return d > 0 ? d : d == -1 ? 12 : 24; }

struct FormulaUse {
  int32_t stmt, coef;  // coefficient computed; 0 for an assertion or the set formula
  std::vector<int32_t> uses;
};

// The coefficients each formula and assertion routine reads.
const std::vector<FormulaUse>& formula_uses() {
  static const std::vector<FormulaUse> t = {
#include "examplegen/formula_uses.inc"
  };
  return t;
}

struct VariableUse {
  int32_t var;
  std::vector<int32_t> coefs;
};

// The coefficients the submatrix routines of each variable read.
const std::vector<VariableUse>& variable_uses() {
  static const std::vector<VariableUse> t = {
#include "examplegen/variable_uses.inc"
  };
  return t;
}

bool fail(const std::string& why, std::string& ERRMES) {
  WQTO1("\\n \\%\\% The example's statements cannot be laid out: %t", why, 0, ERRMES);
  if (!is_error(ERRMES)) ERRMES = "E-Example statements";
  return false;
}

// Coefficients written to the summary file and shown on the Display file
// once they are known, in this order of preference: the flows whose sums
// the accounting identities compare.
constexpr int32_t kWrites[] = {26, 27, 29, 36, 35, 33, 30, 28, 3, 22, 21, 20, 23, 12, 13, 16, 24, 34, 32, 19};
constexpr int32_t kDisplays[] = {31, 37};

// Statement numbers, kinds and coefficient lists of every data-phase
// statement; the READs placed in the action slots of the group drivers
// before the first formula that uses them and after the sets they range
// over; WRITEs and DISPLAYs in the slots left.
bool place_statements(Model& m, const std::vector<FormulaUse>& uses, std::string& ERRMES) {
  struct Slot {
    fm::Kind kind;
    int32_t n, stmt;
  };
  std::vector<Slot> blocks;
  for (int32_t g = 1; g <= 11; ++g)
    for (const auto& b : fm::group_blocks(g)) blocks.push_back({b.kind, b.n, 0});
  auto is_formula = [](fm::Kind k) {
    return k == fm::Kind::formula || k == fm::Kind::initial || k == fm::Kind::set_formula ||
           k == fm::Kind::assertion;
  };
  std::map<int32_t, const FormulaUse*> by_stmt;
  for (const auto& u : uses) by_stmt[u.stmt] = &u;

  // Statement numbers: formulas keep theirs; sets, subsets, actions and the
  // default values of zero divisions take the next free numbers after the
  // statement before them.
  int32_t next = 1, last = 0;
  for (auto& b : blocks) {
    if (is_formula(b.kind)) {
      if (b.n < next) return fail("statement " + std::to_string(b.n) + " is out of order", ERRMES);
      b.stmt = b.n;
      next = b.n + 1;
    } else if (b.kind != fm::Kind::range_check) {
      b.stmt = next++;
    }
    last = std::max(last, b.stmt);
  }
  m.stmts.assign(static_cast<size_t>(last), Stmt{"zz", {}});

  // When each coefficient is first needed, and from which block on its
  // sets are known.
  const size_t NB = blocks.size();
  std::vector<size_t> set_at(26, NB);
  std::vector<size_t> first_use(static_cast<size_t>(kNumCoefficients) + 1, NB);
  for (size_t i = 0; i < NB; ++i) {
    const Slot& b = blocks[i];
    if (b.kind == fm::Kind::set && b.n >= 1 && b.n <= 25) set_at[static_cast<size_t>(b.n)] = i;
    if (b.kind == fm::Kind::range_check) first_use[static_cast<size_t>(b.n)] =
        std::min(first_use[static_cast<size_t>(b.n)], i);
    if (is_formula(b.kind)) {
      const auto it = by_stmt.find(b.n);
      if (it == by_stmt.end()) return fail("no coefficient list for statement " + std::to_string(b.n), ERRMES);
      for (int32_t c : it->second->uses) first_use[static_cast<size_t>(c)] =
          std::min(first_use[static_cast<size_t>(c)], i);
    }
  }
  auto known_after = [&](const Coef& c) {
    size_t at = 0;
    for (int32_t s : c.sets) at = std::max(at, set_at[static_cast<size_t>(s)] + 1);
    return at;
  };

  // The slots, in order.
  std::vector<char> read(static_cast<size_t>(kNumCoefficients) + 1, 0), shown(read);
  std::vector<size_t> ready(read.size(), NB);  // block from which a computed coefficient has values
  for (size_t i = 0; i < NB; ++i) {
    const Slot& b = blocks[i];
    if (b.kind == fm::Kind::formula || b.kind == fm::Kind::initial) {
      const int32_t c = by_stmt[b.n]->coef;
      if (ready[static_cast<size_t>(c)] == NB) ready[static_cast<size_t>(c)] = i + 1;
    }
  }
  int32_t reads = 0;
  for (size_t i = 0; i < NB; ++i) {
    Slot& b = blocks[i];
    Stmt& st = b.stmt > 0 ? m.stmts[static_cast<size_t>(b.stmt - 1)] : m.stmts[0];
    switch (b.kind) {
      case fm::Kind::set:
        st = {"st", {}};
        m.records.push_back({DataRecord::set, b.n});
        break;
      case fm::Kind::subset:
        st = {"ss", {}};
        m.records.push_back({DataRecord::subset, b.n});
        break;
      case fm::Kind::zero_divide:
        st = {"zd", {}};  // a constant default: no coefficient, no record
        break;
      case fm::Kind::range_check:
        m.records.push_back({DataRecord::range, static_cast<int32_t>(m.ranges.size())});
        m.coefs[static_cast<size_t>(b.n - 1)].csrc = 'y';
        m.ranges.push_back({b.n, "GE", "0"});
        break;
      case fm::Kind::formula:
      case fm::Kind::initial:
      case fm::Kind::set_formula:
      case fm::Kind::assertion: {
        const FormulaUse& u = *by_stmt[b.n];
        st.kind = "fm";
        st.list = {b.kind == fm::Kind::set_formula ? -1 : b.kind == fm::Kind::assertion ? -100 : u.coef};
        st.list.insert(st.list.end(), u.uses.begin(), u.uses.end());
        break;
      }
      case fm::Kind::action: {
        // After the FORMULA(INITIAL) of an updated coefficient: the READ
        // that gives it, at every later step, the values the update between
        // the steps gave it (the formula is evaluated at the first step
        // only). Its updated values travel with the base data.
        if (i > 0 && blocks[i - 1].kind == fm::Kind::initial) {
          const int32_t c = by_stmt[blocks[i - 1].n]->coef;
          if (m.coef(c).updated) {
            Action a;
            a.kind = "rd";
            a.stmt = b.stmt;
            a.coef = c;
            a.file = kFileData;
            a.readno = ++reads;
            a.initial = 'n';
            st = {"rd", {c}};
            m.records.push_back({DataRecord::action, static_cast<int32_t>(m.actions.size())});
            m.actions.push_back(a);
            break;
          }
        }
        // The data coefficient known here that is needed soonest.
        int32_t best = 0;
        for (int32_t c = 1; c <= kNumCoefficients; ++c) {
          const Coef& k = m.coef(c);
          if (!k.data || read[static_cast<size_t>(c)] || known_after(k) > i) continue;
          if (best == 0 || first_use[static_cast<size_t>(c)] < first_use[static_cast<size_t>(best)]) best = c;
        }
        Action a;
        a.stmt = b.stmt;
        if (best > 0) {
          read[static_cast<size_t>(best)] = 1;
          a.kind = "rd";
          a.coef = best;
          a.file = m.coef(best).file;
          a.readno = ++reads;
          st = {"rd", {best}};
          if (best == 2) st.list.push_back(-1);  // the set formula needs it in the preliminary step
        } else {
          // A write or display of a coefficient known by now.
          auto known = [&](int32_t c) {
            const Coef& k = m.coef(c);
            return k.data ? read[static_cast<size_t>(c)] != 0 : ready[static_cast<size_t>(c)] <= i;
          };
          for (int32_t c : kDisplays)
            if (!shown[static_cast<size_t>(c)] && known(c)) {
              a.kind = "ds";
              a.coef = c;
              break;
            }
          if (a.kind.empty())
            for (int32_t c : kWrites)
              if (!shown[static_cast<size_t>(c)] && known(c)) {
                a.kind = "wr";
                a.coef = c;
                a.file = kFileSummary;
                break;
              }
          if (a.kind.empty())
            for (int32_t c = kNumCoefficients; c >= 1; --c)
              if (m.coef(c).storage && !shown[static_cast<size_t>(c)] && known(c)) {
                a.kind = "wr";
                a.coef = c;
                a.file = kFileSummary;
                break;
              }
          if (a.kind.empty()) return fail("nothing to write at statement " + std::to_string(b.stmt), ERRMES);
          shown[static_cast<size_t>(a.coef)] = 1;
          st = {a.kind, {a.coef}};
          a.text = a.kind == "ds" ? "Example display of " + m.coef(a.coef).name : "";
        }
        m.records.push_back({DataRecord::action, static_cast<int32_t>(m.actions.size())});
        m.actions.push_back(a);
        break;
      }
      default: break;
    }
  }
  for (int32_t c = 1; c <= kNumCoefficients; ++c)
    if (m.coef(c).data && !read[static_cast<size_t>(c)])
      return fail("no READ for coefficient " + std::to_string(c), ERRMES);
  for (const Action& a : m.actions)
    if (a.kind == "rd" && a.initial == 'y' && first_use[static_cast<size_t>(a.coef)] < NB) {
      size_t at = 0;
      for (size_t i = 0; i < NB; ++i)
        if (blocks[i].kind == fm::Kind::action && blocks[i].stmt == a.stmt) at = i;
      if (at > first_use[static_cast<size_t>(a.coef)])
        return fail("coefficient " + std::to_string(a.coef) + " is used before its READ", ERRMES);
    }
  return true;
}

}  // namespace

int32_t energy_commodities(int32_t C) { return std::clamp(C / 2, 3, 5); }

int32_t Model::set_size(int32_t s) const {
  return s >= 1 && s <= static_cast<int32_t>(sets.size()) ? sets[static_cast<size_t>(s - 1)].bound : 0;
}
int32_t Model::formulas() const {
  int32_t n = 0;
  for (const auto& s : stmts) n += s.kind == "fm" && !s.list.empty() && s.list[0] > 0;
  return n;
}
int32_t Model::assertions() const {
  int32_t n = 0;
  for (const auto& s : stmts) n += s.kind == "fm" && !s.list.empty() && s.list[0] == -100;
  return n;
}
int32_t Model::csri_length() const {
  int32_t n = 0;
  for (const auto& s : stmts) n += static_cast<int32_t>(s.list.size());
  return n;
}
int32_t Model::cstn_length() const {
  int32_t n = 0;
  for (const auto& c : coefs) n += static_cast<int32_t>(c.sets.size());
  return n;
}
int32_t Model::vstn_length() const {
  int32_t n = 0;
  for (const auto& v : vars) n += static_cast<int32_t>(v.sets.size());
  return n;
}
int32_t Model::estn_length() const {
  int32_t n = 0;
  for (const auto& q : eqs) n += static_cast<int32_t>(q.sets.size());
  return n;
}
int32_t Model::count(const char* kind) const {
  int32_t n = 0;
  for (const auto& s : stmts) n += s.kind == kind;
  return n;
}
int32_t Model::csmv_length() const {
  int32_t n = 0;
  for (const auto& v : vars) n += static_cast<int32_t>(v.coefs.size());
  return n;
}
int32_t Model::subset_map_length() const {
  int32_t n = 0;
  for (const auto& q : subsets) n += set_size(q.small);
  return n;
}

Model build_model(const Size& size, std::string& ERRMES) {
  Model m;
  m.size = size;
  const int32_t R = size.regions, C = size.commodities;
  if (R < kMinRegions || R > kMaxRegions || C < kMinCommodities || C > kMaxCommodities) {
    WQTO("\\n \\%\\% The example needs 2 to 140 regions and 4 to 65 commodities.", ERRMES);
    if (!is_error(ERRMES)) ERRMES = "E-Example size out of range";
    return m;
  }
  m.stamp = program_creation_text();

  // Elements.
  const int32_t E = energy_commodities(C);
  std::vector<std::string> regions, energy, goods, cgds{"capgoods"};
  for (int32_t r = 1; r <= R; ++r) regions.push_back(numbered("rg", r, 3));
  for (int32_t c = 1; c <= E; ++c) energy.push_back(numbered("enrg", c, 2));
  for (int32_t c = 1; c <= C - E; ++c) goods.push_back(numbered("good", c, 2));
  const std::vector<std::string> comm = join({&energy, &goods});
  const std::vector<std::string> endw{"land", "unsklab", "sklab", "capital", "natres"};
  const std::vector<std::string> mobile{"unsklab", "sklab", "capital"}, capital{"capital"},
      labour{"unsklab", "sklab"}, natural{"land", "natres"};
  const std::vector<std::string> fossil(energy.begin(), energy.end() - 1), power{energy.back()};
  const std::vector<std::string> coal{energy.front()}, fuels(energy.begin() + 1, energy.end() - 1);
  const int32_t half = (R + 1) / 2;
  const std::vector<std::string> annex(regions.begin(), regions.begin() + half),
      others(regions.begin() + half, regions.end());

  auto set = [&](const char* name, const char* label, std::vector<std::string> el, bool condition = false) {
    Set s{name, label, el, static_cast<int32_t>(el.size()), condition,
          numbered("S", static_cast<int32_t>(m.sets.size()) + 1, 3)};
    m.sets.push_back(s);
  };
  set("REG", "regions", regions);                                            // 1
  set("COMM", "traded commodities", comm);                                   // 2
  set("MARGCOMM", "margin commodities", energy);                             // 3
  set("NMRGCOMM", "non-margin commodities", goods);                          // 4
  set("CGDS", "capital goods", cgds);                                        // 5
  set("ENDW", "endowments", endw);                                           // 6
  set("PROD", "produced commodities", join({&comm, &cgds}));                 // 7
  set("DEMD", "demanded commodities", join({&endw, &comm}));                 // 8
  set("ALLC", "all commodities", join({&endw, &comm, &cgds}));               // 9
  set("ENDWS_COMM", "endowments with positive flag", {}, true);               // 10
  m.sets.back().bound = static_cast<int32_t>(endw.size());
  set("ENDWM", "mobile endowments", mobile);                                 // 11
  set("ENDWC", "capital endowment", capital);                               // 12
  set("REGALL", "regions of the emission accounts", regions);                // 13
  set("ANNEX", "regions with an emission target", annex);                    // 14
  set("NONANNEX", "regions without an emission target", others);             // 15
  set("ENCOM", "energy commodities of the energy nests", energy);            // 16
  set("ELY", "electricity", power);                                         // 17
  set("NENCOM", "non-energy commodities of the nests", goods);               // 18
  set("FOSSIL", "fossil fuels", fossil);                                     // 19
  set("TRADING", "regions trading emission permits", annex);                 // 20
  set("NONTRADING", "regions outside permit trading", others);               // 21
  set("COAL", "coal", coal);                                                // 22
  set("OILGAS", "fuels other than coal", fuels);                            // 23
  set("ENDWL", "labour endowments", labour);                                 // 24
  set("ENDWR", "natural-resource endowments", natural);                      // 25

  // Subsets in statement order: the subset's own set and its superset.
  m.subsets = {{3, 2},   {4, 2},   {2, 7},   {5, 7},   {6, 8},   {2, 8},   {8, 9},   {5, 9},   {7, 9},
               {10, 6},  {11, 6},  {12, 6},  {14, 13}, {15, 13}, {16, 3},  {16, 2},  {17, 2},  {17, 7},
               {17, 9},  {18, 2},  {19, 16}, {20, 1},  {20, 13}, {21, 1},  {22, 2},  {22, 7},  {23, 7},
               {23, 2},  {22, 8},  {22, 9},  {23, 9},  {24, 6},  {25, 6}};

  // Status "a": the actual names come from the Command file's "file"
  // statements, so each run can name its own summary file.
  m.files = {{"BASEDATA", "basedata.har", "old", 'a', 'h'},
             {"BASEPAR", "baseparm.har", "old", 'a', 'h'},
             {"BASESETS", "basesets.har", "old", 'a', 'h'},
             {"SUMMARY", "summary.har", "new", 'a', 'h'}};

  // Coefficients: numbers, shapes and types as the program holds them.
  for (int32_t n = 1; n <= kNumCoefficients; ++n) {
    const Shape& s = coefficient_shape(n);
    Coef c;
    c.name = numbered("C", n, 5);
    c.label = "coefficient " + std::to_string(n);
    c.type = s.elem == Elem::integer ? 'i' : 'r';
    for (int d = 0; d < s.rank; ++d) {
      c.sets.push_back(dim_set(s.dim[d]));
      c.dims.push_back(m.set_size(dim_set(s.dim[d])));
    }
    m.coefs.push_back(c);
  }

  // Coefficients' data: those with storage that no formula computes are
  // read, updated ones from the base data, the others from the parameters.
  const auto& uses = formula_uses();
  std::vector<char> computed(static_cast<size_t>(kNumCoefficients) + 1, 0);
  for (const auto& u : uses)
    if (u.coef > 0) computed[static_cast<size_t>(u.coef)] = 1;
  for (int32_t n = 1; n <= kNumCoefficients; ++n) {
    Coef& c = m.coefs[static_cast<size_t>(n - 1)];
    c.storage = coefficient_shape(n).form != Form::none;
    c.updated = update_shape(n).form != Form::none;
    c.data = c.storage && !computed[static_cast<size_t>(n)];
    c.header = numbered("C", n, 3);
    if (c.data) c.file = c.updated ? kFileData : kFilePar;
  }

  if (!place_statements(m, uses, ERRMES)) return m;
  // Variables and equations.
  for (int32_t n = 1; n <= kNumVariables; ++n) {
    const Shape& s = variable_shape(n);
    Var v;
    v.name = numbered("v", n, 5);
    v.label = "variable " + std::to_string(n);
    // A variable without storage has no place in the solution: status
    // letter "o", neither condensed nor backsolved.
    v.condensed = s.form == Form::none ? 'o' : is_backsolved_variable(n) ? 'b' : 'c';
    v.present = s.form == Form::none ? 'n' : 'y';
    for (int d = 0; d < s.rank; ++d) {
      v.sets.push_back(dim_set(s.dim[d]));
      v.dims.push_back(m.set_size(dim_set(s.dim[d])));
    }
    m.vars.push_back(v);
  }
  for (const auto& u : variable_uses())
    if (u.var >= 1 && u.var <= kNumVariables) m.vars[static_cast<size_t>(u.var - 1)].coefs = u.coefs;
  for (int32_t n = 1; n <= kMMNEQ; ++n) m.eqs.push_back({numbered("E_", n, 5), "equation " + std::to_string(n), {}});
  return m;
}

}  // namespace novek::example
