// The letters of the update's WRITE records on the 3x5 example, in the
// update between the steps (after "BUPD") and in the update after the
// extrapolation (after "BUDX"). A damaged letter a stream reads is refused
// before the run computes, naming the Statement file, with no output left;
// what an update's WRITE may hold is what the update can carry out: its
// file's form, and arguments for a part to select. The letters the
// record's fields give a meaning to, and the fields no step of a stream
// reads (the form and the separator after the extrapolation), still run.
#include <gtest/gtest.h>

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
  // Text of the refusal after the file's name ("" for an accepted letter).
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

class DamagedUpdateLetter : public ::testing::TestWithParam<LetterCase> {};

TEST_P(DamagedUpdateLetter, IsRefusedNamingTheStatementFileBeforeTheRunComputes) {
  const LetterCase& c = GetParam();
  const Ran r = run_with_letter(c);
  EXPECT_EQ(r.rc, 1) << r.out;
  EXPECT_NE(r.out.find(" %% "), std::string::npos) << r.out;
  const std::string refusal = testing::unwrapped(testing::refusal(r.out));
  EXPECT_NE(refusal.find("novek.axs'"), std::string::npos) << r.out;
  EXPECT_NE(refusal.find(c.why), std::string::npos) << refusal;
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
        // The form: the letters of the field and no other byte; an update
        // writes Header Array data, to the updated version of the file its
        // data were read from when that is a Header Array file.
        LetterCase{"FormBlank", Stream::between_steps, Letter::FLFORM, ' ',
                   "gives logical file 1 the form ' ', where entry 1 of the Table file's table 'FLFM' holds 'h'"},
        LetterCase{"FormText", Stream::between_steps, Letter::FLFORM, 't', "gives logical file 1 the form 't'"},
        LetterCase{"FormGams", Stream::between_steps, Letter::FLFORM, 'g', "gives logical file 1 the form 'g'"},
        LetterCase{"FormTextJohansen", Stream::between_steps, Letter::FLFORM, 't', "gives logical file 1 the form 't'",
                   "johansen.cmf"},
        LetterCase{"FormOther", Stream::between_steps, Letter::FLFORM, 'Z', "for FLFORM, none of ' htg'"},
        LetterCase{"FormNul", Stream::between_steps, Letter::FLFORM, 0x00, "for FLFORM"},
        LetterCase{"FormHigh", Stream::between_steps, Letter::FLFORM, 0x80, "for FLFORM"},
        // The initial-data letter.
        // Formula(initial) data between the steps, which the last step of
        // each pass does not write, where the update after the
        // extrapolation copies the array from the passes' files.
        LetterCase{"InitialFormulaCopiedAfterExtrapolation", Stream::between_steps, Letter::INITLT, 'n',
                   "the update of 'C00001' in it after extrapolation holds 'f' for INITLT, where the update of the "
                   "same coefficient after each step holds 'n', of formula(initial) data, which the last step does "
                   "not write."},
        LetterCase{"InitialOther", Stream::between_steps, Letter::INITLT, 'Z', "for INITLT, none of 'ynf'"},
        LetterCase{"InitialBlank", Stream::between_steps, Letter::INITLT, ' ', "for INITLT"},
        LetterCase{"InitialNul", Stream::between_steps, Letter::INITLT, 0x00, "for INITLT"},
        // After the extrapolation every other letter means neither; a byte
        // that is no printable character is no letter.
        LetterCase{"InitialNul", Stream::after_extrapolation, Letter::INITLT, 0x00, "for INITLT, which is no letter"},
        LetterCase{"InitialHigh", Stream::after_extrapolation, Letter::INITLT, 0x80, "for INITLT, which is no letter"},
        // The separator of text values.
        LetterCase{"SeparatorNul", Stream::between_steps, Letter::TXSEP, 0x00, "separates text values by '\\x00'"},
        LetterCase{"SeparatorControl", Stream::between_steps, Letter::TXSEP, 0x03, "separates text values by '\\x03'"},
        LetterCase{"SeparatorHigh", Stream::between_steps, Letter::TXSEP, 0xFF, "separates text values by"},
        // Fixed elements and subsets of an array without arguments: the
        // record of the part would be the next statement's first.
        LetterCase{"PartOfNoArguments", Stream::between_steps, Letter::ACTP, 'c',
                   "holds the letter 'c' for ACTP, which selects a part of the arguments of an array that has none"},
        LetterCase{"SubsetsOfNoArguments", Stream::between_steps, Letter::ACTP, 'S',
                   "holds the letter 'S' for ACTP, which selects a part"},
        LetterCase{"SubsetsOfNoArgumentsJohansen", Stream::between_steps, Letter::ACTP, 'S',
                   "holds the letter 'S' for ACTP", "johansen.cmf"},
        LetterCase{"PartOther", Stream::between_steps, Letter::ACTP, 'Z', "for ACTP, none of 'scS'"},
        LetterCase{"PartOther", Stream::after_extrapolation, Letter::ACTP, 'Z', "none of 's', 'c' and 'S'"}),
    case_name);

class AcceptedUpdateLetter : public ::testing::TestWithParam<LetterCase> {};

// A byte of a field no step of the stream reads (the form and the
// separator of the update after the extrapolation, which it does not read
// at all, the separator of an update of Header Array data), or one that
// stands for the letter written: the outputs of the undamaged run.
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

// A letter of the initial-data field with a meaning of its own (after the
// extrapolation any letter but "n" and "f" means neither): the run goes on
// to its outputs. (Formula initial data between the steps of a
// run of one pass, whose update after the pass copies nothing from the
// pass's files.)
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
    ::testing::Values(LetterCase{"InitialFormula", Stream::between_steps, Letter::INITLT, 'n', "", "johansen.cmf"},
                      LetterCase{"InitialFile", Stream::between_steps, Letter::INITLT, 'f'},
                      LetterCase{"InitialYes", Stream::after_extrapolation, Letter::INITLT, 'y'},
                      LetterCase{"InitialOther", Stream::after_extrapolation, Letter::INITLT, 'Z'},
                      LetterCase{"InitialBlank", Stream::after_extrapolation, Letter::INITLT, ' '},
                      LetterCase{"InitialFormula", Stream::after_extrapolation, Letter::INITLT, 'n'}),
    case_name);

}  // namespace
}  // namespace novek
