// Data records of one- and two-dimensional arrays.
#include <gtest/gtest.h>

#include <cstring>
#include <numeric>

#include "files/datarecords.h"
#include "files/support.h"
#include "host/hostfile.h"
#include "runctl/errors.h"

namespace novek {
namespace {

using testing::Capture;
using testing::file_bytes;
using testing::FilesTest;
using testing::is_err;
using Bytes = std::vector<unsigned char>;

// Four bytes long, as the records here expect: head(4, ...) skips that many, and the damaged
// records below write exactly four bytes from a key.
const std::string kKey = "    ";

// Expected errors are compared in their decoded form. DCDEV turns a short code such as "E 1 110"
// into the text a routine leaves in its error string, so the tests need not repeat the message
// wording.
std::string code(const char* c) {
  std::string e;
  DCDEV(c, e);
  return e;
}

// Each test writes records on one open unit, rewinds it, and then either looks at the raw header
// integers with head() or reads the arrays back through the library. Damaged input comes from
// raw_record() or host::write_record, which bypass the checks of the array writers.
class DataRecords : public FilesTest {
 protected:
  void SetUp() override {
    FilesTest::SetUp();
    name = dir.file("d.bin");
    host::OpenOptions o;
    o.status = host::OpenStatus::new_file;
    o.form = host::Form::binary;
    ASSERT_EQ(host::open_unit(kUnit, name, o), 0);
  }
  // A failed ASSERT here returns from this helper only; the calling test goes on.
  void rewind() { ASSERT_EQ(host::rewind_unit(kUnit), 0); }
  // The leading integers of the next record (after a key of klen bytes).
  std::vector<int32_t> head(size_t klen, int nints) {
    // The key is read only to get past it, so its content is not checked. Ending the record after
    // the leading integers leaves the unit at the next one, which lets successive calls walk
    // through the headers. EXPECT is used because ASSERT cannot appear in a function that returns
    // a value.
    std::string key(klen, '?');
    std::vector<int32_t> v(static_cast<size_t>(nints));
    int64_t len;
    EXPECT_EQ(host::begin_read_record(kUnit, len), 0);
    if (klen) {
      EXPECT_EQ(host::read_record_data(kUnit, key.data(), klen), 0);
    }
    EXPECT_EQ(host::read_record_data(kUnit, v.data(), v.size() * 4), 0);
    EXPECT_EQ(host::end_read_record(kUnit), 0);
    return v;
  }
  // Writes a record made of a key and integers, as a damaged writer might.
  void raw_record(std::initializer_list<int32_t> ints, const std::string& key = kKey) {
    // Key and integers go out as one record. The integers are written as given, so counts may
    // contradict the values that follow.
    std::vector<int32_t> v(ints);
    ASSERT_EQ(host::write_record(kUnit, {{key.data(), key.size()}, {v.data(), v.size() * 4}}), 0);
  }
  static constexpr int32_t kUnit = 40;
  std::string name;
  // A test that goes on after an expected error clears this first, so that the next comparison
  // sees only the new error.
  std::string e;
};

TEST_F(DataRecords, OneDimensionalRecordBytes) {
  // The second value has four different bytes, which fixes the byte order: it must appear in the
  // file as 4, 3, 2, 1.
  const int32_t v[2] = {1, 0x01020304};
  WR1I1B(kUnit, 2, v, 1, 2, 8000, kKey, e);
  ASSERT_FALSE(is_err(e));
  ASSERT_EQ(host::close_unit(kUnit, true), 0);
  const Bytes want = {0xFD, 0x63, 0, 0, 0, ' ', ' ', ' ', ' ', 1, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0,
                      1,    0,    0, 0, 4,   3,   2,   1,   0x70};
  EXPECT_EQ(file_bytes(name), want);
}

// A count of zero still produces a record, with header 1, 0, 0, so a reader finds the array in its
// place. Reading it sets n from -1 to 0 and leaves the 5 in the target untouched.
TEST_F(DataRecords, EmptyArrayIsOneRecord) {
  const float none[1] = {0};
  WR1R1B(kUnit, 1, none, 1, 0, 8000, kKey, e);
  rewind();
  EXPECT_EQ(head(4, 3), (std::vector<int32_t>{1, 0, 0}));
  rewind();
  float back[1] = {5};
  std::string kb(4, '?');
  int32_t n = -1;
  R1R1BD(kUnit, 1, "MMX", back, 1, n, kKey, kb, e);
  EXPECT_FALSE(is_err(e));
  EXPECT_EQ(n, 0);
  EXPECT_EQ(back[0], 5);
}

TEST_F(DataRecords, RecordCountsFollowTheCapacity) {
  std::vector<int32_t> v(7997);
  std::iota(v.begin(), v.end(), 1);
  // The capacity counts 4-byte words, and the key and three header integers use four of them: 8000
  // - 4 = 7996 values. So 7996 values fill one record and 7997 need a second holding a single
  // value. Without a key the limit is 8000 - 3 = 7997, and one record is enough.
  WR1I1B(kUnit, 7997, v.data(), 1, 7996, 8000, kKey, e);
  WR1I1B(kUnit, 7997, v.data(), 1, 7997, 8000, kKey, e);
  WR1I1(kUnit, 7997, v.data(), 1, 7997, 8000, e);
  ASSERT_FALSE(is_err(e));
  rewind();
  EXPECT_EQ(head(4, 3), (std::vector<int32_t>{1, 7996, 7996}));
  EXPECT_EQ(head(4, 3), (std::vector<int32_t>{2, 7997, 7996}));
  EXPECT_EQ(head(4, 3), (std::vector<int32_t>{1, 7997, 1}));
  EXPECT_EQ(head(0, 3), (std::vector<int32_t>{1, 7997, 7997}));

  rewind();
  std::vector<int32_t> r(8000, 0);
  std::string kb(4, ' ');
  int32_t n = 0;
  // Storing starts at element 3, so the values 1 to 7996 land in r[2] to r[7997].
  R1I1BD(kUnit, 8000, "MMX", r.data(), 3, n, kKey, kb, e);
  EXPECT_EQ(n, 7996);
  EXPECT_EQ(r[2], 1);
  EXPECT_EQ(r[7997], 7996);
  // No rewind is needed: the previous read stopped after the last record of its own array, so this
  // one begins at the first record of the second.
  RD1I1B(kUnit, 8000, r.data(), 1, n, kKey, kb, e);
  EXPECT_EQ(n, 7997);
  EXPECT_TRUE(std::equal(v.begin(), v.end(), r.begin()));
  EXPECT_FALSE(is_err(e));
}

TEST_F(DataRecords, StringsRoundTrip) {
  std::vector<std::string> s(5000, std::string(12, ' '));
  // The index makes every string distinct within its first eight characters or so; number 4321
  // becomes "elem4321xxxx".
  for (size_t i = 0; i < s.size(); ++i) s[i] = ("elem" + std::to_string(i) + "xxxxxxxx").substr(0, 12);
  XMPWCB(kUnit, 5000, s.data(), 1, 5000, 8, 30000, kKey, e);
  // Elements 2 to 4 are written, that is s[1] to s[3], which is why the last string read back must
  // equal s[3].
  WR1C1B(kUnit, 5000, s.data(), 2, 3, 8000, kKey, e);
  ASSERT_FALSE(is_err(e));
  rewind();
  // (30000 - 4) div 12 strings per record, whatever LENW is.
  EXPECT_EQ(head(4, 3), (std::vector<int32_t>{3, 5000, 2499}));
  EXPECT_EQ(head(4, 3), (std::vector<int32_t>{2, 5000, 2499}));
  EXPECT_EQ(head(4, 3), (std::vector<int32_t>{1, 5000, 2}));
  rewind();
  std::vector<std::string> r(5000, std::string(12, '#'));
  std::string kb(4, ' ');
  int32_t n = 0;
  // Only the first eight characters of each element are replaced. Element 4321 comes from the
  // second record, since 2499 <= 4321 < 4998, and ends as "elem4321####".
  XMRCBD(kUnit, 5000, "MMS", r.data(), 1, 8, n, kKey, kb, e);
  ASSERT_FALSE(is_err(e));
  EXPECT_EQ(n, 5000);
  EXPECT_EQ(r[4321], s[4321].substr(0, 8) + "####");
  std::vector<std::string> r2(3, std::string(12, '#'));
  R1C1BD(kUnit, 3, "MMS", r2.data(), 1, n, kKey, kb, e);
  EXPECT_EQ(n, 3);
  EXPECT_EQ(r2[2], s[3]);
  // Too many characters for the receiving strings: nothing is read.
  rewind();
  std::vector<std::string> small(2, std::string(6, ' '));
  Capture cap;
  XMRCBD(kUnit, 2, "MMS", small.data(), 1, 8, n, kKey, kb, e);
  EXPECT_EQ(e, "E-ATTEMPT TO READ TOO MANY CHARACTERS");
  EXPECT_NE(cap.text().find("LENTOREAD = 8"), std::string::npos);
}

TEST_F(DataRecords, WriterChecks) {
  const int32_t v[4] = {1, 2, 3, 4};
  const std::vector<std::string> s(2, "abcd");
  // In order: a start below 1; a start of 5 past dimension 4, refused even for an empty array; a
  // negative count; a range ending at 2 + 4 - 1 = 5, past dimension 4; and a capacity of 4 words,
  // which the key and header use up, leaving no room for a value.
  const struct {
    int32_t dim, start, n, mmrecl;
    const char* code;
  } cases[] = {{4, 0, 1, 8000, "E 1 110"}, {4, 5, 0, 8000, "E 1 120"}, {4, 1, -1, 8000, "E 1 130"},
               {4, 2, 4, 8000, "E 1 140"}, {4, 1, 4, 4, "E 1 150"}};
  for (const auto& c : cases) {
    std::string err;
    Capture cap;
    WR1I1B(kUnit, c.dim, v, c.start, c.n, c.mmrecl, kKey, err);
    EXPECT_EQ(err, code(c.code)) << c.code;
  }
  std::string err;
  Capture cap;
  // The strings have four characters, so a length of 5 is too long; the 0 below is refused with a
  // code of its own.
  XMPWCB(kUnit, 2, s.data(), 1, 2, 5, 30000, kKey, err);
  EXPECT_EQ(err, code("E 1 145"));
  err.clear();
  XMPWCB(kUnit, 2, s.data(), 1, 2, 0, 30000, kKey, err);
  EXPECT_EQ(err, code("E 1 142"));
}

TEST_F(DataRecords, MatrixCuts) {
  std::vector<float> a(3 * 4000);
  for (size_t i = 0; i < a.size(); ++i) a[i] = static_cast<float>(i) * 0.5f;
  // A matrix record holds at most 8000 - 9 = 7991 values. With 3 rows, whole columns are kept
  // together: 7991 div 3 = 2663 columns go in the first record and the other 1337 in the second.
  XW1R2B(kUnit, 12000, a.data(), 1, 3, 4000, 8000, kKey, e);
  std::vector<int32_t> b(10000 * 2);
  std::iota(b.begin(), b.end(), 0);
  // A column of 10000 rows exceeds one record, so each column is cut into rows 1 to 7991 and 7992
  // to 10000. Two columns give four records, and no record spans two columns.
  XW1I2B(kUnit, 20000, b.data(), 1, 10000, 2, 8000, kKey, e);
  // A matrix without rows still takes one record, with the row range 1 to 0, so its 5 columns
  // survive the round trip.
  XW1I2B(kUnit, 1, b.data(), 1, 0, 5, 8000, kKey, e);
  ASSERT_FALSE(is_err(e));
  rewind();
  EXPECT_EQ(head(4, 7), (std::vector<int32_t>{2, 3, 4000, 1, 3, 1, 2663}));
  EXPECT_EQ(head(4, 7), (std::vector<int32_t>{1, 3, 4000, 1, 3, 2664, 4000}));
  EXPECT_EQ(head(4, 7), (std::vector<int32_t>{4, 10000, 2, 1, 7991, 1, 1}));
  EXPECT_EQ(head(4, 7), (std::vector<int32_t>{3, 10000, 2, 7992, 10000, 1, 1}));
  EXPECT_EQ(head(4, 7), (std::vector<int32_t>{2, 10000, 2, 1, 7991, 2, 2}));
  EXPECT_EQ(head(4, 7), (std::vector<int32_t>{1, 10000, 2, 7992, 10000, 2, 2}));
  EXPECT_EQ(head(4, 7), (std::vector<int32_t>{1, 0, 5, 1, 0, 1, 5}));

  rewind();
  std::string kb(4, ' ');
  int32_t nr = 0, nc = 0;
  std::vector<float> ra(12001, -1);
  // Storing from element 2 must leave ra[0] at -1.
  XR2R1B(kUnit, 12001, ra.data(), 2, nr, nc, kKey, kb, e);
  EXPECT_EQ(nr, 3);
  EXPECT_EQ(nc, 4000);
  EXPECT_EQ(ra[0], -1);
  EXPECT_TRUE(std::equal(a.begin(), a.end(), ra.begin() + 1));
  std::vector<int32_t> rb(20000, -1);
  XR2I1B(kUnit, 20000, rb.data(), 1, nr, nc, kKey, kb, e);
  EXPECT_EQ(rb, b);
  XR2I1B(kUnit, 1, rb.data(), 1, nr, nc, kKey, kb, e);
  EXPECT_EQ(nr, 0);
  EXPECT_EQ(nc, 5);
  EXPECT_FALSE(is_err(e));
}

TEST_F(DataRecords, MatrixSections) {
  // A 6 x 5 matrix; the 3 x 2 section at (3, 2) is written and read back
  // into another corner of a 4 x 4 matrix.
  std::vector<int32_t> m(30);
  std::iota(m.begin(), m.end(), 100);
  // Matrices are stored by columns. The first element of the section, m(3, 2), is m[1 * 6 + 2] =
  // 108, and the read below puts it at t(2, 3), which is t[2 * 4 + 1].
  XW2I2B(kUnit, 6, 5, m.data(), 3, 2, 3, 2, 8000, kKey, e);
  ASSERT_FALSE(is_err(e));
  rewind();
  EXPECT_EQ(head(4, 7), (std::vector<int32_t>{1, 3, 2, 1, 3, 1, 2}));
  rewind();
  std::vector<int32_t> t(16, 0);
  std::string kb(4, ' ');
  int32_t nr = 0, nc = 0;
  XR2I2B(kUnit, 4, 4, t.data(), 2, 3, nr, nc, kKey, kb, e);
  ASSERT_FALSE(is_err(e));
  // Element (i, j) of the section is m(3 + i - 1, 2 + j - 1), stored at
  // t(2 + i - 1, 3 + j - 1).
  for (int j = 1; j <= 2; ++j)
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(t[(3 + j - 2) * 4 + (2 + i - 2)], m[(2 + j - 2) * 6 + (3 + i - 2)]);
  EXPECT_EQ(t[0], 0);
  // It does not fit at (3, 3) of a 4 x 4 matrix.
  rewind();
  Capture cap;
  std::vector<float> f(16);
  // Three rows from row 3 would end at row 5 of 4.
  XR2R2B(kUnit, 4, 4, f.data(), 3, 3, nr, nc, kKey, kb, e);
  EXPECT_EQ(e, code("E 3 310"));
}

TEST_F(DataRecords, ReaderChecksOfDamagedRuns) {
  struct Case {
    std::vector<std::vector<int32_t>> recs;  // remaining, total, count, values
    const char* key;
    const char* code;
  };
  // In order: the remaining count goes 3, 2, 2 instead of falling to 1; the last record arrives
  // with 2 of 3 values delivered; the key differs; the count is negative; the count 2 exceeds the
  // total 1; the total changes from 2 to 3 between records.
  const Case cases[] = {
      {{{3, 3, 1, 7}, {2, 3, 1, 8}, {2, 3, 1, 9}}, "    ", "E 2 230"},
      {{{2, 3, 1, 7}, {1, 3, 1, 8}}, "    ", "E 4 260"},
      {{{1, 1, 1, 7}}, "KEY1", "E 2 225"},
      {{{1, 1, -1}}, "    ", "E 1 210"},
      {{{1, 1, 2, 7, 8}}, "    ", "E 1 220"},
      {{{2, 2, 1, 7}, {1, 3, 1, 8}}, "    ", "E 4 250"},
  };
  for (const Case& c : cases) {
    // Every case is written from the start of the same file, so the read after the next rewind
    // meets this case first.
    ASSERT_EQ(host::rewind_unit(kUnit), 0);
    for (const auto& r : c.recs) {
      ASSERT_EQ(host::write_record(kUnit, {{c.key, 4}, {r.data(), r.size() * 4}}), 0);
    }
    rewind();
    std::vector<int32_t> t(10, 0);
    std::string kb(4, ' ');
    int32_t n = 0;
    std::string err;
    Capture cap;
    R1I1BD(kUnit, 10, "MMX", t.data(), 1, n, kKey, kb, err);
    EXPECT_EQ(err, code(c.code)) << c.code;
  }
}

TEST_F(DataRecords, ReaderChecksOfDamagedMatrices) {
  const struct {
    std::vector<int32_t> h;  // remaining, NROW, NCOL, rows, columns
    const char* code;
  } cases[] = {
      {{1, 2, 2, 0, 2, 1, 2}, "E 2 220"}, {{1, 2, 2, 1, 2, 0, 2}, "E 2 230"}, {{1, 2, 2, 2, 1, 1, 2}, "E 2 240"},
      {{1, 2, 2, 1, 2, 2, 1}, "E 2 250"}, {{1, 2, 2, 1, 3, 1, 2}, "E 2 260"}, {{1, 2, 2, 1, 2, 1, 3}, "E 2 270"},
      {{1, 3, 3, 1, 3, 1, 3}, "E 3 310"}, {{1, 2, 2, 1, 2, 1, 1}, "E 4 360"}, {{1, -3, 0, 1, -3, 1, 0}, "E 2 240"},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(host::rewind_unit(kUnit), 0);
    std::vector<int32_t> r = c.h;
    // Nine filler values are enough for the largest block claimed, 3 x 3, so a case is refused for
    // its header and not for a record that is too short.
    r.resize(r.size() + 9, 5);
    ASSERT_EQ(host::write_record(kUnit, {{kKey.data(), 4}, {r.data(), r.size() * 4}}), 0);
    rewind();
    std::vector<float> t(4, 0);
    std::string kb(4, ' ');
    int32_t nr = 0, nc = 0;
    std::string err;
    Capture cap;
    // The target holds 4 values, so the 3 x 3 case fails on size. The case with columns 1 to 1 of
    // 2 passes the header checks but ends with a column still undelivered.
    XR2R1B(kUnit, 4, t.data(), 1, nr, nc, kKey, kb, err);
    EXPECT_EQ(err, code(c.code)) << c.code;
  }
  // Counters that do not fall by one, a wrong key.
  ASSERT_EQ(host::rewind_unit(kUnit), 0);
  // The second record repeats 3 where 2 is due, which stops the first read. The next read then
  // starts at the third record and fails on its key.
  raw_record({3, 1, 2, 1, 1, 1, 1, 9});
  raw_record({3, 1, 2, 1, 1, 2, 2, 9});
  raw_record({1, 1, 2, 1, 1, 1, 1, 9}, "ABCD");
  rewind();
  std::vector<float> t(4, 0);
  std::string kb(4, ' ');
  int32_t nr = 0, nc = 0;
  Capture cap;
  XR2R1B(kUnit, 4, t.data(), 1, nr, nc, kKey, kb, e);
  EXPECT_EQ(e, code("E 2 210"));
  e.clear();
  XR2R1B(kUnit, 4, t.data(), 1, nr, nc, kKey, kb, e);
  EXPECT_EQ(e, code("E 2 205"));
}

TEST_F(DataRecords, ArrayTooLongForItsVector) {
  std::vector<int32_t> v(10);
  std::iota(v.begin(), v.end(), 1);
  // The ten values are split 6 + 4. The first record fits the nine elements of the target; the
  // second would end at element 10.
  WR1I1B(kUnit, 10, v.data(), 1, 10, 10, kKey, e);  // 6 values per record
  rewind();
  std::vector<int32_t> t(9, 0);
  std::string kb(4, ' ');
  int32_t n = 0;
  {
    Capture cap;
    R1I1BD(kUnit, 9, "MMNZ", t.data(), 1, n, kKey, kb, e);
    EXPECT_NE(cap.text().find("MMNZ"), std::string::npos);
  }
  EXPECT_EQ(e, "E-Parameter value problem");
  EXPECT_EQ(t[5], 6);  // the first record is stored
  EXPECT_EQ(t[6], 0);  // the second is not read
  e.clear();
  rewind();
  Capture cap;
  // The same overrun through this reader gives a numbered code, where R1I1BD reports a parameter
  // problem and prints the array name it was passed.
  RD1I1B(kUnit, 9, t.data(), 1, n, kKey, kb, e);
  EXPECT_EQ(e, code("E 3 240"));
}

TEST_F(DataRecords, ReadFailuresAreReported) {
  const int32_t v[1] = {1};
  WR1I1B(kUnit, 1, v, 1, 1, 8000, kKey, e);
  rewind();
  std::vector<int32_t> t(4);
  std::string kb(4, ' ');
  int32_t n = 0;
  R1I1BD(kUnit, 4, "MMX", t.data(), 1, n, kKey, kb, e);
  ASSERT_FALSE(is_err(e));
  {
    Capture cap;
    // The only array has been read already, so this call meets the end of the file.
    R1I1BD(kUnit, 4, "MMX", t.data(), 1, n, kKey, kb, e);
  }
  EXPECT_EQ(e, "E--END OF FILE DURING READ");
  e.clear();
  ASSERT_EQ(host::rewind_unit(kUnit), 0);
  raw_record({1, 3, 3, 7});  // promises three values, holds one
  rewind();
  Capture cap;
  R1I1BD(kUnit, 4, "MMX", t.data(), 1, n, kKey, kb, e);
  EXPECT_EQ(e, "E--READ ERROR");
  const std::string out = cap.text();
  EXPECT_NE(out.find("IOSTAT value is"), std::string::npos);
  // After the read-error lines, the file named and what is wrong with it.
  EXPECT_NE(out.find("%% The file"), std::string::npos) << out;
  EXPECT_NE(out.find("d.bin'\n     is damaged: a record of it is shorter than expected."), std::string::npos)
      << out;
  // The order matters too: the general read-error lines must come before the explanation naming
  // the file.
  EXPECT_LT(out.find("IOSTAT value is"), out.find("%% The file")) << out;
}

TEST_F(DataRecords, SkippingArrays) {
  std::vector<int32_t> v(20);
  std::iota(v.begin(), v.end(), 1);
  // 11 - 4 = 7 values per record, so 20 values split as 7 + 7 + 6.
  WR1I1B(kUnit, 20, v.data(), 1, 20, 11, kKey, e);  // 7 per record: 3 records
  WR1I1B(kUnit, 20, v.data(), 1, 2, 11, kKey, e);
  WR1I1(kUnit, 20, v.data(), 1, 20, 11, e);          // 8 per record: 3 records
  WR1I1(kUnit, 20, v.data(), 1, 1, 11, e);
  const int32_t last = 77;
  WR1I1B(kUnit, 1, &last, 1, 1, 8000, kKey, e);
  rewind();
  // Start at the second record of the first array: the rest of it goes.
  ASSERT_EQ(host::read_record(kUnit, {}), 0);
  std::string kb(4, ' ');
  // The count is in arrays, not records. The two records left of the first array make up one, and
  // the single record of the second array makes up the other.
  SKARB(kUnit, 2, kKey, kb, e);
  // Likewise for the arrays without a key: 3 + 1 records are passed, which leaves the unit at the
  // record holding 77.
  SKAR(kUnit, 2, e);
  ASSERT_FALSE(is_err(e));
  int32_t n = 0, r = 0;
  R1I1BD(kUnit, 1, "MMX", &r, 1, n, kKey, kb, e);
  EXPECT_EQ(r, 77);
  Capture cap;
  // Skipping zero arrays is an error, not a call that does nothing.
  SKARB(kUnit, 0, kKey, kb, e);
  EXPECT_EQ(e, code("E 1 110"));
}

}  // namespace
}  // namespace novek
