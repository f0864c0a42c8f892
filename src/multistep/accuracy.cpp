/*
 * Judges how well extrapolated results agree, and writes and summarises that judgement. KMEXSL
 * walks the retained components of one solution column; with three passes it hands each
 * component's pass values to KMTDS, which extrapolates them pairwise, compares the estimates
 * through KMNFA and settles a code and figure counts. KMEXSL tallies these in arrays local to the
 * call, prints them through KMWEXS and the message formatter, and copies them to the caller at the
 * end. When the accuracy file is open it gets one line per component, with the values laid out by
 * append_xac_field.
 */
#include "multistep/accuracy.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "closure_shocks/ptrrecord.h"
#include "multistep/solvec.h"
#include "runctl/constants.h"
#include "runctl/errors.h"
#include "runctl/messages.h"
#include "runctl/text.h"
#include "runctl/textutil.h"
#include "runctl/unitio.h"

namespace novek {

namespace {

// The text is blank-padded to three characters and the meaning has a fixed width, so that whatever
// follows them lines up in the file and the summary.
struct CodeRow {
  const char* text;
  const char* meaning;
};

// The meanings are exactly 47 characters.
const CodeRow kCodes[kLMMRES] = {
    {"EMA", "Last two results equal to machine accuracy     "},
    {"ERA", "Last two results equal to required accuracy    "},
    {"XMA", "Three extrapolations equal to machine accuracy "},
    {"XRA", "Three extrapolations equal to required accuracy"},
    {"C0 ", "Confidence that the result is zero             "},
    {"FC0", "Fair confidence that the result is zero        "},
    {"CX ", "Confidence in the extrapolated result          "},
    {"FCX", "Fair confidence in the extrapolated result     "},
    {"MVC", "Monotonic, results very close together         "},
    {"MN0", "Monotonic, results near zero                   "},
    {"MC?", "Monotonic, appears to be converging            "},
    {"MD?", "Monotonic, but may be diverging                "},
    {"MD!", "Monotonic, but appears to be diverging         "},
    {"OVC", "Oscillating, but results very close together   "},
    {"ON0", "Oscillating, but results near zero             "},
    {"OC?", "Oscillating, but appears to be converging      "},
    {"OD?", "Oscillating and may be diverging               "},
    {"OD!", "Oscillating and appears to be diverging        "},
};

// One formatted line to the file on the unit, as it stands.
bool put_line(int32_t UNIT, const std::string& line, std::string_view ROUTINE, std::string& ERRMES) {
  // An empty line goes out as a single blank. On a nonzero status ERRMES passes through WQWERR and
  // PERETM and false comes back, so callers need only return.
  const int32_t st = unitio::write_line(UNIT, line.empty() ? std::string(" ") : line);
  if (st == 0) return true;
  WQWERR(UNIT, st, ERRMES);
  PERETM(ROUTINE, ERRMES);
  return false;
}

// The step counts of the passes as the extrapolation uses them.
std::array<double, 3> pass_weights(std::span<const int32_t> MSTSL, int32_t NPASS, std::string_view METHOD) {
  // Euler's error falls with 1/m and that of the midpoint and Gragg methods with 1/m^2, so step
  // counts 2, 4, 6 stay as they are for Euler and become 4, 16, 36 otherwise. Passes beyond NPASS
  // keep the weight 0.
  std::array<double, 3> m{0.0, 0.0, 0.0};
  for (int32_t p = 0; p < NPASS && p < 3 && static_cast<size_t>(p) < MSTSL.size(); ++p) {
    m[static_cast<size_t>(p)] = MSTSL[static_cast<size_t>(p)];
    if (!is_method(METHOD, "euler")) m[static_cast<size_t>(p)] *= m[static_cast<size_t>(p)];
  }
  return m;
}

// 10 to the power N, as std::pow(10.0, N) gives it: the judgement of every
// result asks for the same few powers.
double ten_to(int N) {
  // A finite nonzero float lies between about 1e-45 and 3e38, so the powers KMNFA needs for
  // scaling fall inside the table; exponents outside it go to std::pow. The table is built once,
  // on the first call.
  constexpr int kLow = -64, kHigh = 64;
  static const std::array<double, kHigh - kLow + 1> table = [] {
    std::array<double, kHigh - kLow + 1> t{};
    for (int n = kLow; n <= kHigh; ++n) t[static_cast<size_t>(n - kLow)] = std::pow(10.0, n);
    return t;
  }();
  return N >= kLow && N <= kHigh ? table[static_cast<size_t>(N - kLow)] : std::pow(10.0, N);
}

// Linear extrapolation to infinitely many steps: the weights add up to 1 and cancel an error
// proportional to 1/m. With ma = 2, mb = 4, Sa = 10 and Sb = 11 the result is 2 * 11 - 1 * 10 =
// 12. ma and mb must differ, or mb - ma is a zero divisor.
float two_point(double ma, double mb, float Sa, float Sb) {
  return static_cast<float>(mb / (mb - ma) * Sb - ma / (mb - ma) * Sa);
}

}  // namespace

// Codes count from 1 and the table from 0, hence k - 1. A code outside 1..18 gives three blanks
// here and an empty view from accuracy_code_meaning.
std::string_view accuracy_code_text(int32_t k) { return k >= 1 && k <= kLMMRES ? kCodes[k - 1].text : "   "; }
std::string_view accuracy_code_meaning(int32_t k) {
  return k >= 1 && k <= kLMMRES ? kCodes[k - 1].meaning : std::string_view();
}

namespace {

// The general-form field as formatted text: the value to six significant
// figures; in fixed form with the decimal point where the decade after that
// rounding lies between -1 and 5, otherwise to seven in E form. Used for
// values that are not finite.
std::string xac_value_field_printf(float x) {
  char buf[64];
  const double ax = std::fabs(static_cast<double>(x));
  std::snprintf(buf, sizeof buf, "%.5e", static_cast<double>(x));
  const char* ep = std::strchr(buf, 'e');
  // The text of an infinity or a NaN has no 'e', so e10 stays 0. An infinity then passes the test
  // below and is set in the fixed layout; a NaN fails ax >= 0.1 and takes the E layout.
  const int e10 = ep ? std::atoi(ep + 1) : 0;
  if (ax >= 0.1 && e10 >= -1 && e10 <= 5) {
    const int dec = 5 - e10;
    char f[32];
    std::snprintf(f, sizeof f, "%.*f", dec, static_cast<double>(x));
    if (dec == 0) std::strcat(f, ".");
    std::snprintf(buf, sizeof buf, "%11s    ", f);
    return buf;
  }
  std::snprintf(buf, sizeof buf, "%15.6E", static_cast<double>(x));
  return buf;
}

// TEXT right-justified in WIDTH characters (never cut), onto OUT.
void append_right(std::string& out, std::string_view text, size_t width) {
  if (text.size() < width) out.append(width - text.size(), ' ');
  out.append(text);
}

// The field of X (see xac_value_field) onto OUT.
void append_xac_field(std::string& out, float x) {
  // Minus zero compares equal to zero as well, so it is written without a sign.
  if (x == 0.0f) {
    out.append("    0.00000    ");
    return;
  }
  if (!std::isfinite(x)) {
    out.append(xac_value_field_printf(x));
    return;
  }
  const double d = static_cast<double>(x);
  char buf[48];
  // Six significant figures: [-]D.DDDDDe[+-]XX.
  const std::to_chars_result sci = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::scientific, 5);
  const char* p = buf;
  const bool neg = *p == '-';
  if (neg) ++p;
  // The point at p[1] is skipped: 123.456 is written as 1.23456e+02 and gives the digits 123456.
  const char digits[6] = {p[0], p[2], p[3], p[4], p[5], p[6]};
  const char* ep = p + 8;  // the exponent's sign, past "D.DDDDDe"
  int e10 = 0;
  // std::from_chars accepts no plus sign, so parsing starts behind the sign, which is applied
  // afterwards.
  std::from_chars(ep + 1, sci.ptr, e10);
  if (*ep == '-') e10 = -e10;
  // Both tests count: 0.09999999 rounds to 1.00000e-01 with e10 = -1 but is below 0.1, and
  // 999999.6 rounds to 1.00000e+06 with e10 = 6, so both go out in E form.
  if (std::fabs(d) >= 0.1 && e10 >= -1 && e10 <= 5) {
    // Fixed form with 5 - e10 decimals. Rounding to that many decimals
    // lands on the same multiple of 10^(e10 - 5) as the rounding to six
    // figures did, so its figures are these six.
    char f[16];
    char* q = f;
    if (neg) *q++ = '-';
    // Decade -1 needs a leading zero, as in 0.123456. In the others e10 + 1 digits stand before
    // the point: 123.456 has e10 = 2 and so three of them, and with e10 = 5 the text ends in the
    // point.
    if (e10 < 0) {
      *q++ = '0';
      *q++ = '.';
      q = std::copy(digits, digits + 6, q);
    } else {
      q = std::copy(digits, digits + e10 + 1, q);
      *q++ = '.';
      q = std::copy(digits + e10 + 1, digits + 6, q);
    }
    // Eleven characters and four blanks make 15, the width of the E form below, so the columns
    // line up in either form.
    append_right(out, std::string_view(f, static_cast<size_t>(q - f)), 11);
    out.append(4, ' ');
    return;
  }
  const std::to_chars_result ex = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::scientific, 6);
  std::replace(buf, ex.ptr, 'e', 'E');
  append_right(out, std::string_view(buf, static_cast<size_t>(ex.ptr - buf)), 15);
}

}  // namespace

