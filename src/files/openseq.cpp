#include "files/openseq.h"

#include <cerrno>
#include <new>
#include <algorithm>
#include <cctype>
#include <iterator>
#include <string_view>

#include "files/convert.h"
#include "files/filedigest.h"
#include "files/filefault.h"
#include "files/units.h"
#include "host/hostfile.h"
#include "host/staging.h"
#include "runctl/constants.h"
#include "runctl/errors.h"
#include "runctl/logfiles.h"
#include "runctl/messages.h"
#include "runctl/runcontrol.h"
#include "runctl/text.h"
#include "runctl/textutil.h"

namespace novek {

namespace {

int32_t g_failure_code = 0;
// open_failure_status().
int32_t g_failure_status = 0;
// open_failure_name().
std::string g_failed_name;

bool same_word(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != b[i]) return false;
  }
  return true;
}

// Form word: 'f' formatted, 'u' unformatted, 0 otherwise.
char form_word(std::string_view form) {
  if (form.size() == 9 && same_word(form, "formatted")) return 'f';
  if (form.size() == 11 && same_word(form, "unformatted")) return 'u';
  return 0;
}

host::Form host_form(char f) { return f == 'f' ? host::Form::text : host::Form::binary; }

host::OpenOptions options(host::OpenStatus st, char form, int32_t recl, bool read_only) {
  host::OpenOptions o;
  o.status = st;
  o.form = host_form(form);
  o.record_length = recl;
  o.read_only = read_only;
  return o;
}

bool connected(const std::string& name) { return host::unit_of_file(name) >= 0; }

// An input of the run is never written, replaced or deleted.
void input_refused(const std::string& name, bool quiet) {
  if (quiet) return;
  std::string scratch;
  WQTO1("\\n \\%\\% The file \\b'%t'\\b is read by this run: it is never written, replaced or deleted.", name, 0,
        scratch);
}

// A name that leads to the file the commits of the program's outputs lock
// in its folder: the program's own rule refuses it, whatever the file
// system would allow. FULL is the file's full name.
void commit_lock_refused(const std::string& full, bool quiet) {
  if (quiet) return;
  std::string scratch;
  WQTO2("\\n \\%\\% This program writes no file under the name \\b'%t'\\b:",
        "\\n  it is that of the file that the commits of this program lock in its folder.", full, " ", 0, 0,
        scratch);
}

// An earlier file under the name that the run could not replace at its end.
void not_replaced(const std::string& name, int status, bool quiet) {
  if (quiet) return;
  std::string scratch;
  WQTO2("\\n \\%\\% The existing file \\b'%t'\\b cannot be replaced by this run:", "\\n   (%t)", name,
        host::io_message(status), 0, 0, scratch);
}

// A file another run of the program is writing (it holds its lock) is
// left to that run.
void locked_refused(const std::string& name, int status, bool quiet) {
  if (quiet || status != host::kIoLockedByOther) return;
  std::string scratch;
  WQTO1("\\n \\%\\% The file \\b'%t'\\b is being written by another run of this program: it is not written or "
        "replaced.",
        name, 0, scratch);
}

// The report of an open, rewind, close or query the file system refused:
// FAILED is the full name it refused (NAME's, or its temporary's), which
// open_failure_name() gives once the reason has been said.
void failure_report(std::string_view routine, const std::string& name, const std::string& failed, int32_t status,
                    bool query, bool quiet, std::string& ERRMES) {
  if (!quiet) g_failed_name = failed;
  // These reasons are said once, in the program's own words.
  if (status == host::kIoCommitLockName) {
    g_failure_code = 5;
    return commit_lock_refused(failed, quiet);
  }
  if (status == host::kIoInputFile) return input_refused(name, quiet);
  if (status == host::kIoLockedByOther) return locked_refused(name, status, quiet);
  if (status == host::kIoOthersFile || status == host::kIoNotKept) return not_replaced(name, status, quiet);
  OPNOFH(name, static_cast<int32_t>(name.size()), status, ERRMES);
  if (is_error(ERRMES)) {
    PERET(routine);
    return;
  }
  if (quiet) return;
  WQTO1(query ? "     (IOSTAT value is %i, an Inquire error.) " : "     (IOSTAT value is %i.)", " ", status,
        ERRMES);
  if (is_error(ERRMES)) {
    PERET(routine);
    return;
  }
  WQTIOS(status);
}

