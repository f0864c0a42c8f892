// Interpreted submatrices read from description records: the entries they
// give (checked against values worked out by hand from the descriptions),
// the records they consume, and the descriptions they refuse.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/runtext.h"
#include "common/tempdir.h"
#include "host/hostfile.h"
#include "linsys/interp.h"
#include "linsys/support.h"
#include "linsys/system_fixture.h"
#include "modules/stores.h"

namespace novek {
namespace {

using test::Capture;
using test::errmes;
using test::SmallSystem;
using test::trimmed;

constexpr int kAxs = 63;
constexpr int kOverflow = 64;

// One description as the translator writes it.
struct Desc {
  char sign = '+';
  std::string kind = "cn";
  std::string text = "1.0";
  std::vector<int32_t> rowsets, innersets;
  std::string var = "x";
  std::vector<int32_t> vref, vset;
  std::vector<int32_t> cref, cset;
  int32_t nall_extra = 0;  // breaks NALL = N1 + N2
};

// A term of VAR at the row's own element: one row index over set 1, the
// variable's one argument bound to it.
Desc at_the_row(const char* var = "x") {
  Desc d;
  d.var = var;
  d.rowsets = {1};
  d.vref = {1};
  d.vset = {1};
  return d;
}

class Bytes {
 public:
  void text(const std::string& s, size_t n) {
    std::string t = s;
    t.resize(n, ' ');
    b_.insert(b_.end(), t.begin(), t.end());
  }
  void i4(int32_t v) {
    unsigned char c[4];
    std::memcpy(c, &v, 4);
    b_.insert(b_.end(), c, c + 4);
  }
  void list(const std::vector<int32_t>& v) {
    for (int32_t x : v) i4(x);
  }
  const std::vector<unsigned char>& bytes() const { return b_; }

 private:
  std::vector<unsigned char> b_;
};

void write_bytes(int unit, const Bytes& b) {
  ASSERT_EQ(host::write_record(unit, {{b.bytes().data(), b.bytes().size()}}), 0);
}

void write_desc(int unit, const Desc& d, const char* marker = "sf") {
  Bytes m;
  m.text("    ", 4);
  m.text(marker, 2);
  write_bytes(unit, m);
  Bytes r;
  r.text("    ", 4);
  r.text(std::string(1, d.sign), 1);
  r.text(d.kind, 2);
  r.i4(static_cast<int32_t>(d.text.size()));
  r.text(d.text, 20);
  r.text("", 20);
  r.i4(static_cast<int32_t>(d.rowsets.size()));
  r.i4(static_cast<int32_t>(d.innersets.size()));
  r.i4(static_cast<int32_t>(d.rowsets.size() + d.innersets.size()) + d.nall_extra);
  r.list(d.rowsets);
  r.list(d.innersets);
  r.i4(0);
  r.text(d.var, 15);
  r.i4(static_cast<int32_t>(d.vref.size()));
  r.list(d.vref);
  r.list(d.vset);
  r.i4(static_cast<int32_t>(d.cref.size()));
  r.list(d.cref);
  r.list(d.cset);
  write_bytes(unit, r);
}

// Sets: 1 of size 3, 2 of size 4, 3 of size 2.
const std::vector<int32_t> kSsz = {3, 4, 2};

struct InterpTest : ::testing::Test {
  void SetUp() override {
    test::start_terminal_only();
    host::close_all_units();
    ASSERT_TRUE(test::open_work(kAxs, dir.file("model.axs")));
    ASSERT_TRUE(test::open_work(kOverflow, dir.file("ovf.e2k")));
  }
  void TearDown() override { host::close_all_units(); }

  // Writes the descriptions, rewinds, and runs the calls against a system.
  std::string run(const std::vector<Desc>& descs, SmallSystem& s,
                  const std::vector<InterpretedCall>& calls, std::string& e, int32_t doeq = 1,
                  int32_t echo = 0) {
    for (const Desc& d : descs) write_desc(kAxs, d);
    host::rewind_unit(kAxs);
    s.t.OVFUN = kOverflow;
    InterpretedContext c;
    c.AXSUN = kAxs;
    c.MMNST = 3;
    c.SSZ = kSsz.data();
    c.DOEQ = doeq;
    c.ECHO1 = echo;
    c.target = &s.t;
    if (!stel.empty()) {
      c.STELST = stelst.data();
      c.ELAD = elad.data();
      c.STEL = stel.data();
      c.MMEL = static_cast<int64_t>(stel.size());
    }
    Capture cap;
    for (const InterpretedCall& call : calls) {
      KMCSM2(c, call, e);
      if (is_error(e)) break;
    }
    return cap.text();
  }

