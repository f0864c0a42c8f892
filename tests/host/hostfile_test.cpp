// Files by unit number: framing bytes, positioning, statuses and queries.
#include "host/hostfile.h"
#include "host/stops.h"
#include "host/staging.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "host/tempdir.h"

namespace novek::host {
namespace {

using Bytes = std::vector<unsigned char>;
using novek::testing::file_bytes;
using novek::testing::put_bytes;
using novek::testing::TempDir;

// The defaults describe a sequential unit with no record length that may be written. A record
// length of 0 with direct access and an old file means that the length comes from the file's
// header.
OpenOptions opts(OpenStatus st, Form f, Access a = Access::sequential, int32_t recl = 0,
                 bool ro = false) {
  OpenOptions o;
  o.status = st;
  o.form = f;
  o.access = a;
  o.record_length = recl;
  o.read_only = ro;
  return o;
}

// Units are addressed by number in a table outside the fixture, so a unit left open would still be
// connected in the next test using that number. TearDown runs before dir is destroyed and also
// after an ASSERT has left a test early, so tests may end with units open.
class HostFile : public ::testing::Test {
 protected:
  void TearDown() override { close_all_units(); }
  TempDir dir;
};

Bytes concat(std::initializer_list<Bytes> parts) {
  Bytes r;
  for (const Bytes& p : parts) r.insert(r.end(), p.begin(), p.end());
  return r;
}

// Writes one record of n bytes 'a', 'b', ... with a known or reserved prefix.
void write_one(int unit, size_t n, bool reserved) {
  std::string data(n, ' ');
  for (size_t i = 0; i < n; ++i) data[i] = static_cast<char>('A' + i % 26);
  // A length of -1 says that the size is not known yet, which selects the reserved four-byte
  // prefix; a length given in advance gets the shortest prefix that holds it.
  ASSERT_EQ(begin_write_record(unit, reserved ? -1 : static_cast<int64_t>(n)), 0);
  ASSERT_EQ(write_record_data(unit, data.data(), n), 0);
  ASSERT_EQ(end_write_record(unit), 0);
}

TEST_F(HostFile, LengthFramedBytesAreExact) {
  struct Case {
    size_t n;
    bool reserved;
    Bytes prefix;
    Bytes trailer;
  };
  // The low two bits of a prefix give its width less one, and the length sits above them, low byte
  // first. 64 gives 64*4+1 = 0x0101 in two bytes; 20000 gives 20000*4+2 = 0x13882, so 82 38 01. A
  // reserved prefix has both bits set: 4*4+3 = 0x13 and three zero bytes. The trailer holds prefix
  // width plus data length in the shortest form, bytes reversed so that it can be decoded from the
  // file's end backwards: 3+20000 gives 0x1388E, stored as 01 38 8E.
  const Case cases[] = {
      {0, false, {0x00}, {0x04}},
      {0, true, {0x03, 0, 0, 0}, {0x10}},
      {4, false, {0x10}, {0x14}},
      {4, true, {0x13, 0, 0, 0}, {0x20}},
      {63, false, {0xFC}, {0x01, 0x01}},
      {64, false, {0x01, 0x01}, {0x01, 0x09}},
      {20000, false, {0x82, 0x38, 0x01}, {0x01, 0x38, 0x8E}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    const std::string name = dir.file("f.bin");
    // All cases share one file name and new_file refuses an existing file, so the close with false
    // at the end of the loop body, which deletes the file, is what lets the next case open it.
    ASSERT_EQ(open_unit(10, name, opts(OpenStatus::new_file, Form::binary)), 0);
    write_one(10, c.n, c.reserved);
    ASSERT_EQ(close_unit(10, true), 0);
    Bytes data;
    // This must follow the same letter pattern as write_one, or the comparison below fails for a
    // file that is correct.
    for (size_t i = 0; i < c.n; ++i) data.push_back(static_cast<unsigned char>('A' + i % 26));
    EXPECT_EQ(file_bytes(name), concat({{0xFD}, c.prefix, data, c.trailer}));

    // Both kinds of prefix read back the same way.
    ASSERT_EQ(open_unit(10, name, opts(OpenStatus::old_file, Form::binary, Access::sequential, 0, true)), 0);
    // The start value is no valid length, so a call that reported success without setting len
    // would be noticed even for the empty record.
    int64_t len = -2;
    ASSERT_EQ(begin_read_record(10, len), 0);
    EXPECT_EQ(len, static_cast<int64_t>(c.n));
    // For n = 0 this is an empty vector, whose data pointer may be null; reading zero bytes
    // through it still has to succeed.
    Bytes back(c.n);
    ASSERT_EQ(read_record_data(10, back.data(), back.size()), 0);
    EXPECT_EQ(back, data);
    ASSERT_EQ(end_read_record(10), 0);
    // The end of the file shows up when the next record is begun, not when the last one is ended.
    EXPECT_EQ(begin_read_record(10, len), kIoEndOfFile);
    ASSERT_EQ(close_unit(10, false), 0);
  }
}

TEST_F(HostFile, ItemsAndTheExampleRecord) {
  const std::string name = dir.file("abcd.bin");
  ASSERT_EQ(open_unit(11, name, opts(OpenStatus::new_file, Form::binary)), 0);
  // Both items go into one record without any framing between them. The total of 4 is known
  // beforehand, so the prefix is the single byte 4*4 = 0x10 and the trailer (1+4)*4 = 0x14.
  ASSERT_EQ(write_record(11, {{"AB", 2}, {"CD", 2}}), 0);
  ASSERT_EQ(close_unit(11, true), 0);
  EXPECT_EQ(file_bytes(name), (Bytes{0xFD, 0x10, 'A', 'B', 'C', 'D', 0x14}));
}

TEST_F(HostFile, EmptyAndNewBinaryFilesGetTheMarker) {
  const std::string name = dir.file("empty.bin");
  ASSERT_EQ(open_unit(12, name, opts(OpenStatus::new_file, Form::binary)), 0);
  ASSERT_EQ(close_unit(12, true), 0);
  EXPECT_EQ(file_bytes(name), Bytes{0xFD});

  put_bytes(name, {});
  // An empty file has no marker to check, yet it is accepted as a binary file. Opened for writing,
  // it receives the marker even though no record is ever written.
  ASSERT_EQ(open_unit(12, name, opts(OpenStatus::old_file, Form::binary)), 0);
  int64_t len;
  EXPECT_EQ(begin_read_record(12, len), kIoEndOfFile);
  ASSERT_EQ(close_unit(12, true), 0);
  EXPECT_EQ(file_bytes(name), Bytes{0xFD});

  // Read-only leaves an empty file alone and reads it as empty.
  put_bytes(name, {});
  ASSERT_EQ(open_unit(12, name, opts(OpenStatus::old_file, Form::binary, Access::sequential, 0, true)), 0);
  EXPECT_EQ(begin_read_record(12, len), kIoEndOfFile);
  ASSERT_EQ(close_unit(12, true), 0);
  EXPECT_TRUE(file_bytes(name).empty());
}

TEST_F(HostFile, UnknownMarkerIsRefused) {
  const std::string name = dir.file("bad.bin");
  // The first byte, 0x04, is no known marker. The open has to fail without connecting the unit and
  // without changing the 12 bytes.
  put_bytes(name, {0x04, 0, 0, 0, 'A', 'B', 'C', 'D', 0x04, 0, 0, 0});
  EXPECT_EQ(open_unit(13, name, opts(OpenStatus::old_file, Form::binary)), kIoBadMarker);
  EXPECT_FALSE(unit_is_open(13));
  EXPECT_EQ(file_bytes(name).size(), 12u);
}

TEST_F(HostFile, EndOfFileAndTooShortAreDistinct) {
  const std::string name = dir.file("s.bin");
  ASSERT_EQ(open_unit(14, name, opts(OpenStatus::new_file, Form::binary)), 0);
  int32_t v[2] = {7, 9};
  ASSERT_EQ(write_record(14, {{v, 8}}), 0);
  ASSERT_EQ(rewind_unit(14), 0);
  int32_t r[3] = {0, 0, 0};
  // The record holds 8 bytes and 12 are asked for. The failed read still uses up the record, which
  // is why the next read meets the end of the file rather than the same record again.
  EXPECT_EQ(read_record(14, {{r, 12}}), kIoRecordTooShort);
  EXPECT_EQ(read_record(14, {{r, 4}}), kIoEndOfFile);
  // Reading fewer items than the record holds skips the rest.
  ASSERT_EQ(rewind_unit(14), 0);
  EXPECT_EQ(read_record(14, {{r, 4}}), 0);
  EXPECT_EQ(read_record(14, {{r, 4}}), kIoEndOfFile);
}

TEST_F(HostFile, DamagedFramingIsAnErrorNotAnEnd) {
  const std::string name = dir.file("d.bin");
  // A prefix promising 4 bytes, with only 2 present.
  put_bytes(name, {0xFD, 0x10, 'A', 'B'});
  ASSERT_EQ(open_unit(15, name, opts(OpenStatus::old_file, Form::binary, Access::sequential, 0, true)), 0);
  int64_t len;
  // The shortage is reported when the record is begun, before any data is handed out, so a caller
  // never takes the 2 bytes present for a record of 4.
  EXPECT_EQ(begin_read_record(15, len), kIoDamagedRecord);
  ASSERT_EQ(close_unit(15, true), 0);
  // A cut two-byte prefix.
  put_bytes(name, {0xFD, 0x01});
  ASSERT_EQ(open_unit(15, name, opts(OpenStatus::old_file, Form::binary, Access::sequential, 0, true)), 0);
  // The low bits of 0x01 announce a two-byte prefix and the file ends after one. Since a byte is
  // there, this counts as damage and not as a normal end.
  EXPECT_EQ(begin_read_record(15, len), kIoDamagedRecord);
}

// Three records; rewind, backspace, and a write after positioning that cuts
// the file after the record written.
void positioning_round(int unit) {
  // An ASSERT returns from the function it stands in, so here it leaves the lambda and the round
  // goes on. It also needs a void function, so get hands its status back to be checked by the
  // caller.
  auto put = [&](int32_t v) { ASSERT_EQ(write_record(unit, {{&v, 4}}), 0); };
  auto get = [&](int32_t& v) { return read_record(unit, {{&v, 4}}); };
  put(0x01FEFC01);  // bytes that need escapes in an escaped file
  put(2);
  put(3);
  int32_t v = 0;
  // The step back follows a write with no close between them, so data still pending must be found
  // by it. It leads to the start of record 3, the record just written.
  ASSERT_EQ(backspace_unit(unit), 0);
  ASSERT_EQ(get(v), 0);
  EXPECT_EQ(v, 3);
  // Reading record 3 left the unit behind it: the first step returns to the start of 3, the second
  // to the start of 2.
  ASSERT_EQ(backspace_unit(unit), 0);
  ASSERT_EQ(backspace_unit(unit), 0);
  ASSERT_EQ(get(v), 0);
  EXPECT_EQ(v, 2);
  ASSERT_EQ(rewind_unit(unit), 0);
  ASSERT_EQ(get(v), 0);
  EXPECT_EQ(v, 0x01FEFC01);
  ASSERT_EQ(backspace_unit(unit), 0);
  ASSERT_EQ(backspace_unit(unit), 0);  // at the start: nothing happens
  ASSERT_EQ(get(v), 0);
  EXPECT_EQ(v, 0x01FEFC01);
  // Writing now replaces records 2 and 3 by one record.
  put(20);
  // The record just written is now the last one. If the old record 3 were still behind it, this
  // read would succeed with v = 3.
  ASSERT_EQ(get(v), kIoEndOfFile);
  ASSERT_EQ(rewind_unit(unit), 0);
  ASSERT_EQ(get(v), 0);
  ASSERT_EQ(get(v), 0);
  EXPECT_EQ(v, 20);
  EXPECT_EQ(get(v), kIoEndOfFile);
  // Truncation at the current record.
  ASSERT_EQ(rewind_unit(unit), 0);
  ASSERT_EQ(get(v), 0);
  // The unit stands behind record 1, so the cut removes the record holding 20 and leaves record 1
  // as the whole file, which the callers compare byte by byte.
  ASSERT_EQ(endfile_unit(unit), 0);
  ASSERT_EQ(rewind_unit(unit), 0);
  ASSERT_EQ(get(v), 0);
  EXPECT_EQ(get(v), kIoEndOfFile);
}

TEST_F(HostFile, PositioningOnLengthFramedFile) {
  const std::string name = dir.file("p.bin");
  ASSERT_EQ(open_unit(16, name, opts(OpenStatus::new_file, Form::binary)), 0);
  positioning_round(16);
  ASSERT_EQ(close_unit(16, true), 0);
  // What remains is the marker and record 1: prefix 4*4 = 0x10, the value's four bytes with the
  // low one first, and trailer 5*4 = 0x14. Bytes such as FC and FE stand unchanged here because
  // the length, not a special byte, ends the record.
  EXPECT_EQ(file_bytes(name), (Bytes{0xFD, 0x10, 0x01, 0xFC, 0xFE, 0x01, 0x14}));
}

TEST_F(HostFile, PositioningOnEscapedFile) {
  const std::string name = dir.file("e.bin");
  // The marker already in the file decides the framing. New binary files start with 0xFD, so the
  // escaped form is reached by opening a file that begins with 0xFC.
  put_bytes(name, {0xFC});
  ASSERT_EQ(open_unit(17, name, opts(OpenStatus::old_file, Form::binary)), 0);
  positioning_round(17);
  ASSERT_EQ(close_unit(17, true), 0);
  // In this form FE ends a record and FC announces that the next byte is data. The value's bytes
  // 01 FC FE 01 therefore become 01, FC FC, FC FE, 01, followed by the closing FE.
  EXPECT_EQ(file_bytes(name), (Bytes{0xFC, 0x01, 0xFC, 0xFC, 0xFC, 0xFE, 0x01, 0xFE}));
}

TEST_F(HostFile, EscapedRecordsReadAndTooShort) {
  const std::string name = dir.file("e2.bin");
  // Record 1: FE FC 41; record 2: empty; record 3: FC FC FE (data FC then end).
  put_bytes(name, {0xFC, 0xFC, 0xFE, 0xFC, 0xFC, 0x41, 0xFE, 0xFE, 0xFC, 0xFC, 0xFE});
  ASSERT_EQ(open_unit(18, name, opts(OpenStatus::old_file, Form::binary, Access::sequential, 0, true)), 0);
  unsigned char b[4] = {};
  ASSERT_EQ(read_record(18, {{b, 3}}), 0);
  EXPECT_EQ(b[0], 0xFE);
  EXPECT_EQ(b[1], 0xFC);
  EXPECT_EQ(b[2], 0x41);
  // Record 2 is empty, so one byte is already too many. The failure moves past it, and the next
  // read delivers record 3.
  EXPECT_EQ(read_record(18, {{b, 1}}), kIoRecordTooShort);
  ASSERT_EQ(read_record(18, {{b, 1}}), 0);
  EXPECT_EQ(b[0], 0xFC);
  EXPECT_EQ(read_record(18, {{b, 1}}), kIoEndOfFile);
  // Having met the end of the file takes no extra step back: the first backspace leads to the
  // start of record 3 and the second to the start of record 2.
  ASSERT_EQ(backspace_unit(18), 0);
  ASSERT_EQ(backspace_unit(18), 0);
  ASSERT_EQ(read_record(18, {}), 0);  // the empty record
  ASSERT_EQ(read_record(18, {{b, 1}}), 0);
  EXPECT_EQ(b[0], 0xFC);
}

TEST_F(HostFile, BackspaceRefusesInconsistentTrailer) {
  const std::string name = dir.file("t.bin");
  // Record of 1 byte whose trailer claims L + n = 3.
  put_bytes(name, {0xFD, 0x04, 'A', 0x0C});
  ASSERT_EQ(open_unit(19, name, opts(OpenStatus::old_file, Form::binary, Access::sequential, 0, true)), 0);
  // Reading forward accepts this record; the wrong trailer comes to light when backspace uses it
  // to find the start of the record.
  ASSERT_EQ(read_record(19, {}), 0);
  EXPECT_EQ(backspace_unit(19), kIoDamagedRecord);
}

TEST_F(HostFile, TextLines) {
  const std::string name = dir.file("t.txt");
  // Lines end in CR LF or in LF alone, the CR not being part of the text, and a last line without
  // a line break still counts as a line.
  put_bytes(name, {'o', 'n', 'e', '\r', '\n', '\n', 't', 'w', 'o'});
  ASSERT_EQ(open_unit(20, name, opts(OpenStatus::old_file, Form::text)), 0);
  std::string l;
  ASSERT_EQ(read_line(20, l), 0);
  EXPECT_EQ(l, "one");
  ASSERT_EQ(read_line(20, l), 0);
  EXPECT_EQ(l, "");
  ASSERT_EQ(read_line(20, l), 0);
  EXPECT_EQ(l, "two");
  EXPECT_EQ(read_line(20, l), kIoEndOfFile);
  ASSERT_EQ(backspace_unit(20), 0);
  ASSERT_EQ(read_line(20, l), 0);
  EXPECT_EQ(l, "two");
  ASSERT_EQ(backspace_unit(20), 0);
  ASSERT_EQ(backspace_unit(20), 0);
  // After reading "two", two steps back lead to the start of the empty line. Reading it leaves the
  // unit at offset 6, where "two" begins, so the write below replaces that line and nothing before
  // it.
  ASSERT_EQ(read_line(20, l), 0);
  EXPECT_EQ(l, "");
  // A write after positioning cuts the file there.
  ASSERT_EQ(write_line(20, "new"), 0);
  ASSERT_EQ(close_unit(20, true), 0);
  // The CR LF of the first line is kept as it was, while a line that is written ends in LF alone.
  EXPECT_EQ(file_bytes(name), (Bytes{'o', 'n', 'e', '\r', '\n', '\n', 'n', 'e', 'w', '\n'}));

  // Append places the unit behind the last line for writing, but the unit can still be rewound and
  // read from the start.
  ASSERT_EQ(open_unit(20, name, opts(OpenStatus::append, Form::text)), 0);
  ASSERT_EQ(write_line(20, "more"), 0);
  ASSERT_EQ(rewind_unit(20), 0);
  for (const char* want : {"one", "", "new", "more"}) {
    ASSERT_EQ(read_line(20, l), 0);
    EXPECT_EQ(l, want);
  }
  EXPECT_EQ(read_line(20, l), kIoEndOfFile);
}

// A text file closed in the middle and opened again goes on at the line
// where it stopped; only line starts inside the file are accepted, and a
// refused position leaves the unit where it was.
TEST_F(HostFile, TextPositionSurvivesReopening) {
  const std::string name = dir.file("p.txt");
  put_bytes(name, {'a', '\n', 'b', 'b', '\n', 'c'});
  ASSERT_EQ(open_unit(24, name, opts(OpenStatus::old_file, Form::text)), 0);
  std::string l;
  int64_t at = -1;
  // A position is a byte offset from the start of the file. Lines start here at 0, 2 and 5, and
  // the file's size is 6.
  ASSERT_EQ(tell_text_unit(24, at), 0);
  EXPECT_EQ(at, 0);
  ASSERT_EQ(read_line(24, l), 0);
  ASSERT_EQ(tell_text_unit(24, at), 0);
  EXPECT_EQ(at, 2);
  ASSERT_EQ(close_unit(24, true), 0);

  ASSERT_EQ(open_unit(24, name, opts(OpenStatus::old_file, Form::text)), 0);
  // Opening the file again starts at its beginning; the position lasts because the caller kept the
  // offset 2 and hands it back.
  ASSERT_EQ(seek_text_unit(24, at), 0);
  ASSERT_EQ(read_line(24, l), 0);
  EXPECT_EQ(l, "bb");
  // -1 lies before the file, 7 lies past its 6 bytes, and 3 is inside "bb", where the byte before
  // is not a line break. The unit stays at 5 through all three, so "c" is read next.
  for (const int64_t bad : {int64_t{-1}, int64_t{3}, int64_t{7}}) {
    EXPECT_EQ(seek_text_unit(24, bad), kIoBadPosition) << bad;
  }
  ASSERT_EQ(read_line(24, l), 0);
  EXPECT_EQ(l, "c");
  // The end of the file (after a last line without a newline) is a
  // position too: nothing more is read there.
  ASSERT_EQ(seek_text_unit(24, 6), 0);
  EXPECT_EQ(read_line(24, l), kIoEndOfFile);
  ASSERT_EQ(seek_text_unit(24, 0), 0);
  ASSERT_EQ(read_line(24, l), 0);
  EXPECT_EQ(l, "a");
  ASSERT_EQ(close_unit(24, true), 0);

  // Lines written and not yet on disk count.
  const std::string w = dir.file("w.txt");
  ASSERT_EQ(open_unit(25, w, opts(OpenStatus::new_file, Form::text)), 0);
  ASSERT_EQ(write_line(25, "xy"), 0);
  ASSERT_EQ(tell_text_unit(25, at), 0);
  EXPECT_EQ(at, 3);
  ASSERT_EQ(seek_text_unit(25, 3), 0);

  const std::string b = dir.file("b.bin");
  ASSERT_EQ(open_unit(26, b, opts(OpenStatus::new_file, Form::binary)), 0);
  EXPECT_EQ(tell_text_unit(26, at), kIoWrongAccess);
  EXPECT_EQ(seek_text_unit(26, 1), kIoWrongAccess);
  EXPECT_EQ(tell_text_unit(27, at), kIoNotConnected);
}

TEST_F(HostFile, AppendToBinaryFile) {
  const std::string name = dir.file("a.bin");
  for (int32_t v : {1, 2}) {
    // The first round finds no file, so append has to create it with its marker. The second must
    // continue behind record 1 without writing a second marker.
    ASSERT_EQ(open_unit(21, name, opts(OpenStatus::append, Form::binary)), 0);
    ASSERT_EQ(write_record(21, {{&v, 4}}), 0);
    ASSERT_EQ(close_unit(21, true), 0);
  }
  EXPECT_EQ(file_bytes(name), (Bytes{0xFD, 0x10, 1, 0, 0, 0, 0x14, 0x10, 2, 0, 0, 0, 0x14}));
}

TEST_F(HostFile, StatusesAndQueries) {
  const std::string name = dir.file("q.txt");
  bool exists = true;
  ASSERT_EQ(file_exists(name, exists), 0);
  EXPECT_FALSE(exists);
  // Statuses of the system and of this library share one int: an errno value such as ENOENT comes
  // through as it is, beside the kIo codes.
  EXPECT_EQ(open_unit(22, name, opts(OpenStatus::old_file, Form::text)), ENOENT);
  // Trailing blanks do not belong to the name, so the file is found under the name without them. A
  // name of blanks alone therefore has nothing left and is refused further down.
  ASSERT_EQ(open_unit(22, name + "   ", opts(OpenStatus::new_file, Form::text)), 0);
  EXPECT_TRUE(unit_is_open(22));
  EXPECT_EQ(unit_of_file(name), 22);
  EXPECT_EQ(unit_full_name(22), name);
  ASSERT_EQ(write_line(22, "x"), 0);
  ASSERT_EQ(close_unit(22, true), 0);
  EXPECT_FALSE(unit_is_open(22));
  EXPECT_EQ(unit_of_file(name), -1);
  EXPECT_EQ(open_unit(22, name, opts(OpenStatus::new_file, Form::text)), EEXIST);
  ASSERT_EQ(open_unit(22, name, opts(OpenStatus::unknown, Form::text)), 0);
  std::string l;
  ASSERT_EQ(read_line(22, l), 0);
  EXPECT_EQ(l, "x");
  // The second argument says whether the file is kept; false deletes it, as the query after it
  // confirms.
  ASSERT_EQ(close_unit(22, false), 0);
  ASSERT_EQ(file_exists(name, exists), 0);
  EXPECT_FALSE(exists);
  EXPECT_EQ(open_unit(22, "   ", opts(OpenStatus::unknown, Form::text)), kIoBlankName);
  EXPECT_EQ(close_unit(22, true), 0);  // not connected: nothing to do
  EXPECT_EQ(read_line(22, l), kIoNotConnected);
}

// A file closed with delete goes by its name only while the name leads
// to the file the unit holds: a file put under the name meanwhile (by
// another program, the unit's own file moved away) stays, and so does the
// unit's file under its new name. So for a file written in place and for
// a staged file's temporary.
TEST_F(HostFile, ACloseWithDeleteLeavesAnotherFileUnderTheName) {
  for (const bool staged : {false, true}) {
    SCOPED_TRACE(staged ? "staged" : "in place");
    // Staging is a mode outside the fixture, and TearDown only closes units. Each round therefore
    // ends by discarding the outputs and switching the mode off.
    stage_outputs(staged);
    const std::string name = dir.file(staged ? "staged.dat" : "scratch.dat"), moved = dir.file("moved.dat");
    OpenOptions o = opts(OpenStatus::new_file, Form::text);
    o.in_place = !staged;
    ASSERT_EQ(open_unit(23, name, o), 0);
    // This is the path that really holds the data: the temporary when staged, the name itself when
    // written in place. The swap of files has to happen there, since that is the file the unit
    // holds.
    const std::string written = actual_name(name);
    ASSERT_EQ(::rename(written.c_str(), moved.c_str()), 0);
    put_bytes(written, {'o', 't', 'h', 'e', 'r'});
    // Finding another file under the name is not a failure: the close reports 0 and simply deletes
    // nothing.
    ASSERT_EQ(close_unit(23, false), 0);
    EXPECT_EQ(file_bytes(written), Bytes({'o', 't', 'h', 'e', 'r'}));
    EXPECT_TRUE(std::filesystem::exists(moved));
    if (staged) {
      // The close also takes the output off the staged list, so a later commit has nothing to move
      // into place for it.
      EXPECT_TRUE(staged_outputs().empty());
    }
    discard_outputs();
    stage_outputs(false);
    std::filesystem::remove(written);
    std::filesystem::remove(moved);
  }
}

TEST_F(HostFile, ReadOnlyUnitRefusesWrites) {
  const std::string name = dir.file("r.bin");
  put_bytes(name, {0xFD});
  ASSERT_EQ(open_unit(23, name, opts(OpenStatus::old_file, Form::binary, Access::sequential, 0, true)), 0);
  int32_t v = 1;
  EXPECT_EQ(write_record(23, {{&v, 4}}), kIoWrongAccess);
  EXPECT_EQ(endfile_unit(23), kIoWrongAccess);
  // Both the form and the read-only mode rule this out, a text line on a binary unit; the status
  // is the same as for the writes above.
  EXPECT_EQ(write_line(23, "x"), kIoWrongAccess);
  ASSERT_EQ(close_unit(23, true), 0);
  EXPECT_EQ(file_bytes(name), Bytes{0xFD});
}

TEST_F(HostFile, DirectAccessHeaderAndSlots) {
  struct Case {
    int32_t recl;
    Form form;
    Bytes head;
  };
  // The header takes up record 0. F7 and FB are followed by the length in two bytes, low byte
  // first: 400 = 0x0190 gives 90 01. Records of 1 and 2 bytes have no room for that, so F5 and F6
  // carry the length themselves, and the byte after F6 is filler.
  const Case cases[] = {
      {1, Form::binary, {0xF5}},
      {2, Form::binary, {0xF6, 0x00}},
      {400, Form::binary, {0xF7, 0x90, 0x01}},
      {12, Form::text, {0xFB, 0x0C, 0x00}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.recl);
    const std::string name = dir.file("d.dat");
    ASSERT_EQ(open_unit(24, name, opts(OpenStatus::new_file, c.form, Access::direct, c.recl)), 0);
    ASSERT_EQ(write_direct(24, 2, "Z", 1), 0);
    ASSERT_EQ(close_unit(24, true), 0);
    Bytes b = file_bytes(name);
    // Record n starts at n times the record length. With 400, writing record 2 first makes a file
    // of 1200 bytes with 'Z' at 800: header, record 1 never written, record 2.
    ASSERT_EQ(b.size(), static_cast<size_t>(3 * c.recl));
    EXPECT_TRUE(std::equal(c.head.begin(), c.head.end(), b.begin()));
    EXPECT_EQ(b[static_cast<size_t>(2 * c.recl)], 'Z');
    if (c.recl > 1) {
      // One byte was written into a longer record; the rest is filled with blanks in a text file
      // and zeros in a binary one.
      EXPECT_EQ(b[static_cast<size_t>(2 * c.recl + 1)], c.form == Form::text ? ' ' : 0);
    }

    // Old without a length takes it from the header; a different length or
    // kind is refused.
    ASSERT_EQ(open_unit(24, name, opts(OpenStatus::old_file, c.form, Access::direct, 0)), 0);
    EXPECT_EQ(unit_record_length(24), c.recl);
    char z = 0;
    ASSERT_EQ(read_direct(24, 2, &z, 1), 0);
    EXPECT_EQ(z, 'Z');
    // Record 3 is a valid number past the end, whereas 0 is never valid because that slot is the
    // header.
    EXPECT_EQ(read_direct(24, 3, &z, 1), kIoEndOfFile);
    EXPECT_EQ(read_direct(24, 0, &z, 1), kIoBadRecordNumber);
    std::vector<char> big(static_cast<size_t>(c.recl) + 1);
    EXPECT_EQ(read_direct(24, 1, big.data(), big.size()), kIoRecordTooShort);
    ASSERT_EQ(close_unit(24, true), 0);
    EXPECT_EQ(open_unit(24, name, opts(OpenStatus::old_file, c.form, Access::direct, c.recl + 1)),
              kIoBadDirectHeader);
    const Form other = c.form == Form::text ? Form::binary : Form::text;
    EXPECT_EQ(open_unit(24, name, opts(OpenStatus::old_file, other, Access::direct, 0)),
              kIoBadDirectHeader);
    // Both opens before this were refused, so the unit is not connected and the close does
    // nothing. The file is still there and has to be removed by name before the next case can
    // create it.
    ASSERT_EQ(close_unit(24, false), 0);
    std::remove(name.c_str());
  }
  EXPECT_EQ(open_unit(24, dir.file("x"), opts(OpenStatus::new_file, Form::binary, Access::direct, 32768)),
            kIoBadRecordLength);
  bool exists = true;
  // The length is checked before anything is created: 32768, one more than a signed 16-bit number
  // holds, must leave no file behind.
  ASSERT_EQ(file_exists(dir.file("x"), exists), 0);
  EXPECT_FALSE(exists);
}

TEST_F(HostFile, RawBytes) {
  const std::string name = dir.file("raw");
  ASSERT_EQ(open_unit(25, name, opts(OpenStatus::new_file, Form::raw)), 0);
  // The count is passed explicitly because the data hold zero bytes, at which a string length
  // would stop.
  ASSERT_EQ(write_bytes(25, "\x04\x00\x00\x00", 4), 0);
  ASSERT_EQ(rewind_unit(25), 0);
  unsigned char b[8];
  size_t got = 0;
  // Asking for more than is left gives the end-of-file status and still delivers what was there,
  // so got has to be looked at along with the status.
  EXPECT_EQ(read_bytes(25, b, 8, got), kIoEndOfFile);
  EXPECT_EQ(got, 4u);
  EXPECT_EQ(b[0], 4);
  ASSERT_EQ(close_unit(25, true), 0);
  EXPECT_EQ(file_bytes(name), (Bytes{4, 0, 0, 0}));
}

TEST_F(HostFile, LargeRecordsCrossTheBuffer) {
  const std::string name = dir.file("big.bin");
  std::vector<int32_t> v(100000);
  for (size_t i = 0; i < v.size(); ++i) v[i] = static_cast<int32_t>(i * 7);
  ASSERT_EQ(open_unit(26, name, opts(OpenStatus::new_file, Form::binary)), 0);
  for (int k = 0; k < 3; ++k) {
    // A record is 4 + 400000 bytes, written in two parts with no length given. The total is known
    // only at the end, so the reserved prefix some 400 KB back must be filled in then, as
    // (400004*4)+3.
    ASSERT_EQ(begin_write_record(26, -1), 0);
    ASSERT_EQ(write_record_data(26, &k, 4), 0);
    ASSERT_EQ(write_record_data(26, v.data(), v.size() * 4), 0);
    ASSERT_EQ(end_write_record(26), 0);
  }
  // Two steps back from the end lead over k = 2 to the start of the record with k = 1.
  ASSERT_EQ(backspace_unit(26), 0);
  ASSERT_EQ(backspace_unit(26), 0);
  std::vector<int32_t> r(v.size());
  int k = -1;
  ASSERT_EQ(read_record(26, {{&k, 4}, {r.data(), r.size() * 4}}), 0);
  EXPECT_EQ(k, 1);
  EXPECT_EQ(r, v);
  // Only 4 of the 400004 bytes are taken; the rest is skipped, or the read after this one would
  // not meet the end of the file.
  ASSERT_EQ(read_record(26, {{&k, 4}}), 0);
  EXPECT_EQ(k, 2);
  EXPECT_EQ(read_record(26, {{&k, 4}}), kIoEndOfFile);
}

TEST_F(HostFile, RunningOutOfHandlesHasItsOwnStatus) {
  struct rlimit old {};
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &old), 0);
  struct rlimit low = old;
  // Only the soft limit is lowered. The hard one stays, so the old value can be set again without
  // privileges. The loop tries up to 100 files against a limit of 40 and stops at the first
  // failure.
  low.rlim_cur = 40;
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &low), 0);
  int status = 0;
  for (int u = 100; u < 200 && status == 0; ++u) {
    status = open_unit(u, dir.file("h" + std::to_string(u)), opts(OpenStatus::new_file, Form::text));
  }
  // The handles are freed and the limit restored before the results are checked, so a failed check
  // cannot leave later tests short of handles.
  close_all_units();
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &old), 0);
  EXPECT_EQ(status, kIoNoFileHandles);
  EXPECT_FALSE(io_message(status).empty());
}

