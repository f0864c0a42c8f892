#include "linsys/labels.h"

#include <algorithm>

#include "runctl/arglist.h"
#include "runctl/errors.h"
#include "runctl/text.h"
#include "runctl/textutil.h"

namespace novek {

void WQEQN0(int32_t IROW, const LabelTables& L, int32_t SYSTEM, std::string& TEXT,
            int32_t& LENGTH, std::string& ERRMES) {
  if (!L.sets || !L.elements || !L.equations) {
    std::string digits = blanks(12);
    int32_t n = 0;
    WQPITC(IROW, digits, n, ERRMES);
    if (is_error(ERRMES)) {
      PERET("WQEQN0");
      return;
    }
    std::string out = "number " + digits.substr(0, static_cast<size_t>(n));
    store(TEXT, out);
    LENGTH = static_cast<int32_t>(std::min(out.size(), TEXT.size()));
    return;
  }
  int64_t total = 0, p = 0;
  for (int32_t e = 0; e < L.NEQ; ++e) {
    const int32_t k = L.ENIN[static_cast<size_t>(e)];
    if (k < 0 || p + k > static_cast<int64_t>(L.ESTN.size()) ||
        static_cast<size_t>(e) >= L.EQST.size()) {
      internal_error("WQEQN0", "E-Equation tables too short", ERRMES);
      return;
    }
    const bool counted = SYSTEM == 0 || L.EQST[static_cast<size_t>(e)] == 'c';
    int64_t rows = 1;
    for (int32_t a = 0; a < k; ++a) {
      const int32_t s = L.ESTN[static_cast<size_t>(p + a)];
      rows *= (s >= 1 && static_cast<size_t>(s) <= L.SSZ.size()) ? L.SSZ[static_cast<size_t>(s - 1)] : 0;
    }
    p += k;
    if (!counted) continue;
    if (IROW <= total + rows) {
      std::string label = blanks(TEXT.size() < 20 ? 20 : TEXT.size());
      int32_t len = 0;
      WQCTA2(e + 1, IROW - total, L.NEQ, L.EQNM, L.ENIN, L.ESTN, L.STELST, L.SSZ, L.STEL, ",", 0,
             label, len, ERRMES);
      if (is_error(ERRMES)) {
        PERET("WQEQN0");
        return;
      }
      store(TEXT, label.substr(0, static_cast<size_t>(len)));
      LENGTH = std::min(len, static_cast<int32_t>(TEXT.size()));
      return;
    }
    total += rows;
  }
  internal_error("WQEQN0", "E-EQBLNO problem no 1", ERRMES);
}

}  // namespace novek
