// The model storage module: coefficient, update and variable arrays by
// number, their copies to and from the value stores and the packed solution
// vector.
#include <gtest/gtest.h>

#include <functional>
#include <numeric>
#include <string>
#include <vector>

#include "modules/support.h"
#include "storage/model.h"
#include "storage/names.h"

namespace novek {
namespace {

using test::errmes;

struct ModelTest : ::testing::Test {
  void SetUp() override {
    test::start_terminal_only();
    NOVEK = {};
    // Distinct set sizes so that every extent tells its set apart.
    ssz.assign(23, 0);
    const int sizes[23] = {4, 3, 2, 5, 1, 6, 5, 2, 3, 2, 2, 1, 1, 1, 1, 3, 1, 2, 2, 1, 1, 1, 2};
    for (int s = 0; s < 23; ++s) ssz[s] = sizes[s];
  }
  int32_t size_of(int set) const { return ssz[set - 1]; }
  // The product of the extents of a shape with the test's set sizes.
  int64_t elements(const Shape& s) const {
    int64_t n = 1;
    for (int d = 0; d < s.rank; ++d) n *= s.dim[d] < 0 ? -s.dim[d] : size_of(s.dim[d]);
    return n;
  }
  std::vector<int32_t> ssz;
  test::GateReset gate;
};

TEST_F(ModelTest, CoefficientAllocation) {
  std::string e = errmes();
  for (int32_t n : {1, 210, 240, 0, 367}) {
    SSAL1C(n, 23, ssz.data(), e);
    EXPECT_EQ(e, errmes()) << n;
  }
  ssz[1] = 3;  // set 2
  ssz[0] = 4;  // set 1
  SSAL1C(4, 23, ssz.data(), e);
  ASSERT_TRUE(C00004.allocated());
  EXPECT_EQ(C00004.count(), 12);
  C00004(2, 3) = 8.5f;
  EXPECT_EQ(C00004.v[7], 8.5f);  // element (2, 3) is number 8
  EXPECT_EQ(SSCSZ(4, e), 12);

  ssz[6] = 5;  // set 7
  ssz[0] = 3;
  SSAL1C(75, 23, ssz.data(), e);
  EXPECT_EQ(C00075.count(), 30);
  EXPECT_EQ(C00075.ext[0], 2);

  ssz[5] = 0;  // set 6: the integer array over it is allocated empty
  SSAL1C(2, 23, ssz.data(), e);
  EXPECT_TRUE(C00002.allocated());
  EXPECT_EQ(SSCSZ(2, e), 0);
  EXPECT_EQ(SSCSZ(55, e), 1);
  EXPECT_EQ(SSCSZ(1, e), 1);
  EXPECT_EQ(e, errmes());

  // A second allocation is refused and keeps the first.
  test::Capture out;
  SSAL1C(4, 23, ssz.data(), e);
  std::string text = out.text();
  EXPECT_EQ(e, "E-Insufficient memory");
  EXPECT_NE(text.find("(ERROR RETURN FROM ROUTINE: SSAL1C)"), std::string::npos);
  EXPECT_EQ(C00004.count(), 12);
  EXPECT_EQ(C00004(2, 3), 8.5f);
}

TEST_F(ModelTest, SweepAllocatesEveryArrayOnce) {
  std::string e = errmes();
  for (int32_t n = 1; n <= kNumCoefficients; ++n) {
    SSAL1C(n, 23, ssz.data(), e);
    ASSERT_EQ(e, errmes()) << n;
  }
  int arrays = 0;
  for (int32_t n = 1; n <= kNumCoefficients; ++n) {
    const Shape& s = coefficient_shape(n);
    bool on = NOVEK.C[n].allocated() || NOVEK.CI[n].allocated();
    EXPECT_EQ(on, s.form == Form::array) << n;
    if (!on) continue;
    ++arrays;
    EXPECT_EQ(SSCSZ(n, e), elements(s)) << n;
  }
  EXPECT_EQ(arrays, 339);
  EXPECT_EQ(C00113.count(), 2 * 3 * 4 * 4);
  EXPECT_EQ(C00345.count(), 2 * 3);
  // A set table too short for the coefficient's sets is an internal error.
  NOVEK = {};
  test::Capture out;
  SSAL1C(80, 22, ssz.data(), e);
  out.text();
  EXPECT_EQ(e.substr(0, 2), "E-");
  EXPECT_FALSE(C00080.allocated());
}

TEST_F(ModelTest, UnallocatedCoefficientIsAnInternalError) {
  std::string e = errmes();
  test::Capture out;
  EXPECT_EQ(SSCSZ(4, e), 0);
  std::string text = out.text();
  EXPECT_EQ(e.substr(0, 2), "E-");
  EXPECT_NE(text.find("C00004"), std::string::npos);
  EXPECT_NE(text.find("%%%%"), std::string::npos);
  EXPECT_NE(text.find("ROUTINE: SSCSZ"), std::string::npos);
}

TEST_F(ModelTest, CoefficientCopiesToAndFromTheStores) {
  std::string e = errmes();
  std::vector<float> r(100, -1.0f);
  std::vector<int32_t> i(100, -1);
  // Numbers without an array do nothing.
  for (int32_t n : {210, 0, 367}) {
    SSCTRI(23, ssz.data(), n, 100, r.data(), 100, i.data(), e);
    EXPECT_EQ(e, errmes());
  }
  EXPECT_EQ(r, std::vector<float>(100, -1.0f));
  // An integer scalar goes to ICMEM only.
  C00055 = 17;
  SSCTRI(23, ssz.data(), 55, 100, r.data(), 100, i.data(), e);
  EXPECT_EQ(i[0], 17);
  EXPECT_EQ(i[1], -1);
  EXPECT_EQ(r[0], -1.0f);
  i[0] = 23;
  SSRITC(23, ssz.data(), 55, 100, r.data(), 100, i.data(), e);
  EXPECT_EQ(C00055, 23);
  // C00075 moves 2 x 3 x 4 values with set 7 of size 3 and set 1 of size 4.
  ssz[6] = 3;
  ssz[0] = 4;
  SSAL1C(75, 23, ssz.data(), e);
  std::iota(C00075.v.begin(), C00075.v.end(), 1.0f);
  SSCTRI(23, ssz.data(), 75, 100, r.data(), 100, i.data(), e);
  for (int k = 0; k < 24; ++k) EXPECT_EQ(r[k], k + 1.0f);
  EXPECT_EQ(r[24], -1.0f);
  // The way back leaves the coefficient as it was.
  std::vector<float> before = C00075.v;
  std::fill(C00075.v.begin(), C00075.v.end(), 0.0f);
  SSRITC(23, ssz.data(), 75, 100, r.data(), 100, i.data(), e);
  EXPECT_EQ(C00075.v, before);
  // Rank 2 with extents 3 and 2: (2, 1) at position 2, (1, 2) at position 4.
  ssz[2] = 3;  // set 3
  ssz[0] = 2;
  SSAL1C(24, 23, ssz.data(), e);
  C00024(2, 1) = 21;
  C00024(1, 2) = 12;
  SSCTRI(23, ssz.data(), 24, 100, r.data(), 100, i.data(), e);
  EXPECT_EQ(r[1], 21.0f);
  EXPECT_EQ(r[3], 12.0f);
  // A coefficient over an empty set moves nothing and succeeds.
  ssz[6] = 0;
  SSAL1C(56, 23, ssz.data(), e);
  std::fill(r.begin(), r.end(), -1.0f);
  SSCTRI(23, ssz.data(), 56, 0, r.data(), 100, i.data(), e);
  EXPECT_EQ(e, errmes());
  EXPECT_EQ(r[0], -1.0f);
  // A store shorter than the coefficient is refused.
  test::Capture out;
  SSCTRI(23, ssz.data(), 75, 23, r.data(), 100, i.data(), e);
  out.text();
  EXPECT_EQ(e.substr(0, 2), "E-");
  EXPECT_EQ(r[0], -1.0f);
}

TEST_F(ModelTest, UpdateArrays) {
  std::string e = errmes();
  ssz[1] = 3;
  ssz[0] = 4;
  SSALUC(23, ssz.data(), e);
  ASSERT_EQ(e, errmes());
  int arrays = 0;
  for (int32_t n = 1; n <= kNumCoefficients; ++n) {
    bool on = NOVEK.U[n].allocated();
    EXPECT_EQ(on, update_shape(n).form == Form::array) << n;
    arrays += on;
    if (on) {
      EXPECT_EQ(NOVEK.U[n].count(), elements(update_shape(n))) << n;
    }
  }
  EXPECT_EQ(arrays, 59);
  std::vector<float> ucmem(20, -1.0f);
  std::iota(U00004.v.begin(), U00004.v.end(), 1.0f);
  SSCTU(23, ssz.data(), 4, 20, ucmem.data(), e);
  for (int k = 0; k < 12; ++k) EXPECT_EQ(ucmem[k], k + 1.0f);
  EXPECT_EQ(ucmem[7], U00004(2, 3));
  EXPECT_EQ(ucmem[12], -1.0f);
  U00001 = 5.5f;
  SSCTU(23, ssz.data(), 1, 20, ucmem.data(), e);
  EXPECT_EQ(ucmem[0], 5.5f);
  EXPECT_EQ(ucmem[1], 2.0f);
  U00213 = 7.0f;
  SSCTU(23, ssz.data(), 213, 20, ucmem.data(), e);
  EXPECT_EQ(ucmem[0], 7.0f);
  std::vector<float> keep = ucmem;
  for (int32_t n : {2, 210, 0, 367}) SSCTU(23, ssz.data(), n, 20, ucmem.data(), e);
  EXPECT_EQ(ucmem, keep);
  EXPECT_EQ(e, errmes());
  // A second call fails on its first array and changes nothing.
  test::Capture out;
  SSALUC(23, ssz.data(), e);
  std::string text = out.text();
  EXPECT_EQ(e, "E-Insufficient memory");
  EXPECT_NE(text.find("ROUTINE: SSALUC"), std::string::npos);
  EXPECT_EQ(U00004(2, 3), 8.0f);
}

TEST_F(ModelTest, UpdateArraysOverAnEmptySet) {
  std::string e = errmes();
  ssz[6] = 0;  // set 7
  SSALUC(23, ssz.data(), e);
  EXPECT_EQ(e, errmes());
  EXPECT_TRUE(U00014.allocated());
  EXPECT_EQ(U00014.count(), 0);
  std::vector<float> ucmem(4, -1.0f);
  SSCTU(23, ssz.data(), 14, 4, ucmem.data(), e);
  EXPECT_EQ(e, errmes());
  EXPECT_EQ(ucmem, std::vector<float>(4, -1.0f));
}

// Memory running out at the k-th array of a family: the arrays before it are
// allocated, it and the later ones are not.
TEST_F(ModelTest, FamilyAllocationStopsAtTheFailedArray) {
  struct Row {
    const char* routine;
    void (*call)(int32_t, const int32_t*, std::string&);
    bool update;
  };
  const Row rows[] = {{"SSALUC", SSALUC, true}, {"SSALVC", SSALVC, false}};
  for (const Row& r : rows) {
    SetUp();
    SCOPED_TRACE(r.routine);
    set_alloc_policy(fail_at_request(5));
    std::string e = errmes();
    test::Capture out;
    r.call(23, ssz.data(), e);
    std::string text = out.text();
    EXPECT_EQ(e, "E-Insufficient memory");
    EXPECT_NE(text.find(std::string("ROUTINE: ") + r.routine), std::string::npos);
    int seen = 0;
    int last = r.update ? kNumCoefficients : kNumVariables;
    for (int32_t n = 1; n <= last; ++n) {
      const Shape& s = r.update ? update_shape(n) : variable_shape(n);
      if (s.form != Form::array) continue;
      ++seen;
      bool on = r.update ? NOVEK.U[n].allocated() : NOVEK.V[n].allocated();
      EXPECT_EQ(on, seen < 5) << n;
    }
  }
}

TEST_F(ModelTest, VariableArraysAndSizes) {
  std::string e = errmes();
  EXPECT_EQ(SSVSZ(40, e), 1);  // a scalar, before any allocation
  {
    test::Capture out;
    EXPECT_EQ(SSVSZ(1, e), 0);
    std::string text = out.text();
    EXPECT_EQ(e.substr(0, 2), "E-");
    EXPECT_NE(text.find("V00001"), std::string::npos);
    EXPECT_NE(text.find("%%%%"), std::string::npos);
  }
  e = errmes();
  SSALVC(23, ssz.data(), e);
  ASSERT_EQ(e, errmes());
  int arrays = 0;
  for (int32_t n = 1; n <= kNumVariables; ++n) {
    const Shape& s = variable_shape(n);
    if (s.form == Form::none) continue;
    arrays += s.form == Form::array;
    EXPECT_EQ(SSVSZ(n, e), s.form == Form::scalar ? 1 : elements(s)) << n;
  }
  EXPECT_EQ(arrays, 324);
  EXPECT_EQ(V00117.count(), size_of(1));
  EXPECT_EQ(V00126.count(), 2 * 3 * 4 * 4);
  V00126(2, 3, 1, 4) = 9.0f;
  EXPECT_EQ(V00126.v[(2 - 1) + 2 * (3 - 1) + 6 * (1 - 1) + 24 * (4 - 1)], 9.0f);
  // Later changes of set sizes change no array.
  ssz[0] = 40;
  EXPECT_EQ(SSVSZ(1, e), 4);
  // A second call fails on V00001.
  test::Capture out;
  SSALVC(23, ssz.data(), e);
  std::string text = out.text();
  EXPECT_EQ(e, "E-Insufficient memory");
  EXPECT_NE(text.find("ROUTINE: SSALVC"), std::string::npos);
  EXPECT_EQ(V00001.count(), 4);
}

TEST_F(ModelTest, ResultsVector) {
  std::string e = errmes();
  ALLSMR(1, e);
  EXPECT_EQ(NOVEK.DSMRES, 1);
  EXPECT_EQ(NOVEK.SIMRES.extent(), 1);
  test::Capture out;
  ALLSMR(5, e);
  std::string text = out.text();
  EXPECT_EQ(e, "E-Insufficient memory");
  EXPECT_NE(text.find("(ERROR RETURN FROM ROUTINE: ALLSMR)"), std::string::npos);
  EXPECT_EQ(NOVEK.SIMRES.extent(), 1);
}

TEST_F(ModelTest, NamesReachTheObjectsByNumber) {
  EXPECT_EQ(&C00004, &NOVEK.C[4]);
  EXPECT_EQ(&C00002, &NOVEK.CI[2]);
  EXPECT_EQ(&C00110, &NOVEK.CIS[110]);
  EXPECT_EQ(&C00001, &NOVEK.CS[1]);
  EXPECT_EQ(&U00263, &NOVEK.U[263]);
  EXPECT_EQ(&U00212, &NOVEK.US[212]);
  EXPECT_EQ(&V00362, &NOVEK.V[362]);
  EXPECT_EQ(&V00342, &NOVEK.VS[342]);
  // Scalars exist and hold 0 before anything is allocated.
  EXPECT_EQ(V00040, 0.0f);
  EXPECT_EQ(U00001, 0.0f);
}

TEST_F(ModelTest, CopiesOfUnallocatedArraysAreInternalErrors) {
  std::vector<float> r(10, -1.0f);
  std::vector<int32_t> i(10, -1);
  struct Row {
    const char* routine;
    const char* object;
    std::function<void(std::string&)> call;
  };
  const Row rows[] = {
      {"SSCTRI", "C00004",
       [&](std::string& e) { SSCTRI(23, ssz.data(), 4, 10, r.data(), 10, i.data(), e); }},
      {"SSRITC", "C00002",
       [&](std::string& e) { SSRITC(23, ssz.data(), 2, 10, r.data(), 10, i.data(), e); }},
      {"SSCTU", "U00004", [&](std::string& e) { SSCTU(23, ssz.data(), 4, 10, r.data(), e); }},
      {"SSVTS1", "V00003", [&](std::string& e) { SSVTS1(3, 1, e); }},
      {"SSSTV1", "V00001", [&](std::string& e) { SSSTV1(1, 1, e); }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.routine);
    std::string e = errmes();
    test::Capture out;
    row.call(e);
    std::string text = out.text();
    EXPECT_EQ(e.substr(0, 2), "E-");
    EXPECT_NE(text.find(row.object), std::string::npos) << text;
    EXPECT_NE(text.find("%%%%"), std::string::npos);
    EXPECT_NE(text.find(std::string("ROUTINE: ") + row.routine), std::string::npos);
  }
  EXPECT_EQ(r, std::vector<float>(10, -1.0f));
  EXPECT_EQ(i, std::vector<int32_t>(10, -1));
}

}  // namespace
}  // namespace novek
