// Damaged copies of the generated inputs are refused: the run ends with a
// " %% " message and exit code 1, and no input file is changed.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "common/command.h"
#include "common/framedrecords.h"
#include "common/runtext.h"
#include "common/tempdir.h"

namespace novek {
namespace {

using testing::TempDir;
using testing::file_bytes;
using testing::put_bytes;
using Bytes = std::vector<unsigned char>;

using Ran = testing::CommandRun;
using testing::run_in;
using testing::refusal;

Ran generate(const std::string& dir, int R, int C) {
  return run_in(dir, std::string(NOVEK_EXAMPLE_EXE) + " --regions " + std::to_string(R) + " --commodities " +
                         std::to_string(C) + " --out .");
}

using Record = testing::FramedRecord;
const auto records = testing::framed_records;
const auto holds = testing::holds_text;

// Removes the record that holds TEXT alone and, for a Header Array file,
// the records of its array up to the next header (a record of 4 bytes).
Bytes without_header(const Bytes& b, const std::string& text, bool whole_array) {
  const auto rs = records(b);
  for (size_t k = 0; k < rs.size(); ++k) {
    if (!holds(b, rs[k], text)) continue;
    size_t end = k + 1;
    while (whole_array && end < rs.size() && rs[end].length != 4) ++end;
    Bytes out(b.begin(), b.begin() + static_cast<std::ptrdiff_t>(rs[k].start));
    const size_t tail = end < rs.size() ? rs[end].start : b.size();
    out.insert(out.end(), b.begin() + static_cast<std::ptrdiff_t>(tail), b.end());
    return out;
  }
  ADD_FAILURE() << "no record '" << text << "'";
  return b;
}

// Adds ONE to the N-th 32-bit integer after the 4-character key KEY of the
// record that starts with it.
Bytes count_changed(const Bytes& b, const std::string& key, size_t n) {
  Bytes out = b;
  for (const Record& r : records(b)) {
    const size_t d = r.at;
    if (r.length >= 4 + 4 * (n + 1) && std::memcmp(&b[d], key.data(), 4) == 0) {
      out[d + 4 + 4 * n] = static_cast<unsigned char>(out[d + 4 + 4 * n] + 1);
      return out;
    }
  }
  ADD_FAILURE() << "no record '" << key << "'";
  return b;
}

struct Damage {
  const char* name;
  const char* file;
  // The damaged bytes from the good ones, and the same file of the example
  // one region larger.
  std::function<Bytes(const Bytes& good, const Bytes& larger)> make;
};

class DamagedInput : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedInput, IsRefusedAndNoInputChanges) {
  const Damage& d = GetParam();
  TempDir dir, larger;
  ASSERT_EQ(generate(dir.path(), 3, 5).rc, 0);
  ASSERT_EQ(generate(larger.path(), 4, 5).rc, 0);
  const Bytes damaged = d.make(file_bytes(dir.file(d.file)), file_bytes(larger.file(d.file)));
  ASSERT_NE(damaged, file_bytes(dir.file(d.file)));
  put_bytes(dir.file(d.file), damaged);
  const char* inputs[] = {"novek.cmf", "novek.axs", "novek.axt", "basedata.har", "baseparm.har", "basesets.har"};
  std::vector<Bytes> before;
  for (const char* f : inputs) before.push_back(file_bytes(dir.file(f)));

