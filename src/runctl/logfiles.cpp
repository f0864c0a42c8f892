#include "runctl/logfiles.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "host/hostfile.h"
#include "host/stops.h"
#include "runctl/constants.h"
#include "runctl/errors.h"
#include "runctl/fileservices.h"
#include "runctl/messages.h"
#include "runctl/runcontrol.h"
#include "runctl/text.h"
#include "runctl/textutil.h"
#include "runctl/unitio.h"

namespace novek {

namespace {

constexpr const char* kMarker = "$$$XYXYXY$$$";

// The unit of the temporary log while it is open (0 otherwise or once it
// is kept on request), and whether it goes at an error whatever else.
int32_t g_temporary_unit = 0;
bool g_temporary_goes = false;

}  // namespace

std::string cut_log_line(const std::string& line, std::size_t width) {
  if (line.size() <= width) return line;
  return line.substr(0, unsplit_length(line, width));
}

void temporary_log_goes_at_error() { g_temporary_goes = true; }

bool temporary_log_goes(int32_t UNIT) {
  return g_temporary_unit != 0 && UNIT == g_temporary_unit &&
         (g_temporary_goes || write_failed_on(-1) || write_failed_on(UNIT));
}

bool temporary_log_is(int32_t UNIT) { return g_temporary_unit != 0 && UNIT == g_temporary_unit; }

namespace {

// TEXT as a piece of a message: its backslashes and percent signs escaped,
// so that it is written as it stands.
std::string piece_of(std::string_view text) {
  std::string p;
  p.reserve(text.size());
  for (const char c : text) {
    if (c == '\\' || c == '%') p += '\\';
    p += c;
  }
  return p;
}

constexpr int log_head_fields() {
  int n = 0;
  for (const LogHeadLine& line : kLogHead) n += line.field != LogHeadField::none ? 1 : 0;
  return n;
}
static_assert(log_head_fields() <= 3, "a message takes three texts at most");

}  // namespace

void write_log_header(int32_t UNIT, const std::string& PROGID, std::string& ERRMES) {
  std::string when = blanks(40);
  WQTDC(when, ERRMES);
  if (is_error(ERRMES)) return PERET("WQLOGH");
  std::string release = blanks(70);
  RELINF(release, ERRMES);
  if (is_error(ERRMES)) return PERET("WQLOGH");
  std::string format;
  std::string_view texts[3] = {" ", " ", " "};
  int n = 0;
  for (const LogHeadLine& line : kLogHead) {
    format += piece_of(line.before);
    if (line.field != LogHeadField::none) {
      format += "%t";
      texts[n++] = line.field == LogHeadField::created ? std::string_view(when)
                   : line.field == LogHeadField::program ? std::string_view(PROGID)
                                                         : std::string_view(release);
    }
    format += piece_of(line.after);
    format += "\\n";
  }
  WQTOG('f', UNIT, format, "\\x", "\\x", texts[0], texts[1], texts[2], 0, 0, 0.0f, 0.0f, ERRMES);
  if (is_error(ERRMES)) PERET("WQLOGH");
}

void write_report_head(int32_t UNIT, std::string& ERRMES) {
  static const char* kName = "WQRPTH";
  // A line of KEY and TEXT, or of KEY and NUMBER.
  auto line = [&](const char* format, std::string_view key, std::string_view text, int32_t number) -> bool {
    WQTOG('f', UNIT, format, "\\x", "\\x", key, text, " ", number, 0, 0.0f, 0.0f, ERRMES);
    if (is_error(ERRMES)) PERET(kName);
    return !is_error(ERRMES);
  };
  if (!line("%s", kReportFirstLine, " ", 0)) return;
  WQSRPT(1, UNIT);
  std::string release = blanks(70);
  RELINF(release, ERRMES);
  if (is_error(ERRMES)) return PERET(kName);
  if (release_number() > 0 && !line("%s%i", kReportReleaseKey, " ", release_number())) return;
  int32_t pvi = 0;
  WQPVI(pvi);
  if (pvi > 0 && !line("%s%i", kReportVersionKey, " ", pvi)) return;
  std::string kind = blanks(kReportBuildWidth);
  WQCCMP(kind, ERRMES);
  if (is_error(ERRMES)) return PERET(kName);
  line("%s%t", kReportBuildKey, kind, 0);
}

void write_stored_input_head(int32_t UNIT, std::string& ERRMES) {
  WQTOG('f', UNIT, "%s", "\\x", "\\x", kStoredInputFirstLine, " ", " ", 0, 0, 0.0f, 0.0f, ERRMES);
  if (is_error(ERRMES)) PERET("WQSIFH");
}

namespace {

// Creates a temporary log on UNIT under the first free name: 0, or the
// status of the last open that failed (ERRMES set only by a failing name
// service). When another run takes the same name between the test and the
// creation, the next name is tried, so no run ever opens or deletes another
// run's temporary log.
int create_temporary_log(int32_t unit, std::string& ERRMES) {
  std::string suffix = blanks(4);
  int32_t slen = 0;
  file_services().WQSUF("log", suffix, slen, ERRMES);
  if (is_error(ERRMES)) return 0;
  int status = host::kIoBlankName;
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = blanks(256);
    file_services().WQTMPN(suffix.substr(0, static_cast<size_t>(slen)), name, ERRMES);
    if (is_error(ERRMES)) return 0;
    host::OpenOptions o;
    o.status = host::OpenStatus::new_file;
    o.form = host::Form::text;
    o.in_place = true;  // the log shows how far a run got, whatever its end
    status = host::open_unit(unit, std::string(trim_right(name)), o);
    if (status == 0) return 0;
    bool exists = false;
    if (host::file_exists(std::string(trim_right(name)), exists) != 0 || !exists) break;
  }
  return status;
}

// The unit of a temporary log that took the lines of a LOG file back (0
// when none did).
int32_t g_withdrawn_unit = 0;

}  // namespace

