/*
 * Turns the model's equations into a matrix sorted by columns and hands it to the step solver.
 * SSEQB drives the work: KMCMNZ fills the shared store KMMNZ, attach_store points the solver at
 * it, and the entries are then either written to the Equations file or sorted in place. KMSIM
 * solves the step, after which its solution may be dumped on the Extrapolation Accuracy file.
 * Errors travel in ERRMES, and each stage stops the routine when it fails.
 */
#include "linsys/organise.h"

#include "cmdfile/autacc.h"
#include "files/filedigest.h"
#include "files/headerarray/modelinfo.h"
#include "linsys/fullsol.h"
#include "linsys/infos.h"
#include "linsys/layout.h"
#include "linsys/newton.h"
#include "modeltables/tables.h"
#include "modules/lhsstore.h"
#include "modules/stores.h"
#include "runctl/constants.h"
#include "runctl/errors.h"
#include "runctl/messages.h"
#include "runctl/runcontrol.h"
#include "runctl/text.h"
#include "sparselu/mc20.h"

namespace novek {

namespace {

constexpr const char* kName = "SSEQB";

bool failed(std::string& ERRMES) {
  if (!is_error(ERRMES)) return false;
  PERET(kName);
  return true;
}

// Makes one-character strings from the 1-based store, stopping at the shorter of n and the store's
// extent.
std::vector<std::string> letters(const Store<char>& s, int32_t n) {
  std::vector<std::string> out;
  for (int32_t i = 1; i <= n && i <= s.extent(); ++i) out.emplace_back(1, s(i));
  return out;
}

// Points the step solver at the store after it may have been reallocated.
void attach_store(StepSolverArgs& S) {
  // EQNZ is linked by address, so the solver sees later changes to the count. The array pointers
  // and capacities are copies and go stale if the store is reallocated, hence this call straight
  // after KMCMNZ.
  Kmmnz& m = KMMNZ;
  S.EQCOEF = m.EQCOEF.data();
  S.EQROW = m.EQROW.data();
  S.EQCOL = m.EQCOL.data();
  S.EQNZ = &m.EQNZ;
  S.MMNZ = m.MMNZ;
  S.MMNZ1 = m.MMNZ1;
  S.MMNZ48 = m.MMNZ48;
}

// The sets, elements, variables, equations and subsets before the matrix,
// the variable types after it.
bool write_equations_file(OrganiseArgs& A, std::string& ERRMES) {
  ModelTables& T = *A.T;
  Rxinc5& r = RXINC5;
  StepSolverArgs& S = *A.SOLVER;
  const int32_t u = A.EQUNIT;
  const RecordSizes& z = A.SIZES;
  // The records follow one another on the unit, so their order is part of the file's layout. After
  // a failure the remaining writers are skipped.
  WRSTS(u, r.MMNST, r.NUMST, r.STNM.v, r.SSZ.v, r.STLB.v, z.ints, z.chars, ERRMES);
  if (!is_error(ERRMES)) {
    WRSTEL(u, r.MMNST, r.NUMST, r.SSZ.v, r.SZUB.v, letters(r.STELST, r.NUMST), RXINC3.MMEL,
           RXINC3.STEL.v, z.chars, ERRMES);
  }
  if (!is_error(ERRMES)) {
    KMWCVA("c", u, T.NUMVC, T.VCST, T.VNIN, T.MMVSTN, T.VSTN, T.VCLB, z.ints, z.chars, ERRMES);
  }
  if (!is_error(ERRMES)) {
    KMWCEI(u, T.NUMEQ, T.EQST, T.EQNM, *A.EQSZ, T.ENIN, T.MMESTN, T.ESTN, T.EQLB, z.ints, z.chars,
           ERRMES);
  }
  if (!is_error(ERRMES)) {
    SubsetArrays sa{r.SSLTSN.v, r.SSBGSN.v, r.SSIOS.v, r.SSMPST.v};
    WRSSMP(u, r.MMNSS, r.NUMSS, sa, r.MMNST, r.NUMST, letters(r.STTP, r.NUMST), RXINC6.DSSMP,
           KMRUN.NSSMP, RXINC6.SSMP.v, z.ints, z.chars, ERRMES);
  }
  if (failed(ERRMES)) return false;
  EquationsMatrix x;
  x.NUMCVC = A.NUMCVC;
  x.NAMES = &A.CVCNAM;
  x.SIZES = &A.CVCSIZ;
  x.NUMROW = S.NUMROW;
  x.NUMCOL = S.NUMCOL;
  x.EQNZ = *S.EQNZ;
  x.MMNZ = std::min(S.MMNZ, S.MMNZ1);
  x.EQCOEF = S.EQCOEF;
  x.EQROW = S.EQROW;
  x.EQCOL = S.EQCOL;
  // Both pointer arrays need one place more than there are rows or columns, for the end of the
  // last one.
  x.DROWPT = S.MMNROW + 1;
  x.ROWPTR = A.ROWPTR;
  x.DCOLPT = S.MMNCOL + 1;
  x.COLPTR = S.COLPTR;
  static const LabelTables none;
  KMOREQ(u, x, A.LABELS != nullptr ? *A.LABELS : none, A.ID, z, *A.EQWRIT, ERRMES);
  if (failed(ERRMES)) return false;
  std::vector<std::string> types;
  for (char c : T.BVTP) types.emplace_back(1, c);
  // Exactly NUMBVC types are written: 3 known types with NUMBVC 5 are padded with two blanks, and
  // surplus ones are cut.
  types.resize(static_cast<size_t>(std::max(A.NUMBVC, 0)), " ");
  WRVCTP(u, A.NUMBVC, types, ERRMES);
  // Last the digest of every record of the file (begun when it was
  // opened), which a run that reuses it checks.
  if (!is_error(ERRMES)) write_file_digest(u, kName, ERRMES);
  return !failed(ERRMES);
}

// The dump of the step's full solution vector on the Extrapolation
// Accuracy file, as the full-solution routine writes it for the total.
bool dump_solution(OrganiseArgs& A, std::string& ERRMES) {
  StepSolverArgs& S = *A.SOLVER;
  const size_t nv = static_cast<size_t>(std::max(A.NUMCVC, 0));
  // The tables are tested before use because the sum below indexes CVCSIZ up to NUMCVC, and KMESL
  // receives the others as bare pointers.
  if (A.FULSOL == nullptr || A.SHCNT == nullptr || S.ENDCNT == nullptr || S.MSTSOL == nullptr ||
      A.CVCSIZ.size() < nv || A.CVCNAM.size() < nv || S.ENDCNT->size() < nv || A.SHCNT->size() < nv) {
    internal_error(kName, "E-Tables of the solution dump missing", ERRMES);
    return false;
  }
  // Summed in 64 bits so that large component counts can't overflow before they are compared with
  // the room in FULSOL and MBNCOL.
  int64_t total = 0;
  for (size_t v = 0; v < nv; ++v) total += A.CVCSIZ[v];
  if (total > A.NFULSOL || total > S.MBNCOL || S.KMSTSL < 1 || S.KMSTSL > 3) {
    internal_error(kName, "E-Solution dump out of range", ERRMES);
    return false;
  }
  ClosureLists c;
  c.NVAR = A.NUMCVC;
  c.NAMES = &A.CVCNAM;
  c.SIZES = &A.CVCSIZ;
  c.ENDCNT = S.ENDCNT;
  c.SHCNT = A.SHCNT;
  DumpArgs d;
  d.UNIT = A.XACUN;
  d.KSTEP = S.KSTEP;
  d.NSTEP = S.NSTEPS;
  d.MBNCOL = S.MBNCOL;
  d.FULSOL = A.FULSOL;
  d.MSTSOL = S.MSTSOL;
  d.MMSBT = S.MMSBT;
  d.NSUBTO = S.NSUBTO;
  d.K = 1;
  d.KMSTSL = S.KMSTSL;
  d.C = &c;
  KMESL(d, ERRMES);
  if (failed(ERRMES)) return false;
  // Set only after KMESL has succeeded, so the flag never stands for a failed dump.
  if (A.XACWRT != nullptr) *A.XACWRT = 1;
  return true;
}

// The work vectors of the Solution file set-up, handed to the step solver
// for one call and taken back on every way out.
struct WorkVectors {
  StepSolverArgs& S;
  SetupWork w;
  explicit WorkVectors(StepSolverArgs& s) : S(s) {
    w.W1.assign(static_cast<size_t>(std::max(s.MMNCOL, 0)), 0);
    w.W2.assign(static_cast<size_t>(std::max(s.MBNCOL, 0)), 0);
    w.W3.assign(static_cast<size_t>(std::max(s.MBNCOL, 0)), 0);
    // The solver holds the address of this object's own member. A copy would leave it pointing at
    // the other object's vectors, which is why copying is deleted.
    S.SSWORK = &w;
  }
  ~WorkVectors() { S.SSWORK = nullptr; }
  WorkVectors(const WorkVectors&) = delete;
  WorkVectors& operator=(const WorkVectors&) = delete;
};

}  // namespace

// Runs one step from equations to solution. With SUBMAT zero the matrix part is skipped and KMSIM
// works on the store as the solver already sees it.
void SSEQB(OrganiseArgs& A, std::string& ERRMES) {
  StepSolverArgs& S = *A.SOLVER;
  ModelTables& T = *A.T;
  Kmmnz& m = KMMNZ;
  // Declared before the first return and alive until the end, so SSWORK is valid throughout KMSIM
  // and cleared however the routine leaves.
  const WorkVectors work(S);
  m.MMNZ48 = std::min(m.MMNZ, m.MMNZ1);
  KMTZZ1("km", m.MMNZ1, m.MMNZ, 0, ERRMES);
  if (failed(ERRMES)) return;
  std::string echo = blanks(8);
  WQEHA(echo, ERRMES);
  if (!is_error(ERRMES)) WQSEHA("off", ERRMES);
  if (failed(ERRMES)) return;
  // These condensed lists come first because both the file writer and the solution dump rely on
  // their counts, names and sizes.
  KMCVC("c", T.NUMVC, T.VCNM.data(), A.VCSZ->data(), T.VCST, A.NUMCVC, A.CVCNAM, A.CVCSIZ, ERRMES);
  if (!is_error(ERRMES)) {
    KMCVC("b", T.NUMVC, T.VCNM.data(), A.VCSZ->data(), T.VCST, A.NUMBVC, A.BVCNAM, A.BVCSIZ, ERRMES);
  }
  if (failed(ERRMES)) return;
  if (A.SUBMAT != 0) {
    float t0 = 0.0f;
    if (S.CPU != 0) WQCPU(t0, ERRMES);
    KMCMNZ(A.DOSIM, S.NUMROW, A.OVFUN, 100, S.DBGOPT, ERRMES);
    if (failed(ERRMES)) return;
    attach_store(S);
    // The file is written only at the very first step, pass and subinterval; at other times the
    // entries are sorted here, provided CLSMOD is 0.
    if (A.EQFILE != 0 && S.NATT == 1 && S.KSTEP == 1 && S.KMSTSL == 1 && S.KSUBIN == 1 &&
        S.MNZANO == 1) {
      if (!write_equations_file(A, ERRMES)) return;
    } else if (S.CLSMOD == 0) {
      const int32_t ncol = S.NUMCOL, nz = *S.EQNZ;
      if (ncol > S.MMNCOL || nz > std::min(S.MMNZ, S.MMNZ1)) {
        internal_error(kName, "E-Store out of range", ERRMES);
        return;
      }
      // MC20A uses the column numbers as subscripts into COLPTR, so one out-of-range value would
      // make it write outside the array.
      for (int32_t p = 0; p < nz; ++p) {
        if (S.EQCOL[p] < 1 || S.EQCOL[p] > ncol) {
          internal_error(kName, "E-Column out of range", ERRMES);
          return;
        }
      }
      MC20A(ncol, nz, S.EQCOEF, S.EQROW, S.COLPTR, S.EQCOL, 0);
      // MC20A sets only the column starts, so the end mark is added here. Entries in columns 2, 1,
      // 2 give COLPTR 1, 2, 4.
      S.COLPTR[ncol] = nz + 1;
      // MC20A uses up EQCOL as working marks while moving entries, so the column numbers are
      // rebuilt from the pointers: 1, 2, 2 in that example.
      for (int32_t j = 1; j <= ncol; ++j) {
        for (int32_t p = S.COLPTR[j - 1]; p < S.COLPTR[j]; ++p) S.EQCOL[p - 1] = j;
      }
      if (S.CPU != 0) {
        float t1 = 0.0f;
        WQCPU(t1, ERRMES);
        WQTOG('t', 0, "[CPU for organising equations is %r seconds.]", "\\x", "\\x", " ", " ", " ",
              0, 0, t1 - t0, 0.0f, ERRMES);
        if (failed(ERRMES)) return;
      }
    }
    if (A.DOSIM == 0 && A.NEWTON != 0) {
      static const LabelTables none;
      KMRELE(0, 0, S.EQCOEF, S.EQROW, S.COLPTR, T.NUMVC, T.VCNM, *A.VCSZ,
             A.LABELS != nullptr ? *A.LABELS : none, ERRMES);
      if (failed(ERRMES)) return;
    }
    // A run without simulation ends here, after the matrix has been written or reported.
    if ((S.ENDRUN != nullptr && *S.ENDRUN != 0) || A.DOSIM == 0) return;
  }
  KMSIM(S, ERRMES);
  if (failed(ERRMES)) return;
  if (*S.MNZRDO == 0 && (S.ENDRUN == nullptr || *S.ENDRUN == 0) && S.DBGOPT != nullptr &&
      S.DBGOPT[0] != 0 && A.XACOPN != 0) {
    // Keeps a warning of the solve.
    std::string e = is_warning(ERRMES) ? blanks(70) : ERRMES;
    // The dump works on its own message string. ERRMES is replaced only when the dump fails, so a
    // successful one leaves the solve's warning in place.
    if (!dump_solution(A, e)) ERRMES = e;
  }
}

}  // namespace novek
