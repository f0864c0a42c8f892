/*
 * Reads range-test statements from the Auxiliary Statement file and tests coefficient values
 * against a bound. The KMPCUV overloads and check_range_test all go through range_statement, which
 * reads the record, checks it, decides whether the test applies now and hands the values to KMCUV.
 * KMCUV visits the elements, reports failures with KMSAD naming the arguments, and passes its
 * verdict back in RANGOK and CONTOK. A RangeTestOf object alive during a "km" call adds a
 * comparison of the record with the coefficient the driver expects. The warning counters are
 * shared by all calls, so the report limits span the run of tests and not one statement.
 */
#include "multistep/rangetest.h"

#include <cmath>

#include "cmdfile/runkinds.h"
#include "files/filefault.h"
#include "host/hostfile.h"
#include "modeltables/checks.h"
#include "modeltables/fields.h"
#include "modeltables/records.h"
#include "modeltables/tables.h"
#include "runctl/errors.h"
#include "runctl/messages.h"
#include "runctl/text.h"
#include "runctl/textutil.h"

namespace novek {

// The comparison is exact, so a padded or lower-case operator is refused; KMCUV itself trims
// blanks on the right.
bool range_operator(std::string_view OP) { return OP == "GE" || OP == "GT" || OP == "LE" || OP == "LT"; }

std::string_view bound_text(std::string_view BOUND) {
  while (!BOUND.empty() && BOUND.front() == ' ') BOUND.remove_prefix(1);
  return trim_right(BOUND);
}

bool range_bound(std::string_view BOUND, float& VALUE) {
  while (!BOUND.empty() && BOUND.front() == ' ') BOUND.remove_prefix(1);
  return finite_real(BOUND, VALUE);
}

// In the message patterns '%' starts an insert and a backslash an escape, so both get a backslash
// in front: "A%B" becomes "A\%B" and prints as it was.
std::string literal_piece(std::string_view text) {
  std::string s;
  s.reserve(text.size());
  for (char c : text) {
    if (c == '\\' || c == '%') s += '\\';
    s += c;
  }
  return s;
}

namespace {

// Holds only a pointer to the tables, which must therefore outlive the RangeTestOf that made the
// entry.
struct Expected {
  const ModelTables* T = nullptr;
  int32_t CSNO = 0;
};
// Used as a stack: the last entry belongs to the innermost RangeTestOf alive, and that is the one
// range_statement compares with.
std::vector<Expected>& expected_tests() {
  static std::vector<Expected> e;
  return e;
}

// Why a range-test record of coefficient CSNO named NAME over the sets
// SETNO(1..D) is not the one of coefficient E.CSNO that the driver tests:
// OWN when the record names another number than the driver's (damage of
// the Statement file), STATEMENT and TABLE when it names the coefficient
// otherwise than the model's tables do (the two Auxiliary files disagree);
// all empty when it is the one.
struct Mismatch {
  std::string own, statement, table;
};
// Compares number, name, argument count and sets in that order and returns the first difference.
// The number comes first because a record for another coefficient would make the later comparisons
// meaningless.
Mismatch other_coefficient(const Expected& E, int32_t CSNO, const std::string& NAME, int32_t D,
                           const std::array<int32_t, 7>& SETNO) {
  const ModelTables& T = *E.T;
  const int32_t c = E.CSNO;
  const auto k = static_cast<size_t>(c - 1);
  // When the expected coefficient is itself outside the tables there is nothing to compare with,
  // and the empty result counts as a match.
  if (c < 1 || c > T.NUMCS || k >= T.CSNM.size() || k >= T.CNIN.size() || k >= T.CSTNPS.size()) return {};
  const std::string own = std::string(trim_right(T.CSNM[k]));
  if (CSNO != c) {
    return {"the range test of '" + shown_text(own) + "' in it names coefficient number " + std::to_string(CSNO) +
                ", not " + std::to_string(c),
            {}, {}};
  }
  const std::string test = "the range test of coefficient " + std::to_string(c) + " of the Statement file";
  if (!same_model_name(NAME, T.CSNM[k]))
    return {{}, test + " names it '" + shown_text(trim_right(NAME)) + "'", table_holds("CSNM", c, T.CSNM[k])};
  if (D != T.CNIN[k])
    return {{}, test + " gives it the argument count " + std::to_string(D), table_holds("CNIN", c, T.CNIN[k])};
  for (int32_t j = 0; j < D; ++j) {
    // CSTNPS is a position counted from 1 and at a subscript from 0: position 4 and the second
    // argument (j = 1) give subscript 4, reported as entry 5.
    const int64_t at = int64_t{T.CSTNPS[k]} - 1 + j;
    // A position outside CSTN gives set 0. The caller has already required set numbers of at least
    // 1, so this shows up as a difference.
    const int32_t set = T.CSTNPS[k] >= 1 && at < static_cast<int64_t>(T.CSTN.size()) ? T.CSTN[static_cast<size_t>(at)] : 0;
    if (set != SETNO[static_cast<size_t>(j)])
      return {{}, test + " runs its argument " + std::to_string(j + 1) + " over set " +
                      std::to_string(SETNO[static_cast<size_t>(j)]),
              table_holds("CSTN", at + 1, set)};
  }
  return {};
}

// Option numbers count from 1; an option beyond NDBG or beyond the list counts as off.
bool debug_on(const std::vector<int32_t>& DBGOPT, int32_t NDBG, int32_t k) {
  return k <= NDBG && k >= 1 && static_cast<size_t>(k) <= DBGOPT.size() && DBGOPT[static_cast<size_t>(k - 1)] != 0;
}

// Index of the counter of a kind of value: initial, updated, extrapolated.
int kind_index(char WHEN) { return WHEN == 's' ? 0 : WHEN == 'u' ? 1 : 2; }

// The value fails the test. A value that is not a number fails every test.
bool fails(int op, float v, float b) {
  // Needed for LE and LT, whose comparisons below are false for a not-a-number value and would let
  // it pass.
  if (std::isnan(v)) return true;
  switch (op) {
    // The cases follow the numbering KMCUV gives the operators. With bound 0, the value 0 passes
    // GE and LE and fails GT and LT.
    case 0: return !(v >= b);  // GE
    case 1: return !(v > b);   // GT
    case 2: return v > b;      // LE
    default: return v >= b;    // LT
  }
}

bool user_error(std::string_view NAME, std::string_view LINE1, std::string_view LINE2, std::string_view TEXT,
                std::string_view ROUTINE, std::string& ERRMES) {
  // The outcome of writing the message stays in e, so a failed write cannot replace the error text
  // that the caller gets in ERRMES.
  std::string e;
  WQTO2(LINE1, LINE2, NAME, " ", 0, 0, e);
  ERRMES = std::string(TEXT);
  PERETM(ROUTINE, ERRMES);
  return false;
}

}  // namespace

// Writes one phrase per argument of the failing element; with D = 0 it writes nothing. INDEX
// counts from 1 within each set.
void KMSAD(int32_t D, std::string_view NAME, const std::array<int32_t, 7>& INDEX,
           const std::array<int32_t, 7>& SETNO, int32_t MMNST, const Store<int32_t>& ELAD,
           const Store<char>& STELST, const Store<std::string>& STNM, int32_t MMEL,
           const Store<std::string>& STEL, std::string& ERRMES) {
  static const char* kName = "KMSAD";
  // The coefficient phrase goes into the pieces as literal text, so that a
  // blank name leaves nothing behind the quantifier number.
  const std::string suffix =
      is_blank(NAME) ? std::string() : literal_piece(" of coefficient '" + std::string(trim_right(NAME)) + "'");
  const std::string named = " (quantifier number %i" + suffix + " is '%t')";
  const std::string numbered = " (quantifier number %i" + suffix + " is element number %i of set '%t')";
  for (int32_t q = 1; q <= D && q <= 7; ++q) {
    const int32_t s = SETNO[static_cast<size_t>(q - 1)];
    const int32_t i = INDEX[static_cast<size_t>(q - 1)];
    if (s < 1 || s > MMNST || s > STELST.extent() || s > STNM.extent() || s > ELAD.extent()) {
      return internal_error(kName, "E-Set number out of range", ERRMES);
    }
    // Only sets marked 'k' have their element names looked up; for the others the phrase gives the
    // element number and the set name.
    if (STELST(s) == 'k') {
      // ELAD holds the position in STEL of the set's first element: with ELAD 11, element 3 is at
      // position 13.
      const int64_t at = static_cast<int64_t>(ELAD(s)) + i - 1;
      if (at < 1 || at > MMEL || at > STEL.extent()) {
        return internal_error(kName, "E-Element position out of range", ERRMES);
      }
      WQTOG('t', 0, named, "\\x", "\\x", STEL(at), " ", " ", q, 0, 0.0f, 0.0f, ERRMES);
    } else {
      WQTOG('t', 0, numbered, "\\x", "\\x", STNM(s), " ", " ", q, i, 0.0f, 0.0f, ERRMES);
    }
    if (is_error(ERRMES)) return PERET(kName);
  }
}

// Tests the elements and sets the flags. RANGOK is only ever lowered to 0 here, so the caller must
// have given it a starting value; CONTOK can be set either way. Except on an error, ERRMES may
// come back holding a warning text, which the callers tell apart with is_error.
void KMCUV(std::string_view OP, std::string_view BOUND, std::string_view NAME, char WHEN,
           const std::array<int64_t, 7>& DECL, const float* VALUES, int64_t NVAL,
           const std::array<int64_t, 7>& NEL, int32_t D, const std::array<int32_t, 7>& SETNO,
           int32_t MMNST, const Store<int32_t>& ELAD, const Store<char>& STELST,
           const Store<std::string>& STNM, int32_t MMEL, const Store<std::string>& STEL,
           int32_t NDBG, const std::vector<int32_t>& DBGOPT, int32_t AUTACC, double L, float LMIN,
           char MINSFL, char RTUPD, char RTINI, int32_t& RANGOK, int32_t& CONTOK,
           std::string& ERRMES) {
  static const char* kName = "KMCUV";
  // The bound.
  std::string_view btext = BOUND;
  while (!btext.empty() && btext.front() == ' ') btext.remove_prefix(1);
  int32_t valid = 0;
  float b = 0.0f;
  WQCHTR(btext, valid, b, ERRMES);
  if (is_error(ERRMES)) return PERET(kName);
  if (valid == 0) return internal_error(kName, "E-Not a real", ERRMES);
  const std::string_view op = trim_right(OP);
  int opno = -1;
  if (op == "GE") opno = 0;
  else if (op == "GT") opno = 1;
  else if (op == "LE") opno = 2;
  else if (op == "LT") opno = 3;
  if (opno < 0) return internal_error(kName, "E-Unexpected OP", ERRMES);

  // Every element visited must lie among the values passed.
  int64_t last = 0, total = 1;
  // A negative extent counts as 0. A test without elements skips the loops, finds no failure and
  // ends with CONTOK 1.
  for (int k = 0; k < 7; ++k) total *= NEL[static_cast<size_t>(k)] < 0 ? 0 : NEL[static_cast<size_t>(k)];
  if (total > 0) {
    int64_t stride = 1;
    for (int k = 0; k < 7; ++k) {
      // Offset of the last element visited: with DECL (4,3) and NEL (2,3) it is 1 + 2 x 4 = 9, so
      // NVAL must be at least 10.
      last += (NEL[static_cast<size_t>(k)] - 1) * stride;
      stride *= DECL[static_cast<size_t>(k)] < 1 ? 1 : DECL[static_cast<size_t>(k)];
    }
    // Extents above the declared ones are refused too, even if the last offset fits, because their
    // elements would overlap the next column.
    bool shape_ok = VALUES != nullptr && last < NVAL;
    for (int k = 0; k < 7; ++k)
      if (NEL[static_cast<size_t>(k)] > DECL[static_cast<size_t>(k)]) shape_ok = false;
    if (!shape_ok) {
      user_error(NAME, "\\n \\%\\% The values of '%t' to be tested for their range",
                 "\\n  are not all in the array passed.", "E-Range-test array too small", kName, ERRMES);
      return;
    }
  }

  const bool dbg76 = debug_on(DBGOPT, NDBG, 76);
  // A reference to the shared counters, so the counts go on from one range test to the next.
  WarningCounters& wc = warning_counters();
  const int kind = kind_index(WHEN);
  const char* what = WHEN == 's' ? "initial values" : WHEN == 'u' ? "updated values" : "extrapolated values";
  const char* wtext = WHEN == 's'   ? "W-Initial value out of range"
                      : WHEN == 'u' ? "W-Updated value out of range"
                                    : "W-Extrapolated value out of range";
  const std::string report = std::string("\\n \\%\\% Test that ") + what + " of %t %t %t fails";

  bool any = false;
  if (total > 0) {
    std::array<int64_t, 7> idx{};
    idx.fill(1);
    std::array<int64_t, 7> stride{};
    stride[0] = 1;
    for (int k = 1; k < 7; ++k)
      stride[static_cast<size_t>(k)] = stride[static_cast<size_t>(k - 1)] *
                                       (DECL[static_cast<size_t>(k - 1)] < 1 ? 1 : DECL[static_cast<size_t>(k - 1)]);
    for (int64_t n = 0; n < total; ++n) {
      int64_t addr = 0;
      for (int k = 0; k < 7; ++k) addr += (idx[static_cast<size_t>(k)] - 1) * stride[static_cast<size_t>(k)];
      const float v = VALUES[addr];
      if (fails(opno, v, b)) {
        // Taken before any is set; otherwise no failure would count as the first one.
        const bool first = !any;
        any = true;
        // Failing initial values are each counted and reported. For updated and extrapolated
        // values the first failure of the call stands for the rest, unless debug option 76 is on.
        if (WHEN == 's' || first || dbg76) {
          ++wc.range_count[kind];
          bool marked = false;
          // With AUTACC 0 a failure is a warning, and its text goes to ERRMES even when nothing is
          // printed. With a limit of 10, the eleventh failure of that kind is still counted but
          // shown only under option 76. With AUTACC nonzero each counted failure is shown and
          // ERRMES is left alone.
          if (AUTACC == 0) {
            ERRMES = wtext;
            marked = wc.range_count[kind] <= wc.range_limit[kind];
          }
          const bool show = AUTACC == 0 ? (marked || dbg76) : true;
          if (show) {
            // Kept apart from ERRMES, which may already hold the warning; only a real write error
            // takes its place.
            std::string e;
            WQTOG('t', 0, report, "\\x", "\\x", NAME, OP, BOUND, 0, 0, 0.0f, 0.0f, e);
            if (!is_error(e)) WQTOG('t', 0, " (Value is %r)", "\\x", "\\x", " ", " ", " ", 0, 0, v, 0.0f, e);
            if (is_error(e)) {
              ERRMES = e;
              return PERET(kName);
            }
            std::array<int32_t, 7> at{};
            for (int k = 0; k < 7; ++k) at[static_cast<size_t>(k)] = static_cast<int32_t>(idx[static_cast<size_t>(k)]);
            KMSAD(D, NAME, at, SETNO, MMNST, ELAD, STELST, STNM, MMEL, STEL, e);
            if (is_error(e)) {
              ERRMES = e;
              return PERET(kName);
            }
          }
        }
      }
      // Steps the index with the first dimension fastest: a dimension that passes its extent goes
      // back to 1 and carries into the next.
      for (int k = 0; k < 7; ++k) {
        if (++idx[static_cast<size_t>(k)] <= NEL[static_cast<size_t>(k)]) break;
        idx[static_cast<size_t>(k)] = 1;
      }
    }
  }

  // RANGOK is not raised here, so a failure found by an earlier statement survives a later test
  // that passes.
  if (!any) {
    CONTOK = 1;
    return;
  }
  // RTUPD 'w' makes updated and extrapolated failures mere warnings; 'e' does so for updated
  // values only and 'u' for extrapolated ones only, so each of these two letters leaves its own
  // kind to count.
  const bool warn_only = (WHEN == 's' && RTINI == 'w') || (WHEN == 'u' && (RTUPD == 'w' || RTUPD == 'e')) ||
                         (WHEN == 'e' && (RTUPD == 'w' || RTUPD == 'u'));
  if (!warn_only) {
    RANGOK = 0;
    if (AUTACC != 0) CONTOK = 0;
  }
  std::string e;
  // L is brought to single precision before the comparison. A length of 0.7 in double precision is
  // slightly above the single-precision 0.7, so without the cast a subinterval exactly at the
  // minimum would not be recognized. RANGOK stays 0 here; only CONTOK goes back to 1.
  if (AUTACC != 0 && WHEN != 's' && static_cast<float>(L) <= LMIN && MINSFL == 'c') {
    CONTOK = 1;
    WQTO("(But continuing since subinterval length is minimum.)", e);
  }
  // Must follow the minimum-length rule above, which can raise CONTOK again and so drop the
  // message about redoing the subinterval.
  if (CONTOK == 0 && !is_error(e)) {
    if (WHEN == 'u') WQTO(" Redoing this subinterval.\\n", e);
    else if (WHEN == 'e') WQTO(" (Will redo this subinterval.)", e);
  }
  if (is_error(e)) {
    ERRMES = e;
    PERET(kName);
  }
}

namespace {

// One range-test statement. With CHECK the records are read and checked,
// and where the values tested would lie, as for the test itself, but no
// value is tested, nothing is written and no flag changes.
void range_statement(std::string_view CALLER, int32_t STEPCT, int32_t KMSTSL, int32_t ATTEMPT, int32_t AXSUN,
                     bool allocated, int64_t NVAL, const float* VALUES, const std::vector<int32_t>& CSPOS,
                     int32_t MMNST, const Store<int32_t>& SSZ, const Store<int32_t>& SZUB,
                     const Store<int32_t>& ELAD, const Store<char>& STELST, const Store<std::string>& STNM,
                     int32_t MMEL, const Store<std::string>& STEL, int32_t AUTACC, double L, float LMIN,
                     char MINSFL, char RTUPD, char RTINI, int32_t NDBG, const std::vector<int32_t>& DBGOPT,
                     int32_t& RANGOK, int32_t& CONTOK, bool CHECK, std::string& ERRMES) {
  static const char* kName = "KMPCUV";
  const std::string_view caller = trim_right(CALLER);
  // Under "km" a marker record "cv" comes before the range-test record and is read first; under
  // "rx" the range-test record is next.
  if (caller == "km") {
    if (!read_marker(AXSUN, "cv", "E-Unexpected ACTP", kName, ERRMES)) return;
  } else if (caller != "rx") {
    return internal_error(kName, "E-Unexpected CALLER", ERRMES);
  }

  // The range-test record: 4 characters, WHEN, operator (2), bound (20),
  // coefficient number, D, D set numbers, first position, name (12), skip
  // flag.
  StmtRecord r;
  // The 35 bytes are the part whose length does not depend on D: 4 + 1 + 2 + 20 + 4 + 4. The rest
  // can be measured only once D is known.
  if (!read_stmt_record(AXSUN, r, 35, kName, ERRMES)) return;
  r.at = 4;
  const char WHEN = r.letter();
  const std::string op = r.text(2);
  const std::string bound = r.text(20);
  const int32_t csno = r.i4();
  const int32_t D = r.i4();
  // D sizes the rest of the record and subscripts arrays of seven, so it is checked before either
  // use.
  if (D < 0 || D > 7) {
    std::string e;
    WQTO1("\\n \\%\\% A range-test record of the Auxiliary Statement file gives %i dimensions.", " ", D, e);
    name_unit_file(AXSUN, 0);
    ERRMES = "E-Damaged range-test record";
    PERETM(kName, ERRMES);
    return;
  }
  // With D = 2 the record needs 35 + 8 + 4 + 12 + 4 = 63 bytes.
  const size_t need = 35 + 4 * static_cast<size_t>(D) + 4 + 12 + 4;
  if (r.b.size() < need) {
    WQRERR(AXSUN, host::kIoRecordTooShort, ERRMES);
    name_unit_file(AXSUN, host::kIoRecordTooShort);
    ERRMES = "E--READ ERROR";
    PERETM(kName, ERRMES);
    return;
  }
  // The operator and the bound, as KMCUV takes them.
  {
    float value = 0.0f;
    const bool op_ok = range_operator(op);
    // The operator is judged first, and the bound is converted only when the operator is good;
    // value itself is not used, since KMCUV converts the text again.
    if (!op_ok || !range_bound(bound, value)) {
      if (!op_ok) {
        damaged_unit_file(AXSUN, "a range test of it has the operator '" + shown_text(op) + "'");
      } else {
        damaged_unit_file(AXSUN, "a range test of it has the bound '" + shown_text(bound_text(bound)) + "'");
      }
      ERRMES = op_ok ? "E-Not a real" : "E-Unexpected OP";
      PERETM(kName, ERRMES);
      return;
    }
  }
  std::array<int32_t, 7> setno{};
  for (int32_t k = 0; k < D; ++k) setno[static_cast<size_t>(k)] = r.i4();
  int32_t first = r.i4();
  const std::string name = r.text(12);
  const int32_t skip = r.i4();
  // When the test applies, the sets of its arguments and the coefficient's
  // name: values the translator writes, anything else damage of the file.
  {
    // The first reason found is the one reported: each later check runs only while why is empty.
    // The error text differs only for a bad WHEN.
    std::string why;
    const char* error = "E-Damaged range-test record";
    if (WHEN != 's' && WHEN != 'u') {
      why = "a range test of it applies at '" + shown_text(std::string(1, WHEN)) + "', neither 's' nor 'u'";
      error = "E-Unexpected WHEN";
    }
    for (int32_t k = 0; k < D && why.empty(); ++k)
      if (const int32_t s = setno[static_cast<size_t>(k)];
          s < 1 || s > MMNST || s > SSZ.extent() || s > SZUB.extent() || s > STNM.extent() || s > STELST.extent() ||
          s > ELAD.extent())
        why = "a range test of it names set number " + std::to_string(setno[static_cast<size_t>(k)]) +
              ", which the model does not have";
    if (why.empty() && !model_name(name))
      why = "a range test of it names the coefficient '" + shown_text(trim_right(name)) + "'";
    // Runs after the set numbers have been checked, which other_coefficient relies on, and only
    // while a RangeTestOf is alive.
    if (why.empty() && caller == "km" && !expected_tests().empty()) {
      const Mismatch x = other_coefficient(expected_tests().back(), csno, name, D, setno);
      why = x.own;
      // The record and the model's tables contradict each other, and either file may be the wrong
      // one, so the message names both instead of blaming the Statement file alone.
      if (!x.statement.empty()) {
        aux_files_disagree(AXSUN, x.statement, x.table);
        ERRMES = error;
        PERETM(kName, ERRMES);
        return;
      }
    }
    if (!why.empty()) {
      damaged_unit_file(AXSUN, why);
      ERRMES = error;
      PERETM(kName, ERRMES);
      return;
    }
  }

  // Under "rx" the position in the record is replaced by the coefficient's entry in CSPOS, so the
  // coefficient number must be a valid subscript first.
  if (caller == "rx") {
    if (csno < 1 || static_cast<size_t>(csno) > CSPOS.size()) {
      std::string e;
      WQTO1("\\n \\%\\% A range-test record names coefficient number %i, which the model does not have.", " ",
            csno, e);
      name_unit_file(AXSUN, 0);
    ERRMES = "E-Damaged range-test record";
      PERETM(kName, ERRMES);
      return;
    }
    first = CSPOS[static_cast<size_t>(csno - 1)];
  }

  // An array that is not allocated stops the run whether or not the test
  // applies now.
  if (!allocated) {
    user_error(name, "\\n \\%\\% The values of '%t' cannot be tested for their range:",
               "\\n  its array has not been allocated.", "E-Range-test array not allocated", kName, ERRMES);
    return;
  }

  // Whether the test applies now.
  bool applies = true;
  // Initial values are tested once: in the first step of the first pass of the first attempt.
  if (WHEN == 's' && !(STEPCT == 1 && KMSTSL == 1 && ATTEMPT == 1)) applies = false;
  if (WHEN == 's' && skip != 0) applies = false;
  if (WHEN == 'u' && RTUPD == 'n') applies = false;
  if (WHEN == 's' && RTINI == 'n') applies = false;
  // The record has been read and checked by now, so a skipped test still uses up its records on
  // the unit. CONTOK becomes 1 as after a passed test, and RANGOK is left alone.
  if (!applies) {
    if (!CHECK) CONTOK = 1;
    return;
  }

  // Numbers of elements and declared extents of the dimensions.
  std::array<int64_t, 7> nel{}, decl{};
  // Dimensions beyond D keep extent 1, which lets the loops over seven dimensions serve any D;
  // with D = 0 exactly one value is tested.
  nel.fill(1);
  decl.fill(1);
  for (int32_t k = 0; k < D; ++k) {
    const int32_t s = setno[static_cast<size_t>(k)];
    // The current size says how many elements are tested and the upper bound how far apart they
    // lie.
    nel[static_cast<size_t>(k)] = SSZ(s) < 0 ? 0 : SSZ(s);
    decl[static_cast<size_t>(k)] = SZUB(s) < 1 ? 1 : SZUB(s);
  }
  // Covers both sources of the position, the record and CSPOS, before it is turned into an offset.
  if (first < 1) {
    std::string e;
    WQTO2("\\n \\%\\% The range test of '%t' places its first value at position %i.", "\\x", name, " ", first, 0,
          e);
    name_unit_file(AXSUN, 0);
    ERRMES = "E-Damaged range-test record";
    PERETM(kName, ERRMES);
    return;
  }

  if (WHEN == 's' && !CHECK) {
    WQTO1(" (Checking that values of '%t' are in the required range.)", name, 0, ERRMES);
    if (is_error(ERRMES)) return PERET(kName);
  }
  const int64_t off = static_cast<int64_t>(first) - 1;
  // The values tested lie in the array: a first position or a set that
  // places them beyond it is damage of the record.
  if (VALUES != nullptr) {
    int64_t last = 0, stride = 1;
    bool empty = false;
    for (int32_t k = 0; k < 7; ++k) {
      // With an empty dimension no value is read, and last, which then includes a negative term,
      // says nothing; such a test passes wherever it starts.
      empty = empty || nel[static_cast<size_t>(k)] < 1;
      last += (nel[static_cast<size_t>(k)] - 1) * stride;
      stride *= decl[static_cast<size_t>(k)];
    }
    // With off = 100, declared extents (4,3) and sizes (2,3), last is 9, so the array must hold at
    // least 110 values.
    if (!empty && off + last >= NVAL) {
      damaged_unit_file(AXSUN, "a range test of it reaches beyond the array of '" + shown_text(trim_right(name)) + "'");
      ERRMES = "E-Damaged range-test record";
      PERETM(kName, ERRMES);
      return;
    }
  }
  // The check ends before KMCUV, so no counter changes and the element names are not used.
  if (CHECK) return;
  // An empty test may start beyond the array; the offset is held at NVAL because forming a pointer
  // further out is undefined in C++. A null array stays null, and KMCUV refuses it if there is an
  // element to test.
  const float* from = VALUES == nullptr ? nullptr : VALUES + (off < NVAL ? off : NVAL);
  const int64_t left = NVAL - off < 0 ? 0 : NVAL - off;
  KMCUV(op, bound, name, WHEN, decl, from, left, nel, D, setno, MMNST, ELAD, STELST, STNM, MMEL, STEL, NDBG, DBGOPT,
        AUTACC, L, LMIN, MINSFL, RTUPD, RTINI, RANGOK, CONTOK, ERRMES);
  if (is_error(ERRMES)) return PERET(kName);

  // With AUTACC 0 a failure stands only for initial values under RTINI 'y' and for updated values
  // under RTUPD 'u' or 'b'; under other letters RANGOK goes back to 1.
  if (AUTACC == 0 && RANGOK == 0) {
    if ((WHEN == 's' && RTINI != 'y') || (WHEN == 'u' && RTUPD != 'u' && RTUPD != 'b')) RANGOK = 1;
  }
}

}  // namespace

// Makes CSNO the expected coefficient until the object is destroyed. Only the address of T is
// kept.
RangeTestOf::RangeTestOf(const ModelTables& T, int32_t CSNO) { expected_tests().push_back({&T, CSNO}); }
// Removes the last entry, whichever object added it, so these objects must end in the reverse
// order of their creation, as nested scopes do.
RangeTestOf::~RangeTestOf() {
  if (!expected_tests().empty()) expected_tests().pop_back();
}

// A bare pointer carries no allocation state, so the array is passed on as allocated; a null
// pointer is then caught in KMCUV, and only if there is an element to test.
void KMPCUV(std::string_view CALLER, int32_t STEPCT, int32_t KMSTSL, int32_t ATTEMPT, int32_t AXSUN,
            int64_t NVAL, const float* VALUES, int32_t /*UNUSED*/, const std::vector<int32_t>& CSPOS,
            int32_t MMNST, const Store<int32_t>& SSZ, const Store<int32_t>& SZUB,
            const Store<int32_t>& ELAD, const Store<char>& STELST, const Store<std::string>& STNM,
            int32_t MMEL, const Store<std::string>& STEL, int32_t AUTACC, double L, float LMIN,
            char MINSFL, char RTUPD, char RTINI, int32_t NDBG, const std::vector<int32_t>& DBGOPT,
            int32_t& RANGOK, int32_t& CONTOK, std::string& ERRMES) {
  range_statement(CALLER, STEPCT, KMSTSL, ATTEMPT, AXSUN, true, NVAL, VALUES, CSPOS, MMNST, SSZ, SZUB, ELAD, STELST,
                  STNM, MMEL, STEL, AUTACC, L, LMIN, MINSFL, RTUPD, RTINI, NDBG, DBGOPT, RANGOK, CONTOK, false, ERRMES);
}

void KMPCUV(std::string_view CALLER, int32_t STEPCT, int32_t KMSTSL, int32_t ATTEMPT, int32_t AXSUN,
            const RealArray& ARRAY, int32_t /*UNUSED*/, const std::vector<int32_t>& CSPOS, int32_t MMNST,
            const Store<int32_t>& SSZ, const Store<int32_t>& SZUB, const Store<int32_t>& ELAD,
            const Store<char>& STELST, const Store<std::string>& STNM, int32_t MMEL,
            const Store<std::string>& STEL, int32_t AUTACC, double L, float LMIN, char MINSFL,
            char RTUPD, char RTINI, int32_t NDBG, const std::vector<int32_t>& DBGOPT, int32_t& RANGOK,
            int32_t& CONTOK, std::string& ERRMES) {
  // Here the array knows whether it is allocated, and an unallocated one stops with an error even
  // when the test does not apply now.
  range_statement(CALLER, STEPCT, KMSTSL, ATTEMPT, AXSUN, ARRAY.allocated(), ARRAY.count(), ARRAY.data(), CSPOS,
                  MMNST, SSZ, SZUB, ELAD, STELST, STNM, MMEL, STEL, AUTACC, L, LMIN, MINSFL, RTUPD, RTINI, NDBG,
                  DBGOPT, RANGOK, CONTOK, false, ERRMES);
}

// Applies the same record checks as a real test, by the same code, so the two cannot disagree
// about what is acceptable. It reads the unit forward just as the test does, so a caller that
// wants to run the test afterwards has to position the unit again.
void check_range_test(std::string_view CALLER, int32_t STEPCT, int32_t KMSTSL, int32_t ATTEMPT, int32_t AXSUN,
                      bool ALLOCATED, int64_t NVAL, const float* VALUES, const std::vector<int32_t>& CSPOS,
                      int32_t MMNST, const Store<int32_t>& SSZ, const Store<int32_t>& SZUB,
                      const Store<int32_t>& ELAD, const Store<char>& STELST, const Store<std::string>& STNM,
                      char RTUPD, char RTINI, std::string& ERRMES) {
  static const Store<std::string> kNoElements;
  static const std::vector<int32_t> kNoDebug;
  // Local flags, dropped on return: the outcome of a check is in ERRMES alone.
  int32_t rangok = 1, contok = 1;
  range_statement(CALLER, STEPCT, KMSTSL, ATTEMPT, AXSUN, ALLOCATED, NVAL, VALUES, CSPOS, MMNST, SSZ, SZUB, ELAD,
                  STELST, STNM, 0, kNoElements, 0, 1.0, 0.0f, 's', RTUPD, RTINI, 0, kNoDebug, rangok, contok, true,
                  ERRMES);
}

}  // namespace novek
