// The options menu, its DTO sub-menu and the help pages, driven by answers
// from a Stored-input file.
#include <gtest/gtest.h>

#include <fstream>

#include "cmdfile/menu.h"
#include "cmdfile/options.h"
#include "support.h"

namespace novek::cmdtest {
namespace {

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Fixture that scripts the menu. A test calls answers() first, then run(), which hands the options
// to KMCOP and returns what was printed. Only the test that takes its Command file from the
// command line does without answers(). The units opened by answers() stay open until TearDown
// closes them all.
class MenuTest : public ::testing::Test {
 protected:
  void SetUp() override { start_run(); }
  void TearDown() override { host::close_all_units(); }
  // Answers come from a Stored-input file.
  void answers(const std::string& text) {
    // The file name is the same on each call, so a second answers() in one test overwrites the
    // earlier text and attaches it through a newly requested unit.
    const std::string name = dir_.file("in.sti");
    write_file(name, text);
    int32_t u = 0;
    std::string e = errmes();
    WQUNIT("new", u, e);
    host::OpenOptions o;
    // ASSERT_EQ can stand only in a function returning void, and its failure leaves answers()
    // alone: the calling test still goes on.
    ASSERT_EQ(host::open_unit(u, name, o), 0);
    WQSSTI('u', u, e);
  }
  std::string run(OptionFlags& o, std::string& e) {
    // The error text is cleared here, so a test may pass one string through several runs and see
    // only the latest outcome.
    e = errmes();
    testing_support::StdoutCapture cap;
    KMCOP(o, e);
    return cap.text();
  }
  novek::testing::TempDir dir_;
};

TEST_F(MenuTest, PresetsAndScreen) {
  // A single empty reply ends the menu with nothing chosen, which leaves the presets to be
  // checked.
  answers("\n");
  OptionFlags o;
  std::string e;
  const std::string out = run(o, e);
  ASSERT_FALSE(is_error(e)) << out;
  EXPECT_TRUE(contains(out, "KELVO-GENERATED PROGRAM OPTIONS")) << out;
  EXPECT_TRUE(contains(out, "\n         NAX Name AXS/T files        CMF Take inputs from a Command file\n")) << out;
  // The newline and 33 blanks pin the whole start of the row: the left column must be empty here
  // and the mark must stand in the right one.
  EXPECT_TRUE(contains(out, "\n" + std::string(33, ' ') + "--> IZ1 Ignore zero coefficients in step 1\n"));
  EXPECT_TRUE(contains(out, "\n       NWT Use Newton's method      DTO Display, Terminal/Text write Options\n"));
  EXPECT_TRUE(contains(out, "     CR  Check-on-read options\n"));
  EXPECT_TRUE(contains(out, "Your selection >"));
  // Only IZ1 carries the mark among the program's options.
  std::size_t marks = 0;
  for (std::size_t p = out.find("-->"); p != std::string::npos; p = out.find("-->", p + 1)) ++marks;
  EXPECT_EQ(marks, 2u);  // IZ1 and the legend line
  EXPECT_EQ(o.reuse_pivots, 1);
  EXPECT_EQ(o.iterative_refinement, 1);
  EXPECT_EQ(o.page_width, 80);
  EXPECT_EQ(o.page_length, 58);
  EXPECT_EQ(o.decimals, 6);
  EXPECT_EQ(o.new_page_per_coefficient, 0);
  EXPECT_EQ(o.rows_1d, 1);
  EXPECT_EQ(o.use_ma48, 1);
  EXPECT_EQ(o.warn_how_well, 1);
  EXPECT_EQ(o.write_order, "row");
  EXPECT_EQ(o.check_on_read, "wynn");
  EXPECT_EQ(o.temporary_bcv, 1);
  // A blank means that EAA was neither chosen nor refused; deselecting it gives 'n' instead, as
  // DeselectionsAndReplies checks.
  EXPECT_EQ(o.EAA, ' ');
}

TEST_F(MenuTest, MenuSessionGivesTheRecordOfTheCommandFile) {
  // Codes are given in both cases, and nirxyz is expected to act as NIR does. Codes that need a
  // value take the next line as their reply, such as 132 after dpw. Of the two empty lines at the
  // end, the first leaves the DTO sub-menu and the second the menu itself.
  answers(
      "CPU\nnrp\nnirxyz\nKZ2\n-iz1\nNEQ\nnds\nnwr\nnud\nnas\nnwt\nsui\nm28\nnwe\neaa\nrqf\n3\ncrw\n"
      "dto\ndws\ntwc\ndpw\n132\ndpl\n66\nddc\n2\n-dpn\nd1c\ndoi\nnel\n\n\n");
  OptionFlags menu;
  std::string e;
  const std::string out = run(menu, e);
  ASSERT_FALSE(is_error(e)) << out;
  EXPECT_TRUE(contains(out, "Display page width changed to 132"));
  EXPECT_TRUE(contains(out, "Resetting number of figures after decimal point indisplays to 2"));
  EXPECT_TRUE(contains(out, "DISPLAY/TERMINAL/TEXT FILE OPTIONS"));

  // The same settings through the option statements of a Command file.
  CommandFile cf;
  // An empty session gives the second set of options the same presets as the first, so that a
  // difference found below can come only from the codes or the statements.
  answers("\n");
  OptionFlags file;
  run(file, e);
  ASSERT_FALSE(is_error(e));
  Wqcm& cm = cf.load(
      "CPU = yes ;\nNRP = yes ;\nNIR = yes ;\nKZ2 = yes ;\nIZ1 = no ;\nNEQ = yes ;\nNDS = yes ;\nNWR = yes ;\n"
      "NUD = yes ;\nNAS = yes ;\nNWT = yes ;\nSUI = yes ;\nM28 = yes ;\nNWE = yes ;\nEAA = yes ;\nRQF = 3 ;\n"
      "check-on-read all = warn ;\nDWS = yes ;\nTWC = yes ;\ndisplay width = 132 ;\ndisplay length = 66 ;\n"
      "display decimals = 2 ;\nDPN = no ;\nD1C = yes ;\nDOI = yes ;\nNEL = yes ;\n");
  e = errmes();
  testing_support::StdoutCapture cap;
  KMOPCF(file, cm, e);
  cap.text();
  ASSERT_FALSE(is_error(e));
  // Flattening the options to integers lets one comparison cover them all; EAA goes in as its
  // character code. The two string options are compared on their own.
  auto fields = [](const OptionFlags& o) {
    return std::vector<int32_t>{o.CPU, o.reuse_pivots, o.iterative_refinement, o.KZ2, o.keep_zeros_step1, o.NEQ,
                                o.NDS, o.NWR, o.NUD, o.NAS, o.NWT, o.SUI, o.use_ma48, o.warn_how_well, o.EAA,
                                o.RQF, o.displays_all_steps, o.writes_all_steps, o.page_width, o.page_length,
                                o.decimals, o.new_page_per_coefficient, o.rows_1d, o.omit_identical_rows,
                                o.no_element_labels};
  };
  EXPECT_EQ(fields(menu), fields(file));
  EXPECT_EQ(menu.write_order, file.write_order);
  // The preset is wynn; crw turns the second and third letters into w and leaves the last n,
  // giving wwwn.
  EXPECT_EQ(menu.check_on_read, "wwwn");
  EXPECT_EQ(file.check_on_read, "wwwn");
}

TEST_F(MenuTest, DeselectionsAndReplies) {
  // Options are set and then taken back with a leading minus. dpw is followed by three numbers, so
  // its question is expected again after 69 and 201.
  answers("rqf\n-3\ncrf\n-crf\nssi\n1\n4\n-ssi\neaa\n-eaa\ndto\ndpw\n69\n201\n70\n-dpw\n-ddc\n\n\n");
  OptionFlags o;
  std::string e;
  const std::string out = run(o, e);
  ASSERT_FALSE(is_error(e)) << out;
  EXPECT_EQ(o.RQF, 0);
  EXPECT_TRUE(contains(out, "Default figures of accuracy changed"));
  EXPECT_EQ(o.check_on_read, "wynn");
  EXPECT_TRUE(contains(out, "Check-on-read reverts to the default checks"));
  // This 1 is not the refused reply: 1 is answered with the message below, 4 follows it, and -ssi
  // then restores the value.
  EXPECT_EQ(o.subintervals, 1);
  EXPECT_TRUE(contains(out, "Your response must be greater than or equal to 2."));
  EXPECT_EQ(o.EAA, 'n');
  // The width is the default that -dpw brings back, not the 70 entered just before.
  EXPECT_EQ(o.page_width, 80);
  EXPECT_TRUE(contains(out, "Resetting display page width to its default value of 80"));
  EXPECT_TRUE(contains(out, "Resetting number of figures after decimal point in displays to 6"));
}

TEST_F(MenuTest, InvalidCodesInNonRecoveryMode) {
  for (const char* a : {"xyz\n", "-deb\n", "nsc\n", "?nse\n"}) {
    // No empty line closes these sessions, since the first code is expected to end the run in
    // error.
    answers(a);
    OptionFlags o;
    o.kind = "km";
    std::string e;
    CommandLineSwitches& cl = command_line_switches();
    cl.sti = 1;  // inputs from a Stored-input file
    const std::string out = run(o, e);
    // The switches are shared by all tests, so the flag is put back before anything is checked.
    cl.sti = 0;
    // Picks out nsc and ?nse: asking for help on a withdrawn option must fail just as choosing it
    // does.
    if (std::string(a).find("ns") != std::string::npos) {
      EXPECT_EQ(trim_right(e), "E-Options NSC/NSE no longer available") << a;
      EXPECT_TRUE(contains(out, "The options NSC and NSE are no longer available."));
    } else {
      EXPECT_EQ(trim_right(e), "E-Unexpected input in non-recovery mode") << a;
      EXPECT_TRUE(contains(out, "Invalid option code"));
    }
  }
}

TEST_F(MenuTest, NaxOnlyForThisProgram) {
  answers("nax\n/my/models/nv\n\n");
  OptionFlags o;
  std::string e;
  run(o, e);
  ASSERT_FALSE(is_error(e));
  // One reply fills both names. They are padded with blanks, to 128 characters for the first,
  // hence the trimming.
  EXPECT_EQ(trim_right(o.axs_name), "/my/models/nv");
  EXPECT_EQ(trim_right(o.axt_name), "/my/models/nv");
  EXPECT_EQ(o.axs_name.size(), 128u);
  answers("?nax\n\n");
  OptionFlags rx;
  rx.kind = "rx";
  const std::string out = run(rx, e);
  ASSERT_FALSE(is_error(e));
  EXPECT_TRUE(contains(out, " Runvex OPTIONS"));
  EXPECT_TRUE(contains(out, "Either 'nax' is not an option or help is not available yet."));
  EXPECT_FALSE(contains(out, "NAX Name AXS/T files"));
}

TEST_F(MenuTest, CommandFileChosenAtTheTerminal) {
  const std::string cmf = dir_.file("sim.cmf");
  write_file(cmf, "CPU = yes ;\n");
  // The n answers the question that follows the name that cannot be opened, after which cmf is
  // chosen afresh. No empty line is needed at the end, because an opened Command file ends the
  // menu.
  answers("cmf\n" + dir_.file("missing.cmf") + "\nn\ncmf\n" + cmf + "\n");
  OptionFlags o;
  std::string e;
  const std::string out = run(o, e);
  ASSERT_FALSE(is_error(e)) << out;
  EXPECT_TRUE(contains(out, "Command file to use"));
  EXPECT_TRUE(contains(out, "Unable to open command file"));
  EXPECT_TRUE(contains(out, "(Taking inputs from a command file.)"));
  EXPECT_EQ(o.cmf, 1);
  EXPECT_EQ(trim_right(o.cmf_name), cmf);
  // Both start at the opposite of the expected value, so the checks pass only if the calls really
  // set them.
  int32_t flag = 0, rec = 1;
  WQCMDF(flag, e);
  WQREC(rec, e);
  EXPECT_EQ(flag, 1);
  EXPECT_EQ(rec, 0);
}

TEST_F(MenuTest, CommandFileFromTheCommandLine) {
  CommandLineSwitches& cl = command_line_switches();
  cl.cmf = 1;
  // This file is not created. Unlike a wrong name typed at the terminal, it must end the run in
  // error without a question.
  cl.cmf_name = dir_.file("nothere.cmf");
  OptionFlags o;
  std::string e;
  const std::string out = run(o, e);
  EXPECT_EQ(trim_right(e), "E-Unable to open Command file");
  EXPECT_FALSE(contains(out, "Your selection >"));
  EXPECT_FALSE(contains(out, "Command file to use"));
  const std::string cmf = dir_.file("run.cmf");
  write_file(cmf, "CPU = yes ;\n");
  cl.cmf_name = cmf;
  OptionFlags ok;
  const std::string out2 = run(ok, e);
  // Reset before the ASSERT, which could leave the test early with the switch still on for later
  // tests.
  cl.cmf = 0;
  ASSERT_FALSE(is_error(e)) << out2;
  EXPECT_EQ(ok.cmf, 1);
  EXPECT_FALSE(contains(out2, "Your selection >"));
}

TEST_F(MenuTest, HelpPages) {
  // dpw belongs to the DTO sub-menu, so the main menu's help must not know it, while iz1 and neq
  // each lead to a page shared with other codes.
  answers("?eaa\n?iz1\n?neq\n?dpw\n?cr\n\n");
  OptionFlags o;
  std::string e;
  const std::string out = run(o, e);
  ASSERT_FALSE(is_error(e)) << out;
  EXPECT_TRUE(contains(out, "EAA  Echo all activity"));
  EXPECT_TRUE(contains(out, "IZ1 and KZ2  Zero coefficients options"));
  EXPECT_TRUE(contains(out, "N**  Do no eq,displays,writes,assertions,updates,simulations"));
  EXPECT_TRUE(contains(out, "Either 'dpw' is not an option or help is not available yet."));
  EXPECT_TRUE(contains(out, "CRW       Check-on-read discrepancies generate warnings"));
}

TEST_F(MenuTest, AllHelpPagesWithTheQuestionBetween) {
  // The 15 empty lines and the x make 16 replies, matching the lower bound on the questions
  // counted below; the last empty line leaves the menu.
  answers("??\n" + std::string(15, '\n') + "x\n\n");
  OptionFlags o;
  std::string e;
  const std::string out = run(o, e);
  ASSERT_FALSE(is_error(e)) << out;
  std::size_t asks = 0;
  for (std::size_t p = out.find("Enter <Carriage Return> to continue HELP"); p != std::string::npos;
       p = out.find("Enter <Carriage Return> to continue HELP", p + 1))
    ++asks;
  EXPECT_GE(asks, 16u);  // 16 pages, then the basic options' pages
  EXPECT_TRUE(contains(out, "NWT  Use Newton's method"));
}

TEST_F(MenuTest, SubMenuHelpAndScreen) {
  answers("dto\n?dpl\n?bat\n/\n\n\n");
  OptionFlags o;
  std::string e;
  const std::string out = run(o, e);
  ASSERT_FALSE(is_error(e)) << out;
  EXPECT_TRUE(contains(out, "Page length can be greater than or\n            equal to 20 lines."));
  EXPECT_TRUE(contains(out, "Either 'bat' is not an option or help is not available yet."));
  // The mark takes the place of blanks, so DPN shows as selected by preset and DOI, with eight
  // blanks, as not selected.
  EXPECT_TRUE(contains(out, "    --> DPN New page in display files only if needed"));
  EXPECT_TRUE(contains(out, "        DOI In display files, omit \"identical\" row messages"));
  EXPECT_TRUE(contains(out, "Return to other Options : Carriage return"));
}

}  // namespace
}  // namespace novek::cmdtest
