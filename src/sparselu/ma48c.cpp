// Solution with the factors of the default sparse solver: block solve
// through the block triangular form, backward errors, iterative refinement
// and a forward error bound from a 1-norm estimate.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "sparselu/blas.h"
#include "sparselu/index1.h"
#include "sparselu/ma48.h"
#include "sparselu/ma48list.h"
#include "sparselu/ma50.h"
#include "sparselu/messages.h"

namespace novek {

using sparse::fmtI;
using sparse::V1;
using sparse::writeLine;

// Solves with the factors made by MA48B, for the matrix or its transpose. MA48C permutes the
// right-hand side, solves through MA50C for one non-triangular block or MA48D for a block form,
// and puts the solution back in the caller's numbering. From JOB 2 on it forms the residual with
// the stored entries and computes backward errors, and from JOB 3 on it refines. JOB 4 also bounds
// the forward error by driving MC41A, which asks its caller for one matrix product at a time.
// FD05A supplies the machine constant behind the error tolerance.
float FD05A(int32_t INUM) {
  switch (INUM) {
    case 1: return 1.1921E-07f;
    case 2: return 5.96047E-08f;
    case 3: return 1.401298E-45f;
    case 4: return 1.1755E-38f;
    case 5: return 3.40281E+38f;
    default: break;
  }
  // An unknown code ends the whole process, so a caller gets no value back to test.
  std::printf(" INUM =%3d OUT OF RANGE IN FD05A.\n EXECUTION TERMINATED.\n", int(INUM));
  std::fflush(stdout);
  std::exit(1);
}

// Estimates the 1-norm of a matrix it does not see. The caller starts with KASE = 0 and, while
// KASE comes back as 1 or 2, replaces X by the matrix times X or by its transpose times X and
// calls again. At KASE = 0 EST holds the estimate, which in exact arithmetic does not exceed the
// true norm.
void MC41A(int32_t N, int32_t& KASE, float* X_, float& EST, float* V_, int32_t* ISGN_) {
  // The estimator's own state between the steps of one estimate.
  static thread_local int32_t stage = 0, jcur = 0, iter = 0;
  V1<float> x(X_), v(V_);
  V1<int32_t> isgn(ISGN_);
  if (N < 1) {
    KASE = -1;
    return;
  }
  auto sgn = [](float t) { return t < 0.0f ? -1 : 1; };
  auto finalTest = [&]() {
    float s = 0;
    for (int32_t i = 1; i <= N; ++i) s += std::fabs(v(i));
    EST = s;
    for (int32_t i = 1; i <= N; ++i) {
      // Magnitudes climb from 1 to 2 with alternating signs, for N = 3: 1, -1.5, 2. This extra
      // trial can reveal a large norm that cancellation hid from the search. N = 1 would divide by
      // zero, but stage 1 has finished that case.
      const float mag = 1.0f + float(i - 1) / float(N - 1);
      x(i) = (i % 2 == 1) ? mag : -mag;
    }
    KASE = 1;
    stage = 5;
  };
  auto unit = [&](int32_t j) {
    for (int32_t i = 1; i <= N; ++i) x(i) = 0.0f;
    x(j) = 1.0f;
    KASE = 1;
    stage = 3;
  };
  if (KASE == 0) {
    for (int32_t i = 1; i <= N; ++i) x(i) = 1.0f / float(N);
    KASE = 1;
    stage = 1;
    return;
  }
  switch (stage) {
    case 1:
      if (N == 1) {
        v(1) = x(1);
        EST = std::fabs(v(1));
        KASE = 0;
        return;
      }
      for (int32_t i = 1; i <= N; ++i) {
        isgn(i) = sgn(x(i));
        x(i) = float(isgn(i));
      }
      KASE = 2;
      stage = 2;
      return;
    case 2:
      // The largest component of the transposed product points to the column most likely to raise
      // the estimate, so its unit vector is tried next.
      jcur = sparse::isamax(N, x.ptr(1));
      iter = 2;
      unit(jcur);
      return;
    case 3: {
      bool same = true;
      for (int32_t i = 1; i <= N; ++i) {
        v(i) = x(i);
        same = same && sgn(x(i)) == isgn(i);
      }
      // The same signs would lead to the same transposed product, so the search has settled.
      if (same) {
        finalTest();
        return;
      }
      for (int32_t i = 1; i <= N; ++i) {
        isgn(i) = sgn(x(i));
        x(i) = float(isgn(i));
      }
      KASE = 2;
      stage = 4;
      return;
    }
    case 4: {
      const int32_t jlast = jcur;
      jcur = sparse::isamax(N, x.ptr(1));
      // The search also ends when the new column promises no more than the last one, or after four
      // unit vectors, as iter starts at 2 and stops at 5.
      if (std::fabs(x(jcur)) == std::fabs(x(jlast)) || iter > 4) {
        finalTest();
        return;
      }
      ++iter;
      unit(jcur);
      return;
    }
    case 5: {
      float s = 0;
      for (int32_t i = 1; i <= N; ++i) s += std::fabs(x(i));
      // The magnitudes of the trial vector sum to 3N/2, so its product is scaled by 2/(3N) to
      // compare with EST.
      const float temp = 2.0f * s / float(3 * N);
      if (temp > EST) {
        for (int32_t i = 1; i <= N; ++i) v(i) = x(i);
        EST = temp;
      }
      KASE = 0;
      return;
    }
    default:
      KASE = 0;
      return;
  }
}

void MA48D(int32_t /*N*/, int32_t /*NS*/, int32_t LA, const float* F_, const float* AA_,
           const int32_t* IRNF_, const int32_t* IRNA_, const int32_t* IPTRD_, const int32_t* IPTRO_,
           int32_t NB, const int32_t* BTRIP_, const int32_t* IPTRL_, const int32_t* IPTRU_, float* B_,
           float* X_, bool TRANS, const int32_t* ICNTL5, float* /*W*/) {
  V1<const float> f(F_), aa(AA_);
  V1<const int32_t> irnf(IRNF_), irna(IRNA_), iptrd(IPTRD_), iptro(IPTRO_), btrip(BTRIP_);
  V1<float> b(B_), x(X_);
  const int32_t noColumnOrder = 0;
  // Block blk: order btrip(3 blk - 2), mark btrip(3 blk - 1), factor offset
  // btrip(3 blk) (the first block's factors start at 1).
  auto blockSolve = [&](int32_t blk, int32_t j1) {
    const int32_t nc = btrip(3 * blk - 2);
    const int32_t s = blk == 1 ? 1 : btrip(3 * blk);
    int32_t info = 0;
    // The block's part of B is consumed by the solve and serves as its work.
    MA50C(nc, nc, ICNTL5, &noColumnOrder, btrip(3 * blk - 1), TRANS, LA + 1 - s, f.ptr(s),
          irnf.ptr(s), IPTRL_ + (j1 - 1), IPTRU_ + (j1 - 1), b.ptr(j1), x.ptr(j1), b.ptr(j1),
          &info);
  };
  // First column of every block.
  int32_t jstart = 1;
  // The sum ends one past the last column. With orders 2 and 3 it is 6, so the backward loop finds
  // columns 3 to 5 for the last block and then 1 to 2.
  for (int32_t blk = 1; blk <= NB; ++blk) jstart += btrip(3 * blk - 2);
  if (!TRANS) {
    // Outside entries of a column lie in rows of earlier blocks. The last block can therefore be
    // solved on its own, and its part of X is then taken out of the right-hand sides above it.
    for (int32_t blk = NB; blk >= 1; --blk) {
      const int32_t nc = btrip(3 * blk - 2);
      const int32_t j2 = jstart - 1, j1 = jstart - nc;
      jstart = j1;
      if (btrip(3 * blk - 1) < 0) {
        for (int32_t j = j2; j >= j1; --j) {
          // The pivot is the first stored entry of a triangular column, which is why the update
          // loop starts one entry later.
          const float xj = b(j) / aa(iptrd(j));
          x(j) = xj;
          for (int32_t k = iptrd(j) + 1; k < iptrd(j + 1); ++k) b(irna(k)) -= aa(k) * xj;
        }
      } else {
        blockSolve(blk, j1);
      }
      if (blk == 1) continue;
      for (int32_t j = j1; j <= j2; ++j) {
        const float xj = x(j);
        for (int32_t k = iptro(j); k < iptro(j + 1); ++k) b(irna(k)) -= aa(k) * xj;
      }
    }
    return;
  }
  int32_t j1 = 1;
  // The transpose is block lower triangular, so the blocks run forwards: X is already final for
  // the earlier ones and enters as dot products along the stored columns.
  for (int32_t blk = 1; blk <= NB; ++blk) {
    const int32_t nc = btrip(3 * blk - 2);
    const int32_t j2 = j1 + nc - 1;
    if (blk > 1)
      for (int32_t j = j1; j <= j2; ++j) {
        float s = b(j);
        for (int32_t k = iptro(j); k < iptro(j + 1); ++k) s -= aa(k) * x(irna(k));
        b(j) = s;
      }
    if (btrip(3 * blk - 1) < 0) {
      for (int32_t j = j1; j <= j2; ++j) {
        float s = b(j);
        for (int32_t k = iptrd(j) + 1; k < iptrd(j + 1); ++k) s -= aa(k) * x(irna(k));
        b(j) = s;
        x(j) = s / aa(iptrd(j));
      }
    } else {
      blockSolve(blk, j1);
    }
    j1 = j2 + 1;
  }
}

// Expects A, IRN and KEEP as MA48B left them. RHS has M entries, or N for the transpose, and X the
// other number. JOB 1 leaves RHS as it was; otherwise its permuted form replaces it, and for JOB 4
// the norm estimator may use it as work.
void MA48C(int32_t M, int32_t N, bool TRANS, int32_t JOB, int32_t LA, const float* A_,
           const int32_t* IRN_, const int32_t* KEEP_, const float* CNTL_, const int32_t* ICNTL_,
           float* RHS_, float* X_, float* ERROR, float* W_, int32_t* IW_, int32_t* INFO) {
  V1<const float> a(A_), cntl(CNTL_);
  V1<const int32_t> irn(IRN_), keep(KEEP_), icntl(ICNTL_);
  V1<float> rhs(RHS_), x(X_), w(W_);
  V1<int32_t> iw(IW_);
  const int32_t lp = (icntl(3) >= 1) ? icntl(1) : 0;
  const std::string who = " Error return from MA48C/CD because ";
  if (M < 1 || N < 1) {
    INFO[0] = -1;
    writeLine(lp, who + "M =" + fmtI(M, 10) + " and N =" + fmtI(N, 10));
    return;
  }
  if (JOB < 1 || JOB > 4) {
    INFO[0] = -6;
    writeLine(lp, who + "JOB = " + fmtI(JOB, 10));
    return;
  }
  INFO[0] = 0;
  const MA48Keep K(M, N);
  const int32_t NS = keep(K.IPTRO + N + 1) - 1;
  const int32_t NB = keep(K.KBLOCK + 3);
  ERROR[2] = 0.0f;
  const float eps = 1000.0f * FD05A(1);
  const int32_t mp = (icntl(3) >= 3) ? icntl(2) : 0;  // listings
  if (mp > 0) {
    writeLine(mp, " Entering MA48C with");
    writeLine(mp, " M =" + fmtI(M, 10) + "     N =" + fmtI(N, 10) + "     LA =" + fmtI(LA, 10));
    writeLine(mp, "      JOB =" + fmtI(JOB, 10) + "   TRANS =" + std::string(TRANS ? "      T" : "      F") +
                      "      No. of blocks =" + fmtI(NB, 10));
    writeLine(mp, "   CNTL(5)    = " + sparse::fmtR(cntl(5)));
    writeLine(mp, "   ICNTL(1:3) = " + fmtI(icntl(1), 6) + fmtI(icntl(2), 6) + fmtI(icntl(3), 6));
    writeLine(mp, "   ICNTL(5)   = " + fmtI(icntl(5), 6));
    writeLine(mp, "   ICNTL(9)   = " + fmtI(icntl(9), 6));
    const sparse::Ma48Listing L{mp, icntl(3), M, N, NB, KEEP_, IRN_, A_};
    sparse::listPermuted(L, " Permuted matrix by blocks");
    sparse::listFactors(L);
    sparse::listPermutations(L);
    writeLine(mp, " Pointer information from KEEP");
    sparse::listPointers(L, " IPTRD =", K.IPTRD, int64_t(N) + 1);
    sparse::listPointers(L, " IPTRO =", K.IPTRO, int64_t(N) + 1);
    sparse::listPointers(L, " IPTRL =", K.IPTRL, N);
    sparse::listPointers(L, " IPTRU =", K.IPTRU, N);
    sparse::listBlockStructure(L, true, false);
    std::vector<std::string> v;
    for (int64_t i = 1; i <= sparse::listed(TRANS ? N : M, icntl(3)); ++i) v.push_back(sparse::fmtR(rhs(i)));
    sparse::writeItems(mp, " RHS =  ", v, 5);
  }
  auto exitListing = [&]() {
    if (mp <= 0) return;
    writeLine(mp, " Leaving MA48C with INFO(1) =" + fmtI(INFO[0], 10));
    if (JOB >= 2) {
      std::vector<std::string> e = {sparse::fmtR(ERROR[0]), sparse::fmtR(ERROR[1])};
      if (JOB == 4 && INFO[0] != -9) e.push_back(sparse::fmtR(ERROR[2]));
      sparse::writeItems(mp, " ERROR =", e, 3);
    }
    std::vector<std::string> v;
    for (int64_t j = 1; j <= sparse::listed(TRANS ? M : N, icntl(3)); ++j) v.push_back(sparse::fmtR(x(j)));
    sparse::writeItems(mp, " X =    ", v, 5);
  };
  const int32_t R = TRANS ? N : M;  // equations
  const int32_t S = TRANS ? M : N;  // unknowns
  const int32_t L = std::max(M, N);  // length of each work section
  const int32_t icntl5[7] = {0, 0, 0, 0, icntl(5), 0, 0};
  const int32_t noColumnOrder = 0;
  // JOB 1 touches the first two sections, JOB 2 adds the third, and the fourth is used from JOB 3
  // on, where an earlier iterate must be kept.
  V1<float> w1 = w, w2 = w.at(L + 1), w3 = w.at(2 * L + 1), w4 = w.at(3 * L + 1);

  if (!TRANS)
    for (int32_t i = 1; i <= M; ++i) w1(keep(i)) = rhs(i);
  else
    for (int32_t i = 1; i <= N; ++i) w1(i) = rhs(keep(M + i));

  // Solve with the factors (trans selects A^T) of `b` into `sol`; `b` is
  // used up as work.
  auto blockSolve = [&](bool trans, V1<float> bv, V1<float> sol) {
    if (NB == 1 && keep(K.MBLOCK + 3) >= 0) {
      int32_t info = 0;
      MA50C(M, N, icntl5, &noColumnOrder, keep(K.MBLOCK + 3), trans, LA - NS, a.ptr(NS + 1),
            irn.ptr(NS + 1), keep.ptr(K.IPTRL + 1), keep.ptr(K.IPTRU + 1), bv.ptr(1), sol.ptr(1),
            bv.ptr(1), &info);
    } else {
      MA48D(N, NS, LA - NS, a.ptr(NS + 1), a.ptr(1), irn.ptr(NS + 1), irn.ptr(1),
            keep.ptr(K.IPTRD + 1), keep.ptr(K.IPTRO + 1), NB, keep.ptr(K.NBLOCK + 3),
            keep.ptr(K.IPTRL + 1), keep.ptr(K.IPTRU + 1), bv.ptr(1), sol.ptr(1), trans, icntl5,
            nullptr);
    }
  };
  // The solution back to the given numbering, from `sol`.
  auto unpermute = [&](V1<float> sol) {
    if (!TRANS)
      for (int32_t j = 1; j <= N; ++j) x(keep(M + j)) = sol(j);
    else
      for (int32_t j = 1; j <= M; ++j) x(j) = sol(keep(j));
  };

  if (JOB == 1) {
    blockSolve(TRANS, w1, w2);
    unpermute(w2);
    exitListing();
    return;
  }

  // Refinement: x (permuted) in X, residual in W1, correction and |A||x| in
  // W2, row sums of |A| in W3, previous iterate in W4.
  for (int32_t j = 1; j <= S; ++j) x(j) = 0.0f;
  for (int32_t i = 1; i <= R; ++i) rhs(i) = w1(i);
  float omega1 = 0, omega2 = 0, xmax = 0;
  float old1 = 0, old2 = 0, oldOmega = 0;
  int32_t iter = 0;
  // The norm estimate solves with the matrix and its transpose on vectors of one length, so it
  // needs a square matrix.
  bool forward = JOB == 4 && M == N;
  auto message = [&]() {
    // Its status is not read: the solve reports through INFO only.
    std::string ignored;
    if (JOB >= 3) sparse::writeTerminal(" [Number of iterations in MA48C was %i.]", " ", iter, ignored);
  };
  if (icntl(9) < 1) {
    INFO[0] = -8;
    writeLine(lp, who + "of nonconvergence of iterative refinement");
    writeLine(lp, " Error INFO(1) = " + fmtI(INFO[0], 2) + "  with ICNTL(9) = " + fmtI(icntl(9), 10));
    message();
    // X is all zeros at this point, so permuting it onto itself loses nothing; other content would
    // be overwritten before it was read.
    unpermute(x);
    ERROR[0] = ERROR[1] = 0.0f;
    exitListing();
    return;
  }
  bool converged = false;
  // X starts at zero and W1 as the right-hand side, so the first pass is the plain solve and later
  // ones solve for the residual. The solve uses up W1, which is then rebuilt from the copy in RHS
  // and the stored entries, not from the factors.
  for (iter = 1;; ++iter) {
    blockSolve(TRANS, w1, w2);
    for (int32_t j = 1; j <= S; ++j) x(j) += w2(j);
    // Residual and the sums for the backward errors.
    for (int32_t i = 1; i <= R; ++i) {
      w1(i) = rhs(i);
      w2(i) = 0.0f;
      w3(i) = 0.0f;
    }
    for (int32_t j = 1; j <= N; ++j) {
      for (int part = 0; part < 2; ++part) {
        const int32_t p1 = part == 0 ? keep(K.IPTRD + j) : keep(K.IPTRO + j);
        const int32_t p2 = part == 0 ? keep(K.IPTRD + j + 1) : keep(K.IPTRO + j + 1);
        if (!TRANS) {
          const float xj = x(j);
          for (int32_t p = p1; p < p2; ++p) {
            const int32_t i = irn(p);
            const float t = a(p) * xj;
            w1(i) -= t;
            w2(i) += std::fabs(t);
            w3(i) += std::fabs(a(p));
          }
        } else {
          float r = w1(j), s2 = w2(j), s3 = w3(j);
          for (int32_t p = p1; p < p2; ++p) {
            const float t = a(p) * x(irn(p));
            r -= t;
            s2 += std::fabs(t);
            s3 += std::fabs(a(p));
          }
          w1(j) = r;
          w2(j) = s2;
          w3(j) = s3;
        }
      }
    }
    xmax = 0;
    for (int32_t j = 1; j <= S; ++j) xmax = std::max(xmax, std::fabs(x(j)));
    omega1 = omega2 = 0;
    for (int32_t i = 1; i <= R; ++i) {
      const float bi = std::fabs(rhs(i));
      // tau decides how equation i is scaled. Where |b| + |A||x| exceeds it, that sum is the
      // denominator; where the sum is nearly nothing, the ratio would mean little, and the row sum
      // times the largest |x| comes in instead. IW keeps the choice for the forward bound.
      const float tau = (bi + w3(i) * xmax) * float(S) * eps;
      if (bi + w2(i) > tau) {
        iw(i) = 1;
        omega1 = std::max(omega1, std::fabs(w1(i)) / (bi + w2(i)));
      } else {
        iw(i) = 2;
        if (tau > 0) omega2 = std::max(omega2, std::fabs(w1(i)) / (w3(i) * xmax + w2(i)));
      }
    }
    if (JOB == 2) break;
    const float omega = omega1 + omega2;
    // Negligible against 1 in a 64-bit significand: not above 2^-64.
    if (double(omega1) + double(omega2) <= 0x1p-64) {
      converged = true;
      break;
    }
    // Too small a gain ends refinement and counts as convergence. With CNTL(5) = 0.5, a fall from
    // 1E-4 to 3E-5 goes on, one to 6E-5 stops with the new iterate, and a rise to 2E-4 stops and
    // brings back the previous one.
    if (iter > 1 && omega > cntl(5) * oldOmega) {
      if (omega > oldOmega) {
        for (int32_t j = 1; j <= S; ++j) x(j) = w4(j);
        omega1 = old1;
        omega2 = old2;
      }
      converged = true;
      break;
    }
    for (int32_t j = 1; j <= S; ++j) w4(j) = x(j);
    old1 = omega1;
    old2 = omega2;
    oldOmega = omega;
    // ICNTL(9) limits the solves, so 10 permits ten passes. The last iterate and its backward
    // errors are still returned, but no forward bound.
    if (iter + 1 > icntl(9)) {
      INFO[0] = -8;
      writeLine(lp, who + "of nonconvergence of iterative refinement");
      writeLine(lp, " Error INFO(1) = " + fmtI(INFO[0], 2) + "  with ICNTL(9) = " +
                        fmtI(icntl(9), 10));
      forward = false;
      break;
    }
  }
  if (JOB == 4 && converged && forward) {
    // Forward error bound: D1 in W1, D2 in W2 by category.
    bool has[3] = {false, false, false};
    // Both weight vectors must be formed now, because MC41A overwrites the categories in IW with
    // its signs.
    for (int32_t i = 1; i <= R; ++i) {
      const float bi = std::fabs(rhs(i));
      if (iw(i) == 1) {
        w1(i) = bi + w2(i);
        w2(i) = 0.0f;
        has[1] = true;
      } else {
        w1(i) = 0.0f;
        w2(i) = w3(i) * xmax + w2(i);
        has[2] = true;
      }
    }
    for (int cat = 1; cat <= 2 && INFO[0] == 0; ++cat) {
      if (!has[cat]) continue;
      V1<float> d = cat == 1 ? w1 : w2;
      int32_t kase = 0;
      float est = 0;
      int32_t steps = 0;
      for (;;) {
        MC41A(N, kase, w4.ptr(1), est, rhs.ptr(1), iw.ptr(1));
        if (kase == 0) break;
        // The stages of MC41A ask for at most eleven products, so this limit is a guard against a
        // search that does not end.
        if (++steps > 40) {
          INFO[0] = -9;
          writeLine(lp, " Error return from MA48C/CD because of error in MC41A/AD");
          writeLine(lp, " ERROR(3) not calculated");
          break;
        }
        // The matrix being estimated is diag(d) times the inverse transpose of the system, whose
        // 1-norm is the largest row sum of the inverse weighted by d. KASE 2 asks for its
        // transpose, so there the weights come first and the solve second.
        if (kase == 1) {
          blockSolve(!TRANS, w4, w3);
          for (int32_t i = 1; i <= N; ++i) w4(i) = d(i) * w3(i);
        } else {
          for (int32_t i = 1; i <= N; ++i) w3(i) = d(i) * w4(i);
          blockSolve(TRANS, w3, w4);
        }
      }
      if (INFO[0] != 0) break;
      // The bound is relative to the largest |x|, and the categories add up, each weighted by its
      // own backward error: omega1 = 1E-6 with est = 50 adds 5E-5.
      if (xmax > 0) est /= xmax;
      ERROR[2] += (cat == 1 ? omega1 : omega2) * est;
    }
  }
  message();
  // x back to the given numbering (W2 holds a copy while X is rewritten).
  for (int32_t j = 1; j <= S; ++j) w2(j) = x(j);
  unpermute(w2);
  ERROR[0] = omega1;
  ERROR[1] = omega2;
  exitListing();
}

}  // namespace novek
