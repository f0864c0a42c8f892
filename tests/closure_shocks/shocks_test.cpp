// Shock statements and the shocks of a run: lists and values worked out by
// hand for the small model, every error with its lines, zero shocks, the
// Newton slot, the type check and the SHOC record.
#include <gtest/gtest.h>

#include <cmath>

#include "files/headerarray/realarrays.h"
#include "files/openers.h"
#include "shocks_support.h"

namespace novek {
namespace {

using cstest::ShockRun;
using cstest::trimmed;

// Runs shock statements on the small model and checks how they turn into three linked results: a
// count per variable in shptr, component numbers in shlst for variables shocked only in part, and
// the values in variable order. The ShockStatements tests stop after the statements are read,
// while the ShocksOfTheRun tests go through KMSHK, which also drops zeros, fills the Newton slot,
// checks types and writes the SHOC record. A new ShockRun is made for each case, so no shock
// carries over from one to the next. The last test checks the flags KMCLOS sets from the command
// text alone.
TEST(ShockStatements, ListsAndValuesOfEachForm) {
  cmdtest::CommandFile cf;
  testing::TempDir d;
  testing::put_text(d.file("q.txt"), "3 real ;\n7 8 9\n");
  // Six values, one for each component of q; "select from" picks those at the places being
  // shocked, so components 1, 3 and 5 get 1, 3 and 5.
  testing::put_text(d.file("q6.txt"), "6 real ;\n1 2 3 4 5 6\n");
  struct Case {
    std::string text;
    std::vector<int32_t> shptr, shlst;
    std::vector<float> values;
  };
  // Results come in variable and component order, not statement order. Shocking t, p 3 and a in
  // that order gives counts 1 0 1 1 and values 3 1 4; the list is 3 2, since a is shocked whole
  // and needs no entry. An ashock on q adds, 1 + 2 = 3, because q is of type 'c', while tshock
  // puts 9 in place of 2.
  const Case cases[] = {
      {"shock p = uniform 2 ;\n", {3, 0, 0, 0}, {}, {2, 2, 2}},
      {"shock q = uniform 2 ;\n", {0, 3, 0, 0}, {1, 3, 5}, {2, 2, 2}},
      {"shock q 5 = 1 ;\nshock q 1 3 = 2 3 ;\n", {0, 3, 0, 0}, {1, 3, 5}, {2, 3, 1}},
      {"shock q = select from 1 2 3 4 5 6 ;\n", {0, 3, 0, 0}, {1, 3, 5}, {1, 3, 5}},
      {"shock q(\"food\",REG) = select from " + d.file("q6.txt").insert(0, "file ") + " ;\n", {0, 3, 0, 0},
       {1, 3, 5}, {1, 3, 5}},
      {"shock q = 2*0.5 1 ;\n", {0, 3, 0, 0}, {1, 3, 5}, {0.5f, 0.5f, 1}},
      {"shock q = file " + d.file("q.txt") + " ;\n", {0, 3, 0, 0}, {1, 3, 5}, {7, 8, 9}},
      {"shock t = 4 ;\nshock p 3 = 3 ;\nshock a = 1 ;\n", {1, 0, 1, 1}, {3, 2}, {3, 1, 4}},
      // Two statements that together cover the whole variable are merged.
      {"shock p 1 = 1 ;\nshock p 2 3 = 2 3 ;\n", {3, 0, 0, 0}, {}, {1, 2, 3}},
      {"shock q 1 = 1 ;\nashock q 1 3 = 2 5 ;\n", {0, 2, 0, 0}, {1, 3}, {3, 5}},
      {"shock p = 1 2 3 ;\ntshock p 2 = 9 ;\n", {3, 0, 0, 0}, {}, {1, 9, 3}},
      {"shock p = uniform 1 ;\nashock t = 4 ;\n", {3, 0, 0, 1}, {2}, {1, 1, 1, 4}},
  };
  for (const Case& c : cases) {
    ShockRun r;
    r.statements(cf, c.text);
    ASSERT_FALSE(is_error(r.e)) << c.text << r.e << r.out;
    EXPECT_EQ(r.shptr, c.shptr) << c.text;
    EXPECT_EQ(r.list(), c.shlst) << c.text;
    EXPECT_EQ(r.values(), c.values) << c.text;
  }
}

// For a variable of type 'p' an ashock compounds with the shock already given instead of adding to
// it; a plain sum would give 20.
TEST(ShockStatements, AccumulatedPercentageShock) {
  cmdtest::CommandFile cf;
  ShockRun r;
  r.statements(cf, "shock p = 10 10 10 ;\nashock p 2 = 10 ;\n");
  ASSERT_FALSE(is_error(r.e)) << r.e << r.out;
  ASSERT_EQ(r.tshock, 3);
  // 100 x (1.1 x 1.1 - 1) = 21.
  EXPECT_NEAR(r.m.shock[1], 21.0f, 1e-4);
  // Component 1 had no ashock, so its value must come through exactly, without a tolerance.
  EXPECT_EQ(r.m.shock[0], 10.0f);
  EXPECT_NE(r.out.find("ADDITIONAL SHOCKS (ashocks)"), std::string::npos);
  EXPECT_NE(r.out.find("(Accumulated shock for component number 2 of variable 'p' is 21.0000"), std::string::npos)
      << r.out;
}

TEST(ShockStatements, HeaderArrayFileOpenedOnceForTwoStatements) {
  cmdtest::CommandFile cf;
  testing::TempDir d;
  const std::string name = d.file("shk.har");
  {
    // The file is written in a block of its own and closed there, before the statements below open
    // it by name.
    std::string e;
    int32_t u = 0, opened = 0;
    WQUNIT("new", u, e);
    OPFLPN(u, name, "new", "header", opened, e);
    ASSERT_EQ(opened, 1) << e;
    const std::vector<float> a = {4, 5, 6}, b = {7, 8};
    PUT7R(u, "AAAA", a, {3, 1, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1, 1}, {3, 1, 1, 1, 1, 1, 1}, "p shocks", 8000, false,
          e);
    // The header name is padded to four characters here, while the statement further down asks for
    // "BB".
    PUT7R(u, "BB  ", b, {2, 1, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1, 1}, {2, 1, 1, 1, 1, 1, 1}, "q shocks", 8000, false,
          e);
    ASSERT_FALSE(is_error(e)) << e;
    host::close_unit(u, true);
    WQUNIT("end", u, e);
  }
  ShockRun r;
  r.statements(cf, "shock p = file " + name + " header \"AAAA\" ;\nshock q 1 3 = file " + name + " header \"BB\" ;\n");
  ASSERT_FALSE(is_error(r.e)) << r.e << r.out;
  EXPECT_EQ(r.values(), (std::vector<float>{4, 5, 6, 7, 8}));
  // Both statements name the same file, and shkun is back at 0 after the last one.
  EXPECT_EQ(r.shkun, 0);  // closed at the end

  // Five characters are refused as a syntax error in the header name. The four-character "CCCC" in
  // the next run is well formed, so there the error is that the file has no such header.
  ShockRun bad;
  bad.statements(cf, "shock p = file " + name + " header \"AAAAA\" ;\n");
  EXPECT_EQ(trimmed(bad.e), "E - Syntax error reading CMF shock statement");
  EXPECT_NE(bad.out.find("Incorrect syntax for header name [\"AAAAA\"]"), std::string::npos) << bad.out;
  ShockRun missing;
  missing.statements(cf, "shock p = file " + name + " header \"CCCC\" ;\n");
  EXPECT_EQ(trimmed(missing.e), "E - Header not found on shock file");
  // After the failed search a unit may still be recorded in shkun; it is closed here so that the
  // file does not stay open past the test.
  if (missing.shkun > 0) host::close_unit(missing.shkun, true);
}

// For each case the error text must match in full, while the printed line need only occur
// somewhere in the output.
TEST(ShockStatements, ErrorsAndTheirLines) {
  cmdtest::CommandFile cf;
  testing::TempDir d;
  // The sizes multiply: 2 x 3 = 6 values on the file, where q has only 3 exogenous components to
  // shock.
  testing::put_text(d.file("six.txt"), "2 3 real ;\n1 2 3\n4 5 6\n");
  struct Case {
    std::string text, error, line;
  };
  // Some cases turn on the closure and types of ShockRun: t has type 'x', so an ashock cannot be
  // accumulated onto its earlier shock, though an ashock alone on t is accepted in the test of
  // lists and values. Component 2 of q is endogenous and so cannot be shocked. The two later
  // ashock cases show that a component may take one ashock and then neither another nor a tshock.
  const Case cases[] = {
      {"shock p = uniform 1 ;\nshock p 2 = 1 ;\n", "E-NOTNEW > 0 after CHAI1V called.",
       "Some components of 'p' have been specified more than once."},
      {"shock p = 1 2 3 ;\nashock p 2 = 1 ;\nashock p 2 = 1 ;\n", "E-NOTNEW > 0 after CHAI1V called (ashock case)",
       "more than once in \"ashock\" statements."},
      {"shock p = 1 2 3 ;\nashock p 2 = 1 ;\ntshock p 2 = 5 ;\n", "E-NOTNEW > 0 after CHAI1V called (tshock case)",
       "[Cannot give \"tshock\" to component already given \"ashock\".]"},
      {"shock t = 1 ;\nashock t = 1 ;\n", "E-Invalid ashock statement", "Hence not allowed for variable 't'."},
      {"shock q 5 3 = 1 2 ;\n", "E-Component numbers not in increasing order",
       "The components of 'q' are not in increasing order."},
      {"shock p = 1 2 3 4 ;\n", "E-Too many shock values", "Expected to find 3 shock values for 'p', but found at least 4."},
      {"shock p = 1 2 ;\n", "E-Too few shock values", "Expected to find 3 shock values for 'p', but found only 2."},
      {"shock p = 1 x 2 ;\n", "E-problem converting character to real in shock command",
       "Shock value input 'x' not as expected."},
      {"shock p = uniform x ;\n", "E-problem converting character to real in shock command",
       "Expected a real number but found 'x'."},
      {"shock q = select from uniform 1 ;\n", "E-problem converting character to real in shock command",
       "Shock value input 'uniform' not as expected."},
      {"shock q = file " + d.file("six.txt") + " ;\n", "E-Error reading shocks", "Expected 3 values but found 6."},
      {"shock q = file " + d.file("none.txt") + " ;\n", "E-Shock file not opened", ""},
      // What is wrong is marked for the user.
      {"shock q 2 = 1 ;\n", "E-Unexpected input in non-recovery mode", " %% Component number 2 of variable 'q'"},
      {"exogenous p ;\n", "E-No shock statements", "There are no \"shock\" statements in the Command file."},
  };
  for (const Case& c : cases) {
    ShockRun r;
    r.statements(cf, c.text);
    EXPECT_EQ(trimmed(r.e), c.error) << c.text << r.out;
    // An empty line means that only the error text is checked, as for the file that does not
    // exist.
    if (!c.line.empty()) {
      EXPECT_NE(r.out.find(c.line), std::string::npos) << c.text << r.out;
    }
  }
}

// The count of a text shock file's "how much data" statement is checked
// against the values wanted before any value is read or any room looked
// for: more (or fewer) values than the statement wants are refused with
// the count and the file named, never as a capacity of the program.
TEST(ShockStatements, CountOfATextFileCheckedFirst) {
  cmdtest::CommandFile cf;
  testing::TempDir d;
  testing::put_text(d.file("big.txt"), "2147483647 real ;\n1 2 3\n");
  // 100000 x 100000 = 10000000000 does not fit in 32 bits, so the count has to be formed in a
  // wider type to be printed right.
  testing::put_text(d.file("square.txt"), "100000 100000 real ;\n1 2 3\n");
  // Two of these factors still fit in a signed 64-bit integer, about 4.6e18; the third takes the
  // product past the limit. The message then says "at least" with the largest 64-bit value instead
  // of a wrapped number.
  testing::put_text(d.file("wide.txt"), "2147483647 2147483647 2147483647 2147483647 real ;\n1 2 3\n");
  testing::put_text(d.file("two.txt"), "2 real ;\n1 2\n");
  struct Case {
    std::string text, file, found;
  };
  // The number expected depends on the form: a plain file must hold the 3 values to be shocked,
  // but "select from file" must hold all 6 of q.
  const Case cases[] = {
      {"shock q = file " + d.file("big.txt") + " ;\n", d.file("big.txt"), "Expected 3 values but found 2147483647."},
      {"shock q = file " + d.file("square.txt") + " ;\n", d.file("square.txt"),
       "Expected 3 values but found 10000000000."},
      {"shock q = select from file " + d.file("big.txt") + " ;\n", d.file("big.txt"),
       "Expected 6 values but found 2147483647."},
      {"shock q = select from file " + d.file("wide.txt") + " ;\n", d.file("wide.txt"),
       "Expected 6 values but found at least 9223372036854775807."},
      {"shock p = file " + d.file("two.txt") + " ;\n", d.file("two.txt"), "Expected 3 values but found 2."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ShockRun r;
    r.statements(cf, c.text);
    EXPECT_EQ(trimmed(r.e), "E-Error reading shocks") << r.out;
    EXPECT_NE(r.out.find(c.found), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("'" + c.file + "'"), std::string::npos) << r.out;
    // Neither the name of the capacity nor the wording of an internal error may appear: the fault
    // lies in the user's file, and the message has to say so.
    EXPECT_EQ(r.out.find("MMSHK"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("internal program error"), std::string::npos) << r.out;
    // The file is closed.
    EXPECT_EQ(host::unit_of_file(c.file), -1);
  }
}

TEST(ShocksOfTheRun, ZeroShocksDroppedUnlessKept) {
  cmdtest::CommandFile cf;
  {
    ShockRun r;
    // Of four values given only the 1 is left, as -0.0 counts as zero too. p goes from wholly
    // shocked, with no list entries, to one component of three, so the list must gain its number
    // 2; q's count falls to 0.
    r.kmshk(cf, "shock p = 0 1 -0.0 ;\nshock q 3 = 0 ;\n");
    ASSERT_FALSE(is_error(r.e)) << r.e << r.out;
    EXPECT_EQ(r.tshock, 1);
    EXPECT_EQ(r.shptr, (std::vector<int32_t>{1, 0, 0, 0}));
    EXPECT_EQ(r.list(), (std::vector<int32_t>{2}));
    EXPECT_EQ(r.values(), (std::vector<float>{1}));
    EXPECT_NE(r.out.find("(Total number of nonzero shocks is 1.)"), std::string::npos);
  }
  {
    ShockRun r;
    // When every shock is zero nothing is dropped: all three stay and no total of nonzero shocks
    // is printed.
    r.kmshk(cf, "shock p = 0 0 0 ;\n");
    ASSERT_FALSE(is_error(r.e));
    EXPECT_EQ(r.tshock, 3);
    EXPECT_EQ(r.out.find("nonzero shocks"), std::string::npos);
  }
  {
    ShockRun r;
    // With this switch on the zeros are kept in place, so p stays wholly shocked with 0 1 0.
    r.debug[96] = 1;
    r.kmshk(cf, "shock p = 0 1 0 ;\n");
    ASSERT_FALSE(is_error(r.e));
    EXPECT_EQ(r.values(), (std::vector<float>{0, 1, 0}));
    EXPECT_EQ(r.out.find("nonzero shocks"), std::string::npos);
  }
}

TEST(ShocksOfTheRun, NewtonSlotAndTypeCheck) {
  cmdtest::CommandFile cf;
  {
    ShockRun r;
    // Renames the third variable, a, which has one exogenous component. S and the argument tables
    // point at this same vector of names, so the change reaches both.
    r.m.names[2] = fixed("$del_Newton", 15);
    r.debug[14] = 1;
    r.kmshk(cf, "shock p = 1 2 3 ;\nshock t = 4 ;\n");
    ASSERT_FALSE(is_error(r.e)) << r.e << r.out;
    // The slot gets a shock of 0 without any statement, placed after p's three values and before
    // t's. It stays although it is zero, and its count of 1 appears in shptr.
    EXPECT_EQ(r.values(), (std::vector<float>{1, 2, 3, 0, 4}));
    EXPECT_EQ(r.shptr, (std::vector<int32_t>{3, 0, 1, 1}));
  }
  {
    ShockRun r;
    r.m.names[2] = fixed("$del_Newton", 15);
    r.debug[14] = 1;
    // The slot is filled by the program, so a statement that shocks the variable by name is
    // refused.
    r.kmshk(cf, "shock $del_Newton = 1 ;\n");
    EXPECT_EQ(trimmed(r.e), "E-Newton variable should not be shocked");
  }
  struct Case {
    int32_t npass, niter, nsteps;
    bool refused;
  };
  // The variable t has no usable type. That is accepted only with one pass, one iteration and one
  // step; raising any one of the three is enough for a refusal.
  const Case cases[] = {{1, 1, 1, false}, {1, 2, 1, true}, {2, 1, 1, true}, {1, 1, 4, true}};
  for (const Case& c : cases) {
    ShockRun r;
    r.S.NPASS = c.npass;
    r.S.NITER = c.niter;
    r.S.NSTEPS = c.nsteps;
    r.kmshk(cf, "shock t = 1 ;\n");
    EXPECT_EQ(is_error(r.e), c.refused) << c.npass << c.niter << c.nsteps << r.out;
    if (c.refused) {
      EXPECT_NE(r.out.find("Variable 't' is of unspecified type, and so"), std::string::npos);
    }
  }
}

TEST(ShocksOfTheRun, ShocRecordOnlyInASimulation) {
  cmdtest::CommandFile cf;
  testing::TempDir d;
  for (int32_t dosim : {0, 1}) {
    ShockRun r;
    r.S.DOSIM = dosim;
    // Both rounds use the same file name, so the unit must be closed before the bytes are compared
    // and the next round opens it again.
    r.S.SWKUN = cstest::open_file(d.file("run.swk"), "new");
    r.kmshk(cf, "shock p = 1 2 3 ;\n");
    cstest::close_file(r.S.SWKUN);
    ASSERT_FALSE(is_error(r.e)) << r.e;
    // Without a simulation the file holds this one byte and nothing more; with one, the two framed
    // records follow it, the second carrying the counts 1, 3 and 3 and then the three shock
    // values.
    std::vector<unsigned char> want = {0xFD};
    if (dosim) {
      cstest::frame(want, cstest::Rec().text("SHOC", 4).b);
      cstest::frame(want, cstest::Rec().text("    ", 4).i32(1).i32(3).i32(3).f32(1).f32(2).f32(3).b, true);
    }
    EXPECT_EQ(cstest::first_difference(testing::file_bytes(d.file("run.swk")), want), -1) << dosim;
  }
  ShockRun r;
  // KMSHK demands that SZENDN be set, which the ShockRun constructor does for the other tests;
  // clearing it must give an error, not a result.
  r.S.SZENDN = 0;
  r.kmshk(cf, "shock p = 1 2 3 ;\n");
  EXPECT_EQ(trimmed(r.e), "E-Expect SZENDN true");
}

TEST(ShockPreScan, ClosureAndShockFlags) {
  cmdtest::CommandFile cf;
  struct Case {
    const char* text;
    int32_t cl, sh;
  };
  // A shock statement alone raises neither flag. With an exogenous or a swap statement in front
  // both are raised, while a closure taken from a file and followed by a tshock raises only the
  // first.
  const Case cases[] = {
      {"shock p = 1 ;\n", 0, 0},
      {"exogenous p ;\nshock p = 1 ;\n", 1, 1},
      {"take closure from environment file x ;\ntshock p = 1 ;\n", 1, 0},
      {"swap p = q ;\nashock p = 1 ;\n", 1, 1},
  };
  for (const Case& c : cases) {
    Wqcm& cm = cf.load(c.text);
    // Starting from -1, a flag that KMCLOS failed to write would match neither 0 nor 1.
    int32_t cl = -1, sh = -1;
    std::string e;
    KMCLOS(cl, sh, cm, e);
    EXPECT_EQ(cl, c.cl) << c.text;
    EXPECT_EQ(sh, c.sh) << c.text;
    // Every statement's CMST entry must be positive once KMCLOS has returned.
    for (int32_t k = 1; k <= cm.NCM; ++k) EXPECT_GT(cm.CMST(k), 0) << c.text;
  }
}

}  // namespace
}  // namespace novek
