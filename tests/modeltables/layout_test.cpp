// Storage layout before the simulation and the memory reports.
#include <fstream>
#include <sstream>

#include "modeltables/layout.h"
#include "mttest.h"

namespace novek::mttest {
namespace {

class LayoutTest : public ModelTest {
 protected:
  // The tiny model after its preliminary step: current sizes at the
  // bounds, positions reset as at the start of a pass.
  void tiny() {
    read_tables(fixture::tiny_model());
    Rxinc5& m = RXINC5;
    for (int32_t s = 1; s <= m.NUMST; ++s) m.SSZ(s) = m.SZUB(s);
    // Flips the marks that reading the tables left: 0 becomes -1, for a coefficient that gets no
    // storage, and anything else becomes 0, for one that KMAPR1 has still to place.
    for (int32_t k = 0; k < T.NUMCS; ++k) T.CSPOS[static_cast<size_t>(k)] = T.CSPOS[static_cast<size_t>(k)] == 0 ? -1 : 0;
  }
  // Coefficients over one set each, of the given sizes and types.
  void simple(const std::vector<int32_t>& sizes, const std::string& types, const std::vector<int32_t>& pos) {
    // The tiny model only supplies allocated tables; the loop then overwrites the entries used
    // here. Coefficient k gets one argument over set k, so its number of values is simply sizes[k
    // - 1]. The three vectors need one entry per coefficient.
    fixture::prepare_tables(fixture::tiny_model(), T);
    Rxinc5& m = RXINC5;
    m.NUMST = static_cast<int32_t>(sizes.size());
    T.NUMCS = m.NUMST;
    for (int32_t k = 1; k <= T.NUMCS; ++k) {
      const size_t i = static_cast<size_t>(k - 1);
      m.SSZ(k) = sizes[i];
      T.CNIN[i] = 1;
      T.CSTN[i] = k;
      T.CSTNPS[i] = k;
      T.CSTP[i] = types[i];
      T.CSPOS[i] = pos[i];
    }
  }
  LayoutFlags flags;
  LayoutSizes z;
};

// Coefficients 2 and 3 are held, with 6 reals and 3 integers. Reals and integers are numbered
// separately, so both start at 1, and the unheld ones end at 0 instead of -1.
TEST_F(LayoutTest, HeldCoefficientsLieBackToBackByType) {
  simple({4, 6, 3, 2}, "rrir", {-1, 0, 0, -1});
  std::string e;
  KMAPR1("km", flags, z, T, e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(std::vector<int32_t>(T.CSPOS.begin(), T.CSPOS.begin() + 4), (std::vector<int32_t>{0, 1, 1, 0}));
  EXPECT_EQ(z.REALTOT, 6);
  EXPECT_EQ(z.INTTOT, 3);
  EXPECT_EQ(KMRUN.MEMFIX, 1);
  EXPECT_EQ(T.csdm(2, 1), 6);
  EXPECT_EQ(RXINC5.SZUB(3), 3);
  // SSMPST(NUMSS + 1) closes the maps even without subsets.
  RXINC5.NUMSS = 0;
  // With 7 map entries in use the closing start is 7 + 1 = 8, one past the last entry.
  KMRUN.NSSMP = 7;
  KMAPR1("km", flags, z, T, e);
  EXPECT_EQ(RXINC5.SSMPST(1), 8);
  // A held coefficient over an empty set shares the next one's position.
  simple({0, 5}, "rr", {0, 0});
  KMAPR1("km", flags, z, T, e);
  EXPECT_EQ(T.CSPOS[0], 1);
  EXPECT_EQ(T.CSPOS[1], 1);
  simple({1}, "x", {0});
  Capture cap;
  KMAPR1("km", flags, z, T, e);
  EXPECT_EQ(e, "E-Unexpected CSTP");
}

TEST_F(LayoutTest, TinyModelLayoutAndReportLines) {
  tiny();
  int32_t rpt = open_text("run.rpt", true);
  WQSRPT(1, rpt);
  flags.EQLAYOUT = flags.SIMUL = flags.DOUD = true;
  std::string e;
  // The three calls share T and z and run in this order because the later results build on the
  // earlier ones: the total reported by KMAPR3 includes the real and integer totals set by KMAPR1.
  KMAPR1("km", flags, z, T, e);
  KMAPR2("km", flags, z, T, e);
  KMAPR3("km", flags, z, T, {}, e);
  ASSERT_EQ(e, "");
  // Reporting is switched off before the unit is closed, so the further KMAPR3 calls below have no
  // closed file to write to.
  WQSRPT(0, 0);
  close(rpt);
  // The first real coefficient takes positions 1 to 6 and the second starts at 7 with 3 values,
  // which gives REALTOT = 9. The integer starts at 1 in its own store, and the fourth is not held.
  EXPECT_EQ(std::vector<int32_t>(T.CSPOS.begin(), T.CSPOS.begin() + 4), (std::vector<int32_t>{1, 7, 1, 0}));
  EXPECT_EQ(z.REALTOT, 9);
  EXPECT_EQ(z.INTTOT, 1);
  EXPECT_EQ(z.ROWS, 5);
  EXPECT_EQ(z.COLS, 9);
  EXPECT_EQ(z.MAXVAR, 6);
  EXPECT_EQ(T.vcdm(2, 2), 2);
  EXPECT_EQ(z.TPUCM, 6);
  EXPECT_EQ(z.XSMRES, 10);
  EXPECT_EQ(z.SOLCOLS, 10);
  EXPECT_EQ(z.STEPROWS, 6);
  EXPECT_EQ(T.DWKP[0], 1);
  EXPECT_EQ(z.MAXDWK, 6);
  EXPECT_EQ(z.MAXRRD, 18);
  EXPECT_EQ(z.MAXIRD, 2);
  std::ifstream f(file("run.rpt"));
  std::stringstream ss;
  ss << f.rdbuf();
  // TMEM is the sum of the four lines before it: 9 + 1 + 6 + 10 = 26. Comparing the whole file
  // also fixes the order of the lines and rules out extra ones.
  EXPECT_EQ(ss.str(), "TPRCM = 9\nTPICM = 1\nTPUCM = 6\nXSMRES = 10\nTMEM = 26\n");
  // The update-storage flag keeps only the largest coefficient.
  flags.UPDSTORE = true;
  // Marks the second coefficient, of 3 values, beside the first, of 6. The largest is then still
  // 6, while with the flag off the two add up to 9.
  T.DWKP[1] = 1;
  KMAPR3("km", flags, z, T, {}, e);
  EXPECT_EQ(z.TPUCM, 6);
  flags.UPDSTORE = false;
  KMAPR3("km", flags, z, T, {}, e);
  EXPECT_EQ(z.TPUCM, 9);
  // Debug option 97 shows the store sizes.
  std::vector<int32_t> dbug(100, 0);
  // Options are numbered from 1 and the vector from 0, so option 97 is entry 96.
  dbug[96] = 1;
  Capture cap;
  KMAPR3("km", flags, z, T, dbug, e);
  std::string out = cap.text();
  EXPECT_NE(out.find("DRCMEM=9, DICMEM=1"), std::string::npos) << out;
  // The update store is now 9 instead of 6, which raises the total from 26 to 29.
  EXPECT_NE(out.find("TMEM=29"), std::string::npos) << out;
}

TEST_F(LayoutTest, WithoutASimulationNothingIsSizedOrReported) {
  tiny();
  int32_t rpt = open_text("run.rpt", true);
  WQSRPT(1, rpt);
  std::string e;
  // No computed size would be negative, so finding -5 again shows that KMAPR3 left the field
  // alone.
  z.TPUCM = -5;
  KMAPR3("km", flags, z, T, {}, e);
  WQSRPT(0, 0);
  close(rpt);
  EXPECT_EQ(z.TPUCM, -5);
  EXPECT_EQ(std::filesystem::file_size(file("run.rpt")), 0u);
  // No "c" equations and no "c" or "b" variables.
  flags.EQLAYOUT = true;
  T.EQST = std::string(T.EQST.size(), 'n');
  T.VCST = std::string(T.VCST.size(), 'n');
  KMAPR2("km", flags, z, T, e);
  EXPECT_EQ(z.ROWS, 0);
  // The largest variable size stays at 1 even when no variable counts, while the number of rows
  // does drop to 0.
  EXPECT_EQ(z.MAXVAR, 1);
  // Without updated data both largest reads are 1.
  flags.SIMUL = true;
  KMAPR3("km", flags, z, T, {}, e);
  EXPECT_EQ(z.MAXRRD, 1);
  EXPECT_EQ(z.MAXIRD, 1);
}

TEST_F(LayoutTest, DataWorkRecordsPerCoefficient) {
  simple({3, 2}, "rr", {0, 0});
  // Makes coefficient 1 a 3 x 2 array: its set list now runs over the first two entries of CSTN.
  T.CNIN[0] = 2;
  T.CSTN[1] = 2;
  std::string e;
  EXPECT_EQ(KMCSMR(1, T, e), 2);
  simple({100, 5, 7}, "rrr", {0, 0, 0});
  T.CNIN[0] = 3;
  T.CSTN = std::vector<int32_t>{1, 2, 3};
  // The assignment shrank the table to three entries; this brings it back to its declared length,
  // with zeros behind them.
  T.CSTN.resize(static_cast<size_t>(T.MMCSTN), 0);
  EXPECT_EQ(KMCSMR(1, T, e), 36);
  // With no arguments the set list is not used, and a single value still needs 2 records, as many
  // as the 3 x 2 array.
  T.CNIN[0] = 0;
  EXPECT_EQ(KMCSMR(1, T, e), 2);
}

TEST_F(LayoutTest, MemoryReports) {
  std::string e;
  int64_t bytes = 0;
  z.REALTOT = 10;
  z.INTTOT = 5;
  {
    Capture cap;
    KMMEM1("km", false, false, "euler", false, flags, z, 0, bytes, e);
    // Reals and integers count 4 bytes each: (10 + 5) * 4 = 60.
    EXPECT_EQ(bytes, 60);
    EXPECT_EQ(cap.text().find("MMNZ"), std::string::npos);
  }
  // A large model: the figures go beyond 32 bits.
  z.REALTOT = 3000000000LL;
  z.INTTOT = 0;
  // This must not show in the total below: the method is "gragg", but the second argument says
  // there is no simulation, so the result stays at exactly 3000000000 * 4.
  z.MAXDWK = 7;
  {
    Capture cap;
    KMMEM1("km", false, false, "gragg", true, flags, z, 0, bytes, e);
    std::string out = cap.text();
    EXPECT_EQ(bytes, 12000000000LL);
    EXPECT_NE(out.find("arrays (KMMEM1 part) in this program is 12000000000 bytes."), std::string::npos) << out;
    EXPECT_NE(out.find("[This does NOT include memory related to MMNZ,MMNZ1.]"), std::string::npos);
  }
  // The largest Data Work coefficient counts with "gragg" or "midpt" and a
  // simulation only.
  z.REALTOT = 0;
  int64_t euler = 0, midpt = 0;
  // This capture lasts to the end of the test and gathers the output of several calls; the byte
  // figure in the last search ties that match to the final report.
  Capture cap;
  KMMEM1("km", true, false, "euler", false, flags, z, 0, euler, e);
  KMMEM1("km", true, false, "midpt", false, flags, z, 0, midpt, e);
  // The two calls differ in the method alone, so everything else cancels and the 7 values of
  // MAXDWK remain, at 4 bytes each.
  EXPECT_EQ(midpt - euler, 28);
  KMMEM1("km", false, false, "midpt", false, flags, z, 0, midpt, e);
  EXPECT_EQ(midpt, 0);
  // The equation arrays with subtotals.
  LayoutFlags eq;
  eq.EQLAYOUT = true;
  LayoutSizes s;
  s.COLS = 2;
  s.ROWS = 1;
  s.MAXVAR = 1;
  KMMEM1("km", false, false, "euler", false, eq, s, 1, bytes, e);
  // reals 4 + 4 + 8 + 2 + 1 = 19, integers 14 + 10 + 3 = 27, characters 10.
  EXPECT_EQ(bytes, 19 * 4 + 27 * 4 + 10);
  KMMEM1("rx", false, false, "euler", false, eq, s, 1, bytes, e);
  EXPECT_EQ(e, "E-Unexpected CALLER");
  e.clear();
  TableCounts c;
  c.NSTMT = 10;
  // The variable and closure counts are set already, but with both flags false the statements
  // alone are charged: 10 * 4 + 10 * 3 = 70 bytes.
  c.NUMVC = 100;
  c.CLOS1 = 412;
  KMMEM2("km", false, false, c, bytes, e);
  EXPECT_EQ(bytes, 10 * 4 + 10 * 3);
  c.NSETS = 500000000;
  KMMEM2("km", true, true, c, bytes, e);
  // With both flags true the sets, variables and closure entries join in: 70 + 68000000000 + 17000
  // + 3780 = 68000020850. The LL suffix has the product for the sets worked out in 64 bits;
  // 500000000 * 136 does not fit in 32.
  EXPECT_EQ(bytes, 10 * 7 + 500000000LL * (32 + 104) + 100 * (56 + 114) + (412 + 533) * 4);
  std::string out = cap.text();
  EXPECT_NE(out.find("determined by the KELVO file and condensation"), std::string::npos) << out;
  EXPECT_NE(out.find("(the KMMEM2 part) in this program is " + std::to_string(bytes) + " bytes."), std::string::npos)
      << out;
}

}  // namespace
}  // namespace novek::mttest
