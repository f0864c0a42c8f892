// What the production-nest equations (groups M00014 and M00015) share: their
// row loops, the columns of their variables and the integer switch C00055
// in the forms the entries use it.
//
// Sets: 1 regions (r), 7 sectors (j), 6 endowments, 9 commodities, 2 traded
// commodities. Row loops run with the region outermost and the first
// quantifier fastest.
#pragma once

#include <cstdint>

#include "generated/equations/frame.h"
#include "storage/names.h"

namespace novek::eq::nest {

// Rows (j, r): j over set 7 inside r over set 1.
template <class Entry>
void rows_jr(Rows& R, Entry&& entry) {
  for (int32_t r : R.set(1))
    for (int32_t j : R.set(7)) R.row([&] { entry(j, r); });
}

// Rows (x, j, r): x over set xs, innermost.
template <class Entry>
void rows_xjr(Rows& R, int32_t xs, Entry&& entry) {
  for (int32_t r : R.set(1))
    for (int32_t j : R.set(7))
      for (int32_t x : R.set(xs)) R.row([&] { entry(x, j, r); });
}

// Columns of the variables, first argument fastest.
// ps, qo, pm: (a, r) over (set 9, set 1).
inline int64_t col_9r(const Rows& R, int32_t a, int32_t r) {
  return a + static_cast<int64_t>(r - 1) * R.size(9);
}
// pim: (k, r) over (set 2, set 1).
inline int64_t col_2r(const Rows& R, int32_t k, int32_t r) {
  return k + static_cast<int64_t>(r - 1) * R.size(2);
}
// pfLAB, pfKE, afLAB, ... : (j, r) over (set 7, set 1).
inline int64_t col_jr(const Rows& R, int32_t j, int32_t r) {
  return j + static_cast<int64_t>(r - 1) * R.size(7);
}
// pfe, qfe: (i, j, r) over (set 6, set 7, set 1); qf, tfd, tfm with set 2.
inline int64_t col_xjr(const Rows& R, int32_t xs, int32_t x, int32_t j, int32_t r) {
  return x + (static_cast<int64_t>(j - 1) + static_cast<int64_t>(r - 1) * R.size(7)) * R.size(xs);
}

// The integer switch C00055 as the entries use it: k its value, k1 the
// integer 1 - C00055, both converted to real where they meet a real.
struct Switch {
  double k = C00055;
  double k1 = 1 - C00055;
};

}  // namespace novek::eq::nest

