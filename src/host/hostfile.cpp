#include "host/hostfile.h"

#include "host/recorddigest.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <csignal>
#include <memory>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace novek::host {

namespace {

constexpr unsigned char kMarkLength = 0xFD;
constexpr unsigned char kMarkEscaped = 0xFC;
constexpr unsigned char kEscape = 0xFC;
constexpr unsigned char kEndOfRecord = 0xFE;
constexpr size_t kBufferSize = 1 << 20;
// After a jump (a record skipped by its length, a seek) only this much is
// read ahead: a header search then reads the few bytes it looks at, not the
// data it passes over. Reading on from there fills the whole buffer again.
constexpr size_t kJumpReadSize = 4096;
constexpr int64_t kMaxFramed = (int64_t{1} << 30) - 1;  // L + n must stay below 2^30
constexpr int32_t kMaxDirectLength = 32767;

int from_errno(int e) {
  if (e == EMFILE || e == ENFILE) return kIoNoFileHandles;
  return e > 0 ? e : EIO;
}

// Number of bytes of the size class of a framing value.
int size_class(int64_t v) {
  if (v < 64) return 1;
  if (v < 16384) return 2;
  if (v < 4194304) return 3;
  return 4;
}

std::string trim_name(const std::string& name) {
  size_t e = name.find_last_not_of(' ');
  return e == std::string::npos ? std::string() : name.substr(0, e + 1);
}

// The name made absolute from the working directory, without following
// symbolic links (closing with delete removes the name that was opened).
std::string absolute_name(const std::string& name) {
  if (!name.empty() && name[0] == '/') return name;
  std::vector<char> cwd(PATH_MAX + 1);
  if (::getcwd(cwd.data(), cwd.size()) == nullptr) return name;
  return std::string(cwd.data()) + "/" + name;
}

std::string normal_name(const std::string& absolute) {
  std::string n = std::filesystem::path(absolute).lexically_normal().string();
  if (n.size() > 1 && n.back() == '/') n.pop_back();
  return n;
}

// The registry key of a name: absolute and normalised.
std::string key_of(const std::string& name) { return normal_name(absolute_name(name)); }

int raw_exists(const std::string& path, bool& exists) {
  exists = false;
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) {
    exists = true;
    return 0;
  }
  if (errno == ENOENT || errno == ENOTDIR || errno == ENAMETOOLONG) return 0;
  return from_errno(errno);
}

// Creates a fresh temporary for the final name KEY: KEY, the tag and the
// process number, then "-2", "-3", ... while such a name is taken.
int create_temp(const std::string& key, int flags, std::string& temp, int& fd) {
  const std::string base = key + kIncompleteTag + std::to_string(static_cast<long>(::getpid()));
  for (int k = 1; k <= 100; ++k) {
    temp = k == 1 ? base : base + "-" + std::to_string(k);
    do {
      fd = ::open(temp.c_str(), flags | O_CREAT | O_EXCL, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd >= 0) return 0;
    if (errno != EEXIST) return from_errno(errno);
  }
  return EEXIST;
}

// Copies the file FROM into the open descriptor fd, with its permissions.
int copy_into(const std::string& from, int fd) {
  int in;
  do {
    in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
  } while (in < 0 && errno == EINTR);
  if (in < 0) return from_errno(errno);
  std::vector<unsigned char> buf(1 << 20);
  int s = 0;
  for (;;) {
    ssize_t r = ::read(in, buf.data(), buf.size());
    if (r < 0) {
      if (errno == EINTR) continue;
      s = from_errno(errno);
      break;
    }
    if (r == 0) break;
    ssize_t done = 0;
    while (done < r) {
      ssize_t w = ::write(fd, buf.data() + done, static_cast<size_t>(r - done));
      if (w < 0) {
        if (errno == EINTR) continue;
        s = from_errno(errno);
        break;
      }
      done += w;
    }
    if (s) break;
  }
  struct stat st {};
  if (s == 0 && ::fstat(in, &st) == 0) ::fchmod(fd, st.st_mode & 07777);
  ::close(in);
  return s;
}

enum class Mode { idle, reading, writing };

struct Unit {
  int fd = -1;
  std::string path;       // absolute name as opened
  std::string full_name;  // the same, normalised, for reports
  Form form = Form::text;
  Access access = Access::sequential;
  bool read_only = false;
  int32_t recl = 0;
  dev_t dev = 0;
  ino_t ino = 0;

  // Buffer of the sequential stream. Reading: bytes [boff, boff + blen) of
  // the file. Writing: bytes pending for [boff, boff + blen).
  std::unique_ptr<unsigned char[]> buf;
  int64_t boff = 0;
  size_t blen = 0;
  Mode mode = Mode::idle;
  int64_t pos = 0;   // logical position
  int64_t size = 0;  // file size, pending bytes included
  int64_t start = 0; // first position after the marker byte
  bool escaped = false;

  // Record being read.
  bool in_read = false;
  int64_t rec_left = 0;     // data bytes left (length-framed)
  int rec_trailer = 0;      // trailer bytes (length-framed)
  bool rec_ended = false;   // terminator met (escaped)
  // Record being written.
  bool in_write = false;
  bool reserved = false;    // prefix reserved, to be filled in
  int64_t prefix_pos = 0;
  int prefix_bytes = 0;
  int64_t rec_written = 0;
  int64_t rec_declared = -1;

  // Staged outputs: the final name (normalised) of a file opened under its
  // temporary name (staged), or of a file the run did not write opened
  // under its own name while staging was on (removal deferred).
  std::string key;
  bool staged = false;
  bool deferred = false;
  // A text file written under its own name at once (the LOG and Report
  // files): each line goes to the file as soon as it is complete, so that
  // the file can be followed while the run works and holds everything up
  // to a stop from outside.
  bool line_flushed = false;

  // The digest of the records written from a position on (take_write_digest).
  bool digesting = false;
  bool digest_broken = false;  // a record was written elsewhere than after the last one
  int64_t digest_from = 0;
  int64_t digest_next = 0;     // where the next record digested must begin
  RecordDigest digest;
};

// A file of the run's view while outputs are staged, by final name.
struct Staged {
  std::string temp;      // temporary name; empty for a removal only
  bool present = false;  // the temporary exists: the file exists in the run's view
  bool existed = false;  // a file stood under the final name when the run first touched it
  bool removed = false;  // the run removed that file (its commit deletes or replaces it)
};

int finish_write(Unit& u);
int flush(Unit& u);

// ---- stops from outside ---------------------------------------------------
//
// The handler of the stop signals reads the table of staged files (and
// nothing else of the program's state); every change of that table is made
// with these signals held, so the handler never meets it half changed. It
// acts in the main thread only: the hold is a thread's signal mask, and
// the BLAS library's worker threads (started before main, some of them)
// hold nothing, so a stop the system gives one of them is passed on to
// the main thread and waits there while the main thread holds it.

// Set once the handlers are installed (the table exists then).
volatile sig_atomic_t g_stop_ready = 0;
// The thread that installed the handlers, set before they are installed.
pthread_t g_main_thread;
// The file a stop deletes (delete_at_stop): its descriptor (-1 for none)
// and its name, changed only with the stop signals held.
volatile sig_atomic_t g_stop_delete_fd = -1;
char g_stop_delete_name[PATH_MAX + 1];
// Where the handler writes its closing lines: the LOG and Report files
// (descriptors, -1 for none) and whether the terminal gets them too.
volatile sig_atomic_t g_stop_log_fd = -1;
volatile sig_atomic_t g_stop_report_fd = -1;
volatile sig_atomic_t g_stop_terminal = 1;

sigset_t stop_signal_set() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  sigaddset(&set, SIGHUP);
  sigaddset(&set, SIGQUIT);
  sigaddset(&set, SIGPIPE);
  return set;
}

