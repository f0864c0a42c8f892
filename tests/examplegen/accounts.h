// The regions' income and spending and the world's saving and net
// investment in a data file of the generated example, worked out from its
// flows alone (none of the program's formulas), for the tests that check
// the identities of base and updated data.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "simulation/simfiles.h"

namespace novek::simtest {

struct IncomeAccounts {
  // By region: endowment income less depreciation plus every tax the region
  // collects, and what it spends and saves.
  std::vector<double> income, spending;
  // The world's saving and its net investment (the capital goods' costs
  // less depreciation, summed over the regions).
  double world_saving = 0.0, world_investment = 0.0;
};

// The accounts of the R x C example's data on PATH. A producer's output at
// market prices is its domestic sales, exports and margin supply, at agent
// prices its costs; an endowment's income is what its users pay for it.
inline IncomeAccounts income_accounts(const std::string& path, int R, int C) {
  const size_t r_ = static_cast<size_t>(R), c_ = static_cast<size_t>(C), E = 5, P = c_ + 1;
  const size_t NE = static_cast<size_t>(std::clamp(C / 2, 3, 5));  // the margin goods, first
  auto data = [&](int c, size_t n) { return har_coefficient(path, c, n); };
  const auto VDGA = data(4, c_ * r_), VDGM = data(5, c_ * r_), VIGA = data(6, c_ * r_), VIGM = data(7, c_ * r_);
  const auto VDPA = data(8, c_ * r_), VDPM = data(9, c_ * r_), VIPA = data(10, c_ * r_), VIPM = data(11, c_ * r_);
  const auto EVFA = data(13, E * P * r_), VDFA = data(14, c_ * P * r_), VIFA = data(15, c_ * P * r_),
             VIFM = data(17, c_ * P * r_), VDFM = data(18, c_ * P * r_), VDEP = data(19, r_),
             VIMS = data(20, c_ * r_ * r_), VIWS = data(21, c_ * r_ * r_), VXWD = data(22, c_ * r_ * r_),
             VXMD = data(23, c_ * r_ * r_), VST = data(24, NE * r_), SAVE = data(3, r_);
  auto ijr = [&](size_t i, size_t j, size_t r) { return i + c_ * (j + P * r); };
  auto ejr = [&](size_t e, size_t j, size_t r) { return e + E * (j + P * r); };
  auto irs = [&](size_t i, size_t r, size_t s) { return i + c_ * (r + r_ * s); };
  auto ir = [&](size_t i, size_t r) { return i + c_ * r; };
  IncomeAccounts a;
  for (size_t r = 0; r < r_; ++r) {
    auto cost = [&](size_t j) {
      double x = 0.0;
      for (size_t e = 0; e < E; ++e) x += EVFA[ejr(e, j, r)];
      for (size_t i = 0; i < c_; ++i) x += VDFA[ijr(i, j, r)] + VIFA[ijr(i, j, r)];
      return x;
    };
    double income = -VDEP[r], spending = SAVE[r];
    for (size_t e = 0; e < E; ++e)
      for (size_t j = 0; j < P; ++j) income += EVFA[ejr(e, j, r)];
    for (size_t i = 0; i < c_; ++i) {
      double sales = VDPM[ir(i, r)] + VDGM[ir(i, r)] + (i < NE ? VST[i + NE * r] : 0.0);
      for (size_t j = 0; j < P; ++j) sales += VDFM[ijr(i, j, r)];
      for (size_t s = 0; s < r_; ++s) sales += VXMD[irs(i, r, s)];
      income += sales - cost(i);
      income += VDPA[ir(i, r)] - VDPM[ir(i, r)] + VIPA[ir(i, r)] - VIPM[ir(i, r)];
      income += VDGA[ir(i, r)] - VDGM[ir(i, r)] + VIGA[ir(i, r)] - VIGM[ir(i, r)];
      for (size_t j = 0; j < P; ++j)
        income += VDFA[ijr(i, j, r)] - VDFM[ijr(i, j, r)] + VIFA[ijr(i, j, r)] - VIFM[ijr(i, j, r)];
      for (size_t s = 0; s < r_; ++s)
        income += VXWD[irs(i, r, s)] - VXMD[irs(i, r, s)] + VIMS[irs(i, s, r)] - VIWS[irs(i, s, r)];
      spending += VDPA[ir(i, r)] + VIPA[ir(i, r)] + VDGA[ir(i, r)] + VIGA[ir(i, r)];
    }
    a.income.push_back(income);
    a.spending.push_back(spending);
    a.world_saving += SAVE[r];
    a.world_investment += cost(c_) - VDEP[r];
  }
  return a;
}

}  // namespace novek::simtest
