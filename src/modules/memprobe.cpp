#include "modules/memprobe.h"

#include <cstdio>

#include "modules/alloc.h"
#include "runctl/errors.h"
#include "runctl/messages.h"
#include "runctl/text.h"

namespace novek {

void WQHMEM(std::string_view TEXT, float& AMB, std::string& ERRMES) {
  (void)ERRMES;  // a block that was had is always given back: the probe cannot fail
  int32_t k = 1;
  for (; k <= 1000; ++k) {
    if (probe_block(static_cast<int64_t>(k) * 204800) != 0) break;
  }
  AMB = static_cast<float>((k - 1) * 204800) / 1024000.0f;
  // The amount with two decimals in a field of seven characters.
  char amount[32];
  std::snprintf(amount, sizeof amount, "%7.2f", static_cast<double>(AMB));
  std::string own;
  WQTO2("\\n (Are approx %tMb of allocatable memory available", "\\n %t.)", amount, TEXT, 0, 0,
        own);
}

}  // namespace novek
