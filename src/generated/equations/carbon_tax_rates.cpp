// Group M00031, first part: the links of E_p_QICON and the carbon-tax
// inclusive tax rates E_TFD_CT_L, E_TFM_CT_L, E_TPD_CT_L and E_TPM_CT_L.
//
// In each tax-rate equation B is the value (VDFA_NT = C00200, VIFA_NT =
// C00201, VDPA_NT = C00202, VIPA_NT = C00203), Q the quantity (qDINT =
// C00214, qIINT = C00215, qDCON = C00216, qICON = C00217), T the carbon tax
// of the region (CO2TAXD = C00206, CO2TAXM = C00207) and E = C00199(i), all
// indexed with i itself. An entry is formed only where B is not 0.0 (else
// it is 0.0 and nothing is divided); its three forms, each named result
// rounded to single precision as it is formed:
//   value       P = B ** 2.0 (guarded power), N = (Q x E) x T,
//               S = N / P (guarded), entry B x S;
//   carbon tax  R = -1.0 / B (guarded), entry ((E x R) x Q) x 100.0;
//   quantity    R = -1.0 / B (guarded), entry ((T x R) x E) x Q.
// The value and quantity variables have the equation's own indices, so
// their submatrices are diagonal; the carbon tax has column r.
#include "generated/equations/routines.h"
#include "generated/equations/value_links.h"

namespace novek::eq {

using namespace links;

// ---------------------------------------------------------------------------
// E_p_QICON (255): rows (i, r), entries at (a, r).

namespace {

template <class Value>
void qicon(Rows& R, Value&& value) {
  rows_ir(R, [&](int32_t i, int32_t r) {
    const int32_t a = traded(R, i);
    R.put(value(a), [&] { return col_ar(R, a, r); });
  });
}

}  // namespace

void S01323(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01323", "pim", "E_p_QICON", 8, 255},
            [](Rows& R) { qicon(R, [](int32_t a) { return C00025(a); }); });
}
void S01324(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01324", "pp", "E_p_QICON", 76, 255},
            [](Rows& R) { qicon(R, [](int32_t a) { return -C00025(a); }); });
}
void S01325(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01325", "qp", "E_p_QICON", 77, 255},
            [](Rows& R) { qicon(R, [](int32_t) { return -1.0; }); });
}
void S01326(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01326", "atpm", "E_p_QICON", 82, 255},
            [](Rows& R) { qicon(R, [](int32_t a) { return C00025(a); }); });
}

// ---------------------------------------------------------------------------
// The carbon-tax rate equations.

namespace {

// The three forms of one row, from the row's B, Q, T and E.
struct TaxRow {
  float B, Q, T, E;
};

double value_form(Rows& R, const TaxRow& x) {
  if (gen::equals_zero(x.B)) return 0.0;
  const float P = R.pow(x.B, 2.0);
  const float N = gen::single((d(x.Q) * x.E) * x.T);
  const float S = gen::single(R.div(N, P));
  return d(x.B) * S;
}
double carbon_tax_form(Rows& R, const TaxRow& x) {
  if (gen::equals_zero(x.B)) return 0.0;
  const float Rq = gen::single(R.div(-1.0, x.B));
  return ((d(x.E) * Rq) * x.Q) * 100.0;
}
double quantity_form(Rows& R, const TaxRow& x) {
  if (gen::equals_zero(x.B)) return 0.0;
  const float Rq = gen::single(R.div(-1.0, x.B));
  return ((d(x.T) * Rq) * x.E) * x.Q;
}

// Which of the three an entry is, and its column.
enum class Form { value, carbon_tax, quantity };

double entry(Rows& R, Form f, const TaxRow& x) {
  switch (f) {
    case Form::value: return value_form(R, x);
    case Form::carbon_tax: return carbon_tax_form(R, x);
    case Form::quantity: return quantity_form(R, x);
  }
  return 0.0;
}

// Rows (i, j, r) of E_TFD_CT_L and E_TFM_CT_L.
void firms(Rows& R, Form f, RealArray& B, RealArray& Q, RealArray& T) {
  rows_ijr(R, [&](int32_t i, int32_t j, int32_t r) {
    const TaxRow x{B(i, j, r), Q(i, j, r), T(r), C00199(i)};
    R.put(entry(R, f, x), [&] { return f == Form::carbon_tax ? r : col_ijr(R, i, j, r); });
  });
}
// Rows (i, r) of E_TPD_CT_L and E_TPM_CT_L.
void households(Rows& R, Form f, RealArray& B, RealArray& Q, RealArray& T) {
  rows_ir(R, [&](int32_t i, int32_t r) {
    const TaxRow x{B(i, r), Q(i, r), T(r), C00199(i)};
    R.put(entry(R, f, x), [&] { return f == Form::carbon_tax ? r : col_ir(R, i, r); });
  });
}

}  // namespace

// E_TFD_CT_L (262).
void S01340(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01340", "p_VDFA_NT", "E_TFD_CT_L", 283, 262},
            [](Rows& R) { firms(R, Form::value, C00200, C00214, C00206); });
}
void S01341(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01341", "c_CO2TAXD", "E_TFD_CT_L", 289, 262},
            [](Rows& R) { firms(R, Form::carbon_tax, C00200, C00214, C00206); });
}
void S01342(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01342", "p_qDINT", "E_TFD_CT_L", 297, 262},
            [](Rows& R) { firms(R, Form::quantity, C00200, C00214, C00206); });
}

// E_TFM_CT_L (263).
void S01344(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01344", "p_VIFA_NT", "E_TFM_CT_L", 284, 263},
            [](Rows& R) { firms(R, Form::value, C00201, C00215, C00207); });
}
void S01345(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01345", "c_CO2TAXM", "E_TFM_CT_L", 290, 263},
            [](Rows& R) { firms(R, Form::carbon_tax, C00201, C00215, C00207); });
}
void S01346(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01346", "p_qIINT", "E_TFM_CT_L", 298, 263},
            [](Rows& R) { firms(R, Form::quantity, C00201, C00215, C00207); });
}

// E_TPD_CT_L (264).
void S01348(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01348", "p_VDPA_NT", "E_TPD_CT_L", 285, 264},
            [](Rows& R) { households(R, Form::value, C00202, C00216, C00206); });
}
void S01349(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01349", "c_CO2TAXD", "E_TPD_CT_L", 289, 264},
            [](Rows& R) { households(R, Form::carbon_tax, C00202, C00216, C00206); });
}
void S01350(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01350", "p_qDCON", "E_TPD_CT_L", 299, 264},
            [](Rows& R) { households(R, Form::quantity, C00202, C00216, C00206); });
}

// E_TPM_CT_L (265).
void S01352(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01352", "p_VIPA_NT", "E_TPM_CT_L", 286, 265},
            [](Rows& R) { households(R, Form::value, C00203, C00217, C00207); });
}
void S01353(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01353", "c_CO2TAXM", "E_TPM_CT_L", 290, 265},
            [](Rows& R) { households(R, Form::carbon_tax, C00203, C00217, C00207); });
}
void S01354(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01354", "p_qICON", "E_TPM_CT_L", 300, 265},
            [](Rows& R) { households(R, Form::quantity, C00203, C00217, C00207); });
}

}  // namespace novek::eq
