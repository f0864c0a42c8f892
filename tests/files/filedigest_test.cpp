// Digest records: a file written with its digest array passes the check as
// long as it is whole; every changed byte of its records' data is refused
// with the file named; a file without one (as earlier versions wrote them)
// passes; records not written one after the other get no digest. The
// digest records of a work file cover the records from a position on.
#include <gtest/gtest.h>

#include <numeric>

#include "common/framedrecords.h"
#include "files/datarecords.h"
#include "files/filedigest.h"
#include "files/headerarray/haarrays.h"
#include "files/headerarray/hafile.h"
#include "files/openseq.h"
#include "files/support.h"
#include "host/hostfile.h"
#include "host/recorddigest.h"

namespace novek {
namespace {

using testing::Capture;
using testing::file_bytes;
using testing::FilesTest;
using testing::is_err;
using testing::put_bytes;
using Bytes = std::vector<unsigned char>;

// The data of each length-framed record after the file's mark: first byte
// and length (the framing as the record layer writes it: a 1 to 4 byte
// prefix of length times 4 plus its size less one, a trailer of the size
// class of length plus prefix).
struct Span {
  size_t at, length;
};
std::vector<Span> record_data(const Bytes& b) {
  std::vector<Span> r;
  size_t at = 1;
  while (at < b.size()) {
    const size_t n = (b[at] & 3u) + 1;
    uint32_t w = 0;
    for (size_t k = 0; k < n && at + k < b.size(); ++k) w |= static_cast<uint32_t>(b[at + k]) << (8 * k);
    const size_t len = w >> 2, back = len + n;
    const size_t m = back < 64 ? 1 : back < 16384 ? 2 : back < 4194304 ? 3 : 4;
    r.push_back({at + n, len});
    at += n + len + m;
  }
  return r;
}

class FileDigest : public FilesTest {
 protected:
  void SetUp() override {
    FilesTest::SetUp();
    std::string e;
    WQUNIT("new", unit, e);
    name = dir.file("fixture.bin");
  }

  void open(const char* status) {
    std::string e;
    int32_t reclout = 0, opened = 0;
    OPSEQ(unit, name, status, "unformatted", 0, reclout, opened, e);
    ASSERT_EQ(opened, 1) << e;
  }
  // A header record and three arrays cut into several records by small
  // capacities; then, WITH_DIGEST, the digest array.
  void write_fixture(bool with_digest) {
    std::string e;
    open("new");
    start_digest(unit, "TEST", e);
    ASSERT_EQ(host::write_record(unit, {{"ABCD", 4}}), 0);
    std::vector<int32_t> iv(9);
    std::iota(iv.begin(), iv.end(), -4);
    WR1I1B(unit, 9, iv.data(), 1, 9, 8, "    ", e);
    std::vector<float> rv = {1.5f, -2.25f, 3e10f, 0.f, 7.f};
    WR1R1B(unit, 5, rv.data(), 1, 5, 7, "    ", e);
    std::vector<std::string> sv = {"alpha", "beta ", "gamma"};
    WR1C1B(unit, 3, sv.data(), 1, 3, 14, "    ", e);
    if (with_digest) write_file_digest(unit, "TEST", e);
    ASSERT_FALSE(is_err(e)) << e;
    CLFILE(unit, "keep", e);
  }
  // The check on the file as it stands: ERRMES and what it printed.
  std::string check(std::string& out, const char* kind = "Fixture") {
    std::string e;
    open("old");
    Capture cap;
    check_file_digest(unit, kind, "TEST", e);
    out = cap.text();
    std::string e2;
    CLFILE(unit, "keep", e2);
    return e;
  }