  const Ran run = run_in(dir.path(), std::string(NOVEK_EXE) + " -cmf novek.cmf");
  EXPECT_EQ(run.rc, 1) << run.out;
  EXPECT_NE(run.out.find(" %% "), std::string::npos) << run.out;
  for (size_t k = 0; k < std::size(inputs); ++k) EXPECT_EQ(file_bytes(dir.file(inputs[k])), before[k]) << inputs[k];
}

Bytes half(const Bytes& b, const Bytes&) { return Bytes(b.begin(), b.begin() + static_cast<std::ptrdiff_t>(b.size() / 2)); }
// The Statement file cut in the middle of its data statements' records
// (before the simulation part, marker "BEQS", which a data-only run does
// not read to its end: cut there on a record boundary, the file still
// serves it).
Bytes half_of_data_part(const Bytes& b, const Bytes&) {
  const std::string text(b.begin(), b.end());
  const size_t at = text.find("BEQS");
  return Bytes(b.begin(), b.begin() + static_cast<std::ptrdiff_t>((at == std::string::npos ? b.size() : at) / 2));
}
Bytes other(const Bytes&, const Bytes& larger) { return larger; }
// A Header Array file cut in the middle of the last record of its first
// array (a data-only run reads only the first of the parameters, the flag
// C00002 that the set formula needs).
Bytes inside_first_array(const Bytes& b, const Bytes&) {
  const auto rs = records(b);
  size_t next = 1;
  while (next < rs.size() && rs[next].length != 4) ++next;
  if (next >= rs.size()) return half(b, b);
  const Record& last = rs[next - 1];
  return Bytes(b.begin(), b.begin() + static_cast<std::ptrdiff_t>(last.start + last.size / 2));
}

INSTANTIATE_TEST_SUITE_P(
    Copies, DamagedInput,
    ::testing::Values(
        Damage{"TruncatedCommandFile", "novek.cmf", half}, Damage{"TruncatedStatementFile", "novek.axs", half_of_data_part},
        Damage{"TruncatedTableFile", "novek.axt", half}, Damage{"TruncatedBaseData", "basedata.har", half},
        Damage{"TruncatedParameters", "baseparm.har", inside_first_array}, Damage{"TruncatedSetFile", "basesets.har", half},
        // One header removed.
        Damage{"StatementFileWithoutDataMarker", "novek.axs",
               [](const Bytes& b, const Bytes&) { return without_header(b, "BCBC", false); }},
        Damage{"TableFileWithoutStatementList", "novek.axt",
               [](const Bytes& b, const Bytes&) { return without_header(b, "CSRI", true); }},
        Damage{"BaseDataWithoutEndowmentPurchases", "basedata.har",
               [](const Bytes& b, const Bytes&) { return without_header(b, "C013", true); }},
        Damage{"ParametersWithoutEndowmentFlags", "baseparm.har",
               [](const Bytes& b, const Bytes&) { return without_header(b, "C002", true); }},
        Damage{"SetFileWithoutRegions", "basesets.har",
               [](const Bytes& b, const Bytes&) { return without_header(b, "S001", true); }},
        Damage{"CommandFileWithDamagedStatement", "novek.cmf",
               [](const Bytes& b, const Bytes&) {
                 std::string t(b.begin(), b.end());
                 const std::string from = "simulation = no ;";
                 t.replace(t.find(from), from.size(), "simulation = nn ;");
                 return Bytes(t.begin(), t.end());
               }},
        // One count changed: the number of READs in the Statement file's
        // head; the counts of the Statement file and of every array of the
        // base data one region larger. (Parameters the run does not need
        // are not read, so their sizes go unnoticed.)
        Damage{"StatementFileReadCount", "novek.axs",
               [](const Bytes& b, const Bytes&) { return count_changed(b, "F2  ", 6); }},
        Damage{"StatementFileOfAnotherSize", "novek.axs", other},
        Damage{"BaseDataOfAnotherSize", "basedata.har", other},
        // A set size changed: one region more in the Table file's set
        // bounds, on the set file.
        Damage{"TableFileWithAnotherRegionCount", "novek.axt", other},
        Damage{"SetFileWithAnotherRegionCount", "basesets.har", other}),
    [](const ::testing::TestParamInfo<Damage>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace novek

namespace novek {
namespace {


// Truncated and damaged copies of each binary input of the example (3
// regions, 5 commodities), at records spread over the file: cut before a
// record, cut inside it, its framing damaged, a byte of its data changed.
// A copy may still be read (a changed value can be a valid one); every
// copy that is refused is refused with exit code 1 and the damaged file
// named in the lines of the refusal, never as an internal program error.
TEST(DamagedInputSweep, EveryRefusalNamesTheDamagedFile) {
  TempDir base;
  ASSERT_EQ(generate(base.path(), 3, 5).rc, 0);
  const char* inputs[] = {"novek.cmf", "novek.axs", "novek.axt", "basedata.har", "baseparm.har", "basesets.har"};
  struct Damage {
    const char* what;
    std::function<Bytes(const Bytes&, const Record&)> make;
  };
  const Damage damages[] = {
      {"cut before the record", [](const Bytes& b, const Record& r) { return Bytes(b.begin(), b.begin() + long(r.start)); }},
      {"cut inside the record",
       [](const Bytes& b, const Record& r) { return Bytes(b.begin(), b.begin() + long(r.at + r.length / 2)); }},
      {"framing of the record damaged",
       [](const Bytes& b, const Record& r) {
         Bytes d = b;
         d[r.start] ^= 0x40;
         return d;
       }},
      {"a byte of the record changed",
       [](const Bytes& b, const Record& r) {
         Bytes d = b;
         if (r.length > 0) d[r.at + r.length / 2] ^= 0xFF;
         return d;
       }},
  };
  // Besides six records spread over each file (its first and its last
  // among them), records of the Auxiliary files whose changed kind, count
  // or size once reached a refusal that named no file.
  struct File {
    const char* name;
    std::vector<size_t> more;
  };
  const File files[] = {{"novek.axs", {70, 210}},
                        {"novek.axt", {5, 62, 119, 140}},
                        {"basedata.har", {}},
                        {"baseparm.har", {}},
                        {"basesets.har", {}}};
  int refused = 0;
  for (const File& f : files) {
    const char* file = f.name;
    const Bytes good = file_bytes(base.file(file));
    const auto rs = records(good);
    ASSERT_GT(rs.size(), 8u) << file;
    std::vector<size_t> picks;
    for (size_t k = 0; k < 6; ++k) picks.push_back(k * (rs.size() - 1) / 5);
    for (const size_t k : f.more)
      if (k < rs.size()) picks.push_back(k);
    for (const size_t k : picks) {
      for (const Damage& d : damages) {
        const std::string what = std::string(file) + ", record " + std::to_string(k) + ": " + d.what;
        const Bytes damaged = d.make(good, rs[k]);
        if (damaged == good) continue;
        TempDir dir;
        for (const char* f : inputs) put_bytes(dir.file(f), file_bytes(base.file(f)));
        put_bytes(dir.file(file), damaged);
        const Ran run = run_in(dir.path(), std::string(NOVEK_EXE) + " -cmf novek.cmf");
        EXPECT_EQ(run.out.find("Sanitizer"), std::string::npos) << what << "\n" << run.out;
        EXPECT_EQ(run.out.find("runtime error"), std::string::npos) << what << "\n" << run.out;
        if (run.rc == 0) continue;
        ++refused;
        EXPECT_EQ(run.rc, 1) << what;
        EXPECT_NE(refusal(run.out).find(std::string(file) + "'"), std::string::npos)
            << what << ": the file is not named\n" << run.out.substr(run.out.size() > 3000 ? run.out.size() - 3000 : 0);
        EXPECT_EQ(run.out.find("internal program error"), std::string::npos)
            << what << ": refused as an internal error\n" << run.out.substr(run.out.size() > 3000 ? run.out.size() - 3000 : 0);
        EXPECT_EQ(file_bytes(dir.file(file)), damaged) << what << ": the input was changed";
      }
    }
  }
  // Most copies are refused (a cut file always is).
  EXPECT_GT(refused, 60);
}

}  // namespace
}  // namespace novek
