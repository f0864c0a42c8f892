// Group M00033: the changes of CO2 emissions tied to the percentage changes
// of the fuel quantities behind them (equations 289 to 291), the CO2 and
// energy percentage-change equations (293 to 300), and the firms'
// import-demand contributions by region (304, 305, in
// import_contributions.cpp); then the table of the driver M00033.
//
// qDINT = C00214, qIINT = C00215, qDCON = C00216, qICON = C00217 (the fuel
// quantities), C00199 the emission factor of each fuel; CO2LEVELD/M/-/W =
// C00247 to C00250 and egyLEVELD/M/-/W = C00251 to C00254 the levels.
#include "generated/equations/drivers.h"
#include "generated/equations/routines.h"
#include "storage/names.h"

namespace novek::eq {

namespace {

// A fuel quantity over (i in set 16, j in set 2, r): row r holds
// -(Q(i, j, r) x C00199(i)), j outside, i inside, in column (i, j, r).
void fuel_by_use(Rows& R, RealArray& Q) {
  const int64_t n16 = R.size(16);
  const int64_t n2 = R.size(2);
  for (int32_t r : R.set(1))
    R.row([&] {
      for (int32_t j : R.set(2))
        for (int32_t i : R.set(16))
          R.put(-(d(Q(i, j, r)) * C00199(i)), [&] { return i + (j - 1) * n16 + (r - 1) * n16 * n2; });
    });
}

// A fuel quantity over (i in set 16, r): row r holds -(Q(i, r) x C00199(i))
// in column (i, r).
void fuel_total(Rows& R, RealArray& Q) {
  const int64_t n16 = R.size(16);
  for (int32_t r : R.set(1))
    R.row([&] {
      for (int32_t i : R.set(16)) R.put(-(d(Q(i, r)) * C00199(i)), [&] { return i + (r - 1) * n16; });
    });
}

// A change as a percentage of its level: one row per region, -100 / L(r)
// in column r (1.0 and code 2 when the level is zero).
void percent_per_region(Rows& R, RealArray& L) {
  for (int32_t r : R.set(1)) R.row([&] { R.put(R.div(-100.0f, L(r)), [&] { return r; }); });
}

// The same for a world total: one row, -100 / L in column 1.
void percent_world(Rows& R, float L) {
  R.row([&] { R.put(R.div(-100.0f, L), [] { return 1; }); });
}

}  // namespace

// E_DelCO2D (289), E_DelCO2M (290), E_DelCO2 (291).
void S01428(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01428", "p_qDINT", "E_DelCO2D", 297, 289}, [](Rows& R) { fuel_by_use(R, C00214); });
}
void S01429(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01429", "p_qDCON", "E_DelCO2D", 299, 289}, [](Rows& R) { fuel_total(R, C00216); });
}
void S01431(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01431", "p_qIINT", "E_DelCO2M", 298, 290}, [](Rows& R) { fuel_by_use(R, C00215); });
}
void S01432(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01432", "p_qICON", "E_DelCO2M", 300, 290}, [](Rows& R) { fuel_total(R, C00217); });
}
void S01434(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01434", "p_qDINT", "E_DelCO2", 297, 291}, [](Rows& R) { fuel_by_use(R, C00214); });
}
void S01435(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01435", "p_qIINT", "E_DelCO2", 298, 291}, [](Rows& R) { fuel_by_use(R, C00215); });
}
void S01436(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01436", "p_qDCON", "E_DelCO2", 299, 291}, [](Rows& R) { fuel_total(R, C00216); });
}
void S01437(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01437", "p_qICON", "E_DelCO2", 300, 291}, [](Rows& R) { fuel_total(R, C00217); });
}

// perD, perM, per, perW (293 to 296) and E_egyperD/M/-/W (297 to 300).
void S01441(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01441", "c_DelCO2D", "perD", 328, 293}, [](Rows& R) { percent_per_region(R, C00247); });
}
void S01443(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01443", "c_DelCO2M", "perM", 329, 294}, [](Rows& R) { percent_per_region(R, C00248); });
}
void S01445(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01445", "c_DelCO2", "per", 330, 295}, [](Rows& R) { percent_per_region(R, C00249); });
}
void S01447(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01447", "c_DelCO2W", "perW", 331, 296}, [](Rows& R) { percent_world(R, C00250); });
}
void S01449(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01449", "c_DelEGYD", "E_egyperD", 324, 297},
            [](Rows& R) { percent_per_region(R, C00251); });
}
void S01451(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01451", "c_DelEGYM", "E_egyperM", 325, 298},
            [](Rows& R) { percent_per_region(R, C00252); });
}
void S01453(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01453", "c_DelEGY", "E_egyper", 326, 299}, [](Rows& R) { percent_per_region(R, C00253); });
}
void S01455(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01455", "c_DelEGYW", "E_egyperW", 327, 300}, [](Rows& R) { percent_world(R, C00254); });
}