void WQTLOG(const std::string& PROGID, std::string& ERRMES) {
  static const char* kName = "WQTLOG";
  int32_t unit = 0;
  file_services().WQUNIT("new", unit, ERRMES);
  if (is_error(ERRMES)) return PERET(kName);
  WQSEFO(0);
  // A stop from outside waits from the creation of the temporary log until
  // it is marked as a file a stop deletes, so none is ever left.
  host::StopHold hold;
  const int status = create_temporary_log(unit, ERRMES);
  if (is_error(ERRMES)) return PERET(kName);
  WQSEFO(1);
  if (status != 0) {
    // The temporary log is made in the working folder whatever LOG file
    // the command line names: say which folder refused it, and why.
    std::error_code ec;
    const std::string folder = std::filesystem::current_path(ec).string();
    std::string scratch;
    WQTO2("\\n \\%\\% Unable to create the temporary log file in the working folder\\n  '%t'",
          "\\n  (%t)", ec ? std::string(".") : folder, host::io_message(status), 0, 0, scratch);
    ERRMES = "E-Unable to open temporary log file";
    PERETM(kName, ERRMES);
    return;
  }
  // A stop before a LOG file takes over deletes the temporary log, as the
  // run's own end would.
  host::delete_at_stop(unit, true);
  g_temporary_unit = unit;
  WQSLOG(1, unit, 'b', ERRMES);
  if (is_error(ERRMES)) return PERET(kName);
  write_log_header(unit, PROGID, ERRMES);
  if (is_error(ERRMES)) PERET(kName);
}

