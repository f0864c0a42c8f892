#include "runctl/textfile.h"

#include <algorithm>
#include <array>
#include <vector>

#include "host/hostfile.h"
#include "runctl/errors.h"
#include "runctl/messages.h"
#include "runctl/text.h"

namespace novek {

namespace {

// The byte-order mark of UTF-8.
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
// The bytes at the start of the file that tell UTF-16 by its NULs.
constexpr size_t kHead = 256;
constexpr size_t kChunk = size_t{1} << 16;

// Text in UTF-16 holds, in characters of ASCII, a NUL in every other byte:
// the bytes of one parity are (nearly) all NULs and those of the other
// (nearly) none. A stray NUL, or a line of NULs, is no such pattern.
bool utf16_pattern(std::string_view head) {
  std::array<size_t, 2> nuls{0, 0}, all{0, 0};
  for (size_t i = 0; i < head.size(); ++i) {
    ++all[i % 2];
    if (head[i] == '\0') ++nuls[i % 2];
  }
  for (size_t p = 0; p < 2; ++p)
    if (nuls[p] >= 2 && nuls[p] * 4 >= all[p] * 3 && nuls[1 - p] * 4 <= all[1 - p]) return true;
  return false;
}

}  // namespace

int text_file_fault(int32_t UNIT, TextFileFault& FAULT) {
  FAULT = TextFileFault{};
  if (int st = host::rewind_unit(UNIT)) return st;
  std::vector<char> chunk(kChunk);
  std::string head;
  bool first = true, cr_before = false;
  int64_t line = 1, column = 0, line_feeds = 0, lone_returns = 0;
  for (;;) {
    size_t got = 0;
    const int st = host::read_text_bytes(UNIT, chunk.data(), chunk.size(), got);
    if (st != host::kIoOk && st != host::kIoEndOfFile) return st;
    std::string_view bytes(chunk.data(), got);
    if (first) {
      first = false;
      head = std::string(bytes.substr(0, kHead));
      if (head.starts_with("\xFF\xFE") || head.starts_with("\xFE\xFF") || utf16_pattern(head)) {
        FAULT = {"is in UTF-16, two bytes a character", "in UTF-16"};
        break;
      }
      if (bytes.starts_with(kUtf8Mark)) bytes.remove_prefix(kUtf8Mark.size());
    }
    for (const char ch : bytes) {
      const auto c = static_cast<unsigned char>(ch);
      if (cr_before && c != '\n') ++lone_returns;
      cr_before = c == '\r';
      if (c == '\n') {
        ++line_feeds;
        ++line;
        column = 0;
        continue;
      }
      ++column;
      // No text holds a NUL. (Other control bytes may stand in a name: they
      // are shown escaped wherever the name is written.)
      if (c == 0) {
        FAULT = {"holds a NUL byte in line " + std::to_string(line) + ", column " + std::to_string(column),
                 "not plain text"};
        break;
      }
    }
    if (!FAULT.what.empty() || st == host::kIoEndOfFile) break;
  }
  // A carriage return at the very end of the file ends its last line as a
  // line feed would; elsewhere carriage returns alone, as many as the line
  // feeds or more, are the line ends of the file. (One inside a comment of
  // a file of lines is passed by.)
  if (FAULT.what.empty() && lone_returns > 0 && lone_returns >= line_feeds)
    FAULT = {"has carriage returns alone as line ends", "without line feeds"};
  return host::rewind_unit(UNIT);
}

void refuse_text_file(int32_t UNIT, std::string_view ROLE, const TextFileFault& FAULT, std::string& ERRMES) {
  WQTOG('t', 0, "\\n \\%\\% The %t\\n    '%t'", "\\n %t.",
        "\\n It must be plain text (ASCII or UTF-8), its lines ended by line feeds.", ROLE,
        host::unit_full_name(UNIT), FAULT.what, 0, 0, 0.0f, 0.0f, ERRMES);
  if (is_error(ERRMES)) return;
  ERRMES = "E-" + std::string(ROLE) + " " + FAULT.error;
}

bool take_text_line(std::string& LINE, bool FIRST) {
  // A byte-order mark, as some editors put at the start of a UTF-8 file,
  // is no part of the text.
  if (FIRST && LINE.starts_with(kUtf8Mark)) LINE.erase(0, kUtf8Mark.size());
  // A page break is a blank like any other, but for those that begin the
  // line: they stand between pages, before the line's text (where a blank
  // would be part of an answer).
  const bool page_break = LINE.find('\f') != std::string::npos;
  LINE.erase(0, std::min(LINE.find_first_not_of('\f'), LINE.size()));
  std::replace(LINE.begin(), LINE.end(), '\f', ' ');
  return page_break;
}

}  // namespace novek