// The same text as the formatted form above (both round the exact binary
// value to nearest, ties to even), at a small part of its cost: the file
// holds one line of four fields for every retained component and column.
std::string xac_value_field(float x) {
  std::string out;
  append_xac_field(out, x);
  return out;
}

// Scales the difference by the power of ten that leaves B one digit before the point, then looks
// for the largest F whose tolerance 5 * 10^-F exceeds it. With M = 6, A = 123.0 and B = 123.4, the
// difference 0.4 scales to 0.004, which is below 0.005 but not below 0.0005, so F is 3. A NaN in
// either value fails the comparisons and ends with F = 0.
void KMNFA(float A, float B, int32_t M, int32_t& F, std::string& ERRMES) {
  if (A == B) {
    F = M;
    return;
  }
  // B is the reference; A stands in when B is zero. Equal values have left already, so R is not
  // zero and can divide D below.
  float R = B != 0.0f ? std::fabs(B) : std::fabs(A);
  const float D = std::fabs(B - A);
  // A difference larger than the reference, as with nonzero values of opposite sign, leaves no
  // common figure.
  if (D > R) {
    F = 0;
    return;
  }
  if (D / R <= static_cast<float>(0.5 * ten_to(-M))) {
    F = M;
    return;
  }
  int k = 0;
  if (R >= 10.0f) {
    int n = 0;
    // A finite float falls below 10 within 38 divisions, so an R still at 10 or more after the
    // 1000 allowed is infinite.
    while (R >= 10.0f && n < 1000) {
      R = R / 10.0f;
      ++n;
    }
    if (R >= 10.0f) {
      F = 0;
      // The warning is not shown again while ERRMES still begins with its text. The formatter gets
      // its own string e, so that its outcome does not replace what ERRMES holds.
      if (ERRMES.rfind("W-Implied floating point", 0) != 0) {
        WQWRN("in", 1);
        std::string e;
        WQTO1("\\n \\%\\%Warning. %t", "Implied floating point overflow detected while extrapolating.", 0, e);
        ERRMES = "W-Implied floating point overflow detected in routineKMNFA ";
      }
      return;
    }
    k = -n;
  } else if (R < 1.0f) {
    int n = 0;
    while (R < 1.0f && n < 1000) {
      R = R * 10.0f;
      ++n;
    }
    if (R < 1.0f) {
      if (B == 0.0f) {
        F = M;
      } else {
        float a = std::fabs(A);
        int c = 0;
        while (a < 1.0f && c < 1000) {
          a *= 10.0f;
          ++c;
        }
        F = a >= 1.0f ? 0 : M;
      }
      return;
    }
    k = n;
  }
  // R = 0.0025 gives k = 3, and a D of 0.00001 becomes 0.01, which is below 0.05 but not below
  // 0.005: 2 figures.
  const float S = static_cast<float>(static_cast<double>(D) * ten_to(k));
  F = 0;
  // Going down from M finds the largest fit first; a scaled difference of 5 or more fits none and
  // leaves 0.
  for (int32_t f = M; f >= 0; --f) {
    if (S < static_cast<float>(5.0 * ten_to(-f))) {
      F = f;
      return;
    }
  }
}