  novek::testing::TempDir dir;
  // The sets' element names, when a test gives them: the letters, the
  // first positions in STEL and the names.
  std::string stelst;
  std::vector<int32_t> elad;
  std::vector<std::string> stel;
};

InterpretedCall call_for(const char* var, int32_t vcsz, int32_t eqsz, int32_t rowofs = 0,
                         int32_t colofs = 0) {
  InterpretedCall c;
  c.VARNAM = var;
  c.VCSZ = vcsz;
  c.EQSZ = eqsz;
  c.ROWOFS = rowofs;
  c.COLOFS = colofs;
  return c;
}

// The stored triplets in storage order.
std::vector<std::tuple<int32_t, int32_t, float>> triplets(const SmallSystem& s) {
  std::vector<std::tuple<int32_t, int32_t, float>> v;
  for (int32_t i = 0; i < s.eqnz; ++i) {
    v.emplace_back(s.eqrow[static_cast<size_t>(i)], s.eqcol[static_cast<size_t>(i)],
                   s.eqcoef[static_cast<size_t>(i)]);
  }
  return v;
}

TEST_F(InterpTest, NegativeConstantOnTheDiagonalBlock) {
  // Equation over set 1 (size 3), variable over set 1 bound to row index 1.
  Desc d = at_the_row();
  d.sign = '-';
  for (int32_t clsmod = 0; clsmod <= 1; ++clsmod) {
    host::close_unit(kAxs, false);
    ASSERT_TRUE(test::open_work(kAxs, dir.file("model" + std::to_string(clsmod) + ".axs")));
    SmallSystem s(5, "xnnnx", 10);  // the variable's columns are 2..4
    s.t.CLSMOD = clsmod;
    std::string e = errmes();
    run({d}, s, {call_for("x", 3, 3, 2, 1)}, e);
    ASSERT_EQ(trimmed(e), "");
    // Rows ROWOFS + 1..3, columns COLOFS + 1..3 (mapped to 1..3 in closure mode).
    const int32_t shift = clsmod ? -1 : 0;
    std::vector<std::tuple<int32_t, int32_t, float>> want = {
        {3, 2 + shift, -1.0f}, {4, 3 + shift, -1.0f}, {5, 4 + shift, -1.0f}};
    EXPECT_EQ(triplets(s), want) << clsmod;
  }
}

// The variable a description is for is the one the equations expect here
// whatever the letter case of its name; another variable is a mismatch of
// the Statement file's description and the Table file's name of the
// variable, either of which may be damaged: both files named, with the
// entry of each.
TEST_F(InterpTest, TheVariableOfADescriptionIsNamedByOneRule) {
  Desc d = at_the_row("X");
  {
    SmallSystem s(3, "nnn", 10);
    s.t.CLSMOD = 0;
    std::string e = errmes();
    const std::string out = run({d}, s, {call_for("x", 3, 3)}, e);
    ASSERT_EQ(trimmed(e), "") << out;
    EXPECT_EQ(s.eqnz, 3);
  }
  host::close_all_units();
  ASSERT_TRUE(test::open_work(kAxs, dir.file("other.axs")));
  ASSERT_TRUE(test::open_work(kOverflow, dir.file("other.e2k")));
  d.var = "y";
  InterpretedCall c = call_for("x", 3, 3);
  c.VARNO = 7;
  SmallSystem s(3, "nnn", 10);
  s.t.CLSMOD = 0;
  std::string e = errmes();
  const std::string out = run({d}, s, {c}, e);
  EXPECT_EQ(trimmed(e), "E-Interpreted submatrices out of step");
  const std::string shown = novek::testing::unwrapped(out);
  EXPECT_NE(shown.find("The Auxiliary Statement file '" + dir.file("other.axs") + "' and the Auxiliary Table file"),
            std::string::npos)
      << out;
  EXPECT_NE(shown.find(" disagree: the next interpreted submatrix of the Statement file is for variable 'y', where "
                       "entry 7 of the Table file's table 'VCNM' holds 'x', the variable the equations expect here."),
            std::string::npos)
      << out;
}

TEST_F(InterpTest, CoefficientValuesFollowTheirIndices) {
  // Coefficient C(i, k) = 1 + i + 10 k over sets 1 (3) and 2 (4); equation
  // over set 1, one inner index over set 2; variable V(k) over set 2 bound to
  // the inner index: row i holds C(i, k) in column k.
  std::vector<float> coef(12);
  for (int32_t i = 1; i <= 3; ++i) {
    for (int32_t k = 1; k <= 4; ++k) coef[static_cast<size_t>(i - 1 + 3 * (k - 1))] = 1 + i + 10.0f * k;
  }
  Desc d;
  d.kind = "cf";
  d.sign = '-';
  d.rowsets = {1};
  d.innersets = {2};
  d.var = "v";
  d.vref = {5};
  d.vset = {2};
  d.cref = {1, 5};
  d.cset = {1, 2};
  SmallSystem s(3, "nnnn", 20);
  s.t.CLSMOD = 0;
  InterpretedCall c = call_for("v", 4, 3);
  c.CFEXT = {3, 4, 1, 1, 1, 1, 1};
  c.COEF = coef.data();
  std::string e = errmes();
  run({d}, s, {c}, e);
  ASSERT_EQ(trimmed(e), "");
  std::vector<std::tuple<int32_t, int32_t, float>> want;
  for (int32_t i = 1; i <= 3; ++i) {
    for (int32_t k = 1; k <= 4; ++k) want.emplace_back(i, k, -(1 + i + 10.0f * k));
  }
  EXPECT_EQ(triplets(s), want);
}

// The coefficient's extents come from the driver: an argument the
// description does not index (NC 1 of a 3 x 2 coefficient) takes its first
// element. Row i holds C(i, 1) = 1 + i + 10 on the diagonal.
TEST_F(InterpTest, CoefficientArgumentsNotIndexedTakeTheirFirstElement) {
  std::vector<float> coef(6);
  for (int32_t i = 1; i <= 3; ++i) {
    for (int32_t k = 1; k <= 2; ++k) coef[static_cast<size_t>(i - 1 + 3 * (k - 1))] = 1 + i + 10.0f * k;
  }
  Desc d = at_the_row();
  d.kind = "cf";
  d.cref = {1};
  d.cset = {1};
  SmallSystem s(3, "nnn", 10);
  s.t.CLSMOD = 0;
  InterpretedCall c = call_for("x", 3, 3);
  c.CFEXT = {3, 2, 1, 1, 1, 1, 1};
  c.COEF = coef.data();
  std::string e = errmes();
  run({d}, s, {c}, e);
  ASSERT_EQ(trimmed(e), "");
  const std::vector<std::tuple<int32_t, int32_t, float>> want = {{1, 1, 12.0f}, {2, 2, 13.0f}, {3, 3, 14.0f}};
  EXPECT_EQ(triplets(s), want);
}

TEST_F(InterpTest, RowsComeOutWithTheLastListedRowIndexFastest) {
  // Row indices over sets 3 (2) then 1 (3): 6 rows, the second listed
  // (set 1) varying fastest. Variable W(a, b) over sets 1, 3 bound to row
  // indices 2 and 1; coefficient fixed at element 2 of its second argument.
  std::vector<float> coef(6);
  for (int32_t a = 1; a <= 3; ++a) {
    for (int32_t b = 1; b <= 2; ++b) coef[static_cast<size_t>(a - 1 + 3 * (b - 1))] = 1 + a + 10.0f * b;
  }
  Desc d;
  d.kind = "cf";
  d.rowsets = {3, 1};
  d.var = "w";
  d.vref = {2, 1};
  d.vset = {1, 3};
  d.cref = {2, -2};
  d.cset = {1, 3};
  SmallSystem s(6, "nnnnnn", 20);
  s.t.CLSMOD = 0;
  InterpretedCall c = call_for("w", 6, 6);
  c.CFEXT = {3, 2, 1, 1, 1, 1, 1};
  c.COEF = coef.data();
  std::string e = errmes();
  run({d}, s, {c}, e);
  ASSERT_EQ(trimmed(e), "");
  // Row r = (e1 - 1) * 3 + e2; column = e2 + 3 (e1 - 1); value C(e2, 2).
  std::vector<std::tuple<int32_t, int32_t, float>> want;
  for (int32_t e1 = 1; e1 <= 2; ++e1) {
    for (int32_t e2 = 1; e2 <= 3; ++e2) {
      want.emplace_back((e1 - 1) * 3 + e2, e2 + 3 * (e1 - 1), 1 + e2 + 20.0f);
    }
  }
  EXPECT_EQ(triplets(s), want);
}

TEST_F(InterpTest, FixedVariableArgumentRepeatsTheColumnPerInnerPass) {
  // One row (scalar equation), inner index over set 3 (2); variable over set
  // 2 fixed at element 3: the same column twice, each its own triplet.
  Desc d;
  d.text = "2.5";
  d.innersets = {3};
  d.vref = {-3};
  d.vset = {2};
  SmallSystem s(1, "nnnn", 10);
  s.t.CLSMOD = 0;
  std::string e = errmes();
  run({d}, s, {call_for("x", 4, 1)}, e);
  ASSERT_EQ(trimmed(e), "");
  std::vector<std::tuple<int32_t, int32_t, float>> want = {{1, 3, 2.5f}, {1, 3, 2.5f}};
  EXPECT_EQ(triplets(s), want);
}

TEST_F(InterpTest, ShockedColumnsAddToTheRightHandSidesWithTheirOwnRules) {
  // Closure mode, variable of size 3 over set 1 on columns 1..3 with letters
  // n s s; the step shocks are 1.125, 1.25, 1.375 (fixture), step counter 1
  // with two passes builds plane 2 (shocks 11, 12, 13).
  Desc d = at_the_row();
  d.text = "4";
  SmallSystem s(3, "nss", 10);
  s.t.NPASS = 2;
  s.t.KSTEPA = 7;  // KMCSM2 goes by the step counter, not KSTEPA
  s.t.STRHS = 1;
  s.xshock[2] = 0.0f;  // an entry of a column without step shock is not recorded
  ASSERT_TRUE(test::open_work(65, dir.file("shock.ewk")));
  s.t.EWKUN = 65;
  std::string e = errmes();
  std::string out = run({d}, s, {call_for("x", 3, 3)}, e, 1, 1);
  ASSERT_EQ(trimmed(e), "");
  EXPECT_EQ(s.eqnz, 1);
  EXPECT_EQ(s.rhs(2, 0), 5.0f);
  EXPECT_EQ(s.rhs(3, 0), 0.0f);
  EXPECT_EQ(s.sol(2, 0, 2), 48.0f);
  EXPECT_EQ(s.sol(3, 0, 2), 52.0f);
  std::vector<std::tuple<float, int32_t, int32_t>> rec = {{4.0f, 2, 2}};
  EXPECT_EQ(test::read_triplets(65), rec);
  EXPECT_EQ(test::rtrim_lines(out),
            "     Submatrix for variable 'x'\n"
            "     (There are 1 nonzeros on the LHS and 2 corresponding to shocks.)\n");
}

TEST_F(InterpTest, SkippedCallsConsumeTheirRecordsAndStoreNothing) {
  Desc a = at_the_row("a");
  Desc b = a;
  b.var = "b";
  b.text = "3";
  SmallSystem s(3, "nnnnnn", 10);
  s.t.CLSMOD = 0;
  InterpretedCall skipped = call_for("a", 3, 3);
  skipped.VARSTA = 'n';
  std::string e = errmes();
  std::string out = run({a, b}, s, {skipped, call_for("b", 3, 3, 0, 3)}, e, 1, 1);
  ASSERT_EQ(trimmed(e), "");
  std::vector<std::tuple<int32_t, int32_t, float>> want = {{1, 4, 3.0f}, {2, 5, 3.0f}, {3, 6, 3.0f}};
  EXPECT_EQ(triplets(s), want);
  EXPECT_EQ(out.find("'a'"), std::string::npos) << out;
  // With DOEQ off nothing is stored either, and the file still moves on.
  host::close_all_units();
  ASSERT_TRUE(test::open_work(kAxs, dir.file("second.axs")));
  ASSERT_TRUE(test::open_work(kOverflow, dir.file("second.e2k")));
  SmallSystem s2(3, "nnnnnn", 10);
  e = errmes();
  out = run({a, b}, s2, {call_for("a", 3, 3), call_for("b", 3, 3)}, e, 0, 1);
  EXPECT_EQ(trimmed(e), "");
  EXPECT_EQ(s2.eqnz, 0);
  EXPECT_EQ(out, "");
}

TEST_F(InterpTest, DescriptionsThatDoNotFitTheCallAreRefused) {
  const Desc good = at_the_row();
  struct Case {
    const char* what;
    Desc d;
    InterpretedCall call;
    const char* marker;
    const char* error;
    const char* shown = "";  // of the refusal, where it says more than its error
  };
  auto with = [&](auto change) {
    Desc d = good;
    change(d);
    return d;
  };
  // A term of the coefficient, its one index running over SET.
  auto coefficient_term = [&](int32_t set) {
    return with([set](Desc& d) {
      d.kind = "cf";
      d.cref = {1};
      d.cset = {set};
    });
  };
  // The call of a 3 by 3 submatrix handing on the N values of COEF as a
  // coefficient of one argument, that argument over set CFSET where one
  // is given.
  auto with_coefficient = [](const float* coef, int32_t n, int32_t cfset = 0) {
    InterpretedCall c = call_for("x", 3, 3);
    c.CFEXT = {n, 1, 1, 1, 1, 1, 1};
    c.COEF = coef;
    if (cfset != 0) {
      c.NCARG = 1;
      c.CFSET[0] = cfset;
    }
    return c;
  };
  static const float coef[4] = {1, 2, 3, 4};
  std::vector<Case> cases = {
      {"another variable (a skipped call)", with([](Desc& d) { d.var = "y"; }),
       call_for("x", 3, 3), "sf", "E-Interpreted submatrices out of step"},
      // Sizes the Table file's tables give: the two files disagree.
      {"rows of another equation", good, call_for("x", 3, 4), "sf", "E-Interpreted submatrices out of step",
       "disagree: a description of an interpreted submatrix has 3 rows, where the Table file's tables give the "
       "rows of its equation as 4."},
      {"columns of another variable", good, call_for("x", 4, 3), "sf", "E-Interpreted submatrices out of step",
       "disagree: a description of an interpreted submatrix has 3 components, where the Table file's tables give "
       "the components of its variable as 4."},
      {"NALL", with([](Desc& d) { d.nall_extra = 1; }), call_for("x", 3, 3), "sf",
       "E-NALL problem"},
      {"marker", good, call_for("x", 3, 3), "sx", "E-Expected SF"},
      {"sign", with([](Desc& d) { d.sign = '*'; }), call_for("x", 3, 3), "sf",
       "E-Unexpected SIGN"},
      {"constant text", with([](Desc& d) { d.text = "1.x"; }), call_for("x", 3, 3), "sf",
       "E-Conversion to real failed"},
      {"five row indices", with([](Desc& d) { d.rowsets = {1, 1, 1, 1, 1}; }),
       call_for("x", 3, 243), "sf", "E-Interpreted submatrix description out of range"},
      {"unused index", with([](Desc& d) { d.vref = {2}; }), call_for("x", 3, 3), "sf",
       "E-Interpreted submatrix description out of range"},
      {"fixed element beyond its set", with([](Desc& d) { d.vref = {-4}; }),
       call_for("x", 3, 3), "sf", "E-Interpreted submatrix description out of range"},
      {"set outside the table", with([](Desc& d) { d.vset = {9}; }), call_for("x", 3, 3), "sf",
       "E-Interpreted submatrix description out of range"},
      {"coefficient extent too small", coefficient_term(1), with_coefficient(coef, 2), "sf",
       "E-Interpreted submatrix description out of range"},
      {"constant beyond the reals", with([](Desc& d) { d.text = "1e99"; }), call_for("x", 3, 3), "sf",
       "E-Conversion to real failed"},
      {"constant of no length", with([](Desc& d) { d.text = ""; }), call_for("x", 3, 3), "sf",
       "E-Interpreted submatrix description out of range"},
      {"variable name of a flipped byte", with([](Desc& d) { d.var = "x\xcc"; }), call_for("x", 3, 3), "sf",
       "E-Interpreted submatrix description out of range"},
      // The sets of the arguments, against those the driver knows of the
      // variable and the coefficient (sets 1 and 3 have other sizes, so a
      // set of another size could not pass the counts of rows and columns
      // either; set 2 here stands for one of the same size).
      {"variable argument over another set", good,
       [] {
         InterpretedCall c = call_for("x", 3, 3);
         c.NVARG = 1;
         c.VARSET[0] = 2;
         return c;
       }(),
       "sf", "E-Interpreted submatrix description out of range"},
      {"variable with another number of arguments", good,
       [] {
         InterpretedCall c = call_for("x", 3, 3);
         c.NVARG = 2;
         c.VARSET = {1, 3};
         return c;
       }(),
       "sf", "E-Interpreted submatrix description out of range"},
      // An index that runs through an argument runs over its set (no
      // element names given): an inner index over set 3 (2 elements) for
      // the variable's argument over set 2 (4), and a row index over set 1
      // (3) for the coefficient's argument over set 2.
      {"index over another set than its variable's argument",
       with([](Desc& d) {
         d.innersets = {3};
         d.vref = {5};
         d.vset = {2};
       }),
       call_for("x", 4, 3), "sf", "E-Interpreted submatrix description out of range"},
      {"index over another set than its coefficient's argument", coefficient_term(2), with_coefficient(coef, 4), "sf",
       "E-Interpreted submatrix description out of range"},
      {"coefficient argument over another set", coefficient_term(1), with_coefficient(coef, 3, 2), "sf",
       "E-Interpreted submatrix description out of range"},
  };
  int files = 0;
  for (const Case& c : cases) {
    host::close_all_units();
    ASSERT_TRUE(test::open_work(kAxs, dir.file("bad" + std::to_string(++files) + ".axs")));
    ASSERT_TRUE(test::open_work(kOverflow, dir.file("ovf" + std::to_string(files) + ".e2k")));
    write_desc(kAxs, c.d, c.marker);
    SmallSystem s(3, "nnn", 10);
    s.t.CLSMOD = 0;
    std::string e = errmes();
    std::string out = run({}, s, {c.call}, e);
    EXPECT_EQ(trimmed(e), c.error) << c.what;
    EXPECT_EQ(s.eqnz, 0) << c.what;
    EXPECT_NE(out.find("(ERROR RETURN FROM ROUTINE: KMCSM2)"), std::string::npos) << c.what << out;
    // Each refusal is one of the Statement file: it names the file.
    EXPECT_NE(out.find("bad" + std::to_string(files) + ".axs'"), std::string::npos) << c.what << out;
    EXPECT_NE(novek::testing::unwrapped(out).find(c.shown), std::string::npos) << c.what << out;
    EXPECT_EQ(out.find("internal program error"), std::string::npos) << c.what << out;
    // The check before the run computes refuses it the same way, for a
    // submatrix the step would not compute.
    host::rewind_unit(kAxs);
    InterpretedContext k;
    k.AXSUN = kAxs;
    k.MMNST = 3;
    k.SSZ = kSsz.data();
    k.DOEQ = 0;
    InterpretedCall later = c.call;
    later.VARSTA = 'n';
    e = errmes();
    {
      Capture cap;
      check_interpreted(k, later, e);
      out = cap.text();
    }
    EXPECT_EQ(trimmed(e), c.error) << c.what << " (checked)";
    EXPECT_NE(out.find("bad" + std::to_string(files) + ".axs'"), std::string::npos) << c.what << out;
  }
}

// The check reads each description, as the call reads it, and computes,
// stores and echoes nothing.
TEST_F(InterpTest, CheckedDescriptionsAreOnlyRead) {
  Desc a = at_the_row("a");
  Desc b = a;
  b.var = "b";
  write_desc(kAxs, a);
  write_desc(kAxs, b);
  host::rewind_unit(kAxs);
  InterpretedContext k;
  k.AXSUN = kAxs;
  k.MMNST = 3;
  k.SSZ = kSsz.data();
  k.ECHO1 = 1;
  std::string e = errmes();
  Capture cap;
  check_interpreted(k, call_for("a", 3, 3), e);
  check_interpreted(k, call_for("b", 3, 3), e);
  EXPECT_EQ(trimmed(e), "");
  EXPECT_EQ(cap.text(), "");
  // Both descriptions read: the file is at its end.
  check_interpreted(k, call_for("c", 3, 3), e);
  EXPECT_EQ(trimmed(e), "E--END OF FILE DURING READ");
}

// Lists that are those of the variable and the coefficient the driver
// knows give the entries they give without the check.
TEST_F(InterpTest, ArgumentSetsOfTheModelPass) {
  std::vector<float> coef = {2, 3, 4};
  Desc d = at_the_row();
  d.kind = "cf";
  d.cref = {1};
  d.cset = {1};
  InterpretedCall c = call_for("x", 3, 3);
  c.CFEXT = {3, 1, 1, 1, 1, 1, 1};
  c.COEF = coef.data();
  c.NVARG = 1;
  c.VARSET[0] = 1;
  c.NCARG = 1;
  c.CFSET[0] = 1;
  SmallSystem s(3, "nnn", 10);
  s.t.CLSMOD = 0;
  std::string e = errmes();
  run({d}, s, {c}, e);
  ASSERT_EQ(trimmed(e), "");
  std::vector<std::tuple<int32_t, int32_t, float>> want = {{1, 1, 2.0f}, {2, 2, 3.0f}, {3, 3, 4.0f}};
  EXPECT_EQ(triplets(s), want);
}

// With the sets' element names known, an index may run over a set whose
// elements are the first ones of its argument's set, in their order: the
// positions it gives are those of its elements. Sets 1 (r1 r2 r3), 2 (a b
// c d), 3 (a b): one row per element of set 1, an inner index over set 3
// for the variable's argument over set 2, which gives columns 1 and 2 in
// every row. Set 3 named (c d), or (b a), it would give the columns of
// other elements: refused.
TEST_F(InterpTest, AnIndexRunsOverTheFirstElementsOfItsArgumentsSet) {
  Desc d;
  d.text = "2";
  d.rowsets = {1};
  d.innersets = {3};
  d.vref = {5};
  d.vset = {2};
  stelst = "kkk";
  elad = {1, 4, 8};
  const std::vector<std::string> sets12 = {"r1", "r2", "r3", "a", "b", "c", "d"};
  struct Case {
    std::vector<std::string> set3;
    bool accepted;
  };
  const Case cases[] = {{{"a", "b"}, true}, {{"A", "b"}, true}, {{"c", "d"}, false}, {{"b", "a"}, false}};
  int files = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.set3[0] + " " + c.set3[1]);
    host::close_all_units();
    ASSERT_TRUE(test::open_work(kAxs, dir.file("names" + std::to_string(++files) + ".axs")));
    ASSERT_TRUE(test::open_work(kOverflow, dir.file("names" + std::to_string(files) + ".e2k")));
    stel = sets12;
    stel.insert(stel.end(), c.set3.begin(), c.set3.end());
    SmallSystem s(3, "nnnn", 10);
    s.t.CLSMOD = 0;
    std::string e = errmes();
    run({d}, s, {call_for("x", 4, 3)}, e);
    if (!c.accepted) {
      EXPECT_EQ(trimmed(e), "E-Interpreted submatrix description out of range");
      EXPECT_EQ(s.eqnz, 0);
      continue;
    }
    ASSERT_EQ(trimmed(e), "");
    std::vector<std::tuple<int32_t, int32_t, float>> want;
    for (int32_t row = 1; row <= 3; ++row)
      for (int32_t col = 1; col <= 2; ++col) want.emplace_back(row, col, 2.0f);
    EXPECT_EQ(triplets(s), want);
  }
}

