// The outputs of a run of the example, read so that two runs of one
// Command file can be compared and the difference told: each binary output
// (Header Array files, and the Solution file's tagged records) by its
// arrays, each text output and the LOG by its lines. What differs from run
// to run of one model is masked: the times and dates of making, and the
// run's folder (the folders of the tests are all named alike, so a name
// padded to a fixed length stays as long).
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "common/framedrecords.h"
#include "common/tempdir.h"

namespace novek::testing {

// Which part of an output differs.
enum class OutputPart {
  presence,   // the file, the array or the line is in one run's outputs only
  shape,      // an array's type, storage or dimensions
  long_name,  // an array's long name
  labels,     // the set information and element names of an "RE" array
  values,     // an array's data records (a tagged block's records)
  line,       // a line of a text output
};

inline const char* part_name(OutputPart p) {
  switch (p) {
    case OutputPart::presence: return "presence";
    case OutputPart::shape: return "type or dimensions";
    case OutputPart::long_name: return "long name";
    case OutputPart::labels: return "set information or element names";
    case OutputPart::values: return "values";
    case OutputPart::line: return "line";
  }
  return "";
}

// Every time of day ("hh:mm:ss") and date ("dd-MON-yyyy") made asterisks,
// the folder FOLDER made "<folder>", and the process number that ends the
// name of a run's temporary (".incomplete-4711") made "<pid>".
inline std::string masked_text(std::string t, const std::string& folder) {
  if (!folder.empty())
    for (size_t at = t.find(folder); at != std::string::npos; at = t.find(folder, at))
      t.replace(at, folder.size(), "<folder>");
  const std::string temporary = ".incomplete-";
  for (size_t at = t.find(temporary); at != std::string::npos; at = t.find(temporary, at + 1)) {
    const size_t from = at + temporary.size();
    const size_t to = t.find_first_not_of("0123456789", from);
    t.replace(from, (to == std::string::npos ? t.size() : to) - from, "<pid>");
  }
  auto digit = [&](size_t k) { return t[k] >= '0' && t[k] <= '9'; };
  auto upper = [&](size_t k) { return t[k] >= 'A' && t[k] <= 'Z'; };
  for (size_t at = 0; at + 8 <= t.size(); ++at) {
    if (digit(at) && digit(at + 1) && t[at + 2] == ':' && digit(at + 3) && digit(at + 4) && t[at + 5] == ':' &&
        digit(at + 6) && digit(at + 7))
      t.replace(at, 8, "**:**:**");
  }
  for (size_t at = 0; at + 11 <= t.size(); ++at) {
    if (digit(at) && digit(at + 1) && t[at + 2] == '-' && upper(at + 3) && upper(at + 4) && upper(at + 5) &&
        t[at + 6] == '-' && digit(at + 7) && digit(at + 8) && digit(at + 9) && digit(at + 10))
      t.replace(at, 11, "**-***-****");
  }
  return t;
}

// One array of a binary output: its header and its parts, masked. A block
// of records that is no Header Array array (the Solution file's tagged
// records) has all its records as values.
struct OutputArray {
  std::string header;
  std::string shape, long_name, labels, values;
};

// The lines of a LOG that report the memory the run sets aside, which the
// sizes and capacities of the tables decide: no result of the run.
inline bool memory_line(const std::string& line) {
  return line.find("KMMEM") != std::string::npos;
}

struct RunOutputs {
  std::map<std::string, std::vector<OutputArray>> arrays;  // binary outputs, by file name
  std::map<std::string, std::vector<std::string>> lines;   // text outputs by file name, the terminal's as "LOG"
};

namespace outputs_detail {

inline int32_t int_at(const std::string& r, size_t at) {
  int32_t v = 0;
  if (at + 4 <= r.size()) std::memcpy(&v, r.data() + at, 4);
  return v;
}

// The records after an array's header record, as one part: each record's
// length before it, so that records cut otherwise differ.
inline std::string joined(const std::vector<std::string>& rs, size_t from, size_t to) {
  std::string t;
  for (size_t k = from; k < to && k < rs.size(); ++k) t += std::to_string(rs[k].size()) + ":" + rs[k];
  return t;
}

inline OutputArray array_of(const std::string& header, const std::vector<std::string>& rs) {
  OutputArray a;
  a.header = header;
  const bool second = !rs.empty() && rs[0].size() >= 84 && rs[0].compare(6, 4, "FULL") == 0;
  if (!second) {
    a.values = joined(rs, 0, rs.size());
    return a;
  }
  a.shape = rs[0].substr(0, 10) + rs[0].substr(80);
  a.long_name = rs[0].substr(10, 70);
  size_t first_value = 1;
  if (rs[0].compare(4, 2, "RE") == 0 && rs.size() > 1) {
    // The set information, then its count of element-name arrays, each
    // of records down to the one that says it is the last.
    size_t k = 2;
    for (int32_t n = int_at(rs[1], 4); n > 0 && k < rs.size(); --n)
      while (k < rs.size() && int_at(rs[k++], 4) > 1) {
      }
    a.labels = joined(rs, 1, k);
    first_value = k;
  }
  a.values = joined(rs, first_value, rs.size());
  return a;
}

inline std::vector<std::string> split_lines(const std::string& t) {
  std::vector<std::string> out;
  for (size_t at = 0; at < t.size();) {
    size_t end = t.find('\n', at);
    if (end == std::string::npos) end = t.size();
    std::string l = t.substr(at, end - at);
    while (!l.empty() && (l.back() == ' ' || l.back() == '\r')) l.pop_back();
    if (!memory_line(l)) out.push_back(l);
    at = end + 1;
  }
  return out;
}

}  // namespace outputs_detail

// The outputs a run left in DIR: every file but INPUTS, and TERMINAL, what
// the run printed. A file that starts with the mark of the program's
// binary files is read by its arrays, any other by its lines.
inline RunOutputs run_outputs(const TempDir& dir, const std::string& terminal, const std::vector<std::string>& inputs) {
  using namespace outputs_detail;
  RunOutputs o;
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
    const std::string name = e.path().filename().string();
    if (std::find(inputs.begin(), inputs.end(), name) != inputs.end()) continue;
    const std::vector<unsigned char> b = file_bytes(e.path().string());
    const auto rs = framed_records(b);
    const bool binary = !b.empty() && b[0] == 0xFD && !rs.empty() && rs.back().start + rs.back().size == b.size();
    if (!binary) {
      o.lines[name] = split_lines(masked_text(std::string(b.begin(), b.end()), dir.path()));
      continue;
    }
    std::vector<OutputArray>& arrays = o.arrays[name];
    std::string header;
    std::vector<std::string> records;
    bool open = false;
    auto close = [&]() {
      if (open) arrays.push_back(array_of(header, records));
      records.clear();
    };
    for (const FramedRecord& r : rs) {
      std::string t = masked_text(std::string(b.begin() + long(r.at), b.begin() + long(r.at + r.length)), dir.path());
      if (r.length == 4) {
        close();
        header = t;
        open = true;
      } else {
        if (!open) header.clear(), open = true;
        records.push_back(std::move(t));
      }
    }
    close();
  }
  o.lines["LOG"] = outputs_detail::split_lines(masked_text(terminal, dir.path()));
  return o;
}

