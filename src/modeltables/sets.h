// SET and SUBSET statements: set sizes, element names, subset maps and
// intertemporal offsets.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace novek {

// The file that set and subset statements read from: the logical file now
// open on RDUN (0 when none) and which of its nine actual files this step
// reads.
// The most elements a set of an extra statement may have, by its element
// list or its intertemporal range.
constexpr int32_t kMaxExtraSetElements = 1000000;

struct ReadFile {
  int32_t LFNORD = 0;
  int32_t RDFSNO = 1;
  int32_t RDUN = 0;
};

// Runs CALL on the ReadFile of the read unit whose open file is WORD, and
// hands the file open at the end back to WORD however CALL ends: memory
// that runs out unwinds through it, and the error exit closes the file
// that is open then, not the one that was open before.
template <class Call>
void reading_through(int32_t& WORD, int32_t RDFSNO, int32_t RDUN, Call&& call) {
  ReadFile RF{WORD, RDFSNO, RDUN};
  struct Back {
    int32_t& word;
    const ReadFile& rf;
    ~Back() { word = rf.LFNORD; }
  } back{WORD, RF};
  call(RF);
}

// Opens logical file FILE for reading as a Header Array file on RDUN when it
// is not the one open there: its actual name AFN(FILE, RDFSNO) must be set;
// a file open on RDUN is closed first (a text file there keeps its place).
void open_read_file(int32_t FILE, ReadFile& RF, std::string& ERRMES);

// One SET statement (kind "km": marker and set record on the Auxiliary
// Statement file; "rx": the set record alone). SETNO is the expected set
// number for "km" and receives the record's for "rx".
void SSST(std::string_view KIND, int32_t UNIT, int32_t& SETNO, ReadFile& RF, bool FSTPAS, bool SERTAB,
          std::string& ERRMES);
void KMST(std::string_view KIND, int32_t UNIT, int32_t& SETNO, ReadFile& RF, bool FSTPAS, bool SERTAB,
          std::string& ERRMES);

// One SUBSET statement with the map by names ("e") or read from a header
// ("n").
void KMNISS(std::string_view KIND, int32_t UNIT, int32_t SSNO, ReadFile& RF, std::string& ERRMES);
// Map of small set S in big set B by names into MAP(1..DIMMAP) (MAP points
// at the map's first entry).
void KMSSEL(int32_t S, int32_t B, int32_t DIMMAP, int32_t* MAP, std::string& ERRMES);
// Map read from HEADER of logical file FILE for a small set of NS elements
// in a big set of NB.
void KMSSEN(int32_t FILE, ReadFile& RF, const std::string& HEADER, int32_t NS, int32_t NB, int32_t ROOM,
            int32_t* MAP, std::string& ERRMES);
// The map of complement set LITSN (subset SSNO of the big set) from a chain
// of subset maps.
void KMSSC(std::string_view KIND, int32_t UNIT, int32_t SSNO, int32_t LITSN, std::string& ERRMES);
// Intertemporal subset SSNO: its offset SSIOS.
void KMISS(std::string_view KIND, int32_t UNIT, int32_t SSNO, std::string& ERRMES);

// The SUBSET statement SSNO of the Auxiliary Statement file (marker and
// record on UNIT) read by the executor of its kind, as the subset table
// gives it: an intertemporal subset (its small set of kind "i") by KMISS, a
// complement (its small set's elements made "C") by KMSSC, any other by
// KMNISS.
void subset_statement(int32_t UNIT, int32_t SSNO, ReadFile& RF, std::string& ERRMES);

// Reserves the map of subset SS (small set S) before its statement runs.
void reserve_subset_map(int32_t SS, std::string& ERRMES);

}  // namespace novek
