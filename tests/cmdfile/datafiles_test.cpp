// Naming of the actual data files from the Command file: originals, new,
// final updated and intermediate files, the Command-file root, default
// stems, name conflicts, the Display-file check, the blank-name check, and
// the refusal of output names that are the run's inputs or other outputs.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cmdfile/datafiles.h"
#include "runfiles.h"

namespace novek::cmdtest {
namespace {

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// AFN is reached through a const_cast because the table arrives as const; nothing is written here.
// The blank padding is trimmed so that tests can compare with plain literals, and a name that was
// never given compares equal to "". Column j is 1 for the original, 2 for the updated version and
// 3 to 9 for the intermediates, whose names end in .ud3 to .ud9.
std::string name_of(const Rxinc5& T, int32_t i, int32_t j) {
  return std::string(trim_right(const_cast<Rxinc5&>(T).AFN(i, j, T.MMNFL)));
}

// What one call leaves behind: the error message (still blank padded, so tests trim it before
// comparing), the text captured from standard output, and the 128-character name buffer that the
// naming code was handed. That buffer is passed on to KMDFLS by the clash test.
struct Named {
  std::string errmes, output, finame;
};

// The table is a member because tests read names out of it after name() has returned. A test that
// calls name() in a loop reuses the same table, which is why make_table runs on every call.
class DataFileNames : public ::testing::Test {
 protected:
  // The run arrives by value, so setting NUMFL from the number of rows does not change the
  // caller's copy. The default Command-file name gives <cmf> the value "job", so "<cmf>.upd"
  // becomes "job.upd"; a test passes another name to see how the suffix matters.
  Named name(const std::string& cmf, const std::vector<Row>& rows, DataFileRun run, const MethodSettings& s,
             const std::string& cmfname = "job.cmf") {
    Wqcm& cm = cf_.load(cmf);
    // Marks the run as one with a Command file. The terminal tests set 0 here instead, and then
    // the names are asked for.
    WQSCMF(1);
    make_table(T_, rows);
    run.NUMFL = static_cast<int32_t>(rows.size());
    Named r;
    r.errmes = errmes();
    r.finame = blanks(128);
    // The capture starts just before the naming call, so the output holds what KMNMDF says and not
    // what the set-up may print.
    testing_support::StdoutCapture cap;
    KMNMDF(T_, run, s, cm, cmfname, r.finame, r.errmes);
    r.output = cap.text();
    return r;
  }
  // A simulation that updates data. DOWR stays as DataFileRun sets it, and tests that need it
  // switch it on in their own copy.
  static DataFileRun sim() {
    DataFileRun r;
    r.UPDCAP = r.DOUD = r.DOSIM = 1;
    return r;
  }
  CommandFile cf_;
  Rxinc5 T_;
};

// Four rows cover the different sources of a name: a statement, the <cmf> root, a new file, and a
// name already carried by the row. The row "fixed" has no statement in the Command file and still
// ends up as model.har.
TEST_F(DataFileNames, OriginalUpdatedAndIntermediateNames) {
  const Named r = name(
      "file basedata = base.har ;\nupdated file basedata = <cmf>.upd ;\nfile out = Out.har ;\n"
      "file par = par.har ;\n",
      {{"basedata", "old", 'h', 'y'}, {"out", "new", 'h', 'n'}, {"par", "old", 'h', 'n'}, {"fixed", "old", 'h', 'n',
                                                                                          'x', "model.har"}},
      [] {
        DataFileRun r = sim();
        r.DOWR = 1;
        return r;
      }(),
      passes({2, 4, 6}));
  ASSERT_FALSE(is_error(r.errmes)) << r.errmes << "\n" << r.output;
  EXPECT_EQ(name_of(T_, 1, 1), "base.har");
  EXPECT_EQ(name_of(T_, 1, 2), "job.upd");
  // The capital letter survives: a file name keeps the case in which it was written.
  EXPECT_EQ(name_of(T_, 2, 1), "Out.har");
  EXPECT_EQ(name_of(T_, 4, 1), "model.har");
  // The default stem is the updated file's name without its suffix.
  for (int32_t j = 3; j <= 9; ++j) EXPECT_EQ(name_of(T_, 1, j), "job.ud" + std::to_string(j)) << j;
  // A file not updated starts later subintervals from its original.
  EXPECT_EQ(name_of(T_, 3, 8), "par.har");
  EXPECT_EQ(name_of(T_, 3, 9), "par.har");
  // The row par has no updated version, so column 5 stays blank while columns 8 and 9 fall back to
  // par.har.
  EXPECT_EQ(name_of(T_, 3, 5), "");
  EXPECT_TRUE(contains(r.output, "UPDATED VERSION OF DATA FILE WITH LOGICAL NAME 'basedata'")) << r.output;
  // The underline is as long as the heading above it: 47 characters up to the logical name, plus
  // 10 for 'basedata' with its quotes, makes 57.
  EXPECT_TRUE(contains(r.output, " " + std::string(57, '-'))) << r.output;
}

// Row a has a stem from its own statement, so "tmpa" becomes "tmpa.ud5" and the default "a" from
// a.upd is not used. Row b has no such statement, and its updated name "b" is a single character.
TEST_F(DataFileNames, StemsFromStatementsAndFromTheRowNumber) {
  const Named r = name(
      "file a = a.har ;\nupdated file a = a.upd ;\nintermediate file a = tmpa ;\n"
      "file b = b.har ;\nupdated file b = b ;\n",
      {{"a", "old", 'h', 'y'}, {"b", "old", 'h', 'y'}}, sim(), passes({2, 4}), "job.cm");
  ASSERT_FALSE(is_error(r.errmes)) << r.output;
  EXPECT_EQ(name_of(T_, 1, 5), "tmpa.ud5");
  // Too short for a default stem: the row number and this run's process.
  EXPECT_EQ(name_of(T_, 2, 7), "WQXX2_" + std::to_string(::getpid()) + ".ud7");
}

TEST_F(DataFileNames, Errors) {
  // One faulty Command file with the table it is read against. The errmes member is the whole
  // expected error, while message needs to be just a part of the printed text.
  struct Case {
    const char* cmf;
    std::vector<Row> rows;
    const char* errmes;
    const char* message;
  };
  // Rows a and b are old files that are updated, so both need an original and an updated name. Row
  // n is a new file, for which an updated name is an error.
  const Row a{"a", "old", 'h', 'y'}, b{"b", "old", 'h', 'y'}, n{"n", "new", 'h', 'n'};
  // Most entries differ from a valid Command file in one respect, so that the expected error is
  // the first one met. The second entry shows that logical names are matched without regard to
  // case: "file A" repeats "file a". In the stem entry the updated names u.har and v.har differ,
  // so it is the shared stem "s" that is refused.
  const Case cases[] = {
      {"file z = z.har ;", {a}, "E-Unknown logical file name", "Unknown logical file name 'z'."},
      {"file a = x.har ;\nfile A = y.har ;", {a}, "E-Original file name specified twice",
       "has been specified twice on the Command file."},
      {"updated file a = a.upd ;", {a}, "E-One data file not named", "\"file a = <file_name> ;\""},
      {"file a = a.har ;", {a}, "E-One updated data file not named", "\"updated file a = <file_name> ;\""},
      {"file a = d.har ;\nfile n = d.har ;\nupdated file a = u.har ;", {a, n}, "E-File name conflict",
       "an existing file and the other for a new file."},
      {"file a = a.har ;\nfile n = n.har ;\nupdated file n = u.har ;", {a, n}, "E-Do not update NEW file",
       "is a NEW file so must not"},
      {"file a = a.har ;\nupdated file a = u.har ;\nupdated file a = v.har ;", {a}, "E-Updated file name specified twice",
       "Name of updated version of file 'a'"},
      {"file a = a.har ;\nupdated file a : u.har ;", {a}, "E-Error in Command file statement",
       "Expected '=' but found ':'."},
      {"file a = a.har ;\nfile b = b.har ;\nupdated file a = u.har ;\nupdated file b = u.har ;", {a, b},
       "E-Update file name problem", "updated data files must"},
      {"file a = a.har ;\nfile b = b.har ;\nupdated file a = u.har ;\nupdated file b = v.har ;\n"
       "intermediate file a = s ;\nintermediate file b = s ;",
       {a, b}, "E-Intermediate file name problem", "But you have used the same name excluding suffix 's'"},
      {"file a = a.har ;\nupdated file a = u.har ;\nintermediate file a = s ;\nintermediate file a = t ;", {a},
       "E-Intermediate file name specified twice", "Name of intermediate version of file 'a'"},
      {"file a = <cmf>.har ;", {a}, "E-<cmf> replacement not allowed here", "<cmf>"},
  };
  for (const Case& c : cases) {
    const Named r = name(c.cmf, c.rows, [&] {
      DataFileRun run = sim();
      run.DOWR = 1;
      // DOWR is added on a copy for each case. The last entry needs the Command-file name
      // "job.cm", for which <cmf> has no replacement; with the usual "job.cmf" the statement would
      // be accepted as job.har and the run would stop later, at the missing updated name.
      return run;
    }(), passes({2, 4}), c.errmes == std::string("E-<cmf> replacement not allowed here") ? "job.cm" : "job.cmf");
    // Both sides are trimmed because the error message is padded with blanks to a fixed width.
    EXPECT_EQ(trim_right(r.errmes), trim_right(c.errmes)) << c.cmf << "\n" << r.errmes << "\n" << r.output;
    EXPECT_TRUE(contains(r.output, c.message)) << c.cmf << "\n" << r.output;
  }
}

// Row p has its original name and is not updated, so the missing updated name reported here is
// that of w, which has no "updated file" statement.
TEST_F(DataFileNames, InformationOnlyStatements) {
  const Named r = name("file w = w.har ;\nfile w = w2.har ;\nfile p = p.har ;\nupdated file p = pu.har ;",
                       {{"w", "wuv", 'h', 'n'}, {"p", "old", 'h', 'n'}}, sim(), passes({1}));
  EXPECT_EQ(trim_right(r.errmes), "E-One updated data file not named") << r.output;
  // The wuv file's name is blanked each time, so the second statement is
  // not a repeat; the p file is not updated, so its updated name is dropped.
  EXPECT_EQ(name_of(T_, 2, 2), "");
  size_t count = 0;
  // Counts the occurrences of the remark, one for each of the two statements about w. The search
  // moves on by one character from the last hit, so the same place is not found twice.
  for (size_t at = r.output.find("is only to hold updated"); at != std::string::npos;
       at = r.output.find("is only to hold updated", at + 1))
    ++count;
  EXPECT_EQ(count, 2u) << r.output;
  EXPECT_TRUE(contains(r.output, "this file will not be produced")) << r.output;
}

// Sharing is refused between an old and a new file, but two old files may be the same one, since
// both are just read. The names here also differ in case, and the second is kept as typed.
TEST_F(DataFileNames, SameNamesOfOldFilesAreAccepted) {
  DataFileRun run;
  const Named r = name("file a = d.har ;\nfile b = D.HAR ;", {{"a", "old", 'h', 'n'}, {"b", "old", 'h', 'n'}}, run,
                       MethodSettings{});
  EXPECT_FALSE(is_error(r.errmes)) << r.output;
  EXPECT_EQ(name_of(T_, 2, 1), "D.HAR");
}

TEST(DataFileChecks, BlankNameAndDisplayFile) {
  start_run();
  Rxinc5 T;
  make_table(T, {{"a", "old", 'h', 'y'}, {"n", "new", 'h', 'n'}});
  {
    // The message gets its own scope and is not looked at; the letters that KMIAFS writes are the
    // result under test.
    std::string none = errmes();
    KMIAFS(T.MMNFL, T.AFS, none);
  }
  // The table is walked as one flat array counted from 1, so the check covers the letters of the
  // whole table and not just the rows in use.
  for (int64_t k = 1; k <= T.AFS.extent(); ++k) EXPECT_EQ(T.AFS(k), 'n');
  // Row 2 now has a name while row 1 stays blank. The two KMCFN calls that follow rely on that
  // difference: the first passes and the second reports AFN(1,1).
  T.AFN(2, 1, T.MMNFL) = fixed("show.txt", 128);
  std::string e = errmes();
  testing_support::StdoutCapture cap;
  KMCFN(T.MMNFL, T.AFN, 2, 1, e);
  EXPECT_FALSE(is_error(e));
  KMCFN(T.MMNFL, T.AFN, 1, 1, e);
  EXPECT_EQ(trim_right(e), "E-AFN problem");
  // A fresh message before each further call, so that an error left by the last one cannot be
  // taken for the result of the next.
  e = errmes();
  // The table was made from two rows, and row 4 is beyond what it holds. The next check does the
  // same for the column: 10 is refused because columns end at 9.
  KMCFN(T.MMNFL, T.AFN, 4, 1, e);
  EXPECT_EQ(trim_right(e), "E-ARG1 problem");
  e = errmes();
  KMCFN(T.MMNFL, T.AFN, 1, 10, e);
  EXPECT_EQ(trim_right(e), "E-ARG2 problem");
  e = errmes();
  // The same name is tested twice and just the fourth argument changes: with 0 the match with
  // show.txt is accepted, with 1 it is refused. The 8 is the length of "show.txt" without its
  // padding.
  KMNTDS(T.MMNFL, 2, T, 0, fixed("show.txt", 128), 8, e);
  EXPECT_FALSE(is_error(e));
  KMNTDS(T.MMNFL, 2, T, 1, fixed("show.txt", 128), 8, e);
  const std::string out = cap.text();
  EXPECT_EQ(trim_right(e), "E-Display file is same as for another file");
  EXPECT_TRUE(contains(out, "[AFN(1,1) is blank.]")) << out;
  EXPECT_TRUE(contains(out, "The name of the output file with logical name 'n'")) << out;
  EXPECT_TRUE(contains(out, "of the Display file.")) << out;
}

// Output names that are inputs or other outputs are refused before any file
// is touched, whatever form the name takes.
TEST(DataFileChecks, OutputNamesThatAreOtherFilesAreRefused) {
  start_run();
  novek::testing::TempDir dir;
  const std::string base = dir.file("base.har");
  write_file(base, "precious data");
  // A hard link is a second name for the same file with no text in common with the first, so
  // comparing names, even after tidying the paths, would not find it.
  std::filesystem::create_hard_link(base, dir.file("link.har"));
  // The directory has to exist for "sub/../base.har" to lead anywhere: the file system steps into
  // sub before it steps back out.
  std::filesystem::create_directory(dir.file("sub"));
  // The text beside each path is what the message uses to say which file was hit, as in "is the
  // same file as the original data file."
  const std::vector<RunFile> inputs = {{"Command file", dir.file("job.cmf")}, {"original data file", base}};
  const std::string cases[] = {base, dir.file("link.har"), dir.file("sub/../base.har"), dir.file("./base.har")};
  for (const std::string& out : cases) {
    std::string e = errmes();
    // Message and capture are made anew on each turn, so every form of the name has to produce its
    // own refusal. The harmless display file comes first in the list, which shows that the check
    // goes on past an output that has no clash.
    testing_support::StdoutCapture cap;
    KMFCLS(inputs, {{"display file", dir.file("show.txt")}, {"updated data file", out}}, e);
    const std::string text = cap.text();
    EXPECT_EQ(trim_right(e), "E-File name clash") << out;
    EXPECT_TRUE(contains(text, "is the same file as the original data file.")) << text;
  }
  std::string e = errmes();
  testing_support::StdoutCapture cap;
  // Neither u.har exists, so there is no file to compare and the match has to come from the paths
  // themselves, once "./" is resolved.
  KMFCLS(inputs, {{"updated data file", dir.file("u.har")}, {"Solution file", dir.file("./u.har")}}, e);
  EXPECT_TRUE(contains(cap.text(), "is the same file as the updated data file.")) << e;
  e = errmes();
  // The counterpart of the call above: with different names for the two outputs the same inputs
  // raise no error.
  KMFCLS(inputs, {{"updated data file", dir.file("u.har")}, {"Solution file", dir.file("s.sl4")}}, e);
  EXPECT_FALSE(is_error(e));
  // The file is read back to show that none of the refused calls, one of which named it directly
  // as an output, changed its contents.
  std::ifstream in(base);
  std::stringstream kept;
  kept << in.rdbuf();
  EXPECT_EQ(kept.str(), "precious data");
}

// KMNMDF accepts the pair because "d.har" and "./d.har" differ as text. The clash is found
// afterwards, when KMDFLS has sorted the table's names into inputs and outputs and KMFCLS compares
// the files they stand for.
TEST_F(DataFileNames, UpdatedFileNamedLikeItsOriginalIsAClash) {
  const Named r = name("file a = d.har ;\nupdated file a = ./d.har ;", {{"a", "old", 'h', 'y'}}, sim(), passes({1}));
  ASSERT_FALSE(is_error(r.errmes)) << r.output;
  std::vector<RunFile> in, out;
  KMDFLS(T_, 1, r.finame, in, out);
  // The counts are asserted first: with an empty list KMFCLS would have nothing to compare and the
  // last check would say little.
  ASSERT_EQ(in.size(), 1u);
  ASSERT_EQ(out.size(), 1u);
  std::string e = errmes();
  testing_support::StdoutCapture cap;
  KMFCLS(in, out, e);
  EXPECT_EQ(trim_right(e), "E-File name clash") << cap.text();
}

}  // namespace
}  // namespace novek::cmdtest

