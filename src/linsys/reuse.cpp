/*
 * Carries pivot information between steps through a sequential work file, so that a matrix whose
 * entries fit a stored structure need not be analysed again. KMSIM3 tries to lay the new left-hand
 * side into that structure and answers through NEWPIV; KMSIM5 then either reads the MA48 analysis
 * back or makes a new one, and write_ma48_block stores it. KMSIM4 takes the corresponding decision
 * for MA28 factors. ReuseState links the calls: its tags and entry count say which section of the
 * file is current. Sections are found by four-character tags, and the writer of one section leaves
 * the tag at which the next one starts, so the calls must keep their order.
 */
#include "linsys/reuse.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "files/datarecords.h"
#include "files/filedigest.h"
#include "files/headerarray/hafile.h"
#include "files/headerarray/modelinfo.h"
#include "files/openers.h"
#include "files/openseq.h"
#include "files/units.h"
#include "host/hostfile.h"
#include "linsys/status.h"
#include "runctl/constants.h"
#include "runctl/errors.h"
#include "runctl/messages.h"
#include "runctl/text.h"
#include "runctl/textutil.h"
#include "sparselu/ma48.h"

namespace novek {

namespace {

bool failed(const char* name, std::string& ERRMES) {
  if (!is_error(ERRMES)) return false;
  PERET(name);
  return true;
}

// Writes exactly four bytes, so t must have at least four characters; shorter names are padded
// with blanks by the callers.
bool tag(int32_t unit, const char* t, const char* name, std::string& ERRMES) {
  const int st = host::write_record(unit, {{t, 4}});
  if (st == 0) return true;
  WQWERR(unit, st, ERRMES);
  PERETM(name, ERRMES);
  return false;
}

// Reads the record at the present position, so the unit must already stand just behind the
// section's own tag.
bool read_tag(int32_t unit, std::string& t, const char* name, std::string& ERRMES) {
  char b[4];
  const int st = host::read_record(unit, {{b, 4}});
  if (st != 0) {
    work_read_failure(unit, st, "PWKUN", name, ERRMES);
    return false;
  }
  t.assign(b, 4);
  return true;
}

// The rewind lets the search find sections that lie before the present position.
bool position(int32_t unit, const std::string& key, const char* name, std::string& ERRMES) {
  WQREW(unit, ERRMES);
  if (!is_error(ERRMES)) POSFIL(unit, key, ERRMES);
  return !failed(name, ERRMES);
}

bool ints_out(int32_t unit, const int32_t* v, int32_t n, const char* name, std::string& ERRMES) {
  // The declared dimension is kept at 1 or more even when there is nothing to write.
  WR1I1B(unit, std::max(n, 1), v, 1, n, 8000, "    ", ERRMES);
  return !failed(name, ERRMES);
}

bool reals_out(int32_t unit, const float* v, int32_t n, const char* name, std::string& ERRMES) {
  WR1R1B(unit, std::max(n, 1), v, 1, n, 8000, "    ", ERRMES);
  return !failed(name, ERRMES);
}

bool ints_in(int32_t unit, int32_t dim, int32_t* v, int32_t& n, const char* name, std::string& ERRMES) {
  std::string key = "    ";
  R1I1BD(unit, dim, "PWK", v, 1, n, "    ", key, ERRMES);
  return !failed(name, ERRMES);
}

bool count_is(int32_t got, int32_t want, const char* code, const char* name, std::string& ERRMES) {
  TSTEQI(got, want, code, ERRMES);
  if (!is_error(ERRMES)) return true;
  PERETM(name, ERRMES);
  return false;
}

// The run clock, read only when times are reported.
float now(int32_t cpu = 1) {
  if (cpu == 0) return 0.0f;
  float t = 0;
  // A clock error is dropped here, since the time only feeds messages and must not stop the run.
  std::string e;
  WQCPU(t, e);
  return t;
}

}  // namespace

void refuse_pivot_work_file(int32_t PWKUN, std::string_view WHY, const char* NAME, std::string& ERRMES) {
  WQTO2(R"(\n \%\% The pivot work file of this run is damaged: %t.)", R"(\n    (The file is '%t'.))", WHY,
        host::unit_full_name(PWKUN), 0, 0, ERRMES);
  // If the message itself fails, that error is kept instead of the one below.
  if (is_error(ERRMES)) {
    PERET(NAME);
    return;
  }
  ERRMES = "E-Damaged pivot work file";
  PERETM(NAME, ERRMES);
}

bool position_pivot_work_file(int32_t PWKUN, const std::string& TAG, const char* NAME, std::string& ERRMES) {
  if (!position(PWKUN, TAG, NAME, ERRMES)) return false;
  if (const char* why = region_digest_damage(PWKUN)) {
    refuse_pivot_work_file(PWKUN, why, NAME, ERRMES);
    return false;
  }
  // The digest check has moved the file, so the tag is looked up again and the caller starts
  // reading at the first record of the section.
  return position(PWKUN, TAG, NAME, ERRMES);
}

// On entry the new matrix is stored by columns, with LHSNZ entries and their pointers in COLPTR.
// If every entry finds a place, the arrays leave with the stored structure, LHSNZ is raised to its
// count and NEWPIV is 0. If not, NEWPIV stays 1 and, with REUSE on, the new structure is written
// for later steps.
void KMSIM3(const Kmsim3Flags& F, int32_t& LHSNZ, ReuseState& R, ReuseArrays& A, int32_t PWKUN,
            int32_t& NEWPIV, std::string& ERRMES) {
  constexpr const char* kName = "KMSIM3";
  auto dbg = [&](int k) { return F.DBGOPT != nullptr && F.DBGOPT[k - 1] != 0; };
  const float t0 = now(F.CPU);
  const int32_t n = A.N;
  NEWPIV = 1;
  const bool first = F.ISTEP == 1 && F.IPASS == 1;
  if (F.REUSE != 0 && F.NOTREDO != 0 && F.REBUILT == 0 && F.ISTEP != 1 &&
      !(F.KSUBIN == 1 && F.FROMLU != 0 && F.ISTEP == 2)) {
    // Old and new entries have to share the arrays for a while: 100 stored and 90 new ones need
    // 190 places. The stored structure may have more entries than the new matrix, but not fewer.
    const int32_t ne = R.NE;
    if (ne < LHSNZ) {
      WQTO("(Unable to reuse pivots - more LHS entries this time)", ERRMES);
      if (failed(kName, ERRMES)) return;
    } else if (static_cast<int64_t>(ne) + LHSNZ < A.MMNZ &&
               static_cast<int64_t>(ne) + LHSNZ <= A.MMNZ1 && n <= A.DKEEP1) {
      // Park the new left-hand side behind the stored one.
      for (int32_t p = LHSNZ; p >= 1; --p) {
        A.EQCOEF[ne + p - 1] = A.EQCOEF[p - 1];
        A.EQCOL[ne + p - 1] = A.EQROW[p - 1];
      }
      // Columns of the new entries: from the new pointers.
      std::vector<int32_t> newcol(static_cast<size_t>(LHSNZ));
      // The column of each entry is spelled out now, because COLPTR is soon overwritten. Pointers
      // 1, 3, 4 give entries 1 and 2 to column 1 and entry 3 to column 2.
      for (int32_t j = 1; j <= n; ++j) {
        for (int32_t p = A.COLPTR[j - 1]; p < A.COLPTR[j] && p <= LHSNZ; ++p) {
          newcol[static_cast<size_t>(p - 1)] = j;
        }
      }
      // IKEEP1 keeps the new pointers meanwhile, for the dump below and for putting the matrix
      // back if the match fails.
      for (int32_t j = 0; j <= n && j < A.DKEEP1; ++j) A.IKEEP1[j] = A.COLPTR[j];
      if (!position_pivot_work_file(PWKUN, R.LHTAG, kName, ERRMES)) return;
      int32_t got = 0;
      if (!ints_in(PWKUN, A.MMNZ, A.EQROW, got, kName, ERRMES) ||
          !count_is(got, ne, "E 1 642", kName, ERRMES)) {
        return;
      }
      if (!ints_in(PWKUN, n + 1, A.COLPTR, got, kName, ERRMES) ||
          !count_is(got, n, "E 1 643", kName, ERRMES)) {
        return;
      }
      // The file holds only n pointers; the closing one follows from the entry count.
      A.COLPTR[n] = ne + 1;
      // The stored structure: rows in range, pointers rising from 1.
      bool sound = A.COLPTR[0] == 1;
      for (int32_t j = 1; j <= n && sound; ++j) sound = A.COLPTR[j] >= A.COLPTR[j - 1];
      for (int32_t q = 0; q < ne && sound; ++q) sound = A.EQROW[q] >= 1 && A.EQROW[q] <= n;
      if (!sound) {
        refuse_pivot_work_file(PWKUN, "its stored left-hand-side structure is out of range", kName, ERRMES);
        return;
      }
      // Stored places that the new matrix does not use remain as explicit zeros, which keeps the
      // structure unchanged.
      for (int32_t q = 0; q < ne; ++q) A.EQCOEF[q] = 0.0f;
      // Each new entry goes to the first stored entry of its column with its
      // row. The rows of the stored column in hand are mapped to that first
      // position, so that a lookup does not search the column.
      std::vector<int32_t> first_at(static_cast<size_t>(n) + 1, 0);
      int32_t mapped = 0;  // the column whose rows FIRST_AT holds (0: none)
      const auto stored = [&](int32_t c, int32_t& a, int32_t& b) {
        a = c >= 1 ? A.COLPTR[c - 1] : 1;
        b = c >= 1 ? (c == n ? ne : A.COLPTR[c] - 1) : 0;
        if (a < 1) b = a - 1;  // (a damaged pointer: nothing to look in)
        b = std::min(b, ne);
      };
      const auto map_column = [&](int32_t c, bool on) {
        int32_t a = 0, b = 0;
        stored(c, a, b);
        // Running backwards lets the first of several equal rows win. If positions 4, 5 and 6 hold
        // rows 1, 5 and 5, row 5 is set to 6 and then to 5.
        for (int32_t q = b; q >= a; --q) {
          const int32_t r = A.EQROW[q - 1];
          if (r >= 1 && r <= n) first_at[static_cast<size_t>(r)] = on ? q : 0;
        }
      };
      bool all_found = true;
      for (int32_t p = 1; p <= LHSNZ && all_found; ++p) {
        const int32_t c = newcol[static_cast<size_t>(p - 1)];
        const int32_t r = A.EQCOL[ne + p - 1];
        if (c != mapped) {
          // Only the rows of the old column are cleared, so changing columns costs the length of
          // two columns and not n. This pays because the new entries come grouped by column.
          if (mapped >= 1) map_column(mapped, false);
          mapped = c >= 1 && c <= n ? c : 0;
          if (mapped >= 1) map_column(mapped, true);
        }
        int32_t at = 0;
        if (r >= 1 && r <= n && c >= 1 && c <= n) {
          at = first_at[static_cast<size_t>(r)];
        } else {
          // An entry that no pointer range covered has column 0. Its range is empty, so it counts
          // as not found.
          int32_t a = 0, b = 0;
          stored(c, a, b);
          for (int32_t q = a; q <= b && at == 0; ++q) {
            if (A.EQROW[q - 1] == r) at = q;
          }
        }
        // A duplicate of the new matrix is summed, as its analysis summed
        // it.
        if (at != 0) A.EQCOEF[at - 1] += A.EQCOEF[ne + p - 1];
        all_found = at != 0;
      }
      // One misfit undoes the attempt: values, rows, columns and pointers come back from where
      // they were parked, and the new structure is then stored as for a fresh analysis.
      if (!all_found) {
        for (int32_t p = 1; p <= LHSNZ; ++p) {
          A.EQCOEF[p - 1] = A.EQCOEF[ne + p - 1];
          A.EQROW[p - 1] = A.EQCOL[ne + p - 1];
          A.EQCOL[p - 1] = newcol[static_cast<size_t>(p - 1)];
        }
        for (int32_t j = 0; j <= n; ++j) A.COLPTR[j] = A.IKEEP1[j];
        WQTO("(Unable to reuse pivots - one entry in new position)", ERRMES);
        if (failed(kName, ERRMES)) return;
      } else {
        // The columns of the stored structure.
        for (int32_t j = 1; j <= n; ++j) {
          for (int32_t q = A.COLPTR[j - 1]; q < A.COLPTR[j]; ++q) A.EQCOL[q - 1] = j;
        }
        // Under debug option 54 the new left-hand side as it came (values,
        // rows, column pointers), to check a rebuilt one against it.
        if (dbg(54)) {
          int32_t unit = 0, opened = 0;
          WQUNIT("new", unit, ERRMES);
          if (failed(kName, ERRMES)) return;
          OPFLPN(unit, "kmxxx.olh", "new", "unformatted", opened, ERRMES);
          if (failed(kName, ERRMES)) return;
          if (opened == 0) {
            // The unit is given back with a separate message string, so the outcome cannot replace
            // the error set next.
            std::string e;
            WQUNIT("end", unit, e);
            ERRMES = "E-OLH not open";
            PERETM(kName, ERRMES);
            return;
          }
          R.OLHUN = unit;
          // The dump takes the matrix from its parked places, and it has to come before LHSNZ
          // changes to the stored count.
          if (!reals_out(unit, A.EQCOEF + ne, LHSNZ, kName, ERRMES) ||
              !ints_out(unit, A.EQCOL + ne, LHSNZ, kName, ERRMES) ||
              !ints_out(unit, A.IKEEP1, n, kName, ERRMES)) {
            return;
          }
          CLSEQ(unit, "keep", ERRMES);
          if (failed(kName, ERRMES)) return;
        }
        LHSNZ = ne;
        NEWPIV = 0;
        if (dbg(3) && F.CPU != 0) {
          WQTOG('t', 0, R"(\n  Total CPU time for ordering LHS for MA48B is %r seconds.)", "\\x",
                "\\x", " ", " ", " ", 0, 0, now() - t0, 0.0f, ERRMES);
          if (failed(kName, ERRMES)) return;
        }
      }
    } else {
      WQTO("(Unable to reuse pivots - MMNZ too small)", ERRMES);
      if (failed(kName, ERRMES)) return;
    }
  }
  // After a match the section on file still describes the matrix, so nothing is written.
  if (F.REUSE == 0 || NEWPIV == 0) return;
  if (first) {
    R.LHTAG = "LH1 ";
    WQREW(PWKUN, ERRMES);
    if (failed(kName, ERRMES)) return;
    // KSUBIN 1 starts the file with the tag; for other values the tag must already be there and
    // the structure goes in behind it.
    if (F.KSUBIN == 1) {
      if (!tag(PWKUN, "LH1 ", kName, ERRMES)) return;
    } else {
      POSFIL(PWKUN, "LH1 ", ERRMES);
      if (failed(kName, ERRMES)) return;
    }
  } else {
    R.LHTAG = "LH2 ";
    if (!position(PWKUN, "LH2 ", kName, ERRMES)) return;
  }
  // The structure with its digest, which the reader checks.
  start_digest(PWKUN, kName, ERRMES);
  if (is_error(ERRMES) || !ints_out(PWKUN, A.EQROW, LHSNZ, kName, ERRMES) ||
      !ints_out(PWKUN, A.COLPTR, n, kName, ERRMES)) {
    return;
  }
  write_region_digest(PWKUN, kName, ERRMES);
  // The closing tag marks where write_ma48_block will put the pivots that belong to this
  // structure.
  if (is_error(ERRMES) || !tag(PWKUN, first ? "PIV1" : "PIV2", kName, ERRMES)) return;
  // The next attempt compares the number of rows read from the file with this count, so it must
  // change together with the section.
  R.NE = LHSNZ;
  if (first) R.NE1 = LHSNZ;
}

// Decides whether stored MA28 factors can be used, reading only the head of their section. The
// first step of the first pass, and runs without reuse, return with NEWPIV 1 and leave the file
// alone.
void KMSIM4(int32_t ISTEP, int32_t IPASS, int32_t REUSE, int32_t NOTREDO, int32_t PWKUN,
            int32_t LHSCST, int32_t& NEWPIV, std::array<int32_t, 2>& BOUNDS, int32_t& LEND,
            const ReuseState& R, std::string& ERRMES) {
  constexpr const char* kName = "KMSIM4";
  NEWPIV = 1;
  if ((ISTEP == 1 && IPASS == 1) || REUSE == 0 || NOTREDO == 0) return;
  if (!position_pivot_work_file(PWKUN, R.PIVTAG, kName, ERRMES)) return;
  std::string head;
  if (!read_tag(PWKUN, head, kName, ERRMES)) return;
  TSTEQC(head, "MA28", "E 1 928", ERRMES);
  if (is_error(ERRMES)) {
    PERETM(kName, ERRMES);
    return;
  }
  char blank[4];
  const int st = host::read_record(PWKUN, {{blank, 4}, {&BOUNDS[0], 4}});
  if (st != 0) {
    work_read_failure(PWKUN, st, "PWKUN", kName, ERRMES);
    return;
  }
  RHMD1(PWKUN, 1, LEND, ERRMES);
  if (failed(kName, ERRMES)) return;
  BOUNDS[1] = LEND;
  // The stored factors must end before the place where the left-hand side starts: with LHSCST =
  // 501, LEND = 500 allows reuse and 501 does not.
  NEWPIV = LEND < LHSCST ? 0 : 1;
}

void write_ma48_block(int32_t PWKUN, int32_t ISTEP, int32_t REUSE, int32_t L, int32_t LHSNZ,
                      bool VALUES, bool SCALED, const float* RSCAL, const float* CSCAL,
                      ReuseState& R, ReuseArrays& A, std::string& ERRMES) {
  constexpr const char* kName = "KMSIM ";
  const int32_t n = A.N;
  // The block count decides how much of IKEEP1 is written, so it is checked first. With n = 10 and
  // nb = 2 the length is 60 + 2 + 6 = 68.
  const int32_t nb = A.IKEEP1[6 * n + 4];
  if (nb < 0 || nb > n) {
    internal_error(kName, "E-NBLOCK problem", ERRMES);
    return;
  }
  // Without REUSE there is no structure section in front, so the file starts afresh with this
  // block and its tag.
  if (REUSE == 0) {
    WQREW(PWKUN, ERRMES);
    if (failed(kName, ERRMES) || !tag(PWKUN, "PIV1", kName, ERRMES)) return;
  } else if (!position(PWKUN, ISTEP == 1 ? "PIV1" : "PIV2", kName, ERRMES)) {
    return;
  }
  start_digest(PWKUN, kName, ERRMES);
  if (is_error(ERRMES) || !tag(PWKUN, "MA48", kName, ERRMES) || !ints_out(PWKUN, A.EQROW, L, kName, ERRMES) ||
      !ints_out(PWKUN, A.EQCOL, LHSNZ, kName, ERRMES) ||
      !ints_out(PWKUN, A.IKEEP1, 6 * n + 2 + 3 * nb, kName, ERRMES)) {
    return;
  }
  // Values and scale factors come last, so a reader that wants only the analysis can stop before
  // them. RSCAL and CSCAL are not touched unless both switches are on.
  if (VALUES) {
    if (!reals_out(PWKUN, A.EQCOEF, L, kName, ERRMES)) return;
    if (SCALED && (!reals_out(PWKUN, RSCAL, n, kName, ERRMES) ||
                   !reals_out(PWKUN, CSCAL, n, kName, ERRMES))) {
      return;
    }
  }
  write_region_digest(PWKUN, kName, ERRMES);
  if (is_error(ERRMES)) return;
  // PIVTAG changes only after the block and its digest are written. The LH2 tag left here is where
  // KMSIM3 puts a later structure.
  if (ISTEP == 1) {
    R.PIVTAG = "PIV1";
    tag(PWKUN, "LH2 ", kName, ERRMES);
  } else {
    R.PIVTAG = "PIV2";
  }
}

void KMSIM5(int32_t NEWPIV, int32_t LHSNZ, int32_t JOB, ReuseState& R, ReuseArrays& A,
            int32_t PWKUN, Kmsim5Io& IO, std::string& ERRMES) {
  constexpr const char* kName = "KMSIM5";
  auto dbg = [&](int k) { return IO.DBGOPT != nullptr && IO.DBGOPT[k - 1] != 0; };
  const int32_t n = A.N;
  const float t0 = now(IO.CPU);
  // Cleared first, so the flags describe this call even when it returns early.
  IO.ANALYSED = IO.REDO = IO.MNZRDO = 0;
  if (NEWPIV == 0) {
    if (!position_pivot_work_file(PWKUN, R.PIVTAG, kName, ERRMES)) return;
    std::string head;
    if (!read_tag(PWKUN, head, kName, ERRMES)) return;
    if (head != "MA48") {
      internal_error(kName, "E-THEAD should be MA48", ERRMES);
      return;
    }
    int32_t l = 0, ncol = 0, nkeep = 0;
    if (!ints_in(PWKUN, A.MMNZ48, A.EQROW, l, kName, ERRMES)) return;
    // The analysis refers to entries by their place, so its column list must match the count that
    // KMSIM3 put into LHSNZ.
    if (!ints_in(PWKUN, A.MMNZ48, A.EQCOL, ncol, kName, ERRMES) ||
        !count_is(ncol, LHSNZ, "E 1 843", kName, ERRMES)) {
      return;
    }
    if (!ints_in(PWKUN, A.DKEEP1, A.IKEEP1, nkeep, kName, ERRMES)) return;
    // IKEEP1[6n + 4] is read next, so at least 6n + 5 values must have arrived: 65 for n = 10.
    if (nkeep < 6 * n + 5) {
      internal_error(kName, "E-N1 problem", ERRMES);
      return;
    }
    const int32_t nb = A.IKEEP1[6 * n + 4];
    // An impossible block count asks for a length of -1, which no section can have, so the
    // comparison fails and reports it.
    if (!count_is(nkeep, (nb < 0 || nb > n) ? -1 : 6 * n + 2 + 3 * nb, "E 1 844", kName, ERRMES)) return;
    if (dbg(53) && !count_is(l, A.IKEEP1[6 * n + 1] - 1, "E 1 842", kName, ERRMES)) return;
    // Under debug option 53 the block holds the analysis only.
    std::string why;
    if (!MA48FactorsSound(n, l, A.EQROW, nkeep, A.IKEEP1, !dbg(53), LHSNZ, A.EQCOL, why)) {
      refuse_pivot_work_file(PWKUN, "its MA48 pivot information is damaged (" + why + ")", kName, ERRMES);
      return;
    }
    if (dbg(3)) {
      WQTO1(R"(\n (Pivot info read from '%s', ready for MA48B.))", R.PIVTAG, 0, ERRMES);
      if (failed(kName, ERRMES)) return;
    }
    // The file is left behind IKEEP1, in front of whatever the block holds after the analysis.
    return;
  }
  float rinfo = 0.0f;
  std::array<int32_t, 12>& info = *IO.INFO;
  MA48A(n, n, LHSNZ, JOB, A.MMNZ48, A.EQCOEF, A.EQROW, A.EQCOL, A.IKEEP1, IO.CNTL->data(),
        IO.ICNTL->data(), IO.IWW, info.data(), &rinfo);
  IO.ANALYSED = 1;
  // Raised before the flag is tested, so an analysis that ran out of room also records the size it
  // asked for.
  if (IO.BIGMNZ != nullptr) *IO.BIGMNZ = std::max(*IO.BIGMNZ, info[2]);
  if (IO.BIGMNZ1 != nullptr) *IO.BIGMNZ1 = std::max(*IO.BIGMNZ1, info[2]);
  if (info[0] != 0) {
    if (info[0] == -3 && IO.ENLARGE != 0) {
      IO.NWMNZ1 = IO.NWMNZ = info[2];
      // The caller is asked to enlarge the arrays and call again: with 1000 places and info[2] =
      // 1500, REDO and MNZRDO are set. If both limits already reach that size, a repeat would gain
      // nothing, so it is an internal error.
      if (A.MMNZ1 < IO.NWMNZ1 || A.MMNZ < IO.NWMNZ) {
        IO.MNZRDO = 1;
        IO.REDO = 1;
        return;
      }
      internal_error(kName, "E-NWMNZ,NWMNZ1 problem", ERRMES);
      return;
    }
    PDIFLG("km", "ma48a", 0, info.data(), "m", A.MMNZ1, "MMNZ1 declared in the main program",
           A.MMNZ, "MMNZ", 0, 0, ERRMES);
    if (failed(kName, ERRMES)) return;
  }
  if (IO.CPU != 0) {
    WQTOG('t', 0, R"(\n  [CPU time for MA48A is %r seconds.])", "\\x", "\\x", " ", " ", " ", 0, 0,
          now() - t0, 0.0f, ERRMES);
    if (failed(kName, ERRMES)) return;
  }
  if (dbg(53) && IO.REUSE != 0) {
    // Under option 53 the block is saved here, straight after the analysis and without values. Its
    // length comes from IKEEP1, and KMSIM5 checks the same relation when it reads the block back.
    const int32_t l = A.IKEEP1[6 * n + 1] - 1;
    if (l > LHSNZ) {
      internal_error(kName, "E-ROWKP problem", ERRMES);
      return;
    }
    write_ma48_block(PWKUN, IO.ISTEP, 1, l, LHSNZ, false, false, nullptr, nullptr, R, A, ERRMES);
    if (failed(kName, ERRMES)) return;
  }
}

}  // namespace novek
