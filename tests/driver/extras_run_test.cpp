// Extra statements in whole data-only runs of the generated example (3
// regions, 5 commodities), as a user would give them in the Command file:
// the capability flag of the Auxiliary Statement file decides whether they
// are accepted at all; every kind of set an xset statement can make is
// written to a Header Array file, read back and shown with its own names;
// limits and warnings of the statements.
//
// The expected names come from the statements themselves and from the
// example's documented names (regions rg001 .., energy commodities enrg01
// .. enrg03 then goods good01, good02; the margin commodities are the
// energy commodities).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "common/command.h"
#include "common/hostunits.h"
#include "common/runstart.h"
#include "common/tempdir.h"
#include "files/headerarray/haarrays.h"
#include "files/headerarray/realarrays.h"
#include "files/units.h"
#include "host/hostfile.h"
#include "runctl/text.h"

namespace novek::driver_test {
namespace {

using testing::CommandRun;
using testing::TempDir;

size_t count_of(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

std::string trimmed(const std::string& s) {
  const size_t e = s.find_last_not_of(' ');
  return e == std::string::npos ? std::string() : s.substr(0, e + 1);
}

class ExtraStatementsRun : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_common::set_terminal_run_settings();
    std::string e;
    int32_t u = 0;
    WQUNIT("begin", u, e);
    const CommandRun gen = testing::run_in(
        dir.path(), std::string(NOVEK_EXAMPLE_EXE) + " --regions 3 --commodities 5 --seed 1 --out .");
    ASSERT_EQ(gen.rc, 0) << gen.out;
  }
  void TearDown() override { host::close_all_units(); }

  // The example's data-only Command file with EXTRA after it, run as
  // NAME.cmf.
  CommandRun run_with(const std::string& name, const std::string& extra) const {
    testing::put_text(dir.file(name + ".cmf"), testing::file_text(dir.file("novek.cmf")) + extra);
    return testing::run_in(dir.path(), std::string(NOVEK_EXE) + " -cmf " + name + ".cmf");
  }

  // The strings at HEADER of the Header Array file NAME, without trailing
  // blanks.
  std::vector<std::string> strings_at(const std::string& name, const std::string& header) const {
    int rc = -1;
    const int32_t u = testing::open_binary_read(dir.file(name), rc);
    EXPECT_EQ(rc, 0) << name;
    std::vector<std::string> got(64, std::string(12, ' '));
    int32_t n = 0, len = 0;
    std::string ln, e;
    GETCVN(u, (header + "    ").substr(0, 4), got, static_cast<int32_t>(got.size()), 1, n, len, ln, e);
    host::close_unit(u, true);
    EXPECT_EQ(e, "") << header;
    got.resize(static_cast<size_t>(std::max(n, 0)));
    for (std::string& s : got) s = trimmed(s);
    return got;
  }

  // The capability flag f17 of the Auxiliary Statement file's head set to
  // VALUE: the last integer of the record "F1  " after the marker "BPNF".
  void set_extra_capability(int32_t value) const {
    std::vector<unsigned char> b = testing::file_bytes(dir.file("novek.axs"));
    const std::string text(b.begin(), b.end());
    const size_t marker = text.find("BPNF");
    ASSERT_NE(marker, std::string::npos);
    const size_t f1 = text.find("F1  ", marker);
    ASSERT_NE(f1, std::string::npos);
    const size_t at = f1 + 4 + 16 * 4;
    ASSERT_LE(at + 4, b.size());
    int32_t was = 0;
    std::memcpy(&was, b.data() + at, 4);
    ASSERT_TRUE(was == 0 || was == 1) << was;
    std::memcpy(b.data() + at, &value, 4);
    testing::put_bytes(dir.file("novek.axs"), b);
  }

