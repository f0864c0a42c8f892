/*
 * Writes the matrix part of the Equations file and reads it back into the caller's arrays. KMOREQ
 * has the structure of the matrix checked, writes it, and from then on keeps the file even when a
 * row turns out empty. RDEQ4 takes the records in file order, the short ones through keyed_record
 * and the three arrays through a local helper. Room that is too small is counted while reading
 * goes on, so one run can report several shortages; another model's file, a damaged record or a
 * bad index stops it.
 */
#include "linsys/eqfile.h"

#include <algorithm>
#include <type_traits>

#include "files/datarecords.h"
#include "files/filefault.h"
#include "files/headerarray/hafile.h"
#include "files/openers.h"
#include "host/hostfile.h"
#include "linsys/status.h"
#include "linsys/structure.h"
#include "modeltables/records.h"
#include "runctl/errors.h"
#include "runctl/messages.h"
#include "runctl/text.h"
#include "runctl/textutil.h"

namespace novek {

namespace {

bool failed(const char* name, std::string& ERRMES) {
  if (!is_error(ERRMES)) return false;
  PERET(name);
  return true;
}

}  // namespace

// WRITTEN is set in one place, after the file has been written and reported; on an earlier failure
// it keeps the caller's value. An empty row returns with WRITTEN = 1 and an error in ERRMES, so a
// caller must look at both.
void KMOREQ(int32_t UNIT, EquationsMatrix& X, const LabelTables& L, const ModelId& ID,
            const RecordSizes& SIZES, int32_t& WRITTEN, std::string& ERRMES) {
  constexpr const char* kName = "KMOREQ";
  // Closing uses a string of its own, so a failure while deleting the file cannot replace the
  // error in ERRMES that led here.
  auto give_up = [&] {
    PERET(kName);
    std::string e;
    CLSEQ(UNIT, "delete", e);
    WQTOWE('t', 0, 'x', " (Equations file deleted.)");
  };
  WQTO(" (Writing the Equations file.)", ERRMES);
  if (!is_error(ERRMES)) {
    WQTOG('t', 0, R"(\nIn the coefficient matrix for all the equations)",
          R"(\n total number of rows is %i,)", "\\x", " ", " ", " ", X.NUMROW, 0, 0.0f, 0.0f,
          ERRMES);
  }
  if (!is_error(ERRMES)) {
    WQTO2(" total number of columns is %i, and", R"(\n total number of nonzero entries is %i.)",
          " ", " ", X.NUMCOL, X.EQNZ, ERRMES);
  }
  if (is_error(ERRMES)) return give_up();
  LabelTables names = L;
  names.variables = false;  // columns by number
  StructureFlags f;
  // This has to precede WREQ4, which stores the entries in column order together with their
  // COLPTR.
  EQRCZ2(X.NUMROW, X.NUMCOL, "eqs", X.MMNZ, X.MMNZ, X.EQNZ, X.EQCOEF, X.EQROW, X.EQCOL,
         ColumnDescription{}, names, X.DROWPT, X.ROWPTR, X.DCOLPT, X.COLPTR, f, ERRMES);
  if (is_error(ERRMES)) return give_up();
  WREQ4(UNIT, ID.MODEL, ID.VERSION, ID.IDENT, X.NUMCVC, X.NUMCVC, *X.NAMES, *X.SIZES, X.NUMROW,
        X.MMNZ, X.EQNZ, std::span<const float>(X.EQCOEF, static_cast<size_t>(X.MMNZ)),
        std::span<const int32_t>(X.EQROW, static_cast<size_t>(X.MMNZ)), X.DCOLPT, X.NUMCOL,
        std::span<const int32_t>(X.COLPTR, static_cast<size_t>(X.DCOLPT)), SIZES, ERRMES);
  if (is_error(ERRMES)) return give_up();
  WQIEFN(0, UNIT, "Equations file is", ERRMES);
  if (is_error(ERRMES)) return give_up();
  WRITTEN = 1;
  // The file is complete here, so the empty-row case below uses plain returns and not give_up,
  // which would delete it.
  if (f.EMPROW == 0) return;
  WQTO1(R"(\n \%\% Because all entries in one or more rows of %s)", "the Equations file", 0, ERRMES);
  if (!is_error(ERRMES)) {
    WQTO("   are zero (see the earlier message to check which rows),", ERRMES);
  }
  if (!is_error(ERRMES)) {
    WQTOG('t', 0, R"(   this file cannot be used for simulations.\n  However)",
          R"( the Equations file will be kept to assist you in\n%s)", "\\x",
          "   remedying this problem.", " ", " ", 0, 0, 0.0f, 0.0f, ERRMES);
  }
  if (failed(kName, ERRMES)) return;
  ERRMES = "E-One row is zero";
  PERETM(kName, ERRMES);
}

namespace {

constexpr const char* kRead = "RDEQ4";

// Reads the record after KEY: four characters that must be blanks (check
// code CODE), then the integer VALUE and, when TEXTS are asked for, the
// texts and integer of the identification.
bool keyed_record(int32_t UNIT, const char* KEY, const char* CODE, StmtRecord& r, size_t need,
                  std::string& ERRMES) {
  POSFIL(UNIT, KEY, ERRMES);
  if (failed(kRead, ERRMES)) return false;
  r.b.clear();
  int64_t len = 0;
  int st = host::begin_read_record(UNIT, len);
  if (st == 0 && len >= 0) {
    r.b.resize(static_cast<size_t>(len));
    st = len > 0 ? host::read_record_data(UNIT, r.b.data(), r.b.size()) : 0;
    // The record is closed even after a failed data read, and the first failure is the one kept.
    const int st2 = host::end_read_record(UNIT);
    if (st == 0) st = st2;
  } else if (st == 0) {
    st = host::kIoDamagedRecord;
  }
  // The caller's later fields are covered by need: 76 bytes for MODL (4 + 8 + 4 + 60) and 8 for
  // NROW (4 + 4), so taking them stays inside the buffer.
  if (st == 0 && r.b.size() < need) st = host::kIoRecordTooShort;
  if (st != 0) {
    record_read_failure(UNIT, st, kRead, ERRMES);
    return false;
  }
  // The same r serves the next record too, so its read position goes back to the start; the caller
  // reads on after the four blanks.
  r.at = 0;
  TSTEQC(r.text(4), "    ", CODE, ERRMES);
  if (is_error(ERRMES)) {
    name_unit_file(UNIT, 0);
    PERETM(kRead, ERRMES);
    return false;
  }
  return true;
}

// These two errors mean that the caller's room is too small; RDEQ4 counts them and goes on, while
// other errors end the reading.
bool parameter_problem(const std::string& e) {
  return equal_trimmed(e, "E-Parameter value problem") || equal_trimmed(e, "E-MMAXLE too small");
}

}  // namespace

// OUT and the arrays are filled as the records arrive, so after an error they may hold part of a
// file. The arrays belong to the caller and need the lengths given in ROOM, COLPTR one element
// more for its closing pointer.
void RDEQ4(int32_t UNIT, const EquationsRoom& ROOM, const ModelId& EXPECT,
           const std::vector<std::string>& EXPNAM, const std::vector<int32_t>& EXPSIZ,
           EquationsRead& OUT, float* EQCOEF, int32_t* EQROW, int32_t* COLPTR,
           std::string& ERRMES) {
  int32_t problems = 0;
  bool vars_ok = false;
  StmtRecord r;
  // Model identification.
  if (!keyed_record(UNIT, "MODL", "E 2 105", r, 4 + 8 + 4 + 60, ERRMES)) return;
  OUT.ID.MODEL = r.text(8);
  OUT.ID.VERSION = r.i4();
  OUT.ID.IDENT = r.text(60);
  if (!equal_trimmed(OUT.ID.MODEL, EXPECT.MODEL) || OUT.ID.VERSION != EXPECT.VERSION ||
      !equal_trimmed(OUT.ID.IDENT, EXPECT.IDENT)) {
    WQTO2(R"(\n \%\% The Equations file is for model '%t')", R"( (version %i),\n    not for this model.)",
          trim_right(OUT.ID.MODEL), " ", OUT.ID.VERSION, 0, ERRMES);
    if (failed(kRead, ERRMES)) return;
    name_unit_file(UNIT, 0);
    ERRMES = "E-Equations file of another model";
    PERETM(kRead, ERRMES);
    return;
  }
  // Variables.
  OUT.NAMES.assign(static_cast<size_t>(std::max(ROOM.NUMCVC, 0)), blanks(15));
  OUT.SIZES.assign(static_cast<size_t>(std::max(ROOM.NUMCVC, 0)), 0);
  OUT.NVAR = 0;
  RDVARS(UNIT, ROOM.NUMCVC, "NUMCVC", ROOM.MMCOMP, "MMCOMP", OUT.NVAR, OUT.NAMES, OUT.SIZES,
         "    ", ERRMES);
  if (is_error(ERRMES)) {
    if (!parameter_problem(ERRMES)) {
      PERET(kRead);
      return;
    }
    ++problems;
    // Blanks clear the error; left in place, it would make the next test of ERRMES stop the
    // reading before the other capacities are checked.
    ERRMES = blanks(70);
  } else {
    vars_ok = true;
    OUT.NAMES.resize(static_cast<size_t>(OUT.NVAR));
    OUT.SIZES.resize(static_cast<size_t>(OUT.NVAR));
    // Summed in 64 bits with negative sizes taken as 0, then capped to fit NCOL: sizes 3, 0 and 2
    // give 5 columns. The room test uses the uncapped sum.
    int64_t ncol = 0;
    for (int32_t s : OUT.SIZES) ncol += s < 0 ? 0 : s;
    OUT.NCOL = static_cast<int32_t>(std::min<int64_t>(ncol, INT32_MAX));
    if (ncol > ROOM.MMNCOL) {
      WQTO1(R"(\n **STOP because must increase the parameter %t)", "MMNCOL", 0, ERRMES);
      WQTO1(" to at least %i", " ", OUT.NCOL, ERRMES);
      WQTO1(" The model has %i  variables.", " ", OUT.NCOL, ERRMES);
      WQTO(" ", ERRMES);
      if (failed(kRead, ERRMES)) return;
      ++problems;
    }
    if (!EXPNAM.empty()) {
      // The lengths are compared first so that the loop stays inside all four lists; it ends at
      // the first difference.
      bool same = OUT.NVAR == static_cast<int32_t>(EXPNAM.size()) && EXPSIZ.size() == EXPNAM.size();
      for (int32_t v = 0; same && v < OUT.NVAR; ++v) {
        same = equal_trimmed(OUT.NAMES[static_cast<size_t>(v)], EXPNAM[static_cast<size_t>(v)]) &&
               OUT.SIZES[static_cast<size_t>(v)] == EXPSIZ[static_cast<size_t>(v)];
      }
      if (!same) {
        WQTO(R"(\n \%\% The variables on the Equations file are not those of this model.)", ERRMES);
        if (failed(kRead, ERRMES)) return;
        name_unit_file(UNIT, 0);
        ERRMES = "E-Equations file of another model";
        PERETM(kRead, ERRMES);
        return;
      }
    }
  }
  // Rows.
  if (!keyed_record(UNIT, "NROW", "E 2 115", r, 8, ERRMES)) return;
  OUT.NROW = r.i4();
  if (OUT.NROW > ROOM.MMNROW || OUT.NROW < 0) {
    WQTO1(R"(\n **STOP because must increase the parameter %t)", "MMNROW", 0, ERRMES);
    WQTO1(" to at least %i.", " ", OUT.NROW, ERRMES);
    WQTO1(R"( The model has %i equations.\n)", " ", OUT.NROW, ERRMES);
    if (failed(kRead, ERRMES)) return;
    ++problems;
  } else if (problems == 0) {
    // Printed only while no shortage was found, since NCOL is not set when the variable list did
    // not fit.
    WQTO2(" The model has %i variables and ", "%i equations.", " ", " ", OUT.NCOL, OUT.NROW,
          ERRMES);
    if (failed(kRead, ERRMES)) return;
  }
  // One array after its key; a capacity problem is counted and cleared.
  auto array = [&](const char* key, auto* dest, int32_t room, const char* name, int32_t& n,
                   bool& ok) -> bool {
    // The return value tells whether to go on, ok whether the array was read: a shortage gives
    // true with ok false, any other failure gives false.
    ok = false;
    POSFIL(UNIT, key, ERRMES);
    if (failed(kRead, ERRMES)) return false;
    std::string keybuf = "    ";
    n = 0;
    if constexpr (std::is_same_v<std::remove_pointer_t<decltype(dest)>, float>) {
      R1R1BD(UNIT, room, name, dest, 1, n, "    ", keybuf, ERRMES);
    } else {
      R1I1BD(UNIT, room, name, dest, 1, n, "    ", keybuf, ERRMES);
    }
    if (!is_error(ERRMES)) {
      ok = true;
      return true;
    }
    if (!parameter_problem(ERRMES)) {
      PERET(kRead);
      return false;
    }
    ++problems;
    ERRMES = blanks(70);
    return true;
  };
  int32_t nval = 0, nrpos = 0, nptr = 0;
  bool okv = false, okr = false, okp = false;
  if (!array("NONZ", EQCOEF, ROOM.MMNZ1, "MMNZ1", nval, okv)) return;
  if (!array("RPOS", EQROW, ROOM.MMNZ, "MMNZ", nrpos, okr)) return;
  // The counts can be compared only when both arrays came in whole; after a shortage the call
  // stops below anyway.
  if (okv && okr) {
    TSTEQI(nval, nrpos, "E 2 120", ERRMES);
    if (is_error(ERRMES)) {
      name_unit_file(UNIT, 0);
      PERETM(kRead, ERRMES);
      return;
    }
  }
  if (!array("CPTR", COLPTR, ROOM.MMNCOL, "MMNCOL", nptr, okp)) return;
  // No shortage may pass this point, because the code below indexes COLPTR up to NCOL and EQROW up
  // to the number of values.
  if (problems > 0) {
    WQTO2(R"(\n \%\% Must stop because the value of %i %s)",
          R"(\n   must be increased. (See the earlier message(s).))", " program paramters", " ",
          problems, 0, ERRMES);
    if (failed(kRead, ERRMES)) return;
    ERRMES = "E-Increase parameter(s)";
    PERETM(kRead, ERRMES);
    return;
  }
  (void)vars_ok;
  TSTEQI(nptr, OUT.NCOL, "E 4 130", ERRMES);
  if (is_error(ERRMES)) {
    name_unit_file(UNIT, 0);
    PERETM(kRead, ERRMES);
    return;
  }
  OUT.NNZ = nval;
  // The file has one pointer per column, and the closing one is added here. With pointers 1, 3, 6
  // and 7 values, COLPTR[3] becomes 8, so column 3 owns entries 6 to 7.
  COLPTR[OUT.NCOL] = nval + 1;  // COLPTR holds MMNCOL + 1 >= NCOL + 1 entries
  for (int32_t i = 1; i <= nval; ++i) {
    const int32_t row = EQROW[i - 1];
    if (row >= 1 && row <= OUT.NROW) continue;
    WQTO(R"(\n **STOP because a row is out of range.)", ERRMES);
    WQTO2(" When I = %i", " IRN(I) = %i", " ", " ", i, row, ERRMES);
    WQTO1(R"( but number of equations is %i.\n)", " ", OUT.NROW, ERRMES);
    if (failed(kRead, ERRMES)) return;
    name_unit_file(UNIT, 0);
    ERRMES = "E--TYPE: 2";
    PERETM(kRead, ERRMES);
    return;
  }
  // Equal neighbours are allowed and mean an empty column. As the last comparison is with the
  // closing pointer, the order also keeps every pointer at or below NNZ + 1.
  for (int32_t j = 1; j <= OUT.NCOL; ++j) {
    if (COLPTR[j - 1] >= 1 && COLPTR[j] >= COLPTR[j - 1]) continue;
    WQTO(" **STOP because inconsistent column pointer (COLPTR) input.", ERRMES);
    WQTO2(" When I = %i", " COLPTR(I) = %i", " ", " ", j, COLPTR[j - 1], ERRMES);
    WQTO1(R"( but COLPTR(I+1) = %i.\n)", " ", COLPTR[j], ERRMES);
    if (failed(kRead, ERRMES)) return;
    name_unit_file(UNIT, 0);
    ERRMES = "E--TYPE: 2";
    PERETM(kRead, ERRMES);
    return;
  }
}

}  // namespace novek
