// Edit forms of reals (see editform.h).
#include "textdata/editform.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace novek {
namespace {

std::string right(const std::string& t, size_t w) {
  if (t.size() > w) return std::string(w, '*');
  return std::string(w - t.size(), ' ') + t;
}

std::string nonfinite(double v) {
  if (std::isnan(v)) return "NaN";
  return v > 0 ? "Infinity" : "-Infinity";
}

// The exact decimal digits of |v| (v finite, not 0): digits d1 d2 ... with
// |v| = 0.d1d2... x 10^e10.
void exact_decimal(double v, std::string& digits, int& e10, int prec = 112) {
  char buf[256];
  std::snprintf(buf, sizeof buf, "%.*e", prec, std::fabs(v));
  std::string s = buf;
  size_t epos = s.find('e');
  int ex = std::atoi(s.c_str() + epos + 1);
  digits.clear();
  for (size_t i = 0; i < epos; ++i)
    if (s[i] != '.') digits.push_back(s[i]);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  e10 = ex + 1;
}

// |v| rounded, half away from zero, to keep digits after the decimal
// exponent position: returns the digits of the rounded value and its e10
// (|v| = 0.digits x 10^e10). keep counts significant digits.
void round_sig(double v, int keep, std::string& digits, int& e10) {
  // A short print (three more digits) decides, unless the digits after the
  // kept ones print as 5000 or 4999: only then can the exact value be a tie
  // or lie on the other side of one.
  exact_decimal(v, digits, e10, keep + 3 >= 0 ? keep + 3 : 0);
  if (keep >= 0 && static_cast<int>(digits.size()) > keep) {
    std::string rest = digits.substr(static_cast<size_t>(keep));
    rest.resize(4, '0');
    if (rest == "5000" || rest == "4999") exact_decimal(v, digits, e10);
  }
  if (keep < 0) {
    digits.clear();
    return;
  }
  if (static_cast<int>(digits.size()) <= keep) {
    digits.resize(static_cast<size_t>(keep), '0');
    return;
  }
  bool up = digits[static_cast<size_t>(keep)] >= '5';
  digits.resize(static_cast<size_t>(keep));
  if (up) {
    int i = keep - 1;
    while (i >= 0 && digits[static_cast<size_t>(i)] == '9') {
      digits[static_cast<size_t>(i)] = '0';
      --i;
    }
    if (i >= 0) {
      ++digits[static_cast<size_t>(i)];
    } else {
      digits.insert(digits.begin(), '1');
      digits.resize(static_cast<size_t>(keep > 0 ? keep : 1));
      ++e10;
    }
  }
  if (keep == 0 && !up) digits.clear();
}

// Fixed point of v with dec decimals (half away from zero).
std::string fixed_dec(double v, int dec) {
  std::string t = v < 0 ? "-" : "";
  if (v == 0) return "0." + std::string(static_cast<size_t>(dec), '0');
  std::string d;
  int e10 = 0;
  exact_decimal(v, d, e10);
  round_sig(v, e10 + dec, d, e10);
  // d holds e10 + dec digits (or fewer when the value rounds to 0).
  std::string all = d;
  int intdigits = e10;
  if (intdigits <= 0) {
    all = std::string(static_cast<size_t>(-intdigits), '0') + all;
    intdigits = 0;
  }
  all.resize(static_cast<size_t>(intdigits + dec), '0');
  std::string ip = all.substr(0, static_cast<size_t>(intdigits));
  if (ip.empty()) ip = "0";
  return t + ip + "." + all.substr(static_cast<size_t>(intdigits));
}

// Decimal exponent of |v| once rounded to sig significant digits (v != 0):
// 10^e <= |v| < 10^(e+1).
int rounded_exponent(double v, int sig) {
  std::string d;
  int e10 = 0;
  round_sig(v, sig, d, e10);
  return e10 - 1;
}

// Fixed point with sig significant digits: k digits before the point.
std::string fixed_sig(double v, int sig) {
  int e = rounded_exponent(v, sig);
  int k = e + 1;
  if (k < 0) k = 0;
  int dec = sig - k;
  if (dec < 0) dec = 0;
  return fixed_dec(v, dec);
}

// Exponent form: with lead 1 one digit, the point and dec digits
// (d.ddd...E+ee); with lead 0 "0." and dec digits (0.ddd...E+ee).
std::string exp_form(double v, int lead, int dec) {
  if (v == 0) return "0." + std::string(static_cast<size_t>(dec), '0') + "E+00";
  int sig = lead + dec;
  if (sig < 1) sig = 1;
  std::string d;
  int e10 = 0;
  round_sig(v, sig, d, e10);
  int ex = lead ? e10 - 1 : e10;
  std::string t = v < 0 ? "-" : "";
  if (lead)
    t += d.substr(0, 1) + "." + d.substr(1);
  else
    t += "0." + d.substr(0, static_cast<size_t>(dec));
  char eb[16];
  std::snprintf(eb, sizeof eb, "E%c%02d", ex < 0 ? '-' : '+', std::abs(ex));
  return t + eb;
}

}  // namespace

std::string fmt_1pg15_8e2(float x) {
  double v = x;
  if (!std::isfinite(v)) return right(nonfinite(v), 15);
  if (v == 0) return right("0.0000000", 11) + "    ";
  double n = std::fabs(v);
  if (n >= 0.1 - 0.5e-9 && n < 1e8 - 0.5) return right(fixed_sig(v, 8), 11) + "    ";
  return right(exp_form(v, 1, 8), 15);
}

std::string fmt_cell(float x, int w, int d) {
  double v = x;
  size_t W = static_cast<size_t>(w);
  if (!std::isfinite(v)) return right(nonfinite(v), W);
  int p = w - d - 1;
  double lim = std::pow(10.0, p) - 1;
  if (v > -lim * 0.1 && v < lim) {
    std::string t = fixed_dec(v, d);
    return right(t, W);
  }
  double n = std::fabs(v);
  if (d > 0 && n >= 0.1 && std::pow(10.0, d) > n &&
      rounded_exponent(v, d) < d) {
    if (w < 4) return std::string(W, '*');
    return right(fixed_sig(v, d), W - 4) + "    ";
  }
  return right(exp_form(v, 0, d), W);
}

}  // namespace novek
