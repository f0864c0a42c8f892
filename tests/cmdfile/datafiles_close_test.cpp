// Closing of data files: between phases (the starting files of
// subintervals, the per-step files, the cut-back of a final updated file
// after a rejected subinterval) and on the error path (new files not
// finished, final updated and intermediate files deleted, originals
// untouched).
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cmdfile/datafiles.h"
#include "cmdfile/datafiles_shared.h"
#include "support.h"

namespace novek::cmdtest {
namespace {

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

std::string contents(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

bool exists(const std::string& name) { return std::filesystem::exists(name); }

// Rows: 1 an old updated Header Array file, 2 a new file, 3 an old file
// that is not updated; the extra row is 4.
class Closing : public ::testing::Test {
 protected:
  void SetUp() override {
    start_run();
    T.MMNFL = 4;
    T.AFN.take(4 * 9, blanks(128));
    T.AFS.take(4 * 9, 'n');
    T.FLTYP.take(4, "   ");
    T.FLLNAM.take(4, blanks(20));
    T.FLFM.take(4, 'h');
    T.FLUDST.take(4, 'n');
    T.FLSM.take(4, 0);
    T.FLUDH1.take(4, "    ");
    const char* typ[] = {"old", "new", "old"};
    for (int32_t i = 1; i <= 3; ++i) {
      T.FLTYP(i) = typ[i - 1];
      T.FLSM(i) = 1;
    }
    T.FLUDST(1) = 'y';
    T.FLUDH1(1) = "UPD1";
    std::string e = errmes();
    WQUNIT("new", U.RDUN, e);
    WQUNIT("new", U.WRUN, e);
  }
  void TearDown() override { host::close_all_units(); }

  // Names (I, J) in the temporary directory; with TEXT the file is made.
  std::string file(int32_t i, int32_t j, const std::string& name, const char* text = nullptr, char letter = 'n') {
    const std::string full = dir.file(name);
    T.AFN(i, j, T.MMNFL) = fixed(full, 128);
    T.AFS(i, j, T.MMNFL) = letter;
    if (text) {
      if (binary) {
        int32_t unit = 0, opened = 0, recl = 0;
        std::string e = errmes();
        WQUNIT("new", unit, e);
        OPSEQ(unit, full, "new", "unformatted", 0, recl, opened, e);
        EXPECT_EQ(opened, 1) << full;
        host::write_record(unit, {{text, std::strlen(text)}});
        host::close_unit(unit, true);
        WQUNIT("end", unit, e);
      } else {
        write_file(full, text);
      }
    }
    return full;
  }
  bool binary = true;
  char letter(int32_t i, int32_t j) { return T.AFS(i, j, T.MMNFL); }

  novek::testing::TempDir dir;
  Rxinc5 T;
  DataUnits U;
};

TEST_F(Closing, ErrorPathKeepsOriginalFilesAndDeletesTheRest) {
  const std::string base = file(1, 1, "base.har", "original data", 'k');
  const std::string upd = file(1, 2, "base.upd", "");
  // Made empty by this run's opening of the data files.
  dfiles::made_final_updates() = {dfiles::full_path(upd)};
  const std::string s3 = file(1, 3, "base.ud3", "step data", 'd');
  const std::string s4 = file(1, 4, "base.ud4", "half", 'w');
  const std::string s5 = file(1, 5, "base.ud5", "pass data", 'd');
  const std::string out = file(2, 1, "out.har", "new data", 'd');
  const std::string par = file(3, 1, "par.har", "parameters", 'r');
  T.AFN(3, 8, T.MMNFL) = T.AFN(3, 1, T.MMNFL);
  // Closed after use: the next subinterval's start and a pass's results;
  // set 9 of the file not updated is its original.
  const std::string s6 = file(1, 6, "base.ud6", "pass data", 'k');
  const std::string s8 = file(1, 8, "base.ud8", "start", 'k');
  T.AFN(3, 9, T.MMNFL) = T.AFN(3, 1, T.MMNFL);
  T.AFS(3, 9, T.MMNFL) = 'k';
  const std::string base_bytes = contents(base), par_bytes = contents(par);
  int32_t opened = 0, recl = 0;
  std::string e = errmes();
  OPSEQ(U.RDUN, par, "old", "unformatted", 0, recl, opened, e);
  OPSEQ(U.WRUN, s4, "wro", "unformatted", 0, recl, opened, e);
  U.LFNORD = 3;
  U.LFNOWR = 1;
  e = fixed("E-Something failed", 70);
  testing_support::StdoutCapture cap;
  KMCDFE(T, 3, U, 1, 4, 0, 0, {0, 0, 0, 0}, e);
  const std::string text = cap.text();
  EXPECT_EQ(trim_right(e), "E-Something failed");
  EXPECT_EQ(contents(base), base_bytes);
  EXPECT_EQ(contents(par), par_bytes);
  EXPECT_FALSE(exists(out));
  EXPECT_FALSE(exists(upd));
  EXPECT_FALSE(exists(s3));
  EXPECT_FALSE(exists(s4));
  EXPECT_FALSE(exists(s5));
  EXPECT_FALSE(exists(s6));
  EXPECT_FALSE(exists(s8));
  EXPECT_EQ(letter(3, 9), 'k');
  EXPECT_TRUE(contains(text, "(%%Information. Deleted this run's incomplete new data file")) << text;
  EXPECT_TRUE(contains(text, "out.har'.)")) << text;
  EXPECT_TRUE(contains(text, "Deleted this run's incomplete final updated file")) << text;
  EXPECT_EQ(U.LFNORD, 0);
  EXPECT_EQ(U.LFNOWR, 0);
  EXPECT_EQ(letter(2, 1), 'n');
  EXPECT_EQ(letter(1, 3), 'n');
}

// With extrapolation the passes' results are open on their own units when
// the error comes: they are deleted with the final updated file being
// combined, which is named; the original is kept.
TEST_F(Closing, ErrorPathDuringExtrapolationDeletesThePassFiles) {
  const std::string base = file(1, 1, "base.har", "original data", 'k');
  const std::string upd = file(1, 2, "base.upd", "half combined", 'w');
  const std::string s5 = file(1, 5, "base.ud5", "pass 1", 'r');
  const std::string s6 = file(1, 6, "base.ud6", "pass 2", 'r');
  const std::string s7 = file(1, 7, "base.ud7", "pass 3", 'k');
  const std::string base_bytes = contents(base);
  std::array<int32_t, 4> units{};
  std::string e = errmes();
  int32_t opened = 0, recl = 0;
  for (int32_t k = 0; k < 4; ++k) WQUNIT("new", units[static_cast<size_t>(k)], e);
  OPSEQ(units[0], s5, "old", "unformatted", 0, recl, opened, e);
  OPSEQ(units[1], s6, "old", "unformatted", 0, recl, opened, e);
  OPSEQ(units[3], upd, "wro", "unformatted", 0, recl, opened, e);
  ASSERT_FALSE(is_error(e)) << e;
  e = fixed("E-Singular matrix", 70);
  testing_support::StdoutCapture cap;
  KMCDFE(T, 3, U, 1, 2, 0, 1, units, e);
  const std::string text = cap.text();
  EXPECT_EQ(trim_right(e), "E-Singular matrix");
  for (const std::string& gone : {upd, s5, s6, s7}) EXPECT_FALSE(exists(gone)) << gone << "\n" << text;
  EXPECT_EQ(contents(base), base_bytes);
  EXPECT_TRUE(contains(text, "Deleted this run's incomplete final updated file")) << text;
  EXPECT_EQ(letter(1, 5), 'n');
  EXPECT_EQ(letter(1, 2), 'n');
}

TEST_F(Closing, ErrorPathWithoutAnErrorStillClosesEverything) {
  const std::string s3 = file(1, 3, "base.ud3", "x", 'd');
  std::string e = fixed("W-only a warning", 70);
  testing_support::StdoutCapture cap;
  KMCDFE(T, 3, U, 1, 1, 0, 1, {0, 0, 0, 0}, e);
  EXPECT_TRUE(contains(cap.text(), "E-Expect fatal error"));
  EXPECT_EQ(trim_right(e), "W-only a warning");
  EXPECT_FALSE(exists(s3));
}

TEST_F(Closing, StartingFilesOfSubintervalsGoAfterTheirDataPhase) {
  const std::string s8 = file(1, 8, "base.ud8", "start", 'k');
  const std::string par = file(3, 1, "par.har", "parameters", 'k');
  T.AFN(3, 8, T.MMNFL) = T.AFN(3, 1, T.MMNFL);
  const std::string par_bytes = contents(par);
  CloseStep c;
  c.PHASE = 'c';
  c.RDFSNO = 8;
  std::string e = errmes();
  testing_support::StdoutCapture cap;
  KMCDF(c, T, 3, U, std::vector<int32_t>(10, 0), e);
  EXPECT_FALSE(is_error(e)) << cap.text();
  EXPECT_FALSE(exists(s8));
  EXPECT_EQ(letter(1, 8), 'n');
  EXPECT_EQ(contents(par), par_bytes);

  // Debug option 6 keeps them.
  const std::string s9 = file(1, 9, "base.ud9", "start", 'k');
  c.RDFSNO = 9;
  std::vector<int32_t> debug(10, 0);
  debug[5] = 1;
  KMCDF(c, T, 3, U, debug, e);
  EXPECT_TRUE(exists(s9));
  cap.text();
}

TEST_F(Closing, RejectedLastSubintervalCutsTheFinalUpdatedFileBack) {
  const std::string upd = file(1, 2, "base.upd", nullptr, 'k');
  int32_t opened = 0, recl = 0;
  std::string e = errmes();
  OPSEQ(U.WRUN, upd, "new", "unformatted", 0, recl, opened, e);
  ASSERT_EQ(opened, 1);
  const char head[] = "XXCR";
  const char info[] = "    creation information";
  const char upd1[] = "upd1";
  const char data[] = "    values of the subinterval";
  host::write_record(U.WRUN, {{head, 4}});
  host::write_record(U.WRUN, {{info, sizeof info - 1}});
  host::close_unit(U.WRUN, true);
  const std::string before = contents(upd);
  OPSEQ(U.WRUN, upd, "wro", "unformatted", 0, recl, opened, e);
  int32_t ok = 0;
  ENDSEQ(U.WRUN, "unformatted", ok, e);
  host::write_record(U.WRUN, {{upd1, 4}});
  host::write_record(U.WRUN, {{data, sizeof data - 1}});
  host::close_unit(U.WRUN, true);
  ASSERT_GT(contents(upd).size(), before.size());

  CloseStep c;
  c.PHASE = 'e';
  c.AUTACC = 1;
  c.ACCEPTED = 0;
  c.KSUBIN = c.NSUBIN = 2;
  testing_support::StdoutCapture cap;
  KMCDF(c, T, 3, U, std::vector<int32_t>(10, 0), e);
  const std::string text = cap.text();
  EXPECT_FALSE(is_error(e)) << text;
  EXPECT_EQ(contents(upd), before);
  EXPECT_TRUE(contains(text, "[KMCDF. Repositioned final updated file number 1.]")) << text;

  // Cut back, the file is incomplete until the subinterval is redone.
  EXPECT_EQ(letter(1, 2), 'd');

  // Without the header the file is damaged: an unexpected end of file.
  e = errmes();
  testing_support::StdoutCapture cap2;
  KMCDF(c, T, 3, U, std::vector<int32_t>(10, 0), e);
  EXPECT_EQ(trim_right(e), "E--END OF FILE DURING READ");

  // An error before the subinterval is done again: the incomplete final
  // updated file is deleted and named.
  KMCDFE(T, 3, U, 1, 1, 0, 0, {0, 0, 0, 0}, e);
  EXPECT_FALSE(exists(upd));
  EXPECT_TRUE(contains(cap2.text(), "Deleted this run's incomplete final updated file"));
}

TEST_F(Closing, AcceptedSubintervalDeletesItsStartingFiles) {
  const std::string s9 = file(1, 9, "base.ud9", "start", 'k');
  const std::string s8 = file(1, 8, "base.ud8", "next", 'k');
  CloseStep c;
  c.PHASE = 'e';
  c.AUTACC = 1;
  c.KSUBIN = 3;
  c.NSUBIN = 4;
  std::string e = errmes();
  testing_support::StdoutCapture cap;
  KMCDF(c, T, 3, U, std::vector<int32_t>(10, 0), e);
  cap.text();
  EXPECT_FALSE(is_error(e));
  EXPECT_FALSE(exists(s9));
  EXPECT_TRUE(exists(s8));
}

}  // namespace
}  // namespace novek::cmdtest

#include "files/headerarray/creation.h"
#include "files/openers.h"
#include "files/openseq.h"

namespace novek::cmdtest {
namespace {

// Data files switched on the read and write units.
class Switching : public ::testing::Test {
 protected:
  void SetUp() override {
    start_run();
    AFS.take(3 * 9, 'n');
    std::string e = errmes();
    WQUNIT("new", RDUN, e);
    WQUNIT("new", WRUN, e);
  }
  void TearDown() override { host::close_all_units(); }
  std::string header_file(const std::string& name) {
    const std::string full = dir.file(name);
    int32_t unit = 0, opened = 0;
    std::string e = errmes();
    WQUNIT("new", unit, e);
    OPFLPN(unit, full, "new", "header", opened, e);
    EXPECT_EQ(opened, 1);
    WRCREF(unit, "test program", "header", e);
    CLFILE(unit, "keep", e);
    WQUNIT("end", unit, e);
    EXPECT_FALSE(is_error(e)) << e;
    return full;
  }
  char letter(int32_t i, int32_t j) { return AFS(i, j, 3); }
  // A table of two old files of the given form, with its letters in AFS.
  Rxinc5 table(char form) {
    Rxinc5 T;
    T.MMNFL = 3;
    T.AFN.take(3 * 9, blanks(128));
    T.AFS.take(3 * 9, 'n');
    T.FLTYP.take(3, "old");
    T.FLFM.take(3, form);
    T.FLUDST.take(3, 'n');
    T.FLSM.take(3, 1);
    T.FLUDH1.take(3, "    ");
    return T;
  }
  novek::testing::TempDir dir;
  Store<char> AFS;
  int32_t RDUN = 0, WRUN = 0;
};

TEST_F(Switching, OneFileAtATimePerUnit) {
  const std::string a = header_file("a.har"), b = header_file("b.har");
  int32_t lfnord = 0, lfnowr = 0;
  char fmrd = ' ', fmwr = ' ';
  std::string e = errmes();
  testing_support::StdoutCapture cap;
  KMCOFL(a, RDUN, lfnord, fmrd, 'r', 'h', 1, 1, 3, AFS, 0, e);
  EXPECT_EQ(letter(1, 1), 'r');
  KMCOFL(b, RDUN, lfnord, fmrd, 'r', 'h', 2, 1, 3, AFS, 0, e);
  EXPECT_FALSE(is_error(e)) << e;
  EXPECT_EQ(letter(1, 1), 'k');
  EXPECT_EQ(letter(2, 1), 'r');
  EXPECT_EQ(lfnord, 2);

  // Writing appends to the end of the file.
  const auto before = std::filesystem::file_size(a);
  KMCOFL(a, WRUN, lfnowr, fmwr, 'w', 'h', 1, 2, 3, AFS, 0, e);
  EXPECT_FALSE(is_error(e)) << e;
  EXPECT_EQ(fmwr, 'h');
  EXPECT_EQ(letter(1, 2), 'w');
  const char rec[] = "ABCD";
  host::write_record(WRUN, {{rec, 4}});
  host::close_unit(WRUN, true);
  EXPECT_GT(std::filesystem::file_size(a), before);

  // A text file keeps the record length it asked for.
  const std::string t = dir.file("t.txt");
  write_file(t, "1 ;\n2\n");
  KMCOFL(t, RDUN, lfnord, fmrd, 'r', 't', 3, 1, 3, AFS, 161, e);
  EXPECT_FALSE(is_error(e)) << e;
  EXPECT_EQ(letter(2, 1), 'k');
  EXPECT_EQ(lfnord, 3);

  struct Case {
    char direction, form;
    const char* name;
    const char* errmes;
  };
  const Case cases[] = {{'x', 'h', "a.har", "E-Unexpected type"},
                        {'r', 'g', "a.har", "E-Unexpected form"},
                        {'r', 'h', "missing.har", "E-New file not opened"}};
  for (const Case& c : cases) {
    e = errmes();
    int32_t lf = 0;
    char fm = ' ';
    KMCOFL(dir.file(c.name), RDUN, lf, fm, c.direction, c.form, 1, 1, 3, AFS, 0, e);
    EXPECT_EQ(trim_right(e), c.errmes) << c.name;
  }
  cap.text();
}

// Two text data files read in turn on the read unit: each goes on at the
// array where it stopped; after the phase ends they are read from the top.
TEST_F(Switching, TextFilesReadAlternatelyResumeWhereTheyStopped) {
  const std::string a = dir.file("a.txt"), b = dir.file("b.txt");
  write_file(a, "a1\na2\na3\n");
  write_file(b, "b1\nb2\n");
  int32_t lfnord = 0;
  char fm = ' ';
  std::string e = errmes();
  testing_support::StdoutCapture cap;
  auto next = [&](const std::string& name, int32_t lfno) {
    KMCOFL(name, RDUN, lfnord, fm, 'r', 't', lfno, 1, 3, AFS, 0, e);
    EXPECT_FALSE(is_error(e)) << e;
    std::string line;
    EXPECT_EQ(host::read_line(RDUN, line), 0);
    return line;
  };
  EXPECT_EQ(next(a, 1), "a1");
  EXPECT_EQ(next(b, 2), "b1");
  EXPECT_EQ(next(a, 1), "a2");
  EXPECT_EQ(next(b, 2), "b2");
  EXPECT_EQ(next(a, 1), "a3");

  // The end of a phase closes the units and forgets where reading stopped.
  Rxinc5 T = table('t');
  DataUnits U;
  U.RDUN = RDUN;
  U.WRUN = WRUN;
  U.LFNORD = lfnord;
  T.AFS(1, 1, 3) = 'r';
  CloseStep c;
  KMCDF(c, T, 2, U, {}, e);
  ASSERT_FALSE(is_error(e)) << e;
  EXPECT_EQ(U.LFNORD, 0);
  lfnord = 0;
  EXPECT_EQ(next(b, 2), "b1");
  EXPECT_EQ(next(a, 1), "a1");

  // A file cut short while another was read cannot be read on.
  EXPECT_EQ(next(b, 2), "b2");
  write_file(a, "a");
  KMCOFL(a, RDUN, lfnord, fm, 'r', 't', 1, 1, 3, AFS, 0, e);
  EXPECT_EQ(trim_right(e), "E-Text data file changed during the run");
  EXPECT_TRUE(contains(cap.text(), "changed while the run was reading it.")) << e;
}

}  // namespace
}  // namespace novek::cmdtest

#include "files/headerarray/haarrays.h"
#include "files/headerarray/hafile.h"
#include "runctl/runcontrol.h"

namespace novek::cmdtest {
namespace {

std::vector<std::string> headers_of(const std::string& name) {
  int32_t unit = 0, opened = 0, count = 0;
  std::string e = errmes();
  WQUNIT("new", unit, e);
  OPFLPN(unit, name, "old", "header", opened, e);
  std::vector<std::string> list(20, "    ");
  LSTHD2(unit, 0, 20, "test", list, count, e);
  CLFILE(unit, "keep", e);
  WQUNIT("end", unit, e);
  EXPECT_FALSE(is_error(e)) << e;
  list.resize(static_cast<size_t>(std::max(count, 0)));
  return list;
}

// Before each step's updates: the files of the set the step writes.
TEST_F(Closing, UpdateFilesOfTheSetBeingWrittenAreCreated) {
  // Row 1 updated Header Array, row 3 not updated; row 2 new. Extra row 4.
  const std::string upd = file(1, 2, "base.upd", nullptr);
  for (int32_t j = 3; j <= 9; ++j) file(1, j, "base.ud" + std::to_string(j));
  for (int32_t j = 3; j <= 9; ++j) file(4, j, "xtra.ud" + std::to_string(j));
  file(3, 1, "par.har");
  T.AFN(3, 8, T.MMNFL) = T.AFN(3, 1, T.MMNFL);
  {
    int32_t opened = 0;
    std::string e = errmes();
    OPFLPN(U.WRUN, upd, "new", "header", opened, e);
    CLFILE(U.WRUN, "keep", e);
    ASSERT_FALSE(is_error(e));
  }
  MethodSettings s;
  s.METHOD = "gragg ";
  s.NPASS = 3;
  s.MSTSL = {2, 4, 6};
  testing_support::StdoutCapture cap;
  struct Case {
    int32_t wrfsno, ucs;
    std::vector<std::string> made;  // files that exist afterwards
  };
  const Case cases[] = {
      {3, 0, {}},
      {3, 1, {"base.ud3", "xtra.ud3"}},
      {6, 0, {"base.ud6", "xtra.ud6"}},
      {8, 0, {"base.ud8"}},
  };
  for (const Case& c : cases) {
    std::string e = errmes();
    KMOCUF(T, 3, U.WRUN, c.wrfsno, "test program", 0, 1, c.ucs, s, 0, e);
    ASSERT_FALSE(is_error(e)) << c.wrfsno << " " << e;
    for (const std::string& m : c.made) {
      EXPECT_TRUE(exists(dir.file(m))) << c.wrfsno << " " << m;
      EXPECT_EQ(headers_of(dir.file(m)), (std::vector<std::string>{})) << m;
      std::filesystem::remove(dir.file(m));
    }
    for (const auto& f : std::filesystem::directory_iterator(dir.path()))
      EXPECT_TRUE(f.path().filename() == "base.upd") << c.wrfsno << " " << f.path();
  }
  // Made, not yet written: the error path would delete them.
  EXPECT_EQ(letter(1, 3), 'd');
  EXPECT_EQ(letter(4, 6), 'd');
  EXPECT_EQ(letter(1, 5), 'n');

  // The final updated file: creation information and history at its end;
  // the extra row writes its set 5 when it carries terminal data.
  std::string e = errmes();
  KMOCUF(T, 3, U.WRUN, 2, "test program", 1, 1, 0, s, 0, e);
  ASSERT_FALSE(is_error(e)) << e;
  EXPECT_EQ(headers_of(upd), (std::vector<std::string>{"XXCR", "XXCD", "XXHS"}));
  EXPECT_TRUE(exists(dir.file("xtra.ud5")));
  EXPECT_FALSE(exists(dir.file("base.ud5")));
  EXPECT_EQ(letter(1, 2), 'n');

  // Without extra data the extra row has no files.
  T.AFN(4, 7, T.MMNFL) = blanks(128);
  e = errmes();
  KMOCUF(T, 3, U.WRUN, 7, "test program", 0, 1, 0, s, 0, e);
  EXPECT_FALSE(is_error(e)) << e;
  EXPECT_TRUE(exists(dir.file("base.ud7")));
  std::filesystem::remove(dir.file("base.ud7"));

  const Case errors[] = {{1, 0, {"E-Unexpected WRFSNO"}}, {7, 0, {"E-Unable to open a header update file"}}};
  for (const Case& c : errors) {
    if (c.wrfsno == 7) std::filesystem::create_directory(dir.file("base.ud7"));
    e = errmes();
    KMOCUF(T, 3, U.WRUN, c.wrfsno, "test program", 0, 1, 0, s, 0, e);
    EXPECT_EQ(trim_right(e), c.made[0]) << c.wrfsno;
  }
  e = errmes();
  std::filesystem::remove(upd);
  KMOCUF(T, 3, U.WRUN, 2, "test program", 0, 1, 0, s, 0, e);
  EXPECT_EQ(trim_right(e), "E-WRO header file not opened");
  cap.text();
}

// A Header Array file written with two headers equal but for their case,
// closed when another file takes the write unit or when the phase ends,
// under each duplicate-header policy of the run.
TEST_F(Switching, WrittenHeaderArrayFilesAreClosedThroughTheDuplicateCheck) {
  struct Case {
    char policy;
    const char* errmes;
    bool kept;
  };
  const Case cases[] = {
      {'d', "E-Duplicate headers", false}, {'k', "E-Duplicate headers", true}, {'w', "W-Duplicate headers", true}};
  std::string shown;
  for (const Case& c : cases) {
    for (const bool by_switch : {true, false}) {
      SCOPED_TRACE(std::string(1, c.policy) + (by_switch ? " switch" : " end of phase"));
      std::string e = errmes();
      char policy = c.policy;
      WQDPHS("s", policy, 'n', 0, e);
      const std::string a = header_file("a.har"), b = header_file("b.har");
      Rxinc5 T = table('h');
      DataUnits U;
      U.RDUN = RDUN;
      U.WRUN = WRUN;
      KMCOFL(a, WRUN, U.LFNOWR, U.FMWR, 'w', 'h', 1, 2, 3, T.AFS, 0, e);
      ASSERT_FALSE(is_error(e)) << e;
      const std::vector<int32_t> v = {1, 2};
      PUTIV(WRUN, "ABCD", v, 2, 1, 2, 1, "first", e);
      PUTIV(WRUN, "abcd", v, 2, 1, 2, 1, "second", e);
      ASSERT_FALSE(is_error(e)) << e;
      testing_support::StdoutCapture cap;
      if (by_switch) {
        KMCOFL(b, WRUN, U.LFNOWR, U.FMWR, 'w', 'h', 2, 2, 3, T.AFS, 0, e);
      } else {
        CloseStep step;
        step.WRFSNO = 2;
        KMCDF(step, T, 2, U, {}, e);
      }
      shown += cap.text();
      EXPECT_EQ(trim_right(e), c.errmes);
      EXPECT_EQ(exists(a), c.kept);
      EXPECT_EQ(T.AFS(1, 2, 3), c.kept ? 'k' : 'n');
      // After a good switch the other file is the one open for writing.
      EXPECT_EQ(U.LFNOWR, by_switch && c.policy == 'w' ? 2 : 0);
      host::close_all_units();
    }
  }
  EXPECT_TRUE(contains(shown, "This new Header Array file deleted because of the above errors.")) << shown;
}

}  // namespace
}  // namespace novek::cmdtest
