// The staging of outputs: while a run works, every file it creates or
// writes lives under a temporary name beside its final one; the commit
// gives them their final names, a discard deletes them.
#include "host/staging.h"

#include "host/filelock.h"
#include "host/stops.h"
#include "host/unittable.h"

#include <algorithm>
#include <memory>
#include <new>
#include <optional>
#include <set>
#include <span>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <ctime>
#include <unistd.h>
#include <unordered_map>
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


// Whether the name still leads to the file open on fd.
bool still_named(const std::string& name, int fd) {
  struct stat a {}, b {};
  return ::fstat(fd, &a) == 0 && ::lstat(name.c_str(), &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Creates a fresh temporary for the final name KEY, locked (where the file
// system keeps locks) before its name leads to it (create_locked), so that
// no other run's sweep takes it for a leftover. A name that no longer
// leads to the file all the same is given up and the next one tried.
int create_temp(const std::string& key, int flags, std::string& temp, int& fd) {
  return free_name(key, kIncompleteTag, [&](const std::string& name) {
    bool no_locks = false;
    // A sweep that took the lock of a file made under its name before
    // its own lock was taken (create_locked) leaves the name to it.
    if (int s = create_locked(name, flags, fd, &no_locks)) return s == kIoLockedByOther ? EEXIST : s;
    if (no_locks || still_named(name, fd)) return 0;
    ::close(fd);
    fd = -1;
    return EEXIST;
  }, temp);
}

// Gives up the lock of a staged file's temporary, once it is gone or has
// its final name.
void release_hold(Staged& e) {
  if (e.hold < 0) return;
  ::close(e.hold);
  e.hold = -1;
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

// Deletes the run's temporary of a staged file in the run's view (its
// name only when NAMED: it still leads to the temporary).
int delete_temporary(Staged& e, const std::string& path, bool named = true) {
  test_stop_step(false, false);
  const int s = named && ::unlink(path.c_str()) != 0 ? from_errno(errno) : 0;
  if (e.temp == path) {
    e.state = deleted(e.state);
    release_hold(e);
  }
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

// kIoLockedByOther when another run holds the lock of the regular file at
// PATH (it is writing it), else 0; a file this user cannot open is taken
// for one no run holds.
int held_by_another_run(const std::string& path) {
  int fd;
  do {
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return 0;
  struct stat st {};
  int s = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) ? lock_descriptor(fd) : 0;
  if (s == kIoLockedByOther && written_in_this_run(st.st_dev, st.st_ino)) s = 0;
  ::close(fd);
  return s == kIoLockedByOther ? s : 0;
}

// Whether the commit can give the final name KEY a new file or remove the
// one there: 0, or why not. The folder takes the rename (write and search
// permission); what stands at the name is a regular file or nothing (a
// link put there counts as neither) that no other run is writing; in a
// folder with the sticky bit only the file's owner or the folder's may
// replace it; and the file can be kept under a second name until the
// commit is whole (a link, or else a copy, which needs it readable).
int replaceable(const std::string& key) {
  const std::string folder = folder_of(key);
  if (::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0) return from_errno(errno);
  struct stat st {};
  if (::lstat(key.c_str(), &st) != 0) return errno == ENOENT ? 0 : from_errno(errno);
  if (int s = name_status(st)) return s;
  if (int s = held_by_another_run(key)) return s;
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

// The process number in a name made for a final name with TAG (the final
// name's last part, TAG, the number, perhaps "-2", "-3", ... after it), and
// that last part (BASE); 0 when the entry is no such name.
long maker_of(const std::string& entry, const char* tag, std::string& base) {
  const size_t at = entry.rfind(tag);
  if (at == std::string::npos || at == 0) return 0;
  const std::string rest = entry.substr(at + std::char_traits<char>::length(tag));
  const size_t digits = rest.find_first_not_of("0123456789");
  const std::string number = rest.substr(0, digits);
  if (number.empty() || number.size() > 9 || number[0] == '0') return 0;
  if (digits != std::string::npos) {
    const std::string more = rest.substr(digits);
    if (more.size() < 2 || more[0] != '-' || more.find_first_not_of("0123456789", 1) != std::string::npos) return 0;
  }
  base = entry.substr(0, at);
  return std::stol(number);
}

// Whether a process of that number runs, as this process sees it.
bool still_runs(long pid) {
  return pid == static_cast<long>(::getpid()) || ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH;
}

// Whether the run that made the file at PATH still runs, told by the
// file's lock: held by another open, a run still writes it (running);
// free, its run has ended (ended); unknown where the file system keeps no
// locks or the file cannot be opened. With TAKE (a file the sweep is to
// delete), the lock is taken to be told, and on ended FD is left open on
// the file holding it, so that no run takes it while it is deleted; else
// (a file the sweep only names) it is only looked at, taking nothing, so
// that a run that is making the file, or locking it, is never kept from
// its lock; FD is left open on the file all the same. A file without
// permission bits is opened up to be looked at (OPENED_UP, open_for_sweep;
// close it with close_swept); one whose lock is free may be one a run is
// making under its name and has not locked yet: it is unknown, FD left
// open on it as on ended, and its number tells.
enum class Maker { running, ended, unknown };
Maker maker_state(const std::string& path, bool take, int& fd, bool& opened_up) {
  fd = -1;
  const int modes[] = {O_RDWR, O_RDONLY};
  for (const int mode : std::span(modes).subspan(take ? 0 : 1)) {
    fd = open_for_sweep(path, mode, opened_up);
    if (fd >= 0 || errno != EACCES) break;
  }
  if (fd < 0) return Maker::unknown;
  struct stat st {};
  bool no_locks = false;
  const int l = ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ? EINVAL
                : take                                        ? lock_descriptor(fd, &no_locks)
                                                              : lock_taken_elsewhere(fd, &no_locks);
  if (l == 0 && !no_locks) return opened_up || made_unjudged(st.st_mode) ? Maker::unknown : Maker::ended;
  close_swept(fd, opened_up);
  fd = -1;
  return l == kIoLockedByOther ? Maker::running : Maker::unknown;
}

// The program's notice of what a commit finds of a folder's lock.
CommitLockNotice g_commit_lock_notice = nullptr;

// Whether a run's commit is being made in FOLDER (ending in "/"): the lock
// of the commits there is held, looked at without taking it. The second
// names of that commit are made then, each locked once it exists. With
// WAIT, a commit found is waited for, saying so, until it has ended (a
// shared lock, taken once the commit's own is given up); a stop that comes
// meanwhile acts once the wait is over (a commit is short, and the run's
// own state may be one a stop must not cut into).
bool commit_under_way(const std::string& folder, bool wait = false) {
  const std::string path = folder + kCommitLockName;
  int fd;
  do {
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return false;
  struct stat st {};
  const bool held = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && lock_taken_elsewhere(fd) == kIoLockedByOther;
  if (held && wait) {
    if (g_commit_lock_notice != nullptr) g_commit_lock_notice(CommitLockNote::waiting, folder, std::string());
    wait_for_lock(fd);
  }
  ::close(fd);
  return held;
}

// replaceable, for a name the run opens, removes or sets aside: a file
// that another run's commit is naming (it holds the file's lock while the
// lock of the commits in the folder is held) is waited for, and the name
// judged again once that commit has ended.
int replaceable_once_named(const std::string& key) {
  for (int waits = 0;; ++waits) {
    const int s = replaceable(key);
    // Never on the error path (commit_when_kept), where the run may hold
    // the lock of the commits there itself.
    if (s != kIoLockedByOther || waits == 100 || table().commit_on_keep || !commit_under_way(folder_of(key), true))
      return s;
  }
}

// When the run began to stage its outputs, on the clock that stamps the
// files' status changes.
timespec g_staging_began {};

// Whether the instant T is after the run began to stage its outputs.
bool after_run_began(const statx_timestamp& t) {
  const timespec& b = g_staging_began;
  return t.tv_sec > b.tv_sec || (t.tv_sec == b.tv_sec && static_cast<long>(t.tv_nsec) > b.tv_nsec);
}

// What stood under each final name when the run first looked at it (to
// write, replace or remove it): a regular file (its device and inode
// numbers, and when it was made where the system tells) or none; or, once
// the run has given the name a file of its own, that file. LATE: the file
// was made after the run began (where the system does not tell when a
// file was made: its status changed after then), so that another run may
// have given it the name after this one began, before this first look.
struct FirstSeen {
  bool file = false;
  dev_t dev = 0;
  ino_t ino = 0;
  bool ours = false;
  bool born_known = false;
  statx_timestamp born {};
  bool late = false;
  bool other_kind = false;  // something else than a regular file
};
std::unordered_map<std::string, FirstSeen> g_first_seen;

// What stands under the final name KEY, as FirstSeen notes it.
FirstSeen standing(const std::string& key, bool ours) {
  struct statx sx {};
  FirstSeen f;
  if (::statx(AT_FDCWD, key.c_str(), AT_SYMLINK_NOFOLLOW, STATX_BASIC_STATS | STATX_BTIME, &sx) != 0) return f;
  if (!S_ISREG(sx.stx_mode)) {
    f.other_kind = true;
    return f;
  }
  f.file = true;
  f.dev = makedev(sx.stx_dev_major, sx.stx_dev_minor);
  f.ino = sx.stx_ino;
  f.ours = ours;
  f.born_known = (sx.stx_mask & STATX_BTIME) != 0;
  f.born = sx.stx_btime;
  f.late = after_run_began(f.born_known ? sx.stx_btime : sx.stx_ctime);
  return f;
}

// Whether A and B are one file: its device and inode numbers, and when it
// was made where the system tells (a number freed and given to a new file
// is not the file that had it).
bool same_file(const FirstSeen& a, const FirstSeen& b) {
  return a.file && b.file && a.dev == b.dev && a.ino == b.ino &&
         (!a.born_known || !b.born_known || (a.born.tv_sec == b.born.tv_sec && a.born.tv_nsec == b.born.tv_nsec));
}

void first_look(const std::string& key) {
  if (g_first_seen.count(key) == 0) g_first_seen[key] = standing(key, false);
}

// Whether the file under the final name KEY was given that name after the
// run began (by another run's commit or keeping of its files, say):
// another than the one the run first found there, or the one it found, if
// that was made after the run began (LATE). The file the run first found
// is never taken for one given the name meanwhile, whatever its status
// has become since (a user's touch, chmod or added link changes it).
// Nothing under the name is not.
bool named_since_run_began(const std::string& key) {
  const FirstSeen now = standing(key, false);
  if (!now.file) return now.other_kind;
  const auto f = g_first_seen.find(key);
  if (f == g_first_seen.end()) return now.late;
  if (!same_file(f->second, now)) return true;
  return !f->second.ours && f->second.late;
}

// What runs that have ended left beside final names, found by this run.
std::vector<Leftover> g_leftovers;
std::unordered_set<std::string> g_swept;          // final names
std::unordered_set<std::string> g_swept_folders;  // folders looked through whole

// A file a sweep looks at: an incomplete file, or the second name of an
// earlier file, with the number of the process that made it and the last
// part of the final name it was made for.
struct Found {
  std::string entry, made_for;
  long pid = 0;
  bool incomplete = false;
};

// Whether the last part of a final name is one of the program's scratch
// names, which no user file has: the temporary names of the working
// folder ("wqxx1.el2", ...) and those made with the process number of the
// run that made them ("wqxx1_4711.e2k", "WQXX1_4711.ud3"), which no later
// run writes again.
bool scratch_name(const std::string& base, long pid) {
  return base.compare(0, 3, "wqx") == 0 || base.find("_" + std::to_string(pid)) != std::string::npos;
}

// Before the run first writes the final name KEY: deletes the incomplete
// files that runs which have ended left under it, and notes them and the
// copies of earlier files such runs kept (which are left). The first time
// in a folder the incomplete files of the program's scratch names there
// go too, whatever name the run writes. Whether a run has ended is told by
// the file's lock, whatever its number says (a run in another PID
// namespace or on another host may have the same number, or one this
// process sees as gone); only where the lock cannot tell (a file system
// without locks, a file this user cannot open), by the number, as the
// process table of this system sees it.
void sweep_leftovers(const std::string& key) {
  if (!g_swept.insert(key).second) return;
  const std::string folder = folder_of(key);
  const std::string base = key.substr(key.find_last_of('/') + 1);
  const bool whole = g_swept_folders.insert(folder).second;
  DIR* d = ::opendir(folder.c_str());
  if (d == nullptr) return;
  std::vector<Found> found;
  while (const dirent* e = ::readdir(d)) {
    Found f;
    f.entry = e->d_name;
    if ((f.pid = maker_of(f.entry, kIncompleteTag, f.made_for)) != 0) {
      f.incomplete = true;
      if (f.made_for == base || (whole && scratch_name(f.made_for, f.pid))) found.push_back(f);
    } else if ((f.pid = maker_of(f.entry, kPreviousTag, f.made_for)) != 0 && f.made_for == base) {
      found.push_back(f);
    }
  }
  ::closedir(d);
  std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) { return a.entry < b.entry; });
  for (const Found& f : found) {
    const std::string path = folder + f.entry;
    int fd = -1;
    bool opened_up = false;
    Maker m = maker_state(path, f.incomplete, fd, opened_up);
    test_stop_sweep();
    if (m == Maker::unknown) m = still_runs(f.pid) ? Maker::running : Maker::ended;
    // A second name made while another run's commit is under way in the
    // folder may be one of that commit's that is not locked yet: a later
    // run judges it.
    if (m == Maker::ended && !f.incomplete && commit_under_way(folder)) m = Maker::running;
    struct stat st {};
    bool gone = m == Maker::ended && ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
                (fd < 0 || still_named(path, fd));
    // Another user's file is never deleted, even where this user (root)
    // may: nothing tells that this program made it.
    if (gone && f.incomplete) gone = st.st_uid == ::geteuid() && ::unlink(path.c_str()) == 0;
    if (fd >= 0) close_swept(fd, opened_up);
    if (gone) g_leftovers.push_back(Leftover{path, folder + f.made_for, f.incomplete});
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
  int hold = -1;       // a descriptor of it that holds its lock, or -1
};

// The earlier file's second name goes (deleted, or put back under its own
// name by the caller), and with it its lock.
void drop_backup(Step& p, bool unlink) {
  if (unlink && !p.backup.empty()) ::unlink(p.backup.c_str());
  p.backup.clear();
  if (p.hold >= 0) ::close(p.hold);
  p.hold = -1;
}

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

// What hold_file found of the lock of a file a step replaces or removes.
enum class Hold {
  held,        // FD holds its lock, or this run's own units on the file do (FD open on it all the same)
  unlockable,  // nothing locks it: this user may open it in neither mode, or the file system keeps no locks (FD -1)
  writer,      // another run holds its lock to write it (FD -1)
  failed,      // it could not be opened or is no regular file (STATUS says why; FD -1)
};

// Takes the lock of the regular file at PATH for a step, FD left open on
// it: an exclusive lock where this user may write the file and no other
// open holds one, else a shared one (which runs reading the file leave
// free, and a run writing it does not).
Hold hold_file(const std::string& path, int& fd, int& status) {
  fd = -1;
  status = 0;
  bool opened = false;
  for (const int mode : {O_RDWR, O_RDONLY}) {
    do {
      fd = ::open(path.c_str(), mode | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
      if (errno == EACCES) continue;
      status = from_errno(errno);
      return Hold::failed;
    }
    opened = true;
    struct stat st {};
    bool no_locks = false;
    int l = ::fstat(fd, &st) != 0 ? from_errno(errno) : name_status(st);
    if (l == 0) l = lock_descriptor(fd, &no_locks);
    if (l == 0 && !no_locks) return Hold::held;
    if (mode == O_RDONLY && l == kIoLockedByOther && written_in_this_run(st.st_dev, st.st_ino)) return Hold::held;
    ::close(fd);
    fd = -1;
    if (l == 0) return Hold::unlockable;
    if (l != kIoLockedByOther) {
      status = l;
      return Hold::failed;
    }
  }
  return opened ? Hold::writer : Hold::unlockable;
}

// Gives the earlier file of a step its second name, a link, or where the
// system makes none, a copy; the file itself stays under its name. The
// second name is locked by this run from the instant it exists, so that
// another run's sweep tells it from one a run stopped during its commit
// left: the earlier file is locked before it is linked (the lock is the
// file's, whichever of its names it was taken by), a copy before its name
// leads to it (create_locked). A lock another run holds on the earlier file to write it fails the
// step: that run is writing the file. What was linked must be the regular
// file locked.
int back_up(Step& p, bool counted) {
  for (int tries = 0; tries < 100; ++tries) {
    if (!there(p.key)) return 0;
    int status = 0;
    switch (hold_file(p.key, p.hold, status)) {
      case Hold::held:
      case Hold::unlockable: break;
      case Hold::writer: return kIoLockedByOther;
      case Hold::failed:
        if (!there(p.key)) return 0;
        return status;
    }
    std::string name;
    bool linked = false;
    bool moved = false;  // another file was put under the final name meanwhile
    const int s = free_name(p.key, kPreviousTag, [&](const std::string& n) {
      linked = !test_fail_link() ? ::link(p.key.c_str(), n.c_str()) == 0 : (errno = EPERM, false);
      if (linked) {
        // The tests' stop within the step: the instant the link exists.
        if (counted) test_stop_middle();
        struct stat st {}, held {};
        const int k = ::lstat(n.c_str(), &st) != 0 ? from_errno(errno) : name_status(st);
        moved = k == 0 && p.hold >= 0 &&
                (::fstat(p.hold, &held) != 0 || held.st_dev != st.st_dev || held.st_ino != st.st_ino);
        if (k != 0 || moved) ::unlink(n.c_str());
        return k;
      }
      if (errno == EEXIST) return EEXIST;
      // A copy is a file of its own, locked on the descriptor that made it.
      if (p.hold >= 0) ::close(p.hold);
      p.hold = -1;
      int fd = -1;
      bool no_locks = false;
      if (int o = create_locked(n, O_RDWR | O_CLOEXEC, fd, &no_locks)) return o;
      int c = copy_into(p.key, fd);
      if (c == 0 && !no_locks && (p.hold = ::fcntl(fd, F_DUPFD_CLOEXEC, 0)) < 0) c = from_errno(errno);
      // Every close reports what could not be written.
      if (c == 0) {
        c = ::close(fd) != 0 ? from_errno(errno) : 0;
        fd = -1;
        if (c == 0) return 0;
      }
      // A copy that failed goes while it is still locked (by its own open,
      // or once that is closed by the duplicate), and only while its name
      // leads to it.
      const int locked = fd >= 0 ? fd : p.hold;
      if (locked < 0 || still_named(n, locked)) ::unlink(n.c_str());
      if (fd >= 0) ::close(fd);
      return c;
    }, name);
    if (s == 0 && !moved) {
      p.backup = name;
      // The tests' stop within the step: the copy just made.
      if (counted && !linked) test_stop_middle();
      return 0;
    }
    drop_backup(p, false);
    if (s != 0) return s;
  }
  return from_errno(EAGAIN);  // the final name keeps changing
}

// Makes the step; on failure nothing of it is left done. What stands at the
// final name is looked at again first: a name that is no longer a regular
// file or nothing, or a file another run is writing, fails the step. FIRST,
// when given, is done first within the step (the commit's locks taken).
// COUNTED: a step of the tests' stops (and, with FAILABLE, of their
// failures).
int make_step(Step& p, bool counted, const std::function<int()>& first = nullptr, bool failable = true) {
  if (counted) test_stop_step(true, false);
  int s = first ? first() : 0;
  if (s != 0) {
  } else if (counted && failable && test_fail_step()) {
    s = EIO;
  } else if ((s = not_replaceable(p.key)) == 0 && (s = held_by_another_run(p.key)) == 0 && (s = back_up(p, counted)) == 0) {
    if (counted && p.backup.empty()) test_stop_middle();
    if (p.entry->present()) {
      if (::rename(p.entry->temp.c_str(), p.key.c_str()) != 0) {
        s = from_errno(errno);
        drop_backup(p, true);
      }
    } else if (!p.backup.empty() && ::unlink(p.key.c_str()) != 0) {
      // A removal: the earlier file goes from its name, and stays under its
      // second name until the commit is whole.
      s = from_errno(errno);
      drop_backup(p, true);
    }
  }
  if (counted) test_stop_step(true, true);
  return s;
}

// Takes a step back after a later one failed: the earlier file under its
// name again, a new file gone from the final name.
void undo_step(Step& p) {
  if (!p.backup.empty()) {
    ::rename(p.backup.c_str(), p.key.c_str());
  } else if (p.entry->present()) {
    ::unlink(p.key.c_str());
  }
  drop_backup(p, false);
}

// The lock of the commits in a folder (the file kCommitLockName there),
// taken just before the first step of a commit whose outputs are in that
// folder and held until its end, so that the commits of all runs there
// take turns, whoever runs them: one that finds it held says so and waits
// until the other has ended. The file is made open to every user
// (whatever the umask), so that every run that may write the folder can
// take the lock; one of this user's found narrower is opened up, even one
// this user may not write or open. The file goes when the commit ends; one
// that a run killed during its commit left is free, and the next commit
// there takes it and deletes it. Where it cannot be taken (a file of a
// user's stands under its name, this user may open another user's in
// neither mode, or the file system keeps no locks) the commit goes on
// without it, saying so; where this user may only read another user's, a
// shared lock, which takes turns with every run that may write it, saying
// so too.
class CommitLocks {
 public:
  // A folder, by its device and inode numbers.
  using Folder = std::pair<dev_t, ino_t>;

  // Takes the locks of the folders of the steps' final names, in the order
  // of the folders' device and inode numbers, whatever their names: two
  // runs never wait for each other in turn. With STOPPABLE, a stop that
  // comes while it waits ends the run (the stop signals are let through for
  // the wait only). With COVERED, the folders in it are left out (their
  // locks are held already) and those looked at here are added to it.
  CommitLocks(const std::vector<Step>& steps, bool stoppable, std::set<Folder>* covered = nullptr)
      : stoppable_(stoppable) {
    std::vector<std::pair<Folder, std::string>> folders;
    for (const Step& p : steps) {
      const std::string folder = folder_of(p.key);
      struct stat st {};
      if (::stat(folder.c_str(), &st) == 0) folders.push_back({{st.st_dev, st.st_ino}, folder});
    }
    std::sort(folders.begin(), folders.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t k = 0; k < folders.size(); ++k) {
      if (k > 0 && folders[k].first == folders[k - 1].first) continue;
      if (covered != nullptr && !covered->insert(folders[k].first).second) continue;
      std::string folder = folders[k].second;
      if (folder.back() != '/') folder += '/';
      const std::string path = folder + kCommitLockName;
      take(folder, path);
    }
  }
  ~CommitLocks() {
    for (auto it = held_.rbegin(); it != held_.rend(); ++it) {
      // Deleted while its lock is held: a run waiting for it then finds it
      // no longer under its name, and makes the file anew. One held shared
      // stays, since other runs may hold it so too.
      if (it->exclusive) delete_file_at_stop(it->path, false);
      if (it->exclusive && still_named(it->path, it->fd)) ::unlink(it->path.c_str());
      ::close(it->fd);
    }
  }
  CommitLocks(const CommitLocks&) = delete;
  CommitLocks& operator=(const CommitLocks&) = delete;

 private:
  static void note(CommitLockNote what, const std::string& folder, const std::string& reason = std::string()) {
    if (g_commit_lock_notice != nullptr) g_commit_lock_notice(what, folder, reason);
  }

  static int open_lock_file(const std::string& path, int flags) {
    int fd;
    do {
      fd = ::open(path.c_str(), flags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW, 0666);
    } while (fd < 0 && errno == EINTR);
    return fd;
  }

  static std::string not_ours() {
    return std::string("the name ") + kCommitLockName +
           " there holds something other than the empty file this program makes: it is left as it is";
  }

  // Why the lock file PATH could not be opened (errno E).
  static std::string why_not_opened(const std::string& path, int e) {
    struct stat st {};
    if (e == EACCES) return std::string("this user may not open the file ") + kCommitLockName + " there";
    if (::lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return not_ours();
    return io_message(from_errno(e));
  }

  // Opens up to every user the lock file PATH where it is one of this
  // user's that this user may not write (its mode narrowed by hand, or
  // made so by an earlier version): the empty file of one name this
  // program makes, and only that file, found by its open and changed
  // through it (through the system's name of the open where this user may
  // not even read it). Whether that was done.
  static bool open_up(const std::string& path) {
    int fd = open_lock_file(path, O_RDONLY);
    const bool readable = fd >= 0;
    if (!readable && errno == EACCES) {
      do {
        fd = ::open(path.c_str(), O_PATH | O_CLOEXEC | O_NOFOLLOW);
      } while (fd < 0 && errno == EINTR);
    }
    if (fd < 0) return false;
    struct stat st {};
    bool done = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() && st.st_size == 0 &&
                st.st_nlink == 1;
    if (done) {
      done = readable ? ::fchmod(fd, 0666) == 0
                      : ::chmod(("/proc/self/fd/" + std::to_string(fd)).c_str(), 0666) == 0;
    }
    ::close(fd);
    return done;
  }

  // Takes the lock of the lock file PATH of FOLDER (held_ then has it).
  void take(const std::string& folder, const std::string& path) {
    bool told_wait = false;
    bool tried_open_up = false;
    for (int tries = 0; tries < 100; ++tries) {
      bool read_only = false;
      int fd = open_lock_file(path, O_RDWR | O_CREAT | O_EXCL);
      if (fd >= 0) {
        // Open to every user whatever the umask: every run that may write
        // the folder takes its turn.
        ::fchmod(fd, 0666);
      } else if (errno == EEXIST) {
        fd = open_lock_file(path, O_RDWR);
        if (fd < 0 && errno == ENOENT) continue;  // deleted meanwhile: made anew
        // This user's, that it may not write: opened up (once), then opened
        // again, so that this user's runs take turns as every other's.
        if (fd < 0 && errno == EACCES && !tried_open_up) {
          tried_open_up = true;
          if (open_up(path)) continue;
          errno = EACCES;
        }
        if (fd < 0 && errno == EACCES) {
          // Another user's, that this user may not write: a shared lock,
          // which keeps out (and waits for) every run that holds it to
          // write it.
          fd = open_lock_file(path, O_RDONLY);
          if (fd < 0 && errno == ENOENT) continue;
          read_only = fd >= 0;
          if (fd < 0) errno = EACCES;
        }
      }
      if (fd < 0) {
        note(CommitLockNote::not_taken, folder, why_not_opened(path, errno));
        return;
      }
      struct stat st {};
      // The lock file is empty and has one name; a file of a user's that
      // stands there is left alone, and the commit goes on without it.
      if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size != 0 || st.st_nlink != 1) {
        ::close(fd);
        note(CommitLockNote::not_taken, folder, not_ours());
        return;
      }
      if (!read_only && st.st_uid == ::geteuid() && (st.st_mode & 0666) != 0666) ::fchmod(fd, 0666);
      bool no_locks = false;
      int l = lock_descriptor(fd, &no_locks);
      if (l == kIoLockedByOther) {
        if (!told_wait) note(CommitLockNote::waiting, folder);
        told_wait = true;
        l = stoppable_ ? wait_open_to_stops(wait_for_lock, fd, &no_locks) : wait_for_lock(fd, &no_locks);
      }
      if (l != 0 || no_locks) {
        if (no_locks && !read_only && still_named(path, fd)) ::unlink(path.c_str());
        ::close(fd);
        note(CommitLockNote::not_taken, folder, no_locks ? "the file system keeps no locks" : io_message(l));
        return;
      }
      if (still_named(path, fd)) {
        if (read_only) note(CommitLockNote::read_only, folder);
        held_.push_back(Held{path, fd, !read_only});
        // A stop while a later folder's lock is waited for deletes it, as
        // the commit's end would: no file of the run's is left.
        if (!read_only) delete_file_at_stop(path, true);
        return;
      }
      ::close(fd);  // deleted by the commit that held it: made anew
    }
    note(CommitLockNote::not_taken, folder, std::string("the file ") + kCommitLockName + " there keeps changing");
  }

  struct Held {
    std::string path;
    int fd;
    bool exclusive;
  };
  bool stoppable_;
  std::vector<Held> held_;
};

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
// A committed file is complete: its lock goes too, so that a later run may
// replace it while this one ends.
void settle_units(const std::string& key) {
  g_first_seen[key] = standing(key, true);
  if (auto e = table().staged.find(key); e != table().staged.end()) {
    if (e->second.hold >= 0) unlock_descriptor(e->second.hold);
    release_hold(e->second);
  }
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
    first_look(key);
    if (int s = replaceable_once_named(key)) return s;
    sweep_leftovers(key);
    std::string temp;
    int fd = -1;
    if (int s = create_temp(key, O_CLOEXEC | O_RDWR, temp, fd)) {
      table().failed = temp;
      return s;
    }
    if (!create) {
      if (int s = copy_into(path, fd)) {
        ::close(fd);
        ::unlink(temp.c_str());
        return s;
      }
    }
    Staged& e = table().staged[key];
    so.before = e.state;
    release_hold(e);
    e.hold = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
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
  release_hold(*so.entry);
  if (so.had_entry) {
    so.entry->state = so.before;
  } else {
    table().staged.erase(key);
  }
}

int internal::delete_closed(const std::string& key, bool staged, bool deferred,
                            const std::string& path, const struct stat* held) {
  UnitTable& t = table();
  auto e = t.staged.find(key);
  // The name goes only while it leads to the file the unit held: what
  // stands there otherwise is not the unit's.
  struct stat now {};
  const bool named = held == nullptr || (::lstat(path.c_str(), &now) == 0 && now.st_dev == held->st_dev &&
                                         now.st_ino == held->st_ino);
  if (staged && e != t.staged.end()) return delete_temporary(e->second, path, named);
  if (deferred && t.inputs.count(key) != 0) return kIoInputFile;
  if (deferred && t.staging) {
    // Removed in the run's view; the file goes at the commit.
    first_look(key);
    if (int s = replaceable(key)) return s;
    t.staged[key].state = State::removed;
    return 0;
  }
  if (!named) return 0;
  return ::unlink(path.c_str()) != 0 ? from_errno(errno) : 0;
}

namespace {

// The files an error path keeps (commit_when_kept) take their final names
// one at a time, in one turn of the commits of their folders: the first
// takes the locks of the folders of every output the run has staged (no
// file is staged on that path after it), and they are held until the
// keeping ends (commit_when_kept(false)) or the staged outputs left are
// discarded, at the latest until the program ends. So only that first
// wait, before any file of the run has its final name, is one a stop ends.
struct KeptCommits {
  std::set<CommitLocks::Folder> folders;  // the folders whose locks are held (or could not be)
  std::vector<std::unique_ptr<CommitLocks>> locks;
  bool named = false;  // a file kept has its final name
  void let_go() {
    StopHold hold;
    locks.clear();
    folders.clear();
  }
  ~KeptCommits() {
    hold_stop_signals();  // the program is ending
    locks.clear();
  }
};

KeptCommits& kept_commits() {
  static KeptCommits k;
  return k;
}

// Closes the units open on staged files (on the one of the final name
// ONLY, when given), whose temporaries are to go.
void close_staged_units(const std::string* only) {
  std::vector<int> open;
  for (auto& [k, u] : units()) {
    if (u->staged && (only == nullptr || u->key == *only)) open.push_back(k);
  }
  for (int k : open) {
    Unit& u = *units()[k];
    forget_stop_descriptor(u.fd);
    ::close(u.fd);
    units().erase(k);
  }
}

}  // namespace

bool is_commit_lock_name(std::string_view name) {
  const size_t slash = name.find_last_of('/');
  return name.substr(slash == std::string_view::npos ? 0 : slash + 1) == kCommitLockName;
}

void stage_outputs(bool on) {
  if (on && !table().staging) {
    ::clock_gettime(CLOCK_REALTIME, &g_staging_began);
    g_first_seen.clear();
  }
  table().staging = on;
}

bool outputs_staged() { return table().staging; }

void commit_when_kept(bool on) {
  if (on) hold_stop_signals();
  table().commit_on_keep = on;
  if (!on) {
    kept_commits().let_go();
    kept_commits().named = false;
  }
}

bool commit_when_kept() { return table().commit_on_keep; }

void set_commit_lock_notice(CommitLockNotice notice) { g_commit_lock_notice = notice; }

int commit_outputs(std::string* failed) {
  // Held for good: once a file has its final name the run has completed.
  // Only the wait for another run's commit, before the first step, lets a
  // stop through, unless the stop signals were held already.
  const bool stoppable = !stops_held();
  hold_stop_signals();
  UnitTable& t = table();
  std::vector<Step> steps = plan(t);
  // Everything that can be known to fail is looked at before the first
  // rename; a step that fails all the same has the steps before it taken
  // back, so that the outputs are all new or none.
  std::string where;
  int s = flush_staged(nullptr, &where);
  const auto check_all = [&] {
    int c = 0;
    for (const Step& p : steps) {
      if ((c = check_step(p)) != 0) {
        where = p.key;
        break;
      }
    }
    return c;
  };
  // From just before the first step to the end no other run's commit in
  // these folders, and only then are the names looked at: a file another
  // run's commit is giving its name is waited for, not taken for one that
  // run is writing.
  std::optional<CommitLocks> locks;
  const auto take_locks = [&] {
    locks.emplace(steps, stoppable);
    return check_all();
  };
  size_t made = 0;
  while (s == 0 && made < steps.size()) {
    s = make_step(steps[made], true, made == 0 ? std::function<int()>(take_locks) : nullptr);
    if (s == 0) {
      ++made;
    } else if (where.empty()) {
      where = steps[made].key;
    }
  }
  if (s != 0) {
    if (failed != nullptr) *failed = where;
    while (made > 0) undo_step(steps[--made]);
    discard_outputs();
    return s;
  }
  for (Step& p : steps) {
    drop_backup(p, true);
    settle_units(p.key);
  }
  t.staged.clear();
  return 0;
}

int commit_output(const std::string& name, std::string* deleted_temp) {
  UnitTable& t = table();
  KeptCommits& kept = kept_commits();
  const bool stoppable = !stops_held() || (t.commit_on_keep && !kept.named);
  StopHold hold;
  Name n;
  if (resolve_name(name, n) != 0) return 0;
  auto it = t.staged.find(n.key);
  if (it == t.staged.end()) return 0;
  Step p;
  p.key = it->first;
  p.entry = &it->second;
  if (has_step(p.entry->state)) {
    int s = flush_staged(&p.key);
    std::optional<CommitLocks> locks;
    if (s == 0 && t.commit_on_keep) {
      // A file kept is a step of the tests' stops as a commit's is, the
      // locks taken within the first one, after its point, and the name
      // looked at once they are held: what another run's commit is naming
      // is waited for. A file another run gave the name after this run
      // began stays, and the run's own goes.
      bool named_meanwhile = false;
      s = make_step(p, true, [&] {
        kept.locks.push_back(std::make_unique<CommitLocks>(plan(t), stoppable, &kept.folders));
        int c = check_step(p);
        if (c == 0 && named_since_run_began(p.key)) {
          named_meanwhile = true;
          c = kIoNamedMeanwhile;
        }
        return c;
      }, false);
      if (named_meanwhile) {
        if (deleted_temp != nullptr) *deleted_temp = p.entry->temp;
        close_staged_units(&p.key);
        ::unlink(p.entry->temp.c_str());
        release_hold(*p.entry);
        t.staged.erase(it);
        return s;
      }
    } else if (s == 0) {
      locks.emplace(std::vector<Step>{p}, stoppable);
      s = check_step(p);
      if (s == 0) s = make_step(p, false);
    }
    // Not committed, the file stays staged: the run's end deletes it with
    // its other outputs.
    if (s != 0) return s;
    if (t.commit_on_keep) kept.named = true;
    drop_backup(p, true);
    settle_units(p.key);
  }
  t.staged.erase(it);
  return 0;
}

std::vector<std::string> discard_outputs() {
  StopHold hold;
  kept_commits().let_go();
  UnitTable& t = table();
  close_staged_units(nullptr);
  std::vector<std::string> gone;
  for (auto& [key, e] : t.staged) {
    if (e.present()) {
      ::unlink(e.temp.c_str());
      gone.push_back(key);
    }
    release_hold(e);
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
  first_look(n.key);
  if (int s = replaceable_once_named(n.key)) return s;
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
    release_hold(e);
    test_stop_step(false, true);
    return s;
  }
  if (t.inputs.count(n.key) != 0) return kIoInputFile;
  FileKind kind = FileKind::none;
  if (int s = raw_kind(n.path, kind)) return s;
  if (kind == FileKind::none) return 0;
  if (int s = not_regular_status(kind)) return s;
  // Set aside to be replaced: the commit must be able to replace it.
  first_look(n.key);
  if (int s = replaceable_once_named(n.key)) return s;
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
