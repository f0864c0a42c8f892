#include "linsys/stepsolver.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <span>
#include <vector>

#include "files/datarecords.h"
#include "files/filedigest.h"
#include "files/headerarray/hafile.h"
#include "closure_shocks/complists.h"
#include "files/openers.h"
#include "files/openseq.h"
#include "files/units.h"
#include "linsys/eqfile.h"
#include "linsys/lufile.h"
#include "host/hostfile.h"
#include "linsys/lhsfill.h"
#include "linsys/reuse.h"
#include "linsys/scale.h"
#include "linsys/solve.h"
#include "linsys/status.h"
#include "linsys/structure.h"
#include "runctl/constants.h"
#include "runctl/errors.h"
#include "runctl/incpar.h"
#include "runctl/messages.h"
#include "runctl/runcontrol.h"
#include "runctl/text.h"
#include "runctl/textutil.h"
#include "sparselu/ma28.h"
#include "sparselu/ma48.h"
#include "sparselu/mc20.h"
#include "sparselu/mc23.h"

namespace novek {

StepSolverState KMSIM_STATE;

namespace {

constexpr const char* kName = "KMSIM ";

bool failed(std::string& ERRMES) {
  if (!is_error(ERRMES)) return false;
  PERET(kName);
  return true;
}

bool say(std::string_view p1, std::string_view p2, std::string_view s1, int32_t i1, int32_t i2,
         float r1, std::string& ERRMES) {
  WQTOG('t', 0, p1, p2, "\\x", s1, " ", " ", i1, i2, r1, 0.0f, ERRMES);
  return !failed(ERRMES);
}

// The run clock in seconds.
float clock_now() {
  float t = 0.0f;
  std::string e;
  WQCPU(t, e);
  return t;
}

void raise_big(StepSolverArgs& A, int32_t mnz, int32_t mnz1) {
  if (A.BIGMNZ != nullptr) *A.BIGMNZ = std::max(*A.BIGMNZ, mnz);
  if (A.BIGMNZ1 != nullptr) *A.BIGMNZ1 = std::max(*A.BIGMNZ1, mnz1);
}

// Sorts the NZ entries by column over N columns and puts the column numbers
// back (the sort consumes them).
void sort_by_column(int32_t N, int32_t NZ, float* A, int32_t* IRN, int32_t* JCN, int32_t* COLPTR) {
  MC20A(N, NZ, A, IRN, COLPTR, JCN, 0);
  COLPTR[N] = NZ + 1;
  for (int32_t j = 1; j <= N; ++j) {
    for (int32_t p = COLPTR[j - 1]; p < COLPTR[j]; ++p) JCN[p - 1] = j;
  }
}

// The order in which the sorts before the factorisation leave the entries
// of a left-hand side depends only on the entries' rows and columns and the
// order they come in, not on their values. When a step brings the same
// entries in the same order as the step whose order was kept, and every
// row and column holds a nonzero value (so that the structure check would
// report nothing), the kept order serves instead of sorting again: the
// values are moved to where the sorts would put them, and the row numbers
// and the column and row pointers are those the sorts left.
struct KeptOrder {
  int32_t n = 0, nz = -1;
  bool presort = false;
  std::vector<int32_t> irn, jcn;  // the entries as they came
  std::vector<int32_t> from;      // position p receives the entry that came at from[p] (from 1)
  std::vector<int32_t> rows, colptr, rowptr;  // as the sorts left them
};
KeptOrder& kept_order() {
  static KeptOrder k;
  return k;
}

// True when every row and every column of the N x N matrix of NZ entries
// holds a nonzero value.
bool no_zero_line(int32_t N, int32_t NZ, const float* A, const int32_t* IRN, const int32_t* JCN) {
  std::vector<char> row(static_cast<size_t>(N) + 1, 0), col(static_cast<size_t>(N) + 1, 0);
  for (int32_t p = 0; p < NZ; ++p) {
    if (A[p] == 0.0f) continue;
    const int32_t i = IRN[p], j = JCN[p];
    if (i < 1 || i > N || j < 1 || j > N) return false;
    row[static_cast<size_t>(i)] = col[static_cast<size_t>(j)] = 1;
  }
  for (int32_t k = 1; k <= N; ++k) {
    if (row[static_cast<size_t>(k)] == 0 || col[static_cast<size_t>(k)] == 0) return false;
  }
  return true;
}

// Puts the entries in the kept order when it serves (see KeptOrder).
bool kept_order_serves(int32_t N, int32_t NZ, bool presort, float* A, int32_t* IRN, int32_t* JCN,
                       int32_t* COLPTR, int32_t* ROWPTR) {
  const KeptOrder& k = kept_order();
  if (k.nz != NZ || k.n != N || k.presort != presort || NZ < 1) return false;
  if (!std::equal(IRN, IRN + NZ, k.irn.begin()) || !std::equal(JCN, JCN + NZ, k.jcn.begin())) return false;
  if (!no_zero_line(N, NZ, A, IRN, JCN)) return false;
  const std::vector<float> came(A, A + NZ);
  for (int32_t p = 0; p < NZ; ++p) A[p] = came[static_cast<size_t>(k.from[static_cast<size_t>(p)] - 1)];
  std::copy(k.rows.begin(), k.rows.end(), IRN);
  std::copy(k.colptr.begin(), k.colptr.end(), COLPTR);
  std::copy(k.rowptr.begin(), k.rowptr.end(), ROWPTR);
  for (int32_t j = 1; j <= N; ++j) {
    for (int32_t p = COLPTR[j - 1]; p < COLPTR[j]; ++p) JCN[p - 1] = j;
  }
  return true;
}

// Sorts and checks a left-hand side as usual and keeps the order they give:
// while they run, each entry's value is its position as it came (exact in
// single precision up to 2**24 entries), and the values are put back in the
// order found. Only a matrix with a nonzero value in every row and column
// is followed so (the check's reports of zeros need the values).
class KeptOrderRun {
 public:
  KeptOrderRun(int32_t N, int32_t NZ, bool presort, float* A, const int32_t* IRN, const int32_t* JCN)
      : on_(NZ >= 1 && NZ <= (1 << 24) && no_zero_line(N, NZ, A, IRN, JCN)), nz_(NZ), a_(A) {
    if (!on_) return;
    KeptOrder& k = kept_order();
    k.nz = -1;
    k.n = N;
    k.presort = presort;
    k.irn.assign(IRN, IRN + NZ);
    k.jcn.assign(JCN, JCN + NZ);
    values_.assign(A, A + NZ);
    // Taken now, so that putting the values back (from the destructor too,
    // when memory runs out in the sort or the check) allocates nothing.
    k.from.resize(static_cast<size_t>(NZ));
    for (int32_t p = 0; p < NZ; ++p) A[p] = static_cast<float>(p + 1);
  }
  KeptOrderRun(const KeptOrderRun&) = delete;
  KeptOrderRun& operator=(const KeptOrderRun&) = delete;
  // After the check: the values in the order found, which is kept when the
  // check found nothing.
  void finish(const StructureFlags& F, const int32_t* IRN, const int32_t* COLPTR, const int32_t* ROWPTR) {
    if (!on_) return;
    restore();
    if (F.EMPROW != 0 || F.ZERROW != 0 || F.EMPCOL != 0 || F.ZERCOL != 0) return;
    KeptOrder& k = kept_order();
    k.rows.assign(IRN, IRN + nz_);
    k.colptr.assign(COLPTR, COLPTR + k.n + 1);
    k.rowptr.assign(ROWPTR, ROWPTR + k.n + 1);
    k.nz = nz_;
  }
  // A check that failed on the way leaves the values in the order found.
  ~KeptOrderRun() {
    if (on_) restore();
  }

