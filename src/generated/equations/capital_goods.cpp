// Group M00017, second half: the capital equations KAPSVCES and KAPRENTAL
// (the capital-services shares of output over set 12), CAPGOODS and
// PRCGOODS (the capital-goods sectors of set 5 against regional investment)
// and KEND (capital at the end of the period). Each has one row per region;
// the table of the driver is in consumption_nests.cpp.
//
// Maps: 12 (set 12 into set 6), 5 (set 6 into the small set of map 7), 7
// (into set 9); 4 (set 5 into set 7), 9 (set 7 into set 9). VOA = C00027,
// REGINV = C00105, INVKERATIO = C00107.
#include "generated/equations/drivers.h"
#include "generated/equations/production_nest.h"
#include "generated/equations/routines.h"

namespace novek::eq {

using namespace nest;

namespace {

// Position in set 9 of element k of set 12, and of element k of set 5.
inline int32_t capital_services(const Rows& R, int32_t k) { return R.map(7, R.map(5, R.map(12, k))); }
inline int32_t capital_goods(const Rows& R, int32_t k) { return R.map(9, R.map(4, k)); }

// KAPSVCES and KAPRENTAL: in row r, for each k of set 12, the column x of
// its commodity gets -VOA(x, r) / S(r), S(r) the row's sum of those VOA in
// single precision (guarded).
void service_shares(Rows& R) {
  for (int32_t r : R.set(1))
    R.row([&] {
      gen::Sum S;
      for (int32_t k : R.set(12)) S.add(C00027(capital_services(R, k), r));
      for (int32_t k : R.set(12)) {
        const int32_t x = capital_services(R, k);
        R.put(R.div(-d(C00027(x, r)), S.total), [&] { return col_9r(R, x, r); });
      }
    });
}

// CAPGOODS and PRCGOODS: in row r, for each k of set 5, the column x of its
// commodity gets -VOA(x, r) / REGINV(r) (guarded).
void goods_shares(Rows& R) {
  for (int32_t r : R.set(1))
    R.row([&] {
      for (int32_t k : R.set(5)) {
        const int32_t x = capital_goods(R, k);
        R.put(R.div(-d(C00027(x, r)), C00105(r)), [&] { return col_9r(R, x, r); });
      }
    });
}

}  // namespace

void S00639(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00639", "qo", "KAPSVCES", 14, 65}, service_shares);
}
void S00641(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00641", "ps", "KAPRENTAL", 13, 66}, service_shares);
}
void S00643(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00643", "qo", "CAPGOODS", 14, 67}, goods_shares);
}
void S00645(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00645", "ps", "PRCGOODS", 13, 68}, goods_shares);
}

// KEND (70), kb: INVKERATIO(r) - 1.0.
void S00649(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S00649", "kb", "KEND", 22, 70}, [](Rows& R) {
    for (int32_t r : R.set(1)) R.row([&] { R.put(d(C00107(r)) - 1.0, [&] { return r; }); });
  });
}

}  // namespace novek::eq
