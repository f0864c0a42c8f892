/*
 * Prepares the Solution file of a simulation: KMSSIM checks the caller's tables, condenses the
 * model variables to those of status "c" or "b", settles which components are retained, and writes
 * the description to unit SLNUN. The condensed counts come first because the component choices and
 * the closure sections are indexed by them. The shock work file SWKUN receives its own records
 * before it is rewound to fetch shocks. Errors travel through ERRMES and end the routine, possibly
 * after part of the file is written. VARSTA is set last, so an error leaves it unchanged.
 */
#include "multistep/solsetup.h"

#include <algorithm>

#include "closure_shocks/complists.h"
#include "closure_shocks/dialogue.h"
#include "closure_shocks/expressions.h"
#include "closure_shocks/ptrrecord.h"
#include "closure_shocks/subtotals.h"
#include "files/datarecords.h"
#include "files/headerarray/hafile.h"
#include "files/headerarray/modelinfo.h"
#include "files/openseq.h"
#include "host/hostfile.h"
#include "linsys/infos.h"
#include "modeltables/tables.h"
#include "multistep/verbal.h"
#include "runctl/errors.h"
#include "runctl/messages.h"
#include "runctl/runcontrol.h"
#include "runctl/text.h"

namespace novek {

namespace {

const char* kName = "KMSSIM";

// On failure the error text and the routine name are already in ERRMES, so callers return at once
// without another PERET.
bool put(int32_t UNIT, std::initializer_list<host::OutBytes> items, std::string& ERRMES) {
  const int st = host::write_record(UNIT, items);
  if (st == 0) return true;
  WQWERR(UNIT, st, ERRMES);
  PERETM(kName, ERRMES);
  return false;
}
bool put_tag(int32_t UNIT, const char* tag, std::string& ERRMES) { return put(UNIT, {{tag, 4}}, ERRMES); }

// The full list of every component of every Solution variable.
struct AllList {
  std::vector<int32_t> cnt, lst;
};

}  // namespace

void KMSSIM(SolutionSetup& A, std::string& ERRMES) {
  int32_t recovery = 0, cmf = 0;
  WQREC(recovery, ERRMES);
  if (!is_error(ERRMES)) WQCMDF(cmf, ERRMES);
  if (is_error(ERRMES)) return PERET(kName);
  if (A.SCSHM) return internal_error(kName, "E-Expect SCSHM false", ERRMES);
  // The null tests come first because the size tests dereference the same pointers. A negative
  // NVAR or NBVC also fails here, since it becomes a huge value as size_t.
  if (A.VNIN == nullptr || A.VSTN == nullptr || A.VCLB == nullptr || A.VARSTA == nullptr || A.BVNAME == nullptr ||
      A.BVSIZE == nullptr || A.EXCNT == nullptr || A.ENDCNT == nullptr || A.SHCNT == nullptr || A.EXLST == nullptr ||
      A.ENDLST == nullptr || A.SHLST == nullptr || A.SHOCK == nullptr || A.CM == nullptr ||
      static_cast<size_t>(A.NVAR) > A.VCST.size() || static_cast<size_t>(A.NVAR) > A.VNIN->size() ||
      static_cast<size_t>(A.NBVC) > A.BVSIZE->size() || static_cast<size_t>(A.NBVC) > A.BVNAME->size())
    return internal_error(kName, "E-Solution tables do not match", ERRMES);
  // 3. Argument counts and sets of the Solution variables.
  A.BVNIN.clear();
  A.BVSTN.clear();
  // lp is the start of the current variable's sets in the packed VSTN. It moves on for every model
  // variable, including skipped ones: with VNIN 2, 1, 1 and the middle variable of another status,
  // BVSTN receives VSTN entries 0, 1 and 3.
  int32_t lp = 0;
  for (int32_t v = 1; v <= A.NVAR; ++v) {
    const int32_t nin = (*A.VNIN)[static_cast<size_t>(v - 1)];
    const char st = A.VCST[static_cast<size_t>(v - 1)];
    if (nin < 0 || static_cast<size_t>(lp + nin) > A.VSTN->size())
      return internal_error(kName, "E-DBVCSN error", ERRMES);
    if (st == 'c' || st == 'b') {
      // The capacity is tested before the append: with 533 allowed and 532 held, a variable with
      // one argument fits and one with two is refused.
      if (static_cast<int32_t>(A.BVSTN.size()) + nin > A.DBVCSN) return internal_error(kName, "E-DBVCSN error", ERRMES);
      A.BVNIN.push_back(nin);
      for (int32_t a = 0; a < nin; ++a) A.BVSTN.push_back((*A.VSTN)[static_cast<size_t>(lp + a)]);
    }
    lp += nin;
  }
  // Each "c" or "b" variable added one entry, so this equality keeps the index kk below within the
  // arrays of size NBVC.
  if (static_cast<int32_t>(A.BVNIN.size()) != A.NBVC) return internal_error(kName, "E-Solution tables do not match", ERRMES);
  // 4. Closure counts per Solution variable.
  A.BEXCNT.assign(static_cast<size_t>(A.NBVC), 0);
  A.BENDCNT.assign(static_cast<size_t>(A.NBVC), 0);
  A.BSHCNT.assign(static_cast<size_t>(A.NBVC), 0);
  {
    // k numbers the "c" and "b" variables together, c the "c" variables alone, because the closure
    // tables skip "b". For statuses c, b, c the Solution indexes are 0, 1, 2 and the closure
    // indexes 0, none, 1.
    int32_t k = 0, c = 0;
    for (int32_t v = 1; v <= A.NVAR; ++v) {
      const char st = A.VCST[static_cast<size_t>(v - 1)];
      if (st != 'c' && st != 'b') continue;
      const size_t kk = static_cast<size_t>(k++);
      if (st == 'c') {
        const size_t cc = static_cast<size_t>(c++);
        if (cc >= A.EXCNT->size() || cc >= A.ENDCNT->size() || cc >= A.SHCNT->size())
          return internal_error(kName, "E-Closure counts do not match", ERRMES);
        A.BEXCNT[kk] = (*A.EXCNT)[cc];
        A.BENDCNT[kk] = (*A.ENDCNT)[cc];
        A.BSHCNT[kk] = (*A.SHCNT)[cc];
      } else {
        // A "b" variable counts as wholly endogenous; its exogenous and shocked counts stay 0 from
        // the assign. ENDLST and TNDLST gain nothing for it.
        A.BENDCNT[kk] = (*A.BVSIZE)[kk];
      }
    }
  }
  ArgTables T;
  T.NVAR = A.NBVC;
  T.VCNM = A.BVNAME;
  T.VSIZE = A.BVSIZE;
  T.VNIN = &A.BVNIN;
  T.VSTN = &A.BVSTN;
  std::vector<char> avstr(static_cast<size_t>(std::max(A.MBNCOL, 1)), ' '), chstr(avstr.size(), ' ');
  std::vector<int32_t> cmpwk(static_cast<size_t>(std::max(A.MMCOMP, 1)), 0);
  const std::vector<int32_t> sizes(A.BVSIZE->begin(), A.BVSIZE->begin() + A.NBVC);
  A.CNDCNT.assign(static_cast<size_t>(A.NBVC), 0);
  A.SLXCNT.assign(static_cast<size_t>(A.NBVC), 0);
  A.CNDLST.assign(static_cast<size_t>(std::max(A.MMLIST, 1)), 0);
  A.SLXLST.assign(static_cast<size_t>(std::max(A.MMLIST, 1)), 0);
  const std::vector<int32_t> none;
  // 5. The cumulatively-retained endogenous components.
  auto choose_terminal = [&](const char* cls, const char* target, const std::vector<int32_t>& avcnt, int32_t avn,
                             const std::vector<int32_t>& avl, std::vector<int32_t>& chcnt, int32_t& chn,
                             std::vector<int32_t>& chl) {
    ChooseArgs C;
    C.CLASS = cls;
    C.TARGET = target;
    C.LETTERS = "am1fsLw";
    C.NVAR = A.NBVC;
    C.NAMES = A.BVNAME;
    C.SIZES = &sizes;
    C.MMLIST = A.MMLIST;
    C.CANDCNT = &avcnt;
    C.CANDN = avn;
    C.CANDL = &avl;
    C.RESCNT = &chcnt;
    C.RESN = &chn;
    C.RESL = &chl;
    C.CANDS = avstr;
    C.CHOICES = chstr;
    C.T = &T;
    CHSS(C, ERRMES);
    return C.TOTAL;
  };
  auto choose_cmf = [&](const char* descr, const char* key, char deflt, const std::vector<int32_t>& avcnt,
                        const std::vector<int32_t>& avl, std::vector<int32_t>& chcnt, int32_t& chn,
                        std::vector<int32_t>& chl) {
    StatementChoice S;
    S.DESCR = descr;
    S.KEYWORD = key;
    S.DEFLT = deflt;
    S.NVAR = A.NBVC;
    S.VARNAM = A.BVNAME;
    S.VARSIZ = &sizes;
    S.MMLIST = A.MMLIST;
    S.AVCNT = &avcnt;
    S.AVLST = &avl;
    // The default set is the endogenous components for both uses, even when the available set is
    // every component.
    S.DFCNT = &A.BENDCNT;
    S.DFN = A.TNDLST;
    S.DFLST = A.ENDLST;
    S.CM = A.CM;
    S.T = &T;
    S.AVSTR = avstr;
    S.CHSTR = chstr;
    S.CMPWK1 = &cmpwk;
    S.MMCOMP = A.MMCOMP;
    S.CHCNT = &chcnt;
    S.CHN = &chn;
    S.CHLST = &chl;
    CMCHSS(S, ERRMES);
  };
  if (cmf) {
    WQTO1("\\n CUMULATIVELY-RETAINED ENDOGENOUS\\n%s\\n", " --------------------------------", 0, ERRMES);
    if (!is_error(ERRMES))
      choose_cmf("endogenous", "cumulatively-retained endogenous", 'a', A.BENDCNT, *A.ENDLST, A.CNDCNT, A.TCNLST,
                 A.CNDLST);
    if (is_error(ERRMES)) return PERET(kName);
  } else {
    // Repeats until something is chosen. An empty choice is asked again in recovery mode and
    // otherwise ends the routine with an error, so a run without recovery cannot loop here.
    for (;;) {
      const int32_t total = choose_terminal("endogenous", "cumulatively-retained endogenous", A.BENDCNT, A.TNDLST,
                                            *A.ENDLST, A.CNDCNT, A.TCNLST, A.CNDLST);
      if (is_error(ERRMES)) return PERET(kName);
      if (total > 0) break;
      WQTO1("\\n At least one component must be %s", "cumulatively-retained endogenous.", 0, ERRMES);
      if (is_error(ERRMES)) return PERET(kName);
      if (!recovery) {
        ERRMES = "E-Unexpected input in non-recovery mode";
        PERETM(kName, ERRMES);
        return;
      }
      WQTO(" Please respond again.", ERRMES);
      if (is_error(ERRMES)) return PERET(kName);
    }
  }
  // 6. The verbal description.
  if (cmf) PDVDCF(*A.CM, A.METHOD, A.NPASS, A.MSTSL, A.NSUBIN, A.AUTACC, ERRMES);
  else VBDSC(A.METHOD, A.NPASS, A.MSTSL, A.NSUBIN, A.AUTACC, ERRMES);
  if (is_error(ERRMES)) return PERET(kName);
  // 7. The XAC-retained components.
  AllList all;
  all.cnt = sizes;
  // With both XACOPN and AUTACC zero nothing is asked and the endogenous components are taken.
  // Otherwise the statements decide or, at the terminal, SVX does: zero takes the endogenous
  // components again and reports their number, nonzero asks for a choice among all components.
  if (!A.XACOPN && !A.AUTACC) {
    EQPTR(A.NBVC, A.BENDCNT, A.TNDLST, *A.ENDLST, A.SLXCNT, A.TSXLST, A.SLXLST, ERRMES);
  } else if (cmf) {
    choose_cmf("all", "XAC-retained", 'd', all.cnt, all.lst, A.SLXCNT, A.TSXLST, A.SLXLST);
  } else if (!A.SVX) {
    EQPTR(A.NBVC, A.BENDCNT, A.TNDLST, *A.ENDLST, A.SLXCNT, A.TSXLST, A.SLXLST, ERRMES);
    int32_t total = 0;
    for (int32_t x : A.SLXCNT) total += x;
    if (!is_error(ERRMES))
      WQTO2("\\n  Total number (of components) chosen to", "\\n   be XAC-retained is %i.\\n", " ", " ", total, 0, ERRMES);
  } else {
    choose_terminal("all", "XAC-retained", all.cnt, 0, all.lst, A.SLXCNT, A.TSXLST, A.SLXLST);
  }
  if (is_error(ERRMES)) return PERET(kName);
  // 8. The description part.
  const int32_t u = A.SLNUN;
  // All writing to the work file happens before the rewind further down, which moves its position
  // back to the start.
  if (!put(A.SWKUN, {{"LIW ", 4}}, ERRMES)) return;
  // Under automatic accuracy the extrapolation of every subinterval reads
  // the XAC-retained components back from the shock work file.
  if (A.AUTACC) {
    WRPTR(A.SWKUN, "SLXR", "    ", A.MMRECI, A.NBVC, A.NBVC, A.SLXCNT, A.TSXLST, A.MMLIST, A.SLXLST, ERRMES);
    if (is_error(ERRMES)) return PERET(kName);
  }
  if (!put_tag(u, "MODL", ERRMES)) return;
  // put is told to write exactly 8 and 60 bytes from these strings, so they must have the full
  // widths whatever the caller supplied.
  const std::string model = fixed(A.MODEL, 8), ident = fixed(A.IDENT, 60);
  if (!put(u, {{"    ", 4}, {model.data(), 8}, {&A.VERSION, 4}, {ident.data(), 60}}, ERRMES)) return;
  if (!put_tag(u, "VDSC", ERRMES)) return;
  const VerbalDescription& V = VERBAL_DESCRIPTION;
  const std::string blank79(79, ' ');
  // With no description lines the count passed is 0, but the call still gets a dimension of 1 and
  // a pointer to a real blank string.
  WR1C1B(u, std::max<int32_t>(V.NUMDES, 1), V.NUMDES > 0 ? V.DESC.data() : &blank79, 1, V.NUMDES, A.MMRECC, "    ",
         ERRMES);
  if (is_error(ERRMES)) return PERET(kName);
  WRVARS(u, A.NBVC, A.NBVC, *A.BVNAME, sizes, A.MMRECI, A.MMRECC, "    ", ERRMES);
  if (is_error(ERRMES)) return PERET(kName);
  WRPTR(u, "OREX", "    ", A.MMRECI, A.NBVC, A.NBVC, A.BEXCNT, A.TEXLST, A.MMLIST, *A.EXLST, ERRMES);
  if (!is_error(ERRMES))
    WRPTR(u, "ORND", "    ", A.MMRECI, A.NBVC, A.NBVC, A.BENDCNT, A.TNDLST, A.MMLIST, *A.ENDLST, ERRMES);
  if (is_error(ERRMES)) return PERET(kName);
  if (!put_tag(u, "UVAL", ERRMES) || !put(u, {{"    ", 4}, {&A.U, 4}}, ERRMES)) return;
  WRPTR(u, "SHCK", "    ", A.MMRECI, A.NBVC, A.NBVC, A.BSHCNT, A.TSHLST, A.MMLIST, *A.SHLST, ERRMES);
  if (is_error(ERRMES)) return PERET(kName);
  // With CLSMOD nonzero the shocks are fetched from the "SHOC" part of the work file, which must
  // have been written before this routine is called; with CLSMOD zero the values in SHOCK are
  // written as the caller left them.
  if (A.CLSMOD) {
    WQREW(A.SWKUN, ERRMES);
    if (!is_error(ERRMES)) POSFIL(A.SWKUN, "SHOC", ERRMES);
    int32_t n = 0;
    std::string key(4, ' ');
    if (!is_error(ERRMES))
      R1R1BD(A.SWKUN, static_cast<int32_t>(A.SHOCK->extent()), "MMSHK", A.SHOCK->data(), 1, n, "    ", key, ERRMES);
    if (is_error(ERRMES)) return PERET(kName);
  }
  const float nothing = 0.0f;
  WR1R1B(u, std::max<int32_t>(static_cast<int32_t>(A.SHOCK->extent()), 1), A.SHOCK->extent() > 0 ? A.SHOCK->data() : &nothing,
         1, A.TSHOCK, A.MMRECR, "    ", ERRMES);
  if (is_error(ERRMES)) return PERET(kName);
  // f1 is "y" when SSL is "n" and there are no subtotals, and "b" otherwise: NSUBTO = 2 gives "b"
  // whatever SSL is.
  const char f1 = A.SSL == 'n' && A.NSUBTO == 0 ? 'y' : 'b', f2 = 'n';
  if (!put_tag(u, "CINA", ERRMES) || !put(u, {{"    ", 4}, {&f1, 1}, {&f2, 1}}, ERRMES)) return;
  WRPTR(u, "CMND", "    ", A.MMRECI, A.NBVC, A.NBVC, A.CNDCNT, A.TCNLST, A.MMLIST, A.CNDLST, ERRMES);
  if (is_error(ERRMES)) return PERET(kName);
  // The sets and subsets.
  const Rxinc5& m = RXINC5;
  const int32_t ns = m.NUMST;
  std::vector<std::string> letters, types;
  for (int32_t s = 1; s <= ns; ++s) {
    letters.push_back(std::string(1, m.STELST(s)));
    types.push_back(std::string(1, m.STTP(s)));
  }
  WRSTS(u, m.MMNST, ns, m.STNM.v, std::span<const int32_t>(m.SSZ.v), m.STLB.v, A.MMRECI, A.MMRECC, ERRMES);
  if (!is_error(ERRMES))
    WRSTEL(u, m.MMNST, ns, std::span<const int32_t>(m.SSZ.v), std::span<const int32_t>(m.SZUB.v), letters,
           RXINC3.MMEL, RXINC3.STEL.v, A.MMRECC, ERRMES);
  // This section describes the model variables, so it takes NVAR, VCST and the full VNIN and VSTN,
  // not the condensed BVNIN and BVSTN.
  if (!is_error(ERRMES))
    KMWCVA("b", u, A.NVAR, A.VCST, *A.VNIN, A.MMVSTN, *A.VSTN, *A.VCLB, A.MMRECI, A.MMRECC, ERRMES);
  if (!is_error(ERRMES)) {
    SubsetArrays sub{std::span<const int32_t>(m.SSLTSN.v), std::span<const int32_t>(m.SSBGSN.v),
                     std::span<const int32_t>(m.SSIOS.v), std::span<const int32_t>(m.SSMPST.v)};
    WRSSMP(u, m.MMNSS, m.NUMSS, sub, m.MMNST, ns, types, RXINC6.DSSMP, KMRUN.NSSMP,
           std::span<const int32_t>(RXINC6.SSMP.v), A.MMRECI, A.MMRECC, ERRMES);
  }
  if (is_error(ERRMES)) return PERET(kName);
  // 9. The variables whose submatrices are needed.
  std::string varsta(static_cast<size_t>(A.NVAR), 'n');
  int32_t c = 0;
  for (int32_t v = 1; v <= A.NVAR; ++v) {
    if (A.VCST[static_cast<size_t>(v - 1)] != 'c') continue;
    const size_t cc = static_cast<size_t>(c++);
    // A "c" variable needs its submatrix when at least one component is endogenous or shocked:
    // counts 0 and 3 give "y", counts 0 and 0 leave "n", as for a "b" variable or one of another
    // status.
    if ((*A.ENDCNT)[cc] > 0 || (*A.SHCNT)[cc] > 0) varsta[static_cast<size_t>(v - 1)] = 'y';
  }
  *A.VARSTA = varsta;
}

}  // namespace novek
