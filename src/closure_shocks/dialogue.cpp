/*
 * Holds the typed dialogues with which a user picks components of variables and changes a closure.
 * Both main loops work on a status string with one letter per component: SSLTC fills it from a
 * component list, the commands mark letters in it through CHAI1V or ENSWP and keep the counts per
 * variable, and SSCTL turns it back into lists at the end. Each call reports through one status
 * string, which is tested before going on, with PERET on the way out. In non-recovery mode wrong
 * input generally ends in an error where an interactive user is asked again.
 */
#include "closure_shocks/dialogue.h"

#include <algorithm>
#include <cctype>

#include "closure_shocks/choosers.h"
#include "closure_shocks/complists.h"
#include "closure_shocks/environment.h"
#include "closure_shocks/marking.h"
#include "closure_shocks/statements.h"
#include "closure_shocks/support.h"
#include "closure_shocks/swap.h"
#include "files/openers.h"
#include "files/openseq.h"
#include "files/units.h"
#include "runctl/arglist.h"
#include "runctl/complist.h"

namespace novek {

namespace {

// Zero means non-recovery mode. Callers use it after bad input to decide between raising an error
// and asking again.
int32_t recovery(std::string& E) {
  int32_t rec = 0;
  WQREC(rec, E);
  return rec;
}

// The next blank-separated word of LINE at or after POS (1-based); empty
// when none. NEXT the position after it.
std::string next_word(const std::string& LINE, int32_t POS, int32_t& NEXT, std::string& E) {
  int32_t found = 0, f = 0, l = 0;
  // A position past the end is answered here, so callers can loop until an empty word without
  // testing the line length themselves.
  if (POS > static_cast<int32_t>(LINE.size())) {
    NEXT = POS;
    return "";
  }
  WQGNWL(LINE, POS, found, f, l, E);
  if (found == 0 || cs::err(E)) {
    // Moving NEXT past the end makes a further call return at the first test.
    NEXT = static_cast<int32_t>(LINE.size()) + 1;
    return "";
  }
  // f and l are the 1-based first and last positions of the word. A word at 3 to 5 is cut with
  // substr(2, 3) and the next search starts at 6.
  NEXT = l + 1;
  return LINE.substr(static_cast<size_t>(f - 1), static_cast<size_t>(l - f + 1));
}

// Gives each variable the number of components before it. Sizes 3, 1, 4 give offsets 0, 3, 4 and
// ncomp 8. The result has at least one element even when NVAR is 0.
std::vector<int32_t> offsets(int32_t NVAR, const std::vector<int32_t>& SIZES, int64_t& ncomp) {
  std::vector<int32_t> off(static_cast<size_t>(std::max(NVAR, 1)), 0);
  ncomp = 0;
  for (int32_t v = 1; v <= NVAR; ++v) {
    off[static_cast<size_t>(v - 1)] = static_cast<int32_t>(ncomp);
    ncomp += SIZES[static_cast<size_t>(v - 1)];
  }
  return off;
}

// The state one choice shares between the menu and its choosers.
struct Choice {
  // Points at the caller's arguments, which must outlive the choice; the menu routines write their
  // results straight through it.
  ChooseArgs* A;
  // V holds the address of VAROFF in this same object, so a copied Choice would still refer to the
  // offsets of the first one. It is handed on by reference for that reason.
  ChoiceVars V;
  std::vector<int32_t> VAROFF;
  std::vector<int32_t> work;  // typed component numbers
  int64_t NCOMP = 0;
};

}  // namespace

// Describes one variable, numbered from 1. It must have at least one listed component, since a
// count of 0 fails the first check. LSTART is how many numbers in LIST come before this variable's
// own, and LIST is read just when the variable is partly listed.
void AVLC(const std::string& KIND, int32_t V, const std::vector<std::string>& NAMES, const std::vector<int32_t>& SIZES,
          const std::vector<int32_t>& CNT, const std::vector<int32_t>& LIST, int32_t LSTART, std::string& ERRMES) {
  const char* NM = "AVLC";
  const size_t i = static_cast<size_t>(V - 1);
  const int32_t c = CNT[i], z = SIZES[i];
  if (!cs::check_le(1, c, "E 1 110", NM, ERRMES) || !cs::check_le(c, z, "E 1 120", NM, ERRMES)) return;
  const std::string name(trim_right(NAMES[i]));
  if (!cs::say(NM, ERRMES, " ")) return;
  if (c == z) {
    // A blank kind or "original" gets the plain sentence with the size, because there is no class
    // to name.
    if (is_blank(KIND) || cs::same_word(KIND, "original")) {
      if (!cs::say(NM, ERRMES, " Variable '%t' has %i components.", "\\x", name, " ", z)) return;
    } else if (!cs::say(NM, ERRMES, " All %i components of variable '%t' are", "\\n     %t.", name, trim_right(KIND), z)) {
      return;
    }
  } else {
    WQTOG('t', 0, " Just %i of the %i components of variable '%t' are", "\\n   %t. These are components numbered:", "\\x",
          name, trim_right(KIND), " ", c, z, 0.0f, 0.0f, ERRMES);
    if (cs::err(ERRMES)) return PERET(NM);
    PRCMP(0, LIST, c, LSTART, 79, ERRMES);
    if (cs::err(ERRMES)) return PERET(NM);
  }
  cs::say(NM, ERRMES, " ");
}

// Prints the total first and then each variable that has a listed component. The counts alone
// settle which variables are full, and the numbers of the others are taken from LIST in variable
// order.
void WHICHC(int32_t NVAR, const std::vector<std::string>& NAMES, const std::vector<int32_t>& SIZES,
            const std::vector<int32_t>& CNT, const std::vector<int32_t>& LIST, const std::string& TEXT, int32_t LLINEW,
            std::string& ERRMES) {
  const char* NM = "WHICHC";
  int64_t total = 0;
  for (int32_t v = 0; v < NVAR; ++v) total += CNT[static_cast<size_t>(v)];
  if (!cs::say(NM, ERRMES, "\\n  TOTAL NUMBER OF %t VARIABLES IS %i.", "\\n    THEY ARE AS FOLLOWS:\\n\\x", trim_right(TEXT),
               " ", static_cast<int32_t>(total)))
    return;
  int32_t p = 0;
  for (int32_t v = 1; v <= NVAR; ++v) {
    const int32_t c = CNT[static_cast<size_t>(v - 1)], z = SIZES[static_cast<size_t>(v - 1)];
    if (c == 0) continue;
    if (!cs::check_le(0, c, "E 1 110", NM, ERRMES) || !cs::check_le(c, z, "E 1 120", NM, ERRMES)) return;
    const std::string name(trim_right(NAMES[static_cast<size_t>(v - 1)]));
    if (c == z) {
      if (!cs::say(NM, ERRMES, " All %i components of '%t'", "\\x", name, " ", c)) return;
    } else {
      WQTOG('t', 0, " Just %i of the %i components of '%t'", " -- namely components:", "\\x", name, " ", " ", c, z, 0.0f,
            0.0f, ERRMES);
      if (cs::err(ERRMES)) return PERET(NM);
      PRCMP(0, LIST, c, p, LLINEW, ERRMES);
      if (cs::err(ERRMES)) return PERET(NM);
      // Moves for partly listed variables only, as full ones have no numbers in LIST. With sizes
      // 3, 2, 4 and counts 3, 1, 2, the second variable reads from p = 0 and the third from p = 1.
      p += c;
    }
  }
}

// Shows a choice that is still being made. The result list is not built until the choice ends, so
// the component numbers are read from the letters in CHOICE, while RESCNT tells which variables
// are empty, full or in between. The two must agree.
void CHWCH(const ChoiceVars& V, const std::vector<int32_t>& RESCNT, std::span<const char> CHOICE, int64_t CHSTART,
           const std::string& TARGET, char FINAL, int32_t WIDTH, std::string& ERRMES) {
  const char* NM = "CHWCH";
  int64_t total = 0;
  for (int32_t v = 0; v < V.NVAR; ++v) total += RESCNT[static_cast<size_t>(v)];
  if (!cs::say(NM, ERRMES, "\\n  TOTAL NUMBER OF %t VARIABLES (SO FAR) IS %i.", "\\n    THEY ARE AS FOLLOWS:\\n\\x",
               trim_right(TARGET), " ", static_cast<int32_t>(total)))
    return;
  for (int32_t v = 1; v <= V.NVAR; ++v) {
    const int32_t c = RESCNT[static_cast<size_t>(v - 1)], z = (*V.SIZES)[static_cast<size_t>(v - 1)];
    if (c == 0) continue;
    if (!cs::check_le(0, c, "E 1 110", NM, ERRMES) || !cs::check_le(c, z, "E 1 120", NM, ERRMES)) return;
    const std::string name(trim_right((*V.NAMES)[static_cast<size_t>(v - 1)]));
    if (c == z) {
      if (!cs::say(NM, ERRMES, " All %i components of '%t'", "\\x", name, " ", c)) return;
      continue;
    }
    WQTOG('t', 0, " Just %i of the %i components of '%t'", " -- namely components:", "\\x", name, " ", " ", c, z, 0.0f,
          0.0f, ERRMES);
    if (cs::err(ERRMES)) return PERET(NM);
    std::string line(static_cast<size_t>(std::max(WIDTH, 10)), ' ');
    int32_t active = 0, hi = 0, lo = 0, pos = 0;
    // Offsets and CHSTART both count from 0 and k from 1, so component k is at CHSTART + off + k -
    // 1. With CHSTART 0, offset 3 and k = 2 that is index 4.
    const int64_t off = (*V.VAROFF)[static_cast<size_t>(v - 1)];
    for (int32_t k = 1; k <= z; ++k)
      if (CHOICE[static_cast<size_t>(CHSTART + off + k - 1)] == FINAL) {
        // WQLSTC is given one number at a time, and line, active, hi, lo and pos carry its state
        // from call to call. They are declared anew for each variable so that one list does not
        // run into the next.
        WQLSTC(0, WIDTH, line, 1, k, active, hi, lo, pos, ERRMES);
        if (cs::err(ERRMES)) return PERET(NM);
      }
    // The call with 0 in place of 1 carries no component; it closes the list after the last number
    // has been handed over.
    WQLSTC(0, WIDTH, line, 0, 0, active, hi, lo, pos, ERRMES);
    if (cs::err(ERRMES)) return PERET(NM);
  }
}

namespace {

// Menu letters "1" and "f".
void CHFEW(Choice& C, int32_t NUMCHO, int32_t& DONE, std::string& E) {
  // NUMCHO 1 takes a single name and 0 asks how many names will follow. DONE becomes 1 only after
  // every name has been accepted; on a return with DONE 0 and no error the caller offers the menu
  // again.
  const char* NM = "CHFEW";
  ChooseArgs& A = *C.A;
  DONE = 0;
  int32_t number = NUMCHO;
  if (NUMCHO < 0) return cs::raise_internal(NM, "E-Unexpected NUMCHO", E);
  if (NUMCHO == 0) {
    int32_t have = 0;
    // The largest number that can be asked for is the number of variables with a candidate, as a
    // repeated name is refused below.
    for (int32_t v = 0; v < A.NVAR; ++v)
      if ((*A.CANDCNT)[static_cast<size_t>(v)] > 0) ++have;
    if (!cs::say(NM, E, "\\n  Type in the NUMBER of %t vector variables you", "\\n   wish to be %t.", trim_right(A.CLASS),
                 trim_right(A.TARGET)))
      return;
    // With no candidates at all the upper limit is raised to 1, so the range offered is never
    // upside down.
    WQBET(1, std::max(have, 1), number, E);
    if (cs::err(E)) return PERET(NM);
  }
  if (number > 1 && !cs::say(NM, E, "\\n  Type in the %i NAMES of the vectors you want",
                             "\\n   to be %t    (one per line). ", trim_right(A.TARGET), " ", number))
    return;
  for (int32_t i = 1; i <= number; ++i) {
    const char* which = number == 1 ? " " : i == 1 ? " first " : i == number ? " last " : " next ";
    WQTOG('t', 0, " Enter the NAME of the%svector to be %t.\\x", "\\x", "\\x", which, trim_right(A.TARGET), " ", 0, 0, 0.0f,
          0.0f, E);
    if (cs::err(E)) return PERET(NM);
    std::string name(80, ' ');
    WQINCS(name, E);
    if (cs::err(E)) return PERET(NM);
    int32_t vnum = 0, nnew = 0, notnew = 0, done = 0;
    // Marks all candidate components of the named vector in CHOICES and brings RESCNT up to date.
    // vnum reports which variable the name stood for.
    CHAI1V(C.V, A.CLASS, A.TARGET, A.CANDS, 0, A.CHOICES, 0, name, 'a', 'y', 't', vnum, C.work, 0, 0, 1, 'y',
           *A.CANDCNT, *A.RESCNT, A.LLINEW, nnew, notnew, done, 0, E);
    if (cs::err(E)) return PERET(NM);
    bool bad = done == 0;
    // vnum is used as an index only after done has been tested, since it starts at 0 and a name
    // that was not accepted need not have set it.
    if (!bad && (*A.RESCNT)[static_cast<size_t>(vnum - 1)] == 0) {
      if (!cs::say(NM, E, "\\n   No components of '%t' are %t.", "\\x", trim_right(name), trim_right(A.TARGET))) return;
      bad = true;
    } else if (!bad && notnew > 0) {
      if (!cs::say(NM, E, "\\n   This is a repetition since vector '%t' has\\n", "    already been chosen to be %t.",
                   trim_right(name), trim_right(A.TARGET)))
        return;
      bad = true;
    }
    // One bad name gives up the whole attempt, not just that name. CHSS clears CHOICES and RESCNT
    // before the next attempt, so names accepted earlier in this loop must be typed again.
    if (bad) {
      if (recovery(E) == 0) return cs::raise(NM, "E - Error in non-recovery mode", E);
      return;
    }
  }
  DONE = 1;
}

// Menu letter "s".
void CHSOME(Choice& C, int32_t& DONE, std::string& E) {
  const char* NM = "CHSOME";
  ChooseArgs& A = *C.A;
  int32_t full = 0;
  WQFPRT(full, E);
  if (cs::err(E)) return PERET(NM);
  // Can be set this early because a wrong answer is repeated inside the loop for the same
  // variable; the routine ends either with all variables answered or with an error.
  DONE = 1;
  if (!cs::say(NM, E, "\\n What follows is a list of all the %t variables.", "\\x", trim_right(A.CLASS))) return;
  if (full == 0) {
    if (!cs::say(NM, E, "   In each case enter A(ll)/S(ome)/N(one)/W(hich) to ", "say which \\n     are to be %t.",
                 trim_right(A.TARGET)))
      return;
  } else {
    if (!cs::say(NM, E, "\\n In each case type:     a, s or n     and RETURN\\n%s", "\\x",
                 " depending on whether you wish  ALL, SOME or NONE  of the") ||
        !cs::say(NM, E, " %t components of this variable to", "\\n  be %t.", trim_right(A.CLASS), trim_right(A.TARGET)) ||
        !cs::say(NM, E, " (Alternatively, type:   w   and RETURN  to find out %s", "\\x", " which are the ") ||
        !cs::say(NM, E, "  %t components of this variable.", "\\x", trim_right(A.CLASS)))
      return;
  }
  if (!cs::say(NM, E, " ")) return;
  // The candidate numbers of each variable, for "w".
  std::vector<int32_t> cstart(static_cast<size_t>(A.NVAR), 0);
  {
    int32_t p = 0;
    for (int32_t v = 0; v < A.NVAR; ++v) {
      cstart[static_cast<size_t>(v)] = p;
      const int32_t c = (*A.CANDCNT)[static_cast<size_t>(v)];
      // Only partly listed variables take up room in CANDL. With sizes 3, 4, 5 and counts 3, 2, 1
      // the starts are 0, 0, 2.
      if (c > 0 && c < (*A.SIZES)[static_cast<size_t>(v)]) p += c;
    }
  }
  for (int32_t v = 1; v <= A.NVAR; ++v) {
    const size_t vi = static_cast<size_t>(v - 1);
    // There is nothing to choose from, so no question is asked. The result count is still set, as
    // CHSS adds up all of them.
    if ((*A.CANDCNT)[vi] == 0) {
      (*A.RESCNT)[vi] = 0;
      continue;
    }
    const std::string name(trim_right((*A.NAMES)[vi]));
    if (!cs::say(NM, E, "%t", "\\x", name)) return;
    // Stays on one variable until an answer is accepted: "n" and a successful marking leave the
    // loop, while "w" and rejected input come round again.
    for (;;) {
      std::string a(1, ' ');
      ANSCK(a, "asnw", E);
      if (cs::err(E)) return PERET(NM);
      if (a[0] == 'w') {
        // The variable's numbers are copied to a list of their own so that AVLC can be called with
        // start 0. For a full variable one dummy element is enough, since AVLC then does not read
        // the list.
        std::vector<int32_t> list;
        const int32_t c = (*A.CANDCNT)[vi];
        if (c < (*A.SIZES)[vi])
          list.assign(A.CANDL->begin() + cstart[vi], A.CANDL->begin() + cstart[vi] + c);
        else
          list.assign(1, 0);
        AVLC(A.CLASS, v, *A.NAMES, *A.SIZES, *A.CANDCNT, list, 0, E);
        if (cs::err(E)) return PERET(NM);
        if (!cs::say(NM, E, " Now enter a response  (a/s/n) ", " for variable '%t'.", name)) return;
        continue;
      }
      if (a[0] == 'n') {
        (*A.RESCNT)[vi] = 0;
        break;
      }
      // For the answer "a" count stays 0 and the numbers in C.work do not matter. For "s" CHGCN
      // fills both before CHAI1V is called.
      int32_t count = 0;
      bool ok = true;
      if (a[0] == 's') {
        int32_t good = 0;
        // The limit on how many components may be asked for is the candidate count, and C.work has
        // room for the largest variable, so the numbers of any one variable fit.
        CHGCN(name, (*A.CANDCNT)[vi], A.TARGET, static_cast<int32_t>(C.work.size()), "MMLIST", 0, C.work, A.LLINEW,
              count, good, E);
        if (cs::err(E)) return PERET(NM);
        ok = good != 0;
      }
      if (ok) {
        int32_t vnum = 0, nnew = 0, notnew = 0, done = 0;
        CHAI1V(C.V, A.CLASS, A.TARGET, A.CANDS, 0, A.CHOICES, 0, name, a[0], 'y', 't', vnum, C.work, 0, count, 1, 'y',
               *A.CANDCNT, *A.RESCNT, A.LLINEW, nnew, notnew, done, 0, E);
        if (cs::err(E)) return PERET(NM);
        if (done != 0) {
          // The marking looks the variable up by name while this loop goes by number. The check
          // makes sure both mean the same one, so the letters and counts belong to the variable
          // that was shown.
          if (!cs::check_eq(vnum, v, "E 1 200", NM, E)) return;
          break;
        }
      }
      if (recovery(E) == 0) return cs::raise(NM, "E - Error in non-recovery mode", E);
      if (!cs::say(NM, E, " Please enter the information for ", "variable '%t' again. ", name) ||
          !cs::say(NM, E, " Begin by entering again the %s", "\\x", "response (a/s/n/w) for this variable."))
        return;
    }
  }
}

}  // namespace

// The list commands "a <list>" and "s <list>" on LINE after POS.
void CHASL(const std::string& LINE, int32_t POS, const ChoiceVars& V, const std::string& CLASS, const std::string& TARGET,
           std::span<const char> CAND, std::span<char> CHOICE, char CMD, char FINAL, char TRANS, std::vector<int32_t>& WORK,
           int32_t CANDCHK, char CANDL, const std::vector<int32_t>& CANDCNT, std::vector<int32_t>& RESCNT, int32_t LLINEW,
           const ArgTables* T, int32_t ARGINFO, std::string& ERRMES) {
  const char* NM = "CHASL";
  std::string& E = ERRMES;
  const int32_t rec = recovery(E);
  // Raises the error in non-recovery mode and returns true, which tells the caller to leave. With
  // recovery it does nothing and returns false, and the loop goes on with the next word.
  auto nonrec = [&]() {
    if (rec == 0) cs::raise(NM, "E-Unexpected input in non-recovery mode", E);
    return rec == 0;
  };
  int32_t pos = POS, nx = 0;
  std::string w = next_word(LINE, pos, nx, E);
  if (cs::err(E)) return PERET(NM);
  if (w.empty()) {
    if (!cs::say(NM, E, "\\n No variables specified. (No change made.)")) return;
    nonrec();
    return;
  }
  for (; !w.empty(); w = next_word(LINE, pos, nx, E)) {
    if (cs::err(E)) return PERET(NM);
    // next_word does not return where the word began, so it is searched for again from pos, which
    // must still be the old search position here. That is why pos is moved only afterwards. In "a
    // x1 y(IND, REG)" with pos 2 the word x1 gives wstart 3.
    const int32_t wstart = static_cast<int32_t>(LINE.find(w, static_cast<size_t>(pos - 1))) + 1;
    pos = nx;
    const size_t lp = w.find('(');
    // An argument list is looked for under "a" only. Under "s" a word with "(" goes on to the
    // plain name lookup, and the components are asked for one variable at a time.
    if (CMD == 'a' && lp != std::string::npos) {
      if (ARGINFO == 0 || T == nullptr) {
        if (!cs::say(NM, E, "Cannot process '%t'.", "\\n Set,subset and/or variable argument info is not available.", w))
          return;
        if (nonrec()) return;
        continue;
      }
      // The argument list may run on after this word: parse from its "(".
      const std::string rest = LINE.substr(static_cast<size_t>(wstart - 1 + static_cast<int32_t>(lp)));
      // The list may contain blanks, so w can hold just its first part. In "a x1 y(IND, REG)" the
      // word is "y(IND,", but rest begins at "(" and contains the whole list.
      ArgList P;
      int32_t ok = 1, valid = 1, done = 0, endpos = 0;
      static const std::string kW = "w";
      CLAS(kW, rest, static_cast<int32_t>(RXINC5.STNM.v.size()), RXINC5.NUMST, RXINC5.STNM.v, lp == 0 ? 0 : 1, 10, P.NARG,
           P.ARG, P.ARGNAM, ok, valid, done, endpos, 0, E);
      if (cs::err(E)) return PERET(NM);
      // After a faulty list it is not known where the next item starts, so the remaining words are
      // dropped. Marks made for earlier words of the line stay.
      if (ok == 0 || valid == 0) {
        if (nonrec()) return;
        if (!cs::say(NM, E, "\\n Ignoring the rest of this input line.")) return;
        return;
      }
      if (done == 0) return cs::raise_internal(NM, "E-FNDEND should be TRUE", E);
      // endpos counts within rest, and adding wstart + lp makes it a position in LINE. This
      // replaces the pos set from nx, which would point into the middle of an argument list with
      // blanks.
      pos = wstart + static_cast<int32_t>(lp) + endpos;
      // Nothing before "(" means a form without a name: CHSVS takes every candidate variable with
      // just these argument sets. Choosing none is an error in non-recovery mode only.
      if (lp == 0) {
        int32_t nch = 0;
        CHSVS(CLASS, TARGET, V, RXINC5.STNM.v, CANDCNT, RESCNT, LLINEW, CAND, CHOICE, *T->VNIN, *T->VSTN, P.NARG, P.ARG,
              nch, CANDCHK, FINAL, E);
        if (cs::err(E)) return PERET(NM);
        if (nch == 0 && nonrec()) return;
        continue;
      }
      const std::string name = w.substr(0, lp);
      int32_t count = 0, okc = 0, incr = 0;
      // Works out which components of the named variable the arguments stand for and puts their
      // numbers in WORK. They are then marked like a typed "some" choice, hence the 's' below.
      CLCMPA(name, P, *T, static_cast<int32_t>(WORK.size()), "MMLIST", 0, WORK, count, okc, incr, E);
      if (cs::err(E)) return PERET(NM);
      if (okc == 0) {
        if (rec == 0) return cs::raise_internal(NM, "E-CLCMPA error", E);
        continue;
      }
      int32_t vnum = 0, nnew = 0, notnew = 0, dn = 0;
      CHAI1V(V, CLASS, TARGET, CAND, 0, CHOICE, 0, name, 's', FINAL, TRANS, vnum, WORK, 0, count, CANDCHK, CANDL, CANDCNT,
             RESCNT, LLINEW, nnew, notnew, dn, 0, E);
      if (cs::err(E)) return PERET(NM);
      if (dn == 0 && rec == 0) return cs::raise_internal(NM, "E-CHAI1V error", E);
      // Overlapping items, such as two subsets sharing an element, are reported. With recovery the
      // marks stand and the next word is read.
      if (notnew > 0) {
        if (!cs::say(NM, E, "\\n Some components of '%t' have been specified ", "more than once.", name)) return;
        if (nonrec()) return;
      }
      continue;
    }
    int32_t count = 0;
    char which = 'a';
    if (CMD == 's') {
      which = 's';
      // Components are asked for only when the name is known. For an unknown one the prompt is
      // skipped and CHAI1V is called with count 0, so the name is dealt with in that one place.
      const int32_t v = cs::find_name(w, *V.NAMES, V.NVAR);
      if (v > 0) {
        int32_t good = 0;
        // The limit here is the full size of the variable, not its candidate count as in CHSOME.
        // In ENMOD that lets a variable be named even if none of its components has the wanted
        // status yet.
        CHGCN(w, (*V.SIZES)[static_cast<size_t>(v - 1)], TARGET, static_cast<int32_t>(WORK.size()), "MMLIST", 0, WORK,
              LLINEW, count, good, E);
        if (cs::err(E)) return PERET(NM);
        if (good == 0) {
          if (!cs::say(NM, E, " No change made to the variable '%t'.)", "\\x", w)) return;
          if (nonrec()) return;
          continue;
        }
      }
    }
    int32_t vnum = 0, nnew = 0, notnew = 0, dn = 0;
    CHAI1V(V, CLASS, TARGET, CAND, 0, CHOICE, 0, w, which, FINAL, TRANS, vnum, WORK, 0, count, CANDCHK, CANDL, CANDCNT,
           RESCNT, LLINEW, nnew, notnew, dn, 0, E);
    if (cs::err(E)) return PERET(NM);
  }
}

namespace {

// With no words after POS it prints the table of commands, otherwise the details for each word in
// turn. The messages are chained with &&, so the first one that fails stops the rest.
void CHHLP(const std::string& LINE, int32_t POS, const std::string& CLASS, const std::string& TARGET,
           std::string& E) {
  const char* NM = "CHHLP";
  const std::string cl(trim_right(CLASS)), tg(trim_right(TARGET));
  int32_t nx = 0;
  std::string w = next_word(LINE, POS, nx, E);
  if (cs::err(E)) return PERET(NM);
  if (w.empty()) {
    cs::say(NM, E, "\\nThe commands are:\\n%s", "\\x", "COMMAND          MEANING") &&
        cs::say(NM, E, "a <list>         All  %t components of", "                 the variables in the list.", cl) &&
        cs::say(NM, E, "s <list>         Some %t components of", "                 the variables in the list.", cl) &&
        cs::say(NM, E, "m                Choose all %t MACRO variables.", "\\x", cl) &&
        cs::say(NM, E, "w                Which are the %t variables?", "\\x", cl) &&
        cs::say(NM, E, "c                Which are the %t variables (so far)?", "\\x", tg) &&
        cs::say(NM, E, "f                Finish.") &&
        cs::say(NM, E, "q                Quit. (Give up this attempt\\n%s", "\\x", "                 to choose a set of variables.)") &&
        cs::say(NM, E, "?                Help.\\n", "? <list>         Detailed help for the %s", "specified commands.");
    return;
  }
  // nx serves as start and as result in one call. That works because next_word takes the start by
  // value and so keeps it while NEXT is being set.
  for (; !w.empty(); w = next_word(LINE, nx, nx, E)) {
    const std::string l = cs::lower(w);
    bool ok = true;
    if (l == "a") {
      ok = cs::say(NM, E, "\\n TO CHOOSE ALL %t COMPONENTS OF A VARIABLE", "\\n\\n Command:  a <list>     %s", cl,
                   "(for 'choosing ALL components')") &&
           cs::say(NM, E, "\\n  <list>  is the variables which %s", "\\x", "are to have all components selected.");
    } else if (l == "s") {
      ok = cs::say(NM, E, "\\n TO CHOOSE SOME %t COMPONENTS OF A VARIABLE", "\\n\\n Command:  s <list>     %s", cl,
                   "(for 'choosing SOME components')") &&
           cs::say(NM, E, "\\n  <list>  is the variables which %s", "\\x", "are to have some components selected.");
    } else if (l == "m") {
      ok = cs::say(NM, E, "\\n TO CHOOSE ALL %t MACRO VARIABLES", "\\n\\n Command:  m   (for 'MACRO') ", cl) &&
           cs::say(NM, E, "\\n [Here, MACRO just means %s", "\\x", "variables with exactly 1 component.]");
    } else if (l == "w") {
      ok = cs::say(NM, E, "\\n TO BE REMINDED OF WHICH COMPONENTS OF") &&
           cs::say(NM, E, " THE VARIABLES ARE %t", "\\n\\n%s", cl, " Command:  w     (for 'WHICH')");
    } else if (l == "c") {
      ok = cs::say(NM, E, "\\n TO BE REMINDED OF WHICH COMPONENTS OF THE VARIABLES") &&
           cs::say(NM, E, " HAVE ALREADY BEEN CHOSEN AS %t", "\\n\\n%s", tg, " Command:  c     (for 'CHOSEN?')");
    } else if (l == "f") {
      ok = cs::say(NM, E, "\\n TO FINISH SELECTING A SET OF VARIABLES\\n\\n%s", "\\x", " Command:  f     (for 'FINISH')");
    } else if (l == "q") {
      ok = cs::say(NM, E, "\\n TO QUIT THIS ATTEMPT AT CHOOSING A SET OF VARIABLES\\n\\n%s", "\\x",
                   " Command  q     (for 'QUIT')") &&
           cs::say(NM, E, "\\n (Note that if you quit you will %s", "\\n and will be able to start %s",
                   "lose any changes you have made,", "choosing a set of variables again.)");
    } else if (l != "?") {
      // Any other word is reported and the loop goes on, so one mistyped command does not lose the
      // help for the others. A "?" in the list is accepted and prints nothing.
      ok = cs::say(NM, E, "\\n There is no command called '%t'.", "\\x", w);
    }
    if (!ok) return;
  }
}

// The command loop behind the menu letter "L".
void CHSSL(Choice& C, int32_t& QUIT, std::string& E) {
  // Reads one command per line until "f" or a quit. Each list command adds marks to those already
  // in CHOICES, so a choice can be built up over many lines. QUIT 1 makes CHSS throw the marks
  // away and offer the menu again.
  const char* NM = "CHSSL";
  ChooseArgs& A = *C.A;
  if (A.LLINEW > 200) return cs::raise_internal(NM, "E-Variable LINE not long enough", E);
  const int32_t rec = recovery(E);
  if (cs::err(E)) return PERET(NM);
  QUIT = 0;
  for (;;) {
    if (!cs::say(NM, E, "\\n > Next command (or ? for help)")) return;
    std::string line(static_cast<size_t>(A.LLINEW), ' ');
    WQINCS(line, E);
    if (cs::err(E)) return PERET(NM);
    const std::string t(trim_right(line));
    // The one-letter commands count only when the letter is all there is on the line up to
    // trailing blanks. So "f" finishes, while "f x" falls through to the word test below and is
    // not recognised. A lone "a" or "s" also falls through, and CHASL then says that no variables
    // were given.
    if (t.size() == 1) {
      const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(t[0])));
      if (c == 'm') {
        int32_t nch = 0;
        static const std::vector<int32_t> none;
        const std::vector<int32_t> empty_vnin(static_cast<size_t>(A.NVAR), 0);
        // PNARG 0 with an empty list asks CHSVS for the variables without arguments, all of whose
        // candidate components are marked.
        CHSVS(A.CLASS, A.TARGET, C.V, RXINC5.STNM.v, *A.CANDCNT, *A.RESCNT, A.LLINEW, A.CANDS, A.CHOICES,
              A.T ? *A.T->VNIN : empty_vnin, A.T ? *A.T->VSTN : none, 0, none, nch, 1, 'y', E);
        if (cs::err(E)) return PERET(NM);
        continue;
      }
      if (c == 'w') {
        WHICHC(A.NVAR, *A.NAMES, *A.SIZES, *A.CANDCNT, *A.CANDL, A.CLASS, A.LLINEW, E);
        if (cs::err(E)) return PERET(NM);
        continue;
      }
      if (c == 'c') {
        CHWCH(C.V, *A.RESCNT, A.CHOICES, 0, A.TARGET, 'y', 79, E);
        if (cs::err(E)) return PERET(NM);
        continue;
      }
      if (c == 'f') return;
      if (c == 'q') {
        // Without recovery nobody is there to confirm, so the quit takes effect at once.
        if (rec == 0) {
          QUIT = 1;
          return;
        }
        if (!cs::say(NM, E, "\\n Are you sure [y/n] ?   ")) return;
        std::string a(1, ' ');
        ANSCK(a, "yn", E);
        if (cs::err(E)) return PERET(NM);
        if (a[0] == 'y') {
          QUIT = 1;
          return;
        }
        continue;
      }
    }
    int32_t nx = 0;
    const std::string w = next_word(line, 1, nx, E);
    if (cs::err(E)) return PERET(NM);
    if (w.empty()) continue;
    if (w[0] == '?') {
      // find gives a 0-based index, and adding 2 gives the 1-based position after the "?". This
      // allows "?a" as well as "? a": for the first, at is 2 and the next word is "a".
      const int32_t at = static_cast<int32_t>(line.find('?')) + 2;
      CHHLP(line, at, A.CLASS, A.TARGET, E);
      if (cs::err(E)) return PERET(NM);
      continue;
    }
    const std::string l = cs::lower(w);
    if (l == "a" || l == "s") {
      // Passes candidate checking as 1, with the candidate string and the choice string kept
      // apart, so components outside the class can be told from the chosen ones.
      CHASL(line, nx, C.V, A.CLASS, A.TARGET, A.CANDS, A.CHOICES, l[0], 'y', 't', C.work, 1, 'y', *A.CANDCNT, *A.RESCNT,
            A.LLINEW, A.T, A.ARGINFO, E);
      if (cs::err(E)) return PERET(NM);
      continue;
    }
    if (!cs::say(NM, E, "\\n This is not one of the expected commands.")) return;
    if (rec == 0) return cs::raise(NM, "E - Error in non-recovery mode", E);
    if (!cs::say(NM, E, " Do you want a list of the legal commands?   [Y/n]")) return;
    std::string a(1, ' ');
    ANSCK(a, " yn", E);
    if (cs::err(E)) return PERET(NM);
    // A blank answer counts as yes, as the capital Y in the prompt promises. The blank line passed
    // to CHHLP holds no words and so brings up the full table.
    if (a[0] != 'n') {
      CHHLP(" ", 1, A.CLASS, A.TARGET, E);
      if (cs::err(E)) return PERET(NM);
    }
  }
}

}  // namespace

