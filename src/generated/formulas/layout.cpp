#include "generated/formulas/layout.h"

#include <algorithm>
#include <span>
#include <vector>

#include "cmdfile/auxfiles.h"
#include "generated/formulas/group.h"
#include "modeltables/checks.h"
#include "modules/stores.h"
#include "runctl/errors.h"
#include "runctl/messages.h"
#include "runctl/text.h"
#include "runctl/textutil.h"
#include "storage/model.h"
#include "storage/shapes.h"

namespace novek::fm {

namespace {

constexpr const char* N = "KMCGEN";

// Subsets whose maps the formulas use: the subset, its own set and the set
// the formulas translate its elements into.
struct MapUse {
  int32_t q, own, big;
};
constexpr MapUse kMaps[] = {
    {1, 3, 2},   {2, 4, 2},   {3, 2, 7},   {4, 5, 7},   {5, 6, 8},    {6, 2, 8},
    {7, 8, 9},   {9, 7, 9},   {11, 11, 6}, {12, 12, 6}, {16, 16, 2}, {20, 18, 2},  {21, 19, 16},
    {28, 23, 2}, {32, 24, 6}, {33, 25, 6},
};

// Sets whose size the program fixes: C00075 is allocated with a first
// extent of 2 and written over set 24.
struct FixedSize {
  int32_t set, size;
};
constexpr FixedSize kFixed[] = {{24, 2}};

// The highest set and subset numbers the routines use.
constexpr int32_t kSets = 25, kSubsets = 33;

std::string set_name(int32_t s) {
  const Rxinc5& m = RXINC5;
  if (s < 1 || s > m.STNM.extent()) return "number " + std::to_string(s);
  return "'" + std::string(trim_right(m.STNM(s))) + "' (number " + std::to_string(s) + ")";
}

// The message " %% " + text on a line of its own; the text is a piece of
// its own so that long lines break after the marker's words.
bool fail(const std::string& text, const char* code, std::string& ERRMES) {
  std::string piece = "\\n \\%\\% ";
  for (char ch : text) {
    if (ch == '%' || ch == '\\') piece += '\\';
    piece += ch;
  }
  WQTO(piece, ERRMES);
  if (is_error(ERRMES)) {
    PERET(N);
    return false;
  }
  ERRMES = code;
  PERETM(N, ERRMES);
  return false;
}

// What the Auxiliary file on UNIT holds is not what this program's routines
// were made for: the file named as damaged, WHY said, the error CODE.
bool damaged(int32_t unit, const std::string& why, const char* code, std::string& ERRMES) {
  damaged_unit_file(unit, why);
  ERRMES = code;
  PERETM(N, ERRMES);
  return false;
}

// Subset q's sets, as the Table file gives them.
std::string subset_sets(int32_t q) {
  const Rxinc5& m = RXINC5;
  return "set " + set_name(m.SSLTSN(q)) + " in set " + set_name(m.SSBGSN(q));
}

bool subset_is(int32_t q, int32_t own, int32_t big, std::string& ERRMES) {
  const Rxinc5& m = RXINC5;
  // The count of subsets heads the Statement file; the Table file holds
  // that many.
  if (q > m.NUMSS || q > m.SSLTSN.extent())
    return damaged(aux_statement_unit(),
                   "its head counts " + std::to_string(m.NUMSS) + " subsets, where this program's routines use subset " +
                       std::to_string(q),
                   "E-Subset table not as generated", ERRMES);
  const int32_t s = m.SSLTSN(q), b = m.SSBGSN(q);
  if (s == own && (big == 0 || b == big)) return true;
  std::string need = "set " + set_name(own);
  if (big != 0) need += " in set " + set_name(big);
  return damaged(aux_table_unit(),
                 "its subset " + std::to_string(q) + " is " + subset_sets(q) + ", where this program's subset " +
                     std::to_string(q) + " is " + need,
                 "E-Subset table not as generated", ERRMES);
}

bool same_name(const std::string& a, const std::string& b) {
  int32_t eq = 0;
  std::string e;
  ICCHEQ(a, b, eq, e);
  return eq != 0;
}

// A set whose element names are in STEL.
bool named(int32_t t) {
  const Rxinc5& m = RXINC5;
  if (t < 1 || t > m.STELST.extent() || t > m.ELAD.extent() || m.STELST(t) != 'k' || m.ELAD(t) < 1) return false;
  return int64_t{m.ELAD(t)} + m.SSZ(t) - 1 <= RXINC3.STEL.extent();
}
const std::string& element(int32_t t, int64_t k) { return RXINC3.STEL(RXINC5.ELAD(t) + k - 1); }

template <class T>
bool array_fits(int32_t c, const ModelArray<T>& a, const Shape& s, std::string& ERRMES) {
  const Rxinc5& m = RXINC5;
  std::string name = "C" + std::string(5 - std::to_string(c).size(), '0') + std::to_string(c);
  if (!a.allocated())
    return fail("Coefficient array " + name + " is not allocated.", "E-Coefficient array not allocated", ERRMES);
  for (int d = 0; d < s.rank; ++d) {
    const int64_t want = shape_extent(s, d, m.SSZ.data());
    if (a.ext[d] == (want < 0 ? 0 : want)) continue;
    std::string of = s.dim[d] > 0 ? "set " + set_name(s.dim[d]) + " has " + std::to_string(want) + " elements"
                                  : "its fixed extent is " + std::to_string(want);
    return fail("Coefficient array " + name + " has " + std::to_string(a.ext[d]) + " elements in dimension " +
                    std::to_string(d + 1) + " but " + of + ".",
                "E-Coefficient array not as generated", ERRMES);
  }
  return true;
}

}  // namespace

std::vector<SubsetNeed> subset_needs() {
  std::vector<SubsetNeed> out;
  for (int32_t g = 1; g <= 11; ++g)
    for (const Block& b : group_blocks(g))
      if (b.kind == Kind::subset) out.push_back({b.n, b.t, 0});
  for (const MapUse& u : kMaps) out.push_back({u.q, u.own, u.big});
  return out;
}

void check_subsets(std::string& ERRMES) {
  for (const SubsetNeed& u : subset_needs())
    if (!subset_is(u.q, u.own, u.big, ERRMES)) return;
}

void check_statement_kinds(std::string& ERRMES) {
  const Rxinc5& m = RXINC5;
  const int32_t n = std::min(m.NUMIG, static_cast<int32_t>(m.IGTP.extent()));
  std::vector<char> formula(static_cast<size_t>(std::max(n, 0)) + 1, 0);
  for (int32_t g = 1; g <= 11; ++g)
    for (const Block& b : group_blocks(g)) {
      if (b.kind != Kind::formula && b.kind != Kind::initial && b.kind != Kind::set_formula &&
          b.kind != Kind::assertion)
        continue;
      const char* what = b.kind == Kind::assertion ? "an assertion" : "a formula";
      if (b.n > n)
        return void(damaged(aux_table_unit(),
                            "its table 'IGTP' holds " + std::to_string(m.NUMIG) + " statements, where statement " +
                                std::to_string(b.n) + " of this program's model is " + what,
                            "E-Statement table not as generated", ERRMES));
      if (m.IGTP(b.n) != "fm") {
        aux_value_error(aux_table_unit(), "IGTP", b.n, m.IGTP(b.n),
                        std::string("where statement ") + std::to_string(b.n) + " of this program's model is " + what,
                        ERRMES);
        return void(PERETM(N, ERRMES));
      }
      formula[static_cast<size_t>(b.n)] = 1;
    }
  for (int32_t i = 1; i <= n; ++i)
    if (m.IGTP(i) == "fm" && !formula[static_cast<size_t>(i)]) {
      aux_value_error(aux_table_unit(), "IGTP", i, m.IGTP(i),
                      "where statement " + std::to_string(i) + " of this program's model is no formula", ERRMES);
      return void(PERETM(N, ERRMES));
    }
}

void check_layout(std::string& ERRMES) {
  const Rxinc5& m = RXINC5;
  check_subsets(ERRMES);
  if (is_error(ERRMES)) return;
  if (m.NUMST < kSets || m.SSZ.extent() < kSets)
    return void(damaged(aux_statement_unit(),
                        "its head counts " + std::to_string(m.NUMST) + " sets, where this program's routines use " +
                            std::to_string(kSets),
                        "E-Set table not as generated", ERRMES));
  for (const FixedSize& f : kFixed)
    if (m.SSZ(f.set) != f.size)
      return void(fail("Set " + set_name(f.set) + " has " + std::to_string(m.SSZ(f.set)) +
                           " elements, but this program needs exactly " + std::to_string(f.size) + ".",
                       "E-Set size not as generated", ERRMES));
  // Every map: its place within the store, every entry a position of the
  // bigger set and, where both sets have their names and the map is not read
  // from a data file, the position of the element's own name. The maps are
  // made by the Statement file's subset and set records.
  for (int32_t q = 1; q <= kSubsets; ++q) {
    const int32_t own = m.SSLTSN(q), big = m.SSBGSN(q);
    if (own < 1 || own > m.NUMST || big < 1 || big > m.NUMST)
      return void(damaged(aux_table_unit(),
                          "its subset " + std::to_string(q) + " names a set outside the set table",
                          "E-Subset table not as generated", ERRMES));
    const int64_t first = m.SSMPST(q), n = m.SSZ(own), nb = m.SSZ(big);
    if (n > 0 && (first < 1 || first + n - 1 > RXINC6.DSSMP || first + n - 1 > RXINC6.SSMP.extent()))
      return void(fail("The map of subset number " + std::to_string(q) + " (set " + set_name(own) + ", " +
                           std::to_string(n) + " elements) does not lie within the subset-map store.",
                       "E-Subset map not as generated", ERRMES));
    const bool names = named(own) && named(big) && (q > m.SSENFN.extent() || m.SSENFN(q) < 1);
    for (int64_t x = 1; x <= n; ++x) {
      const int32_t p = RXINC6.SSMP(first + x - 1);
      const std::string what = "its records map element " + std::to_string(x) + " of subset " + std::to_string(q) +
                               ", " + subset_sets(q) + ", to position " + std::to_string(p) + " of '" +
                               shown_text(trim_right(m.STNM(big))) + "'";
      if (p < 1 || p > nb)
        return void(damaged(aux_statement_unit(), what + ", which has " + std::to_string(nb) + " elements",
                            "E-Subset map not as generated", ERRMES));
      if (names && !same_name(element(own, x), element(big, p)))
        return void(damaged(aux_statement_unit(),
                            what + ", which holds '" + shown_text(trim_right(element(big, p))) + "', not '" +
                                shown_text(trim_right(element(own, x))) + "'",
                            "E-Subset map not as generated", ERRMES));
    }
  }
  for (int32_t c = 1; c <= kNumCoefficients; ++c) {
    const Shape& s = coefficient_shape(c);
    if (s.form != Form::array) continue;
    const bool ok = s.elem == Elem::integer ? array_fits(c, NOVEK.CI[static_cast<size_t>(c)], s, ERRMES)
                                            : array_fits(c, NOVEK.C[static_cast<size_t>(c)], s, ERRMES);
    if (!ok) return;
  }
}

}  // namespace novek::fm
