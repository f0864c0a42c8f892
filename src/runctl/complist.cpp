/*
 * Reads lists of component numbers such as "3 - 5, 8" into integer vectors, prints such lists back
 * in compact form, and sets the array components they name. Reading runs through CLCMP2, a
 * word-by-word state machine that stores through PONE and PRANGE; CLCMP and RDCMP are wrappers
 * around it. Its state between lines lives in g_list, so one list has to be finished before
 * another is started. Printing has two separate routes: PRCMPC fills one line from a stored list,
 * while WQLSTC takes numbers one at a time and writes lines as they fill up. List positions count
 * from 1 after the offset LSTOFF.
 */
#include "runctl/complist.h"

#include <algorithm>
#include <string>

#include "runctl/errors.h"
#include "runctl/messages.h"
#include "runctl/text.h"
#include "runctl/textutil.h"
#include "runctl/incpar.h"
#include "runctl/answers.h"

namespace novek {

namespace {

// Parser state of the one component list being read.
struct ListState {
  // A number is held back in m until the next word shows whether it stands alone or opens a range.
  int32_t state = 1;  // 1 start of item, 2 number pending, 3 number and dash
  bool comma = false;
  int32_t m = 0;
};
// Shared by all calls of CLCMP2; actions "s" and "w" reset it, while "c" and "e" carry on from
// what the previous line left.
ListState g_list;

// The three-line report of a syntax error: the line, a "?" under column S,
// the reason. OK becomes 0; ERRMES is only set when the report fails.
void report(const std::string& LINE, int32_t S, const std::string& reason1, const std::string& str,
            int32_t num, int32_t& OK, std::string& ERRMES, int32_t num2 = 0) {
  OK = 0;
  show_column(LINE, S, ERRMES);
  if (is_error(ERRMES)) return;
  WQTOG('t', 0, reason1, "\\x", "\\x", str, " ", " ", num, num2, 0.0f, 0.0f, ERRMES);
}

// False can also mean that the conversion itself failed, so callers look at ERRMES before they
// treat the word as a non-integer.
bool is_integer_word(const std::string& w, int32_t& value, std::string& ERRMES) {
  int32_t valid = 0;
  WQCTIP(w, valid, value, ERRMES);
  return valid != 0;
}

const char* state_reason(int32_t state, bool comma) {
  if (state == 1) return comma ? " Expecting ',' or an integer." : " Expecting an integer.";
  if (state == 2) return " Expecting ',', '-' or an integer.";
  return " Expecting an integer.";
}

}  // namespace

void show_column(const std::string& LINE, int32_t S, std::string& ERRMES) {
  if (S < 1) S = 1;
  TSTLEI(S, 200, "E 1 410", ERRMES);
  if (is_error(ERRMES)) return;
  std::string marker;
  // Tabs of the line are repeated in the marker line so that the "?" stays under column S however
  // wide a tab is shown.
  for (int32_t c = 1; c < S; ++c)
    marker += (c <= static_cast<int32_t>(LINE.size()) && LINE[c - 1] == '\t') ? '\t' : ' ';
  marker += '?';
  WQTO1("%t", LINE, 0, ERRMES);
  if (is_error(ERRMES)) return;
  WQTO1("%t", marker, 0, ERRMES);
}

// Appends one number. STATUS is 0 when stored, 1 when stored but already present (VALUE is the
// number), and 3 when there is no room (VALUE is the position needed). NFOUND goes up even when
// there is no room.
void PONE(int32_t LSTCAP, std::vector<int32_t>& LIST, int32_t LSTOFF, int32_t NUMBER,
          int32_t& NFOUND, int32_t& INCR, int32_t& STATUS, int32_t& VALUE) {
  NFOUND += 1;
  const int32_t p = LSTOFF + NFOUND;
  if (p > LSTCAP || p > static_cast<int32_t>(LIST.size())) {
    STATUS = 3;
    VALUE = p;
    return;
  }
  STATUS = 0;
  LIST[p - 1] = NUMBER;
  // While the list is strictly increasing, a number above the last entry cannot be a duplicate and
  // no search is needed. Adding 4 to 2, 5 clears INCR, and from then on each store searches the
  // whole list.
  if (NFOUND > 1 && (NUMBER <= LIST[p - 2] || !INCR)) {
    INCR = 0;
    for (int32_t q = LSTOFF + 1; q <= p - 1; ++q)
      if (LIST[q - 1] == NUMBER) {
        STATUS = 1;
        VALUE = NUMBER;
        return;
      }
  }
}

// Appends M to N as single numbers, with the status values of PONE plus 2 for M > N. Unlike PONE
// it leaves NFOUND alone when there is no room.
void PRANGE(int32_t LSTCAP, std::vector<int32_t>& LIST, int32_t LSTOFF, int32_t M, int32_t N,
            int32_t& NFOUND, int32_t& INCR, int32_t& STATUS, int32_t& VALUE) {
  if (M > N) {
    STATUS = 2;
    VALUE = M;
    return;
  }
  // Counted in 64 bits because a range such as 1 to the largest integer, added to the entries
  // already there, would overflow 32 bits.
  const int64_t k = static_cast<int64_t>(N) - M + 1;
  const int64_t need = static_cast<int64_t>(LSTOFF) + NFOUND + k;
  if (need > LSTCAP || need > static_cast<int64_t>(LIST.size())) {
    STATUS = 3;
    VALUE = need > INT32_MAX ? INT32_MAX : static_cast<int32_t>(need);
    return;
  }
  STATUS = 0;
  const int32_t first = LSTOFF + NFOUND + 1;  // position of M
  for (int64_t i = 0; i < k; ++i) LIST[first - 1 + i] = static_cast<int32_t>(M + i);
  if (NFOUND > 0 && (M <= LIST[first - 2] || !INCR)) {
    INCR = 0;
    // The new entries are already written, so the search stops before position first; otherwise
    // the range would find itself. On a duplicate the range stays in the list and is counted,
    // which is what lets the caller accept duplicates.
    for (int32_t q = LSTOFF + 1; q < first; ++q)
      if (LIST[q - 1] >= M && LIST[q - 1] <= N) {
        STATUS = 1;
        VALUE = LIST[q - 1];
        break;
      }
  }
  NFOUND += static_cast<int32_t>(k);
}

// Parses one line and leaves unfinished items in g_list for the next. For "3 - 5, 8": 3 is held,
// the dash moves to state 3, 5 stores 3, 4, 5, the comma is consumed, and 8 is held until the line
// or list ends. Syntax errors give OK 0 after a printed report, while wrong arguments and failed
// calls set ERRMES.
void CLCMP2(const std::string& ACTION, const std::string& LINE, int32_t CHKNUM,
            const std::string& VARNAM, int32_t DCOMP, int32_t LSTCAP, const std::string& CAPNAM,
            std::vector<int32_t>& LIST, int32_t LSTOFF, int32_t NTOT, int32_t& NFOUND, int32_t& OK,
            int32_t& INCR, int32_t& DONE, int32_t& ENDPOS, int32_t ENDNI, int32_t ENDSCO,
            int32_t DUPOK, std::string& ERRMES) {
  static const char* kName = "CLCMP2";
  const char act = ACTION.empty() ? ' ' : ACTION[0];
  if (ACTION.size() != 1 || (act != 's' && act != 'w' && act != 'c' && act != 'e')) {
    ERRMES = "E-Unexpected ACTION";
    WQPGER(0);
    PERETM(kName, ERRMES);
    return;
  }
  // Exactly one rule may end the list: a fixed count NTOT, the first non-integer word, or a
  // semicolon.
  if ((NTOT > 0) + (ENDNI != 0) + (ENDSCO != 0) != 1) {
    ERRMES = "E-NTOT,ENDNI,ENDSCO problem";
    WQPGER(0);
    PERETM(kName, ERRMES);
    return;
  }
  if (act == 's' || act == 'w') {
    NFOUND = 0;
    g_list = ListState{};
    INCR = 1;
    TSTLEI(0, LSTOFF, "E 1 110", ERRMES);
    if (is_error(ERRMES)) return PERET(kName);
    TSTLEI(LSTOFF, LSTCAP, "E 1 120", ERRMES);
    if (is_error(ERRMES)) return PERET(kName);
    if (LSTCAP > static_cast<int32_t>(LIST.size())) {
      ERRMES = "E-LSTCAP beyond LIST";
      WQPGER(0);
      PERETM(kName, ERRMES);
      return;
    }
    if (NTOT > 0) {
      INCPAR(LSTOFF + NTOT, LSTCAP, CAPNAM, ERRMES);
      if (is_error(ERRMES)) return PERET(kName);
    }
  }
  OK = 1;
  DONE = 0;
  ListState& st = g_list;

  // Handles the status of a store; returns false when the call must end.
  auto after_store = [&](int32_t status, int32_t value, int32_t s) -> bool {
    if (status == 3) {
      if (CHKNUM && value > DCOMP) {
        WQTO2("\\n You have specified at least %i components of",
              "\\n variable '%t' but this only has %i components.", VARNAM, " ", value, DCOMP,
              ERRMES);
        if (is_error(ERRMES)) {
          PERET(kName);
          return false;
        }
        ERRMES = "E-Too many components specified";
        PERETM(kName, ERRMES);
        return false;
      }
      INCPAR(value, LSTCAP, CAPNAM, ERRMES);
      if (is_error(ERRMES)) PERET(kName);
      return false;
    }
    if (status == 1 && !DUPOK) {
      report(LINE, s, " Number %i is duplicated.", " ", value, OK, ERRMES);
      if (is_error(ERRMES)) PERET(kName);
      return false;
    }
    if (status == 2) {
      report(LINE, s, " Input of the form M - N is only accepted if M %s",
             "is less than or equal to N.", 0, OK, ERRMES);
      if (is_error(ERRMES)) PERET(kName);
      return false;
    }
    return true;
  };
  // A component number outside the variable's components (checked only
  // when the variable is known).
  auto in_range = [&](int32_t lo, int32_t hi, int32_t s) -> bool {
    // Runs before the store, so a number out of range never reaches LIST. For a range, the low end
    // is named if it is below 1, otherwise the high end.
    if (!CHKNUM || (lo >= 1 && hi <= DCOMP)) return true;
    report(LINE, s, " Component number %i is outside the range 1 to %i.", " ", lo < 1 ? lo : hi, OK,
           ERRMES, DCOMP);
    if (is_error(ERRMES)) PERET(kName);
    return false;
  };
  auto syntax = [&](int32_t s, const char* reason) {
    report(LINE, s, reason, " ", 0, OK, ERRMES);
    if (is_error(ERRMES)) PERET(kName);
  };

  int32_t pos = 1;
  int32_t S = 0, E = 0, lastEnd = 0;
  // Set when a word has ended the previous item but still has to be read itself. In "3 5" the 5
  // causes 3 to be stored and is then handled again in state 1.
  bool again = false;
  std::string W;
  const int32_t n = static_cast<int32_t>(LINE.size());
  for (;;) {
    if (!again) {
      int32_t found = 0;
      if (pos > n) break;
      WQGNW2(LINE, pos, 1, "-,;", found, S, E, ERRMES);
      if (is_error(ERRMES)) return PERET(kName);
      if (!found) break;
      W = LINE.substr(static_cast<size_t>(S - 1), static_cast<size_t>(E - S + 1));
      lastEnd = E;
    }
    again = false;
    int32_t value = 0;
    if (W == ";" && ENDSCO) {
      // A pending number is complete at the semicolon and is stored in the finishing part below; a
      // pending dash still lacks its upper bound. ENDPOS is the column after the semicolon.
      if (st.state == 1 || st.state == 2) {
        DONE = 1;
        ENDPOS = E + 1;
        break;
      }
      return syntax(S, state_reason(3, st.comma));
    }
    if (st.state == 1) {
      if (W == ",") {
        // The flag is set after a range, so that a comma may follow it. After a single number the
        // comma is consumed in state 2, so a list that opens with a comma is refused here.
        if (!st.comma) return syntax(S, state_reason(1, false));
        st.comma = false;
      } else if (is_integer_word(W, value, ERRMES)) {
        st.m = value;
        st.state = 2;
      } else {
        if (is_error(ERRMES)) return PERET(kName);
        // Here ENDPOS is the first column of the ending word itself, so the caller can go on
        // reading from that word.
        if (ENDNI) {
          DONE = 1;
          ENDPOS = S;
          break;
        }
        return syntax(S, state_reason(1, st.comma));
      }
    } else if (st.state == 2) {
      if (W == "-") {
        st.state = 3;
      } else {
        if (!in_range(st.m, st.m, S)) return;
        int32_t status = 0, v = 0;
        PONE(LSTCAP, LIST, LSTOFF, st.m, NFOUND, INCR, status, v);
        if (!after_store(status, v, S)) return;
        st.state = 1;
        if (W != ",") again = true;
      }
    } else {
      if (is_integer_word(W, value, ERRMES)) {
        // A reversed range skips the component check so that PRANGE returns status 2 and the
        // message speaks of M and N instead.
        if (st.m <= value && !in_range(st.m, value, S)) return;
        int32_t status = 0, v = 0;
        PRANGE(LSTCAP, LIST, LSTOFF, st.m, value, NFOUND, INCR, status, v);
        if (!after_store(status, v, S)) return;
        st.state = 1;
        st.comma = true;
      } else {
        if (is_error(ERRMES)) return PERET(kName);
        if (ENDNI) {
          DONE = 1;
          ENDPOS = S;
          break;
        }
        return syntax(S, state_reason(3, st.comma));
      }
    }
    if (!again) pos = E + 1;
  }

  // Finish.
  bool count_check = false;
  if (NTOT > 0) {
    // Too many numbers: the pending one is added to the count for the message but not stored, and
    // the rest of the finishing part is skipped.
    if (NFOUND > NTOT || (NFOUND == NTOT && (st.state == 2 || st.state == 3))) {
      if (st.state == 2 || st.state == 3) NFOUND += 1;
      DONE = 1;
      count_check = true;
    } else if (st.state == 2 && NFOUND == NTOT - 1) {
      DONE = 1;
    }
  }
  if (!count_check) {
    // A number or dash at the end of an unfinished line stays in g_list: "3 -" followed by a "c"
    // call with "7" stores 3 to 7.
    if ((act == 's' || act == 'c') && !DONE) return;
    if (st.state == 2) {
      const int32_t col = lastEnd > 0 ? lastEnd : 1;
      if (!in_range(st.m, st.m, col)) return;
      int32_t status = 0, v = 0;
      PONE(LSTCAP, LIST, LSTOFF, st.m, NFOUND, INCR, status, v);
      if (!after_store(status, v, col)) return;
      st.state = 1;
    } else if (st.state == 3) {
      return syntax(lastEnd > 0 ? lastEnd + 1 : 1, state_reason(3, st.comma));
    }
  }
  // Reached for "s" and "c" only once the list is done, so too few numbers are reported just for
  // "w" and "e".
  if (NTOT > 0 && NFOUND != NTOT) {
    WQTO2("\\n Expected %i integers but found %i.", "\\x", " ", " ", NTOT, NFOUND, ERRMES);
    if (is_error(ERRMES)) return PERET(kName);
    OK = 0;
  }
}

// Reads a list for which no variable is known, so component numbers are not checked against a
// range.
void CLCMP(const std::string& ACTION, const std::string& LINE, int32_t LSTCAP,
           const std::string& CAPNAM, std::vector<int32_t>& LIST, int32_t LSTOFF, int32_t NTOT,
           int32_t& NFOUND, int32_t& OK, int32_t& INCR, int32_t& DONE, int32_t& ENDPOS,
           int32_t ENDNI, int32_t ENDSCO, int32_t DUPOK, std::string& ERRMES) {
  CLCMP2(ACTION, LINE, 0, " ", 0, LSTCAP, CAPNAM, LIST, LSTOFF, NTOT, NFOUND, OK, INCR, DONE,
         ENDPOS, ENDNI, ENDSCO, DUPOK, ERRMES);
  if (is_error(ERRMES)) PERET("CLCMP");
}

// Reads lines until NTOT numbers are found or a line is refused, and answers "ok" or "no". NTOT
// has to be positive, because the other two end rules are switched off in the call. Duplicates are
// refused.
void RDCMP(int32_t LSTCAP, const std::string& CAPNAM, std::vector<int32_t>& LIST, int32_t NTOT,
           int32_t LSTOFF, int32_t LINLEN, std::string& ANSWER, std::string& ERRMES) {
  static const char* kName = "RDCMP";
  TSTLEI(1, LINLEN, "E 1 105", ERRMES);
  if (is_error(ERRMES)) return PERET(kName);
  // show_column accepts no column above 200, hence the same limit here.
  const int32_t L = std::min<int32_t>(LINLEN, 200);
  if (LINLEN > 200) {
    WQTO2("\\n \\%\\%WARNING from routine '%t'.",
          "\\n Only the first %i characters per line will be read.\\n", kName, " ", 200, 0,
          ERRMES);
    if (is_error(ERRMES)) return PERET(kName);
    int32_t one = 1;
    WQWRN("in", one);
    ERRMES = "W-INPUT LINE SHORTENED IN RDCMP";
  }
  int32_t NFOUND = 0, OK = 1, INCR = 1, DONE = 0, ENDPOS = 0;
  bool first = true;
  for (;;) {
    std::string resp = blanks(static_cast<size_t>(L));
    WQINCS(resp, ERRMES);
    if (is_error(ERRMES)) return PERET(kName);
    std::string line(trim_right(resp));
    if (line.empty()) line = " ";
    CLCMP(first ? "s" : "c", line, LSTCAP, CAPNAM, LIST, LSTOFF, NTOT, NFOUND, OK, INCR, DONE,
          ENDPOS, 0, 0, 0, ERRMES);
    if (is_error(ERRMES)) return PERET(kName);
    first = false;
    // NFOUND is tested beside DONE because a list whose last item is a range reaches NTOT with
    // nothing pending and leaves DONE at 0.
    if (!OK || NFOUND == NTOT || DONE) break;
  }
  ANSWER = OK ? "ok" : "no";
}

// Counts decimal digits of 0 to 999999, so 0 gives 1 and 1234 gives 4; outside that range it sets
// ERRMES and returns 0.
int32_t NUMLEN(int32_t NUMBER, std::string& ERRMES) {
  if (NUMBER < 0) {
    ERRMES = "E-NUMBER expected positive";
    PERETM("NUMLEN", ERRMES);
    return 0;
  }
  if (NUMBER >= 1000000) {
    ERRMES = "E-NUMBER too large";
    PERETM("NUMLEN", ERRMES);
    return 0;
  }
  int32_t d = 1;
  for (int32_t v = NUMBER; v >= 10; v /= 10) ++d;
  return d;
}

namespace {
// Overwrites from the 1-based column col and pads with blanks if the line is too short.
void put_at(std::string& OUTLIN, int32_t col, const std::string& s) {
  const size_t need = static_cast<size_t>(col - 1) + s.size();
  if (OUTLIN.size() < need) OUTLIN.resize(need, ' ');
  OUTLIN.replace(static_cast<size_t>(col - 1), s.size(), s);
}
}  // namespace

// ROOM counts the free columns at the right end of WIDTH, so the next column is WIDTH - ROOM + 1.
// With WIDTH 10 and "12" printed, ROOM is 8; 345 puts ", " in columns 3 and 4, the digits in 5 to
// 7, and leaves ROOM 3. If the number does not fit after that, the separator stays as the end of
// the line.
void PRNUMC(int32_t NUMBER, int32_t SEPKND, int32_t WIDTH, int32_t& ROOM, std::string& OUTLIN,
            int32_t& OK, std::string& ERRMES) {
  if (NUMBER < 0) {
    ERRMES = "E-NUMBER expected positive";
    PERETM("PRNUMC", ERRMES);
    return;
  }
  if (SEPKND == 1 && ROOM < WIDTH) {
    if (ROOM >= 2) {
      put_at(OUTLIN, WIDTH - ROOM + 1, ", ");
      ROOM -= 2;
    } else if (ROOM == 1) {
      put_at(OUTLIN, WIDTH - ROOM + 1, ",");
      ROOM -= 1;
    } else {
      OK = 0;
      return;
    }
  }
  const int32_t d = NUMLEN(NUMBER, ERRMES);
  if (is_error(ERRMES)) return PERET("PRNUMC");
  // The extra column is kept for the comma that closes the line if the next number does not fit.
  if (ROOM < d + 1) {
    OK = 0;
    return;
  }
  put_at(OUTLIN, WIDTH - ROOM + 1, std::to_string(NUMBER));
  ROOM -= d;
  OK = 1;
}

void PRDSHC(int32_t M, int32_t N, int32_t WIDTH, int32_t& ROOM, std::string& OUTLIN, int32_t& OK,
            std::string& ERRMES) {
  const int32_t dm = NUMLEN(M, ERRMES);
  if (is_error(ERRMES)) return PERET("PRDSHC");
  const int32_t dn = NUMLEN(N, ERRMES);
  if (is_error(ERRMES)) return PERET("PRDSHC");
  const bool something = ROOM < WIDTH;
  // Besides the digits this needs 3 columns for " - ", 1 for a closing comma and, on a started
  // line, 2 for ", ". With that much room neither PRNUMC call below can run short, so a range is
  // never split.
  if (ROOM >= dm + dn + (something ? 6 : 4)) {
    PRNUMC(M, 1, WIDTH, ROOM, OUTLIN, OK, ERRMES);
    if (is_error(ERRMES)) return PERET("PRDSHC");
    put_at(OUTLIN, WIDTH - ROOM + 1, " - ");
    ROOM -= 3;
    PRNUMC(N, 2, WIDTH, ROOM, OUTLIN, OK, ERRMES);
    if (is_error(ERRMES)) return PERET("PRDSHC");
    OK = 1;
    return;
  }
  if (something && ROOM > 0) {
    put_at(OUTLIN, WIDTH - ROOM + 1, ",");
    ROOM -= 1;
  }
  OK = 0;
}

void PRSEQC(const std::vector<int32_t>& LIST, int32_t FIRST, int32_t LAST, int32_t WIDTH,
            int32_t& ROOM, std::string& OUTLIN, int32_t& NDONE, int32_t& OK, std::string& ERRMES) {
  NDONE = 0;
  TSTLEI(1, FIRST, "E 1 110", ERRMES);
  if (is_error(ERRMES)) return PERET("PRSEQC");
  TSTLEI(FIRST, LAST, "E 1 120", ERRMES);
  if (is_error(ERRMES)) return PERET("PRSEQC");
  TSTLEI(LAST, static_cast<int32_t>(LIST.size()), "E 1 130", ERRMES);
  if (is_error(ERRMES)) return PERET("PRSEQC");
  // Runs of one or two numbers are printed singly, longer ones as first and last with a dash.
  // NDONE can be 1 for a run of two if the second did not fit.
  if (LAST - FIRST + 1 <= 2) {
    for (int32_t p = FIRST; p <= LAST; ++p) {
      PRNUMC(LIST[p - 1], 1, WIDTH, ROOM, OUTLIN, OK, ERRMES);
      if (is_error(ERRMES)) return PERET("PRSEQC");
      if (!OK) return;
      ++NDONE;
    }
    return;
  }
  PRDSHC(LIST[FIRST - 1], LIST[LAST - 1], WIDTH, ROOM, OUTLIN, OK, ERRMES);
  if (is_error(ERRMES)) return PERET("PRSEQC");
  NDONE = OK ? LAST - FIRST + 1 : 0;
}

// Prints as much of the list as fits one line: 1, 2, 3, 7, 8, 10 becomes "1 - 3, 7, 8, 10" with
// NPRINT 6. A caller can go on with LSTOFF raised and NLIST lowered by NPRINT, but NPRINT is 0 if
// WIDTH is too small for the first item. Text already in OUTLIN beyond USED is not cleared.
void PRCMPC(int32_t LSTCAP, const std::vector<int32_t>& LIST, int32_t NLIST, int32_t LSTOFF,
            int32_t WIDTH, std::string& OUTLIN, int32_t& USED, int32_t& NPRINT,
            std::string& ERRMES) {
  static const char* kName = "PRCMPC";
  TSTLEI(0, LSTOFF, "E 1 110", ERRMES);
  if (is_error(ERRMES)) return PERET(kName);
  TSTLEI(1, NLIST, "E 1 120", ERRMES);
  if (is_error(ERRMES)) return PERET(kName);
  TSTLEI(LSTOFF + NLIST, std::min<int32_t>(LSTCAP, static_cast<int32_t>(LIST.size())), "E 1 130",
         ERRMES);
  if (is_error(ERRMES)) return PERET(kName);
  TSTLEI(1, WIDTH, "E 1 140", ERRMES);
  if (is_error(ERRMES)) return PERET(kName);
  if (static_cast<int32_t>(OUTLIN.size()) < WIDTH) OUTLIN.resize(static_cast<size_t>(WIDTH), ' ');
  int32_t ROOM = WIDTH;
  NPRINT = 0;
  int32_t p = LSTOFF + 1;
  const int32_t last = LSTOFF + NLIST;
  while (p <= last) {
    // Stretches q to the end of a run of consecutive numbers; LIST[q] is the entry at position q +
    // 1. The sum is 64-bit so that the largest integer cannot overflow.
    int32_t q = p;
    while (q < last && static_cast<int64_t>(LIST[q]) == static_cast<int64_t>(LIST[q - 1]) + 1) ++q;
    int32_t ndone = 0, ok = 1;
    PRSEQC(LIST, p, q, WIDTH, ROOM, OUTLIN, ndone, ok, ERRMES);
    if (is_error(ERRMES)) return PERET(kName);
    NPRINT += ndone;
    if (!ok) break;
    p = q + 1;
  }
  USED = WIDTH - ROOM;
}

namespace {
template <class T>
void vlset_impl(int32_t NTOT, int32_t N, T VALUE, const std::vector<int32_t>& LIST,
                int32_t& LSTPTR, std::vector<T>& ARRAY, std::string& ERRMES) {
  if (N > NTOT || N < 0) return;
  const int64_t size = std::min<int64_t>(NTOT, static_cast<int64_t>(ARRAY.size()));
  // N equal to NTOT means all components: LIST is not read and LSTPTR does not move.
  if (N == NTOT) {
    if (NTOT > static_cast<int64_t>(ARRAY.size())) {
      ERRMES = "E-Component number out of range";
      WQTO2("\\n \\%\\% Component number %i is beyond the %i elements of the array.", "\\x", " ",
            " ", NTOT, static_cast<int32_t>(ARRAY.size()), ERRMES);
      ERRMES = "E-Component number out of range";
      PERETM("VLSET", ERRMES);
      return;
    }
    std::fill(ARRAY.begin(), ARRAY.begin() + NTOT, VALUE);
    return;
  }
  if (LSTPTR < 0 || static_cast<int64_t>(LSTPTR) + N > static_cast<int64_t>(LIST.size())) {
    ERRMES = "E-LSTPTR out of range";
    WQPGER(0);
    PERETM("VLSET", ERRMES);
    return;
  }
  // All numbers are checked before the first is used, so ARRAY stays unchanged after an error.
  for (int32_t k = 1; k <= N; ++k) {
    const int32_t c = LIST[static_cast<size_t>(LSTPTR + k - 1)];
    if (c < 1 || c > size) {
      std::string tmp;
      WQTO2("\\n \\%\\% Component number %i is outside the range 1 to %i.", "\\x", " ", " ", c,
            NTOT, tmp);
      ERRMES = "E-Component number out of range";
      PERETM("VLSET", ERRMES);
      return;
    }
  }
  for (int32_t k = 1; k <= N; ++k) ARRAY[static_cast<size_t>(LIST[static_cast<size_t>(LSTPTR + k - 1)] - 1)] = VALUE;
  // LSTPTR is the count of entries already used, so successive calls walk through one LIST: from 4
  // with N 3 it reads LIST[4] to LIST[6] and ends at 7.
  LSTPTR += N;
}
}  // namespace

void VLSET(int32_t NTOT, int32_t N, int32_t VALUE, const std::vector<int32_t>& LIST,
           int32_t& LSTPTR, std::vector<int32_t>& ARRAY, std::string& ERRMES) {
  vlset_impl(NTOT, N, VALUE, LIST, LSTPTR, ARRAY, ERRMES);
}
void VLSET(int32_t NTOT, int32_t N, float VALUE, const std::vector<int32_t>& LIST,
           int32_t& LSTPTR, std::vector<float>& ARRAY, std::string& ERRMES) {
  vlset_impl(NTOT, N, VALUE, LIST, LSTPTR, ARRAY, ERRMES);
}

void WQLSPR(int32_t UNIT, std::string& OUTLIN, int32_t WIDTH, int32_t& POS, int32_t M, int32_t N,
            int32_t FLUSH, std::string& ERRMES) {
  static const char* kName = "WQLSPR";
  auto write = [&](int32_t len) {
    WQTOG('u', UNIT, "%t", "\\x", "\\x", OUTLIN.substr(0, static_cast<size_t>(len)), " ", " ", 0,
          0, 0.0f, 0.0f, ERRMES);
  };
  if (static_cast<int32_t>(OUTLIN.size()) < WIDTH) OUTLIN.resize(static_cast<size_t>(WIDTH), ' ');
  const std::string piece = M == N ? std::to_string(M) : std::to_string(M) + "-" + std::to_string(N);
  const int32_t len = static_cast<int32_t>(piece.size());
  // Keeps a column free for the closing comma. With WIDTH 20, POS 15 and "30-34", 15 + 5 + 2
  // exceeds 19, so 16 columns are written and the piece starts a new line with POS 5.
  if (POS > 0 && POS + len + 2 > WIDTH - 1) {
    put_at(OUTLIN, POS + 1, ",");
    write(POS + 1);
    if (is_error(ERRMES)) return PERET(kName);
    std::fill(OUTLIN.begin(), OUTLIN.end(), ' ');
    put_at(OUTLIN, 1, piece);
    POS = len;
  } else {
    const std::string lead = POS == 0 ? " " : ", ";
    put_at(OUTLIN, POS + 1, lead + piece);
    POS += static_cast<int32_t>(lead.size()) + len;
  }
  if (FLUSH) {
    write(POS);
    if (is_error(ERRMES)) return PERET(kName);
    std::fill(OUTLIN.begin(), OUTLIN.end(), ' ');
    POS = 0;
  }
}

// Collects numbers into runs and passes a run to WQLSPR once a number breaks it. Adding 4, 5, 6, 9
// and then calling with ADD 0 writes " 4-6, 9". ACTIVE has to be 0 before the first number, and
// the caller keeps ACTIVE, HI, LO, POS and OUTLIN untouched between calls.
void WQLSTC(int32_t UNIT, int32_t MAXWID, std::string& OUTLIN, int32_t ADD, int32_t NUM,
            int32_t& ACTIVE, int32_t& HI, int32_t& LO, int32_t& POS, std::string& ERRMES) {
  const int32_t width = std::min<int32_t>(MAXWID, static_cast<int32_t>(OUTLIN.size()));
  if (ADD) {
    if (!ACTIVE) {
      ACTIVE = 1;
      LO = HI = NUM;
      POS = 0;
      std::fill(OUTLIN.begin(), OUTLIN.end(), ' ');
    } else if (static_cast<int64_t>(NUM) == static_cast<int64_t>(HI) + 1) {
      HI = NUM;
    } else {
      WQLSPR(UNIT, OUTLIN, width, POS, LO, HI, 0, ERRMES);
      if (is_error(ERRMES)) return PERET("WQLSTC");
      LO = HI = NUM;
    }
    return;
  }
  // The closing call is needed because the last run is still held in LO and HI; without any number
  // added it writes nothing.
  if (ACTIVE) {
    WQLSPR(UNIT, OUTLIN, width, POS, LO, HI, 1, ERRMES);
    if (is_error(ERRMES)) return PERET("WQLSTC");
    ACTIVE = 0;
  }
}

}  // namespace novek
