// The shapes of the model's own arrays: for every coefficient, update and
// variable number its storage form, element type, rank and the set (or fixed
// extent) of each dimension.
#pragma once

#include <cstdint>

namespace novek {

inline constexpr int32_t kNumCoefficients = 366;  // MMNCS of this model
inline constexpr int32_t kNumVariables = 362;     // NUMVAR of this model

enum class Form : uint8_t { none, scalar, array };
enum class Elem : uint8_t { real, integer };

struct Shape {
  Form form = Form::none;
  Elem elem = Elem::real;
  int8_t rank = 0;  // 0 for a scalar, 1 to 4 for an array
  // Per dimension: a set number (> 0) whose current size SSZ gives the
  // extent, or the fixed extent as a negative number (-2 for the fixed 2).
  int16_t dim[4] = {0, 0, 0, 0};
};

// Shape of coefficient n (form none outside 1 to 366).
const Shape& coefficient_shape(int32_t n);
// Shape of the update array of coefficient n (form none when n is not
// updated).
const Shape& update_shape(int32_t n);
// Shape of variable n (form none outside 1 to 362 and for the six variables
// without storage).
const Shape& variable_shape(int32_t n);
// True for the 55 variables computed by the backsolve routines (the cases of
// SSVTS1); the other variables with storage are the cases of SSSTV1.
bool is_backsolved_variable(int32_t n);

// True when every set that the shape uses lies within a set table of MMNST
// rows.
bool shape_fits(const Shape& s, int32_t MMNST);

// Extent of dimension d (0-based) of a shape from the set sizes SSZ(1..MMNST)
// (SSZ points at SSZ(1)); the shape must fit the table.
int64_t shape_extent(const Shape& s, int d, const int32_t* SSZ);

}  // namespace novek
