// The room of one step solver as the benchmarks drive it: the left-hand
// side store of LEN entries for a system of order N, the factor and
// refinement work arrays, the pivot-reuse state over that store, and the
// pivot work file open on unit 71 in a folder of its own.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "common/tempdir.h"
#include "host/hostfile.h"
#include "linsys/factored.h"
#include "linsys/reuse.h"
#include "sparselu/ma48.h"

namespace novek::bench {

struct StepRoom {
  StepRoom(int32_t n, int32_t len)
      : a(static_cast<size_t>(len)), w(static_cast<size_t>(5 * static_cast<int64_t>(n) + 10)),
        y(static_cast<size_t>(n)), r(static_cast<size_t>(n)), ar(static_cast<size_t>(n)),
        rhs(static_cast<size_t>(n)), one(static_cast<size_t>(n), 1.0f), irn(static_cast<size_t>(len)),
        jcn(static_cast<size_t>(len)), colptr(static_cast<size_t>(n) + 1),
        keep(static_cast<size_t>(std::max<int64_t>(MA48KeepLength(n, n), 10 * static_cast<int64_t>(n) + 7))),
        iww(static_cast<size_t>(9 * static_cast<int64_t>(n) + 10)), dr(static_cast<size_t>(n)), dbg(100, 0) {
    host::OpenOptions o;
    o.status = host::OpenStatus::new_file;
    o.form = host::Form::binary;
    host::open_unit(71, dir.file("seq.pwk"), o);
    s.N = n;
    s.MMNZ = s.MMNZ1 = s.MMNZ48 = len;
    s.EQCOEF = a.data();
    s.EQROW = irn.data();
    s.EQCOL = jcn.data();
    s.IKEEP1 = keep.data();
    s.DKEEP1 = static_cast<int32_t>(keep.size());
    s.IWW = iww.data();
    s.SIMRW = w.data();
    s.DSIMRW = static_cast<int32_t>(w.size());
    s.ITREFY = y.data();
    s.ITREFR = r.data();
    s.ITRFAR = ar.data();
    s.ITRFDR = dr.data();
    MA48I(s.CNTL.data(), s.ICNTL.data());
    ra = ReuseArrays{n, len, len, len, a.data(), irn.data(), jcn.data(), colptr.data(), s.DKEEP1, keep.data()};
  }
  StepRoom(const StepRoom&) = delete;
  StepRoom& operator=(const StepRoom&) = delete;

  std::vector<float> a, w, y, r, ar, rhs, one;
  std::vector<int32_t> irn, jcn, colptr, keep, iww;
  std::vector<double> dr;
  std::vector<int32_t> dbg;
  novek::testing::TempDir dir;
  FactoredSystem s;
  ReuseState st;
  ReuseArrays ra{};
};

}  // namespace novek::bench
