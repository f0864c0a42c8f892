// SET statements: sizes, element names and the element-name rules; SUBSET
// statements and their maps.
#include "common/runtext.h"
#include "files/headerarray/haarrays.h"
#include "modeltables/records.h"
#include "modeltables/sets.h"
#include "mttest.h"
#include "storage/model.h"

namespace novek::mttest {
namespace {

using fixture::SetRecord;

class SetTest : public ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    fixture::prepare_tables(fixture::tiny_model(), T);
    KMRUN.PRELIM = true;
    std::string e;
    ALLEL("p", 1, e);
    ALLICM("p", 3, e);
    ALLSSM("p", 1, e);
    Rxinc5& m = RXINC5;
    m.NUMST = 0;
    for (int32_t s = 1; s <= m.MMNST; ++s) m.ELAD(s) = 0;
    if (rf.RDUN != 0) host::close_unit(rf.RDUN, true);
    rf = ReadFile{};
    WQUNIT("new", rf.RDUN, e);
  }
  // Set s with the given names, placed after the sets in STEL.
  void def(int32_t s, const std::vector<std::string>& names, int32_t stist = 0) {
    Rxinc5& m = RXINC5;
    int32_t n = static_cast<int32_t>(names.size());
    m.SZUB(s) = m.SSZ(s) = n;
    m.STIST(s) = stist;
    m.ELAD(s) = KMRUN.NSTEL + 1;
    m.STNM(s) = fixture::pad("S" + std::to_string(s), 12);
    std::string e;
    if (KMRUN.NSTEL + n > RXINC3.MMEL) KMINCP(KMRUN.NSTEL + n, RXINC3.MMEL, "MMEL", e);
    for (int32_t k = 0; k < n; ++k) RXINC3.STEL(KMRUN.NSTEL + 1 + k) = fixture::pad(names[static_cast<size_t>(k)], 12);
    KMRUN.NSTEL += n;
    m.NUMST = std::max(m.NUMST, s);
  }
  // A new set s declared with bound b (no names yet).
  void declare(int32_t s, int32_t bound) {
    RXINC5.SZUB(s) = bound;
    RXINC5.ELAD(s) = 0;
    RXINC5.NUMST = std::max(RXINC5.NUMST, s);
  }
  std::vector<std::string> names(int32_t s) const {
    std::vector<std::string> r;
    for (int32_t k = 1; k <= RXINC5.SSZ(s); ++k) r.push_back(trim(RXINC3.STEL(RXINC5.ELAD(s) + k - 1)));
    return r;
  }
  // Runs one extra-statement SET record.
  std::string run(const SetRecord& r, bool sertab = true, bool fstpas = false) {
    std::string path = file("set" + std::to_string(++nfiles) + ".rec");
    int32_t u = fixture::open_binary(path, true);
    fixture::write_record(u, r);
    close(u);
    u = fixture::open_binary(path, false);
    Capture cap;
    std::string e;
    int32_t setno = 0;
    KMST("rx", u, setno, rf, fstpas, sertab, e);
    out = cap.text();
    close(u);
    return e;
  }
  // A Header Array file of logical file 1 holding names at header "NAMS".
  void names_file(const std::vector<std::string>& nm, int32_t len = 12) {
    std::string path = file("names" + std::to_string(++nfiles) + ".har");
    int32_t u = fixture::open_binary(path, true);
    std::vector<std::string> s;
    for (const auto& x : nm) s.push_back(fixture::pad(x, static_cast<size_t>(len)));
    if (s.empty()) s.push_back(fixture::pad("", static_cast<size_t>(len)));
    std::string e, echo;
    WQEHA(echo, e);
    WQSEHA("off", e);
    PUTCV(u, "NAMS", s, static_cast<int32_t>(s.size()), 1, static_cast<int32_t>(nm.size()), len, "names", e);
    WQSEHA(echo, e);
    ASSERT_EQ(e, "");
    close(u);
    RXINC5.AFN(1, 1, RXINC5.MMNFL) = fixture::pad(path, 128);
    host::close_unit(rf.RDUN, true);
    rf.LFNORD = 0;
  }
  SetRecord from_file(int32_t s, int32_t bound, char szst) {
    SetRecord r;
    r.n1 = s;
    r.name = "FILESET";
    r.bound = bound;
    r.szst = szst;
    r.elst = 'r';
    r.file = 1;
    r.header = "NAMS";
    declare(s, bound);
    return r;
  }
  ReadFile rf;
  std::string out;
  int nfiles = 0;
};

