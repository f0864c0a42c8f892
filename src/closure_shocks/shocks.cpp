/*
 * Collects the shocks of a simulation, from command file statements or from a dialogue, and stores
 * their values in SHOCK ordered by variable and then by component. KMSHK drives the work: it calls
 * CMCHSH, or the choice dialogue followed by PDSHK, then checks types, drops zero shocks and
 * writes the result. SHPTR holds the count per variable, TSHOCK the total and SBSET1 one letter
 * per component, and these must agree with the order of SHOCK at each step. KMCLOS only looks
 * ahead to see which statements are present.
 */
#include "closure_shocks/shocks.h"

#include <algorithm>

#include "closure_shocks/complists.h"
#include "closure_shocks/dialogue.h"
#include "closure_shocks/marking.h"
#include "closure_shocks/stmtwords.h"
#include "closure_shocks/support.h"
#include "cmdfile/access.h"
#include "files/datarecords.h"
#include "files/headerarray/hafile.h"
#include "files/headerarray/realarrays.h"
#include "files/openers.h"
#include "files/openseq.h"
#include "files/units.h"
#include "host/hostfile.h"
#include "modeltables/hdtransfer.h"
#include "runctl/labelled.h"

namespace novek {

namespace {

const char* NC = "CMCHSH";

// K is the number of the statement in the command file store, and 0 means that none was found.
struct Statement {
  char kind = 's';  // 's' shock, 'a' ashock, 't' tshock
  int32_t K = 0;
};

// One statement of any of the three kinds.
bool one_statement(ShockSetup& S, const Statement& st, std::vector<int32_t>& VAROFF, std::string& E) {
  // Carries out one statement in fixed stages: name the components, let CHAI1V mark and count
  // them, read the values into a staging area behind the stored ones, then merge them into place.
  // It returns false whenever the caller has to stop, with the reason in E.
  Wqcm& CM = *S.CM;
  const int32_t K = st.K;
  std::string w;
  int32_t pos = 0, nx = 0;
  if (!cs::word_at(CM, K, 1, w, pos, NC, E)) return false;  // keyword
  // The start of the variable expression is kept because later error reports point back to it
  // after pos has moved on.
  const int32_t expr_pos = pos;
  if (!cs::word_at(CM, K, pos, w, nx, NC, E)) return false;
  // A bracket inside the word means that components are given as arguments, which CLCMPA turns
  // into numbers in WK. Otherwise CMGVCL reads the expression and may still yield a list. Both
  // routes leave the name, the count and incr, which is 0 when the numbers are not in increasing
  // order.
  const bool args = w.find('(') != std::string::npos;
  std::string name;
  char which = 'a';
  int32_t count = 0, incr = 1;
  std::vector<int32_t>& WK = *S.CMPWK1;
  if (args) {
    if (w[0] == '(') {
      CMSEP("sm", K, cs::absolute(CM, K, pos), CM, E);
      if (cs::err(E)) return PERET(NC), false;
      cs::raise(NC, "E-No variable name before '('", E);
      return false;
    }
    name = w.substr(0, w.find('('));
    ArgList A;
    CMGAS(K, pos, pos, A, CM, E);
    if (cs::err(E)) return PERET(NC), false;
    int32_t ok = 0;
    CLCMPA(name, A, *S.T, S.MMCOMP, "MMCOMP", 0, WK, count, ok, incr, E);
    if (cs::err(E)) return PERET(NC), false;
    if (ok == 0) {
      cs::raise_internal(NC, "E-CLCMPA error", E);
      return false;
    }
    which = 's';
  } else {
    char kind = 'a';
    CMGVCL(K, pos, pos, name, kind, *S.T, S.MMCOMP, "MMCOMP", WK, count, incr, CM, E);
    if (cs::err(E)) return PERET(NC), false;
    name = std::string(trim_right(name));
    which = kind == 'a' ? 'a' : 's';
    if (which == 'a') count = 0;
  }
  const int32_t v = cs::find_name(name, *S.VARNAM, S.NVAR);
  if (v == 0) {
    cs::raise_internal(NC, "E-VNUM,VNUM2 problem", E);
    return false;
  }
  const size_t vi = static_cast<size_t>(v - 1);
  const int32_t size = (*S.VARSIZ)[vi];
  const int64_t off = VAROFF[vi];
  const std::string vname(trim_right((*S.VARNAM)[vi]));
  std::vector<int32_t>& SHPTR = *S.SHPTR;
  // The old count and, below, the old letters must be taken before CHAI1V runs, since it raises
  // SHPTR and overwrites SBSET1. The merge needs both to know which values are already stored.
  const int32_t before = SHPTR[vi];
  // Which components were shocked before this statement.
  std::vector<char> old(static_cast<size_t>(size));
  for (int32_t k = 1; k <= size; ++k) old[static_cast<size_t>(k - 1)] = S.SBSET1[static_cast<size_t>(off + k - 1)];
  const ChoiceVars V{S.NVAR, S.VARNAM, S.VARSIZ, &VAROFF};
  const char final = st.kind == 's' ? 'y' : st.kind;
  int32_t vnum2 = 0, nnew = 0, notnew = 0, done = 0;
  CHAI1V(V, "exogenous", "shocked", S.BGSET1, 0, S.SBSET1, 0, name, which, final, '?', vnum2, WK, 0, count, 1, 'y',
         *S.EXPTR, SHPTR, 80, nnew, notnew, done, S.NONEOK, E);
  if (cs::err(E)) return PERET(NC), false;
  // CHAI1V can refuse a request without an error when recovery mode is on. A statement cannot be
  // asked for again, so that outcome is turned into an error here.
  if (done == 0) {
    cs::raise_internal(NC, "E-CHAI1V error", E);
    return false;
  }
  if (vnum2 != v) {
    cs::raise_internal(NC, "E-VNUM,VNUM2 problem", E);
    return false;
  }
  const int32_t n = nnew + notnew;
  // A repeat within the same kind of statement is refused, and so is a tshock after an ashock. An
  // ashock or tshock on a component with a plain shock is not counted in notnew and goes on to the
  // merge.
  if (notnew > 0) {
    CMSEP("sm", K, cs::absolute(CM, K, expr_pos), CM, E);
    if (cs::err(E)) return PERET(NC), false;
    if (st.kind == 's') {
      if (cs::say(NC, E, "\\n Some components of '%t' have been specified ", "more than once.", vname))
        cs::raise(NC, "E-NOTNEW > 0 after CHAI1V called.", E);
    } else if (st.kind == 'a') {
      if (cs::say(NC, E, "\\n Some components of '%t' have been specified ",
                  "   more than once in \"ashock\" statements.", vname))
        cs::raise(NC, "E-NOTNEW > 0 after CHAI1V called (ashock case)", E);
    } else {
      if (cs::say(NC, E, "\\n Some components of '%t' have been specified ",
                  "   more than once in \"tshock\"/\"ashock\" statements.", vname) &&
          cs::say(NC, E, "  [Cannot give two \"tshock\"s to the same component of %s.]", "\\x", "a variable") &&
          cs::say(NC, E, "  [Cannot give \"tshock\" to component %s.]", "\\x", "already given \"ashock\""))
        cs::raise(NC, "E-NOTNEW > 0 after CHAI1V called (tshock case)", E);
    }
    return false;
  }
  CMEXWD("=", pos, pos, 0, K, CM, E);
  if (cs::err(E)) return PERET(NC), false;
  if (!cs::word_at(CM, K, pos, w, nx, NC, E)) return false;
  // With "select from" the source holds a value for each component of the variable, and the
  // statement picks out those it shocks. Without it the source holds values for the shocked
  // components only.
  bool select = false;
  if (cs::same_word(w, "select")) {
    select = true;
    pos = nx;
    CMEXWD("from", pos, pos, 0, K, CM, E);
    if (cs::err(E)) return PERET(NC), false;
  }
  // A variable without exogenous components gets through only in the select form with NONEOK on.
  // Then n is 0, but the source is still read and its length checked before nothing is stored.
  if ((*S.EXPTR)[vi] == 0) {
    if (!select || S.NONEOK == 0) {
      if (cs::say(NC, E, "\\n No components of '%t' are %t.\\x", "\\x", vname, "exogenous") &&
          cs::say(NC, E, " Hence none can be chosen to be %t.", "\\x", "shocked"))
        cs::raise(NC, "E-Invalid shock statement", E);
      return false;
    }
    if (!cs::say(NC, E, "\\%\\% For information only. No components of variable '%t'",
                 "  are exogenous, so none will be shocked.", vname))
      return false;
  }
  // m is the number of values the source must supply. For a variable of size 5 with 3 components
  // shocked, it is 5 with select and 3 without.
  const int32_t m = select ? size : n;
  const int64_t T0 = *S.TSHOCK;
  if (T0 + n + m > S.MMSHK) {
    if (!cs::say(NC, E, "\\n (Need room in SHOCK array for at least %i numbers.)", "\\x", " ", " ",
                 static_cast<int32_t>(T0 + n + m)))
      return false;
  }
  // The new values are staged behind the stored ones with a gap of n between them, so the space
  // needed is T0 + n + m. With T0 = 10, n = 3 and m = 5 they occupy SH[13] to SH[17], and 18
  // places are required. The limit is the smaller of MMSHK and the real length of the vector,
  // since either one may be the shorter.
  INCPAR(T0 + n + m, std::min<int64_t>(S.MMSHK, static_cast<int64_t>(S.SHOCK->size())), "MMSHK", E);
  if (cs::err(E)) return PERET(NC), false;
  std::vector<float>& SH = *S.SHOCK;
  const int64_t stage = T0 + n;  // values at SH[stage .. stage + m - 1] (0-based)
  if (!cs::word_at(CM, K, pos, w, nx, NC, E)) return false;
  const std::string lw = cs::lower(w);
  auto show = [&]() {
    CMSEP("sm", K, cs::absolute(CM, K, expr_pos), CM, E);
    return !cs::err(E) || (PERET(NC), false);
  };
  // The word "uniform" has its special meaning only without select. One number then fills the m
  // staged places, so the order in which components were named does not matter.
  if (lw == "uniform" && !select) {
    pos = nx;
    if (!cs::word_at(CM, K, pos, w, nx, NC, E)) return false;
    int32_t valid = 0;
    float r = 0;
    WQCHTR(w, valid, r, E);
    if (cs::err(E)) return PERET(NC), false;
    if (valid == 0) {
      if (cs::say(NC, E, "\\n \\%\\% Expected a real number but found '%t'.", "\\x", w))
        cs::raise(NC, "E-problem converting character to real in shock command", E);
      return false;
    }
    for (int32_t j = 0; j < m; ++j) SH[static_cast<size_t>(stage + j)] = r;
    pos = nx;
    CMEXWD(";", pos, pos, 0, K, CM, E);
    if (cs::err(E)) return PERET(NC), false;
  } else {
    // Values are paired below with component numbers sorted upwards. If components 3 and 1 were
    // named in that order, the first value would go to component 1, so such a list is refused. The
    // bracketed form with select is exempt, because there each value is found by its component
    // number.
    if (which == 's' && incr == 0 && !(args && select)) {
      if (!show()) return false;
      if (cs::say(NC, E, "\\n \\%\\% When specifying non-uniform shocks of only %s,",
                  "\\n  the component numbers must be given in %s.", "some components", "INCREASING order") &&
          cs::say(NC, E, " The components of '%t' are not in increasing order.", "\\x", vname))
        cs::raise(NC, "E-Component numbers not in increasing order", E);
      return false;
    }
    if (lw == "file") {
      pos = nx;
      std::string fname;
      if (!cs::word_at(CM, K, pos, fname, nx, NC, E)) return false;
      pos = nx;
      WQOMQ(fname, E);
      if (cs::err(E)) return PERET(NC), false;
      if (fname.size() > 128) {
        if (!show()) return false;
        if (cs::say(NC, E, "\\n File name too long: at most %i characters are allowed.", "\\x", " ", " ", 128))
          cs::raise(NC, "E-File name too long", E);
        return false;
      }
      if (!cs::word_at(CM, K, pos, w, nx, NC, E)) return false;
      std::string header;
      if (cs::same_word(w, "header")) {
        pos = nx;
        if (!cs::word_at(CM, K, pos, w, nx, NC, E)) return false;
        pos = nx;
        // The quotes count towards the length, so 3 to 6 characters leave a name of 1 to 4, which
        // is then brought to 4 characters.
        if (w.size() < 3 || w.size() > 6 || w.front() != '"' || w.back() != '"') {
          if (!show()) return false;
          if (cs::say(NC, E, " Incorrect syntax for header name [%t]", "\\x", w))
            cs::raise(NC, "E - Syntax error reading CMF shock statement", E);
          return false;
        }
        header = fixed(w.substr(1, w.size() - 2), 4);
      }
      int64_t product = 0;
      bool readok = true;
      int32_t from = 0;  // the unit of the file read
      int32_t text_unit = 0;  // that unit when it is closed at the end of the statement
      if (!header.empty()) {
        int32_t& u = *S.SHKUN;
        // The header file stays open between statements, and a statement naming the same file uses
        // the open unit again. Another name closes the old file first, and CMCHSH closes the last
        // one.
        const bool same = u > 0 && host::unit_is_open(u) && cs::same_word(S.SHFNAM, fname);
        if (!same) {
          if (u > 0 && host::unit_is_open(u)) {
            CLSEQ(u, "keep", E);
            if (cs::err(E)) return PERET(NC), false;
            WQUNIT("end", u, E);
          }
          int32_t opened = 0;
          cs::open_old_quiet_eci(fname, "header", u, opened, E);
          if (cs::err(E)) return PERET(NC), false;
          if (opened == 0) {
            // The unit is cleared so that later code does not take it for an open file.
            u = 0;
            cs::raise(NC, "E-Shock file not opened", E);
            return false;
          }
          S.SHFNAM = fixed(fname, 128);
        }
        int32_t found = 0;
        PS4BFS(u, header, found, E);
        if (cs::err(E)) return PERET(NC), false;
        if (found == 0) {
          if (cs::say(NC, E, " Header \"%s\" not found on shock file", " \\n \"%t\"", header, fname))
            cs::raise(NC, "E - Header not found on shock file", E);
          return false;
        }
        Ext7 sizes{};
        std::string longname(70, ' ');
        // The array goes straight to the staging area; stage + 1 is used because positions are
        // counted from 1 here.
        GTRVAD(u, header, std::span<float>(SH.data(), SH.size()),
               static_cast<int32_t>(std::min<int64_t>(S.MMSHK, static_cast<int64_t>(SH.size()))), "MMSHK",
               static_cast<int32_t>(stage + 1), sizes, 7, longname, false, E);
        if (cs::err(E)) return PERET(NC), false;
        product = 1;
        // A size of 0 stands for an unused dimension and counts as 1, so sizes 3, 4 and five zeros
        // give 12 values.
        for (int32_t x : sizes) product *= x == 0 ? 1 : x;
        from = u;
      } else {
        int32_t opened = 0, done2 = 0;
        cs::open_old_quiet_eci(fname, "formatted", text_unit, opened, E);
        if (cs::err(E)) return PERET(NC), false;
        if (opened == 0) {
          cs::raise(NC, "E-Shock file not opened", E);
          return false;
        }
        cs::read_text_array(text_unit, SH, stage + 1, S.MMSHK, "MMSHK", m, product, done2, E);
        readok = done2 != 0;
        from = text_unit;
      }
      // (The text file is closed once what it holds has been judged, so
      // that a refusal can name it.)
      auto close_text = [&]() {
        // Calling this again does nothing, because the unit is set to 0 after the close. An error
        // in closing goes to e2 and is dropped, so the message already in E survives.
        if (text_unit == 0) return;
        std::string e2;
        cs::close_keep(text_unit, e2);
        text_unit = 0;
      };
      if (cs::err(E)) return close_text(), PERET(NC), false;
      // The number of values must match m exactly, whichever kind of file they came from. The unit
      // must still be open here because wrong_count is given it for the report; the error itself
      // is raised after the close.
      if (readok && product != m) {
        if (!show() || !cs::wrong_count(NC, from, m, product, E)) return close_text(), false;
        readok = false;
      }
      close_text();
      if (!readok) {
        cs::raise(NC, "E-Error reading shocks", E);
        return false;
      }
      CMEXWD(";", pos, pos, 0, K, CM, E);
      if (cs::err(E)) return PERET(NC), false;
    } else {
      int64_t got = 0;
      for (;;) {
        if (!cs::word_at(CM, K, pos, w, nx, NC, E)) return false;
        pos = nx;
        if (w == ";") break;
        int32_t valid = 0, k = 1, p = 0;
        float r = 0;
        std::string reason;
        WQCTMR(w, valid, k, r, reason, p, E);
        if (cs::err(E)) return PERET(NC), false;
        if (valid == 0) {
          if (cs::say(NC, E, "\\n Shock value input '%t' not as expected.", "\\x", w))
            cs::raise(NC, "E-problem converting character to real in shock command", E);
          return false;
        }
        // Each word gives a value r and a repeat count k. With m = 5, words with counts 2 and 3
        // take got from 0 to 2 to 5. The test comes before the values are stored, so a surplus
        // cannot run past the staged area.
        if (got + k > m) {
          if (!show()) return false;
          if (cs::say(NC, E, "\\n Expected to find %i shock values for '%t', ", "but found at least %i.", vname, " ", m,
                      static_cast<int32_t>(std::min<int64_t>(got + k, INT32_MAX))))
            cs::raise(NC, "E-Too many shock values", E);
          return false;
        }
        for (int32_t j = 0; j < k; ++j) SH[static_cast<size_t>(stage + got + j)] = r;
        got += k;
      }
      if (got < m) {
        if (!show()) return false;
        if (cs::say(NC, E, "\\n Expected to find %i shock values for '%t',", " but found only %i.", vname, " ", m,
                    static_cast<int32_t>(got)))
          cs::raise(NC, "E-Too few shock values", E);
        return false;
      }
    }
  }
  // The statement's components in increasing order, with their values.
  std::vector<int32_t> comps;
  // For a whole variable, the components are its exogenous ones, which is also what CHAI1V marked.
  // A given list is copied before sorting, so WK keeps its order.
  if (which == 'a') {
    for (int32_t k = 1; k <= size; ++k)
      if (S.BGSET1[static_cast<size_t>(off + k - 1)] == 'y') comps.push_back(k);
  } else {
    comps.assign(WK.begin(), WK.begin() + count);
    std::sort(comps.begin(), comps.end());
  }
  // The list is rebuilt here independently of CHAI1V, so its length must equal the count that
  // CHAI1V reported.
  if (static_cast<int32_t>(comps.size()) != n) {
    cs::raise_internal(NC, "E-Expect NCSH=NUMBER", E);
    return false;
  }
  std::vector<float> vals(static_cast<size_t>(n));
  if (select) {
    // For components 2 and 5 with select, this takes the second and fifth staged values. Without
    // select the staged values already match comps one to one.
    for (int32_t j = 0; j < n; ++j) vals[static_cast<size_t>(j)] = SH[static_cast<size_t>(stage + comps[static_cast<size_t>(j)] - 1)];
  } else {
    for (int32_t j = 0; j < n; ++j) vals[static_cast<size_t>(j)] = SH[static_cast<size_t>(stage + j)];
  }
  WQTOAR('t', 0, static_cast<int32_t>(vals.size()), vals, 1, n, 1, E);
  if (cs::err(E)) return PERET(NC), false;
  // Place of the variable's values.
  int64_t place = 0;
  // Only the variables before v are summed, so it does not matter that CHAI1V has already raised
  // the count of v itself.
  for (int32_t u = 1; u < v; ++u) place += SHPTR[static_cast<size_t>(u - 1)];
  // The values already there, by component, and the new ones.
  std::vector<float> merged;
  merged.reserve(static_cast<size_t>(before + n));
  // This is a merge of two ordered lists over the components of the variable: oi runs through the
  // stored values and ni through the new ones. Each index moves only when its value is used, which
  // keeps the merged values in component order.
  size_t oi = 0, ni = 0;
  const char ctype = v <= static_cast<int32_t>(S.VARTYP.size()) ? S.VARTYP[vi] : ' ';
  int32_t added_new = 0;
  for (int32_t k = 1; k <= size; ++k) {
    const char o = old[static_cast<size_t>(k - 1)];
    // Any letter but 'n' means that a value is already stored for the component, whichever kind of
    // statement gave it.
    const bool was = o != 'n';
    const bool now = ni < comps.size() && comps[ni] == k;
    if (was && !now) {
      merged.push_back(SH[static_cast<size_t>(place + static_cast<int64_t>(oi))]);
      ++oi;
    } else if (now && !was) {
      merged.push_back(vals[ni]);
      ++ni;
      ++added_new;
      // CHAI1V leaves a temporary capital letter for ashock and tshock. It must become 'a' or 't'
      // here, or the next statement on this variable would meet a letter CHAI1V does not accept.
      if (st.kind != 's') S.SBSET1[static_cast<size_t>(off + k - 1)] = st.kind;
    } else if (now && was) {
      // An "ashock" or "tshock" on a component shocked before.
      float x = SH[static_cast<size_t>(place + static_cast<int64_t>(oi))];
      const float add = vals[ni];
      if (st.kind == 'a') {
        if (ctype == 'c') {
          x = x + add;
        } else if (ctype == 'p') {
          // Percentage changes are compounded, not added: a stored 10 and an ashock of 10 give 100
          // * (1.1 * 1.1 - 1) = 21. For a change variable the same numbers give 20.
          x = 100.0f * ((1.0f + x / 100.0f) * (1.0f + add / 100.0f) - 1.0f);
        } else {
          if (cs::say(NC, E, "\\n \\%\\% ashock only allowed for change and %s.",
                      "\\n  Hence not allowed for variable '%t'.", "percentage-change variables", vname))
            cs::raise(NC, "E-Invalid ashock statement", E);
          return false;
        }
        if (!cs::sayg(NC, E, "(Accumulated shock for component number %i of", " variable '%t' is %r.)", "\\x", vname,
                      " ", " ", k, 0, x, 0.0f))
          return false;
      } else {
        // A tshock replaces the stored value whatever it was, so the variable type plays no part.
        x = add;
        if (!cs::sayg(NC, E, "(Target shock of %r for component number %i of", " variable '%t' overrides other shock to this.)",
                      "\\x", vname, " ", " ", k, 0, x, 0.0f))
          return false;
      }
      merged.push_back(x);
      ++oi;
      ++ni;
      S.SBSET1[static_cast<size_t>(off + k - 1)] = st.kind;
    }
  }
  // Both lists must be used up. A value left over would mean that the old letters and the old
  // count disagree, and later values would then belong to the wrong components.
  if (static_cast<int32_t>(oi) != before || ni != comps.size()) {
    cs::raise_internal(NC, "E-TPSHK error", E);
    return false;
  }
  if (st.kind != 's' && SHPTR[vi] != before + added_new) {
    cs::raise_internal(NC, "E-TPSHK error", E);
    return false;
  }
  // Later variables' values move up by the number of new values.
  const int64_t grow = static_cast<int64_t>(merged.size()) - before;
  // The move must run from the end, because the old and new ranges overlap. With place 4, before
  // 2, T0 10 and grow 1, SH[6] to SH[9] move to SH[7] to SH[10], and the three merged values fill
  // SH[4] to SH[6].
  if (grow > 0)
    std::copy_backward(SH.begin() + place + before, SH.begin() + T0, SH.begin() + T0 + grow);
  std::copy(merged.begin(), merged.end(), SH.begin() + place);
  *S.TSHOCK = static_cast<int32_t>(T0 + grow);
  return true;
}

}  // namespace

// Builds SHOCK from the statements of the command file one at a time, so each statement sees the
// letters, counts and values left by those before it. The component list SHLST is made only at the
// end, from the finished letters.
void CMCHSH(ShockSetup& S, std::string& ERRMES) {
  std::string& E = ERRMES;
  Wqcm& CM = *S.CM;
  *S.TSHOCK = 0;
  // Each entry is the number of components before that variable: sizes 3, 4, 2 give 0, 3, 7, with
  // ncomp 9. The vector has at least one element even when NVAR is 0.
  std::vector<int32_t> VAROFF(static_cast<size_t>(std::max(S.NVAR, 1)), 0);
  int64_t ncomp = 0;
  for (int32_t v = 1; v <= S.NVAR; ++v) {
    VAROFF[static_cast<size_t>(v - 1)] = static_cast<int32_t>(ncomp);
    ncomp += (*S.VARSIZ)[static_cast<size_t>(v - 1)];
  }
  bool first = true, said_a = false, said_t = false;
  for (;;) {
    Statement st;
    // Each round asks for a shock first, then an ashock, then a tshock, so one kind is used up
    // before the next begins. An ashock can therefore add to a plain shock, and a tshock can
    // override it, wherever they stand in the file.
    for (char kind : {'s', 'a', 't'}) {
      CMGNCK(kind == 's' ? "shock" : kind == 'a' ? "ashock" : "tshock", st.K, CM, E);
      if (cs::err(E)) return PERET(NC);
      if (st.K != 0) {
        st.kind = kind;
        break;
      }
    }
    if (st.K == 0) break;
    // The letters and counts are reset when the first statement turns up. If there is none, they
    // keep their former contents and the run ends with the error below.
    if (first) {
      first = false;
      if (ncomp > static_cast<int64_t>(S.BGSET1.size()) || ncomp > static_cast<int64_t>(S.SBSET1.size()))
        return cs::raise_internal(NC, "E-Status strings too short", E);
      SSLTC('y', 'n', *S.EXPTR, *S.EXLST, *S.VARSIZ, ncomp, S.NVAR, static_cast<int64_t>(S.BGSET1.size()), 1, S.BGSET1,
            E);
      if (cs::err(E)) return PERET(NC);
      for (int64_t p = 0; p < ncomp; ++p) S.SBSET1[static_cast<size_t>(p)] = 'n';
      for (int32_t v = 0; v < S.NVAR; ++v) (*S.SHPTR)[static_cast<size_t>(v)] = 0;
    }
    if (st.kind == 'a' && !said_a) {
      said_a = true;
      if (!cs::say(NC, E, "\\n ADDITIONAL SHOCKS (ashocks)\\n%s\\n", "\\x", " ---------------------------")) return;
    }
    if (st.kind == 't' && !said_t) {
      said_t = true;
      if (!cs::say(NC, E, "\\n TARGET SHOCKS (tshocks)\\n%s\\n", "\\x", " -----------------------")) return;
    }
    if (!one_statement(S, st, VAROFF, E)) return;
  }
  if (first) {
    if (cs::say(NC, E, "\\n \\%\\% There are no \"shock\" statements in the %s.", "\\n At least one shock must be specified.",
                "Command file"))
      cs::raise(NC, "E-No shock statements", E);
    return;
  }
  // The three kinds differ only while statements are being merged. SSCTL is given the single
  // letter 'y', so the others are folded into it before the list is built.
  for (int64_t p = 0; p < ncomp; ++p) {
    char& c = S.SBSET1[static_cast<size_t>(p)];
    if (c == 'a' || c == 't') c = 'y';
  }
  SSCTL('y', S.SBSET1, 1, S.NVAR, *S.VARSIZ, *S.SHPTR, S.MMLIST, "MMLIST", *S.SHLST, *S.TSHLST, E);
  if (cs::err(E)) return PERET(NC);
  if (!cs::say(NC, E, " ")) return;
  int32_t& u = *S.SHKUN;
  if (u > 0 && host::unit_is_open(u)) {
    CLSEQ(u, "keep", E);
    if (cs::err(E)) return PERET(NC);
    WQUNIT("end", u, E);
    u = 0;
  }
}

// Asks for the values once the components are chosen, and expects SHPTR and TSHOCK to be set. It
// fills SHOCK variable by variable, in the same order that the command file route produces.
void PDSHK(ShockSetup& S, std::string& ERRMES) {
  const char* NM = "PDSHK";
  std::string& E = ERRMES;
  std::vector<float>& SH = *S.SHOCK;
  const int32_t total = *S.TSHOCK;
  if (total > static_cast<int32_t>(SH.size())) return cs::raise_internal(NM, "E-SHOCK shorter than TSHOCK", E);
  if (!cs::say(NM, E, "\\n  Are all (repeat ALL) shocks equal to 1.0? [y/n]")) return;
  std::string a(1, ' ');
  ANSCK(a, "yn", E);
  if (cs::err(E)) return PERET(NM);
  if (a[0] == 'y') {
    std::fill(SH.begin(), SH.begin() + total, 1.0f);
    if (!cs::say(NM, E, " All shocks equal 1\\%.")) return;
    cs::say(NM, E, " Total number of components shocked is %i.", "\\x", " ", " ", total);
    return;
  }
  // placed counts the values stored so far, which is also the 0-based start of the next variable.
  // Counts 2, 0, 3 give starts 0 and 2 with the second variable skipped, and placed ends at 5,
  // which must equal TSHOCK.
  int32_t placed = 0;
  for (int32_t v = 1; v <= S.NVAR; ++v) {
    const int32_t n = (*S.SHPTR)[static_cast<size_t>(v - 1)];
    if (n == 0) continue;
    const std::string vname(trim_right((*S.VARNAM)[static_cast<size_t>(v - 1)]));
    if (placed + n > total) return cs::raise_internal(NM, "E-Counts exceed TSHOCK", E);
    if (n == 1) {
      if (!cs::say(NM, E, " Type in numerical shock for '%t'.", "\\x", vname)) return;
      WQINRL(SH[static_cast<size_t>(placed)], E);
      if (cs::err(E)) return PERET(NM);
    } else {
      if (!cs::say(NM, E, " Do you want uniform shocks for '%t'  [y/n]?", "\\x", vname)) return;
      ANSCK(a, "yn", E);
      if (cs::err(E)) return PERET(NM);
      if (a[0] == 'y') {
        if (!cs::say(NM, E, " Type in numerical uniform shock for '%t'.", "\\x", vname)) return;
        float r = 0;
        WQINRL(r, E);
        if (cs::err(E)) return PERET(NM);
        std::fill(SH.begin() + placed, SH.begin() + placed + n, r);
      } else {
        if (!cs::say(NM, E, "\\n  Do you want to read the shocks for '%t'", "   from a file [f] or the terminal [t] ?   ",
                     vname))
          return;
        ANSCK(a, "ft", E);
        if (cs::err(E)) return PERET(NM);
        if (a[0] == 't') {
          if (!cs::say(NM, E, " Type in the %i numerical shocks for '%t'", "\\x", vname, " ", n)) return;
          int32_t doneok = 0;
          WQINRA(0, "wq", static_cast<int32_t>(SH.size()), SH, placed + 1, n, 1, doneok, E);
          if (cs::err(E)) return PERET(NM);
        } else {
          if (!cs::say(NM, E, "\\n  NAME OF FILE CONTAINING THE SHOCKS", "\\x") ||
              !cs::say(NM, E, "  ----------------------------------"))
            return;
          int32_t& u = *S.SHKUN;
          if (u <= 0) {
            WQUNIT("new", u, E);
            if (cs::err(E)) return PERET(NM);
          }
          // The setting is put to 0 only while the file is being opened. It is restored before the
          // error test, so that a failed open does not leave it changed.
          int32_t eci = 0, opened = 0;
          WQECI(eci, E);
          if (cs::err(E)) return PERET(NM);
          WQSECI(0);
          std::string used(128, ' ');
          OPFILE(u, "old", "formatted", used, opened, E);
          WQSECI(eci);
          if (cs::err(E)) return PERET(NM);
          if (opened == 0) return cs::raise(NM, "E-Shock file not opened", E);
          int64_t product = 0;
          int32_t done = 0;
          cs::read_text_array(u, SH, placed + 1, S.MMSHK, "MMSHK in PDSHK", n, product, done, E);
          // The outcome is noted first and acted on after the close, so the unit is closed on
          // failure as well. The close reports into e2 and cannot replace an error in E.
          bool bad = cs::err(E) || done == 0;
          if (!cs::err(E) && done != 0 && product != n) {
            cs::wrong_count(NM, u, n, product, E);
            bad = true;
          }
          std::string e2;
          CLSEQ(u, "keep", e2);
          if (cs::err(E)) return PERET(NM);
          if (bad) return cs::raise(NM, "E-Error reading shocks", E);
          WQTOAR('t', 0, static_cast<int32_t>(SH.size()), SH, placed + 1, n, 1, E);
          if (cs::err(E)) return PERET(NM);
        }
      }
    }
    placed += n;
  }
  cs::check_eq(placed, total, "E 4 170", NM, E);
}

// Reports whether closure statements are present and, only if so, whether a shock or ashock
// statement is.
void KMCLOS(int32_t& CLFLAG, int32_t& SHFLAG, Wqcm& CM, std::string& ERRMES) {
  const char* NM = "KMCLOS";
  CLFLAG = 0;
  SHFLAG = 0;
  int32_t k = 0;
  for (const char* p : {"exogenous", "endogenous", "modify", "rest", "swap", "use", "take"}) {
    CMGNCK(p, k, CM, ERRMES);
    if (cs::err(ERRMES)) return PERET(NM);
    if (k != 0) break;
  }
  if (k == 0) return;
  // Taking the absolute value clears the mark that the search leaves on a statement it finds, so
  // that the later reading of the statements meets it again.
  CM.CMST(k) = std::abs(CM.CMST(k));
  CLFLAG = 1;
  for (const char* p : {"shock", "ashock"}) {
    CMGNCK(p, k, CM, ERRMES);
    if (cs::err(ERRMES)) return PERET(NM);
    if (k != 0) {
      CM.CMST(k) = std::abs(CM.CMST(k));
      SHFLAG = 1;
      return;
    }
  }
}

// Runs the whole shock step: closes a data file still open, obtains the shocks, checks them,
// removes zeros and writes them when DOSIM is set. The order matters, since the removal of zeros
// changes SHOCK, SHPTR, SHLST and TSHOCK together.
void KMSHK(ShockSetup& S, std::string& ERRMES) {
  const char* NM = "KMSHK";
  std::string& E = ERRMES;
  if (S.SZENDN == 0) return cs::raise_internal(NM, "E-Expect SZENDN true", E);
  int32_t rec = 0, cmf = 0;
  WQREC(rec, E);
  if (!cs::err(E)) WQCMDF(cmf, E);
  if (cs::err(E)) return PERET(NM);
  // A nonzero DFLN means that a data file is still open. DFKIND decides how it is closed, and DFLN
  // is set to 0 afterwards so that it is not closed twice. The status letter is stored only when
  // row and column lie inside the table.
  if (S.DFLN != nullptr && *S.DFLN != 0) {
    if (*S.DFKIND == 'h')
      CLNWHF(*S.DFUNIT, "keep", E);
    else
      CLSEQ(*S.DFUNIT, "keep", E);
    if (cs::err(E)) return PERET(NM);
    Rxinc5& F = *S.FILES;
    if (*S.DFLN >= 1 && *S.DFLN <= F.MMNFL && S.DFCOL >= 1 && S.DFCOL <= 9 &&
        static_cast<int64_t>(*S.DFLN) + static_cast<int64_t>(F.MMNFL) * (S.DFCOL - 1) <= F.AFS.extent())
      F.AFS(*S.DFLN, S.DFCOL, F.MMNFL) = (S.DFCOL >= 3 && S.DFCOL <= 7) ? 'd' : 'k';
    *S.DFLN = 0;
    *S.DFKIND = ' ';
  }
  // Options are numbered from 1. A missing or short DEBUG vector counts as the option being off.
  const auto debug = [&](int k) {
    return S.DEBUG != nullptr && k <= static_cast<int>(S.DEBUG->size()) && (*S.DEBUG)[static_cast<size_t>(k - 1)] != 0;
  };
  int64_t ncomp = 0;
  for (int32_t v = 1; v <= S.NVAR; ++v) ncomp += (*S.VARSIZ)[static_cast<size_t>(v - 1)];
  for (;;) {
    if (cmf != 0) {
      if (!cs::say(NM, E, "\\n SHOCKS\\n%s\\n", "\\x", " ------")) return;
      CMCHSH(S, E);
      if (cs::err(E)) return PERET(NM);
    } else {
      ChooseArgs C;
      C.CLASS = "exogenous";
      C.TARGET = "shocked";
      C.LETTERS = "am1fsLw";
      C.NVAR = S.NVAR;
      C.NAMES = S.VARNAM;
      C.SIZES = S.VARSIZ;
      C.MMLIST = S.MMLIST;
      C.CANDCNT = S.EXPTR;
      C.CANDN = S.TEXLST;
      C.CANDL = S.EXLST;
      C.RESCNT = S.SHPTR;
      C.RESN = S.TSHLST;
      C.RESL = S.SHLST;
      C.CANDS = S.BGSET1;
      C.CHOICES = S.SBSET1;
      C.LLINEW = 80;
      C.T = S.T;
      CHSS(C, E);
      if (cs::err(E)) return PERET(NM);
      *S.TSHOCK = C.TOTAL;
      // The total is tested against MMSHK before PDSHK asks for values, so the user does not type
      // in shocks that have no room.
      if (*S.TSHOCK > S.MMSHK) {
        if (cs::say(NM, E, "\\n **STOP because must increase parameter MMSHK (declared",
                    " in subroutine SSEQB) to at least %i.", " ", " ", *S.TSHOCK) &&
            cs::say(NM, E, " (Total number of variables shocked is %i.)\\n", "\\x", " ", " ", *S.TSHOCK))
          cs::raise(NM, "E-MMSHK too small", E);
        return;
      }
      PDSHK(S, E);
      if (cs::err(E)) return PERET(NM);
    }
    // Types: only in a simulation of several steps.
    if (S.NPASS > 1 || S.NITER > 1 || S.NSTEPS > 1) {
      int32_t bad = 0;
      // The search stops at the first shocked variable whose type is not 'c', 'p' or 'n', and bad
      // keeps its number. Variables without shocks may have any type.
      for (int32_t v = 1; v <= S.NVAR && bad == 0; ++v) {
        const char t = v <= static_cast<int32_t>(S.VARTYP.size()) ? S.VARTYP[static_cast<size_t>(v - 1)] : ' ';
        if ((*S.SHPTR)[static_cast<size_t>(v - 1)] > 0 && t != 'c' && t != 'p' && t != 'n') bad = v;
      }
      if (bad != 0) {
        if (!cs::say(NM, E, " \\%\\% Variable '%t' is of unspecified type, and so", "\\x",
                     trim_right((*S.VARNAM)[static_cast<size_t>(bad - 1)])) ||
            !cs::say(NM, E, "  cannot be shocked in a multi-step simulation."))
          return;
        // Only a dialogue in recovery mode can start over. A command file would supply the same
        // statements again, so there the error is final.
        if (rec != 0 && cmf == 0) {
          if (!cs::say(NM, E, "\\n Please re-specify the shocks.")) return;
          continue;
        }
        return cs::raise(NM, "E-Unexpected input in non-recovery mode", E);
      }
    }
    break;
  }
  std::vector<float>& SH = *S.SHOCK;
  if (!debug(97)) {
    SSLTC('y', 'n', *S.SHPTR, *S.SHLST, *S.VARSIZ, ncomp, S.NVAR, static_cast<int64_t>(S.SBSET1.size()), 1, S.SBSET1, E);
    if (cs::err(E)) return PERET(NM);
    int64_t taken = 0, kept = 0, walked = 0;
    // The letters and SHOCK are walked together, one value for each 'y', and nonzero values are
    // moved forward in place. The write position kept cannot pass the read position taken. Values
    // 2, 0, 5 leave 2, 5 at the front, kept 2, taken 3 and the letters y, n, y.
    for (int64_t p = 0; p < ncomp; ++p, ++walked) {
      char& c = S.SBSET1[static_cast<size_t>(p)];
      if (c != 'y') continue;
      // More letters than values stops the walk early, so walked falls short of ncomp and the test
      // after the loop reports it.
      if (taken >= *S.TSHOCK) break;
      const float x = SH[static_cast<size_t>(taken++)];
      if (x == 0.0f) {
        c = 'n';
      } else {
        SH[static_cast<size_t>(kept++)] = x;
      }
    }
    if (taken != *S.TSHOCK || walked != ncomp) return cs::raise_internal(NM, "E-OSHPOS or CSOFAR problem", E);
    // The counts and the list are rebuilt only when some values were dropped and some remain. If
    // nothing was dropped, or every value is zero, SHPTR, SHLST and TSHOCK stay as they were.
    if (kept > 0 && kept < taken) {
      int64_t p = 0, sum = 0;
      for (int32_t v = 1; v <= S.NVAR; ++v) {
        int32_t n = 0;
        for (int32_t k = 0; k < (*S.VARSIZ)[static_cast<size_t>(v - 1)]; ++k, ++p)
          if (S.SBSET1[static_cast<size_t>(p)] == 'y') ++n;
        (*S.SHPTR)[static_cast<size_t>(v - 1)] = n;
        sum += n;
      }
      *S.TSHOCK = static_cast<int32_t>(kept);
      SSCTL('y', S.SBSET1, 1, S.NVAR, *S.VARSIZ, *S.SHPTR, S.MMLIST, "MMLIST", *S.SHLST, *S.TSHLST, E);
      if (cs::err(E)) return PERET(NM);
      if (sum != *S.TSHOCK) return cs::raise_internal(NM, "E-SHCOMP,TSHOCK problem", E);
    }
    if (kept > 0 && !cs::say(NM, E, "(Total number of nonzero shocks is %i.)", "\\x", " ", " ", *S.TSHOCK)) return;
    if (kept == 0) {
      // Every shock zero: the values are as given, nothing dropped.
    }
  }
  // This adds one shock of zero for the variable $del_Newton. It has to come after the removal of
  // zeros, which would otherwise take it out again.
  if (debug(15)) {
    const int32_t v = cs::find_name("$del_Newton", *S.VARNAM, S.NVAR);
    if (v == 0) return cs::raise_internal(NM, "E-Newton variable not found", E);
    if ((*S.SHPTR)[static_cast<size_t>(v - 1)] != 0)
      return cs::raise_internal(NM, "E-Newton variable should not be shocked", E);
    INCPAR(static_cast<int64_t>(*S.TSHOCK) + 1, std::min<int64_t>(S.MMSHK, static_cast<int64_t>(SH.size())), "MMSHK", E);
    if (cs::err(E)) return PERET(NM);
    int64_t before = 0;
    for (int32_t u = 1; u < v; ++u) before += (*S.SHPTR)[static_cast<size_t>(u - 1)];
    // Values from this variable's place onwards move up by one to make room for the zero. With
    // before 2 and TSHOCK 5, SH[2] to SH[4] move to SH[3] to SH[5].
    std::copy_backward(SH.begin() + before, SH.begin() + *S.TSHOCK, SH.begin() + *S.TSHOCK + 1);
    SH[static_cast<size_t>(before)] = 0.0f;
    (*S.SHPTR)[static_cast<size_t>(v - 1)] = 1;
    *S.TSHOCK += 1;
  }
  if (S.DOSIM == 0) return;
  const char tag[4] = {'S', 'H', 'O', 'C'};
  // The tag record goes first and the values follow as a real array, so a reader can find the
  // group by its four letters.
  const int ios = host::write_record(S.SWKUN, {{tag, 4}});
  if (ios != 0) {
    WQWERR(S.SWKUN, ios, E);
    return PERETM(NM, E);
  }
  static const float none = 0.0f;
  // With no shocks the array is still written, with length 1 declared and a zero to point at.
  WR1R1B(S.SWKUN, std::max(*S.TSHOCK, 1), *S.TSHOCK > 0 ? SH.data() : &none, 1, *S.TSHOCK, S.MMRECL, "    ", E);
  if (cs::err(E)) return PERET(NM);
}

}  // namespace novek
