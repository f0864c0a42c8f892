#include "files/convert.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <new>
#include <set>
#include <utility>
#include <vector>

#include "files/units.h"
#include "host/environment.h"
#include "host/filelock.h"
#include "host/hostfile.h"
#include "host/stops.h"
#include "runctl/errors.h"
#include "runctl/messages.h"
#include "runctl/runcontrol.h"
#include "runctl/text.h"

namespace novek {

namespace {

constexpr unsigned char kMarker = 0xFD;
constexpr int64_t kFramedLimit = int64_t{1} << 30;  // L + n stays below this

// Temporary copies made in this run; removed when the program ends, or by
// a stop (each is marked as a file a stop deletes from the instant it
// exists until it is deleted).
struct TempCopies {
  std::vector<std::string> names;
  ~TempCopies() {
    // The program is ending: no stop comes between a deletion here and the
    // end, when another run may have made a copy under the name.
    host::hold_stop_signals();
    for (const std::string& n : names) std::remove(n.c_str());
  }
};

TempCopies& temp_copies() {
  static TempCopies t;
  return t;
}

// A name WQRTLTMN took for a copy: the file made under it, still open and
// locked on the unit, until the copy engine writes the copy into it or the
// name is given up. Taking the name and making the file are one step, so
// that runs sharing the folder never take one name twice.
struct TakenName {
  std::string name, dir;
  int32_t unit = 0;
};

std::vector<TakenName>& taken_names() {
  static std::vector<TakenName> t;
  return t;
}

// The name taken, when NAME is one and its file is still open on its unit.
TakenName* taken_name(const std::string& name) {
  for (TakenName& t : taken_names()) {
    if (t.name == name && host::unit_is_open(t.unit) && host::unit_writes(t.unit)) return &t;
  }
  return nullptr;
}

void forget_taken(const std::string& name) {
  std::vector<TakenName>& t = taken_names();
  t.erase(std::remove_if(t.begin(), t.end(), [&](const TakenName& n) { return n.name == name; }), t.end());
}

// Gives up a name taken and not used: its file is deleted.
void give_up_taken(const std::string& name) {
  if (TakenName* t = taken_name(name)) {
    int32_t unit = t->unit;
    {
      host::StopHold hold;
      host::close_unit(unit, false);
      host::delete_file_at_stop(name, false);
    }
    std::string scratch;
    WQUNIT("end", unit, scratch);
  }
  forget_taken(name);
}

// How the refusals of a copy name the folder of the copies DIR: the piece
// of the message, and the folder it names (the one TEMP names, as TEMP
// gives it, or the working folder, in full, when TEMP is not set).
std::pair<const char*, std::string> copies_folder(const std::string& dir) {
  if (!is_blank(host::env_value("TEMP"))) return {"\\n   in the folder \\b'%t'\\b named by TEMP:", dir};
  return {"\\n   in the working folder \\b'%t'\\b (TEMP is not set):", host::resolved_name(dir + "/")};
}

// A copy that cannot be made in the folder TEMP names: the folder, the
// copy and the file system's reason.
void temp_refused(const std::string& dir, const std::string& name, int status) {
  std::string scratch;
  const auto [piece, folder] = copies_folder(dir);
  WQTO2("\\n \\%\\% The temporary copy \\b'%t'\\b cannot be made", piece, name, folder, 0, 0, scratch);
  WQTO1("   (%t)", host::io_message(status), 0, scratch);
}

// No copy can be made in the folder TEMP names, since a file (or another
// entry) stands under every name of the day's copies, FIRST to LAST.
void all_names_taken(const std::string& dir, const std::string& first, const std::string& last) {
  std::string scratch;
  const auto [piece, folder] = copies_folder(dir);
  WQTO1(std::string("\\n \\%\\% No temporary copy can be made") + piece, folder, 0, scratch);
  WQTO1("   (Every name of the day's copies is taken: %t.)", first + " to " + last, 0, scratch);
}

// The framing this program writes: 'l' length-framed, 'c' count-framed, 0
// for an unrecognised tag.
char own_framing(std::string& ERRMES) {
  std::string kind = blanks(8);
  WQCCMP(kind, ERRMES);
  const std::string_view k = trim_right(kind);
  if (k == "KAVI" || k == "VASKO") return 'l';
  if (k == "TELU") return 'c';
  return 0;
}


int64_t le32(const unsigned char* b) {
  const uint32_t u = static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) |
                     (static_cast<uint32_t>(b[2]) << 16) | (static_cast<uint32_t>(b[3]) << 24);
  return static_cast<int32_t>(u);
}

void put_le32(int64_t v, unsigned char* b) {
  const uint32_t u = static_cast<uint32_t>(static_cast<int32_t>(v));
  for (int i = 0; i < 4; ++i) b[i] = static_cast<unsigned char>(u >> (8 * i));
}

int size_class(int64_t v) {
  if (v < 64) return 1;
  if (v < 16384) return 2;
  if (v < 4194304) return 3;
  return 4;
}

// State of one run of the copy engine, so that every way out closes both
// files and gives the units back.
struct Engine {
  int32_t in = 0, out = 0;
  bool in_open = false, out_open = false;
  std::string in_name, out_name;
  // The output is a copy whose name WQRTLTMN took, in that folder.
  bool copy = false;
  std::string copy_dir;
};

}  // namespace