TEST_F(SetTest, SetOperationsTakeNamesFromEarlierSets) {
  struct Case {
    char iscomp, elst;
    std::vector<std::string> a, b, want;
  };
  const std::vector<Case> cases = {
      {'u', 'U', {"a", "b"}, {"B", "c"}, {"a", "b", "c"}},
      {'i', 'I', {"a", "b"}, {"B", "c"}, {"b"}},
      {'c', 'C', {"a", "b", "c"}, {"B"}, {"a", "c"}},
  };
  for (const auto& c : cases) {
    SetUp();
    def(1, c.a);
    def(2, c.b);
    declare(3, 3);
    SetRecord r;
    r.n1 = 3;
    r.name = "NEW";
    r.bound = 3;
    r.iscomp = c.iscomp;
    r.elst = c.elst;
    r.first = 1;
    r.second = 2;
    ASSERT_EQ(run(r), "") << out;
    EXPECT_EQ(names(3), c.want);
    EXPECT_EQ(RXINC5.STIST(3), 0);
    EXPECT_NE(out.find("Set 'NEW'"), std::string::npos);
  }
}

TEST_F(SetTest, ComplementLargerThanItsSetIsANegativeSize) {
  def(1, {"a"});
  def(2, {"a", "b"});
  declare(3, 1);
  SetRecord r;
  r.n1 = 3;
  r.name = "NEW";
  r.bound = 1;
  r.iscomp = 'c';
  r.elst = 'C';
  r.first = 1;
  r.second = 2;
  EXPECT_EQ(run(r), "E-Unexpected set size");
  EXPECT_NE(out.find("Error in specifying size of set 'NEW'."), std::string::npos) << out;
}

TEST_F(SetTest, IntertemporalNamesFromStemAndRange) {
  struct Case {
    std::string stem;
    int32_t start, end, add;
    const char* status;
    std::vector<std::string> first_last;
    int32_t stist;
  };
  const std::vector<Case> cases = {
      {"t", 0, 2, 0, "", {"t[0]", "t[2]"}, 0},
      {"t", 0, 2, 2, "", {"t[2]", "t[4]"}, 2},
      {"abcdef", 1, 9999, 0, "", {"abcdef[1]", "abcdef[9999]"}, 1},
      {"abcdef", 1, 10000, 0, "", {"abcdef1", "abcdef10000"}, 1},
      {"abcdef", 1, 1000000, 0, "E-ISTEM too long", {}, 0},
      {"abcdef", 999990, 999999, 0, "E-Intertemporal element names not distinct", {}, 0},
  };
  for (const auto& c : cases) {
    SetUp();
    declare(1, 0);
    SetRecord r;
    r.n1 = 1;
    r.name = "TIME";
    r.type = 'i';
    r.szst = 'c';
    r.elst = 'i';
    r.stem = c.stem;
    r.start = c.start;
    r.end = c.end;
    if (c.add != 0) {
      r.iscn = 55;
      r.iecn = 55;
      RXINC4.ICMEM(2) = RXINC4.ICMEM(3) = c.add;
    }
    EXPECT_EQ(run(r), c.status) << c.stem << c.end;
    if (c.first_last.empty()) continue;
    auto n = names(1);
    EXPECT_EQ(n.front(), c.first_last[0]);
    EXPECT_EQ(n.back(), c.first_last[1]);
    EXPECT_EQ(RXINC5.STIST(1), c.stist);
  }
}

