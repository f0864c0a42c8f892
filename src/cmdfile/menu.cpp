// The options menu of the run: presets of the option flags, the menu
// screen and the selections read one line at a time.
#include <algorithm>

#include "cmdfile/menu.h"
#include "cmdfile/options.h"
#include "files/openers.h"
#include "files/units.h"
#include "host/hostfile.h"
#include "runctl/answers.h"
#include "runctl/optmenu.h"
#include "runctl/runctl.h"

namespace novek {

namespace {

constexpr const char* kName = "KMCOP";

// Accepts only the two kinds of program that share these menus, "km" and "rx". An empty or other
// kind raises the error under the name of the routine that asked, so KMDOP and KMCOP each show up
// in their own trace.
bool caller_ok(const std::string& kind, const char* routine, std::string& ERRMES) {
  if (kind == "km" || kind == "rx") return true;
  WQPGER(0);
  ERRMES = "E-Unexpected CALLER";
  PERETM(routine, ERRMES);
  return false;
}

// The state of one visit of the options menu.
struct Menu {
  // A reference to the caller's flags: a choice written here stays even when the menu later ends
  // in an error, while marks and display are local to the visit and reach the flags only at the
  // end of KMCOP.
  OptionFlags& O;
  std::string& E;
  BasicOptionState basic;
  MenuMarks marks;
  DisplayMarks display;
  std::string new_aux_name = blanks(80);
  int32_t from_command_line = 0;  // "-cmf" given
};

void check_on_read_explanation(std::string& E) {
  WQTO2("\\n %t", "\\n %t", "There are several options related to how check-on-read", " discrepancies are treated.", 0,
        0, E);
  if (!is_error(E))
    WQTO2("\\n %t", "\\n %t", "You can select these options directly from the main",
          " options menu (even though they are not shown on it).", 0, 0, E);
  if (!is_error(E))
    WQTO2("\\n %t", "\\n %t", "  Option      Meaning", "   CRN       No check-on-read (ie, turned off)", 0, 0, E);
  if (!is_error(E))
    WQTO2(" %t", "\\n %t\\n", "   CRW       Check-on-read discrepancies generate warnings",
          "   CRF       Check-on-read discrepancies are fatal", 0, 0, E);
}

// Chooses and opens the Command file. Returns 1 when it opened, 0 when the
// menu goes on, -1 after an error.
int choose_command_file(Menu& m, std::string& reply) {
  OptionFlags& O = m.O;
  std::string& E = m.E;
  // The log question is put only when all five conditions hold, so a Command file named on the
  // command line never waits for an answer. The same value guards WQSLOG near the end, because
  // logunit is set by WQLOG only when the question was put.
  const bool ask_log = m.basic.sti_mode == 'n' && m.basic.log != 0 && m.basic.batch == 0 && m.basic.sif == 0 &&
                       m.from_command_line == 0;
  char answer_mode = 'b';
  int32_t logunit = 0;
  if (ask_log) {
    char mode = 'n';
    WQLOG(mode, logunit, E);
    if (!is_error(E))
      WQTO2(" Do you want output to go both to the terminal%s", "  or just to the log file  [L]?  %s",
            " and the log file   [B]", "([B] is the default)", 0, 0, E);
    std::string ans = " ";
    if (!is_error(E)) ANSCK(ans, "bl ", E);
    if (is_error(E)) {
      PERET(kName);
      return -1;
    }
    answer_mode = ans[0] == 'l' ? 'l' : 'b';
  }
  if (m.from_command_line == 0) {
    WQTO("\\n Command file to use", E);
    if (is_error(E)) {
      PERET(kName);
      return -1;
    }
  }
  WQUNIT("new", O.cmf_unit, E);
  if (is_error(E)) {
    PERET(kName);
    return -1;
  }
  // Set to 0 for the open alone; the call with 1 stands before the error test so that the switch
  // is put back after a failed open too.
  WQSECI(0);
  int32_t opened = 0;
  if (m.from_command_line == 0) {
    // On this path the field is brought to 256 characters before the opener fills it; its size is
    // the limit that the full name is tested against further down.
    O.cmf_name.resize(256, ' ');
    OPFILE(O.cmf_unit, "old", "formatted", O.cmf_name, opened, E);
  } else {
    store(O.cmf_name, command_line_switches().cmf_name);
    OPFLPN(O.cmf_unit, std::string(trim_right(O.cmf_name)), "old", "formatted", opened, E);
  }
  WQSECI(1);
  if (is_error(E)) {
    PERET(kName);
    return -1;
  }
  // A failed open gives the unit back and zeroes cmf_unit. At the terminal the reply is shown and
  // the menu asks again; a name from the command line cannot be asked for again, so there it is an
  // error.
  if (opened == 0) {
    WQUNIT("end", O.cmf_unit, E);
    O.cmf_unit = 0;
    if (m.from_command_line != 0) {
      say_not_opened(O.cmf_name, E);
      if (is_error(E)) {
        PERET(kName);
        return -1;
      }
      E = "E-Unable to open Command file";
      PERETM(kName, E);
      return -1;
    }
    reply = "Unable to open command file";
    return 0;
  }
  O.cmf = 1;
  WQTO(" (Taking inputs from a command file.)", E);
  if (is_error(E)) {
    PERET(kName);
    return -1;
  }
  const std::string full = host::unit_full_name(O.cmf_unit);
  if (full.empty()) {
    WQTO1("\\n  ** INQUIRE error  (IOSTAT value is %i.)", " ", host::kIoNotConnected, E);
    if (!is_error(E)) E = "E-INQUIRE error";
    PERETM(kName, E);
    return -1;
  }
  // The full name is what the run goes by (the names made from its root
  // among them); in a folder whose name leaves no room for it, the name as
  // given, which names the same file (the run never changes its folder).
  // The given name always fits: it was read into the same field.
  O.cmf_given = std::string(trim_right(O.cmf_name));
  if (full.size() <= O.cmf_name.size()) store(O.cmf_name, full);
  WQSCMF(1);
  m.basic.batch = 1;
  WQSREC(0);
  if (ask_log) {
    WQSLOG(1, logunit, answer_mode, E);
    if (is_error(E)) {
      PERET(kName);
      return -1;
    }
  }
  return 1;
}

// Applies one code; returns false after an error. FINISH is set when the
// menu ends (Command file opened), REDRAW when the screen is drawn again.
bool apply_code(Menu& m, bool on, const std::string& code, std::string& reply, bool& finish, bool& redraw) {
  OptionFlags& O = m.O;
  std::string& E = m.E;
  // Some flags are stored the other way round from their option. With v_on 1, "neq" stores 1 and
  // "-neq" stores 0; with v_on 0, "iz1" stores 0 in keep_zeros_step1 and "-iz1" stores 1.
  auto set = [&](int32_t& flag, int32_t v_on, const char* r_on, const char* r_off) {
    flag = on ? v_on : 1 - v_on;
    reply = on ? r_on : r_off;
  };
  int32_t is_basic = 0;
  // Basic codes are tried first, so a code that WQBOP recognises never reaches the chain below.
  WQBOP(code, is_basic);
  if (is_basic != 0) {
    // The two temporary-log settings live in both O and basic; they are copied in before WQPBOP
    // and out after it so that the two sides stay equal.
    m.basic.tlog = O.temporary_log;
    m.basic.klg = O.keep_temporary_log;
    reply = blanks(70);
    WQPBOP(on ? '+' : '-', code, m.basic, reply, O.progid, E);
    O.temporary_log = m.basic.tlog;
    O.keep_temporary_log = m.basic.klg;
    if (is_error(E)) {
      PERET(kName);
      return false;
    }
    return true;
  }
  // A mistyped code at the terminal only gets a message, and the true returned keeps the menu
  // going. With sti_mode other than 'n', or in batch, nobody is there to try again, so the same
  // code ends the menu with an error.
  auto invalid = [&]() {
    WQTO("\\n Invalid option code", E);
    if (is_error(E)) {
      PERET(kName);
      return false;
    }
    if (m.basic.sti_mode != 'n' || m.basic.batch != 0) {
      E = "E-Unexpected input in non-recovery mode";
      PERETM(kName, E);
      return false;
    }
    return true;
  };
  if (code == "cmf") {
    if (!on) {
      reply = "Not taking inputs from a Command file";
      return true;
    }
    const int r = choose_command_file(m, reply);
    if (r < 0) return false;
    finish = r == 1;
  } else if (code == "eaa") {
    O.EAA = on ? 'y' : 'n';
    reply = on ? "Echoing all activity" : "Not echoing all activity";
  } else if (code == "iz1") {
    set(O.keep_zeros_step1, 0, "Ignoring zero coefficients in step 1", "Not ignoring zero coefficients in step 1");
  } else if (code == "kz2") {
    set(O.KZ2, 1, "Keeping zero coefficients in steps 2,3 etc", "Not keeping zero coefficients in steps 2,3 etc");
  } else if (code == "cpu") {
    set(O.CPU, 1, "Reporting CPU times", "Not reporting CPU times");
  } else if (code == "svx") {
    set(O.SVX, 1, "Selecting variables on SLX file (later)", "Not selecting variables on SLX file");
  } else if (code == "neq") {
    set(O.NEQ, 1, "Not doing equations", "Doing equations");
  } else if (code == "nds") {
    set(O.NDS, 1, "Not doing displays", "Doing displays");
  } else if (code == "nwr") {
    set(O.NWR, 1, "Not doing writes", "Doing writes");
  } else if (code == "nud") {
    set(O.NUD, 1, "Not doing updates", "Doing updates");
  } else if (code == "nsm") {
    set(O.NSM, 1, "Not doing simulation", "Doing simulation");
  } else if (code == "rqf") {
    if (on) {
      WQTO("\\n Input number of figures required", E);
      int32_t n = 0;
      if (!is_error(E)) WQINNT(n, E);
      if (is_error(E)) {
        PERET(kName);
        return false;
      }
      // A negative answer is stored as 0, which is also the deselected value: after -3 the screen
      // shows RQF unmarked.
      O.RQF = std::max(n, 0);
      reply = "Default figures of accuracy changed";
    } else {
      O.RQF = 0;
      reply = "Not changing default figures of accuracy";
    }
  } else if (code == "nir") {
    set(O.iterative_refinement, 0, "Not doing iterative refinement", "Doing iterative refinement");
  } else if (code == "nrp") {
    set(O.reuse_pivots, 0, "Not reusing pivots", "Reusing pivots");
  } else if (code == "nwe") {
    set(m.marks.NWE, 1, "Warnings will not be given re how well equations are solved",
        "Warnings will be given re how well equations are solved");
  } else if (code == "ssi") {
    if (on) {
      WQTO("\\n How many subintervals?", E);
      if (!is_error(E)) WQINIM(O.subintervals, 2, E);
      if (is_error(E)) {
        PERET(kName);
        return false;
      }
      m.marks.SSI = 1;
      reply = "More than one subinterval";
    } else {
      O.subintervals = 1;
      m.marks.SSI = 0;
      reply = "Only one subinterval";
    }
  } else if (code == "nax" && O.kind == "km") {
    // The name is only held in the menu state here. KMCOP copies it to the AXS and AXT names at
    // the end if NAX is still set, so "-nax" has nothing to undo in O. For kind "rx" the code
    // falls through to the invalid branch.
    if (on) {
      WQTO1("\\n Please input the new name (excluding suffix) for %s", "the AXS/T files", 0, E);
      m.new_aux_name = blanks(80);
      if (!is_error(E)) WQINCS(m.new_aux_name, E);
      if (is_error(E)) {
        PERET(kName);
        return false;
      }
      m.marks.NAX = 1;
      reply = "Names for AXS/T files changed";
    } else {
      m.marks.NAX = 0;
      m.new_aux_name = blanks(80);
      reply = "Reverting to original names for AXS/T files";
    }
  } else if (code == "nsc" || code == "nse") {
    WQTO("\\n \\%\\% The options NSC and NSE are no longer available.", E);
    if (!is_error(E)) E = "E-Options NSC/NSE no longer available";
    PERETM(kName, E);
    return false;
  } else if (code == "m28") {
    set(m.marks.M28, 1, "Will use MA28 routines to solve equations", "Will use MA48 routines to solve equations");
  } else if (code == "nwt") {
    set(O.NWT, 1, "Will use Newton's method to solve equations", "Will not use Newton's method to solve equations");
  } else if (code == "nas") {
    set(O.NAS, 1, "Not checking assertions", "Will check assertions");
  } else if (code == "sui") {
    set(O.SUI, 1, "Saving updated values of data initialised via formula(initial)s",
        "Not saving updated values of data initialised via formula(initial)s");
  } else if (code == "cr " && on) {
    // The code keeps its trailing blank because three characters are taken from the padded reply;
    // "-cr" does not match and counts as invalid.
    check_on_read_explanation(E);
    if (is_error(E)) {
      PERET(kName);
      return false;
    }
    reply.clear();
  } else if (code == "crn" || code == "crw" || code == "crf") {
    if (on) {
      O.check_on_read = code == "crn" ? "nnnn" : code == "crw" ? "wwwn" : "yyyn";
      m.marks.CR = 1;
      reply = code == "crn"   ? "Check-on-read turned off"
              : code == "crw" ? "Check-on-read discrepancies generate warnings"
                              : "Check-on-read discrepancies are fatal";
    } else {
      // Deselecting any of the three restores the same default, the value KMCOP presets, so "-crw"
      // after "crf" also drops "yyyn".
      O.check_on_read = "wynn";
      m.marks.CR = 0;
      reply = "Check-on-read reverts to the default checks";
    }
  } else if (code == "deb" && on) {
    WQDBSL(kDebugOptions, O.debug, E);
    if (is_error(E)) {
      PERET(kName);
      return false;
    }
    reply = "Debug options selected";
  } else if (code == "dto") {
    // KMCXO1 has its own screen and changes page length, page width and decimals in O at once, so
    // the main menu is redrawn afterwards and no reply is given.
    KMCXO1(m.basic.batch, m.basic.sti_mode, m.display, O.page_length, O.page_width, O.decimals, E);
    if (is_error(E)) {
      PERET(kName);
      return false;
    }
    redraw = true;
    reply.clear();
  } else {
    return invalid();
  }
  return true;
}

}  // namespace

// Prints the basic options above and below a table whose marks are worked out from the current
// flags. It changes none of its option arguments, so it can be repeated after any change.
void KMDOP(const OptionFlags& O, const BasicOptionState& B, const MenuMarks& M, std::string& ERRMES) {
  static const char* kRoutine = "KMDOP";
  if (!caller_ok(O.kind, kRoutine, ERRMES)) return;
  const bool km = O.kind == "km";
  WQDBOP(km ? "KELVO-GENERATED PROGRAM" : "Runvex", "top", B.batch, B.brief, B.sti_mode, B.sif, B.log, ERRMES);
  if (is_error(ERRMES)) return PERET(kRoutine);
  auto mark = [](bool on) { return std::string(on ? "-->" : "   "); };
  struct Line {
    bool left_on;
    std::string left;
    bool right_on;
    std::string right;  // with its mark, or a plain text
    bool right_marked;
  };
  const std::string none(26, ' ');
  // Options stored the other way round are tested against 0: with the presets of KMCOP, IZ1
  // appears marked because keep_zeros_step1 is 0, while NRP and NIR are unmarked because their
  // flags are 1.
  const Line lines[] = {
      {km && M.NAX != 0, km ? "   NAX Name AXS/T files   " : none, O.cmf != 0, " CMF Take inputs from a Command file", true},
      {O.EAA == 'y', " EAA Echo all activity    ", O.SVX != 0, "   SVX Select variables on XAC file (later)", true},
      {O.CPU != 0, " CPU Report CPU times     ", O.RQF != 0, "   RQF Required figures agreement (extrap)", true},
      {O.reuse_pivots == 0, " NRP Don't reuse pivots   ", O.iterative_refinement == 0,
       " NIR Don't do solution iterative refinement", true},
      {false, none, O.keep_zeros_step1 == 0, " IZ1 Ignore zero coefficients in step 1", true},
      {false, none, O.KZ2 != 0, " KZ2 Keep zero coefficients in steps 2,3 etc", true},
      {O.NEQ != 0, " NEQ Do no equations      ", M.NWE != 0, " NWE Don't warn how well equations solved", true},
      {O.NDS != 0, " NDS Do no displays       ", M.SSI != 0, " SSI Several subintervals; extrap after each", true},
      {O.NWR != 0, " NWR Do no writes         ", M.M28 != 0, " M28 Use MA28 routines (rather than MA48)", true},
      {O.NAS != 0, " NAS Do no assertions     ", O.SUI != 0, " SUI Save updated formula(initial) data", true},
      {O.NUD != 0, " NUD Do no final updates  ", false, "           Extra Options Screen", false},
      {O.NSM != 0, " NSM Don't do simulation  ", false, "           --------------------", false},
      {O.NWT != 0, " NWT Use Newton's method  ", false, "   DTO Display, Terminal/Text write Options", false},
      {M.CR != 0, " CR  Check-on-read options ", false, "", false},
  };
  for (const Line& l : lines) {
    // The left half fills 2 + 3 + 26 + 1 = 32 characters, and a marked right half uses 3 for its
    // mark, which leaves 44 of the 79 for the text. The KZ2 text is exactly 44 long, so a longer
    // one would not fit.
    std::string text = "  " + mark(l.left_on) + l.left + " ";
    if (l.right_marked)
      text += mark(l.right_on) + l.right;
    else
      text += l.right;
    WQTO1("%t", fixed(text, 79), 0, ERRMES);
    if (is_error(ERRMES)) return PERET(kRoutine);
  }
  WQDBOP(" ", "bot", B.batch, B.brief, B.sti_mode, B.sif, B.log, ERRMES);
  if (is_error(ERRMES)) PERET(kRoutine);
}

// Presets the flags, then loops over one-line selections until a blank line or an opened Command
// file, and last translates the marks into flags. An error return skips that translation.
void KMCOP(OptionFlags& O, std::string& ERRMES) {
  if (!caller_ok(O.kind, kName, ERRMES)) return;
  Menu m{O, ERRMES, {}, {}, {}, blanks(80), 0};
  const CommandLineSwitches& cl = command_line_switches();
  m.from_command_line = cl.cmf;
  O.range = 0;
  O.RQF = 0;
  O.keep_zeros_step1 = 0;
  O.KZ2 = 0;
  O.cmf = 0;
  O.cmf_unit = 0;
  O.CPU = 0;
  O.SVX = 0;
  O.reuse_pivots = 1;
  O.iterative_refinement = 1;
  // Width and length come from WQBNF1 and not from constants; both are copied to m.display, whose
  // defaults the sub-menu's deselections restore.
  WQBNF1("page width", O.page_width, ERRMES);
  if (!is_error(ERRMES)) WQBNF1("page length", O.page_length, ERRMES);
  if (is_error(ERRMES)) return PERET(kName);
  O.decimals = 6;
  m.display.default_page_width = O.page_width;
  m.display.default_page_length = O.page_length;
  m.display.default_decimals = 6;
  O.subintervals = 1;
  O.debug.assign(static_cast<std::size_t>(kDebugOptions), 0);
  O.check_on_read = "wynn";
  O.NEQ = O.NDS = O.NWR = O.NUD = O.NSM = 0;
  O.EAA = ' ';
  O.temporary_log = 1;
  O.keep_temporary_log = 0;
  O.NAS = O.NWT = O.SUI = 0;
  if (cl.sti != 0) m.basic.sti_mode = 'u';
  if (cl.log != 0 || cl.lon != 0) {
    m.basic.log = 1;
    O.temporary_log = 0;
  }
  m.basic.tlog = O.temporary_log;
  bool redraw = true, finish = false;
  while (!finish) {
    if (redraw) {
      KMDOP(O, m.basic, m.marks, ERRMES);
      if (is_error(ERRMES)) return PERET(kName);
      redraw = false;
    }
    std::string resp = blanks(70);
    if (m.from_command_line == 0) {
      WQTO("Your selection >", ERRMES);
      if (!is_error(ERRMES)) WQINCS(resp, ERRMES);
      // Lower case here is what lets apply_code compare with one spelling; "NEQ" and "neq" are the
      // same selection.
      if (!is_error(ERRMES)) KLTRCS(resp, "LOWER", ERRMES);
      if (is_error(ERRMES)) return PERET(kName);
    } else {
      // Feeds the loop the selection "cmf" without asking. With a name from the command line
      // choose_command_file returns 1 or -1, so this path goes round only once.
      store(resp, "cmf");
      m.basic.batch = 1;
      WQSREC(0);
    }
    // Tested before the general "?" case and by prefix, so "?cr" and "?crw" alike show the
    // check-on-read explanation instead of going to KMHOP.
    if (resp.rfind("?cr", 0) == 0) store(resp, "cr");
    if (is_blank(resp)) break;
    if (resp[0] == '/') {
      redraw = true;
      continue;
    }
    if (resp[0] == '?') {
      std::string code = blanks(3);
      KMHOP(O.kind, resp.substr(1), 3, code, ERRMES);
      if (is_error(ERRMES)) return PERET(kName);
      continue;
    }
    const bool on = resp[0] != '-';
    // "-neq" gives on false and code "neq"; "neqx" gives "neq" as well, since characters after the
    // third are ignored.
    const std::string code = on ? resp.substr(0, 3) : resp.substr(1, 3);
    std::string reply;
    // apply_code has already set the error and printed the trace, so none is added here.
    if (!apply_code(m, on, code, reply, finish, redraw)) return;
    if (!reply.empty()) {
      WQTO1("%t", reply, 0, ERRMES);
      if (is_error(ERRMES)) return PERET(kName);
    }
  }
  WQSBOP(m.basic.batch, m.basic.brief, ERRMES);
  if (is_error(ERRMES)) return PERET(kName);
  // Only here do the marks reach O. Several are negated: NWE 0 becomes warn_how_well 1, and M28 0
  // becomes use_ma48 1.
  O.displays_all_steps = m.display.DWS;
  O.writes_all_steps = m.display.DWS;
  O.write_order = m.display.TWC != 0 ? "col" : "row";
  O.warn_how_well = m.marks.NWE == 0 ? 1 : 0;
  O.new_page_per_coefficient = m.display.DPN == 0 ? 1 : 0;
  O.rows_1d = m.display.D1C == 0 ? 1 : 0;
  O.omit_identical_rows = m.display.DOI;
  O.no_element_labels = m.display.NEL;
  O.use_ma48 = m.marks.M28 == 0 ? 1 : 0;
  if (O.kind == "km" && m.marks.NAX != 0) {
    O.axs_name = fixed(m.new_aux_name, 128);
    O.axt_name = fixed(m.new_aux_name, 128);
  }
  O.temporary_bcv = 1;
  O.new_equations_file = 0;
}

}  // namespace novek
