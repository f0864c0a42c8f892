// Records a coefficient takes on the direct-access work file, worked by hand
// from pieces of 180 values.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "linsys/dwkrecords.h"
#include "linsys/support.h"

namespace novek {
namespace {

TEST(RecordCount, PiecesOfAtMost180ValuesPlusOne) {
  test::start_terminal_only();
  // Sets: 1..6 of sizes 10, 20, 3, 180, 181, 1.
  const std::vector<int32_t> ssz = {10, 20, 3, 180, 181, 1};
  struct {
    std::vector<int32_t> sets;
    int32_t count;
  } cases[] = {
      {{}, 2},           // scalar
      {{4}, 2},          // exactly 180
      {{5}, 3},          // 181: two pieces of at most 180
      {{1, 2, 3}, 7},    // 10 fits, 10 x 20 does not: chunks of 18, 2 x 3 pieces
      {{1, 3, 6}, 2},    // 30 values
      {{2, 4}, 21},      // 20 fits, chunks of 9 of 180: 20 pieces
      {{5, 1}, 21},      // 2 pieces of the first argument times 10
  };
  for (const auto& c : cases) {
    // The coefficient under test is number 2; number 1 has one argument.
    std::vector<int32_t> cnin = {1, static_cast<int32_t>(c.sets.size())};
    std::vector<int32_t> start = {0, 1};
    std::vector<int32_t> cstn = {2};
    cstn.insert(cstn.end(), c.sets.begin(), c.sets.end());
    std::string e = test::errmes();
    int32_t n = KMCSMR(2, 2, cnin.data(), start.data(), static_cast<int32_t>(cstn.size()),
                       cstn.data(), 6, ssz.data(), e);
    EXPECT_EQ(test::trimmed(e), "");
    EXPECT_EQ(n, c.count) << ::testing::PrintToString(c.sets);
  }
}

TEST(RecordCount, ArgumentListBeyondItsTableIsRefused) {
  test::start_terminal_only();
  const std::vector<int32_t> ssz = {2};
  std::vector<int32_t> cnin = {3}, start = {0}, cstn = {1, 1};
  std::string e = test::errmes();
  test::Capture cap;
  int32_t n = KMCSMR(1, 1, cnin.data(), start.data(), 2, cstn.data(), 1, ssz.data(), e);
  cap.text();
  EXPECT_EQ(n, 0);
  EXPECT_EQ(test::trimmed(e), "E-Argument list out of range");
}

}  // namespace
}  // namespace novek
