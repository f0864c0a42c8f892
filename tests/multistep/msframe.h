// Shared frame of the multi-step tests: a started run (terminal only) in a
// fresh directory, a small set table whose elements are named for one set
// and numbered for the other, and counting of lines in captured output.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "cmdfile/runkinds.h"
#include "files/headerarray/hatest.h"
#include "modules/alloc.h"

namespace novek::mstest {

using hatest::Capture;
using hatest::is_err;

// Sets: 1 "REG" (3, named r1 r2 r3), 2 "COM" (2 elements, by number only),
// 3 "BIG" (size 2 of an upper bound of 3, named b1 b2 b3).
struct SetTables {
  int32_t MMNST = 3, MMEL = 6;
  Store<int32_t> SSZ, SZUB, ELAD;
  Store<char> STELST;
  Store<std::string> STNM, STEL;
  SetTables() {
    SSZ.take(3);
    SZUB.take(3);
    ELAD.take(3);
    STELST.take(3);
    STNM.take(3);
    STEL.take(6);
    SSZ(1) = 3, SSZ(2) = 2, SSZ(3) = 2;
    SZUB(1) = 3, SZUB(2) = 2, SZUB(3) = 3;
    ELAD(1) = 1, ELAD(2) = 0, ELAD(3) = 4;
    STELST(1) = 'k', STELST(2) = 'n', STELST(3) = 'k';
    STNM(1) = "REG         ", STNM(2) = "COM         ", STNM(3) = "BIG         ";
    const char* el[6] = {"r1", "r2", "r3", "b1", "b2", "b3"};
    for (int k = 0; k < 6; ++k) STEL(k + 1) = std::string(el[k]) + std::string(12 - std::string(el[k]).size(), ' ');
  }
};

inline int count_of(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + what.size())) ++n;
  return n;
}

class MsTest : public hatest::HaTest {
 protected:
  void SetUp() override {
    hatest::HaTest::SetUp();
    KMIRWA();
  }
  void TearDown() override {
    KMIRWA();
    hatest::HaTest::TearDown();
  }
  SetTables T;
  std::vector<int32_t> debug = std::vector<int32_t>(100, 0);
};

}  // namespace novek::mstest
