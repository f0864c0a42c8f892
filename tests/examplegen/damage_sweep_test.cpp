// Every kind of record of both Auxiliary files damaged, on every kind of run
// of the 3x5 example: Johansen, Gragg with extrapolation (2 and 4 steps),
// Gragg of one pass of 2 steps, data only, equations only, Gragg without
// the updates at its intermediate steps ("NUD = yes"), and a 3-step Euler
// run from the Equations and BCV file a one-step run wrote. A damaged copy
// is either refused before the run computes (exit 1, a " %% " line naming
// the damaged file, no internal-error banner, no output left), or the run
// exits 0 and writes what the undamaged files make it write (the Solution
// file, the updated data, the SLC file, the Equations file, the WRITEs'
// and the DISPLAYs' files), but where the damaged field's meaning may
// change that. In the integer tables, the head and the descriptions of the
// interpreted submatrices, where the sweep knows what each field is, a
// value of another meaning in a field whose meaning the program's own
// translation fixes is refused at start-up (exit 1, the file named as
// damaged, before any file of the run is made), and a value of a field
// nothing reads runs to the undamaged outputs.
//
// The damages are a sample: of each table of the Table file its first,
// middle and last entry; of each kind of record of the Statement file its
// first, middle and last record; the values and the entries spread over
// the kinds of run so that, over all of them, every letter a letter table
// holds is tried at each of the three entries. Besides, on every kind of
// run: the first, middle and last entry of every integer table of the
// Table file (the argument sets among them), with values of their kind,
// every integer of the Statement file's head, and the fields of the
// descriptions of the interpreted submatrices (the first, the middle, the
// last and every 40th description). A value of a field nothing reads runs
// to the undamaged outputs.
//
// And, on every kind of run, a table of fields whose meaning the program's
// own translation fixes (the descriptions' signs, constants, kinds, sets
// and indices, the tables of what the program's routines compute, a table
// renamed or missing, the update after extrapolation's file, the head's
// count of coefficients), each made another: refused at start-up, before
// any file of the run is made, the damaged file named as damaged; and a
// table of values that run to the undamaged outputs, or to outputs that
// differ only where the value's meaning says.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "common/command.h"
#include "common/framedrecords.h"
#include "common/runtext.h"
#include "common/tempdir.h"
#include "examplegen/copyruns.h"
#include "examplegen/fieldmeanings.h"
#include "examplegen/runoutputs.h"

