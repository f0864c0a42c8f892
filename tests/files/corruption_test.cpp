// Damaged files: every cut and every flipped byte of a few fixture files
// ends in an error status or a clean read, never a fault or a hang.
#include <gtest/gtest.h>

#include <numeric>

#include "files/convert.h"
#include "files/datarecords.h"
#include "files/openseq.h"
#include "files/support.h"
#include "host/hostfile.h"

namespace novek {
namespace {

using testing::Capture;
using testing::file_bytes;
using testing::FilesTest;
using testing::is_err;
using testing::put_bytes;
using Bytes = std::vector<unsigned char>;

const std::string kKey = "    ";

class Corruption : public FilesTest {
 protected:
  void SetUp() override {
    FilesTest::SetUp();
    ::setenv("TEMP", dir.path().c_str(), 1);
    WQSCXC(1, 0);
    std::string e;
    WQUNIT("new", unit, e);
  }
  void TearDown() override {
    ::unsetenv("TEMP");
    FilesTest::TearDown();
  }

  // Writes the fixture: a header record, then integers, reals and strings
  // as 1-D data records and a matrix as 2-D records, with small capacities
  // so that every array takes several records.
  void write_fixture(const std::string& name) {
    std::string e;
    int32_t reclout = 0, opened = 0;
    OPSEQ(unit, name, "new", "unformatted", 0, reclout, opened, e);
    ASSERT_EQ(opened, 1);
    ASSERT_EQ(host::write_record(unit, {{"ABCD", 4}}), 0);
    std::vector<int32_t> iv(9);
    std::iota(iv.begin(), iv.end(), -4);
    WR1I1B(unit, 9, iv.data(), 1, 9, 8, kKey, e);
    std::vector<float> rv = {1.5f, -2.25f, 3e10f, 0.f, 7.f};
    WR1R1B(unit, 5, rv.data(), 1, 5, 7, kKey, e);
    std::vector<std::string> sv = {"alpha", "beta ", "gamma", "delta"};
    WR1C1B(unit, 4, sv.data(), 1, 4, 14, kKey, e);
    std::vector<float> m(12);
    std::iota(m.begin(), m.end(), 0.f);
    XW1R2B(unit, 12, m.data(), 1, 4, 3, 14, kKey, e);
    XW1R2B(unit, 12, m.data(), 1, 12, 1, 14, kKey, e);
    std::vector<int32_t> w = {5, 6};
    WR1I1(unit, 2, w.data(), 1, 2, 4, e);
    ASSERT_FALSE(is_err(e));
    CLFILE(unit, "keep", e);
  }

  // Reads the fixture back as a program would; stops at the first error.
  // Returns true for a clean read.
  bool read_fixture(const std::string& name) {
    std::string e;
    int32_t reclout = 0, opened = 0;
    OPSEQ(unit, name, "old", "unformatted", 0, reclout, opened, e);
    if (opened != 1 || is_err(e)) return false;
    bool ok = [&] {
      char head[4];
      if (host::read_record(unit, {{head, 4}}) != 0) return false;
      std::string kb(4, ' ');
      int32_t n = 0, nr = 0, nc = 0;
      std::vector<int32_t> iv(9);
      R1I1BD(unit, 9, "MMI", iv.data(), 1, n, kKey, kb, e);
      if (is_err(e)) return false;
      std::vector<float> rv(5);
      R1R1BD(unit, 5, "MMR", rv.data(), 1, n, kKey, kb, e);
      if (is_err(e)) return false;
      std::vector<std::string> sv(4, std::string(5, ' '));
      R1C1BD(unit, 4, "MMS", sv.data(), 1, n, kKey, kb, e);
      if (is_err(e)) return false;
      std::vector<float> m(12);
      XR2R1B(unit, 12, m.data(), 1, nr, nc, kKey, kb, e);
      if (is_err(e)) return false;
      SKARB(unit, 1, kKey, kb, e);
      if (is_err(e)) return false;
      SKAR(unit, 1, e);
      if (is_err(e)) return false;
      // Walk back over every record and forward again.
      for (int i = 0; i < 64; ++i) {
        if (host::backspace_unit(unit) != 0) return false;
      }
      int32_t positioned = 0;
      ENDSEQ(unit, "unformatted", positioned, e);
      return !is_err(e);
    }();
    host::close_unit(unit, true);
    return ok;
  }

