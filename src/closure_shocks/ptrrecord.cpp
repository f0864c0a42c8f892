/*
 * Writes a component list as three parts in a fixed order, namely tag, counts and component
 * numbers, and reads it back in the same order. The reader finds the tag, loads both arrays and
 * then checks them against each other and against the variable sizes. A variable with no component
 * chosen, or with all of them, has a count but no numbers, so N can be smaller than the sum of the
 * counts.
 */
#include "closure_shocks/ptrrecord.h"

#include <algorithm>

#include "closure_shocks/support.h"
#include "files/datarecords.h"
#include "files/headerarray/hafile.h"
#include "host/hostfile.h"

namespace novek {

void WRPTR(int32_t UNIT, std::string_view TAG, std::string_view PREFIX, int32_t MMRECL, int32_t NVAR,
           int32_t CNTDIM, const std::vector<int32_t>& CNT, int32_t N, int32_t LCAP, const std::vector<int32_t>& L,
           std::string& ERRMES) {
  const char* NM = "WRPTR";
  if (!cs::check_le(N, LCAP, "E 1 110", NM, ERRMES)) return;
  if (!cs::check_le(1, NVAR, "E 1 120", NM, ERRMES)) return;
  if (!cs::check_le(NVAR, CNTDIM, "E 1 130", NM, ERRMES)) return;
  // CNTDIM and LCAP are only declared lengths, so the vectors themselves are measured too before
  // their data pointers are handed on.
  if (NVAR > static_cast<int32_t>(CNT.size()) || N > static_cast<int32_t>(L.size()))
    return cs::raise_internal(NM, "E-Arrays shorter than their declared lengths", ERRMES);
  const std::string tag = fixed(TAG, 4);
  const int ios = host::write_record(UNIT, {{tag.data(), 4}});
  if (ios != 0) {
    WQWERR(UNIT, ios, ERRMES);
    return PERETM(NM, ERRMES);
  }
  WR1I1B(UNIT, NVAR, CNT.data(), 1, NVAR, MMRECL, PREFIX, ERRMES);
  if (cs::err(ERRMES)) return PERET(NM);
  static const int32_t none = 0;
  // An empty list still goes through the writer, with length 1 declared and a zero to point at,
  // because the reader expects all three parts.
  WR1I1B(UNIT, std::max(N, 1), N > 0 ? L.data() : &none, 1, N, MMRECL, PREFIX, ERRMES);
  if (cs::err(ERRMES)) return PERET(NM);
}

void RPTRD(int32_t UNIT, std::string_view TAG, int32_t NVAR, const std::vector<int32_t>& VARSIZ,
           std::vector<int32_t>& CNT, int32_t& N, int32_t LCAP, std::string_view CAPNAM, std::vector<int32_t>& L,
           std::string_view PREFIX, std::string& KEYBUF, std::string& ERRMES) {
  const char* NM = "RPTRD";
  if (!cs::check_le(1, NVAR, "E 1 110", NM, ERRMES)) return;
  if (!cs::check_eq(static_cast<int64_t>(PREFIX.size()), static_cast<int64_t>(KEYBUF.size()), "E 1 130", NM,
                    ERRMES))
    return;
  if (NVAR > static_cast<int32_t>(CNT.size()) || NVAR > static_cast<int32_t>(VARSIZ.size()))
    return cs::raise_internal(NM, "E-Count arrays shorter than NVAR", ERRMES);
  POSFIL(UNIT, fixed(TAG, 4), ERRMES);
  if (cs::err(ERRMES)) return PERET(NM);
  int32_t ncnt = 0;
  RD1I1B(UNIT, static_cast<int32_t>(CNT.size()), CNT.data(), 1, ncnt, PREFIX, KEYBUF, ERRMES);
  if (cs::err(ERRMES)) return PERET(NM);
  if (!cs::check_eq(ncnt, NVAR, "E 2 150", NM, ERRMES)) return;
  // The read is limited by the smaller of the declared and the real length, and spare supplies a
  // valid address when that limit is 0.
  const int32_t cap = std::min<int32_t>(LCAP, static_cast<int32_t>(L.size()));
  static int32_t spare = 0;
  R1I1BD(UNIT, cap, CAPNAM, cap > 0 ? L.data() : &spare, 1, N, PREFIX, KEYBUF, ERRMES);
  if (cs::err(ERRMES)) return PERET(NM);
  if (!cs::check_le(N, LCAP, "E 3 160", NM, ERRMES)) return;
  for (int32_t v = 1; v <= NVAR; ++v) {
    const int32_t c = CNT[static_cast<size_t>(v - 1)];
    if (!cs::check_le(0, c, "E 2 210", NM, ERRMES)) return;
    if (!cs::check_le(c, VARSIZ[static_cast<size_t>(v - 1)], "E 2 220", NM, ERRMES)) return;
  }
  int64_t P = 0;
  bool warned = false;
  for (int32_t v = 1; v <= NVAR; ++v) {
    const int32_t c = CNT[static_cast<size_t>(v - 1)], z = VARSIZ[static_cast<size_t>(v - 1)];
    // With sizes 3, 4, 2 and counts 3, 2, 0, only variable 2 has numbers in L: P goes from 0 to 2,
    // and N must be 2.
    if (c == 0 || c == z) continue;
    if (!cs::check_le(P + c, N, "E 4 230", NM, ERRMES)) return;
    for (int32_t j = 1; j <= c; ++j) {
      const int32_t x = L[static_cast<size_t>(P + j - 1)];
      if (!cs::check_le(1, x, "E 2 230", NM, ERRMES)) return;
      if (!cs::check_le(x, z, "E 2 240", NM, ERRMES)) return;
    }
    for (int32_t j = 1; j <= c - 1; ++j) {
      const int32_t a = L[static_cast<size_t>(P + j - 1)], b = L[static_cast<size_t>(P + j)];
      // Equal neighbours count as out of order too. The message uses its own string e, so ERRMES
      // stays clear while the remaining variables are checked.
      if (b > a) continue;
      std::string e;
      WQTO1("\\n \\%\\%WARNING IN %t", NM, 0, e);
      if (!cs::err(e)) WQTO1(" Components in list for variable number  %i", " ", v, e);
      if (!cs::err(e)) WQTO(" are not in strictly increasing order.", e);
      if (!cs::err(e)) WQTO1(" When J= %i", " ", j, e);
      if (!cs::err(e)) WQTO2(" N3= %i and N4= %i\\n\\x", "\\x", " ", " ", a, b, e);
      if (cs::err(e)) {
        ERRMES = e;
        return PERET(NM);
      }
      WQWRN("in", 1);
      warned = true;
    }
    P += c;
  }
  if (!cs::check_eq(P, N, "E 4 240", NM, ERRMES)) return;
  // The warning is set last, after the checks have passed, and the arrays then hold the list as it
  // was read.
  if (warned) ERRMES = "W-Components not in increasing order";
}

}  // namespace novek
