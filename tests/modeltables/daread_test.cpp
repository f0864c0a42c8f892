// Reading back arrays from a direct-access work file with the extent check.
#include <numeric>
#include <vector>

#include "files/headerarray/hatest.h"
#include "files/headerarray/realarrays.h"
#include "modeltables/daread.h"

namespace novek {
namespace {

using hatest::ext;
using hatest::Capture;
using hatest::is_err;

class DaRead : public hatest::HaTest {
 protected:
  // Stores values 1..count of an array of extents n from record 3 on.
  std::vector<float> store(int32_t u, const Ext7& n) {
    int64_t c = 1;
    for (int32_t x : n) c *= x;
    std::vector<float> v(static_cast<size_t>(c));
    std::iota(v.begin(), v.end(), 1.0f);
    std::string e;
    WR7RM(u, "dir", " ", 3, n, v, ext({}), n, 60, e);
    EXPECT_FALSE(is_err(e)) << e;
    return v;
  }
  int32_t recl = 4 * (60 - 5);
};

TEST_F(DaRead, ExpectedExtentsReadTheWholeArray) {
  // A three-dimensional array over several pieces; trailing extents are 1.
  int32_t u = open_direct("c.cwk", true, recl);
  Ext7 n = ext({5, 4, 3});
  std::vector<float> v = store(u, n);
  std::vector<float> got(v.size(), 0.0f);
  std::string e;
  R7RDC(u, 3, n, got, ext({}), n, e);
  EXPECT_EQ(e, "");
  EXPECT_EQ(got, v);
  close(u);
}

TEST_F(DaRead, TransposedExtentsAreRefusedAfterTheRead) {
  int32_t u = open_direct("c.cwk", true, recl);
  std::vector<float> v = store(u, ext({3, 4}));
  std::vector<float> got(12, 0.0f);
  std::string e;
  Capture cap;
  R7RDC(u, 3, ext({3, 4}), got, ext({}), ext({4, 3}), e);
  EXPECT_EQ(e, "E-Sizes not as expected");
  EXPECT_NE(cap.text().find("R7RDC"), std::string::npos) << cap.text();
  EXPECT_EQ(cap.text().find("INTERNAL"), std::string::npos) << cap.text();
  EXPECT_EQ(got, v);  // the values have been read all the same
  close(u);
}

TEST_F(DaRead, ReadErrorsComeBackWithTheTraceLine) {
  // Nothing was ever stored at record 40.
  int32_t u = open_direct("c.cwk", true, recl);
  store(u, ext({2, 2}));
  std::vector<float> got(4, 0.0f);
  std::string e;
  Capture cap;
  R7RDC(u, 40, ext({2, 2}), got, ext({}), ext({2, 2}), e);
  EXPECT_TRUE(is_err(e)) << e;
  EXPECT_NE(e, "E-Sizes not as expected");
  EXPECT_NE(cap.text().find("R7RDC"), std::string::npos) << cap.text();
  close(u);
}

}  // namespace
}  // namespace novek