// Lines written straight to the terminal on the error paths.
// NAME is the full name of the file on the unit, taken before the unit
// was closed when closing it is what failed.
void error_lines(std::string_view what, int32_t unit, int32_t status, const std::string& name) {
  WQTOWE('t', 0, 'x', " ");
  WQTOWE('t', 0, 'x', "   ** ERROR " + std::string(what) + " file attached to unit number " +
                          right_justified(unit, 6) + ".");
  WQTOWE('t', 0, 'x', iostat_line(status));
  WQTIOS(status);
  name_file_of_unit(unit, name);
}

// The report of a close of UNIT that failed with STATUS (NAME the full
// name of its file, taken before the close).
void close_failed(std::string_view routine, int32_t unit, int32_t status, const std::string& name,
                  std::string& ERRMES) {
  error_lines("closing", unit, status, name);
  ERRMES = "E-Error closing unit";
  PERETM(routine, ERRMES);
}

// On the error path a file kept is complete: the file of the final name
// NAME, closed, takes its name (0, or the status of the commit that
// failed), and the earlier file it REPLACES is noted as replaced. Where
// another run gave the name a file of its own after this run began, this
// run's file is deleted instead, and that is said.
int commit_kept(const std::string& name, bool replaces) {
  std::string deleted;
  const int s = host::commit_output(name, &deleted);
  if (s == host::kIoNamedMeanwhile) {
    // Another run's file has the name now: this run's does not mix into it.
    std::string scratch = blanks(70);
    WQTO2("\\n (\\%\\%Information. Deleted the file \\b'%t',",
          "\\n  which was to become \\b'%t'\\b: another run of this program gave that name a file of its own "
          "after this run began, and that file stays.)",
          deleted, name, 0, 0, scratch);
    return 0;
  }
  if (s == 0 && replaces) {
    std::string scratch = blanks(70);
    note_replaced(name, scratch);
  }
  return s;
}

// A name that stands for neither a regular file nor a character device.
void not_a_file(const std::string& name, host::FileKind kind, bool quiet) {
  if (quiet) return;
  std::string scratch;
  WQTO1("\\n \\%\\% The name \\b'%t'\\b stands for a " + std::string(host::file_kind_text(kind)) +
            ", not a regular file: it is not opened.",
        name, 0, scratch);
}

// Names what runs that have ended left beside a name this open is about to
// write: their incomplete files, deleted now, and the earlier versions a
// run stopped during its commit kept (left for the user).
void report_leftovers() {
  for (const host::Leftover& l : host::take_leftovers()) {
    std::string scratch;
    if (l.deleted) {
      WQTO1("\\n (Deleted incomplete file \\b'%t'\\b left by a run that has ended.)", l.file, 0, scratch);
    } else {
      WQTO2("\\n (\\%\\%Information. A run stopped during its commit left the file \\b'%t'\\b",
            "\\n  holding an earlier version of \\b'%t'\\b. It is not deleted.)", l.file, l.final_name, 0, 0,
            scratch);
    }
  }
}

// Reports the leftovers when the open ends, whichever way (when memory ran
// out, as far as it can: nothing is thrown from here).
struct LeftoverReport {
  ~LeftoverReport() {
    try {
      report_leftovers();
    } catch (const std::bad_alloc&) {
    }
  }
};

// The lines of TEXT from AT on, one at a time: false when no whole line
// (ended by a newline) is left.
bool next_line(std::string_view text, size_t& at, std::string_view& line) {
  const size_t end = text.find('\n', at);
  if (end == std::string_view::npos) return false;
  line = text.substr(at, end - at);
  at = end + 1;
  return true;
}

// Whether LINE is PATTERN, where '9' stands for a digit and 'A' for a
// capital letter (either may be a '?', as a date the clock could not give
// is written).
bool line_shaped(std::string_view line, std::string_view pattern) {
  if (line.size() != pattern.size()) return false;
  for (size_t i = 0; i < line.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(line[i]);
    const char want = pattern[i];
    if (want == '9' ? !(std::isdigit(c) || c == '?') : want == 'A' ? !(std::isupper(c) || c == '?') : c != want)
      return false;
  }
  return true;
}

