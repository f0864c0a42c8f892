// A small set table: COM (3 named elements), REG (4 named elements) and
// IND (3 elements without names).
#pragma once

#include <string>
#include <vector>

#include "textdata/types.h"

namespace novek::tdtest {

struct SmallSets {
  std::vector<std::string> names{"COM", "REG", "IND"};
  std::vector<int32_t> elad{1, 4, 0};
  std::vector<int32_t> size{3, 4, 3};
  std::vector<std::string> elems{"food        ", "mnfcs       ", "svces       ",
                                 "usa         ", "eu          ", "asia        ",
                                 "row         "};
  SetTables t;
  SmallSets() {
    t.MMNST = 3;
    t.STNM = &names;
    t.STELST = "kkn";
    t.ELAD = &elad;
    t.MMEL = static_cast<int32_t>(elems.size());
    t.STEL = &elems;
    t.SSZ = &size;
  }
  SmallSets(const SmallSets&) = delete;
};

}  // namespace novek::tdtest
