// Range tests of coefficient values: the operators (NaN fails them all),
// the counting and reporting limits by kind of value, what a failure does
// to the caller's flags under each setting, the element lines, and the
// range-test statements read from the Auxiliary Statement file.
#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "common/runtext.h"
#include "msframe.h"
#include "modeltables/tables.h"
#include "multistep/rangetest.h"
#include "storage/model.h"
#include "support/fixture.h"

namespace novek {
namespace {

using fixture::Rec;
using mstest::Capture;
using mstest::count_of;
using mstest::is_err;

std::array<int64_t, 7> ones() {
  std::array<int64_t, 7> a{};
  a.fill(1);
  return a;
}
std::array<int64_t, 7> ext(std::initializer_list<int64_t> v) {
  std::array<int64_t, 7> a = ones();
  size_t i = 0;
  for (int64_t x : v) a[i++] = x;
  return a;
}

class RangeTest : public mstest::MsTest {
 protected:
  // KMCUV on a one-dimensional array over set 2 (elements by number).
  std::string run1(const std::vector<float>& v, const std::string& op, const std::string& bound, char when,
                   int32_t autacc, double L, char minsfl, char rtupd, char rtini, int32_t& rangok, int32_t& contok,
                   std::string& e) {
    Capture cap;
    std::array<int32_t, 7> sets{2};
    const int64_t n = static_cast<int64_t>(v.size());
    KMCUV(op, fixture::pad(bound, 20), "VAL         ", when, ext({n}), v.data(), n, ext({n}), 1, sets, T.MMNST,
          T.ELAD, T.STELST, T.STNM, T.MMEL, T.STEL, 100, debug, autacc, L, 1.0e-6f, minsfl, rtupd, rtini, rangok,
          contok, e);
    return cap.text();
  }
};

TEST_F(RangeTest, OperatorsAtTheBoundAndNotANumber) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* op;
    float v;
    bool fails;
  } cases[] = {
      {"GE", 0.0f, false}, {"GE", -1e-30f, true}, {"GE", 2.0f, false}, {"GE", nan, true}, {"GE", inf, false},
      {"GT", 0.0f, true},  {"GT", 1e-30f, false}, {"GT", nan, true},   {"LE", 0.0f, false}, {"LE", 1e-30f, true},
      {"LE", nan, true},   {"LE", -inf, false},   {"LT", 0.0f, true},  {"LT", -1.0f, false}, {"LT", nan, true},
  };
  for (const Case& c : cases) {
    KMIRWA();
    int32_t rangok = 1, contok = 7;
    std::string e;
    std::string out = run1({c.v}, c.op, "0.0", 'u', 0, 1.0, 's', 'b', 'y', rangok, contok, e);
    SCOPED_TRACE(std::string(c.op) + " " + std::to_string(c.v));
    EXPECT_FALSE(is_err(e)) << e;
    EXPECT_EQ(warning_counters().range_count[1], c.fails ? 1 : 0);
    EXPECT_EQ(rangok, c.fails ? 0 : 1);
    EXPECT_EQ(contok, c.fails ? 7 : 1);  // without automatic accuracy a failure leaves it
    EXPECT_EQ(e.rfind("W-Updated value out of range", 0) == 0, c.fails);
    EXPECT_EQ(count_of(out, "%% Test that updated values of VAL " + std::string(c.op) + " 0.0 fails"),
              c.fails ? 1 : 0)
        << out;
  }
}

TEST_F(RangeTest, InitialValuesCountedEachReportedToTheLimit) {
  std::vector<float> v(100, -1.0f);
  int32_t rangok = 1, contok = 1;
  std::string e;
  std::string out = run1(v, "GE", "0", 's', 0, 1.0, 's', 'b', 'y', rangok, contok, e);
  EXPECT_EQ(warning_counters().range_count[0], 100);
  EXPECT_EQ(count_of(out, "Test that initial values of VAL GE 0 fails"), 5);
  EXPECT_EQ(count_of(out, "(Value is -1.0000000)"), 5);
  EXPECT_EQ(e, "W-Initial value out of range");
  EXPECT_EQ(rangok, 0);
  // A later coefficient: counted, no longer reported.
  out = run1({-2.0f, -3.0f}, "GE", "0", 's', 0, 1.0, 's', 'b', 'y', rangok, contok, e);
  EXPECT_EQ(warning_counters().range_count[0], 102);
  EXPECT_EQ(count_of(out, "Test that"), 0) << out;
}

