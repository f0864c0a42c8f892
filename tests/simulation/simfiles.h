// The files of a whole simulation of the generated example, read back in
// the tests through the program's own Header Array and data-record readers:
// the Solution file (description part, subtotal and step-solution blocks,
// cumulative results), the Equations file (variables and the left-hand
// side by columns), and the Command files of the runs, made by editing the
// statements of the generator's Johansen Command file.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "common/command.h"
#include "common/hostunits.h"
#include "common/runstart.h"
#include "common/tempdir.h"
#include "files/datarecords.h"
#include "files/headerarray/hafile.h"
#include "files/headerarray/realarrays.h"
#include "files/units.h"
#include "host/hostfile.h"
#include "runctl/text.h"

// Faults the program shows today on these tests: the test is skipped with
// the reason unless NOVEK_SIMULATION_ALL is set in the environment.
#define KNOWN_FAULT(reason)                                                            \
  do {                                                                                 \
    if (std::getenv("NOVEK_SIMULATION_ALL") == nullptr)                                \
      GTEST_SKIP() << "known fault (set NOVEK_SIMULATION_ALL=1 to run): " << reason; \
  } while (0)

namespace novek::simtest {

using testing::CommandRun;
using testing::TempDir;

// Room for any array of the small examples the tests run (a few thousand
// components, a few ten thousand nonzeros).
inline constexpr int32_t kRoom = 1 << 19;

// Components of some variables: a count per variable, and for every
// variable listed only in part (count below its size) its component
// numbers (from 1) one after the other in LIST.
struct ComponentList {
  std::vector<int32_t> counts, list;
  // Per variable, the component numbers it holds.
  std::vector<std::vector<int32_t>> expand(const std::vector<int32_t>& sizes) const {
    std::vector<std::vector<int32_t>> r(sizes.size());
    size_t at = 0;
    for (size_t v = 0; v < sizes.size() && v < counts.size(); ++v) {
      if (counts[v] == sizes[v]) {
        for (int32_t k = 1; k <= sizes[v]; ++k) r[v].push_back(k);
      } else {
        for (int32_t k = 0; k < counts[v] && at < list.size(); ++k) r[v].push_back(list[at++]);
      }
    }
    return r;
  }
  int64_t total() const {
    int64_t n = 0;
    for (int32_t c : counts) n += c;
    return n;
  }
};

// One block of a results group: its number, description, component list
// and values.
struct ResultsBlock {
  int32_t number = 0;
  std::string description;
  ComponentList components;
  std::vector<float> values;
};

struct SolutionFile {
  std::vector<std::string> names;  // Solution variables, trailing blanks cut
  std::vector<int32_t> sizes;
  std::string status;  // one status letter per Solution variable
  ComponentList exogenous, endogenous, shocked, retained;
  std::vector<float> shocks;  // one per shocked component, in list order
  float pivot_threshold = 0.0f;
  // The STLS groups in file order (step solutions, then subtotals).
  std::vector<std::vector<ResultsBlock>> groups;
  std::vector<float> cumulative;  // the retained components' results

  int variable(const std::string& name) const {
    for (size_t v = 0; v < names.size(); ++v)
      if (names[v] == name) return static_cast<int>(v);
    return -1;
  }
  // (variable, component) -> position in a results vector of the retained
  // components.
  std::map<std::pair<int, int32_t>, size_t> retained_positions() const {
    std::map<std::pair<int, int32_t>, size_t> at;
    const auto per = retained.expand(sizes);
    size_t p = 0;
    for (size_t v = 0; v < per.size(); ++v)
      for (int32_t k : per[v]) at[{static_cast<int>(v), k}] = p++;
    return at;
  }
  // The last STLS group, the subtotals when the run has any.
  const std::vector<ResultsBlock>* subtotals() const { return groups.empty() ? nullptr : &groups.back(); }
};

struct EquationsFile {
  std::vector<std::string> names;  // variables of the condensed system
  std::vector<int32_t> sizes;
  int32_t rows = 0;
  std::vector<float> values;  // the nonzeros column by column
  std::vector<int32_t> row_of, column_start;  // row numbers and column pointers, from 1
};

// Reads a binary file of a run through a unit of the unit manager.
class RecordReader {
 public:
  explicit RecordReader(const std::string& path) {
    int rc = -1;
    unit_ = testing::open_binary_read(path, rc);
    ok_ = rc == 0;
  }
  ~RecordReader() { host::close_unit(unit_, true); }
  RecordReader(const RecordReader&) = delete;
  RecordReader& operator=(const RecordReader&) = delete;

