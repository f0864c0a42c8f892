// The module state a driver test starts from: the stores, the model tables,
// the file flags, the solve's own state and the allocation policy as at the
// start of a run. Tests of one binary share the process, so a fixture that
// allocates stores starts from here instead of from what the test before it
// left.
#pragma once

#include "cmdfile/runkinds.h"
#include "driver/solve.h"
#include "driver/startup.h"
#include "linsys/stepsolver.h"
#include "modeltables/tables.h"
#include "modules/alloc.h"
#include "modules/lhsstore.h"
#include "modules/stores.h"
#include "storage/model.h"

namespace novek::driver_test {

inline void fresh_module_state() {
  driver::model_tables() = ModelTables{};
  RXINC3 = {};
  RXINC4 = {};
  RXINC5 = {};
  RXINC6 = {};
  RXINC7 = {};
  RXINC8 = {};
  KMMNZ = {};
  NOVEK = {};
  KMRUN = {};
  file_flags() = FileFlagBlock{};
  driver::reset_solver_run();
  KMSIM_STATE = StepSolverState{};
  set_alloc_policy({});
}

}  // namespace novek::driver_test
