// A small model for the closure and shock tests. Sets: 1 REG {USA, EU,
// ROW}, 2 COM {food, mnfcs}, 3 EUR {EU, ROW} a subset of REG, 4 SUB2 {ROW}
// a subset of EUR, 5 RVS {ROW, USA} a subset of REG listed out of order.
// Closure variables: p(REG) 3 components, q(COM,REG) 6, a 1, t(COM) 2;
// NCOMP 12. q's components: (food,USA) 1, (mnfcs,USA) 2, (food,EU) 3,
// (mnfcs,EU) 4, (food,ROW) 5, (mnfcs,ROW) 6.
#pragma once

#include <string>
#include <vector>

#include "closure_shocks/expressions.h"
#include "closure_shocks/statements.h"
#include "modules/stores.h"
#include "runctl/text.h"

namespace novek::cstest {

inline void fill_sets() {
  Rxinc5& R = RXINC5;
  const std::vector<std::string> names = {"REG", "COM", "EUR", "SUB2", "RVS"};
  const std::vector<std::vector<std::string>> els = {
      {"USA", "EU", "ROW"}, {"food", "mnfcs"}, {"EU", "ROW"}, {"ROW"}, {"ROW", "USA"}};
  const int32_t n = 5;
  R.NUMST = n;
  R.MMNST = n;
  R.STNM.take(n, std::string(12, ' '));
  R.STLB.take(n, std::string(80, ' '));
  R.SSZ.take(n);
  R.SZUB.take(n);
  R.ELAD.take(n);
  R.STTP.take(n, 'n');
  R.STELST.take(n, 'k');
  std::vector<std::string> stel;
  for (int32_t s = 1; s <= n; ++s) {
    R.STNM(s) = fixed(names[static_cast<size_t>(s - 1)], 12);
    R.STLB(s) = fixed("Set " + names[static_cast<size_t>(s - 1)], 80);
    const auto& e = els[static_cast<size_t>(s - 1)];
    R.SSZ(s) = static_cast<int32_t>(e.size());
    R.SZUB(s) = static_cast<int32_t>(e.size());
    R.ELAD(s) = static_cast<int32_t>(stel.size()) + 1;
    for (const auto& x : e) stel.push_back(fixed(x, 12));
  }
  RXINC3.MMEL = static_cast<int32_t>(stel.size());
  RXINC3.STEL.take(static_cast<int64_t>(stel.size()));
  RXINC3.STEL.v = stel;
  // Subsets: EUR in REG, SUB2 in EUR, RVS in REG.
  R.NUMSS = 3;
  R.MMNSS = 3;
  R.SSLTSN.take(3);
  R.SSBGSN.take(3);
  R.SSMPST.take(4);
  R.SSIOS.take(3);
  const int32_t small[3] = {3, 4, 5}, big[3] = {1, 3, 1};
  const std::vector<int32_t> maps = {2, 3, 2, 3, 1};
  const int32_t start[4] = {1, 3, 4, 6};
  for (int32_t r = 1; r <= 3; ++r) {
    R.SSLTSN(r) = small[r - 1];
    R.SSBGSN(r) = big[r - 1];
    R.SSMPST(r) = start[r - 1];
    R.SSIOS(r) = 0;
  }
  R.SSMPST(4) = start[3];
  RXINC6.DSSMP = static_cast<int32_t>(maps.size());
  RXINC6.SSMP.take(RXINC6.DSSMP);
  RXINC6.SSMP.v = maps;
}

struct SmallModel {
  std::vector<std::string> names = {std::string(15, ' '), std::string(15, ' '), std::string(15, ' '),
                                    std::string(15, ' ')};
  std::vector<int32_t> sizes = {3, 6, 1, 2};
  std::vector<int32_t> nin = {1, 2, 0, 1};
  std::vector<int32_t> stn = {1, 2, 1, 2};
  std::vector<int32_t> varoff = {0, 3, 9, 10};
  ArgTables T;
  int32_t NVAR = 4, NCOMP = 12;

  // Closure work arrays.
  std::string sbset = std::string(12, 'u');
  std::vector<int32_t> wk1 = std::vector<int32_t>(6), wk2 = std::vector<int32_t>(6);
  std::vector<float> shock = std::vector<float>(20);
  std::vector<int32_t> expc = std::vector<int32_t>(4), endc = std::vector<int32_t>(4);
  std::vector<int32_t> exl = std::vector<int32_t>(13), enl = std::vector<int32_t>(13);
  int32_t nex = 0, nen = 0;

  SmallModel() {
    const char* n[4] = {"p", "q", "a", "t"};
    for (int i = 0; i < 4; ++i) names[static_cast<size_t>(i)] = fixed(n[i], 15);
    fill_sets();
    T.NVAR = NVAR;
    T.VCNM = &names;
    T.VSIZE = &sizes;
    T.VNIN = &nin;
    T.VSTN = &stn;
  }

  ClosureWork work(Wqcm& cm) {
    ClosureWork W;
    W.NVAR = NVAR;
    W.NCOMP = NCOMP;
    W.VARNAM = &names;
    W.VARSIZ = &sizes;
    W.VAROFF = &varoff;
    W.MMNCOL = 12;
    W.SBSET1 = std::span<char>(sbset.data(), sbset.size());
    W.CM = &cm;
    W.T = &T;
    W.MMCOMP = 6;
    W.CMPWK1 = &wk1;
    W.CMPWK2 = &wk2;
    W.SHOCK = &shock;
    W.MMSHK = 20;
    W.EXPTR = &expc;
    W.ENDPTR = &endc;
    W.TEXLST = &nex;
    W.EXLST = &exl;
    W.TNDLST = &nen;
    W.ENDLST = &enl;
    W.MMLIST = 13;
    return W;
  }
};

}  // namespace novek::cstest