#include "files/headerarray/creation.h"
#include "files/openers.h"
#include "files/openseq.h"

namespace novek::cmdtest {
namespace {

// Binary mode keeps line ends as they are on disk. A file that cannot be opened gives an empty
// string, so an empty result does not prove that the file exists.
std::string bytes(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class DataFileOpening : public ::testing::Test {
 protected:
  // Runs even when an ASSERT has ended the test early. The Report is switched off before the units
  // are closed, so that nothing goes on writing to a unit that is gone, and the next test does not
  // inherit either of them.
  void TearDown() override {
    WQSRPT(0, 0);
    host::close_all_units();
  }
  // Makes a real header file holding just its creation information. It is closed and its unit
  // given back before the path is returned, so the code under test opens it as it would any file
  // already on disk.
  std::string header_file(const std::string& name) {
    const std::string full = cf_.dir().file(name);
    int32_t unit = 0, opened = 0;
    std::string e = errmes();
    WQUNIT("new", unit, e);
    OPFLPN(unit, full, "new", "header", opened, e);
    WRCREF(unit, "test program", "header", e);
    CLFILE(unit, "keep", e);
    WQUNIT("end", unit, e);
    return full;
  }
  // Opens the files of a table of an updated old file and a new file.
  Named open(const std::string& cmf, std::vector<RunFile> outputs = {}) {
    return open_table(cmf, {{"base", "old", 'h', 'y'}, {"out", "new", 'h', 'n'}}, passes({2, 4, 6}), outputs);
  }
  // Opens the files of the table ROWS (FLRLS as RECL gives it).
  Named open_table(const std::string& cmf, const std::vector<Row>& rows, const MethodSettings& s,
                   std::vector<RunFile> outputs = {}, const std::vector<int32_t>& recl = {}) {
    Wqcm& cm = cf_.load(cmf);
    WQSCMF(1);
    make_table(T_, rows);
    // Set after make_table, which fills the table. Table rows count from 1 and the vector from 0,
    // hence the shift; rows beyond the end of recl keep the value they had.
    for (size_t i = 0; i < recl.size(); ++i) T_.FLRLS(static_cast<int32_t>(i) + 1) = recl[i];
    DataFileRun run;
    run.UPDCAP = run.DOUD = run.DOSIM = run.DOWR = 1;
    run.NUMFL = static_cast<int32_t>(rows.size());
    Named r;
    r.errmes = errmes();
    r.finame = blanks(128);
    testing_support::StdoutCapture cap;
    // KMOADF numbers its Report lines on from this count, so it goes back to 0 and the first file
    // is number 1.
    nfiles_ = 0;
    // The Command file is passed as an input, so an output with its name is refused. The name
    // job.cmf beside it serves for <cmf>.
    KMOADF(T_, run, s, cm, cf_.dir().file("job.cmf"), "test program",
           {{"Command file", cf_.dir().file("run.cmf")}}, outputs, units_, nfiles_, r.finame, r.errmes);
    r.output = cap.text();
    return r;
  }
  std::string dir(const std::string& name) { return cf_.dir().file(name); }
  char letter(int32_t i, int32_t j) { return T_.AFS(i, j, T_.MMNFL); }
  CommandFile cf_;
  Rxinc5 T_;
  DataUnits units_;
  int32_t nfiles_ = 0;
};

TEST_F(DataFileOpening, OriginalsOpenedNewAndUpdatedFilesCreatedIntermediatesLeftAbsent) {
  const std::string base = header_file("base.har");
  const std::string before = bytes(base);
  int32_t ru = 0, opened = 0, recl = 0;
  std::string e = errmes();
  WQUNIT("new", ru, e);
  // The Report is opened by the test and then announced with WQSRPT, because the opening code
  // writes its "Lfile" lines to whatever unit is set there.
  OPSEQ(ru, dir("job.rep"), "new", "formatted", 0, recl, opened, e);
  WQSRPT(1, ru);
  const Named r = open("file base = " + dir("base.har") + " ;\nupdated file base = " + dir("base.upd") +
                       " ;\nfile out = " + dir("out.har") + " ;\n");
  ASSERT_FALSE(is_error(r.errmes)) << r.errmes << "\n" << r.output;
  WQSRPT(0, 0);
  // The Report is detached and closed before it is read back, so that all its lines have reached
  // the disk; it has to be kept, not deleted.
  host::close_unit(ru, true);
  EXPECT_EQ(bytes(base), before);
  // The letters after opening: 'k' for the original that already existed, 'd' for the new file.
  // The updated version reads 'n' although its file has been created.
  EXPECT_EQ(letter(1, 1), 'k');
  EXPECT_EQ(letter(2, 1), 'd');
  EXPECT_EQ(letter(1, 2), 'n');
  EXPECT_TRUE(std::filesystem::exists(dir("out.har")));
  EXPECT_TRUE(std::filesystem::exists(dir("base.upd")));
  // The solution has several passes, so intermediate names are set, yet no such file may remain
  // after opening.
  for (int32_t j = 3; j <= 9; ++j) EXPECT_FALSE(std::filesystem::exists(dir("base.ud" + std::to_string(j)))) << j;
  EXPECT_EQ(units_.LFNORD, 0);
  EXPECT_EQ(units_.LFNOWR, 0);
  EXPECT_EQ(nfiles_, 3);
  const std::string report = bytes(dir("job.rep"));
  // The order of the numbers is the order of opening: originals and new files in table order, then
  // updated versions. Hence base is number 1 as input and number 3 as updated.
  EXPECT_TRUE(contains(report, "Lfile 1 =     HA   input   base\n")) << report;
  EXPECT_TRUE(contains(report, "Lfile 2 =     HA   output  out\n")) << report;
  EXPECT_TRUE(contains(report, "Lfile 3 =     HA   updated base\n")) << report;
  EXPECT_TRUE(contains(report, "File 1 = " + dir("base.har") + "\n")) << report;
  EXPECT_TRUE(contains(report, "Number of IOU files = 3")) << report;
  EXPECT_TRUE(contains(r.output, "(Data file with logical name 'base')")) << r.output;
}

// Text files: a record-length request of 16 x FLRLS + 1 characters, raised
// by the opener to its least; a new file of the form with the preamble
// begins with it, then its creation information.
TEST_F(DataFileOpening, TextFilesRecordLengthsAndPreamble) {
  write_file(dir("t10.txt"), "1 ;\n5\n");
  write_file(dir("t2.txt"), "1 ;\n5\n");
  const Named r = open_table("file t10 = " + dir("t10.txt") + " ;\nfile t2 = " + dir("t2.txt") +
                                 " ;\nfile g = " + dir("g.txt") + " ;\nfile t = " + dir("t.txt") + " ;\n",
                             {{"t10", "old", 't', 'n'}, {"t2", "old", 't', 'n'}, {"g", "new", 'g', 'n'},
                              {"t", "new", 't', 'n'}},
                             MethodSettings{}, {}, {10, 2});
  ASSERT_FALSE(is_error(r.errmes)) << r.errmes << "\n" << r.output;
  // A request of 10 gives 16 x 10 + 1 = 161, which stands. A request of 2 gives 33, which the
  // opener raises to 80. The result replaces the request in FLRLS.
  EXPECT_EQ(T_.FLRLS(1), 161);
  EXPECT_EQ(T_.FLRLS(2), 80);
  const std::string g = bytes(dir("g.txt")), t = bytes(dir("t.txt"));
  const std::string preamble =
      "*\n* In what follows, any part of a line beginning with !\n* is treated as a comment.\n"
      "* [This is the Vantrel comment style.]\n*\n \n$offeolcom\n$eolcom !\n \n";
  // This has to stop the test on failure: the count below starts preamble.size() characters into
  // g, which would be past the end of a shorter file.
  ASSERT_EQ(g.substr(0, preamble.size()), preamble) << g;
  // Then the creation block, as on a plain new text file.
  EXPECT_EQ(std::count(g.begin() + static_cast<std::ptrdiff_t>(preamble.size()), g.end(), '\n'),
            std::count(t.begin(), t.end(), '\n'))
      << g << "\n---\n" << t;
  EXPECT_TRUE(contains(g.substr(preamble.size()), "test program")) << g;
  EXPECT_EQ(letter(3, 1), 'd');
  EXPECT_EQ(letter(4, 1), 'd');
}

// The two halves a run calls with its other files' creation between them:
// the naming touches no file and takes no unit; the opening numbers its
// Report lines on from the files counted before it.
TEST_F(DataFileOpening, NamingTouchesNothingAndOpeningCountsOn) {
  const std::string base = header_file("base.har");
  int32_t ru = 0, opened = 0, recl = 0;
  std::string e = errmes();
  WQUNIT("new", ru, e);
  OPSEQ(ru, dir("job.rep"), "new", "formatted", 0, recl, opened, e);
  WQSRPT(1, ru);
  Wqcm& cm = cf_.load("file base = " + base + " ;\nupdated file base = " + dir("base.upd") + " ;\nfile out = " +
                      dir("out.har") + " ;\n");
  WQSCMF(1);
  make_table(T_, {{"base", "old", 'h', 'y'}, {"out", "new", 'h', 'n'}});
  DataFileRun run;
  run.UPDCAP = run.DOUD = run.DOWR = 1;
  run.NUMFL = 2;
  MethodSettings s;
  std::string finame = blanks(128);
  DataFileNaming named;
  testing_support::StdoutCapture cap;
  // Opening before naming, or with another table, is refused.
  open_data_files(T_, run, s, "test program", named, units_, nfiles_, finame, e);
  EXPECT_EQ(trim_right(e), "E-Data files not named");
  e = errmes();
  name_data_files(T_, run, s, cm, dir("job.cmf"), {{"Command file", dir("run.cmf")}}, {}, named, finame, e);
  ASSERT_FALSE(is_error(e)) << e << "\n" << cap.text();
  EXPECT_EQ(name_of(T_, 1, 2), dir("base.upd"));
  // The letter is still '?', which shows that the original has not been opened; a finished opening
  // turns it into 'k'.
  EXPECT_EQ(letter(1, 1), '?');
  EXPECT_EQ(units_.RDUN, 0);
  EXPECT_FALSE(std::filesystem::exists(dir("out.har")));
  EXPECT_FALSE(std::filesystem::exists(dir("base.upd")));
  EXPECT_EQ(bytes(dir("job.rep")), "");
  Rxinc5 other;
  // The second table has the same rows as the first and is refused all the same: the naming record
  // belongs to the table it was made with, not to equal contents.
  make_table(other, {{"base", "old", 'h', 'y'}, {"out", "new", 'h', 'n'}});
  open_data_files(other, run, s, "test program", named, units_, nfiles_, finame, e);
  EXPECT_EQ(trim_right(e), "E-Data files not named");
  EXPECT_FALSE(std::filesystem::exists(dir("out.har")));
  // One file counted before, as the Display file is.
  e = errmes();
  // With one file already counted, the three files opened here become 2, 3 and 4, and the closing
  // line gives 4 as the total.
  nfiles_ = 1;
  open_data_files(T_, run, s, "test program", named, units_, nfiles_, finame, e);
  const std::string out = cap.text();
  ASSERT_FALSE(is_error(e)) << e << "\n" << out;
  WQSRPT(0, 0);
  host::close_unit(ru, true);
  EXPECT_EQ(nfiles_, 4);
  EXPECT_EQ(letter(1, 1), 'k');
  EXPECT_EQ(letter(2, 1), 'd');
  EXPECT_EQ(letter(1, 2), 'n');
  EXPECT_TRUE(std::filesystem::exists(dir("out.har")));
  EXPECT_TRUE(std::filesystem::exists(dir("base.upd")));
  EXPECT_EQ(bytes(dir("job.rep")), "Lfile 2 =     HA   input   base\nFile 2 = " + base +
                                       "\nLfile 3 =     HA   output  out\nFile 3 = " + dir("out.har") +
                                       "\nLfile 4 =     HA   updated base\nFile 4 = " + dir("base.upd") +
                                       "\nNumber of IOU files = 4\n");
}

TEST_F(DataFileOpening, ClashesAreRefusedBeforeAnythingIsTouched) {
  const std::string base = header_file("base.har");
  // The link is made once, before the loop, and gives the second case a different name for the
  // original's contents. The other cases hit the original by path, the Command file, and the new
  // data file of the same run.
  std::filesystem::create_hard_link(base, dir("alias.har"));
  const std::string before = bytes(base);
  const std::string cases[] = {
      "updated file base = " + dir("./base.har") + " ;",
      "updated file base = " + dir("alias.har") + " ;",
      "updated file base = " + dir("run.cmf") + " ;",
      "updated file base = " + dir("out.har") + " ;",
  };
  for (const std::string& c : cases) {
    const std::string cmf_before = bytes(dir("run.cmf"));
    const Named r = open("file base = " + base + " ;\nfile out = " + dir("out.har") + " ;\n" + c + "\n");
    EXPECT_EQ(trim_right(r.errmes), "E-File name clash") << c << "\n" << r.output;
    EXPECT_EQ(bytes(base), before) << c;
    // The new file out.har is valid in itself, so its absence shows that the check of all names
    // comes before the first creation.
    EXPECT_FALSE(std::filesystem::exists(dir("out.har"))) << c;
    // TearDown runs once, after the whole loop, so units left over from one case are closed here
    // before the next.
    host::close_all_units();
  }
  // A Solution file named like the new data file.
  const Named r = open("file base = " + base + " ;\nupdated file base = " + dir("b.upd") + " ;\nfile out = " +
                           dir("out.har") + " ;\n",
                       {{"Solution file", dir("out.har")}});
  EXPECT_EQ(trim_right(r.errmes), "E-File name clash") << r.output;
  EXPECT_FALSE(std::filesystem::exists(dir("b.upd")));
}

}  // namespace
}  // namespace novek::cmdtest

namespace novek::cmdtest {
namespace {

// Without a Command file the names are asked at the terminal; the answers
// come from a Stored-input file. Nothing is created before every name is
// known and checked.
class TerminalOpening : public DataFileOpening {
 protected:
  // Runs KMOADF with the ANSWERS ("@" stands for the temporary directory).
  Named ask(std::string answers, bool recovery, const std::vector<Row>& rows, DataFileRun run,
            const MethodSettings& s = MethodSettings{}) {
    for (size_t at = answers.find('@'); at != std::string::npos; at = answers.find('@', at))
      answers.replace(at, 1, cf_.dir().path() + "/");
    const std::string sti = dir("in.sti");
    // The answers have to be in place before KMOADF runs. The same file is also passed as an
    // input, so an output named like it is refused.
    answers_from(sti, answers);
    std::string e = errmes();
    WQSREC(recovery ? 1 : 0);
    WQSCMF(0);
    make_table(T_, rows);
    // Sets the letters to 'n' before the call. A row answered with the terminal still reads 'n'
    // afterwards.
    KMIAFS(T_.MMNFL, T_.AFS, e);
    run.NUMFL = static_cast<int32_t>(rows.size());
    Wqcm cm;
    Named r;
    r.errmes = errmes();
    r.finame = blanks(128);
    nfiles_ = 0;
    testing_support::StdoutCapture cap;
    KMOADF(T_, run, s, cm, " ", "test program", {{"Stored-input file", sti}}, {}, units_, nfiles_, r.finame,
           r.errmes);
    r.output = cap.text();
    // Closes the data files as well as the answers, so the test can compare and remove them and
    // the next case starts with free units.
    host::close_all_units();
    return r;
  }
  // DOSIM is not set, so no stems are asked for; tests about intermediate files switch it on
  // themselves.
  static DataFileRun updating() {
    DataFileRun r;
    r.UPDCAP = r.DOUD = r.DOWR = 1;
    return r;
  }
};

TEST_F(TerminalOpening, NamesAskedInTurnThenOpened) {
  const std::string base = header_file("base.har");
  const std::string before = bytes(base);
  DataFileRun run = updating();
  run.DOSIM = 1;
  const MethodSettings s = passes({2, 4});
  // base: original and updated; out: new; txt: the terminal; then the
  // stem of base (the default) and of the extra data (none offered, so an
  // empty answer is asked again).
  const Named r = ask("@base.har\n@out.har\n\n@base.upd\n\n\n@xtra\n", true,
                      {{"base", "old", 'h', 'y'}, {"out", "new", 'h', 'n'}, {"txt", "old", 't', 'n'}}, run, s);
  ASSERT_FALSE(is_error(r.errmes)) << r.errmes << "\n" << r.output;
  EXPECT_EQ(name_of(T_, 1, 1), dir("base.har"));
  EXPECT_EQ(name_of(T_, 2, 1), dir("out.har"));
  EXPECT_EQ(name_of(T_, 3, 1), "");
  EXPECT_EQ(name_of(T_, 1, 2), dir("base.upd"));
  // The empty answer takes the offered stem, base.upd without its suffix, which gives base.ud5.
  EXPECT_EQ(name_of(T_, 1, 5), dir("base.ud5"));
  // The extra data has the row after the last logical file: three rows in the table, so row 4.
  EXPECT_EQ(name_of(T_, 4, 5), dir("xtra.ud5"));
  EXPECT_EQ(bytes(base), before);
  EXPECT_TRUE(std::filesystem::exists(dir("out.har")));
  EXPECT_TRUE(std::filesystem::exists(dir("base.upd")));
  EXPECT_FALSE(std::filesystem::exists(dir("base.ud5")));
  EXPECT_EQ(letter(1, 1), 'k');
  EXPECT_EQ(letter(2, 1), 'd');
  EXPECT_EQ(letter(3, 1), 'n');
  const std::vector<std::string> said = {
      "ORIGINAL DATA FILE WITH LOGICAL NAME 'base'\n  " + std::string(43, '-') + "\n",
      "NEW DATA FILE WITH LOGICAL NAME 'out'\n  " + std::string(37, '-') + "\n",
      "Input the full name (INCLUDING suffix) of this file.",
      "Please input the full name (including suffix) of this file, or\n"
      "   enter a carriage-return to make this the terminal.",
      "UPDATED VERSION OF DATA FILE WITH LOGICAL NAME 'base'",
      "of data file with logical name 'base'.\n  Enter carriage-return to use the name:\n    '" + dir("base") + "'",
      "of extra data. (No suffix is necessary.)",
      "The first character of your answer cannot be part of a file name.\n  Please enter your answer again.",
  };
  for (const std::string& s1 : said) EXPECT_TRUE(contains(r.output, s1)) << s1 << "\n---\n" << r.output;
  // Names asked are not announced again.
  EXPECT_FALSE(contains(r.output, "(Data file with logical name 'base')")) << r.output;
}

TEST_F(TerminalOpening, BadAnswersAreAskedAgainOnlyInRecoveryMode) {
  struct Case {
    const char* answers;
    bool recovery;
    std::vector<Row> rows;
    const char* errmes;   // blank when the run goes on
    const char* message;  // part of what is shown
  };
  const Row base{"base", "old", 'h', 'y'}, par{"par", "old", 'h', 'n'}, txt{"txt", "old", 't', 'n'},
      out{"out", "new", 'h', 'n'}, b{"b", "old", 'h', 'y'};
  // In recovery mode a bad answer leads to a new question, otherwise it ends the run. Two old
  // files may both be base.har, so in the u.har cases it is the second u.har that is refused;
  // v.har then settles it. The answer with a leading blank is refused although the file behind it
  // exists.
  const Case cases[] = {
      {"@missing.har\n", false, {par}, "E-Unexpected input in non-recovery mode", "UNABLE TO OPEN FILE"},
      // The updated file is asked before the original is opened.
      {"@missing.har\n@base.upd\ny\n@base.har\n", true, {base}, "", "Do you wish to enter a different file name?"},
      {"@missing.har\nn\n", true, {par}, "E-Unable to open original data file", "Not attempting again"},
      {" @base.har\nn\n", true, {par}, "E-Unable to open original data file", "should not begin with a blank"},
      {"@missing.txt\nn\n", true, {txt}, "E-File not opened", "Unable to open this."},
      {"@base.har\n@base.har\n@u.har\n@u.har\n@v.har\n", true, {base, b}, "", "Please enter your answer again."},
      {"@base.har\n@base.har\n@u.har\n@u.har\n", false, {base, b}, "E-Update file name problem",
       "different names for one of these."},
      // Refused before anything is created: an updated file named like its
      // original, a new file named like an old one, an output named like
      // the Stored-input file.
      {"@base.har\n@./base.har\n", false, {base}, "E-File name clash", "is the same file as the original"},
      {"@base.har\n@base.har\n", false, {par, out}, "E-File name conflict", "an existing file and the other"},
      {"@base.har\n@in.sti\n", false, {base}, "E-File name clash", "Stored-input file"},
  };
  for (const Case& c : cases) {
    const std::string base_file = header_file("base.har");
    const std::string before = bytes(base_file);
    const Named r = ask(c.answers, c.recovery, c.rows, updating());
    // A run that goes on leaves the message all blank, which trims to the "" of the table.
    EXPECT_EQ(trim_right(r.errmes), c.errmes) << c.answers << "\n" << r.output;
    EXPECT_TRUE(contains(r.output, c.message)) << c.answers << "\n" << r.output;
    EXPECT_EQ(bytes(base_file), before) << c.answers;
    EXPECT_TRUE(std::filesystem::exists(dir("in.sti"))) << c.answers;
    if (*c.errmes == 0) {
      EXPECT_EQ(name_of(T_, 1, 1), dir("base.har")) << c.answers;
    }
    // Outputs of one case are removed so that the next starts without them. A name that was not
    // created does no harm: remove returns false for it.
    for (const char* made : {"base.upd", "u.har", "v.har"}) std::filesystem::remove(dir(made));
  }
}

}  // namespace
}  // namespace novek::cmdtest

namespace novek::cmdtest {
namespace {

// Intermediate files: a stem whose files cannot be made is given again,
// and stems equal for two logical files are asked again.
TEST_F(TerminalOpening, IntermediateStemsGivenAgain) {
  struct Case {
    const char* answers;
    std::vector<Row> rows;
    const char* errmes;
    const char* message;
  };
  const Row a{"a", "old", 'h', 'y'}, b{"b", "old", 'h', 'y'};
  // The directory nodir does not exist, so files with the stem nodir/x cannot be made: "y" leads
  // to a new question and "n" ends the run. In the last case the second "same" is refused and
  // "other" takes its place, while the first file keeps "same".
  const Case cases[] = {
      {"@base.har\n@base.upd\n@nodir/x\ny\n@good\n", {a}, "", "Unable to open one of the intermediate update files."},
      {"@base.har\n@base.upd\n@nodir/x\nn\n", {a}, "E-File not opened", "Not attempting again"},
      {"@base.har\n@base.har\n@a.upd\n@b.upd\n@same\n@same\n@other\n", {a, b}, "",
       "But you have used the same name excluding suffix '"},
  };
  DataFileRun run = updating();
  // Without DOSIM the stems would not be asked for and the remaining answers would go unread.
  run.DOSIM = 1;
  const MethodSettings s = passes({1, 2}, "euler ");
  for (const Case& c : cases) {
    header_file("base.har");
    const Named r = ask(c.answers, true, c.rows, run, s);
    EXPECT_EQ(trim_right(r.errmes), c.errmes) << c.answers << "\n" << r.output;
    EXPECT_TRUE(contains(r.output, c.message)) << c.answers << "\n" << r.output;
    if (*c.errmes == 0) {
      // One row means the first case, where "good" replaced the bad stem; two rows mean the last
      // one.
      EXPECT_EQ(name_of(T_, 1, 6), dir(c.rows.size() == 1 ? "good.ud6" : "same.ud6")) << c.answers;
      // Made and deleted again.
      EXPECT_FALSE(std::filesystem::exists(dir("good.ud5")));
    }
    for (const char* made : {"base.upd", "a.upd", "b.upd"}) std::filesystem::remove(dir(made));
  }
  // Reads the table as the last case left it, so the case with two files has to stay at the end of
  // the list.
  EXPECT_EQ(name_of(T_, 2, 6), dir("other.ud6"));
}

}  // namespace
}  // namespace novek::cmdtest
