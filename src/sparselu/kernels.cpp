// The inner loops of kernels.h. The 16-lane forms are compiled for 512-bit
// vectors only here and are called only when the processor has them. A
// multiply and an add are never fused (no contraction in this build), and
// lanes whose entry is not updated are stored unchanged.
#include "sparselu/kernels.h"

#include <immintrin.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <vector>

namespace novek::sparse {

namespace {

// The most marked rows that updateMarked compares each row with.
constexpr int32_t kFewMarked = 8;

// -1 not decided yet, 0 plain forms, 1 16-lane forms, 2 8-lane forms (for
// the kernels that have them; the others take their plain forms).
std::atomic<int> wideState{-1};
std::atomic<bool> tablesOn{true};
std::atomic<int32_t> tablesMost{0};

int processorVectors() {
#if defined(__x86_64__) && defined(__GNUC__)
  __builtin_cpu_init();
  if (__builtin_cpu_supports("avx512f")) return 1;
  if (__builtin_cpu_supports("avx2")) return 2;
#endif
  return 0;
}

int vectorState() {
  int s = wideState.load(std::memory_order_relaxed);
  if (s < 0) {
    s = processorVectors();
    wideState.store(s, std::memory_order_relaxed);
  }
  return s;
}

int32_t firstEqualPlain(const int32_t* v, int32_t n, int32_t x) {
  int32_t t = 0;
  // Blocks of 16 without an early exit, then the block holding x one by one.
  for (; t + 16 <= n; t += 16) {
    int hit = 0;
    for (int32_t u = 0; u < 16; ++u) hit |= int(v[t + u] == x);
    if (hit) break;
  }
  for (; t < n; ++t)
    if (v[t] == x) return t;
  return n;
}

int32_t updateMarkedPlain(const int32_t* rows, float* vals, int32_t cnt, const int32_t* marks,
                          const float* byRow, float mult, int32_t nother, int32_t* met) {
  int32_t present = 0;
  for (int32_t t = 0; t < cnt; ++t) {
    const int32_t mk = marks[rows[t] - 1];
    if (mk > 0) {
      vals[t] += mult * byRow[rows[t] - 1];
      met[present] = mk;
      if (++present == nother) break;
    }
  }
  return present;
}

// The plain form, for R columns at a time, their multipliers in registers.
template <int R>
void panelUpdateBy(float* w, const int32_t* rows, int32_t nrows, const float* panel, int64_t ld,
                   const float* mu) {
  float m[R];
  for (int t = 0; t < R; ++t) m[t] = mu[t];
  for (int32_t i = 0; i < nrows; ++i) {
    float x = w[rows[i]];
    for (int t = 0; t < R; ++t) x -= m[t] * panel[t * ld + i];
    w[rows[i]] = x;
  }
}

void panelUpdatePlain(float* w, const int32_t* rows, int32_t nrows, const float* panel,
                      int64_t ld, const float* mu, int32_t count) {
  for (; count >= 8; count -= 8, panel += 8 * ld, mu += 8)
    panelUpdateBy<8>(w, rows, nrows, panel, ld, mu);
  switch (count) {
    case 7: return panelUpdateBy<7>(w, rows, nrows, panel, ld, mu);
    case 6: return panelUpdateBy<6>(w, rows, nrows, panel, ld, mu);
    case 5: return panelUpdateBy<5>(w, rows, nrows, panel, ld, mu);
    case 4: return panelUpdateBy<4>(w, rows, nrows, panel, ld, mu);
    case 3: return panelUpdateBy<3>(w, rows, nrows, panel, ld, mu);
    case 2: return panelUpdateBy<2>(w, rows, nrows, panel, ld, mu);
    case 1: return panelUpdateBy<1>(w, rows, nrows, panel, ld, mu);
    default: return;
  }
}

void triangleRunPlain(float* y, int32_t n, const float* const* rows, const uint8_t* const* has,
                      const float* recip, float* mu, int32_t count) {
  for (int32_t t = 0; t < count; ++t) {
    const float m = y[t] * recip[t];
    mu[t] = m;
    y[t] = 0.0f;
    const bool fin = std::isfinite(m);
    for (int32_t j = 0; j < n - t - 1; ++j)
      if (fin || has[t][j]) y[t + 1 + j] -= m * rows[t][j];
  }
}

#if defined(__x86_64__) && defined(__GNUC__)
#define NOVEK_WIDE __attribute__((target("avx512f")))

NOVEK_WIDE int32_t firstEqualWide(const int32_t* v, int32_t n, int32_t x) {
  const __m512i key = _mm512_set1_epi32(x);
  int32_t t = 0;
  for (; t + 64 <= n; t += 64) {
    const __mmask16 m0 = _mm512_cmpeq_epi32_mask(_mm512_loadu_si512(v + t), key);
    const __mmask16 m1 = _mm512_cmpeq_epi32_mask(_mm512_loadu_si512(v + t + 16), key);
    const __mmask16 m2 = _mm512_cmpeq_epi32_mask(_mm512_loadu_si512(v + t + 32), key);
    const __mmask16 m3 = _mm512_cmpeq_epi32_mask(_mm512_loadu_si512(v + t + 48), key);
    if ((m0 | m1 | m2 | m3) == 0) continue;
    if (m0) return t + __builtin_ctz(m0);
    if (m1) return t + 16 + __builtin_ctz(m1);
    if (m2) return t + 32 + __builtin_ctz(m2);
    return t + 48 + __builtin_ctz(m3);
  }
  for (; t < n; t += 16) {
    const int32_t left = n - t;
    const __mmask16 in = left >= 16 ? __mmask16(0xffff) : __mmask16((1u << left) - 1);
    const __mmask16 m =
        _mm512_mask_cmpeq_epi32_mask(in, _mm512_maskz_loadu_epi32(in, v + t), key);
    if (m) return t + __builtin_ctz(m);
  }
  return n;
}

NOVEK_WIDE int32_t updateMarkedWide(const int32_t* rows, float* vals, int32_t cnt,
                                    const int32_t* marks, const float* byRow, float mult,
                                    int32_t nother, int32_t* met) {
  const __m512 vm = _mm512_set1_ps(mult);
  const __m512i zero = _mm512_setzero_si512();
  const int32_t* mbase = marks - 1;  // mbase[row] = marks[row - 1]
  int32_t present = 0;
  for (int32_t t = 0; t < cnt; t += 16) {
    const int32_t left = cnt - t;
    const __mmask16 in = left >= 16 ? __mmask16(0xffff) : __mmask16((1u << left) - 1);
    const __m512i r = _mm512_maskz_loadu_epi32(in, rows + t);
    const __m512i mk = _mm512_mask_i32gather_epi32(zero, in, r, mbase, 4);
    const __mmask16 hit = _mm512_mask_cmpgt_epi32_mask(in, mk, zero);
    if (!hit) continue;
    const __m512 g = _mm512_mask_i32gather_ps(_mm512_setzero_ps(), hit, r, byRow - 1, 4);
    const __m512 v = _mm512_maskz_loadu_ps(hit, vals + t);
    _mm512_mask_storeu_ps(vals + t, hit, _mm512_add_ps(v, _mm512_mul_ps(vm, g)));
    _mm512_storeu_si512(met + present, _mm512_maskz_compress_epi32(hit, mk));
    present += __builtin_popcount(unsigned(hit));
    if (present >= nother) break;
  }
  return present;
}

// K blocks of sixteen rows from row i: their values gathered once, every
// column's update applied in turn, scattered back once. The K chains run
// side by side, and the processor overlaps their multiplies and
// subtractions; each lane still takes its updates one after the other, in
// column order.
template <int K>
NOVEK_WIDE __attribute__((always_inline)) inline void panelBlocks(float* w, const int32_t* rows, int32_t i, const float* panel, int64_t ld,
                                   const float* mu, int32_t count) {
  __m512i r[K];
  __m512 x[K];
#pragma GCC unroll 4
  for (int k = 0; k < K; ++k) {
    r[k] = _mm512_loadu_si512(rows + i + 16 * k);
    x[k] = _mm512_mask_i32gather_ps(_mm512_setzero_ps(), __mmask16(0xffff), r[k], w, 4);
  }
  const float* p = panel + i;
  for (int32_t t = 0; t < count; ++t, p += ld) {
    const __m512 m = _mm512_set1_ps(mu[t]);
#pragma GCC unroll 4
    for (int k = 0; k < K; ++k) x[k] = _mm512_sub_ps(x[k], _mm512_mul_ps(m, _mm512_loadu_ps(p + 16 * k)));
  }
#pragma GCC unroll 4
  for (int k = 0; k < K; ++k) _mm512_i32scatter_ps(w, r[k], x[k], 4);
}

// Blocks of 64 and 32 rows as four and two chains, the rest sixteen rows
// at a time.
NOVEK_WIDE void panelUpdateWide(float* w, const int32_t* rows, int32_t nrows, const float* panel,
                                int64_t ld, const float* mu, int32_t count) {
  int32_t i = 0;
  for (; i + 64 <= nrows; i += 64) panelBlocks<4>(w, rows, i, panel, ld, mu, count);
  for (; i + 32 <= nrows; i += 32) panelBlocks<2>(w, rows, i, panel, ld, mu, count);
  for (; i < nrows; i += 16) {
    const int32_t left = nrows - i;
    const __mmask16 in = left >= 16 ? __mmask16(0xffff) : __mmask16((1u << left) - 1);
    const __m512i r = _mm512_maskz_loadu_epi32(in, rows + i);
    __m512 x = _mm512_mask_i32gather_ps(_mm512_setzero_ps(), in, r, w, 4);
    const float* p = panel + i;
    for (int32_t t = 0; t < count; ++t, p += ld)
      x = _mm512_sub_ps(x, _mm512_mul_ps(_mm512_set1_ps(mu[t]), _mm512_maskz_loadu_ps(in, p)));
    _mm512_mask_i32scatter_ps(w, in, r, x, 4);
  }
}

// The lanes j of `in` with has[j] set (only after a multiplier that is not
// finite).
inline __mmask16 entriesAt(const uint8_t* has, __mmask16 in) {
  unsigned m = 0;
  for (int j = 0; j < 16; ++j)
    if (((in >> j) & 1) && has[j]) m |= 1u << j;
  return __mmask16(m);
}

// Sixteen columns at a time: their own pivot rows stay in one register,
// each column's multiplier taken from its lane; every row after them then
// takes the sixteen columns in turn.
NOVEK_WIDE void triangleRunWide(float* y, int32_t n, const float* const* rows,
                                const uint8_t* const* has, const float* recip, float* mu,
                                int32_t count) {
  for (int32_t c0 = 0; c0 < count; c0 += 16) {
    const int32_t cn = std::min(16, count - c0), nv = std::min(16, n - c0);
    const __mmask16 valid = __mmask16((1u << nv) - 1);
    __m512 x = _mm512_maskz_loadu_ps(valid, y + c0);
    bool allFinite = true;
    for (int32_t t = 0; t < cn; ++t) {
      const float m =
          _mm512_cvtss_f32(_mm512_maskz_permutexvar_ps(__mmask16(1), _mm512_set1_epi32(t), x)) *
          recip[c0 + t];
      mu[c0 + t] = m;
      // Lanes after t: row t's values start at lane t + 1.
      __mmask16 lanes = __mmask16(valid & ~((2u << t) - 1));
      const bool fin = std::isfinite(m);
      allFinite = allFinite && fin;
      if (!fin) lanes = entriesAt(has[c0 + t] - (t + 1), lanes);
      const __m512 v = _mm512_maskz_loadu_ps(lanes, rows[c0 + t] - (t + 1));
      x = _mm512_mask_sub_ps(x, lanes, x, _mm512_mul_ps(_mm512_set1_ps(m), v));
    }
    x = _mm512_maskz_mov_ps(__mmask16(valid & ~((1u << cn) - 1)), x);
    _mm512_mask_storeu_ps(y + c0, valid, x);
    // The rows after these sixteen lanes.
    for (int32_t i = c0 + 16; i < n; i += 16) {
      const __mmask16 in = n - i >= 16 ? __mmask16(0xffff) : __mmask16((1u << (n - i)) - 1);
      __m512 z = _mm512_maskz_loadu_ps(in, y + i);
      for (int32_t t = 0; t < cn; ++t) {
        const int32_t a = c0 + t;
        const __mmask16 lanes = allFinite || std::isfinite(mu[a]) ? in : entriesAt(has[a] + (i - a - 1), in);
        z = _mm512_mask_sub_ps(z, lanes, z,
                               _mm512_mul_ps(_mm512_set1_ps(mu[a]), _mm512_maskz_loadu_ps(lanes, rows[a] + (i - a - 1))));
      }
      _mm512_mask_storeu_ps(y + i, in, z);
    }
  }
}


// The 8-lane forms, for processors with 256-bit vectors but not 512-bit
// ones. They only find the entries faster: each entry found is updated by
// the same scalar multiply and add as in the plain form, and no other
// arithmetic is done.
#define NOVEK_EIGHT __attribute__((target("avx2")))

NOVEK_EIGHT inline unsigned laneBits(__m256i eq) {
  return unsigned(_mm256_movemask_ps(_mm256_castsi256_ps(eq)));
}

NOVEK_EIGHT int32_t firstEqualEight(const int32_t* v, int32_t n, int32_t x) {
  const __m256i key = _mm256_set1_epi32(x);
  int32_t t = 0;
  for (; t + 32 <= n; t += 32) {
    const __m256i e0 = _mm256_cmpeq_epi32(_mm256_loadu_si256((const __m256i*)(v + t)), key);
    const __m256i e1 = _mm256_cmpeq_epi32(_mm256_loadu_si256((const __m256i*)(v + t + 8)), key);
    const __m256i e2 = _mm256_cmpeq_epi32(_mm256_loadu_si256((const __m256i*)(v + t + 16)), key);
    const __m256i e3 = _mm256_cmpeq_epi32(_mm256_loadu_si256((const __m256i*)(v + t + 24)), key);
    const __m256i any = _mm256_or_si256(_mm256_or_si256(e0, e1), _mm256_or_si256(e2, e3));
    if (_mm256_testz_si256(any, any)) continue;
    if (const unsigned m = laneBits(e0)) return t + __builtin_ctz(m);
    if (const unsigned m = laneBits(e1)) return t + 8 + __builtin_ctz(m);
    if (const unsigned m = laneBits(e2)) return t + 16 + __builtin_ctz(m);
    return t + 24 + __builtin_ctz(laneBits(e3));
  }
  for (; t + 8 <= n; t += 8) {
    const unsigned m =
        laneBits(_mm256_cmpeq_epi32(_mm256_loadu_si256((const __m256i*)(v + t)), key));
    if (m) return t + __builtin_ctz(m);
  }
  for (; t < n; ++t)
    if (v[t] == x) return t;
  return n;
}

// The entries of lanes m of block t that are marked, as in the plain form;
// true once all `nother` have been met.
inline bool takeMarked(const int32_t* rows, float* vals, int32_t t, unsigned m,
                       const int32_t* marks, const float* byRow, float mult, int32_t nother,
                       int32_t* met, int32_t& present) {
  for (; m != 0; m &= m - 1) {
    const int32_t s = t + __builtin_ctz(m);
    const int32_t mk = marks[rows[s] - 1];
    vals[s] += mult * byRow[rows[s] - 1];
    met[present] = mk;
    if (++present == nother) return true;
  }
  return false;
}

// The marks of eight rows at a time, gathered; the lanes marked taken in
// storage order.
NOVEK_EIGHT int32_t updateMarkedEight(const int32_t* rows, float* vals, int32_t cnt,
                                      const int32_t* marks, const float* byRow, float mult,
                                      int32_t nother, int32_t* met) {
  const int32_t* mbase = marks - 1;  // mbase[row] = marks[row - 1]
  const __m256i zero = _mm256_setzero_si256();
  int32_t present = 0, t = 0;
  for (; t + 8 <= cnt; t += 8) {
    const __m256i r = _mm256_loadu_si256((const __m256i*)(rows + t));
    const __m256i mk = _mm256_i32gather_epi32(mbase, r, 4);
    const unsigned m = laneBits(_mm256_cmpgt_epi32(mk, zero));
    if (m && takeMarked(rows, vals, t, m, marks, byRow, mult, nother, met, present))
      return present;
  }
  // The rows left over, one by one.
  return present + updateMarkedPlain(rows + t, vals + t, cnt - t, marks, byRow, mult, nother - present,
                                     met + present);
}

// For a few marked rows: each block of eight rows compared with every one
// of them, the marks read only where one is met.
NOVEK_EIGHT int32_t updateFewEight(const int32_t* rows, float* vals, int32_t cnt,
                                   const int32_t* marks, const float* byRow, float mult,
                                   int32_t nother, int32_t* met, const int32_t* markedRows) {
  __m256i key[kFewMarked];
  for (int32_t k = 0; k < nother; ++k) key[k] = _mm256_set1_epi32(markedRows[k]);
  int32_t present = 0, t = 0;
  for (; t + 8 <= cnt; t += 8) {
    const __m256i r = _mm256_loadu_si256((const __m256i*)(rows + t));
    __m256i eq = _mm256_cmpeq_epi32(r, key[0]);
    for (int32_t k = 1; k < nother; ++k) eq = _mm256_or_si256(eq, _mm256_cmpeq_epi32(r, key[k]));
    if (_mm256_testz_si256(eq, eq)) continue;
    if (takeMarked(rows, vals, t, laneBits(eq), marks, byRow, mult, nother, met, present))
      return present;
  }
  // The rows left over, one by one.
  return present + updateMarkedPlain(rows + t, vals + t, cnt - t, marks, byRow, mult, nother - present,
                                     met + present);
}
#endif

}  // namespace

bool wideKernels() { return vectorState() == 1; }

bool vectorKernels() { return vectorState() != 0; }

void useWideKernels(bool on) { wideState.store(on ? processorVectors() : 0); }

bool columnTables() { return tablesOn.load(std::memory_order_relaxed); }
void useColumnTables(bool on) { tablesOn.store(on); }
int32_t columnTablesMost() { return tablesMost.load(std::memory_order_relaxed); }
void limitColumnTables(int32_t most) { tablesMost.store(most < 0 ? 0 : most); }

int32_t firstEqual(const int32_t* v, int32_t n, int32_t x) {
#if defined(__x86_64__) && defined(__GNUC__)
  const int s = vectorState();
  if (s == 1) return firstEqualWide(v, n, x);
  if (s == 2) return firstEqualEight(v, n, x);
#endif
  return firstEqualPlain(v, n, x);
}

int32_t updateMarked(const int32_t* rows, float* vals, int32_t cnt, const int32_t* marks,
                     const float* byRow, float mult, int32_t nother, int32_t* met,
                     const int32_t* markedRows) {
#if defined(__x86_64__) && defined(__GNUC__)
  const int s = vectorState();
  if (s == 1) return updateMarkedWide(rows, vals, cnt, marks, byRow, mult, nother, met);
  if (s == 2) {
    if (nother <= kFewMarked)
      return updateFewEight(rows, vals, cnt, marks, byRow, mult, nother, met, markedRows);
    return updateMarkedEight(rows, vals, cnt, marks, byRow, mult, nother, met);
  }
#endif
  (void)markedRows;
  return updateMarkedPlain(rows, vals, cnt, marks, byRow, mult, nother, met);
}

}  // namespace novek::sparse

