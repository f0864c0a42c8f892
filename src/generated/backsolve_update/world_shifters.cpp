// Group M00038: the technology variables "ava", "ao" and "af" as sums of
// their sector, commodity and regional shifters, the value-added
// compensation "compvalad" and the firms' domestic price "pfd".
//
// Sets: 1 regions, 2 traded commodities, 7 sectors, 9 all commodities.
// Maps: 3 (set 2 into set 7), 9 (set 7 into set 9).
#include "generated/backsolve_update/drivers.h"
#include "generated/backsolve_update/frame.h"

namespace novek::bs {

namespace {

void S01638() {
  const In v97(V00097), v96(V00096);
  RealArray& t = V00089;
  for (int32_t a : set(7))
    for (int32_t b : set(1)) t(a, b) = single(v97(b) + v96(a));
}

void S01639() {
  const In v94(V00094), v93(V00093);
  RealArray& t = V00088;
  for (int32_t a : set(7))
    for (int32_t b : set(1)) t(a, b) = single(v94(b) + v93(a));
}

void S01640() {
  const In v100(V00100), v99(V00099), v101(V00101);
  RealArray& t = V00090;
  for (int32_t a : set(2))
    for (int32_t b : set(7))
      for (int32_t c : set(1)) t(a, b, c) = single(v100(b) + v99(a) + v101(c));
}

void S01641() {
  const In v14(V00014), v179(V00179);
  const fm::Map m9 = map(9);
  RealArray& t = V00180;
  for (int32_t a : set(7))
    for (int32_t b : set(1)) t(a, b) = single(v14(m9(a), b) - v179(b));
}

void S01642() {
  const In v5(V00005), v103(V00103);
  const fm::Map m3 = map(3), m9 = map(9);
  RealArray& t = V00017;
  for (int32_t a : set(2))
    for (int32_t b : set(7))
      for (int32_t c : set(1)) t(a, b, c) = single(v5(m9(m3(a)), c) + v103(a, b, c));
}

const Backsolve kMembers[] = {
    {"S01638", "ava", "AVAWORLD", S01638},
    {"S01639", "ao", "AOWORLD", S01639},
    {"S01640", "af", "AFWORLD", S01640},
    {"S01641", "compvalad", "compvaladeq", S01641},
    {"S01642", "pfd", "DMNDDPRICE", S01642},
};

}  // namespace

const BacksolveGroup& group_m00038() {
  static const BacksolveGroup g{"M00038", kMembers};
  return g;
}

}  // namespace novek::bs

namespace novek {

void M00038(BacksolveArgs& A, std::string& ERRMES) { bs::run_group(bs::group_m00038(), A, ERRMES); }

}  // namespace novek
