// Shared frame of the Header Array tests: a fresh temporary directory per
// test, the run-control settings of a started run (terminal only), files
// opened on units, capture of the terminal output and a raw record reader
// that shows what was written.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

#include "common/capture.h"
#include "common/runstart.h"
#include "common/tempdir.h"
#include "files/headerarray/realarrays.h"
#include "files/openseq.h"
#include "files/units.h"
#include "host/hostfile.h"
#include "runctl/runctl.h"

namespace novek::hatest {

// Extents of up to seven dimensions; the ones not given are 1.
inline Ext7 ext(std::initializer_list<int32_t> v) {
  Ext7 e;
  e.fill(1);
  size_t i = 0;
  for (int32_t x : v) e[i++] = x;
  return e;
}

inline bool is_err(const std::string& e) { return !e.empty() && e[0] == 'E'; }
inline std::string trim(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// The settings of a run that has just started, without a LOG file.
inline void start_run(const char* dup_policy = "d") {
  testing_common::set_terminal_run_settings();
  std::string e;
  WQSCMP(e);
  char dupfat = dup_policy[0];
  WQDPHS("s", dupfat, 'n', 0, e);
  int32_t u = 0;
  WQUNIT("begin", u, e);
}

using Capture = testing::Capture;

class HaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = tmp_.path();
    ASSERT_FALSE(dir_.empty());
    start_run();
  }
  void TearDown() override { host::close_all_units(); }
  std::string file(const std::string& name) const { return dir_ + "/" + name; }

  // A file on a unit of the pool: binary or text, sequential or direct
  // with records of recl bytes.
  int32_t open_file(const std::string& name, bool create, host::Form form, bool direct = false,
                    int32_t recl = 0) {
    int32_t u = 0;
    std::string e;
    WQUNIT("new", u, e);
    host::OpenOptions o;
    o.status = create ? host::OpenStatus::new_file : host::OpenStatus::old_file;
    o.form = form;
    if (direct) {
      o.access = host::Access::direct;
      o.record_length = recl;
    }
    EXPECT_EQ(host::open_unit(u, file(name), o), 0) << name;
    return u;
  }
  int32_t open_binary(const std::string& name, bool create) { return open_file(name, create, host::Form::binary); }
  int32_t open_text(const std::string& name, bool create) { return open_file(name, create, host::Form::text); }
  int32_t open_direct(const std::string& name, bool create, int32_t recl) {
    return open_file(name, create, host::Form::binary, true, recl);
  }
  void close(int32_t u) {
    host::close_unit(u, true);
    std::string e;
    WQUNIT("end", u, e);
  }

  // The records of a length-framed file, decoded independently of the
  // file layer.
  std::vector<std::vector<unsigned char>> records(const std::string& name,
                                                  std::vector<size_t>* offsets = nullptr) const {
    std::ifstream f(file(name), std::ios::binary);
    std::vector<unsigned char> b((std::istreambuf_iterator<char>(f)), {});
    std::vector<std::vector<unsigned char>> out;
    if (b.empty() || b[0] != 0xFD) return out;
    size_t p = 1;
    while (p < b.size()) {
      unsigned n = (b[p] & 3u) + 1;
      uint64_t v = 0;
      for (unsigned k = 0; k < n; ++k) v |= static_cast<uint64_t>(b[p + k]) << (8 * k);
      uint64_t len = v >> 2;
      p += n;
      if (offsets) offsets->push_back(p);
      out.emplace_back(b.begin() + static_cast<std::ptrdiff_t>(p), b.begin() + static_cast<std::ptrdiff_t>(p + len));
      p += len;
      uint64_t total = len + n;
      unsigned m = total < 64 ? 1 : total < 16384 ? 2 : total < 4194304 ? 3 : 4;
      p += m;
    }
    return out;
  }
  std::vector<unsigned char> bytes(const std::string& name) const { return testing::file_bytes(file(name)); }
  void put_bytes(const std::string& name, const std::vector<unsigned char>& b) const {
    testing::put_bytes(file(name), b);
  }

  testing::TempDir tmp_;
  std::string dir_;
};

inline int32_t i32_at(const std::vector<unsigned char>& r, size_t off) {
  uint32_t v = 0;
  for (int k = 0; k < 4; ++k) v |= static_cast<uint32_t>(r[off + static_cast<size_t>(k)]) << (8 * k);
  return static_cast<int32_t>(v);
}
inline std::string text_at(const std::vector<unsigned char>& r, size_t off, size_t n) {
  return std::string(reinterpret_cast<const char*>(r.data()) + off, n);
}

}  // namespace novek::hatest