namespace novek::sparse {

void panelUpdate(float* w, const int32_t* rows, int32_t nrows, const float* panel, int64_t ld,
                 const float* mu, int32_t count) {
#if defined(__x86_64__) && defined(__GNUC__)
  if (wideKernels()) return panelUpdateWide(w, rows, nrows, panel, ld, mu, count);
#endif
  panelUpdatePlain(w, rows, nrows, panel, ld, mu, count);
}

void triangleRun(float* y, int32_t n, const float* const* rows, const uint8_t* const* has,
                 const float* recip, float* mu, int32_t count) {
#if defined(__x86_64__) && defined(__GNUC__)
  if (wideKernels()) return triangleRunWide(y, n, rows, has, recip, mu, count);
#endif
  triangleRunPlain(y, n, rows, has, recip, mu, count);
}

}  // namespace novek::sparse

// The dense copy of the analysis' active submatrix.
namespace novek::sparse {

namespace {

constexpr float kDenseActiveDefault = 0.1f;
std::atomic<float> denseFrom{kDenseActiveDefault};

inline bool bitAt(const uint64_t* w, int64_t k) { return (w[k >> 6] >> (k & 63)) & 1; }

void rankOneUpdatesPlain(float* d, int64_t ld, int32_t ncols, int32_t nupd,
                         const uint64_t* rowMasks, int32_t rowWords, const float* pv, int64_t lpv,
                         const uint64_t* colMasks, int32_t colWords, const float* mult,
                         const int32_t* rows, int32_t nr) {
  for (int32_t k = 0; k < nr; ++k) {
    const int32_t r = rows[k];
    float* row = d + r * ld;
    for (int32_t u = 0; u < nupd; ++u) {
      if (!bitAt(rowMasks + int64_t(u) * rowWords, r)) continue;
      const float v = pv[u * lpv + r];
      const uint64_t* cm = colMasks + int64_t(u) * colWords;
      const float* mu = mult + u * ld;
      for (int32_t w = 0; w * 64 < ncols; ++w)
        for (uint64_t bits = cm[w]; bits != 0; bits &= bits - 1) {
          const int32_t c = w * 64 + __builtin_ctzll(bits);
          row[c] += mu[c] * v;
        }
    }
  }
}

int32_t countMissingPlain(const uint64_t* want, const uint64_t* have, int32_t words) {
  int32_t n = 0;
  for (int32_t w = 0; w < words; ++w) n += __builtin_popcountll(want[w] & ~have[w]);
  return n;
}

#if defined(__x86_64__) && defined(__GNUC__)

// One update of the columns of block b of a row under mask m: one
// multiply, then one add.
NOVEK_WIDE __attribute__((always_inline)) inline void rankOneBlock(float* row, int32_t b,
                                                                  __mmask16 m, const float* mu,
                                                                  __m512 v) {
  const __m512 x = _mm512_maskz_loadu_ps(m, row + 16 * b);
  const __m512 y = _mm512_add_ps(x, _mm512_mul_ps(_mm512_loadu_ps(mu + 16 * b), v));
  _mm512_mask_storeu_ps(row + 16 * b, m, y);
}

NOVEK_WIDE void rankOneUpdatesWide(float* d, int64_t ld, int32_t ncols, int32_t nupd,
                                   const uint64_t* rowMasks, int32_t rowWords, const float* pv,
                                   int64_t lpv, const uint64_t* colMasks, int32_t colWords,
                                   const float* mult, const int32_t* rows, int32_t nr) {
  const int32_t blocks = (ncols + 15) / 16;
  if (nr == 1) {
    const int32_t r = rows[0];
    float* row = d + r * ld;
    for (int32_t u = 0; u < nupd; ++u) {
      if (!bitAt(rowMasks + int64_t(u) * rowWords, r)) continue;
      const __m512 v = _mm512_set1_ps(pv[u * lpv + r]);
      const uint64_t* cm = colMasks + int64_t(u) * colWords;
      for (int32_t b = 0; b < blocks; ++b) {
        const __mmask16 m = __mmask16(cm[b >> 2] >> (16 * (b & 3)));
        if (m != 0) rankOneBlock(row, b, m, mult + u * ld, v);
      }
    }
    return;
  }
  // For more rows, each update's blocks of sixteen columns that it changes
  // (block and mask) are listed once for all of them.
  std::vector<int32_t> taken(size_t(nupd) * size_t(blocks) * 2 + 2), from(size_t(nupd) + 1);
  int32_t at = 0;
  for (int32_t u = 0; u < nupd; ++u) {
    from[size_t(u)] = at;
    const uint64_t* cm = colMasks + int64_t(u) * colWords;
    for (int32_t b = 0; b < blocks; ++b) {
      const uint32_t m = uint32_t(uint16_t(cm[b >> 2] >> (16 * (b & 3))));
      taken[size_t(at)] = b;
      taken[size_t(at) + 1] = int32_t(m);
      at += m != 0 ? 2 : 0;
    }
  }
  from[size_t(nupd)] = at;
  for (int32_t k = 0; k < nr; ++k) {
    const int32_t r = rows[k];
    float* row = d + r * ld;
    for (int32_t u = 0; u < nupd; ++u) {
      if (!bitAt(rowMasks + int64_t(u) * rowWords, r)) continue;
      const __m512 v = _mm512_set1_ps(pv[u * lpv + r]);
      for (int32_t t = from[size_t(u)]; t < from[size_t(u) + 1]; t += 2)
        rankOneBlock(row, taken[size_t(t)], __mmask16(taken[size_t(t) + 1]), mult + u * ld, v);
    }
  }
}

__attribute__((target("popcnt"))) int32_t countMissingWide(const uint64_t* want,
                                                           const uint64_t* have, int32_t words) {
  int32_t n = 0;
  for (int32_t w = 0; w < words; ++w) n += __builtin_popcountll(want[w] & ~have[w]);
  return n;
}

// Eight words at a time, for processors that count bits in vectors.
__attribute__((target("avx512f,avx512vpopcntdq"))) int32_t countMissingVector(
    const uint64_t* want, const uint64_t* have, int32_t words) {
  __m512i sum = _mm512_setzero_si512();
  int32_t w = 0;
  for (; w + 8 <= words; w += 8) {
    const __m512i x = _mm512_maskz_andnot_epi64(__mmask8(0xff), _mm512_loadu_si512(have + w),
                                                _mm512_loadu_si512(want + w));
    sum = _mm512_add_epi64(sum, _mm512_popcnt_epi64(x));
  }
  alignas(64) int64_t lanes[8];
  _mm512_store_si512(lanes, sum);
  int64_t n = 0;
  for (const int64_t l : lanes) n += l;
  for (; w < words; ++w) n += __builtin_popcountll(want[w] & ~have[w]);
  return int32_t(n);
}

bool processorCountsInVectors() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx512vpopcntdq");
}

#endif

}  // namespace

