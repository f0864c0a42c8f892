/*
 * Executes the set and subset statements of a Statement file: sizes a set, places its names in
 * STEL, makes or reads them, and relates small sets to big ones by a map in SSMP or an offset in
 * SSIOS. SSST evaluates the coefficients a size hangs on and passes control to KMST;
 * subset_statement picks the executor for a subset. The routines share the model tables in RXINC5,
 * the stores in RXINC3 and RXINC6 and the counters in KMRUN. A map has to be reserved, once its
 * small set has a size, before an executor fills it.
 */
#include "modeltables/sets.h"

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#include "files/headerarray/haarrays.h"
#include "cmdfile/auxfiles.h"
#include "cmdfile/datafiles.h"
#include "files/headerarray/hafile.h"
#include "host/hostfile.h"
#include "modeltables/checks.h"
#include "modeltables/fields.h"
#include "modeltables/records.h"
#include "modeltables/tables.h"
#include "modules/stores.h"
#include "storage/shapes.h"
#include "modules/workarrays.h"
#include "runctl/errors.h"
#include "runctl/incpar.h"
#include "runctl/messages.h"
#include "runctl/names.h"
#include "runctl/text.h"
#include "runctl/textutil.h"
#include "storage/model.h"

namespace novek {

namespace {

// For states the program itself should have ruled out: calls WQPGER for the banner before the
// trace, which user does not. Like the other reporters here it returns false, so that a bool
// caller can report and leave in one statement.
bool internal(std::string_view routine, const std::string& text, std::string& ERRMES) {
  ERRMES = text;
  WQPGER(0);
  PERETM(routine, ERRMES);
  return false;
}
// What the file on UNIT holds is not what it can hold: named as damaged.
bool damaged(std::string_view routine, int32_t unit, std::string_view why, const std::string& text,
             std::string& ERRMES) {
  damaged_unit_file(unit, why);
  ERRMES = text;
  PERETM(routine, ERRMES);
  return false;
}

// For input the user can put right. Callers with a longer explanation write it first, into a
// string of their own, because ERRMES is overwritten here with the short text.
bool user(std::string_view routine, const std::string& text, std::string& ERRMES) {
  ERRMES = text;
  PERETM(routine, ERRMES);
  return false;
}
// Follows a call that may have failed; true means go on. On an error it adds this routine to the
// trace and leaves the text in ERRMES as the failing routine set it.
bool traced(std::string_view routine, std::string& ERRMES) {
  if (!is_error(ERRMES)) return true;
  PERET(routine);
  return false;
}
// A failed position check: the check code's text, the banner and the trace.
bool check_failed(std::string_view routine, std::string_view code, std::string& ERRMES) {
  DCDEV(code, ERRMES);
  WQPGER(0);
  PERETM(routine, ERRMES);
  return false;
}
// The operands are 64-bit, so that a position near the top of the 32-bit range is compared as it
// is and does not wrap.
bool check_le(int64_t a, int64_t b, std::string_view code, std::string_view routine, std::string& ERRMES) {
  if (a <= b) return true;
  return check_failed(routine, code, ERRMES);
}
// A set number of a statement record lies in 1 to NUMST.
bool set_ok(std::string_view what, int32_t s, std::string_view routine, std::string& ERRMES) {
  if (s >= 1 && s <= RXINC5.NUMST) return true;
  aux_range_error("Auxiliary Statement", what, 1, s, 1, RXINC5.NUMST, ERRMES);
  PERETM(routine, ERRMES);
  return false;
}
// The names of set t lie in STEL (a set without names has size 0). A set
// that has elements but no place for their names had them made by none of
// the set records of the statement file on UNIT (an element source that
// makes none), which then needs names it never made: damage of that file.
bool names_in_store(int32_t unit, int32_t t, std::string_view routine, std::string& ERRMES) {
  const Rxinc5& m = RXINC5;
  if (m.SSZ(t) < 0) return check_failed(routine, "E 1 101", ERRMES);
  if (m.SSZ(t) == 0) return true;
  if (m.ELAD(t) < 1)
    return damaged(routine, unit,
                   "a statement of it needs the element names of set '" + shown_text(trim_right(m.STNM(t))) +
                       "', which no set record of it makes",
                   "E-Set without element names", ERRMES);
  // The last name lies at ELAD + SSZ - 1: a set of 3 names at entry 11 ends at 13, so MMEL must be
  // at least 13.
  if (int64_t{m.ELAD(t)} + m.SSZ(t) - 1 > RXINC3.MMEL) return check_failed(routine, "E 1 101", ERRMES);
  return true;
}
// What a record of the Statement file on UNIT holds is not what the Table
// file's entry holds, and either may be the damaged one: both named.
bool disagree(std::string_view routine, int32_t unit, const std::string& statement, const std::string& table,
              const std::string& text, std::string& ERRMES) {
  aux_files_disagree(unit, statement, table);
  ERRMES = text;
  PERETM(routine, ERRMES);
  return false;
}
// What the record of set (or subset) NUMBER of a Statement file holds for
// its letter TAG, the byte C, which is no letter.
std::string no_letter(const char* what, int32_t number, const char* tag, char c) {
  return "the record of " + std::string(what) + " " + std::to_string(number) + " in it holds '" +
         shown_text(std::string(1, c)) + "' for " + tag + ", which is no letter";
}
// Set t has its names in STEL: they are known ("k") and placed, or there
// are none to place.
bool has_names(int32_t t) {
  // Asks without reporting, unlike names_in_store: a complement of sets without names is allowed,
  // and KMST then sizes it without making names.
  const Rxinc5& m = RXINC5;
  if (t < 1 || t > m.NUMST || m.STELST(t) != 'k' || m.SSZ(t) < 0) return false;
  return m.SSZ(t) == 0 || (m.ELAD(t) >= 1 && int64_t{m.ELAD(t)} + m.SSZ(t) - 1 <= RXINC3.MMEL);
}
// ICCHEQ decides, not ==; the duplicate-name message of KMST describes this comparison as ignoring
// case.
bool same_name(const std::string& a, const std::string& b) {
  int32_t eq = 0;
  std::string e;
  ICCHEQ(a, b, eq, e);
  return eq != 0;
}
std::string& stel(int64_t i) { return RXINC3.STEL(i); }
// STEL holds at least n entries.
bool grow_stel(int64_t n, std::string_view routine, std::string& ERRMES) {
  // Store positions are 32-bit, so a larger demand is refused before the cast below could change
  // its value.
  if (n > INT32_MAX) return check_failed(routine, "E 1 101", ERRMES);
  if (n <= RXINC3.MMEL) return true;
  KMINCP(static_cast<int32_t>(n), RXINC3.MMEL, "MMEL", ERRMES);
  return traced(routine, ERRMES);
}
// Position of name in set t (1-based), 0 when absent.
int32_t find_in(const std::string& name, int32_t t) {
  // Needs the names of t in STEL, which KMST makes sure of with names_in_store before it counts
  // shared names. The first match wins.
  const Rxinc5& m = RXINC5;
  for (int32_t j = 1; j <= m.SSZ(t); ++j)
    if (same_name(name, stel(m.ELAD(t) + j - 1))) return j;
  return 0;
}

}  // namespace

// RF remembers the file opened last, so that statements in a row that read the same file go on
// with the open unit. For another file KMCFN settles which of its names applies (RDFSNO), and
// KMCOFL opens that name for reading.
void open_read_file(int32_t FILE, ReadFile& RF, std::string& ERRMES) {
  if (FILE == RF.LFNORD) return;
  Rxinc5& m = RXINC5;
  // The file number is that of a set record of the Auxiliary Statement file.
  if (FILE < 1 || FILE > m.MMNFL) {
    aux_range_error("Auxiliary Statement", "file number", 1, FILE, 1, m.MMNFL, ERRMES);
    return PERETM("KMST", ERRMES);
  }
  KMCFN(m.MMNFL, m.AFN, FILE, RF.RDFSNO, ERRMES);
  if (is_error(ERRMES)) return;
  char form = ' ';
  KMCOFL(m.AFN(FILE, RF.RDFSNO, m.MMNFL), RF.RDUN, RF.LFNORD, form, 'r', 'h', FILE, RF.RDFSNO, m.MMNFL, m.AFS,
         0, ERRMES);
}

// The way into KMST for a set whose size or range may hang on coefficients. KMRSTI gives the
// coefficient numbers for size, start and end; their values go into ICMEM(1) to ICMEM(3), where
// KMST looks for them. Calling KMST directly for such a set would make it use whatever those
// entries held before.
void SSST(std::string_view KIND, int32_t UNIT, int32_t& SETNO, ReadFile& RF, bool FSTPAS, bool SERTAB,
          std::string& ERRMES) {
  StatementsFrom statements(UNIT);
  const char* N = "SSST";
  int32_t cn[3] = {0, 0, 0};
  KMRSTI(KIND, UNIT, SETNO, cn[0], cn[1], cn[2], ERRMES);
  if (!traced(N, ERRMES)) return;
  // The coefficients that give a set's size or ends are integers this
  // program holds.
  for (const int32_t c : cn) {
    // Zero or less means that the record gives no coefficient for this part.
    if (c <= 0) continue;
    const Shape& shape = coefficient_shape(c);
    if (shape.form == Form::none || shape.elem != Elem::integer) {
      damaged(N, UNIT, "a set record of it sizes a set by coefficient " + std::to_string(c) +
                           ", which this program holds as no integer coefficient",
              "E-Values reach beyond their vector", ERRMES);
      return;
    }
  }
  ALLICM("?", 3, ERRMES);
  if (!traced(N, ERRMES)) return;
  Rxinc5& m = RXINC5;
  // The slot goes with the role, not with the number of coefficients in use: a set with an end
  // coefficient alone has cn = {0, 0, c}, and its value goes to ICMEM(3).
  for (int k = 0; k < 3; ++k) {
    if (cn[k] <= 0) continue;
    SSCTRI(m.MMNST, m.SSZ.data(), cn[k], RXINC4.DRCMEM, RXINC4.RCMEM.data(), 1, &RXINC4.ICMEM(k + 1), ERRMES);
    if (!traced(N, ERRMES)) return;
  }
  KMST(KIND, UNIT, SETNO, RF, FSTPAS, SERTAB, ERRMES);
  traced(N, ERRMES);
}

// Works in four steps: check the record, find the size, place the set in STEL, make or read its
// names. With "km" SETNO is input and the record must carry that number; otherwise it is output,
// taken from the record. SSZ is set once the size has passed its checks, so an error found earlier
// leaves the old size, while one found among the names leaves the new size in place.
void KMST(std::string_view KIND, int32_t UNIT, int32_t& SETNO, ReadFile& RF, bool FSTPAS, bool SERTAB,
          std::string& ERRMES) {
  StatementsFrom statements(UNIT);
  const char* N = "KMST";
  Rxinc5& m = RXINC5;
  const bool km = KIND == "km";
  if (km && !read_marker(UNIT, "st", "E-Expected ST", N, ERRMES)) return;
  // The last field starts at byte 70 and takes 4 bytes, which is why at least 74 are demanded
  // before the reads below.
  StmtRecord r;
  if (!read_stmt_record(UNIT, r, 74, N, ERRMES)) return;
  const int32_t n1 = r.i4_at(4);
  const std::string name = r.text_at(8, 12);
  const int32_t bound = r.i4_at(20);
  const char type = r.text_at(24, 1)[0], szst = r.text_at(25, 1)[0], elst = r.text_at(26, 1)[0];
  const int32_t fileno = r.i4_at(27);
  const std::string header = r.text_at(31, 4);
  const int32_t start = r.i4_at(35), end = r.i4_at(39), szcn = r.i4_at(43), iscn = r.i4_at(47), iecn = r.i4_at(51);
  const std::string stem = r.text_at(55, 6);
  const char iscomp = r.text_at(61, 1)[0];
  // The meaning of s2 depends on setcnd: with zero it is the second operand set, otherwise it is
  // the subset whose map holds the marks of the condition. Its range is tested against NUMST or
  // NUMSS accordingly.
  const int32_t s1 = r.i4_at(62), s2 = r.i4_at(66), setcnd = r.i4_at(70);

  // Every letter of the record has a meaning (an element source other than
  // those named makes no names here); a byte that is no printable
  // character is no letter.
  const std::pair<const char*, char> letters[] = {{"TYPE", type}, {"SZST", szst}, {"ELST", elst}, {"ISCOMP", iscomp}};
  for (const auto& [tag, c] : letters) {
    if (flag_letter(c)) continue;
    damaged(N, UNIT, no_letter("set", n1, tag, c), std::string("E-Unexpected ") + tag, ERRMES);
    return;
  }
  // The size step below looks at iscomp and setcnd before it looks at type, so a set made from
  // others has to be of type 'n' by then.
  if ((iscomp != ' ' || setcnd != 0) && type != 'n') {
    damaged(N, UNIT, "a set record of it is of no known kind", "E-Unexpected ISCOMP/SETCND,TYPE", ERRMES);
    return;
  }
  if (km) {
    if (n1 != SETNO) {
      damaged(N, UNIT, "a set record of it is not the one its place announces", "E-Unexpected N1", ERRMES);
      return;
    }
  } else {
    SETNO = n1;
  }
  if (!set_ok("set record", SETNO, N, ERRMES)) return;
  // What the record says of its set and the sets it is made from agrees
  // with the set and subset tables of the model (the Auxiliary Table
  // file): the set's name and kind, the file and header of its names, sets
  // made from earlier sets, a condition's marks in the map of the subset
  // that is this set in the set tested.
  if (km) {
    // own describes something wrong within the record, blamed on the Statement file alone; why and
    // table hold the two sides of a disagreement. The first test that fails decides. Where a
    // table's extent does not reach the entry, the comparison with it is left out.
    std::string own, why, table;
    const std::string set = "the record of set " + std::to_string(SETNO) + " of the Statement file";
    const bool operands =
        iscomp == 'c' || iscomp == 'u' || iscomp == 'i' || elst == 'C' || elst == 'U' || elst == 'I';
    if (!same_model_name(name, m.STNM(SETNO))) {
      why = set + " names it '" + shown_text(trim_right(name)) + "'";
      table = table_holds("STNM", SETNO, m.STNM(SETNO));
    } else if (SETNO <= m.STTP.extent() && type != m.STTP(SETNO)) {
      why = set + " gives it the kind '" + shown_text(std::string(1, type)) + "'";
      table = table_holds("STTP", SETNO, std::string(1, m.STTP(SETNO)));
    } else if (type == 'n' && elst == 'r' && SETNO <= m.STELFN.extent() && SETNO <= m.STELHD.extent() &&
               fileno != m.STELFN(SETNO)) {
      why = set + " reads its names from file " + std::to_string(fileno);
      table = table_holds("STEF", SETNO, m.STELFN(SETNO));
    } else if (type == 'n' && elst == 'r' && SETNO <= m.STELHD.extent() && !same_header(header, m.STELHD(SETNO))) {
      why = set + " reads its names at header '" + shown_text(header) + "'";
      table = table_holds("STEH", SETNO, m.STELHD(SETNO));
    } else if (type == 'i' && SETNO <= m.STISIN.extent() && SETNO <= m.STIEIN.extent() &&
               SETNO <= m.STISCN.extent() && SETNO <= m.STIECN.extent() && SETNO <= m.STISTM.extent() &&
               (start != m.STISIN(SETNO) || end != m.STIEIN(SETNO) || iscn != m.STISCN(SETNO) ||
                iecn != m.STIECN(SETNO) || !equal_trimmed(stem, m.STISTM(SETNO)))) {
      why = set + " gives its integer range as " + std::to_string(start) + " to " + std::to_string(end) +
            " (coefficients " + std::to_string(iscn) + " and " + std::to_string(iecn) + ", stem '" +
            shown_text(trim_right(stem)) + "')";
      table = "entry " + std::to_string(SETNO) + " of the Table file's tables 'STSI', 'STEI', 'STIS', 'STIE' and " +
              "'STTM' gives it " + std::to_string(m.STISIN(SETNO)) + " to " + std::to_string(m.STIEIN(SETNO)) +
              " (coefficients " + std::to_string(m.STISCN(SETNO)) + " and " + std::to_string(m.STIECN(SETNO)) +
              ", stem '" + shown_text(trim_right(m.STISTM(SETNO))) + "')";
    } else if ((operands || setcnd != 0) && (s1 < 1 || s1 >= SETNO)) {
      own = "the record of set " + std::to_string(SETNO) + " in it makes it from set " + std::to_string(s1) +
            ", no earlier set";
    } else if (operands && setcnd == 0 && (s2 < 1 || s2 >= SETNO)) {
      own = "the record of set " + std::to_string(SETNO) + " in it makes it from set " + std::to_string(s2) +
            ", no earlier set";
    } else if (setcnd != 0 && (s2 < 1 || s2 > m.NUMSS || s2 > m.SSLTSN.extent() || s2 > m.SSBGSN.extent())) {
      own = "the record of set " + std::to_string(SETNO) + " in it takes its condition from subset " +
            std::to_string(s2) + ", which the model does not have";
    } else if (setcnd != 0 && (m.SSLTSN(s2) != SETNO || m.SSBGSN(s2) != s1)) {
      why = set + " takes its condition from subset " + std::to_string(s2) + " as set " + std::to_string(SETNO) +
            " in set " + std::to_string(s1);
      table = "entry " + std::to_string(s2) + " of the Table file's tables 'SSLS' and 'SSBS' makes it set " +
              std::to_string(m.SSLTSN(s2)) + " in set " + std::to_string(m.SSBGSN(s2));
    }
    if (!own.empty()) {
      damaged(N, UNIT, own, "E-Unexpected N1", ERRMES);
      return;
    }
    if (!why.empty()) {
      disagree(N, UNIT, why, table, "E-Unexpected N1", ERRMES);
      return;
    }
  }
  // By here the record has been read and checked, so a pass that makes no set can leave. A first
  // pass goes on while MEMFIX is 0, a later one in the preliminary step.
  if (!FSTPAS && !KMRUN.PRELIM) return;
  if (FSTPAS && KMRUN.MEMFIX != 0) return;
  if (bound != m.SZUB(SETNO)) {
    disagree(N, UNIT,
             "the record of set " + std::to_string(SETNO) + " of the Statement file gives it the size " +
                 std::to_string(bound),
             table_holds("SZUB", SETNO, m.SZUB(SETNO)), "E-SZUB0 problem", ERRMES);
    return;
  }
  WQTO1("Set '%t'", name, 0, ERRMES);
  if (!traced(N, ERRMES)) return;

  // A set made from other sets needs their names only where its own names,
  // or the size of a union or intersection, come from them: the complement
  // of sets without names takes its size from theirs alone.
  const bool from_sets = iscomp != ' ' || setcnd != 0 || elst == 'C' || elst == 'U' || elst == 'I' || elst == 'F';
  if (from_sets) {
    if (!set_ok("first set", s1, N, ERRMES)) return;
    if (setcnd == 0 && !set_ok("second set", s2, N, ERRMES)) return;
  }
  // The complement of sets whose names were unknown when it was declared
  // (those of the model, read at run time) gets its names here when both
  // sets have them by now: the first set's names not in the second.
  const bool complement_named =
      iscomp == 'c' && elst != 'C' && setcnd == 0 && has_names(s1) && has_names(s2);
  // A union or intersection needs the names of its operands even when it gets none itself, because
  // its size depends on how many names the two share.
  const bool by_names = elst == 'C' || elst == 'U' || elst == 'I' || elst == 'F' || iscomp == 'u' ||
                        iscomp == 'i' || complement_named;
  if (by_names) {
    if (!names_in_store(UNIT, s1, N, ERRMES)) return;
    if (setcnd == 0 && !names_in_store(UNIT, s2, N, ERRMES)) return;
  }
  int64_t size = 0;
  int32_t F = 0;
  int64_t names_on_file = 0;
  int32_t base = 0;
  // The order of the branches counts: iscomp first, then setcnd, and the record's own size source
  // last. A complement is sized by subtraction, so 8 and 3 elements give 5. That is right when the
  // second set lies inside the first, which the count of names confirms further down if names are
  // made.
  if (iscomp == 'c') {
    size = int64_t{m.SSZ(s1)} - m.SSZ(s2);
  } else if (iscomp == 'u' || iscomp == 'i') {
    size = 0;
  } else if (setcnd != 0) {
    if (s2 < 1 || s2 > m.NUMSS) {
      aux_range_error("Auxiliary Statement", "condition subset", 1, s2, 1, m.NUMSS, ERRMES);
      return PERETM(N, ERRMES);
    }
    // The map of the condition has one entry for each element of s1, so all nt entries from base
    // on must lie in SSMP.
    base = m.SSMPST(s2);
    const int32_t nt = m.SSZ(s1);
    if (base < 1 || int64_t{base} + nt - 1 > RXINC6.DSSMP) {
      internal(N, "E-ELPOS problem", ERRMES);
      return;
    }
    int32_t* mp = &RXINC6.SSMP(base);
    int32_t count = 0;
    for (int32_t k = 0; k < nt; ++k)
      if (mp[k] == 1) ++count;
    // Turns marks into positions in the same memory: 0 1 0 1 1 gets 2 4 5 at its front, and the
    // loop after the check clears the rest to give 2 4 5 0 0. j cannot pass k, so a mark is read
    // before its entry is written over.
    int32_t j = 0;
    for (int32_t k = 0; k < nt; ++k)
      if (mp[k] == 1) mp[j++] = k + 1;
    if (j != count) {
      internal(N, "E-ELPOS problem", ERRMES);
      return;
    }
    for (int32_t k = count; k < nt; ++k) mp[k] = 0;
    size = count;
    // The preliminary step adds the true number of elements to the map entries in use; outside it
    // the upper bound is added.
    KMRUN.NSSMP += KMRUN.PRELIM ? count : bound;
  } else if (type == 'n' && szst == 'f') {
    size = bound;
  } else if (type == 'n' && szst == 'c') {
    if (szcn <= 0) {
      damaged(N, UNIT, "a set record of it sizes a set by a coefficient it does not give", "E-Unexpected SZCN", ERRMES);
      return;
    }
    // SSST has put the value of the size coefficient here before calling.
    size = RXINC4.ICMEM(1);
  } else if (type == 'n' && szst == 'e') {
    size = 0;  // from the file below
  } else if (type == 'i' && elst == 'f') {
    size = bound;
  } else if (type == 'i' && elst == 'i') {
    // An end of the range is a constant plus, where given, a coefficient: -1 with a coefficient of
    // 10 gives 9, so a range from 0 has 10 elements. The sums are formed in 64 bits and must fit
    // 32, because F and the element numbers are 32-bit. A last number below the first gives size
    // 0.
    int64_t f = start + (iscn > 0 ? int64_t{RXINC4.ICMEM(2)} : 0);
    int64_t l = end + (iecn > 0 ? int64_t{RXINC4.ICMEM(3)} : 0);
    if (f < INT32_MIN || f > INT32_MAX || l < INT32_MIN || l > INT32_MAX) {
      internal(N, "E-ISTEM too long", ERRMES);
      return;
    }
    F = static_cast<int32_t>(f);
    size = std::max<int64_t>(0, l - f + 1);
    if (szst == 'f' && size != bound) {
      damaged(N, UNIT, "a set record of it gives a fixed set a size other than its bound", "E-Size and Max size expected equal", ERRMES);
      return;
    }
    // An extra statement's range whose ends hang on coefficients is held to
    // the limit of every set an extra statement makes.
    if (!km && size > kMaxExtraSetElements) {
      std::string e;
      WQTO2(R"(\n Intertemporal set '%t' would have %i elements,)", R"( but a set may have at most %i elements.)", name,
            " ", static_cast<int32_t>(std::min<int64_t>(size, INT32_MAX)), kMaxExtraSetElements, e);
      user(N, "E-Intertemporal set too large", ERRMES);
      return;
    }
  } else {
    damaged(N, UNIT, "a set record of it is of no known kind", "E-Unexpected TYPE, SZST and/or ELST", ERRMES);
    return;
  }

  // For szst 'e' the file decides the size. Otherwise the number of names on it is kept and
  // compared with sz after the names have been read.
  if (type == 'n' && elst == 'r') {
    open_read_file(fileno, RF, ERRMES);
    if (!traced(N, ERRMES)) return;
    HAHMD1(RF.RDUN, header, names_on_file, ERRMES);
    if (!traced(N, ERRMES)) return;
    if (szst == 'e') size = names_on_file;
  }
  // c is the number of shared names. With 4 and 3 elements and 2 shared, the intersection has 2
  // and the union 4 + 3 - 2 = 5.
  if (iscomp == 'i' || iscomp == 'u') {
    int64_t c = 0;
    for (int32_t k = 1; k <= m.SSZ(s1); ++k)
      if (find_in(stel(m.ELAD(s1) + k - 1), s2) > 0) ++c;
    size = iscomp == 'i' ? c : int64_t{m.SSZ(s1)} + m.SSZ(s2) - c;
  }
  // A size coefficient or bound below zero ends here, and so does a complement whose second set is
  // the larger, such as 3 - 5 = -2.
  if (size < 0) {
    std::string e;
    WQTO1(R"(\n Error in specifying size of set '%t'.)", name, 0, e);
    WQTO(" Specified set size is negative.", e);
    user(N, "E-Unexpected set size", ERRMES);
    return;
  }
  if (size > INT32_MAX) {
    user(N, "E-Unexpected set size", ERRMES);
    return;
  }
  const int32_t sz = static_cast<int32_t>(size);
  m.SSZ(SETNO) = sz;

  // True where this statement puts names into STEL; for other element sources this set's ELAD
  // stays as it is.
  const bool made =
      elst == 'r' || elst == 'i' || elst == 'C' || elst == 'U' || elst == 'I' || elst == 'F' || complement_named;
  // Keeps the names in STEL in order of set number. The set goes behind the names placed so far,
  // unless a later set already has a place: then it takes over the place of the first such set, s,
  // and the later ones move up by sz entries.
  if (KMRUN.PRELIM && made) {
    m.ELAD(SETNO) = KMRUN.NSTEL + 1;
    if (!grow_stel(int64_t{KMRUN.NSTEL} + sz, N, ERRMES)) return;
    KMRUN.NSTEL += sz;
    int32_t s = 0;
    for (int32_t t = SETNO + 1; t <= m.NUMST; ++t)
      if (m.ELAD(t) > 0) {
        s = t;
        break;
      }
    if (s > 0 && sz > 0) {
      m.ELAD(SETNO) = m.ELAD(s);
      // Goes from the last set down to s, and within a set from the last name to the first, so
      // that no name is written over before it has moved. With sz = 3, a set with SZUB 4 at entry
      // 21 moves from 21-24 to 24-27, and the new set gets 21-23.
      for (int32_t t = m.NUMST; t >= s; --t) {
        if (m.ELAD(t) <= 0) continue;
        // The move covers SZUB(t) entries, which may be more than the growth by NSTEL provides
        // for, so the end of the target is tested on its own.
        if (!check_le(int64_t{m.ELAD(t)} + m.SZUB(t) - 1 + sz, RXINC3.MMEL, "E 1 101", N, ERRMES)) return;
        for (int32_t j = m.SZUB(t) - 1; j >= 0; --j) stel(m.ELAD(t) + j + sz) = stel(m.ELAD(t) + j);
        m.ELAD(t) += sz;
      }
    } else if (s > 0) {
      m.ELAD(SETNO) = m.ELAD(s);
    }
  }
  // Outside the preliminary step no place was given above, so ELAD must hold one already; a set of
  // size 0 needs none.
  const int32_t at = m.ELAD(SETNO);
  if (made && at < 1 && sz > 0) {
    check_failed(N, "E 1 101", ERRMES);
    return;
  }

  if (type == 'i' && elst == 'i') {
    int32_t ls = 0;
    KLSLL(stem, ls, ERRMES);
    if (!traced(N, ERRMES)) return;
    // A blank stem counts as length 0, whatever KLSLL gave.
    if (is_blank(stem)) ls = 0;
    auto p10 = [](int e) {
      int64_t v = 1;
      for (int k = 0; k < e; ++k) v *= 10;
      return v;
    };
    bool brackets;
    // A name has 12 characters, and two go to the brackets if they can be spared. A stem of 6
    // leaves 10 - 6 = 4 digits, so up to 9999 elements get brackets, and more, up to 999999, go
    // without. The test is on the number of elements, not on the numbers themselves, so a long
    // number can still overrun the 12 characters; cut records that.
    if (sz <= p10(10 - ls) - 1)
      brackets = true;
    else if (sz <= p10(12 - ls) - 1)
      brackets = false;
    else {
      internal(N, "E-ISTEM too long", ERRMES);
      return;
    }
    if (!grow_stel(int64_t{at} + sz - 1, N, ERRMES)) return;
    bool cut = false;
    for (int32_t k = 0; k < sz; ++k) {
      std::string digits;
      int32_t len = 0;
      WQAITC(F + k, digits, len, ERRMES);
      if (!traced(N, ERRMES)) return;
      std::string full = stem.substr(0, static_cast<size_t>(ls)) + (brackets ? "[" : "") +
                         std::string(trim_right(digits)) + (brackets ? "]" : "");
      if (full.size() > 12) cut = true;
      if (!check_le(int64_t{at} + k, RXINC3.MMEL, "E 1 101", N, ERRMES)) return;
      stel(at + k) = fixed(full, 12);
    }
    // Cut names may still differ, and then they are kept as they are. With a stem of 6 and the
    // numbers 123450 to 123459, though, each name loses its last digit and closing bracket, all
    // ten become equal, and the set is refused.
    if (cut) {
      std::set<std::string> seen;
      for (int32_t k = 0; k < sz; ++k)
        if (!seen.insert(stel(at + k)).second) {
          std::string e;
          WQTO1(R"(\n \%\% Element names of set '%t' become equal when cut to 12 characters.)", name, 0, e);
          user(N, "E-Intertemporal element names not distinct", ERRMES);
          return;
        }
    }
  }
  // KMISS subtracts two of these first numbers to find where one integer range lies in another, so
  // F has to outlive this call.
  m.STIST(SETNO) = (type == 'i' && elst == 'i') ? F : 0;

  if (elst == 'C' || elst == 'U' || elst == 'I' || elst == 'F' || complement_named) {
    if (!grow_stel(int64_t{at} + sz - 1, N, ERRMES)) return;
    int32_t cnt = 0;
    // Writes the next name, unless that would pass the end of the store. cnt ends as the number of
    // names made, which the branches for complement, union and intersection compare with the size
    // found earlier.
    auto put = [&](const std::string& nm, const char* code) {
      if (!check_le(int64_t{at} + cnt, RXINC3.MMEL, code, N, ERRMES)) return false;
      stel(at + cnt) = nm;
      ++cnt;
      return true;
    };
    // Copies are taken first: the source sets may lie above the new set.
    std::vector<std::string> a, b;
    for (int32_t k = 1; k <= m.SSZ(s1); ++k) a.push_back(stel(m.ELAD(s1) + k - 1));
    // For 'F' s2 is a subset number, so there is no second list of names to take.
    if (elst != 'F')
      for (int32_t k = 1; k <= m.SSZ(s2); ++k) b.push_back(stel(m.ELAD(s2) + k - 1));
    auto in = [&](const std::string& nm, const std::vector<std::string>& v) {
      for (const auto& x : v)
        if (same_name(nm, x)) return true;
      return false;
    };
    // What is left keeps the order of the first set. If the second set has a name the first lacks,
    // too few names drop out: sizes 5 and 2 with one shared name give sz = 3 but cnt = 4, and
    // TSTEQI reports it.
    if (elst == 'C' || complement_named) {
      if (iscomp != 'c') {
        internal(N, "E-Expect ISCOMP true", ERRMES);
        return;
      }
      for (const auto& x : a)
        if (!in(x, b) && !put(x, "E 1 101")) return;
      TSTEQI(cnt, sz, "E 1 240", ERRMES);
    } else if (elst == 'U') {
      // The first set's names come first, in their order, followed by those of the second that the
      // first does not have.
      for (const auto& x : a)
        if (!put(x, "E 1 102")) return;
      for (const auto& x : b)
        if (!in(x, a) && !put(x, "E 1 103")) return;
      TSTEQI(cnt, sz, "E 1 340", ERRMES);
    } else if (elst == 'I') {
      for (const auto& x : a)
        if (in(x, b) && !put(x, "E 1 104")) return;
      TSTEQI(cnt, sz, "E 1 440", ERRMES);
    } else {
      // base gets its value in the condition branch of the size step, so without setcnd there is
      // no map to read from.
      if (setcnd == 0) {
        internal(N, "E-Expect SETCND", ERRMES);
        return;
      }
      // Reads the positions left by the size step: from 2 4 5 0 0 it takes the second, fourth and
      // fifth names of s1 and passes over the zeros.
      for (int32_t k = 0; k < m.SSZ(s1); ++k) {
        int32_t p = RXINC6.SSMP(base + k);
        if (p <= 0) continue;
        if (p > m.SSZ(s1)) {
          internal(N, "E-ELPOS problem", ERRMES);
          return;
        }
        if (!put(a[static_cast<size_t>(p - 1)], "E 1 101")) return;
      }
    }
    if (is_error(ERRMES)) return PERETM(N, ERRMES);
  }

  // A set of an extra statement is labelled by its names exactly when it
  // has them in STEL: start-up marked every set without listed names as
  // known, before this statement could say whether it makes any.
  if (!km) m.STELST(SETNO) = made || elst == 'f' ? 'k' : 'u';

  // Reading has to wait until the set is placed, since GETCVN is given STEL itself and the entry
  // to start at.
  if (type == 'n' && elst == 'r') {
    if (names_on_file > INT32_MAX) {
      user(N, "E-Unexpected number of names", ERRMES);
      return;
    }
    const int32_t nf = static_cast<int32_t>(names_on_file);
    if (nf > 0) {
      if (at < 1) {
        check_failed(N, "E 1 101", ERRMES);
        return;
      }
      if (!grow_stel(int64_t{at} + nf - 1, N, ERRMES)) return;
      int32_t count = 0, len = 0;
      std::string ln;
      GETCVN(RF.RDUN, header, RXINC3.STEL.v, RXINC3.MMEL, at, count, len, ln, ERRMES);
      if (!traced(N, ERRMES)) return;
      TSTEQI(count, nf, "E 1 642", ERRMES);
      if (is_error(ERRMES)) return name_unit_file(RF.RDUN, 0), PERETM(N, ERRMES);
      // A file may hold names shorter than 12 characters. For length 8 the characters 8 to 11 of
      // an entry, counted from 0, are blanked, so that nothing the entry held before stays in the
      // name.
      if (len < 12)
        for (int32_t k = 0; k < nf; ++k) stel(at + k).replace(static_cast<size_t>(len), static_cast<size_t>(12 - len), 12 - static_cast<size_t>(len), ' ');
    }
    if (szst != 'e' && nf != sz) {
      std::string e;
      WQTO2(R"(\n  At header '%s' expected %i)", " names but found %i.", header, " ", sz, nf, e);
      name_unit_file(RF.RDUN, 0);
      user(N, "E-Unexpected number of names", ERRMES);
      return;
    }
    // Element-name rules.
    for (int32_t k = 1; k <= sz; ++k) {
      const std::string& nm = stel(at + k - 1);
      // Trailing blanks are padding and come off first, so a blank found in what is left stands
      // inside the name or in front of it.
      std::string_view sig = trim_right(nm);
      std::string e;
      if (sig.empty()) {
        WQTO2(R"(\n  Element name number %i is all blanks.)", R"(\n  This is not allowed.)", " ", " ", k, 0, e);
        name_unit_file(RF.RDUN, 0);
        user(N, "E-One name blank", ERRMES);
        return;
      }
      if (sig.find(' ') != std::string_view::npos) {
        WQTOG('t', 0, R"(\n Element number %i "%t" has a space in its name.)", R"(\n  This is not allowed.)", R"(\x)",
              nm, " ", " ", k, 0, 0.0f, 0.0f, e);
        name_unit_file(RF.RDUN, 0);
        user(N, "E-Space inside element name", ERRMES);
        return;
      }
      // With SERTAB set a name must start with a letter and go on with letters, digits, "_" or
      // "@". It is put into lower case first, so that one list of characters serves both cases.
      if (SERTAB) {
        int32_t isl = 0;
        WQISLT(sig[0], isl);
        bool bad = false;
        if (isl == 0) {
          WQTOG('t', 0, R"(\n Element number %i "%t" does not begin with a letter.)", R"(\n  This is normally not allowed.)",
                R"(\x)", nm, " ", " ", k, 0, 0.0f, 0.0f, e);
          bad = true;
        } else {
          std::string low(sig);
          KLTRCS(low, "LOWER", e);
          const std::string ok = "abcdefghijklmnopqrstuvwxyz0123456789_@";
          for (char c : low)
            if (ok.find(c) == std::string::npos) {
              WQTOG('t', 0, R"(\n Element number %i "%t" contains character "%t".)",
                    R"(\n  Normally characters must be letters, digits, "_" or "@".)", R"(\x)", nm, std::string(1, c),
                    " ", k, 0, 0.0f, 0.0f, e);
              bad = true;
              break;
            }
        }
        if (bad) {
          WQTOG('t', 0, R"(\n If you wish to use this element name, add the statement)",
                R"(\n   "set elements read style = flexible ;" \n%s)", R"(\x)", " to your Command file", " ", " ", 0, 0,
                0.0f, 0.0f, e);
          name_unit_file(RF.RDUN, 0);
          user(N, "E-Illegal element name (KELVO style)", ERRMES);
          return;
        }
      }
      // Compares a name with those after it, so a pair is met once and the message gives the lower
      // number first.
      for (int32_t j = k + 1; j <= sz; ++j)
        if (same_name(nm, stel(at + j - 1))) {
          WQTOG('t', 0, R"(\n  Element numbers %i and %i are the same '%t' %s.)", R"(\n  This is not allowed.)",
                R"(\x)", nm, "(ignoring case)", " ", k, j, 0.0f, 0.0f, e);
          name_unit_file(RF.RDUN, 0);
          user(N, "E-Duplicate names", ERRMES);
          return;
        }
    }
  }
}

}  // namespace novek