namespace novek {
namespace {

using Bytes = std::vector<unsigned char>;
using Record = testing::FramedRecord;
using testing::file_bytes;
using testing::put_bytes;
using testing::TempDir;

// ---------------------------------------------------------------------------
// The kinds of run.

struct RunKind {
  const char* name;
  const char* cmf;
};

const RunKind kKinds[] = {
    {"Johansen", "johansen.cmf"},          {"GraggExtrapolated", "gragg.cmf"},
    {"GraggTwoSteps", "gragg2.cmf"},       {"DataOnly", "novek.cmf"},
    {"EquationsOnly", "eqonly.cmf"},       {"NoIntermediateUpdates", "nud.cmf"},
    {"FromEquationsAndBcv", "fromeqs.cmf"},
};
constexpr int kKindCount = static_cast<int>(std::size(kKinds));

std::string text_of(const Bytes& b) { return std::string(b.begin(), b.end()); }
Bytes bytes_of(const std::string& t) { return Bytes(t.begin(), t.end()); }

// The folder of the sweep's inputs, made once: the example's (its Gragg
// run of 2 and 4 steps without automatic accuracy), the Command files of
// the kinds of run, and the Equations and BCV file "eqs" of a one-step
// (Johansen) run of the undamaged files.
const TempDir& sweep_folder() {
  static TempDir dir;
  static bool made = false;
  if (made) return dir;
  made = true;
  for (const char* f : testing::kExampleInputs) put_bytes(dir.file(f), testing::example_input(f));
  const std::string johansen = text_of(file_bytes(dir.file("johansen.cmf")));
  const std::string gragg = text_of(file_bytes(dir.file("gragg.cmf")));
  std::string two = gragg;
  const size_t at = two.find("steps = 2 4 ;");
  EXPECT_NE(at, std::string::npos) << gragg;
  if (at != std::string::npos) two.replace(at, 13, "steps = 2 ;");
  put_bytes(dir.file("gragg2.cmf"), bytes_of(two));
  put_bytes(dir.file("nud.cmf"), bytes_of(two + "NUD = yes ;\n"));
  // The equations alone: no updated file, Solution file or subtotals.
  put_bytes(dir.file("eqonly.cmf"),
            bytes_of(testing::edited_command_file(
                johansen, {"updated file", "solution file", "subtotal", "extrapolation accuracy"},
                "simulation = no ;\nequations file = eqonly ;\n")));
  put_bytes(dir.file("onestep.cmf"), bytes_of(johansen + "equations file = eqs ;\nbcv file = eqs ;\n"));
  // Subtotals are not taken with existing Equations and BCV files.
  put_bytes(dir.file("fromeqs.cmf"),
            bytes_of(testing::edited_command_file(text_of(file_bytes(dir.file("euler.cmf"))), {"subtotal"},
                                                  "use equations file eqs ;\nuse bcv file eqs ;\n")));
  TempDir one;
  for (const char* f : testing::kExampleInputs) put_bytes(one.file(f), file_bytes(dir.file(f)));
  put_bytes(one.file("onestep.cmf"), file_bytes(dir.file("onestep.cmf")));
  const testing::CommandRun r = testing::run_in(one.path(), std::string(NOVEK_EXE) + " -cmf onestep.cmf");
  EXPECT_EQ(r.rc, 0) << r.out;
  for (const char* f : {"eqs.eq4", "eqs.bcv"}) put_bytes(dir.file(f), file_bytes(one.file(f)));
  return dir;
}

// The inputs of every run: the files of the sweep's folder.
std::vector<std::string> input_names() {
  std::vector<std::string> n;
  for (const auto& e : std::filesystem::directory_iterator(sweep_folder().path())) n.push_back(e.path().filename());
  std::sort(n.begin(), n.end());
  return n;
}

struct SweepRun {
  int rc = -1;
  std::string out;
  std::string folder;               // where it ran
  testing::RunOutputs outputs;      // the files it left, without the LOG
  std::vector<std::string> left;    // the names of those files
  std::vector<std::string> changed; // inputs it changed
};

// Runs CMF on the sweep's inputs with the file NAME replaced by BYTES
// (none when NAME is empty).
SweepRun run_with(const std::string& cmf, const std::string& name, const Bytes& bytes) {
  const std::vector<std::string> inputs = input_names();
  TempDir dir;
  for (const std::string& f : inputs) put_bytes(dir.file(f), f == name ? bytes : file_bytes(sweep_folder().file(f)));
  SweepRun run;
  const testing::CommandRun r = testing::run_in(dir.path(), std::string(NOVEK_EXE) + " -cmf " + cmf);
  run.rc = r.rc;
  run.out = r.out;
  run.folder = dir.path();
  for (const std::string& f : inputs)
    if (file_bytes(dir.file(f)) != (f == name ? bytes : file_bytes(sweep_folder().file(f)))) run.changed.push_back(f);
  run.outputs = testing::run_outputs(dir, r.out, inputs);
  // The LOG tells what the run did on the way, not what it made.
  run.outputs.lines.erase("LOG");
  for (auto it = run.outputs.lines.begin(); it != run.outputs.lines.end();)
    it = it->first.ends_with(".log") ? run.outputs.lines.erase(it) : std::next(it);
  // A digest of the records before it, the creation times among them: the
  // records themselves are compared.
  for (auto& [n, arrays] : run.outputs.arrays)
    std::erase_if(arrays, [](const testing::OutputArray& a) { return a.header == "XXDG"; });
  for (const auto& [n, _] : run.outputs.arrays) run.left.push_back(n);
  for (const auto& [n, _] : run.outputs.lines) run.left.push_back(n);
  return run;
}

// The undamaged files' run of each kind, made once.
const SweepRun& undamaged(const RunKind& k) {
  static std::map<std::string, SweepRun> runs;
  auto it = runs.find(k.cmf);
  if (it == runs.end()) it = runs.emplace(k.cmf, run_with(k.cmf, "", {})).first;
  return it->second;
}

// ---------------------------------------------------------------------------
// The judgement of one damaged run.

// Lines a run prints once its first real step carries out the model's
// statements, solves or updates: a refusal after one of them comes after the
// run computed. The preliminary pass before them lays out the sets only.
bool computed(const std::string& out) {
  for (const char* s : {"--->  Beginning pass number", "--->  Beginning the reads, formulas", "(Beginning the "})
    if (out.find(s) != std::string::npos) return true;
  return false;
}

std::string tail_of(const std::string& out) { return out.substr(out.size() > 2500 ? out.size() - 2500 : 0); }

// The damages whose runs still fault, each with its fault: the checks of
// the two files that are still to be made. A damage listed here that no
// longer faults so fails the sweep until it is taken off the list.
struct OpenFault {
  const char* what;
  const char* kind;
};
// None at present.
const std::vector<OpenFault> kOpenFaults;

bool open_fault(const std::string& what, const std::string& kind) {
  for (const OpenFault& f : kOpenFaults)
    if (what == f.what && kind == f.kind) return true;
  return false;
}

// What went wrong with the runs of one sweep, by kind of fault, for the
// summary line; the open faults met apart.
struct Tally {
  int runs = 0, refused = 0, same = 0, allowed = 0;
  std::map<std::string, std::vector<std::string>> faults;
  std::set<std::string> ran, open;
  void fault(const std::string& kind, const std::string& what, const std::string& detail) {
    if (open_fault(what, kind)) {
      open.insert(what + ": " + kind);
      return;
    }
    faults[kind].push_back(what);
    ADD_FAILURE() << what << ": " << kind << "\n" << detail;
  }
  // Every open fault of a damage this sweep ran is still met.
  void expect_open_faults_met() const {
    for (const OpenFault& f : kOpenFaults)
      if (ran.count(f.what) && !open.count(std::string(f.what) + ": " + f.kind))
        ADD_FAILURE() << f.what << " no longer gives " << f.kind << ": take it off the open faults";
  }
  std::string shown() const {
    std::string t = std::to_string(runs) + " runs: " + std::to_string(refused) + " refused, " +
                    std::to_string(same) + " exit 0 with the undamaged outputs, " + std::to_string(allowed) +
                    " differing only where the field's meaning allows";
    for (const auto& [k, v] : faults) t += "; " + std::to_string(v.size()) + " " + k;
    if (!open.empty()) t += "; " + std::to_string(open.size()) + " open faults as listed";
    return t;
  }
};

// The faults of RUN, as a run refused at start-up by the comparison with
// the program's own translation for a damage of FILE, one a line: exit
// code 1, the damaged file named as damaged (and not the other), no
// banner, nothing computed, no file of the run made or left, no input
// changed.
std::vector<std::string> start_up_faults(const SweepRun& run, const std::string& file) {
  std::vector<std::string> faults;
  const std::string said = testing::unwrapped(testing::refusal(run.out));
  const std::string other = file == "novek.axs" ? "novek.axt" : "novek.axs";
  if (run.rc != 1) faults.push_back("exit code " + std::to_string(run.rc));
  if (said.find(" %% The file '" + run.folder + "/" + file + "' is damaged:") == std::string::npos)
    faults.push_back("no line saying the file is damaged");
  if (said.find(other + "'") != std::string::npos) faults.push_back("the refusal names " + other);
  for (const char* banner : {"internal program error", "SERIOUS PROBLEM", "STRUCTURALLY singular",
                             "Environment not ok", "Sanitizer", "runtime error"})
    if (run.out.find(banner) != std::string::npos) faults.push_back(std::string("'") + banner + "'");
  if (computed(run.out) || run.out.find("Beginning the preliminary pass") != std::string::npos)
    faults.push_back("refused after the start-up");
  // Files made once the Auxiliary files are open, but for the LOG.
  const std::string made = "(Opened new file '";
  for (size_t at = run.out.find(made, run.out.find("novek.axt'.)")); at != std::string::npos;
       at = run.out.find(made, at + 1)) {
    const size_t from = at + made.size(), to = run.out.find("'.)", from);
    const std::string name = run.out.substr(from, to == std::string::npos ? std::string::npos : to - from);
    if (!name.ends_with(".log")) faults.push_back("made " + name + " before the refusal");
  }
  for (const std::string& n : run.left) faults.push_back("left " + n);
  for (const std::string& n : run.changed) faults.push_back("changed " + n);
  return faults;
}

// What a damage must do: be refused before the run computes or run to the
// outputs its meaning allows (EITHER); run to them (RUNS: a value nothing
// reads, or one of the meaning of the translation's value); or be refused
// at start-up by the comparison with the translation (REFUSED: a value of
// another meaning in a field whose meaning the translation fixes).
enum class Expect { either, runs, refused };

// A damaged copy of FILE (one of the Auxiliary files), its FIELD by the
// names of the table of meanings, shown as WHAT.
struct Damaged {
  std::string what;
  std::string field;
  Bytes bytes;
  Expect expect = Expect::either;
};

void judge(const RunKind& k, const std::string& file, const Damaged& d, Tally& tally) {
  const SweepRun& good = undamaged(k);
  const SweepRun run = run_with(k.cmf, file, d.bytes);
  const std::string what = std::string(k.name) + ", " + file + " " + d.what;
  ++tally.runs;
  tally.ran.insert(what);
  if (d.expect == Expect::refused) {
    const std::vector<std::string> faults = start_up_faults(run, file);
    if (faults.empty()) ++tally.refused;
    else tally.fault("not refused at start-up as damaged", what, testing::first_lines(faults, 12) + tail_of(run.out));
    return;
  }
  if (run.out.find("Sanitizer") != std::string::npos || run.out.find("runtime error") != std::string::npos)
    tally.fault("sanitizer reports", what, tail_of(run.out));
  if (!run.changed.empty()) tally.fault("inputs changed", what, run.changed.front());
  if (run.out.find("internal program error") != std::string::npos) {
    tally.fault("under the internal-error banner", what, tail_of(run.out));
    return;
  }
  if (run.rc == 0) {
    const std::vector<testing::OutputDifference> diff = testing::output_differences(good.outputs, run.outputs);
    if (diff.empty()) {
      ++tally.same;
      return;
    }
    const std::vector<std::string> left = testing::unexplained(file, d.field, diff);
    if (left.empty()) {
      ++tally.allowed;
      return;
    }
    tally.fault("exit 0 with other outputs", what, testing::first_lines(left, 12));
    return;
  }
  ++tally.refused;
  if (d.expect == Expect::runs) tally.fault("refusals of a value that must run", what, tail_of(run.out));
  if (run.rc != 1) {
    tally.fault("other exit codes", what, std::to_string(run.rc) + "\n" + tail_of(run.out));
    return;
  }
  if (testing::refusal(run.out).find(file + "'") == std::string::npos)
    tally.fault("refusals not naming the damaged file", what, tail_of(run.out));
  else if (computed(run.out))
    tally.fault("refusals after the run computed", what, tail_of(run.out));
  if (!run.left.empty()) tally.fault("refusals leaving outputs", what, run.left.front());
}

// ---------------------------------------------------------------------------
// The Table file: its tables, each under a header; entries from 1.

struct Table {
  std::string tag;
  bool chars = false;          // "1C" strings, else "2I" integers
  size_t width = 4;            // of an entry, in bytes
  std::vector<size_t> at;      // the first byte of each entry
};

std::vector<Table> tables_of(const Bytes& b) {
  const auto rs = testing::framed_records(b);
  std::vector<Table> out;
  for (size_t k = 0; k + 1 < rs.size(); ++k) {
    if (rs[k].length != 4 || rs[k + 1].length < 88) continue;
    Table t;
    t.tag.assign(b.begin() + long(rs[k].at), b.begin() + long(rs[k].at + 4));
    const size_t second = rs[k + 1].at;
    t.chars = std::memcmp(&b[second + 4], "1C", 2) == 0;
    if (t.chars) t.width = rs[k + 1].length >= 92 ? static_cast<size_t>(testing::i4(&b[second + 88])) : 1;
    const size_t prefix = t.chars ? 16 : 32;
    for (size_t j = k + 2; j < rs.size() && rs[j].length != 4; ++j)
      for (size_t e = rs[j].at + prefix; t.width > 0 && e + t.width <= rs[j].at + rs[j].length; e += t.width)
        t.at.push_back(e);
    if (!t.at.empty()) out.push_back(t);
  }
  return out;
}

// The values an entry of table T is given. A letter table (entries of up
// to three bytes): every value the table holds, then "Z", "y", "n" and the
// bytes 0x01, 0x80 and 0xFF in the entry's first byte. Other strings (names,
// headers, labels): in lower case, its first letter another, a byte no
// letter in its middle, all blanks. Integers: 0, -1, the largest, one more.
struct Value {
  std::string shown;
  std::function<void(unsigned char*, size_t width)> put;
  bool held = false;  // a value the table holds
};

std::vector<Value> values_of(const Bytes& b, const Table& t) {
  std::vector<Value> v;
  auto text = [](const std::string& s) {
    return [s](unsigned char* p, size_t w) {
      std::string x = s;
      x.resize(w, ' ');
      std::memcpy(p, x.data(), w);
    };
  };
  auto first_byte = [](unsigned char c) { return [c](unsigned char* p, size_t) { p[0] = c; }; };
  if (t.chars && t.width <= 3) {
    std::set<std::string> held;
    for (const size_t at : t.at) held.insert(std::string(b.begin() + long(at), b.begin() + long(at + t.width)));
    for (const std::string& h : held) v.push_back({"'" + h + "'", text(h), true});
    for (const char* s : {"Z", "y", "n"})
      if (!held.count(std::string(s) + std::string(t.width - 1, ' '))) v.push_back({std::string("'") + s + "'", text(s)});
    v.push_back({"0x01 first", first_byte(0x01)});
    v.push_back({"0x80 first", first_byte(0x80)});
    v.push_back({"0xFF first", first_byte(0xFF)});
  } else if (t.chars) {
    v.push_back({"in lower case", [](unsigned char* p, size_t w) {
                   for (size_t k = 0; k < w; ++k) p[k] = static_cast<unsigned char>(std::tolower(p[k]));
                 }});
    v.push_back({"another first letter", [](unsigned char* p, size_t) { p[0] = p[0] == 'Q' ? 'R' : 'Q'; }});
    v.push_back({"0x80 in the middle", [](unsigned char* p, size_t w) { p[w / 2] = 0x80; }});
    v.push_back({"blank", [](unsigned char* p, size_t w) { std::memset(p, ' ', w); }});
  } else {
    auto integer = [](int32_t x) { return [x](unsigned char* p, size_t) { testing::put_i4(p, x); }; };
    v.push_back({"0", integer(0)});
    v.push_back({"-1", integer(-1)});
    v.push_back({"2147483647", integer(2147483647)});
    v.push_back({"one more", [](unsigned char* p, size_t) { testing::put_i4(p, testing::i4(p) + 1); }});
  }
  return v;
}

// The damages of the Table file for the kind of run KIND (0 first): of table
// T (the tables' number, 0 first, in file order) the pairs (entry, value)
// numbered q with (q + T) % kinds == KIND, where q runs over the three
// entries for every value the table holds and, once each, over the other
// values at an entry that moves with the value; so over all kinds every
// pair of the first is tried.
std::vector<Damaged> table_damages(const Bytes& good, int kind) {
  std::vector<Damaged> out;
  const std::vector<Table> tables = tables_of(good);
  for (size_t t = 0; t < tables.size(); ++t) {
    const Table& tab = tables[t];
    const std::vector<Value> vals = values_of(good, tab);
    const size_t n = tab.at.size();
    const size_t entries[3] = {1, (n + 1) / 2, n};
    const char* names[3] = {"first", "middle", "last"};
    struct Pair {
      size_t entry;  // 0, 1, 2
      size_t value;
    };
    std::vector<Pair> pairs;
    for (size_t v = 0; v < vals.size(); ++v) {
      if (vals[v].held)
        for (size_t e = 0; e < 3; ++e) pairs.push_back({e, v});
      else
        pairs.push_back({(v + t) % 3, v});
    }
    for (size_t q = 0; q < pairs.size(); ++q) {
      if (static_cast<int>((q + t) % kKindCount) != kind) continue;
      const size_t entry = entries[pairs[q].entry];
      Bytes b = good;
      vals[pairs[q].value].put(&b[tab.at[entry - 1]], tab.width);
      if (b == good) continue;
      out.push_back({"'" + tab.tag + "' entry " + std::to_string(entry) + " (" + names[pairs[q].entry] + ") made " +
                         vals[pairs[q].value].shown,
                     tab.tag, b});
    }
  }
  return out;
}

// The integer tables of the Table file on every kind of run: of each its
// first, middle and last entry, each given by the kind of run one of seven
// values, so that over the kinds every value is tried at each entry: 0,
// -1, one more, one less, the largest, the value of another entry of the
// table (another real thing of its kind: a set, a coefficient, a file, a
// count, a position) and, in the tables of argument sets, another set of
// the same size (else the table's count of entries).
const std::set<std::string> kSetTables = {"CSTN", "VSTN", "ESTN", "SSLS", "SSBS"};
const std::set<std::string> kNotFixedByTheTranslation = {"SZUB", "CSDM", "VCDM", "ELAD", "UCWS", "VCWS", "NUCS"};
const std::set<std::string> kZeroOrNot = {"CSPS", "CSDI", "DWKP"};
// A set number, where every value below 1 means no set.
const std::set<std::string> kSetOrNone = {"CSMD", "CSMC"};

// The sizes of the sets as the Table file B bounds them, set 1 first.
std::vector<int32_t> set_sizes(const Bytes& b) {
  std::vector<int32_t> sizes;
  for (const Table& t : tables_of(b))
    if (t.tag == "SZUB")
      for (const size_t at : t.at) sizes.push_back(testing::i4(&b[at]));
  return sizes;
}

// Another set than set WAS (from 1, one of SIZES): the first of its size,
// else the next set; SHOWN says which.
int32_t another_set(int32_t was, const std::vector<int32_t>& sizes, std::string& shown) {
  const auto n = static_cast<int32_t>(sizes.size());
  for (int32_t s = 1; s <= n && was >= 1 && was <= n; ++s)
    if (s != was && sizes[static_cast<size_t>(s - 1)] == sizes[static_cast<size_t>(was - 1)]) {
      shown = " (another set of its size)";
      return s;
    }
  shown = " (another set)";
  return n > 0 ? (std::max(was, 1) % n) + 1 : was + 1;
}

std::vector<Damaged> integer_damages(const Bytes& good, int kind) {
  std::vector<Damaged> out;
  const std::vector<Table> tables = tables_of(good);
  const std::vector<int32_t> sizes = set_sizes(good);
  const char* names[3] = {"first", "middle", "last"};
  for (const Table& tab : tables) {
    if (tab.chars) continue;
    const size_t n = tab.at.size();
    const size_t entries[3] = {1, (n + 1) / 2, n};
    for (size_t e = 0; e < 3; ++e) {
      const size_t entry = entries[e];
      const int32_t was = testing::i4(&good[tab.at[entry - 1]]);
      int32_t to = 0;
      std::string shown;
      switch ((static_cast<size_t>(kind) + 3 * e) % 7) {
        case 0: to = 0; break;
        case 1: to = -1; break;
        case 2: to = was + 1; shown = " (one more)"; break;
        case 3: to = was - 1; shown = " (one less)"; break;
        case 4: to = 2147483647; break;
        case 5: {
          // The next entry that holds another value.
          to = was;
          for (size_t k = 1; k < n && to == was; ++k) to = testing::i4(&good[tab.at[(entry - 1 + k) % n]]);
          shown = " (another entry's)";
          break;
        }
        default:
          if (kSetTables.count(tab.tag) && was >= 1 && static_cast<size_t>(was) <= sizes.size()) {
            to = another_set(was, sizes, shown);
          } else {
            to = static_cast<int32_t>(n);
            shown = " (the count of entries)";
          }
      }
      if (to == was) continue;
      Bytes b = good;
      testing::put_i4(&b[tab.at[entry - 1]], to);
      // Refused at start-up, but in the tables the data's sets size or
      // nothing reads, the count of the SLC file's coefficients (the
      // translation's choice) and, where only whether an entry is 0 is
      // read, another value of the same, where every value below 1 means
      // no set, another such value.
      Expect expect = kNotFixedByTheTranslation.count(tab.tag) ? Expect::either : Expect::refused;
      if (kZeroOrNot.count(tab.tag) && (was == 0) == (to == 0)) expect = Expect::either;
      if (kSetOrNone.count(tab.tag) && (was < 1 ? to < 1 : to == was)) expect = Expect::either;
      out.push_back({"'" + tab.tag + "' entry " + std::to_string(entry) + " (" + names[e] + ") made " +
                         std::to_string(to) + shown,
                     tab.tag, b, expect});
    }
  }
  return out;
}

// ---------------------------------------------------------------------------
// The Statement file: its records told by the records before them. The
// parts of the file begin at records of a 4-character tag alone; in a part
// a marker record of four blanks and a code (and a statement number) comes
// before the records of a statement.

struct StatementRecord {
  size_t index;      // in the file's records
  std::string kind;  // part, code and the record's place after its marker
  std::string code;  // the marker's code ("" before any)
  size_t rank = 0;   // 0 the marker itself, 1 the record after it, ...
};

std::vector<StatementRecord> statement_records(const Bytes& b, const std::vector<Record>& rs) {
  std::vector<StatementRecord> out;
  std::string part = "start", code;
  size_t rank = 0;
  for (size_t k = 0; k < rs.size(); ++k) {
    const Record& r = rs[k];
    const std::string head(b.begin() + long(r.at), b.begin() + long(r.at + std::min<size_t>(r.length, 6)));
    if (r.length == 4 && head != "    ") {
      part = head;
      code.clear();
      rank = 0;
      out.push_back({k, part + " tag", "", 0});
      continue;
    }
    if ((r.length == 6 || r.length == 10) && head.compare(0, 4, "    ") == 0 && std::isalpha(b[r.at + 4]) &&
        std::isalpha(b[r.at + 5])) {
      code = head.substr(4, 2);
      rank = 0;
      out.push_back({k, part + " " + code + " marker", code, 0});
      continue;
    }
    ++rank;
    std::string kind = part + " " + (code.empty() ? head.substr(0, 2) : code) + " record " + std::to_string(rank);
    // A description of an interpreted submatrix by its kind of term.
    if (code == "sf" && r.length > 7 && std::isalpha(b[r.at + 5]) && std::isalpha(b[r.at + 6]))
      kind += " " + std::string(b.begin() + long(r.at + 5), b.begin() + long(r.at + 7));
    out.push_back({k, kind, code, rank});
  }
  return out;
}

// The fields of a data statement's main record (the record after the
// marker of a READ, WRITE or DISPLAY): offset, width and kind of each; the
// offsets after the argument sets move with their count.
struct Field {
  const char* name;
  size_t from;  // from the end of the argument sets (13 + 4 per set), or from 0 for the first five
  size_t width;
  char kind;    // 'l' a letter, 'i' an integer, 't' text
  bool after_sets;
};

const Field kMainFields[] = {
    {"ACTP", 4, 1, 'l', false},    {"CSNO", 5, 4, 'i', false},    {"NARG", 9, 4, 'i', false},
    {"ARGSET", 13, 4, 'i', false}, {"FLNO", 0, 4, 'i', true},     {"NWFLNO", 4, 4, 'i', true},
    {"FLFORM", 8, 1, 'l', true},   {"HEADER", 9, 4, 't', true},   {"NWHEAD", 13, 4, 't', true},
    {"LNLEN", 17, 4, 'i', true},   {"CSTP", 21, 1, 'l', true},    {"CSOW", 22, 4, 'i', true},
    {"CSWKST", 26, 4, 'i', true},  {"CNAME", 30, 12, 't', true},  {"UPDMOD", 42, 4, 'i', true},
    {"INITLT", 46, 1, 'l', true},  {"TXOO", 47, 3, 't', true},    {"TXSEP", 50, 1, 'l', true},
    {"READNO", 51, 4, 'i', true},  {"CSUPD", 55, 1, 'l', true},   {"UCPOS", 56, 4, 'i', true},
    {"DSTEXT", 60, 8, 't', true},
};

// Letters a one-byte field is given: those the readers take for some
// field, others, and bytes that are no letters.
const unsigned char kLetters[] = {' ', 'Z', 'y', 'n', 'c', 'g', 't', 'S', 'h', 'f', 'r', 'i', 's', 'z',
                                  0x00, 0x01, 0x03, 0x7F, 0x80, 0xFF};

// A damage of WIDTH bytes at P of kind KIND, the N-th of its kind.
std::string damage_field(unsigned char* p, size_t width, char kind, size_t n) {
  char shown[64];
  if (kind == 'l') {
    const unsigned char c = kLetters[n % std::size(kLetters)];
    p[0] = c;
    if (c >= 0x20 && c < 0x7F)
      std::snprintf(shown, sizeof shown, "'%c'", c);
    else
      std::snprintf(shown, sizeof shown, "0x%02X", c);
    return shown;
  }
  if (kind == 'i') {
    const int32_t was = testing::i4(p);
    const int32_t to[] = {0, -1, 2147483647, was + 1, was - 1};
    const int32_t v = to[n % std::size(to)];
    testing::put_i4(p, v);
    return std::to_string(v);
  }
  switch (n % 3) {
    case 0: p[0] = p[0] == 'Q' ? 'R' : 'Q'; return "its first byte another letter";
    case 1: p[width / 2] = 0x80; return "0x80 in its middle";
    default: std::memset(p, ' ', width); return "blank";
  }
}

// The name of the field at OFFSET of a record of kind SR in the table of
// meanings: a data statement's fields by the statement's code, the long
// name of a WRITE.
std::string meaning_name(const StatementRecord& sr, const std::string& field, size_t offset) {
  if ((sr.code == "wr" || sr.code == "wm") && sr.rank == 2) return sr.code + " long name";
  // The origin of an array of the update after extrapolation.
  if (sr.kind.rfind("BUDX ", 0) == 0 && field == "INITLT") return "BUDX wr INITLT";
  // A value of the head's records, by its record and its place in it
  // ("BPNF F1 value 5", the fifth integer after the record's code).
  if (sr.code.empty() && field == "record" && offset >= 4) {
    const size_t space = sr.kind.find(' ', sr.kind.find(' ') + 1);
    return sr.kind.substr(0, space) + " value " + std::to_string((offset - 4) / 4 + 1);
  }
  return sr.code + " " + field;
}

// The damages of the Statement file for the kind of run KIND, of the kinds
// of record numbered PART modulo PARTS (0 first, in file order): of every
// kind of record one of its first, middle and last records (moving with
// the kind of run); in a data statement's main record a third of its
// fields (another third for the next kind of run), each given a value of
// its own kind; in any other record two bytes, with a letter, a byte no
// letter or an integer there.
std::vector<Damaged> statement_damages(const Bytes& good, int kind, size_t part, size_t parts) {
  const auto rs = testing::framed_records(good);
  const std::vector<StatementRecord> all = statement_records(good, rs);
  std::map<std::string, std::vector<const StatementRecord*>> by_kind;
  std::vector<std::string> order;
  for (const StatementRecord& s : all) {
    if (!by_kind.count(s.kind)) order.push_back(s.kind);
    by_kind[s.kind].push_back(&s);
  }
  std::vector<Damaged> out;
  for (size_t kk = 0; kk < order.size(); ++kk) {
    if (kk % parts != part) continue;
    const auto& list = by_kind[order[kk]];
    const size_t pick = (kk + static_cast<size_t>(kind)) % 3;
    const size_t n = list.size();
    const StatementRecord& sr = *list[pick == 0 ? 0 : pick == 1 ? (n - 1) / 2 : n - 1];
    const Record& r = rs[sr.index];
    const std::string where = "record " + std::to_string(sr.index) + " (" + sr.kind + ")";
    const bool main = sr.rank == 1 && (sr.code == "rd" || sr.code == "wr" || sr.code == "ds") && r.length >= 13;
    if (main) {
      const size_t base = 13 + 4 * static_cast<size_t>(std::max(0, testing::i4(&good[r.at + 9])));
      for (size_t f = 0; f < std::size(kMainFields); ++f) {
        if ((f + kk + static_cast<size_t>(kind)) % 3 != 0) continue;
        const Field& fd = kMainFields[f];
        const size_t at = (fd.after_sets ? base : 0) + fd.from;
        if (at + fd.width > r.length) continue;
        if (std::string(fd.name) == "ARGSET" && base == 13) continue;
        Bytes b = good;
        const std::string shown = damage_field(&b[r.at + at], fd.width, fd.kind, kk * 7 + f + kind * 3);
        if (b == good) continue;
        out.push_back({where + " " + fd.name + " made " + shown, meaning_name(sr, fd.name, at), b});
      }
      continue;
    }
    if (r.length == 0) continue;
    for (size_t j = 0; j < 2; ++j) {
      // Offsets spread over the record: its code or tag, then its data.
      const size_t span = r.length > 4 ? r.length - 4 : r.length;
      const size_t offset = r.length > 4 ? 4 + (kk * 5 + static_cast<size_t>(kind) * 3 + j * (span / 2 + 1)) % span
                                         : (kk + j) % r.length;
      Bytes b = good;
      const size_t n = kk + static_cast<size_t>(kind) * 2 + j;
      std::string shown;
      if (n % 3 == 2 && offset + 4 <= r.length) {
        const size_t aligned = offset - offset % 4;
        shown = damage_field(&b[r.at + aligned], 4, 'i', n / 3);
        shown = "the integer at " + std::to_string(aligned) + " made " + shown;
        if (b == good) continue;
        out.push_back({where + " " + shown, meaning_name(sr, "record", aligned), b});
        continue;
      }
      shown = damage_field(&b[r.at + offset], 1, 'l', n);
      if (b == good) continue;
      out.push_back({where + " byte " + std::to_string(offset) + " made " + shown,
                     meaning_name(sr, "record", offset), b});
    }
  }
  return out;
}

// The values of the head's records that nothing reads, by the record's
// key, from 1 (B1's b2 to b8, b10 and b12 to b14, all of B2 and E1, F1's
// f6, f14 and f15, F3's h5); and those the translation does not fix: B1's
// b1 (the size of the subset-map store, which follows the sizes of the
// data's sets) and F1's f17 (whether the extra statements are carried
// out, the translation's choice).
const std::map<std::string, std::vector<int>> kUnreadHeadValues = {
    {"B1  ", {2, 3, 4, 5, 6, 7, 8, 10, 12, 13, 14}},
    {"B2  ", {1, 2, 3, 4, 5}},
    {"E1  ", {1, 2, 3, 4, 5, 6, 7, 8}},
    {"F1  ", {6, 14, 15}},
    {"F3  ", {5}}};
const std::map<std::string, std::vector<int>> kHeadValuesNotFixed = {{"B1  ", {1}}, {"F1  ", {17}}};

bool listed(const std::map<std::string, std::vector<int>>& values, const std::string& key, int k) {
  const auto it = values.find(key);
  return it != values.end() && std::find(it->second.begin(), it->second.end(), k) != it->second.end();
}

// The head of the Statement file on every kind of run: every integer of
// its records before the element names ("BFE "), the version, the counts
// and the capabilities, given by the kind of run one of 0, one more, one
// less and -1, so that over the kinds each integer takes each of them (the
// texts of the head, its title and creation text, are left alone). A value
// nothing reads runs to the undamaged outputs; one the translation fixes
// is refused at start-up.
std::vector<Damaged> head_damages(const Bytes& good, int kind) {
  std::vector<Damaged> out;
  std::string part;
  size_t n = 0;
  for (const Record& r : testing::framed_records(good)) {
    const std::string key(good.begin() + long(r.at), good.begin() + long(r.at + std::min<size_t>(r.length, 4)));
    if (r.length == 4) {
      if (key == "BFE ") break;
      part = key;
      continue;
    }
    if (key == "F4  " || key == "F5  ") continue;
    for (size_t at = 4; at + 4 <= r.length; at += 4, ++n) {
      const int32_t was = testing::i4(&good[r.at + at]);
      const int32_t values[] = {0, was + 1, was - 1, -1};
      const int32_t to = values[(n + static_cast<size_t>(kind)) % std::size(values)];
      if (to == was) continue;
      Bytes b = good;
      testing::put_i4(&b[r.at + at], to);
      const int k = static_cast<int>((at - 4) / 4 + 1);
      const std::string field = part + " " + key.substr(0, 2) + " value " + std::to_string(k);
      const Expect expect = listed(kUnreadHeadValues, key, k)     ? Expect::runs
                            : listed(kHeadValuesNotFixed, key, k) ? Expect::either
                                                                  : Expect::refused;
      out.push_back({"'" + field + "' made " + std::to_string(to), field, b, expect});
    }
  }
  return out;
}

// ---------------------------------------------------------------------------
// The descriptions of the interpreted submatrices: the records after the
// "    sf" markers that follow "BEQS" (where the update streams begin, an
// "sf" record is a file's, of a few bytes). A description: its key (4
// bytes), sign, kind ("cf" a coefficient's values, else a constant), the
// constant's length and text (20), 20 characters nothing reads, the counts
// of row and inner indices and their sum, the indices' sets, an integer
// nothing reads, the variable's name (15), the count of the variable's
// arguments, their indices and sets, and the same of the coefficient's.

struct Description {
  size_t at = 0, length = 0;  // its data in the file
  size_t nall = 0, nv = 0, nc = 0;
  // The offsets of its fields that follow the index sets.
  size_t unread = 0, name = 0, nv_at = 0, vref = 0, vset = 0, nc_at = 0, cref = 0, cset = 0;
};

// Whether the description P is of the kind KIND.
bool of_kind(const unsigned char* p, const char* kind) { return std::memcmp(p + 5, kind, 2) == 0; }

std::vector<Description> descriptions_of(const Bytes& b) {
  const auto rs = testing::framed_records(b);
  size_t k = 0;
  while (k < rs.size() && !testing::holds_text(b, rs[k], "BEQS")) ++k;
  std::vector<Description> out;
  const auto count = [&](const Description& d, size_t at) {
    return at + 4 <= d.length ? static_cast<size_t>(std::max(0, testing::i4(&b[d.at + at]))) : 0;
  };
  for (++k; k + 1 < rs.size(); k += 2) {
    if (!testing::holds_text(b, rs[k], "    sf") || rs[k + 1].length < 63) break;
    Description d;
    d.at = rs[k + 1].at;
    d.length = rs[k + 1].length;
    d.nall = count(d, 59);
    d.unread = 63 + 4 * d.nall;
    d.name = d.unread + 4;
    d.nv_at = d.name + 15;
    d.nv = count(d, d.nv_at);
    d.vref = d.nv_at + 4;
    d.vset = d.vref + 4 * d.nv;
    d.nc_at = d.vset + 4 * d.nv;
    d.nc = count(d, d.nc_at);
    d.cref = d.nc_at + 4;
    d.cset = d.cref + 4 * d.nc;
    EXPECT_EQ(d.cset + 4 * d.nc, d.length) << "description " << out.size() + 1;
    if (d.cset + 4 * d.nc != d.length) break;
    out.push_back(d);
  }
  return out;
}

// The fields of a description that the sweep damages, each in one way:
// the sign the other; the kind the other of "cn" and "cf", or two letters
// at random (from a fixed seed); the constant's length one more and its
// text another number (its first digit the next, "1.0" made "2.0"; "2.0"
// in a coefficient's blank text); the 20 characters and the integer
// nothing reads (which must run to the undamaged outputs); a count of
// indices one more; the first row and inner index over another set, or
// another of its size; the variable's name another variable's; the counts
// of its and the coefficient's arguments one more, their first index
// another index and their first set another set of its size.
enum class DescriptionField {
  sign, kind, kind_at_random, text_length, text, unread_text, rows, inners, row_set, row_set_of_its_size,
  inner_set, unread_integer, name, variable_count, variable_index, variable_set, coefficient_count,
  coefficient_index, coefficient_set, count
};

const char* const kDescriptionFields[] = {
    "SIGN", "KIND", "KIND", "TEXTLEN", "TEXT", "UNUSED1", "N1", "N2", "SETS", "SETS",
    "SETS", "UNUSED2", "VARNAME", "NV", "VREF", "VSET", "NC", "CREF", "CSET"};
static_assert(std::size(kDescriptionFields) == static_cast<size_t>(DescriptionField::count));

// Description D of the file B with its field F damaged; the damage shown,
// or "" where the description has no such field.
std::string damage_description(Bytes& b, const Description& d, DescriptionField f, size_t seed,
                               const std::vector<int32_t>& sizes, const std::string& other_name) {
  unsigned char* p = &b[d.at];
  const bool coefficient = std::memcmp(p + 5, "cf", 2) == 0;
  const size_t n1 = static_cast<size_t>(std::max(0, testing::i4(p + 51)));
  const auto set_to_another = [&](size_t at, bool of_its_size) -> std::string {
    const int32_t was = testing::i4(p + at);
    std::string shown;
    const int32_t to = of_its_size ? another_set(was, sizes, shown)
                                   : was % static_cast<int32_t>(std::max<size_t>(sizes.size(), 1)) + 1;
    if (to == was) return "";
    testing::put_i4(p + at, to);
    return std::to_string(was) + " made " + std::to_string(to) + shown;
  };
  const auto one_more = [&](size_t at) {
    testing::put_i4(p + at, testing::i4(p + at) + 1);
    return "one more";
  };
  const auto another_index = [&](size_t at) {
    const int32_t was = testing::i4(p + at);
    const int32_t to = was == 1 ? 2 : 1;
    testing::put_i4(p + at, to);
    return std::to_string(was) + " made " + std::to_string(to);
  };
  switch (f) {
    case DescriptionField::sign:
      p[4] = p[4] == '+' ? '-' : '+';
      return std::string("made '") + char(p[4]) + "'";
    case DescriptionField::kind:
      std::memcpy(p + 5, coefficient ? "cn" : "cf", 2);
      return coefficient ? "'cf' made 'cn'" : "made 'cf'";
    case DescriptionField::kind_at_random: {
      std::mt19937 random(static_cast<uint32_t>(9901 + seed));
      p[5] = static_cast<unsigned char>('a' + random() % 26);
      p[6] = static_cast<unsigned char>('a' + random() % 26);
      return "made '" + std::string(p + 5, p + 7) + "'";
    }
    case DescriptionField::text_length: return one_more(7);
    case DescriptionField::text:
      if (coefficient) {
        std::memcpy(p + 11, "2.0", 3);
        return "made '2.0'";
      }
      if (p[11] < '0' || p[11] > '9') return "";
      p[11] = p[11] == '9' ? '0' : static_cast<unsigned char>(p[11] + 1);
      return "made '" + std::string(p + 11, p + 14) + "'";
    case DescriptionField::unread_text: std::memcpy(p + 31, "never read by a run ", 20); return "made a text";
    case DescriptionField::rows: return one_more(51);
    case DescriptionField::inners: return one_more(55);
    case DescriptionField::row_set: return n1 > 0 ? set_to_another(63, false) : "";
    case DescriptionField::row_set_of_its_size: return n1 > 0 ? set_to_another(63, true) : "";
    case DescriptionField::inner_set: return d.nall > n1 ? set_to_another(63 + 4 * n1, true) : "";
    case DescriptionField::unread_integer: testing::put_i4(p + d.unread, 12345); return "made 12345";
    case DescriptionField::name:
      std::memcpy(p + d.name, other_name.data(), 15);
      return "made '" + other_name.substr(0, other_name.find(' ')) + "'";
    case DescriptionField::variable_count: return one_more(d.nv_at);
    case DescriptionField::variable_index: return d.nv > 0 ? another_index(d.vref) : "";
    case DescriptionField::variable_set: return d.nv > 0 ? set_to_another(d.vset, true) : "";
    case DescriptionField::coefficient_count: return one_more(d.nc_at);
    case DescriptionField::coefficient_index: return d.nc > 0 ? another_index(d.cref) : "";
    case DescriptionField::coefficient_set: return d.nc > 0 ? set_to_another(d.cset, true) : "";
    case DescriptionField::count: break;
  }
  return "";
}

// The descriptions the sweep damages: the first, the middle, the last and
// every 40th.
std::vector<size_t> swept_descriptions(size_t n) {
  std::set<size_t> picked = {0, (n - 1) / 2, n - 1};
  for (size_t k = 40; k < n; k += 40) picked.insert(k);
  return {picked.begin(), picked.end()};
}

// The damages of the descriptions for the kind of run KIND: of the swept
// descriptions (numbered j) each field f where (j + f) % kinds == KIND, so
// that over the kinds every field of every swept description is tried and
// each kind tries every field.
std::vector<Damaged> description_damages(const Bytes& good, int kind, const std::vector<int32_t>& sizes) {
  const std::vector<Description> all = descriptions_of(good);
  EXPECT_GT(all.size(), 100u);
  std::vector<Damaged> out;
  if (all.empty()) return out;
  const std::vector<size_t> picked = swept_descriptions(all.size());
  const auto name_of = [&](const Description& x) {
    return std::string(good.begin() + long(x.at + x.name), good.begin() + long(x.at + x.name + 15));
  };
  for (size_t j = 0; j < picked.size(); ++j) {
    const Description& d = all[picked[j]];
    for (size_t f = 0; f < static_cast<size_t>(DescriptionField::count); ++f) {
      if (static_cast<int>((j + f) % kKindCount) != kind) continue;
      Bytes b = good;
      const auto field = static_cast<DescriptionField>(f);
      // Another variable's name: that of the next description of another.
      std::string other = name_of(d);
      for (size_t k = picked[j] + 1; other == name_of(d); ++k) other = name_of(all[k % all.size()]);
      const std::string shown = damage_description(b, d, field, picked[j], sizes, other);
      if (shown.empty() || b == good) continue;
      // The name only tells the LOG's line; two letters other than "cf"
      // are a constant as "cn" is.
      Expect expect = Expect::refused;
      if (field == DescriptionField::unread_text || field == DescriptionField::unread_integer) expect = Expect::runs;
      if (field == DescriptionField::name) expect = Expect::either;
      if (field == DescriptionField::kind_at_random && !of_kind(&good[d.at], "cf") && !of_kind(&b[d.at], "cf"))
        expect = Expect::runs;
      out.push_back({"description " + std::to_string(picked[j] + 1) + " (" +
                         std::string(good.begin() + long(d.at + 5), good.begin() + long(d.at + 7)) + ") " +
                         kDescriptionFields[f] + " " + shown,
                     std::string("sf ") + kDescriptionFields[f], b, expect});
    }
  }
  return out;
}

// ---------------------------------------------------------------------------
// The sweeps, one case per kind of run and file.

struct Sweep {
  int kind;
  const char* file;
  size_t part = 0, parts = 1;  // the share of the Statement file's kinds of record
  // The integer tables of the Table file, the head of the Statement file
  // or the descriptions of the interpreted submatrices, each on every kind
  // of run.
  enum class Of { records, integers, head, descriptions } of = Of::records;
};

class AuxiliaryDamageSweep : public ::testing::TestWithParam<Sweep> {};

TEST_P(AuxiliaryDamageSweep, IsRefusedBeforeTheRunComputesOrRunsToTheUndamagedOutputs) {
  const Sweep& p = GetParam();
  const RunKind& k = kKinds[p.kind];
  const SweepRun& good = undamaged(k);
  ASSERT_EQ(good.rc, 0) << tail_of(good.out);
  ASSERT_GT(good.left.size(), 0u) << good.out;
  const Bytes bytes = file_bytes(sweep_folder().file(p.file));
  const bool table = std::string(p.file) == "novek.axt";
  const Bytes table_file = file_bytes(sweep_folder().file("novek.axt"));
  const std::vector<Damaged> damages =
      p.of == Sweep::Of::integers       ? integer_damages(bytes, p.kind)
      : p.of == Sweep::Of::head         ? head_damages(bytes, p.kind)
      : p.of == Sweep::Of::descriptions ? description_damages(bytes, p.kind, set_sizes(table_file))
      : table                           ? table_damages(bytes, p.kind)
                                        : statement_damages(bytes, p.kind, p.part, p.parts);
  ASSERT_GT(damages.size(), 20u);
  Tally tally;
  for (const Damaged& d : damages) judge(k, p.file, d, tally);
  std::printf("[ sweep    ] %s, %s (part %zu of %zu): %s\n", k.name, p.file, p.part + 1, p.parts,
              tally.shown().c_str());
  for (const auto& [fault, whats] : tally.faults)
    for (const std::string& w : whats) std::printf("[ fault    ] %s: %s\n", fault.c_str(), w.c_str());
  for (const std::string& w : tally.open) std::printf("[ open     ] %s\n", w.c_str());
  tally.expect_open_faults_met();
}

std::vector<Sweep> every_sweep() {
  std::vector<Sweep> s;
  for (int k = 0; k < kKindCount; ++k) {
    // The Statement file's share in two, run side by side.
    s.push_back({k, "novek.axt"});
    s.push_back({k, "novek.axs", 0, 2});
    s.push_back({k, "novek.axs", 1, 2});
    s.push_back({k, "novek.axt", 0, 1, Sweep::Of::integers});
    s.push_back({k, "novek.axs", 0, 1, Sweep::Of::head});
    s.push_back({k, "novek.axs", 0, 1, Sweep::Of::descriptions});
  }
  return s;
}

INSTANTIATE_TEST_SUITE_P(Runs, AuxiliaryDamageSweep, ::testing::ValuesIn(every_sweep()),
                         [](const ::testing::TestParamInfo<Sweep>& i) {
                           const std::string k = kKinds[i.param.kind].name;
                           if (i.param.of == Sweep::Of::integers) return k + "_TableFileIntegers";
                           if (i.param.of == Sweep::Of::head) return k + "_StatementFileHead";
                           if (i.param.of == Sweep::Of::descriptions) return k + "_InterpretedDescriptions";
                           return k + (std::string(i.param.file) == "novek.axt"
                                           ? "_TableFile"
                                           : "_StatementFilePart" + std::to_string(i.param.part + 1));
                         });

// ---------------------------------------------------------------------------
// Values the rules give a meaning by which the run's outputs stay those of
// the undamaged files: each runs to them on the kinds of run named.

// Entry ENTRY (from 1) of the table TAG of the Table file B; nullptr when
// there is none.
unsigned char* table_entry(Bytes& b, const std::string& tag, size_t entry) {
  for (const Table& t : tables_of(b))
    if (t.tag == tag && entry >= 1 && entry <= t.at.size()) return &b[t.at[entry - 1]];
  return nullptr;
}

// DATA as one record of a length-framed file, framed as the program frames
// it: its length times 4 plus the byte count less one in as few bytes as
// hold it, low byte first, before it; the length of data and prefix so,
// high byte first, after it.
Bytes framed(const Bytes& data) {
  const auto size_class = [](size_t v) -> size_t { return v < 64 ? 1 : v < 16384 ? 2 : v < 4194304 ? 3 : 4; };
  const auto encode = [](size_t v, size_t m) {
    Bytes b(m);
    for (size_t k = 0; k < m; ++k) b[k] = static_cast<unsigned char>(((v * 4 + m - 1) >> (8 * k)) & 0xFF);
    return b;
  };
  const size_t n = size_class(data.size());
  Bytes out = encode(data.size(), n);
  out.insert(out.end(), data.begin(), data.end());
  Bytes back = encode(data.size() + n, size_class(data.size() + n));
  out.insert(out.end(), back.rbegin(), back.rend());
  return out;
}

// The offsets in the Statement file B of the main records of the arrays of
// the update after the extrapolation (after "BUDX").
std::vector<size_t> extrapolated_arrays(const Bytes& b) {
  size_t marker = 0;
  for (const Record& r : testing::framed_records(b))
    if (testing::holds_text(b, r, "BUDX")) marker = r.at;
  std::vector<size_t> out;
  for (const testing::DataStatementRecords& st : testing::data_statement_records(b))
    if (marker != 0 && st.first > marker && st.kind == "wr") out.push_back(st.main);
  return out;
}

struct Accepted {
  const char* name;
  const char* file;
  std::function<bool(Bytes&)> change;  // false when the file does not hold what it changes
  std::vector<int> kinds;
  // The fields of the table of meanings whose meaning may change the
  // outputs (none: the undamaged outputs to the byte).
  std::vector<std::string> fields = {};
};

class AcceptedAuxiliaryValue : public ::testing::TestWithParam<Accepted> {};

TEST_P(AcceptedAuxiliaryValue, RunsToTheUndamagedOutputs) {
  const Accepted& p = GetParam();
  const Bytes good = file_bytes(sweep_folder().file(p.file));
  Bytes b = good;
  ASSERT_TRUE(p.change(b)) << "the file does not hold what the case changes";
  ASSERT_NE(b, good);
  for (const int kind : p.kinds) {
    const RunKind& k = kKinds[kind];
    SCOPED_TRACE(k.name);
    const SweepRun& want = undamaged(k);
    ASSERT_EQ(want.rc, 0) << tail_of(want.out);
    const SweepRun got = run_with(k.cmf, p.file, b);
    EXPECT_EQ(got.rc, 0) << tail_of(got.out);
    if (got.rc != 0) continue;
    EXPECT_EQ(got.out.find(" %% "), std::string::npos) << tail_of(got.out);
    std::vector<std::string> shown;
    for (const testing::OutputDifference& x : testing::output_differences(want.outputs, got.outputs)) {
      bool explained = false;
      for (const std::string& f : p.fields)
        if (const testing::FieldMeaning* m = testing::meaning_of(p.file, f))
          for (const testing::MayChange& c : m->changes) explained = explained || testing::covers(c, x);
      if (!explained) shown.push_back(x.shown());
    }
    EXPECT_TRUE(shown.empty()) << testing::first_lines(shown, 12);
  }
}

// The kinds of run by name.
int kind(const char* name) {
  for (int k = 0; k < kKindCount; ++k)
    if (std::string(kKinds[k].name) == name) return k;
  ADD_FAILURE() << "no kind of run " << name;
  return 0;
}

INSTANTIATE_TEST_SUITE_P(
    Values, AcceptedAuxiliaryValue,
    ::testing::Values(
        // The headers of the Table file's READs in lower case: a header is
        // the same whatever its letter case.
        Accepted{"ReadHeadersInLowerCase", "novek.axt",
                 [](Bytes& b) {
                   bool changed = false;
                   for (size_t e = 1; unsigned char* h = table_entry(b, "RDHD", e); ++e)
                     for (size_t k = 0; k < 4; ++k)
                       if (std::isupper(h[k])) h[k] = static_cast<unsigned char>(std::tolower(h[k])), changed = true;
                   return changed;
                 },
                 {kind("GraggExtrapolated"), kind("EquationsOnly"), kind("NoIntermediateUpdates"),
                  kind("FromEquationsAndBcv")}},
        // The fields of the update after extrapolation's records of its
        // arrays that the update does not use, in every array: the integer
        // after the form, the integer and the letter after the file number,
        // the four characters after the header, the two integers after the
        // type, the integer after the coefficient's name, the letter after
        // the text layout, the integer after the same flag and the 80
        // characters after it. (The record's fields after its argument
        // sets, from the file number at 0: header 9, type 21, name 30,
        // origin 46, layout 47, READ number 51, same flag 55.)
        Accepted{"UnusedFieldsOfTheExtrapolatedUpdate", "novek.axs",
                 [](Bytes& b) {
                   const std::vector<size_t> arrays = extrapolated_arrays(b);
                   for (const size_t at : arrays) {
                     unsigned char* d = &b[at];
                     testing::put_i4(d + 5, -7);
                     const size_t base = 13 + 4 * static_cast<size_t>(testing::i4(d + 9));
                     testing::put_i4(d + base + 4, 2147483647);
                     d[base + 8] = 0x00;
                     std::memcpy(d + base + 13, "\x01Z\x80\xFF", 4);
                     testing::put_i4(d + base + 22, -1);
                     testing::put_i4(d + base + 26, 99999);
                     testing::put_i4(d + base + 42, -5);
                     d[base + 50] = 0x00;
                     testing::put_i4(d + base + 56, 2147483647);
                     std::memset(d + base + 60, 0xFF, 80);
                   }
                   return !arrays.empty();
                 },
                 {kind("GraggExtrapolated"), kind("Johansen"), kind("NoIntermediateUpdates")}},
        // The origin letters of the update after extrapolation's arrays
        // ("f", data read from a file) made others, each "neither": only
        // the long names of the arrays the later writes give them may
        // change.
        Accepted{"OriginLettersOfTheExtrapolatedUpdate", "novek.axs",
                 [](Bytes& b) {
                   const std::vector<size_t> arrays = extrapolated_arrays(b);
                   const char letters[] = {'q', 'Y', ' ', 'Z'};
                   for (size_t k = 0; k < arrays.size(); ++k) {
                     unsigned char* d = &b[arrays[k]];
                     d[13 + 4 * static_cast<size_t>(testing::i4(d + 9)) + 46] =
                         static_cast<unsigned char>(letters[k % std::size(letters)]);
                   }
                   return !arrays.empty();
                 },
                 {kind("GraggExtrapolated"), kind("Johansen"), kind("DataOnly")},
                 {"BUDX wr INITLT"}},
        // Every value of the Statement file's head that nothing reads, 7
        // more, all at once.
        Accepted{"HeadValuesNothingReads", "novek.axs",
                 [](Bytes& b) {
                   const std::map<std::string, std::vector<int>>& unread = kUnreadHeadValues;
                   size_t changed = 0;
                   for (const Record& r : testing::framed_records(b)) {
                     if (r.length < 8) continue;
                     const auto it = unread.find(std::string(b.begin() + long(r.at), b.begin() + long(r.at + 4)));
                     if (it == unread.end()) continue;
                     for (const int k : it->second) {
                       if (4 + 4 * static_cast<size_t>(k) > r.length) return false;
                       unsigned char* v = &b[r.at + 4 * static_cast<size_t>(k)];
                       testing::put_i4(v, testing::i4(v) + 7);
                       ++changed;
                     }
                   }
                   return changed == 28;
                 },
                 {kind("GraggExtrapolated"), kind("GraggTwoSteps"), kind("EquationsOnly"),
                  kind("NoIntermediateUpdates"), kind("FromEquationsAndBcv")}},
        // The Table file's creation text under "dtxt".
        Accepted{"CreationTextHeaderInLowerCase", "novek.axt",
                 [](Bytes& b) {
                   for (const Record& r : testing::framed_records(b))
                     if (testing::holds_text(b, r, "DTXT")) {
                       std::memcpy(&b[r.at], "dtxt", 4);
                       return true;
                     }
                   return false;
                 },
                 {kind("GraggTwoSteps"), kind("EquationsOnly"), kind("NoIntermediateUpdates"),
                  kind("FromEquationsAndBcv")}},
        // Tabs in labels of a coefficient, a variable, a set and an
        // equation: only those labels may change in the outputs.
        Accepted{"TabsInLabels", "novek.axt",
                 [](Bytes& b) {
                   const std::pair<const char*, size_t> at[] = {{"CSLB", 3}, {"VCLB", 2}, {"STLB", 4}, {"EQLB", 1}};
                   for (const auto& [tag, byte] : at) {
                     unsigned char* l = table_entry(b, tag, 2);
                     if (l == nullptr) return false;
                     l[byte] = '\t';
                   }
                   return true;
                 },
                 {kind("Johansen"), kind("EquationsOnly"), kind("GraggTwoSteps")},
                 {"CSLB", "VCLB", "STLB", "EQLB"}},
        // The names of the equations in another letter case and another
        // first letter: only the Equations file's names may change.
        Accepted{"EquationNamesOtherwise", "novek.axt",
                 [](Bytes& b) {
                   unsigned char* first = table_entry(b, "EQNM", 1);
                   unsigned char* second = table_entry(b, "EQNM", 2);
                   if (first == nullptr || second == nullptr || !std::isupper(first[0])) return false;
                   first[0] = static_cast<unsigned char>(std::tolower(first[0]));
                   second[0] = second[0] == 'Q' ? 'R' : 'Q';
                   return true;
                 },
                 {kind("EquationsOnly"), kind("Johansen")},
                 {"EQNM"}},
        // Fewer coefficients for the SLC file than the model has, a choice
        // of the translation: the SLC file alone differs.
        Accepted{"FewerCoefficientsInTheSlcFile", "novek.axt",
                 [](Bytes& b) {
                   unsigned char* n = table_entry(b, "NUCS", 1);
                   if (n == nullptr || testing::i4(n) != 366) return false;
                   testing::put_i4(n, 200);
                   return true;
                 },
                 {kind("Johansen"), kind("NoIntermediateUpdates"), kind("FromEquationsAndBcv")},
                 {"NUCS"}}),
    [](const ::testing::TestParamInfo<Accepted>& i) { return std::string(i.param.name); });

// ---------------------------------------------------------------------------
// Fields whose meaning the program's own translation fixes, each made
// another: refused at start-up on every kind of run, before any file of the
// run is made, by the comparison with the translation, which names the
// damaged file (and not the other).

// One such damage: of FILE, a change that returns false where the file
// does not hold what it changes.
struct HeldDamage {
  const char* name;
  const char* file;
  std::function<bool(Bytes&)> change;
};

// Entry ENTRY of the integer table TAG from WAS to TO.
HeldDamage integer_entry(const char* name, const char* tag, size_t entry, int32_t was, int32_t to) {
  return {name, "novek.axt", [=](Bytes& b) {
            unsigned char* p = table_entry(b, tag, entry);
            if (p == nullptr || testing::i4(p) != was) return false;
            testing::put_i4(p, to);
            return true;
          }};
}

// Entry ENTRY of the letter table TAG from WAS to TO.
HeldDamage letter_entry(const char* name, const char* tag, size_t entry, char was, char to) {
  return {name, "novek.axt", [=](Bytes& b) {
            unsigned char* p = table_entry(b, tag, entry);
            if (p == nullptr || p[0] != static_cast<unsigned char>(was)) return false;
            p[0] = static_cast<unsigned char>(to);
            return true;
          }};
}

// The first description of an interpreted submatrix that WHICH takes,
// changed by CHANGE (both given its bytes and its fields).
using DescriptionTest = std::function<bool(const unsigned char*, const Description&)>;
using DescriptionChange = std::function<void(unsigned char*, const Description&)>;
HeldDamage description(const char* name, DescriptionTest which, DescriptionChange change) {
  return {name, "novek.axs", [=](Bytes& b) {
            for (const Description& d : descriptions_of(b))
              if (which(&b[d.at], d)) {
                change(&b[d.at], d);
                return true;
              }
            return false;
          }};
}

// A coefficient's values added; the constant 1; rows over REG (set 1);
// a coefficient whose first two indices differ.
bool coefficient_added(const unsigned char* p, const Description&) { return of_kind(p, "cf") && p[4] == '+'; }
bool constant_one(const unsigned char* p, const Description&) {
  return of_kind(p, "cn") && std::memcmp(p + 11, "1.0 ", 4) == 0;
}
bool rows_over_reg(const unsigned char* p, const Description& d) { return d.nall > 0 && testing::i4(p + 63) == 1; }
bool coefficient_of_two_indices(const unsigned char* p, const Description& d) {
  return of_kind(p, "cf") && d.nc >= 2 && testing::i4(p + d.cref) != testing::i4(p + d.cref + 4);
}

// The bytes of the Table file B that hold the table TAG, FROM to TO: its
// header record and the records to the next header; false when there is
// none.
bool table_records(const Bytes& b, const std::string& tag, size_t& from, size_t& to) {
  const auto rs = testing::framed_records(b);
  for (size_t k = 0; k < rs.size(); ++k) {
    if (!testing::holds_text(b, rs[k], tag)) continue;
    size_t j = k + 1;
    while (j < rs.size() && rs[j].length != 4) ++j;
    from = rs[k].start;
    to = j < rs.size() ? rs[j].start : b.size();
    return true;
  }
  return false;
}

// The record after the first "st" and "sf" records of the update after
// extrapolation: its logical file (whose passes' files hold the arrays)
// and the file written, then the form.
unsigned char* extrapolated_file_record(Bytes& b) {
  const auto rs = testing::framed_records(b);
  size_t k = 0;
  while (k < rs.size() && !testing::holds_text(b, rs[k], "BUDX")) ++k;
  for (++k; k < rs.size(); ++k)
    if (!testing::holds_text(b, rs[k], "    st") && !testing::holds_text(b, rs[k], "    sf"))
      return rs[k].length >= 13 ? &b[rs[k].at] : nullptr;
  return nullptr;
}

const HeldDamage kHeldDamages[] = {
    // The interpreted descriptions: a coefficient's sign, a constant's
    // value, a constant made a coefficient's values (a dummy array), the
    // sets and indices.
    description("DescriptionSignFlipped", coefficient_added, [](unsigned char* p, const Description&) { p[4] = '-'; }),
    description("DescriptionConstantOneMadeTwo", constant_one,
                [](unsigned char* p, const Description&) { p[11] = '2'; }),
    description("DescriptionConstantMadeACoefficient", constant_one,
                [](unsigned char* p, const Description&) { std::memcpy(p + 5, "cf", 2); }),
    description("DescriptionRowsOverAnotherSet", rows_over_reg,
                [](unsigned char* p, const Description&) { testing::put_i4(p + 63, 2); }),
    // REGALL (13) holds the elements of REG (1) in their order.
    description("DescriptionRowsOverASetOfTheSameElements", rows_over_reg,
                [](unsigned char* p, const Description&) { testing::put_i4(p + 63, 13); }),
    description("DescriptionCoefficientIndicesSwapped", coefficient_of_two_indices,
                [](unsigned char* p, const Description& d) {
                  const int32_t first = testing::i4(p + d.cref);
                  testing::put_i4(p + d.cref, testing::i4(p + d.cref + 4));
                  testing::put_i4(p + d.cref + 4, first);
                }),
    description("DescriptionCoefficientOverASetOfTheSameElements",
                [](const unsigned char* p, const Description& d) { return d.nc > 0 && testing::i4(p + d.cset) == 1; },
                [](unsigned char* p, const Description& d) { testing::put_i4(p + d.cset, 13); }),
    description("DescriptionVariableIndexAnother",
                [](const unsigned char* p, const Description& d) {
                  return d.nall >= 2 && d.nv > 0 && testing::i4(p + d.vref) == 1;
                },
                [](unsigned char* p, const Description& d) { testing::put_i4(p + d.vref, 2); }),
    // The coefficients a variable's submatrices use (entry 174: 133), the
    // coefficient of a variable's levels, whether a variable has
    // components, where a set's elements come from (every set's "u").
    integer_entry("SubmatrixCoefficientAnother", "CSMV", 174, 133, 134),
    integer_entry("LevelsCoefficientMadeMinusOne", "VCLV", 138, 0, -1),
    letter_entry("VariableWithoutComponents", "VCPG", 103, 'y', 'n'),
    letter_entry("ElementSourceOfALaterSet", "ELST", 17, 'u', 'U'),
    letter_entry("ElementSourceOfTheFirstSet", "ELST", 1, 'u', 'U'),
    // The first equation's argument REG made COMM, and REGALL, of the same
    // elements.
    integer_entry("EquationOverAnotherSet", "ESTN", 1, 1, 2),
    integer_entry("EquationOverASetOfTheSameElements", "ESTN", 1, 1, 13),
    // The summary file's name the run's ("a") made the model's own.
    letter_entry("FileNamedByTheModel", "FLST", 4, 'a', 'z'),
    // A table renamed, and one missing.
    HeldDamage{"TableRenamed", "novek.axt",
               [](Bytes& b) {
                 for (const Record& r : testing::framed_records(b))
                   if (testing::holds_text(b, r, "CSMV")) {
                     b[r.at + 3] = 'X';
                     return true;
                   }
                 return false;
               }},
    HeldDamage{"TableMissing", "novek.axt",
               [](Bytes& b) {
                 size_t from = 0, to = 0;
                 if (!table_records(b, "VCLV", from, to)) return false;
                 b.erase(b.begin() + long(from), b.begin() + long(to));
                 return true;
               }},
    // A READ of a parameter (coefficient 25) made one of the first step
    // only; a READ of a coefficient without arguments made one that fixes
    // elements of them ("c"), with its record of none; a READ's count of
    // values on a line of text at its bound, where it reads a Header Array
    // file.
    HeldDamage{"ParameterReadAtTheFirstStepOnly", "novek.axt",
               [](Bytes& b) {
                 unsigned char* md = table_entry(b, "CSMD", 25);
                 unsigned char* mc = table_entry(b, "CSMC", 25);
                 if (md == nullptr || mc == nullptr) return false;
                 testing::put_i4(md, 1);
                 testing::put_i4(mc, 1);
                 return true;
               }},
    HeldDamage{"FixedElementsOfAReadWithoutArguments", "novek.axs",
               [](Bytes& b) {
                 const auto rs = testing::framed_records(b);
                 for (const testing::DataStatementRecords& st : testing::data_statement_records(b)) {
                   if (st.kind != "rd" || b[st.main + 4] != 's' || testing::i4(&b[st.main + 9]) != 0) continue;
                   for (const Record& r : rs) {
                     if (r.at != st.main) continue;
                     b[st.main + 4] = 'c';
                     const Bytes part = framed({' ', ' ', ' ', ' ', 0, 0, 0, 0});
                     b.insert(b.begin() + long(r.start + r.size), part.begin(), part.end());
                     return true;
                   }
                 }
                 return false;
               }},
    integer_entry("LineCountOfAReadAtItsBound", "RDDR", 1, 0, (2147483647 - 1) / 16),
    // The update after extrapolation's logical file made 0.
    HeldDamage{"ExtrapolatedUpdateFileMadeZero", "novek.axs",
               [](Bytes& b) {
                 unsigned char* r = extrapolated_file_record(b);
                 if (r == nullptr || testing::i4(r + 4) == 0) return false;
                 testing::put_i4(r + 4, 0);
                 return true;
               }},
    // The head's count of coefficients one less (the Table file's tables
    // of coefficients then do not fit it): the Statement file is named.
    HeldDamage{"CoefficientCountLowered", "novek.axs",
               [](Bytes& b) {
                 for (const Record& r : testing::framed_records(b))
                   if (r.length >= 8 && std::memcmp(&b[r.at], "F2  ", 4) == 0 && testing::i4(&b[r.at + 4]) == 366) {
                     testing::put_i4(&b[r.at + 4], 365);
                     return true;
                   }
                 return false;
               }},
};

class HeldFieldDamage : public ::testing::TestWithParam<int> {};

TEST_P(HeldFieldDamage, IsRefusedAtStartUpNamingTheFile) {
  const RunKind& k = kKinds[GetParam()];
  for (const HeldDamage& d : kHeldDamages) {
    Bytes b = file_bytes(sweep_folder().file(d.file));
    const Bytes good = b;
    ASSERT_TRUE(d.change(b)) << d.name << ": the file does not hold what the case changes";
    ASSERT_NE(b, good) << d.name;
    const SweepRun run = run_with(k.cmf, d.file, b);
    const std::vector<std::string> faults = start_up_faults(run, d.file);
    EXPECT_TRUE(faults.empty()) << k.name << ", " << d.name << ":\n"
                                << testing::first_lines(faults, 12) << tail_of(run.out);
  }
}

INSTANTIATE_TEST_SUITE_P(Runs, HeldFieldDamage, ::testing::Range(0, kKindCount),
                         [](const ::testing::TestParamInfo<int>& i) { return std::string(kKinds[i.param].name); });

}  // namespace
}  // namespace novek
