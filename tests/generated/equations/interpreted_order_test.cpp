// The interpreted submatrices of the whole equation phase reach the linear
// system's own reader in the order of the Auxiliary Statement file: one
// description per call, every call made also with DOEQ off, each driver
// taking exactly its own share, and a description out of place stops the
// driver that meets it.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/capture.h"
#include "common/tempdir.h"
#include "fixture.h"
#include "generated/equations/drivers.h"
#include "host/hostfile.h"
#include "interpreted_order.h"

namespace novek::eqtest {
namespace {

constexpr int kAxs = 63;

void put(std::vector<unsigned char> &b, const std::string &s, size_t n) {
  std::string t = s;
  t.resize(n, ' ');
  b.insert(b.end(), t.begin(), t.end());
}
void put(std::vector<unsigned char> &b, int32_t v) {
  unsigned char c[4];
  std::memcpy(c, &v, 4);
  b.insert(b.end(), c, c + 4);
}
void record(const std::vector<unsigned char> &b) {
  ASSERT_EQ(host::write_record(kAxs, {{b.data(), b.size()}}), 0);
}

// The marker and a constant description for variable "v<number>" without
// indices (only its name is read when DOEQ is off).
void write_description(int32_t v) {
  std::vector<unsigned char> m;
  put(m, "    ", 4);
  put(m, "sf", 2);
  record(m);
  std::vector<unsigned char> r;
  put(r, "    ", 4);
  put(r, "+", 1);
  put(r, "cn", 2);
  put(r, 3);
  put(r, "1.0", 20);
  put(r, "", 20);
  put(r, 0); // row indices
  put(r, 0); // inner indices
  put(r, 0); // all indices
  put(r, 0);
  put(r, "v" + std::to_string(v), 15);
  put(r, 0); // variable arguments
  put(r, 0); // coefficient arguments
  record(r);
}

using Driver = void (*)(EquationArgs &, std::string &);
constexpr Driver kDrivers[] = {
    eq::M00012, eq::M00013, eq::M00014, eq::M00015, eq::M00016, eq::M00017,
    eq::M00018, eq::M00019, eq::M00020, eq::M00021, eq::M00022, eq::M00023,
    eq::M00024, eq::M00025, eq::M00026, eq::M00027, eq::M00028, eq::M00029,
    eq::M00030, eq::M00031, eq::M00032, eq::M00033, eq::M00034, eq::M00035};
static_assert(std::size(kDrivers) == std::size(kInterpretedGroups));

// The first description of group g (0-based) within the phase.
size_t first_of(size_t g) {
  size_t n = 0;
  for (size_t k = 0; k < g; ++k)
    n += static_cast<size_t>(kInterpretedGroups[k].calls);
  return n;
}

// The trace line of a driver's error return.
std::string trace(std::string_view driver) {
  return "(ERROR RETURN FROM ROUTINE: " + std::string(driver) + ")";
}

struct InterpretedOrder : ::testing::Test {
  void SetUp() override {
    host::close_all_units();
    host::OpenOptions o;
    o.status = host::OpenStatus::new_file;
    o.form = host::Form::binary;
    ASSERT_EQ(host::open_unit(kAxs, dir.file("model.axs"), o), 0);
  }
  void TearDown() override { host::close_all_units(); }

  // Writes the descriptions of the given variables, then runs the whole
  // phase with DOEQ off up to the first error; returns the messages.
  std::string run_groups(Model &m, const std::vector<int32_t> &order,
                         std::string &ERRMES) {
    for (int32_t v : order)
      write_description(v);
    host::rewind_unit(kAxs);
    eq::services().interpreted = eq::linear_system_services().interpreted;
    m.AXSUN = kAxs;
    m.DOEQ = 0;
    testing::Capture out;
    for (auto driver : kDrivers) {
      driver(m.args, ERRMES);
      if (ERRMES.starts_with('E'))
        break;
    }
    return out.text();
  }

