// The packed solution vector: the layout of its blocks and the moves between
// SIMRES and the variable arrays around the backsolve of a column.
#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "modules/support.h"
#include "storage/model.h"
#include "storage/names.h"

namespace novek {
namespace {

using test::errmes;

struct PackedTest : ::testing::Test {
  void SetUp() override {
    test::start_terminal_only();
    NOVEK = {};
    ssz.assign(23, 1);
    const int sizes[16] = {4, 3, 2, 5, 1, 6, 5, 2, 3, 2, 2, 1, 1, 1, 1, 3};
    for (int s = 0; s < 16; ++s) ssz[s] = sizes[s];
  }
  void allocate(int32_t simres) {
    std::string e = errmes();
    SSALVC(23, ssz.data(), e);
    ALLSMR(simres, e);
    ASSERT_EQ(e, errmes());
  }
  // The storage of variable v as a flat view.
  static float* values(int32_t v) {
    return variable_shape(v).form == Form::scalar ? &NOVEK.VS[v] : NOVEK.V[v].data();
  }
  static int64_t count(int32_t v) {
    return variable_shape(v).form == Form::scalar ? 1 : NOVEK.V[v].count();
  }
  std::vector<int32_t> ssz;
};

// Every variable of the model, with its own status letter: "f" places the
// column into the "c" variables, a backsolve writes the "b" and "B"
// variables, and "t" gives back exactly the column.
TEST_F(PackedTest, RoundTripOfAColumnForEveryVariable) {
  std::string vcst(kNumVariables, 'x');
  int marked = 0;
  for (int32_t v = 1; v <= kNumVariables; ++v) {
    if (variable_shape(v).form == Form::none) continue;
    vcst[v - 1] = is_backsolved_variable(v) ? (v % 2 ? 'b' : 'B') : 'c';
    ++marked;
  }
  ASSERT_EQ(marked, 356);
  // The layout, computed independently of SSVFTS.
  std::vector<int64_t> start(kNumVariables + 1, 0);
  int64_t total = 0;
  {
    std::string e = errmes();
    SSALVC(23, ssz.data(), e);
    ASSERT_EQ(e, errmes());
  }
  for (int32_t v = 1; v <= kNumVariables; ++v) {
    if (vcst[v - 1] == 'x') continue;
    start[v] = total + 1;
    total += count(v);
  }
  {
    std::string e = errmes();
    ALLSMR(static_cast<int32_t>(total + 1), e);
    ASSERT_EQ(e, errmes());
  }
  std::vector<float> column(total + 1);
  for (int64_t k = 0; k <= total; ++k) column[k] = 0.25f + 0.5f * static_cast<float>(k);
  NOVEK.SIMRES.v = column;
  for (int32_t v = 1; v <= kNumVariables; ++v) {
    if (vcst[v - 1] == 'x') continue;
    std::fill(values(v), values(v) + count(v), -7.0f);
  }

  std::string e = errmes();
  SSVFTS("f", kNumVariables, vcst, e);
  ASSERT_EQ(e, errmes());
  EXPECT_EQ(NOVEK.SIMRES.v, column);  // "f" never writes the vector
  for (int32_t v = 1; v <= kNumVariables; ++v) {
    if (vcst[v - 1] == 'x') continue;
    for (int64_t k = 0; k < count(v); ++k) {
      float want = vcst[v - 1] == 'c' ? column[start[v] - 1 + k] : -7.0f;
      ASSERT_EQ(values(v)[k], want) << "variable " << v << " element " << k;
    }
  }
  // The backsolve computes the "b" and "B" variables; their blocks in the
  // vector are cleared so that only "t" can fill them again.
  for (int32_t v = 1; v <= kNumVariables; ++v) {
    if (vcst[v - 1] != 'b' && vcst[v - 1] != 'B') continue;
    for (int64_t k = 0; k < count(v); ++k) {
      values(v)[k] = column[start[v] - 1 + k];
      NOVEK.SIMRES.v[start[v] - 1 + k] = 0.0f;
    }
  }
  SSVFTS("t", kNumVariables, vcst, e);
  ASSERT_EQ(e, errmes());
  EXPECT_EQ(NOVEK.SIMRES.v, column);
  // The "c" variables still hold the column's values.
  for (int32_t v = 1; v <= kNumVariables; ++v) {
    if (vcst[v - 1] != 'c') continue;
    for (int64_t k = 0; k < count(v); ++k) ASSERT_EQ(values(v)[k], column[start[v] - 1 + k]) << v;
  }
}

TEST_F(PackedTest, BlocksFollowTheLettersInNumberOrder) {
  // Variables 1 (4 values, "c"), 2 (unmarked, never measured: left
  // unallocated), 3 (12 values, "b") and 4 (12 values, "c").
  allocate(40);
  NOVEK.V[2] = {};
  std::vector<float> column(40);
  std::iota(column.begin(), column.end(), 1.0f);
  NOVEK.SIMRES.v = column;
  std::fill(V00003.v.begin(), V00003.v.end(), -3.0f);
  std::string e = errmes();
  SSVFTS("f", 4, "cxbc", e);
  ASSERT_EQ(e, errmes());
  EXPECT_EQ(V00001.v, (std::vector<float>{1, 2, 3, 4}));
  EXPECT_EQ(V00004.v[0], 17.0f);
  EXPECT_EQ(V00004.v[11], 28.0f);
  EXPECT_EQ(V00003.v, std::vector<float>(12, -3.0f));
  SSVFTS("t", 4, "cxbc", e);
  ASSERT_EQ(e, errmes());
  for (int k = 0; k < 40; ++k) {
    float want = k >= 4 && k < 16 ? -3.0f : column[k];
    EXPECT_EQ(NOVEK.SIMRES.v[k], want) << k;
  }
}

TEST_F(PackedTest, EmptyBlocksAndLettersThatDoNotCount) {
  ssz[1] = 0;  // set 2: variables 3 and 4 are empty
  allocate(20);
  std::vector<float> column(20);
  std::iota(column.begin(), column.end(), 1.0f);
  NOVEK.SIMRES.v = column;
  std::string e = errmes();
  // 1 "c" (4), 2 "C" (no place), 3 "b" (0), 4 "c" (0), 5 "c" (3 x 4).
  SSVFTS("f", 5, "cCbcc", e);
  ASSERT_EQ(e, errmes());
  EXPECT_EQ(V00005.v[0], 5.0f);
  EXPECT_EQ(V00005.v[11], 16.0f);
  std::vector<float> two = V00002.v;
  // "t" with no "b" or "B" variable with values leaves the vector alone.
  SSVFTS("t", 5, "cCbcc", e);
  EXPECT_EQ(NOVEK.SIMRES.v, column);
  EXPECT_EQ(V00002.v, two);
  // No variables: nothing is read.
  SSVFTS("f", 0, "", e);
  EXPECT_EQ(e, errmes());
}

TEST_F(PackedTest, UnexpectedDirection) {
  allocate(10);
  for (const char* dir : {"F", "x", " ", "ft"}) {
    SCOPED_TRACE(dir);
    std::vector<float> before = V00001.v;
    std::string e = errmes();
    test::Capture out;
    SSVFTS(dir, 1, "c", e);
    std::string text = out.text();
    EXPECT_EQ(e, "E-Unexpected FROMTO");
    EXPECT_NE(text.find("%%%%"), std::string::npos);
    EXPECT_NE(text.find("(ERROR RETURN FROM ROUTINE: SSVFTS)"), std::string::npos);
    EXPECT_EQ(V00001.v, before);
  }
  std::string e = errmes();
  SSVFTS("t ", 1, "c", e);  // trailing blanks do not count
  EXPECT_EQ(e, errmes());
}

TEST_F(PackedTest, UnallocatedMarkedVariableEndsTheRunThroughTheErrorPath) {
  allocate(10);
  NOVEK.V[2] = {};
  std::string e = errmes();
  test::Capture out;
  SSVFTS("t", 2, "xc", e);  // "t" does not copy variable 2, but measures it
  std::string text = out.text();
  EXPECT_EQ(e.substr(0, 2), "E-");
  EXPECT_NE(text.find("V00002"), std::string::npos);
  EXPECT_NE(text.find("ROUTINE: SSVSZ"), std::string::npos);
  EXPECT_NE(text.find("ROUTINE: SSVFTS"), std::string::npos);
}

TEST_F(PackedTest, SingleVariableCopies) {
  ssz[2] = 3;  // set 3
  ssz[1] = 2;  // set 2
  ssz[0] = 4;  // set 1
  allocate(200);
  std::iota(V00126.v.begin(), V00126.v.end(), 1.0f);
  std::fill(NOVEK.SIMRES.v.begin(), NOVEK.SIMRES.v.end(), 0.0f);
  std::string e = errmes();
  SSVTS1(126, 51, e);
  EXPECT_EQ(e, errmes());
  for (int p = 1; p <= 200; ++p) {
    float want = p >= 51 && p <= 146 ? static_cast<float>(p - 50) : 0.0f;
    ASSERT_EQ(NOVEK.SIMRES(p), want) << p;
  }
  // Numbers without a case do nothing.
  std::vector<float> before = NOVEK.SIMRES.v;
  for (int32_t n : {4, 95, 0, 363}) SSVTS1(n, 1, e);
  EXPECT_EQ(NOVEK.SIMRES.v, before);
  std::vector<float> v3 = V00003.v;
  for (int32_t n : {3, 95, 0, 363}) SSSTV1(n, 1, e);
  EXPECT_EQ(V00003.v, v3);
  EXPECT_EQ(e, errmes());
  // A scalar takes exactly the value at POS.
  NOVEK.SIMRES(7) = 77.0f;
  SSSTV1(40, 7, e);
  EXPECT_EQ(V00040, 77.0f);
  // Two dimensions 3 x 2 (variable 28 over sets 3 and 1, with set 1 of 2).
  NOVEK = {};
  ssz[0] = 2;
  allocate(30);
  std::iota(NOVEK.SIMRES.v.begin(), NOVEK.SIMRES.v.end(), 1.0f);
  SSSTV1(28, 10, e);
  EXPECT_EQ(V00028(1, 1), 10.0f);
  EXPECT_EQ(V00028(2, 1), 11.0f);
  EXPECT_EQ(V00028(3, 1), 12.0f);
  EXPECT_EQ(V00028(1, 2), 13.0f);
  EXPECT_EQ(V00028(3, 2), 15.0f);
  // A block that would reach past the end of SIMRES is refused.
  test::Capture out;
  SSSTV1(28, 26, e);
  out.text();
  EXPECT_EQ(e.substr(0, 2), "E-");
}

}  // namespace
}  // namespace novek
