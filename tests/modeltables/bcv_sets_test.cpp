// Sets and subsets rebuilt from an existing BCV file: the same tables as the
// data phase, more sets and subsets than the model with every column kept,
// refused files and damaged counts.

#include "bcv_frame.h"
#include "files/headerarray/haarrays.h"
#include "modeltables/bcv.h"

namespace novek {
namespace {

using bcvtest::Capture;
using bcvtest::CvTest;
using bcvtest::is_err;
using bcvtest::trim;

class BcvSets : public CvTest {
 protected:
  // Writes the BCV file of the frame's tables on a new unit.
  int32_t write_bcv(const std::string& name) {
    int32_t u = open_binary(name, true);
    CvFiles f;
    f.BCVUN = u;
    std::string e;
    Capture cap;
    SSRWCV("w", "b", f, T, RDLNM, e);
    EXPECT_EQ(e, "") << cap.text();
    return u;
  }
  // A second subset: TWO (set 4, one element) of REG, element 2.
  void add_second_subset() {
    Rxinc5& m = RXINC5;
    m.NUMSS = 2;
    m.SSLTSN(2) = 4;
    m.SSBGSN(2) = 1;
    m.SSMPST(3) = 4;
    RXINC6.SSMP(3) = 2;
    KMRUN.NSSMP = 3;
  }
  // Forgets what the file restores.
  void clobber() {
    Rxinc5& m = RXINC5;
    for (int32_t s = 1; s <= m.MMNST; ++s) {
      m.SSZ(s) = m.SZUB(s) = 77;
      m.STNM(s) = std::string(12, '?');
      m.STTP(s) = m.STELST(s) = '?';
      m.ELAD(s) = -5;
    }
    for (int32_t i = 1; i <= RXINC3.MMEL; ++i) RXINC3.STEL(i) = std::string(12, '?');
    for (int32_t i = 1; i <= RXINC6.DSSMP; ++i) RXINC6.SSMP(i) = -1;
  }
  std::string run(int32_t u) {
    std::string e;
    Capture cap;
    sets_from_bcv(u, false, e);
    out = cap.text();
    return e;
  }
  std::string out;
};

TEST_F(BcvSets, SameTablesAsTheDataPhase) {
  int32_t u = write_bcv("run.bcv");
  Rxinc5 want = RXINC5;
  std::vector<std::string> stel = RXINC3.STEL.v;
  clobber();
  ASSERT_EQ(run(u), "") << out;
  const Rxinc5& m = RXINC5;
  EXPECT_EQ(m.NUMST, 6);
  EXPECT_EQ(m.NUMSS, 1);
  EXPECT_EQ(KMRUN.NSSMP, 2);
  for (int32_t s = 1; s <= 6; ++s) {
    SCOPED_TRACE(s);
    EXPECT_EQ(m.SSZ(s), want.SSZ(s));
    EXPECT_EQ(m.SZUB(s), m.SSZ(s));
    EXPECT_EQ(m.STNM(s), want.STNM(s));
    EXPECT_EQ(m.STTP(s), want.STTP(s));
    EXPECT_EQ(m.STIST(s), want.STIST(s));
    EXPECT_EQ(m.STELST(s), want.STELST(s));
  }
  // Element addresses packed by the sizes of the known sets.
  EXPECT_EQ(std::vector<int32_t>(m.ELAD.v.begin(), m.ELAD.v.begin() + 6), (std::vector<int32_t>{1, 3, 0, 0, 0, 6}));
  for (int32_t i = 1; i <= 7; ++i) EXPECT_EQ(RXINC3.STEL(i), stel[static_cast<size_t>(i - 1)]) << i;
  EXPECT_EQ(m.SSLTSN(1), 6);
  EXPECT_EQ(m.SSBGSN(1), 2);
  EXPECT_EQ(m.SSMPST(2), 3);
  EXPECT_EQ(RXINC6.SSMP(1), 1);
  EXPECT_EQ(RXINC6.SSMP(2), 3);
}

TEST_F(BcvSets, MoreSetsAndSubsetsKeepEveryColumn) {
  add_second_subset();
  int32_t u = write_bcv("run.bcv");
  // The model of the new run: the first four sets and the first subset, in
  // tables just big enough, with the columns that only the Auxiliary files
  // give.
  std::string e;
  Rxinc5 old = RXINC5;
  ALLST("d", 4, e);
  ALLSS("d", 1, e);
  ALLSSM("d", 2, e);
  ALLEL("d", 5, e);
  ASSERT_EQ(e, "");
  Rxinc5& m = RXINC5;
  m.NUMST = 4;
  m.NUMSS = 1;
  KMRUN.NSSMP = 2;
  for (int32_t s = 1; s <= 4; ++s) {
    m.SSZ(s) = m.SZUB(s) = old.SSZ(s);
    m.STLB(s) = "Label " + std::to_string(s) + std::string(72, ' ');
    m.STELHD(s) = "EH" + std::to_string(s) + " ";
    m.STELFN(s) = 10 + s;
    m.STISCN(s) = 20 + s;
    m.STISTM(s) = "stem" + std::to_string(s) + " ";
  }
  m.SSENFN(1) = 7;
  m.SSENHD(1) = "SUBH";
  clobber();
  ASSERT_EQ(run(u), "") << out;
  EXPECT_EQ(m.NUMST, 6);
  EXPECT_GE(m.MMNST, 6);
  EXPECT_EQ(m.NUMSS, 2);
  EXPECT_GE(m.MMNSS, 2);
  EXPECT_EQ(KMRUN.NSSMP, 3);
  EXPECT_GE(KMRUN.NSTEL, 7);
  for (int32_t s = 1; s <= 4; ++s) {
    SCOPED_TRACE(s);
    EXPECT_EQ(trim(m.STLB(s)), "Label " + std::to_string(s));
    EXPECT_EQ(m.STELHD(s), "EH" + std::to_string(s) + " ");
    EXPECT_EQ(m.STELFN(s), 10 + s);
    EXPECT_EQ(m.STISCN(s), 20 + s);
    EXPECT_EQ(m.STISTM(s), "stem" + std::to_string(s) + " ");
  }
  for (int32_t s = 5; s <= 6; ++s) {
    SCOPED_TRACE(s);
    EXPECT_EQ(m.STLB(s), std::string(80, ' '));
    EXPECT_EQ(m.STELHD(s), "    ");
    EXPECT_EQ(m.STELFN(s), 0);
    EXPECT_EQ(m.STNM(s), old.STNM(s));
    EXPECT_EQ(m.SSZ(s), old.SSZ(s));
    EXPECT_EQ(m.SZUB(s), old.SSZ(s));
  }
  EXPECT_EQ(m.SSENFN(1), 7);
  EXPECT_EQ(m.SSENHD(1), "SUBH");
  EXPECT_EQ(m.SSENFN(2), 0);
  EXPECT_EQ(m.SSENHD(2), "    ");
  EXPECT_EQ(m.SSLTSN(2), 4);
  EXPECT_EQ(m.SSMPST(3), 4);
  EXPECT_EQ(RXINC6.SSMP(3), 2);
  EXPECT_EQ(trim(RXINC3.STEL(6)), "c1");
  EXPECT_EQ(m.ELAD(6), 6);
}

TEST_F(BcvSets, LaterRunGetsTheSetsThenTheValues) {
  // A later run with fewer sets in the model: the sets come first, then the
  // coefficient values after the solve, the same as those written.
  fill_values(6.0f);
  std::vector<float> c3 = NOVEK.C[3].v, c12 = NOVEK.C[12].v;
  std::vector<int32_t> c2 = NOVEK.CI[2].v;
  float c1 = NOVEK.CS[1];
  int32_t u = write_bcv("run.bcv");
  RXINC5.NUMST = 5;
  clobber();
  fill_values(0.0f);
  ASSERT_EQ(run(u), "") << out;
  EXPECT_EQ(RXINC5.NUMST, 6);
  CvFiles f;
  f.BCVUN = u;
  std::string e;
  Capture cap;
  SSRWCV("r", "b", f, T, RDLNM, e);
  ASSERT_EQ(e, "") << cap.text();
  EXPECT_EQ(NOVEK.C[3].v, c3);
  EXPECT_EQ(NOVEK.C[12].v, c12);
  EXPECT_EQ(NOVEK.CI[2].v, c2);
  EXPECT_EQ(NOVEK.CS[1], c1);
}

TEST_F(BcvSets, FewerSetsOrSubsetsThanTheModel) {
  int32_t u = write_bcv("run.bcv");
  struct Case {
    int32_t numst, numss;
    bool sets_line, subsets_line;
  } cases[] = {{7, 1, true, false}, {6, 2, false, true}, {7, 2, true, true}};
  for (const Case& c : cases) {
    int32_t a = 0, b = 0, n = 0;
    std::string e;
    Capture cap;
    KMNTB1(u, c.numst, c.numss, a, b, n, e);
    std::string t = cap.text();
    EXPECT_EQ(e, "E-Incompatible BCV file");
    // The whole report, line by line as the terminal shows it: each line one
    // blank in, the blank lines where the message asks for them, then the
    // trace.
    std::string want = "  \n  The BCV file you are reading is not compatible the model Auxiliary files.\n";
    if (c.sets_line) want += "  The BCV file has 6 sets but the model has 7.\n";
    if (c.subsets_line) want += "  The BCV file has 1 subsets but the model has 2.\n";
    want += "  \n  Rerun this, creating the Equations and BCV files from scratch.\n  \n";
    want += "  \n   (ERROR RETURN FROM ROUTINE: KMNTB1)\n   (E-Incompatible BCV file)\n";
    EXPECT_EQ(t, want);
  }
}

TEST_F(BcvSets, VersionMissingOrOther) {
  for (int32_t version : {0, 2}) {
    SCOPED_TRACE(version);
    int32_t u = open_binary("v" + std::to_string(version) + ".bcv", true);
    std::string e;
    const int32_t one[6] = {1, 1, 1, 1, 1, 1};
    Capture cap;
    if (version) PUTIM(u, "VRNO", std::span<const int32_t>(&version, 1), 1, 1, 1, 1, "BCV version number", e);
    PUTIM(u, "SSZ ", one, 6, 1, 6, 1, "SSZ", e);
    PUTIM(u, "SSMP", one, 6, 1, 2, 1, "SSMAP", e);
    PUTIM(u, "SSIO", one, 6, 1, 1, 1, "SSIOS", e);
    ASSERT_EQ(e, "");
    sets_from_bcv(u, false, e);
    std::string t = cap.text();
    EXPECT_EQ(e, "E-Not current BCV file");
    // The whole message, from its blank line to the blank line after it.
    const std::string msg =
        "  \n  %% This BCV file cannot be used. It must have been\n"
        "   written by an older release of Vantrel.\n"
        "  Rerun this program and create new Equations/BCV files.\n  \n";
    const size_t at = t.find("  \n  %% This BCV");
    ASSERT_NE(at, std::string::npos) << t;
    EXPECT_EQ(t.substr(at, msg.size()), msg);
    const std::string trace = "  \n   (ERROR RETURN FROM ROUTINE: KMRTB1)\n";
    EXPECT_EQ(t.substr(at + msg.size(), trace.size()), trace) << t;
  }
}

TEST_F(BcvSets, DamagedSetPartIsRefused) {
  struct Case {
    int what;  // 1 map entry beyond the big set, 2 small set not on the file, 3 map start beyond the entries
  } cases[] = {{1}, {2}, {3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Rxinc5 keep = RXINC5;
    Rxinc6 keep6 = RXINC6;
    if (c.what == 1) RXINC6.SSMP(2) = 4;
    if (c.what == 2) RXINC5.SSLTSN(1) = 9;
    if (c.what == 3) RXINC5.SSMPST(1) = 2;
    int32_t u = write_bcv("d" + std::to_string(c.what) + ".bcv");
    RXINC5 = keep;
    RXINC6 = keep6;
    EXPECT_EQ(run(u), "E-Damaged BCV file");
    EXPECT_NE(out.find(" %% The BCV file is damaged: "), std::string::npos) << out;
  }
}

}  // namespace
}  // namespace novek
