// The text of a progress line followed by a name in double quotes, as the
// frames of the generated routines name a variable, an equation or a
// coefficient.
#pragma once

#include <string>
#include <string_view>

namespace novek::gen {

inline std::string quoted(std::string_view piece, std::string_view name) {
  std::string s(piece);
  s += '"';
  s += name;
  s += '"';
  return s;
}

}  // namespace novek::gen
