#include "runctl/messages.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "runctl/constants.h"
#include "runctl/errors.h"
#include "runctl/logfiles.h"
#include "runctl/names.h"
#include "runctl/record.h"
#include "runctl/runcontrol.h"
#include "runctl/text.h"
#include "runctl/unitio.h"

namespace novek {

// ---------------------------------------------------------------- %r text

namespace {

// Decimal digits and exponent of a positive finite value rounded to n
// significant digits, ties away from zero: value ~= d1.d2...dn x 10^exp10.
void round_digits(double v, int n, std::string& digits, int& exp10) {
  char buf[160];
  // The exact binary value has at most ~110 significant decimal digits.
  std::snprintf(buf, sizeof buf, "%.120e", v);
  const char* e = std::strchr(buf, 'e');
  exp10 = std::atoi(e + 1);
  std::string all;
  for (const char* p = buf; p < e; ++p)
    if (*p >= '0' && *p <= '9') all.push_back(*p);
  digits = all.substr(0, static_cast<std::size_t>(n));
  if (all[static_cast<std::size_t>(n)] >= '5') {
    int i = n - 1;
    while (i >= 0 && digits[static_cast<std::size_t>(i)] == '9') digits[static_cast<std::size_t>(i--)] = '0';
    if (i >= 0) {
      ++digits[static_cast<std::size_t>(i)];
    } else {
      digits.insert(digits.begin(), '1');
      digits.pop_back();
      ++exp10;
    }
  }
}

}  // namespace

std::string format_real(float value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
  if (value == 0.0f) return "0.0000000";
  const double v = std::fabs(static_cast<double>(value));
  const std::string sign = value < 0 ? "-" : "";
  std::string d;
  int e = 0;
  round_digits(v, 8, d, e);
  if (e >= -1 && e <= 7) {
    // k = e + 1 digits before the point (none but a "0" when N < 1).
    const int k = e + 1;
    if (k == 0) return sign + "0." + d;
    return sign + d.substr(0, static_cast<std::size_t>(k)) + "." + d.substr(static_cast<std::size_t>(k));
  }
  round_digits(v, 9, d, e);
  char ex[24];
  std::snprintf(ex, sizeof ex, "E%c%02d", e < 0 ? '-' : '+', e < 0 ? -e : e);
  return sign + d.substr(0, 1) + "." + d.substr(1) + ex;
}

// ---------------------------------------------------------------- WQTOG

namespace {

void append_escape(std::string& r, unsigned char b) {
  static const char kHex[] = "0123456789abcdef";
  r += "\\x";
  r += kHex[b >> 4];
  r += kHex[b & 15];
}

bool continuation(std::string_view t, std::size_t i) {
  return i < t.size() && (static_cast<unsigned char>(t[i]) & 0xc0) == 0x80;
}

// The length of the UTF-8 sequence that starts at t[i] (2 to 4 bytes, no
// overlong form, no surrogate, nothing beyond U+10FFFF) and its code point;
// 0 when the bytes there are not one.
std::size_t utf8_sequence(std::string_view t, std::size_t i, uint32_t& cp) {
  const auto b = static_cast<unsigned char>(t[i]);
  std::size_t n = 0;
  uint32_t min = 0;
  if (b >= 0xc2 && b <= 0xdf) {
    n = 2, cp = b & 0x1f, min = 0x80;
  } else if (b >= 0xe0 && b <= 0xef) {
    n = 3, cp = b & 0x0f, min = 0x800;
  } else if (b >= 0xf0 && b <= 0xf4) {
    n = 4, cp = b & 0x07, min = 0x10000;
  } else {
    return 0;
  }
  for (std::size_t k = 1; k < n; ++k) {
    if (!continuation(t, i + k)) return 0;
    cp = (cp << 6) | (static_cast<unsigned char>(t[i + k]) & 0x3f);
  }
  if (cp < min || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) return 0;
  return n;
}

// The text with every byte that could act on a terminal, or break or forge
// a line, shown as a backslash, "x" and two hexadecimal digits ("\x07"):
// the control bytes (the tabulator too unless KEEP_TAB), the delete byte,
// the C1 controls written in UTF-8 (U+0080 to U+009F) and every byte that
// is not part of valid UTF-8 (a raw 0x9b, 0xff, a cut sequence). Valid
// UTF-8 stays as it is.
std::string escaped(std::string_view text, bool keep_tab) {
  std::string r;
  r.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const auto b = static_cast<unsigned char>(text[i]);
    if (b < 0x80) {
      if ((b < 0x20 && !(keep_tab && b == '\t')) || b == 0x7f) {
        append_escape(r, b);
      } else {
        r += text[i];
      }
      ++i;
      continue;
    }
    uint32_t cp = 0;
    const std::size_t n = utf8_sequence(text, i, cp);
    if (n == 0) {
      append_escape(r, b);
      ++i;
      continue;
    }
    for (std::size_t k = 0; k < n; ++k) {
      if (cp <= 0x9f) {
        append_escape(r, static_cast<unsigned char>(text[i + k]));
      } else {
        r += text[i + k];
      }
    }
    i += n;
  }
  return r;
}

// A line for the terminal and the LOG file (a file name, or a name read
// from a damaged file, may hold any byte), escaped so that no byte of it
// reaches the terminal or the LOG raw if it could act there or break the
// line: the tabulator alone stays (the program's own, and the input lines
// echoed with their markers below them). A line that is the form feed
// alone is a page break ("\f") and stays.
std::string shown(std::string_view text) {
  if (text == "\f") return std::string(text);
  return escaped(text, true);
}

// Whether the message is one text put in alone ("%t" or "%s", after a new
// line or not): an input line echoed as it stands, whose tabulators stay.
bool text_alone(const std::string_view pieces[3]) {
  std::string_view p = pieces[0];
  if (p.substr(0, 2) == "\\n") p.remove_prefix(2);
  return (p == "%t" || p == "%s") && pieces[1] == "\\x" && pieces[2] == "\\x";
}

// Whether a message's own text (its pieces, before any string is put in)
// begins a line with the problem marker "%%" and a blank: a message about a
// problem for the user, which the error raised next takes as its own. What
// is put in (names, answers, the lines of an input file) never counts, nor
// do a warning ("%%WARNING", "%% WARNING") and a line of information
// ("%% For information only").
bool reports_problem(const std::string_view pieces[3]) {
  bool line_start = true;
  for (int k = 0; k < 3; ++k) {
    const std::string_view p = pieces[k];
    for (std::size_t i = 0; i < p.size();) {
      if (p[i] != '\\' || i + 1 == p.size()) {
        if (p[i] != ' ') line_start = false;
        ++i;
        continue;
      }
      const char e = p[i + 1];
      if (e == 'n') {
        line_start = true;
      } else if (e != 'x' && e != 'b') {
        if (line_start && p.substr(i, 5) == "\\%\\% ") {
          const std::string_view rest = p.substr(i + 5);
          if (rest.substr(0, 7) != "WARNING" && rest.substr(0, 20) != "For information only") return true;
        }
        line_start = false;
      }
      i += 2;
    }
  }
  return false;
}

// One destination of a message being formatted.
class Formatter {
 public:
  // TEXTS_SHOWN: the texts put in are shown escaped (shown_text), for the
  // terminal and the LOG.
  Formatter(char act, int32_t unit, char space, int32_t limit, bool texts_shown, std::string& errmes)
      : act_(act), unit_(unit), space_(space), limit_(limit), texts_shown_(texts_shown), errmes_(errmes) {}

