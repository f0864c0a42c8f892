// Group M00029: the terms-of-trade contributions c2_irEQ to TOT2eq (all
// interpreted), the percentage changes of the input values VDFA_NT,
// VIFA_NT, VDPA_NT, VIPA_NT, VDGA and VIGA_NT of the CO2 commodities, and
// the price links E_ppd_nt and E_pgd_nt; then the table of the driver
// M00029.
//
// Quantities enter with -1.0, prices and tax powers with the shares built
// from C00025 (V) and FMSHR = C00093 (F): form P = -((1 - F) x V) for the
// domestic price pm and tfd, form Q = V - F x V for the imported price pim
// and tfm (value_links.h).
#include "generated/equations/drivers.h"
#include "generated/equations/routines.h"
#include "generated/equations/value_links.h"

namespace novek::eq {

using namespace links;

// ---------------------------------------------------------------------------
// E_p_VDFA_NT (232): rows (i, j, r).

void S01239(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01239", "qfd", "E_p_VDFA_NT", 18, 232}, [](Rows& R) {
    rows_ijr(R, [&](int32_t i, int32_t j, int32_t r) {
      R.put(-1.0, [&] { return col_abr(R, traded(R, i), sector(R, j), r); });
    });
  });
}

// ---------------------------------------------------------------------------
// E_p_VIFA_NT (233): rows (i, j, r); pm and pim do not depend on j.

void S01242(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01242", "pm", "E_p_VIFA_NT", 5, 233}, [](Rows& R) {
    rows_ijr(R, [&](int32_t i, int32_t j, int32_t r) {
      const int32_t a = traded(R, i);
      R.put(form_p(a, sector(R, j), r), [&] { return col_pm(R, a, r); });
    });
  });
}
void S01243(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01243", "pim", "E_p_VIFA_NT", 8, 233}, [](Rows& R) {
    rows_ijr(R, [&](int32_t i, int32_t j, int32_t r) {
      const int32_t a = traded(R, i);
      R.put(form_q(a, sector(R, j), r), [&] { return col_ar(R, a, r); });
    });
  });
}
void S01244(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01244", "qf", "E_p_VIFA_NT", 87, 233}, [](Rows& R) {
    rows_ijr(R, [&](int32_t i, int32_t j, int32_t r) {
      R.put(-1.0, [&] { return col_abr(R, traded(R, i), sector(R, j), r); });
    });
  });
}
void S01245(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01245", "tfd", "E_p_VIFA_NT", 103, 233}, [](Rows& R) {
    rows_ijr(R, [&](int32_t i, int32_t j, int32_t r) {
      const int32_t a = traded(R, i), b = sector(R, j);
      R.put(form_p(a, b, r), [&] { return col_abr(R, a, b, r); });
    });
  });
}
void S01246(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01246", "tfm", "E_p_VIFA_NT", 104, 233}, [](Rows& R) {
    rows_ijr(R, [&](int32_t i, int32_t j, int32_t r) {
      const int32_t a = traded(R, i), b = sector(R, j);
      R.put(form_q(a, b, r), [&] { return col_abr(R, a, b, r); });
    });
  });
}

// ---------------------------------------------------------------------------
// E_p_VDPA_NT (234) to E_p_VIGA_NT (237): rows (i, r), every variable over
// (set 2, set 1) at (a, r).

namespace {

// One entry per row at (a, r): value(a) for the commodity a = sm16(i).
template <class Value>
void per_commodity(Rows& R, Value&& value) {
  rows_ir(R, [&](int32_t i, int32_t r) {
    const int32_t a = traded(R, i);
    R.put(value(a), [&] { return col_ar(R, a, r); });
  });
}

}  // namespace

