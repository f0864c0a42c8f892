// Auxiliary Table reader (KMRXT1, KMRXT2) and the Auxiliary files
// consistency check (KMCAXD).
#include "modeltables/axtable.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

#include "cmdfile/auxfiles.h"
#include "files/headerarray/haarrays.h"
#include "files/headerarray/hafile.h"
#include "modeltables/fields.h"
#include "modeltables/checks.h"
#include "modules/stores.h"
#include "runctl/errors.h"
#include "runctl/messages.h"
#include "runctl/runcontrol.h"
#include "runctl/text.h"
#include "runctl/textutil.h"
#include "storage/shapes.h"

namespace novek {

RunWords KMRUN;

void ModelTables::allocate() {
  auto s = [](std::vector<std::string>& v, int32_t n, size_t len) { v.assign(static_cast<size_t>(n), blanks(len)); };
  auto i = [](std::vector<int32_t>& v, int64_t n) { v.assign(static_cast<size_t>(n), 0); };
  auto c = [](std::string& v, int32_t n) { v.assign(static_cast<size_t>(n), ' '); };
  DTXT = blanks(40);
  s(CSNM, MMNCS, 12);
  s(CSLB, MMNCS, 80);
  for (auto* v : {&CNIN, &CSTNPS, &CSOW, &CSPOS, &CSMD, &CSMC, &CSDI, &DWKP}) i(*v, MMNCS);
  i(CSTN, MMCSTN);
  i(CSDM, int64_t{MMNCS} * 7);
  i(UCWS, MMNCS + 1);
  for (auto* v : {&CSTP, &CSAS, &CSNU, &CSRC}) c(*v, MMNCS);
  for (auto* v : {&RDDR, &RDFLN, &RDCSNO}) i(*v, MMNRD);
  i(RDAG, int64_t{MMNRD} * 7);
  c(RDIN, MMNRD);
  c(RDTXOR, MMNRD);
  s(RDHD, MMNRD, 4);
  s(VCNM, MMNVC, 15);
  s(VCLB, MMNVC, 80);
  s(VCLC, MMNVC, 16);
  for (auto* v : {&VNIN, &VSTNPS, &NCSV, &VCLV}) i(*v, MMNVC);
  i(VSTN, MMVSTN);
  i(CSMV, MMCSMV);
  i(VCDM, int64_t{MMNVC} * 7);
  i(VCWS, MMNVC + 1);
  for (auto* v : {&VCST, &VCPG, &CVTP, &BVTP}) c(*v, MMNVC);
  s(EQNM, MMNEQ, 20);
  s(EQLB, MMNEQ, 80);
  for (auto* v : {&ENIN, &ESTNPS}) i(*v, MMNEQ);
  i(ESTN, MMESTN);
  c(EQST, MMNEQ);
  c(EQPG, MMNEQ);
}

namespace {

// Reads of one Auxiliary Table file on behalf of one routine; every read
// returns false after tracing a failure.
struct TableReader {
  int32_t unit;
  const char* routine;
  std::string& ERRMES;

