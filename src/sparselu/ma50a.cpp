// Pivot choice for one sparse block: threshold Markowitz search over count
// lists, elimination on the values in the caller's arrays, and the switch to
// full processing once the active submatrix is dense enough.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <tuple>
#include <utility>
#include <vector>

#include "sparselu/blas.h"
#include "sparselu/index1.h"
#include "sparselu/kernels.h"
#include "sparselu/ma50.h"

namespace novek {

using sparse::firstEqual;
using sparse::V1;

void MA50D(int32_t LA, float* A, int32_t* IND, int32_t* LSTART, const int32_t* LCOUNT,
           int32_t NLIST, int32_t& FREE, bool MOVEVALUES) {
  V1<float> a(A);
  V1<int32_t> ind(IND), start(LSTART);
  V1<const int32_t> cnt(LCOUNT);
  (void)LA;
  // Tag the first entry of every list with minus the list number, keeping
  // the displaced index in the start slot.
  for (int32_t j = 1; j <= NLIST; ++j) {
    if (start(j) <= 0 || cnt(j) == 0) continue;
    const int32_t k = start(j);
    start(j) = ind(k);
    ind(k) = -j;
  }
  int32_t kn = 0;
  for (int32_t k = 1; k < FREE; ++k) {
    if (ind(k) == 0) continue;
    ++kn;
    if (MOVEVALUES) a(kn) = a(k);
    if (ind(k) < 0) {
      const int32_t j = -ind(k);
      ind(k) = start(j);
      start(j) = kn;
    }
    ind(kn) = ind(k);
  }
  for (int32_t k = kn + 1; k < FREE; ++k) ind(k) = 0;
  FREE = kn + 1;
}

namespace {

// Row tables of long columns: the shortest column given one, and the room
// for all tables at once (integers).
constexpr int32_t kColumnTableMin = 256;
constexpr int64_t kColumnTableRoom = int64_t(1) << 24;
constexpr int32_t kRowAbsent = INT32_MIN;

// A table of n entries for a long row or column: a released one from the
// spare list (released tables are cleared back to their empty value), else a
// new one holding EMPTY everywhere.
std::vector<int32_t> takeTable(std::vector<std::vector<int32_t>>& spares, int32_t n, int32_t empty) {
  std::vector<int32_t> m;
  if (!spares.empty()) {
    m.swap(spares.back());
    spares.pop_back();
  } else {
    m.assign(size_t(n), empty);
  }
  return m;
}
// The largest dense copy of the active submatrix, in cells: 4 bytes each
// for the values and as much again for the offset tables (512 MB in all).
constexpr int64_t kDenseCellsMax = int64_t(1) << 26;
// Steps whose updates of the dense copy wait to be applied together.
constexpr int32_t kDenseBatch = 32;

// The lists of an area sorted by their starts: KEY[t] = (start << 32) |
// list, LEN[t] = its length, for t < n, by a least-significant-digit radix
// sort on the start (starts of lists taking part are distinct, so the
// order is the one a comparison sort of the keys gives). KEY2/LEN2 are as
// long; returns whichever pair holds the result.
std::pair<int64_t*, int64_t*> sortByStart(int64_t* key, int64_t* len, int64_t* key2,
                                          int64_t* len2, size_t n) {
  constexpr int kDigit = 11;
  constexpr size_t kBuckets = size_t(1) << kDigit;
  int64_t top = 0;
  for (size_t t = 0; t < n; ++t) top = std::max(top, key[t] >> 32);
  size_t count[kBuckets];
  for (int shift = 32; shift < 64 && (top >> (shift - 32)) != 0; shift += kDigit) {
    std::fill(count, count + kBuckets, size_t(0));
    for (size_t t = 0; t < n; ++t) ++count[(key[t] >> shift) & (kBuckets - 1)];
    size_t at = 0;
    for (size_t b = 0; b < kBuckets; ++b) {
      const size_t c = count[b];
      count[b] = at;
      at += c;
    }
    for (size_t t = 0; t < n; ++t) {
      const size_t to = count[(key[t] >> shift) & (kBuckets - 1)]++;
      key2[to] = key[t];
      len2[to] = len[t];
    }
    std::swap(key, key2);
    std::swap(len, len2);
  }
  return {key, len};
}

// The compression of MA50D for an area in which every nonzero index below
// FREE belongs to a list (each list's entries contiguous from its start):
// the lists are then met in the order of their starts, and each one moves
// down as one block, lists that lie next to each other moving together.
// Gives exactly MA50D's result (positions, starts, the freed indices
// cleared) while reading only the entries kept. `order` is scratch space
// kept between calls.
void compressLists(float* A, int32_t* IND, int32_t* LSTART, const int32_t* LCOUNT,
                   int32_t NLIST, int32_t& FREE, bool MOVEVALUES, std::vector<int64_t>& order) {
  const size_t cap = size_t(std::max<int32_t>(NLIST, 0)) + 8;
  if (order.size() < 4 * cap) order.resize(4 * cap);
  int64_t* key = order.data();
  int64_t* len = key + cap;
  const size_t n = size_t(sparse::gatherLists(LSTART, LCOUNT, NLIST, key, len));
  std::tie(key, len) = sortByStart(key, len, len + cap, len + 2 * cap, n);
  int64_t kn = 0;                    // positions filled, counting from 0
  int64_t runFrom = 0, runTo = 0, runAt = 0;  // entries [runFrom, runTo) go to runAt
  auto flush = [&] {
    if (runTo > runFrom && runAt != runFrom) {
      std::memmove(IND + runAt, IND + runFrom, size_t(runTo - runFrom) * sizeof(int32_t));
      if (MOVEVALUES) std::memmove(A + runAt, A + runFrom, size_t(runTo - runFrom) * sizeof(float));
    }
  };
  for (size_t t = 0; t < n; ++t) {
    const int32_t j = int32_t(key[t] & 0xffffffff);
    const int64_t from = (key[t] >> 32) - 1;
    const int64_t cnt = len[t];
    if (from != runTo) {
      flush();
      runFrom = from;
      runAt = kn;
    }
    runTo = from + cnt;
    LSTART[j] = int32_t(kn + 1);
    kn += cnt;
  }
  flush();
  if (FREE - 1 > kn) std::memset(IND + kn, 0, size_t(FREE - 1 - kn) * sizeof(int32_t));
  FREE = int32_t(kn + 1);
}

}  // namespace

void MA50A(int32_t M, int32_t N, int32_t NE, int32_t LA, float* A_, int32_t* IRN_,
           int32_t* JCN_, int32_t* IQ_, const float* CNTL_, const int32_t* ICNTL_,
           int32_t* IP_, int32_t& NP, int32_t* CHEAD_, int32_t* RCOUNT_, int32_t* RPREV_,
           int32_t* RNEXT_, int32_t* RMARK_, int32_t* IFIRST_, int32_t* CCOUNT_,
           int32_t* CPREV_, int32_t* CNEXT_, int32_t* INFO_, float& RINFO) {
  V1<float> a(A_);
  V1<int32_t> irn(IRN_), jcn(JCN_), iq(IQ_), ip(IP_), chead(CHEAD_), rcount(RCOUNT_),
      rprev(RPREV_), rnext(RNEXT_), rmark(RMARK_), ifirst(IFIRST_), ccount(CCOUNT_),
      cprev(CPREV_), cnext(CNEXT_), info(INFO_);
  V1<const float> cntl(CNTL_);
  V1<const int32_t> icntl(ICNTL_);

  info(1) = info(2) = info(5) = info(6) = info(7) = 0;
  info(3) = info(4) = NE;
  RINFO = 0;
  double rinfo = 0;
  if (M < 1 || N < 1) {
    info(1) = -1;
    return;
  }
  if (NE < 1) {
    info(1) = -2;
    return;
  }
  if (LA < NE) {
    info(1) = -3;
    info(3) = NE;
    return;
  }
  const float u = std::min(1.0f, std::max(0.0f, cntl(2)));
  const float drop = cntl(3);
  const float tol = cntl(4);
  const int32_t search = icntl(4);
  const int32_t climit = search == 0 ? N : search;
  const bool rowLists = search <= 0;
  const int32_t mode = icntl(7);
  int32_t jhigh = (icntl(6) > 0 && icntl(6) < N) ? N - icntl(6) : N;
  int32_t edef = 0, pcol = 0, prow = 0, erow = 0;
  int32_t nlive = NE;
  int64_t fcount = 0;
  int64_t droppedNoPivot = 0;

  for (int32_t j = 1; j < N; ++j) ccount(j) = iq(j + 1) - iq(j);
  ccount(N) = NE + 1 - iq(N);

  // Entries below the drop tolerance go at once.
  if (drop > 0) {
    int32_t k = 0;
    for (int32_t j = 1; j <= N; ++j) {
      const int32_t first = iq(j), last = iq(j) + ccount(j) - 1;
      iq(j) = k + 1;
      for (int32_t p = first; p <= last; ++p) {
        if (std::fabs(a(p)) >= drop) {
          ++k;
          a(k) = a(p);
          irn(k) = irn(p);
        } else {
          ++info(6);
        }
      }
      ccount(j) = k + 1 - iq(j);
    }
    nlive = k;
  }
  int32_t colEnd = nlive + 1, rowEnd = nlive + 1;

  if (mode == 2) {
    for (int32_t i = 1; i <= M; ++i) rnext(i) = ip(i);
    if (search != 1) {
      info(1) = -6;
      return;
    }
  }

  // Row area: the pattern of every row, in decreasing column order at first.
  for (int32_t i = 1; i <= M; ++i) rmark(i) = rcount(i) = chead(i) = 0;
  for (int32_t j = 1; j <= N; ++j)
    for (int32_t p = iq(j); p < iq(j) + ccount(j); ++p) ++rcount(irn(p));
  {
    int32_t k = 1;
    for (int32_t i = 1; i <= M; ++i) {
      k += rcount(i);
      ip(i) = k;
    }
  }
  for (int32_t j = 1; j <= N; ++j) {
    for (int32_t p = iq(j); p < iq(j) + ccount(j); ++p) {
      const int32_t i = irn(p);
      if (rmark(i) == j) {
        info(1) = -4;
        return;
      }
      rmark(i) = j;
      --ip(i);
      jcn(ip(i)) = j;
    }
  }
  for (int32_t i = 1; i <= M; ++i) rmark(i) = 0;

  // Count lists. Heads: CHEAD(c) for columns, IFIRST(c) for rows; 0 = none.
  // Both count lists are doubly linked through NEXT/PREV, one head per count.
  auto linkFirst = [](auto& head, auto& next, auto& prev, int32_t c, int32_t x) {
    prev(x) = 0;
    next(x) = head(c);
    if (head(c) != 0) prev(head(c)) = x;
    head(c) = x;
  };
  auto unlink = [](auto& head, auto& next, auto& prev, int32_t c, int32_t x) {
    if (prev(x) == 0)
      head(c) = next(x);
    else
      next(prev(x)) = next(x);
    if (next(x) != 0) prev(next(x)) = prev(x);
  };
  auto colLink = [&](int32_t j) { linkFirst(chead, cnext, cprev, ccount(j), j); };
  auto colUnlink = [&](int32_t j) { unlink(chead, cnext, cprev, ccount(j), j); };
  auto rowLink = [&](int32_t i) { linkFirst(ifirst, rnext, rprev, rcount(i), i); };
  auto rowUnlink = [&](int32_t i) { unlink(ifirst, rnext, rprev, rcount(i), i); };
  // The place rule for a column leaving the active matrix.
  auto placeColumn = [&](int32_t j) {
    if (j > jhigh) {
      ++edef;
      iq(j) = -(jhigh + edef);
      return;
    }
    ++pcol;
    iq(j) = -pcol;
    if (pcol == jhigh) {
      pcol += edef;
      jhigh = N;
      edef = 0;
    }
  };
  auto placeEmptyRow = [&](int32_t i) {
    ip(i) = erow - M;
    ++erow;
  };

  if (rowLists)
    for (int32_t j = 1; j <= N; ++j) ifirst(j) = 0;
  for (int32_t i = M; i >= 1; --i) {
    if (rcount(i) == 0)
      placeEmptyRow(i);
    else if (rowLists)
      rowLink(i);
  }
  for (int32_t j = N; j >= 1; --j) {
    if (ccount(j) > 0)
      colLink(j);
    else if (mode != 2)
      placeColumn(j);
  }
  int32_t cmin = 1;

  // Dense copy of the active submatrix's values. Once the active
  // submatrix is dense enough, its values live in an array held by rows,
  // over the rows and columns active at that moment (local numbers), with
  // -0 outside the pattern: an update there then gives the product itself,
  // bit for bit what a fill-in gets. A bit map by columns holds the
  // pattern. The areas keep only the indices, which still decide the
  // storage, the counts, the ties and the search order; the search reads
  // each value through its column's storage order as before. Each step's
  // update is a rank-one update, kept (pivot column values by row,
  // multipliers by column) and applied with those of up to kDenseBatch
  // steps in one pass over the rows, every entry still getting them one at
  // a time in step order; a value read before then is brought up to date
  // on the way, the same way. Not used when entries may be dropped.
  struct DenseCopy {
    bool on = false, refused = false;
    int32_t kr = 0, kc = 0, words = 0, cwords = 0;
    int32_t pending = 0;               // steps whose updates wait
    int64_t ld = 0;                    // row length: kc rounded up to 16
    std::vector<int32_t> lrow, lcol;   // by row / column: local number, -1 none
    std::unique_ptr<float[]> val;      // val[lrow * ld + lcol]
    std::unique_ptr<uint64_t[]> bits;  // column c's pattern in words c*words...
    // Of each waiting step: the rows of its pivot column but the pivot
    // (kDenseBatch x words) and their values (x kr), the columns of its
    // pivot row but the pivot column (x cwords) and their multipliers (x ld).
    std::vector<uint64_t> pcm, prm;
    std::vector<float> pv, mult;
    std::vector<char> pivoted;         // by local row
    // The offset in the step's pivot column of each of its local rows, and
    // a bit per offset for the rows missing from one column.
    std::vector<int32_t> offsetOf;
    std::vector<uint64_t> missBits;
    std::vector<int32_t> rows;
    std::vector<float> colBuf;         // one column's values in storage order
    std::vector<int32_t> rowBuf;       // and its local rows
    // Offsets, when every count fits 16 bits: of row r in column c at
    // colOff[c * kr + r], of column c in row r at rowOff[c * kr + r] plus
    // rowShift[r] (a row whose start moves back raises its shift instead).
    // Both by columns: a step looks up and appends the rows of one column
    // at a time.
    bool offsets = false;
    std::unique_ptr<uint16_t[]> colOff, rowOff;
    std::vector<uint16_t> rowShift;
  } dc;
  const float denseFrom = drop > 0 ? 2.0f : sparse::denseActiveDensity();
  auto dbit = [&](int32_t i, int32_t j) -> bool {
    const int32_t r = dc.lrow[i];
    return (dc.bits[int64_t(dc.lcol[j]) * dc.words + (r >> 6)] >> (r & 63)) & 1;
  };
  auto dset = [&](int32_t i, int32_t j) {
    const int32_t r = dc.lrow[i];
    dc.bits[int64_t(dc.lcol[j]) * dc.words + (r >> 6)] |= uint64_t(1) << (r & 63);
  };
  // Row offsets of long columns. A column that is much longer than the
  // pivot columns that update it gets a table, by row, of its offset + 1 (0:
  // not in the column), kept with every entry the column gains or loses;
  // its updates then look up the pivot column's rows instead of scanning
  // it. Offsets survive the moves and compressions of whole columns. Not
  // used when entries may be dropped. At most `mapsLeft` tables at once; when
  // all are in use, a column much longer than the shortest one holding a
  // table takes that table over.
  std::vector<std::vector<int32_t>> cmap, spareMaps;
  std::vector<int32_t*> cmapAt;  // cmapAt[j]: table of column j by row, or null
  // A bit for every column, and one for every row, that has a table: the
  // checks on the way read these (a few words) instead of the pointers.
  std::vector<uint64_t> colTabBits(size_t(N) / 64 + 2, 0), rowTabBits(size_t(M) / 64 + 2, 0);
  auto tabBit = [](const std::vector<uint64_t>& b, int32_t x) -> bool {
    return (b[size_t(x) >> 6] >> (x & 63)) & 1;
  };
  auto flipTabBit = [](std::vector<uint64_t>& b, int32_t x) {
    b[size_t(x) >> 6] ^= uint64_t(1) << (x & 63);
  };
  int64_t mapsLeft = 0;
  if (drop <= 0 && sparse::columnTables()) {
    cmap.resize(size_t(N) + 1);
    cmapAt.assign(size_t(N) + 1, nullptr);
    mapsLeft = std::max<int64_t>(1, kColumnTableRoom / std::max<int32_t>(M, 1));
    if (sparse::columnTablesMost() > 0)
      mapsLeft = std::min<int64_t>(mapsLeft, sparse::columnTablesMost());
  }
  // Column offsets of long rows, the same way: rtabAt[i][j] = offset of
  // column j in row i less rshift[i], kRowAbsent when not in it. A row
  // that gains an entry in front (its start moving back) raises rshift[i]
  // instead of every offset.
  std::vector<std::vector<int32_t>> rtab, spareRowTabs;
  std::vector<int32_t*> rtabAt;
  std::vector<int32_t> rshift;
  int64_t rowTabsLeft = 0;
  if (!cmap.empty()) {
    rtab.resize(size_t(M) + 1);
    rtabAt.assign(size_t(M) + 1, nullptr);
    rshift.assign(size_t(M) + 1, 0);
    rowTabsLeft = std::max<int64_t>(1, kColumnTableRoom / std::max<int32_t>(N, 1));
  }
  auto rowTabOf = [&](int32_t i) -> int32_t* { return tabBit(rowTabBits, i) ? rtabAt[i] : nullptr; };
  auto buildRowTab = [&](int32_t i) {
    if (rowTabsLeft == 0) return;
    --rowTabsLeft;
    std::vector<int32_t> m = takeTable(spareRowTabs, N, kRowAbsent);
    const int32_t* cols = jcn.ptr(ip(i));
    for (int32_t t = 0; t < rcount(i); ++t) m[cols[t] - 1] = t;
    rshift[i] = 0;
    rtab[i].swap(m);
    rtabAt[i] = rtab[i].data() - 1;
    flipTabBit(rowTabBits, i);
  };
  auto releaseRowTab = [&](int32_t i) {
    int32_t* m = rowTabOf(i);
    if (m == nullptr || dc.offsets) return;
    const int32_t* cols = jcn.ptr(ip(i));
    for (int32_t t = 0; t < rcount(i); ++t) m[cols[t]] = kRowAbsent;
    spareRowTabs.emplace_back();
    spareRowTabs.back().swap(rtab[i]);
    rtabAt[i] = nullptr;
    flipTabBit(rowTabBits, i);
    ++rowTabsLeft;
  };
  // Without dropping, the rows of the pivot column met in a column (their
  // marks, the offsets in the pivot column), each offset met stamped with
  // the number of the column's update, and the offsets missing, in
  // increasing order: the rows that fill in.
  std::vector<int32_t> metOffsets(drop <= 0 ? size_t(M) + 16 : 0);
  std::vector<int32_t> metStamp(drop <= 0 ? size_t(M) + 16 : 0);
  // The pivot column's values by row, for the scans of the columns it
  // updates (the value of a row is then fetched with its mark, not after it).
  std::vector<float> pvalRow(size_t(M) + 1, 0.0f);
  int32_t stampNow = 0;
  std::vector<int32_t> fillOffsets(drop <= 0 ? size_t(M) + 16 : 0);
  int32_t nfill = 0;
  auto mapOf = [&](int32_t j) -> int32_t* { return tabBit(colTabBits, j) ? cmapAt[j] : nullptr; };
  // The columns that have a table.
  std::vector<int32_t> mapHolders;
  auto buildMap = [&](int32_t j) {
    if (mapsLeft == 0) return;
    --mapsLeft;
    std::vector<int32_t> m = takeTable(spareMaps, M, 0);
    const int32_t* rows = irn.ptr(iq(j));
    for (int32_t t = 0; t < ccount(j); ++t) m[rows[t] - 1] = t + 1;
    cmap[j].swap(m);
    cmapAt[j] = cmap[j].data() - 1;
    flipTabBit(colTabBits, j);
    mapHolders.push_back(j);
  };
  // Gives up column j's table (its rows cleared first).
  auto releaseMap = [&](int32_t j) {
    int32_t* m = mapOf(j);
    if (m == nullptr) return;
    const int32_t* rows = irn.ptr(iq(j));
    for (int32_t t = 0; t < ccount(j); ++t) m[rows[t]] = 0;
    spareMaps.emplace_back();
    spareMaps.back().swap(cmap[j]);
    cmapAt[j] = nullptr;
    flipTabBit(colTabBits, j);
    ++mapsLeft;
    const auto at = std::find(mapHolders.begin(), mapHolders.end(), j);
    *at = mapHolders.back();
    mapHolders.pop_back();
  };
  // Finds the position of row i in column j, 0 if absent.
  auto findInColumn = [&](int32_t j, int32_t i) {
    if (dc.offsets) {
      if (i > M || dc.lrow[i] < 0 || !dbit(i, j)) return int32_t(0);
      return iq(j) + dc.colOff[int64_t(dc.lcol[j]) * dc.kr + dc.lrow[i]];
    }
    if (const int32_t* m = mapOf(j)) return m[i] ? iq(j) + m[i] - 1 : int32_t(0);
    const int32_t k1 = iq(j), cnt = ccount(j);
    const int32_t t = firstEqual(irn.ptr(k1), cnt, i);
    return t < cnt ? k1 + t : int32_t(0);
  };
  // The current value of entry (i, j).
  auto dval = [&](int32_t i, int32_t j) -> float {
    const int32_t r = dc.lrow[i], c = dc.lcol[j];
    float v = dc.val[int64_t(r) * dc.ld + c];
    for (int32_t u = 0; u < dc.pending; ++u)
      if (((dc.pcm[size_t(u) * dc.words + (r >> 6)] >> (r & 63)) & 1) &&
          ((dc.prm[size_t(u) * dc.cwords + (c >> 6)] >> (c & 63)) & 1))
        v += dc.mult[u * dc.ld + c] * dc.pv[size_t(u) * dc.kr + r];
    return v;
  };
  // Applies the waiting updates to local rows rows[0..n).
  auto applyTo = [&](const int32_t* rows, int32_t n) {
    if (dc.pending > 0)
      sparse::rankOneUpdates(dc.val.get(), dc.ld, dc.kc, dc.pending, dc.pcm.data(), dc.words,
                             dc.pv.data(), dc.kr, dc.prm.data(), dc.cwords, dc.mult.data(), rows,
                             n);
  };
  auto applyAll = [&]() {
    dc.rows.clear();
    for (int32_t r = 0; r < dc.kr; ++r)
      if (!dc.pivoted[r]) dc.rows.push_back(r);
    applyTo(dc.rows.data(), int32_t(dc.rows.size()));
    std::fill_n(dc.pcm.begin(), size_t(dc.pending) * dc.words, uint64_t(0));
    std::fill_n(dc.prm.begin(), size_t(dc.pending) * dc.cwords, uint64_t(0));
    dc.pending = 0;
  };
  // Packs the columns still active to the front of the dense copy, once
  // their waiting updates are in, so that its rows stay short.
  auto compactColumns = [&]() {
    applyAll();
    std::vector<int32_t> to(size_t(dc.kc), -1);
    for (int32_t j = 1; j <= N; ++j) {
      const int32_t c = dc.lcol[j];
      if (c < 0) continue;
      if (iq(j) > 0)
        to[c] = 0;
      else
        dc.lcol[j] = -1;
    }
    int32_t kc = 0;
    for (int32_t c = 0; c < dc.kc; ++c)
      if (to[c] == 0) to[c] = kc++;
    for (int32_t j = 1; j <= N; ++j)
      if (dc.lcol[j] >= 0) dc.lcol[j] = to[dc.lcol[j]];
    // Every entry moves to a place no later than its own, rows and columns
    // in increasing order: nothing is overwritten before it is moved.
    const int64_t ld = (int64_t(kc) + 15) / 16 * 16;
    for (int32_t r = 0; r < dc.kr; ++r) {
      if (dc.pivoted[r]) continue;
      const float* from = dc.val.get() + r * dc.ld;
      float* row = dc.val.get() + r * ld;
      for (int32_t c = 0; c < dc.kc; ++c)
        if (to[c] >= 0) row[to[c]] = from[c];
    }
    for (int32_t c = 0; c < dc.kc; ++c) {
      if (to[c] < 0 || to[c] == c) continue;
      std::memmove(dc.bits.get() + int64_t(to[c]) * dc.words, dc.bits.get() + int64_t(c) * dc.words,
                   size_t(dc.words) * sizeof(uint64_t));
      if (dc.offsets) {
        std::memmove(dc.colOff.get() + int64_t(to[c]) * dc.kr, dc.colOff.get() + int64_t(c) * dc.kr,
                     size_t(dc.kr) * sizeof(uint16_t));
        std::memmove(dc.rowOff.get() + int64_t(to[c]) * dc.kr, dc.rowOff.get() + int64_t(c) * dc.kr,
                     size_t(dc.kr) * sizeof(uint16_t));
      }
    }
    dc.kc = kc;
    dc.ld = ld;
    dc.cwords = (kc + 63) / 64;
  };
  // Starts the dense copy when the active submatrix (kr x kc) is dense
  // enough and the copy fits.
  auto maybeDense = [&](int32_t kr, int32_t kc) {
    if (kr < 1 || kc < 1) return;
    if (double(nlive) < double(denseFrom) * double(kr) * double(kc)) return;
    const int64_t ld = (int64_t(kc) + 15) / 16 * 16, cells = int64_t(kr) * ld;
    if (cells > kDenseCellsMax) return;  // perhaps later, smaller
    const int32_t words = (kr + 63) / 64;
    dc.val.reset(new (std::nothrow) float[size_t(cells)]);
    dc.bits.reset(new (std::nothrow) uint64_t[size_t(kc) * words]);
    if (!dc.val || !dc.bits) {
      dc.val.reset();
      dc.bits.reset();
      dc.refused = true;  // no memory: the sparse areas to the end
      return;
    }
    dc.kr = kr;
    dc.kc = kc;
    dc.ld = ld;
    dc.words = words;
    dc.cwords = (kc + 63) / 64;
    std::fill_n(dc.val.get(), cells, -0.0f);
    std::fill_n(dc.bits.get(), size_t(kc) * words, uint64_t(0));
    dc.lrow.assign(size_t(M) + 1, -1);
    dc.lcol.assign(size_t(N) + 1, -1);
    int32_t r = 0, c = 0;
    for (int32_t i = 1; i <= M; ++i)
      if (ip(i) > 0) dc.lrow[i] = r++;
    for (int32_t j = 1; j <= N; ++j)
      if (iq(j) > 0) dc.lcol[j] = c++;
    dc.pcm.assign(size_t(kDenseBatch) * dc.words, 0);
    dc.prm.assign(size_t(kDenseBatch) * dc.cwords, 0);
    dc.pv.assign(size_t(kDenseBatch) * kr, 0.0f);
    dc.mult.assign(size_t(kDenseBatch) * ld, 0.0f);
    dc.pivoted.assign(size_t(kr), 0);
    dc.offsetOf.assign(size_t(kr), 0);
    dc.missBits.assign(size_t(M) / 64 + 2, 0);
    dc.colBuf.resize(size_t(kr));
    dc.rowBuf.resize(size_t(kr));
    if (kr <= 65535 && kc <= 65535) {
      dc.colOff.reset(new (std::nothrow) uint16_t[size_t(kr) * kc]);
      dc.rowOff.reset(new (std::nothrow) uint16_t[size_t(kr) * kc]);
      dc.offsets = dc.colOff && dc.rowOff;
      if (!dc.offsets) {
        dc.colOff.reset();
        dc.rowOff.reset();
      }
      dc.rowShift.assign(size_t(kr), 0);
    }
    dc.on = true;
    for (int32_t j = 1; j <= N; ++j) {
      if (iq(j) <= 0) continue;
      for (int32_t k = iq(j); k < iq(j) + ccount(j); ++k) {
        dc.val[int64_t(dc.lrow[irn(k)]) * ld + dc.lcol[j]] = a(k);
        dset(irn(k), j);
        if (dc.offsets) dc.colOff[int64_t(dc.lcol[j]) * kr + dc.lrow[irn(k)]] = uint16_t(k - iq(j));
      }
    }
    if (dc.offsets)
      for (int32_t i = 1; i <= M; ++i) {
        if (ip(i) <= 0) continue;
        for (int32_t t = 0; t < rcount(i); ++t)
          dc.rowOff[int64_t(dc.lcol[jcn(ip(i) + t)]) * kr + dc.lrow[i]] = uint16_t(t);
      }
  };
  // Column j's current values into colBuf, in storage order.
  auto columnValues = [&](int32_t j) {
    const int32_t k1 = iq(j), cnt = ccount(j), c = dc.lcol[j];
    float* out = dc.colBuf.data();
    int32_t* lr = dc.rowBuf.data();
    for (int32_t t = 0; t < cnt; ++t) {
      lr[t] = dc.lrow[irn(k1 + t)];
      out[t] = dc.val[int64_t(lr[t]) * dc.ld + c];
    }
    for (int32_t u = 0; u < dc.pending; ++u) {
      if (!((dc.prm[size_t(u) * dc.cwords + (c >> 6)] >> (c & 63)) & 1)) continue;
      const uint64_t* pm = dc.pcm.data() + size_t(u) * dc.words;
      const float* pvu = dc.pv.data() + size_t(u) * dc.kr;
      const float m = dc.mult[u * dc.ld + c];
      for (int32_t t = 0; t < cnt; ++t)
        if ((pm[lr[t] >> 6] >> (lr[t] & 63)) & 1) out[t] += m * pvu[lr[t]];
    }
  };
  // Largest magnitude in column j; with the dense copy, its values are
  // left in colBuf.
  auto colMax = [&](int32_t j) {
    if (ccount(j) == 0) return 0.0f;
    const float* v = a.ptr(iq(j));
    if (dc.on) {
      columnValues(j);
      v = dc.colBuf.data();
    }
    return sparse::largestMagnitude(v, ccount(j));
  };

  // Compression of an area. While every index in use below its end belongs
  // to a list, the lists are moved as blocks; otherwise position by
  // position.
  bool colsByLists = true;
  std::vector<int64_t> order;
  auto compress = [&](float* A, int32_t* IND, int32_t* LSTART, const int32_t* LCOUNT,
                      int32_t NLIST, int32_t& FREE, bool MOVEVALUES, bool byLists) {
    if (!byLists) {
      MA50D(LA, A, IND, LSTART, LCOUNT, NLIST, FREE, MOVEVALUES);
      return;
    }
#ifndef NDEBUG
    int64_t used = 0, listed = 0;
    for (int32_t k = 0; k < FREE - 1; ++k) used += IND[k] != 0;
    for (int32_t j = 0; j < NLIST; ++j)
      if (LSTART[j] > 0) listed += LCOUNT[j];
    if (used != listed) {
      std::fprintf(stderr, "MA50A: an index outside the lists below the area end\n");
      std::abort();
    }
#endif
    compressLists(A, IND, LSTART, LCOUNT, NLIST, FREE, MOVEVALUES, order);
  };
  bool failed = false;  // −3 set
  // Room for F more entries in column j (storage rules); false on −3.
  auto growColumn = [&](int32_t j, int32_t F) {
    const int32_t first = iq(j), cnt = ccount(j), last = first + cnt - 1;
    auto freeAt = [&](int32_t k) { return k >= colEnd ? k <= LA : irn(k) == 0; };
    bool inPlace = true;
    for (int32_t k = last + 1; k <= last + F; ++k)
      if (!freeAt(k)) {
        inPlace = false;
        break;
      }
    if (inPlace) {
      colEnd = std::max(colEnd, last + F + 1);
      return true;
    }
    // Free positions after the column up to the first occupied one; a run
    // that reaches LA gives up its last position and closes the area there.
    int32_t run = 0;
    for (int32_t k = last + 1; k <= LA && freeAt(k); ++k) ++run;
    if (run > 0 && last + run == LA) {
      --run;
      // The area now reaches LA with whatever its far end holds: an index
      // left there belongs to no column, and the compressions keep it.
      if (colsByLists)
        for (int32_t k = colEnd; k <= LA; ++k)
          if (irn(k) != 0) {
            colsByLists = false;
            break;
          }
      colEnd = LA + 1;
    }
    const int32_t s = F - run;
    if (s > 0 && first - s >= 1) {
      bool ok = true;
      for (int32_t k = first - s; k < first; ++k)
        if (irn(k) != 0) {
          ok = false;
          break;
        }
      if (ok) {
        for (int32_t k = 0; k < cnt; ++k) {
          if (!dc.on) a(first - s + k) = a(first + k);
          irn(first - s + k) = irn(first + k);
        }
        for (int32_t k = std::max(first, last - s + 1); k <= last; ++k) irn(k) = 0;
        iq(j) = first - s;
        return true;
      }
    }
    if (int64_t(cnt) + colEnd + F > int64_t(LA) + 1) {
      compress(a.ptr(1), irn.ptr(1), iq.ptr(1), ccount.ptr(1), N, colEnd, !dc.on, colsByLists);
      ++info(2);
      if (int64_t(ccount(j)) + colEnd + F > int64_t(LA) + 1) {
        info(1) = -3;
        failed = true;
        return false;
      }
    }
    const int32_t from = iq(j);
    for (int32_t k = 0; k < cnt; ++k) {
      if (!dc.on) a(colEnd + k) = a(from + k);
      irn(colEnd + k) = irn(from + k);
      irn(from + k) = 0;
    }
    iq(j) = colEnd;
    colEnd += cnt;
    colEnd = std::max(colEnd, iq(j) + cnt + F);
    return true;
  };
  // Adds column j to the pattern of row i (row storage rules).
  auto rowAppend = [&](int32_t i, int32_t j) {
    const int32_t first = ip(i), cnt = rcount(i), after = first + cnt;
    int32_t* tab = dc.offsets ? nullptr : rowTabOf(i);
    uint16_t* off =
        dc.offsets ? dc.rowOff.get() + int64_t(dc.lcol[j]) * dc.kr + dc.lrow[i] : nullptr;
    if (off) *off = uint16_t(cnt - dc.rowShift[dc.lrow[i]]);
    if ((after < rowEnd && jcn(after) == 0) || (after == rowEnd && rowEnd <= LA)) {
      if (after == rowEnd) ++rowEnd;
      jcn(after) = j;
      if (tab) tab[j] = cnt - rshift[i];
      return true;
    }
    if (first > 1 && jcn(first - 1) == 0) {
      ip(i) = first - 1;
      jcn(first - 1) = j;
      if (tab) tab[j] = -(++rshift[i]);
      if (off) *off = uint16_t(-int32_t(++dc.rowShift[dc.lrow[i]]));
      return true;
    }
    if (int64_t(rowEnd) + cnt > LA) {
      compress(a.ptr(1), jcn.ptr(1), ip.ptr(1), rcount.ptr(1), M, rowEnd, false, true);
      ++info(2);
      if (int64_t(rowEnd) + rcount(i) > LA) {
        info(1) = -3;
        failed = true;
        return false;
      }
    }
    const int32_t from = ip(i);
    for (int32_t k = 0; k < cnt; ++k) {
      jcn(rowEnd + k) = jcn(from + k);
      jcn(from + k) = 0;
    }
    ip(i) = rowEnd;
    jcn(rowEnd + cnt) = j;
    rowEnd += cnt + 1;
    if (tab) tab[j] = cnt - rshift[i];
    return true;
  };
  // Removes column j from the pattern of row i.
  auto rowRemove = [&](int32_t i, int32_t j) {
    const int32_t cnt = rcount(i);
    int32_t* cols = jcn.ptr(ip(i));
    if (dc.offsets) {
      // Every entry removed with the dense copy is in the row.
      const int32_t r = dc.lrow[i];
      uint16_t* off = dc.rowOff.get() + r;
      const int32_t t = uint16_t(off[int64_t(dc.lcol[j]) * dc.kr] + dc.rowShift[r]);
      off[int64_t(dc.lcol[cols[cnt - 1]]) * dc.kr] = uint16_t(t - dc.rowShift[r]);
      cols[t] = cols[cnt - 1];
      cols[cnt - 1] = 0;
      rcount(i) = cnt - 1;
      return;
    }
    int32_t* tab = rowTabOf(i);
    if (!tab && !rtabAt.empty() && cnt >= kColumnTableMin) {
      buildRowTab(i);
      tab = rowTabOf(i);
    }
    int32_t t = cnt;
    if (tab) {
      if (tab[j] != kRowAbsent) t = tab[j] + rshift[i];
    } else {
      t = firstEqual(cols, cnt, j);
    }
    if (t == cnt) return;
    if (tab) {
      tab[cols[cnt - 1]] = t - rshift[i];
      tab[j] = kRowAbsent;
    }
    cols[t] = cols[cnt - 1];
    cols[cnt - 1] = 0;
    rcount(i) = cnt - 1;
  };

  for (int32_t step = 1; step <= N; ++step) {
    if (double(M - prow) * double(N - pcol) * double(std::min(cntl(1), 1.0f)) <= double(nlive))
      break;
    if (!dc.on && !dc.refused && denseFrom <= 1.0f) maybeDense(M - prow - erow, N - pcol - edef);
    if (dc.on && dc.kc > 64 && 4 * int64_t(N - pcol - edef) < 3 * int64_t(dc.kc)) compactColumns();
    int32_t q = 0, p = 0;  // column, pivot row (0: eliminated without pivot)
    double best = double(M) * double(N);
    if (mode == 2) {
      q = ifirst(step);
      if (q < 1 || q > N || iq(q) < 0) {
        info(1) = -5;
        return;
      }
      const float amax = colMax(q);
      if (ccount(q) > 0 && amax > tol) {
        const float thr = std::max(u * amax, tol);
        int32_t bestPref = 0;
        for (int32_t k = iq(q); k < iq(q) + ccount(q); ++k) {
          if (std::fabs(dc.on ? dc.colBuf[k - iq(q)] : a(k)) < thr) continue;
          const int32_t i = irn(k);
          if (p == 0 || rnext(i) < bestPref) {
            p = i;
            bestPref = rnext(i);
          }
        }
        best = double(rcount(p) - 1) * double(ccount(q) - 1);
      }
    } else {
      while (cmin <= M - prow && chead(cmin) == 0 &&
             (!rowLists || cmin > N || ifirst(cmin) == 0))
        ++cmin;
      double ratio = 0;
      int32_t seen = 0;
      bool done = false, noPivotCol = false;
      for (int32_t t = cmin; t <= M - prow && !done; ++t) {
        const double t1 = double(t - 1);
        if (rowLists && best <= t1 * t1) break;
        for (int32_t j = chead(t); j != 0 && !done; j = cnext(j)) {
          if (j > jhigh) continue;
          const float amax = colMax(j);
          if (amax <= tol) {
            q = j;
            p = 0;
            noPivotCol = done = true;
            break;
          }
          const float thr = std::max(u * amax, tol);
          bool counted = true;
          int32_t k1 = iq(j), k2 = iq(j) + ccount(j) - 1;
          const int32_t k0 = k1;
          if (mode == 1) {
            const int32_t k = findInColumn(j, j);
            if (k == 0) {
              counted = false;
              k2 = k1 - 1;
            } else {
              k1 = k2 = k;
            }
          }
          for (int32_t k = k1; k <= k2; ++k) {
            const float v = std::fabs(dc.on ? dc.colBuf[k - k0] : a(k));
            if (v < thr) continue;
            const int32_t i = irn(k);
            const double cost = double(rcount(i) - 1) * t1;
            const double r = double(v) / double(amax);
            if (cost < best || (cost == best && r > ratio)) {
              best = cost;
              ratio = r;
              q = j;
              p = i;
              if (rowLists && best <= t1 * t1) {
                done = true;
                break;
              }
            }
          }
          if (done) break;
          if (counted) ++seen;
          if (seen >= climit && ratio > 0) done = true;
        }
        if (done || !rowLists) continue;
        if (best <= double(t) * t1) break;
        if (t > N - pcol || t > N) continue;
        for (int32_t i = ifirst(t); i != 0 && !done; i = rnext(i)) {
          for (int32_t pp = ip(i); pp < ip(i) + rcount(i); ++pp) {
            const int32_t j = jcn(pp);
            if (j > jhigh) continue;
            if (mode == 1 && j != i) continue;
            const double cost = double(ccount(j) - 1) * t1;
            if (!(cost < best)) continue;
            const float amax = colMax(j);
            if (amax <= tol) {
              q = j;
              p = 0;
              noPivotCol = done = true;
              break;
            }
            const float v = std::fabs(dc.on ? dval(i, j) : a(findInColumn(j, i)));
            if (v >= u * amax) {
              best = cost;
              ratio = double(v) / double(amax);
              q = j;
              p = i;
              if (best <= double(t) * t1) {
                done = true;
                break;
              }
            }
          }
        }
      }
      if (!noPivotCol && ratio == 0) {
        info(1) += 2;
        break;
      }
    }

    // Elimination of column q with pivot row p.
    releaseMap(q);
    const int32_t qcnt = ccount(q);
    const int32_t prcnt = p ? rcount(p) : 0;
    fcount += qcnt;
    const int32_t qpos = ++pcol;
    if (pcol == jhigh) {
      pcol += edef;
      jhigh = N;
      edef = 0;
    }
    if (rowLists)
      for (int32_t k = iq(q); k < iq(q) + qcnt; ++k) rowUnlink(irn(k));
    if (p == 0) {
      if (drop > 0) droppedNoPivot += qcnt;
      if (qcnt > 0) colUnlink(q);
    } else {
      fcount += prcnt - 1;
      rinfo += 2.0 * best + prcnt;
      for (int32_t k = ip(p); k < ip(p) + prcnt; ++k)
        if (ccount(jcn(k)) > 0 && iq(jcn(k)) > 0) colUnlink(jcn(k));
      const int32_t kp = findInColumn(q, p);
      if (!dc.on) std::swap(a(kp), a(iq(q)));
      std::swap(irn(kp), irn(iq(q)));
    }
    const int32_t qfirst = (p != 0) ? 1 : 0;  // offset of the first non-pivot entry
    for (int32_t k = iq(q) + qfirst; k < iq(q) + qcnt; ++k) rmark(irn(k)) = k - iq(q);
    if (!dc.on && drop <= 0)
      for (int32_t k = iq(q) + qfirst; k < iq(q) + qcnt; ++k) pvalRow[size_t(irn(k))] = a(k);
    for (int32_t k = iq(q); k < iq(q) + qcnt; ++k) {
      if (dc.offsets && k + 8 < iq(q) + qcnt) {
        const int32_t in = irn(k + 8);
        __builtin_prefetch(jcn.ptr(ip(in) + rcount(in) - 1));
        __builtin_prefetch(dc.rowOff.get() + int64_t(dc.lcol[q]) * dc.kr + dc.lrow[in]);
      } else if (!dc.offsets && k + 2 < iq(q) + qcnt && rowTabOf(irn(k + 2)) == nullptr) {
        // The pattern of a row a little ahead, for its search (a row with a
        // table is not searched).
        const int32_t in = irn(k + 2);
        const char* c0 = reinterpret_cast<const char*>(jcn.ptr(ip(in)));
        for (int64_t b = 0; b < int64_t(rcount(in)) * 4; b += 64) __builtin_prefetch(c0 + b);
      }
      rowRemove(irn(k), q);
    }

    if (p != 0) {
      // The pivot row brought up to date gives the multipliers.
      const int32_t rp = dc.on ? dc.lrow[p] : -1;
      if (dc.on) {
        applyTo(&rp, 1);
        dc.pivoted[rp] = 1;
      }
      const float pivot = dc.on ? dc.val[rp * dc.ld + dc.lcol[q]] : a(iq(q));
      const int32_t nother = qcnt - 1;
      // The largest count among the other rows of the pivot column. Without
      // dropping, their counts only grow during the step (by fill-in), so
      // it is kept as they grow, and a column's storage check needs no pass
      // over the rows.
      int32_t rcMax = 0;
      if (drop <= 0)
        for (int32_t k = iq(q) + 1; k < iq(q) + qcnt; ++k) rcMax = std::max(rcMax, rcount(irn(k)));
      // The step's update joins those waiting.
      const uint64_t* pcMask = nullptr;
      if (dc.on && nother > 0) {
        const int32_t u = dc.pending;
        uint64_t* pm = dc.pcm.data() + size_t(u) * dc.words;
        float* pvu = dc.pv.data() + size_t(u) * dc.kr;
        columnValues(q);
        for (int32_t k = 1; k <= nother; ++k) {
          const int32_t r = dc.rowBuf[k];
          pvu[r] = dc.colBuf[k];
          pm[r >> 6] |= uint64_t(1) << (r & 63);
          dc.offsetOf[size_t(r)] = k;
        }
        uint64_t* cm = dc.prm.data() + size_t(u) * dc.cwords;
        float* mu = dc.mult.data() + u * dc.ld;
        const float* prv = dc.val.get() + rp * dc.ld;
        for (int32_t off = 0; off < rcount(p); ++off) {
          const int32_t c = dc.lcol[jcn(ip(p) + off)];
          mu[c] = -prv[c] / pivot;
          cm[c >> 6] |= uint64_t(1) << (c & 63);
        }
        pcMask = pm;
        ++dc.pending;
      }
      // By offset: a compression of the row area may move the pivot row.
      for (int32_t off = 0; off < rcount(p); ++off) {
        const int32_t j = jcn(ip(p) + off);
        if (dc.offsets) {
          // What the columns a few ahead will touch first.
          if (off + 8 < rcount(p)) {
            const int32_t jn = jcn(ip(p) + off + 8);
            __builtin_prefetch(dc.colOff.get() + int64_t(dc.lcol[jn]) * dc.kr + rp);
            __builtin_prefetch(irn.ptr(iq(jn) + ccount(jn) - 1));
          }
          if (off + 4 < rcount(p)) {
            const int32_t jn = jcn(ip(p) + off + 4);
            __builtin_prefetch(irn.ptr(iq(jn) + dc.colOff[int64_t(dc.lcol[jn]) * dc.kr + rp]));
          }
        }
        if (!dc.on && nother > 0 && off + 1 < rcount(p) && mapOf(jcn(ip(p) + off + 1)) == nullptr) {
          // The next column's rows, ahead of its scans, and its values when
          // a fair share of them will be updated (a column with a table
          // looks its rows up instead).
          const int32_t jn = jcn(ip(p) + off + 1);
          const char* r0 = reinterpret_cast<const char*>(irn.ptr(iq(jn)));
          const char* v0 = reinterpret_cast<const char*>(a.ptr(iq(jn)));
          const bool values = ccount(jn) <= 4 * int64_t(nother);
          for (int64_t b = 0; b < int64_t(ccount(jn)) * 4; b += 64) {
            __builtin_prefetch(r0 + b);
            if (values) __builtin_prefetch(v0 + b);
          }
        }
        const int32_t ke = findInColumn(j, p);
        const float mult = dc.on ? 0.0f : -a(ke) / pivot;
        const int32_t jlast = iq(j) + ccount(j) - 1;
        int32_t* jmap = mapOf(j);
        if (jmap) {
          jmap[p] = 0;
          if (ke != jlast) jmap[irn(jlast)] = ke - iq(j) + 1;
        }
        if (!dc.on) a(ke) = a(jlast);
        if (dc.offsets && ke != jlast)
          dc.colOff[int64_t(dc.lcol[j]) * dc.kr + dc.lrow[irn(jlast)]] = uint16_t(ke - iq(j));
        irn(ke) = irn(jlast);
        irn(jlast) = 0;
        --ccount(j);
        if (nother == 0) continue;
        if (!jmap && !cmap.empty() && !dc.on && ccount(j) >= kColumnTableMin &&
            ccount(j) > 8 * int64_t(nother)) {
          if (mapsLeft == 0 && !mapHolders.empty()) {
            // All tables in use: the shortest column holding one gives it
            // up to this one when it is less than half as long.
            int32_t shortest = mapHolders.front();
            for (const int32_t h : mapHolders)
              if (ccount(h) < ccount(shortest)) shortest = h;
            if (2 * int64_t(ccount(shortest)) < ccount(j)) releaseMap(shortest);
          }
          buildMap(j);
          jmap = mapOf(j);
        }
        int32_t present = 0;
        {
          const int32_t cnt = ccount(j);
          float* vals = a.ptr(iq(j));
          const int32_t* rows = irn.ptr(iq(j));
          const float* pcol = a.ptr(iq(q));
          int32_t* marks = rmark.ptr(1);
          // Each row of the pivot column is met at most once: the scan
          // ends when all of them have been. When some are missing (fill-in
          // follows), the offsets of those met get their bits; when entries
          // may be dropped, the rows met are marked negative instead.
          if (dc.on) {
            // The rows of the pivot column already in the column.
            const uint64_t* cb = dc.bits.get() + int64_t(dc.lcol[j]) * dc.words;
            present = nother - sparse::countMissing(pcMask, cb, dc.words);
          } else if (jmap && cnt > 2 * int64_t(nother)) {
            // The rows of the pivot column looked up in the table.
            // The offsets missing are noted on the way, in order.
            const int32_t* prows = irn.ptr(iq(q));
            nfill = 0;
            for (int32_t k = 1; k <= nother; ++k) {
              const int32_t o = jmap[prows[k]];
              fillOffsets[size_t(nfill)] = k;
              nfill += int32_t(o == 0);
              if (o == 0) continue;
              vals[o - 1] += mult * pcol[k];
              ++present;
            }
          } else if (drop > 0) {
            for (int32_t t = 0; t < cnt; ++t) {
              const int32_t i = rows[t];
              const int32_t mk = marks[i - 1];
              if (mk > 0) {
                vals[t] += mult * pcol[mk];
                marks[i - 1] = -mk;
                if (++present == nother) break;
              }
            }
          } else {
            present = sparse::updateMarked(rows, vals, cnt, marks, pvalRow.data() + 1, mult, nother,
                                           metOffsets.data(), irn.ptr(iq(q) + 1));
            if (present < nother) {
              if (++stampNow == INT32_MAX) {
                std::fill(metStamp.begin(), metStamp.end(), 0);
                stampNow = 1;
              }
              int32_t* st = metStamp.data();
              for (int32_t t = 0; t < present; ++t) st[metOffsets[t]] = stampNow;
              nfill = sparse::unstamped(st, nother, stampNow, fillOffsets.data());
            }
          }
        }
        if (drop > 0) {
          for (int32_t k = iq(j); k < iq(j) + ccount(j);) {
            if (std::fabs(a(k)) < drop) {
              const int32_t i = irn(k);
              const bool listed = rowLists && rmark(i) == 0;
              if (listed) rowUnlink(i);
              rowRemove(i, j);
              if (rmark(i) == 0) {
                if (rcount(i) == 0)
                  placeEmptyRow(i);
                else if (listed)
                  rowLink(i);
              }
              const int32_t kl = iq(j) + ccount(j) - 1;
              a(k) = a(kl);
              irn(k) = irn(kl);
              irn(kl) = 0;
              --ccount(j);
              ++info(6);
              --nlive;
              continue;
            }
            ++k;
          }
        }
        const int32_t fill = nother - present;
        nlive += fill;
        info(3) = std::max<int64_t>(info(3), int64_t(nlive) + ccount(j));
        if (fill == 0) {
          if (drop > 0)
            for (int32_t k = iq(q) + 1; k < iq(q) + qcnt; ++k) rmark(irn(k)) = -rmark(irn(k));
          continue;
        }
        if (!growColumn(j, fill)) break;
        int32_t dropped = 0;
        const int32_t oldCount = ccount(j);
        int32_t added = 0;
        const int32_t info3Before = info(3);
        if (drop <= 0) info(3) = std::max<int64_t>(info(3), int64_t(rcMax) + nlive + 1);
        // In the sparse areas without dropping, only the offsets missing
        // from the column are visited, in order; with the dense copy too
        // when only a few rows are missing (found from the column's
        // pattern by words, then put in the order of their offsets);
        // otherwise every row of the pivot column.
        const bool denseListed = dc.on && int64_t(fill) * 4 <= nother;
        if (denseListed) {
          const uint64_t* cb = dc.bits.get() + int64_t(dc.lcol[j]) * dc.words;
          uint64_t* mb = dc.missBits.data();
          for (int32_t w = 0; w < dc.words; ++w)
            for (uint64_t m = pcMask[w] & ~cb[w]; m != 0; m &= m - 1) {
              const int32_t o = dc.offsetOf[size_t(64 * w + __builtin_ctzll(m))];
              mb[size_t(o) >> 6] |= uint64_t(1) << (o & 63);
            }
          nfill = 0;
          for (int32_t w = 0; w <= (nother >> 6); ++w) {
            for (uint64_t m = mb[size_t(w)]; m != 0; m &= m - 1)
              fillOffsets[size_t(nfill++)] = 64 * w + __builtin_ctzll(m);
            mb[size_t(w)] = 0;
          }
        }
        const bool byBits = (!dc.on && drop <= 0) || denseListed;
        const int32_t nvisit = byBits ? nfill : nother;
#ifndef NDEBUG
        if (byBits && nfill != fill) {
          std::fprintf(stderr, "MA50A: the rows missing from a column miscounted\n");
          std::abort();
        }
#endif
        for (int32_t n = 0; n < nvisit; ++n) {
          const int32_t k = iq(q) + (byBits ? fillOffsets[size_t(n)] : n + 1);
          const int32_t i = irn(k);
          if (drop > 0) info(3) = std::max<int64_t>(info(3), int64_t(rcount(i)) + nlive + 1);
          if (dc.on) {
            // The local rows of the pivot column are still in rowBuf.
            const int32_t r = dc.rowBuf[k - iq(q)];
            uint64_t& w = dc.bits[int64_t(dc.lcol[j]) * dc.words + (r >> 6)];
            if (!denseListed && ((w >> (r & 63)) & 1)) continue;
            w |= uint64_t(1) << (r & 63);
          } else if (!byBits && rmark(i) < 0) {
            rmark(i) = -rmark(i);
            continue;
          }
          const float v = dc.on ? 0.0f : mult * a(k);
          if (drop > 0 && std::fabs(v) < drop) {
            ++dropped;
            ++info(6);
            continue;
          }
          const int32_t pos = iq(j) + oldCount + added;
          if (!dc.on) a(pos) = v;
          irn(pos) = i;
          if (jmap) jmap[i] = pos - iq(j) + 1;
          if (dc.offsets)
            dc.colOff[int64_t(dc.lcol[j]) * dc.kr + dc.lrow[i]] = uint16_t(pos - iq(j));
          ++added;
          if (!rowAppend(i, j)) {
            if (drop <= 0) {
              // Only the rows up to this one were checked, each with its
              // count before its own fill-in.
              info(3) = info3Before;
              const int32_t* got = irn.ptr(iq(j) + oldCount);
              for (int32_t kk = iq(q) + 1, f = 0; kk <= k; ++kk) {
                const int32_t r = irn(kk);
                int64_t rc = rcount(r);
                if (kk < k && f < added - 1 && got[f] == r) {
                  --rc;
                  ++f;
                }
                info(3) = std::max<int64_t>(info(3), rc + nlive + 1);
              }
            }
            break;
          }
          ++rcount(i);
          rcMax = std::max(rcMax, rcount(i));
        }
        if (failed) break;
        nlive -= dropped;
        ccount(j) = oldCount + added;
        for (int32_t k = iq(j) + ccount(j); k < iq(j) + oldCount + fill; ++k) irn(k) = 0;
      }
      if (dc.pending == kDenseBatch) applyAll();
      if (failed) {
        RINFO = float(rinfo);
        return;
      }
      // The other columns of the pivot row go back to their lists.
      releaseRowTab(p);
      for (int32_t kr = ip(p); kr < ip(p) + rcount(p); ++kr) {
        const int32_t j = jcn(kr);
        jcn(kr) = 0;
        if (ccount(j) == 0) {
          releaseMap(j);
          if (mode != 2) placeColumn(j);
        } else {
          colLink(j);
          cmin = std::min(cmin, ccount(j));
        }
      }
      rcount(p) = 0;
      ++prow;
      ip(p) = -prow;
    }
    for (int32_t k = iq(q); k < iq(q) + qcnt; ++k) {
      const int32_t i = irn(k);
      irn(k) = 0;
      rmark(i) = 0;
      if (i == p) continue;
      if (rcount(i) == 0) {
        placeEmptyRow(i);
      } else if (rowLists) {
        rowLink(i);
        cmin = std::min(cmin, rcount(i));
      }
    }
    nlive -= (p != 0) ? (prcnt - 1) + (qcnt - 1) + 1 : qcnt;
    ccount(q) = 0;
    iq(q) = -qpos;
  }

  // End of the run: counts, the dense part's operations, final orders.
  info(5) = prow + std::min(M - prow - erow, N - pcol - edef);
  const int32_t mr = M - prow, nr = N - pcol;
  for (int32_t k = 1; k <= std::min(mr, nr); ++k)
    rinfo += 2.0 * double(mr - k) * double(nr - k) + double(mr - k) + 1.0;
  NP = pcol;
  // The factorisation keeps, besides the two leading positions, the factors
  // and the full part, room for the row list of one column (at most M) and
  // a free gap of more than M positions below it: 2M + 1 in all. With 2M
  // alone a block without sparse pivots whose last column is full would be
  // one position short.
  const int64_t need = fcount + 2 + 2 * int64_t(M) + 1 +
                       std::max<int64_t>(int64_t(nr) + mr, int64_t(nr) * mr);
  info(4) = int32_t(std::min<int64_t>(need, INT32_MAX));
  info(6) += int32_t(droppedNoPivot);
  info(7) = M - prow;
  {
    int32_t k = prow;
    for (int32_t i = 1; i <= M; ++i) ip(i) = ip(i) < 0 ? -ip(i) : ++k;
  }
  {
    int32_t k = pcol;
    for (int32_t j = 1; j <= N; ++j) {
      if (iq(j) < 0) {
        cprev(j) = -iq(j);
        continue;
      }
      ++k;
      if (k == jhigh + 1 && edef > 0) k += edef;
      cprev(j) = k;
    }
  }
  for (int32_t j = 1; j <= N; ++j) iq(cprev(j)) = j;
  if (info(5) < std::min(M, N)) info(1) += 1;
  RINFO = float(rinfo);
}

}  // namespace novek
