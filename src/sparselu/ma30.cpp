// Threshold-Markowitz elimination of the diagonal blocks, refactorisation on
// the fixed pattern, the solve, and the compression of the row and column
// files.
//
// During the elimination of a block the active rows lie in the row file (the
// top of A/ICN, from rowStart to LICN) and the finished pivot rows in the
// factor area that grows upwards from IPART(1); the column file (row indices
// only) grows downwards from LIRN in IRN. Freed slots hold index 0. Rows and
// columns are linked into lists by their active counts: IHEAD(k) > 0 is the
// first row of count k, IHEAD(k) < 0 minus the first column when no row has
// that count; the first row's IPREVR holds minus the first column.
#include "sparselu/ma30.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "runctl/errors.h"
#include "runctl/messages.h"
#include "sparselu/index1.h"
#include "sparselu/mc23.h"
#include "sparselu/messages.h"

namespace novek {

using sparse::V1;

void BDMA30() {
  MA30E = Ma30eBlock();
  MA30G = Ma30gBlock();
  MA30I = Ma30iBlock();
}

void MA30D(float* A, int32_t* ICN, int32_t* POINTERS, int32_t COUNT, int32_t& START, int32_t TOP,
           bool WITHVALUES) {
  V1<int32_t> icn(ICN), ptr(POINTERS);
  V1<float> a(A);
  if (WITHVALUES)
    ++MA30CT.ICNCP;
  else
    ++MA30CT.IRNCP;
  // Park the first index of every list in its pointer and mark its slot.
  for (int32_t l = 1; l <= COUNT; ++l) {
    const int32_t s = ptr(l);
    if (s < START || s > TOP) continue;
    ptr(l) = icn(s);
    icn(s) = -l;
  }
  int32_t w = TOP + 1;
  for (int32_t p = TOP; p >= START; --p) {
    const int32_t c = icn(p);
    if (c == 0) continue;
    --w;
    if (WITHVALUES) a(w) = a(p);
    if (c < 0) {
      icn(w) = ptr(-c);
      ptr(-c) = w;
    } else {
      icn(w) = c;
    }
  }
  for (int32_t p = START; p < w; ++p) icn(p) = 0;
  START = w;
}

namespace {

constexpr float kUmax = 0.9999f;

struct Elim {
  int32_t N;
  V1<int32_t> icn;
  V1<float> a;
  int32_t LICN;
  V1<int32_t> ilen, lrowl, part, ip, iq, irn;
  int32_t LIRN;
  V1<int32_t> lencol, ihead, iprevr, inextr, iprevc, inextc, irstrt, icstrt;
  float u;
  int32_t& IFLAG;
  std::string& ERRMES;

  bool lists = false;      // column count lists exist (N below the search limit)
  int32_t limit = 0;       // current search limit
  int32_t rowStart = 0;    // first occupied position of the row file
  int32_t factorTop = 0;   // next free position of the factor area
  int32_t colStart = 0;    // first occupied position of the column file
  int64_t liveRow = 0;     // entries in the row file
  int64_t liveCol = 0;     // entries in the column file
  int64_t givenUp = 0;     // factor entries given up for room
  // Current block, for the stage line.
  int32_t blockNo = 0, first = 0, last = 0, stage = 0;
  int32_t kmin = 1;

  // ---- messages --------------------------------------------------------
  void line(const std::string& text) {
    if (!ERRMES.empty() && ERRMES[0] == 'E') return;
    sparse::writeTerminal("%t", text, 0, ERRMES);
  }
  void stageLines() {
    line(" AT STAGE " + sparse::fmtI(stage, 5) + " IN BLOCK " + sparse::fmtI(blockNo, 5) +
         " WITH FIRST ROW " + sparse::fmtI(first, 5) + " AND LAST ROW " +
         sparse::fmtI(last, 5));
    if (stage == 0)
      line(" TO CONTINUE SET LIRN TO AT LEAST " + sparse::fmtI(MA30CT.MINIRN, 8));
  }
  void fail(int32_t flag) {
    IFLAG = flag;
    part(2) = rowStart;
    static const char* const head = " ERROR RETURN FROM MA30A/AD ";
    switch (flag) {
      case -1:
        line(std::string(head) + "BECAUSE MATRIX IS STRUCTURALLY SINGULAR");
        break;
      case -2:
        line(std::string(head) + "BECAUSE MATRIX IS NUMERICALLY SINGULAR");
        break;
      case -3:
        line(std::string(head) + "BECAUSE LIRN NOT BIG ENOUGH");
        stageLines();
        break;
      case -4:
      case -5:
        line(std::string(head) + "BECAUSE LICN NOT BIG ENOUGH");
        stageLines();
        break;
      case -6:
        line(std::string(head) + "LIRN AND LICN TOO SMALL");
        stageLines();
        break;
      default:
        break;
    }
  }

