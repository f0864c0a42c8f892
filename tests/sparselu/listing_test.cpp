// Messages and listings of the default sparse solver on a listing unit.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "host/hostfile.h"
#include "sparselu/ma48.h"
#include "sparselu/ma48run.h"
#include "sparselu/matgen.h"

namespace novek {
namespace {

class ListingUnit : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/novek-sparselu-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    path_ = dir_ + "/listing.txt";
    host::OpenOptions o;
    o.status = host::OpenStatus::new_file;
    ASSERT_EQ(host::open_unit(kUnit, path_, o), 0);
  }
  void TearDown() override {
    host::close_unit(kUnit, true);
    std::filesystem::remove_all(dir_);
  }
  std::string text() {
    host::close_unit(kUnit, true);
    std::ifstream in(path_);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  static constexpr int kUnit = 41;
  std::string dir_, path_;
};

TEST_F(ListingUnit, ErrorsWarningsAndListings) {
  sparsetest::Triplets t = sparsetest::diagDominant(30, 4, 8);
  t.add(1, 1, 1.0f);   // a duplicate
  t.add(31, 2, 1.0f);  // out of range
  sparsetest::Ma48Run r(t, 40 * t.ne());
  r.icntl[0] = r.icntl[1] = kUnit;
  r.icntl[2] = 3;
  ASSERT_EQ(r.analyse(), 1);
  ASSERT_EQ(r.factorise(1, t.a), 0);
  r.solve(std::vector<float>(30, 1.0f), 2);
  // An argument error.
  MA48A(30, 30, 0, 1, r.la, r.a.data(), r.irn.data(), r.jcn.data(), r.keep.data(), r.cntl,
        r.icntl, r.iw.data(), r.info, &r.rinfo);
  EXPECT_EQ(r.info[0], -2);
  const std::string s = text();
  for (const char* want :
       {" Entering MA48A with", " Message from MA48A/AD .. duplicate in position ",
        " Message from MA48A/AD .. indices for entry ", "       1 duplicates found",
        "       1 out-of-range indices found", " Leaving MA48A with", " Entering MA48B with",
        " Leaving MA48B with", " Entering MA48C with", " Leaving MA48C with INFO(1) =",
        " Error return from MA48A/AD because NE =         0"})
    EXPECT_NE(s.find(want), std::string::npos) << want << "\n" << s;
}

TEST_F(ListingUnit, UnitsAreWrittenOnlyWhenPositive) {
  sparsetest::Triplets t = sparsetest::diagDominant(20, 4, 8);
  t.add(1, 1, 1.0f);
  sparsetest::Ma48Run r(t, 40 * t.ne());
  r.icntl[0] = r.icntl[1] = -kUnit;
  r.icntl[2] = 4;
  testing::internal::CaptureStdout();
  ASSERT_EQ(r.analyse(), 1);
  ASSERT_EQ(r.factorise(1, t.a), 0);
  r.solve(std::vector<float>(20, 1.0f), 2);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(text(), "");
}

}  // namespace
}  // namespace novek
