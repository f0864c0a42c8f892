/*
 * Reads a stored real array back through RD7RM, passes on a read error first, and only then
 * compares the stored extents with the expected ones.
 */
#include "modeltables/daread.h"

#include "runctl/errors.h"

namespace novek {

void R7RDC(int32_t unit, int32_t first_record, const Ext7& d, std::span<float> target, const Ext7& s,
           const Ext7& e, std::string& ERRMES) {
  Ext7 stored{};
  RD7RM(unit, "dir", " ", first_record, d, target, s, stored, ERRMES);
  if (!ERRMES.empty() && ERRMES[0] == 'E') {
    PERET("R7RDC");
    return;
  }
  if (stored != e) {
    ERRMES = "E-Sizes not as expected";
    PERETM("R7RDC", ERRMES);
    return;
  }
}

}  // namespace novek
