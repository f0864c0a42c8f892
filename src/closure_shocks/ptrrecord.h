// Component pointer records: a component list on a binary sequential file
// as a tag record (4 characters) followed by the count array and the
// number array, each as keyed 1-D integer data records.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace novek {

// Writes the group at the current position: tag, CNT(1..NVAR), L(1..N).
// CNTDIM is the declared length of CNT, LCAP that of L.
void WRPTR(int32_t UNIT, std::string_view TAG, std::string_view PREFIX, int32_t MMRECL, int32_t NVAR,
           int32_t CNTDIM, const std::vector<int32_t>& CNT, int32_t N, int32_t LCAP, const std::vector<int32_t>& L,
           std::string& ERRMES);

// Finds the group tagged TAG anywhere on the file and reads it, checking it
// against the sizes VARSIZ(1..NVAR). Numbers out of increasing order give
// a warning and "W-Components not in increasing order".
void RPTRD(int32_t UNIT, std::string_view TAG, int32_t NVAR, const std::vector<int32_t>& VARSIZ,
           std::vector<int32_t>& CNT, int32_t& N, int32_t LCAP, std::string_view CAPNAM, std::vector<int32_t>& L,
           std::string_view PREFIX, std::string& KEYBUF, std::string& ERRMES);

}  // namespace novek
