// The terminal dialogue of novek's start-up: the options menu answered on
// standard input (no case has Auxiliary files, so every run then stops at
// the missing Auxiliary files of the default root with exit code 1), its help, the same answers replayed from a
// Stored-input file, inputs stored with "sif" and replayed, and an
// incomplete Stored-input file continued at the terminal ("asi").
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver_support.h"

namespace novek::driver_test {
namespace {

// The lines of a text from the first line equal to "from" on.
std::string from_line(const std::string& text, const std::string& from) {
  const size_t p = text.find("\n" + from + "\n");
  return p == std::string::npos ? std::string() : text.substr(p + 1);
}

TEST(Dialogue, OptionsMenuTypedAtTerminal) {
  TempDir dir;
  // Redisplay, help on one option, an invalid choice (only replied to at
  // the terminal), a Report file, brief prompts on and off, then finish.
  const RunResult r = run_novek(dir, "", "/\n?bpr\nxyz\nRPT\nrep.txt\nbpr\n-bpr\n\n");
  EXPECT_EQ(r.code, 1) << r.out;
  expect_golden("menu_typed.out", normalise(r.out, dir));
  expect_golden("menu_typed.rep.txt", normalise(dir.read("rep.txt"), dir));
  EXPECT_EQ(dir.files(), (std::vector<std::string>{"rep.txt", "wqxx1.log"}));
}

TEST(Dialogue, HelpOnAllOptionsStopsWhenAsked) {
  TempDir dir;
  // "??" shows the texts one after another; a blank answer goes on, any
  // other answer stops; "?" alone asks for the option; "?rpt" has no help.
  const RunResult r = run_novek(dir, "", "??\n\nx\n?\nlog\n?rpt\n\n");
  EXPECT_EQ(r.code, 1) << r.out;
  expect_golden("menu_help.out", normalise(r.out, dir));
  EXPECT_NE(r.out.find("EAA  Echo all activity"), std::string::npos);
  // The answer "x" stopped the help after the second text.
  EXPECT_EQ(r.out.find("LOG  Output to a log file"), r.out.rfind("LOG  Output to a log file"));
  EXPECT_EQ(r.out.find("STI  Take inputs"), std::string::npos);
  EXPECT_NE(r.out.find(" Either 'rpt' is not an option or help is not available yet."), std::string::npos);
}

// The same answers typed and replayed from a Stored-input file (with
// comments and "!!") give the same run: the same replies, the same files.
TEST(Dialogue, StoredInputGivesSameAnswersAsTyping) {
  const std::string typed = "rpt\nrep!!x.txt\nklg\nbpr\n\n";
  const std::string stored =
      "! The same answers, with comments\n"
      "rpt          ! a Report file\n"
      "rep!!x.txt   ! \"!!\" stands for one \"!\"\n"
      "klg\n"
      "bpr  ! brief prompts\n"
      "\n";
  TempDir a, b;
  const RunResult ra = run_novek(a, "", typed);
  b.write("s.sti", stored);
  const RunResult rb = run_novek(b, "-sti s.sti", "");
  EXPECT_EQ(ra.code, 1) << ra.out;
  EXPECT_EQ(rb.code, 1) << rb.out;
  ASSERT_TRUE(a.exists("rep!x.txt"));
  ASSERT_TRUE(b.exists("rep!x.txt"));
  // The replies of the menu are the same.
  auto replies = [](const std::string& out) {
    std::vector<std::string> r;
    for (const char* k : {"Writing a report file", "Keeping temporary log file", "Brief prompts"})
      if (out.find(std::string(" ") + k + "\n") != std::string::npos) r.push_back(k);
    return r;
  };
  EXPECT_EQ(replies(ra.out), replies(rb.out));
  EXPECT_EQ(replies(ra.out).size(), 3u);
  // The Report files agree but for the Stored-input line.
  std::string ra_rep = normalise(a.read("rep!x.txt"), a), rb_rep = normalise(b.read("rep!x.txt"), b);
  const std::string sti_line = "STI file = <DIR>/s.sti\n";
  ASSERT_NE(rb_rep.find(sti_line), std::string::npos) << rb_rep;
  rb_rep.erase(rb_rep.find(sti_line), sti_line.size());
  // Both runs stop at the missing Auxiliary files, each with its own
  // error (the replay runs in non-recovery mode): the last line differs.
  for (std::string* rep : {&ra_rep, &rb_rep}) rep->erase(rep->find("Error = "));
  EXPECT_EQ(ra_rep, rb_rep);
  // "klg" kept the temporary log in both runs.
  EXPECT_TRUE(a.exists("wqxx1.log"));
  EXPECT_TRUE(b.exists("wqxx1.log"));
  // The identification block is the same.
  const std::string id = " <NOVEK  30-AUG-2001  (a KELVO-generated program)>";
  EXPECT_FALSE(from_line(ra.out, id).empty());
  // (The options screen then marks STI in the replay, and the replayed
  // answers are echoed with their comments.)
  auto upto_aux = [&](const std::string& out) {
    const std::string t = from_line(out, id);
    return t.substr(0, t.find("KELVO-GENERATED PROGRAM OPTIONS"));
  };
  EXPECT_EQ(upto_aux(normalise(ra.out, a)), upto_aux(normalise(rb.out, b)));
}

// Answers stored with "sif" replay the run in batch mode.
TEST(Dialogue, StoredInputsReplayInBatch) {
  TempDir dir;
  const RunResult r1 = run_novek(dir, "", "sif\nstore.sti\nrpt\nrep1.txt\n\n");
  EXPECT_EQ(r1.code, 1) << r1.out;
  expect_golden("sif.store.sti", dir.read("store.sti"));
  EXPECT_NE(r1.out.find("Inputs are stored on file"), std::string::npos) << r1.out;
  // An answer line with a long comment is stored whole, on one line.
  const std::string long_comment = "rpt  ! " + std::string(120, 'c');
  TempDir d2;
  run_novek(d2, "", "sif\nstore.sti\n" + long_comment + "\nr.txt\n\n");
  EXPECT_NE(d2.read("store.sti").find("\n" + long_comment + "\nr.txt\n"), std::string::npos)
      << d2.read("store.sti");
  // The replay opens the same Report file name: rename the first one.
  std::filesystem::rename(dir.file("rep1.txt"), dir.file("first.txt"));
  const RunResult r2 = run_novek(dir, "-sti store.sti", "");
  EXPECT_EQ(r2.code, 1) << r2.out;
  EXPECT_NE(r2.out.find(" bat  !  This runs the program in \"batch\" mode"), std::string::npos) << r2.out;
  EXPECT_NE(r2.out.find(" Running in batch"), std::string::npos);
  ASSERT_TRUE(dir.exists("rep1.txt"));
  // In batch a wrong answer ends the run.
  dir.write("bad.sti", "bat\nxyz\n");
  const RunResult r3 = run_novek(dir, "-sti bad.sti", "");
  EXPECT_EQ(r3.code, 1);
  EXPECT_NE(r3.out.find("(E-Unexpected input in non-recovery mode)"), std::string::npos) << r3.out;
}

// An incomplete Stored-input file is read to its end, then the dialogue
// goes on at the terminal and the new answers are added to the file.
TEST(Dialogue, IncompleteStoredInputContinuedAtTerminal) {
  TempDir dir;
  dir.write("part.sti", "rpt\nrep.txt\n");
  const RunResult r = run_novek(dir, "", "asi\npart.sti\nklg\n\n");
  EXPECT_EQ(r.code, 1) << r.out;
  expect_golden("asi.out", normalise(r.out, dir));
  EXPECT_EQ(dir.read("part.sti"), "rpt\nrep.txt\nklg\n \n");
  EXPECT_TRUE(dir.exists("rep.txt"));
  // The completed file now replays the whole run.
  std::filesystem::remove(dir.file("rep.txt"));
  std::filesystem::remove(dir.file("wqxx1.log"));
  const RunResult r2 = run_novek(dir, "-sti part.sti", "");
  EXPECT_EQ(r2.code, 1) << r2.out;
  EXPECT_TRUE(dir.exists("rep.txt"));
}

// Runs started together in one directory each get a temporary log of
// their own: kept ("klg"), there is one per run, each holding one run.
TEST(Dialogue, ParallelRunsNeverShareTemporaryLog) {
  TempDir dir;
  dir.write(".in", "klg\n\n");
  std::string cmd = "cd '" + dir.path() + "' && (";
  for (int i = 0; i < 8; ++i) cmd += "'" + std::string(NOVEK_EXE) + "' < .in > out" + std::to_string(i) + ".txt 2>&1 & ";
  cmd += "wait)";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  std::vector<std::string> logs;
  for (const std::string& f : dir.files())
    if (f.rfind("wqx", 0) == 0) logs.push_back(f);
  ASSERT_EQ(logs.size(), 8u);
  for (const std::string& f : logs) {
    const std::string text = dir.read(f);
    const size_t first = text.find("This Vantrel log file was created");
    EXPECT_NE(first, std::string::npos) << f;
    EXPECT_EQ(text.find("This Vantrel log file was created", first + 1), std::string::npos) << f;
    EXPECT_NE(text.find("This run ended at"), std::string::npos) << f;
  }
}

// A LOG file chosen in the menu receives everything printed before it.
TEST(Dialogue, TemporaryLogCopiedIntoLogFile) {
  TempDir dir;
  const RunResult r = run_novek(dir, "", "bpr\nlog\nrun.log\n\n");
  EXPECT_EQ(r.code, 1) << r.out;
  const std::string log = dir.read("run.log");
  EXPECT_EQ(log.find("$$$XYXYXY$$$"), std::string::npos);
  EXPECT_NE(log.find("This Vantrel log file was created"), std::string::npos);
  // The menu screen and the first answer came before the LOG file.
  const size_t menu = log.find("KELVO-GENERATED PROGRAM OPTIONS");
  const size_t bpr = log.find(" Brief prompts\n");
  const size_t chosen = log.find("Sending output to a log file (and the terminal)");
  ASSERT_NE(menu, std::string::npos) << log;
  ASSERT_NE(bpr, std::string::npos) << log;
  ASSERT_NE(chosen, std::string::npos) << log;
  EXPECT_LT(menu, bpr);
  EXPECT_LT(bpr, chosen);
  EXPECT_NE(log.find("This run ended at"), std::string::npos);
  EXPECT_EQ(dir.files(), (std::vector<std::string>{"run.log"}));
}

// A name typed for a new file may not be a file the run has open.
TEST(Dialogue, NewFileMayNotBeAnOpenFile) {
  TempDir dir;
  dir.write("s.sti", "sif\ns.sti\n\n");
  const RunResult r = run_novek(dir, "-sti s.sti", "");
  EXPECT_EQ(r.code, 1) << r.out;
  EXPECT_EQ(dir.read("s.sti"), "sif\ns.sti\n\n");
  EXPECT_NE(r.out.find("(E-New file is already open in this run)"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace novek::driver_test
