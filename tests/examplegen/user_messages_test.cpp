// The messages a new user meets in runs of the example that go wrong: each
// run ends with exit code 1 and a " %% " line that says what is wrong and
// who refused, the file system's reason where the file system gave one,
// and the program's own words where the refusal is the program's.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "common/command.h"
#include "common/runtext.h"
#include "common/tempdir.h"
#include "examplegen/copyruns.h"

namespace novek {
namespace {

using testing::TempDir;
using testing::unwrapped;

// Runs the example program once per table entry in a folder of its own and checks what a failing
// run tells the user. An entry may edit one line of the Command file, set an environment variable
// or change the arguments. The test copies the example's inputs, applies the edit, runs the
// program and compares its unwrapped output with the entry's texts. Wanted texts must follow one
// another in the given order, while forbidden ones may appear nowhere.
struct MessageCase {
  const char* what;
  // A line of johansen.cmf and what replaces it ("" for none).
  std::string line, replacement;
  // What comes before the program on the command line, and its arguments
  // ("<DIR>" stands for the run's folder).
  std::string env, args;
  // Texts the output holds, in this order (the line breaks and the blanks
  // after them made one blank), and texts it never holds.
  std::vector<std::string> want, never;
};

// Replaces every occurrence from left to right and returns the changed copy. The text searched for
// must not be empty: an empty one is found at every position and the loop would not end.
std::string replaced(std::string text, const std::string& what, const std::string& by) {
  // The search resumes after the inserted text, not inside it. The swap case depends on this: its
  // replacement begins with the very line it replaces, so searching again from the same position
  // would find that line forever.
  for (size_t at = 0; (at = text.find(what, at)) != std::string::npos; at += by.size()) text.replace(at, what.size(), by);
  return text;
}

TEST(UserMessages, EachRefusalIsMarkedAndNamesWhoRefused) {
  // The reasons come from the C library at run time, so the expected texts follow the platform's
  // wording. Each is copied into a string at once, since a later strerror call may overwrite the
  // earlier result.
  const std::string no_file = std::strerror(ENOENT);
  const std::string no_memory = std::strerror(ENOMEM);
  const std::string fs_says = "%% The file system gives this message for the status:";
  // An entry with an empty line runs on the Command file as copied. In the swap entry both sides
  // range over REG, so the counts 15 and 9 differ only through the sets ENDW and ENDWM.
  const MessageCase cases[] = {
      {"a missing input",
       "file BASEPAR = baseparm.har ;",
       "file BASEPAR = baseparms.har ;",
       "",
       "-cmf johansen.cmf",
       {" **UNABLE TO OPEN FILE 'baseparms.har'.", " This may be because this file does not exist, or",
        " proceeding here. (" + no_file + ")", " %% Unable to open the file (" + no_file + "): '<DIR>/baseparms.har'.",
        "(E-File not opened)"},
       {fs_says, "The run stopped with the error"}},
      {"a missing Auxiliary file",
       "auxiliary files = novek ;",
       "auxiliary files = novak ;",
       "",
       "-cmf johansen.cmf",
       {" **UNABLE TO OPEN FILE 'novak.axs'.", " proceeding here. (" + no_file + ")",
        " %% Unable to open the file (" + no_file + "): '<DIR>/novak.axs'.",
        "(E-Unexpected input in non-recovery mode)"},
       {fs_says, "The run stopped with the error"}},
      {"a missing Command file",
       "",
       "",
       "",
       "-cmf johanson.cmf",
       {" **UNABLE TO OPEN FILE 'johanson.cmf'.", " This may be because this file does not exist, or",
        " proceeding here. (" + no_file + ")", " %% Unable to open the file (" + no_file + "): '<DIR>/johanson.cmf'.",
        "(E-Unable to open Command file)"},
       {fs_says, "The run stopped with the error"}},
      {"a swap of variables of two sizes",
       "rest exogenous ;",
       "rest exogenous ;\nswap qo(ENDW,REG) = pm(ENDWM,REG) ;",
       "",
       "-cmf johansen.cmf",
       {" %% Number of components to be swapped between 'qo' and 'pm' not compatible.",
        " This is because the number of swap components (15) of 'qo' on the left hand side is not equal to the number "
        "(9) on the right hand side.",
        "(E-Swap failed)"},
       {"The run stopped with the error"}},
      {"a shock of an element not in the set",
       "shock aoreg = uniform 1 ;",
       "shock aoreg(\"rg01\") = 10 ;",
       "",
       "-cmf johansen.cmf",
       {" %% Argument number 1 of variable 'aoreg' is '\"rg01\"'. This is not an element of the required set 'REG'.",
        "(E-Unexpected input in non-recovery mode)"},
       {"The run stopped with the error"}},
      {"a shock of a variable wholly endogenous",
       "shock aoreg = uniform 1 ;",
       "shock pm = uniform 1 ;",
       "",
       "-cmf johansen.cmf",
       {" %% No components of 'pm' are exogenous. Hence none can be chosen to be shocked.",
        "(E-Unexpected input in non-recovery mode)"},
       {"The run stopped with the error"}},
      {"memory refused",
       "",
       "",
       "NOVEK_TEST_NOMEM=store:1",
       "-cmf johansen.cmf",
       {" %% Unable to allocate sufficient memory.", " %% The system gives this message for the status: " + no_memory,
        "(E-Insufficient memory)"},
       {fs_says, "The run stopped with the error"}},
      {"a LOG file named as the commits' lock",
       "",
       "",
       "",
       "-cmf johansen.cmf -log .novek-commit",
       {" %% This program writes no file under the name '<DIR>/.novek-commit': it is that of the file that the commits "
        "of this program lock in its folder.",
        " **UNABLE TO OPEN NEW FILE '<DIR>/.novek-commit'."},
       {fs_says, "gives this message", "IOSTAT", "The run stopped with the error"}},
      {"an unknown option",
       "",
       "",
       "",
       "-cmf johansen.cmf -logfile x.log",
       {" %% Unexpected word '-logfile' on the command line; expecting -log, -lon, -los, -sti or -cmf."},
       {"The run stopped with the error", "wqxx"}},
      {"a request for help",
       "",
       "",
       "",
       "--help",
       {" %% Unexpected word '--help' on the command line; expecting -log, -lon, -los, -sti or -cmf."},
       {"The run stopped with the error", "wqxx"}},
  };
  for (const MessageCase& c : cases) {
    SCOPED_TRACE(c.what);
    // A new folder for each case keeps one case's edited Command file and output files out of the
    // next.
    TempDir dir;
    for (const char* f : testing::kExampleInputs)
      testing::put_bytes(dir.file(f), testing::file_bytes(testing::whole_example().file(f)));
    if (!c.line.empty()) {
      const std::vector<unsigned char> b = testing::file_bytes(dir.file("johansen.cmf"));
      const std::string cmf(b.begin(), b.end());
      // Without this check, a Command file that no longer holds the line would run unedited, and
      // the failure would point at the messages instead of the edit. It ends the whole test, so
      // later cases do not run.
      ASSERT_NE(cmf.find(c.line), std::string::npos) << cmf;
      const std::string changed = replaced(cmf, c.line, c.replacement);
      testing::put_bytes(dir.file("johansen.cmf"), std::vector<unsigned char>(changed.begin(), changed.end()));
    }
    // The setting stands before the program's name, so it applies to this one command; when it is
    // empty, only a leading blank remains.
    const testing::CommandRun r = testing::run_in(dir.path(), c.env + " " + NOVEK_EXE + " " + c.args);
    EXPECT_EQ(r.rc, 1) << r.out;
    // Long messages are broken over several lines, so the comparison uses the joined text; the
    // failure reports print the output as it came.
    const std::string out = unwrapped(r.out);
    size_t at = 0;
    for (const std::string& w : c.want) {
      const std::string text = replaced(w, "<DIR>", dir.path());
      // Each search starts where the last match ended, so a text that occurs only before its
      // predecessor counts as missing. After a miss the position stays put, and the remaining
      // texts are still checked from the last match.
      const size_t found = out.find(text, at);
      EXPECT_NE(found, std::string::npos) << text << "\n" << r.out;
      if (found != std::string::npos) at = found + text.size();
    }
    // These are searched from the start of the output, regardless of where the wanted texts were
    // found.
    for (const std::string& n : c.never) EXPECT_EQ(out.find(n), std::string::npos) << n << "\n" << r.out;
  }
}

}  // namespace
}  // namespace novek