  // Formats the three pieces; false when an error is in ERRMES (reported).
  bool run(const std::string_view pieces[3], const std::string_view strs[3], const int32_t ints[2],
           const float reals[2]);

 private:
  bool write(std::string_view text, char space);
  bool place(std::string_view token);
  bool piece(std::string_view p, const std::string_view strs[3], const int32_t ints[2], const float reals[2]);
  void flush_on_error();
  bool message_error(std::string_view text);
  bool called_failed();

  char act_;
  int32_t unit_;
  char space_;
  std::size_t limit_;
  bool texts_shown_;
  std::string& errmes_;
  std::string line_;
  std::size_t mark_ = 0;
  int next_str_ = 0, next_int_ = 0, next_real_ = 0;
  bool last_newline_ = false;
  bool had_escape_ = false;
};

bool Formatter::write(std::string_view text, char space) {
  const bool cut_before = log_cut_short() != 0;
  WQTOW(act_, unit_, space, text, errmes_);
  if (!is_error(errmes_)) return true;
  // The LOG file was cut short at this line, which the terminal has shown:
  // the flush of the error does not show it again.
  if (!cut_before && log_cut_short() != 0) {
    if (text.data() == line_.data()) line_.clear();
    if (line_.empty()) last_newline_ = false;
  }
  return false;
}

void Formatter::flush_on_error() {
  if (!line_.empty())
    WQTOWE(act_, unit_, space_, line_);
  else if (last_newline_)
    WQTOWE(act_, unit_, space_, " ");
}

// A fault in the message itself: a programming error.
bool Formatter::message_error(std::string_view text) {
  errmes_ = text;
  flush_on_error();
  WQPGER(0);
  PERETM("WQTOG", errmes_);
  return false;
}

// A routine called by the formatter has failed and reported.
bool Formatter::called_failed() {
  flush_on_error();
  PERET("WQTOG");
  return false;
}

bool Formatter::place(std::string_view token) {
  const std::size_t k = token.size();
  if (line_.size() + k <= limit_) {
    line_.append(token);
    return true;
  }
  if (mark_ > 0) {
    const std::string head = line_.substr(0, mark_);
    line_.erase(0, mark_);
    mark_ = 0;
    if (!write(head, space_)) return called_failed();
    if (line_.size() + k <= limit_) {
      line_.append(token);
      return true;
    }
  }
  if (!line_.empty()) {
    if (!write(line_, space_)) return called_failed();
    line_.clear();
  }
  mark_ = 0;
  if (k <= limit_) {
    line_.assign(token);
    return true;
  }
  // A token longer than a line: cut it, at a blank in the second half of
  // the line when there is one.
  const std::size_t L = limit_;
  std::size_t s = 0;  // 0-based start of the remaining part
  while (k - s > L) {
    std::size_t last = s + L - 1;  // 0-based end when no blank is found
    const std::size_t lo = s + (L / 2 == 0 ? 0 : L / 2 - 1);
    bool blank = false;
    for (std::size_t j = s + L - 1 + 1; j-- > lo;) {
      if (token[j] == ' ') {
        last = j;
        blank = true;
        break;
      }
    }
    if (!blank) last = s + unsplit_length(token.substr(s), L) - 1;
    if (!write(token.substr(s, last - s + 1), space_)) return called_failed();
    s = last + 1;
  }
  line_.assign(token.substr(s));
  return true;
}

bool Formatter::piece(std::string_view p, const std::string_view strs[3], const int32_t ints[2],
                      const float reals[2]) {
  if (p.empty()) return message_error("E - Error in format message");
  std::size_t i = 0;
  const std::size_t n = p.size();
  while (i < n) {
    const char c = p[i];
    if (c == '\\') {
      if (i + 1 >= n) return message_error("E Missing escape character");
      const char e = p[i + 1];
      i += 2;
      switch (e) {
        case 'x':
          break;
        case 'b':
          mark_ = line_.size();
          break;
        case 'n':
          had_escape_ = true;
          if (!write(line_.empty() ? std::string_view(" ") : std::string_view(line_), space_))
            return called_failed();
          line_.clear();
          mark_ = 0;
          last_newline_ = true;
          break;
        case 'f': {
          had_escape_ = true;
          int32_t ff = 0;
          WQBNF1("ff", ff, errmes_);
          if (is_error(errmes_)) return called_failed();
          if (!line_.empty() && !write(line_, space_)) return called_failed();
          line_.clear();
          mark_ = 0;
          if (!write(std::string(1, static_cast<char>(ff)), 'a')) return called_failed();
          last_newline_ = false;
          break;
        }
        case 't': {
          had_escape_ = true;
          int32_t tab = 0;
          WQBNF1("tab", tab, errmes_);
          if (is_error(errmes_)) return called_failed();
          if (!place(std::string(1, static_cast<char>(tab)))) return false;
          last_newline_ = false;
          break;
        }
        case '\\':
        case '%':
          had_escape_ = true;
          if (!place(std::string(1, e))) return false;
          last_newline_ = false;
          break;
        default:
          return message_error("E Error in escape character");
      }
    } else if (c == '%') {
      if (i + 1 >= n) return message_error("E Missing percent character");
      const char e = p[i + 1];
      i += 2;
      std::string token;
      switch (e) {
        case 'i': {
          if (next_int_ >= 2) return message_error("E - Too many integer strings");
          int32_t len = 0;
          std::string text;
          WQAITC(ints[next_int_++], text, len, errmes_);
          if (is_error(errmes_)) return called_failed();
          token = text.substr(0, static_cast<std::size_t>(len));
          break;
        }
        case 'r':
          if (next_real_ >= 2) return message_error("E - Too many real strings");
          token = format_real(reals[next_real_++]);
          break;
        case 's':
        case 't':
          if (next_str_ >= 3) return message_error("E -Too many character strings");
          token = e == 's' ? std::string(strs[next_str_]) : std::string(significant(strs[next_str_]));
          // Escaped before the line is laid out, so that a line is never
          // cut inside an escape and its width is the width shown.
          if (texts_shown_) token = escaped(token, false);
          ++next_str_;
          break;
        default:
          return message_error("E - Error in percent character");
      }
      if (!place(token)) return false;
      last_newline_ = false;
    } else {
      const std::size_t end = p.find_first_of("\\%", i);
      const std::size_t stop = end == std::string_view::npos ? n : end;
      if (!place(p.substr(i, stop - i))) return false;
      last_newline_ = false;
      i = stop;
    }
  }
  return true;
}

bool Formatter::run(const std::string_view pieces[3], const std::string_view strs[3], const int32_t ints[2],
                    const float reals[2]) {
  for (int k = 0; k < 3; ++k)
    if (!piece(pieces[k], strs, ints, reals)) return false;
  if (!line_.empty()) {
    if (!write(line_, space_)) return called_failed();
  } else if (last_newline_ || !had_escape_) {
    if (!write(" ", space_)) return called_failed();
  }
  return true;
}

}  // namespace

