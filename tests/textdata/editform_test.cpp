#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "common/fpmode.h"
#include "textdata/editform.h"

namespace novek {
namespace {

TEST(EditForm, Pg158Table) {
  struct Case {
    float x;
    const char* text;
  };
  const Case cases[] = {
      {1.0f, "  1.0000000    "},
      {1.5e9f, " 1.50000000E+09"},
      {0.25f, " 0.25000000    "},
      {100.0f, "  100.00000    "},
      {-1.5f, " -1.5000000    "},
      {0.0f, "  0.0000000    "},
      {-0.0f, "  0.0000000    "},
      {0.1f, " 0.10000000    "},
      {std::nextafter(0.1f, 0.0f), " 9.99999940E-02"},
      {99999992.0f, "  99999992.    "},
      {1.0e8f, " 1.00000000E+08"},
      {-0.0009765625f, "-9.76562500E-04"},
      {2.00390625f, "  2.0039063    "},  // an exact tie rounds away from zero
      {9.99999940e-1f, " 0.99999994    "},
      {123.456789f, "  123.45679    "},
      {9.9999999e-1f, "  1.0000000    "},
      {3.4028235e38f, " 3.40282347E+38"},
      {std::numeric_limits<float>::quiet_NaN(), "            NaN"},
      {std::numeric_limits<float>::infinity(), "       Infinity"},
      {-std::numeric_limits<float>::infinity(), "      -Infinity"},
  };
  for (const Case& c : cases) EXPECT_EQ(fmt_1pg15_8e2(c.x), c.text) << c.x;
  // The smallest subnormal value is zero in the program's arithmetic, and
  // so in its text; with gradual underflow, its digits.
  EXPECT_EQ(fmt_1pg15_8e2(1.0e-45f), "  0.0000000    ");
  novek::testing::GradualUnderflow gradual;
  EXPECT_EQ(fmt_1pg15_8e2(1.0e-45f), " 1.40129846E-45");
}

TEST(EditForm, CellTable) {
  struct Case {
    float x;
    int w, d;
    const char* text;
  };
  const Case cases[] = {
      {0.0f, 10, 4, "    0.0000"},
      {1.5f, 10, 4, "    1.5000"},
      {-2.25f, 10, 4, "   -2.2500"},
      {99998.0f, 10, 4, "99998.0000"},
      {99999.0f, 10, 4, "0.1000E+06"},   // at 10^p - 1: general form
      {-9999.0f, 10, 4, "-9999.0000"},
      {-9999.9f, 10, 4, "**********"},   // -0.1000E+05 needs 11 columns
      {-10000.0f, 11, 4, "-10000.0000"},
      {12.0f, 6, 0, "   12."},
      {0.0f, 6, 0, "    0."},
      {123456.0f, 6, 0, "0.E+06"},
      {1.0e-5f, 10, 4, "    0.0000"},
      {0.00005f, 10, 4, "    0.0000"},  // 4.99999987E-05
      {0.125f, 6, 2, "  0.13"},         // an exact tie rounds away from zero
      {-0.125f, 6, 2, " -0.13"},
      {-0.00001f, 10, 4, "   -0.0000"},  // not zero: keeps its sign
      {std::numeric_limits<float>::quiet_NaN(), 10, 4, "       NaN"},
  };
  for (const Case& c : cases) EXPECT_EQ(fmt_cell(c.x, c.w, c.d), c.text) << c.x;
}

}  // namespace
}  // namespace novek

#include "runctl/messages.h"

namespace novek {
namespace {

// The 15-column form holds, without its blanks, the text of the message
// formatter's "%r".
TEST(EditForm, Pg158AgreesWithMessageFormatter) {
  uint32_t bits = 0x3c000000u;  // from about 0.0078 upwards
  for (int k = 0; k < 40000; ++k, bits += 0x3001u) {
    float x;
    std::memcpy(&x, &bits, sizeof x);
    if (!std::isfinite(x)) break;
    std::string t = fmt_1pg15_8e2(x);
    ASSERT_EQ(t.size(), 15u);
    size_t a = t.find_first_not_of(' '), b = t.find_last_not_of(' ');
    ASSERT_EQ(t.substr(a, b - a + 1), format_real(x)) << x;
    std::string n = fmt_1pg15_8e2(-x);
    size_t na = n.find_first_not_of(' '), nb = n.find_last_not_of(' ');
    ASSERT_EQ(n.substr(na, nb - na + 1), format_real(-x)) << -x;
  }
}

}  // namespace
}  // namespace novek
