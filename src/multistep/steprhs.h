// The right-hand sides of one solve of the step solver: the
// whole-simulation shocks read from the shock work file, partitioned for
// the step (or replaced by the Newton shock), and, when the submatrix phase
// formed no right-hand side (closure mode 0, or the first step of a redone
// subinterval reusing its stored shock entries), built from the stored
// columns: the first solution into CUMCOL and, at the first solve of a
// multi-pass calculation, the second and third into planes 2 and 3 of
// MSTSOL.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "linsys/labels.h"
#include "linsys/lhsfill.h"
#include "modules/alloc.h"

namespace novek {

struct StepRhsArgs {
  // Loop state.
  int32_t KSTEPA = 1, STEPCT = 1, NSTEP = 1, KSUBIN = 1, NSUBIN = 1, KMSTSL = 1, NPASS = 1;
  std::vector<int32_t> MSTSL = {1, 0, 0};
  std::string METHOD = "euler ";
  int32_t AUTACC = 0;
  double S = 0.0, L = 1.0;
  char STEPKD = 'u';   // "u" usual shocks, "c" with a Newton correction, "n" Newton correction alone
  int32_t CLSMOD = 1;  // 1: the submatrix phase formed the right-hand sides
  int32_t REUSE1 = 0;  // first-step reuse of a redone subinterval
  const std::vector<int32_t>* DBGOPT = nullptr;  // debug option k at [k - 1]
  // Shocks.
  int32_t SWKUN = 0;  // shock work file, record "SHOC"
  int32_t MMSHK = 0, TSHOCK = 0;
  Store<float>* SHOCK = nullptr;
  int32_t NVAR = 0;  // variables of the condensed system
  const std::vector<int32_t>* SHCNT = nullptr;
  std::string_view CVTP;
  const std::vector<std::string>* VNAMES = nullptr;
  // Stored columns (sorted by column) and the component status strings.
  const ZeroedStore<float>* EQCOEF = nullptr;  // the LHS triplet store's
  const ZeroedStore<int32_t>* EQROW = nullptr;
  const Store<int32_t>* COLPTR = nullptr;
  int32_t MMNZ = 0, MMNZ1 = 0;
  const Store<char>* SHENV = nullptr;
  int32_t MMNCOL = 0, NCOMP = 0;
  // Targets.
  int32_t NROW = 0, LDCUM = 0, LDMST = 0, MMSBT = 0, NSUBTO = 0;
  Store<float>* CUMCOL = nullptr;
  Store<float>* MSTSOL = nullptr;
  // The column form of the right-hand sides without subtotals (its SHOCK
  // pointer is set here).
  RhsFromColumnsArgs COLS;
  // The Newton report of debug option 15.
  const std::vector<int32_t>* VCSZ = nullptr;
  const LabelTables* LABELS = nullptr;
};

void KMSIM1(StepRhsArgs& A, std::string& ERRMES);

}  // namespace novek
