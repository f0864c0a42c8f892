#include "files/filefault.h"

#include <string>

#include "host/hostfile.h"
#include "runctl/errors.h"
#include "runctl/messages.h"

namespace novek {

void name_unit_file(int32_t UNIT, int STATUS) {
  if (UNIT < 0) return;
  const std::string name = host::unit_full_name(UNIT);
  if (name.empty()) return;
  const char* why = STATUS == host::kIoEndOfFile       ? kEndsEarly
                    : STATUS == host::kIoDamagedRecord ? kCutRecord
                    : STATUS == host::kIoRecordTooShort ? kShortRecord
                                                          : nullptr;
  std::string scratch;
  if (why != nullptr) {
    WQTO2(R"(\n \%\% The file\n    '%t')", R"(\n    is damaged: %t.)", name, why, 0, 0, scratch);
  } else {
    WQTO2(R"(\n (The file on unit number %i is)", R"(\n    '%t'.))", name, " ", UNIT, 0, scratch);
  }
}

void read_failed(int32_t UNIT, int STATUS, std::string& ERRMES) {
  if (STATUS == host::kIoEndOfFile) {
    WQEOFE(UNIT, ERRMES);
  } else {
    WQRERR(UNIT, STATUS, ERRMES);
  }
  name_unit_file(UNIT, STATUS);
}

}  // namespace novek
