// The Auxiliary files of the program's own translation, as the build
// generated them (driver/translated.h), against the files novek-example
// writes for the bundled example (3 regions, 5 commodities, seed 1):
// record by record and table by table, read back with the program's own
// readers; each record's fields cover it exactly. At other sizes and seeds
// only the fields that follow the sizes of the sets differ.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "common/command.h"
#include "common/framedrecords.h"
#include "common/tempdir.h"
#include "driver/translated.h"
#include "examplegen/generate.h"
#include "examplegen/readtables.h"
#include "files/headerarray/haarrays.h"
#include "files/headerarray/hafile.h"
#include "host/hostfile.h"

namespace novek {
namespace {

namespace tr = driver::translated;
using Bytes = std::vector<unsigned char>;

// The bundled example's files, written once by novek-example.
const testing::TempDir& example_folder() {
  static testing::TempDir dir;
  static bool made = false;
  if (!made) {
    made = true;
    const testing::CommandRun r =
        testing::run_in(dir.path(), std::string(NOVEK_EXAMPLE_EXE) + " --regions 3 --commodities 5 --seed 1 --out .");
    EXPECT_EQ(r.rc, 0) << r.out;
  }
  return dir;
}

std::string field_text(const tr::Record& r, const tr::Field& f) {
  return std::string(reinterpret_cast<const char*>(r.bytes.data()) + f.at, f.length);
}

TEST(TranslatedFiles, StatementFileIsTheExamplesRecordByRecord) {
  const Bytes b = testing::file_bytes(example_folder().file("novek.axs"));
  const std::vector<testing::FramedRecord> rs = testing::framed_records(b);
  ASSERT_FALSE(rs.empty());
  const auto& last = rs.back();
  EXPECT_EQ(last.start + last.size, b.size()) << "the file holds whole records only";
  const auto& records = tr::files().records;
  ASSERT_EQ(records.size(), rs.size());
  for (size_t k = 0; k < rs.size(); ++k) {
    const Bytes want(b.begin() + static_cast<std::ptrdiff_t>(rs[k].at),
                     b.begin() + static_cast<std::ptrdiff_t>(rs[k].at + rs[k].length));
    EXPECT_EQ(Bytes(records[k].bytes.begin(), records[k].bytes.end()), want)
        << "record " << k + 1 << " (" << records[k].kind << ")";
  }
}

// The fields of every record: one after the other from its first byte to
// its last; integers 4 bytes, letters 1; the entries of a list numbered
// 1, 2, ... one after the other, the other fields named once.
TEST(TranslatedFiles, FieldsCoverEachRecordInOrder) {
  for (size_t k = 0; k < tr::files().records.size(); ++k) {
    const tr::Record& r = tr::files().records[k];
    const std::string where = "record " + std::to_string(k + 1) + " (" + r.kind + ")";
    ASSERT_NE(std::string(r.kind), "") << where;
    ASSERT_FALSE(r.fields.empty()) << where;
    EXPECT_EQ(std::string(r.fields[0].name), "key") << where;
    EXPECT_EQ(r.fields[0].length, 4u) << where;
    uint32_t at = 0;
    std::map<std::string, uint32_t> seen;
    for (const tr::Field& f : r.fields) {
      const std::string name = f.name;
      EXPECT_EQ(f.at, at) << where << " field " << name;
      at += f.length;
      if (f.type != tr::FieldType::text) {
        EXPECT_EQ(f.length, f.type == tr::FieldType::integer ? 4u : 1u) << where << " field " << name;
      }
      const uint32_t before = seen.count(name) ? seen[name] : 0;
      if (f.ordinal == 0) {
        EXPECT_EQ(seen.count(name), 0u) << where << " field " << name << " named twice";
      } else {
        EXPECT_EQ(f.ordinal, before + 1) << where << " field " << name;
      }
      seen[name] = f.ordinal == 0 ? 0 : f.ordinal;
    }
    EXPECT_EQ(at, r.bytes.size()) << where;
  }
}

// What some records hold where a reader looks: the marker text of a
// marker, the code of a statement's marker, the kind of a statement.
TEST(TranslatedFiles, KindsAgreeWithWhatTheRecordsHold) {
  std::map<std::string, int> count;
  const auto& records = tr::files().records;
  for (size_t k = 0; k < records.size(); ++k) {
    const tr::Record& r = records[k];
    const std::string kind = r.kind;
    ++count[kind];
    if (kind == "marker") {
      ASSERT_EQ(r.fields.size(), 1u);
      EXPECT_EQ(r.bytes.size(), 4u);
    }
    if (kind.size() > 2 && kind.compare(kind.size() - 2, 2, " 1") == 0) {
      // "rd 1", "BUPD wr 1": its code is the statement's kind.
      const std::string code = kind.substr(kind.size() - 4, 2);
      ASSERT_GE(r.fields.size(), 2u) << kind;
      EXPECT_EQ(std::string(r.fields[1].name), "IGTYPE");
      EXPECT_EQ(field_text(r, r.fields[1]), code) << "record " << k + 1;
      ASSERT_LT(k + 1, records.size());
      EXPECT_EQ(std::string(records[k + 1].kind), kind.substr(0, kind.size() - 2)) << "record " << k + 2;
    }
    if (kind == "st" || kind == "ss" || kind == "cv" || kind == "sf") {
      ASSERT_GT(k, 0u);
      const tr::Record& m = records[k - 1];
      EXPECT_EQ(std::string(m.kind), "statement marker") << "record " << k;
      ASSERT_EQ(m.fields.size(), 2u);
      EXPECT_EQ(field_text(m, m.fields[1]), kind) << "record " << k;
    }
  }
  // The example's counts: 84 READs, 8 WRITEs, 2 DISPLAYs (the head's g7 to
  // g9), 25 sets and 33 subsets (g5, g6).
  EXPECT_EQ(count["rd"], 84);
  EXPECT_EQ(count["wr"], 8);
  EXPECT_EQ(count["wr long name"], 8);
  EXPECT_EQ(count["ds"], 2);
  EXPECT_EQ(count["st"], 25);
  EXPECT_EQ(count["ss"], 33);
  EXPECT_EQ(count["head B1"], 1);
  EXPECT_EQ(count["head F5"], 1);
}

// One array of the Table file as the program's Header Array reader finds
// it.
struct ReadTable {
  int32_t length = 0, rows = 0, cols = 0;
  std::vector<std::string> texts;
  std::vector<int32_t> integers;
};

ReadTable read_table(int32_t unit, const std::string& header) {
  ReadTable t;
  std::string dtype, longname, e;
  int32_t found = 0, d1 = 0, d2 = 0;
  FNDARR(unit, header, dtype, d1, d2, longname, found, e);
  EXPECT_EQ(e, "") << header;
  EXPECT_EQ(found, 1) << header;
  if (dtype == "1C") {
    t.length = d2;
    t.rows = d1;
    t.cols = 1;
    std::vector<std::string> s(static_cast<size_t>(std::max(d1, 1)), std::string(static_cast<size_t>(d2), ' '));
    int32_t n = 0, len = 0;
    GETCVN(unit, header, s, static_cast<int32_t>(s.size()), 1, n, len, longname, e);
    EXPECT_EQ(e, "") << header;
    s.resize(static_cast<size_t>(n));
    t.texts = s;
  } else {
    EXPECT_EQ(dtype, "2I") << header;
    std::vector<int32_t> v(static_cast<size_t>(std::max(d1 * d2, 1)), 0);
    GETIVN(unit, header, v, static_cast<int32_t>(v.size()), 1, t.rows, t.cols, longname, e);
    EXPECT_EQ(e, "") << header;
    v.resize(static_cast<size_t>(t.rows) * static_cast<size_t>(t.cols));
    t.integers = v;
  }
  return t;
}

TEST(TranslatedFiles, TableFileIsTheExamplesTableByTable) {
  testing::begin_quiet_run();
  const int32_t u = testing::open_generated(example_folder(), "novek.axt");
  std::vector<std::string> headers;
  int32_t count = 0;
  std::string e;
  LSTHD2(u, 1, 0, "headers", headers, count, e);
  ASSERT_EQ(e, "");
  headers.assign(static_cast<size_t>(count), "    ");
  LSTHD2(u, 0, count, "headers", headers, count, e);
  ASSERT_EQ(e, "");
  const auto& tables = tr::files().tables;
  ASSERT_EQ(tables.size(), headers.size());
  for (size_t k = 0; k < tables.size(); ++k) {
    const tr::Table& want = tables[k];
    ASSERT_EQ(std::string(want.header), headers[k]) << "table " << k + 1;
    const ReadTable got = read_table(u, headers[k]);
    EXPECT_EQ(want.length, got.length) << headers[k];
    EXPECT_EQ(want.rows, got.rows) << headers[k];
    EXPECT_EQ(want.cols, got.cols) << headers[k];
    EXPECT_EQ(std::vector<std::string>(want.texts.begin(), want.texts.end()), got.texts) << headers[k];
    EXPECT_EQ(std::vector<int32_t>(want.integers.begin(), want.integers.end()), got.integers) << headers[k];
  }
  host::close_unit(u, true);
}

// The example's files at other sizes and seeds, built in process, against
// the translation: the same records of the same kinds and fields, the same
// tables, and the values that differ are those that follow the sizes of the
// sets: the Statement file's subset-map size (b1), its title (F4) and the
// sets' bounds; the Table file's bounds (SZUB) and the extents of the
// coefficients and variables (CSDM, VCDM).
struct OtherSize {
  example::Size size;
  std::set<std::pair<std::string, std::string>> differ;  // (record kind, field) or ("axt", header)
};

void PrintTo(const OtherSize& o, std::ostream* os) {
  *os << o.size.regions << "x" << o.size.commodities << " seed " << o.size.seed;
}

class TranslatedFilesAt : public ::testing::TestWithParam<OtherSize> {};

TEST_P(TranslatedFilesAt, DifferOnlyInTheFieldsOfTheSizes) {
  testing::begin_quiet_run();
  std::string e;
  example::Model m = example::build_model(GetParam().size, e);
  ASSERT_EQ(e, "");
  const example::Simulation sim = example::build_simulation(m, e);
  ASSERT_EQ(e, "");
  const example::AuxiliaryFiles aux = example::auxiliary_files(m, sim);
  std::set<std::pair<std::string, std::string>> differ;
  const auto& records = tr::files().records;
  ASSERT_EQ(aux.statements.records.size(), records.size());
  for (size_t k = 0; k < records.size(); ++k) {
    const example::AxsRecord& got = aux.statements.records[k];
    const tr::Record& want = records[k];
    const std::string where = "record " + std::to_string(k + 1);
    ASSERT_EQ(got.kind, want.kind) << where;
    ASSERT_EQ(got.fields.size(), want.fields.size()) << where;
    for (size_t j = 0; j < got.fields.size(); ++j) {
      const example::AxsField& g = got.fields[j];
      const tr::Field& w = want.fields[j];
      ASSERT_EQ(g.name, w.name) << where;
      ASSERT_EQ(g.at, w.at) << where << " " << g.name;
      ASSERT_EQ(g.length, w.length) << where << " " << g.name;
      ASSERT_EQ(g.type, static_cast<char>(w.type)) << where << " " << g.name;
      ASSERT_EQ(g.ordinal, w.ordinal) << where << " " << g.name;
      if (!std::equal(got.b.begin() + g.at, got.b.begin() + g.at + g.length, want.bytes.begin() + w.at))
        differ.insert({got.kind, g.name});
    }
  }
  const auto& tables = tr::files().tables;
  ASSERT_EQ(aux.tables.size(), tables.size());
  for (size_t k = 0; k < tables.size(); ++k) {
    const example::AxtTable& got = aux.tables[k];
    const tr::Table& want = tables[k];
    ASSERT_EQ(got.header, want.header) << "table " << k + 1;
    ASSERT_EQ(got.length, want.length) << got.header;
    const bool same = got.rows == want.rows && got.cols == want.cols &&
                      got.texts == std::vector<std::string>(want.texts.begin(), want.texts.end()) &&
                      got.integers == std::vector<int32_t>(want.integers.begin(), want.integers.end());
    if (!same) differ.insert({"axt", got.header});
  }
  EXPECT_EQ(differ, GetParam().differ);
}

const std::set<std::pair<std::string, std::string>> kSized = {
    {"head B1", "b1"}, {"head F4", "F4"}, {"st", "BOUND"}, {"axt", "SZUB"}, {"axt", "CSDM"}, {"axt", "VCDM"}};

INSTANTIATE_TEST_SUITE_P(Sizes, TranslatedFilesAt,
                         ::testing::Values(OtherSize{{2, 4, 1}, kSized}, OtherSize{{3, 12, 1}, kSized},
                                           OtherSize{{3, 5, 7}, {}}),
                         [](const ::testing::TestParamInfo<OtherSize>& i) {
                           const example::Size& z = i.param.size;
                           return std::to_string(z.regions) + "x" + std::to_string(z.commodities) + "_seed" +
                                  std::to_string(z.seed);
                         });

}  // namespace
}  // namespace novek
