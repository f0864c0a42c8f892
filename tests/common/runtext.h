// Texts of runs as the tests write them and read them back.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace novek::testing {

// The shocks' text of VALUES times FACTOR, one per component.
inline std::string values_text(const std::vector<double>& values, double factor) {
  std::string t;
  char b[32];
  for (double v : values) {
    std::snprintf(b, sizeof b, " %.9g", v * factor);
    t += b;
  }
  return t;
}

// The text with each line break and the blanks after it made one blank:
// where a message breaks depends on the length of the folder's name.
inline std::string unwrapped(const std::string& text) {
  std::string out;
  for (size_t k = 0; k < text.size(); ++k) {
    if (text[k] != '\n') {
      out += text[k];
      continue;
    }
    while (k + 1 < text.size() && text[k + 1] == ' ') ++k;
    out += ' ';
  }
  return out;
}

// Whether OUT says LEAD "FINAL.incomplete-<number>', which was to become
// 'FINAL'.)".
inline bool says_deleted_temporary(const std::string& out, const std::string& lead, const std::string& final) {
  const std::string text = unwrapped(out);
  const std::string said = lead + final + ".incomplete-";
  for (size_t at = text.find(said); at != std::string::npos; at = text.find(said, at + 1)) {
    const size_t digits = at + said.size(), end = text.find_first_not_of("0123456789", digits);
    const std::string rest = "', which was to become '" + final + "'.)";
    if (end != digits && end != std::string::npos && text.compare(end, rest.size(), rest) == 0) return true;
  }
  return false;
}

// Whether OUT says "(CAPTION 'FINAL.incomplete-<number>', which was to
// become 'FINAL'.)": the run deleted its temporary of the file FINAL.
inline bool names_deleted_temporary(const std::string& out, const std::string& caption, const std::string& final) {
  return says_deleted_temporary(out, "(" + caption + " '", final);
}

// The same in whatever words the kind of file takes.
inline bool names_deleted_temporary(const std::string& out, const std::string& final) {
  return says_deleted_temporary(out, "'", final);
}

// The lines in which a run refused something: up to sixteen before the
// first trace line of its error (a refusal that names two files that
// disagree takes that many), but for the notes that name the files opened.
inline std::string refusal(const std::string& out) {
  std::vector<std::string> lines;
  for (size_t at = 0; at < out.size();) {
    size_t end = out.find('\n', at);
    if (end == std::string::npos) end = out.size();
    lines.push_back(out.substr(at, end - at));
    at = end + 1;
  }
  size_t first = 0;
  while (first < lines.size() && lines[first].find("(ERROR RETURN FROM ROUTINE") == std::string::npos) ++first;
  std::string r;
  for (size_t k = first > 16 ? first - 16 : 0; k < first; ++k) {
    if (lines[k].find("(Opened existing file") != std::string::npos ||
        lines[k].find("(Using existing") != std::string::npos)
      continue;
    r += lines[k] + "\n";
  }
  return r;
}

}  // namespace novek::testing
