// Independent sparse solvers behind one small interface, for checking and
// timing: UMFPACK and KLU (double precision) and SuperLU's single-precision
// expert driver. Only tests and benchmarks include this.
#pragma once

#include <klu.h>
#include <slu_sdefs.h>
#include <umfpack.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "sparselu/matgen.h"

namespace novek::sparsetest {

// Compressed columns (0-based), duplicates summed, out-of-range entries
// dropped; `map[k]` is the position of entry k (or -1).
struct Csc {
  int32_t n = 0;
  std::vector<int32_t> ap, ai, map;
  std::vector<double> ax;
  explicit Csc(const Triplets& t) : n(t.n) {
    std::vector<int32_t> ord;
    for (int32_t k = 0; k < t.ne(); ++k)
      if (t.irn[k] >= 1 && t.irn[k] <= n && t.jcn[k] >= 1 && t.jcn[k] <= n) ord.push_back(k);
    // Sorting by column, then row, gives UMFPACK the ascending row indices it requires and puts
    // duplicates next to each other, so the loop below finds them by looking back one place.
    std::sort(ord.begin(), ord.end(), [&](int32_t x, int32_t y) {
      return t.jcn[x] != t.jcn[y] ? t.jcn[x] < t.jcn[y] : t.irn[x] < t.irn[y];
    });
    ap.assign(n + 1, 0);
    map.assign(t.ne(), -1);
    for (size_t q = 0; q < ord.size(); ++q) {
      const int32_t k = ord[q];
      if (q > 0 && t.jcn[ord[q - 1]] == t.jcn[k] && t.irn[ord[q - 1]] == t.irn[k]) {
        // A duplicate adds no new position: it shares the last stored one, so three entries at one
        // place get the same map value and a single sum.
        map[k] = int32_t(ai.size()) - 1;
        ax.back() += t.a[k];
        continue;
      }
      map[k] = int32_t(ai.size());
      ai.push_back(t.irn[k] - 1);
      ax.push_back(t.a[k]);
      // The 1-based column number is the 0-based column plus one, so each count lands one slot
      // late and the running sum turns counts into starts: columns of 2, 0 and 3 entries give
      // 0,2,0,3 and then 0,2,2,5.
      ++ap[t.jcn[k]];
    }
    for (int32_t j = 0; j < n; ++j) ap[j + 1] += ap[j];
  }
  // New values in the entry order of the matrix this was built from.
  void setValues(const std::vector<float>& a) {
    // Duplicates accumulate through map, so the old sums must be cleared first. The pattern stays
    // fixed, and a must not be longer than the entry list the map was built from.
    std::fill(ax.begin(), ax.end(), 0.0);
    for (size_t k = 0; k < a.size(); ++k)
      if (map[k] >= 0) ax[map[k]] += a[k];
  }
};

class Umfpack {
 public:
  explicit Umfpack(const Triplets& t) : c_(t) { umfpack_di_defaults(control_); }
  ~Umfpack() { release(); }
  Umfpack(const Umfpack&) = delete;
  Umfpack& operator=(const Umfpack&) = delete;
  bool factor() {
    release();
    if (umfpack_di_symbolic(c_.n, c_.n, c_.ap.data(), c_.ai.data(), c_.ax.data(), &sym_, control_,
                            info_) != UMFPACK_OK)
      return false;
    return umfpack_di_numeric(c_.ap.data(), c_.ai.data(), c_.ax.data(), sym_, &num_, control_,
                              info_) == UMFPACK_OK;
  }
  // Needs the symbolic analysis of an earlier factor(). The numeric phase chooses its pivots
  // afresh, unlike Klu::refactor.
  bool refactor(const std::vector<float>& a) {
    c_.setValues(a);
    // The numeric call overwrites the handle without freeing what it held, so the old factors
    // would leak.
    if (num_) umfpack_di_free_numeric(&num_);
    return umfpack_di_numeric(c_.ap.data(), c_.ai.data(), c_.ax.data(), sym_, &num_, control_,
                              info_) == UMFPACK_OK;
  }
  std::vector<double> solve(const std::vector<double>& b, bool trans = false) {
    std::vector<double> x(c_.n, 0.0);
    // The matrix goes in beside the factors because UMFPACK refines the solution against it, so c_
    // must still hold the values that were factorised.
    umfpack_di_solve(trans ? UMFPACK_At : UMFPACK_A, c_.ap.data(), c_.ai.data(), c_.ax.data(),
                     x.data(), b.data(), num_, control_, info_);
    return x;
  }
  int64_t luEntries() const {
    int lnz = 0, unz = 0, nr = 0, nc = 0, nzud = 0;
    umfpack_di_get_lunz(&lnz, &unz, &nr, &nc, &nzud, num_);
    // Both counts include the diagonal, so a diagonal matrix of order 3 gives 3 + 3 = 6.
    return int64_t(lnz) + unz;
  }

