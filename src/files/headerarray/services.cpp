#include "files/headerarray/services.h"

#include "files/creationreader.h"
#include "files/headerarray/creation.h"
#include "files/services.h"

namespace novek {

void register_headerarray_services() {
  register_files_services();
  set_creation_reader(RCREPW);
}

}  // namespace novek
