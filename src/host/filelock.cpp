// Whole-file locks of open file descriptions.
#include "host/filelock.h"

#include "host/unittable.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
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

// The lock of the open descriptor fd, taken with CMD (at once, or waiting).
int take_lock(int fd, bool* no_locks, int cmd) {
  if (no_locks != nullptr) *no_locks = false;
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0) return internal::from_errno(errno);
  const int e =
      internal::test_fail_lock() ? ENOLCK : set_lock(fd, (flags & O_ACCMODE) == O_RDONLY ? F_RDLCK : F_WRLCK, cmd);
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

}  // namespace

int create_locked(const std::string& name, int flags, int& fd, bool* no_locks) {
  if (no_locks != nullptr) *no_locks = false;
  // Without permission bits until it is locked.
  fd = open_retrying(name.c_str(), flags | O_CREAT | O_EXCL, 0);
  if (fd < 0) return internal::from_errno(errno);
  int s = lock_descriptor(fd, no_locks);
  if (s == 0 && ::fchmod(fd, 0666 & ~current_umask()) != 0) s = internal::from_errno(errno);
  if (s != 0) {
    struct stat a {}, b {};
    if (::fstat(fd, &a) == 0 && ::lstat(name.c_str(), &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino)
      ::unlink(name.c_str());
    ::close(fd);
    fd = -1;
  }
  return s;
}

bool made_unjudged(unsigned st_mode) { return S_ISREG(st_mode) && (st_mode & 07777) == 0; }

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
    int fd;
    do {
      fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) continue;
    struct stat a {}, b {};
    bool no_locks = false;
    // Deleted while this run holds its lock, and only while the name still
    // leads to the file locked.
    if (::fstat(fd, &a) == 0 && S_ISREG(a.st_mode) && !made_unjudged(a.st_mode) &&
        lock_descriptor(fd, &no_locks) == 0 && !no_locks &&
        ::lstat(path.c_str(), &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino &&
        ::unlink(path.c_str()) == 0) {
      gone.push_back(path);
    }
    ::close(fd);
  }
  return gone;
}

}  // namespace novek::host
