/*
 * Hands run control its nine file functions as one positional list, whose order must match
 * FileServices.
 */
#include "files/services.h"

#include "files/openers.h"
#include "files/openseq.h"
#include "files/units.h"
#include "runctl/fileservices.h"

namespace novek {

void register_files_services() {
  set_file_services(FileServices{WQUNIT, WQSUF, WQTMPN, OPFILE, OPFLPN, CLFILE, ENDSEQ, WQIEFN, WQREW});
}

}  // namespace novek
