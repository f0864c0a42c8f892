// Shared frame of the READ/WRITE/DISPLAY engine tests: a small set table
// (COM c1 c2 c3, IND i1 i2, SUBC c1 c3 a subset of COM), four logical
// files (1 base.har, 2 data.txt, 3 out.har, 4 out.txt), the value stores,
// and statement records written from a table of fields.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "common/golden.h"
#include "files/headerarray/hatest.h"
#include "files/headerarray/realarrays.h"
#include "files/units.h"
#include "modeltables/rwstmt.h"
#include "modules/stores.h"
#include "modules/workarrays.h"
#include "runctl/runctl.h"
#include "support/fixture.h"

namespace novek::rwtest {

using fixture::pad;
using fixture::Rec;
using hatest::Capture;
using hatest::is_err;

// The fields of one statement's records.
struct St {
  std::string kind = "rd";
  int32_t igno = 1;
  char actp = 's';
  int32_t csno = 1;
  std::vector<int32_t> args = {1, 2};
  int32_t flno = 1, nwflno = 0;
  char form = 'h';
  std::string header = "ABCD", nwhead = "NEWH";
  std::string longname;  // WRITE only
  char cstp = 'r';
  int32_t csow = 0, cswkst = 9;
  std::string cname = "V1";
  int32_t updmod = 0;
  char initlt = 'y';
  std::string txoo = "row";
  char txsep = ' ';
  int32_t readno = 1;
  char csupd = 'n';
  int32_t ucpos = 9;
  std::string dstext;
  // Mapping WRITE ("wm").
  char maptp = 'c';
  std::string mapnm = "MAP";
  int32_t maps1 = 0, maps2 = 0;
  // Parts: fixed elements ("c" and "S"); sets taken, chain counts and
  // chain ("S").
  std::vector<int32_t> ieint;
  int32_t zerost = 0;
  std::vector<int32_t> ssarg, nssmap, mpsk;
};

inline void put_statement(int32_t u, const St& s) {
  Rec().t("    ", 4).t(s.kind, 2).i(s.igno).put(u);
  if (s.kind == "wm") Rec().t("    ", 4).c(s.maptp).i(s.csno).t(s.mapnm, 12).i(s.maps1).i(s.maps2).put(u);
  Rec r;
  r.t("    ", 4).c(s.actp).i(s.csno).i(static_cast<int32_t>(s.args.size()));
  for (int32_t a : s.args) r.i(a);
  r.i(s.flno).i(s.nwflno).c(s.form).t(s.header, 4).t(s.nwhead, 4).i(static_cast<int32_t>(s.longname.size()));
  r.c(s.cstp).i(s.csow).i(s.cswkst).t(s.cname, 12).i(s.updmod).c(s.initlt).t(s.txoo, 3).c(s.txsep);
  r.i(s.readno).c(s.csupd).i(s.ucpos).t(s.dstext, 80);
  r.put(u);
  if (s.kind == "wr" || s.kind == "wm") Rec().t("    ", 4).t(s.longname, s.longname.size()).put(u);
  if (s.actp == 'c') {
    Rec c;
    c.t("    ", 4);
    for (size_t k = 0; k < s.args.size(); ++k) c.i(k < s.ieint.size() ? s.ieint[k] : 0);
    c.i(s.zerost).put(u);
  }
  if (s.actp == 'S') {
    Rec c;
    c.t("    ", 4);
    for (size_t k = 0; k < s.args.size(); ++k) c.i(k < s.ieint.size() ? s.ieint[k] : 0);
    for (size_t k = 0; k < s.args.size(); ++k) c.i(k < s.ssarg.size() ? s.ssarg[k] : s.args[k]);
    for (size_t k = 0; k < s.args.size(); ++k) c.i(k < s.nssmap.size() ? s.nssmap[k] : 0);
    c.i(static_cast<int32_t>(s.mpsk.size()));
    for (int32_t v : s.mpsk) c.i(v);
    c.i(s.zerost).put(u);
  }
}

// The statement over a part: IEINT(k) is the fixed element of argument k,
// 0 where the argument takes its whole set.
inline St fixed_part(St s, std::vector<int32_t> ieint) {
  s.actp = 'c';
  s.ieint = std::move(ieint);
  return s;
}

// The statement over a part through subsets: per argument the set taken
// (SSARG) and the length of its chain (NSSMAP), then the chains (MPSK).
inline St subset_part(St s, std::vector<int32_t> ssarg, std::vector<int32_t> nssmap, std::vector<int32_t> mpsk) {
  s.actp = 'S';
  s.ssarg = std::move(ssarg);
  s.nssmap = std::move(nssmap);
  s.mpsk = std::move(mpsk);
  return s;
}

// A statement over COM x IND taken over SUBC x IND (SUBC through subset 1).
inline St subc_part(St s) { return subset_part(std::move(s), {3, 2}, {1, 0}, {1}); }

// Stdin from a file for the terminal READs of one test.
class TerminalInput {
 public:
  TerminalInput(const std::string& path, const std::string& text) {
    testing::put_text(path, text);
    EXPECT_NE(std::freopen(path.c_str(), "r", stdin), nullptr);
    std::cin.clear();
  }
};

// Compares the text with the golden file NOVEK_TEST_DATA/rwgolden/NAME; with
// NOVEK_UPDATE_GOLDEN set in the environment the golden file is written.
inline void expect_golden(const std::string& name, const std::string& text) {
  testing::expect_golden_file(std::string(NOVEK_TEST_DATA) + "/rwgolden/" + name, text);
}

// The module tables and run words a test changes, put back at its end.
inline std::tuple<Rxinc5&, Rxinc3&, Rxinc4&, Rxinc6&, Rxinc7&, RunWords&> modules() {
  return std::tie(RXINC5, RXINC3, RXINC4, RXINC6, RXINC7, KMRUN);
}

class RwTest : public hatest::HaTest {
 protected:
  void SetUp() override {
    hatest::HaTest::SetUp();
    saved = modules();
    Rxinc5& m = RXINC5;
    m = Rxinc5{};
    m.MMNST = m.NUMST = 3;
    m.STNM.take(3, std::string(12, ' '));
    m.STLB.take(3, std::string(80, ' '));
    for (auto* s : {&m.SSZ, &m.SZUB, &m.ELAD}) s->take(3);
    m.STELST.take(3, 'k');
    m.STTP.take(3, 'n');
    m.STELHD.take(3, "    ");
    const char* names[] = {"COM", "IND", "SUBC"};
    const char* labels[] = {"commodities", "industries", "some commodities"};
    const int32_t sizes[] = {3, 2, 2}, elad[] = {1, 4, 6};
    for (int32_t s = 1; s <= 3; ++s) {
      m.STNM(s) = pad(names[s - 1], 12);
      m.STLB(s) = pad(labels[s - 1], 80);
      m.SSZ(s) = m.SZUB(s) = sizes[s - 1];
      m.ELAD(s) = elad[s - 1];
    }
    RXINC3.MMEL = 7;
    RXINC3.STEL.take(7);
    const char* el[] = {"c1", "c2", "c3", "i1", "i2", "c1", "c3"};
    for (int32_t k = 1; k <= 7; ++k) RXINC3.STEL(k) = pad(el[k - 1], 12);
    // SUBC in COM: map 1, 3.
    m.MMNSS = m.NUMSS = 1;
    m.SSMPST.take(2);
    m.SSMPST(1) = 1;
    m.SSMPST(2) = 3;
    m.SSIOS.take(1);
    m.SSLTSN.take(1, 3);
    m.SSBGSN.take(1, 1);
    RXINC6.DSSMP = 2;
    RXINC6.SSMP.take(2);
    RXINC6.SSMP(1) = 1;
    RXINC6.SSMP(2) = 3;
    // Logical files.
    m.MMNFL = 5;
    m.AFN.take(5 * 9, std::string(128, ' '));
    m.AFS.take(5 * 9, 'n');
    m.FLFM.take(5, 'h');
    m.FLRLS.take(5, 0);
    const char* afn[] = {"base.har", "data.txt", "out.har", "out.txt"};
    const char fm[] = {'h', 't', 'h', 't'};
    for (int32_t f = 1; f <= 4; ++f) {
      m.AFN(f) = pad(file(afn[f - 1]), 128);
      m.FLFM(f) = fm[f - 1];
    }
    // Statements.
    m.MMNIG = m.NUMIG = 10;
    m.IGTP.take(10, "  ");
    m.DOIG.take(10, 'y');
    T.allocate();
    T.NUMFL = 4;
    T.CSLB[0] = pad("flows", 80);
    RDLNM.assign(static_cast<size_t>(T.MMNRD), std::string(70, ' '));
    // Stores: the coefficient at position 9 of RCMEM (the engine makes it 1
    // for every coefficient statement).
    RXINC4.DRCMEM = 40;
    RXINC4.RCMEM.take(40, -1.0f);
    RXINC4.DICMEM = 40;
    RXINC4.ICMEM.take(40, -1);
    RXINC7.DUCMEM = 40;
    RXINC7.UCMEM.take(40, 0.0f);
    KMRUN = RunWords{};
    KMRUN.MEMFIX = 1;
    std::string e;
    WQUNIT("new", U.RDUN, e);
    WQUNIT("new", U.WRUN, e);
    S.FSTSTP = 1;
    S.DOWR = S.DODS = 1;
  }
  void TearDown() override {
    std::string e;
    if (WQRWK.RWORK.allocated()) WQDRW(e);
    if (WQIWK.IWORK.allocated()) WQDIW(e);
    modules() = saved;
    hatest::HaTest::TearDown();
  }