void GET_RL(int32_t UNIT, int32_t /*QUIET*/, int32_t& L, int32_t& NM1, int32_t& EOFFLAG, std::string& ERRMES) {
  EOFFLAG = 0;
  L = -1;
  NM1 = -1;
  unsigned char b = 0;
  size_t got = 0;
  int s = host::read_bytes(UNIT, &b, 1, got);
  if (s == host::kIoEndOfFile) {
    EOFFLAG = 1;
    return;
  }
  if (s != 0) {
    WQRERR(UNIT, s, ERRMES);
    PERETM("GET_RL", ERRMES);
    return;
  }
  NM1 = b & 3;
  uint32_t value = b & 0xFCu;
  for (int k = 1; k <= NM1; ++k) {
    s = host::read_bytes(UNIT, &b, 1, got);
    if (s == host::kIoEndOfFile) {
      WQEOFE(UNIT, ERRMES);
      PERETM("GET_RL", ERRMES);
      return;
    }
    if (s != 0) {
      WQRERR(UNIT, s, ERRMES);
      PERETM("GET_RL", ERRMES);
      return;
    }
    value += static_cast<uint32_t>(b) << (8 * k);
  }
  L = static_cast<int32_t>(value >> 2);
}

namespace {

// WR_LSE but for a failure of the write itself, which is left to the
// caller: STATUS is the write's I/O status.
void write_lse(int32_t UNIT, std::string_view ACTION, int64_t VALUE, int32_t& EXTRA, int& STATUS,
               std::string& ERRMES) {
  EXTRA = 0;
  STATUS = 0;
  if (ACTION != "s" && ACTION != "e") {
    internal_error("WR_LSE", "E-Unexpected ACTION", ERRMES);
    return;
  }
  if (VALUE < 0 || VALUE >= kFramedLimit) {
    WQTO1("\\n \\%\\% A record of %i bytes is too long for a length-framed file.", " ",
          static_cast<int32_t>(VALUE < 0 ? -1 : std::min<int64_t>(VALUE, INT32_MAX)), ERRMES);
    if (!is_error(ERRMES)) ERRMES = "E-Record too long";
    PERETM("WR_LSE", ERRMES);
    return;
  }
  unsigned char bytes[4];
  int n = 1;
  if (VALUE < 64) {
    bytes[0] = static_cast<unsigned char>(VALUE << 2);
  } else {
    int64_t q = VALUE / 64;
    while (q > 0) {
      bytes[n++] = static_cast<unsigned char>(q % 256);
      q /= 256;
    }
    EXTRA = n - 1;
    bytes[0] = static_cast<unsigned char>(((VALUE % 64) << 2) | EXTRA);
  }
  unsigned char ordered[4];
  for (int i = 0; i < n; ++i) ordered[i] = ACTION == "s" ? bytes[i] : bytes[n - 1 - i];
  STATUS = host::write_bytes(UNIT, ordered, static_cast<size_t>(n));
}

}  // namespace

