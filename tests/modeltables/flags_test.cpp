// Statement flags of the preliminary, first and later steps, and the
// data-phase preparations.
#include "modeltables/flags.h"
#include "mttest.h"

namespace novek::mttest {
namespace {

class FlagsTest : public ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    read_tables(fixture::tiny_model());
  }
  // The statements flagged "y", as their numbers.
  std::vector<int32_t> flagged() const {
    std::vector<int32_t> r;
    for (int32_t i = 1; i <= RXINC5.NUMIG; ++i)
      if (RXINC5.DOIG(i) == 'y') r.push_back(i);
    return r;
  }
  std::string run(const StepSettings& s, const std::string& varsta = "yyy") {
    std::string e;
    KMRFTD(s, axt, varsta, T, e);
    return e;
  }
  static StepSettings all_on(int32_t step) {
    StepSettings s;
    s.KSTEPA = step;
    s.KMSTSL = 1;
    s.KSUBIN = 1;
    s.DOWR = s.DODS = s.DOAS = s.DOSIM = s.DOEQ = true;
    s.CAPDS = s.CAPWR = s.CAPAS = true;
    s.NIGMOD = 12;
    return s;
  }
};

// Statements of the tiny model: 1-3 st, 4 ss, 5 rd NT (read once), 6 st
// using NT, 7 rd V1, 8 fm V2 from V1, 9 assertion on V2, 10 wr V2, 11 ds V1,
// 12 fm V3 from V2.
TEST_F(FlagsTest, PreliminaryStepFlagsOnlyWhatTheSetsNeed) {
  KMRUN.PRELIM = true;
  ASSERT_EQ(run(all_on(0)), "");
  EXPECT_EQ(flagged(), (std::vector<int32_t>{5}));
  EXPECT_EQ(T.CSRC.substr(0, 4), "nnyn");
}

TEST_F(FlagsTest, FirstStepWorksBackFromDisplaysWritesAndEquations) {
  ASSERT_EQ(run(all_on(1)), "");
  EXPECT_EQ(flagged(), (std::vector<int32_t>{5, 7, 8, 9}));
  EXPECT_EQ(T.CSRC.substr(0, 4), "yyyn");
}

TEST_F(FlagsTest, LaterStepsSkipReadOnceStatementsAndDisplays) {
  ASSERT_EQ(run(all_on(2), "nnn"), "");
  EXPECT_EQ(flagged(), (std::vector<int32_t>{7, 8, 9}));
  // Without the assertions and the simulation nothing is needed.
  StepSettings s = all_on(2);
  s.DOAS = s.DOSIM = false;
  ASSERT_EQ(run(s, "nnn"), "");
  EXPECT_TRUE(flagged().empty());
}

TEST_F(FlagsTest, RangeTestTakesTheRequiredLettersFromTheTableFile) {
  StepSettings s;
  s.KSTEPA = s.KMSTSL = s.KSUBIN = 1;
  s.RANGE = 'y';
  s.NIGMOD = 12;
  ASSERT_EQ(run(s, "nnn"), "");
  // CSRC on the file marks V2, whose formula needs the READ of V1.
  EXPECT_EQ(flagged(), (std::vector<int32_t>{5, 7, 8}));
}

TEST_F(FlagsTest, ExtraDisplayIsFlaggedWhenModelDisplaysAreOff) {
  StepSettings s = all_on(1);
  s.DOSIM = s.DOEQ = s.DOWR = s.DOAS = false;
  s.CAPDS = false;
  ASSERT_EQ(run(s, "nnn"), "");
  EXPECT_EQ(flagged(), (std::vector<int32_t>{5}));
  s.NIGMOD = 10;  // statement 11, the display of V1, is an extra statement
  ASSERT_EQ(run(s, "nnn"), "");
  EXPECT_EQ(flagged(), (std::vector<int32_t>{5, 7}));
}

TEST_F(FlagsTest, PartialReadsWithTheSameSecondEntryGoTogether) {
  // 1: READ of V1 part (once-only NT as first entry makes no sense: use
  // coefficient numbers with CSMD/CSMC only for statement 1).
  set_statements({{"rd", {3, 5}}, {"rd", {1, 5}}, {"rd", {2, 6}}});
  StepSettings s = all_on(1);
  s.DOSIM = s.DOEQ = s.DODS = s.DOWR = s.DOAS = false;
  ASSERT_EQ(run(s, "nnn"), "");
  // Statement 1 reads NT (read once) and is flagged; a later READ of the
  // same part is found only in the preliminary step.
  EXPECT_EQ(flagged(), (std::vector<int32_t>{1}));
  KMRUN.PRELIM = true;
  ASSERT_EQ(run(all_on(0), "nnn"), "");
  EXPECT_EQ(flagged(), (std::vector<int32_t>{1, 2}));
  // At the first step a flagged READ pulls in the earlier ones.
  KMRUN.PRELIM = false;
  set_statements({{"rd", {1, 5}}, {"rd", {3, 5}}, {"rd", {2, 6}}});
  ASSERT_EQ(run(s, "nnn"), "");
  EXPECT_EQ(flagged(), (std::vector<int32_t>{1, 2}));
}