// The connected units. Whatever way the program ends, pending data reach
// the files: the table writes them out when it goes at the exit.
// Temporaries never committed are deleted then too: the run did not end
// as it should.
struct UnitTable {
  std::unordered_map<int, std::unique_ptr<Unit>> map;
  std::unordered_map<std::string, Staged> staged;
  std::unordered_set<std::string> inputs;  // files read under their own names while staging
  bool staging = false;
  bool commit_on_keep = false;
  ~UnitTable() {
    // The program is ending: a stop from outside no longer cuts in.
    const sigset_t set = stop_signal_set();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    g_stop_ready = 0;
    for (auto& [k, u] : map) {
      if (u->access == Access::sequential) {
        if (u->in_write) finish_write(*u);
        flush(*u);
      }
      ::close(u->fd);
    }
    for (auto& [k, e] : staged) {
      if (e.present) ::unlink(e.temp.c_str());
    }
  }
};

UnitTable& table() {
  static UnitTable t;
  return t;
}

// A stop sent at a chosen step of the staged-file table, for the tests
// (NOVEK_TEST_STOP, see install_stop_handlers): the signal, whether the
// steps counted are those of the commit or the deletions of temporaries
// while the run works, the step and whether just after it.
struct TestStop {
  int sig = 0;
  bool commit = false;
  long step = 0;
  bool after = false;
  long seen = 0;
};
TestStop g_test_stop;

// Called just before (after false) and just after each counted step.
void test_stop_step(bool commit, bool after) {
  TestStop& t = g_test_stop;
  if (t.sig == 0 || t.commit != commit) return;
  if (!after) ++t.seen;
  if (t.seen == t.step && t.after == after) ::kill(::getpid(), t.sig);
}

std::unordered_map<int, std::unique_ptr<Unit>>& units() { return table().map; }

Unit* find(int unit) {
  auto& m = units();
  auto it = m.find(unit);
  return it == m.end() ? nullptr : it->second.get();
}

// ---- the buffered stream ------------------------------------------------

int flush(Unit& u) {
  if (u.mode != Mode::writing) return 0;
  size_t done = 0;
  while (done < u.blen) {
    ssize_t w = ::pwrite(u.fd, u.buf.get() + done, u.blen - done,
                         static_cast<off_t>(u.boff + static_cast<int64_t>(done)));
    if (w < 0) {
      if (errno == EINTR) continue;
      int e = from_errno(errno);
      u.mode = Mode::idle;
      u.blen = 0;
      return e;
    }
    done += static_cast<size_t>(w);
  }
  u.mode = Mode::idle;
  u.blen = 0;
  return 0;
}

int seek(Unit& u, int64_t p) {
  int s = 0;
  if (u.mode == Mode::writing) s = flush(u);
  u.pos = p;
  return s;
}

// A file the run did not write, read while outputs are staged, is an input.
inline void note_read(const Unit& u) {
  if (u.deferred) table().inputs.insert(u.key);
}

// Reads up to n bytes at the position; got is set to what was read.
int read_raw(Unit& u, void* dst, size_t n, size_t& got) {
  got = 0;
  note_read(u);
  if (u.mode == Mode::writing) {
    if (int s = flush(u)) return s;
  }
  auto* out = static_cast<unsigned char*>(dst);
  while (n > 0) {
    if (u.mode == Mode::reading && u.pos >= u.boff &&
        u.pos < u.boff + static_cast<int64_t>(u.blen)) {
      size_t off = static_cast<size_t>(u.pos - u.boff);
      size_t k = std::min(n, u.blen - off);
      std::memcpy(out, u.buf.get() + off, k);
      out += k;
      n -= k;
      got += k;
      u.pos += static_cast<int64_t>(k);
      continue;
    }
    if (u.pos >= u.size) return 0;
    if (n >= kBufferSize) {
      ssize_t r = ::pread(u.fd, out, n, static_cast<off_t>(u.pos));
      if (r < 0) {
        if (errno == EINTR) continue;
        return from_errno(errno);
      }
      if (r == 0) return 0;
      out += r;
      n -= static_cast<size_t>(r);
      got += static_cast<size_t>(r);
      u.pos += r;
      continue;
    }
    if (!u.buf) u.buf = std::make_unique_for_overwrite<unsigned char[]>(kBufferSize);
    const bool jumped = u.mode == Mode::reading && u.pos != u.boff + static_cast<int64_t>(u.blen);
    const size_t want = jumped ? std::max(kJumpReadSize, n) : kBufferSize;
    ssize_t r = ::pread(u.fd, u.buf.get(), want, static_cast<off_t>(u.pos));
    if (r < 0) {
      if (errno == EINTR) continue;
      return from_errno(errno);
    }
    u.mode = Mode::reading;
    u.boff = u.pos;
    u.blen = static_cast<size_t>(r);
    if (r == 0) return 0;
  }
  return 0;
}

// Reads exactly n bytes; kIoEndOfFile when fewer were there.
int read_exact(Unit& u, void* dst, size_t n) {
  size_t got = 0;
  if (int s = read_raw(u, dst, n, got)) return s;
  return got == n ? 0 : kIoEndOfFile;
}

inline int read_byte(Unit& u, unsigned char& b) {
  if (u.mode == Mode::reading && u.pos >= u.boff &&
      u.pos < u.boff + static_cast<int64_t>(u.blen)) {
    b = u.buf[static_cast<size_t>(u.pos - u.boff)];
    ++u.pos;
    return 0;
  }
  return read_exact(u, &b, 1);
}

// Writes at the position. The first write after reading or positioning
// truncates the file there.
int write_raw(Unit& u, const void* src, size_t n) {
  if (u.read_only) return kIoWrongAccess;
  if (u.mode != Mode::writing) {
    u.mode = Mode::idle;
    u.blen = 0;
    if (u.pos < u.size) {
      if (::ftruncate(u.fd, static_cast<off_t>(u.pos)) != 0) return from_errno(errno);
      u.size = u.pos;
    }
    if (!u.buf) u.buf = std::make_unique_for_overwrite<unsigned char[]>(kBufferSize);
    u.mode = Mode::writing;
    u.boff = u.pos;
    u.blen = 0;
  }
  const auto* in = static_cast<const unsigned char*>(src);
  if (u.blen + n > kBufferSize) {
    if (int s = flush(u)) return s;
    u.mode = Mode::writing;
    u.boff = u.pos;
    if (n >= kBufferSize) {
      size_t done = 0;
      while (done < n) {
        ssize_t w = ::pwrite(u.fd, in + done, n - done,
                             static_cast<off_t>(u.pos + static_cast<int64_t>(done)));
        if (w < 0) {
          if (errno == EINTR) continue;
          return from_errno(errno);
        }
        done += static_cast<size_t>(w);
      }
      u.pos += static_cast<int64_t>(n);
      u.boff = u.pos;
      u.size = std::max(u.size, u.pos);
      return 0;
    }
  }
  if (n > 0) std::memcpy(u.buf.get() + u.blen, in, n);
  u.blen += n;
  u.pos += static_cast<int64_t>(n);
  u.size = std::max(u.size, u.pos);
  return 0;
}

