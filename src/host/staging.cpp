// The staging of outputs: while a run works, every file it creates or
// writes lives under a temporary name beside its final one; the commit
// gives them their final names, a discard deletes them.
#include "host/staging.h"

#include "host/stops.h"
#include "host/unittable.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace novek::host {

using namespace internal;

namespace {

// Creates a fresh temporary for the final name KEY: KEY, the tag and the
// process number, then "-2", "-3", ... while such a name is taken.
int create_temp(const std::string& key, int flags, std::string& temp, int& fd) {
  const std::string base = key + kIncompleteTag + std::to_string(static_cast<long>(::getpid()));
  for (int k = 1; k <= 100; ++k) {
    temp = k == 1 ? base : base + "-" + std::to_string(k);
    do {
      fd = ::open(temp.c_str(), flags | O_CREAT | O_EXCL, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd >= 0) return 0;
    if (errno != EEXIST) return from_errno(errno);
  }
  return EEXIST;
}

// Copies the file FROM into the open descriptor fd, with its permissions.
int copy_into(const std::string& from, int fd) {
  int in;
  do {
    in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
  } while (in < 0 && errno == EINTR);
  if (in < 0) return from_errno(errno);
  std::vector<unsigned char> buf(1 << 20);
  int s = 0;
  for (;;) {
    ssize_t r = ::read(in, buf.data(), buf.size());
    if (r < 0) {
      if (errno == EINTR) continue;
      s = from_errno(errno);
      break;
    }
    if (r == 0) break;
    ssize_t done = 0;
    while (done < r) {
      ssize_t w = ::write(fd, buf.data() + done, static_cast<size_t>(r - done));
      if (w < 0) {
        if (errno == EINTR) continue;
        s = from_errno(errno);
        break;
      }
      done += w;
    }
    if (s) break;
  }
  struct stat st {};
  if (s == 0 && ::fstat(in, &st) == 0) ::fchmod(fd, st.st_mode & 07777);
  ::close(in);
  return s;
}

// Renames the temporary of one staged file onto its final name, or carries
// out its removal; the units open on it go on under the final name.
int commit_entry(const std::string& key, Staged& e, bool counted) {
  int s = 0;
  for (auto& [k, u] : units()) {
    if (!u->staged || u->key != key) continue;
    if (int f = flush(*u); f && s == 0) s = f;
  }
  if (e.present) {
    if (counted) test_stop_step(true, false);
    const int r = ::rename(e.temp.c_str(), key.c_str());
    const int failure = r != 0 ? from_errno(errno) : 0;
    if (counted) test_stop_step(true, true);
    if (r != 0) return s ? s : failure;
  } else if (e.existed) {
    if (counted) test_stop_step(true, false);
    if (::unlink(key.c_str()) != 0 && errno != ENOENT && s == 0) s = from_errno(errno);
    if (counted) test_stop_step(true, true);
  }
  for (auto& [k, u] : units()) {
    if (u->key != key) continue;
    if (u->staged) u->path = key;
    u->staged = false;
    u->deferred = false;
  }
  return s;
}

}  // namespace

int internal::stage_open(const std::string& name, const std::string& key, bool exists,
                         bool read_only, bool& create, Staged* entry, StagedOpen& so) {
  so.target = name;
  so.entry = entry;
  so.had_entry = entry != nullptr;
  if (!create && read_only && !(entry && entry->present)) {
    so.deferred = true;  // a file the run did not write, opened to be read
    return 0;
  }
  so.staged = true;
  if (entry && entry->present) {
    so.target = entry->temp;
  } else {
    // A new temporary: empty for a file created, a copy of the file for
    // an existing one opened for writing.
    std::string temp;
    int fd = -1;
    if (int s = create_temp(key, O_CLOEXEC | O_RDWR, temp, fd)) return s;
    if (!create) {
      if (int s = copy_into(name, fd)) {
        ::close(fd);
        ::unlink(temp.c_str());
        return s;
      }
    }
    Staged& e = table().staged[key];
    if (!entry) e.existed = exists;
    e.temp = temp;
    e.present = true;
    so.entry = &e;
    so.target = temp;
    so.fd = fd;
    so.fresh = true;
  }
  create = false;  // the temporary exists now
  return 0;
}

void internal::unstage_open(const std::string& key, const StagedOpen& so) {
  ::unlink(so.target.c_str());
  if (so.had_entry) {
    so.entry->present = false;
  } else {
    table().staged.erase(key);
  }
}

int internal::delete_closed(const std::string& key, bool staged, bool deferred,
                            const std::string& path) {
  UnitTable& t = table();
  auto e = t.staged.find(key);
  if (staged && e != t.staged.end()) {
    test_stop_step(false, false);
    const int s = ::unlink(path.c_str()) != 0 ? from_errno(errno) : 0;
    if (e->second.temp == path) e->second.present = false;
    test_stop_step(false, true);
    return s;
  }
  if (deferred && t.inputs.count(key) != 0) return kIoInputFile;
  if (deferred && t.staging) {
    // Removed in the run's view; the file goes at the commit.
    Staged& r = t.staged[key];
    r.existed = true;
    r.present = false;
    return 0;
  }
  return ::unlink(path.c_str()) != 0 ? from_errno(errno) : 0;
}

void stage_outputs(bool on) { table().staging = on; }

bool outputs_staged() { return table().staging; }

void commit_when_kept(bool on) {
  if (on) hold_stop_signals();
  table().commit_on_keep = on;
}

bool commit_when_kept() { return table().commit_on_keep; }

int commit_outputs() {
  // Held for good: once a file has its final name the run has completed.
  hold_stop_signals();
  UnitTable& t = table();
  int s = 0;
  for (auto& [key, e] : t.staged) {
    if (int c = commit_entry(key, e, true); c && s == 0) s = c;
  }
  t.staged.clear();
  return s;
}

int commit_output(const std::string& name) {
  StopHold hold;
  UnitTable& t = table();
  auto it = t.staged.find(key_of(trim_name(name)));
  if (it == t.staged.end()) return 0;
  int s = commit_entry(it->first, it->second, false);
  t.staged.erase(it);
  return s;
}

std::vector<std::string> discard_outputs() {
  StopHold hold;
  UnitTable& t = table();
  std::vector<int> open;
  for (auto& [k, u] : units()) {
    if (u->staged) open.push_back(k);
  }
  for (int k : open) {
    Unit& u = *units()[k];
    ::close(u.fd);
    units().erase(k);
  }
  std::vector<std::string> gone;
  for (auto& [key, e] : t.staged) {
    if (!e.present) continue;
    ::unlink(e.temp.c_str());
    gone.push_back(key);
  }
  std::sort(gone.begin(), gone.end());
  for (auto& [k, u] : units()) u->deferred = false;
  t.staged.clear();
  return gone;
}

static bool replaces_existing(const Staged& e) { return e.present && e.existed && e.removed; }

std::vector<std::string> outputs_replacing_files() {
  std::vector<std::string> names;
  for (auto& [key, e] : table().staged) {
    if (replaces_existing(e)) names.push_back(key);
  }
  std::sort(names.begin(), names.end());
  return names;
}

bool output_replaces_file(const std::string& name) {
  const std::string n = trim_name(name);
  if (n.empty()) return false;
  auto& staged = table().staged;
  auto it = staged.find(key_of(n));
  return it != staged.end() && replaces_existing(it->second);
}

std::vector<std::string> staged_outputs() {
  std::vector<std::string> names;
  for (auto& [key, e] : table().staged) {
    if (e.present) names.push_back(key);
  }
  std::sort(names.begin(), names.end());
  return names;
}

int remove_file(const std::string& name_in) {
  const std::string name = trim_name(name_in);
  if (name.empty()) return kIoBlankName;
  StopHold hold;
  UnitTable& t = table();
  if (!t.staging) return ::unlink(name.c_str()) == 0 ? 0 : from_errno(errno);
  const std::string key = key_of(name);
  auto it = t.staged.find(key);
  if (it != t.staged.end()) {
    if (!it->second.present) return ENOENT;
    it->second.present = false;
    if (it->second.existed) it->second.removed = true;
    test_stop_step(false, false);
    const int s = ::unlink(it->second.temp.c_str()) == 0 ? 0 : from_errno(errno);
    test_stop_step(false, true);
    return s;
  }
  if (t.inputs.count(key) != 0) return kIoInputFile;
  bool exists = false;
  if (int s = raw_exists(name, exists)) return s;
  if (!exists) return ENOENT;
  Staged& r = t.staged[key];
  r.existed = true;
  r.present = false;
  r.removed = true;
  return 0;
}

std::string actual_name(const std::string& name_in) {
  const std::string name = trim_name(name_in);
  UnitTable& t = table();
  if (!t.staging || name.empty()) return name;
  auto it = t.staged.find(key_of(name));
  if (it == t.staged.end()) return name;
  return it->second.present ? it->second.temp : std::string();
}

}  // namespace novek::host
