// Values of the Auxiliary files that the rules accept or that nothing
// reads, on the 3x5 example: headers and names in another letter case, a
// count NUCS below the number of coefficients, argument sizes the storage
// layout writes anew. Each runs to the outputs of the undamaged files
// (times of day and the folder masked), NUCS to the SLC file's first NUCS
// coefficients. And where the two files disagree about what a record names,
// the refusal names the damaged file, its entry and the translation's value
// where the translation holds the thing damaged; where it holds only the
// agreement of the two, it says that they disagree, naming both files and
// the entries of each.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "common/framedrecords.h"
#include "common/runtext.h"
#include "common/tempdir.h"
#include "examplegen/copyruns.h"
#include "examplegen/tableentries.h"
#include "examplegen/translationrefusals.h"

namespace novek {
namespace {

using Bytes = std::vector<unsigned char>;
using Record = testing::FramedRecord;

using Ran = testing::CopyRun;
using testing::example_input;
using testing::expect_same_outputs;
using testing::i4;
using testing::put_i4;
using testing::undamaged_run;

// Runs CMF on the example's inputs with the Statement and Table files AXS
// and AXT; no input changes.
Ran run_with(const Bytes& axs, const Bytes& axt, const std::string& cmf) {
  return testing::run_in_copy({{"novek.axs", axs}, {"novek.axt", axt}}, cmf);
}

using Entries = testing::TableEntries;
Entries table(Bytes& b, const std::string& tag, size_t width) { return testing::table_entries(b, tag, width); }

// Lower-cases the letters of N bytes at P; true when one changed.
bool lower(unsigned char* p, size_t n) {
  bool changed = false;
  for (size_t k = 0; k < n; ++k)
    if (p[k] >= 'A' && p[k] <= 'Z') {
      p[k] = static_cast<unsigned char>(std::tolower(p[k]));
      changed = true;
    }
  return changed;
}

// Every header of the Table file's tables TAGS in lower case.
std::function<bool(Bytes&)> lower_table_headers(std::vector<std::string> tags) {
  return [=](Bytes& b) {
    bool changed = false;
    for (const std::string& tag : tags) {
      const Entries e = table(b, tag, 4);
      for (size_t k = 1; k <= e.size(); ++k) changed = lower(e.at(k), 4) || changed;
    }
    return changed;
  };
}

// The Statement file's records: the record after each marker of four
// blanks and CODE (six bytes, or ten with a statement number).
std::vector<unsigned char*> after_markers(Bytes& b, const std::string& code, size_t least) {
  const auto rs = testing::framed_records(b);
  const std::string marker = "    " + code;
  std::vector<unsigned char*> found;
  for (size_t k = 0; k + 1 < rs.size(); ++k) {
    const Record& r = rs[k];
    if ((r.length != 6 && r.length != 10) || std::memcmp(&b[r.at], marker.data(), 6) != 0) continue;
    if (rs[k + 1].length >= least) found.push_back(&b[rs[k + 1].at]);
  }
  return found;
}

// A data statement of the data phase: its number and its main record; its
// fields after the argument sets at FIELDS (the logical file, then the
// updated copy's file, the form letter, the header, ...).
struct DataStatement {
  std::string kind;
  int32_t igno = 0;
  unsigned char* main = nullptr;
  unsigned char* fields() const { return main + 13 + 4 * static_cast<size_t>(i4(main + 9)); }
  int32_t flno() const { return i4(fields()); }
  char form() const { return static_cast<char>(fields()[8]); }
  unsigned char* header() const { return fields() + 9; }
  unsigned char* name() const { return fields() + 30; }
  bool update() const { return i4(fields() + 42) != 0; }
  int32_t readno() const { return i4(fields() + 51); }
};

std::vector<DataStatement> data_statements(Bytes& b) {
  std::vector<DataStatement> out;
  for (const testing::DataStatementRecords& d : testing::data_statement_records(b)) {
    const DataStatement s{d.kind, d.igno, &b[d.main]};
    if (!s.update()) out.push_back(s);
  }
  return out;
}

// The READs of the data phase from Header Array files.
std::vector<DataStatement> header_array_reads(Bytes& b) {
  std::vector<DataStatement> r;
  for (const DataStatement& s : data_statements(b))
    if (s.kind == "rd" && s.form() == 'h') r.push_back(s);
  return r;
}

// A change of the Statement file (axs) or of the Table file (axt); false
// when the file has nothing to change.
struct Change {
  std::function<bool(Bytes&)> axs, axt;
};

struct Accepted {
  const char* name;
  Change change;
  std::vector<const char*> runs;
};

class AcceptedValue : public ::testing::TestWithParam<Accepted> {};

// The value runs to the outputs of the undamaged files in every run named.
TEST_P(AcceptedValue, RunsToTheOutputsOfTheUndamagedFiles) {
  const Accepted& p = GetParam();
  Bytes axs = example_input("novek.axs"), axt = example_input("novek.axt");
  if (p.change.axs) {
    ASSERT_TRUE(p.change.axs(axs)) << "nothing to change";
  }
  if (p.change.axt) {
    ASSERT_TRUE(p.change.axt(axt)) << "nothing to change";
  }
  ASSERT_TRUE(axs != example_input("novek.axs") || axt != example_input("novek.axt"));
  for (const char* cmf : p.runs) {
    SCOPED_TRACE(cmf);
    const Ran got = run_with(axs, axt, cmf);
    EXPECT_EQ(got.out.find(" %% "), std::string::npos) << got.out;
    expect_same_outputs(got, undamaged_run(cmf), p.name);
  }
}

const std::vector<const char*> kEveryRun = {"novek.cmf", "johansen.cmf", "gragg.cmf"};

INSTANTIATE_TEST_SUITE_P(
    Values, AcceptedValue,
    ::testing::Values(
        // Headers are the same whatever their letter case: those of the
        // Table file's READs (against the READ statements and the update
        // after extrapolation), WRITEs and sets, and those of the
        // Statement file's READs and set records. (The example reads no
        // subset's map from a file: the subsets' headers are the unit
        // tests'.)
        Accepted{"TableReadHeadersInLowerCase", {nullptr, lower_table_headers({"RDHD"})}, kEveryRun},
        Accepted{"TableWriteHeadersInLowerCase", {nullptr, lower_table_headers({"WRHD"})}, kEveryRun},
        Accepted{"TableSetHeadersInLowerCase", {nullptr, lower_table_headers({"STEH"})}, kEveryRun},
        Accepted{"StatementReadHeadersInLowerCase",
                 {[](Bytes& b) {
                    bool changed = false;
                    for (const DataStatement& s : header_array_reads(b)) changed = lower(s.header(), 4) || changed;
                    return changed;
                  },
                  nullptr},
                 kEveryRun},
        Accepted{"StatementSetHeadersInLowerCase",
                 {[](Bytes& b) {
                    bool changed = false;
                    for (unsigned char* r : after_markers(b, "st", 74))
                      if (r[26] == 'r') changed = lower(r + 31, 4) || changed;
                    return changed;
                  },
                  nullptr},
                 kEveryRun},
        // Names are the same whatever their letter case: the coefficients
        // the READs name, the sets the set and subset records name.
        Accepted{"StatementNamesInLowerCase",
                 {[](Bytes& b) {
                    bool changed = false;
                    for (const DataStatement& s : header_array_reads(b)) changed = lower(s.name(), 12) || changed;
                    for (unsigned char* r : after_markers(b, "st", 74)) changed = lower(r + 8, 12) || changed;
                    for (unsigned char* r : after_markers(b, "ss", 49)) changed = lower(r + 25, 24) || changed;
                    return changed;
                  },
                  nullptr},
                 kEveryRun},
        // The sizes of the arguments' sets, which the storage layout
        // writes from the sets before anything reads them: CSDM(2,1) made
        // 7, and every entry of VCDM made 5 more.
        Accepted{"ArgumentSizesTheLayoutRewrites",
                 {nullptr,
                  [](Bytes& b) {
                    put_i4(table(b, "CSDM", 4).at(2), 7);
                    const Entries v = table(b, "VCDM", 4);
                    for (size_t k = 1; k <= v.size(); ++k) put_i4(v.at(k), i4(v.at(k)) + 5);
                    return v.size() > 0;
                  }},
                 {"novek.cmf", "johansen.cmf"}}),
    [](const ::testing::TestParamInfo<Accepted>& i) { return std::string(i.param.name); });

bool digits(const std::string& h) {
  return std::all_of(h.begin(), h.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The headers of the arrays of a Header Array file in file order, with the
// first byte of each header record's framing.
std::vector<std::pair<std::string, size_t>> array_headers(const Bytes& b) {
  std::vector<std::pair<std::string, size_t>> h;
  for (const Record& r : testing::framed_records(b))
    if (r.length == 4) h.emplace_back(std::string(b.begin() + long(r.at), b.begin() + long(r.at + 4)), r.start);
  return h;
}

// NUCS below the number of coefficients: the SLC file holds the arrays of
// the coefficients 1 to NUCS, the undamaged run's file up to the first
// coefficient beyond them; every other output is the undamaged run's.
TEST(TableFileCount, NucsBelowTheCoefficientsGivesTheSlcFileTheFirstNucs) {
  const Ran& want = undamaged_run("johansen.cmf");
  ASSERT_EQ(want.rc, 0) << want.out;
  std::string slc;
  for (const auto& [n, _] : want.outputs)
    if (n.size() > 4 && n.substr(n.size() - 4) == ".slc") slc = n;
  ASSERT_FALSE(slc.empty()) << "the run writes no SLC file";
  const Bytes& full = want.outputs.at(slc);
  const auto headers = array_headers(full);
  // The coefficients of the undamaged file: their headers are their numbers.
  size_t coefficients = 0;
  for (const auto& [h, _] : headers) coefficients += digits(h) ? 1 : 0;
  ASSERT_GT(coefficients, 100u);
  for (const int32_t nucs : {0, 150}) {
    SCOPED_TRACE(nucs);
    Bytes axt = example_input("novek.axt");
    put_i4(table(axt, "NUCS", 4).at(1), nucs);
    const Ran got = run_with(example_input("novek.axs"), axt, "johansen.cmf");
    expect_same_outputs(got, want, "NUCS " + std::to_string(nucs), {slc});
    size_t cut = full.size();
    for (const auto& [h, at] : headers)
      if (digits(h) && std::stoi(h) > nucs) {
        cut = at;
        break;
      }
    ASSERT_LT(cut, full.size());
    ASSERT_TRUE(got.outputs.count(slc));
    const Bytes& part = got.outputs.at(slc);
    EXPECT_TRUE(part == Bytes(full.begin(), full.begin() + static_cast<long>(cut)))
        << part.size() << " bytes where the first " << nucs << " coefficients take " << cut;
    for (const auto& [h, _] : array_headers(part))
      if (digits(h)) {
        EXPECT_LE(std::stoi(h), nucs) << h;
      }
  }
}

// A mismatch between what a record of the Statement file names and the
// Table file's entry of that thing, made in either file: the run is
// refused before it computes. Where the damaged field is held against the
// translation, the message names the damaged file alone; otherwise it says
// that the two files disagree, naming both and the entries of each.
struct Disagreement {
  const char* name;
  const char* cmf;
  Change change;
  // The file named damaged ("novek.axs", "novek.axt"); nullptr: the two
  // files are said to disagree.
  const char* damaged;
  // The texts after "is damaged: " or "disagree: ", from the undamaged
  // Statement file.
  std::function<std::string(Bytes& axs)> what;
  const char* error;
};

class FilesDisagree : public ::testing::TestWithParam<Disagreement> {};

TEST_P(FilesDisagree, TheRefusalNamesTheDamagedFileOrBothFilesAndTheirEntries) {
  const Disagreement& p = GetParam();
  Bytes axs = example_input("novek.axs"), axt = example_input("novek.axt");
  if (p.change.axs) {
    ASSERT_TRUE(p.change.axs(axs)) << "nothing to change";
  }
  if (p.change.axt) {
    ASSERT_TRUE(p.change.axt(axt)) << "nothing to change";
  }
  Bytes original = example_input("novek.axs");
  const std::string what = p.what(original);
  const Ran r = run_with(axs, axt, p.cmf);
  EXPECT_EQ(r.rc, 1) << r.out;
  const std::string shown = testing::unwrapped(testing::refusal(r.out));
  if (p.damaged != nullptr) {
    const std::string other = std::string(p.damaged) == "novek.axs" ? "novek.axt" : "novek.axs";
    EXPECT_NE(shown.find(" %% The file '"), std::string::npos) << shown;
    EXPECT_NE(shown.find(std::string(p.damaged) + "' is damaged: " + what), std::string::npos) << what << "\n"
                                                                                                << shown;
    EXPECT_EQ(shown.find(other + "'"), std::string::npos) << shown;
    EXPECT_EQ(shown.find("disagree"), std::string::npos) << shown;
  } else {
    EXPECT_NE(shown.find(" %% The Auxiliary Statement file '"), std::string::npos) << shown;
    EXPECT_NE(shown.find("novek.axs' and the Auxiliary Table file '"), std::string::npos) << shown;
    EXPECT_NE(shown.find("novek.axt' disagree: " + what + "."), std::string::npos) << what << "\n" << shown;
    EXPECT_EQ(shown.find("is damaged"), std::string::npos) << shown;
  }
  EXPECT_NE(r.out.find(p.error), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("internal program error"), std::string::npos) << r.out;
  for (const auto& [n, _] : r.outputs) {
    EXPECT_EQ(n.find(".sl4"), std::string::npos) << n;
    EXPECT_EQ(n.find("summary"), std::string::npos) << n;
  }
}

// The third READ of the data phase, its statement number and file.
const DataStatement& third_read(Bytes& b) {
  static std::vector<DataStatement> reads;
  reads.clear();
  for (const DataStatement& s : data_statements(b))
    if (s.kind == "rd") reads.push_back(s);
  EXPECT_GE(reads.size(), 3u);
  EXPECT_EQ(reads.size() >= 3 ? reads[2].readno() : 0, 3);
  return reads.at(2);
}

// The second set record and its name.
std::string second_set_name(Bytes& b) {
  const auto sets = after_markers(b, "st", 74);
  EXPECT_GE(sets.size(), 2u);
  std::string n(reinterpret_cast<const char*>(sets.at(1)) + 8, 12);
  return n.substr(0, n.find_last_not_of(' ') + 1);
}

std::string other_name(const std::string& n) { return (n[0] == 'Q' ? "R" : "Q") + n.substr(1); }

INSTANTIATE_TEST_SUITE_P(
    Mismatches, FilesDisagree,
    ::testing::Values(
        // READ 3's file in the Table file made 2; and the
        // same READ's file in the Statement file: both held.
        Disagreement{"ReadFileInTheTableFile", "novek.cmf",
                     {nullptr, [](Bytes& b) { return put_i4(table(b, "RDFN", 4).at(3), 2), true; }},
                     "novek.axt",
                     [](Bytes& b) {
                       return testing::table_entry_differs("RDFN", 3, "2", std::to_string(third_read(b).flno()));
                     },
                     "E-Unexpected RDFN"},
        Disagreement{"ReadFileInTheStatementFile", "johansen.cmf",
                     {[](Bytes& b) { return put_i4(third_read(b).fields(), 2), true; }, nullptr},
                     "novek.axs",
                     [](Bytes& b) {
                       const DataStatement& r = third_read(b);
                       return testing::statement_field_differs(
                           "FLNO", testing::record_number(b, static_cast<size_t>(r.main - b.data())), "rd", "2",
                           std::to_string(r.flno()));
                     },
                     "E-Unexpected FLNO"},
        // A set's name in either file: the Table file's held, the
        // Statement file's a text of the messages only, held against the
        // Table file's.
        Disagreement{"SetNameInTheTableFile", "novek.cmf",
                     {nullptr,
                      [](Bytes& b) {
                        unsigned char* n = table(b, "STNM", 12).at(2);
                        n[0] = n[0] == 'Q' ? 'R' : 'Q';
                        return true;
                      }},
                     "novek.axt",
                     [](Bytes& b) {
                       const std::string n = second_set_name(b);
                       return testing::table_entry_differs("STNM", 2, other_name(n), n);
                     },
                     "E-Unexpected STNM"},
        Disagreement{"SetNameInTheStatementFile", "gragg.cmf",
                     {[](Bytes& b) {
                        unsigned char* r = after_markers(b, "st", 74).at(1);
                        r[8] = r[8] == 'Q' ? 'R' : 'Q';
                        return true;
                      },
                      nullptr},
                     nullptr,
                     [](Bytes& b) {
                       const std::string n = second_set_name(b);
                       return "the record of set 2 of the Statement file names it '" + other_name(n) +
                              "', where entry 2 of the Table file's table 'STNM' holds '" + n + "'";
                     },
                     "E-Unexpected N1"}),
    [](const ::testing::TestParamInfo<Disagreement>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace novek
