// A left-hand side factorised by either sparse solver and laid out as the
// step solver keeps it, for the tests of the solves: the factors in the
// store, the unfactorised entries beside them, the work vectors.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "linsys/factored.h"
#include "sparselu/ma28.h"
#include "sparselu/ma48.h"
#include "sparselu/matgen.h"

namespace novek::test {

struct Factored {
  sparsetest::Triplets m;  // the matrix as factorised (scaled when it was)
  std::vector<float> a, simrw, itrefy, itrefr, itrfar;
  std::vector<int32_t> irn, jcn, keep, iww;
  std::vector<double> itrfdr;
  FactoredSystem s;
  int32_t status = 0;

  // use48: MA48 with LA = 4 NE (+ room); otherwise MA28 with the copy of the
  // entries kept at the ends of the arrays.
  Factored(const sparsetest::Triplets& t, bool use48) : m(t) {
    const int32_t n = t.n, ne = t.ne();
    const int32_t len = 30 * ne + 10 * n + 100;
    a.assign(static_cast<size_t>(len), 0.0f);
    irn.assign(static_cast<size_t>(len), 0);
    jcn.assign(static_cast<size_t>(len), 0);
    keep.assign(static_cast<size_t>(std::max<int64_t>(MA48KeepLength(n, n), 10 * n + 7)), 0);
    iww.assign(static_cast<size_t>(9 * n + 10), 0);
    simrw.assign(static_cast<size_t>(5 * n + 10), 0.0f);
    itrefy.assign(static_cast<size_t>(n), 0.0f);
    itrefr.assign(static_cast<size_t>(n), 0.0f);
    itrfar.assign(static_cast<size_t>(n), 0.0f);
    itrfdr.assign(static_cast<size_t>(n), 0.0);
    s.N = n;
    s.USE48 = use48;
    s.MMNZ = s.MMNZ1 = s.MMNZ48 = len;
    s.DKEEP1 = static_cast<int32_t>(keep.size());
    for (int32_t k = 0; k < ne; ++k) {
      a[static_cast<size_t>(k)] = t.a[static_cast<size_t>(k)];
      irn[static_cast<size_t>(k)] = t.irn[static_cast<size_t>(k)];
      jcn[static_cast<size_t>(k)] = t.jcn[static_cast<size_t>(k)];
    }
    if (use48) {
      MA48I(s.CNTL.data(), s.ICNTL.data());
      float rinfo = 0;
      MA48A(n, n, ne, 1, len, a.data(), irn.data(), jcn.data(), keep.data(), s.CNTL.data(),
            s.ICNTL.data(), iww.data(), s.INFO.data(), &rinfo);
      status = s.INFO[0];
      if (status == 0) {
        MA48B(n, n, ne, 1, len, a.data(), irn.data(), jcn.data(), keep.data(), s.CNTL.data(),
              s.ICNTL.data(), simrw.data(), iww.data(), s.INFO.data(), &rinfo);
        status = s.INFO[0];
      }
      s.LHSCST = s.LHSRST = 1;
      s.NZ = ne;
    } else {
      // The copy at the ends: values and columns, and rows.
      s.LHSCST = len - ne + 1;
      s.LHSRST = len - ne + 1;
      s.NZ = ne;
      for (int32_t k = 0; k < ne; ++k) {
        a[static_cast<size_t>(s.LHSCST - 1 + k)] = t.a[static_cast<size_t>(k)];
        jcn[static_cast<size_t>(s.LHSCST - 1 + k)] = t.jcn[static_cast<size_t>(k)];
        irn[static_cast<size_t>(s.LHSRST - 1 + k)] = t.irn[static_cast<size_t>(k)];
      }
      std::string e(70, ' ');
      const int32_t licn = s.LHSCST - 1, lirn = s.LHSRST - 1;
      MA28AX(n, ne, std::span<float>(a.data(), static_cast<size_t>(licn)), licn,
             std::span<int32_t>(irn.data(), static_cast<size_t>(lirn)), lirn,
             std::span<int32_t>(jcn.data(), static_cast<size_t>(licn)), 0.1f,
             std::span<int32_t>(keep.data(), static_cast<size_t>(5 * n)),
             std::span<int32_t>(iww.data(), static_cast<size_t>(8 * n)),
             std::span<float>(simrw.data(), static_cast<size_t>(n)), status, e);
    }
    s.EQCOEF = a.data();
    s.EQROW = irn.data();
    s.EQCOL = jcn.data();
    s.IKEEP1 = keep.data();
    s.IWW = iww.data();
    s.SIMRW = simrw.data();
    s.DSIMRW = static_cast<int32_t>(simrw.size());
    s.ITREFY = itrefy.data();
    s.ITREFR = itrefr.data();
    s.ITRFAR = itrfar.data();
    s.ITRFDR = itrfdr.data();
  }
};

}  // namespace novek::test
