// The 3x5 example's Auxiliary files held against the program's own
// translation, which wrote them: every value of the Statement file's head
// that says what the program can do or counts its model, made another,
// is refused at start-up on every kind of run, naming the file, the record
// and field, the value and the translation's value; a value nothing reads
// runs to the undamaged outputs. The same for the Table file's entries the
// program's routines fix (an equation out of the system, a Data Work file
// place), and the refusals that came late: a Table file without NUCS, a
// first record of the update after extrapolation that is an update. A
// Table file whose DTXT header is in lower case runs as the undamaged one.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "common/framedrecords.h"
#include "common/runtext.h"
#include "examplegen/copyruns.h"
#include "examplegen/tableentries.h"
#include "examplegen/translationrefusals.h"

namespace novek {
namespace {

using Bytes = std::vector<unsigned char>;
using testing::CopyRun;
using testing::example_input;
using testing::i4;
using testing::put_i4;
using testing::quoted;
using testing::record_number;
using testing::statement_field_differs;
using testing::undamaged_run;

std::string text_of(const Bytes& b) { return std::string(b.begin(), b.end()); }
Bytes bytes_of(const std::string& t) { return Bytes(t.begin(), t.end()); }

// The Johansen Command file made a run that writes the Equations file and
// solves nothing.
Bytes equations_only_cmf() {
  std::string out;
  const std::string t = text_of(example_input("johansen.cmf"));
  for (size_t at = 0; at < t.size();) {
    size_t end = t.find('\n', at);
    end = end == std::string::npos ? t.size() : end + 1;
    const std::string line = t.substr(at, end - at);
    bool drop = false;
    for (const char* w : {"updated file", "solution file", "subtotal", "extrapolation accuracy"})
      drop = drop || line.find(w) != std::string::npos;
    if (!drop) out += line;
    at = end;
  }
  return bytes_of(out + "simulation = no ;\nequations file = eqonly ;\n");
}

// A kind of run: the Command file run, and the file put in place of
// johansen.cmf for it (none: the example's).
struct Kind {
  const char* name;
  const char* cmf;
  bool equations_only = false;
};
const Kind kDataOnly{"data-only", "novek.cmf"}, kJohansen{"Johansen", "johansen.cmf"},
    kGragg{"Gragg", "gragg.cmf"}, kEquationsOnly{"equations-only", "johansen.cmf", true};
const Kind kEveryKind[] = {kDataOnly, kJohansen, kGragg, kEquationsOnly};

CopyRun run_kind(const Kind& k, std::map<std::string, Bytes> with) {
  if (k.equations_only) with["johansen.cmf"] = equations_only_cmf();
  return testing::run_in_copy(with, k.cmf);
}

const CopyRun& undamaged(const Kind& k) {
  static std::map<std::string, CopyRun> runs;
  auto it = runs.find(k.name);
  if (it == runs.end()) it = runs.emplace(k.name, run_kind(k, {})).first;
  return it->second;
}

// The run was refused before it computed, naming FILE, with WHAT in its
// message and ERROR its error; it left no output.
void expect_refused(const CopyRun& r, const std::string& file, const std::string& what, const std::string& error,
                    const std::string& shown) {
  EXPECT_EQ(r.rc, 1) << shown << "\n" << r.out;
  const std::string said = testing::unwrapped(testing::refusal(r.out));
  EXPECT_NE(said.find(" %% The file '"), std::string::npos) << shown << "\n" << said;
  EXPECT_NE(said.find(file + "' is damaged: " + what), std::string::npos) << shown << "\n" << said;
  EXPECT_NE(r.out.find(error), std::string::npos) << shown << "\n" << r.out;
  EXPECT_EQ(r.out.find("internal program error"), std::string::npos) << shown << "\n" << r.out;
  EXPECT_EQ(r.out.find("Beginning pass number"), std::string::npos) << shown << "\n" << r.out;
  for (const auto& [n, _] : r.outputs) ADD_FAILURE() << shown << ": left " << n;
}

// ---- the Statement file's head ----

// The record of the head that begins with KEY ("F1  "), its first value.
unsigned char* head_values(Bytes& b, const std::string& key) {
  for (const testing::FramedRecord& r : testing::framed_records(b))
    if (r.length >= 8 && std::memcmp(&b[r.at], key.data(), 4) == 0) return &b[r.at + 4];
  ADD_FAILURE() << "no record '" << key << "'";
  return b.data();
}

// The number (from 1) of the head's record that begins with KEY.
size_t head_record(const std::string& key) {
  Bytes b = example_input("novek.axs");
  return record_number(b, static_cast<size_t>(head_values(b, key) - b.data()) - 4);
}

// A record of the head: its key, the letter its values' names begin with
// ("f" for f1, f2, ...), how many values it has and which of them (from 1)
// say what the program can do or count its model.
// Not among them: b1, the size of the subset-map store, which follows the
// sizes of the sets; b2, which the extra-statement parser takes as it
// stands; f17, which allows or refuses the extra statements (the driver's
// tests); and every value nothing reads.
struct HeadRecord {
  const char* key;
  const char* field;
  int values;
  std::vector<int> held;
  std::vector<int> unread;
};
const HeadRecord kHeadRecords[] = {
    {"B1  ", "b", 14, {9, 11}, {3, 4, 5, 6, 7, 8, 10, 12, 13, 14}},
    {"B2  ", "c", 5, {}, {1, 2, 3, 4, 5}},
    {"B3  ", "d", 3, {1, 2, 3}, {}},
    {"E1  ", "e", 8, {}, {1, 2, 3, 4, 5, 6, 7, 8}},
    {"F1  ", "f", 17, {1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 12, 13, 16}, {6, 14, 15}},
    {"F2  ", "g", 14, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}, {}},
    {"F3  ", "h", 5, {1, 2, 3, 4}, {5}},
};

// The example's head with value K of record KEY made V.
Bytes head_with(const std::string& key, int k, int32_t v) {
  Bytes b = example_input("novek.axs");
  put_i4(head_values(b, key) + 4 * (k - 1), v);
  return b;
}

int32_t good_value(const std::string& key, int k) {
  Bytes b = example_input("novek.axs");
  return i4(head_values(b, key) + 4 * (k - 1));
}

// Each held value made 0 (1 where it is 0) and one more: refused on every
// kind of run, the record and field, the value and the translation's value
// named.
TEST(StatementFileHead, EveryValueOfTheProgramMadeAnotherIsRefusedAtStartUp) {
  for (const HeadRecord& h : kHeadRecords)
    for (const int k : h.held) {
      const int32_t good = good_value(h.key, k);
      for (const int32_t v : {good == 0 ? 1 : 0, good + 1}) {
        const std::string record = std::string(h.key).substr(0, 2);
        const std::string shown = record + " value " + std::to_string(k) + " made " + std::to_string(v);
        const std::string field = h.field + std::to_string(k);
        const std::string what = statement_field_differs(field, head_record(h.key), "head " + record,
                                                         std::to_string(v), std::to_string(good));
        // The run's kind decides nothing before the head is checked: the
        // capabilities on every kind, the counts on two.
        const bool capability = record == "F1";
        for (const Kind& kind : kEveryKind) {
          if (!capability && kind.name != std::string("data-only") && kind.name != std::string("Johansen")) continue;
          expect_refused(run_kind(kind, {{"novek.axs", head_with(h.key, k, v)}}), "novek.axs", what,
                         "E-Unexpected " + field, shown + ", " + kind.name);
        }
      }
    }
}

// Each value nothing reads made another runs to the undamaged outputs.
TEST(StatementFileHead, ValuesNothingReadsRunToTheUndamagedOutputs) {
  for (const HeadRecord& h : kHeadRecords)
    for (const int k : h.unread) {
      const int32_t v = good_value(h.key, k) + 7;
      const std::string shown = std::string(h.key).substr(0, 2) + " value " + std::to_string(k) + " made " +
                                std::to_string(v);
      for (const Kind& kind : {kDataOnly, kJohansen})
        testing::expect_same_outputs(run_kind(kind, {{"novek.axs", head_with(h.key, k, v)}}), undamaged(kind),
                                     shown + ", " + kind.name);
    }
}

// ---- the Table file's entries the routines fix ----

Bytes table_with(const std::string& tag, size_t width, size_t k, const std::string& v) {
  Bytes b = example_input("novek.axt");
  testing::table_entries(b, tag, width).set(k, v);
  return b;
}

Bytes table_with(const std::string& tag, size_t k, int32_t v) {
  Bytes b = example_input("novek.axt");
  put_i4(testing::table_entries(b, tag, 4).at(k), v);
  return b;
}

// The example's equations in the system ("c"), the first and the last,
// made another letter, and the first equation out of it (backsolved, "b";
// the drivers compute none of its submatrices) made "c" and "x" (which
// would say it has no rows): refused on the kinds of run that compute
// equations.
TEST(TableFileEntries, AnEquationInOrOutOfTheSystemOtherwiseIsRefusedAtStartUp) {
  Bytes good = example_input("novek.axt");
  const testing::TableEntries eqst = testing::table_entries(good, "EQST", 1);
  std::vector<size_t> in, out;
  for (size_t k = 1; k <= eqst.size(); ++k) {
    ASSERT_TRUE(eqst.value(k) == "c" || eqst.value(k) == "b") << k;
    (eqst.value(k) == "c" ? in : out).push_back(k);
  }
  ASSERT_GT(in.size(), 1u);
  ASSERT_FALSE(out.empty());
  const std::pair<size_t, const char*> damages[] = {
      {in.front(), "x"}, {in.back(), "b"}, {out.front(), "c"}, {out.front(), "x"}};
  for (const auto& [k, letter] : damages)
    for (const Kind& kind : {kJohansen, kGragg, kEquationsOnly}) {
      const std::string shown = "EQST " + std::to_string(k) + " made " + letter + ", " + kind.name;
      expect_refused(run_kind(kind, {{"novek.axt", table_with("EQST", 1, k, letter)}}), "novek.axt",
                     "entry " + std::to_string(k) + " of its table 'EQST' holds '" + letter + "', where this program",
                     "E-Unexpected EQST", shown);
    }
}

// The Data Work file carries the coefficients the updates update: a place
// given to one that is not updated (entry 2 made 1) is refused before the
// run computes, on every kind of run, where the file is used or not.
TEST(TableFileEntries, ADataWorkPlaceOfACoefficientNotUpdatedIsRefusedOnEveryKindOfRun) {
  Bytes good = example_input("novek.axt");
  ASSERT_EQ(i4(testing::table_entries(good, "DWKP", 4).at(2)), 0);
  const Bytes b = table_with("DWKP", 2, 1);
  for (const Kind& kind : kEveryKind)
    expect_refused(run_kind(kind, {{"novek.axt", b}}), "novek.axt", testing::table_entry_differs("DWKP", 2, "1", "0"),
                   "E-Unexpected DWKP", kind.name);
}

// ---- refusals that came late ----

// The Table file without its array NUCS: a run that writes the SLC file
// is refused at start-up.
TEST(TableFileEntries, NoNucsIsRefusedAtStartUpWhereTheSlcFileIsWritten) {
  Bytes b = example_input("novek.axt");
  const auto rs = testing::framed_records(b);
  size_t from = 0, to = 0;
  for (size_t k = 0; k < rs.size() && to == 0; ++k) {
    if (from == 0 && testing::holds_text(b, rs[k], "NUCS"))
      from = k;
    else if (from != 0 && rs[k].length == 4)
      to = k;
  }
  ASSERT_NE(from, 0u);
  const size_t end = to != 0 ? rs[to].start : b.size();
  b.erase(b.begin() + static_cast<long>(rs[from].start), b.begin() + static_cast<long>(end));
  for (const Kind& kind : {kJohansen, kGragg})
    expect_refused(run_kind(kind, {{"novek.axt", b}}), "novek.axt", "it has no table 'NUCS'", "E-NUCS not found",
                   kind.name);
}

// The Table file's DTXT header in lower case: the same outputs (the
// Solution files copy the stamp under it). (The Equations file ends with
// a digest that differs from run to run: the equations-only run is not
// compared.)
TEST(TableFileEntries, DtxtInLowerCaseRunsToTheUndamagedOutputs) {
  Bytes b = example_input("novek.axt");
  bool changed = false;
  for (const testing::FramedRecord& r : testing::framed_records(b))
    if (testing::holds_text(b, r, "DTXT")) {
      std::memcpy(&b[r.at], "dtxt", 4);
      changed = true;
    }
  ASSERT_TRUE(changed);
  for (const Kind& kind : {kDataOnly, kJohansen, kGragg})
    testing::expect_same_outputs(run_kind(kind, {{"novek.axt", b}}), undamaged(kind), kind.name);
}

// The first record of the update after extrapolation that starts a file
// ("sf") or the extra data ("st") made an update ("wr"): refused before
// the run computes, naming the Statement file.
TEST(StatementFileRecords, AnUpdateBeforeAnyFileOfTheExtrapolatedStreamIsRefused) {
  const Bytes good = example_input("novek.axs");
  const auto rs = testing::framed_records(good);
  size_t budx = 0;
  for (size_t k = 0; k < rs.size() && budx == 0; ++k)
    if (testing::holds_text(good, rs[k], "BUDX")) budx = k;
  ASSERT_NE(budx, 0u);
  int damaged = 0;
  for (const char* code : {"sf", "st"}) {
    size_t first = 0;
    for (size_t k = budx + 1; k < rs.size() && first == 0; ++k)
      if (rs[k].length >= 6 && std::memcmp(&good[rs[k].at + 4], code, 2) == 0) first = k;
    if (first == 0) continue;
    Bytes b = good;
    std::memcpy(&b[rs[first].at + 4], "wr", 2);
    expect_refused(run_kind(kGragg, {{"novek.axs", b}}), "novek.axs",
                   statement_field_differs("code", first + 1, "BUDX statement marker", quoted("wr"), quoted(code)),
                   "E-Unexpected code", code);
    ++damaged;
  }
  EXPECT_GT(damaged, 0);
}

// The initial-data letter (INITLT) of a READ, which the program's
// routines fix: the first READ of the data phase read at the first step
// ("y") made "n", the first READ of a coefficient a formula(initial)
// computes ("n") made "y": refused before the run computes, naming the
// Statement file, the record and the translation's letter.
TEST(StatementFileRecords, AnInitialDataLetterOfAReadMadeAnotherIsRefused) {
  const Bytes good = example_input("novek.axs");
  // The offset of the letter in a main record: 46 bytes after the
  // argument sets (which begin at byte 13).
  const auto letter_at = [&](const testing::DataStatementRecords& d) {
    return d.main + 59 + 4 * static_cast<size_t>(i4(&good[d.main + 9]));
  };
  // A damage: the letter's offset, the statement's number, the number of
  // its main record, the letter.
  struct Damage {
    size_t at = 0;
    int32_t igno = 0;
    size_t record = 0;
    char letter = ' ';
  };
  Damage read_y, read_n;
  for (const testing::DataStatementRecords& d : testing::data_statement_records(good)) {
    const size_t at = letter_at(d);
    if (d.kind == "rd" && good[at] == 'y' && read_y.at == 0) read_y = {at, d.igno, record_number(good, d.main), 'n'};
    if (d.kind == "rd" && good[at] == 'n' && read_n.at == 0) read_n = {at, d.igno, record_number(good, d.main), 'y'};
  }
  for (const Damage& d : {read_y, read_n}) {
    ASSERT_NE(d.at, 0u);
    Bytes b = good;
    b[d.at] = static_cast<unsigned char>(d.letter);
    for (const Kind& kind : {kDataOnly, kJohansen, kGragg}) {
      const std::string shown = "statement " + std::to_string(d.igno) + ", INITLT made " + d.letter + ", " + kind.name;
      expect_refused(run_kind(kind, {{"novek.axs", b}}), "novek.axs",
                     statement_field_differs("INITLT", d.record, "rd", quoted(std::string(1, d.letter)),
                                             quoted(std::string(1, d.letter == 'y' ? 'n' : 'y'))),
                     "E-Unexpected INITLT", shown);
    }
  }
}

}  // namespace
}  // namespace novek
