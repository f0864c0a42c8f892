// The real phases of a run.
#include "driver/realphases.h"

#include "driver/backsolves.h"
#include "driver/closure.h"
#include "driver/data.h"
#include "driver/equations.h"
#include "driver/prechecks.h"
#include "driver/results.h"
#include "driver/runplan.h"
#include "driver/solve.h"
#include "driver/steps.h"
#include "driver/wiredata.h"
#include "driver/updates.h"
#include "generated/arglists.h"
#include "generated/equations/drivers.h"
#include "generated/formulas/group.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "cmdfile/datafiles.h"
#include "files/headerarray/hafile.h"
#include "files/headerarray/modelinfo.h"
#include "files/openseq.h"
#include "host/hostfile.h"
#include "linsys/infos.h"
#include "linsys/layout.h"
#include "linsys/newton.h"
#include "modeltables/flags.h"
#include "modeltables/layout.h"
#include "modeltables/rwstmt.h"
#include "modules/lhsstore.h"
#include "modules/memprobe.h"
#include "modules/simarrays.h"
#include "modules/stores.h"
#include "runctl/errors.h"
#include "runctl/messages.h"
#include "runctl/text.h"
#include "runctl/textutil.h"
#include "storage/model.h"

namespace novek::driver {
namespace {

// Failure travels in the message text E as well as in the Outcome: several entries below return
// GoOn with an error standing in E, so their caller has to look at both, as the storage_layout
// entry of real_phases does.
bool err(const std::string& E) { return is_error(E); }

// The entry of a phase this build cannot carry out yet.
Entry missing(const char* what) {
  // Only the pointer is kept, so the text passed as what must outlive the Entry; the caller in
  // equation_hooks passes a string literal, which does.
  return [what](Run& R, std::string& E) {
    not_in_this_build(R, what, E);
    return Outcome::Error;
  };
}

// A size worked out in 64 bits that an allocation takes as a 32-bit count.
bool fits(int64_t n, const char* name, Run& R, std::string& E) {
  // A negative size is refused like one that is too large. 2147483647 is the last size accepted;
  // 2147483648 gives the message and false.
  if (n >= 0 && n <= INT32_MAX) return true;
  WQTO1("\\n \\%\\% The model needs more than the largest store this program can allocate for %t.", name, 0, E);
  // The run's own error is put in E only when the message could be written. If writing it failed,
  // E keeps that failure and R.raised is left alone; the size is refused either way.
  if (!err(E)) {
    E = "E-Store too large";
    R.raised = true;
  }
  return false;
}

// The narrowing to 32 bits comes after the comparison and is not tested here, so a size that may
// be large has to pass fits first, as the sizes in storage_layout do. A size below the floor is
// lifted to it: at_least(0, 1) is 1, so no store is asked for with no elements.
int32_t at_least(int64_t n, int64_t floor) { return static_cast<int32_t>(std::max(n, floor)); }

// The step as the READ, WRITE and DISPLAY statements see it, brought up
// to date before each data phase.
RwStep& rw_step(Start& S, Run& R) {
  // One object serves the whole run, and callers hold references to it. PAGE and LINE get their
  // starting values when it is made and are not touched by the refresh below, so whatever the
  // statements make of them carries over from one phase to the next. Every other word set below is
  // written again at each call.
  static RwStep W = [] {
    RwStep w;
    w.PAGE = 1;
    w.LINE = 15;
    return w;
  }();
  const LoopState& L = R.ls;
  const OptionFlags& O = S.OPT;
  W.CALLER = "km";
  W.NSTMT = 1;
  W.OWNUPD = 1;
  W.FSTSTP = L.STP1P1;
  W.DODS = R.sw.DODSP;
  W.DOWR = R.sw.DOWR;
  W.LATER = L.LATSTP;
  W.ECHO1 = L.ECHO1;
  W.AXSUN = S.units.axs;
  W.DSUNIT = S.units.display;
  W.CWKUN = S.units.cwk;
  W.RDFSNO = L.RDFSNO;
  W.WRFSNO = L.WRFSNO;
  W.DSPWID = O.page_width;
  W.DSPLPG = O.page_length;
  W.DSPDEC = O.decimals;
  // The two lengths are replaced only by positive values; zero or less leaves what W already
  // holds.
  if (S.files.MMRLR > 0) W.MMRLR = S.files.MMRLR;
  if (S.files.MMRDR > 0) W.MMRDR = S.files.MMRDR;
  W.KSTEPA = L.KSTEP;
  W.NITER = L.NITERC;
  W.KSUBIN = L.KSUBIN;
  W.KATTMP = L.KATTMP;
  W.NSUBIN = L.NSUBIN;
  W.DWSDIS = O.displays_all_steps;
  W.DWSTRM = O.writes_all_steps;
  W.TRMORD = O.write_order;
  W.NEWPG = O.new_page_per_coefficient;
  W.NOIDEN = O.omit_identical_rows;
  W.ROWS1D = O.rows_1d;
  W.NEL = O.no_element_labels;
  W.SUI = O.SUI;
  W.UCS = S.data.UCS;
  W.CRCODE = O.check_on_read;
  // The unit number is passed on only when the file was opened; otherwise the statements see 0.
  W.RDTUN = S.units.rdt_opened ? S.units.rdt : 0;
  return W;
}

// The argument list of the data-phase group drivers, made once; every
// member refers to the run's own word.
DataPhaseArgs& data_args(Start& S, Run& R) {
  // Both objects are made at the first call from the S and R given then, and stay tied to them. A
  // later call with another Start or Run would still hand back the words of the first, so the
  // program must keep to one of each, as main does.
  static RwTables tables{model_tables(), S.RDLNM, S.data_units};
  static DataPhaseArgs A{rw_step(S, R), tables, KMRUN, S.OPT.SERKEL, R.data.ZDDEF, R.data.NZDDEF, R.data.RNGOK,
                         R.ls.KMSTSL, R.sw.AUTACC, R.ls.SBLEN, S.method.MINSUB, S.method.MSFAIL, S.method.RTUPD,
                         S.method.RTINI, R.sw.DBGOPT, R.ls.UPDOK};
  // The initialisation above happens once only, so this call is what brings the step's words up to
  // date on every later use. Without it a phase would see the KSTEPA, KSUBIN and file numbers of
  // an earlier step.
  rw_step(S, R);
  return A;
}

// Closes the data files at the end of a phase: PHASE as CloseStep has it,
// ACCEPTED whether the subinterval just finished was accepted.
Outcome close_data_files(Start& S, Run& R, char phase, int32_t accepted, std::string& E) {
  // Called with phase 'c' after the data phase, 'u' after the update and 'e' at the end of a
  // subinterval. The first two pass 1 for accepted, and only 'e' passes the real answer,
  // R.ls.SUBACC. The Outcome is GoOn even when KMCDF fails, the failure being in E.
  CloseStep c;
  c.PHASE = phase;
  c.RDFSNO = R.ls.RDFSNO;
  c.WRFSNO = R.ls.WRFSNO;
  c.EXTIF = S.data.EXTIF;
  c.UCS = S.data.UCS;
  c.AUTACC = R.sw.AUTACC;
  c.ACCEPTED = accepted;
  c.KSUBIN = R.ls.KSUBIN;
  c.NSUBIN = R.ls.NSUBIN;
  KMCDF(c, RXINC5, model_tables().NUMFL, S.data_units, R.sw.DBGOPT, E);
  return Outcome::GoOn;
}

// The entry of a data-phase group driver.
Entry group_driver(Start& S, void (*driver)(DataPhaseArgs&, std::string&)) {
  // The driver's address is copied and S is held by reference. The arguments are fetched when the
  // entry runs, not when it is made, so each group starts with the step's current words.
  return [&S, driver](Run& R, std::string& E) {
    driver(data_args(S, R), E);
    return Outcome::GoOn;
  };
}

// The data phase's callees in this build.
DataHooks data_hooks(Start& S, const std::vector<DataGroupDriver>& groups) {
  DataHooks H;
  H.position = [&S](Run& R, std::string& E) {
    // The update's statements are read only after the solve: checked once,
    // before the first data phase computes anything.
    if (run_steps(R).updates && check_update_once(S, R, nullptr, E) == Outcome::Error) return Outcome::Error;
    // Positioning comes after the check, so that wherever the check leaves the Statement file, the
    // data phase starts from its own marker.
    POSFIL(S.units.axs, "BCBC", E);
    return Outcome::GoOn;
  };
  H.placement = [&S](Run& R, std::string& E) {
    DataState& D = R.data;
    // One word takes the answer of both calls, so the first answer is stored in CLAFT3 before
    // KMLSSW can overwrite it.
    int32_t early = 0;
    KMLSS(S.NIGMOD, D.LSSKND, D.LSSNUM, early, E);
    if (err(E)) return Outcome::Error;
    D.CLAFT3 = early;
    KMLSSW(S.NIGMOD, D.LSWKND, D.LSWNUM, early, E);
    D.SHAFT3 = early;
    return Outcome::GoOn;
  };
  for (DataGroupDriver g : groups) H.groups.push_back(group_driver(S, g));
  H.sizes = [&S](Run&, std::string& E) {
    ModelTables& T = model_tables();
    Rxinc5& X = RXINC5;
    // A negative count is taken as zero, since turned into a size_t it would become an enormous
    // length. The four vectors are then sized and cleared before KMPREQ gets their bare pointers,
    // which carry no length of their own.
    const size_t nv = static_cast<size_t>(std::max(0, T.NUMVC)), ne = static_cast<size_t>(std::max(0, T.NUMEQ));
    S.VCSZ.assign(nv, 0);
    S.COLOFS.assign(nv, 0);
    S.EQSZ.assign(ne, 0);
    S.ROWOFS.assign(ne, 0);
    KMPREQ(T.NUMVC, T.VNIN.data(), T.VCPG, S.VCSZ.data(), T.VCST, T.MMVSTN, T.VSTN.data(), T.NUMEQ, T.ENIN.data(),
           T.EQPG, S.EQSZ.data(), T.EQST, T.MMESTN, T.ESTN.data(), X.MMNST, X.SSZ.data(), X.MMNCOL, X.MMNROW,
           S.COLOFS.data(), S.NCOLS, S.ROWOFS.data(), S.NROWS, E);
    return Outcome::GoOn;
  };
  H.condensed = [&S](Run&, std::string& E) {
    ModelTables& T = model_tables();
    // Reads the sizes in S.VCSZ, so the sizes entry must have run before this one.
    KMCVC("c", T.NUMVC, T.VCNM.data(), S.VCSZ.data(), T.VCST, T.NCVTP, S.CVNM, S.CVSZ, E);
    return Outcome::GoOn;
  };
  H.svi_file = [&S](Run& R, std::string& E) { return information_file(S, R, "svi", E); };
  H.closure = [&S](Run& R, std::string& E) { return settle_closure(S, R, E); };
  H.cli_file = [&S](Run& R, std::string& E) { return information_file(S, R, "cli", E); };
  H.shocks = [&S](Run& R, std::string& E) { return read_shocks(S, R, E); };
  H.subtotals = [&S](Run& R, std::string& E) { return set_up_subtotals(S, R, E); };
  H.rewind_extra = [&S](Run& R, std::string& E) { return rewind_extra_actions(S, R, E); };
  H.read_action = [&S](Run& R, std::string& E) { return read_extra_action(S, R, E); };
  H.subset_place = [&S](Run& R, std::string& E) { return place_extra_subset(S, R, E); };
  H.extra_action = [&S](Run& R, std::string& E) { return extra_subset_or_transfer(S, R, data_args(S, R), E); };
  H.rwd_action = [&S](Run& R, std::string& E) { return extra_read_write_display(S, R, data_args(S, R), E); };
  H.set_action = [&S](Run& R, std::string& E) { return extra_set(S, R, data_args(S, R), E); };
  H.close_files = [&S](Run& R, std::string& E) { return close_data_files(S, R, 'c', 1, E); };
  H.write_values = [&S](Run& R, std::string& E) { return write_all_coefficient_values(S, R, data_args(S, R), E); };
  H.bcv_sets = [&S](Run& R, std::string& E) { return sets_from_existing_bcv(S, R, E); };
  return H;
}

EquationHooks equation_hooks(Start& S) {
  EquationHooks H;
  H.closure_vectors = [&S](Run& R, std::string& E) { return step_vectors(S, R, E); };
  H.position = [&S](Run& R, std::string& E) {
    POSFIL(S.units.axs, "BEQS", E);
    begin_assembly(S, R);
    return Outcome::GoOn;
  };
  for (const eq::Driver& g : eq::equation_drivers()) {
    void (*d)(EquationArgs&, std::string&) = g.run;
    // A group without a routine still gets an entry, one that ends the run when it is reached.
    // H.groups therefore keeps the order and number of equation_drivers(), and the lack shows only
    // in a run that comes to that group.
    if (!d) {
      H.groups.push_back(missing("compute the submatrices of the equations"));
      continue;
    }
    H.groups.push_back([&S, d](Run& R, std::string& E) {
      d(equation_args(S, R), E);
      return Outcome::GoOn;
    });
  }
  H.write_values = [&S](Run& R, std::string& E) { return write_step_coefficient_values(S, R, data_args(S, R), E); };
  return H;
}

BacksolveHooks backsolve_hooks(Start& S) {
  BacksolveHooks H;
  H.rewind_solutions = [&S](Run&, std::string& E) {
    // The one flag pn_work_opened stands for both work files: when it is not set, neither is
    // rewound, and en_work is rewound only after pn_work was without error.
    if (!file_flags().pn_work_opened) return Outcome::GoOn;
    WQREW(S.units.pn_work, E);
    if (!err(E)) WQREW(S.units.en_work, E);
    return Outcome::GoOn;
  };
  // The tables are fetched through data_args rather than kept, so that each fetch also refreshes
  // the step's words in rw_step.
  fill_backsolve_hooks(S, H, [](Start& s, Run& r) -> RwTables& { return data_args(s, r).RT; });
  return H;
}

UpdateHooks update_hooks(Start& S) {
  UpdateHooks H;
  H.last_use = [](Run&, std::string& E) {
    KMRLUT(model_tables(), E);
    return Outcome::GoOn;
  };
  H.open_updated = [&S](Run& R, std::string& E) {
    KMOCUF(RXINC5, model_tables().NUMFL, S.data_units.WRUN, R.ls.WRFSNO, program_title(), S.data.TRMDAT,
           S.data.EXTIF, S.data.UCS, S.method, S.data.SUI, E);
    return Outcome::GoOn;
  };
  H.position = [&S](Run&, std::string& E) {
    POSFIL(S.units.axs, "BUPD", E);
    return Outcome::GoOn;
  };
  fill_update_hooks(S, H, rw_step, [](Start& s, Run& r) -> RwTables& { return data_args(s, r).RT; });
  H.delete_bcv = [&S](Run&, std::string& E) {
    // The name is taken while the unit is still connected, because it is needed again after the
    // close, for note_earlier_kept.
    const std::string name = host::unit_full_name(S.units.bcv);
    // The file that goes (its temporary, while it is staged), made for
    // this run alone.
    note_deleted_own_file("Deleted new Base Coefficient Values file", name, E);
    if (err(E)) return Outcome::Error;
    CLSEQ(S.units.bcv, "delete", E);
    // statement_settings copies this flag into WRBCV, so from here on the statement flags are
    // worked out as for a run with no BCV file open.
    file_flags().bcv_opened = 0;
    if (!err(E)) note_earlier_kept(name, E);
    return Outcome::GoOn;
  };
  H.close_files = [&S](Run& R, std::string& E) { return close_data_files(S, R, 'u', 1, E); };
  return H;
}

}  // namespace

// Goes from sizes to stores: KMAPR1 to KMAPR3 work out the layout Z from the flags F, KMMEM1 and
// KMMEM2 go over the memory, and then the stores are allocated. A size that may be large is tested
// by fits before at_least narrows it. A run from an existing Equations file goes on to compare
// that file with the Auxiliary files and takes its sparse store from the file's own count. The
// first error ends the work, with the stores allocated so far left as they are.
Outcome storage_layout(Start& S, Run& R, std::string& E) {
  ModelTables& T = model_tables();
  Rxinc5& X = RXINC5;
  const RunSwitches& W = R.sw;
  LayoutFlags F;
  // The equation layout is wanted for more than computing equations: a closure or the WRSVI option
  // asks for it too. In the same way shocks alone set SIMUL without a simulation, which is why
  // some stores below depend on F.SIMUL and others on W.DOSIM.
  F.EQLAYOUT = W.DOEQ || S.HASCLO || S.OPT.WRSVI;
  F.SIMUL = W.DOSIM || S.HASSHK;
  F.DOUD = W.DOUD;
  LayoutSizes Z;
  KMAPR1("km", F, Z, T, E);
  if (err(E)) return Outcome::Error;
  R.data.LAYDON = 1;
  KMAPR2("km", F, Z, T, E);
  if (err(E)) return Outcome::Error;
  KMAPR3("km", F, Z, T, W.DBGOPT, E);
  if (err(E)) return Outcome::Error;
  // Starts at zero and is handed to KMMEM1 and then to KMMEM2, so the two calls must stay in this
  // order.
  int64_t bytes = 0;
  KMMEM1("km", W.DOSIM, S.HASSHK, W.MTHNAM, W.DOEQ, F, Z, W.NSUBTO, bytes, E);
  if (err(E)) return Outcome::Error;
  TableCounts C;
  C.NCSMV = T.NCSMV;
  C.NSTMT = X.NUMIG;
  C.NCSRIG = X.DCSRIG;
  C.NSETS = X.NUMST;
  C.NSUBS = X.NUMSS;
  C.NUMCS = T.NUMCS;
  C.NCSTN = T.NCSTN;
  C.NWRITE = X.NUMWR;
  C.NUMRD = T.NUMRD;
  C.NFILES = T.NUMFL;
  C.NUMVC = T.NUMVC;
  C.NVSTN = T.NVSTN;
  C.NUMEQ = T.NUMEQ;
  C.NESTN = T.NESTN;
  C.NCVTP = T.NCVTP;
  C.NBVTP = T.NBVTP;
  KMMEM2("km", W.DOEQ, W.DOSIM, C, bytes, E);
  if (err(E)) return Outcome::Error;
  const int64_t cols = Z.COLS + 1, rows = Z.ROWS + 1;
  if (F.EQLAYOUT) {
    if (!fits(cols, "the columns", R, E) || !fits(rows, "the rows", R, E) || !fits(Z.MAXVAR, "a variable", R, E))
      return Outcome::Error;
    ALLMNC(at_least(cols, 1), E);
    if (!err(E)) ALLMNR(at_least(rows, 1), E);
    if (!err(E)) ALLMCO(at_least(Z.MAXVAR, 1), E);
    if (!err(E)) ALLMLI(at_least(cols, 1), E);
    if (err(E)) return Outcome::Error;
  }
  // With 1000 columns, 800 rows and a largest variable of 50 this gives 1000 - 800 + 50 + 1 = 251.
  // Without SIMUL the store is still allocated, with one element.
  const int64_t shocks = F.SIMUL ? Z.COLS - Z.ROWS + Z.MAXVAR + 1 : 1;
  if (!fits(shocks, "the shocks", R, E)) return Outcome::Error;
  ALLSH(at_least(shocks, 1), E);
  if (err(E)) return Outcome::Error;
  // These sizes stay at 1 unless SIMUL is set, because the five stores are allocated in every run
  // that gets this far.
  int64_t smr = 1, rux = 1, iux = 1, bnc = 1, srw = 1;
  if (F.SIMUL) {
    smr = Z.XSMRES + 1;
    rux = Z.MAXRRD + 1;
    iux = Z.MAXIRD + 1;
    bnc = Z.SOLCOLS + 1;
    // The largest of the three is taken: 3000 step rows against 800 rows give max(3000, 1, 4000) =
    // 4000. The 1 keeps the size positive when the model has no rows.
    srw = std::max<int64_t>({Z.STEPROWS, 1, 5 * Z.ROWS});
  }
  // All five sizes are tested before the first of the stores is allocated, so a refusal leaves
  // none of them made. The tests stop at the first size that fails, and only that one is named in
  // the message.
  if (!fits(smr, "the solution vector", R, E) || !fits(rux, "the real update values", R, E) ||
      !fits(iux, "the integer update values", R, E) || !fits(bnc, "the retained components", R, E) ||
      !fits(srw, "the step rows", R, E))
    return Outcome::Error;
  ALLSMR(at_least(smr, 1), E);
  if (!err(E)) ALLRUX(at_least(rux, 1), E);
  if (!err(E)) ALLIUX(at_least(iux, 1), E);
  if (!err(E)) ALLBNC(at_least(bnc, 1), E);
  if (!err(E)) ALLSRW(at_least(srw, 1), E);
  if (err(E)) return Outcome::Error;
  // The method takes the data of the step before the last from the Data
  // Work file (without a simulation the method is blank).
  if (run_steps(R).leapfrog && W.DOSIM) {
    if (!fits(Z.MAXDWK, "the Data Work values", R, E)) return Outcome::Error;
    ALLCOW("d", at_least(Z.MAXDWK, 1), E);
    if (err(E)) return Outcome::Error;
  }
  if (W.DOSIM) {
    SSALVC(X.MMNST, X.SSZ.data(), E);
    if (!err(E)) SSALUC(X.MMNST, X.SSZ.data(), E);
    if (err(E)) return Outcome::Error;
  }
  // Everything below is for a run that starts from an existing Equations file; other runs leave
  // here, and their first sparse store is the work of the first_store entry.
  if (!W.USOEBC) return Outcome::GoOn;
  // The rows the Equations file and the Table file both describe agree
  // before anything of the file is used.
  if (!equations_file_rows_agree(S.units.equations, aux_table_unit(), T, E)) return Outcome::Error;
  // Coefficient numbers start at 1, so the loop runs up to and including NUMCS.
  for (int32_t n = 1; n <= T.NUMCS; ++n) {
    SSAL1C(n, X.MMNST, X.SSZ.data(), E);
    if (err(E)) return Outcome::Error;
  }
  EquationsSizes q;
  RDNEQ(S.units.equations, q, E);
  if (err(E)) return Outcome::Error;
  // The file must agree exactly with Z.ROWS and Z.COLS, not with rows and cols above, which are
  // one larger: a file of 800 rows matches a layout of 800 although rows is 801. A negative nnz is
  // refused here as well, before it can be used as a size.
  if (q.nvar != T.NCVTP || q.nrows != Z.ROWS || q.ncptr != Z.COLS || q.nnz < 0) {
    WQTO2("\\n Is count mismatch between some features of the", "\\n  Equations file being used and the Auxiliary file.",
          "", "", 0, 0, E);
    if (err(E)) return Outcome::Error;
    files_disagree(S.units.equations, "Equations file", aux_table_unit(), "Auxiliary Table file",
                   "it holds a system of " + std::to_string(q.nrows) + " rows, " + std::to_string(q.ncptr) +
                       " columns and " + std::to_string(q.nvar) + " variables, where the Auxiliary files make one of " +
                       std::to_string(Z.ROWS) + " rows, " + std::to_string(Z.COLS) + " columns and " +
                       std::to_string(T.NCVTP) + " variables");
    // Set last, since the calls that write the messages use E themselves and would find an error
    // already standing in it.
    E = "E-Eq file not compatible with Auxiliary files";
    R.raised = true;
    return Outcome::Error;
  }
  if (!W.DOSIM) {
    // Without a simulation the store holds just what the file has, with no room to spare.
    ALLMNZ("p", q.nnz, q.nnz, E);
  } else {
    // The count is widened before it is doubled, so the product cannot overflow: 1200000000
    // entries give 2400000000, which fits then refuses. With 40000000 entries both stores get
    // 80000000, or their own starting size where that is larger.
    const int64_t twice = 2 * int64_t{q.nnz};
    if (!fits(twice, "the sparse store", R, E)) return Outcome::Error;
    ALLMNZ("p", at_least(twice, S.MMNZ_START), at_least(twice, S.MMNZ1_START), E);
  }
  if (err(E)) return Outcome::Error;
  if (W.debug(95)) {
    float mb = 0.0f;
    WQHMEM("after prelim allocation of MMNZ,MMNZ1 (USOEBC case)", mb, E);
    if (err(E)) return Outcome::Error;
  }
  R.ls.MNZANO = 1;
  return Outcome::GoOn;
}

// Takes all entries from the overload below, given the model's eleven data-phase drivers in order,
// and then replaces storage_layout alone. The new entry calls the function of that name directly,
// so the layout is still done once.
Phases real_phases(Start& S) {
  Phases P =
      real_phases(S, {M00001, M00002, M00003, M00004, M00005, M00006, M00007, M00008, M00009, M00010, M00011});
  // The model's own drivers read the Statement file's late records: checked
  // once the preliminary step has laid out the stores.
  P.storage_layout = [&S](Run& R, std::string& E) {
    const Outcome o = storage_layout(S, R, E);
    // Both signs of failure are tested, because the checks that follow rely on the sets and stores
    // the layout has settled.
    if (o != Outcome::GoOn || err(E)) return o;
    return check_statement_records(S, R, data_args(S, R), E);
  };
  return P;
}

// A copy of the run's state at the moment of the call, to be made afresh for each step and not
// kept. The caller owns it and may change it: check_needed_coefficients sets KSTEPA, KMSTSL and
// KSUBIN to 1 to look at the first step before the loops have begun.
StepSettings statement_settings(const Start& S, const Run& R) {
  StepSettings F;
  F.DOALLI = R.sw.debug(14) != 0;
  F.RANGE = S.method.RTINI;
  F.KSTEPA = R.ls.KSTEP;
  F.KMSTSL = R.ls.KMSTSL;
  F.KSUBIN = R.ls.KSUBIN;
  F.DOWR = R.sw.DOWR;
  F.DODS = R.sw.DODSP;
  F.DOAS = S.actions.assertions;
  F.DWS = S.OPT.displays_all_steps;
  F.DOSIM = R.sw.DOSIM;
  F.DOEQ = R.sw.DOEQ;
  F.WRBCV = file_flags().bcv_opened;
  // The BCV file got no name in the Command file: it carries a default
  // name and is made for this run only.
  F.BCVDEF = S.files.TMPBCV != 0;
  F.USOEBC = R.sw.USOEBC;
  F.NIGMOD = S.NIGMOD;
  F.CAPDS = S.head.display_capability_read;
  F.CAPWR = S.head.write_capability_read;
  F.CAPAS = S.head.assertion_capability_read;
  F.LEVELS = R.sw.LEVWNT;
  return F;
}

// The first call does the check and later ones return GoOn at once, leaving written untouched. The
// caller that needs the list must therefore come first: check_needed_coefficients does, as main
// runs it before the loops, while the data phase's position entry passes null and does the check
// only if nothing has done it yet.
Outcome check_update_once(Start& S, Run& R, std::vector<int32_t>* written, std::string& E) {
  if (R.data.UPDCHK != 0) return Outcome::GoOn;
  // Marked before the check is made, so a failed check is not repeated and a second call would
  // return GoOn. The error of the first call has to end the run there and then.
  R.data.UPDCHK = 1;
  DataPhaseArgs& A = data_args(S, R);
  check_update_statements(A.RW, A.RT, written, E);
  return err(E) ? Outcome::Error : Outcome::GoOn;
}

// The entries hold S by reference, so S must outlive the Phases returned; in main it is a global.
// Errors of the routines called are mostly left in E with GoOn returned.
Phases real_phases(Start& S, const std::vector<DataGroupDriver>& data_groups) {
  Phases P;
  P.step_head = [&S](Run& R, std::string& E) {
    ModelTables& T = model_tables();
    Rxinc5& X = RXINC5;
    // KMBPRE receives bare pointers with separate counts and cannot see how much room the tables
    // have, so the room is compared here first. With NUMCS at 500, a CSPOS of 500 entries passes
    // and one of 499 ends the run.
    if (R.ls.PRELIM && !R.sw.USOEBC &&
        (static_cast<int64_t>(T.CSPOS.size()) < T.NUMCS || X.SSMPST.extent() < X.NUMSS)) {
      internal_error("Main Program", "E-Tables smaller than their counts", E);
      return Outcome::Error;
    }
    KMBPRE(R.ls.PRELIM, R.sw.USOEBC, R.sw.PRLWNT, S.NRCPOS, S.NICPOS, T.MMNCS, T.NUMCS, T.CSPOS.data(),
           R.sw.PRLWNT, KMRUN.NSSMP, X.MMNSS, X.NUMSS, X.SSMPST.data(), E);
    return Outcome::GoOn;
  };
  P.prelim_alloc = [](Run&, std::string& E) {
    ALLSSM("p", 1, E);
    if (!err(E)) ALLCOW("p", 1, E);
    return Outcome::GoOn;
  };
  P.rewind_shock_entries = [&S](Run&, std::string& E) {
    WQREW(S.units.ewk, E);
    return Outcome::GoOn;
  };
  P.newton_setup = [&S](Run& R, std::string& E) {
    LoopState& L = R.ls;
    NewtonStep N;
    N.KSTEP = L.KSTEP;
    // Passed by address, so KMNEWT works on the run's own count of steps. The other words are
    // copies, and its answers reach the run only through the assignments after the call, which an
    // error skips.
    N.NSTEPS = &L.NITERC;
    N.KMSTSL = L.KMSTSL;
    N.NPASS = L.NPASS;
    N.KSUBIN = L.KSUBIN;
    N.NSUBIN = L.NSUBIN;
    N.PRELIM = L.PRELIM;
    N.RESULT = L.RESPAS;
    N.DOSIM = R.sw.DOSIM;
    N.NWT = R.sw.NEWTON;
    N.METHOD = std::string(trim_right(R.sw.MTHNAM));
    N.DATAONLY = R.sw.NEWEQF;
    N.EQCAP = R.sw.DOEQ;
    ModelTables& T = model_tables();
    cover_variable_status(S);
    KMNEWT(N, T.NUMVC, T.VCNM, S.VARSTA, E);
    if (err(E)) return Outcome::Error;
    R.question = N.NEWTSW;
    // A blank answer is recorded as 'u'; any other letter is kept as it is.
    L.NEWTMD = N.ANSWER == ' ' ? 'u' : N.ANSWER;
    L.NEWTCA = N.NNEWT;
    return Outcome::GoOn;
  };
  P.statement_flags = [&S](Run& R, std::string& E) {
    const StepSettings F = statement_settings(S, R);
    KMRUN.PRELIM = R.ls.PRELIM != 0;
    KMRUN.FSTPAS = R.ls.FSTPAS != 0;
    cover_variable_status(S);
    KMRFTD(F, S.units.axt, S.VARSTA, model_tables(), E);
    return Outcome::GoOn;
  };
  // Made once, by the first call, with that call's S and data_groups; a later call with other
  // groups would still run these. Being static, the hooks outlive this function and can be used by
  // the lambdas below without being captured. The equation, backsolve and update hooks are kept
  // the same way.
  static const DataHooks data = data_hooks(S, data_groups);
  P.data_phase = [](Run& R, std::string& E) {
    // The set and subset executors read the step kind there.
    KMRUN.PRELIM = R.ls.PRELIM != 0;
    KMRUN.FSTPAS = R.ls.FSTPAS != 0;
    return data_phase(R, data, E);
  };
  P.bcv_branch = [](Run& R, std::string& E) { return bcv_branch(R, data, E); };
  P.storage_layout = [&S](Run& R, std::string& E) { return storage_layout(S, R, E); };
  P.levels_values = [&S](Run& R, std::string& E) { return take_levels_values(S, R, E); };
  P.first_store = [&S](Run& R, std::string& E) {
    if (R.sw.debug(95)) {
      float mb = 0.0f;
      WQHMEM("before preliminary allocation of MMNZ,MMNZ1", mb, E);
      if (err(E)) return Outcome::Error;
    }
    // The floor applies to each of the two stores: a starting size of 200 becomes 50000, or stays
    // 200 when debug switch 71 lowers the floor to 10. A larger starting size is used as given.
    const int32_t floor = R.sw.debug(71) ? 10 : 50000;
    ALLMNZ("p", std::max(S.MMNZ_START, floor), std::max(S.MMNZ1_START, floor), E);
    return Outcome::GoOn;
  };
  P.rewind_overflow = [&S](Run&, std::string& E) {
    WQREW(S.units.e2k, E);
    return Outcome::GoOn;
  };
  static const EquationHooks equations = equation_hooks(S);
  P.equation_phase = [](Run& R, std::string& E) { return equation_phase(R, equations, E); };
  P.extrapolation_open = [&S](Run& R, std::string& E) { return extrapolation_open(S, R, E); };
  P.solve = [&S](Run& R, std::string& E) { return solve_step(S, R, E); };
  P.reallocate = [&S](Run& R, std::string& E) { return enlarge_store(S, R, E); };
  static const BacksolveHooks backsolves = backsolve_hooks(S);
  P.backsolve = [](Run& R, std::string& E) { return backsolve(R, backsolves, E); };
  static const UpdateHooks updates = update_hooks(S);
  P.update = [](Run& R, std::string& E) { return update(R, updates, E); };
  P.step_solution = [&S](Run& R, std::string& E) { return step_solution(S, R, E); };
  P.extrapolated_update = [&S](Run& R, std::string& E) { return extrapolated_update(S, R, E); };
  P.accuracy = [&S](Run& R, std::string& E) { return accuracy(S, R, E); };
  P.convergence = [&S](Run& R, std::string& E) { return check_convergence(S, R, E); };
  // The only closing that passes on whether the subinterval was accepted, so SUBACC must be
  // settled before this entry runs.
  P.close_subinterval = [&S](Run& R, std::string& E) { return close_data_files(S, R, 'e', R.ls.SUBACC, E); };
  P.results = [&S](Run& R, std::string& E) { return results(S, R, E); };
  return P;
}

}  // namespace novek::driver
