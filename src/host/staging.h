// Staged outputs: the run's view of the files it writes, and their commit.
//
// While staging is on, no file under its final name is created, changed or
// removed before the run commits. Every file the program creates, and every
// existing file it opens for writing (copied first), lives under a
// temporary name in the same folder: the final name followed by
// kIncompleteTag and the process number (a run killed part-way leaves only
// such names). Every call of hostfile.h that takes a name (open_unit, file_exists,
// unit_of_file, remove_file) sees the run's own view: a staged file under
// its final name, a file removed by the run as gone. unit_full_name gives
// the final name. Read-only opens of files the run did not write reach the
// files themselves; removing such a file only takes effect at the commit.
// Opens with in_place are left out of all this (a text file opened so for
// writing has each line written out as soon as it is complete). A file the run has read
// from under its own name is an input: opening it for writing or creating
// it anew (in place or not), removing it or closing it with delete then
// fails with kIoInputFile.
//
// commit_outputs renames each staged file onto its final name (atomic: the
// same folder) and carries out the removals; discard_outputs deletes the
// temporaries, so that every file under a final name is as it was before
// the run. A program that ends with neither (a crash that still runs the
// exit handlers) discards.
#pragma once

#include "host/hostfile.h"

#include <string>
#include <vector>

namespace novek::host {

inline constexpr const char* kIncompleteTag = ".incomplete-";

void stage_outputs(bool on);
bool outputs_staged();

// Whether the program's close routine (CLFILE) commits a staged file it
// closes with keep at once: on the error path, where only complete files
// are kept. close_unit itself never commits. Turning it on holds the stop
// signals for good (hold_stop_signals): from then on the run keeps some of
// its outputs, and it ends with its own closing lines, not a stop's.
void commit_when_kept(bool on);
bool commit_when_kept();

// Commits every staged file; the first failure's status (the others are
// still tried). The units stay open, on the final names. It holds the stop
// signals for good first: a run whose outputs have taken their final names
// has completed, and a stop that comes during or after the commit waits
// until the program ends (it never acts, so never reports a stop).
int commit_outputs();
// Commits the one staged file of that final name, when there is one.
int commit_output(const std::string& name);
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

// Removes a file in the run's view (immediately when staging is off).
int remove_file(const std::string& name);

// The name actually written for a final name: its temporary while staged,
// empty for a file the run removed, else the name itself.
std::string actual_name(const std::string& name);

}  // namespace novek::host
