// The lock a run holds on each file it writes, so that no other run of the
// program takes over a file while it is being written, and so that what a
// run left in a folder can be told from what a run still writes there.
//
// The lock is a whole-file lock of the open file description (an
// open-file-description record lock of the system): it belongs to the
// descriptor it was taken on and to every duplicate of it, not to the
// process, so that it is the same whatever PID namespace the run is in,
// goes through the lock protocol of a network file system to runs on other
// hosts, and the system releases it when the last descriptor of that open
// ends, however the process ends (SIGKILL included). Two opens of one file
// conflict even within one process. A descriptor open for writing takes an
// exclusive lock, one open for reading only a shared one (which conflicts
// with the exclusive lock of a run writing the file). The units of a run
// that write one file share one lock, which stays until the last of them
// is closed; a unit that only reads a file takes none.
//
// A file system that keeps no locks (the lock call fails with ENOLCK,
// EOPNOTSUPP or EINVAL) leaves the file unlocked: the run goes on without,
// told so by the flag.
#pragma once

#include "host/hostfile.h"

#include <string>
#include <vector>

namespace novek::host {

// Takes the lock on the open descriptor fd without waiting: 0 when it is
// held (the lock stays with the descriptor and its duplicates until they
// are closed or unlock_descriptor), or when the file system keeps no locks
// (NO_LOCKS, when given, is set true then, else false); kIoLockedByOther
// when another open of the file holds a conflicting lock; another status
// when the call fails otherwise.
int lock_descriptor(int fd, bool* no_locks = nullptr);

// The same, waiting while another open of the file holds a conflicting
// lock, until it is given up.
int wait_for_lock(int fd, bool* no_locks = nullptr);

// Whether another open of the file holds a lock on it (one that an
// exclusive lock would conflict with), taking none: 0 when none does, or
// when the file system keeps no locks (NO_LOCKS, when given, set as for
// lock_descriptor); kIoLockedByOther when one does; another status when
// the call fails otherwise. Another run that takes the lock meanwhile is
// never kept from it, as it is by lock_descriptor.
int lock_taken_elsewhere(int fd, bool* no_locks = nullptr);

// Creates the regular file NAME anew (EEXIST when anything stands under
// the name), open on FD with FLAGS (its access mode and O_CLOEXEC and the
// like; O_CREAT and O_EXCL are implied) and locked as lock_descriptor
// locks it (NO_LOCKS, when given, set as there), so that no sweep of what
// ended runs left takes a file being made for one: it is made without
// permission bits, locked, and only then given those of a new file (0666
// less the umask). Where the system can, that is done before the file has
// a name, and it is then linked under NAME, and the descriptor given is
// always the file made; elsewhere it is made under NAME with its user's
// write bit alone (no sweep needs to change its bits to tell its lock),
// and a sweep that finds it so and unlocked (made_unjudged) may take its
// lock first: this call then fails with kIoLockedByOther and nothing of it
// is left under NAME. With MARK the file is given the mark of the files
// this program makes for delete_unlocked_files to find, before its name
// leads to it where the system can, else at once once it is locked (a
// file system without extended attributes gives none).
int create_locked(const std::string& name, int flags, int& fd, bool* no_locks = nullptr, bool mark = false);

// Whether a file of the mode ST_MODE may be one that create_locked is
// making under its name and has not locked yet: a regular file without
// permission bits or with its user's write bit alone (or one a run made
// under a umask that leaves it so). A sweep judges it by its lock only
// together with the process number in its name, where it has one.
bool made_unjudged(unsigned st_mode);

// Opens the file PATH that a sweep judges, with MODE (O_RDWR or O_RDONLY;
// never following a link, never waiting): the descriptor, or -1 (errno
// set). A file of this user's that this user may not open so and that
// may be one being made (made_unjudged) is opened for writing alone where
// its user's write bit allows (its lock tells whose it is; its bits are
// never changed); one without permission bits is given its user's bits
// first (through an open of it, never its name), so that its lock can
// tell whose it is; OPENED_UP says so. close_swept closes the descriptor,
// taking those bits away again where nobody changed them meanwhile.
int open_for_sweep(const std::string& path, int mode, bool& opened_up);
void close_swept(int fd, bool opened_up);

// Gives up the lock taken on fd (every duplicate loses it too).
void unlock_descriptor(int fd);

// Keeps the lock of the file open for writing on the unit after the unit
// is closed, until the program ends: a scratch copy that the run reads
// again later and deletes at its end is its own all the while.
int keep_unit_locked(int unit);

// Deletes each regular file of the folder whose last part NAMED accepts
// that this program made there for this user: this user's, of one name,
// bearing the mark create_locked gives (made under that name, that very
// file), and whose lock no run holds (a run has ended that made it),
// whatever its permission bits (open_for_sweep); returns their full names.
// Another user's file is never deleted, even where this user (root) may.
// Where the file system keeps no locks nothing is deleted, since nothing
// tells whose such a file is.
std::vector<std::string> delete_unlocked_files(const std::string& folder, bool (*named)(const std::string&));

}  // namespace novek::host
