// Damaged copies of the generated inputs are refused: the run ends with a
// " %% " message and exit code 1, and no input file is changed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <vector>

#include "common/command.h"
#include "common/framedrecords.h"
#include "common/runtext.h"
#include "common/tempdir.h"
#include "examplegen/copyruns.h"
#include "examplegen/fieldmeanings.h"
#include "examplegen/runoutputs.h"
#include "simulation/simfiles.h"

namespace novek {
namespace {

using testing::TempDir;
using testing::file_bytes;
using testing::put_bytes;
using Bytes = std::vector<unsigned char>;

using Ran = testing::CommandRun;
using testing::run_in;
using testing::refusal;
using testing::unwrapped;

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

// What the sweeps found in the runs of damaged copies that exited 0.
struct ExitZeroTally {
  int runs = 0;     // exited 0
  int same = 0;     // with the outputs of the undamaged files
  std::map<std::string, int> allowed;  // with outputs that differ only where the field's meaning allows, by field

  std::string shown() const {
    std::string t = std::to_string(runs) + " exit 0: " + std::to_string(same) + " with the undamaged outputs";
    for (const auto& [field, n] : allowed) t += ", " + std::to_string(n) + " differing as " + field + " allows";
    return t;
  }
};

// The field of the input FILE (GOOD as written) in which its byte AT
// falls, by the names of the table of what fields mean (below).
std::string damaged_field(const std::string& file, const Bytes& good, size_t at);

// Judges a run of a damaged copy (SHOWN, the damage of FIELD of FILE) that
// exited 0 with the outputs GOT, against the undamaged files' GOOD: the
// same outputs, or outputs that differ only where the field's meaning may
// change them; anything else fails the test.
void judge_exit_zero(const std::string& file, const std::string& field,
                     const std::string& shown, const testing::RunOutputs& good, const testing::RunOutputs& got,
                     ExitZeroTally& tally);

// The undamaged outputs of a run of CMF in a copy of the INPUTS of BASE.
testing::RunOutputs undamaged_outputs(const TempDir& base, const std::vector<std::string>& inputs,
                                      const std::string& cmf) {
  TempDir dir;
  for (const std::string& f : inputs) put_bytes(dir.file(f), file_bytes(base.file(f)));
  const Ran run = run_in(dir.path(), std::string(NOVEK_EXE) + " -cmf " + cmf);
  EXPECT_EQ(run.rc, 0) << "the undamaged files\n" << run.out;
  return testing::run_outputs(dir, run.out, inputs);
}

// Truncated and damaged copies of each binary input of the example (3
// regions, 5 commodities), at records spread over the file: cut before a
// record, cut inside it, its framing damaged, a byte of its data changed.
// A copy may still be read (a changed value can be a valid one); every
// copy that is refused is refused with exit code 1 and the damaged file
// named in the lines of the refusal, never as an internal program error;
// every copy read gives the outputs of the undamaged files, but where the
// damaged field's meaning may change them.
TEST(DamagedInputSweep, EveryRefusalNamesTheDamagedFile) {
  TempDir base;
  ASSERT_EQ(generate(base.path(), 3, 5).rc, 0);
  const std::vector<std::string> inputs = {"novek.cmf",    "novek.axs",    "novek.axt",
                                           "basedata.har", "baseparm.har", "basesets.har"};
  const testing::RunOutputs good_outputs = undamaged_outputs(base, inputs, "novek.cmf");
  ExitZeroTally tally;
  struct Damage {
    const char* what;
    std::function<Bytes(const Bytes&, const Record&)> make;
    // The byte changed, for a copy that is not cut.
    std::function<size_t(const Record&)> at;
  };
  const Damage damages[] = {
      {"cut before the record",
       [](const Bytes& b, const Record& r) { return Bytes(b.begin(), b.begin() + long(r.start)); }, nullptr},
      {"cut inside the record",
       [](const Bytes& b, const Record& r) { return Bytes(b.begin(), b.begin() + long(r.at + r.length / 2)); },
       nullptr},
      {"framing of the record damaged",
       [](const Bytes& b, const Record& r) {
         Bytes d = b;
         d[r.start] ^= 0x40;
         return d;
       },
       [](const Record& r) { return r.start; }},
      {"a byte of the record changed",
       [](const Bytes& b, const Record& r) {
         Bytes d = b;
         if (r.length > 0) d[r.at + r.length / 2] ^= 0xFF;
         return d;
       },
       [](const Record& r) { return r.at + r.length / 2; }},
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
        for (const std::string& f : inputs) put_bytes(dir.file(f), file_bytes(base.file(f)));
        put_bytes(dir.file(file), damaged);
        const Ran run = run_in(dir.path(), std::string(NOVEK_EXE) + " -cmf novek.cmf");
        EXPECT_EQ(run.out.find("Sanitizer"), std::string::npos) << what << "\n" << run.out;
        EXPECT_EQ(run.out.find("runtime error"), std::string::npos) << what << "\n" << run.out;
        if (run.rc == 0) {
          const std::string field = d.at ? damaged_field(file, good, d.at(rs[k])) : "the file cut short";
          judge_exit_zero(file, field, what, good_outputs, testing::run_outputs(dir, run.out, inputs), tally);
          continue;
        }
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
  std::printf("[ sweep    ] %d refused, %s\n", refused, tally.shown().c_str());
}

}  // namespace
}  // namespace novek

namespace novek {
namespace {

// One field of a record of a binary input changed: to zero, to -1, to the
// largest 32-bit integer, a byte of it flipped, or (for the second record
// of a Header Array array) its data type replaced by another. A copy may
// still be read; every copy that is refused is refused with exit code 1,
// the damaged file named in the lines of the refusal, no internal-error
// banner, and no request for memory sized by the damaged count; every copy
// read gives the outputs of the undamaged files (computed once for the
// entry), but where the damaged field's meaning may change them.
enum class FieldDamage { zero, negative, huge, flipped, type };

struct FieldSweep {
  const char* file;
  int part, parts;    // the records k with k % parts == part
  size_t stride;      // of those, every stride-th (a deterministic sample)
  // The Command file of the runs: the data-only one, or a simulation that
  // reads the records of the equations, the variables and the updates too.
  const char* cmf = "novek.cmf";
  // The first record damaged: the one that holds this marker alone ("" for
  // the file's first record).
  const char* from = "";
};

std::string sweep_name(const ::testing::TestParamInfo<FieldSweep>& i) {
  std::string f = i.param.file;
  for (char& c : f)
    if (c == '.') c = '_';
  std::string run = i.param.cmf;
  run = run.substr(0, run.find('.'));
  return (run == "novek" ? "" : run + "_") + f + "_part" + std::to_string(i.param.part);
}

// The simulation Command files of the example made short: the Gragg run's
// one pass of 2 steps (its passes read the same records again).
void short_runs(const TempDir& dir) {
  Bytes b = file_bytes(dir.file("gragg.cmf"));
  std::string t(b.begin(), b.end());
  const std::string from = "steps = 2 4 6 ;\nautomatic accuracy = yes ;\n";
  const size_t at = t.find(from);
  ASSERT_NE(at, std::string::npos) << t;
  t.replace(at, from.size(), "steps = 2 ;\n");
  put_bytes(dir.file("gragg.cmf"), Bytes(t.begin(), t.end()));
}

class DamagedFieldSweep : public ::testing::TestWithParam<FieldSweep> {};

// The second record of a Header Array array: it follows a record of just
// the 4-character header and holds at least the type, storage, long name
// and dimension count (84 bytes).
bool second_record(const std::vector<Record>& rs, size_t k) {
  return k > 0 && rs[k - 1].length == 4 && rs[k].length >= 84;
}

// One damaged copy: what was done, the copy, and the first byte changed.
struct FieldDamageCopy {
  std::string what;
  Bytes bytes;
  size_t at;
};

// The damages of record K: two fields, each with its own damage, chosen
// from K so that the sample runs over every field kind and every damage
// as the records go by. A second record gets one damage at its dimension
// count or its dimensions (the fields at 80 and on) and one at its type.
std::vector<FieldDamageCopy> field_damages(const Bytes& b, const std::vector<Record>& rs, size_t k) {
  std::vector<FieldDamageCopy> out;
  const Record& r = rs[k];
  const size_t slots = r.length / 4;
  if (slots == 0) return out;
  const FieldDamage kinds[] = {FieldDamage::zero, FieldDamage::negative, FieldDamage::huge, FieldDamage::flipped};
  auto damaged = [&](size_t offset, FieldDamage d) {
    Bytes c = b;
    const size_t at = r.at + offset;
    const char* what = "";
    int32_t v = 0;
    switch (d) {
      case FieldDamage::zero: what = "zero"; v = 0; break;
      case FieldDamage::negative: what = "negative"; v = -1; break;
      case FieldDamage::huge: what = "huge"; v = 2147483647; break;
      case FieldDamage::flipped: what = "a byte flipped"; break;
      case FieldDamage::type: what = "another type"; break;
    }
    if (d == FieldDamage::flipped) {
      c[at] ^= 0xFF;
    } else if (d == FieldDamage::type) {
      const char* types[] = {"2R", "2I", "1C", "RE"};
      const char* t = types[k % 4];
      if (std::memcmp(&c[at], t, 2) == 0) t = types[(k + 1) % 4];
      std::memcpy(&c[at], t, 2);
    } else {
      std::memcpy(&c[at], &v, 4);
    }
    if (c != b)
      out.push_back({"record " + std::to_string(k) + ", byte " + std::to_string(offset) + ": " + what, c, at});
  };
  if (second_record(rs, k)) {
    const size_t dims = (r.length - 80) / 4;
    damaged(80 + 4 * (k % dims), kinds[(k / 2) % 4]);
    damaged(4, FieldDamage::type);
  } else {
    damaged(4 * ((k * 7) % slots), kinds[k % 4]);
    damaged(4 * ((k * 7 + slots / 2 + 1) % slots), kinds[(k + 1) % 4]);
  }
  return out;
}

// Damages still refused as internal errors, or without the file named,
// whose values would reach the checks of later phases before any reader
// checks them. Listed so that every other damage stays guarded; each must
// still be refused with exit code 1.
bool known_open(const std::string& file, const std::string& what) {
  // None is left: the list stays for the damages found later.
  static const std::vector<std::string> open = {};
  for (const std::string& o : open)
    if (what == o) return true;
  (void)file;
  return false;
}

TEST_P(DamagedFieldSweep, EveryRefusalNamesTheFileWithoutBannerOrMemoryRequest) {
  const FieldSweep& p = GetParam();
  TempDir base;
  ASSERT_EQ(generate(base.path(), 3, 5).rc, 0);
  ASSERT_NO_FATAL_FAILURE(short_runs(base));
  const std::vector<std::string> inputs = {"novek.cmf", "johansen.cmf", "gragg.cmf", "novek.axs",
                                           "novek.axt", "basedata.har", "baseparm.har", "basesets.har"};
  const testing::RunOutputs good_outputs = undamaged_outputs(base, inputs, p.cmf);
  ExitZeroTally tally;
  const Bytes good = file_bytes(base.file(p.file));
  const auto rs = records(good);
  ASSERT_GT(rs.size(), 8u);
  size_t first = 0;
  if (*p.from != 0) {
    while (first < rs.size() && !holds(good, rs[first], p.from)) ++first;
    ASSERT_LT(first, rs.size()) << "no record '" << p.from << "'";
  }
  int runs = 0;
  size_t seen = 0;
  for (size_t k = first; k < rs.size(); ++k) {
    if (static_cast<int>(k % static_cast<size_t>(p.parts)) != p.part) continue;
    if (seen++ % p.stride != 0) continue;
    for (const auto& [what_here, damaged, at] : field_damages(good, rs, k)) {
      const std::string what = std::string(p.file) + ", " + what_here;
      const std::string shown = what + " (" + p.cmf + ")";
      TempDir dir;
      for (const std::string& f : inputs) put_bytes(dir.file(f), file_bytes(base.file(f)));
      put_bytes(dir.file(p.file), damaged);
      const Ran run = run_in(dir.path(), std::string(NOVEK_EXE) + " -cmf " + p.cmf);
      ++runs;
      const std::string tail = run.out.substr(run.out.size() > 3000 ? run.out.size() - 3000 : 0);
      EXPECT_EQ(run.out.find("Sanitizer"), std::string::npos) << shown << "\n" << run.out;
      EXPECT_EQ(run.out.find("runtime error"), std::string::npos) << shown << "\n" << run.out;
      EXPECT_EQ(file_bytes(dir.file(p.file)), damaged) << shown << ": the input was changed";
      if (run.rc == 0) {
        judge_exit_zero(p.file, damaged_field(p.file, good, at), shown, good_outputs,
                        testing::run_outputs(dir, run.out, inputs), tally);
        continue;
      }
      EXPECT_EQ(run.rc, 1) << shown << "\n" << tail;
      EXPECT_EQ(run.out.find("bytes for the arrays"), std::string::npos) << shown << ": a memory request\n" << tail;
      if (known_open(p.file, what)) continue;
      EXPECT_EQ(run.out.find("internal program error"), std::string::npos) << shown << ": the banner\n" << tail;
      // A changed value the model's own assertion refuses is a value the
      // file can hold: the assertion names it, not the file.
      if (run.out.find("E-Assertion does not hold") != std::string::npos) continue;
      EXPECT_NE(refusal(run.out).find(std::string(p.file) + "'"), std::string::npos)
          << shown << ": the file is not named\n" << tail;
    }
  }
  EXPECT_GT(runs, 0);
  std::printf("[ sweep    ] %s part %d (%s): %d runs, %s\n", p.file, p.part, p.cmf, runs, tally.shown().c_str());
}

// Every record of the Header Array inputs and the Table file; every
// eighth of the far longer Statement file. Spread over entries that run
// side by side.
INSTANTIATE_TEST_SUITE_P(
    Records, DamagedFieldSweep,
    ::testing::Values(FieldSweep{"basedata.har", 0, 2, 1}, FieldSweep{"basedata.har", 1, 2, 1},
                      FieldSweep{"baseparm.har", 0, 1, 1}, FieldSweep{"basesets.har", 0, 1, 1},
                      FieldSweep{"novek.axt", 0, 2, 1}, FieldSweep{"novek.axt", 1, 2, 1},
                      FieldSweep{"novek.axs", 0, 2, 8}, FieldSweep{"novek.axs", 1, 2, 8}),
    sweep_name);

// The Auxiliary files read by simulations, which use the tables of the
// variables, the equations and the updates and read the Statement file's
// records of the equations and the updates: every record of the Table file
// (a run of each kind reads all of it at start-up, and the kinds use its
// tables differently: a Gragg step's updates read the Data Work file that a
// one-step run never writes); every eighth record of the Statement file
// from its equations' marker "BEQS" on (the records before it are the data
// statements, which every run reads through the same readers and the
// data-only entries above damage).
INSTANTIATE_TEST_SUITE_P(
    Simulations, DamagedFieldSweep,
    ::testing::Values(FieldSweep{"novek.axt", 0, 2, 1, "johansen.cmf"}, FieldSweep{"novek.axt", 1, 2, 1, "johansen.cmf"},
                      FieldSweep{"novek.axt", 0, 2, 1, "gragg.cmf"}, FieldSweep{"novek.axt", 1, 2, 1, "gragg.cmf"},
                      FieldSweep{"novek.axs", 0, 2, 8, "johansen.cmf", "BEQS"},
                      FieldSweep{"novek.axs", 1, 2, 8, "johansen.cmf", "BEQS"},
                      FieldSweep{"novek.axs", 0, 2, 8, "gragg.cmf", "BEQS"},
                      FieldSweep{"novek.axs", 1, 2, 8, "gragg.cmf", "BEQS"}),
    sweep_name);

}  // namespace
}  // namespace novek

namespace novek {
namespace {

// An Auxiliary Statement file that is empty, one byte long, cut inside its
// head, or a device node in its place was not written by an old version of
// the translator: it is refused as damaged, named, with no advice to write
// it again.
struct BadStatementFile {
  const char* name;
  // Makes the file at PATH from the good bytes; false when the system does
  // not allow it (the case is then skipped).
  std::function<bool(const std::string& path, const Bytes& good)> make;
};

class NotAStatementFile : public ::testing::TestWithParam<BadStatementFile> {};

TEST_P(NotAStatementFile, IsRefusedAsDamagedNotAsOld) {
  TempDir dir;
  ASSERT_EQ(generate(dir.path(), 3, 5).rc, 0);
  const std::string axs = dir.file("novek.axs");
  const Bytes good = file_bytes(axs);
  std::filesystem::remove(axs);
  if (!GetParam().make(axs, good)) GTEST_SKIP() << "cannot make it here";
  const Ran run = run_in(dir.path(), std::string(NOVEK_EXE) + " -cmf novek.cmf");
  EXPECT_EQ(run.rc, 1) << run.out;
  const std::string r = unwrapped(refusal(run.out));
  EXPECT_NE(r.find("novek.axs' is damaged"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("old version"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("internal program error"), std::string::npos) << run.out;
}

INSTANTIATE_TEST_SUITE_P(
    Files, NotAStatementFile,
    ::testing::Values(
        BadStatementFile{"Empty", [](const std::string& p, const Bytes&) { return put_bytes(p, {}), true; }},
        BadStatementFile{"OneByte", [](const std::string& p, const Bytes& g) { return put_bytes(p, Bytes(g.begin(), g.begin() + 1)), true; }},
        // The first records (before the version record) damaged: each
        // record's framing byte changed.
        BadStatementFile{"HeadDamaged",
                         [](const std::string& p, const Bytes& g) {
                           Bytes d = g;
                           const auto rs = records(g);
                           for (size_t k = 0; k < 3 && k < rs.size(); ++k) d[rs[k].at] ^= 0x5A;
                           return put_bytes(p, d), true;
                         }},
        // A character device that reads as empty, made in the test's own
        // directory (root only).
        BadStatementFile{"DeviceNode",
                         [](const std::string& p, const Bytes&) {
                           return ::mknod(p.c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0;
                         }}),
    [](const ::testing::TestParamInfo<BadStatementFile>& i) { return std::string(i.param.name); });

// The counts of the Statement file's head (the records after its markers
// "BENF" and "BPNF") made larger than any Auxiliary file can describe: each
// is refused as damage of the file, named, and sizes no request for memory.
TEST(StatementFileHead, HugeCountsAreDamageNotMemoryRequests) {
  TempDir base;
  ASSERT_EQ(generate(base.path(), 3, 5).rc, 0);
  const Bytes good = file_bytes(base.file("novek.axs"));
  const auto rs = records(good);
  std::vector<size_t> heads;
  for (size_t k = 0; k + 3 < rs.size(); ++k)
    if (holds(good, rs[k], "BENF") || holds(good, rs[k], "BPNF"))
      for (size_t j = 1; j <= 3; ++j) heads.push_back(k + j);
  ASSERT_EQ(heads.size(), 6u);
  int refused = 0;
  for (const size_t k : heads) {
    for (size_t at = 4; at + 4 <= rs[k].length; at += 4) {
      Bytes d = good;
      const int32_t huge = 2147483647;
      std::memcpy(&d[rs[k].at + at], &huge, 4);
      TempDir dir;
      for (const char* f : {"novek.cmf", "novek.axt", "basedata.har", "baseparm.har", "basesets.har"})
        put_bytes(dir.file(f), file_bytes(base.file(f)));
      put_bytes(dir.file("novek.axs"), d);
      const Ran run = run_in(dir.path(), std::string(NOVEK_EXE) + " -cmf novek.cmf");
      const std::string what = "record " + std::to_string(k) + ", byte " + std::to_string(at);
      EXPECT_EQ(run.out.find("bytes for the arrays"), std::string::npos) << what << "\n" << run.out;
      EXPECT_EQ(run.out.find("internal program error"), std::string::npos) << what << "\n" << run.out;
      if (run.rc == 0) continue;
      ++refused;
      EXPECT_EQ(run.rc, 1) << what;
      EXPECT_NE(refusal(run.out).find("novek.axs'"), std::string::npos) << what << "\n" << run.out;
    }
  }
  EXPECT_GT(refused, 10);
}

// basedata.har with its array C004 twice (the copy's first value 99): the
// run's duplicate-header policy applies to it as to a new file. DELETE (the
// default) and keep stop the run with the file and the header named and the
// input untouched; warn goes on and warns at the end; ignore goes on.
struct DuplicatePolicy {
  const char* name;
  const char* statement;  // added to the Command file ("" for none)
  int rc;
};

class DuplicateHeadersInInput : public ::testing::TestWithParam<DuplicatePolicy> {};

// The records of the array at HEADER (its header record up to the next
// header), with the last value of its last record set to V.
Bytes array_copy(const Bytes& b, const std::string& header, float v) {
  const auto rs = records(b);
  for (size_t k = 0; k < rs.size(); ++k) {
    if (!holds(b, rs[k], header)) continue;
    size_t end = k + 1;
    while (end < rs.size() && rs[end].length != 4) ++end;
    Bytes out(b.begin() + static_cast<std::ptrdiff_t>(rs[k].start),
              b.begin() + static_cast<std::ptrdiff_t>(end < rs.size() ? rs[end].start : b.size()));
    const Record& last = rs[end - 1];
    std::memcpy(&out[last.at + last.length - 4 - rs[k].start], &v, 4);
    return out;
  }
  ADD_FAILURE() << "no header " << header;
  return {};
}

TEST_P(DuplicateHeadersInInput, GoesByThePolicy) {
  const DuplicatePolicy& p = GetParam();
  TempDir dir;
  ASSERT_EQ(generate(dir.path(), 3, 5).rc, 0);
  Bytes data = file_bytes(dir.file("basedata.har"));
  const Bytes copy = array_copy(data, "C004", 99.0f);
  ASSERT_FALSE(copy.empty());
  data.insert(data.end(), copy.begin(), copy.end());
  put_bytes(dir.file("basedata.har"), data);
  if (*p.statement != 0) {
    Bytes cmf = file_bytes(dir.file("novek.cmf"));
    const std::string line = std::string(p.statement) + "\n";
    cmf.insert(cmf.end(), line.begin(), line.end());
    put_bytes(dir.file("novek.cmf"), cmf);
  }
  const Ran run = run_in(dir.path(), std::string(NOVEK_EXE) + " -cmf novek.cmf");
  EXPECT_EQ(run.rc, p.rc) << run.out;
  EXPECT_EQ(file_bytes(dir.file("basedata.har")), data) << "the input was changed";
  const std::string out = unwrapped(run.out);
  if (p.rc == 1) {
    EXPECT_NE(out.find("contains two or more different arrays with headers which are identical"), std::string::npos)
        << run.out;
    EXPECT_NE(out.find("C004"), std::string::npos) << run.out;
    EXPECT_NE(out.find("(Headers above are on file '" + dir.file("basedata.har") + "'.)"), std::string::npos) << run.out;
    EXPECT_NE(out.find("E-Duplicate headers"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("internal program error"), std::string::npos) << run.out;
  } else if (std::string(p.name) == "Warn") {
    EXPECT_NE(out.find("There have been duplicate headers on at least one file. First such file is " +
                       dir.file("basedata.har")),
              std::string::npos)
        << run.out;
  }
}

INSTANTIATE_TEST_SUITE_P(Policies, DuplicateHeadersInInput,
                         ::testing::Values(DuplicatePolicy{"Default", "", 1},
                                           DuplicatePolicy{"Delete", "duplicate headers = delete ;", 1},
                                           DuplicatePolicy{"Keep", "duplicate headers = keep ;", 1},
                                           DuplicatePolicy{"Warn", "duplicate headers = warn ;", 0},
                                           DuplicatePolicy{"Ignore", "duplicate headers = ignore ;", 0}),
                         [](const ::testing::TestParamInfo<DuplicatePolicy>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace novek

namespace novek {
namespace {

// The Table file's status of the logical file SUMMARY (the fourth file of
// the example, its status letter "a": the name is given at run time) set
// to a byte that is no letter: a zero, or a byte of 0x80 or more. It is no
// status, so the Johansen run that names the file "johansen-summary.har"
// is refused naming the Table file before it writes anything, and never
// writes the model's own name "summary.har": a user's file of that name in
// the folder stays as it was. (The byte 0xFF once read as "any other
// letter", the recorded name, and the run wrote "summary.har" with exit 0.)
TEST(DamagedTableFile, FileStatusOfNoLetterNeverWritesUnderTheRecordedName) {
  for (const unsigned char byte : {0x00, 0x80, 0xFF}) {
    char shown[8];
    std::snprintf(shown, sizeof shown, "\\x%02x", byte);
    SCOPED_TRACE(shown);
    TempDir dir;
    ASSERT_EQ(generate(dir.path(), 3, 5).rc, 0);
    Bytes axt = file_bytes(dir.file("novek.axt"));
    const auto rs = records(axt);
    size_t k = 0;
    while (k + 2 < rs.size() && !holds(axt, rs[k], "FLST")) ++k;
    ASSERT_LT(k + 2, rs.size());
    // The data record: four blanks, three counts, then one letter a file.
    const Record& data = rs[k + 2];
    ASSERT_EQ(data.length, 16u + 4u);
    ASSERT_EQ(std::string(axt.begin() + long(data.at + 16), axt.begin() + long(data.at + 20)), "aaaa");
    axt[data.at + 16 + 3] = byte;
    put_bytes(dir.file("novek.axt"), axt);
    const std::string mine = "a user's own file, not a Header Array file\n";
    put_bytes(dir.file("summary.har"), Bytes(mine.begin(), mine.end()));

    const Ran run = run_in(dir.path(), std::string(NOVEK_EXE) + " -cmf johansen.cmf");
    EXPECT_EQ(run.rc, 1) << run.out;
    const std::string r = unwrapped(refusal(run.out));
    EXPECT_NE(r.find(std::string("novek.axt' is damaged: entry 4 of its table 'FLST' holds '") + shown + "'"),
              std::string::npos)
        << run.out;
    EXPECT_EQ(run.out.find("internal program error"), std::string::npos) << run.out;
    EXPECT_EQ(file_bytes(dir.file("summary.har")), Bytes(mine.begin(), mine.end()));
    EXPECT_FALSE(std::filesystem::exists(dir.file("johansen-summary.har")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("johansen.sl4")));
    EXPECT_EQ(file_bytes(dir.file("novek.axt")), axt);
  }
}

}  // namespace
}  // namespace novek

namespace novek {
namespace {

// Fields of the Table file changed to values within their ranges that name
// the wrong thing, or to other values to which every value has a meaning.

int32_t int_at(const Bytes& b, size_t at) {
  int32_t v = 0;
  std::memcpy(&v, &b[at], 4);
  return v;
}

void set_int(Bytes& b, size_t at, int32_t v) { std::memcpy(&b[at], &v, 4); }

// The records of the array under header TAG: its header record, its record
// of type and dimensions, then its data records up to the next header.
struct TableArray {
  bool chars = false;         // "1C" strings, else "2I" integers
  size_t width = 4;           // of an entry
  std::vector<Record> data;
};

TableArray table_array(const Bytes& b, const std::string& tag) {
  const auto rs = records(b);
  TableArray a;
  for (size_t k = 0; k + 1 < rs.size(); ++k) {
    if (!holds(b, rs[k], tag)) continue;
    a.chars = std::memcmp(&b[rs[k + 1].at + 4], "1C", 2) == 0;
    // The strings' length: the second of the dimensions after their count.
    if (a.chars) a.width = static_cast<size_t>(int_at(b, rs[k + 1].at + 88));
    for (size_t j = k + 2; j < rs.size() && rs[j].length != 4; ++j) a.data.push_back(rs[j]);
    return a;
  }
  ADD_FAILURE() << "no header '" << tag << "'";
  return a;
}

// The byte of entry K (1 on, in the file's order, column after column) of
// the array TAG, whose entries take WIDTH bytes: each data record holds a
// 16-byte prefix before its strings, a 32-byte one before its integers.
size_t table_entry(const Bytes& b, const std::string& tag, size_t k, size_t width) {
  const TableArray a = table_array(b, tag);
  const size_t prefix = a.chars ? 16 : 32;
  size_t first = 1;
  for (const Record& r : a.data) {
    const size_t n = (r.length - prefix) / width;
    if (k < first + n) return r.at + prefix + (k - first) * width;
    first += n;
  }
  ADD_FAILURE() << "no entry " << k << " of '" << tag << "'";
  return 0;
}

int32_t int_entry(const Bytes& b, const std::string& tag, size_t k) {
  int32_t v = 0;
  std::memcpy(&v, &b[table_entry(b, tag, k, 4)], 4);
  return v;
}
void set_int_entry(Bytes& b, const std::string& tag, size_t k, int32_t v) {
  std::memcpy(&b[table_entry(b, tag, k, 4)], &v, 4);
}
char letter_entry(const Bytes& b, const std::string& tag, size_t k) { return static_cast<char>(b[table_entry(b, tag, k, 1)]); }
void set_letter_entry(Bytes& b, const std::string& tag, size_t k, char c) {
  b[table_entry(b, tag, k, 1)] = static_cast<unsigned char>(c);
}
size_t entries(const Bytes& b, const std::string& tag, size_t width) {
  const TableArray a = table_array(b, tag);
  size_t n = 0;
  for (const Record& r : a.data) n += (r.length - (a.chars ? 16 : 32)) / width;
  return n;
}
// The bytes of TEXT as a refusal shows them: its trailing blanks left out,
// a control character, DEL or a byte of 0x80 or more as "\x" and two
// hexadecimal digits.
std::string shown(const std::string& text) {
  std::string t = text.substr(0, text.find_last_not_of(' ') + 1), out;
  for (const char ch : t) {
    const auto c = static_cast<unsigned char>(ch);
    char e[8];
    std::snprintf(e, sizeof e, "\\x%02x", c);
    out += c < 0x20 || c >= 0x7f ? std::string(e) : std::string(1, ch);
  }
  return out;
}

// What the start-up says of the Table file DAMAGED, where the first entry
// of its table TAG that differs from the example's GOOD (the files this
// program's translation describes) holds another value: "entry K of its
// table 'TAG' holds 'V', where this program's translation holds 'W'".
std::string translation_entry(const Bytes& good, const Bytes& damaged, const std::string& tag) {
  const TableArray a = table_array(good, tag);
  auto value = [&](const Bytes& b, size_t k) {
    const size_t at = table_entry(b, tag, k, a.width);
    return a.chars ? shown(std::string(b.begin() + long(at), b.begin() + long(at + a.width)))
                   : std::to_string(int_at(b, at));
  };
  for (size_t k = 1; k <= entries(good, tag, a.width); ++k)
    if (value(damaged, k) != value(good, k))
      return "entry " + std::to_string(k) + " of its table '" + tag + "' holds '" + value(damaged, k) +
             "', where this program's translation holds '" + value(good, k) + "'";
  ADD_FAILURE() << "no entry of '" << tag << "' differs";
  return "";
}

// The start in VSTN (or CSTN) of the arguments of entry K, from VNIN (CNIN).
size_t first_argument(const Bytes& b, const std::string& counts, size_t k) {
  size_t p = 1;
  for (size_t j = 1; j < k; ++j) p += static_cast<size_t>(int_entry(b, counts, j));
  return p;
}

// How a change is refused: with the start-up's comparison naming the
// changed entry of a table, or with a text of its own; neither when the run
// goes on.
struct Refusal {
  Refusal(const char* t = "") : text(t) {}
  std::string text;
  std::string table;
  bool refused() const { return !text.empty() || !table.empty(); }
};
Refusal changed_entry_of(const char* tag) {
  Refusal r;
  r.table = tag;
  return r;
}

struct TableChange {
  const char* name;
  const char* cmf;  // the run: data only, the Johansen or the Gragg simulation
  // Changes the good Table file.
  std::function<void(Bytes&)> make;
  Refusal refusal;
  // For a change the run reads as another value: that value in place of
  // the change (the run's results must be the same), or none (the same as
  // the undamaged file's).
  std::function<void(Bytes&)> equivalent = nullptr;
};

class TableFileReferences : public ::testing::TestWithParam<TableChange> {};

// What a run prints when it starts to carry out the model's statements.
constexpr const char* kComputing = "Beginning the preliminary pass";

// The results of the run in DIR: the Solution file's statuses, variables
// and results (a simulation), the summary file the WRITEs make without its
// creation record (whose time differs from run to run).
std::string run_results(const TempDir& dir, const std::string& cmf) {
  if (cmf == "novek.cmf") {
    const Bytes b = without_header(file_bytes(dir.file("summary.har")), "XXCD", true);
    return std::string(b.begin(), b.end());
  }
  simtest::SolutionFile s;
  std::string why;
  const std::string sl4 = cmf == "gragg.cmf" ? "gragg.sl4" : "johansen.sl4";
  if (!simtest::read_solution(dir.file(sl4), s, why)) return "no Solution file: " + why;
  std::string t = s.status + "\n";
  for (const std::string& n : s.names) t += n + " ";
  for (const float v : s.cumulative) t += std::to_string(v) + " ";
  return t;
}

// A refused change exits 1 naming the Table file, with no banner, before
// the run computes anything (no Solution or summary file, no statement
// carried out); an accepted one gives the results of the value it stands
// for.
TEST_P(TableFileReferences, AreCheckedBeforeTheRunComputes) {
  const TableChange& c = GetParam();
  TempDir dir;
  ASSERT_EQ(generate(dir.path(), 3, 5).rc, 0);
  const Bytes good = file_bytes(dir.file("novek.axt"));
  Bytes damaged = good;
  c.make(damaged);
  ASSERT_NE(damaged, good);
  put_bytes(dir.file("novek.axt"), damaged);
  const Ran run = run_in(dir.path(), std::string(NOVEK_EXE) + " -cmf " + c.cmf);
  const std::string tail = run.out.substr(run.out.size() > 4000 ? run.out.size() - 4000 : 0);
  EXPECT_EQ(run.out.find("internal program error"), std::string::npos) << tail;
  EXPECT_EQ(file_bytes(dir.file("novek.axt")), damaged);
  if (c.refusal.refused()) {
    EXPECT_EQ(run.rc, 1) << tail;
    const std::string r = unwrapped(refusal(run.out));
    EXPECT_NE(r.find("novek.axt'"), std::string::npos) << tail;
    if (!c.refusal.table.empty()) {
      EXPECT_NE(r.find("novek.axt' is damaged: " + translation_entry(good, damaged, c.refusal.table)), std::string::npos)
          << tail;
      EXPECT_NE(run.out.find("E-Unexpected " + c.refusal.table), std::string::npos) << tail;
    } else {
      EXPECT_NE(r.find(c.refusal.text), std::string::npos) << tail;
    }
    EXPECT_EQ(run.out.find(kComputing), std::string::npos) << tail;
    EXPECT_FALSE(std::filesystem::exists(dir.file("johansen.sl4")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("johansen-summary.har")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("gragg.sl4")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("gragg-summary.har")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("summary.har")));
    return;
  }
  ASSERT_EQ(run.rc, 0) << tail;
  // The same run with the value the change stands for.
  TempDir same;
  ASSERT_EQ(generate(same.path(), 3, 5).rc, 0);
  Bytes other = good;
  if (c.equivalent) c.equivalent(other);
  put_bytes(same.file("novek.axt"), other);
  const Ran ref = run_in(same.path(), std::string(NOVEK_EXE) + " -cmf " + c.cmf);
  ASSERT_EQ(ref.rc, 0) << ref.out;
  const std::string got = run_results(dir, c.cmf);
  EXPECT_GT(got.size(), 100u);
  EXPECT_EQ(got, run_results(same, c.cmf));
}

// The first variable over the regions alone (set 1, three of them) with
// no levels coefficient.
size_t regional_variable(const Bytes& b) {
  for (size_t v = 1; v <= entries(b, "VNIN", 4); ++v)
    if (int_entry(b, "VNIN", v) == 1 && int_entry(b, "VSTN", first_argument(b, "VNIN", v)) == 1 &&
        int_entry(b, "VCLV", v) == 0)
      return v;
  ADD_FAILURE() << "no variable over the regions";
  return 1;
}
// The first coefficient with a place on the Data Work file (one the
// updates update).
size_t first_data_work(const Bytes& b) {
  for (size_t k = 1; k <= entries(b, "DWKP", 4); ++k)
    if (int_entry(b, "DWKP", k) != 0) return k;
  ADD_FAILURE() << "no coefficient on the Data Work file";
  return 1;
}
// The first entry of TAG (one letter each) that holds L.
size_t first_letter(const Bytes& b, const std::string& tag, char l) {
  for (size_t k = 1; k <= entries(b, tag, 1); ++k)
    if (letter_entry(b, tag, k) == l) return k;
  ADD_FAILURE() << "no '" << l << "' in '" << tag << "'";
  return 1;
}

INSTANTIATE_TEST_SUITE_P(
    Changes, TableFileReferences,
    ::testing::Values(
        // A variable's levels coefficient made C00004 (over COMM x REG) for
        // a variable over the regions.
        TableChange{"LevelsCoefficientOverOtherSets", "johansen.cmf",
                    [](Bytes& b) { set_int_entry(b, "VCLV", regional_variable(b), 4); }, changed_entry_of("VCLV")},
        // A variable's set made 2 (COMM, 5 elements) where it was 1 (REG),
        // or 3, a set of 3 elements as REG.
        TableChange{"VariableOverAnotherSet", "johansen.cmf",
                    [](Bytes& b) { set_int_entry(b, "VSTN", first_argument(b, "VNIN", regional_variable(b)), 2); },
                    changed_entry_of("VSTN")},
        TableChange{"VariableOverAnotherSetOfTheSameSize", "johansen.cmf",
                    [](Bytes& b) { set_int_entry(b, "VSTN", first_argument(b, "VNIN", regional_variable(b)), 3); },
                    changed_entry_of("VSTN")},
        // A coefficient's first argument REG made COMM.
        TableChange{"CoefficientOverAnotherSet", "novek.cmf",
                    [](Bytes& b) {
                      size_t k = 1;
                      while (int_entry(b, "CSTN", k) != 1) ++k;
                      set_int_entry(b, "CSTN", k, 2);
                    },
                    changed_entry_of("CSTN")},
        // The count of the coefficients the SLC file covers: fewer give an
        // SLC file of the first NUCS coefficients and the same results;
        // more are refused.
        TableChange{"FewerCoefficientsForTheSlcFile", "johansen.cmf", [](Bytes& b) { set_int_entry(b, "NUCS", 1, 2); },
                    ""},
        TableChange{"MoreCoefficientsForTheSlcFile", "johansen.cmf",
                    [](Bytes& b) { set_int_entry(b, "NUCS", 1, 401); },
                    "its count 'NUCS' of the coefficients is 401 where the model has 366"},
        // A subset's sets made another set of the same size: subset 1
        // (MARGCOMM in COMM) of REG, of three elements like MARGCOMM; in
        // ENDW, of five like COMM.
        TableChange{"SubsetOfAnotherSetOfItsSize", "johansen.cmf", [](Bytes& b) { set_int_entry(b, "SSLS", 1, 1); },
                    changed_entry_of("SSLS")},
        TableChange{"SubsetInAnotherSetOfItsSize", "novek.cmf", [](Bytes& b) { set_int_entry(b, "SSBS", 1, 6); },
                    changed_entry_of("SSBS")},
        // BASEDATA (file 1) marked as not used, though READs read it.
        TableChange{"BaseDataNotUsedInADataRun", "novek.cmf", [](Bytes& b) { set_letter_entry(b, "FLSM", 1, 'n'); },
                    changed_entry_of("FLSM")},
        TableChange{"BaseDataNotUsedInASimulation", "johansen.cmf",
                    [](Bytes& b) { set_letter_entry(b, "FLSM", 1, ' '); }, changed_entry_of("FLSM")},
        // The argument pattern of the first READ given a seventh argument.
        TableChange{"ReadPatternBeyondItsCoefficient", "novek.cmf",
                    [](Bytes& b) { set_int_entry(b, "RDAG", 1 + 6 * entries(b, "RDDR", 4), 1); },
                    changed_entry_of("RDAG")},
        // Letters every value of which has a meaning: what only "y" marks,
        // a blank does not, so a blank where the translation has "y" is
        // refused and one where it has "n" reads as "n"; a variable neither
        // "c" nor "b" is in neither part of the system, but its letter is
        // written to the outputs as it stands.
        TableChange{"BlankCoefficientNeedReadsAsN", "johansen.cmf",
                    [](Bytes& b) { set_letter_entry(b, "CSNU", 2, ' '); }, changed_entry_of("CSNU")},
        TableChange{"BlankReadInitialReadsAsN", "novek.cmf", [](Bytes& b) { set_letter_entry(b, "RDIN", 1, ' '); },
                    changed_entry_of("RDIN")},
        TableChange{"BlankCoefficientNeedOfAnNReadsAsN", "johansen.cmf",
                    [](Bytes& b) { set_letter_entry(b, "CSNU", first_letter(b, "CSNU", 'n'), ' '); }, ""},
        TableChange{"BlankReadInitialOfAnNReadsAsN", "novek.cmf",
                    [](Bytes& b) { set_letter_entry(b, "RDIN", first_letter(b, "RDIN", 'n'), ' '); }, ""},
        // A byte that is no letter: once read as "not y", with exit 0 and
        // other results.
        TableChange{"CoefficientNeedOfNoLetter", "johansen.cmf",
                    [](Bytes& b) { set_letter_entry(b, "CSNU", first_letter(b, "CSNU", 'y'), '\xFF'); },
                    changed_entry_of("CSNU")},
        TableChange{"BlankVariableStatusIsOutsideTheSystem", "johansen.cmf",
                    [](Bytes& b) { set_letter_entry(b, "VCST", first_letter(b, "VCST", 'o'), ' '); },
                    changed_entry_of("VCST")},
        // Tabulators in labels, and a mapping number below 1 on a
        // coefficient that maps no sets (0 there: any value below 1 is no
        // set).
        TableChange{"TabulatorsInLabels", "johansen.cmf",
                    [](Bytes& b) {
                      b[table_entry(b, "CSLB", 1, 80) + 3] = '\t';
                      b[table_entry(b, "VCLB", entries(b, "VCLB", 80), 80) + 2] = '\t';
                    },
                    ""},
        TableChange{"NoMappingBelowZero", "johansen.cmf", [](Bytes& b) { set_int_entry(b, "CSMD", 1, -1); }, ""},
        // The file the WRITEs write (SUMMARY, the fourth) made one the run
        // reads, or one only to hold updated values.
        TableChange{"WritesToAnOldFile", "johansen.cmf",
                    [](Bytes& b) { std::memcpy(&b[table_entry(b, "FLTP", 4, 3)], "old", 3); },
                    changed_entry_of("FLTP")},
        TableChange{"WritesToAFileOnlyForUpdatedValues", "johansen.cmf",
                    [](Bytes& b) { std::memcpy(&b[table_entry(b, "FLTP", 4, 3)], "wuv", 3); },
                    changed_entry_of("FLTP")},
        // An updated coefficient without a place on the Data Work file:
        // the Gragg run takes it from there after its first step, so the
        // place is held on every kind of run; any other value than 0 is a
        // place (the memory layout numbers them).
        TableChange{"UpdatedCoefficientWithoutADataWorkPlaceInGragg", "gragg.cmf",
                    [](Bytes& b) { set_int_entry(b, "DWKP", first_data_work(b), 0); }, changed_entry_of("DWKP")},
        TableChange{"UpdatedCoefficientWithoutADataWorkPlaceInJohansen", "johansen.cmf",
                    [](Bytes& b) { set_int_entry(b, "DWKP", first_data_work(b), 0); }, changed_entry_of("DWKP")},
        TableChange{"DataWorkPlaceOfAnotherNumberInGragg", "gragg.cmf",
                    [](Bytes& b) { set_int_entry(b, "DWKP", first_data_work(b), -7); }, ""}),
    [](const ::testing::TestParamInfo<TableChange>& i) { return std::string(i.param.name); });

// Entry ENTRY (from 1) of the Table file's text table TAG, whose entries
// are as wide as VALUE, set to VALUE.
void set_text_entry(Bytes& axt, const std::string& tag, size_t entry, const std::string& value) {
  std::memcpy(&axt[table_entry(axt, tag, entry, value.size())], value.data(), value.size());
}

// The first set record of the Statement file whose names are read from a
// file ("r" after the size and type letters) made to name logical file
// FILE; false when there is none.
bool set_names_from(Bytes& axs, int32_t file) {
  const auto rs = records(axs);
  for (size_t k = 0; k + 1 < rs.size(); ++k) {
    if (!holds(axs, rs[k], "    st") || rs[k + 1].length != 74) continue;
    const size_t at = rs[k + 1].at;
    if (axs[at + 26] != 'r') continue;
    std::memcpy(&axs[at + 27], &file, 4);
    return true;
  }
  return false;
}

const char* const kInputs[] = {"novek.cmf", "johansen.cmf", "gragg.cmf", "novek.axs", "novek.axt",
                               "basedata.har", "baseparm.har", "basesets.har"};

std::vector<Bytes> inputs_of(const TempDir& dir) {
  std::vector<Bytes> b;
  for (const char* f : kInputs) b.push_back(file_bytes(dir.file(f)));
  return b;
}

class RunKind : public ::testing::TestWithParam<const char*> {};

std::string run_kind_name(const ::testing::TestParamInfo<const char*>& i) {
  std::string n = i.param;
  return n.substr(0, n.find('.'));
}

// An input made another kind of file in the Table file: the set file
// BASESETS (logical file 3), whose sets read it, made a new file (the run
// would open the input as a new file, replacing it); the base data and the
// parameters (files 1 and 2, which READs read) made files only to hold
// updated values (the run has no name of them to read: once the
// internal-error banner "E-AFN problem", or advice to name an updated
// file). Each is refused naming the Table file and the entry before any
// data file is opened (by the start-up's comparison with this program's
// translation), and no input changes.
TEST_P(RunKind, TableFileGivingAnInputAnotherKindIsRefusedBeforeAnyFileIsOpened) {
  struct Case {
    size_t file;
    const char* kind;
  } cases[] = {{3, "new"}, {1, "wuv"}, {2, "wuv"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("file ") + std::to_string(c.file) + " made '" + c.kind + "'");
    TempDir dir;
    ASSERT_EQ(generate(dir.path(), 3, 5).rc, 0);
    ASSERT_NO_FATAL_FAILURE(short_runs(dir));
    const Bytes good = file_bytes(dir.file("novek.axt"));
    Bytes axt = good;
    set_text_entry(axt, "FLTP", c.file, c.kind);
    put_bytes(dir.file("novek.axt"), axt);
    const std::vector<Bytes> before = inputs_of(dir);

    const Ran run = run_in(dir.path(), std::string(NOVEK_EXE) + " -cmf " + GetParam());
    EXPECT_EQ(run.rc, 1) << run.out;
    const std::string r = unwrapped(refusal(run.out));
    EXPECT_NE(r.find("novek.axt' is damaged: " + translation_entry(good, axt, "FLTP")), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("E-Unexpected FLTP"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("(Data file with logical name"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("has been replaced"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("No name has been given"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("internal program error"), std::string::npos) << run.out;
    for (size_t k = 0; k < std::size(kInputs); ++k) EXPECT_EQ(file_bytes(dir.file(kInputs[k])), before[k]) << kInputs[k];
  }
}

// A set record of the Statement file that reads its names from the new
// file SUMMARY (logical file 4), which the run has created over a file of
// that name: the read fails ('E-HEADER NOT FOUND'), and the failed run
// deletes its new file instead of giving it the final name, so the earlier
// file stays as it was.
TEST_P(RunKind, FailedRunNeverGivesANewFileItsNameOverAnEarlierOne) {
  TempDir dir;
  ASSERT_EQ(generate(dir.path(), 3, 5).rc, 0);
  ASSERT_NO_FATAL_FAILURE(short_runs(dir));
  Bytes axs = file_bytes(dir.file("novek.axs"));
  ASSERT_TRUE(set_names_from(axs, 4));
  put_bytes(dir.file("novek.axs"), axs);
  const std::string run_name = GetParam();
  const std::string summary =
      run_name == "novek.cmf" ? "summary.har" : run_name.substr(0, run_name.find('.')) + "-summary.har";
  const std::string mine = "an earlier summary\n";
  put_bytes(dir.file(summary), Bytes(mine.begin(), mine.end()));
  const std::vector<Bytes> before = inputs_of(dir);

  const Ran run = run_in(dir.path(), std::string(NOVEK_EXE) + " -cmf " + run_name);
  EXPECT_EQ(run.rc, 1) << run.out;
  EXPECT_NE(run.out.find(" %% "), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("has been replaced"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("internal program error"), std::string::npos) << run.out;
  EXPECT_EQ(file_bytes(dir.file(summary)), Bytes(mine.begin(), mine.end()));
  for (size_t k = 0; k < std::size(kInputs); ++k) EXPECT_EQ(file_bytes(dir.file(kInputs[k])), before[k]) << kInputs[k];
}

// The program's scratch files in DIR: the intermediate data files (".ud3"
// to ".ud9", of the files named after the row number "WQXX<n>_<pid>" or
// after an updated file) and staged files under their temporary names.
std::vector<std::string> scratch_files(const TempDir& dir) {
  std::vector<std::string> found;
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
    const std::string n = e.path().filename().string();
    const bool ud = n.size() > 4 && n.compare(n.size() - 4, 3, ".ud") == 0 && n.back() >= '3' && n.back() <= '9';
    if (ud || n.rfind("WQXX", 0) == 0 || n.find(".incomplete-") != std::string::npos) found.push_back(n);
  }
  return found;
}

// A text data file in use, whose intermediate versions the extra row of
// the file table carries: an existing text file that an extra statement of
// the Command file adds to the run's files. The run completes; whatever it
// made for the extra row is gone at its end.
TEST_P(RunKind, TextFileInUseLeavesNoScratchFile) {
  TempDir dir;
  ASSERT_EQ(generate(dir.path(), 3, 5).rc, 0);
  ASSERT_NO_FATAL_FAILURE(short_runs(dir));
  const std::string values = "3 real row_order;\n1.0 2.0 3.0\n";
  put_bytes(dir.file("xtext.txt"), Bytes(values.begin(), values.end()));
  Bytes cmf = file_bytes(dir.file(GetParam()));
  const std::string extra = "xfile (old, text) xtext \"xtext.txt\" ;\n";
  cmf.insert(cmf.end(), extra.begin(), extra.end());
  put_bytes(dir.file(GetParam()), cmf);
  const std::vector<Bytes> before = inputs_of(dir);

  const Ran run = run_in(dir.path(), std::string(NOVEK_EXE) + " -cmf " + GetParam());
  EXPECT_EQ(run.rc, 0) << run.out;
  EXPECT_EQ(scratch_files(dir), std::vector<std::string>())
      << run.out.substr(run.out.size() > 3000 ? run.out.size() - 3000 : 0);
  for (size_t k = 0; k < std::size(kInputs); ++k) EXPECT_EQ(file_bytes(dir.file(kInputs[k])), before[k]) << kInputs[k];
  EXPECT_EQ(file_bytes(dir.file("xtext.txt")), Bytes(values.begin(), values.end()));
}

INSTANTIATE_TEST_SUITE_P(Runs, RunKind, ::testing::Values("novek.cmf", "johansen.cmf", "gragg.cmf"), run_kind_name);

}  // namespace
}  // namespace novek

namespace novek {
namespace {

// The same text file in use in the Gragg run of three passes, which fails
// after its update (the update stream's end-of-file action damaged, which
// only a run of several passes reads): the files the passes made for the
// extra row are gone as well.
TEST(TextFileInUse, FailedRunLeavesNoScratchFile) {
  TempDir dir;
  ASSERT_EQ(generate(dir.path(), 3, 5).rc, 0);
  Bytes axt = file_bytes(dir.file("novek.axt"));
  set_text_entry(axt, "FLFM", 3, "t");
  put_bytes(dir.file("novek.axt"), axt);
  Bytes axs = file_bytes(dir.file("novek.axs"));
  const auto rs = records(axs);
  size_t k = rs.size();
  while (k > 0 && !holds(axs, rs[k - 1], "    ef")) --k;
  ASSERT_LT(k, rs.size());
  ASSERT_TRUE(holds(axs, rs[k], "    d"));
  axs[rs[k].at + 4] = 'x';
  put_bytes(dir.file("novek.axs"), axs);
  const std::vector<Bytes> before = inputs_of(dir);

  const Ran run = run_in(dir.path(), std::string(NOVEK_EXE) + " -cmf gragg.cmf");
  EXPECT_EQ(run.rc, 1) << run.out;
  EXPECT_NE(unwrapped(refusal(run.out)).find("novek.axs' is damaged"), std::string::npos) << run.out;
  EXPECT_EQ(scratch_files(dir), std::vector<std::string>()) << run.out;
  for (size_t j = 0; j < std::size(kInputs); ++j) EXPECT_EQ(file_bytes(dir.file(kInputs[j])), before[j]) << kInputs[j];
}

}  // namespace
}  // namespace novek

namespace novek {
namespace {

// The data statements of the Statement file (READ, WRITE, DISPLAY): the
// record that starts each (four blanks, its kind, its number) and its main
// record, which holds, after four blanks: ACTP (1 byte), CSNO, NARG, the
// NARG argument sets, FLNO, NWFLNO (4 bytes each), FLFORM (1), HEADER,
// NWHEAD (4 each), LNLEN (4), CSTP (1), CSOW, CSWKST (4 each), CNAME (12),
// UPDMOD (4), INITLT (1), TXOO (3), TXSEP (1), READNO (4), CSUPD (1).
using DataStatement = testing::DataStatementRecords;

const auto data_statements = testing::data_statement_records;

enum class Field { IGNO, CSNO, FLNO, NWFLNO, HEADER, CSOW, CNAME, UPDMOD, TXOO, READNO, CSUPD };

// The offset in the file of FIELD of statement S.
size_t field_at(const Bytes& b, const DataStatement& s, Field f) {
  const size_t base = s.main + 13 + 4 * static_cast<size_t>(int_at(b, s.main + 9));
  switch (f) {
    case Field::IGNO: return s.first + 6;
    case Field::CSNO: return s.main + 5;
    case Field::FLNO: return base;
    case Field::NWFLNO: return base + 4;
    case Field::HEADER: return base + 9;
    case Field::CSOW: return base + 22;
    case Field::CNAME: return base + 30;
    case Field::UPDMOD: return base + 42;
    case Field::TXOO: return base + 47;
    case Field::READNO: return base + 51;
    case Field::CSUPD: return base + 55;
  }
  return 0;
}

// The first statement of kind KIND of the data phase (UPDATE false) or of
// the update (true) for which WHICH holds, with its number IGNO when IGNO
// is not 0.
const DataStatement* statement_of(const Bytes& b, const std::vector<DataStatement>& all, const std::string& kind,
                                  bool update, int32_t igno = 0,
                                  const std::function<bool(const DataStatement&)>& which = nullptr) {
  for (const DataStatement& s : all)
    if (s.kind == kind && (int_at(b, field_at(b, s, Field::UPDMOD)) != 0) == update && (igno == 0 || s.igno == igno) &&
        (!which || which(s)))
      return &s;
  return nullptr;
}

// One damage of one field of one data statement: the Statement file
// changed in place, false when it holds no such statement.
using Change = std::function<bool(Bytes&)>;

Change integer(const std::string& kind, bool update, Field f, int32_t v, int32_t igno = 0) {
  return [=](Bytes& b) {
    const auto all = data_statements(b);
    const DataStatement* s = statement_of(b, all, kind, update, igno);
    if (s == nullptr) return false;
    set_int(b, field_at(b, *s, f), v);
    return true;
  };
}

Change text(const std::string& kind, bool update, Field f, size_t at, const std::string& t, int32_t igno = 0) {
  return [=](Bytes& b) {
    const auto all = data_statements(b);
    const DataStatement* s = statement_of(b, all, kind, update, igno);
    if (s == nullptr) return false;
    std::memcpy(&b[field_at(b, *s, f) + at], t.data(), t.size());
    return true;
  };
}

// The first blank of the name of the first WRITE of the data phase made
// the letter "h".
bool write_name_lengthened(Bytes& b) {
  const auto all = data_statements(b);
  const DataStatement* s = statement_of(b, all, "wr", false);
  if (s == nullptr) return false;
  const size_t at = field_at(b, *s, Field::CNAME);
  for (size_t k = 0; k < 12; ++k)
    if (b[at + k] == ' ') return b[at + k] = 'h', true;
  return false;
}

// The updated flag CSUPD of the first statement of the kind whose flag is
// FROM made TO.
Change updated_flag(const std::string& kind, bool update, char from, char to) {
  return [=](Bytes& b) {
    const auto all = data_statements(b);
    const DataStatement* s = statement_of(b, all, kind, update, 0, [&](const DataStatement& x) {
      return b[field_at(b, x, Field::CSUPD)] == static_cast<unsigned char>(from);
    });
    if (s == nullptr) return false;
    b[field_at(b, *s, Field::CSUPD)] = static_cast<unsigned char>(to);
    return true;
  };
}

// FIELD as a refusal names it, its width, and whether it is an integer.
struct FieldShape {
  const char* name;
  size_t width;
  bool integer;
};
FieldShape shape_of(Field f) {
  switch (f) {
    case Field::IGNO: return {"IGNO", 4, true};
    case Field::CSNO: return {"CSNO", 4, true};
    case Field::FLNO: return {"FLNO", 4, true};
    case Field::NWFLNO: return {"NWFLNO", 4, true};
    case Field::HEADER: return {"HEADER", 4, false};
    case Field::CSOW: return {"CSOW", 4, true};
    case Field::CNAME: return {"CNAME", 12, false};
    case Field::UPDMOD: return {"UPDMOD", 4, true};
    case Field::TXOO: return {"TXOO", 3, false};
    case Field::READNO: return {"READNO", 4, true};
    case Field::CSUPD: return {"CSUPD", 1, false};
  }
  return {"", 0, false};
}

// What the start-up says of the Statement file DAMAGED, where FIELD of a
// data statement holds another value than in the example's GOOD (the file
// this program's translation describes): "field F of its record R (KIND)
// holds V, where this program's translation holds W", the records counted
// from 1, the kind that of the statement's stream ("BUPD " for the update
// between steps, "BUDX " for the update after extrapolation) and record
// (" 1" for the record of its number).
std::string translation_field(const Bytes& good, const Bytes& damaged, Field field) {
  const FieldShape f = shape_of(field);
  const auto rs = records(good);
  size_t updates = rs.size(), extrapolation = rs.size();
  for (size_t j = 0; j < rs.size(); ++j) {
    if (holds(good, rs[j], "BUPD")) updates = j;
    if (holds(good, rs[j], "BUDX")) extrapolation = j;
  }
  auto value = [&](const Bytes& b, size_t at) {
    return f.integer ? std::to_string(int_at(b, at))
                     : "'" + shown(std::string(b.begin() + long(at), b.begin() + long(at + f.width))) + "'";
  };
  for (const DataStatement& s : data_statements(good)) {
    const size_t at = field_at(good, s, field);
    if (std::equal(good.begin() + long(at), good.begin() + long(at + f.width), damaged.begin() + long(at))) continue;
    size_t k = 0;
    while (k < rs.size() && rs[k].at + rs[k].length <= at) ++k;
    const std::string stream = k > extrapolation ? "BUDX " : k > updates ? "BUPD " : "";
    return "field " + std::string(f.name) + " of its record " + std::to_string(k + 1) + " (" + stream + s.kind +
           (field == Field::IGNO ? " 1" : "") + ") holds " + value(damaged, at) +
           ", where this program's translation holds " + value(good, at);
  }
  ADD_FAILURE() << "no statement's " << f.name << " differs";
  return "";
}

struct StatementDamage {
  const char* name;
  const char* cmf;
  Change change;
  Field field;  // the field changed
};

class DamagedDataStatement : public ::testing::TestWithParam<StatementDamage> {};

// Each damage of a data statement's record that names another thing than
// the record names, or holds a value the run cannot use, is refused at
// start-up naming the Statement file, the record, the field, its value and
// the value of this program's translation, without the internal-error
// banner, with the error text of the Report file's Error line, and before
// anything is computed: no assertion tested, no range test made, no
// WRITE's file written, no solution. Each of these damages once exited 0
// with other results or ended with the banner.
TEST_P(DamagedDataStatement, IsRefusedNamingTheFileBeforeTheRunComputes) {
  const StatementDamage& d = GetParam();
  TempDir dir;
  ASSERT_EQ(generate(dir.path(), 3, 5).rc, 0);
  ASSERT_NO_FATAL_FAILURE(short_runs(dir));
  const Bytes good = file_bytes(dir.file("novek.axs"));
  Bytes axs = good;
  ASSERT_TRUE(d.change(axs)) << "no such statement";
  ASSERT_NE(axs, good);
  put_bytes(dir.file("novek.axs"), axs);
  const Ran run = run_in(dir.path(), std::string(NOVEK_EXE) + " -cmf " + d.cmf);
  EXPECT_EQ(run.rc, 1) << run.out;
  const std::string r = unwrapped(refusal(run.out));
  EXPECT_NE(r.find("novek.axs' is damaged: " + translation_field(good, axs, d.field)), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("E-Unexpected " + std::string(shape_of(d.field).name)), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("internal program error"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find(kComputing), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find(" Assertion '"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("in the required range"), std::string::npos) << run.out;
  for (const char* f : {"summary.har", "johansen-summary.har", "gragg-summary.har", "johansen.sl4", "gragg.sl4"})
    EXPECT_FALSE(std::filesystem::exists(dir.file(f))) << f;
  EXPECT_EQ(file_bytes(dir.file("novek.axs")), axs);
}

INSTANTIATE_TEST_SUITE_P(
    Fields, DamagedDataStatement,
    ::testing::Values(
        // References in range that name the wrong thing.
        StatementDamage{"ReadStatementNumber", "novek.cmf", integer("rd", false, Field::IGNO, 239, 39), Field::IGNO},
        StatementDamage{"WriteCoefficientNumber", "novek.cmf", integer("wr", false, Field::CSNO, 1), Field::CSNO},
        StatementDamage{"WriteName", "novek.cmf", write_name_lengthened, Field::CNAME},
        StatementDamage{"WriteHeader", "novek.cmf", text("wr", false, Field::HEADER, 0, "ZZZZ"), Field::HEADER},
        StatementDamage{"DisplayCoefficientNumber", "novek.cmf", integer("ds", false, Field::CSNO, 1), Field::CSNO},
        StatementDamage{"ReadNumberOfAnotherRead", "novek.cmf", integer("rd", false, Field::READNO, 3, 39),
                        Field::READNO},
        StatementDamage{"ReadFileNumber", "novek.cmf", integer("rd", false, Field::FLNO, 2, 39), Field::FLNO},
        StatementDamage{"UpdateWriteOfAReadOfAnotherCoefficient", "johansen.cmf",
                        integer("wr", true, Field::READNO, 3), Field::READNO},
        // An update's WRITE to a file the run does not update: once the
        // banner "E-AFN problem" after the whole simulation.
        StatementDamage{"UpdateWriteFileNumber", "johansen.cmf", integer("wr", true, Field::FLNO, 3), Field::FLNO},
        StatementDamage{"UpdateWriteFileNumberGragg", "gragg.cmf", integer("wr", true, Field::FLNO, 3), Field::FLNO},
        // A coefficient kept on the coefficient work file, which the
        // example's model has not: once "E-WRITE ERROR" after the files.
        StatementDamage{"ReadOnTheWorkFile", "novek.cmf", integer("rd", false, Field::CSOW, 1, 39), Field::CSOW},
        StatementDamage{"ReadOnTheWorkFileByTwo", "novek.cmf", integer("rd", false, Field::CSOW, 2, 39), Field::CSOW},
        StatementDamage{"UpdateWriteOnTheWorkFile", "johansen.cmf", integer("wr", true, Field::CSOW, 2), Field::CSOW},
        // Numbers beyond their tables.
        StatementDamage{"ReadNumberBeyondTheTable", "novek.cmf", integer("rd", false, Field::READNO, 87, 39),
                        Field::READNO},
        StatementDamage{"NewFileNumberBeyondTheTable", "novek.cmf", integer("rd", false, Field::NWFLNO, 9, 39),
                        Field::NWFLNO},
        // Control characters stay refused where any text stands.
        StatementDamage{"ControlCharacterInTheUnusedTextOrder", "novek.cmf",
                        text("rd", false, Field::TXOO, 1, std::string(1, '\x01'), 39), Field::TXOO},
        StatementDamage{"ControlCharacterAsUpdatedFlag", "novek.cmf",
                        text("rd", false, Field::CSUPD, 0, std::string(1, '\0'), 39), Field::CSUPD},
        // Whether a coefficient is updated between steps is the program's:
        // a READ that would not take an updated coefficient's later values
        // from the update store, an update's WRITE that would write its
        // values before the update (both once exit 0 with other results),
        // and either for a coefficient that has no update. A one-step run
        // never reads a READ's flag, but the flag is the same field of the
        // same file on every kind of run.
        StatementDamage{"UpdatedCoefficientReadAsNotUpdated", "gragg.cmf", updated_flag("rd", false, 'y', 'x'),
                        Field::CSUPD},
        StatementDamage{"UpdatedFlagOfAReadInAOneStepRun", "johansen.cmf",
                        updated_flag("rd", false, 'y', 'x'), Field::CSUPD},
        StatementDamage{"UpdateWriteOfAnUpdatedCoefficientAsNotUpdated", "johansen.cmf",
                        updated_flag("wr", true, 'y', 'z'), Field::CSUPD},
        StatementDamage{"ReadOfACoefficientWithoutUpdateAsUpdated", "gragg.cmf", updated_flag("rd", false, 'n', 'y'),
                        Field::CSUPD},
        StatementDamage{"UpdateWriteOfACoefficientWithoutUpdateAsUpdated", "johansen.cmf",
                        updated_flag("wr", true, 'n', 'y'), Field::CSUPD}),
    [](const ::testing::TestParamInfo<StatementDamage>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace novek

namespace novek {
namespace {

// A value to which the record's layout gives a meaning: the run reads it as
// the value it stands for and gives the same results.
struct AcceptedValue {
  const char* name;
  const char* cmf;
  Change value;  // the file with the value
  Change same;   // the file with the value it stands for (nullptr: as written)
  // The value it stands for is not the value written: the results differ
  // from those of the file as written.
  bool other = false;
};

class DataStatementValue : public ::testing::TestWithParam<AcceptedValue> {};

TEST_P(DataStatementValue, ReadsAsTheValueItStandsFor) {
  const AcceptedValue& v = GetParam();
  TempDir with, same;
  for (const TempDir* d : {&with, &same}) {
    ASSERT_EQ(generate(d->path(), 3, 5).rc, 0);
    ASSERT_NO_FATAL_FAILURE(short_runs(*d));
  }
  Bytes a = file_bytes(with.file("novek.axs")), b = file_bytes(same.file("novek.axs"));
  const Bytes good = a;
  ASSERT_TRUE(v.value(a)) << "no such statement";
  if (v.same) {
    ASSERT_TRUE(v.same(b));
  }
  ASSERT_NE(a, good);
  put_bytes(with.file("novek.axs"), a);
  put_bytes(same.file("novek.axs"), b);
  const Ran ra = run_in(with.path(), std::string(NOVEK_EXE) + " -cmf " + v.cmf);
  const Ran rb = run_in(same.path(), std::string(NOVEK_EXE) + " -cmf " + v.cmf);
  ASSERT_EQ(ra.rc, 0) << ra.out;
  ASSERT_EQ(rb.rc, 0) << rb.out;
  const auto oa = testing::left_outputs(with.path()), ob = testing::left_outputs(same.path());
  ASSERT_GT(oa.size(), 0u);
  testing::expect_same_files(oa, ob, v.name);
  if (!v.other) return;
  TempDir written;
  ASSERT_EQ(generate(written.path(), 3, 5).rc, 0);
  ASSERT_NO_FATAL_FAILURE(short_runs(written));
  ASSERT_EQ(run_in(written.path(), std::string(NOVEK_EXE) + " -cmf " + v.cmf).rc, 0);
  EXPECT_NE(testing::left_outputs(written.path()), oa) << "the flag changes nothing in this run";
}

INSTANTIATE_TEST_SUITE_P(
    Values, DataStatementValue,
    ::testing::Values(
        // Update mode: any value but 0.
        AcceptedValue{"UpdateModeTwo", "johansen.cmf", integer("wr", true, Field::UPDMOD, 2), nullptr},
        // The text order of a READ of a Header Array file is not used.
        AcceptedValue{"BlankTextOrderOfHeaderArrayRead", "novek.cmf", text("rd", false, Field::TXOO, 0, "   ", 39),
                      nullptr},
        AcceptedValue{"BlankTextOrderOfUpdateWrite", "johansen.cmf", text("wr", true, Field::TXOO, 0, "   "), nullptr},
        // Only "y" says the coefficient is updated: a blank or another
        // letter reads as "n", in the update's WRITE of a coefficient that
        // is not updated and in the READ of one.
        AcceptedValue{"BlankUpdatedFlagOfUpdateWrite", "johansen.cmf", updated_flag("wr", true, 'n', ' '), nullptr},
        AcceptedValue{"OtherUpdatedFlagOfRead", "gragg.cmf", updated_flag("rd", false, 'n', 'x'), nullptr}),
    [](const ::testing::TestParamInfo<AcceptedValue>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace novek

namespace novek {
namespace {

// A coefficient's "needed at every step" letter (CSNU) made another letter
// in the Table file. The letter chooses the coefficients a step computes
// besides those of the submatrices and the ones the BCV file carries, so
// where the program's translation marks a coefficient "y", any other
// letter is refused naming the Table file and the entry before the run
// computes, both where something that reads the coefficient at a step
// would then miss it and where nothing would (the BCV file would still
// differ).
struct NeedChange {
  const char* name;
  const char* cmf;
  size_t coefficient;
  char letter = 'n';
};

void PrintTo(const NeedChange& c, std::ostream* os) { *os << c.name; }

class CoefficientNeeds : public ::testing::TestWithParam<NeedChange> {};

// The run's Solution file and updated data file, times and folder masked.
std::map<std::string, Bytes> solution_and_update(const TempDir& dir, const std::string& cmf) {
  const std::string run = cmf.substr(0, cmf.find('.'));
  std::map<std::string, Bytes> out;
  for (auto& [name, bytes] : testing::left_outputs(dir.path()))
    if (name == run + ".sl4" || name == run + "-basedata.upd") out.emplace(name, std::move(bytes));
  return out;
}

TEST_P(CoefficientNeeds, AreRefusedBeforeTheRunComputesOrChangeNothing) {
  const NeedChange& c = GetParam();
  TempDir dir;
  ASSERT_EQ(generate(dir.path(), 3, 5).rc, 0);
  const Bytes good = file_bytes(dir.file("novek.axt"));
  Bytes axt = good;
  ASSERT_EQ(letter_entry(axt, "CSNU", c.coefficient), 'y');
  set_letter_entry(axt, "CSNU", c.coefficient, c.letter);
  put_bytes(dir.file("novek.axt"), axt);
  const Ran run = run_in(dir.path(), std::string(NOVEK_EXE) + " -cmf " + c.cmf);
  const std::string tail = run.out.substr(run.out.size() > 4000 ? run.out.size() - 4000 : 0);
  EXPECT_EQ(run.out.find("internal program error"), std::string::npos) << tail;
  EXPECT_EQ(run.rc, 1) << tail;
  const std::string r = unwrapped(refusal(run.out));
  const std::string said = translation_entry(good, axt, "CSNU");
  EXPECT_NE(said.find("entry " + std::to_string(c.coefficient) + " of"), std::string::npos) << said;
  EXPECT_NE(r.find("novek.axt' is damaged: " + said), std::string::npos) << tail;
  EXPECT_NE(run.out.find("E-Unexpected CSNU"), std::string::npos) << tail;
  EXPECT_EQ(run.out.find(kComputing), std::string::npos) << tail;
  EXPECT_TRUE(solution_and_update(dir, c.cmf).empty()) << tail;
  EXPECT_EQ(file_bytes(dir.file("novek.axt")), axt);
}

INSTANTIATE_TEST_SUITE_P(
    Marks, CoefficientNeeds,
    ::testing::Values(
        // C00220 (TPD_CT_L), read by an interpreted submatrix of the
        // carbon-tax equations and updated, and C00132, read by an
        // interpreted submatrix only, are in the lists of the variables
        // whose submatrices read them (CSMV), which have the first step
        // compute them. C00056, the labour nest's share, is read by
        // generated submatrices alone, which the variables' lists name too;
        // a Gragg run takes it at every step.
        NeedChange{"InterpretedSubmatrixAndUpdate", "johansen.cmf", 220},
        NeedChange{"InterpretedSubmatrixOnly", "johansen.cmf", 132, 'x'},
        NeedChange{"GeneratedSubmatricesOnlyInAJohansenRun", "johansen.cmf", 56},
        NeedChange{"GeneratedSubmatricesOnlyInAGraggRun", "gragg.cmf", 56},
        // C00001 (VERNUM), updated and written; C00208 (REGCTAXD), updated
        // by a copy of its variable: the update would read them uncomputed.
        NeedChange{"UpdatedAndWritten", "johansen.cmf", 1},
        NeedChange{"UpdatedByACopy", "johansen.cmf", 208},
        // C00003 (SAVE) is read by the submatrices, which have the first
        // step compute it; a Gragg run takes it from the BCV file for the
        // backsolves and updates of the later passes' first steps.
        NeedChange{"ComputedForTheSubmatrices", "johansen.cmf", 3},
        NeedChange{"OffTheBcvFile", "gragg.cmf", 3},
        // C00185 (EVSCALFACT), read by the welfare backsolves.
        NeedChange{"ReadByBacksolves", "gragg.cmf", 185},
        // C00028 is read by formulas and a WRITE alone.
        NeedChange{"ReadByFormulasOnlyInAJohansenRun", "johansen.cmf", 28, ' '},
        NeedChange{"ReadByFormulasOnlyInAGraggRun", "gragg.cmf", 28}),
    [](const ::testing::TestParamInfo<NeedChange>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace novek

namespace novek {
namespace {

using testing::OutputDifference;
using testing::OutputPart;
using testing::RunOutputs;
using testing::first_lines;
using testing::unexplained;

// The field of the Statement file in record K (of RS) at OFFSET of its
// data: the Statement file has no headers; its records are told by the
// records before them.
std::string statement_field(const Bytes& b, const std::vector<Record>& rs, size_t k, size_t offset) {
  size_t equations = rs.size(), updates = rs.size();
  for (size_t j = 0; j < rs.size(); ++j) {
    if (holds(b, rs[j], "BEQS")) equations = j;
    if (holds(b, rs[j], "BUPD")) updates = j;
  }
  // A description of an interpreted submatrix follows its marker; the
  // text of a constant lies at 11 to 30.
  if (k > equations && k < updates && holds(b, rs[k - 1], "    sf")) {
    const bool constant = rs[k].length > 31 && std::memcmp(&b[rs[k].at + 5], "cf", 2) != 0;
    return constant && offset >= 11 && offset < 31 ? "interpreted constant" : "interpreted submatrix";
  }
  // A data statement: its first record (four blanks, kind, number), a
  // mapping record for "wm", its main record (the fields of the
  // DataStatement layout above), a WRITE's long name: "wr CSUPD", "ds
  // DSTEXT", "wr long name".
  auto kind_of = [&](size_t j) {
    if (rs[j].length != 10 || std::memcmp(&b[rs[j].at], "    ", 4) != 0) return std::string();
    const std::string kind(b.begin() + long(rs[j].at + 4), b.begin() + long(rs[j].at + 6));
    return kind == "rd" || kind == "wr" || kind == "ds" || kind == "wm" ? kind : std::string();
  };
  const std::string main_of = k >= 1 ? kind_of(k - 1) : "";
  const std::string long_of = k >= 2 && kind_of(k - 2) == "wr" ? "wr" : k >= 3 && kind_of(k - 3) == "wm" ? "wm" : "";
  if (!long_of.empty()) return long_of + " long name";
  if (main_of.empty() || main_of == "wm" || rs[k].length < 13) return "record " + std::to_string(k);
  const size_t base = 13 + 4 * static_cast<size_t>(int_at(b, rs[k].at + 9));
  struct Slot {
    size_t from;
    const char* name;
  };
  const Slot slots[] = {{0, "key"},         {4, "ACTP"},          {5, "CSNO"},          {9, "NARG"},
                        {13, "ARGSET"},     {base, "FLNO"},       {base + 4, "NWFLNO"}, {base + 8, "FLFORM"},
                        {base + 9, "HEADER"}, {base + 13, "NWHEAD"}, {base + 17, "LNLEN"}, {base + 21, "CSTP"},
                        {base + 22, "CSOW"}, {base + 26, "CSWKST"}, {base + 30, "CNAME"}, {base + 42, "UPDMOD"},
                        {base + 46, "INITLT"}, {base + 47, "TXOO"}, {base + 50, "TXSEP"}, {base + 51, "READNO"},
                        {base + 55, "CSUPD"}, {base + 56, "UCPOS"}, {base + 60, "DSTEXT"}};
  const char* name = "key";
  for (const Slot& sl : slots)
    if (offset >= sl.from) name = sl.name;
  return main_of + " " + name;
}

std::string damaged_field(const std::string& file, const Bytes& good, size_t at) {
  const auto rs = records(good);
  size_t k = 0;
  while (k < rs.size() && rs[k].start + rs[k].size <= at) ++k;
  if (k == rs.size()) return "the file's end";
  const Record& r = rs[k];
  if (at < r.at || at >= r.at + r.length) return "framing";
  const size_t offset = at - r.at;
  if (file == "novek.axs") return statement_field(good, rs, k, offset);
  // A Header Array file: the array of the record, from its header on.
  size_t h = k;
  while (h > 0 && rs[h].length != 4) --h;
  if (rs[h].length != 4) return "head";
  const std::string header(good.begin() + long(rs[h].at), good.begin() + long(rs[h].at + 4));
  if (k == h) return "header";
  if (k == h + 1) return offset >= 10 && offset < 80 ? "long name" : "type and dimensions";
  if (file == "novek.axt") {
    // The table named by its header; the data records' prefixes are no
    // entries (the table-entry locator's rule).
    return offset < (table_array(good, header).chars ? 16u : 32u) ? header + " record prefix" : header;
  }
  // The data records: their counts and ranges before the values.
  const Record& second = rs[h + 1];
  const std::string type =
      second.length >= 84 ? std::string(good.begin() + long(second.at + 4), good.begin() + long(second.at + 6)) : "";
  if (type == "RE" || type == "RL") {
    size_t j = h + 2;
    if (type == "RE" && j < rs.size() && rs[j].length >= 8) {
      // The set information and the element names before the values.
      int32_t arrays = int_at(good, rs[j].at + 4);
      for (++j; arrays > 0 && j < rs.size(); --arrays) {
        int32_t left = 0;
        do {
          if (rs[j].length >= 8) left = int_at(good, rs[j].at + 4);
          ++j;
        } while (left > 1 && j < rs.size());
      }
      if (k < j) return "element names";
    }
    // The dimension record, then an index-range record and a values
    // record (key and count of records before the values) per block of values.
    if (k == j) return "dimensions";
    return (k - j) % 2 == 1 ? "index ranges" : offset < 8 ? "data record prefix" : "values";
  }
  const size_t prefix = type == "1C" ? 16 : 32;
  return offset < prefix ? "data record prefix" : "values";
}

void judge_exit_zero(const std::string& file, const std::string& field,
                     const std::string& shown, const RunOutputs& good, const RunOutputs& got, ExitZeroTally& tally) {
  ++tally.runs;
  const std::vector<OutputDifference> d = testing::output_differences(good, got);
  if (d.empty()) {
    ++tally.same;
    return;
  }
  const std::vector<std::string> left = unexplained(file, field, d);
  if (left.empty()) {
    ++tally.allowed[field];
    return;
  }
  ADD_FAILURE() << shown
                << ": exits 0 with other outputs than the undamaged files give, where the meaning of its field ("
                << field << ") does not change them:\n"
                << first_lines(left, 20);
}

}  // namespace
}  // namespace novek

namespace novek {
namespace {

// Damages of the kinds runs of damaged copies once let through, aimed at their fields (the sweeps'
// sample of records need not reach them), each run by the Johansen
// Command file and judged as the sweeps judge a run: refused naming the
// damaged file, or the outputs of the undamaged files but where the
// field's meaning may change them. Besides, a field whose meaning changes
// the outputs must change them only there, and another model (a shock
// of the Command file, which no field of the Auxiliary files means) must
// be told from the undamaged one: the comparison sees what differs.
enum class Expect {
  refused,  // exit 1, the file named
  same,     // exit 0 with the undamaged run's outputs
  allowed,  // exit 0 with other outputs, all where the field's meaning allows
  caught,   // exit 0 with other outputs than the field's meaning allows
};

struct TargetedDamage {
  const char* name;
  const char* file;
  std::function<bool(Bytes&)> change;  // false when the file does not hold the field as written
  const char* field;                   // in the table of meanings ("" none)
  Expect expect;
};

// The 32-bit integer at byte AT of the file made TO, where it is FROM.
std::function<bool(Bytes&)> integer_at(size_t at, int32_t from, int32_t to) {
  return [=](Bytes& b) {
    if (at + 4 > b.size() || int_at(b, at) != from) return false;
    set_int(b, at, to);
    return true;
  };
}

// Entry K of the Table file's letter table TAG made TO, where it is FROM.
std::function<bool(Bytes&)> letter_of(const char* tag, size_t k, char from, char to) {
  return [=](Bytes& b) {
    if (letter_entry(b, tag, k) != from) return false;
    set_letter_entry(b, tag, k, to);
    return true;
  };
}

// The sets of every coefficient of the Table file, by number from 1.
std::vector<std::vector<int32_t>> coefficient_sets(const Bytes& b) {
  std::vector<std::vector<int32_t>> sets(entries(b, "CNIN", 4) + 1);
  size_t at = 1;
  for (size_t c = 1; c < sets.size(); ++c)
    for (int32_t j = int_entry(b, "CNIN", c); j > 0; --j) sets[c].push_back(int_entry(b, "CSTN", at++));
  return sets;
}

// The first variable with a levels coefficient given another coefficient
// over the same sets.
bool levels_over_the_same_sets(Bytes& b) {
  const auto sets = coefficient_sets(b);
  for (size_t v = 1; v <= entries(b, "VCLV", 4); ++v) {
    const auto c = static_cast<size_t>(int_entry(b, "VCLV", v));
    if (c < 1 || c >= sets.size()) continue;
    for (size_t o = 1; o < sets.size(); ++o)
      if (o != c && sets[o] == sets[c]) {
        set_int_entry(b, "VCLV", v, static_cast<int32_t>(o));
        return true;
      }
  }
  return false;
}

// The header of the ordinary update stream's WRITE of coefficient CSNO
// made HEADER.
std::function<bool(Bytes&)> update_header(int32_t csno, const char* header) {
  return [=](Bytes& b) {
    const auto all = data_statements(b);
    const DataStatement* s = statement_of(b, all, "wr", true, 0, [&](const DataStatement& x) {
      return int_at(b, field_at(b, x, Field::CSNO)) == csno;
    });
    if (s == nullptr) return false;
    std::memcpy(&b[field_at(b, *s, Field::HEADER)], header, 4);
    return true;
  };
}

const TargetedDamage kTargeted[] = {
    // Index references of interpreted submatrices' terms (records 435,
    // 1371 and 1439, counted from 1, of the 3 x 5 example): an index run
    // over REG where the variable's argument is COMM (the inner index's
    // set, a variable argument's index), and over ENCOM where it is REG
    // (a set of the same size, but other elements).
    {"InnerIndexSetOfTheTermOfRecord435", "novek.axs", integer_at(26030, 2, 1), "", Expect::refused},
    {"VariableIndexOfTheTermOfRecord1371", "novek.axs", integer_at(84761, 2, 1), "", Expect::refused},
    {"VariableIndexOfTheTermOfRecord1439", "novek.axs", integer_at(89077, 1, 2), "", Expect::refused},
    // The updated flag of the update's WRITE of C00222 (record 1864) made
    // "z" (its 4 bytes read as an integer, 377 made 378).
    {"UpdatedFlagOfTheWriteOfRecord1864", "novek.axs", integer_at(112996, 377, 378), "", Expect::refused},
    {"UpdateHeaderOfC00208MadeC228", "novek.axs", update_header(208, "C228"), "", Expect::refused},
    // C00220 is read by an interpreted submatrix, whose variable's list
    // has the first step compute it whatever its mark says; the mark is
    // held all the same (it chooses what the BCV file carries). A mark
    // that is no "y" where the translation has another: the same run.
    {"CsnuOfC00220MadeN", "novek.axt", letter_of("CSNU", 220, 'y', 'n'), "CSNU", Expect::refused},
    {"CsnuOfC00244MadeX", "novek.axt", letter_of("CSNU", 244, 'n', 'x'), "CSNU", Expect::same},
    {"CsnuOfC00220Made0x80", "novek.axt", letter_of("CSNU", 220, 'y', '\x80'), "CSNU", Expect::refused},
    {"FlstOfSummaryMade0xFF", "novek.axt", letter_of("FLST", 4, 'a', '\xff'), "FLST", Expect::refused},
    // Values whose meaning changes outputs: a coefficient that nothing
    // uses left out of the SLC file and a variable's levels from another
    // coefficient, both held; a set's label, a text.
    {"CsnuOfTheUnusedC00002MadeN", "novek.axt", letter_of("CSNU", 2, 'y', 'n'), "CSNU", Expect::refused},
    {"LevelsCoefficientOverTheSameSets", "novek.axt", levels_over_the_same_sets, "VCLV", Expect::refused},
    {"LabelOfTheRegions", "novek.axt",
     [](Bytes& b) {
       std::string label = "regions of the example";
       label.resize(80, ' ');
       set_text_entry(b, "STLB", 1, label);
       return true;
     },
     "STLB", Expect::allowed},
    // Another model.
    {"AnotherShock", "johansen.cmf",
     [](Bytes& b) {
       std::string t(b.begin(), b.end());
       const std::string from = "shock afreg = uniform 2 ;";
       const size_t at = t.find(from);
       if (at == std::string::npos) return false;
       t.replace(at, from.size(), "shock afreg = uniform 3 ;");
       b.assign(t.begin(), t.end());
       return true;
     },
     "", Expect::caught},
};

TEST(TargetedFieldDamage, IsRefusedOrChangesOnlyWhatItsMeaningAllows) {
  TempDir base;
  ASSERT_EQ(generate(base.path(), 3, 5).rc, 0);
  const std::vector<std::string> inputs(std::begin(kInputs), std::end(kInputs));
  const RunOutputs good = undamaged_outputs(base, inputs, "johansen.cmf");
  for (const TargetedDamage& t : kTargeted) {
    SCOPED_TRACE(t.name);
    const Bytes written = file_bytes(base.file(t.file));
    Bytes damaged = written;
    ASSERT_TRUE(t.change(damaged)) << "the file does not hold the field as written";
    ASSERT_NE(damaged, written);
    TempDir dir;
    for (const std::string& f : inputs) put_bytes(dir.file(f), file_bytes(base.file(f)));
    put_bytes(dir.file(t.file), damaged);
    const Ran run = run_in(dir.path(), std::string(NOVEK_EXE) + " -cmf johansen.cmf");
    const std::string tail = run.out.substr(run.out.size() > 3000 ? run.out.size() - 3000 : 0);
    EXPECT_EQ(run.out.find("internal program error"), std::string::npos) << tail;
    EXPECT_EQ(file_bytes(dir.file(t.file)), damaged) << "the input was changed";
    if (run.rc != 0) {
      EXPECT_EQ(run.rc, 1) << tail;
      EXPECT_TRUE(t.expect == Expect::refused) << "refused\n" << tail;
      EXPECT_NE(refusal(run.out).find(std::string(t.file) + "'"), std::string::npos)
          << "the file is not named\n" << tail;
      continue;
    }
    const std::vector<OutputDifference> d =
        testing::output_differences(good, testing::run_outputs(dir, run.out, inputs));
    const std::vector<std::string> left = unexplained(t.file, t.field, d);
    std::printf("[ targeted ] %s: exit 0, %zu differences, %zu not explained by its field\n", t.name, d.size(),
                left.size());
    switch (t.expect) {
      case Expect::refused:
        ADD_FAILURE() << "exits 0, its outputs differing in\n" << first_lines(left, 20);
        break;
      case Expect::same:
        EXPECT_TRUE(d.empty()) << "exits 0, its outputs differing in\n" << first_lines(left, 20);
        break;
      case Expect::allowed:
        EXPECT_FALSE(d.empty()) << "no output differs";
        EXPECT_TRUE(left.empty()) << "differs where its field's meaning does not change the outputs:\n"
                                  << first_lines(left, 20);
        break;
      case Expect::caught:
        EXPECT_FALSE(left.empty()) << "another model's outputs pass for those of the undamaged files";
        break;
    }
  }
}

}  // namespace
}  // namespace novek