  bool ok() const { return ok_; }
  const std::string& error() const { return e_; }

  // Positioned just after the tag record KEY.
  bool seek(const std::string& key) {
    if (!ok_) return false;
    POSFIL(unit_, key, e_);
    return good();
  }
  // Reads the next record as its first four bytes (a tag).
  std::string tag() {
    char t[4] = {' ', ' ', ' ', ' '};
    if (!ok_) return "";
    const int ios = host::read_record(unit_, {{t, 4}});
    if (ios != 0) {
      ok_ = false;
      e_ = "tag read status " + std::to_string(ios);
      return "";
    }
    return std::string(t, 4);
  }
  // The next record: four blanks and N 32-bit integers.
  std::vector<int32_t> small_ints(int n) {
    char key[4];
    std::vector<int32_t> v(static_cast<size_t>(n), 0);
    if (!ok_) return v;
    int ios = 0;
    if (n == 1) ios = host::read_record(unit_, {{key, 4}, {&v[0], 4}});
    if (n == 2) ios = host::read_record(unit_, {{key, 4}, {&v[0], 4}, {&v[1], 4}});
    if (ios != 0) fail("record read status " + std::to_string(ios));
    return v;
  }
  // The next record: four blanks and one 32-bit real.
  float small_real() {
    char key[4];
    float x = 0.0f;
    if (!ok_) return x;
    const int ios = host::read_record(unit_, {{key, 4}, {&x, 4}});
    if (ios != 0) fail("record read status " + std::to_string(ios));
    return x;
  }
  // The next record: four blanks and LEN characters.
  std::string text(size_t len) {
    char key[4];
    std::string s(len, ' ');
    if (!ok_) return s;
    const int ios = host::read_record(unit_, {{key, 4}, {s.data(), len}});
    if (ios != 0) fail("record read status " + std::to_string(ios));
    return s;
  }
  // The next array of data records.
  std::vector<int32_t> ints() {
    std::vector<int32_t> v(kRoom, 0);
    int32_t n = 0;
    std::string kb(4, ' ');
    if (ok_) R1I1BD(unit_, kRoom, "room", v.data(), 1, n, "    ", kb, e_);
    v.resize(good() ? static_cast<size_t>(n) : 0);
    return v;
  }
  std::vector<float> reals() {
    std::vector<float> v(kRoom, 0.0f);
    int32_t n = 0;
    std::string kb(4, ' ');
    if (ok_) R1R1BD(unit_, kRoom, "room", v.data(), 1, n, "    ", kb, e_);
    v.resize(good() ? static_cast<size_t>(n) : 0);
    return v;
  }
  // Strings of LEN characters, trailing blanks cut.
  std::vector<std::string> strings(size_t len, int32_t room = 20000) {
    std::vector<std::string> v(static_cast<size_t>(room), std::string(len, ' '));
    int32_t n = 0;
    std::string kb(4, ' ');
    if (ok_) R1C1BD(unit_, room, "room", v.data(), 1, n, "    ", kb, e_);
    v.resize(good() ? static_cast<size_t>(n) : 0);
    for (auto& s : v) s = std::string(trim_right(s));
    return v;
  }
  ComponentList components() {
    ComponentList c;
    c.counts = ints();
    c.list = ints();
    return c;
  }

