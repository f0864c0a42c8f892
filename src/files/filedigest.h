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
// after), read through the reader of its form: on the BCV file (KIND
// "BCV", a Header Array file) the Header Array integer array, on the others
// the keyed 1-D record. A file without one passes, unless it ends where its
// records show that more were to come (after a header record, or inside an
// array of several data records): it was cut short. A damaged one (digest
// not matching, its digest array damaged, a record cut short, or cut short
// so) is refused: a " %% " line naming the KIND file ("Equations", "LU",
// "BCV") and its name, and "E-Damaged KIND file".
//
// Each file is read whole once: a file that passed stays passed (the check
// returns at once) until its unit is opened or closed again (OPSEQ2,
// CLFILE) or written from the start (start_digest), or until it is of
// another name or size. A change made to the file by another program after
// its check is not seen by later checks.
void check_file_digest(int32_t UNIT, std::string_view KIND, std::string_view NAME, std::string& ERRMES);

// Forgets that the file on UNIT passed its check (the openers call it when
// they open or close the unit).
void forget_file_check(int32_t UNIT);

// The reader of a digest array kept as a Header Array integer array of 2 x
// 1 (the BCV file). It belongs to the Header Array library above this one,
// which installs it at start-up (register_headerarray_services). Called
// with the file positioned just before the array's header record, it reads
// the array and gives its two integers, or returns false after the
// messages of the array reader.
using DigestArrayReader = bool (*)(int32_t UNIT, int32_t WORDS[2]);

void set_digest_array_reader(DigestArrayReader reader);

// Appends the digest record of the records written since start_digest; an
// internal error when they were not written one after the other.
void write_region_digest(int32_t UNIT, std::string_view NAME, std::string& ERRMES);

// Reads on from the current position to the first digest record: nullptr
// when it matches the records before it, else what is wrong ("it ends
// before ...", "a record of it is cut short ...", "its records do not
// match the digest written with them"). Leaves the unit anywhere.
const char* region_digest_damage(int32_t UNIT);

}  // namespace novek
