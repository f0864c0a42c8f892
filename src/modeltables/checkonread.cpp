/*
 * Compares the set names, element names and coefficient name that come with an array on a file
 * with those the model expects, and turns a mismatch into a fatal error or a warning. The two
 * reading routines fetch the array first and then pass what they learned about it to KMCSE, unless
 * the code "nnnn" switches checking off. KMCSE builds both argument lists, looks for fatal
 * mismatches and, if there are none, for those that merit a warning. The model's side is read from
 * the shared set and element tables, which must be filled beforehand. The values are already in
 * the caller's array when a mismatch is reported.
 */
#include "modeltables/checkonread.h"

#include <vector>

#include "modules/stores.h"
#include "runctl/errors.h"
#include "runctl/messages.h"
#include "runctl/names.h"
#include "runctl/text.h"
#include "runctl/textutil.h"

namespace novek {

namespace {

// One argument as the comparison sees it.
struct Arg {
  std::string set;   // set name, 12 characters
  char letter = ' '; // element-name letter of the file's argument ("k" known)
  int32_t elad = 0;  // first element-name position (file) ...
  int32_t elem = 0;  // fixed element number, 0 for the whole set
  int32_t setno = 0; // ... or the model's set number (expected)
};

// Pads a short name with blanks and cuts a long one, so that names from either source have equal
// length when compared.
std::string name12(std::string s) {
  s.resize(12, ' ');
  return s;
}

// Name at 1-based position p of a list; blank when p lies outside it (a
// damaged file can name positions that were never filled).
std::string name_at(const std::vector<std::string>& list, int64_t p) {
  if (p < 1 || p > static_cast<int64_t>(list.size())) return std::string(12, ' ');
  return name12(list[static_cast<size_t>(p - 1)].substr(0, 12));
}

// An error status from ICCHEQ is not looked at here; KMCSE tests ERRMES after each pass.
bool same(const std::string& a, const std::string& b, std::string& ERRMES) {
  int32_t eq = 0;
  ICCHEQ(name12(a), name12(b), eq, ERRMES);
  return eq == 1;
}

struct Comparison {
  const ExpectedArgs& X;
  const SetInfo& info;
  const ElementStore& names;
  std::vector<Arg> want, got;
  // Levels for sets, elements, coefficient name and argument count: 'n' is off, 'f' is fatal,
  // other letters give a warning.
  char Ls = 'n', Le = 'n', Lc = 'n', Lx = 'n';
  std::string kind;  // the kind of the mismatch found

  // A set number outside the tables yields size 0, so the shortened lists drop such an argument
  // instead of indexing with it.
  int32_t set_size(int32_t s) const {
    const Rxinc5& m = RXINC5;
    return s >= 1 && s <= m.NUMST && s <= m.SSZ.extent() ? m.SSZ(s) : 0;
  }
  bool model_known(int32_t s) const {
    const Rxinc5& m = RXINC5;
    return s >= 1 && s <= m.NUMST && s <= m.STELST.extent() && m.STELST(s) == 'k';
  }
  std::string model_set(int32_t s) const {
    const Rxinc5& m = RXINC5;
    return s >= 1 && s <= m.NUMST && s <= m.STNM.extent() ? name12(m.STNM(s)) : std::string(12, ' ');
  }
  std::string model_element(int32_t s, int32_t k) const {
    const Rxinc5& m = RXINC5;
    if (s < 1 || s > m.NUMST || s > m.ELAD.extent()) return std::string(12, ' ');
    // ELAD gives the position of the set's first name, hence the - 1: with ELAD 11, element 3 is
    // at position 13.
    return name_at(RXINC3.STEL.v, static_cast<int64_t>(m.ELAD(s)) + k - 1);
  }
  std::string file_element(const Arg& a, int32_t k) const {
    return name_at(names.stel, static_cast<int64_t>(a.elad) + k - 1);
  }

