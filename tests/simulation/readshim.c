/* Preloaded into a run of novek by the damaged-work-file tests: every read
 * (pread) of a file whose name holds NOVEK_SHIM_NAME (for example ".pwk")
 * sees the 4 bytes at offset NOVEK_SHIM_AT replaced by the 32-bit integer
 * NOVEK_SHIM_INT, as if the file had been changed there after the run
 * wrote it. The file itself is left alone, so the run's own writes are not
 * touched. With NOVEK_SHIM_COPY set, the whole file is copied to that path
 * (undamaged) whenever a read finds it of another size than at the last
 * copy, to show the test its layout as the run reads it. With
 * NOVEK_SHIM_END set, reads see the file end at that offset, as if it had
 * been cut off there. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

typedef ssize_t (*pread_fn)(int, void*, size_t, off_t);

static pread_fn real_pread(void) {
  static pread_fn f = NULL;
  if (f == NULL) f = (pread_fn)dlsym(RTLD_NEXT, "pread");
  return f;
}

static int watched(int fd) {
  const char* part = getenv("NOVEK_SHIM_NAME");
  if (part == NULL || *part == '\0') return 0;
  char link[64], path[4096];
  snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  const ssize_t n = readlink(link, path, sizeof path - 1);
  if (n <= 0) return 0;
  path[n] = '\0';
  return strstr(path, part) != NULL;
}

static void copy_file(int fd) {
  static off_t last = -1;
  const char* to = getenv("NOVEK_SHIM_COPY");
  struct stat st;
  if (to == NULL || *to == '\0' || fstat(fd, &st) != 0 || st.st_size == last) return;
  last = st.st_size;
  const int out = open(to, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (out < 0) return;
  char buf[65536];
  off_t at = 0;
  for (;;) {
    const ssize_t r = real_pread()(fd, buf, sizeof buf, at);
    if (r <= 0) break;
    if (write(out, buf, (size_t)r) != r) break;
    at += r;
  }
  close(out);
}

static void damage(void* buf, ssize_t got, off_t off) {
  const char* at_s = getenv("NOVEK_SHIM_AT");
  const char* v_s = getenv("NOVEK_SHIM_INT");
  if (at_s == NULL || v_s == NULL) return;
  const long long at = atoll(at_s);
  const int32_t v = (int32_t)strtol(v_s, NULL, 10);
  unsigned char bytes[4];
  memcpy(bytes, &v, 4);
  for (int k = 0; k < 4; ++k) {
    const long long p = at + k;
    if (p >= (long long)off && p < (long long)off + got) ((unsigned char*)buf)[p - off] = bytes[k];
  }
}

ssize_t pread(int fd, void* buf, size_t count, off_t offset) {
  ssize_t got = real_pread()(fd, buf, count, offset);
  if (got > 0 && watched(fd)) {
    const char* end_s = getenv("NOVEK_SHIM_END");
    if (end_s != NULL) {
      const long long end = atoll(end_s);
      if ((long long)offset >= end) {
        got = 0;
      } else if ((long long)offset + got > end) {
        got = (ssize_t)(end - (long long)offset);
      }
    }
  }
  if (got > 0 && watched(fd)) {
    copy_file(fd);
    damage(buf, got, offset);
  }
  return got;
}

ssize_t pread64(int fd, void* buf, size_t count, off_t offset) { return pread(fd, buf, count, offset); }
