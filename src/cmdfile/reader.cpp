// The Command-file reader: two passes over the file against the prototype
// table, the storing pass filling the Command-file store.
#include "cmdfile/reader.h"

#include <algorithm>

#include "files/openseq.h"
#include "files/openers.h"
#include "host/hostfile.h"
#include "runctl/answers.h"
#include "runctl/runctl.h"
#include "runctl/textfile.h"

namespace novek {

namespace {

// Reads a Command file word by word, checks each word against a table of prototype commands and
// stores the statements, with abbreviated keywords written out, as one run of characters with
// start and end indexes. KMRCMF fills the table and calls CMRDF, which runs one Pass over the
// unit. A counting pass stores no text but leaves the number of statements in NCM and of
// characters in CMST(1); the storing pass then rewinds the same unit, reads it again and closes
// it. Errors in a statement are noted and reading goes on, while other failures set ERRMES and end
// the pass.
bool prototype_any(std::string_view w) { return w == "*" || w == "..."; }

// The state of one pass of the reader.
class Pass {
 public:
  Pass(int32_t unit, int32_t nprot, const std::vector<std::string>& table, bool counting, Wqcm& cm,
       std::string& errmes)
      : unit_(unit), nprot_(nprot), table_(table), counting_(counting), cm_(cm), e_(errmes) {}

  // Runs the pass; false after a failure that stops the run (ERRMES set).
  bool run(int32_t& noerr);

 private:
  // internal marks a fault of the program or its prototype table, not of the user's file, and adds
  // the WQPGER call.
  bool fail(std::string_view text, bool internal) {
    if (internal) WQPGER(0);
    e_ = std::string(text);
    PERETM("CMRDF", e_);
    return false;
  }
  bool service_failed() {
    if (!is_error(e_)) return false;
    PERET("CMRDF");
    return true;
  }
  // Takes the smaller of the declared limit and the real extent of the array, so that neither is
  // overrun.
  int64_t char_capacity() const { return std::min<int64_t>(cm_.MMCMCH, cm_.CMCH.extent()); }
  // A statement needs a place in both CMST and CMEN, so the shorter of the two counts.
  int64_t stmt_capacity() const {
    return std::min<int64_t>(cm_.MMCM, std::min(cm_.CMST.extent(), cm_.CMEN.extent()));
  }
  bool plain_text();
  bool holds_no_statement();
  bool store_text(std::string_view text);
  bool store_char(char c);
  bool statement_error(std::string_view reason, std::string_view word);
  bool begin_statement(std::string_view word);
  bool continue_statement(std::string_view word);
  bool complete_statement();
  bool whole_line(std::string_view line);

  int32_t unit_, nprot_;
  const std::vector<std::string>& table_;
  bool counting_;
  Wqcm& cm_;
  std::string& e_;