  // ---- sizes -----------------------------------------------------------
  void noteRowNeed(int64_t extra) {
    const int64_t need = int64_t(part(1)) - 1 + (factorTop - part(1)) + givenUp + liveRow + extra;
    MA30CT.MINICN = int32_t(std::min<int64_t>(INT32_MAX, std::max<int64_t>(MA30CT.MINICN, need)));
  }
  void noteColNeed(int64_t extra) {
    MA30CT.MINIRN =
        int32_t(std::min<int64_t>(INT32_MAX, std::max<int64_t>(MA30CT.MINIRN, liveCol + extra)));
  }

  // ---- column lengths (negative while the column is marked) -------------
  int32_t clen(int32_t c) const { return lencol(c) < 0 ? -lencol(c) - 1 : lencol(c); }
  void addClen(int32_t c, int32_t d) { lencol(c) += (lencol(c) < 0 ? -d : d); }
  bool marked(int32_t c) const { return lencol(c) < 0; }

  // ---- count lists -----------------------------------------------------
  int32_t rowHead(int32_t k) const { return ihead(k) > 0 ? ihead(k) : 0; }
  int32_t colHead(int32_t k) const {
    if (ihead(k) < 0) return -ihead(k);
    if (ihead(k) > 0) return -iprevr(ihead(k));
    return 0;
  }
  void setColHead(int32_t k, int32_t c) {
    if (ihead(k) > 0)
      iprevr(ihead(k)) = -c;
    else
      ihead(k) = -c;
  }
  int32_t rcount(int32_t r) const { return ilen(r) - lrowl(r); }
  void rowIn(int32_t r) {
    const int32_t k = rcount(r);
    if (k <= 0) return;
    const int32_t ch = colHead(k), old = rowHead(k);
    inextr(r) = old;
    if (old) iprevr(old) = r;
    ihead(k) = r;
    iprevr(r) = -ch;
    kmin = std::min(kmin, k);
  }
  void rowOut(int32_t r) {
    const int32_t k = rcount(r);
    if (k <= 0) return;
    const int32_t pv = iprevr(r), nx = inextr(r);
    if (pv > 0) {
      inextr(pv) = nx;
      if (nx) iprevr(nx) = pv;
    } else {
      const int32_t ch = -pv;
      if (nx) {
        ihead(k) = nx;
        iprevr(nx) = -ch;
      } else {
        ihead(k) = -ch;
      }
    }
  }
  void colIn(int32_t c) {
    if (!lists) return;
    const int32_t k = clen(c);
    if (k <= 0) return;
    const int32_t old = colHead(k);
    inextc(c) = old;
    if (old) iprevc(old) = c;
    iprevc(c) = 0;
    setColHead(k, c);
    kmin = std::min(kmin, k);
  }
  void colOut(int32_t c) {
    if (!lists) return;
    const int32_t k = clen(c);
    if (k <= 0) return;
    const int32_t pv = iprevc(c), nx = inextc(c);
    if (pv)
      inextc(pv) = nx;
    else
      setColHead(k, nx);
    if (nx) iprevc(nx) = pv;
  }

  // ---- row file --------------------------------------------------------
  void skipFreeRows() {
    while (rowStart <= LICN && icn(rowStart) == 0) ++rowStart;
  }
  void compressRows() {
    // Lists that are empty or no longer in the row file must not be parked.
    for (int32_t r = first; r <= N; ++r)
      if (ilen(r) == 0 && irstrt(r) >= rowStart) irstrt(r) = 0;
    MA30D(a.ptr(1), icn.ptr(1), irstrt.ptr(first), N - first + 1, rowStart, LICN, true);
  }
  // Makes room for len entries below the row file (or, when the row that
  // is to move lies first in the row file, room for sliding it down).
  // Returns false when the call must end.
  bool rowRoom(int64_t len, int32_t movingRow) {
    auto need = [&]() -> int64_t {
      return (movingRow && irstrt(movingRow) == rowStart) ? 0 : len;
    };
    noteRowNeed(len);
    if (int64_t(rowStart) - factorTop >= need()) return true;
    compressRows();
    if (int64_t(rowStart) - factorTop >= need()) return true;
    // Give up the finished factors (all but the current pivot row, which
    // the caller keeps at the top of the factor area when it exists).
    if (IFLAG != -5) line(" LU DECOMPOSITION DESTROYED TO CREATE MORE SPACE");
    if (MA30E.ABTSPC) {
      fail(-5);
      return false;
    }
    IFLAG = -5;
    restartFactors();
    if (int64_t(rowStart) - factorTop >= need()) return true;
    fail(-4);
    return false;
  }
  int32_t pivotRow = 0;  // the pivot row of the current step, once in the factor area
  void restartFactors() {
    const int32_t keepLen = pivotRow ? ilen(pivotRow) : 0;
    const int32_t from = pivotRow ? irstrt(pivotRow) : factorTop;
    givenUp += from - part(1);
    // The given-up rows of this block must not look like rows of the row
    // file once the row file grows down over their old places.
    for (int32_t r = first; r <= last; ++r)
      if (iprevr(r) == N + 1 && r != pivotRow) irstrt(r) = 0;
    for (int32_t t = 0; t < keepLen; ++t) {
      a(part(1) + t) = a(from + t);
      icn(part(1) + t) = icn(from + t);
    }
    if (pivotRow) irstrt(pivotRow) = part(1);
    factorTop = part(1) + keepLen;
  }