TEST_F(RangeTest, UpdatedAndExtrapolatedValuesCountOnePerTest) {
  std::vector<float> v(100, -1.0f);
  for (char when : {'u', 'e'}) {
    KMIRWA();
    int32_t rangok = 1, contok = 1;
    std::string e;
    std::string out = run1(v, "GE", "0", when, 0, 1.0, 's', 'b', 'y', rangok, contok, e);
    EXPECT_EQ(warning_counters().range_count[when == 'u' ? 1 : 2], 1);
    EXPECT_EQ(count_of(out, " fails"), 1);
    // Debug option 76: every failing element counts and is reported.
    debug[75] = 1;
    out = run1(v, "GE", "0", when, 0, 1.0, 's', 'b', 'y', rangok, contok, e);
    debug[75] = 0;
    EXPECT_FALSE(is_err(e)) << e << out;
    EXPECT_EQ(warning_counters().range_count[when == 'u' ? 1 : 2], 101);
    EXPECT_EQ(count_of(out, " fails"), 100);
  }
}

TEST_F(RangeTest, AutomaticAccuracyReportsWithoutLimitAndNoWarningText) {
  int32_t rangok = 1, contok = 1;
  std::string e;
  for (int k = 0; k < 7; ++k) run1({-1.0f, -1.0f}, "GE", "0", 's', 1, 0.5, 's', 'b', 'y', rangok, contok, e);
  std::string out = run1({-1.0f, -1.0f}, "GE", "0", 's', 1, 0.5, 's', 'b', 'y', rangok, contok, e);
  EXPECT_EQ(count_of(out, "Test that initial values"), 2);
  EXPECT_EQ(warning_counters().range_count[0], 16);
  EXPECT_TRUE(e.empty()) << e;
}

// What a failing value does to the two flags, and the redo lines.
TEST_F(RangeTest, FailureUnderEachSetting) {
  struct Case {
    char when, rtupd, rtini;
    int32_t autacc;
    double L;
    char minsfl;
    int32_t rangok, contok;  // afterwards, from 1 and 9
    const char* line;        // a line that must appear, or ""
  } cases[] = {
      {'u', 'e', 'y', 0, 1.0, 's', 1, 9, ""},  // acted on only for extrapolated values
      {'u', 'w', 'y', 1, 0.5, 's', 1, 9, ""},
      {'u', 'u', 'y', 0, 1.0, 's', 0, 9, ""},
      {'u', 'b', 'y', 1, 0.5, 's', 0, 0, " Redoing this subinterval."},
      {'u', 'b', 'y', 1, 1.0e-6, 'c', 0, 1, "(But continuing since subinterval length is minimum.)"},
      {'u', 'b', 'y', 1, 1.0e-6, 's', 0, 0, " Redoing this subinterval."},
      {'e', 'u', 'y', 1, 0.5, 's', 1, 9, ""},
      {'e', 'e', 'y', 1, 0.5, 's', 0, 0, " (Will redo this subinterval.)"},
      {'e', 'b', 'y', 0, 1.0, 's', 0, 9, ""},
      {'s', 'b', 'w', 1, 0.5, 's', 1, 9, ""},
      {'s', 'b', 'y', 1, 0.5, 's', 0, 0, ""},
      {'s', 'b', 'y', 1, 1.0e-6, 'c', 0, 0, ""},  // initial values never continue at the minimum
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(1, c.when) + c.rtupd + c.rtini + std::to_string(c.autacc) + c.minsfl);
    int32_t rangok = 1, contok = 9;
    std::string e;
    std::string out = run1({1.0f, -1.0f}, "GE", "0", c.when, c.autacc, c.L, c.minsfl, c.rtupd, c.rtini, rangok,
                           contok, e);
    EXPECT_FALSE(is_err(e));
    EXPECT_EQ(rangok, c.rangok);
    EXPECT_EQ(contok, c.contok);
    if (*c.line) {
      EXPECT_EQ(count_of(out, c.line), 1) << out;
    }
    EXPECT_EQ(count_of(out, "Redoing") + count_of(out, "Will redo"), c.contok == 0 && c.when != 's' ? 1 : 0);
  }
  // All values pass: the continue flag is set, the range-test flag kept.
  int32_t rangok = 0, contok = 0;
  std::string e;
  run1({1.0f, 2.0f}, "GE", "0", 'u', 1, 0.5, 's', 'b', 'y', rangok, contok, e);
  EXPECT_EQ(rangok, 0);
  EXPECT_EQ(contok, 1);
}

