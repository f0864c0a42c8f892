// Shared frame of the model-table tests: a started run in a fresh
// temporary directory, the tiny model's files and the tables read from them.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "files/headerarray/hatest.h"
#include "modeltables/axtable.h"
#include "modules/stores.h"
#include "support/fixture.h"

namespace novek::mttest {

using hatest::Capture;
using hatest::is_err;
using hatest::trim;

class ModelTest : public hatest::HaTest {
 protected:
  // Writes the model's Table file, opens it and prepares the tables.
  int32_t open_axt(const fixture::Model& m, const fixture::Options& o = {}) {
    fixture::write_axt(file("model.axt"), m, o);
    fixture::prepare_tables(m, T);
    return fixture::open_binary(file("model.axt"), false);
  }
  ModelTables T;
};

}  // namespace novek::mttest
