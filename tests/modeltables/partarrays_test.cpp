// Moving parts of coefficients between packed vectors and full arrays
// through subset maps, intertemporal offsets and fixed elements.
#include <array>
#include <string>
#include <vector>

#include "files/headerarray/hatest.h"
#include "modeltables/partarrays.h"

namespace novek {
namespace {

using hatest::Capture;
using Ext = std::array<int32_t, 7>;

Ext ext(std::initializer_list<int32_t> v, int32_t fill = 1) {
  Ext e;
  e.fill(fill);
  size_t i = 0;
  for (int32_t x : v) e[i++] = x;
  return e;
}

// One transfer: the part, the tables its chains read, and the array
// positions (0-based, column-major) that packed positions 1, 2, ... reach.
struct Move {
  const char* what;
  Ext N, BD, BS, NSSMAP;
  std::vector<int32_t> MPSK, SSMP, SSIOS;
  std::vector<size_t> reached;
};

class PartArrays : public hatest::HaTest {};

const std::vector<Move>& moves() {
  static const std::vector<Move> m = {
      {"all counts 1 and starts 1", ext({}), ext({}), ext({}), ext({}, 0), {}, {}, {}, {0}},
      // Rows 2, 5, 4 (the subset's map after two other entries) of column 4
      // of a 5 x 6 array.
      {"subset by one map, second argument fixed to element 4", ext({3, 1}), ext({5, 6}),
       ext({1, 4}), ext({1}, 0), {2}, {9, 9, 2, 5, 4}, {}, {16, 19, 18}},
      // C (2 elements) in B at offset 3, B (3 elements) in the set at offset
      // 0: C's element 1 is B's 3 is position 5; C's 2 is B's 1 is 2.
      {"chain of two maps", ext({2}), ext({5}), ext({}), ext({2}, 0), {3, 0}, {2, 4, 5, 3, 1},
       {}, {4, 1}},
      {"intertemporal subset with offset 2", ext({1}), ext({4}), ext({}), ext({-1}, 0), {2}, {},
       {0, 2}, {2}},
      {"intertemporal subset over three positions", ext({3}), ext({6}), ext({}), ext({-1}, 0),
       {1}, {}, {3}, {3, 4, 5}},
      // Dimension 1 through the map {3, 1}, dimension 2 through offset 1:
      // its chain entry follows dimension 1's in MPSK.
      {"a chain in each of two dimensions", ext({2, 2}), ext({3, 3}), ext({}), ext({1, -1}, 0),
       {0, 1}, {3, 1}, {1}, {5, 3, 8, 6}},
      // The middle argument fixed to element 2 of 3: (1,2,1) (2,2,1) (1,2,2)
      // (2,2,2), the first dimension fastest.
      {"fixed middle argument of three", ext({2, 1, 2}), ext({2, 3, 2}), ext({1, 2, 1}),
       ext({}, 0), {}, {}, {}, {2, 3, 8, 9}},
      {"empty part moves nothing", ext({0, 3}), ext({2, 3}), ext({}), ext({}, 0), {}, {}, {}, {}},
  };
  return m;
}

TEST_F(PartArrays, RealPartsReachTheMappedPositionsBothWays) {
  for (const Move& c : moves()) {
    SCOPED_TRACE(c.what);
    int64_t size = 1;
    for (int32_t b : c.BD) size *= b;
    std::vector<int32_t> mpsk = c.MPSK;
    mpsk.resize(60, 0);
    // Into the array.
    std::vector<float> A(static_cast<size_t>(size), -1.0f), packed;
    for (size_t k = 0; k < c.reached.size(); ++k) packed.push_back(10.0f + static_cast<float>(k));
    packed.push_back(99.0f);  // beyond the part: never read
    std::string e;
    KMTRSS('t', static_cast<int64_t>(packed.size()), "DWA", packed, c.N, c.BD, A, c.BS, c.SSMP,
           c.NSSMAP, mpsk, c.SSIOS, e);
    ASSERT_EQ(e, "");
    std::vector<float> want(A.size(), -1.0f);
    for (size_t k = 0; k < c.reached.size(); ++k) want[c.reached[k]] = packed[k];
    EXPECT_EQ(A, want);
    // Out of the array.
    for (size_t p = 0; p < A.size(); ++p) A[p] = 100.0f + static_cast<float>(p);
    std::vector<float> out(c.reached.size() + 1, -5.0f);
    KMTRSS('f', static_cast<int64_t>(out.size()), "DWA", out, c.N, c.BD, A, c.BS, c.SSMP,
           c.NSSMAP, mpsk, c.SSIOS, e);
    ASSERT_EQ(e, "");
    for (size_t k = 0; k < c.reached.size(); ++k) EXPECT_EQ(out[k], A[c.reached[k]]) << k;
    EXPECT_EQ(out.back(), -5.0f);
  }
}

TEST_F(PartArrays, IntegerPartsOfTwoDimensions) {
  // Rows 3 and 1 of column 2 of a 3 x 2 array, then the whole of row 2.
  std::vector<int32_t> A(6, 0), mpsk(60, 0), ssmp{3, 1}, none;
  std::vector<int32_t> v{7, 8};
  std::string e;
  KMTISS('t', 2, "DIWA", v, {2, 1}, {3, 2}, A, {1, 2}, ssmp, {1, 0}, mpsk, none, e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(A, (std::vector<int32_t>{0, 0, 0, 8, 0, 7}));
  std::vector<int32_t> row(2, 0);
  A = {1, 2, 3, 4, 5, 6};
  KMTISS('f', 2, "DIWA", row, {1, 2}, {3, 2}, A, {2, 1}, ssmp, {0, 0}, mpsk, none, e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(row, (std::vector<int32_t>{2, 5}));
}

// A refused transfer: its arguments, the status and what the terminal shows.
struct Refusal {
  const char* what;
  char ACT;
  int64_t CAP;
  const char* DSNAME;
  Ext N, BD, BS, NSSMAP;
  std::vector<int32_t> MPSK, SSMP, SSIOS;
  size_t asize;  // 0: the declared size
  const char* status;
  const char* shown;  // a text the output must hold
};

TEST_F(PartArrays, RefusedTransfersMoveNothing) {
  const std::vector<int32_t> mp60(60, 0);
  const std::vector<Refusal> cases = {
      {"start 2 with count 3", 't', 9, "DWA", ext({3}), ext({5}), ext({2}), ext({}, 0), {}, {},
       {}, 0, "E-BS,N problem", "A fatal error"},
      {"part past the declared extent", 't', 9, "DWA", ext({4}), ext({3}), ext({}), ext({}, 0),
       {}, {}, {}, 0, "E-BS,N,BD problem", "A fatal error"},
      {"array smaller than its declared extents", 't', 9, "DWA", ext({2, 2}), ext({2, 3}),
       ext({}), ext({}, 0), {}, {}, {}, 5, "E-BS,N,BD problem", "A fatal error"},
      {"negative count", 't', 9, "DWA", ext({-1}), ext({3}), ext({}), ext({}, 0), {}, {}, {}, 0,
       "E-BS,N,BD problem", "A fatal error"},
      {"part larger than the vector, into the array", 't', 2, "DWA", ext({3}), ext({3}), ext({}),
       ext({}, 0), {}, {}, {}, 0, "E-DSVECT problem", "A fatal error"},
      {"part larger than the vector of a kept-out coefficient", 'f', 2, "?", ext({3}), ext({3}),
       ext({}), ext({}, 0), {}, {}, {}, 0, "E-DSVECT problem", "A fatal error"},
      {"part larger than the work array", 'f', 2, "DWA", ext({3}), ext({3}), ext({}),
       ext({}, 0), {}, {}, {}, 0, "E-Parameter value problem",
       "(Parameter problem with 'DWA'.)\n  (Current value is 2 but should be at least 3.)"},
      {"unknown action", 'x', 9, "DWA", ext({3}), ext({3}), ext({}), ext({}, 0), {}, {}, {}, 0,
       "E-ACT problem", "A fatal error"},
      {"map offset past the subset maps", 't', 9, "DWA", ext({2}), ext({5}), ext({}),
       ext({1}, 0), {3}, {1, 2, 3, 4}, {}, 0, "E-SSMP position problem", "A fatal error"},
      {"map entry outside the set", 't', 9, "DWA", ext({2}), ext({5}), ext({}), ext({1}, 0),
       {0}, {1, 6}, {}, 0, "E-Mapped position problem", "A fatal error"},
      {"subset number 0 for an offset", 't', 9, "DWA", ext({2}), ext({5}), ext({}),
       ext({-1}, 0), {0}, {}, {1}, 0, "E-SSIOS position problem", "A fatal error"},
      {"offset never set", 't', 9, "DWA", ext({2}), ext({5}), ext({}), ext({-1}, 0), {1}, {},
       {-9653}, 0, "E-Mapped position problem", "A fatal error"},
      {"chains longer than MPSK", 't', 9, "DWA", ext({2, 2}), ext({2, 2}), ext({}),
       ext({40, 21}, 0), {}, std::vector<int32_t>(100, 1), {}, 0, "E-NSSMAP problem",
       "A fatal error"},
  };
  for (const Refusal& c : cases) {
    SCOPED_TRACE(c.what);
    int64_t size = 1;
    for (int32_t b : c.BD) size *= b;
    std::vector<float> A(c.asize ? c.asize : static_cast<size_t>(size), 3.0f);
    std::vector<float> v(static_cast<size_t>(c.CAP), 4.0f);
    std::vector<int32_t> mpsk = c.MPSK;
    mpsk.resize(60, 0);
    std::string e;
    Capture cap;
    KMTRSS(c.ACT, c.CAP, c.DSNAME, v, c.N, c.BD, A, c.BS, c.SSMP, c.NSSMAP, mpsk, c.SSIOS, e);
    const std::string out = cap.text();
    EXPECT_EQ(e, c.status);
    EXPECT_NE(out.find(c.shown), std::string::npos) << out;
    EXPECT_NE(out.find("(ERROR RETURN FROM ROUTINE: KMTRSS)"), std::string::npos) << out;
    EXPECT_EQ(A, std::vector<float>(A.size(), 3.0f));
    EXPECT_EQ(v, std::vector<float>(v.size(), 4.0f));
  }
}

TEST_F(PartArrays, IntegerRefusalsNameTheirOwnRoutine) {
  std::vector<int32_t> A(6, 0), v(2, 0), mpsk(60, 0), none;
  std::string e;
  Capture cap;
  KMTISS('f', 2, "DIWA", v, {3, 2}, {3, 2}, A, {1, 1}, none, {0, 0}, mpsk, none, e);
  const std::string out = cap.text();
  EXPECT_EQ(e, "E-Parameter value problem");
  EXPECT_NE(out.find("'DIWA'"), std::string::npos) << out;
  EXPECT_NE(out.find("(ERROR RETURN FROM ROUTINE: KMTISS)"), std::string::npos) << out;
}

}  // namespace
}  // namespace novek
