// The Statement file's late records checked after the preliminary step.
#include "driver/prechecks.h"

#include <cstdint>
#include <string>
#include <vector>

#include "driver/results.h"
#include "driver/runplan.h"
#include "files/headerarray/hafile.h"
#include "generated/backsolve_update/update.h"
#include "generated/equations/drivers.h"
#include "generated/formulas/group.h"
#include "linsys/interp.h"
#include "linsys/layout.h"
#include "modeltables/records.h"
#include "modeltables/rwstmt.h"
#include "modules/stores.h"
#include "multistep/updex.h"
#include "runctl/errors.h"
#include "runctl/text.h"

namespace novek::driver {
namespace {

bool err(const std::string& E) { return is_error(E); }

// A range test beyond those the drivers make: its two records passed by,
// as nothing of the run reads them as a test.
void pass_by_test(int32_t unit, std::string& E) {
  StmtRecord r;
  if (read_stmt_record(unit, r, "KMPCUV", E)) read_stmt_record(unit, r, "KMPCUV", E);
}

// The range tests from the record after MARKER to the record END, the
// K-th checked by CHECK(the K-th coefficient of TESTED); W says what else
// the walk does.
template <class Check>
bool range_tests(DataPhaseArgs& A, const char* marker, const char* end, const std::vector<int32_t>& tested,
                 Check&& check, StatementWalk W, std::string& E) {
  const int32_t axs = A.RW.AXSUN;
  // The run reads this part: a file without its marker is refused now, as
  // the step that looks for it would refuse it.
  POSFIL(axs, marker, E);
  if (err(E)) return false;
  W.RANGE = [&](int32_t k, std::string& e) {
    if (k < static_cast<int32_t>(tested.size()))
      check(tested[static_cast<size_t>(k)], e);
    else
      pass_by_test(axs, e);
  };
  walk_statement_records(A.RW, A.RT, end, W, E);
  return !err(E);
}

// The descriptions of the interpreted submatrices, with the calls the
// drivers make: the variables' and equations' sizes as the closure part
// will give them, every variable's submatrices taken as computed.
bool descriptions(Start& S, std::string& E) {
  ModelTables& T = model_tables();
  Rxinc5& X = RXINC5;
  const size_t nv = static_cast<size_t>(std::max(0, T.NUMVC)), ne = static_cast<size_t>(std::max(0, T.NUMEQ));
  std::vector<int32_t> vcsz(nv, 0), eqsz(ne, 0), colofs(nv, 0), rowofs(ne, 0);
  KMOBSZ(T.NUMVC, T.NUMVC, T.VNIN.data(), T.MMVSTN, T.VSTN.data(), T.VCPG, X.MMNST, X.SSZ.data(), vcsz.data(), E);
  if (!err(E))
    KMOBSZ(T.NUMEQ, T.NUMEQ, T.ENIN.data(), T.MMESTN, T.ESTN.data(), T.EQPG, X.MMNST, X.SSZ.data(), eqsz.data(), E);
  if (err(E)) return false;
  const std::string varsta(nv, 'y');
  float placeholder = 0.0f;
  const eq::CallTables calls{varsta, T.VCNM, vcsz, eqsz, rowofs, colofs, X.SSZ, placeholder};
  InterpretedContext C;
  C.KIND = "km";
  C.AXSUN = S.units.axs;
  // The sets, element names included, as the equation phase takes them.
  take_run_sets(C, X.MMNST, X.SSZ.data());
  POSFIL(S.units.axs, "BEQS", E);
  if (!err(E)) eq::check_descriptions(calls, C, E);
  return !err(E);
}

// The stream of the update after extrapolation as the subinterval KSUBIN
// reads it, against the coefficients of formula(initial) data of the
// ordinary stream.
bool extrapolated_updates(Start& S, Run& R, int32_t ksubin, const std::vector<int32_t>& formula_initial,
                          std::string& E) {
  UpdexArgs U;
  if (!updex_args(S, R, U, E)) return false;
  U.CHECK = true;
  U.KSUBIN = ksubin;
  U.FORMULA_INITIAL = &formula_initial;
  KMUDEX(U, E);
  return !err(E);
}

}  // namespace

Outcome check_statement_records(Start& S, Run& R, DataPhaseArgs& A, std::string& E) {
  const RunSteps K = run_steps(R);
  const ModelTables& T = model_tables();
  const char rtupd = S.method.RTUPD, rtini = S.method.RTINI;
  const int32_t axs = S.units.axs;
  // A run whose preliminary step takes its sets from an existing BCV file
  // reads its SET and SUBSET statements first at a later step.
  StatementWalk data;
  data.SETS = !K.first_data;
  if (K.data_range_tests() &&
      !range_tests(A, "BCBC", "BEQS", fm::range_tested(),
                   [&](int32_t c, std::string& e) { fm::check_range(c, axs, T, rtupd, rtini, e); }, data, E))
    return Outcome::Error;
  if (K.descriptions() && !descriptions(S, E)) return Outcome::Error;
  std::vector<int32_t> formula_initial;
  StatementWalk update;
  update.FORMULA_INITIAL = &formula_initial;
  if (K.updates &&
      !range_tests(A, "BUPD", "BUDX", ud::range_tested(),
                   [&](int32_t n, std::string& e) { ud::check_range(n, axs, T, rtupd, rtini, e); }, update, E))
    return Outcome::Error;
  if (K.extrapolated_last && !extrapolated_updates(S, R, R.ls.NSUBIN, formula_initial, E))
    return Outcome::Error;
  if (K.extrapolated_earlier && !extrapolated_updates(S, R, 1, formula_initial, E)) return Outcome::Error;
  return Outcome::GoOn;
}

}  // namespace novek::driver
