// The BCV file and the Interval Work file, and the frame of the
// coefficient-value files.

#include "modeltables/bcv.h"

#include <climits>
#include <cstdio>
#include <span>

#include "files/headerarray/haarrays.h"
#include "files/headerarray/modelinfo.h"
#include "files/datarecords.h"
#include "files/filedigest.h"
#include "files/headerarray/hafile.h"
#include "files/openseq.h"
#include "modeltables/flags.h"
#include "modules/alloc.h"
#include "modules/stores.h"
#include "runctl/errors.h"
#include "runctl/incpar.h"
#include "runctl/messages.h"
#include "runctl/runcontrol.h"
#include "storage/model.h"

namespace novek {

namespace {

// Warnings such as "W-..." and the empty status both count as success here; a leading 'E' is what
// stops a chain of calls.
bool err(const std::string& e) { return !e.empty() && e[0] == 'E'; }

// Ends a routine on a fault found by its own checks. The status is stored before PERETM runs,
// because PERETM receives ERRMES together with the routine name.
void fail(std::string_view name, const char* status, bool internal, std::string& ERRMES) {
  if (internal) WQPGER(0);
  ERRMES = status;
  PERETM(name, ERRMES);
}

// One-letter texts of the first n entries of a letter table.
std::vector<std::string> letters(const Store<char>& s, int32_t n) {
  // The result has one entry per row of the store, not n, so its length matches the capacity that
  // the writers pass along with it. Rows beyond n stay a single blank.
  std::vector<std::string> out(static_cast<size_t>(s.extent()), std::string(1, ' '));
  for (int32_t i = 1; i <= n && i <= s.extent(); ++i) out[static_cast<size_t>(i - 1)] = std::string(1, s(i));
  return out;
}
// Same shape for letters kept in a plain string: a string shorter than cap is padded with blanks
// and a longer one is cut. "ab" with cap 4 gives "a", "b", " ", " ".
std::vector<std::string> letters(const std::string& s, int32_t cap) {
  std::vector<std::string> out(static_cast<size_t>(cap), std::string(1, ' '));
  for (size_t i = 0; i < s.size() && i < out.size(); ++i) out[i] = std::string(1, s[i]);
  return out;
}

// Writes the set part of the BCV file (rows 1 to 14).
void write_set_part(const CvFiles& F, const ModelTables& T, const std::vector<std::string>& RDLNM,
                    std::string& ERRMES) {
  // The groups are written one after the other and the first "E" status skips the rest. The status
  // is gathered in a local and handed over once at the end; the trace line is left to KMRWCV.
  const Rxinc5& m = RXINC5;
  const int32_t u = F.BCVUN;
  std::string e;
  write_set_tables(u, e);
  if (!err(e)) write_subset_sets(u, e);
  if (!err(e))
    WRSTEL(u, m.MMNST, m.NUMST, m.SSZ.v, m.SZUB.v, letters(m.STELST, m.NUMST), RXINC3.MMEL, RXINC3.STEL.v,
           F.MMRLCH, e);
  if (!err(e)) write_read_tables(u, T, RDLNM, e);
  ERRMES = e;
}

}  // namespace

// Row counts come from the current NUMST, NSSMP and NUMSS, while the capacities are passed as the
// first dimension of the arrays in memory. KMRTB1 reads these arrays back by the same headers, so
// a header or a width changed here must be changed there too.
void write_set_tables(int32_t u, std::string& ERRMES) {
  const Rxinc5& m = RXINC5;
  const int32_t ver[1] = {kBcvVersion};
  std::string e;
  PUTIM(u, "VRNO", ver, 1, 1, 1, 1, "BCV version number", e);
  if (!err(e)) PUTIM(u, "SZUB", m.SZUB.v, m.MMNST, 1, m.NUMST, 1, "SZUB", e);
  // The blank in "SSZ " fills the header up to four characters; KMNTB1 and KMRTB1 search for it in
  // exactly this form.
  if (!err(e)) PUTIM(u, "SSZ ", m.SSZ.v, m.MMNST, 1, m.NUMST, 1, "SSZ", e);
  if (!err(e)) PUTIM(u, "SIST", m.STIST.v, m.MMNST, 1, m.NUMST, 1, "STIST", e);
  if (!err(e)) PUTCV(u, "STNM", m.STNM.v, m.MMNST, 1, m.NUMST, 12, "STNM", e);
  if (!err(e)) PUTCV(u, "STTP", letters(m.STTP, m.NUMST), m.MMNST, 1, m.NUMST, 1, "STTP", e);
  if (!err(e)) PUTIM(u, "SSMP", RXINC6.SSMP.v, RXINC6.DSSMP, 1, KMRUN.NSSMP, 1, "SSMAP", e);
  if (!err(e)) PUTIM(u, "SSIO", m.SSIOS.v, m.MMNSS, 1, m.NUMSS, 1, "SSIOS", e);
  // The map starts have one row more than there are subsets, hence the + 1 on both capacity and
  // count. With 3 subsets 4 rows are written, and KMRTB1 asks for 4 again.
  if (!err(e)) PUTIM(u, "SSMS", m.SSMPST.v, m.MMNSS + 1, 1, m.NUMSS + 1, 1, "SSMPST", e);
  ERRMES = e;
}

void write_subset_sets(int32_t u, std::string& ERRMES) {
  const Rxinc5& m = RXINC5;
  PUTIM(u, "SSLS", m.SSLTSN.v, m.MMNSS, 1, m.NUMSS, 1, "SSLTSN", ERRMES);
  if (!err(ERRMES)) PUTIM(u, "SSBS", m.SSBGSN.v, m.MMNSS, 1, m.NUMSS, 1, "SSBGSN", ERRMES);
}

// RDTXOR is a string with one letter per READ, so it is spread into MMNRD one-letter entries
// first. The widths 1 and 70 must agree with the GETCVC calls in KMRWCV.
void write_read_tables(int32_t u, const ModelTables& T, const std::vector<std::string>& RDLNM,
                       std::string& ERRMES) {
  PUTCV(u, "RDTX", letters(T.RDTXOR, T.MMNRD), T.MMNRD, 1, T.NUMRD, 1, "RDTXOR", ERRMES);
  if (!err(ERRMES)) PUTCV(u, "RDLN", RDLNM, T.MMNRD, 1, T.NUMRD, 70, "RDLNM", ERRMES);
}

// K from 1 to 9999 fits the four characters, so each of these coefficients gets a header of its
// own.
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

// The checks are chained through ok, so that a table is indexed only after the number used as its
// index has passed. A caller may use C only when ERRMES holds no "E" status.
void coefficient_extents(const ModelTables& T, int32_t K, int32_t P, CoefExtents& C, std::string_view NAME,
                         std::string& ERRMES) {
  const Rxinc5& m = RXINC5;
  // Resetting C sets the seven extents and bounds to 1, which lets the products below run over all
  // seven positions whatever the number of arguments.
  C = CoefExtents{};
  bool ok = K >= 1 && K <= T.NUMCS && static_cast<size_t>(K) <= T.CNIN.size();
  int32_t n = ok ? T.CNIN[static_cast<size_t>(K - 1)] : 0;
  // P is the count of CSTN entries before this coefficient, so its arguments sit at the zero-based
  // places P to P + n - 1. With P = 3 and n = 2 places 3 and 4 are read and CSTN needs at least 5
  // entries. The sum is taken in 64 bits so that it cannot overflow.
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
    // Two products are formed: need from the bounds, used from the current sizes. Bounds 4 and 3
    // with sizes 4 and 2 give need 12 and used 8. Both must fit an int32_t, since
    // make_value_stores narrows need to that type.
    int64_t need = 1;
    for (int32_t b : C.bound) need = extent_product({need, b});
    int64_t used = 1;
    for (int32_t x : C.ext) used = extent_product({used, x});
    ok = need >= 0 && need <= INT32_MAX && used >= 0 && used <= INT32_MAX;
    C.need = need;
  }
  if (ok) return;
  WQTO1("\\n \\%\\% Coefficient %i has argument sets or sizes that do not fit the model tables.", " ", K, ERRMES);
  // The status is set after the message because WQTO1 is given ERRMES as well; the text stored
  // here replaces whatever it left.
  ERRMES = "E-Bad coefficient arguments";
  PERETM(NAME, ERRMES);
}

