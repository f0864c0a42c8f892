// The Table file's one- and two-letter fields that the run reads at
// start-up, damaged on the 3x5 example at their first, middle and last
// entries: the build letter 90CD, the statement kinds IGTP, the work-file
// letters CSOW and the variable type letters CVTP and BVTP. A value that
// means nothing, or one that contradicts the rest of the file or this
// program, is refused before the run computes: exit code 1, a " %% " line
// naming the Table file, no internal-error banner and no output. A value
// with a meaning that nothing contradicts runs (to the undamaged outputs
// where the value changes nothing the run does).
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
  // The text the refusal holds; empty: the run goes on.
  std::string refusal;
  // For a value that goes on: it changes nothing the run does, so the
  // outputs are those of the undamaged files.
  bool same_outputs = true;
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
    if (d.same_outputs) {
      testing::expect_same_outputs(r, testing::undamaged_run(d.cmf), d.name);
    } else {
      EXPECT_EQ(r.rc, 0) << tail;
    }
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

// 90CD: "y" the tables of this build, "n" those of the fixed-size build,
// which this program refuses as such; any other letter says
// nothing and is refused naming the file.
std::vector<Damage> build_letters() {
  std::vector<Damage> out;
  std::vector<std::string> values = {"n", "Y", "Z", " "};
  values.insert(values.end(), kBytes.begin(), kBytes.end());
  size_t run = 0;
  for (const std::string& v : values) {
    const std::string why = v == "n" ? "were made for the fixed-size build"
                                     : "entry 1 of its table '90CD' holds '" + shown_byte(v) + "', neither 'y'";
    out.push_back({test_name("90CD", 1, v), "90CD", 1, 1, "y", v, kRuns[run++ % 3], why});
  }
  return out;
}

// CSOW: "y" keeps a coefficient on the coefficient work file, where this
// program holds every coefficient in its array; any letter but "y" and "n"
// has no meaning. Coefficients 1 (a scalar), 184 and 366 (both needed at
// every step).
std::vector<Damage> work_file_letters() {
  std::vector<Damage> out;
  std::vector<std::string> values = {"y", "Y", "Z", " "};
  values.insert(values.end(), kBytes.begin(), kBytes.end());
  size_t run = 0;
  for (const size_t k : {1, 184, 366}) {
    for (const std::string& v : values) {
      const std::string holds = "entry " + std::to_string(k) + " of its table 'CSOW' holds '" + shown_byte(v) + "', ";
      char array[16];
      std::snprintf(array, sizeof array, "C%05zu", k);
      const std::string why = v == "y" ? holds + "which keeps the coefficient on the coefficient work file, where "
                                                 "this program holds its array " + array + " in memory"
                                       : holds + "neither 'y' nor 'n'";
      out.push_back({test_name("CSOW", k, v), "CSOW", 1, k, "n", v, kRuns[run++ % 3], why});
    }
  }
  return out;
}

// CVTP and BVTP: "p", "c" and "n" are the types; a variable of the linear
// system has its letter in both, and the two agree. CVTP entries 1, 154
// and 301 are the variables of BVTP entries 1, 178 and 356; BVTP entry 3
// is a backsolved variable, in BVTP alone.
std::vector<Damage> type_letters() {
  std::vector<Damage> out;
  struct At {
    const char* tag;
    size_t entry;
    const char* was;
    size_t other;  // the same variable's entry in the other table
  };
  const At at[] = {{"CVTP", 1, "p", 1},   {"CVTP", 154, "p", 178}, {"CVTP", 301, "c", 356},
                   {"BVTP", 1, "p", 1},   {"BVTP", 178, "p", 154}, {"BVTP", 356, "c", 301}};
  std::vector<std::string> values = {"p", "c", "n", "Z", "y", " "};
  values.insert(values.end(), kBytes.begin(), kBytes.end());
  size_t run = 0;
  for (const At& a : at) {
    for (const std::string& v : values) {
      if (v == a.was) continue;
      const std::string holds = "entry " + std::to_string(a.entry) + " of its table '" + a.tag + "' holds '" +
                                shown_byte(v) + "'";
      std::string why;
      if (v != "p" && v != "c" && v != "n") {
        why = holds + ", none of 'p', 'c' and 'n'";
      } else if (std::string(a.tag) == "BVTP") {
        why = holds + ", where entry " + std::to_string(a.other) + " of its table 'CVTP' holds '" + a.was + "'";
      } else {
        // BVTP is read after CVTP: its entry is the one that disagrees.
        why = "entry " + std::to_string(a.other) + " of its table 'BVTP' holds '" + a.was + "', where entry " +
              std::to_string(a.entry) + " of its table 'CVTP' holds '" + v + "'";
      }
      out.push_back({test_name(a.tag, a.entry, v), a.tag, 1, a.entry, a.was, v, kRuns[run++ % 2], why});
    }
  }
  // Types with their meaning: a backsolved variable's other type, and a
  // variable of the system made a change variable in both tables. Both
  // run, to the results of the type they give.
  for (const char* v : {"c", "n"})
    out.push_back({test_name("BVTP", 3, v), "BVTP", 1, 3, "p", v, "gragg.cmf", "", false});
  out.push_back({"BVTPAndCVTPEntry178Made_c", "BVTP", 1, 178, "p", "c", "johansen.cmf", "", false, {{154, "c"}}});
  return out;
}