std::string shown_text(std::string_view text) { return escaped(text, false); }

std::size_t unsplit_length(std::string_view text, std::size_t n) {
  auto hex = [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); };
  std::size_t cut = n;
  for (std::size_t p = n >= 3 ? n - 3 : 0; p < n; ++p) {
    if (text[p] == '\\' && p + 3 < text.size() && text[p + 1] == 'x' && hex(text[p + 2]) && hex(text[p + 3])) {
      cut = p;
      break;
    }
  }
  for (int k = 0; k < 3 && cut > 0 && continuation(text, cut); ++k) --cut;
  return cut == 0 ? n : cut;
}

void WQTOG(char MODE, int32_t UNIT, std::string_view PIECE1, std::string_view PIECE2, std::string_view PIECE3,
           std::string_view STR1, std::string_view STR2, std::string_view STR3, int32_t INT1, int32_t INT2,
           float REAL1, float REAL2, std::string& ERRMES) {
  if (is_error(ERRMES)) {
    WQTOWE('t', 0, 'x', " ");
    WQTOWE('t', 0, 'x', "(Stopping because WQTOG called in a fatal error situation.)");
    WQTOWE('t', 0, 'x', ERRMES);
    WQSTOP("E-Fatal error at start of WQTOG");
  }
  struct Dest {
    char act;
    bool terminal;
    int32_t width;
  };
  Dest dests[2];
  int ndest = 0;
  if (MODE == 'b') {
    dests[ndest++] = {'t', true, 80};
    dests[ndest++] = {'f', false, 0};
  } else if (MODE == 't' || (MODE == 'u' && UNIT == 0)) {
    dests[ndest++] = {MODE, true, 80};
  } else {
    dests[ndest++] = {MODE, false, 0};
  }
  for (int d = 0; d < ndest; ++d) {
    if (dests[d].terminal) continue;
    WQWIDE(UNIT, dests[d].width, ERRMES);
    if (is_error(ERRMES)) {
      PERET("WQTOG");
      return;
    }
    if (dests[d].width < 1) {
      ERRMES = "E Output width not positive integer";
      WQPGER(0);
      PERETM("WQTOG", ERRMES);
      return;
    }
  }
  const std::string_view pieces[3] = {PIECE1, PIECE2, PIECE3};
  const std::string_view strs[3] = {STR1, STR2, STR3};
  const int32_t ints[2] = {INT1, INT2};
  const float reals[2] = {REAL1, REAL2};
  for (int d = 0; d < ndest; ++d) {
    const char space = dests[d].terminal ? 'x' : 'a';
    const int32_t limit = dests[d].terminal ? dests[d].width - 1 : dests[d].width;
    Formatter f(dests[d].act, UNIT, space, limit, dests[d].terminal && !text_alone(pieces), ERRMES);
    if (!f.run(pieces, strs, ints, reals)) return;
  }
  if (dests[0].terminal && reports_problem(pieces)) mark_error_message();
}

