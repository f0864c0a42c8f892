// The BCV file and the Interval Work file, and the frame of the
// coefficient-value files.

#include "modeltables/bcv.h"

#include <climits>
#include <cstdio>
#include <span>

#include "files/headerarray/haarrays.h"
#include "files/headerarray/modelinfo.h"
#include "files/openseq.h"
#include "modules/alloc.h"
#include "modules/stores.h"
#include "runctl/errors.h"
#include "runctl/messages.h"
#include "storage/model.h"

namespace novek {

namespace {

bool err(const std::string& e) { return !e.empty() && e[0] == 'E'; }

void fail(std::string_view name, const char* status, bool internal, std::string& ERRMES) {
  if (internal) WQPGER(0);
  ERRMES = status;
  PERETM(name, ERRMES);
}

// One-letter texts of the first n entries of a letter table.
std::vector<std::string> letters(const Store<char>& s, int32_t n) {
  std::vector<std::string> out(static_cast<size_t>(s.extent()), std::string(1, ' '));
  for (int32_t i = 1; i <= n && i <= s.extent(); ++i) out[static_cast<size_t>(i - 1)] = std::string(1, s(i));
  return out;
}
std::vector<std::string> letters(const std::string& s, int32_t cap) {
  std::vector<std::string> out(static_cast<size_t>(cap), std::string(1, ' '));
  for (size_t i = 0; i < s.size() && i < out.size(); ++i) out[i] = std::string(1, s[i]);
  return out;
}

// Writes the set part of the BCV file (rows 1 to 14).
void write_set_part(const CvFiles& F, const ModelTables& T, const std::vector<std::string>& RDLNM,
                    std::string& ERRMES) {
  const Rxinc5& m = RXINC5;
  const int32_t u = F.BCVUN;
  const int32_t ver[1] = {kBcvVersion};
  std::string e;
  PUTIM(u, "VRNO", ver, 1, 1, 1, 1, "BCV version number", e);
  if (!err(e)) PUTIM(u, "SZUB", m.SZUB.v, m.MMNST, 1, m.NUMST, 1, "SZUB", e);
  if (!err(e)) PUTIM(u, "SSZ ", m.SSZ.v, m.MMNST, 1, m.NUMST, 1, "SSZ", e);
  if (!err(e)) PUTIM(u, "SIST", m.STIST.v, m.MMNST, 1, m.NUMST, 1, "STIST", e);
  if (!err(e)) PUTCV(u, "STNM", m.STNM.v, m.MMNST, 1, m.NUMST, 12, "STNM", e);
  if (!err(e)) PUTCV(u, "STTP", letters(m.STTP, m.NUMST), m.MMNST, 1, m.NUMST, 1, "STTP", e);
  if (!err(e)) PUTIM(u, "SSMP", RXINC6.SSMP.v, RXINC6.DSSMP, 1, KMRUN.NSSMP, 1, "SSMAP", e);
  if (!err(e)) PUTIM(u, "SSIO", m.SSIOS.v, m.MMNSS, 1, m.NUMSS, 1, "SSIOS", e);
  if (!err(e)) PUTIM(u, "SSMS", m.SSMPST.v, m.MMNSS + 1, 1, m.NUMSS + 1, 1, "SSMPST", e);
  if (!err(e)) PUTIM(u, "SSLS", m.SSLTSN.v, m.MMNSS, 1, m.NUMSS, 1, "SSLTSN", e);
  if (!err(e)) PUTIM(u, "SSBS", m.SSBGSN.v, m.MMNSS, 1, m.NUMSS, 1, "SSBGSN", e);
  if (!err(e))
    WRSTEL(u, m.MMNST, m.NUMST, m.SSZ.v, m.SZUB.v, letters(m.STELST, m.NUMST), RXINC3.MMEL, RXINC3.STEL.v,
           F.MMRLCH, e);
  if (!err(e)) PUTCV(u, "RDTX", letters(T.RDTXOR, T.MMNRD), T.MMNRD, 1, T.NUMRD, 1, "RDTXOR", e);
  if (!err(e)) PUTCV(u, "RDLN", RDLNM, T.MMNRD, 1, T.NUMRD, 70, "RDLNM", e);
  ERRMES = e;
}

}  // namespace

std::string bcv_header(int32_t K) {
  char b[16];
  std::snprintf(b, sizeof b, "%4d", static_cast<int>(K));
  return std::string(b).substr(0, 4);
}

std::string acv_header(int32_t K) {
  char b[16];
  std::snprintf(b, sizeof b, "%04d", static_cast<int>(K));
  return std::string(b).substr(0, 4);
}

void coefficient_extents(const ModelTables& T, int32_t K, int32_t P, CoefExtents& C, std::string_view NAME,
                         std::string& ERRMES) {
  const Rxinc5& m = RXINC5;
  C = CoefExtents{};
  bool ok = K >= 1 && K <= T.NUMCS && static_cast<size_t>(K) <= T.CNIN.size();
  int32_t n = ok ? T.CNIN[static_cast<size_t>(K - 1)] : 0;
  ok = ok && n >= 0 && n <= 7 && P >= 0 && static_cast<int64_t>(P) + n <= static_cast<int64_t>(T.CSTN.size());
  for (int32_t i = 0; ok && i < n; ++i) {
    int32_t s = T.CSTN[static_cast<size_t>(P + i)];
    ok = s >= 1 && s <= m.NUMST && s <= m.SSZ.extent() && s <= m.SZUB.extent() && m.SSZ(s) >= 0 &&
         m.SZUB(s) >= 0;
    if (ok) {
      C.ext[static_cast<size_t>(i)] = m.SSZ(s);
      C.bound[static_cast<size_t>(i)] = m.SZUB(s);
    }
  }
  if (ok) {
    int64_t need = 1;
    for (int32_t b : C.bound) need = extent_product({need, b});
    int64_t used = 1;
    for (int32_t x : C.ext) used = extent_product({used, x});
    ok = need >= 0 && need <= INT32_MAX && used >= 0 && used <= INT32_MAX;
    C.need = need;
  }
  if (ok) return;
  WQTO1("\n \\%\\% Coefficient %i has argument sets or sizes that do not fit the model tables.", " ", K, ERRMES);
  ERRMES = "E-Bad coefficient arguments";
  PERETM(NAME, ERRMES);
}

void make_value_stores(bool REAL, int64_t NEED, std::string_view NAME, std::string& ERRMES) {
  Rxinc4& v = RXINC4;
  int32_t need = static_cast<int32_t>(NEED < 1 ? 1 : NEED);
  if (REAL) {
    ALLRCM("?", need, ERRMES);
    if (!err(ERRMES) && !v.ICMEM.allocated()) ALLICM("?", 1, ERRMES);
  } else {
    ALLICM("?", need, ERRMES);
    if (!err(ERRMES) && !v.RCMEM.allocated()) ALLRCM("?", 1, ERRMES);
  }
  if (err(ERRMES)) PERET(NAME);
}

void KMRWCV(std::string_view ACT, std::string_view CFHTP, const CvFiles& F, ModelTables& T,
            std::vector<std::string>& RDLNM, std::string& ERRMES) {
  const char* N = "KMRWCV";
  ERRMES.clear();
  if (CFHTP != "b") return fail(N, "E-Unexpected CFHTP", true, ERRMES);
  if (ACT != "w" && ACT != "r") return fail(N, "E-Unexpected ACT", true, ERRMES);
  if (T.NUMRD < 0 || T.NUMRD > T.MMNRD || static_cast<int64_t>(RDLNM.size()) < T.MMNRD)
    return fail(N, "E-NUMRD outside the READ tables", true, ERRMES);
  const bool first = F.KSUBIN == 1;
  const bool write = ACT == "w";
  if (F.ECHO1) {
    const char* what = first ? "Base Coefficient Values" : "Interval Work";
    std::string line = std::string("\n (") + (write ? "Writing" : "Reading") + " the " + what + " file.)";
    WQTO(line, ERRMES);
    if (err(ERRMES)) return PERET(N);
  }
  const int32_t unit = first ? F.BCVUN : F.IWKUN;
  WQREW(unit, ERRMES);
  if (err(ERRMES)) return PERET(N);
  if (write) {
    // Whatever the file held before is cut off, so that no stale array can
    // be found by a later search for its header.
    WQWNDF(unit, ERRMES);
    if (err(ERRMES)) return PERET(N);
    if (first) {
      write_set_part(F, T, RDLNM, ERRMES);
      if (err(ERRMES)) return PERET(N);
    }
    return;
  }
  if (!first) return;
  std::vector<std::string> rdtx(static_cast<size_t>(T.MMNRD), std::string(1, ' '));
  std::string ln;
  GETCVC(unit, "RDTX", rdtx, T.MMNRD, 1, T.NUMRD, 1, ln, ERRMES);
  if (!err(ERRMES)) GETCVC(unit, "RDLN", RDLNM, T.MMNRD, 1, T.NUMRD, 70, ln, ERRMES);
  if (err(ERRMES)) return PERET(N);
  if (T.RDTXOR.size() < static_cast<size_t>(T.NUMRD)) T.RDTXOR.resize(static_cast<size_t>(T.NUMRD), ' ');
  for (int32_t r = 0; r < T.NUMRD; ++r) T.RDTXOR[static_cast<size_t>(r)] = rdtx[static_cast<size_t>(r)][0];
  WQREW(unit, ERRMES);
  if (err(ERRMES)) return PERET(N);
}

void SSRWCV(std::string_view ACT, std::string_view CFHTP, const CvFiles& F, ModelTables& T,
            std::vector<std::string>& RDLNM, std::string& ERRMES) {
  const char* N = "SSRWCV";
  KMRWCV(ACT, CFHTP, F, T, RDLNM, ERRMES);
  if (err(ERRMES)) return PERET(N);
  const bool write = ACT == "w";
  const int32_t unit = F.KSUBIN == 1 ? F.BCVUN : F.IWKUN;
  Rxinc5& m = RXINC5;
  Rxinc4& v = RXINC4;
  float one[1] = {0.0f};
  int32_t p = 0;
  for (int32_t k = 1; k <= T.NUMCS; ++k) {
    if (static_cast<size_t>(k) > T.CNIN.size() || static_cast<size_t>(k) > T.CSNU.size()) {
      return fail(N, "E-NUMCS outside the coefficient tables", true, ERRMES);
    }
    const int32_t nin = T.CNIN[static_cast<size_t>(k - 1)];
    if (nin < 0 || nin > 7) return fail(N, "E-Unexpected CNIN", true, ERRMES);
    const char tp = static_cast<size_t>(k) <= T.CSTP.size() ? T.CSTP[static_cast<size_t>(k - 1)] : ' ';
    if (T.CSNU[static_cast<size_t>(k - 1)] == 'y' && (tp == 'r' || tp == 'i')) {
      CoefExtents c;
      coefficient_extents(T, k, p, c, N, ERRMES);
      if (err(ERRMES)) return;
      if (T.CSOW[static_cast<size_t>(k - 1)] != 0)
        return fail(N, tp == 'r' ? "E-should be in memory" : "E-Integers should be in memory", true, ERRMES);
      const std::string h = bcv_header(k);
      make_value_stores(tp == 'r', c.need, N, ERRMES);
      if (err(ERRMES)) return;
      std::string ln;
      if (tp == 'r') {
        if (write) {
          SSCTRI(m.MMNST, m.SSZ.data(), k, v.DRCMEM, v.RCMEM.data(), v.DICMEM, v.ICMEM.data(), ERRMES);
          if (!err(ERRMES))
            PUT7R(unit, h, v.RCMEM.v, c.ext, Ext7{1, 1, 1, 1, 1, 1, 1}, c.ext,
                  T.CSNM[static_cast<size_t>(k - 1)], F.MMRLR, F.ECHO1, ERRMES);
        } else {
          FGTR7C(unit, h, v.RCMEM.v, c.ext, Ext7{1, 1, 1, 1, 1, 1, 1}, c.ext, F.ECHO1, ln,
                 WorkArray{std::span<float>(one, 1), 1, 1}, ERRMES);
          if (!err(ERRMES))
            SSRITC(m.MMNST, m.SSZ.data(), k, v.DRCMEM, v.RCMEM.data(), v.DICMEM, v.ICMEM.data(), ERRMES);
        }
      } else {
        if (write) {
          SSCTRI(m.MMNST, m.SSZ.data(), k, v.DRCMEM, v.RCMEM.data(), v.DICMEM, v.ICMEM.data(), ERRMES);
          if (!err(ERRMES)) PUTIM(unit, h, v.ICMEM.v, c.ext[0], c.ext[1], c.ext[0], c.ext[1], " ", ERRMES);
        } else {
          GETIMC(unit, h, v.ICMEM.v, c.ext[0], c.ext[1], c.ext[0], c.ext[1], ln, ERRMES);
          if (!err(ERRMES))
            SSRITC(m.MMNST, m.SSZ.data(), k, v.DRCMEM, v.RCMEM.data(), v.DICMEM, v.ICMEM.data(), ERRMES);
        }
      }
      if (err(ERRMES)) return PERET(N);
    }
    p += nin;
  }
}

}  // namespace novek