// Runs one complete choice: menu, chosen method, total and final test, repeated until a valid
// result or an error. On success RESCNT, RESN and RESL hold the chosen list and TOTAL its number
// of components. LETTERS says which methods are on offer and must hold at least one letter,
// because the first is read without a test.
void CHSS(ChooseArgs& A, std::string& ERRMES) {
  const char* NM = "CHSS";
  std::string& E = ERRMES;
  static const std::string legal = "amn1fsLw";
  for (char c : A.LETTERS)
    if (legal.find(c) == std::string::npos) return cs::raise_internal(NM, "E--UNEXPECTED CHOICE IN GLOBANSCHOICE", E);
  if (!cs::check_le(static_cast<int64_t>(A.LETTERS.size()), 20, "E 1 133", NM, E)) return;
  const int32_t rec = recovery(E);
  int32_t full = 0;
  WQFPRT(full, E);
  if (cs::err(E)) return PERET(NM);
  Choice C;
  C.A = &A;
  // The offsets must be filled before V is set up, as V takes their address and the marking
  // routines find a variable's letters through them.
  C.VAROFF = offsets(A.NVAR, *A.SIZES, C.NCOMP);
  C.V = ChoiceVars{A.NVAR, A.NAMES, A.SIZES, &C.VAROFF};
  int32_t largest = 1;
  // Sized for the largest variable, because the typed numbers of one variable at a time are kept
  // there. With sizes 3, 12, 5 it has 12 elements.
  for (int32_t v = 0; v < A.NVAR; ++v) largest = std::max(largest, (*A.SIZES)[static_cast<size_t>(v)]);
  C.work.assign(static_cast<size_t>(largest), 0);
  const bool single = A.LETTERS.size() == 1;
  // With a single letter there is no menu. The heading and the closing total are then shown just
  // for the methods that ask for names or components; "a", "m", "n", "w" and "L" alone run without
  // them.
  const bool heading = !single || A.LETTERS == "1" || A.LETTERS == "f" || A.LETTERS == "s";
  const bool hasL = A.LETTERS.find('L') != std::string::npos;
  const bool hasN = A.LETTERS.find('n') != std::string::npos;
  const std::string cl(trim_right(A.CLASS)), tg(trim_right(A.TARGET));
  for (;;) {
    if (heading && !cs::say(NM, E, "\\n   CHOICE OF WHICH %t VARIABLES YOU WANT", "\\n                TO BE %t.", cl, tg))
      return;
    char choice = A.LETTERS[0];
    if (!single) {
      std::string order;
      // The default comes first wherever it stands in LETTERS, so "asL" is shown as L, a, s. The
      // set of legal answers is not changed by this.
      if (hasL) order += 'L';
      for (char c : A.LETTERS)
        if (c != 'L') order += c;
      if (full != 0) {
        if (!cs::say(NM, E, " Make ONE of the following choices:")) return;
        for (char c : order) {
          bool ok = true;
          switch (c) {
            case 'L':
              ok = cs::say(NM, E, "  L     LISTS of %s", "\\n         components are to be %t.", "variables, all or some of whose", tg);
              break;
            case 'a':
              ok = cs::say(NM, E, "  a     ALL components of ALL\\b ", "%t \\n         variables to be %t.", cl, tg);
              break;
            case 'm':
              ok = cs::say(NM, E, "  m     All %t MACRO", "\\n           variables to be %t.", cl, tg);
              break;
            case 'n':
              ok = cs::say(NM, E, "  n     NO %t", "\\n           variables to be %t.", cl, tg);
              break;
            case '1':
              ok = cs::say(NM, E, "  1     All components of ONE\\b ", "%t \\n         variable to be %t.", cl, tg);
              break;
            case 'f':
              ok = cs::say(NM, E, "  f     All components of a FEW\\b ", "%t \\n         variables to be %t.", cl, tg);
              break;
            case 's':
              ok = cs::say(NM, E, "  s     SOME components of SOME\\b ", "%t \\n         variables to be %t.", cl, tg);
              break;
            default:
              ok = cs::say(NM, E, "  w     WHICH are the %t variables.", "\\x", cl);
          }
          if (!ok) return;
        }
        if (!cs::say(NM, E, hasL ? " Enter your choice now. ('L' is the default.)" : " Enter your choice now.")) return;
      } else {
        std::string menu = " ";
        for (char c : order) {
          const char* s = c == 'L' ? "L(ists - the default)" : c == 'a' ? "A(ll)" : c == 'm' ? "M(acros)"
                        : c == 'n' ? "N(one)" : c == '1' ? "1(one)" : c == 'f' ? "F(ew)" : c == 's' ? "S(ome)" : "W(hich)";
          menu += std::string(" ") + s;
        }
        menu += " ";
        // The short menu is printed as one line, so its length is tested against the line width,
        // and at most 79, before it is written.
        INCPAR(static_cast<int64_t>(menu.size()), std::min(A.LLINEW, 79), "LLTMPL", E);
        if (cs::err(E)) return PERET(NM);
        if (!cs::say(NM, E, "%t", "\\x", menu)) return;
      }
      std::string a(1, ' ');
      // A blank is made a legal answer only if "L" is on offer, and it is turned into "L" below.
      // Without "L" one of the letters has to be typed.
      ANSCK(a, hasL ? A.LETTERS + " " : A.LETTERS, E);
      if (cs::err(E)) return PERET(NM);
      choice = a[0] == ' ' ? 'L' : a[0];
    }
    if (choice == 'w') {
      WHICHC(A.NVAR, *A.NAMES, *A.SIZES, *A.CANDCNT, *A.CANDL, A.CLASS, A.LLINEW, E);
      if (cs::err(E)) return PERET(NM);
      if (!cs::say(NM, E, "\\n You will now be asked again to choose the", "\\n      %t variables.", tg)) return;
      // Showing the candidates is not a choice, so the menu starts over with nothing changed.
      continue;
    }
    bool retry = false;
    if (choice == 'a') {
      int32_t n = 0;
      for (int32_t v = 0; v < A.NVAR; ++v) {
        const int32_t c = (*A.CANDCNT)[static_cast<size_t>(v)];
        // Counts the numbers in use in CANDL, which leaves out full variables. Sizes 3 and 4 with
        // counts 3 and 2 give n = 2, although five components are chosen.
        if (c > 0 && c < (*A.SIZES)[static_cast<size_t>(v)]) n += c;
      }
      EQPTR(A.NVAR, *A.CANDCNT, n, *A.CANDL, *A.RESCNT, *A.RESN, *A.RESL, E);
    } else if (choice == 'n') {
      ZROPTR(A.NVAR, *A.RESCNT, *A.RESN, E);
    } else if (choice == 'm') {
      int32_t nmac = 0;
      // Works on the counts alone and sets RESN to 0; RESL needs no change because one-component
      // variables have no numbers in it.
      MCPTR(A.NVAR, *A.SIZES, *A.CANDCNT, *A.RESCNT, *A.RESN, nmac, E);
      if (nmac == 0) {
        if (!cs::say(NM, E, "\\n  None of the %t variables are macros.", "\\x", cl)) return;
        retry = true;
      }
    } else {
      if (C.NCOMP > static_cast<int64_t>(A.CANDS.size()) || C.NCOMP > static_cast<int64_t>(A.CHOICES.size()))
        return cs::check_le(C.NCOMP, static_cast<int64_t>(A.CHOICES.size()), "E 1 110", NM, E), void();
      // The methods below mark letters, so the candidate list is first written out as a string of
      // "y" and "n".
      SSLTC('y', 'n', *A.CANDCNT, *A.CANDL, *A.SIZES, C.NCOMP, A.NVAR, static_cast<int64_t>(A.CANDS.size()), 1, A.CANDS, E);
      if (cs::err(E)) return PERET(NM);
      // The marks and their counts are cleared together and on every attempt. CHAI1V adds to both,
      // so leftovers from an abandoned attempt would be taken for part of the new choice.
      for (int64_t p = 0; p < C.NCOMP; ++p) A.CHOICES[static_cast<size_t>(p)] = 'n';
      for (int32_t v = 0; v < A.NVAR; ++v) (*A.RESCNT)[static_cast<size_t>(v)] = 0;
      INCPAR(A.NVAR, A.MMLIST, A.CAPNAM, E);
      if (cs::err(E)) return PERET(NM);
      int32_t done = 0, quit = 0;
      if (choice == '1' || choice == 'f') {
        CHFEW(C, choice == '1' ? 1 : 0, done, E);
      } else if (choice == 's') {
        CHSOME(C, done, E);
      } else {
        CHSSL(C, quit, E);
        // Quitting the list commands is treated like an unfinished choice: the loop goes round and
        // the marks are cleared next time.
        done = quit == 0 ? 1 : 0;
      }
      if (cs::err(E)) return PERET(NM);
      if (done == 0) {
        retry = true;
      } else {
        // Up to here the choice exists as letters and counts; this builds the number list from
        // them. SSCTL also checks the counts kept by CHAI1V against the letters and fails if they
        // differ.
        SSCTL('y', A.CHOICES, 1, A.NVAR, *A.SIZES, *A.RESCNT, A.MMLIST, A.CAPNAM, *A.RESL, *A.RESN, E);
        if (cs::err(E)) return PERET(NM);
      }
    }
    if (retry) {
      if (!cs::say(NM, E, "\\n Please make your choice again.")) return;
      if (rec == 0) return cs::raise(NM, "E-Unexpected input in non-recovery mode", E);
      continue;
    }
    // Adds the counts and not the list length, since RESN leaves out variables chosen in full.
    int64_t total = 0;
    for (int32_t v = 0; v < A.NVAR; ++v) total += (*A.RESCNT)[static_cast<size_t>(v)];
    A.TOTAL = static_cast<int32_t>(total);
    if (heading && !cs::say(NM, E, "\\n  Total number (of components) chosen to", "\\n   be %t is %i.", tg, " ", A.TOTAL))
      return;
    // An empty result is accepted only where "n" is among the letters, whichever method produced
    // it.
    if (!hasN && A.TOTAL == 0) {
      if (!cs::say(NM, E, "This is not a valid choice since there must be at least one.") ||
          !cs::say(NM, E, "   Please choose again. "))
        return;
      continue;
    }
    cs::say(NM, E, " ");
    return;
  }
}

