// The All Coefficient Values part of the SLC file.

#include "modeltables/acvfile.h"

#include <cstdio>
#include <span>

#include "files/headerarray/haarrays.h"
#include "files/headerarray/hafile.h"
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

// Only text starting with 'E' counts as a failure; an empty message or one with any other first
// letter lets the work go on.
bool err(const std::string& e) { return !e.empty() && e[0] == 'E'; }


// Puts the Header Array echo back as it was and keeps the first error.
void restore_echo(const std::string& echo, std::string& ERRMES) {
  // The restore reports into its own string, so its outcome cannot overwrite a failure already
  // held in ERRMES.
  std::string e;
  WQSEHA(echo, e);
  if (!err(ERRMES) && err(e)) ERRMES = e;
}

// Cuts or pads to exactly 12 characters, which keeps the columns of the long names aligned.
std::string name12(const std::string& s) {
  std::string t = s.substr(0, 12);
  t.resize(12, ' ');
  return t;
}

// The maps of every subset, S001 on.
void write_subset_maps(int32_t u, std::string& ERRMES) {
  const char* N = "KMWACV";
  const Rxinc5& m = RXINC5;
  for (int32_t i = 1; i <= m.NUMSS; ++i) {
    // The header has room for "S" and three digits, so S999 is the last subset that can be named.
    if (i > 999) return internal_error(N, "E - too many subset maps", ERRMES);
    const int32_t s = m.SSLTSN(i), b = m.SSBGSN(i);
    // Both numbers index the set tables below and in the long name, so they are checked first.
    if (s < 1 || s > m.NUMST || b < 1 || b > m.NUMST) return internal_error(N, "E-Unexpected SSLTSN", ERRMES);
    char h[8];
    std::snprintf(h, sizeof h, "S%03d", static_cast<int>(i));
    const std::string ln = subset_map_longname(i, s, b);
    const int32_t n = m.SSZ(s);
    if (m.STTP(s) == 'n') {
      // The map occupies n consecutive places of SSMP from SSMPST: start 11 with n = 5 uses 11 to
      // 15. The sum is taken in 64 bits so that a large start cannot overflow and pass.
      if (m.SSMPST(i) < 1 || static_cast<int64_t>(m.SSMPST(i)) + n - 1 > RXINC6.DSSMP)
        return internal_error(N, "E-Unexpected SSMPST", ERRMES);
      PUTIV(u, h, RXINC6.SSMP.v, RXINC6.DSSMP, m.SSMPST(i), n, 1, ln, ERRMES);
    } else if (m.STTP(s) == 'i') {
      // An intertemporal subset has its map computed, not stored. At least one place is requested,
      // even for an empty set.
      WQAIW(n > 1 ? n : 1, ERRMES);
      if (err(ERRMES)) return PERET(N);
      // Elements are consecutive in the big set, so the map is a shift: offset 3 and n = 4 give 4,
      // 5, 6, 7.
      for (int32_t j = 1; j <= n; ++j) WQIWK.IWORK(j) = j + m.SSIOS(i);
      PUTIV(u, h, WQIWK.IWORK.v, WQIWK.DIWORK, 1, n, 1, ln, ERRMES);
      std::string e2;
      // The work array is released even when the write failed, and the write's error takes
      // precedence.
      WQDIW(e2);
      if (!err(ERRMES) && err(e2)) ERRMES = e2;
    } else {
      return internal_error(N, "E-Unexpected STTP", ERRMES);
    }
    if (err(ERRMES)) return PERET(N);
  }
}

}  // namespace

std::string subset_map_longname(int32_t I, int32_t SMALL, int32_t BIG) {
  const Rxinc5& m = RXINC5;
  char b[40];
  std::snprintf(b, sizeof b, "0%6d %6d %6d", static_cast<int>(I), static_cast<int>(SMALL), static_cast<int>(BIG));
  std::string ln = std::string(b) + " " + name12(m.STNM(SMALL)) + " subset of " + name12(m.STNM(BIG));
  // The numbers take 21 characters when none exceeds six digits, and the names and words 36 more;
  // blanks fill the 57 up to 70.
  ln.resize(70, ' ');
  return ln;
}

