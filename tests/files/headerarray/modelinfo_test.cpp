// Model information of Equations and Solution files.
#include "files/datarecords.h"
#include "files/headerarray/hafile.h"
#include "files/headerarray/modelinfo.h"
#include "hatest.h"

namespace novek {
namespace {

using hatest::i32_at;
using hatest::is_err;
using hatest::text_at;
using hatest::trim;

// Writes the model information blocks of Equations and Solution files and checks them through raw
// records, keys and the matching readers. Names and labels are brought to fixed widths before
// writing, filled with blanks or cut if too long. Three tests share a small Equations file, with
// or without sets, and the others write just the blocks they need. In the binary files a record of
// four characters comes ahead of the data it names, and the tests find their data by that key.
std::string pad(const std::string& s, size_t n) {
  std::string t = s;
  t.resize(n, ' ');
  return t;
}

class ModelInfo : public hatest::HaTest {
 protected:
  // The sets are optional so that RDNEQ can be tried on both kinds of file; what WREQ4 writes is
  // given the same values in both.
  void write_equations(const std::string& name, bool with_sets) {
    int32_t u = open_binary(name, true);
    std::string e;
    RecordSizes rs;
    if (with_sets) {
      std::vector<std::string> names = {pad("REG", 12), pad("COM", 12)};
      std::vector<int32_t> sizes = {2, 3};
      std::vector<std::string> labels = {pad("regions", 80), pad("commodities", 80)};
      WRSTS(u, 2, 2, names, sizes, labels, rs.ints, rs.chars, e);
      // ub is the room of each set, sizes the elements in use. Set 1 has 4 places for 2 names, so
      // set 2 starts at place 5 and store needs 4 + 3 = 7 places.
      std::vector<int32_t> ub = {4, 3};
      std::vector<std::string> letters = {"k", "k"};
      std::vector<std::string> store = {pad("usa", 12), pad("eu", 12), pad("", 12), pad("", 12),
                                        pad("food", 12), pad("mfg", 12), pad("svc", 12)};
      WRSTEL(u, 2, 2, sizes, ub, letters, 7, store, rs.chars, e);
    }
    std::vector<std::string> vars = {pad("p", 15), pad("qo", 15)};
    std::vector<int32_t> ncomp = {40, 40};
    std::vector<float> nz = {1.0f, -2.0f, 3.0f};
    std::vector<int32_t> rows = {1, 2, 2};
    std::vector<int32_t> cptr = {1, 2, 4};
    // The size test expects RDNEQ to return these counts: 2 variables, 2 rows, 3 values and 3
    // pointers. The 40 components of each variable matter for the limits given to RDVARS.
    WREQ4(u, "NOVEK", 20000, "generated program", 2, 2, vars, ncomp, 2, 3, 3, nz, rows, 3, 3, cptr, rs, e);
    ASSERT_FALSE(is_err(e)) << e;
    close(u);
  }
};

TEST_F(ModelInfo, IdentificationAndSizes) {
  write_equations("m.eq4", true);
  auto r = records("m.eq4");
  // Key records are the four characters alone.
  size_t modl = 0;
  while (modl < r.size() && text_at(r[modl], 0, std::min<size_t>(4, r[modl].size())) != "MODL") ++modl;
  // The loop ends at r.size() if no key matches. The test has to stop then, because r[modl] and
  // r[modl + 1] are read next.
  ASSERT_LT(modl, r.size());
  EXPECT_EQ(r[modl].size(), 4u);
  // Four leading bytes, 8 of model name, 4 of version and 60 of identification make 76.
  ASSERT_EQ(r[modl + 1].size(), 76u);
  EXPECT_EQ(text_at(r[modl + 1], 4, 8), "NOVEK   ");
  EXPECT_EQ(i32_at(r[modl + 1], 12), 20000);
  int32_t u = open_binary("m.eq4", false);
  std::string e, model(8, ' '), ident(60, ' ');
  int32_t version = 0;
  RMODEL(u, model, version, ident, e);
  ASSERT_FALSE(is_err(e)) << e;
  EXPECT_EQ(model, "NOVEK   ");
  EXPECT_EQ(version, 20000);
  EXPECT_EQ(trim(ident), "generated program");
  {
    hatest::Capture c;
    TMODEL(0, model, version, ident, e);
    std::string out = c.text();
    EXPECT_NE(out.find(" THE UNDERLYING MODEL IS 'NOVEK'."), std::string::npos) << out;
    EXPECT_NE(out.find("  VERSION NUMBER IS 20000"), std::string::npos) << out;
  }
  EquationsSizes s;
  RDNEQ(u, s, e);
  ASSERT_FALSE(is_err(e)) << e;
  EXPECT_EQ(s.nvar, 2);
  EXPECT_EQ(s.nrows, 2);
  EXPECT_EQ(s.nnz, 3);
  EXPECT_EQ(s.ncptr, 3);
  EXPECT_EQ(s.have_sets, 1);
  EXPECT_EQ(s.nsets, 2);
  EXPECT_EQ(s.have_elements, 1);
  // The fixture writes no variable information and no subsets, so these flags are 0.
  EXPECT_EQ(s.have_var_info, 0);
  EXPECT_EQ(s.have_subsets, 0);
  // Element names: sets 1 and 2 from their start positions.
  std::vector<int32_t> sizes = {2, 3}, ub = {4, 3}, starts(2, -1);
  std::vector<std::string> letters(2, " "), store(7, pad("", 12));
  int32_t done = 0;
  // Mode "a" packs the names: set 1 takes places 1 and 2, so set 2 starts at 3 and food is in
  // store[2]. Mode "s" below spaces them by ub, so set 2 starts at 4 + 1 = 5 and food is in
  // store[4].
  RDSTE2(u, 2, "MMST", 2, sizes, ub, "a", starts, done, letters, 7, "MMEL", store, e);
  ASSERT_FALSE(is_err(e)) << e;
  EXPECT_EQ(done, 1);
  EXPECT_EQ(starts[1], 3);
  EXPECT_EQ(trim(store[2]), "food");
  RDSTE2(u, 2, "MMST", 2, sizes, ub, "s", starts, done, letters, 7, "MMEL", store, e);
  EXPECT_EQ(starts[1], 5);
  EXPECT_EQ(trim(store[4]), "food");
  close(u);
}

TEST_F(ModelInfo, FileWithoutSetsAndTheLargestVariable) {
  write_equations("n.eq4", false);
  int32_t u = open_binary("n.eq4", false);
  std::string e;
  EquationsSizes s;
  // 99 is a marker: for a file without sets RDNEQ leaves nsets as it was, so a caller has to look
  // at have_sets first.
  s.nsets = 99;
  RDNEQ(u, s, e);
  ASSERT_FALSE(is_err(e)) << e;
  EXPECT_EQ(s.have_sets, 0);
  EXPECT_EQ(s.nsets, 99);
  std::vector<std::string> names(2, pad("", 15));
  std::vector<int32_t> ncomp(2, 0);
  int32_t nvar = 0;
  {
    hatest::Capture c;
    // Both vectors have 40 components, over the limit of 30, and the message has to mention 'qo'.
    RDVARS(u, 2, "MMVAR", 30, "MMAXLE", nvar, names, ncomp, "    ", e);
    std::string out = c.text();
    EXPECT_NE(out.find("Vector 'qo' has length 40."), std::string::npos) << out;
  }
  EXPECT_EQ(trim(e), "E-MMAXLE too small");
  e.clear();
  {
    hatest::Capture c;
    int32_t n = 0;
    // A missing key is reported as an error, not as size 0.
    RHMD1H(u, "NONE", n, e);
    EXPECT_NE(c.text().find("Header is NONE"), std::string::npos);
  }
  EXPECT_EQ(trim(e), "E--TYPE: 5");
  close(u);
}

TEST_F(ModelInfo, ElementKeysAndLevels) {
  int32_t u = open_binary("e.sl4", true);
  std::string e;
  std::vector<int32_t> sizes(12, 1), ub(12, 1);
  std::vector<std::string> letters(12, "u");
  // Only set 12 has the letter k, and only it gets an element array. The key carries the set
  // number in three digits, hence E012 and no E001 to E011.
  letters[11] = "k";
  std::vector<std::string> store(12, pad("x", 12));
  WRSTEL(u, 12, 12, sizes, ub, letters, 12, store, 30000, e);
  std::vector<std::string> ok = {"y", "n"};
  std::vector<float> lins = {0.5f}, before = {1.0f, 2.0f}, after = {1.5f, 2.5f};
  WRLSL4(u, 2, ok, 1, 1, lins, 2, 2, before, after, e);
  ASSERT_FALSE(is_err(e)) << e;
  close(u);
  auto r = records("e.sl4");
  std::vector<std::string> keys;
  // A record of exactly four bytes is taken for a key. This works because the data records are
  // longer, even the one for the single value in lins.
  for (auto& x : r)
    if (x.size() == 4) keys.push_back(text_at(x, 0, 4));
  std::vector<std::string> want = {"ELST", "E012", "LV61", "LVOK", "LINS", "LEVB", "LEVA"};
  EXPECT_EQ(keys, want);
}

TEST_F(ModelInfo, NcVariablesBlock) {
  int32_t u = 0;
  std::string e;
  WQUNIT("new", u, e);
  WQUNIT("w200", u, e);
  host::OpenOptions o;
  o.status = host::OpenStatus::new_file;
  o.form = host::Form::text;
  ASSERT_EQ(host::open_unit(u, file("v.svi"), o), 0);
  std::vector<std::string> names = {pad("a", 15), pad("c", 15), pad("abcdefghijklmno", 15)};
  // Status c keeps the second variable out of the file, yet its two arguments, 7 and 8, must be
  // stepped over so that the third variable gets 1 and 4.
  std::vector<int32_t> nargs = {0, 2, 2}, ncomp = {1, 6, 1200};
  std::vector<std::string> labels = {pad("first", 80), pad("skipped", 80), pad("third label", 80)};
  std::vector<std::string> status = {"e", "c", "x"};
  std::vector<int32_t> args = {7, 8, 1, 4};
  VNCSVI("svi", u, 3, 3, names, nargs, labels, ncomp, status, 4, args, e);
  ASSERT_FALSE(is_err(e)) << e;
  close(u);
  u = open_text("v.svi", false);
  std::vector<std::string> lines;
  std::string line;
  while (host::read_line(u, line) == 0) lines.push_back(line);
  // Title, count, two variables and one argument line. The count covers the variables written, 2,
  // while these keep their input numbers 1 and 3.
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0], "#NCVARIABLES");
  EXPECT_EQ(lines[1], "    2");
  EXPECT_EQ(lines[2], "    1 a                        1     0 efirst");
  EXPECT_EQ(lines[3], "    3 abcdefghijklmno       1200     2 xthird label");
  EXPECT_EQ(lines[4], "    1    4");
  close(u);
}

