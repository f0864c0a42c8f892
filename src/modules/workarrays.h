// The scratch work arrays: a user allocates one at the size it needs, works
// in it and frees it before it returns. The allocate routines refuse an array
// that is already allocated; the free routines one that is not. A size of 0
// or less gives an allocated, empty array. The size variable holds the last
// size asked for, also after a free.
#pragma once

#include <cstdint>
#include <string>

#include "modules/alloc.h"

namespace novek {

inline constexpr size_t kCworkLength = 1024;  // characters of a CWORK element

struct Wqrwk {
  int32_t DRWORK = 0;
  Store<float> RWORK;
};
struct Wqiwk {
  int32_t DIWORK = 0;
  Store<int32_t> IWORK;
};
struct Wqcwk {
  int32_t DCWORK = 0;
  Store<std::string> CWORK;  // texts of 1024 characters
};

extern Wqrwk WQRWK;
extern Wqiwk WQIWK;
extern Wqcwk WQCWK;

void WQARW(int32_t N, std::string& ERRMES);
void WQDRW(std::string& ERRMES);
void WQAIW(int32_t N, std::string& ERRMES);
void WQDIW(std::string& ERRMES);
void WQACW(int32_t N, std::string& ERRMES);
void WQDCW(std::string& ERRMES);

// Reports that a routine this program does not contain was reached: the
// message, "E-Routine should not be called", the internal-error banner and
// the first trace line. NAME is shown without its trailing blanks.
void WQNCAL(std::string_view NAME, std::string& ERRMES);

}  // namespace novek