  // Writes the statements and carries them out with the engine; the
  // terminal output goes to out.
  std::string run(const std::vector<St>& sts) {
    std::string x;
    // An error leaves the work arrays allocated (the run would stop).
    if (WQRWK.RWORK.allocated()) WQDRW(x);
    if (WQIWK.IWORK.allocated()) WQDIW(x);
    std::remove(file("stmts.axs").c_str());
    int32_t u = open_binary("stmts.axs", true);
    for (const St& s : sts) put_statement(u, s);
    close(u);
    u = open_binary("stmts.axs", false);
    S.AXSUN = u;
    std::string e;
    float rcow[1] = {0.0f};
    {
      Capture cap;
      KMSCRS(S, R, static_cast<int32_t>(sts.size()), std::span<float>(rcow, 1), e);
      out = cap.text();
    }
    close(u);
    return e;
  }
  bool says(const std::string& s) const { return out.find(s) != std::string::npos; }

  // Real arrays with the set information of their sets, written to a new
  // Header Array file.
  struct Arr {
    std::string header;
    std::vector<float> v;
    Ext7 n;
    std::vector<int32_t> sets;
    std::string longname = "stored";
    std::string cname = "V1";
  };
  void put_file(const std::string& name, const std::vector<Arr>& arrays) {
    std::remove(file(name).c_str());
    int32_t u = open_binary(name, true);
    for (const Arr& a : arrays) {
      SetInfo info;
      info.trailing_check = true;
      info.element_names = true;
      info.acdim = static_cast<int32_t>(a.sets.size());
      info.coefficient_name = pad(a.cname, 12);
      for (size_t k = 0; k < a.sets.size(); ++k) {
        info.set_names[k] = RXINC5.STNM(a.sets[k]);
        info.letters[k] = "k";
        info.elad[k] = RXINC5.ELAD(a.sets[k]);
      }
      ElementStore st;
      st.stel = RXINC3.STEL.v;
      st.mmel = RXINC3.MMEL;
      std::string e;
      PUT7RE(u, a.header, a.v, a.n, {1, 1, 1, 1, 1, 1, 1}, a.n, true, info, st, a.longname, 8000, false, e);
      EXPECT_EQ(e, "");
    }
    close(u);
  }