void WQTO(std::string_view PIECE, std::string& ERRMES) {
  WQTOG('t', 0, PIECE, "\\x", "\\x", " ", " ", " ", 0, 0, 0.0f, 0.0f, ERRMES);
  if (is_error(ERRMES)) PERET("WQTO");
}

void WQTO1(std::string_view PIECE, std::string_view STR, int32_t INT, std::string& ERRMES) {
  WQTOG('t', 0, PIECE, "\\x", "\\x", STR, " ", " ", INT, 0, 0.0f, 0.0f, ERRMES);
  if (is_error(ERRMES)) PERET("WQTO1");
}

void WQTO2(std::string_view PIECE1, std::string_view PIECE2, std::string_view STR1, std::string_view STR2,
           int32_t INT1, int32_t INT2, std::string& ERRMES) {
  WQTOG('t', 0, PIECE1, PIECE2, "\\x", STR1, STR2, " ", INT1, INT2, 0.0f, 0.0f, ERRMES);
  if (is_error(ERRMES)) PERET("WQTO2");
}

// ---------------------------------------------------------------- WQTOW

namespace {

// The text as written: one blank in front for spacing 'x', trailing blanks
// cut, at least one character of the text.
std::string prepared(char space, std::string_view line) {
  const std::size_t n = significant_length(line);
  std::string out = space == 'x' ? " " : "";
  if (n == 0)
    out += ' ';
  else
    out.append(line.substr(0, n));
  return out;
}

// The units a line could not be written to, -1 for standard output.
std::vector<int32_t>& failed_units() {
  static std::vector<int32_t> units;
  return units;
}

void note_failed_write(int32_t unit) {
  std::vector<int32_t>& f = failed_units();
  if (std::find(f.begin(), f.end(), unit) == f.end()) f.push_back(unit);
}

// Reports a failed write of WQTOW; unit < 0 stands for standard output.
// AFTER, when given, is a line that follows the report, before its trace.
void report_write_failure(int32_t unit, int32_t iostat, std::string& ERRMES, std::string_view after = {}) {
  note_failed_write(unit < 0 ? -1 : unit);
  if (unit < 0) {
    WQTOWE('t', 0, 'x', "  **ERROR during write to unit *");
  } else {
    WQTOWE('t', 0, 'x', "  ** ERROR during write to unit number " + right_justified(unit, 12));
    // A guess at the reason only where the system's is no room: not for
    // the limit on a file's size, or another reason it gives.
    if (iostat == ENOSPC) {
      WQTOWE('t', 0, 'x', " ");
      WQTOWE('t', 0, 'x', " ?? Is the disk full?");
    }
  }
  WQTOWE('t', 0, 'x', iostat_line(iostat));
  WQTIOS(iostat);
  // The file, the temporary log or the LOG file included: named in lines
  // written straight, as a message could fail on that unit again.
  if (unit >= 0) name_file_of_unit_plainly(unit);
  if (!after.empty()) WQTOWE('t', 0, 'x', after);
  ERRMES = "E-WRITE ERROR in WQTOW ";
  PERETM("WQTOW", ERRMES);
}

// The LOG file on UNIT (not the temporary log, which keeps its own rule:
// temporary_log_goes) could not take a line (STATUS): the run writes to
// the terminal only from here on, the lines that say so included, and
// says so once.
void cut_log_short(int32_t unit, int32_t status, std::string& ERRMES) {
  // It is written no more: the run's lines go to the terminal only.
  rc::record().log_cut = unit;
  std::string scratch;
  WQSLOG(0, unit, 'n', scratch);
  report_write_failure(unit, status, ERRMES,
                       " (The LOG file takes no more lines: the run writes to the terminal only.)");
}

// Checks the line against the unit's width.
bool fits_width(int32_t unit, char space, std::size_t n, std::string& ERRMES) {
  int32_t w = 0;
  WQWIDE(unit, w, ERRMES);
  if (is_error(ERRMES)) {
    PERET("WQTOW");
    return false;
  }
  if (w < 2) {
    ERRMES = "E - Output line length too short";
    WQPGER(0);
    PERETM("WQTOW", ERRMES);
    return false;
  }
  if (space == 'x') --w;
  if (n > static_cast<std::size_t>(w)) {
    ERRMES = "E - Character string too long";
    WQPGER(0);
    PERETM("WQTOW", ERRMES);
    return false;
  }
  return true;
}

// Writes to a unit after checking the line against the unit's width; the
// LOG file that could take no more is left as it is.
bool write_checked(int32_t unit, char space, std::size_t n, const std::string& out, std::string& ERRMES) {
  if (unit == rc::record().log_cut && unit != 0) return true;
  if (!fits_width(unit, space, n, ERRMES)) return false;
  const int32_t st = unitio::write_line(unit, out);
  if (st != 0) {
    report_write_failure(unit, st, ERRMES);
    return false;
  }
  return true;
}

}  // namespace

