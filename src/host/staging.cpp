// The staging of outputs: while a run works, every file it creates or
// writes lives under a temporary name beside its final one; the commit
// gives them their final names, a discard deletes them.
#include "host/staging.h"

#include "host/stops.h"
#include "host/unittable.h"

#include <algorithm>
#include <memory>
#include <new>
#include <span>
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

// Copies the regular file FROM into the open descriptor fd, with its
// permissions.
int copy_into(const std::string& from, int fd) {
  int in;
  do {
    in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  } while (in < 0 && errno == EINTR);
  if (in < 0) return from_errno(errno);
  struct stat st {};
  const int bad = ::fstat(in, &st) != 0 ? from_errno(errno) : not_regular_status(kind_of_mode(st.st_mode));
  if (bad != 0) {
    ::close(in);
    return bad;
  }
  std::unique_ptr<unsigned char[]> block(new (std::nothrow) unsigned char[size_t{1} << 20]);
  if (block == nullptr) {
    ::close(in);
    return from_errno(ENOMEM);
  }
  const std::span<unsigned char> buf(block.get(), size_t{1} << 20);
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
  if (s == 0) ::fchmod(fd, st.st_mode & 07777);
  ::close(in);
  return s;
}

// Deletes the run's temporary of a staged file in the run's view. Deleting
// a copy of a file that stood under the final name removes that file;
// deleting a file created anew over it leaves it as it was.
int delete_temporary(Staged& e, const std::string& path) {
  test_stop_step(false, false);
  const int s = ::unlink(path.c_str()) != 0 ? from_errno(errno) : 0;
  if (e.temp == path) {
    e.present = false;
    if (e.existed && !e.anew) e.removed = true;
  }
  test_stop_step(false, true);
  return s;
}

// A status for what stands at a final name when it is neither missing nor
// a regular file (0 for those two).
int not_replaceable(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return errno == ENOENT ? 0 : from_errno(errno);
  // (a link put there counts as neither)
  return not_regular_status(kind_of_mode(st.st_mode));
}

bool there(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

// One step of a commit: the temporary of a staged file renamed onto its
// final name, or the removal of the file under a final name. A file that
// stood there is kept under a backup name (a second link to it where the
// system allows, else the file renamed) until every step has been made, so
// that a failed commit can put it back.
struct Step {
  std::string key;
  Staged* entry = nullptr;
  std::string backup;   // the earlier file's backup name; empty when there was none
  bool moved = false;   // the earlier file was renamed to its backup (not linked)
};

// Checks that the step can be made: the folder can take the rename, the
// temporary is there and what stands at the final name is a regular file
// or nothing.
int check_step(const Step& p) {
  const std::string folder = p.key.substr(0, p.key.find_last_of('/') + 1);
  if (::access(folder.empty() ? "/" : folder.c_str(), W_OK | X_OK) != 0) return from_errno(errno);
  if (int s = not_replaceable(p.key)) return s;
  if (p.entry->present) {
    struct stat st {};
    if (::lstat(p.entry->temp.c_str(), &st) != 0) return from_errno(errno);
    if (!S_ISREG(st.st_mode)) return kIoNotRegularFile;
  }
  return 0;
}

// Puts the earlier file of a step aside under its backup name.
int back_up(Step& p) {
  if (!there(p.key)) return 0;
  const std::string base = p.key + kPreviousTag + std::to_string(static_cast<long>(::getpid()));
  for (int k = 1; k <= 100; ++k) {
    const std::string name = k == 1 ? base : base + "-" + std::to_string(k);
    if (there(name)) continue;
    if (::link(p.key.c_str(), name.c_str()) == 0) {
      p.backup = name;
      return 0;
    }
    if (errno == EEXIST) continue;
    if (::rename(p.key.c_str(), name.c_str()) == 0) {
      p.backup = name;
      p.moved = true;
      return 0;
    }
    return from_errno(errno);
  }
  return EEXIST;
}

// Makes the step; on failure nothing of it is left done.
int make_step(Step& p, bool counted) {
  if (counted) test_stop_step(true, false);
  int s = 0;
  if (counted && test_fail_step()) {
    s = EIO;
  } else if (int b = back_up(p)) {
    s = b;
  } else if (p.entry->present) {
    if (::rename(p.entry->temp.c_str(), p.key.c_str()) != 0) {
      s = from_errno(errno);
      if (p.moved) ::rename(p.backup.c_str(), p.key.c_str());
      else if (!p.backup.empty()) ::unlink(p.backup.c_str());
      p.backup.clear();
    }
  } else if (!p.backup.empty() && !p.moved && ::unlink(p.key.c_str()) != 0) {
    // A removal: the earlier file goes from its name, and stays under its
    // backup name until the commit is whole.
    s = from_errno(errno);
    ::unlink(p.backup.c_str());
    p.backup.clear();
  }
  if (counted) test_stop_step(true, true);
  return s;
}

// Takes a step back after a later one failed: the earlier file under its
// name again, a new file gone from the final name.
void undo_step(const Step& p) {
  if (!p.backup.empty()) {
    ::rename(p.backup.c_str(), p.key.c_str());
  } else if (p.entry->present) {
    ::unlink(p.key.c_str());
  }
}

// The steps of the staged files, in the order of their final names; a file
// created and deleted again, or one set aside and not replaced, needs none.
std::vector<Step> plan(UnitTable& t) {
  std::vector<Step> steps;
  for (auto& [key, e] : t.staged) {
    if (!e.present && !e.removed) continue;
    Step p;
    p.key = key;
    p.entry = &e;
    steps.push_back(p);
  }
  std::sort(steps.begin(), steps.end(), [](const Step& a, const Step& b) { return a.key < b.key; });
  return steps;
}

// Writes out the pending data of the units open on staged files.
int flush_staged(const std::string* only) {
  int s = 0;
  for (auto& [k, u] : units()) {
    if (!u->staged || (only != nullptr && u->key != *only)) continue;
    if (int f = flush(*u); f && s == 0) s = f;
  }
  return s;
}

// The units open on the files committed go on under the final names.
void settle_units(const std::string& key) {
  for (auto& [k, u] : units()) {
    if (u->key != key) continue;
    if (u->staged) u->path = key;
    u->staged = false;
    u->deferred = false;
  }
}

}  // namespace