void make_value_stores(bool REAL, int64_t NEED, std::string_view NAME, std::string& ERRMES) {
  Rxinc4& v = RXINC4;
  // A need below 1, as for a coefficient over a set with bound 0, still asks for one entry. The
  // narrowing relies on the range check in coefficient_extents.
  int32_t need = static_cast<int32_t>(NEED < 1 ? 1 : NEED);
  if (REAL) {
    ALLRCM("?", need, ERRMES);
    // The store of the other type needs no particular size, but SSRWCV passes pointers to both
    // stores to the copy routines. It is therefore allocated with one entry if it does not exist
    // yet and otherwise left alone.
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
  // Both tables are handed over with MMNRD as their capacity and NUMRD as their row count. This
  // check keeps the reads and the copy loop below inside RDLNM and rdtx.
  if (T.NUMRD < 0 || T.NUMRD > T.MMNRD || static_cast<int64_t>(RDLNM.size()) < T.MMNRD)
    return fail(N, "E-NUMRD outside the READ tables", true, ERRMES);
  const bool first = F.KSUBIN == 1;
  const bool write = ACT == "w";
  if (F.ECHO1) {
    const char* what = first ? "Base Coefficient Values" : "Interval Work";
    std::string line = std::string("\\n (") + (write ? "Writing" : "Reading") + " the " + what + " file.)";
    WQTO(line, ERRMES);
    if (err(ERRMES)) return PERET(N);
  }
  // Subinterval 1 works on the BCV file and later ones on the Interval Work file. SSRWCV repeats
  // this choice, so the two must stay in step.
  const int32_t unit = first ? F.BCVUN : F.IWKUN;
  WQREW(unit, ERRMES);
  if (err(ERRMES)) return PERET(N);
  if (write) {
    // Whatever the file held before is cut off, so that no stale array can
    // be found by a later search for its header.
    WQWNDF(unit, ERRMES);
    if (err(ERRMES)) return PERET(N);
    if (first) {
      // The BCV file ends with the digest of its records (SSRWCV writes it).
      start_digest(unit, N, ERRMES);
      if (err(ERRMES)) return;
      write_set_part(F, T, RDLNM, ERRMES);
      if (err(ERRMES)) return PERET(N);
    }
    return;
  }
  // The Interval Work file carries no set part, so for a read the rewind above is enough.
  if (!first) return;
  // The digest is checked before anything is taken from the file; on a mismatch the READ tables in
  // memory are still untouched.
  check_file_digest(unit, "BCV", N, ERRMES);
  if (err(ERRMES)) return;
  std::vector<std::string> rdtx(static_cast<size_t>(T.MMNRD), std::string(1, ' '));
  std::string ln;
  GETCVC(unit, "RDTX", rdtx, T.MMNRD, 1, T.NUMRD, 1, ln, ERRMES);
  if (!err(ERRMES)) GETCVC(unit, "RDLN", RDLNM, T.MMNRD, 1, T.NUMRD, 70, ln, ERRMES);
  if (err(ERRMES)) return PERET(N);
  // RDTXOR is lengthened when it is too short for the loop below but never shortened, so entries
  // beyond NUMRD keep their letters.
  if (T.RDTXOR.size() < static_cast<size_t>(T.NUMRD)) T.RDTXOR.resize(static_cast<size_t>(T.NUMRD), ' ');
  for (int32_t r = 0; r < T.NUMRD; ++r) T.RDTXOR[static_cast<size_t>(r)] = rdtx[static_cast<size_t>(r)][0];
  // The file is left at its start, so the search for the first coefficient header in SSRWCV begins
  // at the top and not after the READ tables.
  WQREW(unit, ERRMES);
  if (err(ERRMES)) return PERET(N);
}

// KMRWCV checks the arguments and positions the file, then one loop over the coefficients serves
// both directions. Writing copies a coefficient into the value store and puts the array on the
// file; reading fetches the array into the store and copies it back. The loop stops at the first
// error, so on a read the coefficients before it have already been replaced.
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
  // Running start of the current coefficient's arguments in CSTN. It grows by CNIN at the end of
  // each turn, for skipped coefficients too. CNIN values 2, 0, 3 give the starts 0, 2 and 2.
  int32_t p = 0;
  for (int32_t k = 1; k <= T.NUMCS; ++k) {
    if (static_cast<size_t>(k) > T.CNIN.size() || static_cast<size_t>(k) > T.CSNU.size()) {
      return fail(N, "E-NUMCS outside the coefficient tables", true, ERRMES);
    }
    const int32_t nin = T.CNIN[static_cast<size_t>(k - 1)];
    if (nin < 0 || nin > 7) return fail(N, "E-Unexpected CNIN", true, ERRMES);
    // A coefficient beyond the end of CSTP gets a blank type, which is neither 'r' nor 'i', and is
    // passed over by the test below.
    const char tp = static_cast<size_t>(k) <= T.CSTP.size() ? T.CSTP[static_cast<size_t>(k - 1)] : ' ';
    if (T.CSNU[static_cast<size_t>(k - 1)] == 'y' && (tp == 'r' || tp == 'i')) {
      CoefExtents c;
      coefficient_extents(T, k, p, c, N, ERRMES);
      if (err(ERRMES)) return;
      if (T.CSOW[static_cast<size_t>(k - 1)] != 0)
        return fail(N, tp == 'r' ? "E-should be in memory" : "E-Integers should be in memory", true, ERRMES);
      const std::string h = bcv_header(k);
      // The store is sized by the bounds, while the file array has the current sizes c.ext. Sets
      // may thus be smaller than their bounds without the store being too short for the copy
      // routines.
      make_value_stores(tp == 'r', c.need, N, ERRMES);
      if (err(ERRMES)) return;
      std::string ln;
      if (tp == 'r') {
        if (write) {
          // The copy has to come before the PUT7R call, which writes from RCMEM; if it fails, no
          // array is written for this coefficient.
          SSCTRI(m.MMNST, m.SSZ.data(), k, v.DRCMEM, v.RCMEM.data(), v.DICMEM, v.ICMEM.data(), ERRMES);
          if (!err(ERRMES))
            PUT7R(unit, h, v.RCMEM.v, c.ext, Ext7{1, 1, 1, 1, 1, 1, 1}, c.ext,
                  T.CSNM[static_cast<size_t>(k - 1)], F.MMRLR, F.ECHO1, ERRMES);
        } else {
          // The array lands in RCMEM first and SSRITC runs only after a successful read, so a
          // failed read leaves this coefficient's own values as they were.
          FGTR7C(unit, h, v.RCMEM.v, c.ext, Ext7{1, 1, 1, 1, 1, 1, 1}, c.ext, F.ECHO1, ln,
                 WorkArray{std::span<float>(one, 1), 1, 1}, ERRMES);
          if (!err(ERRMES))
            SSRITC(m.MMNST, m.SSZ.data(), k, v.DRCMEM, v.RCMEM.data(), v.DICMEM, v.ICMEM.data(), ERRMES);
        }
      } else {
        if (write) {
          SSCTRI(m.MMNST, m.SSZ.data(), k, v.DRCMEM, v.RCMEM.data(), v.DICMEM, v.ICMEM.data(), ERRMES);
          // Integers travel as a matrix of the first two extents. A coefficient without arguments
          // is 1 by 1, and one over a set of size 5 is 5 by 1.
          if (!err(ERRMES)) PUTIM(unit, h, v.ICMEM.v, c.ext[0], c.ext[1], c.ext[0], c.ext[1], " ", ERRMES);
        } else {
          GETIMC(unit, h, v.ICMEM.v, c.ext[0], c.ext[1], c.ext[0], c.ext[1], ln, ERRMES);
          if (!err(ERRMES))
            SSRITC(m.MMNST, m.SSZ.data(), k, v.DRCMEM, v.RCMEM.data(), v.DICMEM, v.ICMEM.data(), ERRMES);
        }
      }
      if (err(ERRMES)) return PERET(N);
    }
    // This step stands outside the test on purpose: leaving it out for a skipped coefficient would
    // give every later one the wrong argument sets.
    p += nin;
  }
  int32_t words[2];
  // The digest array must be the last one written, because it covers the records before it. The
  // order of the conditions also keeps whole_file_digest from being called on a read or for the
  // Interval Work file.
  if (write && F.KSUBIN == 1 && whole_file_digest(unit, words, N, ERRMES)) {
    PUTIM(unit, kDigestHeader, words, 2, 1, 2, 1, "DIGEST OF ALL RECORDS BEFORE THIS ARRAY", ERRMES);
    if (err(ERRMES)) return PERET(N);
  }
}

