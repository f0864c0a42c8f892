#include "files/filedigest.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "files/datarecords.h"
#include "files/openseq.h"
#include "host/hostfile.h"
#include "host/recorddigest.h"
#include "runctl/errors.h"
#include "runctl/messages.h"

namespace novek {

namespace {

bool failed(std::string_view name, std::string& ERRMES) {
  if (ERRMES.empty() || ERRMES[0] != 'E') return false;
  PERET(name);
  return true;
}

void split(uint64_t v, int32_t w[2]) {
  const uint32_t lo = static_cast<uint32_t>(v), hi = static_cast<uint32_t>(v >> 32);
  std::memcpy(&w[0], &lo, 4);
  std::memcpy(&w[1], &hi, 4);
}

uint64_t joined(const unsigned char* p) {
  uint32_t lo = 0, hi = 0;
  std::memcpy(&lo, p, 4);
  std::memcpy(&hi, p + 4, 4);
  return static_cast<uint64_t>(hi) << 32 | lo;
}

// Records this short are kept in BYTES by next_record (digest records and
// headers are).
constexpr int64_t kKept = 128;

// One record read whole and folded into DIGEST (when given); its data are
// left in BYTES when it is at most kKept bytes long (BYTES empty
// otherwise). Returns the I/O status; LENGTH -1 for a file of escaped
// records (not read).
int next_record(int32_t unit, host::RecordDigest* digest, std::vector<unsigned char>& bytes, int64_t& length) {
  bytes.clear();
  int st = host::begin_read_record(unit, length);
  if (st != 0 || length < 0) return st;
  const bool keep = length <= kKept;
  unsigned char chunk[65536];
  int64_t left = length;
  while (left > 0 && st == 0) {
    const size_t n = static_cast<size_t>(std::min<int64_t>(left, static_cast<int64_t>(sizeof chunk)));
    st = host::read_record_data(unit, chunk, n);
    if (st != 0) break;
    if (digest != nullptr) digest->add(chunk, n);
    if (keep) bytes.insert(bytes.end(), chunk, chunk + n);
    left -= static_cast<int64_t>(n);
  }
  const int end = host::end_read_record(unit);
  if (st == 0) st = end;
  if (st == 0 && digest != nullptr) digest->end_record(length);
  return st;
}

// The records after the header "XXDG" of a digest array, but for the two
// words: one keyed 1-D data record of two integers, or the second record
// of a Header Array integer matrix of 2 x 1 and its one 2-D data record.
bool digest_array(const std::vector<std::vector<unsigned char>>& after) {
  auto ints = [](const std::vector<unsigned char>& r, size_t at, std::initializer_list<int32_t> want) {
    for (int32_t w : want) {
      int32_t v = 0;
      std::memcpy(&v, r.data() + at, 4);
      if (v != w) return false;
      at += 4;
    }
    return true;
  };
  auto blank_key = [](const std::vector<unsigned char>& r) { return std::memcmp(r.data(), "    ", 4) == 0; };
  if (after.size() == 1) {
    const auto& d = after[0];
    return d.size() == 24 && blank_key(d) && ints(d, 4, {1, 2, 2});
  }
  if (after.size() != 2) return false;
  const auto &second = after[0], &d = after[1];
  return second.size() == 92 && blank_key(second) && std::memcmp(second.data() + 4, "2IFULL", 6) == 0 &&
         ints(second, 80, {2, 2, 1}) && d.size() == 40 && blank_key(d) && ints(d, 4, {1, 2, 1, 1, 2, 1, 1});
}

bool is_header(const std::vector<unsigned char>& b, int64_t length) {
  return length == 4 && std::memcmp(b.data(), kDigestHeader, 4) == 0;
}

}  // namespace

void start_digest(int32_t UNIT, std::string_view NAME, std::string& ERRMES) {
  const int st = host::start_write_digest(UNIT);
  if (st == 0) return;
  WQWERR(UNIT, st, ERRMES);
  PERETM(NAME, ERRMES);
}

bool whole_file_digest(int32_t UNIT, int32_t WORDS[2], std::string_view, std::string&) {
  uint64_t v = 0;
  bool from_start = false;
  if (host::take_write_digest(UNIT, v, from_start) != 0 || !from_start) return false;
  split(v, WORDS);
  return true;
}

void write_file_digest(int32_t UNIT, std::string_view NAME, std::string& ERRMES) {
  int32_t w[2] = {0, 0};
  if (!whole_file_digest(UNIT, w, NAME, ERRMES)) return;
  const int st = host::write_record(UNIT, {{kDigestHeader, 4}});
  if (st != 0) {
    WQWERR(UNIT, st, ERRMES);
    PERETM(NAME, ERRMES);
    return;
  }
  WR1I1B(UNIT, 2, w, 1, 2, 8000, "    ", ERRMES);
  failed(NAME, ERRMES);
}

void check_file_digest(int32_t UNIT, std::string_view KIND, std::string_view NAME, std::string& ERRMES) {
  WQREW(UNIT, ERRMES);
  if (failed(NAME, ERRMES)) return;
  host::RecordDigest digest;
  std::vector<unsigned char> b;
  int64_t length = 0;
  const char* why = nullptr;
  for (;;) {
    const uint64_t before = digest.value();
    int st = next_record(UNIT, &digest, b, length);
    if (st == host::kIoEndOfFile || (st == 0 && length < 0)) break;  // no digest (or escaped records)
    if (st != 0) {
      why = "a record of it is cut short or its framing is damaged";
      break;
    }
    if (!is_header(b, length)) continue;
    // The digest array: its data record(s), the two integers last, and
    // nothing after them.
    std::vector<std::vector<unsigned char>> after;
    while ((st = next_record(UNIT, nullptr, b, length)) == 0 && length >= 0) {
      after.push_back(b);
      if (b.empty() || after.size() > 2) break;
    }
    if (st == 0 && length >= 0) st = next_record(UNIT, nullptr, b, length);  // must be the end
    if (st != host::kIoEndOfFile || !digest_array(after)) {
      why = "its digest array is damaged";
    } else if (joined(after.back().data() + after.back().size() - 8) != before) {
      why = "its records do not match the digest written with them";
    }
    break;
  }
  std::string e;
  WQREW(UNIT, e);
  if (why == nullptr) {
    if (!e.empty() && e[0] == 'E') {
      ERRMES = e;
      PERET(NAME);
    }
    return;
  }
  const std::string first = std::string(R"(\n \%\% The )") + std::string(KIND) + R"( file\n    '%t')";
  WQTO2(first, R"(\n    is damaged: %t.)", host::unit_full_name(UNIT), why, 0, 0, ERRMES);
  if (failed(NAME, ERRMES)) return;
  ERRMES = "E-Damaged " + std::string(KIND) + " file";
  PERETM(NAME, ERRMES);
}

void write_region_digest(int32_t UNIT, std::string_view NAME, std::string& ERRMES) {
  uint64_t v = 0;
  bool from_start = false;
  if (host::take_write_digest(UNIT, v, from_start) != 0) {
    internal_error(NAME, "E-Records of the digest not written in a row", ERRMES);
    return;
  }
  int32_t w[2];
  split(v, w);
  const int st = host::write_record(UNIT, {{kDigestHeader, 4}, {w, 8}});
  if (st == 0) return;
  WQWERR(UNIT, st, ERRMES);
  PERETM(NAME, ERRMES);
}

bool region_digest_matches(int32_t UNIT) {
  host::RecordDigest digest;
  std::vector<unsigned char> b;
  int64_t length = 0;
  for (;;) {
    const uint64_t before = digest.value();
    if (next_record(UNIT, &digest, b, length) != 0 || length < 0) return false;
    if (length == 12 && std::memcmp(b.data(), kDigestHeader, 4) == 0) return joined(b.data() + 4) == before;
  }
}

}  // namespace novek
