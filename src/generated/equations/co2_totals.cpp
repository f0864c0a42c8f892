// Group M00032, first part: the CO2 totals. E_CO2tot and E_CO2tot_Q weigh
// the imported emissions of each region by the complement of its domestic
// share RshrD = C00232; E_CO2QDS_W and E_CO2QIM_W sum the emissions of
// every region and CO2 commodity in one row, weighted by CO2shrQD = C00233
// and CO2shrQI = C00234; E_CO2totW and E_CO2totQW weigh the world's
// imported emissions by the complement of the single value RshrD_r =
// C00235.
#include "generated/equations/routines.h"
#include "generated/equations/value_links.h"

namespace novek::eq {

using namespace links;

namespace {

// One row per region r, -(1 - RshrD(r)) in column r.
void complement_per_region(Rows& R) {
  for (int32_t r : R.set(1)) R.row([&] { R.put(-(1.0 - C00232(r)), [&] { return r; }); });
}
// One row: -W(i, r) at (a, r) for r outer, i inner.
void world_row(Rows& R, RealArray& W) {
  R.row([&] {
    for (int32_t r : R.set(1))
      for (int32_t i : R.set(16)) R.put(-W(i, r), [&] { return col_ar(R, traded(R, i), r); });
  });
}
// One row with -(1 - RshrD_r) in the variable's only column.
void world_complement(Rows& R) {
  const double c = C00235;
  R.row([&] { R.put(-(1.0 - c), [] { return 1; }); });
}

}  // namespace

void S01381(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01381", "CO2qim", "E_CO2tot", 308, 274}, [](Rows& R) { complement_per_region(R); });
}
void S01384(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01384", "CO2qim_Q", "E_CO2tot_Q", 312, 275},
            [](Rows& R) { complement_per_region(R); });
}
void S01386(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01386", "qds", "E_CO2QDS_W", 149, 276}, [](Rows& R) { world_row(R, C00233); });
}
void S01388(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01388", "qim", "E_CO2QIM_W", 39, 277}, [](Rows& R) { world_row(R, C00234); });
}
void S01395(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01395", "CO2qim_W", "E_CO2totW", 316, 280}, [](Rows& R) { world_complement(R); });
}
void S01398(EquationArgs& A, std::string& ERRMES) {
  submatrix(A, ERRMES, {"S01398", "CO2qim_QW", "E_CO2totQW", 318, 281},
            [](Rows& R) { world_complement(R); });
}

}  // namespace novek::eq
