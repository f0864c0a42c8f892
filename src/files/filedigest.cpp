#include "files/filedigest.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "files/datarecords.h"
#include "files/filefault.h"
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

constexpr const char* kNoMatch = "its records do not match the digest written with them";

// The first bytes of a record that next_record keeps (all of the digest
// records and headers, the key and counts of data records).
constexpr size_t kKept = 128;

// One record read whole and folded into DIGEST (when given); its first
// kKept data bytes are left in BYTES. Returns the I/O status; LENGTH -1 for
// a file of escaped records (not read).
int next_record(int32_t unit, host::RecordDigest* digest, std::vector<unsigned char>& bytes, int64_t& length) {
  bytes.clear();
  int st = host::begin_read_record(unit, length);
  if (st != 0 || length < 0) return st;
  unsigned char chunk[65536];
  int64_t left = length;
  while (left > 0 && st == 0) {
    const size_t n = static_cast<size_t>(std::min<int64_t>(left, static_cast<int64_t>(sizeof chunk)));
    st = host::read_record_data(unit, chunk, n);
    if (st != 0) break;
    if (digest != nullptr) digest->add(chunk, n);
    if (bytes.size() < kKept) bytes.insert(bytes.end(), chunk, chunk + std::min(n, kKept - bytes.size()));
    left -= static_cast<int64_t>(n);
  }
  const int end = host::end_read_record(unit);
  if (st == 0) st = end;
  if (st == 0 && digest != nullptr) digest->end_record(length);
  return st;
}

bool is_header(const std::vector<unsigned char>& b, int64_t length) {
  return length == 4 && std::memcmp(b.data(), kDigestHeader, 4) == 0;
}

// Whether a file whose last record is one of LENGTH bytes beginning with B
// cannot have ended there: a header record (4 bytes) announces the records
// of its array, and a data record (a key of four blanks, then the records
// remaining) whose records remaining is not 1 announces more of its array.
// Records of other forms tell nothing.
bool announces_more(const std::vector<unsigned char>& b, int64_t length) {
  if (length == 4) return true;
  if (length < 8 || b.size() < 8 || std::memcmp(b.data(), "    ", 4) != 0) return false;
  int32_t remaining = 0;
  std::memcpy(&remaining, b.data() + 4, 4);
  return remaining != 1;
}

DigestArrayReader& installed_reader() {
  static DigestArrayReader reader = nullptr;
  return reader;
}

// The files that passed their check: unit, full name and size then.
struct Passed {
  int32_t unit;
  std::string name;
  int64_t size;
};
std::vector<Passed>& passed() {
  static std::vector<Passed> p;
  return p;
}

// Reads the digest array whose header record was just read into WORDS, and
// the end of the file after it: false when either is not as written.
bool read_digest_array(int32_t UNIT, std::string_view KIND, int32_t WORDS[2]) {
  if (KIND == "BCV") {
    const DigestArrayReader reader = installed_reader();
    if (reader == nullptr || host::backspace_unit(UNIT) != 0 || !reader(UNIT, WORDS)) return false;
  } else {
    std::string e, key = "    ";
    int32_t n = 0;
    RD1I1B(UNIT, 2, WORDS, 1, n, "    ", key, e);
    if ((!e.empty() && e[0] == 'E') || n != 2) return false;
  }
  std::vector<unsigned char> b;
  int64_t length = 0;
  return next_record(UNIT, nullptr, b, length) == host::kIoEndOfFile;
}

}  // namespace

void start_digest(int32_t UNIT, std::string_view NAME, std::string& ERRMES) {
  forget_file_check(UNIT);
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

void forget_file_check(int32_t UNIT) {
  auto& p = passed();
  p.erase(std::remove_if(p.begin(), p.end(), [UNIT](const Passed& f) { return f.unit == UNIT; }), p.end());
}

void set_digest_array_reader(DigestArrayReader reader) { installed_reader() = reader; }

void check_file_digest(int32_t UNIT, std::string_view KIND, std::string_view NAME, std::string& ERRMES) {
  WQREW(UNIT, ERRMES);
  if (failed(NAME, ERRMES)) return;
  const std::string file = host::unit_full_name(UNIT);
  const int64_t size = host::unit_bytes_left(UNIT);
  for (const Passed& f : passed())
    if (f.unit == UNIT && f.name == file && f.size == size) return;
  host::RecordDigest digest;
  std::vector<unsigned char> b;
  int64_t length = 0;
  bool more = false;  // the last record read announces more records
  const char* why = nullptr;
  for (;;) {
    const uint64_t before = digest.value();
    const int st = next_record(UNIT, &digest, b, length);
    if (st == 0 && length < 0) break;  // escaped records: no digest
    if (st == host::kIoEndOfFile) {
      // No digest array: a file as earlier versions wrote it, unless it
      // cannot have ended here.
      if (more) why = kEndsEarly;
      break;
    }
    if (st != 0) {
      why = kCutRecord;
      break;
    }
    more = announces_more(b, length);
    if (!is_header(b, length)) continue;
    // The digest array, and nothing after it.
    int32_t words[2] = {0, 0};
    if (!read_digest_array(UNIT, KIND, words)) {
      why = "its digest array is damaged";
      break;
    }
    unsigned char bytes[8];
    std::memcpy(bytes, words, 8);
    if (joined(bytes) != before) why = kNoMatch;
    break;
  }
  std::string e;
  WQREW(UNIT, e);
  if (why == nullptr) {
    if (!e.empty() && e[0] == 'E') {
      ERRMES = e;
      PERET(NAME);
      return;
    }
    forget_file_check(UNIT);
    passed().push_back({UNIT, file, size});
    return;
  }
  const std::string first = std::string(R"(\n \%\% The )") + std::string(KIND) + R"( file\n    '%t')";
  WQTO2(first, R"(\n    is damaged: %t.)", file, why, 0, 0, ERRMES);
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

const char* region_digest_damage(int32_t UNIT) {
  host::RecordDigest digest;
  std::vector<unsigned char> b;
  int64_t length = 0;
  for (;;) {
    const uint64_t before = digest.value();
    const int st = next_record(UNIT, &digest, b, length);
    if (st == host::kIoEndOfFile) return kEndsEarly;
    if (st != 0 || length < 0) return kCutRecord;
    if (length == 12 && std::memcmp(b.data(), kDigestHeader, 4) == 0)
      return joined(b.data() + 4) == before ? nullptr : kNoMatch;
  }
}

}  // namespace novek
