#include "driver/needs.h"

#include <span>

#include "driver/realphases.h"
#include "driver/runplan.h"
#include "generated/backsolve_update/frame.h"
#include "generated/backsolve_update/update.h"
#include "generated/equations/drivers.h"
#include "multistep/kmuda.h"
#include "runctl/text.h"
#include "storage/shapes.h"

namespace novek::driver {

std::vector<CoefficientUse> routine_coefficient_uses() {
  using By = CoefficientUse::By;
  std::vector<CoefficientUse> uses;
  using Group = std::span<const eq::Equation> (*)();
  const Group equations[] = {eq::group_M00012, eq::group_M00013, eq::group_M00014, eq::group_M00015,
                             eq::group_M00016, eq::group_M00017, eq::group_M00018, eq::group_M00019,
                             eq::group_M00020, eq::group_M00021, eq::group_M00022, eq::group_M00023,
                             eq::group_M00024, eq::group_M00025, eq::group_M00026, eq::group_M00027,
                             eq::group_M00028, eq::group_M00029, eq::group_M00030, eq::group_M00031,
                             eq::group_M00032, eq::group_M00033, eq::group_M00034, eq::group_M00035};
  for (Group g : equations)
    for (const eq::Equation& q : g())
      for (const eq::Call& c : q.calls)
        if (c.routine == nullptr && c.coefficient > 0)
          uses.push_back({c.coefficient, By::submatrix, c.v, "", std::string(q.name)});
  for (const bs::BacksolveGroup* g : {&bs::group_m00036(), &bs::group_m00037(), &bs::group_m00038()})
    for (const bs::Backsolve& b : g->members)
      for (int32_t k : b.coefficients)
        uses.push_back({k, By::backsolve, 0, std::string(b.routine), std::string(b.variable)});
  for (const ud::UpdateGroup* g : {&ud::group_m00039(), &ud::group_m00040(), &ud::group_m00041()})
    for (const ud::Action& a : g->actions)
      if (a.act == ud::Act::update)
        uses.push_back({a.routine->n, By::update, 0, std::string(a.routine->routine),
                        std::string(a.routine->coefficient)});
  return uses;
}

Outcome check_needed_coefficients(Start& S, Run& R, std::string& ERRMES) {
  const RunSteps K = run_steps(R);
  // A run in which nothing reads these coefficients (the data statements
  // alone, every one carried out reading what the marks cannot leave out)
  // has nothing to check, and a run that stops at its preliminary step
  // computes nothing.
  if (!K.reads_coefficients() || R.sw.debug(14) != 0) return Outcome::GoOn;
  const ModelTables& T = model_tables();
  // The routines' numbers are those of this program's model: Auxiliary
  // files of another count of coefficients (which only the tests give the
  // program) describe another model, whose numbers they do not name.
  std::vector<CoefficientUse> uses;
  if (T.NUMCS == kNumCoefficients) uses = routine_coefficient_uses();
  // The updates of the leapfrog steps after the first take each updated
  // coefficient from the Data Work file.
  if (K.data_work)
    for (const CoefficientUse& u : uses)
      if (u.by == CoefficientUse::By::update && u.coefficient >= 1 && u.coefficient <= T.NUMCS &&
          static_cast<size_t>(u.coefficient) <= T.DWKP.size() &&
          !data_work_place(u.coefficient, T.DWKP[static_cast<size_t>(u.coefficient - 1)], ERRMES)) {
        R.raised = true;
        return Outcome::Error;
      }
  if (K.updates) {
    std::vector<int32_t> written;
    if (check_update_once(S, R, &written, ERRMES) == Outcome::Error) return Outcome::Error;
    for (int32_t k : written) uses.push_back({k, CoefficientUse::By::update_write, 0, "", ""});
  }
  if (K.data_work)
    for (int32_t k = 1; k <= T.NUMCS; ++k)
      if (T.DWKP[static_cast<size_t>(k - 1)] != 0) uses.push_back({k, CoefficientUse::By::data_work, 0, "", ""});
  StepSettings first = statement_settings(S, R);
  first.KSTEPA = first.KMSTSL = first.KSUBIN = 1;
  if (!needed_coefficients_marked(S.units.axt, first, S.VARSTA, K, uses, T, ERRMES)) {
    // The refusal is the run's own; the failures of the readers and of
    // the statement flags have left their trace lines.
    R.raised = ERRMES == kNotMarked;
    return Outcome::Error;
  }
  return Outcome::GoOn;
}

}  // namespace novek::driver
