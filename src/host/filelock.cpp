// Whole-file locks of open file descriptions.
#include "host/filelock.h"

#include "host/unittable.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <time.h>
#include <unistd.h>

namespace novek::host {

namespace {

int set_lock(int fd, short type, int cmd = F_OFD_SETLK) {
  struct flock fl {};
  fl.l_type = type;
  fl.l_whence = SEEK_SET;
  fl.l_start = 0;
  fl.l_len = 0;  // the whole file, however long it grows
  fl.l_pid = 0;  // required by the open-file-description commands
  int r;
  do {
    r = ::fcntl(fd, cmd, &fl);
  } while (r != 0 && errno == EINTR);
  return r == 0 ? 0 : errno;
}

// The lock of the open descriptor fd, taken with CMD (at once, or waiting):
// shared for a descriptor open for reading only, or where SHARED says so.
int take_lock(int fd, bool* no_locks, int cmd, bool shared = false) {
  if (no_locks != nullptr) *no_locks = false;
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0) return internal::from_errno(errno);
  const int e = internal::test_fail_lock()
                    ? ENOLCK
                    : set_lock(fd, shared || (flags & O_ACCMODE) == O_RDONLY ? F_RDLCK : F_WRLCK, cmd);
  if (e == 0) return 0;
  if (e == EAGAIN || e == EACCES) return kIoLockedByOther;
  if (e == ENOLCK || e == EOPNOTSUPP || e == EINVAL) {
    if (no_locks != nullptr) *no_locks = true;
    return 0;
  }
  return internal::from_errno(e);
}

}  // namespace

int lock_descriptor(int fd, bool* no_locks) { return take_lock(fd, no_locks, F_OFD_SETLK); }

int wait_for_lock(int fd, bool* no_locks) { return take_lock(fd, no_locks, F_OFD_SETLKW); }

int lock_taken_elsewhere(int fd, bool* no_locks) {
  if (no_locks != nullptr) *no_locks = false;
  struct flock fl {};
  fl.l_type = F_WRLCK;
  fl.l_whence = SEEK_SET;
  fl.l_start = 0;
  fl.l_len = 0;
  fl.l_pid = 0;
  int e = 0;
  if (internal::test_fail_lock()) {
    e = ENOLCK;
  } else if (::fcntl(fd, F_OFD_GETLK, &fl) != 0) {
    e = errno;
  }
  if (e == ENOLCK || e == EOPNOTSUPP || e == EINVAL) {
    if (no_locks != nullptr) *no_locks = true;
    return 0;
  }
  if (e != 0) return internal::from_errno(e);
  return fl.l_type == F_UNLCK ? 0 : kIoLockedByOther;
}

