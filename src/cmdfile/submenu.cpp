// The display, terminal and text-file options sub-menu.
#include <algorithm>

#include "cmdfile/menu.h"
#include "runctl/answers.h"
#include "runctl/runctl.h"

namespace novek {

namespace {

// WQPITC writes the number into the 12-blank buffer and gives its length, and only that many
// characters are returned. The max with 0 keeps a negative length from turning into a huge size_t.
// Errors are not tested here: the caller's test after the option chain picks them up.
std::string digits(int32_t n, std::string& ERRMES) {
  std::string text = blanks(12);
  int32_t len = 0;
  WQPITC(n, text, len, ERRMES);
  return text.substr(0, static_cast<std::size_t>(std::max(len, 0)));
}

}  // namespace

// Draws the menu from the marks alone and changes none of them, so it can be called again at any
// time. An error in any write ends the drawing and is traced under KMDXO1.
void KMDXO1(const DisplayMarks& M, std::string& ERRMES) {
  static const char* kName = "KMDXO1";
  auto mark = [](int32_t on) { return std::string(on != 0 ? "-->" : "   "); };
  WQTO2("\\n\\n %s%s", "\\x", std::string(49, '+'), std::string(11, '+'), 0, 0, ERRMES);
  // Each further heading line is written only while ERRMES is still free of an error, so the first
  // error is the one kept and a single test after the three writes is enough.
  if (!is_error(ERRMES)) WQTO2("\\n\\n%s%s OPTIONS", "\\x", blanks(14), "DISPLAY/TERMINAL/TEXT FILE", 0, 0, ERRMES);
  if (!is_error(ERRMES)) WQTO1("%s ( --> indicates those in effect )\\n\\n", blanks(13), 0, ERRMES);
  if (is_error(ERRMES)) return PERET(kName);
  const struct {
    int32_t on;
    const char* code;
    std::string text;
  } lines[] = {
      {M.DWS, " DWS ", "Displays, terminal writes at all steps of a multi-step sim"},
      {M.TWC, " TWC ", "Terminal writes in column order"},
      {M.DPW, " DPW ", "Change page width of display file"},
      {M.DPL, " DPL ", "Change page length of display file"},
      {M.DDC, " DDC ", "Change number of figures after decimal point in displays"},
      {M.DPN, " DPN ", "New page in display files only if needed"},
      {M.D1C, " D1C ", "In display files, show 1-dimensional array as a column"},
      {M.DOI, " DOI ", "In display files, omit \"identical\" row messages"},
      {M.NEL, " NEL ", "No element labels on ROW_ORDER or COL_ORDER text files"},
  };
  for (const auto& l : lines) {
    // The prefix takes 4 blanks, 3 characters of mark and 5 of code, 12 in all, which leaves 67 of
    // the 79 for the text. Both forms of the mark are 3 wide, so the codes line up whether an
    // option is on or off.
    WQTO1("%t", fixed("    " + mark(l.on) + l.code + l.text, 79), 0, ERRMES);
    if (is_error(ERRMES)) return PERET(kName);
  }
  WQTO1("\\n  Select an option   :  <opt>%s", "      Deselect an option      : -<opt>", 0, ERRMES);
  if (!is_error(ERRMES)) WQTO1("  Help for an option : ?<opt>%s", "      Help on all options     : ??", 0, ERRMES);
  if (!is_error(ERRMES))
    WQTO1("  Redisplay options  : /     %s", "      Return to other Options : Carriage return", 0, ERRMES);
  if (is_error(ERRMES)) PERET(kName);
}

// Asks for options until a blank answer. Each accepted option changes its mark in M, and for the
// page and decimals options also the caller's value, at once. There is no undo: an error later in
// the loop leaves the earlier changes in place.
void KMCXO1(int32_t BATCH, char STIMODE, DisplayMarks& M, int32_t& PAGE_LENGTH, int32_t& PAGE_WIDTH,
            int32_t& DECIMALS, std::string& ERRMES) {
  static const char* kName = "KMCXO1";
  // True at the start so that the menu shows on entry. After that only a "/" answer sets it again;
  // a changed option does not redraw, so its new mark is seen at the next "/".
  bool redraw = true;
  for (;;) {
    if (redraw) {
      KMDXO1(M, ERRMES);
      if (is_error(ERRMES)) return PERET(kName);
      redraw = false;
    }
    WQTO("\\nYour selection >", ERRMES);
    if (is_error(ERRMES)) return PERET(kName);
    std::string resp = blanks(70);
    WQINCS(resp, ERRMES);
    if (is_error(ERRMES)) return PERET(kName);
    // The codes below are compared in lower case, so "DPW" and "dpw" select the same option.
    KLTRCS(resp, "LOWER", ERRMES);
    if (is_error(ERRMES)) return PERET(kName);
    // The only return without an error. It has to come before the tests of the first character,
    // since a blank answer would otherwise fall through to the invalid-code branch.
    if (is_blank(resp)) return;
    if (resp[0] == '/') {
      redraw = true;
      continue;
    }
    if (resp[0] == '?') {
      std::string code = blanks(3);
      KMHXO1(resp.substr(1), 3, code, ERRMES);
      if (is_error(ERRMES)) return PERET(kName);
      continue;
    }
    const bool on = resp[0] != '-';
    // Three characters decide the option: "dpw" gives on with code "dpw", "-dpw" gives off with
    // the same code. Anything after them is ignored, so "dpw 100" still prompts for the width. A
    // blank after the minus sign counts as part of the code, so "- dpw" gives " dp" and is
    // invalid.
    const std::string code = on ? resp.substr(0, 3) : resp.substr(1, 3);
    std::string reply;
    if (code == "dws") {
      M.DWS = on ? 1 : 0;
      reply = on ? "Doing displays and terminal writes at all steps"
                 : "Not doing displays and terminal writes at all steps";
    } else if (code == "twc") {
      M.TWC = on ? 1 : 0;
      reply = on ? "Terminal writes will be in column order" : "Terminal writes will be in row order";
    } else if (code == "dpw") {
      if (on) {
        WQTO2("\\n Please enter new page width (between 70 and 200).", "\\n  (Current value is %i.)", " ", " ",
              PAGE_WIDTH, 0, ERRMES);
        if (!is_error(ERRMES)) WQBET(70, 200, PAGE_WIDTH, ERRMES);
        if (is_error(ERRMES)) return PERET(kName);
        // Set only after the value has been read without error, so a failed read leaves the mark
        // as it was. The length and decimals options keep the same order.
        M.DPW = 1;
        reply = "Display page width changed to " + digits(PAGE_WIDTH, ERRMES);
      } else {
        // Deselecting asks nothing: the value goes back to the default carried in M and the mark
        // is cleared with it, so mark and value stay in step.
        PAGE_WIDTH = M.default_page_width;
        M.DPW = 0;
        reply = "Resetting display page width to its default value of " + digits(PAGE_WIDTH, ERRMES);
      }
    } else if (code == "dpl") {
      if (on) {
        WQTO2("\\n Please enter new page length (at least 20).", "\\n  (Current value is %i.)", " ", " ",
              PAGE_LENGTH, 0, ERRMES);
        // Unlike the width and the decimals, the length is given a lower limit only, 20, with no
        // upper one.
        if (!is_error(ERRMES)) WQINIM(PAGE_LENGTH, 20, ERRMES);
        if (is_error(ERRMES)) return PERET(kName);
        M.DPL = 1;
        reply = "Display page length changed to " + digits(PAGE_LENGTH, ERRMES);
      } else {
        PAGE_LENGTH = M.default_page_length;
        M.DPL = 0;
        reply = "Resetting display page length to its default value of " + digits(PAGE_LENGTH, ERRMES);
      }
    } else if (code == "ddc") {
      if (on) {
        WQTO2("\\n Please enter number of figures after the %s", "\\n  (Current value is %i.)",
              "decimal place (between 0 and 10).", " ", DECIMALS, 0, ERRMES);
        // Zero is within the range, so 0 is an ordinary answer here and does not mean that the
        // option is off; only M.DDC tells that.
        if (!is_error(ERRMES)) WQBET(0, 10, DECIMALS, ERRMES);
        if (is_error(ERRMES)) return PERET(kName);
        M.DDC = 1;
        reply = "Resetting number of figures after decimal point indisplays to " + digits(DECIMALS, ERRMES);
      } else {
        DECIMALS = M.default_decimals;
        M.DDC = 0;
        reply = "Resetting number of figures after decimal point in displays to " + digits(DECIMALS, ERRMES);
      }
    } else if (code == "dpn") {
      M.DPN = on ? 1 : 0;
      reply = on ? "Will start a new page on display file only when needed"
                 : "Each coefficient displayed will start on a new page";
    } else if (code == "d1c") {
      M.D1C = on ? 1 : 0;
      reply = on ? "Any one dimensional array will be displayed as a column"
                 : "Any one dimensional array will be displayed as a row";
    } else if (code == "doi") {
      M.DOI = on ? 1 : 0;
      reply = on ? "\"Identical\" messages will be not be given in displays"
                 : "\"Identical\" messages will be given in displays";
    } else if (code == "nel") {
      M.NEL = on ? 1 : 0;
      reply = on ? "Element labels will be not written onROW_ORDER or COL_ORDER text files."
                 : "Element labels will be written onROW_ORDER or COL_ORDER text files.";
    } else {
      WQTO("\\n Invalid option code", ERRMES);
      if (is_error(ERRMES)) return PERET(kName);
      // An invalid code is forgiven only when STIMODE is 'n' and BATCH is 0, and then the prompt
      // comes again. With STIMODE 'n' and BATCH 1, for example, the message is written and the
      // menu ends in an error.
      if (STIMODE != 'n' || BATCH != 0) {
        ERRMES = "E-Unexpected input in non-recovery mode";
        return PERETM(kName, ERRMES);
      }
      continue;
    }
    // Catches an error left by digits while the reply was put together, before the reply is shown.
    if (is_error(ERRMES)) return PERET(kName);
    WQTO1("%t", fixed(reply, 70), 0, ERRMES);
    if (is_error(ERRMES)) return PERET(kName);
  }
}

}  // namespace novek