 private:
  // The free routines set the handles to null, so a later call skips what is already gone.
  void release() {
    if (num_) umfpack_di_free_numeric(&num_);
    if (sym_) umfpack_di_free_symbolic(&sym_);
  }
  Csc c_;
  double control_[UMFPACK_CONTROL], info_[UMFPACK_INFO];
  void* sym_ = nullptr;
  void* num_ = nullptr;
};

class Klu {
 public:
  explicit Klu(const Triplets& t) : c_(t) { klu_defaults(&common_); }
  ~Klu() { release(); }
  Klu(const Klu&) = delete;
  Klu& operator=(const Klu&) = delete;
  bool factor() {
    release();
    sym_ = klu_analyze(c_.n, c_.ap.data(), c_.ai.data(), &common_);
    if (!sym_) return false;
    num_ = klu_factor(c_.ap.data(), c_.ai.data(), c_.ax.data(), sym_, &common_);
    return num_ != nullptr;
  }
  // Keeps the pivot order of the last factor() and recomputes only the numbers, so both handles
  // must exist.
  bool refactor(const std::vector<float>& a) {
    c_.setValues(a);
    return klu_refactor(c_.ap.data(), c_.ai.data(), c_.ax.data(), sym_, num_, &common_) == 1;
  }
  std::vector<double> solve(const std::vector<double>& b) {
    // klu_solve overwrites the right-hand side with the solution, hence the copy of b.
    std::vector<double> x(b);
    klu_solve(sym_, num_, c_.n, 1, x.data(), &common_);
    return x;
  }
  // nzoff counts the entries outside the diagonal blocks, which KLU stores without factorising
  // them.
  int64_t luEntries() const { return num_ ? int64_t(num_->lnz) + num_->unz + num_->nzoff : -1; }