  // The argument lists, shortened unless the comparison is exact: 0 done,
  // 1 the fatal "Set" mismatch of an unexpected set at level "f", -1 an
  // error of a called routine.
  int lists(bool exact, std::string& ERRMES) {
    const Rxinc5& m = RXINC5;
    for (int32_t i = 0; i < X.NARG && i < 7; ++i) {
      Arg a;
      a.setno = X.SETS[static_cast<size_t>(i)];
      a.elem = X.ELEMS[static_cast<size_t>(i)];
      a.set = model_set(a.setno);
      // In the shortened form an argument counts only if it ranges over a whole set of more than
      // one element. A set of size 5, a fixed element and a set of size 1 leave one entry, so
      // arrays differing just in such arguments can match.
      if (exact || (a.elem == 0 && set_size(a.setno) > 1)) want.push_back(a);
    }
    // The count comes from the file, so it is held between 0 and 7; the lists in info may be
    // shorter still and are tested separately.
    const int32_t nfile = info.acdim < 0 ? 0 : info.acdim > 7 ? 7 : info.acdim;
    for (int32_t i = 0; i < nfile; ++i) {
      const size_t ii = static_cast<size_t>(i);
      Arg a;
      a.set = ii < info.set_names.size() ? name12(info.set_names[ii]) : std::string(12, ' ');
      a.letter = ii < info.letters.size() && !info.letters[ii].empty() ? info.letters[ii][0] : ' ';
      a.elad = ii < info.elad.size() ? info.elad[ii] : 0;
      a.elem = ii < info.set_sizes.size() ? info.set_sizes[ii] : 0;
      if (exact) {
        got.push_back(a);
        continue;
      }
      if (a.elem != 0) continue;
      int32_t found = 0, index = 0;
      // The search covers the sets in use, but no more than the name column holds.
      const int32_t count = m.NUMST < m.STNM.extent() ? m.NUMST : static_cast<int32_t>(m.STNM.extent());
      GICFD(a.set, m.STNM.v, 1, count, found, index, ERRMES);
      if (is_error(ERRMES)) return -1;
      if (found == 0) {
        if (Ls == 'f') {
          WQTO1(R"(\n \%\% Unexpected set '%t' on the file.)", a.set, 0, ERRMES);
          if (is_error(ERRMES)) return -1;
          kind = "Set";
          return 1;
        }
        // Below level 'f' a set unknown to the model is left out without a message, and the
        // arguments after it move up one place.
        continue;
      }
      // The size is the model's, found through the set name, so both lists are shortened by the
      // same measure.
      if (set_size(index) > 1) got.push_back(a);
    }
    return 0;
  }

