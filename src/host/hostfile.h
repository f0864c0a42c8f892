// Files by unit number: the layer between the program and the file system.
//
// A file is connected to a small integer unit by open_unit and reached by
// that unit until close_unit. Three forms exist:
//   - text: lines; a line read loses its newline and a trailing CR;
//   - binary: records. Sequential binary files begin with a marker byte:
//     0xFD for length-framed records (the only kind created here), 0xFC for
//     escaped records (read, and appended to in the same framing). A
//     length-framed record is a prefix of 1 to 4 bytes holding
//     (L << 2) | (n - 1) low byte first, the L data bytes, and a trailer of 1
//     to 4 bytes holding ((L + n) << 2) | (m - 1) high byte first. An escaped
//     record stores each data byte 0xFC or 0xFE as the pair 0xFC, byte and
//     ends with an unescaped 0xFE;
//   - raw: plain bytes with no marker and no framing.
// Direct-access files are cut into slots of the record length; slot 0 holds
// a header naming the kind (0xF4 + s binary, 0xF8 + s text, s = RECL when
// RECL <= 2, else 3 followed by RECL as 16-bit little-endian) and record k
// (k >= 1) occupies slot k.
//
// Every operation returns an I/O status: 0 done, kIoEndOfFile at the end of
// the file, otherwise a positive failure code (an errno value of the system,
// or one of the codes below). io_message gives the text for a status.
//
// Sequential files keep one rule of record files: writing makes the record
// written the last one, so a write after a rewind, backspace or read
// truncates the file at that point first.
//
// Names lose trailing blanks; a blank name is never opened, nor one that
// holds a NUL byte (kIoNulInName: it is never cut there).
//
// What a name may stand for: a regular file, or nothing yet (created). A
// character device (the null device, a terminal) is read and written in
// place: never staged, truncated, removed or replaced, and closing it with
// delete only closes it; one that cannot be positioned (a terminal) takes
// the bytes written where it is. A directory, a FIFO, a socket or a block device is
// never opened (EISDIR for a directory, else kIoNotRegularFile): the check
// is made before the open, and the open never waits (a FIFO found there
// all the same is refused). A name means what the system makes of it: its
// folder part is resolved through the file system, never by its text (a
// link to a folder followed by ".." leads to the folder above the link's
// target). A symbolic link is followed, through a chain of them, to what
// it points at, and that is the file read, written, created, staged (its
// temporary beside it), replaced or removed: the link itself stays as it
// was. Messages name the file by its last part as given, in its folder as
// the system resolves it.
//
// While outputs are staged (staging.h) the calls that take a name see the
// run's own view of its files: an input of the run (a file it has read
// under its own name) is read, at every later opening of its name, from
// the file it first read there, whatever stands under the name by then.
// Stops from outside are in stops.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace novek::host {

// I/O statuses.
inline constexpr int kIoOk = 0;
inline constexpr int kIoEndOfFile = -1;
// No free file handle (the system's EMFILE and ENFILE).
inline constexpr int kIoNoFileHandles = 141;
// A read asked for more data than the record holds.
inline constexpr int kIoRecordTooShort = 5001;
// The framing of a record is damaged or the file ends inside a record.
inline constexpr int kIoDamagedRecord = 5002;
// The first byte of a sequential binary file is no known marker.
inline constexpr int kIoBadMarker = 5003;
// The unit is not connected to a file.
inline constexpr int kIoNotConnected = 5004;
// The header of a direct-access file is missing or does not match the
// record length or kind asked for.
inline constexpr int kIoBadDirectHeader = 5005;
// A record length outside 1 to 32767 for a direct-access file.
inline constexpr int kIoBadRecordLength = 5006;
// A direct-access record number below 1 or beyond the largest file.
inline constexpr int kIoBadRecordNumber = 5007;
// The operation does not fit the unit's form, access or read-only mode.
inline constexpr int kIoWrongAccess = 5008;
// A record too long for the length-framed format (L + n >= 2^30).
inline constexpr int kIoRecordTooLong = 5009;
// A unit number below 0.
inline constexpr int kIoBadUnit = 5010;
// A blank file name.
inline constexpr int kIoBlankName = 5011;
// A position outside the file, or a text position that is not the start of
// a line.
inline constexpr int kIoBadPosition = 5012;
// While outputs are staged: the file is one the run has read as an input,
// and is never written, replaced or removed.
inline constexpr int kIoInputFile = 5013;
// A FIFO, a socket or a block device under the name: never opened,
// replaced or removed.
inline constexpr int kIoNotRegularFile = 5014;
// A character device: written in place, never removed or replaced.
inline constexpr int kIoDeviceFile = 5015;
// The name holds a NUL byte.
inline constexpr int kIoNulInName = 5016;
// While outputs are staged: the file under a final name belongs to another
// user, in a folder with the sticky bit that is not this user's either, so
// that the commit could neither replace nor remove it.
inline constexpr int kIoOthersFile = 5031;
// While outputs are staged: the file under a final name could not be kept
// until the commit is whole (another user's file that this user may
// neither link nor read), so the commit could not put it back.
inline constexpr int kIoNotKept = 5032;
// A symbolic link stands under a final name where the run left a regular
// file or nothing (put there after the run opened the name): never
// replaced or removed.
inline constexpr int kIoLinkAtName = 5033;
// Another run of the program holds the lock of the file (filelock.h): it
// is being written by that run, and this run neither writes, replaces nor
// removes it.
inline constexpr int kIoLockedByOther = 5034;
// The name leads to the file whose lock the commits of this program's
// outputs take in its folder (staging.h, kCommitLockName): no file of a
// run is ever written under it.
inline constexpr int kIoCommitLockName = 5035;
// A file a failed run keeps is not given its final name: another run (its
// commit, or the keeping of a failed run's files) gave that name a file of
// its own after this run began, and that file stays (staging.h,
// commit_output).
inline constexpr int kIoNamedMeanwhile = 5040;

