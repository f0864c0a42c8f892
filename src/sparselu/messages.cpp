/*
 * Formats fixed-width number fields and passes finished lines to the message routines WQTOG and
 * WQTO1.
 */
#include "sparselu/messages.h"

#include <cstdio>

#include "runctl/messages.h"

namespace novek::sparse {

void writeLine(int32_t unit, std::string_view line) {
  if (unit <= 0) return;
  std::string errmes;
  WQTOG('u', unit, "%t", "\\x", "\\x", line, " ", " ", 0, 0, 0.0f, 0.0f, errmes);
}

void writeTerminal(std::string_view piece, std::string_view str, int32_t value,
                   std::string& ERRMES) {
  WQTO1(piece, str, value, ERRMES);
}

void writeItems(int32_t unit, const std::string& label, const std::vector<std::string>& items,
                int perLine) {
  if (unit <= 0) return;
  std::string line = label;
  const std::string indent(label.size(), ' ');
  int onLine = 0;
  for (const auto& it : items) {
    // A full line goes out only when another item follows, so 4 items at 2 per line give two lines
    // and no empty third. Without items the label is written alone.
    if (onLine == perLine) {
      writeLine(unit, line);
      line = indent;
      onLine = 0;
    }
    line += it;
    ++onLine;
  }
  writeLine(unit, line);
}

std::string fmtI(int64_t value, int width) {
  char b[32];
  std::snprintf(b, sizeof b, "%*lld", width, static_cast<long long>(value));
  return b;
}

std::string fmtR(double value, int width) {
  char b[48];
  // The width is a minimum: 0.00123 at width 12 gives two blanks and 1.2300E-03.
  std::snprintf(b, sizeof b, "%*.4E", width, value);
  return b;
}

}  // namespace novek::sparse