bool digits_only(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Whether TEXT may stand in FIELD of a LOG file's head: the creation time
// in its shape; the program and the release a text that neither begins nor
// ends with a blank.
bool log_field(LogHeadField field, std::string_view text) {
  switch (field) {
    case LogHeadField::none:
      return text.empty();
    case LogHeadField::created:
      return line_shaped(text, kLogCreatedShape);
    case LogHeadField::program:
    case LogHeadField::release:
      return !text.empty() && text.front() != ' ' && text.back() != ' ';
  }
  return false;
}

// Whether LINE is LOG's line: its fixed texts and between them its field.
// A line without text is one blank as the temporary log holds it (the
// messages write no empty line), and empty as the LOG file's copy of it.
bool log_head_line(const LogHeadLine& log, std::string_view line) {
  if (log.before.empty() && log.field == LogHeadField::none && log.after.empty())
    return line.empty() || line == " ";
  const size_t fixed = log.before.size() + log.after.size();
  return line.size() >= fixed && line.substr(0, log.before.size()) == log.before &&
         line.substr(line.size() - log.after.size()) == log.after &&
         log_field(log.field, line.substr(log.before.size(), line.size() - fixed));
}

// Whether the rest of HEAD from AT holds the Report file's head after its
// first line: the release and the version lines the run had, then the
// build line.
bool report_head_rest(std::string_view head, size_t at) {
  std::string_view line;
  if (!next_line(head, at, line)) return false;
  for (const std::string_view key : {kReportReleaseKey, kReportVersionKey}) {
    if (line.substr(0, key.size()) == key && digits_only(line.substr(key.size())) && !next_line(head, at, line))
      return false;
  }
  if (line.substr(0, kReportBuildKey.size()) != kReportBuildKey) return false;
  const std::string_view kind = line.substr(kReportBuildKey.size());
  return !kind.empty() && kind.size() <= kReportBuildWidth &&
         std::all_of(kind.begin(), kind.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });
}

// Whether HEAD, the first bytes of an existing file, is empty or the
// beginning of a file that a run of this program wrote as its LOG (or
// temporary log), Report or Stored-input file: the whole first lines as
// the writers of these files write them.
bool is_run_record(std::string_view head) {
  if (head.empty()) return true;
  size_t at = 0;
  std::string_view line;
  if (!next_line(head, at, line)) return false;
  if (line == kStoredInputFirstLine) return true;
  if (line == kReportFirstLine) return report_head_rest(head, at);
  for (size_t k = 0; k < std::size(kLogHead); ++k) {
    if (k > 0 && !next_line(head, at, line)) return false;
    if (!log_head_line(kLogHead[k], line)) return false;
  }
  return true;
}

// Whether HEAD shows a binary file: a NUL byte, or the first byte a
// record marker of a binary file.
bool binary_head(std::string_view head) {
  const auto first = head.empty() ? 0 : static_cast<unsigned char>(head[0]);
  if (first == 0xFD || first == 0xFC) return true;
  return head.find('\0') != std::string_view::npos;
}

// The LOG, Report or Stored-input file (a text file written in place)
// under NAME: created when nothing stands there, else the file there is
// opened once, and what that one opening holds decides whether it is
// replaced, through the same descriptor, so that nothing put under the
// name meanwhile is touched: an input of the run, another user's file in
// a folder with the sticky bit, a binary file, a text file that is
// neither empty nor a file of this kind that the program wrote, or a file
// of several names (hard links, which would all hold the new file) is
// refused with the reason (code 5) and left as it was. True when the unit
// is open, at the start of an empty file.
bool open_run_record(int32_t unit, const std::string& name, int32_t recl, bool quiet, std::string& ERRMES) {
  constexpr std::string_view kMe = "OPSEQ2";
  auto refused = [&](const char* what) {
    host::close_unit(unit, true);
    g_failure_code = 5;
    if (quiet) return false;
    std::string scratch;
    WQTO1(what, name, 0, scratch);
    return false;
  };
  // A name taken or freed by someone else between the look and the open is
  // looked at again.
  for (int attempt = 0; attempt < 3; ++attempt) {
    bool exists = false;
    if (int s = host::file_exists(name, exists)) {
      failure_report(kMe, name, host::failed_name(), s, true, quiet, ERRMES);
      return false;
    }
    host::OpenOptions o = options(exists ? host::OpenStatus::old_file : host::OpenStatus::new_file, 'f', recl, false);
    o.in_place = true;
    const int s = host::open_unit(unit, name, o);
    if ((s == EEXIST && !exists) || (s == ENOENT && exists)) continue;
    if (s != 0) {
      if (s != host::kIoNoFileHandles) g_failure_code = 5;
      failure_report(kMe, name, host::failed_name(), s, false, quiet, ERRMES);
      return false;
    }
    if (!exists) return true;
    host::UnitInspection facts;
    if (int t = host::inspect_unit(unit, 4096, facts)) {
      host::close_unit(unit, true);
      g_failure_code = 5;
      failure_report(kMe, name, host::resolved_name(name), t, false, quiet, ERRMES);
      return false;
    }
    if (facts.others_in_sticky_folder) {
      host::close_unit(unit, true);
      g_failure_code = 5;
      not_replaced(name, host::kIoOthersFile, quiet);
      return false;
    }
    if (binary_head(facts.head)) return refused("\\n \\%\\% The existing file \\b'%t'\\b is no text file: it is not replaced.");
    if (!is_run_record(facts.head))
      return refused(
          "\\n \\%\\% The existing file \\b'%t'\\b is no log or report of this program: it is not replaced.");
    if (facts.links > 1)
      return refused(
          "\\n \\%\\% The existing file \\b'%t'\\b has other names (hard links): it is not replaced.");
    if (int t = host::endfile_unit(unit)) {
      host::close_unit(unit, true);
      g_failure_code = 5;
      failure_report(kMe, name, host::resolved_name(name), t, false, quiet, ERRMES);
      return false;
    }
    note_replaced(name, ERRMES);
    if (is_error(ERRMES)) {
      PERET(kMe);
      return false;
    }
    return true;
  }
  g_failure_code = 5;
  if (!quiet) {
    std::string scratch;
    WQTO1("\\n \\%\\% The name \\b'%t'\\b was taken and freed again while the run opened it: it is not opened.",
          name, 0, scratch);
  }
  return false;
}

