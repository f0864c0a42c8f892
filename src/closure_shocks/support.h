// Small helpers shared by the closure and shock routines: raising errors,
// writing messages and reading the status letters of component strings.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "runctl/answers.h"
#include "runctl/runctl.h"

namespace novek::cs {

inline bool err(const std::string& e) { return is_error(e); }

// An error where it is met: ERRMES = TEXT, then the first trace line.
inline void raise(std::string_view name, std::string_view text, std::string& E) {
  E = std::string(text);
  PERETM(name, E);
}

// A state a correct run never reaches: banner, ERRMES = TEXT, trace.
inline void raise_internal(std::string_view name, std::string_view text, std::string& E) {
  internal_error(name, text, E);
}

// One message of up to two pieces on the terminal (and LOG file); false
// when the write failed (the trace line of NAME is then written).
inline bool say(std::string_view name, std::string& E, std::string_view p1, std::string_view p2 = "\\x",
                std::string_view s1 = " ", std::string_view s2 = " ", int32_t i1 = 0, int32_t i2 = 0) {
  WQTO2(p1, p2, s1, s2, i1, i2, E);
  if (err(E)) {
    PERET(name);
    return false;
  }
  return true;
}

// The full formatter on the terminal, for messages with reals or three pieces.
inline bool sayg(std::string_view name, std::string& E, std::string_view p1, std::string_view p2,
                 std::string_view p3, std::string_view s1, std::string_view s2, std::string_view s3, int32_t i1,
                 int32_t i2, float r1, float r2) {
  WQTOG('t', 0, p1, p2, p3, s1, s2, s3, i1, i2, r1, r2, E);
  if (err(E)) {
    PERET(name);
    return false;
  }
  return true;
}

// A failed check (TSTLEI/TSTEQI has set the code): first trace line.
inline bool check_le(int64_t a, int64_t b, std::string_view code, std::string_view name, std::string& E) {
  if (a <= b) return true;
  auto clip = [](int64_t v) {
    return static_cast<int32_t>(v > INT32_MAX ? INT32_MAX : (v < INT32_MIN ? INT32_MIN : v));
  };
  int32_t x = clip(a), y = clip(b);
  if (x <= y) y = x - 1;
  TSTLEI(x, y, code, E);
  PERETM(name, E);
  return false;
}
inline bool check_eq(int64_t a, int64_t b, std::string_view code, std::string_view name, std::string& E) {
  if (a == b) return true;
  auto clip = [](int64_t v) {
    return static_cast<int32_t>(v > INT32_MAX ? INT32_MAX : (v < INT32_MIN ? INT32_MIN : v));
  };
  int32_t x = clip(a), y = clip(b);
  if (x == y) y = x - 1;
  TSTEQI(x, y, code, E);
  PERETM(name, E);
  return false;
}

// Case-blind lookup of NAME among the first N names (1-based result, 0
// when not found).
int32_t find_name(std::string_view NAME, const std::vector<std::string>& NAMES, int32_t N);

// Lower-case copy.
std::string lower(std::string_view s);

// Equal ignoring case and trailing blanks.
bool same_word(std::string_view a, std::string_view b);

}  // namespace novek::cs

namespace novek::cs {

// Reads one real array of up to seven dimensions from the text data file
// on UNIT into VEC(START ..), at most CAP values (reported under CAPNAM).
// DONE 0 after a read problem that was reported; PRODUCT the number of
// values the file's sizes give. A file whose sizes give another number than
// WANT, the values the caller wants (-1 for any), is not read on (DONE 1,
// PRODUCT that number): the caller refuses it with wrong_count.
void read_text_array(int32_t UNIT, std::vector<float>& VEC, int64_t START, int64_t CAP, const std::string& CAPNAM,
                     int64_t WANT, int64_t& PRODUCT, int32_t& DONE, std::string& ERRMES);

// A file on UNIT that holds FOUND values where WANT are expected:
// "\n Expected %i values but found %i." and the line that names the file;
// false when the write failed (the trace line of NAME is then written).
bool wrong_count(std::string_view NAME, int32_t UNIT, int64_t WANT, int64_t FOUND, std::string& ERRMES);

// Opens an existing file by name on a new unit, run-control position 17
// switched off while it is opened. FORM "formatted", "unformatted" or
// "header". OPENED 0 when it could not be opened (the unit is then
// released).
void open_old_quiet_eci(const std::string& NAME, const std::string& FORM, int32_t& UNIT, int32_t& OPENED,
                        std::string& ERRMES);

// Closes UNIT keeping its file and gives the unit back.
void close_keep(int32_t& UNIT, std::string& ERRMES);

}  // namespace novek::cs
