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
#include <csignal>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_set>
#include <utility>
#include <vector>

namespace novek::host {

using namespace internal;

namespace {

using State = StagedState;

std::string pid_text() { return std::to_string(static_cast<long>(::getpid())); }

// A free name made from KEY, the tag and the process number, then "-2",
// "-3", ... after it while such a name is taken: MAKE creates the file of
// a name and returns 0, EEXIST when the name is taken, or another status,
// which ends the search.
int free_name(const std::string& key, const char* tag, const std::function<int(const std::string&)>& make,
              std::string& name) {
  const std::string base = key + tag + pid_text();
  for (int k = 1; k <= 100; ++k) {
    name = k == 1 ? base : base + "-" + std::to_string(k);
    const int s = make(name);
    if (s != EEXIST) return s;
  }
  return EEXIST;
}

int open_new(const std::string& name, int flags, int& fd) {
  do {
    fd = ::open(name.c_str(), flags | O_CREAT | O_EXCL, 0666);
  } while (fd < 0 && errno == EINTR);
  return fd >= 0 ? 0 : from_errno(errno);
}

// Creates a fresh temporary for the final name KEY.
int create_temp(const std::string& key, int flags, std::string& temp, int& fd) {
  return free_name(key, kIncompleteTag, [&](const std::string& name) { return open_new(name, flags, fd); }, temp);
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

// The state of a name whose temporary the run has just made: a copy of
// the file there, or a new file over what the state says stood there.
State with_temp(State before, bool copy) {
  if (copy) return State::copied;
  switch (before) {
    case State::set_aside: return State::over_kept;
    case State::removed: return State::over_removed;
    default: return State::created;
  }
}

// The state of a name whose temporary the run deletes: deleting a copy of
// a file that stood under the name removes that file; deleting a file
// created anew over it leaves it as it was.
State deleted(State before) {
  switch (before) {
    case State::copied:
    case State::over_removed: return State::removed;
    case State::over_kept: return State::set_aside;
    case State::created: return State::none;
    default: return before;
  }
}

// The state of a name whose temporary the run sets aside: the file that
// stood there before the run stays (removed, when the run removed it).
State dropped(State before) {
  switch (before) {
    case State::copied:
    case State::over_kept: return State::set_aside;
    case State::over_removed: return State::removed;
    case State::created: return State::none;
    default: return before;
  }
}

// Whether the commit has something to do for the name.
bool has_step(State state) { return state != State::none && state != State::set_aside; }

// Whether the name's temporary replaces a file the run created it over.
bool replaces_existing(State state) { return state == State::over_kept || state == State::over_removed; }

// Deletes the run's temporary of a staged file in the run's view.
int delete_temporary(Staged& e, const std::string& path) {
  test_stop_step(false, false);
  const int s = ::unlink(path.c_str()) != 0 ? from_errno(errno) : 0;
  if (e.temp == path) e.state = deleted(e.state);
  test_stop_step(false, true);
  return s;
}

bool there(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

std::string folder_of(const std::string& key) {
  const std::string folder = key.substr(0, key.find_last_of('/') + 1);
  return folder.empty() ? "/" : folder;
}

// Whether the system lets a user link another user's file only when it
// may read and write that file (fs.protected_hardlinks, on unless set to 0).
bool hard_links_protected() {
  std::FILE* f = std::fopen("/proc/sys/fs/protected_hardlinks", "r");
  if (f == nullptr) return true;
  const int c = std::fgetc(f);
  std::fclose(f);
  return c != '0';
}

// The status of what lstat found under a final name: 0 for a regular
// file; a symbolic link there was put in the place of the file the run
// opened (whose links it followed), and is said to be one.
int name_status(const struct stat& st) {
  if (S_ISLNK(st.st_mode)) return kIoLinkAtName;
  return not_regular_status(kind_of_mode(st.st_mode));
}

// Whether the commit can give the final name KEY a new file or remove the
// one there: 0, or why not. The folder takes the rename (write and search
// permission); what stands at the name is a regular file or nothing (a
// link put there counts as neither); in a folder with the sticky bit only
// the file's owner or the folder's may replace it; and the file can be
// kept under a second name until the commit is whole (a link, or else a
// copy, which needs it readable).
int replaceable(const std::string& key) {
  const std::string folder = folder_of(key);
  if (::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0) return from_errno(errno);
  struct stat st {};
  if (::lstat(key.c_str(), &st) != 0) return errno == ENOENT ? 0 : from_errno(errno);
  if (int s = name_status(st)) return s;
  const uid_t me = ::geteuid();
  if (me == 0 || st.st_uid == me) return 0;
  struct stat fs {};
  if (::stat(folder.c_str(), &fs) != 0) return from_errno(errno);
  if ((fs.st_mode & S_ISVTX) != 0 && fs.st_uid != me) return kIoOthersFile;
  if (::faccessat(AT_FDCWD, key.c_str(), R_OK, AT_EACCESS) != 0 && hard_links_protected()) return kIoNotKept;
  return 0;
}

// A status for what stands at a final name when it is neither missing nor
// a regular file (0 for those two).
int not_replaceable(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return errno == ENOENT ? 0 : from_errno(errno);
  return name_status(st);
}

// The process number of a name that another process made for the final
// name KEY with TAG (KEY, TAG, the number, perhaps "-2", "-3", ...), or 0.
long maker_of(const std::string& entry, const std::string& base, const char* tag) {
  const std::string prefix = base + tag;
  if (entry.size() <= prefix.size() || entry.compare(0, prefix.size(), prefix) != 0) return 0;
  const std::string rest = entry.substr(prefix.size());
  const size_t digits = rest.find_first_not_of("0123456789");
  const std::string number = rest.substr(0, digits);
  if (number.empty() || number.size() > 9 || number[0] == '0') return 0;
  if (digits != std::string::npos) {
    const std::string more = rest.substr(digits);
    if (more.size() < 2 || more[0] != '-' || more.find_first_not_of("0123456789", 1) != std::string::npos) return 0;
  }
  const long pid = std::stol(number);
  return pid == static_cast<long>(::getpid()) ? 0 : pid;
}

bool still_runs(long pid) { return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH; }

// What runs that no longer run left beside final names, found by this run.
std::vector<Leftover> g_leftovers;
std::unordered_set<std::string> g_swept;

// Before the run first writes the final name KEY: deletes the incomplete
// files that processes no longer running left under it, and notes them
// and the copies of earlier files such processes kept (which are left).
void sweep_leftovers(const std::string& key) {
  if (!g_swept.insert(key).second) return;
  const std::string folder = folder_of(key);
  const std::string base = key.substr(key.find_last_of('/') + 1);
  DIR* d = ::opendir(folder.c_str());
  if (d == nullptr) return;
  std::vector<std::pair<std::string, bool>> found;
  while (const dirent* e = ::readdir(d)) {
    const std::string entry = e->d_name;
    if (const long pid = maker_of(entry, base, kIncompleteTag); pid != 0 && !still_runs(pid)) {
      found.emplace_back(entry, true);
    } else if (const long pid2 = maker_of(entry, base, kPreviousTag); pid2 != 0 && !still_runs(pid2)) {
      found.emplace_back(entry, false);
    }
  }
  ::closedir(d);
  std::sort(found.begin(), found.end());
  for (const auto& [entry, incomplete] : found) {
    const std::string path = folder + entry;
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    if (incomplete && ::unlink(path.c_str()) != 0) continue;
    g_leftovers.push_back(Leftover{path, key, incomplete});
  }
}

// One step of a commit: the temporary of a staged file renamed onto its
// final name, or the removal of the file under a final name. A file that
// stood there keeps its name until the rename replaces it, and a second
// name (a link to it where the system allows, else a copy of it) until
// every step has been made, so that a failed commit can put it back.
struct Step {
  std::string key;
  Staged* entry = nullptr;
  std::string backup;  // the earlier file's second name; empty when there was none
};

// Checks that the step can be made: the final name can be replaced and the
// temporary is there, a regular file.
int check_step(const Step& p) {
  if (int s = replaceable(p.key)) return s;
  if (p.entry->present()) {
    struct stat st {};
    if (::lstat(p.entry->temp.c_str(), &st) != 0) return from_errno(errno);
    if (!S_ISREG(st.st_mode)) return name_status(st);
  }
  return 0;
}

// Gives the earlier file of a step its second name, a link, or where the
// system makes none, a copy; the file itself stays under its name. What
// was linked must be a regular file still.
int back_up(Step& p) {
  if (!there(p.key)) return 0;
  std::string name;
  const int s = free_name(p.key, kPreviousTag, [&](const std::string& n) {
    const bool linked = !test_fail_link() ? ::link(p.key.c_str(), n.c_str()) == 0 : (errno = EPERM, false);
    if (linked) {
      struct stat st {};
      const int k = ::lstat(n.c_str(), &st) != 0 ? from_errno(errno) : name_status(st);
      if (k != 0) ::unlink(n.c_str());
      return k;
    }
    if (errno == EEXIST) return EEXIST;
    int fd = -1;
    if (int o = open_new(n, O_WRONLY | O_CLOEXEC, fd)) return o;
    int c = copy_into(p.key, fd);
    if (::close(fd) != 0 && c == 0) c = from_errno(errno);
    if (c != 0) ::unlink(n.c_str());
    return c;
  }, name);
  if (s == 0) p.backup = name;
  return s;
}

// Makes the step; on failure nothing of it is left done. What stands at the
// final name is looked at again first: a name that is no longer a regular
// file or nothing fails the step.
int make_step(Step& p, bool counted) {
  if (counted) test_stop_step(true, false);
  int s = 0;
  if (counted && test_fail_step()) {
    s = EIO;
  } else if ((s = not_replaceable(p.key)) == 0 && (s = back_up(p)) == 0) {
    if (counted) test_stop_middle();
    if (p.entry->present()) {
      if (::rename(p.entry->temp.c_str(), p.key.c_str()) != 0) {
        s = from_errno(errno);
        if (!p.backup.empty()) ::unlink(p.backup.c_str());
        p.backup.clear();
      }
    } else if (!p.backup.empty() && ::unlink(p.key.c_str()) != 0) {
      // A removal: the earlier file goes from its name, and stays under its
      // second name until the commit is whole.
      s = from_errno(errno);
      ::unlink(p.backup.c_str());
      p.backup.clear();
    }
  }
  if (counted) test_stop_step(true, true);
  return s;
}

// Takes a step back after a later one failed: the earlier file under its
// name again, a new file gone from the final name.
void undo_step(const Step& p) {
  if (!p.backup.empty()) {
    ::rename(p.backup.c_str(), p.key.c_str());
  } else if (p.entry->present()) {
    ::unlink(p.key.c_str());
  }
}

// The steps of the staged files, in the order of their final names; a file
// created and deleted again, or one set aside and not replaced, needs none.
std::vector<Step> plan(UnitTable& t) {
  std::vector<Step> steps;
  for (auto& [key, e] : t.staged) {
    if (!has_step(e.state)) continue;
    Step p;
    p.key = key;
    p.entry = &e;
    steps.push_back(p);
  }
  std::sort(steps.begin(), steps.end(), [](const Step& a, const Step& b) { return a.key < b.key; });
  return steps;
}

// Writes out the pending data of the units open on staged files.
// The final name of the first that fails goes to WHERE, when given.
int flush_staged(const std::string* only, std::string* where = nullptr) {
  int s = 0;
  for (auto& [k, u] : units()) {
    if (!u->staged || (only != nullptr && u->key != *only)) continue;
    if (int f = flush(*u); f && s == 0) {
      s = f;
      if (where != nullptr) *where = u->key;
    }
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

int internal::stage_open(const std::string& path, const std::string& key, bool read_only, bool& create,
                         Staged* entry, StagedOpen& so) {
  so.target = path;
  so.entry = entry;
  so.had_entry = entry != nullptr;
  if (!create && read_only && !(entry && entry->present())) {
    so.deferred = true;  // a file the run did not write, opened to be read
    return 0;
  }
  so.staged = true;
  if (entry && entry->present()) {
    so.target = entry->temp;
  } else {
    // A new temporary: empty for a file created, a copy of the file for
    // an existing one opened for writing. Its final name must be one the
    // commit can replace, and what runs that no longer run left under it
    // goes first.
    if (int s = replaceable(key)) return s;
    sweep_leftovers(key);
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
    so.before = e.state;
    e.temp = temp;
    e.state = with_temp(e.state, !create);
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
    so.entry->state = so.before;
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
    if (int s = replaceable(key)) return s;
    t.staged[key].state = State::removed;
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

int commit_outputs(std::string* failed) {
  // Held for good: once a file has its final name the run has completed.
  hold_stop_signals();
  UnitTable& t = table();
  std::vector<Step> steps = plan(t);
  // Everything that can be known to fail is looked at before the first
  // rename; a step that fails all the same has the steps before it taken
  // back, so that the outputs are all new or none.
  std::string where;
  int s = flush_staged(nullptr, &where);
  for (const Step& p : steps) {
    if (s != 0) break;
    if ((s = check_step(p)) != 0) where = p.key;
  }
  size_t made = 0;
  while (s == 0 && made < steps.size()) {
    s = make_step(steps[made], true);
    if (s == 0) {
      ++made;
    } else {
      where = steps[made].key;
    }
  }
  if (s != 0) {
    if (failed != nullptr) *failed = where;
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
  if (has_step(p.entry->state)) {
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
    if (!e.present()) continue;
    ::unlink(e.temp.c_str());
    gone.push_back(key);
  }
  std::sort(gone.begin(), gone.end());
  for (auto& [k, u] : units()) u->deferred = false;
  t.staged.clear();
  return gone;
}

std::vector<std::string> outputs_replacing_files() {
  std::vector<std::string> names;
  for (auto& [key, e] : table().staged) {
    if (replaces_existing(e.state)) names.push_back(key);
  }
  std::sort(names.begin(), names.end());
  return names;
}

bool output_replaces_file(const std::string& name) {
  Name n;
  if (resolve_name(name, n) != 0) return false;
  auto& staged = table().staged;
  auto it = staged.find(n.key);
  return it != staged.end() && replaces_existing(it->second.state);
}

std::vector<std::string> staged_outputs() {
  std::vector<std::string> names;
  for (auto& [key, e] : table().staged) {
    if (e.present()) names.push_back(key);
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<Leftover> take_leftovers() {
  std::vector<Leftover> r;
  r.swap(g_leftovers);
  return r;
}

int remove_file(const std::string& name_in) {
  Name n;
  if (int s = resolve_name(name_in, n)) return s;
  StopHold hold;
  UnitTable& t = table();
  auto it = t.staging ? t.staged.find(n.key) : t.staged.end();
  if (it != t.staged.end()) {
    if (!it->second.present()) return ENOENT;
    return delete_temporary(it->second, it->second.temp);
  }
  if (t.staging && t.inputs.count(n.key) != 0) return kIoInputFile;
  FileKind kind = FileKind::none;
  if (int s = raw_kind(n.path, kind)) return s;
  if (kind == FileKind::none) return ENOENT;
  if (int s = not_regular_status(kind)) return s;
  if (!t.staging) return ::unlink(n.path.c_str()) == 0 ? 0 : from_errno(errno);
  if (int s = replaceable(n.key)) return s;
  t.staged[n.key].state = State::removed;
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
    if (!it->second.present()) return 0;
    Staged& e = it->second;
    // The run's own version goes; what stood under the name before the run
    // stays set aside (or removed, when the run removed it).
    test_stop_step(false, false);
    const int s = ::unlink(e.temp.c_str()) == 0 ? 0 : from_errno(errno);
    e.state = dropped(e.state);
    test_stop_step(false, true);
    return s;
  }
  if (t.inputs.count(n.key) != 0) return kIoInputFile;
  FileKind kind = FileKind::none;
  if (int s = raw_kind(n.path, kind)) return s;
  if (kind == FileKind::none) return 0;
  if (int s = not_regular_status(kind)) return s;
  // Set aside to be replaced: the commit must be able to replace it.
  if (int s = replaceable(n.key)) return s;
  t.staged[n.key].state = State::set_aside;
  return 0;
}

bool earlier_file_stands(const std::string& name_in) {
  Name n;
  if (resolve_name(name_in, n) != 0) return false;
  FileKind kind = FileKind::none;
  return raw_kind(n.path, kind) == 0 && kind == FileKind::regular;
}

std::string actual_name(const std::string& name_in) {
  Name n;
  if (resolve_name(name_in, n) != 0) return std::string();
  UnitTable& t = table();
  if (!t.staging) return n.given;
  auto it = t.staged.find(n.key);
  if (it == t.staged.end()) return n.given;
  return it->second.present() ? it->second.temp : std::string();
}

}  // namespace novek::host
