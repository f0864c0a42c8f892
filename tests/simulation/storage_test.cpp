// The generated example's variables fit the program's variable storage:
// every variable with storage holds, at the example's set sizes, as many
// values as its arguments have components. The packed results vector of a
// run lays the variables out by the storage's sizes and the Solution file
// by the arguments' components, so a variable whose two counts differ
// moves every later variable's results.
#include <gtest/gtest.h>

#include <string>

#include "examplegen/model.h"
#include "simulation/simfiles.h"
#include "storage/shapes.h"

namespace novek::simtest {
namespace {

class ExampleVariables : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(ExampleVariables, HoldAsManyValuesAsTheirArgumentsHaveComponents) {
  std::string e;
  example::Size size;
  size.regions = GetParam().first;
  size.commodities = GetParam().second;
  const example::Model m = example::build_model(size, e);
  ASSERT_EQ(e, "");
  ASSERT_EQ(m.vars.size(), static_cast<size_t>(kNumVariables));
  for (int32_t n = 1; n <= kNumVariables; ++n) {
    const Shape& s = variable_shape(n);
    const example::Var& v = m.vars[static_cast<size_t>(n - 1)];
    if (s.form == Form::none) continue;
    int64_t stored = 1, components = 1;
    for (int d = 0; d < s.rank; ++d) stored *= s.dim[d] > 0 ? m.set_size(s.dim[d]) : -s.dim[d];
    for (int32_t set : v.sets) components *= m.set_size(set);
    EXPECT_EQ(stored, components) << "variable " << n << " (" << v.name << ")";
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, ExampleVariables, ::testing::Values(std::pair{3, 5}, std::pair{4, 7}),
                         [](const auto& i) {
                           return std::to_string(i.param.first) + "x" + std::to_string(i.param.second);
                         });

}  // namespace
}  // namespace novek::simtest
