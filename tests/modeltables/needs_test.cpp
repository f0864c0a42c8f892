// The check that the Table file's marks have the run compute or keep every
// coefficient that the backsolves, the updates, the Data Work file and the
// interpreted submatrices read, on the tiny model.
#include "modeltables/needs.h"
#include "common/runtext.h"
#include "mttest.h"

namespace novek::mttest {
namespace {

using By = CoefficientUse::By;

// The tiny model: coefficients 1 V1 (marked "y"), 2 V2, 3 NT (an integer
// read once, at the preliminary and the first step), 4 V3, the others not
// needed. Statements: 5 READ NT, 6 a set of NT, 7 READ V1, 8 V2 from V1,
// 9 an assertion on V2 (not tested here), 10 a WRITE of V2, 11 a DISPLAY
// of V1, 12 V3 from V2. Variables: 1 p (submatrices of V1, V2: entries 1 and 2 of CSMV), 2 q
// (V1: entry 3), 3 x (none).
class NeedsTest : public ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    read_tables(fixture::tiny_model());
  }
  static StepSettings first_step() {
    StepSettings s;
    s.KSTEPA = s.KMSTSL = s.KSUBIN = 1;
    s.DOWR = s.DODS = s.DOSIM = s.DOEQ = true;
    s.CAPDS = s.CAPWR = true;
    s.NIGMOD = 12;
    return s;
  }
};

RunSteps one_step() {
  RunSteps k;
  k.first_data = k.first_equations = k.backsolves = k.updates = true;
  return k;
}
RunSteps several_steps() {
  RunSteps k = one_step();
  k.later_data = k.later_equations = k.data_work = true;
  return k;
}
// Only the first step from the BCV file, as in a run from an existing
// Equations file and BCV file of one step.
RunSteps from_bcv() {
  RunSteps k;
  k.backsolves = k.updates = k.from_bcv = true;
  return k;
}
// A run of several steps from an existing Equations file and BCV file:
// its first step takes its values from the BCV file, the later ones carry
// out their data statements.
RunSteps several_from_bcv() {
  RunSteps k = from_bcv();
  k.first_from_bcv = k.later_data = k.later_equations = true;
  return k;
}
RunSteps midpoint_from_bcv() {
  RunSteps k = from_bcv();
  k.data_work = true;
  return k;
}

CoefficientUse use(int32_t k, By by, int32_t v = 0) {
  switch (by) {
    case By::backsolve: return {k, by, 0, "S9", "x"};
    case By::update: return {k, by, 0, "S8", "V"};
    case By::submatrix: return {k, by, v, "", "E1"};
    default: return {k, by, 0, "", ""};
  }
}

struct Case {
  const char* name;
  CoefficientUse use;
  RunSteps steps;
  std::string csnu;   // the Table file's letters for coefficients 1 to 4
  const char* refusal;  // what the refusal says after "is damaged: ", or "" when the run goes on
  char range = 'n';
  std::string varsta = "yyy";
};

