/*
 * Turns the stored text of an extra statement into tokens, reports errors at a position in that
 * text, looks up names and enlarges the tables the statements fill. KLSGNC moves the shared read
 * position in KLXST one character at a time, KLSNT2 builds tokens from those characters, and the
 * statement parsers call KLSNT2 in a loop. An error in the statement itself is shown to the user
 * and clears RUNOK and STMTOK but leaves ERRMES empty, while a failure of the program comes back
 * in ERRMES. Callers therefore test ERRMES after each call and STMTOK before they keep a result. A
 * look-ahead has to be wrapped in KLSSRP and KLSRRP, because the tokens it reads are consumed.
 */
#include "extra/reader.h"

#include <algorithm>
#include <cctype>

#include "cmdfile/access.h"
#include "runctl/constants.h"
#include "runctl/errors.h"
#include "runctl/incpar.h"
#include "runctl/messages.h"
#include "runctl/names.h"
#include "runctl/text.h"
#include "runctl/textutil.h"
#include "modules/alloc.h"

namespace novek {

// The one parser state shared by all the statement parsers: read position, its saved copy and the
// error flags. Two statements can therefore not be read side by side.
ExtraParserState KLXST;

// INFUN above 0 selects destination 'b' with that unit; otherwise the text goes out under 't' with
// unit 0.
void xmsg(std::string_view P1, std::string_view P2, std::string_view P3, std::string_view S1,
          std::string_view S2, std::string_view S3, int32_t I1, int32_t I2, std::string& ERRMES) {
  if (KLXST.INFUN > 0)
    WQTOG('b', KLXST.INFUN, P1, P2, P3, S1, S2, S3, I1, I2, 0.0f, 0.0f, ERRMES);
  else
    WQTOG('t', 0, P1, P2, P3, S1, S2, S3, I1, I2, 0.0f, 0.0f, ERRMES);
}

// ERRMES is replaced by TEXT before PERETM gets it, so whatever it held before is lost.
void xinternal(std::string_view NAME, std::string_view TEXT, std::string& ERRMES) {
  WQPGER(0);
  if (KLXST.INFUN > 0) WQPGER(KLXST.INFUN);
  ERRMES = std::string(TEXT);
  PERETM(NAME, ERRMES);
}

namespace {

// Grows every store of the list to N entries with its fill, through the
// memory gate; false after the parameter problem of NAME.
template <class T>
int64_t bytes_for(const Store<T>&, int64_t n) {
  return bytes_of(n, static_cast<int64_t>(sizeof(T)));
}

// Stores only grow. Entries already there keep their values, new ones get the fill, and the store
// is marked on even when it was long enough.
template <class T>
void grow_store(Store<T>& s, int64_t n, const T& fill) {
  if (s.extent() < n) s.v.resize(static_cast<size_t>(n), fill);
  s.on = true;
}

// Growing by at least half keeps repeated small requests from resizing each time: from 10 rows, a
// need of 11 gives 15 and a need of 40 gives 40. The product is taken in 64 bits because OLD * 3
// could overflow.
int32_t grown_size(int32_t NEED, int32_t OLD) {
  int64_t g = std::max<int64_t>(NEED, int64_t{OLD} * 3 / 2);
  return static_cast<int32_t>(std::min<int64_t>(g, INT32_MAX - 1));
}

// The memory is asked for before any store is touched, so a refusal leaves the tables and their
// limits as they were. Callers learn of it through ERRMES.
bool gate(int64_t bytes, int32_t NEED, int32_t OLD, std::string_view NAME, std::string& ERRMES) {
  if (bytes >= 0 && alloc_request(bytes) == 0) return true;
  INCPAR(NEED, OLD, NAME, ERRMES);
  return false;
}

}  // namespace

// The limit MMNIG is raised last, after all three columns have the new length, so it does not
// promise rows that a column lacks.
void grow_statement_table(int32_t NEED, std::string& ERRMES) {
  Rxinc5& m = RXINC5;
  if (NEED <= m.MMNIG) return;
  const int32_t n = grown_size(NEED, m.MMNIG);
  if (!gate(bytes_for(m.NCSRIG, n) * 2 + n * 2, NEED, m.MMNIG, "MMNIG", ERRMES)) return;
  grow_store(m.NCSRIG, n, 0);
  grow_store(m.IGTP, n, std::string(2, ' '));
  grow_store(m.DOIG, n, ' ');
  m.MMNIG = n;
}

void grow_coefficient_list(int32_t NEED, std::string& ERRMES) {
  Rxinc5& m = RXINC5;
  if (NEED <= m.DCSRIG) return;
  const int32_t n = grown_size(NEED, m.DCSRIG);
  if (!gate(bytes_for(m.CSRIG, n), NEED, m.DCSRIG, "DCSRIG", ERRMES)) return;
  grow_store(m.CSRIG, n, 0);
  m.DCSRIG = n;
}

void grow_subset_table(int32_t NEED, std::string& ERRMES) {
  Rxinc5& m = RXINC5;
  if (NEED <= m.MMNSS) return;
  const int32_t n = grown_size(NEED, m.MMNSS);
  if (!gate(bytes_for(m.SSLTSN, n) * 6, NEED, m.MMNSS, "MMNSS", ERRMES)) return;
  grow_store(m.SSLTSN, n, 0);
  grow_store(m.SSBGSN, n, 0);
  // SSMPST is kept one entry longer than the other columns of this table.
  grow_store(m.SSMPST, int64_t{n} + 1, kSubsetUnset);
  grow_store(m.SSIOS, n, kSubsetUnset);
  grow_store(m.SSENFN, n, 0);
  grow_store(m.SSENHD, n, std::string(4, ' '));
  m.MMNSS = n;
}

// The lengths must agree, so "size" matches SIZE but "sizes" does not. Reserved words such as AND
// have class 'o' and can never match here.
bool Token::name_is(std::string_view WORD) const {
  if (CLS != 'n' || static_cast<size_t>(LEN) != WORD.size()) return false;
  for (size_t k = 0; k < WORD.size(); ++k)
    if (std::toupper(static_cast<unsigned char>(TEXT[k])) != std::toupper(static_cast<unsigned char>(WORD[k])))
      return false;
  return true;
}

namespace {

// '$' is left out, so it can start a word but not continue one. The ';' is missing from the
// operators because KLSNT2 handles it in a branch of its own.
constexpr std::string_view kWordChars = "1234567890_@ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
constexpr std::string_view kOperators = ",()+-*/=[]{}^:<>&";
constexpr size_t kTokLen = 80;

bool is_word_char(char c) { return kWordChars.find(c) != std::string_view::npos; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool all_digits(std::string_view s) {
  for (char c : s)
    if (!is_digit(c)) return false;
  return true;
}

// These words become class 'o' in KLSNT2 and so cannot serve as names of sets, files or elements.
// UNION and INTERSECT are not among them and arrive as ordinary names.
bool reserved(std::string_view w) {
  static constexpr std::string_view two[] = {"LT", "LE", "GT", "GE", "EQ", "NE", "OR", "IF"};
  static constexpr std::string_view three[] = {"AND", "NOT", "SUM"};
  std::string u(w);
  for (char& c : u) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (u.size() == 2) {
    for (auto r : two)
      if (u == r) return true;
  } else if (u.size() == 3) {
    for (auto r : three)
      if (u == r) return true;
  }
  return false;
}

char store_char(const StmtPlace& P, int32_t i) { return P.CM.CMCH(i); }

// A refused token: the report at POSREP, then the message.
void refuse(Token& T, int32_t POSREP, std::string_view PIECE1, std::string_view PIECE2, std::string_view S1,
            int32_t I1, const StmtPlace& P, std::string& ERRMES) {
  T.CLS = 'e';
  KLSSE2(POSREP, P, ERRMES);
  if (is_error(ERRMES)) return PERET("KLSNT2");
  xmsg(PIECE1, PIECE2, "\\x", S1, " ", " ", I1, 0, ERRMES);
  if (is_error(ERRMES)) PERET("KLSNT2");
}

// The text is blanked first so that nothing of a longer earlier token remains. An empty text gets
// length 1, so word() then yields a single blank.
void set_text(Token& T, std::string_view s) {
  T.TEXT.assign(kTokLen, ' ');
  T.TEXT.replace(0, s.size(), s);
  T.LEN = static_cast<int32_t>(s.empty() ? 1 : s.size());
}

}  // namespace

// RDCPOS is the index of the last character read, so stepping it back by one makes that character
// come again. At the end it does not move, and a caller must not step back then.
void KLSGNC(int32_t& EOT, int32_t& EOL, char& CH, const StmtPlace& P, std::string& ERRMES) {
  EOT = 0;
  EOL = 0;
  if (P.EXTRAS == 0) {
    ERRMES.clear();
    WQTO("\\n Subroutine 'KLSGNL' should not be called in this setting.", ERRMES);
    internal_error("KLSGNL", "E-Routine should not be called", ERRMES);
    return PERET("KLSGNC");
  }
  const int32_t last = static_cast<int32_t>(std::min<int64_t>(P.END, P.CM.CMCH.extent()));
  if (KLXST.RDCPOS < last) {
    ++KLXST.RDCPOS;
    CH = store_char(P, KLXST.RDCPOS);
    return;
  }
  CH = ' ';
  EOT = 1;
}

// Skips blanks and tabs, then decides by the first character. Words and numbers are collected
// until a character that does not fit, which is put back. "SIZE 10;" gives 'n' SIZE, 'd' 10 and
// 'o' ";".
void KLSNT2(Token& T, const StmtPlace& P, std::string& ERRMES) {
  const char* N = "KLSNT2";
  int32_t tab = 9;
  WQBNF1("tab", tab, ERRMES);
  if (is_error(ERRMES)) return PERET(N);
  const char TAB = static_cast<char>(tab);
  T.CLS = ' ';
  T.TEXT.assign(kTokLen, ' ');
  T.LEN = 1;
  std::string w;
  enum { Start, Word, Real } state = Start;
  int32_t eot = 0, eol = 0;
  char c = ' ';
  auto next = [&]() {
    KLSGNC(eot, eol, c, P, ERRMES);
    return !is_error(ERRMES);
  };
  auto finish = [&]() {
    // Error and end tokens carry a blank text, so no part of a refused word reaches a caller.
    if (T.CLS == 'e' || T.CLS == 'f') {
      T.TEXT.assign(kTokLen, ' ');
      T.LEN = 1;
    }
  };
  // A word or number longer than the token text: refused, naming it.
  auto too_long = [&]() {
    // The rest of the overlong word is swallowed before the report, so that its tail is not read
    // as a further token.
    while (true) {
      if (!next()) return PERET(N);
      if (eot) break;
      if (!is_word_char(c) && c != '.') {
        --KLXST.RDCPOS;
        break;
      }
    }
    refuse(T, KLXST.RDCPOS, " The word beginning '%s' is longer than", " %i characters.", w.substr(0, 20),
           int32_t{kTokLen}, P, ERRMES);
  };
  // The character read joins the word or number; one that would make it
  // longer than the token text refuses it instead.
  auto append = [&]() {
    // At 80 characters the next one is put back, so that too_long reads it again as part of the
    // tail.
    if (w.size() >= kTokLen) {
      --KLXST.RDCPOS;
      too_long();
      return false;
    }
    w.push_back(c);
    return true;
  };
  while (true) {
    if (!next()) return PERET(N);
    if (state == Start) {
      if (eot) {
        T.CLS = 'f';
        T.POS = KLXST.RDCPOS;
        return finish();
      }
      if (c == ' ' || c == TAB || eol) continue;
      if (kOperators.find(c) != std::string_view::npos) {
        T.CLS = 'o';
        T.POS = KLXST.RDCPOS;
        if (c == '<' || c == '>') {
          // A look at the next character, bounded by the end of the statement. "<=" gives LE and
          // "<>" gives NE, and the extra step consumes the second character; a lone "<" gives LT.
          const char d = KLXST.RDCPOS < P.END ? store_char(P, KLXST.RDCPOS + 1) : ' ';
          if (d == '=') {
            set_text(T, c == '<' ? "LE" : "GE");
            ++KLXST.RDCPOS;
          } else if (c == '<' && d == '>') {
            set_text(T, "NE");
            ++KLXST.RDCPOS;
          } else {
            set_text(T, c == '<' ? "LT" : "GT");
          }
        } else {
          set_text(T, std::string(1, c));
        }
        return;
      }
      if (c == ';') {
        T.CLS = 'o';
        T.POS = KLXST.RDCPOS;
        set_text(T, ";");
        return;
      }
      if (c == '!') {
        T.POS = KLXST.RDCPOS;
        refuse(T, KLXST.RDCPOS, " KELVO-like comments are not allowed in \"extra\" statements.", "\\x", " ", 0, P,
               ERRMES);
        return finish();
      }
      if (c == '#' || c == '"') {
        const char delim = c;
        T.POS = KLXST.RDCPOS;
        std::string text;
        bool closed = false, refused = false;
        // The first matching delimiter ends the text, so it cannot occur inside. The distance from
        // the opening delimiter numbers the characters: number 80 is stored, and number 81 is
        // refused unless it is the closing delimiter.
        for (int32_t i = KLXST.RDCPOS + 1; i <= P.END; ++i) {
          const char d = store_char(P, i);
          if (d == delim) {
            KLXST.RDCPOS = i;
            closed = true;
            break;
          }
          if (i - T.POS > static_cast<int32_t>(kTokLen)) {
            KLXST.RDCPOS = i - 1;
            refused = true;
            break;
          }
          text.push_back(d);
        }
        // The text ran out before a closing delimiter; the position moves to the end so that the
        // next token is 'f'.
        if (!closed && !refused) KLXST.RDCPOS = P.END;
        if (closed) {
          T.CLS = delim == '#' ? 'i' : 'q';
          set_text(T, text);
        } else {
          refuse(T, KLXST.RDCPOS, " Expected '%s'.", "\\x", std::string(1, delim), 0, P, ERRMES);
        }
        return finish();
      }
      if (c == '.') {
        state = Real;
        w = ".";
        T.POS = KLXST.RDCPOS;
        continue;
      }
      if (is_word_char(c) || c == '$') {
        state = Word;
        w = std::string(1, c);
        T.POS = KLXST.RDCPOS;
        continue;
      }
      T.POS = KLXST.RDCPOS;
      refuse(T, KLXST.RDCPOS, " Unexpected character '%s'.", "\\x", std::string(1, c), 0, P, ERRMES);
      return finish();
    }
    if (state == Word) {
      if (!eot && is_word_char(c)) {
        if (!append()) return finish();
        continue;
      }
      // Only a run of digits may take a point: "12.5" is one real, while "ab.5" is the name ab
      // followed by the real .5.
      if (!eot && c == '.' && all_digits(w)) {
        if (!append()) return finish();
        state = Real;
        continue;
      }
      // At the end no character was read, so there is none to put back.
      if (!eot) --KLXST.RDCPOS;
      // A mix such as "1A" is a name here; the parsers check the first letter themselves.
      T.CLS = all_digits(w) ? 'd' : 'n';
      set_text(T, w);
      if ((w.size() == 2 || w.size() == 3) && reserved(w)) {
        KLTRCS(T.TEXT, "UPPER", ERRMES);
        if (is_error(ERRMES)) return PERET(N);
        T.CLS = 'o';
      }
      if (T.CLS == 'n' && w[0] == '$') {
        int32_t eq = 0;
        ICCHEQ(w, "$POS", eq, ERRMES);
        if (is_error(ERRMES)) return PERET(N);
        if (eq) {
          T.CLS = '$';
          set_text(T, "$POS");
        } else {
          refuse(T, KLXST.RDCPOS, " Unexpected word.", "\\x", " ", 0, P, ERRMES);
        }
      }
      return finish();
    }
    // Real.
    if (!eot && is_digit(c)) {
      if (!append()) return finish();
      continue;
    }
    if (!eot && c == '.') {
      refuse(T, KLXST.RDCPOS, " Two decimal points.", "\\x", " ", 0, P, ERRMES);
      return finish();
    }
    // A letter ends a real, so "1.5E3" gives the real 1.5 and then the name E3.
    if (!eot) --KLXST.RDCPOS;
    T.CLS = 'r';
    set_text(T, w);
    return finish();
  }
}

// There is one slot, not a stack: a second save before the restore overwrites the first.
void KLSSRP() {
  KLXST.SRDCPS = KLXST.RDCPOS;
  KLXST.SLINE = KLXST.LINE;
  KLXST.SCURLN = KLXST.CURLIN;
  KLXST.SLINLN = KLXST.LINLEN;
  KLXST.SAVED = 1;
}

// The restore empties the slot, so each one needs its own save before it.
void KLSRRP(std::string& ERRMES) {
  if (KLXST.SAVED == 0) return xinternal("KLSRRP", "E-values not stored", ERRMES);
  KLXST.RDCPOS = KLXST.SRDCPS;
  KLXST.LINE = KLXST.SLINE;
  KLXST.CURLIN = KLXST.SCURLN;
  KLXST.LINLEN = KLXST.SLINLN;
  KLXST.SAVED = 0;
}

void KLSIQ(int32_t NMCHRQ, int32_t& TOKERR, int32_t& MATCH, const StmtPlace& P, std::string& ERRMES) {
  TOKERR = 0;
  MATCH = 0;
  if (NMCHRQ < 1 || NMCHRQ > 3) return xinternal("KLSIQ", "E-Unexpected value of NMCHRQ", ERRMES);
  Token t;
  for (int32_t k = 1; k <= NMCHRQ; ++k) {
    // Stops at the first token that does not fit, which is consumed as well; hence the caller has
    // to save the position first.
    KLSNT2(t, P, ERRMES);
    if (is_error(ERRMES)) return PERET("KLSIQ");
    if (t.CLS == 'f') return;
    if (t.CLS == 'e') {
      TOKERR = 1;
      return;
    }
    const bool ok = k == 1 ? t.op("(") : k == 2 ? t.name_is("ALL") : t.op(",");
    if (!ok) return;
  }
  MATCH = 1;
}

void KLSXW(const Token& T, std::string_view WORD, int32_t& MISSING, const StmtPlace& P, std::string& ERRMES) {
  MISSING = 1;
  if (T.name_is(WORD)) {
    MISSING = 0;
    return;
  }
  KLSSE2(T.POS, P, ERRMES);
  if (is_error(ERRMES)) return PERET("KLSXW");
  xmsg(" Expecting '%s'.", "\\x", "\\x", WORD, " ", " ", 0, 0, ERRMES);
  if (is_error(ERRMES)) PERET("KLSXW");
}

namespace {

// ERRMES is cleared after the position has been shown, so a reported error looks like success to a
// test of ERRMES; the two flags alone carry it on.
void report(std::string_view NAME, std::string_view KIND, int32_t POS, const StmtPlace& P, std::string& ERRMES) {
  if (P.EXTRAS == 0) {
    ERRMES.clear();
    WQTO1("\\n Subroutine '%t' should not be called in this setting.", NAME == "KLSSE2" ? "KLSSE" : "KLSME", 0,
          ERRMES);
    internal_error("WQNCAL", "E-Routine should not be called", ERRMES);
    return PERET(NAME);
  }
  // A syntax error is reported as one ("sy"), a semantic error as a
  // semantic one ("sm"); a position just past the end is shown at the end.
  CMSEP(KIND, P.K, POS, P.CM, ERRMES);
  if (is_error(ERRMES)) return PERET(NAME);
  ERRMES.clear();
  KLXST.RUNOK = 0;
  KLXST.STMTOK = 0;
}

}  // namespace

void KLSSE2(int32_t POS, const StmtPlace& P, std::string& ERRMES) { report("KLSSE2", "sy", POS, P, ERRMES); }

// Callers must see to it that SEMCHK is on before they report a semantic error.
void KLSME2(int32_t POS, const StmtPlace& P, std::string& ERRMES) {
  if (KLXST.SEMCHK == 0) return xinternal("KLSME2", "E-Cannot be semantic error if SEMCHK is FALSE", ERRMES);
  report("KLSME2", "sm", POS, P, ERRMES);
}

void KLSMST(std::string_view NAME, int32_t POS, const Rxinc5& X, int32_t& SETNO, const StmtPlace& P,
            std::string& ERRMES, int32_t* RECLIST) {
  // SETNO stays 0 when the name is unknown, and callers test for a number above 0 before they use
  // it as a row.
  int32_t found = 0, index = 0;
  SETNO = 0;
  if (X.NUMST > 0) {
    GICFD(NAME, X.STNM.v, 1, X.NUMST, found, index, ERRMES);
    if (is_error(ERRMES)) return PERET("KLSMST");
  }
  if (found) {
    SETNO = index;
    if (RECLIST) *RECLIST = index;
    return;
  }
  KLSME2(POS, P, ERRMES);
  if (is_error(ERRMES)) return PERET("KLSMST");
  xmsg(" Unknown set.", ERRMES);
  if (is_error(ERRMES)) return PERET("KLSMST");
  if (RECLIST) *RECLIST = -1;
}

// Numbers are one-based, as GICFD searches from 1; users of the name vectors subtract 1.
void KLSMCV(std::string_view NAME, int32_t& FOUND, char& CLASS, int32_t& NUMBER, const ModelTables& T,
            std::string& ERRMES) {
  FOUND = 0;
  CLASS = ' ';
  NUMBER = 0;
  int32_t f = 0, i = 0;
  if (T.NUMCS > 0) {
    GICFD(NAME, T.CSNM, 1, T.NUMCS, f, i, ERRMES);
    if (is_error(ERRMES)) return PERET("KLSMCV");
    if (f) {
      FOUND = 1;
      CLASS = 'c';
      NUMBER = i;
      return;
    }
  }
  if (T.NUMVC > 0) {
    GICFD(NAME, T.VCNM, 1, T.NUMVC, f, i, ERRMES);
    if (is_error(ERRMES)) return PERET("KLSMCV");
    if (f) {
      FOUND = 1;
      CLASS = 'v';
      NUMBER = i;
    }
  }
}

}  // namespace novek
