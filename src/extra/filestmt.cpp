// The FILE statement and the file location part of other statements.
#include <string>

#include "extra/detail.h"
#include "extra/statements.h"
#include "files/units.h"
#include "runctl/constants.h"
#include "runctl/incpar.h"
#include "runctl/names.h"
#include "runctl/textutil.h"

namespace novek {

using namespace extra_detail;

namespace {

// Text longer than n is cut here first, so fixed is handed at most n characters and only has to
// bring shorter text to the full width.
std::string cut(std::string_view s, size_t n) { return fixed(s.substr(0, std::min(s.size(), n)), n); }

}  // namespace

// A state machine over the tokens of one statement that fills row NUMFL + 1 of the file tables as
// it reads. The row counts only once NUMFL is raised at the closing ';', so a statement that stops
// early leaves a half-filled row which the next call starts over. LABEL is changed only when
// labelling information is given; otherwise it keeps what the caller passed in.
void KLSFL(int32_t& EOT, Rxinc5& X, int32_t& NUMFL, int32_t& NEWFL, std::string& LABEL, const StmtPlace& P,
           std::string& ERRMES) {
  const char* N = "KLSFL";
  EOT = 0;
  const int32_t r = NUMFL + 1;
  if (r > X.MMNFL) return INCPAR(r, X.MMNFL, "MMNFL", ERRMES), PERET(N);
  X.FLTYP(r) = "und";
  X.FLFM(r) = 'u';
  X.FLTOO(r) = "   ";
  X.FLSPSP(r) = ' ';
  enum { Name, Qual, QualDone, SepEq, SepVal, After } st = Name;
  bool origin = false, form = false, order = false, sep = false, closed = false;
  bool actual = false, info = false;
  int32_t nqual = 0;
  Token t;
  auto after_hint = [&]() -> Msg {
    if (actual && info) return {" Expected '%s'.", "\\x", "\\x", ";"};
    if (info) return {" Expected actual file name or '%s'.", "\\x", "\\x", ";"};
    if (actual) return {" Expected information or '%s'.", "\\x", "\\x", ";"};
    return {" Expected actual file name, information or '%s'.", "\\x", "\\x", ";"};
  };
  // On a false result the code below returns at once; on true it carries on, so the rest of the
  // statement is still read after a report.
  auto sem = [&](const Msg& m) { return semantic(N, t.POS, m, P, ERRMES); };
  while (true) {
    KLSNT2(t, P, ERRMES);
    if (is_error(ERRMES)) return PERET(N);
    switch (st) {
      case Name:
        if (t.op("(") && !closed) {
          st = Qual;
        } else if (t.CLS == 'n' || t.CLS == 'd') {
          // Qualifiers that were not given get their defaults here. The order default comes last
          // because it tests the type and form just settled: no list at all gives "old" and 'h',
          // while "(NEW, TEXT)" gives "new", 't' and "row".
          if (!origin) X.FLTYP(r) = "old";
          if (!form) X.FLFM(r) = 'h';
          if (X.FLTYP(r) == "new" && X.FLFM(r) == 't' && !order) X.FLTOO(r) = "row";
          // An all-digit token is let through to this point so that it gets the message about the
          // first letter and not the general one.
          int32_t letter = 0;
          WQISLT(t.TEXT[0], letter);
          if (!letter && !syntax(N, t.POS, {" Logical file names must begin with a letter."}, P, ERRMES)) return;
          if (t.LEN > 20 &&
              !syntax(N, t.POS, {" Logical file names are restricted to %i characters.", "\\x", "\\x", " ", " ", " ", 20},
                      P, ERRMES))
            return;
          // The search covers rows 1 to NUMFL, so the candidate row behind them cannot match
          // itself. With no files yet there is nothing to search.
          int32_t found = 0, idx = 0;
          if (NUMFL > 0) {
            GICFD(t.word(), X.FLLNAM.v, 1, NUMFL, found, idx, ERRMES);
            if (is_error(ERRMES)) return PERET(N);
          }
          if (found && !sem({" This has already been used as a logical file name."})) return;
          X.FLLNAM(r) = cut(t.word(), 20);
          X.FLSTAT(r) = 'u';
          actual = info = false;
          st = After;
        } else {
          misfit(N, t, EOT, {closed ? " Expected logical file name." : " Expected logical file name or '('."}, P,
                 ERRMES);
          return;
        }
        break;
      case Qual: {
        if (t.CLS != 'n') {
          misfit(N, t, EOT,
                 {" Expected file qualifier [OLD/NEW], [HEADER/TEXT/GAMS],\\n  [COL_ORDER/ROW_ORDER/SPREADSHEET] "
                  "or 'SEPARATOR'."},
                 P, ERRMES);
          return;
        }
        const std::string q = upper(t.word());
        if (q == "OLD" || q == "NEW" || q == "FOR_UPDATES") {
          if (origin) {
            if (!sem({" File origin [OLD/NEW] has already been specified."})) return;
          } else if (q == "OLD") {
            X.FLTYP(r) = "old";
          } else if (q == "NEW") {
            X.FLTYP(r) = "new";
          } else {
            X.FLTYP(r) = "wuv";
            if (!sem({" File qualifier FOR_UPDATES is not allowed in %s.", "\\x", "\\x", "\"extra\" statements"}))
              return;
          }
          origin = true;
        } else if (q == "HEADER" || q == "TEXT" || q == "GAMS") {
          if (form) {
            if (!sem({" File form [HEADER/TEXT/GAMS] has already been specified."})) return;
          } else if (q == "HEADER") {
            X.FLFM(r) = 'h';
          } else if (q == "TEXT") {
            X.FLFM(r) = 't';
          } else {
            X.FLFM(r) = 'g';
            // The origin is tested as known so far, which makes the order in the list matter:
            // "(NEW, GAMS)" passes, "(GAMS, NEW)" is reported.
            if (X.FLTYP(r) != "new" && !sem({" This is only valid for a NEW file."})) return;
          }
          form = true;
        } else if (q == "COL_ORDER" || q == "ROW_ORDER" || q == "SPREADSHEET") {
          // Both NEW and TEXT must already have been read, as in "(NEW, TEXT, COL_ORDER)".
          if (X.FLFM(r) != 't' || X.FLTYP(r) != "new") {
            if (!sem({" This is only valid for a NEW, TEXT file."})) return;
          } else if (order) {
            if (!sem({"Text file output order [COL_ORDER/ROW_ORDER/SPREADSHEET]", " has already been specified."}))
              return;
          } else {
            if (q == "COL_ORDER") X.FLTOO(r) = "col";
            if (q == "ROW_ORDER") X.FLTOO(r) = "row";
            if (q == "SPREADSHEET") {
              // SEPARATOR tests for "sso", so SPREADSHEET has to stand before it. The comma set
              // here stays in force unless a SEPARATOR replaces it.
              X.FLTOO(r) = "sso";
              X.FLSPSP(r) = ',';
            }
            order = true;
          }
        } else if (q == "SEPARATOR") {
          if (X.FLTOO(r) != "sso") {
            if (!sem({" This is only valid for a NEW, TEXT file ", "with SPREADSHEET order."})) return;
          } else if (sep) {
            if (!sem({"Spreadsheet output separator character", " has already been specified."})) return;
          }
          // This qualifier is not complete yet. The break skips the counting below; SepVal counts
          // it once the character has been read.
          st = SepEq;
          break;
        } else {
          syntax(N, t.POS,
                 {" Expected file qualifier [OLD/NEW], [HEADER/TEXT/GAMS],\\n  [COL_ORDER/ROW_ORDER/SPREADSHEET] "
                  "or 'SEPARATOR'."},
                 P, ERRMES);
          return;
        }
        ++nqual;
        st = QualDone;
        break;
      }
      case QualDone:
        if (t.op(",")) {
          st = Qual;
        } else if (t.op(")")) {
          closed = true;
          st = Name;
        } else {
          // The count of qualifiers only picks the wording of the hint; it does not limit the
          // list.
          misfit(N, t, EOT, {nqual < 4 ? " Expected ',' or ')'." : " Expected ')'."}, P, ERRMES);
          return;
        }
        break;
      case SepEq:
        if (!t.op("=")) {
          misfit(N, t, EOT, {" Expected '=' following 'SEPARATOR'."}, P, ERRMES);
          return;
        }
        st = SepVal;
        break;
      case SepVal:
        if (t.CLS != 'q') {
          misfit(N, t, EOT, {" Expecting \"<ch>\" - SEPARATOR character."}, P, ERRMES);
          return;
        }
        if (t.LEN == 1) {
          X.FLSPSP(r) = t.TEXT[0];
        } else if (same_nocase(t.word(), "TAB")) {
          int32_t tab = 9;
          WQBNF1("tab", tab, ERRMES);
          if (is_error(ERRMES)) return PERET(N);
          X.FLSPSP(r) = static_cast<char>(tab);
        } else if (!sem({" The SEPARATOR must be one character or \"TAB\"."})) {
          return;
        }
        sep = true;
        ++nqual;
        st = QualDone;
        break;
      case After:
        if (t.CLS == 'q') {
          if (actual) {
            // After the report the token is dropped and reading goes on, so the row keeps the
            // first name.
            if (!syntax(N, t.POS, {" More than one actual file name given. All but the", " first are ignored."}, P,
                        ERRMES))
              return;
            break;
          }
          if (t.LEN > 40 &&
              !syntax(N, t.POS, {" Actual file names are restricted to %i characters.", "\\x", "\\x", " ", " ", " ", 40},
                      P, ERRMES))
            return;
          if (NLFNAM(t.word(), 40, ERRMES) < 1 || is_blank(t.word())) {
            if (!sem({" First character cannot be part of a legal file name."})) return;
          }
          // FLSTAT changes from 'u' to 'a' together with the name; a row left at 'u' has no actual
          // name stored by this statement.
          X.FLANAM(r) = cut(t.word(), 40);
          X.FLSTAT(r) = 'a';
          actual = true;
        } else if (t.CLS == 'i') {
          if (info) {
            if (!syntax(N, t.POS, {" More than one labelling information given.", "  All but the first are ignored."},
                        P, ERRMES))
              return;
            break;
          }
          LABEL = cut(t.word(), 80);
          info = true;
        } else if (t.op(";")) {
          // The error reports of the reader clear STMTOK, so a statement that was read to its end
          // but had an error does not add its row. With NUMFL 3, an error-free statement sets both
          // NUMFL and NEWFL to 4.
          if (KLXST.STMTOK) {
            NUMFL = r;
            NEWFL = r;
          }
          return;
        } else {
          misfit(N, t, EOT, after_hint(), P, ERRMES);
          return;
        }
        break;
    }
  }
}

// Takes one token per call and keeps its place in L.STATE, so the caller loops until DONE or
// REFUSED. Reading FROM FILE f HEADER "ABCD" takes states 1 to 5 and is done at the header text.
// Writing may go on through 6 and 7 for a long name.
void KLSLOC(Location& L, const Token& T, const Rxinc5& X, int32_t NUMFL, const StmtPlace& P, std::string& ERRMES) {
  const char* N = "KLSLOC";
  // The call counts as refused until a branch clears REFUSED, so an early return on an error needs
  // no extra step. CONSUMED starts at 1 and is cleared where the token belongs to the caller.
  L.DONE = 0;
  L.REFUSED = 1;
  L.CONSUMED = 1;
  if (L.KIND != 'r' && L.KIND != 'w' && L.KIND != 'S') return xinternal(N, "E-Unexpected type", ERRMES);
  // SAVKND is taken anew from KIND at each call, and 'S' is then replaced by 'w'. State 4
  // therefore sees 'S' only if the caller sets KIND before every token, as KLSST does with 'r'.
  L.SAVKND = L.KIND;
  if (L.KIND == 'S') L.KIND = 'w';
  const bool write = L.KIND == 'w';
  auto sem = [&](const Msg& m) { return semantic(N, T.POS, m, P, ERRMES); };
  auto refused = [&](std::string_view what) {
    if (T.CLS == 'e')
      say(N, {" Expecting %t.", "\\x", "\\x", what}, ERRMES);
    else
      syntax(N, T.POS, {" Expecting %t.", "\\x", "\\x", what}, P, ERRMES);
  };
  switch (L.STATE) {
    case 1: {
      // The first token clears the results of any earlier location before the word TO or FROM is
      // checked.
      L.HEADER = "    ";
      L.LONGNM = std::string(70, ' ');
      L.FILENO = 0;
      int32_t missing = 0;
      KLSXW(T, write ? "TO" : "FROM", missing, P, ERRMES);
      if (is_error(ERRMES)) return PERET(N);
      if (missing) return;
      L.REFUSED = 0;
      L.STATE = 2;
      break;
    }
    case 2:
      if (T.name_is("FILE")) {
        L.REFUSED = 0;
        L.STATE = 3;
      } else if (T.name_is("TERMINAL")) {
        // FILENO is -1 for the terminal, 0 for an unknown file and a row of the file table
        // otherwise. The later form checks test for a number above 0 and so skip the other two.
        L.FILENO = -1;
        if (L.HAREQ) {
          if (!syntax(N, T.POS, {" Header Array file required here."}, P, ERRMES)) return;
          return refused("'FILE' or 'TERMINAL'");
        }
        L.REFUSED = 0;
        L.DONE = 1;
      } else {
        return refused("'FILE' or 'TERMINAL'");
      }
      break;
    case 3: {
      if (T.CLS != 'n' && T.CLS != 'd') return refused("a logical file name");
      L.REFUSED = 0;
      int32_t found = 0, f = 0;
      if (NUMFL > 0) {
        GICFD(T.word(), X.FLLNAM.v, 1, NUMFL, found, f, ERRMES);
        if (is_error(ERRMES)) return PERET(N);
      }
      if (!found) {
        L.FILENO = 0;
        if (!sem({" Unknown logical file."})) return;
      } else {
        L.FILENO = f;
        // A file is read only if it was declared "old" and written only if "new"; HAREQ further
        // demands form 'h'.
        if (!write && X.FLTYP(f) != "old" && !sem({" Wrong file type to read from."})) return;
        if (write && X.FLTYP(f) != "new" && !sem({" Wrong file type to write to."})) return;
        if (L.HAREQ && X.FLFM(f) != 'h' && !sem({" Header Array file expected."})) return;
      }
      L.STATE = 4;
      break;
    }
    case 4:
      L.REFUSED = 0;
      // For kind 'S' the location ends with the file name, so this token goes back to the caller
      // untouched.
      if (L.SAVKND == 'S') {
        L.CONSUMED = 0;
        break;
      }
      if (T.name_is("HEADER")) {
        if (L.FILENO > 0 && X.FLFM(L.FILENO) != 'h' &&
            !sem({" Header specified but file is not Header Array file."}))
          return;
        L.STATE = 5;
      } else {
        // The word HEADER is missing here. That is an error for a Header Array file; for other
        // files the token simply belongs to what follows, such as the ';' in "FROM FILE f ;".
        if (L.FILENO > 0 && X.FLFM(L.FILENO) == 'h' &&
            !sem({" Header not specified but file is Header Array file."}))
          return;
        L.CONSUMED = 0;
      }
      break;
    case 5: {
      if (T.CLS != 'q') return refused("a header");
      L.REFUSED = 0;
      const std::string_view h = T.word();
      if (T.LEN > 4) {
        if (!sem({" Headers must not have more than 4 characters."})) return;
      } else if (is_blank(h)) {
        if (!sem({" Headers must contain an nonblank character."})) return;
      } else if (T.LEN >= 2 && (h[0] == 'x' || h[0] == 'X') && (h[1] == 'x' || h[1] == 'X')) {
        if (!sem({" Headers beginning with XX are reserved for system use."})) return;
      }
      L.HEADER = cut(h, 4);
      // A header ends the location when reading. When writing, one more token is needed to see
      // whether LONGNAME follows.
      if (write)
        L.STATE = 6;
      else
        L.DONE = 1;
      break;
    }
    case 6:
      L.REFUSED = 0;
      if (T.name_is("LONGNAME")) {
        L.STATE = 7;
        if (L.FILENO > 0 && X.FLFM(L.FILENO) != 'h' &&
            !sem({" Longname specified but file is not Header Array file."}))
          return;
      } else {
        L.CONSUMED = 0;
      }
      break;
    case 7:
      if (T.CLS != 'q') return refused("a long name");
      L.REFUSED = 0;
      if (T.LEN > 70 && !sem({" Long names must not have more than 70 characters."})) return;
      L.LONGNM = cut(T.word(), 70);
      // A blank long name is replaced by a visible text, so a write does not end with an empty
      // one.
      if (write && is_blank(L.LONGNM)) L.LONGNM = fixed(" % Blank long name %", 70);
      L.DONE = 1;
      break;
    default:
      return xinternal(N, "E-Unexpected substate", ERRMES);
  }
  // A token left to the caller also ends the location, so the caller must look at the same token
  // again before it reads another.
  if (!L.CONSUMED) L.DONE = 1;
}

}  // namespace novek
