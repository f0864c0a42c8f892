// Strings and set mappings on text data files.
#include <algorithm>

#include "textdata/tdutil.h"
#include "textdata/textdata.h"
#include "runctl/errors.h"
#include "runctl/messages.h"

namespace novek {

// Writes one "how much data" statement, then NSTR strings from 1-based position CSTART of CARRAY,
// one formatter call each. The argument checks come before the first write, so a refused call puts
// no statement on the unit.
void TXWCAR(int32_t IUNIT, std::span<const std::string> CARRAY, int32_t L,
            int32_t CSTART, int32_t NSTR, int32_t STRLEN, const HmdHeader& hdr,
            std::string& ERRMES) {
  static const char* me = "TXWCAR";
  const int32_t CDIM = static_cast<int32_t>(std::min<size_t>(CARRAY.size(), INT32_MAX));
  // Summed in 64 bits, so a large CSTART plus NSTR cannot overflow. CSTART 3 with NSTR 4 gives 6,
  // the last position CARRAY must have. NSTR 0 gives CSTART - 1, so an empty list may start one
  // past the end.
  const int64_t last = int64_t{CSTART} + NSTR - 1;
  struct Check {
    int64_t a, b;
    const char* code;
  };
  // Each row requires a <= b, and the first row that does not hold decides the code. STRLEN 12
  // with L 8 passes row one and stops at row two with "E 1 120".
  const Check checks[6] = {{1, STRLEN, "E 1 110"},     {STRLEN, L, "E 1 120"},
                           {STRLEN, 2048, "E 1 130"},  {1, CSTART, "E 1 140"},
                           {0, NSTR, "E 1 150"},       {last, CDIM, "E 1 160"}};
  for (const Check& c : checks) {
    if (c.a <= c.b) continue;
    TSTLEI(static_cast<int32_t>(std::clamp<int64_t>(c.a, INT32_MIN, INT32_MAX)),
           static_cast<int32_t>(std::clamp<int64_t>(c.b, INT32_MIN, INT32_MAX)), c.code,
           ERRMES);
    // Clamping can make two unequal values the same, for example a last position above INT32_MAX
    // against a CDIM of INT32_MAX. TSTLEI then has nothing to report, and this line still makes
    // the call fail.
    if (!failed(ERRMES)) ERRMES = c.code;
    return PERETM(me, ERRMES);
  }
  if (!hdr.HASHDR) {
    WQTOG('u', IUNIT, " %i strings length %i ;", "\\x", "\\x", " ", " ", " ", NSTR, STRLEN,
          0, 0, ERRMES);
  } else {
    WQTOG('u', IUNIT, " %i strings length %i header \"%s\"  longname", "\\x", "\\x",
          pad(hdr.HEADER, 4), " ", " ", NSTR, STRLEN, 0, 0, ERRMES);
    if (failed(ERRMES)) return PERET(me);
    WQTOG('u', IUNIT, "  \"%t\" ;", "\\x", "\\x", hdr.LNAME, " ", " ", 0, 0, 0, 0, ERRMES);
  }
  if (failed(ERRMES)) return PERET(me);
  for (int32_t k = 0; k < NSTR; ++k) {
    // Padding to L before the cut makes each string exactly STRLEN characters, because STRLEN <= L
    // was checked above. "AB" with L 12 and STRLEN 4 becomes "AB" and two blanks.
    std::string s = pad(CARRAY[static_cast<size_t>(CSTART - 1 + k)], static_cast<size_t>(L))
                        .substr(0, static_cast<size_t>(STRLEN));
    WQTOG('u', IUNIT, "%s", "\\x", "\\x", s, " ", " ", 0, 0, 0, 0, ERRMES);
    if (failed(ERRMES)) return PERET(me);
  }
}

// Writes the mapping as integers ('i') or as codomain element names ('c'), one line per domain
// element with a "!" comment. MAPOFF is 0-based: element k has its value at MAPVAL[MAPOFF + k -
// 1]. A value of 0 or above the codomain size gets a remark under 'i' but ends the call under 'c';
// lines already written stay on the unit.
void WRMPTX(char WRTP, int32_t IUNIT, const std::string& MAPNAM,
            std::span<const int32_t> MAPVAL, int64_t MAPOFF, int32_t DOMSET,
            int32_t CODSET, const SetTables& sets, std::string& ERRMES) {
  static const char* me = "WRMPTX";
  if (WRTP != 'i' && WRTP != 'c') {
    ERRMES = "E-Unexpected WRTP";
    return internal_error(me, ERRMES);
  }
  // The smallest of the three tables bounds the set numbers, so the [set - 1] lookups below stay
  // inside each of them. An absent table counts as size 0 and refuses every set number.
  const auto nsets = static_cast<int32_t>(std::min({sets.stnm().size(), sets.ssz().size(),
                                                    sets.elad().size()}));
  if (DOMSET < 1 || DOMSET > nsets || CODSET < 1 || CODSET > nsets) {
    ERRMES = "E-Unexpected set number";
    return internal_error(me, ERRMES);
  }
  const int32_t dsize = sets.ssz()[DOMSET - 1], csize = sets.ssz()[CODSET - 1];
  // A first-name position below 1 means that the set has no stored element names; the comments
  // then give element numbers.
  const bool dnames = sets.elad()[DOMSET - 1] >= 1;
  const bool cnames = sets.elad()[CODSET - 1] >= 1;
  if (dsize < 0 || MAPOFF < 0 || MAPOFF + dsize > static_cast<int64_t>(MAPVAL.size())) {
    ERRMES = "E-Mapping outside its store";
    return internal_error(me, ERRMES);
  }
  const std::string dname = sets.name(DOMSET), cname = sets.name(CODSET);
  // With the 5 characters of blank, quotes and " ;" added below, 70 characters make a line of at
  // most 75, so the 80-character cut cannot remove the closing quote.
  const std::string lname = ("Mapping " + rtrim(MAPNAM) + " from " + dname + "(" +
                             std::to_string(dsize) + ") to " + cname + "(" +
                             std::to_string(csize) + ")")
                                .substr(0, 70);
  auto line = [&](const std::string& t) {
    put_line(IUNIT, t.substr(0, 80), ERRMES);
    return !failed(ERRMES);
  };
  auto elem = [&](int32_t s, int32_t p) { return pad(sets.element(s, p), 12); };
  if (WRTP == 'c' && !cnames) {
    ERRMES = "E-Unexpected CODESK for WRTP c";
    return internal_error(me, ERRMES);
  }
  if (!line(" " + std::to_string(dsize) +
            (WRTP == 'i' ? " integer longname" : " strings length 12 longname")))
    return PERET(me);
  if (!line(" \"" + lname + "\" ;")) return PERET(me);
  for (int32_t k = 1; k <= dsize; ++k) {
    const int32_t v = MAPVAL[static_cast<size_t>(MAPOFF + k - 1)];
    const bool in_range = v >= 1 && v <= csize;
    const std::string from = dnames ? "! " + elem(DOMSET, k)
                                    : "! Element number " + std::to_string(k) + " of set " +
                                          dname;
    if (WRTP == 'i') {
      if (v < 0) {
        ERRMES = "E-Negative integer not allowed here";
        return PERETM(me, ERRMES);
      }
      std::string comment;
      if (!in_range)
        comment = "! %% Value not in the required range 1 to " + std::to_string(csize);
      else if (!cnames)
        comment = from + " maps to element number " + std::to_string(v) + " of set " + cname;
      else
        comment = from + " maps to " + elem(CODSET, v);
      std::string t = std::to_string(v);
      // The value field is 10 wide, or one more than the digits when they fill it, so a blank
      // always separates the number from the "!". The value 7 gets nine blanks, and 2147483647
      // gets one.
      t.resize(std::max<size_t>(t.size() + 1, 10), ' ');
      if (!line(t + comment.substr(0, 70))) return PERET(me);
    } else {
      if (!in_range) {
        WQTO2("\\n \\%\\% The mapping %t sends element %i", " to %i, which is not in its range.",
              rtrim(MAPNAM), " ", k, v, ERRMES);
        if (failed(ERRMES)) return PERET(me);
        ERRMES = "E-Mapping value out of range";
        return PERETM(me, ERRMES);
      }
      std::string comment = from + " maps to " + elem(CODSET, v);
      std::string t = elem(CODSET, v) + "   ";
      // 12 characters of name, 3 blanks and 65 of comment add up to the 80 that line() keeps.
      if (!line(t + comment.substr(0, 65))) return PERET(me);
    }
  }
}

}  // namespace novek
