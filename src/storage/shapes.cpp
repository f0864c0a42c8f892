/*
 * Expands compact lists of coefficient and variable numbers into tables, so that the shape of a
 * number is found by plain indexing. The tables are built together on the first lookup with a
 * number in range and then stay unchanged. Update shapes are copies of coefficient shapes, so the
 * coefficient table has to be filled before them. A number out of range or in none of the lists
 * yields form none. Extents are not kept here: they are worked out from the set sizes that the
 * caller passes, after the caller has made sure that the shape fits its set table.
 */
#include "storage/shapes.h"

#include <array>
#include <cstdlib>
#include <string_view>

namespace novek {

namespace {

// One group of numbers that share a shape: element type, rank, the sets of
// the dimensions (negative: a fixed extent) and the numbers as a list of
// single numbers and ranges.
struct Group {
  Elem elem;
  int rank;
  // Entries not written in a group are zero-filled, so {2, 1} becomes {2, 1, 0, 0}; the rank tells
  // how many of them count.
  int16_t dim[4];
  std::string_view numbers;
};

constexpr Elem R = Elem::real;
constexpr Elem I = Elem::integer;

// Coefficients that hold a value (scalars, rank 0) or an array.
constexpr Group kCoefficients[] = {
    {R, 0, {}, "1, 31, 117, 121, 158, 179, 211-213, 235, 250, 254, 255"},
    {I, 0, {}, "55, 110"},
    {R, 1, {1},
     "3, 19, 30, 33, 35-37, 40, 43, 46, 48, 50, 52, 54, 61-64, 68-71, 84, 95-97, 100, 101, "
     "104-109, 116, 126-129, 132-141, 154, 156, 157, 159-161, 163, 166, 168-176, 184, 185, "
     "192, 206-209, 232, 247-249, 251-253, 262, 263, 266, 269, 275-279, 284, 287, 301, 317, "
     "321, 329, 330, 343, 351, 355, 362, 366"},
    {R, 1, {2}, "25, 111, 177, 178, 182, 183, 198"},
    {R, 1, {3}, "115, 118, 344"},
    {R, 1, {6}, "131"},
    {R, 1, {7}, "56-60, 92, 94"},
    {R, 1, {16}, "199"},
    {I, 1, {6}, "2"},
    {R, 2, {1, 1}, "342, 350, 354, 361, 365"},
    {R, 2, {2, 1},
     "4-11, 28, 32, 34, 38, 39, 41, 42, 81-83, 85-87, 89, 91, 142, 145, 147, 148, 150, 151, "
     "153, 155, 162, 164, 165, 167, 180, 181, 191, 195-197, 267, 273, 288-292, 297-300, "
     "306-316, 318-320, 322, 337, 341, 349, 353, 357, 360, 364"},
    {R, 2, {3, 1},
     "24, 120, 143, 187, 189, 190, 194, 293, 294, 302, 303, 332-334, 340, 346-348, 352, 359, "
     "363"},
    {R, 2, {3, 2}, "345"},
    {R, 2, {4, 1}, "295, 296, 304, 305"},
    {R, 2, {6, 1}, "12, 282, 285"},
    {R, 2, {7, 1},
     "65-67, 73, 74, 77, 78, 186, 264, 265, 268, 270-272, 274, 280, 281, 283, 286"},
    {R, 2, {9, 1}, "27, 29, 49"},
    {R, 2, {16, 1}, "98, 202-205, 216, 217, 220-227, 229, 231, 233, 234, 258-261, 323-328"},
    {R, 2, {18, 1}, "99, 102, 103"},
    {R, 3, {2, 1, 1}, "20-23, 51, 53, 112, 114, 123-125, 144, 188, 193, 338, 339, 358"},
    {R, 3, {2, 2, 1}, "88, 90"},
    {R, 3, {2, 7, 1}, "14, 15, 17, 18, 44, 45, 93, 146, 149"},
    {R, 3, {-2, 7, 1}, "75"},
    {R, 3, {3, 2, 1}, "331, 335, 336, 356"},
    {R, 3, {6, 7, 1}, "13, 16, 47, 72, 130"},
    {R, 3, {8, 7, 1}, "26"},
    {R, 3, {11, 7, 1}, "152"},
    {R, 3, {16, 2, 1}, "200, 201, 214, 215, 218, 219, 228, 230, 256, 257"},
    {R, 3, {16, 7, 1}, "76"},
    {R, 3, {19, 7, 1}, "79"},
    {R, 3, {23, 7, 1}, "80"},
    {R, 4, {3, 2, 1, 1}, "113, 119, 122"},
};

// The updated coefficients; each update array has its coefficient's shape.
constexpr std::string_view kUpdated =
    "1, 3-24, 106, 113, 134, 139-141, 159-162, 168-171, 175, 200-209, 211-223, 262, 263";

// A negative entry is an extent and not a set: variable 117 with {-1, 1} has a first dimension of
// fixed extent 1 and a second one over set 1.
constexpr Group kVariables[] = {
    {R, 0, {},
     "40, 41, 118, 151-153, 160, 165, 183, 192, 201, 208, 256, 294-296, 315-323, 327, 331, "
     "335, 339-342"},
    {R, 1, {1},
     "1, 2, 22, 23, 29, 30, 33-37, 42-49, 55-57, 63-65, 73, 78, 81, 94, 97, 101, 108, "
     "111-116, 119, 120, 130, 131, 136-148, 156, 157, 159, 161-164, 166-172, 174-179, 188, "
     "189, 197, 198, 205-207, 209-211, 213, 216, 219, 222, 224, 226, 228, 230, 232, 234, "
     "236-238, 240, 241, 243, 245, 247, 249, 251, 253, 261-264, 289-293, 307, 308, 311-314, "
     "324-326, 328-330, 332-334, 336-338, 343, 347, 351, 353, 355, 357, 359, 361, 362"},
    {R, 1, {2}, "99, 128, 129, 181, 182, 184, 186, 190, 191, 193, 194, 199, 200, 202, 203, 255"},
    {R, 1, {3}, "134, 135"},
    {R, 1, {6}, "106"},
    {R, 1, {7}, "93, 96, 100, 107"},
    {R, 2, {-1, 1}, "117"},
    {R, 2, {2, 1},
     "3, 4, 6-12, 39, 71, 72, 74-77, 79, 80, 82, 83, 121, 123, 125, 149, 150, 154, 155, 173, "
     "185, 187, 195, 196, 204, 217, 220, 223, 225, 227, 229, 235, 254, 257-260, 345, 349"},
    {R, 2, {3, 1}, "28"},
    {R, 2, {6, 1}, "32, 158, 214, 239"},
    {R, 2, {7, 1},
     "50-54, 58-62, 66-70, 84, 85, 88, 89, 110, 180, 242, 246"},
    {R, 2, {9, 1}, "5, 13, 14, 38, 212"},
    {R, 2, {16, 1},
     "267-274, 277-280, 285-288, 299, 300, 303-306, 309, 310, 344, 348, 352, 354, 356, 358, "
     "360"},
    {R, 3, {2, 1, 1}, "24-27, 92, 122, 124, 133, 231, 233, 252"},
    {R, 3, {2, 7, 1}, "17-20, 86, 87, 90, 103, 104, 218, 221, 248"},
    {R, 3, {6, 7, 1}, "15, 16, 91, 215, 244"},
    {R, 3, {10, 7, 1}, "21, 31"},
    {R, 3, {16, 2, 1}, "265, 266, 275, 276, 281-284, 297, 298, 301, 302, 346, 350"},
    {R, 4, {3, 2, 1, 1}, "126, 127, 250"},
};

constexpr std::string_view kBacksolved =
    "3, 6, 7, 9, 11, 12, 17, 19, 20, 24, 26, 27, 33, 84-86, 88-91, 126, 127, 133, 180, "
    "211-234, 236, 242, 244, 246, 248, 250, 252";

// Calls f(n) for every number of a list such as "1, 4-7, 9".
template <class F>
void for_each_number(std::string_view list, F f) {
  // The position is shared with the lambda below, which moves it past the digits it reads. The
  // list may hold just digits, commas, blanks and hyphens, since no other character is stepped
  // over.
  size_t i = 0;
  auto number = [&]() {
    while (i < list.size() && (list[i] == ' ' || list[i] == ',')) ++i;
    int v = 0;
    while (i < list.size() && list[i] >= '0' && list[i] <= '9') v = v * 10 + (list[i++] - '0');
    return v;
  };
  while (true) {
    while (i < list.size() && (list[i] == ' ' || list[i] == ',')) ++i;
    if (i >= list.size()) break;
    int a = number();
    int b = a;
    // The hyphen must follow the first number directly. For "4-7" the first call gives a = 4 and
    // stops at the hyphen, the second gives b = 7, and f is called with 4, 5, 6 and 7. A single
    // number keeps b = a and gives one call.
    if (i < list.size() && list[i] == '-') {
      ++i;
      b = number();
    }
    for (int n = a; n <= b; ++n) f(n);
  }
}

struct Tables {
  std::array<Shape, kNumCoefficients + 1> coef{};
  std::array<Shape, kNumCoefficients + 1> upd{};
  std::array<Shape, kNumVariables + 1> var{};
  std::array<bool, kNumVariables + 1> backsolved{};
};

// N is the table's size, one more than the highest number, because entry 0 is left unused.
template <size_t N, size_t M>
void fill(std::array<Shape, N>& t, const Group (&groups)[M]) {
  for (const Group& g : groups) {
    Shape s;
    s.form = g.rank == 0 ? Form::scalar : Form::array;
    s.elem = g.elem;
    s.rank = static_cast<int8_t>(g.rank);
    for (int d = 0; d < 4; ++d) s.dim[d] = g.dim[d];
    for_each_number(g.numbers, [&](int n) {
      // A number outside the table or listed in two groups stops the program at the first lookup,
      // so that a mistake in the lists cannot silently replace an earlier shape.
      if (n < 1 || n >= static_cast<int>(N) || t[n].form != Form::none) std::abort();
      t[n] = s;
    });
  }
}

// The local static is initialised once, even with several threads calling, and lives to the end of
// the program, so references into it stay valid.
const Tables& tables() {
  static const Tables t = [] {
    Tables x;
    fill(x.coef, kCoefficients);
    fill(x.var, kVariables);
    // Reads the coefficient table just filled; before that step it would copy form none.
    for_each_number(kUpdated, [&](int n) { x.upd[n] = x.coef[n]; });
    for_each_number(kBacksolved, [&](int n) { x.backsolved[n] = true; });
    return x;
  }();
  return t;
}

// The lookups return references, so the answer for a number out of range needs an object that
// outlives the call.
const Shape kNone{};

}  // namespace

const Shape& coefficient_shape(int32_t n) {
  if (n < 1 || n > kNumCoefficients) return kNone;
  return tables().coef[n];
}

const Shape& update_shape(int32_t n) {
  if (n < 1 || n > kNumCoefficients) return kNone;
  return tables().upd[n];
}

const Shape& variable_shape(int32_t n) {
  if (n < 1 || n > kNumVariables) return kNone;
  return tables().var[n];
}

bool is_backsolved_variable(int32_t n) {
  if (n < 1 || n > kNumVariables) return false;
  return tables().backsolved[n];
}

// Looks at the first rank dimensions. {16, 7, 1} needs a table of at least 16 rows; a scalar has
// no dimension and fits any table, and a fixed extent, being negative, asks for no row.
bool shape_fits(const Shape& s, int32_t MMNST) {
  for (int d = 0; d < s.rank; ++d) {
    if (s.dim[d] > MMNST) return false;
  }
  return true;
}

// An entry of -2 gives the extent 2 without reading SSZ; an entry of 7 reads SSZ[6], the size of
// set 7.
int64_t shape_extent(const Shape& s, int d, const int32_t* SSZ) {
  int16_t k = s.dim[d];
  if (k < 0) return -k;
  return SSZ[k - 1];
}

}  // namespace novek
