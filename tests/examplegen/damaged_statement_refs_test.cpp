// The Statement file's set and subset records, range tests, interpreted
// submatrices and update stream, damaged one field at a time on the 3x5
// example. A field that carries the model is held against this program's
// own translation at start-up, and a name it gives for messages against
// the thing it names: a mismatch is refused with exit code 1, the file
// named, no internal-error banner and no results. A letter whose other
// values mean the translation's value runs to the undamaged outputs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "common/framedrecords.h"
#include "common/runtext.h"
#include "common/tempdir.h"
#include "examplegen/copyruns.h"

namespace novek {
namespace {

using Bytes = std::vector<unsigned char>;
using Record = testing::FramedRecord;
using Ran = testing::CopyRun;
using testing::expect_same_outputs;
using testing::i4;
using testing::put_i4;
using testing::undamaged_run;

// The data of the record after the N-th (0 first) marker record "    CODE"
// (or "    CODE" and a statement number) that follows the record holding
// FROM alone ("" for the start of the file); nullptr when there is none.
unsigned char* after_marker(Bytes& b, const std::string& code, size_t n, const std::string& from = "",
                            size_t* length = nullptr) {
  const auto rs = testing::framed_records(b);
  size_t k = 0;
  if (!from.empty()) {
    while (k < rs.size() && !testing::holds_text(b, rs[k], from)) ++k;
    ++k;
  }
  const std::string marker = "    " + code;
  for (; k + 1 < rs.size(); ++k) {
    const Record& r = rs[k];
    if ((r.length != 6 && r.length != 10) || std::memcmp(&b[r.at], marker.data(), 6) != 0) continue;
    if (n-- > 0) continue;
    if (length != nullptr) *length = rs[k + 1].length;
    return &b[rs[k + 1].at];
  }
  return nullptr;
}

// A write record of the update stream ("wr" after "BUDX"): the offsets of
// its type, origin and same-flag letters follow its index count.
size_t letter_at(const unsigned char* w, char field) {
  const size_t n = static_cast<size_t>(i4(w + 9));
  return (field == 't' ? 34 : field == 'o' ? 59 : 68) + 4 * n;
}

// Runs CMF on the example's inputs with the Statement file AXS.
Ran run_with(const Bytes& axs, const std::string& cmf) { return testing::run_in_copy({{"novek.axs", axs}}, cmf); }

const Bytes& good_axs() { return testing::example_input("novek.axs"); }

void expect_refused(const Ran& r, const std::string& text, const std::string& shown) {
  EXPECT_EQ(r.rc, 1) << shown << "\n" << r.out;
  EXPECT_NE(testing::refusal(r.out).find("novek.axs'"), std::string::npos) << shown << ": the file is not named\n"
                                                                          << r.out;
  EXPECT_EQ(r.out.find("internal program error"), std::string::npos) << shown << ": the banner\n" << r.out;
  EXPECT_NE(r.out.find("(" + text + ")"), std::string::npos) << shown << "\n" << r.out;
  EXPECT_EQ(r.out.find("Sanitizer"), std::string::npos) << shown << "\n" << r.out;
}

// A field the start-up holds against this program's translation: its name
// (with its ordinal, as "VSET 1"), the kind of its record, and the value
// found and the translation's as the refusal shows them (integers plain,
// letters and texts in single quotes).
struct Held {
  std::string field, kind, found, own;
};

// The number (1 first) of the record of B that holds the first byte in
// which B differs from the example's Statement file.
size_t first_damaged_record(const Bytes& b) {
  const Bytes& good = good_axs();
  size_t at = 0;
  while (at < b.size() && at < good.size() && b[at] == good[at]) ++at;
  const auto rs = testing::framed_records(good);
  size_t k = 0;
  while (k < rs.size() && rs[k].start + rs[k].size <= at) ++k;
  return k + 1;
}

// The refusal of the run R of the Statement file B by the start-up's
// comparison with the translation, at the field H.
void expect_held(const Ran& r, const Bytes& b, const Held& h, const std::string& shown) {
  expect_refused(r, "E-Unexpected " + h.field.substr(0, h.field.find(' ')), shown);
  const std::string text = "field " + h.field + " of its record " + std::to_string(first_damaged_record(b)) + " (" +
                           h.kind + ") holds " + h.found + ", where this program's translation holds " + h.own;
  EXPECT_NE(testing::unwrapped(testing::refusal(r.out)).find(text), std::string::npos) << shown << "\n"
                                                                                       << text << "\n"
                                                                                       << r.out;
}

// One damage of the Statement file; false when the example has no such
// record.
using Damage = std::function<bool(Bytes&)>;

// Refused by the start-up's comparison (HELD), or by a check of a name
// given for messages with ERROR.
struct Refused {
  const char* name;
  const char* cmf;
  Damage make;
  const char* error;
  Held held = {};
};

class RefusedReference : public ::testing::TestWithParam<Refused> {};

// What a run prints when its first real step begins (a simulation, a run
// of the data statements alone), and when it solves.
constexpr const char* kFirstStep[] = {"Beginning pass number 1", "Beginning the reads, formulas"};
constexpr const char* kSolve = "(Calculating the LU decomposition.)";

TEST_P(RefusedReference, NamesTheFileBeforeAnyResult) {
  const Refused& p = GetParam();
  Bytes b = good_axs();
  ASSERT_TRUE(p.make(b)) << "no such record";
  ASSERT_NE(b, good_axs());
  const Ran r = run_with(b, p.cmf);
  if (p.held.field.empty()) {
    expect_refused(r, p.error, p.name);
  } else {
    expect_held(r, b, p.held, p.name);
  }
  // Refused at start-up or by the checks of the preliminary step, before
  // the first real step computes or the system is solved; no output is
  // left (the Solution file, the summary, the updated data).
  for (const char* step : kFirstStep)
    EXPECT_EQ(r.out.find(step), std::string::npos) << p.name << ": refused late\n" << r.out;
  EXPECT_EQ(r.out.find(kSolve), std::string::npos) << p.name;
  for (const auto& [n, _] : r.outputs) ADD_FAILURE() << p.name << ": " << n << " left";
}

// The range test N (0 first) of the statements after the record FROM; the
// offset of its first position after its sets.
unsigned char* range_test(Bytes& b, const std::string& from, size_t n) { return after_marker(b, "cv", n, from); }
size_t first_position(const unsigned char* r) { return 35 + 4 * static_cast<size_t>(i4(r + 31)); }

// The first description of an interpreted submatrix for variable VAR; the
// offsets of its variable name and of its number of variable arguments.
unsigned char* description_of(Bytes& b, const std::string& var) {
  for (size_t n = 0;; ++n) {
    size_t len = 0;
    unsigned char* r = after_marker(b, "sf", n, "BEQS", &len);
    if (r == nullptr || len < 63) return nullptr;
    const size_t at = 63 + 4 * static_cast<size_t>(i4(r + 59)) + 4;
    if (at + 15 <= len && std::string(reinterpret_cast<const char*>(r) + at, var.size()) == var && r[at + var.size()] == ' ')
      return r;
  }
}
size_t name_at(const unsigned char* d) { return 63 + 4 * static_cast<size_t>(i4(d + 59)) + 4; }
size_t nv_at(const unsigned char* d) { return name_at(d) + 15; }

// The first set record made from a file: its element source made 0x87, a
// letter that makes no names, so that the subset of it matched by names
// finds none.
// The element source of the first set record, "r" (names read from a
// file), made TO.
Damage set_source(unsigned char to) {
  return [to](Bytes& b) {
    unsigned char* r = after_marker(b, "st", 0);
    if (r == nullptr || r[26] != 'r') return false;
    r[26] = to;
    return true;
  };
}

INSTANTIATE_TEST_SUITE_P(
    Statement, RefusedReference,
    ::testing::Values(
        // The kind letter of a set record, in every kind of run: a letter
        // that makes no names, and a byte that is no letter.
        Refused{"SetElementSourceDataOnly", "novek.cmf", set_source('q'), "", {"ELST", "st", "'q'", "'r'"}},
        Refused{"SetElementSourceJohansen", "johansen.cmf", set_source('q'), "", {"ELST", "st", "'q'", "'r'"}},
        Refused{"SetElementSourceGragg", "gragg.cmf", set_source('q'), "", {"ELST", "st", "'q'", "'r'"}},
        Refused{"SetElementSourceOfNoLetter", "johansen.cmf", set_source(0x87), "", {"ELST", "st", "'\\x87'", "'r'"}},
        // A set record's name against the model's set table, the subset
        // record's name of its set against the set's; the subset record's
        // superset.
        Refused{"SetRecordName", "novek.cmf",
                [](Bytes& b) {
                  unsigned char* r = after_marker(b, "st", 1);
                  if (r == nullptr) return false;
                  r[8] = r[8] == 'Q' ? 'R' : 'Q';
                  return true;
                },
                "E-Unexpected N1"},
        Refused{"SubsetOfAnotherBigSet", "novek.cmf",
                [](Bytes& b) {
                  unsigned char* r = after_marker(b, "ss", 0);
                  if (r == nullptr) return false;
                  put_i4(r + 12, i4(r + 8));  // its small set
                  return true;
                },
                "", {"B", "ss", "3", "2"}},
        Refused{"SubsetRecordSmallSetName", "novek.cmf",
                [](Bytes& b) {
                  unsigned char* r = after_marker(b, "ss", 0);
                  if (r == nullptr) return false;
                  r[25] = r[25] == 'Q' ? 'R' : 'Q';
                  return true;
                },
                "E-Unexpected N1"},
        // A range test's coefficient number, and a set of it, against the
        // coefficient the driver tests; its WHEN letter.
        Refused{"RangeTestCoefficientNumber", "novek.cmf",
                [](Bytes& b) {
                  unsigned char* r = after_marker(b, "cv", 0);
                  if (r == nullptr) return false;
                  put_i4(r + 27, i4(r + 27) + 1);
                  return true;
                },
                "", {"CSNO", "cv", "5", "4"}},
        Refused{"RangeTestSet", "novek.cmf",
                [](Bytes& b) {
                  unsigned char* r = after_marker(b, "cv", 0);
                  if (r == nullptr || i4(r + 31) < 1) return false;
                  put_i4(r + 35, i4(r + 35) == 1 ? 2 : 1);
                  return true;
                },
                "", {"SETNO 1", "cv", "1", "2"}},
        Refused{"RangeTestWhen", "novek.cmf",
                [](Bytes& b) {
                  unsigned char* r = after_marker(b, "cv", 0);
                  if (r == nullptr) return false;
                  r[4] = 'x';
                  return true;
                },
                "", {"WHEN", "cv", "'x'", "'s'"}},
        // A subset made by names whose record says its map is made by
        // none: the map left empty (subset 3, COMM in PROD).
        Refused{"SubsetMapMadeByNone", "novek.cmf",
                [](Bytes& b) {
                  unsigned char* r = after_marker(b, "ss", 2);
                  if (r == nullptr || r[16] != 'e') return false;
                  r[16] = 'f';
                  return true;
                },
                "", {"SSTP", "ss", "'f'", "'e'"}},
        // The records the run reads only after the preliminary step: the
        // data statements' range tests at the first real step, the
        // descriptions of the interpreted submatrices at the equations, the
        // update's range tests after the solve and the stream of the update
        // after extrapolation after the passes; all held at start-up.
        Refused{"DataRangeTestFirstPosition", "novek.cmf",
                [](Bytes& b) {
                  unsigned char* r = range_test(b, "BCBC", 0);
                  if (r == nullptr) return false;
                  put_i4(r + first_position(r), i4(r + first_position(r)) + 1);
                  return true;
                },
                "", {"FIRST", "cv", "2", "1"}},
        Refused{"UpdateRangeTestCoefficientNumber", "johansen.cmf",
                [](Bytes& b) {
                  unsigned char* r = range_test(b, "BUPD", 0);
                  if (r == nullptr) return false;
                  put_i4(r + 27, i4(r + 27) + 1);
                  return true;
                },
                "", {"CSNO", "BUPD cv", "5", "4"}},
        Refused{"UpdateRangeTestFirstPosition", "johansen.cmf",
                [](Bytes& b) {
                  unsigned char* r = range_test(b, "BUPD", 3);
                  if (r == nullptr) return false;
                  put_i4(r + first_position(r), i4(r + first_position(r)) + 1);
                  return true;
                },
                "", {"FIRST", "BUPD cv", "2", "1"}},
        Refused{"UpdateRangeTestBound", "gragg.cmf",
                [](Bytes& b) {
                  unsigned char* r = range_test(b, "BUPD", 1);
                  if (r == nullptr || r[7] != '0') return false;
                  r[7] = 'x';
                  return true;
                },
                "", {"BOUND", "BUPD cv", "'x'", "'0'"}},
        Refused{"DescriptionOfAnotherVariable", "johansen.cmf",
                [](Bytes& b) {
                  unsigned char* d = description_of(b, "qgd");
                  if (d == nullptr) return false;
                  d[name_at(d)] = 'x';
                  return true;
                },
                "E-Interpreted submatrices out of step"},
        Refused{"DescriptionRowsOverAnotherSet", "johansen.cmf",
                [](Bytes& b) {
                  unsigned char* d = description_of(b, "qgd");
                  if (d == nullptr || i4(d + 51) < 1) return false;
                  put_i4(d + 63, i4(d + 63) == 1 ? 2 : 1);
                  return true;
                },
                "", {"SETS 1", "sf", "2", "1"}},
        Refused{"DescriptionIndexItDoesNotHave", "johansen.cmf",
                [](Bytes& b) {
                  unsigned char* d = description_of(b, "pim");
                  if (d == nullptr || i4(d + nv_at(d)) < 1) return false;
                  put_i4(d + nv_at(d) + 4, 8);
                  return true;
                },
                "", {"VREF 1", "sf", "8", "2"}},
        Refused{"ExtrapolationUpdateIndexCount", "johansen.cmf",
                [](Bytes& b) {
                  unsigned char* w = after_marker(b, "wr", 0, "BUDX");
                  if (w == nullptr) return false;
                  put_i4(w + 9, 8);
                  return true;
                },
                "", {"NARG", "BUDX wr", "8", "3"}},
        Refused{"ExtrapolationUpdateOverAnotherSet", "gragg.cmf",
                [](Bytes& b) {
                  unsigned char* w = after_marker(b, "wr", 0, "BUDX");
                  if (w == nullptr || i4(w + 9) < 1) return false;
                  put_i4(w + 13, i4(w + 13) == 1 ? 2 : 1);
                  return true;
                },
                "", {"ARGSET 1", "BUDX wr", "1", "6"}}),
    [](const ::testing::TestParamInfo<Refused>& i) { return std::string(i.param.name); });

// Interpreted submatrices whose variable runs over another set than the
// variable's: refused at start-up, at the first description, before the
// system is solved.
TEST(DamagedStatementReferences, InterpretedSubmatrixOverAnotherSetOfItsVariable) {
  Bytes b = good_axs();
  // Every description with a variable argument: its first set made another
  // (those of variables whose submatrices are not computed are not looked
  // at; the first that is computed is refused).
  int damaged = 0;
  for (size_t n = 0;; ++n) {
    size_t len = 0;
    unsigned char* r = after_marker(b, "sf", n, "BEQS", &len);
    // The descriptions end where the update streams begin (their "sf"
    // records are a file's, of a few bytes).
    if (r == nullptr || len < 63) break;
    const size_t nall = static_cast<size_t>(i4(r + 59));
    const size_t nv_at = 63 + 4 * nall + 4 + 15;
    ASSERT_LE(nv_at + 4, len);
    const int32_t nv = i4(r + nv_at);
    if (nv < 1) continue;
    ASSERT_LE(nv_at + 8 + 8 * static_cast<size_t>(nv), len);
    unsigned char* set = r + nv_at + 4 + 4 * static_cast<size_t>(nv);
    put_i4(set, i4(set) == 1 ? 2 : 1);
    ++damaged;
  }
  ASSERT_GT(damaged, 0) << "no description with a variable argument";
  const Ran r = run_with(b, "johansen.cmf");
  expect_held(r, b, {"VSET 1", "sf", "2", "1"}, "variable set");
  for (const auto& [n, _] : r.outputs) EXPECT_EQ(n.find(".sl4"), std::string::npos) << n;
}

// The fields of the late records that nothing reads (the leading four
// characters of a range test, of a description and of an array of the
// update after extrapolation; a description's second text and the integer
// after its index sets), changed in every such record: the runs that read
// all of those records before they compute give the undamaged runs'
// outputs.
TEST(DamagedStatementReferences, FieldsOfLateRecordsThatNothingReadsChangeNothing) {
  Bytes b = good_axs();
  int changed = 0;
  const auto mark = [&](unsigned char* r) {
    std::memcpy(r, "ZZZZ", 4);
    ++changed;
  };
  // The range tests of the data statements and of the update.
  for (size_t n = 0; unsigned char* r = range_test(b, "BCBC", n); ++n) mark(r);
  for (size_t n = 0;; ++n) {
    size_t len = 0;
    unsigned char* d = after_marker(b, "sf", n, "BEQS", &len);
    if (d == nullptr || len < 63) break;
    mark(d);
    std::memcpy(d + 31, "not read by anything", 20);
    put_i4(d + name_at(d) - 4, 12345);
  }
  for (size_t n = 0; unsigned char* w = after_marker(b, "wr", n, "BUDX"); ++n) mark(w);
  ASSERT_GT(changed, 600);
  for (const char* cmf : {"johansen.cmf", "gragg.cmf"}) expect_same_outputs(run_with(b, cmf), undamaged_run(cmf), cmf);
}

// The update stream's letters (the Gragg run's update after
// extrapolation): each reads as the value it stands for. (An origin other
// than "y", "n" and "f" is refused: below.)
struct Letter {
  const char* name;
  char field;            // 't' type, 'o' origin, 's' same flag
  char from;             // the letter of the array damaged
  char to;               // the damaged letter
  char equivalent;       // the letter whose run it must equal (0: the undamaged run)
};

class UpdateStreamLetter : public ::testing::TestWithParam<Letter> {};

// The first real array of the update stream whose FIELD is FROM, set to TO.
bool stream_letter(Bytes& b, char field, char from, char to) {
  for (size_t n = 0;; ++n) {
    unsigned char* w = after_marker(b, "wr", n, "BUDX");
    if (w == nullptr) return false;
    const size_t at = letter_at(w, field);
    if (w[at] != static_cast<unsigned char>(from) || w[letter_at(w, 't')] != 'r') continue;
    w[at] = static_cast<unsigned char>(to);
    return true;
  }
}

TEST_P(UpdateStreamLetter, GivesTheResultsOfTheValueItStandsFor) {
  const Letter& p = GetParam();
  Bytes b = good_axs();
  ASSERT_TRUE(stream_letter(b, p.field, p.from, p.to)) << "no such array";
  const Ran got = run_with(b, "gragg.cmf");
  if (p.equivalent == 0) {
    expect_same_outputs(got, undamaged_run("gragg.cmf"), p.name);
    return;
  }
  Bytes e = good_axs();
  ASSERT_TRUE(stream_letter(e, p.field, p.from, p.equivalent));
  expect_same_outputs(got, run_with(e, "gragg.cmf"), p.name);
}

INSTANTIATE_TEST_SUITE_P(
    Letters, UpdateStreamLetter,
    ::testing::Values(Letter{"SameFlagOtherThanY", 's', 'n', 'q', 0},
                      Letter{"SameFlagABlank", 's', 'n', ' ', 0}),
    [](const ::testing::TestParamInfo<Letter>& i) { return std::string(i.param.name); });

// A type other than "r" and "i" would write nothing (the updated data file
// would lack that array): refused at start-up, before the passes, with no
// updated file.
TEST(DamagedStatementReferences, UpdateOfAnotherTypeIsRefusedBeforeTheRunComputes) {
  Bytes b = good_axs();
  unsigned char* w = after_marker(b, "wr", 0, "BUDX");
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(w[letter_at(w, 't')], 'r');
  w[letter_at(w, 't')] = 'x';
  const Ran got = run_with(b, "gragg.cmf");
  expect_held(got, b, {"CSTP", "BUDX wr", "'x'", "'r'"}, "type");
  EXPECT_EQ(got.out.find(kFirstStep[0]), std::string::npos) << got.out;
  for (const auto& [n, _] : got.outputs) ADD_FAILURE() << n << " left";
}

// A byte that is no printable character (NUL, a control byte, the
// tabulator, DEL, 0x80 and more) is no letter, and a READ number beyond the
// model's none of its READs: refused naming the file, by the start-up's
// comparison where the field is held (the same flag, the type, the READ
// number) and by the update's own check of the origin, which chooses only
// the array's long name.
TEST(DamagedStatementReferences, UpdateStreamBytesOfNoMeaning) {
  struct Case {
    const char* name;
    Damage make;
    const char* error;
    Held held = {};
  } cases[] = {
      {"origin NUL", [](Bytes& b) { return stream_letter(b, 'o', 'f', '\0'); }, "E-Unexpected INITLT"},
      {"same flag a control byte", [](Bytes& b) { return stream_letter(b, 's', 'n', '\x1b'); }, "",
       {"CSUPD", "BUDX wr", "'\\x1b'", "'n'"}},
      // No printable character is no letter: the tabulator, DEL, the
      // bytes of 0x80 and more.
      {"same flag a tab", [](Bytes& b) { return stream_letter(b, 's', 'n', '\t'); }, "",
       {"CSUPD", "BUDX wr", "'\\x09'", "'n'"}},
      {"type 0x80", [](Bytes& b) { return stream_letter(b, 't', 'r', '\x80'); }, "",
       {"CSTP", "BUDX wr", "'\\x80'", "'r'"}},
      {"origin 0xFF", [](Bytes& b) { return stream_letter(b, 'o', 'f', '\xff'); }, "E-Unexpected INITLT"},
      {"same flag DEL", [](Bytes& b) { return stream_letter(b, 's', 'n', '\x7f'); }, "",
       {"CSUPD", "BUDX wr", "'\\x7f'", "'n'"}},
      {"READ number beyond the model's",
       [](Bytes& b) {
         unsigned char* w = after_marker(b, "wr", 0, "BUDX");
         if (w == nullptr) return false;
         put_i4(w + letter_at(w, 's') - 4, 87);
         return true;
       },
       "", {"READNO", "BUDX wr", "87", "3"}},
  };
  for (const Case& c : cases) {
    Bytes b = good_axs();
    ASSERT_TRUE(c.make(b)) << c.name;
    const Ran r = run_with(b, "gragg.cmf");
    if (c.held.field.empty()) {
      expect_refused(r, c.error, c.name);
    } else {
      expect_held(r, b, c.held, c.name);
    }
    EXPECT_EQ(r.outputs.count("gragg-basedata.upd"), 0u) << c.name << ": an updated file left";
  }
}

}  // namespace
}  // namespace novek

