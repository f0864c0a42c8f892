// What the value-change, price-link, tax-rate and CO2 equations (groups
// M00029 to M00032) share: their row loops over the commodities of set 16
// (a subset of the traded commodities, set 2), the columns of their
// variables and the two forms built from the import share FMSHR = C00093.
//
// Sets: 1 regions (r), 2 traded commodities (j), 16 the commodities of the
// CO2 accounts (i); 7 sectors and 9 all commodities. Maps: 16 (set 16 into
// set 2), 3 (set 2 into set 7), 9 (set 7 into set 9). With a = sm16(i) and
// b = sm3(j) every variable element and the coefficients C00025 and C00093
// are addressed through a and b; r is never mapped.
#pragma once

#include <cstdint>

#include "generated/equations/frame.h"
#include "storage/names.h"

namespace novek::eq::links {

// Position in set 2 of element i of set 16.
inline int32_t traded(const Rows& R, int32_t i) { return R.map(16, i); }
// Position in set 7 of element j of set 2.
inline int32_t sector(const Rows& R, int32_t j) { return R.map(3, j); }

// Rows (i, r): i over set 16 inside r over set 1.
template <class Entry>
void rows_ir(Rows& R, Entry&& entry) {
  for (int32_t r : R.set(1))
    for (int32_t i : R.set(16)) R.row([&] { entry(i, r); });
}
// Rows (i, j, r): i over set 16 inside j over set 2 inside r over set 1.
template <class Entry>
void rows_ijr(Rows& R, Entry&& entry) {
  for (int32_t r : R.set(1))
    for (int32_t j : R.set(2))
      for (int32_t i : R.set(16)) R.row([&] { entry(i, j, r); });
}

// Columns, first argument fastest.
// A variable over (set 2, set 1) at (a, r).
inline int64_t col_ar(const Rows& R, int32_t a, int32_t r) {
  return a + static_cast<int64_t>(r - 1) * R.size(2);
}
// A variable over (set 2, set 7, set 1) at (a, b, r).
inline int64_t col_abr(const Rows& R, int32_t a, int32_t b, int32_t r) {
  return a + (static_cast<int64_t>(b - 1) + static_cast<int64_t>(r - 1) * R.size(7)) * R.size(2);
}
// pm, over (set 9, set 1), at the commodity of a: sm9(sm3(a)).
inline int64_t col_pm(const Rows& R, int32_t a, int32_t r) {
  return R.map(9, R.map(3, a)) + static_cast<int64_t>(r - 1) * R.size(9);
}
// A variable over (set 16, set 1) at (i, r), and over (set 16, set 2,
// set 1) at (i, j, r).
inline int64_t col_ir(const Rows& R, int32_t i, int32_t r) {
  return i + static_cast<int64_t>(r - 1) * R.size(16);
}
inline int64_t col_ijr(const Rows& R, int32_t i, int32_t j, int32_t r) {
  return i + (static_cast<int64_t>(j - 1) + static_cast<int64_t>(r - 1) * R.size(2)) * R.size(16);
}

// The two forms of the domestic and imported shares of a value, with
// F = FMSHR(a, b, r) and V = C00025(a), each in its own order of operations
// (the two are not exact negatives of each other after rounding):
// form P, -((1 - F) x V), and form Q, V - F x V.
inline double form_p(int32_t a, int32_t b, int32_t r) { return -((1.0 - C00093(a, b, r)) * C00025(a)); }
inline double form_q(int32_t a, int32_t b, int32_t r) {
  return static_cast<double>(C00025(a)) - d(C00093(a, b, r)) * C00025(a);
}

}  // namespace novek::eq::links