// ---------------------------------------------------------------------------
// The driver M00033. GDP = C00176 (over set 1) and Wgdp = C00255 (a scalar)
// are handed to the interpreted submatrices of the world-GDP equations.

namespace {

using table::G;
using table::I;

constexpr Call kE_DelEGYW[] = {I(326), I(327)};
constexpr Call kE_DelCO2D[] = {G(297, S01428), G(299, S01429), I(328)};
constexpr Call kE_DelCO2M[] = {G(298, S01431), G(300, S01432), I(329)};
constexpr Call kE_DelCO2[] = {G(297, S01434), G(298, S01435), G(299, S01436), G(300, S01437), I(330)};
constexpr Call kE_DelCO2W[] = {I(330), I(331)};
constexpr Call kperD[] = {G(328, S01441), I(332)};
constexpr Call kperM[] = {G(329, S01443), I(333)};
constexpr Call kper[] = {G(330, S01445), I(334)};
constexpr Call kperW[] = {G(331, S01447), I(335)};
constexpr Call kE_egyperD[] = {G(324, S01449), I(336)};
constexpr Call kE_egyperM[] = {G(325, S01451), I(337)};
constexpr Call kE_egyper[] = {G(326, S01453), I(338)};
constexpr Call kE_egyperW[] = {G(327, S01455), I(339)};
constexpr Call kE_vWgdp[] = {I(177, 176, 1), I(342, 255)};
constexpr Call kE_pWgdp[] = {I(178, 176, 1), I(341, 255)};
constexpr Call kE_qWgdp[] = {I(340), I(341), I(342)};
constexpr Call kE_CNTqfmr_NT[] = {G(5, S01464),   G(8, S01465),   G(87, S01466),
                                  G(103, S01467), G(104, S01468), I(343)};
constexpr Call kE_CNTqfmir_NT[] = {G(5, S01470),   G(8, S01471),   G(87, S01472),
                                   G(103, S01473), G(104, S01474), I(344)};

const Equation kM00033[] = {
    {"E_DelEGYW", 288, kE_DelEGYW},         {"E_DelCO2D", 289, kE_DelCO2D},
    {"E_DelCO2M", 290, kE_DelCO2M},         {"E_DelCO2", 291, kE_DelCO2},
    {"E_DelCO2W", 292, kE_DelCO2W},         {"perD", 293, kperD},
    {"perM", 294, kperM},                   {"per", 295, kper},
    {"perW", 296, kperW},                   {"E_egyperD", 297, kE_egyperD},
    {"E_egyperM", 298, kE_egyperM},         {"E_egyper", 299, kE_egyper},
    {"E_egyperW", 300, kE_egyperW},         {"E_vWgdp", 301, kE_vWgdp},
    {"E_pWgdp", 302, kE_pWgdp},             {"E_qWgdp", 303, kE_qWgdp},
    {"E_CNTqfmr_NT", 304, kE_CNTqfmr_NT},   {"E_CNTqfmir_NT", 305, kE_CNTqfmir_NT},
};

}  // namespace

std::span<const Equation> group_M00033() { return kM00033; }

void M00033(EquationArgs& A, std::string& ERRMES) { run_group("M00033", kM00033, A, ERRMES); }

}  // namespace novek::eq
