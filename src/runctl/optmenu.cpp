/*
 * Shows the basic-options menu and its help, and reads the list of DEBUG options. WQDBOP prints
 * the top or bottom half of the menu from the flags it is given. A help request enters at WQHOP,
 * which has WQIBOP turn the text into a code or a wish for all help, and WQBHOP then prints the
 * matching pages with a heading from WQBHM and a pause from WQBBM between them. WQDBSL stands
 * apart from the menu and fills a list of 0 and 1 flags. The fixed help texts are the only data
 * shared between calls.
 */
#include "runctl/optmenu.h"

#include <algorithm>
#include <string>

#include "runctl/answers.h"
#include "runctl/errors.h"
#include "runctl/labelled.h"
#include "runctl/messages.h"
#include "runctl/runcontrol.h"
#include "runctl/text.h"
#include "runctl/textutil.h"

namespace novek {

namespace {

// One help text: code, title and its lines; an empty entry is an empty
// line, kPointer the two lines pointing to the user documentation.
constexpr const char* kPointer = "\x01";

// The code is in upper case because WQBHOP converts the wanted code before comparing. A page has
// 24 lines and the heading takes 3, so the lines may fill 21 at most, with kPointer counting as
// two. The longest text, LOG, has 13 lines and the pointer: 3 + 13 + 2 = 18.
struct HelpText {
  const char* code;
  const char* title;
  std::vector<std::string> lines;
};

const std::vector<HelpText>& help_texts() {
  static const std::vector<HelpText> texts = {
      {"BAT",
       "Run in batch",
       {" If you are running in any mode where it is not possible to",
        " make corrections to invalid input, choose option BAT.",
        "",
        " After encountering invalid input, the program will give an ",
        " error message and then stop.",
        "",
        " If you select option STI, SIF or ASI then BAT is selected",
        " as well.",
        "",
        kPointer,
        ""}},
      {"BPR",
       "Brief Prompts",
       {" With option BPR, the amount of screen output is reduced in",
        " some places within the program.",
        " For example, this affects prompts where sets of variables ",
        " are being chosen. If you are familiar with this program",
        " and do not need full prompts, select option BPR.",
        "",
        kPointer}},
      {"LOG",
       "Output to a log file",
       {" If you choose the option LOG, you will be asked",
        " the name of the LOG file to be created.",
        "",
        " The program will record in the  LOG file all output",
        " to the screen.",
        "",
        " If you are running the program interactively, output will ",
        " go to both the log file and the screen.",
        "",
        " If you are running the program from a Stored-input file,",
        " you can choose whether or not there is screen output as",
        " well as to the log file.",
        "",
        kPointer}},
      {"STI",
       "Take inputs from a Stored-input file",
       {" The program takes all its inputs from a Stored-input",
        " file. This is a text file containing input responses in",
        " just the order and format that they would be given if the",
        " program was running interactively.",
        "",
        " The program will run to completion (provided the data",
        " on the file are correct) and only returns control to the",
        " terminal once it has finished running.",
        "",
        kPointer}},
      {"SIF",
       "Store inputs on a file",
       {" The program stores all your terminal inputs on a text file",
        " called a Stored-input file. You will be asked for the name",
        " of this newly created file.",
        "",
        " To rerun the program with the same inputs, choose option STI.",
        " You can also edit the file before using it to change some",
        " of your inputs.",
        " Adding comments (starting with !) after your responses",
        " helps you read and edit the Stored-input file later.",
        "",
        kPointer}},
      {"ASI",
       "Add to a Stored-Input file",
       {" A Stored-input file is a text file containing input",
        " responses normally given to a program from the terminal.",
        "",
        " If you choose ASI and give the name of an incomplete",
        " Stored-input file,the program takes its inputs from this",
        " file. When the program comes to  the end of this file, it",
        " transfers control to you so you can continue running the ",
        " program interactively.",
        "",
        " Your responses will be added to the end of the Stored-input",
        " file to create a complete new file.",
        "",
        kPointer}},
  };
  return texts;
}

// Help lines are indented by 10, which leaves 69 characters for the text, its own leading blank
// included.
constexpr int32_t kHelpWidth = 79;
constexpr int32_t kHelpLines = 24;

}  // namespace

void WQDBOP(const std::string& FAMILY, const std::string& PART, int32_t BATCH, int32_t BRIEF,
            char STIMODE, int32_t SIF, int32_t LOG, std::string& ERRMES) {
  static const char* kName = "WQDBOP";
  // Both results are three characters wide, so the columns of the menu stay aligned whether or not
  // an option is in effect.
  auto mark = [](bool on) { return std::string(on ? "-->" : "   "); };
  const std::string_view part = trim_right(PART);
  if (part == "top") {
    // The rule is 60 characters, given as two pieces of 49 and 11.
    WQTO2("\\n\\n %s%s", "\\x", std::string(49, '+'), std::string(11, '+'), 0, 0, ERRMES);
    if (is_error(ERRMES)) return PERET(kName);
    WQTO2("\\n\\n%s%s OPTIONS", "\\x", blanks(19), FAMILY, 0, 0, ERRMES);
    if (is_error(ERRMES)) return PERET(kName);
    WQTO1("%s ( --> indicates those in effect )", blanks(13), 0, ERRMES);
    if (is_error(ERRMES)) return PERET(kName);
    // STI and ASI are both marked from STIMODE, 'u' for one and 'a' for the other, so the two
    // arrows cannot appear together.
    WQTO2("\\n  %s BAT Run in batch         ", " %s STI Take inputs from a Stored-input file",
          mark(BATCH), mark(STIMODE == 'u'), 0, 0, ERRMES);
    if (is_error(ERRMES)) return PERET(kName);
    WQTO2("  %s BPR Brief prompts        ", " %s SIF Store inputs on a file", mark(BRIEF),
          mark(SIF), 0, 0, ERRMES);
    if (is_error(ERRMES)) return PERET(kName);
    WQTO2("  %s LOG Output to log file   ", " %s ASI Add to incomplete Stored-input file",
          mark(LOG), mark(STIMODE == 'a'), 0, 0, ERRMES);
    if (is_error(ERRMES)) return PERET(kName);
    return;
  }
  if (part == "bot") {
    WQTO1("\\n Select an option   :  <opt>%s", "      Deselect an option      : -<opt>", 0, ERRMES);
    if (is_error(ERRMES)) return PERET(kName);
    WQTO1(" Help for an option : ?<opt>%s", "      Help on all options     : ??", 0, ERRMES);
    if (is_error(ERRMES)) return PERET(kName);
    WQTO1(" Redisplay options  : /%s\\n", "           Finish option selection : Carriage return",
          0, ERRMES);
    if (is_error(ERRMES)) return PERET(kName);
    return;
  }
  // A PART other than "top" or "bot" is a mistake in the calling code, not in the user's input,
  // and is reported as an error.
  ERRMES = "E-Unexpected PART";
  WQPGER(0);
  PERETM(kName, ERRMES);
}

void WQIBOP(const std::string& TEXT, int32_t MAXLEN, std::string& CODE, int32_t& MENUCODE,
            int32_t& ALL, std::string& ERRMES) {
  static const char* kName = "WQIBOP";
  MENUCODE = 0;
  ALL = 0;
  // An empty TEXT becomes a blank line of 70 characters, so the loop below treats a bare "?" from
  // the menu and no text at all alike and asks until something is typed.
  std::string text = TEXT.empty() ? blanks(70) : TEXT;
  while (is_blank(text)) {
    WQTO("Please enter help option", ERRMES);
    if (is_error(ERRMES)) return PERET(kName);
    WQINCS(text, ERRMES);
    if (is_error(ERRMES)) return PERET(kName);
  }
  int32_t found = 0, first = 0, last = 0;
  // The loop above ends only with a text that is not blank, so there is a first word and found
  // needs no test.
  WQGNWL(text, 1, found, first, last, ERRMES);
  if (is_error(ERRMES)) return PERET(kName);
  const std::string word =
      text.substr(static_cast<size_t>(first - 1), static_cast<size_t>(last - first + 1));
  if (word == "?") {
    ALL = 1;
    store(CODE, "?");
    return;
  }
  // Cuts the word to MAXLEN characters, with a negative length taken as 0. With MAXLEN 3,
  // "logfile" becomes "log" and is found below.
  const std::string code = word.substr(0, static_cast<size_t>(std::max<int32_t>(MAXLEN, 0)));
  if (CODE.empty()) CODE = blanks(3);
  store(CODE, code);
  // The comparison is in lower case, which WQCBOP has seen to before asking for help. An option
  // such as "rpt" is valid but has no help text, so MENUCODE stays 0.
  for (const char* c : {"bat", "bpr", "log", "sti", "sif", "asi"})
    if (code == c) MENUCODE = 1;
}

void WQHOP(const std::string& TEXT, int32_t MAXLEN, std::string& CODE, std::string& ERRMES) {
  static const char* kName = "WQHOP";
  int32_t menu = 0, all = 0;
  WQIBOP(TEXT, MAXLEN, CODE, menu, all, ERRMES);
  if (is_error(ERRMES)) return PERET(kName);
  // Not an error: the user is told and goes back to the menu, since a mistyped help request should
  // not end the run.
  if (!menu && !all) {
    WQTO1(" Either '%t' is not an option or no help is available yet.", CODE, 0, ERRMES);
    if (is_error(ERRMES)) PERET(kName);
    return;
  }
  WQBHOP(CODE, all, ERRMES);
  if (is_error(ERRMES)) PERET(kName);
}

// Fills the first three lines of a page: a blank one, a rule of '=' with the code and title set
// into it, and another blank one. The caller's own lines start at index 3.
void WQBHM(const std::string& CODE, const std::string& TITLE, int32_t WIDTH,
           std::vector<std::string>& LINES, std::string& ERRMES) {
  static const char* kName = "WQBHM";
  // The rule is built from WIDTH - 2 signs between two blanks and three entries of LINES are
  // written, so smaller values cannot be served.
  if (WIDTH < 3 || LINES.size() < 3) {
    ERRMES = "E-Unexpected WIDTH";
    WQPGER(0);
    PERETM(kName, ERRMES);
    return;
  }
  const size_t w = static_cast<size_t>(WIDTH);
  LINES[0] = blanks(w);
  LINES[2] = blanks(w);
  std::string rule = " " + std::string(w - 2, '=') + " ";
  const std::string code(trim_right(CODE)), title(trim_right(TITLE));
  const std::string heading = " " + code + "  " + title + " ";
  // The heading adds 4 characters to code and title and starts at index 15, so this test means it
  // fits with the last column left blank. For BPR, 3 + 13 + 19 = 35 is below 79 and the heading
  // covers indices 15 to 34. Passing the test also means WIDTH is at least 20, so w - 15 cannot
  // wrap round.
  if (static_cast<int32_t>(code.size() + title.size()) + 19 < WIDTH) {
    rule.replace(15, std::min(heading.size(), w - 15), heading.substr(0, w - 15));
  } else {
    // A longer title starts after just four signs and the line is brought to the full width.
    rule = fixed(" " + std::string(4, '=') + heading, w);
  }
  LINES[1] = rule;
}

void WQBBM(int32_t& STOP, std::string& ERRMES) {
  static const char* kName = "WQBBM";
  WQTO2("\\n ======================================", "=======================================\\n",
        " ", " ", 0, 0, ERRMES);
  if (is_error(ERRMES)) return PERET(kName);
  WQTO2(" Enter <Carriage Return> to continue HELP information, or",
        "\\n any other key to stop HELP information.", " ", " ", 0, 0, ERRMES);
  if (is_error(ERRMES)) return PERET(kName);
  std::string ans = " ";
  WQINCS(ans, ERRMES);
  if (is_error(ERRMES)) return PERET(kName);
  // Only a blank answer goes on to the next page; any other character stops the help.
  STOP = is_blank(ans) ? 0 : 1;
}

void WQBHOP(const std::string& CODE, int32_t ALL, std::string& ERRMES) {
  static const char* kName = "WQBHOP";
  const auto& texts = help_texts();
  std::string code(trim_right(CODE));
  KLTRCS(code, "UPPER", ERRMES);
  if (is_error(ERRMES)) return PERET(kName);
  const size_t n = texts.size();
  for (size_t t = 0; t < n; ++t) {
    const HelpText& h = texts[t];
    // With ALL set the code is not looked at, so the "?" that WQIBOP stored in it does no harm.
    if (!ALL && code != h.code) continue;
    // Each page starts from blank lines, so nothing of a longer page before it remains.
    std::vector<std::string> lines(kHelpLines, blanks(kHelpWidth));
    WQBHM(h.code, h.title, kHelpWidth, lines, ERRMES);
    if (is_error(ERRMES)) return PERET(kName);
    // Next free line, after the three heading lines. At the end it is also the number of lines
    // used, and so the last line to print when counting from 1.
    size_t k = 3;
    for (const std::string& l : h.lines) {
      if (l == kPointer) {
        lines[k++] = fixed(std::string(10, ' ') + " The section on basic options in the Vantrel", kHelpWidth);
        lines[k++] = fixed(std::string(10, ' ') + " user documentation describes this option.", kHelpWidth);
      } else {
        lines[k++] = fixed(std::string(10, ' ') + l, kHelpWidth);
      }
    }
    WQTOAC('t', 0, kHelpLines, lines, 1, static_cast<int32_t>(k), ERRMES);
    if (is_error(ERRMES)) return PERET(kName);
    if (!ALL) break;
    // No question after the last page, as there is nothing left to continue with. Stopping early
    // still leads to the closing line below.
    if (t + 1 < n) {
      int32_t stop = 0;
      WQBBM(stop, ERRMES);
      if (is_error(ERRMES)) return PERET(kName);
      if (stop) break;
    }
  }
  WQTO("\\n End of help - Returned to main menu\\n", ERRMES);
  if (is_error(ERRMES)) PERET(kName);
}

// Option k is kept in LIST[k - 1] as 1 when chosen and 0 when not. The caller provides at least N
// entries; a shorter list is refused before anything is written.
void WQDBSL(int32_t N, std::vector<int32_t>& LIST, std::string& ERRMES) {
  static const char* kName = "WQDBSL";
  if (N < 0 || static_cast<size_t>(N) > LIST.size()) {
    ERRMES = "E-Unexpected list size";
    WQPGER(0);
    PERETM(kName, ERRMES);
    return;
  }
  WQTO("\\n Setting DEBUG options", ERRMES);
  if (is_error(ERRMES)) return PERET(kName);
  // Clears the first N entries only. It comes before the questions, so answering 0 leaves all N
  // options off.
  std::fill(LIST.begin(), LIST.begin() + N, 0);
  WQTO("\\n Enter the total number of DEBUG options:", ERRMES);
  if (is_error(ERRMES)) return PERET(kName);
  int32_t count = 0;
  // The count is limited to N and also to 100, the size of the array that takes the numbers below.
  WQBET(0, std::min<int32_t>(N, 100), count, ERRMES);
  if (is_error(ERRMES)) return PERET(kName);
  if (count == 0) return;
  WQTO("\\n Enter the list of DEBUG numbers:", ERRMES);
  if (is_error(ERRMES)) return PERET(kName);
  std::vector<int32_t> nums(100, 0);
  WQINIA(100, nums, 1, count, 1, ERRMES);
  if (is_error(ERRMES)) return PERET(kName);
  for (int32_t i = 0; i < count; ++i) {
    const int32_t k = nums[static_cast<size_t>(i)];
    // With N = 20 and the answers 3 and 25, LIST[2] becomes 1 and 25 is reported as invalid. A
    // number given twice sets the same entry again.
    if (k >= 1 && k <= N) {
      LIST[static_cast<size_t>(k - 1)] = 1;
      continue;
    }
    WQTO2(" DEBUG option number %i is %s", "\\x", "invalid and has been ignored.", " ", k, 0, ERRMES);
    if (is_error(ERRMES)) return PERET(kName);
    int32_t rec = 1;
    WQREC(rec, ERRMES);
    if (is_error(ERRMES)) return PERET(kName);
    // While recovery is on, an invalid number is skipped and the rest are still used. Otherwise it
    // ends the call with an error, and the entries set so far keep their 1.
    if (!rec) {
      ERRMES = "E-Unexpected input in non-recovery mode";
      PERETM(kName, ERRMES);
      return;
    }
  }
}

}  // namespace novek
