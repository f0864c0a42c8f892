// The arrays of one run of the step solver over a closure-mode store of a
// given order and room, wired into its argument list, and the assembly of a
// step: the LHS triplets and the exogenous parts of the right-hand side.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "linsys/stepsolver.h"
#include "sparselu/ma48.h"
#include "sparselu/matgen.h"

namespace novek::test {

struct StepArrays {
  int32_t n, room;
  std::vector<float> a, cumcol, rhs, rscal, cscal, y, r, ar, simrw;
  std::vector<int32_t> irn, jcn, colptr, keep, iww;
  std::vector<double> dr;
  int32_t eqnz = 0, use48, scaleq, mnzrdo = 0, nwmnz = 0, nwmnz1 = 0, big = 1, big1 = 1, pwkopn = 1;
  std::vector<int32_t> dbg = std::vector<int32_t>(100, 0);
  StepSolverArgs s;
  StepArrays(int32_t order, int32_t store, bool ma48, bool scale)
      : n(order), room(store), use48(ma48 ? 1 : 0), scaleq(scale ? 1 : 0) {
    a.assign(static_cast<size_t>(room), 0.0f);
    irn.assign(static_cast<size_t>(room), 0);
    jcn.assign(static_cast<size_t>(room), 0);
    colptr.assign(static_cast<size_t>(n + 2), 0);
    keep.assign(static_cast<size_t>(std::max<int64_t>(MA48KeepLength(n, n), 10 * n + 7)), 0);
    iww.assign(static_cast<size_t>(9 * n + 9), 0);
    for (auto* v : {&cumcol, &rhs, &rscal, &cscal, &y, &r, &ar}) v->assign(static_cast<size_t>(n), 0.0f);
    simrw.assign(static_cast<size_t>(5 * n + 10), 0.0f);
    dr.assign(static_cast<size_t>(n), 0.0);
    s.EQCOEF = a.data();
    s.EQROW = irn.data();
    s.EQCOL = jcn.data();
    s.EQNZ = &eqnz;
    s.MMNZ = s.MMNZ1 = s.MMNZ48 = room;
    s.COLPTR = colptr.data();
    s.MMNCOL = n;
    s.NUMROW = s.NUMCOL = n;
    s.MMNROW = n;
    s.CUMCOL = cumcol.data();
    s.MBNCOL = n;
    s.RHS = rhs.data();
    s.RSCAL = rscal.data();
    s.CSCAL = cscal.data();
    s.ITREFY = y.data();
    s.ITREFR = r.data();
    s.ITRFAR = ar.data();
    s.ITRFDR = dr.data();
    s.IKEEP1 = keep.data();
    s.DKEEP1 = static_cast<int32_t>(keep.size());
    s.IWW = iww.data();
    s.SIMRW = simrw.data();
    s.DSIMRW = static_cast<int32_t>(simrw.size());
    s.USE48 = &use48;
    s.SCALEQ = &scaleq;
    s.DBGOPT = dbg.data();
    s.PWKOPN = &pwkopn;
    s.MNZRDO = &mnzrdo;
    s.NWMNZ = &nwmnz;
    s.NWMNZ1 = &nwmnz1;
    s.BIGMNZ = &big;
    s.BIGMNZ1 = &big1;
  }
  StepArrays(const StepArrays&) = delete;
  StepArrays& operator=(const StepArrays&) = delete;

  void assemble(const sparsetest::Triplets& t, const std::vector<float>& c) {
    eqnz = t.ne();
    for (int32_t k = 0; k < t.ne(); ++k) {
      a[static_cast<size_t>(k)] = t.a[static_cast<size_t>(k)];
      irn[static_cast<size_t>(k)] = t.irn[static_cast<size_t>(k)];
      jcn[static_cast<size_t>(k)] = t.jcn[static_cast<size_t>(k)];
    }
    cumcol = c;
  }
};

}  // namespace novek::test