// Writes bytes at an earlier offset without moving the position (used to
// fill in a reserved prefix).
int patch(Unit& u, int64_t off, const unsigned char* src, size_t n) {
  if (u.mode == Mode::writing && off >= u.boff &&
      off + static_cast<int64_t>(n) <= u.boff + static_cast<int64_t>(u.blen)) {
    std::memcpy(u.buf.get() + (off - u.boff), src, n);
    return 0;
  }
  if (int s = flush(u)) return s;
  size_t done = 0;
  while (done < n) {
    ssize_t w = ::pwrite(u.fd, src + done, n - done,
                         static_cast<off_t>(off + static_cast<int64_t>(done)));
    if (w < 0) {
      if (errno == EINTR) continue;
      return from_errno(errno);
    }
    done += static_cast<size_t>(w);
  }
  return 0;
}

// Encodes v as (v << 2) | (bytes - 1) in the given number of bytes, low
// byte first.
void encode(int64_t v, int bytes, unsigned char* out) {
  uint32_t w = (static_cast<uint32_t>(v) << 2) | static_cast<uint32_t>(bytes - 1);
  for (int i = 0; i < bytes; ++i) out[i] = static_cast<unsigned char>(w >> (8 * i));
}

// ---- records --------------------------------------------------------------

int check_binary_sequential(const Unit* u) {
  if (u == nullptr) return kIoNotConnected;
  if (u->form != Form::binary || u->access != Access::sequential) return kIoWrongAccess;
  return 0;
}

int finish_read(Unit& u) {
  if (!u.in_read) return 0;
  u.in_read = false;
  if (u.escaped) {
    while (!u.rec_ended) {
      unsigned char b;
      int s = read_byte(u, b);
      if (s == kIoEndOfFile) return kIoDamagedRecord;
      if (s) return s;
      if (b == kEndOfRecord) {
        u.rec_ended = true;
      } else if (b == kEscape) {
        s = read_byte(u, b);
        if (s == kIoEndOfFile) return kIoDamagedRecord;
        if (s) return s;
      }
    }
    return 0;
  }
  return seek(u, u.pos + u.rec_left + u.rec_trailer);
}

int finish_write(Unit& u) {
  if (!u.in_write) return 0;
  u.in_write = false;
  if (u.digesting) u.digest.end_record(u.rec_written);
  if (u.escaped) {
    unsigned char e = kEndOfRecord;
    return write_raw(u, &e, 1);
  }
  const int64_t len = u.rec_written;
  if (u.reserved) {
    if (len > kMaxFramed - 4) return kIoRecordTooLong;
    unsigned char p[4];
    encode(len, 4, p);
    if (int s = patch(u, u.prefix_pos, p, 4)) return s;
  } else if (len != u.rec_declared) {
    return kIoDamagedRecord;
  }
  const int64_t v = len + u.prefix_bytes;
  const int m = size_class(v);
  unsigned char t[4], r[4];
  encode(v, m, t);
  for (int i = 0; i < m; ++i) r[i] = t[m - 1 - i];
  const int s = write_raw(u, r, static_cast<size_t>(m));
  if (u.digesting) u.digest_next = u.pos;
  return s;
}

// Ends any record in progress.
int settle(Unit& u) {
  if (u.in_write) return finish_write(u);
  if (u.in_read) return finish_read(u);
  return 0;
}

int write_escaped(Unit& u, const unsigned char* p, size_t n) {
  size_t run = 0;
  for (size_t i = 0; i < n; ++i) {
    if (p[i] == kEscape || p[i] == kEndOfRecord) {
      if (int s = write_raw(u, p + run, i - run)) return s;
      unsigned char pair[2] = {kEscape, p[i]};
      if (int s = write_raw(u, pair, 2)) return s;
      run = i + 1;
    }
  }
  return write_raw(u, p + run, n - run);
}

// Reads one byte at an offset before the position, without moving it.
int byte_at(Unit& u, int64_t off, unsigned char& b) {
  int64_t keep = u.pos;
  u.pos = off;
  int s = read_byte(u, b);
  u.pos = keep;
  return s == kIoEndOfFile ? kIoDamagedRecord : s;
}

// Start of the record (or line) that ends at pos, found by scanning back
// for the byte that ends the record before it. For escaped records a 0xFE
// ends a record only when an even run of 0xFC bytes precedes it.
int scan_back(Unit& u, unsigned char end_byte, bool escaped, int64_t& start) {
  std::vector<unsigned char> chunk;
  int64_t q = u.pos - 2;  // the last byte of the record itself ends it
  while (q >= u.start) {
    int64_t lo = std::max(u.start, q - 4095);
    chunk.resize(static_cast<size_t>(q - lo + 1));
    for (int64_t i = lo; i <= q; ++i) {
      if (int s = byte_at(u, i, chunk[static_cast<size_t>(i - lo)])) return s;
    }
    for (int64_t i = q; i >= lo; --i) {
      if (chunk[static_cast<size_t>(i - lo)] != end_byte) continue;
      if (!escaped) {
        start = i + 1;
        return 0;
      }
      int64_t run = 0;
      for (int64_t j = i - 1; j >= u.start; --j) {
        unsigned char b;
        if (int s = byte_at(u, j, b)) return s;
        if (b != kEscape) break;
        ++run;
      }
      if (run % 2 == 0) {
        start = i + 1;
        return 0;
      }
    }
    q = lo - 1;
  }
  start = u.start;
  return 0;
}

int open_direct(Unit& u, bool created, int32_t recl) {
  const unsigned char kind = u.form == Form::text ? 0xF8 : 0xF4;
  if (created) {
    if (recl < 1 || recl > kMaxDirectLength) return kIoBadRecordLength;
    std::vector<unsigned char> slot(static_cast<size_t>(recl), 0);
    if (recl <= 2) {
      slot[0] = static_cast<unsigned char>(kind + recl);
    } else {
      slot[0] = static_cast<unsigned char>(kind + 3);
      slot[1] = static_cast<unsigned char>(recl & 0xFF);
      slot[2] = static_cast<unsigned char>(recl >> 8);
    }
    size_t done = 0;
    while (done < slot.size()) {
      ssize_t w = ::pwrite(u.fd, slot.data() + done, slot.size() - done,
                           static_cast<off_t>(done));
      if (w < 0) {
        if (errno == EINTR) continue;
        return from_errno(errno);
      }
      done += static_cast<size_t>(w);
    }
    u.recl = recl;
    return 0;
  }
  if (recl < 0 || recl > kMaxDirectLength) return kIoBadRecordLength;
  unsigned char h[3] = {0, 0, 0};
  ssize_t r = ::pread(u.fd, h, 3, 0);
  if (r < 0) return from_errno(errno);
  if (r < 1 || (h[0] & 0xFC) != kind) return kIoBadDirectHeader;
  int s = h[0] & 3;
  int32_t found;
  if (s == 3) {
    if (r < 3) return kIoBadDirectHeader;
    found = h[1] | (h[2] << 8);
    if (found < 3 || found > kMaxDirectLength) return kIoBadDirectHeader;
  } else {
    found = s;
    if (found < 1) return kIoBadDirectHeader;
  }
  if (recl != 0 && recl != found) return kIoBadDirectHeader;
  u.recl = found;
  return 0;
}

}  // namespace

