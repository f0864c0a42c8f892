#include "closure_shocks/support.h"

#include <algorithm>
#include <cctype>
#include <cstdint>

namespace novek::cs {

int32_t find_name(std::string_view NAME, const std::vector<std::string>& NAMES, int32_t N) {
  const std::string_view a = trim_right(NAME);
  const int32_t n = N < static_cast<int32_t>(NAMES.size()) ? N : static_cast<int32_t>(NAMES.size());
  for (int32_t k = 1; k <= n; ++k)
    if (same_word(a, NAMES[static_cast<size_t>(k - 1)])) return k;
  return 0;
}

std::string lower(std::string_view s) {
  std::string o(s);
  for (char& c : o) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return o;
}

bool same_word(std::string_view a, std::string_view b) {
  a = trim_right(a);
  b = trim_right(b);
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

}  // namespace novek::cs

#include "files/openers.h"
#include "files/openseq.h"
#include "files/units.h"
#include "textdata/textdata.h"

namespace novek::cs {

void read_text_array(int32_t UNIT, std::vector<float>& VEC, int64_t START, int64_t CAP, const std::string& CAPNAM,
                     int64_t WANT, int64_t& PRODUCT, int32_t& DONE, std::string& ERRMES) {
  R7Args a;
  a.ACTTP = 'r';
  a.IUNIT = UNIT;
  a.AVCH = 'v';
  a.KNOWSZ = 0;
  a.NDIM = 0;
  a.VEC = std::span<float>(VEC.data(), VEC.size());
  a.VSTART = START;
  a.DVEC = std::min<int64_t>(CAP, static_cast<int64_t>(VEC.size()));
  a.DVECNM = CAPNAM;
  a.WANT = WANT;
  RWR7TX(a, ERRMES);
  DONE = a.DONE;
  PRODUCT = 1;
  for (int k = 0; k < 7; ++k) {
    if (a.SZ[k] <= 0) {
      PRODUCT = 0;
      break;
    }
    PRODUCT = PRODUCT > INT64_MAX / a.SZ[k] ? INT64_MAX : PRODUCT * a.SZ[k];
  }
}

bool wrong_count(std::string_view NAME, int32_t UNIT, int64_t WANT, int64_t FOUND, std::string& ERRMES) {
  // (A count past the largest number is shown as that number, at least.)
  const std::string found = (FOUND == INT64_MAX ? "at least " : "") + std::to_string(FOUND);
  if (!say(NAME, ERRMES, "\\n Expected %i values but found %t.", "\\x", found, " ",
           static_cast<int32_t>(std::min<int64_t>(WANT, INT32_MAX))))
    return false;
  name_unit_file(UNIT, 0);
  return true;
}

void open_old_quiet_eci(const std::string& NAME, const std::string& FORM, int32_t& UNIT, int32_t& OPENED,
                        std::string& ERRMES) {
  OPENED = 0;
  WQUNIT("new", UNIT, ERRMES);
  if (err(ERRMES)) return;
  int32_t eci = 0;
  WQECI(eci, ERRMES);
  if (err(ERRMES)) return;
  WQSECI(0);
  OPFLPN(UNIT, NAME, "old", FORM, OPENED, ERRMES);
  WQSECI(eci);
  if (err(ERRMES) || OPENED == 0) {
    std::string e;
    WQUNIT("end", UNIT, e);
  }
}

void close_keep(int32_t& UNIT, std::string& ERRMES) {
  CLFILE(UNIT, "keep", ERRMES);
  if (err(ERRMES)) return;
  WQUNIT("end", UNIT, ERRMES);
}

}  // namespace novek::cs