  TempDir dir;
};

// The same Command file, with an xset and an xwrite, under both values of
// the flag: 1 (as the example's program is generated) carries them out, 0
// refuses the first extra statement and stops the run.
TEST_F(ExtraStatementsRun, CapabilityFlagOfTheAuxiliaryFileDecides) {
  const std::string extra =
      "xfile (new) xout \"xsets.har\" ;\n"
      "xset PAIR (first, second) ;\n"
      "xwrite (set) PAIR to file xout header \"PAIR\" ;\n";
  const CommandRun on = run_with("on", extra);
  ASSERT_EQ(on.rc, 0) << on.out;
  EXPECT_EQ(strings_at("xsets.har", "PAIR"), (std::vector<std::string>{"first", "second"}));

  std::remove(dir.file("xsets.har").c_str());
  ASSERT_NO_FATAL_FAILURE(set_extra_capability(0));
  const CommandRun off = run_with("off", extra);
  EXPECT_EQ(off.rc, 1) << off.out;
  EXPECT_NE(off.out.find("Cannot have \"extra\" statements here."), std::string::npos) << off.out;
  EXPECT_NE(off.out.find("without selecting option NXS at the Code stage.)"), std::string::npos) << off.out;
  EXPECT_NE(off.out.find("E-Extra statements not allowed"), std::string::npos) << off.out;
  EXPECT_FALSE(std::filesystem::exists(dir.file("xsets.har")));

  ASSERT_NO_FATAL_FAILURE(set_extra_capability(1));
  const CommandRun again = run_with("again", extra);
  ASSERT_EQ(again.rc, 0) << again.out;
}

// Every form of xset that makes its names at run time or from other sets:
// an intertemporal range, READ ELEMENTS, a union, an intersection, the
// complement of a set with names made at run time, the complement of two
// model sets, and the complement of a set without names. Each set with
// names is written to a Header Array file and to the terminal; a second
// run reads the written sets back with READ ELEMENTS and writes them
// again.
TEST_F(ExtraStatementsRun, EverySetMakingFormIsWrittenReadBackAndShownWithItsNames) {
  const std::string extra =
      "xfile (new) xout \"xsets.har\" ;\n"
      "xfile (new) xall \"allsets.har\" ;\n"
      "xset (intertemporal) T1 size 4 (p[0] - p[3]) ;\n"
      "xset RDREG read elements from file BASESETS header \"S001\" ;\n"
      "xset EXTRA2 (xa, xb) ;\n"
      "xset UN = RDREG union EXTRA2 ;\n"
      "xset PICK (rg002, zz9) ;\n"
      "xset INTS = RDREG intersect PICK ;\n"
      "xset CM = UN - RDREG ;\n"
      "xset XSC = COMM - MARGCOMM ;\n"
      "xset BIG size 5 ;\n"
      "xset BIG2 = BIG - BIG ;\n"
      "xwrite (set) T1 to file xout header \"T1\" ;\n"
      "xwrite (set) RDREG to file xout header \"RDRG\" ;\n"
      "xwrite (set) UN to file xout header \"UN\" ;\n"
      "xwrite (set) INTS to file xout header \"INT\" ;\n"
      "xwrite (set) CM to file xout header \"CM\" ;\n"
      "xwrite (set) T1 to terminal ;\n"
      "xwrite (set) UN to terminal ;\n"
      "xwrite (set) CM to terminal ;\n"
      "xwrite (all,i,XSC)(all,r,REG) C00153(i,r) to file xout header \"X153\" ;\n"
      "xwrite C00153 to file xout header \"A153\" ;\n"
      "xdisplay (all,i,XSC)(all,r,REG) C00153(i,r) ;\n"
      "xwrite (allsets) to file xall ;\n";
  const CommandRun run = run_with("sets", extra);
  ASSERT_EQ(run.rc, 0) << run.out;
  EXPECT_NE(run.out.find("(The program has completed without error.)"), std::string::npos);
  for (const char* s : {"T1", "RDREG", "UN", "INTS", "CM", "XSC", "BIG", "BIG2"})
    EXPECT_EQ(count_of(run.out, std::string(" Set '") + s + "'"), 1u) << s << "\n" << run.out;

  using Names = std::vector<std::string>;
  const Names t1{"p[0]", "p[1]", "p[2]", "p[3]"}, reg{"rg001", "rg002", "rg003"};
  const Names un{"rg001", "rg002", "rg003", "xa", "xb"}, in{"rg002"}, cm{"xa", "xb"}, goods{"good01", "good02"};
  EXPECT_EQ(strings_at("xsets.har", "T1"), t1);
  EXPECT_EQ(strings_at("xsets.har", "RDRG"), reg);
  EXPECT_EQ(strings_at("xsets.har", "UN"), un);
  EXPECT_EQ(strings_at("xsets.har", "INT"), in);
  EXPECT_EQ(strings_at("xsets.har", "CM"), cm);

  // On the terminal: each set's count line and its names in order.
  for (const auto& [set, names] : {std::pair<std::string, Names>{"T1", t1}, {"UN", un}, {"CM", cm}}) {
    const size_t head = run.out.find("! Elements of the set '" + set + "'");
    ASSERT_NE(head, std::string::npos) << set << "\n" << run.out;
    const size_t count = run.out.find(std::to_string(names.size()) + " strings length 12 ;", head);
    ASSERT_NE(count, std::string::npos) << set;
    size_t at = count;
    for (const std::string& n : names) {
      at = run.out.find("\n " + n + "\n", at);
      ASSERT_NE(at, std::string::npos) << set << " " << n << "\n" << run.out.substr(head, 400);
    }
  }

  // The part of C00153 over the goods (COMM less MARGCOMM) carries the
  // goods' names and the values of the whole array's goods rows.
  {
    int rc = -1;
    const int32_t u = testing::open_binary_read(dir.file("xsets.har"), rc);
    ASSERT_EQ(rc, 0);
    std::vector<float> part(64, 0.0f), all(64, 0.0f);
    Ext7 psz{}, asz{};
    std::string ln, e;
    SetInfo info;
    ElementStore store;
    store.stel.assign(200, std::string(12, ' '));
    store.mmel = 200;
    GRVADE(u, "X153", part, static_cast<int32_t>(part.size()), "test", 1, psz, 7, ln, true, info, store, false, e);
    ASSERT_EQ(e, "");
    GTRVAD(u, "A153", all, static_cast<int32_t>(all.size()), "test", 1, asz, 7, ln, false, e);
    ASSERT_EQ(e, "");
    host::close_unit(u, true);
    ASSERT_EQ(psz[0], 2);
    ASSERT_EQ(psz[1], 3);
    ASSERT_EQ(asz[0], 5);
    ASSERT_EQ(asz[1], 3);
    ASSERT_EQ(info.acdim, 2);
    EXPECT_EQ(trimmed(info.set_names[0]), "XSC");
    EXPECT_EQ(trimmed(info.set_names[1]), "REG");
    ASSERT_EQ(info.letters[0], "k");
    ASSERT_EQ(info.letters[1], "k");
    for (int k = 0; k < 2; ++k)
      EXPECT_EQ(trimmed(store.stel[static_cast<size_t>(info.elad[0] - 1 + k)]), goods[static_cast<size_t>(k)]);
    for (int k = 0; k < 3; ++k)
      EXPECT_EQ(trimmed(store.stel[static_cast<size_t>(info.elad[1] - 1 + k)]), reg[static_cast<size_t>(k)]);
    bool nonzero = false;
    for (int r = 0; r < 3; ++r)
      for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(part[static_cast<size_t>(i + 2 * r)], all[static_cast<size_t>(3 + i + 5 * r)]) << i << " " << r;
        nonzero = nonzero || part[static_cast<size_t>(i + 2 * r)] != 0.0f;
      }
    EXPECT_TRUE(nonzero);
  }
  // Its display is labelled by the goods' names, not by positions.
  const std::string dis = testing::file_text(dir.file("novek.dis"));
  const size_t shown = dis.find("C00153(XSC,REG)");
  ASSERT_NE(shown, std::string::npos) << dis;
  const std::string table = dis.substr(shown, 1200);
  EXPECT_NE(table.find("good01"), std::string::npos) << table;
  EXPECT_NE(table.find("good02"), std::string::npos) << table;
  EXPECT_EQ(table.find("enrg01"), std::string::npos) << table;
  EXPECT_NE(table.find("rg001"), std::string::npos) << table;