  // Every cut and every flipped byte of the file, read by reader.
  template <class Reader>
  int sweep(const std::string& name, Reader reader) {
    const Bytes good = file_bytes(name);
    int clean = 0;
    for (size_t k = 0; k < good.size(); ++k) {
      put_bytes(name, Bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(k)));
      clean += reader(name) ? 1 : 0;
      for (unsigned char x : {0xFF, 0x01, 0x80}) {
        Bytes bad = good;
        bad[k] ^= x;
        put_bytes(name, bad);
        clean += reader(name) ? 1 : 0;
      }
    }
    put_bytes(name, good);
    return clean;
  }

  int32_t unit = 0;
};

TEST_F(Corruption, LengthFramedFixture) {
  const std::string name = dir.file("fix.har");
  write_fixture(name);
  {
    Capture cap;
    ASSERT_TRUE(read_fixture(name));
  }
  Capture cap;
  const int clean = sweep(name, [&](const std::string& n) { return read_fixture(n); });
  // Flips inside values read back cleanly; damage to the framing never does.
  EXPECT_GT(clean, 0);
  EXPECT_TRUE(read_fixture(name));
}

TEST_F(Corruption, CountFramedFixtureThroughTheConverter) {
  // The fixture converted to count framing, then every damage of that.
  const std::string lf = dir.file("fix.har"), cf = dir.file("fix.cf");
  write_fixture(lf);
  int32_t done = 0, wf = 0;
  std::string e;
  WQTCXC(kCopyLengthFramed, lf, kWriteCountFramed, cf, 1, done, wf, e);
  ASSERT_EQ(wf, 1);
  Capture cap;
  auto through_copy = [&](const std::string& n) {
    std::string err;
    int32_t converted = 0;
    std::string open_name;
    WQCVBF(n, converted, open_name, err);
    if (is_err(err)) return false;
    const bool ok = read_fixture(std::string(trim_right(open_name)));
    if (converted) std::remove(std::string(trim_right(open_name)).c_str());
    return ok;
  };
  ASSERT_TRUE(through_copy(cf));
  sweep(cf, through_copy);
  EXPECT_TRUE(through_copy(cf));
}

TEST_F(Corruption, EscapedFixture) {
  // Records of an escaped file, with bytes that need escapes.
  const std::string name = dir.file("esc.bin");
  put_bytes(name, {0xFC, 'A', 'B', 'C', 'D', 0xFE, ' ', ' ', ' ', ' ', 1, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0,
                   0xFC, 0xFE, 0, 0, 0, 0xFC, 0xFC, 0, 0, 0, 0xFE});
  auto reader = [&](const std::string& n) {
    std::string e;
    int32_t reclout = 0, opened = 0;
    OPSEQ(unit, n, "old", "unformatted", 0, reclout, opened, e);
    if (opened != 1) return false;
    char head[4];
    bool ok = host::read_record(unit, {{head, 4}}) == 0;
    if (ok) {
      std::string kb(4, ' ');
      int32_t v[2] = {}, cnt = 0;
      R1I1BD(unit, 2, "MMI", v, 1, cnt, kKey, kb, e);
      ok = !is_err(e) && v[0] == 0xFE && v[1] == 0xFC;
      for (int i = 0; ok && i < 8; ++i) ok = host::backspace_unit(unit) == 0;
    }
    host::close_unit(unit, true);
    return ok;
  };
  Capture cap;
  ASSERT_TRUE(reader(name));
  sweep(name, reader);
}

}  // namespace
}  // namespace novek
