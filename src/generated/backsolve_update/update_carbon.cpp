// Group M00041: the updates of the energy flows of firms, households and
// government, the carbon taxes and their uniform rates, the energy
// quantities, the carbon-tax levels and the two ratios, each with its
// write; the range test of VIFA_NT, the last update of the group before,
// comes first.
//
// Sets: 1 regions, 2 traded commodities, 16 energy commodities. No routine
// reaches an element through a subset map. The carbon taxes change by an
// ordinary change, a copy of the variable (the uniform rates are scalars);
// every other change is a percentage change.
#include "generated/backsolve_update/drivers.h"
#include "generated/backsolve_update/shapes.h"
#include "generated/backsolve_update/update.h"

namespace novek::ud {

namespace {

void S01704() { percent(U00200, C00200, V00283, 16, 2, 1); }
void S01705() { percent(U00203, C00203, V00286, 16, 1); }
void S01706() { percent(U00202, C00202, V00285, 16, 1); }
void S01707() { percent(U00205, C00205, V00288, 16, 1); }
void S01708() { percent(U00204, C00204, V00287, 16, 1); }
void S01709() { copy(U00206, V00289, 1); }
void S01710() { copy(U00207, V00290, 1); }
void S01711() { copy(U00208, V00291, 1); }
void S01712() { copy(U00209, V00292, 1); }
void S01713() { U00211 = V00294; }
void S01714() { U00212 = V00295; }
void S01715() { U00213 = V00296; }
void S01716() { percent(U00214, C00214, V00297, 16, 2, 1); }
void S01717() { percent(U00215, C00215, V00298, 16, 2, 1); }
void S01718() { percent(U00216, C00216, V00299, 16, 1); }
void S01719() { percent(U00217, C00217, V00300, 16, 1); }
void S01720() { percent(U00218, C00218, V00301, 16, 2, 1); }
void S01721() { percent(U00219, C00219, V00302, 16, 2, 1); }
void S01722() { percent(U00220, C00220, V00303, 16, 1); }
void S01723() { percent(U00221, C00221, V00304, 16, 1); }
void S01724() { percent(U00222, C00222, V00305, 16, 1); }
void S01725() { percent(U00223, C00223, V00306, 16, 1); }
void S01726() { percent(U00262, C00262, V00145, 1); }
void S01727() { percent(U00263, C00263, V00030, 1); }

const Update R04{"S01704", "VDFA_NT", 200, 'p', S01704}, R05{"S01705", "VIPA_NT", 203, 'p', S01705},
    R06{"S01706", "VDPA_NT", 202, 'p', S01706}, R07{"S01707", "VIGA_NT", 205, 'p', S01707},
    R08{"S01708", "VDGA_NT", 204, 'p', S01708}, R09{"S01709", "CO2TAXD", 206, 'c', S01709},
    R10{"S01710", "CO2TAXM", 207, 'c', S01710}, R11{"S01711", "REGCTAXD", 208, 'c', S01711},
    R12{"S01712", "REGCTAXM", 209, 'c', S01712}, R13{"S01713", "UCO2TAXD", 211, 'c', S01713},
    R14{"S01714", "UCO2TAXM", 212, 'c', S01714}, R15{"S01715", "UCO2TAX", 213, 'c', S01715},
    R16{"S01716", "qDINT", 214, 'p', S01716}, R17{"S01717", "qIINT", 215, 'p', S01717},
    R18{"S01718", "qDCON", 216, 'p', S01718}, R19{"S01719", "qICON", 217, 'p', S01719},
    R20{"S01720", "TFD_CT_L", 218, 'p', S01720}, R21{"S01721", "TFM_CT_L", 219, 'p', S01721},
    R22{"S01722", "TPD_CT_L", 220, 'p', S01722}, R23{"S01723", "TPM_CT_L", 221, 'p', S01723},
    R24{"S01724", "TGD_CT_L", 222, 'p', S01724}, R25{"S01725", "TGM_CT_L", 223, 'p', S01725},
    R26{"S01726", "URATIO", 262, 'p', S01726}, R27{"S01727", "POPRATIO", 263, 'p', S01727};

// The update statements 1704 to 1727 in order, after the range test of
// VIFA_NT; REGCTAXM's statement writes two records.
const Action kActions[] = {
    range(201),
    upd(R04), write(1), range(200), upd(R05), write(1), range(203), upd(R06), write(1), range(202),
    upd(R07), write(1), range(205), upd(R08), write(1), range(204),
    upd(R09), write(1), range(206), upd(R10), write(1), range(207),
    upd(R11), write(1), upd(R12), write(2),
    upd(R13), write(1), upd(R14), write(1), upd(R15), write(1),
    upd(R16), write(1), range(214), upd(R17), write(1), range(215),
    upd(R18), write(1), range(216), upd(R19), write(1), range(217),
    upd(R20), write(1), upd(R21), write(1), upd(R22), write(1), upd(R23), write(1),
    upd(R24), write(1), upd(R25), write(1), upd(R26), write(1), upd(R27), write(1),
};

}  // namespace

const UpdateGroup& group_m00041() {
  static const UpdateGroup g{"M00041", kActions};
  return g;
}

}  // namespace novek::ud

namespace novek {

void M00041(UpdateArgs& A, std::string& ERRMES) { ud::run_group(ud::group_m00041(), A, ERRMES); }

}  // namespace novek
