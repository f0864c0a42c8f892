// Stops from outside: the stop signals, their handler and the holds.
//
// SIGINT, SIGTERM, SIGHUP, SIGQUIT and SIGPIPE (standard output through a
// pipe whose reader has gone, while the run needs its standard output:
// standard_output_not_needed) end the run as an error does: the handler
// deletes the temporary of every staged output (so nothing incomplete is
// left and no final name is touched) and the files marked with
// delete_at_stop and delete_file_at_stop, appends to the LOG file (whose
// lines are on disk as soon as they are complete) and the terminal a
// closing line naming the signal and the completion line of a failed run,
// writes the error status to the Report file and exits with code 1. It
// uses only async-signal-safe calls. The program runs on one thread (its
// BLAS library starts none), and a stop that comes while it holds the stop
// signals waits until the hold ends. The staged-file table the handler
// reads is changed only with the signals held, so the handler can act
// wherever the run is (in a long factorisation or waiting at the terminal)
// and never meets the table half changed. A commit's wait for another
// run's commit lets the stop signals through while it waits, the signals
// held by the commit notwithstanding, as long as none of the run's outputs
// has its final name (staging.h). SIGXFSZ is ignored: a write past the
// file-size limit fails with EFBIG and is reported as a failed write. A
// stop signal that was ignored when the program started stays ignored.
//
// For the tests, the environment variable NOVEK_TEST_STOP, read when the
// handlers are installed, sends a stop signal to the process at a chosen
// step of the staged-file table: "SIGNAL:commit:N" just before the Nth
// rename or deletion that commit_outputs makes (or the Nth file kept on
// the error path, commit_when_kept), "SIGNAL:delete:N" just
// before the Nth deletion of a staged file's temporary while the run works
// (close_unit with delete, remove_file); a "+" after N sends it just after
// that step instead. Unset, it does nothing.
#pragma once

#include <csignal>
#include <string>

namespace novek::host {

void install_stop_handlers();

// Where the handler writes its closing lines: the units of the LOG and
// Report files (-1 for none) and whether the terminal gets them too.
void set_stop_lines(int log_unit, int report_unit, bool terminal);

// The run needs no standard output from now on (its lines go to a LOG
// file only): SIGPIPE is no longer a stop but ignored, so that a write to
// a pipe whose reader has gone fails (EPIPE) and the run goes on as it
// does when any other write to standard output fails.
void standard_output_not_needed();

// Marks the file on the unit as one a stop deletes (on) or keeps (off): a
// temporary log that no LOG file has taken over yet. Closing the unit
// ends the mark. One file at most is marked.
void delete_at_stop(int unit, bool on);

// Marks the file of that name as one of the run's own that a stop deletes
// (on), or no longer (off): a scratch file the run made for itself alone
// and deletes when it ends, such as a temporary copy of an input. Marked
// in the hold in which the file is made, and the mark taken off in the
// hold in which it is deleted, a stop neither misses it nor deletes a file
// another run has made under the name since.
void delete_file_at_stop(const std::string& name, bool on);

// The last resort of a run that ran out of memory when even its error exit
// cannot have what it needs: ends the run as a stop does (no incomplete
// file left, the closing lines " %% Unable to allocate sufficient memory."
// and the completion line of a failed run, exit code 1), allocating
// nothing.
[[noreturn]] void end_for_want_of_memory();

// Holds the stop signals from now on: the stop routine, once it runs,
// ends the run itself.
void hold_stop_signals();

// Holds the stop signals for its lifetime: a stop that comes meanwhile
// acts when it ends. Nested holds are harmless (the outermost one restores
// the mask it found).
class StopHold {
 public:
  StopHold();
  ~StopHold();
  StopHold(const StopHold&) = delete;
  StopHold& operator=(const StopHold&) = delete;

 private:
  sigset_t old_;
};

}  // namespace novek::host
