// The interpreted submatrices of the groups reach the linear system's own
// reader in the order of the Auxiliary Statement file: one description per
// call, every call made also with DOEQ off, and a description out of place
// stops the driver.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/capture.h"
#include "common/tempdir.h"
#include "fixture.h"
#include "generated/equations/drivers.h"
#include "host/hostfile.h"

namespace novek::eqtest {
namespace {

constexpr int kAxs = 63;

// Variable numbers of the interpreted submatrices of M00012 to M00020, in
// the order the groups list them.
const std::vector<int32_t> kInterpretedVariables = {
    // M00012
    30, 34, 63, 64, 73, 8, 71, 75, 4, 71, 72, 74, 4, 29, 72, 74, 35, 76, 36, 76, 77, 79, 80, 81,
    81, 82, 83, 10, 29, 77, 79, 8, 76, 82,
    // M00013
    10, 76, 77, 79, 8, 18, 29, 87, 18, 87, 21, 29, 29, 58, 60, 61, 62,
    // M00014
    59, 60, 68, 50, 51,
    // M00015
    51, 52, 59, 60, 52, 53, 60, 61, 53, 54, 61, 62,
    // M00016
    96, 97, 100, 101, 107, 108, 63, 64,
    // M00017
    55, 73, 56, 73, 55, 56, 30, 37, 37, 57, 65, 65, 116, 111, 115, 23, 22, 116, 112, 115,
    // M00018
    23, 111, 114, 22, 112, 113, 114, 115, 117, 119, 41, 1, 120, 8, 125, 8, 92, 123, 124, 129,
    130, 131, 135, 8, 25, 39, 123, 124, 129, 130, 131,
    // M00019
    25, 29, 123, 124, 129, 130, 131, 135, 25, 29, 121, 25, 129, 130, 131, 134, 135, 28, 134, 135,
    29, 31, 22, 23, 140,
    // M00020
    42, 43, 44, 45, 46, 47, 48, 141, 42, 43, 44, 45, 46, 47, 48, 49, 142, 140, 143, 137, 138,
    139, 144, 36, 136, 144, 29, 36, 37, 136, 137, 29, 34, 136, 138, 1, 2, 29, 136, 139, 1, 35,
    148, 145, 146,
    // M00033
    326, 327, 328, 329, 330, 330, 331, 332, 333, 334, 335, 336, 337, 338, 339, 177, 342, 178,
    341, 340, 341, 342, 343, 344,
    // M00034
    345, 346, 347, 348, 349, 350, 351, 352, 353, 354, 355, 356, 357, 358, 359,
    // M00035
    360, 30, 192, 237, 238, 240, 362, 362};

void put(std::vector<unsigned char>& b, const std::string& s, size_t n) {
  std::string t = s;
  t.resize(n, ' ');
  b.insert(b.end(), t.begin(), t.end());
}
void put(std::vector<unsigned char>& b, int32_t v) {
  unsigned char c[4];
  std::memcpy(c, &v, 4);
  b.insert(b.end(), c, c + 4);
}
void record(const std::vector<unsigned char>& b) {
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
  put(r, 0);  // row indices
  put(r, 0);  // inner indices
  put(r, 0);  // all indices
  put(r, 0);
  put(r, "v" + std::to_string(v), 15);
  put(r, 0);  // variable arguments
  put(r, 0);  // coefficient arguments
  record(r);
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

  std::string run_groups(Model& m, const std::vector<int32_t>& order, std::string& ERRMES) {
    for (int32_t v : order) write_description(v);
    host::rewind_unit(kAxs);
    eq::services().interpreted = eq::linear_system_services().interpreted;
    m.AXSUN = kAxs;
    m.DOEQ = 0;
    testing::Capture out;
    for (auto driver : {eq::M00012, eq::M00013, eq::M00014, eq::M00015, eq::M00016, eq::M00017,
                        eq::M00018, eq::M00019, eq::M00020, eq::M00033, eq::M00034, eq::M00035}) {
      driver(m.args, ERRMES);
      if (ERRMES.starts_with('E')) break;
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

TEST_F(InterpretedOrder, DescriptionOutOfPlaceStopsTheDriver) {
  Model m;
  std::vector<int32_t> order = kInterpretedVariables;
  std::swap(order[40], order[41]);  // two calls of M00013 (TIURATIO)
  std::string ERRMES;
  const std::string text = run_groups(m, order, ERRMES);
  EXPECT_TRUE(ERRMES.starts_with("E-")) << ERRMES;
  EXPECT_NE(text.find("(ERROR RETURN FROM ROUTINE: M00013)"), std::string::npos) << text;
  EXPECT_EQ(text.find("M00014"), std::string::npos);
}

}  // namespace
}  // namespace novek::eqtest
