// A run of novek as a child process in the example's folder, its output
// (standard output and standard error) through a pipe, the stop signals
// at their default action whatever the test runner's settings; and small
// helpers for what such a run leaves and prints.
#pragma once

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "common/framedrecords.h"
#include "common/runtext.h"
#include "common/tempdir.h"
#include "simulation/simfiles.h"

namespace novek::simtest {

// The names in the folder, sorted.
inline std::vector<std::string> files_of(const std::string& dir) {
  std::vector<std::string> r;
  for (const auto& e : std::filesystem::directory_iterator(dir)) r.push_back(e.path().filename().string());
  std::sort(r.begin(), r.end());
  return r;
}

inline size_t count_of(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

using testing::unwrapped;

inline std::string tail_of(const std::string& text) { return text.substr(text.size() > 2000 ? text.size() - 2000 : 0); }

// The Command file CMF with every output named after NAME: the Solution
// file NAME, the updated data NAME-basedata.upd and the summary
// NAME-summary.har.
inline CommandFile named_outputs(CommandFile cmf, const std::string& name) {
  cmf.set("solution file", "solution file = " + name + " ;");
  cmf.set("updated file BASEDATA", "updated file BASEDATA = " + name + "-basedata.upd ;");
  cmf.set("file SUMMARY", "file SUMMARY = " + name + "-summary.har ;");
  return cmf;
}

// No temporary, incomplete or backup file of a run is left in its folder.
inline void expect_no_leftovers(const Example& ex) {
  for (const std::string& f : files_of(ex.dir().path())) {
    EXPECT_EQ(f.find(".incomplete-"), std::string::npos) << f;
    EXPECT_EQ(f.find(".previous-"), std::string::npos) << f;
    EXPECT_NE(f.rfind("wqx", 0), 0u) << f;
  }
}

struct Child {
  pid_t pid = -1;
  int out = -1;  // read end of the pipe
};

// Starts WORDS (the program's full name first) in the example's folder,
// standard input an empty file, with the test's environment, VARS added to it or put in place of its own
// and the variables named in DROP left out; as the user UID (and the group
// of that number) unless UID is -1, with a file-size limit of FSIZE bytes
// when FSIZE > 0.
inline Child spawn(const Example& ex, std::vector<std::string> words, std::vector<std::string> vars,
                   const std::vector<std::string>& drop, rlim_t fsize, uid_t uid) {
  Child c;
  int fd[2];
  if (::pipe(fd) != 0) return c;
  ::fcntl(fd[1], F_SETPIPE_SZ, 4096);
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string v(*e);
    const std::string key = v.substr(0, v.find('=') + 1);
    const auto named = [&](const std::string& w) { return w.rfind(key, 0) == 0; };
    const bool dropped = std::any_of(drop.begin(), drop.end(), [&](const std::string& d) { return d + "=" == key; });
    if (!dropped && std::none_of(vars.begin(), vars.end(), named)) vars.push_back(v);
  }
  std::vector<char*> envp;
  for (std::string& v : vars) envp.push_back(v.data());
  envp.push_back(nullptr);
  const std::string dir = ex.dir().path();
  const std::string input = testing::empty_input();
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(fd[1], 1);
    ::dup2(fd[1], 2);
    ::close(fd[0]);
    ::close(fd[1]);
    const int in = ::open(input.c_str(), O_RDONLY);
    if (in >= 0) ::dup2(in, 0);
    if (::chdir(dir.c_str()) != 0) ::_exit(126);
    if (uid != static_cast<uid_t>(-1) && (::setgroups(0, nullptr) != 0 || ::setgid(uid) != 0 || ::setuid(uid) != 0))
      ::_exit(126);
    // As at a terminal, whatever the test runner's own settings: a signal
    // ignored when the program starts stays ignored in it, and the signal
    // mask is inherited.
    for (const int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE}) ::signal(sig, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    if (fsize > 0) {
      struct rlimit r {fsize, fsize};
      if (::setrlimit(RLIMIT_FSIZE, &r) != 0) ::_exit(126);
    }
    ::execve(argv[0], argv.data(), envp.data());
    ::_exit(127);
  }
  ::close(fd[1]);
  if (pid < 0) {
    ::close(fd[0]);
    return c;
  }
  c.pid = pid;
  c.out = fd[0];
  return c;
}

// Starts novek with ARGS in the example's folder, with a file-size limit of
// FSIZE bytes when FSIZE > 0. ENV adds variables to the test's environment;
// the BLAS library runs four threads unless ENV says otherwise. WRAPPER,
// when given, is the program (its full name first) and the words that run
// novek in their turn.
inline Child start(const Example& ex, const std::vector<std::string>& args, rlim_t fsize = 0,
                   const std::vector<std::string>& env = {}, const std::vector<std::string>& wrapper = {}) {
  std::vector<std::string> words = wrapper;
  words.push_back(NOVEK_EXE);
  words.insert(words.end(), args.begin(), args.end());
  std::vector<std::string> vars = {"OPENBLAS_NUM_THREADS=4"};
  vars.insert(vars.end(), env.begin(), env.end());
  return spawn(ex, std::move(words), std::move(vars), {}, fsize, static_cast<uid_t>(-1));
}