namespace novek {
namespace {

// The header of the update's WRITE (after "BUPD", before "BUDX") of the
// coefficient NAME: in its main record, after ACTP, CSNO, NARG, the NARG
// sets, FLNO, NWFLNO and FLFORM; nullptr when there is none.
unsigned char* update_header(Bytes& b, const std::string& name) {
  const auto rs = testing::framed_records(b);
  size_t end = 0;
  while (end < rs.size() && !testing::holds_text(b, rs[end], "BUDX")) ++end;
  if (end == rs.size()) return nullptr;
  for (size_t n = 0;; ++n) {
    unsigned char* w = after_marker(b, "wr", n, "BUPD");
    if (w == nullptr || w >= &b[rs[end].at]) return nullptr;
    const size_t base = 13 + 4 * static_cast<size_t>(i4(w + 9));
    if (std::memcmp(w + base + 30, name.data(), name.size()) == 0) return w + base + 9;
  }
}

// The Statement file with the header of the update of coefficient NAME
// made HEADER.
Bytes with_update_header(const std::string& name, const std::string& header) {
  Bytes b = good_axs();
  unsigned char* h = update_header(b, name);
  EXPECT_NE(h, nullptr) << name;
  if (h != nullptr) std::memcpy(h, header.data(), 4);
  return b;
}

struct UpdateHeader {
  const char* name;
  const char* cmf;
  const char* coefficient;
  const char* header;  // the damaged header
  const char* own;     // the header of this program's translation, its READ's
};

class UpdateWriteHeader : public ::testing::TestWithParam<UpdateHeader> {};

// An update's WRITE stores the updated coefficient at the header its
// Header Array READs read it from: the later steps, passes and
// subintervals find it there, and the updated file holds it under that
// header. Another header, a real one or not, is refused at start-up naming
// the Statement file, the header and the translation's, before the run
// computes: no Solution file, no updated data, no summary. It once gave
// exit 0 with the updated data under the damaged header (Johansen), or
// failed after the simulation naming a scratch file (Gragg).
TEST_P(UpdateWriteHeader, OtherThanItsReadsIsRefusedBeforeTheRunComputes) {
  const UpdateHeader& p = GetParam();
  const Bytes b = with_update_header(p.coefficient, p.header);
  const Ran r = run_with(b, p.cmf);
  expect_held(r, b, {"HEADER", "BUPD wr", std::string("'") + p.header + "'", std::string("'") + p.own + "'"}, p.name);
  EXPECT_EQ(r.out.find(" Assertion '"), std::string::npos) << r.out;
  for (const auto& [n, _] : r.outputs)
    for (const char* kind : {".sl4", ".upd", "summary", ".ud"}) EXPECT_EQ(n.find(kind), std::string::npos) << n;
}

INSTANTIATE_TEST_SUITE_P(
    Update, UpdateWriteHeader,
    ::testing::Values(
        // One byte: C208 (READ 72 from BASEDATA) made C228.
        UpdateHeader{"AnotherHeaderJohansen", "johansen.cmf", "C00208", "C228", "C208"},
        UpdateHeader{"AnotherHeaderGragg", "gragg.cmf", "C00208", "C228", "C208"},
        // A coefficient read from the parameters (READ 2 of BASEPAR) and
        // updated into BASEDATA, given the header of another READ.
        UpdateHeader{"HeaderOfAnotherReadOfAnotherFile", "johansen.cmf", "C00002", "C055", "C002"},
        // An update that names no READ (READ number 0).
        UpdateHeader{"NoReadNumber", "johansen.cmf", "C00139", "ZZZZ", "C139"}),
    [](const ::testing::TestParamInfo<UpdateHeader>& i) { return std::string(i.param.name); });

// The header of the update in other letters ("c208" for "C208") is the
// same header: a Gragg run of two passes, whose update after
// extrapolation writes the file under the READ's header, gives the
// undamaged run's outputs; a Johansen run, whose update writes the file
// itself, gives them with the array stored under "c208".
TEST(DamagedStatementReferences, UpdateHeaderInOtherLettersIsTheSameHeader) {
  const Bytes b = with_update_header("C00208", "c208");
  expect_same_outputs(run_with(b, "gragg.cmf"), undamaged_run("gragg.cmf"), "gragg");
  const Ran got = run_with(b, "johansen.cmf");
  Ran want = undamaged_run("johansen.cmf");
  const std::string upd = "johansen-basedata.upd";
  ASSERT_TRUE(want.outputs.count(upd));
  Bytes& f = want.outputs.at(upd);
  int stored = 0;
  for (const Record& r : testing::framed_records(f))
    if (testing::holds_text(f, r, "C208")) f[r.at] = 'c', ++stored;
  EXPECT_EQ(stored, 1);
  expect_same_outputs(got, want, "johansen");
}

}  // namespace
}  // namespace novek
