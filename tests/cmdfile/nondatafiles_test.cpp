// The run's non-data files: which files each method setting and Command
// file gives, their names, the Report-file lines, the Solution and SLC file
// preambles, the Extrapolation Accuracy headings, and the refusal of names
// that clash with an input or another output before anything is created.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "cmdfile/nondatafiles.h"
#include "files/headerarray/haarrays.h"
#include "files/headerarray/hafile.h"
#include "files/headerarray/textblock.h"
#include "files/openers.h"
#include "runfiles.h"

namespace novek::cmdtest {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

std::string pid() { return std::to_string(::getpid()); }

struct Outcome {
  std::string errmes, output;
  MethodSettings S;
  NonDataFiles N;
  NonDataRun R;
  int32_t NFILES = -1;
  std::set<std::string> files;  // what the directory holds afterwards, besides the inputs
};

class NonDataFilesTest : public RunDirectoryTest {
 protected:
  // Names the files from the Command file TEXT and creates them.
  // CMF names the Command file (a copy of run.cmf) when not empty.
  Outcome run(const std::string& text, NonDataRun r, bool ksfn = true, bool report = false,
              const std::string& cmf = "") {
    write_axt("aux.axt", ksfn);
    Wqcm& cm = cf_.load(text);
    WQSCMF(1);
    Outcome o;
    o.R = r;
    o.R.CMFNAM = path("run.cmf");
    if (!cmf.empty()) {
      fs::copy_file("run.cmf", cmf);
      o.R.CMFNAM = cmf;
    }
    std::string e = errmes();
    U_ = RunFileUnits{};
    WQUNIT("new", U_.axt, e);
    int32_t opened = 0;
    OPFLPN(U_.axt, "aux.axt", "old", "header", opened, e);
    EXPECT_EQ(opened, 1);
    file_flags().axt_opened = 1;
    if (report) {
      WQUNIT("new", report_, e);
      OPFLPN(report_, "run.rep", "new", "formatted", opened, e);
      WQSRPT(1, report_);
    }
    o.errmes = errmes();
    testing_support::StdoutCapture cap;
    KMONDF(o.R, cm, o.S, o.N, U_, file_flags(), o.NFILES, o.errmes);
    if (!is_error(o.errmes)) KMOPND(o.R, o.S, o.N, U_, file_flags(), o.NFILES, o.errmes);
    o.output = cap.text();
    if (report) {
      WQSRPT(0, 0);
      host::close_unit(report_, true);
    }
    for (const auto& entry : fs::directory_iterator(cf_.dir().path())) {
      const std::string name = entry.path().filename().string();
      if (name != "run.cmf" && name != "aux.axt" && name != "run.rep" && name != cmf) o.files.insert(name);
    }
    return o;
  }