// ---- sets and subsets from an existing BCV file ------------------------------

namespace {

// Applies f to each column of the set table (set_columns) or of the subset
// table (subset_columns) of two module objects.
template <class F>
void set_columns(Rxinc5& a, Rxinc5& b, F f) {
  // grow_keeping saves and restores through this list. A set column missing here would lose its
  // old entries when the set table grows.
  f(a.STNM, b.STNM), f(a.STLB, b.STLB), f(a.STISTM, b.STISTM), f(a.STELHD, b.STELHD);
  f(a.STTP, b.STTP), f(a.STELST, b.STELST), f(a.STELFN, b.STELFN), f(a.SSZ, b.SSZ);
  f(a.SZUB, b.SZUB), f(a.STIST, b.STIST), f(a.ELAD, b.ELAD), f(a.STISCN, b.STISCN);
  f(a.STIECN, b.STIECN), f(a.STISIN, b.STISIN), f(a.STIEIN, b.STIEIN);
}
// The subset counterpart, used in the same way: a new subset column has to be added here to
// survive growth.
template <class F>
void subset_columns(Rxinc5& a, Rxinc5& b, F f) {
  f(a.SSLTSN, b.SSLTSN), f(a.SSBGSN, b.SSBGSN), f(a.SSMPST, b.SSMPST), f(a.SSIOS, b.SSIOS);
  f(a.SSENFN, b.SSENFN), f(a.SSENHD, b.SSENHD);
}

// Grows the set table (SETS) or the subset table to N rows, keeping every
// entry of the old rows; the new rows keep the allocator's blanks and zeros.
void grow_keeping(bool SETS, int32_t N, std::string& ERRMES) {
  Rxinc5& m = RXINC5;
  Rxinc5 saved;
  // Just the entries are copied into the saved object, not its extents, which is enough because
  // back reads nothing else from it.
  auto save = [](auto& to, auto& from) { to.v = from.v; };
  // Entries are copied one by one into the newly sized column. Assigning the whole vector would
  // bring back the old, shorter length and undo the growth.
  auto back = [](auto& to, auto& from) {
    for (size_t i = 0; i < from.v.size() && i < to.v.size(); ++i) to.v[i] = from.v[i];
  };
  if (SETS) {
    set_columns(saved, m, save);
    ALLST("d", N, ERRMES);
    if (!err(ERRMES)) set_columns(m, saved, back);
  } else {
    subset_columns(saved, m, save);
    ALLSS("d", N, ERRMES);
    if (!err(ERRMES)) subset_columns(m, saved, back);
  }
}

// A count from HAHMD1 as an int32 count (a damaged file may hold anything).
bool count_of(int64_t n, int32_t& out) {
  // The limit leaves room for callers that add 1 to a count, as the NUMSS + 1 map starts do. On
  // false, out is not changed.
  if (n < 0 || n > INT32_MAX - 2) return false;
  out = static_cast<int32_t>(n);
  return true;
}

void damaged(std::string_view name, std::string_view what, std::string& ERRMES) {
  WQTO1("\\n \\%\\% The BCV file is damaged: %t.", what, 0, ERRMES);
  ERRMES = "E-Damaged BCV file";
  PERETM(name, ERRMES);
}

// The sizes, set numbers and map positions of the set part just read.
bool set_part_sound(int32_t NUMSTF, std::string& what) {
  // The order of the checks matters: sizes are proved first, then set numbers, and only then are
  // both used to walk the subset maps. ELAD holds the file's size bounds at this point, so they
  // are tested along with the sizes.
  const Rxinc5& m = RXINC5;
  for (int32_t s = 1; s <= NUMSTF; ++s)
    if (m.SSZ(s) < 0 || m.ELAD(s) < 0) {
      what = "a set size below 0";
      return false;
    }
  const int32_t nssmp = KMRUN.NSSMP;
  for (int32_t i = 1; i <= m.NUMSS; ++i) {
    const int32_t sm = m.SSLTSN(i), bg = m.SSBGSN(i);
    if (sm < 1 || sm > NUMSTF || bg < 1 || bg > NUMSTF) {
      what = "a subset of a set that is not on the file";
      return false;
    }
    if (m.STTP(sm) == 'i') continue;  // an intertemporal subset has an offset, not a map
    // The range is computed in 64 bits because a damaged start could overflow. Start 5 with a
    // small set of size 3 covers entries 5 to 7. An empty small set gives last = first - 1, so the
    // loop below does nothing.
    const int64_t first = m.SSMPST(i), last = first + m.SSZ(sm) - 1;
    if (first < 1 || last > nssmp) {
      what = "a subset map outside the map entries";
      return false;
    }
    for (int64_t j = first; j <= last; ++j) {
      // Each map entry is the position of a small-set element within the big set, so it must lie
      // between 1 and the big set's size.
      const int32_t pos = RXINC6.SSMP(j);
      if (pos < 1 || pos > m.SSZ(bg)) {
        what = "a subset map entry outside its big set";
        return false;
      }
    }
  }
  return true;
}

}  // namespace

