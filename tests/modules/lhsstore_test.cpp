// The LHS triplet store: allocation and the probe sequence of its
// enlargement under an allocator that refuses chosen requests.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "modules/lhsstore.h"
#include "modules/support.h"

namespace novek {
namespace {

using test::errmes;

struct LhsTest : ::testing::Test {
  void SetUp() override {
    test::start_terminal_only();
    KMMNZ = {};
  }
  // Installs a policy that grants requests of at most `limit` bytes and
  // records the entries each request asked for (its bytes / 12 when the two
  // capacities are equal).
  void limit_to(int64_t limit) {
    requests.clear();
    set_alloc_policy([this, limit](int64_t, int64_t bytes) {
      requests.push_back(bytes);
      return bytes <= limit;
    });
  }
  std::vector<int64_t> requests;
  test::GateReset gate;
};

// Bytes of one request of the store with capacities a and b.
int64_t store_bytes(int64_t a, int64_t b) { return 4 * a + 8 * b; }

TEST_F(LhsTest, TruncatedProductsOfSinglePrecisionFactors) {
  EXPECT_EQ(truncated_product(1000, 1.2f), 1200);
  EXPECT_EQ(truncated_product(1000, 1.1f), 1100);
  EXPECT_EQ(truncated_product(1000, 1.05f), 1049);  // 1.05f lies below 1.05
  EXPECT_EQ(truncated_product(1000, (1.05f + 1.0f) / 2.0f), 1024);
  EXPECT_EQ(truncated_product(10, 1.05f), 10);
  EXPECT_EQ(truncated_product(2000000000, 1.2f), 2400000095);  // exact, beyond 32 bits
  EXPECT_EQ(truncated_product(-7, 1.5f), -10);
  EXPECT_EQ(truncated_product(0, 1.2f), 0);
}

TEST_F(LhsTest, AllocateExactly) {
  std::string e = errmes();
  test::Capture out;
  ALLMNZ("p", 1000, 1500, e);
  std::string text = out.text();
  EXPECT_EQ(e, errmes());
  EXPECT_EQ(KMMNZ.MMNZ, 1000);
  EXPECT_EQ(KMMNZ.MMNZ1, 1500);
  EXPECT_EQ(KMMNZ.MMNZ48, 1000);
  EXPECT_EQ(KMMNZ.EQROW.extent(), 1000);
  EXPECT_EQ(KMMNZ.EQCOL.extent(), 1500);
  EXPECT_EQ(KMMNZ.EQCOEF.extent(), 1500);
  EXPECT_NE(text.find("(ALLMNZ - ACTION='p', N1=1000, N2=1500, MNZNOX is FALSE)"),
            std::string::npos);
  EXPECT_NE(text.find("ALLMNZ. Trying MMNZ=1000, MMNZ1=1500"), std::string::npos);
  EXPECT_EQ(text.find("Reallocated"), std::string::npos);
}

// The probe sequence of "e": which probes memory allows, the requests made in
// order and the store that results.
TEST_F(LhsTest, EnlargeProbeSequences) {
  struct Row {
    const char* what;
    int32_t n;
    int64_t limit;                  // largest request granted
    std::vector<int64_t> requested; // entries asked for, in order
    int32_t result;                 // capacities at the end (0: the request failed)
  };
  const Row rows[] = {
      {"everything fits", 1000, 1 << 30, {1200, 1100}, 1100},
      {"only the third probe fits", 1000, store_bytes(1049, 1049), {1200, 1100, 1049, 1024}, 1024},
      {"no probe fits", 1000, store_bytes(1000, 1000), {1200, 1100, 1049, 1000}, 1000},
      {"small store, third probe", 10, store_bytes(10, 10), {12, 11, 10, 10}, 10},
      {"nothing fits", 1000, store_bytes(999, 999), {1200, 1100, 1049, 1000}, 0},
  };
  for (const Row& r : rows) {
    SetUp();
    SCOPED_TRACE(r.what);
    std::string e = errmes();
    ALLMNZ("p", 1, 1, e);
    ASSERT_EQ(e, errmes());
    limit_to(r.limit);
    test::Capture out;
    ALLMNZ("e", r.n, r.n, e);
    std::string text = out.text();
    std::vector<int64_t> expected;
    for (int64_t k : r.requested) expected.push_back(store_bytes(k, k));
    EXPECT_EQ(requests, expected);
    if (r.result == 0) {
      EXPECT_EQ(e.substr(0, 21), "E-Insufficient memory");
      EXPECT_NE(text.find("(ERROR RETURN FROM ROUTINE: ALLMNZ)"), std::string::npos);
      continue;
    }
    EXPECT_EQ(e, errmes());
    EXPECT_EQ(KMMNZ.MMNZ, r.result);
    EXPECT_EQ(KMMNZ.MMNZ1, r.result);
    EXPECT_EQ(KMMNZ.MMNZ48, r.result);
    EXPECT_EQ(KMMNZ.EQROW.extent(), r.result);
    std::string last = "(Reallocated MMNZ=" + std::to_string(r.result) +
                       ", MMNZ1=" + std::to_string(r.result) + ")";
    EXPECT_NE(text.find(last), std::string::npos);
  }
}

TEST_F(LhsTest, EnlargeMessagesInOrder) {
  std::string e = errmes();
  ALLMNZ("p", 1, 1, e);
  limit_to(store_bytes(1049, 1049));
  test::Capture out;
  ALLMNZ("e", 1000, 1000, e);
  std::string text = out.text();
  const char* lines[] = {"(ALLMNZ - ACTION='e', N1=1000, N2=1000, MNZNOX is FALSE)",
                         "ALLMNZ. Trying MMNZ=1200, MMNZ1=1200",
                         "(ALLMNZ - TRY 1 did not work)",
                         "ALLMNZ. Trying MMNZ=1100, MMNZ1=1100",
                         "(ALLMNZ - TRY 2 did not work)",
                         "ALLMNZ. Trying MMNZ=1049, MMNZ1=1049",
                         "ALLMNZ. Trying (to be used) MMNZ=1024, MMNZ1=1024",
                         "(Reallocated MMNZ=1024, MMNZ1=1024)"};
  size_t at = 0;
  for (const char* l : lines) {
    size_t p = text.find(l, at);
    ASSERT_NE(p, std::string::npos) << l << "\n" << text;
    at = p;
  }
}

TEST_F(LhsTest, ChosenCapacitiesNotAvailableAfterTheProbe) {
  std::string e = errmes();
  ALLMNZ("p", 1, 1, e);
  // The first probe fits, the request of the store itself does not.
  set_alloc_policy(fail_at_request(2));
  test::Capture out;
  ALLMNZ("e", 1000, 1000, e);
  std::string text = out.text();
  EXPECT_EQ(e.substr(0, 21), "E-Insufficient memory");
  EXPECT_NE(text.find("** Reallocatino failed."), std::string::npos);
  EXPECT_EQ(KMMNZ.MMNZ, 1100);
}

TEST_F(LhsTest, Errors) {
  std::string e = errmes();
  ALLMNZ("p", 10, 10, e);
  {
    test::Capture out;
    ALLMNZ("d", 2000, 1000, e);
    std::string text = out.text();
    EXPECT_EQ(e, "E-MMNZ/MMNZ1 problem");
    EXPECT_NE(text.find("%%%%"), std::string::npos);
    EXPECT_FALSE(KMMNZ.EQROW.allocated());  // freed before the test
  }
  e = errmes();
  {
    test::Capture out;
    ALLMNZ("x", 1, 1, e);
    out.text();
    EXPECT_EQ(e, "E-Unexpected ACTION");
  }
  e = errmes();
  {
    // "p" on an allocated store is refused.
    ALLMNZ("p", 5, 5, e);
    ASSERT_EQ(e, errmes());
    test::Capture out;
    ALLMNZ("p", 5, 5, e);
    out.text();
    EXPECT_EQ(e, "E-Insufficient memory");
  }
  e = errmes();
  {
    test::Capture out;
    ALLMNZ("d", 7, 9, e);
    std::string text = out.text();
    EXPECT_EQ(e, errmes());
    EXPECT_EQ(KMMNZ.MMNZ, 7);
    EXPECT_EQ(KMMNZ.MMNZ1, 9);
    EXPECT_NE(text.find("(Reallocated MMNZ=7, MMNZ1=9)"), std::string::npos);
  }
}

}  // namespace
}  // namespace novek