TEST_F(RangeTest, ElementLinesNameOrNumberEachDimension) {
  // Two dimensions: REG (named) and COM (numbered); element (2, 2) fails.
  std::vector<float> v = {1, 1, 1, 1, 5, 1};
  std::array<int32_t, 7> sets{1, 2};
  int32_t rangok = 1, contok = 1;
  std::string e;
  Capture cap;
  KMCUV("LT", fixture::pad("4.5", 20), "VAL         ", 'u', ext({3, 2}), v.data(), 6, ext({3, 2}), 2, sets, T.MMNST,
        T.ELAD, T.STELST, T.STNM, T.MMEL, T.STEL, 100, debug, 0, 1.0, 1e-6f, 's', 'b', 'y', rangok, contok, e);
  const std::string out = cap.text();
  EXPECT_NE(out.find("  %% Test that updated values of VAL LT 4.5 fails\n"), std::string::npos) << out;
  EXPECT_NE(out.find("  (Value is 5.0000000)\n"), std::string::npos) << out;
  EXPECT_NE(out.find("  (quantifier number 1 of coefficient 'VAL' is 'r2')\n"), std::string::npos) << out;
  EXPECT_NE(out.find("  (quantifier number 2 of coefficient 'VAL' is element number 2 of set 'COM')\n"),
            std::string::npos)
      << out;
}

TEST_F(RangeTest, BadOperatorBoundAndShapeAreErrors) {
  std::vector<float> v = {1, 2, 3};
  std::array<int32_t, 7> sets{1};
  struct Case {
    const char* op;
    const char* bound;
    int64_t nval;
    const char* err;
  } cases[] = {
      {"EQ", "0", 3, "E-Unexpected OP"},
      {"GE", "zero", 3, "E-Not a real"},
      {"GE", "0", 2, "E-Range-test array too small"},
  };
  for (const Case& c : cases) {
    int32_t rangok = 1, contok = 1;
    std::string e;
    Capture cap;
    KMCUV(c.op, fixture::pad(c.bound, 20), "VAL         ", 'u', ext({3}), v.data(), c.nval, ext({3}), 1, sets,
          T.MMNST, T.ELAD, T.STELST, T.STNM, T.MMEL, T.STEL, 100, debug, 0, 1.0, 1e-6f, 's', 'b', 'y', rangok, contok,
          e);
    EXPECT_EQ(e, c.err);
    EXPECT_NE(cap.text().find("(ERROR RETURN FROM ROUTINE: KMCUV )"), std::string::npos);
  }
}

// Range-test statements on an Auxiliary Statement file.
class RangeStatement : public RangeTest {
 protected:
  struct Stmt {
    char when = 's';
    std::string op = "GE", bound = "0.0";
    int32_t csno = 4;
    std::vector<int32_t> sets = {3, 1};
    int32_t first = 1;
    std::string name = "VDGA";
    int32_t skip = 0;
    std::string actp = "cv";
    bool marker = true;
  };
  void write(const std::vector<Stmt>& stmts) {
    if (unit != 0) close(unit);
    std::filesystem::remove(file("rt.axs"));
    int32_t u = open_binary("rt.axs", true);
    for (const Stmt& s : stmts) {
      if (s.marker) fixture::write_marker(u, s.actp);
      Rec r;
      r.t("    ", 4).c(s.when).t(s.op, 2).t(s.bound, 20).i(s.csno).i(static_cast<int32_t>(s.sets.size()));
      for (int32_t x : s.sets) r.i(x);
      r.i(s.first).t(s.name, 12).i(s.skip);
      r.put(u);
    }
    close(u);
    unit = open_binary("rt.axs", false);
  }
  std::string call(const RealArray& a, int32_t stepct, int32_t pass, int32_t attempt, std::string& e,
                   const std::string& caller = "km", char rtini = 'y', char rtupd = 'b') {
    Capture cap;
    KMPCUV(caller, stepct, pass, attempt, unit, a, 0, cspos, T.MMNST, T.SSZ, T.SZUB, T.ELAD, T.STELST, T.STNM,
           T.MMEL, T.STEL, 0, 1.0, 1e-6f, 's', rtupd, rtini, 100, debug, rangok, contok, e);
    return cap.text();
  }
  // A 3 x 3 array over BIG (size 2 of 3) x REG: the row beyond the set's
  // size holds failing values that must never be tested.
  RealArray big() {
    RealArray a;
    a.on = true;
    a.rank = 2;
    a.ext[0] = 3;
    a.ext[1] = 3;
    a.v = {1, 2, -9, 4, 5, -9, 7, 8, -9};
    return a;
  }
  int32_t unit = 0;
  int32_t rangok = 1, contok = 0;
  std::vector<int32_t> cspos = std::vector<int32_t>(10, 0);
};

