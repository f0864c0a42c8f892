// Whole-file locks of open file descriptions.
#include "host/filelock.h"

#include "host/unittable.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace novek::host {

namespace {

int set_lock(int fd, short type) {
  struct flock fl {};
  fl.l_type = type;
  fl.l_whence = SEEK_SET;
  fl.l_start = 0;
  fl.l_len = 0;  // the whole file, however long it grows
  fl.l_pid = 0;  // required by the open-file-description commands
  int r;
  do {
    r = ::fcntl(fd, F_OFD_SETLK, &fl);
  } while (r != 0 && errno == EINTR);
  return r == 0 ? 0 : errno;
}

}  // namespace

int lock_descriptor(int fd, bool* no_locks) {
  if (no_locks != nullptr) *no_locks = false;
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0) return internal::from_errno(errno);
  const int e = internal::test_fail_lock() ? ENOLCK : set_lock(fd, (flags & O_ACCMODE) == O_RDONLY ? F_RDLCK : F_WRLCK);
  if (e == 0) return 0;
  if (e == EAGAIN || e == EACCES) return kIoLockedByOther;
  if (e == ENOLCK || e == EOPNOTSUPP || e == EINVAL) {
    if (no_locks != nullptr) *no_locks = true;
    return 0;
  }
  return internal::from_errno(e);
}

void unlock_descriptor(int fd) {
  if (!internal::test_fail_lock()) set_lock(fd, F_UNLCK);
}

}  // namespace novek::host
