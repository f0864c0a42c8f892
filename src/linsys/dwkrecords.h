// The number of records that the values of one coefficient take on the
// direct-access Data Work file: the array is cut into pieces of at most 180
// values (the record-size constant "mmrdr" less 20), each piece taking one
// record, plus one record of its own.
#pragma once

#include <cstdint>
#include <string>

namespace novek {

// Record count of coefficient ICOEF (1..NCOEF): CNIN its number of
// arguments, CSTNST(ICOEF) the position in CSTN before which its argument
// sets start (its sets are CSTN(start + 1 .. start + CNIN)), SSZ the current
// set sizes. A coefficient whose argument list or set numbers fall outside
// their tables is an internal error (count 0).
int32_t KMCSMR(int32_t ICOEF, int32_t NCOEF, const int32_t* CNIN, const int32_t* CSTNST,
               int32_t LCSTN, const int32_t* CSTN, int32_t MMNST, const int32_t* SSZ,
               std::string& ERRMES);

}  // namespace novek
