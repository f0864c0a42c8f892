// The table of connected units and of the run's staged files, shared by
// the three parts of the file layer: the units and their records
// (hostfile.cpp), the staging and commit of outputs (staging.cpp) and the
// stops from outside (stops.cpp, with the tests' stop in teststop.cpp).
// Internal to the host library.
#pragma once

#include "host/hostfile.h"
#include "host/recorddigest.h"

#include <csignal>
#include <cstdint>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>
#include <unordered_map>
#include <unordered_set>

namespace novek::host::internal {

// An I/O status for the system's errno value.
int from_errno(int e);

// The name without its trailing blanks.
std::string trim_name(const std::string& name);
// The name made absolute from the working directory (no link followed).
std::string absolute_name(const std::string& name);
// An absolute name with its folder part resolved by the file system (every
// link and "." or ".." in it taken as the system takes them, never by the
// text), followed by its last part as it stands; a name that ends in a
// slash, "." or ".." is resolved whole. A folder the system cannot reach
// leaves the name as it stands. ELOOP for links round in a circle.
int resolve_folder(const std::string& absolute, std::string& path);

// A name as the file layer works on it.
struct Name {
  std::string given;  // without trailing blanks, as given
  // The file itself as the system is given it: the key, or, where the key
  // is longer than the system takes a name and the name as given is not,
  // the name as given (with the links of its last part followed from
  // there), which leads to the same file.
  std::string path;
  // Absolute, folders resolved and every link of its last part followed:
  // the file's full name, in messages, the key of the staged-file table and
  // of every comparison of files.
  std::string key;
};
// Resolves a name through the file system: kIoBlankName for a blank one,
// kIoNulInName for one that holds a NUL byte, ELOOP for links that lead
// round in a circle (or too many), another status when a link cannot be
// read. A name that leads to nothing (a missing file, a link to a missing
// file) resolves to the file that would be created.
int resolve_name(const std::string& name, Name& n);

// The kind of the file at a resolved path (stat, following links).
int raw_kind(const std::string& path, FileKind& kind);

// The kind of a file from its mode; anything but a regular file, a
// character device, a directory, a FIFO or a socket counts as a block
// device (none of them is ever opened).
FileKind kind_of_mode(mode_t mode);

// The status a file of that kind is refused with where the program would
// read, write, replace or remove a regular file: 0 for a regular file and
// for none, kIoDeviceFile for a character device, EISDIR for a directory,
// kIoNotRegularFile for the rest.
int not_regular_status(FileKind kind);

enum class Mode { idle, reading, writing };

// The run's lock of a file that two or more units write under its own
// name: a duplicate of the descriptor of the unit that took it, shared by
// every unit that writes the file and closed with the last of them, so
// that the file stays the run's while any of them is open.
struct SharedLock {
  explicit SharedLock(int d) : fd(d) {}
  ~SharedLock();
  SharedLock(const SharedLock&) = delete;
  SharedLock& operator=(const SharedLock&) = delete;
  int fd;
};

struct Unit {
  int fd = -1;
  std::string path;       // the name opened: Name::path, or the temporary
  std::string full_name;  // the name as given, made absolute with its folder resolved, for reports
  Form form = Form::text;
  Access access = Access::sequential;
  bool read_only = false;
  int32_t recl = 0;
  dev_t dev = 0;
  ino_t ino = 0;
  // A character device, written in place; stream: one that cannot be
  // positioned (a terminal), written with plain writes.
  bool device = false;
  bool stream = false;
  // The open created the file (under its own name or as a temporary).
  bool created = false;
  // The unit writes the file under its own name and holds the run's lock
  // of it (filelock.h): on its own descriptor, or, once another unit of the
  // run writes the file too, the lock they share. False for a file system
  // that keeps no locks.
  bool locked = false;
  std::shared_ptr<SharedLock> lock;