TEST_F(SetTest, SizesFromCoefficientsAndTheExecutorEntry) {
  // SSST copies the integer coefficient into ICMEM(1) first.
  NOVEK.CIS[55] = 4;
  declare(1, 2);
  // The model's set table: the record's set by its name and kind.
  RXINC5.STNM(1) = fixture::pad("BYCOEF", 12);
  RXINC5.STTP(1) = 'n';
  SetRecord r;
  r.n1 = 1;
  r.name = "BYCOEF";
  r.bound = 2;
  r.szst = 'c';
  r.elst = 'x';
  r.szcn = 55;
  int32_t u = fixture::open_binary(file("km.rec"), true);
  fixture::write_marker(u, "st");
  fixture::write_record(u, r);
  fixture::write_marker(u, "ss");
  fixture::write_record(u, r);
  close(u);
  u = fixture::open_binary(file("km.rec"), false);
  std::string e;
  int32_t setno = 1;
  Capture cap;
  SSST("km", u, setno, rf, false, true, e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(RXINC5.SSZ(1), 4);
  // The next statement carries a wrong marker.
  SSST("km", u, setno, rf, false, true, e);
  EXPECT_EQ(e, "E-Expected ST");
}

TEST_F(SetTest, ConditionSetsTurnMarksIntoAMap) {
  def(1, {"a", "b", "c", "d"});
  declare(2, 4);
  Rxinc5& m = RXINC5;
  m.NUMSS = 1;
  m.SSLTSN(1) = 2;
  m.SSMPST(1) = 1;
  std::string e;
  KMINCP(4, RXINC6.DSSMP, "DSSMP", e);
  for (int32_t k = 1; k <= 4; ++k) RXINC6.SSMP(k) = (k == 2 || k == 4) ? 1 : 0;
  SetRecord r;
  r.n1 = 2;
  r.name = "COND";
  r.bound = 4;
  r.elst = 'F';
  r.first = 1;
  r.second = 1;
  r.setcnd = 1;
  ASSERT_EQ(run(r), "") << out;
  EXPECT_EQ(names(2), (std::vector<std::string>{"b", "d"}));
  EXPECT_EQ(RXINC6.SSMP.v, (std::vector<int32_t>{2, 4, 0, 0}));
  EXPECT_EQ(KMRUN.NSSMP, 2);
  // No element satisfies the condition: size 0, a map of zeros.
  for (int32_t k = 1; k <= 4; ++k) RXINC6.SSMP(k) = 0;
  ASSERT_EQ(run(r), "");
  EXPECT_EQ(m.SSZ(2), 0);
  EXPECT_EQ(RXINC6.SSMP.v, (std::vector<int32_t>{0, 0, 0, 0}));
}

TEST_F(SetTest, PlacementMovesLaterSetsUp) {
  def(1, {"a"});
  def(3, {"x", "y"});
  declare(2, 2);
  SetRecord r;
  r.n1 = 2;
  r.name = "UNION";
  r.bound = 2;
  r.iscomp = 'u';
  r.elst = 'U';
  r.first = 1;
  r.second = 3;
  ASSERT_EQ(run(r), "") << out;
  EXPECT_EQ(RXINC5.ELAD(2), 2);
  EXPECT_EQ(RXINC5.ELAD(3), 5);
  EXPECT_EQ(names(2), (std::vector<std::string>{"a", "x", "y"}));
  EXPECT_EQ(names(3), (std::vector<std::string>{"x", "y"}));
  EXPECT_EQ(KMRUN.NSTEL, 6);
  // A later step reads the record and changes nothing.
  KMRUN.PRELIM = false;
  RXINC5.SSZ(2) = 99;
  ASSERT_EQ(run(r), "");
  EXPECT_EQ(RXINC5.SSZ(2), 99);
  EXPECT_EQ(out, "");
}

TEST_F(SetTest, ElementNamesFromAFileAndTheirRules) {
  struct Case {
    std::vector<std::string> names;
    char szst;
    int32_t bound;
    bool sertab;
    const char* status;
    const char* message;
  };
  const std::vector<Case> cases = {
      {{"c1", "c2"}, 'e', 5, true, "", ""},
      {{}, 'e', 5, true, "", ""},
      {{"ab", "AB"}, 'e', 2, true, "E-Duplicate names", "Element numbers 1 and 2 are the same 'ab' (ignoring case)."},
      {{"1abc"}, 'e', 1, true, "E-Illegal element name (KELVO style)",
       "Element number 1 \"1abc\" does not begin with a letter."},
      {{"1abc"}, 'e', 1, false, "", ""},
      {{"a-b"}, 'e', 1, true, "E-Illegal element name (KELVO style)", "contains character \"-\"."},
      {{"a-b"}, 'e', 1, false, "", ""},
      {{" ab"}, 'e', 1, false, "E-Space inside element name", "has a space in its name."},
      {{"a b"}, 'e', 1, true, "E-Space inside element name", "has a space in its name."},
      {{""}, 'e', 1, true, "E-One name blank", "Element name number 1 is all blanks."},
      {{"a", "b", "c", "d", "e", "f", "g", "h", "i"}, 'f', 10, true, "E-Unexpected number of names",
       "At header 'NAMS' expected 10 names but found 9."},
  };
  for (const auto& c : cases) {
    SetUp();
    names_file(c.names);
    EXPECT_EQ(run(from_file(1, c.bound, c.szst), c.sertab), c.status) << out;
    EXPECT_NE(out.find(c.message), std::string::npos) << out;
    if (*c.status == 0) {
      EXPECT_EQ(RXINC5.SSZ(1), static_cast<int32_t>(c.names.size()));
    }
  }
  // Names stored shorter than 12 characters are blank-padded.
  SetUp();
  names_file({"ab", "cd"}, 4);
  ASSERT_EQ(run(from_file(1, 2, 'e')), "");
  EXPECT_EQ(RXINC3.STEL(1), fixture::pad("ab", 12));
}

class SubsetTest : public SetTest {
 protected:
  std::string run_subset(const fixture::SubsetRecord& r, int32_t ss) {
    int32_t u = fixture::open_binary(file("ss" + std::to_string(++nfiles) + ".rec"), true);
    fixture::write_marker(u, "ss");
    fixture::write_record(u, r);
    close(u);
    u = fixture::open_binary(file("ss" + std::to_string(nfiles) + ".rec"), false);
    Capture cap;
    std::string e;
    reserve_subset_map(ss, e);
    if (e.empty()) KMNISS("km", u, ss, rf, e);
    out = cap.text();
    close(u);
    return e;
  }
  void subset(int32_t ss, int32_t s, int32_t b) {
    Rxinc5& m = RXINC5;
    m.NUMSS = std::max(m.NUMSS, ss);
    m.SSLTSN(ss) = s;
    m.SSBGSN(ss) = b;
    m.SSMPST(ss) = 0;
  }
  // Writes VALUES (ROWS by COLS) at header MAPS of a file of their own,
  // which subset 1's map is read from at HEADER.
  void map_file(const std::vector<int32_t>& values, int32_t rows, int32_t cols, const char* header) {
    std::string path = file("map" + std::to_string(++nfiles) + ".har");
    int32_t u = fixture::open_binary(path, true);
    std::string e, echo;
    WQEHA(echo, e);
    WQSEHA("off", e);
    PUTIV(u, "MAPS", std::span<const int32_t>(values), static_cast<int32_t>(values.size()), 1, rows, cols, "map", e);
    WQSEHA(echo, e);
    close(u);
    RXINC5.AFN(1, 1, RXINC5.MMNFL) = fixture::pad(path, 128);
    RXINC5.SSENFN(1) = 1;
    RXINC5.SSENHD(1) = header;
  }
  std::vector<int32_t> map(int32_t ss, int32_t n) const {
    std::vector<int32_t> r;
    for (int32_t k = 0; k < n; ++k) r.push_back(RXINC6.SSMP(RXINC5.SSMPST(ss) + k));
    return r;
  }
};

TEST_F(SubsetTest, MapsByNames) {
  def(1, {"a", "b", "c"});
  def(2, {"b", "A"});
  subset(1, 2, 1);
  fixture::SubsetRecord r{1, 2, 1, 'e', 0, "    ", "S2", "S1"};
  ASSERT_EQ(run_subset(r, 1), "") << out;
  EXPECT_EQ(map(1, 2), (std::vector<int32_t>{2, 1}));
  EXPECT_NE(out.find("'S2' as a subset of 'S1'"), std::string::npos);
  def(3, {"b", "z"});
  subset(2, 3, 1);
  r = {2, 3, 1, 'e', 0, "    ", "S3", "S1"};
  EXPECT_EQ(run_subset(r, 2), "E-Subset declaration not satisfied");
  EXPECT_NE(out.find("element 'z' of set 'S3' is not"), std::string::npos) << out;
  EXPECT_NE(out.find("an element of set 'S1'."), std::string::npos) << out;
  // An empty small set reserves one entry.
  def(4, {});
  subset(3, 4, 1);
  int32_t before = KMRUN.NSSMP;
  r = {3, 4, 1, 'e', 0, "    ", "S4", "S1"};
  ASSERT_EQ(run_subset(r, 3), "");
  EXPECT_EQ(RXINC5.SSMPST(3), before + 1);
  EXPECT_GE(RXINC6.DSSMP, before + 1);
}

TEST_F(SubsetTest, MapsReadFromAHeader) {
  struct Case {
    std::vector<int32_t> values;
    int32_t rows, cols;
    const char* status;
    const char* message;
  };
  const std::vector<Case> cases = {
      {{3, 1}, 2, 1, "", ""},
      {{3, 3}, 2, 1, "E-Values not distinct", "found two equal to 3."},
      {{0, 1}, 2, 1, "E-Value out of range", "but one is equal to 0."},
      {{1, 2, 3, 1}, 2, 2, "E-Matrix found when vector expected", "found a matrix of size 2 by 2."},
      {{1, 2, 3}, 3, 1, "E-Size mismatch", "expected 2 integers but found 3."},
  };
  for (const auto& c : cases) {
    SetUp();
    def(1, {"a", "b", "c"});
    def(2, {"x", "y"});
    subset(1, 2, 1);
    map_file(c.values, c.rows, c.cols, "MAPS");
    fixture::SubsetRecord r{1, 2, 1, 'n', 1, "MAPS", "S2", "S1"};
    EXPECT_EQ(run_subset(r, 1), c.status) << out;
    EXPECT_NE(out.find(c.message), std::string::npos) << out;
    if (*c.status == 0) {
      EXPECT_EQ(map(1, 2), (std::vector<int32_t>{3, 1}));
    }
  }
}

// A subset record's header and set names are those of the model's tables
// whatever their letter case: the map is read from the header, found by
// the file's search that ignores case. Another header or name is a
// disagreement of the two files, both named with their entries.
TEST_F(SubsetTest, HeaderAndNamesInAnotherLetterCaseAreTheModels) {
  struct Case {
    const char* table_header;
    fixture::SubsetRecord record;
    const char* status;
    const char* message;
  };
  const std::vector<Case> cases = {
      {"maps", {1, 2, 1, 'n', 1, "Maps", "s2", "S1"}, "", ""},
      {"MAPS", {1, 2, 1, 'n', 1, "MAPX", "S2", "S1"}, "E-Unexpected N1",
       "disagree: the record of subset 1 of the Statement file reads its map at header 'MAPX', where entry 1 of "
       "the Table file's table 'SSEH' holds 'MAPS'."},
      {"MAPS", {1, 2, 1, 'n', 1, "MAPS", "S2", "T1"}, "E-Unexpected N1",
       "disagree: the record of subset 1 of the Statement file names its set 1 'T1', where entry 1 of the Table "
       "file's table 'STNM' holds 'S1'."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.record.header);
    SetUp();
    def(1, {"a", "b", "c"});
    def(2, {"x", "y"});
    subset(1, 2, 1);
    map_file({3, 1}, 2, 1, c.table_header);
    EXPECT_EQ(run_subset(c.record, 1), c.status) << out;
    if (*c.status == 0) {
      EXPECT_EQ(map(1, 2), (std::vector<int32_t>{3, 1}));
    } else {
      EXPECT_NE(novek::testing::unwrapped(out).find(c.message), std::string::npos) << out;
    }
  }
}

TEST_F(SubsetTest, ComplementMapsFollowTheChain) {
  // A = (a b c d e), R = (b d) as subset 1 of A; the new set (a c e) is
  // subset 2 of A.
  def(1, {"a", "b", "c", "d", "e"});
  def(2, {"b", "d"});
  def(3, {"a", "c", "e"});
  subset(1, 2, 1);
  subset(2, 3, 1);
  std::string e;
  reserve_subset_map(1, e);
  RXINC6.SSMP(RXINC5.SSMPST(1)) = 2;
  RXINC6.SSMP(RXINC5.SSMPST(1) + 1) = 4;
  reserve_subset_map(2, e);
  ASSERT_EQ(e, "");
  for (int32_t size : {3, 2}) {
    RXINC5.SSZ(3) = size;
    int32_t u = fixture::open_binary(file("c" + std::to_string(size) + ".rec"), true);
    fixture::write_record(u, fixture::ComplementRecord{1, 2, {1}, "NEW", "A"});
    close(u);
    u = fixture::open_binary(file("c" + std::to_string(size) + ".rec"), false);
    Capture cap;
    e.clear();
    KMSSC("rx", u, 2, 3, e);
    out = cap.text();
    close(u);
    if (size == 3) {
      ASSERT_EQ(e, "") << out;
      EXPECT_EQ(map(2, 3), (std::vector<int32_t>{1, 3, 5}));
    } else {
      EXPECT_EQ(e, "E--TYPE: 1  POSITION: 100");
    }
  }
}

TEST_F(SubsetTest, IntertemporalOffsets) {
  struct Case {
    int32_t small_stist, small_size;
    const char* status;
    const char* message;
    int32_t offset;
  };
  const std::vector<Case> cases = {
      {2, 8, "", "", 2},
      {2, 9, "E-Not a subset", "The last element of 'S2' is not in 'S1'.", 0},
      {-1, 3, "E-Not a subset", "The first element of 'S2' is not in 'S1'.", 0},
  };
  for (const auto& c : cases) {
    SetUp();
    def(1, std::vector<std::string>(10, "x"), 0);
    def(2, std::vector<std::string>(static_cast<size_t>(c.small_size), "y"), c.small_stist);
    subset(1, 2, 1);
    int32_t u = fixture::open_binary(file("it" + std::to_string(++nfiles) + ".rec"), true);
    fixture::write_record(u, fixture::IntertemporalSubsetRecord{1, 2, 1, 'i', "SMALL", "BIG"});
    close(u);
    u = fixture::open_binary(file("it" + std::to_string(nfiles) + ".rec"), false);
    Capture cap;
    std::string e;
    KMISS("rx", u, 1, e);
    out = cap.text();
    EXPECT_EQ(e, c.status);
    EXPECT_NE(out.find(c.message), std::string::npos) << out;
    if (*c.status == 0) {
      EXPECT_EQ(RXINC5.SSIOS(1), c.offset);
    }
  }
}

// A later step (or the start-up walk of a run from a BCV file) reads each
// SUBSET statement of the Statement file by its kind, as the subset table
// gives it: an intertemporal subset's record of 41 bytes, a complement's
// of its chain, an ordinary one's of 49 bytes, one after the other.
TEST_F(SubsetTest, LaterStepsReadEachSubsetRecordByItsKind) {
  def(1, std::vector<std::string>(4, "t"), 0);
  def(2, std::vector<std::string>(2, "u"), 1);
  def(3, {"a", "b", "c"});
  def(4, {"b"});
  def(5, {"a", "c"});
  RXINC5.STTP(1) = RXINC5.STTP(2) = 'i';
  RXINC5.STELST(5) = 'C';
  subset(1, 2, 1);  // intertemporal
  subset(2, 4, 3);
  subset(3, 5, 3);  // the complement of set 4 in set 3
  subset(4, 4, 3);
  const std::string path = file("later.rec");
  int32_t u = fixture::open_binary(path, true);
  fixture::write_marker(u, "ss");
  fixture::write_record(u, fixture::IntertemporalSubsetRecord{1, 2, 1, 'i', "S2", "S1"});
  fixture::write_marker(u, "ss");
  fixture::write_record(u, fixture::SubsetRecord{2, 4, 3, 'e', 0, "    ", "S4", "S3"});
  fixture::write_marker(u, "ss");
  fixture::write_record(u, fixture::ComplementRecord{3, 4, {2}, "S5", "S3"});
  fixture::write_marker(u, "ss");
  fixture::write_record(u, fixture::SubsetRecord{4, 4, 3, 'e', 0, "    ", "S4", "S3"});
  fixture::write_marker(u, "dn");
  close(u);
  KMRUN.PRELIM = false;
  u = fixture::open_binary(path, false);
  std::string e;
  {
    Capture cap;
    for (int32_t ss = 1; ss <= 4 && e.empty(); ++ss) subset_statement(u, ss, rf, e);
    out = cap.text();
  }
  EXPECT_EQ(e, "") << out;
  EXPECT_EQ(out, "");
  // The next record is the one after the last subset's.
  EXPECT_TRUE(read_marker(u, "dn", "E-Expected DN", "test", e)) << e;
  close(u);
}

TEST_F(SubsetTest, OutsideThePreliminaryStepNoMapChanges) {
  def(1, {"a", "b"});
  def(2, {"b"});
  subset(1, 2, 1);
  std::string e;
  reserve_subset_map(1, e);
  RXINC6.SSMP(RXINC5.SSMPST(1)) = 7;
  KMRUN.PRELIM = false;
  fixture::SubsetRecord r{1, 2, 1, 'e', 0, "    ", "SMALL", "BIG"};
  ASSERT_EQ(run_subset(r, 1), "");
  EXPECT_EQ(RXINC6.SSMP(RXINC5.SSMPST(1)), 7);
  EXPECT_EQ(out, "");
}

}  // namespace
}  // namespace novek::mttest