  RunFileUnits U_;
  int32_t report_ = 0;
};

TEST_F(NonDataFilesTest, FilesOfEachSetting) {
  const std::string e2k = "wqxx1_" + pid() + ".e2k";
  struct Case {
    const char* text;
    NonDataRun run;
    std::set<std::string> files;
  };
  NonDataRun subtotals = simulation();
  subtotals.NSUBTO = 2;
  NonDataRun data_only = simulation();
  data_only.DOSIM = 0;
  NonDataRun low_memory = simulation();
  low_memory.LMC = 1;
  low_memory.DISPLAY = 0;
  NonDataRun partial = simulation();
  partial.DEBUG[0] = 1;
  const std::vector<Case> cases = {
      // Gragg with one pass: the Data Work file, no Interval Work file.
      {"steps = 4 ;", simulation(),
       {"run.sl4", "run.slc", "run.bcv", "run.dis", "run.rdt", "run.dwk", "run.swk", "run.pwk", e2k}},
      // Euler with extrapolation, an XAC file and no SLC file.
      {"method = euler ; steps = 2 4 6 ; extrapolation accuracy file = yes ; slc file = no ;", simulation(),
       {"run.sl4", "run.xac", "run.bcv", "run.dis", "run.rdt", "run.swk", "run.pwk", e2k}},
      // Automatic accuracy: the Interval and Equations Work files, named after
      // the Solution file rather than the Equations file; subtotals over
      // subintervals add the PN and EN work files.
      {"automatic accuracy = yes ; solution file = <cmf>-b ; equations file = eqs.eq4 ; display file = shown.txt ;",
       subtotals,
       {"run-b.sl4", "run-b.slc", "eqs.eq4", "run.bcv", "shown.txt", "run-b.rdt", "run-b.dwk", "run-b.iwk",
        "run-b.ewk", "run-b.swk", "run-b.pwk", "run-b.pn0", "run-b.en0", e2k}},
      // No simulation and no Equations file: no equations are computed, the
      // RDT file takes a temporary name. (The one statement names no file.)
      {"CPU = yes ;", data_only, {"run.bcv", "run.dis", "wqxx1_" + pid() + ".rdt"}},
      // The midpoint method with the coefficients on the CWK file, and a
      // named BCV file.
      {"method = midpoint ; steps = 3 ; BCV file = base.bcv ;", low_memory,
       {"run.sl4", "run.slc", "base.bcv", "run.cwk", "run.rdt", "run.dwk", "run.swk", "run.pwk", e2k}},
      // Debug option 1 asks for the XAC file of a single pass too.
      {"method = euler ; steps = 2 ; extrapolation accuracy file = yes ;", partial,
       {"run.sl4", "run.slc", "run.xac", "run.bcv", "run.dis", "run.rdt", "run.swk", "run.pwk", e2k}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    reset();
    for (const auto& entry : fs::directory_iterator(cf_.dir().path())) fs::remove(entry.path());
    const Outcome o = run(c.text, c.run);
    ASSERT_FALSE(is_error(o.errmes)) << o.errmes << "\n" << o.output;
    EXPECT_EQ(o.files, c.files) << o.output;
    EXPECT_EQ(o.N.PENDING, 0);
  }
}

TEST_F(NonDataFilesTest, NamesFlagsAndReportLines) {
  NonDataRun r = simulation();
  const Outcome o = run("automatic accuracy = yes ; equations file = <cmf> ; model = wtenmod ; version = 3 ;"
                        " identifier = Mixed Case id ;",
                        r, true, true);
  ASSERT_FALSE(is_error(o.errmes)) << o.errmes << "\n" << o.output;
  EXPECT_EQ(o.N.EQFN, path("run.eq4"));
  EXPECT_EQ(o.N.SLNFN, path("run.sl4"));
  EXPECT_EQ(o.N.SLNROOT, path("run"));
  EXPECT_EQ(o.N.BCVFN, path("run.bcv"));
  EXPECT_EQ(o.N.EWKFN, path("run.ewk"));
  EXPECT_EQ(o.N.LEQFN, static_cast<int32_t>(path("run.eq4").size()));
  EXPECT_EQ(o.N.TMPBCV, 1);
  EXPECT_EQ(o.N.USOEBC, 0);
  EXPECT_EQ(o.R.NEWEQ, 1);
  EXPECT_EQ(o.R.DOEQ, 1);
  EXPECT_EQ(trim_right(o.N.MODEL), "wtenmod");
  EXPECT_EQ(o.N.VERSION, 3);
  EXPECT_EQ(trim_right(o.N.IDENT), " Mixed Case id");
  EXPECT_EQ(o.N.MMRDR, 200);
  EXPECT_EQ(o.N.MMRLCH, 30000);
  EXPECT_EQ(o.NFILES, 1);  // the Display file
  const FileFlagBlock& F = file_flags();
  EXPECT_EQ(F.equations_opened, 1);
  EXPECT_EQ(F.bcv_opened, 1);
  EXPECT_EQ(F.solution_opened, 1);
  EXPECT_EQ(F.display_opened, 1);
  EXPECT_EQ(F.display_was_opened, 1);
  EXPECT_EQ(F.iwk_opened, 1);
  EXPECT_EQ(F.ewk_opened, 1);
  EXPECT_EQ(F.dwk_opened, 1);
  EXPECT_EQ(F.equations_complete, 0);
  EXPECT_EQ(U_.rdt_opened, 1);
  EXPECT_EQ(U_.slc_opened, 1);
  EXPECT_EQ(U_.e2k_opened, 1);
  for (const char* line : {" (Model is 'wtenmod'.   Version number is 3.)", "(Model identifier is",
                           "(New Equations file is", "(Solution file is", "(Display file is"})
    EXPECT_TRUE(contains(o.output, line)) << line << "\n" << o.output;
  // A temporary BCV file is not announced.
  EXPECT_FALSE(contains(o.output, "New Base Coefficient Values file is")) << o.output;
  const std::string rep = novek::testing::file_text(path("run.rep"));
  EXPECT_EQ(rep, "equations file = " + path("run.eq4") + "\ndisplay file = " + path("run.dis") + "\n");
  // The Display file starts with its name and the creation information.
  host::close_unit(U_.display, true);
  const std::string dis = novek::testing::file_text(path("run.dis"));
  const size_t own = dis.find("\n ! (This Display file is '" + path("run.dis") + "'.)");
  ASSERT_NE(own, std::string::npos) << dis;
  EXPECT_LT(own, dis.find("This file was created")) << dis;
  EXPECT_TRUE(contains(dis, "novek test program")) << dis;
}

// The records of a binary sequential file, each as its bytes.
std::vector<std::string> records(const std::string& name) {
  std::vector<std::string> out;
  std::string e = errmes();
  int32_t unit = 0, opened = 0;
  WQUNIT("new", unit, e);
  OPFLPN(unit, name, "old", "unformatted", opened, e);
  EXPECT_EQ(opened, 1) << name;
  WQREW(unit, e);
  for (;;) {
    int64_t length = 0;
    if (host::begin_read_record(unit, length) != 0 || length < 0) break;
    std::string rec(static_cast<size_t>(length), ' ');
    host::read_record_data(unit, rec.data(), rec.size());
    host::end_read_record(unit);
    out.push_back(rec);
  }
  host::close_unit(unit, true);
  WQUNIT("end", unit, e);
  return out;
}

// The 4-character records that begin arrays and blocks, in file order.
std::vector<std::string> headers(const std::vector<std::string>& recs) {
  std::vector<std::string> out;
  for (const auto& r : recs)
    if (r.size() == 4 && r != "    ") out.push_back(r);
  return out;
}

TEST_F(NonDataFilesTest, SolutionAndSlcPreambles) {
  const char* text = "steps = 4 ;\nsolution file = out.sl4 ;";
  const Outcome o = run(text, simulation());
  ASSERT_FALSE(is_error(o.errmes)) << o.errmes << "\n" << o.output;
  host::close_unit(U_.solution, true);
  host::close_unit(U_.slc, true);
  const std::vector<std::string> sl4 = records("out.sl4");
  EXPECT_EQ(headers(sl4), (std::vector<std::string>{"CREI", "XXTD", "NCVR", "KLFL", "STFL", "XXTT", "KSFN", "CMDF",
                                                    "CMFN"}));
  EXPECT_EQ(headers(records("out.slc")),
            (std::vector<std::string>{"XXCR", "XXCD", "XXTD", "XXTT", "KSFN", "CMFN"}));
  std::string ln;
  const auto xxtd = strings_of("out.sl4", "XXTD", 1, 40, &ln);
  EXPECT_EQ(ln, "when SL4 and SLC files created");
  EXPECT_EQ(xxtd[0].rfind("at ", 0), 0u) << xxtd[0];
  EXPECT_EQ(strings_of("out.slc", "XXTD", 1, 40), xxtd);
  EXPECT_EQ(strings_of("out.sl4", "XXTT", 1, 40, &ln)[0], kStamp);
  EXPECT_EQ(ln, "when KELVO created MIN,AXT/RXT files");
  EXPECT_EQ(strings_of("out.slc", "XXTT", 1, 40)[0], kStamp);
  EXPECT_EQ(strings_of("out.sl4", "KSFN", 2, 256, &ln), (std::vector<std::string>{"model.tab", "model.sti"}));
  EXPECT_EQ(ln, "source files");
  EXPECT_EQ(strings_of("out.slc", "KSFN", 2, 256)[1], "model.sti");
  EXPECT_EQ(strings_of("out.sl4", "CMFN", 1, 256, &ln)[0], path("run.cmf"));
  EXPECT_EQ(ln, "Name of the Command file");
  EXPECT_EQ(strings_of("out.slc", "CMFN", 1, 256)[0], path("run.cmf"));

  // The Command file's lines as a text block.
  std::string e = errmes();
  int32_t sl = 0, txt = 0, opened = 0, found = 0, nrec = 0, recl = 0;
  WQUNIT("new", sl, e);
  WQUNIT("new", txt, e);
  OPFLPN(sl, "out.sl4", "old", "unformatted", opened, e);
  OPSEQ(txt, "cmdf.txt", "new", "formatted", 0, recl, opened, e);
  WQDT4B("4btot", txt, sl, 0, "CMDF", found, nrec, e);
  ASSERT_FALSE(is_error(e)) << e;
  host::close_unit(txt, true);
  EXPECT_EQ(found, 1);
  EXPECT_EQ(novek::testing::file_text("cmdf.txt"), std::string(text) + "\n");

  // The first records and the NCVR block, byte for byte.
  const std::vector<unsigned char> bytes = novek::testing::file_bytes("out.sl4");
  std::string release = blanks(70);
  RELINF(release, e);
  const std::string crei = "    " + fixed("novek test program", 70) + fixed(release, 70) +
                           sl4[1].substr(4 + 140, 70);  // the time of creation as written
  const std::string want = "\xFD\x10" "CREI" "\x14" "\x59\x03"s + crei + "\x03\x61"s;
  ASSERT_GE(bytes.size(), want.size());
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + static_cast<long>(want.size())), want);
  // Header record, size record (4 blanks, 2 lines, width 19), two lines.
  const std::string ncvr = "\x10" "NCVR" "\x14" "\x30" "    " "\x02\x00\x00\x00" "\x13\x00\x00\x00" "\x34"s +
                           "\x5c" "    "s + fixed(kNcvr[0], 19) + "\x60" "\x5c" "    "s + kNcvr[1] + "\x60"s;
  const std::string all(bytes.begin(), bytes.end());
  EXPECT_NE(all.find(ncvr), std::string::npos);
}