float denseActiveDensity() { return denseFrom.load(std::memory_order_relaxed); }
void useDenseActiveFrom(float density) {
  denseFrom.store(density < 0 ? kDenseActiveDefault : density);
}

void rankOneUpdates(float* d, int64_t ld, int32_t ncols, int32_t nupd, const uint64_t* rowMasks,
                    int32_t rowWords, const float* pv, int64_t lpv, const uint64_t* colMasks,
                    int32_t colWords, const float* mult, const int32_t* rows, int32_t nr) {
#if defined(__x86_64__) && defined(__GNUC__)
  if (wideKernels())
    return rankOneUpdatesWide(d, ld, ncols, nupd, rowMasks, rowWords, pv, lpv, colMasks, colWords,
                              mult, rows, nr);
#endif
  rankOneUpdatesPlain(d, ld, ncols, nupd, rowMasks, rowWords, pv, lpv, colMasks, colWords, mult,
                      rows, nr);
}

int32_t countMissing(const uint64_t* want, const uint64_t* have, int32_t words) {
#if defined(__x86_64__) && defined(__GNUC__)
  static const bool vectorCount = processorCountsInVectors();
  if (wideKernels()) {
    if (vectorCount) return countMissingVector(want, have, words);
    return countMissingWide(want, have, words);
  }
#endif
  return countMissingPlain(want, have, words);
}

}  // namespace novek::sparse

