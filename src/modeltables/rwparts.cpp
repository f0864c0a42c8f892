// Parts of arrays over subsets and fixed elements, moved between the packed
// vector of files and the full array.
#include "modeltables/rwengine.h"
#include "modules/workarrays.h"
#include "runctl/errors.h"

namespace novek::rw {

bool real_part(Stmt&, char, std::span<float>, std::span<float>, std::string& ERRMES) {
  WQNCAL("KMTRSS", ERRMES);
  PERET(kEngine);
  return false;
}

bool int_part(Stmt&, char, std::span<int32_t>, std::span<int32_t>, std::string& ERRMES) {
  WQNCAL("KMTISS", ERRMES);
  PERET(kEngine);
  return false;
}

}  // namespace novek::rw
