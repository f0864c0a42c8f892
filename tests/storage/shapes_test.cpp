// The shape tables of coefficients, updates and variables: counts by form,
// type and rank, the sets they use, and the split of the variables between
// the backsolved ones and the others.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "storage/shapes.h"

namespace novek {
namespace {

// Tally of one shape table. Each number lands in exactly one of none, scalar and array, so the
// three add up to the table's length, while integer cuts across scalars and arrays. Ranks are
// tallied for arrays alone.
struct Counts {
  int none = 0, scalar = 0, array = 0, integer = 0;
  std::map<int, int> by_rank;
  std::set<int> sets;
};

// Walks the numbers 1 to last and asks the given lookup for each shape, so the same tally serves
// coefficients, updates and variables. Entries of form none are left before their element type is
// looked at.
template <class F>
Counts count(int last, F shape) {
  Counts c;
  for (int n = 1; n <= last; ++n) {
    const Shape& s = shape(n);
    if (s.form == Form::none) {
      ++c.none;
      continue;
    }
    if (s.elem == Elem::integer) ++c.integer;
    if (s.form == Form::scalar) {
      ++c.scalar;
      EXPECT_EQ(s.rank, 0) << n;
      continue;
    }
    ++c.array;
    ++c.by_rank[s.rank];
    for (int d = 0; d < s.rank; ++d) {
      // Positive dimensions are set numbers. Others, such as the -2 of coefficient 75 or the -1 of
      // variable 117, are kept out of the set list.
      if (s.dim[d] > 0) c.sets.insert(s.dim[d]);
    }
  }
  return c;
}

TEST(Shapes, Coefficients) {
  Counts c = count(kNumCoefficients, coefficient_shape);
  EXPECT_EQ(c.array, 339);
  EXPECT_EQ(c.scalar, 15);
  EXPECT_EQ(c.none, 12);
  EXPECT_EQ(c.integer, 3);
  EXPECT_EQ(c.by_rank, (std::map<int, int>{{1, 121}, {2, 162}, {3, 53}, {4, 3}}));
  EXPECT_EQ(c.sets, (std::set<int>{1, 2, 3, 4, 6, 7, 8, 9, 11, 16, 18, 19, 23}));
  for (int n : {210, 236, 241, 246}) EXPECT_EQ(coefficient_shape(n).form, Form::none) << n;
  for (int n : {2, 55, 110}) EXPECT_EQ(coefficient_shape(n).elem, Elem::integer) << n;
  EXPECT_EQ(coefficient_shape(2).form, Form::array);
  EXPECT_EQ(coefficient_shape(55).form, Form::scalar);
  // The tallies above give 339 + 15 + 12 = 366 numbers, so 0 and 367 lie just outside the table
  // and must come back as none.
  EXPECT_EQ(coefficient_shape(0).form, Form::none);
  EXPECT_EQ(coefficient_shape(367).form, Form::none);
  // The last dimension is set 1 in every array of rank 2 or more but C00345.
  for (int n = 1; n <= kNumCoefficients; ++n) {
    const Shape& s = coefficient_shape(n);
    if (s.form == Form::array && s.rank >= 2 && n != 345) {
      EXPECT_EQ(s.dim[s.rank - 1], 1) << n;
    }
  }
  EXPECT_EQ(coefficient_shape(345).dim[1], 2);
  const Shape& s75 = coefficient_shape(75);
  EXPECT_EQ(s75.rank, 3);
  EXPECT_EQ(s75.dim[0], -2);
  EXPECT_EQ(s75.dim[1], 7);
  const Shape& s26 = coefficient_shape(26);
  EXPECT_EQ((std::vector<int>{s26.dim[0], s26.dim[1], s26.dim[2]}), (std::vector<int>{8, 7, 1}));
}

TEST(Shapes, Updates) {
  Counts c = count(kNumCoefficients, update_shape);
  EXPECT_EQ(c.array + c.scalar, 63);
  EXPECT_EQ(c.array, 59);
  EXPECT_EQ(c.scalar, 4);
  EXPECT_EQ(c.integer, 0);
  EXPECT_EQ(c.by_rank, (std::map<int, int>{{1, 21}, {2, 21}, {3, 16}, {4, 1}}));
  EXPECT_EQ(c.sets, (std::set<int>{1, 2, 3, 6, 7, 16}));
  for (int n : {1, 211, 212, 213}) EXPECT_EQ(update_shape(n).form, Form::scalar) << n;
  // Every update array has its coefficient's shape.
  for (int n = 1; n <= kNumCoefficients; ++n) {
    const Shape& u = update_shape(n);
    if (u.form == Form::none) continue;
    const Shape& s = coefficient_shape(n);
    EXPECT_EQ(u.rank, s.rank) << n;
    // All four slots are compared, not just those below the rank, so the unused ones must agree
    // too.
    for (int d = 0; d < 4; ++d) EXPECT_EQ(u.dim[d], s.dim[d]) << n;
  }
}

TEST(Shapes, VariablesAndTheBacksolvedSplit) {
  Counts c = count(kNumVariables, variable_shape);
  EXPECT_EQ(c.array, 324);
  EXPECT_EQ(c.scalar, 32);
  EXPECT_EQ(c.none, 6);
  EXPECT_EQ(c.by_rank, (std::map<int, int>{{1, 165}, {2, 112}, {3, 44}, {4, 3}}));
  EXPECT_EQ(c.sets, (std::set<int>{1, 2, 3, 6, 7, 9, 10, 16}));
  for (int n : {95, 98, 102, 105, 109, 132}) EXPECT_EQ(variable_shape(n).form, Form::none) << n;
  EXPECT_EQ(variable_shape(117).dim[0], -1);

  std::map<int, int> back_rank, rest_rank;
  int back = 0, rest = 0, rest_scalars = 0;
  for (int n = 1; n <= kNumVariables; ++n) {
    const Shape& s = variable_shape(n);
    if (is_backsolved_variable(n)) {
      ++back;
      // ASSERT ends the test here, because a backsolved variable that is not an array would put a
      // false rank into back_rank.
      ASSERT_EQ(s.form, Form::array) << n;
      ++back_rank[s.rank];
    } else if (s.form != Form::none) {
      ++rest;
      if (s.form == Form::scalar) {
        ++rest_scalars;
      } else {
        ++rest_rank[s.rank];
      }
    }
  }
  // The split must add up to the whole: 55 + 301 = 356 = 324 arrays + 32 scalars. It also holds by
  // rank, for example 13 + 152 = 165 for rank 1 and 18 + 26 = 44 for rank 3.
  EXPECT_EQ(back, 55);
  EXPECT_EQ(back_rank, (std::map<int, int>{{1, 13}, {2, 21}, {3, 18}, {4, 3}}));
  EXPECT_EQ(rest, 301);
  EXPECT_EQ(rest_scalars, 32);
  EXPECT_EQ(rest_rank, (std::map<int, int>{{1, 152}, {2, 91}, {3, 26}}));
}

}  // namespace
}  // namespace novek
