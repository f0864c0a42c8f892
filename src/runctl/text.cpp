/*
 * Cuts, pads, measures and compares texts in which trailing blanks are padding; only the blank
 * counts as padding, a tab is text. Functions returning a view point into the caller's text, which
 * must outlive the view.
 */
#include "runctl/text.h"

#include <string>

namespace novek {

std::string fixed(std::string_view s, std::size_t n) {
  std::string r(s.substr(0, n));
  r.resize(n, ' ');
  return r;
}

void store(std::string& dst, std::string_view src) {
  const std::size_t n = dst.size();
  dst.assign(src.substr(0, n));
  dst.resize(n, ' ');
}

std::size_t significant_length(std::string_view s) {
  if (s.empty()) return 0;
  const std::size_t p = s.find_last_not_of(' ');
  return p == std::string_view::npos ? 1 : p + 1;
}

std::string_view trim_right(std::string_view s) {
  const std::size_t p = s.find_last_not_of(' ');
  return p == std::string_view::npos ? std::string_view() : s.substr(0, p + 1);
}

std::string_view significant(std::string_view s) {
  std::string_view t = trim_right(s);
  // The single blank is a literal with static storage, so the view stays valid after the return.
  return t.empty() ? std::string_view(" ") : t;
}

bool is_blank(std::string_view s) { return s.find_first_not_of(' ') == std::string_view::npos; }

bool equal_trimmed(std::string_view a, std::string_view b) { return trim_right(a) == trim_right(b); }

void set_first(std::string& errmes, char c) {
  if (errmes.empty())
    errmes.assign(1, c);
  else
    errmes[0] = c;
}

std::string right_justified(long long value, int width) {
  std::string d = std::to_string(value);
  // A minus sign takes a place too: -123 in width 3 gives "***", in width 5 one blank and "-123".
  if (static_cast<int>(d.size()) > width) return std::string(static_cast<std::size_t>(width), '*');
  return std::string(static_cast<std::size_t>(width) - d.size(), ' ') + d;
}

}  // namespace novek
