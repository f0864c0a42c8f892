// The fixture of the backsolve and update tests: the set sizes, subset maps
// and coefficient values of the formula tests, every variable allocated and
// filled with the values of number n + 400 (so that no variable equals a
// coefficient), as backsolves.py assumes.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "generated/arglists.h"
#include "generated/formulas/fixture.h"
#include "storage/model.h"

namespace novek::bstest {

using fmtest::bits;
using fmtest::data_value;

// Fills variable array n with the data values of number n + 400.
inline void fill_variable(int32_t n) {
  if (variable_shape(n).form == Form::scalar) {
    NOVEK.VS[static_cast<size_t>(n)] = data_value(n + 400, {});
    return;
  }
  RealArray& a = NOVEK.V[static_cast<size_t>(n)];
  if (!a.allocated()) return;
  std::vector<int64_t> idx(static_cast<size_t>(a.rank), 1);
  for (int64_t k = 0; k < a.count(); ++k) {
    int64_t r = k;
    for (int d = 0; d < a.rank; ++d) {
      idx[static_cast<size_t>(d)] = r % a.ext[d] + 1;
      r /= a.ext[d];
    }
    a.v[static_cast<size_t>(k)] = data_value(n + 400, idx);
  }
}

// Expected values written by a script: the shapes it assumed and one block
// of values per routine.
struct Expected {
  std::map<std::string, std::vector<int64_t>> shapes;  // "C00014" -> extents
  struct Block {
    std::string routine, array;
    std::vector<uint32_t> bits;
  };
  std::vector<Block> blocks;
};

inline Expected read_expected(const std::string& file) {
  Expected x;
  std::ifstream in(std::string(NOVEK_TEST_DATA) + "/" + file);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream s(line);
    std::string w;
    s >> w;
    if (w == "shape") {
      std::string name;
      s >> name;
      int64_t e;
      while (s >> e) x.shapes[name].push_back(e);
      continue;
    }
    Expected::Block b;
    b.routine = w;
    size_t n = 0;
    s >> b.array >> n;
    while (b.bits.size() < n && std::getline(in, line)) {
      std::istringstream v(line);
      std::string h;
      while (v >> h) b.bits.push_back(static_cast<uint32_t>(std::stoul(h, nullptr, 16)));
    }
    x.blocks.push_back(std::move(b));
  }
  return x;
}

// The model array named "C00014" or "V00252".
inline RealArray& array_named(const std::string& name) {
  const size_t n = static_cast<size_t>(std::stoi(name.substr(1)));
  return name[0] == 'C' ? NOVEK.C[n] : name[0] == 'U' ? NOVEK.U[n] : NOVEK.V[n];
}

// The arguments of a backsolve driver call.
struct BacksolveObjects {
  int32_t ECHO1 = 0, KBSCOL = 1, NSUBTO = 0, KSUBIN = 1, NSUBIN = 1, KATTMP = 1, FSTPAS = 1, CWKUN = 0;
  BacksolveArgs A{ECHO1, KBSCOL, NSUBTO, KSUBIN, NSUBIN, KATTMP, FSTPAS, CWKUN};
};

class BacksolveTest : public fmtest::FormulaTest {
 protected:
  void SetUp() override {
    fmtest::FormulaTest::SetUp();
    std::string e;
    SSALVC(RXINC5.MMNST, RXINC5.SSZ.data(), e);
    ASSERT_EQ(e, "");
    for (int32_t n = 1; n <= kNumCoefficients; ++n)
      if (NOVEK.C[static_cast<size_t>(n)].allocated())
        fmtest::fill_data(n);
      else if (coefficient_shape(n).form == Form::scalar && coefficient_shape(n).elem == Elem::real)
        NOVEK.CS[static_cast<size_t>(n)] = data_value(n, {});
    for (int32_t n = 1; n <= kNumVariables; ++n) fill_variable(n);
  }
  BacksolveObjects bs;
};

}  // namespace novek::bstest
