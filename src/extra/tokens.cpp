/*
 * Packs the parts of a WRITE or DISPLAY statement into 4-character cells and turns them back into
 * typed values. KLTTK1 does the packing, while KLTIO and append_token build on it. Reading has
 * three layers: KLNXTI and KLNXTC take the cells of one number or text, KLNXPT picks between them
 * by the kind code and returns the next position in NEXT, and KLNXT2 joins tokens into one unit.
 * Writer and reader hold separate code tables, so a new kind must be entered in both. Failures
 * come back in ERRMES, which a caller must test before using the results.
 */
#include "extra/tokens.h"

#include "extra/context.h"
#include "modeltables/tables.h"
#include "modules/stores.h"
#include "runctl/errors.h"
#include "runctl/messages.h"
#include "runctl/names.h"
#include "runctl/text.h"
#include "runctl/textutil.h"

namespace novek {

namespace {

struct KindCode {
  const char* kind;
  char code;
};
// To be readable, a code added here also needs a place in KLNXPT's icodes, in line with its name
// in ikinds. KLNXPT demands an "os" token right behind "jn", "j*" and "np".
constexpr KindCode kIntKinds[] = {{"rv", 'C'}, {"ar", 'A'}, {"vv", 'V'}, {"ln", 'F'}, {"st", 'S'},
                                  {"in", 'I'}, {"el", 'E'}, {"jn", 'J'}, {"os", 'o'}, {"i*", 'i'},
                                  {"j*", 'j'}, {"ex", 'e'}, {"df", 'd'}, {"mp", 'm'}, {"np", 'n'}};
constexpr KindCode kTextKinds[] = {{"op", 'O'}, {"rc", 'R'}, {"fn", 'f'}, {"hd", 'H'}, {"lg", 'L'}, {"$p", 'p'}};

// Only the first three letters of a long operator are stored, so they must differ between entries:
// "BWR" is all that remains of "BWRIT". KLNXPT fails on a long operator that has no entry.
constexpr struct {
  const char* letters;
  const char* full;
} kLongOps[] = {{"RSU", "RSUM "}, {"VSU", "VSUM "}, {"ESU", "ESUM "}, {"EAL", "EALL "}, {"BRE", "BREAD"},
                {"ERE", "EREAD"}, {"BWR", "BWRIT"}, {"EWR", "EWRIT"}, {"BDI", "BDISP"}, {"EDI", "EDISP"},
                {"BFA", "BFARG"}, {"EFA", "EFARG"}, {"BCO", "BCOND"}, {"ECO", "ECOND"}};

std::string cell4(std::string_view s) { return fixed(s.substr(0, std::min<size_t>(4, s.size())), 4); }

void ensure(TokenBuffer& B, int64_t last) {
  if (last > static_cast<int64_t>(B.CELLS.size())) B.CELLS.resize(static_cast<size_t>(last), std::string(4, ' '));
}

}  // namespace

// Builds the cells in a local list and copies them at the end, so a bad position, an unknown kind
// or an overlong text leaves B untouched and USED at 0. COUNT is not moved here. POS may also lie
// on a stored token, which KLSRWD relies on.
void KLTTK1(TokenBuffer& B, int32_t POS, std::string_view KIND, int32_t IVAL, std::string_view TEXT,
            int32_t& USED, std::string& ERRMES) {
  const char* N = "KLTTK0";
  USED = 0;
  if (POS < 1 || POS > static_cast<int64_t>(B.CELLS.size()) + 1) {
    xinternal(N, "E-Impossible starting position", ERRMES);
    return PERET("KLTTK1");
  }
  char code = 0;
  bool integer = false;
  for (const auto& k : kIntKinds)
    if (KIND == k.kind) code = k.code, integer = true;
  if (!code)
    for (const auto& k : kTextKinds)
      if (KIND == k.kind) code = k.code;
  if (!code) {
    xinternal(N, "E-Unexpected TKTP", ERRMES);
    return PERET("KLTTK1");
  }
  std::vector<std::string> cells;
  bool too_large = false;
  if (integer) {
    const std::string t = std::to_string(IVAL);
    // The minus sign counts as a character: -12 fits one cell, while -1234 is split into "E-1*"
    // and "234 " for kind "el".
    if (t.size() <= 3) {
      cells.push_back(cell4(std::string(1, code) + t));
    } else {
      cells.push_back(std::string(1, code) + t.substr(0, 2) + "*");
      if (t.size() <= 6)
        cells.push_back(cell4(t.substr(2)));
      else
        too_large = true;
    }
  } else if (KIND == "op") {
    const size_t blank = TEXT.find(' ');
    // A blank ends the name, so "RSUM " with its blank at offset 4 is long (4 + 1 > 4) and becomes
    // "XRSU", while "ALL" has three letters and becomes "OALL".
    const bool long_op = (blank != std::string_view::npos && blank + 1 > 4) ||
                         (blank == std::string_view::npos && TEXT.size() > 3);
    cells.push_back(cell4(std::string(1, long_op ? 'X' : 'O') + std::string(TEXT.substr(0, std::min<size_t>(3, TEXT.size())))));
  } else {
    const std::string text = KIND == "$p" ? std::string(" ") : std::string(TEXT);
    if (text.size() > 128) {
      xinternal(N, "E-TKCHA2 too short", ERRMES);
      return PERET("KLTTK1");
    }
    const int64_t n = static_cast<int64_t>(text.size());
    // Rounds up to whole cells: 4 characters give (4 - 1) / 3 + 1 = 2. An empty text gives (0 - 1)
    // / 3 + 1 = 1, since C++ division truncates towards zero, so one cell still carries the code.
    const int64_t ncell = (n - 1) / 3 + 1;
    for (int64_t k = 0; k < ncell; ++k) {
      const size_t at = static_cast<size_t>(3 * k);
      const std::string part = at < text.size() ? text.substr(at, 3) : std::string();
      cells.push_back(cell4((k == 0 ? std::string(1, code) : std::string("*")) + part));
    }
  }
  ensure(B, int64_t{POS} + static_cast<int64_t>(cells.size()) - 1);
  for (size_t k = 0; k < cells.size(); ++k) B.CELLS[static_cast<size_t>(POS - 1) + k] = cells[k];
  USED = static_cast<int32_t>(cells.size());
  // Raised only after storing, so USED is 1 although the call fails: 1234567 leaves "E12*" with no
  // second cell.
  if (too_large) {
    xinternal(N, "E-TKINT too large", ERRMES);
    PERET("KLTTK1");
  }
}

// Index 2 with offset -1 becomes "J2  " and "o-1 ", which KLNXPT joins again into one "in" token;
// the two must be adjacent, hence POS + u. COUNT is left to the caller.
void KLTIO(TokenBuffer& B, int32_t POS, int32_t INDEX, int32_t OFFSET, int32_t& USED, std::string& ERRMES) {
  USED = 0;
  int32_t u = 0;
  if (OFFSET == 0) {
    KLTTK1(B, POS, "in", INDEX, " ", USED, ERRMES);
    if (is_error(ERRMES)) PERET("KLTIO");
    return;
  }
  KLTTK1(B, POS, "jn", INDEX, " ", u, ERRMES);
  USED = u;
  if (is_error(ERRMES)) return PERET("KLTIO");
  KLTTK1(B, POS + u, "os", OFFSET, " ", u, ERRMES);
  USED += u;
  if (is_error(ERRMES)) PERET("KLTIO");
}

// COUNT advances by the cells used even if ERRMES reports a failure, so the caller has to stop on
// an error.
void append_token(TokenBuffer& B, std::string_view KIND, int32_t IVAL, std::string_view TEXT, std::string& ERRMES) {
  int32_t used = 0;
  KLTTK1(B, B.COUNT + 1, KIND, IVAL, TEXT, used, ERRMES);
  B.COUNT += used;
}

void KLNXTI(const TokenBuffer& B, int32_t POS, int32_t MAXPOS, int32_t& VALUE, int32_t& CELLS, std::string& ERRMES) {
  const char* N = "KLNXTI";
  VALUE = 0;
  CELLS = 1;
  if (POS > MAXPOS || POS < 1 || POS > static_cast<int32_t>(B.CELLS.size()))
    return xinternal(N, "E-MAXPOS too small", ERRMES);
  const std::string& c = B.cell(POS);
  std::string field;
  // A "*" in the last place marks a number split over two cells; the next cell is then taken
  // whole, "12" + "345 " giving 12345.
  if (c[3] != '*') {
    field = c.substr(1, 3);
  } else {
    if (POS + 1 > static_cast<int32_t>(B.CELLS.size())) return xinternal(N, "E-MAXPOS too small", ERRMES);
    field = c.substr(1, 2) + B.cell(POS + 1);
    CELLS = 2;
  }
  int64_t v = 0;
  bool neg = false, any = false;
  // Blanks are skipped, so padding does no harm and a blank field reads as 0. At most six
  // characters arrive, so v cannot overflow.
  for (char ch : field) {
    if (ch == ' ') continue;
    if (ch == '-' && !any) {
      neg = true;
      continue;
    }
    if (ch < '0' || ch > '9') return xinternal(N, "E-Unexpected next token", ERRMES);
    v = v * 10 + (ch - '0');
    any = true;
  }
  VALUE = static_cast<int32_t>(neg ? -v : v);
}

// LEN counts three characters per cell, padding included: a text of 4 characters comes back with
// LEN 6. TEXT is blank-filled to exactly TEXTCAP characters.
void KLNXTC(const TokenBuffer& B, int32_t POS, int32_t MAXPOS, int32_t TEXTCAP, std::string& TEXT, int32_t& LEN,
            int32_t& CELLS, std::string& ERRMES) {
  const char* N = "KLNXTC";
  if (POS > MAXPOS || POS < 1 || POS > static_cast<int32_t>(B.CELLS.size()))
    return xinternal(N, "E-MAXPOS too small", ERRMES);
  TEXT.assign(static_cast<size_t>(TEXTCAP), ' ');
  LEN = 0;
  CELLS = 1;
  std::string cur = B.cell(POS);
  while (true) {
    // The last cell may run past TEXTCAP and is then cut: with 70, the 24th cell yields one
    // character while LEN becomes 72. A 25th cell is refused below.
    for (int k = 0; k < 3; ++k)
      if (LEN + k < TEXTCAP) TEXT[static_cast<size_t>(LEN + k)] = cur[static_cast<size_t>(1 + k)];
    LEN += 3;
    const int32_t at = POS + CELLS;
    if (at > MAXPOS || at > static_cast<int32_t>(B.CELLS.size())) break;
    cur = B.cell(at);
    if (cur[0] != '*') break;
    if (LEN >= TEXTCAP) return xinternal(N, "E-No room for continuation", ERRMES);
    ++CELLS;
  }
}

void KLNXPT(const TokenBuffer& B, int32_t POS, int32_t MAXPOS, DecodedToken& T, std::string& ERRMES,
            int32_t TEXTCAP) {
  const char* N = "KLNXPT";
  T = DecodedToken{};
  if (POS < 1 || POS > MAXPOS || POS > static_cast<int32_t>(B.CELLS.size()))
    return xinternal(N, "E-MAXPOS too small", ERRMES);
  const char code = B.cell(POS)[0];
  // The place of a code in icodes selects the name in ikinds, so the two must stay aligned. 'J'
  // returns "in" just as 'I' does, and only OFFSET tells them apart. 'o' is absent, so an offset
  // without its index is an unexpected token.
  static constexpr std::string_view icodes = "IJijESVACFedmn";
  static constexpr const char* ikinds[] = {"in", "in", "i*", "i*", "el", "st", "vv",
                                           "ar", "rv", "ln", "ex", "df", "mp", "mp"};
  static constexpr std::string_view tcodes = "OXRfHLp";
  static constexpr const char* tkinds[] = {"op", "op", "rc", "fn", "hd", "lg", "$p"};
  int32_t cells = 0;
  if (const size_t k = icodes.find(code); k != std::string_view::npos) {
    T.KIND = ikinds[k];
    KLNXTI(B, POS, MAXPOS, T.IVAL, cells, ERRMES);
    if (is_error(ERRMES)) return PERET(N);
    T.TEXT = " ";
    T.TEXTLN = 1;
    if (code == 'J' || code == 'j' || code == 'n') {
      const int32_t at = POS + cells;
      if (at > MAXPOS || at > static_cast<int32_t>(B.CELLS.size()) || B.cell(at)[0] != 'o')
        return xinternal(N, "E-Expected offset", ERRMES);
      int32_t c2 = 0;
      KLNXTI(B, at, MAXPOS, T.OFFSET, c2, ERRMES);
      if (is_error(ERRMES)) return PERET(N);
      cells += c2;
    }
  } else if (const size_t k2 = tcodes.find(code); k2 != std::string_view::npos) {
    T.KIND = tkinds[k2];
    KLNXTC(B, POS, MAXPOS, TEXTCAP, T.TEXT, T.TEXTLN, cells, ERRMES);
    if (is_error(ERRMES)) return PERET(N);
    if (T.KIND == "op") {
      T.OPER = fixed(std::string_view(T.TEXT).substr(0, std::min<size_t>(6, static_cast<size_t>(T.TEXTLN))), 6);
      if (code == 'X') {
        const std::string three = T.TEXT.substr(0, 3);
        bool found = false;
        for (const auto& l : kLongOps)
          if (three == l.letters) {
            T.OPER = fixed(l.full, 6);
            found = true;
            break;
          }
        if (!found) return xinternal(N, "E-Unexpected operator", ERRMES);
      }
    }
  } else {
    return xinternal(N, "E-Unexpected next token", ERRMES);
  }
  T.NEXT = POS + cells;
}

// Keeps the first token in U.T but moves U.T.NEXT behind everything that belongs to the unit.
// Tokens other than "ALL" and "rv" come back as KLNXPT gave them.
void KLNXT2(const TokenBuffer& B, int32_t POS, int32_t MAXPOS, StreamUnit& U, const ModelTables& T,
            const Rxinc5& X, std::string& ERRMES) {
  const char* N = "KLNXT2";
  U = StreamUnit{};
  KLNXPT(B, POS, MAXPOS, U.T, ERRMES);
  if (is_error(ERRMES)) return PERET(N);
  if (U.T.KIND == "op" && trim_right(U.T.OPER) == "ALL") {
    DecodedToken a;
    KLNXPT(B, U.T.NEXT, MAXPOS, a, ERRMES);
    if (is_error(ERRMES)) return PERET(N);
    if (a.KIND != "in") return xinternal(N, "E-Index expected", ERRMES);
    U.QINDEX = a.IVAL;
    DecodedToken s;
    KLNXPT(B, a.NEXT, MAXPOS, s, ERRMES);
    if (is_error(ERRMES)) return PERET(N);
    if (s.KIND != "st") return xinternal(N, "E-Set expected", ERRMES);
    U.QSET = s.IVAL;
    U.T.NEXT = s.NEXT;
    // BCOND is only looked at, not consumed, so NEXT still points at it. The test on MAXPOS lets a
    // quantifier end the range.
    if (s.NEXT <= MAXPOS) {
      DecodedToken c;
      KLNXPT(B, s.NEXT, MAXPOS, c, ERRMES);
      if (is_error(ERRMES)) return PERET(N);
      U.QCOND = c.KIND == "op" && trim_right(c.OPER) == "BCOND" ? 1 : 0;
    }
    return;
  }
  if (U.T.KIND != "rv") return;
  const int32_t k = U.T.IVAL;
  if (k < 1 || k > T.NUMCS) return xinternal(N, "E-Unexpected TKTP1", ERRMES);
  U.NARG = T.CNIN[static_cast<size_t>(k - 1)];
  if (U.NARG > 10) return xinternal(N, "E-Unexpected TKTP1", ERRMES);
  int32_t next = U.T.NEXT;
  // An index takes one token and an element two, its number and its set. The cells "I1  ", "E3  ",
  // "S2  " give KINDS 'i' and 'e', ARGS 1 and 3, SETS 0 and 2.
  for (int32_t j = 0; j < U.NARG; ++j) {
    DecodedToken a;
    KLNXPT(B, next, MAXPOS, a, ERRMES);
    if (is_error(ERRMES)) return PERET(N);
    next = a.NEXT;
    U.ARGS[j] = a.IVAL;
    U.OFFS[j] = a.OFFSET;
    if (a.KIND == "in") {
      U.KINDS[j] = 'i';
      U.SETS[j] = 0;
    } else if (a.KIND == "el") {
      U.KINDS[j] = 'e';
      DecodedToken s;
      KLNXPT(B, next, MAXPOS, s, ERRMES);
      if (is_error(ERRMES)) return PERET(N);
      if (s.KIND != "st") return xinternal(N, "E-Expect set following element", ERRMES);
      next = s.NEXT;
      const int32_t set = s.IVAL;
      U.SETS[j] = set;
      std::string e;
      // This test must come first, because STELST and SZUB are indexed by set.
      if (set < 1 || set > X.NUMST) {
        WQTO2("\\n ELSTN(%i)=%i is out of range.", "\\x", " ", " ", j + 1, set, e);
        return xinternal(N, "ELSTN out of range", ERRMES);
      }
      if (X.STELST(set) != 'f') {
        WQTO1("\\n Set '%t' does not have fixed elements.", X.STNM(set), 0, e);
        return xinternal(N, "STELST not fixed", ERRMES);
      }
      if (a.IVAL < 1 || a.IVAL > X.SZUB(set)) {
        WQTO2("\\n Element number %i is out of range for set '%t'.", "\\x", X.STNM(set), " ", a.IVAL, 0, e);
        return xinternal(N, "ELSTN out of range", ERRMES);
      }
    } else {
      return xinternal(N, "E-Unexpected TKTP1", ERRMES);
    }
  }
  U.T.NEXT = next;
}

}  // namespace novek