// A file the run is writing is never read as one of its inputs.
void written_refused(const std::string& name, bool log, bool quiet) {
  if (quiet) return;
  std::string scratch;
  WQTO1(log ? "\\n \\%\\% The file \\b'%t'\\b is the LOG file of this run: it is never read as an input."
            : "\\n \\%\\% The file \\b'%t'\\b is written by this run: it is never read as an input.",
        name, 0, scratch);
}

void deleted_note(const std::string& name, std::string_view routine, std::string& ERRMES) {
  WQTO1("\\n  (Existing file \\b'%s'\\b has been deleted.)", name, 0, ERRMES);
  if (is_error(ERRMES)) PERET(routine);
}

}  // namespace

void note_replaced(const std::string& name, std::string& ERRMES) {
  WQTO1("\\n  (Existing file \\b'%s'\\b has been replaced.)", name, 0, ERRMES);
}

void note_earlier_kept(const std::string& NAME, std::string& ERRMES) {
  if (NAME.empty() || !host::earlier_file_stands(NAME)) return;
  WQTO1("  (The earlier file \\b'%s'\\b is kept as it was.)", NAME, 0, ERRMES);
}

bool note_deleted_temporary(std::string_view CAPTION, const std::string& NAME, std::string& ERRMES) {
  const std::string actual = host::actual_name(NAME);
  if (actual.empty() || actual == NAME) return false;
  WQTO2("\\n (" + std::string(CAPTION) + " \\b'%t',", "\\n  which was to become \\b'%t'.)", actual, NAME, 0, 0,
        ERRMES);
  return true;
}

void note_discarded_output(const std::string& NAME) {
  std::string scratch = blanks(70);
  if (!note_deleted_temporary("\\%\\%Information. Deleted incomplete file", NAME, scratch)) return;
  scratch = blanks(70);
  note_earlier_kept(NAME, scratch);
}

void note_deleted_own_file(std::string_view CAPTION, const std::string& NAME, std::string& ERRMES) {
  const std::string actual = host::actual_name(NAME);
  WQTO1("\\n (" + std::string(CAPTION) + " \\b'%t'.)", actual.empty() ? NAME : actual, 0, ERRMES);
}

void note_incomplete_deleted(const std::string& NAME, const std::string& GONE, std::string& ERRMES) {
  if (NAME.empty()) return;
  if (GONE.empty() || GONE == NAME) {
    WQTO1("  (The file deleted was \\b'%t'.)", NAME, 0, ERRMES);
    return;
  }
  WQTO2("  (The file deleted was \\b'%t',", "\\n   which was to become \\b'%t'.)", GONE, NAME, 0, 0, ERRMES);
}

int32_t open_failure_code() { return g_failure_code; }

int32_t open_failure_status() { return g_failure_status; }

const std::string& open_failure_name() { return g_failed_name; }

