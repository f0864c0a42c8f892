// Parts of arrays over subsets and fixed elements, moved between the packed
// vector of files and the full array.
#include "modeltables/partarrays.h"
#include "modeltables/rwengine.h"
#include "modules/stores.h"
#include "runctl/errors.h"

namespace novek::rw {

namespace {

// The span is only a view of the store's vector, so it must not outlive a resize of the store.
std::span<const int32_t> whole(const Store<int32_t>& s) {
  return std::span<const int32_t>(s.data(), s.v.size());
}

}  // namespace

// The readers pass 't' to spread packed values over the full array, and read_updated passes 'f'
// first to gather them from it. On an error the engine's name is added to the trace and false
// comes back, so callers just return.
bool real_part(Stmt& x, char ACT, std::span<float> packed, std::span<float> full, std::string& ERRMES) {
  const PartDescriptor& p = x.st.part;
  KMTRSS(ACT, static_cast<int64_t>(packed.size()), "DWA", packed, x.M, x.D, full, x.F, whole(RXINC6.SSMP),
         p.NSSMAP, std::span<const int32_t>(p.MPSK), whole(RXINC5.SSIOS), ERRMES);
  if (!is_error(ERRMES)) return true;
  PERET(kEngine);
  return false;
}

// Only the first two arguments are handed on, which is enough because int_values refuses a
// coefficient with more.
bool int_part(Stmt& x, char ACT, std::span<int32_t> packed, std::span<int32_t> full, std::string& ERRMES) {
  const PartDescriptor& p = x.st.part;
  KMTISS(ACT, static_cast<int64_t>(packed.size()), "DIWA", packed, {x.M[0], x.M[1]}, {x.D[0], x.D[1]}, full,
         {x.F[0], x.F[1]}, whole(RXINC6.SSMP), {p.NSSMAP[0], p.NSSMAP[1]}, std::span<const int32_t>(p.MPSK),
         whole(RXINC5.SSIOS), ERRMES);
  if (!is_error(ERRMES)) return true;
  PERET(kEngine);
  return false;
}

}  // namespace novek::rw