// The lists a compression moves.
namespace novek::sparse {

namespace {

int64_t gatherListsPlain(const int32_t* start, const int32_t* count, int32_t n, int64_t* key,
                         int64_t* len) {
  int64_t m = 0;
  for (int32_t j = 0; j < n; ++j) {
    const int32_t s = start[j], c = count[j];
    key[m] = (int64_t(s) << 32) | uint32_t(j);
    len[m] = c;
    m += int64_t((s > 0) & (c != 0));
  }
  return m;
}

#if defined(__x86_64__) && defined(__GNUC__)
// Sixteen starts at a time; the counts are read only where a start is
// positive, and the lists taking part are packed eight keys at a time.
__attribute__((target("avx512f"))) int64_t gatherListsWide(const int32_t* start,
                                                           const int32_t* count, int32_t n,
                                                           int64_t* key, int64_t* len) {
  const __m512i zero = _mm512_setzero_si512();
  const __m512i lane = _mm512_set_epi32(15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0);
  const __m512i order = _mm512_set_epi32(15, 14, 7, 6, 13, 12, 5, 4, 11, 10, 3, 2, 9, 8, 1, 0);
  int64_t m = 0;
  for (int32_t t = 0; t < n; t += 16) {
    const int32_t left = n - t;
    const __mmask16 in = left >= 16 ? __mmask16(0xffff) : __mmask16((1u << left) - 1);
    const __m512i s = _mm512_maskz_loadu_epi32(in, start + t);
    const __mmask16 pos = _mm512_mask_cmpgt_epi32_mask(in, s, zero);
    if (!pos) continue;
    const __m512i c = _mm512_maskz_loadu_epi32(pos, count + t);
    const __mmask16 take = _mm512_mask_cmpneq_epi32_mask(pos, c, zero);
    if (!take) continue;
    // Lanes reordered so that interleaving the low (high) halves of each
    // 128-bit part gives lists 0-7 (8-15) in order, as 64-bit keys
    // (start << 32) | list and lengths. (The forms with an all-lanes mask:
    // those without one start from an undefined vector, which the
    // compiler warns of.)
    const __m512i j = _mm512_maskz_permutexvar_epi32(
        0xffff, order, _mm512_add_epi32(_mm512_set1_epi32(t), lane));
    const __m512i sp = _mm512_maskz_permutexvar_epi32(0xffff, order, s);
    const __m512i cp = _mm512_maskz_permutexvar_epi32(0xffff, order, c);
    const __m512i csign = _mm512_maskz_srai_epi32(0xffff, cp, 31);
    for (int half = 0; half < 2; ++half) {
      const __mmask8 h = __mmask8(take >> (8 * half));
      if (!h) continue;
      const __m512i k = half ? _mm512_maskz_unpackhi_epi32(0xffff, j, sp)
                             : _mm512_maskz_unpacklo_epi32(0xffff, j, sp);
      const __m512i l = half ? _mm512_maskz_unpackhi_epi32(0xffff, cp, csign)
                             : _mm512_maskz_unpacklo_epi32(0xffff, cp, csign);
      _mm512_storeu_si512(key + m, _mm512_maskz_compress_epi64(h, k));
      _mm512_storeu_si512(len + m, _mm512_maskz_compress_epi64(h, l));
      m += __builtin_popcount(unsigned(h));
    }
  }
  return m;
}
#endif

}  // namespace

int64_t gatherLists(const int32_t* start, const int32_t* count, int32_t n, int64_t* key,
                    int64_t* len) {
#if defined(__x86_64__) && defined(__GNUC__)
  if (wideKernels()) return gatherListsWide(start, count, n, key, len);
#endif
  return gatherListsPlain(start, count, n, key, len);
}

}  // namespace novek::sparse

