// The generated routines of the groups on the fixture: their rows against
// the rows worked out by expected_entries.py, the sweep over every routine
// with KEEPZ on, and price homogeneity.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "common/capture.h"
#include "fixture.h"
#include "generated/equations/drivers.h"
#include "storage/model.h"

namespace novek::eqtest {
namespace {

struct Group {
  const char* name;
  std::span<const eq::Equation> (*table)();
  void (*driver)(EquationArgs&, std::string&);
  int first;  // S-number of the group's first call
};

const Group kGroups[] = {
    {"M00012", eq::group_M00012, eq::M00012, 322},
    {"M00013", eq::group_M00013, eq::M00013, 372},
};

// S-number of each generated (equation, variable) pair, from the tables.
std::map<std::pair<int32_t, int32_t>, std::string> routine_names() {
  std::map<std::pair<int32_t, int32_t>, std::string> names;
  for (const Group& g : kGroups) {
    int s = g.first;
    for (const eq::Equation& q : g.table())
      for (const eq::Call& c : q.calls) {
        if (c.routine != nullptr) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "S%05d", s);
          names[{q.e, c.v}] = buf;
        }
        ++s;
      }
  }
  return names;
}

std::string hexf(float x) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%a", static_cast<double>(x));
  return buf;
}

// Rows in the format of expected_entries.txt, routines in call order.
std::string handed_text(const Model& m) {
  const auto names = routine_names();
  std::ostringstream t;
  for (const HandedRow& r : m.rows) {
    t << names.at({r.e, r.v}) << ' ' << r.row;
    for (const auto& [c, x] : r.entries) t << ' ' << c << ':' << hexf(x);
    t << '\n';
  }
  return t.str();
}

// expected_entries.txt with every value normalised through the same
// printing (the script writes Python's hex form).
std::map<std::string, std::vector<std::string>> expected_rows() {
  std::ifstream in(std::string(NOVEK_TEST_DATA) + "/expected_entries.txt");
  std::map<std::string, std::vector<std::string>> rows;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream ls(line);
    std::string name, tok;
    int row;
    ls >> name >> row;
    std::ostringstream o;
    o << name << ' ' << row;
    while (ls >> tok) {
      const auto colon = tok.find(':');
      const float x = static_cast<float>(std::strtod(tok.c_str() + colon + 1, nullptr));
      o << ' ' << tok.substr(0, colon) << ':' << hexf(x);
    }
    rows[name].push_back(o.str());
  }
  return rows;
}

std::map<std::string, std::vector<std::string>> rows_by_routine(const std::string& text) {
  std::map<std::string, std::vector<std::string>> rows;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) rows[line.substr(0, 6)].push_back(line);
  return rows;
}

// Sets of the row and within-row loops of each plain routine: with KEEPZ on
// its entries number the product of their sizes.
const std::map<std::string, std::vector<int32_t>>& loop_sets() {
  static const std::map<std::string, std::vector<int32_t>> l = {
      // M00012
      {"S00327", {1, 2}}, {"S00330", {1, 2}}, {"S00333", {1, 2}}, {"S00338", {1, 2}},
      {"S00339", {1, 2}}, {"S00341", {1}},    {"S00342", {1, 2}}, {"S00345", {1, 2}},
      {"S00349", {1}},    {"S00358", {1, 2}}, {"S00359", {1, 2}}, {"S00362", {1}},
      {"S00363", {1, 2}}, {"S00366", {1, 2}}, {"S00367", {1, 2}}, {"S00370", {1, 2}},
      // M00013
      {"S00372", {1, 2}},     {"S00377", {1, 2}},     {"S00381", {1}},
      {"S00383", {1, 7, 2}},  {"S00384", {1, 7, 2}},  {"S00385", {1, 7, 2}},
      {"S00386", {1, 7, 2}},  {"S00389", {1, 7, 2}},  {"S00390", {1, 7, 2}},
      {"S00391", {1, 7, 11}}, {"S00392", {1, 7, 11}}, {"S00393", {1, 7, 10}},
      {"S00395", {1, 11}},    {"S00397", {1, 7, 10}}, {"S00399", {1}},
      {"S00400", {1, 7}},     {"S00401", {1, 7}},     {"S00402", {1, 7}},
      {"S00403", {1, 7}},     {"S00404", {1, 7}},     {"S00406", {1, 7}},
      {"S00407", {1}},        {"S00408", {1, 7, 24}}, {"S00410", {1, 7, 16}},
      {"S00411", {1, 7, 16}}, {"S00413", {1, 7, 16}}, {"S00414", {1, 7, 16}},
      {"S00415", {1, 7, 19}}, {"S00416", {1, 7, 19}}, {"S00418", {1, 7, 19}},
      {"S00419", {1, 7, 19}}, {"S00420", {1, 7, 23}}, {"S00421", {1, 7, 23}},
      {"S00423", {1, 7, 23}}, {"S00424", {1, 7, 23}},
  };
  return l;
}

