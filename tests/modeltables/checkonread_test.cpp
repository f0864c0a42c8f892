// Check-on-read: the set information of an array on a file against what
// the READ expects, at the levels of the check-on-read code.
#include <string>
#include <vector>

#include "files/headerarray/hatest.h"
#include "files/headerarray/realarrays.h"
#include "modeltables/checkonread.h"
#include "modules/stores.h"
#include "runctl/messages.h"

namespace novek {
namespace {

using hatest::Capture;
using hatest::is_err;

std::string n12(const std::string& s) {
  std::string t = s;
  t.resize(12, ' ');
  return t;
}

// The file's information: arguments (set name, letter, fixed element,
// first element position) and the element names stored with the array.
struct FileArg {
  std::string set;
  std::string letter = "k";
  int32_t elem = 0;
  int32_t elad = 0;
};

SetInfo file_info(const std::vector<FileArg>& args, const std::string& coef = "COEF") {
  SetInfo info;
  info.trailing_check = true;
  info.element_names = true;
  info.acdim = static_cast<int32_t>(args.size());
  info.coefficient_name = n12(coef);
  for (size_t i = 0; i < args.size(); ++i) {
    info.set_names[i] = n12(args[i].set);
    info.letters[i] = args[i].letter;
    info.set_sizes[i] = args[i].elem;
    info.elad[i] = args[i].elad;
  }
  return info;
}

ElementStore store_of(const std::vector<std::string>& v) {
  ElementStore s;
  for (const std::string& x : v) s.stel.push_back(n12(x));
  s.mmel = static_cast<int32_t>(s.stel.size());
  return s;
}

class CheckOnRead : public hatest::HaTest {
 protected:
  // The model's sets: COM (c1, c2), REG (r1, r2, r3), ONE (o1).
  void SetUp() override {
    hatest::HaTest::SetUp();
    saved5 = RXINC5;
    saved3 = RXINC3;
    Rxinc5& m = RXINC5;
    m.NUMST = m.MMNST = 3;
    m.STNM.take(3);
    m.SSZ.take(3);
    m.STELST.take(3);
    m.ELAD.take(3);
    const char* names[] = {"COM", "REG", "ONE"};
    const int32_t sizes[] = {2, 3, 1}, elad[] = {1, 3, 6};
    for (int32_t s = 1; s <= 3; ++s) {
      m.STNM(s) = n12(names[s - 1]);
      m.SSZ(s) = sizes[s - 1];
      m.STELST(s) = 'k';
      m.ELAD(s) = elad[s - 1];
    }
    RXINC3.MMEL = 6;
    RXINC3.STEL.take(6);
    const char* el[] = {"c1", "c2", "r1", "r2", "r3", "o1"};
    for (int32_t k = 1; k <= 6; ++k) RXINC3.STEL(k) = n12(el[k - 1]);
  }
  void TearDown() override {
    RXINC5 = saved5;
    RXINC3 = saved3;
    hatest::HaTest::TearDown();
  }
  // KMCSE with the expected arguments (set numbers, fixed elements).
  std::string check(const std::string& code, const std::vector<int32_t>& sets, const std::vector<int32_t>& elems,
                    const SetInfo& info, const ElementStore& names, int32_t& ok, const std::string& coef = "COEF") {
    ExpectedArgs x;
    x.CSNAME = n12(coef);
    x.NARG = static_cast<int32_t>(sets.size());
    for (size_t i = 0; i < sets.size(); ++i) {
      x.SETS[i] = sets[i];
      x.ELEMS[i] = elems[i];
    }
    std::string e;
    Capture cap;
    KMCSE(code, "ABCD", x, info, names, ok, e);
    text = cap.text();
    return e;
  }
  bool says(const std::string& s) const { return text.find(s) != std::string::npos; }
  Rxinc5 saved5;
  Rxinc3 saved3;
  std::string text;
};

const std::string kFatal = "E:Check-on-read fatal error";
const std::string kWarn = "W-Check-on-read warning";

TEST_F(CheckOnRead, ElementOrderDifferenceFatalOrWarned) {
  // REG on the file in another order.
  SetInfo info = file_info({{"COM", "k", 0, 1}, {"REG", "k", 0, 3}});
  ElementStore names = store_of({"c1", "c2", "r1", "r3", "r2"});
  int32_t ok = 1;
  EXPECT_EQ(check("wfnn", {1, 2}, {0, 0}, info, names, ok), kFatal);
  EXPECT_EQ(ok, 0);
  EXPECT_TRUE(says("%% Element number 2 in set at argument 2 on file\n   is 'r3' but expected 'r2'.")) << text;
  EXPECT_TRUE(says("(Set is 'REG'.)")) << text;
  EXPECT_TRUE(says("(Element information mismatch reading from header 'ABCD')")) << text;

  int32_t before = 0, after = 0;
  WQWRN("hm", before);
  EXPECT_EQ(check("wwnn", {1, 2}, {0, 0}, info, names, ok), kWarn);
  WQWRN("hm", after);
  EXPECT_EQ(ok, 0);
  EXPECT_EQ(after, before + 1);
  EXPECT_FALSE(says("Element number")) << text;
  EXPECT_TRUE(says("(%%WARNING. Element info mismatch reading from header 'ABCD')")) << text;

  // Elements not checked: no mismatch at all.
  EXPECT_EQ(check("fnnn", {1, 2}, {0, 0}, info, names, ok), "");
  EXPECT_EQ(ok, 1);
  EXPECT_EQ(text, "");
}

TEST_F(CheckOnRead, MatchingInformationPasses) {
  // Set names compared ignoring case; nothing checked under "nnnn".
  SetInfo info = file_info({{"com", "k", 0, 1}, {"Reg", "k", 0, 3}}, "other");
  ElementStore names = store_of({"C1", "c2", "r1", "R2", "r3"});
  int32_t ok = 0;
  EXPECT_EQ(check("ffnn", {1, 2}, {0, 0}, info, names, ok), "");
  EXPECT_EQ(ok, 1);
  EXPECT_EQ(check("nnnn", {2, 1}, {0, 0}, info, names, ok), "");
  EXPECT_EQ(text, "");
  // The coefficient name is compared only when letter 3 asks.
  EXPECT_EQ(check("fffn", {1, 2}, {0, 0}, info, names, ok), kFatal);
  EXPECT_TRUE(says("%% Coefficient name on file is 'other' but expected 'COEF'.")) << text;
  EXPECT_TRUE(says("(Coefficient information mismatch reading from header 'ABCD')")) << text;
}

TEST_F(CheckOnRead, ArgumentsLeftOutUnlessExact) {
  // The model's argument over ONE (one element) and a fixed argument are
  // left out of a comparison that is not exact.
  SetInfo info = file_info({{"COM", "k", 0, 1}, {"REG", "k", 0, 3}});
  ElementStore names = store_of({"c1", "c2", "r1", "r2", "r3"});
  int32_t ok = 1;
  EXPECT_EQ(check("fffn", {1, 2, 3}, {0, 0, 0}, info, names, ok), "") << text;
  EXPECT_EQ(check("fffy", {1, 2, 3}, {0, 0, 0}, info, names, ok), kFatal);
  EXPECT_TRUE(says("%% Number of arguments on file is 2, expected 3.")) << text;
  EXPECT_TRUE(says("(Number of arguments information mismatch reading from header 'ABCD')")) << text;
  // Without "y" the count is not checked, whatever letter 1 says.
  EXPECT_EQ(check("fnnn", {2}, {0}, file_info({{"REG", "k", 0, 3}, {"ONE", "k", 0, 6}}),
                  store_of({"", "", "r1", "r2", "r3", "o1"}), ok),
            "");

  // Exact comparison of a fixed argument: the elements themselves.
  SetInfo fixed = file_info({{"COM", "k", 1, 1}, {"REG", "k", 0, 3}});
  EXPECT_EQ(check("ffny", {1, 2}, {2, 0}, fixed, names, ok), kFatal);
  EXPECT_TRUE(says("%% Element at argument 1 on file is 'c1' but\n   expected 'c2'.")) << text;
  EXPECT_EQ(check("ffny", {1, 2}, {1, 0}, fixed, names, ok), "") << text;
}

TEST_F(CheckOnRead, SetsOnTheFileThatTheModelLacksOrOrdersOtherwise) {
  SetInfo info = file_info({{"XYZ", "k", 0, 1}, {"REG", "k", 0, 3}});
  ElementStore names = store_of({"x1", "x2", "r1", "r2", "r3"});
  int32_t ok = 1;
  EXPECT_EQ(check("fnnn", {2}, {0}, info, names, ok), kFatal);
  EXPECT_TRUE(says("%% Unexpected set 'XYZ' on the file.")) << text;
  EXPECT_TRUE(says("(Set information mismatch reading from header 'ABCD')")) << text;
  // At a warning level the set is dropped and the rest compared.
  EXPECT_EQ(check("wnnn", {2}, {0}, info, names, ok), "") << text;
  EXPECT_EQ(ok, 1);
  // Sets in another order.
  SetInfo swapped = file_info({{"REG", "k", 0, 3}, {"COM", "k", 0, 1}});
  EXPECT_EQ(check("fnnn", {1, 2}, {0, 0}, swapped, names, ok), kFatal);
  EXPECT_TRUE(says("%% Set at argument 1 on file is 'REG' but expected 'COM'.")) << text;
  // Element positions a damaged file names beyond its list are no element.
  SetInfo far = file_info({{"COM", "k", 0, 90}, {"REG", "k", 0, 3}});
  EXPECT_EQ(check("ffnn", {1, 2}, {0, 0}, far, names, ok), kFatal);
  EXPECT_TRUE(says("Element number 1 in set at argument 1")) << text;
}

TEST_F(CheckOnRead, ReadersCheckTheArrayTheyRead) {
  // An RE array over COM x REG with REG's names in another order.
  ElementStore wstore = store_of({"c1", "c2", "r1", "r3", "r2"});
  SetInfo w = file_info({{"COM", "k", 0, 1}, {"REG", "k", 0, 3}});
  Ext7 n{2, 3, 1, 1, 1, 1, 1}, one{1, 1, 1, 1, 1, 1, 1};
  std::vector<float> v = {1, 2, 3, 4, 5, 6};
  int32_t u = open_binary("re.har", true);
  std::string e;
  PUT7RE(u, "ABCD", v, n, one, n, true, w, wstore, "flows", 8000, false, e);
  ASSERT_FALSE(is_err(e)) << e;
  close(u);
  ExpectedArgs x;
  x.CSNAME = n12("COEF");
  x.NARG = 2;
  x.SETS = {1, 2, 0, 0, 0, 0, 0};
  for (const char* code : {"nnnn", "wwnn", "wfnn"}) {
    u = open_binary("re.har", false);
    ElementStore names = store_of(std::vector<std::string>(20, ""));
    std::vector<float> b(6, 0.0f);
    std::string ln;
    e.clear();
    Capture cap;
    KMGR7C(u, "ABCD", b, n, one, n, false, ln, WorkArray{}, code, x, names, e);
    close(u);
    EXPECT_EQ(b, v) << code;  // read in every case
    const std::string want = std::string(code) == "nnnn" ? "" : std::string(code) == "wwnn" ? kWarn : kFatal;
    EXPECT_EQ(e, want) << code;
    if (std::string(code) == "wfnn") {
      EXPECT_NE(cap.text().find("KMGR7C"), std::string::npos) << cap.text();
    }
  }
  // The one- or two-dimensional reader.
  u = open_binary("re.har", false);
  ElementStore names = store_of(std::vector<std::string>(20, ""));
  std::vector<float> b(6, 0.0f);
  Ext7 sizes = n;
  std::string ln;
  e.clear();
  {
    Capture cap;
    KMGTRV(u, "ABCD", b, 6, "DWORK", 1, sizes, 2, ln, false, "wfnn", x, names, e);
  }
  close(u);
  EXPECT_EQ(e, kFatal);
  EXPECT_EQ(b, v);
}

}  // namespace
}  // namespace novek
