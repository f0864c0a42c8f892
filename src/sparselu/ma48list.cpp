/*
 * Turns the solver's packed arrays into labelled text lines on the listing unit, changing none of
 * them. The public routines find their section of KEEP, mostly through the offsets in MA48Keep,
 * and pass ranges of 1-based positions to two local helpers that format the items and hand them to
 * writeItems. Matrix entries come first in IRN and A and the factors follow them, so listFactors
 * needs valid entry pointers in KEEP as well as the factors. No state is kept between calls.
 */
#include "sparselu/ma48list.h"

#include <vector>

#include "sparselu/index1.h"
#include "sparselu/ma48.h"
#include "sparselu/messages.h"

namespace novek::sparse {

namespace {

// Items first..last of an index array, ten to a line, at most ten of them at
// print level 3.
void intItems(const Ma48Listing& L, const std::string& label, V1<const int32_t> v, int64_t first,
              int64_t last) {
  std::vector<std::string> items;
  const int64_t n = listed(last - first + 1, L.level);
  for (int64_t k = 0; k < n; ++k) items.push_back(fmtI(v(first + k), 8));
  writeItems(L.mp, label, items, 10);
}

// Entries first..last of the parallel value and index arrays (values only
// when given), with the same limit.
void entryItems(const Ma48Listing& L, const std::string& label, const float* vals,
                V1<const int32_t> ind, int64_t first, int64_t last) {
  std::vector<std::string> items;
  const int64_t n = listed(last - first + 1, L.level);
  for (int64_t k = 0; k < n; ++k) {
    const int64_t p = first + k;
    // The view counts from 1 and the plain pointer from 0, so ind(p) and vals[p - 1] belong to the
    // same entry.
    items.push_back(vals ? fmtR(vals[p - 1]) + fmtI(ind(p), 7) : fmtI(ind(p), 8));
  }
  writeItems(L.mp, label, items, vals ? 4 : 10);
}

// Columns listed of a block starting at column j1 with nc columns.
int32_t columnsListed(const Ma48Listing& L, int32_t nc) { return L.level >= 4 ? nc : std::min(nc, 1); }
int32_t blocksListed(const Ma48Listing& L) { return int32_t(listed(L.NB, L.level)); }

}  // namespace

void listPermuted(const Ma48Listing& L, const std::string& title) {
  if (L.mp <= 0) return;
  const MA48Keep K(L.M, L.N);
  V1<const int32_t> keep(L.KEEP), irn(L.IRN);
  writeLine(L.mp, title);
  if (L.level < 4) writeLine(L.mp, " Only first column of up to 10 blocks printed");
  // The slot after the last column points one past its section. With 8 in IPTRD(N+1) and 11 in
  // IPTRO(N+1), D is 7 and NS is 10, which leaves three entries outside the diagonal blocks.
  const int64_t D = keep(K.IPTRD + L.N + 1) - 1;
  const int64_t NS = keep(K.IPTRO + L.N + 1) - 1;
  for (int part = 0; part < 2; ++part) {
    if (part == 1 && NS <= D) break;
    const int64_t sect = part == 0 ? K.IPTRD : K.IPTRO;
    writeLine(L.mp, part == 0 ? " Diagonal blocks" : " Off-diagonal entries");
    int32_t j1 = 1;
    for (int32_t b = 1; b <= blocksListed(L); ++b) {
      const int32_t nc = keep(K.NBLOCK + 3 * b);
      writeLine(L.mp, " Block" + fmtI(b, 10));
      for (int32_t j = j1; j < j1 + columnsListed(L, nc); ++j) {
        const int64_t p1 = keep(sect + j), p2 = keep(sect + j + 1) - 1;
        // Only the off-diagonal part skips empty columns; in the diagonal part they still reach
        // entryItems, with p2 = p1 - 1.
        if (part == 1 && p2 < p1) continue;
        entryItems(L, " Column" + fmtI(j, 10), L.A, irn, p1, p2);
      }
      // Advances by the full order even if just one column was listed, otherwise the next block
      // would start at the wrong column.
      j1 += nc;
    }
  }
}

void listFactors(const Ma48Listing& L) {
  if (L.mp <= 0) return;
  const MA48Keep K(L.M, L.N);
  V1<const int32_t> keep(L.KEEP), irn(L.IRN);
  const int64_t NS = keep(K.IPTRO + L.N + 1) - 1;
  writeLine(L.mp, " Factorized matrix by blocks");
  int32_t j1 = 1;
  for (int32_t b = 1; b <= blocksListed(L); ++b) {
    const int32_t nc = keep(K.NBLOCK + 3 * b);
    const int32_t np = keep(K.MBLOCK + 3 * b);
    writeLine(L.mp, " Block" + fmtI(b, 10));
    // A negative np marks a triangular block, which has no factors of its own.
    if (np >= 0) {
      // The factors of the first block always start right after the stored
      // entries (its KBLOCK slot holds the number of blocks).
      const int64_t off = NS + (b == 1 ? 1 : keep(K.KBLOCK + 3 * b));
      // From here positions are relative to the block: if off is 11, f(1) is irn(11) and fv[0] is
      // A[10]. The pointers in ptl and ptu use the same relative count.
      V1<const int32_t> f = irn.at(off);
      const float* fv = L.A ? L.A + (off - 1) : nullptr;
      V1<const int32_t> ptl = keep.at(K.IPTRL + j1), ptu = keep.at(K.IPTRU + j1);
      for (int32_t k = 1; k <= columnsListed(L, nc); ++k) {
        const std::string col = " Column" + fmtI(j1 + k - 1, 10);
        // Each column stores its U entries, then its pivot and L entries. With ptl(1) = 6, ptu(2)
        // = 8 and ptl(2) = 11, column 2 has U in 7..8 and L in 9..11. Column 1 starts at 3 because
        // f(1) and f(2) hold counts.
        if (k <= np) entryItems(L, col + " of L", fv, f, ptu(k) + 1, ptl(k));
        entryItems(L, col + " of U", fv, f, k == 1 ? 3 : ptl(k - 1) + 1, ptu(k));
      }
      const int32_t nfull = nc - np;
      if (nfull > 0) {
        const int32_t mfull = f(2);
        // The full part begins after the last column's entries. For base 20, mfull 3 and nfull 2,
        // row indices are at 21..23 and pivoting information at 24..25, while the reals take
        // 21..26 of the value array.
        const int64_t base = ptl(nc);
        writeLine(L.mp, " Full block" + fmtI(mfull, 10) + fmtI(nfull, 10));
        intItems(L, " Row indices", f, base + 1, base + mfull);
        intItems(L, " Column pivoting information", f, base + mfull + 1, base + mfull + nfull);
        if (fv) {
          std::vector<std::string> items;
          const int64_t n = listed(int64_t(mfull) * nfull, L.level);
          for (int64_t p = 1; p <= n; ++p) items.push_back(fmtR(fv[base + p - 1]));
          writeItems(L.mp, " Reals by columns", items, 5);
        }
      }
    }
    j1 += nc;
  }
}

void listJcnMap(const Ma48Listing& L, int32_t NE, const int32_t* JCN) {
  if (L.mp <= 0) return;
  intItems(L, " JCN (MAP) =", V1<const int32_t>(JCN), 1, NE);
}

void listPermutations(const Ma48Listing& L) {
  if (L.mp <= 0) return;
  V1<const int32_t> keep(L.KEEP);
  writeLine(L.mp, " Contents of KEEP array");
  writeLine(L.mp, " Positions of original rows in the permuted matrix");
  intItems(L, " ", keep, 1, L.M);
  writeLine(L.mp, " Positions of columns of permuted matrix in original matrix ");
  // Widening before the addition keeps M + N from overflowing 32 bits.
  intItems(L, " ", keep, int64_t(L.M) + 1, int64_t(L.M) + L.N);
}

// The offset counts the elements before the section, so offset 20 with count 5 lists KEEP(21) to
// KEEP(25).
void listPointers(const Ma48Listing& L, const std::string& label, int64_t offset, int64_t count) {
  if (L.mp <= 0) return;
  intItems(L, label, V1<const int32_t>(L.KEEP), offset + 1, offset + count);
}

void listBlockStructure(const Ma48Listing& L, bool withKblock, bool withLblock) {
  if (L.mp <= 0) return;
  const MA48Keep K(L.M, L.N);
  V1<const int32_t> keep(L.KEEP);
  std::vector<std::string> ord, mk, kb, lb;
  for (int32_t b = 1; b <= blocksListed(L); ++b) {
    // The block fields are interleaved in triples, hence the stride of 3: block 2 is read 6 past
    // each field's offset.
    ord.push_back(fmtI(keep(K.NBLOCK + 3 * b), 8));
    mk.push_back(fmtI(keep(K.MBLOCK + 3 * b), 8));
    kb.push_back(fmtI(keep(K.KBLOCK + 3 * b), 8));
    lb.push_back(fmtI(keep(K.KBLOCK + 3 * int64_t(L.NB) + b), 8));
  }
  writeLine(L.mp, " Block structure information from KEEP");
  writeItems(L.mp, " NBLOCK (order blocks) =", ord, 8);
  writeItems(L.mp, " MBLOCK (triangular flag and number packed rows) =", mk, 8);
  if (withKblock) writeItems(L.mp, " KBLOCK (position of beginning of block) =", kb, 8);
  if (withLblock) writeItems(L.mp, " LBLOCK (number of changed columns) =", lb, 8);
}

}  // namespace novek::sparse
