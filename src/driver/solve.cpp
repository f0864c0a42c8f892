// The solve of a step and what travels with it.
#include "driver/solve.h"

#include <algorithm>
#include <limits>
#include <span>

#include "cmdfile/runkinds.h"
#include "driver/startup.h"
#include "files/datarecords.h"
#include "files/headerarray/hafile.h"
#include "files/openseq.h"
#include "modules/lhsstore.h"
#include "modules/memprobe.h"
#include "modules/stores.h"
#include "multistep/accumulate.h"
#include "multistep/convergence.h"
#include "multistep/shocks.h"
#include "runctl/errors.h"
#include "runctl/messages.h"
#include "runctl/text.h"

namespace novek::driver {
namespace {

bool err(const std::string& E) { return is_error(E); }

// Room for the argument-set numbers of the condensed system's variables,
// one list in model order (the step solver builds it at every solve).
constexpr int32_t kCondensedSetRoom = 412;

size_t count(int32_t n) { return static_cast<size_t>(std::max(0, n)); }

// The names of the rows and columns of the system and of the Solution
// variables' components: the set elements packed set after set, the
// equations, and the argument sets of the condensed and Solution
// variables.
void name_tables(Start& S, SolverRun& V) {
  const ModelTables& T = model_tables();
  const Rxinc5& X = RXINC5;
  LabelTables& L = V.labels;
  L = LabelTables{};
  const int32_t ns = std::min<int32_t>(X.NUMST, static_cast<int32_t>(std::min(X.SSZ.extent(), X.STELST.extent())));
  for (int32_t s = 1; s <= ns; ++s) {
    L.STELST.push_back(X.STELST(s));
    L.SSZ.push_back(X.SSZ(s));
    if (X.STELST(s) != 'k' || s > X.ELAD.extent()) continue;
    for (int32_t k = 0; k < X.SSZ(s); ++k) {
      const int64_t at = int64_t{X.ELAD(s)} + k;
      L.STEL.push_back(at >= 1 && at <= RXINC3.STEL.extent() ? RXINC3.STEL(at) : std::string(12, ' '));
    }
  }
  L.sets = L.elements = ns > 0;
  L.NEQ = T.NUMEQ;
  L.EQNM = T.EQNM;
  L.ENIN = T.ENIN;
  L.EQST = T.EQST;
  L.ESTN = T.ESTN;
  L.equations = T.NUMEQ > 0 && T.EQNM.size() >= count(T.NUMEQ) && T.ENIN.size() >= count(T.NUMEQ) &&
                T.EQST.size() >= count(T.NUMEQ);
  // The variables of the condensed system in model order, with their
  // argument sets.
  size_t at = 0;
  bool whole = T.VNIN.size() >= count(T.NUMVC) && T.VCST.size() >= count(T.NUMVC);
  for (int32_t v = 1; whole && v <= T.NUMVC; ++v) {
    const int32_t nin = T.VNIN[static_cast<size_t>(v - 1)];
    if (nin < 0 || at + count(nin) > T.VSTN.size()) {
      whole = false;
      break;
    }
    if (T.VCST[static_cast<size_t>(v - 1)] == 'c') {
      L.VCNM.push_back(T.VCNM[static_cast<size_t>(v - 1)]);
      L.VNIN.push_back(nin);
      L.VSTN.insert(L.VSTN.end(), T.VSTN.begin() + static_cast<int64_t>(at),
                    T.VSTN.begin() + static_cast<int64_t>(at + count(nin)));
    }
    at += count(nin);
  }
  L.NVAR = static_cast<int32_t>(L.VCNM.size());
  L.variables = whole && L.NVAR == static_cast<int32_t>(S.CVNM.size());
  NamingTables& N = V.naming;
  N = NamingTables{};
  N.STTP = L.STELST;
  N.STSIZE = L.SSZ;
  N.STEL = L.STEL;
}

// The Solution variables' names for the component messages, once the
// organisation has listed them and the set-up counted their arguments.
void name_solution_variables(const Start& S, SolverRun& V) {
  NamingTables& N = V.naming;
  N.NVC = static_cast<int32_t>(V.organise.BVCNAM.size());
  N.VCNAME = V.organise.BVCNAM;
  N.VCNARG = S.solution.BVNIN;
  N.VCARGS = S.solution.BVSTN;
}

// The run's settings the solve takes once: the factorisation routines, the
// scaling and the model's identification.
void settle(Start& S, SolverRun& V) {
  if (V.settled) return;
  V.settled = 1;
  V.USE48 = S.OPT.use_ma48 ? 1 : 0;
  V.SCALEQ = S.method.SCALEQ ? 1 : 0;
  V.id = ModelId{S.files.MODEL, S.files.VERSION, S.files.IDENT};
  name_tables(S, V);
}

// The Solution file's description part, once per run (the step solver
// calls it at the first solve of the run).
void solution_setup(Start& S, Run& R, SolverRun& V, std::string& E) {
  ModelTables& T = model_tables();
  Rxinc5& X = RXINC5;
  ClosureRun& C = S.closure;
  SolutionSetup& A = S.solution;
  A.CM = &WQCM;
  A.MODEL = S.files.MODEL;
  A.VERSION = S.files.VERSION;
  A.IDENT = S.files.IDENT;
  A.NVAR = T.NUMVC;
  A.VCST = T.VCST;
  A.VNIN = &T.VNIN;
  A.MMVSTN = T.MMVSTN;
  A.VSTN = &T.VSTN;
  A.VCLB = &T.VCLB;
  A.VARSTA = &S.VARSTA;
  A.NBVC = static_cast<int32_t>(V.organise.BVCNAM.size());
  A.BVNAME = &V.organise.BVCNAM;
  A.BVSIZE = &V.organise.BVCSIZ;
  A.EXCNT = &C.EXPTR;
  A.ENDCNT = &C.ENDPTR;
  A.SHCNT = &C.SHPTR;
  A.TEXLST = X.TEXLST;
  A.TNDLST = X.TNDLST;
  A.TSHLST = X.TSHLST;
  A.EXLST = &X.EXLST.v;
  A.ENDLST = &X.ENDLST.v;
  A.SHLST = &X.SHLST.v;
  A.MMLIST = X.MMLIST;
  A.MMCOMP = X.MMCOMP;
  A.MBNCOL = X.MBNCOL;
  A.TSHOCK = X.TSHOCK;
  A.SHOCK = &X.SHOCK;
  A.CLSMOD = R.ls.CLSMOD;
  A.SCSHM = 0;
  A.AUTACC = R.sw.AUTACC;
  A.METHOD = R.sw.MTHNAM;
  A.NPASS = R.ls.NPASS;
  A.MSTSL.assign(R.sw.MSTSL.begin(), R.sw.MSTSL.end());
  A.NSUBIN = R.ls.NSUBIN;
  A.SSL = R.sw.SSL;
  A.NSUBTO = R.sw.NSUBTO;
  A.XACOPN = file_flags().xac_opened;
  A.SVX = S.OPT.SVX;
  A.U = C.U;
  if (S.files.MMRLI > 0) A.MMRECI = S.files.MMRLI;
  if (S.files.MMRLR > 0) A.MMRECR = S.files.MMRLR;
  if (S.files.MMRLCH > 0) A.MMRECC = S.files.MMRLCH;
  A.SLNUN = S.units.solution;
  A.SWKUN = S.units.swk;
  KMSSIM(A, E);
  if (err(E)) return;
  // The results lists the later phases read from the simulation store.
  auto keep = [](const std::vector<int32_t>& from, int32_t n, Store<int32_t>& to) {
    const size_t k = std::min({count(n), from.size(), static_cast<size_t>(to.extent())});
    std::copy_n(from.begin(), k, to.v.begin());
  };
  keep(A.CNDLST, A.TCNLST, X.CNDLST);
  keep(A.SLXLST, A.TSXLST, X.SLXLST);
  X.TCNLST = A.TCNLST;
  X.TSXLST = A.TSXLST;
  V.setup_done = 1;
  name_solution_variables(S, V);
}

// The right-hand sides of the solve (built from the stored columns when
// the submatrices did not form them).
void step_rhs(Start& S, Run& R, SolverRun& V, std::string& E) {
  ModelTables& T = model_tables();
  Rxinc5& X = RXINC5;
  Kmmnz& M = KMMNZ;
  const LoopState& L = R.ls;
  StepRhsArgs& A = V.rhs;
  A.KSTEPA = L.KSTEPA;
  A.STEPCT = L.KSTEP;
  A.NSTEP = L.NSTEP;
  A.KSUBIN = L.KSUBIN;
  A.NSUBIN = L.NSUBIN;
  A.KMSTSL = L.KMSTSL;
  A.NPASS = L.NPASS;
  A.MSTSL.assign(R.sw.MSTSL.begin(), R.sw.MSTSL.end());
  A.METHOD = R.sw.MTHNAM;
  A.AUTACC = R.sw.AUTACC;
  A.S = L.SUBBEG;
  A.L = L.SBLEN;
  A.STEPKD = L.NEWTMD;
  A.CLSMOD = L.CLSMOD;
  A.REUSE1 = L.STRHUS;
  A.DBGOPT = &R.sw.DBGOPT;
  A.SWKUN = S.units.swk;
  A.MMSHK = X.MMSHK;
  A.TSHOCK = X.TSHOCK;
  A.SHOCK = &X.SHOCK;
  A.NVAR = static_cast<int32_t>(S.CVNM.size());
  A.SHCNT = &S.closure.SHPTR;
  A.CVTP = T.CVTP;
  A.VNAMES = &S.CVNM;
  A.EQCOEF = &M.EQCOEF;
  A.EQROW = &M.EQROW;
  A.COLPTR = &X.COLPTR;
  A.MMNZ = M.MMNZ;
  A.MMNZ1 = M.MMNZ1;
  A.SHENV = &X.SHENV;
  A.MMNCOL = X.MMNCOL;
  A.NCOMP = S.NCOLS;
  A.NROW = S.NROWS;
  A.LDCUM = X.MMNROW;
  A.LDMST = X.MBNCOL;
  A.MMSBT = X.MMSBT;
  A.NSUBTO = R.sw.NSUBTO;
  A.CUMCOL = &X.CUMCOL;
  A.MSTSOL = &X.MSTSOL;
  RhsFromColumnsArgs& c = A.COLS;
  c.NUMCVC = A.NVAR;
  c.SIZES = &S.CVSZ;
  c.NUMROW = S.NROWS;
  c.SHCNT = &S.closure.SHPTR;
  c.TSHLST = X.TSHLST;
  c.MMLIST = X.MMLIST;
  c.SHLST = &X.SHLST.v;
  c.MMNZ1 = M.MMNZ1;
  c.EQCOEF = M.EQCOEF.data();
  c.MMNZ = M.MMNZ;
  c.EQROW = M.EQROW.data();
  c.NCOLPT = S.NCOLS + 1;
  c.COLPTR = X.COLPTR.data();
  c.MMCOMP = X.MMCOMP;
  c.CMPWK1 = &X.CMPWK1.v;
  A.VCSZ = &S.CVSZ;
  A.LABELS = &V.labels;
  KMSIM1(A, E);
}

// After the first solve of a pass: the whole-simulation shocks read back
// and shared over the steps of the pass, with the Newton shock added to a
// step that carries one.
void share_shocks(Start& S, Run& R, char KIND, std::string& E) {
  ModelTables& T = model_tables();
  Rxinc5& X = RXINC5;
  const LoopState& L = R.ls;
  WQREW(S.units.swk, E);
  if (err(E) || (KIND != 'u' && KIND != 'c')) return;
  POSFIL(S.units.swk, "SHOC", E);
  if (err(E)) return;
  int32_t n = 0;
  std::string key(4, ' ');
  float spare = 0.0f;
  const int32_t room = static_cast<int32_t>(X.SHOCK.extent());
  R1R1BD(S.units.swk, room, "MMSHK", room > 0 ? X.SHOCK.data() : &spare, 1, n, "    ", key, E);
  if (err(E)) return;
  if (n != X.TSHOCK) {
    internal_error("Main Program", "E-Number of shocks on the shock work file", E);
    return;
  }
  const std::vector<int32_t> steps(R.sw.MSTSL.begin(), R.sw.MSTSL.end());
  KMPSHK(S.units.swk, L.KSTEPA, L.KSTEP, L.NSTEP, L.KSUBIN, L.NSUBIN, static_cast<int32_t>(S.CVNM.size()),
         S.closure.SHPTR, T.CVTP, X.MMSHK, X.TSHOCK, X.SHOCK, L.NPASS, steps, L.KMSTSL, R.sw.MTHNAM, S.CVNM,
         R.sw.AUTACC, L.SUBBEG, L.SBLEN, static_cast<int32_t>(R.sw.DBGOPT.size()), R.sw.DBGOPT, E);
  if (err(E) || KIND != 'c') return;
  KMNWSH("add", static_cast<int32_t>(S.CVNM.size()), S.CVNM, S.closure.SHPTR, X.MMSHK, X.TSHOCK, X.SHOCK, E);
}

// The step solver's arguments from the run as it now stands.
void solver_args(Start& S, Run& R, SolverRun& V) {
  Rxinc5& X = RXINC5;
  Kmmnz& M = KMMNZ;
  LoopState& L = R.ls;
  StepSolverArgs& A = V.solver;
  A.EQCOEF = M.EQCOEF.data();
  A.EQROW = M.EQROW.data();
  A.EQCOL = M.EQCOL.data();
  A.EQNZ = &M.EQNZ;
  A.MMNZ = M.MMNZ;
  A.MMNZ1 = M.MMNZ1;
  A.MMNZ48 = std::min(M.MMNZ, M.MMNZ1);
  A.COLPTR = X.COLPTR.data();
  A.MMNCOL = X.MMNCOL;
  A.NUMROW = S.NROWS;
  A.NUMCOL = S.NCOLS;
  A.MMNROW = X.MMNROW;
  A.CUMCOL = X.CUMCOL.data();
  A.MBNCOL = X.MBNCOL;
  A.MSTSOL = X.MSTSOL.data();
  A.MMSBT = X.MMSBT;
  A.NSUBTO = R.sw.NSUBTO;
  A.RHS = X.RHS.data();
  A.RSCAL = X.RSCAL.data();
  A.CSCAL = X.CSCAL.data();
  A.ITREFY = X.ITREFY.data();
  A.ITREFR = X.ITREFR.data();
  A.ITRFAR = X.ITRFAR.data();
  A.ITRFDR = X.ITRFDR.data();
  A.IKEEP1 = X.IKEEP1.data();
  A.DKEEP1 = X.DKEEP1;
  A.IWW = X.IWW.data();
  A.SIMRW = X.SIMRW.data();
  A.DSIMRW = X.DSIMRW;
  A.NUMCVC = static_cast<int32_t>(S.CVNM.size());
  A.NAMES = &S.CVNM;
  A.SIZES = &S.CVSZ;
  A.ENDCNT = &S.closure.ENDPTR;
  A.MMLIST = X.MMLIST;
  A.TNDLST = X.TNDLST;
  A.ENDLST = &X.ENDLST.v;
  A.MMCOMP = X.MMCOMP;
  A.CMPWK1 = &X.CMPWK1.v;
  A.TABLES = &V.labels;
  A.VARTAB = &model_tables();
  A.MMDCSN = kCondensedSetRoom;
  A.USE48 = &V.USE48;
  A.SCALEQ = &V.SCALEQ;
  A.CLSMOD = L.CLSMOD;
  A.AUTACC = R.sw.AUTACC;
  A.KIND = L.NEWTMD;
  A.KSTEP = L.KSTEP;
  A.NSTEPS = L.NITERC;
  A.NATT = L.KATTMP;
  A.KSUBIN = L.KSUBIN;
  A.NSUBIN = L.NSUBIN;
  A.KSTEPA = L.KSTEPA;
  A.KMSTSL = L.KMSTSL;
  A.NPASS = L.NPASS;
  A.MNZANO = L.MNZANO;
  A.U = S.closure.U;
  A.REUSE = S.OPT.reuse_pivots;
  A.REFINE = S.OPT.iterative_refinement;
  A.WARN = S.OPT.warn_how_well;
  A.CPU = R.sw.CPUOPT;
  A.DBGOPT = R.sw.DBGOPT.data();
  A.PWKUN = S.units.pwk;
  A.PWKOPN = &file_flags().pwk_opened;
  A.OLDLU = S.units.lu_read;
  A.USELU = &S.closure.LUINUS;
  A.USOEBC = R.sw.USOEBC;
  A.MODEL = &V.id;
  A.FSTREU = L.STRHUS;
  A.SHSTRD = L.STRHRD;
  A.EWKUN = S.units.ewk;
  A.STRHNZ = L.STRHNZ;
  A.EQUNIT = S.units.equations;
  A.MMCOMP_EQ = X.MMCOMP;
  A.NEWLU = S.units.lu_new;
  A.NEWLUF = &file_flags().lu_new_opened;
  A.ENDRUN = &R.sw.SHKOFF;
  A.MNZRDO = &L.MNZRDO;
  A.NWMNZ = &V.NWMNZ;
  A.NWMNZ1 = &V.NWMNZ1;
  A.BIGMNZ = &S.MINMNZ;
  A.BIGMNZ1 = &S.MINMZ1;
  A.KMSSIM = [&S, &R, &V](std::string& E) { solution_setup(S, R, V, E); };
  A.KMSIM1 = [&S, &R, &V](std::string& E) { step_rhs(S, R, V, E); };
  A.SHARE = [&S, &R](char KIND, std::string& E) { share_shocks(S, R, KIND, E); };
}

// The solution vectors' names and sizes are known once the organisation
// has listed the Solution variables.
bool solution_tables_ready(const SolverRun& V, const Store<float>& a) {
  return !V.organise.BVCSIZ.empty() && a.extent() > 0;
}

}  // namespace

SolverRun& solver_run() {
  static SolverRun V;
  return V;
}

void reset_solver_run() { solver_run() = SolverRun{}; }

Outcome solve_step(Start& S, Run& R, std::string& E) {
  SolverRun& V = solver_run();
  settle(S, V);
  solver_args(S, R, V);
  OrganiseArgs& O = V.organise;
  O.T = &model_tables();
  O.SOLVER = &V.solver;
  O.LABELS = &V.labels;
  O.SUBMAT = R.ls.DODATA;
  O.EQFILE = R.sw.NEWEQF;
  O.EQUNIT = S.units.equations;
  O.EQWRIT = &file_flags().equations_complete;
  O.DOSIM = R.sw.DOSIM;
  O.NEWTON = R.sw.NEWTON;
  O.OVFUN = S.units.e2k;
  O.NUMCVC = model_tables().NCVTP;
  O.NUMBVC = model_tables().NBVTP;
  O.VCSZ = &S.VCSZ;
  O.EQSZ = &S.EQSZ;
  O.ID = V.id;
  if (S.files.MMRLI > 0) O.SIZES.ints = S.files.MMRLI;
  if (S.files.MMRLR > 0) O.SIZES.reals = S.files.MMRLR;
  if (S.files.MMRLCH > 0) O.SIZES.chars = S.files.MMRLCH;
  O.ROWPTR = RXINC5.ROWPTR.data();
  O.XACWRT = &V.XACWRT;
  // The step's full solution, dumped on the Extrapolation Accuracy file
  // under debug option 1.
  O.FULSOL = RXINC5.FULSOL.data();
  O.NFULSOL = RXINC5.FULSOL.extent();
  O.SHCNT = &S.closure.SHPTR;
  O.XACUN = S.units.xac;
  O.XACOPN = file_flags().xac_opened;
  SSEQB(O, E);
  if (err(E)) return Outcome::Error;
  if (V.naming.NVC == 0 && !O.BVCNAM.empty()) name_solution_variables(S, V);
  return Outcome::GoOn;
}

Outcome enlarge_store(Start&, Run& R, std::string& E) {
  SolverRun& V = solver_run();
  if (R.sw.debug(95)) {
    float mb = 0.0f;
    WQHMEM("before reallocation of MMNZ,MMNZ1", mb, E);
    if (err(E)) return Outcome::Error;
  }
  // A request within the store as it stands is left alone (the loops stop
  // after a few redos that do not enlarge it); otherwise the store keeps its
  // capacities' order (MMNZ, the row numbers, never above MMNZ1) and never
  // shrinks.
  if (V.NWMNZ <= KMMNZ.MMNZ && V.NWMNZ1 <= KMMNZ.MMNZ1) return Outcome::GoOn;
  // A factorisation that runs out of room reports the length it had reached,
  // hardly more than the store it had; the store would grow by the margin
  // alone and every redo would build the equations and factorise again. A
  // capacity that must grow therefore at least doubles. The room given does
  // change the factors: with less of it the factorisation compresses its
  // store more often and may choose other pivots, so the results of a run
  // depend slightly on the store it ends with, and the closing advice
  // (raised to what the factorisation reported in the doubled store) may ask
  // for more than a run needs.
  const auto grow = [](int32_t want, int32_t have) {
    if (want <= have) return have;
    const int64_t twice = std::min<int64_t>(2 * static_cast<int64_t>(have), std::numeric_limits<int32_t>::max());
    return static_cast<int32_t>(std::max<int64_t>(want, twice));
  };
  const int32_t mnz = grow(V.NWMNZ, KMMNZ.MMNZ), mnz1 = std::max(grow(V.NWMNZ1, KMMNZ.MMNZ1), mnz);
  ALLMNZ("e", mnz, mnz1, E);
  if (err(E)) return Outcome::Error;
  if (R.sw.debug(95)) {
    float mb = 0.0f;
    WQHMEM("after reallocation of MMNZ,MMNZ1", mb, E);
    if (err(E)) return Outcome::Error;
  }
  return Outcome::GoOn;
}

Outcome check_convergence(Start& S, Run& R, std::string& E) {
  SolverRun& V = solver_run();
  Rxinc5& X = RXINC5;
  const LoopState& L = R.ls;
  KMCRMV(R.sw.AUTACC, L.SUBACC, R.minimum_length, L.NSUBIN, L.KSUBIN, L.SUBBEG, L.SBLEN,
         static_cast<int32_t>(V.organise.BVCNAM.size()), V.organise.BVCNAM, V.organise.BVCSIZ, X.MBNCOL,
         S.NCOLS, X.MVMAXC, X.MVMEAP, X.MVMEAC, X.MVSINT, X.MVXTPC, E);
  return err(E) ? Outcome::Error : Outcome::GoOn;
}

Outcome convergence_warning(Start& S, Run&, std::string& E) {
  SolverRun& V = solver_run();
  Rxinc5& X = RXINC5;
  if (!solution_tables_ready(V, X.MVSINT)) return Outcome::GoOn;
  KMWMVE(static_cast<int32_t>(V.organise.BVCNAM.size()), V.organise.BVCNAM, V.organise.BVCSIZ, X.MBNCOL,
         S.NCOLS, X.MVSINT, E);
  return err(E) ? Outcome::Error : Outcome::GoOn;
}

Outcome accumulate_column(Start&, Run& R, std::string& E) {
  SolverRun& V = solver_run();
  Rxinc5& X = RXINC5;
  const LoopState& L = R.ls;
  KMCBSL(X.MBNCOL, X.TBCOL, 3, X.MSTSOL, L.KMSTSL, X.FULSOL, X.LSTSOL,
         static_cast<int32_t>(V.organise.BVCNAM.size()), V.organise.BVCSIZ, model_tables().BVTP, V.organise.BVCNAM,
         V.naming, R.sw.MTHNAM, L.KSTEPA, L.KSTEP, L.NSTEP, 0, V.NPLEV, X.MMSBT, R.sw.NSUBTO, R.KBSCOL, E);
  return err(E) ? Outcome::Error : Outcome::GoOn;
}

}  // namespace novek::driver
