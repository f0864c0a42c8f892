// The check of the model's tables against what the generated routines
// assume (subsets and their sets, the fixed size of set 24, the subset
// maps, the coefficient arrays), and the set formula of ENDWS_COMM.
#include <functional>

#include "fixture.h"
#include "generated/formulas/group.h"
#include "generated/formulas/layout.h"
#include "generated/formulas/routines.h"
#include "host/fpstatus.h"
#include "storage/names.h"

namespace novek::fmtest {
namespace {

struct Mismatch {
  const char* name;
  std::function<void()> damage;
  const char* errmes;
  const char* text;  // part of the " %% " message
};

void PrintTo(const Mismatch& m, std::ostream* os) { *os << m.name; }

void reallocate(int32_t c) {
  NOVEK.C[static_cast<size_t>(c)] = RealArray{};
  std::string e;
  SSAL1C(c, RXINC5.MMNST, RXINC5.SSZ.data(), e);
}

// Sets 2 (five elements) and 3 (two) with names, subset 1 (set 3 in set 2)
// mapping "b" and "e" to their places 2 and 5.
void name_sets_2_and_3() {
  Rxinc5& m = RXINC5;
  const char* names[] = {"a", "b", "c", "d", "e", "B", "e"};
  RXINC3.STEL.take(7);
  RXINC3.MMEL = 7;
  for (int64_t k = 1; k <= 7; ++k) RXINC3.STEL(k) = fixed(names[k - 1], 12);
  m.STELST(2) = m.STELST(3) = 'k';
  m.ELAD(2) = 1;
  m.ELAD(3) = 6;
}

// The damage reports name the Table file for the subset table, the
// Statement file (its head's counts, the maps its records make); the unit
// tests have neither file open, so the file is named by its unit.
const Mismatch kMismatches[] = {
    {"a subset of another own set", [] { RXINC5.SSLTSN(16) = 15; }, "E-Subset table not as generated",
     "is damaged: its subset 16 is set 'SET15' (number 15) in set 'SET2' (number 2), where this program's "
     "subset 16 is set 'SET16' (number 16)."},
    {"a subset of the wrong superset", [] { RXINC5.SSBGSN(21) = 2; }, "E-Subset table not as generated",
     "is damaged: its subset 21 is set 'SET19' (number 19) in set 'SET2' (number 2), where this program's "
     "subset 21 is set 'SET19' (number 19) in set 'SET16' (number 16)."},
    {"too few subsets", [] { RXINC5.NUMSS = 30; }, "E-Subset table not as generated",
     "is damaged: its head counts 30 subsets, where this program's routines use subset 31."},
    {"too few sets", [] { RXINC5.NUMST = 20; }, "E-Set table not as generated",
     "is damaged: its head counts 20 sets, where this program's routines use 25."},
    {"set 24 with three elements", [] { RXINC5.SSZ(24) = 3; }, "E-Set size not as generated",
     "Set 'SET24' (number 24) has 3 elements, but this program needs exactly 2."},
    {"a map entry outside the bigger set", [] { RXINC6.SSMP(RXINC5.SSMPST(5)) = 10; },
     "E-Subset map not as generated",
     "is damaged: its records map element 1 of subset 5, set 'SET6' (number 6) in set 'SET8' (number 8), to "
     "position 10 of 'SET8', which has 9 elements."},
    {"a map entry never made", [] { RXINC6.SSMP(RXINC5.SSMPST(3) + 2) = 0; }, "E-Subset map not as generated",
     "is damaged: its records map element 3 of subset 3, set 'SET2' (number 2) in set 'SET7' (number 7), to "
     "position 0 of 'SET7', which has 6 elements."},
    {"a map entry at the place of another element",
     [] {
       name_sets_2_and_3();
       RXINC6.SSMP(RXINC5.SSMPST(1)) = 3;
     },
     "E-Subset map not as generated",
     "is damaged: its records map element 1 of subset 1, set 'SET3' (number 3) in set 'SET2' (number 2), to "
     "position 3 of 'SET2', which holds 'c', not 'B'."},
    {"a map outside the store", [] { RXINC5.SSMPST(33) = RXINC6.DSSMP + 1; }, "E-Subset map not as generated",
     "The map of subset number 33 (set 'SET25' (number 25), 1 elements) does not lie within"},
    {"an array allocated with another size", [] {
       RXINC5.SSZ(8) = 8;
       reallocate(26);
       RXINC5.SSZ(8) = 9;
     },
     "E-Coefficient array not as generated",
     "Coefficient array C00026 has 8 elements in dimension 1 but set 'SET8' (number 8) has 9 elements."},
    {"an array not allocated", [] { NOVEK.C[98] = RealArray{}; }, "E-Coefficient array not allocated",
     "Coefficient array C00098 is not allocated."},
};

class LayoutCheck : public FormulaTest, public ::testing::WithParamInterface<Mismatch> {};

TEST_F(FormulaTest, FixtureFitsTheGeneratedRoutines) {
  std::string e = blanks(70);
  Capture cap;
  fm::check_subsets(e);
  fm::check_layout(e);
  EXPECT_EQ(trim_right(e), "") << cap.text();
  // Maps between named sets: the names compared ignoring case.
  name_sets_2_and_3();
  fm::check_layout(e);
  EXPECT_EQ(trim_right(e), "") << cap.text();
}

TEST_P(LayoutCheck, RefusesATableThatDoesNotFit) {
  GetParam().damage();
  std::string e = blanks(70);
  Capture cap;
  fm::check_layout(e);
  // The message as one line: the formatter breaks long lines.
  std::string out;
  for (char ch : cap.text()) {
    if (ch == '\n') {
      if (!out.empty() && out.back() != ' ') out += ' ';
    } else if (ch != ' ' || out.empty() || out.back() != ' ' || out.size() < 3) {
      out += ch;
    }
  }
  EXPECT_EQ(trim_right(e), GetParam().errmes) << out;
  const std::string text = GetParam().text;
  const std::string marker = text.starts_with("is damaged:") ? " %% The file on unit number " : " %% ";
  EXPECT_NE(out.find(marker), std::string::npos) << "[" << out << "]";
  EXPECT_NE(out.find(text), std::string::npos) << "[" << out << "]";
}

INSTANTIATE_TEST_SUITE_P(Tables, LayoutCheck, ::testing::ValuesIn(kMismatches), [](const auto& info) {
  std::string n;
  for (const char* p = info.param.name; *p; ++p) n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
  return n;
});

// A data phase after the preliminary step refuses the tables before the
// first formula of group 2 runs.
TEST_F(FormulaTest, NoFormulaRunsOnTablesThatDoNotFit) {
  RXINC5.SSZ(24) = 3;
  for (int32_t n = 3; n <= 24; ++n) fill_data(n);
  std::string e = blanks(70);
  Capture cap;
  M00002(run.A, e);
  const std::string out = cap.text();
  EXPECT_EQ(trim_right(e), "E-Set size not as generated");
  EXPECT_NE(out.find("(ERROR RETURN FROM ROUTINE: M00002)"), std::string::npos) << out;
  for (float v : C00026.v) EXPECT_EQ(v, 0.0f);
}

// ENDWS_COMM: a flag per element of set 6 where C00002 is positive.
class SetFormula : public FormulaTest {
 protected:
  std::string call(char flag, std::string& e) {
    const FormulaArgs F{run.RW.ECHO1, run.ZDDEF, run.NZDDEF};
    Capture cap;
    S00001(F, flag, e);
    return cap.text();
  }
};

TEST_F(SetFormula, FlagsThePositiveElementsInAPlaceOfItsOwn) {
  KMRUN.PRELIM = true;
  const int32_t n0 = KMRUN.NSSMP;
  const std::vector<int32_t> before(RXINC6.SSMP.v.begin(), RXINC6.SSMP.v.begin() + n0);
  C00002.v = {3, 0, -2, 5};
  std::string e = blanks(70);
  call('y', e);
  EXPECT_EQ(trim_right(e), "");
  EXPECT_EQ(RXINC5.SSMPST(10), n0 + 1);
  EXPECT_EQ(KMRUN.NSSMP, n0);
  ASSERT_GE(RXINC6.DSSMP, n0 + 4);
  EXPECT_EQ(std::vector<int32_t>(RXINC6.SSMP.v.begin() + n0, RXINC6.SSMP.v.begin() + n0 + 4),
            (std::vector<int32_t>{1, 0, 0, 1}));
  EXPECT_EQ(std::vector<int32_t>(RXINC6.SSMP.v.begin(), RXINC6.SSMP.v.begin() + n0), before);
  // No positive value: every flag 0, the place kept.
  C00002.v = {0, -1, 0, -7};
  call('y', e);
  EXPECT_EQ(std::vector<int32_t>(RXINC6.SSMP.v.begin() + n0, RXINC6.SSMP.v.begin() + n0 + 4),
            (std::vector<int32_t>{0, 0, 0, 0}));
  EXPECT_EQ(RXINC5.SSMPST(10), n0 + 1);
}

TEST_F(SetFormula, EmptySetStoresNothing) {
  KMRUN.PRELIM = true;
  RXINC5.SSZ(6) = 0;
  const std::vector<int32_t> before = RXINC6.SSMP.v;
  std::string e = blanks(70);
  call('y', e);
  EXPECT_EQ(trim_right(e), "");
  EXPECT_EQ(RXINC5.SSMPST(10), KMRUN.NSSMP + 1);
  EXPECT_EQ(RXINC6.SSMP.v, before);
}

TEST_F(SetFormula, SkippedStatementStillReportsEarlierProblems) {
  KMRUN.PRELIM = true;
  const int32_t place = RXINC5.SSMPST(10);
  std::string e = blanks(70);
  call('n', e);
  EXPECT_EQ(trim_right(e), "");
  EXPECT_EQ(RXINC5.SSMPST(10), place);
  host::raise_fp_flags({true, false, false, false, false});
  const std::string out = call('n', e);
  EXPECT_EQ(trim_right(e), "E-Arithmetic problem - arithmetic overflow");
  EXPECT_NE(out.find(" before calculating formula for set:"), std::string::npos) << out;
  EXPECT_NE(out.find("(ERROR RETURN FROM ROUTINE: S00001)"), std::string::npos) << out;
  EXPECT_EQ(RXINC5.SSMPST(10), place);
}

}  // namespace
}  // namespace novek::fmtest
