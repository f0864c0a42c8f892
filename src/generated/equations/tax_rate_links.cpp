// Group M00030: the price links E_pfd_nt to E_pfm_nt, the tax-rate
// equations E_tpd to E_tfm of the CO2 commodities, the regional carbon
// taxes E_REGCTAXD_L and E_REGCTAXM_L (all interpreted) and the percentage
// changes of the quantities QIINT, QDINT and QDCON; then the table of the
// driver M00030.
//
// Links and quantities enter with -1.0, tax rates with +1.0 in their own
// equation; E_p_QIINT carries the forms P and Q of value_links.h.
#include "generated/equations/drivers.h"
#include "generated/equations/routines.h"
#include "generated/equations/value_links.h"

namespace novek::eq {

using namespace links;

namespace {

// Rows (i, r) with one constant entry at (a, r), a = sm16(i).
void constant_ar(Rows& R, double value) {
  rows_ir(R, [&](int32_t i, int32_t r) { R.put(value, [&] { return col_ar(R, traded(R, i), r); }); });
}
// Rows (i, j, r) with one constant entry at (a, r): the column does not
// depend on j.
void constant_ar_j(Rows& R, double value) {
  rows_ijr(R, [&](int32_t i, int32_t, int32_t r) { R.put(value, [&] { return col_ar(R, traded(R, i), r); }); });
}
// Rows (i, j, r) with one constant entry at (a, b, r), b = sm3(j).
void constant_abr(Rows& R, double value) {
  rows_ijr(R, [&](int32_t i, int32_t j, int32_t r) {
    R.put(value, [&] { return col_abr(R, traded(R, i), sector(R, j), r); });
  });
}

}  // namespace

// ---------------------------------------------------------------------------
// Price links E_pfd_nt (240), E_ppm_nt (241), E_pgm_nt (242), E_pfm_nt (243).

void S01273(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01273", "pm", "E_pfd_nt", 5, 240}, [](Rows& R) {
    rows_ijr(R, [&](int32_t i, int32_t, int32_t r) { R.put(-1.0, [&] { return col_pm(R, traded(R, i), r); }); });
  });
}
void S01276(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01276", "pim", "E_ppm_nt", 8, 241}, [](Rows& R) { constant_ar(R, -1.0); });
}
void S01279(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01279", "pim", "E_pgm_nt", 8, 242}, [](Rows& R) { constant_ar(R, -1.0); });
}
void S01282(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01282", "pim", "E_pfm_nt", 8, 243}, [](Rows& R) { constant_ar_j(R, -1.0); });
}

// ---------------------------------------------------------------------------
// Tax rates E_tpd (244) to E_tfm (249): +1.0 in the set-16 part of the rate.

void S01285(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01285", "tpd", "E_tpd", 80, 244}, [](Rows& R) { constant_ar(R, 1.0); });
}
void S01288(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01288", "tgd", "E_tgd", 74, 245}, [](Rows& R) { constant_ar(R, 1.0); });
}
void S01291(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01291", "tfd", "E_tfd", 103, 246}, [](Rows& R) { constant_abr(R, 1.0); });
}
void S01294(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01294", "tpm", "E_tpm", 83, 247}, [](Rows& R) { constant_ar(R, 1.0); });
}
void S01297(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01297", "tgm", "E_tgm", 75, 248}, [](Rows& R) { constant_ar(R, 1.0); });
}
void S01300(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01300", "tfm", "E_tfm", 104, 249}, [](Rows& R) { constant_abr(R, 1.0); });
}

// ---------------------------------------------------------------------------
// E_p_QIINT (252), E_p_QDINT (253), E_p_QDCON (254).

