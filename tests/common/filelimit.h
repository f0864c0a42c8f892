// A body run in a forked child whose files may not grow beyond a limit,
// as on a full disk: the system refuses the write that would pass it.
#pragma once

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <string>

namespace novek::testing {

// What the pipe end FD gives up to its end (a read the system interrupts
// is made again); FD is closed.
inline std::string read_to_end(int fd) {
  std::string out;
  char buf[4096];
  for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) != 0;) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) break;
    out.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  return out;
}

// What BODY prints to standard output in a forked child whose files may not
// grow beyond LIMIT bytes; "CHILD FAILED <status>" is added when the child
// does not end with exit code 0 (BODY may end it with another).
template <class Body>
std::string output_under_file_limit(rlim_t limit, Body&& body) {
  int p[2];
  if (::pipe(p) != 0) return "no pipe";
  std::fflush(stdout);
  const pid_t pid = ::fork();
  if (pid < 0) return "no child";
  if (pid == 0) {
    ::close(p[0]);
    ::dup2(p[1], 1);
    ::signal(SIGXFSZ, SIG_IGN);
    const struct rlimit r = {limit, limit};
    if (::setrlimit(RLIMIT_FSIZE, &r) != 0) ::_exit(3);
    body();
    std::fflush(stdout);
    ::_exit(0);
  }
  ::close(p[1]);
  std::string out = read_to_end(p[0]);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) out += "\nCHILD FAILED " + std::to_string(status);
  return out;
}

}  // namespace novek::testing