 private:
  bool good() {
    if (!e_.empty() && e_[0] == 'E') ok_ = false;
    return ok_;
  }
  void fail(const std::string& why) {
    ok_ = false;
    e_ = why;
  }
  int32_t unit_ = 0;
  bool ok_ = false;
  std::string e_;
};

// The results block of a group at the current position.
inline ResultsBlock read_block(RecordReader& f) {
  ResultsBlock b;
  b.number = f.small_ints(2)[1];
  b.description = std::string(trim_right(f.text(77)));
  b.components = f.components();
  b.values = f.reals();
  return b;
}

// Reads the Solution file PATH into S; false (with the reason in WHY) when
// a record is missing or damaged.
inline bool read_solution(const std::string& path, SolutionFile& S, std::string& why) {
  RecordReader f(path);
  auto bad = [&](const char* where) {
    why = std::string(where) + ": " + f.error();
    return false;
  };
  if (!f.ok()) return bad("open");
  if (!f.seek("VARS")) return bad("VARS");
  S.names = f.strings(15);
  S.sizes = f.ints();
  if (!f.seek("OREX")) return bad("OREX");
  S.exogenous = f.components();
  if (!f.seek("ORND")) return bad("ORND");
  S.endogenous = f.components();
  if (!f.seek("UVAL")) return bad("UVAL");
  S.pivot_threshold = f.small_real();
  if (!f.seek("SHCK")) return bad("SHCK");
  S.shocked = f.components();
  S.shocks = f.reals();
  if (!f.seek("CMND")) return bad("CMND");
  S.retained = f.components();
  if (!f.seek("VCST")) return bad("VCST");
  for (const auto& s : f.strings(1)) S.status += s.empty() ? ' ' : s[0];
  // After the subset maps come the results: STLS groups, then CUMS.
  if (!f.seek("SSMP")) return bad("SSMP");
  f.ints();
  for (;;) {
    const std::string t = f.tag();
    if (!f.ok()) return bad("results tag");
    if (t == "STLS") {
      const int32_t nsep = f.small_ints(1)[0];
      f.small_ints(1);  // NCOMP
      std::vector<ResultsBlock> g;
      for (int32_t k = 0; k < nsep && f.ok(); ++k) g.push_back(read_block(f));
      S.groups.push_back(std::move(g));
    } else if (t == "CUMS") {
      f.small_ints(1);
      f.small_ints(2);
      S.cumulative = f.reals();
      break;
    } else {
      why = "unexpected tag '" + t + "' before CUMS";
      return false;
    }
    if (!f.ok()) return bad("results block");
  }
  if (!f.ok()) return bad("CUMS");
  return true;
}

// Checks that the two subtotal blocks of S add up to its cumulative total,
// component by component, within TOL times the largest total; reports the
// first ten components that do not.
inline void expect_subtotals_add_up(const SolutionFile& S, double tol) {
  const auto* sub = S.subtotals();
  ASSERT_NE(sub, nullptr) << "no subtotal blocks";
  ASSERT_EQ(sub->size(), 2u);
  double largest = 0.0;
  for (float v : S.cumulative) largest = std::max(largest, double(std::fabs(v)));
  size_t off = 0;
  for (size_t i = 0; i < S.cumulative.size(); ++i) {
    const double sum = double((*sub)[0].values[i]) + (*sub)[1].values[i];
    if (std::fabs(sum - S.cumulative[i]) > tol * largest && ++off <= 10)
      ADD_FAILURE() << "component " << i << ": subtotals " << (*sub)[0].values[i] << " + " << (*sub)[1].values[i]
                    << " = " << sum << ", total " << S.cumulative[i];
  }
  EXPECT_EQ(off, 0u);
}

inline bool read_equations(const std::string& path, EquationsFile& Q, std::string& why) {
  RecordReader f(path);
  auto bad = [&](const char* where) {
    why = std::string(where) + ": " + f.error();
    return false;
  };
  if (!f.ok()) return bad("open");
  if (!f.seek("VARS")) return bad("VARS");
  Q.names = f.strings(15);
  Q.sizes = f.ints();
  if (!f.seek("NROW")) return bad("NROW");
  Q.rows = f.small_ints(1)[0];
  if (!f.seek("NONZ")) return bad("NONZ");
  Q.values = f.reals();
  if (!f.seek("RPOS")) return bad("RPOS");
  Q.row_of = f.ints();
  if (!f.seek("CPTR")) return bad("CPTR");
  Q.column_start = f.ints();
  if (!f.ok()) return bad("CPTR");
  return true;
}

// ---- Command files --------------------------------------------------------

// A Command file as its statements, one per line (a statement over several
// lines, such as the closure's list, is one entry).
class CommandFile {
 public:
  explicit CommandFile(const std::string& text) {
    std::istringstream in(text);
    std::string line, pending;
    while (std::getline(in, line)) {
      if (pending.empty() && (line.empty() || line[0] == '!')) {
        statements_.push_back(line);
        continue;
      }
      pending += pending.empty() ? line : "\n" + line;
      if (line.find(';') != std::string::npos) {
        statements_.push_back(pending);
        pending.clear();
      }
    }
    if (!pending.empty()) statements_.push_back(pending);
  }
  // Replaces the statement that begins with the words KEY (letter case
  // ignored), or adds STATEMENT at the end when there is none.
  CommandFile& set(const std::string& key, const std::string& statement) {
    for (auto& s : statements_)
      if (begins(s, key)) {
        s = statement;
        return *this;
      }
    statements_.push_back(statement);
    return *this;
  }
  CommandFile& drop(const std::string& key) {
    statements_.erase(std::remove_if(statements_.begin(), statements_.end(),
                                     [&](const std::string& s) { return begins(s, key); }),
                      statements_.end());
    return *this;
  }
  CommandFile& add(const std::string& statement) {
    statements_.push_back(statement);
    return *this;
  }
  bool has(const std::string& key) const {
    return std::any_of(statements_.begin(), statements_.end(), [&](const std::string& s) { return begins(s, key); });
  }
  std::string text() const {
    std::string t;
    for (const auto& s : statements_) t += s + "\n";
    return t;
  }

