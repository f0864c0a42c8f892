// Growth of the LHS triplet store within a step through the overflow work
// file: the entries survive in the order they were added.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/hostfile.h"
#include "host/tempdir.h"
#include "modules/lhsstore.h"
#include "modules/support.h"

namespace novek {
namespace {

using test::errmes;

constexpr int32_t kUnit = 41;

struct OverflowTest : ::testing::Test {
  void SetUp() override {
    test::start_terminal_only();
    KMMNZ = {};
    host::OpenOptions o;
    o.status = host::OpenStatus::new_file;
    o.form = host::Form::binary;
    host::close_all_units();
    name = dir.file("overflow" + std::to_string(++files) + ".wk");
    ASSERT_EQ(host::open_unit(kUnit, name, o), 0);
  }
  void TearDown() override { host::close_all_units(); }

  // A store of capacity cap holding entries 1..held as (i + 0.5, i, 1000 + i).
  void fill_store(int32_t cap, int32_t held) {
    std::string e = errmes();
    ALLMNZ("p", cap, cap, e);
    ASSERT_EQ(e, errmes());
    for (int32_t i = 1; i <= held; ++i) {
      KMMNZ.EQCOEF(i) = i + 0.5f;
      KMMNZ.EQROW(i) = i;
      KMMNZ.EQCOL(i) = 1000 + i;
    }
  }
  // An entry that did not fit, as the entry-storing routine writes it.
  void write_overflow(int32_t i) {
    float v = i + 0.5f;
    int32_t r = i, c = 1000 + i;
    ASSERT_EQ(host::write_record(kUnit, {{&v, 4}, {&r, 4}, {&c, 4}}), 0);
  }
  // Entry k of the store holds the entry numbered i.
  void expect_entry(int32_t k, int32_t i) {
    EXPECT_EQ(KMMNZ.EQCOEF(k), i + 0.5f) << k;
    EXPECT_EQ(KMMNZ.EQROW(k), i) << k;
    EXPECT_EQ(KMMNZ.EQCOL(k), 1000 + i) << k;
  }

  novek::testing::TempDir dir;
  int files = 0;
  std::string name;
  test::GateReset gate;
};

TEST_F(OverflowTest, NothingToDo) {
  fill_store(100, 80);
  KMMNZ.EQNZ = 80;
  std::string e = errmes();
  test::Capture out;
  KMCMNZ(0, 0, kUnit, 0, nullptr, e);
  std::string text = out.text();
  EXPECT_EQ(e, errmes());
  EXPECT_TRUE(text.empty());
  EXPECT_EQ(novek::testing::file_bytes(name).size(), 1u);  // the marker byte only

  SetUp();
  fill_store(210, 100);
  KMMNZ.EQNZ = 100;
  KMCMNZ(1, 10, kUnit, 0, nullptr, e);
  EXPECT_EQ(KMMNZ.MMNZ, 210);
}

TEST_F(OverflowTest, RoomForTheFactorisationKeepsTheOrder) {
  fill_store(209, 100);
  KMMNZ.EQNZ = 100;
  std::string e = errmes();
  test::Capture out;
  KMCMNZ(1, 10, kUnit, 0, nullptr, e);
  std::string text = out.text();
  EXPECT_EQ(e, errmes());
  EXPECT_NE(text.find("(ALLMNZ - ACTION='e', N1=210, N2=210"), std::string::npos) << text;
  EXPECT_EQ(KMMNZ.MMNZ, 231);  // 1.1 x 210, the first probe having fitted
  for (int32_t k = 1; k <= 100; ++k) expect_entry(k, k);
  EXPECT_EQ(KMMNZ.EQNZ, 100);
}

TEST_F(OverflowTest, EntriesThatDidNotFitComeFirst) {
  for (int32_t flag : {0, 1}) {
    SCOPED_TRACE(flag);
    SetUp();
    fill_store(100, 100);
    for (int32_t i = 101; i <= 130; ++i) write_overflow(i);
    KMMNZ.EQNZ = 130;
    std::string e = errmes();
    test::Capture out;
    KMCMNZ(flag, 5, kUnit, 0, nullptr, e);
    out.text();
    ASSERT_EQ(e, errmes());
    if (flag == 0) {
      EXPECT_EQ(KMMNZ.MMNZ, 130);
      EXPECT_EQ(KMMNZ.MMNZ1, 130);
    } else {
      EXPECT_EQ(KMMNZ.MMNZ, truncated_product(265, 1.1f));
    }
    for (int32_t k = 1; k <= 30; ++k) expect_entry(k, 100 + k);
    for (int32_t k = 31; k <= 130; ++k) expect_entry(k, k - 30);
    EXPECT_EQ(KMMNZ.EQNZ, 130);
  }
}

TEST_F(OverflowTest, MissingOverflowRecords) {
  fill_store(100, 100);
  for (int32_t i = 101; i <= 110; ++i) write_overflow(i);
  KMMNZ.EQNZ = 130;  // 30 did not fit, but only 10 are on the file
  std::string e = errmes();
  test::Capture out;
  KMCMNZ(0, 0, kUnit, 0, nullptr, e);
  std::string text = out.text();
  EXPECT_EQ(e, "E--END OF FILE DURING READ");
  EXPECT_NE(text.find("ROUTINE: KMCMNZ"), std::string::npos);
}

TEST_F(OverflowTest, MemoryReportsOnRequest) {
  // Requests of the size of a probe block fail, so each report ends at once.
  set_alloc_policy(fail_above_bytes(204799));
  fill_store(50, 50);
  KMMNZ.EQNZ = 50;
  std::vector<int32_t> dbg(100, 0);
  dbg[94] = 1;
  std::string e = errmes();
  test::Capture out;
  KMCMNZ(1, 0, kUnit, 100, dbg.data(), e);
  std::string text = out.text();
  EXPECT_EQ(e, errmes());
  size_t before = text.find("before reallocation in KMCMNZ.)");
  size_t after = text.find("after reallocation in KMCMNZ.)");
  ASSERT_NE(before, std::string::npos) << text;
  ASSERT_NE(after, std::string::npos) << text;
  EXPECT_LT(before, text.find("(ALLMNZ - ACTION='e'"));
  EXPECT_LT(text.find("(Reallocated"), after);
  for (int32_t k = 1; k <= 50; ++k) expect_entry(k, k);
}

}  // namespace
}  // namespace novek
