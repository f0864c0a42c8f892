#include "runctl/errors.h"

#include "host/hostfile.h"
#include "host/stops.h"
#include "host/staging.h"

#include <cerrno>
#include <cstdlib>
#include <cstdio>
#include <vector>

#include "host/fpstatus.h"
#include "host/memory.h"
#include "runctl/constants.h"
#include "runctl/fileservices.h"
#include "runctl/logfiles.h"
#include "runctl/messages.h"
#include "runctl/runcontrol.h"
#include "runctl/text.h"
#include "runctl/textutil.h"
#include "runctl/unitio.h"

namespace novek {

namespace {

constexpr std::size_t kLine = 79;

// The trace line of a routine; false when it does not fit the line.
bool trace_line(std::string_view name, std::string& line) {
  std::string n(name);
  if (n.size() < 6) n.resize(6, ' ');
  line = "  (ERROR RETURN FROM ROUTINE: " + n + ")";
  return line.size() <= kLine;
}

}  // namespace

namespace {

// The readers that live, innermost last, each with the count of naming
// lines written when it began; and that count.
struct Reader {
  int32_t unit;
  uint64_t named;
};
std::vector<Reader>& readers() {
  static std::vector<Reader> r;
  return r;
}
uint64_t g_naming_lines = 0;
bool g_naming = false;

// Before the first trace line of an error under a reader: its file named,
// unless a line has named a file since the reader began.
void name_file_being_read() {
  if (g_naming || readers().empty()) return;
  const Reader& r = readers().back();
  if (r.named != g_naming_lines) return;
  name_unit_file(r.unit, 0);
  // A unit with no file on it: nothing to name, and nothing more to try.
  ++g_naming_lines;
}

}  // namespace

ReadingUnit::ReadingUnit(int32_t UNIT) { readers().push_back({UNIT, g_naming_lines}); }
ReadingUnit::~ReadingUnit() {
  if (!readers().empty()) readers().pop_back();
}

void PERET(std::string_view NAME) {
  name_file_being_read();
  std::string line;
  if (trace_line(NAME, line))
    WQTOWE('t', 0, 'x', line);
  else
    WQTOWE('t', 0, 'x', " **ERROR during internal write in PERET.");
}

namespace {

// Whether the error raised last came with a message of its own for the user.
bool g_raised_with_message = false;

}  // namespace

bool error_message_shown() { return g_raised_with_message; }

void PERETM(std::string_view NAME, const std::string& ERRMES) {
  g_raised_with_message = take_error_message();
  name_file_being_read();
  std::string line;
  if (!trace_line(NAME, line)) {
    WQTOWE('t', 0, 'x', " **ERROR during internal write in PERETM.");
    return;
  }
  WQTOWE('t', 0, 'x', " ");
  WQTOWE('t', 0, 'x', line);
  const std::string text = "  (" + std::string(ERRMES.empty() ? std::string_view(" ") : significant(ERRMES)) + ")";
  if (text.size() <= kLine)
    WQTOWE('t', 0, 'x', text);
  else
    WQTOWE('t', 0, 'x', " **ERROR during internal write in PERETM.");
}

void WQPGER(int32_t UNIT) {
  static const char* const kBanner[] = {
      " ",
      "  %%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%",
      "  A fatal error has occurred while running this program.",
      " This is probably the result of an internal program error.",
      " Please report this error to the maintainers of this program,",
      "  quoting the error text and the trace lines printed below,",
      "  the program's name and release from its opening banner,",
      "  and the Command file (or the Stored-input file) and the LOG",
      "  file of this run.",
      " Please keep a copy of all relevant files EXACTLY as they",
      "  are now in case they are needed to reproduce the error.",
      "  (Ideally ZIP them into a single ZIP file now.)",
      "  %%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%",
      " ",
  };
  for (const char* l : kBanner) WQTOWE('u', UNIT, 'x', l);
}

void DCDEV(std::string_view ERRVAL, std::string& ERRMES) {
  const std::size_t n = ERRVAL.size();
  if (n <= 1) {
    ERRMES = ERRVAL;
  } else if (n <= 3) {
    ERRMES = std::string(1, ERRVAL[0]) + "- TYPE:" + std::string(ERRVAL.substr(1));
  } else {
    ERRMES = std::string(1, ERRVAL[0]) + "--TYPE:" + std::string(ERRVAL.substr(1, 2)) + "  POSITION:" +
             std::string(ERRVAL.substr(3));
  }
}

namespace {

// Step 1 of the checks: a check code that does not begin with "E". Returns
// true when the code was faulty (the caller then compares nothing).
bool faulty_code(std::string_view routine, std::string_view ERRVAL, bool count_always, std::string& ERRMES) {
  if (!ERRVAL.empty() && ERRVAL[0] == 'E') return false;
  WQTO2(" \\%\\%WARNING in subroutine '%t'", "\\n  ERRVAL is \\b'%t'.", routine, ERRVAL, 0, 0, ERRMES);
  if (is_error(ERRMES) && !count_always) return true;
  WQWRN("in", 1);
  set_first(ERRMES, 'E');
  return true;
}

// Step 3 of the checks: the check failed.
void failed_check(std::string_view routine, std::string_view p1, std::string_view p2, std::string_view s1,
                  std::string_view s2, int32_t i1, int32_t i2, std::string_view ERRVAL, std::string& ERRMES) {
  PERET(routine);
  WQTO2(p1, p2, s1, s2, i1, i2, ERRMES);
  if (is_error(ERRMES)) {
    PERET(routine);
    return;
  }
  DCDEV(ERRVAL, ERRMES);
}

}  // namespace

void TSTEQI(int32_t I1, int32_t I2, std::string_view ERRVAL, std::string& ERRMES) {
  if (faulty_code("TSTEQI", ERRVAL, false, ERRMES)) return;
  if (I1 == I2) return;
  failed_check("TSTEQI", " Two unequal integers should have been equal.", "\\n  Their values are %i and %i.\\n", " ",
               " ", I1, I2, ERRVAL, ERRMES);
}

void TSTLEI(int32_t I1, int32_t I2, std::string_view ERRVAL, std::string& ERRMES) {
  if (faulty_code("TSTLEI", ERRVAL, true, ERRMES)) return;
  if (I1 <= I2) return;
  failed_check("TSTLEI", "\\n One integer with value %i", "\\b  should not have been greater than %i.\\n", " ", " ",
               I1, I2, ERRVAL, ERRMES);
}

void TSTEQC(std::string_view C1, std::string_view C2, std::string_view ERRVAL, std::string& ERRMES) {
  if (C1.size() != C2.size()) {
    WQTO2(" \\%\\%WARNING in subroutine '%t'", "\\n  Unequal lengths %i and %i.", "TSTEQC", " ",
          static_cast<int32_t>(C1.size()), static_cast<int32_t>(C2.size()), ERRMES);
    if (is_error(ERRMES)) return;
    WQWRN("in", 1);
    ERRMES = "W-Warning in TSTEQC";
  }
  if (faulty_code("TSTEQC", ERRVAL, false, ERRMES)) return;
  if (equal_trimmed(C1, C2)) return;
  failed_check("TSTEQC", " Unequal character variables should have been equal.",
               "\\n  Their values are \\b'%t' and \\b'%t'.\\n", C1, C2, 0, 0, ERRVAL, ERRMES);
}

// ---------------------------------------------------------------- reporters

void name_unit_file(int32_t UNIT, int STATUS) {
  if (UNIT < 0) return;
  const std::string name = host::unit_full_name(UNIT);
  const char* why = STATUS == host::kIoEndOfFile       ? kEndsEarly
                    : STATUS == host::kIoDamagedRecord ? kCutRecord
                    : STATUS == host::kIoRecordTooShort ? kShortRecord
                                                          : nullptr;
  if (why == nullptr) return name_file_of_unit(UNIT, name);
  if (name.empty()) return;
  ++g_naming_lines;
  g_naming = true;
  std::string scratch;
  WQTO2(R"(\n \%\% The file\n    '%t')", R"(\n    is damaged: %t.)", name, why, 0, 0, scratch);
  g_naming = false;
}

void name_file_of_unit(int32_t UNIT, const std::string& NAME) {
  if (NAME.empty()) return;
  ++g_naming_lines;
  g_naming = true;
  std::string scratch;
  WQTO2(R"(\n (The file on unit number %i is)", R"(\n    '%t'.))", NAME, " ", UNIT, 0, scratch);
  g_naming = false;
}

void name_file_of_unit_plainly(int32_t UNIT) {
  const std::string name = host::unit_full_name(UNIT);
  if (name.empty()) return;
  ++g_naming_lines;
  WQTOWE('t', 0, 'x', " ");
  WQTOWE('t', 0, 'x', " (The file on unit number " + std::to_string(UNIT) + " is");
  WQTOWE('t', 0, 'x', "    '" + shown_text(name) + "'.)");
}

void damaged_unit_file(int32_t UNIT, std::string_view WHY) {
  const std::string name = UNIT < 0 ? std::string() : host::unit_full_name(UNIT);
  ++g_naming_lines;
  g_naming = true;
  std::string scratch;
  if (name.empty()) {
    WQTO2(R"(\n \%\% The file on unit number %i)", R"(\n    is damaged: %t.)", WHY, " ", UNIT, 0, scratch);
  } else {
    WQTO2(R"(\n \%\% The file\n    '%t')", R"(\n    is damaged: %t.)", name, WHY, 0, 0, scratch);
  }
  g_naming = false;
}

void files_disagree(int32_t UNIT_A, std::string_view ROLE_A, int32_t UNIT_B, std::string_view ROLE_B,
                    std::string_view WHY) {
  // The piece that names one file: its role, then its name on a line of
  // its own (put in as a string), or the unit's number.
  const auto piece = [](std::string_view lead, int32_t unit, std::string_view role, std::string& name) {
    std::string p(lead);
    for (const char c : role) {
      if (c == '%' || c == '\\') p += '\\';
      p += c;
    }
    name = unit < 0 ? std::string() : host::unit_full_name(unit);
    if (name.empty()) {
      p += " %t";
      name = "on unit number " + std::to_string(unit);
    } else {
      p += R"(\n    '%t')";
    }
    return p;
  };
  std::string a, b;
  const std::string first = piece(R"(\n \%\% The )", UNIT_A, ROLE_A, a);
  const std::string second = piece(R"(\n    and the )", UNIT_B, ROLE_B, b);
  ++g_naming_lines;
  g_naming = true;
  std::string scratch;
  WQTOG('t', 0, first, second, R"(\n    disagree: %t.)", a, b, WHY, 0, 0, 0.0f, 0.0f, scratch);
  g_naming = false;
}

namespace {
std::vector<int32_t>& statement_units() {
  static std::vector<int32_t> u;
  return u;
}
}  // namespace

StatementsFrom::StatementsFrom(int32_t UNIT) { statement_units().push_back(UNIT); }
StatementsFrom::~StatementsFrom() {
  if (!statement_units().empty()) statement_units().pop_back();
}

void name_asking_file() {
  if (statement_units().empty()) return;
  const std::string name = host::unit_full_name(statement_units().back());
  if (name.empty()) return;
  std::string scratch;
  WQTO2(R"(\n (Asked for by a statement of the file)", R"(\n    '%t'.))", name, " ", 0, 0, scratch);
}

bool count_fits_unit(int32_t UNIT, int64_t COUNT, int64_t EACH, std::string_view WHAT) {
  if (UNIT < 0 || !host::unit_is_open(UNIT) || host::unit_record_length(UNIT) > 0) return true;
  const int64_t left = host::unit_bytes_left(UNIT);
  const int64_t each = EACH < 1 ? 1 : EACH;
  if (COUNT >= 0 && COUNT <= left / each) return true;
  damaged_unit_file(UNIT, std::string(WHAT) + " holds " + std::to_string(COUNT) + " where its remaining " +
                              std::to_string(left) + " bytes hold at most " + std::to_string(left / each));
  return false;
}


void WQWERR(int32_t UNIT, int32_t IOSTAT, std::string& ERRMES) {
  WQSWER(1);
  if (is_error(ERRMES)) {
    PERET("WQWERR");
    return;
  }
  // A guess at the reason only where the system's is no room: not for the
  // limit on a file's size, or another reason it gives.
  WQTO2("\\n  ** ERROR during write to unit number %i.",
        IOSTAT == ENOSPC ? "\\n     (IOSTAT value is %i.) \\n%s\\n" : "\\n     (IOSTAT value is %i.)",
        " Is the disk full?", " ", UNIT, IOSTAT, ERRMES);
  if (is_error(ERRMES)) {
    PERET("WQWERR");
    return;
  }
  WQTIOS(IOSTAT);
  name_unit_file(UNIT, 0);
  ERRMES = "E-WRITE ERROR";
}

void WQRERR(int32_t UNIT, int32_t IOSTAT, std::string& ERRMES) {
  std::string scratch;
  WQTO2("\\n  **STOP since error during read from unit number %i.", "\\n     (IOSTAT value is %i.)", " ", " ", UNIT,
        IOSTAT, scratch);
  WQTIOS(IOSTAT);
  ERRMES = "E-Read error";
}

void WQEOFE(int32_t UNIT, std::string& ERRMES) {
  std::string scratch;
  WQTO2("\\n  **STOP since end of file reached during", "\\n    a read statement from unit number %i.", " ", " ",
        UNIT, 0, scratch);
  ERRMES = "E--END OF FILE DURING READ";
}

void WQIWER(int32_t IOSTAT, std::string& ERRMES) {
  std::string scratch;
  WQTO2("\\n  ** ERROR during internal write.", "\\n     (IOSTAT value is %i.)", " ", " ", IOSTAT, 0, scratch);
  WQTIOS(IOSTAT);
  ERRMES = "E-Internal write error";
}

void WQEFER(int32_t UNIT, int32_t IOSTAT, std::string& ERRMES) {
  std::string scratch;
  WQTO2("\\n  **STOP since error putting ENDFILE record on %s %i.", "\\n     (IOSTAT value is %i.)", "unit number",
        " ", UNIT, IOSTAT, scratch);
  WQTIOS(IOSTAT);
  if (!is_error(ERRMES)) ERRMES = "E-ENDFILE error";
}

namespace {

void memory_failure(std::string_view routine, std::string_view piece, std::string_view text, int32_t IOSTAT,
                    std::string& ERRMES) {
  WQTO(piece, ERRMES);
  if (!is_error(ERRMES)) WQTO1(" (IOSTAT value is %i.)", " ", IOSTAT, ERRMES);
  if (is_error(ERRMES)) {
    PERET(routine);
    return;
  }
  // Memory is no file system's: the system's own text for the status.
  system_message(IOSTAT);
  ERRMES = text;
}

// What the failed request asked for and the memory there is, when the
// request left a record; the record is then forgotten.
void report_refusal(std::string& ERRMES) {
  const host::Refusal r = host::last_refusal();
  host::clear_refusal();
  if (r.bytes < 0 && r.what.empty()) return;
  std::string asked = r.bytes >= 0 ? "It asked for " + std::to_string(r.bytes) + " bytes" : "It asked for memory";
  if (!r.what.empty()) asked += " for " + r.what;
  asked += ".";
  const host::MemoryBound& memory = host::memory_bound();
  const int64_t limit = host::address_space_limit();
  const std::string space = limit >= 0 ? "the process may use " + std::to_string(limit) + " bytes of address space.)"
                                       : "the process's address space is not limited.)";
  if (memory.group.empty()) {
    std::string have =
        memory.bytes > 0 ? std::to_string(memory.bytes) + " bytes of memory" : "memory of a size not known";
    have = (r.beyond ? "More than the run can have: this machine has " : "This machine has ") + have;
    WQTOG('t', 0, "\\n (%t)", "\\n (%t;", "\\n  %t", asked, have, space, 0, 0, 0.0f, 0.0f, ERRMES);
    return;
  }
  // A control group of the process limits it to less than the machine has.
  // Its name and the limit go in a piece of their own, so that a long name
  // starts a line rather than breaks one.
  const std::string group = " '" + memory.group + "': " + std::to_string(memory.bytes) + " bytes;";
  WQTOG('t', 0, "\\n (%t)",
        r.beyond ? "\\n (More than the run can have: the memory limit of the control group%t"
                 : "\\n (The memory limit of the control group%t",
        "\\n  %t", asked, group, space, 0, 0, 0.0f, 0.0f, ERRMES);
}

}  // namespace

void WQAERR(int32_t IOSTAT, std::string& ERRMES) {
  memory_failure("WQAERR", "\\n \\%\\% Unable to allocate sufficient memory.", "E-Insufficient memory", IOSTAT,
                 ERRMES);
  if (ERRMES != "E-Insufficient memory") return;
  std::string scratch = blanks(70);
  report_refusal(scratch);
}

void WQDERR(int32_t IOSTAT, std::string& ERRMES) {
  memory_failure("WQDERR", "\\n \\%\\% Error deallocating memory.", "E-Deallocation error", IOSTAT, ERRMES);
}

// ---------------------------------------------------------------- WQAPRB

void WQAPRB(int32_t CLEAR, int32_t& FOUND, std::string& TEXT, std::string& /*ERRMES*/) {
  const host::FpFlags f = host::read_fp_flags(CLEAR != 0);
  std::string names;
  auto add = [&names](bool on, const char* what) {
    if (!on) return;
    if (!names.empty()) names += ", ";
    names += what;
  };
  add(f.overflow, "arithmetic overflow");
  add(f.divide_by_zero, "division by zero");
  add(f.invalid, "invalid operation");
  FOUND = names.empty() ? 0 : 1;
  TEXT = " " + names;
}

// ---------------------------------------------------------------- WQSTOP

namespace {

// Closes a unit on the stop path: the failure stays in ERRMES, nothing more.
void close_on_stop(int32_t unit, std::string_view status, std::string& ERRMES) {
  CLSEQ(unit, status, ERRMES);
}

}  // namespace

void WQSTOP(std::string& ERRMES) {
  // 1. From here on, routines that close files or write Report lines carry on
  //    after a failed step. A stop from outside no longer cuts in: the run
  //    ends here with its own closing lines.
  WQSSTP(1);
  host::hold_stop_signals();

  // 2. Duplicate-header warning.
  char dupfat = ' ';
  WQDPHS("m", dupfat, ' ', 0, ERRMES);

  // 3. Arithmetic problems flagged since the last check.
  int32_t found = 0;
  std::string problems;
  WQAPRB(1, found, problems, ERRMES);
  if (found != 0) {
    WQTOWE('t', 0, 'x', "%% Have encountered the arithmetic problem:");
    WQTOWE('t', 0, 'x', problems);
    if (!is_error(ERRMES)) ERRMES = "E-Arithmetic problem";
  }

  // 4. Stored-input file.
  char sti = 'n';
  int32_t sti_unit = 0;
  WQSTI(sti, sti_unit, ERRMES);
  if (sti == 'u' || sti == 'a') close_on_stop(sti_unit, "keep", ERRMES);

  // 5. Inputs-storing file.
  int32_t sif = 0, sif_unit = 0;
  WQSIF(sif, sif_unit, ERRMES);
  if (sif != 0) {
    file_services().WQIEFN(0, sif_unit, "Inputs are stored on file", ERRMES);
    close_on_stop(sif_unit, "keep", ERRMES);
  }

  // 6. and 7. Delete-if-ok and delete-if-error files.
  for (const bool ok_file : {true, false}) {
    int32_t flag = 0, unit = 0;
    std::string name;
    WQDFRO(ok_file ? "?o" : "?e", flag, unit, name, ERRMES);
    if (flag == 0) continue;
    const bool remove = ok_file ? !is_error(ERRMES) : is_error(ERRMES);
    if (remove) {
      WQTOWE('t', 0, 'x', " ");
      WQTOWE('t', 0, 'x', ok_file ? "(Ran ok so deleting specified file)" : "(Ran with error so deleting specified file)");
      WQTOWE('t', 0, 'x', "(Specified file is " + shown_text(name));
      close_on_stop(unit, "delete", ERRMES);
    } else {
      close_on_stop(unit, "keep", ERRMES);
    }
  }

  // The run's staged output files take their final names when it ends
  // without error; after an error they are deleted, so that every file
  // under a final name is as it was before the run.
  if (host::outputs_staged()) {
    if (!is_error(ERRMES)) {
      const std::vector<std::string> replacing = host::outputs_replacing_files();
      std::string failed;
      if (const int s = host::commit_outputs(&failed)) {
        WQTOWE('t', 0, 'x', " ");
        WQTOWE('t', 0, 'x', " %% Unable to give the output files their final names.");
        WQTOWE('t', 0, 'x', "    (" + host::io_message(s) + ")");
        WQTOWE('t', 0, 'x', "    It failed at the name '" + failed + "'.");
        ERRMES = "E-Output files not renamed";
      } else {
        for (const std::string& name : replacing) {
          std::string scratch = blanks(70);
          WQTO1("\\n  (Existing file \\b'%s'\\b has been replaced.)", name, 0, scratch);
        }
      }
    } else {
      host::discard_outputs();
    }
  }

  // 8. The closing lines also reach the terminal unless the run is silent.
  char logmode = 'n';
  int32_t logunit = 0, silent = 0;
  WQLOG(logmode, logunit, ERRMES);
  WQSIL(silent, ERRMES);
  if (silent == 0 && logmode == 'l') WQSLOG(1, logunit, 'b', ERRMES);

  // 9. Completion line.
  WQTOWE('t', 0, 'x', " ");
  WQTOWE('t', 0, 'x',
         is_error(ERRMES) ? " (The program terminated with an error.)" : " (The program has completed without error.)");

  // 10. Warnings.
  int32_t warnings = 0;
  WQWRN("hm", warnings);
  if (warnings > 0) {
    // The count is shown in nine places; a larger one cannot be shown.
    WQTOWE('t', 0, 'x',
           warnings <= 999999999 ? " (There were " + right_justified(warnings, 9) + " warnings.)"
                                 : std::string(" (There have been warnings.)"));
    WQTOWE('t', 0, 'x', " (If you have a LOG file, search for '%%W' to see them.)");
    if (is_warning(ERRMES)) {
      WQTOWE('t', 0, 'x', " (The last was:");
      const std::string_view rest =
          ERRMES.size() > 2 ? trim_right(std::string_view(ERRMES).substr(2)) : std::string_view();
      std::string line = "  '" + std::string(rest) + "')";
      if (line.size() > 75) line.resize(75);
      WQTOWE('t', 0, 'x', line);
    }
  }

  // 11.
  WQTOWE('t', 0, 'x', " ");

  // 12. LOG file: the end line and the close.
  //     A failed run whose temporary log is still its log deletes it when
  //     the command line that asked for a LOG file was refused, or when a
  //     line reached the terminal or the temporary log itself not: no one
  //     is told of it then, or it is not the whole run.
  if (logmode == 'l' || logmode == 'b') {
    const bool drop = is_error(ERRMES) && temporary_log_goes(logunit);
    WQSLOG(0, logunit, 'n', ERRMES);
    if (silent == 0 && !drop) {
      file_services().WQIEFN(0, logunit, "Output has also been written to log file", ERRMES);
    } else if (!drop && temporary_log_is(logunit)) {
      // A silent run whose LOG file was refused: its lines are in the
      // temporary log, which the terminal must name all the same.
      file_services().WQIEFN(0, logunit, "The LOG file was not opened: output has been written to log file",
                             ERRMES);
    } else if (!drop && log_withdrawn(logunit)) {
      file_services().WQIEFN(0, logunit, "The LOG file was not kept: output has been written to log file",
                             ERRMES);
    }
    std::string when = blanks(40);
    WQTDC(when, ERRMES);
    WQTOWE('f', logunit, 'x', " ");
    WQTOWE('f', logunit, 'x', " This run ended " + std::string(trim_right(when)));
    close_on_stop(logunit, drop ? "delete" : "keep", ERRMES);
  } else if (const int32_t cut = log_cut_short(); cut != 0) {
    // A LOG file that could not take a line holds the run only up to it:
    // kept as it is, and named so.
    file_services().WQIEFN(0, cut, "Output up to the line that could not be written has been written to log file",
                           ERRMES);
    close_on_stop(cut, "keep", ERRMES);
  }

  // 13. Report file.
  int32_t report = 0, report_unit = 0;
  WQRPT(report, report_unit, ERRMES);
  if (report != 0) {
    if (!is_error(ERRMES)) {
      WQTOWE('f', report_unit, 'a', "Status = ok");
    } else {
      WQTOWE('f', report_unit, 'a', "Status = error");
      std::string line = "Error = " + ERRMES;
      if (line.size() > 100) line.resize(100);
      WQTOWE('f', report_unit, 'a', trim_right(line));
    }
    close_on_stop(report_unit, "keep", ERRMES);
  }

  // 14.
  std::fflush(stdout);
  std::exit(is_error(ERRMES) ? 1 : 0);
}

void internal_error(std::string_view NAME, std::string_view TEXT, std::string& ERRMES) {
  ERRMES = TEXT;
  WQPGER(0);
  PERETM(NAME, ERRMES);
}

}  // namespace novek
