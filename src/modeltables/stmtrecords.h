// The records that describe one READ, WRITE, DISPLAY or mapping WRITE on
// the Auxiliary Statement file or the extra-statement work file, and the
// part descriptor that selects the part of the array the statement
// concerns.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "modeltables/tables.h"

namespace novek {

// Capacity of the subset-map chain of a part descriptor.
inline constexpr int32_t kMXMPSK = 60;

// Per argument k (index k - 1): the fixed element (0 for none), the set
// whose elements are taken, and the signed number of chain entries in
// MPSK. Entries of arguments with NSSMAP > 0 become subset-map offsets
// (SSMPST - 1) once read; those of NSSMAP < 0 index the offset table.
struct PartDescriptor {
  std::array<int32_t, 7> IEINT{}, SSARG{}, NSSMAP{};
  int32_t NMPSK = 0;
  std::vector<int32_t> MPSK = std::vector<int32_t>(kMXMPSK, 0);
  int32_t ZEROST = 0;
};

// The fields of one data statement (texts blank-padded to their lengths).
struct DataStmt {
  std::string IGTYPE = "  ";  // "rd", "wr" or "ds" ("wm" is read as "wr")
  int32_t IGNO = 0;
  bool mapping = false;       // a WRITE of a set mapping
  char MAPTP = ' ';
  std::string MAPNM = std::string(12, ' ');
  int32_t MAPS1 = 0, MAPS2 = 0;

  char ACTP = ' ';
  int32_t CSNO = 0, NARG = 0;
  std::array<int32_t, 7> ARGSET{};
  int32_t FLNO = 0, NWFLNO = 0;
  char FLFORM = ' ';
  std::string HEADER = "    ", NWHEAD = "    ";
  int32_t LNLEN = 0;
  char CSTP = ' ';
  int32_t CSOW = 0, CSWKST = 0;
  std::string CNAME = std::string(12, ' ');
  int32_t UPDMOD = 0;
  char INITLT = ' ';
  std::string TXOO = "   ";
  char TXSEP = ' ';
  int32_t READNO = 0;
  char CSUPD = ' ';
  int32_t UCPOS = 0;
  std::string DSTEXT = std::string(80, ' ');

  // WRITE only: the long name (70 characters) and whether it was blank on
  // the file (the executor then derives one). The marker
  // " % Blank long name %" gives a blank long name that is not blank here.
  std::string LONGNM = std::string(70, ' ');
  bool LNBLNK = false;

  PartDescriptor part;
};

// Reads the records of the next data statement from AXSUN into S. NUMFL
// is the number of logical files (an NWFLNO of 0 becomes NUMFL + 1).
// Counts, set and subset numbers and lengths are checked against the set
// and subset tables (RXINC5) before use. The routine is the record-reading
// step of the READ/WRITE/DISPLAY engine: its failures carry that engine's
// trace line ("KMSCRS"). The fields of the Auxiliary Statement file are
// checked against the values the translator writes, names, headers, codes
// and numbers alike; with EXTRA nonzero the records are those of the
// extra-statement work file, which this program writes with conventions of
// its own (pseudo-headers, blank flags), and only the counts and numbers
// that index the tables are checked.
void KMSCRR(int32_t AXSUN, int32_t NUMFL, int32_t EXTRA, DataStmt& S, std::string& ERRMES);

}  // namespace novek
