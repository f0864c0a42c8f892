/*
 * Carries the status texts and the record traffic of the Header Array routines. The record
 * functions hand back the I/O status of the file layer unchanged and raise nothing; a caller that
 * gets a nonzero status passes it to read_failure or write_failure, which turn it into a report
 * and an error text. The raise functions first put the text into the status and then trace it
 * under the routine's name, and the calling routine returns straight after. A record taken in
 * pieces needs its begin, data and end calls in that order on the same unit.
 */
#include "files/headerarray/hasupport.h"

#include "files/filefault.h"
#include "files/headerarray/hafile.h"
#include "host/hostfile.h"
#include "runctl/runctl.h"
#include <algorithm>

namespace novek::ha {

const int32_t kShort = host::kIoRecordTooShort;

// A 10-character errmes given "E-ABC" ends as "E-ABC" and five blanks, so nothing of an older,
// longer text shows behind the new one. An empty errmes, or one shorter than the text, simply
// becomes the text.
void put(std::string& errmes, std::string_view text) {
  if (errmes.size() >= text.size() && !errmes.empty()) {
    errmes.replace(0, text.size(), text);
    std::fill(errmes.begin() + static_cast<std::ptrdiff_t>(text.size()), errmes.end(), ' ');
  } else {
    errmes.assign(text);
  }
}

void raise(const char* name, std::string_view text, std::string& errmes) {
  put(errmes, text);
  PERETM(name, errmes);
}

void raise_internal(const char* name, std::string_view text, std::string& errmes) {
  WQPGER(0);
  put(errmes, text);
  PERETM(name, errmes);
}

void raise_damaged(const char* name, int32_t unit, std::string_view why, std::string_view text,
                   std::string& errmes) {
  damaged_unit_file(unit, why);
  raise(name, text, errmes);
}

bool blank(std::string_view s) { return is_blank(s); }

// The status of ICCHEQ goes to scratch and is dropped, so the texts count as equal only when it
// sets the flag to 1.
bool same_ignoring_case(std::string_view a, std::string_view b) {
  int32_t equal = 0;
  std::string scratch;
  ICCHEQ(a, b, equal, scratch);
  return equal == 1;
}

bool bookkeeping_header(std::string_view header) {
  return header.size() >= 2 && same_ignoring_case(header.substr(0, 2), "XX");
}

int32_t write_record(int32_t unit, const Bytes& data, bool reserved) {
  int ios = host::begin_write_record(unit, reserved ? -1 : static_cast<int64_t>(data.size()));
  if (ios != 0) return ios;
  if (!data.empty()) {
    ios = host::write_record_data(unit, data.data(), data.size());
    if (ios != 0) return ios;
  }
  return host::end_write_record(unit);
}

int32_t begin_reserved_record(int32_t unit) { return host::begin_write_record(unit, -1); }

int32_t record_data(int32_t unit, const void* data, size_t size) {
  return size == 0 ? 0 : host::write_record_data(unit, data, size);
}

int32_t end_record(int32_t unit) { return host::end_write_record(unit); }

int32_t begin_read(int32_t unit, int64_t& length) { return host::begin_read_record(unit, length); }

int32_t read_data(int32_t unit, void* data, size_t size) {
  return size == 0 ? 0 : host::read_record_data(unit, data, size);
}

int32_t end_read(int32_t unit) { return host::end_read_record(unit); }

int32_t read_record(int32_t unit, Bytes& out, size_t max) {
  out.clear();
  int64_t length = 0;
  int ios = host::begin_read_record(unit, length);
  if (ios != 0) return ios;
  if (length >= 0) {
    // With max 12 and a record of 80 bytes, 12 are delivered and the closing call passes over the
    // other 68. A record shorter than max gives a shorter out and still status 0, so callers must
    // check the size themselves.
    size_t n = static_cast<uint64_t>(length) < max ? static_cast<size_t>(length) : max;
    out.resize(n);
    if (n > 0) {
      ios = host::read_record_data(unit, out.data(), n);
      if (ios != 0) return ios;
    }
  } else {
    // The framing does not tell the length in advance: take byte by byte
    // until the record ends or enough bytes are in.
    out.reserve(max < 4096 ? max : 4096);
    while (out.size() < max) {
      unsigned char c;
      ios = host::read_record_data(unit, &c, 1);
      // Running out of bytes is the normal end of a record of unknown length, not a failure; the
      // record still has to be closed below.
      if (ios == host::kIoRecordTooShort) break;
      if (ios != 0) return ios;
      out.push_back(c);
    }
  }
  return host::end_read_record(unit);
}

int32_t write_direct(int32_t unit, int32_t recno, const Bytes& data) {
  return host::write_direct(unit, recno, data.data(), data.size());
}

int32_t read_direct(int32_t unit, int32_t recno, Bytes& out, size_t max) {
  int32_t recl = host::unit_record_length(unit);
  // A unit with records of 128 bytes and max 200 is asked for 128; a record length of 0 or less
  // leaves max as the size.
  size_t n = recl > 0 && static_cast<size_t>(recl) < max ? static_cast<size_t>(recl) : max;
  out.resize(n);
  return host::read_direct(unit, recno, out.data(), n);
}

void read_failure(const char* name, int32_t unit, int32_t ios, std::string& errmes) {
  if (ios < 0) {
    WQTO2(R"(\n  **STOP since end of file reached during)", R"(\n    a read statement from unit number %i.)", " ", " ",
          unit, 0, errmes);
    if (err(errmes)) return PERET(name);
    name_unit_file(unit, ios);
    return raise(name, "E--END OF FILE DURING READ", errmes);
  }
  WQTO2(R"(\n  **STOP since error during read from unit number %i.)", R"(\n     (IOSTAT value is %i.))", " ", " ", unit,
        ios, errmes);
  if (err(errmes)) return PERET(name);
  name_unit_file(unit, ios);
  raise(name, "E--READ ERROR", errmes);
}

void write_failure(const char* name, int32_t unit, int32_t ios, std::string& errmes) {
  WQWERR(unit, ios, errmes);
  PERETM(name, errmes);
}

// Extents 4, 3, 2 give 24 and a count of 0 gives 1. A negative extent fails like an overflow, and
// product is written only on success.
bool extent_product(const int32_t* n, int count, int64_t& product) {
  int64_t p = 1;
  for (int k = 0; k < count; ++k) {
    if (n[k] < 0) return false;
    if (__builtin_mul_overflow(p, static_cast<int64_t>(n[k]), &p)) return false;
  }
  product = p;
  return true;
}

bool find_header(const char* N, int32_t unit, const std::string& header, std::string& ERRMES) {
  if (header.size() != 4) {
    raise(N, "E-UNEXPECTED HEADER LENGTH", ERRMES);
    return false;
  }
  int32_t found = 0;
  PS4BFS(unit, header, found, ERRMES);
  if (err(ERRMES)) {
    PERET(N);
    return false;
  }
  if (found == 0) {
    WQTO1(R"(\n There is no header '%s' on the file.)", header, 0, ERRMES);
    if (err(ERRMES)) {
      PERET(N);
      return false;
    }
    name_unit_file(unit, 0);
    name_asking_file();
    raise(N, "E-HEADER NOT FOUND", ERRMES);
    return false;
  }
  return true;
}

// Only prints. On true no error is set yet, so the caller still has to raise its own.
bool wrong_type(const char* N, const char* what, const std::string& header, std::string& ERRMES) {
  WQTO(what, ERRMES);
  if (err(ERRMES)) {
    PERET(N);
    return false;
  }
  WQTO1("  at header '%s'.", header, 0, ERRMES);
  if (err(ERRMES)) {
    PERET(N);
    return false;
  }
  return true;
}

}  // namespace novek::ha
