/*
 * Saves, reuses and checks LU files, which begin with the environment records and continue with
 * tagged groups of factor data. PDESV asks or looks up what to save, writes the environment
 * records and, for an LU file, leaves the unit open; PDWLU then adds the value of U, the factors,
 * optional scaling and a closing digest. On reuse, PDUSP takes U from the file, PDRNLU finds which
 * factor group it has and its count, and PDRLU reads that group into the solver's arrays. Readers
 * locate groups by four-character tags, so writer and readers must agree on tags, record order and
 * lengths.
 */
#include "linsys/lufile.h"

#include <cmath>
#include <cstring>

#include "closure_shocks/environment.h"
#include "cmdfile/access.h"
#include "files/datarecords.h"
#include "files/filedigest.h"
#include "files/filefault.h"
#include "files/headerarray/hafile.h"
#include "files/openers.h"
#include "files/openseq.h"
#include "files/units.h"
#include "host/hostfile.h"
#include "linsys/status.h"
#include "runctl/answers.h"
#include "runctl/constants.h"
#include "runctl/errors.h"
#include "runctl/incpar.h"
#include "runctl/messages.h"
#include "runctl/names.h"
#include "runctl/runcontrol.h"
#include "runctl/text.h"
#include "runctl/textutil.h"
#include "sparselu/ma28.h"
#include "sparselu/ma48.h"

