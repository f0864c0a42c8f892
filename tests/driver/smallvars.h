// The small model of the driver's closure and solve tests: four condensed
// variables p(REG) 3, q(COM,REG) 6, a 1, t(COM) 2 in the model tables and
// the run's start, and the binary work files those tests open.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "driver/startup.h"
#include "files/openseq.h"
#include "files/units.h"
#include "modeltables/tables.h"
#include "runctl/text.h"

namespace novek::driver {

inline std::string name15(const char* n) { return fixed(n, 15); }

// A new unformatted sequential file NAME on a fresh unit.
inline int32_t open_new(const std::string& name) {
  std::string e;
  int32_t unit = 0, opened = 0, reclout = 0;
  WQUNIT("new", unit, e);
  OPSEQ2(unit, name, "new", "unformatted", 0, reclout, opened, 1, e);
  EXPECT_EQ(opened, 1) << name;
  return unit;
}

// Fresh model tables holding the four variables (all condensed, all
// percentage changes) and their names and sizes in the run's start S.
inline void set_four_variables(Start& S) {
  ModelTables& T = model_tables();
  T = ModelTables{};
  T.NUMVC = 4;
  T.VCST = "cccc";
  T.VNIN = {1, 2, 0, 1};
  T.VSTN = {1, 2, 1, 2};
  T.VCNM = {name15("p"), name15("q"), name15("a"), name15("t")};
  T.VCLB = std::vector<std::string>(4, std::string(80, ' '));
  T.CVTP = "pppp";
  S.CVNM = T.VCNM;
  S.CVSZ = {3, 6, 1, 2};
  S.VCSZ = S.CVSZ;
}

}  // namespace novek::driver