// Tries the codes in order and keeps the first that fits: agreement of the extrapolations, pass
// values near zero, changes between passes that follow the theoretical ratio, and last the plain
// pattern of the pass values. CODE stays -1 when there are not three passes.
void KMTDS(int32_t /*NPLANE*/, int32_t NPASS, std::span<const int32_t> MSTSL, float S1, float S2, float S3,
           std::string_view METHOD, int32_t M, int32_t RQF, int32_t& CODE, int32_t& FIG, char TYPE, int32_t& FIGL,
           std::string& ERRMES) {
  static const char* kName = "KMTDS";
  CODE = -1;
  if (NPASS != 3 || MSTSL.size() < 3) return internal_error(kName, "E-Not implemented", ERRMES);
  const std::array<double, 3> m = pass_weights(MSTSL, 3, METHOD);
  const double m1 = m[0], m2 = m[1], m3 = m[2];
  float E12 = two_point(m1, m2, S1, S2);
  float E23 = two_point(m2, m3, S2, S3);
  float E13 = two_point(m1, m3, S1, S3);
  // The worst of the three pairs counts, so one estimate out of line lowers the result.
  auto agreement = [&](float a, float b, float c) {
    int32_t f1 = 0, f2 = 0, f3 = 0;
    KMNFA(a, b, M, f1, ERRMES);
    KMNFA(b, c, M, f2, ERRMES);
    KMNFA(c, a, M, f3, ERRMES);
    return std::min(f1, std::min(f2, f3));
  };
  FIG = agreement(E12, E23, E13);
  if (TYPE == 'p') {
    // A percentage change x has the level 100 + x; halving it to 50 + x / 2 leaves relative
    // differences as they are. Changes of 2.00 and 2.04 agree to 2 figures, but their halved
    // levels 51.00 and 51.02 to 3.
    E12 = E12 / 2.0f + 50.0f;
    E23 = E23 / 2.0f + 50.0f;
    E13 = E13 / 2.0f + 50.0f;
    FIGL = agreement(E12, E23, E13);
  } else {
    FIGL = FIG;
  }
  const float a1 = std::fabs(S1), a2 = std::fabs(S2), a3 = std::fabs(S3);
  // With M = 6 these limits are 1e-8 for code 5 and 1e-5 for code 6, and all three pass values
  // must lie within them. Relative agreement says little that close to zero, so FIG becomes -1 and
  // FIGL the full M.
  const float t1 = static_cast<float>(ten_to(-2 - M)), t2 = static_cast<float>(ten_to(1 - M));
  if (FIG >= M) {
    CODE = 3;
  } else if (RQF >= 1 && FIG >= RQF) {
    CODE = 4;
  } else if (a1 <= t1 && a2 <= t1 && a3 <= t1) {
    CODE = 5;
    FIG = -1;
    FIGL = M;
  } else if (a1 <= t2 && a2 <= t2 && a3 <= t2) {
    CODE = 6;
    FIG = -1;
    FIGL = M;
  } else {
    const float d1 = S2 - S1, d2 = S3 - S2;
    // The ratio of S3 - S2 to S2 - S1 when the error is proportional to 1/m. Euler with 2, 4 and 8
    // steps gives (4 * 2) / (2 * 8) = 0.5, so code 7 accepts a second change of 1/3 to 2/3 of the
    // first, and code 8 one of 0.2 to 0.8.
    const double r = ((m3 - m2) * m1) / ((m2 - m1) * m3);
    auto within = [&](float lo, float hi) {
      const double rd = r * d1;
      if (d1 > 0.0f) return static_cast<double>(lo) * rd <= d2 && d2 <= static_cast<double>(hi) * rd;
      // With increasing step counts r is positive, so a negative d1 makes rd negative and the two
      // bounds change places. A d1 of zero fits no band.
      if (d1 < 0.0f) return static_cast<double>(hi) * rd <= d2 && d2 <= static_cast<double>(lo) * rd;
      return false;
    };
    if (within(2.0f / 3.0f, 4.0f / 3.0f)) {
      CODE = 7;
    } else if (within(2.0f / 5.0f, 8.0f / 5.0f)) {
      CODE = 8;
    } else {
      const bool mono = (d1 >= 0.0f && d2 >= 0.0f) || (d1 <= 0.0f && d2 <= 0.0f);
      int32_t g12 = 0;
      // From here FIG is the agreement of the last two passes, no longer of the extrapolations.
      // FIGL keeps its value from above unless the near-zero case lifts it to 5.
      KMNFA(S2, S3, M, FIG, ERRMES);
      KMNFA(S1, S2, M, g12, ERRMES);
      if (FIG >= M - 1 && g12 >= M - 1) {
        CODE = 9;
      } else if (a1 <= 1.0e-4f && a2 <= 1.0e-4f && a3 <= 1.0e-4f) {
        CODE = 10;
        if (FIGL < 5) FIGL = 5;
      } else if (std::fabs(d2) < std::fabs(d1)) {
        CODE = 11;
      } else if (std::fabs(d2) <= 2.0f * std::fabs(d1)) {
        CODE = 12;
      } else {
        CODE = 13;
      }
      // Rows 14 to 18 of the code table mirror rows 9 to 13, so the order of the rows matters:
      // changes of 1.0 and then -2.5 give 13 + 5 = 18. A zero change counts as monotonic.
      if (!mono) CODE += 5;
    }
  }
  // For codes 7 and 8 FIG is still that of the extrapolations; when these share no figure, the
  // confident code is replaced by 11.
  if ((CODE == 7 || CODE == 8) && FIG == 0) CODE = 11;
}

