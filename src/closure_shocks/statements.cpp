/*
 * Turns the closure statements of the Command file into one status letter per component, and those
 * letters into the exogenous and endogenous lists. ENINCF takes the statements lowest number first
 * and hands each to exo_endo, rest or swap, which parse the words and change SBSET1 together with
 * the counts in EXPTR and ENDPTR. EXLST and ENDLST lag behind the letters until ENINCF rebuilds
 * them at its end, and they stay behind when a statement fails. ENSUM stands apart: it needs only
 * the counts and judges whether the number of exogenous components is right.
 */
#include "closure_shocks/statements.h"

#include <algorithm>

#include "closure_shocks/complists.h"
#include "closure_shocks/marking.h"
#include "closure_shocks/stmtwords.h"
#include "closure_shocks/support.h"
#include "closure_shocks/swap.h"
#include "cmdfile/access.h"

namespace novek {

namespace {

// The helpers below raise their faults under the name of the public routine that calls them; ENSUM
// uses a name of its own.
const char* NM = "ENINCF";

// One variable expression at POS into LIST: NAME, COUNT (0 all).
bool expression(ClosureWork& W, int32_t K, int32_t& pos, std::vector<int32_t>& LIST, std::string& name,
                int32_t& count, std::string& E) {
  std::string w;
  int32_t nx = 0;
  if (!cs::word_at(*W.CM, K, pos, w, nx, NM, E)) return false;
  // A bracket in the word means a name with arguments, resolved by CMGAS and CLCMPA; any other
  // word goes to CMGVCL further down, which may also take a component list.
  const size_t lp = w.find('(');
  count = 0;
  if (lp != std::string::npos) {
    // Arguments cannot be turned into component numbers without the set information, so the
    // statement stops here. Plain names do not need it and still work.
    if (W.ARGINFO == 0) {
      CMSEP("sm", K, cs::absolute(*W.CM, K, pos), *W.CM, E);
      if (!cs::err(E) && cs::say(NM, E, "Cannot process '%t'.", "\\n Set,subset and/or variable argument info is not available.", w))
        cs::raise(NM, "E-Set or variable info not available", E);
      else if (cs::err(E))
        PERET(NM);
      return false;
    }
    // A word that starts with '(' comes from a space in front of the bracket: in "x (IND)" the
    // name x was already read as a word of its own.
    if (lp == 0) {
      CMSEP("sm", K, cs::absolute(*W.CM, K, pos), *W.CM, E);
      if (cs::err(E)) return PERET(NM), false;
      WQTOG('t', 0, "\\n Variable name expected immediately before '('.",
            "\\n  (Check that you have not unintentionally left a \\n%s\\n%s", "\\x",
            "   space between a variable name and its arguments", "   in the Command file.)", " ", 0, 0, 0.0f,
            0.0f, E);
      if (cs::err(E)) return PERET(NM), false;
      cs::raise(NM, "E-No variable name before '('", E);
      return false;
    }
    name = w.substr(0, lp);
    ArgList A;
    CMGAS(K, pos, pos, A, *W.CM, E);
    if (cs::err(E)) return PERET(NM), false;
    int32_t ok = 0, incr = 0;
    CLCMPA(name, A, *W.T, W.MMCOMP, "MMCOMP", 0, LIST, count, ok, incr, E);
    if (cs::err(E)) return PERET(NM), false;
    if (ok == 0) {
      cs::raise_internal(NM, "E-CLCMPA error", E);
      return false;
    }
    // COUNT 0 already stands for the whole variable, so an empty selection becomes -1. Left at 0,
    // an argument list over an empty set would be taken as every component of the variable.
    if (count == 0) count = -1;  // an argument list that names nothing
    return true;
  }
  char kind = 'a';
  int32_t incr = 0;
  CMGVCL(K, pos, pos, name, kind, *W.T, W.MMCOMP, "MMCOMP", LIST, count, incr, *W.CM, E);
  if (cs::err(E)) return PERET(NM), false;
  name = std::string(trim_right(name));
  if (kind == 'a') count = 0;
  return true;
}

// Marks the selection with the statement's letter and keeps the counts.
bool apply(ClosureWork& W, int32_t K, int64_t at, char letter, const std::string& name, char which, int32_t count,
           int32_t modify, std::string& E) {
  const ChoiceVars V{W.NVAR, W.VARNAM, W.VARSIZ, W.VAROFF};
  // res is the count array of the letter being set and other that of the opposite letter; both
  // have to agree with SBSET1 again before this returns.
  std::vector<int32_t>& res = letter == 'x' ? *W.EXPTR : *W.ENDPTR;
  std::vector<int32_t>& other = letter == 'x' ? *W.ENDPTR : *W.EXPTR;
  int32_t vnum = 0, nnew = 0, notnew = 0, done = 0;
  const std::string target = letter == 'x' ? "exogenous" : "endogenous";
  CHAI1V(V, " ", target, W.SBSET1, 0, W.SBSET1, 0, name, which, letter, 't', vnum, *W.CMPWK1, 0, count, 0, 'y', res,
         res, 80, nnew, notnew, done, 0, E);
  if (cs::err(E)) return PERET(NM), false;
  // A component that takes the new letter may have carried the opposite one, so the opposite count
  // is taken afresh from the string. With letters n n x x, making component 1 exogenous gives x n
  // x x, and the endogenous count becomes 1.
  if (vnum > 0) {
    const char o = letter == 'x' ? 'n' : 'x';
    const int64_t off = (*W.VAROFF)[static_cast<size_t>(vnum - 1)];
    int32_t n = 0;
    for (int32_t k = 1; k <= (*W.VARSIZ)[static_cast<size_t>(vnum - 1)]; ++k)
      if (W.SBSET1[static_cast<size_t>(off + k - 1)] == o) ++n;
    other[static_cast<size_t>(vnum - 1)] = n;
  }
  if (done == 0) {
    cs::raise_internal(NM, "E-CHAI1V error", E);
    return false;
  }
  // When a closure is built from nothing, each component may be named only once. Under MODIFY,
  // naming a component again is how its status is changed, so NOTNEW is ignored.
  if (modify == 0 && notnew > 0) {
    CMSEP("sm", K, at, *W.CM, E);
    if (cs::err(E)) return PERET(NM), false;
    if (!cs::say(NM, E, "\\n \\%\\% Some components of '%t' have been specified ", "more than once.",
                 trim_right((*W.VARNAM)[static_cast<size_t>(vnum - 1)])))
      return false;
    cs::raise(NM, "E-NOTNEW > 0 after CHAI1V called.", E);
    return false;
  }
  return true;
}

// The value form: NAME = zero|nonzero|positive|negative value on file F ;
bool value_form(ClosureWork& W, int32_t K, int32_t pos, char letter, const std::string& name, int32_t modify,
                std::string& E) {
  // The place of the name is kept because pos moves on, and later errors such as a wrong number of
  // values still point back to it.
  const int64_t at = cs::absolute(*W.CM, K, pos);
  const int32_t v = cs::find_name(name, *W.VARNAM, W.NVAR);
  if (v == 0) {
    CMSEP("sm", K, at, *W.CM, E);
    if (cs::err(E)) return PERET(NM), false;
    if (cs::say(NM, E, " \\n \\%\\% Unknown variable '%t'.", "\\x", name)) cs::raise(NM, "E-Unknown variable", E);
    return false;
  }
  std::string w;
  int32_t nx = 0;
  if (!cs::word_at(*W.CM, K, pos, w, nx, NM, E)) return false;  // the name
  pos = nx;
  if (!cs::word_at(*W.CM, K, pos, w, nx, NM, E)) return false;  // "="
  pos = nx;
  const int32_t cpos = pos;
  if (!cs::word_at(*W.CM, K, pos, w, nx, NM, E)) return false;
  pos = nx;
  const std::string cond = cs::lower(w);
  if (cond != "zero" && cond != "nonzero" && cond != "positive" && cond != "negative") {
    CMSEP("sm", K, cs::absolute(*W.CM, K, cpos), *W.CM, E);
    if (cs::err(E)) return PERET(NM), false;
    if (cs::say(NM, E, "\\n \\%\\% Expected 'zero', 'nonzero', 'positive' or", "\\n   'negative' but found '%t'.", w))
      cs::raise(NM, "E-Expected zero/nonzero etc", E);
    return false;
  }
  for (const char* x : {"value", "on", "file"}) {
    CMEXWD(x, pos, pos, 0, K, *W.CM, E);
    if (cs::err(E)) return PERET(NM), false;
  }
  const int32_t fpos = pos;
  std::string fname;
  if (!cs::word_at(*W.CM, K, pos, fname, nx, NM, E)) return false;
  pos = nx;
  WQOMQ(fname, E);
  if (cs::err(E)) return PERET(NM), false;
  if (fname.size() > 80) {
    CMSEP("sm", K, cs::absolute(*W.CM, K, fpos), *W.CM, E);
    if (cs::err(E)) return PERET(NM), false;
    if (cs::say(NM, E, "\\n File name too long: at most %i characters are allowed.", "\\x", " ", " ", 80))
      cs::raise(NM, "E-File name too long", E);
    return false;
  }
  // The closing ';' is demanded before the file is opened, so a malformed statement leaves no unit
  // open. It also makes the value form the last item of its statement.
  CMEXWD(";", pos, pos, 0, K, *W.CM, E);
  if (cs::err(E)) return PERET(NM), false;
  int32_t unit = 0, opened = 0;
  cs::open_old_quiet_eci(fname, "formatted", unit, opened, E);
  if (cs::err(E)) return PERET(NM), false;
  if (opened == 0) {
    cs::raise(NM, "E-Closure values file not opened", E);
    return false;
  }
  const int32_t size = (*W.VARSIZ)[static_cast<size_t>(v - 1)];
  int64_t product = 0;
  int32_t done = 0;
  // The values land in SHOCK as scratch, so whatever it held before is lost. The file has to give
  // exactly one value for each component of the variable.
  cs::read_text_array(unit, *W.SHOCK, 1, W.MMSHK, "MMSHK", size, product, done, E);
  if (cs::err(E)) {
    // Closing reports into a string of its own, so the read error in E is not overwritten.
    std::string e2;
    cs::close_keep(unit, e2);
    return PERET(NM), false;
  }
  // The verdict is only noted here; the unit is closed first and the returns follow, so no failure
  // path leaves the file open.
  bool bad = done == 0;
  if (!bad && product != size) {
    CMSEP("sm", K, at, *W.CM, E);
    if (!cs::err(E)) cs::wrong_count(NM, unit, size, product, E);
    bad = true;
  }
  {
    std::string e2;
    cs::close_keep(unit, e2);
  }
  if (cs::err(E)) return PERET(NM), false;
  if (bad) {
    cs::raise(NM, "E-Error reading closure values file", E);
    return false;
  }
  int32_t n = 0;
  // The position of a value is its component number. Values 0, 2.5, -1, 0 give components 2 and 3
  // for "nonzero", 1 and 4 for "zero", and 3 for "negative". The comparison is exact, so a tiny
  // value such as 1e-9 counts as nonzero.
  for (int32_t j = 1; j <= size; ++j) {
    const float x = (*W.SHOCK)[static_cast<size_t>(j - 1)];
    const bool pick = cond == "zero" ? x == 0.0f : cond == "nonzero" ? x != 0.0f : cond == "positive" ? x > 0.0f : x < 0.0f;
    if (!pick) continue;
    // The room is tested before the write, against the smaller of the declared limit and the real
    // length of the array.
    INCPAR(n + 1, std::min<int64_t>(W.MMCOMP, static_cast<int64_t>(W.CMPWK1->size())), "MMCOMP", E);
    if (cs::err(E)) return PERET(NM), false;
    (*W.CMPWK1)[static_cast<size_t>(n++)] = j;
  }
  const std::string vname(trim_right((*W.VARNAM)[static_cast<size_t>(v - 1)]));
  // A condition that no value meets is no error: a note is printed and the statement ends. It must
  // not reach apply, where the caller's count of 0 otherwise goes with a whole variable.
  if (n == 0) {
    return cs::say(NM, E, letter == 'x' ? "\\n (No components of '%t' set exogenous.)"
                                        : "\\n (No components of '%t' set endogenous.)",
                   "\\x", vname);
  }
  return apply(W, K, at, letter, vname, 's', n, modify, E);
}

// One statement may list several expressions, and the loop takes them in turn up to ';'. Each is
// applied before the next is parsed, so CMPWK1 can be used again and earlier items stay applied if
// a later one fails.
bool exo_endo(ClosureWork& W, int32_t K, char letter, int32_t modify, std::string& E) {
  std::string w;
  int32_t pos = 0;
  if (!cs::word_at(*W.CM, K, 1, w, pos, NM, E)) return false;  // the keyword
  for (;;) {
    int32_t nx = 0;
    if (!cs::word_at(*W.CM, K, pos, w, nx, NM, E)) return false;
    if (w == ";") return true;
    const int64_t at = cs::absolute(*W.CM, K, pos);
    // A plain name is told from the value form by looking one word further, without moving pos.
    // value_form reads through the ';' itself, so its result is the result of the whole statement.
    if (w.find('(') == std::string::npos) {
      std::string w2;
      int32_t nx2 = 0;
      if (!cs::word_at(*W.CM, K, nx, w2, nx2, NM, E)) return false;
      if (w2 == "=") return value_form(W, K, pos, letter, w, modify, E);
    }
    std::string name;
    int32_t count = 0;
    if (!expression(W, K, pos, *W.CMPWK1, name, count, E)) return false;
    const bool args = w.find('(') != std::string::npos;
    // expression has already moved pos past the argument list, so going round again continues with
    // the next item.
    if (args && count < 0) continue;  // nothing named
    // 's' selects the COUNT components in CMPWK1, and 'a' the whole variable, for which that list
    // is not filled.
    if (!apply(W, K, at, letter, name, args || count > 0 ? 's' : 'a', count, modify, E)) return false;
  }
}

bool rest(ClosureWork& W, int32_t K, std::string& E) {
  std::string w;
  int32_t nx = 0;
  CMGNWC(w, K, 1, nx, 1, *W.CM, E);
  if (cs::err(E)) return PERET(NM), false;
  const std::string l = cs::lower(w);
  char fill = ' ';
  // Only the first three letters are compared, in lower case, so "Exogenous" and "exo" do the
  // same.
  if (l.rfind("exo", 0) == 0) fill = 'x';
  else if (l.rfind("end", 0) == 0) fill = 'n';
  else {
    cs::raise_internal(NM, "E-Unexpected word", E);
    return false;
  }
  std::vector<int32_t>& cnt = fill == 'x' ? *W.EXPTR : *W.ENDPTR;
  for (int32_t v = 1; v <= W.NVAR; ++v) {
    const int64_t off = (*W.VAROFF)[static_cast<size_t>(v - 1)];
    for (int32_t k = 1; k <= (*W.VARSIZ)[static_cast<size_t>(v - 1)]; ++k) {
      char& c = W.SBSET1[static_cast<size_t>(off + k - 1)];
      // Letters already set are kept, and each one filled adds one to its count, which keeps
      // counts and string equal. With fill 'x', u x u n becomes x x x n and the count of the
      // variable goes from 1 to 3.
      if (c == 'n' || c == 'x') continue;
      c = fill;
      ++cnt[static_cast<size_t>(v - 1)];
    }
  }
  return true;
}

// Both sides have to be known before anything changes, so they are parsed into two separate work
// arrays. ENCKSW then receives the string and both count arrays together.
bool swap(ClosureWork& W, int32_t K, std::string& E) {
  std::string w;
  int32_t pos = 0;
  if (!cs::word_at(*W.CM, K, 1, w, pos, NM, E)) return false;
  std::string n1, n2;
  int32_t c1 = 0, c2 = 0;
  if (!expression(W, K, pos, *W.CMPWK1, n1, c1, E)) return false;
  CMEXWD("=", pos, pos, 0, K, *W.CM, E);
  if (cs::err(E)) return PERET(NM), false;
  if (!expression(W, K, pos, *W.CMPWK2, n2, c2, E)) return false;
  CMEXWD(";", pos, pos, 0, K, *W.CM, E);
  if (cs::err(E)) return PERET(NM), false;
  ENCKSW(W.MMCOMP, n1, 0, *W.CMPWK1, std::max(c1, 0), n2, 0, *W.CMPWK2, std::max(c2, 0), *W.VAROFF, W.NVAR,
         *W.VARNAM, *W.VARSIZ, *W.ENDPTR, *W.EXPTR, W.MMNCOL, 0, W.SBSET1, E);
  if (cs::err(E)) return PERET(NM), false;
  return true;
}

}  // namespace

// With MODIFY 0 nothing here sets SBSET1 or the counts before the first statement, so the caller
// has to pass them ready.
void ENINCF(ClosureWork& W, int32_t MODIFY, std::string& ERRMES) {
  if (W.NCOMP > W.MMNCOL || W.NCOMP > static_cast<int64_t>(W.SBSET1.size()))
    return cs::raise_internal(NM, "E-Status string too short", ERRMES);
  if (MODIFY != 0) {
    SSLTC('x', 'n', *W.EXPTR, *W.EXLST, *W.VARSIZ, W.NCOMP, W.NVAR, W.MMNCOL, 1, W.SBSET1, ERRMES);
    if (cs::err(ERRMES)) return PERET(NM);
    // The string now holds only 'x' and 'n', so the endogenous count is what remains: size 5 with
    // 2 exogenous leaves 3.
    for (int32_t v = 1; v <= W.NVAR; ++v)
      (*W.ENDPTR)[static_cast<size_t>(v - 1)] =
          (*W.VARSIZ)[static_cast<size_t>(v - 1)] - (*W.EXPTR)[static_cast<size_t>(v - 1)];
  }
  Wqcm& CM = *W.CM;
  const char* phrases[4] = {"exogenous", "endogenous", "swap", "rest"};
  const char letters[4] = {'x', 'n', 's', 'r'};
  // Each turn asks for the next statement of every keyword and carries out only the earliest,
  // because order matters: a swap or "rest" acts on the status left by the statements before it.
  for (;;) {
    // The start value lies above any statement number, so the first candidate found is accepted.
    int32_t best = CM.NCM + 10, which = -1;
    for (int i = 0; i < 4; ++i) {
      // A closure read from a file leaves no component unset, so "rest" would have nothing to
      // fill.
      if (i == 3 && MODIFY != 0) continue;
      int32_t k = 0;
      CMGNCK(phrases[i], k, CM, ERRMES);
      if (cs::err(ERRMES)) return PERET(NM);
      if (k == 0) continue;
      // The sign of CMST marks a statement as taken. It is turned back for each candidate, so that
      // those not chosen are found again on the next turn.
      CM.CMST(k) = -CM.CMST(k);
      if (k < best) {
        best = k;
        which = i;
      }
    }
    if (which < 0) break;
    // Only the chosen statement is marked as taken, which is what brings the loop to an end.
    CM.CMST(best) = -std::abs(CM.CMST(best));
    bool ok = true;
    switch (letters[which]) {
      case 'x':
      case 'n':
        ok = exo_endo(W, best, letters[which], MODIFY, ERRMES);
        break;
      case 'r':
        ok = rest(W, best, ERRMES);
        break;
      default:
        ok = swap(W, best, ERRMES);
    }
    // The helper has already put its error into ERRMES, so nothing is added here.
    if (!ok) return;
  }
  // One component without a status is enough to refuse the closure, since it would appear in
  // neither list.
  for (int64_t p = 1; p <= W.NCOMP; ++p) {
    const char c = W.SBSET1[static_cast<size_t>(p - 1)];
    if (c == 'x' || c == 'n') continue;
    WQTO1("\\n \\%\\% Not all variables have been specified %s.", "exogenous or endogenous", 0, ERRMES);
    if (cs::err(ERRMES)) return PERET(NM);
    return cs::raise(NM, "E-not all variables specified exogenous or endogenous", ERRMES);
  }
  // The lists are made once, from the final letters, so no statement has to keep them up to date.
  SSCTL('x', W.SBSET1, 1, W.NVAR, *W.VARSIZ, *W.EXPTR, W.MMLIST, "MMLIST", *W.EXLST, *W.TEXLST, ERRMES);
  if (cs::err(ERRMES)) return PERET(NM);
  SSCTL('n', W.SBSET1, 1, W.NVAR, *W.VARSIZ, *W.ENDPTR, W.MMLIST, "MMLIST", *W.ENDLST, *W.TNDLST, ERRMES);
  if (cs::err(ERRMES)) return PERET(NM);
  cs::say(NM, ERRMES, "(Finished specifying closure.)");
}

void ENSUM(int32_t NCOMP, int32_t NROWS, int32_t NVAR, const std::vector<int32_t>& EXPTR, int32_t& VALID,
           std::string& ERRMES) {
  const char* N = "ENSUM";
  int64_t nex = 0;
  for (int32_t v = 1; v <= NVAR; ++v) nex += EXPTR[static_cast<size_t>(v - 1)];
  // With NCOMP 10 and NROWS 6, exactly 4 components have to be exogenous, which leaves one
  // endogenous component per row.
  const int32_t NEXOG = static_cast<int32_t>(nex), NENDOG = NCOMP - NEXOG, REQEX = NCOMP - NROWS;
  if (NEXOG == REQEX) {
    VALID = 1;
    cs::say(N, ERRMES, "\\n [ Current closure is valid, namely,", "\\n   there are %i exogenous and %i endogenous.]", " ",
            " ", NEXOG, NENDOG);
    return;
  }
  VALID = 0;
  if (!cs::say(N, ERRMES, "\\n [ Closure is not yet valid.", "\\n   Current closure : %i exog, %i endog.", " ", " ",
               NEXOG, NENDOG))
    return;
  if (!cs::say(N, ERRMES, "   You require     : %i exog, %i endog.  ]", "\\x", " ", " ", REQEX, NROWS)) return;
  // Both differences are the same number with opposite signs, so one message is enough. For NCOMP
  // 10 and NROWS 6, 3 exogenous ask for 1 more exogenous, while 6 exogenous leave 4 endogenous and
  // ask for 2 more.
  if (NEXOG < REQEX)
    cs::say(N, ERRMES, "   (You require %i more exogenous.)", "\\x", " ", " ", REQEX - NEXOG);
  else
    cs::say(N, ERRMES, "   (You require %i more endogenous.)", "\\x", " ", " ", NROWS - NENDOG);
}

}  // namespace novek
