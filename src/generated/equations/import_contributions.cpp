// The firms' import-demand contribution equations by region (304, 305):
// the changes of pm, pim, qf, tfd and tfm weighted by the firms' import-tax
// values scaled by EVSCALFACT.
//
// IFTAX_NT = C00256 (over sets 16, 2, 1), EVSCALFACT = C00185, FMSHR =
// C00093 (over sets 2, 7, 1), C00025 over set 2; C00325 and C00326 (over
// sets 16, 1) are the sums over j of the tfd and tfm weights, with which
// the prices pm and pim enter. k runs over set 16 (through map 16 into set
// 2), j over set 2 (through map 3 into set 7).
#include "generated/equations/frame.h"
#include "generated/equations/routines.h"
#include "storage/names.h"

namespace novek::eq {

namespace {

constexpr double kPercent = 0.01f;  // the single-precision constant 0.01

// 304: one row per r; 305: one row per (k, r).
void S_pm(Rows& R, bool per_k) {
  const int64_t n9 = R.size(9);
  auto entry = [&](int32_t k, int32_t r) {
    R.put(C00325(k, r), [&] { return R.map(9, R.map(3, R.map(16, k))) + (r - 1) * n9; });
  };
  if (per_k)
    for (int32_t r : R.set(1))
      for (int32_t k : R.set(16)) R.row([&] { entry(k, r); });
  else
    for (int32_t r : R.set(1))
      R.row([&] {
        for (int32_t k : R.set(16)) entry(k, r);
      });
}

void S_pim(Rows& R, bool per_k) {
  const int64_t n2 = R.size(2);
  auto entry = [&](int32_t k, int32_t r) { R.put(C00326(k, r), [&] { return R.map(16, k) + (r - 1) * n2; }); };
  if (per_k)
    for (int32_t r : R.set(1))
      for (int32_t k : R.set(16)) R.row([&] { entry(k, r); });
  else
    for (int32_t r : R.set(1))
      R.row([&] {
        for (int32_t k : R.set(16)) entry(k, r);
      });
}

// The (k, j, r) terms of qf, tfd and tfm: 304 sums j outside k into the
// row of r, 305 sums j into the row of (k, r).
template <class Value>
void kjr_terms(Rows& R, bool per_k, Value&& value) {
  const int64_t n2 = R.size(2);
  const int64_t n7 = R.size(7);
  auto entry = [&](int32_t k, int32_t j, int32_t r) {
    R.put(value(k, j, r), [&] { return R.map(16, k) + n2 * ((R.map(3, j) - 1) + n7 * (r - 1)); });
  };
  if (per_k)
    for (int32_t r : R.set(1))
      for (int32_t k : R.set(16))
        R.row([&] {
          for (int32_t j : R.set(2)) entry(k, j, r);
        });
  else
    for (int32_t r : R.set(1))
      R.row([&] {
        for (int32_t j : R.set(2))
          for (int32_t k : R.set(16)) entry(k, j, r);
      });
}

// W(k, j, r) = (IFTAX_NT(k, j, r) x 0.01) x EVSCALFACT(r).
double weight(int32_t k, int32_t j, int32_t r) { return d(C00256(k, j, r)) * kPercent * C00185(r); }

void S_qf(Rows& R, bool per_k) {
  kjr_terms(R, per_k, [](int32_t k, int32_t j, int32_t r) { return -weight(k, j, r); });
}

// -(A x B), A = W x C00025(g), B = 1 - FMSHR(g, map3(j), r), g = map16(k).
void S_tfd(Rows& R, bool per_k) {
  kjr_terms(R, per_k, [&](int32_t k, int32_t j, int32_t r) {
    const int32_t g = R.map(16, k);
    const double a = weight(k, j, r) * C00025(g);
    const double b = 1.0 - static_cast<double>(C00093(g, R.map(3, j), r));
    return -(a * b);
  });
}

// (C00025(g) + D) x W, D = -(FMSHR(g, map3(j), r) x C00025(g)).
void S_tfm(Rows& R, bool per_k) {
  kjr_terms(R, per_k, [&](int32_t k, int32_t j, int32_t r) {
    const int32_t g = R.map(16, k);
    const double w = weight(k, j, r);
    const double dd = -(d(C00093(g, R.map(3, j), r)) * C00025(g));
    return (static_cast<double>(C00025(g)) + dd) * w;
  });
}

}  // namespace

// E_CNTqfmr_NT (304).
void S01464(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01464", "pm", "E_CNTqfmr_NT", 5, 304}, [](Rows& R) { S_pm(R, false); });
}
void S01465(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01465", "pim", "E_CNTqfmr_NT", 8, 304}, [](Rows& R) { S_pim(R, false); });
}
void S01466(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01466", "qf", "E_CNTqfmr_NT", 87, 304}, [](Rows& R) { S_qf(R, false); });
}
void S01467(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01467", "tfd", "E_CNTqfmr_NT", 103, 304}, [](Rows& R) { S_tfd(R, false); });
}
void S01468(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01468", "tfm", "E_CNTqfmr_NT", 104, 304}, [](Rows& R) { S_tfm(R, false); });
}

// E_CNTqfmir_NT (305).
void S01470(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01470", "pm", "E_CNTqfmir_NT", 5, 305}, [](Rows& R) { S_pm(R, true); });
}
void S01471(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01471", "pim", "E_CNTqfmir_NT", 8, 305}, [](Rows& R) { S_pim(R, true); });
}
void S01472(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01472", "qf", "E_CNTqfmir_NT", 87, 305}, [](Rows& R) { S_qf(R, true); });
}
void S01473(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01473", "tfd", "E_CNTqfmir_NT", 103, 305}, [](Rows& R) { S_tfd(R, true); });
}
void S01474(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01474", "tfm", "E_CNTqfmir_NT", 104, 305}, [](Rows& R) { S_tfm(R, true); });
}

}  // namespace novek::eq
