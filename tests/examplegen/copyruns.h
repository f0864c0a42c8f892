// Runs of the 3x5 example in a copy of its inputs, some of them replaced,
// and the files they leave, compared with those of the undamaged inputs'
// run: every output but the LOG, with the run's folder and the times and
// dates of making masked (a run's files name all three).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "common/command.h"
#include "common/tempdir.h"

namespace novek::testing {

inline constexpr const char* kExampleInputs[] = {"novek.cmf",  "johansen.cmf", "euler.cmf",    "gragg.cmf",   "novek.axs",
                                                 "novek.axt", "basedata.har", "baseparm.har", "basesets.har"};

// The example's inputs as the generator writes them, made once.
inline const TempDir& whole_example() {
  static TempDir dir;
  static bool made = false;
  if (!made) {
    made = true;
    const CommandRun r = run_in(dir.path(), std::string(NOVEK_EXAMPLE_EXE) + " --regions 3 --commodities 5 --out .");
    EXPECT_EQ(r.rc, 0) << r.out;
  }
  return dir;
}

// The example's inputs, made once; the Gragg run made short: two passes of
// 2 and 4 steps, without automatic accuracy.
inline const TempDir& short_example() {
  static TempDir dir;
  static bool made = false;
  if (!made) {
    made = true;
    for (const char* f : kExampleInputs) put_bytes(dir.file(f), file_bytes(whole_example().file(f)));
    const std::vector<unsigned char> b = file_bytes(dir.file("gragg.cmf"));
    std::string t(b.begin(), b.end());
    const std::string from = "steps = 2 4 6 ;\nautomatic accuracy = yes ;\n";
    const size_t at = t.find(from);
    EXPECT_NE(at, std::string::npos) << t;
    if (at != std::string::npos) t.replace(at, from.size(), "steps = 2 4 ;\n");
    put_bytes(dir.file("gragg.cmf"), std::vector<unsigned char>(t.begin(), t.end()));
  }
  return dir;
}

// The input NAME of short_example, read once.
inline const std::vector<unsigned char>& example_input(const std::string& name) {
  static std::map<std::string, std::vector<unsigned char>> files;
  auto it = files.find(name);
  if (it == files.end()) it = files.emplace(name, file_bytes(short_example().file(name))).first;
  return it->second;
}

// The Command file TEXT without its lines that start with any of DROP,
// with MORE added at its end.
inline std::string edited_command_file(const std::string& text, const std::vector<std::string>& drop,
                                       const std::string& more) {
  std::string out;
  for (size_t at = 0; at < text.size();) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(at, end - at);
    bool keep = true;
    for (const std::string& d : drop) keep = keep && line.compare(0, d.size(), d) != 0;
    if (keep) out += line + "\n";
    at = end + 1;
  }
  return out + more;
}

// B with every occurrence of the folder DIR, every time of day
// ("hh:mm:ss") and every date ("dd-MON-yyyy") masked, the length kept.
inline std::vector<unsigned char> masked_output(std::vector<unsigned char> b, const std::string& dir) {
  for (size_t at = 0; !dir.empty() && at + dir.size() <= b.size(); ++at)
    if (std::memcmp(&b[at], dir.data(), dir.size()) == 0) std::fill_n(b.begin() + static_cast<long>(at), dir.size(), '#');
  const auto digit = [&](size_t k) { return b[k] >= '0' && b[k] <= '9'; };
  const auto upper = [&](size_t k) { return b[k] >= 'A' && b[k] <= 'Z'; };
  for (size_t at = 0; at + 8 <= b.size(); ++at)
    if (digit(at) && digit(at + 1) && b[at + 2] == ':' && digit(at + 3) && digit(at + 4) && b[at + 5] == ':' &&
        digit(at + 6) && digit(at + 7))
      std::fill_n(b.begin() + static_cast<long>(at), 8, '0');
  for (size_t at = 0; at + 11 <= b.size(); ++at)
    if (digit(at) && digit(at + 1) && b[at + 2] == '-' && upper(at + 3) && upper(at + 4) && upper(at + 5) &&
        b[at + 6] == '-' && digit(at + 7) && digit(at + 8) && digit(at + 9) && digit(at + 10))
      std::fill_n(b.begin() + static_cast<long>(at), 11, '0');
  return b;
}

