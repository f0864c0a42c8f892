// Positions of elements of arrays kept in flat vectors (first index fastest,
// positions from 1), and the moves of the used part of an array between its
// full layout (declared set sizes) and a packed one (part sizes).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace novek {

// The ten (index, extent) pairs of KLDFOR: I1, D1, I2, D2, ..., I10, D10.
using IndexPairs = std::array<int32_t, 20>;

// Position 1 + (I1-1) + D1 (I2-1) + D1 D2 (I3-1) + ... of the element of an
// array of N dimensions (1 for N = 0); N outside 0 to 10 is
// "E-NOT YET IMPLEMENTED" with result 0.
int64_t KLDFOR(int32_t N, const IndexPairs& pairs, std::string& ERRMES);

// The same position through POS.
void KLVCCL(int32_t N, const IndexPairs& pairs, int64_t& POS, std::string& ERRMES);

// A family of arrays laid out in flat vectors: the sets of the N arguments of
// one member are LIST(LOFF+1) .. LIST(LOFF+N). Vectors and tables are given
// by their first element and their declared length.
struct PartCopy {
  int32_t N;           // dimensions, 0 to 7
  int32_t LISTLEN;     // declared length of LIST
  const int32_t* LIST; // argument sets
  int32_t LOFF;
  int32_t SZLEN;       // declared length of the two size tables
  const int32_t* PART; // part sizes by set number
  const int32_t* DECL; // declared sizes by set number
};

// Gathers the part of one array from the full vector (from FULL(FOFF+1)) into
// the packed vector (from PACK(POFF+1)).
void KMCMP1(const PartCopy& a, int64_t FULLLEN, const float* FULL, int64_t FOFF,
            int64_t PACKLEN, float* PACK, int64_t POFF, std::string& ERRMES);
// Scatters the packed vector into the part of one array in the full vector.
void KMSPD1(const PartCopy& a, int64_t PACKLEN, const float* PACK, int64_t POFF,
            int64_t FULLLEN, float* FULL, int64_t FOFF, std::string& ERRMES);

// Scatters the packed solution vector PACK into the full vector FULL (the
// simulation results), variable by variable: ACTION "c" takes the variables
// marked "c", "b" the variables marked "c" or "b"; every variable marked
// "c", "b" or "B" owns a block of the full vector, the selected ones a block
// of the packed vector. VCST holds one letter per variable, VNIN the
// argument counts and VSTN the argument sets.
void KMSPDV(std::string_view ACTION, int32_t MMNST, int32_t NUMST, const int32_t* SSZ,
            const int32_t* SZUB, int32_t NUMVAR, std::string_view VCST, const int32_t* VNIN,
            int32_t MMVSTN, const int32_t* VSTN, int64_t MBNCOL, const float* PACK,
            int64_t DSMRES, float* FULL, std::string& ERRMES);

}  // namespace novek
