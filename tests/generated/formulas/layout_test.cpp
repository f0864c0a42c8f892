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

const Mismatch kMismatches[] = {
    {"a subset of another own set", [] { RXINC5.SSLTSN(16) = 15; }, "E-Subset table not as generated",
     "Subset number 16 is set 'SET15' (number 15) in set 'SET2' (number 2) in the Auxiliary Table file, but "
     "this program needs set 'SET16' (number 16)."},
    {"a subset of the wrong superset", [] { RXINC5.SSBGSN(21) = 2; }, "E-Subset table not as generated",
     "Subset number 21 is set 'SET19' (number 19) in set 'SET2' (number 2) in the Auxiliary Table file, but "
     "this program needs set 'SET19' (number 19) in set 'SET16' (number 16)."},
    {"too few subsets", [] { RXINC5.NUMSS = 30; }, "E-Subset table not as generated",
     "The model has 30 subsets; this program needs subset number 31."},
    {"too few sets", [] { RXINC5.NUMST = 20; }, "E-Set table not as generated",
     "The model has 20 sets; this program needs 25."},
    {"set 24 with three elements", [] { RXINC5.SSZ(24) = 3; }, "E-Set size not as generated",
     "Set 'SET24' (number 24) has 3 elements, but this program needs exactly 2."},
    {"a map entry outside the bigger set", [] { RXINC6.SSMP(RXINC5.SSMPST(5)) = 10; },
     "E-Subset map not as generated",
     "Element 1 of subset number 5 maps to position 10 of set 'SET8' (number 8), which has 9 elements."},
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
  EXPECT_NE(out.find(std::string(" %% ") + GetParam().text), std::string::npos) << "[" << out << "]";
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