void WR_LSE(int32_t UNIT, std::string_view ACTION, int64_t VALUE, int32_t& EXTRA, std::string& ERRMES) {
  int s = 0;
  write_lse(UNIT, ACTION, VALUE, EXTRA, s, ERRMES);
  if (s != 0) {
    WQWERR(UNIT, s, ERRMES);
    PERETM("WR_LSE", ERRMES);
  }
}

namespace {

// The copy engine of WQTCXC. COPY_REFUSED is set when the output was a
// copy whose name WQRTLTMN took and the copy could not be written whole:
// the refusal, naming TEMP, the copy and the system's reason, is made, the
// copy deleted, and ERRMES holds the error.
void copy_engine(std::string_view RDFLTP, std::string_view INNAME, std::string_view WRFLTP,
                 std::string_view OUTNAME, int32_t QUIET, int32_t& DONE, int32_t& WELLFORMED, bool& COPY_REFUSED,
                 std::string& ERRMES) {
  constexpr std::string_view kMe = "WQTCXC";
  DONE = 0;
  WELLFORMED = 0;
  COPY_REFUSED = false;
  std::string message = blanks(80);
  const bool quiet = QUIET != 0;

  char read_framing = 0;
  bool test = false;
  if (RDFLTP == kTestLengthFramed) read_framing = 'l', test = true;
  if (RDFLTP == kCopyLengthFramed) read_framing = 'l';
  if (RDFLTP == kTestCountFramed) read_framing = 'c', test = true;
  if (RDFLTP == kCopyCountFramed) read_framing = 'c';
  if (read_framing == 0) {
    internal_error(kMe, "E-Unexpected RDFLTP", ERRMES);
    return;
  }
  char write_framing = 0;
  if (WRFLTP == kWriteLengthFramed) write_framing = 'l';
  else if (WRFLTP == kWriteCountFramed) write_framing = 'c';
  else if (!is_blank(WRFLTP) || WRFLTP.size() != 3) {
    internal_error(kMe, "E-Unexpected WRFLTP", ERRMES);
    return;
  }
  const bool output = write_framing != 0 && !test;
  const std::string not_framed =
      read_framing == 'l' ? "This is not a length-framed file" : "This is not a count-framed file";

  Engine e;
  e.in_name = std::string(trim_right(INNAME));
  e.out_name = std::string(trim_right(OUTNAME));
  WQUNIT("new", e.in, ERRMES);
  if (is_error(ERRMES)) {
    PERET(kMe);
    return;
  }
  WQUNIT("new", e.out, ERRMES);
  if (is_error(ERRMES)) {
    std::string ignore;
    WQUNIT("end", e.in, ignore);
    PERET(kMe);
    return;
  }
  // Closes both files (the output is deleted unless it was completed) and
  // gives the units back. The status is that of writing out the output
  // kept: a copy is kept only when the file system took all of it.
  auto finish = [&](bool keep_output) {
    int s = 0;
    if (e.in_open) host::close_unit(e.in, true);
    if (e.out_open && keep_output) {
      // A write the file system refuses (a full disk, the file-size limit)
      // shows here at the latest, when what is still buffered goes out.
      s = host::flush_unit(e.out);
      // A copy kept is read again later and deleted at the end of the run:
      // it stays locked until then, so that no other run takes it for one
      // a killed run left.
      if (s == 0) s = host::keep_unit_locked(e.out);
    }
    if (e.out_open) {
      // A copy deleted here is no longer the run's: in the same hold, a
      // stop no longer deletes its name.
      host::StopHold hold;
      const bool keep = keep_output && s == 0;
      const int c = host::close_unit(e.out, keep);
      if (keep && c != 0) {
        s = c;
        std::remove(e.out_name.c_str());  // still this run's: its lock is kept
      }
      if (e.copy && !(keep && c == 0)) host::delete_file_at_stop(e.out_name, false);
    }
    e.in_open = e.out_open = false;
    std::string scratch;
    WQUNIT("end", e.in, scratch);
    WQUNIT("end", e.out, scratch);
    return s;
  };
  // An I/O failure inside the copy: name the file, report, return.
  auto fail = [&](auto reporter) {
    std::string scratch;
    WQTO1("\\n \\%\\% Damaged or unreadable binary file \\b'%t'.", e.in_name.empty() ? " " : e.in_name, 0,
          scratch);
    reporter();
    finish(false);
    PERETM(kMe, ERRMES);
  };
  // The output could not be written (STATUS the system's reason). A copy
  // is refused naming the folder TEMP names, the copy and the reason; any
  // other output is a write error of its unit. The output is deleted.
  auto write_failed = [&](int status) {
    if (e.copy) {
      COPY_REFUSED = true;
      finish(false);
      temp_refused(e.copy_dir, e.out_name, status);
      WQTO1("\\n  ** WRITE error  (IOSTAT value is %i.)", " ", status, ERRMES);
      if (!is_error(ERRMES)) ERRMES = "E-WRITE ERROR";
    } else {
      WQWERR(e.out, status, ERRMES);
      finish(false);
    }
    PERETM(kMe, ERRMES);
  };
  auto exit_engine = [&]() {
    DONE = 1;
    if (!WELLFORMED && !quiet) {
      WQTO1("\\n %t.\\n", message, 0, ERRMES);
      if (is_error(ERRMES)) {
        finish(false);
        PERET(kMe);
        return;
      }
    }
    const bool kept = WELLFORMED != 0 && e.out_open;
    if (const int s = finish(WELLFORMED != 0); s != 0 && kept) write_failed(s);
  };

  host::OpenOptions ro;
  ro.status = host::OpenStatus::old_file;
  ro.form = host::Form::raw;
  ro.read_only = true;
  if (e.in_name.empty() || host::open_unit(e.in, e.in_name, ro) != 0) {
    if (!quiet) WQTO1("Unable to open old file \\b%t", e.in_name.empty() ? " " : e.in_name, 0, ERRMES);
    if (is_error(ERRMES)) {
      finish(false);
      PERET(kMe);
      return;
    }
    return exit_engine();
  }
  e.in_open = true;

  if (output) {
    if (const TakenName* taken = taken_name(e.out_name)) {
      // A copy whose name WQRTLTMN took: written into the file made then,
      // open and locked since, never made anew under the name.
      std::string scratch;
      WQUNIT("end", e.out, scratch);
      e.out = taken->unit;
      e.copy_dir = taken->dir;
      e.copy = true;
      e.out_open = true;
      forget_taken(e.out_name);
    } else {
      bool exists = false;
      host::file_exists(e.out_name, exists);
      if (exists) {
        host::OpenOptions scratch = ro;
        scratch.in_place = true;
        if (host::open_unit(e.out, e.out_name, scratch) != 0 || host::close_unit(e.out, false) != 0) {
          if (!quiet) WQTO1("Unable to delete existing version of file \\b%t", e.out_name, 0, ERRMES);
          if (is_error(ERRMES)) {
            finish(false);
            PERET(kMe);
            return;
          }
          return exit_engine();
        }
      }
      host::OpenOptions wo;
      wo.status = host::OpenStatus::new_file;
      wo.form = host::Form::raw;
      wo.in_place = true;  // a scratch copy, removed when the program ends
      if (e.out_name.empty() || host::open_unit(e.out, e.out_name, wo) != 0) {
        if (!quiet) WQTO1("Unable to open new file \\b%t", e.out_name.empty() ? " " : e.out_name, 0, ERRMES);
        if (is_error(ERRMES)) {
          finish(false);
          PERET(kMe);
          return;
        }
        return exit_engine();
      }
      e.out_open = true;
    }
    if (write_framing == 'l') {
      if (int s = host::write_bytes(e.out, &kMarker, 1)) return write_failed(s);
    }
  }

  unsigned char first = 0;
  size_t got = 0;
  int s = host::read_bytes(e.in, &first, 1, got);
  if (s > 0) return fail([&] { WQRERR(e.in, s, ERRMES); });
  const bool first_is_marker = s == 0 && first == kMarker;
  if (read_framing == 'l') {
    if (!first_is_marker) {
      store(message, not_framed);
      return exit_engine();
    }
  } else if (int r = host::rewind_unit(e.in)) {
    WQTO2("\\n Error rewinding unit %i. IOSTAT=%i.", "\\x", " ", " ", e.in, r, ERRMES);
    if (!is_error(ERRMES)) ERRMES = "E-Rewind error";
    finish(false);
    PERETM(kMe, ERRMES);
    return;
  }

  // A prefix or trailer of the length-framed output.
  auto put_lse = [&](std::string_view action, int64_t value, int32_t& extra) {
    int status = 0;
    write_lse(e.out, action, value, extra, status, ERRMES);
    if (is_error(ERRMES)) {
      std::string keep = ERRMES;
      finish(false);
      ERRMES = keep;
      PERET(kMe);
      return false;
    }
    if (status != 0) {
      write_failed(status);
      return false;
    }
    return true;
  };

  std::vector<unsigned char> buffer;
  bool any_record = false;
  for (;;) {
    // The length of the next record.
    int64_t length = 0;
    int32_t extra_in = 0;
    if (read_framing == 'l') {
      int32_t l = 0, nm1 = 0, eof = 0;
      GET_RL(e.in, QUIET, l, nm1, eof, ERRMES);
      if (is_error(ERRMES)) {
        std::string keep = ERRMES;
        finish(false);
        ERRMES = keep;
        PERET(kMe);
        return;
      }
      if (eof) break;
      length = l;
      extra_in = nm1;
    } else {
      unsigned char c[4];
      s = host::read_bytes(e.in, c, 4, got);
      if (s > 0) return fail([&] { WQRERR(e.in, s, ERRMES); });
      if (s == host::kIoEndOfFile) {
        if (got == 0) break;
        // One to three bytes where a count should be: not a record.
        store(message, not_framed);
        return exit_engine();
      }
      length = le32(c);
    }
    any_record = true;
    if (test) {
      WELLFORMED = length == 4 ? 1 : 0;
      if (!WELLFORMED) store(message, not_framed);
      return exit_engine();
    }
    // The record must fit in what the file still holds.
    const int64_t trailer_in = read_framing == 'l' ? size_class(length + extra_in + 1) : 4;
    if (length < 0 || length > host::unit_bytes_left(e.in) - trailer_in) {
      store(message, not_framed);
      return exit_engine();
    }
    int32_t extra_out = 0;
    if (output) {
      if (write_framing == 'l') {
        if (!put_lse("s", length, extra_out)) return;
      } else {
        unsigned char c[4];
        if (length > INT32_MAX) {
          store(message, not_framed);
          return exit_engine();
        }
        put_le32(length, c);
        if ((s = host::write_bytes(e.out, c, 4)) != 0) return write_failed(s);
      }
    }
    try {
      buffer.resize(static_cast<size_t>(length));
    } catch (const std::bad_alloc&) {
      std::string scratch;
      WQAERR(1, ERRMES);
      if (!quiet && read_framing == 'c' && first_is_marker) {
        WQTOWE('t', 0, 'x', " ");
        WQTOWE('t', 0, 'x', " ?? Is the file being read in fact a length-framed file");
        WQTOWE('t', 0, 'x', "  rather than a count-framed file ??");
        WQTOWE('t', 0, 'x', " ");
      }
      std::string keep = ERRMES;
      finish(false);
      ERRMES = keep;
      PERETM(kMe, ERRMES);
      return;
    }
    if (length > 0) {
      s = host::read_bytes(e.in, buffer.data(), buffer.size(), got);
      if (s == host::kIoEndOfFile) return fail([&] { WQEOFE(e.in, ERRMES); });
      if (s > 0) return fail([&] { WQRERR(e.in, s, ERRMES); });
      if (output && (s = host::write_bytes(e.out, buffer.data(), buffer.size())) != 0) return write_failed(s);
    }
    // The trailer of the input.
    if (read_framing == 'l') {
      const int n = extra_in + 1;
      const int m = size_class(length + n);
      unsigned char t[4];
      s = host::read_bytes(e.in, t, static_cast<size_t>(m), got);
      if (s == host::kIoEndOfFile) return fail([&] { WQEOFE(e.in, ERRMES); });
      if (s > 0) return fail([&] { WQRERR(e.in, s, ERRMES); });
      uint32_t w = 0;
      for (int i = 0; i < m; ++i) w = (w << 8) | t[i];
      if ((t[m - 1] & 3) + 1 != m || static_cast<int64_t>(w >> 2) - n != length) {
        store(message, not_framed);
        return exit_engine();
      }
    } else {
      unsigned char c[4];
      s = host::read_bytes(e.in, c, 4, got);
      if (s == host::kIoEndOfFile) return fail([&] { WQEOFE(e.in, ERRMES); });
      if (s > 0) return fail([&] { WQRERR(e.in, s, ERRMES); });
      if (le32(c) != length) {
        store(message, not_framed);
        return exit_engine();
      }
    }
    if (output) {
      if (write_framing == 'l') {
        int32_t ignore = 0;
        if (!put_lse("e", length + 1 + extra_out, ignore)) return;
      } else {
        unsigned char c[4];
        put_le32(length, c);
        if ((s = host::write_bytes(e.out, c, 4)) != 0) return write_failed(s);
      }
    }
  }
  // The end of the file at a record boundary. A test needs a first record:
  // an empty file is in neither framing.
  WELLFORMED = test && !any_record ? 0 : 1;
  if (!WELLFORMED) store(message, not_framed);
  exit_engine();
}

}  // namespace

