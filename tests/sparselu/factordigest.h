// Digests of what the default sparse solver returns, for tests that pin its
// outputs bit for bit: 64-bit FNV-1a over INFO, RINFO, the used part of
// KEEP, the entry map, the stored entries and, block by block, the
// meaningful positions of the factors.
#pragma once

#include <cstdint>
#include <vector>

#include "sparselu/ma48.h"
#include "sparselu/ma48run.h"

namespace novek::sparsetest {

struct Digest {
  uint64_t h = 1469598103934665603ull;
  void bytes(const void* p, size_t n) {
    const auto* c = static_cast<const unsigned char*>(p);
    for (size_t k = 0; k < n; ++k) {
      h ^= c[k];
      h *= 1099511628211ull;
    }
  }
  template <typename T>
  void range(const T* p, int64_t n) {
    if (n > 0) bytes(p, size_t(n) * sizeof(T));
  }
};

// The results of MA48A and MA48B held in a run; with `withFactors` false
// only the analysis' results. Each block's factors: their two leading
// positions, the sparse L and U parts, the full part's row list, pivot
// record and dense factors.
inline uint64_t digestOf(const Ma48Run& r, bool withFactors) {
  Digest d;
  d.range(r.info, 12);
  d.range(&r.rinfo, 1);
  const int32_t n = r.n, m = r.m;
  const MA48Keep K(m, n);
  const int32_t nb = r.keep[K.KBLOCK + 2];
  d.range(r.keep.data(), int64_t(m) + 5 * int64_t(n) + 2 + 3 * int64_t(nb));
  d.range(r.jcn.data(), r.ne);
  const int32_t ns = r.keep[K.IPTRO + n] - 1;
  d.range(r.irn.data(), ns);
  if (!withFactors) return d.h;
  d.range(r.a.data(), ns);
  int32_t j1 = 1;
  for (int32_t b = 1; b <= nb; ++b) {
    const int32_t nc = r.keep[K.NBLOCK + 3 * b - 1];
    const int32_t np = r.keep[K.MBLOCK + 3 * b - 1];
    const int32_t j2 = j1 + nc - 1;
    if (np >= 0) {
      const int64_t off = b == 1 ? 1 : r.keep[K.KBLOCK + 3 * b - 1];
      const float* fv = r.a.data() + ns + off - 1;  // FVAL(1) at fv[0]
      const int32_t* fi = r.irn.data() + ns + off - 1;
      const int32_t lend = r.keep[K.IPTRL + j2 - 1];
      d.range(fv, lend);
      d.range(fi, lend);
      const int32_t mfull = fi[1], nfull = nc - np;
      if (mfull > 0 && nfull > 0) {
        d.range(fi + lend, int64_t(mfull) + nfull);
        d.range(fv + lend, int64_t(mfull) * nfull);
      } else {
        d.range(fi + lend, mfull);
      }
    }
    j1 = j2 + 1;
  }
  return d.h;
}

inline uint64_t digestOf(const std::vector<float>& x) {
  Digest d;
  d.range(x.data(), int64_t(x.size()));
  return d.h;
}

}  // namespace novek::sparsetest
