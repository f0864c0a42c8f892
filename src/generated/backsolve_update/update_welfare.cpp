// Group M00040: the updates of the capital stock, the margin flows, the
// distribution parameters, the utility shares and the values of the
// welfare decomposition, and the firms' non-traded import flows, each with
// its write; VKB and VTMFSD with their range tests.
//
// Sets: 1 regions, 2 traded commodities, 3 margin commodities, 16 energy
// commodities. No routine reaches an element through a subset map. The
// utility shares of saving (UTILSAVE, UTILSAVEEV) change by an ordinary
// change: the difference of two percentage changes, divided by 100.0,
// times the share. Every other change is a percentage change.
#include "generated/backsolve_update/drivers.h"
#include "generated/backsolve_update/shapes.h"
#include "generated/backsolve_update/update.h"

namespace novek::ud {

namespace {

// VKB: capital-goods price plus the capital stock.
void S01683() {
  const In v23(V00023), v22(V00022), c(C00106);
  RealArray& u = U00106;
  for (int32_t a : set(1)) u(a) = single((v23(a) / k100 + v22(a) / k100) * c(a));
}

// VTMFSD: the margin's price pt takes the first index only.
void S01687() {
  const In v135(V00135), v126(V00126), c(C00113);
  RealArray& u = U00113;
  for (int32_t a : set(1))
    for (int32_t b : set(1))
      for (int32_t i : set(2))
        for (int32_t d : set(3))
          u(d, i, b, a) = single((v135(d) / k100 + v126(d, i, b, a) / k100) * c(d, i, b, a));
}

void S01689() { percent(U00134, C00134, V00147, 1); }
void S01690() { percent(U00139, C00139, V00078, 1); }
void S01691() { percent(U00140, C00140, V00073, 1); }

// UTILSAVE: (-pop + V00002) / 100.0 times the share.
void S01692() {
  const In v30(V00030), v2(V00002), c(C00141);
  RealArray& u = U00141;
  for (int32_t a : set(1)) u(a) = single((-v30(a) + v2(a)) / k100 * c(a));
}

void S01693() { percent(U00159, C00159, V00169, 1); }
void S01694() { percent(U00160, C00160, V00168, 1); }

// UTILSAVEEV: (-pop + V00170) / 100.0 times the share.
void S01695() {
  const In v30(V00030), v170(V00170), c(C00161);
  RealArray& u = U00161;
  for (int32_t a : set(1)) u(a) = single((-v30(a) + v170(a)) / k100 * c(a));
}

void S01696() { percent(U00162, C00162, V00173, 2, 1); }
void S01697() { percent(U00168, C00168, V00174, 1); }
void S01698() { percent(U00169, C00169, V00171, 1); }
void S01699() { percent(U00170, C00170, V00172, 1); }
void S01700() { percent(U00171, C00171, V00175, 1); }
void S01701() { percent(U00175, C00175, V00166, 1); }
void S01703() { percent(U00201, C00201, V00284, 16, 2, 1); }

const Update R83{"S01683", "VKB", 106, 'p', S01683}, R87{"S01687", "VTMFSD", 113, 'p', S01687},
    R89{"S01689", "DPARSUM", 134, 'p', S01689}, R90{"S01690", "UTILPRIV", 139, 'p', S01690},
    R91{"S01691", "UTILGOV", 140, 'p', S01691}, R92{"S01692", "UTILSAVE", 141, 'c', S01692},
    R93{"S01693", "UTILPRIVEV", 159, 'p', S01693}, R94{"S01694", "UTILGOVEV", 160, 'p', S01694},
    R95{"S01695", "UTILSAVEEV", 161, 'c', S01695}, R96{"S01696", "VPAEV", 162, 'p', S01696},
    R97{"S01697", "INCOMEEV", 168, 'p', S01697}, R98{"S01698", "PRIVEXPEV", 169, 'p', S01698},
    R99{"S01699", "GOVEXPEV", 170, 'p', S01699}, R100{"S01700", "SAVEEV", 171, 'p', S01700},
    R101{"S01701", "UTILELASEV", 175, 'p', S01701}, R103{"S01703", "VIFA_NT", 201, 'p', S01703};

// The update statements 1670 to 1703 in order: 1670 to 1682, 1684 to 1686
// and 1688 write nothing, 1702 writes without an update. The range test of
// VIFA_NT opens the next group.
const Action kActions[] = {
    write(0), write(0), write(0), write(0), write(0), write(0), write(0),
    write(0), write(0), write(0), write(0), write(0), write(0),
    upd(R83), write(1), range(106),
    write(0), write(0), write(0),
    upd(R87), write(1), range(113),
    write(0),
    upd(R89), write(1), upd(R90), write(1), upd(R91), write(1), upd(R92), write(1),
    upd(R93), write(1), upd(R94), write(1), upd(R95), write(1), upd(R96), write(1),
    upd(R97), write(1), upd(R98), write(1), upd(R99), write(1), upd(R100), write(1),
    upd(R101), write(1),
    write(1),
    upd(R103), write(1),
};

}  // namespace

const UpdateGroup& group_m00040() {
  static const UpdateGroup g{"M00040", kActions};
  return g;
}

}  // namespace novek::ud

namespace novek {

void M00040(UpdateArgs& A, std::string& ERRMES) { ud::run_group(ud::group_m00040(), A, ERRMES); }

}  // namespace novek
