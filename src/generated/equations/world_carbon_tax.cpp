// Group M00032, second part: the world carbon taxes E_WCTAXD_L (domestic
// use), E_WCTAXM_L (imported use) and E_WCTAX_L (both together), then the
// table of the driver M00032.
//
// Each equation is one row. With E = C00199(e), the quantities qDINT =
// C00214 (e, j, r), qDCON = C00216 (e, r), qIINT = C00215, qICON = C00217
// and the regional taxes CO2TAXD = C00206 (r), CO2TAXM = C00207, a use's
// weight is W(r) = sum of E x q over its quantities, and in value
//   c_CO2TAX(r):  -100 W(r) / W,
//   p_q(e, j, r): (N / W - T(r)) x E x q(e, j, r) / W,
// W the world weight, N the tax-weighted one. The routines keep the
// arithmetic in its own order: sums that depend on no index are hoisted
// before the column loops (one single-precision accumulator per loop
// level, every occurrence computed on its own); the quotients and the
// power are evaluated for every entry, so that a call without entries
// records no code.
#include "generated/equations/drivers.h"
#include "generated/equations/routines.h"
#include "generated/equations/value_links.h"

namespace novek::eq {

using namespace links;

namespace {

using gen::single;

// Sum over r (set 1), e (set 16), j (set 2) of term(e, j, r); each level
// its own single-precision accumulator.
template <class Term>
float sum_rej(Rows& R, Term&& term) {
  float sr = 0.0f;
  for (int32_t r : R.set(1)) {
    float se = 0.0f;
    for (int32_t e : R.set(16)) {
      float sj = 0.0f;
      for (int32_t j : R.set(2)) sj = single(sj + term(e, j, r));
      se = single(d(se) + sj);
    }
    sr = single(d(sr) + se);
  }
  return sr;
}
// Sum over r (set 1), e (set 16) of term(e, r).
template <class Term>
float sum_re(Rows& R, Term&& term) {
  float sr = 0.0f;
  for (int32_t r : R.set(1)) {
    float se = 0.0f;
    for (int32_t e : R.set(16)) se = single(se + term(e, r));
    sr = single(d(sr) + se);
  }
  return sr;
}

// A kind of use: its quantities by firms and households and its tax.
struct Use {
  RealArray& INT;  // qDINT or qIINT (e, j, r)
  RealArray& CON;  // qDCON or qICON (e, r)
  RealArray& TAX;  // CO2TAXD or CO2TAXM (r)
};
Use domestic() { return {C00214, C00216, C00206}; }
Use imported() { return {C00215, C00217, C00207}; }

// The weight sums of a use, plain and tax-weighted.
float weight_int(Rows& R, const Use& u) {
  return sum_rej(R, [&](int32_t e, int32_t j, int32_t r) { return d(u.INT(e, j, r)) * C00199(e); });
}
float weight_con(Rows& R, const Use& u) {
  return sum_re(R, [&](int32_t e, int32_t r) { return d(u.CON(e, r)) * C00199(e); });
}
float taxed_int(Rows& R, const Use& u) {
  return sum_rej(R, [&](int32_t e, int32_t j, int32_t r) { return (d(u.INT(e, j, r)) * C00199(e)) * u.TAX(r); });
}
float taxed_con(Rows& R, const Use& u) {
  return sum_re(R, [&](int32_t e, int32_t r) { return (d(u.CON(e, r)) * C00199(e)) * u.TAX(r); });
}

// G1(r) + G2(r) of a use: its weight in region r, times 100.
double region_weight(Rows& R, const Use& u, int32_t r) {
  float g1 = 0.0f;
  for (int32_t e : R.set(16)) {
    float sj = 0.0f;
    for (int32_t j : R.set(2)) sj = single(sj + (d(u.INT(e, j, r)) * C00199(e)) * 100.0);
    g1 = single(d(g1) + sj);
  }
  float g2 = 0.0f;
  for (int32_t e : R.set(16)) g2 = single(g2 + (d(u.CON(e, r)) * C00199(e)) * 100.0);
  return d(g1) + g2;
}

// The row of c_CO2TAX: (G1(r) + G2(r)) x Q in column r, Q = -1 / weight.
void tax_row(Rows& R, const Use& u, float weight) {
  R.row([&] {
    for (int32_t r : R.set(1)) {
      const float Q = single(R.div(-1.0, weight));
      const double g = region_weight(R, u, r);
      R.put(g * Q, [&] { return r; });
    }
  });
}

// The quotients of a quantity entry, for every entry: Q1 = 1 / W and
// Q2 = N / X ** 2.0.
struct Quotients {
  float Q1, Q2;
};
Quotients quotients(Rows& R, float W, float X, float N) {
  const float Q1 = single(R.div(1.0, W));
  const float P = R.pow(X, 2.0);
  const float Q2 = single(R.div(N, P));
  return {Q1, Q2};
}
// -(T(r) x Q1 x E x q - Q2 x E x q).
double quantity_entry(const Quotients& q, float T, float E, float x) {
  return -(((d(T) * q.Q1) * E) * x - (d(q.Q2) * E) * x);
}

// The row of p_qINT: columns (e, j, r), e outermost.
template <class Sums>
void int_row(Rows& R, const Use& u, Sums&& sums) {
  R.row([&] {
    for (int32_t e : R.set(16))
      for (int32_t j : R.set(2))
        for (int32_t r : R.set(1)) {
          const Quotients q = sums();
          R.put(quantity_entry(q, u.TAX(r), C00199(e), u.INT(e, j, r)), [&] { return col_ijr(R, e, j, r); });
        }
  });
}
// The row of p_qCON: columns (e, r), e outermost.
template <class Sums>
void con_row(Rows& R, const Use& u, Sums&& sums) {
  R.row([&] {
    for (int32_t e : R.set(16))
      for (int32_t r : R.set(1)) {
        const Quotients q = sums();
        R.put(quantity_entry(q, u.TAX(r), C00199(e), u.CON(e, r)), [&] { return col_ir(R, e, r); });
      }
  });
}

// ---------------------------------------------------------------------------
// E_WCTAXD_L and E_WCTAXM_L: the sums of one use. H1, H2 its weights, H3,
// H4 the tax-weighted ones, H5, H6 the weights again.

void one_use_tax(Rows& R, const Use& u) {
  const float H1 = weight_int(R, u);
  const float H2 = weight_con(R, u);
  tax_row(R, u, single(d(H1) + H2));
}

struct OneUseSums {
  float H1, H2, H3, H4, H5, H6;
};
OneUseSums one_use_sums(Rows& R, const Use& u) {
  OneUseSums s{};
  s.H1 = weight_int(R, u);
  s.H2 = weight_con(R, u);
  s.H3 = taxed_int(R, u);
  s.H4 = taxed_con(R, u);
  s.H5 = weight_int(R, u);
  s.H6 = weight_con(R, u);
  return s;
}
Quotients one_use_quotients(Rows& R, const OneUseSums& s) {
  return quotients(R, single(d(s.H1) + s.H2), single(d(s.H5) + s.H6), single(d(s.H3) + s.H4));
}

// ---------------------------------------------------------------------------
// E_WCTAX_L: the sums of both uses. H1 to H4 the weights (qDINT, qDCON,
// qIINT, qICON), H5 to H8 the tax-weighted ones, H9 to H12 the weights
// again; each sum of four added from left to right.

float four(float a, float b, float c, float e) { return single(((d(a) + b) + c) + e); }

void both_uses_tax(Rows& R, const Use& u) {
  const float H1 = weight_int(R, domestic());
  const float H2 = weight_con(R, domestic());
  const float H3 = weight_int(R, imported());
  const float H4 = weight_con(R, imported());
  tax_row(R, u, four(H1, H2, H3, H4));
}

struct BothUsesSums {
  float H[13];  // H[1] to H[12]
};
BothUsesSums both_uses_sums(Rows& R) {
  BothUsesSums s{};
  s.H[1] = weight_int(R, domestic());
  s.H[2] = weight_con(R, domestic());
  s.H[3] = weight_int(R, imported());
  s.H[4] = weight_con(R, imported());
  s.H[5] = taxed_int(R, domestic());
  s.H[6] = taxed_con(R, domestic());
  s.H[7] = taxed_int(R, imported());
  s.H[8] = taxed_con(R, imported());
  s.H[9] = weight_int(R, domestic());
  s.H[10] = weight_con(R, domestic());
  s.H[11] = weight_int(R, imported());
  s.H[12] = weight_con(R, imported());
  return s;
}
// W = H1 + ... + H4, X = H9 + ... + H12, N = H5 + ... + H8.
Quotients both_uses_quotients(Rows& R, const BothUsesSums& s) {
  const float* H = s.H;
  const float W = four(H[1], H[2], H[3], H[4]);
  const float X = four(H[9], H[10], H[11], H[12]);
  const float N = four(H[5], H[6], H[7], H[8]);
  return quotients(R, W, X, N);
}

}  // namespace

// ---------------------------------------------------------------------------
// E_WCTAXD_L (282) and E_WCTAXM_L (283).

void S01400(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01400", "c_CO2TAXD", "E_WCTAXD_L", 289, 282},
            [](Rows& R) { one_use_tax(R, domestic()); });
}
void S01401(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01401", "p_qDINT", "E_WCTAXD_L", 297, 282}, [](Rows& R) {
    const OneUseSums s = one_use_sums(R, domestic());
    int_row(R, domestic(), [&] { return one_use_quotients(R, s); });
  });
}
void S01402(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01402", "p_qDCON", "E_WCTAXD_L", 299, 282}, [](Rows& R) {
    const OneUseSums s = one_use_sums(R, domestic());
    con_row(R, domestic(), [&] { return one_use_quotients(R, s); });
  });
}
void S01404(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01404", "c_CO2TAXM", "E_WCTAXM_L", 290, 283},
            [](Rows& R) { one_use_tax(R, imported()); });
}
void S01405(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01405", "p_qIINT", "E_WCTAXM_L", 298, 283}, [](Rows& R) {
    const OneUseSums s = one_use_sums(R, imported());
    int_row(R, imported(), [&] { return one_use_quotients(R, s); });
  });
}
void S01406(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01406", "p_qICON", "E_WCTAXM_L", 300, 283}, [](Rows& R) {
    const OneUseSums s = one_use_sums(R, imported());
    con_row(R, imported(), [&] { return one_use_quotients(R, s); });
  });
}