// A symbolic link is followed to the file it names: that file is read,
// written, created and deleted, and the link stays a link.
TEST_F(HostFile, ALinkIsFollowedToTheFileItNames) {
  std::filesystem::create_directory(dir.file("real"));
  const std::string target = dir.file("real/target.txt"), link = dir.file("link.txt"), hop = dir.file("hop.txt");
  put_bytes(target, {'x', '\n'});
  ASSERT_EQ(symlink("real/target.txt", link.c_str()), 0);  // relative to the link's folder
  ASSERT_EQ(symlink(link.c_str(), hop.c_str()), 0);        // a link to the link
  auto is_link = [](const std::string& p) { return std::filesystem::is_symlink(p); };

  ASSERT_EQ(open_unit(32, dir.path() + "/./hop.txt", opts(OpenStatus::old_file, Form::text)), 0);
  // The "/./" is gone from the name but the links in it are not resolved.
  EXPECT_EQ(unit_full_name(32), hop);  // messages name the file as it was given
  std::string line;
  ASSERT_EQ(read_line(32, line), 0);
  EXPECT_EQ(line, "x");
  ASSERT_EQ(close_unit(32, false), 0);
  EXPECT_FALSE(std::filesystem::exists(target));
  EXPECT_TRUE(is_link(link) && is_link(hop));

  // Through a link to nothing, the file it names is created.
  ASSERT_EQ(open_unit(33, link, opts(OpenStatus::new_file, Form::text)), 0);
  ASSERT_EQ(write_line(33, "new"), 0);
  ASSERT_EQ(close_unit(33, true), 0);
  EXPECT_EQ(file_bytes(target), (Bytes{'n', 'e', 'w', '\n'}));
  EXPECT_TRUE(is_link(link));
  ASSERT_EQ(remove_file(hop), 0);
  EXPECT_FALSE(std::filesystem::exists(target));
  EXPECT_TRUE(is_link(link) && is_link(hop));

  const std::string loop = dir.file("loop.txt");
  ASSERT_EQ(symlink("loop.txt", loop.c_str()), 0);
  EXPECT_EQ(open_unit(34, loop, opts(OpenStatus::unknown, Form::text)), ELOOP);
}

