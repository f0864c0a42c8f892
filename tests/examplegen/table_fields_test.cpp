// The Table file's one- and two-letter fields that the run reads at
// start-up, damaged on the 3x5 example at their first, middle and last
// entries: the build letter 90CD, the statement kinds IGTP, the work-file
// letters CSOW and the variable type letters CVTP and BVTP. A value whose
// meaning is not that of this program's own translation (or that means
// nothing) is refused before the run computes: exit code 1, a " %% " line
// naming the Table file, the entry, the value found and the translation's,
// no internal-error banner and no output. A value that means what the
// translation's value means runs to the undamaged outputs.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "common/framedrecords.h"
#include "common/runtext.h"
#include "examplegen/copyruns.h"
#include "examplegen/tableentries.h"

namespace novek {
namespace {

using Bytes = std::vector<unsigned char>;
using testing::CopyRun;
using testing::example_input;

using Entries = testing::TableEntries;
Entries strings(Bytes& b, const std::string& tag, size_t width) { return testing::table_entries(b, tag, width); }

// One damage: entry ENTRY of TAG made VALUE (ALSO, when given, changes
// more), and what the run does.
struct Damage {
  std::string name;
  const char* tag;
  size_t width, entry;
  std::string was, value;  // the example's value there, the damage
  const char* cmf;
  // The text the refusal holds; empty: the value means the translation's,
  // and the run gives the undamaged files' outputs.
  std::string refusal;
  std::vector<std::pair<size_t, std::string>> also = {};  // entries of 'CVTP' changed with it
};

void PrintTo(const Damage& d, std::ostream* os) { *os << d.name; }

class TableLetterField : public ::testing::TestWithParam<Damage> {};

// What a run prints when it starts to carry out the model's statements.
constexpr const char* kComputing = "Beginning the preliminary pass";

TEST_P(TableLetterField, IsRefusedAtStartUpOrRunsAsItsMeaningSays) {
  const Damage& d = GetParam();
  Bytes axt = example_input("novek.axt");
  const Entries e = strings(axt, d.tag, d.width);
  ASSERT_GE(e.size(), d.entry);
  ASSERT_EQ(e.value(d.entry), d.was) << "the example's entry";
  e.set(d.entry, d.value);
  for (const auto& [k, v] : d.also) strings(axt, "CVTP", 1).set(k, v);
  const CopyRun r = testing::run_in_copy({{"novek.axt", axt}}, d.cmf);
  const std::string tail = r.out.substr(r.out.size() > 3000 ? r.out.size() - 3000 : 0);
  EXPECT_EQ(r.out.find("internal program error"), std::string::npos) << tail;
  if (d.refusal.empty()) {
    EXPECT_EQ(r.out.find(" %% "), std::string::npos) << tail;
    testing::expect_same_outputs(r, testing::undamaged_run(d.cmf), d.name);
    return;
  }
  EXPECT_EQ(r.rc, 1) << tail;
  const std::string shown = testing::unwrapped(testing::refusal(r.out));
  EXPECT_NE(shown.find(" %% "), std::string::npos) << shown;
  EXPECT_NE(shown.find("novek.axt'"), std::string::npos) << shown;
  EXPECT_NE(shown.find(d.refusal), std::string::npos) << d.refusal << "\n" << shown;
  EXPECT_EQ(r.out.find(kComputing), std::string::npos) << tail;
  for (const auto& [name, _] : r.outputs) ADD_FAILURE() << "the refused run wrote " << name;
}

const char* const kRuns[] = {"johansen.cmf", "gragg.cmf", "novek.cmf"};

// V as a refusal shows it: without its trailing blanks, bytes that are no
// letters as "\x" and two hexadecimal digits.
std::string shown_byte(std::string v) {
  while (!v.empty() && v.back() == ' ') v.pop_back();
  std::string t;
  for (const char c : v) {
    char b[8];
    std::snprintf(b, sizeof b, "\\x%02x", static_cast<unsigned char>(c));
    t += c >= 0x20 && c < 0x7f ? std::string(1, c) : std::string(b);
  }
  return t;
}

std::string test_name(const std::string& tag, size_t entry, const std::string& v) {
  std::string n = tag + "Entry" + std::to_string(entry) + "Made";
  for (const char c : v) {
    const auto u = static_cast<unsigned char>(c);
    if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9')) {
      n += c;
    } else {
      char b[8];
      std::snprintf(b, sizeof b, "X%02X", u);
      n += b;
    }
  }
  return n;
}

const std::vector<std::string> kBytes = {"\x01", "\x80", "\xFF"};

// The refusal of entry ENTRY of TAG holding V where this program's
// translation holds OWN.
std::string held_entry(const std::string& tag, size_t entry, const std::string& v, const std::string& own) {
  return "entry " + std::to_string(entry) + " of its table '" + tag + "' holds '" + shown_byte(v) +
         "', where this program's translation holds '" + shown_byte(own) + "'";
}

// 90CD: "y" the tables of this build, "n" those of the fixed-size build;
// any other letter says nothing. Only "y" runs.
std::vector<Damage> build_letters() {
  std::vector<Damage> out;
  std::vector<std::string> values = {"n", "Y", "Z", " "};
  values.insert(values.end(), kBytes.begin(), kBytes.end());
  size_t run = 0;
  for (const std::string& v : values) {
    out.push_back({test_name("90CD", 1, v), "90CD", 1, 1, "y", v, kRuns[run++ % 3], held_entry("90CD", 1, v, "y")});
  }
  return out;
}

// CSOW: "y" keeps a coefficient on the coefficient work file, where this
// program's translation holds every coefficient in memory ("n"); any other
// letter has no meaning. Coefficients 1 (a scalar), 184 and 366 (both
// needed at every step).
std::vector<Damage> work_file_letters() {
  std::vector<Damage> out;
  std::vector<std::string> values = {"y", "Y", "Z", " "};
  values.insert(values.end(), kBytes.begin(), kBytes.end());
  size_t run = 0;
  for (const size_t k : {1, 184, 366}) {
    for (const std::string& v : values)
      out.push_back({test_name("CSOW", k, v), "CSOW", 1, k, "n", v, kRuns[run++ % 3], held_entry("CSOW", k, v, "n")});
  }
  return out;
}

// CVTP and BVTP: "p", "c" and "n" are the types; a variable of the linear
// system has its letter in both. CVTP entries 1, 154 and 301 are the
// variables of BVTP entries 1, 178 and 356; BVTP entry 3 is a backsolved
// variable, in BVTP alone. Another type changes how the shocks are
// partitioned, how the solutions are accumulated and extrapolated, and the
// Solution file: every letter but the translation's is refused.
std::vector<Damage> type_letters() {
  std::vector<Damage> out;
  struct At {
    const char* tag;
    size_t entry;
    const char* was;
  };
  const At at[] = {{"CVTP", 1, "p"}, {"CVTP", 154, "p"}, {"CVTP", 301, "c"},
                   {"BVTP", 1, "p"}, {"BVTP", 178, "p"}, {"BVTP", 356, "c"}};
  std::vector<std::string> values = {"p", "c", "n", "Z", "y", " "};
  values.insert(values.end(), kBytes.begin(), kBytes.end());
  size_t run = 0;
  for (const At& a : at) {
    for (const std::string& v : values) {
      if (v == a.was) continue;
      out.push_back({test_name(a.tag, a.entry, v), a.tag, 1, a.entry, a.was, v, kRuns[run++ % 2],
                     held_entry(a.tag, a.entry, v, a.was)});
    }
  }
  // Types with a meaning of their own: a backsolved variable's other type,
  // and a variable of the system made a change variable in both tables
  // (CVTP, which comes first, named). Both would give the results of
  // another model.
  for (const char* v : {"c", "n"})
    out.push_back({test_name("BVTP", 3, v), "BVTP", 1, 3, "p", v, "gragg.cmf", held_entry("BVTP", 3, v, "p")});
  out.push_back({"BVTPAndCVTPEntry178Made_c", "BVTP", 1, 178, "p", "c", "johansen.cmf",
                 held_entry("CVTP", 154, "c", "p"), {{154, "c"}}});
  return out;
}

// IGTP at its first entry (READ 1, one coefficient), in the middle (a
// statement without a list, of a kind the statement flags leave alone), at
// the formula of C00305 (statement 1478, two coefficients), at formulas of
// one coefficient and a DISPLAY, and at its last entry (as the middle
// one): the kinds the table holds, others, and bytes that are no letters.
// The kinds the statement flags act on ("st", "ss", "rd", "fm", "wr", "ds",
// "zd") each mean themselves, and every other kind of two printable
// characters means one the flags leave alone: a statement without a list
// made another such kind runs as the undamaged files; every other change
// is refused.
std::vector<Damage> statement_kinds() {
  std::vector<Damage> out;
  const std::vector<std::string> bytes = {"\x01\x01", "\x80\x80", "\xFF\xFF"};
  size_t run = 0;
  auto add = [&](size_t k, const std::string& was, const std::string& v, bool refused) {
    out.push_back({test_name("IGTP", k, v), "IGTP", 2, k, was, v, kRuns[run++ % 3],
                   refused ? held_entry("IGTP", k, v, was) : ""});
  };
  // READ 1.
  for (const char* v : {"zz", "fm", "ss", "st", "wr", "ds", "zd", "fe", "yy"}) add(1, "rd", v, true);
  // The formula of C00305, whose values every step needs, made another
  // kind the flags act on, and kinds whose list is not read.
  for (const char* v : {"ss", "rd", "wr", "ds", "zd", "fe", "zz", "nn"}) add(1478, "fm", v, true);
  // Formulas of one coefficient (statements 438 and 1368) made a kind whose
  // list they fit, and a DISPLAY made a formula.
  add(438, "fm", "ds", true);
  add(1368, "fm", "zd", true);
  add(1030, "ds", "fm", true);
  // Statements without a list: a kind the flags act on ("zd" among them,
  // which would mark a coefficient of the next statement's list required),
  // and kinds they leave alone.
  for (const size_t k : {864, 1727}) {
    for (const char* v : {"fm", "ds", "rd", "wr", "st", "ss", "zd"}) add(k, "zz", v, true);
    for (const char* v : {"fe", "yy", "nn"}) add(k, "zz", v, false);
  }
  for (const size_t k : {1, 864, 1478, 1727})
    for (const std::string& v : bytes) add(k, k == 1 ? "rd" : k == 1478 ? "fm" : "zz", v, true);
  return out;
}

std::string param_name(const ::testing::TestParamInfo<Damage>& i) { return i.param.name; }

INSTANTIATE_TEST_SUITE_P(BuildLetter, TableLetterField, ::testing::ValuesIn(build_letters()), param_name);
INSTANTIATE_TEST_SUITE_P(WorkFileLetters, TableLetterField, ::testing::ValuesIn(work_file_letters()), param_name);
INSTANTIATE_TEST_SUITE_P(TypeLetters, TableLetterField, ::testing::ValuesIn(type_letters()), param_name);
INSTANTIATE_TEST_SUITE_P(StatementKinds, TableLetterField, ::testing::ValuesIn(statement_kinds()), param_name);

}  // namespace
}  // namespace novek