  // The real array HEADER of sizes D read back from the Header Array file
  // NAME; LONGNAME, when given, receives its long name.
  std::vector<float> read_back(const std::string& name, const std::string& header, const Ext7& d,
                               std::string* longname = nullptr) {
    int64_t n = 1;
    for (int32_t x : d) n *= x;
    std::vector<float> back(static_cast<size_t>(n), 0.0f);
    int32_t u = open_binary(name, false);
    std::string ln, e;
    FGTR7C(u, header, back, d, {1, 1, 1, 1, 1, 1, 1}, d, false, ln, WorkArray{}, e);
    EXPECT_EQ(e, "") << header;
    close(u);
    if (longname != nullptr) *longname = ln;
    return back;
  }

  // Values of the real store from position 1.
  std::vector<float> rcmem(size_t n) const {
    return std::vector<float>(RXINC4.RCMEM.v.begin(), RXINC4.RCMEM.v.begin() + static_cast<std::ptrdiff_t>(n));
  }
  std::vector<int32_t> icmem(size_t n) const {
    return std::vector<int32_t>(RXINC4.ICMEM.v.begin(), RXINC4.ICMEM.v.begin() + static_cast<std::ptrdiff_t>(n));
  }
  void set_rcmem(const std::vector<float>& v) {
    for (size_t i = 0; i < v.size(); ++i) RXINC4.RCMEM.v[i] = v[i];
  }

  std::tuple<Rxinc5, Rxinc3, Rxinc4, Rxinc6, Rxinc7, RunWords> saved;
  ModelTables T;
  std::vector<std::string> RDLNM;
  DataUnits U;
  RwTables R{T, RDLNM, U};
  RwStep S;
  std::string out;
};

}  // namespace novek::rwtest
