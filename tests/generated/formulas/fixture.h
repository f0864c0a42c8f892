// The fixture of the data-phase tests: a started run, the set and subset
// tables of the model's first 25 sets and 33 subsets with small sizes and
// maps that are not identities, every coefficient array allocated, and data
// values that reveal transposed indices (n*20000 + (1 + n mod 4) * (i + 11j +
// 121k + 1331l) for coefficient n). The same sizes, maps and values are written in
// model.py, from which the expected values are computed.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "common/capture.h"
#include "common/runstart.h"
#include "generated/arglists.h"
#include "modules/alloc.h"
#include "modules/stores.h"
#include "runctl/text.h"
#include "storage/model.h"
#include "storage/shapes.h"

namespace novek::fmtest {

using testing::Capture;

inline const std::vector<int32_t> kSizes = {0, 3, 5, 2, 3, 1, 4, 6, 9, 10, 1, 1, 2, 1,
                                            1, 3, 3, 1, 2, 2, 1, 1, 1, 2, 2, 1};

struct SubsetRow {
  int32_t own, big;
  std::vector<int32_t> map;  // empty: the identity
};

// Subsets 1 to 33: own set, bigger set and map. Subsets whose maps no
// formula reads are identities within a set of their own size.
inline const std::map<int32_t, SubsetRow>& subsets() {
  static const std::map<int32_t, SubsetRow> s = {
      {1, {3, 2, {2, 5}}},        {2, {4, 2, {1, 3, 4}}},  {3, {2, 7, {1, 2, 4, 5, 6}}},
      {4, {5, 7, {3}}},           {5, {6, 8, {2, 4, 6, 8}}}, {6, {2, 8, {1, 3, 5, 7, 9}}},
      {7, {8, 9, {1, 2, 3, 5, 6, 7, 8, 9, 10}}},            {8, {5, 5, {}}},
      {9, {7, 9, {4, 1, 3, 5, 6, 7}}},                       {10, {10, 6, {2}}},
      {11, {11, 6, {3}}},         {12, {12, 6, {1, 3}}},   {13, {14, 14, {}}},
      {14, {15, 15, {}}},         {15, {16, 16, {}}},      {16, {16, 2, {2, 4, 5}}},
      {17, {17, 17, {}}},         {18, {17, 17, {}}},      {19, {17, 17, {}}},
      {20, {18, 2, {1, 3}}},      {21, {19, 16, {1, 3}}},  {22, {20, 20, {}}},
      {23, {20, 20, {}}},         {24, {21, 21, {}}},      {25, {22, 22, {}}},
      {26, {22, 22, {}}},         {27, {23, 23, {}}},      {28, {23, 2, {5, 2}}},
      {29, {22, 22, {}}},         {30, {22, 22, {}}},      {31, {23, 23, {}}},
      {32, {24, 6, {2, 4}}},      {33, {25, 6, {3}}},
  };
  return s;
}

inline constexpr int32_t kStatements = 1800;

// Value of element idx (1-based, first index first) of data coefficient n.
inline float data_value(int32_t n, const std::vector<int64_t>& idx) {
  int64_t v = 0, p = 1;
  for (int64_t i : idx) {
    v += i * p;
    p *= 11;
  }
  return static_cast<float>(int64_t{n} * 20000 + (1 + n % 4) * v);
}

// Fills real coefficient array n with data_value.
inline void fill_data(int32_t n) {
  RealArray& a = NOVEK.C[static_cast<size_t>(n)];
  ASSERT_TRUE(a.allocated()) << n;
  std::vector<int64_t> idx(static_cast<size_t>(a.rank), 1);
  for (int64_t k = 0; k < a.count(); ++k) {
    int64_t r = k;
    for (int d = 0; d < a.rank; ++d) {
      idx[static_cast<size_t>(d)] = r % a.ext[d] + 1;
      r /= a.ext[d];
    }
    a.v[static_cast<size_t>(k)] = data_value(n, idx);
  }
}

// Places the maps of subsets 1 to 33 one after the other from SSMP(1);
// NSSMP ends after the last.
inline void place_maps() {
  Rxinc5& m = RXINC5;
  int32_t at = 1;
  std::vector<int32_t> store;
  for (const auto& [q, row] : subsets()) {
    m.SSLTSN(q) = row.own;
    m.SSBGSN(q) = row.big;
    m.SSMPST(q) = at;
    const int32_t n = kSizes[static_cast<size_t>(row.own)];
    for (int32_t x = 1; x <= n; ++x) store.push_back(row.map.empty() ? x : row.map[static_cast<size_t>(x - 1)]);
    at += n;
  }
  RXINC6.SSMP.take(static_cast<int64_t>(store.size()) + 8);
  RXINC6.DSSMP = static_cast<int32_t>(RXINC6.SSMP.extent());
  std::copy(store.begin(), store.end(), RXINC6.SSMP.v.begin());
  KMRUN.NSSMP = at - 1;
}

// The run's objects a DataPhaseArgs refers to.
struct RunObjects {
  ModelTables T;
  std::vector<std::string> RDLNM;
  DataUnits U;
  RwStep RW;
  RwTables RT{T, RDLNM, U};
  int32_t SERTAB = 1;
  float ZDDEF = 0.0f, NZDDEF = 0.0f;
  int32_t RNGOK = 1, KMSTSL = 1, AUTACC = 0;
  double SBLEN = 1.0;
  float MINSBL = 1.0e-6f;
  char MINSBF = 's', RTUPD = 'b', RTINI = 'y';
  std::vector<int32_t> DBGOPT = std::vector<int32_t>(100, 0);
  int32_t UPDOK = 1;
  DataPhaseArgs A{RW, RT, KMRUN, SERTAB, ZDDEF, NZDDEF, RNGOK, KMSTSL, AUTACC, SBLEN,
                  MINSBL, MINSBF, RTUPD, RTINI, DBGOPT, UPDOK};
};

class FormulaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_common::set_terminal_run_settings();
    set_alloc_policy({});
    NOVEK = {};
    RXINC5 = {};
    RXINC6 = {};
    KMRUN = {};
    std::string e;
    ALLST("p", 30, e);
    ALLSS("p", 40, e);
    ALLIG(kStatements, e);
    ASSERT_EQ(e, "");
    Rxinc5& m = RXINC5;
    m.NUMST = 25;
    m.NUMSS = 33;
    m.NUMIG = kStatements;
    for (int32_t s = 1; s <= 25; ++s) {
      m.SSZ(s) = kSizes[static_cast<size_t>(s)];
      m.STNM(s) = fixed("SET" + std::to_string(s), 12);
    }
    for (int32_t i = 1; i <= kStatements; ++i) m.DOIG(i) = 'y';
    place_maps();
    for (int32_t c = 1; c <= kNumCoefficients; ++c) SSAL1C(c, m.MMNST, m.SSZ.data(), e);
    ASSERT_EQ(e, "");
  }
  void TearDown() override { set_alloc_policy({}); }

  RunObjects run;
};

// Bits of a float, for exact comparisons that also match NaN.
inline uint32_t bits(float x) {
  uint32_t b;
  std::memcpy(&b, &x, sizeof b);
  return b;
}

}  // namespace novek::fmtest