 private:
  void release() {
    if (num_) klu_free_numeric(&num_, &common_);
    if (sym_) klu_free_symbolic(&sym_, &common_);
  }
  Csc c_;
  klu_common common_;
  klu_symbolic* sym_ = nullptr;
  klu_numeric* num_ = nullptr;
};

// SuperLU's single-precision expert driver (sgssvx).
class SuperluS {
 public:
  explicit SuperluS(const Triplets& t) : c_(t) {
    n_ = c_.n;
    ax_.assign(c_.ax.begin(), c_.ax.end());
    set_default_options(&opt_);
    opt_.PrintStat = NO;
    // With equilibration on, sgssvx could overwrite the matrix values in ax_ with scaled ones;
    // off, the scale factors stay at one.
    opt_.Equil = NO;
    permc_.assign(n_, 0);
    permr_.assign(n_, 0);
    etree_.assign(n_, 0);
    r_.assign(n_, 1.0f);
    cs_.assign(n_, 1.0f);
    // a_ only points into ax_, c_.ai and c_.ap, so these vectors must not reallocate while it
    // lives.
    sCreate_CompCol_Matrix(&a_, n_, n_, int(ax_.size()), ax_.data(), c_.ai.data(), c_.ap.data(),
                           SLU_NC, SLU_S, SLU_GE);
    StatInit(&stat_);
  }
  ~SuperluS() {
    release();
    // Frees only the small descriptor; the arrays it points to belong to the vectors.
    Destroy_SuperMatrix_Store(&a_);
    StatFree(&stat_);
  }
  SuperluS(const SuperluS&) = delete;
  SuperluS& operator=(const SuperluS&) = delete;
  bool factor() {
    release();
    opt_.Fact = DOFACT;
    return run(nullptr) == 0;
  }
  bool refactor(const std::vector<float>& a) {
    c_.setValues(a);
    // Copies in place, because a_ keeps the address of this buffer.
    std::copy(c_.ax.begin(), c_.ax.end(), ax_.begin());
    // Reuses the orderings and the storage of l_, u_ and glu_, so a factor() must have succeeded
    // before.
    opt_.Fact = SamePattern_SameRowPerm;
    return run(nullptr) == 0;
  }
  std::vector<double> solve(const std::vector<double>& b) {
    std::vector<float> bf(b.begin(), b.end());
    // Skips the factorisation and uses the stored factors. The setting stays in opt_, which is why
    // factor() and refactor() each set their own.
    opt_.Fact = FACTORED;
    std::vector<float> x(n_);
    run(&bf, &x);
    return std::vector<double>(x.begin(), x.end());
  }
  int64_t luEntries() const {
    if (!have_) return -1;
    return int64_t(static_cast<SCformat*>(l_.Store)->nnz) + static_cast<NCformat*>(u_.Store)->nnz;
  }

 private:
  // The one path into sgssvx for all three operations; opt_.Fact, set by the caller, selects the
  // work. Without b or x, zero vectors stand in so that the descriptors have storage to point to.
  int run(std::vector<float>* b, std::vector<float>* x = nullptr) {
    std::vector<float> bz(n_, 0.0f), xz(n_, 0.0f);
    float* bp = b ? b->data() : bz.data();
    float* xp = x ? x->data() : xz.data();
    SuperMatrix B, X;
    sCreate_Dense_Matrix(&B, n_, 1, bp, n_, SLU_DN, SLU_S, SLU_GE);
    sCreate_Dense_Matrix(&X, n_, 1, xp, n_, SLU_DN, SLU_S, SLU_GE);
    // With no right-hand sides the driver stops after the factors.
    if (!b) B.ncol = 0;  // factorise only
    float rpg = 0, rcond = 0, ferr = 0, berr = 0;
    int info = 0;
    mem_usage_t mem;
    // A null workspace of length 0 makes SuperLU allocate the factors itself, which release()
    // later frees.
    sgssvx(&opt_, &a_, permc_.data(), permr_.data(), etree_.data(), equed_, r_.data(),
           cs_.data(), &l_, &u_, nullptr, 0, &B, &X, &rpg, &rcond, &ferr, &berr, &glu_, &mem,
           &stat_, &info);
    Destroy_SuperMatrix_Store(&B);
    Destroy_SuperMatrix_Store(&X);
    if (opt_.Fact == DOFACT) have_ = info == 0 || info > n_;
    return info;
  }
  void release() {
    // l_ and u_ have no empty state of their own, so have_ alone tells whether there is anything
    // to free.
    if (!have_) return;
    Destroy_SuperNode_Matrix(&l_);
    Destroy_CompCol_Matrix(&u_);
    have_ = false;
  }
  Csc c_;
  int n_ = 0;
  std::vector<float> ax_, r_, cs_;
  std::vector<int> permc_, permr_, etree_;
  // Passed back in with FACTORED, where it tells the driver that the factors are of the unscaled
  // matrix.
  char equed_[2] = "N";
  superlu_options_t opt_;
  SuperLUStat_t stat_;
  SuperMatrix a_, l_, u_;
  GlobalLU_t glu_;
  bool have_ = false;
};

}  // namespace novek::sparsetest