  // One pass over the checks; true when a mismatch was found (kind set).
  // Pass 1 looks at the fatal checks and writes the detail.
  bool pass(bool first, std::string& ERRMES) {
    // The first pass sees fatal levels alone, the second every level that is not off. A fatal
    // mismatch is therefore found even if a lesser one stands earlier in the order of checks.
    auto on = [first](char level) { return first ? level == 'f' : level != 'n'; };
    auto say = [&](const char* p1, const char* p2, const std::string& s1, const std::string& s2, int32_t i1,
                   int32_t i2) {
      if (first) WQTOG('t', 0, p1, p2, "\\x", s1, s2, "", i1, i2, 0.0f, 0.0f, ERRMES);
    };
    const bool flags = info.trailing_check && info.element_names;
    const int32_t nw = static_cast<int32_t>(want.size()), ng = static_cast<int32_t>(got.size());
    if (flags && on(Lx) && nw != ng) {
      say(R"(\n\%\% Number of arguments on file is %i, expected %i.)", "\\x", "", "", ng, nw);
      kind = "Number of arguments";
      return true;
    }
    // Stands in for arguments the file lacks, so a missing one is compared as a blank set name.
    const Arg blank{std::string(12, ' ')};
    if (flags && (on(Ls) || on(Le))) {
      for (int32_t i = 0; i < nw; ++i) {
        const Arg& w = want[static_cast<size_t>(i)];
        const Arg& g = i < ng ? got[static_cast<size_t>(i)] : blank;
        if (!same(w.set, g.set, ERRMES)) {
          if (on(Ls)) {
            say(R"(\n\%\% Set at argument %i on file is '%t' but)", " expected '%t'.", g.set, w.set, i + 1, 0);
            kind = "Set";
            return true;
          }
          // With the set check off in this pass, differing sets are passed over; their elements
          // have no common basis for a comparison.
          continue;
        }
        // Fixed elements are compared by name, not number: element 2 on the file and element 3 of
        // the model agree if both carry the same name.
        if (w.elem > 0 && g.elem > 0 && model_known(w.setno) && g.letter == 'k') {
          std::string fe = file_element(g, g.elem), we = model_element(w.setno, w.elem);
          if (!same(fe, we, ERRMES) && on(Le)) {
            say(R"(\n\%\% Element at argument %i on file is '%t' but)", R"(\n  expected '%t'.)", fe, we, i + 1, 0);
            kind = "Element";
            return true;
          }
        }
      }
    }
    if (flags && on(Le)) {
      for (int32_t i = 0; i < nw && i < ng; ++i) {
        const Arg& w = want[static_cast<size_t>(i)];
        const Arg& g = got[static_cast<size_t>(i)];
        // Whole sets are compared name by name only when both sides have known names and the set
        // names agree.
        if (!same(w.set, g.set, ERRMES) || !model_known(w.setno) || g.letter != 'k') continue;
        const int32_t size = set_size(w.setno);
        for (int32_t k = 1; k <= size; ++k) {
          std::string fe = file_element(g, k), we = model_element(w.setno, k);
          if (same(fe, we, ERRMES)) continue;
          say(R"(\n\%\% Element number %i in set at argument %i on file)", R"(\n  is '%t' but expected '%t'.)", fe,
              we, k, i + 1);
          if (first) WQTO1("(Set is '%t'.)", w.set, 0, ERRMES);
          kind = "Element";
          return true;
        }
      }
    }
    // This check needs the trailing information but not the element names, so it can still run
    // when the set checks above were skipped.
    if (on(Lc) && info.trailing_check && !same(X.CSNAME, info.coefficient_name, ERRMES)) {
      say(R"(\n\%\% Coefficient name on file is '%t' but)", " expected '%t'.", name12(info.coefficient_name),
          name12(X.CSNAME), 0, 0);
      kind = "Coefficient";
      return true;
    }
    return false;
  }
};

}  // namespace

void KMCSE(const std::string& CODE, const std::string& HEADER, const ExpectedArgs& X, const SetInfo& info,
           const ElementStore& names, int32_t& OK, std::string& ERRMES) {
  const char* N = "KMCSE";
  OK = 1;
  std::string code = CODE;
  // A code shorter than four letters is filled with 'n', which leaves the missing checks off. "ff"
  // becomes "ffnn".
  code.resize(4, 'n');
  Comparison c{X, info, names, {}, {}, 'n', 'n', 'n', 'n', {}};
  c.Ls = code[0];
  c.Le = code[1];
  c.Lc = code[2];
  // The argument count is checked only in exact mode, and then at the level of the set check:
  // "wnny" gives it level 'w'.
  c.Lx = code[3] == 'y' ? code[0] : 'n';
  const int listed = c.lists(code[3] == 'y', ERRMES);
  if (listed < 0) return PERET(N);
  // An unexpected set found while building the lists is already fatal and reported in detail, so
  // both passes are skipped.
  bool fatal = listed == 1;
  bool found = fatal;
  if (!found) {
    found = fatal = c.pass(true, ERRMES);
    if (is_error(ERRMES)) return PERET(N);
  }
  if (!found) {
    found = c.pass(false, ERRMES);
    if (is_error(ERRMES)) return PERET(N);
  }
  if (!found) return;
  OK = 0;
  if (fatal) {
    WQTO2("(%t information mismatch reading from header '%t')", "\\x", c.kind, HEADER, 0, 0, ERRMES);
    if (is_error(ERRMES)) return PERET(N);
    ERRMES = "E:Check-on-read fatal error";
    return PERETM(N, ERRMES);
  }
  WQTO2(R"((\%\%WARNING. %t info mismatch reading)", " from header '%t')", c.kind, HEADER, 0, 0, ERRMES);
  if (is_error(ERRMES)) return PERET(N);
  // The status is set after the message, and unlike the fatal branch the routine ends without a
  // trace line. The caller sees OK = 0 together with a "W" status.
  ERRMES = "W-Check-on-read warning";
  WQWRN("in", 1);
}

void KMGR7C(int32_t unit, const std::string& header, std::span<float> array, const Ext7& d, const Ext7& s,
            const Ext7& e, bool echo, std::string& longname, WorkArray work, const std::string& CODE,
            const ExpectedArgs& X, ElementStore& names, std::string& ERRMES) {
  const char* N = "KMGR7C";
  // Set information is requested from the reader only if at least one check is on; otherwise the
  // routine ends after the plain read.
  const bool want = CODE != "nnnn";
  SetInfo info;
  FGR7CE(unit, header, array, d, s, e, echo, longname, want, info, names, work, ERRMES);
  if (is_error(ERRMES)) return PERET(N);
  if (!want) return;
  int32_t ok = 1;
  KMCSE(CODE, header, X, info, names, ok, ERRMES);
  if (is_error(ERRMES)) return PERET(N);
}

// Follows the same path as KMGR7C, but reads through GRVADE, which takes a start position in a
// buffer of size dim and the sizes array.
void KMGTRV(int32_t unit, const std::string& header, std::span<float> buffer, int32_t dim,
            const std::string& dim_name, int32_t start, Ext7& sizes, int32_t nsizes, std::string& longname,
            bool echo, const std::string& CODE, const ExpectedArgs& X, ElementStore& names, std::string& ERRMES) {
  const char* N = "KMGTRV";
  const bool want = CODE != "nnnn";
  SetInfo info;
  GRVADE(unit, header, buffer, dim, dim_name, start, sizes, nsizes, longname, want, info, names, echo, ERRMES);
  if (is_error(ERRMES)) return PERET(N);
  if (!want) return;
  int32_t ok = 1;
  KMCSE(CODE, header, X, info, names, ok, ERRMES);
  if (is_error(ERRMES)) return PERET(N);
}

}  // namespace novek