// What stands under a name, through symbolic links.
enum class FileKind { none, regular, device, directory, fifo, socket, block_device };

// Whether a name of that kind is never opened: anything but nothing yet, a
// regular file or a character device.
inline bool never_opened(FileKind kind) {
  return kind != FileKind::none && kind != FileKind::regular && kind != FileKind::device;
}

// The kind of file of that name, in the run's view while outputs are
// staged (a staged file is regular, one the run removed is none); the
// status is non-zero when the system could not tell or the name is not
// valid (kIoNulInName).
int file_kind(const std::string& name, FileKind& kind);

// The absolute name of the file a name leads to, as the system resolves
// it: its folders through the file system (a link to a folder followed by
// ".." leads where the system says, never where the text seems to) and the
// links of its last part followed. When the name cannot be resolved, the
// name made absolute as it stands. Two names of one file give one name.
std::string resolved_name(const std::string& name);

// Words for the kind ("FIFO (named pipe)", "directory", ...).
const char* file_kind_text(FileKind kind);

enum class OpenStatus {
  old_file,  // must exist; positioned at its start
  new_file,  // must not exist; created
  unknown,   // opened when it exists, created otherwise; at its start
  append,    // like unknown, positioned after its last record
};

enum class Form { text, binary, raw };

enum class Access { sequential, direct };

struct OpenOptions {
  OpenStatus status = OpenStatus::old_file;
  Form form = Form::text;
  Access access = Access::sequential;
  // Direct access: bytes (characters for text) per record, 1 to 32767; 0
  // for an existing file takes the length from the file's header.
  // Sequential text: the record length asked for, kept for the caller.
  int32_t record_length = 0;
  // Open an existing file for reading only.
  bool read_only = false;
  // Write the file under its own name at once even while outputs are
  // staged (below): the LOG and Report files, which must show how far a
  // run got, and scratch files.
  bool in_place = false;
  // A file created anew in place bears the mark of the files this program
  // makes (filelock.h, create_locked), by which a later run's sweep tells
  // it from a file of the user's.
  bool marked = false;
};

// Connects the file to the unit. A unit that is already connected is closed
// (keeping its file) first. A new or empty sequential binary file gets its
// marker byte at once (unless opened read-only); a new direct-access file
// gets its header slot.
int open_unit(int unit, const std::string& name, const OpenOptions& options);

// Closes the unit, keeping or deleting its file. A file deleted is not
// written out first: what was still to be written goes with it (flush_unit
// first where the writing itself is to be tried). Closing a unit that is
// not connected does nothing and returns 0.
int close_unit(int unit, bool keep);

// Closes every connected unit, keeping the files.
void close_all_units();

bool unit_is_open(int unit);

// Whether the unit is connected to a file opened for writing.
bool unit_writes(int unit);

// Whether a file of that name exists; the status is non-zero when the
// system could not tell.
int file_exists(const std::string& name, bool& exists);

// After an open_unit, file_kind or file_exists that failed: the full name
// the system refused, whole, folder and all: the file's own, or that of
// the temporary under which a new file is written while outputs are staged
// (<name>.incomplete-<PID>, longer than the name) when that was the one.
std::string failed_name();

