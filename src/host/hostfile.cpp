// The units and their records: opening, reading, writing, positioning and
// closing files by unit number. The staged side of opening and closing is
// in staging.cpp.
#include "host/hostfile.h"

#include "host/filelock.h"
#include "host/staging.h"
#include "host/stops.h"
#include "host/unittable.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <new>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace novek::host {

using namespace internal;

namespace internal {

int from_errno(int e) {
  if (e == EMFILE || e == ENFILE) return kIoNoFileHandles;
  return e > 0 ? e : EIO;
}

std::string trim_name(const std::string& name) {
  size_t e = name.find_last_not_of(' ');
  return e == std::string::npos ? std::string() : name.substr(0, e + 1);
}

std::string absolute_name(const std::string& name) {
  if (!name.empty() && name[0] == '/') return name;
  std::vector<char> cwd(PATH_MAX + 1);
  if (::getcwd(cwd.data(), cwd.size()) == nullptr) return name;
  return std::string(cwd.data()) + "/" + name;
}

namespace {

// The name without the trailing slashes that follow its last part.
std::string without_final_slashes(const std::string& name) {
  size_t e = name.size();
  while (e > 1 && name[e - 1] == '/') --e;
  return name.substr(0, e);
}

// The real name the system gives a folder (or any existing name): every
// link in it followed and every "." and ".." taken as the system takes
// them. False when the system cannot resolve it (errno set).
bool real_name(const std::string& name, std::string& real) {
  char* r = ::realpath(name.c_str(), nullptr);
  if (r == nullptr) return false;
  real = r;
  std::free(r);
  return true;
}

}  // namespace

int resolve_folder(const std::string& absolute, std::string& path) {
  path = absolute;
  const std::string name = without_final_slashes(absolute);
  const size_t slash = name.find_last_of('/');
  const std::string last = slash == std::string::npos ? name : name.substr(slash + 1);
  // A name that ends in a slash, ".", ".." or is the root names a folder
  // itself: the whole of it is resolved.
  const bool folder_itself = name.size() != absolute.size() || last.empty() || last == "." || last == "..";
  std::string real;
  if (folder_itself || slash == std::string::npos) {
    if (real_name(absolute, real)) path = real;
    else if (errno == ELOOP) return ELOOP;
    return 0;
  }
  if (!real_name(slash == 0 ? std::string("/") : name.substr(0, slash), real)) {
    // A folder the system cannot reach: the name stays as it stands, never
    // reduced by its text, and whatever is done with it fails as the
    // system says.
    return errno == ELOOP ? ELOOP : 0;
  }
  path = (real == "/" ? std::string() : real) + "/" + last;
  return 0;
}

namespace {

// The folder part of a name as it stands, with its final slash ("" for a
// name without one).
std::string folder_part(const std::string& name) {
  const size_t slash = name.find_last_of('/');
  return slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
}

// The name to give the system for the file PATH, which REACH (the name as
// given, or where the links of its last part lead from it) leads to as
// well: PATH itself, unless it is longer than the system takes a name
// (PATH_MAX with the terminating NUL), and REACH is not. A relative REACH
// is read from the working folder, which the program never changes.
std::string system_name(const std::string& path, const std::string& reach) {
  if (path.size() < PATH_MAX || reach.size() >= PATH_MAX || reach.empty()) return path;
  return reach.find('/') == std::string::npos ? "./" + reach : reach;
}

}  // namespace

int resolve_name(const std::string& name_in, Name& n) {
  n.given = trim_name(name_in);
  n.path.clear();
  n.key.clear();
  if (n.given.empty()) return kIoBlankName;
  if (n.given.find('\0') != std::string::npos) return kIoNulInName;
  std::string given;
  if (int s = resolve_folder(absolute_name(n.given), given)) return s;
  std::string path = given;
  // A name the system takes for the same file as PATH: resolve_folder only
  // puts the folder part as the system reads it, so the name as given, and
  // each link target read from the folder where the name before it stood,
  // lead where PATH leads.
  std::string reach = n.given;
  // The links of the last part, one after the other; a relative target is
  // read from the folder of the link, and the folder of each target is
  // resolved by the system in turn.
  for (int hops = 0;; ++hops) {
    const std::string at = system_name(path, reach);
    struct stat st {};
    if (::lstat(at.c_str(), &st) != 0) {
      if (errno != ENOENT && errno != ENOTDIR && errno != ENAMETOOLONG) return from_errno(errno);
      // A link of the system's that names no path (a descriptor's link in
      // /proc to a pipe) is reached only under its own name.
      if (path != given && ::stat(system_name(given, n.given).c_str(), &st) == 0) {
        path = given;
        reach = n.given;
      }
      break;
    }
    if (!S_ISLNK(st.st_mode)) break;
    if (hops >= 40) return ELOOP;
    std::vector<char> target(PATH_MAX + 1);
    const ssize_t r = ::readlink(at.c_str(), target.data(), target.size() - 1);
    if (r < 0) return from_errno(errno);
    if (r == 0) return ENOENT;
    const std::string to(target.data(), static_cast<size_t>(r));
    const std::string next = to[0] == '/' ? to : path.substr(0, path.find_last_of('/') + 1) + to;
    reach = to[0] == '/' ? to : folder_part(reach) + to;
    if (int s = resolve_folder(next, path)) return s;
  }
  n.key = path;
  n.path = system_name(path, reach);
  return 0;
}

int raw_kind(const std::string& path, FileKind& kind) {
  kind = FileKind::none;
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    // A name the system cannot take is not a missing file: a file may
    // stand there (reached by a shorter name), and the reason is reported.
    if (errno == ENOENT || errno == ENOTDIR) return 0;
    return from_errno(errno);
  }
  kind = kind_of_mode(st.st_mode);
  return 0;
}

