#include "modules/lhsstore.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "files/filefault.h"
#include "files/openseq.h"
#include "host/hostfile.h"
#include "modules/memprobe.h"
#include "modules/report.h"
#include "runctl/errors.h"
#include "runctl/messages.h"
#include "runctl/text.h"

namespace novek {

Kmmnz KMMNZ;

int64_t truncated_product(int32_t N, float F) {
  // F = m x 2^(e - 24) with an integer m below 2^24: N x m is exact in 64
  // bits, and the division by a power of two truncates toward zero.
  int e = 0;
  float fr = std::frexp(F, &e);
  int64_t m = static_cast<int64_t>(std::ldexp(fr, 24));
  int64_t p = static_cast<int64_t>(N) * m;
  int shift = 24 - e;
  if (shift <= 0) return p << -shift;
  if (shift >= 63) return 0;
  return p / (int64_t{1} << shift);
}

namespace {

int32_t clamp_capacity(int64_t v) {
  return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

// Sets the capacities for factor F and requests the three arrays in one
// request.
int32_t request_store(int32_t N1, int32_t N2, float F) {
  Kmmnz& m = KMMNZ;
  int64_t a = truncated_product(N1, F);
  int64_t b = truncated_product(N2, F);
  m.MMNZ = clamp_capacity(a);
  m.MMNZ1 = clamp_capacity(b);
  if (a != m.MMNZ || b != m.MMNZ1) return kAllocNoMemory;
  return allocate_all(Piece<int32_t, ZeroPages<int32_t>>{&m.EQROW, m.MMNZ},
                      Piece<int32_t, ZeroPages<int32_t>>{&m.EQCOL, m.MMNZ1},
                      Piece<float, ZeroPages<float>>{&m.EQCOEF, m.MMNZ1});
}

// Writes a message of two pieces; false (after the trace line) when the
// writing failed.
bool say(std::string_view p1, std::string_view s1, int32_t i1, int32_t i2, std::string& ERRMES) {
  WQTO2(p1, "\\x", s1, " ", i1, i2, ERRMES);
  if (!is_error(ERRMES)) return true;
  PERET("ALLMNZ");
  return false;
}

}  // namespace

void ALLMNZ(std::string_view ACTION, int32_t N1, int32_t N2, std::string& ERRMES) {
  Kmmnz& m = KMMNZ;
  Action act = action_of(ACTION, "pde");
  if (act == Action::other) {
    internal_error("ALLMNZ", "E-Unexpected ACTION", ERRMES);
    return;
  }
  if (act != Action::p) {
    int32_t st = release_all(m.EQROW, m.EQCOL, m.EQCOEF);
    if (st != 0) {
      report_free_failure(st, "ALLMNZ", ERRMES);
      return;
    }
  }
  if (N1 > N2) {
    internal_error("ALLMNZ", "E-MMNZ/MMNZ1 problem", ERRMES);
    return;
  }
  if (!say("(ALLMNZ - ACTION='%s', N1=%i, N2=%i, MNZNOX is FALSE)", trim_right(ACTION), N1, N2,
           ERRMES))
    return;
  static const float kFactors[4] = {1.2f, 1.1f, 1.05f, 1.0f};
  for (int t = act == Action::e ? 1 : 4; t <= 4; ++t) {
    float F = kFactors[t - 1];
    // The capacities are set before the message that shows them.
    m.MMNZ = clamp_capacity(truncated_product(N1, F));
    m.MMNZ1 = clamp_capacity(truncated_product(N2, F));
    if (!say("ALLMNZ. Trying MMNZ=%i, MMNZ1=%i", " ", m.MMNZ, m.MMNZ1, ERRMES)) return;
    int32_t st = request_store(N1, N2, F);
    if (st != 0) {
      if (t == 4) {
        report_alloc_failure(st, "ALLMNZ", ERRMES);
        return;
      }
      release_all(m.EQROW, m.EQCOL, m.EQCOEF);
      if (!say("(ALLMNZ - TRY %i did not work)", " ", t, 0, ERRMES)) return;
      continue;
    }
    if (t < 4) {
      st = release_all(m.EQROW, m.EQCOL, m.EQCOEF);
      if (st != 0) {
        report_free_failure(st, "ALLMNZ", ERRMES);
        return;
      }
      F = (F + 1.0f) / 2.0f;
      m.MMNZ = clamp_capacity(truncated_product(N1, F));
      m.MMNZ1 = clamp_capacity(truncated_product(N2, F));
      if (!say("ALLMNZ. Trying (to be used) MMNZ=%i, MMNZ1=%i", " ", m.MMNZ, m.MMNZ1, ERRMES))
        return;
      st = request_store(N1, N2, F);
      if (st != 0) {
        WQTO("\\n ** Reallocatino failed.", ERRMES);
        if (is_error(ERRMES)) {
          PERET("ALLMNZ");
          return;
        }
        report_alloc_failure(st, "ALLMNZ", ERRMES);
        return;
      }
    }
    break;
  }
  if (act != Action::p) {
    if (!say("(Reallocated MMNZ=%i, MMNZ1=%i)", " ", m.MMNZ, m.MMNZ1, ERRMES)) return;
  }
  m.MMNZ48 = std::min(m.MMNZ, m.MMNZ1);
}

namespace {

// Writes entries first..last of the store to the work file, one record each.
bool write_entries(int32_t IUNIT, int32_t first, int32_t last, std::string& ERRMES) {
  Kmmnz& m = KMMNZ;
  for (int32_t i = first; i <= last; ++i) {
    int st = host::write_record(IUNIT, {{&m.EQCOEF(i), 4}, {&m.EQROW(i), 4}, {&m.EQCOL(i), 4}});
    if (st != 0) {
      WQWERR(IUNIT, st, ERRMES);
      PERETM("KMCMNZ", ERRMES);
      return false;
    }
  }
  return true;
}

// Reads entries 1..n of the store from the work file.
bool read_entries(int32_t IUNIT, int32_t n, std::string& ERRMES) {
  Kmmnz& m = KMMNZ;
  if (n > std::min(m.MMNZ48, static_cast<int32_t>(m.EQROW.extent()))) {
    internal_error("KMCMNZ", "E-Store too small for its entries", ERRMES);
    return false;
  }
  for (int32_t i = 1; i <= n; ++i) {
    int st = host::read_record(IUNIT, {{&m.EQCOEF(i), 4}, {&m.EQROW(i), 4}, {&m.EQCOL(i), 4}});
    if (st != 0) {
      read_failed(IUNIT, st, ERRMES);
      PERETM("KMCMNZ", ERRMES);
      return false;
    }
  }
  return true;
}

// The memory report of debug option 95.
bool report_memory(bool wanted, std::string_view when, std::string& ERRMES) {
  if (!wanted) return true;
  float amb = 0;
  WQHMEM(when, amb, ERRMES);
  if (!is_error(ERRMES)) return true;
  PERET("KMCMNZ");
  return false;
}

bool rewind(int32_t IUNIT, std::string& ERRMES) {
  WQREW(IUNIT, ERRMES);
  if (!is_error(ERRMES)) return true;
  PERET("KMCMNZ");
  return false;
}

}  // namespace

void KMCMNZ(int32_t FLAG, int32_t NEXTRA, int32_t IUNIT, int32_t NDBG, const int32_t* DBGOPT,
            std::string& ERRMES) {
  Kmmnz& m = KMMNZ;
  const bool debug = NDBG >= 95 && DBGOPT != nullptr && DBGOPT[94] != 0;
  const int64_t room = 2 * static_cast<int64_t>(m.EQNZ) + NEXTRA;
  if (FLAG != 0 && room > std::numeric_limits<int32_t>::max()) {
    // Room beyond what a capacity can hold: as if the memory could not be had.
    report_alloc_failure(kAllocNoMemory, "KMCMNZ", ERRMES);
    return;
  }
  const int32_t want = static_cast<int32_t>(room);
  if (m.EQNZ > m.MMNZ) {
    // The entries that did not fit are on the work file up to its present
    // position; the entries held follow them.
    if (!write_entries(IUNIT, 1, m.MMNZ, ERRMES)) return;
    if (!rewind(IUNIT, ERRMES)) return;
    if (!report_memory(debug, "before reallocation in KMCMNZ", ERRMES)) return;
    if (FLAG == 0) {
      ALLMNZ("d", m.EQNZ, m.EQNZ, ERRMES);
    } else {
      ALLMNZ("e", want, want, ERRMES);
    }
    if (is_error(ERRMES)) {
      PERET("KMCMNZ");
      return;
    }
    if (!report_memory(debug, "after reallocation in KMCMNZ", ERRMES)) return;
    if (!read_entries(IUNIT, m.EQNZ, ERRMES)) return;
    return;
  }
  if (FLAG == 0 || std::min(m.MMNZ, m.MMNZ1) >= room) return;
  if (!rewind(IUNIT, ERRMES)) return;
  if (!write_entries(IUNIT, 1, m.EQNZ, ERRMES)) return;
  if (!report_memory(debug, "before reallocation in KMCMNZ", ERRMES)) return;
  ALLMNZ("e", want, want, ERRMES);
  if (is_error(ERRMES)) {
    PERET("KMCMNZ");
    return;
  }
  if (!report_memory(debug, "after reallocation in KMCMNZ", ERRMES)) return;
  if (!rewind(IUNIT, ERRMES)) return;
  read_entries(IUNIT, m.EQNZ, ERRMES);
}

}  // namespace novek