namespace novek {

namespace {

// Common start of the subset executors: the marker for "km", the record
// (at least NEED bytes); false when the statement ends here (an error, or
// outside the preliminary step).
bool subset_start(std::string_view KIND, int32_t UNIT, size_t NEED, StmtRecord& r, std::string_view N,
                  std::string& ERRMES, bool& done) {
  done = false;
  if (KIND != "km" && KIND != "rx") return internal(N, "E-Unexpected CALLER", ERRMES);
  if (KIND == "km" && !read_marker(UNIT, "ss", "E-Expected SS", N, ERRMES)) return false;
  if (!read_stmt_record(UNIT, r, NEED, N, ERRMES)) return false;
  // The caller gets false here just as for an error; done tells the two apart. The record has been
  // read by now, whichever pass this is.
  if (!KMRUN.PRELIM) {
    done = true;
    return false;
  }
  return true;
}

// The names come from the record, so the text can be made before the set numbers have been
// checked.
bool as_subset_message(const std::string& s, const std::string& b, std::string_view N, std::string& ERRMES) {
  WQTOG('t', 0, "'%t' as a subset of '%t'", R"(\x)", R"(\x)", s, b, " ", 0, 0, 0.0f, 0.0f, ERRMES);
  return traced(N, ERRMES);
}

}  // namespace

// Gives subset SS its run of entries in SSMP, one for each element of the small set, whose size
// must be known by now. KMNISS and KMSSC refuse to fill a map that has no such run. A further call
// for the same subset changes nothing.
void reserve_subset_map(int32_t SS, std::string& ERRMES) {
  const char* N = "KMRSSM";
  Rxinc5& m = RXINC5;
  if (SS < 1 || SS > m.NUMSS) {
    internal(N, "E-Unexpected subset number", ERRMES);
    return;
  }
  if (m.SSMPST(SS) > 0) return;
  int32_t ns = m.SSZ(m.SSLTSN(SS));
  m.SSMPST(SS) = KMRUN.NSSMP + 1;
  KMRUN.NSSMP += ns;
  // An empty map still asks the store for one entry: with NSSMP = 10 and ns = 0 the map starts at
  // 11 and the store is asked for 11, while NSSMP stays 10. With ns = 4 NSSMP becomes 14, and 14
  // is asked for.
  KMINCP(KMRUN.NSSMP + std::max(1, ns) - ns, RXINC6.DSSMP, "DSSMP", ERRMES);
  traced(N, ERRMES);
}

// Fills a subset's map, in which entry k is the position in the big set of element k of the small
// one. For 'e' the positions are found by matching names, for 'n' they are read from a file, and
// 'f' leaves after the checks without touching a map.
void KMNISS(std::string_view KIND, int32_t UNIT, int32_t SSNO, ReadFile& RF, std::string& ERRMES) {
  StatementsFrom statements(UNIT);
  const char* N = "KMNISS";
  Rxinc5& m = RXINC5;
  StmtRecord r;
  bool done = false;
  if (!subset_start(KIND, UNIT, 49, r, N, ERRMES, done)) return;
  const int32_t n1 = r.i4_at(4), s = r.i4_at(8), b = r.i4_at(12);
  const char sstp = r.text_at(16, 1)[0];
  const int32_t fileno = r.i4_at(17);
  const std::string header = r.text_at(21, 4);
  if (!flag_letter(sstp)) {
    damaged(N, UNIT, no_letter("subset", n1, "SSTP", sstp), "E-Unexpected SSTP", ERRMES);
    return;
  }
  if (!as_subset_message(r.text_at(25, 12), r.text_at(37, 12), N, ERRMES)) return;
  if (n1 != SSNO) {
    damaged(N, UNIT, "a subset record of it is not the one its place announces", "E-Unexpected N1", ERRMES);
    return;
  }
  if (!set_ok("small set", s, N, ERRMES) || !set_ok("big set", b, N, ERRMES)) return;
  // The subset's two sets, and the names the record gives them, are those
  // of the subset table of the model (the Auxiliary Table file).
  if (KIND == "km" && SSNO >= 1 && SSNO <= m.NUMSS && SSNO <= m.SSLTSN.extent() && SSNO <= m.SSBGSN.extent()) {
    std::string why, table;
    const std::string subset = "the record of subset " + std::to_string(SSNO) + " of the Statement file";
    const std::string small = r.text_at(25, 12), big = r.text_at(37, 12);
    // The set numbers are compared before the names, so that the names are looked up for sets on
    // which both files agree.
    if (s != m.SSLTSN(SSNO) || b != m.SSBGSN(SSNO)) {
      why = subset + " makes set " + std::to_string(s) + " a subset of set " + std::to_string(b);
      table = "entry " + std::to_string(SSNO) + " of the Table file's tables 'SSLS' and 'SSBS' makes it set " +
              std::to_string(m.SSLTSN(SSNO)) + " in set " + std::to_string(m.SSBGSN(SSNO));
    } else if (sstp == 'n' && SSNO <= m.SSENFN.extent() && fileno != m.SSENFN(SSNO)) {
      why = subset + " reads its map from file " + std::to_string(fileno);
      table = table_holds("SSEF", SSNO, m.SSENFN(SSNO));
    } else if (sstp == 'n' && SSNO <= m.SSENHD.extent() && !same_header(header, m.SSENHD(SSNO))) {
      why = subset + " reads its map at header '" + shown_text(header) + "'";
      table = table_holds("SSEH", SSNO, m.SSENHD(SSNO));
    } else if (!same_model_name(small, m.STNM(s))) {
      why = subset + " names its set " + std::to_string(s) + " '" + shown_text(trim_right(small)) + "'";
      table = table_holds("STNM", s, m.STNM(s));
    } else if (!same_model_name(big, m.STNM(b))) {
      why = subset + " names its set " + std::to_string(b) + " '" + shown_text(trim_right(big)) + "'";
      table = table_holds("STNM", b, m.STNM(b));
    }
    if (!why.empty()) {
      disagree(N, UNIT, why, table, "E-Unexpected N1", ERRMES);
      return;
    }
  }
  if (sstp == 'f') return;
  if (sstp != 'e' && sstp != 'n') {
    damaged(N, UNIT,
            "the record of subset " + std::to_string(SSNO) + " in it holds '" + shown_text(std::string(1, sstp)) +
                "' for SSTP, none of 'e', 'n' and 'f'",
            "E-Unexpected SSTP", ERRMES);
    return;
  }
  // Names are matched only for a map made by names.
  if (sstp == 'e' && (!names_in_store(UNIT, s, N, ERRMES) || !names_in_store(UNIT, b, N, ERRMES))) return;
  if (SSNO < 1 || SSNO > m.MMNSS || m.SSMPST(SSNO) <= 0) {
    internal(N, "E-Expect SSMPST(SSNO) > 0", ERRMES);
    return;
  }
  const int32_t at = m.SSMPST(SSNO), ns = m.SSZ(s);
  // The reserved map lies in the store (an empty map keeps one entry).
  INCPAR(int64_t{at} + std::max(ns, 1) - 1, RXINC6.DSSMP, "DSSMP", ERRMES);
  if (!traced(N, ERRMES)) return;
  // The address into SSMP is taken after INCPAR has seen to the size of the store. ns is passed
  // both as the number of elements and as the room for them.
  if (sstp == 'e')
    KMSSEL(s, b, ns, &RXINC6.SSMP(at), ERRMES);
  else
    KMSSEN(fileno, RF, header, ns, m.SSZ(b), ns, &RXINC6.SSMP(at), ERRMES);
  traced(N, ERRMES);
}

// Chooses the executor by the small set: an integer range gets an offset (KMISS), a set marked 'C'
// a map of what remains (KMSSC), another set a map by names or from a file (KMNISS). The choice
// rests on the model tables, because the record has not been read yet. If they do not reach the
// set, KMNISS takes the statement and its checks decide.
void subset_statement(int32_t UNIT, int32_t SSNO, ReadFile& RF, std::string& ERRMES) {
  const Rxinc5& m = RXINC5;
  const int32_t s = SSNO >= 1 && SSNO <= m.NUMSS && SSNO <= m.SSLTSN.extent() ? m.SSLTSN(SSNO) : 0;
  const bool known = s >= 1 && s <= m.NUMST && s <= m.STTP.extent() && s <= m.STELST.extent();
  if (known && m.STTP(s) == 'i')
    KMISS("km", UNIT, SSNO, ERRMES);
  else if (known && m.STELST(s) == 'C')
    KMSSC("km", UNIT, SSNO, s, ERRMES);
  else
    KMNISS("km", UNIT, SSNO, RF, ERRMES);
}

// Needs the names of both sets in STEL. It stops at the first name of S that B lacks; the map
// entries before that one are written by then.
void KMSSEL(int32_t S, int32_t B, int32_t DIMMAP, int32_t* MAP, std::string& ERRMES) {
  const char* N = "KMSSEL";
  Rxinc5& m = RXINC5;
  if (DIMMAP < m.SSZ(S)) {
    user(N, "E-DIMMAP is too small", ERRMES);
    return;
  }
  for (int32_t k = 1; k <= m.SSZ(S); ++k) {
    const std::string& nm = stel(m.ELAD(S) + k - 1);
    int32_t found = 0, index = 0;
    GICFD(nm, RXINC3.STEL.v, m.ELAD(B), m.SSZ(B), found, index, ERRMES);
    if (!traced(N, ERRMES)) return;
    if (found != 0) {
      // GICFD gives a place in STEL, not in the set: with B at entry 21, place 23 becomes position
      // 3.
      MAP[k - 1] = index - m.ELAD(B) + 1;
      continue;
    }
    std::string e;
    WQTO1(R"(\n Must stop because set '%t' is not)", m.STNM(S), 0, e);
    WQTO1("  a subset of the set '%t'. This is because", m.STNM(B), 0, e);
    WQTO2("   element '%t' of set '%t' is not", R"(\x)", nm, m.STNM(S), 0, 0, e);
    WQTO1("    an element of set '%t'.", m.STNM(B), 0, e);
    user(N, "E-Subset declaration not satisfied", ERRMES);
    return;
  }
}

// Takes the map from an integer vector of NS values at HEADER, which must be distinct and between
// 1 and NB but may come in whatever order. They pass through a buffer and reach MAP after the last
// check, so an error leaves MAP as it was. ROOM must be at least NS.
void KMSSEN(int32_t FILE, ReadFile& RF, const std::string& HEADER, int32_t NS, int32_t NB, int32_t ROOM,
            int32_t* MAP, std::string& ERRMES) {
  const char* N = "KMSSEN";
  open_read_file(FILE, RF, ERRMES);
  if (!traced(N, ERRMES)) return;
  int32_t rows = 0, cols = 0, found = 0;
  std::string ln, dtype;
  // The shape is looked at before the values are read, so that a matrix or
  // a vector of another length is reported as such.
  FNDARR(RF.RDUN, HEADER, dtype, rows, cols, ln, found, ERRMES);
  if (!traced(N, ERRMES)) return;
  std::string e;
  // If the header is not found or holds another type, the tests on the shape are passed over and
  // the outcome is left to GETIVN.
  bool shape_known = found != 0 && dtype == "2I";
  if (shape_known && rows != 1 && cols != 1) {
    WQTO2(R"(\n  At header '%s' expected vector of %i integers but)", R"(\x)", HEADER, " ", NS, 0, e);
    WQTO2("   found a matrix of size %i by %i.", R"(\x)", " ", " ", rows, cols, e);
    user(N, "E-Matrix found when vector expected", ERRMES);
    return;
  }
  // A vector may lie as a row or as a column: 1 by 5 and 5 by 1 both have length 5.
  int32_t len = std::max(rows, cols);
  if (shape_known && len != NS) {
    WQTOG('t', 0, R"(\n  At header '%s' expected %i integers but found %i.)", R"(\x)", R"(\x)", HEADER, " ", " ", NS,
          len, 0.0f, 0.0f, e);
    user(N, "E-Size mismatch", ERRMES);
    return;
  }
  // One spare entry lets GETIVN take an empty map.
  std::vector<int32_t> buf(static_cast<size_t>(std::max(ROOM, 0)) + 1, 0);
  GETIVN(RF.RDUN, HEADER, std::span<int32_t>(buf), static_cast<int32_t>(buf.size()), 1, rows, cols, ln, ERRMES);
  if (!traced(N, ERRMES)) return;
  // Tests the shape again on what GETIVN returned, which covers the case where FNDARR gave none to
  // go by.
  if (rows != 1 && cols != 1) {
    user(N, "E-Matrix found when vector expected", ERRMES);
    return;
  }
  if (std::max(rows, cols) != NS) {
    user(N, "E-Size mismatch", ERRMES);
    return;
  }
  for (int32_t k = 0; k < NS; ++k)
    if (buf[static_cast<size_t>(k)] < 1 || buf[static_cast<size_t>(k)] > NB) {
      WQTOG('t', 0, R"(\n  At header '%s' expected numbers between one and %i)", R"(\n    but one is equal to %i.)",
            R"(\x)", HEADER, " ", " ", NB, buf[static_cast<size_t>(k)], 0.0f, 0.0f, e);
      user(N, "E-Value out of range", ERRMES);
      return;
    }
  // A strictly rising list cannot hold equal values, so the pairwise search is kept for other
  // lists. 2 5 3 is searched and passes, since its values are distinct.
  bool increasing = true;
  for (int32_t k = 1; k < NS; ++k)
    if (buf[static_cast<size_t>(k)] <= buf[static_cast<size_t>(k - 1)]) increasing = false;
  if (!increasing)
    for (int32_t k = 0; k < NS; ++k)
      for (int32_t j = k + 1; j < NS; ++j)
        if (buf[static_cast<size_t>(k)] == buf[static_cast<size_t>(j)]) {
          WQTO2(R"(\n  At header '%s' expected numbers to be distinct,but)", R"(\n   found two equal to %i.)", HEADER,
                " ", buf[static_cast<size_t>(k)], 0, e);
          user(N, "E-Values not distinct", ERRMES);
          return;
        }
  std::copy(buf.begin(), buf.begin() + NS, MAP);
}

// Fills the map of set LITSN in set a, where LITSN is what remains of a without the elements of
// rm. The chain lists the subsets whose maps lead from rm up to a. It works with positions alone,
// so the sets need no names, but the maps of the chain must have been filled before.
void KMSSC(std::string_view KIND, int32_t UNIT, int32_t SSNO, int32_t LITSN, std::string& ERRMES) {
  const char* N = "KMSSC";
  Rxinc5& m = RXINC5;
  StmtRecord r;
  bool done = false;
  if (!subset_start(KIND, UNIT, 16, r, N, ERRMES, done)) {
    // Outside the preliminary step the record is still checked for its chain.
    if (!done) return;
  }
  const int32_t a = r.i4_at(4), rm = r.i4_at(8), n = r.i4_at(12);
  // A record has 16 bytes, n chain entries of 4 and two names of 12: n = 2 needs 16 + 8 + 24 = 48.
  // A negative n is turned away first, as the cast to size_t would make it huge.
  if (n < 0 || r.b.size() < 16 + 4 * static_cast<size_t>(n) + 24) {
    damaged(N, UNIT, "a subset record of it gives a chain longer than the record", "E-NSSMAP problem", ERRMES);
    return;
  }
  if (done) return;
  std::vector<int32_t> chain(static_cast<size_t>(n));
  for (int32_t k = 0; k < n; ++k) chain[static_cast<size_t>(k)] = r.i4_at(16 + 4 * static_cast<size_t>(k));
  const size_t names = 16 + 4 * static_cast<size_t>(n);
  if (!as_subset_message(r.text_at(names, 12), r.text_at(names + 12, 12), N, ERRMES)) return;
  if (!set_ok("big set", a, N, ERRMES) || !set_ok("removed set", rm, N, ERRMES) ||
      !set_ok("new set", LITSN, N, ERRMES))
    return;
  if (SSNO < 1 || SSNO > m.NUMSS || m.SSMPST(SSNO) <= 0) {
    internal(N, "E-Expect SSMPST(SSNO) > 0", ERRMES);
    return;
  }
  INCPAR(int64_t{m.SSMPST(SSNO)} + m.SSZ(LITSN) - 1, RXINC6.DSSMP, "DSSMP", ERRMES);
  if (!traced(N, ERRMES)) return;
  for (int32_t t : chain)
    if (t < 1 || t > m.NUMSS || m.SSMPST(t) <= 0) {
      aux_range_error("Auxiliary Statement", "subset chain", 1, t, 1, m.NUMSS, ERRMES);
      return PERETM(N, ERRMES);
    }
  int32_t count = 0;
  const int32_t base = m.SSMPST(SSNO);
  // Carries element j of rm through the chain, one map after another, until it is a position in a.
  // With maps 1 3 and then 2 4 5, element 1 becomes 1 and then 2, element 2 becomes 3 and then 5,
  // so positions 2 and 5 of a drop out. An empty chain leaves j as it is.
  for (int32_t k = 1; k <= m.SSZ(a); ++k) {
    bool hit = false;
    for (int32_t j = 1; j <= m.SSZ(rm) && !hit; ++j) {
      int64_t v = j;
      for (int32_t t : chain) {
        int64_t at = int64_t{m.SSMPST(t)} - 1 + v;
        // A map entry below 1 is caught here when the next map would be indexed with it.
        if (v < 1 || at > RXINC6.DSSMP) {
          internal(N, "E-Subset chain out of range", ERRMES);
          return;
        }
        v = RXINC6.SSMP(at);
      }
      hit = v == k;
    }
    if (hit) continue;
    // Writing stops at the size of LITSN but counting goes on: if 4 positions remain for a set of
    // 3, three are written and TSTEQI compares 4 with 3.
    if (count < m.SSZ(LITSN)) RXINC6.SSMP(base + count) = k;
    ++count;
  }
  TSTEQI(count, m.SSZ(LITSN), "E 1 100", ERRMES);
  if (is_error(ERRMES)) PERETM(N, ERRMES);
}

// For a small set that is a consecutive run of the big one no map is needed: SSIOS holds how many
// elements of the big set come before it. With 'f' the offset is found by looking up the first
// name, with other letters from the first numbers in STIST.
void KMISS(std::string_view KIND, int32_t UNIT, int32_t SSNO, std::string& ERRMES) {
  const char* N = "KMISS";
  Rxinc5& m = RXINC5;
  StmtRecord r;
  bool done = false;
  if (!subset_start(KIND, UNIT, 41, r, N, ERRMES, done)) return;
  const int32_t n1 = r.i4_at(4), s = r.i4_at(8), b = r.i4_at(12);
  const char sstp = r.text_at(16, 1)[0];
  // "f" for sets of listed names, any other letter for sets of integer
  // ranges; a byte that is no printable character is no letter.
  if (!flag_letter(sstp)) {
    damaged(N, UNIT, no_letter("subset", n1, "SSTP", sstp), "E-Unexpected SSTP", ERRMES);
    return;
  }
  if (!as_subset_message(r.text_at(17, 12), r.text_at(29, 12), N, ERRMES)) return;
  if (n1 != SSNO || SSNO < 1 || SSNO > m.NUMSS) {
    damaged(N, UNIT, "a subset record of it is not the one its place announces", "E-N1 unexpected value", ERRMES);
    return;
  }
  if (!set_ok("small set", s, N, ERRMES) || !set_ok("big set", b, N, ERRMES)) return;
  if (sstp == 'f') {
    if (!names_in_store(UNIT, s, N, ERRMES) || !names_in_store(UNIT, b, N, ERRMES)) return;
    int32_t found = 0, index = 0;
    if (m.SSZ(s) > 0) GICFD(stel(m.ELAD(s)), RXINC3.STEL.v, m.ELAD(b), m.SSZ(b), found, index, ERRMES);
    if (!traced(N, ERRMES)) return;
    if (found == 0) {
      internal(N, "E-Element not found", ERRMES);
      return;
    }
    // Counted from 0, unlike the maps: with the big set at entry 21 and the name found at 23 the
    // offset is 2.
    m.SSIOS(SSNO) = index - m.ELAD(b);
    return;
  }
  // A range from 3 within one from 1 has offset 2. The difference is taken in 64 bits, as first
  // numbers of opposite sign may lie too far apart for 32.
  int64_t off = int64_t{m.STIST(s)} - m.STIST(b);
  std::string e;
  if (off < 0) {
    WQTO2(R"(\n The first element of '%t' is not in '%t'.)", R"(\x)", m.STNM(s), m.STNM(b), 0, 0, e);
    user(N, "E-Not a subset", ERRMES);
    return;
  }
  // With offset 2 a small set of 4 ends at element 6 of the big set, which therefore needs at
  // least 6.
  if (m.SSZ(s) + off > m.SSZ(b)) {
    WQTO2(R"(\n The last element of '%t' is not in '%t'.)", R"(\x)", m.STNM(s), m.STNM(b), 0, 0, e);
    user(N, "E-Not a subset", ERRMES);
    return;
  }
  // The two tests above leave off between 0 and SSZ(b), so the cast keeps its value.
  m.SSIOS(SSNO) = static_cast<int32_t>(off);
}

}  // namespace novek