FileKind kind_of_mode(mode_t mode) {
  if (S_ISREG(mode)) return FileKind::regular;
  if (S_ISCHR(mode)) return FileKind::device;
  if (S_ISDIR(mode)) return FileKind::directory;
  if (S_ISFIFO(mode)) return FileKind::fifo;
  if (S_ISSOCK(mode)) return FileKind::socket;
  return FileKind::block_device;
}

int not_regular_status(FileKind kind) {
  switch (kind) {
    case FileKind::none:
    case FileKind::regular: return 0;
    case FileKind::device: return kIoDeviceFile;
    case FileKind::directory: return EISDIR;
    default: return kIoNotRegularFile;
  }
}

UnitTable::~UnitTable() {
  end_stops();
  for (auto& [k, u] : map) {
    if (u->access == Access::sequential) {
      // (a record whose buffer could not be had ends without its end:
      // nothing thrown here)
      try {
        if (u->in_write) finish_write(*u);
      } catch (const std::bad_alloc&) {
      }
      flush(*u);
    }
    ::close(u->fd);
  }
  for (auto& [k, e] : staged) {
    if (e.present()) ::unlink(e.temp.c_str());
    if (e.hold >= 0) ::close(e.hold);
  }
}

SharedLock::~SharedLock() { ::close(fd); }

namespace {

// The unit of the run that writes the file of that device and inode under
// its own name and holds its lock, or null.
Unit* writer_of(dev_t dev, ino_t ino) {
  for (auto& [k, u] : table().map) {
    if (u->locked && u->dev == dev && u->ino == ino) return u.get();
  }
  return nullptr;
}

// Whether the file of that device and inode is a staged temporary, whose
// hold keeps its lock while it exists.
bool staged_temporary(dev_t dev, ino_t ino) {
  for (auto& [k, e] : table().staged) {
    struct stat st {};
    if (e.hold >= 0 && ::fstat(e.hold, &st) == 0 && st.st_dev == dev && st.st_ino == ino) return true;
  }
  return false;
}

}  // namespace

bool written_in_this_run(dev_t dev, ino_t ino) {
  return writer_of(dev, ino) != nullptr || staged_temporary(dev, ino);
}

UnitTable& table() {
  static UnitTable t;
  return t;
}

std::unordered_map<int, std::unique_ptr<Unit>>& units() { return table().map; }

Unit* find(int unit) {
  auto& m = units();
  auto it = m.find(unit);
  return it == m.end() ? nullptr : it->second.get();
}

}  // namespace internal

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

// Number of bytes of the size class of a framing value.
int size_class(int64_t v) {
  if (v < 64) return 1;
  if (v < 16384) return 2;
  if (v < 4194304) return 3;
  return 4;
}

}  // namespace

// ---- the buffered stream ------------------------------------------------

