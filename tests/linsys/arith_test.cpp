// Messages and error texts of the arithmetic-error report and the report of
// division-by-zero defaults.
#include <gtest/gtest.h>

#include <string>

#include "linsys/arith.h"
#include "linsys/support.h"

namespace novek {
namespace {

using test::Capture;
using test::errmes;
using test::trimmed;

// One KMIER call and the two texts it must give. The printed line and the text left in ERRMES are
// held apart because their wording differs: code 3 prints "Division of zero by zero when this is
// not allowed." but returns "E-Unexpected division of zero by zero".
struct ArithCase {
  const char* kind;
  int32_t code;
  const char* message;  // the code's line as printed
  const char* doing;    // routine text, or nullptr when no "This occurred" line
  const char* error;
};

class KmierTest : public ::testing::TestWithParam<ArithCase> {
 protected:
  void SetUp() override { test::start_terminal_only(); }
};

TEST_P(KmierTest, MessageAndErrorText) {
  const ArithCase& c = GetParam();
  std::string e = errmes();
  std::string out;
  {
    // The block ends the capture before the expectations run, so only KMIER's own output is
    // compared.
    Capture cap;
    KMIER(c.kind, c.code, e);
    out = cap.text();
  }
  EXPECT_EQ(trimmed(e), c.error);
  // The literal goes through no printf formatting, so "%%" here means that two percent signs must
  // appear in the output.
  std::string expect = std::string("\n  %% ") + c.message + "\n";
  // The kind alone selects the routine text: "fm" gives a formula, "eq" a submatrix, "bs" a
  // backsolve, "ud" an update. The closing blank line belongs to this part, so for the blank kind
  // the output ends right after the message line.
  if (c.doing != nullptr) expect += std::string("    (This occurred while doing ") + c.doing + ".)\n\n";
  EXPECT_EQ(test::rtrim_lines(out), expect);
}

// Codes 11 and 21 must give the same message and error text; the other codes each have their own.
INSTANTIATE_TEST_SUITE_P(
    Codes, KmierTest,
    ::testing::Values(
        ArithCase{"fm", 2, "Division by zero (when this is not allowed).", "a formula",
                  "E-Division by zero"},
        ArithCase{"fm", 3, "Division of zero by zero when this is not allowed.", "a formula",
                  "E-Unexpected division of zero by zero"},
        ArithCase{"fm", 4, "Division of a nonzero by zero when this is not allowed.", "a formula",
                  "E-Unexpected division of nonzero by zero"},
        ArithCase{"eq", 11, "Zero raised to the power zero.", "a submatrix",
                  "E-Zero raised to power zero"},
        ArithCase{"eq", 21, "Zero raised to the power zero.", "a submatrix",
                  "E-Zero raised to power zero"},
        ArithCase{"eq", 12, "Zero raised to a negative power.", "a submatrix",
                  "E-Zero raised to negative power"},
        ArithCase{"bs", 23, "Negative number raised to the power zero.", "a backsolve",
                  "E-Negative number raised to power zero"},
        ArithCase{"eq", 14, "Negative number raised to non-integer power.", "a submatrix",
                  "E-Negative raised to non-integer power"},
        ArithCase{"ud", 24, "Integer raised to negative power in an integer expression.",
                  "an update", "E-integer raised to negative power in int expression"},
        ArithCase{"ud", 31, "Attempt to take square root of a negative number.", "an update",
                  "E-square root of a negative number"},
        ArithCase{" ", 32, "Attempt to take log of zero or of a negative number.", nullptr,
                  "E-log of zero or of a negative number"}));

// For other codes the kind "ud" prints "an update". Passing it here shows that code 1 itself
// leaves out the "This occurred" line.
TEST(Kmier, DiskFullNamesNoRoutineAndKeepsItsEqualsSign) {
  test::start_terminal_only();
  std::string e = errmes();
  Capture cap;
  KMIER("ud", 1, e);
  std::string out = cap.text();
  EXPECT_EQ(trimmed(e), "E=Write error");
  EXPECT_EQ(test::rtrim_lines(out), "\n  %% Error writing to disk.  Is the disk full?\n\n");
}

TEST(Kmier, UnknownCodeOrKindIsAnInternalErrorWithoutCodeMessage) {
  test::start_terminal_only();
  struct {
    const char* kind;
    int32_t code;
    const char* error;
  } cases[] = {{"fm", 5, "E-Unexpected IER"}, {"eq", 0, "E-Unexpected IER"},
               {"xx", 2, "E-Unexpected IGTYPE"}};
  // The third case pairs a known code with an unknown kind. It must report IGTYPE, not IER, and
  // must not print the "Division by zero" message that code 2 has under "fm".
  for (const auto& c : cases) {
    std::string e = errmes();
    Capture cap;
    KMIER(c.kind, c.code, e);
    std::string out = cap.text();
    EXPECT_EQ(trimmed(e), c.error) << c.kind << c.code;
    EXPECT_NE(out.find("A fatal error has occurred"), std::string::npos) << out;
    EXPECT_EQ(out.find("%% Division"), std::string::npos) << out;
    // The routine name fills a field of six characters, hence the blank between KMIER and the
    // bracket.
    EXPECT_NE(out.find("(ERROR RETURN FROM ROUTINE: KMIER )"), std::string::npos) << out;
  }
}

TEST(Kledz, PrintsEachCountThatIsPositiveWithItsDefault) {
  test::start_terminal_only();
  struct {
    int32_t nzdz, nnzdz;
    const char* out;
  } cases[] = {
      {3, 0,
       "   ( Number of ZERO DIVIDED BY ZERO operations was 3. )\n"
       "    ( Default value used was 1.5000000. )\n"},
      {0, 2,
       "   < Number of NONZERO DIVIDED BY ZERO operations was 2. >\n"
       "    < Default value used was -2.0000000. >\n"},
      {0, 0, ""},
  };
  for (const auto& c : cases) {
    std::string e = errmes();
    Capture cap;
    // Both defaults are passed in each case, so a zero count must suppress its default line as
    // well as its count line. The values 1.5 and -2 are exact in binary, so the seven printed
    // decimals are certain.
    KLEDZ(c.nzdz, 1.5f, c.nnzdz, -2.0f, e);
    EXPECT_EQ(cap.text(), c.out);
    EXPECT_EQ(trimmed(e), "");
  }
}

}  // namespace
}  // namespace novek
