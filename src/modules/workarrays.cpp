/*
 * Allocates and frees three global scratch arrays, one real, one integer and one text, through two
 * shared templates. Users take turns with each array, so an allocation must be paired with its
 * free before the next user asks for it.
 */
#include "modules/workarrays.h"

#include "modules/report.h"
#include "runctl/errors.h"
#include "runctl/messages.h"
#include "runctl/text.h"

namespace novek {

Wqrwk WQRWK;
Wqiwk WQIWK;
Wqcwk WQCWK;

namespace {

template <class T>
void allocate_work(std::string_view routine, int32_t N, int32_t& size, Store<T>& s,
                   const T& fill, std::string& ERRMES) {
  const int32_t n = N;  // N may be the size variable itself
  size = n;
  close_request(allocate_all(Piece<T>{&s, n, fill}), routine, ERRMES);
}

template <class T>
void free_work(std::string_view routine, Store<T>& s, std::string& ERRMES) {
  // The size variable is not reset, so it cannot tell whether the array is allocated.
  int32_t st = release_all(s);
  if (st != 0) report_free_failure(st, routine, ERRMES);
}

}  // namespace

void WQARW(int32_t N, std::string& ERRMES) {
  allocate_work("WQARW ", N, WQRWK.DRWORK, WQRWK.RWORK, 0.0f, ERRMES);
}
void WQDRW(std::string& ERRMES) { free_work("WQDRW ", WQRWK.RWORK, ERRMES); }

void WQAIW(int32_t N, std::string& ERRMES) {
  allocate_work("WQAIW ", N, WQIWK.DIWORK, WQIWK.IWORK, int32_t{0}, ERRMES);
}
void WQDIW(std::string& ERRMES) { free_work("WQDIW ", WQIWK.IWORK, ERRMES); }

void WQACW(int32_t N, std::string& ERRMES) {
  // Each element starts as 1024 blanks, so N = 1000 already fills 1,024,000 characters.
  allocate_work("WQACW ", N, WQCWK.DCWORK, WQCWK.CWORK, blanks(kCworkLength), ERRMES);
}
void WQDCW(std::string& ERRMES) { free_work("WQDCW ", WQCWK.CWORK, ERRMES); }

void WQNCAL(std::string_view NAME, std::string& ERRMES) {
  WQTO1("\\n Subroutine '%t' should not be called in this setting.", NAME, 0, ERRMES);
  // Replaces whatever WQTO1 left in ERRMES, and must precede PERETM, which receives it.
  ERRMES = "E-Routine should not be called";
  WQPGER(0);
  PERETM("WQNCAL", ERRMES);
}

}  // namespace novek
