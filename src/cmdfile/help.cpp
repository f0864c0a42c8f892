// Help pages of the options menu and of its DTO sub-menu.
#include <vector>

#include "cmdfile/menu.h"
#include "runctl/labelled.h"
#include "runctl/optmenu.h"
#include "runctl/runctl.h"

namespace novek {

namespace {

// Every line of a page is filled to this width. Body text is indented by ten blanks first, which
// leaves 79 - 10 = 69 characters for a line of text in the tables below.
constexpr int32_t kWidth = 79;

// One help page. The label and title go into its heading, the codes decide which requests it
// answers, and the body holds its text, one string for each line.
struct Page {
  const char* label;
  const char* title;
  // Matched exactly against the request, so they must be written in lower case and without blanks.
  // Several codes may share a page: "nud" and "neq" both lead to the page labelled N**.
  std::vector<const char*> codes;
  // An empty string leaves a blank line on the page.
  std::vector<const char*> body;
};

// Built once, on the first call, and shared by reference afterwards. The order here is the order
// in which a request for all pages shows them. An entry added here needs no other change: KMHOP
// accepts its codes and shows its page by searching this table. The entry labelled NAX is the
// exception, since KMHOP tests for that label by name.
const std::vector<Page>& menu_pages() {
  static const std::vector<Page> pages = {
      {"EAA", "Echo all activity", {"eaa"},
       {"Echoing activity means reporting all reads, formulas, sets, subsets,",
        "displays, writes, backsolves and updates as they are calculated, and",
        "how many nonzeros are in each submatrix.", "",
        "In a simulation the default is to echo only during the first step;",
        "EAA (or \"eaa = yes ;\" in the Command file) echoes during all steps.",
        "Without a simulation the default is to echo everything; deselecting",
        "EAA (or \"eaa = no ;\") means that no activity echoing is done."}},
      {"CPU", "Report CPU times", {"cpu"},
       {"CPU reports processing times (not elapsed times) for each stage of",
        "the simulation to the screen and the LOG file.",
        "It is valid only under some operating systems."}},
      {"NAX", "Name AXS/T files", {"nax"},
       {"The Auxiliary Statement and Table files are made when the program is",
        "generated. The program expects them to have its own name (suffixes",
        ".AXS and .AXT) in the current directory. NAX lets you give a",
        "different path or name for them."}},
      {"CMF", "Input from a Vantrel command file", {"cmf"},
       {"A Command file is a text file of brief commands giving the method,",
        "the number of steps, file names, the closure and the shocks. The",
        "syntax is simple and largely order-independent.", "",
        "After CMF and the name of the Command file the program runs without",
        "further input (except reads from files or the terminal)."}},
      {"N**", "Do no eq,displays,writes,assertions,updates,simulations", {"nsm", "neq", "nds", "nwr", "nud", "nas"},
       {"NEQ, NDS, NWR, NAS, NUD and NSM omit the named action: equations,",
        "displays, writes, assertions, final updates or the simulation.", "",
        "With NUD the updates at intermediate steps still happen, but the",
        "final update of the data file does not.",
        "With NEQ no equations are calculated, so no simulation can be",
        "carried out."}},
      {"NIR", "Don't do solution iterative refinement", {"nir"},
       {"Iterative refinement of the solution is the default. It improves the",
        "accuracy for little extra time and memory. NIR turns it off if the",
        "time taken is excessive."}},
      {"NRP", "Don't reuse pivots", {"nrp"},
       {"By default the pivots of the LU decomposition of the first step are",
        "saved and reused in later steps. This often speeds the solution but",
        "does not work for all models; NRP turns the reuse off."}},
      {"IZ1 and KZ2", "Zero coefficients options", {"iz1", "kz2"},
       {"Zero coefficients are entries of the Equations matrix that are zero",
        "for the current base data but may be nonzero for other data. By",
        "default they are not stored on the Equations file in step 1 (IZ1).",
        "KZ2 keeps them in steps 2, 3 etc.", "",
        "Keeping them at step 1 helps the reuse of pivots, so with more than",
        "one or two steps choosing -IZ1 may be more efficient."}},
      {"RQF", "Required figures agreement (extrap)", {"rqf"},
       {"The Extrapolation Accuracy file reports the figures of accuracy of",
        "each component of each endogenous and backsolved variable. RQF sets",
        "the figures of agreement required, which decide which results are",
        "annotated with the comments ERA and XRA."}},
      {"SVX", "Select variables on XAC file (later)", {"svx"},
       {"By default the accuracy information covers all endogenous variables",
        "plus backsolved variables. SVX lets you select the variables for",
        "which it is given."}},
      {"NWE", "Dont't warn how well equations solved", {"nwe"},
       {"Warnings are normally given when equations are not solved accurately",
        "(when the left-hand side differs from the right-hand side). NWE",
        "suppresses these warnings.", "",
        "We advise you never to suppress these messages."}},
      {"SSI", "Several subintervals; extrap after each", {"ssi"},
       {"Normally three multi-step solutions are calculated and extrapolated",
        "once, after the third. SSI splits the simulation into subintervals,",
        "each with three multi-step calculations and its own extrapolation",
        "before the next subinterval starts."}},
      {"DTO", "Display, Terminal/Text write Options", {"dto"},
       {"Selecting DTO shows a new options screen for DISPLAYs and for writes",
        "to text files or the terminal. You return to the main options menu",
        "with a Carriage-Return."}},
      {"M28", "Use MA28 routines (rather than MA48)", {"m28"},
       {"By default the programs use the newer MA48 routines to solve the",
        "linear equations rather than the older MA28 routines. M28 selects",
        "the MA28 routines."}},
      {"SUI", "Save updated formula(initial) data", {"sui"},
       {"By default the updated values of coefficients whose initial values",
        "come from a FORMULA(INITIAL) are not saved. SUI saves them in an",
        "extra updated data file, which needs the statements",
        "\"sui = yes ;\" and \"updated formula initial data = <filename> ;\"",
        "in the Command file."}},
      {"NWT", "Use Newton's method", {"nwt"},
       {"Newton's method may be useful for models whose equations are all",
        "written as levels equations in the Kelvo Input file. It should",
        "rarely if ever be used otherwise."}},
  };
  return pages;
}

// The pages KMHXO1 searches, built and ordered like those of the options menu. The two tables are
// separate: KMHOP does not find "dpw" here, and KMHXO1 does not find "eaa" in the other.
const std::vector<Page>& submenu_pages() {
  static const std::vector<Page> pages = {
      {"DPW", "Change page width of display file", {"dpw"}, {"Page width can vary from 70 to 200 characters."}},
      {"DPL", "Change page length of display file", {"dpl"},
       {"Page length can be greater than or", " equal to 20 lines."}},
      {"DDC", "Change number of figures after decimal point in displays", {"ddc"},
       {"The number of figures after the decimal point in DISPLAY files can",
        "be between 0 and 10."}},
      {"DWS", "Do displays and terminal writes at all steps", {"dws"},
       {"By default DISPLAY statements and WRITE statements to the terminal",
        "are carried out at the first step only. DWS does them at all steps;",
        "with a LOG file this helps to trace a coefficient through the steps."}},
      {"TWC", "Terminal writes in column order", {"twc"},
       {"Arrays written to the terminal are in column order instead of the",
        "default row order. Column order is the same as col_order."}},
      {"DPN", "New page in display files only if needed", {"dpn"},
       {"By default, option DPN is selected.",
        "A page break is inserted in the Display file only when needed.",
        "Deselecting DPN starts a new page for each coefficient displayed."}},
      {"D1C", "In display files, show 1-dimensional array as a column", {"d1c"},
       {"A one-dimensional array is shown as a row (across the page) by",
        "default, and as a column (down the page) with D1C."}},
      {"DOI", "In display files, omit \"identical\" row messages", {"doi"},
       {"When two or more rows of a displayed matrix are equal, the later",
        "rows are by default replaced by a message that tells how many",
        "identical rows there are. With DOI all values are shown and these",
        "messages are suppressed."}},
      {"NEL", "No element labels on ROW_ORDER or COL_ORDER text files", {"nel"},
       {"Writes to ROW_ORDER and COL_ORDER text files normally show element",
        "names (or numbers where names are not available) to mark the",
        "position of each number. NEL omits them. Only ROW_ORDER and",
        "COL_ORDER output is affected."}},
  };
  return pages;
}

// The comparison is exact, including case and length, so callers pass the code with its trailing
// blanks removed: "eaa " would match nothing.
bool has_code(const Page& p, const std::string& code) {
  for (const char* c : p.codes)
    if (code == c) return true;
  return false;
}

// Writes one page: the heading and the body indented by ten blanks.
bool write_page(const Page& p, const char* routine, std::string& ERRMES) {
  std::vector<std::string> lines(3 + p.body.size(), blanks(kWidth));
  WQBHM(p.label, p.title, kWidth, lines, ERRMES);
  if (is_error(ERRMES)) {
    // PERET is given the name of the calling routine, not of this helper. The false result tells
    // the caller to return at once, with ERRMES already set.
    PERET(routine);
    return false;
  }
  // Empty body strings are passed over because their line is blank already.
  for (std::size_t k = 0; k < p.body.size(); ++k)
    if (*p.body[k] != 0) lines[3 + k] = fixed(blanks(10) + p.body[k], kWidth);
  // The line count comes from the vector itself, so a page may grow or shrink without a change
  // here.
  WQTOAC('t', 0, static_cast<int32_t>(lines.size()), lines, 1, static_cast<int32_t>(lines.size()), ERRMES);
  if (is_error(ERRMES)) {
    PERET(routine);
    return false;
  }
  return true;
}

// Tells the user that CODE has no page. This is not an error of the caller: ERRMES is in error
// afterwards only when writing the message failed.
void not_an_option(const std::string& code, const char* routine, std::string& ERRMES) {
  WQTO1(" Either '%t' is not an option or help is not available yet.", code, 0, ERRMES);
  if (is_error(ERRMES)) PERET(routine);
}

}  // namespace

// Help for the options menu. WQIBOP reads the request and sets basic and all; with both zero, CODE
// names a single option. A single option's page is written and the routine returns, a request for
// all pages goes through the table, and a basic request skips the table and goes to WQBHOP.
void KMHOP(const std::string& KIND, const std::string& TEXT, int32_t MAXLEN, std::string& CODE,
           std::string& ERRMES) {
  static const char* kName = "KMHOP";
  int32_t basic = 0, all = 0;
  // WQIBOP is not handed an empty CODE: three blanks, the length of an option code, take its
  // place.
  if (CODE.empty()) CODE = blanks(3);
  WQIBOP(TEXT, MAXLEN, CODE, basic, all, ERRMES);
  if (is_error(ERRMES)) return PERET(kName);
  // Any KIND other than "km" hides the NAX page, both as a single request and in the run through
  // all pages.
  const bool km = KIND == "km";
  const std::string code(trim_right(CODE));
  if (all == 0 && basic == 0) {
    // These two codes have no page, but count as known so that they get past the check below and
    // can reach their own message in the page loop.
    bool known = code == "nsc" || code == "nse";
    for (const Page& p : menu_pages())
      if (has_code(p, code) && (km || code != "nax")) known = true;
    // The check comes before the loop so that an unknown code ends with a message and writes no
    // page.
    if (!known) return not_an_option(code, kName, ERRMES);
  }
  if (basic == 0) {
    for (const Page& p : menu_pages()) {
      const bool nax = std::string(p.label) == "NAX";
      if (nax && !km) continue;
      if (all != 0 || has_code(p, code)) {
        if (!write_page(p, kName, ERRMES)) return;
        // A single option is finished after its page, and WQBHOP is not called for it.
        if (all == 0) return;
        // Between the pages of a full listing WQBBM may set stop; a nonzero value ends the help
        // altogether, including the closing call of WQBHOP.
        int32_t stop = 0;
        WQBBM(stop, ERRMES);
        if (is_error(ERRMES)) return PERET(kName);
        if (stop != 0) return;
      }
      // The message hangs on the NAX entry. With KIND "km" and code "nsc", the EAA and CPU entries
      // do not match, and the third entry, NAX, brings the loop here. Removing or relabelling that
      // entry would lose the message.
      if (nax && all == 0 && (code == "nsc" || code == "nse")) {
        WQTO("\\n \\%\\% The options NSC and NSE are no longer available.", ERRMES);
        if (is_error(ERRMES)) return PERET(kName);
        // Unlike an unknown code, these two end the routine in error: the leading "E" makes the
        // caller see a failure.
        ERRMES = "E-Options NSC/NSE no longer available";
        return PERETM(kName, ERRMES);
      }
    }
  }
  // Follows a basic request directly, or the last page of a full listing that was not stopped.
  WQBHOP(CODE, all, ERRMES);
  if (is_error(ERRMES)) PERET(kName);
}

// Help for the DTO sub-menu, on the same plan as KMHOP but with its own table. There is no KIND,
// so no page is hidden, and the routine ends after the pages without calling WQBHOP.
void KMHXO1(const std::string& TEXT, int32_t MAXLEN, std::string& CODE, std::string& ERRMES) {
  static const char* kName = "KMHXO1";
  int32_t basic = 0, all = 0;
  if (CODE.empty()) CODE = blanks(3);
  WQIBOP(TEXT, MAXLEN, CODE, basic, all, ERRMES);
  if (is_error(ERRMES)) return PERET(kName);
  const std::string code(trim_right(CODE));
  // A request for all pages needs no known code, so the lookup is made only for a single one.
  if (all == 0) {
    bool known = false;
    for (const Page& p : submenu_pages())
      if (has_code(p, code)) known = true;
    if (!known) return not_an_option(code, kName, ERRMES);
  }
  for (const Page& p : submenu_pages()) {
    // For "dpl" the DPW entry is passed over here, the DPL page is written, and the return after
    // it ends the search.
    if (all == 0 && !has_code(p, code)) continue;
    if (!write_page(p, kName, ERRMES)) return;
    if (all == 0) return;
    int32_t stop = 0;
    WQBBM(stop, ERRMES);
    if (is_error(ERRMES)) return PERET(kName);
    // A nonzero stop ends the listing early without an error; ERRMES is tested first, so a failed
    // WQBBM is reported rather than taken as a stop.
    if (stop != 0) return;
  }
}

}  // namespace novek