// The counts are taken from the array headers, before any table is read, so that sets_from_bcv can
// make room first.
void KMNTB1(int32_t BCVUN, int32_t NUMST, int32_t NUMSS, int32_t& NUMSTF, int32_t& NUMSSF, int32_t& NSSMPF,
            std::string& ERRMES) {
  const char* N = "KMNTB1";
  ERRMES.clear();
  int64_t a = 0, b = 0, c = 0;
  HAHMD1(BCVUN, "SSZ ", a, ERRMES);
  if (!err(ERRMES)) HAHMD1(BCVUN, "SSMP", b, ERRMES);
  if (!err(ERRMES)) HAHMD1(BCVUN, "SSIO", c, ERRMES);
  if (err(ERRMES)) return PERET(N);
  if (!count_of(a, NUMSTF) || !count_of(b, NSSMPF) || !count_of(c, NUMSSF))
    return damaged(N, "a count below 0 or too large", ERRMES);
  // A file with more sets or subsets than the model is accepted; either count falling short leads
  // to the messages below.
  if (NUMSTF >= NUMST && NUMSSF >= NUMSS) return;
  WQTO1("\\n The BCV file you are reading is not compatible %s.", "the model Auxiliary files", 0, ERRMES);
  if (!err(ERRMES) && NUMSTF < NUMST)
    WQTO2(" The BCV file has %i sets but the model has %i.", "\\x", " ", " ", NUMSTF, NUMST, ERRMES);
  if (!err(ERRMES) && NUMSSF < NUMSS)
    WQTO2(" The BCV file has %i subsets but the model has %i.", "\\x", " ", " ", NUMSSF, NUMSS, ERRMES);
  if (!err(ERRMES)) WQTO1("\\n Rerun this, creating the Equations and BCV %s.\\n", "files from scratch", 0, ERRMES);
  if (err(ERRMES)) return PERET(N);
  ERRMES = "E-Incompatible BCV file";
  PERETM(N, ERRMES);
}

