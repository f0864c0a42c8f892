// The option statements of the Command file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "cmdfile/options.h"
#include "runctl/logfiles.h"
#include "support.h"

namespace novek::cmdtest {
namespace {

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Here errmes is the message as KMOPCF left it and output is what that call printed. The option
// values come back through the caller's OptionFlags.
struct Applied {
  std::string errmes;
  std::string output;
};

// Loads the text as a Command file and lets KMOPCF turn its option statements into flags. Values a
// test puts in o beforehand are the starting point, and KMOPCF works on the store by reference, so
// its marks on the statements can be read afterwards.
Applied apply(CommandFile& cf, const std::string& file, OptionFlags& o) {
  Wqcm& cm = cf.load(file);
  Applied r;
  r.errmes = errmes();
  // The capture starts after load, so anything printed while the file is read stays out of output.
  testing_support::StdoutCapture cap;
  KMOPCF(o, cm, r.errmes);
  r.output = cap.text();
  return r;
}

// The echo lines (those in parentheses) of an output.
std::vector<std::string> echoes(const std::string& out) {
  // An echo starts with one or two blanks and a parenthesis, and the blanks are cut off. The
  // continuation line of a longer message has no parenthesis there and is left out, which is why
  // the duplicate-headers entry expected below has no closing one.
  std::vector<std::string> v;
  std::size_t p = 0;
  while (p < out.size()) {
    std::size_t e = out.find('\n', p);
    if (e == std::string::npos) e = out.size();
    const std::string line = out.substr(p, e - p);
    if (line.rfind(" (", 0) == 0 || line.rfind("  (", 0) == 0) v.push_back(std::string(line.substr(line.find('('))));
    p = e + 1;
  }
  return v;
}

// The statement here is no option statement, so nothing is echoed, yet KMOPCF still brings the
// flags into line: writes at all steps raise displays_all_steps from 0 to 1, and NAS = 1 gives
// assertion_mode 'n'.
TEST(OptionStatements, NoStatementsNormalisesOnly) {
  CommandFile cf;
  OptionFlags o;
  o.write_order = "col";
  o.writes_all_steps = 1;
  o.displays_all_steps = 0;
  o.NAS = 1;
  const Applied r = apply(cf, "method = euler ;\n", o);
  ASSERT_FALSE(is_error(r.errmes)) << r.output;
  EXPECT_TRUE(echoes(r.output).empty()) << r.output;
  EXPECT_EQ(o.displays_all_steps, 1);
  EXPECT_EQ(o.write_order, "col");
  EXPECT_EQ(o.assertion_mode, 'n');
  EXPECT_EQ(o.check_on_read, "wfnn");
  EXPECT_EQ(o.closure_info, 0);
  EXPECT_EQ(o.WRSVI, 0);
}

// Several keywords state the negative of the flag they set: NIR = yes clears iterative_refinement,
// while IZ1 = no sets keep_zeros_step1 to 1. Check the direction of the flag as well as its echo
// line when changing one.
TEST(OptionStatements, EveryStatement) {
  CommandFile cf;
  OptionFlags o;
  const Applied r = apply(cf,
                      "simulation = no ;\nNIR = yes ;\nCPU = yes ;\nEAA = no ;\nNRP = yes ;\nNWE = yes ;\n"
                      "IZ1 = no ;\nKZ2 = yes ;\nDWS = yes ;\nTWC = yes ;\nNEQ = no ;\nNDS = yes ;\nNWR = yes ;\n"
                      "NUD = yes ;\nNAS = yes ;\nassertions = warn ;\nRQF = 0 ;\ndisplay width = 132 ;\n"
                      "display length = 20 ;\ndisplay decimals = 10 ;\nDPN = no ;\nD1C = yes ;\nDOI = yes ;\n"
                      "NEL = yes ;\nM28 = yes ;\nNWT = yes ;\nSUI = yes ;\nSSL = all ;\nSUP = last ;\n"
                      "statements to shock variable with none exogenous are ok = yes ;\nlevels results = no ;\n"
                      "closure information file = cls ;\nSVI file = \"s v.svi\" ;\ncheck-on-read exact = yes ;\n"
                      "check-on-read sets = yes ;\ncheck-on-read elements = no ;\ncheck-on-read coefficients = warn ;\n"
                      "duplicate headers = ignore ;\nrandomize = no ;\nset elements read style = flexible ;\n",
                      o);
  ASSERT_FALSE(is_error(r.errmes)) << r.output;
  EXPECT_EQ(o.NSM, 1);
  EXPECT_EQ(o.iterative_refinement, 0);
  EXPECT_EQ(o.CPU, 1);
  EXPECT_EQ(o.EAA, 'n');
  EXPECT_EQ(o.reuse_pivots, 0);
  EXPECT_EQ(o.warn_how_well, 0);
  EXPECT_EQ(o.keep_zeros_step1, 1);
  EXPECT_EQ(o.KZ2, 1);
  EXPECT_EQ(o.writes_all_steps, 1);
  EXPECT_EQ(o.displays_all_steps, 1);
  EXPECT_EQ(o.write_order, "col");
  EXPECT_EQ(o.NEQ, 0);
  EXPECT_EQ(o.NDS, 1);
  EXPECT_EQ(o.NWR, 1);
  EXPECT_EQ(o.NUD, 1);
  EXPECT_EQ(o.NAS, 0);  // "assertions =" overrides "NAS ="
  EXPECT_EQ(o.assertion_mode, 'w');
  EXPECT_EQ(o.RQF, 0);
  EXPECT_EQ(o.page_width, 132);
  EXPECT_EQ(o.page_length, 20);
  EXPECT_EQ(o.decimals, 10);
  EXPECT_EQ(o.new_page_per_coefficient, 1);
  EXPECT_EQ(o.rows_1d, 0);
  EXPECT_EQ(o.omit_identical_rows, 1);
  EXPECT_EQ(o.no_element_labels, 1);
  EXPECT_EQ(o.use_ma48, 0);
  EXPECT_EQ(o.NWT, 1);
  EXPECT_EQ(o.SUI, 1);
  EXPECT_EQ(o.SSL, 'a');
  EXPECT_EQ(o.SUP, 'l');
  EXPECT_EQ(o.none_exogenous_ok, 1);
  EXPECT_EQ(o.levels_results, 0);
  EXPECT_EQ(o.closure_info, 1);
  EXPECT_EQ(trim_right(o.closure_info_name), "cls");
  EXPECT_EQ(o.WRSVI, 1);
  // The quotes typed around a name with a blank in it stay part of the stored name; trim_right
  // takes off trailing blanks.
  EXPECT_EQ(trim_right(o.svi_name), "\"s v.svi\"");
  // The letters stand for sets, elements, coefficients and exact, in that order: yes gives 'f', no
  // 'n', warn 'w', and exact = yes gives 'y'. The exact statement comes first in the file but
  // fills the last place.
  EXPECT_EQ(o.check_on_read, "fnwy");
  EXPECT_EQ(o.randomize, 0);
  EXPECT_EQ(o.SERKEL, 0);
  char dup = ' ';
  std::string e = errmes();
  // The lists are compared whole, so a missing, extra or reordered echo fails. The order is that
  // of the statements in the file. NAS and assertions both echo, although the second overrides the
  // first.
  const std::vector<std::string> want = {
      "(Not doing a simulation.)",
      "(Not doing iterative refinement of solutions.)",
      "(Reporting CPU times.)",
      "(Not echoing all activity.)",
      "(Not reusing pivots.)",
      "(Not warning how well equations are solved.)",
      "(Not ignoring zero coefficients on step 1.)",
      "(Keeping zero coefficients on steps 2,3 etc.)",
      "(Doing displays and writes to terminal at all steps.)",
      "(Writes to the terminal will be in column order.)",
      "(Doing equations.)",
      "(Doing no displays.)",
      "(Doing no writes.)",
      "(Not doing the final updates.)",
      "(Doing no assertions.)",
      "(Will only warn about assertion failures.)",
      "(Requiring 0 figures accuracy.)",
      "(Display file width set to 132.)",
      "(Display file length set to 20.)",
      "(10 figures after decimal place in display files.)",
      "(New page will be started on display file for each coefficient.)",
      "(Will display 1-dimensional arrays as columns.)",
      "(\"Identical\" row messages will be suppressed in displays.)",
      "(No element labels will be written on text files.)",
      "(Using MA28 routines (rather than MA48).)",
      "(Using Newtons method.)",
      "(Saving updated formula(initial) data.)",
      "(\"Shock <x> = select from ..\" ok even if <x> has none exogenous.)",
      "(Will not put levels results on Solution file.)",
      "(Duplicate headers on any file are not a fatal error.",
      "(Not randomizing at the start.)",
      "(Will check set elements read using flexible style syntax.)",
  };
  EXPECT_EQ(echoes(r.output), want) << r.output;
  EXPECT_TRUE(contains(r.output, " They will be ignored - not even a warning  will be issued.)"));
  (void)dup;
  (void)e;
  // Every statement was taken.
  Wqcm& cm = WQCM;
  // KMOPCF marks a statement as taken by making its CMST entry negative. Entries run from 1 to
  // NCM, and a positive one would be a statement nobody handled.
  for (int32_t k = 1; k <= cm.NCM; ++k) EXPECT_LT(cm.CMST(k), 0) << k;
}

struct FailCase {
  const char* file;
  const char* error;
  const char* message;
};

TEST(OptionStatements, Refusals) {
  // The numbers sit just outside the limits: 69 and 201 against 70 to 200, 19 against 20, 11
  // against 10. The repeated CPU statement passes the reader, which stores both copies, and is
  // refused at this stage.
  const FailCase cases[] = {
      {"display width = 69 ;\n", "E-Unexpected input in non-recovery mode", "Display width must be between 70 and 200."},
      {"display width = 201 ;\n", "E-Unexpected input in non-recovery mode", ""},
      {"display length = 19 ;\n", "E-Unexpected input in non-recovery mode", "Display length must be at least 20."},
      {"display decimals = 11 ;\n", "E-Unexpected input in non-recovery mode", "Display decimals must be between 0 and 10."},
      {"NSC = yes ;\n", "E-NSC/NSE statements no longer available", "are no longer available."},
      {"nse = no ;\n", "E-NSC/NSE statements no longer available", "\"NSE = yes|no ;\""},
      {"check-on-read exact = warn ;\n", "E-Unexpected check-on-read statement",
       "The statement \"check-on-read exact = warn ;\" is not allowed."},
      {"check-on-read all = warn ;\ncheck-on-read sets = no ;\n", "E:Check-on-read problem",
       "Since is a \"check-on-read all\" statement,"},
      {"CPU = yes ;\nCPU = yes ;\n", "E-Repeated command not allowed here", "Found more than one command"},
      {"log file = a.log ;\nlog only = b.log ;\n", "E-Unexpected input in non-recovery mode",
       "\"LOG FILE =\" and \"LOG ONLY =\" cannot both occur."},
  };
  for (const FailCase& c : cases) {
    CommandFile cf;
    OptionFlags o;
    const Applied r = apply(cf, c.file, o);
    EXPECT_EQ(trim_right(r.errmes), c.error) << c.file << r.output;
    EXPECT_TRUE(contains(r.output, c.message)) << c.file << r.output;
    EXPECT_TRUE(contains(r.output, "(ERROR RETURN FROM ROUTINE:")) << r.output;
  }
  CommandFile cf;
  OptionFlags o;
  o.kind = "zz";
  const Applied r = apply(cf, "CPU = yes ;\n", o);
  EXPECT_EQ(trim_right(r.errmes), "E-Unexpected CALLER");
}

// "all" fills the first three letters and leaves the fourth to "exact", so all = warn gives
// "wwwn". That is why all may stand beside exact, while all beside sets is refused in the cases
// above.
TEST(OptionStatements, CheckOnReadAllAndExact) {
  CommandFile cf;
  OptionFlags o;
  const Applied r = apply(cf, "check-on-read all = warn ;\n", o);
  ASSERT_FALSE(is_error(r.errmes));
  EXPECT_EQ(o.check_on_read, "wwwn");
  CommandFile cf2;
  OptionFlags o2;
  const Applied r2 = apply(cf2, "check-on-read all = yes ;\ncheck-on-read exact = yes ;\n", o2);
  ASSERT_FALSE(is_error(r2.errmes));
  EXPECT_EQ(o2.check_on_read, "fffy");
}

// The result must not depend on which statement was written last: with warn, NAS ends as 0 even
// when NAS = yes follows.
TEST(OptionStatements, AssertionsOverrideNasInEitherOrder) {
  for (const char* f : {"NAS = yes ;\nassertions = warn ;\n", "assertions = warn ;\nNAS = yes ;\n"}) {
    CommandFile cf;
    OptionFlags o;
    const Applied r = apply(cf, f, o);
    ASSERT_FALSE(is_error(r.errmes));
    EXPECT_EQ(o.NAS, 0);
    EXPECT_EQ(o.assertion_mode, 'w');
  }
  CommandFile cf;
  OptionFlags o;
  // The override also works the other way: assertions = no sets NAS to 1 without any NAS
  // statement.
  const Applied r = apply(cf, "assertions = no ;\n", o);
  EXPECT_EQ(o.NAS, 1);
  EXPECT_EQ(o.assertion_mode, 'n');
  EXPECT_TRUE(contains(r.output, "(Will ignore any assertion failures.)"));
}

// A file that cannot be opened gives empty text, so a missing log shows up as a failed text check
// in the caller.
std::string read_all(const std::string& name) {
  std::ifstream f(name);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

// The log name is built from cmf_name, whose ending is matched in either case: sim.CMF with yes
// gives sim.log, and <cmf>-b.log with a.cmf gives a-b.log. The name sim.cmd lacks the ending, so
// nothing can be derived from it and the statement is refused.
TEST(OptionStatements, LogFileNamedAfterTheCommandFile) {
  struct L {
    const char* cmf;
    const char* stmt;
    const char* error;
    const char* log;  // file expected to exist, blank when none
  };
  const L cases[] = {
      {"sim.CMF", "log file = yes ;\n", "", "sim.log"},
      {"sim.cmd", "log file = yes ;\n", "E-\"Log=yes\" problem", ""},
      {"sim.cmd", "log only = yes ;\n", "E-\"Log=yes\" problem", ""},
      {"a.cmf", "log only = <cmf>-b.log ;\n", "", "a-b.log"},
      {"a.cmd", "log file = <cmf>-b.log ;\n", "E-<cmf> replacement not allowed here", ""},
  };
  for (const L& c : cases) {
    CommandFile cf;
    OptionFlags o;
    o.temporary_log = 0;
    store(o.cmf_name, cf.dir().file(c.cmf));
    const Applied r = apply(cf, c.stmt, o);
    std::string e = errmes();
    char mode = 'n';
    int32_t logunit = 0;
    // WQLOG reports the active log: 'n' for none, 'l' for log only, 'b' for terminal and log. An
    // open unit is closed before the file is read back, so that its text has been written out.
    WQLOG(mode, logunit, e);
    if (mode != 'n') {
      EXPECT_EQ(mode, std::string(c.stmt).find("only") != std::string::npos ? 'l' : 'b');
      host::close_unit(logunit, true);
    }
    // The log state outlives the CommandFile. Without this reset the next case would find a log
    // already open and be refused, as the following test shows.
    WQSLOG(0, 0, 'n', e);
    EXPECT_EQ(trim_right(r.errmes), c.error) << c.stmt << r.output;
    if (*c.log != 0) {
      const std::string text = read_all(cf.dir().file(c.log));
      EXPECT_TRUE(contains(text, "This Vantrel log file was created")) << text;
      EXPECT_EQ(o.temporary_log, 0);
    } else {
      EXPECT_TRUE(contains(r.output, std::string(c.error).find("cmf") != std::string::npos
                                         ? "You are not allowed to use \"<cmf>\""
                                         : "because Command file name does not end with \".CMF\"."))
          << r.output;
    }
  }
}

TEST(OptionStatements, LogStatementWhenLogFileAlreadyOpen) {
  CommandFile cf;
  OptionFlags o;
  o.temporary_log = 0;
  std::string e = errmes();
  int32_t unit = 0, opened = 0, recl = 0;
  WQUNIT("new", unit, e);
  OPSEQ(unit, cf.dir().file("first.log"), "new", "formatted", 0, recl, opened, e);
  // Registers the unit as the active log in log-only mode. Messages then go to first.log, which is
  // why the text is looked for in that file and not in r.output.
  WQSLOG(1, unit, 'l', e);
  const Applied r = apply(cf, "log file = other.log ;\n", o);
  WQSLOG(0, 0, 'n', e);
  EXPECT_EQ(trim_right(r.errmes), "E-Log command invalid");
  host::close_unit(unit, true);
  EXPECT_TRUE(contains(read_all(cf.dir().file("first.log")), "LOG file command invalid since a log file is already open."));
}

}  // namespace
}  // namespace novek::cmdtest

namespace novek::cmdtest {
namespace {

TEST(OptionStatements, LogFileTakesOverTheTemporaryLog) {
  CommandFile cf;
  const std::string cwd = std::filesystem::current_path().string();
  std::filesystem::current_path(cf.dir().path());  // the temporary log is made in the working directory
  std::string e = errmes();
  testing_support::StdoutCapture cap;
  WQTLOG(fixed("KMPROG test", 70), e);
  // Written while the temporary log is the one in use, so finding this text in sim.log shows that
  // the earlier contents were carried over.
  WQTO("\\n Before the Command file.", e);
  cap.text();
  ASSERT_FALSE(is_error(e));
  OptionFlags o;
  o.temporary_log = 1;
  store(o.cmf_name, cf.dir().file("sim.cmf"));
  Wqcm& cm = cf.load("log file = <cmf>.log ;\nCPU = yes ;\n");
  e = errmes();
  testing_support::StdoutCapture cap2;
  KMOPCF(o, cm, e);
  cap2.text();
  char mode = 'n';
  int32_t unit = 0;
  WQLOG(mode, unit, e);
  EXPECT_EQ(mode, 'b');
  host::close_unit(unit, true);
  WQSLOG(0, 0, 'n', e);
  // The working directory belongs to the whole process. It is put back before the assertion below,
  // which leaves the test at once when it fails.
  std::filesystem::current_path(cwd);
  ASSERT_FALSE(is_error(e));
  EXPECT_EQ(o.temporary_log, 0);
  const std::vector<unsigned char> bytes = novek::testing::file_bytes(cf.dir().file("sim.log"));
  const std::string text(bytes.begin(), bytes.end());
  EXPECT_NE(text.find("Before the Command file."), std::string::npos) << text;
  EXPECT_NE(text.find("(Reporting CPU times.)"), std::string::npos) << text;
  for (const auto& entry : std::filesystem::directory_iterator(cf.dir().path()))
    EXPECT_EQ(entry.path().filename().string().rfind("wqx", 0), std::string::npos) << entry.path();
}

}  // namespace
}  // namespace novek::cmdtest
