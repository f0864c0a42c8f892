// Test matrices for the sparse solvers: square matrices as (value, row,
// column) triplets counting from 1, generated deterministically from a seed.
// Shared by the tests and the benchmarks of both sparse solver families.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <vector>

namespace novek::sparsetest {

// N values in [-0.5, 0.5) from a small linear congruential sequence.
inline std::vector<float> lcgValues(size_t n, uint32_t seed) {
  std::vector<float> v(n);
  for (float& x : v) {
    seed = seed * 1664525u + 1013904223u;
    x = float(seed >> 8) / float(1u << 24) - 0.5f;
  }
  return v;
}

struct Triplets {
  int32_t n = 0;
  std::vector<float> a;
  std::vector<int32_t> irn, jcn;  // 1-based
  int32_t ne() const { return int32_t(a.size()); }
  void add(int32_t i, int32_t j, float v) {
    irn.push_back(i);
    jcn.push_back(j);
    a.push_back(v);
  }
};

// Small deterministic generator (splitmix64), identical on every platform.
class Rng {
 public:
  explicit Rng(uint64_t seed) : s_(seed) {}
  uint64_t next() {
    uint64_t z = (s_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // Uniform in [0, 1).
  double uniform() { return double(next() >> 11) * (1.0 / 9007199254740992.0); }
  double uniform(double lo, double hi) { return lo + (hi - lo) * uniform(); }
  // Uniform integer in [lo, hi].
  int32_t range(int32_t lo, int32_t hi) {
    return lo + int32_t(next() % uint64_t(int64_t(hi) - lo + 1));
  }
  double sign() { return (next() & 1) ? 1.0 : -1.0; }

 private:
  uint64_t s_;
};

inline std::vector<int32_t> randomPermutation(int32_t n, Rng& r) {
  std::vector<int32_t> p(n);
  std::iota(p.begin(), p.end(), 1);
  for (int32_t i = n - 1; i > 0; --i) std::swap(p[i], p[r.range(0, i)]);
  return p;
}

// Distinct random rows of one column, the diagonal excluded.
inline void pickRows(int32_t n, int32_t j, int32_t count, Rng& r,
                     std::vector<int32_t>& rows, int32_t lo = 1, int32_t hi = 0) {
  if (hi == 0) hi = n;
  rows.clear();
  const int32_t avail = hi - lo + 1 - ((j >= lo && j <= hi) ? 1 : 0);
  count = std::min(count, avail);
  while (int32_t(rows.size()) < count) {
    const int32_t i = r.range(lo, hi);
    if (i == j || std::find(rows.begin(), rows.end(), i) != rows.end()) continue;
    rows.push_back(i);
  }
}

// Diagonally dominant (by columns) random matrix with about perCol entries
// in each column, shuffled entry order.
inline Triplets diagDominant(int32_t n, int32_t perCol, uint64_t seed) {
  Rng r(seed);
  Triplets t;
  t.n = n;
  std::vector<int32_t> rows;
  for (int32_t j = 1; j <= n; ++j) {
    pickRows(n, j, perCol - 1, r, rows);
    double sum = 0;
    for (int32_t i : rows) {
      const double v = r.sign() * r.uniform(0.1, 1.0);
      sum += std::fabs(v);
      t.add(i, j, float(v));
    }
    t.add(j, j, float(r.sign() * (sum + r.uniform(0.5, 1.5))));
  }
  return t;
}

// A block upper triangular matrix with diagonal blocks of random orders from
// 1 to maxBlock (runs of 1x1 blocks included), coupling entries above the
// blocks, then hidden by random row and column permutations.
inline Triplets plantedBlocks(int32_t n, int32_t maxBlock, int32_t perCol, uint64_t seed) {
  Rng r(seed);
  Triplets t;
  t.n = n;
  std::vector<int32_t> rows;
  int32_t j1 = 1;
  while (j1 <= n) {
    const int32_t nb = std::min(n - j1 + 1, (r.uniform() < 0.3) ? 1 : r.range(1, maxBlock));
    const int32_t j2 = j1 + nb - 1;
    for (int32_t j = j1; j <= j2; ++j) {
      pickRows(n, j, std::min(perCol - 1, nb - 1), r, rows, j1, j2);
      double sum = 0;
      for (int32_t i : rows) {
        const double v = r.sign() * r.uniform(0.1, 1.0);
        sum += std::fabs(v);
        t.add(i, j, float(v));
      }
      t.add(j, j, float(r.sign() * (sum + r.uniform(0.5, 1.5))));
      if (j1 > 1) {
        pickRows(n, j, r.range(0, 3), r, rows, 1, j1 - 1);
        for (int32_t i : rows) t.add(i, j, float(r.sign() * r.uniform(0.1, 2.0)));
      }
    }
    j1 = j2 + 1;
  }
  const std::vector<int32_t> pr = randomPermutation(n, r), pc = randomPermutation(n, r);
  for (int32_t k = 0; k < t.ne(); ++k) {
    t.irn[k] = pr[t.irn[k] - 1];
    t.jcn[k] = pc[t.jcn[k] - 1];
  }
  return t;
}

// Rows and columns scaled by random powers of ten, so that the magnitudes
// range over about 1e-6 to 1e6.
inline Triplets wideMagnitudes(Triplets t, uint64_t seed) {
  Rng r(seed);
  std::vector<double> rs(t.n), cs(t.n);
  for (auto& s : rs) s = std::pow(10.0, r.uniform(-3.0, 3.0));
  for (auto& s : cs) s = std::pow(10.0, r.uniform(-3.0, 3.0));
  for (int32_t k = 0; k < t.ne(); ++k)
    t.a[k] = float(t.a[k] * rs[t.irn[k] - 1] * cs[t.jcn[k] - 1]);
  return t;
}

// The same pattern and entry order with new values: each value is multiplied
// by a random factor in [1 - spread, 1 + spread].
inline Triplets newValues(Triplets t, double spread, uint64_t seed) {
  Rng r(seed);
  for (float& v : t.a) v = float(v * r.uniform(1.0 - spread, 1.0 + spread));
  return t;
}

// Moves entries to random positions in the list (the pattern is unchanged).
inline void shuffleEntries(Triplets& t, uint64_t seed) {
  Rng r(seed);
  for (int32_t k = t.ne() - 1; k > 0; --k) {
    const int32_t m = r.range(0, k);
    std::swap(t.a[k], t.a[m]);
    std::swap(t.irn[k], t.irn[m]);
    std::swap(t.jcn[k], t.jcn[m]);
  }
}

// T with the entries generated twice at one position summed into one,
// the entries shuffled (seed SHUFFLE) and the structure hidden behind
// random row and column permutations drawn from R.
inline Triplets summedAndScrambled(const Triplets& t, uint64_t shuffle, Rng& r) {
  const int32_t n = t.n;
  std::vector<int64_t> key(t.ne());
  for (int32_t k = 0; k < t.ne(); ++k) key[k] = int64_t(t.jcn[k]) * (n + 1) + t.irn[k];
  std::vector<int32_t> ord(t.ne());
  std::iota(ord.begin(), ord.end(), 0);
  std::sort(ord.begin(), ord.end(), [&](int32_t x, int32_t y) { return key[x] < key[y]; });
  Triplets u;
  u.n = n;
  for (int32_t k = 0; k < int32_t(ord.size()); ++k) {
    const int32_t e = ord[k];
    if (k > 0 && key[e] == key[ord[k - 1]]) {
      u.a.back() += t.a[e];
      continue;
    }
    u.add(t.irn[e], t.jcn[e], t.a[e]);
  }
  shuffleEntries(u, shuffle);
  const std::vector<int32_t> pr = randomPermutation(n, r), pc = randomPermutation(n, r);
  for (int32_t k = 0; k < u.ne(); ++k) {
    u.irn[k] = pr[u.irn[k] - 1];
    u.jcn[k] = pc[u.jcn[k] - 1];
  }
  return u;
}

// A matrix shaped like the left-hand side of a linearised general-equilibrium
// model: regional blocks of behavioural equations (sparse, strongly coupled,
// not diagonally dominant) linked by trade equations to the neighbouring
// regions, per region a chain of identities (unit coefficients defining one
// variable from others: triangular structure), and a few market-clearing
// rows and world-price columns that touch many regions. About perColMin to
// perColMax entries in each column; structure hidden by permutations.
inline Triplets cgeLike(int32_t n, int32_t perColMin, int32_t perColMax, uint64_t seed) {
  Rng r(seed);
  Triplets t;
  t.n = n;
  const int32_t regionSize = 60;  // 40 behavioural + 20 identity variables
  const int32_t nRegions = std::max<int32_t>(1, n / regionSize);
  const int32_t nGlobal = std::min<int32_t>(20, std::max<int32_t>(1, n / 2000));
  const int32_t nLocal = n - nGlobal;
  // Region of local variable v (1..nLocal), its range, and its kind.
  auto regionOf = [&](int32_t v) { return std::min((v - 1) / regionSize, nRegions - 1); };
  auto lo = [&](int32_t g) { return g * regionSize + 1; };
  auto hi = [&](int32_t g) { return g == nRegions - 1 ? nLocal : (g + 1) * regionSize; };
  auto behaviouralEnd = [&](int32_t g) { return std::min(hi(g), lo(g) + (hi(g) - lo(g) + 1) * 2 / 3); };
  std::vector<int32_t> rows;
  for (int32_t j = 1; j <= nLocal; ++j) {
    const int32_t g = regionOf(j);
    const int32_t l = lo(g), h = hi(g), be = behaviouralEnd(g);
    const int32_t total = r.range(perColMin, perColMax);
    if (j <= be) {
      // Behavioural column: entries in the region's behavioural and identity
      // rows, a few trade links to the neighbouring regions.
      const int32_t inRegion = std::max(1, total - 3);
      pickRows(n, j, inRegion - 1, r, rows, l, h);
      double sum = 0;
      for (int32_t i : rows) {
        const double v = r.sign() * std::pow(10.0, r.uniform(-2.0, 0.3));
        sum += std::fabs(v);
        t.add(i, j, float(v));
      }
      t.add(j, j, float(r.sign() * (0.5 * sum + r.uniform(0.2, 1.0))));
      for (int32_t k = 0; k < total - inRegion; ++k) {
        const int32_t gn = g + ((r.next() & 1) ? 1 : -1);
        if (gn < 0 || gn >= nRegions) continue;
        t.add(r.range(lo(gn), behaviouralEnd(gn)), j,
              float(r.sign() * std::pow(10.0, r.uniform(-3.0, -1.0))));
      }
    } else {
      // Identity column: unit diagonal, coefficients in earlier identity
      // rows and in behavioural rows of the region.
      t.add(j, j, 1.0f);
      for (int32_t k = 1; k < total; ++k) {
        const int32_t i = (r.uniform() < 0.3 && j > be + 1) ? r.range(be + 1, j - 1) : r.range(l, be);
        if (i != j) t.add(i, j, float(r.sign() * r.uniform(0.01, 0.5)));
      }
    }
  }
  // World prices (global columns) appear in many rows; market clearing
  // (global rows) sums over many variables.
  for (int32_t g = 1; g <= nGlobal; ++g) {
    const int32_t v = nLocal + g;
    t.add(v, v, float(r.sign() * r.uniform(1.0, 2.0)));
    const int32_t cnt = std::min<int32_t>(nLocal, std::max<int32_t>(perColMax, n / 200));
    for (int32_t k = 0; k < cnt; ++k) {
      t.add(r.range(1, nLocal), v, float(r.sign() * r.uniform(0.001, 0.01)));
      t.add(v, r.range(1, nLocal), float(r.sign() * r.uniform(0.001, 0.01)));
    }
  }
  // The same position may have been generated twice: sum such entries.
  return summedAndScrambled(t, seed ^ 0x5bd1e995ull, r);
}

// A left-hand side with heavy fill, shaped like a multi-region model with
// input-output detail: every region holds `regionSize` variables coupled
// among themselves through input-output shares (entries spread over the
// whole region, so a region's block fills in almost completely), each
// region trades with its neighbours along a chain (links into the matching
// rows of the regions on both sides, so the whole matrix is one strongly
// connected block of band-like shape), and a few price-index rows and
// columns sum over a tenth of all variables. Not diagonally dominant, so
// the pivoting matters; duplicates summed; rows and columns scrambled.
inline Triplets fillHeavyCge(int32_t n, int32_t regionSize, uint64_t seed) {
  Rng r(seed);
  Triplets t;
  t.n = n;
  const int32_t nGlobal = std::min<int32_t>(6, std::max<int32_t>(1, n / 5000));
  const int32_t nLocal = n - nGlobal;
  const int32_t size = std::max<int32_t>(2, std::min(regionSize, nLocal));
  const int32_t nRegions = std::max<int32_t>(1, nLocal / size);
  auto lo = [&](int32_t g) { return g * size + 1; };
  auto hi = [&](int32_t g) { return g == nRegions - 1 ? nLocal : (g + 1) * size; };
  std::vector<int32_t> rows;
  for (int32_t j = 1; j <= nLocal; ++j) {
    const int32_t g = std::min((j - 1) / size, nRegions - 1);
    const int32_t l = lo(g), h = hi(g);
    // Input-output shares: 6 to 10 other rows of the region.
    pickRows(n, j, r.range(6, 10), r, rows, l, h);
    double sum = 0;
    for (int32_t i : rows) {
      const double v = r.sign() * std::pow(10.0, r.uniform(-2.0, 0.0));
      sum += std::fabs(v);
      t.add(i, j, float(v));
    }
    t.add(j, j, float(r.sign() * (0.4 * sum + r.uniform(0.1, 1.0))));
    // Trade with both neighbours: rows near the same offset in their regions.
    for (int32_t side = -1; side <= 1; side += 2) {
      const int32_t gn = g + side;
      if (gn < 0 || gn >= nRegions) continue;
      const int32_t off = j - l;
      for (int32_t k = 0; k < 2; ++k) {
        const int32_t i = std::min(hi(gn), lo(gn) + std::max(0, off + r.range(-size / 8, size / 8)));
        t.add(i, j, float(r.sign() * std::pow(10.0, r.uniform(-2.0, -0.5))));
      }
    }
  }
  // Price indices: dense rows and columns over a tenth of the variables.
  for (int32_t g = 1; g <= nGlobal; ++g) {
    const int32_t v = nLocal + g;
    t.add(v, v, float(r.sign() * r.uniform(1.0, 2.0)));
    const int32_t cnt = std::max<int32_t>(1, nLocal / 10);
    for (int32_t k = 0; k < cnt; ++k) {
      t.add(v, r.range(1, nLocal), float(r.uniform(0.001, 0.05)));
      t.add(r.range(1, nLocal), v, float(r.sign() * r.uniform(0.001, 0.05)));
    }
  }
  // Sum entries generated twice at one position, then scramble.
  return summedAndScrambled(t, seed ^ 0x2545f4914f6cdd1dull, r);
}

// y = A x (or A^T x) in double precision.
inline std::vector<double> multiply(const Triplets& t, const std::vector<double>& x,
                                    bool trans = false) {
  std::vector<double> y(t.n, 0.0);
  for (int32_t k = 0; k < t.ne(); ++k) {
    const int32_t i = t.irn[k], j = t.jcn[k];
    if (i < 1 || i > t.n || j < 1 || j > t.n) continue;
    if (trans)
      y[j - 1] += double(t.a[k]) * x[i - 1];
    else
      y[i - 1] += double(t.a[k]) * x[j - 1];
  }
  return y;
}

// Scaled residual max_i |b - A x|_i / (|A| |x| + |b|)_i.
inline double scaledResidual(const Triplets& t, const std::vector<double>& x,
                             const std::vector<double>& b, bool trans = false) {
  std::vector<double> r(b), d(t.n, 0.0);
  for (int32_t i = 0; i < t.n; ++i) d[i] = std::fabs(b[i]);
  for (int32_t k = 0; k < t.ne(); ++k) {
    int32_t i = t.irn[k], j = t.jcn[k];
    if (i < 1 || i > t.n || j < 1 || j > t.n) continue;
    if (trans) std::swap(i, j);
    r[i - 1] -= double(t.a[k]) * x[j - 1];
    d[i - 1] += std::fabs(double(t.a[k]) * x[j - 1]);
  }
  double w = 0;
  for (int32_t i = 0; i < t.n; ++i)
    if (d[i] > 0) w = std::max(w, std::fabs(r[i]) / d[i]);
  return w;
}

}  // namespace novek::sparsetest
