#include "extra/driver.h"

#include <cstdlib>
#include <vector>

#include "cmdfile/access.h"
#include "extra/detail.h"
#include "extra/emitters.h"
#include "extra/statements.h"
#include "extra/writestmt.h"
#include "files/openers.h"
#include "files/openseq.h"
#include "files/units.h"
#include "runctl/incpar.h"
#include "runctl/messages.h"
#include "runctl/textutil.h"

namespace novek {

using namespace extra_detail;

namespace {

bool frame_end(std::string_view NAME, int32_t EOT, std::string_view EOFTEXT, std::string& ERRMES) {
  if (is_error(ERRMES)) {
    PERET(NAME);
    return false;
  }
  if (EOT) {
    xinternal(NAME, EOFTEXT, ERRMES);
    return false;
  }
  return KLXST.STMTOK != 0;
}

// A problem a handler finds itself: the statement and the run fail.
void handler_problem() {
  KLXST.STMTOK = 0;
  KLXST.RUNOK = 0;
}

}  // namespace

void KMPEFL(const ExtraTables& E, const StmtPlace& P, std::string& ERRMES) {
  const char* N = "KMPEFL";
  int32_t eot = 0, newfl = 0;
  std::string label(80, ' ');
  Rxinc5& X = E.X;
  KLSFL(eot, X, E.T.NUMFL, newfl, label, P, ERRMES);
  if (!frame_end(N, eot, "E-EOF error", ERRMES)) return;
  X.FLSM(E.T.NUMFL) = 1;
  X.FLUDST(E.T.NUMFL) = 'n';
}

void KMPESS(int32_t EXSUN, int32_t& EXSWRT, const ExtraTables& E, const StmtPlace& P, std::string& ERRMES) {
  const char* N = "KMPESS";
  Rxinc5& X = E.X;
  int32_t eot = 0, newss = 0, enfn = 0;
  char kind = 'e';
  std::string enhd(4, ' ');
  KLSSS(eot, E, E.T.NUMFL, newss, kind, enfn, enhd, P, ERRMES);
  if (!frame_end(N, eot, "E-EOF error", ERRMES)) return;
  const int32_t q = X.NUMSS, a = X.SSLTSN(q);
  X.SSMPST(q + 1) = X.SSMPST(q) + X.SZUB(a);
  X.SSENFN(q) = enfn;
  X.SSENHD(q) = fixed(enhd, 4);
  KLCDSS(EXSUN, q, X, kind, enfn, enhd, X.STISCN(a), X.STIECN(a), X.STISIN(a), X.STIEIN(a), ERRMES);
  if (is_error(ERRMES)) return PERET(N);
  EXSWRT = 1;
}

void KMPEST(int32_t EXSUN, int32_t& EXSWRT, const ExtraTables& E, const StmtPlace& P, std::string& ERRMES) {
  const char* N = "KMPEST";
  Rxinc5& X = E.X;
  const ModelTables& T = E.T;
  const int32_t r0 = X.NUMIG;
  SetResult R;
  KLSST(R, E, T.NUMFL, P, ERRMES);
  if (!frame_end(N, R.EOT, "E-EOF error", ERRMES)) return;
  const int32_t s = X.NUMST;
  const int32_t cns[3] = {R.SZCN, R.ISCN, R.IECN};
  for (int32_t k : cns) {
    if (k <= 0) continue;
    const char as = T.CSAS[static_cast<size_t>(k - 1)];
    if (as == 'a') continue;
    if (as != 'n' && as != 's') return xinternal(N, "E-Unexpected CSAS", ERRMES);
    if (!say(N, {"\\n Coefficient '%t' used in \"extra\" statement", " to define set '%t'.", "\\x",
                 T.CSNM[static_cast<size_t>(k - 1)], X.STNM(s)},
             ERRMES))
      return;
    if (as == 'n') {
      if (!say(N, {"\\%\\% Semantic problem. No values have been %s", "\\x", "\\x", "assigned to this coefficient."},
               ERRMES))
        return;
      handler_problem();
    } else {
      if (!say(N, {"\\%\\%WARNING Only some values have been %s", "\\x", "\\x", "assigned to this coefficient."},
               ERRMES))
        return;
      WQWRN("in", 1);
      ERRMES = "W-Only some values assigned to coefficient in \"extra\" set statement";
    }
  }
  if (!KLXST.STMTOK) {
    // The set keeps no row: what the parser added for it is taken back.
    X.NUMST = s - 1;
    E.NSTEL = X.ELAD(s) > 0 && X.STELST(s) == 'f' ? X.ELAD(s) - 1 : E.NSTEL;
    for (int32_t q = r0 + 1; q <= X.NUMIG; ++q) X.NCSRIG(q) = 0;
    X.NUMSS -= X.NUMIG - r0;
    X.NUMIG = r0;
    return;
  }
  X.STISCN(s) = R.ISCN;
  X.STIECN(s) = R.IECN;
  X.STISIN(s) = R.ISIN;
  X.STIEIN(s) = R.IEIN;
  X.STISTM(s) = fixed(R.STEM, 6);
  X.STELHD(s) = fixed(R.ELHD, 4);
  X.STELFN(s) = R.ELFN;
  for (int32_t q = r0; q <= X.NUMIG; ++q) X.NCSRIG(q) = 0;
  std::vector<int32_t> need;
  if (X.STTP(s) == 'n') {
    if (R.SZCN > 0) need.push_back(R.SZCN);
  } else if (X.STTP(s) == 'i') {
    if (R.ISCN > 0) need.push_back(R.ISCN);
    if (R.IECN > 0) need.push_back(R.IECN);
  } else {
    return xinternal(N, "E-Unexpected STTP", ERRMES);
  }
  for (int32_t k : need) {
    grow_coefficient_list(E.T.NCSRI + 1, ERRMES);
    if (is_error(ERRMES)) return PERET(N);
    E.T.NCSRI += 1;
    X.CSRIG(E.T.NCSRI) = k;
  }
  X.NCSRIG(r0) = static_cast<int32_t>(need.size());
  const std::string keep = ERRMES;
  ERRMES.clear();
  KLCDST(EXSUN, s, X, R, ERRMES);
  if (is_error(ERRMES)) return PERET(N);
  EXSWRT = 1;
  if (R.OPLET == 'c' || R.OPLET == 'u' || R.OPLET == 'i') {
    const int32_t q = X.NUMSS;
    // The first implied row starts where the statement found the free map
    // area; a union or intersection's second row follows the first.
    if (R.OPLET != 'c') X.SSMPST(q) = X.SSMPST(q - 1) + X.SZUB(X.SSLTSN(q - 1));
    X.SSMPST(q + 1) = X.SSMPST(q) + X.SZUB(X.SSLTSN(q));
    for (int32_t p = R.OPLET == 'c' ? q : q - 1; p <= q; ++p) {
      const int32_t a = X.SSLTSN(p);
      KLCDSS(EXSUN, p, X, R.SSCHK, R.SSFN, R.SSHD, X.STISCN(a), X.STIECN(a), X.STISIN(a), X.STIEIN(a), ERRMES);
      if (is_error(ERRMES)) return PERET(N);
    }
  }
  ERRMES = keep;
}

void KMPETR(int32_t EXSUN, int32_t& EXSWRT, const ExtraTables& E, const StmtPlace& P, std::string& ERRMES) {
  const char* N = "KMPETR";
  Rxinc5& X = E.X;
  int32_t eot = 0, k = 0;
  KLSTR(eot, E, E.T.NUMFL, k, P, ERRMES);
  if (!frame_end(N, eot, "E-EOF error", ERRMES)) return;
  const int32_t f = X.TRFLN1(k);
  if (X.TRFLN2(k) == -f && X.FLUDST(f) != 'y') {
    if (!say(N, {"\\%\\% Semantic problem. Nothing on file '%t' is being",
                 "\\n   updated, so updated version of this file is %s.",
                 "\\n  Hence transferring to updated version is not allowed.", X.FLLNAM(f), " "},
             ERRMES))
      return;
    handler_problem();
    return;
  }
  KLCDTR(EXSUN, X.NUMTR, X, ERRMES);
  if (is_error(ERRMES)) return PERET(N);
  EXSWRT = 1;
}

void KMPE3T(std::string_view PROG, std::string_view KIND, int32_t EXSUN, int32_t& EXSWRT, const ExtraTables& E,
            IndexNames& IX, const StmtPlace& P, std::string& ERRMES) {
  const char* N = "KMPE3T";
  Rxinc5& X = E.X;
  if (PROG != "km" && PROG != "rx") return xinternal(N, "E-unexpected caller", ERRMES);
  if (KIND != "wr" && KIND != "ds") return xinternal(N, "E-Unexpected IGTYPE", ERRMES);
  if (P.EXTRAS == 0) return xinternal(N, "E-Expect EXTRAS true", ERRMES);
  if (KIND == "wr") {
    INCPAR(X.NUMWR + 1, X.MMNWR, "MMNWR", ERRMES);
    if (is_error(ERRMES)) return PERET(N);
  }
  TokenBuffer B;
  WriteResult R;
  KLSRWD(KIND, R, E, B, IX, P, ERRMES);
  if (is_error(ERRMES)) return PERET(N);
  if (R.EOT) return xinternal(N, "E-EOF encountered", ERRMES);
  if (!KLXST.RUNOK) return;
  if (KIND == "wr") {
    X.WRFLN(X.NUMWR) = R.FILENO;
    X.WRHD(X.NUMWR) = fixed(R.HEADER, 4);
  }
  const std::string keep = ERRMES;
  ERRMES.clear();
  grow_coefficient_list(E.T.NCSRI + 1, ERRMES);
  if (is_error(ERRMES)) return PERET(N);
  E.T.NCSRI += 1;
  X.CSRIG(E.T.NCSRI) = R.CODE;
  X.NCSRIG(X.NUMIG) = 1;
  KLCD3T(X.NUMIG, EXSUN, KIND, B, R.FIRST, R.LAST, R.LABEL, E, ERRMES);
  if (is_error(ERRMES)) return PERET(N);
  EXSWRT = 1;
  ERRMES = keep;
}

void KMPEBG(int32_t& EXSUN, int32_t& EXSOPN, int32_t& INFUN, int32_t& INFOPN, std::string& ERRMES) {
  const char* N = "KMPEBG";
  auto open = [&](int32_t& unit, std::string_view code, const char* form, int32_t& opened, const char* fail) {
    std::string suffix;
    int32_t len = 0;
    WQSUF(code, suffix, len, ERRMES);
    if (is_error(ERRMES)) return PERET(N), false;
    if (len < 0) len = 0;
    std::string name(90, ' ');
    WQTMPN(suffix.substr(0, static_cast<size_t>(len)), name, ERRMES);
    if (is_error(ERRMES)) return PERET(N), false;
    OPFLPN(unit, std::string(trim_right(name)), "new", form, opened, ERRMES);
    if (is_error(ERRMES)) return PERET(N), false;
    if (opened == 0) {
      ERRMES = fail;
      PERETM(N, ERRMES);
      return false;
    }
    return true;
  };
  WQUNIT("new", EXSUN, ERRMES);
  if (is_error(ERRMES)) return PERET(N);
  if (!open(EXSUN, "exs", "unformatted", EXSOPN, "E-Unable to open EXS file")) return;
  if (!open(INFUN, "inx", "formatted", INFOPN, "E-Unable to open INF file")) return;
  KLXST.SEMCHK = 1;
  KLXST.RUNOK = 1;
}

void KMPEND(int32_t EXSUN, int32_t EXSWRT, int32_t INFUN, int32_t& INFOPN, std::string& ERRMES) {
  const char* N = "KMPEND";
  KLXST.INFUN = 0;
  CLSEQ(INFUN, "delete", ERRMES);
  INFOPN = 0;
  if (is_error(ERRMES)) return PERET(N);
  if (KLXST.RUNOK == 0) {
    WQTO1("\\n \\%\\% Stopping because errors have been found in\\n%s",
          "  the \"extra\" KELVO-like statements on the Command file.", 0, ERRMES);
    if (is_error(ERRMES)) return PERET(N);
    ERRMES = "E-Errors found in \"extra\" statements on Command file";
    return PERETM(N, ERRMES);
  }
  if (EXSWRT == 0) return;
  put_exs_action(EXSUN, "dn", N, ERRMES);
  if (is_error(ERRMES)) return;
  WQREW(EXSUN, ERRMES);
  if (is_error(ERRMES)) PERET(N);
}

void KMPEAC(ExtraPhase& A, const ExtraTables& E, const Wqcm& CM, std::string& ERRMES) {
  const char* N = "KMPEAC";
  Rxinc5& X = E.X;
  int32_t INFUN = 0, INFOPN = 0;
  IndexNames IX;
  auto fatal = [&]() {
    PERET(N);
    if (INFOPN) {
      std::string e2 = ERRMES;
      KLXST.INFUN = 0;
      CLSEQ(INFUN, "delete", e2);
      INFOPN = 0;
    }
  };
  ERRMES.clear();
  WQUNIT("new", INFUN, ERRMES);
  if (is_error(ERRMES)) return fatal();
  KLXST.EL2UN = A.EL2UN;
  KLXST.TOKUN = 0;
  KLXST.SEMCHK = 1;
  KLXST.RUNOK = 1;
  KMPEBG(A.EXSUN, A.EXSOPN, INFUN, INFOPN, ERRMES);
  if (is_error(ERRMES)) return fatal();
  KLXST.INFUN = INFUN;
  const int32_t ncm = CM.NCM;
  for (int32_t i = 1; i <= ncm; ++i) {
    if (CM.CMST(i) < 0) continue;
    std::string word(80, ' ');
    int32_t next = 0;
    CMGNWC(word, i, 1, next, 0, CM, ERRMES);
    if (is_error(ERRMES)) return fatal();
    const std::string_view w = trim_right(word);
    static constexpr std::string_view keys[] = {"xfile", "xset", "xsubset", "xwrite", "xdisplay", "xtransfer"};
    int kind = -1;
    for (int k = 0; k < 6; ++k)
      if (w == keys[k]) kind = k;
    if (kind < 0) continue;
    if (A.XSCAP == 0) {
      WQTO2("\\n Cannot have \"extra\" statements here.", "\\n (These can only be allowed if you rerun KELVO\\n%s",
            "  without selecting option NXS at the Code stage.)", " ", 0, 0, ERRMES);
      ERRMES = "E-Extra statements not allowed";
      PERETM(N, ERRMES);
      KLXST.INFUN = 0;
      std::string e2;
      CLSEQ(INFUN, "delete", e2);
      return;
    }
    StmtPlace P{CM, i, CM.CMEN(i), 1};
    KLXST.RDCPOS = CM.CMST(i) + static_cast<int32_t>(w.size());
    grow_statement_table(X.NUMIG + 1, ERRMES);
    if (is_error(ERRMES)) return fatal();
    ++X.NUMIG;
    KLXST.STMTOK = 1;
    static constexpr const char* types[] = {"fl", "st", "ss", "wr", "ds", "tr"};
    X.IGTP(X.NUMIG) = types[kind];
    X.NCSRIG(X.NUMIG) = 0;
    switch (kind) {
      case 0:
        INCPAR(E.T.NUMFL + 1, X.MMNFL, "MMNFL", ERRMES);
        if (!is_error(ERRMES)) KMPEFL(E, P, ERRMES);
        break;
      case 1:
        INCPAR(X.NUMST + 1, X.MMNST, "MMNST", ERRMES);
        if (!is_error(ERRMES)) KMPEST(A.EXSUN, A.EXSWRT, E, P, ERRMES);
        break;
      case 2:
        grow_subset_table(X.NUMSS + 1, ERRMES);
        if (!is_error(ERRMES)) KMPESS(A.EXSUN, A.EXSWRT, E, P, ERRMES);
        break;
      case 3:
        KMPE3T("rx", "wr", A.EXSUN, A.EXSWRT, E, IX, P, ERRMES);
        break;
      case 4:
        KMPE3T("rx", "ds", A.EXSUN, A.EXSWRT, E, IX, P, ERRMES);
        break;
      default:
        KMPETR(A.EXSUN, A.EXSWRT, E, P, ERRMES);
        break;
    }
    if (is_error(ERRMES)) return fatal();
    if (!ERRMES.empty() && ERRMES[0] == 'W') ERRMES.clear();
  }
  KMPEND(A.EXSUN, A.EXSWRT, INFUN, INFOPN, ERRMES);
  if (is_error(ERRMES)) PERET(N);
}

}  // namespace novek