void KMWACV(std::string_view ACT, const AcvSettings& A, const SlcFile& S, const ModelTables& T,
            const std::vector<std::string>& RDLNM, int32_t& NUCS, std::string& ERRMES) {
  const char* N = "KMWACV";
  ERRMES.clear();
  // Stays 0 on every early return, so a caller sees a count only after all checks have passed.
  NUCS = 0;
  if (ACT != "w" && ACT != "r") return internal_error(N, "E-Unexpected ACT", ERRMES);
  if (A.ECHO1) {
    WQTO("\\n (Writing the All Coefficient Values file.)", ERRMES);
    if (err(ERRMES)) return PERET(N);
  }
  std::string echo;
  // The caller's echo setting is saved before it is switched off; each later exit has to put it
  // back.
  WQEHA(echo, ERRMES);
  if (!err(ERRMES)) WQSEHA("off", ERRMES);
  if (err(ERRMES)) return PERET(N);
  if (S.SLCOPN == 0) {
    restore_echo(echo, ERRMES);
    if (err(ERRMES)) PERET(N);
    return;
  }
  // RDLNM must cover the full capacity MMNRD, not just the NUMRD rows in use. This is tested
  // before anything is written.
  if (T.NUMRD < 0 || T.NUMRD > T.MMNRD || static_cast<int64_t>(RDLNM.size()) < T.MMNRD) {
    restore_echo(echo, ERRMES);
    return internal_error(N, "E-NUMRD outside the READ tables", ERRMES);
  }
  const int32_t u = S.SLCUN;
  write_set_tables(u, ERRMES);
  if (!err(ERRMES)) write_subset_maps(u, ERRMES);
  if (!err(ERRMES)) write_subset_sets(u, ERRMES);
  if (!err(ERRMES)) write_read_tables(u, T, RDLNM, ERRMES);
  int32_t nucs[1] = {0};
  std::string ln;
  if (!err(ERRMES)) GETIMC(A.AXTUN, "NUCS", nucs, 1, 1, 1, 1, ln, ERRMES);
  restore_echo(echo, ERRMES);
  if (err(ERRMES)) return PERET(N);
  // SSWACV uses the count as its loop bound over the coefficient tables, so a larger one would
  // index past the model's coefficients. 0 is valid.
  if (nucs[0] < 0 || nucs[0] > T.NUMCS) {
    WQTO2("\\n \\%\\% NUCS on the Auxiliary Table file is %i but the model has %i coefficients.", "\\x", " ", " ",
          nucs[0], T.NUMCS, ERRMES);
    name_unit_file(A.AXTUN, 0);
    ERRMES = "E-NUCS outside the coefficient tables";
    return PERETM(N, ERRMES);
  }
  NUCS = nucs[0];
}

bool nucs_within_coefficients(int32_t AXTUN, int32_t NUMCS, std::string& ERRMES) {
  std::string echo;
  WQEHA(echo, ERRMES);
  if (!err(ERRMES)) WQSEHA("off", ERRMES);
  if (err(ERRMES)) return false;
  int32_t nucs[1] = {0};
  std::string ln, dtype;
  int32_t found = 0, d1 = 0, d2 = 0;
  {
    ReadingUnit reading(AXTUN);
    FNDARR(AXTUN, "NUCS", dtype, d1, d2, ln, found, ERRMES);
    // A missing table leaves the count at 0, which would pass the range test; FOUND is therefore
    // examined separately before it.
    if (!err(ERRMES) && found != 0) GETIMC(AXTUN, "NUCS", nucs, 1, 1, 1, 1, ln, ERRMES);
  }
  restore_echo(echo, ERRMES);
  if (err(ERRMES)) return false;
  // The SLC file's part of the coefficients needs the count: a file
  // without it is refused now, not when the part is written.
  if (found == 0) {
    damaged_unit_file(AXTUN, "it has no table 'NUCS', the count of the coefficients the SLC file takes");
    ERRMES = "E-NUCS not found";
    return false;
  }
  if (nucs[0] >= 0 && nucs[0] <= NUMCS) return true;
  damaged_unit_file(AXTUN, "its count 'NUCS' of the coefficients is " + std::to_string(nucs[0]) + " where the model has " +
                               std::to_string(NUMCS));
  ERRMES = "E-NUCS outside the coefficient tables";
  return false;
}