namespace novek::mttest {
namespace {

TEST_F(SetTest, OperandSetsWhoseNamesLieOutsideTheStoreAreRefused) {
  def(1, {"a", "b"});
  declare(2, 2);
  RXINC5.SSZ(2) = 2;  // a size but no place in STEL
  RXINC5.STNM(2) = fixture::pad("S2", 12);
  declare(3, 2);
  SetRecord r;
  r.n1 = 3;
  r.name = "NEW";
  r.bound = 2;
  r.iscomp = 'u';
  r.elst = 'U';
  r.first = 1;
  r.second = 2;
  // The second set's names were made by no set record: the file is named,
  // without the internal-error banner.
  EXPECT_EQ(run(r), "E-Set without element names");
  EXPECT_NE(out.find("set 'S2'"), std::string::npos) << out;
  EXPECT_NE(out.find(".rec'"), std::string::npos) << out;
  EXPECT_EQ(out.find("internal program error"), std::string::npos) << out;
  r.second = 9;
  EXPECT_EQ(run(r), "E-Auxiliary file value out of range");
}

// The sets of extra statements end labelled by their names exactly when
// they have them: start-up marks every set without listed names as known
// before the set is carried out.
TEST_F(SetTest, ExtraSetsAreKnownExactlyWhenTheyHaveNames) {
  // A set of a fixed size has no names.
  declare(1, 5);
  RXINC5.STELST(1) = 'k';
  SetRecord big;
  big.n1 = 1;
  big.name = "BIG";
  big.bound = 5;
  big.elst = 'u';
  ASSERT_EQ(run(big), "") << out;
  EXPECT_EQ(RXINC5.SSZ(1), 5);
  EXPECT_EQ(RXINC5.ELAD(1), 0);
  EXPECT_EQ(RXINC5.STELST(1), 'u');
  // An intertemporal set gets its names, and with them the letter.
  declare(2, 3);
  RXINC5.STELST(2) = 'i';
  SetRecord t;
  t.n1 = 2;
  t.name = "TIME";
  t.bound = 3;
  t.type = 'i';
  t.elst = 'i';
  t.stem = "t";
  t.end = 2;
  t.iscn = t.iecn = -1;
  ASSERT_EQ(run(t), "") << out;
  EXPECT_EQ(names(2), (std::vector<std::string>{"t[0]", "t[1]", "t[2]"}));
  EXPECT_EQ(RXINC5.STELST(2), 'k');
}

// The complement of sets without names takes its size from theirs and
// has no names; the complement of sets whose names were unknown when it
// was declared, but are known by the time it is carried out (sets of the
// model read at run time), gets the first set's names not in the second.
TEST_F(SetTest, ComplementsOfSetsWithoutNamesOrWithNamesMadeAtRunTime) {
  SetRecord r;
  r.name = "REST";
  r.iscomp = 'c';
  r.elst = 'u';
  // BIG (5, no names) less itself, and less a set of 2 without names.
  declare(1, 5);
  RXINC5.SSZ(1) = 5;
  RXINC5.STELST(1) = 'u';
  declare(2, 2);
  RXINC5.SSZ(2) = 2;
  RXINC5.STELST(2) = 'u';
  const struct {
    int32_t second, size;
  } unnamed[] = {{1, 0}, {2, 3}};
  for (const auto& c : unnamed) {
    declare(3, 5);
    RXINC5.STELST(3) = 'k';
    r.n1 = 3;
    r.bound = 5;
    r.first = 1;
    r.second = c.second;
    ASSERT_EQ(run(r), "") << out;
    EXPECT_EQ(RXINC5.SSZ(3), c.size);
    EXPECT_EQ(RXINC5.ELAD(3), 0);
    EXPECT_EQ(RXINC5.STELST(3), 'u');
  }

  SetUp();
  def(1, {"a", "b", "c"});
  def(2, {"B"});
  RXINC5.STELST(1) = RXINC5.STELST(2) = 'k';
  declare(3, 3);
  r.n1 = 3;
  r.bound = 3;
  r.first = 1;
  r.second = 2;
  ASSERT_EQ(run(r), "") << out;
  EXPECT_EQ(names(3), (std::vector<std::string>{"a", "c"}));
  EXPECT_EQ(RXINC5.STELST(3), 'k');
  // Without names for the second set the complement has none either.
  SetUp();
  def(1, {"a", "b", "c"});
  RXINC5.STELST(1) = 'k';
  declare(2, 1);
  RXINC5.SSZ(2) = 1;
  RXINC5.STELST(2) = 'u';
  declare(3, 3);
  ASSERT_EQ(run(r), "") << out;
  EXPECT_EQ(RXINC5.SSZ(3), 2);
  EXPECT_EQ(RXINC5.ELAD(3), 0);
  EXPECT_EQ(RXINC5.STELST(3), 'u');
}

// An intertemporal set of an extra statement whose ends hang on
// coefficients is held to the limit of an element list when it is carried
// out.
TEST_F(SetTest, ExtraIntertemporalSetBeyondTheLimitIsRefused) {
  declare(1, 10);
  SetRecord r;
  r.n1 = 1;
  r.name = "LONG";
  r.bound = 10;
  r.type = 'i';
  r.szst = 'i';
  r.elst = 'i';
  r.stem = "t";
  r.start = 1;
  r.end = 0;
  r.iscn = 0;
  r.iecn = 55;
  RXINC4.ICMEM(3) = 1000001;
  EXPECT_EQ(run(r), "E-Intertemporal set too large");
  EXPECT_NE(out.find("Intertemporal set 'LONG' would have 1000001 elements,"), std::string::npos) << out;
  EXPECT_NE(out.find("but a set may have at most 1000000 elements."), std::string::npos) << out;
  EXPECT_EQ(RXINC5.ELAD(1), 0);
}

// The bytes that are no letter: the control characters (NUL, the
// tabulator among them), DEL, and every byte of 0x80 and more.
const char kNoLetters[] = {'\0', '\t', '\x1f', '\x7f', '\x80', '\xff'};

// A set record's letters (its kind, size source, element source and set
// operation) of a byte that is no letter are refused naming the file and
// the record; an element source of any printable letter but those that
// make names leaves the names unmade and the set of its fixed size.
TEST_F(SetTest, LettersOfASetRecordArePrintableCharacters) {
  for (const char byte : kNoLetters) {
    for (const char* tag : {"TYPE", "SZST", "ELST", "ISCOMP"}) {
      SetUp();
      declare(1, 3);
      SetRecord r;
      r.n1 = 1;
      r.name = "FIXED";
      r.bound = 3;
      const std::string field = tag;
      (field == "TYPE" ? r.type : field == "SZST" ? r.szst : field == "ELST" ? r.elst : r.iscomp) = byte;
      EXPECT_EQ(run(r), "E-Unexpected " + field) << field << " " << int(static_cast<unsigned char>(byte)) << out;
      EXPECT_NE(out.find("set" + std::to_string(nfiles) + ".rec'"), std::string::npos) << out;
      EXPECT_NE(out.find("the record of set 1 in it holds '"), std::string::npos) << out;
      EXPECT_NE(out.find("' for " + field + ", which is no letter"), std::string::npos) << out;
      EXPECT_EQ(out.find("internal program error"), std::string::npos) << out;
    }
  }
  const std::string makes = "riCUIF";
  for (int c = 0x20; c < 0x7f; ++c) {
    if (makes.find(static_cast<char>(c)) != std::string::npos) continue;
    SetUp();
    declare(1, 3);
    SetRecord r;
    r.n1 = 1;
    r.name = "FIXED";
    r.bound = 3;
    r.elst = static_cast<char>(c);
    ASSERT_EQ(run(r), "") << static_cast<char>(c) << out;
    EXPECT_EQ(RXINC5.SSZ(1), 3) << static_cast<char>(c);
    EXPECT_EQ(RXINC5.ELAD(1), 0) << static_cast<char>(c) << ": names placed";
  }
}

// The kind letter of a subset record: a byte that is no letter is refused
// naming the file and the record; of an intertemporal subset every
// printable letter but "f" takes the offset from the sets' integer ranges.
TEST_F(SubsetTest, KindLettersOfSubsetRecordsArePrintableCharacters) {
  const auto intertemporal = [&](char sstp) {
    SetUp();
    def(1, std::vector<std::string>(10, "x"), 0);
    def(2, std::vector<std::string>(8, "y"), 2);
    subset(1, 2, 1);
    const std::string path = file("it" + std::to_string(++nfiles) + ".rec");
    int32_t u = fixture::open_binary(path, true);
    fixture::write_record(u, fixture::IntertemporalSubsetRecord{1, 2, 1, sstp, "SMALL", "BIG"});
    close(u);
    u = fixture::open_binary(path, false);
    Capture cap;
    std::string e;
    KMISS("rx", u, 1, e);
    out = cap.text();
    close(u);
    return e;
  };
  for (const char byte : kNoLetters) {
    EXPECT_EQ(intertemporal(byte), "E-Unexpected SSTP") << int(static_cast<unsigned char>(byte)) << out;
    EXPECT_NE(out.find("it" + std::to_string(nfiles) + ".rec'"), std::string::npos) << out;
    EXPECT_NE(out.find("the record of subset 1 in it holds '"), std::string::npos) << out;
    EXPECT_EQ(out.find("internal program error"), std::string::npos) << out;

    SetUp();
    def(1, {"a", "b"});
    def(2, {"b"});
    subset(1, 2, 1);
    EXPECT_EQ(run_subset(fixture::SubsetRecord{1, 2, 1, byte, 0, "    ", "S2", "S1"}, 1), "E-Unexpected SSTP");
    EXPECT_NE(out.find(".rec'"), std::string::npos) << out;
    EXPECT_NE(out.find("the record of subset 1 in it holds '"), std::string::npos) << out;
    EXPECT_EQ(out.find("internal program error"), std::string::npos) << out;
  }
  for (int c = 0x20; c < 0x7f; ++c) {
    if (c == 'f') continue;
    ASSERT_EQ(intertemporal(static_cast<char>(c)), "") << static_cast<char>(c) << out;
    EXPECT_EQ(RXINC5.SSIOS(1), 2) << static_cast<char>(c);
  }
  // A printable letter of no kind of the ordinary subset names its record.
  SetUp();
  def(1, {"a", "b"});
  def(2, {"b"});
  subset(1, 2, 1);
  EXPECT_EQ(run_subset(fixture::SubsetRecord{1, 2, 1, 'q', 0, "    ", "S2", "S1"}, 1), "E-Unexpected SSTP");
  EXPECT_NE(out.find("the record of subset 1 in it holds 'q' for SSTP, none of 'e', 'n' and 'f'"), std::string::npos)
      << out;
}

}  // namespace
}  // namespace novek::mttest