// One difference of a run's outputs from another's.
struct OutputDifference {
  std::string output;  // the file's name, or "LOG"
  std::string where;   // the array's header, or the line
  OutputPart part;
  std::string detail;  // what more there is to say (the count of values that differ)

  std::string shown() const {
    std::string s = output + ": " + (part == OutputPart::line ? "line '" + where + "'" : "'" + where + "'") + " " +
                    part_name(part);
    return detail.empty() ? s : s + " (" + detail + ")";
  }
};

// Where the outputs OTHER differ from GOOD's: files and arrays of one of
// them only, the parts of an array that differ, the lines of a text that
// one of them has more often.
inline std::vector<OutputDifference> output_differences(const RunOutputs& good, const RunOutputs& other) {
  std::vector<OutputDifference> out;
  std::vector<std::string> names;
  for (const auto* m : {&good.arrays, &other.arrays})
    for (const auto& [n, a] : *m) names.push_back(n);
  for (const auto* m : {&good.lines, &other.lines})
    for (const auto& [n, l] : *m) names.push_back(n);
  // The files first, the LOG last.
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    return (a == "LOG") != (b == "LOG") ? b == "LOG" : a < b;
  });
  names.erase(std::unique(names.begin(), names.end()), names.end());
  for (const std::string& n : names) {
    const bool ga = good.arrays.count(n) != 0, oa = other.arrays.count(n) != 0;
    const bool gl = good.lines.count(n) != 0, ol = other.lines.count(n) != 0;
    if ((ga || gl) != (oa || ol) || ga != oa) {
      out.push_back({n, "the file", OutputPart::presence, (ga || gl) ? "missing" : "new"});
      continue;
    }
    if (gl) {
      // Lines as a count of each: a line one run has more often.
      std::map<std::string, int> count;
      for (const std::string& l : good.lines.at(n)) ++count[l];
      for (const std::string& l : other.lines.at(n)) --count[l];
      for (const auto& [l, c] : count)
        if (c != 0) out.push_back({n, l, OutputPart::line, c > 0 ? "missing" : "new"});
      continue;
    }
    // Arrays by header, those of one header paired in file order.
    std::map<std::string, std::vector<const OutputArray*>> g, o;
    for (const OutputArray& a : good.arrays.at(n)) g[a.header].push_back(&a);
    for (const OutputArray& a : other.arrays.at(n)) o[a.header].push_back(&a);
    std::vector<std::string> headers;
    for (const auto* m : {&g, &o})
      for (const auto& [h, v] : *m) headers.push_back(h);
    std::sort(headers.begin(), headers.end());
    headers.erase(std::unique(headers.begin(), headers.end()), headers.end());
    for (const std::string& h : headers) {
      const auto& x = g[h];
      const auto& y = o[h];
      if (x.size() != y.size()) out.push_back({n, h, OutputPart::presence, x.size() > y.size() ? "missing" : "new"});
      for (size_t k = 0; k < x.size() && k < y.size(); ++k) {
        const OutputArray& a = *x[k];
        const OutputArray& b = *y[k];
        if (a.shape != b.shape) out.push_back({n, h, OutputPart::shape, ""});
        if (a.long_name != b.long_name) out.push_back({n, h, OutputPart::long_name, ""});
        if (a.labels != b.labels) out.push_back({n, h, OutputPart::labels, ""});
        if (a.values != b.values) {
          size_t words = 0, differ = 0;
          for (size_t at = 0; at < std::max(a.values.size(), b.values.size()); at += 4, ++words)
            if (at >= a.values.size() || at >= b.values.size() || a.values.compare(at, 4, b.values, at, 4) != 0)
              ++differ;
          out.push_back({n, h, OutputPart::values, std::to_string(differ) + " of " + std::to_string(words) + " words"});
        }
      }
    }
  }
  return out;
}

}  // namespace novek::testing
