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

// Decimal exponent of |v| once rounded to sig significant digits (v != 0).
int rounded_exponent(double v, int sig) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*e", sig > 0 ? sig - 1 : 0, std::fabs(v));
  const char* e = std::strchr(buf, 'e');
  return e ? std::atoi(e + 1) : 0;
}

// Fixed point with sig significant digits: k digits before the point.
std::string fixed_sig(double v, int sig) {
  int e = rounded_exponent(v, sig);
  int k = e + 1;
  if (k < 0) k = 0;
  int dec = sig - k;
  if (dec < 0) dec = 0;
  char buf[96];
  std::snprintf(buf, sizeof buf, "%.*f", dec, v);
  std::string t = buf;
  if (dec == 0) t += ".";
  return t;
}

// Exponent form m.ddd...E+ee with lead digits before the point (0 or 1)
// and dec digits after it.
std::string exp_form(double v, int lead, int dec) {
  char buf[96];
  if (v == 0) {
    std::string t = lead ? "0." : "0.";
    t += std::string(static_cast<size_t>(dec), '0') + "E+00";
    return t;
  }
  int shift = lead ? 0 : 1;
  // Mantissa digits: lead + dec significant digits.
  int sig = lead + dec;
  if (sig < 1) sig = 1;
  std::snprintf(buf, sizeof buf, "%.*e", sig - 1, std::fabs(v));
  std::string s = buf;
  size_t epos = s.find('e');
  int ex = std::atoi(s.c_str() + epos + 1) + shift;
  std::string digits;
  for (size_t i = 0; i < epos; ++i)
    if (s[i] != '.') digits.push_back(s[i]);
  std::string t = v < 0 ? "-" : "";
  if (lead) {
    t += digits.substr(0, 1) + "." + digits.substr(1);
  } else {
    t += "0." + digits.substr(0, static_cast<size_t>(dec));
  }
  int ae = std::abs(ex);
  char eb[16];
  std::snprintf(eb, sizeof eb, "E%c%02d", ex < 0 ? '-' : '+', ae);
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
    char buf[96];
    std::snprintf(buf, sizeof buf, "%.*f", d, v == 0 ? 0.0 : v);
    std::string t = buf;
    if (d == 0) t += ".";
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