// The caller must already have grown the tables and set NUMSS and NSSMP to the file's counts, as
// these tell how many rows to read. The tables are filled in place, so after an error they may
// hold a mixture of old and new entries.
void KMRTB1(int32_t BCVUN, int32_t NUMSTF, bool ECHO1, int32_t& NUMELF, std::string& ERRMES) {
  const char* N = "KMRTB1";
  Rxinc5& m = RXINC5;
  const int32_t u = BCVUN;
  ERRMES.clear();
  NUMELF = 0;
  if (NUMSTF < 0 || NUMSTF > m.MMNST || m.NUMSS < 0 || m.NUMSS > m.MMNSS || KMRUN.NSSMP < 0 ||
      KMRUN.NSSMP > RXINC6.DSSMP)
    return fail(N, "E-NMSTF/NUMSSF problem", true, ERRMES);
  WQSEHA("off", ERRMES);
  if (err(ERRMES)) return PERET(N);
  int32_t found = 0;
  PSFILS(u, "VRNO", found, ERRMES);
  if (err(ERRMES)) return PERET(N);
  // The zero stays when the file has no VRNO array, so such a file fails the version test just as
  // one with a different number does.
  int32_t ver[1] = {0};
  std::string ln;
  if (found) {
    GETIMC(u, "VRNO", ver, 1, 1, 1, 1, ln, ERRMES);
    if (err(ERRMES)) return PERET(N);
  }
  if (ver[0] != kBcvVersion) {
    WQTO1("\\n \\%\\% This BCV file cannot be used. It must have been\\n%s",
          "  written by an older release of Vantrel.", 0, ERRMES);
    if (!err(ERRMES)) WQTO(" Rerun this program and create new Equations/BCV files.\\n", ERRMES);
    if (err(ERRMES)) return PERET(N);
    ERRMES = "E-Not current BCV file";
    return PERETM(N, ERRMES);
  }
  int64_t a = 0, b = 0;
  HAHMD1(u, "SSZ ", a, ERRMES);
  if (!err(ERRMES)) HAHMD1(u, "SSIO", b, ERRMES);
  if (err(ERRMES)) return PERET(N);
  // The row counts are compared with the file once more before reading, since the reads below take
  // the caller's numbers as the array sizes.
  if (a != NUMSTF || b != m.NUMSS) return fail(N, "E-NMSTF/NUMSSF problem", true, ERRMES);
  if (NUMSTF > 0) {
    std::vector<std::string> tp(static_cast<size_t>(m.MMNST), std::string(1, ' '));
    // The file's bounds go into ELAD as a temporary place, leaving the SZUB column untouched until
    // sets_from_bcv hands them to KMSZUB.
    GETIMC(u, "SZUB", m.ELAD.v, m.MMNST, 1, NUMSTF, 1, ln, ERRMES);
    if (!err(ERRMES)) GETIMC(u, "SSZ ", m.SSZ.v, m.MMNST, 1, NUMSTF, 1, ln, ERRMES);
    if (!err(ERRMES)) GETIMC(u, "SIST", m.STIST.v, m.MMNST, 1, NUMSTF, 1, ln, ERRMES);
    if (!err(ERRMES)) GETCVC(u, "STNM", m.STNM.v, m.MMNST, 1, NUMSTF, 12, ln, ERRMES);
    if (!err(ERRMES)) GETCVC(u, "STTP", tp, m.MMNST, 1, NUMSTF, 1, ln, ERRMES);
    if (err(ERRMES)) return PERET(N);
    for (int32_t s = 1; s <= NUMSTF; ++s) m.STTP(s) = tp[static_cast<size_t>(s - 1)][0];
  }
  GETIMC(u, "SSMP", RXINC6.SSMP.v, RXINC6.DSSMP, 1, KMRUN.NSSMP, 1, ln, ERRMES);
  if (!err(ERRMES)) GETIMC(u, "SSIO", m.SSIOS.v, m.MMNSS, 1, m.NUMSS, 1, ln, ERRMES);
  if (!err(ERRMES)) GETIMC(u, "SSMS", m.SSMPST.v, m.MMNSS + 1, 1, m.NUMSS + 1, 1, ln, ERRMES);
  if (!err(ERRMES)) GETIMC(u, "SSLS", m.SSLTSN.v, m.MMNSS, 1, m.NUMSS, 1, ln, ERRMES);
  if (!err(ERRMES)) GETIMC(u, "SSBS", m.SSBGSN.v, m.MMNSS, 1, m.NUMSS, 1, ln, ERRMES);
  if (err(ERRMES)) return PERET(N);
  int32_t n1 = 0;
  RHMD1H(u, "ELST", n1, ERRMES);
  if (err(ERRMES)) return PERET(N);
  if (n1 != NUMSTF) return fail(N, "E-N1/NUMSTF problem", true, ERRMES);
  PS4BFS(u, "ELST", found, ERRMES);
  if (err(ERRMES)) return PERET(N);
  if (!found) return fail(N, "E-STELST info not available", true, ERRMES);
  std::vector<std::string> el(static_cast<size_t>(m.MMNST), std::string(1, ' '));
  std::string keybuf = "    ";
  R1C1BD(u, m.MMNST, "MMNST", el.data(), 1, n1, "    ", keybuf, ERRMES);
  if (err(ERRMES)) return PERET(N);
  if (n1 != NUMSTF) return fail(N, "E-N1/NUMSTF problem", true, ERRMES);
  for (int32_t s = 1; s <= NUMSTF; ++s) {
    const std::string& l = el[static_cast<size_t>(s - 1)];
    m.STELST(s) = l.empty() ? ' ' : l[0];
  }
  std::string what;
  // This has to wait until the sizes, types, set numbers and maps are all in memory, and it has to
  // precede the sum below, which uses the sizes.
  if (!set_part_sound(NUMSTF, what)) return damaged(N, what, ERRMES);
  // Only sets with letter 'k' have names to store. Sizes 3 ('k'), 5 (another letter) and 2 ('k')
  // give 5 names. The sum is 64 bits wide and its limit leaves room for the extra entry that
  // sets_from_bcv adds.
  int64_t total = 0;
  for (int32_t s = 1; s <= NUMSTF; ++s)
    if (m.STELST(s) == 'k') total += m.SSZ(s);
  if (total > INT32_MAX - 2) return damaged(N, "too many element names", ERRMES);
  NUMELF = static_cast<int32_t>(total);
  WQSEHA(ECHO1 ? "on" : "off", ERRMES);
  if (err(ERRMES)) return PERET(N);
}