namespace novek::eq::nest {

// The endowment-demand equations E_qfeL (labour, rows over set 24 through
// map 32, nest share C00056) and E_qfeC (capital, rows over set 12 through
// map 12, share C00057) have one shape: rows (e, j, r), E = map of e.
struct EndowmentNest {
  int32_t eset;    // set of the equation's first quantifier
  int32_t emap;    // its map into set 6
  RealArray& CN;   // the nest's share by sector
};

// ps(map 9 of j, r): -((1 - C00055) x C00092(j)).
inline void en_ps(Rows& R, const EndowmentNest& n) {
  const Switch s;
  rows_xjr(R, n.eset, [&](int32_t, int32_t j, int32_t r) {
    R.put(-(s.k1 * C00092(j)), [&] { return col_9r(R, R.map(9, j), r); });
  });
}
// qo(map 9 of j, r): -(1 - C00055).
inline void en_qo(Rows& R, const EndowmentNest& n) {
  const Switch s;
  rows_xjr(R, n.eset, [&](int32_t, int32_t j, int32_t r) {
    R.put(-s.k1, [&] { return col_9r(R, R.map(9, j), r); });
  });
}
// qfe(E, j, r): 1.
inline void en_qfe(Rows& R, const EndowmentNest& n) {
  rows_xjr(R, n.eset, [&](int32_t e, int32_t j, int32_t r) {
    R.put(1.0, [&] { return col_xjr(R, 6, R.map(n.emap, e), j, r); });
  });
}
// The nest quantity (qfLAB or qfKE) at (j, r): -C00055.
inline void en_nest_quantity(Rows& R, const EndowmentNest& n) {
  const Switch s;
  rows_xjr(R, n.eset, [&](int32_t, int32_t j, int32_t r) {
    R.put(-s.k, [&] { return col_jr(R, j, r); });
  });
}
// A nest price at (j, r) with share X(j, r):
//   own nest:   -(k CN(j)) + -(k1 C00094(j) k X) + k1 C00092(j) k X
//   other nest: -(k1 C00094(j) k X) + k1 C00092(j) k X
inline void en_price(Rows& R, const EndowmentNest& n, RealArray& X, bool own) {
  const Switch s;
  rows_xjr(R, n.eset, [&](int32_t, int32_t j, int32_t r) {
    const double x = X(j, r);
    const double v = own ? -(s.k * n.CN(j)) + -(s.k1 * C00094(j) * s.k * x) + s.k1 * C00092(j) * s.k * x
                         : -(s.k1 * C00094(j) * s.k * x) + s.k1 * C00092(j) * s.k * x;
    R.put(v, [&] { return col_jr(R, j, r); });
  });
}
// A nest technology at (j, r): k1 C00094(j) k X + -(k1 C00092(j) k X).
inline void en_tech(Rows& R, const EndowmentNest& n, RealArray& X) {
  const Switch s;
  rows_xjr(R, n.eset, [&](int32_t, int32_t j, int32_t r) {
    const double x = X(j, r);
    R.put(s.k1 * C00094(j) * s.k * x + -(s.k1 * C00092(j) * s.k * x), [&] { return col_jr(R, j, r); });
  });
}
// Output technology (aosec, aoreg, avasec, avareg): -((C00092(j) - 1) x
// (1 - C00055)) at column j (by sector) or r (by region).
inline void en_output_tech(Rows& R, const EndowmentNest& n, bool by_sector) {
  const Switch s;
  rows_xjr(R, n.eset, [&](int32_t, int32_t j, int32_t r) {
    R.put(-((d(C00092(j)) + -1.0) * s.k1), [&] { return by_sector ? j : r; });
  });
}
// Endowment technology by sector or region (afesec, afereg):
// -(k1 C00094(j) + (k CN(j) + -1)) + (-(k1 C00092(j) C00280(j, r)) + k1 C00094(j) C00280(j, r)).
inline void en_endowment_tech(Rows& R, const EndowmentNest& n, bool by_sector) {
  const Switch s;
  rows_xjr(R, n.eset, [&](int32_t, int32_t j, int32_t r) {
    const double c280 = C00280(j, r);
    R.put(-(s.k1 * C00094(j) + (s.k * n.CN(j) + -1.0)) +
              (-(s.k1 * C00092(j) * c280) + s.k1 * C00094(j) * c280),
          [&] { return by_sector ? j : r; });
  });
}
// pfe, accumulating: [1] at pfe(E, j, r), [2] over set 25 at map 33, [3]
// over set 6.
inline void en_pfe(Rows& R, const EndowmentNest& n) {
  const Switch s;
  rows_xjr(R, n.eset, [&](int32_t e, int32_t j, int32_t r) {
    const int32_t E = R.map(n.emap, e);
    R.first(-(-(s.k * n.CN(j)) + -(s.k1 * C00094(j))), [&] { return col_xjr(R, 6, E, j, r); });
    for (int32_t q : R.set(25)) {
      const int32_t i = R.map(33, q);
      const double sva = C00072(i, j, r);
      R.add(sva * (s.k1 * C00092(j) * s.k) + -(s.k1 * C00094(j) * s.k * sva),
            [&] { return col_xjr(R, 6, i, j, r); });
    }
    for (int32_t i : R.set(6)) {
      const double sva = C00072(i, j, r);
      R.add(sva * (s.k1 * C00092(j) * s.k1) + -(s.k1 * C00094(j) * s.k1 * sva),
            [&] { return col_xjr(R, 6, i, j, r); });
    }
  });
}
// afecom, accumulating: [1] over set 25 at map 33, [2] over set 6, [3] at E.
inline void en_afecom(Rows& R, const EndowmentNest& n) {
  const Switch s;
  rows_xjr(R, n.eset, [&](int32_t e, int32_t j, int32_t r) {
    for (int32_t q : R.set(25)) {
      const int32_t i = R.map(33, q);
      const double sva = C00072(i, j, r);
      R.first(sva * (s.k1 * C00094(j) * s.k) + -(s.k1 * C00092(j) * s.k * sva), [&] { return i; });
    }
    for (int32_t i : R.set(6)) {
      const double sva = C00072(i, j, r);
      R.add(sva * (s.k1 * C00094(j) * s.k1) + -(s.k1 * C00092(j) * s.k1 * sva), [&] { return i; });
    }
    const int32_t E = R.map(n.emap, e);
    R.add(-((s.k * n.CN(j) + -1.0) + s.k1 * C00094(j)), [&] { return E; });
  });
}

}  // namespace novek::eq::nest
