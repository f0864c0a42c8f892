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
  const int n = std::snprintf(buf, sizeof buf, "%.*e", prec, std::fabs(v));
  const char* e = static_cast<const char*>(std::memchr(buf, 'e', static_cast<size_t>(n)));
  const int epos = static_cast<int>(e - buf);
  e10 = std::atoi(e + 1) + 1;
  int last = epos - 1;
  while (last > 0 && (buf[last] == '0' || buf[last] == '.')) --last;
  digits.clear();
  for (int i = 0; i <= last; ++i)
    if (buf[i] != '.') digits.push_back(buf[i]);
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
  if (v == 0) return "  0.0000000    ";
  const double n = std::fabs(v);
  const bool fixed = n >= 0.1 - 0.5e-9 && n < 1e8 - 0.5;
  std::string d;
  int e10 = 0;
  round_sig(v, fixed ? 8 : 9, d, e10);
  char out[16];
  std::memset(out, ' ', 15);
  out[15] = 0;
  char t[16];
  int len = 0;
  if (v < 0) t[len++] = '-';
  if (fixed) {
    // 8 significant digits, e10 of them before the point (0 gives "0.").
    if (e10 <= 0) {
      t[len++] = '0';
      t[len++] = '.';
      for (int i = 0; i < 8; ++i) t[len++] = d[static_cast<size_t>(i)];
    } else {
      for (int i = 0; i < 8; ++i) {
        t[len++] = d[static_cast<size_t>(i)];
        if (i + 1 == e10) t[len++] = '.';
      }
    }
    std::memcpy(out + 11 - len, t, static_cast<size_t>(len));
  } else {
    const int ex = e10 - 1;
    t[len++] = d[0];
    t[len++] = '.';
    for (int i = 1; i < 9; ++i) t[len++] = d[static_cast<size_t>(i)];
    t[len++] = 'E';
    t[len++] = ex < 0 ? '-' : '+';
    t[len++] = static_cast<char>('0' + std::abs(ex) / 10);
    t[len++] = static_cast<char>('0' + std::abs(ex) % 10);
    std::memcpy(out + 15 - len, t, static_cast<size_t>(len));
  }
  return std::string(out, 15);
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
