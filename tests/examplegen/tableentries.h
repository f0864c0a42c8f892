// The entries of one array of the Table file, as the tests that change
// them in place find them.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/framedrecords.h"

namespace novek::testing {

// The entries of the array under a header: the data records after its
// header record and its record of type and sizes, each with a 16-byte
// prefix before its strings or a 32-byte one before its integers; entries
// counted from 1, column after column.
struct TableEntries {
  std::vector<unsigned char>* b = nullptr;
  std::vector<FramedRecord> data;
  size_t prefix = 16, width = 1;
  size_t size() const {
    size_t n = 0;
    for (const FramedRecord& r : data) n += (r.length - prefix) / width;
    return n;
  }
  unsigned char* at(size_t k) const {
    size_t first = 1;
    for (const FramedRecord& r : data) {
      const size_t n = (r.length - prefix) / width;
      if (k < first + n) return &(*b)[r.at + prefix + (k - first) * width];
      first += n;
    }
    ADD_FAILURE() << "no entry " << k;
    return &(*b)[0];
  }
  std::string value(size_t k) const { return std::string(reinterpret_cast<const char*>(at(k)), width); }
  void set(size_t k, const std::string& v) const { std::memcpy(at(k), v.data(), width); }
};

// The array under header TAG of the Table file B, its entries WIDTH bytes.
inline TableEntries table_entries(std::vector<unsigned char>& b, const std::string& tag, size_t width) {
  const auto rs = framed_records(b);
  for (size_t k = 0; k + 1 < rs.size(); ++k) {
    if (!holds_text(b, rs[k], tag)) continue;
    TableEntries e;
    e.b = &b;
    e.width = width;
    e.prefix = std::memcmp(&b[rs[k + 1].at + 4], "1C", 2) == 0 ? 16 : 32;
    for (size_t j = k + 2; j < rs.size() && rs[j].length != 4; ++j) e.data.push_back(rs[j]);
    return e;
  }
  ADD_FAILURE() << "no header '" << tag << "'";
  return TableEntries{};
}

}  // namespace novek::testing
