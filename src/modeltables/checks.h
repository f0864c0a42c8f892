// Range checks of the numbers read from the Auxiliary files.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace novek {

// " %% " message that entry ENTRY of table TAG of the FILE file holds VALUE,
// outside LO to HI; ERRMES "E-Auxiliary file value out of range".
void aux_range_error(std::string_view FILE, std::string_view TAG, int32_t ENTRY, int64_t VALUE, int64_t LO,
                     int64_t HI, std::string& ERRMES);

// " %% " message that the entries of table TAG add up to (or count) GOT
// where the file's head says WANT; ERRMES "E-Auxiliary file counts do not agree".
void aux_count_error(std::string_view FILE, std::string_view TAG, int64_t GOT, int64_t WANT, std::string& ERRMES);

}  // namespace novek
