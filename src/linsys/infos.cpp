#include "linsys/infos.h"

#include "files/headerarray/modelinfo.h"
#include "runctl/errors.h"
#include "runctl/text.h"

namespace novek {

namespace {

// Appends the NARG argument sets of an object starting at P of the list;
// false when the list is too short.
bool append_args(const std::vector<int32_t>& list, int64_t p, int32_t narg,
                 std::vector<int32_t>& out) {
  if (narg < 0 || p + narg > static_cast<int64_t>(list.size())) return false;
  out.insert(out.end(), list.begin() + p, list.begin() + p + narg);
  return true;
}

}  // namespace

void KMWCVA(std::string_view ACTION, int32_t OUTUN, int32_t NVAR, const std::string& VCST,
            const std::vector<int32_t>& VNIN, int32_t MMVSTN, const std::vector<int32_t>& VSTN,
            const std::vector<std::string>& VCLB, int32_t MMRECI, int32_t MMRECC,
            std::string& ERRMES) {
  constexpr const char* kName = "KMWCVA";
  const bool with_b = equal_trimmed(ACTION, "b");
  if (!with_b && !equal_trimmed(ACTION, "c")) {
    internal_error(kName, "E-Unexpected ACTION", ERRMES);
    return;
  }
  if (NVAR < 0 || static_cast<size_t>(NVAR) > VCST.size() ||
      static_cast<size_t>(NVAR) > VNIN.size() || static_cast<size_t>(NVAR) > VCLB.size()) {
    internal_error(kName, "E-Variable tables too short", ERRMES);
    return;
  }
  std::vector<int32_t> nin, args;
  std::vector<std::string> labels, status;
  int64_t p = 0;
  for (int32_t v = 0; v < NVAR; ++v) {
    const char st = VCST[static_cast<size_t>(v)];
    const int32_t narg = VNIN[static_cast<size_t>(v)];
    if (st == 'c' || (with_b && st == 'b')) {
      if (!append_args(VSTN, p, narg, args)) {
        internal_error(kName, "E-Variable tables too short", ERRMES);
        return;
      }
      nin.push_back(narg);
      labels.push_back(fixed(VCLB[static_cast<size_t>(v)], 80));
      status.emplace_back(1, st);
    }
    p += narg < 0 ? 0 : narg;
  }
  if (nin.empty()) {
    ERRMES = "E-Unexpected NUMCVC";
    PERETM(kName, ERRMES);
    return;
  }
  const int32_t k = static_cast<int32_t>(nin.size());
  WRVCAL(OUTUN, k, nin, MMVSTN, args, labels, MMRECI, MMRECC, ERRMES);
  if (!is_error(ERRMES) && with_b) WRVCST(OUTUN, k, status, ERRMES);
  if (is_error(ERRMES)) PERET(kName);
}

void KMWCEI(int32_t OUTUN, int32_t NEQ, const std::string& EQST,
            const std::vector<std::string>& EQNM, const std::vector<int32_t>& EQSZ,
            const std::vector<int32_t>& ENIN, int32_t MMESTN, const std::vector<int32_t>& ESTN,
            const std::vector<std::string>& EQLB, int32_t MMRECI, int32_t MMRECC,
            std::string& ERRMES) {
  constexpr const char* kName = "KMWCEI";
  const size_t n = static_cast<size_t>(NEQ < 0 ? 0 : NEQ);
  if (NEQ < 0 || n > EQST.size() || n > EQNM.size() || n > EQSZ.size() || n > ENIN.size() ||
      n > EQLB.size()) {
    internal_error(kName, "E-Equation tables too short", ERRMES);
    return;
  }
  std::vector<std::string> names, labels;
  std::vector<int32_t> sizes, nin, args;
  int64_t p = 0;
  for (size_t e = 0; e < n; ++e) {
    const char st = EQST[e];
    const int32_t narg = ENIN[e];
    if (st == 'c') {
      if (EQSZ[e] < 0) {
        internal_error(kName, "E-Expected EQSZ > 0", ERRMES);
        return;
      }
      if (!append_args(ESTN, p, narg, args)) {
        internal_error(kName, "E-Equation tables too short", ERRMES);
        return;
      }
      names.push_back(fixed(EQNM[e], 20));
      labels.push_back(fixed(EQLB[e], 80));
      sizes.push_back(EQSZ[e]);
      nin.push_back(narg);
    } else if (st != 'b' && EQSZ[e] != 0) {
      internal_error(kName, "E-Expected EQSZ = 0", ERRMES);
      return;
    }
    p += narg < 0 ? 0 : narg;
  }
  if (names.empty()) {
    internal_error(kName, "E-Unexpected NUMCEQ", ERRMES);
    return;
  }
  WREQI(OUTUN, static_cast<int32_t>(names.size()), names, sizes, nin, MMESTN, args, labels, MMRECI,
        MMRECC, ERRMES);
  if (is_error(ERRMES)) PERET(kName);
}

}  // namespace novek
