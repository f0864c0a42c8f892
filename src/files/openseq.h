// Opening, positioning and closing files.
//
// OPSEQ2 opens a sequential file (text "formatted" or binary
// "unformatted") under the status "old" (read only), "new" (an existing
// version is deleted first; the new file is probed by writing one record
// and deleting it), "nwk" or "wro" (existing file for reading and
// writing). "nwk" is for the files of run control that show how far a run
// got (LOG, Report and Stored-input files, text): the name is opened once,
// creating the file when nothing stands there, and an existing file is
// replaced through that opening (truncated, the same file) only when it
// is empty or one the program wrote as such a file, by its whole first
// lines, and has no other name (see code 5 below). They are written under their
// own names even while the run's outputs are staged (host/hostfile.h),
// where a "new" file is written under its temporary and an existing
// version is only set aside, replaced when the new file is committed (and
// kept when the run deletes its new file). A character device is opened
// in place under every status: never removed, replaced or probed. A
// symbolic link is followed to the file it names. It reports OPENED 1
// when the file is open at its start and 0 otherwise; a failed open is explained on the terminal (unless QUIET) and
// leaves ERRMES blank, so that the caller decides whether it is an error.
// open_failure_code() then tells why:
//   0 no particular reason (missing file, refused open, file not there);
//   1 an existing file is not connected after opening, or could not be
//     rewound or closed for the second attempt;
//   2 the existing version of a file to be created could not be removed;
//   3 the probe record could not be written or the probe file deleted;
//   4 the name stands for a directory, FIFO, socket or block device (said
//     on the terminal unless QUIET): never opened, replaced or removed;
//   5 (said on the terminal unless QUIET, with the one reason) a file to
//     be read that the run has open for writing (its LOG file, an
//     output), a name that leads to the file the commits of the program's
//     outputs lock, or the file under the name of a "nwk" file that is not
//     replaced: an input of the run, another user's file in a folder with
//     the sticky bit, a binary file, a text file that is neither empty
//     nor an earlier LOG, Report or inputs-storing file, a file of several
//     names (hard links), or one the system refuses to open: not read,
//     not replaced;
//  21 an old binary file is count-framed (this program writes
//     length-framed records);
//  22 an old binary file is length-framed while count-framed ones are
//     written.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace novek {

void OPSEQ2(int32_t LUNIT, std::string_view NAME, std::string_view STATUS, std::string_view FORM,
            int32_t RECLIN, int32_t& RECLOUT, int32_t& OPENED, int32_t QUIET, std::string& ERRMES);

// OPSEQ2 with QUIET 0.
void OPSEQ(int32_t LUNIT, std::string_view NAME, std::string_view STATUS, std::string_view FORM,
           int32_t RECLIN, int32_t& RECLOUT, int32_t& OPENED, std::string& ERRMES);

// The reason of the last failed OPSEQ2 call (0 after a success).
int32_t open_failure_code();

// The system's status for the last failed OPSEQ2 call where no reason was
// said on the terminal and the system has one: a file to be read that is
// not there (ENOENT). 0 otherwise, and after a success.
int32_t open_failure_status();

// After a failed OPSEQ2 or OPDIR call whose reason has been said on the
// terminal (the system's, or the program's own words for it): the full
// name that failed, folder and all: the file's own, or that of the
// temporary under which a new file is written while the run's outputs are
// staged. Empty when no reason was said, and after a success.
const std::string& open_failure_name();

// The note that the file under NAME, which an output of the run replaces,
// has been deleted: written when the output takes the name.
void note_replaced(const std::string& name, std::string& ERRMES);

// After the run deleted its own new version of the file NAME (the file
// under NAME as full name, taken before the close): when a file of that
// name from before the run stands as it was, the line that says so.
void note_earlier_kept(const std::string& NAME, std::string& ERRMES);

// While the run's file of the full name NAME (taken before the close) is
// staged, the file that a deletion of it deletes is its temporary: the line
// that names that temporary after CAPTION (a message piece, "\\%" for each
// per cent sign) and says it was to become NAME, and true. False, nothing
// written, when it is not: the file deleted is NAME itself.
bool note_deleted_temporary(std::string_view CAPTION, const std::string& NAME, std::string& ERRMES);

// An output of a failed run, of the full name NAME (taken before the close),
// that goes, or went, with its temporary: "Deleted incomplete file" and the
// temporary with the name it was to become, then the earlier file of that
// name when it stands as it was. Nothing when NAME was not staged (the file
// deleted was NAME itself). Written through scratch statuses: the run's
// own error stays.
void note_discarded_output(const std::string& NAME);

// The line that names after CAPTION (a message piece) the file that a
// deletion of the run's file of the full name NAME (taken before the close)
// deletes, for a file the run made for itself, never to take NAME (the BCV
// file it makes for itself): its temporary while it is staged, else NAME.
void note_deleted_own_file(std::string_view CAPTION, const std::string& NAME, std::string& ERRMES);

// After the run deleted its incomplete new file of the full name NAME
// (taken before the close), whose file was GONE (host::actual_name(NAME),
// taken before the close too): the line that names that file and, when it
// was NAME's temporary, the name it was to become.
void note_incomplete_deleted(const std::string& NAME, const std::string& GONE, std::string& ERRMES);

// Direct-access file of fixed-length records: STATUS "old" or "new"; the
// record length is NCHAR for "formatted" and NCHAR + 4 x (NWORDA + NWORDB)
// bytes for "unformatted".
void OPDIR(int32_t LUNIT, std::string_view NAME, std::string_view STATUS, std::string_view FORM, int32_t NCHAR,
           int32_t NWORDA, int32_t NWORDB, int32_t& OPENED, std::string& ERRMES);

// After a failed open or inquiry: the status that means no free file
// handle is explained and becomes the error "E - Not enough file handles".
void OPNOFH(std::string_view NAME, int32_t NAMELEN, int32_t IOSTAT, std::string& ERRMES);

// Closes the unit: STATUS "keep" or "delete" (lower case). A staged file
// kept while host::commit_when_kept() is on takes its final name at once. With another
// STATUS the file is kept when ERRMES already holds an error, otherwise
// nothing is closed and the error is "E-Unexpected status".
void CLFILE(int32_t LUNIT, std::string_view STATUS, std::string& ERRMES);

// A run that turns to its error path after it closed outputs with keep
// (host::commit_when_kept() now on): the staged file of the full name
// NAME, closed with keep from LUNIT before, takes its final name as CLFILE
// gives one to a file it keeps on that path, the note of the earlier file
// it replaces written. A failure is reported as a close of LUNIT that
// fails ("E-Error closing unit"), unless ERRMES already holds an error.
void keep_closed_output(int32_t LUNIT, const std::string& NAME, std::string& ERRMES);

// Positions a sequential file after its last record; TYPE "header",
// "formatted" or "unformatted". POSITIONED returns 1 when done.
void ENDSEQ(int32_t LUNIT, std::string_view TYPE, int32_t& POSITIONED, std::string& ERRMES);

// Rewind; backspace NREC records (none when NREC <= 0); truncate the file at
// the current position.
void WQREW(int32_t LUNIT, std::string& ERRMES);
void WQBSP(int32_t LUNIT, int32_t NREC, std::string& ERRMES);
void WQWNDF(int32_t LUNIT, std::string& ERRMES);

}  // namespace novek
