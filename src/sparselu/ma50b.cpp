// Factorisation of one sparse block whose columns are in pivot order: the
// sparse columns left-looking (depth-first search over the earlier columns,
// sparse triangular solve, threshold partial pivoting that prefers the given
// row order, symmetric pruning), the full part by a dense kernel.
#include <algorithm>
#include <cmath>
#include <vector>

#include "sparselu/index1.h"
#include "sparselu/kernels.h"
#include "sparselu/ma50.h"

namespace novek {

using sparse::V1;

namespace {

// The dense kernel chosen by ICNTL(5); returns the rank.
int32_t denseFactorise(int32_t mfull, int32_t nfull, float* a, float tol, int32_t* fpiv,
                       int32_t icntl5) {
  int32_t rank = 0;
  if (icntl5 > 1)
    MA50G(mfull, nfull, a, mfull, icntl5, tol, fpiv, rank);
  else if (icntl5 == 1)
    MA50F(mfull, nfull, a, mfull, tol, fpiv, rank);
  else
    MA50E(mfull, nfull, a, mfull, tol, fpiv, rank);
  return rank;
}

// Groups of consecutive sparse columns of the stored factors that share
// most of their rows after the pivot (supernodes, columns f to l), found
// from the pattern alone. The rows after the pivot that every column of a
// group has, its common rows, are listed once, and during a refactorisation
// the values of its columns on those rows are copied into one panel, column
// after column; each column's other entries are copied into a list of its
// own. A later column updated by several consecutive columns of one group,
// one after the other, takes each one's other entries at once and their
// updates of the common rows afterwards, row by row from the panel: every
// entry still gets, for each of those columns in turn, one multiply and one
// subtraction, since what comes in between (the other entries, the pivot
// rows read and cleared) touches none of the common rows, the pivot rows
// of a group's columns never being among the rows after the pivot of its
// last column.
//
// In the refactorisation a group of 32 columns or more whose columns
// mostly hold the pivot rows of the group's later columns also keeps those
// entries in a triangle: row a (column f + a) holds, for each later column
// f + b, its value in the pivot row of f + b, or 0 where it has no entry
// there. A run then works on the group's pivot rows in a small vector of
// their own, taking each member's multiplier from it and its triangle row
// into it, 16 columns at a time. A 0 changes nothing: x - mu * 0 is x for a
// finite mu, the accumulator never holding -0 (it starts at +0, and only
// x = y gives an exact zero difference, +0); after a multiplier that is not
// finite only the entries present are applied.
struct Supernodes {
  struct Node {
    int32_t f, l, rows;  // columns, common rows
    int64_t rowAt, panelAt;
    int64_t triAt = -1;  // the triangle, if kept
  };
  std::vector<int32_t> of;        // node of each column (-1 none), up to N + 1
  std::vector<int64_t> otherAt;   // each column's other entries
  std::vector<int32_t> otherLen;  // their number (refactorisation)
  std::vector<Node> nodes;
  std::vector<int32_t> rows;     // the common rows of every node
  std::vector<float> panel;      // rows x (l - f + 1) values per node, by columns
  std::vector<int32_t> otherRow;
  std::vector<float> otherVal;
  std::vector<float> tri;        // the triangles, row after row
  std::vector<uint8_t> triHas;   // whether each triangle value is an entry
  int32_t widest = 0;
};

// Start of row a of the triangle of a group of s columns.
inline int64_t triRowAt(int32_t s, int32_t a) {
  return int64_t(a) * (s - 1) - int64_t(a) * (a - 1) / 2;
}

// fi, iptrl, iptru indexed from 1; columns up to kfix keep their factors
// and take no part. A column joins the group before it while no more than
// an eighth of the group's entries after the pivot lie off its common rows.
void findSupernodes(int32_t M, int32_t N, int32_t NP, int32_t kfix, const int32_t* fi,
                    const int32_t* iptrl, const int32_t* iptru, Supernodes& sn) {
  constexpr int32_t kMinRows = 4;
  sn.of.assign(size_t(N) + 2, -1);
  sn.otherAt.assign(size_t(N) + 2, 0);
  auto pivoted = [&](int32_t q) { return iptru[q] < iptrl[q]; };
  auto after = [&](int32_t q) { return iptrl[q] - iptru[q] - 1; };
  // stamp[row] == gen: the row is common to the group being grown.
  std::vector<int32_t> stamp(size_t(M) + 1, 0);
  int32_t gen = 0, f = 0, common = 0;
  int64_t total = 0;  // entries after the pivot of the group's columns
  int64_t nrows = 0, npanel = 0;
  auto close = [&](int32_t l) {
    if (f == 0 || l - f + 1 < 2 || common < kMinRows) return;
    const int32_t s = l - f + 1;
    sn.nodes.push_back({f, l, common, nrows, npanel});
    nrows += common;
    npanel += int64_t(common) * s;
    sn.widest = std::max(sn.widest, s);
  };
  auto start = [&](int32_t q) {
    f = pivoted(q) ? q : 0;
    if (f == 0) return;
    ++gen;
    for (int32_t l = iptru[q] + 2; l <= iptrl[q]; ++l) stamp[fi[l]] = gen;
    common = after(q);
    total = after(q);
  };
  for (int32_t q = kfix + 1; q <= NP; ++q) {
    int32_t kept = 0;
    if (f != 0 && pivoted(q))
      for (int32_t l = iptru[q] + 2; l <= iptrl[q]; ++l) kept += stamp[fi[l]] == gen;
    // With q, the entries of the group off its common rows.
    const int64_t entries = total + after(q), off = entries - int64_t(q - f + 1) * kept;
    if (f != 0 && pivoted(q) && kept >= kMinRows && 8 * off <= entries) {
      total = entries;
      ++gen;
      for (int32_t l = iptru[q] + 2; l <= iptrl[q]; ++l)
        if (stamp[fi[l]] == gen - 1) stamp[fi[l]] = gen;
      common = kept;
      continue;
    }
    // The group ends before q; its common rows are those of its last
    // column still stamped.
    if (f != 0 && q - 1 > f && common >= kMinRows) {
      close(q - 1);
      const Supernodes::Node& d = sn.nodes.back();
      int32_t i = 0;
      sn.rows.resize(size_t(nrows));
      for (int32_t l = iptru[q - 1] + 2; l <= iptrl[q - 1]; ++l)
        if (stamp[fi[l]] == gen) sn.rows[size_t(d.rowAt + i++)] = fi[l];
    }
    start(q);
  }
  if (f != 0 && NP > f && common >= kMinRows) {
    close(NP);
    const Supernodes::Node& d = sn.nodes.back();
    int32_t i = 0;
    sn.rows.resize(size_t(nrows));
    for (int32_t l = iptru[NP] + 2; l <= iptrl[NP]; ++l)
      if (stamp[fi[l]] == gen) sn.rows[size_t(d.rowAt + i++)] = fi[l];
  }
  sn.rows.resize(size_t(nrows));
  sn.panel.resize(size_t(npanel));
  // Each group's entries in the pivot rows of its own columns: a triangle
  // when they fill at least a quarter of it, else other entries like the
  // rest.
  sn.otherLen.assign(size_t(N) + 2, 0);
  int64_t nother = 0, ntri = 0;
  std::vector<int32_t> member(size_t(M) + 1, -1);
  for (size_t n = 0; n < sn.nodes.size(); ++n) {
    Supernodes::Node& d = sn.nodes[n];
    const int32_t s = d.l - d.f + 1;
    // Only a group of at least 32 columns: a smaller triangle costs more in
    // handling than it saves.
    int64_t inTri = 0;
    if (s >= 32) {
      for (int32_t q = d.f; q <= d.l; ++q) member[size_t(fi[iptru[q] + 1])] = q - d.f;
      for (int32_t q = d.f; q <= d.l; ++q) {
        int32_t own = 0;
        for (int32_t l = iptru[q] + 2; l <= iptrl[q]; ++l) own += member[size_t(fi[l])] >= 0;
        sn.otherLen[q] = own;
        inTri += own;
      }
      for (int32_t q = d.f; q <= d.l; ++q) member[size_t(fi[iptru[q] + 1])] = -1;
    }
    const int64_t cells = int64_t(s) * (s - 1) / 2;
    if (inTri > 0 && 4 * inTri >= cells) {
      d.triAt = ntri;
      ntri += cells;
    }
    for (int32_t q = d.f; q <= d.l; ++q) {
      sn.otherAt[q] = nother;
      sn.otherLen[q] = after(q) - d.rows - (d.triAt >= 0 ? sn.otherLen[q] : 0);
      nother += sn.otherLen[q];
      sn.of[q] = int32_t(n);
    }
  }
  sn.otherRow.resize(size_t(nother));
  sn.otherVal.resize(size_t(nother));
  sn.tri.assign(size_t(ntri), 0.0f);
  sn.triHas.assign(size_t(ntri), 0);
}

}  // namespace

void MA50B(int32_t M, int32_t N, int32_t NE, int32_t JOB, const float* A_,
           const int32_t* IRN_, const int32_t* ICOLST_, const float* CNTL_,
           const int32_t* ICNTL_, int32_t* IP_, const int32_t* IQ_, int32_t NP,
           int32_t LFACT, float* FVAL_, int32_t* IRNF_, int32_t* IPTRL_, int32_t* IPTRU_,
           float* WRK_, int32_t* IWRK_, int32_t* INFO_, float& RINFO) {
  V1<const float> a(A_), cntl(CNTL_);
  V1<const int32_t> irn(IRN_), icolst(ICOLST_), icntl(ICNTL_), iq(IQ_);
  V1<int32_t> ip(IP_), irnf(IRNF_), iptrl(IPTRL_), iptru(IPTRU_), iwrk(IWRK_), info(INFO_);
  V1<float> fval(FVAL_), wrk(WRK_);

  if (M < 1 || N < 1) {
    info(1) = -1;
    info(4) = 0;
    return;
  }
  if (NE < 1) {
    info(1) = -2;
    info(4) = 0;
    return;
  }
  if (NP < 0 || NP > N) {
    info(1) = -7;
    info(4) = 0;
    return;
  }
  if (LFACT < std::max(M, NE + 2)) {
    info(1) = -3;
    info(4) = std::max(M, NE + 2);
    return;
  }
  if (JOB < 1 || JOB > 3) {
    info(1) = -5;
    info(4) = 0;
    return;
  }
  if (JOB > 1 && irnf(1) != 0) {
    info(1) = -6;
    info(4) = 0;
    return;
  }
  info(1) = 0;
  for (int k = 4; k <= 7; ++k) info(k) = 0;
  double rinfo = 0;
  const float u = std::min(1.0f, std::max(0.0f, cntl(2)));
  const float drop = cntl(3), tol = cntl(4);
  const int32_t kfix = (JOB > 1 && icntl(6) > 0 && icntl(6) < N) ? std::min(N - icntl(6), NP) : 0;
  const int32_t nfull = N - NP;
  // IWRK sections: read position of each column's list, row marks, search
  // end of each column's list (negative once pruned).
  V1<int32_t> nextPos = iwrk, mark = iwrk.at(N + 1), searchEnd = iwrk.at(N + M + 1);
  for (int32_t i = 1; i <= M; ++i) {
    mark(i) = 0;
    wrk(i) = 0.0f;
  }
  auto colOf = [&](int32_t k) { return iq(1) > 0 ? iq(k) : k; };
  auto lstart = [&](int32_t k) { return k == 1 ? 2 : iptrl(k - 1); };  // end before column k

  int32_t mfull = 0;
  if (JOB == 2) {
    mfull = irnf(2);
    const int32_t fstart = iptrl(N);  // the dense columns follow the sparse part
    // What the update by an earlier column needs, gathered in one place for
    // each column: its pivot row, the first and last position of its L
    // entries after the pivot, and its reciprocal pivot (a copy of the one
    // stored in the factors, set when the column is done), so that a column
    // applied from a panel reads nothing of its own factors.
    struct Earlier {
      int32_t prow, l1, l2;
      float recip;
    };
    std::vector<Earlier> col(size_t(N) + 1);
    for (int32_t k = 1; k <= N; ++k) {
      const int32_t u = iptru(k);
      col[k] = {u < iptrl(k) ? irnf(u + 1) : 0, u + 2, iptrl(k), u < iptrl(k) ? fval(u + 1) : 0.0f};
    }
    float* const fv = fval.ptr(1) - 1;  // fv[p] = FVAL(p)
    const int32_t* const fi = irnf.ptr(1) - 1;
    float* const w = wrk.ptr(1) - 1;
    Supernodes sn;
    findSupernodes(M, N, NP, kfix, fi, iptrl.ptr(1) - 1, iptru.ptr(1) - 1, sn);
    std::vector<int32_t> panelRow(sn.nodes.empty() ? 0 : size_t(M) + 1, -1);
    std::vector<int32_t> triCol(sn.nodes.empty() ? 0 : size_t(M) + 1, -1);
    std::vector<float> mus(size_t(sn.widest)), pivRows(size_t(sn.widest));
    std::vector<const float*> rowAt(size_t(sn.widest));
    std::vector<const uint8_t*> hasAt(size_t(sn.widest));
    std::vector<float> recips(size_t(sn.widest));
    int64_t flops = 0;  // counted exactly, added once
    for (int32_t k = kfix + 1; k <= N; ++k) {
      const int32_t j = colOf(k);
      const int32_t cend = j < N ? icolst(j + 1) : NE + 1;
      for (int32_t p = icolst(j); p < cend; ++p) wrk(irn(p)) += a(p);
      const int32_t ulo = lstart(k);
      for (int32_t e = iptru(k); e > ulo;) {
        if (e - 4 > ulo) __builtin_prefetch(&col[fi[e - 4]]);
        const int32_t pc = fi[e];
        const int32_t node = sn.of[pc];
        int32_t run = 1;
        if (node >= 0)
          while (e - run > ulo && fi[e - run] == pc + run && sn.of[pc + run] == node) ++run;
        if (run >= 2) {
          // Columns pc to pc + run - 1 of one supernode, in that order.
          const Supernodes::Node& d = sn.nodes[size_t(node)];
          const int32_t s = d.l - d.f + 1, a0 = pc - d.f;
          if (d.triAt >= 0) {
            // The pivot rows of the group's columns from pc on, in pivRows[a0..s),
            // take the triangle rows of the run's columns one after another;
            // the run's multipliers come out of them.
            for (int32_t b = a0; b < s; ++b) pivRows[size_t(b)] = w[col[d.f + b].prow];
            for (int32_t t = 0; t < run; ++t) {
              const int64_t at = d.triAt + triRowAt(s, a0 + t);
              rowAt[size_t(t)] = sn.tri.data() + at;
              hasAt[size_t(t)] = sn.triHas.data() + at;
              recips[size_t(t)] = col[pc + t].recip;
            }
            sparse::triangleRun(pivRows.data() + a0, s - a0, rowAt.data(), hasAt.data(), recips.data(),
                                mus.data(), run);
            for (int32_t b = a0; b < s; ++b) w[col[d.f + b].prow] = pivRows[size_t(b)];
          }
          for (int32_t t = 0; t < run; ++t) {
            const Earlier& c = col[pc + t];
            if (d.triAt < 0) {
              mus[size_t(t)] = w[c.prow] * c.recip;
              w[c.prow] = 0.0f;
            }
            const float mu = mus[size_t(t)];
            fv[e - t] = -mu;
            const int64_t o1 = sn.otherAt[pc + t], o2 = o1 + sn.otherLen[pc + t];
            for (int64_t q = o1; q < o2; ++q)
              w[sn.otherRow[size_t(q)]] -= mu * sn.otherVal[size_t(q)];
            flops += 2 * int64_t(c.l2 - c.l1 + 1) + 1;
          }
          sparse::panelUpdate(w, sn.rows.data() + d.rowAt, d.rows,
                              sn.panel.data() + d.panelAt + int64_t(a0) * d.rows, d.rows,
                              mus.data(), run);
          e -= run;
          continue;
        }
        const Earlier& c = col[pc];
        const float mu = w[c.prow] * c.recip;
        fv[e] = -mu;
        w[c.prow] = 0.0f;
        for (int32_t l = c.l1; l <= c.l2; ++l) w[fi[l]] -= mu * fv[l];
        flops += 2 * int64_t(c.l2 - c.l1 + 1) + 1;
        --e;
      }
      if (k <= NP) {
        for (int32_t l = iptru(k) + 1; l <= iptrl(k); ++l) {
          fval(l) = wrk(irnf(l));
          wrk(irnf(l)) = 0.0f;
        }
        if (sn.of[k] >= 0) {
          // The column's values go to its supernode's panel and list.
          const Supernodes::Node& d = sn.nodes[size_t(sn.of[k])];
          const int32_t jj = k - d.f, s = d.l - d.f + 1;
          const bool withTri = d.triAt >= 0;
          if (k == d.f) {
            for (int32_t i = 0; i < d.rows; ++i) panelRow[size_t(sn.rows[size_t(d.rowAt + i)])] = i;
            if (withTri)
              for (int32_t q = d.f; q <= d.l; ++q) triCol[size_t(col[q].prow)] = q - d.f;
          }
          float* const pv = sn.panel.data() + d.panelAt + int64_t(jj) * d.rows;
          const int64_t at = withTri ? d.triAt + triRowAt(s, jj) - (jj + 1) : 0;
          int64_t t = sn.otherAt[k];
          for (int32_t l = iptru(k) + 2; l <= iptrl(k); ++l) {
            const int32_t i = panelRow[size_t(fi[l])];
            if (i >= 0) {
              pv[i] = fv[l];
              continue;
            }
            const int32_t b = withTri ? triCol[size_t(fi[l])] : -1;
            if (b >= 0) {
              // b > jj: rows pivoted after column k.
              sn.tri[size_t(at + b)] = fv[l];
              sn.triHas[size_t(at + b)] = 1;
            } else {
              sn.otherRow[size_t(t)] = fi[l];
              sn.otherVal[size_t(t)] = fv[l];
              ++t;
            }
          }
          if (k == d.l) {
            for (int32_t i = 0; i < d.rows; ++i) panelRow[size_t(sn.rows[size_t(d.rowAt + i)])] = -1;
            if (withTri)
              for (int32_t q = d.f; q <= d.l; ++q) triCol[size_t(col[q].prow)] = -1;
          }
        }
        if (iptru(k) < iptrl(k)) {
          const float piv = fval(iptru(k) + 1);
          if (std::fabs(piv) <= tol) {
            info(1) = -(k + 7);
            return;
          }
          fval(iptru(k) + 1) = 1.0f / piv;
          col[k].recip = fval(iptru(k) + 1);
          ++info(5);
          flops += 1;
        }
      } else {
        const int64_t c0 = int64_t(fstart) + int64_t(k - NP - 1) * mfull;
        for (int32_t i = 1; i <= mfull; ++i) {
          const int32_t r = irnf(fstart + i);
          fval(c0 + i) = wrk(r);
          wrk(r) = 0.0f;
        }
      }
    }
    rinfo += double(flops);
    info(4) = int32_t(std::min<int64_t>(
        INT32_MAX, int64_t(iptrl(N)) + std::max<int64_t>(mfull + nfull, int64_t(mfull) * nfull)));
  } else {
    // JOB 3: the preference order from the stored factors.
    if (JOB == 3) {
      int32_t nxt = NP;
      const int32_t mf = irnf(2);
      const int32_t fstart = iptrl(N);
      for (int32_t k = 1; k <= NP; ++k)
        if (iptru(k) < iptrl(k)) ip(irnf(iptru(k) + 1)) = (k <= kfix) ? -k : k;
      for (int32_t i = 1; i <= mf; ++i) ip(irnf(fstart + i)) = ++nxt;
      for (int32_t k = 1; k <= kfix; ++k) searchEnd(k) = iptrl(k);
    }
    int32_t npiv = 0;
    for (int32_t k = 1; k <= kfix; ++k)
      if (iptru(k) < iptrl(k)) ++npiv;
    int32_t bottom = kfix == 0 ? 2 : iptrl(kfix);
    int32_t top = LFACT;       // last position below the top area
    int64_t topArea = 0;       // positions of the top area
    int64_t fcol0 = 0;         // position before the first dense column
    int32_t rowList = 0;       // first position of the full-row list
    bool outOfStore = false;
    int64_t discarded = 0;
    int64_t need = 0;
    // Groups of consecutive finished columns sharing most of their rows
    // after the pivot, found as the columns are finished. A group is closed
    // (its panel and lists built) when the next column does not join it, and
    // only closed groups are applied by panels; the rule for which columns
    // share a group changes no result, as in the refactorisation.
    constexpr int32_t kMinRows = 4, kMaxCols = 16;
    Supernodes sn;
    sn.of.assign(size_t(N) + 2, -1);
    sn.otherAt.assign(size_t(N) + 2, 0);
    std::vector<int32_t> stamp(size_t(M) + 1, 0), panelRow(size_t(M) + 1, -1);
    std::vector<float> mus(size_t{kMaxCols});
    int32_t gf = 0, gen = 0, common = 0;
    int64_t gtotal = 0;
    auto after = [&](int32_t q) { return iptrl(q) - iptru(q) - 1; };
    auto closeGroup = [&](int32_t l) {
      const int32_t f = gf;
      gf = 0;
      if (f == 0 || l - f + 1 < 2 || common < kMinRows) return;
      const int32_t s = l - f + 1;
      const int64_t rowAt = int64_t(sn.rows.size()), panelAt = int64_t(sn.panel.size());
      int32_t i = 0;
      for (int32_t p = iptru(l) + 2; p <= iptrl(l); ++p)
        if (stamp[size_t(irnf(p))] == gen) {
          sn.rows.push_back(irnf(p));
          panelRow[size_t(irnf(p))] = i++;
        }
      sn.panel.resize(size_t(panelAt + int64_t(common) * s));
      for (int32_t q = f; q <= l; ++q) {
        sn.otherAt[q] = int64_t(sn.otherRow.size());
        float* const pv = sn.panel.data() + panelAt + int64_t(q - f) * common;
        for (int32_t p = iptru(q) + 2; p <= iptrl(q); ++p) {
          const int32_t r = panelRow[size_t(irnf(p))];
          if (r >= 0) {
            pv[r] = fval(p);
          } else {
            sn.otherRow.push_back(irnf(p));
            sn.otherVal.push_back(fval(p));
          }
        }
        sn.of[q] = int32_t(sn.nodes.size());
      }
      for (int64_t t = rowAt; t < rowAt + common; ++t) panelRow[size_t(sn.rows[size_t(t)])] = -1;
      sn.nodes.push_back({f, l, common, rowAt, panelAt});
    };
    // Column k, just finished, joins the open group or starts a new one.
    auto groupColumn = [&](int32_t k, bool pivoted) {
      if (!pivoted || outOfStore) {
        closeGroup(k - 1);
        return;
      }
      if (gf != 0 && k - gf < kMaxCols) {
        int32_t kept = 0;
        for (int32_t p = iptru(k) + 2; p <= iptrl(k); ++p) kept += stamp[size_t(irnf(p))] == gen;
        const int64_t entries = gtotal + after(k), off = entries - int64_t(k - gf + 1) * kept;
        if (kept >= kMinRows && 8 * off <= entries) {
          gtotal = entries;
          ++gen;
          for (int32_t p = iptru(k) + 2; p <= iptrl(k); ++p)
            if (stamp[size_t(irnf(p))] == gen - 1) stamp[size_t(irnf(p))] = gen;
          common = kept;
          return;
        }
      }
      closeGroup(k - 1);
      gf = k;
      ++gen;
      for (int32_t p = iptru(k) + 2; p <= iptrl(k); ++p) stamp[size_t(irnf(p))] = gen;
      common = after(k);
      gtotal = after(k);
    };

    auto setupFull = [&]() {
      mfull = M - npiv;
      // Once out of storage the dense columns are no longer kept.
      topArea = outOfStore ? mfull
                           : std::max<int64_t>(int64_t(mfull) * nfull, int64_t(mfull) + nfull);
      fcol0 = int64_t(LFACT) - topArea;
      rowList = LFACT - mfull + 1;
      int32_t k = rowList, nxt = NP;
      for (int32_t i = 1; i <= M; ++i)
        if (ip(i) > 0) {
          irnf(k++) = i;
          ip(i) = ++nxt;
        }
      top = int32_t(std::max<int64_t>(fcol0, 0));
    };

    // Packs the L parts down when storage first runs out; U parts and dense
    // columns are given up and from then on only measured.
    auto packL = [&](int32_t kdone) {
      int32_t pos = 2;
      for (int32_t c = 1; c <= kdone; ++c) {
        const int32_t from = iptru(c) + 1, to = iptrl(c);
        const int32_t shift = from - (pos + 1);
        iptru(c) = pos;
        for (int32_t l = from; l <= to; ++l) {
          ++pos;
          fval(pos) = fval(l);
          irnf(pos) = irnf(l);
        }
        iptrl(c) = pos;
        const int32_t se = searchEnd(c);
        searchEnd(c) = se >= 0 ? se - shift : se + shift;
      }
      bottom = pos;
    };

    for (int32_t k = kfix + 1; k <= N; ++k) {
      const int32_t j = colOf(k);
      if (k == NP + 1) {
        setupFull();
        closeGroup(NP);
      }
      const int32_t cbeg = icolst(j), cend = j < N ? icolst(j + 1) : NE + 1;
      const int32_t cnt = cend - cbeg;
      int32_t listStart = top - cnt + 1;
      auto writeList = [&]() {
        listStart = top - cnt + 1;
        for (int32_t p = 0; p < cnt; ++p) irnf(listStart + p) = irn(cbeg + p);
      };
      if (listStart - bottom - 1 <= M) {
        if (!outOfStore) {
          outOfStore = true;
          info(1) = -3;
          packL(k - 1);
          if (k > NP) {
            // The row list of the full part moves to just below the top.
            topArea = mfull;
            fcol0 = LFACT - mfull;
            top = LFACT - mfull;
          }
          discarded = int64_t(LFACT) - (bottom + (LFACT - top) + cnt);
          listStart = top - cnt + 1;
        }
        if (listStart - bottom - 1 <= M) {
          int32_t nxt = k - 1;
          // Positions for the rows not pivoted, in the order of their IP.
          int32_t lo = 0;
          for (;;) {
            int32_t best = 0;
            for (int32_t i = 1; i <= M; ++i)
              if (ip(i) > lo && (best == 0 || ip(i) < ip(best))) best = i;
            if (best == 0) break;
            lo = ip(best);
            ip(best) = -(++nxt);
          }
          for (int32_t i = 1; i <= M; ++i) ip(i) = std::abs(ip(i));
          need = std::max<int64_t>(need, int64_t(bottom) + (LFACT - listStart + 1) + M + 1 + discarded);
          info(4) = int32_t(std::min<int64_t>(need, INT32_MAX));
          irnf(1) = info(6);
          irnf(2) = mfull;
          info(7) = mfull;
          fval(1) = drop;
          fval(2) = tol;
          RINFO = float(rinfo);
          return;
        }
      }
      writeList();
      // The gap between bottom and the list must exceed M positions.
      need = std::max<int64_t>(need, int64_t(bottom) + (LFACT - listStart + 1) + M + 1 + discarded);

      // Scatter.
      for (int32_t p = cbeg; p < cend; ++p) {
        const int32_t r = irn(p);
        if (mark(r) == -1) {
          info(1) = -4;
          info(4) = int32_t(std::min<int64_t>(need, INT32_MAX));
          return;
        }
        wrk(r) = a(p);
        mark(r) = -1;
      }
      // Depth-first search from the column's own rows. U list grows up from
      // bottom + 1, L list down from listStart - 1.
      int32_t nu = 0, nl = 0;
      {
        int32_t cur = 0;  // column being scanned, 0 = the root list
        int32_t rootPos = listStart;
        for (;;) {
          int32_t r = 0;
          if (cur == 0) {
            if (rootPos > top) break;
            r = irnf(rootPos++);
          } else {
            const int32_t e = std::abs(searchEnd(cur));
            if (nextPos(cur) > e) {
              // Column cur is finished: its pivot row joins the U list.
              const int32_t pr = irnf(iptru(cur) + 1);
              const int32_t parent = -mark(pr);
              mark(pr) = k;
              irnf(bottom + (++nu)) = pr;
              cur = parent == k ? 0 : parent;
              continue;
            }
            r = irnf(nextPos(cur)++);
          }
          if (mark(r) == k) continue;
          if (ip(r) > 0) {
            mark(r) = k;
            irnf(listStart - (++nl)) = r;
          } else {
            const int32_t pc = -ip(r);
            mark(r) = -(cur == 0 ? k : cur);
            nextPos(pc) = iptru(pc) + 2;
            cur = pc;
          }
        }
      }
      // Numerical solve in topological order (last finished first).
      bool lost = false;
      float* const w = wrk.ptr(1) - 1;
      for (int32_t t = nu; t >= 1;) {
        const int32_t pr = irnf(bottom + t);
        const int32_t pc = -ip(pr);
        const int32_t node = sn.of[pc];
        int32_t run = 1;
        if (node >= 0)
          while (t - run >= 1 && -ip(irnf(bottom + t - run)) == pc + run &&
                 sn.of[pc + run] == node)
            ++run;
        if (run >= 2) {
          // Columns pc to pc + run - 1 of one closed group, in that order:
          // each one's other entries at once, the common rows from the panel
          // afterwards (a column skipped as lost splits the run there).
          const Supernodes::Node& d = sn.nodes[size_t(node)];
          auto flush = [&](int32_t from, int32_t to) {
            if (to > from)
              sparse::panelUpdate(w, sn.rows.data() + d.rowAt, d.rows,
                                  sn.panel.data() + d.panelAt + int64_t(pc + from - d.f) * d.rows,
                                  d.rows, mus.data(), to - from);
          };
          int32_t first = 0;
          for (int32_t m = 0; m < run; ++m) {
            const int32_t q = pc + m, prq = irnf(bottom + t - m);
            if (!(std::fabs(w[prq]) >= drop)) {
              flush(first, m);
              first = m + 1;
              lost = true;
              continue;
            }
            const float mu = w[prq] * fval(iptru(q) + 1);
            w[prq] = -mu;
            mus[size_t(m - first)] = mu;
            const int64_t o1 = sn.otherAt[q], o2 = o1 + (after(q) - d.rows);
            for (int64_t o = o1; o < o2; ++o)
              w[sn.otherRow[size_t(o)]] -= mu * sn.otherVal[size_t(o)];
            rinfo += 2.0 * (iptrl(q) - iptru(q) - 1) + 1;
          }
          flush(first, run);
          t -= run;
          continue;
        }
        --t;
        if (!(std::fabs(wrk(pr)) >= drop)) {
          lost = true;
          continue;
        }
        const float mu = wrk(pr) * fval(iptru(pc) + 1);
        wrk(pr) = -mu;
        for (int32_t l = iptru(pc) + 2; l <= iptrl(pc); ++l) wrk(irnf(l)) -= mu * fval(l);
        rinfo += 2.0 * (iptrl(pc) - iptru(pc) - 1) + 1;
      }
      // Store U.
      int32_t uend = bottom;
      for (int32_t t = 1; t <= nu; ++t) {
        const int32_t pr = irnf(bottom + t);
        const float v = wrk(pr);
        wrk(pr) = 0.0f;
        if (drop > 0 && std::fabs(v) < drop) {
          ++info(6);
          lost = true;
          continue;
        }
        ++uend;
        irnf(uend) = -ip(pr);
        fval(uend) = v;
      }
      if (outOfStore) {
        discarded += uend - bottom;
        uend = bottom;
      }
      iptru(k) = uend;
      int32_t lend = uend;
      if (k > NP) {
        if (!outOfStore) {
          const int64_t c0 = fcol0 + int64_t(k - NP - 1) * mfull;
          for (int32_t i = 1; i <= mfull; ++i) {
            const int32_t r = irnf(rowList + i - 1);
            fval(c0 + i) = wrk(r);
            wrk(r) = 0.0f;
          }
        } else {
          for (int32_t i = 1; i <= mfull; ++i) wrk(irnf(LFACT - mfull + i)) = 0.0f;
        }
      } else {
        // L candidates: the unpivoted rows reached. They are copied from the
        // low end of their list, so that the copy, growing up from the U
        // part, never overtakes a row not yet read.
        float amax = 0.0f;
        int32_t nkeep = 0;
        for (int32_t t = nl; t >= 1; --t) {
          const int32_t r = irnf(listStart - t);
          const float v = wrk(r);
          if (drop > 0 && std::fabs(v) < drop) {
            wrk(r) = 0.0f;
            ++info(6);
            lost = true;
            continue;
          }
          ++nkeep;
          fval(uend + nkeep) = v;
          irnf(uend + nkeep) = r;
          wrk(r) = 0.0f;
          amax = std::max(amax, std::fabs(v));
        }
        int32_t win = 0;
        for (int32_t t = 1; t <= nkeep; ++t) {
          const float v = std::fabs(fval(uend + t));
          if (v >= u * amax && v > tol &&
              (win == 0 || ip(irnf(uend + t)) < ip(irnf(uend + win))))
            win = t;
        }
        if (win == 0) {
          if (drop > 0) info(6) += nkeep;
        } else {
          std::swap(fval(uend + 1), fval(uend + win));
          std::swap(irnf(uend + 1), irnf(uend + win));
          fval(uend + 1) = 1.0f / fval(uend + 1);
          ++info(5);
          ++npiv;
          rinfo += 1;
          ip(irnf(uend + 1)) = -k;
          lend = uend + nkeep;
        }
      }
      iptrl(k) = lend;
      searchEnd(k) = lend;
      bottom = lend;
      if (k <= NP) groupColumn(k, lend > uend);
      // Symmetric pruning of the earlier columns that reach this pivot row.
      if (!lost && !outOfStore && (k > NP || lend > uend)) {
        const int32_t prow = k <= NP ? irnf(uend + 1) : 0;
        for (int32_t e = lstart(k) + 1; e <= uend; ++e) {
          const int32_t pc = irnf(e);
          if (searchEnd(pc) < 0) continue;
          const int32_t l1 = iptru(pc) + 2, l2 = iptrl(pc);
          if (k <= NP) {
            bool has = false;
            for (int32_t l = l1; l <= l2 && !has; ++l) has = irnf(l) == prow;
            if (!has) continue;
          }
          int32_t lo = l1, hi = l2;
          for (;;) {
            while (lo <= hi && ip(irnf(lo)) < 0) ++lo;
            while (hi >= lo && ip(irnf(hi)) > 0) --hi;
            if (lo >= hi) break;
            std::swap(irnf(lo), irnf(hi));
            std::swap(fval(lo), fval(hi));
          }
          searchEnd(pc) = -(lo - 1);
        }
      }
    }
    if (NP == N) {
      // The rows never pivoted are listed behind the factors: when that list
      // does not fit, the storage has run out.
      if (!outOfStore && int64_t(iptrl(N)) + (M - npiv) > LFACT) info(1) = -3;
      setupFull();
    }
    // Row positions.
    if (info(5) == std::min(M, N)) {
      for (int32_t i = 1; i <= M; ++i) ip(i) = std::abs(ip(i));
    } else {
      int32_t nxt = NP;
      for (int32_t i = 1; i <= M; ++i) ip(i) = ip(i) < 0 ? -ip(i) : ++nxt;
    }
    irnf(1) = info(6);
    irnf(2) = mfull;
    info(7) = mfull;
    fval(1) = drop;
    fval(2) = tol;
    need = std::max<int64_t>(
        need, int64_t(iptrl(N)) + std::max<int64_t>(int64_t(mfull) * nfull, int64_t(mfull) + nfull));
    info(4) = int32_t(std::min<int64_t>(need + (outOfStore ? discarded : 0), INT32_MAX));
    if (info(1) == -3) {
      RINFO = float(rinfo);
      return;
    }
    // The dense columns and the row list move down behind the sparse part.
    const int32_t base = iptrl(N);
    const int64_t nd = int64_t(mfull) * nfull;
    for (int64_t t = 1; t <= nd; ++t) fval(base + t) = fval(fcol0 + t);
    for (int32_t i = 1; i <= mfull; ++i) irnf(base + i) = irnf(rowList + i - 1);
  }

  if (mfull > 0 && nfull > 0) {
    const int32_t base = iptrl(N);
    const int32_t rank = denseFactorise(mfull, nfull, fval.ptr(base + 1), tol,
                                        irnf.ptr(base + mfull + 1), icntl(5));
    info(5) += rank;
    for (int32_t k = 1; k <= std::min(mfull, nfull); ++k)
      rinfo += 2.0 * double(mfull - k) * double(nfull - k) + double(mfull - k) + 1.0;
  }
  if (info(5) < std::min(M, N)) info(1) = 1;
  RINFO = float(rinfo);
}

}  // namespace novek
