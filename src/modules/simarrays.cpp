/*
 * Sizes the simulation arrays held in the global RXINC5, one routine for each group of arrays. A
 * routine first stores the requested size, then passes its pieces to allocate_all and the
 * resulting status to close_request, which leaves ERRMES untouched on success. ALLBNC, ALLMNR and
 * ALLMNC also copy NSUBTO into the shared MMSBT, so NSUBTO must be set before they run and keep
 * its value from one to the next.
 */
#include "modules/simarrays.h"

#include "modules/report.h"
#include "modules/stores.h"

namespace novek {

namespace {

using F = float;
using I = int32_t;
using C = char;

// Elements of an array of n x k entries, 64-bit; 0 when n is below 1.
int64_t times(int32_t n, int64_t k) { return n < 1 || k < 1 ? 0 : static_cast<int64_t>(n) * k; }

}  // namespace

void ALLSH(int32_t N, std::string& ERRMES) {
  Rxinc5& m = RXINC5;
  m.MMSHK = N;
  close_request(allocate_all(Piece<F>{&m.SHOCK, N}), "ALLSH", ERRMES);
}

void ALLMLI(int32_t N, std::string& ERRMES) {
  Rxinc5& m = RXINC5;
  m.MMLIST = N;
  close_request(allocate_all(Piece<I>{&m.EXLST, N}, Piece<I>{&m.ENDLST, N},
                             Piece<I>{&m.SHLST, N}, Piece<I>{&m.CNDLST, N},
                             Piece<I>{&m.SLXLST, N}, Piece<I>{&m.SBLIST, N}),
                "ALLMLI", ERRMES);
}

void ALLRUX(int32_t N, std::string& ERRMES) {
  Rxinc5& m = RXINC5;
  m.DRUX = N;
  close_request(allocate_all(Piece<F>{&m.RUX, N}), "ALLRUX", ERRMES);
}

void ALLIUX(int32_t N, std::string& ERRMES) {
  Rxinc5& m = RXINC5;
  m.DIUX = N;
  close_request(allocate_all(Piece<I>{&m.IUX, N}), "ALLIUX", ERRMES);
}

void ALLMCO(int32_t N, std::string& ERRMES) {
  Rxinc5& m = RXINC5;
  m.MCO = N;
  // A failure here returns before the second request: MMCOMP keeps its former value, and ERRMES
  // reports this failure alone.
  if (!close_request(allocate_all(Piece<F>{&m.ENT, N}, Piece<I>{&m.ICN, N}, Piece<I>{&m.ADR, N},
                                  Piece<I>{&m.LRW, N}),
                     "ALLMCO", ERRMES))
    return;
  m.MMCOMP = N;
  close_request(allocate_all(Piece<I>{&m.CMPWK1, N}, Piece<I>{&m.CMPWK2, N}), "ALLMCO", ERRMES);
}

void ALLBNC(int32_t N, std::string& ERRMES) {
  Rxinc5& m = RXINC5;
  m.MBNCOL = N;
  m.MMSBT = m.NSUBTO;
  // One layer for the total and one for each subtotal. With NSUBTO = 2 and N = 100 there are 3
  // layers, so LSTSOL gets 300 entries and MSTSOL, with three planes, 900.
  int64_t layers = static_cast<int64_t>(m.MMSBT) + 1;
  close_request(
      allocate_all(Piece<F>{&m.FULSOL, N}, Piece<F>{&m.ENDSOL, N}, Piece<F>{&m.PNDSOL, N},
                   Piece<F>{&m.EXTSOL, N}, Piece<F>{&m.MSTSOL, times(N, layers * 3)},
                   Piece<F>{&m.LSTSOL, times(N, layers)}, Piece<F>{&m.LEVRES, times(N, 3)},
                   Piece<C>{&m.LEVOK, N, ' '}, Piece<I>{&m.CMPWK3, N}, Piece<F>{&m.MVMAXP, N},
                   Piece<F>{&m.MVMAXC, N}, Piece<F>{&m.MVMEAP, N}, Piece<F>{&m.MVMEAC, N},
                   Piece<F>{&m.MVSINT, N}, Piece<C>{&m.MVXTPC, N, ' '},
                   Piece<C>{&m.BIGSET, N, ' '}, Piece<C>{&m.SUBSET, N, ' '}),
      "ALLBNC", ERRMES);
}

void ALLMNR(int32_t N, std::string& ERRMES) {
  Rxinc5& m = RXINC5;
  m.MMNROW = N;
  m.MMSBT = m.NSUBTO;
  int64_t layers = static_cast<int64_t>(m.MMSBT) + 1;
  // ROWPTR has one entry more than there are rows, so N = 0 still requests one entry; a negative N
  // requests none.
  int64_t n1 = N < 0 ? 0 : static_cast<int64_t>(N) + 1;
  if (!close_request(
          allocate_all(Piece<I>{&m.ROWPTR, n1}, Piece<F>{&m.RSCAL, N}, Piece<F>{&m.CSCAL, N},
                       Piece<F>{&m.CUMCOL, times(N, layers)}, Piece<F>{&m.ITREFY, N},
                       Piece<F>{&m.ITREFR, N}, Piece<F>{&m.RHS, N}, Piece<F>{&m.ITRFAR, N},
                       Piece<double>{&m.ITRFDR, N}, Piece<I>{&m.IWW, times(N, 9)}),
          "ALLMNR", ERRMES))
    return;
  // Worked out in 64 bits because the result can pass the int32_t range: N = 214748364 gives
  // exactly 2147483647 and is accepted, while N = 214748365 gives 2147483657 and takes the failure
  // branch. The row arrays requested above stay allocated in that case.
  int64_t keep = 10 * static_cast<int64_t>(N) + 7;
  if (keep > INT32_MAX) {
    // The pivot record could not be indexed: as if the memory could not be had.
    m.DKEEP1 = INT32_MAX;
    close_request(kAllocNoMemory, "ALLMNR", ERRMES);
    return;
  }
  m.DKEEP1 = static_cast<int32_t>(keep);
  close_request(allocate_all(Piece<I>{&m.IKEEP1, m.DKEEP1}), "ALLMNR", ERRMES);
}

void ALLMNC(int32_t N, std::string& ERRMES) {
  Rxinc5& m = RXINC5;
  m.MMNCOL = N;
  m.MMSBT = m.NSUBTO;
  int64_t layers = static_cast<int64_t>(m.MMSBT) + 1;
  // COLPTR follows the same rule as ROWPTR in ALLMNR: N + 1 entries, or none for a negative N.
  int64_t n1 = N < 0 ? 0 : static_cast<int64_t>(N) + 1;
  close_request(
      allocate_all(Piece<I>{&m.COLPTR, n1}, Piece<C>{&m.ENV, N, ' '}, Piece<F>{&m.XSHOCK, N},
                   Piece<F>{&m.XSHOC2, N}, Piece<F>{&m.XSHOC3, N}, Piece<I>{&m.LHSMAP, N},
                   Piece<C>{&m.SHENV, times(N, layers), ' '}, Piece<C>{&m.BGSET1, N, ' '},
                   Piece<C>{&m.SBSET1, N, ' '}),
      "ALLMNC", ERRMES);
}

void ALLSRW(int32_t N, std::string& ERRMES) {
  Rxinc5& m = RXINC5;
  m.DSIMRW = N;
  close_request(allocate_all(Piece<F>{&m.SIMRW, N}), "ALLSRW", ERRMES);
}

void ALLLVA(int32_t N, std::string& ERRMES) {
  Rxinc5& m = RXINC5;
  m.MMLVAL = N;
  close_request(allocate_all(Piece<F>{&m.PRELEV, N}, Piece<F>{&m.PSTLEV, N}), "ALLLVA", ERRMES);
}

}  // namespace novek
