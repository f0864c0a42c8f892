// Shared frame of the Header Array routines: status helpers, the record
// reads and writes they make on the file layer, and the standard reports of
// read and write failures.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "files/headerarray/habytes.h"
#include "files/openseq.h"
#include "runctl/runctl.h"

namespace novek::ha {

// ---- status texts -------------------------------------------------------

inline bool err(const std::string& e) { return !e.empty() && e[0] == 'E'; }

// Puts a status text into ERRMES; a non-empty ERRMES long enough for the
// text keeps its length (blank-padded), as a fixed-length text does.
void put(std::string& errmes, std::string_view text);

// Raises an error where it is met: text, then the first trace line.
void raise(const char* name, std::string_view text, std::string& errmes);
// The same for states a correct run never reaches: the internal-error
// banner first.
void raise_internal(const char* name, std::string_view text, std::string& errmes);
// What the file on UNIT holds is not what a Header Array file can hold:
// the file named as damaged (WHY says how), then as raise.
void raise_damaged(const char* name, int32_t unit, std::string_view why, std::string_view text,
                   std::string& errmes);

// True for a text of only blanks (also for an empty text).
bool blank(std::string_view s);
// Equality ignoring the case of the 26 basic Latin letters (ICCHEQ); texts
// of different lengths differ.
bool same_ignoring_case(std::string_view a, std::string_view b);
// The first two characters are "XX" in any letter case.
bool bookkeeping_header(std::string_view header);

// Positions the file on the header; a missing header is reported on the
// terminal and as "E-HEADER NOT FOUND" (the readers of both array kinds).
bool find_header(const char* name, int32_t unit, const std::string& header, std::string& errmes);

// The terminal lines of an array of an unexpected type: what, then the
// header. False when they could not be written (reported for name).
bool wrong_type(const char* name, const char* what, const std::string& header, std::string& errmes);

// ---- record input and output on the file layer ---------------------------

// I/O status of the record operations: 0 done, negative end of file,
// positive a failure (kShort: the record holds fewer bytes than asked for).
extern const int32_t kShort;

// Writes one record of a sequential binary file. With reserved false the
// length prefix is written in the size class of the length (a write of known
// size); with true a 4-byte prefix is reserved and filled in at the end.
int32_t write_record(int32_t unit, const Bytes& data, bool reserved);
// A record written in pieces, with a reserved prefix: begin, data (any
// number of times), end.
int32_t begin_reserved_record(int32_t unit);
int32_t record_data(int32_t unit, const void* data, size_t size);
int32_t end_record(int32_t unit);
// A record read in pieces: begin (length -1 when the framing does not tell
// it), data (kShort when the record holds fewer bytes), end (skips the
// rest).
int32_t begin_read(int32_t unit, int64_t& length);
int32_t read_data(int32_t unit, void* data, size_t size);
int32_t end_read(int32_t unit);
// Reads the next record, delivering at most max data bytes into out (out's
// size is what was delivered) and skipping the rest without reading it.
int32_t read_record(int32_t unit, Bytes& out, size_t max);
// Direct-access records: record number recno (1 and up).
int32_t write_direct(int32_t unit, int32_t recno, const Bytes& data);
int32_t read_direct(int32_t unit, int32_t recno, Bytes& out, size_t max);

// ---- standard failure reports ----------------------------------------------

// "**STOP since error during read ..." and "E--READ ERROR", or the end-of-file
// lines and "E--END OF FILE DURING READ", by the sign of ios; then the trace.
void read_failure(const char* name, int32_t unit, int32_t ios, std::string& errmes);
// The write-error report ("E-WRITE ERROR"), then the trace.
void write_failure(const char* name, int32_t unit, int32_t ios, std::string& errmes);

// The number of elements a routine may use: the capacity given, never more
// than the caller's array holds.
inline int32_t clamp_dim(int64_t capacity, size_t size) {
  int64_t s = static_cast<int64_t>(size);
  int64_t c = capacity < s ? capacity : s;
  return c < 0 ? 0 : (c > INT32_MAX ? INT32_MAX : static_cast<int32_t>(c));
}

// Product of n extents (each >= 0) as a 64-bit count; false on overflow.
bool extent_product(const int32_t* n, int count, int64_t& product);

}  // namespace novek::ha