void WQTCXC(std::string_view RDFLTP, std::string_view INNAME, std::string_view WRFLTP, std::string_view OUTNAME,
            int32_t QUIET, int32_t& DONE, int32_t& WELLFORMED, std::string& ERRMES) {
  bool copy_refused = false;
  copy_engine(RDFLTP, INNAME, WRFLTP, OUTNAME, QUIET, DONE, WELLFORMED, copy_refused, ERRMES);
}

namespace {

// Tests whether NAME is a whole file in the framing this program does not
// write; own is the framing it writes. False after an error (reported for
// routine me).
bool whole_in_other_framing(std::string_view me, std::string_view NAME, char& own, bool& whole,
                            std::string& ERRMES) {
  own = own_framing(ERRMES);
  if (is_error(ERRMES)) {
    PERET(me);
    return false;
  }
  if (own == 0) {
    internal_error(me, "E-Unexpected CMPILE", ERRMES);
    return false;
  }
  int32_t done = 0, wellformed = 0;
  WQTCXC(own == 'l' ? kTestCountFramed : kTestLengthFramed, NAME, kWriteNothing, " ", 1, done, wellformed,
         ERRMES);
  if (is_error(ERRMES)) {
    PERET(me);
    return false;
  }
  whole = done && wellformed;
  return true;
}

}  // namespace

