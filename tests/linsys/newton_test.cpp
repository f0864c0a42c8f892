// The report of the Newton-correction terms and the step banner with the
// Newton dialogue.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "linsys/newton.h"
#include "linsys/support.h"

namespace novek {
namespace {

using test::Capture;
using test::errmes;
using test::trimmed;

// Variables p (2 components), $del_Newton (1), q (1): the Newton column is 3.
const std::vector<std::string> kNames = {fixed("p", 15), fixed("$DEL_newton", 15), fixed("q", 15)};
const std::vector<int32_t> kSizes = {2, 1, 1};

std::string report(const std::vector<float>& col, const std::vector<int32_t>& rows, int32_t step,
                   int32_t newt, const std::vector<int32_t>& sizes = kSizes) {
  // Columns 1 and 2 hold one entry each, column 3 the Newton terms.
  std::vector<float> a = {1.0f, 1.0f};
  std::vector<int32_t> r = {1, 2};
  a.insert(a.end(), col.begin(), col.end());
  r.insert(r.end(), rows.begin(), rows.end());
  std::vector<int32_t> colptr = {1, 2, 3, 3 + static_cast<int32_t>(col.size()), 3 + static_cast<int32_t>(col.size())};
  std::string e = errmes();
  Capture cap;
  KMRELE(step, newt, a.data(), r.data(), colptr.data(), 3, kNames, sizes, LabelTables{}, e);
  std::string out = cap.text();
  EXPECT_EQ(trimmed(e), "");
  return test::rtrim_lines(out);
}

TEST(NewtonTerms, SumNormLargestAndTheTermsAbove100) {
  test::start_terminal_only();
  // Terms 3, -100.0001, 100, 4, -100.0001: sum 307.0002, norm sqrt of sum of
  // squares; the first of the two largest (row 5) is named.
  std::string out = report({3.0f, -100.0001f, 100.0f, 4.0f, -100.0001f}, {1, 5, 2, 3, 4}, 0, 0);
  const float s = 3.0f + 100.0001f + 100.0f + 4.0f + 100.0001f;
  const float q = 9.0f + 100.0001f * 100.0001f + 10000.0f + 16.0f + 100.0001f * 100.0001f;
  // Each line after the formatter's blank column; the break mark joins the
  // equation text to its line when it fits.
  EXPECT_EQ(out, "  eqrow = 5 eqcoef = -100.00010\n"
                 "  eqrow = 4 eqcoef = -100.00010\n"
                 "\n  Newton correction terms.\n"
                 "  Sum of absolute values of the del_Newton terms is " + format_real(s) + ".\n"
                 "   The norm of this vector is " + format_real(std::sqrt(q)) + ".\n"
                 "  Largest $del_Newton term is in equation number 5.\n"
                 "  The $del_newton term in this is -100.00010.\n");
}

TEST(NewtonTerms, HeadingsEmptyColumnAndAVectorVariable) {
  test::start_terminal_only();
  EXPECT_NE(report({}, {}, 4, 2).find("[Newton correction number 2 after 4 Euler steps.]"),
            std::string::npos);
  std::string out = report({}, {}, 3, 0);
  EXPECT_NE(out.find("[Step number 3.]"), std::string::npos) << out;
  EXPECT_EQ(out.find("Largest"), std::string::npos) << out;
  EXPECT_NE(out.find("is 0.0000000."), std::string::npos) << out;
  EXPECT_EQ(report({1.0f}, {1}, 1, 0, {2, 2, 1}), "");
}

NewtonStep step(int32_t& nsteps) {
  NewtonStep s;
  s.KSTEP = 2;
  s.NSTEPS = &nsteps;
  s.DOSIM = 1;
  return s;
}

TEST(NewtonStep, Banners) {
  test::start_terminal_only();
  struct {
    int32_t prelim, dosim, nsubin;
    const char* out;
  } cases[] = {
      {1, 1, 1, "\n --->  Beginning the preliminary pass (aimed at sets and subsets).\n"},
      {0, 0, 1, "\n --->  Beginning the reads, formulas (etc).\n"},
      {0, 1, 1, "\n --->  Beginning pass number 2 of 6-pass calculation.\n"},
      {0, 1, 3, "\n --->  Beginning pass number 2 of 6-pass calculation, subinterval 2.\n"},
  };
  for (const auto& c : cases) {
    int32_t nsteps = 6;
    NewtonStep s = step(nsteps);
    s.PRELIM = c.prelim;
    s.DOSIM = c.dosim;
    s.NSUBIN = c.nsubin;
    s.KSUBIN = 2;
    std::string varsta = "yyy", e = errmes();
    Capture cap;
    KMNEWT(s, 3, kNames, varsta, e);
    std::string out = cap.text();
    EXPECT_EQ(trimmed(e), "");
    // The formatter writes a blank column before each line.
    std::string want;
    for (char ch : std::string(c.out)) {
      want += ch;
      if (ch == '\n') want += ' ';
    }
    EXPECT_EQ(test::rtrim_lines(" " + out.substr(0)), test::rtrim_lines(want)) << out;
    EXPECT_EQ(s.ANSWER, 'u');
  }
}

TEST(NewtonStep, NewtonNeedsEulerAndEquationsOnlyRunsComputeTheNewtonColumn) {
  test::start_terminal_only();
  int32_t nsteps = 4;
  NewtonStep s = step(nsteps);
  s.NWT = 1;
  s.METHOD = "gragg";
  std::string varsta = "yyy", e = errmes();
  Capture cap;
  KMNEWT(s, 3, kNames, varsta, e);
  cap.text();
  EXPECT_EQ(trimmed(e), "E - Newton solution needs Euler method");
  // No simulation, not data-only: only "$del_Newton" is computed.
  NewtonStep t = step(nsteps);
  t.DOSIM = 0;
  e = errmes();
  Capture cap2;
  KMNEWT(t, 3, kNames, varsta, e);
  cap2.text();
  EXPECT_EQ(trimmed(e), "");
  EXPECT_EQ(varsta, "nyn");
  // In the result pass no Newton correction is offered.
  NewtonStep r = step(nsteps);
  r.NWT = 1;
  r.RESULT = 1;
  Capture cap3;
  KMNEWT(r, 3, kNames, varsta, e);
  cap3.text();
  EXPECT_EQ(r.ANSWER, 'n');
  EXPECT_EQ(r.NEWTSW, 0);
}

}  // namespace
}  // namespace novek