 private:
  void restore() noexcept {
    KeptOrder& k = kept_order();
    for (int32_t p = 0; p < nz_; ++p) {
      const int32_t f = static_cast<int32_t>(a_[p]);
      k.from[static_cast<size_t>(p)] = f;
      // (a sort broken off leaves positions only; a value is never read
      // from outside the copy)
      if (f >= 1 && f <= nz_) a_[p] = values_[static_cast<size_t>(f - 1)];
    }
    on_ = false;
  }
  bool on_;
  int32_t nz_;
  float* a_;
  std::vector<float> values_;
};

// The MA28 pivot block on the pivot work file; with VALUES (the first step
// of a run under automatic accuracy) also the factor values, the scale
// factors when scaled and, when one is kept, the copy of the left-hand side.
bool write_ma28_block(StepSolverArgs& A, int32_t n, bool VALUES, const FactoredSystem& f,
                      std::string& ERRMES) {
  StepSolverState& S = KMSIM_STATE;
  const int32_t first = MA28P.IPART[0], last = MA28P.IPART[1];
  WQREW(A.PWKUN, ERRMES);
  if (failed(ERRMES)) return false;
  auto tag = [&](const char* t) {
    const int st = host::write_record(A.PWKUN, {{t, 4}});
    if (st != 0) {
      WQWERR(A.PWKUN, st, ERRMES);
      PERETM(kName, ERRMES);
    }
    return st == 0;
  };
  if (A.KSTEP == 1) {
    if (!tag("PIV1")) return false;
    S.REUSE.PIVTAG = "PIV1";
  } else {
    POSFIL(A.PWKUN, "PIV2", ERRMES);
    if (failed(ERRMES)) return false;
    S.REUSE.PIVTAG = "PIV2";
  }
  start_digest(A.PWKUN, kName, ERRMES);
  if (failed(ERRMES) || !tag("MA28")) return false;
  const int st = host::write_record(A.PWKUN, {{"    ", 4}, {&first, 4}});
  if (st != 0) {
    WQWERR(A.PWKUN, st, ERRMES);
    PERETM(kName, ERRMES);
    return false;
  }
  WR1I1B(A.PWKUN, std::max(last, 1), A.EQCOL, 1, last, 8000, "    ", ERRMES);
  if (!is_error(ERRMES)) WR1I1B(A.PWKUN, 5 * n, A.IKEEP1, 1, 5 * n, 8000, "    ", ERRMES);
  if (!is_error(ERRMES) && VALUES) {
    WR1R1B(A.PWKUN, std::max(last, 1), A.EQCOEF, 1, last, 8000, "    ", ERRMES);
    if (!is_error(ERRMES) && *A.SCALEQ != 0) {
      WR1R1B(A.PWKUN, n, A.RSCAL, 1, n, 8000, "    ", ERRMES);
      if (!is_error(ERRMES)) WR1R1B(A.PWKUN, n, A.CSCAL, 1, n, 8000, "    ", ERRMES);
    }
    if (!is_error(ERRMES) && f.LHSCST <= A.MMNZ1) {
      const int32_t nz = f.NZ;
      const int st2 = host::write_record(A.PWKUN, {{"    ", 4}, {&nz, 4}});
      if (st2 != 0) {
        WQWERR(A.PWKUN, st2, ERRMES);
        PERETM(kName, ERRMES);
        return false;
      }
      WR1R1B(A.PWKUN, A.MMNZ1, A.EQCOEF, f.LHSCST, nz, 8000, "    ", ERRMES);
      if (!is_error(ERRMES)) WR1I1B(A.PWKUN, A.MMNZ1, A.EQCOL, f.LHSCST, nz, 8000, "    ", ERRMES);
      if (!is_error(ERRMES)) WR1I1B(A.PWKUN, A.MMNZ, A.EQROW, f.LHSRST, nz, 8000, "    ", ERRMES);
    }
  }
  if (!failed(ERRMES)) write_region_digest(A.PWKUN, kName, ERRMES);
  if (failed(ERRMES)) return false;
  return A.KSTEP != 1 || tag("PIV2");
}

// Reads the MA28 pivot block of the current pivot tag; its factor columns
// must end before LICN (the copy of the left-hand side lies behind).
bool read_ma28_block(StepSolverArgs& A, int32_t n, int32_t LICN, std::string& ERRMES) {
  StepSolverState& S = KMSIM_STATE;
  if (!position_pivot_work_file(A.PWKUN, S.REUSE.PIVTAG, kName, ERRMES)) return false;
  char head[4];
  int32_t first = 0;
  int st = host::read_record(A.PWKUN, {{head, 4}});
  if (st == 0) {
    char blank[4];
    st = host::read_record(A.PWKUN, {{blank, 4}, {&first, 4}});
  }
  if (st != 0) {
    record_read_failure(A.PWKUN, st, kName, ERRMES);
    return false;
  }
  if (std::string_view(head, 4) != "MA28") {
    internal_error(kName, "E-THEAD should be MA28", ERRMES);
    return false;
  }
  std::string key = "    ";
  int32_t l = 0, nk = 0;
  R1I1BD(A.PWKUN, LICN, "MMNZ1", A.EQCOL, 1, l, "    ", key, ERRMES);
  if (!is_error(ERRMES)) R1I1BD(A.PWKUN, A.DKEEP1, "DKEEP1", A.IKEEP1, 1, nk, "    ", key, ERRMES);
  if (failed(ERRMES)) return false;
  TSTEQI(nk, 5 * n, "E 2 220", ERRMES);
  if (is_error(ERRMES)) {
    PERETM(kName, ERRMES);
    return false;
  }
  MA28P.IPART = {first, l};
  return true;
}

bool count_is(int32_t got, int32_t want, const char* code, std::string& ERRMES) {
  TSTEQI(got, want, code, ERRMES);
  if (!is_error(ERRMES)) return true;
  PERETM(kName, ERRMES);
  return false;
}

// The first step of a redone subinterval with MA28: the factors, the keep
// information, the values, the scale factors and, when the run keeps one,
// the copy of the left-hand side, as the first attempt stored them after
// "PIV1". F receives the position and count of the copy.
bool read_ma28_first(StepSolverArgs& A, int32_t n, bool COPY, FactoredSystem& f, std::string& ERRMES) {
  StepSolverState& S = KMSIM_STATE;
  if (!position_pivot_work_file(A.PWKUN, "PIV1", kName, ERRMES)) return false;
  char head[4], blank[4];
  int32_t first = 0;
  int st = host::read_record(A.PWKUN, {{head, 4}});
  if (st == 0 && std::string_view(head, 4) != "MA28") {
    internal_error(kName, "E-THEAD should be MA28", ERRMES);
    return false;
  }
  if (st == 0) st = host::read_record(A.PWKUN, {{blank, 4}, {&first, 4}});
  if (st != 0) {
    work_read_failure(A.PWKUN, st, "PWKUN", kName, ERRMES);
    return false;
  }
  std::string key = "    ";
  int32_t l = 0, nk = 0, nv = 0;
  R1I1BD(A.PWKUN, A.MMNZ1, "MMNZ1", A.EQCOL, 1, l, "    ", key, ERRMES);
  if (!is_error(ERRMES)) R1I1BD(A.PWKUN, A.DKEEP1, "DKEEP1", A.IKEEP1, 1, nk, "    ", key, ERRMES);
  if (failed(ERRMES)) return false;
  if (nk != 5 * n) {
    internal_error(kName, "E-N1 problem", ERRMES);
    return false;
  }
  R1R1BD(A.PWKUN, A.MMNZ1, "MMNZ1", A.EQCOEF, 1, nv, "    ", key, ERRMES);
  if (failed(ERRMES) || !count_is(nv, l, "E 1 8432", ERRMES)) return false;
  if (*A.SCALEQ != 0) {
    int32_t nr = 0, nc = 0;
    R1R1BD(A.PWKUN, A.MMNROW, "MMNROW", A.RSCAL, 1, nr, "    ", key, ERRMES);
    if (!is_error(ERRMES)) R1R1BD(A.PWKUN, A.MMNROW, "MMNROW", A.CSCAL, 1, nc, "    ", key, ERRMES);
    if (failed(ERRMES) || !count_is(nr, n, "E 1 8432", ERRMES) || !count_is(nc, n, "E 1 8432", ERRMES)) {
      return false;
    }
  }
  if (first < 1 || first > l + 1) {
    internal_error(kName, "E-Problem reading in LHS", ERRMES);
    return false;
  }
  if (!MA28FactorsSound(n, first, l, A.EQCOL, A.IKEEP1)) {
    refuse_pivot_work_file(A.PWKUN, "its first LU decomposition is damaged", kName, ERRMES);
    return false;
  }
  if (!say(" (Read LU decomposition from PWK file.)", "\\x", " ", 0, 0, 0.0f, ERRMES)) return false;
  MA28P.IPART = {first, l};
  S.BOUNDS = {first, l};
  S.REUSE.PIVTAG = "PIV1";
  f.LHSCST = A.MMNZ1 + 1;
  f.LHSRST = A.MMNZ + 1;
  f.NZ = 0;
  if (!COPY) return true;
  int32_t nz = 0;
  st = host::read_record(A.PWKUN, {{blank, 4}, {&nz, 4}});
  if (st != 0) {
    work_read_failure(A.PWKUN, st, "PWKUN", kName, ERRMES);
    return false;
  }
  if (nz < 1 || static_cast<int64_t>(l) + nz > A.MMNZ1 || nz > A.MMNZ) {
    internal_error(kName, "E-Problem reading in LHS", ERRMES);
    return false;
  }
  f.LHSCST = A.MMNZ1 - nz + 1;
  f.LHSRST = A.MMNZ - nz + 1;
  int32_t na = 0, nc = 0, nr = 0;
  R1R1BD(A.PWKUN, A.MMNZ1, "MMNZ1", A.EQCOEF, f.LHSCST, na, "    ", key, ERRMES);
  if (failed(ERRMES) || !count_is(na, nz, "E 1 8433", ERRMES)) return false;
  R1I1BD(A.PWKUN, A.MMNZ1, "MMNZ1", A.EQCOL, f.LHSCST, nc, "    ", key, ERRMES);
  if (failed(ERRMES) || !count_is(nc, nz, "E 1 8434", ERRMES)) return false;
  R1I1BD(A.PWKUN, A.MMNZ, "MMNZ", A.EQROW, f.LHSRST, nr, "    ", key, ERRMES);
  if (failed(ERRMES) || !count_is(nr, nz, "E 1 8435", ERRMES)) return false;
  for (int32_t k = 0; k < nz; ++k) {
    const int32_t r = A.EQROW[f.LHSRST - 1 + k], c = A.EQCOL[f.LHSCST - 1 + k];
    if (r < 1 || r > n || c < 1 || c > n) {
      internal_error(kName, "E-Problem reading in LHS", ERRMES);
      return false;
    }
  }
  f.NZ = nz;
  return say(" (Read LHS from PWK file.)", "\\x", " ", 0, 0, 0.0f, ERRMES);
}

// The old-LHS work file of debug option 54 reopened on the unit KMSIM3
// wrote it with.
bool reopen_olh(int32_t unit, std::string& ERRMES) {
  int32_t opened = 0;
  if (unit > 0) OPFLPN(unit, "kmxxx.olh", "wro", "unformatted", opened, ERRMES);
  if (failed(ERRMES)) return false;
  if (opened == 0) {
    ERRMES = "E-OLH not reopened";
    PERETM(kName, ERRMES);
    return false;
  }
  return true;
}

// Closes the old-LHS work file with delete and gives its unit back.
bool drop_olh(std::string& ERRMES) {
  int32_t& unit = KMSIM_STATE.REUSE.OLHUN;
  CLSEQ(unit, "delete", ERRMES);
  if (!is_error(ERRMES)) WQUNIT("end", unit, ERRMES);
  unit = 0;
  return !failed(ERRMES);
}

// After a failed reuse: the restored left-hand side (NE entries in column
// order with COLPTR) compared with the new one the old-LHS work file holds,
// read behind it.
bool compare_olh(StepSolverArgs& A, int32_t n, int32_t ne, std::string& ERRMES) {
  if (!reopen_olh(KMSIM_STATE.REUSE.OLHUN, ERRMES)) return false;
  const int32_t unit = KMSIM_STATE.REUSE.OLHUN;
  std::string key = "    ";
  int32_t na = 0, nr = 0, np = 0;
  R1R1BD(unit, A.MMNZ1, "MMNZ1", A.EQCOEF, ne + 1, na, "    ", key, ERRMES);
  if (!is_error(ERRMES)) R1I1BD(unit, A.MMNZ, "MMNZ", A.EQROW, ne + 1, nr, "    ", key, ERRMES);
  if (failed(ERRMES) || !count_is(nr, na, "E 1 121", ERRMES)) return false;
  R1I1BD(unit, A.DKEEP1, "DKEEP1", A.IKEEP1, 1, np, "    ", key, ERRMES);
  if (failed(ERRMES) || !count_is(np, n, "E 1 122", ERRMES)) return false;
  if (n + 1 > A.DKEEP1) {
    internal_error(kName, "E-DKEEP1 too small", ERRMES);
    return false;
  }
  A.IKEEP1[n] = na + 1;
  if (!drop_olh(ERRMES)) return false;
  KMCSP(n, A.MMNZ, ne, A.EQCOEF, A.EQROW, A.COLPTR, A.MMNZ - ne, na, A.EQCOEF + ne, A.EQROW + ne,
        A.IKEEP1, ERRMES);
  return !failed(ERRMES);
}

// The left-hand side of the step as assembled, before scaling.
struct AssembledLhs {
  std::vector<float> A;
  std::vector<int32_t> ROW, COL;
};

// Whether the entries stored with MA48 factors (checked sound) are those of
// the assembled left-hand side, scaled as KMSIM2 scales them with the scale
// factors that came with the factors: the same rows, columns and values bit
// for bit. On success VALUES holds the scaled entries in their assembled
// order and MAP the stored position of each.
bool stored_entries_match(int32_t n, const int32_t* keep, const int32_t* irn, const float* a,
                          const AssembledLhs& lhs, bool scaled, const float* rscal, const float* cscal,
                          std::vector<float>& values, std::vector<int32_t>& map) {
  struct Entry {
    int32_t col, row;
    uint32_t bits;
    int32_t at;  // stored position, or index in the assembled order
    bool operator<(const Entry& o) const {
      return col != o.col ? col < o.col : row != o.row ? row < o.row : bits < o.bits;
    }
    bool same(const Entry& o) const { return col == o.col && row == o.row && bits == o.bits; }
  };
  auto bits = [](float v) {
    uint32_t u = 0;
    std::memcpy(&u, &v, 4);
    return u;
  };
  const size_t nz = lhs.A.size();
  std::vector<int32_t> row_of(static_cast<size_t>(n) + 1, 0);
  for (int32_t i = 1; i <= n; ++i) row_of[static_cast<size_t>(keep[i - 1])] = i;
  std::vector<Entry> stored, want;
  stored.reserve(nz);
  want.reserve(nz);
  for (int32_t j = 1; j <= n; ++j) {
    const int32_t col = keep[n + j - 1];
    auto run = [&](int32_t p1, int32_t p2) {
      for (int32_t p = p1; p < p2; ++p) {
        stored.push_back({col, row_of[static_cast<size_t>(irn[p - 1])], bits(a[p - 1]), p});
      }
    };
    run(keep[4 * n + j - 1], keep[4 * n + j]);
    run(keep[5 * n + j], keep[5 * n + j + 1]);
  }
  if (stored.size() != nz) return false;
  values.resize(nz);
  for (size_t k = 0; k < nz; ++k) {
    const int32_t r = lhs.ROW[k], c = lhs.COL[k];
    if (r < 1 || r > n || c < 1 || c > n) return false;
    values[k] = scaled ? static_cast<float>(static_cast<double>(lhs.A[k]) * rscal[r - 1] * cscal[c - 1]) : lhs.A[k];
    want.push_back({c, r, bits(values[k]), static_cast<int32_t>(k)});
  }
  std::sort(stored.begin(), stored.end());
  std::sort(want.begin(), want.end());
  map.assign(nz, 0);
  for (size_t k = 0; k < nz; ++k) {
    if (!stored[k].same(want[k])) return false;
    map[static_cast<size_t>(want[k].at)] = stored[k].at;
  }
  return true;
}

// Whether the factors read with their stored entries (checked sound and
// matching, MAP from stored_entries_match) are those that the pivots and
// factor pattern they carry give for these entries: the entries are
// factorised again with the same pivots into a scratch copy, and every
// factor value of the sparse parts must come out bit for bit, every value
// of the full parts (whose dense kernels may sum in another order) to a
// part in 10^4 of the largest of its block.
bool factors_reproduced(int32_t n, int32_t l, const float* a, const int32_t* irn, const int32_t* keep, float u,
                        const std::vector<float>& values, const std::vector<int32_t>& map) {
  const MA48Keep K(n, n);
  const int32_t ne = static_cast<int32_t>(values.size());
  const int32_t nb = keep[K.KBLOCK + 2];
  const int64_t nkeep = K.KBLOCK + 3 * static_cast<int64_t>(nb);
  const int32_t la = std::max(l, 2 * ne) + 1;
  std::vector<float> a2(static_cast<size_t>(la), 0.0f), w(static_cast<size_t>(n));
  std::vector<int32_t> irn2(static_cast<size_t>(la), 0), keep2(keep, keep + nkeep), jcn(map),
      iw(4 * static_cast<size_t>(n));
  std::copy(values.begin(), values.end(), a2.begin());
  std::copy(irn, irn + l, irn2.begin());
  float cntl[5];
  int32_t icntl[9], info[12] = {};
  MA48I(cntl, icntl);
  cntl[1] = u;
  float rinfo = 0.0f;
  MA48B(n, n, ne, 2, la, a2.data(), irn2.data(), jcn.data(), keep2.data(), cntl, icntl, w.data(), iw.data(), info,
        &rinfo);
  if (info[0] != 0 && info[0] != 2) return false;
  const int32_t ns = keep[K.IPTRO + n] - 1;
  int32_t j1 = 1;
  for (int32_t b = 1; b <= nb; ++b) {
    const int32_t nc = keep[K.NBLOCK + 3 * b - 1];
    const int32_t np = keep[K.MBLOCK + 3 * b - 1];
    if (np >= 0) {
      const int64_t s = ns + (b == 1 ? 1 : keep[K.KBLOCK + 3 * b - 1]);  // first position of the block
      const int32_t* ptl = keep + K.IPTRL + j1 - 1;
      const int64_t end = s - 1 + ptl[nc - 1];
      for (int64_t p = s + 2; p <= end; ++p) {
        if (std::memcmp(&a[p - 1], &a2[static_cast<size_t>(p - 1)], 4) != 0) return false;
      }
      const int32_t mfull = irn[s], nfull = nc - np;
      if (mfull > 0 && nfull > 0) {
        const int64_t d1 = end + 1, d2 = end + static_cast<int64_t>(mfull) * nfull;
        float big = 0.0f;
        for (int64_t p = d1; p <= d2; ++p) big = std::max(big, std::fabs(a2[static_cast<size_t>(p - 1)]));
        for (int64_t p = d1; p <= d2; ++p) {
          const float d = std::fabs(a[p - 1] - a2[static_cast<size_t>(p - 1)]);
          if (!(d <= 1.0e-4f * big)) return false;
        }
      }
    }
    j1 += nc;
  }
  return true;
}

}  // namespace

void ma48_controls(const int32_t* DBGOPT, float U, std::array<float, 5>& CNTL,
                   std::array<int32_t, 9>& ICNTL, std::string& ERRMES) {
  MA48I(CNTL.data(), ICNTL.data());
  CNTL[1] = U;
  const bool o49 = DBGOPT != nullptr && DBGOPT[48] != 0, o50 = DBGOPT != nullptr && DBGOPT[49] != 0;
  if (!o49 && !o50) return;
  char mode = 'n';
  int32_t unit = 0;
  WQLOG(mode, unit, ERRMES);
  if (is_error(ERRMES)) {
    PERET(kName);
    return;
  }
  if (mode != 'b' && mode != 'l') return;
  ICNTL[0] = ICNTL[1] = unit;
  ICNTL[2] = o50 ? 4 : 3;
}

void KMSIM(StepSolverArgs& A, std::string& ERRMES) {
  StepSolverState& S = KMSIM_STATE;
  auto dbg = [&](int k) { return A.DBGOPT != nullptr && A.DBGOPT[k - 1] != 0; };
  const bool redo_entry = *A.MNZRDO == 1;
  *A.MNZRDO = 0;
  MA28H.IREFST = 0;
  const bool first_of_run = A.KSTEP == 1 && A.KMSTSL == 1 && A.KSUBIN == 1;
  const bool lu_read = first_of_run && A.USELU != nullptr && *A.USELU != 0;
  const std::string lu_name = lu_read ? host::unit_full_name(A.OLDLU) : std::string();
  if (lu_read) {
    // The old LU file decides the routines and the scaling.
    int32_t found = 0;
    WQREW(A.OLDLU, ERRMES);
    if (!is_error(ERRMES)) PSFILS(A.OLDLU, "MA48", found, ERRMES);
    if (failed(ERRMES)) return;
    if (found != 0) {
      if (*A.USE48 == 0 &&
          !say(R"(\n %s\n)", "\\x", "(Will use MA48 routines since the LU file comes from MA48.)", 0, 0, 0.0f, ERRMES)) {
        return;
      }
      *A.USE48 = 1;
    } else {
      WQREW(A.OLDLU, ERRMES);
      if (!is_error(ERRMES)) PSFILS(A.OLDLU, "MA28", found, ERRMES);
      if (failed(ERRMES)) return;
      if (found == 0) {
        // Not an internal error: the file was cut short or damaged.
        refuse_lu_file(lu_name, "it holds neither MA48 nor MA28 factors", "E-LU file problem", kName, ERRMES);
        return;
      }
      if (*A.USE48 != 0 &&
          !say(R"(\n %s\n)", "\\x", "(Will use MA28 routines since the LU file comes from MA28.)", 0, 0, 0.0f, ERRMES)) {
        return;
      }
      *A.USE48 = 0;
    }
    WQREW(A.OLDLU, ERRMES);
    if (!is_error(ERRMES)) PSFILS(A.OLDLU, "SCAL", found, ERRMES);
    if (failed(ERRMES)) return;
    if (found != 0 && *A.SCALEQ == 0 &&
        !say(R"(\n (Will scale the equations since %s.)\n)", "\\x",
             "this was done when producing the LU file", 0, 0, 0.0f, ERRMES)) {
      return;
    }
    if (found == 0 && *A.SCALEQ != 0 &&
        !say(R"(\n (Will not scale the equations since %s.)\n)", "\\x",
             "this happened when producing the LU file", 0, 0, 0.0f, ERRMES)) {
      return;
    }
    *A.SCALEQ = found;
  }
  if (first_of_run) S.LUREAD = lu_read ? 1 : 0;
  const bool use48 = *A.USE48 != 0;
  const bool pwk_read = A.FSTREU != 0 && A.KSTEP == 1 && A.KMSTSL == 1 && !lu_read;
  // The left-hand side of a run that starts from an Equations file, or of a
  // redone first step without stored shock entries: all columns from the
  // file, as a raw-column assembly.
  bool from_file = false;
  if (A.KSUBIN == 1 && A.KSTEP == 1 && A.KMSTSL == 1 &&
      (A.USOEBC != 0 || (A.FSTREU != 0 && A.SHSTRD == 0))) {
    // An existing Equations file was checked whole when it was opened; the
    // one this run wrote is checked when it is first read back.
    if (A.USOEBC == 0) {
      check_file_digest(A.EQUNIT, "Equations", kName, ERRMES);
      if (is_error(ERRMES)) return;
    }
    WQREW(A.EQUNIT, ERRMES);
    if (failed(ERRMES)) return;
    EquationsRoom room{A.NUMCVC, A.MMCOMP_EQ, A.MMNROW, A.MMNZ1, A.MMNZ, A.MMNCOL};
    EquationsRead got;
    static const std::vector<std::string> no_names;
    static const std::vector<int32_t> no_sizes;
    RDEQ4(A.EQUNIT, room, A.MODEL != nullptr ? *A.MODEL : ModelId{}, A.NAMES != nullptr ? *A.NAMES : no_names,
          A.SIZES != nullptr ? *A.SIZES : no_sizes, got, A.EQCOEF, A.EQROW, A.COLPTR, ERRMES);
    if (failed(ERRMES)) return;
    TSTEQI(got.NVAR, A.NUMCVC, "E 1 130", ERRMES);
    if (is_error(ERRMES)) {
      PERETM(kName, ERRMES);
      return;
    }
    A.NUMROW = got.NROW;
    A.NUMCOL = got.NCOL;
    *A.EQNZ = got.NNZ;
    for (int32_t j = 1; j <= got.NCOL; ++j) {
      for (int32_t p = A.COLPTR[j - 1]; p < A.COLPTR[j]; ++p) A.EQCOL[p - 1] = j;
    }
    from_file = true;
  }
  // The shocked entries the first attempt stored, for the right-hand sides of
  // a redone first step.
  if (A.SHSTRD != 0 && A.FSTREU != 0 && A.KSTEP == 1 && A.KMSTSL == 1) {
    WQREW(A.EWKUN, ERRMES);
    if (failed(ERRMES)) return;
    if (A.STRHNZ == 0) {
      WQTO(R"(\n No entries on RHS seem to correspond to a shock.)", ERRMES);
      if (!is_error(ERRMES)) WQTO(R"(\n Most likely this is an internal program error.)", ERRMES);
      internal_error(kName, "E-STRHNZ=0", ERRMES);
      return;
    }
    if (A.STRHNZ > A.MMNZ || A.STRHNZ > A.MMNZ1) {
      internal_error(kName, "E-STRHNZ exceeds MMNZ", ERRMES);
      return;
    }
    for (int32_t p = 0; p < A.STRHNZ; ++p) {
      const int st = host::read_record(A.EWKUN, {{&A.EQCOEF[p], 4}, {&A.EQROW[p], 4}, {&A.EQCOL[p], 4}});
      if (st != 0) {
        work_read_failure(A.EWKUN, st, "EWKUN", kName, ERRMES);
        return;
      }
      if (A.EQCOL[p] < 1 || A.EQCOL[p] > A.NUMCOL) {
        internal_error(kName, "E-Shock entry out of range", ERRMES);
        return;
      }
    }
    sort_by_column(A.NUMCOL, A.STRHNZ, A.EQCOEF, A.EQROW, A.EQCOL, A.COLPTR);
    *A.EQNZ = A.STRHNZ;
  }
  const int32_t n = A.NUMROW;
  FactoredSystem f;
  f.N = n;
  f.USE48 = use48;
  f.EQCOEF = A.EQCOEF;
  f.EQROW = A.EQROW;
  f.EQCOL = A.EQCOL;
  f.MMNZ = A.MMNZ;
  f.MMNZ1 = A.MMNZ1;
  f.MMNZ48 = A.MMNZ48;
  f.IKEEP1 = A.IKEEP1;
  f.DKEEP1 = A.DKEEP1;
  f.IWW = A.IWW;
  f.SIMRW = A.SIMRW;
  f.DSIMRW = A.DSIMRW;
  f.ITREFY = A.ITREFY;
  f.ITREFR = A.ITREFR;
  f.ITRFAR = A.ITRFAR;
  f.ITRFDR = A.ITRFDR;
  f.LHSCST = use48 ? 1 : A.MMNZ1 + 1;
  f.LHSRST = use48 ? 1 : A.MMNZ + 1;
  if (use48) {
    ma48_controls(A.DBGOPT, A.U, f.CNTL, f.ICNTL, ERRMES);
    if (is_error(ERRMES)) return;
  }
  S.NEWTON = A.KIND == 'n' ? S.NEWTON + 1 : 0;
  // The tags only: a redone first subinterval still compares its second
  // step with the first step's structure.
  if (first_of_run && (A.REUSE != 0 || A.AUTACC != 0)) S.REUSE.LHTAG = S.REUSE.PIVTAG = "????";
  if (A.KSTEP == 2 && A.REUSE != 0 && (A.KMSTSL > 1 || A.FSTREU != 0)) {
    S.REUSE.PIVTAG = "PIV1";
    S.REUSE.LHTAG = "LH1 ";
    S.REUSE.NE = S.REUSE.NE1;
  }
  const bool copy_step = A.KSTEP == 1 && A.KMSTSL > 1;
  if (first_of_run && !copy_step) {
    INCPAR(n, A.MBNCOL, "MBNCOL", ERRMES);
    if (failed(ERRMES)) return;
  }
  // The argument sets of the condensed system's variables, for the names of
  // the columns in the messages of the assembly and the structural check.
  const LabelTables* labels = A.TABLES;
  static const LabelTables no_labels;
  if (A.VARTAB != nullptr && !copy_step) {
    const ModelTables& T = *A.VARTAB;
    S.LABELS = A.TABLES != nullptr ? *A.TABLES : LabelTables{};
    if (!condensed_sets(T.NUMVC, T.VCST, T.VCNM, T.VNIN, T.VSTN, A.MMDCSN, S.LABELS)) {
      internal_error(kName, "E-DCVCSN error", ERRMES);
      return;
    }
    S.LABELS.variables = S.LABELS.NVAR == A.NUMCVC;
    labels = &S.LABELS;
  }
  if (labels == nullptr) labels = &no_labels;
  if (n > A.MMNROW || (A.NPASS > 1 && n > A.MBNCOL) || n + 1 > A.MMNCOL + 1) {
    internal_error(kName, "E-System larger than its arrays", ERRMES);
    return;
  }

  bool solve = true;
  if (A.KSTEP == 1 && A.KMSTSL > 1) {
    // The first step of a later pass was solved with the first step of pass 1.
    const int64_t plane = static_cast<int64_t>(A.MBNCOL) * (A.MMSBT + 1) * (A.KMSTSL - 1);
    for (int32_t j = 0; j <= A.NSUBTO; ++j) {
      for (int32_t i = 0; i < n; ++i) {
        A.CUMCOL[i + static_cast<int64_t>(A.MMNROW) * j] =
            A.MSTSOL[plane + i + static_cast<int64_t>(A.MBNCOL) * j];
      }
    }
    solve = false;
  }
  if (solve) {
    if (A.KSTEP > 1 &&
        !say(" (There are now %i nonzeros in those parts of\\n%s\\n", "\\x",
             "   the equations calculated for this step.)", *A.EQNZ, 0, 0.0f, ERRMES)) {
      return;
    }
    if (A.NSUBIN == 1) {
      if (A.KSTEP == 1 && A.NSTEPS == 1) {
        if (!say(R"(\n (Beginning a simulation.))", "\\x", " ", 0, 0, 0.0f, ERRMES)) return;
      } else if (!say(R"(\n (Beginning pass number %i of a %i-pass simulation.))", "\\x", " ",
                      A.KSTEP, A.NSTEPS, 0.0f, ERRMES)) {
        return;
      }
    } else {
      std::string digits = blanks(12);
      int32_t nd = 0;
      WQPITC(A.KSUBIN, digits, nd, ERRMES);
      if (failed(ERRMES)) return;
      WQTOG('t', 0, R"(\n (Beginning pass number %i of a %i-pass simulation, %s%t.))", "\\x", "\\x",
            "subinterval ", digits.substr(0, static_cast<size_t>(nd)), " ", A.KSTEP, A.NSTEPS,
            0.0f, 0.0f, ERRMES);
      if (failed(ERRMES)) return;
    }
    if (A.NATT == 1 && first_of_run && A.MNZANO == 1 && !redo_entry && A.KMSSIM) {
      A.KMSSIM(ERRMES);
      if (failed(ERRMES)) return;
      if (A.ENDRUN != nullptr && *A.ENDRUN != 0) return;
    }
    if (A.KMSIM1) {
      A.KMSIM1(ERRMES);
      if (failed(ERRMES)) return;
    }

    // The left-hand side of the closure (not for a decomposition read from
    // the pivot work file, which carries its own entries).
    int32_t nz = 0;
    if (pwk_read) {
    } else if (A.CLSMOD == 0 || from_file) {
      LhsFillArgs fa;
      fa.NUMCVC = A.NUMCVC;
      fa.NAMES = A.NAMES;
      fa.SIZES = A.SIZES;
      fa.ENDCNT = A.ENDCNT;
      fa.MMLIST = A.MMLIST;
      fa.TNDLST = A.TNDLST;
      fa.ENDLST = A.ENDLST;
      fa.NUMROW = n;
      fa.MMNZ1 = A.MMNZ1;
      fa.EQCOEF = A.EQCOEF;
      fa.EQCOL = A.EQCOL;
      fa.MMNZ = A.MMNZ;
      fa.EQROW = A.EQROW;
      fa.EQNZ = *A.EQNZ;
      fa.DCOLPT = A.MMNCOL + 1;
      fa.COLPTR = A.COLPTR;
      fa.MMCOMP = A.MMCOMP;
      fa.CMPWK1 = A.CMPWK1;
      fa.DROWPT = A.MMNROW + 1;
      fa.IWW = A.IWW;
      PDFLHM("km", fa, *labels, nz, ERRMES);
      if (failed(ERRMES)) return;
    } else {
      nz = *A.EQNZ;
      if (nz > A.MMNZ || nz > A.MMNZ1) {
        internal_error(kName, "E-MMNZ,MMNZ1 problem", ERRMES);
        return;
      }
      if (first_of_run &&
          !say(R"(\n  (Total number of endogenous variables is %i.))", "\\x", " ", n, 0, 0.0f, ERRMES)) {
        return;
      }
      if (!say("  (Total number of nonzero entries ", R"(\n   in the left hand side matrix is %i.))", " ",
               nz, 0, 0.0f, ERRMES)) {
        return;
      }
      ColumnDescription cols;
      cols.NVAR = A.NUMCVC;
      if (A.NAMES != nullptr) {
        cols.NAMES = *A.NAMES;
        cols.SIZES = *A.SIZES;
        cols.COUNTS = *A.ENDCNT;
        cols.LIST.assign(A.ENDLST->begin(), A.ENDLST->begin() + std::min<int64_t>(A.TNDLST, static_cast<int64_t>(A.ENDLST->size())));
      }
      // The entries come in the order of the assembly; with MA48, when
      // pivots may be reused or accuracy is automatic, they are sorted by
      // column first (an entry outside the matrix is left for the check to
      // report).
      const bool presort = use48 && (A.REUSE != 0 || A.AUTACC != 0) &&
                           std::all_of(A.EQCOL, A.EQCOL + nz, [n](int32_t j) { return j >= 1 && j <= n; });
      StructureFlags fl;
      if (!kept_order_serves(n, nz, presort, A.EQCOEF, A.EQROW, A.EQCOL, A.COLPTR, A.IWW)) {
        KeptOrderRun keep(n, nz, presort, A.EQCOEF, A.EQROW, A.EQCOL);
        if (presort) sort_by_column(n, nz, A.EQCOEF, A.EQROW, A.EQCOL, A.COLPTR);
        // Leaves the entries sorted by column with their pointers, the order
        // the structure slots of the pivot work file keep.
        EQRCZ2(n, n, "lhs", std::min(A.MMNZ, A.MMNZ1), A.MMNZ1, nz, A.EQCOEF, A.EQROW, A.EQCOL, cols,
               *labels, A.MMNROW + 1, A.IWW, A.MMNCOL + 1, A.COLPTR, fl, ERRMES);
        if (failed(ERRMES)) return;
        keep.finish(fl, A.EQROW, A.COLPTR, A.IWW);
      }
      if (fl.EMPROW != 0 || fl.EMPCOL != 0) {
        WQTO(R"(\n  LHS matrix must be structurally singular, because )", ERRMES);
        if (!is_error(ERRMES)) WQTO("   at least one row or column contains no entries.", ERRMES);
        if (!is_error(ERRMES)) {
          WQTOG('t', 0, "  See above for detailed information about which row(s)", " and/or column(s).",
                "\\x", " ", " ", " ", 0, 0, 0.0f, 0.0f, ERRMES);
        }
        if (failed(ERRMES)) return;
        ERRMES = "E-One row or column of LHS matrix has no entries";
        PERETM(kName, ERRMES);
        return;
      }
    }
    if (first_of_run) S.NZFIRST = nz;
    // The left-hand side as assembled, against which factors read from an
    // old LU file are checked.
    AssembledLhs assembled;
    if (lu_read) {
      assembled.A.assign(A.EQCOEF, A.EQCOEF + nz);
      assembled.ROW.assign(A.EQROW, A.EQROW + nz);
      assembled.COL.assign(A.EQCOL, A.EQCOL + nz);
    }
    if (*A.SCALEQ != 0 && !pwk_read) {
      KMSIM2(100, A.DBGOPT, A.MMNROW, n, nz, A.DSIMRW, A.MMNZ, A.MMNZ1, A.KSTEP, A.KMSTSL, A.NATT,
             A.RSCAL, A.CSCAL, A.EQCOEF, A.EQROW, A.EQCOL, A.SIMRW, ERRMES);
      if (failed(ERRMES)) return;
    }
    if (!use48 && !pwk_read) {
      // The copy of the left-hand side behind the factors: for the residuals
      // and, with pivot reuse, for the refactorisation (its row and column
      // numbers have no other source).
      if (A.REFINE != 0 || A.WARN != 0 || A.REUSE != 0) {
        if (A.MMNZ1 < A.MMNZ) {
          internal_error(kName, "E-MMNZ,MMNZ1 problem", ERRMES);
          return;
        }
        INCPAR(2 * static_cast<int64_t>(nz), A.MMNZ, "MMNZ", ERRMES);
        if (failed(ERRMES)) return;
        f.LHSCST = A.MMNZ1 - nz + 1;
        f.LHSRST = A.MMNZ - nz + 1;
        for (int32_t p = nz; p >= 1; --p) {
          A.EQCOEF[f.LHSCST + p - 2] = A.EQCOEF[p - 1];
          A.EQCOL[f.LHSCST + p - 2] = A.EQCOL[p - 1];
          A.EQROW[f.LHSRST + p - 2] = A.EQROW[p - 1];
        }
      }
      f.NZ = nz;
    }

    ReuseArrays ra{n, A.MMNZ, A.MMNZ1, A.MMNZ48, A.EQCOEF, A.EQROW, A.EQCOL, A.COLPTR, A.DKEEP1, A.IKEEP1};
    if (lu_read) {
      // The first decomposition from the old LU file.
      int32_t l48 = 0, need = 0;
      PDRNLU(A.OLDLU, l48, need, ERRMES);
      if (failed(ERRMES)) return;
      const int32_t len = A.MMNZ1 - f.LHSCST + 1;
      if (l48 == 0 && len > 0 && A.MMNZ1 - f.LHSCST != A.MMNZ - f.LHSRST) {
        internal_error(kName, "E-LHSRST,LHSCST,MMNZ/1 problem", ERRMES);
        return;
      }
      if (l48 != 0 && (need > A.MMNZ || need > A.MMNZ1)) {
        *A.NWMNZ = *A.NWMNZ1 = need;
      } else if (l48 == 0 && need + len > A.MMNZ1) {
        *A.NWMNZ1 = need + len;
        *A.NWMNZ = A.MMNZ;
      } else {
        need = -1;
      }
      if (need >= 0) {
        raise_big(A, *A.NWMNZ, *A.NWMNZ1);
        *A.MNZRDO = 1;
        return;
      }
      LuReadArgs la;
      la.N = n;
      la.BOUNDS = &S.BOUNDS;
      la.MMNZ1 = A.MMNZ1;
      la.EQCOEF = A.EQCOEF;
      la.EQCOL = A.EQCOL;
      la.DKEEP1 = A.DKEEP1;
      la.IKEEP1 = A.IKEEP1;
      la.MMNZ48 = A.MMNZ48;
      la.EQROW = A.EQROW;
      la.MMNROW = A.MMNROW;
      la.RSCAL = A.RSCAL;
      la.CSCAL = A.CSCAL;
      la.LHSCST = f.LHSCST;
      la.LHSNZ = nz;
      la.MODEL = A.MODEL;
      int32_t lsc = 0;
      PDRLU(A.OLDLU, "all", la, l48, lsc, ERRMES);
      if (failed(ERRMES)) return;
      if ((l48 != 0) != use48) {
        internal_error(kName, "E-Expect LUSE48=USE48", ERRMES);
        return;
      }
      if (lsc != *A.SCALEQ) {
        internal_error(kName, "E-Expect LSCLEQ=SCALEQ", ERRMES);
        return;
      }
      if (use48) {
        std::vector<float> values;
        std::vector<int32_t> map;
        if (!stored_entries_match(n, A.IKEEP1, A.EQROW, A.EQCOEF, assembled, *A.SCALEQ != 0, A.RSCAL, A.CSCAL,
                                  values, map)) {
          refuse_lu_file(lu_name, "its LU decomposition is not that of the equations of this run",
                         "E-LU file does not fit the equations", kName, ERRMES);
          return;
        }
        if (!factors_reproduced(n, S.BOUNDS[1], A.EQCOEF, A.EQROW, A.IKEEP1, A.U, values, map)) {
          refuse_lu_file(lu_name, "its LU factors are not those of its pivots and entries",
                         "E-Damaged LU file", kName, ERRMES);
          return;
        }
      }
      if (!use48 && *A.SCALEQ != 0 && f.LHSCST <= A.MMNZ1 && static_cast<size_t>(f.NZ) == assembled.A.size()) {
        // The copy of the left-hand side scaled with the file's factors, as
        // the factors it holds were: the residuals are of the system they
        // claim to factorise.
        for (int32_t p = 0; p < f.NZ; ++p) {
          const int32_t r = A.EQROW[f.LHSRST - 1 + p], c = A.EQCOL[f.LHSCST - 1 + p];
          if (r < 1 || r > n || c < 1 || c > n) continue;
          A.EQCOEF[f.LHSCST - 1 + p] = static_cast<float>(static_cast<double>(assembled.A[static_cast<size_t>(p)]) *
                                                          A.RSCAL[r - 1] * A.CSCAL[c - 1]);
        }
      }
      if (!use48) MA28P.IPART = {S.BOUNDS[0], S.BOUNDS[1]};
      if (A.AUTACC == 0) {
        CLSEQ(A.OLDLU, "keep", ERRMES);
        if (failed(ERRMES)) return;
        *A.USELU = 0;
      }
      if (use48 && A.REUSE != 0) {
        WQREW(A.PWKUN, ERRMES);
        if (failed(ERRMES)) return;
        for (const char* t : {"LH1 ", "PIV1", "LH2 "}) {
          const int st = host::write_record(A.PWKUN, {{t, 4}});
          if (st != 0) {
            WQWERR(A.PWKUN, st, ERRMES);
            PERETM(kName, ERRMES);
            return;
          }
        }
        S.REUSE.LHTAG = "LH1 ";
        S.REUSE.PIVTAG = "PIV1";
      }
      f.NZ = nz;
    } else if (pwk_read) {
      // The first step of a redone subinterval: its decomposition as the
      // first attempt kept it.
      if (!use48) {
        if (!read_ma28_first(A, n, A.REFINE != 0 || A.WARN != 0 || A.REUSE != 0, f, ERRMES)) return;
        nz = f.NZ;
      } else {
      if (!position_pivot_work_file(A.PWKUN, "PIV1", kName, ERRMES)) return;
      char head[4];
      const int st = host::read_record(A.PWKUN, {{head, 4}});
      if (st != 0) {
        record_read_failure(A.PWKUN, st, kName, ERRMES);
        return;
      }
      if (std::string_view(head, 4) != "MA48") {
        internal_error(kName, "E-THEAD should be MA48", ERRMES);
        return;
      }
      std::string key = "    ";
      int32_t l = 0, nc = 0, nk = 0, nv = 0;
      R1I1BD(A.PWKUN, A.MMNZ48, "MMNZ48", A.EQROW, 1, l, "    ", key, ERRMES);
      if (!is_error(ERRMES)) R1I1BD(A.PWKUN, A.MMNZ48, "MMNZ48", A.EQCOL, 1, nc, "    ", key, ERRMES);
      if (!is_error(ERRMES)) R1I1BD(A.PWKUN, A.DKEEP1, "DKEEP1", A.IKEEP1, 1, nk, "    ", key, ERRMES);
      if (failed(ERRMES)) return;
      if (nk < 6 * n + 5) {
        internal_error(kName, "E-N1 problem", ERRMES);
        return;
      }
      const int32_t nb = A.IKEEP1[6 * n + 4];
      TSTEQI(nk, (nb < 0 || nb > n) ? -1 : 6 * n + 2 + 3 * nb, "E 1 844", ERRMES);
      if (!is_error(ERRMES)) R1R1BD(A.PWKUN, A.MMNZ48, "MMNZ48", A.EQCOEF, 1, nv, "    ", key, ERRMES);
      if (!is_error(ERRMES)) TSTEQI(nv, l, "E 1 8431", ERRMES);
      if (!is_error(ERRMES) && *A.SCALEQ != 0) {
        int32_t nr = 0, ncs = 0;
        R1R1BD(A.PWKUN, A.MMNROW, "MMNROW", A.RSCAL, 1, nr, "    ", key, ERRMES);
        if (!is_error(ERRMES)) R1R1BD(A.PWKUN, A.MMNROW, "MMNROW", A.CSCAL, 1, ncs, "    ", key, ERRMES);
        if (!is_error(ERRMES)) TSTEQI(nr, n, "E 1 8432", ERRMES);
        if (!is_error(ERRMES)) TSTEQI(ncs, n, "E 1 8432", ERRMES);
      }
      if (is_error(ERRMES)) {
        PERETM(kName, ERRMES);
        return;
      }
      std::string why;
      if (!MA48FactorsSound(n, l, A.EQROW, nk, A.IKEEP1, true, nc, A.EQCOL, why)) {
        refuse_pivot_work_file(A.PWKUN, "its first LU decomposition is damaged (" + why + ")", kName, ERRMES);
        return;
      }
      // The factors must be those of their stored entries (not checkable
      // when the analysis summed duplicates).
      if (nc > 0 && A.EQCOL[0] >= 1) {
        std::vector<float> values(static_cast<size_t>(nc));
        const std::vector<int32_t> map(A.EQCOL, A.EQCOL + nc);
        for (int32_t k = 0; k < nc; ++k) values[static_cast<size_t>(k)] = A.EQCOEF[A.EQCOL[k] - 1];
        if (!factors_reproduced(n, l, A.EQCOEF, A.EQROW, A.IKEEP1, A.U, values, map)) {
          refuse_pivot_work_file(A.PWKUN, "its first LU factors are not those of its pivots and entries", kName,
                                 ERRMES);
          return;
        }
      }
      S.REUSE.PIVTAG = "PIV1";
      S.BOUNDS = {1, l};
      nz = nc;
      f.NZ = nz;
      if (!say(" (Read LU decomposition from PWK file.)", "\\x", " ", 0, 0, 0.0f, ERRMES)) return;
      }
    } else {
    // Factorisation.
    if (!say(R"(\n (Calculating the LU decomposition.))", "\\x", " ", 0, 0, 0.0f, ERRMES)) return;
    const float t0 = A.CPU != 0 ? clock_now() : 0.0f;
    const bool keep_pivots = A.REUSE != 0 || (A.KSTEP == 1 && A.KMSTSL == 1 && A.AUTACC != 0);
    const bool values = A.KSTEP == 1 && A.KMSTSL == 1 && A.AUTACC != 0 && A.FSTREU == 0;
    bool analysed48 = false, analysed28 = false;
    if (use48) {
      int32_t force = 0;
      for (;;) {
        Kmsim3Flags k3;
        k3.REUSE = A.REUSE;
        k3.NOTREDO = redo_entry ? 0 : 1;
        k3.REBUILT = force;
        k3.FROMLU = S.LUREAD;
        k3.CPU = A.CPU;
        k3.ISTEP = A.KSTEP;
        k3.KSUBIN = A.KSUBIN;
        k3.IPASS = A.KMSTSL;
        k3.DBGOPT = A.DBGOPT;
        int32_t newpiv = 1, lhsnz = nz;
        KMSIM3(k3, lhsnz, S.REUSE, ra, A.PWKUN, newpiv, ERRMES);
        if (failed(ERRMES)) return;
        f.CNTL[1] = A.U;
        Kmsim5Io io;
        io.CPU = A.CPU;
        io.REUSE = A.REUSE;
        io.ISTEP = A.KSTEP;
        io.DBGOPT = A.DBGOPT;
        io.CNTL = &f.CNTL;
        io.ICNTL = &f.ICNTL;
        io.INFO = &f.INFO;
        io.IWW = A.IWW;
        io.BIGMNZ = A.BIGMNZ;
        io.BIGMNZ1 = A.BIGMNZ1;
        KMSIM5(newpiv, lhsnz, 1, S.REUSE, ra, A.PWKUN, io, ERRMES);
        if (failed(ERRMES)) return;
        if (io.MNZRDO != 0) {
          *A.MNZRDO = 1;
          *A.NWMNZ = io.NWMNZ;
          *A.NWMNZ1 = io.NWMNZ1;
          return;
        }
        if (io.ANALYSED != 0) analysed48 = true;
        const float t1 = A.CPU != 0 ? clock_now() : 0.0f;
        const bool reused = newpiv == 0 && !dbg(53);
        if (reused && !say(" (Calculating the LU decomposition reusing pivots.)", "\\x", " ", 0, 0, 0.0f, ERRMES)) {
          return;
        }
        float rinfo = 0.0f;
        MA48B(n, n, lhsnz, reused ? 2 : 1, A.MMNZ48, A.EQCOEF, A.EQROW, A.EQCOL, A.IKEEP1,
              f.CNTL.data(), f.ICNTL.data(), A.SIMRW, A.IWW, f.INFO.data(), &rinfo);
        raise_big(A, f.INFO[3], f.INFO[3]);
        if (f.INFO[0] == 0) {
          nz = lhsnz;
          if (reused && dbg(3) && !say("(Reusing pivots successful in MA48B.)", "\\x", " ", 0, 0, 0.0f, ERRMES)) {
            return;
          }
          // The check copy of a reused left-hand side is not needed.
          if (newpiv == 0 && dbg(54) && (!reopen_olh(S.REUSE.OLHUN, ERRMES) || !drop_olh(ERRMES))) return;
          if (!reused && !dbg(53) && keep_pivots) {
            write_ma48_block(A.PWKUN, A.KSTEP, A.REUSE, f.INFO[3], lhsnz, values, *A.SCALEQ != 0,
                             A.RSCAL, A.CSCAL, S.REUSE, ra, ERRMES);
            if (failed(ERRMES)) return;
          }
          if (A.CPU != 0 && !say("  [CPU time for MA48B is %r seconds.]", "\\x", " ", 0, 0, clock_now() - t1, ERRMES)) {
            return;
          }
          S.BOUNDS = {1, f.INFO[3]};
          break;
        }
        if (!reused) {
          if (f.INFO[0] == -3) {
            *A.NWMNZ = *A.NWMNZ1 = f.INFO[3];
            if (f.INFO[3] > A.MMNZ1 || f.INFO[3] > A.MMNZ) {
              *A.MNZRDO = 1;
              return;
            }
            internal_error(kName, "E-NWMNZ,NWMNZ1 problem", ERRMES);
            return;
          }
          PDIFLG("km", "ma48b", 0, f.INFO.data(), "m", A.MMNZ1, "MMNZ1 declared in the main program",
                 A.MMNZ, "MMNZ", MA28F.MINICN, MA28F.MINIRN, ERRMES);
          if (failed(ERRMES)) return;
          nz = lhsnz;
          break;
        }
        // The reuse failed: the entries back from the permuted storage, and
        // a new analysis.
        if (!say(" (For information only - reusing %s. INFO(1) = %i.)", "\\x", "pivots unsuccessful",
                 f.INFO[0], 0, 0.0f, ERRMES) ||
            !say(" (Although reusing pivots was unsuccessful, we can %s",
                 "\\n  simulation by recomputing the LU decomposition %s.)", "continue the", 0, 0, 0.0f,
                 ERRMES)) {
          return;
        }
        KMOLHS(A.MMNZ, lhsnz, n, A.EQROW, A.EQCOL, A.DKEEP1, A.IKEEP1, ERRMES);
        if (failed(ERRMES)) return;
        sort_by_column(n, lhsnz, A.EQCOEF, A.EQROW, A.EQCOL, A.COLPTR);
        if (dbg(54) && !compare_olh(A, n, lhsnz, ERRMES)) return;
        nz = lhsnz;
        force = 1;
      }
      f.NZ = nz;
      if (analysed48 &&
          !say(" (Minimum size of MMNZ and MMNZ1 to %s MA48 is %i.)", "\\x", "allow LU decomposition by",
               f.INFO[3], 0, 0.0f, ERRMES)) {
        return;
      }
    } else {
      int32_t newpiv = 1, lend = 0;
      std::array<int32_t, 2> bounds{0, 0};
      KMSIM4(A.KSTEP, A.KMSTSL, A.REUSE, redo_entry ? 0 : 1, A.PWKUN, f.LHSCST, newpiv, bounds, lend,
             S.REUSE, ERRMES);
      if (failed(ERRMES)) return;
      int32_t iflag = 0;
      if (newpiv == 0) {
        if (!read_ma28_block(A, n, f.LICN(), ERRMES)) return;
        if (dbg(3) && !say(R"(\n (Pivot info read from '%s', ready for MA28B.))", "\\x", S.REUSE.PIVTAG, 0, 0,
                           0.0f, ERRMES)) {
          return;
        }
        if (!say(" (Calculating the LU decomposition reusing pivots.)", "\\x", " ", 0, 0, 0.0f, ERRMES)) return;
        MA28BX(n, nz, std::span<float>(A.EQCOEF, static_cast<size_t>(f.LICN())), f.LICN(),
               std::span<const int32_t>(A.EQROW + f.LHSRST - 1, static_cast<size_t>(nz)),
               std::span<const int32_t>(A.EQCOL + f.LHSCST - 1, static_cast<size_t>(nz)),
               std::span<int32_t>(A.EQCOL, static_cast<size_t>(f.LICN())),
               std::span<const int32_t>(A.IKEEP1, static_cast<size_t>(5) * n),
               std::span<int32_t>(A.IWW, static_cast<size_t>(5) * n),
               std::span<float>(A.SIMRW, static_cast<size_t>(n)), iflag, ERRMES);
        if (failed(ERRMES)) return;
        // Done (duplicates summed or not); any other status refuses the
        // stored pivot sequence.
        if (iflag == 0 || iflag == -14) {
          // The copy's two parts end together; the requirements count it.
          if (A.MMNZ1 - f.LHSCST != A.MMNZ - f.LHSRST) {
            internal_error(kName, "E-MINIRN,MINICN problem 0", ERRMES);
            return;
          }
          const int32_t len = A.MMNZ1 - f.LHSCST + 1;
          raise_big(A, len + MA28F.MINIRN, len + MA28F.MINICN);
          if (dbg(8) && !say(R"( ("Growth" estimate from MA28B is %r.))", "\\x", " ", 0, 0, A.SIMRW[0], ERRMES)) {
            return;
          }
          if (A.CPU != 0 &&
              !say(" [CPU time for MA28B is %r seconds.]", "\\x", " ", 0, 0, clock_now() - t0, ERRMES)) {
            return;
          }
        } else {
          if (!say(" (For information only - reusing %s. IFLAG = %i.)", "\\x", "pivots unsuccessful",
                   iflag, 0, 0.0f, ERRMES) ||
              !say(" (Although reusing pivots was unsuccessful, we can %s",
                   "\\n  simulation by recomputing the LU decomposition %s", "continue the", 0, 0, 0.0f,
                   ERRMES)) {
            return;
          }
          for (int32_t p = 0; p < nz; ++p) {
            A.EQCOEF[p] = A.EQCOEF[f.LHSCST - 1 + p];
            A.EQCOL[p] = A.EQCOL[f.LHSCST - 1 + p];
            A.EQROW[p] = A.EQROW[f.LHSRST - 1 + p];
          }
          newpiv = 1;
        }
      }
      if (newpiv != 0) {
        MA28AX(n, nz, std::span<float>(A.EQCOEF, static_cast<size_t>(f.LICN())), f.LICN(),
               std::span<int32_t>(A.EQROW, static_cast<size_t>(f.LIRN())), f.LIRN(),
               std::span<int32_t>(A.EQCOL, static_cast<size_t>(f.LICN())), A.U,
               std::span<int32_t>(A.IKEEP1, static_cast<size_t>(5) * n),
               std::span<int32_t>(A.IWW, static_cast<size_t>(8) * n),
               std::span<float>(A.SIMRW, static_cast<size_t>(n)), iflag, ERRMES);
        if (failed(ERRMES)) return;
        analysed28 = true;
        if (A.MMNZ1 - f.LHSCST != A.MMNZ - f.LHSRST) {
          internal_error(kName, iflag == 0 ? "E-MINIRN,MINICN problem 1" : "E-MINIRN,MINICN problem 2", ERRMES);
          return;
        }
        const int32_t len = A.MMNZ1 - f.LHSCST + 1;
        raise_big(A, len + MA28F.MINIRN, len + MA28F.MINICN);
        if (iflag < 0 && iflag != -14) {
          if (iflag >= -7 && iflag <= -3) {
            if (iflag == -7) {
              *A.NWMNZ = n + A.MMNZ;
              *A.NWMNZ1 = n + A.MMNZ1;
            } else {
              *A.NWMNZ = iflag == -5 ? MA28F.MINICN + len : MA28F.MINIRN + len;
              *A.NWMNZ1 = MA28F.MINICN + len;
            }
            if (*A.NWMNZ1 > A.MMNZ1 || *A.NWMNZ > A.MMNZ) {
              raise_big(A, *A.NWMNZ, *A.NWMNZ1);
              *A.MNZRDO = 1;
              return;
            }
            internal_error(kName, "E-NWMNZ,NWMNZ1 problem", ERRMES);
            return;
          }
          PDIFLG("km", "ma28a", iflag, f.INFO.data(), "m", A.MMNZ1, "MMNZ1 declared in main program",
                 A.MMNZ, "MMNZ declared in the main program", MA28F.MINICN, MA28F.MINIRN, ERRMES);
          if (failed(ERRMES)) return;
        }
        if (dbg(8) && !say(R"( ("Growth" estimate from MA28A is %r.))", "\\x", " ", 0, 0, A.SIMRW[0], ERRMES)) {
          return;
        }
        if (A.CPU != 0 &&
            !say(" [CPU time for MA28A is %r seconds.]", "\\x", " ", 0, 0, clock_now() - t0, ERRMES)) {
          return;
        }
        if (keep_pivots && !write_ma28_block(A, n, values, f, ERRMES)) return;
      }
      S.BOUNDS = {MA28P.IPART[0], MA28P.IPART[1]};
      if (dbg(3)) {
        WQTO2(" Compressions: IRNCP = %i,", " ICNCP = %i.", " ", " ", MA28F.IRNCP, MA28F.ICNCP, ERRMES);
        if (failed(ERRMES)) return;
      }
      if (analysed28 &&
          !say(R"(\n (After LU decomposition by MA28A, the total number of)",
               R"(\n   nonzero entries in the left hand side matrix is %i.))", " ", MA28P.IPART[1], 0, 0.0f,
               ERRMES)) {
        return;
      }
    }
    if (A.CPU != 0 &&
        !say(" [CPU time for LU decomposition is %r seconds.]", "\\x", " ", 0, 0, clock_now() - t0, ERRMES)) {
      return;
    }
    // The block structure of the factorisation.
    if (dbg(2) && analysed48) {
      if (!say(" (Largest non-triangular diag block is of order %i.)",
               R"(\n (Sum of orders of all non-triangular diag blocks is %i.))", " ", f.INFO[6], f.INFO[7], 0.0f,
               ERRMES) ||
          !say(" (Number of entries in all non-triangular diag blocks is %i.)", "\\x", " ", f.INFO[8], 0, 0.0f,
               ERRMES)) {
        return;
      }
    }
    if (dbg(2) && analysed28) {
      std::vector<int32_t> ends;
      for (int32_t k = n + 1; k <= 2 * n - 1; ++k) {
        if (A.IKEEP1[k - 1] < 1) ends.push_back(k - n);
      }
      ends.push_back(n);
      TSTEQI(static_cast<int32_t>(ends.size()), MC23B.NBLK, "E 1 163", ERRMES);
      if (is_error(ERRMES)) {
        PERETM(kName, ERRMES);
        return;
      }
      WQTO(" Diag blocks end at rows: ", ERRMES);
      if (!is_error(ERRMES)) PRCMP(0, ends, static_cast<int32_t>(ends.size()), 0, 78, ERRMES);
      if (failed(ERRMES)) return;
    }
    }

    // A new LU file receives the first factorisation of the run.
    if (first_of_run && A.NEWLUF != nullptr && *A.NEWLUF != 0) {
      PDWLU(A.NEWLU, use48 ? 1 : 0, A.U, n, S.BOUNDS, A.MMNZ1, A.EQCOEF, A.EQCOL, A.MMNZ48,
            A.EQROW, A.MMNROW, A.IKEEP1, *A.SCALEQ, A.RSCAL, A.CSCAL, ERRMES);
      if (!is_error(ERRMES)) WQIEFN(0, A.NEWLU, " New LU file is", ERRMES);
      if (!is_error(ERRMES)) CLSEQ(A.NEWLU, "keep", ERRMES);
      if (failed(ERRMES)) return;
      *A.NEWLUF = 0;
    }

    // The right-hand sides.
    StepSolve p;
    p.REFINE = A.REFINE;
    p.WARN = A.WARN;
    p.CPU = A.CPU;
    p.SCALE = *A.SCALEQ;
    p.DBGOPT = A.DBGOPT;
    p.KSTEPA = A.KSTEPA;
    p.KMSTSL = A.KMSTSL;
    p.NPASS = A.NPASS;
    p.MMSBT = A.MMSBT;
    p.NSUBTO = A.NSUBTO;
    p.RHS = A.RHS;
    p.RSCAL = A.RSCAL;
    p.CSCAL = A.CSCAL;
    p.CHECK = lu_read ? 1 : 0;
    KMS3C(f, p, A.CUMCOL, A.MMNROW, A.MSTSOL, A.MBNCOL, ERRMES);
    if (failed(ERRMES)) return;
    // Factors from an old LU file that leave equations of this run not
    // satisfied are not its solution.
    if (lu_read && p.UNSAT > 0) {
      refuse_lu_file(lu_name, "with it equations of this run are not satisfied accurately",
                     "E-LU file does not solve the equations", kName, ERRMES);
      return;
    }
  }

  // The size of the step solution and its variation from the previous solve.
  double sum = 0.0, sq = 0.0;
  for (int32_t i = 0; i < n; ++i) {
    sum += std::fabs(static_cast<double>(A.CUMCOL[i]));
    sq += static_cast<double>(A.CUMCOL[i]) * A.CUMCOL[i];
  }
  const float s1 = static_cast<float>(sum), norm = static_cast<float>(std::sqrt(sq));
  if (A.KSTEP > 1) {
    if (A.KIND == 'n') {
      if (!say(R"(\n [Newton correction number %i after %i Euler steps.])", "\\x", " ", S.NEWTON,
               A.KSTEPA, 0.0f, ERRMES)) {
        return;
      }
      WQTOG('t', 0, " Sum of absolute values of the endogenous variables",
            R"(\n  for this Newton correction is %r.)", R"(\n The norm of this vector is %r.\n)", " ", " ",
            " ", 0, 0, s1, norm, ERRMES);
      if (failed(ERRMES)) return;
    } else if (s1 < 0.5f * S.PRVSUM || s1 > 2.0f * S.PRVSUM) {
      WQTO2(R"(\n \%\%WARNING. Variation in endogenous values between this)",
            R"(\n   and the previous pass may indicate nonconvergence %s.)", "of the solutions", " ", 0, 0, ERRMES);
      if (!is_error(ERRMES)) {
        WQTOG('t', 0, " Sum of absolute values of the endogenous variables", " on pass %i is %r",
              R"(\n  while this sum was %r on the previous pass.)", " ", " ", " ", A.KSTEP, 0, s1,
              S.PRVSUM, ERRMES);
      }
      if (failed(ERRMES)) return;
      ERRMES = "W-Variation in solutions between passes";
      WQWRN("in", 1);
    }
  }
  S.PRVSUM = s1;
  S.PRVNRM = norm;
  if (A.KSTEP == 1 && (A.KIND == 'u' || A.KIND == 'c') && A.SHARE) {
    std::string e = is_warning(ERRMES) ? blanks(70) : ERRMES;
    A.SHARE(A.KIND, e);
    if (is_error(e)) {
      ERRMES = e;
      PERET(kName);
      return;
    }
  }
  if (A.KMSTSL == A.NPASS && A.KSTEP == A.NSTEPS && A.KSUBIN == A.NSUBIN && A.REUSE != 0 &&
      A.AUTACC == 0 && A.PWKOPN != nullptr && *A.PWKOPN != 0) {
    std::string e = blanks(70);
    CLSEQ(A.PWKUN, "delete", e);
    *A.PWKOPN = 0;
  }
}

}  // namespace novek
