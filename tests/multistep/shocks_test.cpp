// Shock partition over the steps, the Newton shock and right-hand-side
// columns from stored columns. Expected values are worked by hand from the
// partition formulas (100 x / (100 T + k x) and the compounded root).
#include <cmath>
#include <string>
#include <vector>

#include "msframe.h"
#include "multistep/shocks.h"

namespace novek {
namespace {

using mstest::Capture;
using mstest::count_of;
using mstest::is_err;

class Shocks : public mstest::MsTest {
 protected:
  // The defaults are one Euler pass of one step in one subinterval, with a single 10 per cent
  // shock. A test that changes nstep has to put the same number in mstsl as well.
  struct Run {
    int32_t kstepa = 1, stepct = 1, nstep = 1, ksubin = 1, nsubin = 1;
    std::string types = "p";
    std::vector<int32_t> counts = {1};
    std::vector<float> shocks = {10.0f};
    int32_t npass = 1;
    std::vector<int32_t> mstsl = {1, 0, 0};
    int32_t solno = 1;
    std::string method = "euler ";
    int32_t autacc = 0;
    double S = 0.0, L = 1.0;
  };
  // KMPSHK works in place, so the shocks are copied into a store and the share for the asked step
  // is returned from it. The Run is left as it was and can be used again for another call.
  std::vector<float> partition(const Run& r, std::string& e, std::string* out = nullptr) {
    Store<float> shock;
    shock.take(static_cast<int64_t>(r.shocks.size()));
    for (size_t i = 0; i < r.shocks.size(); ++i) shock.v[i] = r.shocks[i];
    std::vector<std::string> names(r.counts.size(), "x              ");
    Capture cap;
    KMPSHK(0, r.kstepa, r.stepct, r.nstep, r.ksubin, r.nsubin, static_cast<int32_t>(r.counts.size()), r.counts,
           r.types, static_cast<int32_t>(shock.extent()), static_cast<int32_t>(r.shocks.size()), shock, r.npass,
           r.mstsl, r.solno, r.method, names, r.autacc, r.S, r.L, 100, debug, e);
    if (out) *out = cap.text();
    return shock.v;
  }
};

TEST_F(Shocks, PartitionOfOneShock) {
  // T is nstep x nsubin and k the steps already done: step 1 of subinterval 2, with 2 steps in
  // each of 2, has T = 4 and k = 2, so 1000 / (400 + 20). Under automatic accuracy S and L, the
  // start and length of the subinterval as fractions of the whole, take the place of nsubin and
  // ksubin: 10 x 0.25 over 2 steps is 1.25, and the level before step 2 is 100 + 10 x (0.5 +
  // 0.125) = 106.25.
  struct Case {
    const char* what;
    char type;
    float x;
    int32_t nstep, nsubin, ksubin, kstepa;
    bool dbg43;
    int32_t autacc;
    double S, L;
    double expect;
  } cases[] = {
      {"one step leaves p", 'p', 10, 1, 1, 1, 1, false, 0, 0, 1, 10.0},
      {"one step leaves c", 'c', 10, 1, 1, 1, 1, false, 0, 0, 1, 10.0},
      {"one step leaves n", 'n', 10, 1, 1, 1, 1, false, 0, 0, 1, 10.0},
      {"n is never split", 'n', 10, 4, 2, 2, 3, false, 0, 0, 1, 10.0},
      {"change over 4 steps, 2 subintervals", 'c', 10, 4, 2, 2, 3, false, 0, 0, 1, 1.25},
      {"percent step 1 of 2", 'p', 10, 2, 1, 1, 1, false, 0, 0, 1, 5.0},
      {"percent step 2 of 2", 'p', 10, 2, 1, 1, 2, false, 0, 0, 1, 1000.0 / 210.0},
      {"percent, second subinterval, step 1", 'p', 10, 2, 2, 2, 1, false, 0, 0, 1, 1000.0 / 420.0},
      {"compounded parts", 'p', 10, 2, 1, 1, 2, true, 0, 0, 1, (std::pow(1.1, 0.5) - 1.0) * 100.0},
      {"compounded never for -100 or less", 'p', -150, 4, 1, 1, 2, true, 0, 0, 1, -15000.0 / (400.0 - 150.0)},
      {"automatic accuracy, percent", 'p', 10, 2, 3, 2, 2, false, 1, 0.5, 0.25, (2.5 / 2.0) * 100.0 / 106.25},
      {"automatic accuracy, change", 'c', 10, 2, 3, 2, 2, false, 1, 0.5, 0.25, 1.25},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Run r;
    r.types = std::string(1, c.type);
    r.shocks = {c.x};
    r.nstep = c.nstep;
    r.nsubin = c.nsubin;
    r.ksubin = c.ksubin;
    r.kstepa = c.kstepa;
    r.stepct = c.kstepa;
    r.mstsl = {c.nstep, 0, 0};
    r.autacc = c.autacc;
    r.S = c.S;
    r.L = c.L;
    // Set or cleared for each case, so that the switch doesn't carry over to the next one. When
    // on, it selects equal compounded parts; a shock of -150 would need the root of 1 - 1.5, a
    // negative number, and so keeps the ordinary formula.
    debug[42] = c.dbg43 ? 1 : 0;
    std::string e;
    std::vector<float> s = partition(r, e);
    EXPECT_FALSE(is_err(e)) << e;
    EXPECT_FLOAT_EQ(s[0], static_cast<float>(c.expect));
  }
}

TEST_F(Shocks, EqualLevelIncrementsCompoundToTheShock) {
  // Four steps of a 10 per cent shock: the product of the step factors is
  // 1.1 (each step adds a quarter of the base level).
  double level = 1.0;
  for (int32_t k = 1; k <= 4; ++k) {
    Run r;
    r.nstep = 4;
    r.kstepa = r.stepct = k;
    r.mstsl = {4, 0, 0};
    std::string e;
    // A fresh Run gives each step the undivided shock. The factors are 1.025, 1.05 / 1.025, 1.075
    // / 1.05 and 1.1 / 1.075, so all but the last numerator cancel.
    level *= 1.0 + partition(r, e)[0] / 100.0;
  }
  EXPECT_NEAR(level, 1.1, 1e-6);
}

TEST_F(Shocks, ZeroLevelCheck) {
  // After k of T steps the level is 1 + k x / (100 T) of its base, and it may not be zero where a
  // pass still has to start. For -200 in 4 steps it is zero at k = 2. For -100 it is zero only at
  // the end, which matters for Gragg, whose one step takes 2 passes, but not for Euler.
  struct Case {
    const char* what;
    float x;
    int32_t nstep, nsubin;
    const char* method;
    bool fails;
    const char* line;
  } cases[] = {
      {"-100 in 2 Euler steps", -100, 2, 1, "euler", false, ""},
      {"-200 in 4 steps: zero after 2", -200, 4, 1, "euler", true, "  levels) after 2 passes of the 4-pass simulation."},
      {"-100 in 1 Euler step", -100, 1, 1, "euler", false, ""},
      {"-100 in 1 Gragg step: zero at its end", -100, 1, 1, "gragg", true,
       "  levels) after 1 passes of the 2-pass simulation."},
      {"-200, 2 steps, 2 subintervals: zero at the start of the second", -200, 2, 2, "midpt", true,
       "  levels) during subinterval number 2,"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Run r;
    r.shocks = {c.x};
    r.nstep = c.nstep;
    r.nsubin = c.nsubin;
    r.mstsl = {c.nstep, 0, 0};
    r.method = c.method;
    std::string e, out;
    partition(r, e, &out);
    // Cases that pass must leave e quite empty, so even a message that is not an error would show
    // here.
    EXPECT_EQ(e, c.fails ? "E-Will not be able to partition shock" : "") << out;
    if (c.fails) {
      EXPECT_NE(out.find(c.line), std::string::npos) << out;
      EXPECT_NE(out.find(" The shock of -"), std::string::npos) << out;
      EXPECT_NE(out.find("  in this simulation or change the shock slightly."), std::string::npos) << out;
    }
  }
}

TEST_F(Shocks, TypesAndCountsAreChecked) {
  Run r;
  r.nstep = 2;
  r.mstsl = {2, 0, 0};
  r.types = "pxc";
  r.counts = {1, 0, 1};
  r.shocks = {1, 2};
  std::string e;
  partition(r, e);
  EXPECT_EQ(e, "E-Cannot shock this type of variable");  // even without shocked components
  r.types = "pnc";
  // The types are now all accepted, "n" included, and the only thing wrong is that the counts add
  // up to 3 while there are 2 shocks.
  r.counts = {1, 0, 2};
  e.clear();
  partition(r, e);
  EXPECT_EQ(e, "E--TYPE: 1  POSITION: 150");
  // Several variables: each takes its own shocks in order.
  r.counts = {1, 0, 1};
  e.clear();
  std::vector<float> s = partition(r, e);
  EXPECT_FALSE(is_err(e));
  EXPECT_FLOAT_EQ(s[0], 0.5f);  // 100 x 1 / (100 x 2 + 0)
  // A "c" variable is split evenly, 2 / 2, with no level in the divisor.
  EXPECT_FLOAT_EQ(s[1], 1.0f);
}

TEST_F(Shocks, NewtonShock) {
  std::vector<std::string> names = {"a              ", "$DEL_newton    ", "b              "};
  std::vector<int32_t> counts = {2, 1, 1};
  for (const char* act : {"add", "only"}) {
    Store<float> s;
    s.take(4);
    s.v = {3, 4, 5, 6};
    std::string e;
    // The Newton variable's place follows from the counts before it: 2 components of "a", so it is
    // the third value. Both actions set it to 1, and "only" also clears the others.
    KMNWSH(act, 3, names, counts, 4, 4, s, e);
    EXPECT_FALSE(is_err(e));
    if (std::string(act) == "add") {
      EXPECT_EQ(s.v, (std::vector<float>{3, 4, 1, 6}));
    } else {
      EXPECT_EQ(s.v, (std::vector<float>{0, 0, 1, 0}));
    }
  }
  Store<float> s;
  s.take(4);
  std::string e;
  Capture cap;
  KMNWSH("all", 3, names, counts, 4, 4, s, e);
  EXPECT_EQ(e, "E-Unexpected ACTION");
  e.clear();
  names[1] = "c              ";
  KMNWSH("add", 3, names, counts, 4, 4, s, e);
  EXPECT_EQ(e, "E-Newton variable not found");
  e.clear();
  names[1] = "$del_Newton    ";
  // The name now differs in case and is still found, so the error comes from the 2 passed last,
  // which is less than the Newton component's position 3.
  KMNWSH("add", 3, names, counts, 4, 2, s, e);
  EXPECT_EQ(e, "E-NBEF problem");
}

TEST_F(Shocks, RightHandSideFromStoredColumns) {
  // Four components; 1 and 3 shocked in the total, only 3 in subtotal 1.
  // Column 1: rows 1, 2 (2, 3); column 2: row 1 (5); column 3: rows 2, 3
  // (7, 11); column 4: empty.
  Store<float> shock, cum, mst;
  ZeroedStore<float> coef;
  ZeroedStore<int32_t> row;
  Store<int32_t> ptr;
  Store<char> shenv;
  shock.take(2);
  shock.v = {10, 100};
  coef.take(5);
  coef.v = {2, 3, 5, 7, 11};
  row.take(5);
  row.v = {1, 2, 1, 2, 3};
  ptr.take(5);
  // Column j holds the entries from ptr(j) up to ptr(j + 1) - 1, counted from 1. The fifth pointer
  // closes column 4, and two equal pointers make a column empty.
  ptr.v = {1, 3, 4, 6, 6};
  const int32_t mmncol = 4, mmsbt = 1, ldcum = 3, ldmst = 4;
  shenv.take(mmncol * 2);
  // The first four marks are for the total, the next four for subtotal 1; 's' is shocked. Shocks
  // are numbered by the total's marks, so component 3 takes the second shock, 100, in the subtotal
  // too, although it is the only one marked there.
  shenv.v = {'s', 'x', 's', 'n', ' ', ' ', 's', ' '};
  cum.take(ldcum * 2);
  // Filled with -1 so that a cell left unwritten, or added to without being cleared first, shows
  // in the comparison.
  cum.v.assign(6, -1.0f);
  mst.take(ldmst * 2 * 3);
  mst.v.assign(24, -1.0f);
  std::string e;
  for (int32_t k = 1; k <= 2; ++k) {
    KMSTRH(2, shock, ldcum, 3, mmncol, 4, ldmst, mmsbt, 1, k, shenv, 3, 3, 1, 5, row, 5, coef, ptr, cum, mst, e);
    KMSTRH(2, shock, ldcum, 3, mmncol, 4, ldmst, mmsbt, 1, k, shenv, 3, 3, 3, 5, row, 5, coef, ptr, cum, mst, e);
  }
  EXPECT_FALSE(is_err(e)) << e;
  // Total: 2 x 10, 3 x 10 + 7 x 100, 11 x 100. Subtotal: component 3 alone, with row 1 cleared to
  // 0.
  EXPECT_EQ(cum.v, (std::vector<float>{20, 30 + 700, 1100, 0, 700, 1100}));
  // Plane 3, columns 1 and 2 (rows 1..3 of 4).
  const std::vector<float> p3(mst.v.begin() + 16, mst.v.end());
  // The fourth row of each column keeps its -1, as ldmst is 4 but the system has 3 rows.
  EXPECT_EQ(p3, (std::vector<float>{20, 730, 1100, -1, 0, 700, 1100, -1}));
  // A row beyond the system is refused.
  row.v[4] = 4;
  Capture cap;
  // The changed entry is the last of column 3, which is shocked in the total, so it is reached
  // with k = 1.
  KMSTRH(2, shock, ldcum, 3, mmncol, 4, ldmst, mmsbt, 1, 1, shenv, 3, 3, 1, 5, row, 5, coef, ptr, cum, mst, e);
  EXPECT_EQ(e, "E-Row out of range");
}

}  // namespace
}  // namespace novek
