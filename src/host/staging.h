// Staged outputs: the run's view of the files it writes, and their commit.
//
// While staging is on, no file under its final name is created, changed or
// removed before the run commits. Every file the program creates, and every
// existing file it opens for writing (copied first), lives under a
// temporary name in the same folder: the final name followed by
// kIncompleteTag and the process number (a run killed part-way leaves only
// such names). Every call of hostfile.h that takes a name (open_unit,
// file_exists, file_kind, unit_of_file, remove_file) sees the run's own
// view: a staged file under its final name, a file removed or set aside by
// the run as gone. unit_full_name gives the final name. Read-only opens of
// files the run did not write reach the files themselves; removing such a
// file only takes effect at the commit. Opens with in_place, and every
// open of a character device, are left out of all this (a text file opened
// in place for writing has each line written out as soon as it is
// complete). A file the run has read from under its own name is an input:
// opening it for writing or creating it anew (in place or not), removing
// it, setting it aside or closing it with delete then fails with
// kIoInputFile.
//
// A file the run creates anew over an existing one (set_aside first)
// replaces it only when committed: when the run deletes its new file
// again (a scratch file), the earlier one stays as it was. Deleting the
// run's copy of an existing file it opened for writing removes that file.
//
// A file can be staged under a final name only when the commit will be
// able to replace or remove what stands there: the folder takes renames,
// and a file of another user there is neither in a folder with the sticky
// bit that is not this user's (kIoOthersFile) nor one this user may
// neither link nor read (kIoNotKept), nor one another run of the program
// is writing (it holds its lock, filelock.h: kIoLockedByOther); the open,
// removal or set_aside is refused otherwise, before anything is written.
// A file another run's commit is naming (the lock of the commits in its
// folder held too) is waited for, saying so (the notice), and judged
// again once that commit has ended; a stop meanwhile acts after the wait.
// Each temporary is locked from its creation until it is gone or
// committed, and so is each second name of the commit while it is there.
// Before the run first writes a final name, the incomplete files that
// runs which have ended left under it are deleted (this user's own only), and they and the copies
// of earlier files such runs kept (kPreviousTag, which are left) are
// noted for the program to name (take_leftovers); the first time in a
// folder, so are the incomplete files of the program's scratch names
// there. A run has ended when the lock of its file is free, whatever its
// process number says; only where the lock cannot tell (a file system
// without locks), by the number, and for a file without permission bits
// (which may be one a run is making) by both.
//
// commit_outputs gives every staged file its final name (a rename in the
// same folder) and carries out the removals, all of them or none: before
// the first rename, once it holds its turn (below), it checks each final
// name (a regular file or nothing that this process may replace, in a
// folder that takes the rename) and each temporary. From just before its first step to its end it holds the
// lock of the file kCommitLockName in each folder of its final names (made
// for it, open to every user, deleted at its end), so that the commits of
// all runs in one folder take turns, whoever runs them: a commit that finds
// it held says so (the notice, set_commit_lock_notice) and waits until the
// other has ended; only once it has it does it look at the names, so that
// a file another run's commit is naming is waited for, not taken for one
// that run is writing. A stop
// while it waits ends the run as a stop anywhere else does (nothing has
// its final name yet), unless the stop signals were held already when the
// commit began (and the run is not on its error path: commit_output). A
// lock file of this user's that this user may not write is opened up to
// every user first. Where the lock cannot be taken (a file of a user's
// under that name that is not the empty one the commits make, another
// user's one this user may not open, a file system without locks) the
// commit goes on without it, and the notice says so; where this user may
// only read another user's lock file, the commit takes turns with the
// runs that may write it, and the notice says that too. Every file it replaces or removes keeps its own
// name until the rename replaces it (never moved), and a second name until
// the last step is made (kPreviousTag: a link to it, or where the system
// makes none a copy of it), locked by this run. Each step looks at its
// final name again: one that is no longer a regular file or nothing, or a
// file another run is writing (it holds the lock of the file, so that the
// second name cannot be locked either), fails it. When a step fails, the
// steps made are taken back, so that every file under a final name is as
// it was, and the temporaries are deleted. A SIGKILL during the commit can
// leave the outputs of both runs side by side, the earlier versions of the
// files replaced so far under their second names. discard_outputs deletes
// the temporaries, so that every file under a final name is as it was
// before the run. A program that ends with neither (a crash that still
// runs the exit handlers) discards.
#pragma once

#include "host/hostfile.h"

#include <string>
#include <string_view>
#include <vector>

