/*
 * Writes the records that describe the variables and equations of the condensed system, and
 * compares such records on an Equations file with the tables of the Auxiliary Table file. The two
 * writers gather the chosen rows of the full tables into packed lists and check them before
 * handing them over for writing. For the comparison, equations_file_rows_agree describes each kind
 * of row in an ArgumentRows, and rows_agree checks the number of rows, then their argument
 * numbers, then the sets themselves. The first difference ends it.
 */
#include "linsys/infos.h"

#include <algorithm>

#include "files/datarecords.h"
#include "files/headerarray/hafile.h"
#include "files/headerarray/modelinfo.h"
#include "modeltables/checks.h"
#include "runctl/errors.h"
#include "runctl/text.h"

namespace novek {

namespace {

// Appends the NARG argument sets of an object starting at P of the list;
// false when the list is too short.
bool append_args(const std::vector<int32_t>& list, int64_t p, int32_t narg,
                 std::vector<int32_t>& out) {
  // A negative count or a stretch beyond the end is refused before the copy, so out is unchanged
  // on false.
  if (narg < 0 || p + narg > static_cast<int64_t>(list.size())) return false;
  out.insert(out.end(), list.begin() + p, list.begin() + p + narg);
  return true;
}

}  // namespace

// ACTION c takes the variables with status c; ACTION b takes those with status b as well and
// writes the status letters after the list. NVAR counts the rows of the full tables, not the ones
// written.
void KMWCVA(std::string_view ACTION, int32_t OUTUN, int32_t NVAR, const std::string& VCST,
            const std::vector<int32_t>& VNIN, int32_t MMVSTN, const std::vector<int32_t>& VSTN,
            const std::vector<std::string>& VCLB, int32_t MMRECI, int32_t MMRECC,
            std::string& ERRMES) {
  constexpr const char* kName = "KMWCVA";
  const bool with_b = equal_trimmed(ACTION, "b");
  if (!with_b && !equal_trimmed(ACTION, "c")) {
    internal_error(kName, "E-Unexpected ACTION", ERRMES);
    return;
  }
  if (NVAR < 0 || static_cast<size_t>(NVAR) > VCST.size() ||
      static_cast<size_t>(NVAR) > VNIN.size() || static_cast<size_t>(NVAR) > VCLB.size()) {
    internal_error(kName, "E-Variable tables too short", ERRMES);
    return;
  }
  std::vector<int32_t> nin, args;
  std::vector<std::string> labels, status;
  int64_t p = 0;
  for (int32_t v = 0; v < NVAR; ++v) {
    const char st = VCST[static_cast<size_t>(v)];
    const int32_t narg = VNIN[static_cast<size_t>(v)];
    if (st == 'c' || (with_b && st == 'b')) {
      if (!append_args(VSTN, p, narg, args)) {
        internal_error(kName, "E-Variable tables too short", ERRMES);
        return;
      }
      nin.push_back(narg);
      labels.push_back(fixed(VCLB[static_cast<size_t>(v)], 80));
      status.emplace_back(1, st);
    }
    // Variables left out also have argument sets in VSTN, so p moves past them. With argument
    // numbers 2, 1, 2 and the middle variable left out, entries 1 to 2 and 4 to 5 are taken.
    p += narg < 0 ? 0 : narg;
  }
  if (nin.empty()) {
    ERRMES = "E-Unexpected NUMCVC";
    PERETM(kName, ERRMES);
    return;
  }
  const int32_t k = static_cast<int32_t>(nin.size());
  WRVCAL(OUTUN, k, nin, MMVSTN, args, labels, MMRECI, MMRECC, ERRMES);
  if (!is_error(ERRMES) && with_b) WRVCST(OUTUN, k, status, ERRMES);
  if (is_error(ERRMES)) PERET(kName);
}

// Takes the equations with status c. The tables with one entry per equation are checked against
// NEQ up front; ESTN is tested in append_args, because the length it needs depends on the argument
// numbers.
void KMWCEI(int32_t OUTUN, int32_t NEQ, const std::string& EQST,
            const std::vector<std::string>& EQNM, const std::vector<int32_t>& EQSZ,
            const std::vector<int32_t>& ENIN, int32_t MMESTN, const std::vector<int32_t>& ESTN,
            const std::vector<std::string>& EQLB, int32_t MMRECI, int32_t MMRECC,
            std::string& ERRMES) {
  constexpr const char* kName = "KMWCEI";
  // A negative NEQ becomes 0 before the cast, which would turn it into a huge count; the next test
  // still rejects it by its sign.
  const size_t n = static_cast<size_t>(NEQ < 0 ? 0 : NEQ);
  if (NEQ < 0 || n > EQST.size() || n > EQNM.size() || n > EQSZ.size() || n > ENIN.size() ||
      n > EQLB.size()) {
    internal_error(kName, "E-Equation tables too short", ERRMES);
    return;
  }
  std::vector<std::string> names, labels;
  std::vector<int32_t> sizes, nin, args;
  int64_t p = 0;
  for (size_t e = 0; e < n; ++e) {
    const char st = EQST[e];
    const int32_t narg = ENIN[e];
    if (st == 'c') {
      if (EQSZ[e] < 0) {
        internal_error(kName, "E-Expected EQSZ > 0", ERRMES);
        return;
      }
      if (!append_args(ESTN, p, narg, args)) {
        internal_error(kName, "E-Equation tables too short", ERRMES);
        return;
      }
      names.push_back(fixed(EQNM[e], 20));
      labels.push_back(fixed(EQLB[e], 80));
      sizes.push_back(EQSZ[e]);
      nin.push_back(narg);
    } else if (st != 'b' && EQSZ[e] != 0) {
      // An equation with neither status c nor b has to have size 0; one with status b may have any
      // size and is left out.
      internal_error(kName, "E-Expected EQSZ = 0", ERRMES);
      return;
    }
    p += narg < 0 ? 0 : narg;
  }
  if (names.empty()) {
    internal_error(kName, "E-Unexpected NUMCEQ", ERRMES);
    return;
  }
  WREQI(OUTUN, static_cast<int32_t>(names.size()), names, sizes, nin, MMESTN, args, labels, MMRECI,
        MMRECC, ERRMES);
  if (is_error(ERRMES)) PERET(kName);
}

namespace {

constexpr const char* kAgree = "KMCEQF";

// One kind of row of the Table file that the Equations file describes too:
// its tables and the records the Equations file holds them in.
struct ArgumentRows {
  const char* kind;                               // "variable", "equation"
  const char *status_tag, *count_tag, *list_tag;  // "VCST", "VNIN", "VSTN"
  const char *count_key, *list_key;               // "VCNA", "VCAR"
  int32_t N;
  const std::string& ST;
  const std::vector<std::string>& NM;
  const std::vector<int32_t>& NIN;
  const std::vector<int32_t>& STN;
  const std::vector<int32_t>& STNPS;
};

// The result is false in every case, so that a caller can report the disagreement and return it in
// one statement.
bool disagree(int32_t EQUN, int32_t AXTUN, const std::string& why, std::string& ERRMES) {
  files_disagree(EQUN, "Equations file", AXTUN, "Auxiliary Table file", why);
  ERRMES = "E-Eq file not compatible with Auxiliary files";
  PERETM(kAgree, ERRMES);
  return false;
}

// The number of entries of the integer array after the key record KEY
// (FOUND false when the file has no such record).
bool keyed_count(int32_t unit, const char* key, bool& found, int32_t& n, std::string& ERRMES) {
  // A missing record gives true with found false and n unchanged, which is for the caller to
  // judge; false means an error in ERRMES.
  int32_t f = 0;
  PS4BFS(unit, key, f, ERRMES);
  found = f != 0;
  if (!is_error(ERRMES) && found) RHMD1(unit, 1, n, ERRMES);
  if (is_error(ERRMES)) PERET(kAgree);
  return !is_error(ERRMES);
}

// The N entries of that array (its count as keyed_count read it, which the
// reader checks its records against).
bool keyed_values(int32_t unit, const char* key, int32_t n, std::vector<int32_t>& out, std::string& ERRMES) {
  // At least one element, so that the reader gets a usable address and room when n is 0.
  out.assign(static_cast<size_t>(std::max(n, 1)), 0);
  // The file has already been moved past the key by keyed_count, so the key is looked up again.
  POSFIL(unit, key, ERRMES);
  int32_t got = 0;
  std::string keybuf = "    ";
  if (!is_error(ERRMES))
    R1I1BD(unit, static_cast<int32_t>(out.size()), "", out.data(), 1, got, "    ", keybuf, ERRMES);
  if (is_error(ERRMES)) PERET(kAgree);
  return !is_error(ERRMES);
}

std::string name_of(const ArgumentRows& R, int32_t v) {
  return "the " + std::string(R.kind) + " '" + std::string(trim_right(R.NM[static_cast<size_t>(v - 1)])) + "'";
}

// False means that ERRMES holds a disagreement or a failed read. True also covers cases where
// nothing can be compared, such as tables shorter than N or a file without the count record, so it
// does not prove that the files match.
bool rows_agree(int32_t EQUN, int32_t AXTUN, const ArgumentRows& R, std::string& ERRMES) {
  const size_t n = static_cast<size_t>(std::max(R.N, 0));
  if (n > R.ST.size() || n > R.NM.size() || n > R.NIN.size() || n > R.STNPS.size()) return true;
  std::vector<int32_t> rows;
  int64_t total = 0;
  for (int32_t v = 1; v <= R.N; ++v)
    if (R.ST[static_cast<size_t>(v - 1)] == 'c') {
      // These are row numbers of the full table, counted from 1; the j-th of them belongs to the
      // j-th count on the Equations file, which lists the chosen rows alone.
      rows.push_back(v);
      total += R.NIN[static_cast<size_t>(v - 1)];
    }
  bool found = false;
  int32_t k = 0;
  if (!keyed_count(EQUN, R.count_key, found, k, ERRMES)) return false;
  if (!found) return true;
  const std::string record = std::string("its record '") + R.count_key + "'";
  if (k != static_cast<int32_t>(rows.size()))
    return disagree(EQUN, AXTUN,
                    record + " lists " + std::to_string(k) + " " + R.kind + "s of the linear system, where the " +
                        "Table file's table '" + R.status_tag + "' marks " + std::to_string(rows.size()) + " with 'c'",
                    ERRMES);
  std::vector<int32_t> counts, sets;
  if (!keyed_values(EQUN, R.count_key, k, counts, ERRMES)) return false;
  for (size_t j = 0; j < rows.size(); ++j) {
    const int32_t v = rows[j], want = R.NIN[static_cast<size_t>(v - 1)];
    if (counts[j] != want)
      return disagree(EQUN, AXTUN,
                      record + " gives " + name_of(R, v) + " " + std::to_string(counts[j]) + " arguments, where " +
                          table_holds(R.count_tag, v, want),
                      ERRMES);
  }
  int32_t m = 0;
  if (!keyed_count(EQUN, R.list_key, found, m, ERRMES)) return false;
  const std::string list = std::string("its record '") + R.list_key + "'";
  // The Table file's argument numbers add up to total: rows with 2, 0 and 1 arguments need 3 sets.
  // Once the count record exists, a missing list is a disagreement and not a reason to skip.
  if (!found || m != total)
    return disagree(EQUN, AXTUN,
                    list + " holds " + std::to_string(found ? m : 0) + " argument sets, where the Table file gives " +
                        std::to_string(total) + " to its " + R.kind + "s of the linear system",
                    ERRMES);
  if (!keyed_values(EQUN, R.list_key, m, sets, ERRMES)) return false;
  size_t at = 0;
  for (const int32_t v : rows) {
    for (int32_t a = 0; a < R.NIN[static_cast<size_t>(v - 1)]; ++a, ++at) {
      // STNPS gives the place of the first argument counted from 1: for 4, the second argument (a
      // = 1) is entry 5, held in STN[4].
      const int64_t entry = int64_t{R.STNPS[static_cast<size_t>(v - 1)]} + a;
      if (entry < 1 || entry > static_cast<int64_t>(R.STN.size())) return true;
      const int32_t want = R.STN[static_cast<size_t>(entry - 1)];
      if (sets[at] != want)
        return disagree(EQUN, AXTUN,
                        list + " gives " + name_of(R, v) + " the set " + std::to_string(sets[at]) + " at its argument " +
                            std::to_string(a + 1) + ", where " + table_holds(R.list_tag, entry, want),
                        ERRMES);
    }
  }
  return true;
}

}  // namespace

bool equations_file_rows_agree(int32_t EQUN, int32_t AXTUN, const ModelTables& T, std::string& ERRMES) {
  ReadingUnit reading(EQUN);
  // The variable and equation tables are read where the run may compute
  // equations (their names are).
  const bool variables = T.NUMVC > 0 && !T.VCNM.empty() && !is_blank(T.VCNM[0]);
  const bool equations = T.NUMEQ > 0 && !T.EQNM.empty() && !is_blank(T.EQNM[0]);
  const ArgumentRows vars{"variable", "VCST", "VNIN", "VSTN", "VCNA", "VCAR", T.NUMVC, T.VCST, T.VCNM, T.VNIN,
                          T.VSTN,     T.VSTNPS};
  const ArgumentRows eqs{"equation", "EQST", "ENIN", "ESTN", "EQNA", "EQAR", T.NUMEQ, T.EQST, T.EQNM, T.ENIN,
                         T.ESTN,     T.ESTNPS};
  // Variables come first, and a failure there returns before the equations are read, so ERRMES
  // keeps the first error.
  if (variables && !rows_agree(EQUN, AXTUN, vars, ERRMES)) return false;
  if (equations && !rows_agree(EQUN, AXTUN, eqs, ERRMES)) return false;
  return true;
}

}  // namespace novek