// Number of distinct positions in set 6 that the maps reach.
int64_t union_size(std::initializer_list<int32_t> maps) {
  std::set<int32_t> u;
  for (int32_t m : maps)
    for (int32_t x : fixture_maps().at(m)) u.insert(x);
  return static_cast<int64_t>(u.size());
}

// Entries of the accumulating routines with KEEPZ on: one per distinct
// column a row reaches.
std::map<std::string, int64_t> accumulated_counts(const Model& m) {
  return {
      {"S00396", m.size(1) * m.size(7) * union_size({11, 10})},
  };
}

void run_all(Model& m, std::string& ERRMES) {
  for (const Group& g : kGroups) {
    g.driver(m.args, ERRMES);
    ASSERT_EQ(ERRMES, "") << g.name;
  }
}

TEST(Entries, EveryRoutineGivesTheIndependentlyWorkedRows) {
  Model m;
  std::string ERRMES;
  testing::Capture out;
  run_all(m, ERRMES);
  out.text();
  const auto got = rows_by_routine(handed_text(m));
  const auto want = expected_rows();
  ASSERT_FALSE(want.empty());
  for (const auto& [name, rows] : want) {
    auto it = got.find(name);
    ASSERT_NE(it, got.end()) << name << " handed over no row";
    EXPECT_EQ(it->second, rows) << name;
  }
  for (const auto& [name, rows] : got) EXPECT_TRUE(want.count(name)) << name << " not worked out";
}

// With KEEPZ on every routine's rows hold one entry per combination of its
// row and within-row loops (fewer where the terms of an accumulating
// routine meet a column), every column lies within its variable, and no
// row holds a column twice.
TEST(Entries, SweepWithKeepz) {
  Model m;
  m.KEEPZ = 1;
  std::string ERRMES;
  testing::Capture out;
  run_all(m, ERRMES);
  out.text();
  const auto names = routine_names();
  std::map<std::string, int64_t> counts;
  for (const HandedRow& r : m.rows) {
    const std::string& name = names.at({r.e, r.v});
    std::set<int32_t> seen;
    for (const auto& [c, x] : r.entries) {
      EXPECT_GE(c, 1) << name;
      EXPECT_LE(c, m.var_size(r.v)) << name;
      EXPECT_TRUE(seen.insert(c).second) << name << " row " << r.row << " column " << c;
    }
    counts[name] += static_cast<int64_t>(r.entries.size());
  }
  for (const auto& [name, loops] : loop_sets()) {
    int64_t n = 1;
    for (int32_t s : loops) n *= m.size(s);
    EXPECT_EQ(counts[name], n) << name;
  }
  for (const auto& [name, n] : accumulated_counts(m)) EXPECT_EQ(counts[name], n) << name;
  EXPECT_EQ(counts.size(), names.size());
  EXPECT_EQ(loop_sets().size() + accumulated_counts(m).size(), names.size());
}

}  // namespace
}  // namespace novek::eqtest
