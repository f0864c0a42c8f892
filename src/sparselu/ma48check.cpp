// Soundness of stored factors of the default sparse solver: everything the
// solve and a refactorisation with the same pivots read from KEEP and IRN is
// checked to lie where those routines expect it, so that factors brought
// back from a file can be refused before they are used.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "sparselu/index1.h"
#include "sparselu/ma48.h"

namespace novek {

using sparse::V1;

namespace {

std::string at(const char* what, int64_t k) { return std::string(what) + " " + std::to_string(k); }

// The factors of one non-triangular block of order NC (M = N = NC), NP
// columns in sparse form, stored from relative position 1 to at most ROOM:
// IRNF(1) entries dropped, IRNF(2) rows of the full part; column k's U
// entries, pivot and L entries in the sparse part; then the full part.
bool blockSound(int32_t nc, int32_t np, int64_t room, V1<const int32_t> irnf, V1<const int32_t> iptrl,
                V1<const int32_t> iptru, std::string& why) {
  if (room < 2) {
    why = "no room for the factors of a block";
    return false;
  }
  if (irnf(1) != 0) {
    why = "entries dropped from a block";
    return false;
  }
  const int32_t mfull = irnf(2);
  const int32_t nfull = nc - np;
  if (mfull < 0 || mfull > nc) {
    why = "full part of a block has " + std::to_string(mfull) + " rows";
    return false;
  }
  int64_t prev = 2;  // end of the previous column's entries
  for (int32_t k = 1; k <= nc; ++k) {
    const int64_t u = iptru(k), l = iptrl(k);
    if (u < prev || l < u || l > room) {
      why = at("factor pointers of block column", k);
      return false;
    }
    if (k > np && l != u) {
      why = at("L entries in full column", k);
      return false;
    }
    // U entries: earlier pivot columns of the sparse part.
    for (int64_t e = prev + 1; e <= u; ++e) {
      const int32_t c = irnf(e);
      if (c < 1 || c >= k || c > np) {
        why = at("U entry of block column", k);
        return false;
      }
    }
    // The pivot row and the L rows.
    for (int64_t e = u + 1; e <= l; ++e) {
      const int32_t r = irnf(e);
      if (r < 1 || r > nc) {
        why = at("L entry of block column", k);
        return false;
      }
    }
    prev = l;
  }
  if (mfull < 1 || nfull < 1) return true;
  const int64_t base = iptrl(nc);
  const int64_t need = base + std::max<int64_t>(int64_t(mfull) * nfull, int64_t(mfull) + nfull);
  if (need > room) {
    why = "full part of a block beyond the stored factors";
    return false;
  }
  for (int32_t i = 1; i <= mfull; ++i) {
    const int32_t r = irnf(base + i);
    if (r < 1 || r > nc) {
      why = at("row of the full part", i);
      return false;
    }
  }
  // Row interchanges of the rank's columns, then column interchanges.
  const int32_t lim = std::min(mfull, nfull);
  int32_t rank = 0;
  while (rank < lim && irnf(base + mfull + rank + 1) >= 1) ++rank;
  for (int32_t k = 1; k <= nfull; ++k) {
    const int32_t p = irnf(base + mfull + k);
    const bool ok = k <= rank ? (p >= k && p <= mfull) : (-p >= 1 && -p <= nfull);
    if (!ok) {
      why = at("pivot of the full part", k);
      return false;
    }
  }
  return true;
}

}  // namespace

bool MA48FactorsSound(int32_t N, int64_t L, const int32_t* IRN_, int64_t NKEEP, const int32_t* KEEP_,
                      bool FACTORS, int32_t NE, const int32_t* JCN_, std::string& WHY) {
  WHY.clear();
  if (N < 1) {
    WHY = "order below 1";
    return false;
  }
  const MA48Keep K(N, N);
  if (NKEEP < K.KBLOCK + 3) {
    WHY = "KEEP too short";
    return false;
  }
  V1<const int32_t> keep(KEEP_), irn(IRN_);
  // The two permutations.
  std::vector<uint8_t> seen(size_t(N) + 1);
  for (int32_t part = 0; part < 2; ++part) {
    std::fill(seen.begin(), seen.end(), 0);
    for (int32_t i = 1; i <= N; ++i) {
      const int32_t v = keep(int64_t(part) * N + i);
      if (v < 1 || v > N || seen[size_t(v)] != 0) {
        WHY = part == 0 ? "row permutation is not a permutation" : "column permutation is not a permutation";
        return false;
      }
      seen[size_t(v)] = 1;
    }
  }
  // The blocks.
  const int32_t nb = keep(K.KBLOCK + 3);
  if (nb < 1 || nb > N || NKEEP < K.KBLOCK + 3 * int64_t(nb)) {
    WHY = "number of blocks " + std::to_string(nb);
    return false;
  }
  int64_t total = 0;
  for (int32_t b = 1; b <= nb; ++b) {
    const int32_t nc = keep(K.NBLOCK + 3 * b);
    const int32_t np = keep(K.MBLOCK + 3 * b);
    if (nc < 1 || nc > N - total || (np < 0 && np != -nc) || np > nc) {
      WHY = at("order of block", b);
      return false;
    }
    total += nc;
  }
  if (total != N) {
    WHY = "block orders do not add up to the order";
    return false;
  }
  // The stored entries: inside the diagonal blocks column by column, then
  // outside them, positions 1 to NS without a gap.
  const int64_t ns = int64_t(keep(K.IPTRO + N + 1)) - 1;
  if (ns < 1 || ns > L || keep(K.IPTRD + 1) != 1 || keep(K.IPTRD + N + 1) != keep(K.IPTRO + 1)) {
    WHY = "pointers of the stored entries";
    return false;
  }
  for (int32_t j = 1; j <= N; ++j) {
    if (keep(K.IPTRD + j + 1) < keep(K.IPTRD + j) || keep(K.IPTRO + j + 1) < keep(K.IPTRO + j)) {
      WHY = at("pointers of the stored entries of column", j);
      return false;
    }
  }
  int32_t j1 = 1;
  for (int32_t b = 1; b <= nb; ++b) {
    const int32_t nc = keep(K.NBLOCK + 3 * b);
    const int32_t np = keep(K.MBLOCK + 3 * b);
    const int32_t j2 = j1 + nc - 1;
    for (int32_t j = j1; j <= j2; ++j) {
      const int32_t d1 = keep(K.IPTRD + j), d2 = keep(K.IPTRD + j + 1);
      if (np < 0) {
        // Triangular: the diagonal first, then rows above it in the block.
        if (d2 <= d1 || irn(d1) != j) {
          WHY = at("diagonal of triangular column", j);
          return false;
        }
        for (int32_t p = d1 + 1; p < d2; ++p) {
          if (irn(p) < j1 || irn(p) >= j) {
            WHY = at("row of triangular column", j);
            return false;
          }
        }
      } else {
        for (int32_t p = d1; p < d2; ++p) {
          if (irn(p) < j1 || irn(p) > j2) {
            WHY = at("row of block column", j);
            return false;
          }
        }
      }
      for (int32_t p = keep(K.IPTRO + j); p < keep(K.IPTRO + j + 1); ++p) {
        if (irn(p) < 1 || irn(p) >= j1) {
          WHY = at("row outside the blocks in column", j);
          return false;
        }
      }
    }
    if (np >= 0 && FACTORS) {
      const int64_t off = b == 1 ? 1 : keep(K.KBLOCK + 3 * b);
      if (off < 1 || ns + off > L) {
        WHY = at("factors of block", b);
        return false;
      }
      if (!blockSound(nc, np, L - ns - off + 1, irn.at(ns + off), keep.at(K.IPTRL + j1), keep.at(K.IPTRU + j1),
                      WHY)) {
        WHY += " (block " + std::to_string(b) + ")";
        return false;
      }
    }
    j1 = j2 + 1;
  }
  // The map from the entries to their stored positions.
  if (JCN_ != nullptr) {
    V1<const int32_t> jcn(JCN_);
    for (int32_t k = 1; k <= NE; ++k) {
      const int64_t p = k == 1 && jcn(1) < 1 ? -int64_t(jcn(1)) : jcn(k);
      if (p < 1 || p > ns) {
        WHY = at("stored position of entry", k);
        return false;
      }
    }
  }
  return true;
}

}  // namespace novek
