#include "runctl/textfile.h"

#include <algorithm>
#include <array>
#include <map>
#include <vector>

#include "host/hostfile.h"
#include "runctl/errors.h"
#include "runctl/messages.h"
#include "runctl/text.h"

namespace novek {

namespace {

// The byte-order mark of UTF-8.
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
// The bytes at the start of the file that tell UTF-16 and UTF-32 by their
// NULs.
constexpr size_t kHead = 256;
constexpr size_t kChunk = size_t{1} << 16;

// Text in UTF-16 holds, in characters of ASCII, a NUL in every other byte;
// text in UTF-32 three NULs in every four bytes: the bytes of one place in
// each character (WIDTH bytes) are (nearly) none NULs and those of the
// others (nearly) all. A stray NUL, or a line of NULs, is no such pattern.
template <size_t WIDTH>
bool wide_pattern(std::string_view head) {
  std::array<size_t, WIDTH> nuls{}, all{};
  for (size_t i = 0; i < head.size(); ++i) {
    ++all[i % WIDTH];
    if (head[i] == '\0') ++nuls[i % WIDTH];
  }
  for (size_t p = 0; p < WIDTH; ++p) {
    bool others = true;
    for (size_t q = 0; q < WIDTH && others; ++q)
      if (q != p) others = nuls[q] >= 2 && nuls[q] * 4 >= all[q] * 3;
    if (others && nuls[p] * 4 <= all[p]) return true;
  }
  return false;
}

// The files judged by judge_text_unit: the name of each unit's file.
std::map<int32_t, std::string>& judged_files() {
  static std::map<int32_t, std::string> files;
  return files;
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
      // (The mark of UTF-32 with its little end first begins as that of
      // UTF-16 does: a character NUL, which no text holds, would follow.)
      if (head.starts_with(std::string_view("\xFF\xFE\0\0", 4)) ||
          head.starts_with(std::string_view("\0\0\xFE\xFF", 4)) || wide_pattern<4>(head)) {
        FAULT = {"is in UTF-32, four bytes a character", "in UTF-32"};
        break;
      }
      if (head.starts_with("\xFF\xFE") || head.starts_with("\xFE\xFF") || wide_pattern<2>(head)) {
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

int judge_text_unit(int32_t UNIT, TextFileFault& FAULT) {
  FAULT = TextFileFault{};
  int64_t at = 0;
  if (int st = host::tell_text_unit(UNIT, at)) return st;
  const std::string name = host::unit_full_name(UNIT);
  const auto known = judged_files().find(UNIT);
  if (at != 0 && known != judged_files().end() && known->second == name) return host::kIoOk;
  if (int st = text_file_fault(UNIT, FAULT)) return st;
  judged_files()[UNIT] = name;
  return at == 0 ? host::kIoOk : host::seek_text_unit(UNIT, at);
}

void refuse_text_file(int32_t UNIT, std::string_view ROLE, const TextFileFault& FAULT, std::string& ERRMES) {
  WQTOG('t', 0, "\\n \\%\\% The %t\\n    '%t'", "\\n %t.",
        "\\n It must be plain text (ASCII or UTF-8), its lines ended by line feeds\\n or by carriage returns and "
        "line feeds.",
        ROLE, host::unit_full_name(UNIT), FAULT.what, 0, 0, 0.0f, 0.0f, ERRMES);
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

int read_text_line(int32_t UNIT, TextLine& LINE) {
  LINE = TextLine{};
  int64_t at = -1;
  if (host::tell_text_unit(UNIT, at) != host::kIoOk) at = -1;
  LINE.start = at;
  if (int st = host::read_line(UNIT, LINE.text)) return st;
  const bool first = at == 0;
  // The mark alone, no line end after it: the file holds no line.
  int64_t after = -1;
  if (first && LINE.text == kUtf8Mark && host::tell_text_unit(UNIT, after) == host::kIoOk &&
      after == static_cast<int64_t>(kUtf8Mark.size())) {
    LINE.text.clear();
    return host::kIoEndOfFile;
  }
  LINE.page_break = take_text_line(LINE.text, first);
  return host::kIoOk;
}

int64_t text_line_number(int32_t UNIT, int64_t START) {
  int64_t at = 0;
  if (START < 0 || host::tell_text_unit(UNIT, at) != host::kIoOk) return 0;
  if (host::rewind_unit(UNIT) != host::kIoOk) return 0;
  std::vector<char> chunk(kChunk);
  int64_t line = 1, left = START;
  bool read = true;
  while (left > 0 && read) {
    size_t got = 0;
    const int st = host::read_text_bytes(UNIT, chunk.data(), static_cast<size_t>(std::min<int64_t>(left, kChunk)), got);
    read = (st == host::kIoOk || st == host::kIoEndOfFile) && got > 0;
    line += std::count(chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(got), '\n');
    left -= static_cast<int64_t>(got);
  }
  if (host::seek_text_unit(UNIT, at) != host::kIoOk || left > 0) return 0;
  return line;
}

void tell_text_line(int32_t UNIT, int64_t START, std::string& ERRMES) {
  const int64_t line = text_line_number(UNIT, START);
  if (line <= 0) return;
  WQTO1("\\n (It is line %t of the file.)", std::to_string(line), 0, ERRMES);
}

void tell_line_of_file(int32_t UNIT, std::string_view ROLE, int64_t LINE, std::string& ERRMES) {
  if (LINE > 0)
    WQTOG('t', 0, "\\n (It is line %t of the %t", "\\n    '%t'.)", "\\x", std::to_string(LINE), ROLE,
          host::unit_full_name(UNIT), 0, 0, 0.0f, 0.0f, ERRMES);
  else
    WQTOG('t', 0, "\\n (It is in the %t", "\\n    '%t'.)", "\\x", ROLE, host::unit_full_name(UNIT), " ", 0, 0,
          0.0f, 0.0f, ERRMES);
}

}  // namespace novek