  novek::testing::TempDir dir;
};

TEST_F(InterpretedOrder, EveryDescriptionIsConsumedInTurn) {
  Model m;
  std::string ERRMES;
  run_groups(m, kInterpretedVariables, ERRMES);
  EXPECT_EQ(ERRMES, "");
  // The file is used up: one call more finds its end.
  InterpretedCall k;
  k.VARNAM = "v1";
  testing::Capture out;
  eq::services().interpreted(m.args, k, ERRMES);
  EXPECT_TRUE(ERRMES.starts_with("E--END OF FILE")) << ERRMES;
}

// The shares add up to the phase's 603 descriptions, and the groups before
// M00029 to M00033 have read 434, 466, 499, 524 and 556 of them.
TEST(InterpretedShares, AddUpToTheWholePhase) {
  EXPECT_EQ(first_of(std::size(kInterpretedGroups)), 603u);
  EXPECT_EQ(kInterpretedVariables.size(), 603u);
  const std::pair<std::string_view, size_t> before[] = {
      {"M00014", 51},  {"M00016", 68},  {"M00017", 76},
      {"M00018", 96},  {"M00029", 434}, {"M00030", 466},
      {"M00031", 499}, {"M00032", 524}, {"M00033", 556}};
  for (const auto &[name, n] : before) {
    size_t g = 0;
    while (kInterpretedGroups[g].name != name)
      ++g;
    EXPECT_EQ(first_of(g), n) << name;
  }
}

// For every driver: with one description fewer than the drivers up to it
// call, that driver is the one that runs out of descriptions (so every
// driver before it took no more than its share and it needs all of its
// own); with two neighbouring descriptions of its share exchanged, it stops
// at the first of them and no later driver runs.
struct EveryGroup : InterpretedOrder, ::testing::WithParamInterface<size_t> {};

TEST_P(EveryGroup, RunsOutOfDescriptionsOnlyAtTheEndOfItsShare) {
  const size_t g = GetParam();
  const std::string_view name = kInterpretedGroups[g].name;
  const size_t end = first_of(g + 1);
  Model m;
  std::vector<int32_t> order(kInterpretedVariables.begin(),
                             kInterpretedVariables.begin() +
                                 static_cast<ptrdiff_t>(end - 1));
  std::string ERRMES;
  const std::string text = run_groups(m, order, ERRMES);
  EXPECT_TRUE(ERRMES.starts_with("E--END OF FILE")) << name << ": " << ERRMES;
  EXPECT_NE(text.find(trace(name)), std::string::npos) << text;
  for (size_t k = 0; k < std::size(kInterpretedGroups); ++k)
    if (k != g) {
      EXPECT_EQ(text.find(trace(kInterpretedGroups[k].name)), std::string::npos)
          << k;
    }
}

TEST_P(EveryGroup, StopsAtADescriptionOutOfPlace) {
  const size_t g = GetParam();
  const std::string_view name = kInterpretedGroups[g].name;
  const size_t begin = first_of(g), end = first_of(g + 1);
  {
    // The first pair of neighbours within the share that differ.
    size_t at = begin;
    while (at + 1 < end &&
           kInterpretedVariables[at] == kInterpretedVariables[at + 1])
      ++at;
    ASSERT_LT(at + 1, end) << name;
    Model m;
    std::vector<int32_t> order = kInterpretedVariables;
    std::swap(order[at], order[at + 1]);
    std::string ERRMES;
    const std::string text = run_groups(m, order, ERRMES);
    EXPECT_TRUE(ERRMES.starts_with("E-")) << name << ": " << ERRMES;
    EXPECT_NE(text.find(trace(name)), std::string::npos) << text;
    if (g + 1 < std::size(kInterpretedGroups)) {
      EXPECT_EQ(text.find(kInterpretedGroups[g + 1].name), std::string::npos)
          << text;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Drivers, EveryGroup,
    ::testing::Range<size_t>(0, std::size(kInterpretedGroups)),
    [](const ::testing::TestParamInfo<size_t> &p) {
      return std::string(kInterpretedGroups[p.param].name);
    });

} // namespace
} // namespace novek::eqtest