namespace {

// A message about a problem has been written for the terminal since the
// last raise or the last problem the run went past.
bool g_error_message = false;

// While a LOG file asked for on the command line has not yet taken over
// from the temporary log, a line the terminal could not take is held: the
// status of the first such failure (0 for none).
bool g_hold_terminal_failures = false;
int32_t g_held_terminal_status = 0;

}  // namespace

void mark_error_message() { g_error_message = true; }

bool take_error_message() {
  const bool had = g_error_message;
  g_error_message = false;
  return had;
}

bool error_message_marked() { return g_error_message; }

void pass_reported_problems() { g_error_message = false; }

int32_t log_cut_short() { return rc::record().log_cut; }

bool write_failed_on(int32_t UNIT) {
  const std::vector<int32_t>& f = failed_units();
  return std::find(f.begin(), f.end(), UNIT) != f.end();
}

void hold_terminal_failures() {
  g_hold_terminal_failures = true;
  g_held_terminal_status = 0;
}

void end_terminal_failure_hold(bool terminal_needed, std::string& ERRMES) {
  const int32_t st = g_held_terminal_status;
  g_hold_terminal_failures = false;
  g_held_terminal_status = 0;
  if (terminal_needed && st != 0) report_write_failure(-1, st, ERRMES);
}

void WQTOW(char ACT, int32_t UNIT, char SPACE, std::string_view LINE, std::string& ERRMES) {
  if (ACT != 't' && ACT != 'f' && ACT != 'b' && ACT != 'u') {
    ERRMES = "E-Unexpected ACT";
    WQPGER(0);
    PERETM("WQTOW", ERRMES);
    return;
  }
  if (SPACE != 'x' && SPACE != 'a') {
    ERRMES = "E-Unexpected SPACE";
    WQPGER(0);
    PERETM("WQTOW", ERRMES);
    return;
  }
  const std::size_t n = std::max<std::size_t>(significant_length(LINE), 1);
  const std::string out = prepared(SPACE, LINE);
  const bool terminal = ACT == 't' || ACT == 'b' || (ACT == 'u' && UNIT == 0);
  const bool to_unit = ACT == 'f' || ACT == 'b' || (ACT == 'u' && UNIT != 0);
  if (terminal) {
    char mode = 'n';
    int32_t logunit = 0;
    WQLOG(mode, logunit, ERRMES);
    if (is_error(ERRMES)) {
      PERET("WQTOW");
      return;
    }
    // The width is that of the line as formatted; the escapes of its
    // control bytes may make it longer.
    const std::string line = shown(out);
    // The LOG file gets the line before the terminal does, so a run stopped
    // from outside has logged every line its terminal showed. A LOG file
    // that cannot take it is written no more, and the line goes to the
    // terminal before the lines that say so.
    int32_t cut_status = 0;
    if (mode == 'l' || mode == 'b') {
      if (!fits_width(logunit, SPACE, n, ERRMES)) return;
      if (const int32_t st = unitio::write_line(logunit, line); st != 0) {
        if (temporary_log_is(logunit)) return report_write_failure(logunit, st, ERRMES);
        cut_status = st;
        mode = 'n';
      }
    }
    if (mode == 'n' || mode == 'b') {
      const int32_t st = unitio::write_stdout(line);
      if (st != 0) {
        if (!g_hold_terminal_failures) {
          report_write_failure(-1, st, ERRMES);
          return;
        }
        note_failed_write(-1);
        if (g_held_terminal_status == 0) g_held_terminal_status = st;
      }
    }
    if (cut_status != 0) {
      cut_log_short(logunit, cut_status, ERRMES);
      return;
    }
  }
  if (to_unit) write_checked(UNIT, SPACE, n, out, ERRMES);
}