TEST_F(NonDataFilesTest, WithoutSlcOrKsfnTheSolutionFileHoldsTheRest) {
  const Outcome o = run("steps = 4 ; slc file = no ;", simulation(), false);
  ASSERT_FALSE(is_error(o.errmes)) << o.errmes << "\n" << o.output;
  host::close_unit(U_.solution, true);
  EXPECT_EQ(headers(records("run.sl4")),
            (std::vector<std::string>{"CREI", "XXTD", "NCVR", "KLFL", "STFL", "XXTT", "CMDF", "CMFN"}));
  EXPECT_FALSE(fs::exists("run.slc"));
  EXPECT_TRUE(contains(o.output, "(Will not produce SLC file.)")) << o.output;
}

TEST_F(NonDataFilesTest, ExtrapolationAccuracyHeadings) {
  struct Case {
    const char* text;
    int32_t debug1;
    std::vector<std::string> head;
  };
  const Case cases[] = {
      {"steps = 2 4 6 ; extrapolation accuracy file = yes ;", 0,
       {"", "  Results shown in the extrapolation part of this file are",
        "  2-step,  4-step,  6-step  and extrapolated results."}},
      {"method = euler ; steps = 3 5 ; extrapolation accuracy file = yes ;", 1,
       {"", "  Results shown in the extrapolation part of this file are", "  3-step,  5-step  and extrapolated results.",
        "", "  (Partial results from each step are also shown here.)"}},
      {"steps = 8 ; extrapolation accuracy file = yes ;", 1,
       {"", "  (Partial results from each of the 8 steps are shown here.)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    reset();
    NonDataRun r = simulation();
    r.DEBUG[0] = c.debug1;
    const Outcome o = run(c.text, r);
    ASSERT_FALSE(is_error(o.errmes)) << o.errmes << "\n" << o.output;
    host::close_unit(U_.xac, true);
    const std::string xac = novek::testing::file_text("run.xac");
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < xac.size()) {
      const size_t nl = xac.find('\n', at);
      lines.emplace_back(trim_right(xac.substr(at, nl - at)));
      at = nl == std::string::npos ? xac.size() : nl + 1;
    }
    ASSERT_GT(lines.size(), c.head.size());
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + static_cast<long>(c.head.size())), c.head);
    // Then the file's own name as a comment, after an empty line.
    ASSERT_GT(lines.size(), c.head.size() + 1);
    EXPECT_EQ(lines[c.head.size()], "") << xac;
    EXPECT_EQ(lines[c.head.size() + 1], " ! (This Extrapolation Accuracy file is '" + path("run.xac") + "'.)") << xac;
    EXPECT_TRUE(contains(xac, "novek test program")) << xac;
    EXPECT_TRUE(contains(o.output, "(Extrapolation Accuracy file is")) << o.output;
  }
}

