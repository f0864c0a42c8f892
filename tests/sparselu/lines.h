// The terminal text that a list of lines makes: each line ended by a new
// line, for comparing a whole captured output at once.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace novek::sparsetest {

inline std::string textLines(std::initializer_list<std::string_view> lines) {
  std::string s;
  for (std::string_view l : lines) {
    s += l;
    s += '\n';
  }
  return s;
}

}  // namespace novek::sparsetest
