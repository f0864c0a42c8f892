/*
 * Builds the right-hand sides of one step: KMSIM1 brings the whole-simulation shocks back from the
 * work file, turns them into this step's shocks and combines the stored columns with them. SHOCK
 * is the shared state: loading, partitioning and the Newton change each overwrite it in place, and
 * build uses whatever it then holds, so their order matters. At the first step of the first pass
 * the second and third solutions can be built as well.
 */
#include "multistep/steprhs.h"

#include "files/datarecords.h"
#include "files/headerarray/hafile.h"
#include "files/openseq.h"
#include "linsys/newton.h"
#include "multistep/shocks.h"
#include "runctl/errors.h"
#include "runctl/text.h"

namespace novek {

namespace {

const char* kName = "KMSIM1";

bool rewind_shocks(StepRhsArgs& A, std::string& ERRMES) {
  WQREW(A.SWKUN, ERRMES);
  return !is_error(ERRMES);
}

bool load_shocks(StepRhsArgs& A, std::string& ERRMES) {
  POSFIL(A.SWKUN, "SHOC", ERRMES);
  if (is_error(ERRMES)) return false;
  int32_t n = 0;
  std::string key(4, ' ');
  R1R1BD(A.SWKUN, static_cast<int32_t>(A.SHOCK->extent()), "MMSHK", A.SHOCK->data(), 1, n, "    ", key, ERRMES);
  if (is_error(ERRMES)) return false;
  if (n != A.TSHOCK) {
    internal_error(kName, "E-Number of shocks on the shock work file", ERRMES);
    return false;
  }
  return true;
}

bool partition(StepRhsArgs& A, int32_t N, int32_t solno, std::string& ERRMES) {
  // Used when no debug options are given; its 100 zeros match the count of 100 passed to KMPSHK.
  static const std::vector<int32_t> none(100, 0);
  const std::vector<int32_t>& dbg = A.DBGOPT ? *A.DBGOPT : none;
  KMPSHK(0, A.KSTEPA, A.STEPCT, N, A.KSUBIN, A.NSUBIN, A.NVAR, *A.SHCNT, A.CVTP, A.MMSHK, A.TSHOCK, *A.SHOCK,
         A.NPASS, A.MSTSL, solno, A.METHOD, *A.VNAMES, A.AUTACC, A.S, A.L, 100, dbg, ERRMES);
  return !is_error(ERRMES);
}

bool newton(StepRhsArgs& A, std::string_view action, std::string& ERRMES) {
  KMNWSH(action, A.NVAR, *A.VNAMES, *A.SHCNT, A.MMSHK, A.TSHOCK, *A.SHOCK, ERRMES);
  return !is_error(ERRMES);
}

// The right-hand side of solution m: PDCIRH without subtotals, KMSTRH per
// column with them.
bool build(StepRhsArgs& A, int32_t m, std::string& ERRMES) {
  if (A.NSUBTO < 1) {
    float* target = nullptr;
    if (m == 1) {
      if (A.CUMCOL->extent() < A.NROW) return internal_error(kName, "E-CUMCOL too small", ERRMES), false;
      target = A.CUMCOL->data();
    } else {
      const int64_t ncol = static_cast<int64_t>(A.MMSBT) + 1;
      if (A.MSTSOL->extent() < static_cast<int64_t>(A.LDMST) * ncol * m || A.LDMST < A.NROW)
        return internal_error(kName, "E-MSTSOL too small", ERRMES), false;
      // Plane m begins after m - 1 planes of LDMST x (MMSBT + 1) values: with LDMST = 100, MMSBT =
      // 2 and m = 3 the offset is 600, the start of the total column of that plane.
      target = A.MSTSOL->data() + static_cast<int64_t>(A.LDMST) * ncol * (m - 1);
    }
    A.COLS.SHOCK = A.SHOCK->data();
    A.COLS.MMSHK = static_cast<int32_t>(A.SHOCK->extent());
    int32_t nshock = 0;
    PDCIRH(A.COLS, m == 1 ? A.LDCUM : A.LDMST, target, nshock, ERRMES);
    return !is_error(ERRMES);
  }
  for (int32_t k = 1; k <= A.NSUBTO + 1; ++k) {
    KMSTRH(A.MMSHK, *A.SHOCK, A.LDCUM, A.NROW, A.MMNCOL, A.NCOMP, A.LDMST, A.MMSBT, A.NSUBTO, k, *A.SHENV, 3, A.NPASS,
           m, A.MMNZ, *A.EQROW, A.MMNZ1, *A.EQCOEF, *A.COLPTR, *A.CUMCOL, *A.MSTSOL, ERRMES);
    if (is_error(ERRMES)) return false;
  }
  return true;
}

}  // namespace

void KMSIM1(StepRhsArgs& A, std::string& ERRMES) {
  if (A.SHOCK == nullptr || A.SHCNT == nullptr || A.VNAMES == nullptr || A.CUMCOL == nullptr ||
      A.MSTSOL == nullptr || (A.NSUBTO >= 1 && (A.SHENV == nullptr || A.EQROW == nullptr || A.EQCOEF == nullptr ||
                                                 A.COLPTR == nullptr))) {
    return internal_error(kName, "E-Step right-hand-side arguments missing", ERRMES);
  }
  const bool usual = A.STEPKD == 'u' || A.STEPKD == 'c';
  const bool first_reused = A.STEPCT == 1 && A.KMSTSL == 1 && A.REUSE1 != 0;
  // First solution.
  if (A.CLSMOD == 0 || first_reused) {
    if (!rewind_shocks(A, ERRMES) || !load_shocks(A, ERRMES)) return PERET(kName);
    if (usual && !partition(A, A.NSTEP, A.KMSTSL, ERRMES)) return PERET(kName);
    if (A.STEPKD == 'c' && !newton(A, "add", ERRMES)) return PERET(kName);
    if (A.STEPKD == 'n' && !newton(A, "only", ERRMES)) return PERET(kName);
    if (A.DBGOPT && A.DBGOPT->size() >= 15 && (*A.DBGOPT)[14] != 0 && A.VCSZ && A.LABELS && A.EQCOEF && A.EQROW &&
        A.COLPTR) {
      KMRELE(A.KSTEPA, 0, A.EQCOEF->data(), A.EQROW->data(), A.COLPTR->data(), A.NVAR, *A.VNAMES, *A.VCSZ, *A.LABELS,
             ERRMES);
      if (is_error(ERRMES)) return PERET(kName);
    }
    // The result goes to CUMCOL whichever pass KMSTSL names.
    if (!build(A, 1, ERRMES)) return PERET(kName);
  }
  // Second and third solutions, whose first step is solved with the first.
  if (A.STEPCT == 1 && A.KMSTSL == 1 && (A.CLSMOD == 0 || A.REUSE1 != 0)) {
    for (int32_t m = 2; m <= A.NPASS && m <= 3; ++m) {
      if (!rewind_shocks(A, ERRMES)) return PERET(kName);
      if (usual) {
        // KMPSHK divides the shocks in place, so each solution starts from a fresh load: a shock
        // of 12 split equally over 4 steps leaves 3, and splitting that over 6 steps would give
        // 0.5 instead of 2.
        if (!load_shocks(A, ERRMES) || !partition(A, A.MSTSL[static_cast<size_t>(m - 1)], m, ERRMES))
          return PERET(kName);
        if (A.STEPKD == 'c' && !newton(A, "add", ERRMES)) return PERET(kName);
      }
      if (!build(A, m, ERRMES)) return PERET(kName);
    }
  }
}

}  // namespace novek
