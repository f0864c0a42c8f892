// The update phase's callees.
#include "driver/updates.h"

#include <algorithm>
#include <optional>

#include "driver/startup.h"
#include "generated/backsolve_update/drivers.h"
#include "modeltables/workfiles.h"
#include "runctl/text.h"

namespace novek::driver {
namespace {

using UpdateDriver = void (*)(UpdateArgs&, std::string&);

// The update group drivers in call order.
const UpdateDriver kUpdateDrivers[] = {M00039, M00040, M00041};

}  // namespace

UpdateArgs& update_args(Start& S, Run& R, RwStep& RW, RwTables& RT) {
  static std::optional<UpdateArgs> A;
  static const void* bound[4] = {nullptr, nullptr, nullptr, nullptr};
  const void* now[4] = {&S, &R, &RW, &RT};
  if (!A || !std::equal(now, now + 4, bound)) {
    LoopState& L = R.ls;
    MethodSettings& M = S.method;
    A.emplace(UpdateArgs{RW, RT, KMRUN, L.UPDRNG, L.UPDOK, L.KMSTSL, R.sw.AUTACC, L.SBLEN, M.MINSUB, M.MSFAIL,
                         M.RTUPD, M.RTINI, R.sw.DBGOPT, R.sw.MTHNAM, S.units.dwk, L.KSTEPA, L.NSTEP, L.KSTEP,
                         L.NITERC});
    std::copy(now, now + 4, bound);
  }
  return *A;
}

std::vector<Entry> update_groups(Start& S, RwStep& (*STEP)(Start&, Run&), RwTables& (*TABLES)(Start&, Run&)) {
  std::vector<Entry> groups;
  for (UpdateDriver d : kUpdateDrivers)
    groups.push_back([&S, d, STEP, TABLES](Run& R, std::string& E) {
      RwStep& RW = STEP(S, R);
      d(update_args(S, R, RW, TABLES(S, R)), E);
      return is_error(E) ? Outcome::Error : Outcome::GoOn;
    });
  return groups;
}

Outcome data_work(Start& S, Run& R, std::string& E) {
  DwkFiles F;
  F.DODATA = R.ls.DODATA != 0;
  F.BCVUN = S.units.bcv;
  F.IWKUN = S.units.iwk;
  F.KSUBIN = R.ls.KSUBIN;
  F.DWKUN = S.units.dwk;
  if (S.files.MMRDR > 0) F.MMRDR = S.files.MMRDR;
  F.ECHO1 = R.ls.ECHO1 != 0;
  SSWDWK(F, model_tables(), E);
  return is_error(E) ? Outcome::Error : Outcome::GoOn;
}

void fill_update_hooks(Start& S, UpdateHooks& H, RwStep& (*STEP)(Start&, Run&), RwTables& (*TABLES)(Start&, Run&)) {
  H.groups = update_groups(S, STEP, TABLES);
  H.data_work = [&S](Run& R, std::string& E) { return data_work(S, R, E); };
}

}  // namespace novek::driver
