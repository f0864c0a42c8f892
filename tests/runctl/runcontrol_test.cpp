// The run-control record: start-up values, setters and getters, and the
// internal errors of getters that find a value outside their list.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "runctl/runctl.h"
#include "support.h"

namespace novek {
namespace {

using testing_support::StdoutCapture;

// Fixture for tests that all work on one record: the setters and getters take no handle, so what
// one call stores the next call reads, across tests too. SetUp therefore puts the start-up
// settings back before each test, and a test that needs another state makes it itself.
class RunControl : public ::testing::Test {
 protected:
  void SetUp() override { testing_support::start_terminal_only(); }
};

TEST_F(RunControl, StartUpValuesReadBackThroughTheGetters) {
  std::string e;
  // -5 is none of the values expected below, so the WQREC check fails if the getter leaves f
  // untouched.
  int32_t f = -5, u = -5;
  char c = '?';
  WQREC(f, e);
  EXPECT_EQ(f, 1);
  WQFPRT(f, e);
  EXPECT_EQ(f, 1);
  WQCMDF(f, e);
  EXPECT_EQ(f, 0);
  WQSIL(f, e);
  EXPECT_EQ(f, 0);
  WQSTI(c, u, e);
  EXPECT_EQ(c, 'n');
  WQSIF(f, u, e);
  EXPECT_EQ(f, 0);
  WQTXC(f, e);
  EXPECT_EQ(f, 1);
  int32_t note = 0;
  WQCXC(f, note, e);
  EXPECT_EQ(f, 1);
  EXPECT_EQ(note, 1);
  std::string eha;
  WQEHA(eha, e);
  EXPECT_EQ(eha, "on");
  WQEFO(f, e);
  EXPECT_EQ(f, 1);
  WQECI(f, e);
  EXPECT_EQ(f, 1);
  WQLOG(c, u, e);
  EXPECT_EQ(c, 'n');
  WQRPT(f, u, e);
  EXPECT_EQ(f, 0);
  WQISTP(f);
  EXPECT_EQ(f, 0);
  std::string kind;
  WQCCMP(kind, e);
  EXPECT_EQ(kind, "KAVI");
  std::string name;
  WQPRN(name);
  // Six letters and two blanks: the name comes back in a field of eight characters, the same width
  // that cuts a longer name in the setter test.
  EXPECT_EQ(name, "KMPROG  ");
  // The size of the caller's string decides how many characters WQAPN delivers: three go in as x,
  // three blanks come back.
  std::string apn(3, 'x');
  WQAPN(apn);
  EXPECT_EQ(apn, "   ");
  int32_t unit = 0;
  std::string fname;
  // "?o" asks for the delete-if-ok file and "?e" for the delete-if-error file. Set-up stored both
  // with flag 0 and unit 0, so the -1000 read here stands for "no file" and is not the stored
  // unit.
  WQDFRO("?o", f, unit, fname, e);
  EXPECT_EQ(f, 0);
  EXPECT_EQ(unit, -1000);
  WQDFRO("?e", f, unit, fname, e);
  EXPECT_EQ(unit, -1000);
  // Starts at -1 so that the 0 must have been written by WQWRN, which answers "hm" with the number
  // of warnings so far.
  int32_t n = -1;
  WQWRN("hm", n);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(e, "");
}

TEST_F(RunControl, SettersStoreWhatTheGettersReturn) {
  std::string e;
  int32_t f = 0, u = 0;
  char c = ' ';
  // This flag and the next one start as 1, so storing 0 shows that the setters have an effect.
  WQSREC(0);
  WQREC(f, e);
  EXPECT_EQ(f, 0);
  WQSFPR(0);
  WQFPRT(f, e);
  EXPECT_EQ(f, 0);
  WQSSTI('a', 12, e);
  WQSTI(c, u, e);
  EXPECT_EQ(c, 'a');
  EXPECT_EQ(u, 12);
  WQSSIF(1, 14);
  WQSIF(f, u, e);
  EXPECT_EQ(f, 1);
  EXPECT_EQ(u, 14);
  WQSLOG(1, 9, 'l', e);
  WQLOG(c, u, e);
  EXPECT_EQ(c, 'l');
  EXPECT_EQ(u, 9);
  // The flag outranks the letter: with 0 first, the getter answers "n" although "b" and a unit
  // were passed.
  WQSLOG(0, 33, 'b', e);
  WQLOG(c, u, e);
  EXPECT_EQ(c, 'n');
  WQSRPT(1, 21);
  WQRPT(f, u, e);
  EXPECT_EQ(f, 1);
  EXPECT_EQ(u, 21);
  int32_t conv = 0, note = 0;
  // Both values start as 1. The pair (1, 0) changes the note alone, and (0, 1) then changes the
  // conversion flag, which shows that the two are kept apart.
  WQSCXC(1, 0);
  WQCXC(conv, note, e);
  EXPECT_EQ(conv, 1);
  EXPECT_EQ(note, 0);
  WQSCXC(0, 1);
  WQCXC(conv, note, e);
  EXPECT_EQ(conv, 0);
  for (const char* word : {"local", "off", "on  "}) {
    std::string got;
    WQSEHA(word, e);
    WQEHA(got, e);
    // The word is cut to the length of the answer, so "on  " with its blanks matches an answer of
    // "on".
    EXPECT_EQ(got, std::string(word).substr(0, got.size()));
  }
  // Eleven small letters are turned into capitals and cut to the field of eight.
  WQSPRN("abcdefghijk", e);
  std::string name;
  WQPRN(name);
  EXPECT_EQ(name, "ABCDEFGH");
  int32_t pvi = 0;
  WQPVI(pvi);
  EXPECT_EQ(pvi, 1) << "unset program-version integer";
  WQSPVI(20000);
  WQPVI(pvi);
  EXPECT_EQ(pvi, 20000);
  std::string rel;
  RELINF(rel, e);
  EXPECT_EQ(rel, "<Vantrel  Release 6.9.6 (test for Release 7)  October 2000>");
  EXPECT_EQ(rel.size(), 59u);
  // The same release as one integer: 6.9.6 in the text above is 69600 here.
  EXPECT_EQ(release_number(), 69600);
  WQSAPN("Qxyz");
  // Two characters are asked for, yet "Qxyz" gives "Q " and not "Qx": the first letter alone is
  // kept.
  std::string apn(2, ' ');
  WQAPN(apn);
  EXPECT_EQ(apn, "Q ");
  EXPECT_EQ(e, "");
}

// A getter that meets a value outside its list.
struct GetterCase {
  // The routine name, used in failure messages and, padded with blanks, in the expected trace
  // line.
  const char* name;
  // Calls the getter with throwaway outputs, so that getters of different signatures fit one
  // table; the status string is all that comes back.
  std::function<void(std::string&)> call;
  // The whole status text expected. It names the position of the record that held the unlisted
  // value, and the trace line repeats it.
  const char* error;
  // Whether the "fatal error" text goes with the report. It is checked both ways, so a banner
  // printed for WQREC or WQFPRT fails the test as well.
  bool banner;
};

TEST_F(RunControl, GettersReportUnexpectedValuesAsInternalErrors) {
  const GetterCase cases[] = {
      {"WQREC", [](std::string& e) { int32_t f; WQREC(f, e); }, "E-UNEXPECTED VALUE OF WQRCON(1:1)", false},
      {"WQFPRT", [](std::string& e) { int32_t f; WQFPRT(f, e); }, "E-UNEXPECTED VALUE OF WQRCON(5:5)", false},
      {"WQCMDF", [](std::string& e) { int32_t f; WQCMDF(f, e); }, "E-UNEXPECTED VALUE OF WQRCON(7:7)", true},
      {"WQSIL", [](std::string& e) { int32_t f; WQSIL(f, e); }, "E-Unexpected Report info in WQRCON(8:8)", true},
      {"WQSTI", [](std::string& e) { char c; int32_t u; WQSTI(c, u, e); }, "E-Unexpected STI info in WQRCON(9:9)",
       true},
      {"WQSIF", [](std::string& e) { int32_t f, u; WQSIF(f, u, e); }, "E-Unexpected SIF info in WQRCON(11:11)",
       true},
      {"WQEHA", [](std::string& e) { std::string t; WQEHA(t, e); }, "E-UNEXPECTED VALUE OF WQRCON(13:13)", true},
      {"WQEFO", [](std::string& e) { int32_t f; WQEFO(f, e); }, "E-UNEXPECTED VALUE OF WQRCON(15:15)", true},
      {"WQECI", [](std::string& e) { int32_t f; WQECI(f, e); }, "E-UNEXPECTED VALUE OF WQRCON(17:17)", true},
      {"WQLOG", [](std::string& e) { char c; int32_t u; WQLOG(c, u, e); }, "E-Unexpected LOG info in WQRCON(19:19)",
       true},
      {"WQRPT", [](std::string& e) { int32_t f, u; WQRPT(f, u, e); }, "E-Unexpected Report info in WQRCON(23:23)",
       true},
      {"WQTXC", [](std::string& e) { int32_t f; WQTXC(f, e); }, "E-Unexpected Report info in WQRCON(10:10)", true},
      {"WQCXC", [](std::string& e) { int32_t f, n; WQCXC(f, n, e); }, "E-Unexpected Report info in WQRCON(12:12)",
       true},
  };
  for (const GetterCase& c : cases) {
    // After a reset the positions hold none of their listed values, which is what makes the
    // getters fail. It is repeated for each case because a failing getter may put a valid value
    // into its position.
    reset_run_control();
    // The trace lines must reach the terminal (WQLOG resets its position
    // itself before it reports).
    std::string scratch;
    // WQLOG is left out because this call would store a listed value in the very position it is to
    // find faulty, and no error would follow.
    if (std::string(c.name) != "WQLOG") WQSLOG(0, 0, 'n', scratch);
    std::string e;
    StdoutCapture cap;
    c.call(e);
    // Reading the text also ends the capture, so it is done once, before the checks, and their
    // failure messages are not swallowed.
    const std::string out = cap.text();
    EXPECT_EQ(e, c.error) << c.name;
    EXPECT_EQ(out.find("A fatal error has occurred") != std::string::npos, c.banner) << c.name;
    std::string name = c.name;
    // The trace line prints the name six characters wide: "WQREC" is followed by a blank before
    // the bracket, "WQFPRT" is not.
    name.resize(6, ' ');
    EXPECT_NE(out.find("  \n   (ERROR RETURN FROM ROUTINE: " + name + ")\n   (" + c.error + ")\n"),
              std::string::npos)
        << c.name << "\n" << out;
  }
}

TEST_F(RunControl, ResettingGettersKeepAPendingErrorAndRecover) {
  reset_run_control();
  std::string e;
  WQSLOG(0, 0, 'n', e);
  // The first pass meets the unlisted values left by the reset, the second the "n" that the
  // getters put there. Both must stay silent and leave the pending error as it was.
  for (int pass = 0; pass < 2; ++pass) {
    std::string pending = "E-Earlier failure";
    StdoutCapture cap;
    int32_t f = 7, u = 7;
    char c = 'x';
    WQREC(f, pending);
    // The output is set even with an error pending: 7 becomes 0, so callers do not go on with a
    // stale value.
    EXPECT_EQ(f, 0);
    WQSIL(f, pending);
    WQSTI(c, u, pending);
    EXPECT_EQ(c, 'n');
    WQSIF(f, u, pending);
    WQRPT(f, u, pending);
    EXPECT_EQ(cap.text(), "") << "nothing printed with an error pending";
    EXPECT_EQ(pending, "E-Earlier failure");
  }
  // The positions now hold "n": the getters succeed.
  int32_t f = 9;
  WQREC(f, e);
  EXPECT_EQ(f, 0);
  EXPECT_EQ(e, "");
}

TEST_F(RunControl, CheckingSettersReportFaultyInput) {
  {
    std::string e;
    StdoutCapture cap;
    // The faulty letter is reported and also leaves position 9 without a listed value. The next
    // WQSTI therefore fails once, resets the position, and the one after it succeeds.
    WQSSTI('q', 5, e);
    // The text is not needed, but the capture must end here: Google Test allows one capture of
    // standard output at a time, and cap2 starts below.
    cap.text();
    EXPECT_EQ(e, "E-Unexpected ISSTI");
    std::string e2;
    char c;
    int32_t u;
    StdoutCapture cap2;
    WQSTI(c, u, e2);
    cap2.text();
    EXPECT_EQ(e2, "E-Unexpected STI info in WQRCON(9:9)");
    std::string e3;
    WQSTI(c, u, e3);
    EXPECT_EQ(e3, "") << "position 9 was reset to n";
  }
  {
    std::string e, t;
    WQSEHA("off", e);
    StdoutCapture cap;
    // The comparison minds capitals, so "On" is refused. Unlike WQSSTI above, this setter keeps
    // the earlier value, here "off".
    WQSEHA("On", e);
    cap.text();
    EXPECT_EQ(e, "E-Unexpected EHA");
    std::string e2;
    WQEHA(t, e2);
    EXPECT_EQ(t, "off") << "position 13 unchanged";
  }
  {
    std::string e;
    StdoutCapture cap;
    WQSLOG(1, 44, 'x', e);
    cap.text();
    EXPECT_EQ(e, "E-Unexpected OUTCH");
    std::string e2;
    char c = ' ';
    int32_t u = 0;
    WQSLOG(1, 44, 'b', e2);
    WQLOG(c, u, e2);
    EXPECT_EQ(u, 44);
    // Switches the LOG file off again, as this test has opened no file on unit 44.
    WQSLOG(0, 0, 'n', e2);
  }
}

TEST_F(RunControl, DuplicateHeaderRecord) {
  std::string e;
  // The letter goes both ways: "s" takes the policy from it, while "o" below writes the policy in
  // force into it. That is why it is set again before each "s".
  char fat = 'w';
  WQDPHS("s", fat, 'y', 0, e);
  fat = 'w';
  WQDPHS("s", fat, ' ', 0, e);  // a blank occurrence keeps the earlier "y"
  {
    StdoutCapture cap;
    // "m" turns the recorded occurrence into the message, the "W-" status and one more counted
    // warning.
    WQDPHS("m", fat, ' ', 0, e);
    const std::string out = cap.text();
    EXPECT_NE(out.find(" %%WARNING. There have been duplicate headers on at least one file.\n"), std::string::npos)
        << out;
    EXPECT_NE(out.find(" See the LOG file (if is one) for details.\n"), std::string::npos);
    EXPECT_EQ(out.find("First such file"), std::string::npos) << "no file recorded";
  }
  EXPECT_EQ(e, "W-Have been duplicate headers");
  int32_t n = 0;
  WQWRN("hm", n);
  EXPECT_EQ(n, 1);

  // Policy "w" without duplicates: nothing.
  std::string e2;
  fat = 'w';
  WQDPHS("s", fat, 'n', 0, e2);
  {
    StdoutCapture cap;
    WQDPHS("m", fat, ' ', 0, e2);
    EXPECT_EQ(cap.text(), "");
  }
  // Policy "d": an occurrence is an error unless one is pending; "m" is silent.
  fat = 'd';
  WQDPHS("s", fat, 'n', 0, e2);
  {
    StdoutCapture cap;
    char got = ' ';
    // A blank start shows that "o" itself fills in the policy "d" set above.
    WQDPHS("o", got, 'y', 3, e2);
    EXPECT_EQ(got, 'd');
    EXPECT_EQ(e2, "E-Duplicate headers");
    std::string pending = "E-Other";
    WQDPHS("o", got, 'y', 3, pending);
    EXPECT_EQ(pending, "E-Other");
    const std::string out = cap.text();
    EXPECT_EQ(out.find("A fatal error"), std::string::npos) << "no banner for duplicate headers";
    std::string e3;
    StdoutCapture cap2;
    WQDPHS("m", got, ' ', 0, e3);
    EXPECT_EQ(cap2.text(), "");
  }
  // Faulty letters.
  struct Case {
    const char* action;
    char fat;
    char occ;
    const char* error;
  };
  const Case cases[] = {{"s", 'x', 'n', "E-Unexpected DUPFAT value to set"},
                        {"s", 'k', 'q', "E-Unexpected DUPOCC value to set"},
                        {"z", 'k', 'n', "E-Unexpected ACTION=z"}};
  for (const Case& c : cases) {
    std::string st;
    // A copy, because the cases are const and WQDPHS takes a letter it may write to.
    char f = c.fat;
    StdoutCapture cap;
    WQDPHS(c.action, f, c.occ, 0, st);
    cap.text();
    EXPECT_EQ(st, c.error);
  }
}

TEST_F(RunControl, DeleteIfFiles) {
  std::string e;
  int32_t flag = 1, unit = 17;
  std::string name = "/tmp/out.sl4";
  WQDFRO("so", flag, unit, name, e);
  int32_t f = 0, u = 0;
  std::string got;
  WQDFRO("?o", f, u, got, e);
  EXPECT_EQ(f, 1);
  EXPECT_EQ(u, 17);
  EXPECT_EQ(got, "/tmp/out.sl4");
  // Setting the delete-if-ok file must leave the delete-if-error file unset.
  WQDFRO("?e", f, u, got, e);
  EXPECT_EQ(f, 0);
  flag = 0;
  // Unit 17 and the name are still passed, but flag 0 clears the entry: -1000 and a blank name are
  // read back.
  WQDFRO("so", flag, unit, name, e);
  WQDFRO("?o", f, u, got, e);
  EXPECT_EQ(f, 0);
  EXPECT_EQ(u, -1000);
  EXPECT_TRUE(is_blank(got));
  EXPECT_EQ(e, "");
  StdoutCapture cap;
  WQDFRO("xx", f, u, got, e);
  cap.text();
  EXPECT_EQ(e, "E-Unexpected ACTION xx");
}

TEST_F(RunControl, InstallationDirectoryIsReadOnceAndCut) {
  std::string e;
  int32_t len = 0;
  // "s" reads the variable and keeps the result, "c" copies what was kept. Without the variable
  // the built-in directory of 22 characters is used.
  unsetenv("wqdir");
  std::string dir(80, ' ');
  WQRTLENV("s", dir, len, e);
  WQRTLENV("c", dir, len, e);
  EXPECT_EQ(std::string(trim_right(dir)), "/usr/local/share/novek");
  EXPECT_EQ(len, 22);

  // A value of blanks counts as no value, so the built-in directory is used again.
  setenv("wqdir", "    ", 1);
  WQRTLENV("s", dir, len, e);
  WQRTLENV("c", dir, len, e);
  EXPECT_EQ(len, 22);

  // 78 characters is the most that is kept: the first value just fits, the second loses twelve.
  // Two blanks then fill the string of 80.
  const std::string v78(78, 'd'), v90(90, 'e');
  setenv("wqdir", v78.c_str(), 1);
  WQRTLENV("s", dir, len, e);
  WQRTLENV("c", dir, len, e);
  EXPECT_EQ(len, 78);
  EXPECT_EQ(dir, v78 + "  ");
  setenv("wqdir", v90.c_str(), 1);
  WQRTLENV("c", dir, len, e);
  EXPECT_EQ(len, 78) << "cached: the changed variable is not read again";
  WQRTLENV("s", dir, len, e);
  WQRTLENV("c", dir, len, e);
  EXPECT_EQ(len, 78);
  EXPECT_EQ(dir, std::string(78, 'e') + "  ");
  EXPECT_EQ(e, "");
  // The environment belongs to the whole process, so the variable is removed before later tests
  // run.
  unsetenv("wqdir");

  StdoutCapture cap;
  WQRTLENV("q", dir, len, e);
  cap.text();
  EXPECT_EQ(e, "E-Unexpected ACTION");
}

}  // namespace
}  // namespace novek