namespace {

// The buffer of the stream, taken at its first use: a megabyte (memory
// that cannot be had ends the run). A file written a line at a time (the
// LOG file, the temporary log, the Report file) has the small spare one:
// it needs no more, and so the messages of a run that ran out of memory
// are written all the same, and the LOG file's taking over from the
// temporary log allocates nothing that could fail once the earlier LOG
// file has been replaced.
size_t capacity(const Unit& u) { return u.line_flushed ? sizeof u.spare : kBufferSize; }

void take_buffer(Unit& u) {
  if (!u.line_flushed && !u.buf) u.buf = std::make_unique_for_overwrite<unsigned char[]>(kBufferSize);
}

// Writes at an offset; a device that cannot be positioned (a terminal)
// takes the bytes where it is.
ssize_t put(const Unit& u, const void* data, size_t n, int64_t off) {
  if (u.stream) return ::write(u.fd, data, n);
  return ::pwrite(u.fd, data, n, static_cast<off_t>(off));
}

}  // namespace

int internal::flush(Unit& u) {
  if (u.mode != Mode::writing) return 0;
  size_t done = 0;
  while (done < u.blen) {
    ssize_t w = put(u, u.bytes() + done, u.blen - done, u.boff + static_cast<int64_t>(done));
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

namespace {

int seek(Unit& u, int64_t p) {
  int s = 0;
  if (u.mode == Mode::writing) s = flush(u);
  u.pos = p;
  return s;
}

// A file the run did not write, read while outputs are staged, is an input;
// the file first read is held (input_fds) for the later openings of its name.
void hold_input(const Unit& u) {
  UnitTable& t = table();
  if (!t.inputs.insert(u.key).second) return;
  const int fd = ::fcntl(u.fd, F_DUPFD_CLOEXEC, 0);
  if (fd >= 0) t.input_fds.emplace(u.key, fd);
}

inline void note_read(const Unit& u) {
  if (u.deferred) hold_input(u);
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
      std::memcpy(out, u.bytes() + off, k);
      out += k;
      n -= k;
      got += k;
      u.pos += static_cast<int64_t>(k);
      continue;
    }
    if (u.pos >= u.size) return 0;
    if (n >= capacity(u)) {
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
    take_buffer(u);
    const bool jumped = u.mode == Mode::reading && u.pos != u.boff + static_cast<int64_t>(u.blen);
    const size_t want = jumped ? std::min(capacity(u), std::max(kJumpReadSize, n)) : capacity(u);
    ssize_t r = ::pread(u.fd, u.bytes(), want, static_cast<off_t>(u.pos));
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
    b = u.bytes()[static_cast<size_t>(u.pos - u.boff)];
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
      // A device keeps what it was given: there is nothing to cut.
      if (!u.device && ::ftruncate(u.fd, static_cast<off_t>(u.pos)) != 0) return from_errno(errno);
      u.size = u.pos;
    }
    take_buffer(u);
    u.mode = Mode::writing;
    u.boff = u.pos;
    u.blen = 0;
  }
  const auto* in = static_cast<const unsigned char*>(src);
  if (u.blen + n > capacity(u)) {
    if (int s = flush(u)) return s;
    u.mode = Mode::writing;
    u.boff = u.pos;
    if (n >= capacity(u)) {
      size_t done = 0;
      while (done < n) {
        ssize_t w = put(u, in + done, n - done, u.pos + static_cast<int64_t>(done));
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
  if (n > 0) std::memcpy(u.bytes() + u.blen, in, n);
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
    std::memcpy(u.bytes() + (off - u.boff), src, n);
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

}  // namespace

int internal::finish_write(Unit& u) {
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

namespace {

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

namespace {

// For a unit about to write a file whose lock another open holds: 0 when
// that lock is the run's own, kIoLockedByOther when another run holds it.
// A staged temporary's lock stays while the temporary exists; that of a
// unit writing the file becomes the lock of every unit that writes it, so
// that it stays until the last of them is closed.
int share_lock(Unit& u, dev_t dev, ino_t ino) {
  if (staged_temporary(dev, ino)) return 0;
  Unit* w = writer_of(dev, ino);
  if (w == nullptr) return kIoLockedByOther;
  if (!w->lock) {
    const int fd = ::fcntl(w->fd, F_DUPFD_CLOEXEC, 0);
    if (fd < 0) return from_errno(errno);
    w->lock = std::make_shared<SharedLock>(fd);
  }
  u.lock = w->lock;
  u.locked = true;
  return 0;
}

// Removes the file an opening created under NAME (ST its status) after the
// opening failed, while the name still leads to it: whatever stands there
// otherwise is not the opening's.
void remove_created(const std::string& name, const struct stat& st) {
  struct stat now {};
  if (::lstat(name.c_str(), &now) == 0 && now.st_dev == st.st_dev && now.st_ino == st.st_ino) ::unlink(name.c_str());
}

}  // namespace

int open_unit(int unit, const std::string& name_in, const OpenOptions& o) {
  if (unit < 0) return kIoBadUnit;
  StopHold hold;
  UnitTable& t = table();
  Name n;
  t.failed = absolute_name(trim_name(name_in));
  if (int s = resolve_name(name_in, n)) return s;
  t.failed = n.key;
  test_replace_step(n.key);
  if (find(unit) != nullptr) close_unit(unit, true);

  const std::string& key = n.key;
  Staged* entry = nullptr;
  if (t.staging && !o.in_place) {
    auto it = t.staged.find(key);
    if (it != t.staged.end()) entry = &it->second;
  }
  // An input the run has read under this name is read again from the file
  // it read first, whatever stands under the name now.
  int held = -1;
  if (t.staging && !o.in_place && !entry) {
    auto h = t.input_fds.find(key);
    if (h != t.input_fds.end()) held = h->second;
  }
  // What stands there: nothing, a regular file, or a character device
  // (written in place); anything else is never opened.
  bool exists = false, device = false;
  if (entry) {
    exists = entry->present();
  } else if (held >= 0) {
    exists = true;
  } else {
    FileKind kind = FileKind::none;
    if (int s = raw_kind(n.path, kind)) return s;
    if (never_opened(kind)) return not_regular_status(kind);
    exists = kind != FileKind::none;
    device = kind == FileKind::device;
  }
  const bool stage = t.staging && !o.in_place && !device;
  // O_NONBLOCK: an open never waits (a FIFO put in the file's place meanwhile
  // is refused below); O_NOCTTY: a terminal opened never becomes the
  // program's controlling terminal.
  int flags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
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
  if (!read_only && is_commit_lock_name(key)) return kIoCommitLockName;
  if (!read_only && t.inputs.count(key) != 0 && !(entry && entry->present())) return kIoInputFile;
  flags |= read_only ? O_RDONLY : O_RDWR;
  if (o.access == Access::direct && create &&
      (o.record_length < 1 || o.record_length > kMaxDirectLength)) {
    return kIoBadRecordLength;
  }
  if (o.access == Access::direct && o.form == Form::raw) return kIoWrongAccess;

  // Where the bytes go: the file itself, or the run's temporary for it.
  StagedOpen so;
  so.target = n.path;
  if (stage) {
    if (int s = stage_open(n.path, key, read_only, create, entry, so)) return s;
  }
  int fd = so.fd;
  if (fd < 0 && held >= 0 && read_only && so.deferred) {
    fd = ::fcntl(held, F_DUPFD_CLOEXEC, 0);
    if (fd < 0) return from_errno(errno);
  } else if (fd < 0 && create) {
    // A file made anew is locked before its name leads to it: another
    // run's sweep never takes it for one a run that has ended left.
    t.failed = so.target == n.path ? n.key : so.target;
    if (int s = create_locked(so.target, flags, fd, nullptr, o.marked && so.target == n.path)) return s;
  } else if (fd < 0) {
    t.failed = so.target == n.path ? n.key : so.target;
    do {
      fd = ::open(so.target.c_str(), flags, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return from_errno(errno);
  } else {
    ::lseek(fd, 0, SEEK_SET);
  }
  const bool made = so.staged ? so.entry->present() && !exists : create;

  auto u = std::make_unique<Unit>();
  u->fd = fd;
  u->form = o.form;
  u->access = o.access;
  u->read_only = read_only;
  struct stat st {};
  int bad = 0;
  const bool known = ::fstat(fd, &st) == 0;
  if (!known) {
    bad = from_errno(errno);
  } else if (const FileKind k = kind_of_mode(st.st_mode); k != FileKind::device && not_regular_status(k) != 0) {
    bad = not_regular_status(k);
  } else if ((k == FileKind::device) != device) {
    // The file changed its kind between the look and the open.
    bad = k == FileKind::device ? kIoDeviceFile : kIoNotRegularFile;
  } else if (const int fl = ::fcntl(fd, F_GETFL); fl < 0 || ::fcntl(fd, F_SETFL, fl & ~O_NONBLOCK) != 0) {
    bad = from_errno(errno);
  }
  if (bad == 0 && !read_only && !device && !so.staged) {
    // The file itself is written: it is this run's while a unit writes it
    // (a staged temporary holds its lock from its creation). One that
    // another run holds is left to it, untouched.
    bool no_locks = false;
    bad = lock_descriptor(fd, &no_locks);
    if (bad == 0) {
      u->locked = !no_locks;
    } else if (bad == kIoLockedByOther) {
      bad = share_lock(*u, st.st_dev, st.st_ino);
    }
    // A file just created that another run's sweep took for a leftover
    // before it was locked is no longer under its name: never written.
    struct stat now {};
    if (bad == 0 && create && !no_locks &&
        (::lstat(so.target.c_str(), &now) != 0 || now.st_dev != st.st_dev || now.st_ino != st.st_ino))
      bad = EEXIST;
  }
  if (bad != 0) {
    ::close(fd);
    if (so.fresh) {
      unstage_open(key, so);
    } else if (create && known && bad != kIoLockedByOther) {
      // (a file created that another open holds is that open's: a run
      // writing it, or a sweep that deletes it)
      remove_created(so.target, st);
    }
    return bad;
  }
  u->dev = st.st_dev;
  u->ino = st.st_ino;
  u->size = device ? 0 : st.st_size;
  u->device = device;
  u->stream = device && ::lseek(fd, 0, SEEK_CUR) < 0;
  u->path = so.target;
  resolve_folder(absolute_name(n.given), u->full_name);
  u->key = key;
  u->staged = so.staged;
  u->deferred = so.deferred;
  u->created = made;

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
    if (so.fresh) {
      unstage_open(key, so);
    } else if (made) {
      remove_created(so.target, st);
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

int close_unit(int unit, bool keep) {
  StopHold hold;
  auto& m = units();
  auto it = m.find(unit);
  if (it == m.end()) return 0;
  Unit& u = *it->second;
  int s = 0;
  // What a file closed with delete had still to write goes with the file:
  // writing it out could only fail (a full disk, the file-size limit) for
  // bytes no one reads. A device is never deleted: what it was sent goes
  // out.
  if (u.access == Access::sequential && (keep || u.device)) {
    if (u.in_write) s = finish_write(u);
    int f = flush(u);
    if (s == 0) s = f;
  }
  const std::string key = u.key;
  const bool staged = u.staged, deferred = u.deferred, device = u.device;
  const std::string path = u.path;
  // A file written under its own name goes while the unit still holds its
  // lock: no other run's sweep takes it meanwhile for one that a run which
  // has ended left.
  const bool before_close = !keep && !device && !staged && !deferred;
  // The file closed with delete goes by its name only while the name
  // leads to the file the unit holds.
  struct stat held {};
  const struct stat* open_file = ::fstat(u.fd, &held) == 0 ? &held : nullptr;
  const int gone = before_close ? delete_closed(key, staged, deferred, path, open_file) : 0;
  forget_stop_descriptor(u.fd);
  if (::close(u.fd) != 0 && s == 0) s = from_errno(errno);
  m.erase(it);
  if (gone != 0 && s == 0) s = gone;
  if (!keep && !device && !before_close) {
    if (int d = delete_closed(key, staged, deferred, path, open_file); d && s == 0) s = d;
  }
  return s;
}

void close_all_units() {
  std::vector<int> open;
  for (auto& [k, v] : units()) open.push_back(k);
  for (int k : open) close_unit(k, true);
}

bool unit_is_open(int unit) { return find(unit) != nullptr; }

bool unit_writes(int unit) {
  const Unit* u = find(unit);
  return u != nullptr && !u->read_only;
}

int file_exists(const std::string& name_in, bool& exists) {
  exists = false;
  FileKind kind = FileKind::none;
  const int s = file_kind(name_in, kind);
  exists = kind != FileKind::none;
  return s == kIoBlankName ? 0 : s;
}

int file_kind(const std::string& name_in, FileKind& kind) {
  kind = FileKind::none;
  UnitTable& t = table();
  Name n;
  t.failed = absolute_name(trim_name(name_in));
  if (int s = resolve_name(name_in, n)) return s;
  t.failed = n.key;
  if (t.staging) {
    auto it = t.staged.find(n.key);
    if (it != t.staged.end()) {
      if (it->second.present()) kind = FileKind::regular;
      return 0;
    }
  }
  return raw_kind(n.path, kind);
}

std::string failed_name() { return table().failed; }

std::string resolved_name(const std::string& name_in) {
  Name n;
  if (resolve_name(name_in, n) == 0) return n.key;
  return absolute_name(trim_name(name_in));
}

const char* file_kind_text(FileKind kind) {
  switch (kind) {
    case FileKind::none: return "missing file";
    case FileKind::regular: return "regular file";
    case FileKind::device: return "character device";
    case FileKind::directory: return "directory";
    case FileKind::fifo: return "FIFO (named pipe)";
    case FileKind::socket: return "socket";
    case FileKind::block_device: return "block device";
  }
  return "file";
}

int unit_of_file(const std::string& name_in) {
  const std::string path = actual_name(name_in);
  if (path.empty()) return -1;
  struct stat st {};
  UnitTable& t = table();
  Name n;
  auto held = t.staging && resolve_name(name_in, n) == 0 && t.staged.count(n.key) == 0 ? t.input_fds.find(n.key)
                                                                                        : t.input_fds.end();
  if (held != t.input_fds.end()) {
    if (::fstat(held->second, &st) != 0) return -1;
  } else if (::stat(path.c_str(), &st) != 0) {
    return -1;
  }
  int best = -1;
  for (auto& [k, v] : units()) {
    if (v->dev == st.st_dev && v->ino == st.st_ino && (best < 0 || k < best)) best = k;
  }
  return best;
}

// ---- what a unit holds ---------------------------------------------------------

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
    if (!u->device && ::ftruncate(u->fd, static_cast<off_t>(u->pos)) != 0) return from_errno(errno);
    u->size = u->pos;
  }
  return 0;
}

int inspect_unit(int unit, size_t head_size, UnitInspection& facts) {
  facts = UnitInspection{};
  Unit* u = find(unit);
  if (!u) return kIoNotConnected;
  if (int s = flush(*u)) return s;
  struct stat st {};
  if (::fstat(u->fd, &st) != 0) return from_errno(errno);
  facts.links = static_cast<uint64_t>(st.st_nlink);
  const uid_t me = ::geteuid();
  if (!u->device && me != 0 && st.st_uid != me) {
    struct stat fs {};
    const std::string folder = u->path.substr(0, std::max<size_t>(u->path.find_last_of('/'), 1));
    if (::stat(folder.c_str(), &fs) != 0) return from_errno(errno);
    facts.others_in_sticky_folder = (fs.st_mode & S_ISVTX) != 0 && fs.st_uid != me;
  }
  facts.head.assign(head_size, '\0');
  size_t got = 0;
  while (got < head_size) {
    const ssize_t r = ::pread(u->fd, facts.head.data() + got, head_size - got, static_cast<off_t>(got));
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) return from_errno(errno);
    if (r == 0) break;
    got += static_cast<size_t>(r);
  }
  facts.head.resize(got);
  return 0;
}

bool unit_created(int unit) {
  const Unit* u = find(unit);
  return u != nullptr && u->created;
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
      const unsigned char* b = u->bytes() + off;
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

int read_text_bytes(int unit, void* data, size_t size, size_t& got) {
  got = 0;
  Unit* u = find(unit);
  if (!u) return kIoNotConnected;
  if (u->form != Form::text || u->access != Access::sequential) return kIoWrongAccess;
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
    case kIoNotRegularFile: return "Not a regular file (a FIFO, socket or block device): it is never opened";
    case kIoDeviceFile: return "A device: it is written in place, never removed or replaced";
    case kIoNulInName: return "File name holds a NUL byte";
    case kIoOthersFile: return "Another user's file in a folder with the sticky bit";
    case kIoNotKept: return "Another user's file, which this user may neither link nor read";
    case kIoLinkAtName:
      return "A symbolic link stands under the name, put there after the run opened it: it is never replaced";
    case kIoLockedByOther: return "The file is being written by another run of this program";
    case kIoCommitLockName:
      return "The name is that of the file this program's commits lock in its folder: no output is written there";
    case kIoNamedMeanwhile:
      return "Another run of this program gave the name a file of its own after this run began: it is not replaced";
    default: break;
  }
  if (status > 0 && status < 4096) return std::strerror(status);
  return "Unknown I/O status " + std::to_string(status);
}

}  // namespace novek::host
