#include "closure_shocks/subtotals.h"

#include <algorithm>

#include "closure_shocks/choosers.h"
#include "closure_shocks/complists.h"
#include "closure_shocks/marking.h"
#include "closure_shocks/stmtwords.h"
#include "closure_shocks/support.h"
#include "cmdfile/access.h"
#include "files/datarecords.h"
#include "files/openers.h"
#include "files/units.h"
#include "host/hostfile.h"
#include "runctl/arglist.h"

namespace novek {

void KMCSBT(int32_t CMFSW, int32_t DOSIM, Wqcm& CM, const std::vector<int32_t>& DEBUG, int32_t& NSUBTO,
            std::string& ERRMES) {
  const char* NM = "KMCSBT";
  NSUBTO = 0;
  if (CMFSW == 0 || DOSIM == 0) return;
  for (int32_t k = 1; k <= CM.NCM; ++k) {
    if (CM.CMST(k) < 0) continue;
    std::string w(80, ' ');
    int32_t nx = 0;
    CMGNWC(w, k, 1, nx, 0, CM, ERRMES);
    if (cs::err(ERRMES)) return PERET(NM);
    if (cs::same_word(w, "subtotal")) ++NSUBTO;
    CM.CMST(k) = std::abs(CM.CMST(k));
  }
  if (DEBUG.size() >= 81 && DEBUG[80] != 0) cs::say(NM, ERRMES, " NSUBTO=%i", "\\x", " ", " ", NSUBTO);
}

void CMCHSS(StatementChoice& A, std::string& ERRMES) {
  const char* NM = "CMCHSS";
  std::string& E = ERRMES;
  Wqcm& CM = *A.CM;
  int64_t ntot = 0;
  std::vector<int32_t> VAROFF(static_cast<size_t>(std::max(A.NVAR, 1)), 0);
  for (int32_t v = 1; v <= A.NVAR; ++v) {
    VAROFF[static_cast<size_t>(v - 1)] = static_cast<int32_t>(ntot);
    ntot += (*A.VARSIZ)[static_cast<size_t>(v - 1)];
  }
  const bool subtotal = cs::same_word(A.KEYWORD, "subtotal");
  const std::string title = subtotal ? "summed over" : A.KEYWORD;
  const std::string endword = subtotal ? "=" : ";";
  const ChoiceVars V{A.NVAR, A.VARNAM, A.VARSIZ, &VAROFF};
  std::vector<int32_t>& CH = *A.CHCNT;
  int32_t nread = 0;
  size_t nkey = 1;
  for (char c : A.KEYWORD)
    if (c == ' ') ++nkey;
  bool defaulted = false;
  for (;;) {
    int32_t K = 0;
    CMGNCK(A.KEYWORD, K, CM, E);
    if (cs::err(E)) return PERET(NM);
    if (K == 0) {
      if (nread > 0) break;
      if (A.DEFLT == 'a') {
        EQPTR(A.NVAR, *A.AVCNT, 0, *A.AVLST, CH, *A.CHN, *A.CHLST, E);
        int32_t n = 0;
        for (int32_t v = 0; v < A.NVAR; ++v) {
          const int32_t c = (*A.AVCNT)[static_cast<size_t>(v)], z = (*A.VARSIZ)[static_cast<size_t>(v)];
          if (c > 0 && c < z) n += c;
        }
        *A.CHN = n;
        for (int32_t k = 0; k < n; ++k) (*A.CHLST)[static_cast<size_t>(k)] = (*A.AVLST)[static_cast<size_t>(k)];
      } else if (A.DEFLT == 'n') {
        ZROPTR(A.NVAR, CH, *A.CHN, E);
      } else if (A.DEFLT == 'd') {
        EQPTR(A.NVAR, *A.DFCNT, A.DFN, *A.DFLST, CH, *A.CHN, *A.CHLST, E);
      } else if (A.DEFLT == '?') {
        if (cs::say(NM, E, "\\n The %t variables have not been specified.", "\\x", A.KEYWORD))
          cs::raise(NM, "E-set not specified", E);
        return;
      } else {
        return cs::raise_internal(NM, "E-Unexpected DEFLT", E);
      }
      defaulted = true;
      break;
    }
    if (nread == 0) {
      if (ntot > static_cast<int64_t>(A.AVSTR.size()) || ntot > static_cast<int64_t>(A.CHSTR.size()))
        return cs::raise_internal(NM, "E-Status strings too short", E);
      // The available list gives the candidates; nothing is chosen yet.
      int32_t avn = 0;
      for (int32_t v = 0; v < A.NVAR; ++v) {
        const int32_t c = (*A.AVCNT)[static_cast<size_t>(v)], z = (*A.VARSIZ)[static_cast<size_t>(v)];
        if (c > 0 && c < z) avn += c;
      }
      (void)avn;
      SSLTC('y', 'n', *A.AVCNT, *A.AVLST, *A.VARSIZ, ntot, A.NVAR, static_cast<int64_t>(A.AVSTR.size()), 1, A.AVSTR, E);
      if (cs::err(E)) return PERET(NM);
      for (int64_t p = 0; p < ntot; ++p) A.CHSTR[static_cast<size_t>(p)] = 'n';
      for (int32_t v = 0; v < A.NVAR; ++v) CH[static_cast<size_t>(v)] = 0;
    }
    ++nread;
    std::string w;
    int32_t pos = 0, nx = 0;
    CMGNWC(w, K, 1, pos, static_cast<int32_t>(nkey) - 1, CM, E);
    if (cs::err(E)) return PERET(NM);
    bool ended = false;
    for (;;) {
      w.clear();
      CMGNWC(w, K, pos, nx, 0, CM, E);
      if (cs::err(E)) return PERET(NM);
      w = std::string(trim_right(w));
      const int64_t at = cs::absolute(CM, K, pos);
      if (w == endword) {
        pos = nx;
        ended = true;
        break;
      }
      if (w == ";") {
        // A subtotal statement without "=": reported at its end.
        CMSEP("sm", K, at, CM, E);
        if (cs::err(E)) return PERET(NM);
        if (cs::say(NM, E, " Expected '=' and a description before ';'."))
          cs::raise(NM, "E-Error in Command file statement", E);
        return;
      }
      if (w[0] == '%') {
        const std::string l = cs::lower(w);
        if (l == "%all") {
          for (int64_t p = 0; p < ntot; ++p) A.CHSTR[static_cast<size_t>(p)] = A.AVSTR[static_cast<size_t>(p)];
          for (int32_t v = 0; v < A.NVAR; ++v) CH[static_cast<size_t>(v)] = (*A.AVCNT)[static_cast<size_t>(v)];
        } else if (l == "%none") {
          for (int64_t p = 0; p < ntot; ++p) A.CHSTR[static_cast<size_t>(p)] = 'n';
          for (int32_t v = 0; v < A.NVAR; ++v) CH[static_cast<size_t>(v)] = 0;
        } else if (l == "%macro" || l == "%scalar") {
          int32_t nch = 0;
          CHSVS(A.DESCR, title, V, RXINC5.STNM.v, *A.AVCNT, CH, 80, A.AVSTR, A.CHSTR, *A.T->VNIN, *A.T->VSTN, 0, {},
                nch, 1, 'y', E);
          if (cs::err(E)) return PERET(NM);
          if (nch == 0) return cs::raise(NM, "E-No macros chosen", E);
        } else {
          CMSEP("sm", K, at, CM, E);
          if (cs::err(E)) return PERET(NM);
          if (cs::say(NM, E, "\\n Unknown \\% command '%t',.", "\\x", w)) cs::raise(NM, "E-Unknown % command", E);
          return;
        }
        pos = nx;
        continue;
      }
      if (w[0] == '(') {
        // An argument form: every available variable whose arguments have it.
        ArgList P;
        std::string piece = w;
        bool start = true;
        for (;;) {
          int32_t ok = 1, valid = 1, done = 0, endpos = 0;
          static const std::string kS = "s", kC = "c";
          CLAS(start ? kS : kC, piece, static_cast<int32_t>(RXINC5.STNM.v.size()), RXINC5.NUMST, RXINC5.STNM.v, 0, 10,
               P.NARG, P.ARG, P.ARGNAM, ok, valid, done, endpos, 0, E);
          if (cs::err(E)) return PERET(NM);
          if (ok == 0 || valid == 0) return cs::raise(NM, "E-Error reading set arguments", E);
          pos = nx;
          if (done != 0) break;
          piece.clear();
          CMGNWC(piece, K, pos, nx, 0, CM, E);
          if (cs::err(E)) return PERET(NM);
          piece = std::string(trim_right(piece));
          start = false;
        }
        int32_t nch = 0;
        CHSVS(A.DESCR, title, V, RXINC5.STNM.v, *A.AVCNT, CH, 80, A.AVSTR, A.CHSTR, *A.T->VNIN, *A.T->VSTN, P.NARG,
              P.ARG, nch, 1, 'y', E);
        if (cs::err(E)) return PERET(NM);
        if (nch == 0) return cs::raise(NM, "E-None chosen from set specification", E);
        continue;
      }
      std::string name;
      char which = 'a';
      int32_t count = 0, incr = 0;
      const bool args = w.find('(') != std::string::npos;
      std::vector<int32_t>& WK = *A.CMPWK1;
      if (args) {
        name = w.substr(0, w.find('('));
        ArgList AL;
        CMGAS(K, pos, pos, AL, CM, E);
        if (cs::err(E)) return PERET(NM);
        int32_t ok = 0;
        CLCMPA(name, AL, *A.T, A.MMCOMP, "MMCOMP", 0, WK, count, ok, incr, E);
        if (cs::err(E)) return PERET(NM);
        if (ok == 0) return cs::raise_internal(NM, "E-CLCMPA error", E);
        which = 's';
      } else {
        char kind = 'a';
        CMGVCL(K, pos, pos, name, kind, *A.T, A.MMCOMP, "MMCOMP", WK, count, incr, CM, E);
        if (cs::err(E)) return PERET(NM);
        name = std::string(trim_right(name));
        which = kind == 'a' ? 'a' : 's';
        if (which == 'a') count = 0;
      }
      int32_t vnum = 0, nnew = 0, notnew = 0, done = 0;
      CHAI1V(V, A.DESCR, title, A.AVSTR, 0, A.CHSTR, 0, name, which, 'y', '?', vnum, WK, 0, count, 1, 'y', *A.AVCNT,
             CH, 80, nnew, notnew, done, 0, E);
      if (cs::err(E)) return PERET(NM);
      if (done == 0) return cs::raise_internal(NM, "E-CHAI1V error", E);
      if (notnew > 0) {
        CMSEP("sm", K, at, CM, E);
        if (cs::err(E)) return PERET(NM);
        if (cs::say(NM, E, "\\n Some components of '%t' have been specified ", "more than once.",
                    trim_right((*A.VARNAM)[static_cast<size_t>(vnum - 1)])))
          cs::raise(NM, args ? "E-NOTNEW > 0 after CLCMPA called." : "E-NOTNEW > 0 after CHAI1V called.", E);
        return;
      }
    }
    if (!ended) return cs::raise_internal(NM, "E-Item list not ended", E);
    if (subtotal) {
      std::string rest(600, ' ');
      CMRFPC(K, pos, rest, CM, E);
      std::string d(trim_right(rest));
      if (d.size() >= 1 && d.back() == ';') d.pop_back();
      d = std::string(trim_right(d));
      size_t b = 0;
      while (b < d.size() && d[b] == ' ') ++b;
      d = d.substr(b);
      const int32_t endpos = CM.CMEN(K) - std::abs(CM.CMST(K)) + 1;
      if (d.size() > 77 || static_cast<int32_t>(endpos - pos) > 600) {
        CMSEP("sm", K, cs::absolute(CM, K, pos), CM, E);
        if (cs::err(E)) return PERET(NM);
        if (cs::say(NM, E, "\\n Subtotal description is too long.", "\\n  (Subtotal descriptions cannot exceed %i characters.) ",
                    " ", " ", 77))
          cs::raise(NM, "E-Subtotal too long", E);
        return;
      }
      A.DESC = fixed(d, 77);
      if (!cs::say(NM, E, " (Subtotal description is\\b '%s'.)", "\\x", A.DESC)) return;
      break;
    }
  }
  if (!defaulted) {
    SSCTL('y', A.CHSTR, 1, A.NVAR, *A.VARSIZ, CH, A.MMLIST, A.CAPNAM, *A.CHLST, *A.CHN, E);
    if (cs::err(E)) return PERET(NM);
  }
  int64_t total = 0;
  for (int32_t v = 0; v < A.NVAR; ++v) total += CH[static_cast<size_t>(v)];
  A.TOTAL = static_cast<int32_t>(total);
  cs::say(NM, E, "\\n  Total number (of components) chosen to", "\\n   be %t is %i.\\n", title, " ", A.TOTAL);
}

void PDUIST(SubtotalSetup& A, std::string& ERRMES) {
  const char* NM = "PDUIST";
  std::string& E = ERRMES;
  if (A.CMFSW == 0) return;
  Wqcm& CM = *A.CM;
  int32_t K = 0;
  CMGNCK("subtotal", K, CM, E);
  if (cs::err(E)) return PERET(NM);
  if (K == 0) return;
  CM.CMST(K) = std::abs(CM.CMST(K));
  int32_t mmrecl = 0;
  WQBNF1("mmrlr", mmrecl, E);
  if (cs::err(E)) return PERET(NM);
  int64_t ntot = 0;
  for (int32_t v = 0; v < A.NVAR; ++v) ntot += (*A.VARSIZ)[static_cast<size_t>(v)];
  std::string sln(4, ' '), sbt(4, ' ');
  int32_t len = 0;
  WQSUF(A.CODEWORD, sln, len, E);
  if (!cs::err(E)) WQSUF("sbt", sbt, len, E);
  if (cs::err(E)) return PERET(NM);
  std::string name(trim_right(A.SOLNAM));
  WQOMSF(name, trim_right(sln), E);
  if (cs::err(E)) return PERET(NM);
  name = std::string(trim_right(name)) + std::string(trim_right(sbt));
  WQUNIT("new", *A.SBTUN, E);
  if (cs::err(E)) return PERET(NM);
  int32_t opened = 0;
  OPFLPN(*A.SBTUN, name, "new", "unformatted", opened, E);
  if (cs::err(E)) return PERET(NM);
  if (opened == 0) return cs::raise(NM, "E--could not open " + std::string(trim_right(sbt)) + " file.", E);
  for (;;) {
    ++*A.NSUBT;
    StatementChoice C;
    C.DESCR = "exogenous";
    C.KEYWORD = "subtotal";
    C.DEFLT = '?';
    C.NVAR = A.NVAR;
    C.VARNAM = A.VARNAM;
    C.VARSIZ = A.VARSIZ;
    C.MMLIST = A.MMLIST;
    C.AVCNT = A.EXPTR;
    C.AVLST = A.EXLST;
    C.DFCNT = A.EXPTR;
    C.DFN = A.TEXLST;
    C.DFLST = A.EXLST;
    C.CM = A.CM;
    C.T = A.T;
    C.AVSTR = A.STR1;
    C.CHSTR = A.STR2;
    C.CMPWK1 = A.CMPWK1;
    C.MMCOMP = A.MMCOMP;
    C.CHCNT = A.SBPTR;
    C.CHN = A.TSUBLI;
    C.CHLST = A.SBLIST;
    CMCHSS(C, E);
    if (cs::err(E)) return PERET(NM);
    if (C.TOTAL == 0) {
      if (cs::say(NM, E, "No components chosen to be summed over.")) cs::raise(NM, "E-Nothing summed over", E);
      return;
    }
    // Only shocked components count in a subtotal.
    SSLTC('y', 'n', *A.SHPTR, *A.SHLST, *A.VARSIZ, ntot, A.NVAR, static_cast<int64_t>(A.STR1.size()), 1, A.STR1, E);
    if (!cs::err(E))
      SSLTC('y', 'n', *A.SBPTR, *A.SBLIST, *A.VARSIZ, ntot, A.NVAR, static_cast<int64_t>(A.STR2.size()), 1, A.STR2, E);
    if (cs::err(E)) return PERET(NM);
    int64_t kpos = 0, left = 0;
    for (int32_t v = 0; v < A.NVAR; ++v)
      for (int32_t k = 0; k < (*A.VARSIZ)[static_cast<size_t>(v)]; ++k, ++kpos)
        if (A.STR2[static_cast<size_t>(kpos)] == 'y') {
          if (A.STR1[static_cast<size_t>(kpos)] == 'n') {
            A.STR2[static_cast<size_t>(kpos)] = 'n';
            --(*A.SBPTR)[static_cast<size_t>(v)];
          } else {
            ++left;
          }
        }
    if (kpos != ntot) return cs::raise_internal(NM, "E-KPOS,NCOL problem", E);
    SSCTL('y', A.STR2, 1, A.NVAR, *A.VARSIZ, *A.SBPTR, A.MMLIST, "MMLIST", *A.SBLIST, *A.TSUBLI, E);
    if (cs::err(E)) return PERET(NM);
    if (left == 0) {
      if (!cs::say(NM, E, " \\%\\%WARNING. Subtotal %i sums over no shocked component, so it will be zero.", "\\x", " ",
                   " ", *A.NSUBT))
        return;
      WQWRN("in", 1);
    }
    const int32_t u = *A.SBTUN, k = *A.NSUBT, n = *A.TSUBLI;
    int ios = host::write_record(u, {{"    ", 4}, {&k, 4}});
    if (ios == 0) ios = host::write_record(u, {{"    ", 4}, {C.DESC.data(), 77}});
    if (ios == 0) ios = host::write_record(u, {{"    ", 4}, {&n, 4}});
    if (ios != 0) {
      WQWERR(u, ios, E);
      return PERETM(NM, E);
    }
    WR1I1B(u, A.NVAR, A.SBPTR->data(), 1, A.NVAR, mmrecl, "    ", E);
    if (cs::err(E)) return PERET(NM);
    static const int32_t none = 0;
    WR1I1B(u, std::max(n, 1), n > 0 ? A.SBLIST->data() : &none, 1, n, mmrecl, "    ", E);
    if (cs::err(E)) return PERET(NM);
    CMGNCK("subtotal", K, CM, E);
    if (cs::err(E)) return PERET(NM);
    if (K == 0) return;
    CM.CMST(K) = std::abs(CM.CMST(K));
  }
}

}  // namespace novek