// ---------------------------------------------------------------------------
// E_WCTAX_L (284).

void S01408(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01408", "c_CO2TAXD", "E_WCTAX_L", 289, 284},
            [](Rows& R) { both_uses_tax(R, domestic()); });
}
void S01409(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01409", "c_CO2TAXM", "E_WCTAX_L", 290, 284},
            [](Rows& R) { both_uses_tax(R, imported()); });
}
void S01410(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01410", "p_qDINT", "E_WCTAX_L", 297, 284}, [](Rows& R) {
    const BothUsesSums s = both_uses_sums(R);
    int_row(R, domestic(), [&] { return both_uses_quotients(R, s); });
  });
}
void S01411(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01411", "p_qIINT", "E_WCTAX_L", 298, 284}, [](Rows& R) {
    const BothUsesSums s = both_uses_sums(R);
    int_row(R, imported(), [&] { return both_uses_quotients(R, s); });
  });
}
void S01412(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01412", "p_qDCON", "E_WCTAX_L", 299, 284}, [](Rows& R) {
    const BothUsesSums s = both_uses_sums(R);
    con_row(R, domestic(), [&] { return both_uses_quotients(R, s); });
  });
}
void S01413(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01413", "p_qICON", "E_WCTAX_L", 300, 284}, [](Rows& R) {
    const BothUsesSums s = both_uses_sums(R);
    con_row(R, imported(), [&] { return both_uses_quotients(R, s); });
  });
}

