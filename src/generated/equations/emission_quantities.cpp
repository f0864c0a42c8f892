// Group M00031, second part: the CO2 emissions of domestic and imported use
// E_CO2qds and E_CO2qim (one row per region, weighted by RCO2shrQD =
// C00224 and RCO2shrQI = C00225), the quantity aggregates E_qds_Q (weights
// shrqDCON = C00229, shrqDINT = C00228) and E_qim_Q (weights shrqICON =
// C00231, shrqIINT = C00230, with the price terms built from C00025,
// FMSHR = C00093, C00323 and C00324); then the table of the driver M00031.
//
// Coefficients over set 16 are indexed with i itself, the set-2 index of
// C00228 and C00230 with j itself; C00025 and C00093 with a = sm16(i) and
// b = sm3(j).
#include "generated/equations/drivers.h"
#include "generated/equations/routines.h"
#include "generated/equations/value_links.h"

namespace novek::eq {

using namespace links;

// ---------------------------------------------------------------------------
// E_CO2qds (268) and E_CO2qim (269): row r holds the elements (a, r) of
// every i of set 16.

namespace {

void emissions(Rows& R, RealArray& W) {
  for (int32_t r : R.set(1))
    R.row([&] {
      for (int32_t i : R.set(16)) R.put(-W(i, r), [&] { return col_ar(R, traded(R, i), r); });
    });
}

// Rows (i, r) of E_qds_Q and E_qim_Q with one entry at (a, r).
template <class Value>
void one_entry(Rows& R, Value&& value) {
  rows_ir(R, [&](int32_t i, int32_t r) {
    const int32_t a = traded(R, i);
    R.put(value(i, a, r), [&] { return col_ar(R, a, r); });
  });
}
// Rows (i, r) with one entry per j of set 2 at (a, b, r).
template <class Value>
void per_input(Rows& R, Value&& value) {
  rows_ir(R, [&](int32_t i, int32_t r) {
    const int32_t a = traded(R, i);
    for (int32_t j : R.set(2)) {
      const int32_t b = sector(R, j);
      R.put(value(i, j, a, b, r), [&] { return col_abr(R, a, b, r); });
    }
  });
}

}  // namespace

void S01360(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01360", "qds", "E_CO2qds", 149, 268}, [](Rows& R) { emissions(R, C00224); });
}
void S01362(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01362", "qim", "E_CO2qim", 39, 269}, [](Rows& R) { emissions(R, C00225); });
}

// ---------------------------------------------------------------------------
// E_qds_Q (270).

void S01364(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01364", "qpd", "E_qds_Q", 10, 270},
            [](Rows& R) { one_entry(R, [](int32_t i, int32_t, int32_t r) { return -C00229(i, r); }); });
}
void S01365(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01365", "qfd", "E_qds_Q", 18, 270}, [](Rows& R) {
    per_input(R, [](int32_t i, int32_t j, int32_t, int32_t, int32_t r) { return -C00228(i, j, r); });
  });
}

// ---------------------------------------------------------------------------
// E_qim_Q (271).

void S01367(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01367", "pm", "E_qim_Q", 5, 271}, [](Rows& R) {
    rows_ir(R, [&](int32_t i, int32_t r) {
      const int32_t a = traded(R, i);
      R.put(C00323(i, r), [&] { return col_pm(R, a, r); });
    });
  });
}
void S01368(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01368", "pim", "E_qim_Q", 8, 271}, [](Rows& R) {
    one_entry(R, [](int32_t i, int32_t a, int32_t r) { return d(C00025(a)) * C00231(i, r) + C00324(i, r); });
  });
}
void S01369(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01369", "pp", "E_qim_Q", 76, 271}, [](Rows& R) {
    one_entry(R, [](int32_t i, int32_t a, int32_t r) { return -(d(C00025(a)) * C00231(i, r)); });
  });
}
void S01370(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01370", "qp", "E_qim_Q", 77, 271},
            [](Rows& R) { one_entry(R, [](int32_t i, int32_t, int32_t r) { return -C00231(i, r); }); });
}
void S01371(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01371", "atpm", "E_qim_Q", 82, 271}, [](Rows& R) {
    one_entry(R, [](int32_t i, int32_t a, int32_t r) { return d(C00025(a)) * C00231(i, r); });
  });
}
void S01372(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01372", "qf", "E_qim_Q", 87, 271}, [](Rows& R) {
    per_input(R, [](int32_t i, int32_t j, int32_t, int32_t, int32_t r) { return -C00230(i, j, r); });
  });
}
// -((C00025(a) x C00230) x (1 - FMSHR)): the product first, then the
// complement, then their product, then the sign.
void S01373(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01373", "tfd", "E_qim_Q", 103, 271}, [](Rows& R) {
    per_input(R, [](int32_t i, int32_t j, int32_t a, int32_t b, int32_t r) {
      return -((d(C00025(a)) * C00230(i, j, r)) * (1.0 - C00093(a, b, r)));
    });
  });
}
// C00230 x (C00025(a) - FMSHR x C00025(a)), the difference held in double.
void S01374(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01374", "tfm", "E_qim_Q", 104, 271}, [](Rows& R) {
    per_input(R, [](int32_t i, int32_t j, int32_t a, int32_t b, int32_t r) {
      return d(C00230(i, j, r)) * (static_cast<double>(C00025(a)) - d(C00093(a, b, r)) * C00025(a));
    });
  });
}