void OPSEQ2(int32_t LUNIT, std::string_view NAME, std::string_view STATUS, std::string_view FORM,
            int32_t RECLIN, int32_t& RECLOUT, int32_t& OPENED, int32_t QUIET, std::string& ERRMES) {
  constexpr std::string_view kMe = "OPSEQ2";
  const LeftoverReport leftovers;
  g_failure_code = 0;
  g_failure_status = 0;
  g_failed_name.clear();
  // Whatever file the unit held, it is another one now.
  forget_file_check(LUNIT);
  char st = 0;
  bool new_file = false, in_place = false;
  if (STATUS.size() == 3) {
    if (same_word(STATUS, "old")) st = 'o';
    if (same_word(STATUS, "wro")) st = 'w';
    if (same_word(STATUS, "new") || same_word(STATUS, "nwk")) st = 'n', new_file = true;
    in_place = same_word(STATUS, "nwk");
  }
  const char form = form_word(FORM);
  if (st == 0 || form == 0) {
    ERRMES = "E-Unexpected STATUS or FORM";
    PERETM(kMe, ERRMES);
    return;
  }
  OPENED = 0;
  const int32_t n = opener_name_length(NAME);
  if (n == 0) return;
  const std::string name(NAME.substr(0, static_cast<size_t>(n)));

  RECLOUT = 0;
  if (form == 'f' && RECLIN > 0) {
    int32_t mxrecl = 0;
    WQBNF1("mxrecl", mxrecl, ERRMES);
    if (is_error(ERRMES)) {
      PERET(kMe);
      return;
    }
    RECLOUT = std::max<int32_t>(80, std::min(RECLIN, mxrecl));
    int32_t unit = LUNIT;
    WQUNIT(RECLOUT >= 1000 ? std::string("w999") : "w" + std::to_string(RECLOUT), unit, ERRMES);
    if (is_error(ERRMES)) {
      PERET(kMe);
      return;
    }
  }
  const bool quiet = QUIET != 0;
  // What stands under the name decides before any open: a directory, FIFO,
  // socket or block device is refused (an open of a FIFO would wait for its
  // other end), a character device is read or written in place, never
  // removed, replaced or probed.
  host::FileKind kind = host::FileKind::none;
  if (int s = host::file_kind(name, kind)) {
    failure_report(kMe, name, host::failed_name(), s, true, quiet, ERRMES);
    return;
  }
  if (host::never_opened(kind)) {
    g_failure_code = 4;
    not_a_file(name, kind, quiet);
    return;
  }
  if (kind == host::FileKind::device) {
    host::OpenOptions o = options(host::OpenStatus::old_file, form, form == 'f' ? RECLOUT : 0, st == 'o');
    o.in_place = true;
    if (int s = host::open_unit(LUNIT, name, o)) {
      failure_report(kMe, name, host::failed_name(), s, false, quiet, ERRMES);
      return;
    }
    OPENED = 1;
    return;
  }
  // The LOG file, or an output the run has open, is never one of its
  // inputs: a file of the name the run is writing is not opened to be read.
  if (st == 'o') {
    const int other = host::unit_of_file(name);
    if (other >= 0 && other != LUNIT && host::unit_writes(other)) {
      char mode = 'n';
      int32_t log_unit = 0;
      std::string scratch;
      WQLOG(mode, log_unit, scratch);
      g_failure_code = 5;
      written_refused(name, (mode == 'l' || mode == 'b') && log_unit == other, quiet);
      return;
    }
  }
  // A LOG, Report or Stored-input file: one opening of the name decides.
  if (in_place && form == 'f') {
    OPENED = open_run_record(LUNIT, name, RECLOUT, quiet, ERRMES) ? 1 : 0;
    return;
  }
  const int attempts = st == 'o' ? 1 : 2;
  for (int attempt = 1; attempt <= attempts; ++attempt) {
    const bool last = attempt == attempts;
    bool exists = false;
    if (int s = host::file_exists(name, exists)) {
      failure_report(kMe, name, host::failed_name(), s, true, quiet, ERRMES);
      return;
    }
    if (!new_file) {
      if (!exists) {
        // Nothing stands under the name: the system's status for it.
        g_failure_status = ENOENT;
        return;
      }
      if (st == 'o' && form == 'u') {
        int32_t status = 0;
        WQRTLTBF(name, status, ERRMES);
        if (is_error(ERRMES)) {
          PERET(kMe);
          return;
        }
        if (status == 21 || status == 22) {
          g_failure_code = status;
          return;
        }
      }
      const host::OpenOptions o =
          st == 'o' ? options(host::OpenStatus::old_file, form, 0, true)
                    : options(host::OpenStatus::old_file, form, form == 'f' ? RECLOUT : 0, false);
      if (int s = host::open_unit(LUNIT, name, o)) {
        failure_report(kMe, name, host::failed_name(), s, false, quiet, ERRMES);
        return;
      }
      if (!connected(name)) {
        g_failure_code = 1;
        return;
      }
      if (last) {
        if (int s = host::rewind_unit(LUNIT)) {
          g_failure_code = 1;
          failure_report(kMe, name, host::resolved_name(name), s, false, quiet, ERRMES);
          return;
        }
      }
      if (st == 'w' && attempt == 1) {
        if (int s = host::close_unit(LUNIT, true)) {
          g_failure_code = 1;
          failure_report(kMe, name, host::resolved_name(name), s, false, quiet, ERRMES);
          return;
        }
      }
      continue;
    }

    // A file to be created: any existing version goes first. While the
    // run's outputs are staged it is only set aside, and replaced when the
    // new file is committed, so that a failed run leaves it as it was, and
    // so does a run that deletes its new file again: the note that it has
    // been deleted is written when the new file takes its name.
    if (exists && host::outputs_staged() && !in_place) {
      if (const int s = host::set_aside(name)) {
        g_failure_code = 2;
        if (s == host::kIoInputFile) input_refused(name, quiet);
        if (s == host::kIoOthersFile || s == host::kIoNotKept) {
          g_failure_code = 4;
          not_replaced(name, s, quiet);
        }
        locked_refused(name, s, quiet);
        return;
      }
    } else if (exists) {
      host::OpenOptions old = options(host::OpenStatus::old_file, form, 0, false);
      old.in_place = in_place;
      host::open_unit(LUNIT, name, old);
      if (!connected(name)) {
        old.form = host_form(form == 'f' ? 'u' : 'f');
        if (int s = host::open_unit(LUNIT, name, old)) {
          g_failure_code = 2;
          if (s == host::kIoInputFile) input_refused(name, quiet);
          locked_refused(name, s, quiet);
          OPNOFH(name, n, s, ERRMES);
          if (is_error(ERRMES)) PERET(kMe);
          return;
        }
        if (!connected(name)) {
          g_failure_code = 2;
          return;
        }
      }
      if (host::close_unit(LUNIT, false) != 0) {
        g_failure_code = 2;
        return;
      }
      bool still = false;
      if (host::file_exists(name, still) != 0 || still) {
        g_failure_code = 2;
        return;
      }
      deleted_note(name, kMe, ERRMES);
      if (is_error(ERRMES)) return;
    }
    host::OpenOptions create = options(host::OpenStatus::new_file, form, form == 'f' ? RECLOUT : 0, false);
    create.in_place = in_place;
    if (int s = host::open_unit(LUNIT, name, create)) {
      failure_report(kMe, name, host::failed_name(), s, false, quiet, ERRMES);
      return;
    }
    bool there = false;
    if (host::file_exists(name, there) != 0 || !there || !connected(name)) return;
    if (attempt == 1) {
      // The probe is written out before its file goes: the write must reach
      // the file system. A write or close it refuses (a full disk) is
      // reported with its reason and the file's full name, taken while the
      // unit still holds it, as a later write that fails is.
      std::string full = host::unit_full_name(LUNIT);
      if (full.empty()) full = host::resolved_name(name);
      int w = form == 'f' ? host::write_line(LUNIT, "OPSEQ2") : host::write_record(LUNIT, {{"OPSEQ2", 6}});
      if (w == 0) w = host::flush_unit(LUNIT);
      const int c = host::close_unit(LUNIT, false);
      bool left = false;
      if (w != 0 || c != 0) {
        g_failure_code = 3;
        failure_report(kMe, name, full, w != 0 ? w : c, false, quiet, ERRMES);
        return;
      }
      if (host::file_exists(name, left) != 0 || left) {
        g_failure_code = 3;
        return;
      }
    }
  }
  OPENED = 1;
}

