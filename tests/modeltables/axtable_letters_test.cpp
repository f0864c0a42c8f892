// The Table file's letters that other tables of the file, or this program,
// must agree with: the kinds of the statements against their coefficient
// lists and the counts of sets and subsets, the work-file letter of a
// coefficient this program holds in memory, a variable's type letter in
// both type tables, and the build letter.
#include <filesystem>
#include <functional>

#include "common/runtext.h"
#include "mttest.h"

namespace novek::mttest {
namespace {

using fixture::Model;
using novek::testing::unwrapped;

struct Case {
  const char* what;
  std::function<void(Model&)> edit;
  const char* status;  // "" accepted
  const char* shown;   // what the refusal says after "is damaged: "
};

class TableLetters : public ModelTest {
 protected:
  // Each case read from the tiny model changed: its status, and for a
  // refusal its message, without the internal-error banner.
  void expect(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      Model m = fixture::tiny_model();
      c.edit(m);
      EXPECT_EQ(read_all(m), c.status) << out;
      EXPECT_EQ(out.find("internal program error"), std::string::npos) << out;
      if (*c.status == 0) continue;
      // Beyond a count of the Statement file's head the two files disagree.
      const bool counted = std::string(c.shown).find("the Table file's table") != std::string::npos;
      const std::string said = counted ? "model.axt' disagree: its head gives the counts of the model, where "
                                       : "model.axt' is damaged: ";
      EXPECT_NE(unwrapped(out).find(said + c.shown), std::string::npos) << out;
    }
  }
  std::string read_all(const Model& m) { return read_both(m, out); }
  std::string out;
};


// The tiny model's statements: SETs 1 to 3, the SUBSET, READ 1, a SET
// needing coefficient 3, READ 2, two formulas, a WRITE, a DISPLAY, a
// formula; four sets and one subset.
TEST_F(TableLetters, StatementKindsAgreeWithTheirListsAndTheSetsAndSubsets) {
  const char* bad = "E-Unexpected IGTP";
  const std::vector<Case> cases = {
      // The list of a kind the flags leave alone is passed by, whatever
      // it holds.
      {"a formula made a kind the flags leave alone", [](Model& m) { m.stmts[8].kind = "fe"; }, "", ""},
      {"a list of no coefficients on a kind the flags leave alone",
       [](Model& m) { m.stmts.push_back({"zz", {0, -7, 9999}}); }, "", ""},
      {"a formula made a SUBSET", [](Model& m) { m.stmts[11].kind = "ss"; }, bad,
       "entry 12 of the Table file's table 'IGTP' holds 'ss', a SUBSET statement beyond the model's 1 subsets."},
      {"a SUBSET statement too many", [](Model& m) { m.stmts.push_back({"ss", {}}); }, bad,
       "entry 13 of the Table file's table 'IGTP' holds 'ss', a SUBSET statement beyond the model's 1 subsets."},
      {"a SET statement too many", [](Model& m) { m.stmts.push_back({"st", {}}); }, bad,
       "entry 13 of the Table file's table 'IGTP' holds 'st', a SET statement beyond the model's 4 sets."},
      // Kinds that mean something without a list: a statement naming
      // no coefficient to keep, kinds the statement flags leave alone.
      {"a statement naming no coefficient", [](Model& m) { m.stmts.push_back({"zd", {}}); }, "", ""},
      {"other kinds without a list",
       [](Model& m) {
         m.stmts.push_back({"zz", {}});
         m.stmts.push_back({"fe", {}});
       },
       "", ""},
      // A SET statement may name the coefficients it needs.
      {"a SET naming a coefficient", [](Model& m) { m.stmts[0].list = {3}; }, "", ""},
  };
  expect(cases);
}

// "y" keeps a coefficient on the coefficient work file; this program holds
// each coefficient it knows in its array, in memory.
TEST_F(TableLetters, WorkFileLetterOfACoefficientHeldInMemoryIsRefused) {
  const std::vector<Case> cases = {
      {"a real array", [](Model& m) { m.coefs[2].ow = 'y'; }, "E-Unexpected CSOW",
       "entry 3 of its table 'CSOW' holds 'y', which keeps the coefficient on the coefficient work file, where this "
       "program holds its array C00003 in memory."},
      {"a scalar", [](Model& m) { m.coefs[0].ow = 'y'; }, "E-Unexpected CSOW",
       "entry 1 of its table 'CSOW' holds 'y', which keeps the coefficient on the coefficient work file, where this "
       "program holds its array C00001 in memory."},
      {"no letter", [](Model& m) { m.coefs[3].ow = '\x80'; }, "E-Unexpected CSOW",
       "entry 4 of its table 'CSOW' holds '\\x80', neither 'y' nor 'n'."},
  };
  expect(cases);
}

// The variables p and q are in the linear system (CVTP "pc"), x is
// backsolved (BVTP "pcp": p, q, x).
TEST_F(TableLetters, TypeLettersOfOneVariableAgree) {
  const char* bad = "E-Unexpected BVTP";
  const std::vector<Case> cases = {
      {"p changed in CVTP alone", [](Model& m) { m.cvtp = "cc"; }, bad,
       "entry 1 of its table 'BVTP' holds 'p', where entry 1 of its table 'CVTP' holds 'c' for the same variable "
       "'p'."},
      {"q changed in BVTP alone", [](Model& m) { m.bvtp = "pnp"; }, bad,
       "entry 2 of its table 'BVTP' holds 'n', where entry 2 of its table 'CVTP' holds 'c' for the same variable "
       "'q'."},
      {"no type", [](Model& m) { m.bvtp = "pcZ"; }, bad, "entry 3 of its table 'BVTP' holds 'Z', none of"},
      // Types with their meaning: the backsolved variable's in BVTP alone, and
      // p's in both.
      {"the backsolved variable's type", [](Model& m) { m.bvtp = "pcn"; }, "", ""},
      {"p's type in both tables",
       [](Model& m) {
         m.cvtp = "nc";
         m.bvtp = "ncp";
       },
       "", ""},
  };
  expect(cases);
}

// 90CD: "y" tables of this build, "n" of the fixed-size build (refused as
// the mix-up it is, the file named); any other letter is no build and is
// refused as damage of the file, without the internal-error banner.
TEST_F(TableLetters, BuildLetterOtherThanYOrNIsDamageOfTheFile) {
  const std::string stamp = fixture::pad("at 23:03:17 on 30-AUG-2001", 40);
  for (const char c : {'y', 'n', 'Y', 'Z', ' ', '\x01', '\x80', '\xFF'}) {
    SCOPED_TRACE(static_cast<int>(static_cast<unsigned char>(c)));
    Model m = fixture::tiny_model();
    m.ch90cd = c;
    const int32_t u = open_axt(m);
    std::string e, dtxt;
    {
      Capture cap;
      KMCAXD("km", stamp, dtxt, u, program_creation_text(), e);
      out = cap.text();
    }
    host::close_all_units();
    std::filesystem::remove(file("model.axt"));
    EXPECT_EQ(out.find("internal program error"), std::string::npos) << out;
    if (c == 'y') {
      EXPECT_EQ(e, "") << out;
      continue;
    }
    EXPECT_NE(unwrapped(out).find("model.axt'"), std::string::npos) << out;
    if (c == 'n') {
      EXPECT_EQ(e, "E-Auxiliary files made for the fixed-size build");
      EXPECT_NE(out.find("fixed-size build"), std::string::npos) << out;
      continue;
    }
    EXPECT_EQ(e, "E-Unexpected CH90CD");
    EXPECT_NE(unwrapped(out).find("model.axt' is damaged: entry 1 of its table '90CD' holds '"), std::string::npos)
        << out;
  }
}

}  // namespace
}  // namespace novek::mttest