// CODES is filled whether or not TABLE and SUMMARY are set. The table goes straight to UNIT
// through put_line, whereas the summary and the closing blank line pass through WQTOG and so
// depend on MODE.
void KMWEXS(char MODE, int32_t UNIT, int32_t M, int32_t TABLE, int32_t SUMMARY, int32_t LMMRES,
            std::span<const int32_t> NCODE, std::span<const int32_t> MINFIG, std::vector<std::string>& CODES,
            int32_t LMMFIG, std::span<const int32_t> NFIG, std::string& ERRMES) {
  static const char* kName = "KMWEXS";
  if (LMMRES != kLMMRES || LMMFIG < M || M < 0) return internal_error(kName, "E-Dim error", ERRMES);
  CODES.assign(static_cast<size_t>(kLMMRES), "   ");
  for (int32_t k = 1; k <= kLMMRES; ++k) CODES[static_cast<size_t>(k - 1)] = kCodes[k - 1].text;
  if (TABLE) {
    if (!put_line(UNIT, " ", kName, ERRMES)) return;
    if (!put_line(UNIT, "  CODE      MEANING", kName, ERRMES)) return;
    if (!put_line(UNIT, "  -----------------", kName, ERRMES)) return;
    if (!put_line(UNIT, "   ", kName, ERRMES)) return;
    // The table starts at code 3, as KMTDS gives neither 1 nor 2.
    for (int32_t k = 3; k <= kLMMRES; ++k) {
      if (!put_line(UNIT, std::string("   ") + kCodes[k - 1].text + "      " + kCodes[k - 1].meaning, kName, ERRMES))
        return;
    }
  }
  if (SUMMARY) {
    if (NCODE.size() < static_cast<size_t>(kLMMRES) || MINFIG.size() < static_cast<size_t>(kLMMRES) ||
        NFIG.size() < static_cast<size_t>(M + 1)) {
      return internal_error(kName, "E-Dim error", ERRMES);
    }
    const std::string head = std::string(6, ' ') + " SUMMARY OF CONVERGENCE RESULTS" + std::string(17, ' ') +
                             " Number   Min Figs Agree";
    const std::string rule = std::string(6, ' ') + " ------------------------------" + std::string(17, ' ') +
                             " ------   --------------";
    WQTOG(MODE, UNIT, "\\n%t", "\\x", "\\x", head, " ", " ", 0, 0, 0.0f, 0.0f, ERRMES);
    if (!is_error(ERRMES)) WQTOG(MODE, UNIT, "%t", "\\x", "\\x", rule, " ", " ", 0, 0, 0.0f, 0.0f, ERRMES);
    for (int32_t k = 1; k <= kLMMRES && !is_error(ERRMES); ++k) {
      const int32_t n = NCODE[static_cast<size_t>(k - 1)];
      if (n <= 0) continue;
      // Two blanks, the text, two blanks and the meaning come to 2 + 3 + 2 + 47 = 54 characters,
      // the same as 6 + 31 + 17 in the headings, so the count falls under "Number".
      std::string line = std::string("  ") + kCodes[k - 1].text + "  " + kCodes[k - 1].meaning + right_justified(n, 7);
      // Codes 5 and 6 carry a FIG of -1, which is no figure count, so their minimum is left out.
      if (k != 5 && k != 6) line += std::string(7, ' ') + right_justified(MINFIG[static_cast<size_t>(k - 1)], 3);
      WQTOG(MODE, UNIT, "%t", "\\x", "\\x", line, " ", " ", 0, 0, 0.0f, 0.0f, ERRMES);
    }
    if (!is_error(ERRMES)) WQTOG(MODE, UNIT, " ", "\\x", "\\x", " ", " ", " ", 0, 0, 0.0f, 0.0f, ERRMES);
    for (int32_t f = 0; f <= M && !is_error(ERRMES); ++f) {
      const int32_t n = NFIG[static_cast<size_t>(f)];
      if (n > 0)
        WQTOG(MODE, UNIT, "  %i results are judged accurate to %i figures.", "\\x", "\\x", " ", " ", " ", n, f, 0.0f,
              0.0f, ERRMES);
    }
  }
  if (!is_error(ERRMES)) WQTOG(MODE, UNIT, " ", "\\x", "\\x", " ", " ", " ", 0, 0, 0.0f, 0.0f, ERRMES);
  if (is_error(ERRMES)) PERET(kName);
}

