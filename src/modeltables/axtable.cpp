// Auxiliary Table reader (KMRXT1, KMRXT2) and the Auxiliary files
// consistency check (KMCAXD).
#include "modeltables/axtable.h"

#include <algorithm>
#include <span>
#include <vector>

#include "cmdfile/auxfiles.h"
#include "files/headerarray/haarrays.h"
#include "modeltables/checks.h"
#include "modules/stores.h"
#include "runctl/errors.h"
#include "runctl/messages.h"
#include "runctl/runcontrol.h"
#include "runctl/text.h"

namespace novek {

RunWords KMRUN;

void ModelTables::allocate() {
  auto s = [](std::vector<std::string>& v, int32_t n, size_t len) { v.assign(static_cast<size_t>(n), blanks(len)); };
  auto i = [](std::vector<int32_t>& v, int64_t n) { v.assign(static_cast<size_t>(n), 0); };
  auto c = [](std::string& v, int32_t n) { v.assign(static_cast<size_t>(n), ' '); };
  DTXT = blanks(40);
  s(CSNM, MMNCS, 12);
  s(CSLB, MMNCS, 80);
  for (auto* v : {&CNIN, &CSTNPS, &CSOW, &CSPOS, &CSMD, &CSMC, &CSDI, &DWKP}) i(*v, MMNCS);
  i(CSTN, MMCSTN);
  i(CSDM, int64_t{MMNCS} * 7);
  i(UCWS, MMNCS + 1);
  for (auto* v : {&CSTP, &CSAS, &CSNU, &CSRC}) c(*v, MMNCS);
  for (auto* v : {&RDDR, &RDFLN, &RDCSNO}) i(*v, MMNRD);
  i(RDAG, int64_t{MMNRD} * 7);
  c(RDIN, MMNRD);
  c(RDTXOR, MMNRD);
  s(RDHD, MMNRD, 4);
  s(VCNM, MMNVC, 15);
  s(VCLB, MMNVC, 80);
  s(VCLC, MMNVC, 16);
  for (auto* v : {&VNIN, &VSTNPS, &NCSV, &VCLV}) i(*v, MMNVC);
  i(VSTN, MMVSTN);
  i(CSMV, MMCSMV);
  i(VCDM, int64_t{MMNVC} * 7);
  i(VCWS, MMNVC + 1);
  for (auto* v : {&VCST, &VCPG, &CVTP, &BVTP}) c(*v, MMNVC);
  s(EQNM, MMNEQ, 20);
  s(EQLB, MMNEQ, 80);
  for (auto* v : {&ENIN, &ESTNPS}) i(*v, MMNEQ);
  i(ESTN, MMESTN);
  c(EQST, MMNEQ);
  c(EQPG, MMNEQ);
}

namespace {

// Reads of one Auxiliary Table file on behalf of one routine; every read
// returns false after tracing a failure.
struct TableReader {
  int32_t unit;
  const char* routine;
  std::string& ERRMES;

