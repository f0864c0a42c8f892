/*
 * Prepares the status letters and shock vectors for one step. KMPRS fills each column of SHENV
 * from the closure, reads the shocks, lets the registered hooks change them, and has walk spread
 * them over the components; subtotals and the later passes repeat parts of this path. SHOCK is a
 * shared buffer that partition overwrites in place, so it is read again from the file before each
 * use. The maps and zeroed arrays that follow depend on column 1 of SHENV being complete.
 */
#include "closure_shocks/stepvectors.h"

#include <algorithm>

#include "closure_shocks/complists.h"
#include "closure_shocks/stephooks.h"
#include "closure_shocks/support.h"
#include "files/datarecords.h"
#include "files/filefault.h"
#include "files/headerarray/hafile.h"
#include "files/openseq.h"
#include "host/hostfile.h"

namespace novek {

namespace {

const char* NM = "KMPRS";

// The SHOC record into SHOCK(1..TSHOCK).
bool read_shoc(StepVectors& A, std::string& E) {
  // The unit may stand anywhere after an earlier read, so the search for SHOC starts from the top
  // each time.
  WQREW(A.SWKUN, E);
  if (cs::err(E)) return PERET(NM), false;
  POSFIL(A.SWKUN, "SHOC", E);
  if (cs::err(E)) return PERET(NM), false;
  std::string key = "    ";
  int32_t n = 0;
  static float spare = 0.0f;
  // The limit is the smaller of MMSHK and the real length of SHOCK; spare gives the reader a valid
  // address when there is no room at all.
  const int32_t cap = static_cast<int32_t>(std::min<int64_t>(A.MMSHK, static_cast<int64_t>(A.SHOCK->size())));
  R1R1BD(A.SWKUN, cap, "MMSHK", cap > 0 ? A.SHOCK->data() : &spare, 1, n, "    ", key, E);
  if (cs::err(E)) return PERET(NM), false;
  return cs::check_eq(n, A.TSHOCK, "E 2 150", NM, E);
}

// Step count and pass are arguments because passes 2 and 3 are prepared ahead with their own
// values; the rest comes straight from A. The divided shocks replace the full ones in SHOCK.
bool partition(StepVectors& A, int32_t nstep, int32_t pass, std::string& E) {
  if (step_hooks().KMPSHK == nullptr) {
    cs::raise_internal(NM, "E-KMPSHK not registered", E);
    return false;
  }
  ShockPartitionArgs P;
  P.STEP = A.KSTEPA;
  P.STEPCT = A.STEPCT;
  P.NSTEP = nstep;
  P.KSUBIN = A.KSUBIN;
  P.NSUBIN = A.NSUBIN;
  P.PASS = pass;
  P.NPASS = A.NPASS;
  P.MSTSL = A.MSTSL;
  P.NVAR = A.NVAR;
  P.VARNAM = A.VARNAM;
  P.VARSIZ = A.VARSIZ;
  P.VARTYP = A.VARTYP;
  P.SHPTR = A.SHPTR;
  P.MMSHK = A.MMSHK;
  P.TSHOCK = A.TSHOCK;
  P.SHOCK = A.SHOCK;
  P.UNIT = A.PARTUN;
  P.METHOD = A.METHOD;
  P.AUTACC = A.AUTACC;
  P.SUBS = A.SUBS;
  P.SUBL = A.SUBL;
  P.DEBUG = A.DEBUG;
  step_hooks().KMPSHK(P, E);
  if (cs::err(E)) return PERET(NM), false;
  return true;
}

// Walks the variables with a count array and list: LETTER into column COL
// of SHENV for each listed component and, when VEC is given, the next
// values of SHOCK into VEC.
bool walk(StepVectors& A, const std::vector<int32_t>& CNT, const std::vector<int32_t>& L, int64_t NL, char letter,
          int32_t col, std::vector<float>* vec, const char* code, std::string& E) {
  std::vector<char>& S = *A.SHENV;
  const int64_t base = static_cast<int64_t>(A.MMNCOL) * (col - 1);
  // comp is the offset of the variable among all components, sv the place in SHOCK and ln the
  // place in the list. Sizes 3, 2, 4 with counts 3, 0, 2 and list 1, 4 touch components 1 to 3, 6
  // and 9, which take SHOCK values 1 to 5 in that order.
  int64_t comp = 0, sv = 0, ln = 0;
  for (int32_t v = 1; v <= A.NVAR; ++v) {
    const int32_t z = (*A.VARSIZ)[static_cast<size_t>(v - 1)], s = CNT[static_cast<size_t>(v - 1)];
    if (s < 0 || s > z) return cs::check_le(s, z, "E 2 220", NM, E);
    // A variable that is selected in full has no entries in the list, so ln stays where it is.
    // Only sv moves, by the full size.
    if (s == z) {
      if (vec != nullptr && sv + z > A.TSHOCK) return cs::check_le(sv + z, A.TSHOCK, "E 1 345", NM, E);
      for (int32_t k = 0; k < z; ++k) {
        if (letter != ' ') S[static_cast<size_t>(base + comp + k)] = letter;
        if (vec != nullptr) (*vec)[static_cast<size_t>(comp + k)] = (*A.SHOCK)[static_cast<size_t>(sv + k)];
      }
      if (vec != nullptr) sv += z;
    } else if (s > 0) {
      if (ln + s > NL) return cs::check_le(ln + s, NL, "E 4 230", NM, E);
      if (vec != nullptr && sv + s > A.TSHOCK) return cs::check_le(sv + s, A.TSHOCK, "E 1 345", NM, E);
      for (int32_t j = 0; j < s; ++j) {
        const int32_t k = L[static_cast<size_t>(ln + j)];
        if (k < 1 || k > z) return cs::check_le(k, z, "E 2 240", NM, E);
        if (letter != ' ') S[static_cast<size_t>(base + comp + k - 1)] = letter;
        if (vec != nullptr) (*vec)[static_cast<size_t>(comp + k - 1)] = (*A.SHOCK)[static_cast<size_t>(sv + j)];
      }
      ln += s;
      if (vec != nullptr) sv += s;
    }
    comp += z;
  }
  // The sizes have to add up to NCOMP; otherwise the offsets used above would not match the
  // columns.
  return cs::check_eq(comp, A.NCOMP, code, NM, E);
}

// Each record holds a four-byte key, read and then ignored, followed by n bytes of data. End of
// file and other read errors get separate messages.
bool read_sbt_record(StepVectors& A, void* data, size_t n, std::string& E) {
  char key[4];
  const int ios = host::read_record(A.SBTUN, {{key, 4}, {data, n}});
  if (ios == 0) return true;
  if (ios == host::kIoEndOfFile) {
    if (!cs::say(NM, E, "\\n  **STOP since end of file reached during", "\\n    a read statement from unit %t.",
                 "SBTUN"))
      return false;
    WQTIOS(ios);
    name_unit_file(A.SBTUN, ios);
    cs::raise(NM, "E--END OF FILE DURING READ", E);
    return false;
  }
  if (!cs::say(NM, E, "\\n  **STOP since error during read from unit %t.", "\\n     (IOSTAT value is %i.)", "SBTUN", " ",
               ios))
    return false;
  WQTIOS(ios);
  name_unit_file(A.SBTUN, ios);
  cs::raise(NM, "E--READ ERROR", E);
  return false;
}

}  // namespace

void KMPRS(StepVectors& A, std::string& ERRMES) {
  std::string& E = ERRMES;
  // The echo setting is kept here so that it can be put back once the vectors are ready.
  std::string echo(8, ' ');
  WQEHA(echo, E);
  if (cs::err(E)) return PERET(NM);
  WQSEHA("off", E);
  if (cs::err(E)) return PERET(NM);
  if (!cs::check_le(A.NCOMP, A.MMNCOL, "E 1 123", NM, E)) return;
  if (!cs::check_le(A.NROWS, A.MMNROW, "E 1 134", NM, E)) return;
  // Column 1 belongs to the full set of shocks and column 1 + k to subtotal k.
  const int64_t ncols = static_cast<int64_t>(A.NSUBTO) + 1;
  if (A.NSUBTO > A.MMSBT || static_cast<int64_t>(A.MMNCOL) * ncols > static_cast<int64_t>(A.SHENV->size()))
    return cs::raise_internal(NM, "E-SHENV smaller than its extents", E);
  const bool shock_mode = A.CLSMOD != 0 || A.STRHS != 0;
  // Each column starts as the plain closure, 'x' or 'n'; the walks below then write 's' over the
  // shocked components.
  for (int64_t c = 1; c <= ncols; ++c) {
    std::span<char> col(A.SHENV->data() + A.MMNCOL * (c - 1), static_cast<size_t>(A.MMNCOL));
    SSLTC('x', 'n', *A.EXPTR, *A.EXLST, *A.VARSIZ, A.NCOMP, A.NVAR, A.MMNCOL, 1, col, E);
    if (cs::err(E)) return PERET(NM);
  }
  const bool first_step = A.KSTEPA == 1 && A.KMSTSL == 1;
  if (shock_mode) {
    if (static_cast<int64_t>(A.XSHOCK->size()) < A.NCOMP || static_cast<int64_t>(A.LHSMAP->size()) < A.NCOMP ||
        static_cast<int64_t>(A.XSHOC2->size()) < A.NCOMP || static_cast<int64_t>(A.XSHOC3->size()) < A.NCOMP)
      return cs::raise_internal(NM, "E-Column arrays smaller than NCOMP", E);
    // walk writes only shocked components, so the others need their zero from here.
    std::fill(A.XSHOCK->begin(), A.XSHOCK->begin() + A.NCOMP, 0.0f);
    if (first_step) {
      std::fill(A.XSHOC2->begin(), A.XSHOC2->begin() + A.NCOMP, 0.0f);
      std::fill(A.XSHOC3->begin(), A.XSHOC3->begin() + A.NCOMP, 0.0f);
    }
    if (!read_shoc(A, E)) return;
    // For 'c' the shocks are first divided over the steps and KMNWSH is then called with "add".
    // For 'n' there is no division and the action is "only".
    if (A.KIND == 'u' || A.KIND == 'c') {
      if (!partition(A, A.NSTEP, A.KMSTSL, E)) return;
    }
    if (A.KIND == 'c' || A.KIND == 'n') {
      if (step_hooks().KMNWSH == nullptr) return cs::raise_internal(NM, "E-KMNWSH not registered", E);
      step_hooks().KMNWSH(A.KIND == 'c' ? "add" : "only", A.NVAR, *A.VARNAM, *A.SHPTR, A.TSHOCK, *A.SHOCK, E);
      if (cs::err(E)) return PERET(NM);
    }
  }
  // Outside shock mode SHOCK has not been read, so only the letters are written.
  if (!walk(A, *A.SHPTR, *A.SHLST, static_cast<int64_t>(A.SHLST->size()), 's', 1, shock_mode ? A.XSHOCK : nullptr,
            "E 1 345", E))
    return;
  if (A.NSUBTO > 0) {
    WQREW(A.SBTUN, E);
    if (cs::err(E)) return PERET(NM);
    // For each subtotal the file holds its number, a description, the list length, the counts per
    // variable and the list, and has to be read in that order. The number and both lengths are
    // checked, so a file out of step stops here.
    for (int32_t k = 1; k <= A.NSUBTO; ++k) {
      int32_t num = 0, len = 0;
      char desc[77];
      if (!read_sbt_record(A, &num, 4, E)) return;
      if (!cs::check_eq(num, k, "E 2 310", NM, E)) return;
      if (!read_sbt_record(A, desc, 77, E)) return;
      *A.DESC = std::string(desc, 77);
      if (!read_sbt_record(A, &len, 4, E)) return;
      std::string key = "    ";
      int32_t n = 0;
      RD1I1B(A.SBTUN, static_cast<int32_t>(A.SBPTR->size()), A.SBPTR->data(), 1, n, "    ", key, E);
      if (cs::err(E)) return PERET(NM);
      if (!cs::check_eq(n, A.NVAR, "E 2 460", NM, E)) return;
      static int32_t spare = 0;
      const int32_t cap = static_cast<int32_t>(std::min<int64_t>(A.MMLIST, static_cast<int64_t>(A.SBLIST->size())));
      R1I1BD(A.SBTUN, cap, "MMLIST", cap > 0 ? A.SBLIST->data() : &spare, 1, *A.TSUBLI, "    ", key, E);
      if (cs::err(E)) return PERET(NM);
      if (!cs::check_eq(*A.TSUBLI, len, "E 2 470", NM, E)) return;
      if (!walk(A, *A.SBPTR, *A.SBLIST, *A.TSUBLI, 's', 1 + k, nullptr, "E 1 345", E)) return;
    }
  }
  if (shock_mode) {
    const int64_t rows = A.NROWS, plane = static_cast<int64_t>(A.MBNCOL) * (A.MMSBT + 1);
    // The vectors for passes 2 and 3 are made once, at the first step of the first pass, and only
    // if those passes exist. This comes after XSHOCK is filled, because SHOCK is read anew here.
    for (int32_t pass = 2; pass <= 3; ++pass) {
      if (!first_step || A.NPASS < pass) continue;
      if (!read_shoc(A, E)) return;
      if (A.KIND == 'u' || A.KIND == 'c') {
        if (!partition(A, A.MSTSL[pass - 1], pass, E)) return;
      }
      // The blank letter leaves SHENV as it is; only the values are spread.
      if (!walk(A, *A.SHPTR, *A.SHLST, static_cast<int64_t>(A.SHLST->size()), ' ', 1,
                pass == 2 ? A.XSHOC2 : A.XSHOC3, pass == 2 ? "E 1 355" : "E 1 365", E))
        return;
      if (plane * 3 > static_cast<int64_t>(A.MSTSOL->size()) || rows > A.MBNCOL)
        return cs::raise_internal(NM, "E-MSTSOL smaller than its extents", E);
      // MSTSOL is laid out by row, column and pass. With MBNCOL 100 and MMSBT 2 a plane has 300
      // entries, so row 1, column 2 of pass 3 is at index 0 + 100 + 600 = 700. The plane of pass 1
      // is not touched.
      for (int64_t c = 1; c <= ncols; ++c)
        for (int64_t r = 1; r <= rows; ++r)
          (*A.MSTSOL)[static_cast<size_t>((r - 1) + A.MBNCOL * (c - 1) + plane * (pass - 1))] = 0.0f;
    }
    int32_t next = 0;
    // Endogenous components are numbered in order and all others get 0: n x n s gives 1, 0, 2, 0.
    for (int64_t p = 0; p < A.NCOMP; ++p) (*A.LHSMAP)[static_cast<size_t>(p)] = (*A.SHENV)[static_cast<size_t>(p)] == 'n' ? ++next : 0;
    if (static_cast<int64_t>(A.MMNROW) * ncols > static_cast<int64_t>(A.CUMCOL->size()))
      return cs::raise_internal(NM, "E-CUMCOL smaller than its extents", E);
    for (int64_t c = 1; c <= ncols; ++c)
      for (int64_t r = 1; r <= A.NROWS; ++r) (*A.CUMCOL)[static_cast<size_t>((r - 1) + A.MMNROW * (c - 1))] = 0.0f;
    A.VARSTA->assign(static_cast<size_t>(A.NUMVC), 'n');
    int32_t cv = 0;
    // v runs over all variables, while ENDPTR and SHPTR hold only those with status 'c', so cv
    // counts these separately. If variables 1 and 3 are 'c' and 2 is not, variable 3 uses entry 2.
    for (int32_t v = 1; v <= A.NUMVC; ++v) {
      if ((*A.VCST)[static_cast<size_t>(v - 1)] != 'c') continue;
      ++cv;
      if (cv > A.NVAR) return cs::raise_internal(NM, "E-More condensed variables than NVAR", E);
      // A variable is needed if at least one component is endogenous or shocked; one that is
      // wholly exogenous and unshocked stays 'n'.
      const bool need = (*A.ENDPTR)[static_cast<size_t>(cv - 1)] > 0 || (*A.SHPTR)[static_cast<size_t>(cv - 1)] > 0;
      (*A.VARSTA)[static_cast<size_t>(v - 1)] = need ? 'y' : 'n';
    }
  }
  WQSEHA(trim_right(echo), E);
  if (cs::err(E)) return PERET(NM);
}

}  // namespace novek