// An XACCNT entry equal to the variable's size means that all its components are retained; any
// other nonzero count takes that many entries from SLXLST, where the entries of successive
// variables follow each other. NCODE and NFIGL are changed only after three passes, once the
// summaries have been written without error.
void KMEXSL(int32_t UNIT, int32_t XACOPN, int32_t NPLANE, int32_t NPASS, std::span<const int32_t> MSTSL,
            int32_t MBNCOL, const Store<float>& MSTSOL, const Store<float>& EXTSOL, int32_t NVAR,
            std::span<const int32_t> BVCNCP, const std::vector<std::string>& VNAMES, std::string_view BVTP,
            std::vector<int32_t>& XACCNT, int32_t MMLIST, int32_t& TSXLST, std::vector<int32_t>& SLXLST,
            std::string_view METHOD, int32_t& RQF, int32_t SWKUN, int32_t AUTACC, int32_t KSUBIN, int32_t NSUBIN,
            int32_t LMMRES, std::vector<int32_t>& NCODE, int32_t LMMFIG, std::vector<int32_t>& NFIGL,
            int32_t XACSEL, Store<char>& MVXTPC, int32_t MMSBT, int32_t /*NSUBTO*/, int32_t KCOL, std::string& ERRMES) {
  static const char* kName = "KMEXSL";
  if (LMMRES != kLMMRES || LMMFIG != kLMMFIG) return internal_error(kName, "E-LMMRES,LMMFIG problem", ERRMES);
  // Two passes give no judgement, so with no file to write there is nothing to do.
  if (!XACOPN && NPASS == 2) return;
  int32_t M = 0;
  WQBNF1("machf", M, ERRMES);
  if (is_error(ERRMES)) return PERET(kName);
  // M is the largest FIG that KMTDS returns, so a higher requirement could not be met. The
  // caller's own RQF is changed.
  RQF = std::clamp(RQF, 0, M);
  const char mode = XACOPN ? 'b' : 't';
  const int32_t unit = XACOPN ? UNIT : 0;
  if (KSUBIN == 1) {
    const char* line = is_method(METHOD, "gragg")   ? "  Gragg's Method."
                       : is_method(METHOD, "midpt") ? "  Midpoint Method."
                       : is_method(METHOD, "euler") ? "  Euler's Method."
                                                    : nullptr;
    if (line == nullptr) return internal_error(kName, "E-Unexpected method", ERRMES);
    if (XACOPN && !put_line(UNIT, line, kName, ERRMES)) return;
  }
  std::vector<std::string> codes;
  // Each minimum starts at M, the largest possible value, so that results can only lower it. The
  // figure counts have 21 entries, 0..kLMMFIG, which is why M must not pass 20.
  std::vector<int32_t> ncode(static_cast<size_t>(kLMMRES), 0), minfig(static_cast<size_t>(kLMMRES), M),
      nfig(static_cast<size_t>(kLMMFIG + 1), 0), nfigl(static_cast<size_t>(kLMMFIG + 1), 0);
  if (NPASS == 3 && XACOPN) {
    KMWEXS(mode, unit, M, KSUBIN == 1 ? 1 : 0, 0, kLMMRES, ncode, minfig, codes, kLMMFIG, nfig, ERRMES);
    if (is_error(ERRMES)) return PERET(kName);
  }
  TSTLEI(M, kLMMFIG, "E 1 861", ERRMES);
  if (is_error(ERRMES)) return PERET(kName);
  if (XACOPN) {
    std::string head = "  ---> EXTRAPOLATION RESULTS.";
    if (NSUBIN != 1) {
      std::string num(12, ' ');
      int32_t len = 0;
      WQPITC(KSUBIN, num, len, ERRMES);
      if (is_error(ERRMES)) return PERET(kName);
      head = "  ---> EXTRAPOLATION RESULTS for SUBINTERVAL number " + num.substr(0, static_cast<size_t>(len)) + ".";
    }
    if (!put_line(UNIT, " ", kName, ERRMES) || !put_line(UNIT, head, kName, ERRMES) ||
        !put_line(UNIT, "   ", kName, ERRMES))
      return;
  }
  if (AUTACC) {
    unitio::rewind_unit(SWKUN, ERRMES);
    if (is_error(ERRMES)) return PERET(kName);
    // The std::min keeps this copy inside BVCNCP, since NVAR is checked against its size only
    // further down.
    std::vector<int32_t> sizes(BVCNCP.begin(), BVCNCP.begin() + std::min<size_t>(BVCNCP.size(), NVAR));
    std::string key(4, ' ');
    RPTRD(SWKUN, "SLXR", NVAR, sizes, XACCNT, TSXLST, MMLIST, "MMLIST", SLXLST, "    ", key, ERRMES);
    if (is_error(ERRMES)) return PERET(kName);
  }
  const int64_t ncol = static_cast<int64_t>(MMSBT) + 1;
  if (NVAR < 0 || static_cast<size_t>(NVAR) > BVCNCP.size() || static_cast<size_t>(NVAR) > XACCNT.size() ||
      static_cast<size_t>(NVAR) > BVTP.size() || KCOL < 1 || KCOL > ncol ||
      !holds(MSTSOL, static_cast<int64_t>(MBNCOL) * ncol * NPLANE) || NPASS > NPLANE) {
    return internal_error(kName, "E-Solution arrays do not match", ERRMES);
  }
  // offset counts the components of the variables before v, and used the list entries taken so
  // far. With sizes 3 and 4, counts 3 and 2 and the list 1, 4, the first variable takes no entry
  // and the second gives components 3 + 1 = 4 and 3 + 4 = 7.
  int64_t offset = 0, used = 0;
  std::string line;  // one component's line, its room kept from line to line
  for (int32_t v = 1; v <= NVAR; ++v) {
    const int32_t size = BVCNCP[static_cast<size_t>(v - 1)];
    const int32_t cnt = XACCNT[static_cast<size_t>(v - 1)];
    if (cnt != 0) {
      if (XACOPN) {
        const std::string name =
            static_cast<size_t>(v) <= VNAMES.size() ? std::string(trim_right(VNAMES[static_cast<size_t>(v - 1)])) : "";
        if (!put_line(UNIT, " ", kName, ERRMES) || !put_line(UNIT, "  -->  Variable '" + name + "'", kName, ERRMES))
          return;
      }
      const bool all = cnt == size;
      for (int32_t c = 1; c <= cnt; ++c) {
        int32_t q = c;
        if (!all) {
          if (used >= static_cast<int64_t>(SLXLST.size()) || used >= MMLIST) {
            DCDEV("E 1 250", ERRMES);
            return PERETM(kName, ERRMES);
          }
          q = SLXLST[static_cast<size_t>(used++)];
        }
        if (q < 1 || q > size) return internal_error(kName, "E-Component number out of range", ERRMES);
        const int64_t i = offset + q;
        if (i > MBNCOL || i > EXTSOL.extent()) return internal_error(kName, "E-Component number out of range", ERRMES);
        const float x = EXTSOL(i);
        if (NPASS == 3) {
          const float s1 = at3(MSTSOL, MBNCOL, ncol, i, KCOL, 1), s2 = at3(MSTSOL, MBNCOL, ncol, i, KCOL, 2),
                      s3 = at3(MSTSOL, MBNCOL, ncol, i, KCOL, 3);
          const char type = BVTP[static_cast<size_t>(v - 1)];
          int32_t code = 0, fig = 0, figl = 0;
          KMTDS(NPLANE, NPASS, MSTSL, s1, s2, s3, METHOD, M, RQF, code, fig, type, figl, ERRMES);
          // Must come before the counting: a failed KMTDS can leave CODE at -1, which would index
          // ahead of the arrays.
          if (is_error(ERRMES)) return PERET(kName);
          ++ncode[static_cast<size_t>(code - 1)];
          minfig[static_cast<size_t>(code - 1)] = std::min(minfig[static_cast<size_t>(code - 1)], fig);
          // A result judged zero has fig = -1 and enters no count here, but its figl is M, so
          // nfigl does count it.
          if (fig >= 0) ++nfig[static_cast<size_t>(fig)];
          ++nfigl[static_cast<size_t>(figl)];
          if (code == 18 && fig == 0 && i <= MVXTPC.extent()) MVXTPC(i) = 'b';
          if (XACOPN) {
            line.assign(right_justified(q, 5));
            for (const float value : {s1, s2, s3, x}) {
              line += ' ';
              append_xac_field(line, value);
            }
            line += ' ';
            line += kCodes[code - 1].text;
            // Three blanks and the L take the place of a two-character figure, a blank and the L,
            // so the L stays in its column for results judged zero.
            if (code == 5 || code == 6) {
              if (type == 'p') line += "   L" + std::to_string(figl);
            } else {
              line += right_justified(fig, 2);
              if (type == 'p') line += " L" + std::to_string(figl);
            }
            // Drops the blank that ends a text such as "C0 " when nothing follows it.
            line.resize(trim_right(line).size());
            if (!put_line(UNIT, line, kName, ERRMES)) return;
          }
        } else if (XACOPN) {
          // With two passes the line holds the pass values and the extrapolated one, without
          // component number or code.
          const float s1 = at3(MSTSOL, MBNCOL, ncol, i, KCOL, 1), s2 = at3(MSTSOL, MBNCOL, ncol, i, KCOL, 2);
          line.clear();
          for (const float value : {s1, s2, x}) {
            line += ' ';
            append_xac_field(line, value);
          }
          if (!put_line(UNIT, line, kName, ERRMES)) return;
        }
      }
    }
    // Advances for variables with no retained components as well, or later variables would read
    // the wrong rows.
    offset += size;
  }
  // Entries left over mean that the counts and the list do not belong together; the test before
  // each list read catches the opposite case, a list that is too short.
  if (used != TSXLST) {
    DCDEV("E 1 250", ERRMES);
    return PERETM(kName, ERRMES);
  }
  if (NPASS == 3) {
    KMWEXS(mode, unit, M, 0, 1, kLMMRES, ncode, minfig, codes, kLMMFIG, nfig, ERRMES);
    if (is_error(ERRMES)) return PERET(kName);
    WQTOG(mode, unit, " Above is for linearised variables.", "\\n Below are for levels values of percent-change %s.",
          "\\n", "and change results", " ", " ", 0, 0, 0.0f, 0.0f, ERRMES);
    for (int32_t f = 0; f <= M && !is_error(ERRMES); ++f) {
      const int32_t n = nfigl[static_cast<size_t>(f)];
      if (n > 0)
        WQTOG(mode, unit, "  %i results are judged accurate to %i figures.", "\\x", "\\x", " ", " ", " ", n, f, 0.0f,
              0.0f, ERRMES);
    }
    if (!is_error(ERRMES))
      WQTOG(mode, unit, "\\n (The summary above covers %s.)\\n", "\\x", "\\x",
            !XACOPN && XACSEL == 0 ? "all endogenous variables " : "the XAC-retained variables", " ", " ", 0, 0,
            0.0f, 0.0f, ERRMES);
    if (is_error(ERRMES)) return PERET(kName);
    NCODE.assign(static_cast<size_t>(kLMMRES), 0);
    for (int32_t k = 0; k < kLMMRES; ++k) NCODE[static_cast<size_t>(k)] = ncode[static_cast<size_t>(k)];
    // The array is lengthened when needed but not cut, so entries beyond M keep their old values.
    if (NFIGL.size() < static_cast<size_t>(M + 1)) NFIGL.resize(static_cast<size_t>(M + 1), 0);
    for (int32_t f = 0; f <= M; ++f) NFIGL[static_cast<size_t>(f)] = nfigl[static_cast<size_t>(f)];
  }
}

}  // namespace novek