 private:
  static bool begins(const std::string& s, const std::string& key) {
    if (s.size() < key.size()) return false;
    for (size_t k = 0; k < key.size(); ++k)
      if (std::tolower(static_cast<unsigned char>(s[k])) != std::tolower(static_cast<unsigned char>(key[k])))
        return false;
    return s.size() == key.size() || !std::isalnum(static_cast<unsigned char>(s[key.size()]));
  }
  std::vector<std::string> statements_;
};

// ---- the generated example --------------------------------------------------

// A fresh folder with the generated example of R regions and C commodities.
class Example {
 public:
  Example(int regions, int commodities) : regions_(regions), commodities_(commodities) {}

  // Writes the inputs; false with the generator's output in WHY on failure.
  bool generate(std::string& why) {
    const CommandRun r = testing::run_in(dir_.path(), std::string(NOVEK_EXAMPLE_EXE) + " --regions " +
                                                          std::to_string(regions_) + " --commodities " +
                                                          std::to_string(commodities_) + " --seed 1 --out .");
    why = r.out;
    return r.rc == 0;
  }
  // The generator's Johansen Command file.
  CommandFile johansen() const { return CommandFile(testing::file_text(dir_.file("johansen.cmf"))); }
  // Writes the Command file NAME.cmf and runs novek on it.
  CommandRun run(const std::string& name, const CommandFile& cmf) const {
    testing::put_text(dir_.file(name + ".cmf"), cmf.text());
    return testing::run_in(dir_.path(), std::string(NOVEK_EXE) + " -cmf " + name + ".cmf");
  }
  const TempDir& dir() const { return dir_; }
  std::string file(const std::string& name) const { return dir_.file(name); }

 private:
  int regions_, commodities_;
  TempDir dir_;
};

// The unit manager and run-control settings the readers need, for every
// test of this folder.
class SimulationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_common::set_terminal_run_settings();
    std::string e;
    int32_t u = 0;
    WQUNIT("begin", u, e);
  }
  void TearDown() override { host::close_all_units(); }
};

template <class P>
class SimulationTestWithParam : public SimulationTest, public ::testing::WithParamInterface<P> {};

// The N values at header "C" and the coefficient number on the Header
// Array file open on UNIT.
inline std::vector<double> har_values(int32_t unit, int c, size_t n) {
  char h[8];
  std::snprintf(h, sizeof h, "C%03d", c);
  std::vector<float> b(n + 1, 0.0f);
  Ext7 sizes{};
  std::string ln, e;
  GTRVAD(unit, h, b, static_cast<int32_t>(b.size()), "test", 1, sizes, 7, ln, false, e);
  EXPECT_EQ(e, "") << h;
  int64_t got = 1;
  for (int32_t s : sizes) got *= s;
  EXPECT_EQ(got, static_cast<int64_t>(n)) << h;
  return std::vector<double>(b.begin(), b.begin() + static_cast<std::ptrdiff_t>(n));
}

// The same on the file PATH.
inline std::vector<double> har_coefficient(const std::string& path, int c, size_t n) {
  SCOPED_TRACE(path);
  int rc = -1;
  const int32_t u = testing::open_binary_read(path, rc);
  EXPECT_EQ(rc, 0) << path;
  auto v = har_values(u, c, n);
  host::close_unit(u, true);
  return v;
}

// The same on FILE of the example's folder.
inline std::vector<double> coefficient(const Example& ex, const std::string& file, int c, size_t n) {
  return har_coefficient(ex.file(file), c, n);
}

// The sizes and methods the economics tests of the example run: regions,
// commodities, method; named as "3x5johansen".
using RunCase = std::tuple<int, int, std::string>;
inline auto run_cases() {
  return ::testing::Values(RunCase{3, 5, "johansen"}, RunCase{5, 8, "johansen"}, RunCase{3, 5, "gragg"},
                           RunCase{4, 7, "gragg"});
}
inline std::string run_case_name(const ::testing::TestParamInfo<RunCase>& i) {
  return std::to_string(std::get<0>(i.param)) + "x" + std::to_string(std::get<1>(i.param)) + std::get<2>(i.param);
}

}  // namespace novek::simtest
