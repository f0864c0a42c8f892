/*
 * Computes how many records a coefficient needs when its values are split into pieces of limited
 * size, plus one further record. Failures return 0 with ERRMES set; a successful result is at
 * least 1.
 */
#include "linsys/dwkrecords.h"

#include <cstdint>
#include <vector>

#include "runctl/constants.h"
#include "runctl/errors.h"
#include "runctl/text.h"

namespace novek {

int32_t KMCSMR(int32_t ICOEF, int32_t NCOEF, const int32_t* CNIN, const int32_t* CSTNST,
               int32_t LCSTN, const int32_t* CSTN, int32_t MMNST, const int32_t* SSZ,
               std::string& ERRMES) {
  int32_t mmrdr = 0;
  WQBNF1("mmrdr", mmrdr, ERRMES);
  if (is_error(ERRMES)) {
    PERET("KMCSMR");
    return 0;
  }
  const int64_t m = mmrdr - 20;
  // The same error also covers an mmrdr of 20 or less, which would leave no room for a value.
  if (ICOEF < 1 || ICOEF > NCOEF || m < 1) {
    internal_error("KMCSMR", "E-Unexpected coefficient number", ERRMES);
    return 0;
  }
  const int32_t n = CNIN[ICOEF - 1];
  const int32_t start = CSTNST[ICOEF - 1];
  if (n < 0 || start < 0 || static_cast<int64_t>(start) + n > LCSTN) {
    internal_error("KMCSMR", "E-Argument list out of range", ERRMES);
    return 0;
  }
  std::vector<int64_t> size(static_cast<size_t>(n));
  for (int32_t a = 0; a < n; ++a) {
    const int32_t s = CSTN[start + a];
    if (s < 1 || s > MMNST) {
      internal_error("KMCSMR", "E-Set number out of range", ERRMES);
      return 0;
    }
    size[static_cast<size_t>(a)] = SSZ[s - 1] < 0 ? 0 : SSZ[s - 1];
  }
  // m leading arguments whose sizes multiply to at most M.
  int64_t p = 1;
  int32_t lead = n;
  for (int32_t a = 0; a < n; ++a) {
    if (p * size[static_cast<size_t>(a)] > m) {
      lead = a;
      break;
    }
    p *= size[static_cast<size_t>(a)];
  }
  // Everything fits in one piece; this includes a coefficient without arguments.
  if (lead == n) return 2;
  // Cannot divide by zero: stopping at lead means p * size exceeded m, so p lies between 1 and m.
  // With m 1000 and sizes 10, 30, 500, 4, p is 300 and chunk 3, giving 167 pieces, times 4 is 668,
  // and 669 is returned.
  const int64_t chunk = m / p;
  int64_t pieces = (size[static_cast<size_t>(lead)] - 1) / chunk + 1;
  for (int32_t a = lead + 1; a < n; ++a) pieces *= size[static_cast<size_t>(a)];
  if (pieces + 1 > INT32_MAX) {
    internal_error("KMCSMR", "E-Too many records", ERRMES);
    return 0;
  }
  return static_cast<int32_t>(pieces + 1);
}

}  // namespace novek
