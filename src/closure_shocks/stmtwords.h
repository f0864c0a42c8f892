// Reading the words of a statement held in the Command file store, shared
// by the closure, shock and subtotal statements.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "closure_shocks/support.h"
#include "cmdfile/access.h"
#include "runctl/text.h"

namespace novek::cs {

// The place in the store of character P of statement K (its start is held
// with either sign).
inline int64_t absolute(const Wqcm& CM, int32_t K, int32_t P) {
  const int32_t s = CM.CMST(K) < 0 ? -CM.CMST(K) : CM.CMST(K);
  return static_cast<int64_t>(s) + P - 1;
}

// The word at FROM of statement K (whole, however long, without trailing
// blanks) and the position after it; a failed read writes the trace line
// of NAME.
inline bool word_at(const Wqcm& CM, int32_t K, int32_t FROM, std::string& w, int32_t& next, std::string_view name,
                    std::string& E) {
  w.clear();
  CMGNWC(w, K, FROM, next, 0, CM, E);
  if (err(E)) {
    PERET(name);
    return false;
  }
  w = std::string(trim_right(w));
  return true;
}

}  // namespace novek::cs