void OPSEQ(int32_t LUNIT, std::string_view NAME, std::string_view STATUS, std::string_view FORM,
           int32_t RECLIN, int32_t& RECLOUT, int32_t& OPENED, std::string& ERRMES) {
  OPSEQ2(LUNIT, NAME, STATUS, FORM, RECLIN, RECLOUT, OPENED, 0, ERRMES);
  if (is_error(ERRMES)) PERET("OPSEQ");
}

void OPDIR(int32_t LUNIT, std::string_view NAME, std::string_view STATUS, std::string_view FORM, int32_t NCHAR,
           int32_t NWORDA, int32_t NWORDB, int32_t& OPENED, std::string& ERRMES) {
  constexpr std::string_view kMe = "OPDIR";
  const LeftoverReport leftovers;
  char st = 0;
  if (STATUS.size() == 3 && same_word(STATUS, "old")) st = 'o';
  if (STATUS.size() == 3 && same_word(STATUS, "new")) st = 'n';
  const char form = form_word(FORM);
  if (st == 0 || form == 0) {
    ERRMES = "E-Unexpected STATUS or FORM";
    PERETM(kMe, ERRMES);
    return;
  }
  g_failed_name.clear();
  const int64_t length = form == 'f' ? int64_t{NCHAR}
                                     : int64_t{NCHAR} + 4 * (int64_t{NWORDA} + int64_t{NWORDB});
  const int32_t recl = length < 0 ? -1 : static_cast<int32_t>(std::min<int64_t>(length, 32768));
  OPENED = 0;
  const int32_t n = opener_name_length(NAME);
  if (n == 0) return;
  const std::string name(NAME.substr(0, static_cast<size_t>(n)));

  host::OpenOptions o;
  o.form = host_form(form);
  o.access = host::Access::direct;
  o.record_length = recl;
  host::FileKind kind = host::FileKind::none;
  int s = host::file_kind(name, kind);
  if (s == 0 && host::never_opened(kind)) {
    g_failed_name = host::failed_name();
    not_a_file(name, kind, false);
    return;
  }
  if (s != 0) {
    // Not opened: the report below.
  } else if (kind == host::FileKind::device) {
    // A device is written in place, never removed.
    o.status = host::OpenStatus::old_file;
    o.in_place = true;
    o.read_only = st == 'o';
  } else if (st == 'n' && host::outputs_staged()) {
    // Set aside: replaced only when the new file is committed.
    s = host::set_aside(name);
    o.status = host::OpenStatus::new_file;
  } else if (st == 'n') {
    host::OpenOptions probe;
    probe.status = host::OpenStatus::old_file;
    probe.form = host::Form::raw;
    probe.read_only = true;
    if (host::open_unit(LUNIT, name, probe) == 0) {
      s = host::close_unit(LUNIT, false);
      if (s == 0) {
        deleted_note(name, kMe, ERRMES);
        if (is_error(ERRMES)) return;
      }
    }
    o.status = host::OpenStatus::new_file;
  } else {
    o.status = host::OpenStatus::old_file;
  }
  if (s == 0) s = host::open_unit(LUNIT, name, o);
  if (s != 0) g_failed_name = host::failed_name();
  if (s == host::kIoInputFile) input_refused(name, false);
  if (s == host::kIoOthersFile || s == host::kIoNotKept) not_replaced(name, s, false);
  locked_refused(name, s, false);
  if (s == 0) {
    OPENED = 1;
    return;
  }
  if (s == host::kIoCommitLockName) return commit_lock_refused(g_failed_name, false);
  OPNOFH(name, n, s, ERRMES);
  if (is_error(ERRMES)) {
    PERET(kMe);
    return;
  }
  WQTO1("     (IOSTAT value is %i.)", " ", s, ERRMES);
  if (is_error(ERRMES)) return PERET(kMe);
  // The system's reason, unless the program's own words gave it above.
  if (s != host::kIoInputFile && s != host::kIoOthersFile && s != host::kIoNotKept && s != host::kIoLockedByOther)
    WQTIOS(s);
}

