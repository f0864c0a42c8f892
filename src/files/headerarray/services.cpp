#include "files/headerarray/services.h"

#include <span>
#include <string>

#include "files/creationreader.h"
#include "files/filedigest.h"
#include "files/headerarray/creation.h"
#include "files/headerarray/haarrays.h"
#include "files/services.h"

namespace novek {

namespace {

// The digest array of a Header Array file (files/filedigest.h): the 2 x 1
// integer array whose header record is the next record.
bool read_digest_array(int32_t unit, int32_t words[2]) {
  std::string e, longname(70, ' ');
  GETIMC(unit, kDigestHeader, std::span<int32_t>(words, 2), 2, 1, 2, 1, longname, e);
  return e.empty() || e[0] != 'E';
}

}  // namespace

void register_headerarray_services() {
  register_files_services();
  set_creation_reader(RCREPW);
  set_digest_array_reader(read_digest_array);
}

}  // namespace novek