TEST_F(RangeStatement, InitialValuesTestedOnceUsingDeclaredExtents) {
  Stmt s;
  write({s, s, s});
  RealArray a = big();
  std::string e;
  std::string out = call(a, 1, 1, 1, e);
  EXPECT_FALSE(is_err(e)) << e << out;
  EXPECT_NE(out.find(" (Checking that values of 'VDGA' are in the required range.)"), std::string::npos);
  EXPECT_EQ(count_of(out, "fails"), 0) << out;
  EXPECT_EQ(contok, 1);
  // Step 2, and a later attempt: not tested, the records still consumed.
  a.v[4] = -5;
  contok = 0;
  out = call(a, 2, 1, 1, e);
  EXPECT_EQ(contok, 1);
  EXPECT_EQ(out.find("Checking"), std::string::npos);
  contok = 0;
  out = call(a, 1, 1, 2, e);
  EXPECT_EQ(contok, 1);
  EXPECT_EQ(out.find("Checking"), std::string::npos);
  // The file is used up.
  out = call(a, 1, 1, 1, e);
  EXPECT_EQ(e, "E--END OF FILE DURING READ");
  EXPECT_NE(out.find("(ERROR RETURN FROM ROUTINE: KMPCUV)"), std::string::npos);
}

TEST_F(RangeStatement, WhichTestsApply) {
  struct Case {
    char when;
    int32_t skip;
    char rtini, rtupd;
    int32_t stepct;
    bool tested;
  } cases[] = {
      {'s', 0, 'y', 'b', 1, true}, {'s', 1, 'y', 'b', 1, false}, {'s', 0, 'n', 'b', 1, false},
      {'s', 0, 'w', 'n', 1, true}, {'u', 0, 'n', 'b', 3, true},  {'u', 0, 'y', 'n', 3, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(1, c.when) + std::to_string(c.skip) + c.rtini + c.rtupd);
    Stmt s;
    s.when = c.when;
    s.skip = c.skip;
    write({s});
    KMIRWA();
    RealArray a = big();
    a.v[0] = -1;
    std::string e;
    rangok = 1;
    std::string out = call(a, c.stepct, 1, 1, e, "km", c.rtini, c.rtupd);
    EXPECT_FALSE(is_err(e)) << e;
    EXPECT_EQ(count_of(out, "fails"), c.tested ? 1 : 0) << out;
    EXPECT_EQ(warning_counters().range_count[c.when == 's' ? 0 : 1], c.tested ? 1 : 0);
    // Without automatic accuracy only the settings that act keep the flag 0.
    const bool acts = c.tested && (c.when == 's' ? c.rtini == 'y' : (c.rtupd == 'u' || c.rtupd == 'b'));
    EXPECT_EQ(rangok, acts ? 0 : 1);
  }
}

TEST_F(RangeStatement, InterpretingCallerTakesThePositionTable) {
  Stmt s;
  s.marker = false;
  s.first = 99;  // ignored for "rx"
  s.sets = {1};
  s.csno = 4;
  cspos[3] = 3;  // the coefficient's values start at position 3
  write({s});
  RealArray a;
  a.on = true;
  a.rank = 1;
  a.ext[0] = 5;
  a.v = {-1, -1, 1, 2, -3};
  std::string e;
  std::string out = call(a, 1, 1, 1, e, "rx");
  EXPECT_FALSE(is_err(e)) << e;
  EXPECT_EQ(count_of(out, "(Value is -3.0000000)"), 1) << out;
  EXPECT_NE(out.find("(quantifier number 1 of coefficient 'VDGA' is 'r3')"), std::string::npos) << out;
}

