// The row writers of real and integer values with their label comments, and
// the line readers of numbers from text files and the terminal.
#include <algorithm>

#include "textdata/editform.h"
#include "textdata/services.h"
#include "textdata/tdutil.h"
#include "textdata/textdata.h"

namespace novek {

using namespace tdsvc;

namespace {

// One line of the row writer to its destination.
void row_line(bool terminal, int32_t unit, const std::string& text,
              std::string& ERRMES) {
  // Terminal text goes out whole. For a file a leading blank is added and the result is cut to 80
  // characters, so at most 79 characters of the text survive.
  if (terminal) {
    WQTOG("t", 0, "%t", "\\x", "\\x", text, " ", " ", 0, 0, 0, 0, ERRMES);
  } else {
    std::string t = (" " + text).substr(0, 80);
    WQTOG("f", unit, "%t", "\\x", "\\x", t, " ", " ", 0, 0, 0, 0, ERRMES);
  }
}

// Writes N values, taken from START on in steps of STEP, in rows of at most P. Each pass of the
// loop builds an optional label line and then its value line, and row_line sends both. The flag
// reals picks the layout while T picks how a value is formatted, so the two must agree.
template <typename T>
void row_writer(const char* me, bool reals, const std::string& MODE, int32_t UNIT,
                std::span<const T> A, int64_t START, int64_t N, int64_t STEP,
                const RowLabels& lab, const SetTables& sets, std::string& ERRMES) {
  // Labelled reals get four to a row, which leaves room after them for the label of the other set.
  // The other layouts take five.
  const int64_t P = reals ? (lab.LABELS ? 4 : 5) : 5;
  if (lab.LABELS && (lab.OTHERSET < 0 || lab.SETNO < 0)) {
    ERRMES = "E-Bad SETNO";
    return internal_error(me, ERRMES);
  }
  // An empty slice writes nothing and is no error, whatever START is, because the bounds are
  // tested only after this.
  if (N <= 0) return;
  // The slice must lie in the array.
  int64_t last = START + (N - 1) * STEP;
  if (START < 1 || last < 1 || last > static_cast<int64_t>(A.size()) ||
      START > static_cast<int64_t>(A.size())) {
    ERRMES = "E-Slice outside array";
    return internal_error(me, ERRMES);
  }
  // An empty MODE counts as 'u', which picks the terminal for unit 0 and the file otherwise. With
  // 't' the unit does not matter.
  const char m = MODE.empty() ? 'u' : MODE[0];
  const bool terminal = m == 't' || (m == 'u' && UNIT == 0);
  // Element names are used just for sets of kind 'k'; for other sets the labels fall back to
  // position numbers.
  const bool names = lab.USENAMES && lab.SETNO > 0 && sets.kind(lab.SETNO) == 'k';
  const bool other_names =
      lab.USENAMES && lab.OTHERSET > 0 && sets.kind(lab.OTHERSET) == 'k';
  // Labels appear when the values need more than one row, or when FORCE is set. Four labelled
  // reals fit in one row and get no label line, five do.
  const bool show_labels = lab.LABELS && lab.SETNO >= 1 && (N > P || lab.FORCE);
  const bool caption = sig_len(lab.CAPTION) > 0;
  int64_t k0 = 0;  // values written so far
  bool first = true;
  while (k0 < N) {
    int64_t m_on = std::min(P, N - k0);
    if (show_labels) {
      if (first) {
        row_line(terminal, UNIT, " ", ERRMES);
        if (failed(ERRMES)) return PERET(me);
      }
      std::string t = caption ? "!%" + lab.CAPTION + "=" : "!   ";
      for (int64_t j = 0; j < m_on; ++j) {
        // The label counts places in the slice, not in the array: with START 5 and STEP 2 the
        // second value is labelled 2 although its index is 7.
        int64_t k = k0 + j + 1;
        std::string l;
        if (reals) {
          if (names) {
            l = pad(sets.element(lab.SETNO, static_cast<int32_t>(k)), 12);
          } else {
            std::string d = std::to_string(k);
            // Centres the number in 12 places: a single digit gets (12 - 1) / 2 = 5 blanks in
            // front. The min keeps the unsigned subtraction from wrapping for a longer number.
            l = pad(std::string((12 - std::min<size_t>(12, d.size())) / 2, ' ') + d, 12);
          }
          static const char* before[5] = {" ", "   ", "    ", "    ", "   "};
          t += before[j] + l;
        } else {
          if (names) {
            // The element comes back blank-filled to 12, so trailing blanks go first; otherwise
            // each short name would count as too long. A name of 12 significant characters becomes
            // its first 9 and "..".
            std::string n = rtrim(sets.element(lab.SETNO, static_cast<int32_t>(k)));
            if (n.size() > 11) n = n.substr(0, 9) + "..";
            l = lpad(n, 11);
          } else {
            l = lpad("#" + std::to_string(k), 11);
          }
          t += l + " ";
        }
      }
      row_line(terminal, UNIT, t, ERRMES);
      if (failed(ERRMES)) return PERET(me);
    }
    // Three blanks here and one before each integer match the four characters "!   " that open the
    // label line, so numbers and labels end in the same column. A caption of one letter also gives
    // four characters.
    std::string v = lab.LABELS && !reals ? "   " : "";
    for (int64_t j = 0; j < m_on; ++j) {
      int64_t idx = START + (k0 + j) * STEP;  // 1-based
      if constexpr (std::is_same_v<T, float>) {
        if (j > 0) v += " ";
        v += fmt_1pg15_8e2(A[static_cast<size_t>(idx - 1)]);
      } else {
        v += " " + lpad(std::to_string(A[static_cast<size_t>(idx - 1)]),
                        lab.LABELS ? 11 : 10);
      }
    }
    // The other set's label goes on the first value line alone, and does not depend on
    // show_labels, so a single short row carries it too.
    if (first && lab.LABELS && lab.OTHERSET > 0) {
      // Columns here are 1-based. Four reals give from = 64 and lab_from = 69: the values fill 63
      // columns, the five characters of " !%" + tag + "=" follow, and the name starts in column
      // 69. Five integers give 65 and 70.
      size_t from = reals ? 16 * static_cast<size_t>(m_on)
                          : 12 * static_cast<size_t>(m_on) + 5;
      size_t lab_from = reals ? from + 5 : 12 * static_cast<size_t>(m_on) + 10;
      v.resize(std::max(v.size(), from - 1), ' ');
      v = v.substr(0, from - 1) + " !%" + std::string(1, lab.DIMTAG) + "=";
      v.resize(std::max(v.size(), lab_from - 1), ' ');
      std::string ol = other_names ? sets.element(lab.OTHERSET, lab.OTHERELEM)
                                   : std::to_string(lab.OTHERELEM);
      v += ol;
      if (v.size() > 80) v.resize(80);
    }
    row_line(terminal, UNIT, v, ERRMES);
    if (failed(ERRMES)) return PERET(me);
    k0 += m_on;
    first = false;
  }
}

// ---- the line readers ----

const char* kNonRecovery = "E-Unexpected input in non-recovery mode";

// One line for a number reader: from a file (comment removed, lines with
// nothing skipped) or an answer line at the terminal. got 0: nothing.
void number_line(int32_t unit, std::string& line, int32_t& got, std::string& ERRMES) {
  got = 0;
  // An answer line counts as got even when it is blank; number_reader then finds no words in it
  // and asks for another line.
  if (unit == 0) {
    WQINCS(line, ERRMES);
    if (failed(ERRMES)) return;
    got = 1;
    return;
  }
  for (;;) {
    int32_t st = 0;
    read_line(unit, line, st);
    // End of file and a read error are treated alike. With recovery on, ERRMES stays as it is and
    // got stays 0, so the caller must test both.
    if (st != 0) {
      WQTO("\\n Error reading from file.", ERRMES);
      if (failed(ERRMES)) return;
      int32_t rec = 0;
      WQREC(rec, ERRMES);
      if (failed(ERRMES)) return;
      if (!rec) ERRMES = kNonRecovery;
      return;
    }
    if (line.size() > 512) line.resize(512);
    int32_t len = static_cast<int32_t>(line.size());
    WQISEX(line, len, ERRMES);
    if (failed(ERRMES)) return;
    // The max keeps a negative length from turning into a huge size.
    line.resize(static_cast<size_t>(std::max(len, 0)));
    if (sig_len(line) == 0) continue;
    got = 1;
    return;
  }
}

// Reads lines until N values are stored in A at START, START + STEP and so on. Values go straight
// into A as they are parsed, so a failed attempt can leave some of them there; the contents count
// just when DONEOK is 1. A bad line ends the attempt, and at the terminal with recovery on a new
// attempt starts from the first value.
template <typename T>
void number_reader(const char* me, bool reals, int32_t UNIT, const std::string& STYLE,
                   std::span<T> A, int64_t START, int64_t N, int64_t STEP,
                   int32_t& DONEOK, std::string& ERRMES) {
  DONEOK = 0;
  if (STYLE != "wq" && STYLE != "ft") {
    ERRMES = "E-Unexpected STYLE";
    return internal_error(me, ERRMES);
  }
  if (UNIT == 0 && STYLE != "wq") {
    ERRMES = "E-Bad terminal STYLE";
    return internal_error(me, ERRMES);
  }
  if (STYLE == "ft") {
    ERRMES = "E-Unexpected STYLE";
    return internal_error(me, ERRMES);
  }
  const int64_t DIM = static_cast<int64_t>(A.size());
  // Demands a <= b. The values are held to the 32-bit range only for the call of TSTLEI, and the
  // code is put in ERRMES if that call left no error, so a false result always comes with a
  // failure.
  auto check = [&](int64_t a, int64_t b, const char* code) {
    if (a > b) {
      TSTLEI(a > INT32_MAX ? INT32_MAX : static_cast<int32_t>(a),
             b > INT32_MAX ? INT32_MAX : static_cast<int32_t>(b), code, ERRMES);
      if (!failed(ERRMES)) ERRMES = code;
      return false;
    }
    return true;
  };
  // START 2, N 3, STEP 4 ends at 2 + 2*4 = 10, so A needs at least 10 places. Unlike the row
  // writer, a STEP below 1 is refused once N exceeds 1. With N 0 the end is START - 1, which lets
  // START lie one past the array.
  if (!check(1, START, "E 1 110") || !check(0, N, "E 1 120") ||
      !check(N > 0 ? START + (N - 1) * std::max<int64_t>(STEP, 1) : START - 1, DIM,
             "E 1 130") ||
      (N > 1 && !check(1, STEP, "E 1 130")))
    return PERETM(me, ERRMES);
  int32_t rec = 0;
  WQREC(rec, ERRMES);
  if (failed(ERRMES)) return PERET(me);
  const char* what = reals ? "real numbers" : "integers";
  for (;;) {  // one attempt
    int64_t F = 0;
    std::string reason, line, word;
    size_t fault = 0, wstart = 0, wend = 0;
    bool bad = false;
    while (!bad) {
      // Tested before a line is read, so N = 0 succeeds without input. A line is always parsed to
      // its end first, so surplus values on it are noticed.
      if (F == N) {
        DONEOK = 1;
        return;
      }
      int32_t got = 0;
      number_line(UNIT, line, got, ERRMES);
      if (failed(ERRMES)) return PERETM(me, ERRMES);
      if (!got) return;
      std::string work = line;
      // Filling to 510 makes the substr(459, 51) below valid for a line of any length.
      work.resize(std::max<size_t>(work.size(), 510), ' ');
      if (sig_len(work) > 500) {
        if (UNIT != 0) {
          WQTO(reals ? "\\n (Reading real data from a text file.)"
                     : "\\n (Reading integer data from a text file.)",
               ERRMES);
          if (failed(ERRMES)) return PERET(me);
        }
        WQTO1(" \\%\\% Line is too long. Line length should not exceed %i.", " ", 500,
              ERRMES);
        if (!failed(ERRMES))
          WQTO1(" Positions 1 to 70 in this line are \\n '%s'", work.substr(0, 70), 0,
                ERRMES);
        if (!failed(ERRMES))
          WQTO2(" Positions %i to %i in this line are \\n '%s'\\x", "\\x",
                work.substr(459, 51), " ", 460, 510, ERRMES);
        if (failed(ERRMES)) return PERET(me);
        bad = true;
        // The messages are already out, and an empty reason skips the block that shows the line
        // with its mark.
        reason.clear();
        break;
      }
      line = work.substr(0, sig_len(work));
      size_t pos = 0;
      bool after_value = false;
      size_t ws = 0, we = 0;
      while (next_word(line, pos, ",", ws, we)) {
        pos = we;
        std::string w = line.substr(ws, we - ws);
        wstart = ws;
        wend = we;
        word = w;
        if (w == ",") {
          // One comma may follow a value. In "1,,2" the second comma is the fault, and so is a
          // comma that opens a line, since after_value starts afresh with each line.
          if (after_value) {
            after_value = false;
            continue;
          }
          reason = reals ? "Expecting one or more real numbers." : "Expecting an integer.";
          fault = ws;
          bad = true;
          break;
        }
        after_value = false;
        int64_t k = 1;
        std::string vtext = w;
        // A word may carry a repeat count: "3*1.5" has its star at 1, giving k = 3 and the value
        // text "1.5".
        size_t star = w.find('*');
        if (star != std::string::npos) {
          int32_t kk = 0;
          if (star == 0) {
            reason = reals ? "Expecting one or more real numbers."
                           : "Expecting a (positive) integer.";
            fault = ws;
            bad = true;
            break;
          }
          if (star + 1 == w.size()) {
            reason = reals ? "Expecting one or more real numbers." : "Expecting an integer.";
            fault = we - 1;
            bad = true;
            break;
          }
          if (!to_int32(w.substr(0, star), kk)) {
            reason = reals ? "Expecting one or more real numbers."
                           : "Expecting a (positive) integer.";
            fault = ws;
            bad = true;
            break;
          }
          k = kk;
          vtext = w.substr(star + 1);
        }
        T v{};
        bool ok;
        if constexpr (std::is_same_v<T, float>)
          ok = parse_real(vtext, v);
        else
          ok = parse_int(vtext, v);
        if (!ok) {
          reason = reals ? "Expecting one or more real numbers." : "Expecting an integer.";
          // Points at the value behind the star: for "3*x" starting at offset 4 the mark goes to
          // offset 6.
          fault = star == std::string::npos ? ws : ws + star + 1;
          bad = true;
          break;
        }
        // Surplus values are counted but not stored. With N 5 and F 4, "3*0" stores one value and
        // F becomes 7, which the test after the line reports.
        for (int64_t c = 0; c < k && F + c < N; ++c)
          A[static_cast<size_t>(START + (F + c) * STEP - 1)] = v;
        F += k;
        after_value = true;
      }
      if (!bad && F > N) {
        reason = "Expecting " + std::to_string(N) + " " + what + " but found (at least) " +
                 std::to_string(F) + ".";
        fault = wend > 0 ? wend - 1 : 0;
        bad = true;
      }
    }
    if (!reason.empty()) {
      size_t W = sig_len(line);
      // The whole line is shown if it and the mark fit the screen, or if it was typed at the
      // terminal. Otherwise just the faulty word is shown, with a question mark under each end.
      if (UNIT == 0 || (fault + 1 <= 78 && W <= 79)) {
        WQTO1("\\n%t", line.empty() ? " " : line, 0, ERRMES);
        std::string mark;
        // Tabs are copied into the mark line so that the question mark lands under the fault
        // however wide a tab is shown.
        for (size_t i = 0; i < fault && i < line.size(); ++i)
          mark.push_back(line[i] == '\t' ? '\t' : ' ');
        mark.push_back('?');
        if (!failed(ERRMES)) WQTO1("%t", mark, 0, ERRMES);
      } else {
        WQTO1("%t", word, 0, ERRMES);
        std::string mark(std::max<size_t>(word.size(), 1), ' ');
        mark.front() = '?';
        mark.back() = '?';
        if (!failed(ERRMES)) WQTO1("%t", mark, 0, ERRMES);
      }
      if (!failed(ERRMES)) WQTO1("%t", reason, 0, ERRMES);
      if (failed(ERRMES)) return PERET(me);
    }
    (void)wstart;
    if (!rec) {
      ERRMES = kNonRecovery;
      return PERETM(me, ERRMES);
    }
    // From a file there is no second attempt: the call returns without an error in ERRMES, and
    // DONEOK 0 is the sole sign of failure.
    if (UNIT != 0) return;
    if (N == 1)
      WQTO(reals ? "\\n Please input the number again." : "\\n Please input the integer again.",
           ERRMES);
    else
      WQTO1(reals ? "\\n Please input the %i numbers again."
                  : "\\n Please input the %i integers again.",
            " ", static_cast<int32_t>(N), ERRMES);
    if (failed(ERRMES)) return PERET(me);
  }
}

}  // namespace

void WQOARE(const std::string& MODE, int32_t UNIT, std::span<const float> RA,
            int64_t START, int64_t N, int64_t STEP, const RowLabels& lab,
            const SetTables& sets, std::string& ERRMES) {
  row_writer<float>("WQOARE", true, MODE, UNIT, RA, START, N, STEP, lab, sets, ERRMES);
}

void WQOAIE(const std::string& MODE, int32_t UNIT, std::span<const int32_t> IA,
            int64_t START, int64_t N, int64_t STEP, const RowLabels& lab,
            const SetTables& sets, std::string& ERRMES) {
  row_writer<int32_t>("WQOAIE", false, MODE, UNIT, IA, START, N, STEP, lab, sets,
                      ERRMES);
}

// The caller must look at DONEOK as well as ERRMES, because with recovery on a bad or short file
// returns with no error set.
void WQINRA(int32_t UNIT, const std::string& STYLE, std::span<float> RA, int64_t START,
            int64_t N, int64_t STEP, int32_t& DONEOK, std::string& ERRMES) {
  number_reader<float>("WQINRA", true, UNIT, STYLE, RA, START, N, STEP, DONEOK, ERRMES);
}

void WQINI2(int32_t UNIT, const std::string& STYLE, std::span<int32_t> IA, int64_t START,
            int64_t N, int64_t STEP, int32_t& DONEOK, std::string& ERRMES) {
  number_reader<int32_t>("WQINI2", false, UNIT, STYLE, IA, START, N, STEP, DONEOK,
                         ERRMES);
}

}  // namespace novek
