// Digest records: how this program tells a file it wrote, when it reads it
// back, from one damaged since (host/recorddigest.h gives the digest).
//
// Files kept for reuse (the Equations, LU and BCV files) end with a digest
// array of the records before it: the header record "XXDG" and the digest
// as two integers (low word first), either as one keyed 1-D data record
// (files of headers and 1-D arrays) or as a Header Array integer matrix of
// 2 x 1 (Header Array files; written by the caller). Readers find records
// by their header, so readers that know nothing of it pass it by. A file
// without it (as earlier versions wrote them) is read as before.
//
// Work files read back within the run (the pivot work file) carry one
// digest record "XXDG" followed by the two integers, at the end of each run
// of records that a reader positions at and reads.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace novek {

inline constexpr const char* kDigestHeader = "XXDG";

// Starts the digest of the records written on UNIT from its current
// position on (at its first record for a whole file).
void start_digest(int32_t UNIT, std::string_view NAME, std::string& ERRMES);

// The digest of the records written on UNIT since start_digest, which must
// have begun at the first record of the file, as two integers. False when
// there is none to write (the records were not written one after the other
// from the first on); the file is then left without a digest.
bool whole_file_digest(int32_t UNIT, int32_t WORDS[2], std::string_view NAME, std::string& ERRMES);

// Appends the digest array of a file of headers and 1-D arrays: "XXDG" and
// one keyed 1-D data record of the two integers.
void write_file_digest(int32_t UNIT, std::string_view NAME, std::string& ERRMES);

// Checks the digest array at the end of the file on UNIT (rewound before and
// after). A file without one passes. A damaged one (digest not matching,
// its digest array damaged, or a record cut short) is refused: a " %% "
// line naming the KIND file ("Equations", "LU", "BCV") and its name, and
// "E-Damaged KIND file".
void check_file_digest(int32_t UNIT, std::string_view KIND, std::string_view NAME, std::string& ERRMES);

// Appends the digest record of the records written since start_digest; an
// internal error when they were not written one after the other.
void write_region_digest(int32_t UNIT, std::string_view NAME, std::string& ERRMES);

// Reads on from the current position to the first digest record and tells
// whether it matches the records before it (false also when none follows or
// a record cannot be read). Leaves the unit anywhere.
bool region_digest_matches(int32_t UNIT);

}  // namespace novek
