/*
 * Turns a read status into one of two error reports, with the line naming the file always added
 * last.
 */
#include "files/filefault.h"

#include <string>

#include "host/hostfile.h"
#include "runctl/errors.h"
#include "runctl/messages.h"

namespace novek {

void read_failed(int32_t UNIT, int STATUS, std::string& ERRMES) {
  if (STATUS == host::kIoEndOfFile) {
    WQEOFE(UNIT, ERRMES);
  } else {
    WQRERR(UNIT, STATUS, ERRMES);
  }
  name_unit_file(UNIT, STATUS);
}

}  // namespace novek
