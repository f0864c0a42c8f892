// The synthetic model of the generated-routine benchmarks: the set sizes
// and subset maps of 65 commodities and R regions, every coefficient's
// store allocated at those sizes and filled with positive values.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "modules/stores.h"
#include "runctl/runcontrol.h"
#include "storage/model.h"
#include "storage/names.h"
#include "storage/shapes.h"

namespace novek::bench_sets {

// Set sizes for R regions and 65 commodities: set 2 the traded
// commodities, 3 of them margins (set 3) and 62 not (set 4), 5 energy
// commodities (set 16, 3 of them set 19, 2 of them set 23), 60 non-energy
// (set 18); 5 endowments (set 6: 2 labour kinds, set 24; 2 of capital and
// land, set 12; 1 further, set 25); set 7 the produced goods (set 2 plus
// capital goods, set 5); set 8 endowments and traded goods; set 9 all.
inline std::vector<int32_t> sizes(int32_t R) {
  std::vector<int32_t> s(26, 1);
  s[1] = R;
  s[2] = 65;
  s[3] = 3;
  s[4] = 62;
  s[5] = 1;
  s[6] = 5;
  s[7] = 66;
  s[8] = 70;
  s[9] = 71;
  s[12] = 2;
  s[16] = 5;
  s[18] = 60;
  s[19] = 3;
  s[23] = 2;
  s[24] = 2;
  s[25] = 1;
  return s;
}

struct Sub {
  int32_t q, own, big;
  std::vector<int32_t> map;
};

inline std::vector<int32_t> range(int32_t a, int32_t b) {
  std::vector<int32_t> v;
  for (int32_t x = a; x <= b; ++x) v.push_back(x);
  return v;
}

inline std::vector<Sub> subsets() {
  return {
      {1, 3, 2, range(1, 3)},      {2, 4, 2, range(4, 65)},     {3, 2, 7, range(1, 65)},
      {4, 5, 7, {66}},             {5, 6, 8, range(66, 70)},    {6, 2, 8, range(1, 65)},
      {7, 8, 9, range(1, 70)},     {9, 7, 9, [] {
                                     std::vector<int32_t> v = range(1, 65);
                                     v.push_back(71);
                                     return v;
                                   }()},
      {10, 10, 6, {4}},            {11, 11, 6, {3}},            {12, 12, 6, {3, 4}},         {16, 16, 2, range(61, 65)},
      {20, 18, 2, range(1, 60)},   {21, 19, 16, range(1, 3)},   {28, 23, 2, range(64, 65)},
      {32, 24, 6, {1, 2}},         {33, 25, 6, {5}},
  };
}

// The region counts to time: those on the command line, else 10, 40 and
// 140.
inline std::vector<int32_t> region_counts(int argc, char** argv) {
  std::vector<int32_t> regions = {10, 40, 140};
  if (argc > 1) {
    regions.clear();
    for (int i = 1; i < argc; ++i) regions.push_back(std::atoi(argv[i]));
  }
  return regions;
}

// The stores of NOVEK, RXINC5 and RXINC6 for R regions.
inline void setup(int32_t R) {
  NOVEK = {};
  RXINC5 = {};
  RXINC6 = {};
  std::string e(70, ' ');
  ALLST("p", 30, e);
  ALLSS("p", 40, e);
  Rxinc5& m = RXINC5;
  const std::vector<int32_t> s = sizes(R);
  m.NUMST = 25;
  for (int32_t k = 1; k <= 25; ++k) m.SSZ(k) = s[static_cast<size_t>(k)];
  std::vector<int32_t> store;
  for (const Sub& u : subsets()) {
    m.SSMPST(u.q) = static_cast<int32_t>(store.size()) + 1;
    store.insert(store.end(), u.map.begin(), u.map.end());
  }
  RXINC6.SSMP.take(static_cast<int64_t>(store.size()));
  RXINC6.DSSMP = static_cast<int32_t>(store.size());
  std::copy(store.begin(), store.end(), RXINC6.SSMP.v.begin());
  for (int32_t c = 1; c <= kNumCoefficients; ++c) SSAL1C(c, m.MMNST, m.SSZ.data(), e);
  // Positive data everywhere, so that no division meets a zero.
  for (int32_t c = 1; c <= kNumCoefficients; ++c) {
    RealArray& a = NOVEK.C[static_cast<size_t>(c)];
    for (size_t k = 0; k < a.v.size(); ++k) a.v[k] = 1.0f + static_cast<float>((k * 7 + static_cast<size_t>(c)) % 97);
  }
  for (int32_t c = 1; c <= kNumCoefficients; ++c) NOVEK.CS[static_cast<size_t>(c)] = 3.0f;
  // Depreciation small against capital, so that no net ratio divides by 0.
  for (float& v : C00019.v) v = 0.125f;
  C00055 = 1;
}

}  // namespace novek::bench_sets
