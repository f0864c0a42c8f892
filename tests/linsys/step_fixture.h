// The arrays of one run of the step solver, wired into its argument list:
// the vectors of a step, and over them a closure-mode store of a given
// order and room with the assembly of a step (the LHS triplets and the
// exogenous parts of the right-hand side).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "common/tempdir.h"
#include "host/hostfile.h"
#include "linsys/stepsolver.h"
#include "linsys/support.h"
#include "sparselu/ma48.h"
#include "sparselu/matgen.h"

namespace novek::test {

// A test of the step solver from a fresh start: output to the terminal
// only, no unit left open, no state of an earlier run; a folder for its
// work files.
struct FreshStepSolver : ::testing::Test {
  void SetUp() override {
    start_terminal_only();
    host::close_all_units();
    KMSIM_STATE = StepSolverState{};
  }
  void TearDown() override { host::close_all_units(); }
  novek::testing::TempDir dir;
};

// The vectors of the step solver for ROWS equations and COLUMNS columns,
// wired into its argument list; ROOM the lengths of the pivot record and
// the integer and real work arrays.
struct StepVectors {
  struct Room {
    size_t keep, iww, simrw;
  };
  int32_t n;
  std::vector<float> cumcol, rhs, rscal, cscal, y, r, ar, simrw;
  std::vector<int32_t> colptr, keep, iww;
  std::vector<double> dr;
  int32_t use48, scaleq, mnzrdo = 0, nwmnz = 0, nwmnz1 = 0, big = 1, big1 = 1;
  std::vector<int32_t> dbg = std::vector<int32_t>(100, 0);
  StepSolverArgs s;
  StepVectors(int32_t rows, int32_t columns, Room room, bool ma48, bool scale)
      : n(rows), use48(ma48 ? 1 : 0), scaleq(scale ? 1 : 0) {
    colptr.assign(static_cast<size_t>(columns + 2), 0);
    keep.assign(room.keep, 0);
    iww.assign(room.iww, 0);
    for (auto* v : {&cumcol, &rhs, &rscal, &cscal, &y, &r, &ar}) v->assign(static_cast<size_t>(n), 0.0f);
    simrw.assign(room.simrw, 0.0f);
    dr.assign(static_cast<size_t>(n), 0.0);
    s.COLPTR = colptr.data();
    s.MMNCOL = columns;
    s.NUMROW = n;
    s.NUMCOL = columns;
    s.MMNROW = n;
    s.CUMCOL = cumcol.data();
    s.MBNCOL = columns;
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
    s.MNZRDO = &mnzrdo;
    s.NWMNZ = &nwmnz;
    s.NWMNZ1 = &nwmnz1;
    s.BIGMNZ = &big;
    s.BIGMNZ1 = &big1;
  }
  StepVectors(const StepVectors&) = delete;
  StepVectors& operator=(const StepVectors&) = delete;
};

// A square system of ORDER equations with a triplet store of STORE entries.
struct StepArrays : StepVectors {
  int32_t room;
  std::vector<float> a;
  std::vector<int32_t> irn, jcn;
  int32_t eqnz = 0, pwkopn = 1;
  static Room room_for(int32_t n) {
    return {static_cast<size_t>(std::max<int64_t>(MA48KeepLength(n, n), 10 * n + 7)), static_cast<size_t>(9 * n + 9),
            static_cast<size_t>(5 * n + 10)};
  }
  StepArrays(int32_t order, int32_t store, bool ma48, bool scale)
      : StepVectors(order, order, room_for(order), ma48, scale), room(store) {
    a.assign(static_cast<size_t>(room), 0.0f);
    irn.assign(static_cast<size_t>(room), 0);
    jcn.assign(static_cast<size_t>(room), 0);
    s.EQCOEF = a.data();
    s.EQROW = irn.data();
    s.EQCOL = jcn.data();
    s.EQNZ = &eqnz;
    s.MMNZ = s.MMNZ1 = s.MMNZ48 = room;
    s.PWKOPN = &pwkopn;
  }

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