  int32_t unit = 0;
  std::string name;
};

TEST_F(FileDigest, WholeFilePassesAndEveryChangedDataByteIsRefused) {
  write_fixture(true);
  const Bytes whole = file_bytes(name);
  std::string out;
  EXPECT_EQ(check(out), "") << out;
  const auto rs = record_data(whole);
  ASSERT_GE(rs.size(), 8u);
  // The header "XXDG" and one 1-D record of two words come last.
  ASSERT_EQ(rs[rs.size() - 2].length, 4u);
  EXPECT_EQ(std::string(whole.begin() + rs[rs.size() - 2].at, whole.begin() + rs[rs.size() - 2].at + 4), "XXDG");
  EXPECT_EQ(rs.back().length, 24u);
  int refused = 0, bytes = 0;
  for (size_t k = 0; k < rs.size(); ++k) {
    if (k == rs.size() - 2) continue;  // the header itself: the file then has no digest
    for (size_t at = rs[k].at; at < rs[k].at + rs[k].length; ++at) {
      Bytes b = whole;
      b[at] ^= 0x21;
      put_bytes(name, b);
      const std::string e = check(out);
      ++bytes;
      if (e == "E-Damaged Fixture file" && out.find("%% The Fixture file") != std::string::npos &&
          out.find("fixture.bin") != std::string::npos && out.find("is damaged") != std::string::npos) {
        ++refused;
      } else {
        ADD_FAILURE() << "record " << k << " byte " << at << ": '" << e << "'\n" << out;
      }
    }
  }
  EXPECT_EQ(refused, bytes);
  // A changed framing byte never passes for a record of other data: it is
  // refused, or (when it hides the digest array) passes as a file without
  // one; never a fault.
  for (size_t at = 1; at < whole.size(); ++at) {
    Bytes b = whole;
    b[at] ^= 0x04;
    put_bytes(name, b);
    const std::string e = check(out);
    EXPECT_TRUE(e.empty() || e == "E-Damaged Fixture file") << at << ": " << e;
  }
}

TEST_F(FileDigest, FileWithoutDigestPassesAsBefore) {
  write_fixture(false);
  const Bytes b = file_bytes(name);
  std::string out;
  EXPECT_EQ(check(out), "") << out;
  EXPECT_EQ(out.find("%%"), std::string::npos) << out;
  EXPECT_EQ(file_bytes(name), b) << "the check changed the file";
}

// A file without its digest array is read as an earlier version wrote it,
// unless it ends where its own records show that more were to come: after
// a header record, or inside an array of several data records. The
// fixture's records: the header, the integers in three records, the reals
// in two, the strings in two (capacities 8, 7 and 14).
TEST_F(FileDigest, FileWithoutDigestCutWhereMoreWasAnnouncedIsRefused) {
  write_fixture(false);
  const Bytes whole = file_bytes(name);
  const auto rs = testing::framed_records(whole);
  ASSERT_EQ(rs.size(), 8u);
  // Whether the file ends at the end of an array after record k.
  const bool ends_array[8] = {false, false, false, true, false, true, false, true};
  for (size_t k = 0; k < rs.size(); ++k) {
    SCOPED_TRACE(k);
    put_bytes(name, Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(rs[k].start + rs[k].size)));
    std::string out;
    const std::string e = check(out);
    if (ends_array[k]) {
      EXPECT_EQ(e, "") << out;
    } else {
      EXPECT_EQ(e, "E-Damaged Fixture file") << out;
      EXPECT_NE(out.find("%% The Fixture file"), std::string::npos) << out;
      EXPECT_NE(out.find("fixture.bin'\n     is damaged: it ends before the records its own header announces."),
                std::string::npos)
          << out;
    }
  }
}

// The digest array of a Header Array file (the BCV file) is read through
// the Header Array reader: any cut of its data records that the reader
// takes passes, as the one record the writer makes does; a changed digest
// is refused, and so is the digest array of the other form on it.
TEST_F(FileDigest, HeaderArrayDigestArrayIsReadByTheArrayReader) {
  enum class Form { writer, two_records, one_dimensional };
  std::string e;
  WQSEHA("off", e);
  for (const Form form : {Form::writer, Form::two_records, Form::one_dimensional}) {
    SCOPED_TRACE(static_cast<int>(form));
    Capture quiet;  // the notes of the opener
    open("new");
    start_digest(unit, "TEST", e);
    const std::vector<int32_t> m = {1, 2, 3, 4};
    PUTIM(unit, "INTS", m, 2, 2, 2, 2, "ints", e);
    int32_t w[2] = {0, 0};
    if (form != Form::one_dimensional) {
      ASSERT_TRUE(whole_file_digest(unit, w, "TEST", e));
    }
    if (form == Form::writer) {
      PUTIM(unit, kDigestHeader, w, 2, 1, 2, 1, "DIGEST", e);
    } else if (form == Form::two_records) {
      // The header, the second record of a 2 x 1 integer array, and its
      // values as two blocks of one row (record capacity 10: one value).
      ASSERT_EQ(host::write_record(unit, {{kDigestHeader, 4}}), 0);
      const std::string second = "    2IFULL" + std::string(70, ' ');
      const int32_t dims[3] = {2, 2, 1};
      ASSERT_EQ(host::write_record(unit, {{second.data(), second.size()}, {dims, 12}}), 0);
      XW1I2B(unit, 2, w, 1, 2, 1, 10, "    ", e);
    } else {
      write_file_digest(unit, "TEST", e);
    }
    ASSERT_FALSE(is_err(e)) << e;
    CLFILE(unit, "keep", e);
    quiet.text();
    std::string out;
    e = check(out, "BCV");
    if (form == Form::one_dimensional) {
      EXPECT_EQ(e, "E-Damaged BCV file") << out;
      EXPECT_NE(out.find("is damaged: its digest array is damaged."), std::string::npos) << out;
      continue;
    }
    EXPECT_EQ(e, "") << out;
    // The last data record holds the second word: changed, it is refused.
    Bytes b = file_bytes(name);
    const auto rs = testing::framed_records(b);
    ASSERT_FALSE(rs.empty());
    b[rs.back().at + rs.back().length - 1] ^= 0x10;
    put_bytes(name, b);
    EXPECT_EQ(check(out, "BCV"), "E-Damaged BCV file") << out;
    EXPECT_NE(out.find("its records do not match the digest written with them"), std::string::npos) << out;
  }
}

// Each opening of a file is checked whole once: a second check while it is
// still open passes at once (a change made meanwhile by another program is
// left to the readers); the file is read again when opened anew.
TEST_F(FileDigest, EachOpeningIsCheckedOnce) {
  // A file larger than what a unit keeps of it in memory, so that a second
  // reading would see the file as it is on disk.
  std::string e;
  open("new");
  start_digest(unit, "TEST", e);
  std::vector<int32_t> big(400000);
  std::iota(big.begin(), big.end(), 0);
  WR1I1B(unit, 400000, big.data(), 1, 400000, 8000, "    ", e);
  write_file_digest(unit, "TEST", e);
  ASSERT_FALSE(is_err(e)) << e;
  CLFILE(unit, "keep", e);
  const Bytes whole = file_bytes(name);
  ASSERT_GT(whole.size(), 1u << 20);
  Bytes damaged = whole;
  damaged[testing::framed_records(whole)[0].at + 100] ^= 0x21;
  open("old");
  check_file_digest(unit, "Fixture", "TEST", e);
  ASSERT_EQ(e, "");
  put_bytes(name, damaged);
  check_file_digest(unit, "Fixture", "TEST", e);
  EXPECT_EQ(e, "") << "read whole a second time";
  CLFILE(unit, "keep", e);
  std::string out;
  EXPECT_EQ(check(out), "E-Damaged Fixture file") << "opened anew, not read again\n" << out;
}

TEST_F(FileDigest, RecordsNotWrittenInARowGetNoDigest) {
  std::string e;
  open("new");
  start_digest(unit, "TEST", e);
  ASSERT_EQ(host::write_record(unit, {{"ABCD", 4}}), 0);
  ASSERT_EQ(host::write_record(unit, {{"EFGH", 4}}), 0);
  WQREW(unit, e);
  // Written at the start again: the records digested are gone.
  ASSERT_EQ(host::write_record(unit, {{"IJKL", 4}}), 0);
  write_file_digest(unit, "TEST", e);
  EXPECT_EQ(e, "");
  CLFILE(unit, "keep", e);
  const Bytes b = file_bytes(name);
  EXPECT_EQ(record_data(b).size(), 1u) << "a digest for records that were cut off";
}

TEST_F(FileDigest, RegionDigestCoversTheRecordsAfterItsTag) {
  std::string e;
  open("new");
  ASSERT_EQ(host::write_record(unit, {{"TAG1", 4}}), 0);
  start_digest(unit, "TEST", e);
  std::vector<int32_t> iv(20);
  std::iota(iv.begin(), iv.end(), 1);
  WR1I1B(unit, 20, iv.data(), 1, 20, 8, "    ", e);
  write_region_digest(unit, "TEST", e);
  ASSERT_EQ(host::write_record(unit, {{"TAG2", 4}}), 0);
  ASSERT_FALSE(is_err(e)) << e;
  CLFILE(unit, "keep", e);
  const Bytes whole = file_bytes(name);
  auto matches = [&](const Bytes& b) {
    put_bytes(name, b);
    open("old");
    std::string e2;
    POSFIL(unit, "TAG1", e2);
    const bool ok = !is_err(e2) && region_digest_damage(unit) == nullptr;
    CLFILE(unit, "keep", e2);
    return ok;
  };
  EXPECT_TRUE(matches(whole));
  const auto rs = record_data(whole);
  for (size_t k = 1; k + 1 < rs.size(); ++k) {
    for (size_t at = rs[k].at; at < rs[k].at + rs[k].length; ++at) {
      Bytes b = whole;
      b[at] ^= 0x40;
      EXPECT_FALSE(matches(b)) << "record " << k << " byte " << at;
    }
  }
  // Without its digest record (the tag after the records directly) the
  // records are not taken as whole.
  Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(rs[rs.size() - 2].at - 1));
  EXPECT_FALSE(matches(cut));
}

// The digest does not depend on how a record's data are handed over.
TEST(RecordDigest, PiecesOfARecordGiveTheDigestOfTheWhole) {
  std::vector<unsigned char> data(103);
  std::iota(data.begin(), data.end(), 7);
  host::RecordDigest whole;
  whole.add(data.data(), data.size());
  whole.end_record(103);
  for (size_t piece : {1u, 3u, 5u, 8u, 13u}) {
    host::RecordDigest d;
    for (size_t at = 0; at < data.size(); at += piece) d.add(data.data() + at, std::min(piece, data.size() - at));
    d.end_record(103);
    EXPECT_EQ(d.value(), whole.value()) << piece;
  }
  // The same bytes cut into two records give another digest.
  host::RecordDigest two;
  two.add(data.data(), 50);
  two.end_record(50);
  two.add(data.data() + 50, 53);
  two.end_record(53);
  EXPECT_NE(two.value(), whole.value());
}

}  // namespace
}  // namespace novek
