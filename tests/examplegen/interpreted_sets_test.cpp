// The sets over which the indices of the interpreted submatrices' descriptions
// run, on the 3x5 example: every index over REG (set 1) made to run over
// another set of three elements. The descriptions are the model's own and
// are held against the translation like its tables: REGALL (set 13), which
// holds REG's elements in their order, is refused as is ENDWM (set 11),
// which holds three endowments, at start-up, naming the Statement file,
// the first index changed and the translation's set. A run from an
// existing Equations and BCV file, which computes the equations at its
// later steps with the same descriptions, is refused alike, with nothing
// left.
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "common/framedrecords.h"
#include "common/runtext.h"
#include "common/tempdir.h"
#include "examplegen/copyruns.h"
#include "examplegen/translationrefusals.h"

namespace novek {
namespace {

using Bytes = std::vector<unsigned char>;
using Ran = testing::CopyRun;
using testing::example_input;
using testing::i4;
using testing::put_i4;

constexpr int32_t kReg = 1;

// The first index set a change made another: the number of its record
// (from 1) and of the index in it (from 1).
struct FirstChange {
  size_t record = 0;
  int32_t index = 0;
};

// Every index set of every description after "BEQS" that is REG made TO
// (the descriptions end where the update streams' records begin, whose
// "sf" records are a file's, of a few bytes); the number changed.
int replace_reg(Bytes& b, int32_t to, FirstChange& first) {
  const auto rs = testing::framed_records(b);
  size_t k = 0;
  while (k < rs.size() && !testing::holds_text(b, rs[k], "BEQS")) ++k;
  int changed = 0;
  for (++k; k + 1 < rs.size(); k += 2) {
    if (!testing::holds_text(b, rs[k], "    sf") || rs[k + 1].length < 63) break;
    unsigned char* d = &b[rs[k + 1].at];
    const int32_t nall = i4(d + 59);
    if (nall < 0 || 63 + 4 * static_cast<size_t>(nall) > rs[k + 1].length) break;
    for (int32_t j = 0; j < nall; ++j) {
      unsigned char* set = d + 63 + 4 * j;
      if (i4(set) != kReg) continue;
      put_i4(set, to);
      if (changed++ == 0) first = {k + 2, j + 1};
    }
  }
  return changed;
}

// The message a refused run gives the user, lines joined, the files it
// names without the run's folder.
std::string user_message(const std::string& out) {
  const std::string r = testing::refusal(out);
  const size_t from = r.find(" %% ");
  if (from == std::string::npos) return "";
  std::string m = testing::unwrapped(r.substr(from));
  for (size_t at = m.find("'/"); at != std::string::npos; at = m.find("'/", at + 1)) {
    const size_t end = m.find('\'', at + 1);
    if (end == std::string::npos) break;
    m.erase(at + 1, m.rfind('/', end) - at);
  }
  return m;
}

struct IndexSet {
  const char* name;
  int32_t set;  // in place of REG
};

void PrintTo(const IndexSet& p, std::ostream* os) { *os << p.name; }

class IndexSetOfDescriptions : public ::testing::TestWithParam<IndexSet> {
 protected:
  void SetUp() override {
    axs = example_input("novek.axs");
    FirstChange first;
    ASSERT_GT(replace_reg(axs, GetParam().set, first), 100) << "the descriptions over REG not found";
    refusal = "novek.axs' is damaged: " +
              testing::statement_field_differs("SETS " + std::to_string(first.index), first.record, "sf",
                                               std::to_string(GetParam().set), std::to_string(kReg));
  }
  Bytes axs;
  std::string refusal;  // what the refusal says
};

void expect_refused(const Ran& r, const std::string& refusal) {
  EXPECT_EQ(r.rc, 1) << r.out;
  EXPECT_NE(testing::unwrapped(testing::refusal(r.out)).find(refusal), std::string::npos) << refusal << "\n" << r.out;
  EXPECT_NE(r.out.find("E-Unexpected SETS"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("internal program error"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("Sanitizer"), std::string::npos) << r.out;
  for (const auto& [n, _] : r.outputs)
    EXPECT_TRUE(n.ends_with(".cmf") || n.starts_with("eqs.")) << n << " left";
}

TEST_P(IndexSetOfDescriptions, JohansenAndGraggRunsJudgeItBeforeTheyCompute) {
  for (const char* cmf : {"johansen.cmf", "gragg.cmf"}) {
    SCOPED_TRACE(cmf);
    const Ran r = testing::run_in_copy({{"novek.axs", axs}}, cmf);
    expect_refused(r, refusal);
    // Refused at start-up: the preliminary pass does not begin.
    EXPECT_EQ(r.out.find("Beginning the preliminary pass"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("Beginning pass number 1"), std::string::npos) << r.out;
  }
}

// CMF's text without its subtotals (which a run from an existing Equations
// file does not take) and with the lines MORE.
std::string command_text(const std::string& cmf, const std::string& more) {
  const Bytes& b = example_input(cmf);
  const std::string t(b.begin(), b.end());
  std::string out;
  for (size_t at = 0; at < t.size();) {
    size_t end = t.find('\n', at);
    end = end == std::string::npos ? t.size() : end + 1;
    const std::string line = t.substr(at, end - at);
    if (!line.starts_with("subtotal ")) out += line;
    at = end;
  }
  return out + more;
}

Bytes bytes_of(const std::string& t) { return Bytes(t.begin(), t.end()); }

// The Equations and BCV files of a Johansen run of the undamaged files,
// made once.
const std::vector<std::pair<std::string, Bytes>>& saved_files() {
  static std::vector<std::pair<std::string, Bytes>> files;
  if (files.empty()) {
    testing::TempDir dir;
    for (const char* f : testing::kExampleInputs) testing::put_bytes(dir.file(f), example_input(f));
    testing::put_bytes(dir.file("save.cmf"),
                       bytes_of(command_text("johansen.cmf", "equations file = eqs ;\nbcv file = eqs ;\n")));
    const testing::CommandRun r = testing::run_in(dir.path(), std::string(NOVEK_EXE) + " -cmf save.cmf");
    EXPECT_EQ(r.rc, 0) << r.out;
    for (const char* f : {"eqs.eq4", "eqs.bcv"}) files.emplace_back(f, testing::file_bytes(dir.file(f)));
  }
  return files;
}

// The Euler run of three steps from the saved Equations and BCV files with
// the Statement file AXS; no input changes.
Ran run_from_saved_files(const Bytes& axs) {
  testing::TempDir dir;
  std::vector<std::pair<std::string, Bytes>> inputs = saved_files();
  for (const char* f : testing::kExampleInputs)
    inputs.emplace_back(f, std::strcmp(f, "novek.axs") == 0 ? axs : example_input(f));
  inputs.emplace_back("reuse.cmf",
                      bytes_of(command_text("euler.cmf", "use equations file eqs ;\nuse bcv file eqs ;\n")));
  for (const auto& [name, b] : inputs) testing::put_bytes(dir.file(name), b);
  const testing::CommandRun r = testing::run_in(dir.path(), std::string(NOVEK_EXE) + " -cmf reuse.cmf");
  for (const auto& [name, b] : inputs) EXPECT_TRUE(testing::file_bytes(dir.file(name)) == b) << name << " was changed";
  return Ran{r.rc, r.out, testing::left_outputs(dir.path())};
}

TEST_P(IndexSetOfDescriptions, ARunFromExistingEquationsAndBcvFilesJudgesItAlike) {
  const Ran got = run_from_saved_files(axs);
  expect_refused(got, refusal);
  // The message the Johansen run gives.
  const Ran johansen = testing::run_in_copy({{"novek.axs", axs}}, "johansen.cmf");
  EXPECT_NE(user_message(got.out), "") << got.out;
  EXPECT_EQ(user_message(got.out), user_message(johansen.out));
}

INSTANTIATE_TEST_SUITE_P(
    Sets, IndexSetOfDescriptions,
    ::testing::Values(IndexSet{"RegallForReg", 13}, IndexSet{"EndowmentsForReg", 11}),
    [](const ::testing::TestParamInfo<IndexSet>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace novek