void S01249(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01249", "qpd", "E_p_VDPA_NT", 10, 234},
            [](Rows& R) { per_commodity(R, [](int32_t) { return -1.0; }); });
}
void S01252(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01252", "pim", "E_p_VIPA_NT", 8, 235},
            [](Rows& R) { per_commodity(R, [](int32_t a) { return C00025(a); }); });
}
void S01253(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01253", "pp", "E_p_VIPA_NT", 76, 235},
            [](Rows& R) { per_commodity(R, [](int32_t a) { return -C00025(a); }); });
}
void S01254(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01254", "qp", "E_p_VIPA_NT", 77, 235},
            [](Rows& R) { per_commodity(R, [](int32_t) { return -1.0; }); });
}
void S01255(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01255", "atpm", "E_p_VIPA_NT", 82, 235},
            [](Rows& R) { per_commodity(R, [](int32_t a) { return C00025(a); }); });
}
void S01258(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01258", "qgd", "E_p_VDGA", 4, 236},
            [](Rows& R) { per_commodity(R, [](int32_t) { return -1.0; }); });
}
void S01261(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01261", "pim", "E_p_VIGA_NT", 8, 237},
            [](Rows& R) { per_commodity(R, [](int32_t a) { return C00025(a); }); });
}
void S01262(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01262", "pg", "E_p_VIGA_NT", 71, 237},
            [](Rows& R) { per_commodity(R, [](int32_t a) { return -C00025(a); }); });
}
void S01263(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01263", "qg", "E_p_VIGA_NT", 72, 237},
            [](Rows& R) { per_commodity(R, [](int32_t) { return -1.0; }); });
}
void S01264(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01264", "tgm", "E_p_VIGA_NT", 75, 237},
            [](Rows& R) { per_commodity(R, [](int32_t a) { return C00025(a); }); });
}

// ---------------------------------------------------------------------------
// E_ppd_nt (238) and E_pgd_nt (239): -1.0 in the element of pm that the
// chain sm9(sm3(sm16(i))) selects.

void S01267(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01267", "pm", "E_ppd_nt", 5, 238}, [](Rows& R) {
    rows_ir(R, [&](int32_t i, int32_t r) { R.put(-1.0, [&] { return col_pm(R, traded(R, i), r); }); });
  });
}
void S01270(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01270", "pm", "E_pgd_nt", 5, 239}, [](Rows& R) {
    rows_ir(R, [&](int32_t i, int32_t r) { R.put(-1.0, [&] { return col_pm(R, traded(R, i), r); }); });
  });
}

// ---------------------------------------------------------------------------
// The driver M00029.

namespace {

using table::G;
using table::I;

constexpr Call kc2_irEQ[] = {I(254, 195, 2, 1), I(255, 195, 2, 1), I(259)};
constexpr Call kc3_irEQ[] = {I(255, 196, 2, 1), I(257, 196, 2, 1), I(260)};
constexpr Call kc1_rEQ[] = {I(258), I(261)};
constexpr Call kc2_rEQ[] = {I(259), I(262)};
constexpr Call kc3_rEQ[] = {I(260), I(263)};
constexpr Call kTOT2eq[] = {I(261), I(262), I(263), I(264)};
constexpr Call kE_p_VDFA_NT[] = {G(18, S01239), I(266), I(283)};
constexpr Call kE_p_VIFA_NT[] = {G(5, S01242),   G(8, S01243), G(87, S01244), G(103, S01245),
                                 G(104, S01246), I(265),       I(284)};
constexpr Call kE_p_VDPA_NT[] = {G(10, S01249), I(268), I(285)};
constexpr Call kE_p_VIPA_NT[] = {G(8, S01252), G(76, S01253), G(77, S01254), G(82, S01255), I(267), I(286)};
constexpr Call kE_p_VDGA[] = {G(4, S01258), I(270), I(287)};
constexpr Call kE_p_VIGA_NT[] = {G(8, S01261), G(71, S01262), G(72, S01263), G(75, S01264), I(269), I(288)};
constexpr Call kE_ppd_nt[] = {G(5, S01267), I(268), I(272)};
constexpr Call kE_pgd_nt[] = {G(5, S01270), I(270), I(274)};

const Equation kM00029[] = {
    {"c2_irEQ", 226, kc2_irEQ},         {"c3_irEQ", 227, kc3_irEQ},
    {"c1_rEQ", 228, kc1_rEQ},           {"c2_rEQ", 229, kc2_rEQ},
    {"c3_rEQ", 230, kc3_rEQ},           {"TOT2eq", 231, kTOT2eq},
    {"E_p_VDFA_NT", 232, kE_p_VDFA_NT}, {"E_p_VIFA_NT", 233, kE_p_VIFA_NT},
    {"E_p_VDPA_NT", 234, kE_p_VDPA_NT}, {"E_p_VIPA_NT", 235, kE_p_VIPA_NT},
    {"E_p_VDGA", 236, kE_p_VDGA},       {"E_p_VIGA_NT", 237, kE_p_VIGA_NT},
    {"E_ppd_nt", 238, kE_ppd_nt},       {"E_pgd_nt", 239, kE_pgd_nt},
};

}  // namespace

std::span<const Equation> group_M00029() { return kM00029; }

void M00029(EquationArgs& A, std::string& ERRMES) { run_group("M00029", kM00029, A, ERRMES); }

}  // namespace novek::eq
