#include "examplegen/model.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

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

// The set holding the fixed extent of a dimension (the program's only fixed
// extent, 2, is the size of set 24).
int32_t dim_set(int16_t d) { return d > 0 ? d : 24; }

}  // namespace

int32_t energy_commodities(int32_t C) { return std::clamp(C / 2, 2, 5); }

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
    WQTO("\\n \\%\\% The example needs 2 to 140 regions and 3 to 60 commodities.", ERRMES);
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
  const std::vector<std::string> endw{"land", "labour", "capital", "natres"};
  const std::vector<std::string> mobile{"labour", "capital"}, sluggish{"land", "natres"}, paid{"labour"};
  const std::vector<std::string> fossil(energy.begin(), energy.end() - 1), power{energy.back()};
  const std::vector<std::string> margin{comm.back()};
  const int32_t half = (R + 1) / 2;
  const std::vector<std::string> annex(regions.begin(), regions.begin() + half),
      others(regions.begin() + half, regions.end());

  auto set = [&](const char* name, const char* label, std::vector<std::string> el, char source = 'f') {
    Set s{name, label, el, static_cast<int32_t>(el.size()), source};
    m.sets.push_back(s);
  };
  set("REG", "regions", regions);                                            // 1
  set("COMM", "traded commodities", comm);                                   // 2
  set("ENERGY", "energy commodities", energy);                               // 3
  set("NONENERGY", "non-energy commodities", goods);                         // 4
  set("CGDS", "capital goods", cgds);                                        // 5
  set("ENDW", "endowments", endw);                                           // 6
  set("PROD", "produced commodities", join({&comm, &cgds}));                 // 7
  set("DEMD", "demanded commodities", join({&endw, &comm}));                 // 8
  set("ALLC", "all commodities", join({&endw, &comm, &cgds}));               // 9
  set("ENDWS_COMM", "endowments with positive flag", {}, 'c');               // 10
  m.sets.back().bound = static_cast<int32_t>(endw.size());
  set("ENDWM", "mobile endowments", mobile);                                 // 11
  set("ENDWSL", "sluggish endowments", sluggish);                            // 12
  set("REGALL", "regions of the emission accounts", regions);                // 13
  set("ANNEX", "regions with an emission target", annex);                    // 14
  set("NONANNEX", "regions without an emission target", others);             // 15
  set("ENCOM", "energy commodities of the energy nests", energy);            // 16
  set("MARG", "margin commodities", margin);                                 // 17
  set("NENCOM", "non-energy commodities of the nests", goods);               // 18
  set("FOSSIL", "fossil fuels", fossil);                                     // 19
  set("TRADING", "regions trading emission permits", annex);                 // 20
  set("NONTRADING", "regions outside permit trading", others);               // 21
  set("MATERIAL", "material commodities", goods);                            // 22
  set("POWER", "electricity", power);                                        // 23
  set("NATURAL", "natural endowments", sluggish);                            // 24
  set("WAGES", "endowments paid as wages", paid);                            // 25

  // Subsets in statement order: the subset's own set and its superset.
  m.subsets = {{3, 2},   {4, 2},   {2, 7},   {5, 7},   {6, 8},   {2, 8},   {8, 9},   {5, 9},   {7, 9},
               {10, 6},  {11, 6},  {12, 6},  {14, 13}, {15, 13}, {16, 3},  {16, 2},  {17, 2},  {17, 7},
               {17, 9},  {18, 2},  {19, 16}, {20, 1},  {20, 13}, {21, 1},  {22, 2},  {22, 7},  {23, 7},
               {23, 2},  {22, 8},  {22, 9},  {23, 9},  {24, 6},  {25, 6}};

  m.files = {{"BASEDATA", "basedata", "old", 'o', 'h'},
             {"BASEPAR", "baseparm", "old", 'o', 'h'},
             {"BASESETS", "basesets", "old", 'o', 'h'},
             {"SUMMARY", "summary", "new", 'n', 'h'}};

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

  // Statements: the data-phase drivers' formula and assertion statements at
  // their numbers; the numbers between them are data statements of the next
  // stage and are marked as statements without code.
  int32_t last = 0;
  for (int32_t g = 1; g <= 11; ++g)
    for (const auto& b : fm::group_blocks(g))
      if (b.kind == fm::Kind::formula || b.kind == fm::Kind::initial || b.kind == fm::Kind::set_formula ||
          b.kind == fm::Kind::assertion)
        last = std::max(last, b.n);
  m.stmts.assign(static_cast<size_t>(last), Stmt{"zz", {}});
  for (int32_t g = 1; g <= 11; ++g)
    for (const auto& b : fm::group_blocks(g)) {
      if (b.n < 1) continue;
      Stmt& st = m.stmts[static_cast<size_t>(b.n - 1)];
      switch (b.kind) {
        case fm::Kind::formula:
        case fm::Kind::initial:
          st = {"fm", {std::atoi(b.text + 1)}};
          break;
        case fm::Kind::set_formula: st = {"fm", {-1}}; break;
        case fm::Kind::assertion: st = {"fm", {-100}}; break;
        default: break;
      }
    }

  // Variables and equations.
  for (int32_t n = 1; n <= kNumVariables; ++n) {
    const Shape& s = variable_shape(n);
    Var v;
    v.name = numbered("v", n, 5);
    v.label = "variable " + std::to_string(n);
    v.condensed = is_backsolved_variable(n) ? 'b' : 'c';
    v.present = s.form == Form::none ? 'n' : 'y';
    for (int d = 0; d < s.rank; ++d) {
      v.sets.push_back(dim_set(s.dim[d]));
      v.dims.push_back(m.set_size(dim_set(s.dim[d])));
    }
    m.vars.push_back(v);
  }
  for (int32_t n = 1; n <= kMMNEQ; ++n) m.eqs.push_back({numbered("E_", n, 5), "equation " + std::to_string(n), {}});
  return m;
}

}  // namespace novek::example
