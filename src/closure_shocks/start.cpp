/*
 * Sets up the closure of a run, the split of the model's variable components into exogenous and
 * endogenous, and passes it on to be saved. KMEN is the entry: it builds the argument tables of
 * the closure variables, calls ENINI to obtain a closure, then calls PDESV and, unless the run
 * ends there, PDUSP. ENINI takes a starting closure from a file, from Command file statements or
 * from terminal answers, then loops until the split is accepted, abandoned or started afresh. All
 * of them work on the arrays that ClosureStart points to: a count per variable on each side, plus
 * packed component lists for variables that are split. Errors travel back in the message string,
 * which is tested after nearly each call.
 */
#include "closure_shocks/start.h"

#include <algorithm>

#include "closure_shocks/complists.h"
#include "closure_shocks/dialogue.h"
#include "closure_shocks/environment.h"
#include "closure_shocks/expressions.h"
#include "closure_shocks/luhooks.h"
#include "closure_shocks/statements.h"
#include "closure_shocks/support.h"
#include "cmdfile/access.h"
#include "cmdfile/auxfiles.h"
#include "files/filedigest.h"
#include "files/headerarray/hafile.h"
#include "files/headerarray/modelinfo.h"
#include "files/openers.h"
#include "files/openseq.h"
#include "files/units.h"
#include "host/hostfile.h"