// IGTP at its first entry (READ 1, one coefficient), in the middle (a
// statement without a list, of a kind the statement flags leave alone), at
// the formula of C00305 (statement 1478, two coefficients), at formulas of
// one coefficient and a DISPLAY, and at its last
// entry (as the middle one): the kinds the table holds, others, and bytes
// that are no letters. A kind that names coefficients takes a list as its
// kind needs it; the list of any other kind is not read; the READ and WRITE statements
// are as many as the rows of their tables, the SET and SUBSET statements no
// more than the sets (25) and subsets (33). What no list and no count
// contradicts runs as the undamaged files: a statement "zd" naming no
// coefficient, or a kind the flags leave alone.
std::vector<Damage> statement_kinds() {
  std::vector<Damage> out;
  const std::string count_rd = "Table 'IGTP' of the Auxiliary Table file gives 85 entries where 84 are expected";
  const std::string fewer_rd = "Table 'IGTP' of the Auxiliary Table file gives 83 entries where 84 are expected";
  const std::string one = "Table 'NCSR' of the Auxiliary Table file gives 0 entries where 1 are expected";
  const std::string two = "Table 'NCSR' of the Auxiliary Table file gives 2 entries where 1 are expected";
  const auto no_kind = [](size_t k, const std::string& v) {
    return "entry " + std::to_string(k) + " of its table 'IGTP' holds '" + shown_byte(v) + "', not a statement kind";
  };
  const auto beyond = [](size_t k, const std::string& v) {
    return "entry " + std::to_string(k) + " of the Table file's table 'IGTP' holds '" + v + "', a " +
           (v == "st" ? "SET statement beyond the model's 25 sets" : "SUBSET statement beyond the model's 33 subsets");
  };
  const std::vector<std::string> bytes = {"\x01\x01", "\x80\x80", "\xFF\xFF"};
  size_t run = 0;
  auto add = [&](size_t k, const std::string& was, const std::string& v, const std::string& why) {
    out.push_back({test_name("IGTP", k, v), "IGTP", 2, k, was, v, kRuns[run++ % 3], why});
  };
  // READ 1.
  add(1, "rd", "zz", fewer_rd);
  add(1, "rd", "fm", fewer_rd);
  add(1, "rd", "ss", "of the Table file's table 'IGTP' holds 'ss', a SUBSET statement beyond the model's 33 subsets");
  // A 26th SET statement, the last of them named.
  add(1, "rd", "st", "of the Table file's table 'IGTP' holds 'st', a SET statement beyond the model's 25 sets");
  add(1, "rd", "wr", fewer_rd);
  add(1, "rd", "ds", fewer_rd);
  add(1, "rd", "zd", fewer_rd);
  add(1, "rd", "fe", fewer_rd);
  add(1, "rd", "yy", fewer_rd);
  // The formula of C00305, whose values every step needs.
  add(1478, "fm", "ss", beyond(1478, "ss"));
  add(1478, "fm", "rd", count_rd);
  add(1478, "fm", "wr", two);
  add(1478, "fm", "ds", two);
  add(1478, "fm", "zd", two);
  // Formulas of one coefficient (statements 438 and 1368) made a kind whose
  // list they fit, and a DISPLAY made a formula: the statements the
  // program's routines carry out as formulas are the formulas of the table.
  const auto formula = [](size_t k, const std::string& v) {
    return "entry " + std::to_string(k) + " of its table 'IGTP' holds '" + v + "', where statement " +
           std::to_string(k) + " of this program's model is a formula";
  };
  // The formula of C00305 made a kind whose list is not read.
  for (const char* v : {"fe", "zz", "nn"}) {
    add(1478, "fm", v, formula(1478, v));
  }
  add(438, "fm", "ds", formula(438, "ds"));
  add(1368, "fm", "zd", formula(1368, "zd"));
  add(1030, "ds", "fm",
      "entry 1030 of its table 'IGTP' holds 'fm', where statement 1030 of this program's model is no formula");
  // Statements without a list.
  for (const size_t k : {864, 1727}) {
    add(k, "zz", "fm", one);
    add(k, "zz", "ds", one);
    add(k, "zz", "rd", count_rd);
    add(k, "zz", "wr", one);
    add(k, "zz", "st", beyond(k, "st"));
    add(k, "zz", "ss", beyond(k, "ss"));
    for (const char* v : {"zd", "fe", "yy", "nn"}) add(k, "zz", v, "");
  }
  for (const size_t k : {1, 864, 1478, 1727})
    for (const std::string& v : bytes) add(k, k == 1 ? "rd" : k == 1478 ? "fm" : "zz", v, no_kind(k, v));
  return out;
}

std::string param_name(const ::testing::TestParamInfo<Damage>& i) { return i.param.name; }

INSTANTIATE_TEST_SUITE_P(BuildLetter, TableLetterField, ::testing::ValuesIn(build_letters()), param_name);
INSTANTIATE_TEST_SUITE_P(WorkFileLetters, TableLetterField, ::testing::ValuesIn(work_file_letters()), param_name);
INSTANTIATE_TEST_SUITE_P(TypeLetters, TableLetterField, ::testing::ValuesIn(type_letters()), param_name);
INSTANTIATE_TEST_SUITE_P(StatementKinds, TableLetterField, ::testing::ValuesIn(statement_kinds()), param_name);

}  // namespace
}  // namespace novek
