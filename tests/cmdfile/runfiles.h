// Shared fixtures of the tests of a run's files: the Auxiliary Table file
// the Solution preamble is copied from, a logical-file table made of rows,
// Header Array arrays read back, and what a directory holds.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "cmdfile/nondatafiles.h"
#include "files/headerarray/haarrays.h"
#include "files/headerarray/hafile.h"
#include "files/openers.h"
#include "support.h"

namespace novek::cmdtest {

// A test of a run's files: it works in its own directory (the Command file
// run.cmf there), the file flags cleared.
class RunDirectoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    old_ = std::filesystem::current_path();
    std::filesystem::current_path(cf_.dir().path());
    KMIPFL();
  }
  void TearDown() override {
    WQSRPT(0, 0);
    host::close_all_units();
    std::filesystem::current_path(old_);
  }

  std::string path(const std::string& name) const { return cf_.dir().file(name); }

  // Every unit closed and given back, the file flags cleared.
  void reset() {
    host::close_all_units();
    std::string e = errmes();
    int32_t unit = 0;
    WQUNIT("begin", unit, e);
    KMIPFL();
  }

  CommandFile cf_;
  std::filesystem::path old_;
};

// The stamp and the NCVR lines of the Auxiliary Table file.
inline const std::string kStamp = "at 23:03:17 on 30-AUG-2001";
inline const std::vector<std::string> kNcvr = {"novek model 1.0", "second line of NCVR"};

// One binary record of the file layer.
inline void put_record(int32_t unit, const std::string& bytes) {
  ASSERT_EQ(host::write_record(unit, {{bytes.data(), bytes.size()}}), 0);
}

// A text block of LINES (each padded to the longest) under HEADER.
inline void put_block(int32_t unit, const std::string& header, const std::vector<std::string>& lines) {
  size_t w = 1;
  for (const auto& l : lines) w = std::max(w, l.size());
  put_record(unit, header);
  std::string size = "    ";
  const int32_t n = static_cast<int32_t>(lines.size()), wi = static_cast<int32_t>(w);
  size.append(reinterpret_cast<const char*>(&n), 4).append(reinterpret_cast<const char*>(&wi), 4);
  put_record(unit, size);
  for (const auto& l : lines) put_record(unit, "    " + fixed(l, w));
}

// The Auxiliary Table file: the stamp, the NCVR, KLFL and STFL blocks and,
// when KSFN is set, the KSFN array.
inline void write_axt(const std::string& name, bool ksfn) {
  std::string e = errmes();
  int32_t unit = 0, opened = 0;
  WQUNIT("new", unit, e);
  OPFLPN(unit, name, "new", "header", opened, e);
  ASSERT_EQ(opened, 1) << e;
  PUTCV(unit, "DTXT", {fixed(kStamp, 40)}, 1, 1, 1, 40, "creation", e);
  put_block(unit, "NCVR", kNcvr);
  put_block(unit, "KLFL", {"klfl"});
  put_block(unit, "STFL", {"stfl one", "stfl two"});
  if (ksfn) PUTCV(unit, "KSFN", {fixed("model.tab", 256), fixed("model.sti", 256)}, 2, 1, 2, 256, "source files", e);
  ASSERT_FALSE(is_error(e)) << e;
  host::close_unit(unit, true);
  WQUNIT("end", unit, e);
}

// A 1C array of N strings of LENGTH read back (trailing blanks removed),
// with its long name into LONGNAME when given.
inline std::vector<std::string> strings_of(const std::string& name, const std::string& header, int32_t n,
                                           int32_t length, std::string* longname = nullptr) {
  std::string e = errmes();
  int32_t unit = 0, opened = 0;
  WQUNIT("new", unit, e);
  OPFLPN(unit, name, "old", "header", opened, e);
  std::vector<std::string> s(static_cast<size_t>(n), blanks(static_cast<size_t>(length)));
  std::string ln = blanks(70);
  GETCVC(unit, header, s, n, 1, n, length, ln, e);
  EXPECT_FALSE(is_error(e)) << header << " " << e;
  if (longname) *longname = std::string(trim_right(ln));
  host::close_unit(unit, true);
  WQUNIT("end", unit, e);
  for (auto& x : s) x = std::string(trim_right(x));
  return s;
}