void OPNOFH(std::string_view NAME, int32_t NAMELEN, int32_t IOSTAT, std::string& ERRMES) {
  constexpr std::string_view kMe = "OPNOFH";
  std::string kind = blanks(8);
  WQCCMP(kind, ERRMES);
  if (is_error(ERRMES)) {
    PERET(kMe);
    return;
  }
  const std::string_view k = trim_right(kind);
  int32_t no_handles = -1;
  if (k == "KAVI") no_handles = host::kIoNoFileHandles;
  if (k == "VASKO") no_handles = 62;
  if (no_handles < 0 || IOSTAT != no_handles) return;
  const size_t len = std::min<size_t>(NAME.size(), NAMELEN > 0 ? static_cast<size_t>(NAMELEN) : 0);
  WQTO1("\\%\\% Unable to open file %s", NAME.substr(0, std::max<size_t>(len, 1)), 0, ERRMES);
  if (!is_error(ERRMES)) WQTO1(" Not enough file handles (IOSTAT = %i, %t)", k, IOSTAT, ERRMES);
  const char* const advice[] = {
      "\\n\\%\\% You need to allow this program more open files:",
      " raise the limit on open files (the shell command",
      "    'ulimit -n' shows and sets it) and try running again.",
  };
  for (const char* line : advice) {
    if (!is_error(ERRMES)) WQTO(line, ERRMES);
  }
  if (is_error(ERRMES)) {
    PERET(kMe);
    return;
  }
  ERRMES = "E - Not enough file handles";
  PERETM(kMe, ERRMES);
}