TEST_F(NonDataFilesTest, NamingErrors) {
  struct Case {
    const char* text;
    const char* cmf;  // Command file name
    NonDataRun run;
    const char* error;
    const char* message;
  };
  NonDataRun nosim = simulation();
  nosim.SIMCAP = 0;
  NonDataRun svi = simulation();
  svi.WRSVI = 1;
  const Case cases[] = {
      {"steps = 2 ;", "run.txt", simulation(), "E-Solution file name not specified",
       "Then Solution file will be given same name as Command file .)"},
      {"steps = 2 ; solution file = s ;", "run.txt", simulation(), "E-Display file name not specified",
       "Then Display file will be given same root name as the Command file .)"},
      {"steps = 2 ; solution file = <cmf> ;", "run.txt", simulation(), "E-<cmf> replacement not allowed here", ""},
      {"steps = 2 ; use equations file old ;", "run.cmf", nosim, "E-Cannot do sim so cannot use Eq file",
       "You must use Pondo for simulations."},
      {"steps = 2 ; use equations file old ;", "run.cmf", svi, "E-WRSVI,USOEBC incompatible",
       "Writing SVI file is not allowed when using existing Equations/BCV files."},
      {"steps = 2 ;\nsolution file = " "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"
       " ;\nextrapolation accuracy file = yes ;",
       "run.cmf", [] { NonDataRun r = simulation(); r.DEBUG[0] = 1; return r; }(), "E-File name too long",
       "at most 80 characters"},
      // Refused in the method settings, the first step of the routine.
      {"method = johansen ; automatic accuracy = yes ;", "run.cmf", simulation(),
       "E-Johansen and auto accuracy inconsistent", "Automatic accuracy cannot be used with Johansen's method"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    reset();
    for (const auto& entry : fs::directory_iterator(cf_.dir().path())) fs::remove(entry.path());
    write_axt("aux.axt", true);
    Wqcm& cm = cf_.load(c.text);
    WQSCMF(1);
    Outcome o;
    o.R = c.run;
    o.R.CMFNAM = c.cmf;
    o.errmes = errmes();
    testing_support::StdoutCapture cap;
    U_ = RunFileUnits{};
    KMONDF(o.R, cm, o.S, o.N, U_, file_flags(), o.NFILES, o.errmes);
    o.output = cap.text();
    EXPECT_EQ(trim_right(o.errmes), c.error) << o.output;
    EXPECT_TRUE(contains(o.output, c.message)) << o.output;
    // The routine's trace line, once, and never a name of a part of it.
    const std::string trace = "(ERROR RETURN FROM ROUTINE: KMONDF)";
    size_t traces = 0;
    for (size_t at = o.output.find(trace); at != std::string::npos; at = o.output.find(trace, at + 1)) ++traces;
    EXPECT_EQ(traces, 1u) << o.output;
    EXPECT_FALSE(contains(o.output, "KMMSET")) << o.output;
    // Nothing was created.
    std::set<std::string> left;
    for (const auto& entry : fs::directory_iterator(cf_.dir().path())) left.insert(entry.path().filename().string());
    EXPECT_EQ(left, (std::set<std::string>{"run.cmf", "aux.axt"}));
  }
}


// A logical-file table of one old Header Array file and one new one, with
// room for the extra row.
void two_files(Rxinc5& T) { make_table(T, {{"basedata", "old", 'h', 'n'}, {"out", "new", 'h', 'n'}}, 'n', 'n'); }

TEST_F(NonDataFilesTest, ClashesAreRefusedBeforeAnythingIsCreated) {
  struct Case {
    const char* text;
    const char* clash;  // the message naming both files
    bool data;          // found when the data files are checked
    const char* open = "";  // "log": a LOG file run.log, "sti": answers from in.sti
  };
  const Case cases[] = {
      {"steps = 2 ; display file = aux.axt ;", "is the same file as the Auxiliary Table file", false},
      {"steps = 2 ; solution file = out ; display file = ./out.sl4 ;", "is the same file as the Solution file", false},
      {"steps = 2 ; display file = link.dis ;", "is the same file as the Command file", false},
      {"steps = 2 ; solution file = base ; file basedata = base.sl4 ; file out = o.har ;",
       "is the same file as the original data file with logical name 'basedata'", true},
      {"steps = 2 ; file basedata = base.har ; file out = sub/../run.slc ;", "is the same file as the SLC file",
       true},
      {"steps = 2 ; display file = run.log ;", "is the same file as the LOG file", false, "log"},
      {"steps = 2 ; display file = in.sti ;", "is the same file as the Stored-input file", false, "sti"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    reset();
    for (const auto& entry : fs::directory_iterator(cf_.dir().path())) fs::remove_all(entry.path());
    write_axt("aux.axt", true);
    fs::create_directory("sub");
    novek::testing::put_text("base.sl4", "precious data");
    novek::testing::put_text("base.har", "more precious data");
    Wqcm& cm = cf_.load(c.text);
    WQSCMF(1);
    fs::create_hard_link("run.cmf", "link.dis");
    int32_t side = 0, side_opened = 0, recl = 0;
    std::string se = errmes();
    if (*c.open) {
      novek::testing::put_text(std::string(c.open) == "log" ? "run.log" : "in.sti", "earlier lines\n");
      WQUNIT("new", side, se);
      OPSEQ(side, std::string(c.open) == "log" ? "run.log" : "in.sti", "wro", "formatted", 0, recl, side_opened, se);
      ASSERT_EQ(side_opened, 1) << se;
      if (std::string(c.open) == "log") WQSLOG(1, side, 'b', se);
      else WQSSTI('u', side, se);
    }
    std::map<std::string, std::vector<unsigned char>> before;
    for (const auto& entry : fs::directory_iterator(cf_.dir().path()))
      if (entry.is_regular_file()) before[entry.path().filename().string()] = novek::testing::file_bytes(entry.path());

    std::string e = errmes();
    U_ = RunFileUnits{};
    WQUNIT("new", U_.axt, e);
    int32_t opened = 0;
    OPFLPN(U_.axt, "aux.axt", "old", "header", opened, e);
    file_flags().axt_opened = 1;
    NonDataRun r = simulation();
    r.CMFNAM = path("run.cmf");
    MethodSettings s;
    NonDataFiles n;
    int32_t nfiles = 0;
    testing_support::StdoutCapture cap;
    KMONDF(r, cm, s, n, U_, file_flags(), nfiles, e);
    if (c.data) {
      EXPECT_FALSE(is_error(e)) << e;
      Rxinc5 T;
      two_files(T);
      DataFileRun d;
      d.NUMFL = 2;
      d.DOWR = d.DOSIM = 1;
      std::string finame;
      DataFileNaming named;
      name_data_files(T, d, s, cm, r.CMFNAM, n.INPUTS, n.OUTPUTS, named, finame, e);
      EXPECT_FALSE(named.state) << "a refused naming hands nothing on";
    }
    const std::string out = cap.text();
    WQSLOG(0, 0, 'n', se);
    WQSSTI('n', 0, se);
    if (side != 0) host::close_unit(side, true);
    EXPECT_EQ(trim_right(e), "E-File name clash") << out;
    EXPECT_TRUE(contains(out, c.clash)) << out;
    EXPECT_EQ(n.PENDING, c.data ? 1 : 0);
    // The Display file's name is known before the data files are opened.
    if (c.data) {
      EXPECT_EQ(n.DSPF.substr(0, static_cast<size_t>(n.LDSPF)), path("run.dis"));
    }
    // Nothing was created, nothing deleted or changed; a LOG file refused
    // so leaves nothing under its name: its lines went back into a
    // temporary log, the only new file.
    before.erase("run.log");
    std::map<std::string, std::vector<unsigned char>> after;
    for (const auto& entry : fs::directory_iterator(cf_.dir().path()))
      if (entry.is_regular_file()) after[entry.path().filename().string()] = novek::testing::file_bytes(entry.path());
    if (std::string(c.open) == "log") {
      EXPECT_TRUE(after.at("run.log").empty());
      ASSERT_EQ(after.count("wqxx1.log"), 1u);
      const std::vector<unsigned char>& kept = after.at("wqxx1.log");
      EXPECT_TRUE(contains(std::string(kept.begin(), kept.end()), c.clash));
      after.erase("wqxx1.log");
    }
    after.erase("run.log");
    EXPECT_EQ(after, before);
  }
}

// The whole start of a run's files: the non-data files named, the data
// files named and every name checked, the non-data files created, then the
// data files opened. The Display file is the first file of the Report's
// count and its line comes first.
TEST_F(NonDataFilesTest, TogetherWithTheDataFiles) {
  std::string e = errmes();
  int32_t unit = 0, opened = 0;
  WQUNIT("new", unit, e);
  OPFLPN(unit, "base.har", "new", "header", opened, e);
  PUTCV(unit, "ABCD", {"x"}, 1, 1, 1, 1, "base data", e);
  host::close_unit(unit, true);
  WQUNIT("end", unit, e);
  write_axt("aux.axt", true);
  Wqcm& cm = cf_.load("steps = 2 ; file basedata = base.har ; file out = o.har ;");
  WQSCMF(1);
  U_ = RunFileUnits{};
  WQUNIT("new", U_.axt, e);
  OPFLPN(U_.axt, "aux.axt", "old", "header", opened, e);
  file_flags().axt_opened = 1;
  WQUNIT("new", report_, e);
  OPFLPN(report_, "run.rep", "new", "formatted", opened, e);
  WQSRPT(1, report_);
  NonDataRun r = simulation();
  r.CMFNAM = path("run.cmf");
  MethodSettings s;
  NonDataFiles n;
  int32_t nfiles = 0;
  Rxinc5 T;
  two_files(T);
  DataFileRun d;
  d.NUMFL = 2;
  d.DOWR = d.DOSIM = 1;
  DataUnits du;
  std::string finame;
  testing_support::StdoutCapture cap;
  DataFileNaming named;
  KMONDF(r, cm, s, n, U_, file_flags(), nfiles, e);
  if (!is_error(e)) name_data_files(T, d, s, cm, r.CMFNAM, n.INPUTS, n.OUTPUTS, named, finame, e);
  // Named and checked, nothing made yet.
  EXPECT_FALSE(fs::exists("o.har"));
  EXPECT_FALSE(fs::exists("run.sl4"));
  if (!is_error(e)) KMOPND(r, s, n, U_, file_flags(), nfiles, e);
  EXPECT_EQ(nfiles, 1);
  EXPECT_FALSE(fs::exists("o.har"));
  if (!is_error(e)) open_data_files(T, d, s, r.PROGID, named, du, nfiles, finame, e);
  const std::string out = cap.text();
  ASSERT_FALSE(is_error(e)) << e << "\n" << out;
  EXPECT_EQ(nfiles, 3);
  for (const char* f : {"o.har", "run.sl4", "run.slc", "run.dis", "run.bcv"}) EXPECT_TRUE(fs::exists(f)) << f;
  // The non-data files are announced before the data files are opened.
  const size_t solution = out.find("(Solution file is"), display = out.find("(Display file is"),
               data = out.find("(Data file with logical name 'basedata')");
  ASSERT_NE(data, std::string::npos) << out;
  EXPECT_LT(solution, display) << out;
  EXPECT_LT(display, data) << out;
  WQSRPT(0, 0);
  host::close_unit(report_, true);
  const std::string rep = novek::testing::file_text("run.rep");
  // The Display file first, then the data files numbered after it.
  EXPECT_EQ(rep, "display file = " + path("run.dis") + "\nLfile 2 =     HA   input   basedata\nFile 2 = " +
                     path("base.har") + "\nLfile 3 =     HA   output  out\nFile 3 = " + path("o.har") +
                     "\nNumber of IOU files = 3\n");
}

// The one data record of an empty 1-D array (records remaining 1, total
// 0, count 0): a file that ends with it ends at the end of an array.
std::string empty_array() {
  const int32_t w[3] = {1, 0, 0};
  return "    " + std::string(reinterpret_cast<const char*>(w), sizeof w);
}

// An Equations file whose model identification can be read (and, as the
// last array of a whole file, an empty one), and a BCV file beside it.
void write_equations(const std::string& eq4, const std::string& model, int32_t version, const std::string& ident,
                     const std::string& bcv, const std::string& bcv_record) {
  std::string e = errmes();
  int32_t unit = 0, opened = 0;
  WQUNIT("new", unit, e);
  OPFLPN(unit, eq4, "new", "unformatted", opened, e);
  put_record(unit, "MODL");
  put_record(unit, "    " + fixed(model, 8) + std::string(reinterpret_cast<const char*>(&version), 4) + fixed(ident, 60));
  put_record(unit, "VCTP");
  put_record(unit, empty_array());
  host::close_unit(unit, true);
  OPFLPN(unit, bcv, "new", "unformatted", opened, e);
  if (!bcv_record.empty()) put_record(unit, bcv_record);
  host::close_unit(unit, true);
  WQUNIT("end", unit, e);
}

// Existing Equations and BCV files: opened, the model identification read,
// no Display file.
TEST_F(NonDataFilesTest, ExistingEquationsAndBcvFiles) {
  write_equations("old.eq4", "mymodel", 7, "identifier of the model", "shared.bcv", empty_array());
  const auto eq = novek::testing::file_bytes("old.eq4");
  const Outcome o = run("steps = 2 ; use equations file old.eq4 ; use bcv file shared ;", simulation());
  ASSERT_FALSE(is_error(o.errmes)) << o.errmes << "\n" << o.output;
  EXPECT_EQ(o.N.USOEBC, 1);
  EXPECT_EQ(o.N.EQFN, "old.eq4");
  EXPECT_EQ(o.N.BCVFN, "shared.bcv");
  EXPECT_EQ(trim_right(o.N.MODEL), "mymodel");
  EXPECT_EQ(o.N.VERSION, 7);
  EXPECT_EQ(trim_right(o.N.IDENT), "identifier of the model");
  EXPECT_EQ(file_flags().equations_complete, 1);
  EXPECT_TRUE(o.N.DSPF.empty());
  EXPECT_EQ(o.files.count("run.dis"), 0u);
  EXPECT_TRUE(contains(o.output, "(Using existing Equations file")) << o.output;
  EXPECT_TRUE(contains(o.output, "(Using existing Base Coefficient Values file")) << o.output;
  EXPECT_EQ(novek::testing::file_bytes("old.eq4"), eq);
}


// Without a Command file every name is asked in its turn and each file is
// opened as it is named.
// Runs KMONDF without a Command file, the answers taken from ANSWERS.
struct Terminal {
  std::string errmes, output;
  MethodSettings s;
  NonDataFiles n;
  int32_t nfiles = -1;
};
Terminal at_terminal(const std::string& answers, NonDataRun r, RunFileUnits& U) {
  write_axt("aux.axt", false);
  answers_from("in.sti", answers);
  Terminal t;
  t.errmes = errmes();
  std::string& e = t.errmes;
  int32_t opened = 0;
  WQSREC(0);
  WQSCMF(0);
  U = RunFileUnits{};
  WQUNIT("new", U.axt, e);
  OPFLPN(U.axt, "aux.axt", "old", "header", opened, e);
  file_flags().axt_opened = 1;
  Wqcm cm;
  testing_support::StdoutCapture cap;
  KMONDF(r, cm, t.s, t.n, U, file_flags(), t.nfiles, e);
  t.output = cap.text();
  return t;
}

TEST_F(NonDataFilesTest, TerminalDialogue) {
  const Terminal t = at_terminal("j\nn\nmymodel\n3\nmy ident\ntbcv\ntsol\ntdis.dis\n", simulation(), U_);
  const std::string& e = t.errmes;
  const std::string& out = t.output;
  const MethodSettings& s = t.s;
  const NonDataFiles& n = t.n;
  const int32_t nfiles = t.nfiles;
  ASSERT_FALSE(is_error(e)) << e << "\n" << out;
  EXPECT_EQ(n.PENDING, 0);
  EXPECT_EQ(trim_right(s.METHOD), "euler");
  EXPECT_EQ(trim_right(n.MODEL), "mymodel");
  EXPECT_EQ(n.VERSION, 3);
  EXPECT_EQ(trim_right(n.IDENT), "my ident");
  EXPECT_EQ(nfiles, 1);
  for (const char* prompt : {"Do you want to use existing Equations and", "New BCV file", "Solution file",
                             "Name of the Display file"})
    EXPECT_TRUE(contains(out, prompt)) << prompt << "\n" << out;
  std::set<std::string> files;
  for (const auto& entry : fs::directory_iterator(cf_.dir().path())) files.insert(entry.path().filename().string());
  EXPECT_EQ(files, (std::set<std::string>{"aux.axt", "in.sti", "tbcv.bcv", "tsol.sl4", "tsol.slc",
                                          "tdis.dis", "tsol.rdt", "tsol.swk", "tsol.pwk", "wqxx1_" + pid() + ".e2k"}))
      << out;
  host::close_unit(U_.solution, true);
  // Without a Command file there is no CMDF or CMFN.
  EXPECT_EQ(headers(records("tsol.sl4")),
            (std::vector<std::string>{"CREI", "XXTD", "NCVR", "KLFL", "STFL", "XXTT"}));
}


TEST_F(NonDataFilesTest, NamedBcvFileIsAnnouncedAndReported) {
  const Outcome o = run("steps = 2 ; equations file = e ; BCV file = <cmf>-base.bcv ;", simulation(), true, true);
  ASSERT_FALSE(is_error(o.errmes)) << o.errmes << "\n" << o.output;
  EXPECT_EQ(o.N.TMPBCV, 0);
  EXPECT_EQ(o.N.BCVFN, path("run-base.bcv"));
  EXPECT_TRUE(contains(o.output, "(New Base Coefficient Values file is")) << o.output;
  EXPECT_EQ(novek::testing::file_text(path("run.rep")), "equations file = " + path("e.eq4") + "\nbcv file = " +
                                                            path("run-base.bcv") + "\ndisplay file = " +
                                                            path("run.dis") + "\n");
}

// A temporary name already taken, by this run's process number or
// another's, is passed over and the file left as it was.
TEST_F(NonDataFilesTest, TemporaryNamesLeaveOtherFilesAlone) {
  novek::testing::put_text("wqxx1_" + pid() + ".e2k", "someone's file");
  novek::testing::put_text("wqxx1.e2k", "an older run's file");
  const Outcome o = run("steps = 2 ;", simulation());
  ASSERT_FALSE(is_error(o.errmes)) << o.errmes << "\n" << o.output;
  EXPECT_EQ(o.N.E2KFN, "wqxx2_" + pid() + ".e2k");
  EXPECT_EQ(novek::testing::file_text("wqxx1_" + pid() + ".e2k"), "someone's file");
  EXPECT_EQ(novek::testing::file_text("wqxx1.e2k"), "an older run's file");
  EXPECT_TRUE(fs::exists(o.N.E2KFN));
}


// A file that cannot be created stops the run; what was opened before is
// left open with its switch set, and the end of the run deletes it.
TEST_F(NonDataFilesTest, FailedCreationLeavesTheOpenedFilesToTheEndOfTheRun) {
  fs::create_directory("run.xac");  // no file can be created under this name
  const Outcome o = run("steps = 2 4 ; extrapolation accuracy file = yes ;", simulation());
  EXPECT_EQ(trim_right(o.errmes), "E-Could not open XAC file") << o.output;
  FileFlagBlock& F = file_flags();
  EXPECT_EQ(F.solution_opened, 1);
  EXPECT_EQ(F.bcv_opened, 1);
  EXPECT_EQ(U_.slc_opened, 1);
  EXPECT_EQ(F.xac_opened, 0);
  EXPECT_EQ(F.display_opened, 0);
  for (const char* made : {"run.sl4", "run.slc", "run.bcv"}) EXPECT_TRUE(fs::exists(made)) << made;
  RunEnd end;
  end.DOSIM = 1;
  end.temporary_bcv = o.N.TMPBCV;
  end.CMFSW = 1;
  end.cmf_name = o.R.CMFNAM;
  std::string e = o.errmes;
  testing_support::StdoutCapture cap;
  KMCMF(end, F, U_, e);
  cap.text();
  for (const char* made : {"run.sl4", "run.slc", "run.bcv"}) EXPECT_FALSE(fs::exists(made)) << made;
  EXPECT_TRUE(fs::exists("run.cmf"));
  EXPECT_TRUE(fs::exists("aux.axt"));
}


TEST_F(NonDataFilesTest, TerminalDialogueOfTheEquationsFile) {
  write_equations("old.eq4", "oldmod", 4, "old identifier", "old.bcv", "");
  const auto eq = novek::testing::file_bytes("old.eq4");
  NonDataRun neweq = simulation();
  neweq.NEWEQ = 1;
  struct Case {
    const char* answers;
    NonDataRun run;
    const char* model;
    int32_t version, usoebc;
    std::set<std::string> made;  // besides the Solution file's
  };
  const Case cases[] = {
      // Existing files: the BCV file's default name is the Equations file's.
      {"j\ny\nold\n\ntsol\n", simulation(), "oldmod", 4, 1, {}},
      // A new Equations file, and the BCV file named after it.
      {"j\nn\neqs\nnewmod\n2\nnew ident\ntsol\ntdis.dis\n", neweq, "newmod", 2, 0,
       {"eqs.eq4", "eqs.bcv", "tdis.dis"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answers);
    reset();
    for (const char* f : {"eqs.eq4", "eqs.bcv", "tdis.dis", "tsol.sl4"}) fs::remove(f);
    const Terminal t = at_terminal(c.answers, c.run, U_);
    ASSERT_FALSE(is_error(t.errmes)) << t.errmes << "\n" << t.output;
    EXPECT_EQ(trim_right(t.n.MODEL), c.model);
    EXPECT_EQ(t.n.VERSION, c.version);
    EXPECT_EQ(t.n.USOEBC, c.usoebc);
    EXPECT_EQ(file_flags().equations_opened, 1);
    EXPECT_EQ(file_flags().bcv_opened, 1);
    EXPECT_EQ(file_flags().display_opened, c.usoebc == 0 ? 1 : 0);
    for (const auto& f : c.made) EXPECT_TRUE(fs::exists(f)) << f;
    EXPECT_TRUE(fs::exists("tsol.sl4"));
  }
  // The existing Equations file was only read.
  EXPECT_EQ(novek::testing::file_bytes("old.eq4"), eq);
}


// The root of a Command file whose suffix is in capitals.
TEST_F(NonDataFilesTest, CapitalCmfSuffixGivesTheRoot) {
  const Outcome o = run("steps = 2 ;", simulation(), true, false, "SIM.CMF");
  ASSERT_FALSE(is_error(o.errmes)) << o.errmes << "\n" << o.output;
  EXPECT_EQ(o.N.ROOT, "SIM");
  EXPECT_EQ(o.files, (std::set<std::string>{"SIM.sl4", "SIM.slc", "SIM.bcv", "SIM.dis", "SIM.rdt", "SIM.dwk",
                                            "SIM.swk", "SIM.pwk", "wqxx1_" + pid() + ".e2k"}));
}

}  // namespace
}  // namespace novek::cmdtest
