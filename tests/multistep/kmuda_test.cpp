// The per-step update of a coefficient under Euler, midpoint and Gragg, the
// values two steps back from the Data Work file, and the non-negative
// percentage-change updates of debug option 11.
#include <array>
#include <string>
#include <vector>

#include "files/headerarray/realarrays.h"
#include "msframe.h"
#include "multistep/kmuda.h"

namespace novek {
namespace {

using mstest::Capture;
using mstest::is_err;

class Kmuda : public mstest::MsTest {
 protected:
  void TearDown() override {
    set_update_debug_options(std::vector<int32_t>(100, 0));
    mstest::MsTest::TearDown();
  }
  std::array<int32_t, 7> one() {
    std::array<int32_t, 7> a{};
    a.fill(1);
    return a;
  }
  float update1(const char* method, int32_t k, int32_t n, float x, float d, float b, char kind = 'p') {
    std::vector<float> back = {b};
    float cur = x, ch = d;
    std::string e;
    KMUDA(0, 0, k, n, method, one(), one(), &cur, &ch, back, 0, kind, e);
    EXPECT_FALSE(is_err(e));
    return ch;
  }
};

TEST_F(Kmuda, RulesByMethodAndStep) {
  struct Case {
    const char* method;
    int32_t k, n;
    float x, d, b, want;
  } cases[] = {
      {"euler", 1, 3, 4, 1, 99, 5},    {"euler", 3, 3, 4, 1, 99, 5},    {"midpt", 1, 3, 4, 1, 99, 5},
      {"midpt", 2, 3, 4, 1, 3, 5},     {"midpt", 3, 3, 4, -1, 3, 1},    {"gragg", 2, 3, 4, 1, 3, 5},
      {"gragg", 2, 1, 4, 1, 3, 4},     // N < k: (z0 + z1 + change) / 2 = (3 + 4 + 1) / 2
      {"gragg", 4, 3, 4, 2, 3, 4.5f},
  };
  for (const Case& c : cases) EXPECT_FLOAT_EQ(update1(c.method, c.k, c.n, c.x, c.d, c.b), c.want) << c.method << c.k;
}

TEST_F(Kmuda, NonNegativeUpdatesUnderDebugOption11) {
  EXPECT_FLOAT_EQ(update1("euler", 1, 2, 4.0f, -4.5f, 0), -0.5f);  // without the option
  std::vector<int32_t> dbg(100, 0);
  dbg[10] = 1;
  set_update_debug_options(dbg);
  EXPECT_FLOAT_EQ(update1("euler", 1, 2, 4.0f, -4.5f, 0), 0.04f);
  EXPECT_EQ(update1("euler", 1, 2, 4.0f, -4.0f, 0), 0.0f);
  EXPECT_FLOAT_EQ(update1("euler", 1, 2, 4.0f, -4.5f, 0, 'c'), -0.5f);
}

TEST_F(Kmuda, ArraysAndTheDataWorkFile) {
  // A 2 x 3 part of a 3 x 3 array (declared extents), values 1 + i + 10 j.
  std::array<int32_t, 7> D = one(), N = one();
  D[0] = 3, D[1] = 3, N[0] = 2, N[1] = 3;
  std::vector<float> cur(9), ch(9, 1.0f), back(9, 0.0f), stored(9, -7.0f);
  for (int j = 1; j <= 3; ++j)
    for (int i = 1; i <= 3; ++i) {
      cur[static_cast<size_t>((i - 1) + 3 * (j - 1))] = static_cast<float>(1 + i + 10 * j);
      stored[static_cast<size_t>((i - 1) + 3 * (j - 1))] = static_cast<float>(100 * i + j);
    }
  const int32_t recl = 4 * (60 - 5);
  const int32_t u = open_direct("d.dwk", true, recl);
  std::string e;
  Ext7 d{3, 3, 1, 1, 1, 1, 1}, s{1, 1, 1, 1, 1, 1, 1}, n{2, 3, 1, 1, 1, 1, 1};
  WR7RM(u, "dir", " ", 5, d, stored, s, n, 60, e);
  ASSERT_FALSE(is_err(e)) << e;
  KMUDA(u, 5, 2, 3, "midpt", D, N, cur.data(), ch.data(), back, 1, 'p', e);
  ASSERT_FALSE(is_err(e)) << e;
  for (int j = 1; j <= 3; ++j) {
    for (int i = 1; i <= 3; ++i) {
      const size_t a = static_cast<size_t>((i - 1) + 3 * (j - 1));
      EXPECT_FLOAT_EQ(ch[a], i <= 2 ? 2.0f + 100 * i + j : 1.0f) << i << j;  // row 3 untouched
    }
  }
  // Expected extents other than those stored: the change array is kept.
  std::vector<float> ch2(9, 1.0f);
  N[0] = 3;
  Capture cap;
  KMUDA(u, 5, 2, 3, "midpt", D, N, cur.data(), ch2.data(), back, 1, 'p', e);
  EXPECT_EQ(e, "E-Sizes not as expected");
  EXPECT_EQ(ch2, std::vector<float>(9, 1.0f));
  // Euler never reads the file.
  e.clear();
  KMUDA(99, 5, 2, 3, "euler", D, N, cur.data(), ch2.data(), back, 1, 'p', e);
  EXPECT_FALSE(is_err(e));
  EXPECT_FLOAT_EQ(ch2[0], 13.0f);
}

}  // namespace
}  // namespace novek
