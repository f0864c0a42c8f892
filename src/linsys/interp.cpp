#include "linsys/interp.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>

#include "linsys/assembly.h"
#include "modeltables/checks.h"
#include "modeltables/fields.h"
#include "modeltables/records.h"
#include "modules/stores.h"
#include "runctl/errors.h"
#include "runctl/messages.h"
#include "runctl/text.h"
#include "runctl/textutil.h"

namespace novek {

namespace {

constexpr const char* kName = "KMCSM2";

// One description, as read.
struct Description {
  char sign = ' ';
  std::string kind;
  int32_t textlen = 0;
  std::string text;
  int32_t n1 = 0, n2 = 0;
  std::array<int32_t, 8> sets{};  // row index sets, then inner index sets
  std::string varname;
  int32_t nv = 0;
  std::array<int32_t, 10> vref{}, vset{};
  int32_t nc = 0;
  std::array<int32_t, 7> cref{}, cset{};
};

// A description that breaks the limits of its format or does not match the
// call: reported with " %% " and the error text; false.
bool refuse(std::string_view what, int32_t value, std::string_view error, std::string& ERRMES) {
  WQTO2(R"(\n \%\% The description of an interpreted submatrix %t)", " (value %i).", what, " ",
        value, 0, ERRMES);
  if (is_error(ERRMES)) {
    PERET(kName);
    return false;
  }
  ERRMES = std::string(error);
  PERETM(kName, ERRMES);
  return false;
}

constexpr std::string_view kFormat = "E-Interpreted submatrix description out of range";
constexpr std::string_view kOutOfStep = "E-Interpreted submatrices out of step";

// A description whose loops make GOT rows (or columns) where the model's
// tables give its equation (variable) WANT: the Statement file's
// description and the Table file's tables disagree, and both are named.
bool refuse_size(const InterpretedContext& C, std::string_view what, int64_t got, int64_t want, std::string& ERRMES) {
  WQTO2(R"(\n \%\% The description of an interpreted submatrix %t)", " (value %i).",
        "does not match the " + std::string(what), " ", static_cast<int32_t>(std::clamp<int64_t>(got, INT32_MIN, INT32_MAX)),
        0, ERRMES);
  if (is_error(ERRMES)) {
    PERET(kName);
    return false;
  }
  aux_files_disagree(C.AXSUN,
                     "a description of an interpreted submatrix has " + std::to_string(got) + " " +
                         std::string(what.substr(0, what.find(' '))),
                     "the Table file's tables give the " + std::string(what) + " as " + std::to_string(want));
  ERRMES = std::string(kOutOfStep);
  PERETM(kName, ERRMES);
  return false;
}

// Reads the integers of a list whose length has been checked.
bool read_list(StmtRecord& r, int32_t n, int32_t* out) {
  if (r.at + 4 * static_cast<size_t>(n) > r.b.size()) return false;
  for (int32_t i = 0; i < n; ++i) out[i] = r.i4();
  return true;
}

// Reads the marker and the description; false with ERRMES set.
bool read_description(const InterpretedContext& C, Description& d, std::string& ERRMES) {
  static StmtRecord r;  // keeps its room from call to call
  if (equal_trimmed(C.KIND, "km") &&
      !read_marker(C.AXSUN, "sf", "E-Expected SF", kName, ERRMES)) {
    return false;
  }
  if (!read_stmt_record(C.AXSUN, r, kName, ERRMES)) return false;
  constexpr size_t kFixed = 4 + 1 + 2 + 4 + 20 + 20 + 12;
  if (r.b.size() < kFixed) return refuse("is too short", static_cast<int32_t>(r.b.size()), kFormat, ERRMES);
  r.at = 4;
  d.sign = r.letter();
  d.kind = r.text(2);
  d.textlen = r.i4();
  d.text = r.text(20);
  r.text(20);
  d.n1 = r.i4();
  d.n2 = r.i4();
  const int32_t nall = r.i4();
  if (d.n1 < 0 || d.n1 > 4) return refuse("has too many row indices", d.n1, kFormat, ERRMES);
  if (d.n2 < 0 || d.n2 > 4) return refuse("has too many inner indices", d.n2, kFormat, ERRMES);
  if (nall != d.n1 + d.n2) return refuse("does not count its indices as it lists them", nall, "E-NALL problem", ERRMES);
  if (d.sign != '+' && d.sign != '-') {
    // The sign is that of the submatrix record just read.
    damaged_unit_file(C.AXSUN, "a submatrix record of it holds the sign '" + std::string(1, d.sign) +
                                   "', neither '+' nor '-'");
    ERRMES = "E-Unexpected SIGN";
    PERETM(kName, ERRMES);
    return false;
  }
  if (d.kind != "cf" && (d.textlen < 1 || d.textlen > 20))
    return refuse("gives its constant a length outside 1 to 20", d.textlen, kFormat, ERRMES);
  if (!read_list(r, nall, d.sets.data()) || r.at + 4 + 15 + 4 > r.b.size()) {
    return refuse("is too short", static_cast<int32_t>(r.b.size()), kFormat, ERRMES);
  }
  r.i4();
  d.varname = r.text(15);
  if (!model_name(d.varname)) return refuse("holds a variable name that is no name", 0, kFormat, ERRMES);
  d.nv = r.i4();
  if (d.nv < 0 || d.nv > 10) return refuse("has too many variable arguments", d.nv, kFormat, ERRMES);
  if (!read_list(r, d.nv, d.vref.data()) || !read_list(r, d.nv, d.vset.data()) ||
      r.at + 4 > r.b.size()) {
    return refuse("is too short", static_cast<int32_t>(r.b.size()), kFormat, ERRMES);
  }
  d.nc = r.i4();
  if (d.nc < 0 || d.nc > 7) return refuse("has too many coefficient arguments", d.nc, kFormat, ERRMES);
  if (!read_list(r, d.nc, d.cref.data()) || !read_list(r, d.nc, d.cset.data())) {
    return refuse("is too short", static_cast<int32_t>(r.b.size()), kFormat, ERRMES);
  }
  return true;
}

// An index reference of the lists of the variable and the coefficient: a
// used loop index (1..N1, 5..4+N2) or a fixed element (negative).
bool valid_reference(const Description& d, int32_t ref) {
  if (ref < 0) return true;
  if (ref >= 1 && ref <= 4) return ref <= d.n1;
  if (ref >= 5 && ref <= 8) return ref - 4 <= d.n2;
  return false;
}

bool check_set(const InterpretedContext& C, int32_t set, std::string& ERRMES) {
  if (set >= 1 && set <= C.MMNST) return true;
  return refuse("names a set outside the set table", set, kFormat, ERRMES);
}

// The set of index reference REF (a valid loop index).
int32_t index_set(const Description& d, int32_t ref) {
  return d.sets[static_cast<size_t>(ref <= 4 ? ref - 1 : d.n1 + ref - 5)];
}

// Whether the elements of set INDEX, which an index runs over, are the
// first ones of set ARG, in their order: the positions the index gives
// are then those of its elements in ARG. Both sets are in the table and
// INDEX is no larger than ARG.
bool same_positions(const InterpretedContext& C, int32_t index, int32_t arg) {
  if (index == arg) return true;
  if (C.STELST == nullptr || C.ELAD == nullptr || C.STEL == nullptr) return false;
  if (C.STELST[index - 1] != 'k' || C.STELST[arg - 1] != 'k' || C.SSZ[index - 1] > C.SSZ[arg - 1]) return false;
  const auto lower = [](std::string_view t) {
    std::string l(trim_right(t));
    for (char& c : l) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return l;
  };
  for (int64_t k = 1; k <= C.SSZ[index - 1]; ++k) {
    const int64_t a = int64_t{C.ELAD[index - 1]} - 2 + k, b = int64_t{C.ELAD[arg - 1]} - 2 + k;
    if (a < 0 || b < 0 || a >= C.MMEL || b >= C.MMEL) return false;
    if (lower(C.STEL[a]) != lower(C.STEL[b])) return false;
  }
  return true;
}

// The loop and argument extents of a description that is computed, with
// every check against the call; false with ERRMES set.
struct Extents {
  std::array<int32_t, 8> loop{1, 1, 1, 1, 1, 1, 1, 1};
  std::array<int64_t, 10> vstride{};
  std::array<int64_t, 7> cstride{};
};

bool extents(const InterpretedContext& C, const InterpretedCall& S, const Description& d,
             bool coefficient, Extents& x, std::string& ERRMES) {
  // The arguments of the variable, and of the coefficient, are those the
  // model gives them.
  if (S.NVARG >= 0) {
    bool same = d.nv == S.NVARG;
    for (int32_t a = 0; a < d.nv && same; ++a) same = d.vset[static_cast<size_t>(a)] == S.VARSET[static_cast<size_t>(a)];
    if (!same) return refuse("runs over other sets than the arguments of its variable", d.nv, kFormat, ERRMES);
  }
  if (coefficient && S.NCARG >= 0) {
    bool same = d.nc == S.NCARG;
    for (int32_t a = 0; a < d.nc && same; ++a) same = d.cset[static_cast<size_t>(a)] == S.CFSET[static_cast<size_t>(a)];
    if (!same) return refuse("runs over other sets than the arguments of its coefficient", d.nc, kFormat, ERRMES);
  }
  int64_t rows = 1;
  for (int32_t j = 0; j < d.n1 + d.n2; ++j) {
    if (!check_set(C, d.sets[static_cast<size_t>(j)], ERRMES)) return false;
    const int32_t slot = j < d.n1 ? j : 4 + (j - d.n1);
    x.loop[static_cast<size_t>(slot)] = C.SSZ[d.sets[static_cast<size_t>(j)] - 1];
    if (j < d.n1) rows *= x.loop[static_cast<size_t>(slot)];
  }
  if (rows != S.EQSZ) return refuse_size(C, "rows of its equation", rows, S.EQSZ, ERRMES);
  int64_t cols = 1;
  for (int32_t a = 0; a < d.nv; ++a) {
    if (!check_set(C, d.vset[static_cast<size_t>(a)], ERRMES)) return false;
    const int32_t dim = C.SSZ[d.vset[static_cast<size_t>(a)] - 1];
    const int32_t ref = d.vref[static_cast<size_t>(a)];
    if (!valid_reference(d, ref)) return refuse("refers to an index it does not have", ref, kFormat, ERRMES);
    const int32_t top = ref < 0 ? -ref : x.loop[static_cast<size_t>(ref - 1)];
    if (top > dim) return refuse("runs beyond an argument of its variable", top, kFormat, ERRMES);
    if (ref > 0 && !same_positions(C, index_set(d, ref), d.vset[static_cast<size_t>(a)]))
      return refuse("runs an index over other elements than its variable's argument", ref, kFormat, ERRMES);
    x.vstride[static_cast<size_t>(a)] = cols;
    cols *= dim;
  }
  if (cols != S.VCSZ) return refuse_size(C, "components of its variable", cols, S.VCSZ, ERRMES);
  if (!coefficient) return true;
  if (S.COEF == nullptr) return refuse("has no coefficient array", 0, kFormat, ERRMES);
  int64_t stride = 1;
  for (int32_t a = 0; a < 7; ++a) {
    const int32_t ext = S.CFEXT[static_cast<size_t>(a)];
    if (ext < 1) return refuse("has a coefficient extent below 1", ext, kFormat, ERRMES);
    // The extents come from the driver; an argument the description does
    // not index takes its first element.
    if (a < d.nc) {
      const int32_t ref = d.cref[static_cast<size_t>(a)];
      if (!valid_reference(d, ref)) return refuse("refers to an index it does not have", ref, kFormat, ERRMES);
      const int32_t top = ref < 0 ? -ref : x.loop[static_cast<size_t>(ref - 1)];
      if (top > ext) return refuse("runs beyond an argument of its coefficient", top, kFormat, ERRMES);
      const int32_t set = d.cset[static_cast<size_t>(a)];
      if (ref > 0 && (!check_set(C, set, ERRMES) || !same_positions(C, index_set(d, ref), set))) {
        return is_error(ERRMES) ? false
                                : refuse("runs an index over other elements than its coefficient's argument", ref,
                                         kFormat, ERRMES);
      }
      x.cstride[static_cast<size_t>(a)] = stride;
    }
    stride *= ext;
  }
  return true;
}

// Reads the next description and checks it against its format and the
// call, and takes its constant; COMPUTE false when the submatrix is not
// computed this step. With CHECK the description is checked as for a
// submatrix that is computed, and nothing is written. Every refusal here is
// one of the Statement file and names it, or a disagreement of that file
// and the Table file.
bool take_description(const InterpretedContext& C, const InterpretedCall& S, bool CHECK, Description& d,
                      Extents& x, float& constant, bool& compute, std::string& ERRMES) {
  ReadingUnit reading(C.AXSUN);
  compute = false;
  if (!read_description(C, d, ERRMES)) return false;
  // The variable the equations expect here is named by the Table file:
  // either file may be the damaged one.
  if (!same_model_name(d.varname, S.VARNAM)) {
    aux_files_disagree(C.AXSUN,
                       "the next interpreted submatrix of the Statement file is for variable '" +
                           shown_text(trim_right(d.varname)) + "'",
                       table_holds("VCNM", S.VARNO, S.VARNAM) + ", the variable the equations expect here");
    ERRMES = std::string(kOutOfStep);
    PERETM(kName, ERRMES);
    return false;
  }
  if (!CHECK && (C.DOEQ == 0 || S.VARSTA == 'n')) return true;
  if (!CHECK && C.ECHO1 != 0) {
    WQTO1("    Submatrix for variable '%t'", trim_right(d.varname), 0, ERRMES);
    if (is_error(ERRMES)) {
      PERET(kName);
      return false;
    }
  }
  const bool coefficient = d.kind == "cf";
  if (!extents(C, S, d, coefficient, x, ERRMES)) return false;
  if (!coefficient) {
    if (!finite_real(std::string_view(d.text).substr(0, static_cast<size_t>(d.textlen)), constant))
      return refuse("holds a constant that is no finite number", 0, "E-Conversion to real failed", ERRMES);
    if (d.sign == '-') constant = -constant;
  }
  compute = true;
  return true;
}

}  // namespace

void take_run_sets(InterpretedContext& C, int32_t MMNST, const int32_t* SSZ) {
  C.MMNST = MMNST;
  C.SSZ = SSZ;
  C.STELST = nullptr;
  C.ELAD = nullptr;
  C.STEL = nullptr;
  C.MMEL = 0;
  const Rxinc5& m = RXINC5;
  if (m.STELST.extent() >= MMNST && m.ELAD.extent() >= MMNST) {
    C.STELST = m.STELST.data();
    C.ELAD = m.ELAD.data();
    C.STEL = RXINC3.STEL.data();
    C.MMEL = RXINC3.STEL.extent();
  }
}

void KMCSM2(const InterpretedContext& C, const InterpretedCall& S, std::string& ERRMES) {
  using namespace assembly_detail;
  AssemblyTarget& T = *C.target;
  if (T.STRHS != 0 && T.NDEWK) {
    internal_error(kName, "E-STRHS/NDEWK problem", ERRMES);
    return;
  }
  Description d;
  Extents x;
  float constant = 0.0f;
  bool compute = false;
  if (!take_description(C, S, false, d, x, constant, compute, ERRMES) || !compute) return;
  const bool coefficient = d.kind == "cf";
  const bool negate = d.sign == '-';
  const bool closure = T.CLSMOD != 0;
  const bool sol2 = closure && T.NPASS >= 2 && C.STEPCN == 1;
  const bool sol3 = closure && T.NPASS >= 3 && C.STEPCN == 1;

  const bool keepz = T.KEEPZ != 0;
  const int32_t eqnz0 = *T.EQNZ;
  int32_t n = eqnz0;
  int32_t nrhs = 0;
  int32_t rowcount = 0;
  std::array<int32_t, 8> idx{};
  // Index value of a reference: a loop counter or a fixed element.
  auto index_of = [&](int32_t ref) { return ref < 0 ? -ref : idx[static_cast<size_t>(ref - 1)]; };
  // Stores one entry; false with ERRMES set.
  auto store_entry = [&](float value, int32_t row, int32_t col) -> bool {
    if (!check_column(T, col, kName, ERRMES)) return false;
    if (!closure) {
      if (!check_value(value, row, col, kName, ERRMES)) return false;
      ++n;
      if (T.NDEWK) return put_record(T.EWKUN, value, row, col, kName, ERRMES);
      if (!put_lhs(T, n, value, row, col, kName, ERRMES)) return false;
      if (value != 0.0f && T.STRHS != 0 && T.SHENV[col - 1] == 's') {
        return put_shock_entry(T, value, row, col, kName, ERRMES);
      }
      return true;
    }
    const char st = T.SHENV[col - 1];
    if (st == 'n') {
      if (!check_value(value, row, col, kName, ERRMES)) return false;
      const int32_t lc = T.LHSMAP[col - 1];
      if (lc < 1 || lc > T.NUMROW) {
        internal_error(kName, "E-LHSMAP out of range", ERRMES);
        return false;
      }
      ++n;
      if (T.NDEWK) return put_record(T.EWKUN, value, row, lc, kName, ERRMES);
      return put_lhs(T, n, value, row, lc, kName, ERRMES);
    }
    if (st == 's') {
      if (!check_value(value, row, col, kName, ERRMES)) return false;
      ++nrhs;
      add_rhs(T, value, row, col, sol2, sol3);
      if (T.XSHOCK[col - 1] != 0.0f && T.STRHS != 0 && value != 0.0f) {
        return put_shock_entry(T, value, row, col, kName, ERRMES);
      }
    }
    return true;
  };

  for (idx[0] = 1; idx[0] <= x.loop[0]; ++idx[0]) {
    for (idx[1] = 1; idx[1] <= x.loop[1]; ++idx[1]) {
      for (idx[2] = 1; idx[2] <= x.loop[2]; ++idx[2]) {
        for (idx[3] = 1; idx[3] <= x.loop[3]; ++idx[3]) {
          ++rowcount;
          const int32_t row = S.ROWOFS + rowcount;
          if (!check_row(T, row, kName, ERRMES)) return;
          for (idx[4] = 1; idx[4] <= x.loop[4]; ++idx[4]) {
            for (idx[5] = 1; idx[5] <= x.loop[5]; ++idx[5]) {
              for (idx[6] = 1; idx[6] <= x.loop[6]; ++idx[6]) {
                for (idx[7] = 1; idx[7] <= x.loop[7]; ++idx[7]) {
                  float value = constant;
                  if (coefficient) {
                    int64_t pos = 0;
                    for (int32_t a = 0; a < d.nc; ++a) {
                      pos += (index_of(d.cref[static_cast<size_t>(a)]) - 1) *
                             x.cstride[static_cast<size_t>(a)];
                    }
                    value = negate ? -S.COEF[pos] : S.COEF[pos];
                  }
                  if (value == 0.0f && !keepz) continue;
                  int64_t p = 1;
                  for (int32_t a = 0; a < d.nv; ++a) {
                    p += (index_of(d.vref[static_cast<size_t>(a)]) - 1) *
                         x.vstride[static_cast<size_t>(a)];
                  }
                  if (!store_entry(value, row, S.COLOFS + static_cast<int32_t>(p))) return;
                }
              }
            }
          }
        }
      }
    }
  }
  *T.EQNZ = n;
  const int32_t nlhs = n - eqnz0;
  if (C.ECHO1 != 0) {
    if (closure) {
      KMENZ2(nlhs, nrhs, ERRMES);
    } else {
      KLECNZ(nlhs, ERRMES);
    }
    if (is_error(ERRMES)) PERET(kName);
  }
}

void check_interpreted(const InterpretedContext& C, const InterpretedCall& S, std::string& ERRMES) {
  Description d;
  Extents x;
  float constant = 0.0f;
  bool compute = false;
  take_description(C, S, true, d, x, constant, compute, ERRMES);
}

}  // namespace novek