void CLFILE(int32_t LUNIT, std::string_view STATUS, std::string& ERRMES) {
  constexpr std::string_view kMe = "CLFILE";
  const bool failing = is_error(ERRMES);
  forget_file_check(LUNIT);
  bool keep = true;
  if (STATUS == "keep") {
    keep = true;
  } else if (STATUS == "delete") {
    keep = false;
  } else if (failing) {
    WQTOWE('t', 0, 'x', " (In subroutine CLFILE,");
    WQTOWE('t', 0, 'x', "  status set to 'keep' for file in fatal error situation.)");
  } else {
    WQPGER(0);
    WQTOWE('t', 0, 'x', " Status must be lowercase 'keep' or 'delete'");
    ERRMES = "E-Unexpected status";
    PERETM(kMe, ERRMES);
    return;
  }
  // The name goes with the unit: taken first, for the report of a close
  // that fails.
  const std::string full = host::unit_full_name(LUNIT);
  // On the error path a file kept is complete: it takes its final name.
  const std::string name = keep && host::commit_when_kept() ? full : std::string();
  const bool replaces = !name.empty() && host::output_replaces_file(name);
  int s = host::close_unit(LUNIT, keep);
  if (s == 0 && !name.empty()) s = commit_kept(name, replaces);
  if (s != 0 && !failing) close_failed(kMe, LUNIT, s, full, ERRMES);
}

void keep_closed_output(int32_t LUNIT, const std::string& NAME, std::string& ERRMES) {
  const int s = commit_kept(NAME, host::output_replaces_file(NAME));
  if (s != 0 && !is_error(ERRMES)) close_failed("CLFILE", LUNIT, s, NAME, ERRMES);
}

void ENDSEQ(int32_t LUNIT, std::string_view TYPE, int32_t& POSITIONED, std::string& ERRMES) {
  constexpr std::string_view kMe = "ENDSEQ";
  const std::string_view type = trim_right(TYPE);
  bool text = false;
  if (type == "formatted") {
    text = true;
  } else if (type != "header" && type != "unformatted") {
    ERRMES = "E-UNEXPECTED FILE TYPE";
    PERETM(kMe, ERRMES);
    return;
  }
  std::string line;
  auto read_one = [&]() { return text ? host::read_line(LUNIT, line) : host::read_record(LUNIT, {}); };
  auto read_error = [&](int s) {
    WQTO2("\\n  **STOP since error during read from unit number %i.", "\\n     (IOSTAT value is %i.) ", " ",
          " ", LUNIT, s, ERRMES);
    if (is_error(ERRMES)) {
      PERET(kMe);
      return;
    }
    name_unit_file(LUNIT, s);
    ERRMES = "E-Read error";
    PERETM(kMe, ERRMES);
  };
  WQREW(LUNIT, ERRMES);
  if (is_error(ERRMES)) {
    PERET(kMe);
    return;
  }
  int64_t k = 0;
  for (;;) {
    const int s = read_one();
    if (s < 0) break;
    if (s > 0) return read_error(s);
    ++k;
  }
  WQREW(LUNIT, ERRMES);
  if (is_error(ERRMES)) {
    PERET(kMe);
    return;
  }
  for (int64_t i = 0; i < k; ++i) {
    const int s = read_one();
    if (s > 0) return read_error(s);
    if (s < 0) {
      WQTO2("\\n Premature end-of-file on second pass", "  (Unit number is %i, IOSTAT value is %i.)", " ", " ",
            LUNIT, s, ERRMES);
      if (is_error(ERRMES)) {
        PERET(kMe);
        return;
      }
      ERRMES = "E-Premature EOF";
      PERETM(kMe, ERRMES);
      return;
    }
  }
  POSITIONED = 1;
}

void WQREW(int32_t LUNIT, std::string& ERRMES) {
  const int s = host::rewind_unit(LUNIT);
  if (s == 0) return;
  if (is_error(ERRMES)) {
    PERET("WQREW");
    return;
  }
  error_lines("rewinding", LUNIT, s, host::unit_full_name(LUNIT));
  ERRMES = "E-ERROR REWINDING FILE";
  PERETM("WQREW", ERRMES);
}

void WQBSP(int32_t LUNIT, int32_t NREC, std::string& ERRMES) {
  for (int32_t i = 0; i < NREC; ++i) {
    const int s = host::backspace_unit(LUNIT);
    if (s == 0) continue;
    WQTO2("\\n  ** ERROR backspacing file attached to unit number %i.", "\\n     (IOSTAT value is %i.) ", " ", " ",
          LUNIT, s, ERRMES);
    if (is_error(ERRMES)) {
      PERET("WQBSP");
      return;
    }
    WQTIOS(s);
    name_unit_file(LUNIT, 0);
    ERRMES = "E-ERROR backspacing file";
    PERETM("WQBSP", ERRMES);
    return;
  }
}

void WQWNDF(int32_t LUNIT, std::string& ERRMES) {
  const int s = host::endfile_unit(LUNIT);
  if (s == 0) return;
  WQEFER(LUNIT, s, ERRMES);
  PERETM("WQWNDF", ERRMES);
}

}  // namespace novek
