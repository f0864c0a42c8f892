// The Data Work file.

#include "modeltables/workfiles.h"

#include <span>

#include "files/filedigest.h"
#include "files/headerarray/realarrays.h"
#include "files/openseq.h"
#include "modeltables/bcv.h"
#include "modules/stores.h"
#include "modules/workarrays.h"
#include "runctl/errors.h"
#include "runctl/messages.h"
#include "runctl/runcontrol.h"
#include "storage/model.h"

namespace novek {

namespace {
// Only a text beginning with 'E' counts as failure, so an empty ERRMES or one with another first
// letter lets the work go on.
bool err(const std::string& e) { return !e.empty() && e[0] == 'E'; }
}  // namespace

void KMWDWK(const DwkFiles& F, std::string& ERRMES) {
  const char* N = "KMWDWK";
  ERRMES.clear();
  if (F.ECHO1) {
    WQTO("\\n (Writing the Data Work file.)", ERRMES);
    if (err(ERRMES)) return PERET(N);
  }
  // The echo setting is kept here and put back further down on the path of a failed digest check
  // too. An early return between the two would leave echo off for the rest of the run.
  std::string echo;
  WQEHA(echo, ERRMES);
  if (!err(ERRMES)) WQSEHA("off", ERRMES);
  if (err(ERRMES)) return PERET(N);
  // The values come from the BCV file, which must be whole.
  if (!F.DODATA && F.KSUBIN == 1) check_file_digest(F.BCVUN, "BCV", N, ERRMES);
  const bool damaged = err(ERRMES);
  if (!F.DODATA && !damaged) WQREW(F.KSUBIN == 1 ? F.BCVUN : F.IWKUN, ERRMES);
  // The restore reports into its own string, so it cannot wipe out an error of the check or the
  // rewind, which is the one passed on first.
  std::string e2;
  WQSEHA(echo, e2);
  if (damaged) return;
  if (err(ERRMES)) return PERET(N);
  if (err(e2)) {
    ERRMES = e2;
    return PERET(N);
  }
}

void SSWDWK(const DwkFiles& F, const ModelTables& T, std::string& ERRMES) {
  const char* N = "SSWDWK";
  KMWDWK(F, ERRMES);
  if (err(ERRMES)) return PERET(N);
  Rxinc5& m = RXINC5;
  Rxinc4& v = RXINC4;
  const Ext7 ones{1, 1, 1, 1, 1, 1, 1};
  float one[1] = {0.0f};
  // p is the number of arguments of all coefficients before k. It must grow for coefficients
  // without a place on the file as well: with CNIN 2, 0, 3 the values of p are 0, 2, 2.
  int32_t p = 0;
  for (int32_t k = 1; k <= T.NUMCS; ++k) {
    if (static_cast<size_t>(k) > T.CNIN.size() || static_cast<size_t>(k) > T.DWKP.size()) {
      WQPGER(0);
      ERRMES = "E-NUMCS outside the coefficient tables";
      return PERETM(N, ERRMES);
    }
    const int32_t nin = T.CNIN[static_cast<size_t>(k - 1)];
    if (nin < 0 || nin > 7) {
      WQPGER(0);
      ERRMES = "E-Unexpected CNIN";
      return PERETM(N, ERRMES);
    }
    const int32_t rec = T.DWKP[static_cast<size_t>(k - 1)];
    if (rec > 0) {
      CoefExtents c;
      coefficient_extents(T, k, p, c, N, ERRMES);
      if (err(ERRMES)) return;
      if (!F.DODATA) {
        // The coefficient arrays were not recomputed at this step: take the
        // values from the file written at step 1.
        std::string ln;
        WQARW(static_cast<int32_t>(c.need), ERRMES);
        if (err(ERRMES)) return PERET(N);
        FGTR7C(F.KSUBIN == 1 ? F.BCVUN : F.IWKUN, bcv_header(k), WQRWK.RWORK.v, c.ext, ones, c.ext, false, ln,
               WorkArray{std::span<float>(one, 1), 1, 1}, ERRMES);
        if (!err(ERRMES)) WR7RM(F.DWKUN, "dir", " ", rec, c.ext, WQRWK.RWORK.v, ones, c.ext, F.MMRDR, ERRMES);
        // The work array is given back even when the read or the write failed, and an error from
        // giving it back counts only when there was none before.
        std::string e2;
        WQDRW(e2);
        if (!err(ERRMES) && err(e2)) ERRMES = e2;
        if (err(ERRMES)) return PERET(N);
      } else {
        if (T.CSOW[static_cast<size_t>(k - 1)] != 0) {
          WQPGER(0);
          ERRMES = "E-Expect CSOW false";
          return PERETM(N, ERRMES);
        }
        // The routine gets N and the message, so its failure returns without a further PERET, as
        // with coefficient_extents above.
        make_value_stores(true, c.need, N, ERRMES);
        if (err(ERRMES)) return;
        SSCTRI(m.MMNST, m.SSZ.data(), k, v.DRCMEM, v.RCMEM.data(), v.DICMEM, v.ICMEM.data(), ERRMES);
        if (!err(ERRMES)) WR7RM(F.DWKUN, "dir", " ", rec, c.ext, v.RCMEM.v, ones, c.ext, F.MMRDR, ERRMES);
        if (err(ERRMES)) return PERET(N);
      }
    }
    p += nin;
  }
}

}  // namespace novek
