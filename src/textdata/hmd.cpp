// The "how much data" statement: its reader, the data-type test and the
// step through which the array readers and writers write or read it.
#include <algorithm>
#include <cctype>

#include "files/filefault.h"
#include "host/hostfile.h"
#include "textdata/tdutil.h"
#include "textdata/textdata.h"
#include "runctl/answers.h"
#include "runctl/arrays.h"
#include "runctl/errors.h"
#include "runctl/messages.h"
#include "runctl/runcontrol.h"
#include "runctl/textfile.h"

namespace novek {

namespace {

// The columns of a line that may hold its text (its comment aside), and
// those of a line shown.
constexpr size_t kLineLength = 500;
constexpr size_t kLineShown = 512;

// Letters other than r and i read as character, so callers test the letter first.
const char* type_name(char t) {
  return t == 'r' ? "real" : t == 'i' ? "integer" : "character";
}

// A sign is no digit, so "-5" and "+5" are not sizes; neither is an empty word.
bool is_size_word(const std::string& w) {
  return !w.empty() && std::all_of(w.begin(), w.end(),
                                   [](char c) { return c >= '0' && c <= '9'; });
}

// The help text of the statement, then the reason.
void help_text(char dtype, const std::string& reason, std::string& ERRMES) {
  // Two layouts of help, chosen by the type that the caller asked for and not by what the file
  // holds. Writing stops at the first message that fails, with ERRMES left for the caller to test.
  if (dtype == 'r' || dtype == 'i') {
    WQTO2(" For real or integer data, the expected format is",
          "\\n   <sizes>  <type>  <order>  <header>  <longname> ; \\n %s",
          " where <sizes> is a list of 1 to 7 positive integers,", " ", 0, 0, ERRMES);
    if (failed(ERRMES)) return;
    WQTO2("        <type> is either 'real' or 'integer', and",
          "\\n        <order> is either 'row_order', %s", "'col_order' or 'spreadsheet'.",
          " ", 0, 0, ERRMES);
  } else {
    WQTO2(" For character string data, the expected format is",
          "\\n   <n1>  strings length <n2>  <header> <longname> ; \\n %s %s",
          "      where <n1> and <n2> are positive integers specifying", "respectively",
          0, 0, ERRMES);
    if (failed(ERRMES)) return;
    WQTO("     the number of strings and the length of each string.", ERRMES);
  }
  if (failed(ERRMES)) return;
  WQTO2("  <header> and <longname> are optional.",
        "\\n They take the form HEADER \"....\" and %s.", "LONGNAME \".....\" respectively",
        " ", 0, 0, ERRMES);
  if (failed(ERRMES)) return;
  WQTO(" In all cases a semicolon ';' is required at the end.", ERRMES);
  if (failed(ERRMES)) return;
  WQTO2("\\n  When reading \"amount of data\" information from a ", "text file,\\n  %t.",
        reason, " ", 0, 0, ERRMES);
}

}  // namespace

// A mismatch is not an error in itself: it is told in a message and by same = 0, and the caller
// decides what follows. With an unexpected letter, same is left as it was.
void WQCDT(char EXTP, char NEWTP, int32_t& same, std::string& ERRMES) {
  auto ok = [](char c) { return c == 'r' || c == 'i' || c == 'c'; };
  if (!ok(EXTP) || !ok(NEWTP)) {
    ERRMES = !ok(EXTP) ? "E-Unexpected EXTP" : "E-Unexpected NEWTP";
    internal_error("WQCDT", ERRMES);
    return;
  }
  same = EXTP == NEWTP ? 1 : 0;
  if (same) return;
  WQTO2(" \\nExpected %t data but found %t data on the file.", "\\x", type_name(EXTP),
        type_name(NEWTP), 0, 0, ERRMES);
  if (failed(ERRMES)) PERET("WQCDT");
}

// Reads words line by line until a semicolon and sorts them by the numbered tests below, whose
// order matters: a word that a previous keyword calls for is taken before its own meaning is
// looked at. A good statement returns from inside the loop; a bad one leaves the loop for the
// messages at the end, which set DONE to 0 and the order to "xxx".
void TXHMDF(int32_t ACTUN, char dtype, HmdRead& r, std::string& ERRMES) {
  static const char* me = "TXHMDF";
  r = HmdRead{};
  if (ACTUN == 0) {
    ERRMES = "E-Unexpected ACTUN";
    internal_error(me, ERRMES);
    return;
  }
  // What has been seen of the statement.
  char type = ' ';
  // The flags from here on live outside the line loop, so a statement may spread over several
  // lines, such as "2 3" on one and "real ;" on the next.
  bool has_order = false;
  int expect_quote = 0;     // 1 header, 2 long name
  int strings_state = 0;    // 1: "length" expected, 2: the length expected
  bool coef_expected = false;
  bool coef_kw = false;
  std::string reason;
  // Setting bad leaves both loops. Setting helped as well has the reason printed with the help
  // text; without it, a message has been written already.
  bool bad = false;     // go to the "Line:" message
  bool helped = false;  // reason with help text
  bool named = false;   // the file named already
  std::string line;

  // A file that is no plain text is refused before a line of it is read.
  {
    TextFileFault fault;
    const int st = judge_text_unit(ACTUN, fault);
    if (st != host::kIoOk) {
      // End of file at this point is passed on as the general failure 1, since nothing has been
      // read that could end early.
      text_read_failure(ACTUN, st == host::kIoEndOfFile ? 1 : st, ERRMES);
      if (failed(ERRMES)) return PERET(me);
      // (Not a file that ends before a statement.)
      r.nothing = 0;
      named = bad = true;
    } else if (!fault.what.empty()) {
      r.DONE = 0;
      r.order = "xxx";
      refuse_text_file(ACTUN, "text data file", fault, ERRMES);
      PERETM(me, ERRMES);
      return;
    }
  }

  while (!bad) {
    int32_t st = 0;
    // At the end of the file the line shown is the last one read.
    std::string last = line;
    // The host's status is folded into 0 for a line, -1 for the end of the file and 1 for other
    // failures.
    TextLine read;
    st = read_text_line(ACTUN, read);
    st = st == host::kIoOk ? 0 : st == host::kIoEndOfFile ? -1 : 1;
    line = read.text;
    if (st < 0) {
      // No word has been seen yet, so the file simply holds no further statement. This returns
      // without a message, and the caller reports it.
      if (r.nothing) return;
      line = last;
      // The file ends inside the statement: what it holds is no
      // statement, as when a file of values has none before them.
      WQTO1("\\n  End of file reached unexpectedly while reading %s", "data from a text file.", 0, ERRMES);
      if (!failed(ERRMES))
        WQTO2("\\n \\%\\% The text data file \\b'%t'\\b ends within a \"how much data\" statement:",
              "\\n  one must end with \";\" (as in \"2 real ;\") before the values of its array.",
              host::unit_full_name(ACTUN), " ", 0, 0, ERRMES);
      named = true;
      if (failed(ERRMES)) return PERET(me);
      bad = true;
      break;
    }
    if (st > 0) {
      text_read_failure(ACTUN, st, ERRMES);
      r.nothing = 0;
      named = true;
      if (failed(ERRMES)) return PERET(me);
      bad = true;
      break;
    }
    // The comment is taken off the whole line, so that no text beyond any
    // column is passed by unread: what remains may reach column 500.
    std::string work = line;
    int32_t len = 0;
    WQISEX(work, len, ERRMES);
    if (failed(ERRMES)) return PERET(me);
    // The limit applies after the comment is gone, so a long comment does not make a line too
    // long.
    if (sig_len(work) > kLineLength) {
      // (A line of text: the file holds something.)
      r.nothing = 0;
      WQTO1("\\n %s", work.substr(0, std::min(sig_len(work), kLineShown)), 0, ERRMES);
      if (!failed(ERRMES))
        WQTO2("\\n \\%\\% Unable to read the file since the \\n%s",
              "\\n  Please modify the file to break this line %s",
              " above line from the file has more than 500 characters.",
              "into shorter lines.", 0, 0, ERRMES);
      if (!failed(ERRMES)) tell_text_line(ACTUN, read.start, ERRMES);
      if (failed(ERRMES)) return PERET(me);
      bad = true;
      break;
    }
    // A negative length must not reach resize, where it would turn into a huge unsigned size.
    work.resize(static_cast<size_t>(std::max(len, 0)));
    size_t pos = 0;
    bool ended = false;
    while (!bad && !ended) {
      // Parentheses become separators after the word "coefficient", and the closing one once the
      // name is known; from then on the comma is no longer in the list.
      std::string seps = ";,";
      if (coef_kw) seps = r.cflag ? "(;)" : "(;";
      size_t ws = 0, we = 0;
      // The line is used up without a semicolon, and the next line carries the statement on.
      if (!next_word(work, pos, seps, ws, we)) break;
      std::string w = work.substr(ws, we - ws);
      pos = we;
      // From the first word on, an end of file counts as a broken statement and no longer as an
      // absent one.
      r.nothing = 0;
      std::string lw = lower(w);
      // 1. a comma
      if (w == ",") continue;
      // 2. a quoted text
      if (expect_quote) {
        // The quoted text is cut from the line and not from the word, so blanks and separators
        // inside the quotes are kept. It has to close on the same line. Three characters, as in
        // "ABC", are padded to a header of four.
        int kind = expect_quote;
        expect_quote = 0;
        if (w[0] != '"') {
          reason = "was expecting \"";
        } else {
          size_t close = work.find('"', ws + 1);
          if (close == std::string::npos) {
            reason = "was expecting closing \"";
          } else if (close == ws + 1) {
            reason = "did not expect two adjacent \"";
          } else {
            std::string t = work.substr(ws + 1, close - ws - 1);
            if (kind == 1 && t.size() > 4)
              reason = "found header name with more than 4 characters";
            else if (kind == 2 && t.size() > 70)
              reason = "found a long name with more than 70 characters";
            else if (kind == 1) {
              r.header = pad(t, 4);
              r.hflag = 1;
            } else {
              r.lname = pad(t, 70);
              r.lflag = 1;
            }
            // Goes on behind the closing quote, so that no part of the text is read as words.
            pos = close + 1;
          }
        }
        if (!reason.empty()) {
          bad = helped = true;
        }
        continue;
      }
      // 3. "length" and the length of each string
      if (strings_state == 1) {
        // A semicolon here is also refused, so "5 strings ;" is no full statement.
        if (lw != "length") {
          reason = "expecting 'length'";
          bad = helped = true;
        } else {
          strings_state = 2;
        }
        continue;
      }
      if (strings_state == 2) {
        // Exactly one size stands before "strings", so the length goes into the second place: "5
        // strings length 12 ;" gives sizes 5 and 12 and nsizes 2. State 3 matches neither test
        // above, and later words are sorted as usual.
        if (!is_size_word(w) || !to_int32(w, r.sizes[1])) {
          reason = "expecting integer to indicate length of each string";
          bad = helped = true;
        } else {
          r.nsizes = 2;
          strings_state = 3;
        }
        continue;
      }
      // 4. the end of the statement
      if (w == ";") {
        // What follows the semicolon on the same line is not looked at.
        ended = true;
        break;
      }
      // 5. character data
      if (lw == "strings" || lw == "string") {
        if (type != ' ') {
          reason = "Type already specified in character case";
          bad = helped = true;
          continue;
        }
        int32_t same = 0;
        WQCDT(dtype, 'c', same, ERRMES);
        if (failed(ERRMES)) return PERET(me);
        // WQCDT has told the mismatch already, so bad is set without helped and no help text
        // follows.
        if (!same) {
          bad = true;
          continue;
        }
        type = 'c';
        // The count of strings must be the one size given so far; "2 3 strings" and a bare
        // "strings" are both refused.
        if (r.nsizes != 1) {
          reason = r.nsizes == 0 ? "no sizes were specified"
                                 : "more than one size was given before the word 'strings'";
          bad = helped = true;
          continue;
        }
        strings_state = 1;
        continue;
      }
      // 6. a size
      if (is_size_word(w)) {
        // Sizes come first: "2 real 3 ;" is refused at the 3, because the type is already known.
        if (type != ' ' || has_order || r.hflag || r.lflag) {
          reason = "found an integer after one of order, type etc was specified";
          bad = helped = true;
        } else if (r.nsizes >= 7) {
          // The test comes before the store, so an eighth size is not written behind the seven
          // places.
          reason = "found more than 7 sizes";
          bad = helped = true;
        } else {
          int32_t v = 0;
          // Digits alone do not make a usable size: the value must also fit in 32 bits.
          if (!to_int32(w, v)) {
            reason = "found a size that is too large";
            bad = helped = true;
          } else {
            r.sizes[r.nsizes++] = v;
          }
        }
        continue;
      }
      // 7. the type
      if (lw == "real" || lw == "integer") {
        if (type != ' ') {
          reason = "type was specified twice";
          bad = helped = true;
          continue;
        }
        char t = lw == "real" ? 'r' : 'i';
        int32_t same = 0;
        WQCDT(dtype, t, same, ERRMES);
        if (failed(ERRMES)) return PERET(me);
        if (!same) {
          bad = true;
          continue;
        }
        type = t;
        continue;
      }
      // 8. the order
      if (lw == "col_order" || lw == "row_order" || lw == "spreadsheet") {
        if (has_order) {
          reason = "order found specified twice";
          bad = helped = true;
          continue;
        }
        has_order = true;
        // Short order codes, which the array readers get through DFTOPT.
        r.order = lw == "col_order" ? "col" : lw == "row_order" ? "row" : "sso";
        continue;
      }
      // 9. header, long name, coefficient
      if (lw == "header") {
        // Sets a demand on the next word; a semicolon directly after "header" is therefore an
        // error and not the end.
        expect_quote = 1;
        continue;
      }
      if (lw == "longname") {
        expect_quote = 2;
        continue;
      }
      if (lw == "coefficient") {
        // coef_kw stays set to the end of the statement, as it governs the separators, while
        // coef_expected is cleared by the name.
        coef_kw = true;
        coef_expected = true;
        continue;
      }
      // 10. the coefficient name
      if (coef_expected) {
        coef_expected = false;
        // The name is kept in a fixed width of 12: longer ones are cut, shorter ones padded.
        r.cname = pad(w.substr(0, 12), 12);
        r.cflag = 1;
        continue;
      }
      // 11. the argument list of the coefficient
      if (r.cflag) {
        // After the name, words that none of the earlier tests took are passed over, apart from an
        // opening parenthesis, whose list must close on the same line.
        if (w == "(") {
          size_t close = work.find(')', ws + 1);
          if (close == std::string::npos) {
            WQTO(" Expecting closing )", ERRMES);
            if (failed(ERRMES)) return PERET(me);
            bad = true;
          } else if (close == ws + 1) {
            WQTO(" Did not expect adjacent brackets ()", ERRMES);
            if (failed(ERRMES)) return PERET(me);
            bad = true;
          } else {
            // The list is shown with both parentheses and cut to 100 characters; it is not stored
            // in r.
            std::string list = work.substr(ws, close - ws + 1).substr(0, 100);
            WQTO2("\\n Coefficient = %t %t.", "\\x", r.cname, list, 0, 0, ERRMES);
            if (failed(ERRMES)) return PERET(me);
            pos = close + 1;
          }
        }
        continue;
      }
      // 12. anything else
      reason = "encoutered unexpected word '" + w + "'";
      bad = helped = true;
    }
    if (bad) break;
    // No semicolon yet, so the next line is read with the flags kept.
    if (!ended) continue;
    // 6. the end of a statement
    if (type == ' ') {
      int32_t same = 0;
      WQCDT(dtype, 'r', same, ERRMES);
      if (failed(ERRMES)) return PERET(me);
      if (!same) {
        bad = true;
        break;
      }
      type = 'r';
    }
    if (!has_order) r.order = "row";
    // Checks that need the whole statement. Integer data may have one or two sizes, so "2 3 4
    // integer ;" fails here although each of its words was accepted.
    if (r.nsizes == 0)
      reason = "no sizes were specified";
    else if (type == 'i' && r.nsizes > 2)
      reason = "more than 2 sizes were specified for integer data";
    else if (coef_expected)
      reason = "no coefficient name was specified";
    if (reason.empty()) return;
    bad = helped = true;
    break;
  }
  if (helped) {
    // The reason can quote a word from the file, so its length is limited to 80.
    help_text(dtype, reason.substr(0, 80), ERRMES);
    if (failed(ERRMES)) return PERET(me);
  }
  WQTO1("Line: %t \\n", line.empty() ? " " : line.substr(0, kLineShown), 0, ERRMES);
  if (failed(ERRMES)) return PERET(me);
  // Done here just for the paths whose messages have not named the file yet.
  if (!named) name_unit_file(ACTUN, 0);
  r.DONE = 0;
  r.order = "xxx";
  int32_t rec = 0;
  WQREC(rec, ERRMES);
  if (failed(ERRMES)) return PERET(me);
  // With rec 1 the call returns without an error of its own, and DONE = 0 tells the caller that
  // the statement was not usable. Otherwise the bad statement becomes an error.
  if (rec == 1) return;
  ERRMES = "E-Unexpected input in non-recovery mode";
  PERETM(me, ERRMES);
}

// One step with three paths: a read from the terminal (unit 0) announces the size expected, a read
// from a file takes the statement and compares it with the declared sizes, and a write puts out
// remarks and then the statement. DONE = 0 without an error means that the file had no fitting
// statement; the caller must test it besides ERRMES.
void TXPHMD(HmdStep& h, std::string& ERRMES) {
  static const char* me = "TXPHMD";
  h.DONE = 1;
  if (h.ACTTP != 'r' && h.ACTTP != 'w') {
    ERRMES = "E-Unexpected ACTTP";
    return internal_error(me, ERRMES);
  }
  h.reading = h.ACTTP == 'r';
  h.writing = h.ACTTP == 'w';
  h.terminal = h.IUNIT == 0;
  if (h.RQDTP != 'r' && h.RQDTP != 'i' && h.RQDTP != 'c') {
    ERRMES = "E-Unexpected RQDTP";
    return internal_error(me, ERRMES);
  }
  // A file can supply the sizes itself; a write or a terminal read has no other source for them.
  if (!h.KNOWSZ && (h.writing || h.terminal)) {
    ERRMES = "E-Unexpected KNOWSZ";
    return internal_error(me, ERRMES);
  }
  if (h.KNOWSZ) shown_sizes(h.declared, h.KEEP1, h.shown, h.nshown, h.dimno);
  auto size_text = [&](const Dim7& s, int32_t n) {
    std::string t;
    int32_t len = 0, cnt = n;
    WQCXSZ(cnt, s, t, len, ERRMES);
    return t.substr(0, static_cast<size_t>(len));
  };
  if (h.reading && h.terminal) {
    std::string t = size_text(h.shown, h.nshown);
    if (failed(ERRMES)) return PERET(me);
    WQTO1("\\n%s", " Expecting input of an array of size " + t, 0, ERRMES);
    if (failed(ERRMES)) PERET(me);
    return;
  }
  if (h.reading) {
    HmdRead r;
    TXHMDF(h.IUNIT, h.RQDTP, r, ERRMES);
    if (failed(ERRMES)) return PERET(me);
    if (r.nothing) {
      WQTO("\\n There is no \"how much data\" information on the file.", ERRMES);
      if (failed(ERRMES)) return PERET(me);
      name_unit_file(h.IUNIT, 0);
      h.DONE = 0;
      return;
    }
    // Copied before DONE is tested, so after a refused statement the order is "xxx".
    h.DFTOPT = r.order;
    if (!r.DONE) {
      h.DONE = 0;
      return;
    }
    Dim7 keep = h.KNOWSZ ? h.dimno : Dim7{0, 0, 0, 0, 0, 0, 0};
    // From here on the sizes shown are those of the file, even where declared ones are known.
    h.shown = r.sizes;
    h.nshown = r.nsizes;
    if (h.KNOWSZ) {
      h.dimno = keep;
      int32_t match = 0;
      WQCHMD(h.declared, r.nsizes, r.sizes, match, h.exact, ERRMES);
      if (failed(ERRMES)) return PERET(me);
      // Sizes that do not match are reported by DONE = 0, not through ERRMES.
      if (!match) {
        name_unit_file(h.IUNIT, 0);
        h.DONE = 0;
      }
    }
    return;
  }
  // Writing.
  const std::string& opt = h.DFTOPT;
  if (h.showas) {
    std::string t = size_text(h.shown, h.nshown);
    if (failed(ERRMES)) return PERET(me);
    WQTOG('u', h.IUNIT, "\\n%s", "\\x", "\\x", " ! Showing this as an array of size " + t,
          " ", " ", 0, 0, 0, 0, ERRMES);
    if (failed(ERRMES)) return PERET(me);
  }
  // With a single size, row and column order are the same, so no remark on the order is written.
  if (h.nshown > 1) {
    std::string digit = (h.RQDTP == 'r' && h.labelled) ? "4" : "5";
    std::string c;
    if (opt == "row")
      c = h.SOLFLG ? " ! Solutions in columns (max of " + digit +
                         "/line) - each row is a different component"
                   : " ! (Entries are written one \"row\" at a time - maximum of " + digit +
                         " per line.)";
    else if (opt == "col")
      c = h.SOLFLG ? " ! Solutions in rows, each column is a different component (max of " +
                         digit + "/line),"
                   : " ! (Entries are written one \"column\" at a time - maximum of " +
                         digit + " per line.)";
    else if (opt == "sso" && h.SOLFLG)
      c = " ! Solutions in columns - each row is a different component";
    if (!c.empty()) {
      WQTOG('u', h.IUNIT, "\\n%t", "\\x", "\\x", c, " ", " ", 0, 0, 0, 0, ERRMES);
      if (failed(ERRMES)) return PERET(me);
    }
  }
  if ((opt == "sso" || opt == "sse") && h.nshown > 2 && !h.SOLFLG) {
    // The sizes from the third on are multiplied: 3, 4, 2, 5 gives 2 x 5 = 10 matrices of 3x4. The
    // product is kept in 64 bits, as 32 may not hold it.
    int64_t n = 1;
    for (int k = 2; k < h.nshown; ++k) n *= h.shown[k];
    std::string c = " ! (The next array is shown as " + std::to_string(n) +
                    " matrices - each of size " + std::to_string(h.shown[0]) + "x" +
                    std::to_string(h.shown[1]) + ".)";
    WQTOG('u', h.IUNIT, "\\n%t", "\\x", "\\x", c, " ", " ", 0, 0, 0, 0, ERRMES);
    if (failed(ERRMES)) return PERET(me);
  }
  // This order gets the remark above but no statement of sizes.
  if (opt == "sse") return;
  std::string line(80, ' ');
  // Sizes 3 and 12 go to columns 2 and 4, which leaves cur at 7. In spreadsheet order the
  // separator takes the column directly behind each size.
  size_t cur = 2;  // 1-based column of the next size
  // Writes text at a 1-based column and lengthens the line where needed, so many sizes cannot run
  // past its end.
  auto put = [&](size_t col, const std::string& t) {
    if (line.size() < col - 1 + t.size()) line.resize(col - 1 + t.size(), ' ');
    line.replace(col - 1, t.size(), t);
  };
  for (int k = 0; k < h.nshown; ++k) {
    std::string d = std::to_string(h.shown[k]);
    put(cur, d);
    if (opt == "sso") put(cur + d.size(), std::string(1, h.SEPCH));
    cur += d.size() + 1;
  }

  // The next word starts one column behind cursor. With sizes 3 and 12, cursor is 7, "real " fills
  // columns 8 to 12 and "row_order" columns 13 to 21, so the semicolon lands in column 22. The
  // amounts added below must equal the lengths of the texts put.
  size_t cursor = cur;
  if (h.RQDTP == 'r') {
    put(cursor + 1, "real ");
    cursor += 5;
  } else if (h.RQDTP == 'i') {
    put(cursor + 1, "integer ");
    cursor += 8;
  }
  if ((opt == "row" || opt == "col") && h.nshown > 1) {
    put(cursor + 1, opt == "row" ? "row_order" : "col_order");
    cursor += 9;
  } else if (opt == "sso") {
    put(cursor + 1, "spreadsheet");
    // Row or column order with a single size also ends up past this test, and writes no order
    // word; the reader then assumes row order.
    cursor += 11;
  } else if (opt != "row" && opt != "col") {
    ERRMES = "E-Unexpected DFTOPT";
    return internal_error(me, ERRMES);
  }
  if (h.hdr.HASHDR) {
    // Padded and cut to exactly four characters, the most that the reader accepts.
    std::string hd = pad(h.hdr.HEADER, 4).substr(0, 4);
    put(cursor + 1, " header \"" + hd + "\" longname");
    // The statement goes out in two pieces: this one ends with the word "longname", and the line
    // is then refilled with the quoted name.
    WQTOG('u', h.IUNIT, "\\n%t", "\\x", "\\x", line, " ", " ", 0, 0, 0, 0, ERRMES);
    if (failed(ERRMES)) return PERET(me);
    std::string ln = h.hdr.LNAME.substr(0, sig_len(h.hdr.LNAME));
    // An empty long name is written as one blank, because the reader refuses two adjacent quotes.
    if (ln.empty()) ln = " ";
    line = " \"" + ln + "\" ";
    line.resize(80, ' ');
    // Counts the name and the four characters around it: a name of 10 characters gives 14, and the
    // semicolon goes to column 15.
    cursor = ln.size() + 4;
  } else {
    WQTOG('u', h.IUNIT, "\\n", "\\x", "\\x", " ", " ", " ", 0, 0, 0, 0, ERRMES);
    if (failed(ERRMES)) return PERET(me);
  }
  // Both branches meet here, since TXHMDF reads on until it finds a semicolon.
  put(cursor + 1, ";");
  WQTOG('u', h.IUNIT, "%t\\n", "\\x", "\\x", line, " ", " ", 0, 0, 0, 0, ERRMES);
  if (failed(ERRMES)) PERET(me);
}

}  // namespace novek
