// The start-up checks of the 3x5 example's runs of each kind, which ask the
// run's plan what it reads: an equations-only run, a run without the final
// updates ("NUD = yes ;") and a run of several steps from an existing
// Equations file and BCV file. A damaged record or mark that the run reads
// is refused naming its file before the run computes, as is a mark of the
// Table file other than this program's translation's.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/command.h"
#include "common/framedrecords.h"
#include "common/runtext.h"
#include "common/tempdir.h"
#include "examplegen/copyruns.h"

namespace novek {
namespace {

using testing::CommandRun;
using testing::TempDir;
using testing::file_bytes;
using testing::file_text;
using testing::put_bytes;
using testing::put_text;
using Bytes = std::vector<unsigned char>;
using Record = testing::FramedRecord;

constexpr const char* kInputs[] = {"novek.axs", "novek.axt", "basedata.har", "baseparm.har", "basesets.har"};

// The example's inputs and its Euler Command file, made once.
const TempDir& example() {
  static TempDir dir;
  static const bool made = [] {
    const CommandRun r = testing::run_in(
        dir.path(), std::string("'") + NOVEK_EXAMPLE_EXE + "' --regions 3 --commodities 5 --seed 1 --out .");
    EXPECT_EQ(r.rc, 0) << r.out;
    return true;
  }();
  (void)made;
  return dir;
}

Bytes input(const std::string& name) { return file_bytes(example().file(name)); }

// ---- The Table file: entry K (1 on) of one of its arrays.

// The data records of the array under header TAG, with the width of the
// prefix before their entries (16 before strings, 32 before integers).
std::vector<Record> table_records(const Bytes& b, const std::string& tag, size_t& prefix) {
  const auto rs = testing::framed_records(b);
  for (size_t k = 0; k + 1 < rs.size(); ++k) {
    if (!testing::holds_text(b, rs[k], tag)) continue;
    prefix = std::memcmp(&b[rs[k + 1].at + 4], "1C", 2) == 0 ? 16 : 32;
    std::vector<Record> data;
    for (size_t j = k + 2; j < rs.size() && rs[j].length != 4; ++j) data.push_back(rs[j]);
    return data;
  }
  ADD_FAILURE() << "no header '" << tag << "'";
  return {};
}

size_t table_entry(const Bytes& b, const std::string& tag, size_t k, size_t width) {
  size_t prefix = 0, first = 1;
  for (const Record& r : table_records(b, tag, prefix)) {
    const size_t n = (r.length - prefix) / width;
    if (k < first + n) return r.at + prefix + (k - first) * width;
    first += n;
  }
  ADD_FAILURE() << "no entry " << k << " of '" << tag << "'";
  return 0;
}

int32_t int_entry(const Bytes& b, const std::string& tag, size_t k) { return testing::i4(&b[table_entry(b, tag, k, 4)]); }
void set_int_entry(Bytes& b, const std::string& tag, size_t k, int32_t v) { testing::put_i4(&b[table_entry(b, tag, k, 4)], v); }
char letter_entry(const Bytes& b, const std::string& tag, size_t k) { return static_cast<char>(b[table_entry(b, tag, k, 1)]); }
void set_letter_entry(Bytes& b, const std::string& tag, size_t k, char c) {
  b[table_entry(b, tag, k, 1)] = static_cast<unsigned char>(c);
}

// ---- The Statement file: the N-th (0 first) marker "    CODE" that
// follows the record holding FROM alone (AFTER: the record after it).
unsigned char* at_marker(Bytes& b, const std::string& code, size_t n, const std::string& from, size_t after) {
  const auto rs = testing::framed_records(b);
  size_t k = 0;
  while (k < rs.size() && !testing::holds_text(b, rs[k], from)) ++k;
  const std::string marker = "    " + code;
  for (++k; k + 1 < rs.size(); ++k) {
    const Record& r = rs[k];
    if ((r.length != 6 && r.length != 10) || std::memcmp(&b[r.at], marker.data(), 6) != 0) continue;
    if (n-- == 0) return &b[rs[k + after].at];
  }
  ADD_FAILURE() << "no record '" << code << "' after '" << from << "'";
  return nullptr;
}
unsigned char* after_marker(Bytes& b, const std::string& code, size_t n, const std::string& from) {
  return at_marker(b, code, n, from, 1);
}

// ---- Command files: the example's Euler run without its subtotals (which
// a run from an existing Equations file cannot have), its names those of
// RUN, with the statements MORE after the method's (its steps among them,
// or none for Johansen's method).
std::string command_file(const std::string& run, const std::string& method, const std::string& more) {
  const std::string euler = file_text(example().file("euler.cmf"));
  std::string t;
  for (size_t at = 0; at < euler.size();) {
    size_t end = euler.find('\n', at);
    if (end == std::string::npos) end = euler.size();
    std::string line = euler.substr(at, end - at);
    at = end + 1;
    if (line.starts_with("subtotal ") ||
        (line.starts_with("steps = ") && (method == "johansen" || more.find("steps = ") != std::string::npos)))
      continue;
    if (line.starts_with("method = ")) {
      t += "method = " + method + " ;\n" + more;
      continue;
    }
    for (size_t p = line.find("euler"); p != std::string::npos; p = line.find("euler", p + run.size()))
      line.replace(p, 5, run);
    t += line + "\n";
  }
  return t;
}

// A folder with the example's inputs, those of WITH in place of theirs,
// and the Command files CMFS (name, text).
struct Folder {
  TempDir dir;
  std::map<std::string, Bytes> inputs;
  Folder(const std::map<std::string, Bytes>& with, const std::map<std::string, std::string>& cmfs) {
    for (const char* f : kInputs) {
      const auto it = with.find(f);
      inputs[f] = it != with.end() ? it->second : input(f);
      put_bytes(dir.file(f), inputs[f]);
    }
    for (const auto& [name, text] : cmfs) put_text(dir.file(name), text);
  }
  CommandRun run(const std::string& cmf) const {
    const CommandRun r = testing::run_in(dir.path(), std::string("'") + NOVEK_EXE + "' -cmf " + cmf);
    for (const auto& [name, bytes] : inputs) EXPECT_TRUE(file_bytes(dir.file(name)) == bytes) << name << " was changed";
    return r;
  }
  // The files named NAMES, masked as copyruns masks them (the folder, the
  // times and dates of making), a file kept for reuse without the digest
  // at its end, which covers its time of making.
  std::map<std::string, Bytes> outputs(const std::vector<std::string>& names) const {
    std::map<std::string, Bytes> out;
    for (const std::string& n : names) {
      if (!std::filesystem::exists(dir.file(n))) continue;
      Bytes b = file_bytes(dir.file(n));
      for (const Record& r : testing::framed_records(b))
        if (testing::holds_text(b, r, "XXDG")) {
          b.resize(r.start);
          break;
        }
      out[n] = testing::masked_output(b, dir.path());
    }
    return out;
  }
  bool has(const std::string& name) const { return std::filesystem::exists(dir.file(name)); }
};

std::string tail(const std::string& out) { return out.substr(out.size() > 4000 ? out.size() - 4000 : 0); }

// Refused naming FILE with the error ERROR before the first real step
// began, without the internal-error banner.
void expect_refused_early(const CommandRun& r, const std::string& file, const std::string& error) {
  EXPECT_EQ(r.rc, 1) << tail(r.out);
  const std::string said = testing::unwrapped(testing::refusal(r.out));
  EXPECT_NE(said.find(" %% The file"), std::string::npos) << said;
  EXPECT_NE(said.find("/" + file + "' is damaged"), std::string::npos) << said;
  EXPECT_NE(r.out.find("(" + error + ")"), std::string::npos) << tail(r.out);
  EXPECT_EQ(r.out.find("internal program error"), std::string::npos) << tail(r.out);
  for (const char* step : {"Beginning pass number 1", "Beginning the reads, formulas"})
    EXPECT_EQ(r.out.find(step), std::string::npos) << "refused after the first step began\n" << tail(r.out);
}

// ---- A run of three Euler steps from the Equations file and BCV file of
// a one-step run ("eqs").

const std::string& saving_run() {
  static const std::string t = command_file("save", "johansen", "equations file = eqs ;\nbcv file = eqs ;\n");
  return t;
}
const std::string& reusing_run() {
  static const std::string t = command_file("reuse", "euler", "use equations file eqs ;\nuse bcv file eqs ;\n");
  return t;
}
const std::vector<std::string> kReusedOutputs = {"reuse.sl4", "reuse-basedata.upd"};

// The folder with the saved files of the one-step run made on the Table
// file AXT (the Statement file AXS for the run from them).
std::unique_ptr<Folder> saved(const Bytes& axt, const Bytes& axs) {
  auto f = std::make_unique<Folder>(std::map<std::string, Bytes>{{"novek.axt", axt}},
                                    std::map<std::string, std::string>{{"save.cmf", saving_run()}, {"reuse.cmf", reusing_run()}});
  const CommandRun s = f->run("save.cmf");
  EXPECT_EQ(s.rc, 0) << tail(s.out);
  EXPECT_TRUE(f->has("eqs.eq4") && f->has("eqs.bcv")) << tail(s.out);
  put_bytes(f->dir.file("novek.axs"), axs);
  f->inputs["novek.axs"] = axs;
  return f;
}

// The folder of the saved files of the undamaged one-step run, the Table
// file AXT put in place of the example's for the run from them.
std::unique_ptr<Folder> saved_then(const Bytes& axt) {
  auto f = saved(input("novek.axt"), input("novek.axs"));
  put_bytes(f->dir.file("novek.axt"), axt);
  f->inputs["novek.axt"] = axt;
  return f;
}

// C00025 is read from the parameters (BASEPAR) and marked "y" in CSNU:
// the BCV file carries it. Its mapping marks CSMD and CSMC both made 1
// would have the run read it at its first real step only, which is not
// the plan of this program's translation: the run from the existing BCV
// file is refused at start-up naming the Table file and the first mark.
TEST(RunPlanOfExistingFiles, FirstStepMarksOfACoefficientTheBcvFileCarriesAreRefused) {
  Bytes axt = input("novek.axt");
  ASSERT_EQ(letter_entry(axt, "CSNU", 25), 'y');
  ASSERT_EQ(letter_entry(axt, "CSTP", 25), 'r');
  ASSERT_EQ(int_entry(axt, "CSMD", 25), 0);
  ASSERT_EQ(int_entry(axt, "CSMC", 25), 0);
  set_int_entry(axt, "CSMD", 25, 1);
  set_int_entry(axt, "CSMC", 25, 1);
  const auto f = saved_then(axt);
  const CommandRun r = f->run("reuse.cmf");
  expect_refused_early(r, "novek.axt", "E-Unexpected CSMD");
  const std::string said = testing::unwrapped(testing::refusal(r.out));
  EXPECT_NE(said.find("entry 25 of its table 'CSMD' holds '1', where this program's translation holds '0' ("),
            std::string::npos)
      << said;
  EXPECT_TRUE(f->outputs(kReusedOutputs).empty());
}

// The same coefficient also off the BCV file (CSNU "n"): refused naming
// the Table file and the mark that keeps it off.
TEST(RunPlanOfExistingFiles, KeptValuesOffTheBcvFileAreRefused) {
  Bytes off = input("novek.axt");
  set_int_entry(off, "CSMD", 25, 1);
  set_int_entry(off, "CSMC", 25, 1);
  set_letter_entry(off, "CSNU", 25, 'n');
  const auto f = saved_then(off);
  const CommandRun r = f->run("reuse.cmf");
  expect_refused_early(r, "novek.axt", "E-Unexpected CSNU");
  const std::string said = testing::unwrapped(testing::refusal(r.out));
  EXPECT_NE(said.find("entry 25 of its table 'CSNU' holds 'n', where this program's translation holds 'y' ("),
            std::string::npos)
      << said;
  EXPECT_TRUE(f->outputs(kReusedOutputs).empty());
}

// The steps after the first compute the equations: a description of an
// interpreted submatrix whose sign is no sign is refused at start-up, not
// at step 2.
TEST(RunPlanOfExistingFiles, DescriptionsReadAtTheLaterStepsAreCheckedFirst) {
  Bytes axs = input("novek.axs");
  unsigned char* d = after_marker(axs, "sf", 0, "BEQS");
  ASSERT_NE(d, nullptr);
  ASSERT_EQ(d[4], '+');
  d[4] = '*';
  const auto f = saved(input("novek.axt"), axs);
  const CommandRun r = f->run("reuse.cmf");
  expect_refused_early(r, "novek.axs", "E-Unexpected SIGN");
  EXPECT_TRUE(f->outputs(kReusedOutputs).empty());
}

// The preliminary step of a run from an existing BCV file takes its sets
// from there: the SET and SUBSET statements are read first at step 2. A
// damaged one, or a marker of no kind, is refused at start-up (a marker
// as a field of its own).
TEST(RunPlanOfExistingFiles, SetStatementsReadAtTheLaterStepsAreCheckedFirst) {
  struct Case {
    const char* what;
    std::function<void(Bytes&)> damage;
    const char* error;
  };
  const std::vector<Case> cases = {
      {"the first SET's marker made 'it'", [](Bytes& b) { at_marker(b, "st", 0, "BCBC", 0)[4] = 'i'; },
       "E-Unexpected code"},
      {"the last SUBSET's marker made 'zs'", [](Bytes& b) { at_marker(b, "ss", 32, "BCBC", 0)[4] = 'z'; },
       "E-Unexpected code"},
      {"a READ's marker made no kind", [](Bytes& b) { at_marker(b, "rd", 3, "BCBC", 0)[5] = 0x03; },
       "E-Unexpected IGTYPE"},
      {"the first SET's kind made no letter", [](Bytes& b) { after_marker(b, "st", 0, "BCBC")[24] = 0x01; },
       "E-Unexpected TYPE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes axs = input("novek.axs");
    c.damage(axs);
    const auto f = saved(input("novek.axt"), axs);
    const CommandRun r = f->run("reuse.cmf");
    expect_refused_early(r, "novek.axs", c.error);
    EXPECT_TRUE(f->outputs(kReusedOutputs).empty());
  }
}

// ---- Without the final updates the steps before the last still update:
// a range test of the update whose operator is no operator is refused at
// start-up, not at the first update.
TEST(RunPlanWithoutFinalUpdates, UpdateRangeTestsAreCheckedFirst) {
  Bytes axs = input("novek.axs");
  unsigned char* t = after_marker(axs, "cv", 0, "BUPD");
  ASSERT_NE(t, nullptr);
  t[5] = t[6] = 'x';
  const std::string cmf = command_file("nud", "euler", "NUD = yes ;\n");
  const Folder f({{"novek.axs", axs}}, {{"nud.cmf", cmf}});
  const CommandRun r = f.run("nud.cmf");
  expect_refused_early(r, "novek.axs", "E-Unexpected OP");
  EXPECT_TRUE(f.outputs({"nud.sl4", "nud-basedata.upd"}).empty());
  // The undamaged files run.
  const Folder good({}, {{"nud.cmf", cmf}});
  const CommandRun g = good.run("nud.cmf");
  EXPECT_EQ(g.rc, 0) << tail(g.out);
  EXPECT_TRUE(good.has("nud.sl4")) << tail(g.out);
}

// ---- An equations-only run computes the interpreted submatrices, which
// read coefficients: C00085, which the submatrices of three variables
// read, left out of CSNU and of those variables' lists in CSMV (each entry
// made another coefficient of its list), is refused naming the Table file
// and its CSNU entry before the run computes, and no Equations file is
// left; the undamaged files write it.
std::string equations_only_run() {
  std::string t;
  const std::string euler = file_text(example().file("euler.cmf"));
  for (size_t at = 0; at < euler.size();) {
    size_t end = euler.find('\n', at);
    if (end == std::string::npos) end = euler.size();
    std::string line = euler.substr(at, end - at);
    at = end + 1;
    bool drop = false;
    for (const char* s : {"subtotal ", "updated file ", "method = ", "steps = ", "solution file", "extrapolation accuracy"})
      drop = drop || line.starts_with(s);
    if (drop) continue;
    for (size_t p = line.find("euler"); p != std::string::npos; p = line.find("euler", p + 6)) line.replace(p, 5, "eqonly");
    t += line + "\n";
  }
  return t + "simulation = no ;\nequations file = eqonly ;\n";
}

TEST(RunPlanOfEquationsOnly, CoefficientsOfTheInterpretedSubmatricesAreChecked) {
  Bytes axt = input("novek.axt");
  ASSERT_EQ(letter_entry(axt, "CSNU", 85), 'y');
  set_letter_entry(axt, "CSNU", 85, 'n');
  const size_t nv = 362;
  size_t p = 0, replaced = 0;
  for (size_t v = 1; v <= nv; ++v) {
    const size_t n = static_cast<size_t>(int_entry(axt, "NCSV", v));
    int32_t other = 0;
    for (size_t j = 1; j <= n; ++j)
      if (int_entry(axt, "CSMV", p + j) != 85 && other == 0) other = int_entry(axt, "CSMV", p + j);
    for (size_t j = 1; j <= n; ++j)
      if (int_entry(axt, "CSMV", p + j) == 85) {
        ASSERT_NE(other, 0) << "variable " << v;
        set_int_entry(axt, "CSMV", p + j, other);
        ++replaced;
      }
    p += n;
  }
  ASSERT_EQ(replaced, 3u);
  const std::string cmf = equations_only_run();
  const Folder f({{"novek.axt", axt}}, {{"eqonly.cmf", cmf}});
  const CommandRun r = f.run("eqonly.cmf");
  expect_refused_early(r, "novek.axt", "E-Unexpected CSNU");
  const std::string said = testing::unwrapped(testing::refusal(r.out));
  EXPECT_NE(said.find("entry 85 of its table 'CSNU' holds 'n', where this program's translation holds 'y' ("),
            std::string::npos)
      << said;
  EXPECT_FALSE(f.has("eqonly.eq4"));

  const Folder good({}, {{"eqonly.cmf", cmf}});
  const CommandRun g = good.run("eqonly.cmf");
  EXPECT_EQ(g.rc, 0) << tail(g.out);
  EXPECT_TRUE(good.has("eqonly.eq4")) << tail(g.out);
}

// Without closure statements an equations-only run settles no closure:
// every component is a column of the system, and the Equations file is the
// one the run with the closure writes, its 22,493 entries.
TEST(RunPlanOfEquationsOnly, WithoutAClosureTheWholeSystemIsWritten) {
  const std::string with = equations_only_run();
  const std::string data = file_text(example().file("novek.cmf"));
  const Folder closed({}, {{"eqonly.cmf", with}});
  const Folder open({}, {{"eqonly.cmf", data + "equations file = eqonly ;\n"}});
  for (const Folder* f : {&closed, &open}) {
    const CommandRun r = f->run("eqonly.cmf");
    EXPECT_EQ(r.rc, 0) << tail(r.out);
    EXPECT_EQ(r.out.find("runtime error"), std::string::npos) << tail(r.out);
    EXPECT_NE(testing::unwrapped(r.out).find("total number of nonzero entries is 22493."), std::string::npos)
        << tail(r.out);
  }
  const auto a = closed.outputs({"eqonly.eq4"}), b = open.outputs({"eqonly.eq4"});
  ASSERT_EQ(a.size(), 1u);
  testing::expect_same_files(b, a, "the Equations file without a closure");
}

// ---- Each late record kind damaged on each kind of run: where the run's
// plan has the run read it, refused naming the Statement file before the
// first real step; where it never reads it, no internal error and either
// that refusal or the undamaged files' outputs. (The start-up holds every
// record against the translation on every kind of run, so each is
// refused.)
struct KindOfRun {
  const char* name;
  std::string cmf;            // its Command file, "<name>.cmf"
  bool from_existing;         // after a one-step run that saved "eqs"
  std::vector<std::string> outputs;
  // Which of the late records it reads: the data statements' range tests,
  // the descriptions, the update's range tests, the update after
  // extrapolation.
  bool reads[4];
};

struct LateDamage {
  const char* name;
  bool (*make)(Bytes&);
  const char* error;
};

// The operator of the first range test of PART made "xx".
bool range_operator(Bytes& b, const char* part) {
  unsigned char* t = after_marker(b, "cv", 0, part);
  if (t == nullptr) return false;
  t[5] = t[6] = 'x';
  return true;
}
bool data_range_operator(Bytes& b) { return range_operator(b, "BCBC"); }
bool description_sign(Bytes& b) {
  unsigned char* d = after_marker(b, "sf", 0, "BEQS");
  if (d == nullptr || d[4] != '+') return false;
  d[4] = '*';
  return true;
}
bool update_range_operator(Bytes& b) { return range_operator(b, "BUPD"); }
bool extrapolation_index_count(Bytes& b) {
  unsigned char* w = after_marker(b, "wr", 0, "BUDX");
  if (w == nullptr) return false;
  testing::put_i4(w + 9, 8);
  return true;
}

// The folder of a run of KIND on the Statement file AXS.
std::unique_ptr<Folder> folder_of(const KindOfRun& kind, const Bytes& axs) {
  if (!kind.from_existing) {
    return std::make_unique<Folder>(std::map<std::string, Bytes>{{"novek.axs", axs}},
                                    std::map<std::string, std::string>{{std::string(kind.name) + ".cmf", kind.cmf}});
  }
  auto f = saved(input("novek.axt"), axs);
  put_text(f->dir.file(std::string(kind.name) + ".cmf"), kind.cmf);
  return f;
}

TEST(RunPlanSweep, LateRecordsAreCheckedWhereTheKindOfRunReadsThem) {
  const std::string existing = "use equations file eqs ;\nuse bcv file eqs ;\n";
  const std::vector<KindOfRun> kinds = {
      {"eqonly", equations_only_run(), false, {"eqonly.eq4"}, {true, true, false, false}},
      {"nud", command_file("nud", "euler", "NUD = yes ;\n"), false, {"nud.sl4"}, {true, true, true, false}},
      {"reuse", reusing_run(), true, kReusedOutputs, {true, true, true, true}},
      {"reusej", command_file("reusej", "johansen", existing), true, {"reusej.sl4", "reusej-basedata.upd"},
       {false, false, true, true}},
      {"gragg", command_file("gragg", "gragg", "steps = 2 4 ;\n"), false, {"gragg.sl4", "gragg-basedata.upd"},
       {true, true, true, true}},
  };
  const LateDamage damages[] = {
      {"data range test", data_range_operator, "E-Unexpected OP"},
      {"description", description_sign, "E-Unexpected SIGN"},
      {"update range test", update_range_operator, "E-Unexpected OP"},
      {"update after extrapolation", extrapolation_index_count, "E-Unexpected NARG"},
  };
  for (const KindOfRun& kind : kinds) {
    const std::string cmf = std::string(kind.name) + ".cmf";
    std::map<std::string, Bytes> undamaged;
    {
      const auto f = folder_of(kind, input("novek.axs"));
      const CommandRun r = f->run(cmf);
      ASSERT_EQ(r.rc, 0) << kind.name << "\n" << tail(r.out);
      undamaged = f->outputs(kind.outputs);
      ASSERT_EQ(undamaged.size(), kind.outputs.size()) << kind.name;
    }
    for (size_t d = 0; d < std::size(damages); ++d) {
      SCOPED_TRACE(std::string(kind.name) + ", " + damages[d].name);
      Bytes axs = input("novek.axs");
      ASSERT_TRUE(damages[d].make(axs));
      const auto f = folder_of(kind, axs);
      const CommandRun r = f->run(cmf);
      EXPECT_EQ(r.out.find("internal program error"), std::string::npos) << tail(r.out);
      if (kind.reads[d] || r.rc != 0) {
        expect_refused_early(r, "novek.axs", damages[d].error);
        EXPECT_TRUE(f->outputs(kind.outputs).empty());
      } else {
        testing::expect_same_files(f->outputs(kind.outputs), undamaged, "a record the run never reads");
      }
    }
  }
}

}  // namespace
}  // namespace novek
