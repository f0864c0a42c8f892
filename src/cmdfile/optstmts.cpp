// The option statements of the Command file.
#include <algorithm>
#include <climits>
#include <cstdint>

#include "cmdfile/access.h"
#include "cmdfile/options.h"
#include "host/hostfile.h"
#include "host/stops.h"
#include "files/openers.h"
#include "files/units.h"
#include "runctl/logfiles.h"
#include "runctl/runctl.h"

namespace novek {

namespace {

// Applies the Command file's option statements by looking up one phrase at a time in the
// Command-file store and writing what is found over the menu's values in OptionFlags. KMOPCF hands
// the work to run_statements, which goes through the statements in a fixed order. The log
// statements come first, so that the echo messages of later statements already go by the new log
// setting. The statement helpers return false once the shared error string holds an error, and
// their callers return at once. Flags set before such a stop keep their new values.
constexpr const char* kName = "KMOPCF";

// For errors found here: sets the text, records it through PERETM and returns false, so that a
// caller can leave with "return own_error(...)".
bool own_error(std::string_view text, std::string& ERRMES) {
  ERRMES = std::string(text);
  PERETM(kName, ERRMES);
  return false;
}

// For errors raised inside a called routine, whose text must be kept. True means stop, the
// opposite sense to the statement helpers, so it is tested right after a call that may set ERRMES.
bool failed(std::string& ERRMES) {
  if (!is_error(ERRMES)) return false;
  PERET(kName);
  return true;
}

// The Command file's name without ".cmf" (any case), or blank.
std::string command_file_root(const std::string& name, std::string& ERRMES) {
  const int32_t len = NLFNAM(name, static_cast<int32_t>(name.size()), ERRMES);
  // More than four characters are required, so a name that is just ".cmf" counts as having no
  // root. For "run1.cmf" len is 8, the last four characters match and the root is "run1", padded
  // to 256.
  if (len > 4) {
    int32_t eq = 0;
    ICCHEQ(std::string_view(name).substr(static_cast<std::size_t>(len - 4), 4), ".cmf", eq, ERRMES);
    if (eq != 0) return fixed(std::string_view(name).substr(0, static_cast<std::size_t>(len - 4)), 256);
  }
  // The blank result is a signal: log_statements tests it to refuse "log file = yes ;", which
  // needs a root to build the name from.
  return blanks(256);
}

// The LOG-file statements "log file = ..." and "log only = ...".
bool log_statements(OptionFlags& O, Wqcm& CM, const std::string& root, std::string& E) {
  // Both statements are looked up before either is acted on, so that a file holding both is
  // refused before any LOG file is created.
  std::string both_names[2] = {blanks(256), blanks(256)};
  int32_t found[2] = {0, 0}, ival = 0;
  float rval = 0.0f;
  CMPSC("log file", 'c', 4, found[0], both_names[0], ival, rval, CM, E);
  if (failed(E)) return false;
  CMPSC("log only", 'c', 4, found[1], both_names[1], ival, rval, CM, E);
  if (failed(E)) return false;
  if (found[0] != 0 && found[1] != 0) {
    WQTO("\\n \"LOG FILE =\" and \"LOG ONLY =\" cannot both occur.", E);
    if (failed(E)) return false;
    return own_error("E-Unexpected input in non-recovery mode", E);
  }
  if (found[0] == 0 && found[1] == 0) return true;
  // From here on mode stands for the statement found: 'b' writes to log and terminal, 'l' to the
  // log only. It selects the messages and is handed to WQSLOG.
  const char mode = found[0] != 0 ? 'b' : 'l';
  std::string name = found[0] != 0 ? both_names[0] : both_names[1];
  char current = 'n';
  int32_t current_unit = 0;
  WQLOG(current, current_unit, E);
  if (failed(E)) return false;
  // An open log is acceptable only while it is the temporary one, whose lines the new file takes
  // over. With temporary_log at 0, an open log is a LOG file already chosen, and a second one is
  // an error.
  if (O.temporary_log == 0 && current != 'n') {
    WQTO1("\\n \\%\\% LOG file command invalid since a %s.", "log file is already open.", 0, E);
    if (failed(E)) return false;
    return own_error("E-Log command invalid", E);
  }
  int32_t unit = 0;
  WQUNIT("new", unit, E);
  if (failed(E)) return false;
  WQTO(mode == 'l' ? "\\n (Writing output to log file only.)" : "\\n (Writing output to log file, and also to the terminal.)",
       E);
  if (failed(E)) return false;
  // The flag is 1 when there is no root to put in. This runs before the test for "yes", so the
  // test and the file opening below both see the name after replacement.
  WQREPS("cmf", is_blank(root) ? 0 : 1, root, name, E);
  if (failed(E)) return false;
  int32_t yes = 0;
  const std::string_view given = trim_right(name);
  // Only a name of exactly three characters can be the answer yes; a longer one such as "yes1" is
  // taken as a file name.
  if (given.size() == 3) ICCHEQ(given, "yes", yes, E);
  if (yes != 0) {
    if (is_blank(root)) {
      WQTO1(mode == 'l' ? "\\n \\%\\% \"log only = yes ;\" statement not allowed\\n%s"
                        : "\\n \\%\\% \"log file = yes ;\" statement not allowed\\n%s",
            "    because Command file name does not end with \".CMF\".", 0, E);
      if (failed(E)) return false;
      return own_error("E-\"Log=yes\" problem", E);
    }
    // For a Command file "run1.cmf", "log file = yes ;" gives "run1.log".
    name = std::string(trim_right(root)) + ".log";
  }
  CMLKNM(found[0] != 0 ? "log file" : "log only", 4, name, CM, E);
  if (failed(E)) return false;
  int32_t opened = 0;
  // From the LOG file's creation until it holds the run so far and takes
  // the closing lines, a stop from outside waits: it then finds the LOG
  // file whole and no temporary log.
  host::StopHold hold;
  OPFLPN(unit, std::string(trim_right(name)), "nwk", "formatted", opened, E);
  if (failed(E)) return false;
  // A LOG file that cannot take the lines of the temporary log is one not
  // opened: the temporary log stays the run's log.
  if (opened != 0 && O.temporary_log == 1 && !WQPLOG(unit, E)) {
    if (failed(E)) return false;
    opened = 0;
  }
  if (opened == 0) return own_error("E-Unable to open log file", E);
  // With a temporary log, its lines were copied into the file above, so no header is written here.
  // Otherwise the file has nothing from this run yet and gets the header, after WQSLOG has
  // switched to it.
  if (O.temporary_log == 1) {
    O.temporary_log = 0;
    WQSLOG(1, unit, mode, E);
    if (failed(E)) return false;
  } else {
    WQSLOG(1, unit, mode, E);
    if (failed(E)) return false;
    write_log_header(unit, O.progid, E);
    if (failed(E)) return false;
  }
  O.temporary_log = 0;
  return true;
}

// CMPYN on a flag held with the opposite sense of its statement.
bool yes_no_inverse(std::string_view phrase, int32_t& flag, std::string_view yes, std::string_view no, Wqcm& CM,
                    std::string& E) {
  // Turns the flag into the statement's sense for CMPYN and back afterwards. With reuse_pivots at
  // 1, v starts at 0; "NRP = yes" makes it 1 and the flag becomes 0. If v is left alone, the flag
  // returns to its old state, any nonzero value coming back as 1. After an error the flag is
  // untouched.
  int32_t v = flag == 0 ? 1 : 0;
  CMPYN(phrase, v, yes, no, CM, E);
  if (failed(E)) return false;
  flag = v == 0 ? 1 : 0;
  return true;
}

bool yes_no(std::string_view phrase, int32_t& flag, std::string_view yes, std::string_view no, Wqcm& CM,
            std::string& E) {
  CMPYN(phrase, flag, yes, no, CM, E);
  return !failed(E);
}

// vwn is the number of the word that holds the value, with the equals sign counted: in "display
// width = 80" it is word 4. The text and real results of CMPSC are not wanted for an integer, so
// they end in local variables.
bool integer_statement(std::string_view phrase, int32_t vwn, int32_t& found, int32_t& value, Wqcm& CM,
                       std::string& E) {
  std::string text = blanks(80);
  float rval = 0.0f;
  CMPSC(phrase, 'i', vwn, found, text, value, rval, CM, E);
  return !failed(E);
}

// Works from a table: each row ties a phrase to its limits, its field in O and its two messages,
// so a further display setting of this sort needs only another row.
bool display_statements(OptionFlags& O, Wqcm& CM, std::string& E) {
  struct D {
    const char* phrase;
    int32_t low, high;
    int32_t* target;
    const char* range_message;
    const char* echo;
  };
  const D items[] = {
      {"display width =", 70, 200, &O.page_width, "\\n \\%\\% Display width must be between 70 and 200.",
       "\\n (Display file width set to %i.)"},
      {"display length =", 20, INT32_MAX, &O.page_length, "\\n \\%\\% Display length must be at least 20.",
       "\\n (Display file length set to %i.)"},
      {"display decimals =", 0, 10, &O.decimals, "\\n \\%\\% Display decimals must be between 0 and 10.",
       "\\n (%i figures after decimal place in display files.)"},
  };
  for (const D& d : items) {
    // Reset for each row, so that a value found for one phrase cannot be taken for the next.
    int32_t found = 0, value = 0;
    if (!integer_statement(d.phrase, 4, found, value, CM, E)) return false;
    if (found == 0) continue;
    // Both limits are allowed values: a width of 70 or 200 passes, 69 or 201 stops the run. The
    // field is written only after this test. Display length has INT32_MAX as its upper limit
    // because only its minimum matters.
    if (value < d.low || value > d.high) {
      WQTO(d.range_message, E);
      if (failed(E)) return false;
      return own_error("E-Unexpected input in non-recovery mode", E);
    }
    *d.target = value;
    WQTO1(d.echo, " ", value, E);
    if (failed(E)) return false;
  }
  return true;
}

// letters lists the accepted answers by their first letter, and vwn has the same meaning as in
// integer_statement.
bool choice(std::string_view phrase, int32_t vwn, std::string_view letters, int32_t& found, char& letter, Wqcm& CM,
            std::string& E) {
  CMPSOC(phrase, vwn, letters, found, letter, CM, E);
  return !failed(E);
}

// Positions 0 to 2 of the code stand for sets, elements and coefficients, and position 3 for the
// exact check. The three parts can be set together by "all" or one by one, but not both ways;
// "exact" may go with either.
bool check_on_read(OptionFlags& O, Wqcm& CM, std::string& E) {
  std::string& code = O.check_on_read;
  // The positions are indexed directly below, so the string must have four characters.
  code.resize(4, 'n');
  int32_t found = 0;
  char letter = ' ';
  if (!choice("check-on-read exact =", 4, "ywn", found, letter, CM, E)) return false;
  if (found != 0) {
    // The exact check knows only yes and no. The letter 'w' is still among the accepted answers,
    // so that it gets this message of its own.
    if (letter == 'w') {
      WQTO1("\\n \\%\\% The statement \"check-on-read exact = warn ;\" %s.", "is not allowed", 0, E);
      if (failed(E)) return false;
      return own_error("E-Unexpected check-on-read statement", E);
    }
    code[3] = letter;
  }
  if (!choice("check-on-read all =", 4, "ywn", found, letter, CM, E)) return false;
  if (found != 0) {
    code[0] = code[1] = code[2] = letter;
    int32_t k = 0;
    // Asked after "exact" and "all" have been looked up; a nonzero k is taken to mean that a
    // statement for a single part is present as well, which would contradict "all".
    CMGNCK("check-on-read", k, CM, E);
    if (failed(E)) return false;
    if (k != 0) {
      WQTO1("\\n \\%\\% Since is a \"check-on-read all\" statement,\\n%s",
            "  cannot have any \"check-on-read coeff|sets|elem\" ones.", 0, E);
      if (failed(E)) return false;
      return own_error("E:Check-on-read problem", E);
    }
  } else {
    const std::pair<const char*, std::size_t> parts[] = {
        {"check-on-read sets =", 0}, {"check-on-read elements =", 1}, {"check-on-read coefficients =", 2}};
    for (const auto& [phrase, at] : parts) {
      if (!choice(phrase, 4, "ywn", found, letter, CM, E)) return false;
      // A part without a statement keeps the letter it had.
      if (found != 0) code[at] = letter;
    }
  }
  // Turns the answer yes into the code letter for fatal; position 3 is left out because there 'y'
  // is the proper letter. The preset "wynn" becomes "wfnn" even without statements, and
  // "check-on-read all = yes ;" gives "yyyn", then "fffn".
  for (std::size_t i = 0; i < 3; ++i)
    if (code[i] == 'y') code[i] = 'f';
  return true;
}

// Without the statement nothing is called, so the setting held behind WQDPHS stays as it was. Both
// 'd' and 'k' are fatal and differ in what becomes of a new file; 'w' and 'i' let the run go on.
bool duplicate_headers(Wqcm& CM, std::string& E) {
  int32_t found = 0;
  char letter = ' ';
  if (!choice("duplicate headers =", 4, "dkwi", found, letter, CM, E)) return false;
  if (found == 0) return true;
  WQDPHS("s", letter, ' ', 0, E);
  if (failed(E)) return false;
  const char* fatal = "(Duplicate headers on any file are a fatal error.\\n%s";
  const char* not_fatal = "(Duplicate headers on any file are not a fatal error.\\n%s";
  switch (letter) {
    case 'd':
      WQTO1(fatal, " A new file with them will be DELETED.)", 0, E);
      break;
    case 'k':
      WQTO1(fatal, " A new file with them will be KEPT.)", 0, E);
      break;
    case 'w':
      WQTO1(not_fatal, " A warning only will be issued.)", 0, E);
      break;
    // Of the accepted letters "dkwi" only 'i' is left for this branch.
    default:
      WQTO1(not_fatal, " They will be ignored - not even a warning  will be issued.)", 0, E);
      break;
  }
  return !failed(E);
}

bool run_statements(OptionFlags& O, Wqcm& CM, std::string& E) {
  // Only the two known program kinds may come here; any other value is a fault in the calling
  // program, hence WQPGER.
  if (O.kind != "km" && O.kind != "rx") {
    WQPGER(0);
    return own_error("E-Unexpected CALLER", E);
  }
  const std::string root = command_file_root(O.cmf_name, E);
  if (!log_statements(O, CM, root, E)) return false;
  // The statement is phrased positively while NSM is a negative flag, so the inverse helper is
  // used: "simulation = yes ;" gives NSM 0.
  if (!yes_no_inverse("simulation", O.NSM, "Doing a simulation", "Not doing a simulation", CM, E)) return false;
  if (!yes_no_inverse("NIR", O.iterative_refinement, "Not doing iterative refinement of solutions",
                      "Doing iterative refinement of solutions", CM, E))
    return false;
  if (!yes_no("CPU", O.CPU, "Reporting CPU times", "Not reporting CPU times", CM, E)) return false;
  {
    // The value of these statements is not examined; the presence of either one stops the run.
    std::string text = blanks(80);
    int32_t found_nsc = 0, found_nse = 0, ival = 0;
    float rval = 0.0f;
    CMPSC("nsc =", 'c', 3, found_nsc, text, ival, rval, CM, E);
    if (failed(E)) return false;
    CMPSC("nse =", 'c', 3, found_nse, text, ival, rval, CM, E);
    if (failed(E)) return false;
    if (found_nsc != 0 || found_nse != 0) {
      WQTO2("\\n \\%\\% The statements \"NSC = yes|no ;\" and %t", "\\n  are no longer available.",
            "\"NSE = yes|no ;\"", " ", 0, 0, E);
      if (failed(E)) return false;
      return own_error("E-NSC/NSE statements no longer available", E);
    }
  }
  {
    int32_t found = 0;
    // Starts from the present setting, and O.EAA is written only when the statement is found, so '
    // ' (not chosen) survives its absence.
    char letter = O.EAA;
    if (!choice("EAA", 3, "yn", found, letter, CM, E)) return false;
    if (found != 0) {
      O.EAA = letter;
      WQTO(letter == 'y' ? "\\n (Echoing all activity.)" : "\\n (Not echoing all activity.)", E);
      if (failed(E)) return false;
    }
  }
  // The first message belongs to the statement's yes, not to a flag of 1: "NRP = yes ;" goes with
  // "Not reusing pivots" and leaves reuse_pivots at 0. The same holds for the other inverse calls.
  if (!yes_no_inverse("NRP", O.reuse_pivots, "Not reusing pivots", "Reusing pivots", CM, E)) return false;
  if (!yes_no_inverse("NWE", O.warn_how_well, "Not warning how well equations are solved",
                      "Warning how well equations are solved", CM, E))
    return false;
  if (!yes_no_inverse("IZ1", O.keep_zeros_step1, "Ignoring zero coefficients on step 1",
                      "Not ignoring zero coefficients on step 1", CM, E))
    return false;
  if (!yes_no("KZ2", O.KZ2, "Keeping zero coefficients on steps 2,3 etc",
              "Not keeping zero coefficients on steps 2,3 etc", CM, E))
    return false;
  if (!yes_no("DWS", O.writes_all_steps, "Doing displays and writes to terminal at all steps",
              "Not doing displays and writes to terminal at all steps", CM, E))
    return false;
  // DWS governs displays and writes together. The copy is made whether or not the statement
  // occurs, so the display flag takes the write flag's value here in either case.
  O.displays_all_steps = O.writes_all_steps;
  {
    // The order is kept as a word, so it is passed through CMPYN as 0 or 1 and turned back.
    // Anything other than "col" ends as "row".
    int32_t col = O.write_order == "col" ? 1 : 0;
    if (!yes_no("TWC", col, "Writes to the terminal will be in column order",
                "Writes to the terminal will be in row order", CM, E))
      return false;
    O.write_order = col == 1 ? "col" : "row";
  }
  if (!yes_no("NEQ", O.NEQ, "Doing no equations", "Doing equations", CM, E)) return false;
  if (!yes_no("NDS", O.NDS, "Doing no displays", "Doing displays", CM, E)) return false;
  if (!yes_no("NWR", O.NWR, "Doing no writes", "Doing writes", CM, E)) return false;
  if (!yes_no("NUD", O.NUD, "Not doing the final updates", "Doing the final updates", CM, E)) return false;
  if (!yes_no("NAS", O.NAS, "Doing no assertions", "Doing assertions", CM, E)) return false;
  {
    int32_t found = 0;
    char letter = ' ';
    if (!choice("assertions =", 3, "ywn", found, letter, CM, E)) return false;
    // Must follow the NAS statement, since it either builds on NAS or overrules it. Without
    // "assertions =", NAS 0 gives 'y' and any other value 'n'. With it, NAS is set to agree: "NAS
    // = yes ;" together with "assertions = warn ;" ends as mode 'w' and NAS 0.
    if (found == 0) {
      O.assertion_mode = O.NAS == 0 ? 'y' : 'n';
    } else {
      O.assertion_mode = letter;
      O.NAS = letter == 'n' ? 1 : 0;
      WQTO(letter == 'y'   ? "(Assertion failures will be treated as fatal.)"
           : letter == 'w' ? "(Will only warn about assertion failures.)"
                           : "(Will ignore any assertion failures.)",
           E);
      if (failed(E)) return false;
    }
  }
  {
    int32_t found = 0, value = 0;
    if (!integer_statement("RQF =", 3, found, value, CM, E)) return false;
    if (found != 0) {
      O.RQF = value;
      WQTO1("\\n (Requiring %i figures accuracy.)", " ", value, E);
      if (failed(E)) return false;
    }
  }
  if (!display_statements(O, CM, E)) return false;
  if (!yes_no_inverse("DPN", O.new_page_per_coefficient, "New page will be started on display file only when needed",
                      "New page will be started on display file for each coefficient", CM, E))
    return false;
  if (!yes_no_inverse("D1C", O.rows_1d, "Will display 1-dimensional arrays as columns",
                      "Will display 1-dimensional arrays as rows", CM, E))
    return false;
  if (!yes_no("DOI", O.omit_identical_rows, "\"Identical\" row messages will be suppressed in displays",
              "\"Identical\" row messages will be shown in displays", CM, E))
    return false;
  if (!yes_no("NEL", O.no_element_labels, "No element labels will be written on text files",
              "Element labels will be written on text files", CM, E))
    return false;
  if (!yes_no_inverse("M28", O.use_ma48, "Using MA28 routines (rather than MA48)",
                      "Using MA48 routines (rather than MA28)", CM, E))
    return false;
  if (!yes_no("NWT", O.NWT, "Using Newtons method", "Not using Newtons method", CM, E)) return false;
  if (!yes_no("SUI", O.SUI, "Saving updated formula(initial) data", "Not saving updated formula(initial) data", CM,
              E))
    return false;
  {
    int32_t found = 0;
    // found is not looked at for these two. The fields themselves are passed, so the presets stay
    // in force as long as the lookup leaves the letter alone when there is no statement.
    if (!choice("SSL", 3, "aln", found, O.SSL, CM, E)) return false;
    if (!choice("SUP", 3, "aln", found, O.SUP, CM, E)) return false;
  }
  if (!yes_no("Statements to shock variable with none exogenous are ok", O.none_exogenous_ok,
              "\"Shock <x> = select from ..\" ok even if <x> has none exogenous",
              "\"Shock <x> = select from ..\" not ok if <x> has none exogenous", CM, E))
    return false;
  if (!yes_no("levels results", O.levels_results, "Will put levels results on Solution file",
              "Will not put levels results on Solution file", CM, E))
    return false;
  {
    int32_t ival = 0;
    float rval = 0.0f;
    // Blanked first, so that no earlier name is left when the statement is absent. CMPSC puts its
    // found mark straight into closure_info, which thereby serves as the switch for the file.
    O.closure_info_name = blanks(128);
    CMPSC("closure information file =", 'c', 5, O.closure_info, O.closure_info_name, ival, rval, CM, E);
    if (failed(E)) return false;
    // The name is processed only when one was given; the error test after it covers both cases.
    // The SVI file below is handled in the same way.
    if (O.closure_info != 0) CMLKNM("closure information file =", 5, O.closure_info_name, CM, E);
    if (failed(E)) return false;
    O.svi_name = blanks(128);
    CMPSC("SVI file =", 'c', 4, O.WRSVI, O.svi_name, ival, rval, CM, E);
    if (failed(E)) return false;
    if (O.WRSVI != 0) CMLKNM("SVI file =", 4, O.svi_name, CM, E);
    if (failed(E)) return false;
  }
  if (!check_on_read(O, CM, E)) return false;
  if (!duplicate_headers(CM, E)) return false;
  if (!yes_no("randomize", O.randomize, "Randomizing at the start", "Not randomizing at the start", CM, E))
    return false;
  {
    int32_t found = 0;
    char letter = ' ';
    if (!choice("set elements read style =", 6, "kf", found, letter, CM, E)) return false;
    // Without the statement SERKEL keeps its preset and no message is written.
    if (found != 0) {
      O.SERKEL = letter == 'k' ? 1 : 0;
      WQTO(letter == 'k' ? "(Will check set elements read using KELVO style syntax.)"
                         : "(Will check set elements read using flexible style syntax.)",
           E);
      if (failed(E)) return false;
    }
  }
  return true;
}

}  // namespace

// The bool result can be dropped because a failure is also held in ERRMES, which the caller has to
// test.
void KMOPCF(OptionFlags& OPT, Wqcm& CM, std::string& ERRMES) { run_statements(OPT, CM, ERRMES); }

}  // namespace novek
