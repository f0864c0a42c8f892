// The records of a length-framed binary file, as the tests that damage
// such files on purpose find them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace novek::testing {

// A record after the file's one-byte mark: framed by its length in 1 to 4
// bytes before it (the length times 4 plus the byte count less one, low
// byte first) and, after it, the length of record and prefix in as few
// bytes as hold it, high byte first.
struct FramedRecord {
  size_t start;   // first byte of the framing
  size_t size;    // of the whole record with its framing
  size_t at;      // first byte of the data
  size_t length;  // of the data
};

// The whole records of B in order; a record cut short ends the list.
inline std::vector<FramedRecord> framed_records(const std::vector<unsigned char>& b) {
  std::vector<FramedRecord> r;
  size_t at = 1;
  while (at < b.size()) {
    const size_t n = (b[at] & 3u) + 1;
    if (at + n > b.size()) break;
    uint32_t w = 0;
    for (size_t k = 0; k < n; ++k) w |= static_cast<uint32_t>(b[at + k]) << (8 * k);
    const size_t len = w >> 2, back = len + n;
    const size_t m = back < 64 ? 1 : back < 16384 ? 2 : back < 4194304 ? 3 : 4;
    if (at + n + len + m > b.size()) break;
    r.push_back({at, n + len + m, at + n, len});
    at += n + len + m;
  }
  return r;
}

// The length-framed file B written count-framed, as builds of the other
// framing write it: each record's data between two 4-byte counts of its
// length, low byte first, and no mark. Empty when B is not a whole
// length-framed file (its mark, then records to its last byte).
inline std::vector<unsigned char> count_framed(const std::vector<unsigned char>& b) {
  std::vector<unsigned char> out;
  size_t end = 1;
  for (const FramedRecord& r : framed_records(b)) {
    unsigned char count[4];
    for (size_t k = 0; k < 4; ++k) count[k] = static_cast<unsigned char>((r.length >> (8 * k)) & 0xFF);
    out.insert(out.end(), count, count + 4);
    out.insert(out.end(), b.begin() + static_cast<std::ptrdiff_t>(r.at),
               b.begin() + static_cast<std::ptrdiff_t>(r.at + r.length));
    out.insert(out.end(), count, count + 4);
    end = r.start + r.size;
  }
  if (b.empty() || b[0] != 0xFD || end != b.size()) return {};
  return out;
}

// Whether record R of B holds TEXT and nothing else.
inline bool holds_text(const std::vector<unsigned char>& b, const FramedRecord& r, const std::string& text) {
  return r.length == text.size() && std::memcmp(&b[r.at], text.data(), text.size()) == 0;
}

// A data statement (READ "rd", WRITE "wr" or DISPLAY "ds") of a Statement
// file: its marker record (four blanks, the kind, the statement number)
// and the main record after it.
struct DataStatementRecords {
  std::string kind;
  int32_t igno = 0;
  size_t first = 0;  // data offset of the marker record
  size_t main = 0;   // data offset of the main record
};

// The data statements of the Statement file B in order.
inline std::vector<DataStatementRecords> data_statement_records(const std::vector<unsigned char>& b) {
  const std::vector<FramedRecord> rs = framed_records(b);
  std::vector<DataStatementRecords> out;
  for (size_t k = 0; k + 1 < rs.size(); ++k) {
    const FramedRecord& r = rs[k];
    if (r.length != 10 || std::memcmp(&b[r.at], "    ", 4) != 0) continue;
    const std::string kind(b.begin() + static_cast<std::ptrdiff_t>(r.at + 4),
                           b.begin() + static_cast<std::ptrdiff_t>(r.at + 6));
    if (kind != "rd" && kind != "wr" && kind != "ds") continue;
    int32_t igno = 0;
    std::memcpy(&igno, &b[r.at + 6], 4);
    out.push_back({kind, igno, r.at, rs[k + 1].at});
  }
  return out;
}

}  // namespace novek::testing
