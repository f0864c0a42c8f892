// Controls of the default sparse solver and its analysis: checks, block
// triangular form, rearrangement into the stored-entry layout, and a pivot
// order for every non-triangular diagonal block.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "sparselu/btf.h"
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

// Prepares a sparse matrix for factorisation. MA48A checks its input, lists the entries by column,
// may permute a square matrix to block triangular form, and splits the entries into diagonal-block
// and outside parts. It then runs MA50A on the non-triangular blocks from the last to the first
// and rewrites the structure in the resulting pivot order. IRN ends up with the row pattern, JCN
// with the map from input entry to stored position, and KEEP with the permutations, pointers and
// block table that MA48B and MA48C read. IW and the arrays beyond NE are scratch.
int64_t MA48KeepLength(int32_t M, int32_t N, int32_t ICNTL6) {
  const int64_t minb = std::max<int32_t>(1, ICNTL6);
  // The divided term pays for the block table, where a block takes four entries: order, mark,
  // factor offset and count of late columns. With M = N = 100 a minimum block order of 1 gives 100
  // + 500 + 400 + 7 = 1007, and one of 10 gives 647.
  return int64_t(M) + 5 * int64_t(N) + 4 * (int64_t(N) / minb) + 7;
}

void MA48I(float* CNTL, int32_t* ICNTL) {
  CNTL[0] = 0.5f;
  CNTL[1] = 0.1f;
  CNTL[2] = 0.0f;
  CNTL[3] = 0.0f;
  CNTL[4] = 0.5f;
  // d[k] becomes ICNTL(k+1). The print level ICNTL(3) is 0, ICNTL(7) = 1 turns a deficient
  // matching into an error, ICNTL(8) = 0 asks for no late columns, and ICNTL(9) = 10 caps the
  // refinement passes of MA48C.
  const int32_t d[9] = {0, 0, 0, 3, 32, 1, 1, 0, 10};
  for (int k = 0; k < 9; ++k) ICNTL[k] = d[k];
}