namespace {

// Matched against the first four characters of the typed word in small letters. The longest
// command has four, so "saved" is still taken as "save", while "sxsa" matches nothing.
const char* kCommands[11] = {"sx", "sn", "sxs", "sns", "sw", "wx", "wn", "save", "?", "f", "a"};

// Follows the pattern of CHHLP for the commands of ENMOD: a table when no words follow, otherwise
// one block per word, stopping at the first message that fails.
void ENHLP(const std::string& LINE, int32_t POS, std::string& E) {
  const char* NM = "ENHLP";
  int32_t nx = 0;
  std::string w = next_word(LINE, POS, nx, E);
  if (cs::err(E)) return PERET(NM);
  if (w.empty()) {
    cs::say(NM, E, "\\nThe commands are:\\n\\n%s", "\\x", "COMMAND           MEANING") &&
        cs::say(NM, E, "sx  <list>        Set eXogenous   all %s", "\\x", "components of all variables in the list.") &&
        cs::say(NM, E, "sn  <list>        Set eNdogenous  all %s", "\\x", "components of all variables in the list.") &&
        cs::say(NM, E, "sxs <list>        Set eXogenous  Some %s", "\\x", "components of the variables in the list.") &&
        cs::say(NM, E, "sns <list>        Set eNdogenous Some %s", "\\x", "components of the variables in the list.") &&
        cs::say(NM, E, "sw <v1> <v2>      SWap v1 and v2 %s", "\\x", "(two variables).") &&
        cs::say(NM, E, "wx                Which components of all %s", "\\x", "variables are eXogenous?") &&
        cs::say(NM, E, "wn                Which components of all %s", "\\x", "variables are eNdogenous?") &&
        cs::say(NM, E, "wx <list>         Which components of the %s", "\\x", "listed variables are eXogenous?") &&
        cs::say(NM, E, "wn <list>         Which components of the %s", "\\x", "listed variables are eNdogenous?") &&
        cs::say(NM, E, "save              SAVE the current closure.") && cs::say(NM, E, "?                 Help.") &&
        cs::say(NM, E, "?  <list>         Detailed help for the %s", "\\x", "specified commands.") &&
        cs::say(NM, E, "f                 Finish.") &&
        cs::say(NM, E, "a                 Abort (Give up this attempt %s", "\\x", "to specify closure).");
    return;
  }
  for (; !w.empty(); w = next_word(LINE, nx, nx, E)) {
    const std::string l = cs::lower(w);
    bool ok = true;
    if (l == "sx") {
      ok = cs::say(NM, E, "\\nTo set ALL components of a variable exogenous.\\n%s", "\\x", "----------------------------------------------") &&
           cs::say(NM, E, "\\nCommand: sx <list>  (for '%t')", "\\x", "Setting all eXogenous") &&
           cs::say(NM, E, " <list> is the variables whose components are all set exogenous.");
    } else if (l == "sn") {
      ok = cs::say(NM, E, "\\nTo set ALL components of a variable endogenous.\\n%s", "\\x", "-----------------------------------------------") &&
           cs::say(NM, E, "\\nCommand: sn <list>  (for '%t')", "\\x", "Setting all eNdogenous") &&
           cs::say(NM, E, " <list> is the variables whose components are all set endogenous.");
    } else if (l == "sw") {
      ok = cs::say(NM, E, "\\nTo SWAP two variables.\\n%s", "\\x", "----------------------") &&
           cs::say(NM, E, "\\nCommand: sw <v1> <v2>  (for '%t')", "\\x", "SWap two variables") &&
           cs::say(NM, E, " Rules: v1 and v2 have the same number of components; each is either") &&
           cs::say(NM, E, " all exogenous or all endogenous; if v1 is all exogenous then v2 is all") &&
           cs::say(NM, E, " endogenous, and vice versa.");
    } else if (l == "sxs") {
      ok = cs::say(NM, E, "\\nTo set SOME components of a variable exdogenous.\\n%s", "\\x", "-------------------------------------------------") &&
           cs::say(NM, E, "\\nCommand: sxs <list>  (for '%t')", "\\x", "Setting eXogenous Some") &&
           cs::say(NM, E, " You are prompted for the number of components to be set, then the actual components.");
    } else if (l == "sns") {
      ok = cs::say(NM, E, "\\nTo set SOME components of a variable endogenous.\\n%s", "\\x", "------------------------------------------------") &&
           cs::say(NM, E, "\\nCommand: sns <list>  (for '%t')", "\\x", "Setting eNdogenous Some") &&
           cs::say(NM, E, " You are prompted for the number of components to be set, then the actual components.");
    } else if (l == "wx" || l == "wn") {
      const bool x = l == "wx";
      ok = cs::say(NM, E, "\\nTo see which components of variables %s", "\\x", x ? "are exogenous." : "are endogenous.") &&
           cs::say(NM, E, x ? "\\nCommands: wx" : "\\nCommands: wn") &&
           cs::say(NM, E, x ? "          wx <list>  (for '%t')" : "          wn <list>  (for '%t')", "\\x",
                   x ? "Which variables are eXogenous" : "Which variables are eNdogenous") &&
           cs::say(NM, E, " <list> is the variables to be viewed; with no list all variables are shown.");
    } else if (l == "f") {
      ok = cs::say(NM, E, "\\nTo finish modification.\\n%s", "\\x", "-----------------------") &&
           cs::say(NM, E, "\\nCommand: f    (for 'Finish')") &&
           cs::say(NM, E, " Rule: the closure must have the correct numbers of exogenous and endogenous variables.");
    } else if (l == "a") {
      ok = cs::say(NM, E, "\\nTo abort an attempt at specifying a closure.\\n%s", "\\x", "--------------------------------------------") &&
           cs::say(NM, E, "\\nCommand: a    (for 'Abort')") &&
           cs::say(NM, E, " (Note that aborting loses all the changes you have") &&
           cs::say(NM, E, " made, and you will have to start again from Step 1.)");
    } else if (l == "save") {
      ok = cs::say(NM, E, "\\nTo save a closure.\\n%s", "\\x", "------------------") &&
           cs::say(NM, E, "Command: save  (for 'SAVE a closure')") &&
           cs::say(NM, E, " You are prompted for the name of the file to be saved.") &&
           cs::say(NM, E, " Rule: the closure must have the correct numbers of exogenous and endogenous variables.");
    } else if (l != "?") {
      ok = cs::say(NM, E, "\\n There is no command called '%t'.", "\\x", w);
    }
    if (!ok) return;
  }
}

// Tells which components of one variable have the status KIND, 'x' or 'n'. The two counts decide
// the none and all cases without a look at the string, so they must add up to SIZE. A mixed
// variable is read letter by letter from OFF, the number of components before it.
void ENDEC(char KIND, const std::string& WORD, const std::string& NAME, std::span<const char> S, int32_t EXC, int32_t ENC,
           int32_t SIZE, int64_t OFF, std::vector<int32_t>& WORK, std::string& E) {
  const char* NM = "ENDEC";
  const int32_t mine = KIND == 'x' ? EXC : ENC, other = KIND == 'x' ? ENC : EXC;
  const std::string w(trim_right(WORD));
  if (mine == 0) {
    cs::say(NM, E, " None of the %i component(s) of '%t' are %t.", "\\x", trim_right(NAME), w, SIZE);
    return;
  }
  if (other == 0) {
    cs::say(NM, E, " All of the %i component(s) of '%t' are %t.", "\\x", trim_right(NAME), w, SIZE);
    return;
  }
  int32_t n = 0;
  for (int32_t k = 1; k <= SIZE; ++k)
    if (S[static_cast<size_t>(OFF + k - 1)] == KIND) {
      // The work array is lengthened when a number would not fit, and growing it keeps the numbers
      // already stored.
      if (n >= static_cast<int32_t>(WORK.size())) WORK.resize(static_cast<size_t>(n) + 1);
      WORK[static_cast<size_t>(n++)] = k;
    }
  if (!cs::say(NM, E, "The following component(s) of '%t' are %t.", "\\x", trim_right(NAME), w)) return;
  PRCMP(0, WORK, n, 0, 79, E);
  if (cs::err(E)) PERET(NM);
}

void ENWXN(char KIND, const std::string& LINE, int32_t POS, ModifyArgs& A, std::string& E) {
  const char* NM = "ENWXN";
  if (KIND != 'x' && KIND != 'n') return cs::raise_internal(NM, "E-illegal value in the variable COMParer.", E);
  const std::string word = KIND == 'x' ? "exogenous " : "endogenous";
  // Looks up the counts, size and offset for variable v and returns false once the status holds an
  // error, so both loops below can stop on it. shown is the name to print, either the stored one
  // or the word as typed.
  auto one = [&](int32_t v, const std::string& shown) {
    const size_t i = static_cast<size_t>(v - 1);
    ENDEC(KIND, word, shown, A.SHENV, (*A.EXPTR)[i], (*A.ENDPTR)[i], (*A.SIZES)[i], (*A.VAROFF)[i], *A.CMPWK1, E);
    return !cs::err(E);
  };
  int32_t nx = 0;
  std::string w = next_word(LINE, POS, nx, E);
  if (cs::err(E)) return PERET(NM);
  // No names after the command means all variables, in their stored order.
  if (w.empty()) {
    for (int32_t v = 1; v <= A.NVAR; ++v)
      if (!one(v, (*A.VCNM)[static_cast<size_t>(v - 1)])) return PERET(NM);
    return;
  }
  for (; !w.empty(); w = next_word(LINE, nx, nx, E)) {
    const int32_t v = cs::find_name(w, *A.VCNM, A.NVAR);
    // An unknown name costs only itself: with recovery the remaining words are still shown.
    if (v == 0) {
      if (!cs::say(NM, E, "\\nThere is no variable called '%t'.", "\\x", w)) return;
      if (recovery(E) == 0) return cs::raise(NM, "E - Error in non-recovery mode", E);
      continue;
    }
    if (!one(v, w)) return PERET(NM);
  }
}

// Turns the letters in SHENV back into the exogenous and the endogenous number list. The commands
// change only the letters and counts, so the lists are out of date until this has run; it is
// needed before saving and before finishing. SSCTL fails if EXPTR or ENDPTR disagrees with the
// letters, which stops a damaged closure from being written.
bool rebuild(ModifyArgs& A, std::string& E) {
  SSCTL('x', A.SHENV, 1, A.NVAR, *A.SIZES, *A.EXPTR, A.MMLIST, "MMLIST", *A.EXLST, *A.TEXLST, E);
  if (!cs::err(E)) SSCTL('n', A.SHENV, 1, A.NVAR, *A.SIZES, *A.ENDPTR, A.MMLIST, "MMLIST", *A.ENDLST, *A.TNDLST, E);
  if (cs::err(E)) return PERET("ENMOD"), false;
  return true;
}

}  // namespace