TEST_F(ModelInfo, EquationAndVariableInformationRoundTrip) {
  int32_t u = open_binary("i.eq4", true);
  std::string e;
  std::vector<std::string> eqn = {pad("E_p", 20), pad("E_q", 20)};
  // The argument counts add up to the length of the list: 1 + 2 = 3 for eqar here, 2 + 0 = 2 for
  // vcar below.
  std::vector<int32_t> eqsz = {2, 6}, eqna = {1, 2}, eqar = {1, 1, 2};
  std::vector<std::string> eqlb = {pad("price", 80), pad("quantity", 80)};
  WREQI(u, 2, eqn, eqsz, eqna, 3, eqar, eqlb, 8000, 30000, e);
  ASSERT_FALSE(is_err(e)) << e;
  std::vector<int32_t> vcna = {2, 0};
  std::vector<int32_t> vcar = {1, 2};
  std::vector<std::string> vclb = {pad("v1", 80), pad("v2", 80)};
  WRVCAL(u, 2, vcna, 2, vcar, vclb, 8000, 30000, e);
  std::vector<std::string> st = {"e", "x"};
  WRVCST(u, 2, st, e);
  WRVCTP(u, 2, st, e);
  std::vector<int32_t> little = {2}, big = {1}, ios = {0}, start = {1}, maps = {1, 3};
  std::vector<std::string> types = {"n", "s"};
  WRSSMP(u, 1, 1, SubsetArrays{little, big, ios, start}, 2, 2, types, 2, 2, maps, 8000, 30000, e);
  ASSERT_FALSE(is_err(e)) << e;
  // Too many arguments for the list.
  {
    hatest::Capture c;
    // The counts still need 3 arguments but the list is declared as 2. The declared size decides,
    // although eqar itself holds 3.
    WREQI(u, 2, eqn, eqsz, eqna, 2, eqar, eqlb, 8000, 30000, e);
  }
  EXPECT_EQ(trim(e), "E--TYPE: 1  POSITION: 110");
  e.clear();
  close(u);
  u = open_binary("i.eq4", false);
  struct Key {
    const char* key;
    int32_t n;
  } keys[] = {{"EQNM", 2}, {"EQSZ", 2}, {"EQNA", 2}, {"EQAR", 3}, {"EQLB", 2}, {"VCNA", 2}, {"VCAR", 2},
              {"VCLB", 2}, {"VCST", 2}, {"VCTP", 2}, {"STTP", 2}, {"SSI1", 1}, {"SSMP", 2}};
  for (const Key& k : keys) {
    // No array has size -1, so a call that leaves n untouched fails the comparison.
    int32_t n = -1;
    RHMD1H(u, k.key, n, e);
    ASSERT_FALSE(is_err(e)) << k.key;
    EXPECT_EQ(n, k.n) << k.key;
  }
  // The four arrays after SSI1, and the equation names.
  POSFIL(u, "SSI1", e);
  // little, big, ios and start follow one another under the single key SSI1, so one POSFIL serves
  // four reads and the order of the expected values is the order of writing.
  for (int32_t want : {2, 1, 0, 1}) {
    std::vector<int32_t> one(1, -1);
    std::string kb = "    ";
    int32_t n = 0;
    R1I1BD(u, 1, "MMSUB", one.data(), 1, n, "    ", kb, e);
    ASSERT_FALSE(is_err(e)) << e;
    EXPECT_EQ(one[0], want);
  }
  POSFIL(u, "EQNM", e);
  std::vector<std::string> names(2, pad("", 20));
  std::string kb = "    ";
  int32_t n = 0;
  R1C1BD(u, 2, "MMEQ", names.data(), 1, n, "    ", kb, e);
  // All 20 characters are compared, so the blanks added to the names have to come back too.
  EXPECT_EQ(names, eqn);
  close(u);
}

TEST_F(ModelInfo, VariableListIsRead) {
  write_equations("v.eq4", false);
  int32_t u = open_binary("v.eq4", false);
  std::string e;
  std::vector<std::string> names(3, pad("", 15));
  std::vector<int32_t> ncomp(3, 0);
  int32_t nvar = 0;
  // The limit of 40 equals the length of the vectors and is accepted, so the bound is inclusive.
  // The arrays have room for 3 variables, and nvar comes back as the 2 in the file.
  RDVARS(u, 3, "MMVAR", 40, "MMAXLE", nvar, names, ncomp, "    ", e);
  ASSERT_FALSE(is_err(e)) << e;
  EXPECT_EQ(nvar, 2);
  EXPECT_EQ(trim(names[1]), "qo");
  EXPECT_EQ(ncomp[0], 40);
  close(u);
}

}  // namespace
}  // namespace novek
