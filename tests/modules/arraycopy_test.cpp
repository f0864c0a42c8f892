// Array copies with extent checks, element positions and part-array copies.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <numeric>
#include <string>
#include <vector>

#include "modules/arraycopy.h"
#include "modules/offsets.h"
#include "modules/support.h"

namespace novek {
namespace {

using test::errmes;

struct CopyTest : ::testing::Test {
  void SetUp() override { test::start_terminal_only(); }
};

// With the default start each value equals its position counted from 1, so an element in a result
// tells where it was copied from.
std::vector<float> counting(int n, float from = 1) {
  std::vector<float> v(n);
  std::iota(v.begin(), v.end(), from);
  return v;
}

TEST_F(CopyTest, VectorCopy) {
  std::vector<float> src = counting(8), dst(8, 0.0f);
  std::string e = errmes();
  WQEQR1(5, src.data(), dst.data(), e);
  EXPECT_EQ(e, errmes());
  EXPECT_EQ(dst, (std::vector<float>{1, 2, 3, 4, 5, 0, 0, 0}));
  // A count of 0 is valid and copies nothing; the last element of dst must stay as it was.
  WQEQR1(0, src.data(), dst.data() + 7, e);
  EXPECT_EQ(e, errmes());
  EXPECT_EQ(dst[7], 0.0f);

  std::fill(dst.begin(), dst.end(), 0.0f);
  test::Capture out;
  // The count passes through WQEQR1, WQEQR7 and WQEQAR to the test in TSTLEI. The error text must
  // carry code 210, and the refusal must come before an element is copied.
  WQEQR1(-1, src.data(), dst.data(), e);
  std::string text = out.text();
  EXPECT_EQ(e.substr(0, 1), "E");
  EXPECT_NE(e.find("POSITION:"), std::string::npos);
  EXPECT_NE(e.find("210"), std::string::npos);
  EXPECT_EQ(dst, std::vector<float>(8, 0.0f));
  // The lines come in the order of the unwinding.
  const char* order[] = {"ROUTINE: TSTLEI", "One integer with value 0", "-1",
                         "ROUTINE: WQEQAR", "ROUTINE: WQEQR7", "ROUTINE: WQEQR1"};
  // Each search starts where the previous text was found, so the texts must appear in this order,
  // innermost routine first, and not just somewhere in the output.
  size_t at = 0;
  for (const char* s : order) {
    size_t p = text.find(s, at);
    ASSERT_NE(p, std::string::npos) << s << "\n" << text;
    at = p;
  }
}

TEST_F(CopyTest, SevenDimensionalCopies) {
  std::vector<float> src = counting(24), dst(24, 0.0f);
  std::string e = errmes();
  WQEQR7({4, 3, 2, 1, 1, 1, 1}, src.data(), dst.data(), e);
  EXPECT_EQ(e, errmes());
  EXPECT_EQ(dst, src);

  std::vector<int32_t> isrc(24), idst(24, 0);
  std::iota(isrc.begin(), isrc.end(), 100);
  WQEQI7({2, 3, 4, 1, 1, 1, 1}, isrc.data(), idst.data(), e);
  EXPECT_EQ(idst, isrc);

  struct Row {
    Ext7 ext;
    bool integer;
    const char* code;
    const char* routine;
  };
  // The middle digit of the code is the dimension at fault: 230 for the third extent, 270 for the
  // seventh. Valid extents ahead of it must not cause a partial copy.
  const Row rows[] = {{{4, 3, -2, 1, 1, 1, 1}, false, "230", "WQEQAR"},
                      {{4, 3, -2, 1, 1, 1, 1}, true, "230", "WQEQAI"},
                      {{1, 1, 1, 1, 1, 1, -5}, true, "270", "WQEQAI"}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.code);
    // Both targets are cleared although a row uses one of them, since both are compared at the
    // end. The error text is reset too, as the previous row left its own in it.
    std::fill(dst.begin(), dst.end(), 0.0f);
    std::fill(idst.begin(), idst.end(), 0);
    e = errmes();
    test::Capture out;
    if (r.integer) {
      WQEQI7(r.ext, isrc.data(), idst.data(), e);
    } else {
      WQEQR7(r.ext, src.data(), dst.data(), e);
    }
    std::string text = out.text();
    EXPECT_NE(e.find(r.code), std::string::npos) << e;
    EXPECT_NE(text.find(std::string("ROUTINE: ") + r.routine), std::string::npos);
    // The real and integer copies have separate chains of routines, and a trace must not name the
    // other one.
    EXPECT_EQ(text.find(r.integer ? "WQEQR7" : "WQEQI7"), std::string::npos);
    EXPECT_EQ(dst, std::vector<float>(24, 0.0f));
    EXPECT_EQ(idst, std::vector<int32_t>(24, 0));
  }
}

TEST_F(CopyTest, SectionTests) {
  struct Row {
    Ext7 D, L, M;
    const char* code;  // nullptr: the section is copied
    int first, last;   // copied elements (1-based) of a one-dimensional case
  };
  const Ext7 ones = {1, 1, 1, 1, 1, 1, 1};
  // L is the start and M the length of the section in each dimension. The codes show 1 for a start
  // below 1 and 3 for an end past the extent, followed by the dimension. 3 + 8 - 1 = 10 fits, 3 +
  // 9 - 1 = 11 gives 310. A length of 0 may start one past the end, as 5 + 0 - 1 = 4, but not two
  // past it, which gives 330. With two bad starts the first dimension is reported.
  const Row rows[] = {
      {{10, 1, 1, 1, 1, 1, 1}, {3, 1, 1, 1, 1, 1, 1}, {8, 1, 1, 1, 1, 1, 1}, nullptr, 3, 10},
      {{10, 1, 1, 1, 1, 1, 1}, {3, 1, 1, 1, 1, 1, 1}, {9, 1, 1, 1, 1, 1, 1}, "310", 0, 0},
      {ones, {1, 0, 1, 1, 1, 1, 1}, ones, "120", 0, 0},
      {ones, {0, 0, 1, 1, 1, 1, 1}, ones, "110", 0, 0},
      {{10, 1, 4, 1, 1, 1, 1}, {1, 1, 5, 1, 1, 1, 1}, {10, 1, 0, 1, 1, 1, 1}, nullptr, 0, 0},
      {{10, 1, 4, 1, 1, 1, 1}, {1, 1, 6, 1, 1, 1, 1}, {10, 1, 0, 1, 1, 1, 1}, "330", 0, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.code ? r.code : "copy");
    std::vector<int32_t> src(40), dst(40, 0);
    std::iota(src.begin(), src.end(), 1);
    std::string e = errmes();
    test::Capture out;
    WQEQAI(r.D, src.data(), dst.data(), r.L, r.M, e);
    std::string text = out.text();
    if (r.code) {
      EXPECT_NE(e.find(r.code), std::string::npos) << e;
      EXPECT_NE(text.find("ROUTINE: WQEQAI"), std::string::npos);
      EXPECT_EQ(dst, std::vector<int32_t>(40, 0));
      continue;
    }
    EXPECT_EQ(e, errmes());
    for (int i = 1; i <= 40; ++i) {
      // The section lands at the same positions in the target as in the source, so element i is
      // either i or untouched. The empty section has first = last = 0 and expects no copied
      // element.
      bool in = i >= r.first && i <= r.last && r.first > 0;
      EXPECT_EQ(dst[i - 1], in ? i : 0) << i;
    }
  }
  // The message of a failed test shows both integers.
  std::vector<int32_t> a(10), b(10);
  std::string e = errmes();
  test::Capture out;
  WQEQAI({10, 1, 1, 1, 1, 1, 1}, a.data(), b.data(), {3, 1, 1, 1, 1, 1, 1},
         {9, 1, 1, 1, 1, 1, 1}, e);
  std::string text = out.text();
  EXPECT_NE(text.find("One integer with value 11"), std::string::npos) << text;
  EXPECT_NE(text.find("should not have been greater than 10."), std::string::npos) << text;
}

TEST_F(CopyTest, SectionOfAnInnerBlock) {
  // A 4 x 3 section starting at (2, 2) of a 6 x 5 array.
  std::vector<float> src = counting(30), dst(30, 0.0f);
  std::string e = errmes();
  WQEQAR_SECTION({6, 5, 1, 1, 1, 1, 1}, src.data(), dst.data(), {2, 2, 1, 1, 1, 1, 1},
                 {4, 3, 1, 1, 1, 1, 1}, e);
  EXPECT_EQ(e, errmes());
  for (int j = 1; j <= 5; ++j)
    for (int i = 1; i <= 6; ++i) {
      // The first index runs fastest, so (2, 2) is offset 1 + 6 = 7. Offsets 7 to 10 are copied,
      // then 13 to 16: (6, 2) and (1, 3) in between stay 0, which a single run of 12 elements
      // would overwrite.
      float want = (i >= 2 && i <= 5 && j >= 2 && j <= 4) ? src[(i - 1) + 6 * (j - 1)] : 0.0f;
      EXPECT_EQ(dst[(i - 1) + 6 * (j - 1)], want) << i << "," << j;
    }
}

TEST_F(CopyTest, BitPatternsArriveUnchanged) {
  // Two NaNs, infinity, the smallest denormal and negative zero. The comparison must be bytewise,
  // since a NaN is unequal to itself and negative zero equals zero.
  const uint32_t bits[] = {0x7fa00001u, 0xffc00000u, 0x7f800000u, 0x00000001u, 0x80000000u};
  std::vector<float> src(5), dst(5);
  std::memcpy(src.data(), bits, sizeof bits);
  std::string e = errmes();
  WQEQR1(5, src.data(), dst.data(), e);
  EXPECT_EQ(std::memcmp(dst.data(), bits, sizeof bits), 0);
}

// ------------------------------------------------------------ positions

IndexPairs pairs(std::initializer_list<int32_t> v) {
  // Fills (index, extent) pairs in order and leaves the rest zero. The length of the list is not
  // checked, so it must not exceed the array.
  IndexPairs p{};
  int k = 0;
  for (int32_t x : v) p[k++] = x;
  return p;
}

TEST_F(CopyTest, ElementPositions) {
  std::string e = errmes();
  EXPECT_EQ(KLDFOR(0, pairs({9, 9, 9, 9}), e), 1);
  EXPECT_EQ(KLDFOR(1, pairs({7, 3}), e), 7);
  // 1 + (2 - 1) + 4 * (3 - 1) + 4 * 5 * (4 - 1) = 70. The extent of the last dimension does not
  // enter, which is why index 7 with extent 3 above gives 7.
  EXPECT_EQ(KLDFOR(3, pairs({2, 4, 3, 5, 4, 6}), e), 70);
  IndexPairs ten{};
  for (int k = 0; k < 10; ++k) {
    ten[2 * k] = 2;
    ten[2 * k + 1] = 2;
  }
  EXPECT_EQ(KLDFOR(10, ten, e), 1024);
  int64_t pos = 0;
  KLVCCL(3, pairs({2, 4, 3, 5, 4, 6}), pos, e);
  EXPECT_EQ(pos, 70);
  EXPECT_EQ(e, errmes());
  // Beyond 32 bits the position stays exact.
  EXPECT_EQ(KLDFOR(2, pairs({1, 100000, 30000, 1}), e), 1 + int64_t{100000} * 29999);
  // These lie on either side of the accepted range 0 to 10. The result 0 cannot be mistaken for a
  // position, as positions start at 1.
  for (int32_t n : {11, -1}) {
    SCOPED_TRACE(n);
    e = errmes();
    test::Capture out;
    EXPECT_EQ(KLDFOR(n, ten, e), 0);
    std::string text = out.text();
    EXPECT_EQ(e, "E-NOT YET IMPLEMENTED");
    EXPECT_NE(text.find("Not implemented for N = " + std::to_string(n) + "."), std::string::npos)
        << text;
  }
  e = errmes();
  test::Capture out;
  KLVCCL(12, ten, pos, e);
  std::string text = out.text();
  // pos still held 70 from the call above, so the failed call must have set it to 0.
  EXPECT_EQ(pos, 0);
  EXPECT_NE(text.find("ROUTINE: KLVCCL"), std::string::npos);
}

TEST_F(CopyTest, GatherAndScatterOfAPart) {
  // Sets 1 and 2 have part sizes 2, 2 and declared sizes 3, 4.
  const int32_t list[] = {1, 2};
  const int32_t part[] = {2, 2};
  const int32_t decl[] = {3, 4};
  PartCopy a{2, 2, list, 0, 2, part, decl};
  std::vector<float> full = counting(30), pack(12, 0.0f);
  std::string e = errmes();
  // The offsets 10 and 5 count elements to skip. The part takes positions 11 and 12, then steps by
  // the declared size 3 to 14 and 15, and packs the four values without gaps.
  KMCMP1(a, 30, full.data(), 10, 12, pack.data(), 5, e);
  EXPECT_EQ(e, errmes());
  EXPECT_EQ(std::vector<float>(pack.begin() + 5, pack.begin() + 9),
            (std::vector<float>{11, 12, 14, 15}));
  EXPECT_EQ(pack[4], 0.0f);
  EXPECT_EQ(pack[9], 0.0f);

  std::vector<float> back(30, 0.0f);
  KMSPD1(a, 12, pack.data(), 5, 30, back.data(), 10, e);
  for (int p = 1; p <= 30; ++p) {
    bool in = p == 11 || p == 12 || p == 14 || p == 15;
    EXPECT_EQ(back[p - 1], in ? static_cast<float>(p) : 0.0f) << p;
  }

  // No dimension: one value.
  PartCopy s{0, 2, list, 0, 2, part, decl};
  std::fill(pack.begin(), pack.end(), 0.0f);
  KMCMP1(s, 30, full.data(), 7, 12, pack.data(), 2, e);
  EXPECT_EQ(pack[2], 8.0f);
  EXPECT_EQ(pack[3], 0.0f);

  // Eight dimensions are not implemented; nothing is copied.
  PartCopy big{8, 2, list, 0, 2, part, decl};
  std::fill(pack.begin(), pack.end(), 0.0f);
  test::Capture out;
  KMCMP1(big, 30, full.data(), 0, 12, pack.data(), 0, e);
  std::string text = out.text();
  EXPECT_EQ(e, "E-Not implemented");
  EXPECT_NE(text.find("ROUTINE: KMCMP1"), std::string::npos);
  EXPECT_EQ(pack, std::vector<float>(12, 0.0f));

  // A position beyond the declared length of the packed vector is refused.
  e = errmes();
  test::Capture out2;
  // The four packed values would need 5 + 4 = 9 places, but the length is given as 7.
  KMCMP1(a, 30, full.data(), 10, 7, pack.data(), 5, e);
  out2.text();
  EXPECT_EQ(e.substr(0, 2), "E-");
}

TEST_F(CopyTest, ScatterOfTheResultsLayout) {
  const int32_t ssz[] = {2, 3};
  const int32_t szub[] = {5, 3};
  std::string e = errmes();
  {
    // Three variables without arguments marked c, B, b.
    const int32_t vnin[] = {0, 0, 0};
    std::vector<float> pack = {10, 20, 30}, full = {-1, -2, -3};
    KMSPDV("c", 2, 2, ssz, szub, 3, "cBb", vnin, 0, nullptr, 3, pack.data(), 3, full.data(), e);
    EXPECT_EQ(full, (std::vector<float>{10, -2, -3}));
    full = {-1, -2, -3};
    // Marks c and b are written under action "b", and B is passed over. Packed values are used
    // without gaps, so variable 3 gets 20, but B still keeps its place in the full vector.
    KMSPDV("b", 2, 2, ssz, szub, 3, "cBb", vnin, 0, nullptr, 3, pack.data(), 3, full.data(), e);
    EXPECT_EQ(full, (std::vector<float>{10, -2, 20}));
    EXPECT_EQ(e, errmes());
  }
  {
    // A one-argument variable over set 1 (part 2, declared 5), an unmarked
    // variable, then a two-argument variable over sets 1 and 2.
    const int32_t vnin[] = {1, 1, 2};
    // The argument sets of all variables in one row: 1, then 2, then 1 and 2. The unmarked
    // variable's entry has to be stepped over, although that variable takes no room in either
    // vector.
    const int32_t vstn[] = {1, 2, 1, 2};
    std::vector<float> pack = counting(8, 1);
    std::vector<float> full(20, 0.0f);
    KMSPDV("c", 2, 2, ssz, szub, 3, "cxc", vnin, 4, vstn, 8, pack.data(), 20, full.data(), e);
    EXPECT_EQ(e, errmes());
    std::vector<float> want(20, 0.0f);
    want[0] = 1;
    want[1] = 2;  // block of variable 1: positions 1-5, part 1-2
    // Variable 3 starts at position 6 with layout 5 x 3 and part 2 x 3.
    want[5] = 3;
    want[6] = 4;
    want[10] = 5;
    want[11] = 6;
    want[15] = 7;
    want[16] = 8;
    EXPECT_EQ(full, want);
  }
  test::Capture out;
  // The action is refused before the arrays matter, so null pointers with zero counts are enough.
  KMSPDV("x", 2, 2, ssz, szub, 0, "", nullptr, 0, nullptr, 0, nullptr, 0, nullptr, e);
  std::string text = out.text();
  EXPECT_EQ(e, "E-Unexpected ACTION");
  EXPECT_NE(text.find("%%%%"), std::string::npos);
}

}  // namespace
}  // namespace novek