TEST_F(RangeStatement, DamagedRecordsAndUnallocatedArraysAreErrors) {
  struct Case {
    Stmt s;
    bool allocated;
    std::string caller;
    const char* err;
  };
  Stmt ok;
  Stmt badact = ok;
  badact.actp = "fm";
  Stmt badwhen = ok;
  badwhen.when = 'x';
  Stmt baddim = ok;
  baddim.sets = {1, 1, 1, 1, 1, 1, 1, 1};
  Stmt badset = ok;
  badset.sets = {3, 4};
  Stmt badfirst = ok;
  badfirst.first = 0;
  Stmt late = ok;
  late.first = 3;  // the last element would lie beyond the array
  std::vector<Case> cases = {
      {badact, true, "km", "E-Unexpected ACTP"},     {badwhen, true, "km", "E-Unexpected WHEN"},
      {ok, true, "zz", "E-Unexpected CALLER"},       {baddim, true, "km", "E-Damaged range-test record"},
      {badset, true, "km", "E-Damaged range-test record"}, {badfirst, true, "km", "E-Damaged range-test record"},
      {late, true, "km", "E-Damaged range-test record"},   {ok, false, "km", "E-Range-test array not allocated"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.err);
    write({c.s});
    RealArray a = big();
    if (!c.allocated) a = RealArray();
    std::string e;
    std::string out = call(a, 1, 1, 1, e, c.caller);
    EXPECT_EQ(e, c.err) << out;
    EXPECT_NE(out.find("(ERROR RETURN FROM ROUTINE: KMPCUV)"), std::string::npos) << out;
    // A damaged record is refused naming the Statement file.
    if (e == "E-Damaged range-test record" || e == "E-Unexpected WHEN") {
      EXPECT_NE(out.find("rt.axs'"), std::string::npos) << out;
      EXPECT_EQ(out.find("internal program error"), std::string::npos) << out;
    }
  }
  // An unallocated array stops the run even where its test would not be
  // made: an initial-values test at the second step.
  write({ok});
  RealArray none;
  std::string e;
  std::string out = call(none, 2, 1, 1, e);
  EXPECT_EQ(e, "E-Range-test array not allocated") << out;
  EXPECT_NE(out.find("its array has not been allocated."), std::string::npos) << out;
}

// The operator and the bound are refused before the test, with the texts of
// the test's own checks and the Statement file named.
TEST_F(RangeStatement, OperatorAndBoundRefusedWithTheTestsTexts) {
  struct Case {
    const char* op;
    const char* bound;
    const char* err;
  } cases[] = {
      {"EQ", "0.0", "E-Unexpected OP"},
      {"GE", "zero", "E-Not a real"},
      {"GE", "1e99", "E-Not a real"},  // beyond the single-precision range
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.err);
    Stmt s;
    s.op = c.op;
    s.bound = c.bound;
    write({s});
    RealArray a = big();
    std::string e;
    std::string out = call(a, 1, 1, 1, e);
    EXPECT_EQ(e, c.err) << out;
    EXPECT_NE(out.find("rt.axs'"), std::string::npos) << out;
    EXPECT_EQ(out.find("internal program error"), std::string::npos) << out;
  }
}