// ---------------------------------------------------------------------------
// The driver M00032.

namespace {

using table::G;
using table::I;

constexpr Call kE_CO2qds_Q[] = {I(309, 224, 16, 1), I(311)};
constexpr Call kE_CO2qim_Q[] = {I(310, 225, 16, 1), I(312)};
constexpr Call kE_CO2tot[] = {I(307, 232, 1), G(308, S01381), I(313)};
constexpr Call kE_CO2tot_Q[] = {I(311, 232, 1), G(312, S01384), I(314)};
constexpr Call kE_CO2QDS_W[] = {G(149, S01386), I(315)};
constexpr Call kE_CO2QIM_W[] = {G(39, S01388), I(316)};
constexpr Call kE_CO2QDS_QW[] = {I(309, 233, 16, 1), I(317)};
constexpr Call kE_CO2QIM_QW[] = {I(310, 234, 16, 1), I(318)};
constexpr Call kE_CO2totW[] = {I(315, 235), G(316, S01395), I(319)};
constexpr Call kE_CO2totQW[] = {I(317, 235), G(318, S01398), I(320)};
constexpr Call kE_WCTAXD_L[] = {G(289, S01400), G(297, S01401), G(299, S01402), I(321)};
constexpr Call kE_WCTAXM_L[] = {G(290, S01404), G(298, S01405), G(300, S01406), I(322)};
constexpr Call kE_WCTAX_L[] = {G(289, S01408), G(290, S01409), G(297, S01410), G(298, S01411),
                               G(299, S01412), G(300, S01413), I(323)};
constexpr Call kE_DelEGYD[] = {I(297, 214, 16, 2, 1), I(299, 216, 16, 1), I(324)};
constexpr Call kE_DelEGYM[] = {I(298, 215, 16, 2, 1), I(300, 217, 16, 1), I(325)};
constexpr Call kE_DelEGY[] = {I(297, 214, 16, 2, 1), I(298, 215, 16, 2, 1), I(299, 216, 16, 1),
                              I(300, 217, 16, 1), I(326)};

const Equation kM00032[] = {
    {"E_CO2qds_Q", 272, kE_CO2qds_Q},   {"E_CO2qim_Q", 273, kE_CO2qim_Q},
    {"E_CO2tot", 274, kE_CO2tot},       {"E_CO2tot_Q", 275, kE_CO2tot_Q},
    {"E_CO2QDS_W", 276, kE_CO2QDS_W},   {"E_CO2QIM_W", 277, kE_CO2QIM_W},
    {"E_CO2QDS_QW", 278, kE_CO2QDS_QW}, {"E_CO2QIM_QW", 279, kE_CO2QIM_QW},
    {"E_CO2totW", 280, kE_CO2totW},     {"E_CO2totQW", 281, kE_CO2totQW},
    {"E_WCTAXD_L", 282, kE_WCTAXD_L},   {"E_WCTAXM_L", 283, kE_WCTAXM_L},
    {"E_WCTAX_L", 284, kE_WCTAX_L},     {"E_DelEGYD", 285, kE_DelEGYD},
    {"E_DelEGYM", 286, kE_DelEGYM},     {"E_DelEGY", 287, kE_DelEGY},
};

}  // namespace

std::span<const Equation> group_M00032() { return kM00032; }

void M00032(EquationArgs& A, std::string& ERRMES) { run_group("M00032", kM00032, A, ERRMES); }

}  // namespace novek::eq