// The messages for the user in printed text (from a line with " %% " to
// the next blank line), with every run of white space made one blank.
std::string user_messages(const std::string& out) {
  std::string text, line;
  bool in = false;
  for (char c : out + "\n") {
    if (c != '\n') {
      line += c;
      continue;
    }
    if (line.find(" %% ") != std::string::npos) in = true;
    if (trimmed(line).empty()) in = false;
    if (in) text += line + " ";
    line.clear();
  }
  std::string squeezed;
  for (char c : text) {
    const bool blank = c == ' ' || c == '\t';
    if (!blank || (!squeezed.empty() && squeezed.back() != ' ')) squeezed += blank ? ' ' : c;
  }
  return std::string(trimmed(squeezed));
}

// The sets of the run's own set table, with their element names, as the
// equation phase and the check before the run computes both take them:
// each description is either computed by the one and accepted by the
// other, or refused by both with the same message. Sets: 1 (r1 r2 r3), 2
// (a b c d), 3 (a b, the first of set 2), 4 (R1 r2 r3, set 1's names), 5
// (s1 s2 s3), 6 (r2 r1 r3), 7 (c d, the last of set 2), 8 (three elements
// without names).
TEST_F(InterpTest, ThePhaseAndTheCheckTakeTheSameSets) {
  const std::vector<std::vector<std::string>> names = {{"r1", "r2", "r3"}, {"a", "b", "c", "d"}, {"a", "b"},
                                                       {"R1", "r2", "r3"}, {"s1", "s2", "s3"}, {"r2", "r1", "r3"},
                                                       {"c", "d"},         {"", "", ""}};
  const int32_t nsets = static_cast<int32_t>(names.size());
  std::vector<int32_t> ssz;
  RXINC5.STELST.take(nsets, 'k');
  RXINC5.ELAD.take(nsets);
  size_t total = 0;
  for (const auto& el : names) total += el.size();
  RXINC3.STEL.take(static_cast<int64_t>(total));
  int32_t at = 1;
  for (int32_t s = 1; s <= nsets; ++s) {
    const auto& el = names[static_cast<size_t>(s - 1)];
    ssz.push_back(static_cast<int32_t>(el.size()));
    RXINC5.ELAD(s) = at;
    for (const std::string& n : el) RXINC3.STEL(at++) = n;
  }
  RXINC5.STELST(8) = 'u';
  // A term of x at the row's element over row set ROWS (x over set 1), and
  // one of x over set 2 at the elements of an inner index over INNER.
  const auto row_term = [](int32_t rows) {
    Desc d = at_the_row();
    d.rowsets = {rows};
    return d;
  };
  const auto inner_term = [](int32_t inner) {
    Desc d = at_the_row();
    d.text = "2";
    d.innersets = {inner};
    d.vref = {5};
    d.vset = {2};
    return d;
  };
  // The values of a coefficient over set 1 in the rows over ROWS, at the
  // row's element of x (FIXED: always at its first).
  const auto coefficient_term = [](int32_t rows, bool fixed) {
    Desc d = at_the_row();
    d.kind = "cf";
    d.rowsets = {rows};
    if (fixed) d.vref = {-1};
    d.cref = {1};
    d.cset = {1};
    return d;
  };
  static const float coef[3] = {2, 3, 4};
  const auto with_coefficient = [](InterpretedCall c) {
    c.CFEXT = {3, 1, 1, 1, 1, 1, 1};
    c.COEF = coef;
    return c;
  };
  using Triplets = std::vector<std::tuple<int32_t, int32_t, float>>;
  const Triplets diagonal = {{1, 1, 1.0f}, {2, 2, 1.0f}, {3, 3, 1.0f}};
  struct Case {
    const char* what;
    Desc d;
    InterpretedCall call;
    Triplets want;       // the entries of an accepted description
    const char* refusal;  // the start of the message of a refused one
  };
  const char* other_variable = "runs an index over other elements than its variable's argument";
  const char* other_coefficient = "runs an index over other elements than its coefficient's argument";
  const Case cases[] = {
      {"rows over the argument's own set", row_term(1), call_for("x", 3, 3), diagonal, nullptr},
      {"rows over another set of the same names", row_term(4), call_for("x", 3, 3), diagonal, nullptr},
      {"rows over a set of other names", row_term(5), call_for("x", 3, 3), {}, other_variable},
      {"rows over the names in another order", row_term(6), call_for("x", 3, 3), {}, other_variable},
      {"rows over a set without names", row_term(8), call_for("x", 3, 3), {}, other_variable},
      {"inner index over the first names", inner_term(3), call_for("x", 4, 3),
       {{1, 1, 2.0f}, {1, 2, 2.0f}, {2, 1, 2.0f}, {2, 2, 2.0f}, {3, 1, 2.0f}, {3, 2, 2.0f}}, nullptr},
      {"inner index over the last names", inner_term(7), call_for("x", 4, 3), {}, other_variable},
      {"coefficient rows over another set of the same names", coefficient_term(4, false),
       with_coefficient(call_for("x", 3, 3)), {{1, 1, 2.0f}, {2, 2, 3.0f}, {3, 3, 4.0f}}, nullptr},
      {"coefficient rows over a set of other names", coefficient_term(5, true),
       with_coefficient(call_for("x", 3, 3)), {}, other_coefficient},
  };
  int files = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    host::close_all_units();
    ASSERT_TRUE(test::open_work(kAxs, dir.file("sets" + std::to_string(++files) + ".axs")));
    ASSERT_TRUE(test::open_work(kOverflow, dir.file("sets" + std::to_string(files) + ".e2k")));
    write_desc(kAxs, c.d);
    host::rewind_unit(kAxs);
    SmallSystem s(3, "nnnn", 10);
    s.t.CLSMOD = 0;
    s.t.OVFUN = kOverflow;
    InterpretedContext phase;
    phase.AXSUN = kAxs;
    phase.target = &s.t;
    take_run_sets(phase, nsets, ssz.data());
    std::string e = errmes(), shown;
    {
      Capture cap;
      KMCSM2(phase, c.call, e);
      shown = cap.text();
    }
    // The check, for a submatrix the step would not compute.
    host::rewind_unit(kAxs);
    InterpretedContext check;
    check.AXSUN = kAxs;
    check.DOEQ = 0;
    take_run_sets(check, nsets, ssz.data());
    InterpretedCall later = c.call;
    later.VARSTA = 'n';
    std::string checked = errmes(), checked_shown;
    {
      Capture cap;
      check_interpreted(check, later, checked);
      checked_shown = cap.text();
    }
    EXPECT_EQ(trimmed(checked), trimmed(e));
    EXPECT_EQ(user_messages(checked_shown), user_messages(shown));
    if (c.refusal == nullptr) {
      EXPECT_EQ(trimmed(e), "") << shown;
      EXPECT_EQ(triplets(s), c.want);
      continue;
    }
    EXPECT_EQ(trimmed(e), "E-Interpreted submatrix description out of range");
    EXPECT_NE(user_messages(shown).find(std::string("interpreted submatrix ") + c.refusal), std::string::npos) << shown;
    EXPECT_EQ(s.eqnz, 0);
  }
  RXINC5 = Rxinc5{};
  RXINC3 = Rxinc3{};
}

TEST_F(InterpTest, EndOfFileBeforeADescription) {
  SmallSystem s(3, "nnn", 10);
  std::string e = errmes();
  std::string out = run({}, s, {call_for("x", 3, 3)}, e);
  EXPECT_EQ(trimmed(e), "E--END OF FILE DURING READ");
  EXPECT_NE(out.find("**STOP since end of file reached during"), std::string::npos) << out;
  EXPECT_NE(out.find("a read statement from unit number 63."), std::string::npos) << out;
}

}  // namespace
}  // namespace novek
