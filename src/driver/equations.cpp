// The equation phase's callees.
#include "driver/equations.h"

#include <algorithm>

#include "closure_shocks/stepvectors.h"
#include "driver/startup.h"
#include "linsys/assembly.h"
#include "modules/stores.h"
#include "runctl/text.h"

namespace novek::driver {
namespace {

// There is one target for the whole program, and its address never changes. The argument list can
// therefore keep a reference to it while begin_assembly replaces its contents.
AssemblyTarget& target() {
  static AssemblyTarget T;
  return T;
}

}  // namespace

Outcome step_vectors(Start& S, Run& R, std::string& E) {
  ModelTables& T = model_tables();
  Rxinc5& X = RXINC5;
  ClosureRun& C = S.closure;
  LoopState& L = R.ls;
  cover_variable_status(S);
  // A run that settles no closure (it neither simulates nor has closure
  // statements, but writes the Equations file) has no component
  // exogenous, endogenous or shocked: its lists are empty.
  const size_t nvar = S.CVNM.size();
  for (std::vector<int32_t>* counts : {&C.EXPTR, &C.ENDPTR, &C.SHPTR})
    if (counts->size() < nvar) counts->assign(nvar, 0);
  StepVectors A;
  A.NROWS = S.NROWS;
  A.NCOMP = S.NCOLS;
  A.SWKUN = S.units.swk;
  A.PARTUN = S.units.axt;
  A.KSTEPA = L.KSTEPA;
  A.STEPCT = L.KSTEP;
  A.NSTEP = L.NSTEP;
  A.KSUBIN = L.KSUBIN;
  A.NSUBIN = L.NSUBIN;
  A.NPASS = L.NPASS;
  // This points straight at the elements, whereas members set with & point at the containers;
  // MSTSL must not be resized before KMPRS returns.
  A.MSTSL = R.sw.MSTSL.data();
  A.KMSTSL = L.KMSTSL;
  A.METHOD = R.sw.MTHNAM;
  A.NVAR = static_cast<int32_t>(S.CVNM.size());
  A.VARSIZ = &S.CVSZ;
  A.VARTYP = &T.CVTP;
  A.VARNAM = &S.CVNM;
  A.MMLIST = X.MMLIST;
  A.EXPTR = &C.EXPTR;
  A.EXLST = &X.EXLST.v;
  A.ENDPTR = &C.ENDPTR;
  A.SHPTR = &C.SHPTR;
  A.SHLST = &X.SHLST.v;
  A.MMSHK = X.MMSHK;
  A.TSHOCK = X.TSHOCK;
  A.SHOCK = &X.SHOCK.v;
  A.MMNROW = X.MMNROW;
  A.CUMCOL = &X.CUMCOL.v;
  A.MBNCOL = X.MBNCOL;
  A.MSTSOL = &X.MSTSOL.v;
  A.MMNCOL = X.MMNCOL;
  A.SHENV = &X.SHENV.v;
  A.XSHOCK = &X.XSHOCK.v;
  A.LHSMAP = &X.LHSMAP.v;
  A.XSHOC2 = &X.XSHOC2.v;
  A.XSHOC3 = &X.XSHOC3.v;
  A.NUMVC = T.NUMVC;
  A.VCST = &T.VCST;
  A.VARSTA = &S.VARSTA;
  A.KIND = L.NEWTMD;
  A.AUTACC = R.sw.AUTACC;
  A.SUBS = L.SUBBEG;
  A.SUBL = L.SBLEN;
  A.DEBUG = &R.sw.DBGOPT;
  A.MMSBT = X.MMSBT;
  A.NSUBTO = R.sw.NSUBTO;
  A.SBTUN = C.SBTUN;
  A.SBLIST = &X.SBLIST.v;
  A.SBPTR = &C.SBPTR;
  A.DESC = &C.DESC;
  A.TSUBLI = &X.TSUBLI;
  A.CLSMOD = L.CLSMOD;
  A.STRHS = L.STRHS;
  KMPRS(A, E);
  return is_error(E) ? Outcome::Error : Outcome::GoOn;
}

EquationArgs& equation_args(Start& S, Run& R) {
  // Static because the argument list, which outlives this call, refers to it.
  static float PHARR1 = 0.0f;
  ModelTables& T = model_tables();
  Rxinc5& X = RXINC5;
  Rxinc6& M = RXINC6;
  // Built on the first call only, so later calls return the same list whatever S and R they pass;
  // the first pair must outlive every use. The values are matched to members by position, so their
  // order must follow the declaration of EquationArgs.
  static EquationArgs A{X.MMNST, X.SSZ, X.MMNSS, X.SSMPST, M.DSSMP, M.SSMP, R.ls.ECHO1, R.sw.DOEQ, R.ls.KSTEP,
                        T.NUMVC, T.VCNM, S.VCSZ, T.NUMEQ, S.EQSZ, S.ROWOFS, S.COLOFS, S.VARSTA, X.MCO, X.ENT,
                        X.ICN, X.ADR, X.LRW, S.units.axs, S.units.cwk, PHARR1, target()};
  return A;
}

void begin_assembly(Start& S, Run& R) {
  LoopState& L = R.ls;
  // Assigned into the existing object, so a list already handed out sees the new target. The
  // step's words in L are read at this moment and must be set beforehand.
  target() = make_assembly_target(S.NROWS, S.NCOLS, L.CLSMOD, L.KSTEPA, L.NPASS, L.KEEPZ, S.units.e2k, S.units.ewk,
                                  L.STRHS, L.STRHNZ);
}

}  // namespace novek::driver
