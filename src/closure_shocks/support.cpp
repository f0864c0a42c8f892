#include "closure_shocks/support.h"

#include <cctype>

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