// Starts novek with ARGS as start does, its copies of count-framed inputs
// made in the folder TEMP, or in its working folder when TEMP is empty (the
// variable is then unset), with ENV added.
inline Child start_with_temp(const Example& ex, const std::vector<std::string>& args, const std::string& temp,
                             const std::vector<std::string>& env = {}) {
  std::vector<std::string> words{NOVEK_EXE};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<std::string> vars = {"OPENBLAS_NUM_THREADS=4"};
  if (!temp.empty()) vars.push_back("TEMP=" + temp);
  vars.insert(vars.end(), env.begin(), env.end());
  return spawn(ex, std::move(words), std::move(vars), temp.empty() ? std::vector<std::string>{"TEMP"}
                                                                    : std::vector<std::string>{},
               0, static_cast<uid_t>(-1));
}

// Writes the example's three Header Array inputs count-framed, as builds
// of the other framing write them: a run reads each through a copy of its
// own (wDDDNNNN.tmg) in the folder TEMP names.
inline void count_frame_inputs(const Example& ex) {
  for (const char* f : {"basedata.har", "baseparm.har", "basesets.har"}) {
    const std::vector<unsigned char> b = testing::count_framed(testing::file_bytes(ex.file(f)));
    ASSERT_FALSE(b.empty()) << f;
    testing::put_bytes(ex.file(f), b);
  }
}

// The copies of count-framed inputs (wDDDNNNN.tmg) in FOLDER.
inline std::vector<std::string> copies_in(const std::string& folder) {
  std::vector<std::string> r;
  for (const std::string& f : files_of(folder)) {
    if (f.size() == 12 && f[0] == 'w' && f.compare(8, 4, ".tmg") == 0 &&
        std::all_of(f.begin() + 1, f.begin() + 8, [](char c) { return c >= '0' && c <= '9'; }))
      r.push_back(f);
  }
  return r;
}

// Reads the child's output until it holds TRIGGER (true) or ends (false).
inline bool read_until(const Child& c, std::string& out, const std::string& trigger) {
  char buf[4096];
  for (;;) {
    if (out.find(trigger) != std::string::npos) return true;
    const ssize_t n = ::read(c.out, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    out.append(buf, static_cast<size_t>(n));
  }
}

// Reads the rest of the output and waits for the child; its wait status.
// With SECONDS > 0 a child whose output has not ended by then is killed
// (SIGKILL: its wait status says so).
inline int finish(Child& c, std::string& out, int seconds = 0) {
  char buf[4096];
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  for (;;) {
    if (seconds > 0) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      pollfd p{c.out, POLLIN, 0};
      const int r = left.count() > 0 ? ::poll(&p, 1, static_cast<int>(left.count())) : 0;
      if (r < 0 && errno == EINTR) continue;
      if (r == 0) {
        ::kill(c.pid, SIGKILL);
        break;
      }
    }
    const ssize_t n = ::read(c.out, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    out.append(buf, static_cast<size_t>(n));
  }
  ::close(c.out);
  int st = 0;
  while (::waitpid(c.pid, &st, 0) < 0 && errno == EINTR) {
  }
  return st;
}

// The text without its blanks and line breaks: where a message breaks
// depends on the length of the folder's name.
inline std::string squeezed(const std::string& text) {
  std::string out;
  for (const char c : text)
    if (c != ' ' && c != '\n') out += c;
  return out;
}

// Whether the output holds WHAT, whatever its blanks and line breaks.
inline bool has(const std::string& text, const std::string& what) {
  return squeezed(text).find(squeezed(what)) != std::string::npos;
}

// A run to its end: its wait status and its output.
struct Ended {
  int status = 0;
  std::string out;
};

// Runs novek with ARGS and ENV (through WRAPPER, when given) to its end,
// killed after SECONDS. WHEN_STOPPED, when given, is done while the run
// waits stopped (the tests' stop SIGSTOP), before it goes on; STOPPED,
// when given, tells whether it stopped at all.
inline Ended run_to_end(const Example& ex, const std::vector<std::string>& args, const std::vector<std::string>& env,
                        int seconds, const std::function<void()>& when_stopped = nullptr, bool* stopped = nullptr,
                        const std::vector<std::string>& wrapper = {}) {
  Ended e;
  if (stopped != nullptr) *stopped = false;
  Child ch = start(ex, args, 0, env, wrapper);
  if (ch.pid < 0) return e;
  while (when_stopped) {
    int st = 0;
    const pid_t w = ::waitpid(ch.pid, &st, WNOHANG | WUNTRACED);
    if (w == ch.pid && WIFSTOPPED(st)) {
      if (stopped != nullptr) *stopped = true;
      when_stopped();
      ::kill(ch.pid, SIGCONT);
      break;
    }
    if (w == ch.pid) {
      // Ended without the stop.
      char buf[4096];
      for (ssize_t n; (n = ::read(ch.out, buf, sizeof buf)) > 0;) e.out.append(buf, static_cast<size_t>(n));
      ::close(ch.out);
      e.status = st;
      return e;
    }
    pollfd p{ch.out, POLLIN, 0};
    if (::poll(&p, 1, 20) > 0) {
      char buf[4096];
      const ssize_t n = ::read(ch.out, buf, sizeof buf);
      if (n > 0) e.out.append(buf, static_cast<size_t>(n));
    }
  }
  e.status = finish(ch, e.out, seconds);
  return e;
}

}  // namespace novek::simtest