void S01313(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01313", "pm", "E_p_QIINT", 5, 252}, [](Rows& R) {
    rows_ijr(R, [&](int32_t i, int32_t j, int32_t r) {
      const int32_t a = traded(R, i);
      R.put(form_p(a, sector(R, j), r), [&] { return col_pm(R, a, r); });
    });
  });
}
void S01314(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01314", "pim", "E_p_QIINT", 8, 252}, [](Rows& R) {
    rows_ijr(R, [&](int32_t i, int32_t j, int32_t r) {
      const int32_t a = traded(R, i);
      R.put(form_q(a, sector(R, j), r), [&] { return col_ar(R, a, r); });
    });
  });
}
void S01315(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01315", "qf", "E_p_QIINT", 87, 252}, [](Rows& R) { constant_abr(R, -1.0); });
}
void S01316(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01316", "tfd", "E_p_QIINT", 103, 252}, [](Rows& R) {
    rows_ijr(R, [&](int32_t i, int32_t j, int32_t r) {
      const int32_t a = traded(R, i), b = sector(R, j);
      R.put(form_p(a, b, r), [&] { return col_abr(R, a, b, r); });
    });
  });
}
void S01317(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01317", "tfm", "E_p_QIINT", 104, 252}, [](Rows& R) {
    rows_ijr(R, [&](int32_t i, int32_t j, int32_t r) {
      const int32_t a = traded(R, i), b = sector(R, j);
      R.put(form_q(a, b, r), [&] { return col_abr(R, a, b, r); });
    });
  });
}
void S01319(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01319", "qfd", "E_p_QDINT", 18, 253}, [](Rows& R) { constant_abr(R, -1.0); });
}
void S01321(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01321", "qpd", "E_p_QDCON", 10, 254}, [](Rows& R) { constant_ar(R, -1.0); });
}

// ---------------------------------------------------------------------------
// The driver M00030.

namespace {

using table::G;
using table::I;

constexpr Call kE_pfd_nt[] = {G(5, S01273), I(266), I(276)};
constexpr Call kE_ppm_nt[] = {G(8, S01276), I(267), I(271)};
constexpr Call kE_pgm_nt[] = {G(8, S01279), I(269), I(273)};
constexpr Call kE_pfm_nt[] = {G(8, S01282), I(265), I(275)};
constexpr Call kE_tpd[] = {G(80, S01285), I(272), I(278)};
constexpr Call kE_tgd[] = {G(74, S01288), I(274), I(280)};
constexpr Call kE_tfd[] = {G(103, S01291), I(276), I(282)};
constexpr Call kE_tpm[] = {G(83, S01294), I(271), I(277)};
constexpr Call kE_tgm[] = {G(75, S01297), I(273), I(279)};
constexpr Call kE_tfm[] = {G(104, S01300), I(275), I(281)};
constexpr Call kE_REGCTAXD_L[] = {I(289), I(291), I(293), I(294), I(296)};
constexpr Call kE_REGCTAXM_L[] = {I(290), I(292), I(293), I(295), I(296)};
constexpr Call kE_p_QIINT[] = {G(5, S01313),   G(8, S01314),   G(87, S01315),
                               G(103, S01316), G(104, S01317), I(298)};
constexpr Call kE_p_QDINT[] = {G(18, S01319), I(297)};
constexpr Call kE_p_QDCON[] = {G(10, S01321), I(299)};

const Equation kM00030[] = {
    {"E_pfd_nt", 240, kE_pfd_nt},         {"E_ppm_nt", 241, kE_ppm_nt},
    {"E_pgm_nt", 242, kE_pgm_nt},         {"E_pfm_nt", 243, kE_pfm_nt},
    {"E_tpd", 244, kE_tpd},               {"E_tgd", 245, kE_tgd},
    {"E_tfd", 246, kE_tfd},               {"E_tpm", 247, kE_tpm},
    {"E_tgm", 248, kE_tgm},               {"E_tfm", 249, kE_tfm},
    {"E_REGCTAXD_L", 250, kE_REGCTAXD_L}, {"E_REGCTAXM_L", 251, kE_REGCTAXM_L},
    {"E_p_QIINT", 252, kE_p_QIINT},       {"E_p_QDINT", 253, kE_p_QDINT},
    {"E_p_QDCON", 254, kE_p_QDCON},
};

}  // namespace

std::span<const Equation> group_M00030() { return kM00030; }

void M00030(EquationArgs& A, std::string& ERRMES) { run_group("M00030", kM00030, A, ERRMES); }

}  // namespace novek::eq
