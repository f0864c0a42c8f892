// Blocks of seven-extent arrays, data sizes, and subset chains.
#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "runctl/runctl.h"
#include "support.h"

namespace novek {
namespace {

using testing_support::StdoutCapture;

// googletest builds a new fixture object for each test, so e starts empty every time. Within a
// test it is carried from call to call, and one check at the end also covers the calls before it.
class Arrays : public ::testing::Test {
 protected:
  void SetUp() override { testing_support::start_terminal_only(); }
  std::string e;
};

TEST_F(Arrays, FillTouchesOnlyTheBlock) {
  const Extents7 d = {4, 3, 2, 1, 1, 1, 1};
  std::vector<float> a(24, 0.0f);
  // The two lists are the block's counts and then its 1-based starts. Counts 2, 2, 1 from starts
  // 2, 2, 2 cover i1 = 2 to 3, i2 = 2 to 3 and i3 = 2.
  WQCVAR(d, a, 5.0f, {2, 2, 1, 1, 1, 1, 1}, {2, 2, 2, 1, 1, 1, 1}, e);
  EXPECT_EQ(e, "");
  for (int i3 = 1; i3 <= 2; ++i3)
    for (int i2 = 1; i2 <= 3; ++i2)
      for (int i1 = 1; i1 <= 4; ++i1) {
        const bool in = i1 >= 2 && i1 <= 3 && i2 >= 2 && i2 <= 3 && i3 == 2;
        // The first index is adjacent in storage, so the strides are 1, 4 and 4*3 = 12. Element
        // (2,2,2) lies at offset 1 + 4 + 12 = 17.
        EXPECT_EQ(a[(i1 - 1) + (i2 - 1) * 4 + (i3 - 1) * 12], in ? 5.0f : 0.0f) << i1 << i2 << i3;
      }
  std::vector<float> b(24, 0.0f);
  WQCVAR(d, b, 1.0f, {1, 1, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1, 1}, e);
  // The sum and the first element are checked together: the sum alone would not show where the
  // single 1 was written.
  EXPECT_EQ(std::accumulate(b.begin(), b.end(), 0.0f), 1.0f);
  EXPECT_EQ(b[0], 1.0f);
  WQCVAR(d, b, 2.0f, {4, 3, 2, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1, 1}, e);
  // A block equal to the full extents writes all 24 elements, and 24 * 2 = 48.
  EXPECT_EQ(std::accumulate(b.begin(), b.end(), 0.0f), 48.0f);
  EXPECT_EQ(e, "");
}

TEST_F(Arrays, CopyOfABlockInSevenDimensions) {
  const Extents7 d = {2, 2, 2, 2, 2, 2, 2};
  // The source holds 0 to 127, so -1 in the target marks an element that was not copied.
  std::vector<float> src(128), dst(128, -1.0f);
  std::iota(src.begin(), src.end(), 0.0f);
  WQEQAR(d, src, dst, {1, 1, 1, 1, 1, 1, 2}, {2, 2, 2, 2, 2, 2, 1}, e);
  EXPECT_EQ(e, "");
  for (int i = 0; i < 128; ++i) {
    // Start index 2 in the first six dimensions gives offset 1+2+4+8+16+32 = 63. The count of 2 in
    // the seventh adds its stride of 64 for the second element, 127.
    const bool in = i == 63 || i == 127;
    EXPECT_EQ(dst[i], in ? src[i] : -1.0f) << i;
  }
}

TEST_F(Arrays, BlockChecksNameTheDimension) {
  const Extents7 d = {4, 3, 2, 1, 1, 1, 1};
  std::vector<float> a(24, 0.0f);
  struct Case {
    Extents7 n;
    Extents7 s;
    const char* code;
  };
  // The first digit of the position names the check and the second the dimension: 1 for a zero
  // count, 2 for a zero start, 3 for a block running past the extent. In the fourth case start 2
  // with count 2 ends at 3 in a dimension of extent 2, hence 330.
  const Case cases[] = {
      {{0, 1, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1, 1}, "E--TYPE: 1  POSITION: 110"},
      {{1, 1, 1, 1, 1, 1, 0}, {1, 1, 1, 1, 1, 1, 1}, "E--TYPE: 1  POSITION: 170"},
      {{1, 1, 1, 1, 1, 1, 1}, {0, 1, 1, 1, 1, 1, 1}, "E--TYPE: 1  POSITION: 210"},
      {{1, 1, 2, 1, 1, 1, 1}, {1, 1, 2, 1, 1, 1, 1}, "E--TYPE: 1  POSITION: 330"},
      {{1, 1, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 2, 1, 1}, "E--TYPE: 1  POSITION: 350"},
  };
  for (const Case& c : cases) {
    // Filling and copying must refuse the same blocks with the same code; the printed routine name
    // is what differs.
    for (int routine = 0; routine < 2; ++routine) {
      std::string st;
      // The copy proves that a refused call writes nothing, not even the part of the block that
      // would fit.
      std::vector<float> before = a;
      StdoutCapture cap;
      if (routine == 0)
        WQCVAR(d, a, 9.0f, c.n, c.s, st);
      else
        WQEQAR(d, std::vector<float>(24, 9.0f), a, c.n, c.s, st);
      const std::string out = cap.text();
      EXPECT_EQ(st, c.code) << routine;
      EXPECT_EQ(a, before) << "unchanged";
      EXPECT_NE(out.find(routine == 0 ? "(ERROR RETURN FROM ROUTINE: WQCVAR)" : "(ERROR RETURN FROM ROUTINE: WQEQAR)"),
                std::string::npos);
    }
  }
  // Storage smaller than the declared extents is refused too.
  std::string st;
  // The block is the first element alone and would fit in ten values. The refusal comes from
  // comparing the storage with the 24 values declared by d.
  std::vector<float> small(10);
  StdoutCapture cap;
  WQCVAR(d, small, 1.0f, {1, 1, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1, 1}, st);
  cap.text();
  EXPECT_EQ(st, "E-Array smaller than its declared extents");
}

TEST_F(Arrays, SizeTexts) {
  // A negative ndim asks the routine to work out the number of dimensions and hand it back. It
  // counts up to the last extent other than 1, so the inner 1 of 4x1x3 is kept.
  int32_t ndim = -1, len = 0;
  std::string t;
  WQCXSZ(ndim, {4, 1, 3, 1, 1, 1, 1}, t, len, e);
  EXPECT_EQ(t, "4x1x3");
  EXPECT_EQ(len, 5);
  EXPECT_EQ(ndim, 3);
  // The call above overwrote ndim with 3, so it has to be reset before the count is worked out
  // again.
  ndim = -1;
  WQCXSZ(ndim, {1, 1, 1, 1, 1, 1, 1}, t, len, e);
  // With all extents 1 there is still one dimension to print, not an empty text.
  EXPECT_EQ(t, "1");
  EXPECT_EQ(ndim, 1);
  // A positive ndim is taken as given: two extents are printed although the third is 5.
  ndim = 2;
  WQCXSZ(ndim, {12, 300, 5, 1, 1, 1, 1}, t, len, e);
  EXPECT_EQ(t, "12x300");
  EXPECT_EQ(e, "");
  StdoutCapture cap;
  ndim = 1;
  WQCXSZ(ndim, {-2, 1, 1, 1, 1, 1, 1}, t, len, e);
  cap.text();
  EXPECT_EQ(e, "E-Negative integer not allowed here");
}

TEST_F(Arrays, SizeComparison) {
  struct Case {
    Extents7 expected;
    int32_t nfound;
    Extents7 found;
    int32_t match;
    int32_t exact;
  };
  // Extents of 1 are passed over when matching, so 4x1x3 takes data of size 4x3, but then exact is
  // 0. Zero dimensions found match an expected size of all ones exactly.
  const Case cases[] = {
      {{4, 1, 3, 1, 1, 1, 1}, 2, {4, 3, 1, 1, 1, 1, 1}, 1, 0},
      {{5, 1, 1, 1, 1, 1, 1}, 1, {5, 1, 1, 1, 1, 1, 1}, 1, 1},
      {{1, 1, 1, 1, 1, 1, 1}, 0, {1, 1, 1, 1, 1, 1, 1}, 1, 1},
      {{4, 3, 1, 1, 1, 1, 1}, 2, {4, 3, 1, 1, 1, 1, 1}, 1, 1},
  };
  for (const Case& c : cases) {
    int32_t match = -1, exact = -1;
    StdoutCapture cap;
    WQCHMD(c.expected, c.nfound, c.found, match, exact, e);
    EXPECT_EQ(cap.text(), "");
    EXPECT_EQ(match, c.match);
    EXPECT_EQ(exact, c.exact);
  }
  int32_t match = -1, exact = -1;
  StdoutCapture cap;
  // Both sizes hold 12 values, so it is the order of the extents that makes the mismatch.
  WQCHMD({4, 3, 1, 1, 1, 1, 1}, 2, {3, 4, 1, 1, 1, 1, 1}, match, exact, e);
  EXPECT_EQ(cap.text(), "  \n  Expecting data of size 4x3 but found data of size 3x4 on the file.\n");
  EXPECT_EQ(match, 0);
  EXPECT_EQ(exact, 0);
  EXPECT_EQ(e, "") << "a mismatch is no error";
}

// Walks every chain from a set and returns the sets reached.
std::vector<std::vector<int32_t>> walk(int32_t a, const std::vector<int32_t>& small, const std::vector<int32_t>& big) {
  std::vector<std::vector<int32_t>> chains;
  std::vector<int32_t> path(10, 0);
  std::string e;
  // level and path hold the position of the walk between calls. Level 0 starts it, and the values
  // must go back unchanged for the next chain to be found.
  int32_t level = 0, found = 0;
  // The walk should end with found equal to 0; the limit keeps a failure to do so from hanging the
  // test.
  for (int guard = 0; guard < 100; ++guard) {
    WQNSS(a, level, static_cast<int32_t>(small.size()), small, big, 10, "PATHCN", 0, path, found, e);
    EXPECT_EQ(e, "");
    if (found == 0) break;
    // path is reused by the next call and only its first level entries belong to this chain, so
    // they are copied out.
    chains.emplace_back(path.begin(), path.begin() + level);
  }
  return chains;
}

TEST_F(Arrays, SubsetChains) {
  // Sets A=1, B=2, F=3, D=4; relations 1: A in B, 2: B in F, 3: A in D.
  const std::vector<int32_t> small = {1, 2, 1}, big = {2, 3, 4};
  // Chains list relation numbers, not sets. The walk goes deeper before it tries a sibling: A to B
  // is {1}, on to F is {1,2}, and then A to D is {3}.
  EXPECT_EQ(walk(1, small, big), (std::vector<std::vector<int32_t>>{{1}, {1, 2}, {3}}));
  std::vector<int32_t> path(10, 0);
  int32_t issub = -1, depth = -1;
  WQISS(1, 3, 3, small, big, issub, depth, 10, "PATHCN", 0, path, e);
  EXPECT_EQ(issub, 1);
  EXPECT_EQ(depth, 2);
  EXPECT_EQ(path[0], 1);
  EXPECT_EQ(path[1], 2);
  // The relation has a direction: A lies in F, but F does not lie in A.
  WQISS(3, 1, 3, small, big, issub, depth, 10, "PATHCN", 0, path, e);
  EXPECT_EQ(issub, 0);
  // A set counts as a subset of itself with depth 0, even when there are no relations at all.
  WQISS(2, 2, 0, {}, {}, issub, depth, 10, "PATHCN", 0, path, e);
  EXPECT_EQ(issub, 1);
  EXPECT_EQ(depth, 0);
  WQISS(1, 2, 0, {}, {}, issub, depth, 10, "PATHCN", 0, path, e);
  EXPECT_EQ(issub, 0);
  EXPECT_EQ(e, "");
  // A loop ends the walk instead of cycling.
  EXPECT_EQ(walk(1, {1, 2}, {2, 1}), (std::vector<std::vector<int32_t>>{{1}}));
  // A chain from an offset in the path array.
  std::vector<int32_t> p2(5, 0);
  // The size of 5 includes the offset of 3, so a chain of two relations just fits, in entries 3
  // and 4.
  WQISS(1, 3, 3, small, big, issub, depth, 5, "PATHCN", 3, p2, e);
  EXPECT_EQ(depth, 2);
  EXPECT_EQ(p2[3], 1);
  EXPECT_EQ(p2[4], 2);
}

TEST_F(Arrays, SubsetChainErrors) {
  const std::vector<int32_t> small = {1, 2}, big = {2, 3};
  std::vector<int32_t> path(10, 0);
  int32_t level = -1, found = 0;
  StdoutCapture cap;
  WQNSS(1, level, 2, small, big, 10, "PATHCN", 0, path, found, e);
  EXPECT_EQ(e, "E-CURLEV must not be negative");
  std::string st;
  int32_t issub = 0, depth = 0;
  // The chain from 1 to 3 needs two entries. The stated limit of 1 decides, although path itself
  // has room for ten, and the name passed along appears in the message.
  WQISS(1, 3, 2, small, big, issub, depth, 1, "MMPATH", 0, path, st);
  const std::string out = cap.text();
  EXPECT_EQ(st, "E-Parameter value problem");
  EXPECT_NE(out.find("(Parameter problem with 'MMPATH'.)"), std::string::npos);
  EXPECT_NE(out.find("(ERROR RETURN FROM ROUTINE: WQISS )"), std::string::npos);
}

}  // namespace
}  // namespace novek
