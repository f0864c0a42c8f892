// The shock tests' closure of the small model: exogenous p (all), q 1 3 5,
// a, t 2 (EXPTR 3 3 1 1, EXLST 1 3 5 2); types p 'p', q 'c', a 'p', t 'x'.
#pragma once

#include "closure_shocks/shocks.h"
#include "cmdfile/support.h"
#include "model.h"
#include "support.h"

namespace novek::cstest {

// Holds the small model with a fixed closure and runs shock statements against it, leaving the
// error in e, the printed text in out and the results in shptr, shlst and shock. S points into the
// members of the same object, so a ShockRun must be used where it was built: a copy would still
// point at the first one. The two runners differ in the routine called, CMCHSH for the statements
// alone and KMSHK for the whole shock step.
struct ShockRun {
  SmallModel m;
  std::vector<int32_t> shptr = std::vector<int32_t>(4), shlst = std::vector<int32_t>(13);
  int32_t tshlst = 0, tshock = 0, shkun = 0;
  std::string bg = std::string(12, ' '), sb = std::string(12, ' ');
  std::vector<int32_t> debug = std::vector<int32_t>(100, 0);
  ShockSetup S;
  std::string e, out;

  ShockRun() {
    m.expc = {3, 3, 1, 1};
    m.exl = {1, 3, 5, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    m.nex = 4;
    m.endc = {0, 3, 0, 1};
    // Makes the array as long as MMSHK below, twice its length in SmallModel; -99 shows up in a
    // comparison if a value was counted but not written.
    m.shock.assign(40, -99.0f);
    S.NVAR = 4;
    S.VARNAM = &m.names;
    S.VARSIZ = &m.sizes;
    S.VARTYP = "pcpx";
    S.MMLIST = 13;
    S.EXPTR = &m.expc;
    S.TEXLST = 4;
    S.EXLST = &m.exl;
    S.SHPTR = &shptr;
    S.TSHLST = &tshlst;
    S.SHLST = &shlst;
    S.MMSHK = 40;
    S.TSHOCK = &tshock;
    S.SHOCK = &m.shock;
    S.SHKUN = &shkun;
    S.BGSET1 = std::span<char>(bg.data(), bg.size());
    S.SBSET1 = std::span<char>(sb.data(), sb.size());
    S.MMCOMP = 6;
    S.CMPWK1 = &m.wk1;
    S.T = &m.T;
    S.SZENDN = 1;
    S.DEBUG = &debug;
  }
  // Only the first tshock entries are results; what lies behind them is filler.
  std::vector<float> values() const { return std::vector<float>(m.shock.begin(), m.shock.begin() + tshock); }
  std::vector<int32_t> list() const { return std::vector<int32_t>(shlst.begin(), shlst.begin() + tshlst); }
  void statements(cmdtest::CommandFile& cf, const std::string& text) {
    S.CM = &cf.load(text);
    WQSCMF(1);
    WQSREC(0);
    testing_support::StdoutCapture cap;
    CMCHSH(S, e);
    out = cap.text();
  }
  void kmshk(cmdtest::CommandFile& cf, const std::string& text) {
    S.CM = &cf.load(text);
    WQSCMF(1);
    WQSREC(0);
    testing_support::StdoutCapture cap;
    KMSHK(S, e);
    out = cap.text();
  }
};

}  // namespace novek::cstest