void WQRTLTBF(std::string_view NAME, int32_t& STATUS, std::string& ERRMES) {
  constexpr std::string_view kMe = "WQRTLTBF";
  int32_t flag = 0;
  WQTXC(flag, ERRMES);
  if (is_error(ERRMES)) {
    PERET(kMe);
    return;
  }
  if (flag == 0) return;
  char own = 0;
  bool whole = false;
  if (!whole_in_other_framing(kMe, NAME, own, whole, ERRMES)) return;
  if (whole) STATUS = own == 'l' ? 21 : 22;
}

void WQCVBF(std::string_view NAME, int32_t& CONVERTED, std::string& OPENNAME, std::string& ERRMES) {
  constexpr std::string_view kMe = "WQCVBF";
  CONVERTED = 0;
  if (OPENNAME.size() < 256) OPENNAME.resize(256, ' ');
  store(OPENNAME, NAME);
  const char own = own_framing(ERRMES);
  if (is_error(ERRMES)) {
    PERET(kMe);
    return;
  }
  if (own == 0) return;
  int32_t convert = 0, note = 0;
  WQCXC(convert, note, ERRMES);
  if (is_error(ERRMES)) {
    PERET(kMe);
    return;
  }
  if (convert == 0) return;
  WQRTLCVB(NAME, note, CONVERTED, OPENNAME, ERRMES);
  if (is_error(ERRMES)) PERET(kMe);
}

