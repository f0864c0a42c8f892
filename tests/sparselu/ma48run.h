// A small owner of the arrays of the default sparse solver for tests and
// benchmarks: analyse, factorise, refactorise and solve one matrix.
#pragma once

#include <cstdint>
#include <vector>

#include "sparselu/ma48.h"
#include "sparselu/matgen.h"

namespace novek::sparsetest {

struct Ma48Run {
  int32_t m = 0, n = 0, ne = 0, la = 0;
  float cntl[5];
  int32_t icntl[9];
  int32_t info[12] = {};
  float rinfo = 0;
  std::vector<float> a;
  std::vector<int32_t> irn, jcn, keep, iw;
  std::vector<float> w;
  Triplets t;

  explicit Ma48Run(const Triplets& tr, int64_t laFactor = 0) : t(tr) {
    MA48I(cntl, icntl);
    m = n = tr.n;
    ne = tr.ne();
    la = int32_t(laFactor > 0 ? laFactor : 2 * int64_t(ne));
    resize();
  }
  void resize() {
    a.assign(la, 0.0f);
    irn.assign(la, 0);
    jcn.assign(la, 0);
    keep.assign(MA48KeepLength(m, n, icntl[5]) + n + 8, 0);
    iw.assign(6 * int64_t(m) + 3 * int64_t(n) + 8, 0);
    w.assign(4 * int64_t(std::max(m, n)) + 8, 0.0f);
  }
  void load(const Triplets& tr) {
    std::copy(tr.a.begin(), tr.a.end(), a.begin());
    std::copy(tr.irn.begin(), tr.irn.end(), irn.begin());
    std::copy(tr.jcn.begin(), tr.jcn.end(), jcn.begin());
  }
  // JOB 1 analysis; when LA proves too small, grows it to the length asked.
  int32_t analyse(int32_t job = 1, bool grow = true) {
    for (int tries = 0; tries < 40; ++tries) {
      load(t);
      MA48A(m, n, ne, job, la, a.data(), irn.data(), jcn.data(), keep.data(), cntl, icntl,
            iw.data(), info, &rinfo);
      if (info[0] != -3 || !grow || la >= INT32_MAX / 4) return info[0];
      la = std::max(info[2], la + la / 2);
      resize();
    }
    return info[0];
  }
  // Factorisation; values in the entry order of the analysed matrix.
  int32_t factorise(int32_t job, const std::vector<float>& values) {
    std::copy(values.begin(), values.end(), a.begin());
    MA48B(m, n, ne, job, la, a.data(), irn.data(), jcn.data(), keep.data(), cntl, icntl,
          w.data(), iw.data(), info, &rinfo);
    return info[0];
  }
  // Analyse with enough room for the factors, then factorise (JOB 1).
  int32_t analyseFactorise() {
    int32_t s = analyse();
    if (s < 0) return s;
    if (info[3] > la) {
      la = info[3];
      resize();
      s = analyse();
      if (s < 0) return s;
    }
    int32_t f = factorise(1, t.a);
    if (f == -3) {
      la = info[3];
      resize();
      s = analyse();
      if (s < 0) return s;
      f = factorise(1, t.a);
    }
    return f;
  }
  struct Solution {
    std::vector<float> x;
    float error[3] = {0, 0, 0};
    int32_t info = 0;
  };
  Solution solve(const std::vector<float>& b, int32_t job = 1, bool trans = false) {
    Solution s;
    std::vector<float> rhs(b);
    rhs.resize(std::max(m, n));
    s.x.assign(std::max(m, n), 0.0f);
    std::vector<int32_t> iwc(std::max(m, n) + 1);
    int32_t inf[12] = {};
    MA48C(m, n, trans, job, la, a.data(), irn.data(), keep.data(), cntl, icntl, rhs.data(),
          s.x.data(), s.error, w.data(), iwc.data(), inf);
    s.info = inf[0];
    s.x.resize(trans ? m : n);
    return s;
  }
  // Entries in the factors: stored entries plus the factor area used.
  int64_t factorEntries() const { return info[3]; }
};

}  // namespace novek::sparsetest