// STEL must be large enough before this call. ELAD changes its meaning here from size bounds to
// name addresses, so the bounds must have been used by then.
void KMRTB2(int32_t BCVUN, bool ECHO1, std::string& ERRMES) {
  const char* N = "KMRTB2";
  Rxinc5& m = RXINC5;
  ERRMES.clear();
  WQSEHA("off", ERRMES);
  if (err(ERRMES)) return PERET(N);
  std::vector<std::string> el(static_cast<size_t>(m.MMNST), std::string(1, ' '));
  int32_t found = 0;
  RDSTE2(BCVUN, m.MMNST, "MMNST", m.NUMST, m.SSZ.v, m.SZUB.v, "a", m.ELAD.v, found, el, RXINC3.MMEL, "MMEL",
         RXINC3.STEL.v, ERRMES);
  if (err(ERRMES)) return PERET(N);
  if (!found) {
    ERRMES = "E-RDSTEL:Elements not on BCV file";
    return PERETM(N, ERRMES);
  }
  for (int32_t s = 1; s <= m.NUMST; ++s) {
    const std::string& l = el[static_cast<size_t>(s - 1)];
    m.STELST(s) = l.empty() ? ' ' : l[0];
  }
  WQSEHA(ECHO1 ? "on" : "off", ERRMES);
  if (err(ERRMES)) return PERET(N);
}

