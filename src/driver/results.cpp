// The end of a subinterval and of a simulation.
#include "driver/results.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "cmdfile/runkinds.h"
#include "files/datarecords.h"
#include "files/headerarray/modelinfo.h"
#include "files/openseq.h"
#include "linsys/residual.h"
#include "modules/stores.h"
#include "multistep/autoacc.h"
#include "multistep/levels.h"
#include "multistep/results.h"
#include "multistep/updex.h"
#include "runctl/constants.h"
#include "runctl/errors.h"
#include "runctl/names.h"
#include "runctl/text.h"

namespace novek::driver {
namespace {

constexpr const char* kMain = "Main Program";
constexpr float kNoLevel = 1.0e10f;  // the value of a component without levels values

bool err(const std::string& E) { return is_error(E); }

// The Solution variables of the run's Solution file set-up; an internal
// error when no solve has set it up.
bool solution_vars(Start& S, std::string& E) {
  // A negative NBVC counts as zero here. The tests for null and size have to come first, because
  // block dereferences BVSIZE without looking again; every function that calls block therefore
  // calls this one beforehand.
  const SolutionSetup& Q = S.solution;
  const size_t n = static_cast<size_t>(std::max(Q.NBVC, 0));
  if (Q.BVSIZE && Q.BVNAME && Q.BVSIZE->size() >= n && Q.BVNAME->size() >= n && Q.CNDCNT.size() >= n) return true;
  internal_error(kMain, "E-Expect the Solution file set up", E);
  return false;
}

// Returns 0 when the lookup leaves nothing, so the value means something only after the caller has
// tested E.
int32_t record_length(std::string& E) {
  int32_t mmrlr = 0;
  WQBNF1("mmrlr", mmrlr, E);
  return mmrlr;
}

// One results block of the Solution file from SOURCE.
void block(Start& S, std::span<const float> source, char kind, const char* tag, int32_t nsteps,
           const std::string& method, int32_t nsep, int32_t& counter, std::string& E) {
  // Returns nothing: a failure is known from E alone, and callers that go on to further work test
  // it. The counter is taken by reference, so what the writer does to it reaches the caller's
  // variable.
  Rxinc5& X = RXINC5;
  SolutionSetup& Q = S.solution;
  const int32_t mmrlr = record_length(E);
  if (err(E)) return;
  KMWCNS(S.units.solution, X.MBNCOL, source, Q.NBVC, *Q.BVSIZE, X.MMLIST, Q.CNDCNT, Q.TCNLST, Q.CNDLST, X.DSIMRW,
         X.SIMRW, X.MMCOMP, X.CMPWK1.v, X.CMPWK3.v, mmrlr, S.units.swk, 0, kind, tag, nsteps, method, nsep,
         counter, E);
}

// INDEX counts from zero. A column that does not fit whole gives an empty span instead of a short
// one: with MBNCOL 5 and an extent of 12, index 1 covers elements 5 to 9, while index 2 would end
// at 15 and comes back empty. The product is formed in 64 bits so that large stores do not
// overflow it.
std::span<const float> column(const Store<float>& A, int64_t MBNCOL, int64_t index) {
  const int64_t from = MBNCOL * index;
  if (from < 0 || from + MBNCOL > A.extent()) return {};
  return std::span<const float>(A.v.data() + from, static_cast<size_t>(MBNCOL));
}

// False, after an internal error, when a source column does not lie
// within its array.
bool have(std::span<const float> s, std::string& E) {
  // With MBNCOL 0 an empty span is the correct column, so it must not be taken for a failed
  // lookup.
  if (!s.empty() || RXINC5.MBNCOL == 0) return true;
  internal_error(kMain, "E-Solution arrays too small", E);
  return false;
}

}  // namespace

// Returns GoOn even when KMCEPS has put an error in E; as for every phase entry, the error text
// counts whatever the outcome says.
Outcome extrapolation_open(Start& S, Run& R, std::string& E) {
  const FileFlagBlock& F = file_flags();
  if (!F.pn_work_opened) return Outcome::GoOn;
  Rxinc5& X = RXINC5;
  KMCEPS(X.MBNCOL, X.PNDSOL, S.units.en_work, S.units.pn_work, F.en_work_opened, F.pn_work_opened, X.TBCOL,
         R.sw.NSUBTO, R.sw.AUTACC, 0, R.ls.KSUBIN, E);
  return Outcome::GoOn;
}

Outcome step_solution(Start& S, Run& R, std::string& E) {
  if (!solution_vars(S, E)) return Outcome::Error;
  Rxinc5& X = RXINC5;
  // Column 1 of the pass's plane of the cumulative solutions.
  const int64_t plane = (static_cast<int64_t>(X.MMSBT) + 1) * (R.ls.KMSTSL - 1);
  // A plane holds MMSBT + 1 columns and KMSTSL counts from 1. With MMSBT 2 and KMSTSL 3 the index
  // is 3 * 2 = 6, the first column of the third plane.
  const std::span<const float> s = column(X.MSTSOL, X.MBNCOL, plane);
  if (!have(s, E)) return Outcome::Error;
  // Labelled with the pass's step count: a Gragg pass ends with one
  // step more than its count (the smoothing step), which the label does
  // not count.
  block(S, s, R.sw.SSL, "STLS", R.ls.NSTEP, R.sw.MTHNAM, R.ls.NPASS, R.SUBNO, E);
  return Outcome::GoOn;
}

Outcome cumulative_block(Start& S, Run& R, std::string& E) {
  if (!solution_vars(S, E)) return Outcome::Error;
  Rxinc5& X = RXINC5;
  const std::span<const float> s = column(X.ENDSOL, X.MBNCOL, 0);
  if (!have(s, E)) return Outcome::Error;
  // The block writer needs a counter to refer to, but this block keeps no running number, unlike
  // the step solutions, which pass SUBNO of the run.
  int32_t unused = 0;
  block(S, s, R.sw.SSL, "CUMS", R.ls.KSTEPA, R.sw.MTHNAM, R.ls.NPASS, unused, E);
  // Set after a write without error, so a failed block does not count as results on the Solution
  // file.
  if (!err(E)) R.sw.SOLWRT = 1;
  return Outcome::GoOn;
}

// K selects the subtotal's description and list, not its values: these come from the first column
// of ENDSOL whatever K is. The caller must therefore have read the end solution of subtotal K into
// ENDSOL just before.
Outcome subtotal_block(Start& S, Run& R, int32_t k, std::string& E) {
  if (!solution_vars(S, E)) return Outcome::Error;
  Rxinc5& X = RXINC5;
  ModelTables& T = model_tables();
  SolutionSetup& Q = S.solution;
  int64_t total = 0;
  INTTOT(Q.NBVC, Q.CNDCNT, total, E);
  if (err(E)) return Outcome::Error;
  const int32_t mmrlr = record_length(E);
  if (err(E)) return Outcome::Error;
  // At least one element, even when there are no Solution variables.
  std::vector<int32_t> counts(static_cast<size_t>(std::max(Q.NBVC, 1)), 0);
  std::string desc(77, ' ');
  KMRWSB(T.MMNVC, T.NUMVC, T.VCST, T.NCVTP, Q.NBVC, Q.NBVC, X.MMLIST, k, R.sw.NSUBTO, static_cast<int32_t>(total),
         file_flags().subtotals_work_opened, S.units.subtotals_work, S.units.solution, mmrlr, counts, X.SBLIST.v, desc,
         E);
  if (err(E)) return Outcome::Error;
  const std::span<const float> s = column(X.ENDSOL, X.MBNCOL, 0);
  if (!have(s, E)) return Outcome::Error;
  int32_t number = k;
  block(S, s, 'S', "STLS", 0, " ", R.sw.NSUBTO, number, E);
  return Outcome::GoOn;
}

// Most tables go in as pointers to the shared stores, so they must stay in place until KMUDEX has
// finished. The scalars are copies of this moment, which is why the arguments are filled again
// before each update.
bool updex_args(Start& S, Run& R, UpdexArgs& A, std::string& E) {
  Rxinc5& X = RXINC5;
  ModelTables& T = model_tables();
  A.CALLER = "km";
  A.AXSUN = S.units.axs;
  A.PASSUN = {S.files.SPARE[0], S.files.SPARE[1], S.files.SPARE[2]};
  A.OUTUN = S.files.SPARE[3];
  A.NPASS = R.ls.NPASS;
  A.MSTSL.assign(R.sw.MSTSL.begin(), R.sw.MSTSL.end());
  A.MMNST = X.MMNST;
  A.SSZ = &X.SSZ;
  A.ELAD = &X.ELAD;
  A.STNM = &X.STNM;
  A.STELST = &X.STELST;
  A.MMEL = RXINC3.MMEL;
  A.STEL = &RXINC3.STEL;
  A.NUMCS = T.NUMCS;
  A.CSNM = &T.CSNM;
  A.TABLES = &T;
  A.MMNFL = X.MMNFL;
  A.NFILE = T.NUMFL;
  A.AFN = &X.AFN;
  A.AFS = &X.AFS;
  A.FLRLS = &X.FLRLS;
  A.FLUDST = &X.FLUDST;
  A.FLLNAM = &X.FLLNAM;
  A.FLUDH1 = &X.FLUDH1;
  A.NUMRD = T.NUMRD;
  A.RDTXOR = &T.RDTXOR;
  A.RDLNAM = &S.RDLNM;
  A.RUX = &X.RUX;
  A.IUX = &X.IUX;
  A.MMRECL = record_length(E);
  // A false return leaves A partly filled, with the fields below still holding their earlier
  // values.
  if (err(E)) return false;
  A.METHOD = R.sw.MTHNAM;
  A.ECHO1 = R.ls.ECHO1;
  A.KSUBIN = R.ls.KSUBIN;
  A.NSUBIN = R.ls.NSUBIN;
  A.PROGID = program_title();
  A.TERMDT = S.data.TRMDAT;
  A.STFLAG = 1;
  A.TXTOPT = 0;
  A.KEEPPF = R.sw.SUP;
  A.SUIFLG = S.data.SUI;
  A.SUINAM = S.FINAME;
  A.RQF = S.OPT.RQF;
  A.AUTACC = R.sw.AUTACC;
  A.RTUPD = S.method.RTUPD;
  A.L = R.ls.SBLEN;
  A.LMIN = S.method.MINSUB;
  A.MINSFL = S.method.MSFAIL;
  A.DBGOPT = R.sw.DBGOPT;
  A.RANGOK = R.ls.UPDRNG;
  return true;
}

Outcome extrapolated_update(Start& S, Run& R, std::string& E) {
  UpdexArgs& A = S.updex;
  if (!updex_args(S, R, A, E)) return Outcome::Error;
  KMUDEX(A, E);
  // The range flag went in through updex_args and is carried back here, so that accuracy sees what
  // the update found.
  R.ls.UPDRNG = A.RANGOK;
  return Outcome::GoOn;
}

Outcome accuracy(Start& S, Run& R, std::string& E) {
  Rxinc5& X = RXINC5;
  LoopState& L = R.ls;
  const MethodSettings& M = S.method;
  const FileFlagBlock& F = file_flags();
  // NCODE and NFIG are read from the arguments that extrapolated_update left in S.updex, so that
  // update has to run before this judgement.
  const UpdexArgs& U = S.updex;
  const XacState& Z = S.xac;
  int32_t accepted = 0, stop = 0;
  KMACOK(L.KSUBIN, M.ACCCRI, M.ACCFIG, M.ACCPER, L.SUBBEG, L.SBLEN, L.SUBEND, 18, U.NCODE, Z.NCODE, 20, U.NFIG,
         Z.NFIGL, X.MBNCOL, X.TBCOL, X.ENDSOL, X.PNDSOL, static_cast<int32_t>(R.sw.DBGOPT.size()), R.sw.DBGOPT,
         F.xac_opened, S.units.xac, L.UPDRNG, M.MINSUB, M.MSFAIL, accepted, stop, R.sw.NSUBTO, S.units.pn_work,
         F.pn_work_opened, S.units.en_work, F.en_work_opened, R.accuracy_history, E);
  // Both flags start at 0 and are stored whatever E holds, replacing those of the previous
  // attempt.
  L.SUBACC = accepted;
  R.minimum_length = stop;
  return Outcome::GoOn;
}

Outcome results(Start& S, Run& R, std::string& E) {
  Rxinc5& X = RXINC5;
  ModelTables& T = model_tables();
  const RunSwitches& W = R.sw;
  if (W.AUTACC) {
    if (W.NSUBTO == 0) {
      // Both tests are needed: cumulative_block returns GoOn even when writing the block left an
      // error in E.
      if (cumulative_block(S, R, E) == Outcome::Error || err(E)) return Outcome::Error;
    } else {
      // The end solutions hold the subtotal columns first and the
      // cumulative column last.
      WQREW(S.units.en_work, E);
      if (err(E)) return Outcome::Error;
      // Each read replaces the contents of ENDSOL, and its record is written out before the next
      // read. With NSUBTO 2, rounds 1 and 2 write subtotals and round 3 the cumulative block.
      // Ending on the cumulative record also leaves it in ENDSOL for the levels work below.
      for (int32_t k = 1; k <= W.NSUBTO + 1; ++k) {
        int32_t n = 0;
        std::string key(4, ' ');
        R1R1BD(S.units.en_work, static_cast<int32_t>(X.ENDSOL.extent()), "MBNCOL", X.ENDSOL.data(), 1, n, "    ",
               key, E);
        if (err(E)) return Outcome::Error;
        if (k <= W.NSUBTO) {
          if (subtotal_block(S, R, k, E) == Outcome::Error || err(E)) return Outcome::Error;
        } else if (cumulative_block(S, R, E) == Outcome::Error || err(E)) {
          return Outcome::Error;
        }
      }
    }
  }
  if (W.LEVWNT) {
    if (!solution_vars(S, E)) return Outcome::Error;
    const SolutionSetup& Q = S.solution;
    KMFNLV(T.MMNVC, T.NUMVC, S.VCSZ, T.VCST, T.VCLV, Q.NBVC, T.BVTP, X.MBNCOL, X.ENDSOL, X.LEVRES, X.LEVOK,
           X.MMLVAL, X.PRELEV, X.PSTLEV, kNoLevel, E);
    if (err(E)) return Outcome::Error;
    for (int32_t k = 1; k <= 3; ++k) {
      const std::span<const float> s = column(X.LEVRES, X.MBNCOL, k - 1);
      if (!have(s, E)) return Outcome::Error;
      // A copy, since block takes its counter by reference and a change to k would disturb the
      // loop.
      int32_t level = k;
      block(S, s, 'L', "STLV", 0, " ", 3, level, E);
      if (err(E)) return Outcome::Error;
    }
    // The levels flags of the Solution variables, as the first real step
    // took the levels values.
    if (S.LEVFLG.size() < static_cast<size_t>(std::max(Q.NBVC, 0))) {
      internal_error(kMain, "E-Expect the levels flags of the Solution variables", E);
      return Outcome::Error;
    }
    std::vector<std::string> available;
    // Makes a one-character string of each flag, the form WRLSL4 is given; the size check above
    // keeps the index within LEVFLG.
    for (int32_t v = 0; v < Q.NBVC; ++v) available.emplace_back(1, S.LEVFLG[static_cast<size_t>(v)]);
    WRLSL4(S.units.solution, Q.NBVC, available, X.MBNCOL, X.TBCOL, X.ENDSOL.v, X.MMLVAL, X.TLVAL, X.PRELEV.v,
           X.PSTLEV.v, E);
    if (err(E)) return Outcome::Error;
  }
  if (W.DOSIM) {
    std::vector<std::string> types;
    // A type beyond the end of BVTP is written as a blank, so the list always has NBVTP entries.
    for (int32_t v = 0; v < T.NBVTP; ++v)
      types.emplace_back(1, static_cast<size_t>(v) < T.BVTP.size() ? T.BVTP[static_cast<size_t>(v)] : ' ');
    WRVCTP(S.units.solution, T.NBVTP, types, E);
    if (err(E)) return Outcome::Error;
  }
  // Everything the simulation writes to the Solution file and the
  // Extrapolation Accuracy file is there: both are kept at the end.
  FileFlagBlock& F = file_flags();
  // Reached only when no step above returned an error; an early return leaves both completion
  // flags as they were.
  F.solution_complete = 1;
  if (F.xac_opened) F.xac_complete = 1;
  return Outcome::GoOn;
}

void equations_report(Start& S, Run& R, std::string& E) {
  // SOLVE_COUNTS is shared state, so the count reported is whatever it holds when this is called,
  // after the solves.
  if (!R.sw.DOSIM || !S.OPT.warn_how_well) return;
  PDRENS(SOLVE_COUNTS.NOTSAT, E);
}

}  // namespace novek::driver
