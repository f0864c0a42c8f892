#include "sparselu/messages.h"

#include <cstdio>

namespace novek::sparse {

void writeLine(int32_t unit, std::string_view line) {
  if (unit <= 0) return;
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
}

void writeTerminal(std::string_view piece, std::string_view str, int32_t value) {
  std::string out;
  for (size_t k = 0; k < piece.size(); ++k) {
    if (piece[k] == '%' && k + 1 < piece.size()) {
      const char c = piece[k + 1];
      if (c == 'i') {
        out += std::to_string(value);
        ++k;
        continue;
      }
      if (c == 't' || c == 's') {
        out += str;
        ++k;
        continue;
      }
    }
    out += piece[k];
  }
  std::fwrite(out.data(), 1, out.size(), stdout);
  std::fputc('\n', stdout);
}

std::string fmtI(int64_t value, int width) {
  char b[32];
  std::snprintf(b, sizeof b, "%*lld", width, static_cast<long long>(value));
  return b;
}

std::string fmtR(double value, int width) {
  char b[48];
  std::snprintf(b, sizeof b, "%*.4E", width, value);
  return b;
}

}  // namespace novek::sparse
