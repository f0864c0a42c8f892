// The submatrix frame, case by case, on one test routine whose rows are
// scripted: each row (one per element of set 1) carries the same list of
// operations (an entry, a first or later accumulating term, a guarded
// division, power or logarithm), so that each case shows one rule.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "common/capture.h"
#include "fixture.h"
#include "generated/arith.h"
#include "generated/equations/frame.h"
#include "host/fpstatus.h"

namespace novek::eqtest {
namespace {

using eq::Rows;

// The accumulating pair is first and add: first enters a term, and add merges into an entry
// already present for that column or appends a new one. The last three compute a value under a
// guard and then put it.
enum class Op { put, first, add, div, pow, log };
struct Step {
  Op op;
  int32_t col;
  double x;       // entry value, numerator, base or argument
  double y = 0;   // divisor or exponent
};

// A routine has a fixed signature with no room for test data, so the steps and the accumulate flag
// travel through these two variables. The vector pointed to must outlive the call of scripted().
const std::vector<Step>* script = nullptr;
bool accumulating = false;

// Runs the script through the real frame as a submatrix of variable 5, which is why the cases
// change VARSTA[4] and status(5, ...).
void scripted(EquationArgs& A, std::string& ERRMES) {
  eq::submatrix(A, ERRMES, {"S09999", "pm", "GCOMPRICE", 5, 4, accumulating}, [](Rows& R) {
    // Set 1 has size 2 in the fixture, so a script normally yields rows 1 and 2 with equal
    // contents; the element itself is not used.
    for ([[maybe_unused]] int32_t a : R.set(1))
      R.row([&] {
        for (const Step& s : *script) {
          auto col = [&] { return s.col; };
          switch (s.op) {
            case Op::put: R.put(s.x, col); break;
            case Op::first: R.first(s.x, col); break;
            case Op::add: R.add(s.x, col); break;
            case Op::div: R.put(R.div(s.x, s.y), col); break;
            case Op::pow: R.put(R.pow(s.x, s.y), col); break;
            case Op::log: {
              // Holds no value until R.log succeeds, so it may be read only inside the test below.
              double v;
              if (R.log(s.x, v)) R.put(v, col);
              break;
            }
          }
        }
      });
  });
}

// Rows as "row:col=value,col=value;" in hand-over order.
std::string rows_text(const Model& m) {
  // A row without entries still prints as "1:;", which keeps it distinct from no row at all, an
  // empty string. The %g format shows the sign of a negative zero, so 0 and -0 compare as
  // different texts.
  std::string t;
  for (const HandedRow& r : m.rows) {
    t += std::to_string(r.row) + ":";
    for (size_t k = 0; k < r.entries.size(); ++k) {
      char buf[64];
      std::snprintf(buf, sizeof buf, "%s%d=%g", k ? "," : "", r.entries[k].first,
                    static_cast<double>(r.entries[k].second));
      t += buf;
    }
    t += ";";
  }
  return t;
}

std::string events_text(const Model& m) {
  std::string t;
  for (const std::string& e : m.events) t += e + ";";
  return t;
}

// One scripted run and what it must leave behind. The setup runs on a freshly built Model, so it
// states only the differences from the fixture. Rows and events are compared in full, errmes as a
// prefix unless it is blank, and output as a substring; an empty output places no demand on the
// terminal text.
struct FrameCase {
  const char* name;
  std::vector<Step> steps;
  std::function<void(Model&)> setup;
  bool accumulate;
  const char* rows;     // expected rows
  const char* events;   // expected count lines and reports
  const char* errmes;   // expected start of ERRMES ("" for blank)
  const char* output;   // expected part of the terminal output ("" for none)
};

const double kNaN = std::numeric_limits<double>::quiet_NaN();

std::vector<FrameCase> frame_cases() {
  auto none = [](Model&) {};
  // Expected texts cover both rows of set 1: two entries per row give "count 4". The value 1e-50
  // is nonzero in double precision but becomes 0 in single precision, so it is dropped like a
  // plain zero, while a sum that cancels to 0 keeps its entry. Guarded divisions and powers
  // substitute 1.0, let both rows through and report once afterwards, in place of the count line.
  // A logarithm of zero stops inside the first row, so even the entry put before it is not handed
  // over.
  return {
      {"plain entries, raw mode, echo", {{Op::put, 3, 1.5}, {Op::put, 7, -2.0}},
       [](Model& m) { m.ECHO1 = 1; }, false, "1:3=1.5,7=-2;2:3=1.5,7=-2;", "count 4;", "",
       "    Submatrix for variable 'pm'"},
      {"no echo without ECHO1", {{Op::put, 3, 1.5}}, none, false, "1:3=1.5;2:3=1.5;", "", "", ""},
      {"status n: nothing at all", {{Op::put, 3, 1.5}},
       [](Model& m) { m.VARSTA[4] = 'n'; m.ECHO1 = 1; }, false, "", "", "", ""},
      {"DOEQ 0: nothing at all", {{Op::put, 3, 1.5}},
       [](Model& m) { m.DOEQ = 0; m.ECHO1 = 1; }, false, "", "", "", ""},
      {"plus and minus zero dropped, rows still handed over",
       {{Op::put, 1, 0.0}, {Op::put, 2, -0.0}, {Op::put, 3, 1e-50}}, none, false, "1:;2:;", "",
       "", ""},
      {"KEEPZ keeps exact zeros", {{Op::put, 1, 0.0}, {Op::put, 2, -0.0}},
       [](Model& m) { m.T.KEEPZ = 1; }, false, "1:1=0,2=-0;2:1=0,2=-0;", "", "", ""},
      {"NaN never stored, the closing check fails", {{Op::put, 1, kNaN}, {Op::put, 2, 4.0}},
       [](Model& m) { m.T.KEEPZ = 1; }, false, "1:2=4;2:2=4;", "", "E-Arithmetic problem",
       "invalid operation"},
      {"closure mode drops x columns, keeps n and s",
       {{Op::put, 1, 1.0}, {Op::put, 2, 2.0}, {Op::put, 3, 3.0}},
       [](Model& m) {
         m.T.CLSMOD = 1;
         m.ECHO1 = 1;
         // Column 1 keeps the fixture's 'n', so each row has one 'n' and one 's' entry once column
         // 2 is dropped. Over two rows that makes "count 2 2".
         m.status(5, 2) = 'x';
         m.status(5, 3) = 's';
       },
       false, "1:1=1,3=3;2:1=1,3=3;", "count 2 2;", "", ""},
      {"raw mode ignores the x letter", {{Op::put, 2, 2.0}},
       [](Model& m) { m.status(5, 2) = 'x'; }, false, "1:2=2;2:2=2;", "", "", ""},
      {"empty row set: no row, count 0", {{Op::put, 1, 1.0}},
       [](Model& m) { m.SSZ(1) = 0; m.ECHO1 = 1; }, false, "", "count 0;", "", ""},
      {"negative set size counts as empty", {{Op::put, 1, 1.0}},
       [](Model& m) { m.SSZ(1) = -3; }, false, "", "", "", ""},
      {"merge: a later term adds into the column",
       {{Op::first, 4, 1.25}, {Op::first, 2, 1.0}, {Op::add, 4, 0.5}, {Op::add, 6, 3.0}}, none,
       true, "1:4=1.75,2=1,6=3;2:4=1.75,2=1,6=3;", "", "", ""},
      {"cancel: a sum of 0 stays as an entry",
       {{Op::first, 4, 1.5}, {Op::add, 4, -1.5}}, none, true, "1:4=0;2:4=0;", "", "", ""},
      {"first term dropped: the later term appends",
       {{Op::first, 4, 0.0}, {Op::first, 2, 1.0}, {Op::add, 4, 0.5}}, none, true,
       "1:2=1,4=0.5;2:2=1,4=0.5;", "", "", ""},
      {"later zero term adds nothing", {{Op::first, 4, 2.0}, {Op::add, 4, 0.0}}, none, true,
       "1:4=2;2:4=2;", "", "", ""},
      {"closure: x column skipped by both terms",
       {{Op::first, 4, 2.0}, {Op::add, 4, 1.0}, {Op::add, 5, 1.0}},
       [](Model& m) { m.T.CLSMOD = 1; m.status(5, 4) = 'x'; }, true, "1:5=1;2:5=1;", "", "", ""},
      {"stale LRW from an earlier call is cleared",
       {{Op::first, 2, 1.0}, {Op::add, 4, 0.5}},
       [](Model& m) { m.LRW(4) = 99; m.ADR(4) = 1; }, true, "1:2=1,4=0.5;2:2=1,4=0.5;", "", "",
       ""},
      {"division", {{Op::div, 1, 3.0, 4.0}}, none, false, "1:1=0.75;2:1=0.75;", "", "", ""},
      {"division by zero: 1.0 substituted, reported after the rows",
       {{Op::div, 1, 3.0, -0.0}, {Op::put, 2, 2.0}}, [](Model& m) { m.ECHO1 = 1; }, false,
       "1:1=1,2=2;2:1=1,2=2;", "arith 'eq' 2;", "E-Arithmetic code 2", ""},
      {"power of a negative base, whole exponent", {{Op::pow, 1, -3.0, 2.0}}, none, false,
       "1:1=9;2:1=9;", "", "", ""},
      {"zero to a positive power is 0", {{Op::pow, 1, 0.0, 2.0}}, none, false, "1:;2:;", "", "",
       ""},
      {"zero to the power zero", {{Op::pow, 1, 0.0, 0.0}}, none, false, "1:1=1;2:1=1;",
       "arith 'eq' 11;", "E-Arithmetic code 11", ""},
      {"zero to a negative power", {{Op::pow, 1, 0.0, -1.0}}, none, false, "1:1=1;2:1=1;",
       "arith 'eq' 12;", "E-Arithmetic code 12", ""},
      {"negative base, exponent zero", {{Op::pow, 1, -2.0, 0.0}}, none, false, "1:1=1;2:1=1;",
       "arith 'eq' 13;", "E-Arithmetic code 13", ""},
      {"negative base, fractional exponent", {{Op::pow, 1, -2.0, 0.5}}, none, false,
       "1:1=1;2:1=1;", "arith 'eq' 14;", "E-Arithmetic code 14", ""},
      {"logarithm", {{Op::log, 1, std::exp(2.0)}}, none, false, "1:1=2;2:1=2;", "", "", ""},
      {"logarithm of zero stops in the first row", {{Op::put, 2, 1.0}, {Op::log, 1, 0.0}},
       [](Model& m) { m.ECHO1 = 1; }, false, "", "arith ' ' 32;", "E-Arithmetic code 32",
       "(ERROR RETURN FROM ROUTINE: S09999)"},
  };
}

class FrameCases : public ::testing::TestWithParam<FrameCase> {};

TEST_P(FrameCases, FollowTheRules) {
  const FrameCase& c = GetParam();
  // A pending floating-point problem would stop the frame before its first row, so flags left by
  // earlier code must not reach this case.
  host::read_fp_flags(true);
  Model m;
  // Has to come after construction, which sets sizes, letters and switches to the fixture's
  // values.
  c.setup(m);
  script = &c.steps;
  accumulating = c.accumulate;
  std::string ERRMES;
  testing::Capture out;
  scripted(m.args, ERRMES);
  const std::string text = out.text();
  EXPECT_EQ(rows_text(m), c.rows);
  EXPECT_EQ(events_text(m), c.events);
  if (*c.errmes == 0) {
    EXPECT_EQ(ERRMES, "");
  } else {
    EXPECT_TRUE(ERRMES.starts_with(c.errmes)) << ERRMES;
  }
  if (*c.output != 0) {
    EXPECT_NE(text.find(c.output), std::string::npos) << text;
  }
  // Each case that expects an error must also leave the routine's trace line, whatever its output
  // field says.
  if (*c.errmes != 0) {
    EXPECT_NE(text.find("(ERROR RETURN FROM ROUTINE: S09999)"), std::string::npos);
  }
  // Cases such as the NaN one raise flags themselves; later tests must not start with them.
  host::read_fp_flags(true);
}

// The generator turns each case name into a test name, where googletest accepts only letters,
// digits and underscores: "status n: nothing at all" becomes "status_n__nothing_at_all". Names
// must stay unique after this replacement.
INSTANTIATE_TEST_SUITE_P(Submatrix, FrameCases, ::testing::ValuesIn(frame_cases()),
                         [](const auto& info) {
                           std::string s;
                           // The cast is needed because isalnum is undefined for negative char
                           // values.
                           for (const char* p = info.param.name; *p; ++p)
                             s += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                           return s;
                         });

TEST(Frame, PendingProblemStopsBeforeAnyRow) {
  Model m;
  script = nullptr;
  host::FpFlags f;
  f.overflow = true;
  // Raised before the routine starts, and the script only puts an exact 1.0, so the failure can
  // come only from the frame's opening check. The message must name both the variable and the
  // equation.
  host::raise_fp_flags(f);
  std::string ERRMES;
  testing::Capture out;
  const std::vector<Step> steps = {{Op::put, 1, 1.0}};
  script = &steps;
  scripted(m.args, ERRMES);
  const std::string text = out.text();
  EXPECT_TRUE(ERRMES.starts_with("E-Arithmetic problem")) << ERRMES;
  EXPECT_NE(text.find("before calculating submatrix for variable \"pm\""), std::string::npos);
  EXPECT_NE(text.find("in equation \"GCOMPRICE\""), std::string::npos);
  EXPECT_TRUE(m.rows.empty());
}

TEST(Frame, ServiceErrorEndsTheRoutine) {
  Model m;
  const std::vector<Step> steps = {{Op::put, 1, 1.0}};
  script = &steps;
  accumulating = false;
  // Static so that the lambda can count without a capture. It is reset on the next line because it
  // keeps its value if the test is repeated in one process.
  static int calls = 0;
  calls = 0;
  eq::services().hand_over = [](EquationArgs&, int32_t, int32_t, int32_t, int32_t& n, int32_t&,
                                int32_t&, std::string& ERRMES) {
    ++calls;
    n = 0;
    ERRMES = "E-WRITE ERROR";
  };
  std::string ERRMES;
  testing::Capture out;
  scripted(m.args, ERRMES);
  // The script would give two rows; a single call shows that the error from the first ends the
  // routine.
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(ERRMES, "E-WRITE ERROR");
  EXPECT_NE(out.text().find("(ERROR RETURN FROM ROUTINE: S09999)"), std::string::npos);
}

TEST(Frame, RowLongerThanTheBufferIsAnInternalError) {
  Model m;
  // The buffers were already taken with 200 entries, so this lowers only the limit the frame sees.
  // The second entry of the first row exceeds it, and not even the part that fits may be handed
  // over.
  m.MCO = 1;
  const std::vector<Step> steps = {{Op::put, 1, 1.0}, {Op::put, 2, 1.0}};
  script = &steps;
  accumulating = false;
  std::string ERRMES;
  testing::Capture out;
  scripted(m.args, ERRMES);
  EXPECT_TRUE(ERRMES.starts_with("E-")) << ERRMES;
  EXPECT_TRUE(m.rows.empty());
}

// The divisor is rounded to single precision before it is tested: one that
// is not zero in double precision but is 0.0 in single precision divides
// nothing and is the division-by-zero code.
TEST(GuardedDivide, DivisorIsTestedAfterItsRounding) {
  struct Case {
    double num, den, quotient;
    int32_t code;
  };
  // The smallest single-precision subnormal is about 1.4e-45, so 1.0e-46 rounds to zero, and the
  // substitute 1.0 is returned even for a zero numerator. The last case shows that the rounded
  // divisor also does the dividing: 0.1 is stored as about 0.1000000015, which gives about
  // 9.99999985 instead of 10.
  const Case cases[] = {
      {3.0, 1.0e-60, 1.0, 2},   // below the smallest single-precision value
      {3.0, -1.0e-50, 1.0, 2},  // rounds to -0.0
      {0.0, 1.0e-46, 1.0, 2},   // under half the smallest subnormal
      {3.0, 0.5, 6.0, 0},
      {1.0, 0.1, 1.0 / static_cast<double>(0.1f), 0},  // the divisor as stored in single precision
  };
  for (const Case& c : cases) {
    // Starts at 0 for each case, so a code set by an earlier one cannot satisfy the check.
    int32_t code = 0;
    EXPECT_EQ(gen::guarded_divide(c.num, c.den, code), c.quotient) << c.den;
    EXPECT_EQ(code, c.code) << c.den;
  }
}

}  // namespace
}  // namespace novek::eqtest