// Each step relies on the one before: counts, room, tables, bounds, names. The trace lines carry
// the name KMSTBC.
void sets_from_bcv(int32_t BCVUN, bool ECHO1, std::string& ERRMES) {
  const char* N = "KMSTBC";
  Rxinc5& m = RXINC5;
  int32_t numstf = 0, numssf = 0, nssmpf = 0;
  KMNTB1(BCVUN, m.NUMST, m.NUMSS, numstf, numssf, nssmpf, ERRMES);
  if (err(ERRMES)) return PERET(N);
  if (numstf > m.MMNST) grow_keeping(true, numstf, ERRMES);
  if (!err(ERRMES)) INCPAR(numstf, m.MMNST, "MMNST", ERRMES);
  if (err(ERRMES)) return PERET(N);
  if (numssf > m.MMNSS) grow_keeping(false, numssf, ERRMES);
  if (!err(ERRMES)) INCPAR(numssf, m.MMNSS, "MMNSS", ERRMES);
  if (err(ERRMES)) return PERET(N);
  // These two are set before KMRTB1 because it reads them as row counts, and after the subset
  // table has been grown to hold them.
  m.NUMSS = numssf;
  KMRUN.NSSMP = nssmpf;
  // The old map entries need no saving, unlike the set and subset columns, because KMRTB1 reads
  // the complete map from the file.
  if (nssmpf > RXINC6.DSSMP) ALLSSM("d", nssmpf, ERRMES);
  if (!err(ERRMES)) INCPAR(nssmpf, RXINC6.DSSMP, "DSSMP", ERRMES);
  if (err(ERRMES)) return PERET(N);
  int32_t numelf = 0;
  KMRTB1(BCVUN, numstf, ECHO1, numelf, ERRMES);
  // This call must stand between KMRTB1 and KMRTB2: the first leaves the bounds in ELAD and the
  // second replaces them with addresses.
  if (!err(ERRMES)) KMSZUB("e", numstf, m.ELAD.data(), ERRMES);
  if (err(ERRMES)) return PERET(N);
  // One entry more than the names is asked for, so the table has at least one entry even when no
  // set has known elements.
  if (numelf + 1 > RXINC3.MMEL) ALLEL("d", numelf + 1, ERRMES);
  if (!err(ERRMES)) KMRTB2(BCVUN, ECHO1, ERRMES);
  if (err(ERRMES)) return PERET(N);
  if (KMRUN.NSTEL < numelf) KMRUN.NSTEL = numelf;
}

}  // namespace novek
