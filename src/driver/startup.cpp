// Start-up of a run: switches preset, run control started, the options and
// the Command file, the Auxiliary files read into the model tables, the
// run's actions and method settled, its files named and opened; and the
// two ways a run ends.
#include "driver/startup.h"

#include "host/hostfile.h"
#include "host/staging.h"
#include "driver/solve.h"

#include <algorithm>
#include <string>

#include "cmdfile/autacc.h"
#include "driver/results.h"
#include "cmdfile/reader.h"
#include "closure_shocks/shocks.h"
#include "closure_shocks/subtotals.h"
#include "driver/extras.h"
#include "files/openseq.h"
#include "files/units.h"
#include "modeltables/acvfile.h"
#include "modeltables/axtable.h"
#include "modeltables/records.h"
#include "host/memory.h"
#include "modules/alloc.h"
#include "modules/lhsstore.h"
#include "modules/memprobe.h"
#include "modules/stores.h"
#include "multistep/assertions.h"
#include "runctl/constants.h"
#include "runctl/errors.h"
#include "runctl/logfiles.h"
#include "runctl/messages.h"
#include "runctl/runcontrol.h"
#include "runctl/startup.h"
#include "runctl/text.h"
#include "sparselu/blaslibrary.h"

namespace novek::driver {
namespace {

constexpr const char* kMain = "Main Program";

bool err(const std::string& E) { return is_error(E); }

// A count read from the Auxiliary Statement file that sizes a table: never
// negative, never beyond a fixed capacity (CAP 0: no fixed capacity).
bool count_ok(int32_t n, int32_t cap) { return n >= 0 && (cap == 0 || n <= cap); }

std::string trimmed(const std::string& s) { return std::string(trim_right(s)); }

// What the closing of the run's files needs to know of the run (a run that
// ends normally adds whether it stopped after the closure).
RunEnd run_end(const Start& S, const Run& R) {
  RunEnd end;
  end.USOEBC = R.sw.USOEBC;
  end.DOSIM = R.sw.DOSIM;
  end.update_capability = S.actions.update_capability;
  end.temporary_bcv = S.files.TMPBCV;
  end.CMFSW = R.sw.USECMF;
  end.cmf_name = trimmed(S.OPT.cmf_name);
  end.levels_results = R.sw.LEVWNT;
  end.NSUBTO = R.sw.NSUBTO;
  end.DEBUG = R.sw.DBGOPT;
  return end;
}

}  // namespace

std::string program_title() { return fixed("<NOVEK  30-AUG-2001  (a KELVO-generated program)>", 70); }

ModelTables& model_tables() {
  static ModelTables T;
  return T;
}

void cover_variable_status(Start& S) {
  const size_t n = static_cast<size_t>(std::max(0, model_tables().NUMVC));
  if (S.VARSTA.size() < n) S.VARSTA.resize(n, 'y');
}

void not_in_this_build(Run& R, const char* what, std::string& ERRMES) {
  WQTO1("\\n \\%\\% This build of the program cannot yet %t.", what, 0, ERRMES);
  if (err(ERRMES)) return;
  ERRMES = "E-Not available in this build";
  R.raised = true;
}

Outcome start_up(Start& S, Run& R, const StartHooks& H, std::string& E) {
  RunSwitches& W = R.sw;
  LoopState& L = R.ls;
  ModelTables& T = model_tables();
  Rxinc5& X = RXINC5;
  const std::string title = program_title();
  auto raise = [&](const char* text) {
    E = text;
    R.raised = true;
    return Outcome::Error;
  };

  // Flag block and first presets.
  KMIPFL();
  L.RDFSNO = L.WRFSNO = 1;
  L.EXTRAP = 0;
  S.LOGRPT = 0;
  W.LEVWNT = 1;
  S.FLTABL = 0;
  WQSPVI(kProgramVersion);
  WQSTRT(title, fixed("2026", 9), 1, 0, "KMPROG", E);
  if (err(E)) return Outcome::Error;
  {
    const CommandLineSwitches& cl = command_line_switches();
    if (cl.log || cl.lon) {
      S.LOGRPT = 1;
      S.TMPLOG = 0;
    }
  }
  WQCPU(S.CPU0, E);
  if (err(E)) return Outcome::Error;
  WQCMDF(W.USECMF, E);
  if (err(E)) return Outcome::Error;

  // Options menu and the Command file.
  OptionFlags& O = S.OPT;
  O.kind = "km";
  O.progid = title;
  O.axs_name = OptionFlags::name128("Novek");
  O.axt_name = O.axs_name;
  W.SOLWRT = 0;
  W.FLGSET = 0;
  W.SHKOFF = 0;
  W.SSL = W.SUP = 'n';
  KMCOP(O, E);
  if (err(E)) return Outcome::Error;
  W.USECMF = O.cmf;
  W.NEWTON = O.NWT;
  W.CPUOPT = O.CPU;
  S.TMPLOG = O.temporary_log;
  L.NSUBIN = std::max(1, O.subintervals);
  WQALCM("p", 1, 1, E);
  if (err(E)) return Outcome::Error;
  if (W.USECMF) {
    KMRCMF(O.cmf_unit, WQCM, 1, E);
    if (err(E)) return Outcome::Error;
    const int32_t ncm = WQCM.NCM, nch = WQCM.CMST.allocated() && WQCM.CMST.extent() > 0 ? WQCM.CMST(1) : 1;
    WQALCM("d", std::max(1, ncm), std::max(1, nch), E);
    if (err(E)) return Outcome::Error;
    KMRCMF(O.cmf_unit, WQCM, 0, E);
    if (err(E)) return Outcome::Error;
    CMDBOP(WQCM, kDebugOptions, O.debug, E);
    if (err(E)) return Outcome::Error;
  }
  KMCEXS(W.USECMF, WQCM, S.extra, kDebugOptions, O.debug, E);
  if (err(E)) return Outcome::Error;
  W.DBGOPT = O.debug;
  if (W.debug(95)) {
    float mb = 0.0f;
    WQHMEM("at the start", mb, E);
    if (err(E)) return Outcome::Error;
  }
  W.PRLWNT = 1;
  L.PRELIM = 0;
  WQUNIT("new", S.HAWKUN, E);
  if (err(E)) return Outcome::Error;

  // The Auxiliary files and the model tables.
  KMOAXF("km", O.axs_name, O.axt_name, S.units.axs, S.units.axt, S.AXSOPN, S.AXTOPN, W.USECMF, 0, WQCM, E);
  file_flags().axs_opened = S.AXSOPN;
  file_flags().axt_opened = S.AXTOPN;
  if (err(E)) return Outcome::Error;
  // Before anything of them is read or any file of the run is made.
  if (H.check_translation && S.AXSOPN && S.AXTOPN) {
    H.check_translation(S.units.axs, S.units.axt, E);
    if (err(E)) {
      R.raised = true;
      return Outcome::Error;
    }
  }
  if (W.USECMF) {
    KMOPCF(O, WQCM, E);
    if (err(E)) return Outcome::Error;
    W.NEWTON = O.NWT;
    W.CPUOPT = O.CPU;
    // A "log file =" statement has made its file the log in place of the
    // temporary one, which must then not be ended (that would delete it).
    S.TMPLOG = O.temporary_log;
  }
  WQSRND(S.units.axt, O.randomize, E);
  if (err(E)) return Outcome::Error;
  AuxStatementHead& A = S.head;
  KMRAXS(S.units.axs, kAuxiliaryVersion, A, E);
  if (err(E)) return Outcome::Error;
  T = ModelTables{};
  const int32_t counts[][2] = {{A.g(1), T.MMNCS}, {A.g(2), T.MMNVC}, {A.g(3), T.MMNEQ},  {A.g(4), 0},
                               {A.g(5), 0},       {A.g(6), 0},       {A.g(7), T.MMNRD},  {A.g(8), 0},
                               {A.g(9), 0},       {A.g(10), T.MMVSTN}, {A.g(11), T.MMESTN}, {A.g(12), T.MMCSTN},
                               {A.g(13), 0},      {A.g(14), 0},      {A.B3[0], 0},       {A.B3[1], 0},
                               {A.B3[2], T.MMCSMV}, {A.b(9), 0},     {A.b(11), 0},      {A.h(1), 0},
                               {A.h(2), 0},       {A.h(3), 0},       {A.h(4), 0}};
  // Each thing counted takes at least a byte of the Auxiliary files: a
  // count beyond what is left of them is damage, and sizes no tables.
  const int64_t aux_bytes = host::unit_bytes_left(S.units.axs) + host::unit_bytes_left(S.units.axt);
  for (const auto& c : counts) {
    if (!count_ok(c[0], c[1]) || c[0] > aux_bytes) {
      const std::string why = c[0] < 0                  ? ""
                              : c[1] != 0 && c[0] > c[1] ? ", beyond this program's " + std::to_string(c[1])
                                                         : ", more than the Auxiliary files can describe";
      damaged_unit_file(S.units.axs, "its head holds the count " + std::to_string(c[0]) + why);
      return raise("E-Damaged Auxiliary Statement file");
    }
  }
  W.DOEQ = A.f(2);
  W.DOSIM = A.f(5);
  W.DOSIM0 = W.DOSIM;
  if (A.g(3) == 0 || A.g(2) == 0) O.closure_info = O.WRSVI = 0;
  S.NIGMOD = A.B3[0];
  const int64_t nigs = int64_t{S.extra.NEXIG} + A.B3[0];
  auto at_least_1 = [](int64_t n) { return static_cast<int32_t>(std::min<int64_t>(std::max<int64_t>(n, 1), INT32_MAX)); };
  ALLIG(at_least_1(nigs), E);
  if (!err(E)) ALLRIG(at_least_1(2 * int64_t{S.extra.NEXST} + A.B3[1] + S.extra.NEXWR + S.extra.NEXDS), E);
  if (!err(E)) ALLST("p", at_least_1(int64_t{S.extra.NEXST} + A.g(5)), E);
  if (!err(E)) ALLSS("p", at_least_1(int64_t{S.extra.NEXSS} + A.g(6)), E);
  if (!err(E)) ALLWR(at_least_1(int64_t{S.extra.NEXWR} + A.g(8)), E);
  if (!err(E)) ALLTR(at_least_1(int64_t{S.extra.NEXTR} + A.g(14)), E);
  if (!err(E)) ALLFL(at_least_1(int64_t{S.extra.NEXFL} + A.g(4) + 3), E);
  if (err(E)) return Outcome::Error;
  KMIAFS(X.MMNFL, X.AFS, E);
  if (err(E)) return Outcome::Error;
  S.FLTABL = 1;
  if (W.DOEQ) {
    KMTZZ1("km", KMMNZ.MMNZ1, KMMNZ.MMNZ, 0, E);
    if (err(E)) return Outcome::Error;
  }
  T.allocate();
  T.NUMCS = A.g(1);
  T.NUMVC = A.g(2);
  T.NUMEQ = A.g(3);
  T.NUMFL = A.g(4);
  T.NUMRD = A.g(7);
  T.NVSTN = A.g(10);
  T.NESTN = A.g(11);
  T.NCSTN = A.g(12);
  T.NCSRI = A.B3[1];
  T.NCSMV = A.B3[2];
  T.NCVTP = A.b(9);
  T.NBVTP = A.b(11);
  X.NUMST = A.g(5);
  X.NUMSS = A.g(6);
  X.NUMWR = A.g(8);
  X.NUMTR = A.g(14);
  X.NUMIG = A.B3[0];
  if (!W.debug(26)) {
    KMCAXD("km", A.F5, T.DTXT, S.units.axt, program_creation_text(), E);
    if (err(E)) return Outcome::Error;
  }
  KMRXT1(S.units.axt, "km", T, E);
  if (err(E)) return Outcome::Error;
  KMRXT2(S.units.axt, "km", W.DOEQ != 0, W.DOSIM != 0, T, E);
  if (err(E)) return Outcome::Error;
  // Before any file of the run is made.
  if (H.check_tables) {
    H.check_tables(E);
    if (err(E)) return Outcome::Error;
  }
  KMRFE(S.units.axs, S.EL2UN, E);
  if (err(E)) return Outcome::Error;

  // Extra statements; the subset-map start is taken with the subset count
  // from before the extra statements add theirs.
  const int32_t numss_model = X.NUMSS;
  S.EXSWRT = 0;
  if (W.USECMF) {
    if (S.extra.NEXIG > 0) {
      if (H.parse_extra)
        H.parse_extra(S.EXSWRT, E);
      else
        parse_extra_statements(S, S.EXSWRT, E);
      if (err(E)) return Outcome::Error;
    }
    if (X.SSMPST.allocated() && numss_model + 1 <= X.SSMPST.extent())
      KMRUN.NSSMP = X.SSMPST(numss_model + 1) - 1;
  }
  KMTEM(S.EL2UN, E);
  if (err(E)) return Outcome::Error;

  // The run's actions.
  RunActions& act = S.actions;
  act.DOEQ = W.DOEQ;
  act.display = A.f(1);
  act.DOWR = A.f(8);
  act.DOSIM = W.DOSIM;
  act.update_capability = A.f(3);
  act.assertions = A.f(16);
  act.display_statements = A.g(9);
  act.display_statements_read = A.display_statements_read;
  act.display_actions = A.h(2);
  act.NUMWR = X.NUMWR;
  act.NUMWR_read = A.NUMWR_read;
  act.write_actions = A.h(3);
  act.assertion_statements = A.g(13);
  act.assertion_statements_read = A.assertions_read;
  act.assertion_actions = A.assertion_actions;
  act.NUMTR = X.NUMTR;
  KMPOP(act, O);
  W.DODSP = act.display;
  W.DOWR = act.DOWR;
  W.DOEQ = act.DOEQ;
  W.DOSIM = act.DOSIM;
  W.DOUD = act.DOUD;
  W.ECHOAL = act.echo_all;
  // A run that simulates factorises, and the dense kernels cannot work
  // without the BLAS library's work buffer: it is taken now, before the
  // costly work, and a run that cannot have it is refused. A run that does
  // not simulate never needs it.
  if (W.DOSIM && !sparse::prepare_dense_kernels()) {
    host::note_refusal("the work buffer of the BLAS library", sparse::kLibraryBuffer);
    WQAERR(kAllocNoMemory, E);
    return raise("E-Insufficient memory");
  }
  W.NEWEQF = O.new_equations_file;
  KMMELS(X.MMNST, X.NUMST, X.STELST, E);
  if (err(E)) return Outcome::Error;
  int32_t neqcnt = W.DOEQ ? A.h(1) : 0;
  const int32_t ndsact = W.DODSP ? act.display_actions : 0;
  const int32_t nwract = W.DOWR ? act.write_actions : 0;
  const int32_t nasact = act.assertions ? act.assertion_actions : 0;
  S.HASCLO = S.HASSHK = 0;
  if (T.NUMEQ > 0 && W.USECMF && T.NUMVC > 0) {
    if (H.closure_prescan)
      H.closure_prescan(S.HASCLO, S.HASSHK, E);
    else
      KMCLOS(S.HASCLO, S.HASSHK, WQCM, E);
    if (err(E)) return Outcome::Error;
  }
  W.NSUBTO = 0;
  if (W.USECMF && W.DOSIM) {
    if (H.count_subtotals)
      H.count_subtotals(W.DOSIM, W.NSUBTO, E);
    else
      KMCSBT(W.USECMF, W.DOSIM, WQCM, O.debug, W.NSUBTO, E);
    if (err(E)) return Outcome::Error;
  }
  // The simulation arrays take their subtotal layers from the count.
  RXINC5.NSUBTO = W.NSUBTO;

  // Banner and what the run can carry out.
  WQTOG('t', 0, "\\n++++++++++++++++++++++++++++++++++++++++++++++++++",
        "\\n This program was written by the Vantrel program KELVO ",
        "\\n as described in the Information file\\n '%t'", "Novek.inf", "", "", 0, 0, 0.0f, 0.0f, E);
  if (!err(E)) WQTO("\\n This run of the KELVO-generated program", E);
  if (err(E)) return Outcome::Error;
  const int32_t nocls = (!S.HASCLO && !O.WRSVI) ? 1 : 0;
  KLCDPD(0, neqcnt, A.h(4), A.h(1), ndsact, nwract, nasact, act.NUMTR, A.f(4), W.DOSIM, nocls, E);
  if (err(E)) return Outcome::Error;
  WQTO("\\n++++++++++++++++++++++++++++++++++++++++++++++++++", E);
  if (err(E)) return Outcome::Error;

  // Method settings and the non-data files.
  NonDataRun& N = S.nondata;
  N.DOEQ = W.DOEQ;
  N.DISPLAY = W.DODSP;
  N.DOSIM = W.DOSIM;
  N.SIMCAP = W.DOSIM0;
  N.NEWEQ = W.NEWEQF;
  N.NEWTON = W.NEWTON;
  N.EQCAP = (A.f(4) && A.h(1) >= 1) ? 1 : 0;
  N.LMC = A.f(7);
  N.SCS = A.f(9);
  N.WRSVI = O.WRSVI;
  N.NSUBTO = W.NSUBTO;
  N.PAGEWIDTH = O.page_width;
  N.PROGID = title;
  N.CMFNAM = W.USECMF ? trimmed(O.cmf_name) : " ";
  N.CMFGIVEN = W.USECMF ? O.cmf_given : std::string();
  N.DEBUG = O.debug;
  S.method.NSUBIN = L.NSUBIN;
  KMONDF(N, WQCM, S.method, S.files, S.units, file_flags(), S.NFILES, E);
  if (err(E)) return Outcome::Error;
  W.DOEQ = N.DOEQ;
  W.NEWEQF = N.NEWEQ;
  W.USOEBC = S.files.USOEBC;
  W.AUTACC = S.method.AUTACC;
  W.MTHNAM = fixed(S.method.METHOD, 6);
  L.NPASS = S.method.NPASS;
  L.EXTRAP = S.method.EXTRAP;
  L.NSUBIN = std::max(1, S.method.NSUBIN);
  for (size_t k = 0; k < 3; ++k) W.MSTSL[k] = S.method.MSTSL[k];
  if (X.NUMIG > S.NIGMOD && W.USOEBC) {
    WQTO1("\\n Using existing BCV file is not compatible with\\n%s",
          " extra KELVO-like statements on Command file.", 0, E);
    if (err(E)) return Outcome::Error;
    return raise("E-BCV and extra statements not compatible");
  }
  if (W.AUTACC) {
    KMCAA(W.NEWTON, N.LMC, O.ECS, N.SCS, A.f(13), W.USOEBC, 0, W.DOUD, O.SSL, O.SUP, E);
    if (err(E)) return Outcome::Error;
  }
  W.SSL = O.SSL;
  W.SUP = O.SUP;
  W.LEVWNT = O.levels_results && W.DOSIM && W.SSL == 'n' ? 1 : 0;
  if (W.LEVWNT) {
    bool any = false;
    for (int32_t v = 1; v <= T.NUMVC && !any; ++v) any = T.VCLV[static_cast<size_t>(v - 1)] != 0;
    W.LEVWNT = any ? 1 : 0;
  }
  if (W.LEVWNT && W.USOEBC) {
    WQTO1("\\n Levels results will not be available since are\\n%s.",
          " starting from existing Equations and BCV files", 0, E);
    if (err(E)) return Outcome::Error;
    W.LEVWNT = 0;
  }

  // The data files: named and checked against every other file of the
  // run, the non-data files created, then the data files opened.
  DataFileRun& D = S.data;
  D.NUMFL = T.NUMFL;
  D.UPDCAP = act.update_capability;
  D.DOUD = W.DOUD;
  D.DOWR = W.DOWR;
  D.DOSIM = W.DOSIM;
  D.USOEBC = W.USOEBC;
  D.TRMDAT = A.f(10);
  D.EXTIF = A.f(11);
  D.UCS = A.f(13);
  D.FINDAT = A.f(12);
  D.SUI = O.SUI;
  DataFileNaming named;
  name_data_files(X, D, S.method, WQCM, N.CMFNAM, S.files.INPUTS, S.files.OUTPUTS, named, S.FINAME, E);
  if (err(E)) return Outcome::Error;
  KMOPND(N, S.method, S.files, S.units, file_flags(), S.NFILES, E);
  if (err(E)) return Outcome::Error;
  // The SLC file takes the coefficients 1 to the Table file's count NUCS:
  // the count is checked as soon as the file is open, before the data files
  // are and long before the data phase writes the file.
  if (S.units.slc_opened != 0 && !nucs_within_coefficients(S.units.axt, T.NUMCS, E)) {
    R.raised = true;
    return Outcome::Error;
  }
  open_data_files(X, D, S.method, title, named, S.data_units, S.NFILES, S.FINAME, E);
  if (err(E)) return Outcome::Error;
  KMNTDS(X.MMNFL, T.NUMFL, X, file_flags().display_opened, S.files.DSPF, S.files.LDSPF, E);
  if (err(E)) return Outcome::Error;
  KMSNZ(1, S.MMNZ_START, S.MMNZ1_START, WQCM, E);
  if (err(E)) return Outcome::Error;
  KMIRWA();
  if (W.DOEQ) S.VARSTA.assign(static_cast<size_t>(std::max(0, T.NUMVC)), 'y');
  for (int32_t r = 1; r <= T.NUMRD && r <= static_cast<int32_t>(T.RDTXOR.size()); ++r)
    T.RDTXOR[static_cast<size_t>(r - 1)] = ' ';
  WQTLG(S.TMPLOG, O.keep_temporary_log, E);
  if (err(E)) return Outcome::Error;
  S.LOGRPT = 1;
  R.data.HASCLO = S.HASCLO;
  R.data.HASSHK = S.HASSHK;
  R.data.WRSVI = O.WRSVI;
  R.data.WRCLI = O.closure_info;
  R.data.EXSWRT = S.EXSWRT;
  W.KEEPZ1 = O.keep_zeros_step1;
  W.KEEPZ2 = O.KZ2;
  W.DBGOPT = O.debug;
  R.BCVTMP = S.files.TMPBCV;
  prepare_loops(R);
  return Outcome::GoOn;
}

namespace {

// Gives every output file of a run that ended well its final name.
void commit_run_outputs(std::string& E) {
  const std::vector<std::string> replacing = host::outputs_replacing_files();
  std::string failed;
  if (const int s = host::commit_outputs(&failed)) {
    WQTO2("\\n \\%\\% Unable to give the output files their final names.\\n   (%t)",
          "\\n   It failed at the name \\b'%t'\\b.", host::io_message(s), failed, 0, 0, E);
    if (!err(E)) E = "E-Output files not renamed";
    return;
  }
  // Only now is each file the run replaces really gone.
  for (const std::string& name : replacing) {
    note_replaced(name, E);
    if (err(E)) return;
  }
}

// Names the output files of a failed run that its closing did not keep:
// the stop deletes them.
void report_discarded_outputs() {
  for (const std::string& name : host::staged_outputs()) {
    std::string scratch = blanks(70);
    note_deleted_temporary("\\%\\%Information. Deleted incomplete file", name, scratch);
    scratch = blanks(70);
    note_earlier_kept(name, scratch);
  }
}

// The end of a run in error: what the closing keeps takes its final name
// at once, every other output is deleted, each named, and the run stops.
// FILES_CLOSED: the end-of-run closing of the non-data files has been made
// (it turned the run to this path).
[[noreturn]] void stop_with_error(Start& S, Run& R, std::string& E, bool files_closed) {
  // The first error is the one the run ends with, whatever the files
  // report and the closing calls leave behind.
  const std::string first = E;
  // What the closing below keeps is complete and takes its final name at
  // once; every other output of the run is deleted at the stop. A stop
  // from outside waits from here on, but for one that comes while the
  // first file kept waits for another run's commit, before any has its
  // final name: it ends the run as a stop does.
  host::commit_when_kept(true);
  if (!S.LOGRPT) WQLFRP(E);
  E = first;
  if (R.raised) {
    PERETM(kMain, E);
  } else {
    PERET(kMain);
    // An error that reached the user with no message of its own is named
    // where the run stops.
    if (!error_message_shown()) {
      std::string scratch = blanks(70);
      WQTO1("\\n \\%\\% The run stopped with the error \\b'%t'.", trimmed(first), 0, scratch);
    }
  }
  if (S.FLTABL) {
    KMCDFE(RXINC5, model_tables().NUMFL, S.data_units, R.ls.RDFSNO, R.ls.WRFSNO, S.data.EXTIF, R.ls.EXTRAP,
           S.files.SPARE, E);
    E = first;
  }
  if (!files_closed) KMCMF(run_end(S, R), file_flags(), S.units, E);
  E = first;
  report_discarded_outputs();
  WQSTOP(E);
}

}  // namespace

void end_of_run(Start& S, Run& R, std::string& E) {
  float now = 0.0f;
  WQCPU(now, E);
  if (!err(E) && R.sw.CPUOPT)
    WQTOG('t', 0, " [Total CPU is %r seconds.]", "\\x", "\\x", "", "", "", 0, 0, now - S.CPU0, 0.0f, E);
  if (!err(E) && R.sw.DOSIM)
    WQTO2("\\n (Minimum values for successful completion seem to be:", "\\n   MMNZ=%i and MMNZ1=%i.)\\n%s\\n%s",
          "  (But if you reset these parameters,", "   ideally set them a few percent higher.)", S.MINMNZ, S.MINMZ1, E);
  if (err(E)) error_exit(S, R, E);
  if ((R.ls.NSUBIN > 1 || R.sw.AUTACC) && convergence_warning(S, R, E) == Outcome::Error) error_exit(S, R, E);
  KMERWA(E);
  if (err(E)) error_exit(S, R, E);
  // No intermediate data file the run made and did not use is left.
  if (S.FLTABL) delete_unused_intermediates(RXINC5, model_tables().NUMFL, E);
  if (err(E)) error_exit(S, R, E);
  RunEnd end = run_end(S, R);
  end.closure_only = R.sw.SHKOFF;
  KMCMF(end, file_flags(), S.units, E);
  // A file that could not be closed ends the run as an error that came
  // earlier does: the files the closing kept have their final names, the
  // run's other outputs are deleted, each named.
  if (err(E)) stop_with_error(S, R, E, true);
  // Every output file is complete and takes its final name now: the report
  // on the equations may still turn the run into an error, which the stop
  // then reports; an error of the commit stays the run's error.
  if (host::outputs_staged()) commit_run_outputs(E);
  const std::string reported = E;
  equations_report(S, R, E);
  if (err(reported)) E = reported;
  if (R.sw.debug(95)) {
    float mb = 0.0f;
    WQHMEM("at the end", mb, E);
    if (err(E)) error_exit(S, R, E);
  }
  WQSTOP(E);
}

void error_exit(Start& S, Run& R, std::string& E) { stop_with_error(S, R, E, false); }

}  // namespace novek::driver
