/*
 * Both functions walk a flat list of argument sets, using the count of each object to find where
 * the next one starts. WQEQN0 turns counts and set sizes into running row totals until it reaches
 * the equation holding the requested row, then has WQCTA2 write the name and elements.
 * condensed_sets copies the entries of status "c" variables from the model's flat list into the
 * variable part of LabelTables and sets its availability flag last.
 */
#include "linsys/labels.h"

#include <algorithm>

#include "runctl/arglist.h"
#include "runctl/errors.h"
#include "runctl/text.h"
#include "runctl/textutil.h"

namespace novek {

void WQEQN0(int32_t IROW, const LabelTables& L, int32_t SYSTEM, std::string& TEXT,
            int32_t& LENGTH, std::string& ERRMES) {
  // The number alone is given unless all three groups of tables are present, since the label needs
  // names, set sizes and elements together.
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
      // A set number outside SSZ counts as size 0, so the equation takes no rows and the search
      // passes it by.
      rows *= (s >= 1 && static_cast<size_t>(s) <= L.SSZ.size()) ? L.SSZ[static_cast<size_t>(s - 1)] : 0;
    }
    // The list position moves on before uncounted equations are skipped, because their sets still
    // occupy ESTN.
    p += k;
    if (!counted) continue;
    // With equations of 6 and 4 rows, IROW 8 fails 8 <= 6, then passes 8 <= 10 and is component 8
    // - 6 = 2 of the second.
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

namespace novek {

bool condensed_sets(int32_t NUMVAR, const std::string& VCST, const std::vector<std::string>& VCNM,
                    const std::vector<int32_t>& VNIN, const std::vector<int32_t>& VSTN, int32_t CAP,
                    LabelTables& L) {
  L.NVAR = 0;
  L.VCNM.clear();
  L.VNIN.clear();
  L.VSTN.clear();
  L.variables = false;
  const size_t nv = static_cast<size_t>(std::max(NUMVAR, 0));
  bool ok = VCST.size() >= nv && VCNM.size() >= nv && VNIN.size() >= nv;
  size_t at = 0;
  for (size_t v = 0; ok && v < nv; ++v) {
    const int32_t nin = VNIN[v];
    if (nin < 0 || at + static_cast<size_t>(nin) > VSTN.size()) {
      ok = false;
      break;
    }
    if (VCST[v] == 'c') {
      if (L.VSTN.size() + static_cast<size_t>(nin) > static_cast<size_t>(std::max(CAP, 0))) {
        ok = false;
        break;
      }
      L.VCNM.push_back(VCNM[v]);
      L.VNIN.push_back(nin);
      L.VSTN.insert(L.VSTN.end(), VSTN.begin() + static_cast<int64_t>(at),
                    VSTN.begin() + static_cast<int64_t>(at) + nin);
    }
    at += static_cast<size_t>(nin);
  }
  if (!ok) {
    L.VCNM.clear();
    L.VNIN.clear();
    L.VSTN.clear();
    return false;
  }
  L.NVAR = static_cast<int32_t>(L.VCNM.size());
  L.variables = true;
  return true;
}

}  // namespace novek
