// Header Array files: the header record and second record of an array,
// header and key searches, the listing of headers with the duplicate check,
// the echo line of an array read or written, and the history array.
//
// A header is a text of exactly four characters, never all blank. Searches
// by header ignore letter case; headers are stored as given.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace novek {

// Checks the header (4 characters, not blank) and makes the 70-character
// long name: given cut or blank-padded; "W-Long name truncated" when cut.
void CKHLN(const std::string& header, const std::string& longname_given, std::string& longname_out,
           std::string& ERRMES);

// Searches the header from the current position, wrapping once to the start.
// found 1: positioned just after the header record; 0: the file rewound.
void PS4BFS(int32_t unit, const std::string& header, int32_t& found, std::string& ERRMES);

// Reads and checks the second record at the current position. dims receives
// max_dims entries (the first min(ndim, max_dims) read from the file, the
// rest 0); dtype 2 characters, stmeth 4, longname 70.
void RDR2HA(int32_t unit, std::string& dtype, std::string& stmeth, int32_t max_dims, int32_t& ndim,
            std::vector<int32_t>& dims, std::string& longname, std::string& ERRMES);

// Finds a 1C, 2I or 2R array; found 1 leaves the file just before its
// header record.
void FNDARR(int32_t unit, const std::string& header, std::string& dtype, int32_t& dim1, int32_t& dim2,
            std::string& longname, int32_t& found, std::string& ERRMES);

// Number of elements of the array at the header (1C: number of strings);
// the file stays after the second record.
void HAHMD1(int32_t unit, const std::string& header, int64_t& nelem, std::string& ERRMES);

// All headers of the file in file order, checked for duplicates (policy of
// the run), then sorted; the file rewound. list receives count entries.
void LISTHD(int32_t unit, int32_t capacity, const std::string& capacity_name,
            std::vector<std::string>& list, int32_t& count, std::string& ERRMES);
// An input Header Array file checked for duplicate headers as LISTHD
// checks a file, under the run's policy (WQDPHS): the warning with the
// headers and their positions, the line naming the file, and under a fatal
// policy "E-Duplicate headers"; under the others the run goes on, warned
// at its end. The file is only read, and rewound.
void check_input_headers(int32_t unit, std::string& ERRMES);
// All headers in file order, no check and no sort; with count_only nonzero
// nothing is stored. The file rewound.
void LSTHD2(int32_t unit, int32_t count_only, int32_t capacity, const std::string& capacity_name,
            std::vector<std::string>& list, int32_t& count, std::string& ERRMES);
// no_duplicates 1 when no two of the first count headers are equal apart
// from case; else 0 with the warning printed ("W-Duplicate headers").
void DUPHD(int32_t count, const std::vector<std::string>& list, int32_t& no_duplicates,
           std::string& ERRMES);
// Sorts the first count headers by their sort key.
void STHDAN(std::vector<std::string>& list, int32_t count, std::string& ERRMES);

// Key searches: positioned just after the first record whose leading bytes
// equal the key (exactly), from the current position, wrapping once.
void POSFIL(int32_t unit, const std::string& key, std::string& ERRMES);
void PSFILS(int32_t unit, const std::string& key, int32_t& found, std::string& ERRMES);
// As PSFILS, optionally ignoring case (ignore_case nonzero) and failing when
// the key is missing (must_find nonzero); key_found gets the bytes matched.
void PSFIL2(int32_t unit, const std::string& key, int32_t ignore_case, int32_t must_find,
            int32_t& found, std::string& key_found, std::string& ERRMES);

// Echo line "(Read real array, size 4x3x2, header 'ABCD'.)" unless the echo
// of Header Array reads and writes is off. action "r" or "w"; type "r" or
// "i"; dims holds ndim extents.
void RPRWHS(const std::string& action, const std::string& type, int32_t ndim, const int32_t* dims,
            int32_t with_header, const std::string& header, int32_t longest, std::string& ERRMES);

// Writes the history array "XXHS": nlines strings of 60 characters.
void WRHIST(int32_t unit, int32_t capacity, const std::vector<std::string>& lines, int32_t nlines,
            std::string& ERRMES);

}  // namespace novek