// ---- opening and closing --------------------------------------------------

int open_unit(int unit, const std::string& name_in, const OpenOptions& o) {
  if (unit < 0) return kIoBadUnit;
  StopHold hold;
  const std::string name = trim_name(name_in);
  if (name.empty()) return kIoBlankName;
  if (find(unit) != nullptr) close_unit(unit, true);

  UnitTable& t = table();
  const bool stage = t.staging && !o.in_place;
  const std::string key = key_of(name);
  Staged* entry = nullptr;
  if (stage) {
    auto it = t.staged.find(key);
    if (it != t.staged.end()) entry = &it->second;
  }
  bool exists = false;
  if (entry) {
    exists = entry->present;
  } else if (int s = raw_exists(name, exists)) {
    return s;
  }
  int flags = O_CLOEXEC;
  bool create = false;
  switch (o.status) {
    case OpenStatus::old_file:
      if (!exists) return ENOENT;
      break;
    case OpenStatus::new_file:
      if (exists) return EEXIST;
      create = true;
      break;
    case OpenStatus::unknown:
    case OpenStatus::append:
      create = !exists;
      break;
  }
  const bool read_only = o.read_only && !create;
  if (!read_only && t.inputs.count(key) != 0 && !(entry && entry->present)) return kIoInputFile;
  flags |= read_only ? O_RDONLY : O_RDWR;
  if (o.access == Access::direct && create &&
      (o.record_length < 1 || o.record_length > kMaxDirectLength)) {
    return kIoBadRecordLength;
  }
  if (o.access == Access::direct && o.form == Form::raw) return kIoWrongAccess;

  // Where the bytes go: the file itself, or the run's temporary for it.
  std::string target = name;
  bool staged = false, deferred = false, fresh = false;
  const bool had_entry = entry != nullptr;
  int fd = -1;
  if (stage && (create || !read_only || (entry && entry->present))) {
    staged = true;
    if (entry && entry->present) {
      target = entry->temp;
    } else {
      // A new temporary: empty for a file created, a copy of the file for
      // an existing one opened for writing.
      const bool copy = !create;
      std::string temp;
      if (int s = create_temp(key, O_CLOEXEC | O_RDWR, temp, fd)) return s;
      if (copy) {
        if (int s = copy_into(name, fd)) {
          ::close(fd);
          ::unlink(temp.c_str());
          return s;
        }
      }
      Staged& e = t.staged[key];
      if (!entry) e.existed = exists;
      e.temp = temp;
      e.present = true;
      entry = &e;
      target = temp;
      fresh = true;
    }
    create = false;  // the temporary exists now
  } else if (stage) {
    deferred = true;  // a file the run did not write, opened to be read
  }
  if (create) flags |= O_CREAT | O_EXCL;

  if (fd < 0) {
    do {
      fd = ::open(target.c_str(), flags, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return from_errno(errno);
  } else {
    ::lseek(fd, 0, SEEK_SET);
  }
  const bool made = staged ? entry->present && !exists : create;

  auto u = std::make_unique<Unit>();
  u->fd = fd;
  u->form = o.form;
  u->access = o.access;
  u->read_only = read_only;
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    int e = from_errno(errno);
    ::close(fd);
    return e;
  }
  if (S_ISDIR(st.st_mode)) {
    ::close(fd);
    return EISDIR;
  }
  u->dev = st.st_dev;
  u->ino = st.st_ino;
  u->size = st.st_size;
  u->path = absolute_name(target);
  u->full_name = normal_name(absolute_name(name));
  u->key = key;
  u->staged = staged;
  u->deferred = deferred;

  int s = 0;
  if (o.access == Access::direct) {
    s = open_direct(*u, made || u->size == 0, o.record_length);
    if (s == 0) u->size = std::max<int64_t>(u->size, u->recl);
  } else if (o.form == Form::binary) {
    u->start = 1;
    if (u->size == 0) {
      if (!read_only) {
        unsigned char m = kMarkLength;
        s = write_raw(*u, &m, 1);
        if (s == 0) s = flush(*u);
      }
    } else {
      unsigned char m = 0;
      ssize_t r = ::pread(fd, &m, 1, 0);
      if (r < 0) {
        s = from_errno(errno);
      } else if (r != 1 || (m != kMarkLength && m != kMarkEscaped)) {
        s = kIoBadMarker;
      } else {
        u->escaped = (m == kMarkEscaped);
      }
    }
    u->pos = u->start;
  }
  if (s != 0) {
    ::close(fd);
    if (fresh) {
      ::unlink(target.c_str());
      if (had_entry) {
        entry->present = false;
      } else {
        t.staged.erase(key);
      }
    } else if (made) {
      ::unlink(target.c_str());
    }
    return s;
  }
  if (o.status == OpenStatus::append) u->pos = u->size;
  if (o.access == Access::sequential && o.form == Form::text) {
    u->recl = o.record_length;
    u->line_flushed = o.in_place && !read_only;
  }
  units()[unit] = std::move(u);
  return 0;
}

namespace {

// Renames the temporary of one staged file onto its final name, or carries
// out its removal; the units open on it go on under the final name.
int commit_entry(const std::string& key, Staged& e, bool counted) {
  int s = 0;
  for (auto& [k, u] : units()) {
    if (!u->staged || u->key != key) continue;
    if (int f = flush(*u); f && s == 0) s = f;
  }
  if (e.present) {
    if (counted) test_stop_step(true, false);
    const int r = ::rename(e.temp.c_str(), key.c_str());
    const int failure = r != 0 ? from_errno(errno) : 0;
    if (counted) test_stop_step(true, true);
    if (r != 0) return s ? s : failure;
  } else if (e.existed) {
    if (counted) test_stop_step(true, false);
    if (::unlink(key.c_str()) != 0 && errno != ENOENT && s == 0) s = from_errno(errno);
    if (counted) test_stop_step(true, true);
  }
  for (auto& [k, u] : units()) {
    if (u->key != key) continue;
    if (u->staged) u->path = key;
    u->staged = false;
    u->deferred = false;
  }
  return s;
}

}  // namespace

int close_unit(int unit, bool keep) {
  StopHold hold;
  auto& m = units();
  auto it = m.find(unit);
  if (it == m.end()) return 0;
  Unit& u = *it->second;
  int s = 0;
  if (u.access == Access::sequential) {
    if (u.in_write) s = finish_write(u);
    int f = flush(u);
    if (s == 0) s = f;
  }
  if (g_stop_log_fd == u.fd) g_stop_log_fd = -1;
  if (g_stop_report_fd == u.fd) g_stop_report_fd = -1;
  if (g_stop_delete_fd == u.fd) g_stop_delete_fd = -1;
  if (::close(u.fd) != 0 && s == 0) s = from_errno(errno);
  UnitTable& t = table();
  const std::string key = u.key;
  const bool staged = u.staged, deferred = u.deferred;
  const std::string path = u.path;
  m.erase(it);
  auto e = t.staged.find(key);
  if (!keep) {
    if (staged && e != t.staged.end()) {
      test_stop_step(false, false);
      if (::unlink(path.c_str()) != 0 && s == 0) s = from_errno(errno);
      if (e->second.temp == path) e->second.present = false;
      test_stop_step(false, true);
    } else if (deferred && t.inputs.count(key) != 0) {
      if (s == 0) s = kIoInputFile;
    } else if (deferred && t.staging) {
      // Removed in the run's view; the file goes at the commit.
      Staged& r = t.staged[key];
      r.existed = true;
      r.present = false;
    } else if (::unlink(path.c_str()) != 0 && s == 0) {
      s = from_errno(errno);
    }
  }
  return s;
}

void close_all_units() {
  std::vector<int> open;
  for (auto& [k, v] : units()) open.push_back(k);
  for (int k : open) close_unit(k, true);
}

bool unit_is_open(int unit) { return find(unit) != nullptr; }

int file_exists(const std::string& name_in, bool& exists) {
  exists = false;
  const std::string name = trim_name(name_in);
  if (name.empty()) return 0;
  UnitTable& t = table();
  if (t.staging) {
    auto it = t.staged.find(key_of(name));
    if (it != t.staged.end()) {
      exists = it->second.present;
      return 0;
    }
  }
  return raw_exists(name, exists);
}

int unit_of_file(const std::string& name_in) {
  const std::string name = trim_name(name_in);
  if (name.empty()) return -1;
  const std::string path = actual_name(name);
  if (path.empty()) return -1;
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return -1;
  int best = -1;
  for (auto& [k, v] : units()) {
    if (v->dev == st.st_dev && v->ino == st.st_ino && (best < 0 || k < best)) best = k;
  }
  return best;
}

// ---- staged outputs -----------------------------------------------------------

void stage_outputs(bool on) { table().staging = on; }

bool outputs_staged() { return table().staging; }

void commit_when_kept(bool on) {
  if (on) hold_stop_signals();
  table().commit_on_keep = on;
}

bool commit_when_kept() { return table().commit_on_keep; }

int commit_outputs() {
  // Held for good: once a file has its final name the run has completed.
  hold_stop_signals();
  UnitTable& t = table();
  int s = 0;
  for (auto& [key, e] : t.staged) {
    if (int c = commit_entry(key, e, true); c && s == 0) s = c;
  }
  t.staged.clear();
  return s;
}

int commit_output(const std::string& name) {
  StopHold hold;
  UnitTable& t = table();
  auto it = t.staged.find(key_of(trim_name(name)));
  if (it == t.staged.end()) return 0;
  int s = commit_entry(it->first, it->second, false);
  t.staged.erase(it);
  return s;
}

std::vector<std::string> discard_outputs() {
  StopHold hold;
  UnitTable& t = table();
  std::vector<int> open;
  for (auto& [k, u] : units()) {
    if (u->staged) open.push_back(k);
  }
  for (int k : open) {
    Unit& u = *units()[k];
    ::close(u.fd);
    units().erase(k);
  }
  std::vector<std::string> gone;
  for (auto& [key, e] : t.staged) {
    if (!e.present) continue;
    ::unlink(e.temp.c_str());
    gone.push_back(key);
  }
  std::sort(gone.begin(), gone.end());
  for (auto& [k, u] : units()) u->deferred = false;
  t.staged.clear();
  return gone;
}

static bool replaces_existing(const Staged& e) { return e.present && e.existed && e.removed; }

std::vector<std::string> outputs_replacing_files() {
  std::vector<std::string> names;
  for (auto& [key, e] : table().staged) {
    if (replaces_existing(e)) names.push_back(key);
  }
  std::sort(names.begin(), names.end());
  return names;
}

bool output_replaces_file(const std::string& name) {
  const std::string n = trim_name(name);
  if (n.empty()) return false;
  auto& staged = table().staged;
  auto it = staged.find(key_of(n));
  return it != staged.end() && replaces_existing(it->second);
}

std::vector<std::string> staged_outputs() {
  std::vector<std::string> names;
  for (auto& [key, e] : table().staged) {
    if (e.present) names.push_back(key);
  }
  std::sort(names.begin(), names.end());
  return names;
}

int remove_file(const std::string& name_in) {
  const std::string name = trim_name(name_in);
  if (name.empty()) return kIoBlankName;
  StopHold hold;
  UnitTable& t = table();
  if (!t.staging) return ::unlink(name.c_str()) == 0 ? 0 : from_errno(errno);
  const std::string key = key_of(name);
  auto it = t.staged.find(key);
  if (it != t.staged.end()) {
    if (!it->second.present) return ENOENT;
    it->second.present = false;
    if (it->second.existed) it->second.removed = true;
    test_stop_step(false, false);
    const int s = ::unlink(it->second.temp.c_str()) == 0 ? 0 : from_errno(errno);
    test_stop_step(false, true);
    return s;
  }
  if (t.inputs.count(key) != 0) return kIoInputFile;
  bool exists = false;
  if (int s = raw_exists(name, exists)) return s;
  if (!exists) return ENOENT;
  Staged& r = t.staged[key];
  r.existed = true;
  r.present = false;
  r.removed = true;
  return 0;
}

std::string actual_name(const std::string& name_in) {
  const std::string name = trim_name(name_in);
  UnitTable& t = table();
  if (!t.staging || name.empty()) return name;
  auto it = t.staged.find(key_of(name));
  if (it == t.staged.end()) return name;
  return it->second.present ? it->second.temp : std::string();
}

std::string unit_full_name(int unit) {
  Unit* u = find(unit);
  return u ? u->full_name : std::string();
}

int64_t unit_bytes_left(int unit) {
  Unit* u = find(unit);
  if (!u || u->access != Access::sequential) return 0;
  return u->size > u->pos ? u->size - u->pos : 0;
}

int32_t unit_record_length(int unit) {
  Unit* u = find(unit);
  return u && u->access == Access::direct ? u->recl : 0;
}

// ---- positioning ------------------------------------------------------------

int rewind_unit(int unit) {
  Unit* u = find(unit);
  if (!u) return kIoNotConnected;
  if (u->access != Access::sequential) return 0;
  int s = 0;
  if (u->in_write) s = finish_write(*u);
  u->in_read = false;
  int f = seek(*u, u->start);
  return s ? s : f;
}

int backspace_unit(int unit) {
  Unit* u = find(unit);
  if (!u) return kIoNotConnected;
  if (u->access != Access::sequential || u->form == Form::raw) return kIoWrongAccess;
  if (int s = settle(*u)) return s;
  if (int s = seek(*u, u->pos)) return s;
  if (u->pos <= u->start) return 0;
  if (u->form == Form::text) {
    unsigned char last;
    if (int s = byte_at(*u, u->pos - 1, last)) return s;
    int64_t keep = u->pos;
    if (last != '\n') ++u->pos;  // a last line without newline ends at pos
    int64_t st = 0;
    int s = scan_back(*u, '\n', false, st);
    u->pos = s ? keep : st;
    return s;
  }
  if (u->escaped) {
    unsigned char last;
    if (int s = byte_at(*u, u->pos - 1, last)) return s;
    if (last != kEndOfRecord) return kIoDamagedRecord;
    int64_t st = 0;
    if (int s = scan_back(*u, kEndOfRecord, true, st)) return s;
    u->pos = st;
    return 0;
  }
  unsigned char t[4];
  if (int s = byte_at(*u, u->pos - 1, t[3])) return s;
  const int m = (t[3] & 3) + 1;
  if (u->pos - m < u->start) return kIoDamagedRecord;
  uint32_t w = 0;
  for (int i = 0; i < m; ++i) {
    unsigned char b;
    if (int s = byte_at(*u, u->pos - m + i, b)) return s;
    w = (w << 8) | b;
  }
  const int64_t v = w >> 2;  // L + n
  const int64_t begin = u->pos - m - v;
  if (v < 1 || begin < u->start) return kIoDamagedRecord;
  // The prefix found there must describe the same record.
  unsigned char p0;
  if (int s = byte_at(*u, begin, p0)) return s;
  const int n = (p0 & 3) + 1;
  uint32_t pw = p0;
  for (int k = 1; k < n; ++k) {
    unsigned char b;
    if (int s = byte_at(*u, begin + k, b)) return s;
    pw |= static_cast<uint32_t>(b) << (8 * k);
  }
  if (static_cast<int64_t>(pw >> 2) + n != v) return kIoDamagedRecord;
  u->pos = begin;
  return 0;
}

int endfile_unit(int unit) {
  Unit* u = find(unit);
  if (!u) return kIoNotConnected;
  if (u->access != Access::sequential) return kIoWrongAccess;
  if (u->read_only) return kIoWrongAccess;
  if (int s = settle(*u)) return s;
  if (int s = flush(*u)) return s;
  u->mode = Mode::idle;
  u->blen = 0;
  if (u->pos < u->size) {
    if (::ftruncate(u->fd, static_cast<off_t>(u->pos)) != 0) return from_errno(errno);
    u->size = u->pos;
  }
  return 0;
}

int flush_unit(int unit) {
  Unit* u = find(unit);
  if (!u) return kIoNotConnected;
  return flush(*u);
}

int tell_text_unit(int unit, int64_t& position) {
  position = 0;
  Unit* u = find(unit);
  if (!u) return kIoNotConnected;
  if (u->form != Form::text || u->access != Access::sequential) return kIoWrongAccess;
  position = u->pos;
  return 0;
}

int seek_text_unit(int unit, int64_t position) {
  Unit* u = find(unit);
  if (!u) return kIoNotConnected;
  if (u->form != Form::text || u->access != Access::sequential) return kIoWrongAccess;
  if (int s = flush(*u)) return s;
  if (position < u->start || position > u->size) return kIoBadPosition;
  if (position > u->start && position < u->size) {
    // Only the start of a line: the byte before it ends a line.
    unsigned char before = 0;
    if (int s = byte_at(*u, position - 1, before)) return s;
    if (before != '\n') return kIoBadPosition;
  }
  return seek(*u, position);
}

// ---- text -------------------------------------------------------------------

int write_line(int unit, std::string_view line) {
  Unit* u = find(unit);
  if (!u) return kIoNotConnected;
  if (u->form != Form::text || u->access != Access::sequential) return kIoWrongAccess;
  if (int s = write_raw(*u, line.data(), line.size())) return s;
  char nl = '\n';
  if (int s = write_raw(*u, &nl, 1)) return s;
  return u->line_flushed ? flush(*u) : 0;
}

int read_line(int unit, std::string& line) {
  line.clear();
  Unit* u = find(unit);
  if (!u) return kIoNotConnected;
  if (u->form != Form::text || u->access != Access::sequential) return kIoWrongAccess;
  if (u->mode == Mode::writing) {
    if (int s = flush(*u)) return s;
  }
  bool any = false;
  for (;;) {
    if (u->mode == Mode::reading && u->pos >= u->boff &&
        u->pos < u->boff + static_cast<int64_t>(u->blen)) {
      const size_t off = static_cast<size_t>(u->pos - u->boff);
      const unsigned char* b = u->buf.get() + off;
      const size_t avail = u->blen - off;
      const void* nl = std::memchr(b, '\n', avail);
      size_t k = nl ? static_cast<size_t>(static_cast<const unsigned char*>(nl) - b) : avail;
      line.append(reinterpret_cast<const char*>(b), k);
      any = true;
      if (nl) {
        u->pos += static_cast<int64_t>(k + 1);
        break;
      }
      u->pos += static_cast<int64_t>(k);
      continue;
    }
    unsigned char c;
    int s = read_byte(*u, c);
    if (s == kIoEndOfFile) {
      if (!any) return kIoEndOfFile;
      break;
    }
    if (s) return s;
    any = true;
    if (c == '\n') break;
    line.push_back(static_cast<char>(c));
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return 0;
}

// ---- binary records -----------------------------------------------------

int begin_write_record(int unit, int64_t length) {
  Unit* u = find(unit);
  if (int s = check_binary_sequential(u)) return s;
  if (u->read_only) return kIoWrongAccess;
  if (int s = settle(*u)) return s;
  u->rec_written = 0;
  u->rec_declared = length;
  if (u->digesting && u->pos != u->digest_next) u->digest_broken = true;
  if (u->escaped) {
    u->in_write = true;
    return 0;
  }
  unsigned char p[4];
  if (length >= 0) {
    const int n = size_class(length);
    if (length + n > kMaxFramed) return kIoRecordTooLong;
    encode(length, n, p);
    u->reserved = false;
    u->prefix_bytes = n;
  } else {
    std::memset(p, 0, 4);
    u->reserved = true;
    u->prefix_bytes = 4;
  }
  u->prefix_pos = u->pos;
  if (int s = write_raw(*u, p, static_cast<size_t>(u->prefix_bytes))) return s;
  u->in_write = true;
  return 0;
}

int write_record_data(int unit, const void* data, size_t size) {
  Unit* u = find(unit);
  if (int s = check_binary_sequential(u)) return s;
  if (!u->in_write) return kIoWrongAccess;
  u->rec_written += static_cast<int64_t>(size);
  if (u->digesting) u->digest.add(data, size);
  if (u->escaped) return write_escaped(*u, static_cast<const unsigned char*>(data), size);
  if (u->rec_written + u->prefix_bytes > kMaxFramed) return kIoRecordTooLong;
  return write_raw(*u, data, size);
}

int end_write_record(int unit) {
  Unit* u = find(unit);
  if (int s = check_binary_sequential(u)) return s;
  if (!u->in_write) return kIoWrongAccess;
  return finish_write(*u);
}

int write_record(int unit, std::initializer_list<OutBytes> items) {
  int64_t total = 0;
  for (const OutBytes& it : items) total += static_cast<int64_t>(it.size);
  if (int s = begin_write_record(unit, total)) return s;
  for (const OutBytes& it : items) {
    if (int s = write_record_data(unit, it.data, it.size)) return s;
  }
  return end_write_record(unit);
}

int start_write_digest(int unit) {
  Unit* u = find(unit);
  if (int s = check_binary_sequential(u)) return s;
  if (int s = settle(*u)) return s;
  u->digesting = true;
  u->digest_broken = false;
  u->digest_from = u->digest_next = u->pos;
  u->digest = RecordDigest();
  return 0;
}

int take_write_digest(int unit, uint64_t& value, bool& from_start) {
  value = 0;
  from_start = false;
  Unit* u = find(unit);
  if (int s = check_binary_sequential(u)) return s;
  if (int s = settle(*u)) return s;
  const bool whole = u->digesting && !u->digest_broken && !u->escaped && u->pos == u->digest_next;
  u->digesting = false;
  if (!whole) return kIoWrongAccess;
  value = u->digest.value();
  from_start = u->digest_from == u->start;
  return 0;
}

int begin_read_record(int unit, int64_t& length) {
  length = -1;
  Unit* u = find(unit);
  if (int s = check_binary_sequential(u)) return s;
  if (int s = settle(*u)) return s;
  if (u->escaped) {
    if (u->pos >= u->size) return kIoEndOfFile;
    u->in_read = true;
    u->rec_ended = false;
    return 0;
  }
  unsigned char b;
  if (int s = read_byte(*u, b)) return s;  // end of file where a record would begin
  const int n = (b & 3) + 1;
  uint32_t w = b;
  for (int k = 1; k < n; ++k) {
    int s = read_byte(*u, b);
    if (s == kIoEndOfFile) return kIoDamagedRecord;
    if (s) return s;
    w |= static_cast<uint32_t>(b) << (8 * k);
  }
  const int64_t len = w >> 2;
  const int m = size_class(len + n);
  if (u->pos + len + m > u->size) return kIoDamagedRecord;
  u->rec_left = len;
  u->rec_trailer = m;
  u->in_read = true;
  length = len;
  return 0;
}

int read_record_data(int unit, void* data, size_t size) {
  Unit* u = find(unit);
  if (int s = check_binary_sequential(u)) return s;
  if (!u->in_read) return kIoWrongAccess;
  if (u->escaped) {
    auto* out = static_cast<unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) {
      if (u->rec_ended) return kIoRecordTooShort;
      unsigned char b;
      int s = read_byte(*u, b);
      if (s == kIoEndOfFile) return kIoDamagedRecord;
      if (s) return s;
      if (b == kEndOfRecord) {
        u->rec_ended = true;
        return kIoRecordTooShort;
      }
      if (b == kEscape) {
        s = read_byte(*u, b);
        if (s == kIoEndOfFile) return kIoDamagedRecord;
        if (s) return s;
      }
      out[i] = b;
    }
    return 0;
  }
  if (static_cast<int64_t>(size) > u->rec_left) return kIoRecordTooShort;
  int s = read_exact(*u, data, size);
  if (s == kIoEndOfFile) return kIoDamagedRecord;
  if (s) return s;
  u->rec_left -= static_cast<int64_t>(size);
  return 0;
}

int end_read_record(int unit) {
  Unit* u = find(unit);
  if (int s = check_binary_sequential(u)) return s;
  return finish_read(*u);
}

int read_record(int unit, std::initializer_list<InBytes> items) {
  int64_t len = 0;
  if (int s = begin_read_record(unit, len)) return s;
  for (const InBytes& it : items) {
    if (int s = read_record_data(unit, it.data, it.size)) {
      end_read_record(unit);
      return s;
    }
  }
  return end_read_record(unit);
}

// ---- direct access -------------------------------------------------------

namespace {
int direct_offset(const Unit* u, int64_t record, size_t size, int64_t& off) {
  if (u == nullptr) return kIoNotConnected;
  if (u->access != Access::direct) return kIoWrongAccess;
  if (record < 1 || record > INT64_MAX / u->recl - 1) return kIoBadRecordNumber;
  if (size > static_cast<size_t>(u->recl)) return kIoRecordTooShort;
  off = record * u->recl;
  return 0;
}
}  // namespace

int write_direct(int unit, int64_t record, const void* data, size_t size) {
  Unit* u = find(unit);
  int64_t off = 0;
  if (int s = direct_offset(u, record, size, off)) return s;
  if (u->read_only) return kIoWrongAccess;
  std::vector<unsigned char> slot(static_cast<size_t>(u->recl),
                                  u->form == Form::text ? ' ' : 0);
  if (size > 0) std::memcpy(slot.data(), data, size);
  size_t done = 0;
  while (done < slot.size()) {
    ssize_t w = ::pwrite(u->fd, slot.data() + done, slot.size() - done,
                         static_cast<off_t>(off + static_cast<int64_t>(done)));
    if (w < 0) {
      if (errno == EINTR) continue;
      return from_errno(errno);
    }
    done += static_cast<size_t>(w);
  }
  u->size = std::max(u->size, off + u->recl);
  return 0;
}

int read_direct(int unit, int64_t record, void* data, size_t size) {
  Unit* u = find(unit);
  int64_t off = 0;
  if (int s = direct_offset(u, record, size, off)) return s;
  note_read(*u);
  if (off >= u->size) return kIoEndOfFile;
  if (off + u->recl > u->size) return kIoDamagedRecord;
  size_t done = 0;
  auto* out = static_cast<unsigned char*>(data);
  while (done < size) {
    ssize_t r = ::pread(u->fd, out + done, size - done,
                        static_cast<off_t>(off + static_cast<int64_t>(done)));
    if (r < 0) {
      if (errno == EINTR) continue;
      return from_errno(errno);
    }
    if (r == 0) return kIoDamagedRecord;
    done += static_cast<size_t>(r);
  }
  return 0;
}

// ---- raw bytes --------------------------------------------------------------

int read_bytes(int unit, void* data, size_t size, size_t& got) {
  got = 0;
  Unit* u = find(unit);
  if (!u) return kIoNotConnected;
  if (u->form != Form::raw) return kIoWrongAccess;
  if (int s = read_raw(*u, data, size, got)) return s;
  return got == size ? 0 : kIoEndOfFile;
}

int write_bytes(int unit, const void* data, size_t size) {
  Unit* u = find(unit);
  if (!u) return kIoNotConnected;
  if (u->form != Form::raw) return kIoWrongAccess;
  return write_raw(*u, data, size);
}

// ---- messages ---------------------------------------------------------------

std::string io_message(int status) {
  switch (status) {
    case kIoOk: return "";
    case kIoEndOfFile: return "End of file";
    case kIoNoFileHandles: return "Too many open files: no free file handle";
    case kIoRecordTooShort: return "Record too short for the data asked for";
    case kIoDamagedRecord: return "Damaged record framing or file ends inside a record";
    case kIoBadMarker: return "First byte of the binary file is no known record-format marker";
    case kIoNotConnected: return "Unit is not connected to a file";
    case kIoBadDirectHeader: return "Direct-access file header is missing or does not match";
    case kIoBadRecordLength: return "Record length outside 1 to 32767";
    case kIoBadRecordNumber: return "Direct-access record number out of range";
    case kIoWrongAccess: return "Operation not allowed on this unit";
    case kIoRecordTooLong: return "Record too long for the record format";
    case kIoBadUnit: return "Invalid unit number";
    case kIoBlankName: return "Blank file name";
    case kIoBadPosition: return "Position outside the file or not at the start of a line";
    case kIoInputFile: return "The file is an input of this run: it is never written or replaced";
    default: break;
  }
  if (status > 0 && status < 4096) return std::strerror(status);
  return "Unknown I/O status " + std::to_string(status);
}

// ---- stops from outside -----------------------------------------------------

namespace {

// Appends the C string TEXT to BUF (of CAP bytes) at LEN; async-signal-safe.
void append_text(char* buf, size_t cap, size_t& len, const char* text) {
  while (*text != '\0' && len + 1 < cap) buf[len++] = *text++;
  buf[len] = '\0';
}

void write_all(int fd, const char* text, size_t len) {
  while (len > 0) {
    const ssize_t w = ::write(fd, text, len);
    if (w < 0) {
      if (errno == EINTR) continue;
      return;
    }
    text += w;
    len -= static_cast<size_t>(w);
  }
}

const char* signal_name(int sig) {
  switch (sig) {
    case SIGINT: return "SIGINT";
    case SIGTERM: return "SIGTERM";
    case SIGHUP: return "SIGHUP";
    case SIGQUIT: return "SIGQUIT";
    case SIGPIPE: return "SIGPIPE";
    default: return "?";
  }
}

// The stop from outside, with async-signal-safe calls only (pthread_self,
// pthread_kill, unlink, lseek, write, _exit). In a thread other than the
// main one it only passes the signal on to the main thread and returns:
// there it acts at once, or when the main thread's hold ends. In the main
// thread every temporary of a staged output is deleted, so no incomplete
// file is left and no final name is touched, and so is the file marked to
// be deleted at a stop; the LOG file, whose lines are all on disk already,
// and the terminal get the closing lines; the Report file gets the error
// status; the program ends with exit code 1. The main thread is then
// stopped where it was, outside any hold, so the table of staged files,
// only ever changed with the signals held, is whole, and no later write of
// the run's can fall on the closing lines.
void on_stop_signal(int sig) {
  const int saved = errno;
  if (!pthread_equal(pthread_self(), g_main_thread)) {
    pthread_kill(g_main_thread, sig);
    errno = saved;
    return;
  }
  if (g_stop_ready) {
    for (auto& [key, e] : table().staged) {
      if (e.present) ::unlink(e.temp.c_str());
    }
  }
  if (g_stop_delete_fd >= 0) ::unlink(g_stop_delete_name);
  char lines[160];
  size_t len = 0;
  append_text(lines, sizeof lines, len, "\n %% The run was stopped by the signal ");
  append_text(lines, sizeof lines, len, signal_name(sig));
  append_text(lines, sizeof lines, len, ".\n\n (The program terminated with an error.)\n\n");
  if (g_stop_terminal) write_all(1, lines, len);
  if (const int fd = g_stop_log_fd; fd >= 0) {
    ::lseek(fd, 0, SEEK_END);
    write_all(fd, lines, len);
  }
  if (const int fd = g_stop_report_fd; fd >= 0) {
    char report[96];
    size_t n = 0;
    append_text(report, sizeof report, n, "Status = error\nError = E-Stopped by signal ");
    append_text(report, sizeof report, n, signal_name(sig));
    append_text(report, sizeof report, n, "\n");
    ::lseek(fd, 0, SEEK_END);
    write_all(fd, report, n);
  }
  errno = saved;
  ::_exit(1);
}

int fd_of(int unit) {
  if (unit < 0) return -1;
  Unit* u = find(unit);
  return u ? u->fd : -1;
}

// Reads NOVEK_TEST_STOP ("SIGNAL:commit:N", "SIGNAL:delete:N", either with
// "+" after N); anything else leaves the tests' stop off.
void read_test_stop() {
  const char* value = std::getenv("NOVEK_TEST_STOP");
  if (value == nullptr) return;
  const std::string v(value);
  const size_t a = v.find(':');
  const size_t b = a == std::string::npos ? a : v.find(':', a + 1);
  if (b == std::string::npos) return;
  const std::string name = v.substr(0, a), where = v.substr(a + 1, b - a - 1);
  std::string step = v.substr(b + 1);
  TestStop t;
  for (const int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE}) {
    if (name == signal_name(sig)) t.sig = sig;
  }
  if (where != "commit" && where != "delete") return;
  t.commit = where == "commit";
  if (!step.empty() && step.back() == '+') {
    t.after = true;
    step.pop_back();
  }
  if (step.empty() || step.size() > 9 || step.find_first_not_of("0123456789") != std::string::npos) return;
  t.step = std::stol(step);
  if (t.sig != 0 && t.step > 0) g_test_stop = t;
}

}  // namespace

