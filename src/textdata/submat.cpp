// Submatrix comments, the preamble of files of the GAMS form and the order
// question asked at the terminal.
#include "textdata/tdutil.h"
#include "textdata/textdata.h"
#include "runctl/answers.h"
#include "runctl/arglist.h"
#include "runctl/errors.h"
#include "runctl/messages.h"

namespace novek {

// Builds the text in t and sets CHAR and len only at the end, so both keep their old values on
// failure. With N all 1, positions -1, -1, 3 give "(%1, %2, 3)".
void WQCPSZ(int32_t ACDIM, const Dim7& pos, const Dim7& N, std::string& CHAR,
            int32_t& len, std::string& ERRMES, size_t capacity) {
  static const char* me = "WQCPSZ";
  if (ACDIM < 1) {
    ERRMES = "E-Expected ACDIM at least 1";
    return internal_error(me, ERRMES);
  }
  std::string t = "(";
  int32_t run = 0;
  for (int32_t d = 0; d < ACDIM && d < 7; ++d) {
    // A negative position takes precedence over N. The number after "%" counts such positions and
    // is not the dimension number: 2, -1, 5, -1 gives "(2, %1, 5, %2)".
    if (pos[d] < 0) {
      t += "%" + std::to_string(++run);
    } else if (N[d] == 1) {
      t += std::to_string(pos[d]);
    } else if (N[d] == 0) {
      t += "0";
    } else if (N[d] > 1) {
      // Position 3 with N 4 gives "3-6"; the end is summed in 64 bits so that it cannot overflow.
      t += std::to_string(pos[d]) + "-" + std::to_string(int64_t{pos[d]} + N[d] - 1);
    } else {
      ERRMES = "E-Unexpected N value";
      return internal_error(me, ERRMES);
    }
    t += (d + 1 < ACDIM) ? ", " : ")";
  }
  if (t.size() > capacity) {
    ERRMES = "E-CHAR not long enough";
    return PERETM(me, ERRMES);
  }
  CHAR = t;
  len = static_cast<int32_t>(t.size());
}

void TXSMHD(int32_t IUNIT, int32_t NDIM, int32_t labelled, const std::string& CNAME,
            char sep, const Dim7& SETNO, Dim7& pos, const std::array<int32_t, 2>& mdim,
            const Dim7& shown, const SetTables& sets, std::string& ERRMES) {
  static const char* me = "TXSMHD";
  // The -1 marks stay in the caller's pos after the return, so a caller that needs the old
  // positions must keep a copy. A dimension number of 0, which shown_sizes gives for a missing
  // dimension, is passed over.
  for (int32_t d : mdim)
    if (d >= 1 && d <= 7) pos[d - 1] = -1;
  auto plus_line = [](const std::string& t) {
    // Fills short lines to 78 characters: a text of 60 gets one blank and 17 plus signs. Longer
    // lines only get the blank.
    std::string l = t + " ";
    if (l.size() < 78) l += std::string(78 - l.size(), '+');
    return l;
  };
  if (!labelled) {
    // Sizes of 1 make WQCPSZ print each fixed position as one number and not as a range. Positions
    // -1, -1, 4 with shown sizes 3 and 5 give "The (%1, %2, 4) submatrix with %1=1-3, %2=1-5."
    Dim7 ones{1, 1, 1, 1, 1, 1, 1};
    std::string ptext;
    int32_t plen = 0;
    WQCPSZ(NDIM, pos, ones, ptext, plen, ERRMES);
    if (failed(ERRMES)) return PERET(me);
    std::string t = " ! The " + ptext + " submatrix with %1=1-" + std::to_string(shown[0]) +
                    ", %2=1-" + std::to_string(shown[1]) + ".";
    if (t.size() > 71) {
      ERRMES = "E-Line too long";
      return internal_error(me, ERRMES);
    }
    put_line(IUNIT, plus_line(t), ERRMES);
    if (failed(ERRMES)) PERET(me);
    return;
  }
  std::string label(80, ' ');
  int32_t llen = 0;
  WQSES2(NDIM, std::string(1, sep), std::vector<int32_t>(SETNO.begin(), SETNO.end()),
         std::vector<int32_t>(pos.begin(), pos.end()), sets.stnm(), sets.STELST, sets.elad(), sets.stel(), label,
         llen, ERRMES);
  if (failed(ERRMES)) return PERET(me);
  // Drops the unused blanks of the 80-character buffer. The bounds test means that the resize can
  // only shorten the label.
  if (llen >= 0 && static_cast<size_t>(llen) <= label.size()) label.resize(static_cast<size_t>(llen));
  std::string first = " ! The matrix " + rtrim(CNAME) + label;
  auto set_of = [&](int32_t d) {
    return (d >= 1 && d <= 7) ? sets.name(SETNO[d - 1]) : std::string();
  };
  std::string second =
      " with %1 in " + set_of(mdim[0]) + " and %2 in " + set_of(mdim[1]) + ".";
  // When the text is split, the second line needs its own "!" or it would be read as data. The
  // first line then goes out without the plus signs.
  if (first.size() + second.size() > 72) {
    put_line(IUNIT, first, ERRMES);
    if (failed(ERRMES)) return PERET(me);
    put_line(IUNIT, plus_line(" ! " + second), ERRMES);
  } else {
    put_line(IUNIT, plus_line(first + second), ERRMES);
  }
  if (failed(ERRMES)) PERET(me);
}

// Writes the nine lines through write_record, past the message formatter, so they reach the file
// exactly as given. The first failing write ends the loop, and the lines before it remain in the
// file.
void TXTBGF(const std::string& ACTION, int32_t IUNIT, std::string& ERRMES) {
  static const char* me = "TXTBGF";
  if (ACTION != "top") {
    ERRMES = "E-Unexpected ACTION";
    return internal_error(me, ERRMES);
  }
  static const char* lines[9] = {"*",
                                 "* In what follows, any part of a line beginning with !",
                                 "* is treated as a comment.",
                                 "* [This is the Vantrel comment style.]",
                                 "*",
                                 " ",
                                 "$offeolcom",
                                 "$eolcom !",
                                 " "};
  for (const char* l : lines) {
    int32_t st = 0;
    write_record(IUNIT, l, st);
    if (st != 0) {
      WQWERR(IUNIT, st, ERRMES);
      // Makes sure the caller sees a failure even if WQWERR leaves ERRMES without an error code.
      if (!failed(ERRMES)) ERRMES = "E-WRITE ERROR";
      return PERET(me);
    }
  }
}

void TXORTR(int32_t nshown, std::string& DFTOPT, std::string& ERRMES) {
  static const char* me = "TXORTR";
  // With fewer than two shown dimensions row and column order are the same, so nothing is asked.
  if (nshown < 2) {
    DFTOPT = "col";
    return;
  }
  WQTO2("\\n Are you going to input the data in row order [R] %s",
        "                       or in column order     [c] ?", "  (the default)", " ", 0,
        0, ERRMES);
  if (failed(ERRMES)) return PERET(me);
  std::string ans(1, ' ');
  ANSCK(ans, "rc ", ERRMES);
  if (failed(ERRMES)) return PERET(me);
  // Only 'c' selects columns. The blank is among the allowed letters and falls through to "row",
  // the default named in the question.
  DFTOPT = !ans.empty() && ans[0] == 'c' ? "col" : "row";
}

}  // namespace novek