  // ---- column file -----------------------------------------------------
  void compressCols() {
    for (int32_t c = first; c <= last; ++c)
      if (icstrt(c) != 0 && (clen(c) == 0 || icstrt(c) < colStart)) icstrt(c) = 0;
    MA30D(nullptr, irn.ptr(1), icstrt.ptr(first), last - first + 1, colStart, LIRN, false);
  }
  void colRemove(int32_t c, int32_t r) {
    const int32_t s = icstrt(c), l = clen(c);
    for (int32_t t = s; t < s + l; ++t) {
      if (irn(t) != r) continue;
      irn(t) = irn(s + l - 1);
      irn(s + l - 1) = 0;
      addClen(c, -1);
      --liveCol;
      return;
    }
  }
  bool colAdd(int32_t c, int32_t r) {
    const int32_t l = clen(c);
    if (l > 0 && icstrt(c) + l <= LIRN && irn(icstrt(c) + l) == 0) {
      irn(icstrt(c) + l) = r;
    } else {
      noteColNeed(l + 1);
      if (colStart - 1 < l + 1) {
        compressCols();
        if (colStart - 1 < l + 1) {
          fail(IFLAG == -5 ? -6 : -3);
          return false;
        }
      }
      const int32_t ns = colStart - (l + 1), os = icstrt(c);
      for (int32_t t = 0; t < l; ++t) {
        irn(ns + t) = irn(os + t);
        irn(os + t) = 0;
      }
      irn(ns + l) = r;
      icstrt(c) = ns;
      colStart = ns;
    }
    addClen(c, 1);
    ++liveCol;
    noteColNeed(0);
    return true;
  }

  // ---- one block ---------------------------------------------------------
  void bigEntry(float v) {
    if (MA30I.LBIG) MA30I.BIG = std::max(MA30I.BIG, std::fabs(v));
  }

  // Moves the given row (only L entries, or a 1x1 block) to the factor area.
  bool rowToFactors(int32_t r) {
    const int32_t l = ilen(r);
    if (l == 0) {
      irstrt(r) = factorTop;
      return true;
    }
    if (!rowRoom(l, r)) return false;
    const int32_t s = irstrt(r);
    for (int32_t t = 0; t < l; ++t) {
      a(factorTop + t) = a(s + t);
      icn(factorTop + t) = icn(s + t);
    }
    // Slots of the old row that the copy did not overwrite are free now.
    for (int32_t t = 0; t < l; ++t)
      if (s + t < factorTop || s + t >= factorTop + l) icn(s + t) = 0;
    liveRow -= l;
    irstrt(r) = factorTop;
    factorTop += l;
    if (rowStart < factorTop) rowStart = factorTop;
    skipFreeRows();
    return true;
  }

  bool orderOne(int32_t i) {
    stage = 0;
    if (ilen(i) == 0) {
      --MA30CT.NRANK;
      if (IFLAG != 2 && IFLAG != -5) IFLAG = 1;
      if (MA30E.ABTSTR) {
        fail(-1);
        return false;
      }
      inextr(i) = -i;
    } else {
      const float v = a(irstrt(i));
      if (v == 0.0f) {
        --MA30CT.NRANK;
        if (IFLAG != -5) IFLAG = 2;
        if (MA30E.ABTNUM) {
          fail(-2);
          return false;
        }
        inextr(i) = -i;
      } else {
        inextr(i) = i;
      }
      if (!rowToFactors(i)) return false;
    }
    lencol(i) = -i;
    return true;
  }