// A name that stands for a directory, FIFO or socket is never opened (the
// open of a FIFO would wait for a writer), removed or replaced; a character
// device is read and written in place and never removed, staged or not. A
// name with a NUL byte is refused whole.
TEST_F(HostFile, NamesOfOtherThanRegularFiles) {
  ::alarm(20);  // an open that waits ends the test
  const std::string fifo = dir.file("fifo"), folder = dir.file("folder"), sock = dir.file("sock"),
                    node = dir.file("null");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
  ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
  const int sfd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  // The strict comparison leaves room for the closing NUL that is copied with the path.
  ASSERT_LT(sock.size(), sizeof addr.sun_path);
  std::memcpy(addr.sun_path, sock.c_str(), sock.size() + 1);
  ASSERT_EQ(::bind(sfd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  // Making a device node takes privileges; where it fails, the device checks are left out and the
  // rest still runs.
  const bool device = ::mknod(node.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;  // the null device
  const struct {
    std::string name;
    FileKind kind;
    int status;
  } refused[] = {{fifo, FileKind::fifo, kIoNotRegularFile},
                 {folder, FileKind::directory, EISDIR},
                 {sock, FileKind::socket, kIoNotRegularFile}};
  for (const bool staged : {false, true}) {
    stage_outputs(staged);
    for (const auto& c : refused) {
      SCOPED_TRACE(c.name + (staged ? " staged" : ""));
      FileKind kind = FileKind::none;
      ASSERT_EQ(file_kind(c.name, kind), 0);
      EXPECT_EQ(kind, c.kind);
      EXPECT_EQ(open_unit(40, c.name, opts(OpenStatus::old_file, Form::text, Access::sequential, 0, true)), c.status);
      EXPECT_EQ(open_unit(40, c.name, opts(OpenStatus::unknown, Form::binary)), c.status);
      EXPECT_EQ(remove_file(c.name), c.status);
      EXPECT_FALSE(unit_is_open(40));
    }
    if (!device) continue;
    SCOPED_TRACE(staged ? "device staged" : "device");
    FileKind kind = FileKind::none;
    ASSERT_EQ(file_kind(node, kind), 0);
    EXPECT_EQ(kind, FileKind::device);
    // The node counts as an existing file, so new_file is refused while unknown opens it.
    EXPECT_EQ(open_unit(41, node, opts(OpenStatus::new_file, Form::text)), EEXIST);
    ASSERT_EQ(open_unit(41, node, opts(OpenStatus::unknown, Form::binary)), 0);
    ASSERT_EQ(write_record(41, {{"DATA", 4}}), 0);
    ASSERT_EQ(rewind_unit(41), 0);
    ASSERT_EQ(write_record(41, {{"MORE", 4}}), 0);  // nothing to cut
    EXPECT_EQ(read_record(41, {}), kIoEndOfFile);
    ASSERT_EQ(close_unit(41, false), 0);
    EXPECT_EQ(remove_file(node), kIoDeviceFile);
    // The device was written directly, so even with staging on there is no temporary and the
    // commit has nothing to do.
    EXPECT_TRUE(staged_outputs().empty());
    if (staged) {
      EXPECT_EQ(commit_outputs(), 0);
    }
  }
  stage_outputs(false);
  ::alarm(0);
  ::close(sfd);
  struct stat st {};
  if (device) {
    // lstat looks at the entry itself, so a link or a regular file put in the node's place would
    // be noticed.
    ASSERT_EQ(::lstat(node.c_str(), &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode) && st.st_rdev == makedev(1, 3));
  }
  ASSERT_EQ(::lstat(fifo.c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
  // The entries are fifo, folder and sock, plus the node if it could be made. A higher count would
  // mean a temporary left behind, so this has to come before data.har is written.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), device ? 4 : 3);

  // The explicit lengths keep the NUL in the string. Cut at the NUL, the first name would be
  // data.har, which exists, so a call that ignored the rest would open or remove that file.
  const std::string with_nul("data.har\0", 9), inner("da\0ta.har", 9);
  put_bytes(dir.file("data.har"), {'d'});
  for (const std::string& n : {with_nul, inner}) {
    const std::string name = dir.file(n);
    bool exists = true;
    EXPECT_EQ(file_exists(name, exists), kIoNulInName);
    EXPECT_EQ(open_unit(42, name, opts(OpenStatus::old_file, Form::text)), kIoNulInName);
    EXPECT_EQ(open_unit(42, name, opts(OpenStatus::unknown, Form::text)), kIoNulInName);
    EXPECT_EQ(remove_file(name), kIoNulInName);
  }
  EXPECT_EQ(io_message(kIoNulInName), "File name holds a NUL byte");
  EXPECT_EQ(file_bytes(dir.file("data.har")), (Bytes{'d'}));
}

// A terminal cannot be positioned: its lines are written where it is. The
// test's own pseudo-terminal, reached through a link in its folder.
TEST_F(HostFile, ATerminalIsWrittenWhereItIs) {
  // O_NOCTTY keeps the terminal from becoming the controlling one of the test process. The other
  // side can be opened only after grantpt and unlockpt.
  const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(::grantpt(master), 0);
  ASSERT_EQ(::unlockpt(master), 0);
  const std::string node = dir.file("tty");
  ASSERT_EQ(::symlink(::ptsname(master), node.c_str()), 0);
  ASSERT_EQ(open_unit(43, node, opts(OpenStatus::unknown, Form::text)), 0);
  ASSERT_EQ(write_line(43, "first"), 0);
  ASSERT_EQ(write_line(43, "second"), 0);
  // The close asks for deletion, yet a device is not removed, and neither is the link leading to
  // it.
  ASSERT_EQ(close_unit(43, false), 0);
  std::string got;
  char buf[64];
  // A read may return part of the output, so the pieces are collected until the second line shows
  // up; a failed or empty read ends the test instead of looping on.
  while (got.find("second") == std::string::npos) {
    const ssize_t n = ::read(master, buf, sizeof buf);
    ASSERT_GT(n, 0);
    got.append(buf, static_cast<size_t>(n));
  }
  ::close(master);
  // Lines are written with LF alone; the terminal's own output processing turns it into CR LF.
  EXPECT_EQ(got, "first\r\nsecond\r\n");
  EXPECT_TRUE(std::filesystem::is_symlink(node));
}

TEST_F(HostFile, PendingDataReachTheFileAtTheExit) {
  const std::string text = dir.file("exit.txt"), bin = dir.file("exit.bin");
  // Without this, output buffered before the fork would exist in both processes and be written
  // twice, as the child leaves through exit.
  std::fflush(nullptr);
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    int ok = open_unit(30, text, opts(OpenStatus::new_file, Form::text)) == 0 &&
             write_line(30, "last line") == 0 &&
             open_unit(31, bin, opts(OpenStatus::new_file, Form::binary)) == 0 &&
             begin_write_record(31, -1) == 0 && write_record_data(31, "AB", 2) == 0;
    // std::exit runs the exit handlers but does not unwind the stack, so neither TearDown nor the
    // fixture's destructor closes the units in the child. The data have to be written by the exit
    // itself.
    std::exit(ok ? 0 : 3);  // no close: the record in progress is ended too
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  const Bytes t = file_bytes(text);
  EXPECT_EQ(std::string(t.begin(), t.end()), "last line\n");
  // The unfinished record of 2 bytes is complete: reserved prefix 2*4+3 = 0x0B with three zero
  // bytes, and trailer (4+2)*4 = 0x18.
  EXPECT_EQ(file_bytes(bin), (Bytes{0xFD, 0x0B, 0, 0, 0, 'A', 'B', 0x18}));
}

}  // namespace
}  // namespace novek::host
