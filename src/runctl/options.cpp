/*
 * Turns the command line and the answers typed at the menu into the run's basic options. WQPCML
 * checks the command line and splits it into switch values. WQCBOP then works from the shared
 * switch record, LOG before Stored-input, and passes switches and menu choices as three-letter
 * codes to WQPBOP, which asks for files, opens them and updates the option flags and the units
 * kept in g_units. Once the choices end, WQSBOP carries the batch and brief flags on and the
 * temporary log is handed over. Errors travel back in ERRMES, which is tested before going on.
 */
#include "runctl/options.h"

#include <cctype>
#include <filesystem>
#include <optional>

#include "host/hostfile.h"
#include "host/stops.h"
#include "host/staging.h"
#include <string>
#include <system_error>

#include "host/environment.h"
#include "runctl/answers.h"
#include "runctl/errors.h"
#include "runctl/fileservices.h"
#include "runctl/logfiles.h"
#include "runctl/messages.h"
#include "runctl/names.h"
#include "runctl/optmenu.h"
#include "runctl/runcontrol.h"
#include "runctl/text.h"
#include "runctl/textfile.h"
#include "runctl/textutil.h"

namespace novek {

namespace {

constexpr size_t kNameLength = 256;
// Longest joined command line accepted: 1024 characters pass, 1025 are refused by WQPCML.
constexpr size_t kLineLength = 1024;
constexpr const char* kNonRecovery = "E-Unexpected input in non-recovery mode";


// Whether two names lead to the same file (the second need not exist).
bool same_file(const std::string& a, const std::string& b) {
  namespace fs = std::filesystem;
  // The error_code overloads keep a file system failure from throwing. When both files exist they
  // are compared as files, not as spellings, so two links to one file count as the same.
  std::error_code e1, e2;
  if (fs::exists(a, e1) && fs::exists(b, e2)) {
    std::error_code e;
    return fs::equivalent(a, b, e);
  }
  // With one file missing there is nothing to compare but the paths. Both are made absolute and
  // normalised first, so "./a.log" and "a.log" come out equal. A path that cannot be resolved
  // gives false.
  const fs::path pa = fs::weakly_canonical(fs::absolute(a, e1), e1);
  const fs::path pb = fs::weakly_canonical(fs::absolute(b, e2), e2);
  return !e1 && !e2 && pa == pb;
}

// The units and the LOG mode that the basic options keep for the whole run.
struct OptionUnits {
  int32_t sif = 0;
  int32_t log = 0;
  int32_t sti = 0;
  // 'b' is terminal and LOG file, 'l' the LOG file alone.
  char log_mode = 'b';
};
// Outlives a single WQPBOP call: the "sti" option needs the LOG unit and mode that an earlier
// "log" option left here.
OptionUnits g_units;

}  // namespace

CommandLineSwitches& command_line_switches() {
  // The initialisers follow the field order log, lon, log_name, sti, sti_name, cmf, cmf_name; a
  // new field must be given its place here too. The caller gets a reference, and WQPBOP uses it to
  // write back file names typed at a prompt.
  static CommandLineSwitches s{0, 0, blanks(kNameLength), 0, blanks(kNameLength), 0,
                               blanks(kNameLength)};
  return s;
}

namespace {
// The command line after the program name, arguments separated by one
// blank; an argument holding blanks or tabulators is put between double
// quotes so that it stays one file name.
std::string joined_command_line() {
  std::string all;
  for (const std::string& a : host::command_line()) {
    if (!all.empty()) all += ' ';
    // An argument that already holds a double quote is left as it is, since a second pair around
    // it would no longer enclose one name. For example the arguments -log and "my run.log" are
    // joined as -log, a blank, and the name between quotes.
    if (a.find_first_of(" \t") != std::string::npos && a.find('"') == std::string::npos)
      all += '"' + a + '"';
    else
      all += a;
  }
  return all;
}
}  // namespace

void WQCML(std::string& LINE, std::string& /*ERRMES*/) {
  // Only an empty LINE is given a size here. A shorter line from the caller keeps its length,
  // which is why WQPCML compares the full joined length with its limit before it calls.
  if (LINE.empty()) LINE = blanks(kLineLength);
  store(LINE, joined_command_line());
}

void WQPCML(const std::string& PRNAME, int32_t& LOG, int32_t& LON, std::string& LOGNAME,
            int32_t& STI, std::string& STINAME, int32_t& CMF, std::string& CMFNAME,
            std::string& ERRMES) {
  static const char* kName = "WQPCML";
  // Cleared first because the parse reads these flags back to find repeated and clashing keys.
  LOG = LON = STI = CMF = 0;
  LOGNAME = blanks(kNameLength);
  STINAME = blanks(kNameLength);
  CMFNAME = blanks(kNameLength);
  bool los = false;
  // A command line cut to the line's length could cut a file name.
  if (joined_command_line().size() > kLineLength) {
    WQTO1("\\n \\%\\% The command line is longer than %i characters.", " ",
          static_cast<int32_t>(kLineLength), ERRMES);
    if (is_error(ERRMES)) return PERET(kName);
    ERRMES = "E-Command line too long";
    PERETM(kName, ERRMES);
    return;
  }
  std::string line = blanks(kLineLength);
  WQCML(line, ERRMES);
  if (is_error(ERRMES)) return PERET(kName);
  // Sets the error and reports it, but does not leave WQPCML; each use is therefore written as a
  // return.
  auto fail = [&](const char* text) {
    ERRMES = text;
    PERETM(kName, ERRMES);
  };
  if (!is_blank(line)) {
    // Positions count from 1 and both ends are included, hence the first - 1 and last - first + 1
    // in the substrings. In "-sti run.inp" the key is 1 to 4, the search goes on from 5, and the
    // name is 6 to 12.
    int32_t pos = 1;
    for (;;) {
      int32_t found = 0, first = 0, last = 0;
      WQGNWL(line, pos, found, first, last, ERRMES);
      if (is_error(ERRMES)) return PERET(kName);
      if (!found) break;
      std::string word = line.substr(static_cast<size_t>(first - 1), static_cast<size_t>(last - first + 1));
      KLTRCS(word, "LOWER", ERRMES);
      if (is_error(ERRMES)) return PERET(kName);
      std::string key;
      // Only a four-character word starting with '-' yields a key: "-log" gives "log", while "log"
      // and "-logs" leave the key empty and are refused just below.
      if (word.size() == 4 && word[0] == '-') key = word.substr(1);
      if (key != "log" && key != "lon" && key != "los" && key != "sti" && key != "cmf") {
        WQTO2("\\n \\%\\% Unexpected word '%t' on the command line;",
              "\\n  expecting -log, -lon, -los, -sti or -cmf.", word, " ", 0, 0, ERRMES);
        if (is_error(ERRMES)) return PERET(kName);
        return fail("E-Unexpected word on command line");
      }
      // From here "-los" is handled as "-lon" and the difference is kept in los alone. Naming both
      // therefore counts as a repeated "-lon".
      if (key == "los") {
        los = true;
        key = "lon";
      }
      pos = last + 1;
      WQGNW3(line, pos, 0, " ", 1, found, first, last, ERRMES);
      if (is_error(ERRMES)) return PERET(kName);
      if (!found) {
        WQTO2("\\n \\%\\% Expected a file name to follow '%t' %s.", "\\x", word,
              "on the command line", 0, 0, ERRMES);
        if (is_error(ERRMES)) return PERET(kName);
        return fail("E-File name missing on command line");
      }
      pos = last + 1;
      std::string fname = line.substr(static_cast<size_t>(first - 1), static_cast<size_t>(last - first + 1));
      WQOMQ(fname, ERRMES);
      if (is_error(ERRMES)) return PERET(kName);
      if (is_blank(fname)) {
        WQTO1("\\n \\%\\% The file name following '%t' on the command line is blank.", word, 0, ERRMES);
        if (is_error(ERRMES)) return PERET(kName);
        return fail("E-File name missing on command line");
      }
      // Trailing blanks are padding and do not count. The test comes before the name is stored in
      // a field of 256 characters, so no part of an accepted name is lost.
      if (trim_right(fname).size() > kNameLength) {
        WQTO2("\\n \\%\\% The file name following '%t' is longer than %i characters.", "\\x", word,
              " ", static_cast<int32_t>(kNameLength), 0, ERRMES);
        if (is_error(ERRMES)) return PERET(kName);
        return fail("E-File name too long on command line");
      }
      // Like fail, these three helpers only report; the caller must return after them so that the
      // first error ends the parse.
      auto repeated = [&](const std::string& k) {
        WQTO1("\\n \\%\\% \"-%t\" appears twice on the command line.", k, 0, ERRMES);
        if (is_error(ERRMES)) return PERET(kName);
        fail("E-Repeated key on command line");
      };
      auto both_sti_cmf = [&]() {
        WQTO("\\n \\%\\% Both \"-sti\" and \"-cmf\" appear on the command line.", ERRMES);
        if (is_error(ERRMES)) return PERET(kName);
        fail("E-sti and cmf both on command line");
      };
      auto both_log_lon = [&]() {
        WQTO("\\n \\%\\% Both \"-log\" and \"-lon\" appear on the command line.", ERRMES);
        if (is_error(ERRMES)) return PERET(kName);
        fail("E-log and lon both on command line");
      };
      if (key == "sti") {
        // The key's own flag is tested before the rival one, so "-sti a -sti b" is reported as
        // repeated and "-sti a -cmf b" as a clash.
        if (STI) return repeated(key);
        if (CMF) return both_sti_cmf();
        STI = 1;
        store(STINAME, fname);
      } else if (key == "cmf") {
        if (CMF) return repeated(key);
        if (STI) return both_sti_cmf();
        const std::string_view pn = trim_right(PRNAME);
        if (pn != "Runvex" && pn != "Pondo" && pn != "KMPROG") {
          WQTO1("\\n \\%\\% \"-cmf\" cannot appear on the command line %s.", "with this program", 0,
                ERRMES);
          if (is_error(ERRMES)) return PERET(kName);
          return fail("E-\"-cmf\" not allowed here on command line");
        }
        CMF = 1;
        store(CMFNAME, fname);
      } else if (key == "log") {
        if (LOG) return repeated(key);
        if (LON) return both_log_lon();
        LOG = 1;
        store(LOGNAME, fname);
      } else {
        if (LOG) return both_log_lon();
        if (LON) return repeated(key);
        LON = 1;
        store(LOGNAME, fname);
      }
    }
    // Tested after the loop because the keys may come in any order: "-log r.log -sti r.inp" is
    // valid although the LOG key is read first.
    if ((LOG || LON) && !STI && !CMF) {
      WQTO1("\\n \\%\\% Cannot have \"-log\" or \"-lon\" on the command\\n%s.",
            "   line without having \"-sti\" or \"-cmf\" also", 0, ERRMES);
      if (is_error(ERRMES)) return PERET(kName);
      return fail("E-log/lon without sti/cmf");
    }
    // The LOG file is created before the input file is read: the same file
    // named twice would be deleted before it is read.
    if (LOG || LON) {
      // The padding must go before the names reach the file system, where trailing blanks would be
      // part of a name. One comparison is enough, as the parse lets through either "-sti" or
      // "-cmf", not both.
      const std::string logn(trim_right(LOGNAME));
      const std::string other(trim_right(STI ? STINAME : CMFNAME));
      if (same_file(logn, other)) {
        WQTO2("\\n \\%\\% The LOG file '%t' is the same file as the %t.",
              "\\n  It would be overwritten before it is read.", logn,
              STI ? "Stored-input file" : "Command file", 0, 0, ERRMES);
        if (is_error(ERRMES)) return PERET(kName);
        return fail("E-LOG file is an input file");
      }
    }
    // The log already in use is switched from terminal and file to file alone on the same unit, so
    // this takes effect before the options are processed. Any mode other than 'b' at this point is
    // an internal error.
    if (los) {
      char mode = 'n';
      int32_t unit = 0;
      WQLOG(mode, unit, ERRMES);
      if (is_error(ERRMES)) return PERET(kName);
      if (mode != 'b') return internal_error(kName, "E-Unexpected TLOGCH", ERRMES);
      WQSLOG(1, unit, 'l', ERRMES);
      if (is_error(ERRMES)) return PERET(kName);
    }
  }
  // Reached on every successful return, a blank command line included, so the silent flag is
  // cleared as well as set.
  WQSSIL(los ? 1 : 0);
}

void WQBOP(const std::string& CODE, int32_t& RESULT) {
  // The same ten codes that WQPBOP can turn on; keep the two in step. "dro" and "dre" have no
  // branch for turning off, and there is help for the first six only.
  static const char* kCodes[] = {"bat", "bpr", "log", "sti", "sif", "asi", "rpt", "klg", "dro", "dre"};
  const std::string_view c = trim_right(CODE);
  RESULT = 0;
  for (const char* k : kCodes)
    if (c == k) RESULT = 1;
}

// Works in one pass: the shared helpers are set up, then the '+' branches or the '-' branches run.
// A request that cannot be met ends in one of two ways. At an interactive menu REPLY says so,
// ERRMES stays clear and the user can choose again; otherwise refuse mostly turns it into an
// error, as nobody is there to correct it.
void WQPBOP(char ONOFF, const std::string& CODE, int32_t& BATCH, int32_t& BRIEF, char& STIMODE,
            int32_t& SIF, int32_t& LOGF, std::string& REPLY, const std::string& PROGID,
            int32_t& TLOG, int32_t& RPT, int32_t& KLG, std::string& ERRMES) {
  static const char* kName = "WQPBOP";
  if (REPLY.empty()) REPLY = blanks(70);
  // Cleared at the start so that a branch which sets no reply leaves it blank; WQCBOP then prints
  // nothing.
  store(REPLY, "");
  if (ONOFF != '+' && ONOFF != '-') return internal_error(kName, "E-Unexpcted ONOFF", ERRMES);
  const std::string code(trim_right(CODE));
  CommandLineSwitches& sw = command_line_switches();
  // Taken once on entry. A branch that sets BATCH or STIMODE later does not change how its own
  // call treats a failure.
  const bool interactive = STIMODE == 'n' && BATCH == 0;
  auto reply = [&](const char* text) { store(REPLY, text); };
  auto refuse = [&]() {
    ERRMES = kNonRecovery;
    PERETM(kName, ERRMES);
  };
  // This and the two unit helpers return false with the error already passed to PERET, so a caller
  // has nothing left to do but return.
  auto say = [&](const char* piece) -> bool {
    WQTO(piece, ERRMES);
    if (is_error(ERRMES)) PERET(kName);
    return !is_error(ERRMES);
  };
  auto new_unit = [&](int32_t& unit) -> bool {
    file_services().WQUNIT("new", unit, ERRMES);
    if (is_error(ERRMES)) PERET(kName);
    return !is_error(ERRMES);
  };
  auto end_unit = [&](int32_t unit) -> bool {
    file_services().WQUNIT("end", unit, ERRMES);
    if (is_error(ERRMES)) PERET(kName);
    return !is_error(ERRMES);
  };
  // Asks for a file with prompt and opens it with status on a new unit:
  // true when opened; false after an error or when no file was opened (the
  // unit given back and not_opened as the reply).
  auto ask_file = [&](const char* prompt, const char* status, const char* not_opened, int32_t& unit,
                      std::string& name) -> bool {
    if (!say(prompt)) return false;
    if (!new_unit(unit)) return false;
    name = blanks(kNameLength);
    int32_t opened = 0;
    file_services().OPFILE(unit, status, "formatted", name, opened, ERRMES);
    if (is_error(ERRMES)) {
      PERET(kName);
      return false;
    }
    // No error is set for a file that was not opened, unless giving the unit back fails. Callers
    // tell the cases apart by testing ERRMES.
    if (!opened) {
      reply(not_opened);
      end_unit(unit);
      return false;
    }
    return true;
  };
  // The question whether output goes to the terminal too: 'b' or 'l'.
  auto ask_log_mode = [&](char& mode) -> bool {
    WQTO2(" Do you want output to go both to the terminal%s", "  or just to the log file  [L]?  %s",
          " and the log file   [B]", "([B] is the default)", 0, 0, ERRMES);
    if (is_error(ERRMES)) {
      PERET(kName);
      return false;
    }
    // The answer starts blank, and anything but 'l' becomes 'b', which makes a bare carriage
    // return the default promised in the prompt.
    std::string ans = " ";
    ANSCK(ans, "bl ", ERRMES);
    if (is_error(ERRMES)) {
      PERET(kName);
      return false;
    }
    mode = ans[0] == 'l' ? 'l' : 'b';
    return true;
  };

  if (ONOFF == '+') {
    if (code == "bat") {
      reply("Running in batch");
      // Only the flag changes here and for "bpr"; WQSBOP passes both on after the menu has ended.
      BATCH = 1;
    } else if (code == "bpr") {
      reply("Brief prompts");
      BRIEF = 1;
    } else if (code == "sti" || code == "asi") {
      // Covers 'u' and 'a' alike, so one Stored-input file at most is in use. This is an error in
      // every case, because a mode other than 'n' already means the call is not interactive.
      if (STIMODE != 'n') {
        if (!say(" Input is already being taken from a Stored-input file.")) return;
        return refuse();
      }
      // A LOG file chosen at an interactive menu starts in mode 'b' without a question, so the
      // choice is offered now, before the input source changes. With "-sti" nothing is asked:
      // "-lon" gives 'l' and otherwise the mode is 'b'.
      if (code == "sti" && LOGF) {
        if (sw.sti) {
          g_units.log_mode = sw.lon ? 'l' : 'b';
        } else if (!ask_log_mode(g_units.log_mode)) {
          return;
        }
      }
      if (!sw.sti || code == "asi")
        if (!say("\\n STORED-INPUT FILE TO USE")) return;
      int32_t unit = 0;
      if (!new_unit(unit)) return;
      // Has to be set back to 1 on every way out. That is why the branch for a failed message
      // restores it, and why the common WQSECI(1) stands before the error test.
      WQSECI(0);
      int32_t opened = 0;
      if (code == "sti" && sw.sti) {
        WQTO1("\\n (Opening Stored-input file '%t')", sw.sti_name, 0, ERRMES);
        if (is_error(ERRMES)) {
          WQSECI(1);
          return PERET(kName);
        }
        file_services().OPFLPN(unit, sw.sti_name, "old", "formatted", opened, ERRMES);
      } else {
        std::string name = blanks(kNameLength);
        file_services().OPFILE(unit, code == "sti" ? "old" : "wro", "formatted", name, opened, ERRMES);
        // The typed name goes into the switch record, so sti_name names the file in use whether it
        // came from the command line or from the prompt.
        if (opened) store(sw.sti_name, name);
        // A Stored-input file added to is a record of the answers, written
        // in place like the LOG file whatever way the run ends.
        if (opened && code != "sti") host::commit_output(name);
      }
      WQSECI(1);
      if (is_error(ERRMES)) return PERET(kName);
      // With "-sti" WQCBOP has already set the batch flag, so a file that cannot be opened ends in
      // an error. At the menu without batch the reply is enough and the menu goes on.
      if (!opened) {
        reply("(Not taking inputs from a Stored-input file)");
        if (!end_unit(unit)) return;
        if (BATCH) return refuse();
        return;
      }
      // A file that is no lines of plain text is refused before any answer
      // is taken from it.
      {
        TextFileFault fault;
        const int st = text_file_fault(unit, fault);
        // Two different outcomes: a non-zero status is a failure while reading, a filled
        // fault.what is a file that was read but whose content is not accepted. STIMODE is still
        // unchanged in both.
        if (st != 0) {
          WQRERR(unit, st, ERRMES);
          name_unit_file(unit, st);
          PERETM(kName, ERRMES);
          return;
        }
        if (!fault.what.empty()) {
          refuse_text_file(unit, "Stored-input file", fault, ERRMES);
          PERETM(kName, ERRMES);
          return;
        }
      }
      g_units.sti = unit;
      char mode = 'u';
      if (code == "sti") {
        reply("Taking inputs from a Stored-input file");
        if (LOGF) {
          // The LOG file was opened earlier, possibly in another mode, so its unit is set again
          // with the mode settled above.
          WQSLOG(1, g_units.log, g_units.log_mode, ERRMES);
          if (is_error(ERRMES)) return PERET(kName);
        }
      } else {
        reply("Adding to incomplete Stored-input file");
        mode = 'a';
        int32_t sifon = 0, sifunit = 0;
        WQSIF(sifon, sifunit, ERRMES);
        if (is_error(ERRMES)) return PERET(kName);
        // The answers now go to the end of the Stored-input file itself, so a separate file of
        // stored inputs is closed and deleted. Its unit is given back before the record of it is
        // switched off.
        if (sifon) {
          CLSEQ(sifunit, "delete", ERRMES);
          if (is_error(ERRMES)) return PERET(kName);
          if (!end_unit(sifunit)) return;
          WQSSIF(0, sifunit);
        }
      }
      STIMODE = mode;
      WQSSTI(mode, unit, ERRMES);
      if (is_error(ERRMES)) return PERET(kName);
      // A Stored-input file brings batch with it. Recovery is switched off at once instead of
      // waiting for WQSBOP, so it already holds for the next answer read.
      BATCH = 1;
      WQSREC(0);
    } else if (code == "sif") {
      int32_t unit = 0;
      std::string name;
      // Three cases end here: an error is passed up, an interactive user sees the reply and
      // returns to the menu, and in any other run the option is refused.
      if (!ask_file("\\n FILE TO STORE INPUTS ON", "nwk", "(Not storing inputs on a file)", unit, name)) {
        if (is_error(ERRMES) || interactive) return;
        return refuse();
      }
      reply("Storing inputs on a file");
      SIF = 1;
      g_units.sif = unit;
      WQSSIF(1, unit);
      BATCH = 1;
      WQSREC(0);
      write_stored_input_head(unit, ERRMES);
      if (is_error(ERRMES)) return PERET(kName);
    } else if (code == "log") {
      if (LOGF) {
        if (!say(" There is already a log file in use.")) return;
        if (interactive) return;
        return refuse();
      }
      char mode = 'b';
      // An interactive run that stores no inputs gets terminal and file without a question.
      // Otherwise "-log" means 'b', "-lon" means 'l', and the user is asked if neither was given.
      if (!(interactive && !SIF)) {
        if (sw.log) {
          mode = 'b';
        } else if (sw.lon) {
          mode = 'l';
        } else {
          // The recovery flag is saved, cleared for this one question and put back before the
          // result is tested, so a failed question does not leave it changed.
          int32_t rec = 1;
          WQREC(rec, ERRMES);
          if (is_error(ERRMES)) return PERET(kName);
          WQSREC(0);
          const bool ok = ask_log_mode(mode);
          WQSREC(rec);
          if (!ok) return;
        }
      }
      g_units.log_mode = mode;
      int32_t unit = 0;
      if (!new_unit(unit)) return;
      int32_t opened = 0;
      // From the LOG file's creation until it holds the run so far and
      // takes the closing lines, a stop from outside waits: it then finds
      // the LOG file whole and no temporary log.
      std::optional<host::StopHold> hold;
      if (!sw.log && !sw.lon) {
        if (!say("\\n FILE TO WRITE OUTPUT TO")) return;
        std::string name = blanks(kNameLength);
        file_services().OPFILE(unit, "nwk", "formatted", name, opened, ERRMES);
        hold.emplace();
        if (opened) store(sw.log_name, name);
      } else {
        WQTO1("\\n (Opening log file '%t')", sw.log_name, 0, ERRMES);
        if (is_error(ERRMES)) return PERET(kName);
        hold.emplace();
        file_services().OPFLPN(unit, sw.log_name, "nwk", "formatted", opened, ERRMES);
      }
      if (is_error(ERRMES)) return PERET(kName);
      // A LOG file that cannot take the lines of the temporary log is one
      // not opened: the temporary log stays the run's log.
      if (opened && TLOG && !WQPLOG(unit, ERRMES)) {
        if (is_error(ERRMES)) return PERET(kName);
        opened = 0;
      }
      if (!opened) {
        reply("(Not sending output to a log file)");
        if (!end_unit(unit)) return;
        if (interactive) return;
        return refuse();
      }
      reply(mode == 'b' ? "Sending output to a log file (and the terminal)"
                        : "Sending output just to a log file");
      LOGF = 1;
      g_units.log = unit;
      // With the temporary log in use, its lines are already in the new LOG file, so no header is
      // written and TLOG is cleared for good. If the LOG file is later turned off and another
      // opened, TLOG is 0 and the new file starts with its own header.
      if (TLOG) {
        TLOG = 0;
        WQSLOG(1, unit, mode, ERRMES);
        if (is_error(ERRMES)) return PERET(kName);
      } else {
        WQSLOG(1, unit, mode, ERRMES);
        if (is_error(ERRMES)) return PERET(kName);
        write_log_header(unit, PROGID, ERRMES);
        if (is_error(ERRMES)) return PERET(kName);
      }
      // The LOG file holds the run so far: a line the terminal could not
      // take fails the run now, when the terminal is still to be written.
      end_terminal_failure_hold(mode == 'b', ERRMES);
      if (is_error(ERRMES)) return PERET(kName);
    } else if (code == "rpt") {
      int32_t open = 0, runit = 0;
      WQRPT(open, runit, ERRMES);
      if (is_error(ERRMES)) return PERET(kName);
      if (open) {
        reply("Is already a report file open");
        return;
      }
      int32_t unit = 0;
      std::string name;
      // Unlike "sif" and "log", a report file that was not opened is no error even in batch: the
      // run goes on with the reply alone.
      if (!ask_file("\\n FILE TO WRITE REPORTS TO", "nwk", "(Not writing a report file)", unit, name)) return;
      reply("Writing a report file");
      RPT = 1;
      write_report_head(unit, ERRMES);
      if (is_error(ERRMES)) return PERET(kName);
    } else if (code == "klg") {
      reply("Keeping temporary log file");
      KLG = 1;
    } else if (code == "dro" || code == "dre") {
      // "dro" and "dre" share this branch. The first WQDFRO call asks whether the choice was
      // already made, so a second file is not asked for; the last one records the file.
      const bool ok = code == "dro";
      int32_t flag = 0, dunit = 0;
      std::string dname = blanks(kNameLength);
      WQDFRO(ok ? "?o" : "?e", flag, dunit, dname, ERRMES);
      if (is_error(ERRMES)) return PERET(kName);
      if (flag) {
        reply(ok ? "DRO already chosen" : "DRE already chosen");
        return;
      }
      int32_t unit = 0;
      std::string name;
      if (!ask_file("\\n FILE TO DELETE IF RUN OK", "wro", "(Could not open file to delete)", unit, name)) return;
      reply(ok ? "Deleting specified file if run ok" : "Deleting specified file if run with error");
      int32_t one = 1;
      WQDFRO(ok ? "so" : "se", one, unit, name, ERRMES);
      if (is_error(ERRMES)) return PERET(kName);
    } else {
      // The jump leads to the shared ending below. C++ does not let it pass an initialised
      // variable that is in scope at the label, so new locals between here and the label belong
      // inside the branches.
      goto invalid;
    }
    return;
  }

  // Turning off.
  if (code == "bat") {
    reply("Not running in batch");
    BATCH = 0;
  } else if (code == "bpr") {
    reply("Full prompts");
    BRIEF = 0;
  } else if (code == "sti") {
    if (STIMODE == 'n') {
      reply("Not taking inputs from a Stored-input file");
    } else {
      // Reached only while such a file is in use, so the call is not interactive and the request
      // is always an error. The same holds for "asi".
      if (!say("\\n Cannot turn off Stored-input file input.")) return;
      return refuse();
    }
  } else if (code == "asi") {
    if (STIMODE == 'n') {
      reply("Not adding to an incomplete Stored-input file");
    } else {
      if (!say("\\n Cannot turn off adding to Stored-input file.")) return;
      return refuse();
    }
  } else if (code == "sif") {
    reply("Not storing inputs on a file");
    SIF = 0;
    int32_t on = 0, unit = 0;
    WQSIF(on, unit, ERRMES);
    if (is_error(ERRMES)) return PERET(kName);
    // The file goes with the option: it is closed and deleted, then taken out of the run-control
    // record, then its unit is given back.
    if (on) {
      CLSEQ(unit, "delete", ERRMES);
      if (is_error(ERRMES)) return PERET(kName);
      WQSSIF(0, unit);
      if (!end_unit(unit)) return;
    }
  } else if (code == "log") {
    reply("Not sending output to a log file");
    // Remembered before LOGF is cleared. WQLOG can report mode 'b' with no LOG file open, as
    // "-los" relies on, so the mode alone does not show that this unit may be deleted.
    const bool was_open = LOGF != 0;
    LOGF = 0;
    char mode = 'n';
    int32_t unit = 0;
    WQLOG(mode, unit, ERRMES);
    if (is_error(ERRMES)) return PERET(kName);
    if (was_open && (mode == 'l' || mode == 'b')) {
      CLSEQ(unit, "delete", ERRMES);
      if (is_error(ERRMES)) return PERET(kName);
      WQSLOG(0, unit, 'n', ERRMES);
      if (is_error(ERRMES)) return PERET(kName);
      if (!end_unit(unit)) return;
    }
  } else if (code == "rpt") {
    int32_t open = 0, unit = 0;
    WQRPT(open, unit, ERRMES);
    if (is_error(ERRMES)) return PERET(kName);
    if (open) {
      CLSEQ(unit, "delete", ERRMES);
      if (is_error(ERRMES)) return PERET(kName);
      WQSRPT(0, unit);
      if (!end_unit(unit)) return;
    }
    reply("Not writing a Report file");
    RPT = 0;
  } else if (code == "klg") {
    reply("Not keeping temporary log file");
    KLG = 0;
  } else {
    goto invalid;
  }
  return;

invalid:
  // An unknown code at the menu costs only a reply, while in batch it stops the run with an error.
  if (interactive) {
    reply("Invalid option");
    return;
  }
  if (!say("\\n Invalid option")) return;
  refuse();
}

void WQPBOP(char ONOFF, const std::string& CODE, BasicOptionState& S, std::string& REPLY,
            const std::string& PROGID, std::string& ERRMES) {
  WQPBOP(ONOFF, CODE, S.batch, S.brief, S.sti_mode, S.sif, S.log, REPLY, PROGID, S.tlog, S.rpt,
         S.klg, ERRMES);
}

void WQSBOP(int32_t BATCH, int32_t BRIEF, std::string& ERRMES) {
  static const char* kName = "WQSBOP";
  // Flags that are 0 change nothing, so a setting already made by "sti" or "sif" stays.
  if (BATCH) WQSREC(0);
  if (BRIEF) WQSFPR(0);
  int32_t open = 0, runit = 0;
  WQRPT(open, runit, ERRMES);
  if (is_error(ERRMES)) return PERET(kName);
  if (open) {
    std::string release = blanks(70);
    RELINF(release, ERRMES);
    if (is_error(ERRMES)) return PERET(kName);
    // Starts at character 19 of the 70-character release text and takes the 52 that remain, as 18
    // + 52 = 70.
    WQTOWE('f', runit, 'a', "Release = " + release.substr(18, 52));
  }
  char mode = 'n';
  int32_t sunit = 0;
  WQSTI(mode, sunit, ERRMES);
  if (is_error(ERRMES)) return PERET(kName);
  if (mode == 'u' || mode == 'a') {
    WQFNRP(mode == 'u' ? "STI file" : "ASI file", sunit, ERRMES);
    if (is_error(ERRMES)) return PERET(kName);
  }
}

// One loop serves both sources of options. Switches are used up first, one to a pass; after that
// the answers come from the menu. An error from WQPBOP ends the whole dialogue.
void WQCBOP(const std::string& PROGID, int32_t NOMENU, std::string& ERRMES) {
  static const char* kName = "WQCBOP";
  const CommandLineSwitches& sw = command_line_switches();
  bool interactive = !sw.sti && !sw.cmf;
  BasicOptionState st;
  if (!interactive) {
    WQTO("\\n (Processing command line options.)\\n", ERRMES);
    if (is_error(ERRMES)) return PERET(kName);
    // With switches in play the batch flag makes WQPBOP refuse a failed option instead of replying
    // and going on.
    st.batch = 1;
  }
  std::string reply = blanks(70);
  // LOG goes before Stored-input because the "sti" branch sets the LOG mode only if the file is
  // already open. For "-lon r.log -sti r.inp" the first pass opens r.log, the second r.inp. With
  // "-cmf" alone the loop ends at once and no menu is shown.
  bool pending_log = sw.log || sw.lon;
  bool pending_sti = sw.sti != 0;
  bool show_menu = true;
  for (;;) {
    char onoff = '+';
    std::string code;
    if (interactive) {
      if (show_menu) {
        WQDBOP("Vantrel", "top", st.batch, st.brief, st.sti_mode, st.sif, st.log, ERRMES);
        if (is_error(ERRMES)) return PERET(kName);
        WQDBOP(" ", "bot", st.batch, st.brief, st.sti_mode, st.sif, st.log, ERRMES);
        if (is_error(ERRMES)) return PERET(kName);
      }
      show_menu = false;
      WQTO("Your selection >", ERRMES);
      if (is_error(ERRMES)) return PERET(kName);
      std::string ans = blanks(70);
      WQINCS(ans, ERRMES);
      if (is_error(ERRMES)) return PERET(kName);
      KLTRCS(ans, "LOWER", ERRMES);
      if (is_error(ERRMES)) return PERET(kName);
      if (is_blank(ans)) break;
      if (ans[0] == '/') {
        show_menu = true;
        continue;
      }
      if (ans[0] == '?') {
        std::string hcode = blanks(3);
        WQHOP(ans.substr(1), 3, hcode, ERRMES);
        if (is_error(ERRMES)) return PERET(kName);
        continue;
      }
      if (ans[0] == '-') {
        onoff = '-';
        // Three letters are taken and the rest dropped, so "-logfile" turns off "log". The answer
        // is in lower case by now, so capitals are accepted too.
        code = ans.substr(1, 3);
      } else {
        code = ans.substr(0, 3);
      }
    } else if (pending_log) {
      pending_log = false;
      code = "log";
    } else if (pending_sti) {
      pending_sti = false;
      code = "sti";
    } else {
      break;
    }
    WQPBOP(onoff, code, st, reply, PROGID, ERRMES);
    if (is_error(ERRMES)) return PERET(kName);
    if (!is_blank(reply)) {
      WQTO1("%t\\n", reply, 0, ERRMES);
      if (is_error(ERRMES)) return PERET(kName);
    }
    // After the switches the same loop turns into the menu, unless NOMENU is set. A run with
    // "-cmf" does not come here, as it has no "sti" pass.
    if (!interactive && code == "sti") {
      if (NOMENU) break;
      interactive = true;
      show_menu = true;
    }
  }
  WQSBOP(st.batch, st.brief, ERRMES);
  if (is_error(ERRMES)) return PERET(kName);
  if (NOMENU && !sw.log && !sw.lon) return;
  WQTLG(st.tlog, st.klg, ERRMES);
  if (is_error(ERRMES)) PERET(kName);
}

}  // namespace novek