  // Pivot search; returns false when both passes end without a stop.
  bool search(int32_t NC, int32_t& pr, int32_t& pc) {
    int64_t best = int64_t(NC) * NC;
    float bestRatio = 0.0f;
    bool found = false;
    for (int pass = 1; pass <= 2; ++pass) {
      const bool thresh = pass == 1;
      int32_t searched = 0;
      bool metAny = false;
      for (int32_t k = kmin; k <= NC; ++k) {
        const int64_t k1 = k - 1;
        if (best <= k1 * k1) return true;
        const int32_t r0 = rowHead(k), c0 = colHead(k);
        if (r0 == 0 && c0 == 0) {
          if (thresh && !metAny) kmin = k + 1;
          continue;
        }
        metAny = true;
        for (int32_t i = r0; i != 0; i = inextr(i)) {
          if (best <= k1 * k1) return true;
          if (found && searched >= limit) return true;
          ++searched;
          const int32_t s = irstrt(i) + lrowl(i), e = irstrt(i) + ilen(i);
          float amax = 0.0f;
          for (int32_t p = s; p < e; ++p) amax = std::max(amax, std::fabs(a(p)));
          for (int32_t p = s; p < e; ++p) {
            const float av = std::fabs(a(p));
            if (thresh && av <= u * amax) continue;
            const int32_t j = icn(p);
            const int64_t cost = k1 * (clen(j) - 1);
            const float ratio = amax > 0.0f ? av / amax : 0.0f;
            if (cost < best || (cost == best && N >= MA30I.MAXSRC - 1 && ratio > bestRatio)) {
              best = cost;
              bestRatio = ratio;
              pr = i;
              pc = j;
              found = true;
              if (int64_t(N) + 1 < limit && best <= k1 * k1) return true;
            }
          }
        }
        if (best <= int64_t(k) * k1) return true;
        if (limit > N && lists) {
          for (int32_t j = c0; j != 0; j = inextc(j)) {
            const int32_t cs = icstrt(j), cl = clen(j);
            for (int32_t t = cs; t < cs + cl; ++t) {
              const int32_t i = irn(t);
              const int64_t cost = k1 * (rcount(i) - 1);
              if (cost >= best) continue;
              const int32_t s = irstrt(i) + lrowl(i), e = irstrt(i) + ilen(i);
              float amax = 0.0f, av = 0.0f;
              for (int32_t p = s; p < e; ++p) {
                amax = std::max(amax, std::fabs(a(p)));
                if (icn(p) == j) av = std::fabs(a(p));
              }
              if (thresh && av <= u * amax) continue;
              best = cost;
              bestRatio = amax > 0.0f ? av / amax : 0.0f;
              pr = i;
              pc = j;
              found = true;
              if (best <= int64_t(k) * k1) return true;
            }
          }
        }
      }
      // The pass failed. The rank falls once for this step: when the second
      // pass finds a (zero) pivot, that pivot is the singular one; when it
      // fails too, the caller takes off the other rows left.
      if (pass == 1) --MA30CT.NRANK;
      limit = NC;
    }
    return false;
  }

