// Small helpers shared by the routines of this folder.
#include "textdata/tdutil.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "files/filefault.h"
#include "host/hostfile.h"
#include "runctl/errors.h"
#include "runctl/messages.h"
#include "runctl/textfile.h"

namespace novek {

// Changes only the letters A to Z, whatever the locale; other bytes pass through as they are.
std::string lower(const std::string& s) {
  std::string t = s;
  for (char& c : t)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return t;
}

// ERRMES must hold its message before the call, because the trace line shows it. Callers in this
// folder return right afterwards.
void internal_error(const char* name, std::string& ERRMES) {
  WQPGER(0);
  PERETM(name, ERRMES);
}

// Saturates where a plain cast would wrap: 3000000000 becomes 2147483647 and not a negative
// number.
int32_t i32(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

// The text is passed as the value of "%t" and not as the piece, so a "%1" in a submatrix comment
// is not taken as a format code.
void put_line(int32_t unit, const std::string& text, std::string& ERRMES) {
  WQTOG('u', unit, "%t", "\\x", "\\x", text, " ", " ", 0, 0, 0.0f, 0.0f, ERRMES);
}

void read_line(int32_t unit, std::string& line, int32_t& status) {
  TextLine read;
  const int st = read_text_line(unit, read);
  // The line is replaced whatever the status, so callers must test status before they use it.
  line = std::move(read.text);
  status = st == host::kIoOk ? 0 : st == host::kIoEndOfFile ? -1 : 1;
}

void text_read_failure(int32_t unit, int32_t st, std::string& ERRMES) {
  if (st < 0 && !failed(ERRMES)) {
    WQTO1("\\n  End of file reached unexpectedly while reading %s", "data from a text file.", 0, ERRMES);
  } else if (st > 0 && !failed(ERRMES)) {
    WQTO1("\\n  There was an error reading %s", "data from a text file.", 0, ERRMES);
  }
  // Runs even when ERRMES already holds an error, in which case the messages above are skipped.
  if (unit != 0) name_unit_file(unit, st < 0 ? host::kIoEndOfFile : 0);
}

void write_record(int32_t unit, const std::string& text, int32_t& status) {
  if (unit == 0) {
    std::fprintf(stdout, "%s\n", text.c_str());
    status = 0;
    return;
  }
  status = host::write_line(unit, text);
}

// Callers pass the returned we as the next pos. With seps ",", the line "ab, c" gives [0,2), [2,3)
// and [4,5), then false. On false ws and we are not set.
bool next_word(const std::string& line, size_t pos, const std::string& seps,
               size_t& ws, size_t& we) {
  size_t i = pos;
  while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
  if (i >= line.size()) return false;
  ws = i;
  if (seps.find(line[i]) != std::string::npos) {
    we = i + 1;
    return true;
  }
  while (i < line.size() && line[i] != ' ' && line[i] != '\t' &&
         seps.find(line[i]) == std::string::npos)
    ++i;
  we = i;
  return true;
}

bool to_int32(const std::string& w, int32_t& v) {
  // Ten digits are enough for any 32-bit value and keep the 64-bit sum from overflowing. Leading
  // zeros count, so 11 characters are refused even when the value is small.
  if (w.empty() || w.size() > 10) return false;
  int64_t x = 0;
  for (char c : w) {
    if (c < '0' || c > '9') return false;
    x = x * 10 + (c - '0');
  }
  if (x > INT32_MAX) return false;
  v = static_cast<int32_t>(x);
  return true;
}

// Declared sizes 3, 1, 5, 1, 1, 1, 1 give shown 3, 5 with dimension numbers 1, 3 and nshown 2.
// With keep1 they give 3, 1, 5 and nshown 3, because only the 1s after the last other size are
// dropped.
void shown_sizes(const Dim7& declared, int32_t keep1, Dim7& shown, int32_t& nshown,
                 Dim7& dimno) {
  shown = {1, 1, 1, 1, 1, 1, 1};
  dimno = {0, 0, 0, 0, 0, 0, 0};
  nshown = 0;
  if (keep1) {
    for (int k = 0; k < 7; ++k) {
      shown[k] = declared[k];
      dimno[k] = k + 1;
      if (declared[k] != 1) nshown = k + 1;
    }
    if (nshown == 0) nshown = 1;
    return;
  }
  for (int k = 0; k < 7; ++k)
    if (declared[k] != 1) {
      shown[nshown] = declared[k];
      dimno[nshown] = k + 1;
      ++nshown;
    }
  if (nshown == 0) nshown = 1;
}

namespace {
// Checks the whole word before any conversion, which keeps forms such as "inf", "nan" and
// hexadecimal away from strtof. ".5" and "5." pass; ".", "E5" and "1E+" do not.
bool number_shape(const std::string& w, bool allow_point) {
  size_t i = 0, n = w.size();
  if (i < n && (w[i] == '+' || w[i] == '-')) ++i;
  size_t digits = 0;
  bool point = false;
  while (i < n && ((w[i] >= '0' && w[i] <= '9') || (allow_point && w[i] == '.'))) {
    if (w[i] == '.') {
      if (point) return false;
      point = true;
    } else {
      ++digits;
    }
    ++i;
  }
  if (digits == 0) return false;
  if (i == n) return true;
  if (!allow_point) return false;
  if (w[i] != 'E' && w[i] != 'e' && w[i] != 'D' && w[i] != 'd') return false;
  ++i;
  if (i < n && (w[i] == '+' || w[i] == '-')) ++i;
  size_t ed = 0;
  while (i < n && w[i] >= '0' && w[i] <= '9') {
    ++i;
    ++ed;
  }
  return ed > 0 && i == n;
}
}  // namespace

bool parse_real(const std::string& w, float& v) {
  if (!number_shape(w, true)) return false;
  std::string t = w;
  // strtof does not know the exponent letter D, so "1.5D3" is converted as "1.5E3".
  for (char& c : t)
    if (c == 'D' || c == 'd') c = 'E';
  errno = 0;
  char* end = nullptr;
  float x = std::strtof(t.c_str(), &end);
  if (end != t.c_str() + t.size()) return false;
  // ERANGE can also mean underflow, and the size of x tells the two apart: "1E60" is refused,
  // while "1E-60" is accepted with the tiny or zero result.
  if (errno == ERANGE && (x > 1 || x < -1)) return false;  // overflow
  v = x;
  return true;
}

// Takes "-5" but refuses "+5", although number_shape accepts either sign. v is set only on
// success.
bool parse_int(const std::string& w, int32_t& v) {
  if (w.empty() || w[0] == '+' || !number_shape(w, false)) return false;
  size_t i = (w[0] == '+' || w[0] == '-') ? 1 : 0;
  std::string digits = w.substr(i);
  while (digits.size() > 1 && digits[0] == '0') digits.erase(0, 1);
  // Counted after the leading zeros are gone, so "-0000000000012" still gives -12. The limit keeps
  // x within 64 bits.
  if (digits.size() > 10) return false;
  int64_t x = 0;
  for (char c : digits) x = x * 10 + (c - '0');
  if (w[0] == '-') x = -x;
  // Tested after the sign is applied, which lets -2147483648 through and refuses 2147483648.
  if (x > INT32_MAX || x < INT32_MIN) return false;
  v = static_cast<int32_t>(x);
  return true;
}

}  // namespace novek