// Lets the user change the current closure by commands. It starts from the exogenous list and
// keeps the string and both counts in step after each command. It ends with "f", which leaves
// fresh lists, or with "a", which sets VALID to 0; the caller must test VALID before it uses the
// result.
void ENMOD(ModifyArgs& A, std::string& ERRMES) {
  const char* NM = "ENMOD";
  std::string& E = ERRMES;
  if (!cs::say(NM, E, "(Starting modifying your current closure.)")) return;
  const int32_t rec = recovery(E);
  if (cs::err(E)) return PERET(NM);
  // Each component gets 'x' if it is in the exogenous list and 'n' if not, so no component can
  // have both states or neither.
  SSLTC('x', 'n', *A.EXPTR, *A.EXLST, *A.SIZES, A.NCOMP, A.NVAR, A.MMNCOL, 1, A.SHENV, E);
  if (cs::err(E)) return PERET(NM);
  // Since each component is one or the other, the endogenous count is what remains: size 5 with 2
  // exogenous gives 3.
  for (int32_t v = 0; v < A.NVAR; ++v)
    (*A.ENDPTR)[static_cast<size_t>(v)] = (*A.SIZES)[static_cast<size_t>(v)] - (*A.EXPTR)[static_cast<size_t>(v)];
  const ChoiceVars V{A.NVAR, A.VCNM, A.SIZES, A.VAROFF};
  for (;;) {
    // Done at the top of every round, after the last command and before the next is read, so that
    // "save" and "f" test VALID for the closure as it now stands.
    ENSUM(A.NCOMP, A.NROWS, A.NVAR, *A.EXPTR, *A.VALID, E);
    if (cs::err(E)) return PERET(NM);
    if (!cs::say(NM, E, "\\n > Next command (or ? for help)\\n")) return;
    std::string line(80, ' ');
    WQINCS(line, E);
    if (cs::err(E)) return PERET(NM);
    int32_t nx = 0;
    const std::string w = next_word(line, 1, nx, E);
    if (cs::err(E)) return PERET(NM);
    if (w.empty()) continue;
    std::string cmd = cs::lower(w.substr(0, std::min<size_t>(4, w.size())));
    if (w[0] == '?') {
      const int32_t at = static_cast<int32_t>(line.find('?')) + 2;
      ENHLP(line, at, E);
      if (cs::err(E)) return PERET(NM);
      continue;
    }
    bool known = false;
    for (const char* c : kCommands)
      if (cmd == c) known = true;
    if (!known) {
      if (!cs::say(NM, E, "\\nThis is not one of the expected commands.")) return;
      if (rec == 0) return cs::raise(NM, "E - Error in non-recovery mode", E);
      if (!cs::say(NM, E, "(Enter '?' for a list of legal commands)")) return;
      continue;
    }
    // res is the count of the status being set and oth that of the other one. The command letters
    // choose both: "sn" marks 'n' and counts in ENDPTR.
    if (cmd == "sx" || cmd == "sxs" || cmd == "sn" || cmd == "sns") {
      const bool x = cmd[1] == 'x';
      std::vector<int32_t>& res = x ? *A.EXPTR : *A.ENDPTR;
      std::vector<int32_t>& oth = x ? *A.ENDPTR : *A.EXPTR;
      // The string and the counts are passed both as candidates and as result, with candidate
      // checking 0, because any component may change its status whatever it has now. The third
      // letter of "sxs" and "sns" selects the form that asks for components.
      CHASL(line, nx, V, " ", x ? "exogenous" : "endogenous", A.SHENV, A.SHENV, cmd.size() == 3 ? 's' : 'a', x ? 'x' : 'n',
            't', *A.CMPWK1, 0, 'y', res, res, 80, A.T, A.T != nullptr ? 1 : 0, E);
      if (cs::err(E)) return PERET(NM);
      // CHASL brings just one of the two counts up to date, so the other is worked out again.
      // Setting all of a variable of size 5 exogenous makes res 5 and oth 0. Without this step
      // ENDEC and rebuild would work with old counts.
      for (int32_t v = 0; v < A.NVAR; ++v)
        oth[static_cast<size_t>(v)] = (*A.SIZES)[static_cast<size_t>(v)] - res[static_cast<size_t>(v)];
    } else if (cmd == "sw") {
      // Gets both counts as well as the string, so no recount follows here as it does after the
      // set commands.
      ENSWP(line, nx, A.NVAR, *A.SIZES, *A.VAROFF, *A.VCNM, A.MMNCOL, A.SHENV, *A.EXPTR, *A.ENDPTR, E);
      if (cs::err(E)) return PERET(NM);
    } else if (cmd == "wx" || cmd == "wn") {
      ENWXN(cmd[1], line, nx, A, E);
      if (cs::err(E)) return PERET(NM);
    } else if (cmd == "save") {
      // Tested before a unit is taken or a file name asked for, so an invalid closure leaves no
      // file behind.
      if (*A.VALID == 0) {
        if (!cs::say(NM, E, "(Your current closure cannot be used,", " and will NOT be saved to an Environment file.)")) return;
        if (rec == 0) return cs::raise(NM, "E - Error in non-recovery mode", E);
        continue;
      }
      if (!cs::say(NM, E, "\\nENVIRONMENT FILE TO BE SAVED\\n%s", "\\x", "----------------------------")) return;
      std::string sfx(4, ' ');
      int32_t len = 0, unit = 0, opened = 0;
      WQSUF("env", sfx, len, E);
      if (!cs::err(E)) WQUNIT("new", unit, E);
      if (cs::err(E)) return PERET(NM);
      std::string used(128, ' ');
      OPAPPS(unit, "new", "unformatted", sfx, used, opened, E);
      if (cs::err(E)) return PERET(NM);
      if (opened == 0) {
        // The unit was taken by "new" above; if no file was opened it is given back here, as there
        // is no file to close.
        WQUNIT("end", unit, E);
        if (!cs::say(NM, E, "(Current closure NOT saved to an Environment file.)")) return;
        continue;
      }
      // Must come before the write, which takes its numbers from the lists and not from the
      // string. The dialogue then goes on with the string unchanged.
      if (!rebuild(A, E)) return;
      WREN4(unit, A.MODEL, A.VERSION, A.IDENT, A.NVAR, *A.VCNM, *A.SIZES, *A.EXPTR, *A.ENDPTR, A.MMLIST, *A.TEXLST,
            *A.EXLST, *A.TNDLST, *A.ENDLST, 8000, 30000, E);
      if (cs::err(E)) {
        // The half-written file is deleted under a status string of its own, so the outcome of the
        // delete cannot replace the write error that is still in E.
        std::string e2;
        CLFILE(unit, "delete", e2);
        return PERET(NM);
      }
      cs::close_keep(unit, E);
      if (cs::err(E)) return PERET(NM);
      if (!cs::say(NM, E, "(Environment saved.)")) return;
    } else if (cmd == "f") {
      // An invalid closure cannot be finished. With recovery the user can go on changing it or
      // give up with "a".
      if (*A.VALID == 0) {
        if (!cs::say(NM, E, "(Because your current closure is invalid,",
                     "you must use the 'a' command to finish closure selection.)"))
          return;
        if (rec == 0) return cs::raise(NM, "E - Error in non-recovery mode", E);
        continue;
      }
      // Leaves both lists in line with the counts for the caller. VALID is not touched, so it
      // keeps the nonzero value just tested.
      if (!rebuild(A, E)) return;
      cs::say(NM, E, "(Finished specifying closure.)");
      return;
    } else if (cmd == "a") {
      if (!cs::say(NM, E, "\\nWARNING - If you abort you will %s", "and will have to specify the %s",
                   "have lost all the changes you made", "closure from the start."))
        return;
      if (rec != 0) {
        if (!cs::say(NM, E, "\\nDo you still wish to abort?  [Y/n]")) return;
        std::string a(1, ' ');
        ANSCK(a, " yn", E);
        if (cs::err(E)) return PERET(NM);
        // Only "n" goes back to the commands; a blank answer aborts, in line with the capital Y in
        // the prompt. In non-recovery mode the question is left out.
        if (a[0] == 'n') {
          if (!cs::say(NM, E, "\\n(Continuing to modify your current closure.)")) return;
          continue;
        }
      } else if (!cs::say(NM, E, "(Aborting in non-recovery mode)")) {
        return;
      }
      *A.VALID = 0;
      // The lists are not rebuilt on this way out, so they may no longer fit the counts; the zero
      // in VALID is what marks the result as unusable.
      cs::say(NM, E, "(Giving up attempt to specify closure.)");
      return;
    }
  }
}

}  // namespace novek