  // Eliminates with pivot (p, q) as pivot step `step` of the block.
  bool eliminate(int32_t p, int32_t q, int32_t pos) {
    // Locate the pivot in row p and bring it to the front of the active part.
    const int32_t s0 = irstrt(p) + lrowl(p), e0 = irstrt(p) + ilen(p);
    int32_t pp = s0;
    while (pp < e0 && icn(pp) != q) ++pp;
    std::swap(a(pp), a(s0));
    std::swap(icn(pp), icn(s0));
    const float piv = a(s0);
    bool singular = false;
    if (piv == 0.0f) {
      singular = true;
      if (IFLAG != -5) IFLAG = 2;
      if (MA30E.ABTNUM) {
        fail(-2);
        return false;
      }
    }
    // Out of the count lists: row p, the columns of row p, the rows of q.
    rowOut(p);
    for (int32_t t = s0; t < e0; ++t) {
      colOut(icn(t));
      colRemove(icn(t), p);
    }
    for (int32_t t = 0; t < clen(q); ++t) rowOut(irn(icstrt(q) + t));
    // Row p to the factor area.
    pivotRow = 0;
    if (!rowToFactors(p)) return false;
    pivotRow = p;
    inextr(p) = singular ? -pos : pos;
    iprevr(p) = N + 1;  // done
    const int32_t nu = ilen(p) - lrowl(p) - 1;  // U entries of the pivot row
    auto uPos = [&](int32_t t) { return irstrt(p) + lrowl(p) + t; };  // t = 1..nu
    for (int32_t t = 1; t <= nu; ++t) {
      const int32_t c = icn(uPos(t));
      iprevc(c) = t;
      lencol(c) = -lencol(c) - 1;
    }
    // Update every other row of column q.
    for (int32_t idx = 0; idx < clen(q); ++idx) {
      const int32_t r = irn(icstrt(q) + idx);
      const int32_t rs = irstrt(r) + lrowl(r);
      int32_t re = irstrt(r) + ilen(r);
      int32_t rq = rs;
      while (rq < re && icn(rq) != q) ++rq;
      std::swap(a(rq), a(rs));
      std::swap(icn(rq), icn(rs));
      const float m = piv != 0.0f ? -(a(rs) / piv) : 0.0f;
      a(rs) = m;
      ++lrowl(r);
      for (int32_t t = rs + 1; t < re;) {
        const int32_t c = icn(t);
        if (!marked(c)) {
          ++t;
          continue;
        }
        const int32_t off = iprevc(c);
        const float v = a(t) + m * a(uPos(off));
        iprevc(c) = -off;
        bigEntry(v);
        if (std::fabs(v) < MA30I.DRPTOL) {
          --re;
          a(t) = a(re);
          icn(t) = icn(re);
          icn(re) = 0;
          --ilen(r);
          --liveRow;
          colRemove(c, r);
          ++MA30I.NDRPD;
          continue;
        }
        a(t) = v;
        ++t;
      }
      // Fill-ins: the pivot-row entries this row did not meet.
      int32_t nfill = 0;
      for (int32_t t = 1; t <= nu; ++t) {
        const int32_t c = icn(uPos(t));
        if (iprevc(c) < 0) continue;
        if (std::fabs(m * a(uPos(t))) < MA30I.DRPTOL) {
          ++MA30I.NDRPD;
          continue;
        }
        ++nfill;
      }
      if (nfill > 0) {
        bool inPlace = int64_t(re) + nfill - 1 <= LICN;
        for (int32_t t = re; inPlace && t < re + nfill; ++t) inPlace = icn(t) == 0;
        if (!inPlace) {
          const int32_t nl = ilen(r) + nfill;
          if (!rowRoom(nl, 0)) return false;
          const int32_t ns = rowStart - nl, os = irstrt(r);
          for (int32_t t = 0; t < ilen(r); ++t) {
            a(ns + t) = a(os + t);
            icn(ns + t) = icn(os + t);
            icn(os + t) = 0;
          }
          irstrt(r) = ns;
          rowStart = ns;
          re = ns + ilen(r);
        }
        for (int32_t t = 1; t <= nu; ++t) {
          const int32_t c = icn(uPos(t));
          if (iprevc(c) < 0) continue;
          const float v = m * a(uPos(t));
          if (std::fabs(v) < MA30I.DRPTOL) continue;
          bigEntry(v);
          a(re) = v;
          icn(re) = c;
          ++re;
          ++ilen(r);
          ++liveRow;
          if (!colAdd(c, r)) return false;
        }
        noteRowNeed(0);
        skipFreeRows();
      }
      for (int32_t t = 1; t <= nu; ++t) {
        const int32_t c = icn(uPos(t));
        if (iprevc(c) < 0) iprevc(c) = -iprevc(c);
      }
    }
    // Unmark, free column q, and put the rows and columns back by count.
    for (int32_t t = 1; t <= nu; ++t) {
      const int32_t c = icn(uPos(t));
      lencol(c) = -lencol(c) - 1;
    }
    const int32_t ql = clen(q), qs = icstrt(q);
    for (int32_t t = 0; t < ql; ++t) rowIn(irn(qs + t));
    for (int32_t t = 0; t < ql; ++t) irn(qs + t) = 0;
    liveCol -= ql;
    lencol(q) = -pos;
    icstrt(q) = 0;
    for (int32_t t = 1; t <= nu; ++t) colIn(icn(uPos(t)));
    pivotRow = 0;
    return true;
  }