void WQTOWE(char ACT, int32_t UNIT, char SPACE, std::string_view LINE) {
  if (SPACE != 'x' && SPACE != 'a') return;
  const std::string out = prepared(SPACE, LINE);
  if (ACT == 't' || (ACT == 'u' && UNIT == 0)) {
    const std::string line = shown(out);
    char mode = rc::pos(19);
    const int32_t logunit = rc::num(3);
    int32_t cut_status = 0;
    if (mode == 'l' || mode == 'b') {
      if (const int32_t st = unitio::write_line(logunit, line); st != 0) {
        note_failed_write(logunit);
        if (!temporary_log_is(logunit)) cut_status = st, mode = 'n';
      }
    }
    if ((mode == 'n' || mode == 'b') && unitio::write_stdout(line) != 0) note_failed_write(-1);
    if (cut_status != 0) {
      std::string scratch;
      cut_log_short(logunit, cut_status, scratch);
    }
  } else if (ACT == 'f' || ACT == 'u') {
    if (UNIT == rc::record().log_cut && UNIT != 0) return;
    if (unitio::write_line(UNIT, out) != 0) note_failed_write(UNIT);
  }
}

void WQWIDE(int32_t UNIT, int32_t& WIDTH, std::string& ERRMES) {
  unitio::unit_width(UNIT, WIDTH, ERRMES);
  if (is_error(ERRMES)) PERET("WQWIDE");
}

