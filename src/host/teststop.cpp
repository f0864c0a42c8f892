// The tests' stop: a stop signal the process sends itself at a chosen step
// of the staged-file table (NOVEK_TEST_STOP), so that the tests can stop a
// run at each step of its commit and of its deletions of temporaries.
#include "host/unittable.h"

#include <csignal>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace novek::host {

using namespace internal;

namespace {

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

}  // namespace

// Called just before (after false) and just after each counted step.
void internal::test_stop_step(bool commit, bool after) {
  TestStop& t = g_test_stop;
  if (t.sig == 0 || t.commit != commit) return;
  if (!after) ++t.seen;
  if (t.seen == t.step && t.after == after) ::kill(::getpid(), t.sig);
}

// Reads NOVEK_TEST_STOP ("SIGNAL:commit:N", "SIGNAL:delete:N", either with
// "+" after N); anything else leaves the tests' stop off.
void internal::read_test_stop() {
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

}  // namespace novek::host
