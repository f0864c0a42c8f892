/*
 * Changes case, splits lines into words, converts between digits and numbers, places text in
 * fields, replaces a key in file names and closes units. Positions handed in and out count from 1,
 * while the string_view indexes inside count from 0. Text that is merely not a number or not found
 * is told through a flag such as VALID or FOUND; ERRMES is set for failures, and each caller on
 * the way out passes them on through PERET. The word finders are layers over WQGNW3, and WQCTMR
 * builds on WQCTIP and WQCHTR.
 */
#include "runctl/textutil.h"

#include <cerrno>
#include <cfenv>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "runctl/constants.h"
#include "runctl/errors.h"
#include "runctl/incpar.h"
#include "runctl/messages.h"
#include "runctl/names.h"
#include "runctl/runcontrol.h"
#include "runctl/text.h"
#include "runctl/unitio.h"

namespace novek {

namespace {

// The two alphabets run in parallel: the index of a letter in one finds its partner in the other.
constexpr std::string_view kLower = "abcdefghijklmnopqrstuvwxyz";
constexpr std::string_view kUpper = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";


// Unlike std::isdigit, this depends on no locale and takes a negative char, as a UTF-8 byte may
// be.
bool is_digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

void KLSLL(std::string_view TEXT, int32_t& LENGTH, std::string& /*ERRMES*/) {
  LENGTH = static_cast<int32_t>(significant_length(TEXT));
}

// An empty TEXT returns before TYPE is looked at. TYPE must be exactly "UPPER" or "LOWER", in
// capitals and without padding.
void KLTRCS(std::string& TEXT, std::string_view TYPE, std::string& ERRMES) {
  if (TEXT.empty()) return;
  if (TYPE.empty()) {
    ERRMES = "E - Empty TYPE";
    PERETM("KLTRCS", ERRMES);
    return;
  }
  std::string_view from, to;
  if (TYPE == "UPPER") {
    from = kLower;
    to = kUpper;
  } else if (TYPE == "LOWER") {
    from = kUpper;
    to = kLower;
  } else {
    ERRMES = "E - Invalid TYPE of case translation";
    PERETM("KLTRCS", ERRMES);
    return;
  }
  for (char& c : TEXT) {
    const std::size_t p = from.find(c);
    if (p != std::string_view::npos) c = to[p];
  }
}

// Swaps the case rather than forcing one: 'a' gives 'A', 'A' gives 'a', and a character that is no
// ASCII letter comes back as it is.
void CHCS1(char IN, char& OUT, std::string& /*ERRMES*/) {
  std::size_t p = kLower.find(IN);
  if (p != std::string_view::npos) {
    OUT = kUpper[p];
    return;
  }
  p = kUpper.find(IN);
  OUT = p != std::string_view::npos ? kLower[p] : IN;
}

void CHCS(std::string_view IN, std::string& OUT, std::string& ERRMES) {
  // OUT grows when it is shorter than IN; when it is longer, the characters past the end of IN
  // keep their old values.
  if (OUT.size() < IN.size()) OUT.resize(IN.size(), ' ');
  for (std::size_t i = 0; i < IN.size(); ++i) CHCS1(IN[i], OUT[i], ERRMES);
}

void ICCHEQ(std::string_view TEXT1, std::string_view TEXT2, int32_t& EQUAL, std::string& ERRMES) {
  EQUAL = 0;
  // Trailing blanks count here: "ab" and "ab " are unequal.
  if (TEXT1.size() != TEXT2.size()) return;
  for (std::size_t i = 0; i < TEXT1.size(); ++i) {
    if (TEXT1[i] == TEXT2[i]) continue;
    char swapped = ' ';
    CHCS1(TEXT1[i], swapped, ERRMES);
    // Two differing characters still match when one is the other with its case swapped.
    if (swapped != TEXT2[i]) return;
  }
  EQUAL = 1;
}

void INITCH(std::string& TEXT, std::string_view CH, std::string& ERRMES) {
  if (CH.size() != 1) {
    ERRMES = "E-LEN(CH) not 1";
    PERETM("INITCH", ERRMES);
    return;
  }
  // The length of TEXT stays as it is, so an empty TEXT remains empty.
  for (char& c : TEXT) c = CH[0];
}

// ---------------------------------------------------------------- words

void WQGNW3(std::string_view LINE, int32_t POS, int32_t SEPON, std::string_view SEPS, int32_t QUOTES,
            int32_t& FOUND, int32_t& FIRST, int32_t& LAST, std::string& ERRMES) {
  // FIRST and LAST are set only together with FOUND 1. For the line x, "a b" with the comma as
  // separator and QUOTES on, calls from positions 1, 2 and 3 give the words 1-1, 2-2 and 4-8; a
  // caller goes on from LAST + 1.
  FOUND = 0;
  int32_t tabcode = 0;
  WQBNF1("tab", tabcode, ERRMES);
  if (is_error(ERRMES)) {
    PERET("WQGNW3");
    return;
  }
  const char tab = static_cast<char>(tabcode);
  const int64_t n = static_cast<int64_t>(LINE.size());
  if (POS < 1) POS = 1;
  auto at = [&LINE](int64_t i) { return LINE[static_cast<std::size_t>(i - 1)]; };
  auto is_sep = [&](char c) { return SEPON != 0 && SEPS.find(c) != std::string_view::npos; };
  for (int64_t i = POS; i <= n; ++i) {
    const char ch = at(i);
    // A separator is a word of its own, one character long. It is tested before quotes and blanks,
    // so either of these listed in SEPS is returned as a separator.
    if (is_sep(ch)) {
      FIRST = LAST = static_cast<int32_t>(i);
      FOUND = 1;
      return;
    }
    if (QUOTES != 0 && ch == '"') {
      // Position i, taken as an index from 0, is the character after the opening quote, so the
      // search cannot find that quote itself.
      const std::size_t close = i < n ? LINE.find('"', static_cast<std::size_t>(i)) : std::string_view::npos;
      if (close == std::string_view::npos) {
        // Unmatched quote: show the line with a marker under it.
        std::string marker = blanks(256);
        // A quote beyond position 256 gets no marker; the message below still gives its position.
        if (i <= 256) marker[static_cast<std::size_t>(i - 1)] = '?';
        WQTO2("\\n%t", "\\n%t", LINE, marker, 0, 0, ERRMES);
        if (!is_error(ERRMES))
          WQTO1(" \\%\\% No matching quote for quote in position %i.", " ", static_cast<int32_t>(i), ERRMES);
        if (is_error(ERRMES)) PERET("WQGNW3");
        FOUND = 0;
        return;
      }
      // The word includes both quotes, and blanks or separators between them do not end it.
      FIRST = static_cast<int32_t>(i);
      LAST = static_cast<int32_t>(close + 1);
      FOUND = 1;
      return;
    }
    if (ch != ' ' && ch != tab) {
      FIRST = static_cast<int32_t>(i);
      int64_t j = i;
      // A quote inside a word does not end it: quotes count only where a word begins.
      while (j < n) {
        const char c = at(j + 1);
        if (c == ' ' || c == tab || is_sep(c)) break;
        ++j;
      }
      LAST = static_cast<int32_t>(j);
      FOUND = 1;
      return;
    }
  }
}

void WQGNW2(std::string_view LINE, int32_t POS, int32_t SEPON, std::string_view SEPS, int32_t& FOUND,
            int32_t& FIRST, int32_t& LAST, std::string& ERRMES) {
  WQGNW3(LINE, POS, SEPON, SEPS, 0, FOUND, FIRST, LAST, ERRMES);
  if (is_error(ERRMES)) PERET("WQGNW2");
}

void WQGNWL(std::string_view LINE, int32_t POS, int32_t& FOUND, int32_t& FIRST, int32_t& LAST,
            std::string& ERRMES) {
  // With SEPON 0 the separator list is not consulted; words end at blanks and tabs alone.
  WQGNW2(LINE, POS, 0, " ", FOUND, FIRST, LAST, ERRMES);
  if (is_error(ERRMES)) PERET("WQGNWL");
}

void WQISDG(char CH, int32_t& FLAG) { FLAG = is_digit(CH) ? 1 : 0; }

void WQISLT(char CH, int32_t& FLAG) {
  FLAG = (kLower.find(CH) != std::string_view::npos || kUpper.find(CH) != std::string_view::npos) ? 1 : 0;
}

// ---------------------------------------------------------------- numbers

void WQCHTI(std::string_view TEXT, int32_t& VALUE, std::string& ERRMES) {
  // VALUE stays 0 on an error, and an empty TEXT gives 0 without one.
  VALUE = 0;
  int64_t v = 0;
  for (const char c : TEXT) {
    if (!is_digit(c)) {
      internal_error("WQCHTI", "E-Character is not a digit", ERRMES);
      return;
    }
    v = v * 10 + (c - '0');
    // Testing after each digit keeps v far within 64 bits however long TEXT is: 2147483648 is
    // refused at its tenth digit.
    if (v > std::numeric_limits<int32_t>::max()) {
      WQTO1("\\n \\%\\% The integer %t is too large (the largest allowed is 2147483647).", TEXT, 0, ERRMES);
      if (is_error(ERRMES)) {
        PERET("WQCHTI");
        return;
      }
      ERRMES = "E-Integer too large";
      PERETM("WQCHTI", ERRMES);
      return;
    }
  }
  VALUE = static_cast<int32_t>(v);
}

void WQCTIP(std::string_view TEXT, int32_t& VALID, int32_t& VALUE, std::string& ERRMES) {
  VALID = 0;
  // Trailing blanks are passed by, but a leading blank makes the text invalid, as does a sign. A
  // text of blanks alone has length 1 and fails the digit test.
  const std::size_t L = significant_length(TEXT);
  if (L == 0) return;
  for (std::size_t i = 0; i < L; ++i)
    if (!is_digit(TEXT[i])) return;
  int32_t v = 0;
  WQCHTI(TEXT.substr(0, L), v, ERRMES);
  // Digits too large for 32 bits are an error, not just VALID 0. VALUE is set only on success.
  if (is_error(ERRMES)) {
    PERET("WQCTIP");
    return;
  }
  VALID = 1;
  VALUE = v;
}

void WQCHTR(std::string_view TEXT, int32_t& VALID, float& VALUE, std::string& ERRMES) {
  VALID = 0;
  const std::size_t L = significant_length(TEXT);
  if (L == 0 || (L == 1 && TEXT[0] == ' ')) return;
  int points = 0, exps = 0;
  std::size_t point_at = 0, exp_at = L + 1;
  // Only digits, points, signs and exponent letters get through, so forms strtof itself would
  // take, such as "inf", "nan" or "0x1A", are refused here.
  for (std::size_t i = 1; i <= L; ++i) {
    const char c = TEXT[i - 1];
    if ((c == '+' || c == '-') && i == 1) {
      if (L == 1) return;
    } else if (c == '.') {
      ++points;
      point_at = i;
    } else if (c == 'E' || c == 'e' || c == 'D' || c == 'd') {
      ++exps;
      exp_at = i;
    } else if ((c == '+' || c == '-') && exps > 0 && i == exp_at + 1) {
    } else if (!is_digit(c)) {
      return;
    }
  }
  // Refuses "1.2.3", "1E2E3", "1E2.5" and "1E". Forms such as "." and "1E+" still pass and are
  // caught after the conversion.
  if (points > 1 || exps > 1 || (points == 1 && exps == 1 && point_at > exp_at) || exp_at == L) return;
  VALID = 1;
  std::string s(TEXT.substr(0, L));
  // strtof does not know the exponent letter D: "-1.5D+3" becomes "-1.5E+3" and gives -1500.
  for (char& c : s)
    if (c == 'D' || c == 'd' || c == 'e') c = 'E';
  // The conversion must not leave floating-point flags behind: a run's
  // arithmetic problems are reported from them at the end.
  std::fexcept_t saved;
  std::fegetexceptflag(&saved, FE_ALL_EXCEPT);
  errno = 0;
  char* end = nullptr;
  const float v = std::strtof(s.c_str(), &end);
  // Only overflow is refused, as for "1E39". An underflow may set ERANGE too, but its tiny or zero
  // result is accepted.
  const bool range = errno == ERANGE && std::isinf(v);
  std::fesetexceptflag(&saved, FE_ALL_EXCEPT);
  // If strtof stopped before the end of the text, part of it was no number, so VALID is taken
  // back.
  if (end != s.c_str() + s.size() || range) {
    VALID = 0;
    WQTO1("\\n \\%\\% Cannot convert \\b'%t' to a real number.", s, 0, ERRMES);
    if (is_error(ERRMES)) {
      PERET("WQCHTR");
      return;
    }
    ERRMES = "E-Conversion error";
    PERETM("WQCHTR", ERRMES);
    return;
  }
  VALUE = v;
}

bool finite_real(std::string_view TEXT, float& VALUE) {
  int32_t valid = 0;
  float v = 0.0f;
  // A status of its own keeps a conversion error out of the caller's hands: the result is just
  // false, with VALUE untouched.
  std::string e;
  WQCHTR(TEXT, valid, v, e);
  if (valid == 0 || is_error(e) || !std::isfinite(v)) return false;
  VALUE = v;
  return true;
}

void WQCTMR(std::string_view TEXT, int32_t& VALID, int32_t& COUNT, float& VALUE, std::string& REASON,
            int32_t& POSITION, std::string& ERRMES) {
  static constexpr std::string_view kInt = "Expecting a (positive) integer.";
  static constexpr std::string_view kReal = "Expecting a real number.";
  VALID = 0;
  const std::size_t n = TEXT.size();
  // "3*1.5" gives COUNT 3 and VALUE 1.5; without an asterisk COUNT is 1. Only the first asterisk
  // divides the text, so in "3*1*2" the rest, "1*2", is refused as a real number with POSITION 3.
  const std::size_t star = TEXT.find('*');
  std::size_t start = 1;
  int32_t count = 1;
  if (star != std::string_view::npos) {
    if (star == 0) {
      REASON = kInt;
      POSITION = 1;
      return;
    }
    if (star + 1 == n) {
      REASON = kReal;
      POSITION = static_cast<int32_t>(n);
      return;
    }
    int32_t ok = 0;
    WQCTIP(TEXT.substr(0, star), ok, count, ERRMES);
    // A count too large for 32 bits leaves by ERRMES, with REASON and POSITION not set.
    if (is_error(ERRMES)) {
      PERET("WQCTMR");
      return;
    }
    if (ok == 0) {
      REASON = kInt;
      POSITION = 1;
      return;
    }
    // star counts from 0 and start from 1, so adding 2 gives the position just after the asterisk.
    start = star + 2;
  }
  int32_t ok = 0;
  float v = 0.0f;
  WQCHTR(TEXT.substr(start - 1), ok, v, ERRMES);
  if (is_error(ERRMES)) {
    PERET("WQCTMR");
    return;
  }
  if (ok == 0) {
    REASON = kReal;
    POSITION = static_cast<int32_t>(start);
    return;
  }
  VALID = 1;
  COUNT = count;
  VALUE = v;
}

void WQPITC(int32_t VALUE, std::string& TEXT, int32_t& LENGTH, std::string& ERRMES) {
  if (VALUE < 0) {
    internal_error("WQPITC", "E-Negative integer not allowed here", ERRMES);
    return;
  }
  const std::string digits = std::to_string(VALUE);
  // LENGTH counts all the digits even when a shorter TEXT cuts them: 1234 into a TEXT of length 2
  // gives "12" and LENGTH 4.
  LENGTH = static_cast<int32_t>(digits.size());
  if (TEXT.empty())
    TEXT = digits;
  else
    store(TEXT, digits);
}

void WQPTCS(char PLACE, std::string_view TEXT, std::string& FIELD, std::string& ERRMES) {
  // The size of FIELD on entry is the field width. TEXT must not be a view of FIELD, which is
  // overwritten before TEXT is copied in.
  const std::size_t W = FIELD.size();
  const std::size_t L = significant_length(TEXT);
  // Three places are the least that hold one character of a cut text and its two dots.
  if (W < 3) {
    internal_error("WQPTCS", "E-WIDTH too small", ERRMES);
    return;
  }
  if (W < L) {
    // "ABCDEFGH" in a field of 5 becomes "ABC..".
    FIELD = std::string(TEXT.substr(0, W - 2)) + "..";
    return;
  }
  const std::string_view t = TEXT.substr(0, L);
  switch (PLACE) {
    case 'c':
      FIELD = blanks(W);
      // An odd blank goes to the right: 5 characters in a field of 8 get 1 blank before and 2
      // after.
      FIELD.replace((W - L) / 2, L, t);
      break;
    case 'l':
      FIELD = fixed(t, W);
      break;
    case 'r':
      FIELD = blanks(W);
      FIELD.replace(W - L, L, t);
      break;
    default:
      internal_error("WQPTCS", "E-Unexpected POSCH", ERRMES);
  }
}

void IARFD(int32_t VALUE, int32_t SIZE, const int32_t* IARR, int32_t FIRST, int32_t COUNT, int32_t& FOUND,
           int32_t& POSITION, std::string& ERRMES) {
  FOUND = 0;
  POSITION = 0;
  // Computed in 64 bits so that a large FIRST plus COUNT cannot overflow before the bounds are
  // checked.
  const int64_t last = static_cast<int64_t>(FIRST) + COUNT - 1;
  if (last > SIZE) {
    internal_error("IARFD", "E-END too large", ERRMES);
    return;
  }
  // With COUNT 0 or less the loop does not run, so FIRST needs no lower bound then.
  if (COUNT > 0 && FIRST < 1) {
    internal_error("IARFD", "E-START too small", ERRMES);
    return;
  }
  for (int64_t i = FIRST; i <= last; ++i) {
    if (IARR[i - 1] == VALUE) {
      FOUND = 1;
      POSITION = static_cast<int32_t>(i);
      return;
    }
  }
}

// ---------------------------------------------------------------- <cmf>

void WQREPS(std::string_view KEY, int32_t REPOK, std::string_view REPL, std::string& FNAME, std::string& ERRMES) {
  static constexpr int32_t kWork = 1024;
  WQOMQ(FNAME, ERRMES);
  if (is_error(ERRMES)) {
    PERET("WQREPS");
    return;
  }
  if (FNAME.find('<') == std::string::npos) return;
  if (FNAME.size() > static_cast<std::size_t>(kWork)) {
    internal_error("WQREPS", "E-NEWSTR not long enough", ERRMES);
    return;
  }
  const std::string_view key = KEY;
  // A blank REPL puts one blank in place of the key rather than nothing.
  const std::string_view repl = significant(REPL);
  std::string result;
  const std::size_t n = FNAME.size();
  std::size_t i = 0;
  while (i < n) {
    bool replace = false;
    // The length test keeps the look at the closing '>' within the name. A '<' that does not open
    // the key is copied as it stands.
    if (FNAME[i] == '<' && i + key.size() + 1 < n && FNAME[i + key.size() + 1] == '>') {
      int32_t eq = 0;
      // The key matches in either case: with key "cmf" and replacement "run1", "a<CMF>.out"
      // becomes "arun1.out" and one blank of padding.
      ICCHEQ(std::string_view(FNAME).substr(i + 1, key.size()), key, eq, ERRMES);
      replace = eq != 0;
    }
    if (replace) {
      // REPOK matters only once the key is found, so names without it pass. FNAME is not yet
      // overwritten at this point.
      if (REPOK == 0) {
        if (key == "cmf") {
          WQTO2("\\n \\%\\% You are not allowed to use \"<cmf>\" as a %s",
                "\\n  Command file since its name does not end with \".cmf\"\\n", "replacement string in your", " ", 0,
                0, ERRMES);
          if (is_error(ERRMES)) {
            PERET("WQREPS");
            return;
          }
          ERRMES = "E-<cmf> replacement not allowed here";
        } else {
          ERRMES = "E-REPOK is false";
        }
        PERETM("WQREPS", ERRMES);
        return;
      }
      // The replacement goes straight into result and is not scanned again, so a key within it
      // cannot cause a loop.
      for (const char c : repl) {
        INCPAR(static_cast<int32_t>(result.size() + 1), kWork, "SIZE OF NEWSTR IN WQREPSE", ERRMES);
        if (is_error(ERRMES)) {
          PERET("WQREPS");
          return;
        }
        result.push_back(c);
      }
      i += key.size() + 2;
    } else {
      // Trailing blanks of FNAME are copied too and count towards the limit.
      INCPAR(static_cast<int32_t>(result.size() + 1), kWork, "SIZE OF NEWSTR IN WQREPSE", ERRMES);
      if (is_error(ERRMES)) {
        PERET("WQREPS");
        return;
      }
      result.push_back(FNAME[i++]);
    }
  }
  // The result keeps the file name's length when it fits, and is never cut.
  if (result.size() < FNAME.size()) result.resize(FNAME.size(), ' ');
  FNAME = result;
}

// ---------------------------------------------------------------- CLSEQ

void CLSEQ(int32_t UNIT, std::string_view STATUS, std::string& ERRMES) {
  int32_t stopping = 0;
  WQISTP(stopping);
  bool pending = is_error(ERRMES);
  // When tolerant, a failed rewind does not keep the unit from being closed; otherwise the first
  // failure returns at once.
  const bool tolerant = pending || stopping != 0;
  // A routine called with an error already pending would stop the run at its
  // first message; it is given a status of its own and the pending error stays.
  std::string status = pending ? std::string() : ERRMES;
  unitio::rewind_unit(UNIT, status);
  if (is_error(status)) {
    if (!tolerant) {
      ERRMES = status;
      PERET("CLSEQ");
      return;
    }
    // An error already in ERRMES is kept, so the caller sees the first one.
    if (!pending) ERRMES = status;
    pending = true;
    // Cleared so that the close does not start with the error of the rewind pending.
    status.clear();
  }
  unitio::close_unit(UNIT, STATUS, status);
  if (is_error(status)) {
    // The error of the close is reported only if neither the caller nor the rewind left one before
    // it.
    if (!is_error(ERRMES)) ERRMES = status;
    if (!tolerant) PERET("CLSEQ");
  }
}

}  // namespace novek
