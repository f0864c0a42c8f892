/*
 * Reads the answers a run asks for, from the terminal, a Stored-input file or a text file, and
 * turns them into text, numbers or choices. Terminal and Stored-input requests end in read_answer,
 * which picks the source anew for each line, removes comments and copies accepted lines to a
 * Stored-input file being written. The routines above it check the answer and, in recovery mode,
 * ask again; outside recovery mode a refusal sets ERRMES. For text files a failed read can also
 * show only as DONEOK 0, so callers have to test both. Positions and array indices passed between
 * routines are 1-based.
 */
#include "runctl/answers.h"

#include <algorithm>
#include <cstring>
#include <iostream>
#include <string>

#include "host/hostfile.h"
#include "runctl/errors.h"
#include "runctl/fileservices.h"
#include "runctl/messages.h"
#include "runctl/runcontrol.h"
#include "runctl/text.h"
#include "runctl/textfile.h"
#include "runctl/textutil.h"
#include "runctl/unitio.h"
#include "runctl/names.h"

namespace novek {

namespace {

constexpr size_t kAnswerLength = 80;
constexpr const char* kNonRecovery = "E-Unexpected input in non-recovery mode";


// Outside recovery mode a refused answer ends the routine with the error
// text (true); in recovery mode the answer is asked for again (false).
bool refused_without_recovery(std::string_view name, int32_t rec, const char* text, std::string& ERRMES) {
  if (rec) return false;
  ERRMES = text;
  PERETM(name, ERRMES);
  return true;
}

// Reads one line of standard input: 0 done, kIoEndOfFile at the end, else a
// read failure.
int read_stdin(std::string& line) {
  // Both output streams are flushed so that a prompt written through either one is visible before
  // the read waits.
  std::cout.flush();
  std::fflush(stdout);
  if (!std::getline(std::cin, line)) {
    // The end of input is reported only when no character was read; a last line without a line end
    // still counts as an answer.
    if (std::cin.eof()) return host::kIoEndOfFile;
    // Without clearing the state, each later read would fail at once and asking again could not
    // succeed.
    std::cin.clear();
    return 1;
  }
  // A line ended by carriage return and line feed leaves the carriage return behind, which would
  // become part of the answer.
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return 0;
}

// The terminal or Stored-input part of WQINC2: one raw line (before comment
// removal) in line, or an error.
int32_t recovery_mode(std::string& ERRMES) {
  // Recovery is assumed unless WQREC says otherwise. The result means something only if ERRMES is
  // still clear, so callers test that first.
  int32_t rec = 1;
  WQREC(rec, ERRMES);
  return rec;
}

}  // namespace

// Removes a comment, which starts at a single "!"; a doubled "!!" stands for one "!" in the text.
// LINE keeps its size, with blanks in the freed places, and LEN gives the length that counts. For
// "ab!!c!x", the pair shrinks to give "ab!c!x" and LEN 6, then the next "!" is followed by "x", so
// the text is cut to "ab!c" with LEN 4. A line that begins with a comment gives LEN 0.
void WQISEX(std::string& LINE, int32_t& LEN, std::string& /*ERRMES*/) {
  int32_t L = static_cast<int32_t>(LINE.size());
  LEN = L;
  int32_t p = 1;
  for (;;) {
    int32_t at = 0;
    for (int32_t i = p; i <= L; ++i)
      if (LINE[static_cast<size_t>(i - 1)] == '!') {
        at = i;
        break;
      }
    if (at == 0) return;
    // A lone "!" in the last place is an empty comment. This can happen only before any pair has
    // been shrunk, since shrinking leaves a blank at the end.
    if (at == L) {
      LINE[static_cast<size_t>(L - 1)] = ' ';
      LEN = L - 1;
      return;
    }
    const int32_t q = at + 1;
    if (LINE[static_cast<size_t>(q - 1)] != '!') {
      for (int32_t i = q - 1; i <= L; ++i) LINE[static_cast<size_t>(i - 1)] = ' ';
      LEN = q - 2;
      return;
    }
    // The line ends in "!!": the first "!" stays as text and the second becomes a blank.
    if (q == L) {
      LINE[static_cast<size_t>(L - 1)] = ' ';
      LEN = L - 1;
      return;
    }
    LINE.erase(static_cast<size_t>(q - 1), 1);
    LINE.push_back(' ');
    LEN -= 1;
    // The search goes on after the "!" just kept, so that it is not taken for the start of a
    // comment.
    p = q;
  }
}

void WQCPMT(std::string& ERRMES) {
  WQTO("\\n ", ERRMES);
  if (is_error(ERRMES)) PERET("WQCPMT");
}

namespace {

// Where the line that read_answer delivered from a text file stands: the
// length of its text without its comment and trailing blanks (RESP may
// hold less), and its byte offset in the file.
struct FileLine {
  int64_t kept = 0;
  int64_t start = -1;
};

void read_answer(int32_t UNIT, std::string& RESP, int32_t& DONEOK, FileLine& AT, std::string& ERRMES);

}  // namespace

// Callers of this form do not learn where the line stood; read_numbers calls read_answer itself
// because its messages need the position.
void WQINC2(int32_t UNIT, std::string& RESP, int32_t& DONEOK, std::string& ERRMES) {
  FileLine at;
  read_answer(UNIT, RESP, DONEOK, at, ERRMES);
}

namespace {

// Delivers one line without its comment in RESP and sets DONEOK to 1. With UNIT 0 it returns
// either an answer or an error in ERRMES. With another unit a failed read, the end of the file
// included, leaves DONEOK at 0, and in recovery mode ERRMES may stay clear.
void read_answer(int32_t UNIT, std::string& RESP, int32_t& DONEOK, FileLine& AT, std::string& ERRMES) {
  static const char* kName = "WQINC2";
  DONEOK = 0;
  const int32_t rec = recovery_mode(ERRMES);
  if (is_error(ERRMES)) return PERET(kName);

  // Keeps the part of the line before its comment; false when nothing remains.
  auto deliver = [&](std::string line) -> bool {
    int32_t len = 0;
    WQISEX(line, len, ERRMES);
    // Only a line whose first character starts a comment is passed over. With a blank before the
    // "!", the length is 1 and the line counts as a blank answer.
    if (len == 0) return false;
    const std::string_view kept = std::string_view(line).substr(0, static_cast<size_t>(len));
    // The length is taken before the text goes into RESP, which may be too short to show that the
    // line ran on.
    AT.kept = static_cast<int64_t>(trim_right(kept).size());
    store(RESP, kept);
    DONEOK = 1;
    return true;
  };

  if (UNIT != 0) {
    // The whole line goes through the comment removal: the caller refuses
    // a line whose text runs on too far, and none is passed by unread.
    for (;;) {
      TextLine line;
      const int st = read_text_line(UNIT, line);
      if (st != 0) {
        WQTO("\\n Error reading from file.", ERRMES);
        if (is_error(ERRMES)) return PERET(kName);
        refused_without_recovery(kName, rec, kNonRecovery, ERRMES);
        return;
      }
      // An empty line becomes one blank, so that its length is not 0 and it is delivered instead
      // of being passed over like a comment.
      if (line.text.empty()) line.text = " ";
      AT.start = line.start;
      if (deliver(line.text)) return;
    }
  }

  bool separator = true;
  bool page_break = false;
  for (;;) {
    // An answer is asked for: a problem reported before it (an answer
    // refused and asked for again, for one) is one the run has gone past,
    // not the message of an error that follows.
    pass_reported_problems();
    if (separator) {
      WQCPMT(ERRMES);
      if (is_error(ERRMES)) return PERET(kName);
    }
    separator = true;
    // The source is asked for on each turn because it can change within the loop: "n" is standard
    // input, "u" and "a" a Stored-input file, where only "a" lets the run go on at the terminal
    // once the file is used up.
    char mode = 'n';
    int32_t sunit = 0;
    WQSTI(mode, sunit, ERRMES);
    if (is_error(ERRMES)) return PERET(kName);
    std::string line;
    int64_t line_start = -1;  // of a line of the Stored-input file
    int st = 0;
    if (mode == 'n') {
      st = read_stdin(line);
      // The end of standard input is an error even in recovery mode, as asking again would meet
      // the same end.
      if (st == host::kIoEndOfFile) {
        WQTO1("\\n  **STOP since end of file reached during\\n%s",
              "    a read statement from default input unit *.", 0, ERRMES);
        if (is_error(ERRMES)) return PERET(kName);
        ERRMES = "E--END OF FILE DURING READ";
        PERETM(kName, ERRMES);
        return;
      }
    } else if (mode == 'u' || mode == 'a') {
      TextLine read;
      st = read_text_line(sunit, read);
      line = std::move(read.text);
      line_start = read.start;
      page_break = read.page_break;
      if (st == host::kIoEndOfFile) {
        if (mode == 'u') {
          WQTO2("\\n  ** END OF FILE reached during a read from",
                "\\n    the Stored-input file on unit number %i.", " ", " ", sunit, 0, ERRMES);
          if (is_error(ERRMES)) return PERET(kName);
          WQTO2("\\n \\%\\% The Stored-input file\\n    '%t'",
                "\\n    ends before the run has all the answers it asks for.", host::unit_full_name(sunit), " ", 0,
                0, ERRMES);
          if (is_error(ERRMES)) return PERET(kName);
          ERRMES = "E--END OF FILE DURING READ";
          PERETM(kName, ERRMES);
          return;
        }
        // The incomplete Stored-input file is used up: go on at the terminal
        // and append the new answers to it.
        WQSSTI('n', sunit, ERRMES);
        if (is_error(ERRMES)) return PERET(kName);
        WQSSIF(1, sunit);
        char lmode = 'n';
        int32_t lunit = 0;
        WQLOG(lmode, lunit, ERRMES);
        if (is_error(ERRMES)) return PERET(kName);
        if (lmode == 'l' || lmode == 'b') {
          WQSLOG(1, lunit, 'b', ERRMES);
          if (is_error(ERRMES)) return PERET(kName);
        }
        // The unit has just been read to its end and is written to next, so it must be positioned
        // for appending before the first new answer arrives.
        int32_t positioned = 0;
        file_services().ENDSEQ(sunit, "formatted", positioned, ERRMES);
        if (is_error(ERRMES)) return PERET(kName);
        if (!positioned) {
          ERRMES = "E-ENDSEQ failed";
          PERETM(kName, ERRMES);
          return;
        }
        file_services().WQIEFN(0, sunit, "Finished reading incomplete Stored-input file", ERRMES);
        if (is_error(ERRMES)) return PERET(kName);
        WQTO2("\\n  Please respond to the previous prompt ", "and to all that follow.\\n%s",
              "  Your answers will be added to this Stored-input file.", " ", 0, 0, ERRMES);
        if (is_error(ERRMES)) return PERET(kName);
        // The separator, then the terminal read.
        continue;
      }
    } else {
      return internal_error(kName, "E-Unexpected ISSTI", ERRMES);
    }
    if (st != 0) {
      WQTO("\\n Error reading your input.", ERRMES);
      if (is_error(ERRMES)) return PERET(kName);
      // Any other read failure may be passing, so in recovery mode the answer is simply asked for
      // again.
      if (refused_without_recovery(kName, rec, kNonRecovery, ERRMES)) return;
      WQTO("\\n Please input it again.", ERRMES);
      if (is_error(ERRMES)) return PERET(kName);
      continue;
    }
    // A line of the Stored-input file as an editor may save it (as
    // read_text_line takes it: the byte-order mark of UTF-8 before the
    // first answer and page breaks before an answer passed by, a page
    // break after one a blank): a line of page breaks alone is no answer.
    if (mode != 'n' && page_break && is_blank(line)) {
      separator = false;
      continue;
    }
    // At least one blank is kept, so pressing RETURN alone gives a blank answer, which ANSCK can
    // accept as a choice.
    line = std::string(trim_right(line).empty() ? std::string_view(" ") : trim_right(line));
    WQTO1("%t", line, 0, ERRMES);
    if (is_error(ERRMES)) return PERET(kName);
    // An answer holds at most 80 characters (its comment aside); a longer
    // one is refused rather than cut, since a cut file name would open
    // another file. One read from the Stored-input file is told by its
    // line, whatever its length.
    {
      // Works on a copy, because WQISEX changes its argument and the raw line is still to be
      // stored and delivered. Blanks between the text and its comment count: 78 characters, 5
      // blanks and a comment make 83 and are refused.
      std::string kept = line;
      int32_t len = 0;
      WQISEX(kept, len, ERRMES);
      if (len > static_cast<int32_t>(kAnswerLength)) {
        WQTO1("\\n \\%\\% Your answer is longer than %i characters.", " ",
              static_cast<int32_t>(kAnswerLength), ERRMES);
        if (is_error(ERRMES)) return PERET(kName);
        if (mode != 'n') {
          tell_line_of_file(sunit, "Stored-input file", text_line_number(sunit, line_start), ERRMES);
          if (is_error(ERRMES)) return PERET(kName);
        }
        if (refused_without_recovery(kName, rec, kNonRecovery, ERRMES)) return;
        WQTO("\\n Please input it again.", ERRMES);
        if (is_error(ERRMES)) return PERET(kName);
        continue;
      }
    }
    int32_t sif = 0, ifunit = 0;
    WQSIF(sif, ifunit, ERRMES);
    if (is_error(ERRMES)) return PERET(kName);
    // The line is stored before the calling routine judges it. A number that WQBET refuses
    // therefore stands in the file, followed by the answer that replaced it.
    if (sif) {
      // The raw line, comment included, as one line of the file whatever
      // its length, so that a replay reads the same answers.
      const int32_t st = unitio::write_line(ifunit, line);
      if (st != 0) {
        WQWERR(ifunit, st, ERRMES);
        PERETM(kName, ERRMES);
        return;
      }
    }
    if (deliver(line)) return;
  }
}

// Reads N numbers of kind T ("wq" or "ft" style) for WQINI2 and WQINRA.
template <class T>
void read_numbers(const char* name, bool reals, int32_t UNIT, const std::string& STYLE,
                  int32_t DIM, std::vector<T>& A, int32_t START, int32_t N, int32_t STEP,
                  int32_t& DONEOK, std::string& ERRMES) {
  // Fills elements START, START + STEP and so on of A with N numbers. Style "ft" takes them from
  // one record of a file; style "wq" reads free-form lines until N values are found, with repeat
  // counts such as 3*7. A may be partly overwritten when a "wq" request fails, so its contents
  // count only if DONEOK is 1.
  DONEOK = 0;
  const std::string style(trim_right(STYLE));
  if (style != "wq" && style != "ft") return internal_error(name, "E-Unexpected STYLE", ERRMES);
  if (UNIT == 0 && style != "wq") return internal_error(name, "E-Bad terminal STYLE", ERRMES);
  TSTLEI(1, START, "E 1 110", ERRMES);
  if (is_error(ERRMES)) return PERET(name);
  TSTLEI(0, N, "E 1 120", ERRMES);
  if (is_error(ERRMES)) return PERET(name);
  // The last element written must lie inside the array, whatever the step.
  const int64_t last = N > 0 ? static_cast<int64_t>(START) + static_cast<int64_t>(N - 1) * STEP
                             : static_cast<int64_t>(START) - 1;
  const int32_t dim = std::min<int32_t>(DIM, static_cast<int32_t>(A.size()));
  // Brought into the 32-bit range for TSTLEI; a plain cast could wrap a value that is too large
  // into one that passes.
  const int32_t last32 = last > INT32_MAX ? INT32_MAX : (last < INT32_MIN ? INT32_MIN : static_cast<int32_t>(last));
  TSTLEI(last32, dim, "E 1 130", ERRMES);
  if (is_error(ERRMES)) return PERET(name);
  if (N > 0) {
    TSTLEI(1, last32, "E 1 130", ERRMES);
    if (is_error(ERRMES)) return PERET(name);
  }
  const int32_t rec = recovery_mode(ERRMES);
  if (is_error(ERRMES)) return PERET(name);
  auto at = [&](int64_t k) -> T& {  // value k (1-based) of the slice
    return A[static_cast<size_t>(START + (k - 1) * STEP - 1)];
  };

  if (style == "ft") {
    // The record goes into a buffer first, so a failed read leaves A as it was. Such a failure
    // gives a message and DONEOK 0 but does not itself set ERRMES.
    std::vector<T> buf(static_cast<size_t>(N));
    const int st =
        host::read_record(UNIT, {host::InBytes{buf.data(), buf.size() * sizeof(T)}});
    if (st != 0) {
      WQTO1(st == host::kIoEndOfFile ? "\\n  End of file reached unexpectedly while reading %s"
                                     : "\\n  There was an error reading %s",
            "data from a text file.", 0, ERRMES);
      if (is_error(ERRMES)) PERET(name);
      return;
    }
    for (int32_t k = 1; k <= N; ++k) at(k) = buf[static_cast<size_t>(k - 1)];
    DONEOK = 1;
    return;
  }

  const char* kind = reals ? "real numbers" : "integers";
  // F counts the values found over all lines of this request.
  int64_t F = 0;
  for (;;) {
    // Ten places more than the 500 allowed, so that text running over the limit can be seen.
    std::string line = blanks(510);
    std::string reason;
    int32_t faultpos = 0, wfirst = 0, wlast = 0;
    bool bad = false;
    // Tested before reading: with N 0 no line is asked for, and once the count is met no further
    // line is used up.
    if (F == N) {
      DONEOK = 1;
      return;
    }
    FileLine where;
    {
      int32_t ok = 0;
      read_answer(UNIT, line, ok, where, ERRMES);
      if (is_error(ERRMES)) return PERET(name);
      if (!ok) return;
    }
    // (A line of a file may run on beyond the text kept.)
    if (UNIT != 0 ? where.kept > 500 : !is_blank(std::string_view(line).substr(500, 10))) {
      if (UNIT != 0) {
        WQTO(reals ? "\\n (Reading real data from a text file.)"
                   : "\\n (Reading integer data from a text file.)",
             ERRMES);
        if (is_error(ERRMES)) return PERET(name);
      }
      WQTO1(" \\%\\% Line is too long. Line length should not exceed %i.", " ", 500, ERRMES);
      if (is_error(ERRMES)) return PERET(name);
      WQTO1(" Positions 1 to 70 in this line are \\n '%s'", line.substr(0, 70), 0, ERRMES);
      if (is_error(ERRMES)) return PERET(name);
      WQTO2(" Positions %i to %i in this line are \\n '%s'\\x", "\\x", line.substr(459, 51), " ",
            460, 510, ERRMES);
      if (is_error(ERRMES)) return PERET(name);
      if (UNIT != 0) {
        tell_text_line(UNIT, where.start, ERRMES);
        if (is_error(ERRMES)) return PERET(name);
      }
      // The reason stays empty here, which later skips the display of the faulty word, as the
      // message has been given already.
      bad = true;
    }
    int32_t pos = 1;
    bool after_value = false;
    while (!bad) {
      int32_t found = 0, S = 0, E = 0;
      WQGNW2(line, pos, 1, ",", found, S, E, ERRMES);
      if (is_error(ERRMES)) return PERET(name);
      if (!found) break;
      pos = E + 1;
      wfirst = S;
      wlast = E;
      const std::string w = line.substr(static_cast<size_t>(S - 1), static_cast<size_t>(E - S + 1));
      // One comma after a value is a separator. A second one, or one at the start of a line, is
      // treated as a word like any other and has to pass as a number.
      if (w == "," && after_value) {
        after_value = false;
        continue;
      }
      int64_t k = 1;
      T v{};
      if (reals) {
        int32_t valid = 0, count = 0, fpos = 0;
        float value = 0.0f;
        std::string why = blanks(80);
        WQCTMR(w, valid, count, value, why, fpos, ERRMES);
        if (is_error(ERRMES)) return PERET(name);
        if (!valid) {
          reason = "Expecting one or more real numbers.";
          // fpos counts from 1 within the word: a word starting at 5 with its fault at 3 is marked
          // in column 7. A value below 1 marks the start of the word.
          faultpos = S + std::max<int32_t>(fpos, 1) - 1;
          bad = true;
          break;
        }
        k = count;
        v = static_cast<T>(value);
      } else {
        // An integer may carry a repeat count: in "3*7" the star is at index 1, the count is 3 and
        // the value 7, which starts two places after S. A star in first place has no count and one
        // in last place no value, and both are refused before substr is used.
        const size_t star = w.find('*');
        std::string vtext = w;
        int32_t vstart = S;
        if (star == 0) {
          reason = "Expecting a (positive) integer.";
          faultpos = S;
          bad = true;
          break;
        }
        if (star != std::string::npos && star == w.size() - 1) {
          reason = "Expecting an integer.";
          faultpos = E;
          bad = true;
          break;
        }
        if (star != std::string::npos) {
          int32_t valid = 0, count = 0;
          WQCTIP(w.substr(0, star), valid, count, ERRMES);
          if (is_error(ERRMES)) return PERET(name);
          if (!valid) {
            reason = "Expecting a (positive) integer.";
            faultpos = S;
            bad = true;
            break;
          }
          k = count;
          vtext = w.substr(star + 1);
          vstart = S + static_cast<int32_t>(star) + 1;
        }
        int32_t isint = 0, iv = 0;
        WQCTAI(vtext, isint, iv, ERRMES);
        if (is_error(ERRMES)) return PERET(name);
        if (!isint) {
          reason = "Expecting an integer.";
          faultpos = vstart;
          bad = true;
          break;
        }
        v = static_cast<T>(iv);
      }
      // Only as many values are stored as still fit, while F grows by the full count for the
      // message. With N 5 and F 3, "4*0" stores two values and makes F 7. Once F is past N, put is
      // negative and nothing is stored.
      const int64_t put = std::min<int64_t>(N - F, k);
      for (int64_t j = 1; j <= put; ++j) at(F + j) = v;
      F += k;
      after_value = true;
    }
    if (!bad && F > N) {
      reason = "Expecting " + std::to_string(N) + " " + kind + " but found (at least) " +
               std::to_string(F) + ".";
      faultpos = wlast;
      bad = true;
    }
    // A good line with too few values leads to another read; values may be spread over several
    // lines.
    if (!bad) continue;
    if (!reason.empty()) {
      const int32_t W = static_cast<int32_t>(significant_length(line));
      // The whole line is shown with a "?" under the fault when it came as an answer or fits a
      // screen line. Otherwise only the word is shown, marked at both ends.
      if (UNIT == 0 || (faultpos <= 78 && W <= 79)) {
        std::string marker;
        // Tabs are copied into the marker line, so that the "?" lines up with the text above
        // however wide a tab is shown.
        for (int32_t c = 1; c < faultpos; ++c) marker += line[static_cast<size_t>(c - 1)] == '\t' ? '\t' : ' ';
        marker += '?';
        WQTO1("\\n%t", line, 0, ERRMES);
        if (is_error(ERRMES)) return PERET(name);
        WQTO1("%t", marker, 0, ERRMES);
        if (is_error(ERRMES)) return PERET(name);
      } else {
        const std::string word = line.substr(static_cast<size_t>(wfirst - 1),
                                             static_cast<size_t>(wlast - wfirst + 1));
        std::string marker(word.size(), ' ');
        marker.front() = '?';
        marker.back() = '?';
        WQTO1("%t", word, 0, ERRMES);
        if (is_error(ERRMES)) return PERET(name);
        WQTO1("%t", marker, 0, ERRMES);
        if (is_error(ERRMES)) return PERET(name);
      }
      WQTO1("%t", reason, 0, ERRMES);
      if (is_error(ERRMES)) return PERET(name);
    }
    if (refused_without_recovery(name, rec, kNonRecovery, ERRMES)) return;
    // For a text file the caller decides what follows; there is nobody to ask for a better line.
    if (UNIT != 0) return;
    if (N == 1)
      WQTO(reals ? "\\n Please input the number again." : "\\n Please input the integer again.",
           ERRMES);
    else
      WQTO1(reals ? "\\n Please input the %i numbers again." : "\\n Please input the %i integers again.",
            " ", N, ERRMES);
    if (is_error(ERRMES)) return PERET(name);
    // All N numbers are asked for again, including good ones from earlier lines, and they
    // overwrite what was stored.
    F = 0;
  }
}

}  // namespace

void WQINI2(int32_t UNIT, const std::string& STYLE, int32_t DIM, std::vector<int32_t>& IA,
            int32_t START, int32_t N, int32_t STEP, int32_t& DONEOK, std::string& ERRMES) {
  read_numbers("WQINI2", false, UNIT, STYLE, DIM, IA, START, N, STEP, DONEOK, ERRMES);
}

void WQINRA(int32_t UNIT, const std::string& STYLE, int32_t DIM, std::vector<float>& RA,
            int32_t START, int32_t N, int32_t STEP, int32_t& DONEOK, std::string& ERRMES) {
  read_numbers("WQINRA", true, UNIT, STYLE, DIM, RA, START, N, STEP, DONEOK, ERRMES);
}

void WQINCS(std::string& RESP, std::string& ERRMES) {
  int32_t ok = 0;
  WQINC2(0, RESP, ok, ERRMES);
  if (is_error(ERRMES)) return PERET("WQINCS");
  // With unit 0 read_answer returns an answer or an error, so neither of them means a fault in the
  // program. WQINIA and WQINRL rest on the same rule.
  if (!ok) internal_error("WQINCS", "E-DONEOK problem", ERRMES);
}

void WQINIA(int32_t DIM, std::vector<int32_t>& IA, int32_t START, int32_t N, int32_t STEP,
            std::string& ERRMES) {
  int32_t ok = 0;
  WQINI2(0, "wq", DIM, IA, START, N, STEP, ok, ERRMES);
  if (is_error(ERRMES)) return PERET("WQINIA");
  if (!ok) internal_error("WQINIA", "E-DONEOK problem", ERRMES);
}

void WQINNT(int32_t& I, std::string& ERRMES) {
  std::vector<int32_t> a(1, I);
  WQINIA(1, a, 1, 1, 1, ERRMES);
  if (is_error(ERRMES)) return PERET("WQINNT");
  I = a[0];
}

void WQINRL(float& R, std::string& ERRMES) {
  std::vector<float> a(1, R);
  int32_t ok = 0;
  WQINRA(0, "wq", 1, a, 1, 1, 1, ok, ERRMES);
  if (is_error(ERRMES)) return PERET("WQINRL");
  if (!ok) return internal_error("WQINRL", "E-DONEOK error", ERRMES);
  R = a[0];
}

void WQINIM(int32_t& I, int32_t MIN, std::string& ERRMES) {
  static const char* kName = "WQINIM";
  for (;;) {
    WQINNT(I, ERRMES);
    if (is_error(ERRMES)) return PERET(kName);
    if (I >= MIN) return;
    WQTOG('t', 0, "\\n Your response must be greater than or equal to %i.", "\\x", "\\x", " ", " ",
          " ", MIN, 0, 0.0f, 0.0f, ERRMES);
    if (is_error(ERRMES)) return PERET(kName);
    const int32_t rec = recovery_mode(ERRMES);
    if (is_error(ERRMES)) return PERET(kName);
    if (refused_without_recovery(kName, rec, kNonRecovery, ERRMES)) return;
    WQTO(" Please enter your response again.", ERRMES);
    if (is_error(ERRMES)) return PERET(kName);
  }
}

void WQBET(int32_t LOW, int32_t HIGH, int32_t& I, std::string& ERRMES) {
  static const char* kName = "WQBET";
  // With LOW above HIGH no answer could be accepted and the loop would go on asking, so the limits
  // are checked first.
  TSTLEI(LOW, HIGH, "E 1 110", ERRMES);
  if (is_error(ERRMES)) return PERET(kName);
  for (;;) {
    WQINNT(I, ERRMES);
    if (is_error(ERRMES)) return PERET(kName);
    if (I < LOW)
      WQTO2("\\n Your input %i is lower than expected.", "\\n  It must be at least %i.", " ", " ",
            I, LOW, ERRMES);
    else if (I > HIGH)
      WQTO2("\\n Your input %i is larger than expected.", "\\n  It must not be more than %i.", " ",
            " ", I, HIGH, ERRMES);
    else
      return;
    if (is_error(ERRMES)) return PERET(kName);
    const int32_t rec = recovery_mode(ERRMES);
    if (is_error(ERRMES)) return PERET(kName);
    if (refused_without_recovery(kName, rec, "E-INVALID INPUT IN NON-RECOVERY MODE", ERRMES)) return;
    WQTO2("\\n Please input the integer again.", "\\n  (It must be between %i and %i.)", " ", " ",
          LOW, HIGH, ERRMES);
    if (is_error(ERRMES)) return PERET(kName);
  }
}

// ANS must be exactly one character long, as the result is left in ANS[0]. The answer is looked up
// as typed and then in the other case, and ANS gets the form found in ALLOWED: "Y" with ALLOWED "
// yn" returns "y". As the exact form comes first, ALLOWED can hold both cases of a letter as
// separate choices.
void ANSCK(std::string& ANS, const std::string& ALLOWED, std::string& ERRMES) {
  static const char* kName = "ANSCK";
  TSTEQI(static_cast<int32_t>(ANS.size()), 1, "E 1 130", ERRMES);
  if (is_error(ERRMES)) return PERET(kName);
  for (;;) {
    WQINCS(ANS, ERRMES);
    if (is_error(ERRMES)) return PERET(kName);
    const char a = ANS[0];
    if (ALLOWED.find(a) != std::string::npos) return;
    char swapped = a;
    if (a >= 'a' && a <= 'z')
      swapped = static_cast<char>(a - 'a' + 'A');
    else if (a >= 'A' && a <= 'Z')
      swapped = static_cast<char>(a - 'A' + 'a');
    if (ALLOWED.find(swapped) != std::string::npos) {
      ANS[0] = swapped;
      return;
    }
    WQTO1(" Your choice '%t' is not one of those expected.", ANS, 0, ERRMES);
    if (is_error(ERRMES)) return PERET(kName);
    if (ALLOWED.size() <= 20) {
      WQTO(" Your choice must be one of the following:", ERRMES);
      if (is_error(ERRMES)) return PERET(kName);
      // Each choice takes three columns and stands in the third: " yn" puts its choices in columns
      // 3, 6 and 9. The limit of 20 choices keeps this within 60 columns.
      std::string line(3 * ALLOWED.size(), ' ');
      for (size_t i = 0; i < ALLOWED.size(); ++i) line[3 * (i + 1) - 1] = ALLOWED[i];
      WQTO1("%s", line, 0, ERRMES);
      if (is_error(ERRMES)) return PERET(kName);
    }
    const int32_t rec = recovery_mode(ERRMES);
    if (is_error(ERRMES)) return PERET(kName);
    if (refused_without_recovery(kName, rec, "E-Unexpected choice in batch", ERRMES)) return;
    WQTO("Please enter your choice again.", ERRMES);
    if (is_error(ERRMES)) return PERET(kName);
  }
}

// Outside recovery mode the question is not asked and ERRMES is set, so YES 0 alone does not mean
// that the user declined.
void WQDFNM(int32_t& YES, std::string& ERRMES) {
  static const char* kName = "WQDFNM";
  YES = 0;
  const int32_t rec = recovery_mode(ERRMES);
  if (is_error(ERRMES)) return PERET(kName);
  if (refused_without_recovery(kName, rec, kNonRecovery, ERRMES)) return;
  WQTO("\\n Do you wish to enter a different file name?    [Y/n]", ERRMES);
  if (is_error(ERRMES)) return PERET(kName);
  std::string ans = " ";
  ANSCK(ans, " yn", ERRMES);
  if (is_error(ERRMES)) return PERET(kName);
  // A blank answer counts as yes, as the capital Y in the prompt shows.
  if (ans[0] == 'n') {
    WQTO("  (Not attempting again to open the file.)", ERRMES);
    if (is_error(ERRMES)) return PERET(kName);
    YES = 0;
    return;
  }
  YES = 1;
}

// Puts NWSUFF in place of the text from the last "." on. For "run.old" and ".txt", D is 4, E is 4
// and the result is "run.txt". CHANGED stays 0 and NEWNAME is left alone when the name has no ".",
// the new suffix is only ".", or it is longer than both 4 characters and the old suffix.
void WQDFLN(const std::string& FNAME, const std::string& NWSUFF, int32_t& CHANGED,
            std::string& NEWNAME, std::string& ERRMES) {
  CHANGED = 0;
  const std::string_view name = trim_right(FNAME);
  const size_t L = name.size();
  if (L == 0 || name.find('.') == std::string_view::npos) return;
  const size_t D = name.rfind('.') + 1;  // 1-based position of the last "."
  const size_t E = L - D + 1;
  if (NWSUFF.empty() || NWSUFF[0] != '.')
    return internal_error("WQDFLN", "E-Expect . at start of NWSUFF", ERRMES);
  const size_t S = trim_right(NWSUFF).size();
  if (S == 1 || S > std::max<size_t>(4, E)) return;
  const std::string result = std::string(name.substr(0, D)) + NWSUFF.substr(1, S - 1);
  // The size of NEWNAME on entry is its capacity, so the caller has to pass a string already long
  // enough; a name that does not fit is an error instead of being cut.
  if (NEWNAME.size() < result.size()) {
    ERRMES = "E-NEWNAME too short";
    PERETM("WQDFLN", ERRMES);
    return;
  }
  store(NEWNAME, result);
  CHANGED = 1;
}

// Waits for one line through the normal answer path, so a pause also uses up a line of a
// Stored-input file.
void WQPAUS(std::string& RESP, std::string& ERRMES) {
  WQINCS(RESP, ERRMES);
  if (is_error(ERRMES)) PERET("WQPAUS");
}

}  // namespace novek
