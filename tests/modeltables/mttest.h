// Shared frame of the model-table tests: a started run in a fresh
// temporary directory, the tiny model's files and the tables read from them.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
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
  // Replaces the statement table with the given statements.
  void set_statements(const std::vector<fixture::Stmt>& st) {
    Rxinc5& m = RXINC5;
    m.NUMIG = static_cast<int32_t>(st.size());
    int32_t p = 0;
    for (size_t i = 0; i < st.size(); ++i) {
      m.IGTP(static_cast<int64_t>(i + 1)) = st[i].kind;
      m.NCSRIG(static_cast<int64_t>(i + 1)) = static_cast<int32_t>(st[i].list.size());
      for (int32_t c : st[i].list) m.CSRIG(++p) = c;
    }
    T.NCSRI = p;
  }
  // Reads both groups of tables of the Table file made from M (the
  // equations' tables with DOEQ), the terminal output into OUT; the file
  // is closed and removed after. The error text.
  std::string read_both(const fixture::Model& m, std::string& out, const fixture::Options& o = {},
                        bool doeq = true) {
    const int32_t u = open_axt(m, o);
    std::string e;
    {
      Capture cap;
      KMRXT1(u, "km", T, e);
      if (!is_err(e)) KMRXT2(u, "km", doeq, true, T, e);
      out = cap.text();
    }
    fixture::close_unit(u);
    std::filesystem::remove(file("model.axt"));
    return e;
  }
  // Reads the tiny model's tables (statement flags need them).
  void read_tables(const fixture::Model& m) {
    axt = open_axt(m);
    std::string e;
    Capture cap;
    KMRXT1(axt, "km", T, e);
    if (!is_err(e)) KMRXT2(axt, "km", true, true, T, e);
    ASSERT_EQ(e, "") << cap.text();
  }
  ModelTables T;
  int32_t axt = 0;
};

}  // namespace novek::mttest