namespace novek {

void register_linsys_services() {
  LuHooks h;
  h.PDESV = &PDESV;
  h.PDUSP = &PDUSP;
  register_lu_hooks(h);
}

namespace {

// Returns true on an error after passing the routine name to PERET, which lets callers return at
// once without reporting again.
bool failed(const char* name, std::string& ERRMES) {
  if (!is_error(ERRMES)) return false;
  PERET(name);
  return true;
}

// The tag must supply at least four characters, because exactly four bytes are written with no
// terminator; the readers search for the same four.
bool write_tag(int32_t unit, const char* tag, const char* name, std::string& ERRMES) {
  const int st = host::write_record(unit, {{tag, 4}});
  if (st == 0) return true;
  WQWERR(unit, st, ERRMES);
  PERETM(name, ERRMES);
  return false;
}

// A record of four blanks and one 4-byte value.
template <class T>
bool write_pair(int32_t unit, T value, const char* name, std::string& ERRMES) {
  // Exactly four bytes of value are written, so T has to be a 4-byte type such as int32_t or
  // float, and read_pair must be used with the same type.
  const int st = host::write_record(unit, {{"    ", 4}, {&value, 4}});
  if (st == 0) return true;
  WQWERR(unit, st, ERRMES);
  PERETM(name, ERRMES);
  return false;
}

template <class T>
bool read_pair(int32_t unit, T& value, const char* name, std::string& ERRMES) {
  char blank[4];
  const int st = host::read_record(unit, {{blank, 4}, {&value, 4}});
  if (st == 0) return true;
  record_read_failure(unit, st, name, ERRMES);
  return false;
}

// A count read from the LU file on UNIT checked against the one expected;
// a file that fails is named.
bool check_count(int32_t unit, int32_t got, int32_t want, const char* code, const char* name,
                 std::string& ERRMES) {
  TSTEQI(got, want, code, ERRMES);
  if (!is_error(ERRMES)) return true;
  name_unit_file(unit, 0);
  PERETM(name, ERRMES);
  return false;
}

}  // namespace

// Prints the reason and the advice, then puts ERROR in ERRMES. If printing itself fails, that
// failure stays in ERRMES instead and ERROR is not set.
void refuse_lu_file(std::string_view FILE, std::string_view WHY, const char* ERROR, const char* NAME,
                    std::string& ERRMES) {
  const std::string file(FILE);
  WQTO2(R"(\n \%\% Cannot use the LU decomposition on the LU file\n    '%t')", R"(\n    since %t.)", file,
        WHY, 0, 0, ERRMES);
  if (!is_error(ERRMES)) {
    WQTO(R"(    (Run without using this LU file to calculate the LU decomposition\n     from scratch.))", ERRMES);
  }
  if (is_error(ERRMES)) {
    PERET(NAME);
    return;
  }
  ERRMES = ERROR;
  PERETM(NAME, ERRMES);
}

// Runs in two stages: first choice is reduced to n, e, l or b, from the terminal or from the
// command file, then one loop opens and writes the files. FILEOPEN tells the caller, and give_up,
// whether SAVEUN holds an open file.
void PDESV(SaveClosureArgs& A, std::string& ERRMES) {
  constexpr const char* kName = "PDESV";
  std::string envsuf = "    ", lusuf = "    ";
  int32_t len = 0, mmrli = 8000, mmrlch = 30000;
  WQSUF("env", envsuf, len, ERRMES);
  if (!is_error(ERRMES)) WQSUF("lu", lusuf, len, ERRMES);
  if (!is_error(ERRMES)) WQBNF1("mmrli", mmrli, ERRMES);
  if (!is_error(ERRMES)) WQBNF1("mmrlch", mmrlch, ERRMES);
  if (failed(kName, ERRMES)) return;
  A.FILEOPEN = 0;
  // Deletes a partly written file. The close reports into its own string e so that the error that
  // led here is kept in ERRMES.
  auto give_up = [&] {
    PERET(kName);
    if (A.FILEOPEN != 0) {
      std::string e;
      CLSEQ(A.SAVEUN, "delete", e);
      A.FILEOPEN = 0;
    }
  };
  int32_t cmdf = 0;
  WQCMDF(cmdf, ERRMES);
  if (is_error(ERRMES)) return give_up();
  char choice = 'n';
  std::string envname = blanks(256), luname = blanks(256);
  if (cmdf == 0) {
    std::string ans = " ";
    if (A.DOSIM == 0 || A.LUINUS != 0) {
      WQTO(R"(\n  Do you wish to save an Environment file  [e] or not [N]?)", ERRMES);
      if (!is_error(ERRMES)) ANSCK(ans, " en", ERRMES);
    } else {
      int32_t full = 0;
      WQFPRT(full, ERRMES);
      if (!is_error(ERRMES) && full == 0) {
        WQTO(R"(\n  Save E(nvironment file) L(U file) B(oth) N(one:default) ?)", ERRMES);
      } else if (!is_error(ERRMES)) {
        WQTO(R"(\n  Do you wish to save an)", ERRMES);
        if (!is_error(ERRMES)) {
          WQTOG('t', 0, "  LU file                     [l]", R"(\n  or an Environment file      [e])",
                "\\x", " ", " ", " ", 0, 0, 0.0f, 0.0f, ERRMES);
        }
        if (!is_error(ERRMES)) {
          WQTOG('t', 0, "  or both of these            [b]",
                R"(\n  or neither of these?        [N] (the default))", "\\x", " ", " ", " ", 0, 0,
                0.0f, 0.0f, ERRMES);
        }
      }
      if (!is_error(ERRMES)) ANSCK(ans, " lebn", ERRMES);
    }
    if (is_error(ERRMES)) return give_up();
    choice = (ans.empty() || ans[0] == ' ') ? 'n' : static_cast<char>(std::tolower(ans[0]));
  } else {
    int32_t found = 0, iv = 0;
    float rv = 0;
    bool env = false, lu = false;
    CMPSC("save Environment file", 'c', 4, found, envname, iv, rv, A.CM, ERRMES);
    if (is_error(ERRMES)) return give_up();
    if (found != 0) {
      env = true;
      WQOMSF(envname, envsuf, ERRMES);
      if (is_error(ERRMES)) return give_up();
    }
    CMPSC("save LU file", 'c', 4, found, luname, iv, rv, A.CM, ERRMES);
    if (is_error(ERRMES)) return give_up();
    if (found != 0) {
      if (A.LUINUS != 0 || A.DOSIM == 0) {
        WQTO(A.LUINUS != 0 ? R"(\n Cannot save an LU file when are using one.)"
                           : R"(\n Cannot save an LU file when are not doing a simulation.)",
             ERRMES);
        if (is_error(ERRMES)) return give_up();
        ERRMES = "E-Cannot save LU file";
        PERETM(kName, ERRMES);
        return;
      }
      lu = true;
      WQOMSF(luname, lusuf, ERRMES);
      if (is_error(ERRMES)) return give_up();
    }
    choice = env && lu ? 'b' : env ? 'e' : lu ? 'l' : 'n';
  }
  if (choice == 'n') return;
  // The Environment file first, then (choice "b") the LU file.
  for (char which : {'e', 'l'}) {
    if (which == 'e' && choice != 'e' && choice != 'b') continue;
    if (which == 'l' && choice != 'l' && choice != 'b') continue;
    const std::string& suffix = which == 'e' ? envsuf : lusuf;
    std::string used = blanks(256);
    int32_t opened = 0;
    if (cmdf == 0) {
      WQTO(which == 'e' ? R"(\n  NAME OF ENVIRONMENT FILE TO BE SAVED)" : R"(\n  NAME OF LU FILE TO BE SAVED)",
           ERRMES);
      if (!is_error(ERRMES)) {
        WQTO(which == 'e' ? "  ------------------------------------" : "  ---------------------------",
             ERRMES);
      }
      if (!is_error(ERRMES)) OPAPPS(A.SAVEUN, "new", "unformatted", suffix, used, opened, ERRMES);
    } else {
      WQTO(" ", ERRMES);
      if (!is_error(ERRMES)) {
        OPFLPS(A.SAVEUN, "new", "unformatted", which == 'e' ? envname : luname, suffix, used,
               opened, ERRMES);
      }
    }
    if (is_error(ERRMES)) return give_up();
    A.FILEOPEN = opened;
    // An opened value of 0 without an error skips just this file; with choice "b" the LU file is
    // still tried.
    if (opened == 0) continue;
    // The LU file ends with the digest of its records (PDWLU writes it).
    if (which == 'l') start_digest(A.SAVEUN, kName, ERRMES);
    if (is_error(ERRMES)) return give_up();
    // Both kinds of file get the same environment records. For an LU file they come after
    // start_digest, so the digest takes them in too.
    WREN4(A.SAVEUN, A.MODEL, A.VERSION, A.IDENT, A.NVAR, A.VARNAM, A.VARSIZ, A.EXPTR, A.ENDPTR,
          A.MMLIST, A.TEXLST, A.EXLST, A.TNDLST, A.ENDLST, mmrli, mmrlch, ERRMES);
    if (is_error(ERRMES)) return give_up();
    // SAVEUN serves both files, so the Environment file has to be closed before the LU file is
    // opened. The LU file stays open with FILEOPEN set, ready for PDWLU to append the factors.
    if (which == 'e') {
      WQIEFN(0, A.SAVEUN, " Saved Environment file", ERRMES);
      if (is_error(ERRMES)) return give_up();
      CLSEQ(A.SAVEUN, "keep", ERRMES);
      A.FILEOPEN = 0;
      if (is_error(ERRMES)) return give_up();
    }
  }
}

void PDUSP(int32_t LUINUS, int32_t CLUNIT, float& U, Wqcm& CM, std::string& ERRMES) {
  constexpr const char* kName = "PDUSP";
  if (LUINUS != 0) {
    POSFIL(CLUNIT, "UVAL", ERRMES);
    if (failed(kName, ERRMES)) return;
    if (!read_pair(CLUNIT, U, kName, ERRMES)) return;
    WQTOG('t', 0, R"(\n Value of U from old LU file is %r)", "\\x", "\\x", " ", " ", " ", 0, 0, U,
          0.0f, ERRMES);
    if (failed(kName, ERRMES)) return;
  } else {
    int32_t cmdf = 0;
    WQCMDF(cmdf, ERRMES);
    if (failed(kName, ERRMES)) return;
    if (cmdf == 0) {
      WQTO1(R"(\n  Type in the value of the Halvern parameter %s.)", "for the sparse matrix routines",
            0, ERRMES);
      if (!is_error(ERRMES)) WQTO("  (It must be between zero and one.)", ERRMES);
      if (!is_error(ERRMES)) WQINRL(U, ERRMES);
      if (failed(kName, ERRMES)) return;
    } else {
      int32_t found = 0, iv = 0;
      std::string text = blanks(20);
      float rv = 0;
      CMPSC("Halvern parameter =", 'r', 4, found, text, iv, rv, CM, ERRMES);
      if (failed(kName, ERRMES)) return;
      U = found != 0 ? rv : 0.1f;
    }
  }
  // A NaN fails both comparisons, hence the separate test. Values above 1 become 1, while negative
  // values and NaN become 0: 1.5 gives 1, -0.2 gives 0. The run goes on with a warning.
  if (U < 0.0f || U > 1.0f || std::isnan(U)) {
    U = U > 1.0f ? 1.0f : 0.0f;
    WQTO(R"( \%\%WARNING:  value of U must be between zero and one.)", ERRMES);
    if (failed(kName, ERRMES)) return;
    WQWRN("in", 1);
    ERRMES = "W-U must be between zero and one";
  }
  WQTOG('t', 0, R"(\n (Value of Halvern parameter U to be used is  %r.))", "\\x", "\\x", " ", " ",
        " ", 0, 0, U, 0.0f, ERRMES);
  failed(kName, ERRMES);
}

// The tagged records follow the environment records that PDESV left on the open unit. Within a
// factor group the order is leading value, coefficients, indices, keep array, and PDRLU reads it
// the same way.
void PDWLU(int32_t UNIT, int32_t USE48, float U, int32_t N, const FactorBounds& BOUNDS,
           int32_t MMNZ1, const float* EQCOEF, const int32_t* EQCOL, int32_t MMNZ48,
           const int32_t* EQROW, int32_t MMNROW, const int32_t* IKEEP1, int32_t SCALEQ,
           const float* RSCAL, const float* CSCAL, std::string& ERRMES) {
  constexpr const char* kName = "PDWLU";
  int32_t mmrli = 8000, mmrlr = 8000;
  WQBNF1("mmrli", mmrli, ERRMES);
  if (!is_error(ERRMES)) WQBNF1("mmrlr", mmrlr, ERRMES);
  if (failed(kName, ERRMES)) return;
  if (!write_tag(UNIT, "UVAL", kName, ERRMES) || !write_pair(UNIT, U, kName, ERRMES)) return;
  if (USE48 == 0) {
    // BOUNDS[1] gives the length of both factor arrays; PDRLU gets it back from the array header,
    // since only BOUNDS[0] has a record of its own.
    const int32_t end = BOUNDS[1];
    if (end < 0 || end > MMNZ1) {
      internal_error(kName, "E-Factor bounds out of range", ERRMES);
      return;
    }
    if (!write_tag(UNIT, "MA28", kName, ERRMES) || !write_pair(UNIT, BOUNDS[0], kName, ERRMES)) return;
    WR1R1B(UNIT, MMNZ1, EQCOEF, 1, end, mmrlr, "    ", ERRMES);
    if (!is_error(ERRMES)) WR1I1B(UNIT, MMNZ1, EQCOL, 1, end, mmrli, "    ", ERRMES);
    if (!is_error(ERRMES)) WR1I1B(UNIT, 5 * N, IKEEP1, 1, 5 * N, mmrli, "    ", ERRMES);
  } else {
    if (MMNZ1 < MMNZ48) {
      internal_error(kName, "E-MMNZ48,LLICN error", ERRMES);
      return;
    }
    const int32_t l = BOUNDS[1];
    // The number nb sits inside KEEP itself and fixes how much of KEEP is stored, so it is checked
    // against 0..N before it is used in a length.
    const int32_t nb = IKEEP1[6 * N + 4];
    if (l < 0 || l > MMNZ48 || nb < 0 || nb > N) {
      internal_error(kName, "E-Factor bounds out of range", ERRMES);
      return;
    }
    // For N 10 and nb 2 this is 60 + 2 + 6 = 68 places. With nb 1 it is 6N + 5, the shortest keep
    // array PDRLU accepts.
    const int32_t nkeep = 6 * N + 2 + 3 * nb;
    if (!write_tag(UNIT, "MA48", kName, ERRMES) || !write_pair(UNIT, l, kName, ERRMES)) return;
    WR1R1B(UNIT, MMNZ48, EQCOEF, 1, l, mmrlr, "    ", ERRMES);
    if (!is_error(ERRMES)) WR1I1B(UNIT, MMNZ48, EQROW, 1, l, mmrli, "    ", ERRMES);
    if (!is_error(ERRMES)) WR1I1B(UNIT, nkeep, IKEEP1, 1, nkeep, mmrli, "    ", ERRMES);
  }
  if (failed(kName, ERRMES)) return;
  // The group is written only for a scaled system; PDRLU takes a missing tag to mean no scaling.
  if (SCALEQ != 0) {
    if (!write_tag(UNIT, "SCAL", kName, ERRMES)) return;
    WR1R1B(UNIT, MMNROW, RSCAL, 1, N, mmrlr, "    ", ERRMES);
    if (!is_error(ERRMES)) WR1R1B(UNIT, MMNROW, CSCAL, 1, N, mmrlr, "    ", ERRMES);
    if (failed(kName, ERRMES)) return;
  }
  // The digest goes last because it covers the records before it; a record written afterwards
  // would not be included.
  write_file_digest(UNIT, kName, ERRMES);
  failed(kName, ERRMES);
}

// Finds the solver and the number of factor entries without loading the factors. COUNT means
// BOUNDS[1] for either solver, though it is reached differently.
void PDRNLU(int32_t UNIT, int32_t& LUSE48, int32_t& COUNT, std::string& ERRMES) {
  constexpr const char* kName = "PDRNLU";
  // The LU file was checked whole when its closure was taken from it.
  WQREW(UNIT, ERRMES);
  if (failed(kName, ERRMES)) return;
  int32_t found = 0;
  PSFILS(UNIT, "MA48", found, ERRMES);
  if (failed(kName, ERRMES)) return;
  LUSE48 = found;
  if (found != 0) {
    read_pair(UNIT, COUNT, kName, ERRMES);
    return;
  }
  // The failed search for MA48 has moved through the file, so it is rewound before looking for
  // MA28.
  WQREW(UNIT, ERRMES);
  if (!is_error(ERRMES)) POSFIL(UNIT, "MA28", ERRMES);
  if (failed(kName, ERRMES)) return;
  int32_t first = 0;
  if (!read_pair(UNIT, first, kName, ERRMES)) return;
  // The record after the tag holds BOUNDS[0]; the wanted count is taken from the header of the
  // array that follows.
  RHMD1(UNIT, 1, COUNT, ERRMES);
  failed(kName, ERRMES);
}

// ACTION "all" loads everything, while "pivot" takes only the index and keep arrays of an MA28
// file and leaves A.EQCOEF, the scaling arrays and LSCLEQ untouched. The factors are examined only
// once the array lengths agree with the counts.
void PDRLU(int32_t UNIT, std::string_view ACTION, LuReadArgs& A, int32_t& LUSE48,
           int32_t& LSCLEQ, std::string& ERRMES) {
  constexpr const char* kName = "PDRLU";
  const bool all = equal_trimmed(ACTION, "all");
  if (!all && !equal_trimmed(ACTION, "pivot")) {
    internal_error(kName, "E-Unexpected action", ERRMES);
    return;
  }
  const int32_t n = A.N;
  FactorBounds& b = *A.BOUNDS;
  std::string key = "    ";
  WQREW(UNIT, ERRMES);
  if (failed(kName, ERRMES)) return;
  if (A.MODEL != nullptr) {
    POSFIL(UNIT, "MODL", ERRMES);
    if (failed(kName, ERRMES)) return;
    char pre[4], model[8], ident[60];
    int32_t version = 0;
    const int st = host::read_record(UNIT, {{pre, 4}, {model, 8}, {&version, 4}, {ident, 60}});
    if (st != 0) {
      record_read_failure(UNIT, st, kName, ERRMES);
      return;
    }
    if (!equal_trimmed(std::string_view(model, 8), A.MODEL->MODEL) || version != A.MODEL->VERSION ||
        !equal_trimmed(std::string_view(ident, 60), A.MODEL->IDENT)) {
      WQTO2(R"(\n \%\% The LU file is for model '%t')", R"( (version %i),\n    not for this model.)",
            trim_right(std::string_view(model, 8)), " ", version, 0, ERRMES);
      if (failed(kName, ERRMES)) return;
      name_unit_file(UNIT, 0);
      ERRMES = "E-LU file of another model";
      PERETM(kName, ERRMES);
      return;
    }
  }
  int32_t found = 0;
  PSFILS(UNIT, "MA48", found, ERRMES);
  if (failed(kName, ERRMES)) return;
  LUSE48 = found;
  int32_t got = 0;
  if (found == 0) {
    WQREW(UNIT, ERRMES);
    if (!is_error(ERRMES)) POSFIL(UNIT, "MA28", ERRMES);
    if (failed(kName, ERRMES)) return;
    if (!read_pair(UNIT, b[0], kName, ERRMES)) return;
    RHMD1(UNIT, 1, b[1], ERRMES);
    if (failed(kName, ERRMES)) return;
    // Reduces to b[1] + 1 <= LHSCST. With MMNZ1 1000, LHSCST 400 and b[1] 450 the requirement is
    // 1000 + 450 - 400 + 1 = 1051, which is more than MMNZ1.
    INCPAR(static_cast<int64_t>(A.MMNZ1) + b[1] - A.LHSCST + 1, A.MMNZ1, "MMNZ1", ERRMES);
    if (failed(kName, ERRMES)) return;
    // RHMD1 has already read into the coefficient array, so the file is positioned at the tag
    // again and the value after it is read a second time and compared with b[0].
    POSFIL(UNIT, "MA28", ERRMES);
    if (failed(kName, ERRMES)) return;
    int32_t first = 0;
    if (!read_pair(UNIT, first, kName, ERRMES) || !check_count(UNIT, first, b[0], "E 2 183", kName, ERRMES)) return;
    int32_t na = 0;
    if (all) {
      R1R1BD(UNIT, A.LHSCST, "?LLICN", A.EQCOEF, 1, na, "    ", key, ERRMES);
    } else {
      SKARB(UNIT, 1, "    ", key, ERRMES);
    }
    if (failed(kName, ERRMES)) return;
    R1I1BD(UNIT, A.LHSCST, "?LLICN", A.EQCOL, 1, got, "    ", key, ERRMES);
    if (failed(kName, ERRMES)) return;
    if (!check_count(UNIT, got, b[1], "E 2 212", kName, ERRMES)) return;
    if (all && !check_count(UNIT, got, na, "E 2 210", kName, ERRMES)) return;
    R1I1BD(UNIT, A.DKEEP1, "DKEEP1", A.IKEEP1, 1, got, "    ", key, ERRMES);
    if (failed(kName, ERRMES)) return;
    if (!check_count(UNIT, got, 5 * n, "E 2 220", kName, ERRMES)) return;
    if (!MA28FactorsSound(n, b[0], b[1], A.EQCOL, A.IKEEP1)) {
      refuse_lu_file(host::unit_full_name(UNIT), "its MA28 factors are damaged", "E-Damaged LU file", kName, ERRMES);
      return;
    }
  } else {
    if (!all) {
      internal_error(kName, "E-cannot read pivots from MA48 LU file", ERRMES);
      return;
    }
    if (!read_pair(UNIT, b[1], kName, ERRMES)) return;
    R1R1BD(UNIT, A.MMNZ48, "MMNZ48", A.EQCOEF, 1, got, "    ", key, ERRMES);
    if (failed(kName, ERRMES)) return;
    if (!check_count(UNIT, got, b[1], "E 2 110", kName, ERRMES)) return;
    R1I1BD(UNIT, A.MMNZ48, "MMNZ48", A.EQROW, 1, got, "    ", key, ERRMES);
    if (failed(kName, ERRMES)) return;
    if (!check_count(UNIT, got, b[1], "E 2 120", kName, ERRMES)) return;
    R1I1BD(UNIT, A.DKEEP1, "DKEEP1", A.IKEEP1, 1, got, "    ", key, ERRMES);
    if (failed(kName, ERRMES)) return;
    // Tested before nb is taken from place 6n + 5, which a shorter array would not have filled.
    if (got < 6 * n + 5) {
      // Not an internal error: the file is damaged.
      refuse_lu_file(host::unit_full_name(UNIT), "its MA48 keep array is too short", "E-N2 error", kName, ERRMES);
      return;
    }
    const int32_t nb = A.IKEEP1[6 * n + 4];
    const int64_t want = static_cast<int64_t>(6) * n + 2 + 3 * static_cast<int64_t>(nb);
    // An nb outside 0..n is replaced by a wanted count of -1, which got cannot equal, so the
    // mismatch is reported without converting a wild value.
    if (!check_count(UNIT, got, (nb < 0 || nb > n) ? -1 : static_cast<int32_t>(want), "E 2 130", kName,
                     ERRMES)) {
      return;
    }
    // This keep entry is one more than the number of left-hand side entries: it is the end pointer
    // of the last column range, the one KMOLHS reads for j = N.
    if (A.LHSNZ != A.IKEEP1[6 * n + 1] - 1) {
      WQTO1(R"(\n \%\% Cannot use this LU file since the number of %s)", "LHS nonzeros when", 0, ERRMES);
      if (!is_error(ERRMES)) {
        WQTO1(R"(\n  LU decomp was calculated is different from the \n%s\n)",
              "   current number of LHS nonzeros.", 0, ERRMES);
      }
      if (failed(kName, ERRMES)) return;
      name_unit_file(UNIT, 0);
      ERRMES = "E-LHSNZ mismatch on LU file";
      PERETM(kName, ERRMES);
      return;
    }
    std::string why;
    if (!MA48FactorsSound(n, b[1], A.EQROW, got, A.IKEEP1, true, 0, nullptr, why)) {
      refuse_lu_file(host::unit_full_name(UNIT), "its MA48 factors are damaged (" + why + ")", "E-Damaged LU file", kName, ERRMES);
      return;
    }
  }
  if (!all) return;
  PSFILS(UNIT, "SCAL", found, ERRMES);
  if (failed(kName, ERRMES)) return;
  LSCLEQ = found;
  if (found != 0) {
    // Both scaling arrays must have exactly n values, row factors first, in the order PDWLU wrote
    // them.
    R1R1BD(UNIT, A.MMNROW, "MMNROW", A.RSCAL, 1, got, "    ", key, ERRMES);
    if (failed(kName, ERRMES) || !check_count(UNIT, got, n, "E 2 370", kName, ERRMES)) return;
    R1R1BD(UNIT, A.MMNROW, "MMNROW", A.CSCAL, 1, got, "    ", key, ERRMES);
    if (failed(kName, ERRMES) || !check_count(UNIT, got, n, "E 2 370", kName, ERRMES)) return;
  }
  WQTO(R"(\n  (Old LU decomposition read.))", ERRMES);
  if (!is_error(ERRMES) && found != 0) WQTO("  (Equations are scaled.)", ERRMES);
  failed(kName, ERRMES);
}

}  // namespace novek