// ---------------------------------------------------------------------------
// The driver M00031.

namespace {

using table::G;
using table::I;

constexpr Call kE_p_QICON[] = {G(8, S01323), G(76, S01324), G(77, S01325), G(82, S01326), I(300)};
constexpr Call kE_tfd_ct[] = {I(282), I(301)};
constexpr Call kE_tfm_ct[] = {I(281), I(302)};
constexpr Call kE_tpd_ct[] = {I(278), I(303)};
constexpr Call kE_tpm_ct[] = {I(277), I(304)};
constexpr Call kE_tgd_ct[] = {I(280), I(305)};
constexpr Call kE_tgm_ct[] = {I(279), I(306)};
constexpr Call kE_TFD_CT_L[] = {G(283, S01340), G(289, S01341), G(297, S01342), I(301, 218, 16, 2, 1)};
constexpr Call kE_TFM_CT_L[] = {G(284, S01344), G(290, S01345), G(298, S01346), I(302, 219, 16, 2, 1)};
constexpr Call kE_TPD_CT_L[] = {G(285, S01348), G(289, S01349), G(299, S01350), I(303, 220, 16, 1)};
constexpr Call kE_TPM_CT_L[] = {G(286, S01352), G(290, S01353), G(300, S01354), I(304, 221, 16, 1)};
constexpr Call kE_TGD_CT_L[] = {I(303), I(305)};
constexpr Call kE_TGM_CT_L[] = {I(304), I(306)};
constexpr Call kE_CO2qds[] = {G(149, S01360), I(307)};
constexpr Call kE_CO2qim[] = {G(39, S01362), I(308)};
constexpr Call kE_qds_Q[] = {G(10, S01364), G(18, S01365), I(309)};
constexpr Call kE_qim_Q[] = {G(5, S01367),  G(8, S01368),   G(76, S01369),  G(77, S01370), G(82, S01371),
                             G(87, S01372), G(103, S01373), G(104, S01374), I(310)};

const Equation kM00031[] = {
    {"E_p_QICON", 255, kE_p_QICON},   {"E_tfd_ct", 256, kE_tfd_ct},     {"E_tfm_ct", 257, kE_tfm_ct},
    {"E_tpd_ct", 258, kE_tpd_ct},     {"E_tpm_ct", 259, kE_tpm_ct},     {"E_tgd_ct", 260, kE_tgd_ct},
    {"E_tgm_ct", 261, kE_tgm_ct},     {"E_TFD_CT_L", 262, kE_TFD_CT_L}, {"E_TFM_CT_L", 263, kE_TFM_CT_L},
    {"E_TPD_CT_L", 264, kE_TPD_CT_L}, {"E_TPM_CT_L", 265, kE_TPM_CT_L}, {"E_TGD_CT_L", 266, kE_TGD_CT_L},
    {"E_TGM_CT_L", 267, kE_TGM_CT_L}, {"E_CO2qds", 268, kE_CO2qds},     {"E_CO2qim", 269, kE_CO2qim},
    {"E_qds_Q", 270, kE_qds_Q},       {"E_qim_Q", 271, kE_qim_Q},
};

}  // namespace

std::span<const Equation> group_M00031() { return kM00031; }

void M00031(EquationArgs& A, std::string& ERRMES) { run_group("M00031", kM00031, A, ERRMES); }

}  // namespace novek::eq