void WQWRN(std::string_view ACTION, int32_t& N) {
  const std::string_view a = ACTION.substr(0, 2);
  if (a == "st") {
    rc::num(4) = N;
  } else if (a == "in") {
    rc::num(4) += N;
    // The run goes past the problem the warning reported.
    pass_reported_problems();
  } else if (a == "hm") {
    N = rc::num(4);
  }
}

namespace {

// The message for STATUS, announced by the line ANNOUNCE (which names who
// gives it), between blank lines; nothing when it is blank.
void status_message(int32_t status, std::string_view announce) {
  const std::string msg = fixed(unitio::iostat_message(status), 256);
  if (is_blank(msg)) return;
  // The reason for a failure, part of its error's own message.
  mark_error_message();
  WQTOWE('t', 0, 'x', " ");
  WQTOWE('t', 0, 'x', announce);
  WQTOWE('t', 0, 'x', trim_right(msg));
  WQTOWE('t', 0, 'x', " ");
}

}  // namespace

std::string iostat_line(int32_t IOSTAT) { return "     (IOSTAT value is " + std::to_string(IOSTAT) + ".)"; }

void WQTIOS(int32_t IOSTAT) {
  // Only the system's own text is announced as the file system's.
  status_message(IOSTAT, unitio::system_status(IOSTAT) ? "%% The file system gives this message for the status:"
                                                       : "%% This program gives this reason for the status:");
}

void system_message(int32_t STATUS) {
  status_message(STATUS, "%% The system gives this message for the status:");
}

void WQCLOG(int32_t& FLAG) {
  unsigned char bytes[sizeof FLAG];
  std::memcpy(bytes, &FLAG, sizeof FLAG);
  FLAG = bytes[0] != 0 ? 1 : 0;
}

}  // namespace novek