void WQRTLCVB(std::string_view NAME, int32_t NOTE, int32_t& CONVERTED, std::string& OPENNAME,
              std::string& ERRMES) {
  constexpr std::string_view kMe = "WQRTLCVB";
  CONVERTED = 0;
  if (OPENNAME.size() < 256) OPENNAME.resize(256, ' ');
  store(OPENNAME, NAME);
  char own = 0;
  bool whole = false;
  if (!whole_in_other_framing(kMe, NAME, own, whole, ERRMES)) return;
  if (!whole) return;
  std::string temp = blanks(256);
  WQRTLTMN(".tmg", temp, ERRMES);
  if (is_error(ERRMES)) {
    std::string scratch;
    WQTO1("   (The copy was to hold the file \\b'%t'\\b in this program's record framing.)", trim_right(NAME), 0,
          scratch);
    PERET(kMe);
    return;
  }
  const std::string temp_name(trim_right(temp));
  int32_t done = 0, wellformed = 0;
  bool refused = false;
  copy_engine(own == 'l' ? kCopyCountFramed : kCopyLengthFramed, NAME,
              own == 'l' ? kWriteLengthFramed : kWriteCountFramed, temp_name, 1, done, wellformed, refused, ERRMES);
  // The name taken goes with its file when the engine did not write the
  // copy into it.
  give_up_taken(temp_name);
  if (is_error(ERRMES)) {
    if (refused) {
      std::string scratch;
      WQTO1("   (The copy was to hold the file \\b'%t'\\b in this program's record framing.)", trim_right(NAME), 0,
            scratch);
    }
    PERET(kMe);
    return;
  }
  if (!(done && wellformed)) return;
  temp_copies().names.push_back(temp_name);
  CONVERTED = 1;
  if (OPENNAME.size() < temp_name.size()) OPENNAME.resize(temp_name.size(), ' ');
  store(OPENNAME, temp_name);
  if (NOTE != 0) {
    WQTO2(own == 'l' ? "[Converted count-framed file \\b\"%t\" to length-framed file \\b\"%t\".]"
                     : "[Converted length-framed file \\b\"%t\" to count-framed file \\b\"%t\".]",
          "\\x", trim_right(NAME), temp_name, 0, 0, ERRMES);
    if (is_error(ERRMES)) PERET(kMe);
  }
}

