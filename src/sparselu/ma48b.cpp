// Factorisation of an analysed matrix: the values are put into the stored
// layout, triangular blocks are checked, every other diagonal block is
// factorised by the block kernel, its factors placed behind the stored
// entries.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "sparselu/index1.h"
#include "sparselu/ma48.h"
#include "sparselu/ma48list.h"
#include "sparselu/ma50.h"
#include "sparselu/messages.h"

namespace novek {

using sparse::fmtI;
using sparse::fmtR;
using sparse::V1;
using sparse::writeLine;

// Computes the factors of a matrix analysed by MA48A, from the KEEP, IRN and JCN it left. Values
// are scattered into the stored layout, then the diagonal blocks are taken from first to last: a
// triangular block passes if its pivots exceed the tolerance, and the others go to MA50B, whose
// factors are appended behind the stored entries. KEEP records where a block's factors begin and
// how many of its columns are sparse, which MA48C needs. JOB 2 relies on the structure of earlier
// factors, and JOB 3 pivots anew but prefers their pivot rows.
void MA48B(int32_t M, int32_t N, int32_t NE, int32_t JOB, int32_t LA, float* A_, int32_t* IRN_,
           const int32_t* JCN_, int32_t* KEEP_, const float* CNTL_, const int32_t* ICNTL_,
           float* W, int32_t* IW_, int32_t* INFO_, float* RINFO) {
  V1<float> a(A_);
  V1<int32_t> irn(IRN_), keep(KEEP_), iw(IW_), info(INFO_);
  V1<const int32_t> jcn(JCN_), icntl(ICNTL_);
  V1<const float> cntl(CNTL_);
  const int32_t lp = (icntl(3) >= 1) ? icntl(1) : 0;
  const std::string who = " Error return from MA48B/BD ";
  if (M < 1 || N < 1) {
    info(1) = -1;
    writeLine(lp, who + "because M =" + fmtI(M, 10) + " and N =" + fmtI(N, 10));
    return;
  }
  if (NE < 1) {
    info(1) = -2;
    writeLine(lp, who + "because NE =" + fmtI(NE, 10));
    return;
  }
  if (LA < 2 * int64_t(NE)) {
    info(1) = -3;
    info(4) = 2 * NE;
    writeLine(lp, who + "because LA is" + fmtI(LA, 10));
    writeLine(lp, " and must be at least" + fmtI(info(4), 10));
    return;
  }
  if (JOB < 1 || JOB > 3) {
    info(1) = -6;
    writeLine(lp, who + "because JOB = " + fmtI(JOB, 10));
    return;
  }
  info(1) = 0;
  const int32_t mp = (icntl(3) >= 3) ? icntl(2) : 0;  // listings
  if (mp > 0) {
    writeLine(mp, " Entering MA48B with");
    writeLine(mp, " M =" + fmtI(M, 10) + "     N =" + fmtI(N, 10) + "     NE =" + fmtI(NE, 10) +
                      "     JOB =" + fmtI(JOB, 10) + "     LA =" + fmtI(LA, 10));
    sparse::writeItems(mp, " CNTL (2:4) =", {fmtR(cntl(2)), fmtR(cntl(3)), fmtR(cntl(4))}, 3);
    sparse::writeItems(mp, " ICNTL(1:3) =", {fmtI(icntl(1), 6), fmtI(icntl(2), 6), fmtI(icntl(3), 6)}, 3);
    writeLine(mp, " ICNTL(5)   =" + fmtI(icntl(5), 6));
    writeLine(mp, " ICNTL(8)   =" + fmtI(icntl(8), 6));
    std::vector<std::string> v;
    for (int64_t k = 1; k <= sparse::listed(NE, icntl(3)); ++k) v.push_back(fmtR(a(k)));
    sparse::writeItems(mp, " A =", v, 5);
    const MA48Keep K(M, N);
    const sparse::Ma48Listing L{mp, icntl(3), M, N, KEEP_[K.KBLOCK + 2], KEEP_, IRN_, nullptr};
    sparse::listPermuted(L, " Indices for permuted matrix by blocks");
    sparse::listJcnMap(L, NE, JCN_);
    sparse::listPermutations(L);
    writeLine(mp, " Pointer information from KEEP");
    sparse::listPointers(L, " IPTRD =", K.IPTRD, int64_t(N) + 1);
    sparse::listPointers(L, " IPTRO =", K.IPTRO, int64_t(N) + 1);
    if (JOB > 1) {
      sparse::listPointers(L, " IPTRL =", K.IPTRL, N);
      sparse::listPointers(L, " IPTRU =", K.IPTRU, N);
    }
    sparse::listBlockStructure(L, JOB > 1, icntl(8) != 0);
  }
  info(4) = NE;
  info(5) = info(6) = 0;
  *RINFO = 0;
  double rinfo = 0;
  const MA48Keep K(M, N);
  // NS can be smaller than NE after merged duplicates or dropped entries, and the factors start
  // right behind it. The number of blocks is read now because the loop below reuses its slot.
  const int32_t NS = keep(K.IPTRO + N + 1) - 1;
  const int32_t NB = keep(K.KBLOCK + 3);
  const int64_t LBLOCK = K.KBLOCK + 3 * int64_t(NB);
  const float tol = std::max(0.0f, cntl(4));
  float cntl50[4] = {cntl(1), cntl(2), cntl(3), cntl(4)};
  int32_t icntl50[7] = {icntl(1), icntl(2), 0, icntl(4), icntl(5), 0, 0};

  // Values into the stored layout through the entry map.
  for (int32_t k = 1; k <= NE; ++k) a(NE + k) = a(k);
  // A negative first element signals duplicates, so the slots are cleared and summed. With the map
  // -2, 1, 2 and the values 5, 7, 1 the result is A(1) = 7 and A(2) = 6.
  if (jcn(1) < 1) {
    for (int32_t k = 1; k <= NE; ++k) a(k) = 0.0f;
    a(-jcn(1)) = a(NE + 1);
    for (int32_t k = 2; k <= NE; ++k) a(jcn(k)) += a(NE + k);
  } else {
    for (int32_t k = 1; k <= NE; ++k) a(jcn(k)) = a(NE + k);
  }

  auto incompatible = [&]() {
    info(1) = -7;
    writeLine(lp, who + "with JOB=2 because ");
    writeLine(lp, " the matrix is incompatible with expectations");
  };
  // JOB 3: the preferred rows of every block come from its stored factors,
  // read before any block is factorised anew (a block whose factors change
  // length moves the factors of the blocks after it); each block is then
  // factorised as by JOB 1 with that preference.
  const int32_t job50 = JOB == 3 ? 1 : JOB;
  if (JOB == 3) {
    int32_t c1 = 1;
    for (int32_t b = 1; b <= NB; ++b) {
      const int32_t nc = keep(K.NBLOCK + 3 * b);
      const int32_t np = keep(K.MBLOCK + 3 * b);
      if (np >= 0) {
        const int32_t r = NB == 1 ? M : nc;
        const int64_t off = b == 1 ? 1 : keep(K.KBLOCK + 3 * b);
        // Just the indices in IRN are read here; the copy of the entries may already have run over
        // the old factor values in A.
        V1<int32_t> f = irn.at(NS + off);
        V1<int32_t> ptl = keep.at(K.IPTRL + c1), ptu = keep.at(K.IPTRU + c1);
        if (f(1) != 0) {
          info(1) = -6;
          writeLine(lp, who + "with JOB greater than 1");
          writeLine(lp, " and entries dropped during previous factorization");
          return;
        }
        // pref(i) becomes the rank of row i: pivot rows of the sparse columns first, then the rows
        // of the dense part, then the rest in ascending order. With 4 rows, np = 2, pivot rows 3
        // and 1, and row 4 dense, pref is 2, 4, 1, 3.
        V1<int32_t> pref = iw.at(c1);
        for (int32_t i = 1; i <= r; ++i) pref(i) = 0;
        for (int32_t k = 1; k <= np; ++k)
          if (ptu(k) < ptl(k)) pref(f(ptu(k) + 1)) = k;
        const int32_t mf = f(2);
        for (int32_t i = 1; i <= mf; ++i) pref(f(ptl(nc) + i)) = np + i;
        int32_t nxt = np + mf;
        for (int32_t i = 1; i <= r; ++i)
          if (pref(i) == 0) pref(i) = ++nxt;
      }
      c1 += nc;
    }
  }
  int64_t kf = 0;  // factor length of the blocks so far
  int32_t j1 = 1;
  for (int32_t b = 1; b <= NB; ++b) {
    const int32_t nc = keep(K.NBLOCK + 3 * b);
    const int32_t j2 = j1 + nc - 1;
    keep(K.KBLOCK + 3 * b) = 0;
    const bool wasTriangular = keep(K.MBLOCK + 3 * b) < 0;
    if (wasTriangular) {
      bool singular = false;
      for (int32_t j = j1; j <= j2; ++j) {
        keep(K.IPTRL + j) = keep(K.IPTRU + j) = 0;
        // One pivot at or below the tolerance is enough to hand the whole block to MA50B. JOB 2
        // cannot do that, as the block has no earlier factors to follow.
        if (std::fabs(a(keep(K.IPTRD + j))) <= tol) singular = true;
      }
      if (!singular) {
        info(5) += nc;
        j1 = j2 + 1;
        continue;
      }
      if (JOB == 2) {
        incompatible();
        *RINFO = float(rinfo);
        return;
      }
      // Factorised from now on, all of it in sparse form.
      keep(K.MBLOCK + 3 * b) = nc;
    }
    const int32_t r = NB == 1 ? M : nc;
    const int32_t p0 = keep(K.IPTRD + j1);
    const int32_t e = keep(K.IPTRD + j2 + 1) - p0;
    // MA50B counts rows and column starts from 1: with j1 = 4 row 5 becomes 2. Both shifts are
    // undone right after the call, ahead of the error returns, so the stored layout stays valid.
    for (int32_t p = p0; p < p0 + e; ++p) irn(p) -= j1 - 1;
    for (int32_t j = j1; j <= j2; ++j) keep(K.IPTRD + j) -= p0 - 1;
    // The rows are in the analysis' pivot order: row k is preferred for
    // column k (JOB 3: the order of the stored factors, set above; a block
    // converted from triangular has none and keeps its own order).
    if (JOB != 3 || wasTriangular)
      for (int32_t i = 1; i <= r; ++i) iw(j1 + i - 1) = i;
    // Refactorisations recompute every column: the columns that MA50B could
    // keep would have lost their values to the copy of the entries above.
    icntl50[5] = (icntl(8) != 0 && JOB == 1) ? keep(LBLOCK + b) : 0;
    const int32_t iq0 = 0;
    int32_t info5[7] = {0, 0, 0, 0, 0, 0, 0};
    float rinfo5 = 0;
    const int64_t lfact = int64_t(LA) - NS - kf;
    MA50B(r, nc, e, wasTriangular ? 1 : job50, a.ptr(p0), irn.ptr(p0), keep.ptr(K.IPTRD + j1), cntl50, icntl50,
          iw.ptr(j1), &iq0, keep(K.MBLOCK + 3 * b), int32_t(std::min<int64_t>(lfact, INT32_MAX)),
          a.ptr(NS + kf + 1), irn.ptr(NS + kf + 1), keep.ptr(K.IPTRL + j1),
          keep.ptr(K.IPTRU + j1), W, iw.ptr(M + 1), info5, rinfo5);
    for (int32_t j = j1; j <= j2; ++j) keep(K.IPTRD + j) += p0 - 1;
    for (int32_t p = p0; p < p0 + e; ++p) irn(p) += j1 - 1;
    if (info5[0] == -6) {
      info(1) = -6;
      writeLine(lp, who + "with JOB greater than 1");
      writeLine(lp, " and entries dropped during previous factorization");
      *RINFO = float(rinfo);
      return;
    }
    if (info5[0] < -7) {
      incompatible();
      *RINFO = float(rinfo);
      return;
    }
    if (info5[0] == -3) info(1) = -3;
    // After a shortage the factors are of no further use. kf returns to 0, so the remaining blocks
    // run from the start of the factor area and report their needs, which are added up in INFO(4).
    if (info(1) == -3) {
      info(4) = int32_t(std::min<int64_t>(int64_t(info(4)) + info5[3], INT32_MAX));
      kf = 0;
    } else {
      info(4) = int32_t(std::min<int64_t>(std::max<int64_t>(info(4), NS + kf + info5[3]), INT32_MAX));
      keep(K.KBLOCK + 3 * b) = int32_t(kf + 1);
      const int32_t np = keep(K.MBLOCK + 3 * b);
      const int32_t nfull = nc - np;
      const int32_t mfull = irn(NS + kf + 2);
      // IPTRL of the block's last column gives the length of the sparse part. A and IRN share one
      // offset, so the dense part takes the larger of product and sum: 3 by 3 takes 9 places, 1 by
      // 2 takes 3.
      kf += keep(K.IPTRL + j2) +
            std::max<int64_t>(int64_t(nfull) * mfull, int64_t(nfull) + mfull);
    }
    if (info5[0] == 1 && info(1) != -3) info(1) = 2;
    rinfo += rinfo5;
    info(5) += info5[4];
    info(6) += info5[5];
    j1 = j2 + 1;
  }
  // The copy of the entries at the start needs 2 * NE even where the factors are small.
  info(4) = std::max(info(4), 2 * NE);
  // The loop used this slot for the first block's own offset. MA48C expects the number of blocks
  // here and takes that offset as 1.
  keep(K.KBLOCK + 3) = NB;
  *RINFO = float(rinfo);
  if (info(1) == -3) {
    writeLine(lp, who + "because LA is" + fmtI(LA, 10));
    writeLine(lp, " and must be at least" + fmtI(info(4), 10));
  } else if (mp > 0) {
    writeLine(mp, " Leaving MA48B with");
    writeLine(mp, " INFO(1)   = " + fmtI(info(1), 8));
    writeLine(mp, " INFO(4:6) = " + fmtI(info(4), 10) + fmtI(info(5), 10) + fmtI(info(6), 10));
    writeLine(mp, " RINFO     =" + fmtR(*RINFO));
    const sparse::Ma48Listing L{mp, icntl(3), M, N, NB, KEEP_, IRN_, A_};
    sparse::listPermuted(L, " Permuted matrix by blocks");
    sparse::listFactors(L);
    if (JOB != 2) {
      sparse::listPermutations(L);
      sparse::listPointers(L, " IPTRL =", K.IPTRL, N);
      sparse::listPointers(L, " IPTRU =", K.IPTRU, N);
      std::vector<std::string> kb;
      for (int32_t b = 1; b <= sparse::listed(NB, icntl(3)); ++b) kb.push_back(fmtI(keep(K.KBLOCK + 3 * b), 8));
      sparse::writeItems(mp, " KBLOCK (position of beginning of block) =", kb, 8);
    }
  }
}

}  // namespace novek