  // All sets with names go to the WRITE (ALLSETS) file; the two without
  // names (BIG, and BIG2 made from it) do not.
  for (const char* s : {"T1", "RDREG", "UN", "INTS", "CM", "XSC"})
    EXPECT_EQ(count_of(run.out, std::string(" (Set '") + s + "')"), 1u) << s;
  EXPECT_EQ(count_of(run.out, " (Set 'BIG')"), 0u);
  EXPECT_EQ(count_of(run.out, " (Set 'BIG2')"), 0u);

  // The program reads the written sets back and writes them once more.
  const CommandRun back = run_with(
      "back",
      "xfile (old) xin \"xsets.har\" ;\n"
      "xfile (new) xcopy \"copy.har\" ;\n"
      "xset T1B read elements from file xin header \"T1\" ;\n"
      "xset RDB read elements from file xin header \"RDRG\" ;\n"
      "xset UNB read elements from file xin header \"UN\" ;\n"
      "xset INB read elements from file xin header \"INT\" ;\n"
      "xset CMB read elements from file xin header \"CM\" ;\n"
      "xwrite (set) T1B to file xcopy header \"T1\" ;\n"
      "xwrite (set) RDB to file xcopy header \"RDRG\" ;\n"
      "xwrite (set) UNB to file xcopy header \"UN\" ;\n"
      "xwrite (set) INB to file xcopy header \"INT\" ;\n"
      "xwrite (set) CMB to file xcopy header \"CM\" ;\n"
      "set elements read style = flexible ;\n");
  ASSERT_EQ(back.rc, 0) << back.out;
  EXPECT_EQ(strings_at("copy.har", "T1"), t1);
  EXPECT_EQ(strings_at("copy.har", "RDRG"), reg);
  EXPECT_EQ(strings_at("copy.har", "UN"), un);
  EXPECT_EQ(strings_at("copy.har", "INT"), in);
  EXPECT_EQ(strings_at("copy.har", "CM"), cm);
}

