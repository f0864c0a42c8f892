// Figures of agreement, the judgement of a result from three pass values,
// the code table and summary, and the value fields of the Extrapolation
// Accuracy file. Expected figures and codes are worked by hand.
#include <string>
#include <vector>

#include "common/fpmode.h"
#include "msframe.h"
#include "multistep/accuracy.h"

namespace novek {
namespace {

using mstest::Capture;
using mstest::count_of;
using mstest::is_err;

class Accuracy : public mstest::MsTest {};

TEST_F(Accuracy, FiguresOfAgreement) {
  struct Case {
    float a, b;
    int32_t f;
  } cases[] = {
      {1.0f, 1.0f, 6},     {1.0f, 1.0000004f, 6}, {1.234f, 1.2344f, 4}, {100.0f, 100.02f, 4}, {1.0f, 1.04f, 2},
      {1.0f, 1.5f, 0},     {0.0f, 2.0f, 0},       {2.0f, 0.0f, 0},      {0.001f, 0.0010001f, 4},
      {-5.0f, -5.01f, 2},  {1.0f, -1.0f, 0},
  };
  for (const Case& c : cases) {
    int32_t f = -9;
    std::string e;
    KMNFA(c.a, c.b, 6, f, e);
    EXPECT_EQ(f, c.f) << c.a << " " << c.b;
    EXPECT_TRUE(e.empty());
  }
}

TEST_F(Accuracy, JudgementOfThreeResults) {
  struct Case {
    const char* method;
    float s1, s2, s3;
    char type;
    int32_t rqf;
    const char* code;
    int32_t fig, figl;
  } cases[] = {
      {"euler", 1.0f, 1.5f, 1.6667f, 'c', 0, "CX ", 4, 4},
      {"euler", 1.0f, 1.5f, 1.666667f, 'c', 0, "XMA", 6, 6},
      {"euler", 1.0f, 1.5f, 2.5f, 'c', 0, "MD?", 0, 0},
      {"euler", 1.0f, 2.0f, 1.5f, 'c', 0, "OC?", 0, 0},
      {"euler", 1.0f, 1.5f, 1.6667f, 'c', 4, "XRA", 4, 4},
      {"euler", 1.0f, 1.5f, 1.6667f, 'c', 5, "CX ", 4, 4},
      {"euler", 5e-9f, -5e-9f, 1e-9f, 'c', 0, "C0 ", -1, 6},
      {"euler", 5e-6f, -5e-7f, 1e-6f, 'c', 0, "FC0", -1, 6},
      {"euler", 1.0f, 1.5f, 5.0f, 'c', 0, "MD!", 0, 0},
      {"euler", 1.0f, 3.0f, 2.0f, 'c', 0, "OC?", 0, 0},
      // A percentage-change variable: its levels form E / 2 + 50 agrees to
      // more figures (2, 2.004, 2.002 become 51, 51.002, 51.001).
      {"euler", 1.0f, 1.5f, 1.668f, 'p', 0, "CX ", 3, 4},
      {"euler", 1.0f, 1.5f, 1.668f, 'c', 0, "CX ", 3, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.code) + " " + std::to_string(c.s3));
    int32_t code = 0, fig = 0, figl = 0;
    std::string e;
    KMTDS(3, 3, std::vector<int32_t>{2, 4, 6}, c.s1, c.s2, c.s3, c.method, 6, c.rqf, code, fig, c.type, figl, e);
    EXPECT_FALSE(is_err(e)) << e;
    EXPECT_EQ(accuracy_code_text(code), c.code);
    EXPECT_EQ(fig, c.fig);
    EXPECT_EQ(figl, c.figl);
  }
  int32_t code = 0, fig = 0, figl = 0;
  std::string e;
  Capture cap;
  KMTDS(3, 2, std::vector<int32_t>{2, 4, 6}, 1, 2, 3, "euler", 6, 0, code, fig, 'c', figl, e);
  EXPECT_EQ(e, "E-Not implemented");
  EXPECT_EQ(code, -1);
}

TEST_F(Accuracy, CodeRuleRatioAndZeroFigures) {
  int32_t code = 0, fig = 0, figl = 0;
  std::string e;
  // d2 / d1 = 1.2 r, inside the band of CX, but the three extrapolations
  // 61, 67 and 64 agree to 0 figures: CX becomes MC?.
  KMTDS(3, 3, std::vector<int32_t>{2, 4, 6}, 1.0f, 31.0f, 43.0f, "euler", 6, 0, code, fig, 'c', figl, e);
  EXPECT_EQ(accuracy_code_text(code), "MC?");
  // The fair band: d2 / d1 = 1.5 r.
  KMTDS(3, 3, std::vector<int32_t>{2, 4, 6}, 1.0f, 1.5f, 1.75f, "euler", 6, 0, code, fig, 'c', figl, e);
  EXPECT_EQ(accuracy_code_text(code), "FCX");
}

TEST_F(Accuracy, CodeTableAndSummary) {
  const int32_t u = open_text("t.xac", true);
  std::vector<int32_t> ncode(18, 0), minfig(18, 6), nfig(21, 0);
  ncode[6] = 2;  // CX
  minfig[6] = 4;
  ncode[4] = 1;  // C0
  nfig[4] = 1;
  nfig[5] = 1;
  std::vector<std::string> codes;
  std::string e;
  {
    Capture cap;
    KMWEXS('b', u, 6, 1, 1, 18, ncode, minfig, codes, 20, nfig, e);
  }
  close(u);
  EXPECT_FALSE(is_err(e)) << e;
  EXPECT_EQ(codes[2], "XMA");
  EXPECT_EQ(codes[17], "OD!");
  const std::string text = testing::file_text(file("t.xac"));
  const std::string expect =
      " \n"
      "  CODE      MEANING\n"
      "  -----------------\n"
      "   \n"
      "   XMA      Three extrapolations equal to machine accuracy \n"
      "   XRA      Three extrapolations equal to required accuracy\n"
      "   C0       Confidence that the result is zero             \n"
      "   FC0      Fair confidence that the result is zero        \n"
      "   CX       Confidence in the extrapolated result          \n"
      "   FCX      Fair confidence in the extrapolated result     \n"
      "   MVC      Monotonic, results very close together         \n"
      "   MN0      Monotonic, results near zero                   \n"
      "   MC?      Monotonic, appears to be converging            \n"
      "   MD?      Monotonic, but may be diverging                \n"
      "   MD!      Monotonic, but appears to be diverging         \n"
      "   OVC      Oscillating, but results very close together   \n"
      "   ON0      Oscillating, but results near zero             \n"
      "   OC?      Oscillating, but appears to be converging      \n"
      "   OD?      Oscillating and may be diverging               \n"
      "   OD!      Oscillating and appears to be diverging        \n"
      " \n"
      "       SUMMARY OF CONVERGENCE RESULTS                  Number   Min Figs Agree\n"
      "       ------------------------------                  ------   --------------\n"
      "  C0   Confidence that the result is zero                   1\n"
      "  CX   Confidence in the extrapolated result                2         4\n"
      " \n"
      "  1 results are judged accurate to 4 figures.\n"
      "  1 results are judged accurate to 5 figures.\n"
      " \n";
  EXPECT_EQ(text, expect);
}

TEST_F(Accuracy, ValueFields) {
  struct Case {
    float x;
    const char* field;
  } cases[] = {
      {1.5f, "    1.50000    "},   {-1.5f, "   -1.50000    "},   {0.1f, "   0.100000    "},
      {123456.0f, "    123456.    "}, {999999.5f, "   9.999995E+05"}, {1.0e6f, "   1.000000E+06"},
      {0.01f, "   1.000000E-02"},  {-2.5e-7f, "  -2.500000E-07"}, {0.0f, "    0.00000    "},
      {21.0f, "    21.0000    "},
      // Values whose binary form ends exactly half-way between two printed
      // figures go to the even one, in both forms: 13/128, 47/128, 65/64,
      // 67/64, and integers a half or a 5 past the last figure kept.
      {0.1015625f, "   0.101562    "}, {0.3671875f, "   0.367188    "}, {1.015625f, "    1.01562    "},
      {1.046875f, "    1.04688    "},  {123456.5f, "    123456.    "},  {123457.5f, "    123458.    "},
      {-123457.5f, "   -123458.    "}, {10000005.0f, "   1.000000E+07"}, {10000015.0f, "   1.000002E+07"},
      // The largest magnitude.
      {3.4028235e38f, "   3.402823E+38"},
  };
  for (const Case& c : cases) EXPECT_EQ(xac_value_field(c.x), c.field) << c.x;
  // The smallest: a subnormal value, zero in the program's arithmetic and
  // so in its text; with gradual underflow, its digits.
  EXPECT_EQ(xac_value_field(1.0e-45f), "    0.00000    ");
  novek::testing::GradualUnderflow gradual;
  EXPECT_EQ(xac_value_field(1.0e-45f), "   1.401298E-45");
}

}  // namespace
}  // namespace novek