  // Buffer of the sequential stream. Reading: bytes [boff, boff + blen) of
  // the file. Writing: bytes pending for [boff, boff + blen). A megabyte
  // taken at the first use (buf), or, for a file written a line at a time
  // (line_flushed), the small spare one, which needs no allocation.
  std::unique_ptr<unsigned char[]> buf;
  unsigned char spare[4096];
  unsigned char* bytes() { return buf ? buf.get() : spare; }
  int64_t boff = 0;
  size_t blen = 0;
  Mode mode = Mode::idle;
  int64_t pos = 0;   // logical position
  int64_t size = 0;  // file size, pending bytes included
  int64_t start = 0; // first position after the marker byte
  bool escaped = false;

  // Record being read.
  bool in_read = false;
  int64_t rec_left = 0;     // data bytes left (length-framed)
  int rec_trailer = 0;      // trailer bytes (length-framed)
  bool rec_ended = false;   // terminator met (escaped)
  // Record being written.
  bool in_write = false;
  bool reserved = false;    // prefix reserved, to be filled in
  int64_t prefix_pos = 0;
  int prefix_bytes = 0;
  int64_t rec_written = 0;
  int64_t rec_declared = -1;

  // Staged outputs: the final name (normalised) of a file opened under its
  // temporary name (staged), or of a file the run did not write opened
  // under its own name while staging was on (removal deferred).
  std::string key;
  bool staged = false;
  bool deferred = false;
  // A text file written under its own name at once (the LOG and Report
  // files): each line goes to the file as soon as it is complete, so that
  // the file can be followed while the run works and holds everything up
  // to a stop from outside.
  bool line_flushed = false;