int internal::stage_open(const std::string& path, const std::string& key, bool exists,
                         bool read_only, bool& create, Staged* entry, StagedOpen& so) {
  so.target = path;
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
      if (int s = copy_into(path, fd)) {
        ::close(fd);
        ::unlink(temp.c_str());
        return s;
      }
    }
    Staged& e = table().staged[key];
    if (!entry) e.existed = exists;
    e.temp = temp;
    e.present = true;
    e.anew = create;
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
  if (staged && e != t.staged.end()) return delete_temporary(e->second, path);
  if (deferred && t.inputs.count(key) != 0) return kIoInputFile;
  if (deferred && t.staging) {
    // Removed in the run's view; the file goes at the commit.
    Staged& r = t.staged[key];
    r.existed = true;
    r.present = false;
    r.removed = true;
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
  std::vector<Step> steps = plan(t);
  // Everything that can be known to fail is looked at before the first
  // rename; a step that fails all the same has the steps before it taken
  // back, so that the outputs are all new or none.
  int s = flush_staged(nullptr);
  for (const Step& p : steps) {
    if (s == 0) s = check_step(p);
  }
  size_t made = 0;
  while (s == 0 && made < steps.size()) {
    s = make_step(steps[made], true);
    if (s == 0) ++made;
  }
  if (s != 0) {
    while (made > 0) undo_step(steps[--made]);
    discard_outputs();
    return s;
  }
  for (const Step& p : steps) {
    if (!p.backup.empty()) ::unlink(p.backup.c_str());
    settle_units(p.key);
  }
  t.staged.clear();
  return 0;
}

int commit_output(const std::string& name) {
  StopHold hold;
  UnitTable& t = table();
  Name n;
  if (resolve_name(name, n) != 0) return 0;
  auto it = t.staged.find(n.key);
  if (it == t.staged.end()) return 0;
  Step p;
  p.key = it->first;
  p.entry = &it->second;
  if (p.entry->present || p.entry->removed) {
    int s = flush_staged(&p.key);
    if (s == 0) s = check_step(p);
    if (s == 0) s = make_step(p, false);
    // Not committed, the file stays staged: the run's end deletes it with
    // its other outputs.
    if (s != 0) return s;
    if (!p.backup.empty()) ::unlink(p.backup.c_str());
    settle_units(p.key);
  }
  t.staged.erase(it);
  return 0;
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
    forget_stop_descriptor(u.fd);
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

static bool replaces_existing(const Staged& e) { return e.present && e.existed && e.anew; }

std::vector<std::string> outputs_replacing_files() {
  std::vector<std::string> names;
  for (auto& [key, e] : table().staged) {
    if (replaces_existing(e)) names.push_back(key);
  }
  std::sort(names.begin(), names.end());
  return names;
}

bool output_replaces_file(const std::string& name) {
  Name n;
  if (resolve_name(name, n) != 0) return false;
  auto& staged = table().staged;
  auto it = staged.find(n.key);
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
  Name n;
  if (int s = resolve_name(name_in, n)) return s;
  StopHold hold;
  UnitTable& t = table();
  auto it = t.staging ? t.staged.find(n.key) : t.staged.end();
  if (it != t.staged.end()) {
    if (!it->second.present) return ENOENT;
    return delete_temporary(it->second, it->second.temp);
  }
  if (t.staging && t.inputs.count(n.key) != 0) return kIoInputFile;
  FileKind kind = FileKind::none;
  if (int s = raw_kind(n.path, kind)) return s;
  if (kind == FileKind::none) return ENOENT;
  if (int s = not_regular_status(kind)) return s;
  if (!t.staging) return ::unlink(n.path.c_str()) == 0 ? 0 : from_errno(errno);
  Staged& r = t.staged[n.key];
  r.existed = true;
  r.present = false;
  r.removed = true;
  return 0;
}

int set_aside(const std::string& name_in) {
  Name n;
  if (int s = resolve_name(name_in, n)) return s;
  StopHold hold;
  UnitTable& t = table();
  if (!t.staging) return kIoWrongAccess;
  auto it = t.staged.find(n.key);
  if (it != t.staged.end()) {
    if (!it->second.present) return 0;
    Staged& e = it->second;
    // The run's own version goes; what stood under the name before the run
    // stays set aside (or removed, when the run removed it).
    test_stop_step(false, false);
    const int s = ::unlink(e.temp.c_str()) == 0 ? 0 : from_errno(errno);
    e.present = false;
    test_stop_step(false, true);
    return s;
  }
  if (t.inputs.count(n.key) != 0) return kIoInputFile;
  FileKind kind = FileKind::none;
  if (int s = raw_kind(n.path, kind)) return s;
  if (kind == FileKind::none) return 0;
  if (int s = not_regular_status(kind)) return s;
  Staged& r = t.staged[n.key];
  r.existed = true;
  r.present = false;
  return 0;
}

std::string actual_name(const std::string& name_in) {
  Name n;
  if (resolve_name(name_in, n) != 0) return std::string();
  UnitTable& t = table();
  if (!t.staging) return n.given;
  auto it = t.staged.find(n.key);
  if (it == t.staged.end()) return n.given;
  return it->second.present ? it->second.temp : std::string();
}

}  // namespace novek::host