// Offsets not stamped, and the largest magnitude of a column.
namespace novek::sparse {

namespace {

int32_t unstampedPlain(const int32_t* stamp, int32_t n, int32_t s, int32_t* out) {
  int32_t m = 0;
  for (int32_t k = 1; k <= n; ++k) {
    out[m] = k;
    m += int32_t(stamp[k] != s);
  }
  return m;
}

float largestMagnitudePlain(const float* v, int32_t n) {
  float m = std::fabs(v[0]);
  for (int32_t t = 1; t < n; ++t) {
    const float x = std::fabs(v[t]);
    if (x > m) m = x;
  }
  return m;
}

#if defined(__x86_64__) && defined(__GNUC__)
NOVEK_WIDE int32_t unstampedWide(const int32_t* stamp, int32_t n, int32_t s, int32_t* out) {
  const __m512i key = _mm512_set1_epi32(s);
  const __m512i lane = _mm512_set_epi32(15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0);
  int32_t m = 0;
  for (int32_t k = 1; k <= n; k += 16) {
    const int32_t left = n - k + 1;
    const __mmask16 in = left >= 16 ? __mmask16(0xffff) : __mmask16((1u << left) - 1);
    const __mmask16 miss =
        _mm512_mask_cmpneq_epi32_mask(in, _mm512_maskz_loadu_epi32(in, stamp + k), key);
    if (!miss) continue;
    _mm512_mask_compressstoreu_epi32(out + m, miss, _mm512_add_epi32(_mm512_set1_epi32(k), lane));
    m += __builtin_popcount(unsigned(miss));
  }
  return m;
}

// Sixteen running maxima: a lane takes a value only when it is strictly
// larger (MAXPS gives its second operand unless the first is larger), so
// the lanes, and then their maxima in turn, keep the rule of the plain form.
NOVEK_WIDE float largestMagnitudeWide(const float* v, int32_t n) {
  const __m512 first = _mm512_set1_ps(std::fabs(v[0]));
  __m512 m = first;
  const __m512i absMask = _mm512_set1_epi32(0x7fffffff);
  for (int32_t t = 0; t < n; t += 16) {
    const int32_t left = n - t;
    const __mmask16 in = left >= 16 ? __mmask16(0xffff) : __mmask16((1u << left) - 1);
    const __m512 x = _mm512_castsi512_ps(
        _mm512_maskz_and_epi32(0xffff, _mm512_castps_si512(_mm512_maskz_loadu_ps(in, v + t)), absMask));
    m = _mm512_maskz_max_ps(0xffff, x, m);
  }
  alignas(64) float lanes[16];
  _mm512_store_ps(lanes, m);
  float r = lanes[0];
  for (int u = 1; u < 16; ++u)
    if (lanes[u] > r) r = lanes[u];
  return r;
}
#endif

}  // namespace

int32_t unstamped(const int32_t* stamp, int32_t n, int32_t s, int32_t* out) {
#if defined(__x86_64__) && defined(__GNUC__)
  if (wideKernels()) return unstampedWide(stamp, n, s, out);
#endif
  return unstampedPlain(stamp, n, s, out);
}

float largestMagnitude(const float* v, int32_t n) {
#if defined(__x86_64__) && defined(__GNUC__)
  if (wideKernels()) return largestMagnitudeWide(v, n);
#endif
  return largestMagnitudePlain(v, n);
}

}  // namespace novek::sparse
