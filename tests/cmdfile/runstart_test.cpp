// The start of a run's files as the main program goes through it: the
// non-data files named, the data files named, every name checked, the
// non-data files created, then the data files opened. What each method
// setting and logical-file table gives (files, names, status letters,
// Report lines, Solution and SLC preambles), what an error after the start
// keeps and deletes, and the clashes refused with every file untouched.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "cmdfile/filereport.h"
#include "cmdfile/nondatafiles.h"
#include "runfiles.h"

namespace novek::cmdtest {
namespace {

namespace fs = std::filesystem;

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

std::string pid() { return std::to_string(::getpid()); }

// The files every case may read.
const std::set<std::string> kInputs = {"run.cmf", "aux.axt", "run.rep", "base.har", "p.har", "par.txt"};

DataFileRun updating(int32_t sim = 1) {
  DataFileRun d;
  d.UPDCAP = d.DOUD = d.DOWR = 1;
  d.DOSIM = sim;
  return d;
}

struct Started {
  std::string errmes, output, report;
  NonDataRun R;
  MethodSettings S;
  NonDataFiles N;
  DataFileRun D;
  DataUnits du;
  int32_t NFILES = -1;
};

class RunStart : public RunDirectoryTest {
 protected:
  void SetUp() override {
    RunDirectoryTest::SetUp();
    write_axt("aux.axt", true);
    for (const char* name : {"base.har", "p.har"}) {
      std::string e = errmes();
      int32_t unit = 0, opened = 0;
      WQUNIT("new", unit, e);
      OPFLPN(unit, name, "new", "header", opened, e);
      PUTCV(unit, "ABCD", {"x"}, 1, 1, 1, 1, "data", e);
      ASSERT_FALSE(is_error(e)) << e;
      host::close_unit(unit, true);
      WQUNIT("end", unit, e);
    }
    novek::testing::put_text("par.txt", "1 ;\n5\n");
  }
  // TEXT with every "@" standing for the directory.
  std::string at(std::string text) const {
    for (size_t k = text.find('@'); k != std::string::npos; k = text.find('@', k + 1))
      text.replace(k, 1, cf_.dir().path() + "/");
    return text;
  }

  // The run's files from the Command file TEXT and the table ROWS, in the
  // order the main program calls for them; with a Report file. With
  // ANSWERS there is no Command file: the answers at the terminal are
  // ANSWERS, in non-recovery mode.
  Started start(const std::string& text, const std::vector<Row>& rows, DataFileRun d, NonDataRun r,
                const char* answers = nullptr) {
    Started o;
    Wqcm terminal;
    Wqcm& cm = answers ? terminal : cf_.load(text);
    WQSCMF(answers ? 0 : 1);
    if (answers) {
      answers_from("in.sti", answers);
      WQSREC(0);
    }
    make_table(T_, rows, 'n', 'n');
    d.NUMFL = static_cast<int32_t>(rows.size());
    o.R = r;
    o.R.CMFNAM = answers ? " " : path("run.cmf");
    std::string e = errmes();
    U_ = RunFileUnits{};
    WQUNIT("new", U_.axt, e);
    int32_t opened = 0, report = 0;
    OPFLPN(U_.axt, "aux.axt", "old", "header", opened, e);
    EXPECT_EQ(opened, 1);
    file_flags().axt_opened = 1;
    WQUNIT("new", report, e);
    OPFLPN(report, "run.rep", "new", "formatted", opened, e);
    WQSRPT(1, report);
    o.errmes = errmes();
    std::string finame = blanks(128);
    DataFileNaming named;
    testing_support::StdoutCapture cap;
    KMONDF(o.R, cm, o.S, o.N, U_, file_flags(), o.NFILES, o.errmes);
    d.USOEBC = o.N.USOEBC;
    if (!is_error(o.errmes))
      name_data_files(T_, d, o.S, cm, o.R.CMFNAM, o.N.INPUTS, o.N.OUTPUTS, named, finame, o.errmes);
    if (!is_error(o.errmes)) KMOPND(o.R, o.S, o.N, U_, file_flags(), o.NFILES, o.errmes);
    if (!is_error(o.errmes)) open_data_files(T_, d, o.S, o.R.PROGID, named, o.du, o.NFILES, finame, o.errmes);
    o.output = cap.text();
    o.D = d;
    WQSRPT(0, 0);
    host::close_unit(report, true);
    o.report = novek::testing::file_text("run.rep");
    return o;
  }