// The unit connected to the file of that name, or -1 when none is.
int unit_of_file(const std::string& name);

// The absolute name of the file on the unit; empty when not connected.
std::string unit_full_name(int unit);

// Bytes from the current position to the end of the file (0 when the unit
// is not connected or not sequential).
int64_t unit_bytes_left(int unit);

// Record length of a direct-access unit (0 for other units).
int32_t unit_record_length(int unit);

// Positions at the start (after the marker byte of a binary file).
int rewind_unit(int unit);
// Moves back to the start of the record (line) before the current
// position; at the start of the file it does nothing.
int backspace_unit(int unit);
// Truncates the file at the current position (after the last record read
// or written).
int endfile_unit(int unit);
// Writes out pending data.
int flush_unit(int unit);
// The position of a sequential text unit as a byte offset into its file,
// so that the file can be closed and, opened again, be read on from there
// with seek_text_unit. kIoWrongAccess for any other kind of unit.
int tell_text_unit(int unit, int64_t& position);
// Positions a sequential text unit at a position told before: the start or
// the end of the file or the start of a line within it (else
// kIoBadPosition, the unit left where it was).
int seek_text_unit(int unit, int64_t position);

// What an existing file open on a unit holds, looked at through the
// unit's own descriptor (the file the unit holds, whatever stands under
// its name by now) before the caller writes anything into it: its first
// bytes, without moving the unit's position, its number of names (hard
// links), and whether it is another user's file in a folder with the
// sticky bit that is not this user's either (what the system would let a
// process of the user write into, but never remove).
struct UnitInspection {
  std::string head;
  uint64_t links = 1;
  bool others_in_sticky_folder = false;
};
int inspect_unit(int unit, size_t head_size, UnitInspection& facts);

// Whether the open that connected the unit created its file.
bool unit_created(int unit);

// Text lines.
int write_line(int unit, std::string_view line);
int read_line(int unit, std::string& line);

// Binary records.
struct OutBytes {
  const void* data;
  size_t size;
};
struct InBytes {
  void* data;
  size_t size;
};

// One whole record of the items back to back; its length is known, so the
// smallest prefix is written.
int write_record(int unit, std::initializer_list<OutBytes> items);
// One whole record, reading the items asked for and skipping the rest.
// kIoRecordTooShort when the record holds fewer bytes than asked.
int read_record(int unit, std::initializer_list<InBytes> items);

// A record written in pieces. With length >= 0 (the total of the pieces)
// the smallest prefix is written; with length -1 a 4-byte prefix is
// reserved and filled in by end_write_record.
int begin_write_record(int unit, int64_t length);
int write_record_data(int unit, const void* data, size_t size);
int end_write_record(int unit);

// A record read in pieces. length returns the record's data length, or -1
// when the framing does not tell it in advance (escaped records).
// kIoEndOfFile when no record follows.
int begin_read_record(int unit, int64_t& length);
int read_record_data(int unit, void* data, size_t size);
// Skips the rest of the record.
int end_read_record(int unit);

// A digest (recorddigest.h) of the records written on a sequential binary
// unit: start_write_digest starts it at the current position; every record
// written from there on, one after the other, is folded in; take_write_digest
// returns it and stops it, with from_start true when it began at the
// first record of the file. kIoWrongAccess when no digest was started, or
// when a record was written anywhere but after the last one digested (the
// digest then covers no run of records of the file).
int start_write_digest(int unit);
int take_write_digest(int unit, uint64_t& value, bool& from_start);

// Direct access: record number record (>= 1) of the unit's record length;
// a shorter write is padded (zeros, blanks for text); a longer read fails
// with kIoRecordTooShort; a record beyond the end of the file is
// kIoEndOfFile.
int write_direct(int unit, int64_t record, const void* data, size_t size);
int read_direct(int unit, int64_t record, void* data, size_t size);

// Raw bytes. read_bytes sets got to the bytes read and returns kIoEndOfFile
// when the file ended before size bytes.
int read_bytes(int unit, void* data, size_t size, size_t& got);
int write_bytes(int unit, const void* data, size_t size);

// The bytes of a sequential text unit from its position on, as they stand
// in the file (line ends kept): got is set to the bytes read;
// kIoEndOfFile when the file ended before size bytes.
int read_text_bytes(int unit, void* data, size_t size, size_t& got);

// The text that describes an I/O status.
std::string io_message(int status);

}  // namespace novek::host