  // The digest of the records written from a position on (take_write_digest).
  bool digesting = false;
  bool digest_broken = false;  // a record was written elsewhere than after the last one
  int64_t digest_from = 0;
  int64_t digest_next = 0;     // where the next record digested must begin
  RecordDigest digest;
};

// What the run has made of a final name while outputs are staged, and so
// what the commit does there. A file that stood under the name is deleted
// by the commit only when the run removed it, and replaced only by a
// temporary that is there at the commit: a file the run created anew over
// it (set aside, staging.h) and deleted again leaves it as it was.
enum class StagedState {
  none,          // made and deleted again by the run, nothing stood there: nothing to do
  created,       // the temporary is a new file where nothing stood: it takes the name
  copied,        // the temporary is the run's copy of the file that stood there: it replaces that file
  over_kept,     // the temporary is a new file over the file that stood there, set aside: it replaces it
  over_removed,  // the temporary is a new file over a file the run removed: it replaces it
  set_aside,     // the file that stood there is out of the run's view and stays as it was
  removed,       // the run removed the file that stood there: the commit deletes it
};

// A file of the run's view while outputs are staged, by final name.
struct Staged {
  std::string temp;  // temporary name; empty for a removal only
  StagedState state = StagedState::none;
  // A descriptor of the temporary that holds its lock (filelock.h) while
  // it exists, whether a unit is open on it or not; -1 for none.
  int hold = -1;
  // The temporary exists: the file exists in the run's view.
  bool present() const {
    return state == StagedState::created || state == StagedState::copied || state == StagedState::over_kept ||
           state == StagedState::over_removed;
  }
};

// Whether this run holds the lock of the file of that device and inode:
// a unit of the run writes it, or it is a staged temporary. A unit that
// only reads the file holds no lock, and so does not count.
bool written_in_this_run(dev_t dev, ino_t ino);

int finish_write(Unit& u);
int flush(Unit& u);

// The connected units. Whatever way the program ends, pending data reach
// the files: the table writes them out when it goes at the exit.
// Temporaries never committed are deleted then too: the run did not end
// as it should.
struct UnitTable {
  std::unordered_map<int, std::unique_ptr<Unit>> map;
  std::unordered_map<std::string, Staged> staged;
  std::unordered_set<std::string> inputs;  // files read under their own names while staging
  // For each of those inputs, a descriptor on the file first read under
  // the name: every later opening of the name reads that same file, even
  // when another file has been put under the name since, so that a run
  // reads one version of each input.
  std::unordered_map<std::string, int> input_fds;
  bool staging = false;
  bool commit_on_keep = false;
  std::string failed;  // failed_name(): the name the last open or query of a name worked on
  ~UnitTable();
};

UnitTable& table();
std::unordered_map<int, std::unique_ptr<Unit>>& units();
Unit* find(int unit);

// ---- staging.cpp: the staged side of opening and closing

// Where the bytes of an open go while outputs are staged.
struct StagedOpen {
  std::string target;      // the name to open
  int fd = -1;             // the new temporary, already open; -1 to open target
  bool staged = false;     // target is the run's temporary for the file
  bool deferred = false;   // a file the run did not write, opened to be read
  bool fresh = false;      // this open made the temporary
  bool had_entry = false;  // the file was in the run's view before
  StagedState before = StagedState::none;  // its state then
  Staged* entry = nullptr;
};

// For an open of NAME (key KEY) while staging: ENTRY is the file's entry in
// the run's view (or null). A file created or written gets a temporary (a
// copy of the file when it is not created), and CREATE turns false since
// the temporary exists; a file opened only to be read is reached under its
// own name. Refused when the commit could not replace what stands under
// the final name.
int stage_open(const std::string& name, const std::string& key, bool read_only, bool& create, Staged* entry,
               StagedOpen& so);
// Undoes what stage_open did for an open that failed after it.
void unstage_open(const std::string& key, const StagedOpen& so);
// Deletes the file of a unit closed with delete, in the run's view: a
// staged temporary at once, a file the run did not write at the commit,
// an input never; its name only while it leads to HELD (when given), the
// file the unit held.
int delete_closed(const std::string& key, bool staged, bool deferred, const std::string& path,
                  const struct stat* held = nullptr);

// ---- stops.cpp

// The stop signals.
sigset_t stop_signal_set();
const char* signal_name(int sig);
// The unit on descriptor fd is closing: the stop handler forgets it.
void forget_stop_descriptor(int fd);
// The program is ending: a stop from outside no longer cuts in.
void end_stops();
// Whether the stop signals are held now (by a hold, or for good).
bool stops_held();
// Calls WAIT (a wait that may last, during which the run changes nothing)
// with the stop signals let through, and returns what it returns: a stop
// that comes meanwhile ends the run there, as it would outside any hold.
// The signals are held again as they were once it returns.
int wait_open_to_stops(int (*wait)(int fd, bool* no_locks), int fd, bool* no_locks);

// ---- teststop.cpp

// Reads the tests' stop setting (NOVEK_TEST_STOP).
void read_test_stop();
// Called just before (after false) and just after each counted step of the
// staged-file table: a rename or removal of the commit (commit true) or a
// deletion of a temporary while the run works.
void test_stop_step(bool commit, bool after);
// Called within a step of the commit, once the earlier file has its second
// name (at once for a link, once written for a copy) and before the rename
// or removal.
void test_stop_middle();
// Called by the sweep of what ended runs left, once it has looked at a
// file it found and while it still has it open.
void test_stop_sweep();
// Whether the counted step of the commit about to be made is the one the
// tests' failure setting (NOVEK_TEST_FAIL) makes fail.
bool test_fail_step();
// Whether the tests' failure setting makes every link of the commit fail
// (NOVEK_TEST_FAIL "link"), as on a file system without hard links.
bool test_fail_link();
// Whether the tests' failure setting makes every lock call fail as on a
// file system that keeps no locks (NOVEK_TEST_FAIL "lock").
bool test_fail_lock();
// Called before each opening of a file (KEY its resolved name): the tests'
// replacement setting (NOVEK_TEST_REPLACE) puts another file under the
// name just before the opening it names.
void test_replace_step(const std::string& key);

}  // namespace novek::host::internal