namespace {

// The process's umask, read without changing it where the system says it.
mode_t current_umask() {
  if (std::FILE* f = std::fopen("/proc/self/status", "re")) {
    char line[256];
    unsigned mask = 0;
    bool found = false;
    while (!found && std::fgets(line, sizeof line, f) != nullptr) found = std::sscanf(line, "Umask: %o", &mask) == 1;
    std::fclose(f);
    if (found) return static_cast<mode_t>(mask & 0777);
  }
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return mask;
}

int open_retrying(const char* path, int flags, mode_t mode) {
  int fd;
  do {
    fd = ::open(path, flags, mode);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

// The folder of the file NAME (as given: "." for a name without one).
std::string folder_of_name(const std::string& name) {
  const size_t slash = name.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? std::string("/") : name.substr(0, slash);
}

// The system's name of the open descriptor fd.
std::string name_of_descriptor(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

// Whether the name still leads to the file open on fd.
bool leads_to(const std::string& name, int fd) {
  struct stat a {}, b {};
  return ::fstat(fd, &a) == 0 && ::lstat(name.c_str(), &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Whether the descriptors a and b are open on one file.
bool same_file(int a, int b) {
  struct stat x {}, y {};
  return ::fstat(a, &x) == 0 && ::fstat(b, &y) == 0 && x.st_dev == y.st_dev && x.st_ino == y.st_ino;
}

// The mark of a file this program made (create_locked with MARK): an
// extended attribute holding the last part of the name it was made under
// and its inode number, so that neither a file of the user's under such a
// name nor one moved there from another name, nor a copy of such a file,
// bears the mark of the name it stands under.
constexpr const char* kMadeMark = "user.novek.made";

std::string mark_text(const std::string& name, ino_t ino) {
  const size_t slash = name.find_last_of('/');
  return name.substr(slash == std::string::npos ? 0 : slash + 1) + " " + std::to_string(ino);
}

// Gives the file open on fd, locked and of the permission bits BITS, the
// mark of the name NAME (none on a file system without extended
// attributes). The mark needs its user's write bit: a file without it has
// it for the instant of the marking, which only the unnamed file does.
void give_mark(int fd, const std::string& name, mode_t bits) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return;
  const std::string text = mark_text(name, st.st_ino);
  const bool lend = (bits & S_IWUSR) == 0;
  if (lend) ::fchmod(fd, S_IWUSR);
  ::fsetxattr(fd, kMadeMark, text.data(), text.size(), 0);
  if (lend) ::fchmod(fd, bits);
}

// Whether the file open on fd (ST its status), found under the name ENTRY
// and locked by the sweep, bears the mark of that name. One of this user's
// with its user's write bit alone has its user's read bit for the instant
// of the look: held locked, it is no file a run is making.
bool bears_mark(int fd, const std::string& entry, const struct stat& st) {
  const std::string want = mark_text(entry, st.st_ino);
  char got[512];
  ssize_t n = ::fgetxattr(fd, kMadeMark, got, sizeof got);
  if (n < 0 && errno == EACCES && (st.st_mode & 07777) == S_IWUSR && ::fchmod(fd, S_IRUSR | S_IWUSR) == 0) {
    n = ::fgetxattr(fd, kMadeMark, got, sizeof got);
    ::fchmod(fd, S_IWUSR);
  }
  return n == static_cast<ssize_t>(want.size()) && std::memcmp(got, want.data(), want.size()) == 0;
}

// Makes the file of NAME in its folder without a name, without permission
// bits; locks it, gives it BITS and only then links it under NAME, so that
// no look at the name ever finds it unlocked or without its bits (or,
// with MARK, without its mark): 0 (fd open on it), EEXIST, another status
// of the lock or the bits, or -1 where the system makes no such file or
// link (nothing is left then). The file is then opened under its name, so
// that the open knows the name it has (as the system shows it), and the
// lock goes over to that open, when it opened the file made: a
// shared lock of each (which keeps out every run that would write the
// file, and every sweep) until the first is closed, and then the second
// made exclusive. Where this user may not open the name (no permission
// bits for it, or the name led elsewhere by then), the first open stays
// the file's.
int create_unnamed(const std::string& name, int flags, mode_t bits, bool mark, int& fd, bool* no_locks) {
  fd = -1;
  if ((flags & O_ACCMODE) == O_RDONLY) return -1;
  const int made = open_retrying(folder_of_name(name).c_str(), (flags & ~(O_CREAT | O_EXCL)) | O_TMPFILE, 0);
  if (made < 0) return -1;
  bool unlocked = false;  // the file system keeps no locks
  int s = take_lock(made, &unlocked, F_OFD_SETLK, true);
  if (no_locks != nullptr) *no_locks = unlocked;
  if (s == 0 && ::fchmod(made, bits) != 0) s = internal::from_errno(errno);
  if (s == 0 && mark) give_mark(made, name, bits);
  if (s == 0) {
    if (internal::test_fail_link()) {
      s = -1;
    } else {
      int r;
      do {
        r = ::linkat(AT_FDCWD, name_of_descriptor(made).c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW);
      } while (r != 0 && errno == EINTR);
      if (r != 0) s = errno == EEXIST ? EEXIST : -1;
    }
  }
  if (s != 0) {
    ::close(made);
    return s;
  }
  int named = open_retrying(name.c_str(), (flags & ~(O_CREAT | O_EXCL | O_TRUNC)) | O_NOFOLLOW, 0);
  if (named >= 0 && !same_file(named, made)) {
    ::close(named);
    named = -1;
  }
  if (named < 0) {
    fd = made;
  } else if (unlocked || take_lock(named, nullptr, F_OFD_SETLK, true) == 0) {
    ::close(made);
    fd = named;
  } else {
    ::close(named);
    fd = made;
  }
  if (unlocked) return 0;
  // Exclusive once the first open's lock is gone; a run that looks at the
  // file meanwhile (a shared lock, for an instant) is waited for.
  for (int tries = 0; tries < 1000; ++tries) {
    if ((s = take_lock(fd, nullptr, F_OFD_SETLK)) != kIoLockedByOther) break;
    const struct timespec pause = {0, 1000000};
    ::nanosleep(&pause, nullptr);
  }
  if (s != 0) {
    if (leads_to(name, fd)) ::unlink(name.c_str());
    ::close(fd);
    fd = -1;
  }
  return s;
}

}  // namespace

int create_locked(const std::string& name, int flags, int& fd, bool* no_locks, bool mark) {
  if (no_locks != nullptr) *no_locks = false;
  const mode_t mask = current_umask(), bits = 0666 & ~mask;
  if (const int u = create_unnamed(name, flags, bits, mark, fd, no_locks); u != -1) return u;
  // Made under its name with its user's write bit alone until it is locked,
  // whatever the umask: a sweep that meets it then tells its lock through
  // an open for writing, and never changes its bits, which it may be given
  // at that instant.
  if ((mask & S_IWUSR) != 0) ::umask(mask & ~S_IWUSR);
  fd = open_retrying(name.c_str(), flags | O_CREAT | O_EXCL, S_IWUSR);
  const int made = errno;
  if ((mask & S_IWUSR) != 0) ::umask(mask);
  if (fd < 0) return internal::from_errno(made);
  int s = lock_descriptor(fd, no_locks);
  if (s == 0 && mark) give_mark(fd, name, S_IWUSR);
  if (s == 0 && ::fchmod(fd, bits) != 0) s = internal::from_errno(errno);
  if (s != 0) {
    if (leads_to(name, fd)) ::unlink(name.c_str());
    ::close(fd);
    fd = -1;
  }
  return s;
}

bool made_unjudged(unsigned st_mode) {
  return S_ISREG(st_mode) && ((st_mode & 07777) == 0 || (st_mode & 07777) == S_IWUSR);
}

void unlock_descriptor(int fd) {
  if (!internal::test_fail_lock()) set_lock(fd, F_UNLCK);
}

int keep_unit_locked(int unit) {
  const internal::Unit* u = internal::find(unit);
  if (u == nullptr) return kIoNotConnected;
  if (u->read_only || u->device) return kIoWrongAccess;
  // A duplicate of the descriptor that holds the lock (the unit's own, or
  // the one it shares with the other units writing the file), never
  // closed: the lock is the open's, so it stays while this one does.
  const int fd = ::fcntl(u->lock ? u->lock->fd : u->fd, F_DUPFD_CLOEXEC, 0);
  return fd < 0 ? internal::from_errno(errno) : 0;
}

namespace {

// The bits open_for_sweep gives a file it opens up: its user's, with the
// execute bit, which no file made anew has (create_locked), so that they
// are told from those the file's run gives it meanwhile.
constexpr mode_t kOpenedUp = 0700;

int open_nofollow(const char* path, int mode, bool follow = false) {
  int fd;
  do {
    fd = ::open(path, mode | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | (follow ? 0 : O_NOFOLLOW));
  } while (fd < 0 && errno == EINTR);
  return fd;
}

}  // namespace

int open_for_sweep(const std::string& path, int mode, bool& opened_up) {
  opened_up = false;
  int fd = open_nofollow(path.c_str(), mode);
  if (fd >= 0 || errno != EACCES) return fd;
  const int p = open_nofollow(path.c_str(), O_PATH);
  if (p < 0) {
    errno = EACCES;
    return -1;
  }
  struct stat st {};
  const std::string self = name_of_descriptor(p);
  if (::fstat(p, &st) == 0 && made_unjudged(st.st_mode) && st.st_uid == ::geteuid()) {
    if ((st.st_mode & S_IWUSR) != 0) {
      // One being made under its name, perhaps, whose maker may be giving
      // it its bits at this instant: opened for writing, which tells its
      // lock, and its bits are left as they are.
      fd = open_nofollow(self.c_str(), O_WRONLY, true);  // the system's name of the open leads to its file
    } else if (::chmod(self.c_str(), kOpenedUp) == 0) {
      fd = open_nofollow(self.c_str(), mode, true);
      opened_up = fd >= 0;
      if (fd < 0 && ::fstat(p, &st) == 0 && (st.st_mode & 07777) == kOpenedUp) ::chmod(self.c_str(), 0);
    }
  }
  ::close(p);
  if (fd < 0) errno = EACCES;
  return fd;
}

void close_swept(int fd, bool opened_up) {
  struct stat st {};
  if (opened_up && ::fstat(fd, &st) == 0 && (st.st_mode & 07777) == kOpenedUp) ::fchmod(fd, 0);
  ::close(fd);
}

std::vector<std::string> delete_unlocked_files(const std::string& folder, bool (*named)(const std::string&)) {
  std::vector<std::string> entries, gone;
  if (DIR* d = ::opendir(folder.c_str())) {
    while (const dirent* e = ::readdir(d)) {
      if (named(e->d_name)) entries.emplace_back(e->d_name);
    }
    ::closedir(d);
  }
  std::sort(entries.begin(), entries.end());
  const std::string base = folder.empty() || folder.back() == '/' ? folder : folder + "/";
  for (const std::string& entry : entries) {
    const std::string path = base + entry;
    bool opened_up = false;
    const int fd = open_for_sweep(path, O_RDWR, opened_up);
    if (fd < 0) continue;
    struct stat a {}, b {};
    bool no_locks = false;
    // The program's own file, made under this name for this user, by its
    // one name and its mark, deleted while this run holds its lock, and
    // only while the name still leads to the file locked. Another user's
    // is never locked, so that a run of that user making it is never kept
    // from its lock.
    if (::fstat(fd, &a) == 0 && S_ISREG(a.st_mode) && a.st_nlink == 1 && a.st_uid == ::geteuid() &&
        lock_descriptor(fd, &no_locks) == 0 && !no_locks && bears_mark(fd, entry, a) &&
        ::lstat(path.c_str(), &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino &&
        ::unlink(path.c_str()) == 0) {
      gone.push_back(path);
    }
    close_swept(fd, opened_up);
  }
  return gone;
}

}  // namespace novek::host
