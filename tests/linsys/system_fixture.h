// A small linear system for the assembly tests: its own store, closure and
// right-hand-side arrays (not the run's modules), and dense references
// worked out from the entries without the routing code.
//
// Columns 1..NUMCOL are the components of the system; row i of equation e is
// global row ROWOFS(e) + i.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "host/hostfile.h"
#include "linsys/assembly.h"

namespace novek::test {

struct SmallSystem {
  int32_t numrow, numcol, mmnz, nsubto;
  std::vector<float> eqcoef, cumcol, mstsol, xshock, xshoc2, xshoc3;
  std::vector<int32_t> eqrow, eqcol, lhsmap;
  std::string shenv;  // numcol x (nsubto + 1)
  int32_t eqnz = 0, strhnz = 0;
  std::vector<int32_t> routes;
  AssemblyTarget t;

  // status: one letter per column ("n", "s", "x"); subtotal k of column c is
  // shenv[c-1 + numcol*k].
  SmallSystem(int32_t rows, const std::string& status, int32_t cap, int32_t subtotals = 0)
      : numrow(rows), numcol(static_cast<int32_t>(status.size())), mmnz(cap), nsubto(subtotals) {
    eqcoef.assign(static_cast<size_t>(cap), -7.0f);
    eqrow.assign(static_cast<size_t>(cap), -7);
    eqcol.assign(static_cast<size_t>(cap), -7);
    const size_t layers = static_cast<size_t>(subtotals + 1);
    cumcol.assign(static_cast<size_t>(rows) * layers, 0.0f);
    mstsol.assign(static_cast<size_t>(rows) * layers * 3, 0.0f);
    shenv = status + std::string(static_cast<size_t>(numcol * subtotals), ' ');
    lhsmap.assign(static_cast<size_t>(numcol), 0);
    int32_t next = 0;
    for (int32_t c = 0; c < numcol; ++c) {
      if (status[static_cast<size_t>(c)] == 'n') lhsmap[static_cast<size_t>(c)] = ++next;
    }
    // Shocks that keep the three solutions apart: 1 + c/8, 10 + c, 100 + c.
    for (int32_t c = 1; c <= numcol; ++c) {
      xshock.push_back(1.0f + c / 8.0f);
      xshoc2.push_back(10.0f + c);
      xshoc3.push_back(100.0f + c);
    }
    t.MMNZ = cap;
    t.EQCOEF = eqcoef.data();
    t.EQROW = eqrow.data();
    t.EQCOL = eqcol.data();
    t.EQNZ = &eqnz;
    t.NUMROW = rows;
    t.NUMCOL = numcol;
    t.CLSMOD = 1;
    t.MMNCOL = numcol;
    t.SHENV = shenv.data();
    t.LHSMAP = lhsmap.data();
    t.XSHOCK = xshock.data();
    t.XSHOC2 = xshoc2.data();
    t.XSHOC3 = xshoc3.data();
    t.MMNROW = rows;
    t.CUMCOL = cumcol.data();
    t.MBNCOL = rows;
    t.MSTSL3 = 3;
    t.MSTSOL = mstsol.data();
    t.MMSBT = subtotals;
    t.NSUBTO = subtotals;
    t.KSTEPA = 1;
    t.NPASS = 1;
    t.STRHNZ = &strhnz;
  }

  void in_subtotal(int32_t col, int32_t k) {
    shenv[static_cast<size_t>(col - 1 + numcol * k)] = 's';
  }

  float rhs(int32_t row, int32_t layer) const {
    return cumcol[static_cast<size_t>(row - 1 + numrow * layer)];
  }
  float sol(int32_t row, int32_t layer, int32_t plane) const {
    return mstsol[static_cast<size_t>(row - 1 + numrow * layer + numrow * (nsubto + 1) * (plane - 1))];
  }

  // The stored triplets as (row, column) -> summed value.
  std::map<std::pair<int32_t, int32_t>, float> stored() const {
    std::map<std::pair<int32_t, int32_t>, float> m;
    for (int32_t i = 0; i < std::min(eqnz, mmnz); ++i) {
      m[{eqrow[static_cast<size_t>(i)], eqcol[static_cast<size_t>(i)]}] += eqcoef[static_cast<size_t>(i)];
    }
    return m;
  }
};

// Reads all 12-byte records (value, row, column) from the start of a unit.
inline std::vector<std::tuple<float, int32_t, int32_t>> read_triplets(int unit) {
  std::vector<std::tuple<float, int32_t, int32_t>> out;
  host::rewind_unit(unit);
  for (;;) {
    float v;
    int32_t r, c;
    if (host::read_record(unit, {{&v, 4}, {&r, 4}, {&c, 4}}) != 0) break;
    out.emplace_back(v, r, c);
  }
  return out;
}

// Opens a new binary work file on the unit.
inline bool open_work(int unit, const std::string& name) {
  host::OpenOptions o;
  o.status = host::OpenStatus::new_file;
  o.form = host::Form::binary;
  return host::open_unit(unit, name, o) == 0;
}

}  // namespace novek::test