void MA48A(int32_t M, int32_t N, int32_t NE, int32_t JOB, int32_t LA, float* A_, int32_t* IRN_,
           int32_t* JCN_, int32_t* KEEP_, const float* CNTL_, const int32_t* ICNTL_, int32_t* IW_,
           int32_t* INFO_, float* RINFO) {
  V1<float> a(A_);
  V1<int32_t> irn(IRN_), jcn(JCN_), keep(KEEP_), iw(IW_), info(INFO_);
  V1<const float> cntl(CNTL_);
  V1<const int32_t> icntl(ICNTL_);
  const int32_t lp = (icntl(3) >= 1) ? icntl(1) : 0;  // error messages
  const int32_t wp = (icntl(3) >= 2) ? icntl(2) : 0;  // warnings
  const std::string who = " Error return from MA48A/AD because ";

  if (M < 1 || N < 1) {
    info(1) = -1;
    writeLine(lp, who.substr(0, who.size() - 1) + " M =" + fmtI(M, 10) + " and N =" + fmtI(N, 10));
    return;
  }
  if (NE < 1) {
    info(1) = -2;
    writeLine(lp, who + "NE =" + fmtI(NE, 10));
    return;
  }
  if (LA < 2 * int64_t(NE)) {
    info(1) = -3;
    info(3) = 2 * NE;
    writeLine(lp, who + "LA is" + fmtI(LA, 10));
    writeLine(lp, " and must be at least" + fmtI(info(3), 10));
    return;
  }
  if (JOB < 1 || JOB > 3) {
    info(1) = -6;
    writeLine(lp, who + "JOB = " + fmtI(JOB, 10));
    return;
  }
  const MA48Keep K(M, N);
  if (JOB == 2) {
    // Both halves of KEEP(1..M+N) must be permutations.
    // (IW(1..N) may hold the caller's column marks: work above them.)
    V1<int32_t> seen = iw.at(M + N + 1);
    // A value passes if it is in range and not seen before, so M passing values for M positions
    // form a permutation without a second check. The first bad value ends both loops.
    bool ok = true;
    for (int32_t i = 1; i <= M + N; ++i) seen(i) = 0;
    for (int32_t i = 1; i <= M && ok; ++i) {
      const int32_t v = keep(i);
      ok = v >= 1 && v <= M && seen(v) == 0;
      if (ok) seen(v) = 1;
    }
    for (int32_t j = 1; j <= N && ok; ++j) {
      const int32_t v = keep(M + j);
      ok = v >= 1 && v <= N && seen(M + v) == 0;
      if (ok) seen(M + v) = 1;
    }
    if (!ok) {
      info(1) = -5;
      writeLine(lp, who + "faulty permutations input when JOB = 2");
      return;
    }
  }
  info(1) = 0;
  const int32_t mp = (icntl(3) >= 3) ? icntl(2) : 0;  // listings
  if (mp > 0) {
    writeLine(mp, " Entering MA48A with");
    writeLine(mp, " M =" + fmtI(M, 10) + "     N =" + fmtI(N, 10) + "     NE =" + fmtI(NE, 10) +
                      "     JOB =" + fmtI(JOB, 10) + "     LA =" + fmtI(LA, 10));
    sparse::writeItems(mp, " CNTL (1:4) =", {fmtR(cntl(1)), fmtR(cntl(2)), fmtR(cntl(3)), fmtR(cntl(4))}, 4);
    sparse::writeItems(mp, " ICNTL(1:4) = ", {fmtI(icntl(1), 6), fmtI(icntl(2), 6), fmtI(icntl(3), 6), fmtI(icntl(4), 6)}, 4);
    sparse::writeItems(mp, " ICNTL(6:8) = ", {fmtI(icntl(6), 6), fmtI(icntl(7), 6), fmtI(icntl(8), 6)}, 3);
    std::vector<std::string> items;
    for (int64_t k = 1; k <= sparse::listed(NE, icntl(3), 9); ++k)
      items.push_back(fmtR(a(k)) + fmtI(irn(k), 8) + fmtI(jcn(k), 8));
    sparse::writeItems(mp, " Entries:", items, 3);
    if (JOB == 2) {
      writeLine(mp, " Permutations input (JOB=2)");
      std::vector<std::string> rp, cp;
      for (int64_t i = 1; i <= sparse::listed(M, icntl(3)); ++i) rp.push_back(fmtI(keep(i), 8));
      for (int64_t j = 1; j <= sparse::listed(N, icntl(3)); ++j) cp.push_back(fmtI(keep(M + j), 8));
      sparse::writeItems(mp, " Positions of original rows in the permuted matrix", {}, 1);
      sparse::writeItems(mp, " ", rp, 10);
      sparse::writeItems(mp, " Positions of columns of permuted matrix in original matrix ", {}, 1);
      sparse::writeItems(mp, " ", cp, 10);
    }
    if (icntl(8) != 0) {
      writeLine(mp, " Value of IW entries on call with ICNTL(8) =" + fmtI(icntl(8), 10));
      std::vector<std::string> v;
      for (int64_t j = 1; j <= sparse::listed(N, icntl(3)); ++j) v.push_back(fmtI(iw(j), 8));
      sparse::writeItems(mp, " ", v, 10);
    }
  }
  info(2) = 0;
  info(3) = 2 * NE;
  info(4) = NE;
  for (int k = 5; k <= 9; ++k) info(k) = 0;
  info(10) = std::min(M, N);
  info(11) = info(12) = 0;
  *RINFO = 0;
  double rinfo = 0;
  const float tol = std::max(0.0f, cntl(4));
  const int32_t minb = std::max(1, icntl(6));

  // IW layout: 1..N the caller's marks (ICNTL(8)), then column heads, row
  // marks and slots, and the block-form work.
  V1<int32_t> head = iw.at(N + 1), rmark = iw.at(2 * N + 1), rslot = iw.at(2 * N + M + 1);
  // ipos and the arrays after it serve just the block-form search, which needs M = N. They overlap
  // the MA50A work area taken further down, so nothing in them may be expected to outlive the
  // search.
  V1<int32_t> ipos = iw.at(2 * N + 2 * M + 1), ilen = iw.at(3 * N + 2 * M + 1),
              match = iw.at(4 * N + 2 * M + 1), iorder = iw.at(5 * N + 2 * M + 1),
              iblock = iw.at(6 * N + 2 * M + 1);

  // Out-of-range entries (JCN(k) = 0 from here on), then the entries of
  // every column listed together, newest first, in JCN(NE+1..): those of
  // column j at list positions head(j) to colEnd(j) - 1.
  for (int32_t j = 1; j <= N; ++j) head(j) = 0;
  int32_t inRange = 0;
  for (int32_t k = 1; k <= NE; ++k) {
    const int32_t i = irn(k), j = jcn(k);
    if (i < 1 || i > M || j < 1 || j > N) {
      ++info(12);
      if (info(12) <= 10)
        writeLine(wp, " Message from MA48A/AD .. indices for entry " + fmtI(k, 7) + " are" +
                          fmtI(i, 6) + fmtI(j, 6));
      jcn(k) = 0;
      continue;
    }
    ++head(j);
    ++inRange;
  }
  V1<int32_t> byCol = jcn.at(NE + 1);
  {
    // Counting sort: head(j) holds the count of column j, then the place just past its list, and
    // falls back to the list's start as entries are filled in. With JCN = 2, 1, 2 the counts are 1
    // and 2, the end marks 2 and 4, and byCol becomes 2, 3, 1, so column 2 lists entry 3 before
    // entry 1.
    int32_t end = 1;
    for (int32_t j = 1; j <= N; ++j) {
      end += head(j);
      head(j) = end;
    }
    for (int32_t k = 1; k <= NE; ++k)
      if (jcn(k) != 0) byCol(--head(jcn(k))) = k;
  }
  auto colEnd = [&](int32_t j) { return j < N ? head(j + 1) : inRange + 1; };
  // rmark(r) == j says that row r has already been met in column j. Columns count from 1, so zero
  // means not met, and moving on to the next column needs no clearing.
  for (int32_t i = 1; i <= M; ++i) rmark(i) = 0;

  int32_t nb = 1;
  bool btf = false;
  // A minimum block order of N or more would merge everything into one block anyway, so the search
  // is skipped then.
  const bool seekBlocks = minb < N && M == N && JOB == 1;
  if (seekBlocks) {
    // Pattern by columns without duplicates, in IRN(NE+1..).
    V1<int32_t> pat = irn.at(NE + 1);
    int32_t np = 0;
    for (int32_t j = 1; j <= N; ++j) {
      ipos(j) = np + 1;
      for (int32_t p = head(j), pe = colEnd(j); p < pe; ++p) {
        const int32_t i = irn(byCol(p));
        if (rmark(i) == j) {
          ++info(11);
          if (info(11) <= 10)
            writeLine(wp, " Message from MA48A/AD .. duplicate in position " + fmtI(np + 1, 7) +
                              " with indices" + fmtI(i, 6) + fmtI(j, 6));
          continue;
        }
        rmark(i) = j;
        pat(++np) = i;
      }
      ilen(j) = np + 1 - ipos(j);
    }
    for (int32_t i = 1; i <= M; ++i) rmark(i) = 0;
    int32_t ndiag = 0;
    // match(i) is the column that supplies the pivot for row i, and ndiag counts the matched rows.
    // KEEP beyond 2N can be lent as work because its pointers and block table are filled later.
    MC21A(N, pat.ptr(1), np, ipos.ptr(1), ilen.ptr(1), match.ptr(1), ndiag,
          keep.ptr(2 * int64_t(N) + 1));
    info(10) = ndiag;
    if (ndiag < N) {
      // With ICNTL(7) = 0 a deficient matching is tolerated: btf stays false and the matrix is
      // analysed as one block.
      if (icntl(7) != 0) {
        info(1) = -4;
        writeLine(lp, who + "matrix structurally  singular");
        writeLine(lp, " order is " + fmtI(N, 7) + " and structural rank" + fmtI(ndiag, 7));
        return;
      }
    } else {
      btf = true;
      // Strong components of the pattern with the matched column at each
      // position: node k has edges to the rows of column match(k).
      for (int32_t k = 1; k <= N; ++k) {
        rslot(k) = ipos(match(k));
        rmark(k) = ilen(match(k));
      }
      int32_t nblk = 0;
      MC13D(N, pat.ptr(1), np, rslot.ptr(1), rmark.ptr(1), iorder.ptr(1), iblock.ptr(1), nblk,
            keep.ptr(2 * int64_t(N) + 1));
      for (int32_t i = 1; i <= M; ++i) rmark(i) = 0;
      for (int32_t k = 1; k <= N; ++k) {
        // Row iorder(k) and the column matched to it both move to position k, so the permuted
        // matrix has an entry at each diagonal position. Triangular blocks take their pivots from
        // there.
        keep(iorder(k)) = k;
        keep(M + k) = match(iorder(k));
      }
      // Block orders; runs of 1x1 blocks become one triangular block.
      nb = 0;
      for (int32_t b = 1; b <= nblk; ++b) {
        const int32_t ord = (b < nblk ? iblock(b + 1) : N + 1) - iblock(b);
        // A negative mark says triangular and counts the columns. Component orders 1, 1, 3, 1
        // become the (order, mark) pairs (2, -2), (3, 3), (1, -1).
        if (ord == 1 && nb > 0 && keep(K.MBLOCK + 3 * nb) < 0) {
          keep(K.NBLOCK + 3 * nb) += 1;
          keep(K.MBLOCK + 3 * nb) -= 1;
          continue;
        }
        ++nb;
        keep(K.NBLOCK + 3 * nb) = ord;
        keep(K.MBLOCK + 3 * nb) = ord == 1 ? -1 : ord;
      }
      // Blocks smaller than MINB absorb the next block.
      if (minb > 1) {
        int32_t out = 0;
        for (int32_t b = 1; b <= nb; ++b) {
          const int32_t ord = keep(K.NBLOCK + 3 * b), mk = keep(K.MBLOCK + 3 * b);
          // The write position out does not run ahead of b, so the table is packed in place. A
          // merged block loses any triangular mark. With minb = 3 the pairs (2, -2), (3, 3), (1,
          // -1) become (5, 5), (1, -1); the last block may stay short because nothing follows it.
          if (out > 0 && keep(K.NBLOCK + 3 * out) < minb) {
            keep(K.NBLOCK + 3 * out) += ord;
            keep(K.MBLOCK + 3 * out) = keep(K.NBLOCK + 3 * out);
            continue;
          }
          ++out;
          keep(K.NBLOCK + 3 * out) = ord;
          keep(K.MBLOCK + 3 * out) = mk;
        }
        nb = out;
      }
    }
  }
  if (!btf) {
    nb = 1;
    if (JOB != 2) {
      for (int32_t i = 1; i <= M; ++i) keep(i) = i;
      for (int32_t j = 1; j <= N; ++j) keep(M + j) = j;
    }
    keep(K.NBLOCK + 3) = N;
    keep(K.MBLOCK + 3) = 0;
  }
  // The late-column counts follow the last block's triple, so nb must be final before this offset
  // is taken.
  const int64_t LBLOCK = K.KBLOCK + 3 * int64_t(nb);

  // Columns to be pivoted last.
  if (icntl(8) != 0) {
    // JOB 2 keeps the given column order, so the late columns are the tail that starts at the
    // first zero mark: with N = 5 and the first zero at j = 4 the count is 2.
    if (JOB == 2) {
      keep(LBLOCK + 1) = 0;
      for (int32_t j = 1; j <= N; ++j)
        if (iw(j) == 0) {
          keep(LBLOCK + 1) = N - j + 1;
          break;
        }
    } else {
      int32_t j1 = 1;
      for (int32_t b = 1; b <= nb; ++b) {
        const int32_t ord = keep(K.NBLOCK + 3 * b);
        const int32_t j2 = j1 + ord - 1;
        keep(LBLOCK + b) = 0;
        if (keep(K.MBLOCK + 3 * b) >= 0) {
          // Scanning from the back, a zero-marked column swaps with the last place not yet taken
          // by one. The column that comes forward has already been scanned, so none is missed. In
          // positions 1..4 with a zero mark at 2, columns 2 and 4 change places. Triangular blocks
          // are passed over, since a swap would move their pivots off the diagonal.
          int32_t lastFree = j2;
          for (int32_t j = j2; j >= j1; --j) {
            if (iw(keep(M + j)) != 0) continue;
            std::swap(keep(M + j), keep(M + lastFree));
            --lastFree;
            ++keep(LBLOCK + b);
          }
        }
        j1 = j2 + 1;
      }
    }
  }

  // Distribution into diagonal-block parts (growing from the front of the
  // work area A(NE+1..2NE), IRN(NE+1..2NE)) and parts outside the blocks
  // (growing from its back). Work positions p mean A(NE+p).
  keep(K.KBLOCK + 3) = nb;
  V1<float> wa = a.at(NE + 1);
  V1<int32_t> wi = irn.at(NE + 1);
  {
    int32_t front = 0, back = NE + 1;
    int32_t j1 = 1;
    for (int32_t b = 1; b <= nb; ++b) {
      const int32_t ord = keep(K.NBLOCK + 3 * b);
      const int32_t j2 = j1 + ord - 1;
      const bool tri = keep(K.MBLOCK + 3 * b) < 0;
      for (int32_t j = j1; j <= j2; ++j) {
        keep(K.IPTRD + j) = front + 1;
        keep(K.IPTRO + j) = back - 1;
        // The diagonal slot is opened first with value zero, so a triangular column starts at its
        // pivot, where MA48B tests it and MA48D divides by it. The matching guarantees an entry
        // for this slot, so the total still fits in NE places.
        if (tri) {
          ++front;
          wa(front) = 0.0f;
          wi(front) = j;
          rmark(j) = j;
          rslot(j) = front;
        }
        const int32_t c = keep(M + j);
        for (int32_t p = head(c), pe = colEnd(c); p < pe; ++p) {
          const int32_t k = byCol(p);
          const int32_t r = keep(irn(k));
          if (rmark(r) == j) {
            wa(rslot(r)) += a(k);
            jcn(k) = rslot(r);
            // With a block form the duplicates were counted while the pattern was built, and an
            // entry that meets the preset diagonal slot is not by itself a duplicate.
            if (!btf) {
              ++info(11);
              if (info(11) <= 10)
                writeLine(wp, " Message from MA48A/AD .. duplicate in position " + fmtI(k, 7) +
                                  " with indices" + fmtI(irn(k), 6) + fmtI(keep(M + j), 6));
            }
          } else {
            int32_t slot;
            // A rectangular matrix has a single block to which rows beyond N still belong, so the
            // range test applies to square ones.
            if (M == N && (r < j1 || r > j2)) {
              slot = --back;
            } else {
              slot = ++front;
            }
            wa(slot) = a(k);
            wi(slot) = r;
            rmark(r) = j;
            rslot(r) = slot;
            jcn(k) = slot;
          }
        }
      }
      j1 = j2 + 1;
    }
    keep(K.IPTRD + N + 1) = front + 1;
    keep(K.IPTRO + N + 1) = back - 1;
    // The pattern is kept in IRN(1..NE) while the blocks are analysed.
    for (int32_t p = 1; p <= front; ++p) irn(p) = wi(p);
    for (int32_t p = front + 1; p < back; ++p) irn(p) = 0;
    for (int32_t p = back; p <= NE; ++p) irn(p) = wi(p);
  }
  for (int32_t i = 1; i <= M; ++i) rmark(i) = 0;

  // Pivot orders, last block first. IW(1..M) and IW(M+1..M+N) collect the
  // block-local row and column orders.
  float cntl50[4] = {cntl(1), cntl(2), cntl(3), cntl(4)};
  int32_t icntl50[7] = {icntl(1), icntl(2), 0, JOB == 2 ? 1 : icntl(4), icntl(5), 0,
                        JOB == 1 ? 0 : (JOB == 2 ? 2 : 1)};
  V1<int32_t> w50 = iw.at(M + N + 1);  // 5M + 2N integers of MA50A work
  int32_t blockEnd = N;
  int32_t need1 = 0;  // INFO(4) of block 1's analysis
  // MA50A is given all the room from its block to the end of A, so its fill-in may run over
  // whatever lies behind. Going from the last block to the first, that is blocks already analysed
  // and outside parts, whose pattern is kept in IRN(1..NE).
  for (int32_t b = nb; b >= 1; --b) {
    const int32_t ord = keep(K.NBLOCK + 3 * b);
    const int32_t j2 = blockEnd, j1 = j2 - ord + 1;
    blockEnd = j1 - 1;
    if (keep(K.MBLOCK + 3 * b) < 0) {
      for (int32_t j = j1; j <= j2; ++j) iw(j) = iw(M + j) = j;
      for (int32_t j = j1; j <= j2; ++j)
        if (std::fabs(wa(keep(K.IPTRD + j))) > tol) ++info(5);
      if (b > 1) keep(K.KBLOCK + 3 * b) = 0;
      continue;
    }
    const int32_t m50 = nb == 1 ? M : ord;
    const int32_t kk = keep(K.IPTRD + j1) - 1;
    const int32_t ne50 = keep(K.IPTRD + j2 + 1) - keep(K.IPTRD + j1);
    info(7) = std::max(info(7), m50);
    info(8) += ord;
    info(9) += ne50;
    if (icntl(8) != 0) icntl50[5] = keep(LBLOCK + b);
    V1<int32_t> iq = iw.at(M + j1), ipv = iw.at(j1);
    for (int32_t p = kk + 1; p <= kk + ne50; ++p) wi(p) -= j1 - 1;
    for (int32_t j = j1; j <= j2; ++j) iq(j - j1 + 1) = keep(K.IPTRD + j) - kk;
    V1<int32_t> chead = w50, rcount = w50.at(M + 1), rprev = w50.at(2 * M + 1),
                rnext = w50.at(3 * M + 1), rmk = w50.at(4 * M + 1), ifirst = w50.at(5 * M + 1),
                ccount = w50.at(5 * M + N + 1);
    if (JOB == 2) {
      for (int32_t i = 1; i <= m50; ++i) ipv(i) = i;
      for (int32_t k = 1; k <= ord; ++k) ifirst(k) = k;
    }
    int32_t info5[7] = {0, 0, 0, 0, 0, 0, 0};
    float rinfo5 = 0;
    int32_t np = 0;
    MA50A(m50, ord, ne50, LA - NE - kk, wa.ptr(kk + 1), wi.ptr(kk + 1), jcn.ptr(NE + 1),
          iq.ptr(1), cntl50, icntl50, ipv.ptr(1), np, chead.ptr(1), rcount.ptr(1), rprev.ptr(1),
          rnext.ptr(1), rmk.ptr(1), ifirst.ptr(1), ccount.ptr(1), keep.ptr(K.IPTRL + j1),
          keep.ptr(K.IPTRU + j1), info5, rinfo5);
    // MBLOCK now holds the number of columns kept in sparse form, zero or more, so a negative
    // value still identifies a triangular block.
    keep(K.MBLOCK + 3 * b) = np;
    // Local orders to positions of the whole matrix.
    for (int32_t i = 1; i <= m50; ++i) ipv(i) += j1 - 1;
    for (int32_t k = 1; k <= ord; ++k) iq(k) += j1 - 1;
    // Warnings combine by adding: 2 for a block result of 1 and 4 for a result of 2, once each
    // over all blocks. One block returning 1 and another returning 2 give 6. After -3 none of
    // these tests matches, so the error stays while the other blocks still report their needs.
    if (info5[0] == 1 && (info(1) == 0 || info(1) == 4)) info(1) += 2;
    if (info5[0] == 2 && (info(1) == 0 || info(1) == 2)) info(1) += 4;
    if (info5[0] == 3 && info(1) >= 0) info(1) = 6;
    if (info5[0] == -3) info(1) = -3;
    info(2) += info5[1];
    info(3) = int32_t(std::max<int64_t>(info(3), int64_t(NE) + kk + info5[2]));
    info(5) += info5[4];
    info(6) += info5[5];
    rinfo += rinfo5;
    // INFO(4) of this block's analysis, for the storage estimate.
    if (b > 1)
      keep(K.KBLOCK + 3 * b) = info5[3];
    else
      need1 = info5[3];
  }
  {
    // Blocks are taken in the order of factorisation, each needing its estimate on top of the
    // factors kept before it. With NE = 100 and two blocks of order 10 estimated at 60 and 50, the
    // peaks are 160 and 139 + 50 = 189, so INFO(4) is 189.
    int64_t need = NE, total = NE;
    for (int32_t b = 1; b <= nb; ++b) {
      const int32_t ord = keep(K.NBLOCK + 3 * b);
      if (keep(K.MBLOCK + 3 * b) >= 0) {
        const int32_t m50 = nb == 1 ? M : ord;
        const int64_t i4 = b > 1 ? keep(K.KBLOCK + 3 * b) : need1;
        need = std::max(need, total + i4);
        // What the block keeps: its estimate less the working room (2M + 1).
        total += i4 - (2 * int64_t(m50) + 1);
      }
      if (b > 1) keep(K.KBLOCK + 3 * b) = 0;
    }
    info(4) = int32_t(std::min<int64_t>(need, INT32_MAX));
  }
  *RINFO = float(rinfo);
  if (info(1) == -3) {
    writeLine(lp, who + "LA is" + fmtI(LA, 10));
    writeLine(lp, " and must be at least" + fmtI(info(3), 10));
    return;
  }

  // Final layout in the pivot order of all blocks. newRow(r) = final
  // position of the row now at position r (IW(1..M)); IW(M+k) = the present
  // column position placed at final position k.
  {
    V1<int32_t> newRow = iw, colAt = iw.at(M + 1);
    V1<int32_t> dst = wi;                // new pattern, built in IRN(NE+1..)
    V1<int32_t> slotMap = jcn.at(NE + 1);  // present slot -> final position
    V1<int32_t> tmp = w50;               // new starts / column permutation
    int32_t pos = 0;
    // New starts go to tmp because the old ones in KEEP are still read for later columns. The
    // order inside a column is preserved, so the pivot of a triangular column stays first.
    for (int32_t k = 1; k <= N; ++k) {
      const int32_t c = colAt(k);
      tmp(k) = pos + 1;
      for (int32_t p = keep(K.IPTRD + c); p < keep(K.IPTRD + c + 1); ++p) {
        dst(++pos) = newRow(irn(p));
        slotMap(p) = pos;
      }
    }
    const int32_t D = pos;
    for (int32_t k = 1; k <= N; ++k) {
      const int32_t c = colAt(k);
      tmp(N + 1 + k) = pos + 1;
      // Outside parts run backwards from KEEP(IPTRO+c) to KEEP(IPTRO+c+1)+1;
      // keep their order of placement.
      for (int32_t p = keep(K.IPTRO + c); p > keep(K.IPTRO + c + 1); --p) {
        dst(++pos) = newRow(irn(p));
        slotMap(p) = pos;
      }
    }
    const int32_t NS = pos;
    (void)D;
    for (int32_t p = 1; p <= NS; ++p) irn(p) = dst(p);
    for (int32_t k = 1; k <= N; ++k) {
      keep(K.IPTRD + k) = tmp(k);
      keep(K.IPTRO + k) = tmp(N + 1 + k);
    }
    keep(K.IPTRD + N + 1) = D + 1;
    keep(K.IPTRO + N + 1) = NS + 1;
    // The permutations are chained: KEEP(i) sent the original row to its present position, and
    // newRow takes that on to the final one. Columns go through tmp, since an old element could be
    // overwritten before it is read.
    for (int32_t i = 1; i <= M; ++i) keep(i) = newRow(keep(i));
    for (int32_t k = 1; k <= N; ++k) tmp(k) = keep(M + colAt(k));
    for (int32_t k = 1; k <= N; ++k) keep(M + k) = tmp(k);
    // Even one dropped entry leaves position NE without a stored entry, so dropped values can be
    // sent there without touching a column. Duplicates share the position of the entry they were
    // merged into.
    for (int32_t k = 1; k <= NE; ++k) jcn(k) = jcn(k) == 0 ? NE : slotMap(jcn(k));
  }
  if (info(11) > 0 || info(12) > 0) {
    info(1) += 1;
    if (info(11) > 0)
      writeLine(wp, " Message from MA48A/AD .." + fmtI(info(11), 8) + " duplicates found");
    if (info(12) > 0)
      writeLine(wp, " Message from MA48A/AD .." + fmtI(info(12), 8) + " out-of-range indices found");
    // Positions start at 1, so a negative first element is an unmistakable sign for MA48B to add
    // values instead of assigning them.
    if (info(11) > 0) jcn(1) = -jcn(1);
  }
  // The rank estimate may not exceed the structural rank. Lowering it adds warning 2, unless
  // INFO(1) already contains it, as 2, 3, 6 and 7 do.
  if (info(10) < info(5)) {
    info(5) = info(10);
    if (!(info(1) == 2 || info(1) == 3 || info(1) == 6 || info(1) == 7)) info(1) += 2;
  }
  if (mp > 0) {
    writeLine(mp, " Leaving MA48A with");
    std::vector<std::string> v;
    for (int k = 1; k <= 12; ++k) v.push_back(fmtI(info(k), 8));
    sparse::writeItems(mp, " INFO  =", v, 6);
    writeLine(mp, " RINFO =" + fmtR(*RINFO));
    const sparse::Ma48Listing L{mp, icntl(3), M, N, nb, keep.ptr(1), irn.ptr(1), nullptr};
    sparse::listPermuted(L, " Permuted matrix by blocks (IRN)");
    sparse::listJcnMap(L, NE, jcn.ptr(1));
    sparse::listPermutations(L);
    writeLine(mp, " Pointer information from KEEP");
    sparse::listPointers(L, " IPTRD =", K.IPTRD, int64_t(N) + 1);
    sparse::listPointers(L, " IPTRO =", K.IPTRO, int64_t(N) + 1);
    sparse::listBlockStructure(L, false, icntl(8) != 0);
  }
}

}  // namespace novek