  // Starts at 1 and moves on in both passes, which is how the counting pass measures the text
  // without storing it.
  int64_t next_ = 1;  // next free position of CMCH
  // at_start_ means that the next word opens a statement, skipping_ that words are dropped up to
  // the next ";", and verbal_ that the statement's text is kept line by line.
  bool at_start_ = true, skipping_ = false, verbal_ = false;
  int32_t proto_ = 0;  // prototype followed (1-based)
  int32_t pword_ = 0;  // number of the prototype word expected next
  // Drops to 0 at the first statement error and is not set back during the pass. Unlike an error
  // in e_, it does not stop the reading.
  int32_t noerr_ = 1;
  std::string last_word_ = " ";
  // Its size is the room CMMAT has for a matched word; run widens it for long lines.
  std::string match_;
  std::string mark_ = " ";
};

// In the counting pass: whether the file can be read as lines of text;
// if not, one message saying what the file is and what it must be.
bool Pass::plain_text() {
  if (!counting_) return true;
  TextFileFault fault;
  const int st = text_file_fault(unit_, fault);
  if (st != host::kIoOk) {
    WQTO2("\\n  **STOP since error during read from unit number %i.", "\\n     (IOSTAT value is %i.)", " ", " ",
          unit_, st, e_);
    if (service_failed()) return false;
    name_unit_file(unit_, st);
    return fail("E--READ ERROR", false);
  }
  if (fault.what.empty()) return true;
  refuse_text_file(unit_, "Command file", fault, e_);
  PERETM("CMRDF", e_);
  return false;
}

// A file without a statement (empty, blank, comments alone) tells the run
// nothing it could do: refused in the counting pass, naming the file.
bool Pass::holds_no_statement() {
  WQTOG('t', 0, "\\n \\%\\% The Command file\\n    '%t'", "\\n holds no statement.", "\\x",
        host::unit_full_name(unit_), " ", " ", 0, 0, 0.0f, 0.0f, e_);
  if (service_failed()) return false;
  return fail("E-Command file without statements", false);
}

// INCPAR tests the position before the write. While counting, only the position moves.
bool Pass::store_char(char c) {
  if (!counting_) {
    INCPAR(next_, char_capacity(), "MMCMCH", e_);
    if (service_failed()) return false;
    cm_.CMCH(next_) = c;
  }
  ++next_;
  return true;
}

bool Pass::store_text(std::string_view text) {
  if (!counting_) {
    // next_ - 1 is the number of characters already stored, so the text goes directly behind them.
    WQCSCA(text, cm_.MMCMCH, "MMCMCH", cm_.CMCH.v, next_ - 1, e_);
    if (service_failed()) return false;
  }
  next_ += static_cast<int64_t>(text.size());
  return true;
}

// Returns true although the statement is wrong: the pass goes on, to find further errors in the
// same run. Only a failure to write the message returns false. The counting pass stays silent, so
// that an error is not reported twice.
bool Pass::statement_error(std::string_view reason, std::string_view word) {
  noerr_ = 0;
  if (!counting_) {
    WQTOG('t', 0, " \\%\\% %t '%t'", "\\x", "\\x", reason, word, " ", 0, 0, 0.0f, 0.0f, e_);
    if (service_failed()) return false;
  }
  skipping_ = true;
  return true;
}

// next_ already points past the closing ";", so the statement's last character is at next_ - 1.
bool Pass::complete_statement() {
  if (!counting_) cm_.CMEN(cm_.NCM) = static_cast<int32_t>(next_ - 1);
  at_start_ = true;
  verbal_ = false;
  return true;
}

// Compares the word with the first word of the prototypes and goes on after a match, because a
// second match makes the keyword ambiguous. Nothing is stored or counted until exactly one
// prototype has been found.
bool Pass::begin_statement(std::string_view word) {
  int32_t chosen = 0;
  std::string chosen_match;
  int32_t chosen_len = 0;
  for (int32_t k = 1; k <= nprot_; ++k) {
    const std::string& proto = table_[static_cast<std::size_t>(k - 1)];
    int32_t found = 0, s = 0, t = 0;
    CMSUBW(proto, 1, found, s, t, e_);
    if (service_failed()) return false;
    if (found == 0) return fail("E-first word of a prototype command not found", true);
    int32_t matched = 0, mlen = 0;
    CMMAT(word, std::string_view(proto).substr(static_cast<std::size_t>(s - 1), static_cast<std::size_t>(t - s + 1)),
          matched, match_, mlen, e_);
    if (service_failed()) return false;
    if (matched == 0) continue;
    if (chosen != 0) return statement_error("Ambiguous keyword", word);
    chosen = k;
    // Copied at once, since the next call of CMMAT blanks match_.
    chosen_match = match_.substr(0, static_cast<std::size_t>(mlen));
    chosen_len = mlen;
  }
  if (chosen == 0) return statement_error("Unknown keyword", word);
  proto_ = chosen;
  verbal_ = false;
  // The test is on the written-out keyword, so an accepted abbreviation gets here too. The
  // character fetched into mark_ later marks the line ends inside the stored text.
  if (chosen_match == "verbal") {
    verbal_ = true;
    int32_t len = 0;
    WQBNFC("npch", mark_, len, e_);
    if (service_failed()) return false;
    mark_.resize(1);
  }
  // Counted in both passes. A statement that turns out wrong further on keeps its number.
  ++cm_.NCM;
  if (!counting_) {
    INCPAR(cm_.NCM, stmt_capacity(), "MMCM", e_);
    if (service_failed()) return false;
    cm_.CMST(cm_.NCM) = static_cast<int32_t>(next_);
  }
  pword_ = 1;
  at_start_ = false;
  if (!store_text(std::string_view(chosen_match).substr(0, static_cast<std::size_t>(chosen_len)))) return false;
  ++pword_;
  return true;
}

// Checks the word against the prototype word numbered pword_ and stores the form CMMAT returns,
// one blank before it, so the user's own spacing between words does not reach the store.
bool Pass::continue_statement(std::string_view word) {
  const std::string& proto = table_[static_cast<std::size_t>(proto_ - 1)];
  int32_t found = 0, s = 0, t = 0;
  CMSUBW(proto, pword_, found, s, t, e_);
  if (service_failed()) return false;
  if (found == 0) return fail("E-Word not found in prototype command", true);
  const std::string_view pw =
      std::string_view(proto).substr(static_cast<std::size_t>(s - 1), static_cast<std::size_t>(t - s + 1));
  int32_t matched = 0, mlen = 0;
  CMMAT(word, pw, matched, match_, mlen, e_);
  if (service_failed()) return false;
  if (matched == 0) return statement_error("Unexpected input", word);
  if (!store_char(' ')) return false;
  if (!store_text(std::string_view(match_).substr(0, static_cast<std::size_t>(mlen)))) return false;
  // Tested before pword_ moves, so a ";" taken by "..." ends the statement as well.
  if (word == ";") return complete_statement();
  // "..." stays the expected word and takes any number of words up to the ";", whereas "*" takes
  // just one.
  if (pw != "...") ++pword_;
  return true;
}

bool Pass::whole_line(std::string_view line) {
  int32_t l3 = 0;
  KLSLL(line, l3, e_);
  std::string text(line.substr(0, static_cast<std::size_t>(l3)));
  // A long line is cut once, by putting the mark over the last blank among its first 79
  // characters; the length does not change. With 100 characters and that blank in column 76, the
  // pieces have 75 and 24 characters.
  if (l3 > 79) {
    const std::size_t b = text.find_last_of(' ', 78);
    if (b == std::string::npos) return fail("E-VBDSC problem", true);
    text[b] = mark_[0];
  }
  if (!store_text(text)) return false;
  // Only a ";" at the very end of the line closes the statement; one further in is ordinary text.
  // Otherwise the mark is stored to keep the line end.
  if (text.back() == ';') return complete_statement();
  return store_char(mark_[0]);
}

bool Pass::run(int32_t& noerr) {
  noerr = 1;
  if (!counting_) {
    WQTO("\\n --> Reading the Command file.\\n", e_);
    if (service_failed()) return false;
  }
  WQREW(unit_, e_);
  if (service_failed()) return false;
  if (!plain_text()) return false;
  // Both passes number the statements from 1, so the count of the first must not carry over.
  cm_.NCM = 0;
  bool first_line = true;
  int64_t line_number = 0;
  for (;;) {
    std::string raw;
    const int st = host::read_line(unit_, raw);
    if (st == host::kIoEndOfFile) break;
    if (st != host::kIoOk) {
      WQTO2("\\n  **STOP since error during read from unit number %i.", "\\n     (IOSTAT value is %i.)", " ", " ",
            unit_, st, e_);
      if (service_failed()) return false;
      name_unit_file(unit_, st);
      return fail("E--READ ERROR", false);
    }
    ++line_number;
    take_text_line(raw, first_line);
    first_line = false;
    if (raw.empty()) raw = " ";
    int32_t l1 = 0;
    KLSLL(raw, l1, e_);
    std::string line = raw.substr(0, static_cast<std::size_t>(l1));
    if (!counting_) {
      WQTO1("%t", line, 0, e_);
      if (service_failed()) return false;
    }
    // The whole line goes through the comment removal, so that no text
    // beyond any column is ever dropped silently: a line whose text runs on
    // too far is refused below.
    int32_t l2 = l1;
    WQISEX(line, l2, e_);
    if (service_failed()) return false;
    if (l2 == 0) continue;
    // Only the storing pass refuses a long line; the counting pass has no text to lose. The
    // message shows the end of the line, at most 41 characters: for l2 = 300 those in columns 260
    // to 300.
    if (!counting_ && l2 > kMaxCommandLine) {
      const int32_t from = std::max(1, l2 - 40);
      WQTOG('t', 0, "\\n \\%\\% This line of the Command file is too long.",
            "\\n  At most %i characters are allowed in each line.", "\\n The line in question ends with \\n  '%t'.",
            line.substr(static_cast<std::size_t>(from - 1), static_cast<std::size_t>(l2 - from + 1)), " ", " ",
            kMaxCommandLine, 0, 0.0f, 0.0f, e_);
      if (service_failed()) return false;
      tell_line_of_file(unit_, "Command file", line_number, e_);
      if (service_failed()) return false;
      return fail("E-Line too long", false);
    }
    const std::string_view view = std::string_view(line).substr(0, static_cast<std::size_t>(l2));
    // A word matched by "*" or "..." is copied whole and may be as long as the line, and CMMAT
    // treats a word longer than match_ as a program error.
    if (match_.size() < std::max<std::size_t>(130, view.size())) match_ = blanks(std::max<std::size_t>(130, view.size()));
    // Holds once three words of a verbal statement have matched. It is tested per line, so the
    // line with the keyword is still read word by word to its end. A verbal statement in error is
    // excluded, because its ";" has to be found by the word scan.
    if (verbal_ && !at_start_ && !skipping_ && pword_ >= 4) {
      if (!whole_line(view)) return false;
      continue;
    }
    int32_t pos = 1;
    for (;;) {
      int32_t found = 0, first = 0, last = 0;
      WQGNW3(view, pos, 1, "=;", 1, found, first, last, e_);
      if (service_failed()) return false;
      if (found == 0) {
        // Only blanks remain, or a double quote without a partner: its
        // message has been written; the statement is in error (it must
        // never run on into the next line as if the quote were closed).
        const std::size_t q = view.find('"', static_cast<std::size_t>(pos - 1));
        if (q != std::string_view::npos && !skipping_) {
          last_word_ = std::string(view.substr(q));
          if (!statement_error("No closing quote in", last_word_)) return false;
        }
        break;
      }
      const std::string_view word =
          view.substr(static_cast<std::size_t>(first - 1), static_cast<std::size_t>(last - first + 1));
      pos = last + 1;
      last_word_ = std::string(word);
      // The ";" that ends a faulty statement is itself dropped, and the next word is then read as
      // a keyword.
      if (skipping_) {
        if (word == ";") {
          skipping_ = false;
          at_start_ = true;
          verbal_ = false;
        }
        continue;
      }
      const bool ok = at_start_ ? begin_statement(word) : continue_statement(word);
      if (!ok) return false;
    }
  }
  // The file ended inside a statement; the last word read is shown to help find the place.
  if (!at_start_) {
    if (!statement_error("Last command not complete", last_word_)) return false;
  }
  noerr = noerr_;
  // A file with nothing but unknown keywords also has NCM 0, but noerr_ is then 0; it is let
  // through so that the storing pass can report those keywords.
  if (counting_ && cm_.NCM == 0 && noerr_ != 0) return holds_no_statement();
  if (counting_) {
    INCPAR(1, cm_.CMST.extent(), "MMCM", e_);
    if (service_failed()) return false;
    // CMST(1) serves here only to hand back the number of characters. The storing pass overwrites
    // it with the start of the first statement, which is 1.
    cm_.CMST(1) = static_cast<int32_t>(next_ - 1);
    return true;
  }
  WQTO("\\n (Finished reading the command file.)", e_);
  if (service_failed()) return false;
  // Done only at the end of the storing pass, since the unit must stay open after counting to be
  // read again.
  CLSEQ(unit_, "keep", e_);
  return !service_failed();
}

}  // namespace

void fill_prototype_table(std::vector<std::string>& TABLE, int32_t& NPROT, std::string& ERRMES) {
  const auto& protos = prototype_commands();
  NPROT = static_cast<int32_t>(protos.size());
  if (NPROT > kMSCMD) {
    WQPGER(0);
    ERRMES = "E-MSCMD too small";
    PERETM("KMRCMF", ERRMES);
    return;
  }
  // The table has kMSCMD entries of equal width whatever the number of prototypes; those after
  // NPROT stay blank and are not searched.
  TABLE.assign(static_cast<std::size_t>(kMSCMD), blanks(kPrototypeWidth));
  for (std::size_t k = 0; k < protos.size(); ++k) store(TABLE[k], protos[k]);
}

// Finds the N-th word separated by blanks; START and END count from 1 and include both ends. In
// "log file = *" word 2 gives 5 and 8. When there is no such word FOUND is 0 and START and END are
// left as they were, so FOUND must be tested first.
void CMSUBW(std::string_view TEXT, int32_t N, int32_t& FOUND, int32_t& START, int32_t& END, std::string& ERRMES) {
  FOUND = 0;
  TSTLEI(1, N, "E 1 110", ERRMES);
  if (is_error(ERRMES)) {
    PERET("CMSUBW");
    return;
  }
  int32_t count = 0;
  const int32_t n = static_cast<int32_t>(TEXT.size());
  int32_t i = 0;
  while (i < n) {
    while (i < n && TEXT[static_cast<std::size_t>(i)] == ' ') ++i;
    if (i >= n) break;
    int32_t j = i;
    while (j + 1 < n && TEXT[static_cast<std::size_t>(j + 1)] != ' ') ++j;
    if (++count == N) {
      FOUND = 1;
      START = i + 1;
      END = j + 1;
      return;
    }
    i = j + 1;
  }
}

// Matches a typed word, which may be shortened, with a prototype word whose alternatives are
// separated by "|". With "yes|no", typing "y" gives MATCH "yes" and MLEN 3. No match and more than
// one match both leave MATCHED 0, without an error.
void CMMAT(std::string_view TYPED, std::string_view PROTO, int32_t& MATCHED, std::string& MATCH, int32_t& MLEN,
           std::string& ERRMES) {
  MATCHED = 0;
  // Blanks the contents but keeps the size, which the caller sets beforehand as the room for the
  // result.
  MATCH.assign(MATCH.size(), ' ');
  MLEN = 1;
  std::string_view text;
  if (prototype_any(PROTO)) {
    text = TYPED;
  } else {
    int32_t counted = 0;
    std::size_t from = 0;
    while (from <= PROTO.size()) {
      std::size_t bar = PROTO.find('|', from);
      if (bar == std::string_view::npos) bar = PROTO.size();
      const std::string_view alt = PROTO.substr(from, bar - from);
      from = bar + 1;
      if (TYPED.empty() || TYPED.size() > alt.size()) continue;
      int32_t equal = 0;
      ICCHEQ(TYPED, alt.substr(0, TYPED.size()), equal, ERRMES);
      if (equal == 0) continue;
      // A full match gets no preference: "on" against "on|only" fits both and is refused, so an
      // alternative must not be the beginning of another in the same prototype word.
      if (++counted > 1) return;
      text = alt;
    }
    if (counted == 0) return;
  }
  if (text.size() > MATCH.size()) {
    WQPGER(0);
    ERRMES = "E-MATCH too short";
    PERETM("CMMAT", ERRMES);
    return;
  }
  MATCHED = 1;
  std::copy(text.begin(), text.end(), MATCH.begin());
  MLEN = static_cast<int32_t>(text.size());
}

// ERRMES has to be tested before NOERR: a pass that was stopped leaves NOERR at 1, as it is set to
// its final value only at the end of the file. Wrong statements give NOERR 0 with ERRMES free of
// error.
void CMRDF(int32_t UNIT, int32_t NPROT, const std::vector<std::string>& TABLE, int32_t COUNTING, Wqcm& CM,
           int32_t& NOERR, std::string& ERRMES) {
  NOERR = 1;
  if (NPROT < 0 || NPROT > static_cast<int32_t>(TABLE.size())) {
    WQPGER(0);
    ERRMES = "E-MSCMD too small";
    PERETM("CMRDF", ERRMES);
    return;
  }
  Pass pass(UNIT, NPROT, TABLE, COUNTING != 0, CM, ERRMES);
  pass.run(NOERR);
}

void KMRCMF(int32_t UNIT, Wqcm& CM, int32_t COUNTING, std::string& ERRMES) {
  std::vector<std::string> table;
  int32_t nprot = 0;
  fill_prototype_table(table, nprot, ERRMES);
  if (is_error(ERRMES)) return;
  int32_t noerr = 1;
  CMRDF(UNIT, nprot, table, COUNTING, CM, noerr, ERRMES);
  if (is_error(ERRMES)) {
    PERET("KMRCMF");
    return;
  }
  // Statement errors met while counting are passed over here, because the storing pass meets them
  // again and reports them.
  if (COUNTING != 0 || noerr != 0) return;
  // The statements found wrong were each reported as the reading went on;
  // the error of the reading is its own.
  pass_reported_problems();
  WQTO("\\n There is at least one error in your Command file.", ERRMES);
  char mode = 'n';
  int32_t logunit = 0;
  // The calls from here on run only while no error has come up, so the first failure skips the
  // rest and is dealt with by the one test below. The hint about the LOG file is given only when a
  // log is open.
  if (!is_error(ERRMES)) WQLOG(mode, logunit, ERRMES);
  if (!is_error(ERRMES) && mode != 'n') {
    WQIEFN(0, logunit, "To see the error(s), look at the LOG file", ERRMES);
    if (!is_error(ERRMES)) WQTO("(Search for \\%\\% in this LOG file.)", ERRMES);
  }
  if (is_error(ERRMES)) {
    PERET("KMRCMF");
    return;
  }
  // Set last, after the messages are out, because the steps above use ERRMES for their own
  // failures.
  ERRMES = "E-Error in command file input";
  PERETM("KMRCMF", ERRMES);
}

}  // namespace novek