// While a driver names the coefficient whose test it has read, the record
// must be that coefficient's: its number (the driver's), its name, the
// sets of its arguments (the Table file's, so that a mismatch is a
// disagreement of the two files). Its name in another letter case is the
// same name. Without a driver's coefficient the record is taken as it
// stands.
TEST_F(RangeStatement, RecordOfAnotherCoefficientIsRefusedWhileTheDriverNamesOne) {
  // Coefficient 4 VDGA over sets 3 and 1.
  ModelTables tables;
  tables.allocate();
  tables.NUMCS = 4;
  tables.CSNM[3] = fixture::pad("VDGA", 12);
  tables.CNIN[3] = 2;
  tables.CSTNPS[3] = 1;
  tables.CSTN[0] = 3;
  tables.CSTN[1] = 1;
  Stmt ok;
  Stmt number = ok, name = ok, sets = ok, fewer = ok, lower = ok;
  number.csno = 3;
  name.name = "VDGB";
  sets.sets = {3, 3};
  fewer.sets = {3};
  lower.name = "vdga";
  {
    write({ok, lower});
    RealArray a = big();
    std::string e;
    const RangeTestOf of(tables, 4);
    std::string out = call(a, 1, 1, 1, e);
    out += call(a, 1, 1, 1, e);
    EXPECT_FALSE(is_err(e)) << "the name in lower case: " << e << out;
  }
  struct Case {
    const char* what;
    Stmt s;
    const char* message;
  } cases[] = {
      {"number", number, "is damaged: the range test of 'VDGA' in it names coefficient number 3, not 4"},
      {"name", name,
       "disagree: the range test of coefficient 4 of the Statement file names it 'VDGB', where entry 4 of the "
       "Table file's table 'CSNM' holds 'VDGA'"},
      {"sets", sets,
       "disagree: the range test of coefficient 4 of the Statement file runs its argument 2 over set 3, where "
       "entry 2 of the Table file's table 'CSTN' holds '1'"},
      {"count", fewer,
       "disagree: the range test of coefficient 4 of the Statement file gives it the argument count 1, where "
       "entry 4 of the Table file's table 'CNIN' holds '2'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    write({ok, c.s, c.s});
    RealArray a = big();
    std::string e;
    {
      const RangeTestOf of(tables, 4);
      std::string out = call(a, 1, 1, 1, e);
      ASSERT_FALSE(is_err(e)) << e << out;
      out = call(a, 1, 1, 1, e);
      EXPECT_EQ(e, "E-Damaged range-test record") << out;
      EXPECT_NE(novek::testing::unwrapped(out).find(c.message), std::string::npos) << out;
      EXPECT_NE(out.find("rt.axs'"), std::string::npos) << out;
    }
    e.clear();
    const std::string out = call(a, 1, 1, 1, e);
    EXPECT_FALSE(is_err(e)) << "taken as it stands without a driver's coefficient: " << e << out;
  }
}

// The check before the run computes reads each statement as the test does
// and refuses what the test refuses, at the step the test is made, but
// tests no value, writes nothing and changes no flag.
TEST_F(RangeStatement, CheckRefusesWhatTheTestRefusesAndTestsNothing) {
  Stmt ok, late = ok, skipped = ok, when = ok, op = ok, dims = ok;
  late.first = 3;  // the last element would lie beyond the array
  skipped = late;
  skipped.skip = 1;  // a test not made: where it would lie is not looked at
  when.when = 'x';
  op.op = "EQ";
  dims.sets = {1, 1, 1, 1, 1, 1, 1, 1};
  struct Case {
    const char* what;
    Stmt s;
    bool allocated;
    const char* err;  // "" accepted
  } cases[] = {
      {"values that fail", ok, true, ""},
      {"first position beyond the array", late, true, "E-Damaged range-test record"},
      {"beyond, for a test not made", skipped, true, ""},
      {"array not allocated", ok, false, "E-Range-test array not allocated"},
      {"WHEN", when, true, "E-Unexpected WHEN"},
      {"operator", op, true, "E-Unexpected OP"},
      {"dimensions", dims, true, "E-Damaged range-test record"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RealArray a = big();
    a.v[0] = -1;  // fails "GE 0.0"
    if (!c.allocated) a = RealArray();
    // The test itself.
    write({c.s});
    KMIRWA();
    rangok = 1;
    std::string e;
    const std::string tested = call(a, 1, 1, 1, e);
    EXPECT_EQ(is_err(e) ? e : std::string(), c.err) << tested;
    // The check, the same record followed by the next.
    write({c.s, ok});
    KMIRWA();
    rangok = 1;
    contok = 7;
    std::string f;
    std::string out;
    {
      Capture cap;
      check_range_test("km", 1, 1, 1, unit, a.allocated(), a.count(), a.data(), cspos, T.MMNST, T.SSZ, T.SZUB,
                       T.ELAD, T.STELST, T.STNM, 'b', 'y', f);
      out = cap.text();
    }
    EXPECT_EQ(is_err(f) ? f : std::string(), c.err) << out;
    if (*c.err != 0) {
      EXPECT_NE(out.find("(ERROR RETURN FROM ROUTINE: KMPCUV)"), std::string::npos) << out;
      continue;
    }
    EXPECT_EQ(out, "") << "a check writes nothing";
    EXPECT_EQ(warning_counters().range_count[0], 0);
    EXPECT_EQ(rangok, 1);
    EXPECT_EQ(contok, 7);
    // The next statement is read from where the check left the file.
    e.clear();
    call(a, 1, 1, 1, e);
    EXPECT_FALSE(is_err(e)) << e;
  }
}

TEST_F(RangeStatement, ShortRecordIsAReadError) {
  int32_t u = open_binary("rt.axs", true);
  fixture::write_marker(u, "cv");
  Rec().t("    ", 4).c('s').t("GE", 2).t("0", 20).i(4).i(2).i(1).put(u);  // stops after one set number
  close(u);
  unit = open_binary("rt.axs", false);
  RealArray a = big();
  std::string e;
  std::string out = call(a, 1, 1, 1, e);
  EXPECT_EQ(e, "E--READ ERROR");
}

}  // namespace
}  // namespace novek
