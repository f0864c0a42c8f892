/*
 * Turns a group number from 1 to 11 into a view of that group's block table, so that callers such
 * as subset_needs can walk all groups in one loop.
 */
#include "generated/formulas/group.h"

namespace novek::fm {

// The extern matters: a const at namespace scope otherwise has internal linkage. The arrays have
// no bound here, hence the separate sizes.
extern const Block kGroup1[], kGroup2[], kGroup3[], kGroup4[], kGroup5[], kGroup6[], kGroup7[], kGroup8[], kGroup9[], kGroup10[], kGroup11[];
extern const size_t kGroup1Size, kGroup2Size, kGroup3Size, kGroup4Size, kGroup5Size, kGroup6Size, kGroup7Size,
    kGroup8Size, kGroup9Size, kGroup10Size, kGroup11Size;

// The span owns nothing and must match its array's size. Any other number, such as 0 or 12, gives
// an empty span.
std::span<const Block> group_blocks(int32_t group) {
  switch (group) {
    case 1: return {kGroup1, kGroup1Size};
    case 2: return {kGroup2, kGroup2Size};
    case 3: return {kGroup3, kGroup3Size};
    case 4: return {kGroup4, kGroup4Size};
    case 5: return {kGroup5, kGroup5Size};
    case 6: return {kGroup6, kGroup6Size};
    case 7: return {kGroup7, kGroup7Size};
    case 8: return {kGroup8, kGroup8Size};
    case 9: return {kGroup9, kGroup9Size};
    case 10: return {kGroup10, kGroup10Size};
    case 11: return {kGroup11, kGroup11Size};
    default: return {};
  }
}

}  // namespace novek::fm