  // The files the start made.
  std::set<std::string> made() const {
    std::set<std::string> out;
    for (const std::string& name : listing(cf_.dir().path()))
      if (!kInputs.count(name)) out.insert(name);
    return out;
  }
  std::string name(int32_t i, int32_t j) { return std::string(trim_right(T_.AFN(i, j, T_.MMNFL))); }
  // The nine status letters of row I.
  std::string letters(int32_t i) {
    std::string s;
    for (int32_t j = 1; j <= 9; ++j) s += T_.AFS(i, j, T_.MMNFL);
    return s;
  }

  Rxinc5 T_;
  RunFileUnits U_;
};

TEST_F(RunStart, MethodSettingsAndFileTablesGiveTheirFiles) {
  const std::string e2k = "wqxx1_" + pid() + ".e2k";
  const Row base{"base", "old", 'h', 'y'}, out{"out", "new", 'h', 'n'}, par{"par", "old", 't', 'n'},
      p{"p", "old", 'h', 'n'};
  DataFileRun low_memory = updating();
  low_memory.UCS = 1;
  NonDataRun data_only = simulation();
  data_only.DOSIM = 0;
  const std::vector<std::string> sl4 = {"CREI", "XXTD", "NCVR", "KLFL", "STFL", "XXTT", "KSFN", "CMDF", "CMFN"};
  const std::vector<std::string> slc = {"XXCR", "XXCD", "XXTD", "XXTT", "KSFN", "CMFN"};
  struct Case {
    const char* title;
    std::string text;
    std::vector<Row> rows;
    DataFileRun data;
    NonDataRun run;
    std::set<std::string> files;               // made by the start
    std::vector<std::string> letters;          // of rows 1 .. NUMFL+1
    std::map<std::pair<int, int>, std::string> names;  // as given, "@" the directory
    std::string report;                        // "@" the directory
    std::string solution;                      // the Solution file (none when empty)
    bool slc;
  };
  const std::vector<Case> cases = {
      {"Gragg with one pass: the final updated file made empty, no intermediate file",
       "steps = 4 ;\nfile base = base.har ;\nupdated file base = base.upd ;\nfile out = out.har ;",
       {base, out},
       updating(),
       simulation(),
       {"run.sl4", "run.slc", "run.bcv", "run.dis", "run.rdt", "run.dwk", "run.swk", "run.pwk", e2k, "out.har",
        "base.upd"},
       {"knnnnnnnn", "dnnnnnnnn", "nnnnnnnnn"},
       {{{1, 1}, "base.har"}, {{1, 2}, "base.upd"}, {{1, 5}, "base.ud5"}, {{2, 1}, "out.har"}},
       "display file = @run.dis\nLfile 2 =     HA   input   base\nFile 2 = @base.har\n"
       "Lfile 3 =     HA   output  out\nFile 3 = @out.har\nLfile 4 =     HA   updated base\nFile 4 = @base.upd\n"
       "Number of IOU files = 4\n",
       "run.sl4",
       true},
      {"Euler with three passes, a new Equations file, no SLC file, a text file the extra row carries",
       "method = euler ; steps = 2 4 6 ; slc file = no ; equations file = <cmf> ;\n"
       "file base = base.har ; updated file base = <cmf>.upd ; file par = par.txt ;",
       {base, par},
       updating(),
       simulation(),
       {"run.sl4", "run.eq4", "run.bcv", "run.dis", "run.rdt", "run.swk", "run.pwk", e2k, "run.upd"},
       {"knnnnnnnn", "knnnnnnnn", "nnnnnnnnn"},
       {{{1, 2}, "@run.upd"}, {{1, 7}, "@run.ud7"}, {{2, 1}, "par.txt"}, {{2, 8}, ""}, {{3, 5}, "WQXX3_" + pid() + ".ud5"}},
       "equations file = @run.eq4\ndisplay file = @run.dis\nLfile 2 =     HA   input   base\nFile 2 = @base.har\n"
       "Lfile 3 =     text input   par\nFile 3 = @par.txt\nLfile 4 =     HA   updated base\nFile 4 = @run.upd\n"
       "Number of IOU files = 4\n",
       "run.sl4",
       false},
      {"automatic accuracy with the low-memory option: every intermediate set made and deleted again",
       "automatic accuracy = yes ; steps = 2 4 6 ; solution file = <cmf>-b ;\nfile base = base.har ;"
       " updated file base = base.upd ; intermediate file base = mid ; file p = p.har ;",
       {base, p},
       low_memory,
       simulation(),
       {"run-b.sl4", "run-b.slc", "run.bcv", "run.dis", "run-b.rdt", "run-b.dwk", "run-b.iwk", "run-b.ewk",
        "run-b.swk", "run-b.pwk", e2k, "base.upd"},
       {"knnnnnnnn", "knnnnnnnn", "nnnnnnnnn"},
       {{{1, 3}, "mid.ud3"}, {{1, 9}, "mid.ud9"}, {{2, 8}, "p.har"}, {{2, 9}, "p.har"}, {{2, 2}, ""}},
       "display file = @run.dis\nLfile 2 =     HA   input   base\nFile 2 = @base.har\n"
       "Lfile 3 =     HA   input   p\nFile 3 = @p.har\nLfile 4 =     HA   updated base\nFile 4 = @base.upd\n"
       "Number of IOU files = 4\n",
       "run-b.sl4",
       true},
      {"data only: no Solution file, no final update",
       "file base = base.har ; file out = out.har ;",
       {base, out},
       [] {
         DataFileRun d = updating(0);
         d.DOUD = 0;
         return d;
       }(),
       data_only,
       {"run.bcv", "run.dis", "wqxx1_" + pid() + ".rdt", "out.har"},
       {"knnnnnnnn", "dnnnnnnnn", "nnnnnnnnn"},
       {{{1, 2}, ""}, {{1, 5}, ""}},
       "display file = @run.dis\nLfile 2 =     HA   input   base\nFile 2 = @base.har\n"
       "Lfile 3 =     HA   output  out\nFile 3 = @out.har\nNumber of IOU files = 3\n",
       "",
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    reset();
    for (const std::string& f : made()) fs::remove(f);
    const auto inputs_before = snapshot(cf_.dir().path());
    const Started o = start(c.text, c.rows, c.data, c.run);
    ASSERT_FALSE(is_error(o.errmes)) << o.errmes << "\n" << o.output;
    EXPECT_EQ(made(), c.files) << o.output;
    for (size_t i = 0; i < c.letters.size(); ++i) EXPECT_EQ(letters(static_cast<int32_t>(i) + 1), c.letters[i]) << i;
    for (const auto& [ij, want] : c.names) EXPECT_EQ(name(ij.first, ij.second), at(want)) << ij.first << "," << ij.second;
    EXPECT_EQ(o.report, at(c.report));
    // The inputs are read, never changed.
    auto inputs_after = snapshot(cf_.dir().path());
    for (const auto& [file, bytes] : inputs_before)
      if (file != "run.rep" && file != "run.cmf") {
        EXPECT_EQ(inputs_after[file], bytes) << file;
      }
    EXPECT_EQ(o.du.LFNORD, 0);
    EXPECT_EQ(o.du.LFNOWR, 0);
    if (c.solution.empty()) {
      EXPECT_EQ(file_flags().solution_opened, 0);
      continue;
    }
    // The preambles, as the Header Array reader sees them.
    host::close_unit(U_.solution, true);
    if (c.slc) host::close_unit(U_.slc, true);
    EXPECT_EQ(header_list(c.solution), sl4);
    std::string ln;
    const auto xxtd = strings_of(c.solution, "XXTD", 1, 40, &ln);
    EXPECT_EQ(ln, "when SL4 and SLC files created");
    EXPECT_EQ(strings_of(c.solution, "XXTT", 1, 40)[0], kStamp);
    EXPECT_EQ(strings_of(c.solution, "CMFN", 1, 256)[0], path("run.cmf"));
    const std::string slc_name = c.solution.substr(0, c.solution.size() - 4) + ".slc";
    if (!c.slc) continue;
    EXPECT_EQ(header_list(slc_name), slc);
    EXPECT_EQ(strings_of(slc_name, "XXTD", 1, 40), xxtd);
    EXPECT_EQ(strings_of(slc_name, "XXTT", 1, 40)[0], kStamp);
    EXPECT_EQ(strings_of(slc_name, "KSFN", 2, 256), (std::vector<std::string>{"model.tab", "model.sti"}));
    EXPECT_EQ(strings_of(slc_name, "CMFN", 1, 256)[0], path("run.cmf"));
  }
}

// Without a Command file each non-data file is made as it is answered; the
// data files' names are all asked and checked before the first is opened,
// and the Report file has the Display file first all the same.
TEST_F(RunStart, AnswersAtTheTerminalGiveTheSameOrder) {
  const Started o = start("", {{"base", "old", 'h', 'y'}, {"out", "new", 'h', 'n'}}, updating(), simulation(),
                          "j\nn\nmymodel\n3\nmy ident\ntbcv\ntsol\ntdis.dis\nbase.har\nout.har\nbase.upd\n");
  ASSERT_FALSE(is_error(o.errmes)) << o.errmes << "\n" << o.output;
  EXPECT_EQ(o.NFILES, 4);
  EXPECT_EQ(o.report, at("display file = @tdis.dis\nLfile 2 =     HA   input   base\nFile 2 = @base.har\n"
                         "Lfile 3 =     HA   output  out\nFile 3 = @out.har\nLfile 4 =     HA   updated base\n"
                         "File 4 = @base.upd\nNumber of IOU files = 4\n"));
  for (const char* f : {"tsol.sl4", "tsol.slc", "tbcv.bcv", "tdis.dis", "out.har", "base.upd"})
    EXPECT_TRUE(fs::exists(f)) << f;
  EXPECT_EQ(letters(1), "knnnnnnnn");
  EXPECT_EQ(letters(2), "dnnnnnnnn");
  // The last data name is asked before the first data file is opened.
  const std::string& out = o.output;
  const size_t asked = out.find("UPDATED VERSION OF DATA FILE WITH LOGICAL NAME 'base'"),
               display = out.find("(Opened new file '" + path("tdis.dis")),
               made = out.find("(Opened new file '" + path("out.har"));
  ASSERT_NE(made, std::string::npos) << out;
  EXPECT_LT(display, asked) << out;
  EXPECT_LT(asked, made) << out;
}

// An error after the first update phase: the originals stay, a completed
// final updated file stays; the new file, never written, the incomplete
// final updated file and every intermediate file go, and the non-data
// results with them.
TEST_F(RunStart, ErrorAfterTheStartKeepsOriginalsAndCompleteResults) {
  const Started o = start("steps = 2 4 ;\nfile base = base.har ; updated file base = base.upd ;\n"
                          "file p = p.har ; updated file p = p.upd ; file out = out.har ;",
                          {{"base", "old", 'h', 'y'}, {"p", "old", 'h', 'y'}, {"out", "new", 'h', 'n'}}, updating(),
                          simulation());
  ASSERT_FALSE(is_error(o.errmes)) << o.errmes << "\n" << o.output;
  const auto base_bytes = novek::testing::file_bytes("base.har"), p_bytes = novek::testing::file_bytes("p.har");
  DataUnits du = o.du;
  std::string e = errmes();
  testing_support::StdoutCapture cap;
  // The final updated files get their head; p's is written and closed.
  KMOCUF(T_, 3, du.WRUN, 2, "novek test program", 0, 1, 0, o.S, 0, e);
  ASSERT_FALSE(is_error(e)) << e;
  KMCOFL(name(2, 2), du.WRUN, du.LFNOWR, du.FMWR, 'w', 'h', 2, 2, T_.MMNFL, T_.AFS, 0, e);
  PUTCV(du.WRUN, "UPD1", {"y"}, 1, 1, 1, 1, "updated data", e);
  ASSERT_FALSE(is_error(e)) << e;
  CloseStep c;
  c.PHASE = 'u';
  c.WRFSNO = 2;
  KMCDF(c, T_, 3, du, o.R.DEBUG, e);
  ASSERT_FALSE(is_error(e)) << e;
  EXPECT_EQ(letters(2), "kknnnnnnn");
  // The first pass writes set 5 of both; base's is open when the error
  // comes.
  KMOCUF(T_, 3, du.WRUN, 5, "novek test program", 0, 1, 0, o.S, 0, e);
  ASSERT_FALSE(is_error(e)) << e;
  EXPECT_TRUE(fs::exists("base.ud5"));
  EXPECT_TRUE(fs::exists("p.ud5"));
  KMCOFL(name(1, 5), du.WRUN, du.LFNOWR, du.FMWR, 'w', 'h', 1, 5, T_.MMNFL, T_.AFS, 0, e);
  ASSERT_FALSE(is_error(e)) << e;
  e = fixed("E-Singular matrix", 70);
  KMCDFE(T_, 3, du, 1, 5, 0, 0, {0, 0, 0, 0}, e);
  RunEnd end;
  end.DOSIM = end.update_capability = end.CMFSW = 1;
  end.temporary_bcv = o.N.TMPBCV;
  end.cmf_name = path("run.cmf");
  end.DEBUG = o.R.DEBUG;
  KMCMF(end, file_flags(), U_, e);
  const std::string out = cap.text();
  EXPECT_EQ(trim_right(e), "E-Singular matrix");
  EXPECT_EQ(novek::testing::file_bytes("base.har"), base_bytes);
  EXPECT_EQ(novek::testing::file_bytes("p.har"), p_bytes);
  EXPECT_TRUE(fs::exists("p.upd"));
  for (const char* gone :
       {"out.har", "base.upd", "base.ud5", "p.ud5", "run.sl4", "run.slc", "run.rdt", "run.swk"})
    EXPECT_FALSE(fs::exists(gone)) << gone << "\n" << out;
  EXPECT_FALSE(contains(out, "Retained (possibly incomplete)")) << out;
  EXPECT_TRUE(contains(out, "(%%Information. Deleted this run's incomplete new data file\n  '" + path("out.har") + "'.)"))
      << out;
  EXPECT_TRUE(contains(out, "Deleted this run's incomplete final updated file")) << out;
}

// The new data files of a run that fails, by how far their writing got:
// made at the start and never written, open for writing, closed for a
// WRITE to the other one in the same data phase, written in a data phase
// that ended, and written to again in a later data phase. Only what a data
// phase finished stays, byte for byte; the original stays in every case.
TEST_F(RunStart, ErrorDeletesTheNewFilesItsDataPhaseLeftUnfinished) {
  struct Case {
    const char* title;
    std::function<void(Started&, std::string&)> writes;
    std::set<std::string> kept;  // of out.har and two.har
    std::string letters;         // of out.har and two.har afterwards
  };
  auto write = [this](Started& o, int32_t row, const char* header, std::string& e) {
    KMCOFL(name(row, 1), o.du.WRUN, o.du.LFNOWR, o.du.FMWR, 'w', 'h', row, 1, T_.MMNFL, T_.AFS, 0, e);
    PUTCV(o.du.WRUN, header, {"w"}, 1, 1, 1, 1, "written", e);
  };
  auto end_phase = [this](Started& o, std::string& e) {
    CloseStep c;
    c.PHASE = 'c';
    KMCDF(c, T_, 3, o.du, o.R.DEBUG, e);
  };
  const Case cases[] = {
      {"never written", [](Started&, std::string&) {}, {}, "nn"},
      {"open for writing", [&](Started& o, std::string& e) { write(o, 2, "AAAA", e); }, {}, "nn"},
      {"closed for the other",
       [&](Started& o, std::string& e) {
         write(o, 2, "AAAA", e);
         write(o, 3, "BBBB", e);
       },
       {},
       "nn"},
      {"data phase ended",
       [&](Started& o, std::string& e) {
         write(o, 2, "AAAA", e);
         write(o, 3, "BBBB", e);
         end_phase(o, e);
       },
       {"out.har", "two.har"},
       "kk"},
      {"written again later",
       [&](Started& o, std::string& e) {
         write(o, 2, "AAAA", e);
         write(o, 3, "BBBB", e);
         end_phase(o, e);
         write(o, 2, "CCCC", e);
       },
       {"two.har"},
       "nk"},
  };
  NonDataRun data_only = simulation();
  data_only.DOSIM = 0;
  DataFileRun d;
  d.DOWR = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    for (const char* f : {"out.har", "two.har"}) fs::remove(f);
    Started o = start("file base = base.har ; file out = out.har ; file two = two.har ;",
                      {{"base", "old", 'h', 'n'}, {"out", "new", 'h', 'n'}, {"two", "new", 'h', 'n'}}, d, data_only);
    ASSERT_FALSE(is_error(o.errmes)) << o.errmes << "\n" << o.output;
    const auto base_bytes = novek::testing::file_bytes("base.har");
    std::string e = errmes();
    testing_support::StdoutCapture cap;
    c.writes(o, e);
    ASSERT_FALSE(is_error(e)) << e;
    std::map<std::string, std::vector<unsigned char>> before;
    for (const std::string& f : c.kept) before[f] = novek::testing::file_bytes(f);
    e = fixed("E-Something failed", 70);
    KMCDFE(T_, 3, o.du, 1, 1, 0, 0, {0, 0, 0, 0}, e);
    const std::string out = cap.text();
    EXPECT_EQ(trim_right(e), "E-Something failed");
    EXPECT_EQ(novek::testing::file_bytes("base.har"), base_bytes);
    for (const char* f : {"out.har", "two.har"}) {
      EXPECT_EQ(fs::exists(f), c.kept.count(f) == 1) << f << "\n" << out;
      EXPECT_EQ(contains(out, "Deleted this run's incomplete new data file\n  '" + path(f) + "'.)"), c.kept.count(f) == 0)
          << f << "\n" << out;
    }
    for (const auto& [f, bytes] : before) EXPECT_EQ(novek::testing::file_bytes(f), bytes) << f;
    EXPECT_EQ(std::string() + T_.AFS(2, 1, T_.MMNFL) + T_.AFS(3, 1, T_.MMNFL), c.letters);
    EXPECT_EQ(T_.AFS(1, 1, T_.MMNFL), 'k');
    EXPECT_FALSE(contains(out, "Retained (possibly incomplete)")) << out;
    EXPECT_EQ(o.du.LFNOWR, 0);
    // The next case starts a run of its own.
    host::close_all_units();
    int32_t unit = 0;
    WQUNIT("begin", unit, e);
  }
}

// Every kind of clash among the run's files, found before anything is
// made: the directory afterwards is byte for byte what it was.
TEST_F(RunStart, ClashesLeaveEveryFileAsItWas) {
  novek::testing::put_text("in.eq4", "data named like an Equations file");
  novek::testing::put_text("in.rdt", "data named like a work file");
  novek::testing::put_text("p.ud5", "data named like an intermediate file");
  novek::testing::put_text("old.eq4", "existing equations");
  novek::testing::put_text("old.bcv", "existing coefficient values");
  fs::create_hard_link("aux.axt", "aux.bcv");
  struct Case {
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {"steps = 2 ; equations file = in ; file base = in.eq4 ; updated file base = b.upd ; file p = p.har ;",
       "The new Equations file 'in.eq4'\n  is the same file as the original data file with logical name 'base'."},
      {"steps = 2 ; BCV file = aux ; file base = base.har ; updated file base = b.upd ; file p = p.har ;",
       "The new BCV file 'aux.bcv'\n  is the same file as the Auxiliary Table file."},
      {"steps = 2 ; solution file = in ; file base = in.rdt ; updated file base = b.upd ; file p = p.har ;",
       "The RDT work file 'in.rdt'\n  is the same file as the original data file with logical name 'base'."},
      {"steps = 2 4 ; file base = base.har ; updated file base = b.upd ; intermediate file base = p ;"
       " file p = p.ud5 ;",
       "The intermediate data file with logical name 'base' 'p.ud5'\n  is the same file as the original data file"
       " with logical name 'p'."},
      {"steps = 2 ; file base = base.har ; updated file base = run.sl4 ; file p = p.har ;",
       "The updated data file with logical name 'base' 'run.sl4'\n  is the same file as the Solution file."},
      {"steps = 2 ; use equations file old ; updated file base = old.bcv ;",
       "The updated data file with logical name 'base' 'old.bcv'\n  is the same file as the existing BCV file."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    reset();
    fs::remove("run.rep");
    cf_.load(c.text);
    auto before = snapshot(cf_.dir().path());
    const Started o = start(c.text, {{"base", "old", 'h', 'y'}, {"p", "old", 'h', 'n'}}, updating(), simulation());
    EXPECT_EQ(trim_right(o.errmes), "E-File name clash") << o.output;
    // The message names both files, on two lines.
    const std::string message = c.message;
    const size_t nl = message.find('\n');
    EXPECT_TRUE(contains(o.output, message.substr(0, nl))) << o.output;
    EXPECT_TRUE(contains(o.output, message.substr(nl + 3))) << o.output;
    auto after = snapshot(cf_.dir().path());
    // The Report file is opened by the test itself.
    before.erase("run.rep");
    after.erase("run.rep");
    EXPECT_EQ(after, before);
  }
}

}  // namespace
}  // namespace novek::cmdtest
