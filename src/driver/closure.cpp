// The closure block's routines.
#include "driver/closure.h"

#include <algorithm>
#include <span>

#include "closure_shocks/info.h"
#include "driver/startup.h"
#include "files/headerarray/modelinfo.h"
#include "files/openseq.h"
#include "host/hostfile.h"
#include "modules/stores.h"
#include "runctl/errors.h"
#include "runctl/text.h"
#include "runctl/textutil.h"

namespace novek::driver {
namespace {

bool err(const std::string& E) { return is_error(E); }

// A negative number counts as 0; cast directly, -1 would become an enormous size.
size_t count(int32_t n) { return static_cast<size_t>(std::max(0, n)); }

// The lists of the condensed variables sized to their number, once.
void size_lists(Start& S) {
  // Every routine of the block calls this first, yet lists that already have the right size are
  // left alone. That is how the counts made by settle_closure survive into read_shocks and
  // set_up_subtotals. A changed number of variables resets the list to zeros or blanks.
  ClosureRun& C = S.closure;
  const size_t n = S.CVNM.size();
  for (std::vector<int32_t>* v : {&C.EXPTR, &C.ENDPTR, &C.SHPTR, &C.SBPTR})
    if (v->size() != n) v->assign(n, 0);
  if (C.OLDNAM.size() != n) C.OLDNAM.assign(n, std::string(15, ' '));
  if (C.OLDSIZ.size() != n) C.OLDSIZ.assign(n, 0);
}

// A view without ownership: it holds only until the store's vector is resized, so take it anew for
// each call.
std::span<char> chars(Store<char>& s) { return std::span<char>(s.v.data(), s.v.size()); }

// The largest of the three pass counts and NITER, and at least 1: counts 2, 4, 6 with NITER 1 give
// 6, and all zeros give 1.
int32_t most_steps(const Run& R) {
  return std::max({R.sw.MSTSL[0], R.sw.MSTSL[1], R.sw.MSTSL[2], R.ls.NITER, 1});
}

}  // namespace

// Fills the argument block kept in C.start, runs KMEN and spreads the results to the units, the
// switches and the argument tables. Must succeed before read_shocks, which needs those tables.
Outcome settle_closure(Start& S, Run& R, std::string& E) {
  ClosureRun& C = S.closure;
  Rxinc5& X = RXINC5;
  size_lists(S);
  // Sized before the span over it is taken below; assigning it again afterwards could leave that
  // span pointing at freed memory.
  C.WORK2.assign(count(X.MMNCOL), ' ');
  ClosureStart& K = C.start;
  K.NVAR = static_cast<int32_t>(S.CVNM.size());
  K.VARNAM = &S.CVNM;
  K.VARSIZ = &S.CVSZ;
  K.NROWS = S.NROWS;
  K.MODEL = S.files.MODEL;
  K.VERSION = S.files.VERSION;
  K.IDENT = &S.files.IDENT;
  K.USOEBC = R.sw.USOEBC;
  K.DOSIM = R.sw.DOSIM;
  K.MT = &model_tables();
  K.MMLIST = X.MMLIST;
  K.MMCOMP = X.MMCOMP;
  K.MMNCOL = X.MMNCOL;
  K.CM = &WQCM;
  K.CLUNIT = &C.CLUNIT;
  K.SAVEUN = &C.SAVEUN;
  K.EXPTR = &C.EXPTR;
  K.ENDPTR = &C.ENDPTR;
  K.TEXLST = &X.TEXLST;
  K.EXLST = &X.EXLST.v;
  K.TNDLST = &X.TNDLST;
  K.ENDLST = &X.ENDLST.v;
  K.SBSET1 = chars(X.SBSET1);
  K.WORK2 = std::span<char>(C.WORK2.data(), C.WORK2.size());
  K.CMPWK1 = &X.CMPWK1.v;
  K.CMPWK2 = &X.CMPWK2.v;
  K.SHOCK = &X.SHOCK.v;
  K.MMSHK = X.MMSHK;
  K.OLDNAM = &C.OLDNAM;
  K.OLDSIZ = &C.OLDSIZ;
  KMEN(K, E);
  // Leaving here keeps the argument tables unset on a first call, and read_shocks recognises that
  // by the null VCNM.
  if (err(E)) return Outcome::Error;
  C.LUINUS = K.LUINUS;
  C.FILEOPEN = K.FILEOPEN;
  if (K.FILEOPEN) { S.units.lu_new = C.SAVEUN; file_flags().lu_new_opened = 1; }
  if (K.LUINUS) S.units.lu_read = C.CLUNIT;
  C.U = K.U;
  // The end of the run is passed on through the switch, while the outcome is still GoOn; the
  // caller has to look at SHKOFF.
  if (K.ENDRUN) R.sw.SHKOFF = 1;
  // The closure variables' argument tables, for the shock and subtotal
  // statements.
  C.args.NVAR = K.NVAR;
  C.args.VCNM = &S.CVNM;
  C.args.VSIZE = &S.CVSZ;
  // These two point into C.start itself, so that block must stay in place as long as the tables
  // are used. A copied ClosureRun would have tables that still refer to the original.
  C.args.VNIN = &K.CVNIN;
  C.args.VSTN = &K.CVSTN;
  return Outcome::GoOn;
}

Outcome read_shocks(Start& S, Run& R, std::string& E) {
  ClosureRun& C = S.closure;
  Rxinc5& X = RXINC5;
  size_lists(S);
  // VCNM is set only at the end of a successful settle_closure, so null means that no closure was
  // settled and the tables hold nothing to work with.
  if (C.args.VCNM == nullptr) {
    // The shocks of a run whose closure part did not settle a closure.
    internal_error("Main Program", "E-Expect SZENDN true", E);
    return Outcome::Error;
  }
  ShockSetup H;
  H.NVAR = static_cast<int32_t>(S.CVNM.size());
  H.VARNAM = &S.CVNM;
  H.VARSIZ = &S.CVSZ;
  H.VARTYP = model_tables().CVTP;
  H.MMLIST = X.MMLIST;
  H.EXPTR = &C.EXPTR;
  H.TEXLST = X.TEXLST;
  H.EXLST = &X.EXLST.v;
  H.SHPTR = &C.SHPTR;
  H.TSHLST = &X.TSHLST;
  H.SHLST = &X.SHLST.v;
  H.MMSHK = X.MMSHK;
  H.TSHOCK = &X.TSHOCK;
  H.SHOCK = &X.SHOCK.v;
  H.SHKUN = &C.SHKUN;
  H.BGSET1 = chars(X.BGSET1);
  H.SBSET1 = chars(X.SBSET1);
  H.MMCOMP = X.MMCOMP;
  H.CMPWK1 = &X.CMPWK1.v;
  H.CM = &WQCM;
  H.T = &C.args;
  H.NONEOK = S.OPT.none_exogenous_ok;
  H.SWKUN = S.units.swk;
  H.SZENDN = R.data.SZENDN;
  H.NITER = R.ls.NITER;
  H.NPASS = R.ls.NPASS;
  H.NSTEPS = most_steps(R);
  // Set only when a positive value was given; otherwise the value ShockSetup starts with stands.
  if (S.files.MMRLR > 0) H.MMRECL = S.files.MMRLR;
  H.DEBUG = &R.sw.DBGOPT;
  H.DOSIM = R.sw.DOSIM;
  KMSHK(H, E);
  return err(E) ? Outcome::Error : Outcome::GoOn;
}

Outcome set_up_subtotals(Start& S, Run& R, std::string& E) {
  ClosureRun& C = S.closure;
  Rxinc5& X = RXINC5;
  size_lists(S);
  // Scratch text for this one call. The argument block that views it is local too, so neither may
  // be kept beyond the return.
  std::string str2(count(X.MMNCOL), ' ');
  SubtotalSetup A;
  A.CMFSW = R.sw.USECMF;
  A.SBTUN = &C.SBTUN;
  A.SOLNAM = S.files.SLNFN;
  A.NVAR = static_cast<int32_t>(S.CVNM.size());
  A.VARNAM = &S.CVNM;
  A.VARSIZ = &S.CVSZ;
  A.EXPTR = &C.EXPTR;
  A.TEXLST = X.TEXLST;
  A.EXLST = &X.EXLST.v;
  A.SHPTR = &C.SHPTR;
  A.SHLST = &X.SHLST.v;
  A.SBPTR = &C.SBPTR;
  A.TSUBLI = &X.TSUBLI;
  A.SBLIST = &X.SBLIST.v;
  A.MMLIST = X.MMLIST;
  A.CM = &WQCM;
  A.T = &C.args;
  A.STR1 = chars(X.SBSET1);
  A.STR2 = std::span<char>(str2.data(), str2.size());
  A.CMPWK1 = &X.CMPWK1.v;
  A.MMCOMP = X.MMCOMP;
  // Cleared before its address is handed over, so a count from an earlier call cannot reach
  // NSBSET.
  C.NSUBT = 0;
  A.NSUBT = &C.NSUBT;
  PDUIST(A, E);
  // The subtotals file, once open, is the run's subtotals work file: the
  // results read it and the end of the run (or the error exit) deletes it.
  if (C.SBTUN > 0 && host::unit_is_open(C.SBTUN)) {
    S.units.subtotals_work = C.SBTUN;
    file_flags().subtotals_work_opened = 1;
  }
  R.data.NSBSET = C.NSUBT;
  return err(E) ? Outcome::Error : Outcome::GoOn;
}

// Writes the file in two stages on one unit: KMWCLI opens and fills it, then VNCSVI adds its
// block, and only then is it closed. Any ACTION other than "cli" takes the name svi_name.
Outcome information_file(Start& S, Run&, const std::string& ACTION, std::string& E) {
  ClosureRun& C = S.closure;
  ModelTables& T = model_tables();
  size_lists(S);
  // The type letters of the listed variables ('c' then 'b' ones, in model
  // order) from the condensed and backsolved type strings.
  std::string types;
  // Separate positions in the two type strings, each moving on only at a variable of its own kind.
  // With VCST "cobc", CVTP "xy" and BVTP "p" the result is "xpy": the 'o' adds no letter. A type
  // string that runs out gives blanks, which keeps the later letters in place.
  size_t nc = 0, nb = 0;
  for (int32_t v = 1; v <= T.NUMVC && static_cast<size_t>(v) <= T.VCST.size(); ++v) {
    const char st = T.VCST[static_cast<size_t>(v - 1)];
    if (st == 'c') types += nc < T.CVTP.size() ? T.CVTP[nc++] : ' ';
    if (st == 'b') types += nb < T.BVTP.size() ? T.BVTP[nb++] : ' ';
  }
  InfoArgs A;
  A.ACTION = ACTION;
  A.FNAME = ACTION == "cli" ? S.OPT.closure_info_name : S.OPT.svi_name;
  A.MT = &T;
  A.VCSIZE = &S.VCSZ;
  A.EXPTR = &C.EXPTR;
  A.EXLST = &RXINC5.EXLST.v;
  A.VCTP = types;
  KMWCLI(A, E);
  if (err(E)) return Outcome::Error;
  C.INFOUN = A.UNIT;
  std::vector<std::string> status(count(T.NUMVC));
  // Unlike the type letters, this has an entry for every one of the NUMVC variables, with a blank
  // where VCST is shorter, so it can be indexed by variable number.
  for (size_t v = 0; v < status.size(); ++v) status[v] = v < T.VCST.size() ? std::string(1, T.VCST[v]) : " ";
  VNCSVI("svi", A.UNIT, T.NUMVC, T.NUMVC, T.VCNM, T.VNIN, T.VCLB, S.VCSZ, status,
         static_cast<int32_t>(T.VSTN.size()), T.VSTN, E);
  if (err(E)) return Outcome::Error;
  CLSEQ(A.UNIT, "keep", E);
  return err(E) ? Outcome::Error : Outcome::GoOn;
}

}  // namespace novek::driver