// Every file a run left in DIR that is none of the example's inputs and
// no LOG file, by name, masked.
inline std::map<std::string, std::vector<unsigned char>> left_outputs(const std::string& dir) {
  std::map<std::string, std::vector<unsigned char>> out;
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    const std::string name = e.path().filename().string();
    const bool input = std::find(std::begin(kExampleInputs), std::end(kExampleInputs), name) != std::end(kExampleInputs);
    if (!input && e.path().extension() != ".log") out[name] = masked_output(file_bytes(e.path().string()), dir);
  }
  return out;
}

struct CopyRun {
  int rc = -1;
  std::string out;
  std::map<std::string, std::vector<unsigned char>> outputs;  // left_outputs of the run
};

// Runs CMF in a copy of short_example's inputs (those of FROM where it is
// given) with the files of WITH in place of theirs; no input changes.
inline CopyRun run_in_copy(const std::map<std::string, std::vector<unsigned char>>& with, const std::string& cmf,
                           const TempDir* from = nullptr) {
  TempDir dir;
  std::map<std::string, std::vector<unsigned char>> inputs;
  for (const char* f : kExampleInputs) {
    const auto it = with.find(f);
    inputs[f] = it != with.end() ? it->second : from != nullptr ? file_bytes(from->file(f)) : example_input(f);
    put_bytes(dir.file(f), inputs[f]);
  }
  const CommandRun r = run_in(dir.path(), std::string(NOVEK_EXE) + " -cmf " + cmf);
  for (const auto& [name, bytes] : inputs) EXPECT_TRUE(file_bytes(dir.file(name)) == bytes) << name << " was changed";
  return CopyRun{r.rc, r.out, left_outputs(dir.path())};
}

// The run of CMF on short_example's inputs, made once.
inline const CopyRun& undamaged_run(const std::string& cmf) {
  static std::map<std::string, CopyRun> runs;
  auto it = runs.find(cmf);
  if (it == runs.end()) it = runs.emplace(cmf, run_in_copy({}, cmf)).first;
  return it->second;
}

// The files GOT and WANT of two runs are the same, name for name, but those
// named in BUT.
inline void expect_same_files(const std::map<std::string, std::vector<unsigned char>>& got,
                              const std::map<std::string, std::vector<unsigned char>>& want, const std::string& shown,
                              const std::vector<std::string>& but = {}) {
  std::vector<std::string> a, b;
  for (const auto& [n, _] : got) a.push_back(n);
  for (const auto& [n, _] : want) b.push_back(n);
  ASSERT_EQ(a, b) << shown;
  for (const auto& [n, bytes] : want) {
    if (std::find(but.begin(), but.end(), n) == but.end()) {
      EXPECT_TRUE(got.at(n) == bytes) << shown << ": " << n << " differs";
    }
  }
}

// Two runs that both exit 0 with more than one output, the same but for
// those named in BUT.
inline void expect_same_outputs(const CopyRun& got, const CopyRun& want, const std::string& shown,
                                const std::vector<std::string>& but = {}) {
  ASSERT_EQ(got.rc, 0) << shown << "\n" << got.out.substr(got.out.size() > 3000 ? got.out.size() - 3000 : 0);
  ASSERT_EQ(want.rc, 0) << want.out;
  ASSERT_GT(want.outputs.size(), 1u);
  expect_same_files(got.outputs, want.outputs, shown, but);
}

inline int32_t i4(const unsigned char* p) {
  int32_t v = 0;
  std::memcpy(&v, p, 4);
  return v;
}
inline void put_i4(unsigned char* p, int32_t v) { std::memcpy(p, &v, 4); }

}  // namespace novek::testing
