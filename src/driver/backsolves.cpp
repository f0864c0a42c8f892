// The backsolve phase's callees.
#include "driver/backsolves.h"

#include <algorithm>
#include <optional>

#include "cmdfile/runkinds.h"
#include "driver/results.h"
#include "driver/solve.h"
#include "driver/startup.h"
#include "driver/wiredata.h"
#include "generated/backsolve_update/drivers.h"
#include "linsys/fullsol.h"
#include "modeltables/bcv.h"
#include "modules/stores.h"
#include "multistep/convergence.h"
#include "multistep/extrapolate.h"
#include "multistep/levels.h"
#include "runctl/errors.h"
#include "runctl/text.h"
#include "storage/model.h"

namespace novek::driver {
namespace {

// Turns the error text into the step's outcome, so a routine that reports through ERRMES can serve
// as an entry of the run.
Outcome status(const std::string& E) { return is_error(E) ? Outcome::Error : Outcome::GoOn; }

}  // namespace

// Keeps one argument list across calls, so the group drivers of a run all work on the same one.
// Since its members refer to words of S and R, both must outlive its use, and a change of KBSCOL
// or KSUBIN in the run is seen without a rebuild.
BacksolveArgs& backsolve_args(Start& S, Run& R) {
  static std::optional<BacksolveArgs> A;
  static const Start* s0 = nullptr;
  static const Run* r0 = nullptr;
  // Built on the first call, and again when either S or R is another object than last time;
  // otherwise the references would still point into the former run.
  if (!A || s0 != &S || r0 != &R) {
    A.emplace(BacksolveArgs{R.ls.ECHO1, R.KBSCOL, R.sw.NSUBTO, R.ls.KSUBIN, R.ls.NSUBIN, R.ls.KATTMP, R.ls.FSTPAS,
                            S.units.cwk});
    s0 = &S;
    r0 = &R;
  }
  return *A;
}

// Does no arithmetic itself: it gathers the closure lists, the column stores and the model tables
// for KMPBU, which works on column R.KBSCOL. The data pointers are taken afresh at each call, so a
// store resized between two calls leaves no stale pointer behind.
Outcome full_solution(Start& S, Run& R, std::string& E) {
  ModelTables& T = model_tables();
  Rxinc5& X = RXINC5;
  ClosureRun& K = S.closure;
  const LoopState& L = R.ls;
  ClosureLists C;
  C.NVAR = static_cast<int32_t>(S.CVSZ.size());
  C.NAMES = &S.CVNM;
  C.SIZES = &S.CVSZ;
  C.ENDCNT = &K.ENDPTR;
  C.EXCNT = &K.EXPTR;
  C.SHCNT = &K.SHPTR;
  C.ENDLST = &X.ENDLST.v;
  C.EXLST = &X.EXLST.v;
  C.SHLST = &X.SHLST.v;
  // KMPBU gets NVAR from CVSZ but the counts as separate lists, so each list must be at least that
  // long. With 5 condensed variables and lists still empty because no closure was settled, this
  // stops the run; with no condensed variables it passes.
  if (K.ENDPTR.size() < S.CVSZ.size() || K.EXPTR.size() < S.CVSZ.size() || K.SHPTR.size() < S.CVSZ.size()) {
    internal_error("Main Program", "E-Expect closure counts of every condensed variable", E);
    return Outcome::Error;
  }
  FullSolutionArgs A;
  A.CUMCOL = X.CUMCOL.data();
  A.MMNROW = X.MMNROW;
  A.N = S.NROWS;
  A.MMSBT = X.MMSBT;
  A.NSUBTO = R.sw.NSUBTO;
  A.FULSOL = X.FULSOL.data();
  A.MBNCOL = X.MBNCOL;
  A.MSTSOL = X.MSTSOL.data();
  A.SHOCK = X.SHOCK.data();
  A.TSHOCK = X.TSHOCK;
  A.MMNCOL = X.MMNCOL;
  A.SHENV = X.SHENV.data();
  A.MMNST = X.MMNST;
  A.NUMST = X.NUMST;
  A.SSZ = X.SSZ.data();
  A.SZUB = X.SZUB.data();
  A.NUMVAR = T.NUMVC;
  A.VCST = &T.VCST;
  A.VNIN = T.VNIN.data();
  A.MMVSTN = T.MMVSTN;
  A.VSTN = T.VSTN.data();
  A.DSMRES = NOVEK.DSMRES;
  A.SIMRES = NOVEK.SIMRES.data();
  A.DBGOPT = R.sw.DBGOPT.data();
  A.KSTEP = L.KSTEP;
  A.NSTEP = L.NSTEP;
  A.KMSTSL = L.KMSTSL;
  A.XACUN = S.units.xac;
  A.XACOPN = file_flags().xac_opened;
  // Handed over by address, so KMPBU can set the solver's own flag directly. The extrapolation
  // instead gets a flag inside its accuracy state, which is carried over after the call.
  A.XACWRT = &solver_run().XACWRT;
  KMPBU(R.KBSCOL, C, A, E);
  return status(E);
}

Outcome to_variables(Start&, Run&, std::string& E) {
  ModelTables& T = model_tables();
  SSVFTS("f", T.NUMVC, T.VCST, E);
  return status(E);
}

Outcome read_back_values(Start& S, Run& R, RwTables& RT, std::string& E) {
  CvFiles F = cv_files(S, R);
  SSRWCV("r", "b", F, RT.T, RT.RDLNM, E);
  return status(E);
}

std::vector<Entry> backsolve_groups(Start& S) {
  using Driver = void (*)(BacksolveArgs&, std::string&);
  std::vector<Entry> groups;
  // The lambda takes the driver by value and S by reference: d changes with each turn of the loop,
  // while S must stay alive as long as the entries. The argument list is fetched when an entry
  // runs, not when the list is made. The order of the three is the call order.
  for (Driver d : {M00036, M00037, M00038})
    groups.push_back([&S, d](Run& R, std::string& E) {
      d(backsolve_args(S, R), E);
      return status(E);
    });
  return groups;
}

Outcome from_variables(Start&, Run&, std::string& E) {
  ModelTables& T = model_tables();
  SSVFTS("t", T.NUMVC, T.VCST, E);
  return status(E);
}

// Reads SIMRES, so it has to follow from_variables; run earlier, it would miss the backsolved
// values of this column.
Outcome gather(Start&, Run&, std::string& E) {
  ModelTables& T = model_tables();
  Rxinc5& X = RXINC5;
  KMCMPV(X.MMNST, X.NUMST, X.SSZ.data(), X.SZUB.data(), T.NUMVC, T.VCST, T.VNIN, T.MMVSTN, T.VSTN, NOVEK.DSMRES,
         NOVEK.SIMRES.data(), X.MBNCOL, X.FULSOL, E);
  return status(E);
}

Outcome movement(Start& S, Run& R, std::string& E) {
  Rxinc5& X = RXINC5;
  const LoopState& L = R.ls;
  KMSMV(X.MBNCOL, S.NCOLS, X.FULSOL, X.MVMAXC, X.MVMEAC, X.MVXTPC, X.MVSINT, L.SBLEN, L.NSTEP, L.KSTEPA, L.KMSTSL,
        L.KATTMP, E);
  return status(E);
}

Outcome extrapolate_column(Start& S, Run& R, std::string& E) {
  ModelTables& T = model_tables();
  Rxinc5& X = RXINC5;
  SolverRun& V = solver_run();
  const LoopState& L = R.ls;
  const FileFlagBlock& F = file_flags();
  const SolutionSetup& Q = S.solution;
  // The count given to KMPEXT is that of the names, so the sizes must cover it: 8 names with 7
  // sizes is refused here before anything is passed on.
  if (V.organise.BVCSIZ.size() < V.organise.BVCNAM.size()) {
    internal_error("Main Program", "E-Expect the Solution variables listed", E);
    return Outcome::Error;
  }
  // The accuracy state the extrapolation hands on, with the run's file
  // and its XAC-retained components.
  XacState& Z = S.xac;
  Z.XACUN = S.units.xac;
  Z.XACOPN = F.xac_opened;
  Z.RQF = S.method.ACCFIG;
  Z.XACSEL = Q.SVX;
  Z.SWKUN = S.units.swk;
  Z.MMLIST = X.MMLIST;
  Z.TSXLST = Q.TSXLST;
  Z.XACCNT = Q.SLXCNT;
  Z.SLXLST = Q.SLXLST;
  SimresPlacement P;
  P.MMNST = X.MMNST;
  P.NUMST = X.NUMST;
  P.SSZ = X.SSZ.data();
  P.SZUB = X.SZUB.data();
  P.NUMVAR = T.NUMVC;
  P.VCST = T.VCST;
  P.VNIN = T.VNIN.data();
  P.MMVSTN = T.MMVSTN;
  P.VSTN = T.VSTN.data();
  P.DSMRES = NOVEK.DSMRES;
  P.SIMRES = NOVEK.SIMRES.data();
  KMPEXT(L.RESPAS, 3, L.NPASS, L.KMSTSL, X.MBNCOL, X.TBCOL, R.sw.MSTSL, X.MMSBT, R.sw.NSUBTO, R.KBSCOL, X.MSTSOL,
         R.sw.MTHNAM, static_cast<int32_t>(V.organise.BVCNAM.size()), V.organise.BVCNAM, V.organise.BVCSIZ, T.BVTP,
         V.naming, V.NPLEV, R.sw.AUTACC, Z, L.KSUBIN, L.NSUBIN, X.MVXTPC, P, X.EXTSOL, X.PNDSOL, X.ENDSOL,
         S.units.pn_work, F.pn_work_opened, S.units.en_work, F.en_work_opened, E);
  // The flag is only ever raised. A column that writes nothing leaves a 1 set by an earlier column
  // or by full_solution.
  if (Z.XACWRT) V.XACWRT = 1;
  return status(E);
}

// Each hook holds S by reference and gets the run at the call, so S must outlive H. TABLES is kept
// as a function pointer and called only when the values are read back, so the tables need not be
// ready when the hooks are filled.
void fill_backsolve_hooks(Start& S, BacksolveHooks& H, RwTables& (*TABLES)(Start&, Run&)) {
  H.full_solution = [&S](Run& R, std::string& E) { return full_solution(S, R, E); };
  H.to_variables = [&S](Run& R, std::string& E) { return to_variables(S, R, E); };
  H.extrapolate = [&S](Run& R, std::string& E) { return extrapolate_column(S, R, E); };
  // Subtotals are numbered from the second column on: KBSCOL 2 is subtotal 1, KBSCOL 3 is subtotal
  // 2. Column 1 is the cumulative one, served by the next hook.
  H.subtotal_results = [&S](Run& R, std::string& E) { return subtotal_block(S, R, R.KBSCOL - 1, E); };
  H.cumulative_results = [&S](Run& R, std::string& E) { return cumulative_block(S, R, E); };
  H.read_values = [&S, TABLES](Run& R, std::string& E) { return read_back_values(S, R, TABLES(S, R), E); };
  H.groups = backsolve_groups(S);
  H.from_variables = [&S](Run& R, std::string& E) { return from_variables(S, R, E); };
  H.gather = [&S](Run& R, std::string& E) { return gather(S, R, E); };
  H.movement = [&S](Run& R, std::string& E) { return movement(S, R, E); };
  H.accumulate = [&S](Run& R, std::string& E) { return accumulate_column(S, R, E); };
}

}  // namespace novek::driver
