/*
 * Defines the global stores of the run and the routines that allocate, replace and grow them.
 * Routines with an action letter go through open_action, which releases the old arrays where the
 * letter asks for it; then they record the new capacity, request the arrays and let close_request
 * report a failure. The routines without a letter only request. KMINCP sits on top of ALLEL,
 * ALLRCM, ALLICM and ALLSSM: it saves the contents in a temporary store, lets one of them replace
 * the array, and copies the contents back.
 */
#include "modules/stores.h"

#include <algorithm>

#include "modules/report.h"
#include "runctl/errors.h"
#include "runctl/messages.h"
#include "runctl/text.h"

namespace novek {

// These objects are the state shared by the allocation routines; simarrays.cpp fills further
// arrays of the same RXINC5.
Wqcm WQCM;
Rxinc3 RXINC3;
Rxinc4 RXINC4;
Rxinc5 RXINC5;
Rxinc6 RXINC6;
Rxinc7 RXINC7;
Rxinc8 RXINC8;

namespace {

// A store of one array with an action letter: the frame of ALLEL, ALLRCM,
// ALLICM, ALLUCM, ALLSSM and ALLCOW.
template <class T>
void one_array_store(std::string_view ACTION, std::string_view accepted, std::string_view routine,
                     int32_t N, int32_t& capacity, Store<T>& s, const T& fill,
                     std::string& ERRMES) {
  // Matters only for "?". With an extent of 100, a request for 40 keeps the store and returns with
  // the capacity variable unchanged, while a request for 150 releases it and goes on to allocate.
  bool big_enough = s.allocated() && s.extent() >= N;
  if (!open_action(ACTION, accepted, routine, s.allocated(), big_enough,
                   [&] { return release_all(s); }, ERRMES))
    return;
  capacity = N;
  close_request(allocate_all(Piece<T>{&s, N, fill}), routine, ERRMES);
}

int64_t times9(int32_t n) { return n < 1 ? 0 : static_cast<int64_t>(n) * 9; }

}  // namespace

void WQALCM(std::string_view ACTION, int32_t NSTAT, int32_t NCHAR, std::string& ERRMES) {
  Wqcm& m = WQCM;
  // The two false arguments are read only in the "?" case, which the accepted letters "dp" do not
  // include. ALLST and ALLSS pass them for the same reason.
  if (!open_action(ACTION, "dp", "WQALCM", false, false,
                   [&] { return release_all(m.CMST, m.CMEN, m.CMCH); }, ERRMES))
    return;
  m.MMCM = NSTAT;
  m.MMCMCH = NCHAR;
  close_request(allocate_all(Piece<int32_t>{&m.CMST, NSTAT}, Piece<int32_t>{&m.CMEN, NSTAT},
                             Piece<char>{&m.CMCH, NCHAR, ' '}),
                "WQALCM", ERRMES);
}

void ALLEL(std::string_view ACTION, int32_t N, std::string& ERRMES) {
  one_array_store(ACTION, "dp", "ALLEL", N, RXINC3.MMEL, RXINC3.STEL, blanks(12), ERRMES);
}

void ALLRCM(std::string_view ACTION, int32_t N, std::string& ERRMES) {
  one_array_store(ACTION, "d?p", "ALLRCM", N, RXINC4.DRCMEM, RXINC4.RCMEM, 0.0f, ERRMES);
}

void ALLICM(std::string_view ACTION, int32_t N, std::string& ERRMES) {
  one_array_store(ACTION, "d?p", "ALLICM", N, RXINC4.DICMEM, RXINC4.ICMEM, int32_t{0}, ERRMES);
}

void ALLUCM(std::string_view ACTION, int32_t N, std::string& ERRMES) {
  one_array_store(ACTION, "d?p", "ALLUCM", N, RXINC7.DUCMEM, RXINC7.UCMEM, 0.0f, ERRMES);
}

void ALLSSM(std::string_view ACTION, int32_t N, std::string& ERRMES) {
  one_array_store(ACTION, "dp", "ALLSSM", N, RXINC6.DSSMP, RXINC6.SSMP, int32_t{0}, ERRMES);
}

void ALLCOW(std::string_view ACTION, int32_t N, std::string& ERRMES) {
  one_array_store(ACTION, "dp", "ALLCOW", N, RXINC8.DRCOW, RXINC8.RCOW, 0.0f, ERRMES);
}

void ALLST(std::string_view ACTION, int32_t N, std::string& ERRMES) {
  Rxinc5& m = RXINC5;
  if (!open_action(ACTION, "dp", "ALLST", false, false,
                   [&] {
                     return release_all(m.STNM, m.STLB, m.STTP, m.STELST, m.STISTM, m.STELHD,
                                        m.STELFN, m.SSZ, m.SZUB, m.STIST, m.ELAD, m.STISCN,
                                        m.STIECN, m.STISIN, m.STIEIN);
                   },
                   ERRMES))
    return;
  m.MMNST = N;
  using S = std::string;
  using I = int32_t;
  close_request(
      allocate_all(Piece<S>{&m.STNM, N, blanks(12)}, Piece<S>{&m.STLB, N, blanks(80)},
                   Piece<char>{&m.STTP, N, ' '}, Piece<char>{&m.STELST, N, ' '},
                   Piece<S>{&m.STISTM, N, blanks(6)}, Piece<S>{&m.STELHD, N, blanks(4)},
                   Piece<I>{&m.STELFN, N}, Piece<I>{&m.SSZ, N}, Piece<I>{&m.SZUB, N},
                   Piece<I>{&m.STIST, N}, Piece<I>{&m.ELAD, N}, Piece<I>{&m.STISCN, N},
                   Piece<I>{&m.STIECN, N}, Piece<I>{&m.STISIN, N}, Piece<I>{&m.STIEIN, N}),
      "ALLST", ERRMES);
}

void ALLSS(std::string_view ACTION, int32_t N, std::string& ERRMES) {
  Rxinc5& m = RXINC5;
  if (!open_action(ACTION, "dp", "ALLSS", false, false,
                   [&] {
                     return release_all(m.SSLTSN, m.SSBGSN, m.SSMPST, m.SSIOS, m.SSENFN,
                                        m.SSENHD);
                   },
                   ERRMES))
    return;
  m.MMNSS = N;
  using I = int32_t;
  // SSMPST has one entry more than there are subsets, hence the separate 64-bit count; a negative
  // N gives 0.
  int64_t n1 = N < 0 ? 0 : static_cast<int64_t>(N) + 1;
  if (!close_request(allocate_all(Piece<I>{&m.SSLTSN, N}, Piece<I>{&m.SSBGSN, N},
                                  Piece<I>{&m.SSMPST, n1}, Piece<I>{&m.SSIOS, N},
                                  Piece<I>{&m.SSENFN, N},
                                  Piece<std::string>{&m.SSENHD, N, blanks(4)}),
                     "ALLSS", ERRMES))
    return;
  // Runs only after a successful request, since it indexes the new arrays. Entry N + 1 of SSMPST
  // lies outside the loop and keeps the value it got from the allocation.
  for (int32_t i = 1; i <= N; ++i) {
    m.SSIOS(i) = kSubsetUnset;
    m.SSMPST(i) = kSubsetUnset;
  }
}

void ALLFL(int32_t N, std::string& ERRMES) {
  Rxinc5& m = RXINC5;
  m.MMNFL = N;
  using S = std::string;
  // AFN and AFS hold nine entries for each logical file, so N = 20 requests 180 of each; times9
  // multiplies in 64 bits to keep a large N from overflowing.
  close_request(
      allocate_all(Piece<S>{&m.AFN, times9(N), blanks(128)}, Piece<char>{&m.AFS, times9(N), ' '},
                   Piece<S>{&m.FLTYP, N, blanks(3)}, Piece<char>{&m.FLFM, N, ' '},
                   Piece<char>{&m.FLUDST, N, ' '}, Piece<char>{&m.FLSTAT, N, ' '},
                   Piece<char>{&m.FLSPSP, N, ' '}, Piece<S>{&m.FLLNAM, N, blanks(20)},
                   Piece<S>{&m.FLANAM, N, blanks(40)}, Piece<S>{&m.FLTOO, N, blanks(3)},
                   Piece<int32_t>{&m.FLRLS, N}, Piece<int32_t>{&m.FLSM, N},
                   Piece<S>{&m.FLUDH1, N, blanks(4)}),
      "ALLFL", ERRMES);
}

void ALLWR(int32_t N, std::string& ERRMES) {
  Rxinc5& m = RXINC5;
  m.MMNWR = N;
  close_request(
      allocate_all(Piece<std::string>{&m.WRHD, N, blanks(4)}, Piece<int32_t>{&m.WRFLN, N}),
      "ALLWR", ERRMES);
}

void ALLTR(int32_t N, std::string& ERRMES) {
  Rxinc5& m = RXINC5;
  m.MMNTR = N;
  close_request(allocate_all(Piece<std::string>{&m.TRHD, N, blanks(4)},
                             Piece<int32_t>{&m.TRFLN1, N}, Piece<int32_t>{&m.TRFLN2, N}),
                "ALLTR", ERRMES);
}

void ALLIG(int32_t N, std::string& ERRMES) {
  Rxinc5& m = RXINC5;
  m.MMNIG = N;
  close_request(allocate_all(Piece<int32_t>{&m.NCSRIG, N}, Piece<std::string>{&m.IGTP, N, blanks(2)},
                             Piece<char>{&m.DOIG, N, ' '}),
                "ALLIG", ERRMES);
}

void ALLRIG(int32_t N, std::string& ERRMES) {
  Rxinc5& m = RXINC5;
  m.DCSRIG = N;
  close_request(allocate_all(Piece<int32_t>{&m.CSRIG, N}), "ALLRIG", ERRMES);
}

namespace {

// The growth of one store keeping its contents (KMINCP steps 4 to 7).
template <class T>
void grow(int32_t NEED, int32_t OLD, Store<T>& s, int32_t& capacity,
          void (*allocate)(std::string_view, int32_t, std::string&), const T& fill,
          std::string& ERRMES) {
  // Holds the old contents while the store is replaced, because the "d" request below frees them.
  // Both copies of the contents exist for a while, so growing needs memory for the old and the new
  // size together.
  Store<T> temp;
  if (!close_request(allocate_all(Piece<T>{&temp, OLD, fill}), "KMINCP", ERRMES)) return;
  // Limits the copy to what the store really holds, should its extent be smaller than OLD.
  int64_t keep = std::min<int64_t>(OLD, s.extent());
  std::copy_n(s.v.begin(), keep, temp.v.begin());
  // Growing by half keeps repeated small increases from reallocating each time. OLD = 100 with
  // NEED = 120 gives 150, and with NEED = 400 gives 400. OLD = 1 gives 1 by the integer division,
  // so NEED = 2 decides. The product is formed in 64 bits and capped at INT32_MAX.
  int32_t grown = static_cast<int32_t>(std::min<int64_t>(
      INT32_MAX, std::max<int64_t>(NEED, static_cast<int64_t>(OLD) * 3 / 2)));
  allocate("d", grown, ERRMES);
  // The allocation routine returns no status, so its failure is seen through ERRMES. A successful
  // call does not clear ERRMES, so an error already there on entry would be taken for a failure
  // here. On this path the old contents are not put back, and the capacity variable already holds
  // the new size.
  if (is_error(ERRMES)) {
    PERET("KMINCP");
    return;
  }
  std::copy_n(temp.v.begin(), keep, s.v.begin());
  capacity = grown;
  // By now the store is grown and filled; a failed release is reported but does not undo the
  // growth.
  int32_t st = release_all(temp);
  if (st != 0) report_free_failure(st, "KMINCP", ERRMES);
}

}  // namespace

void KMINCP(int32_t NEED, int32_t CURVAL, std::string_view DNAME, std::string& ERRMES) {
  // Comes before the name is looked at, so a call that needs no growth returns quietly even with
  // an unknown DNAME.
  if (NEED <= CURVAL) return;
  std::string_view name = trim_right(DNAME);
  int32_t* capacity = nullptr;
  std::string_view curval_error;
  if (name == "MMEL") {
    capacity = &RXINC3.MMEL;
    curval_error = "E-curval/MMEL problem";
  } else if (name == "DRCMEM") {
    capacity = &RXINC4.DRCMEM;
    curval_error = "E-curval/DRCMEM problem";
  } else if (name == "DICMEM") {
    capacity = &RXINC4.DICMEM;
    curval_error = "E-curval/DICMEM problem";
  } else if (name == "DSSMP") {
    capacity = &RXINC6.DSSMP;
    curval_error = "E-curval/DSSMP problem";
  } else {
    internal_error("KMINCP", "E-Unexpected DNAME '" + std::string(name) + "'", ERRMES);
    return;
  }
  // The caller's copy of the capacity must be current, because it becomes the number of entries
  // saved and the base of the new size. The check comes before anything is allocated or freed, so
  // a mismatch leaves the store as it was.
  if (CURVAL != *capacity) {
    internal_error("KMINCP", curval_error, ERRMES);
    return;
  }
  // Unknown names have already returned, so the last branch can only be DSSMP.
  if (name == "MMEL") {
    grow(NEED, CURVAL, RXINC3.STEL, RXINC3.MMEL, ALLEL, blanks(12), ERRMES);
  } else if (name == "DRCMEM") {
    grow(NEED, CURVAL, RXINC4.RCMEM, RXINC4.DRCMEM, ALLRCM, 0.0f, ERRMES);
  } else if (name == "DICMEM") {
    grow(NEED, CURVAL, RXINC4.ICMEM, RXINC4.DICMEM, ALLICM, int32_t{0}, ERRMES);
  } else {
    grow(NEED, CURVAL, RXINC6.SSMP, RXINC6.DSSMP, ALLSSM, int32_t{0}, ERRMES);
  }
}

}  // namespace novek