// The headers of a Header Array file in file order, as its reader lists
// them.
inline std::vector<std::string> header_list(const std::string& name) {
  std::string e = errmes();
  int32_t unit = 0, opened = 0, count = 0;
  WQUNIT("new", unit, e);
  OPFLPN(unit, name, "old", "header", opened, e);
  EXPECT_EQ(opened, 1) << name;
  std::vector<std::string> list(40, blanks(4));
  LSTHD2(unit, 0, 40, "headers", list, count, e);
  EXPECT_FALSE(is_error(e)) << name << " " << e;
  host::close_unit(unit, true);
  WQUNIT("end", unit, e);
  list.resize(static_cast<size_t>(std::max(count, 0)));
  return list;
}

// A run that computes the equations and simulates, with DISPLAYs.
inline NonDataRun simulation() {
  NonDataRun r;
  r.DOEQ = r.DOSIM = r.SIMCAP = r.EQCAP = r.DISPLAY = 1;
  r.PROGID = "novek test program";
  r.DEBUG.assign(100, 0);
  return r;
}

// The method settings of one pass per step count, extrapolated when there
// are several.
inline MethodSettings passes(const std::vector<int32_t>& steps, const char* method = "gragg ") {
  MethodSettings s;
  s.METHOD = method;
  s.NPASS = static_cast<int32_t>(steps.size());
  for (size_t p = 0; p < steps.size(); ++p) s.MSTSL.at(p) = steps[p];
  s.EXTRAP = s.NPASS > 1;
  return s;
}

// One logical file of a table.
struct Row {
  const char* lname;
  const char* typ;  // old, new, wuv
  char form;        // h, t, g
  char updated;     // FLUDST
  char stat = 'a';
  const char* fixed = "";
};

// A logical-file table of the given rows plus room for the extra row;
// every status letter LETTER.
inline void make_table(Rxinc5& T, const std::vector<Row>& rows, char extra_updated = 'n', char letter = '?') {
  const int32_t m = static_cast<int32_t>(rows.size()) + 1;
  T.MMNFL = m;
  T.AFN.take(m * 9, blanks(128));
  T.AFS.take(m * 9, letter);
  T.FLTYP.take(m, "   ");
  T.FLLNAM.take(m, blanks(20));
  T.FLANAM.take(m, blanks(40));
  T.FLFM.take(m, ' ');
  T.FLSTAT.take(m, 'a');
  T.FLUDST.take(m, 'n');
  T.FLSM.take(m, 0);
  T.FLRLS.take(m, 0);
  T.FLUDH1.take(m, "    ");
  for (int32_t i = 1; i < m; ++i) {
    const Row& r = rows[static_cast<size_t>(i - 1)];
    T.FLLNAM(i) = fixed(r.lname, 20);
    T.FLTYP(i) = r.typ;
    T.FLFM(i) = r.form;
    T.FLUDST(i) = r.updated;
    T.FLSTAT(i) = r.stat;
    T.FLANAM(i) = fixed(r.fixed, 40);
    T.FLSM(i) = 1;
  }
  T.FLUDST(m) = extra_updated;
}

// The names of the files in DIR.
inline std::set<std::string> listing(const std::string& dir) {
  std::set<std::string> out;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) out.insert(entry.path().filename().string());
  return out;
}

// The bytes of every regular file in DIR, by name.
inline std::map<std::string, std::vector<unsigned char>> snapshot(const std::string& dir) {
  std::map<std::string, std::vector<unsigned char>> out;
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    if (entry.is_regular_file()) out[entry.path().filename().string()] = novek::testing::file_bytes(entry.path());
  return out;
}

}  // namespace novek::cmdtest
