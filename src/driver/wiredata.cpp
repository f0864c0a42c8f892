// The data phase's own work between the group drivers.
#include "driver/wiredata.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "cmdfile/filereport.h"
#include "files/openseq.h"
#include "host/hostfile.h"
#include "modeltables/acvfile.h"
#include "modeltables/bcv.h"
#include "modeltables/extraact.h"
#include "modeltables/records.h"
#include "modeltables/rwstmt.h"
#include "modeltables/sets.h"
#include "modules/simarrays.h"
#include "modules/stores.h"
#include "multistep/levels.h"
#include "runctl/errors.h"
#include "runctl/messages.h"
#include "runctl/text.h"
#include "storage/model.h"

namespace novek::driver {
namespace {

bool err(const std::string& E) { return is_error(E); }

Outcome done(const std::string& E) { return err(E) ? Outcome::Error : Outcome::GoOn; }

// An error the main program finds itself: its text, raised at the error
// exit with the program's own trace line.
Outcome raise(Run& R, const char* text, std::string& E) {
  E = text;
  R.raised = true;
  return Outcome::Error;
}

// An internal error of the main program.
Outcome internal(Run& R, const char* text, std::string& E) {
  WQPGER(0);
  E = text;
  R.raised = R.internal = true;
  return Outcome::Error;
}

}  // namespace

Outcome rewind_extra_actions(Start& S, Run&, std::string& E) {
  WQREW(S.units.extra_work, E);
  return done(E);
}

Outcome read_extra_action(Start& S, Run& R, std::string& E) {
  char key[4] = {' ', ' ', ' ', ' '};
  char code[2] = {' ', ' '};
  const int status = host::read_record(S.units.extra_work, {{key, 4}, {code, 2}});
  if (status == host::kIoEndOfFile) {
    WQTO1("\\n **STOP since end of file reached during\\n%s", "  a read statement from the extra statement file.", 0,
          E);
    if (err(E)) return Outcome::Error;
    return raise(R, "E-END OF FILE DURING READ", E);
  }
  if (status != host::kIoOk) {
    WQTO2("\\n **STOP since error during read from extra %s", "statement file.\\n  (IOSTAT value is %i.) ", " ", "",
          status, 0, E);
    if (err(E)) return Outcome::Error;
    return raise(R, "E-READ ERROR", E);
  }
  R.data.ACTP = std::string(code, 2);
  return Outcome::GoOn;
}

Outcome place_extra_subset(Start& S, Run& R, std::string& E) {
  int32_t SSNO = 0, LITSN = 0;
  char SETTP = ' ', SSCHK = ' ';
  KMRSSI(S.units.extra_work, 1, SSNO, SETTP, LITSN, SSCHK, E);
  if (err(E)) return Outcome::Error;
  if (SSCHK != 'C' && SETTP != 'n') return Outcome::GoOn;
  Rxinc5& X = RXINC5;
  if (SSNO < 1 || SSNO > X.NUMSS || SSNO > X.SSMPST.extent())
    return internal(R, "E-Unexpected subset number on extra (EXS) file", E);
  if (LITSN < 1 || LITSN > X.NUMST || LITSN > X.SSZ.extent())
    return internal(R, "E-Unexpected set number on extra (EXS) file", E);
  const int32_t n = KMRUN.NSSMP, size = X.SSZ(LITSN);
  if (size < 0 || int64_t{n} + std::max(1, size) > INT32_MAX)
    return internal(R, "E-Subset map beyond the subset-map store", E);
  X.SSMPST(SSNO) = n + 1;
  KMRUN.NSSMP = n + size;
  KMINCP(n + std::max(1, size), RXINC6.DSSMP, "DSSMP", E);
  return done(E);
}

Outcome extra_subset_or_transfer(Start& S, Run& R, const DataPhaseArgs& A, std::string& E) {
  ExtraActionRun run;
  run.FSTPAS = R.ls.FSTPAS;
  run.DOWR = R.sw.DOWR;
  run.DOUD = R.sw.DOUD;
  run.ECHO1 = R.ls.ECHO1;
  // The subset's number, for the closure block's tests: the subset record
  // is read and stepped back over for the executor.
  int32_t SSNO = 0;
  if (R.data.ACTP == "ss") {
    int32_t LITSN = 0;
    char SETTP = ' ', SSCHK = ' ';
    KMRSSI(S.units.extra_work, 1, SSNO, SETTP, LITSN, SSCHK, E);
    if (err(E)) return Outcome::Error;
  }
  std::string kind = "  ";
  KMDEAC(S.units.extra_work, R.data.ACTP, run, A.RT.U, R.ls.RDFSNO, R.ls.WRFSNO, A.RT.T, kind, E);
  if (err(E)) return Outcome::Error;
  // A transfer leaves LSTNUM as the loop set it.
  R.data.LSTACT = kind;
  if (R.data.ACTP == "ss") R.data.LSTNUM = SSNO;
  return Outcome::GoOn;
}

Outcome extra_read_write_display(Start& S, Run& R, DataPhaseArgs& A, std::string& E) {
  RwStep& W = A.RW;
  const int32_t axs = W.AXSUN;
  W.CALLER = "km";
  W.NSTMT = 1;
  W.AXSUN = S.units.extra_work;
  W.EXTRA = 1;
  W.WASWR = 0;
  W.WRIG = 0;
  SSSCRS(W, A.RT, E);
  W.AXSUN = axs;
  W.EXTRA = 0;
  if (err(E)) return Outcome::Error;
  R.data.WROTE = W.WASWR;
  R.data.WRPOS = W.WRIG;
  return Outcome::GoOn;
}

Outcome extra_set(Start& S, Run& R, DataPhaseArgs& A, std::string& E) {
  int32_t SETNO = 0;
  reading_through(A.RT.U.LFNORD, R.ls.RDFSNO, A.RT.U.RDUN, [&](ReadFile& RF) {
    SSST("rx", S.units.extra_work, SETNO, RF, R.ls.FSTPAS != 0, A.SERTAB != 0, E);
  });
  if (err(E)) return Outcome::Error;
  R.data.SETNO = SETNO;
  return Outcome::GoOn;
}

Outcome write_all_coefficient_values(Start& S, Run& R, const DataPhaseArgs& A, std::string& E) {
  AcvSettings a;
  a.KSUBIN = R.ls.KSUBIN;
  a.AXTUN = S.units.axt;
  a.ECHO1 = R.ls.ECHO1 != 0;
  if (S.files.MMRLR > 0) a.MMRLR = S.files.MMRLR;
  SlcFile f;
  f.SLCUN = S.units.slc;
  f.SLCOPN = S.units.slc_opened;
  f.SLCDON = S.units.slc_complete;
  SSWACV("w", a, f, A.RT.T, A.RT.RDLNM, E);
  S.units.slc_opened = f.SLCOPN;
  S.units.slc_complete = f.SLCDON;
  return done(E);
}

Outcome sets_from_existing_bcv(Start& S, Run& R, std::string& E) {
  sets_from_bcv(S.units.bcv, R.ls.ECHO1 != 0, E);
  return done(E);
}

Outcome take_levels_values(Start& S, Run& R, std::string& E) {
  ModelTables& T = model_tables();
  Rxinc5& X = RXINC5;
  Rxinc4& V = RXINC4;
  const size_t nv = static_cast<size_t>(std::max(0, T.NUMVC));
  // The component counts come from the closure part of the first real step.
  if (S.VCSZ.size() < nv) return internal(R, "E-Variable sizes not known before the levels values", E);
  KMLEVC(T.MMNVC, T.NUMVC, T.VCST, S.VCSZ, T.VCLV, T.MMNVC, T.NBVTP, S.LEVFLG, X.TLVAL, E);
  if (err(E)) return Outcome::Error;
  ALLLVA(std::max(X.TLVAL, 1), E);
  if (err(E)) return Outcome::Error;
  for (int32_t v = 1; v <= T.NUMVC; ++v) {
    const int32_t lv = T.VCLV[static_cast<size_t>(v - 1)];
    if (lv > 0) {
      const int64_t need = SSCSZ(lv, E);
      if (err(E)) return Outcome::Error;
      make_value_stores(true, need, "Main Program", E);
      if (err(E)) return Outcome::Error;
      SSCTRI(X.MMNST, X.SSZ.data(), lv, V.DRCMEM, V.RCMEM.data(), V.DICMEM, V.ICMEM.data(), E);
      if (err(E)) return Outcome::Error;
    }
    KMORLV("1", v, T.MMNVC, T.NUMVC, S.VCSZ, T.VCST, T.VCLV, T.VCLC, X.MBNCOL, X.LEVRES, X.LEVOK, X.MMLVAL,
           X.PRELEV, V.DRCMEM, V.RCMEM, 1.0e10f, E);
    if (err(E)) return Outcome::Error;
  }
  return Outcome::GoOn;
}

CvFiles cv_files(const Start& S, const Run& R) {
  CvFiles F;
  F.BCVUN = S.units.bcv;
  F.IWKUN = S.units.iwk;
  F.KSUBIN = R.ls.KSUBIN;
  F.ECHO1 = R.ls.ECHO1 != 0;
  if (S.files.MMRLR > 0) F.MMRLR = S.files.MMRLR;
  if (S.files.MMRLCH > 0) F.MMRLCH = S.files.MMRLCH;
  return F;
}

Outcome write_step_coefficient_values(Start& S, Run& R, DataPhaseArgs& A, std::string& E) {
  CvFiles F = cv_files(S, R);
  SSRWCV("w", "b", F, A.RT.T, A.RT.RDLNM, E);
  return done(E);
}

}  // namespace novek::driver
