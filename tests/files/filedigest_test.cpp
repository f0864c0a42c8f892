// Digest records: a file written with its digest array passes the check as
// long as it is whole; every changed byte of its records' data is refused
// with the file named; a file without one (as earlier versions wrote them)
// passes; records not written one after the other get no digest. The
// digest records of a work file cover the records from a position on.
#include <gtest/gtest.h>

#include <numeric>

#include "files/datarecords.h"
#include "files/filedigest.h"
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
  std::string check(std::string& out) {
    std::string e;
    open("old");
    Capture cap;
    check_file_digest(unit, "Fixture", "TEST", e);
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
    const bool ok = !is_err(e2) && region_digest_matches(unit);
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