namespace {

// A name of the copies made in TEMP: "w", the day of the year (001 to
// 366) and a counter (0001 to 9999), ".tmg".
bool copy_name(const std::string& name) {
  if (name.size() != 12 || name[0] != 'w' || name.compare(8, 4, ".tmg") != 0 ||
      !std::all_of(name.begin() + 1, name.begin() + 8, [](char c) { return c >= '0' && c <= '9'; }))
    return false;
  const int day = std::stoi(name.substr(1, 3)), counter = std::stoi(name.substr(4, 4));
  return day >= 1 && day <= 366 && counter >= 1;
}

}  // namespace

bool is_temporary_copy(std::string_view NAME) {
  const std::vector<std::string>& made = temp_copies().names;
  return std::find(made.begin(), made.end(), trim_right(NAME)) != made.end();
}

void WQRTLTMN(std::string_view TAIL, std::string& NAME, std::string& ERRMES) {
  constexpr std::string_view kMe = "WQRTLTMN";
  std::string dir(trim_right(host::env_value("TEMP")));
  if (is_blank(dir)) dir = ".";
  // The first time in the run in a folder: the copies that runs which have
  // ended left there (killed before they could delete them) go, each told
  // by the mark its run gave it, never a file of the user's.
  static std::set<std::string> swept;
  if (trim_right(TAIL) == ".tmg" && swept.insert(host::resolved_name(dir + "/")).second) {
    for (const std::string& gone : host::delete_unlocked_files(dir, copy_name)) {
      std::string scratch;
      WQTO1("\\n (Deleted copy \\b'%t'\\b left by a run that has ended.)", host::resolved_name(gone), 0, scratch);
    }
  }
  int32_t day = 0, year = 0;
  start_date(day, year);
  if (day < 1 || day > 366) {
    internal_error(kMe, "E-Unexpected DAYNO", ERRMES);
    return;
  }
  const std::string tail(trim_right(TAIL));
  char stem[16];
  for (int counter = 1; counter <= 9999; ++counter) {
    std::snprintf(stem, sizeof stem, "w%03d%04d", day, counter);
    const std::string name = dir + "/" + stem + tail;
    bool exists = false;
    if (int s = host::file_exists(name, exists)) {
      temp_refused(dir, name, s);
      WQTO1("\\n  ** INQUIRE error  (IOSTAT value is %i.)", " ", s, ERRMES);
      if (!is_error(ERRMES)) ERRMES = "E-INQUIRE error";
      PERETM(kMe, ERRMES);
      return;
    }
    if (exists) continue;
    int32_t unit = 0;
    WQUNIT("new", unit, ERRMES);
    if (is_error(ERRMES)) {
      PERET(kMe);
      return;
    }
    // The name is taken by making its file, which must not exist yet, and
    // keeping it open and locked: the copy is written into that same file,
    // which bears the program's mark from the start, so that a later run
    // tells it for a copy a killed run left, whatever it holds by then.
    host::OpenOptions o;
    o.status = host::OpenStatus::new_file;
    o.form = host::Form::raw;
    o.in_place = true;  // a scratch copy, removed when the program ends
    o.marked = true;
    int s = 0;
    {
      // The copy is the run's from the instant its file exists: a stop
      // deletes it, as the program's end does.
      host::StopHold hold;
      s = host::open_unit(unit, name, o);
      if (s == 0) host::delete_file_at_stop(name, true);
    }
    if (s != 0) {
      std::string scratch;
      WQUNIT("end", unit, scratch);
      // Made by another run since the look, or held by one: the next name.
      if (s == EEXIST || s == host::kIoLockedByOther) continue;
      temp_refused(dir, name, s);
      WQTO1("\\n  ** FILE OPEN error  (IOSTAT value is %i.)", " ", s, ERRMES);
      if (!is_error(ERRMES)) ERRMES = "E-FILE OPEN error";
      PERETM(kMe, ERRMES);
      return;
    }
    forget_taken(name);
    taken_names().push_back({name, dir, unit});
    NAME = fixed(name, std::max<size_t>(NAME.size(), name.size()));
    return;
  }
  // What the folder holds, not a fault of the program: the user can make
  // room there or name another folder.
  char first[16], last[16];
  std::snprintf(first, sizeof first, "w%03d%04d", day, 1);
  std::snprintf(last, sizeof last, "w%03d%04d", day, 9999);
  all_names_taken(dir, first + tail, last + tail);
  ERRMES = "E-Cannot find new temporary file name";
  PERETM(kMe, ERRMES);
}

}  // namespace novek