// A set without names, and the complement made from it, cannot be written
// as sets: the statement is refused when the Command file is read.
TEST_F(ExtraStatementsRun, SetsWithoutNamesAreNotWrittenAsSets) {
  const CommandRun run = run_with("nonames",
                                  "xfile (new) xout \"xsets.har\" ;\n"
                                  "xset BIG size 5 ;\n"
                                  "xset BIG2 = BIG - BIG ;\n"
                                  "xwrite (set) BIG2 to file xout header \"BIG2\" ;\n");
  EXPECT_EQ(run.rc, 1) << run.out;
  EXPECT_NE(run.out.find(" The elements of this set have not been specified."), std::string::npos) << run.out;
}

// An intertemporal range is held to the limit of an element list, and the
// statement is shown with the error.
TEST_F(ExtraStatementsRun, IntertemporalRangeBeyondTheLimitIsRefused) {
  const std::string stmt = "xset (intertemporal) HUGE size 100000000 (p[0] - p[99999999]) ;";
  const CommandRun run = run_with("huge", stmt + "\n");
  EXPECT_EQ(run.rc, 1) << run.out;
  EXPECT_NE(run.out.find(" Element range too long: a set may have at most 1000000 elements."), std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("p[0] - p[99999999]"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("E-Errors found in \"extra\" statements on Command file"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find(" Set 'HUGE'"), std::string::npos) << run.out;

}

}  // namespace
}  // namespace novek::driver_test
