// The example generator: its command line, the determinism of its files,
// and the Auxiliary files read back by the program's own readers, with the
// model's structural facts checked against values written down here.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "cmdfile/auxfiles.h"
#include "common/capture.h"
#include "common/command.h"
#include "common/hostunits.h"
#include "examplegen/readtables.h"
#include "common/runstart.h"
#include "common/runtext.h"
#include "common/tempdir.h"
#include "examplegen/model.h"
#include "examplegen/values.h"
#include "files/headerarray/haarrays.h"
#include "files/headerarray/hafile.h"
#include "files/units.h"
#include "generated/formulas/arguments.h"
#include "generated/formulas/group.h"
#include "generated/formulas/layout.h"
#include "host/hostfile.h"
#include "modeltables/axtable.h"
#include "modeltables/records.h"
#include "modeltables/tables.h"
#include "modules/stores.h"
#include "modules/workarrays.h"
#include "runctl/text.h"
#include "storage/shapes.h"

namespace novek {
namespace {

using testing::TempDir;
using testing::file_bytes;

using GenRun = testing::CommandRun;

GenRun generator(const std::string& args) { return testing::run_command(std::string(NOVEK_EXAMPLE_EXE) + " " + args); }

TEST(ExampleGenerator, SameCommandWritesIdenticalFiles) {
  TempDir a, b;
  ASSERT_EQ(generator("--regions 4 --commodities 6 --seed 7 --out " + a.path()).rc, 0);
  ASSERT_EQ(generator("--seed 7 --commodities 6 --regions 4 --out " + b.path()).rc, 0);
  for (const char* f : {"novek.axs", "novek.axt", "basedata.har", "baseparm.har", "basesets.har", "novek.cmf"}) {
    const auto x = file_bytes(a.file(f)), y = file_bytes(b.file(f));
    EXPECT_FALSE(x.empty()) << f;
    EXPECT_EQ(x, y) << f;
  }
  // Another size gives another Table file.
  TempDir c;
  ASSERT_EQ(generator("--regions 5 --commodities 6 --seed 7 --out " + c.path()).rc, 0);
  EXPECT_NE(file_bytes(a.file("novek.axt")), file_bytes(c.file("novek.axt")));
  // Another seed gives other data for the same model.
  TempDir d;
  ASSERT_EQ(generator("--regions 4 --commodities 6 --seed 8 --out " + d.path()).rc, 0);
  EXPECT_EQ(file_bytes(a.file("novek.axt")), file_bytes(d.file("novek.axt")));
  EXPECT_NE(file_bytes(a.file("basedata.har")), file_bytes(d.file("basedata.har")));
}

TEST(ExampleGenerator, BadCommandLinesAreRefusedAndWriteNothing) {
  const char* cases[] = {
      "--regions 3 --commodities 5",                 // no --out
      "--regions 1 --commodities 5 --out",           // value missing
      "--regions 1 --commodities 5 --out D",         // too few regions
      "--regions 141 --commodities 5 --out D",       // too many regions
      "--regions 3 --commodities 3 --out D",         // too few commodities
      "--regions 3x --commodities 5 --out D",        // not a number
      "--regions 3 --regions 4 --out D",             // given twice
      "--sectors 3 --out D",                         // unknown option
      "--seed -1 --out D",                           // negative seed
      "--replace --replace --out D",                 // given twice
  };
  for (const char* c : cases) {
    TempDir t;
    std::string args = c;
    const auto at = args.find(" D");
    if (at != std::string::npos && at + 2 == args.size()) args.replace(at + 1, 1, t.file("out"));
    const GenRun r = generator(args);
    EXPECT_EQ(r.rc, 1) << c;
    EXPECT_NE(r.out.find(" %% "), std::string::npos) << c << "\n" << r.out;
    EXPECT_FALSE(std::filesystem::exists(t.file("out"))) << c;
  }
}

// A folder that holds one of the example's files, or anything under its
// name (a dangling link too), is refused before anything is written: a
// user's edits are never written over. Other files do not stand in the way,
// and --replace writes the example's files again.
TEST(ExampleGenerator, AFolderHoldingTheExamplesFilesIsRefusedUnlessReplaced) {
  TempDir fresh;
  ASSERT_EQ(generator("--regions 3 --commodities 5 --out " + fresh.path()).rc, 0);
  const std::string edited = "! my own experiment\nshock afreg = uniform 4 ;\n";
  const char* written[] = {"novek.axt", "novek.axs", "basedata.har", "baseparm.har", "basesets.har",
                           "novek.cmf", "johansen.cmf", "euler.cmf", "gragg.cmf"};
  const struct {
    const char* name;
    const char* stands;  // the name the case puts in the folder first
    bool link;           // a link that points at nothing, not a file
  } cases[] = {{"an edited Command file", "gragg.cmf", false},
               {"a data file", "basedata.har", false},
               {"a dangling link", "novek.axs", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    testing::put_text(dir.file("notes.txt"), "mine\n");
    if (c.link)
      ASSERT_EQ(::symlink("nowhere", dir.file(c.stands).c_str()), 0);
    else
      testing::put_text(dir.file(c.stands), edited);
    const GenRun r = generator("--regions 3 --commodities 5 --out " + dir.path());
    EXPECT_EQ(r.rc, 1) << r.out;
    EXPECT_NE(r.out.find(" %% The folder '" + dir.path() + "' already holds '" + c.stands + "':"), std::string::npos)
        << r.out;
    for (const char* f : written) {
      if (std::string(f) != c.stands) {
        EXPECT_FALSE(std::filesystem::exists(dir.file(f))) << f;
      }
    }
    if (!c.link) {
      EXPECT_EQ(testing::file_text(dir.file(c.stands)), edited);
    }
    EXPECT_EQ(testing::file_text(dir.file("notes.txt")), "mine\n");
  }
  // Beside other files, and again with --replace over an edit.
  TempDir own;
  testing::put_text(own.file("notes.txt"), "mine\n");
  ASSERT_EQ(generator("--regions 3 --commodities 5 --out " + own.path()).rc, 0);
  testing::put_text(own.file("gragg.cmf"), edited);
  ASSERT_EQ(generator("--regions 3 --commodities 5 --out " + own.path() + " --replace").rc, 0);
  for (const char* f : written) EXPECT_EQ(file_bytes(own.file(f)), file_bytes(fresh.file(f))) << f;
  EXPECT_EQ(testing::file_text(own.file("notes.txt")), "mine\n");
}

// The tables as the program reads them at start-up, from a generated
// folder.
class ReadBack : public ::testing::TestWithParam<std::pair<int, int>> {
 protected:
  void SetUp() override {
    testing::begin_quiet_run();
    const auto [R, C] = GetParam();
    ASSERT_EQ(generator("--regions " + std::to_string(R) + " --commodities " + std::to_string(C) +
                        " --seed 3 --out " + dir.path())
                  .rc,
              0);
  }
  void TearDown() override { host::close_all_units(); }

  int32_t open(const std::string& name) { return testing::open_generated(dir, name); }

  // Head, consistency check and both Table readers, as the run's start-up
  // calls them.
  void read_all() { testing::read_generated_tables(dir, axs, H, T); }

  TempDir dir;
  // The set-element work file is a temporary of the current directory.
  testing::InDir here{dir.path()};
  int32_t axs = 0;
  AuxStatementHead H;
  ModelTables T;
};

TEST_P(ReadBack, HeadAndTablesCarryTheModelsStructure) {
  ASSERT_NO_FATAL_FAILURE(read_all());
  const auto [R, C] = GetParam();
  const Rxinc5& x = RXINC5;
  // Counts: 366 coefficients, 362 variables, 323 equations, 25 sets, 33
  // subsets, 4 assertions; every statement number up to the last formula of
  // the last group (1522 + 2 * 39).
  EXPECT_EQ(H.version, 30);
  EXPECT_EQ(H.g(1), 366);
  EXPECT_EQ(H.g(2), 362);
  EXPECT_EQ(H.g(3), 323);
  EXPECT_EQ(H.g(5), 25);
  EXPECT_EQ(H.g(6), 33);
  EXPECT_EQ(H.g(13), 4);
  // The data statements end at 1600; the entries after them, up to the
  // update phase's writes (1643 on), hold no statement of the data phase.
  ASSERT_GT(x.NUMIG, 1643);
  EXPECT_NE(x.IGTP(1600), "zz");
  for (int32_t i = 1601; i <= x.NUMIG; ++i) {
    EXPECT_EQ(x.IGTP(i), "zz") << i;
    EXPECT_EQ(x.NCSRIG(i), 0) << i;
  }

  // Set sizes: regions, commodities, and the fixed two elements of set 24.
  EXPECT_EQ(x.SZUB(1), R);
  EXPECT_EQ(x.SZUB(2), C);
  EXPECT_EQ(x.SZUB(24), 2);
  EXPECT_EQ(trim_right(x.STNM(10)), "ENDWS_COMM");

  // Subsets whose own set and superset the formulas rely on.
  const int32_t rel[][3] = {{1, 3, 2},   {2, 4, 2},   {3, 2, 7},   {4, 5, 7},   {5, 6, 8},   {6, 2, 8},
                            {7, 8, 9},   {9, 7, 9},   {10, 10, 6}, {11, 11, 6}, {12, 12, 6}, {16, 16, 2},
                            {20, 18, 2}, {21, 19, 16}, {28, 23, 2}, {32, 24, 6}, {33, 25, 6}};
  for (const auto& r : rel) {
    EXPECT_EQ(x.SSLTSN(r[0]), r[1]) << "subset " << r[0];
    EXPECT_EQ(x.SSBGSN(r[0]), r[2]) << "subset " << r[0];
  }

  // Coefficients by number: argument sets and type.
  struct Want {
    int32_t n;
    char type;
    std::vector<int32_t> sets;
  };
  const Want want[] = {{1, 'r', {}}, {2, 'i', {6}}, {4, 'r', {2, 1}}, {13, 'r', {6, 7, 1}}, {75, 'r', {24, 7, 1}}};
  for (const auto& w : want) {
    EXPECT_EQ(T.CSTP[static_cast<size_t>(w.n - 1)], w.type) << w.n;
    ASSERT_EQ(T.CNIN[static_cast<size_t>(w.n - 1)], static_cast<int32_t>(w.sets.size())) << w.n;
    for (size_t k = 0; k < w.sets.size(); ++k) {
      EXPECT_EQ(T.CSTN[static_cast<size_t>(T.CSTNPS[static_cast<size_t>(w.n - 1)] - 1) + k], w.sets[k]) << w.n;
      EXPECT_EQ(T.csdm(w.n, static_cast<int32_t>(k + 1)), x.SZUB(w.sets[k])) << w.n;
    }
  }

  // Statements: the set formula 28, the first formula of the last group
  // (statement 1524 computes coefficient 328) and its last (1600, 366).
  auto first_of = [&](int32_t s) {
    int32_t p = 0;
    for (int32_t k = 1; k < s; ++k) p += x.NCSRIG(k);
    return x.CSRIG(p + 1);
  };
  EXPECT_EQ(x.IGTP(28), "fm");
  EXPECT_EQ(first_of(28), -1);
  EXPECT_EQ(x.IGTP(1524), "fm");
  EXPECT_EQ(first_of(1524), 328);
  EXPECT_EQ(first_of(1600), 366);
  // Statement kinds: 25 SET and 33 SUBSET statements, 94 READ, WRITE and
  // DISPLAY statements, 317 formulas (the set formula among them) and 4
  // assertions, the two default values of zero divisions.
  std::map<std::string, int32_t> kinds;
  for (int32_t k = 1; k <= x.NUMIG; ++k) ++kinds[std::string(x.IGTP(k))];
  EXPECT_EQ(kinds["st"], 25);
  EXPECT_EQ(kinds["ss"], 33);
  EXPECT_EQ(kinds["rd"] + kinds["wr"] + kinds["ds"], 94);
  EXPECT_EQ(kinds["fm"], 321);
  EXPECT_EQ(kinds["zd"], 2);
  EXPECT_EQ(kinds["rd"], T.NUMRD);

  // The coefficient lists of the variables' submatrices: read back whole,
  // each entry a coefficient the program holds values of.
  ASSERT_GT(T.NCSMV, 0);
  int64_t listed = 0;
  for (int32_t v = 1; v <= T.NUMVC; ++v) listed += T.NCSV[static_cast<size_t>(v - 1)];
  EXPECT_EQ(listed, T.NCSMV);
  for (int32_t k = 0; k < T.NCSMV; ++k) {
    const int32_t c = T.CSMV[static_cast<size_t>(k)];
    ASSERT_GE(c, 1);
    ASSERT_LE(c, 366);
    EXPECT_NE(coefficient_shape(c).form, Form::none) << c;
  }

  // The program's own check of the subset table against what its formula
  // routines assume.
  std::string e;
  fm::check_subsets(e);
  EXPECT_EQ(e, "");
}

// The argument lists of the Table file are those of the program's own
// arrays, as the program checks before its preliminary step computes:
// those the generator writes pass; an argument count, a set, a type or a
// variable's set changed (a set of the same size included) is refused
// naming the Table file and the entry.
TEST_P(ReadBack, ArgumentListsAreThoseOfTheProgramsArrays) {
  ASSERT_NO_FATAL_FAILURE(read_all());
  std::string e;
  fm::check_arguments(T, e);
  ASSERT_EQ(e, "");
  // Coefficient 13 over sets 6, 7 and 1, C00075 over set 24 (of two
  // elements, the array's fixed extent) then 7 and 1; variable 1 over the
  // regions (set 1), as is set 3 of the same size.
  const auto csn = [&](int32_t c, int32_t j) { return T.CSTNPS[static_cast<size_t>(c - 1)] - 1 + j; };
  ASSERT_EQ(T.CSTN[static_cast<size_t>(csn(13, 2) - 1)], 7);
  ASSERT_EQ(T.CSTN[static_cast<size_t>(csn(75, 1) - 1)], 24);
  ASSERT_EQ(T.VSTN[0], 1);
  // Another set of two elements than set 24.
  int32_t two = 0;
  for (int32_t s = 1; s <= RXINC5.NUMST && two == 0; ++s)
    if (s != 24 && RXINC5.SZUB(s) == 2) two = s;
  ASSERT_NE(two, 0);
  // Another set of as many elements as the regions where there is one.
  int32_t like = 2;
  for (int32_t s = 2; s <= RXINC5.NUMST; ++s)
    if (RXINC5.SZUB(s) == RXINC5.SZUB(1)) {
      like = s;
      break;
    }
  struct Case {
    const char* what;
    std::function<void(ModelTables&)> damage;
    const char* error;
    std::string text;  // after "is damaged: "
  };
  const Case cases[] = {
      {"a coefficient's set", [&](ModelTables& t) { t.CSTN[static_cast<size_t>(csn(13, 2) - 1)] = 8; },
       "E-Unexpected CSTN",
       "entry " + std::to_string(csn(13, 2)) +
           " of its table 'CSTN' holds '8', where this program's array C00013 takes set 7 at its dimension 2"},
      {"a fixed extent over a set of another size", [&](ModelTables& t) { t.CSTN[static_cast<size_t>(csn(75, 1) - 1)] = 1; },
       "E-Unexpected CSTN",
       "entry " + std::to_string(csn(75, 1)) +
           " of its table 'CSTN' holds '1', where this program's array C00075 takes a set of 2 elements at its "
           "dimension 1"},
      {"a coefficient's argument count", [](ModelTables& t) { t.CNIN[12] = 2; }, "E-Unexpected CNIN",
       "entry 13 of its table 'CNIN' holds '2', where this program's array C00013 has 3 dimensions"},
      {"a coefficient's type", [](ModelTables& t) { t.CSTP[1] = 'r'; }, "E-Unexpected CSTP",
       "entry 2 of its table 'CSTP' holds 'r', where this program's array C00002 holds integers"},
      {"a variable's set (of the same size where there is one)", [&](ModelTables& t) { t.VSTN[0] = like; },
       "E-Unexpected VSTN",
       "entry 1 of its table 'VSTN' holds '" + std::to_string(like) +
           "', where this program's array V00001 takes set 1 at its dimension 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ModelTables damaged = T;
    c.damage(damaged);
    testing::Capture cap;
    e.clear();
    fm::check_arguments(damaged, e);
    EXPECT_EQ(e, c.error);
    EXPECT_NE(testing::unwrapped(cap.text()).find("is damaged: " + c.text + "."), std::string::npos) << cap.text();
  }
  // A fixed extent over another set of as many elements is the same extent.
  ModelTables other = T;
  other.CSTN[static_cast<size_t>(csn(75, 1) - 1)] = two;
  e.clear();
  fm::check_arguments(other, e);
  EXPECT_EQ(e, "");
}

TEST_P(ReadBack, SetElementNamesStandOnTheSetFile) {
  ASSERT_NO_FATAL_FAILURE(read_all());
  const auto [R, C] = GetParam();
  std::string e;
  // No set lists its elements in the model: the set-element work file
  // stays empty.
  int32_t el2 = 0;
  KMRFE(axs, el2, e);
  ASSERT_EQ(e, "");
  KMTEM(el2, e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(KMRUN.NSTEL, 0);
  const Rxinc5& x = RXINC5;
  // Every set but the one its formula makes is read from the header of the
  // set file that its row of the set table names.
  const int32_t sets = open("basesets.har");
  auto names = [&](int32_t s) {
    std::vector<std::string> v(200, std::string(12, ' '));
    int32_t n = 0, len = 0;
    std::string ln, err;
    GETCVN(sets, std::string(x.STELHD(s)), v, 200, 1, n, len, ln, err);
    EXPECT_EQ(err, "") << "set " << s;
    v.resize(static_cast<size_t>(std::max(n, 0)));
    for (auto& t : v) t = std::string(trim_right(t));
    return v;
  };
  // Regions rg001 .., commodities: the energy ones first (C / 2, between 3
  // and 5), then the goods; endowments in their fixed order.
  const int32_t energy = std::min(std::max(C / 2, 3), 5);
  char buf[16];
  const auto reg = names(1), comm = names(2), endw = names(6), natural = names(24);
  ASSERT_EQ(static_cast<int32_t>(reg.size()), R);
  for (int32_t r = 1; r <= R; ++r) {
    std::snprintf(buf, sizeof buf, "rg%03d", r);
    EXPECT_EQ(reg[static_cast<size_t>(r - 1)], buf);
  }
  ASSERT_EQ(static_cast<int32_t>(comm.size()), C);
  EXPECT_EQ(comm[0], "enrg01");
  std::snprintf(buf, sizeof buf, "good%02d", C - energy);
  EXPECT_EQ(comm.back(), buf);
  EXPECT_EQ(static_cast<int32_t>(names(3).size()), energy);
  EXPECT_EQ(endw, (std::vector<std::string>{"land", "unsklab", "sklab", "capital", "natres"}));
  EXPECT_EQ(natural, (std::vector<std::string>{"unsklab", "sklab"}));
  // The firms' energy nests split the energy commodities: electricity (set
  // 17) in the energy composite, coal (set 22) in the non-electricity one,
  // the other fuels (set 23) in the non-coal one; each commodity in exactly
  // one, so that every purchase has one demand equation. The fossil fuels
  // (set 19) are all but electricity.
  std::vector<std::string> nests = names(22);
  for (int32_t s : {23, 17})
    for (const auto& n : names(s)) nests.push_back(n);
  EXPECT_EQ(nests, names(16));
  EXPECT_EQ(names(17), std::vector<std::string>{names(16).back()});
  EXPECT_EQ(names(22), std::vector<std::string>{"enrg01"});
  std::vector<std::string> fossil = names(16);
  fossil.pop_back();
  EXPECT_EQ(names(19), fossil);
  for (int32_t s = 1; s <= x.NUMST; ++s) {
    if (s == 10) continue;
    EXPECT_EQ(static_cast<int32_t>(names(s).size()), x.SZUB(s)) << "set " << s;
    EXPECT_EQ(x.STELFN(s), 3) << "set " << s;
  }
  EXPECT_EQ(x.STELFN(10), 0);
}

// After "BCBC" the records of the data-phase statements stand in the order
// in which the group drivers call their executors: each block of the
// drivers' tables finds the record it reads, with the set or subset number
// it expects, and every READ, WRITE or DISPLAY record names a statement of
// its own kind in the statement table.
TEST_P(ReadBack, DataStatementRecordsFollowTheGroupDriversOrder) {
  ASSERT_NO_FATAL_FAILURE(read_all());
  const Rxinc5& x = RXINC5;
  std::string e;
  POSFIL(axs, "BCBC", e);
  ASSERT_EQ(e, "");
  int32_t sets = 0, subsets = 0, actions = 0, ranges = 0, reads = 0;
  for (int32_t g = 1; g <= 11; ++g)
    for (const auto& b : fm::group_blocks(g)) {
      SCOPED_TRACE("group " + std::to_string(g) + " block n=" + std::to_string(b.n));
      StmtRecord r;
      switch (b.kind) {
        case fm::Kind::set: {
          int32_t setno = 0, szcn = -1, iscn = -1, iecn = -1;
          KMRSTI("km", axs, setno, szcn, iscn, iecn, e);
          ASSERT_EQ(e, "");
          EXPECT_EQ(setno, b.n);
          EXPECT_EQ(szcn + iscn + iecn, 0);
          ASSERT_TRUE(read_marker(axs, "st", "E-Expected ST", "test", e)) << e;
          ASSERT_TRUE(read_stmt_record(axs, r, 74, "test", e)) << e;
          EXPECT_EQ(r.i4_at(20), x.SZUB(b.n));  // the size bound the executor compares
          ++sets;
          break;
        }
        case fm::Kind::subset: {
          ASSERT_TRUE(read_marker(axs, "ss", "E-Expected SS", "test", e)) << e;
          int32_t q = 0, small = 0;
          char c1 = ' ', c2 = ' ';
          KMRSSI(axs, 1, q, c1, small, c2, e);
          ASSERT_EQ(e, "");
          EXPECT_EQ(q, b.n);
          ASSERT_TRUE(read_stmt_record(axs, r, 49, "test", e)) << e;
          EXPECT_EQ(r.i4_at(8), b.t);   // the subset's own set, as the driver holds it
          EXPECT_EQ(r.i4_at(12), x.SSBGSN(b.n));
          EXPECT_EQ(r.text_at(16, 1), "e");
          ++subsets;
          break;
        }
        case fm::Kind::action: {
          std::string kind;
          int32_t csno = 0, updmod = -1;
          char actp = ' ', cstp = ' ', csupd = ' ';
          KMR3TI(axs, kind, csno, actp, updmod, cstp, csupd, e);
          ASSERT_EQ(e, "");
          ASSERT_TRUE(read_stmt_record(axs, r, 10, "test", e)) << e;
          const int32_t ig = r.i4_at(6);
          ASSERT_GE(ig, 1);
          ASSERT_LE(ig, x.NUMIG);
          EXPECT_EQ(x.IGTP(ig), kind);
          EXPECT_EQ(updmod, 0);
          EXPECT_EQ(actp, 's');
          EXPECT_EQ(cstp, T.CSTP[static_cast<size_t>(csno - 1)]);
          ASSERT_TRUE(read_stmt_record(axs, r, 13, "test", e)) << e;
          if (kind == "wr") {
            ASSERT_TRUE(read_stmt_record(axs, r, 4, "test", e)) << e;
          }
          if (kind == "rd") {
            ++reads;
            EXPECT_EQ(T.RDCSNO[static_cast<size_t>(reads - 1)], csno);
          }
          ++actions;
          break;
        }
        case fm::Kind::range_check: {
          ASSERT_TRUE(read_marker(axs, "cv", "E-Unexpected ACTP", "test", e)) << e;
          ASSERT_TRUE(read_stmt_record(axs, r, 35, "test", e)) << e;
          EXPECT_EQ(r.i4_at(27), b.n);
          ++ranges;
          break;
        }
        default: break;
      }
    }
  // 25 SET and 33 SUBSET statements, 94 READ, WRITE and DISPLAY statements
  // and 35 range tests in the drivers; the READs are those the tables count.
  EXPECT_EQ(sets, 25);
  EXPECT_EQ(subsets, 33);
  EXPECT_EQ(actions, 94);
  EXPECT_EQ(ranges, 35);
  EXPECT_EQ(reads, T.NUMRD);
  EXPECT_EQ(reads + x.NUMWR + H.g(9), 94);
}

INSTANTIATE_TEST_SUITE_P(Sizes, ReadBack, ::testing::Values(std::pair{3, 5}, std::pair{12, 9}));

// Every subset's elements lie in its superset, for a range of sizes.
TEST(ExampleModel, SubsetElementsLieInTheirSupersets) {
  for (const auto& [R, C] : {std::pair{2, 4}, std::pair{3, 5}, std::pair{140, 60}}) {
    std::string e;
    const example::Model m = example::build_model({R, C, 1}, e);
    ASSERT_EQ(e, "");
    for (size_t q = 0; q < m.subsets.size(); ++q) {
      const auto& small = m.sets[static_cast<size_t>(m.subsets[q].small - 1)];
      const auto& big = m.sets[static_cast<size_t>(m.subsets[q].big - 1)];
      for (const auto& el : small.elements)
        EXPECT_NE(std::find(big.elements.begin(), big.elements.end(), el), big.elements.end())
            << "subset " << q + 1 << " element " << el << " R=" << R << " C=" << C;
    }
  }
}

// The random streams the data are drawn from are independent: no draw of
// one stream turns up in another (a stream whose start lies a few steps
// along another's cycle repeats its sequence shifted), neighbouring
// streams are uncorrelated, and the two carbon-tax arrays, drawn one after
// the other, share no value.
TEST(ExampleData, RandomStreamsAreIndependent) {
  for (uint32_t seed : {0u, 1u, 2u, 4294967295u}) {
    std::map<double, uint64_t> seen;
    for (uint64_t stream = 1; stream <= 256; ++stream) {
      for (double x : example::random_draws(seed, stream, 64)) {
        ASSERT_GE(x, 0.0);
        ASSERT_LT(x, 1.0);
        const auto [at, fresh] = seen.emplace(x, stream);
        ASSERT_TRUE(fresh) << "seed " << seed << ": a draw of stream " << stream << " is one of stream " << at->second;
      }
    }
    for (uint64_t stream = 1; stream <= 8; ++stream) {
      const size_t n = 4096;
      const auto a = example::random_draws(seed, stream, n), b = example::random_draws(seed, stream + 1, n);
      double sab = 0.0, saa = 0.0, sbb = 0.0;
      for (size_t k = 0; k < n; ++k) {
        sab += (a[k] - 0.5) * (b[k] - 0.5);
        saa += (a[k] - 0.5) * (a[k] - 0.5);
        sbb += (b[k] - 0.5) * (b[k] - 0.5);
      }
      // Independent streams: the correlation's standard deviation is
      // 1/64 here; 0.08 is five of them.
      EXPECT_LT(std::fabs(sab / std::sqrt(saa * sbb)), 0.08) << "seed " << seed << ", streams " << stream;
    }
  }
  for (const auto& [R, C] : {std::pair{3, 5}, std::pair{10, 20}}) {
    std::string e;
    const example::Model m = example::build_model({R, C, 1}, e);
    ASSERT_EQ(e, "");
    const example::Database d = example::base_values(m);
    const auto& d206 = d.real.at(206);
    const auto& d207 = d.real.at(207);
    ASSERT_EQ(d206.size(), static_cast<size_t>(R));
    for (float x : d206)
      for (float y : d207) EXPECT_NE(x, y) << R << " x " << C;
  }
}

// Every producer, the capital goods' among them, buys every endowment and
// every commodity: the endowment demands of the capital-goods producer move
// a flow of the data like any other's.
TEST(ExampleData, EveryProducerBuysEndowmentsAndInputs) {
  for (const auto& [R, C] : {std::pair{3, 5}, std::pair{6, 12}}) {
    std::string e;
    const example::Model m = example::build_model({R, C, 1}, e);
    ASSERT_EQ(e, "");
    const example::Database d = example::base_values(m);
    const size_t r_ = static_cast<size_t>(R), c_ = static_cast<size_t>(C), P = c_ + 1, E = 5;
    const auto& EVFA = d.real.at(13);
    const auto& VDFA = d.real.at(14);
    ASSERT_EQ(EVFA.size(), E * P * r_);
    ASSERT_EQ(VDFA.size(), c_ * P * r_);
    for (size_t r = 0; r < r_; ++r)
      for (size_t j = 0; j < P; ++j) {
        double endowments = 0.0, inputs = 0.0;
        for (size_t k = 0; k < E; ++k) {
          EXPECT_GT(EVFA[k + E * (j + P * r)], 0.0f) << "endowment " << k << " of producer " << j << " in " << r;
          endowments += EVFA[k + E * (j + P * r)];
        }
        for (size_t i = 0; i < c_; ++i) inputs += VDFA[i + c_ * (j + P * r)];
        // Intermediate inputs take 30 to 50 per cent of the costs, their
        // domestic part at most 90 per cent of that; endowments the rest,
        // at least half.
        EXPECT_GT(endowments, inputs) << "producer " << j << " in " << r;
      }
  }
}

}  // namespace
}  // namespace novek
