// The tests' stop and failure settings: a stop signal the process sends
// itself at a chosen step of the staged-file table (NOVEK_TEST_STOP), so
// that the tests can stop a run at each step of its commit (or of the
// keeping of a failed run's files, counted as a commit's), of its
// deletions of temporaries and of its sweeps of what ended runs left, and a step of the commit made to fail
// (NOVEK_TEST_FAIL), so that they can see a failed commit taken back, or
// every link of the commit made to fail, as on a file system without hard
// links, or every lock, as on a file system that keeps none. The stop may
// also be a SIGKILL (what a killed run leaves) or a SIGSTOP (the process
// waits there until the test lets it go on). An input can be replaced
// between two openings of its name (NOVEK_TEST_REPLACE), as another
// program may replace it while the run works.
// The settings are read only in a build made for the tests
// (NOVEK_TEST_HOOKS): the program users run holds none of them.
#include "host/unittable.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace novek::host {

using namespace internal;

namespace {

// A stop sent at a chosen step of the staged-file table, for the tests
// (NOVEK_TEST_STOP, see install_stop_handlers): the signal, whether the
// steps counted are those of the commit, the deletions of temporaries
// while the run works or the files the sweeps look at, the step and
// whether just after it.
struct TestStop {
  int sig = 0;
  bool commit = false;
  bool sweep = false;
  long step = 0;
  bool after = false;
  bool middle = false;  // within the step: after the earlier file's second name is made
  long seen = 0;
};
TestStop g_test_stop;

// The step of the commit made to fail (NOVEK_TEST_FAIL), 0 for none, and
// the steps counted so far.
long g_fail_step = 0;
long g_fail_seen = 0;
bool g_fail_links = false;
bool g_fail_locks = false;

// The input replaced before an opening of its name (NOVEK_TEST_REPLACE):
// the name as the file layer resolves it, the file put there by rename
// (the name followed by ".next"), the opening and the openings so far.
struct TestReplace {
  std::string key;
  std::string next;
  long opening = 0;
  long seen = 0;
};
TestReplace g_test_replace;

// Sends the stop to the process, as from outside. The program runs on one
// thread: the signal has reached it when kill returns (acted on at once,
// or pending until the hold of this step ends).
void send_stop(int sig) { ::kill(::getpid(), sig); }

// A positive step number of at most nine digits, or 0.
[[maybe_unused]] long step_number(const std::string& step) {
  if (step.empty() || step.size() > 9 || step.find_first_not_of("0123456789") != std::string::npos) return 0;
  return std::stol(step);
}

}  // namespace

// Called just before (after false) and just after each counted step.
void internal::test_stop_step(bool commit, bool after) {
  TestStop& t = g_test_stop;
  if (t.sig == 0 || t.sweep || t.commit != commit) return;
  if (!after) ++t.seen;
  if (t.seen == t.step && t.after == after && !t.middle) send_stop(t.sig);
}

void internal::test_stop_middle() {
  TestStop& t = g_test_stop;
  if (t.sig != 0 && t.commit && t.middle && t.seen == t.step) send_stop(t.sig);
}

void internal::test_stop_sweep() {
  TestStop& t = g_test_stop;
  if (t.sig != 0 && t.sweep && ++t.seen == t.step) send_stop(t.sig);
}

bool internal::test_fail_link() { return g_fail_links; }

bool internal::test_fail_lock() { return g_fail_locks; }

bool internal::test_fail_step() {
  if (g_fail_step == 0) return false;
  return ++g_fail_seen == g_fail_step;
}

void internal::test_replace_step(const std::string& key) {
  TestReplace& t = g_test_replace;
  if (t.opening == 0 || key != t.key) return;
  if (++t.seen == t.opening) ::rename(t.next.c_str(), t.key.c_str());
}

// Reads NOVEK_TEST_STOP ("SIGNAL:commit:N", "SIGNAL:delete:N", either with
// "+" after N, the first also with ".5": within the step, once the earlier
// file has its second name; "SIGNAL:sweep:N": once a sweep has looked at the
// Nth file it found, while it has the file open), NOVEK_TEST_FAIL ("commit:N", "link", "lock",
// several with commas between, as "link,commit:N") and NOVEK_TEST_REPLACE ("N:NAME"); anything else leaves
// them off.
void internal::read_test_stop() {
#if NOVEK_TEST_HOOKS
  if (const char* replace = std::getenv("NOVEK_TEST_REPLACE"); replace != nullptr) {
    const std::string v(replace);
    const size_t colon = v.find(':');
    Name n;
    if (colon != std::string::npos && resolve_name(v.substr(colon + 1), n) == 0) {
      g_test_replace.key = n.key;
      g_test_replace.next = n.key + ".next";
      g_test_replace.opening = step_number(v.substr(0, colon));
    }
  }
  if (const char* fail = std::getenv("NOVEK_TEST_FAIL"); fail != nullptr) {
    // One or both, with a comma between.
    const std::string all(fail);
    for (size_t at = 0; at <= all.size();) {
      const size_t comma = std::min(all.find(',', at), all.size());
      const std::string v = all.substr(at, comma - at);
      if (v.rfind("commit:", 0) == 0) g_fail_step = step_number(v.substr(7));
      if (v == "link") g_fail_links = true;
      if (v == "lock") g_fail_locks = true;
      at = comma + 1;
    }
  }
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
  if (name == "SIGKILL") t.sig = SIGKILL;
  if (name == "SIGSTOP") t.sig = SIGSTOP;
  if (where != "commit" && where != "delete" && where != "sweep") return;
  t.commit = where == "commit";
  t.sweep = where == "sweep";
  if (!step.empty() && step.back() == '+') {
    t.after = true;
    step.pop_back();
  } else if (step.size() > 2 && step.compare(step.size() - 2, 2, ".5") == 0 && t.commit) {
    t.middle = true;
    step.resize(step.size() - 2);
  }
  t.step = step_number(step);
  if (t.sweep && t.after) return;  // a sweep's stop has no "just after"
  if (t.sig != 0 && t.step > 0) g_test_stop = t;
#endif
}

}  // namespace novek::host
