// Damaged files that a run reads back, changed where a value stays in
// range (a row number to another valid row, a value to another finite
// value): the pivot work file as the run reads it back within a Gragg
// simulation (a preloaded library changes the bytes of its reads), and the
// Equations, BCV and LU files one run saved and a later run reuses. Each is
// refused with a " %% " message naming the file, never used for results;
// files without their digest array, as earlier versions wrote them, are
// still read and give the results of the files they came from.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "common/framedrecords.h"
#include "common/runtext.h"
#include "simulation/simfiles.h"

namespace novek::simtest {
namespace {

using Bytes = std::vector<unsigned char>;

using Record = testing::FramedRecord;
using testing::refusal;
const auto records = testing::framed_records;
const auto holds = testing::holds_text;
size_t find_record(const Bytes& b, const std::vector<Record>& rs, const std::string& text, size_t from = 0) {
  for (size_t k = from; k < rs.size(); ++k)
    if (holds(b, rs[k], text)) return k;
  ADD_FAILURE() << "no record '" << text << "'";
  return rs.size();
}
int32_t int_at(const Bytes& b, size_t at) {
  int32_t v = 0;
  std::memcpy(&v, &b[at], 4);
  return v;
}
float real_at(const Bytes& b, size_t at) {
  float v = 0;
  std::memcpy(&v, &b[at], 4);
  return v;
}
int32_t bits(float x) {
  int32_t v = 0;
  std::memcpy(&v, &x, 4);
  return v;
}

// A change of four bytes: the offset in the file and the integer put there;
// or, with END, the file seen as cut off at that offset.
struct Change {
  size_t at = 0;
  int32_t value = 0;
  size_t end = 0;
};

// The offset of value I of the A-th array of 1-D data records after record
// TAG (arrays counted from 0; tag records between them are passed by): the
// values of a record follow its key and three counts.
size_t value_offset(const Bytes& b, const std::vector<Record>& rs, size_t tag, int a, int32_t i) {
  size_t k = tag + 1;
  for (int seen = 0; k < rs.size(); ++k) {
    if (rs[k].length == 4) continue;  // a tag
    if (seen == a) break;
    // Pass the array: its first record tells how many records it has (a
    // short record of four blanks and one or two numbers counts as one).
    const int32_t nrec = rs[k].length < 16 ? 1 : int_at(b, rs[k].at + 4);
    k += static_cast<size_t>(std::max(nrec, 1)) - 1;
    ++seen;
  }
  EXPECT_LT(k, rs.size()) << "array " << a;
  if (k >= rs.size()) return 0;
  const int32_t per = int_at(b, rs[k].at + 12);  // values in the first record
  while (i >= per && per > 0 && k + 1 < rs.size()) {
    i -= per;
    ++k;
  }
  return rs[k].at + 16 + 4 * static_cast<size_t>(i);
}

// An integer changed to the next different one of its array from position
// I on: still a value the array holds, so in range.
Change to_next_value(const Bytes& b, const std::vector<Record>& rs, size_t tag, int a, int32_t i) {
  const size_t at = value_offset(b, rs, tag, a, i);
  for (int32_t j = i + 1; j < i + 100 && at > 0; ++j) {
    const int32_t v = int_at(b, value_offset(b, rs, tag, a, j));
    if (v != int_at(b, at)) return {at, v};
  }
  ADD_FAILURE() << "no other value after " << i;
  return {at, int_at(b, at)};
}
// A real value changed to another finite value.
Change other_real(const Bytes& b, size_t at) {
  const float x = real_at(b, at);
  return {at, bits(std::isfinite(x) && x != 0.0f ? x * 1.25f : 0.5f)};
}

struct Outcome {
  CommandRun run;
  SolutionFile results;
};

// Runs Command file C as NAME (its Solution file NAME.sl4) with the shell
// words ENV in front of the program.
Outcome run_as(const Example& ex, const std::string& name, CommandFile c, const std::string& env) {
  c.set("solution file", "solution file = " + name + " ;");
  c.set("updated file BASEDATA", "updated file BASEDATA = " + name + "-basedata.upd ;");
  testing::put_text(ex.file(name + ".cmf"), c.text());
  Outcome r;
  r.run = testing::run_in(ex.dir().path(), env + " " + NOVEK_EXE + " -cmf " + name + ".cmf");
  std::string why;
  if (r.run.rc == 0) {
    EXPECT_TRUE(read_solution(ex.file(name + ".sl4"), r.results, why)) << name << ": " << why;
  }
  return r;
}

// The words that run the program with the preloaded library changing the
// reads of the pivot work file (CHANGE), or only copying it to COPY.
std::string shim(const Change* change, const std::string& copy) {
  std::string env = std::string("LD_PRELOAD='") + NOVEK_READ_SHIM +
                    "' ASAN_OPTIONS=\"${ASAN_OPTIONS}:verify_asan_link_order=0\" NOVEK_SHIM_NAME=.pwk";
  if (!copy.empty()) env += " NOVEK_SHIM_COPY='" + copy + "'";
  if (change != nullptr && change->end > 0) {
    env += " NOVEK_SHIM_END=" + std::to_string(change->end);
  } else if (change != nullptr) {
    env += " NOVEK_SHIM_AT=" + std::to_string(change->at) + " NOVEK_SHIM_INT=" + std::to_string(change->value);
  }
  return env;
}

bool same_bits(const std::vector<float>& a, const std::vector<float>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
}

// A damaged file must stop the run with the " %% " message naming it and
// the error; a run that went on must have given the clean run's results
// bit for bit. Nothing the sanitizers report either way.
void expect_refused(const Outcome& r, const Outcome& clean, const std::string& kind, const std::string& file,
                    const std::string& what) {
  EXPECT_EQ(r.run.out.find("Sanitizer"), std::string::npos) << what << "\n" << r.run.out;
  EXPECT_EQ(r.run.out.find("runtime error"), std::string::npos) << what << "\n" << r.run.out;
  if (r.run.rc == 0) {
    EXPECT_TRUE(same_bits(r.results.cumulative, clean.results.cumulative)) << what << ": exit 0 with other results";
    ADD_FAILURE() << what << ": not refused";
    return;
  }
  EXPECT_EQ(r.run.rc, 1) << what;
  EXPECT_NE(r.run.out.find("%% The " + kind), std::string::npos) << what << "\n" << r.run.out;
  EXPECT_NE(r.run.out.find(file), std::string::npos) << what << ": the file is not named\n" << r.run.out;
  EXPECT_NE(r.run.out.find("(E-Damaged " + kind + ")"), std::string::npos) << what << "\n" << r.run.out;
}


// A run refused a file: exit code 1, nothing from the sanitizers, and the
// lines of the refusal name FILE.
void expect_named(const CommandRun& r, const std::string& file, const std::string& what) {
  EXPECT_EQ(r.rc, 1) << what << "\n" << r.out;
  EXPECT_EQ(r.out.find("Sanitizer"), std::string::npos) << what << "\n" << r.out;
  EXPECT_EQ(r.out.find("runtime error"), std::string::npos) << what << "\n" << r.out;
  EXPECT_NE(refusal(r.out).find(file + "'"), std::string::npos) << what << ": the file is not named\n" << r.out;
}

Bytes cut_at(const Bytes& b, size_t at) { return Bytes(b.begin(), b.begin() + static_cast<std::ptrdiff_t>(at)); }

class DamagedFiles : public SimulationTest {};

// Gragg 2-4-6 with automatic accuracy, with either sparse LU family: the
// pivot work file holds the first step's structure, pivots and factor
// values, and the later steps read them back to reuse the pivots. One
// clean run shows the file as it is read (and the results); then each case
// changes four bytes of every read of it, or has every read see it cut off
// at a place (refused, with the file named).
TEST_F(DamagedFiles, PivotWorkFileChangedAsItIsReadBackIsRefused) {
  Example ex(3, 5);
  std::string why;
  ASSERT_TRUE(ex.generate(why)) << why;
  const CommandFile gragg(testing::file_text(ex.file("gragg.cmf")));
  struct Case {
    const char* what;
    bool ma28;
    std::function<Change(const Bytes&, const std::vector<Record>&)> change;
    bool cut = false;  // cut off or its framing damaged: refused where it shows
  };
  // The first digest record from record K on.
  auto digest_from = [](const Bytes& b, const std::vector<Record>& rs, size_t k) {
    while (k < rs.size() && !(rs[k].length == 12 && std::memcmp(&b[rs[k].at], "XXDG", 4) == 0)) ++k;
    EXPECT_LT(k, rs.size()) << "no digest record";
    return std::min(k, rs.size() - 1);
  };
  auto cut_off = [](size_t end) {
    Change c;
    c.end = end;
    return c;
  };
  const std::vector<Case> cases = {
      {"a row of the stored structure changed to another row", false,
       [](const Bytes& b, const auto& rs) { return to_next_value(b, rs, find_record(b, rs, "LH1 "), 0, 10); }},
      {"a column pointer of the stored structure moved within range", false,
       [](const Bytes& b, const auto& rs) { return to_next_value(b, rs, find_record(b, rs, "LH1 "), 1, 5); }},
      {"a row index of the MA48 factors changed to another one", false,
       [](const Bytes& b, const auto& rs) { return to_next_value(b, rs, find_record(b, rs, "PIV1"), 0, 100); }},
      {"an entry of the MA48 KEEP array changed to another one", false,
       [](const Bytes& b, const auto& rs) { return to_next_value(b, rs, find_record(b, rs, "PIV1"), 2, 3); }},
      {"a factor value changed to another finite value", false,
       [](const Bytes& b, const auto& rs) {
         return other_real(b, value_offset(b, rs, find_record(b, rs, "PIV1"), 3, 50));
       }},
      {"the digest of the pivot block changed", false,
       [&](const Bytes& b, const auto& rs) {
         // The digest record (the header and the two words) after PIV1.
         const size_t d = digest_from(b, rs, find_record(b, rs, "PIV1"));
         return Change{rs[d].at + 4, int_at(b, rs[d].at + 4) + 1};
       }},
      {"the file cut where the first step's pivots begin", false,
       [&](const Bytes& b, const auto& rs) { return cut_off(rs[find_record(b, rs, "PIV1")].start); }, true},
      {"the file cut inside a record of the MA48 factors", false,
       [&](const Bytes& b, const auto& rs) {
         const Record& f = rs[find_record(b, rs, "MA48") + 2];
         return cut_off(f.at + f.length / 2);
       },
       true},
      {"the framing of the structure's digest record damaged", false,
       [&](const Bytes& b, const auto& rs) {
         const size_t d = digest_from(b, rs, 0);
         return Change{rs[d].start, int_at(b, rs[d].start) ^ 0x40};
       },
       true},
      {"a column index of the MA28 factors changed to another one", true,
       [](const Bytes& b, const auto& rs) { return to_next_value(b, rs, find_record(b, rs, "PIV1"), 1, 100); }},
  };
  for (const bool ma28 : {false, true}) {
    CommandFile c = gragg;
    if (ma28) c.set("M28", "M28 = yes ;");
    const std::string family = ma28 ? "ma28" : "ma48";
    const std::string copy = ex.file(family + "-seen.pwk");
    const Outcome clean = run_as(ex, family + "-clean", c, shim(nullptr, copy));
    ASSERT_EQ(clean.run.rc, 0) << clean.run.out;
    ASSERT_FALSE(clean.results.cumulative.empty());
    const Bytes seen = testing::file_bytes(copy);
    const auto rs = records(seen);
    ASSERT_GT(rs.size(), 5u) << family;
    int k = 0;
    for (const Case& cs : cases) {
      if (cs.ma28 != ma28) continue;
      const Change ch = cs.change(seen, rs);
      if (ch.end == 0) {
        ASSERT_NE(int_at(seen, ch.at), ch.value) << cs.what;
      }
      const std::string name = family + "-damaged" + std::to_string(++k);
      const Outcome r = run_as(ex, name, c, shim(&ch, ""));
      if (cs.cut) {
        expect_named(r.run, name + ".pwk", cs.what);
      } else {
        expect_refused(r, clean, "pivot work file", name + ".pwk", cs.what);
      }
    }
  }
}

// Johansen runs of the example: the first saves its Equations, BCV and LU
// files; the later ones take the closure, the equations, the coefficient
// values and the factors from them, which alone gives the first run's
// results bit for bit.
class SavedFilesDamaged : public SimulationTest {
 protected:
  void SetUp() override {
    SimulationTest::SetUp();
    std::string why;
    ASSERT_TRUE(ex.generate(why)) << why;
    CommandFile c1 = ex.johansen();
    c1.drop("subtotal");
    c1.set("equations file", "equations file = saved ;").set("BCV file", "BCV file = saved ;");
    c1.set("save LU file", "save LU file saved ;");
    first = run_as(ex, "first", c1, "");
    ASSERT_EQ(first.run.rc, 0) << first.run.out;
    ASSERT_FALSE(first.results.cumulative.empty());
    reuse = ex.johansen();
    reuse.drop("subtotal").drop("endogenous").drop("rest");
    reuse.set("use equations file", "use equations file saved ;").set("use bcv file", "use bcv file saved ;");
    reuse.set("use lu file", "use lu file saved ;");
  }
  Example ex{3, 5};
  Outcome first;
  CommandFile reuse{""};
};

TEST_F(SavedFilesDamaged, EachFileEndsWithItsDigestArray) {
  for (const char* f : {"saved.eq4", "saved.bcv", "saved.lu4"}) {
    const Bytes b = testing::file_bytes(ex.file(f));
    const auto rs = records(b);
    ASSERT_GE(rs.size(), 3u) << f;
    // The header "XXDG" then its data: one keyed 1-D record of the two
    // words (files of headers and arrays) or, on the Header Array BCV file,
    // the array's second record and one 2-D data record; nothing after.
    const bool ha = std::string(f) == "saved.bcv";
    const size_t h = rs.size() - (ha ? 3 : 2);
    EXPECT_TRUE(holds(b, rs[h], "XXDG")) << f;
    const Record& last = rs.back();
    EXPECT_EQ(last.length, ha ? 40u : 24u) << f;
    EXPECT_EQ(int_at(b, last.at + 8), 2) << f << ": two words";
  }
}

TEST_F(SavedFilesDamaged, FilesWithoutTheirDigestAreReadAsBefore) {
  // As an earlier version wrote them: the digest array cut off.
  for (const char* f : {"saved.eq4", "saved.bcv", "saved.lu4"}) {
    Bytes b = testing::file_bytes(ex.file(f));
    const auto rs = records(b);
    const size_t h = find_record(b, rs, "XXDG");
    ASSERT_LT(h, rs.size()) << f;
    b.resize(rs[h].start);
    testing::put_bytes(ex.file(f), b);
  }
  const Outcome older = run_as(ex, "older", reuse, "");
  ASSERT_EQ(older.run.rc, 0) << older.run.out;
  EXPECT_TRUE(same_bits(older.results.cumulative, first.results.cumulative))
      << "results other than those of the run that saved the files";
}

TEST_F(SavedFilesDamaged, ValueChangedWithinRangeIsRefusedWithTheFileNamed) {
  struct Case {
    const char* what;
    const char* file;
    const char* kind;
    std::function<Change(const Bytes&, const std::vector<Record>&)> change;
  };
  // The last value of the first real coefficient array of a BCV file (its
  // header the coefficient's number, its type "RE" or "RL") with more than
  // one value.
  auto bcv_value = [](const Bytes& b, const std::vector<Record>& rs) {
    for (size_t k = 0; k + 2 < rs.size(); ++k) {
      if (rs[k].length != 4 || b[rs[k].at + 3] < '0' || b[rs[k].at + 3] > '9') continue;
      if (std::memcmp(&b[rs[k + 1].at + 4], "RE", 2) != 0 && std::memcmp(&b[rs[k + 1].at + 4], "RL", 2) != 0)
        continue;
      size_t e = k + 2;
      while (e + 1 < rs.size() && rs[e + 1].length != 4) ++e;
      if (rs[e].length < 24) continue;
      return other_real(b, rs[e].at + rs[e].length - 4);
    }
    ADD_FAILURE() << "no real coefficient";
    return Change{};
  };
  const std::vector<Case> cases = {
      {"a row number of the Equations file changed to another row", "saved.eq4", "Equations file",
       [](const Bytes& b, const auto& rs) { return to_next_value(b, rs, find_record(b, rs, "RPOS"), 0, 20); }},
      {"a left-hand-side value of the Equations file changed", "saved.eq4", "Equations file",
       [](const Bytes& b, const auto& rs) {
         return other_real(b, value_offset(b, rs, find_record(b, rs, "NONZ"), 0, 20));
       }},
      {"a coefficient value of the BCV file changed", "saved.bcv", "BCV file", bcv_value},
      {"a subset map entry of the BCV file changed to another position", "saved.bcv", "BCV file",
       [](const Bytes& b, const auto& rs) {
         // SSMP: header, second record, one 2-D data record (values after
         // the key and seven counts).
         const size_t d = find_record(b, rs, "SSMP") + 2;
         const size_t at = rs[d].at + 32;
         for (size_t j = at + 4; j < rs[d].at + rs[d].length; j += 4)
           if (int_at(b, j) != int_at(b, at)) return Change{at, int_at(b, j)};
         return Change{at, int_at(b, at)};
       }},
      {"a factor value of the LU file changed", "saved.lu4", "LU file",
       [](const Bytes& b, const auto& rs) {
         // After "MA48": the record of L, then the values.
         return other_real(b, value_offset(b, rs, find_record(b, rs, "MA48") + 1, 0, 30));
       }},
      {"the digest of the LU file changed", "saved.lu4", "LU file",
       [](const Bytes& b, const auto& rs) {
         const size_t at = rs.back().at + rs.back().length - 4;
         return Change{at, int_at(b, at) ^ 0x100};
       }},
  };
  for (const Case& cs : cases) {
    const std::string path = ex.file(cs.file);
    const Bytes saved = testing::file_bytes(path);
    const auto rs = records(saved);
    const Change ch = cs.change(saved, rs);
    ASSERT_NE(int_at(saved, ch.at), ch.value) << cs.what;
    Bytes damaged = saved;
    std::memcpy(&damaged[ch.at], &ch.value, 4);
    testing::put_bytes(path, damaged);
    const Outcome r = run_as(ex, "damaged", reuse, "");
    expect_refused(r, first, cs.kind, cs.file, cs.what);
    EXPECT_EQ(testing::file_bytes(path), damaged) << cs.what << ": the input was changed";
    testing::put_bytes(path, saved);
  }
}

// Files cut short, or damaged at their first byte or in the framing of
// their digest record: wherever the damage shows (when the file is opened
// and checked, or only when a reader misses what it needs), the refusal
// names the file. The reused files of the Johansen runs, and a Header Array
// data file.
TEST_F(SavedFilesDamaged, CutOrDamagedFilesAreRefusedWithTheFileNamed) {
  using Damage = std::function<Bytes(const Bytes&, const std::vector<Record>&)>;
  auto after = [](const char* header) {
    return Damage([header](const Bytes& b, const std::vector<Record>& rs) {
      const Record& h = rs[find_record(b, rs, header)];
      return cut_at(b, h.start + h.size);
    });
  };
  auto before = [](const char* header) {
    return Damage([header](const Bytes& b, const std::vector<Record>& rs) {
      return cut_at(b, rs[find_record(b, rs, header)].start);
    });
  };
  const Damage inside = [](const Bytes& b, const std::vector<Record>& rs) {
    const Record& big = *std::max_element(rs.begin(), rs.end(),
                                          [](const Record& x, const Record& y) { return x.length < y.length; });
    return cut_at(b, big.at + big.length / 2);
  };
  const Damage escaped_mark = [](const Bytes& b, const std::vector<Record>&) {
    Bytes d = b;
    d[0] = 0xFC;  // the mark of escaped records
    return d;
  };
  const Damage digest_framing = [](const Bytes& b, const std::vector<Record>& rs) {
    Bytes d = b;
    d[rs[find_record(b, rs, "XXDG")].start] ^= 0x40;
    return d;
  };
  struct Case {
    const char* file;
    const char* what;
    Damage damage;
    bool reuse;  // a file of the reuse run, else of a run from the data
  };
  const std::vector<Case> cases = {
      {"saved.eq4", "cut after a header record", after("NONZ"), true},
      {"saved.eq4", "cut between two arrays", before("NROW"), true},
      {"saved.eq4", "cut inside a record", inside, true},
      {"saved.eq4", "first byte damaged", escaped_mark, true},
      {"saved.eq4", "digest record framing damaged", digest_framing, true},
      {"saved.lu4", "cut after a header record", after("MA48"), true},
      {"saved.lu4", "cut between two arrays", before("UVAL"), true},
      {"saved.lu4", "cut inside a record", inside, true},
      {"saved.lu4", "first byte damaged", escaped_mark, true},
      {"saved.lu4", "digest record framing damaged", digest_framing, true},
      {"saved.bcv", "cut after a header record", after("SSMP"), true},
      {"saved.bcv", "cut between two arrays", before("E001"), true},
      {"saved.bcv", "cut inside a record", inside, true},
      {"saved.bcv", "first byte damaged", escaped_mark, true},
      {"saved.bcv", "digest record framing damaged", digest_framing, true},
      {"basedata.har", "cut between two arrays", before("C013"), false},
      {"basedata.har", "cut inside a record", inside, false},
      {"basedata.har", "first byte damaged", escaped_mark, false},
  };
  CommandFile data = ex.johansen();
  data.drop("subtotal");
  for (const Case& cs : cases) {
    const std::string what = std::string(cs.file) + ": " + cs.what;
    const std::string path = ex.file(cs.file);
    const Bytes whole = testing::file_bytes(path);
    const auto rs = records(whole);
    const Bytes damaged = cs.damage(whole, rs);
    ASSERT_NE(damaged, whole) << what;
    testing::put_bytes(path, damaged);
    const Outcome r = run_as(ex, "damaged", cs.reuse ? reuse : data, "");
    expect_named(r.run, path, what);
    testing::put_bytes(path, whole);
  }
}

}  // namespace
}  // namespace novek::simtest