TEST_F(FlagsTest, InternalErrors) {
  struct Case {
    std::vector<fixture::Stmt> st;
    bool prelim, doalli;
    const char* status;
  };
  const std::vector<Case> cases = {
      {{{"ds", {1, 2}}}, false, false, "E--TYPE: 1  POSITION: 110"},
      {{{"zd", {1, 2}}}, false, false, "E-NCSIV/zd problem"},
      {{{"fm", {-5}}}, false, false, "E-Unexpected CSNO here"},
      {{{"rd", {}}}, false, false, "E-Unexpected CSNO here"},
      {{{"st", {}}}, true, true, "E-PRELIM/DOALLI problem"},
  };
  for (const auto& c : cases) {
    set_statements(c.st);
    KMRUN.PRELIM = c.prelim;
    StepSettings s = all_on(1);
    s.DOALLI = c.doalli;
    Capture cap;
    std::string e = run(s);
    std::string out = cap.text();
    EXPECT_EQ(e, c.status);
    EXPECT_NE(out.find("%%%"), std::string::npos) << out;
  }
}

TEST_F(FlagsTest, LineLengthsOfSpreadsheetReads) {
  std::string e;
  T.RDTXOR = std::string(static_cast<size_t>(T.MMNRD), 'r');
  KMRLUT(T, e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(RXINC5.FLRLS(1), 81);
  EXPECT_EQ(RXINC5.FLRLS(2), 0);
  RXINC5.FLRLS(1) = 5;
  T.RDTXOR[1] = 's';
  T.RDDR[1] = 7;
  KMRLUT(T, e);
  EXPECT_EQ(RXINC5.FLRLS(1), 113);
  T.RDFLN[1] = 0;
  Capture cap;
  KMRLUT(T, e);
  EXPECT_EQ(e, "E-FLNO out of range");
}

TEST_F(FlagsTest, LastSetStatementsAndWrites) {
  std::string kind, e;
  int32_t count = 0, early = 0;
  KMLSS(12, kind, count, early, e);
  EXPECT_EQ(kind, "st");
  EXPECT_EQ(count, 4);
  EXPECT_EQ(early, 1);
  KMLSS(6, kind, count, early, e);
  EXPECT_EQ(early, 0);
  // The WRITE of statement 10 goes to a new text file.
  KMLSSW(12, kind, count, early, e);
  EXPECT_EQ(kind, "wr");
  EXPECT_EQ(count, 10);
  EXPECT_EQ(early, 1);
  KMLSSW(9, kind, count, early, e);
  EXPECT_EQ(early, 0);
  // A SET statement at NIGMOD lies among the extra statements for KMLSS only.
  KMLSS(6, kind, count, early, e);
  EXPECT_EQ(early, 0);
  RXINC5.WRFLN(1) = 1;  // an old Header Array file
  KMLSSW(6, kind, count, early, e);
  EXPECT_EQ(kind, "st");
  EXPECT_EQ(count, 4);
  EXPECT_EQ(early, 1);
  set_statements({{"rd", {1}}});
  KMLSS(1, kind, count, early, e);
  EXPECT_EQ(kind, "1");
  EXPECT_EQ(count, 0);
  KMLSSW(1, kind, count, early, e);
  EXPECT_EQ(kind, "1");
  EXPECT_EQ(early, 1);
}

TEST_F(FlagsTest, SetBoundsFromABcvFile) {
  Rxinc5& m = RXINC5;
  for (int32_t k = 1; k <= 4; ++k) m.SSZ(k) = k;
  std::vector<int32_t> bounds = {5, 5, 5, 5, 9};
  std::string e;
  m.SSZ(5) = 6;
  KMSZUB("o", 4, bounds.data(), e);
  EXPECT_EQ(e, "");
  EXPECT_EQ(m.SZUB(1), 3);
  KMSZUB("o", 5, bounds.data(), e);
  EXPECT_EQ(m.SZUB(5), 6);
  EXPECT_EQ(m.SZUB(1), 3);
  EXPECT_EQ(m.NUMST, 5);
  KMSZUB("e", 5, bounds.data(), e);
  EXPECT_EQ(m.SZUB(1), 1);
  Capture cap;
  KMSZUB("x", 5, bounds.data(), e);
  EXPECT_EQ(e, "E-Unexpected ACTION x");
  KMSZUB("e", 4, bounds.data(), e);
  EXPECT_EQ(e, "E-NUMST,NUMSTF problem");
  bounds[0] = 0;
  KMSZUB("e", 5, bounds.data(), e);
  EXPECT_EQ(e, "E-SZUBF/SSZ problem");
}

}  // namespace
}  // namespace novek::mttest