  bool block(int32_t NC) {
    // Set-up: counts, column file, count lists.
    int64_t cnt = 0;
    for (int32_t i = first; i <= last; ++i) {
      lrowl(i) = 0;
      lencol(i) = 0;
      icstrt(i) = 0;
      iprevr(i) = 0;
      cnt += ilen(i);
    }
    stage = 0;
    liveCol = 0;
    if (cnt > LIRN) {
      MA30CT.MINIRN = int32_t(std::min<int64_t>(cnt, INT32_MAX));
      fail(-3);
      return false;
    }
    for (int32_t i = first; i <= last; ++i)
      for (int32_t t = irstrt(i); t < irstrt(i) + ilen(i); ++t) ++lencol(icn(t));
    int32_t top = LIRN + 1;
    for (int32_t j = last; j >= first; --j) {
      top -= lencol(j);
      icstrt(j) = top;
      lencol(j) = 0;
    }
    colStart = top;
    for (int32_t i = first; i <= last; ++i)
      for (int32_t t = irstrt(i); t < irstrt(i) + ilen(i); ++t) {
        const int32_t j = icn(t);
        irn(icstrt(j) + lencol(j)) = i;
        ++lencol(j);
      }
    liveCol = cnt;
    noteColNeed(0);
    for (int32_t k = 1; k <= NC; ++k) ihead(k) = 0;
    kmin = 1;
    if (lists)
      for (int32_t j = last; j >= first; --j) colIn(j);
    for (int32_t i = last; i >= first; --i) rowIn(i);
    kmin = 1;
    for (int32_t step = 1; step <= NC; ++step) {
      stage = step - 1;
      int32_t p = 0, q = 0;
      if (!search(NC, p, q)) {
        // The rest of the block is structurally singular: the failed first
        // pass has taken one of the rows left off the rank.
        const int32_t left = NC - step + 1;
        MA30CT.NRANK -= left - 1;
        if (IFLAG != 2 && IFLAG != -5) IFLAG = 1;
        if (MA30E.ABTSTR) {
          fail(-1);
          return false;
        }
        int32_t pos = first + step - 1;
        for (int32_t i = first; i <= last; ++i) {
          if (iprevr(i) == N + 1) continue;
          if (!rowToFactors(i)) return false;
          inextr(i) = -pos;
          iprevr(i) = N + 1;
          ++pos;
        }
        pos = first + step - 1;
        for (int32_t j = first; j <= last; ++j) {
          if (lencol(j) < 0) continue;
          lencol(j) = -pos;
          ++pos;
        }
        return true;
      }
      stage = step;
      if (!eliminate(p, q, first + step - 1)) return false;
    }
    return true;
  }
};

}  // namespace

void MA30AX(int32_t N, int32_t* ICN, float* A, int32_t LICN, int32_t* ILEN, int32_t* LROWL,
            int32_t* IPART, int32_t* IP, int32_t* IQ, int32_t* IRN, int32_t LIRN,
            int32_t* LENCOL, int32_t* IHEAD, int32_t* IPREVR, int32_t* INEXTR, int32_t* IPREVC,
            int32_t* INEXTC, int32_t* IRSTRT, int32_t* ICSTRT, float& U, int32_t& IFLAG,
            std::string& ERRMES) {
  Elim e{N,
         V1<int32_t>(ICN),
         V1<float>(A),
         LICN,
         V1<int32_t>(ILEN),
         V1<int32_t>(LROWL),
         V1<int32_t>(IPART),
         V1<int32_t>(IP),
         V1<int32_t>(IQ),
         V1<int32_t>(IRN),
         LIRN,
         V1<int32_t>(LENCOL),
         V1<int32_t>(IHEAD),
         V1<int32_t>(IPREVR),
         V1<int32_t>(INEXTR),
         V1<int32_t>(IPREVC),
         V1<int32_t>(INEXTC),
         V1<int32_t>(IRSTRT),
         V1<int32_t>(ICSTRT),
         0.0f,
         IFLAG,
         ERRMES};
  // Preparation.
  MA30I.NDRPD = 0;
  MA30CT.MINIRN = 0;
  MA30CT.NRANK = N;
  MA30CT.IRNCP = 0;
  MA30CT.ICNCP = 0;
  IFLAG = 0;
  U = std::clamp(U, 0.0f, kUmax);
  if (!(U >= 0.0f)) U = 0.0f;  // a NaN threshold acts as 0
  e.u = U;
  e.lists = N < MA30I.MAXSRC;
  e.limit = MA30I.MAXSRC;
  int64_t pos = IPART[1];
  for (int32_t i = 1; i <= N; ++i) {
    e.irstrt(i) = int32_t(pos);
    e.lrowl(i) = 0;
    pos += e.ilen(i);
  }
  e.liveRow = pos - IPART[1];
  e.rowStart = IPART[1];
  e.factorTop = IPART[0];
  MA30CT.MINICN = IPART[0] - 1 + int32_t(e.liveRow);
  if (N < 1) return;
  e.skipFreeRows();
  // Blocks from the signs of IP.
  int32_t b = 0;
  for (int32_t i1 = 1; i1 <= N;) {
    int32_t i2 = i1;
    while (i2 < N && e.ip(i2) > 0) ++i2;
    ++b;
    e.blockNo = b;
    e.first = i1;
    e.last = i2;
    const int32_t nc = i2 - i1 + 1;
    const bool ok = (nc == 1) ? e.orderOne(i1) : e.block(nc);
    if (!ERRMES.empty() && ERRMES[0] == 'E') {
      PERET("MA30AX");
      return;
    }
    if (!ok) return;
    i1 = i2 + 1;
  }
  if (IFLAG == -5) {
    // The factors were given up: only the sizes are meaningful.
    IPART[1] = e.rowStart;
    return;
  }
  // Renumber the column indices of the factors to pivot positions.
  for (int32_t p = IPART[0]; p < e.factorTop; ++p) e.icn(p) = -e.lencol(e.icn(p));
  // Rows and columns into pivot order; IHEAD serves as the scratch array.
  V1<int32_t> tmp(IHEAD);
  auto rowPos = [&](int32_t r) { return std::abs(e.inextr(r)); };
  for (int32_t r = 1; r <= N; ++r) tmp(rowPos(r)) = e.ilen(r);
  for (int32_t k = 1; k <= N; ++k) e.ilen(k) = tmp(k);
  for (int32_t r = 1; r <= N; ++r) tmp(rowPos(r)) = e.lrowl(r);
  for (int32_t k = 1; k <= N; ++k) e.lrowl(k) = tmp(k);
  for (int32_t r = 1; r <= N; ++r) tmp(rowPos(r)) = std::abs(e.ip(r));
  for (int32_t k = 1; k <= N; ++k) e.ip(k) = e.ip(k) < 0 ? -tmp(k) : tmp(k);
  e.ip(N) = std::abs(e.ip(N));
  for (int32_t c = 1; c <= N; ++c) tmp(-e.lencol(c)) = e.iq(c);
  for (int32_t k = 1; k <= N; ++k) e.iq(k) = tmp(k);
  for (int32_t r = 1; r <= N; ++r)
    if (e.inextr(r) < 0) e.iq(rowPos(r)) = -std::abs(e.iq(rowPos(r)));
  for (int32_t r = 1; r <= N; ++r) e.inextr(r) = 0;
  IPART[1] = e.factorTop - 1;
}

void MA30BX(int32_t N, int32_t* ICN, float* A, int32_t /*LICN*/, const int32_t* ILEN,
            const int32_t* LROWL, int32_t START, const int32_t* IP, const int32_t* IQ, float* W,
            int32_t* IW, int32_t& IFLAG, std::string& ERRMES) {
  V1<int32_t> icn(ICN), rs(IW);
  V1<float> a(A), w(W);
  V1<const int32_t> len(ILEN), lrowl(LROWL), ip(IP), iq(IQ);
  MA30G.MINRAT = MA30G.PIVRAT;
  const bool ratioTest = MA30G.PIVRAT <= 1.0f;
  IFLAG = 0;
  int64_t pos = START;
  for (int32_t i = 1; i <= N; ++i) {
    w(i) = 0.0f;
    rs(i) = int32_t(pos);
    pos += len(i);
  }
  auto refuse = [&](int32_t i) {
    IFLAG = -i;
    WQTO1("\\n (Cannot reuse pivots - singularity %s in row %i.)", "detected by MA30B", i, ERRMES);
    if (!ERRMES.empty() && ERRMES[0] == 'E') PERET("MA30BX");
  };
  int32_t run = 0;  // first row of the current run of singular pivots
  for (int32_t i = 1; i <= N; ++i) {
    const int32_t s0 = rs(i), nl = lrowl(i), e0 = rs(i) + len(i);
    if (nl > 0) {
      for (int32_t p = s0; p < e0; ++p) w(icn(p)) = a(p);
      for (int32_t p = s0; p < s0 + nl; ++p) {
        const int32_t s = icn(p);
        const int32_t ps = rs(s) + lrowl(s), pe = rs(s) + len(s);
        const float m = -w(s) / (pe > ps ? a(ps) : 1.0f);
        w(s) = m;
        for (int32_t t = ps + 1; t < pe; ++t) w(icn(t)) += m * a(t);
      }
      for (int32_t p = s0; p < e0; ++p) {
        a(p) = w(icn(p));
        w(icn(p)) = 0.0f;
      }
    }
    const bool hasPivot = len(i) > nl;
    const int32_t pp = s0 + nl;
    const bool blockEnd = ip(i) < 0 || i == N;
    if (iq(i) < 0) {
      if (run == 0) run = i;
      bool bad = hasPivot && a(pp) != 0.0f;
      for (int32_t p = s0; p < e0 && !bad; ++p) bad = icn(p) >= run && a(p) != 0.0f;
      if (bad) {
        refuse(i);
        return;
      }
      if (hasPivot) a(pp) = 1.0f;
      if (blockEnd) {
        for (int32_t r = run; r <= i; ++r)
          if (len(r) > lrowl(r)) a(rs(r) + lrowl(r)) = 0.0f;
        run = 0;
      }
      continue;
    }
    if (!hasPivot || a(pp) == 0.0f) {
      refuse(i);
      return;
    }
    if (blockEnd && run != 0) {
      for (int32_t r = run; r < i; ++r)
        if (len(r) > lrowl(r)) a(rs(r) + lrowl(r)) = 0.0f;
      run = 0;
    }
    if (ratioTest) {
      float umax = 0.0f;
      for (int32_t p = pp; p < e0; ++p) umax = std::max(umax, std::fabs(a(p)));
      const float ratio = std::fabs(a(pp)) / umax;
      if (ratio < MA30G.MINRAT) {
        MA30G.MINRAT = ratio;
        IFLAG = i;
      }
    }
  }
}

void MA30C(int32_t N, const int32_t* ICN, const float* A, int32_t /*LICN*/, const int32_t* ILEN,
           const int32_t* LROWL, const int32_t* LOFFD, const int32_t* IPART, const int32_t* IP,
           const int32_t* IQ, float* X, float* W, int32_t MODSOL) {
  V1<const int32_t> icn(ICN), len(ILEN), lrowl(LROWL), loffd(LOFFD), ip(IP), iq(IQ);
  V1<const float> a(A);
  V1<float> x(X), w(W);
  MA30H.RSDMAX = 0.0f;
  if (N < 1) return;
  const bool offd = loffd(1) >= 0;
  auto blockEnd = [&](int32_t i) { return i == N || ip(i) < 0; };
  auto singular = [&](int32_t i) { return iq(i) < 0 || len(i) <= lrowl(i); };
  auto residual = [&](int32_t i) {
    MA30H.RSDMAX = std::max(MA30H.RSDMAX, std::fabs(w(i)));
    w(i) = 0.0f;
  };
  if (MODSOL == 1) {
    for (int32_t i = 1; i <= N; ++i) w(i) = x(std::abs(ip(i)));
    int64_t op = 1, fp = IPART[0];
    int32_t first = 1;
    for (int32_t i = 1; i <= N; ++i) {
      float v = w(i);
      if (offd) {
        for (int32_t t = 0; t < loffd(i); ++t) v -= a(op + t) * w(icn(op + t));
        op += loffd(i);
      }
      for (int32_t t = 0; t < lrowl(i); ++t) v += a(fp + t) * w(icn(fp + t));
      w(i) = v;
      fp += len(i);
      if (!blockEnd(i)) continue;
      // Back through the block's U part.
      int64_t rp = fp;
      for (int32_t r = i; r >= first; --r) {
        rp -= len(r);
        if (singular(r)) {
          residual(r);
          continue;
        }
        const int64_t pp = rp + lrowl(r);
        float s = w(r);
        for (int64_t t = pp + 1; t < rp + len(r); ++t) s -= a(t) * w(icn(t));
        w(r) = s / a(pp);
      }
      first = i + 1;
    }
    for (int32_t j = 1; j <= N; ++j) x(std::abs(iq(j))) = w(j);
    return;
  }
  // Transpose: blocks from the last to the first.
  for (int32_t j = 1; j <= N; ++j) w(j) = x(std::abs(iq(j)));
  int64_t fend = int64_t(IPART[1]) + 1;                 // one past the factors
  int64_t oend = offd ? int64_t(IPART[0]) : int64_t(1);  // one past the off-diagonal part
  int32_t last = N;
  while (last >= 1) {
    int32_t first = last;
    while (first > 1 && !blockEnd(first - 1)) --first;
    int64_t fstart = fend;
    for (int32_t r = first; r <= last; ++r) fstart -= len(r);
    // Forward through U transposed.
    int64_t rp = fstart;
    for (int32_t r = first; r <= last; ++r) {
      if (singular(r)) {
        for (int32_t t = r; t <= last; ++t) residual(t);
        break;
      }
      const int64_t pp = rp + lrowl(r);
      if (w(r) != 0.0f) {
        const float v = w(r) / a(pp);
        w(r) = v;
        for (int64_t t = pp + 1; t < rp + len(r); ++t) w(icn(t)) -= a(t) * v;
      }
      rp += len(r);
    }
    // Back through L transposed, then the off-diagonal entries.
    rp = fend;
    for (int32_t r = last; r >= first; --r) {
      rp -= len(r);
      const float v = w(r);
      if (v == 0.0f) continue;
      for (int32_t t = 0; t < lrowl(r); ++t) w(icn(rp + t)) += a(rp + t) * v;
    }
    if (offd) {
      for (int32_t r = last; r >= first; --r) {
        oend -= loffd(r);
        const float v = w(r);
        if (v == 0.0f) continue;
        for (int32_t t = 0; t < loffd(r); ++t) w(icn(oend + t)) -= a(oend + t) * v;
      }
    }
    fend = fstart;
    last = first - 1;
  }
  for (int32_t i = 1; i <= N; ++i) x(std::abs(ip(i))) = w(i);
}

}  // namespace novek
