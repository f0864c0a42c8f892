// The report of a read that failed, with the line that names the file
// behind the unit number (name_unit_file, runctl/errors.h).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "runctl/errors.h"

namespace novek {

// The report of a read of UNIT that failed with STATUS: WQEOFE for the end
// of the file ("E--END OF FILE DURING READ"), WQRERR for another failure
// ("E-Read error"), then the line naming the file.
void read_failed(int32_t UNIT, int STATUS, std::string& ERRMES);

}  // namespace novek
