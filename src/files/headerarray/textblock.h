// Text blocks on binary files: the lines of a text kept under a
// four-character header (header record; a record of four blanks, the line
// count and the line length; one record per line, four blanks and the
// line), copied from and to text files, direct-access files of fixed-length
// records and other binary files.
#pragma once

#include <cstdint>
#include <string>

namespace novek {

// Copies a text block. action:
//   "dto4b"  records 1..nrec of the direct-access file on unit_a -> a block
//            at the current position of unit_b;
//   "tto4b"  all lines of the text file on unit_a -> a block on unit_b;
//   "4btod"  the block on unit_b -> records 1..n of the direct-access file
//            on unit_a (records of maxl characters);
//   "4btot"  the block on unit_b -> lines at the current position of the
//            text file on unit_a;
//   "4bto4b" the block on unit_a (searched from its start) -> unit_b.
// nrec is given for "dto4b" and returns the number of lines otherwise;
// found tells whether the block was found (the actions that read a block).
void WQDT4B(const std::string& action, int32_t unit_a, int32_t unit_b, int32_t maxl, const std::string& header,
            int32_t& found, int32_t& nrec, std::string& ERRMES);

// The routines that read and write one record of a direct-access file
// (record length = the text's length) for the "dto4b" and "4btod" actions:
// KLGTRC and KLPTRC of the model tables (modeltables/records.h), installed
// at start-up by the model-tables library (register_modeltables_services).
struct DirectRecords {
  void (*KLGTRC)(int32_t UNIT, int32_t IREC, std::string& TEXT, std::string& ERRMES);
  void (*KLPTRC)(int32_t UNIT, int32_t IREC, const std::string& TEXT, std::string& ERRMES);
};
void set_direct_records(const DirectRecords& records);
// The routines installed; before set_direct_records each reports the
// internal error "E-Direct records not registered" under its name.
const DirectRecords& direct_records();

}  // namespace novek
