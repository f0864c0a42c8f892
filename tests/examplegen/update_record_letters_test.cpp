// The letters of the update's WRITE records on the 3x5 example, in the
// update between the steps (after "BUPD") and in the update after the
// extrapolation (after "BUDX"). A letter a stream reads with a meaning
// other than that of this program's own translation is refused before the
// run computes, naming the Statement file, the record and field, the
// letter and the translation's, with no output left; a byte that is no
// letter is refused by the update's own reader. The fields no step of a
// stream reads (the form and the separator after the extrapolation, the
// separator of an update of Header Array data) still run.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "common/framedrecords.h"
#include "common/runtext.h"
#include "examplegen/copyruns.h"

namespace novek {
namespace {

using Bytes = std::vector<unsigned char>;
using Ran = testing::CopyRun;

enum class Stream { between_steps, after_extrapolation };
enum class Letter { ACTP, FLFORM, INITLT, TXSEP };

const char* stream_name(Stream s) { return s == Stream::between_steps ? "Between" : "Extrapolated"; }

// The offset in the Statement file B of the letter F of the first update
// WRITE of stream S (0: none). The main record holds, after four blanks,
// ACTP (1 byte), CSNO, NARG, the NARG argument sets, FLNO, NWFLNO (4 bytes
// each), FLFORM (1), HEADER, NWHEAD (4 each), LNLEN (4), CSTP (1), CSOW,
// CSWKST (4 each), CNAME (12), UPDMOD (4), INITLT (1), TXOO (3), TXSEP (1).
size_t letter_at(const Bytes& b, Stream s, Letter f) {
  size_t marker = 0;
  for (const testing::FramedRecord& r : testing::framed_records(b))
    if (testing::holds_text(b, r, "BUDX")) marker = r.at;
  if (marker == 0) return 0;
  for (const testing::DataStatementRecords& st : testing::data_statement_records(b)) {
    if (st.kind != "wr" || (st.first > marker) != (s == Stream::after_extrapolation)) continue;
    const size_t base = st.main + 13 + 4 * static_cast<size_t>(testing::i4(&b[st.main + 9]));
    if (testing::i4(&b[base + 42]) == 0) continue;  // a WRITE of the data phase
    switch (f) {
      case Letter::ACTP: return st.main + 4;
      case Letter::FLFORM: return base + 8;
      case Letter::INITLT: return base + 46;
      case Letter::TXSEP: return base + 50;
    }
  }
  return 0;
}

struct LetterCase {
  const char* name;
  Stream stream;
  Letter field;
  unsigned char byte;
  // Text of the update reader's refusal after the file's name; "" for the
  // refusal of the start-up, which holds the field against this program's
  // translation (or, for the cases that run, none).
  const char* why = "";
  const char* cmf = "gragg.cmf";
};

std::string case_name(const ::testing::TestParamInfo<LetterCase>& i) {
  return std::string(stream_name(i.param.stream)) + i.param.name;
}

// The run of the case's Command file with the case's letter in place.
Ran run_with_letter(const LetterCase& c) {
  Bytes axs = testing::example_input("novek.axs");
  const size_t at = letter_at(axs, c.stream, c.field);
  EXPECT_NE(at, 0u) << "no update WRITE in the stream";
  if (at == 0) return {};
  axs[at] = c.byte;
  return testing::run_in_copy({{"novek.axs", axs}}, c.cmf);
}

// A letter V as a refusal shows it: nothing for a blank, "\x" and
// two hexadecimal digits for a byte that is no printable character.
std::string shown_letter(unsigned char v) {
  if (v == ' ') return "";
  if (v > 0x20 && v < 0x7f) return std::string(1, static_cast<char>(v));
  char t[8];
  std::snprintf(t, sizeof t, "\\x%02x", v);
  return t;
}

const char* field_name(Letter f) {
  switch (f) {
    case Letter::ACTP: return "ACTP";
    case Letter::FLFORM: return "FLFORM";
    case Letter::INITLT: return "INITLT";
    case Letter::TXSEP: return "TXSEP";
  }
  return "";
}

// The start-up's refusal of the case's letter: the field, its record (by
// its place in the example's Statement file), the letter and the one the
// example (the program's own translation) holds there.
std::string held_letter(const LetterCase& c) {
  const Bytes& axs = testing::example_input("novek.axs");
  const size_t at = letter_at(axs, c.stream, c.field);
  const auto rs = testing::framed_records(axs);
  size_t record = 0;
  while (record < rs.size() && rs[record].at + rs[record].length <= at) ++record;
  return std::string("field ") + field_name(c.field) + " of its record " + std::to_string(record + 1) + " (" +
         (c.stream == Stream::between_steps ? "BUPD" : "BUDX") + " wr) holds '" + shown_letter(c.byte) +
         "', where this program's translation holds '" + shown_letter(axs[at]) + "'";
}

class DamagedUpdateLetter : public ::testing::TestWithParam<LetterCase> {};

TEST_P(DamagedUpdateLetter, IsRefusedNamingTheStatementFileBeforeTheRunComputes) {
  const LetterCase& c = GetParam();
  const Ran r = run_with_letter(c);
  EXPECT_EQ(r.rc, 1) << r.out;
  EXPECT_NE(r.out.find(" %% "), std::string::npos) << r.out;
  const std::string refusal = testing::unwrapped(testing::refusal(r.out));
  EXPECT_NE(refusal.find("novek.axs'"), std::string::npos) << r.out;
  const std::string why = *c.why != '\0' ? c.why : held_letter(c);
  EXPECT_NE(refusal.find(why), std::string::npos) << why << "\n" << refusal;
  EXPECT_EQ(r.out.find("internal program error"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("Beginning pass"), std::string::npos) << r.out;
  for (const auto& [name, bytes] : r.outputs) ADD_FAILURE() << name << " was left";
}

// The offsets of the records as the generator writes them: the first
// update WRITE between the steps is of C00001, a coefficient without
// arguments; the first array after the extrapolation is C00013's.
INSTANTIATE_TEST_SUITE_P(
    Damaged, DamagedUpdateLetter,
    ::testing::Values(
        // The form: an update writes Header Array data, to the updated
        // version of the file its data were read from when that is a Header
        // Array file; another form writes another file.
        LetterCase{"FormBlank", Stream::between_steps, Letter::FLFORM, ' '},
        LetterCase{"FormText", Stream::between_steps, Letter::FLFORM, 't'},
        LetterCase{"FormGams", Stream::between_steps, Letter::FLFORM, 'g'},
        LetterCase{"FormTextJohansen", Stream::between_steps, Letter::FLFORM, 't', "", "johansen.cmf"},
        LetterCase{"FormOther", Stream::between_steps, Letter::FLFORM, 'Z'},
        LetterCase{"FormNul", Stream::between_steps, Letter::FLFORM, 0x00},
        LetterCase{"FormHigh", Stream::between_steps, Letter::FLFORM, 0x80},
        // The initial-data letter.
        // Formula(initial) data between the steps, which the last step of
        // each pass does not write, where the update after the
        // extrapolation copies the array from the passes' files.
        LetterCase{"InitialFormulaCopiedAfterExtrapolation", Stream::between_steps, Letter::INITLT, 'n'},
        // Formula(initial) data in a run of one pass, whose last step
        // would not write them; data read from a file, whose update would
        // keep the record's long name.
        LetterCase{"InitialFormula", Stream::between_steps, Letter::INITLT, 'n', "", "johansen.cmf"},
        LetterCase{"InitialFile", Stream::between_steps, Letter::INITLT, 'f'},
        // A byte that is no letter; letters that mean neither of those, as
        // the translation's "y", which the update's reader takes for
        // damage all the same.
        LetterCase{"InitialNul", Stream::between_steps, Letter::INITLT, 0x00},
        LetterCase{"InitialOther", Stream::between_steps, Letter::INITLT, 'Z', "for INITLT, none of 'ynf'"},
        LetterCase{"InitialBlank", Stream::between_steps, Letter::INITLT, ' ', "for INITLT"},
        // After the extrapolation every other letter means neither; a byte
        // that is no printable character is no letter.
        LetterCase{"InitialNul", Stream::after_extrapolation, Letter::INITLT, 0x00, "for INITLT, which is no letter"},
        LetterCase{"InitialHigh", Stream::after_extrapolation, Letter::INITLT, 0x80, "for INITLT, which is no letter"},
        // The separator of text values, which an update of Header Array
        // data does not read: a byte that separates no text.
        LetterCase{"SeparatorNul", Stream::between_steps, Letter::TXSEP, 0x00, "separates text values by '\\x00'"},
        LetterCase{"SeparatorControl", Stream::between_steps, Letter::TXSEP, 0x03, "separates text values by '\\x03'"},
        LetterCase{"SeparatorHigh", Stream::between_steps, Letter::TXSEP, 0xFF, "separates text values by"},
        // Fixed elements and subsets of an array without arguments: the
        // record of the part would be the next statement's first.
        LetterCase{"PartOfNoArguments", Stream::between_steps, Letter::ACTP, 'c'},
        LetterCase{"SubsetsOfNoArguments", Stream::between_steps, Letter::ACTP, 'S'},
        LetterCase{"SubsetsOfNoArgumentsJohansen", Stream::between_steps, Letter::ACTP, 'S', "", "johansen.cmf"},
        LetterCase{"PartOther", Stream::between_steps, Letter::ACTP, 'Z'},
        LetterCase{"PartOther", Stream::after_extrapolation, Letter::ACTP, 'Z'}),
    case_name);

class AcceptedUpdateLetter : public ::testing::TestWithParam<LetterCase> {};

// A byte of a field no step of the stream reads (the form and the
// separator of the update after the extrapolation, which it does not read
// at all, the separator of an update of Header Array data): the outputs of
// the undamaged run.
TEST_P(AcceptedUpdateLetter, RunsToTheUndamagedOutputs) {
  const LetterCase& c = GetParam();
  testing::expect_same_outputs(run_with_letter(c), testing::undamaged_run(c.cmf), case_name(::testing::TestParamInfo<LetterCase>(c, 0)));
}

INSTANTIATE_TEST_SUITE_P(
    Letters, AcceptedUpdateLetter,
    ::testing::Values(LetterCase{"FormBlank", Stream::after_extrapolation, Letter::FLFORM, ' '},
                      LetterCase{"FormText", Stream::after_extrapolation, Letter::FLFORM, 't'},
                      LetterCase{"FormGams", Stream::after_extrapolation, Letter::FLFORM, 'g'},
                      LetterCase{"SeparatorComma", Stream::between_steps, Letter::TXSEP, ','},
                      LetterCase{"SeparatorTab", Stream::between_steps, Letter::TXSEP, '\t'},
                      LetterCase{"SeparatorTilde", Stream::between_steps, Letter::TXSEP, '~'},
                      LetterCase{"SeparatorComma", Stream::after_extrapolation, Letter::TXSEP, ','},
                      LetterCase{"SeparatorTab", Stream::after_extrapolation, Letter::TXSEP, '\t'},
                      LetterCase{"SeparatorSemicolon", Stream::after_extrapolation, Letter::TXSEP, ';'},
                      LetterCase{"FormOther", Stream::after_extrapolation, Letter::FLFORM, 'Z'},
                      LetterCase{"FormNul", Stream::after_extrapolation, Letter::FLFORM, 0x00},
                      LetterCase{"FormControl", Stream::after_extrapolation, Letter::FLFORM, 0x1F},
                      LetterCase{"FormDel", Stream::after_extrapolation, Letter::FLFORM, 0x7F},
                      LetterCase{"FormHigh", Stream::after_extrapolation, Letter::FLFORM, 0x80},
                      LetterCase{"FormFF", Stream::after_extrapolation, Letter::FLFORM, 0xFF},
                      LetterCase{"SeparatorNul", Stream::after_extrapolation, Letter::TXSEP, 0x00},
                      LetterCase{"SeparatorControl", Stream::after_extrapolation, Letter::TXSEP, 0x03},
                      LetterCase{"SeparatorDel", Stream::after_extrapolation, Letter::TXSEP, 0x7F},
                      LetterCase{"SeparatorHigh", Stream::after_extrapolation, Letter::TXSEP, 0x80}),
    case_name);

class OtherUpdateLetter : public ::testing::TestWithParam<LetterCase> {};

// A letter of the initial-data field of the update after the
// extrapolation, where it chooses only the long name the array gets (any
// letter but "n" and "f" means neither): the run goes on to its outputs.
TEST_P(OtherUpdateLetter, RunsToItsOutputs) {
  const LetterCase& c = GetParam();
  const Ran r = run_with_letter(c);
  ASSERT_EQ(r.rc, 0) << r.out.substr(r.out.size() > 3000 ? r.out.size() - 3000 : 0);
  EXPECT_EQ(r.out.find("internal program error"), std::string::npos);
  const std::string run = std::string(c.cmf).substr(0, std::string(c.cmf).find('.'));
  EXPECT_EQ(r.outputs.count(run + "-basedata.upd"), 1u);
  EXPECT_EQ(r.outputs.count(run + ".sl4"), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Letters, OtherUpdateLetter,
    ::testing::Values(LetterCase{"InitialYes", Stream::after_extrapolation, Letter::INITLT, 'y'},
                      LetterCase{"InitialOther", Stream::after_extrapolation, Letter::INITLT, 'Z'},
                      LetterCase{"InitialBlank", Stream::after_extrapolation, Letter::INITLT, ' '},
                      LetterCase{"InitialFormula", Stream::after_extrapolation, Letter::INITLT, 'n'}),
    case_name);

}  // namespace
}  // namespace novek