StopHold::StopHold() {
  const sigset_t set = stop_signal_set();
  pthread_sigmask(SIG_BLOCK, &set, &old_);
}

StopHold::~StopHold() { pthread_sigmask(SIG_SETMASK, &old_, nullptr); }

void install_stop_handlers() {
  // A write beyond the file-size limit then fails with EFBIG and is
  // reported like a full disk, instead of killing the program.
  std::signal(SIGXFSZ, SIG_IGN);
  StopHold hold;
  table();
  read_test_stop();
  g_main_thread = pthread_self();
  struct sigaction sa {};
  sa.sa_handler = on_stop_signal;
  sa.sa_mask = stop_signal_set();
  sa.sa_flags = SA_RESTART;
  for (const int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE}) {
    struct sigaction old {};
    // A signal ignored when the program started (nohup, a background job
    // of a shell without job control) stays ignored.
    if (sigaction(sig, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
    sigaction(sig, &sa, nullptr);
  }
  g_stop_ready = 1;
}

void set_stop_lines(int log_unit, int report_unit, bool terminal) {
  StopHold hold;
  g_stop_log_fd = fd_of(log_unit);
  g_stop_report_fd = fd_of(report_unit);
  g_stop_terminal = terminal ? 1 : 0;
}

void delete_at_stop(int unit, bool on) {
  StopHold hold;
  g_stop_delete_fd = -1;
  Unit* u = on ? find(unit) : nullptr;
  if (u == nullptr || u->path.size() > PATH_MAX) return;
  std::memcpy(g_stop_delete_name, u->path.c_str(), u->path.size() + 1);
  g_stop_delete_fd = u->fd;
}

void hold_stop_signals() {
  const sigset_t set = stop_signal_set();
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

}  // namespace novek::host