namespace novek {

namespace {

// The helpers below report under this name too, so their errors appear as ENINI's.
const char* NI = "ENINI";

// The result is a blank-padded buffer and the length is dropped, so users must trim it before
// joining it to a file name. The caller must also test E itself; ENINI does so once after three
// calls.
std::string suffix_of(const char* code, std::string& E) {
  std::string s(4, ' ');
  int32_t len = 0;
  WQSUF(code, s, len, E);
  return s;
}

// The tables point into S rather than copying it, so S must outlive them, and KMEN must have
// filled CVNIN and CVSTN before ENINI uses them.
ArgTables arg_tables(ClosureStart& S) {
  ArgTables T;
  T.NVAR = S.NVAR;
  T.VCNM = S.VARNAM;
  T.VSIZE = S.VARSIZ;
  T.VNIN = &S.CVNIN;
  T.VSTN = &S.CVSTN;
  return T;
}

// The lists of an invalid closure in statement form.
bool list_closure(ClosureStart& S, std::string& E) {
  if (!cs::say(NI, E, "\\n  Current Closure on Command file:\\n")) return false;
  for (int pass = 0; pass < 2; ++pass) {
    const std::vector<int32_t>& cnt = pass == 0 ? *S.EXPTR : *S.ENDPTR;
    const std::vector<int32_t>& L = pass == 0 ? *S.EXLST : *S.ENDLST;
    if (!cs::say(NI, E, pass == 0 ? "Exogenous\\n" : "\\nEndogenous\\n")) return false;
    // Offset into the packed list. Only variables that are partly on this side have entries there.
    // With sizes 3, 4, 2 and counts 3, 2, 0 the first variable is printed by name alone, the
    // second uses L[0] and L[1] and moves p to 2, and the third is left out.
    int32_t p = 0;
    for (int32_t v = 1; v <= S.NVAR; ++v) {
      const int32_t c = cnt[static_cast<size_t>(v - 1)], z = (*S.VARSIZ)[static_cast<size_t>(v - 1)];
      if (c > 0 && !cs::say(NI, E, "%t", "\\x", trim_right((*S.VARNAM)[static_cast<size_t>(v - 1)]))) return false;
      if (c > 0 && c < z) {
        PRCMP(0, L, c, p, 78, E);
        if (cs::err(E)) return PERET(NI), false;
        p += c;
      }
    }
    if (!cs::say(NI, E, " ;")) return false;
  }
  if (!cs::say(NI, E, "\\n End of Closure on Command file:\\n")) return false;
  // The line of the error says what to change: the counts of exogenous and
  // endogenous components against what the model's equations require.
  int64_t exogenous = 0;
  // The counts cover wholly exogenous variables as well as split ones, so their sum is the full
  // exogenous total and the rest of NCOMP is endogenous.
  for (int32_t v = 1; v <= S.NVAR; ++v) exogenous += (*S.EXPTR)[static_cast<size_t>(v - 1)];
  // With 10 components, 4 of them exogenous, and 7 equations, endogenous is 6 and short_of is 1:
  // one more endogenous is asked for. With 5 equations short_of is -1, and one more exogenous is
  // asked for.
  const int64_t endogenous = S.NCOMP - exogenous, short_of = S.NROWS - endogenous;
  const int64_t more = short_of > 0 ? short_of : -short_of;
  const std::string which = short_of > 0 ? "endogenous" : "exogenous";
  return cs::say(NI, E, "\\n \\%\\% E-Environment not ok for using: you require %t more %t.", "\\x",
                 std::to_string(more), which) &&
         cs::sayg(NI, E, "    (The closure has %t exogenous and %t endogenous components,",
                  "\\n     where the model's %t equations require as many endogenous ones.)\\n", "\\x",
                  std::to_string(exogenous), std::to_string(endogenous), std::to_string(S.NROWS), 0, 0, 0.0f, 0.0f);
}

// Reads the closure from the open file on *CLUNIT (source e, l or s).
// RESULT "ok" when taken.
bool read_closure_file(ClosureStart& S, char src, int32_t& luuse, const std::string& fname, std::string& result,
                       std::string& E) {
  // The unit must already be open. A true return does not mean the closure was accepted: the
  // caller must also look at RESULT, which stays "no" until COMPAT sets it.
  const int32_t unit = *S.CLUNIT;
  result = "no";
  POSFIL(unit, "VARS", E);
  if (cs::err(E)) return PERET(NI), false;
  // The number of variables on the file is read first because it decides between the two ways of
  // reading below and sizes the temporary arrays.
  int32_t nold = 0;
  RHMD1(unit, 1, nold, E);
  if (cs::err(E)) return PERET(NI), false;
  std::string oldmod(8, ' ');
  int32_t oldver = 0, oldnv = 0;
  if (nold < 0 || nold > (1 << 24)) {
    cs::check_le(0, nold, "E 2 110", NI, E);
    return false;
  }
  // More variables than the model has is tolerated for a Solution file alone. With 120 on the file
  // and 80 in the model, sources 'e' and 'l' stop here while 's' goes on to the selection by name.
  // A smaller number passes and is left to COMPAT.
  if (nold > S.NVAR && src != 's') {
    if (!cs::say(NI, E, "\\n The closure specified to use or modify is not\\n%s", "\\x",
                 " suitable since it relates to a model with"))
      return false;
    if (!cs::say(NI, E, " %i variables but the current model only has %i variables", "\\n  in the condensed system.",
                 " ", " ", nold, S.NVAR))
      return false;
    cs::raise(NI, "E-Inappropriate closure", E);
    return false;
  }
  if (nold > S.NVAR) {
    // A Solution file that also holds backsolved variables: its closure is
    // read whole, then the variables of the condensed system are taken
    // from it by name, in order.
    std::vector<std::string> names;
    std::vector<int32_t> sizes, ec(static_cast<size_t>(nold)), nc(static_cast<size_t>(nold));
    int64_t total = 0;
    std::vector<int32_t> el, nl;
    names.assign(static_cast<size_t>(nold), std::string(15, ' '));
    sizes.assign(static_cast<size_t>(nold), 0);
    // The sizes are read ahead of the closure itself so that the two list buffers can be given
    // their length before RDEN4 fills them.
    RDVARS(unit, nold, "NUMCVC", S.MMCOMP, "MMCOMP", oldnv, names, std::span<int32_t>(sizes), "    ", E);
    if (cs::err(E)) return PERET(NI), false;
    for (int32_t v = 0; v < oldnv; ++v) total += std::max(sizes[static_cast<size_t>(v)], 0);
    // A list holds at most one entry per component, so the total size bounds both. The extra
    // element keeps the buffers non-empty when the total is 0.
    el.assign(static_cast<size_t>(total + 1), 0);
    nl.assign(static_cast<size_t>(total + 1), 0);
    int32_t ne = 0, nn = 0;
    RDEN4(unit, nold, S.MMCOMP, static_cast<int32_t>(total + 1), 1, oldmod, oldver, *S.IDENT, oldnv, names, sizes, ec,
          nc, ne, el, nn, nl, E);
    if (cs::err(E)) return PERET(NI), false;
    // pe and pn walk the lists as read from the file, while TEXLST and TNDLST count what has been
    // written to the shortened lists.
    int32_t kept = 0, pe = 0, pn = 0;
    *S.TEXLST = 0;
    *S.TNDLST = 0;
    // Number of the model variable looked for next. One pass suffices because both sides are in
    // the same order: for A, B, C, D on the file and A, C in the model, A matches, B is passed
    // over, C matches. A model variable that is not met holds up those after it, and kept then
    // stays below NVAR.
    int32_t want = 1;
    for (int32_t v = 1; v <= oldnv; ++v) {
      const int32_t z = sizes[static_cast<size_t>(v - 1)];
      const int32_t ce = ec[static_cast<size_t>(v - 1)], cn = nc[static_cast<size_t>(v - 1)];
      // The test on want comes first: once all model variables are found, want is NVAR + 1 and
      // would index past the last name.
      const bool take = want <= S.NVAR && cs::same_word(names[static_cast<size_t>(v - 1)],
                                                         (*S.VARNAM)[static_cast<size_t>(want - 1)]);
      if (take) {
        (*S.OLDNAM)[static_cast<size_t>(kept)] = names[static_cast<size_t>(v - 1)];
        (*S.OLDSIZ)[static_cast<size_t>(kept)] = z;
        (*S.EXPTR)[static_cast<size_t>(kept)] = ce;
        (*S.ENDPTR)[static_cast<size_t>(kept)] = cn;
        ++kept;
        ++want;
      }
      for (int pass = 0; pass < 2; ++pass) {
        const int32_t c = pass == 0 ? ce : cn;
        // A variable wholly on one side, or absent from it, is described by its count alone and
        // has no list entries, so the offset must not move for it.
        if (c == 0 || c == z) continue;
        int32_t& p = pass == 0 ? pe : pn;
        const std::vector<int32_t>& src_l = pass == 0 ? el : nl;
        if (take) {
          int32_t& t = pass == 0 ? *S.TEXLST : *S.TNDLST;
          std::vector<int32_t>& dst = pass == 0 ? *S.EXLST : *S.ENDLST;
          // The room is checked before the copy, against both the stated limit and the real length
          // of the target; the sum is formed in 64 bits so that it cannot wrap.
          INCPAR(static_cast<int64_t>(t) + c, std::min<int64_t>(S.MMLIST, static_cast<int64_t>(dst.size())),
                 "MMLIST", E);
          if (cs::err(E)) return PERET(NI), false;
          for (int32_t j = 0; j < c; ++j) dst[static_cast<size_t>(t + j)] = src_l[static_cast<size_t>(p + j)];
          t += c;
        }
        // Done for variables that are not taken as well. If a skipped B has 2 of its 5 components
        // listed at positions 0 and 1, the entries of C begin at 2; without this step C would
        // receive those of B.
        p += c;
      }
    }
    if (!cs::say(NI, E, " (The Solution file holds %i variables; the closure is taken from the %i of them",
                 " in the condensed system.)", " ", " ", oldnv, kept))
      return false;
    // From here on only the selected variables count as the file's, so COMPAT compares like with
    // like.
    oldnv = kept;
  } else {
    // Here the file has no more variables than the model, so it can be read straight into the
    // caller's arrays.
    RDEN4(unit, S.NVAR, S.MMCOMP, S.MMLIST, 1, oldmod, oldver, *S.IDENT, oldnv, *S.OLDNAM, *S.OLDSIZ, *S.EXPTR,
          *S.ENDPTR, *S.TEXLST, *S.EXLST, *S.TNDLST, *S.ENDLST, E);
    if (cs::err(E)) return PERET(NI), false;
  }
  // By now the counts and lists in S have already been overwritten, so they must not be used as a
  // closure unless RESULT comes back "ok".
  COMPAT(S.NVAR, *S.VARNAM, *S.VARSIZ, S.MODEL, S.VERSION, oldnv, *S.OLDNAM, *S.OLDSIZ, "Equations", fname, src,
         result, E);
  if (cs::err(E)) return PERET(NI), false;
  if (result == "ok" && src == 'l' && S.USOEBC == 0) {
    if (!cs::say(NI, E, "\\n (Will calculate LU decomposition of LHS matrix %s", "  it from the old LU file accessed.)",
                 "from scratch - not reading"))
      return false;
    // Clearing this makes ENINI treat the file as a source of the closure only: it closes it and
    // leaves LUINUS at 0.
    luuse = 0;
  }
  return true;
}

}  // namespace

// Prints an explanation when statements that build a closure stand beside PHRASE, but raises no
// error for it. The caller must test ERRMES first and then FLAG, and raise the error itself.
void CMUSCK(const std::string& PHRASE, Wqcm& CM, int32_t& FLAG, std::string& ERRMES) {
  const char* NM = "CMUSCK";
  FLAG = 0;
  // The loop does not stop at the first hit, so each of the three keywords that is found gets its
  // CMST entry made positive.
  for (const char* p : {"exogenous", "endogenous", "swap"}) {
    int32_t k = 0;
    CMGNCK(p, k, CM, ERRMES);
    if (cs::err(ERRMES)) return PERET(NM);
    if (k != 0) {
      CM.CMST(k) = std::abs(CM.CMST(k));
      FLAG = 1;
    }
  }
  if (FLAG == 0) return;
  if (!cs::say(NM, ERRMES, " \\%\\% Error in command file syntax ")) return;
  if (!cs::say(NM, ERRMES, " '%t' cannot be used with statements: ", "\\n  'exogenous...' 'endogenous...' 'swap...'",
               PHRASE))
    return;
  cs::say(NM, ERRMES, " To modify a existing closure, the statement is :\\n ", " 'modify closure from .....'");
}

// The outer loop picks a starting closure and the inner one checks, uses or changes it. A return
// with an empty error and GIVEUP at 0 leaves the closure in the arrays of S; LUINUS at 1 means
// that the LU file is still open on CLUNIT.
void ENINI(ClosureStart& S, std::string& ERRMES) {
  std::string& E = ERRMES;
  S.GIVEUP = 0;
  S.LUINUS = 0;
  int32_t cmf = 0, rec = 0, full = 0;
  // Three settings steer everything below: cmf nonzero takes input from the Command file, rec at 0
  // turns a failed start into an error instead of a new question, and full at 0 selects the short
  // menus.
  WQCMDF(cmf, E);
  if (!cs::err(E)) WQREC(rec, E);
  if (!cs::err(E)) WQFPRT(full, E);
  if (cs::err(E)) return PERET(NI);
  int64_t ncomp = 0;
  S.VAROFF.assign(static_cast<size_t>(std::max(S.NVAR, 1)), 0);
  // VAROFF gives the zero-based place of a variable's first component among all components: sizes
  // 3, 4, 2 give 0, 3, 7 and a total of 9.
  for (int32_t v = 1; v <= S.NVAR; ++v) {
    S.VAROFF[static_cast<size_t>(v - 1)] = static_cast<int32_t>(ncomp);
    ncomp += (*S.VARSIZ)[static_cast<size_t>(v - 1)];
  }
  // SBSET1 holds one character per component, so the total must fit it. NCOMP is narrowed to 32
  // bits only after this test.
  if (!cs::check_le(ncomp, std::min<int64_t>(S.MMNCOL, static_cast<int64_t>(S.SBSET1.size())), "E 1 110", NI, E))
    return;
  S.NCOMP = static_cast<int32_t>(ncomp);
  const ArgTables T = arg_tables(S);
  // W shares the arrays of S through pointers and a span, so what ENINCF changes is changed in S,
  // with no copying back. T is pointed to as well and must live as long as W.
  ClosureWork W;
  W.NVAR = S.NVAR;
  W.NCOMP = S.NCOMP;
  W.VARNAM = S.VARNAM;
  W.VARSIZ = S.VARSIZ;
  W.VAROFF = &S.VAROFF;
  W.MMNCOL = S.MMNCOL;
  W.SBSET1 = S.SBSET1;
  W.CM = S.CM;
  W.T = &T;
  W.MMCOMP = S.MMCOMP;
  W.CMPWK1 = S.CMPWK1;
  W.CMPWK2 = S.CMPWK2;
  W.SHOCK = S.SHOCK;
  W.MMSHK = S.MMSHK;
  W.EXPTR = S.EXPTR;
  W.ENDPTR = S.ENDPTR;
  W.TEXLST = S.TEXLST;
  W.EXLST = S.EXLST;
  W.TNDLST = S.TNDLST;
  W.ENDLST = S.ENDLST;
  W.MMLIST = S.MMLIST;
  Wqcm& CM = *S.CM;

  const std::string sfx_env = suffix_of("env", E), sfx_lu = suffix_of("lu", E), sfx_sln = suffix_of("sln", E);
  if (cs::err(E)) return PERET(NI);
  // Uses its own error string so that closing cannot overwrite an error already held in E. It does
  // nothing when no unit is open, so it may be called more than once.
  auto close_closure_file = [&]() {
    std::string e2;
    if (*S.CLUNIT > 0 && host::unit_is_open(*S.CLUNIT)) CLFILE(*S.CLUNIT, "keep", e2);
  };
  // The blank start for a Command file that names no source: no component belongs to either side
  // until ENINCF has run.
  auto all_unspecified = [&]() {
    for (int64_t p = 0; p < S.NCOMP; ++p) S.SBSET1[static_cast<size_t>(p)] = 'u';
    for (int32_t v = 0; v < S.NVAR; ++v) (*S.EXPTR)[static_cast<size_t>(v)] = (*S.ENDPTR)[static_cast<size_t>(v)] = 0;
    *S.TEXLST = *S.TNDLST = 0;
  };

  for (;;) {  // start question (terminal) or source selection (Command file)
    char start = 'p', src = ' ';
    int32_t modify = 0, luuse = 0, runs_enincf = 0;
    std::string fname(128, ' ');
    if (cmf != 0) {
      int32_t found = 0, iv = 0, k = 0;
      float rv = 0;
      // The sources are tried in a fixed order: "use lu file", "use environment file", "take
      // closure from", "modify closure from". The first one found sets src, and the later ones are
      // then not looked at.
      CMPSC("use lu file", 'c', 4, found, fname, iv, rv, CM, E);
      if (cs::err(E)) return PERET(NI);
      if (found != 0) {
        if (S.USOEBC == 0) {
          if (!cs::say(NI, E, "\\n Cannot use LU file here. Can only %s", "\\x", "take closure from it.")) return;
          return cs::raise(NI, "E-Cannot use LU file", E);
        }
        src = 'l';
        // Marks that the decomposition is wanted as well as the closure. "take closure from" an LU
        // file leaves this at 0, so that file is closed once its closure is read.
        luuse = 1;
        int32_t flag = 0;
        CMUSCK("use lu file", CM, flag, E);
        if (cs::err(E)) return PERET(NI);
        if (flag != 0) return cs::raise(NI, "E-Error in command file input", E);
      } else {
        CMPSC("use environment file", 'c', 4, found, fname, iv, rv, CM, E);
        if (cs::err(E)) return PERET(NI);
        if (found != 0) {
          src = 'e';
          int32_t flag = 0;
          CMUSCK("use environment file", CM, flag, E);
          if (cs::err(E)) return PERET(NI);
          if (flag != 0) return cs::raise(NI, "E-Error in command file input", E);
        }
      }
      for (int m = 0; m < 2 && src == ' '; ++m) {
        const char* phrase = m == 0 ? "take closure from" : "modify closure from";
        CMGNCK(phrase, k, CM, E);
        if (cs::err(E)) return PERET(NI);
        if (k == 0) continue;
        std::string w;
        int32_t nx = 0;
        CMGNWC(w, k, 1, nx, 3, CM, E);
        if (cs::err(E)) return PERET(NI);
        const std::string l = cs::lower(trim_right(w));
        // The file type is compared in lower case, so its capitals do not matter; a word other
        // than these three is an internal error.
        src = l == "environment" ? 'e' : l == "solution" ? 's' : l == "lu" ? 'l' : '?';
        if (src == '?') return cs::raise_internal(NI, "E-Unexpected CLFLTP", E);
        if (m == 0) {
          int32_t flag = 0;
          CMUSCK("take closure from...", CM, flag, E);
          if (cs::err(E)) return PERET(NI);
          if (flag != 0) return cs::raise(NI, "E-Error in command file input", E);
        } else {
          // No CMUSCK call here, unlike the other forms: exogenous, endogenous and swap statements
          // are what modifies the closure taken from the file.
          modify = 1;
        }
        std::string f;
        CMGNWC(f, k, 1, nx, 5, CM, E);
        if (cs::err(E)) return PERET(NI);
        f = std::string(trim_right(f));
        WQOMQ(f, E);
        if (cs::err(E)) return PERET(NI);
        if (f.size() > 128) {
          if (!cs::say(NI, E, "\\n File name too long: at most %i characters are allowed.", "\\x", " ", " ", 128))
            return;
          return cs::raise(NI, "E-File name too long", E);
        }
        fname = fixed(f, 128);
        int32_t k2 = 0;
        // The same phrase is looked up once more after the first statement has been dealt with; a
        // nonzero answer is treated as a repeated command.
        CMGNCK(phrase, k2, CM, E);
        if (cs::err(E)) return PERET(NI);
        if (k2 != 0) {
          CM.CMST(k2) = std::abs(CM.CMST(k2));
          if (!cs::say(NI, E, "\\%\\% Found more than one command beginning with \\n '%t'", "\\n This should not happen.",
                       phrase))
            return;
          return cs::raise(NI, "E-Repeated command not allowed here", E);
        }
      }
      if (src != ' ') {
        start = 'e';
        std::string f(trim_right(fname));
        // The suffix is joined to this name when the file is opened, so the name first goes
        // through WQOMSF with the same suffix.
        WQOMSF(f, src == 'e' ? sfx_env : src == 'l' ? sfx_lu : sfx_sln, E);
        if (cs::err(E)) return PERET(NI);
        fname = f;
      } else {
        all_unspecified();
      }
      // ENINCF is needed when there is no source file, where the statements are the whole closure,
      // and after "modify closure from". The "use" and "take" forms go straight to the check.
      runs_enincf = (start == 'p' || modify != 0) ? 1 : 0;
    } else {
      if (!cs::say(NI, E, "\\nHow do you want to start specifying your closure ?")) return;
      if (full == 0) {
        if (!cs::say(NI, E, " E(xisting) P(rompts) X(exogenous) N(endogenous)%s", "\\x", " G(ive up)")) return;
      } else {
        const char* l2[5] = {"may modify if you wish)?   [e]", "ariables one at a time?    [p]",
                             "iables EXOGENOUS?          [x]", "iables ENDOGENOUS?         [n]",
                             "                            [g]"};
        const char* l1[5] = {"    From an EXISTING closure (which you %s", "    By responding to PROMPTS about the v%s",
                             "    By setting all components of all var%s", "    By setting all components of all var%s",
                             "    GIVE UP trying to specify a closure%s"};
        for (int i = 0; i < 5; ++i)
          if (!cs::say(NI, E, l1[i], "\\x", l2[i])) return;
        if (!cs::say(NI, E, "\\nPlease enter your choice now.   ")) return;
      }
      std::string ans(1, ' ');
      ANSCK(ans, "epxng", E);
      if (cs::err(E)) return PERET(NI);
      start = ans[0];
      if (start == 'g') {
        S.GIVEUP = 1;
        return;
      }
      if (start == 'x' || start == 'n') {
        // Whole variables need counts only: for 'x' a variable of size 4 gets 4 exogenous and 0
        // endogenous. Both list totals are therefore zero.
        for (int32_t v = 0; v < S.NVAR; ++v) {
          const int32_t z = (*S.VARSIZ)[static_cast<size_t>(v)];
          (*S.EXPTR)[static_cast<size_t>(v)] = start == 'x' ? z : 0;
          (*S.ENDPTR)[static_cast<size_t>(v)] = start == 'x' ? 0 : z;
        }
        *S.TEXLST = *S.TNDLST = 0;
      } else if (start == 'p') {
        ChooseArgs C;
        C.CLASS = " ";
        C.TARGET = "exogenous";
        C.LETTERS = "s";
        C.NVAR = S.NVAR;
        C.NAMES = S.VARNAM;
        C.SIZES = S.VARSIZ;
        C.MMLIST = S.MMLIST;
        const std::vector<int32_t> none;
        // Full counts with an empty list offer every component as a candidate, by the same rule
        // that wholly included variables have no list entries.
        C.CANDCNT = S.VARSIZ;
        C.CANDN = 0;
        C.CANDL = &none;
        C.RESCNT = S.EXPTR;
        C.RESN = S.TEXLST;
        C.RESL = S.EXLST;
        C.CANDS = S.WORK2;
        C.CHOICES = S.SBSET1;
        C.LLINEW = 78;
        C.T = &T;
        CHSS(C, E);
        if (cs::err(E)) return PERET(NI);
        std::vector<int32_t> work(static_cast<size_t>(std::max(S.MMCOMP, 1)));
        // Only the exogenous side was asked for; the endogenous arrays are completed from it here,
        // so this must follow CHSS.
        OPPTR(S.NVAR, *S.VARSIZ, *S.EXPTR, *S.EXLST, S.MMLIST, *S.ENDPTR, *S.TNDLST, *S.ENDLST, work, E);
        if (cs::err(E)) return PERET(NI);
      } else {
        if (!cs::say(NI, E, "Is the closure on an ENVIRONMENT file [e],\\n%s", "\\x",
                     "a SOLUTION file [s], or on a LU file [l]?"))
          return;
        std::string a2(1, ' ');
        ANSCK(a2, "esl", E);
        if (cs::err(E)) return PERET(NI);
        src = a2[0];
        start = 'e';
      }
    }

    // Both modes meet here with src set; only the way the file is opened differs.
    if (start == 'e') {
      const char* banner = src == 'e' ? "\\nENVIRONMENT FILE TO BE USED\\n%s"
                                      : src == 's' ? "\\nSOLUTION FILE TO BE USED\\n%s" : "\\nLU FILE TO BE USED\\n%s";
      const char* line = src == 'e' ? "---------------------------" : src == 's' ? "------------------------"
                                                                                 : "------------------";
      if (!cs::say(NI, E, banner, "\\x", line)) return;
      const std::string& sfx = src == 'e' ? sfx_env : src == 'l' ? sfx_lu : sfx_sln;
      // The unit number is kept across restarts, so a second attempt reuses it instead of asking
      // for another.
      if (*S.CLUNIT <= 0) {
        WQUNIT("new", *S.CLUNIT, E);
        if (cs::err(E)) return PERET(NI);
      }
      int32_t opened = 0;
      std::string used(128, ' ');
      if (cmf != 0) {
        OPFLPN(*S.CLUNIT, std::string(trim_right(fname)) + std::string(trim_right(sfx)), "old", "unformatted", opened,
               E);
        used = std::string(trim_right(fname)) + std::string(trim_right(sfx));
      } else {
        int32_t reclout = 0, nlf = 0;
        OPSFL(*S.CLUNIT, 0, " ", "old", "unformatted", 1, sfx, 0, " ", 0, reclout, used, nlf, 0, opened, E);
      }
      if (cs::err(E)) return PERET(NI);
      if (opened != 0 && src == 'l' && cmf == 0) {
        luuse = 1;
        WQTOG('t', 0, "\\n Do you want to use", "\\n    both the closure AND LU decomposition on this file%s",
              "\\n               or just take the closure from this file%s", "?  [B]", "?  [c]", " ", 0, 0, 0.0f, 0.0f,
              E);
        if (cs::err(E)) return PERET(NI);
        std::string a3(1, ' ');
        ANSCK(a3, " bc", E);
        if (cs::err(E)) return PERET(NI);
        // Changing the source to 'e' lets the rest handle the file as a plain closure. A carriage
        // return or 'b' keeps both the closure and the decomposition.
        if (a3[0] == 'c') {
          src = 'e';
          luuse = 0;
        }
      }
      std::string result = "no";
      if (opened != 0 && src == 'l') {
        // An LU file must be whole before its closure is taken.
        check_file_digest(*S.CLUNIT, "LU", NI, E);
        if (cs::err(E)) {
          close_closure_file();
          return;
        }
      }
      if (opened != 0) {
        if (!read_closure_file(S, src, luuse, std::string(trim_right(used)), result, E)) {
          close_closure_file();
          return;
        }
        if (result == "ok") {
          // The LU file stays open because KMEN later hands its unit to PDUSP. In the other cases
          // the closure is already in memory and the file can go.
          if (src == 'l' && luuse != 0) {
            S.LUINUS = 1;
          } else {
            close_closure_file();
            S.LUINUS = 0;
          }
        } else {
          if (!cs::say(NI, E, "\\n (The environment on file '%t' %s", "\\x", trim_right(used),
                       "is not compatible with your model.)"))
            return;
          if (!cs::say(NI, E, " (Giving up attempt to specify a closure.)")) return;
          close_closure_file();
        }
      }
      // Also reached when no file was opened, since result starts as "no". At a terminal the start
      // question is asked again.
      if (result != "ok") {
        if (cmf != 0 || rec == 0) return cs::raise(NI, "E - Error in batch mode", E);
        continue;
      }
    }

    // The validity loop.
    bool first = true;
    bool restart = false;
    for (;;) {
      int32_t valid = 0;
      // Before the first ENINCF call the closure is not yet complete, so it is not checked. Such a
      // run takes two passes: the first applies the statements, the second checks the result and
      // either uses it or stops with the error.
      if (!(cmf != 0 && first && runs_enincf != 0)) {
        ENSUM(S.NCOMP, S.NROWS, S.NVAR, *S.EXPTR, valid, E);
        if (cs::err(E)) return PERET(NI);
      }
      // Stays 'u' for a Command file closure that passes the check, which ends the loop below
      // without a question.
      char choice = 'u';
      if (cmf != 0) {
        if (first && runs_enincf != 0) {
          choice = 'm';
        } else if (valid == 0) {
          if (!list_closure(S, E)) return;
          ENSUM(S.NCOMP, S.NROWS, S.NVAR, *S.EXPTR, valid, E);
          if (cs::err(E)) return PERET(NI);
          // The counts required come from the model: name where it lies.
          const std::string table = host::unit_full_name(aux_table_unit());
          if (!table.empty() &&
              !cs::say(NI, E, "\\n (The equations and variables of the linear system are those of the model's",
                       "\\n  Auxiliary Table file\\n    '%t'.)", table))
            return;
          return cs::raise(NI, "E - Error in batch mode", E);
        }
      } else {
        std::string a(1, ' ');
        if (valid == 0) {
          if (!cs::say(NI, E, "\\nType a CARRIAGE RETURN (or [m]) if you wish",
                       " to modify the current exogenous/endogenous split."))
            return;
          if (!cs::say(NI, E, "(Alternativly, type [s] to start again")) return;
          if (!cs::say(NI, E, "                 or [g] to give up trying%s", "\\x", " to specify a closure.)")) return;
          // A carriage return comes back as a blank and is turned into 'm' further down. 'u' is
          // not among the letters, so an invalid closure cannot be chosen for use.
          ANSCK(a, " msg", E);
        } else {
          if (full == 0) {
            if (!cs::say(NI, E, "\\n U(se) M(odify) S(tart again) G(ive up) ?")) return;
          } else {
            WQTOG('t', 0, "\\nDo you wish to USE this closure? %s", "\\n                   or MODIFY it? %s", "\\x",
                  "     [U]   (the default)", "     [m]", " ", 0, 0, 0.0f, 0.0f, E);
            if (cs::err(E)) return PERET(NI);
            if (!cs::say(NI, E, "(Alternativly, type [s] to start again")) return;
            if (!cs::say(NI, E, "                 or [g] to give up trying%s", "\\x", " to specify a closure.)"))
              return;
          }
          ANSCK(a, " musg", E);
          // With a valid closure the blank means use, so it must be replaced before the general
          // rule below would read it as 'm'.
          if (!cs::err(E) && a[0] == ' ') a[0] = 'u';
        }
        if (cs::err(E)) return PERET(NI);
        choice = a[0] == ' ' ? 'm' : a[0];
      }
      first = false;
      // The decomposition on the file belongs to the closure stored with it. Once that closure may
      // change, LUINUS must drop to 0 and the file be closed, or later steps would pair it with a
      // different split.
      if (choice != 'u' && S.LUINUS != 0) {
        S.LUINUS = 0;
        close_closure_file();
      }
      if (choice == 'u') {
        cs::say(NI, E, "\\n(Completed specifying a closure.)");
        return;
      }
      if (choice == 's') {
        restart = true;
        break;
      }
      if (choice == 'g') {
        if (rec != 0) {
          if (!cs::say(NI, E, "\\nAre you sure?   [Y/n]")) return;
          std::string a(1, ' ');
          ANSCK(a, " yn", E);
          if (cs::err(E)) return PERET(NI);
          // Answering 'n' goes back to the start question, not to the choice just made.
          if (a[0] == 'n') {
            restart = true;
            break;
          }
        }
        S.GIVEUP = 1;
        return;
      }
      // Modify.
      if (cmf != 0) {
        // Works on S through W; the next pass then checks the outcome, with first already false.
        ENINCF(W, modify, E);
        if (cs::err(E)) return PERET(NI);
        continue;
      }
      ModifyArgs M;
      M.NVAR = S.NVAR;
      M.NROWS = S.NROWS;
      M.NCOMP = S.NCOMP;
      M.SIZES = S.VARSIZ;
      M.VCNM = S.VARNAM;
      M.MODEL = S.MODEL;
      M.IDENT = *S.IDENT;
      M.VERSION = S.VERSION;
      M.VAROFF = &S.VAROFF;
      // ENMOD reports through this pointer to the local of the current pass, which is why M is
      // built anew each time.
      M.VALID = &valid;
      M.TEXLST = S.TEXLST;
      M.TNDLST = S.TNDLST;
      M.EXPTR = S.EXPTR;
      M.ENDPTR = S.ENDPTR;
      M.MMNCOL = S.MMNCOL;
      M.SHENV = S.SBSET1;
      M.EXLST = S.EXLST;
      M.ENDLST = S.ENDLST;
      M.CMPWK1 = S.CMPWK1;
      M.MMLIST = S.MMLIST;
      M.MMCOMP = S.MMCOMP;
      M.T = &T;
      ENMOD(M, E);
      if (cs::err(E)) return PERET(NI);
      // A split that is still not valid leads back to the start question; a valid one goes round
      // again, where ENSUM checks it and the user may accept it.
      if (valid == 0) {
        restart = true;
        break;
      }
    }
    if (!restart) return;
  }
}

// The steps depend on each other: the argument tables must exist before ENINI, and the closure
// must be settled before it is saved. ENDRUN at 1 without an error tells the caller to end the run
// normally.
void KMEN(ClosureStart& S, std::string& ERRMES) {
  const char* NM = "KMEN";
  std::string& E = ERRMES;
  const ModelTables& MT = *S.MT;
  S.ENDRUN = 0;
  S.CVNIN.clear();
  S.CVSTN.clear();
  int64_t pos = 0;
  for (int32_t v = 1; v <= MT.NUMVC; ++v) {
    const int32_t n = MT.VNIN[static_cast<size_t>(v - 1)];
    // Tested before any entry is copied, so a negative count or one reaching past the end of VSTN
    // is never used as an index.
    if (n < 0 || pos + n > static_cast<int64_t>(MT.VSTN.size()))
      return cs::raise_internal(NM, "E-Bad variable argument table", E);
    if (MT.VCST[static_cast<size_t>(v - 1)] == 'c') {
      S.CVNIN.push_back(n);
      if (static_cast<int64_t>(S.CVSTN.size()) + n > 412) return cs::raise_internal(NM, "E-DCVCSN error", E);
      for (int32_t j = 0; j < n; ++j) S.CVSTN.push_back(MT.VSTN[static_cast<size_t>(pos + j)]);
    }
    // Moves on for variables of other kinds too. With counts 2, 1, 2 and the middle variable not
    // 'c', entries 0 and 1 and then 3 and 4 are copied.
    pos += n;
  }
  // The tables are matched to the closure variables by position, so a differing count would give
  // variables the arguments of others.
  if (static_cast<int32_t>(S.CVNIN.size()) != S.NVAR)
    return cs::raise_internal(NM, "E-Closure variables do not match the variable table", E);
  if (!cs::say(NM, E, "\\n CHOICE OF ECONOMIC ENVIRONMENT")) return;
  ENINI(S, E);
  if (cs::err(E)) return PERET(NM);
  if (S.GIVEUP != 0) {
    S.ENDRUN = 1;
    return;
  }
  WQUNIT("new", *S.SAVEUN, E);
  if (cs::err(E)) return PERET(NM);
  // The values are matched by position. Neighbours of one type, such as the exogenous and
  // endogenous counts, would swap without a complaint from the compiler, so the order must follow
  // the declaration.
  SaveClosureArgs A{S.LUINUS, S.DOSIM, *S.SAVEUN, S.MODEL, S.VERSION, *S.IDENT, S.NVAR, *S.VARNAM, *S.VARSIZ,
                    *S.EXPTR, *S.ENDPTR, S.MMLIST, *S.TEXLST, *S.EXLST, *S.TNDLST, *S.ENDLST, S.FILEOPEN, *S.CM};
  call_PDESV(A, E);
  if (cs::err(E)) return PERET(NM);
  // With no simulation to do and USOEBC set, the run ends once PDESV has been called, and PDUSP is
  // not reached.
  if (S.DOSIM == 0 && S.USOEBC != 0) {
    S.ENDRUN = 1;
    return;
  }
  call_PDUSP(S.LUINUS, *S.CLUNIT, S.U, *S.CM, E);
  if (cs::err(E)) return PERET(NM);
}

}  // namespace novek
