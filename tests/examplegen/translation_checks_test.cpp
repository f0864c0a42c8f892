// The Table file held against what this program's own translation holds
// there (the argument sets and types of the coefficients and variables its
// routines hold arrays of, the statements they carry out as formulas) at
// start-up, on every kind of run of the 3x5 example: Johansen, Gragg, data
// only, equations only, and an Euler run from an existing Equations file
// and BCV file, which carries out no data statement. A damaged entry is
// refused before the preliminary pass begins: exit code 1, a " %% " line
// naming the Table file, the table and entry, the value and the
// translation's value, no internal-error banner and no output. In the run
// from the Equations file the argument sets of the linear system's
// variables and equations are held the same way, before that file is read.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "common/command.h"
#include "common/framedrecords.h"
#include "common/runtext.h"
#include "common/tempdir.h"
#include "examplegen/copyruns.h"
#include "examplegen/tableentries.h"
#include "examplegen/translationrefusals.h"

namespace novek {
namespace {

using Bytes = std::vector<unsigned char>;
using testing::example_input;
using testing::TempDir;

std::string text_of(const Bytes& b) { return std::string(b.begin(), b.end()); }
Bytes bytes_of(const std::string& t) { return Bytes(t.begin(), t.end()); }

// The Equations file and BCV file "eqs" that a Johansen run of the
// undamaged inputs writes, in a folder of their own, made once.
const TempDir& equations_folder() {
  static TempDir dir;
  static bool made = false;
  if (made) return dir;
  made = true;
  for (const char* f : testing::kExampleInputs) testing::put_bytes(dir.file(f), example_input(f));
  testing::put_bytes(dir.file("johansen.cmf"),
                     bytes_of(text_of(example_input("johansen.cmf")) + "equations file = eqs ;\nbcv file = eqs ;\n"));
  const testing::CommandRun r = testing::run_in(dir.path(), std::string(NOVEK_EXE) + " -cmf johansen.cmf");
  EXPECT_EQ(r.rc, 0) << r.out;
  return dir;
}

// A kind of run: the Command file it runs (one of the example's), with its
// text replaced where the kind needs another.
struct RunKind {
  const char* name;
  const char* cmf;
  std::function<std::string()> text;  // none: the example's own
};

const RunKind kKinds[] = {
    {"Johansen", "johansen.cmf", nullptr},
    {"Gragg", "gragg.cmf", nullptr},
    {"DataOnly", "novek.cmf", nullptr},
    {"EquationsOnly", "johansen.cmf",
     [] {
       return testing::edited_command_file(text_of(example_input("johansen.cmf")),
                                           {"updated file", "solution file", "subtotal", "extrapolation accuracy"},
                                           "simulation = no ;\nequations file = eqonly ;\n");
     }},
    // Subtotals are not taken with existing Equations and BCV files.
    {"FromEquationsAndBcv", "euler.cmf",
     [] {
       const std::string eqs = equations_folder().file("eqs");
       return testing::edited_command_file(text_of(example_input("euler.cmf")), {"subtotal"},
                                           "use equations file " + eqs + " ;\nuse bcv file " + eqs + " ;\n");
     }},
};

testing::CopyRun run_kind(const RunKind& k, const std::map<std::string, Bytes>& damaged) {
  std::map<std::string, Bytes> with = damaged;
  if (k.text) with[k.cmf] = bytes_of(k.text());
  return testing::run_in_copy(with, k.cmf);
}

std::string tail_of(const std::string& out) { return out.substr(out.size() > 3000 ? out.size() - 3000 : 0); }

// Lines a run prints once it begins to carry out statements, solve or
// update.
bool computed(const std::string& out) {
  for (const char* s : {"--->  Beginning pass number", "--->  Beginning the reads, formulas", "(Beginning the "})
    if (out.find(s) != std::string::npos) return true;
  return false;
}

// A run refused before it computed: exit 1, the refusal holding WANT and
// naming the file NAMED, no banner, nothing left; AT_START_UP: before the
// preliminary pass begins.
void expect_refused(const testing::CopyRun& r, const std::string& named, const std::string& want, bool at_start_up) {
  const std::string tail = tail_of(r.out);
  EXPECT_EQ(r.rc, 1) << tail;
  EXPECT_EQ(r.out.find("internal program error"), std::string::npos) << tail;
  const std::string shown = testing::unwrapped(testing::refusal(r.out));
  EXPECT_NE(shown.find(" %% "), std::string::npos) << shown;
  EXPECT_NE(shown.find(named + "'"), std::string::npos) << shown;
  EXPECT_NE(shown.find(want), std::string::npos) << want << "\n" << shown;
  EXPECT_FALSE(computed(r.out)) << tail;
  if (at_start_up) {
    EXPECT_EQ(r.out.find("Beginning the preliminary pass"), std::string::npos) << tail;
  }
  for (const auto& [name, _] : r.outputs) ADD_FAILURE() << "the refused run left " << name;
}

// One damaged entry of the Table file: entry ENTRY of TAG (entries WIDTH
// bytes) from WAS to VALUE (integers as their decimal text).
struct TableDamage {
  const char* name;
  const char* tag;
  size_t width, entry;
  std::string was, value;
  // What the refusal says of it.
  std::string refusal() const { return testing::table_entry_differs(tag, entry, value, was); }
};

void PrintTo(const TableDamage& d, std::ostream* os) { *os << d.name; }

std::string entry_text(const testing::TableEntries& e, size_t k) {
  if (e.width != 4) return e.value(k);
  return std::to_string(testing::i4(e.at(k)));
}

Bytes damaged_table(const TableDamage& d) {
  Bytes b = example_input("novek.axt");
  const testing::TableEntries e = testing::table_entries(b, d.tag, d.width);
  EXPECT_GE(e.size(), d.entry) << d.tag;
  if (e.size() < d.entry) return b;
  EXPECT_EQ(entry_text(e, d.entry), d.was) << "the example's entry " << d.entry << " of " << d.tag;
  if (d.width == 4)
    testing::put_i4(e.at(d.entry), std::stoi(d.value));
  else
    e.set(d.entry, d.value);
  return b;
}

const TableDamage kDamages[] = {
    // A backsolved variable's argument made another set (COMM for REG),
    // another of the same size (MARGCOMM), and one of the last sets.
    {"VariableOverAnotherSet", "VSTN", 4, 341, "1", "2"},
    {"VariableOverAnotherSetOfItsSize", "VSTN", 4, 267, "1", "3"},
    {"VariableOverALaterSet", "VSTN", 4, 267, "1", "12"},
    // A coefficient's argument, and the type of a real coefficient.
    {"CoefficientOverAnotherSet", "CSTN", 4, 222, "1", "2"},
    {"RealCoefficientMadeInteger", "CSTP", 1, 32, "r", "i"},
    // Formulas made a DISPLAY and a statement naming a coefficient to keep,
    // kinds whose lists they fit.
    {"FormulaMadeADisplay", "IGTP", 2, 438, "fm", "ds"},
    {"FormulaMadeAKeptCoefficient", "IGTP", 2, 1368, "fm", "zd"},
};

class TranslationCheck : public ::testing::TestWithParam<TableDamage> {};

TEST_P(TranslationCheck, IsRefusedAtStartUpOnEveryKindOfRun) {
  const TableDamage& d = GetParam();
  const Bytes axt = damaged_table(d);
  ASSERT_NE(axt, example_input("novek.axt"));
  for (const RunKind& k : kKinds) {
    SCOPED_TRACE(k.name);
    expect_refused(run_kind(k, {{"novek.axt", axt}}), "novek.axt", d.refusal(), true);
  }
}

INSTANTIATE_TEST_SUITE_P(Entries, TranslationCheck, ::testing::ValuesIn(kDamages),
                         [](const ::testing::TestParamInfo<TableDamage>& i) { return std::string(i.param.name); });

// The undamaged files run on every kind, the run from the Equations file
// and BCV file without a refusal: the rows both files give agree.
TEST(TranslationCheck, UndamagedFilesRunOnEveryKind) {
  for (const RunKind& k : kKinds) {
    SCOPED_TRACE(k.name);
    const testing::CopyRun r = run_kind(k, {});
    EXPECT_EQ(r.rc, 0) << tail_of(r.out);
    EXPECT_EQ(r.out.find(" %% "), std::string::npos) << tail_of(r.out);
    EXPECT_FALSE(r.outputs.empty());
  }
}

// The run from the Equations file and BCV file on a Table file whose
// argument sets of a variable or an equation of the linear system differ
// from those the Equations file gives it: refused at start-up, before the
// Equations file is read, naming the Table file.
const TableDamage kAgreements[] = {
    // v117's first argument has a fixed extent of one element: CGDS (5)
    // has one, as ENDWC (12) that the Equations file gives.
    {"VariableOfAFixedExtentOverAnotherSet", "VSTN", 4, 194, "12", "5"},
    // The first equation's one argument REG made REGALL, of the same
    // elements.
    {"EquationOverAnotherSetOfItsElements", "ESTN", 4, 1, "1", "13"},
};

class EquationsFileAgreement : public ::testing::TestWithParam<TableDamage> {};

TEST_P(EquationsFileAgreement, IsRefusedBeforeTheRunFromItComputes) {
  const TableDamage& d = GetParam();
  const Bytes axt = damaged_table(d);
  ASSERT_NE(axt, example_input("novek.axt"));
  expect_refused(run_kind(kKinds[4], {{"novek.axt", axt}}), "novek.axt", d.refusal(), true);
}

INSTANTIATE_TEST_SUITE_P(Rows, EquationsFileAgreement, ::testing::ValuesIn(kAgreements),
                         [](const ::testing::TestParamInfo<TableDamage>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace novek
