// The group drivers M00001 to M00004: the order of their calls in the
// preliminary step, the first real step and a later step, against the
// statement tables of the groups (written out here again); the allocation
// blocks against the coefficients' own sets; the echo; the unwinding of an
// error; the reservation of subset-map places.
#include <algorithm>
#include <fstream>
#include <sstream>

#include "fixture.h"
#include "generated/formulas/group.h"
#include "host/fpstatus.h"
#include "runctl/messages.h"
#include "storage/names.h"

namespace novek::fmtest {
namespace {

// What the recording executors saw.
struct Record {
  int32_t fail_at = 0;  // the call (counted from 1) that fails, 0 none
  int32_t calls = 0;
  int32_t last_set = 0;
  std::vector<std::pair<int32_t, int32_t>> allocations;  // (set of the block, coefficient)
};
Record rec;

// Writes the token into the run's own output, which places it in order among the formula echoes
// there. The failing call sets the message and writes nothing, so it leaves no token.
void token(const std::string& t, std::string& ERRMES) {
  if (++rec.calls == rec.fail_at) {
    ERRMES = "E-Recorded failure";
    return;
  }
  WQTO1("@%t", t, 0, ERRMES);
}

const fm::Executors kRecording{
    [](DataPhaseArgs&, std::string& e) { token("A", e); },
    [](int32_t s, DataPhaseArgs&, std::string& e) {
      rec.last_set = s;
      token("T" + std::to_string(s), e);
    },
    [](int32_t q, DataPhaseArgs&, std::string& e) { token("Q" + std::to_string(q), e); },
    [](int32_t q, int32_t t, std::string& e) { token("R" + std::to_string(q) + "/" + std::to_string(t), e); },
    [](int32_t c, std::string&) { rec.allocations.emplace_back(rec.last_set, c); },
    [](int32_t c, DataPhaseArgs&, std::string& e) { token("K" + std::to_string(c), e); },
    [](std::string& e) { token("CL", e); },
};

// The tokens of the captured output: "@x" lines, formula echoes as F:name
// and FS:name, trace lines as X:name.
std::vector<std::string> tokens(const std::string& out) {
  std::vector<std::string> t;
  std::istringstream in(out);
  std::string line;
  auto quoted = [](const std::string& l) {
    // Takes the text from the first quote to the last, so a name that itself contains a quote
    // stays whole.
    const size_t a = l.find('\''), b = l.rfind('\'');
    return l.substr(a + 1, b - a - 1);
  };
  while (std::getline(in, line)) {
    line.erase(0, line.find_first_not_of(' '));
    if (line.rfind("@", 0) == 0) t.push_back(line.substr(1));
    else if (line.rfind("Formula for set '", 0) == 0) t.push_back("FS:" + quoted(line));
    else if (line.rfind("Formula for '", 0) == 0) t.push_back("F:" + quoted(line));
    else if (line.rfind("Assertion '", 0) == 0) t.push_back("AS:" + quoted(line));
    else if (line.find("(ERROR RETURN FROM ROUTINE: ") != std::string::npos) {
      const size_t a = line.find(": ") + 2;
      t.push_back("X:" + line.substr(a, line.find(')') - a));
    }
  }
  return t;
}

// Splits at blanks and expands repeats: "A*10" becomes ten tokens "A". Names that contain blanks
// cannot go through here.
std::vector<std::string> split(const std::string& s) {
  std::vector<std::string> v;
  std::istringstream in(s);
  std::string w;
  while (in >> w) {
    const size_t star = w.find('*');
    if (star == std::string::npos) {
      v.push_back(w);
      continue;
    }
    for (int i = std::stoi(w.substr(star + 1)); i > 0; --i) v.push_back(w.substr(0, star));
  }
  return v;
}

// The statement tables of the groups in the tokens above. A formula block
// echoes only in a step that carries it out; the preliminary step carries
// out the set formula only.
const std::string kGroup1Sets =
    "A T1 T2 T3 {R1/3} Q1 T4 {R2/4} Q2 T5 T6 T7 {R3/2} Q3 {R4/5} Q4 T8 {R5/6} Q5 {R6/2} Q6 T9 {R7/8} Q7 "
    "{R8/5} Q8 {R9/7} Q9 A [FS:ENDWS_COMM] T10 {R10/10} Q10 T11 {R11/11} Q11 T12 {R12/12} Q12 A*23";
// <F:INC> stands inside the parentheses but follows its own rule. The CL call is absent because
// its place depends on the step; the test adds it.
const std::string kGroup2 =
    "(F:VFA F:VFA F:VOA F:VOA F:VDM F:VOM F:VOM F:VOM F:VOM F:NETINV F:GLOBINV F:VGA F:GOVEXP F:VPA "
    "F:PRIVEXP F:INCOME <F:INC>) A (F:DGTAX F:IGTAX F:TGC F:DPTAX F:IPTAX F:TPC F:DFTAX F:IFTAX F:TIU F:ETAX "
    "F:TFU F:PTAX F:TOUT F:XTAXD F:TEX F:MTAX F:TIM) "
    "T13 T14 {R13/14} Q13 T15 {R14/15} Q14 T16 {R15/16} Q15 {R16/16} Q16 T17 {R17/17} Q17 {R18/17} Q18 "
    "{R19/17} Q19 T18 {R20/18} Q20 T19";
// In R21/19 the first number is the subset and the second its own set, as in subsets(). A
// reservation comes directly before the Q call of the same subset, since the map needs its place
// before it is read.
const std::string kGroup3 =
    "{R21/19} Q21 T20 {R22/20} Q22 {R23/20} Q23 T21 {R24/21} Q24 T22 {R25/22} Q25 {R26/22} Q26 T23 "
    "{R27/23} Q27 {R28/23} Q28 {R29/22} Q29 {R30/22} Q30 {R31/23} Q31 T24 T25 {R32/24} Q32 {R33/25} Q33";
const std::string kGroup4 =
    "A*10 (F:VFALab F:VFAKE F:VFAE F:GOVEXPen F:GOVEXPne F:SHRGOVen F:SHRGOVne F:SVA F:SVALab F:SVAKE F:SLab "
    "F:shrENERT F:SK F:SE F:SNELY F:SNCOL F:GMSHR F:CONSHR) A (F:UELASPRIV F:XWCONSHR) A (F:ALPHA F:APE F:APE "
    "F:EY F:EP F:EP F:PMSHR) A (F:FMSHR) A (F:ALPHAEN F:INCPAREN F:CONSHREN F:CONSHRE F:ALPHA F:APE F:APE F:EY)";

// The formula statement numbers of groups 2 and 4.
std::vector<int32_t> formula_statements() {
  std::vector<int32_t> n = {153, 154, 156, 157, 159, 161, 162, 163, 164};
  for (int32_t s = 166; s <= 180; s += 2) n.push_back(s);
  for (int32_t s = 183; s <= 215; s += 2) n.push_back(s);
  for (int32_t s = 292; s <= 322; s += 2) n.push_back(s);
  for (int32_t s : {332, 340, 344, 348, 353, 355, 356, 358, 360, 361, 373, 408, 427, 429, 431, 433, 434, 435,
                    436, 437})
    n.push_back(s);
  return n;
}

enum class Step { prelim, first, later };

// The expected tokens of a group table in a step: {x} only in the
// preliminary step, [x] only when the set formula is carried out (the
// preliminary step), (...) formula echoes only outside it, <x> only in
// the preliminary or the first real step and outside the preliminary one
// (an echo of the first-step formula).
std::vector<std::string> expected(const std::string& table, Step step) {
  std::string s;
  bool in_formulas = false;
  std::istringstream in(table);
  std::string w;
  while (in >> w) {
    // A parenthesis opens on one word and closes on a later one, so in_formulas carries over
    // between words. A single word such as (F:FMSHR) opens and closes at once.
    if (w.front() == '(') {
      in_formulas = true;
      w = w.substr(1);
    }
    // The closing parenthesis is removed before the marks are looked at. "<F:INC>)" first becomes
    // "<F:INC>", and only then does cutting one character at each end give "F:INC".
    bool close = w.back() == ')';
    if (close) w.pop_back();
    bool keep = true;
    if (w.front() == '{') {
      keep = step == Step::prelim;
      w = w.substr(1, w.size() - 2);
    } else if (w.front() == '[') {
      keep = step == Step::prelim;
      w = w.substr(1, w.size() - 2);
    } else if (w.front() == '<') {
      keep = step == Step::first;
      w = w.substr(1, w.size() - 2);
    } else if (in_formulas) {
      keep = step != Step::prelim;
    }
    if (keep) s += w + " ";
    // Reset after the word has been judged, because the last formula of a parenthesis still
    // belongs to it.
    if (close) in_formulas = false;
  }
  // Repeats are expanded only now, so a word such as A*23 is kept or dropped as a whole.
  return split(s);
}

class Drivers : public FormulaTest {
 protected:
  // The base SetUp must come first, because fill_data needs the arrays it allocates. Only the
  // coefficients listed here get data values; LaterDrivers fills the others. With the echo on,
  // each formula carried out leaves a token.
  void SetUp() override {
    FormulaTest::SetUp();
    rec = {};
    fm::set_executors(kRecording);
    for (int32_t n = 3; n <= 24; ++n) fill_data(n);
    fill_data(83);
    fill_data(86);
    C00055 = 1;
    run.RW.ECHO1 = 1;
  }
  // The executors are global, so the default ones must be put back or later tests would go on
  // recording instead of working.
  void TearDown() override {
    fm::set_executors(fm::default_executors());
    FormulaTest::TearDown();
  }
  // Statement flags as the statement-flag routine sets them: the set
  // formula only in the preliminary step, the formulas in the others.
  void step(Step s) {
    // The two switches and the flags must agree: with both switches off the step is a later one.
    // All flags are cleared first, so nothing remains from a step tested earlier in the same test.
    KMRUN.PRELIM = s == Step::prelim;
    KMRUN.FSTPAS = s == Step::first;
    for (int32_t i = 1; i <= kStatements; ++i) RXINC5.DOIG(i) = 'n';
    if (s == Step::prelim) RXINC5.DOIG(28) = 'y';
    else
      for (int32_t n : formula_statements()) RXINC5.DOIG(n) = 'y';
  }
  // Captures the output of this one driver. rec is not reset here, so its call count and
  // allocations add up over successive calls.
  std::vector<std::string> drive(void (*driver)(DataPhaseArgs&, std::string&), std::string& e) {
    Capture cap;
    driver(run.A, e);
    return tokens(cap.text());
  }
};

TEST_F(Drivers, CallTheirStatementsInTableOrderInEachKindOfStep) {
  // The same run goes through all three kinds of step, and e is shared by the four drivers, so one
  // check after group 4 covers an error in any of them.
  for (Step s : {Step::prelim, Step::first, Step::later}) {
    step(s);
    const char* what = s == Step::prelim ? "preliminary" : s == Step::first ? "first" : "later";
    std::string e = blanks(70);
    std::vector<std::string> want = expected(kGroup1Sets, s);
    EXPECT_EQ(drive(M00001, e), want) << what;
    want = expected(kGroup2, s);
    // CL opens group 2 in the real steps but closes group 3 in the preliminary one, after the last
    // subset has been handled.
    if (s != Step::prelim) want.insert(want.begin(), "CL");
    EXPECT_EQ(drive(M00002, e), want) << what;
    want = expected(kGroup3, s);
    if (s == Step::prelim) want.push_back("CL");
    EXPECT_EQ(drive(M00003, e), want) << what;
    EXPECT_EQ(drive(M00004, e), expected(kGroup4, s)) << what;
    EXPECT_EQ(trim_right(e), "") << what;
  }
}

TEST_F(Drivers, FirstStepFormulaRunsOnlyInThePreliminaryAndTheFirstRealStep) {
  std::string e = blanks(70);
  // A marker value: in a later step it must survive. The check that C00036(1) is nonzero shows
  // that the group did compute, so the marker did not survive merely because nothing ran.
  C00037(1) = -5.0f;
  step(Step::later);
  drive(M00002, e);
  EXPECT_EQ(C00037(1), -5.0f);
  EXPECT_NE(C00036(1), 0.0f);
  step(Step::first);
  drive(M00002, e);
  EXPECT_EQ(C00037(1), C00036(1));
  EXPECT_EQ(trim_right(e), "");
}

TEST_F(Drivers, WithoutTheEchoNoFormulaIsNamed) {
  run.RW.ECHO1 = 0;
  step(Step::first);
  std::string e = blanks(70);
  for (auto d : {M00001, M00002, M00003, M00004})
    for (const std::string& t : drive(d, e)) EXPECT_NE(t.substr(0, 2), "F:") << t;
}

TEST_F(Drivers, AllocateEveryArrayOnceRightAfterItsHighestSet) {
  step(Step::prelim);
  std::string e = blanks(70);
  std::vector<size_t> per_group;
  for (auto d : {M00001, M00002, M00003, M00004}) {
    const size_t before = rec.allocations.size();
    drive(d, e);
    per_group.push_back(rec.allocations.size() - before);
  }
  // The counts follow the sets: group 1 handles sets 1 to 12, group 2 sets 13 to 19 and group 3
  // sets 20 to 25. Together they make the 339 arrays checked below.
  EXPECT_EQ(per_group, (std::vector<size_t>{293, 45, 1, 0}));
  std::map<int32_t, int32_t> seen;
  std::pair<int32_t, int32_t> last{0, 0};
  for (const auto& [set, c] : rec.allocations) {
    ++seen[c];
    // Only neighbours within one block are compared, so the coefficient number may fall again when
    // the next set begins.
    if (set == last.first) {
      EXPECT_GT(c, last.second) << "block of set " << set << " not ascending";
    }
    last = {set, c};
    const Shape& sh = coefficient_shape(c);
    // An array can be allocated once the sizes of all its sets are known. Sets arrive in ascending
    // order, so that moment is right after the highest one: an array over sets 16 and 1 belongs to
    // the block of set 16.
    int32_t top = 0;
    for (int d = 0; d < sh.rank; ++d) top = std::max<int32_t>(top, sh.dim[d]);
    EXPECT_EQ(set, top) << "C" << c;
  }
  int32_t arrays = 0;
  for (int32_t c = 1; c <= kNumCoefficients; ++c) {
    if (coefficient_shape(c).form != Form::array) continue;
    ++arrays;
    EXPECT_EQ(seen[c], 1) << "C" << c;
  }
  EXPECT_EQ(arrays, 339);
  // The loop above has looked up each array, so the map holds at least those 339 keys. An exact
  // size of 339 therefore shows that no coefficient without an array was allocated.
  EXPECT_EQ(seen.size(), 339u);
}

TEST_F(Drivers, AnErrorEndsTheGroupWithOneTraceLine) {
  step(Step::first);
  rec.fail_at = 1;
  std::string e = blanks(70);
  // Group 1 begins with an action, which fails here without writing a token. The trace line is
  // thus the whole output, and a call count of 1 shows that the driver stopped there.
  EXPECT_EQ(drive(M00001, e), (std::vector<std::string>{"X:M00001"}));
  EXPECT_EQ(trim_right(e), "E-Recorded failure");
  EXPECT_EQ(rec.calls, 1);
  // A failure in the middle of group 4: the formulas after it do not run.
  rec = {};
  e = blanks(70);
  // Group 2 runs first, without a failure, so group 4 starts from computed values. Resetting rec
  // again afterwards makes fail_at count from the first action of group 4.
  drive(M00002, e);
  ASSERT_EQ(trim_right(e), "");
  rec = {};
  rec.fail_at = 11;  // the eleventh action, the one after CONSHR
  // Group 4 makes ten action calls, echoes 18 formulas and then makes the eleventh call. Formulas
  // do not count as calls, so the failure falls after CONSHR, and this marker must not be
  // overwritten.
  C00084(1) = -3.0f;
  e = blanks(70);
  const std::vector<std::string> t = drive(M00004, e);
  // Without two tokens, t.size() - 2 would wrap around and index far outside the vector.
  ASSERT_GE(t.size(), 2u);
  EXPECT_EQ(t[t.size() - 2], "F:CONSHR");
  EXPECT_EQ(t.back(), "X:M00004");
  EXPECT_EQ(C00084(1), -3.0f);
}

TEST_F(Drivers, ShortStatementTableIsRefused) {
  step(Step::first);
  // Group 2 uses statement numbers up to 215, so a table of 200 cannot hold its flags. The driver
  // must refuse it instead of reading past the end.
  RXINC5.NUMIG = 200;
  std::string e = blanks(70);
  const std::vector<std::string> t = drive(M00002, e);
  EXPECT_EQ(trim_right(e), "E-Statement table too short");
  EXPECT_EQ(t.back(), "X:M00002");
}

// Groups 7 and 9 in a real step, every statement carried out.
const std::string kGroup7 =
    "F:VIWCOMMOD F:VXWLD F:PW_PM F:VOW F:VOW F:VWOW F:VWOU F:TBAL F:EVSCALFACT F:VVA F:VTMD F:SX_IRS F:SX_IRS "
    "F:SXT_IR F:VTICOMM F:VIWDIRALL F:VIWDIRALL F:VIWDATOT F:SM_IRS F:SMT_IR F:SX_IR F:SX_IR F:SM_IR F:SW_IR "
    "F:SW_IR F:SW_I F:SW_I A*19";
// Kept apart from kGroup7 because these names contain blanks, at which split would cut them.
const std::vector<std::string> kAssertionEchoes = {
    "AS:QDINT is zero if VDFA_NT is zero", "AS:QIINT is zero if VIFA_NT is zero",
    "AS:QDCON is zero if VDPA_NT is zero", "AS:QICON is zero if VIPA_NT is zero"};
// K4 is the range check of coefficient 4. The recording executor notes the call without checking
// any values.
const std::string kGroup9 =
    "A K4 K5 K6 K7 K8 K9 K10 K11 K12 K13 K14 K15 K16 K17 K18 K19 K20 K21 K22 K23 K24 K106 K113 K200 K201 "
    "K202 K203 K204 K205 K206 K207 K214 K215 K216 K217 F:C00264 F:C00265 F:C00266 F:C00267 F:C00268 "
    "F:C00269 F:C00270 F:C00271 F:C00272 F:C00273 F:C00274 F:C00275 F:C00276 F:C00277";

// <x>: a FORMULA(INITIAL), echoed only in the first real step.
const std::string kGroup5 =
    "F:EP F:EP F:APEEN F:APEENEN F:EYEN F:EPEN F:EPEN F:EPNE F:EPNE F:EPENEN F:EPENEN F:REGINV A F:INVKERATIO "
    "F:GRNETRATIO A A A F:MSHRS A F:VTFSD F:VTMPROV F:VTRPROV F:VT F:VTMUSE F:VTMUSESHR F:VTMUSESHR F:VTSUPPSHR "
    "F:VTSUPPSHR F:VTUSE F:VTFSD_MSH F:VTFSD_MSH F:VIWSCOST F:FOBSHR F:TRNSHR F:XSHRPRIV F:XSHRGOV F:XSHRSAVE "
    "F:TINC F:REVSHR A F:FY F:INDTAX A F:UTILELAS F:DPARPRIV F:DPARGOV F:DPARSAVE <F:UTILPRIV> A";
const std::string kGroup6 =
    "<F:UTILGOV> A <F:UTILSAVE> A F:SHRDM F:SHRST F:SHRXMD F:VIM F:SHRIFM F:SHRIPM F:SHRIGM F:SHRDFM F:SHRDPM "
    "F:SHRDGM F:SHREM F:VXW F:VXW F:VXWREGION F:VIW F:VIWREGION F:VENDWREG F:VENDWWLD <F:UTILPRIVEV> A "
    "<F:UTILGOVEV> A <F:UTILSAVEEV> A <F:VPAEV> A F:VPAREGEV F:CONSHREV F:EYEV F:UELASPRIVEV F:XWCONSHREV "
    "<F:INCOMEEV> A <F:PRIVEXPEV> A <F:GOVEXPEV> A <F:SAVEEV> A F:XSHRPRIVEV F:XSHRGOVEV F:XSHRSAVEEV "
    "<F:UTILELASEV> A F:GDP F:VXWCOMMOD";

const std::string kGroup8 =
    "<F:TFD_CT_L> A <F:TFM_CT_L> A <F:TPD_CT_L> A <F:TPM_CT_L> A <F:TGD_CT_L> A <F:TGM_CT_L> A F:RCO2shrQD "
    "F:RCO2shrQI F:qDTOT F:qITOT F:shrqDINT F:shrqDCON F:shrqIINT F:shrqICON F:RshrD F:CO2shrQD F:CO2shrQI "
    "F:RshrD_r F:CO2LEVELD F:CO2LEVELM F:CO2LEVEL F:CO2LEVELW A A A A F:egyLEVELD F:egyLEVELM F:egyLEVEL "
    "F:egyLEVELW A A A A F:Wgdp F:IFTAX_NT F:DFTAX_NT F:IPTAX_NT F:DPTAX_NT F:IGTAX_NT F:DGTAX_NT <F:URATIO> A "
    "<F:POPRATIO>";

// The counterpart of expected for tables whose only marks are the angle brackets.
std::vector<std::string> in_step(const std::string& table, bool first) {
  std::string s;
  std::istringstream in(table);
  std::string w;
  while (in >> w) {
    if (w.front() == '<') {
      if (!first) continue;
      w = w.substr(1, w.size() - 2);
    }
    s += w + " ";
  }
  return split(s);
}

class LaterDrivers : public Drivers {
 protected:
  // data_value is positive for every coefficient and index: C00202(1, 1) gets 202 * 20000 + 3 * 12
  // = 4040036. None of the IF coefficients filled here is zero, so the assertions of group 7 hold
  // until a test plants a zero.
  void SetUp() override {
    Drivers::SetUp();
    for (int32_t c = 1; c <= kNumCoefficients; ++c)
      if (NOVEK.C[static_cast<size_t>(c)].allocated()) fill_data(c);
    KMRUN.FSTPAS = true;
    for (int32_t i = 1; i <= kStatements; ++i) RXINC5.DOIG(i) = 'y';
  }
};

TEST_F(LaterDrivers, CallTheirStatementsInTableOrder) {
  std::string e = blanks(70);
  std::vector<std::string> want = split(kGroup7);
  want.insert(want.end(), kAssertionEchoes.begin(), kAssertionEchoes.end());
  EXPECT_EQ(drive(M00007, e), want);
  EXPECT_EQ(drive(M00009, e), split(kGroup9));
  EXPECT_EQ(trim_right(e), "");
}

TEST_F(LaterDrivers, InitialFormulasOnlyInTheFirstRealStep) {
  std::string e = blanks(70);
  // Group 5 runs before group 6 on the same data, and the values checked next are the ones left by
  // this first step.
  EXPECT_EQ(drive(M00005, e), in_step(kGroup5, true));
  EXPECT_EQ(drive(M00006, e), in_step(kGroup6, true));
  EXPECT_EQ(C00139(1), 1.0f);
  EXPECT_EQ(C00168(2), C00036(2));
  // A later step: the FORMULA(INITIAL)s keep the values they have.
  KMRUN.FSTPAS = false;
  // Both changes would show a recalculation: C00139(1) would lose its 0.5, and C00168(2), a copy
  // of C00036(2) after the first step, would turn into 17.
  C00139(1) = 0.5f;
  C00036(2) = 17.0f;
  EXPECT_EQ(drive(M00005, e), in_step(kGroup5, false));
  EXPECT_EQ(drive(M00006, e), in_step(kGroup6, false));
  EXPECT_EQ(C00139(1), 0.5f);
  EXPECT_NE(C00168(2), 17.0f);
  EXPECT_EQ(trim_right(e), "");
}

TEST_F(LaterDrivers, GroupsEightToElevenInBothKindsOfStep) {
  std::vector<std::string> ten;
  // The numbers have three digits, so the prefix "C00" yields the five-digit names.
  for (int32_t c = 278; c <= 327; ++c) ten.push_back("F:C00" + std::to_string(c));
  for (bool first : {true, false}) {
    KMRUN.FSTPAS = first;
    std::string e = blanks(70);
    // Set to a nonzero value in each round, so that the 0 found after group 8 must come from the
    // driver.
    run.ZDDEF = 0.5f;
    EXPECT_EQ(drive(M00008, e), in_step(kGroup8, first));
    EXPECT_EQ(run.ZDDEF, 0.0f) << "group 8 leaves the zero-divide default at 0";
    EXPECT_EQ(drive(M00010, e), ten);
    std::vector<std::string> eleven;
    for (int32_t c = 328; c <= 366; ++c) eleven.push_back("F:C00" + std::to_string(c));
    EXPECT_EQ(drive(M00011, e), eleven);
    EXPECT_EQ(trim_right(e), "");
  }
}

TEST_F(LaterDrivers, FatalAssertionEndsGroupSeven) {
  // The other values stay positive, so this single zero is enough to make S00181 fail. The zero
  // for S00182 shows that the group stops: no echo of its assertion follows in the expected tail.
  C00201(1, 1, 1) = 0.0f;  // VIFA_NT zero where qIINT is not: S00181 fails
  C00202(2, 1) = 0.0f;     // and S00182 would fail too
  std::string e = blanks(70);
  const std::vector<std::string> t = drive(M00007, e);
  EXPECT_EQ(trim_right(e), "E-Assertion does not hold");
  // The echoes, the closing message of the failed assertion, the trace.
  ASSERT_GE(t.size(), 6u);
  const std::vector<std::string> tail(t.end() - 6, t.end());
  // The trace runs from the innermost routine outwards, ending with the driver. The assertion name
  // appears twice because its echo and its closing message give the same token.
  EXPECT_EQ(tail, (std::vector<std::string>{"AS:QDINT is zero if VDFA_NT is zero", "AS:QIINT is zero if VIFA_NT is zero",
                                            "AS:QIINT is zero if VIFA_NT is zero", "X:KMASF2", "X:S00181",
                                            "X:M00007"}));
}

// The steps of groups 5 to 11 as driver_steps.txt writes them out.
struct WrittenStep {
  int32_t group = 0;
  std::string kind, routine, name;
  int32_t n = 0;
  float value = 0.0f;
};

// Blank lines and lines starting with # are skipped. What follows the group and the kind depends
// on the kind: "9 range 4" gives group 9 and n = 4, an action has nothing more, and a formula,
// initial or assertion has a number, a routine and a name.
std::vector<WrittenStep> written_steps() {
  std::ifstream in(std::string(NOVEK_TEST_DATA) + "/driver_steps.txt");
  // A fatal ASSERT cannot be used in a function that returns a value. If the file cannot be
  // opened, the test is marked as failed and goes on with an empty list.
  EXPECT_TRUE(in.good());
  std::vector<WrittenStep> out;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream ls(line);
    WrittenStep w;
    ls >> w.group >> w.kind;
    if (w.kind == "zero") ls >> w.value;
    else if (w.kind == "range") ls >> w.n;
    else if (w.kind != "action") {
      // The name is the rest of the line and not one word, because assertion names contain blanks;
      // std::ws removes the gap before it.
      ls >> w.n >> w.routine >> std::ws;
      std::getline(ls, w.name);
    }
    out.push_back(w);
  }
  return out;
}

std::vector<WrittenStep> written_group(int32_t g) {
  std::vector<WrittenStep> v;
  for (const WrittenStep& w : written_steps())
    if (w.group == g) v.push_back(w);
  return v;
}

// The words must match those that written_steps looks for, since the table test compares the two
// as text.
const char* kind_word(fm::Kind k) {
  switch (k) {
    case fm::Kind::action: return "action";
    case fm::Kind::formula: return "formula";
    case fm::Kind::initial: return "initial";
    case fm::Kind::assertion: return "assertion";
    case fm::Kind::range_check: return "range";
    case fm::Kind::zero_divide: return "zero";
    default: return "other";
  }
}

// The name a routine gives itself: with an arithmetic flag left pending it
// returns at once through its trace line.
std::string routine_name(FormulaFn r) {
  const float zd = 0.0f, nzd = 0.0f;
  const int32_t echo = 0;
  const FormulaArgs F{echo, zd, nzd};
  std::string e = blanks(70);
  host::read_fp_flags(true);
  host::raise_fp_flags({false, false, true, false, false});
  Capture cap;
  r(F, 'n', e);
  const std::string out = cap.text();
  host::read_fp_flags(true);
  const std::string mark = "(ERROR RETURN FROM ROUTINE: ";
  const size_t a = out.rfind(mark);
  if (a == std::string::npos) return "?";
  const size_t b = out.find(')', a);
  return out.substr(a + mark.size(), b - a - mark.size());
}

TEST_F(Drivers, LaterGroupTablesHoldTheWrittenOutSteps) {
  for (int32_t g = 5; g <= 11; ++g) {
    const std::vector<WrittenStep> want = written_group(g);
    const std::span<const fm::Block> have = fm::group_blocks(g);
    // Equal lengths are required before the loop, which indexes both lists with the same i.
    ASSERT_EQ(have.size(), want.size()) << "group " << g;
    for (size_t i = 0; i < want.size(); ++i) {
      const fm::Block& b = have[i];
      const WrittenStep& w = want[i];
      const std::string at = "group " + std::to_string(g) + " step " + std::to_string(i + 1);
      ASSERT_EQ(kind_word(b.kind), w.kind) << at;
      if (w.kind == "zero") {
        EXPECT_EQ(b.value, w.value) << at;
      }
      if (w.kind == "range") {
        EXPECT_EQ(b.n, w.n) << at;
      }
      if (w.kind == "formula" || w.kind == "initial" || w.kind == "assertion") {
        EXPECT_EQ(b.n, w.n) << at;
        EXPECT_EQ(std::string(b.text), w.name) << at;
        // A function pointer carries no name, so the routine is run to learn which one the table
        // points to.
        EXPECT_EQ(routine_name(b.routine), w.routine) << at;
      }
    }
  }
}

// Each driver run with only the written-out statement numbers flagged: every
// written-out echo and executor call, in order; a FORMULA(INITIAL) only in
// the first real step.
TEST_F(LaterDrivers, RunTheWrittenOutStepsInOrder) {
  // Starts at group 5, hence the index g - 5 below.
  void (*const drivers[])(DataPhaseArgs&, std::string&) = {M00005, M00006, M00007, M00008,
                                                           M00009, M00010, M00011};
  for (bool first : {true, false}) {
    KMRUN.FSTPAS = first;
    for (int32_t g = 5; g <= 11; ++g) {
      const std::vector<WrittenStep> steps = written_group(g);
      for (int32_t i = 1; i <= kStatements; ++i) RXINC5.DOIG(i) = 'n';
      std::vector<std::string> want;
      for (const WrittenStep& w : steps) {
        // Flags exactly the numbers from the file. If a driver used another statement number for a
        // step, that flag would be 'n' and the echo would be missing. Initial formulas are flagged
        // in later steps too, so their absence there is due to the step and not to the flag.
        if (w.kind == "formula" || w.kind == "initial" || w.kind == "assertion") RXINC5.DOIG(w.n) = 'y';
        // A "zero" step adds nothing to the expected list, because setting the zero-divide default
        // leaves no token.
        if (w.kind == "action") want.push_back("A");
        if (w.kind == "range") want.push_back("K" + std::to_string(w.n));
        if (w.kind == "formula" || (w.kind == "initial" && first)) want.push_back("F:" + w.name);
        if (w.kind == "assertion") want.push_back("AS:" + w.name);
      }
      std::string e = blanks(70);
      EXPECT_EQ(drive(drivers[g - 5], e), want) << "group " << g << (first ? ", first step" : ", later step");
      EXPECT_EQ(trim_right(e), "") << "group " << g;
    }
  }
}

// The place of a subset in the subset-map store in the preliminary step.
class Reserve : public FormulaTest {};

TEST_F(Reserve, GivesAPlaceOnlyToASubsetWithoutOne) {
  const fm::Executors& x = fm::default_executors();
  std::string e = blanks(70);
  Rxinc5& m = RXINC5;
  // The store starts full, with 40 places used of 40. A subset of 3 elements then gets places 41
  // to 43, so the store has to grow to at least 43.
  KMRUN.NSSMP = 40;
  m.SSMPST(16) = kSubsetUnset;
  m.SSZ(16) = 3;
  RXINC6.DSSMP = 40;
  x.reserve(16, 16, e);
  EXPECT_EQ(m.SSMPST(16), 41);
  EXPECT_EQ(KMRUN.NSSMP, 43);
  EXPECT_GE(RXINC6.DSSMP, 43);
  // Already placed: nothing reserved.
  x.reserve(16, 16, e);
  EXPECT_EQ(m.SSMPST(16), 41);
  EXPECT_EQ(KMRUN.NSSMP, 43);
  // An empty own set still gets one place of room; NSSMP does not grow.
  m.SSMPST(17) = 0;
  m.SSZ(17) = 0;
  // Read after the growth above. Setting NSSMP to this value makes the store full again, so the
  // one place for the empty subset must come from another extension.
  const int32_t cap = RXINC6.DSSMP;
  KMRUN.NSSMP = cap;
  x.reserve(17, 17, e);
  EXPECT_EQ(m.SSMPST(17), cap + 1);
  EXPECT_EQ(KMRUN.NSSMP, cap);
  EXPECT_GE(RXINC6.DSSMP, cap + 1);
  EXPECT_EQ(trim_right(e), "");
}

}  // namespace
}  // namespace novek::fmtest