// A coefficient is met where the marks have the run compute it at each
// step that reads it (its formula's list, the submatrices' CSMV, a WRITE,
// the range-tested letters, CSNU) and, where a step takes its values from
// the BCV file, where CSNU carries it there.
TEST_F(NeedsTest, EachReadCoefficientIsComputedOrKeptWhereItIsRead) {
  const std::vector<Case> cases = {
      {"V3 read by a backsolve, needed by nothing", use(4, By::backsolve), one_step(), "ynnn",
       "entry 4 of its table 'CSNU' holds 'n', so nothing has the run compute the coefficient 'V3' at its first "
       "step, where the backsolve of the variable 'x' (S9) reads it"},
      {"V3 marked", use(4, By::backsolve), several_steps(), "ynny", ""},
      {"V3 marked, from the BCV file", use(4, By::backsolve), from_bcv(), "ynny", ""},
      // V2 is computed at the first step for the submatrices of p and the
      // WRITE, at no later step and it is not on the BCV file.
      {"V2 of the first step", use(2, By::update), one_step(), "ynnn", ""},
      {"V2 after the first step", use(2, By::update), several_steps(), "ynnn",
       "entry 2 of its table 'CSNU' holds 'n', so nothing has the run compute the coefficient 'V2' at the steps "
       "after its first, where the update of 'V' (S8) reads it"},
      {"V2 from the BCV file", use(2, By::update_write), from_bcv(), "ynnn",
       "entry 2 of its table 'CSNU' holds 'n', so the BCV file does not carry the coefficient 'V2', from which the "
       "steps that skip their data statements take what the update's write of it to the updated data reads"},
      // Without the submatrices and the WRITE only the range-tested
      // letters of the Table file (V2 "y") have V2 computed.
      {"V2 range-tested", use(2, By::backsolve), one_step(), "ynnn", "", 'y', "nnn"},
      {"V2 not range-tested", use(2, By::backsolve), one_step(), "ynnn",
       "entry 2 of its table 'CSNU' holds 'n', so nothing has the run compute the coefficient 'V2' at its first "
       "step, where the backsolve of the variable 'x' (S9) reads it",
       'n', "nnn"},
      // NT is read once, at the preliminary and the first step, and keeps
      // its value; the BCV file carries it only when marked.
      {"NT kept", use(3, By::update_write), several_steps(), "ynnn", ""},
      {"NT off the BCV file", use(3, By::update_write), from_bcv(), "ynnn",
       "entry 3 of its table 'CSNU' holds 'n', so the BCV file does not carry the coefficient 'NT'"},
      // Taken from an existing BCV file at the first step, NT keeps those
      // values at the later steps, which never read it again; off the BCV
      // file, the refusal names the mapping marks that keep it from being
      // read again.
      {"NT kept from the BCV file", use(3, By::update), several_from_bcv(), "ynyn", ""},
      {"NT kept from the BCV file for a submatrix", use(3, By::submatrix, 3), several_from_bcv(), "ynyn", ""},
      {"NT neither on the BCV file nor read later", use(3, By::update), several_from_bcv(), "ynnn",
       "entry 3 of its table 'CSNU' holds 'n', and entry 3 of its tables 'CSMD' and 'CSMC' holds 1 and 1, which "
       "keep the values of the first step for the steps after it, so nothing has the run compute the coefficient "
       "'NT' at the steps after its first, where the update of 'V' (S8) reads it"},
      // V1, read again at every step, is not kept from the BCV file.
      {"V1 read again at the later steps", use(1, By::update), several_from_bcv(), "ynnn", ""},
      // A submatrix of q reads V2, which only p's entries of CSMV list: at
      // a later step q's submatrices may be needed without p's.
      {"V2 in q's submatrix, first step", use(2, By::submatrix, 2), one_step(), "ynnn", ""},
      {"V2 in q's submatrix, later steps", use(2, By::submatrix, 2), several_steps(), "ynnn",
       "entry 2 of its table 'CSNU' holds 'n' and entry 3 of its table 'CSMV', the variable's, does not list it, so "
       "nothing has the run compute the coefficient 'V2' at the steps after its first, where an interpreted "
       "submatrix of the variable 'q' in the equation 'E1' reads it"},
      {"V2 marked in q's submatrix", use(2, By::submatrix, 2), several_steps(), "yynn", ""},
      {"V2 in p's submatrix", use(2, By::submatrix, 1), several_steps(), "ynnn", ""},
      {"V3 in x's submatrix", use(4, By::submatrix, 3), one_step(), "ynnn",
       "entry 4 of its table 'CSNU' holds 'n' and its table 'CSMV' lists no coefficient for the variable (entry 3 "
       "of its table 'NCSV' holds 0), so nothing has the run compute the coefficient 'V3' at its first step"},
      {"V2 on the Data Work file", use(2, By::data_work), midpoint_from_bcv(), "ynnn",
       "the steps that skip their data statements take what the Data Work file (entry 2 of its table 'DWKP' puts "
       "it there) reads"},
      // Any letter but "y" is "not needed".
      {"V3 marked blank", use(4, By::backsolve), one_step(), "ynn ", "entry 4 of its table 'CSNU' holds ' ', so"},
      // A number beyond the tables names nothing of these files.
      {"beyond the tables", use(9, By::backsolve), several_steps(), "ynnn", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (size_t k = 0; k < 4; ++k) T.CSNU[k] = c.csnu[k];
    StepSettings first = first_step();
    first.RANGE = c.range;
    if (c.varsta == "nnn") first.DOWR = false;
    const std::string doig(RXINC5.DOIG.v.begin(), RXINC5.DOIG.v.begin() + RXINC5.NUMIG);
    const std::string csrc = T.CSRC;
    std::string e;
    Capture cap;
    const bool met = needed_coefficients_marked(axt, first, c.varsta, c.steps, {c.use}, T, e);
    const std::string out = cap.text();
    // The tables the steps use are left as they were.
    EXPECT_EQ(std::string(RXINC5.DOIG.v.begin(), RXINC5.DOIG.v.begin() + RXINC5.NUMIG), doig);
    EXPECT_EQ(T.CSRC, csrc);
    if (*c.refusal == 0) {
      EXPECT_TRUE(met) << out;
      EXPECT_EQ(e, "");
      continue;
    }
    EXPECT_FALSE(met);
    EXPECT_EQ(e, kNotMarked);
    const std::string said = testing::unwrapped(out);
    EXPECT_NE(said.find("model.axt' is damaged: "), std::string::npos) << said;
    EXPECT_NE(said.find(c.refusal), std::string::npos) << said;
  }
}

}  // namespace
}  // namespace novek::mttest
