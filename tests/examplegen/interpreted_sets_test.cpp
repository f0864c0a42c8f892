// The sets over which the indices of the interpreted submatrices' descriptions
// run, on the 3x5 example: every index over REG (set 1) made to run over
// another set of three elements. REGALL (set 13) holds REG's elements, in
// their order: the description gives the same entries, so the runs give
// the undamaged files' outputs. ENDWM (set 11) holds three endowments: the
// positions it gives are not those of REG's elements, and the run is
// refused naming the Statement file, before it computes. A run from an
// existing Equations and BCV file computes the equations at its later
// steps with the same descriptions and judges them alike: the same outputs
// as from the undamaged file, or the same refusal, with nothing left.
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "common/framedrecords.h"
#include "common/runtext.h"
#include "common/tempdir.h"
#include "examplegen/copyruns.h"

namespace novek {
namespace {

using Bytes = std::vector<unsigned char>;
using Ran = testing::CopyRun;
using testing::example_input;
using testing::i4;
using testing::put_i4;

constexpr int32_t kReg = 1;

// Every index set of every description after "BEQS" that is REG made TO
// (the descriptions end where the update streams' records begin, whose
// "sf" records are a file's, of a few bytes); the number changed.
int replace_reg(Bytes& b, int32_t to) {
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
      ++changed;
    }
  }
  return changed;
}

// The message a refused run gives the user, lines joined, without the
// lines that name the run's folder.
std::string user_message(const std::string& out) {
  const std::string r = testing::refusal(out);
  const size_t from = r.find(" %% "), to = r.find("(The file", from);
  return from == std::string::npos ? "" : testing::unwrapped(r.substr(from, to - from));
}

struct IndexSet {
  const char* name;
  int32_t set;          // in place of REG
  const char* refusal;  // nullptr: the undamaged runs' outputs
};

void PrintTo(const IndexSet& p, std::ostream* os) { *os << p.name; }

class IndexSetOfDescriptions : public ::testing::TestWithParam<IndexSet> {
 protected:
  void SetUp() override {
    axs = example_input("novek.axs");
    ASSERT_GT(replace_reg(axs, GetParam().set), 100) << "the descriptions over REG not found";
  }
  Bytes axs;
};

void expect_refused(const Ran& r, const IndexSet& p) {
  EXPECT_EQ(r.rc, 1) << r.out;
  EXPECT_NE(testing::unwrapped(r.out).find(p.refusal), std::string::npos) << r.out;
  EXPECT_NE(testing::refusal(r.out).find("novek.axs'"), std::string::npos) << "the file is not named\n" << r.out;
  EXPECT_EQ(r.out.find("internal program error"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("Sanitizer"), std::string::npos) << r.out;
  for (const auto& [n, _] : r.outputs)
    EXPECT_TRUE(n.ends_with(".cmf") || n.starts_with("eqs.")) << n << " left";
}

TEST_P(IndexSetOfDescriptions, JohansenAndGraggRunsJudgeItBeforeTheyCompute) {
  const IndexSet& p = GetParam();
  for (const char* cmf : {"johansen.cmf", "gragg.cmf"}) {
    SCOPED_TRACE(cmf);
    const Ran r = testing::run_in_copy({{"novek.axs", axs}}, cmf);
    if (p.refusal == nullptr) {
      EXPECT_EQ(r.out.find(" %% "), std::string::npos) << r.out;
      testing::expect_same_outputs(r, testing::undamaged_run(cmf), p.name);
      continue;
    }
    expect_refused(r, p);
    // The check after the preliminary pass refuses it: no pass begins.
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
  const IndexSet& p = GetParam();
  const Ran got = run_from_saved_files(axs);
  if (p.refusal == nullptr) {
    static const Ran want = run_from_saved_files(example_input("novek.axs"));
    EXPECT_EQ(got.out.find(" %% "), std::string::npos) << got.out;
    testing::expect_same_outputs(got, want, p.name);
    return;
  }
  expect_refused(got, p);
  // The message the Johansen run gives.
  const Ran johansen = testing::run_in_copy({{"novek.axs", axs}}, "johansen.cmf");
  EXPECT_NE(user_message(got.out), "") << got.out;
  EXPECT_EQ(user_message(got.out), user_message(johansen.out));
}

INSTANTIATE_TEST_SUITE_P(
    Sets, IndexSetOfDescriptions,
    ::testing::Values(IndexSet{"RegallForReg", 13, nullptr},
                      IndexSet{"EndowmentsForReg", 11,
                               "The description of an interpreted submatrix runs an index over other elements than its "
                               "variable's argument"}),
    [](const ::testing::TestParamInfo<IndexSet>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace novek
