// The range checks of group 9 through the range-test executor: 35 checks
// read in model order from a statement file, each announced with its
// coefficient's name, and a NaN or a value below the bound failing its
// test as a warning that the group goes on after.
#include <cmath>
#include <limits>

#include "common/tempdir.h"
#include "fixture.h"
#include "generated/formulas/group.h"
#include "host/hostfile.h"
#include "storage/names.h"
#include "support/fixture.h"

namespace novek::fmtest {
namespace {

const int32_t kChecked[] = {4,  5,  6,  7,  8,  9,  10,  11,  12,  13,  14,  15,  16,  17,  18,  19,  20,  21,
                            22, 23, 24, 106, 113, 200, 201, 202, 203, 204, 205, 206, 207, 214, 215, 216, 217};

std::string name_of(int32_t c) { return "R" + std::to_string(c); }

class RangeChecks : public FormulaTest {
 protected:
  void SetUp() override {
    FormulaTest::SetUp();
    for (int32_t s = 1; s <= 25; ++s) RXINC5.SZUB(s) = RXINC5.SSZ(s);
    for (int32_t c = 1; c <= kNumCoefficients; ++c)
      if (NOVEK.C[static_cast<size_t>(c)].allocated()) fill_data(c);
    // The initial values of the 35 checks, each "GE 0.0" over its sets.
    const std::string path = dir.file("checks.axs");
    int32_t u = fixture::open_binary(path, true);
    for (int32_t c : kChecked) {
      fixture::write_marker(u, "cv");
      const Shape& sh = coefficient_shape(c);
      fixture::Rec r;
      r.t("    ", 4).c('s').t("GE", 2).t("0.0", 20).i(c).i(sh.rank);
      for (int d = 0; d < sh.rank; ++d) r.i(sh.dim[d]);
      r.i(1).t(name_of(c), 12).i(0);
      r.put(u);
    }
    fixture::close_unit(u);
    run.RW.AXSUN = fixture::open_binary(path, false);
    run.RW.KSTEPA = 1;
    run.RW.KATTMP = 1;
    run.KMSTSL = 1;
    exec = fm::default_executors();
    exec.action = [](DataPhaseArgs&, std::string&) {};
    fm::set_executors(exec);
  }
  void TearDown() override {
    fm::set_executors(fm::default_executors());
    fixture::close_unit(run.RW.AXSUN);
    FormulaTest::TearDown();
  }
  testing::TempDir dir;
  fm::Executors exec{};
};

TEST_F(RangeChecks, ThirtyFiveChecksInModelOrderAndANaNFails) {
  C00006(2, 1) = std::numeric_limits<float>::quiet_NaN();
  C00113(1, 2, 3, 1) = -1.0f;
  std::string e = blanks(70);
  Capture cap;
  M00009(run.A, e);
  const std::string out = cap.text();
  EXPECT_NE(e[0], 'E') << out;
  size_t at = 0;
  for (int32_t c : kChecked) {
    const std::string line = "(Checking that values of '" + name_of(c) + "' are in the required range.)";
    const size_t p = out.find(line, at);
    ASSERT_NE(p, std::string::npos) << "missing or out of order: " << line << "\n" << out;
    at = p + line.size();
  }
  EXPECT_NE(out.find("%% Test that initial values of R6 GE 0.0 fails"), std::string::npos) << out;
  EXPECT_NE(out.find("(Value is NaN)"), std::string::npos) << out;
  EXPECT_NE(out.find("Test that initial values of R113"), std::string::npos) << out;
  EXPECT_EQ(out.find("Test that initial values of R5 "), std::string::npos) << out;
  EXPECT_EQ(run.RNGOK, 0) << out;
  // The group's formulas still ran after the checks.
  EXPECT_NE(C00277(1), 0.0f);
}

TEST_F(RangeChecks, AnUnallocatedArrayIsAnError) {
  NOVEK.C[14] = RealArray{};
  std::string e = blanks(70);
  Capture cap;
  M00009(run.A, e);
  const std::string out = cap.text();
  EXPECT_EQ(e[0], 'E') << out;
  EXPECT_NE(out.find(" %% "), std::string::npos) << out;
  EXPECT_NE(out.find("(ERROR RETURN FROM ROUTINE: M00009)"), std::string::npos) << out;
  EXPECT_EQ(out.find("'R15'"), std::string::npos) << "no check after the failing one\n" << out;
}

}  // namespace
}  // namespace novek::fmtest
