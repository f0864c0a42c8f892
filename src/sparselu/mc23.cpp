// Block form for the MA28 family: the diagonal blocks are built from the end
// of the arrays while the off-diagonal part shrinks at the front, compressing
// only when the two would meet.
#include "sparselu/mc23.h"

#include <algorithm>
#include <cstdlib>

#include "runctl/errors.h"
#include "sparselu/btf.h"
#include "sparselu/index1.h"
#include "sparselu/messages.h"

namespace novek {

using sparse::V1;

void BDMC23() { MC23B = Mc23Block(); }

namespace sparse {

std::string padded(std::string_view text, size_t width) {
  std::string s(text.substr(0, std::min(text.size(), width)));
  s.resize(width, ' ');
  return s;
}

}  // namespace sparse

namespace {

// Packs the entries of positions from..end-1 whose column index is not zero
// down over the gaps; returns the position after the last kept entry.
int32_t packFront(V1<int32_t> icn, V1<float> a, int32_t from, int32_t end) {
  int32_t w = from;
  for (int32_t p = from; p < end; ++p) {
    if (icn(p) == 0) continue;
    icn(w) = icn(p);
    a(w) = a(p);
    ++w;
  }
  return w;
}

void rowStarts(int32_t N, V1<const int32_t> len, V1<int32_t> start) {
  int32_t pos = 1;
  for (int32_t r = 1; r <= N; ++r) {
    start(r) = pos;
    pos += len(r);
  }
}

}  // namespace

void MC23AX(int32_t N, int32_t* ICN, float* A, int32_t LICN, int32_t* ILEN, int32_t* IPART,
            int32_t* IP, int32_t* IQ, int32_t* LOFFD, int32_t* IW, int32_t* IWR,
            std::string& ERRMES) {
  V1<int32_t> icn(ICN), len(ILEN), ip(IP), iq(IQ), loffd(LOFFD), part(IPART);
  V1<float> a(A);
  const int64_t n = std::max<int32_t>(N, 0);
  V1<int32_t> start(IW), sec2(IW + n), blk(IW + 3 * n);
  V1<int32_t> pstart(IWR), plen(IWR + n);
  const std::string head = sparse::padded("Error return from MC23A since", 30) + " ";

  // 1. Row starts, saved lengths, end of the entries.
  int32_t nz = 0;
  for (int32_t r = 1; r <= N; ++r) {
    start(r) = nz + 1;
    loffd(r) = len(r);
    nz += len(r);
  }
  // 2. Maximum transversal.
  MC21A(N, ICN, LICN, IW, ILEN, IP, MC23B.NDIAG, IW + n);
  // 3. Structural singularity.
  if (MC23B.NDIAG < N && MC23B.ABTSNG) {
    part(1) = -1;
    sparse::writeTerminal("%t", head + " MATRIX IS STRUCTURALLY SINGULAR, RANK = " +
                           sparse::fmtI(MC23B.NDIAG, 6),
                       0, ERRMES);
    if (!ERRMES.empty() && ERRMES[0] == 'E') PERET("MC23AX");
    return;
  }
  // 4. Strong components of the row-permuted pattern.
  for (int32_t i = 1; i <= N; ++i) {
    pstart(i) = start(ip(i));
    plen(i) = len(ip(i));
  }
  MC13D(N, ICN, LICN, IWR, IWR + n, IQ, IW + 3 * n, MC23B.NBLK, IW);
  const int32_t nblk = MC23B.NBLK;
  // 5. One block: the whole matrix at the end of the arrays, given order.
  if (nblk <= 1) {
    for (int32_t i = 1; i <= N; ++i) {
      len(i) = loffd(i);
      ip(i) = i;
      iq(i) = i;
    }
    loffd(1) = -1;
    part(1) = 1;
    part(2) = LICN - nz + 1;
    MC23B.MAXBLK = N;
    if (part(2) != 1) {
      for (int32_t k = nz; k >= 1; --k) {
        a(part(2) + k - 1) = a(k);
        icn(part(2) + k - 1) = icn(k);
      }
    }
    return;
  }
  // 6. Several blocks. The combined row permutation, the inverse column
  // permutation and the row starts.
  for (int32_t i = 1; i <= N; ++i) pstart(i) = ip(iq(i));
  for (int32_t i = 1; i <= N; ++i) ip(i) = pstart(i);
  V1<int32_t> newcol = sec2;
  for (int32_t j = 1; j <= N; ++j) newcol(iq(j)) = j;
  rowStarts(N, V1<const int32_t>(LOFFD), start);
  int32_t endOff = nz + 1;
  int32_t e = LICN + 1, g = LICN + 1;
  MC23B.MAXBLK = 0;
  for (int32_t b = nblk; b >= 1; --b) {
    const int32_t first = blk(b);
    const int32_t last = (b == nblk) ? N : blk(b + 1) - 1;
    MC23B.MAXBLK = std::max(MC23B.MAXBLK, last - first + 1);
    for (int32_t i = last; i >= first; --i) {
      const int32_t r = ip(i);
      if (int64_t(e) - endOff < loffd(r)) {
        endOff = packFront(icn, a, g, endOff);
        part(1) = endOff;
        g = LICN + 1;
        rowStarts(N, V1<const int32_t>(LOFFD), start);
        if (int64_t(e) - endOff < loffd(r)) {
          part(1) = -2;
          sparse::writeTerminal("%t", head + " LICN NOT BIG ENOUGH INCREASE BY " + sparse::fmtI(N, 6),
                             0, ERRMES);
          if (!ERRMES.empty() && ERRMES[0] == 'E') PERET("MC23AX");
          return;
        }
      }
      int32_t moved = 0;
      const int32_t s = start(r);
      for (int32_t p = s + loffd(r) - 1; p >= s; --p) {
        const int32_t c = newcol(icn(p));
        if (c < first) continue;
        --e;
        a(e) = a(p);
        icn(e) = c;
        icn(p) = 0;
        g = std::min(g, p);
        ++moved;
      }
      loffd(r) -= moved;
      len(i) = moved;
    }
    ip(last) = -ip(last);
  }
  // 7. The last block carries no mark; final compression of the front part.
  ip(N) = -ip(N);
  part(2) = e;
  if (g <= LICN) endOff = packFront(icn, a, g, endOff);
  part(1) = endOff;
}

}  // namespace novek