  bool fail() {
    if (!is_error(ERRMES)) return true;
    PERET(routine);
    return false;
  }
  // Table TAG, of DTYPE, has the n entries (or rows) that a count of the
  // Statement file gives it: a table of another size may be either file's
  // damage. A table that is missing or of another type is left to its reader.
  bool sized(const char* tag, const char* dtype, int32_t n) {
    std::string type, ln;
    int32_t rows = 0, cols = 0, found = 0;
    FNDARR(unit, tag, type, rows, cols, ln, found, ERRMES);
    if (!fail()) return false;
    if (found == 0 || type != dtype || rows == n) return true;
    return count_error(tag, rows, n);
  }
  // n strings of len characters into the first n entries of a table of
  // capacity cap.
  bool strings(const char* tag, int32_t n, int32_t cap, int32_t len, std::vector<std::string>& dest) {
    if (!sized(tag, "1C", n)) return false;
    std::string ln;
    GETCVC(unit, tag, dest, std::min<int32_t>(cap, static_cast<int32_t>(dest.size())), 1, n, len, ln, ERRMES);
    return fail();
  }
  // n letters into a one-letter-per-entry table.
  bool letters(const char* tag, int32_t n, int32_t cap, std::string& dest) {
    std::vector<std::string> scratch(static_cast<size_t>(std::max(cap, 0)), " ");
    if (!strings(tag, n, cap, 1, scratch)) return false;
    for (int32_t k = 0; k < n && k < static_cast<int32_t>(dest.size()); ++k) dest[static_cast<size_t>(k)] = scratch[static_cast<size_t>(k)][0];
    return true;
  }
  // rows x cols integers into a table of cap rows and cols columns.
  bool ints(const char* tag, int32_t rows, int32_t cap, int32_t cols, std::vector<int32_t>& dest) {
    if (!sized(tag, "2I", rows)) return false;
    std::string ln;
    int64_t room = static_cast<int64_t>(dest.size()) / std::max(cols, 1);
    GETIMC(unit, tag, std::span<int32_t>(dest), static_cast<int32_t>(std::min<int64_t>(cap, room)), cols, rows, cols, ln,
           ERRMES);
    return fail();
  }
  // Each of the first n entries lies in lo..hi (or is one of the extra
  // values allowed), hi a count of the model the Statement file gives.
  bool range(const char* tag, const int32_t* v, int32_t n, int32_t lo, int32_t hi,
             std::initializer_list<int32_t> also = {}) {
    return within(tag, v, n, lo, hi, also, true);
  }
  // The same where the bounds are the table's own.
  bool own_range(const char* tag, const int32_t* v, int32_t n, int32_t lo, int32_t hi) {
    return within(tag, v, n, lo, hi, {}, false);
  }
  bool within(const char* tag, const int32_t* v, int32_t n, int32_t lo, int32_t hi, std::initializer_list<int32_t> also,
              bool counted) {
    for (int32_t k = 0; k < n; ++k) {
      int32_t x = v[k];
      if (x >= lo && x <= hi) continue;
      if (std::find(also.begin(), also.end(), x) != also.end()) continue;
      return out_of_range(tag, k + 1, x, lo, hi, counted);
    }
    return true;
  }
  // Entry ENTRY of table TAG holds X, outside lo..hi: beyond a count the
  // Statement file gives (COUNTED), both files are named.
  bool out_of_range(const char* tag, int32_t entry, int32_t x, int32_t lo, int32_t hi, bool counted) {
    if (counted && x > hi)
      aux_counted_range_error(unit, tag, entry, x, lo, hi, ERRMES);
    else
      aux_range_error("Auxiliary Table", tag, entry, x, lo, hi, ERRMES);
    PERETM(routine, ERRMES);
    return false;
  }
  // Each of the first n entries of a table of letters is one of KNOWN;
  // WHAT says which the file may hold.
  bool codes(const char* tag, std::string_view v, int32_t n, std::string_view known, const char* what) {
    for (int32_t k = 0; k < n && k < static_cast<int32_t>(v.size()); ++k)
      if (known.find(v[static_cast<size_t>(k)]) == std::string_view::npos)
        return value_error(tag, k + 1, v.substr(static_cast<size_t>(k), 1), what);
    return true;
  }
  // Each of the first n strings of a table satisfies OK.
  bool each(const char* tag, const std::vector<std::string>& v, int32_t n, bool (*ok)(std::string_view),
            const char* what) {
    for (int32_t k = 0; k < n && k < static_cast<int32_t>(v.size()); ++k)
      if (!ok(v[static_cast<size_t>(k)])) return value_error(tag, k + 1, v[static_cast<size_t>(k)], what);
    return true;
  }
  // Each of the first n entries of a table of letters of which every letter
  // has a meaning (a letter other than those named stands for "not"): a
  // printable character; any other byte is no letter.
  bool characters(const char* tag, std::string_view v, int32_t n) {
    for (int32_t k = 0; k < n && k < static_cast<int32_t>(v.size()); ++k)
      if (!flag_letter(v[static_cast<size_t>(k)]))
        return value_error(tag, k + 1, v.substr(static_cast<size_t>(k), 1), "which is no letter");
    return true;
  }
  // Entry ENTRY of table TAG holds the number VALUE, which names a thing
  // whose own record does not agree (WHAT says how).
  bool mismatch(const char* tag, int32_t entry, int64_t value, const std::string& what) {
    return value_error(tag, entry, std::to_string(value), what.c_str());
  }
  bool value_error(const char* tag, int32_t entry, std::string_view value, const char* what) {
    aux_value_error(unit, tag, entry, value, what, ERRMES);
    PERETM(routine, ERRMES);
    return false;
  }
  // The first n entries add up to total (the length of a list they index,
  // which the Statement file gives).
  bool sums_to(const char* tag, const std::vector<int32_t>& v, int32_t n, int32_t total) {
    int64_t s = 0;
    for (int32_t k = 0; k < n; ++k) s += v[static_cast<size_t>(k)];
    if (s == total) return true;
    return count_error(tag, s, total);
  }
  // Table TAG counts GOT of what the Statement file counts WANT.
  bool count_error(const char* tag, int64_t got, int64_t want) {
    aux_counted_count_error(unit, tag, got, want, ERRMES);
    PERETM(routine, ERRMES);
    return false;
  }
};

// The domains of the strings of the file (names, headers and labels as
// the Statement file's readers take them); a header may also be blank, for
// none.
bool is_name(std::string_view s) { return model_name(s); }
bool is_name_or_blank(std::string_view s) { return trim_right(s).empty() || model_name(s); }
bool is_text(std::string_view s) { return label_text(s); }
// A label of a coefficient, set, variable or equation: a text whose
// tabulators show as blanks.
bool is_label(std::string_view s) { return typed_text(s); }
bool is_header(std::string_view s) { return trim_right(s).empty() || header_name(s); }
// A statement kind: two lower-case letters or digits.
bool is_kind(std::string_view s) {
  return s.size() == 2 && std::all_of(s.begin(), s.end(), [](char c) {
           return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
         });
}
bool is_file_kind(std::string_view s) { return s == "old" || s == "new" || s == "wuv"; }
bool is_text_order(std::string_view s) { return s == "col" || s == "row" || s == "sso" || trim_right(s).empty(); }
// A levels value: a real number the levels routines convert, and finite.
bool is_real(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  float v = 0.0f;
  return finite_real(s, v);
}

// Running starts of argument lists: P(1) = 1, P(i+1) = P(i) + N(i).
void starts(const std::vector<int32_t>& n, int32_t count, std::vector<int32_t>& p) {
  int32_t at = 1;
  for (int32_t k = 0; k < count && k < static_cast<int32_t>(p.size()); ++k) {
    p[static_cast<size_t>(k)] = at;
    at += n[static_cast<size_t>(k)];
  }
}

int32_t* ptr(std::vector<int32_t>& v) { return v.data(); }

// The argument counts of n entries (0..7 each, TOTAL in all), the flat list of
// their set numbers (1..NUMST each) and the start of each entry's arguments.
bool arg_lists(TableReader& r, const char* counts_tag, int32_t n, int32_t cap, std::vector<int32_t>& counts,
               int32_t total, const char* list_tag, int32_t list_cap, std::vector<int32_t>& list, int32_t numst,
               std::vector<int32_t>& pos) {
  if (!r.ints(counts_tag, n, cap, 1, counts)) return false;
  if (!r.own_range(counts_tag, ptr(counts), n, 0, 7)) return false;
  if (!r.sums_to(counts_tag, counts, n, total)) return false;
  if (!r.ints(list_tag, total, list_cap, 1, list)) return false;
  if (!r.range(list_tag, ptr(list), total, 1, numst)) return false;
  starts(counts, n, pos);
  return true;
}

constexpr std::string_view kLetters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";

// The file numbers of a table (a READ's, a TRANSFER's, a WRITE's, the files
// of a set's or a subset's elements) name files the run uses: a file whose
// "FLSM" letter is not "y" is not used, never named nor opened. (0 and -1
// stand for no file and the terminal.)
bool files_in_use(TableReader& r, const char* tag, const int32_t* v, int32_t n) {
  const Rxinc5& m = RXINC5;
  for (int32_t k = 0; k < n; ++k)
    if (v[k] >= 1 && m.FLSM(v[k]) == 0)
      return r.mismatch(tag, k + 1, v[k], "a file that its table 'FLSM' does not mark as used");
  return true;
}

// The start and end coefficients of the intertemporal sets: integer
// coefficients of no arguments (0 for none).
bool integer_scalars(TableReader& r, const char* tag, const int32_t* v, int32_t n, const ModelTables& T) {
  for (int32_t k = 0; k < n; ++k) {
    const int32_t c = v[k];
    if (c < 1) continue;
    if (T.CSTP[static_cast<size_t>(c - 1)] != 'i' || T.CNIN[static_cast<size_t>(c - 1)] != 0)
      return r.mismatch(tag, k + 1, c, "a coefficient that is not one integer");
  }
  return true;
}

// The argument pattern of each READ against the coefficient it reads: a
// set, or minus an element of the coefficient's set, at each of the
// coefficient's arguments and 0 beyond them.
bool read_patterns(TableReader& r, ModelTables& T) {
  for (int32_t k = 1; k <= T.NUMRD; ++k) {
    const int32_t c = T.RDCSNO[static_cast<size_t>(k - 1)];
    const int32_t nin = T.CNIN[static_cast<size_t>(c - 1)];
    const int32_t p = T.CSTNPS[static_cast<size_t>(c - 1)];
    for (int32_t j = 1; j <= 7; ++j) {
      const int32_t a = T.rdag(k, j);
      const int32_t entry = k + T.NUMRD * (j - 1);  // as the file holds the table, column by column
      if (j > nin) {
        if (a != 0) return r.mismatch("RDAG", entry, a, "an argument beyond those of the coefficient read");
        continue;
      }
      const int32_t s = T.CSTN[static_cast<size_t>(p + j - 2)];
      if (a == 0) return r.mismatch("RDAG", entry, a, "no argument where the coefficient read has one");
      if (a < 0 && -static_cast<int64_t>(a) > RXINC5.SZUB(s))
        return r.mismatch("RDAG", entry, a, "an element beyond the size of the coefficient's set");
    }
  }
  return true;
}

// The levels coefficient of each variable holds one real value for each of
// the variable's components: a real coefficient with a place in the value
// stores, over the variable's own sets.
bool levels_coefficients(TableReader& r, const ModelTables& T) {
  for (int32_t v = 0; v < T.NUMVC; ++v) {
    const int32_t c = T.VCLV[static_cast<size_t>(v)];
    if (c < 1) continue;
    const size_t k = static_cast<size_t>(c - 1);
    const char* why = nullptr;
    if (T.CSTP[k] != 'r') {
      why = "a coefficient that is not real";
    } else if (T.CSPOS[k] == 0) {
      why = "a coefficient that holds no values";
    } else {
      const int32_t n = T.VNIN[static_cast<size_t>(v)];
      bool same = T.CNIN[k] == n;
      for (int32_t j = 0; same && j < n; ++j)
        same = T.CSTN[static_cast<size_t>(T.CSTNPS[k] - 1 + j)] ==
               T.VSTN[static_cast<size_t>(T.VSTNPS[static_cast<size_t>(v)] - 1 + j)];
      if (!same) why = "a coefficient over other sets than the variable's";
    }
    if (why) return r.mismatch("VCLV", v + 1, c, why);
  }
  return true;
}

// The kinds of statement whose coefficient lists the run reads: a SET's
// (the coefficients it needs), a READ's, a formula's, a WRITE's, a
// DISPLAY's and that of a statement naming a coefficient to be kept. The
// list of any other kind (a SUBSET, and the kinds the statement flags leave
// alone) is passed by its count and not read.
bool kind_with_list(std::string_view kind) {
  return kind == "st" || kind == "rd" || kind == "fm" || kind == "wr" || kind == "ds" || kind == "zd";
}

// The name of this program's array of coefficient K ("C00184").
std::string coefficient_array(int32_t k) {
  std::string digits = std::to_string(k);
  return "C" + std::string(digits.size() < 5 ? 5 - digits.size() : 0, '0') + digits;
}

// The coefficient lists of the statements as their kinds need them: a
// WRITE and a DISPLAY name one coefficient (a WRITE of no coefficient 0), a
// statement that names a coefficient to be kept at most one, a formula one
// at least (a READ too, checked with its row of the READ tables). The first
// entry of a READ, a DISPLAY and such a statement is a coefficient, that of a formula a coefficient, -1 (a
// formula of the sets) or -100 (an assertion); -100 stands nowhere else, 0
// only for a WRITE and -1 only first in a formula or second in a READ; the
// list of a statement of any other kind is not read. The file has one READ and one
// WRITE table row for each READ and WRITE statement, and no more SET and
// SUBSET statements than the model has sets and subsets.
bool statement_lists(TableReader& r, const ModelTables& T) {
  const Rxinc5& m = RXINC5;
  int32_t p = 0, reads = 0, writes = 0, sets = 0, subsets = 0;
  for (int32_t i = 1; i <= m.NUMIG; ++i) {
    const std::string& kind = m.IGTP(i);
    const int32_t n = m.NCSRIG(i);
    reads += kind == "rd";
    writes += kind == "wr";
    sets += kind == "st";
    subsets += kind == "ss";
    // A SET or SUBSET statement makes one set or subset of the model: the
    // statements of these kinds are no more than the model's sets and
    // subsets. (The set statements the run carries out are counted against
    // these kinds to place the closure after the last of them.)
    if ((kind == "st" && sets > m.NUMST) || (kind == "ss" && subsets > m.NUMSS)) {
      const bool set = kind == "st";
      aux_counts_disagree(r.unit, table_holds("IGTP", i, kind) + ", a " + (set ? "SET" : "SUBSET") +
                                      " statement beyond the model's " + std::to_string(set ? m.NUMST : m.NUMSS) +
                                      (set ? " sets" : " subsets"));
      r.ERRMES = "E-Unexpected IGTP";
      PERETM(r.routine, r.ERRMES);
      return false;
    }
    if (((kind == "wr" || kind == "ds") && n != 1) || (kind == "zd" && n > 1) || (kind == "fm" && n < 1)) {
      aux_count_error("Auxiliary Table", "NCSR", n, 1, r.ERRMES);
      PERETM(r.routine, r.ERRMES);
      return false;
    }
    for (int32_t j = 1; j <= n && kind_with_list(kind); ++j) {
      const int32_t c = m.CSRIG(p + j);
      const bool ok = (c >= 1 && c <= T.NUMCS) || (c == 0 && j == 1 && kind == "wr") ||
                      (c == -1 && ((j == 1 && kind == "fm") || (j == 2 && kind == "rd"))) ||
                      (c == -100 && j == 1 && kind == "fm");
      if (!ok) return r.out_of_range("CSRI", p + j, c, 1, T.NUMCS, true);
    }
    p += n;
  }
  if (reads != T.NUMRD || writes != m.NUMWR) {
    return r.count_error("IGTP", reads != T.NUMRD ? reads : writes, reads != T.NUMRD ? T.NUMRD : m.NUMWR);
  }
  return true;
}

}  // namespace

void KMRXT1(int32_t AXTUN, std::string_view KIND, ModelTables& T, std::string& ERRMES) {
  ReadingUnit reading(AXTUN);
  const char* N = "KMRXT1";
  Rxinc5& m = RXINC5;
  std::string echo;
  WQEHA(echo, ERRMES);
  if (is_error(ERRMES)) return PERET(N);
  WQSEHA("off", ERRMES);
  if (is_error(ERRMES)) return PERET(N);
  TableReader r{AXTUN, N, ERRMES};

  std::vector<std::string> dtxt(1, blanks(40));
  std::string ln;
  GETCVC(AXTUN, "DTXT", dtxt, 1, 1, 1, 40, ln, ERRMES);
  if (!r.fail()) return;
  T.DTXT = dtxt[0];
  if (!r.strings("IGTP", m.NUMIG, m.MMNIG, 2, m.IGTP.v)) return;
  if (!r.each("IGTP", m.IGTP.v, m.NUMIG, is_kind, "not a statement kind")) return;
  if (!r.ints("NCSR", m.NUMIG, m.MMNIG, 1, m.NCSRIG.v)) return;
  if (!r.ints("CSRI", T.NCSRI, m.DCSRIG, 1, m.CSRIG.v)) return;
  if (!r.range("NCSR", m.NCSRIG.data(), m.NUMIG, 0, T.NCSRI)) return;
  if (!r.sums_to("NCSR", m.NCSRIG.v, m.NUMIG, T.NCSRI)) return;
  // Coefficient numbers in the lists the run reads; -1 and -100 mark the
  // formulas of the sets and the assertions, 0 a WRITE without a
  // coefficient.
  if (!statement_lists(r, T)) return;

  if (T.NUMCS > 0) {
    if (!r.strings("CSNM", T.NUMCS, T.MMNCS, 12, T.CSNM)) return;
    if (!r.each("CSNM", T.CSNM, T.NUMCS, is_name, "not a coefficient name")) return;
    if (!arg_lists(r, "CNIN", T.NUMCS, T.MMNCS, T.CNIN, T.NCSTN, "CSTN", T.MMCSTN, T.CSTN, m.NUMST, T.CSTNPS)) return;
    std::string csow(static_cast<size_t>(T.MMNCS), ' ');
    if (!r.letters("CSOW", T.NUMCS, T.MMNCS, csow)) return;
    if (!r.codes("CSOW", csow, T.NUMCS, "yn", "neither 'y' nor 'n'")) return;
    for (int32_t k = 0; k < T.NUMCS; ++k) T.CSOW[static_cast<size_t>(k)] = csow[static_cast<size_t>(k)] == 'y' ? 1 : 0;
    // "y" keeps the coefficient's values on the coefficient work file
    // between uses. This program's own routines (the formulas, the
    // equations, the backsolves and updates, the files of coefficient
    // values) hold every coefficient they know in its array in memory:
    // values kept on the work file would be read there by the data
    // statements and nowhere else.
    for (int32_t k = 1; k <= T.NUMCS; ++k) {
      if (T.CSOW[static_cast<size_t>(k - 1)] == 0 || coefficient_shape(k).form == Form::none) continue;
      const std::string what = "which keeps the coefficient on the coefficient work file, where this program holds "
                               "its array " + coefficient_array(k) + " in memory";
      return (void)r.value_error("CSOW", k, "y", what.c_str());
    }
    if (!r.letters("CSTP", T.NUMCS, T.MMNCS, T.CSTP)) return;
    if (!r.codes("CSTP", T.CSTP, T.NUMCS, "ri", "neither 'r' (real) nor 'i' (integer)")) return;
    if (!r.ints("CSPS", T.NUMCS, T.MMNCS, 1, T.CSPOS)) return;
    if (!r.letters("CSAS", T.NUMCS, T.MMNCS, T.CSAS)) return;
    if (!r.codes("CSAS", T.CSAS, T.NUMCS, "asn", "none of 'a', 's' and 'n'")) return;
    if (!r.letters("CSNU", T.NUMCS, T.MMNCS, T.CSNU)) return;
    // "y" marks a coefficient needed at every step; any other letter none.
    if (!r.characters("CSNU", T.CSNU, T.NUMCS)) return;
    // The domain and codomain sets of a set mapping; below 1 for any other
    // coefficient.
    if (!r.ints("CSMD", T.NUMCS, T.MMNCS, 1, T.CSMD)) return;
    if (!r.range("CSMD", ptr(T.CSMD), T.NUMCS, INT32_MIN, m.NUMST)) return;
    if (!r.ints("CSMC", T.NUMCS, T.MMNCS, 1, T.CSMC)) return;
    if (!r.range("CSMC", ptr(T.CSMC), T.NUMCS, INT32_MIN, m.NUMST)) return;
    if (!r.ints("CSDI", T.NUMCS, T.MMNCS, 1, T.CSDI)) return;
    if (!r.strings("CSLB", T.NUMCS, T.MMNCS, 80, T.CSLB)) return;
    if (!r.each("CSLB", T.CSLB, T.NUMCS, is_label, "which holds a control character")) return;
  }
  if (!r.ints("DWKP", T.NUMCS, T.MMNCS, 1, T.DWKP)) return;

  if (m.NUMST > 0) {
    if (!r.strings("STNM", m.NUMST, m.MMNST, 12, m.STNM.v)) return;
    if (!r.each("STNM", m.STNM.v, m.NUMST, is_name, "not a set name")) return;
    if (!r.ints("SZUB", m.NUMST, m.MMNST, 1, m.SZUB.v)) return;
    if (!r.own_range("SZUB", m.SZUB.data(), m.NUMST, 0, INT32_MAX)) return;
    if (!r.ints("ELAD", m.NUMST, m.MMNST, 1, m.ELAD.v)) return;
    if (!r.strings("STLB", m.NUMST, m.MMNST, 80, m.STLB.v)) return;
    if (!r.each("STLB", m.STLB.v, m.NUMST, is_label, "which holds a control character")) return;
    if (!r.strings("STEH", m.NUMST, m.MMNST, 4, m.STELHD.v)) return;
    if (!r.each("STEH", m.STELHD.v, m.NUMST, is_header, "not a header")) return;
    if (!r.ints("STEF", m.NUMST, m.MMNST, 1, m.STELFN.v)) return;
    if (!r.range("STEF", m.STELFN.data(), m.NUMST, 0, T.NUMFL)) return;
    std::string buf(static_cast<size_t>(m.MMNST), ' ');
    if (!r.letters("ELST", m.NUMST, m.MMNST, buf)) return;
    if (!r.codes("ELST", buf, m.NUMST, "ufriCUI", "no source of a set's elements")) return;
    std::copy(buf.begin(), buf.begin() + m.NUMST, m.STELST.v.begin());
    if (!r.letters("STTP", m.NUMST, m.MMNST, buf)) return;
    if (!r.codes("STTP", buf, m.NUMST, "ni", "neither 'n' nor 'i' (intertemporal)")) return;
    std::copy(buf.begin(), buf.begin() + m.NUMST, m.STTP.v.begin());
    if (!r.ints("STIS", m.NUMST, m.MMNST, 1, m.STISCN.v)) return;
    if (!r.range("STIS", m.STISCN.data(), m.NUMST, 0, T.NUMCS)) return;
    if (!r.ints("STIE", m.NUMST, m.MMNST, 1, m.STIECN.v)) return;
    if (!r.range("STIE", m.STIECN.data(), m.NUMST, 0, T.NUMCS)) return;
    if (!integer_scalars(r, "STIS", m.STISCN.data(), m.NUMST, T) || !integer_scalars(r, "STIE", m.STIECN.data(), m.NUMST, T))
      return;
    if (!r.ints("STSI", m.NUMST, m.MMNST, 1, m.STISIN.v)) return;
    if (!r.ints("STEI", m.NUMST, m.MMNST, 1, m.STIEIN.v)) return;
    if (!r.strings("STTM", m.NUMST, m.MMNST, 6, m.STISTM.v)) return;
    if (!r.each("STTM", m.STISTM.v, m.NUMST, is_name_or_blank, "not the stem of element names")) return;
  }

  if (!r.ints("SSLS", m.NUMSS, m.MMNSS, 1, m.SSLTSN.v)) return;
  if (!r.range("SSLS", m.SSLTSN.data(), m.NUMSS, 1, m.NUMST)) return;
  if (!r.ints("SSBS", m.NUMSS, m.MMNSS, 1, m.SSBGSN.v)) return;
  if (!r.range("SSBS", m.SSBGSN.data(), m.NUMSS, 1, m.NUMST)) return;
  if (!r.ints("SSEF", m.NUMSS, m.MMNSS, 1, m.SSENFN.v)) return;
  if (!r.range("SSEF", m.SSENFN.data(), m.NUMSS, 0, T.NUMFL)) return;
  if (!r.strings("SSEH", m.NUMSS, m.MMNSS, 4, m.SSENHD.v)) return;
  if (!r.each("SSEH", m.SSENHD.v, m.NUMSS, is_header, "not a header")) return;
  if (!r.ints("SSMS", m.NUMSS + 1, m.MMNSS + 1, 1, m.SSMPST.v)) return;

  if (T.NUMFL > 0) {
    std::string buf(static_cast<size_t>(m.MMNFL), ' ');
    // "y" marks a file in use; any other letter one that is not.
    if (!r.letters("FLSM", T.NUMFL, m.MMNFL, buf)) return;
    if (!r.characters("FLSM", buf, T.NUMFL)) return;
    for (int32_t f = 0; f < T.NUMFL; ++f) m.FLSM.v[static_cast<size_t>(f)] = buf[static_cast<size_t>(f)] == 'y' ? 1 : 0;
    if (!r.strings("FLTP", T.NUMFL, m.MMNFL, 3, m.FLTYP.v)) return;
    if (!r.each("FLTP", m.FLTYP.v, T.NUMFL, is_file_kind, "none of 'old', 'new' and 'wuv'")) return;
    // "a": the file's name is given at run time; any other letter: it is
    // the name the file records.
    if (!r.letters("FLST", T.NUMFL, m.MMNFL, buf)) return;
    if (!r.characters("FLST", buf, T.NUMFL)) return;
    std::copy(buf.begin(), buf.begin() + T.NUMFL, m.FLSTAT.v.begin());
    if (!r.letters("FLFM", T.NUMFL, m.MMNFL, buf)) return;
    // "h" Header Array, "t" text, "g" text written for GAMS.
    if (!r.codes("FLFM", buf, T.NUMFL, "htg", "none of 'h' (Header Array), 't' (text) and 'g' (GAMS)")) return;
    std::copy(buf.begin(), buf.begin() + T.NUMFL, m.FLFM.v.begin());
    if (!r.strings("FLLN", T.NUMFL, m.MMNFL, 20, m.FLLNAM.v)) return;
    if (!r.each("FLLN", m.FLLNAM.v, T.NUMFL, is_name, "not a logical file name")) return;
    if (!r.strings("FLAN", T.NUMFL, m.MMNFL, 40, m.FLANAM.v)) return;
    if (!r.each("FLAN", m.FLANAM.v, T.NUMFL, is_text, "which holds a control character")) return;
    if (!r.strings("FLTO", T.NUMFL, m.MMNFL, 3, m.FLTOO.v)) return;
    if (!r.each("FLTO", m.FLTOO.v, T.NUMFL, is_text_order, "none of 'col', 'row', 'sso' and blanks")) return;
    if (!r.letters("FLSP", T.NUMFL, m.MMNFL, buf)) return;
    if (!r.codes("FLSP", buf, T.NUMFL, kSeparators, "not a separator")) return;
    std::copy(buf.begin(), buf.begin() + T.NUMFL, m.FLSPSP.v.begin());
    if (!r.ints("FLDR", T.NUMFL, m.MMNFL, 1, m.FLRLS.v)) return;
    if (!r.own_range("FLDR", m.FLRLS.data(), T.NUMFL, 0, (INT32_MAX - 1) / 16)) return;
  }
  {
    std::string buf(static_cast<size_t>(std::max(m.MMNFL, 0)), ' ');
    if (!r.letters("FLUS", T.NUMFL + 1, m.MMNFL, buf)) return;
    if (!r.codes("FLUS", buf, T.NUMFL + 1, "yn", "neither 'y' nor 'n'")) return;
    std::copy(buf.begin(), buf.begin() + (T.NUMFL + 1), m.FLUDST.v.begin());
  }

  if (T.NUMRD > 0) {
    if (!r.ints("RDDR", T.NUMRD, T.MMNRD, 1, T.RDDR)) return;
    // A READ's count of values on a line of spreadsheet text becomes, for
    // its file, a line length of 16 characters a value and one more: no
    // larger than that length can be.
    if (!r.own_range("RDDR", ptr(T.RDDR), T.NUMRD, 0, (INT32_MAX - 1) / 16)) return;
    if (!r.ints("RDFN", T.NUMRD, T.MMNRD, 1, T.RDFLN)) return;
    if (!r.range("RDFN", ptr(T.RDFLN), T.NUMRD, -1, T.NUMFL)) return;
    if (!r.ints("RDAG", T.NUMRD, T.MMNRD, 7, T.RDAG)) return;
    for (int32_t j = 1; j <= 7; ++j)
      if (!r.range("RDAG", &T.rdag(1, j), T.NUMRD, INT32_MIN + 1, m.NUMST)) return;
    if (!r.letters("RDIN", T.NUMRD, T.MMNRD, T.RDIN)) return;
    // Stored as it stands: only "y" lends the READ's long name to a WRITE.
    if (!r.characters("RDIN", T.RDIN, T.NUMRD)) return;
    if (!r.strings("RDHD", T.NUMRD, T.MMNRD, 4, T.RDHD)) return;
    if (!r.each("RDHD", T.RDHD, T.NUMRD, is_header, "not a header")) return;
    // The k-th READ statement is the k-th row of the READ tables.
    int32_t p = 0, k = 0;
    for (int32_t i = 1; i <= m.NUMIG; ++i) {
      int32_t n = m.NCSRIG(i);
      if (m.IGTP(i) == "rd") {
        ++k;
        if (k > T.NUMRD) return (void)r.count_error("IGTP", k, T.NUMRD);
        int32_t c = n > 0 ? m.CSRIG(p + 1) : 0;
        T.RDCSNO[static_cast<size_t>(k - 1)] = c;
        if (!r.range("CSRI", &c, 1, 1, T.NUMCS)) return;
      }
      p += n;
    }
    if (k != T.NUMRD) return (void)r.count_error("IGTP", k, T.NUMRD);
    if (!read_patterns(r, T)) return;
    if (!files_in_use(r, "RDFN", ptr(T.RDFLN), T.NUMRD)) return;
  }

  if (!r.ints("TRF1", m.NUMTR, m.MMNTR, 1, m.TRFLN1.v)) return;
  if (!r.range("TRF1", m.TRFLN1.data(), m.NUMTR, 1, T.NUMFL)) return;
  if (!r.ints("TRF2", m.NUMTR, m.MMNTR, 1, m.TRFLN2.v)) return;
  // A transfer's target: a file of the model, or minus its source for the
  // updated version of that file.
  for (int32_t k = 0; k < m.NUMTR; ++k) {
    const int32_t to = m.TRFLN2.data()[k];
    if (to == -m.TRFLN1.data()[k] || (to >= 1 && to <= T.NUMFL)) continue;
    return (void)r.out_of_range("TRF2", k + 1, to, 1, T.NUMFL, true);
  }
  if (!r.strings("TRHD", m.NUMTR, m.MMNTR, 4, m.TRHD.v)) return;
  if (!r.each("TRHD", m.TRHD.v, m.NUMTR, is_header, "not a header")) return;
  if (!files_in_use(r, "TRF1", m.TRFLN1.data(), m.NUMTR) || !files_in_use(r, "TRF2", m.TRFLN2.data(), m.NUMTR)) return;
  if (m.NUMST > 0 && !files_in_use(r, "STEF", m.STELFN.data(), m.NUMST)) return;
  if (!files_in_use(r, "SSEF", m.SSENFN.data(), m.NUMSS)) return;

  if (m.NUMWR > 0) {
    if (!r.ints("WRFN", m.NUMWR, m.MMNWR, 1, m.WRFLN.v)) return;
    if (!r.range("WRFN", m.WRFLN.data(), m.NUMWR, -1, T.NUMFL)) return;
    if (!r.strings("WRHD", m.NUMWR, m.MMNWR, 4, m.WRHD.v)) return;
    if (!r.each("WRHD", m.WRHD.v, m.NUMWR, is_header, "not a header")) return;
    if (!files_in_use(r, "WRFN", m.WRFLN.data(), m.NUMWR)) return;
  }

  // A file the run reads is an old file, one that exists before the run:
  // the READs, the sets and subsets whose elements are read and the
  // sources of the transfers name old files. A new file is one the run
  // opens as new (which would replace the file of that name with what the
  // run writes); a file only to hold updated values has no original the
  // run could read.
  auto only_old = [&](const char* tag, const int32_t* v, int32_t n) {
    for (int32_t k = 0; k < n; ++k) {
      const int32_t f = v[k];
      if (f < 1 || f > T.NUMFL || m.FLTYP(f) == "old") continue;
      const std::string kind = m.FLTYP(f) == "new" ? "a file the run writes" : "a file only to hold updated values";
      const std::string what = kind + ", which entry " + std::to_string(k + 1) + " of its table '" + tag + "' reads";
      return r.value_error("FLTP", f, m.FLTYP(f), what.c_str());
    }
    return true;
  };
  if (!only_old("RDFN", ptr(T.RDFLN), T.NUMRD) || !only_old("STEF", m.STELFN.data(), m.NUMST) ||
      !only_old("SSEF", m.SSENFN.data(), m.NUMSS) || !only_old("TRF1", m.TRFLN1.data(), m.NUMTR))
    return;
  // A file the run writes (the WRITEs' files, and the targets of the
  // transfers other than the updated versions of their sources) is a new
  // file, one the run creates. The terminal (-1) and no file (0) are none.
  auto only_new = [&](const char* tag, const int32_t* v, int32_t n) {
    for (int32_t k = 0; k < n; ++k) {
      const int32_t f = v[k];
      if (f < 1 || f > T.NUMFL || m.FLTYP(f) == "new") continue;
      const std::string kind =
          m.FLTYP(f) == "old" ? "an existing file the run reads" : "a file only to hold updated values";
      const std::string what = kind + ", which entry " + std::to_string(k + 1) + " of its table '" + tag + "' writes";
      return r.value_error("FLTP", f, m.FLTYP(f), what.c_str());
    }
    return true;
  };
  if (!only_new("WRFN", m.WRFLN.data(), m.NUMWR) || !only_new("TRF2", m.TRFLN2.data(), m.NUMTR)) return;

  if (KIND != "rx") {
    // The sizes of the arguments' sets: the storage layout writes them
    // from the current set sizes before anything reads them, so the values
    // read here stand for nothing.
    if (!r.ints("CSDM", T.NUMCS, T.MMNCS, 7, T.CSDM)) return;
    if (!r.ints("UCWS", T.NUMCS + 1, T.MMNCS + 1, 1, T.UCWS)) return;
  }

  WQSEHA(echo, ERRMES);
  if (is_error(ERRMES)) return PERET(N);
}

void KMRXT2(int32_t AXTUN, std::string_view KIND, bool DOEQ, bool DOSIM, ModelTables& T, std::string& ERRMES) {
  ReadingUnit reading(AXTUN);
  const char* N = "KMRXT2";
  int32_t numst = RXINC5.NUMST;
  std::string echo;
  WQEHA(echo, ERRMES);
  if (is_error(ERRMES)) return PERET(N);
  WQSEHA("off", ERRMES);
  if (is_error(ERRMES)) return PERET(N);
  TableReader r{AXTUN, N, ERRMES};

  if (T.NUMVC > 0 && DOEQ) {
    if (!r.strings("VCNM", T.NUMVC, T.MMNVC, 15, T.VCNM)) return;
    if (!r.each("VCNM", T.VCNM, T.NUMVC, is_name, "not a variable name")) return;
    if (!r.letters("VCST", T.NUMVC, T.MMNVC, T.VCST)) return;
    // "c" in the linear system, "b" backsolved; any other letter neither.
    if (!r.characters("VCST", T.VCST, T.NUMVC)) return;
    if (!arg_lists(r, "VNIN", T.NUMVC, T.MMNVC, T.VNIN, T.NVSTN, "VSTN", T.MMVSTN, T.VSTN, numst, T.VSTNPS)) return;
    if (!r.letters("VCPG", T.NUMVC, T.MMNVC, T.VCPG)) return;
    if (!r.codes("VCPG", T.VCPG, T.NUMVC, "yn", "neither 'y' nor 'n'")) return;
    if (!r.strings("VCLB", T.NUMVC, T.MMNVC, 80, T.VCLB)) return;
    if (!r.each("VCLB", T.VCLB, T.NUMVC, is_label, "which holds a control character")) return;
    if (!r.ints("NCSV", T.NUMVC, T.MMNVC, 1, T.NCSV)) return;
    if (!r.range("NCSV", ptr(T.NCSV), T.NUMVC, 0, T.NCSMV)) return;
    if (!r.sums_to("NCSV", T.NCSV, T.NUMVC, T.NCSMV)) return;
    if (!r.ints("CSMV", T.NCSMV, T.MMCSMV, 1, T.CSMV)) return;
    if (!r.range("CSMV", ptr(T.CSMV), T.NCSMV, 1, T.NUMCS)) return;
    if (!r.ints("VCLV", T.NUMVC, T.MMNVC, 1, T.VCLV)) return;
    // A negative number: the levels value of every component is the
    // constant of VCLC.
    if (!r.range("VCLV", ptr(T.VCLV), T.NUMVC, INT32_MIN + 1, T.NUMCS)) return;
    if (!levels_coefficients(r, T)) return;
    if (!r.strings("VCLC", T.NUMVC, T.MMNVC, 16, T.VCLC)) return;
    for (int32_t v = 0; v < T.NUMVC; ++v) {
      const std::string& c = T.VCLC[static_cast<size_t>(v)];
      if (!is_text(c)) return (void)r.value_error("VCLC", v + 1, c, "which holds a control character");
      if (T.VCLV[static_cast<size_t>(v)] < 0 && !is_real(c))
        return (void)r.value_error("VCLC", v + 1, c, "not a finite real number");
    }
    if (DOSIM) {
      // One type letter for each variable of the linear system ("c"), and
      // for each of those and the backsolved ones ("b").
      int32_t in_system = 0, solved = 0;
      for (int32_t v = 0; v < T.NUMVC; ++v) {
        in_system += T.VCST[static_cast<size_t>(v)] == 'c';
        solved += T.VCST[static_cast<size_t>(v)] == 'c' || T.VCST[static_cast<size_t>(v)] == 'b';
      }
      if (in_system != T.NCVTP || solved != T.NBVTP)
        return (void)r.count_error("VCST", in_system != T.NCVTP ? in_system : solved,
                                   in_system != T.NCVTP ? T.NCVTP : T.NBVTP);
      if (!r.letters("CVTP", T.NCVTP, T.MMNVC, T.CVTP)) return;
      if (!r.codes("CVTP", T.CVTP, T.NCVTP, "pcn", "none of 'p', 'c' and 'n'")) return;
      if (!r.letters("BVTP", T.NBVTP, T.MMNVC, T.BVTP)) return;
      if (!r.codes("BVTP", T.BVTP, T.NBVTP, "pcn", "none of 'p', 'c' and 'n'")) return;
      // Both tables follow the variables in order: a variable of the
      // linear system has its type letter in each, and the two agree.
      int32_t c = 0, b = 0;
      for (int32_t v = 0; v < T.NUMVC; ++v) {
        const char st = T.VCST[static_cast<size_t>(v)];
        if (st != 'c' && st != 'b') continue;
        ++b;
        if (st != 'c') continue;
        ++c;
        const char held = T.BVTP[static_cast<size_t>(b - 1)], other = T.CVTP[static_cast<size_t>(c - 1)];
        if (held == other) continue;
        const std::string what = "where entry " + std::to_string(c) + " of its table 'CVTP' holds '" +
                                 shown_text(std::string(1, other)) + "' for the same variable '" +
                                 shown_text(trim_right(T.VCNM[static_cast<size_t>(v)])) + "'";
        return (void)r.value_error("BVTP", b, std::string(1, held), what.c_str());
      }
    }
  }
  if (T.NUMEQ > 0 && DOEQ) {
    if (!r.strings("EQNM", T.NUMEQ, T.MMNEQ, 20, T.EQNM)) return;
    if (!r.each("EQNM", T.EQNM, T.NUMEQ, is_name, "not an equation name")) return;
    if (!r.strings("EQLB", T.NUMEQ, T.MMNEQ, 80, T.EQLB)) return;
    if (!r.each("EQLB", T.EQLB, T.NUMEQ, is_label, "which holds a control character")) return;
    if (!r.letters("EQST", T.NUMEQ, T.MMNEQ, T.EQST)) return;
    if (!r.codes("EQST", T.EQST, T.NUMEQ, kLetters, "not a letter")) return;
    if (!arg_lists(r, "ENIN", T.NUMEQ, T.MMNEQ, T.ENIN, T.NESTN, "ESTN", T.MMESTN, T.ESTN, numst, T.ESTNPS)) return;
    if (!r.letters("EQPG", T.NUMEQ, T.MMNEQ, T.EQPG)) return;
    if (!r.codes("EQPG", T.EQPG, T.NUMEQ, "yn", "neither 'y' nor 'n'")) return;
  }
  if (KIND != "rx") {
    // As CSDM: rewritten by the storage layout before any use.
    if (!r.ints("VCDM", T.NUMVC, T.MMNVC, 7, T.VCDM)) return;
    if (!r.ints("VCWS", T.NUMVC + 1, T.MMNVC + 1, 1, T.VCWS)) return;
  }
  WQSEHA(echo, ERRMES);
  if (is_error(ERRMES)) return PERET(N);
}

std::string program_creation_text() { return fixed("at 23:03:17 on 30-AUG-2001", 40); }

void KMCAXD(std::string_view KIND, std::string_view AXSTXT, std::string& DTXT, int32_t AXTUN,
            std::string_view PRGTXT, std::string& ERRMES) {
  const char* N = "KMCAXD";
  (void)KIND;
  std::vector<std::string> dtxt(1, blanks(40));
  std::string ln;
  GETCVC(AXTUN, "DTXT", dtxt, 1, 1, 1, 40, ln, ERRMES);
  if (is_error(ERRMES)) return PERET(N);
  DTXT = dtxt[0];
  if (!equal_trimmed(AXSTXT, DTXT)) {
    WQTO2(R"(\n \%\% Auxiliary files were created at different times.)",
          R"(\n AXS file was created %t while\n AXT was created %t.)", AXSTXT, DTXT, 0, 0, ERRMES);
    if (is_error(ERRMES)) return PERET(N);
    name_unit_file(aux_statement_unit(), 0);
    name_unit_file(AXTUN, 0);
    ERRMES = "E-AX date problem";
    return PERETM(N, ERRMES);
  }
  if (!equal_trimmed(PRGTXT, AXSTXT)) {
    WQTOG('t', 0, R"(\n \%\% Program and Auxiliary files were created at )",
          R"(different times.\n Program was created %t )", R"(while\n AXS,AXT files were created %t.)", PRGTXT,
          AXSTXT, " ", 0, 0, 0.0f, 0.0f, ERRMES);
    if (is_error(ERRMES)) return PERET(N);
    ERRMES = "E-PG date problem";
    return PERETM(N, ERRMES);
  }
  std::string echo;
  WQEHA(echo, ERRMES);
  if (is_error(ERRMES)) return PERET(N);
  WQSEHA("off", ERRMES);
  if (is_error(ERRMES)) return PERET(N);
  std::vector<std::string> cd(1, " ");
  GETCVC(AXTUN, "90CD", cd, 1, 1, 1, 1, ln, ERRMES);
  if (is_error(ERRMES)) return PERET(N);
  char c = cd[0][0];
  if (c == 'y') {
    WQSEHA(echo, ERRMES);
    if (is_error(ERRMES)) return PERET(N);
    ERRMES.clear();
    return;
  }
  if (c == 'n') {
    WQTO2(R"(\n \%\% The program and its Auxiliary files were made for the fixed-size build,)",
          R"(\n    but the program is linked to the library for allocatable arrays.)", " ", " ", 0, 0, ERRMES);
    if (is_error(ERRMES)) return PERET(N);
    name_unit_file(AXTUN, 0);
    ERRMES = "E-Auxiliary files made for the fixed-size build";
    return PERETM(N, ERRMES);
  }
  // No other letter says for which build the tables were made.
  aux_value_error(AXTUN, "90CD", 1, cd[0],
                  "neither 'y' (made for this build) nor 'n' (made for the fixed-size build)", ERRMES);
  ERRMES = "E-Unexpected CH90CD";
  PERETM(N, ERRMES);
}

}  // namespace novek