void withdraw_log_file(std::string& ERRMES) {
  static const char* kName = "WQWDLG";
  char mode = 'n';
  int32_t lunit = 0;
  std::string scratch;
  WQLOG(mode, lunit, scratch);
  if ((mode != 'l' && mode != 'b') || temporary_log_is(lunit) || lunit == g_withdrawn_unit) return;
  const std::string log_name = host::unit_full_name(lunit);
  int32_t tunit = 0;
  file_services().WQUNIT("new", tunit, scratch);
  if (is_error(scratch)) return;
  // Until the lines are in the temporary log and it is the log, a stop
  // waits: the run is then found with one log, whole.
  host::StopHold hold;
  int32_t echo = 0;
  WQEFO(echo, scratch);
  WQSEFO(0);
  int st = create_temporary_log(tunit, scratch);
  WQSEFO(echo);
  if (st == 0 && !is_error(scratch)) st = host::rewind_unit(lunit);
  for (std::string line; st == 0;) {
    st = host::read_line(lunit, line);
    if (st == host::kIoEndOfFile) {
      st = 0;
      break;
    }
    if (st == 0) st = host::write_line(tunit, line);
  }
  if (st == 0) st = host::flush_unit(tunit);
  if (st != 0 || is_error(scratch)) {
    // The LOG file stays the run's log.
    host::close_unit(tunit, false);
    std::string ignored;
    file_services().WQUNIT("end", tunit, ignored);
    return;
  }
  // Nothing stays under the refused name: the file the run created there
  // goes, an earlier one it replaced there holds nothing.
  const bool created = host::unit_created(lunit);
  if (!created && host::rewind_unit(lunit) == 0) host::endfile_unit(lunit);
  host::close_unit(lunit, !created);
  std::string ignored;
  file_services().WQUNIT("end", lunit, ignored);
  host::delete_at_stop(tunit, false);
  g_withdrawn_unit = tunit;
  WQSLOG(1, tunit, mode, ERRMES);
  if (is_error(ERRMES)) return PERET(kName);
  WQTO2(created ? "\\n (The LOG file \\b'%t'\\b has been deleted:" : "\\n (The LOG file \\b'%t'\\b has been emptied:",
        "\\n  this run's log is the temporary log \\b'%t'\\b.)", log_name, host::unit_full_name(tunit), 0, 0,
        ERRMES);
  if (is_error(ERRMES)) PERET(kName);
}

bool log_withdrawn(int32_t UNIT) { return g_withdrawn_unit != 0 && UNIT == g_withdrawn_unit; }

namespace {

// The LOG file on UNIT, whose writing failed with STATUS before it took
// over from the temporary log: nothing of it stays (the file the run
// created goes, an earlier one it replaced holds nothing), and it is named
// as a new file that cannot be opened is, with the system's reason. The
// unit stays the caller's to give back.
void refuse_log_file(int32_t unit, int status) {
  const std::string name = host::unit_full_name(unit);
  const bool created = host::unit_created(unit);
  if (!created && host::rewind_unit(unit) == 0) host::endfile_unit(unit);
  host::close_unit(unit, !created);
  WQTOWE('t', 0, 'x', iostat_line(status));
  WQTIOS(status);
  std::string scratch;
  WQTO1("\\n **UNABLE TO OPEN NEW FILE \\b'%t'.", name, 0, scratch);
}

}  // namespace

bool WQPLOG(int32_t NEWUNIT, std::string& ERRMES) {
  static const char* kName = "WQPLOG";
  auto failed = [&] {
    PERET(kName);
    return false;
  };
  int32_t silent = 0;
  WQSIL(silent, ERRMES);
  if (is_error(ERRMES)) return failed();
  char mode = 'n';
  int32_t tunit = 0;
  WQLOG(mode, tunit, ERRMES);
  if (is_error(ERRMES)) return failed();
  if (!((mode == 'b' && !silent) || (mode == 'l' && silent))) {
    internal_error(kName, "E-Unexpected TLOGCH", ERRMES);
    return false;
  }
  // Where the marker goes: the temporary log ends there again when the
  // LOG file cannot take its lines.
  int64_t end = 0;
  int st = host::tell_text_unit(tunit, end);
  if (st == 0) st = host::write_line(tunit, kMarker);
  if (st != 0) {
    WQWERR(tunit, st, ERRMES);
    PERETM(kName, ERRMES);
    return false;
  }
  file_services().WQREW(tunit, ERRMES);
  if (is_error(ERRMES)) return failed();
  for (;;) {
    std::string line;
    st = host::read_line(tunit, line);
    if (st == host::kIoEndOfFile) {
      std::string tmp;
      WQTO2("\\n  **STOP since end of file reached during",
            "\\n    a read statement from unit number %i.", " ", " ", tunit, 0, tmp);
      ERRMES = "E--END OF FILE DURING READ";
      PERETM(kName, ERRMES);
      return false;
    }
    if (st != 0) {
      std::string tmp;
      WQTO2("\\n  **STOP since error during read from unit number %i.",
            "\\n     (IOSTAT value is %i.)", " ", " ", tunit, st, tmp);
      ERRMES = "E--READ ERROR";
      PERETM(kName, ERRMES);
      return false;
    }
    line = cut_log_line(line, 100);
    if (trim_right(line) == kMarker) {
      CLSEQ(tunit, "delete", ERRMES);
      if (is_error(ERRMES)) return failed();
      g_temporary_unit = 0;
      file_services().WQUNIT("end", tunit, ERRMES);
      if (is_error(ERRMES)) return failed();
      return true;
    }
    const std::string text(trim_right(line));
    st = host::write_line(NEWUNIT, text);
    if (st != 0) {
      // The temporary log stays the run's log, without the marker.
      const int back = host::seek_text_unit(tunit, end);
      const int cut = back == 0 ? host::endfile_unit(tunit) : back;
      if (cut != 0) {
        WQWERR(tunit, cut, ERRMES);
        PERETM(kName, ERRMES);
        return false;
      }
      refuse_log_file(NEWUNIT, st);
      return false;
    }
  }
}