void SSWACV(std::string_view ACT, const AcvSettings& A, SlcFile& S, const ModelTables& T,
            const std::vector<std::string>& RDLNM, std::string& ERRMES) {
  const char* N = "SSWACV";
  int32_t nucs = 0;
  KMWACV(ACT, A, S, T, RDLNM, nucs, ERRMES);
  if (err(ERRMES)) return PERET(N);
  // With no open file there is nothing to write or close, and the flags stay as they are.
  if (S.SLCOPN == 0) return;
  std::string echo;
  WQEHA(echo, ERRMES);
  if (!err(ERRMES)) WQSEHA("off", ERRMES);
  if (err(ERRMES)) return PERET(N);
  Rxinc5& m = RXINC5;
  Rxinc4& v = RXINC4;
  const Ext7 ones{1, 1, 1, 1, 1, 1, 1};
  // Number of set arguments belonging to the coefficients before k: argument counts 2, 0, 3 give p
  // = 0, 2, 2.
  int32_t p = 0;
  for (int32_t k = 1; k <= nucs && !err(ERRMES); ++k) {
    const int32_t nin = T.CNIN[static_cast<size_t>(k - 1)];
    if (nin < 0 || nin > 7) {
      internal_error(N, "E-Unexpected CNIN", ERRMES);
      break;
    }
    if (T.CSRC[static_cast<size_t>(k - 1)] != 'n') {
      // A nonzero CSOW means the values are kept on the coefficient work file, whereas the values
      // written here come from memory.
      if (T.CSOW[static_cast<size_t>(k - 1)] != 0) {
        internal_error(N, "E-CSCALC,CSOW mismatch", ERRMES);
        break;
      }
      CoefExtents c;
      coefficient_extents(T, k, p, c, N, ERRMES);
      if (err(ERRMES)) break;
      const char tp = T.CSTP[static_cast<size_t>(k - 1)];
      const std::string h = acv_header(k);
      if (tp == 'r' || tp == 'i') {
        // The store must be made before the call below takes its size and address.
        make_value_stores(tp == 'r', c.need, N, ERRMES);
        if (err(ERRMES)) break;
        SSCTRI(m.MMNST, m.SSZ.data(), k, v.DRCMEM, v.RCMEM.data(), v.DICMEM, v.ICMEM.data(), ERRMES);
        if (!err(ERRMES)) {
          if (tp == 'r')
            PUT7R(S.SLCUN, h, v.RCMEM.v, c.ext, ones, c.ext, T.CSNM[static_cast<size_t>(k - 1)], A.MMRLR, A.ECHO1,
                  ERRMES);
          else
            PUTIM(S.SLCUN, h, v.ICMEM.v, c.ext[0], c.ext[1], c.ext[0], c.ext[1], " ", ERRMES);
        }
        if (err(ERRMES)) {
          PERET(N);
          break;
        }
      }
    }
    // Skipped coefficients advance p too; otherwise every later one would be given the wrong sets.
    p += nin;
  }
  // After a failure the file is not closed here and SLCOPN stays 1, so it is never marked as done.
  if (!err(ERRMES)) {
    CLFILE(S.SLCUN, "keep", ERRMES);
    if (err(ERRMES)) PERET(N);
  }
  if (!err(ERRMES)) {
    // Clearing SLCOPN makes a later call return without writing the part again.
    S.SLCOPN = 0;
    S.SLCDON = 1;
  }
  restore_echo(echo, ERRMES);
}

}  // namespace novek