namespace novek::host {

inline constexpr const char* kIncompleteTag = ".incomplete-";
// While the commit gives the outputs their final names, a file that stood
// under one of them keeps a second name: its own followed by this tag and
// the process number (a link, or a copy; gone when the commit is whole).
inline constexpr const char* kPreviousTag = ".previous-";
// The file of each folder whose lock a commit of outputs there holds from
// just before its first step to its end (the commits of two runs there
// take turns).
inline constexpr const char* kCommitLockName = ".novek-commit";
// Whether the last part of the file name NAME is kCommitLockName: a name
// no file of a run may have (open_unit refuses to write under it,
// kIoCommitLockName).
bool is_commit_lock_name(std::string_view name);

void stage_outputs(bool on);
bool outputs_staged();

// Whether the program's close routine (CLFILE) commits a staged file it
// closes with keep at once: on the error path, where only complete files
// are kept. close_unit itself never commits. Turning it on holds the stop
// signals for good (hold_stop_signals): from then on the run keeps some of
// its outputs, and it ends with its own closing lines, not a stop's, but
// for a wait of the first of those commits (commit_output).
void commit_when_kept(bool on);
bool commit_when_kept();

// What a commit says about the lock of the commits in a folder.
enum class CommitLockNote {
  waiting,    // another run's commit there holds it: this one waits
  not_taken,  // it cannot be taken (REASON says why): no turns there
  read_only,  // this user may only read the lock file: turns only with the runs that may write it
};
// Called with the folder (ending in "/") and, for not_taken, the reason
// (a short text), at most once for each folder and note in a commit, with
// the stop signals held.
using CommitLockNotice = void (*)(CommitLockNote note, const std::string& folder, const std::string& reason);
// The program's notice (none, the default, says nothing).
void set_commit_lock_notice(CommitLockNotice notice);

// Commits every staged file: 0, or the status of the check or step that
// failed (FAILED, when given, is set to its final name), after which no
// output has its final name and the temporaries are gone (their units
// closed). The units stay open, on the final names. It
// holds the stop signals for good first: a run whose outputs have taken
// their final names has completed, and a stop that comes during or after
// the commit waits until the program ends (it never acts, so never reports
// a stop). Only while it waits for another run's commit, before its first
// step, does a stop act (when the signals were not held already).
int commit_outputs(std::string* failed = nullptr);
// Commits the one staged file of that final name, when there is one; when
// that fails the file stays staged (a discard deletes it). A stop while it
// waits for another run's commit acts as in commit_outputs. On the error
// path (commit_when_kept) the files kept take their final names in one
// turn of the commits of their folders: the first takes the locks of the
// folders of every staged output, and they are held until the rest is
// discarded (discard_outputs) or the keeping ends, so that none of the
// later ones waits. Each name is looked at once the turn is held: a file
// kept never replaces one that was given that name after the run began
// (by another run's commit or keeping of its files: another file than the
// run first found there, or the one it found, where that was made after
// the run began; the file it found, made before, whatever its status has
// become since); it is deleted then, no longer staged, and the status is
// kIoNamedMeanwhile (DELETED_TEMP, when given, is set to the temporary's
// name). Each file kept so is a step of the tests' stops, as
// each step of commit_outputs is (the locks taken within the first one). A stop while that first one waits acts, the signals
// held for good notwithstanding: none of the run's outputs has its final
// name yet. A stop deletes the lock files a commit has made and holds.
int commit_output(const std::string& name, std::string* deleted_temp = nullptr);
// Deletes every temporary (closing the units open on them) and forgets
// the removals; returns the final names whose temporaries were deleted.
std::vector<std::string> discard_outputs();

// The final names of the staged files that replace, at their commit, a
// file the run removed (one that stood under the name before the run), and
// whether the file of that final name is one of them.
std::vector<std::string> outputs_replacing_files();
bool output_replaces_file(const std::string& name);

// The final names of the files staged now (their temporaries exist).
std::vector<std::string> staged_outputs();

// A file that a process no longer running left beside a final name: an
// incomplete file (deleted) or the copy of an earlier file (left).
struct Leftover {
  std::string file;        // its full name
  std::string final_name;  // the final name it was left under
  bool deleted = false;    // an incomplete file, deleted; else an earlier version, left
};
// The leftovers found since the last call, in the order found.
std::vector<Leftover> take_leftovers();

// Removes a file in the run's view (immediately when staging is off): a
// regular file only (kIoDeviceFile for a device, EISDIR or
// kIoNotRegularFile for what else stands there).
int remove_file(const std::string& name);

// While staging: takes the file of that name out of the run's view without
// removing it, so that a file can be created anew under the name; the
// earlier file is replaced when that new file is committed and stays as it
// was otherwise. The run's own version of the file, when it has one, is
// deleted. 0 when nothing is there; kIoWrongAccess when staging is off.
int set_aside(const std::string& name);

// Whether a regular file stands under the final name itself, not under the
// run's temporary of it: while staging, a file that stood there before the
// run (the run's own version, deleted again, leaves it as it was).
bool earlier_file_stands(const std::string& name);

// The name actually written for a final name: its temporary while staged,
// empty for a file the run removed, else the name itself.
std::string actual_name(const std::string& name);

}  // namespace novek::host