void WQTLG(int32_t& TLOGON, int32_t KEEP, std::string& ERRMES) {
  static const char* kName = "WQTLG";
  if (TLOGON) {
    char mode = 'n';
    int32_t tunit = 0;
    WQLOG(mode, tunit, ERRMES);
    if (is_error(ERRMES)) return PERET(kName);
    if (mode != 'b') return internal_error(kName, "E-Unexpected TLOGCH", ERRMES);
    // From here on it is no temporary log: deleted, or kept on request as
    // the run's LOG file.
    g_temporary_unit = 0;
    if (!KEEP) {
      CLSEQ(tunit, "delete", ERRMES);
      if (is_error(ERRMES)) return PERET(kName);
      WQSLOG(0, tunit, 'n', ERRMES);
      if (is_error(ERRMES)) return PERET(kName);
      file_services().WQUNIT("end", tunit, ERRMES);
      if (is_error(ERRMES)) return PERET(kName);
    } else {
      // Kept, it is the run's log from now on, whatever way the run ends.
      host::delete_at_stop(tunit, false);
    }
    TLOGON = 0;
  }
  WQLFRP(ERRMES);
  if (is_error(ERRMES)) PERET(kName);
}

void WQFNRP(const std::string& LABEL, int32_t UNIT, std::string& ERRMES) {
  static const char* kName = "WQFNRP";
  const bool pending = is_error(ERRMES);
  int32_t stopping = 0;
  WQISTP(stopping);
  int32_t flag = 0, runit = 0;
  WQRPT(flag, runit, ERRMES);
  if (is_error(ERRMES)) {
    if (!pending && !stopping) PERET(kName);
    return;
  }
  if (!flag) return;
  std::string name;
  const bool ok = unitio::full_name(UNIT, name) && !is_blank(name);
  if (ok) {
    if (name.size() > 256) name.resize(256);
    WQTOWE('f', runit, 'a', std::string(trim_right(LABEL)) + " = " + std::string(trim_right(name)));
    return;
  }
  if (pending) return;
  WQTOWE('t', 0, 'x', " ");
  WQTOWE('t', 0, 'x', "   ** INQUIRE ERROR on unit number " + right_justified(UNIT, 6) + ".");
  WQTOWE('t', 0, 'x', iostat_line(host::kIoNotConnected));
  ERRMES = "E-INQUIRE ERROR";
  PERETM(kName, ERRMES);
}

void WQLFRP(std::string& ERRMES) {
  static const char* kName = "WQLFRP";
  const bool pending = is_error(ERRMES);
  int32_t stopping = 0;
  WQISTP(stopping);
  int32_t flag = 0, runit = 0;
  WQRPT(flag, runit, ERRMES);
  if (is_error(ERRMES)) {
    if (!pending && !stopping) PERET(kName);
    return;
  }
  char mode = 'n';
  int32_t lunit = 0;
  WQLOG(mode, lunit, ERRMES);
  if (is_error(ERRMES)) {
    if (!pending && !stopping) PERET(kName);
    return;
  }
  if (flag && (mode == 'l' || mode == 'b')) {
    WQFNRP("Log file", lunit, ERRMES);
    if (is_error(ERRMES) && !pending && !stopping) PERET(kName);
  }
}

}  // namespace novek