  bool fail() {
    if (!is_error(ERRMES)) return true;
    PERET(routine);
    return false;
  }
  // n strings of len characters into the first n entries of a table of
  // capacity cap.
  bool strings(const char* tag, int32_t n, int32_t cap, int32_t len, std::vector<std::string>& dest) {
    std::string ln;
    GETCVC(unit, tag, dest, std::min<int32_t>(cap, static_cast<int32_t>(dest.size())), 1, n, len, ln, ERRMES);
    return fail();
  }
  // n letters into a one-letter-per-entry table.
  bool letters(const char* tag, int32_t n, int32_t cap, std::string& dest) {
    std::vector<std::string> scratch(static_cast<size_t>(std::max(cap, 0)), " ");
    if (!strings(tag, n, cap, 1, scratch)) return false;
    for (int32_t k = 0; k < n && k < static_cast<int32_t>(dest.size()); ++k) dest[static_cast<size_t>(k)] = scratch[static_cast<size_t>(k)][0];
    return true;
  }
  // rows x cols integers into a table of cap rows and cols columns.
  bool ints(const char* tag, int32_t rows, int32_t cap, int32_t cols, std::vector<int32_t>& dest) {
    std::string ln;
    int64_t room = static_cast<int64_t>(dest.size()) / std::max(cols, 1);
    GETIMC(unit, tag, std::span<int32_t>(dest), static_cast<int32_t>(std::min<int64_t>(cap, room)), cols, rows, cols, ln,
           ERRMES);
    return fail();
  }
  // Each of the first n entries lies in lo..hi (or is one of the extra
  // values allowed).
  bool range(const char* tag, const int32_t* v, int32_t n, int32_t lo, int32_t hi,
             std::initializer_list<int32_t> also = {}) {
    for (int32_t k = 0; k < n; ++k) {
      int32_t x = v[k];
      if (x >= lo && x <= hi) continue;
      if (std::find(also.begin(), also.end(), x) != also.end()) continue;
      aux_range_error("Auxiliary Table", tag, k + 1, x, lo, hi, ERRMES);
      PERETM(routine, ERRMES);
      return false;
    }
    return true;
  }
  // The first n entries add up to total (the length of a list they index).
  bool sums_to(const char* tag, const std::vector<int32_t>& v, int32_t n, int32_t total) {
    int64_t s = 0;
    for (int32_t k = 0; k < n; ++k) s += v[static_cast<size_t>(k)];
    if (s == total) return true;
    aux_count_error("Auxiliary Table", tag, s, total, ERRMES);
    PERETM(routine, ERRMES);
    return false;
  }
};

// Running starts of argument lists: P(1) = 1, P(i+1) = P(i) + N(i).
void starts(const std::vector<int32_t>& n, int32_t count, std::vector<int32_t>& p) {
  int32_t at = 1;
  for (int32_t k = 0; k < count && k < static_cast<int32_t>(p.size()); ++k) {
    p[static_cast<size_t>(k)] = at;
    at += n[static_cast<size_t>(k)];
  }
}

int32_t* ptr(std::vector<int32_t>& v) { return v.data(); }

// The argument counts of n entries (0..7 each, TOTAL in all), the flat list of
// their set numbers (1..NUMST each) and the start of each entry's arguments.
bool arg_lists(TableReader& r, const char* counts_tag, int32_t n, int32_t cap, std::vector<int32_t>& counts,
               int32_t total, const char* list_tag, int32_t list_cap, std::vector<int32_t>& list, int32_t numst,
               std::vector<int32_t>& pos) {
  if (!r.ints(counts_tag, n, cap, 1, counts)) return false;
  if (!r.range(counts_tag, ptr(counts), n, 0, 7)) return false;
  if (!r.sums_to(counts_tag, counts, n, total)) return false;
  if (!r.ints(list_tag, total, list_cap, 1, list)) return false;
  if (!r.range(list_tag, ptr(list), total, 1, numst)) return false;
  starts(counts, n, pos);
  return true;
}

}  // namespace

void KMRXT1(int32_t AXTUN, std::string_view KIND, ModelTables& T, std::string& ERRMES) {
  ReadingUnit reading(AXTUN);
  const char* N = "KMRXT1";
  Rxinc5& m = RXINC5;
  std::string echo;
  WQEHA(echo, ERRMES);
  if (is_error(ERRMES)) return PERET(N);
  WQSEHA("off", ERRMES);
  if (is_error(ERRMES)) return PERET(N);
  TableReader r{AXTUN, N, ERRMES};

  std::vector<std::string> dtxt(1, blanks(40));
  if (!r.strings("DTXT", 1, 1, 40, dtxt)) return;
  T.DTXT = dtxt[0];
  if (!r.strings("IGTP", m.NUMIG, m.MMNIG, 2, m.IGTP.v)) return;
  if (!r.ints("NCSR", m.NUMIG, m.MMNIG, 1, m.NCSRIG.v)) return;
  if (!r.ints("CSRI", T.NCSRI, m.DCSRIG, 1, m.CSRIG.v)) return;
  if (!r.range("NCSR", m.NCSRIG.data(), m.NUMIG, 0, T.NCSRI)) return;
  if (!r.sums_to("NCSR", m.NCSRIG.v, m.NUMIG, T.NCSRI)) return;
  // Coefficient numbers in the lists; -1 and -100 mark the formulas of the
  // sets and the assertions, 0 a WRITE without a coefficient.
  if (!r.range("CSRI", m.CSRIG.data(), T.NCSRI, 0, T.NUMCS, {-1, -100})) return;

  if (T.NUMCS > 0) {
    if (!r.strings("CSNM", T.NUMCS, T.MMNCS, 12, T.CSNM)) return;
    if (!arg_lists(r, "CNIN", T.NUMCS, T.MMNCS, T.CNIN, T.NCSTN, "CSTN", T.MMCSTN, T.CSTN, m.NUMST, T.CSTNPS)) return;
    std::string csow(static_cast<size_t>(T.MMNCS), ' ');
    if (!r.letters("CSOW", T.NUMCS, T.MMNCS, csow)) return;
    for (int32_t k = 0; k < T.NUMCS; ++k) {
      char c = csow[static_cast<size_t>(k)];
      if (c != 'y' && c != 'n') {
        ERRMES = "E-Unexpected CSOW";
        WQPGER(0);
        PERETM(N, ERRMES);
        return;
      }
      T.CSOW[static_cast<size_t>(k)] = c == 'y' ? 1 : 0;
    }
    if (!r.letters("CSTP", T.NUMCS, T.MMNCS, T.CSTP)) return;
    if (!r.ints("CSPS", T.NUMCS, T.MMNCS, 1, T.CSPOS)) return;
    if (!r.letters("CSAS", T.NUMCS, T.MMNCS, T.CSAS)) return;
    if (!r.letters("CSNU", T.NUMCS, T.MMNCS, T.CSNU)) return;
    if (!r.ints("CSMD", T.NUMCS, T.MMNCS, 1, T.CSMD)) return;
    if (!r.ints("CSMC", T.NUMCS, T.MMNCS, 1, T.CSMC)) return;
    if (!r.ints("CSDI", T.NUMCS, T.MMNCS, 1, T.CSDI)) return;
    if (!r.strings("CSLB", T.NUMCS, T.MMNCS, 80, T.CSLB)) return;
  }
  if (!r.ints("DWKP", T.NUMCS, T.MMNCS, 1, T.DWKP)) return;

  if (m.NUMST > 0) {
    if (!r.strings("STNM", m.NUMST, m.MMNST, 12, m.STNM.v)) return;
    if (!r.ints("SZUB", m.NUMST, m.MMNST, 1, m.SZUB.v)) return;
    if (!r.range("SZUB", m.SZUB.data(), m.NUMST, 0, INT32_MAX)) return;
    if (!r.ints("ELAD", m.NUMST, m.MMNST, 1, m.ELAD.v)) return;
    if (!r.strings("STLB", m.NUMST, m.MMNST, 80, m.STLB.v)) return;
    if (!r.strings("STEH", m.NUMST, m.MMNST, 4, m.STELHD.v)) return;
    if (!r.ints("STEF", m.NUMST, m.MMNST, 1, m.STELFN.v)) return;
    if (!r.range("STEF", m.STELFN.data(), m.NUMST, 0, T.NUMFL)) return;
    std::string buf(static_cast<size_t>(m.MMNST), ' ');
    if (!r.letters("ELST", m.NUMST, m.MMNST, buf)) return;
    std::copy(buf.begin(), buf.begin() + m.NUMST, m.STELST.v.begin());
    if (!r.letters("STTP", m.NUMST, m.MMNST, buf)) return;
    std::copy(buf.begin(), buf.begin() + m.NUMST, m.STTP.v.begin());
    if (!r.ints("STIS", m.NUMST, m.MMNST, 1, m.STISCN.v)) return;
    if (!r.range("STIS", m.STISCN.data(), m.NUMST, 0, T.NUMCS)) return;
    if (!r.ints("STIE", m.NUMST, m.MMNST, 1, m.STIECN.v)) return;
    if (!r.range("STIE", m.STIECN.data(), m.NUMST, 0, T.NUMCS)) return;
    if (!r.ints("STSI", m.NUMST, m.MMNST, 1, m.STISIN.v)) return;
    if (!r.ints("STEI", m.NUMST, m.MMNST, 1, m.STIEIN.v)) return;
    if (!r.strings("STTM", m.NUMST, m.MMNST, 6, m.STISTM.v)) return;
  }

  if (!r.ints("SSLS", m.NUMSS, m.MMNSS, 1, m.SSLTSN.v)) return;
  if (!r.range("SSLS", m.SSLTSN.data(), m.NUMSS, 1, m.NUMST)) return;
  if (!r.ints("SSBS", m.NUMSS, m.MMNSS, 1, m.SSBGSN.v)) return;
  if (!r.range("SSBS", m.SSBGSN.data(), m.NUMSS, 1, m.NUMST)) return;
  if (!r.ints("SSEF", m.NUMSS, m.MMNSS, 1, m.SSENFN.v)) return;
  if (!r.range("SSEF", m.SSENFN.data(), m.NUMSS, 0, T.NUMFL)) return;
  if (!r.strings("SSEH", m.NUMSS, m.MMNSS, 4, m.SSENHD.v)) return;
  if (!r.ints("SSMS", m.NUMSS + 1, m.MMNSS + 1, 1, m.SSMPST.v)) return;

  if (T.NUMFL > 0) {
    std::string buf(static_cast<size_t>(m.MMNFL), ' ');
    if (!r.letters("FLSM", T.NUMFL, m.MMNFL, buf)) return;
    for (int32_t f = 0; f < T.NUMFL; ++f) m.FLSM.v[static_cast<size_t>(f)] = buf[static_cast<size_t>(f)] == 'y' ? 1 : 0;
    if (!r.strings("FLTP", T.NUMFL, m.MMNFL, 3, m.FLTYP.v)) return;
    if (!r.letters("FLST", T.NUMFL, m.MMNFL, buf)) return;
    std::copy(buf.begin(), buf.begin() + T.NUMFL, m.FLSTAT.v.begin());
    if (!r.letters("FLFM", T.NUMFL, m.MMNFL, buf)) return;
    std::copy(buf.begin(), buf.begin() + T.NUMFL, m.FLFM.v.begin());
    if (!r.strings("FLLN", T.NUMFL, m.MMNFL, 20, m.FLLNAM.v)) return;
    if (!r.strings("FLAN", T.NUMFL, m.MMNFL, 40, m.FLANAM.v)) return;
    if (!r.strings("FLTO", T.NUMFL, m.MMNFL, 3, m.FLTOO.v)) return;
    if (!r.letters("FLSP", T.NUMFL, m.MMNFL, buf)) return;
    std::copy(buf.begin(), buf.begin() + T.NUMFL, m.FLSPSP.v.begin());
    if (!r.ints("FLDR", T.NUMFL, m.MMNFL, 1, m.FLRLS.v)) return;
    if (!r.range("FLDR", m.FLRLS.data(), T.NUMFL, 0, INT32_MAX)) return;
  }
  {
    std::string buf(static_cast<size_t>(std::max(m.MMNFL, 0)), ' ');
    if (!r.letters("FLUS", T.NUMFL + 1, m.MMNFL, buf)) return;
    std::copy(buf.begin(), buf.begin() + (T.NUMFL + 1), m.FLUDST.v.begin());
  }

  if (T.NUMRD > 0) {
    if (!r.ints("RDDR", T.NUMRD, T.MMNRD, 1, T.RDDR)) return;
    if (!r.range("RDDR", ptr(T.RDDR), T.NUMRD, 0, INT32_MAX)) return;
    if (!r.ints("RDFN", T.NUMRD, T.MMNRD, 1, T.RDFLN)) return;
    if (!r.range("RDFN", ptr(T.RDFLN), T.NUMRD, -1, T.NUMFL)) return;
    if (!r.ints("RDAG", T.NUMRD, T.MMNRD, 7, T.RDAG)) return;
    for (int32_t j = 1; j <= 7; ++j)
      if (!r.range("RDAG", &T.rdag(1, j), T.NUMRD, INT32_MIN + 1, m.NUMST)) return;
    if (!r.letters("RDIN", T.NUMRD, T.MMNRD, T.RDIN)) return;
    if (!r.strings("RDHD", T.NUMRD, T.MMNRD, 4, T.RDHD)) return;
    // The k-th READ statement is the k-th row of the READ tables.
    int32_t p = 0, k = 0;
    for (int32_t i = 1; i <= m.NUMIG; ++i) {
      int32_t n = m.NCSRIG(i);
      if (m.IGTP(i) == "rd") {
        ++k;
        if (k > T.NUMRD) {
          aux_count_error("Auxiliary Table", "IGTP", k, T.NUMRD, ERRMES);
          PERETM(N, ERRMES);
          return;
        }
        int32_t c = n > 0 ? m.CSRIG(p + 1) : 0;
        T.RDCSNO[static_cast<size_t>(k - 1)] = c;
        if (!r.range("CSRI", &c, 1, 1, T.NUMCS)) return;
      }
      p += n;
    }
    if (k != T.NUMRD) {
      aux_count_error("Auxiliary Table", "IGTP", k, T.NUMRD, ERRMES);
      PERETM(N, ERRMES);
      return;
    }
  }

  if (!r.ints("TRF1", m.NUMTR, m.MMNTR, 1, m.TRFLN1.v)) return;
  if (!r.range("TRF1", m.TRFLN1.data(), m.NUMTR, 1, T.NUMFL)) return;
  if (!r.ints("TRF2", m.NUMTR, m.MMNTR, 1, m.TRFLN2.v)) return;
  if (!r.range("TRF2", m.TRFLN2.data(), m.NUMTR, 1, T.NUMFL)) return;
  if (!r.strings("TRHD", m.NUMTR, m.MMNTR, 4, m.TRHD.v)) return;

  if (m.NUMWR > 0) {
    if (!r.ints("WRFN", m.NUMWR, m.MMNWR, 1, m.WRFLN.v)) return;
    if (!r.range("WRFN", m.WRFLN.data(), m.NUMWR, -1, T.NUMFL)) return;
    if (!r.strings("WRHD", m.NUMWR, m.MMNWR, 4, m.WRHD.v)) return;
  }

  if (KIND != "rx") {
    if (!r.ints("CSDM", T.NUMCS, T.MMNCS, 7, T.CSDM)) return;
    if (!r.ints("UCWS", T.NUMCS + 1, T.MMNCS + 1, 1, T.UCWS)) return;
  }

  WQSEHA(echo, ERRMES);
  if (is_error(ERRMES)) return PERET(N);
}

void KMRXT2(int32_t AXTUN, std::string_view KIND, bool DOEQ, bool DOSIM, ModelTables& T, std::string& ERRMES) {
  ReadingUnit reading(AXTUN);
  const char* N = "KMRXT2";
  int32_t numst = RXINC5.NUMST;
  std::string echo;
  WQEHA(echo, ERRMES);
  if (is_error(ERRMES)) return PERET(N);
  WQSEHA("off", ERRMES);
  if (is_error(ERRMES)) return PERET(N);
  TableReader r{AXTUN, N, ERRMES};

  if (T.NUMVC > 0 && DOEQ) {
    if (!r.strings("VCNM", T.NUMVC, T.MMNVC, 15, T.VCNM)) return;
    if (!r.letters("VCST", T.NUMVC, T.MMNVC, T.VCST)) return;
    if (!arg_lists(r, "VNIN", T.NUMVC, T.MMNVC, T.VNIN, T.NVSTN, "VSTN", T.MMVSTN, T.VSTN, numst, T.VSTNPS)) return;
    if (!r.letters("VCPG", T.NUMVC, T.MMNVC, T.VCPG)) return;
    if (!r.strings("VCLB", T.NUMVC, T.MMNVC, 80, T.VCLB)) return;
    if (!r.ints("NCSV", T.NUMVC, T.MMNVC, 1, T.NCSV)) return;
    if (!r.range("NCSV", ptr(T.NCSV), T.NUMVC, 0, T.NCSMV)) return;
    if (!r.sums_to("NCSV", T.NCSV, T.NUMVC, T.NCSMV)) return;
    if (!r.ints("CSMV", T.NCSMV, T.MMCSMV, 1, T.CSMV)) return;
    if (!r.range("CSMV", ptr(T.CSMV), T.NCSMV, 1, T.NUMCS)) return;
    if (!r.ints("VCLV", T.NUMVC, T.MMNVC, 1, T.VCLV)) return;
    if (!r.range("VCLV", ptr(T.VCLV), T.NUMVC, 0, T.NUMCS)) return;
    if (!r.strings("VCLC", T.NUMVC, T.MMNVC, 16, T.VCLC)) return;
    if (DOSIM) {
      if (!r.letters("CVTP", T.NCVTP, T.MMNVC, T.CVTP)) return;
      if (!r.letters("BVTP", T.NBVTP, T.MMNVC, T.BVTP)) return;
    }
  }
  if (T.NUMEQ > 0 && DOEQ) {
    if (!r.strings("EQNM", T.NUMEQ, T.MMNEQ, 20, T.EQNM)) return;
    if (!r.strings("EQLB", T.NUMEQ, T.MMNEQ, 80, T.EQLB)) return;
    if (!r.letters("EQST", T.NUMEQ, T.MMNEQ, T.EQST)) return;
    if (!arg_lists(r, "ENIN", T.NUMEQ, T.MMNEQ, T.ENIN, T.NESTN, "ESTN", T.MMESTN, T.ESTN, numst, T.ESTNPS)) return;
    if (!r.letters("EQPG", T.NUMEQ, T.MMNEQ, T.EQPG)) return;
  }
  if (KIND != "rx") {
    if (!r.ints("VCDM", T.NUMVC, T.MMNVC, 7, T.VCDM)) return;
    if (!r.ints("VCWS", T.NUMVC + 1, T.MMNVC + 1, 1, T.VCWS)) return;
  }
  WQSEHA(echo, ERRMES);
  if (is_error(ERRMES)) return PERET(N);
}

std::string program_creation_text() { return fixed("at 23:03:17 on 30-AUG-2001", 40); }

void KMCAXD(std::string_view KIND, std::string_view AXSTXT, std::string& DTXT, int32_t AXTUN,
            std::string_view PRGTXT, std::string& ERRMES) {
  const char* N = "KMCAXD";
  (void)KIND;
  std::vector<std::string> dtxt(1, blanks(40));
  std::string ln;
  GETCVC(AXTUN, "DTXT", dtxt, 1, 1, 1, 40, ln, ERRMES);
  if (is_error(ERRMES)) return PERET(N);
  DTXT = dtxt[0];
  if (!equal_trimmed(AXSTXT, DTXT)) {
    WQTO2(R"(\n \%\% Auxiliary files were created at different times.)",
          R"(\n AXS file was created %t while\n AXT was created %t.)", AXSTXT, DTXT, 0, 0, ERRMES);
    if (is_error(ERRMES)) return PERET(N);
    name_unit_file(aux_statement_unit(), 0);
    name_unit_file(AXTUN, 0);
    ERRMES = "E-AX date problem";
    return PERETM(N, ERRMES);
  }
  if (!equal_trimmed(PRGTXT, AXSTXT)) {
    WQTOG('t', 0, R"(\n \%\% Program and Auxiliary files were created at )",
          R"(different times.\n Program was created %t )", R"(while\n AXS,AXT files were created %t.)", PRGTXT,
          AXSTXT, " ", 0, 0, 0.0f, 0.0f, ERRMES);
    if (is_error(ERRMES)) return PERET(N);
    ERRMES = "E-PG date problem";
    return PERETM(N, ERRMES);
  }
  std::string echo;
  WQEHA(echo, ERRMES);
  if (is_error(ERRMES)) return PERET(N);
  WQSEHA("off", ERRMES);
  if (is_error(ERRMES)) return PERET(N);
  std::vector<std::string> cd(1, " ");
  GETCVC(AXTUN, "90CD", cd, 1, 1, 1, 1, ln, ERRMES);
  if (is_error(ERRMES)) return PERET(N);
  char c = cd[0][0];
  if (c == 'y') {
    WQSEHA(echo, ERRMES);
    if (is_error(ERRMES)) return PERET(N);
    ERRMES.clear();
    return;
  }
  if (c == 'n') {
    WQTO2(R"(\n \%\% The program and its Auxiliary files were made for the fixed-size build,)",
          R"(\n    but the program is linked to the library for allocatable arrays.)", " ", " ", 0, 0, ERRMES);
    if (is_error(ERRMES)) return PERET(N);
    ERRMES = "E-Auxiliary files made for the fixed-size build";
    return PERETM(N, ERRMES);
  }
  ERRMES = "E-Unexpected CH90CD";
  WQPGER(0);
  PERETM(N, ERRMES);
}

}  // namespace novek
