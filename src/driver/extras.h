// The extra statements of the Command file, parsed at start-up onto the
// extra-statement work file that the data phase of every step carries out.
#pragma once

#include <cstdint>
#include <string>

#include "driver/startup.h"

namespace novek::driver {

// Parses the extra statements (EXSWRT 1 when the work file holds actions);
// the work file's unit and opened flag go to the run's files, so that the
// error exit deletes it. The files the statements add get update status
// "n", the slot after the last file that of the first added one.
void parse_extra_statements(Start& S, int32_t& EXSWRT, std::string& ERRMES);

}  // namespace novek::driver
