/*
 * Lays out slices of arrays as lines of text and turns floating-point flags into messages. The
 * integer and real entry points all end in the template labelled_values, which checks the slice,
 * builds lines of up to five values and sends them through put_line to the terminal, the unit or
 * both. WQAPRW and WQAPSC both read the flags through WQAPRB, but the first turns a problem into
 * an error while the second reports it and sets FOUND. RTOCH stands apart and fills a text whose
 * length the caller has set.
 */
#include "runctl/labelled.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "runctl/arglist.h"
#include "runctl/errors.h"
#include "runctl/messages.h"
#include "runctl/text.h"
#include "runctl/textutil.h"

namespace novek {

namespace {


bool to_terminal(char mode, int32_t unit) { return mode == 't' || mode == 'b' || (mode == 'u' && unit == 0); }
bool to_file(char mode, int32_t unit) { return mode == 'f' || mode == 'b' || (mode == 'u' && unit != 0); }

// A text wider than the field keeps its first w characters, so a number would lose its last
// digits; w must be chosen wide enough for the values.
std::string right(const std::string& s, size_t w) {
  return s.size() >= w ? s.substr(0, w) : std::string(w - s.size(), ' ') + s;
}

// An odd blank goes to the right: "7" in 12 positions gets 5 blanks in front and 6 behind.
std::string centred(const std::string& s, size_t w) {
  if (s.size() >= w) return s.substr(0, w);
  const size_t left = (w - s.size()) / 2;
  return std::string(left, ' ') + s + std::string(w - s.size() - left, ' ');
}

std::string value_text(int32_t v) { return std::to_string(v); }

// Writes one prepared line to the destinations of MODE.
void put_line(char MODE, int32_t UNIT, const std::string& line, std::string& ERRMES) {
  // For 'b' the terminal comes first, and a failure there leaves the file without the line.
  if (to_terminal(MODE, UNIT)) {
    WQTOG('t', 0, "%t", "\\x", "\\x", line, " ", " ", 0, 0, 0.0f, 0.0f, ERRMES);
    if (is_error(ERRMES)) return;
  }
  if (to_file(MODE, UNIT)) {
    WQTOG('f', UNIT, "%t", "\\x", "\\x", fixed(" " + line, 80), " ", " ", 0, 0, 0.0f, 0.0f, ERRMES);
  }
}

// Refusals made here return straight from internal_error, which already writes the trace line for
// name; a failure in a routine called below still needs PERET. An N of zero or less writes nothing
// and is no error, even with a bad START.
template <class T>
void labelled_values(const char* name, bool reals, char MODE, int32_t UNIT, int32_t DIM,
                     const std::vector<T>& A, int32_t START, int32_t N, int32_t STEP,
                     int32_t LABELS, int32_t USENAMES, int32_t FORCE, const std::string& DIMTAG,
                     const std::string& CAPTION, int32_t OTHERSET, int32_t OTHERELEM,
                     int32_t SETNO, const std::string& SETTYPE, const std::vector<int32_t>& SETPTR,
                     const std::vector<std::string>& ELNAMES, std::string& ERRMES) {
  if (N <= 0) return;
  // Worked out in 64 bits because (N - 1) x STEP can pass the 32-bit range. STEP may be negative:
  // START 10, N 4 and STEP -3 give last = 1. The positions run evenly from START to last, so
  // checking both ends covers those between.
  const int64_t last = static_cast<int64_t>(START) + static_cast<int64_t>(N - 1) * STEP;
  const int64_t dim = std::min<int64_t>(DIM, static_cast<int64_t>(A.size()));
  if (START < 1 || START > dim || last < 1 || last > dim)
    return internal_error(name, "E-Slice outside the array", ERRMES);
  // Five unlabelled reals take 5 x 15 + 4 = 79 columns. With labels, four take 63, which leaves
  // room for the other element's name.
  const int32_t P = reals ? (LABELS ? 4 : 5) : 5;
  if (LABELS && (OTHERSET < 0 || SETNO < 0)) return internal_error(name, "E-Bad SETNO", ERRMES);
  // A set that SETTYPE does not cover falls back to numbers. A true result also means set >= 1,
  // which element relies on for its index.
  auto by_name = [&](int32_t set) {
    return USENAMES && set > 0 && static_cast<size_t>(set) <= SETTYPE.size() &&
           SETTYPE[static_cast<size_t>(set - 1)] == 'k';
  };
  // Element name k of a set, or false when the set description is short.
  auto element = [&](int32_t set, int64_t k, std::string& out) -> bool {
    if (static_cast<size_t>(set) > SETPTR.size()) return false;
    // With 5 in SETPTR for the set, k = 3 gives position 7, read at index 6.
    const int64_t at = static_cast<int64_t>(SETPTR[static_cast<size_t>(set - 1)]) + k - 1;
    if (at < 1 || static_cast<size_t>(at) > ELNAMES.size()) return false;
    out = std::string(trim_right(ELNAMES[static_cast<size_t>(at - 1)]));
    return true;
  };
  const bool names = LABELS && by_name(SETNO);
  const bool other_names = LABELS && by_name(OTHERSET);
  // A slice that fits on one line gets no label line unless FORCE is set; the other element's name
  // does not depend on this.
  const bool show = LABELS && SETNO >= 1 && (N > P || FORCE);
  const std::string cap(trim_right(CAPTION));
  int64_t start = START;
  for (int32_t done = 0, li = 0; done < N; done += P, ++li) {
    const int32_t m = std::min<int32_t>(P, N - done);
    if (show) {
      // A one-character CAPTION makes a prefix of four characters, as long as the blank one, so
      // the labels stay over their columns; a longer one pushes them right.
      std::string line = cap.empty() ? "!   " : "!%" + CAPTION + "=";
      for (int32_t j = 1; j <= m; ++j) {
        // Labels count along the slice, not the array: the second line of integers starts at 6
        // whatever START and STEP are.
        const int64_t k = done + j;
        std::string lab;
        if (names) {
          if (!element(SETNO, k, lab)) return internal_error(name, "E-Bad element position", ERRMES);
        } else {
          lab = (reals ? "" : "#") + std::to_string(k);
        }
        if (reals) {
          // After a four-character prefix these gaps start the labels at columns 6, 21, 37 and 53,
          // over value fields that start at 1, 17, 33 and 49.
          static const char* before[] = {" ", "   ", "    ", "    ", "   "};
          line += before[j - 1];
          line += names ? fixed(lab, 12) : centred(lab, 12);
        } else {
          line += right(lab, 11) + " ";
        }
      }
      if (li == 0 && to_terminal(MODE, UNIT)) {
        WQTO("\\x", ERRMES);
        if (is_error(ERRMES)) return PERET(name);
      }
      put_line(MODE, UNIT, fixed(line, 80), ERRMES);
      if (is_error(ERRMES)) return PERET(name);
    }
    std::string line;
    for (int32_t j = 0; j < m; ++j) {
      const T v = A[static_cast<size_t>(start + static_cast<int64_t>(j) * STEP - 1)];
      if (reals) {
        if (j > 0) line += ' ';
        line += real_field(static_cast<float>(v));
      } else if (LABELS) {
        // Eleven positions hold even -2147483648 whole, and the leading blanks put the first value
        // in columns 5 to 15, under its label.
        line += (j == 0 ? "   " : "") + std::string(" ") + right(value_text(static_cast<int32_t>(v)), 11);
      } else {
        // A value wider than its field (-2147483648 .. -1000000000) is
        // written whole: cutting it would put a different number on the file.
        const std::string t = value_text(static_cast<int32_t>(v));
        line += " " + (t.size() > 10 ? t : right(t, 10));
      }
    }
    if (li == 0 && LABELS && OTHERSET > 0) {
      // After five integers, which end at column 63, the mark begins at column 65 and the name at
      // 70; after four reals the mark begins at 64 and the name at 69.
      const size_t c1 = reals ? 16 * static_cast<size_t>(m) : 12 * static_cast<size_t>(m) + 5;
      const size_t c2 = reals ? 16 * static_cast<size_t>(m) + 5 : 12 * static_cast<size_t>(m) + 10;
      std::string lab;
      if (other_names) {
        if (!element(OTHERSET, OTHERELEM, lab)) return internal_error(name, "E-Bad element position", ERRMES);
      } else {
        lab = std::to_string(OTHERELEM);
      }
      line = fixed(line, c1 - 1) + " !%" + DIMTAG.substr(0, 1) + "=";
      line = fixed(line, c2 - 1) + lab;
      // A 12-character name after five integers would reach column 81.
      if (line.size() > 80) line.resize(80);
    }
    put_line(MODE, UNIT, line, ERRMES);
    if (is_error(ERRMES)) return PERET(name);
    start += static_cast<int64_t>(P) * STEP;
  }
}

}  // namespace

// Both forms fill 15 positions; without an exponent the digits end at position 11 and blanks fill
// the rest.
std::string real_field(float value) {
  const std::string t = format_real(value);
  if (t.find('E') != std::string::npos) return right(t, 15);
  return right(t, 11) + "    ";
}

void WQTOAC(char MODE, int32_t UNIT, int32_t DIM, const std::vector<std::string>& CA,
            int32_t START, int32_t N, std::string& ERRMES) {
  static const char* kName = "WQTOAC";
  TSTLEI(0, N, "E 1 110", ERRMES);
  if (is_error(ERRMES)) return PERET(kName);
  TSTLEI(1, START, "E 1 120", ERRMES);
  if (is_error(ERRMES)) return PERET(kName);
  TSTLEI(START + N - 1, std::min<int32_t>(DIM, static_cast<int32_t>(CA.size())), "E 1 130", ERRMES);
  if (is_error(ERRMES)) return PERET(kName);
  for (int32_t i = START; i < START + N; ++i) {
    WQTOG(MODE, UNIT, "%t", "\\x", "\\x", CA[static_cast<size_t>(i - 1)], " ", " ", 0, 0, 0.0f, 0.0f,
          ERRMES);
    if (is_error(ERRMES)) return PERET(kName);
  }
}

void WQOAIE(char MODE, int32_t UNIT, int32_t DIM, const std::vector<int32_t>& IA, int32_t START,
            int32_t N, int32_t STEP, int32_t LABELS, int32_t USENAMES, int32_t FORCE,
            const std::string& DIMTAG, const std::string& CAPTION, int32_t OTHERSET,
            int32_t OTHERELEM, int32_t SETNO, const std::string& SETTYPE,
            const std::vector<int32_t>& SETPTR, const std::vector<std::string>& ELNAMES,
            std::string& ERRMES) {
  labelled_values("WQOAIE", false, MODE, UNIT, DIM, IA, START, N, STEP, LABELS, USENAMES, FORCE,
                  DIMTAG, CAPTION, OTHERSET, OTHERELEM, SETNO, SETTYPE, SETPTR, ELNAMES, ERRMES);
}

void WQOARE(char MODE, int32_t UNIT, int32_t DIM, const std::vector<float>& RA, int32_t START,
            int32_t N, int32_t STEP, int32_t LABELS, int32_t USENAMES, int32_t FORCE,
            const std::string& DIMTAG, const std::string& CAPTION, int32_t OTHERSET,
            int32_t OTHERELEM, int32_t SETNO, const std::string& SETTYPE,
            const std::vector<int32_t>& SETPTR, const std::vector<std::string>& ELNAMES,
            std::string& ERRMES) {
  labelled_values("WQOARE", true, MODE, UNIT, DIM, RA, START, N, STEP, LABELS, USENAMES, FORCE,
                  DIMTAG, CAPTION, OTHERSET, OTHERELEM, SETNO, SETTYPE, SETPTR, ELNAMES, ERRMES);
}

void WQTOAI(char MODE, int32_t UNIT, int32_t DIM, const std::vector<int32_t>& IA, int32_t START,
            int32_t N, int32_t STEP, std::string& ERRMES) {
  // With LABELS 0 the set arguments are not looked at, so they can be empty.
  WQOAIE(MODE, UNIT, DIM, IA, START, N, STEP, 0, 0, 0, " ", " ", 0, 0, 0, "", {}, {}, ERRMES);
  if (is_error(ERRMES)) PERET("WQTOAI");
}

void WQTOAR(char MODE, int32_t UNIT, int32_t DIM, const std::vector<float>& RA, int32_t START,
            int32_t N, int32_t STEP, std::string& ERRMES) {
  WQOARE(MODE, UNIT, DIM, RA, START, N, STEP, 0, 0, 0, " ", " ", 0, 0, 0, "", {}, {}, ERRMES);
  if (is_error(ERRMES)) PERET("WQTOAR");
}

void WQAPRW(const std::string& WHAT, const std::string& WHERE, std::string& ERRMES) {
  static const char* kName = "WQAPRW";
  int32_t found = 0;
  std::string text = blanks(80);
  // The flags stay raised until cleared, so a problem left over from earlier work is also reported
  // as WHAT. This call clears them, even if writing the messages then fails.
  WQAPRB(1, found, text, ERRMES);
  if (!found) return;
  WQTO2("\\n \\%\\% Have encountered the following arithmetic problem(s)", "\\n  %t\\n", text, " ",
        0, 0, ERRMES);
  if (is_error(ERRMES)) return PERET(kName);
  WQTO1(" This problem occurred \\n %t", WHAT, 0, ERRMES);
  if (is_error(ERRMES)) return PERET(kName);
  if (!is_blank(WHERE)) {
    WQTO1(" %t", WHERE, 0, ERRMES);
    if (is_error(ERRMES)) return PERET(kName);
  }
  WQTO("\\n See the section on arithmetic problems in the Vantrel user documentation.", ERRMES);
  if (is_error(ERRMES)) return PERET(kName);
  // The fixed part takes 22 characters, which leaves 48 for the names of the problems.
  ERRMES = "E-Arithmetic problem -" + std::string(trim_right(text));
  if (ERRMES.size() > 70) ERRMES.resize(70);
  PERETM(kName, ERRMES);
}

void WQAPSC(int32_t VCNO, int64_t CMPNO, const std::string& MESS1, const std::string& MESS2,
            int32_t NVC, const std::vector<std::string>& VCNAME, const std::vector<int32_t>& VCNARG,
            const std::vector<int32_t>& VCARGS, const std::string& STTP,
            const std::vector<int32_t>& STSIZE, const std::vector<std::string>& STEL,
            int32_t CLEAR, int32_t& FOUND, std::string& ERRMES) {
  static const char* kName = "WQAPSC";
  int32_t found = 0;
  std::string text = blanks(80);
  WQAPRB(CLEAR, found, text, ERRMES);
  if (!found) return;
  // FOUND is never set to 0 here, so the caller must do that first; it can then gather the result
  // of many calls. With CLEAR 0 the flags stay up and the next call finds them again.
  FOUND = 1;
  WQTO1(" \\n \\%\\% Arithmetic problem: %t", text, 0, ERRMES);
  if (is_error(ERRMES)) return PERET(kName);
  std::string label = blanks(80);
  int32_t len = 0;
  WQCTA2(VCNO, CMPNO, NVC, VCNAME, VCNARG, VCARGS, STTP, STSIZE, STEL, ",", 1, label, len, ERRMES);
  if (is_error(ERRMES)) return PERET(kName);
  WQTO2(MESS1, MESS2, label.substr(0, static_cast<size_t>(len)), " ", 0, 0, ERRMES);
  if (is_error(ERRMES)) PERET(kName);
}

void RTOCH(float R, int32_t NDEC, std::string& TEXT, std::string& ERRMES) {
  static const char* kName = "RTOCH";
  const int32_t W = static_cast<int32_t>(TEXT.size());
  TEXT.assign(static_cast<size_t>(W), ' ');
  if (NDEC < 0) {
    ERRMES = "E-NDEC too small";
    PERETM(kName, ERRMES);
    return;
  }
  // The shortest result, an exact zero, needs "0.", NDEC digits and the star, which is NDEC + 3
  // positions.
  if (W < NDEC + 3) {
    ERRMES = "E-NDEC too large";
    PERETM(kName, ERRMES);
    return;
  }
  const size_t w1 = static_cast<size_t>(W - 1);
  // The star tells a true zero from a small value that rounds to zero: with NDEC 2, 0.001 becomes
  // "0.00" followed by a blank.
  if (R == 0.0f) {
    const std::string z = "0." + std::string(static_cast<size_t>(NDEC), '0') + "*";
    TEXT.replace(static_cast<size_t>(W) - z.size(), z.size(), z);
    return;
  }
  const double r = R;
  // For W 10 and NDEC 2 the limits are 950000 and -95000, since the sign costs one digit. The
  // factor 0.95 keeps rounding from adding a digit. Values outside them take the exponent form.
  const bool fits = (r > 0 && r < 0.95 * std::pow(10.0, W - NDEC - 2)) ||
                    (r < 0 && -r < 0.95 * std::pow(10.0, W - NDEC - 3));
  char buf[128];
  if (fits)
    std::snprintf(buf, sizeof buf, "%.*f", static_cast<int>(NDEC), r);
  else
    std::snprintf(buf, sizeof buf, "%.*E", static_cast<int>(NDEC), r);
  const std::string t = buf;
  // With W 8 and NDEC 2, 1.00E+06 needs 8 positions where 7 are free, so the text becomes a plus
  // sign, six stars and the closing blank.
  if (t.size() > w1) {
    TEXT[0] = r > 0 ? '+' : '-';
    for (size_t i = 1; i < w1; ++i) TEXT[i] = '*';
    return;
  }
  TEXT.replace(w1 - t.size(), t.size(), t);
}

}  // namespace novek
