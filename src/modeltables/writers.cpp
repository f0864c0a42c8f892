// Writers of coefficients and sets on GAMS-form, text and Header Array
// files, and the comment block ahead of a coefficient's values on a text
// data file.
#include "modeltables/writers.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "files/headerarray/haarrays.h"
#include "files/headerarray/hafile.h"
#include "runctl/arglist.h"
#include "runctl/arrays.h"
#include "runctl/errors.h"
#include "runctl/messages.h"
#include "runctl/text.h"
#include "runctl/textutil.h"
#include "textdata/textdata.h"

namespace novek {

namespace {

constexpr size_t kElementLength = 12;  // characters of an element name
constexpr size_t kGamsLine = 200;      // line buffer of the GAMS-form writers
constexpr size_t kCommentLine = 80;    // title and underline of the comment block


// Writes one message of a single piece with one string through the formatter.
bool put(const char* name, int32_t unit, std::string_view piece, std::string_view text, std::string& ERRMES) {
  // The formatter's outcome lands in ERRMES; on failure the caller's name is added to the trace
  // here, so callers just return on false.
  WQTOG('u', unit, piece, "\\x", "\\x", text, " ", " ", 0, 0, 0.0f, 0.0f, ERRMES);
  if (!is_error(ERRMES)) return true;
  PERET(name);
  return false;
}

// Number of sets every column of the set table has room for.
size_t table_rows(const SetTables& sets) {
  // The smallest of the four columns decides, so a set number that passes set_in_table can index
  // each of them.
  size_t n = sets.stnm().size();
  n = std::min(n, sets.STELST.size());
  n = std::min(n, sets.ssz().size());
  n = std::min(n, sets.elad().size());
  return n;
}

bool set_in_table(const SetTables& sets, int32_t s) {
  return s >= 1 && static_cast<size_t>(s) <= table_rows(sets);
}

// The element names of set s (each cut or padded to 12 characters), in
// stored order; false after an internal error when the set's place in the
// element store is out of the store.
bool element_names(const char* name, const SetTables& sets, int32_t s, std::vector<std::string>& names,
                   std::string& ERRMES) {
  // Needs a set number already passed by set_in_table, since the size and the place are indexed
  // unchecked.
  const int32_t size = sets.ssz()[static_cast<size_t>(s - 1)];
  const int64_t first = sets.elad()[static_cast<size_t>(s - 1)];
  const std::vector<std::string>& stel = sets.stel();
  // The place is 1-based and the sum is taken in 64 bits. With first 5 and size 3 the entries 4 to
  // 6 of the vector are read, so the store must hold at least 7. An empty set passes whatever its
  // place is.
  if (size < 0 || (size > 0 && (first < 1 || first - 1 + size > static_cast<int64_t>(stel.size())))) {
    internal_error(name, "E-Elements of the set outside the element store", ERRMES);
    return false;
  }
  names.clear();
  names.reserve(static_cast<size_t>(size));
  for (int32_t k = 0; k < size; ++k) names.push_back(fixed(stel[static_cast<size_t>(first - 1 + k)], kElementLength));
  return true;
}

// The element state check of the set writers: "k", else an internal error
// naming the state letter.
bool known_elements(const char* name, const SetTables& sets, int32_t s, std::string& ERRMES) {
  // The range test must come before STELST is indexed by the set number.
  if (!set_in_table(sets, s)) {
    internal_error(name, "E-SETNO problem", ERRMES);
    return false;
  }
  const char st = sets.STELST[static_cast<size_t>(s - 1)];
  if (st == 'k') return true;
  internal_error(name, std::string("E-Unexpected STELST ") + st, ERRMES);
  return false;
}

// A value in a field of 20 characters in exponent form with 12 digits after
// the decimal point and a signed exponent, as 0.150000000000E+01 for 1.5,
// right-aligned. False when the value cannot be converted.
bool exponent_field(double v, std::string& field) {
  std::string body;
  if (std::isnan(v)) {
    body = "NaN";
  } else if (std::isinf(v)) {
    body = v < 0 ? "-Infinity" : "Infinity";
  } else if (v == 0.0) {
    // Zero is set apart because the shift of the exponent below would turn it into E+01; a
    // negative zero loses its sign here.
    body = "0.000000000000E+00";
  } else {
    char buf[40];
    // One digit before the point and 11 after it give the 12 digits needed. For 1.5 the text is
    // 1.50000000000e+00: the digits become 150000000000, and moving the point one place left
    // raises the exponent from 0 to 1, which gives 0.150000000000E+01.
    const int n = std::snprintf(buf, sizeof buf, "%.11e", v);  // d.ddddddddddde+xx
    if (n <= 0 || static_cast<size_t>(n) >= sizeof buf) return false;
    std::string s(buf, static_cast<size_t>(n));
    const bool neg = s[0] == '-';
    if (neg) s.erase(0, 1);
    const size_t e = s.find('e');
    // After the sign is dropped, the digit, the point and 11 decimals put the 'e' at index 13; any
    // other layout, such as a different decimal mark, is refused.
    if (e == std::string::npos || e != 13 || s[1] != '.') return false;
    const std::string digits = s.substr(0, 1) + s.substr(2, 11);
    const long exp = std::strtol(s.c_str() + e + 1, nullptr, 10) + 1;
    const long mag = exp < 0 ? -exp : exp;
    char ex[8];
    // A three-digit exponent gives up its letter, +105 in place of E+105, so the exponent part
    // stays four characters and a negative value needs 19 of the 20.
    if (mag <= 99)
      std::snprintf(ex, sizeof ex, "E%c%02ld", exp < 0 ? '-' : '+', mag);
    else if (mag <= 999)
      std::snprintf(ex, sizeof ex, "%c%03ld", exp < 0 ? '-' : '+', mag);
    else
      return false;
    body = std::string(neg ? "-" : "") + "0." + digits + ex;
  }
  if (body.size() > 20) return false;
  field = std::string(20 - body.size(), ' ') + body;
  return true;
}

}  // namespace

// ---------------------------------------------------------------- KMWRIG

void KMWRIG(int32_t IUNIT, char DATTP, int32_t NDIM, const Dim7& D, std::span<const float> RVAL,
            std::span<const int32_t> IVAL, const std::string& CNAME, const Dim7& ARGSET,
            const SetTables& sets, int32_t ECHO, int32_t WITHDOM, const std::string& CLABEL,
            std::string& ERRMES) {
  static const char* kName = "KMWRIG";
  // All checks of the arguments, sets and extents come ahead of the first line written, so a call
  // refused by them leaves nothing on the unit.
  if (DATTP != 'r' && DATTP != 'i') return internal_error(kName, "E-Unexpected DATTP", ERRMES);
  if (NDIM < 0 || NDIM > 7) return internal_error(kName, "E-Unexpected NDIM", ERRMES);

  std::string line = NDIM == 0 ? "SCALAR" : "PARAMETER";
  line += ' ';
  line += std::string(trim_right(CNAME)).substr(0, 10);

  // The argument sets: each must be in the table with known elements; the
  // element names of every argument are quoted once here.
  Dim7 E{1, 1, 1, 1, 1, 1, 1};
  std::array<std::vector<std::string>, 7> quoted;
  if (NDIM > 0 && WITHDOM != 0) line += '(';
  for (int32_t i = 0; i < NDIM; ++i) {
    const int32_t s = ARGSET[static_cast<size_t>(i)];
    if (!set_in_table(sets, s)) return internal_error(kName, "E-SETNO problem", ERRMES);
    if (sets.STELST[static_cast<size_t>(s - 1)] != 'k')
      return internal_error(kName, "E-The elements of one of the sets have not been specified", ERRMES);
    if (WITHDOM != 0) {
      line += ' ';
      line += trim_right(sets.stnm()[static_cast<size_t>(s - 1)]);
      line += i + 1 < NDIM ? ',' : ')';
    }
    std::vector<std::string> names;
    if (!element_names(kName, sets, s, names, ERRMES)) return;
    // Trailing blanks go before the quotes are added, so the stored 12 characters of ab become
    // "ab" in quotes.
    for (std::string& n : names) n = "\"" + std::string(trim_right(n)) + "\"";
    E[static_cast<size_t>(i)] = static_cast<int32_t>(names.size());
    quoted[static_cast<size_t>(i)] = std::move(names);
  }

  // The values are seen with the declared extents; every argument's set
  // must fit its extent and the array must hold them all.
  const int64_t held = DATTP == 'r' ? static_cast<int64_t>(RVAL.size()) : static_cast<int64_t>(IVAL.size());
  int64_t declared = 1;
  std::array<int64_t, 7> stride{};
  for (size_t i = 0; i < 7; ++i) {
    // The division keeps the product from overflowing and bounds it by the array. With D 3, 4 and
    // then ones, 12 values pass (3 > 12 / 4 is false) while 11 fail (3 > 11 / 4 is true).
    // Arguments beyond NDIM have E = 1, so their D must be at least 1 too.
    if (D[i] < 0 || E[i] > D[i] || (D[i] > 0 && declared > held / D[i]))
      return internal_error(kName, "E-Array extents do not hold the sets", ERRMES);
    stride[i] = declared;
    declared *= D[i];
  }

  line += ' ';
  line += significant(CLABEL);
  line += " /";
  if (line.size() > kGamsLine) line.resize(kGamsLine);
  if (!put(kName, IUNIT, "\\n%t\\n", line, ERRMES)) return;

  // Value lines, first index fastest.
  bool any = true;
  // One empty argument set means there is no element at all, so the declaration is followed
  // directly by the closing "/;".
  for (size_t i = 0; i < 7; ++i)
    if (E[i] < 1) any = false;
  int64_t written = 0;
  std::array<int32_t, 7> idx{1, 1, 1, 1, 1, 1, 1};
  std::string field;
  while (any) {
    // The offset uses the declared extents and not the set sizes, since a set may be smaller than
    // its extent. With D 3, 4 the strides are 1 and 3, so element (2,3) is at 1 * 1 + 2 * 3 = 7.
    int64_t at = 0;
    bool last = true;
    for (size_t i = 0; i < 7; ++i) {
      at += static_cast<int64_t>(idx[i] - 1) * stride[i];
      if (idx[i] != E[i]) last = false;
    }
    const float value = DATTP == 'r' ? RVAL[static_cast<size_t>(at)]
                                     : static_cast<float>(IVAL[static_cast<size_t>(at)]);
    // A zero is written only when the last element is reached with nothing written yet. Values 0,
    // 5, 0 give one line, for the second element; 0, 0, 0 give one line, for the third. A NaN
    // compares unequal to zero and is written.
    if (value != 0.0f || (written == 0 && last)) {
      if (!exponent_field(static_cast<double>(value), field)) {
        std::string scratch;
        WQTO2("\\n  ** ERROR during internal write.", "\\n     (IOSTAT value is %i.) ", " ", " ", 1, 0, scratch);
        ERRMES = "E-INTERNAL WRITE ERROR";
        return PERETM(kName, ERRMES);
      }
      line.clear();
      if (NDIM == 0) line = " ";
      for (int32_t i = 0; i < NDIM; ++i) {
        if (i > 0) line += '.';
        line += quoted[static_cast<size_t>(i)][static_cast<size_t>(idx[static_cast<size_t>(i)] - 1)];
      }
      if (NDIM > 0) line += "  ";
      line += field;
      if (!put(kName, IUNIT, "%t", line, ERRMES)) return;
      ++written;
    }
    // Steps the indices like an odometer: those at their limit go back to 1 and the next one moves
    // on. With E 2, 3 the order is (1,1), (2,1), (1,2) and so on. Unused arguments have E = 1 and
    // are passed over, so k reaches 7 exactly after the last element.
    size_t k = 0;
    while (k < 7 && idx[k] == E[k]) idx[k++] = 1;
    if (k == 7) break;
    ++idx[k];
  }

  if (!put(kName, IUNIT, "\\n%t", "/;", ERRMES)) return;
  if (ECHO != 0) {
    // The report is given the set sizes E, the part really covered, and not the declared extents
    // D.
    RPRWHS("w", "r", NDIM, E.data(), 0, "    ", 0, ERRMES);
    if (is_error(ERRMES)) return PERET(kName);
  }
}

// ---------------------------------------------------------------- KMWSEG

void KMWSEG(int32_t IUNIT, int32_t SETNO, const SetTables& sets, std::string& ERRMES) {
  static const char* kName = "KMWSEG";
  // Both the state and the place of the elements are checked before the head line, so a refused
  // set leaves no opened block behind.
  if (!known_elements(kName, sets, SETNO, ERRMES)) return;
  std::vector<std::string> names;
  if (!element_names(kName, sets, SETNO, names, ERRMES)) return;
  const std::string head = "SET " + std::string(trim_right(sets.stnm()[static_cast<size_t>(SETNO - 1)])) + " /";
  if (!put(kName, IUNIT, "\\n%t\\n", head, ERRMES)) return;
  // The names go out at their fixed 12 characters without quotes, unlike the trimmed and quoted
  // ones of KMWRIG.
  for (const std::string& n : names)
    if (!put(kName, IUNIT, "%t", n, ERRMES)) return;
  // The result needs no test: on failure put has already set ERRMES and the trace, and nothing
  // follows.
  put(kName, IUNIT, "\\n%t", "/;", ERRMES);
}

// ---------------------------------------------------------------- KMWSE

void KMWSE(char FLFORM, int32_t IUNIT, int32_t SETNO, const SetTables& sets, const std::string& HEADER,
           const std::string& LONGNM, std::string& ERRMES) {
  static const char* kName = "KMWSE";
  if (!known_elements(kName, sets, SETNO, ERRMES)) return;
  if (FLFORM == 'g') {
    // KMWSEG repeats the state check and fetches the names itself, so this branch leaves before
    // the names are collected here.
    KMWSEG(IUNIT, SETNO, sets, ERRMES);
    if (is_error(ERRMES)) PERET(kName);
    return;
  }
  if (FLFORM != 'h' && FLFORM != 't') return internal_error(kName, "E-Unexpected FLFORM", ERRMES);
  std::vector<std::string> names;
  if (!element_names(kName, sets, SETNO, names, ERRMES)) return;
  // The count is taken before the blank name is added. For an empty set n is 0 and room is 1, so
  // the writers are told to write no strings while the vector still has a first entry.
  const int32_t n = static_cast<int32_t>(names.size());
  if (names.empty()) names.push_back(blanks(kElementLength));  // room for the first position of no strings
  const int32_t room = static_cast<int32_t>(names.size());
  if (FLFORM == 'h') {
    PUTCV(IUNIT, HEADER, names, room, 1, n, static_cast<int32_t>(kElementLength), LONGNM, ERRMES);
  } else {
    HmdHeader plain;  // the count line without header and long name
    TXWCAR(IUNIT, names, static_cast<int32_t>(kElementLength), 1, n, static_cast<int32_t>(kElementLength), plain,
           ERRMES);
  }
  if (is_error(ERRMES)) PERET(kName);
}

// ---------------------------------------------------------------- KMWASE

void KMWASE(char FLFORM, int32_t IUNIT, int32_t LASTST, int32_t NUMST, const SetTables& sets,
            const std::vector<std::string>& STLB, const std::vector<std::string>& STELHD,
            std::string& ERRMES) {
  static const char* kName = "KMWASE";
  // The labels and element headers are indexed by set number as well, so their lengths also limit
  // NUMST. With LASTST at most NUMST, the loops below stay inside every table.
  const size_t rows = std::min({table_rows(sets), STLB.size(), STELHD.size()});
  if (NUMST < 0 || static_cast<size_t>(NUMST) > rows || LASTST < 0 || LASTST > NUMST)
    return internal_error(kName, "E-Unexpected LASTST", ERRMES);
  if (LASTST == 0) {
    WQTO("\\n (Writing all sets with known elements.)", ERRMES);
  } else {
    WQTO1(" \\n(Writing all sets with known elements up to set '%t'.)", sets.stnm()[static_cast<size_t>(LASTST - 1)],
          0, ERRMES);
  }
  if (is_error(ERRMES)) return PERET(kName);
  if (FLFORM != 'h') return internal_error(kName, "E-Unexpected FLFORM", ERRMES);

  const int32_t N = LASTST != 0 ? LASTST : NUMST;
  auto declared = [&](int32_t k) { return fixed(STELHD[static_cast<size_t>(k - 1)], 4); };
  auto numbered = [&](int32_t n, std::string& header) {
    // The header has just four digits: 7 becomes 0007, and a number above 9999 ends the routine
    // with an error, leaving the sets already written on the file.
    if (n < 0 || n > 9999) {
      WQIWER(1, ERRMES);
      PERETM(kName, ERRMES);
      return false;
    }
    char buf[8];
    std::snprintf(buf, sizeof buf, "%04d", n);
    header = buf;
    return true;
  };
  for (int32_t i = 1; i <= N; ++i) {
    // Sets whose elements are not known are not written, but their declared headers still take
    // part in the clash test below.
    if (sets.STELST[static_cast<size_t>(i - 1)] != 'k') continue;
    int32_t n = i;
    std::string header = declared(i);
    bool owns = !is_blank(header);
    if (!owns && !numbered(n, header)) return;
    // Each change of the header starts the scan over from set 1, since the new number may clash
    // with a set already passed. The loop ends with a free header or with a number that no longer
    // fits.
    for (bool clash = true; clash;) {
      clash = false;
      for (int32_t k = 1; k <= N && !clash; ++k) {
        // A declared header is not compared with itself. A number is compared with the set's own
        // declared header too, because that one may be what the number looks like.
        if (owns && k == i) continue;
        int32_t equal = 0;
        ICCHEQ(header, declared(k), equal, ERRMES);
        if (is_error(ERRMES)) return PERET(kName);
        clash = equal == 1;
      }
      if (clash) {
        // Steps of NUMST keep the numbers of different sets apart without comparing them: set i
        // only ever gets i, i + NUMST, i + 2 * NUMST and so on. With NUMST 50, set 3 without a
        // header tries 0003, 0053, 0103, while one whose declared header clashes goes straight to
        // 0053.
        n += NUMST;
        owns = false;
        if (!numbered(n, header)) return;
      }
    }
    // "Set ", the 12 characters of the name and the blank take 17 characters, so the first 53 of
    // the label fit.
    const std::string longname = fixed("Set " + fixed(sets.stnm()[static_cast<size_t>(i - 1)], 12) + " " +
                                           STLB[static_cast<size_t>(i - 1)],
                                       70);
    WQTO1(" (Set '%t')", sets.stnm()[static_cast<size_t>(i - 1)], 0, ERRMES);
    if (is_error(ERRMES)) return PERET(kName);
    std::vector<std::string> names;
    if (!element_names(kName, sets, i, names, ERRMES)) return;
    const int32_t count = static_cast<int32_t>(names.size());
    // As in KMWSE, the blank entry only gives the vector a first position; count stays 0 for an
    // empty set.
    if (names.empty()) names.push_back(blanks(kElementLength));
    PUTCV(IUNIT, header, names, static_cast<int32_t>(names.size()), 1, count, static_cast<int32_t>(kElementLength),
          longname, ERRMES);
    if (is_error(ERRMES)) return PERET(kName);
  }
}

// ---------------------------------------------------------------- KMHWCT

void KMHWCT(int32_t IUNIT, const std::string& CNAME, int32_t NDIM, const Dim7& EXTS, const Dim7& SHOWST,
            const Dim7& ELSEL, const SetTables& sets, std::string& ERRMES) {
  static const char* kName = "KMHWCT";
  // Built at full line length and cut to the running length when written, so that it matches the
  // title.
  std::string underline(kCommentLine, '-');
  underline.replace(0, 2, " !");
  std::string title = " ! Values of " + std::string(trim_right(CNAME));
  if (title.size() > kCommentLine) title.resize(kCommentLine);
  // Holds the length of the name, and later of the label too. The size text and the words for a
  // single number are added after it is measured, so the underline does not reach below them.
  size_t running = title.size();
  std::string size_text;
  bool separate = false;
  if (NDIM < 1) {
    title += "  (a single number)";
  } else {
    // The label of the written part follows the name; a label longer than
    // the rest of the line is cut there, and the size then goes on a line
    // of its own.
    std::string label = blanks(512);
    int32_t len = 0;
    WQSESZ(NDIM, std::vector<int32_t>(SHOWST.begin(), SHOWST.end()), std::vector<int32_t>(ELSEL.begin(), ELSEL.end()),
           sets.stnm(), sets.STELST, sets.elad(), sets.stel(), label, len, ERRMES);
    if (is_error(ERRMES)) return PERET(kName);
    title += label.substr(0, static_cast<size_t>(len));
    if (title.size() > kCommentLine) title.resize(kCommentLine);
    running = title.size();
    int32_t nd = NDIM;
    int32_t slen = 0;
    WQCXSZ(nd, EXTS, size_text, slen, ERRMES);
    if (is_error(ERRMES)) return PERET(kName);
    size_text.resize(static_cast<size_t>(slen));
    // The 20 is the length of " - an array of size ". With a running length of 40, a size text of
    // 18 characters gives 78 and stays on the title line; one of 19 gives 79 and goes on its own
    // line.
    if (running + 20 + size_text.size() < kCommentLine - 1)
      title += " - an array of size " + size_text;
    else
      separate = true;
  }
  if (title.size() > kCommentLine) title.resize(kCommentLine);
  WQTOG('u', IUNIT, "\\n !", "\\n%t", "\\n%t\\n !", title, underline.substr(0, running), " ", 0, 0, 0.0f, 0.0f,
        ERRMES);
  if (is_error(ERRMES)) return PERET(kName);
  // This line follows the underline and ends with its own " !" line, so the block closes the same
  // way in both layouts.
  if (separate) put(kName, IUNIT, "%t\\n !", " ! This array is of size " + size_text, ERRMES);
}

}  // namespace novek
