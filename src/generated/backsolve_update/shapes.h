// The loop shapes shared by the update routines whose change is one
// variable's percentage change times the coefficient, or a copy of one
// variable, the variable indexed exactly like the coefficient. Every loop
// runs with the first index innermost; the arithmetic is carried out in
// double and rounded to single precision when it is stored.
#pragma once

#include <cstdint>

#include "generated/backsolve_update/update.h"

namespace novek::ud {

// U(a) = V(a) / 100.0 * C(a), a over set s1.
inline void percent(RealArray& u, const RealArray& c, const RealArray& v, int32_t s1) {
  const In cc(c), vv(v);
  for (int32_t a : set(s1)) u(a) = single(vv(a) / k100 * cc(a));
}

// U(b,a) = V(b,a) / 100.0 * C(b,a), b over set s1, a over set s2.
inline void percent(RealArray& u, const RealArray& c, const RealArray& v, int32_t s1, int32_t s2) {
  const In cc(c), vv(v);
  for (int32_t a : set(s2))
    for (int32_t b : set(s1)) u(b, a) = single(vv(b, a) / k100 * cc(b, a));
}

// U(c,b,a) = V(c,b,a) / 100.0 * C(c,b,a) over sets s1, s2, s3.
inline void percent(RealArray& u, const RealArray& c, const RealArray& v, int32_t s1, int32_t s2, int32_t s3) {
  const In cc(c), vv(v);
  for (int32_t a : set(s3))
    for (int32_t b : set(s2))
      for (int32_t i : set(s1)) u(i, b, a) = single(vv(i, b, a) / k100 * cc(i, b, a));
}

// U(a) = V(a): the variable's four bytes moved unchanged (no conversion,
// so -0.0 and every other value arrive exactly as the variable holds them).
inline void copy(RealArray& u, RealArray& v, int32_t s1) {
  for (int32_t a : set(s1)) u(a) = v(a);
}

}  // namespace novek::ud
