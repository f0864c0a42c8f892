// Stops from outside: the handler of the stop signals and the holds that
// keep it out of the run's critical steps.
#include "host/stops.h"

#include "host/unittable.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <unistd.h>

#include <string>
#include <vector>

namespace novek::host {

using namespace internal;

namespace {

// The handler of the stop signals reads the table of staged files (and
// nothing else of the program's state); every change of that table is made
// with these signals held, so the handler never meets it half changed.
// The program runs on one thread (the BLAS library is its serial build),
// so the hold, a thread's signal mask, holds them for the whole process.

// Set once the handlers are installed (the table exists then).
volatile sig_atomic_t g_stop_ready = 0;
// The file a stop deletes (delete_at_stop): its descriptor (-1 for none)
// and its name, changed only with the stop signals held.
volatile sig_atomic_t g_stop_delete_fd = -1;
char g_stop_delete_name[PATH_MAX + 1];
// Where the handler writes its closing lines: the LOG and Report files
// (descriptors, -1 for none) and whether the terminal gets them too.
volatile sig_atomic_t g_stop_log_fd = -1;
volatile sig_atomic_t g_stop_report_fd = -1;
volatile sig_atomic_t g_stop_terminal = 1;
// The files a stop deletes by name (delete_file_at_stop): made at the
// first mark and never freed, changed only with the stop signals held, so
// that the handler finds it whole whenever it runs, the program's end
// included.
std::vector<std::string>* g_stop_files = nullptr;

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

}  // namespace

sigset_t internal::stop_signal_set() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  sigaddset(&set, SIGHUP);
  sigaddset(&set, SIGQUIT);
  sigaddset(&set, SIGPIPE);
  return set;
}

const char* internal::signal_name(int sig) {
  switch (sig) {
    case SIGINT: return "SIGINT";
    case SIGTERM: return "SIGTERM";
    case SIGHUP: return "SIGHUP";
    case SIGQUIT: return "SIGQUIT";
    case SIGPIPE: return "SIGPIPE";
    default: return "?";
  }
}

void internal::forget_stop_descriptor(int fd) {
  if (g_stop_log_fd == fd) g_stop_log_fd = -1;
  if (g_stop_report_fd == fd) g_stop_report_fd = -1;
  if (g_stop_delete_fd == fd) g_stop_delete_fd = -1;
}

void internal::end_stops() {
  const sigset_t set = stop_signal_set();
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
  g_stop_ready = 0;
}

bool internal::stops_held() {
  sigset_t now;
  sigemptyset(&now);
  pthread_sigmask(SIG_BLOCK, nullptr, &now);
  return sigismember(&now, SIGINT) == 1;
}

int internal::wait_open_to_stops(int (*wait)(int fd, bool* no_locks), int fd, bool* no_locks) {
  const sigset_t set = stop_signal_set();
  sigset_t old;
  pthread_sigmask(SIG_UNBLOCK, &set, &old);
  const int s = wait(fd, no_locks);
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
  return s;
}

namespace {

// Ends the run at once, with async-signal-safe calls only (unlink, lseek,
// write, _exit): every temporary of a staged output is deleted, so no
// incomplete file is left and no final name is touched, and so is the
// file marked to be deleted at a stop; the LOG file, whose lines are all
// on disk already, and the terminal get the closing line TEXT NAME "." and
// the completion line of a failed run; the Report file gets the error
// status ERROR NAME; the program ends with exit code 1. With KEEP_LOG the
// marked file, a temporary log that no LOG file took over, is kept as the
// run's log instead: it gets the closing lines too and the terminal names
// it.
[[noreturn]] void end_now(const char* text, const char* name, const char* error, bool keep_log) {
  if (g_stop_ready) {
    for (auto& [key, e] : table().staged) {
      if (e.present()) ::unlink(e.temp.c_str());
    }
  }
  if (const std::vector<std::string>* files = g_stop_files) {
    for (const std::string& f : *files) ::unlink(f.c_str());
  }
  const int marked = g_stop_delete_fd;
  if (marked >= 0 && !keep_log) ::unlink(g_stop_delete_name);
  char lines[160];
  size_t len = 0;
  append_text(lines, sizeof lines, len, text);
  append_text(lines, sizeof lines, len, name);
  append_text(lines, sizeof lines, len, ".\n\n (The program terminated with an error.)\n\n");
  if (g_stop_terminal) write_all(1, lines, len);
  if (const int fd = g_stop_log_fd; fd >= 0) {
    ::lseek(fd, 0, SEEK_END);
    write_all(fd, lines, len);
  }
  if (marked >= 0 && keep_log) {
    if (marked != g_stop_log_fd) {
      ::lseek(marked, 0, SEEK_END);
      write_all(marked, lines, len);
    }
    write_all(1, " (Output has also been written to log file '", 44);
    write_all(1, g_stop_delete_name, std::strlen(g_stop_delete_name));
    write_all(1, "'.)\n\n", 6);
  }
  if (const int fd = g_stop_report_fd; fd >= 0) {
    char report[96];
    size_t n = 0;
    append_text(report, sizeof report, n, "Status = error\nError = ");
    append_text(report, sizeof report, n, error);
    append_text(report, sizeof report, n, name);
    append_text(report, sizeof report, n, "\n");
    ::lseek(fd, 0, SEEK_END);
    write_all(fd, report, n);
  }
  ::_exit(1);
}

// The stop from outside: it ends the run at once, or when the hold ends
// (end_now), with a closing line naming the signal. The run is then
// stopped where it was, outside any hold, so the table of staged files,
// only ever changed with the signals held, is whole, and no later write of
// the run's can fall on the closing lines.
void on_stop_signal(int sig) {
  end_now("\n %% The run was stopped by the signal ", signal_name(sig), "E-Stopped by signal ", false);
}

int fd_of(int unit) {
  if (unit < 0) return -1;
  Unit* u = find(unit);
  return u ? u->fd : -1;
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

void standard_output_not_needed() {
  StopHold hold;
  struct sigaction old {};
  if (sigaction(SIGPIPE, nullptr, &old) != 0 || old.sa_handler != on_stop_signal) return;
  struct sigaction sa {};
  sa.sa_handler = SIG_IGN;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGPIPE, &sa, nullptr);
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

void delete_file_at_stop(const std::string& name, bool on) {
  StopHold hold;
  if (g_stop_files == nullptr) {
    if (!on) return;
    g_stop_files = new std::vector<std::string>;
  }
  std::vector<std::string>& files = *g_stop_files;
  const auto it = std::find(files.begin(), files.end(), name);
  if (on && it == files.end()) files.push_back(name);
  if (!on && it != files.end()) files.erase(it);
}

void end_for_want_of_memory() {
  hold_stop_signals();
  end_now("\n %% Unable to allocate sufficient memory", "", "E-Insufficient memory", true);
}

void hold_stop_signals() {
  const sigset_t set = stop_signal_set();
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

}  // namespace novek::host
