// Maximum transversal by depth-first augmenting paths with look-ahead, and
// strong components by a non-recursive Tarjan search.
#include "sparselu/btf.h"

#include <algorithm>
#include <memory>
#include <new>

#include "sparselu/index1.h"

namespace novek {

using sparse::V1;

namespace {
constexpr int32_t kFailed = -2;  // PR of the root of a failed search

// Where the search keeps its state. Two layouts hold the same values: the
// caller's arrays as they are, and a packed copy in which the fields a
// depth-first step reads together share a record (a row's list start,
// length, look-ahead and scan counts and predecessor; a column's match, last
// search and a copy of its matched row's list start and length), so a step
// into a row reaches that row's list straight from the column it came
// through, and costs one cache miss per record instead of one per array.
// The roots of failed searches are also kept as bits, for the test of every
// column met. The packed copy is written back at the end, so the caller's
// arrays end as they would with the other layout.
struct SplitState {
  V1<const int32_t> ip, len;
  V1<int32_t> perm, prv, arpv, cvv, outv;
  int32_t start(int32_t j) const { return ip(j); }
  int32_t length(int32_t j) const { return len(j); }
  int32_t& arp(int32_t j) const { return arpv(j); }
  int32_t& out(int32_t j) const { return outv(j); }
  int32_t& pr(int32_t j) const { return prv(j); }
  int32_t match(int32_t c) const { return perm(c); }
  void setMatch(int32_t c, int32_t j) const { perm(c) = j; }
  // List start and length of the row matched to column c.
  int32_t matchStart(int32_t c) const { return ip(perm(c)); }
  int32_t matchLength(int32_t c) const { return len(perm(c)); }
  int32_t& cv(int32_t c) const { return cvv(c); }
  bool failedRoot(int32_t r) const { return prv(r) == kFailed; }
  void markFailed(int32_t r) const { prv(r) = kFailed; }
};

struct RowRec {
  int32_t ip, len, arp, out, pr;
};
struct ColRec {
  int32_t perm, cv;
  int32_t ip, len;  // of row perm, so a step reaches its list at once
};

struct PackedState {
  RowRec* row;        // element 1 = row 1
  ColRec* col;        // element 1 = column 1
  uint64_t* failed;   // bit r-1: row r is the root of a failed search
  int32_t start(int32_t j) const { return row[j - 1].ip; }
  int32_t length(int32_t j) const { return row[j - 1].len; }
  int32_t& arp(int32_t j) const { return row[j - 1].arp; }
  int32_t& out(int32_t j) const { return row[j - 1].out; }
  int32_t& pr(int32_t j) const { return row[j - 1].pr; }
  int32_t match(int32_t c) const { return col[c - 1].perm; }
  void setMatch(int32_t c, int32_t j) const {
    col[c - 1] = ColRec{j, col[c - 1].cv, row[j - 1].ip, row[j - 1].len};
  }
  int32_t matchStart(int32_t c) const { return col[c - 1].ip; }
  int32_t matchLength(int32_t c) const { return col[c - 1].len; }
  int32_t& cv(int32_t c) const { return col[c - 1].cv; }
  bool failedRoot(int32_t r) const {
    return (failed[uint32_t(r - 1) >> 6] >> (uint32_t(r - 1) & 63)) & 1;
  }
  void markFailed(int32_t r) const {
    row[r - 1].pr = kFailed;
    failed[uint32_t(r - 1) >> 6] |= uint64_t(1) << (uint32_t(r - 1) & 63);
  }
};

// The augmenting-path searches, one rooted at each row in turn. On entry
// ARP(i) = ILEN(i)-1 and CV(i) = IMATCH(i) = 0; returns NDIAG.
template <typename S>
int32_t augment(int32_t N, V1<const int32_t> icn, const S& s) {
  int32_t ndiag = 0;
  bool anyFailed = false;
  for (int32_t jord = 1; jord <= N; ++jord) {
    int32_t j = jord;  // current row
    int32_t jst = s.start(j), jlen = s.length(j);
    s.pr(j) = -1;
    bool found = false;
    int64_t ii = 0, in2 = 0;
    int32_t col = 0;
    for (;;) {
      // Look-ahead: a free column among the entries not yet swept.
      if (s.arp(j) >= 0) {
        in2 = int64_t(jst) + jlen - 1;
        for (ii = in2 - s.arp(j); ii <= in2; ++ii) {
          col = icn(ii);
          if (s.match(col) == 0) {
            found = true;
            break;
          }
        }
        if (found) break;
        s.arp(j) = -1;
      }
      s.out(j) = jlen - 1;
      // Depth-first step, backing up along the path when a row is exhausted.
      bool descended = false;
      for (;;) {
        if (s.out(j) >= 0) {
          in2 = int64_t(jst) + jlen - 1;
          for (ii = in2 - s.out(j); ii <= in2; ++ii) {
            col = icn(ii);
            const int32_t seen = s.cv(col);
            // Met in this search, or in a search that failed.
            if (seen == jord || (anyFailed && seen != 0 && s.failedRoot(seen))) continue;
            const int32_t from = j;
            j = s.match(col);
            jst = s.matchStart(col);
            jlen = s.matchLength(col);
            s.cv(col) = jord;
            s.pr(j) = from;
            s.out(from) = int32_t(in2 - ii - 1);
            descended = true;
            break;
          }
          if (descended) break;
        }
        j = s.pr(j);
        if (j == -1) break;
        jst = s.start(j);
        jlen = s.length(j);
      }
      if (!descended) break;  // the root is exhausted: row jord stays unmatched
    }
    if (!found) {
      // Every column this search met is out of reach of a free column for
      // good: the paths that augment later never pass through them (a path
      // through one would have given this search its free column), so the
      // matching there and what they reach stay as they are. Later searches
      // pass them by, as they would after sweeping them in vain. The root
      // stays unmatched, so its PR is free to carry the mark.
      s.markFailed(jord);
      anyFailed = true;
      continue;
    }
    // Augment along the path.
    s.setMatch(col, j);
    s.arp(j) = int32_t(in2 - ii - 1);
    ++ndiag;
    for (;;) {
      j = s.pr(j);
      if (j == -1) break;
      const int64_t back = int64_t(s.start(j)) + s.length(j) - s.out(j) - 2;
      s.setMatch(icn(back), j);
    }
  }
  return ndiag;
}

// Below this order the arrays stay in cache and packing does not pay.
constexpr int32_t kPackFrom = 4096;
}  // namespace

void MC21A(int32_t N, const int32_t* ICN, int64_t LICN, const int32_t* IPOS,
           const int32_t* ILEN, int32_t* IMATCH, int32_t& NDIAG, int32_t* IW) {
  const int64_t n = std::max<int32_t>(N, 0);
  MC21B(N, ICN, LICN, IPOS, ILEN, IMATCH, NDIAG, IW, IW + n, IW + 2 * n, IW + 3 * n);
}

void MC21B(int32_t N, const int32_t* ICN, int64_t /*LICN*/, const int32_t* IPOS,
           const int32_t* ILEN, int32_t* IMATCH, int32_t& NDIAG, int32_t* PR,
           int32_t* ARP, int32_t* CV, int32_t* OUT) {
  V1<const int32_t> icn(ICN), ip(IPOS), len(ILEN);
  V1<int32_t> perm(IMATCH), pr(PR), arp(ARP), cv(CV), out(OUT);
  NDIAG = 0;
  if (N <= 0) return;
  // The packed records live in memory of their own; without it (or for a
  // small order) the search runs on the caller's arrays.
  std::unique_ptr<RowRec[]> rows;
  std::unique_ptr<ColRec[]> cols;
  std::unique_ptr<uint64_t[]> failed;
  if (N >= kPackFrom) {
    rows.reset(new (std::nothrow) RowRec[size_t(N)]);
    cols.reset(new (std::nothrow) ColRec[size_t(N)]);
    failed.reset(new (std::nothrow) uint64_t[(size_t(N) + 63) / 64]);
  }
  if (rows && cols && failed) {
    // PR and OUT of a row never reached keep what the caller left there.
    for (int32_t i = 1; i <= N; ++i) {
      rows[i - 1] = RowRec{ip(i), len(i), len(i) - 1, out(i), pr(i)};
      cols[i - 1] = ColRec{0, 0, 0, 0};
    }
    std::fill_n(failed.get(), (size_t(N) + 63) / 64, uint64_t(0));
    NDIAG = augment(N, icn, PackedState{rows.get(), cols.get(), failed.get()});
    for (int32_t i = 1; i <= N; ++i) {
      arp(i) = rows[i - 1].arp;
      out(i) = rows[i - 1].out;
      pr(i) = rows[i - 1].pr;
      perm(i) = cols[i - 1].perm;
      cv(i) = cols[i - 1].cv;
    }
  } else {
    for (int32_t i = 1; i <= N; ++i) {
      arp(i) = len(i) - 1;
      cv(i) = 0;
      perm(i) = 0;
    }
    NDIAG = augment(N, icn, SplitState{ip, len, perm, pr, arp, cv, out});
  }
  if (NDIAG == N) return;
  // Completion: the k-th unmatched column gets the k-th row holding no column.
  // OUT lists the unmatched columns; ARP marks the rows already used.
  for (int32_t i = 1; i <= N; ++i) arp(i) = 0;
  int32_t k = 0;
  for (int32_t i = 1; i <= N; ++i) {
    if (perm(i) == 0) {
      out(++k) = i;
    } else {
      arp(perm(i)) = i;
    }
  }
  k = 0;
  for (int32_t i = 1; i <= N; ++i) {
    if (arp(i) != 0) continue;
    perm(out(++k)) = i;
  }
}

void MC13D(int32_t N, const int32_t* ICN, int64_t LICN, const int32_t* IPOS,
           const int32_t* ILEN, int32_t* IORDER, int32_t* IBLOCK, int32_t& NBLK,
           int32_t* IW) {
  const int64_t n = std::max<int32_t>(N, 0);
  MC13E(N, ICN, LICN, IPOS, ILEN, IORDER, IBLOCK, NBLK, IW, IW + n, IW + 2 * n);
}

void MC13E(int32_t N, const int32_t* ICN, int64_t /*LICN*/, const int32_t* IPOS,
           const int32_t* ILEN, int32_t* IORDER, int32_t* IBLOCK, int32_t& NBLK,
           int32_t* LOWL, int32_t* NUMB, int32_t* PREV) {
  V1<const int32_t> icn(ICN), ip(IPOS), len(ILEN);
  V1<int32_t> edge(IORDER), stack(IBLOCK), low(LOWL), numb(NUMB), prev(PREV);
  NBLK = 0;
  if (N <= 0) return;
  int32_t ordered = 0;
  for (int32_t i = 1; i <= N; ++i) {
    numb(i) = 0;
    edge(i) = len(i) - 1;
  }
  for (int32_t s = 1; s <= N && ordered < N; ++s) {
    if (numb(s) != 0) continue;
    int32_t depth = 1;
    int32_t v = s;
    low(v) = numb(v) = 1;
    stack(N) = v;
    for (;;) {
      // Scan v's remaining edges; descend into the first unvisited node.
      bool pushed = false;
      if (edge(v) >= 0) {
        const int64_t i2 = int64_t(ip(v)) + len(v) - 1;
        for (int64_t ii = i2 - edge(v); ii <= i2; ++ii) {
          const int32_t w = icn(ii);
          if (numb(w) == 0) {
            edge(v) = int32_t(i2 - ii - 1);
            prev(w) = v;
            ++depth;
            low(w) = numb(w) = depth;
            stack(N + 1 - depth) = w;
            v = w;
            pushed = true;
            break;
          }
          low(v) = std::min(low(v), low(w));
        }
        if (pushed) continue;
        edge(v) = -1;
      }
      if (low(v) >= numb(v)) {
        // v is the root of a block: pop from the top of the stack down to v.
        ++NBLK;
        const int32_t first = ordered + 1;
        int32_t pos = N + 1 - depth;
        for (;; ++pos) {
          const int32_t w = stack(pos);
          low(w) = N + 1;
          numb(w) = ++ordered;
          if (w == v) break;
        }
        depth = N - pos;
        stack(NBLK) = first;
        if (depth == 0) break;  // next start node
      }
      const int32_t w = v;
      v = prev(v);
      low(v) = std::min(low(v), low(w));
    }
  }
  for (int32_t i = 1; i <= N; ++i) edge(numb(i)) = i;
}

}  // namespace novek
