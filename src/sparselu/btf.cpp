// Maximum transversal by depth-first augmenting paths with look-ahead, and
// strong components by a non-recursive Tarjan search.
#include "sparselu/btf.h"

#include <algorithm>

#include "sparselu/index1.h"

namespace novek {

using sparse::V1;

namespace {
constexpr int32_t kFailed = -2;  // PR of the root of a failed search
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
  for (int32_t i = 1; i <= N; ++i) {
    arp(i) = len(i) - 1;
    cv(i) = 0;
    perm(i) = 0;
  }
  bool anyFailed = false;
  for (int32_t jord = 1; jord <= N; ++jord) {
    int32_t j = jord;  // current row
    pr(j) = -1;
    bool found = false;
    int64_t ii = 0, in2 = 0;
    int32_t col = 0;
    for (;;) {
      // Look-ahead: a free column among the entries not yet swept.
      if (arp(j) >= 0) {
        in2 = int64_t(ip(j)) + len(j) - 1;
        for (ii = in2 - arp(j); ii <= in2; ++ii) {
          col = icn(ii);
          if (perm(col) == 0) {
            found = true;
            break;
          }
        }
        if (found) break;
        arp(j) = -1;
      }
      out(j) = len(j) - 1;
      // Depth-first step, backing up along the path when a row is exhausted.
      bool descended = false;
      for (;;) {
        if (out(j) >= 0) {
          in2 = int64_t(ip(j)) + len(j) - 1;
          for (ii = in2 - out(j); ii <= in2; ++ii) {
            col = icn(ii);
            const int32_t seen = cv(col);
            // Met in this search, or in a search that failed.
            if (seen == jord || (anyFailed && seen != 0 && pr(seen) == kFailed)) continue;
            const int32_t from = j;
            j = perm(col);
            cv(col) = jord;
            pr(j) = from;
            out(from) = int32_t(in2 - ii - 1);
            descended = true;
            break;
          }
          if (descended) break;
        }
        j = pr(j);
        if (j == -1) break;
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
      pr(jord) = kFailed;
      anyFailed = true;
      continue;
    }
    // Augment along the path.
    perm(col) = j;
    arp(j) = int32_t(in2 - ii - 1);
    ++NDIAG;
    for (;;) {
      j = pr(j);
      if (j == -1) break;
      const int64_t back = int64_t(ip(j)) + len(j) - out(j) - 2;
      perm(icn(back)) = j;
    }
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
