// Header transfers: the closing of new Header Array files under each
// duplicate-header policy, the copy of one array of every type, and the
// TRANSFER actions by name, unread and unwritten, to new and updated files.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <filesystem>
#include <functional>
#include <tuple>

#include "cmdfile/datafiles.h"
#include "files/headerarray/haarrays.h"
#include "files/headerarray/hafile.h"
#include "files/headerarray/hatest.h"
#include "files/headerarray/realarrays.h"
#include "files/openseq.h"
#include "modeltables/hdtransfer.h"
#include "modeltables/tables.h"
#include "modules/stores.h"
#include "modules/workarrays.h"
#include "support/fixture.h"

namespace novek {
namespace {

using hatest::Capture;
using hatest::trim;
using Records = std::vector<std::vector<unsigned char>>;

// Texts, letters and int32 values as the bytes of one record.
struct Bytes {
  std::vector<unsigned char> b;
  // Each method returns the object, so a record reads left to right in its file order; the text
  // goes in without a length or terminator.
  Bytes& t(const std::string& s) {
    b.insert(b.end(), s.begin(), s.end());
    return *this;
  }
  Bytes& i(int32_t v) {
    // The low byte comes first, whatever the byte order of the machine. Going through uint32_t
    // keeps the shifts well defined for negative values: 7 becomes 07 00 00 00 and -1 becomes FF
    // FF FF FF.
    for (int k = 0; k < 4; ++k) b.push_back(static_cast<unsigned char>((static_cast<uint32_t>(v) >> (8 * k)) & 0xFF));
    return *this;
  }
  Bytes& f(float v) {
    // The bit pattern is copied, not the value converted: 1.5f is 0x3FC00000 and so gives the
    // bytes 00 00 C0 3F.
    uint32_t u = 0;
    std::memcpy(&u, &v, 4);
    return i(static_cast<int32_t>(u));
  }
};

std::string pad(const std::string& s, size_t n) { return fixture::pad(s, n); }

class TransferTest : public hatest::HaTest {
 protected:
  void SetUp() override {
    HaTest::SetUp();
    // The tables are global, so they are cleared before the ALL... calls make room for four
    // entries of each kind. The order matters: a reset after those calls would drop their storage.
    RXINC5 = Rxinc5{};
    std::string e;
    ALLFL(4, e);
    ALLWR(4, e);
    ALLTR(4, e);
    ALLST("p", 4, e);
    ALLSS("p", 4, e);
    ASSERT_EQ(e, "");
    M = ModelTables{};
    M.allocate();
    logical(1, "old", "OLDDATA", "old.har");
    // Logical file 1 has two actual names. Slot 1 is the old file that is read, and slot 2 is the
    // updated file that a transfer to file number -1 writes.
    RXINC5.AFN(1, 2, RXINC5.MMNFL) = pad(file("upd.har"), 128);
    logical(2, "new", "NEWDATA", "new.har");
    logical(3, "old", "OTHER", "other.har");
    // Both data units get their numbers here, before any transfer opens a file on them.
    WQUNIT("new", U.RDUN, e);
    WQUNIT("new", U.WRUN, e);
  }
  // Describes logical file i as a Header Array file ('h') under its first actual name. Names are
  // padded because the tables hold fixed widths: 20 for the logical name, 128 for the actual one.
  void logical(int32_t i, const char* typ, const char* lname, const char* name) {
    Rxinc5& t = RXINC5;
    t.FLTYP(i) = typ;
    t.FLFM(i) = 'h';
    t.FLLNAM(i) = pad(lname, 20);
    t.AFN(i, 1, t.MMNFL) = pad(file(name), 128);
  }
  // The letter decides what happens on duplicate headers; the cases below use 'd' (delete), 'k'
  // (keep), 'w' and 'i' (warning only).
  void policy(char letter) {
    std::string e;
    WQDPHS("s", letter, 'n', 0, e);
  }

  // A Header Array file written by the project's writers.
  void make(const std::string& name, const std::function<void(int32_t, std::string&)>& writes) {
    // Loops build the same file again for each case, so the one left by the case before has to go
    // first.
    std::filesystem::remove(file(name));
    int32_t u = open_binary(name, true);
    std::string e;
    Capture quiet;
    // The callback makes several writer calls on one unit and one status, so the arrays lie on the
    // file in the order of the calls.
    writes(u, e);
    ASSERT_EQ(e, "") << quiet.text();
    close(u);
  }
  static void strings(int32_t u, const std::string& h, const std::vector<std::string>& s, int32_t len,
                      std::string& e) {
    PUTCV(u, h, s, static_cast<int32_t>(s.size()), 1, static_cast<int32_t>(s.size()), len, "strings of " + h, e);
  }
  static void ints(int32_t u, const std::string& h, int32_t rows, int32_t cols, std::string& e) {
    std::vector<int32_t> v;
    // Each element differs from its neighbours and the first is negative: -7, 93, 193 and so on. A
    // lost sign or a shifted element therefore shows in a comparison.
    for (int32_t k = 0; k < rows * cols; ++k) v.push_back(100 * k - 7);
    PUTIV(u, h, v, static_cast<int32_t>(v.size()), 1, rows, cols, "integers of " + h, e);
  }
  static void reals2(int32_t u, const std::string& h, int32_t rows, int32_t cols, std::string& e) {
    std::vector<float> v;
    // Quarters are exact in a float (-1.0, -0.75, -0.5, ...), so no rounding enters the
    // comparisons.
    for (int32_t k = 0; k < rows * cols; ++k) v.push_back(0.25f * static_cast<float>(k) - 1.0f);
    PUTRV(u, h, v, static_cast<int32_t>(v.size()), 1, rows, cols, "matrix of " + h, e);
  }
  // Writes a real array of seven dimensions whose sizes may include zero. For n = {2, 0, 1, 1, 1,
  // 1, 1} the total is 0, yet v still holds one value and the declared sizes d are {2, 1, 1, 1, 1,
  // 1, 1}; only the sizes actually used, n, carry the zero.
  static void rl(int32_t u, const std::string& h, const Ext7& n, std::string& e) {
    int64_t total = 1;
    for (int32_t x : n) total *= x;
    std::vector<float> v(static_cast<size_t>(std::max<int64_t>(total, 1)));
    for (size_t k = 0; k < v.size(); ++k) v[k] = 1.5f * static_cast<float>(k) + 0.125f;
    Ext7 d, s;
    s.fill(1);
    for (size_t k = 0; k < 7; ++k) d[k] = std::max(n[k], 1);
    PUT7R(u, h, v, d, s, n, "reals of " + h, 8000, false, e);
  }
  // COEF(COM, "usa" of REG, COM): element names of COM once, the fixed
  // element of REG.
  static void re(int32_t u, const std::string& h, std::string& e) {
    SetInfo info;
    info.trailing_check = true;
    info.acdim = 3;
    info.coefficient_name = pad("COEF", 12);
    info.element_names = true;
    info.set_names = {pad("COM", 12), pad("REG", 12), pad("COM", 12), pad("", 12), pad("", 12), pad("", 12),
                      pad("", 12)};
    info.letters = {"k", "e", "k", " ", " ", " ", " "};
    info.set_sizes = {3, 2, 3, 0, 0, 0, 0};
    // Positions in the element store count from 1. Both COM dimensions point to position 1 (food,
    // mfg, svces) and share those three names, while REG points to position 4, its one fixed
    // element usa.
    info.elad = {1, 4, 1, 0, 0, 0, 0};
    ElementStore store;
    store.stel = {pad("food", 12), pad("mfg", 12), pad("svces", 12), pad("usa", 12)};
    store.mmel = 4;
    std::vector<float> v(9);
    // The nine values run from 0 to -4.0 in steps of -0.5; the copy test reads the last one back.
    for (size_t k = 0; k < v.size(); ++k) v[k] = static_cast<float>(k) * -0.5f;
    // REG has two elements, but its dimension has size 1 here because it is fixed at usa.
    Ext7 n = {3, 1, 3, 1, 1, 1, 1}, s;
    s.fill(1);
    PUT7RE(u, h, v, n, s, n, true, info, store, "coefficient " + h, 8000, false, e);
  }

  // The records of a file grouped by array: each group starts at a header
  // record (4 bytes) and is keyed by its header.
  std::vector<std::pair<std::string, Records>> arrays(const std::string& name) const {
    std::vector<std::pair<std::string, Records>> out;
    for (const auto& r : records(name)) {
      // Other records start with four blanks, so a record of four bytes that is not blank opens a
      // new group. The header record itself is kept as the first record of its group.
      if (r.size() == 4 && hatest::text_at(r, 0, 4) != "    ") out.push_back({hatest::text_at(r, 0, 4), {}});
      if (!out.empty()) out.back().second.push_back(r);
    }
    return out;
  }
  std::vector<std::string> headers(const std::string& name) const {
    std::vector<std::string> h;
    for (const auto& a : arrays(name)) h.push_back(a.first);
    return h;
  }
  Records array(const std::string& name, const std::string& header) const {
    // The spelling must match exactly, so "rlar" does not find "RLAR". The first match wins, and a
    // header that is absent gives an empty list.
    for (const auto& a : arrays(name))
      if (a.first == header) return a.second;
    return {};
  }

  // Copies one array from file a to the end of file b.
  std::string copy(const std::string& header, const std::string& a, const std::string& b) {
    int32_t ua = open_binary(a, false), ub = 0;
    std::string e;
    WQUNIT("new", ub, e);
    host::OpenOptions o;
    // The target must exist already, which is why the tests call empty_file or an earlier copy
    // first.
    o.status = host::OpenStatus::old_file;
    o.form = host::Form::binary;
    EXPECT_EQ(host::open_unit(ub, file(b), o), 0);
    int32_t at_end = 0;
    // Moves past the arrays already on the file, so that the copy is added behind them.
    ENDSEQ(ub, "header", at_end, e);
    Capture cap;
    WQTRHD(header, ua, ub, e);
    // The output is saved and both units are closed whether or not the copy worked, so failing
    // cases can inspect the text and go on.
    out = cap.text();
    close(ua);
    close(ub);
    return e;
  }
  void empty_file(const std::string& name) {
    std::filesystem::remove(file(name));
    // Creating the file and closing it at once leaves a Header Array file with no arrays on it.
    close(open_binary(name, true));
  }

  ModelTables M;
  DataUnits U;
  std::string out;
};

// ---- closing of new files -----------------------------------------------------

TEST_F(TransferTest, NewFileClosedUnderEachDuplicatePolicy) {
  // An empty line means that neither the "deleted" nor the "kept" message may appear. The statuses
  // are written in different cases ("keep", "KEEP", "Delete") to show that case does not matter.
  struct Case {
    char policy;
    const char* status;
    const char* error;
    bool kept;
    const char* line;
  };
  const std::vector<Case> cases = {
      {'d', "keep", "E-Duplicate headers", false, "This new Header Array file deleted because of the above errors."},
      {'k', "keep", "E-Duplicate headers", true, "This new Header Array file kept despite the above errors."},
      {'w', "KEEP", "W-Duplicate headers", true, ""},
      {'i', "keep", "W-Duplicate headers", true, ""},
      {'d', "Delete", "", false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(1, c.policy) + " " + c.status);
    policy(c.policy);
    make("dup.har", [](int32_t u, std::string& e) {
      ints(u, "ABCD", 1, 2, e);
      ints(u, "OTHR", 1, 1, e);
      // Differs from the first header only in case, which still makes it a duplicate. The shapes
      // differ too, so it is the header alone that counts.
      ints(u, "abcd", 2, 1, e);
    });
    int32_t u = open_binary("dup.har", false);
    std::string e;
    Capture cap;
    CLNWHF(u, c.status, e);
    out = cap.text();
    EXPECT_EQ(trim(e), c.error) << out;
    EXPECT_FALSE(host::unit_is_open(u));
    EXPECT_EQ(std::filesystem::exists(file("dup.har")), c.kept);
    // Closing with "Delete" reports no duplicates, even under policy 'd': the file goes away and
    // the status stays empty.
    if (std::string(c.status) != "Delete") {
      EXPECT_NE(out.find("Headers above are on file"), std::string::npos) << out;
      EXPECT_NE(out.find(file("dup.har")), std::string::npos) << out;
      // The positions of the two headers on the file.
      EXPECT_NE(out.find("1                  ABCD"), std::string::npos) << out;
      EXPECT_NE(out.find("3                  abcd"), std::string::npos) << out;
    }
    if (*c.line != 0) {
      EXPECT_NE(out.find(c.line), std::string::npos) << out;
    } else {
      EXPECT_EQ(out.find("This new Header Array file"), std::string::npos) << out;
    }
    if (c.kept) {
      // A kept file still has both duplicates, in their old order and spelling.
      EXPECT_EQ(headers("dup.har"), (std::vector<std::string>{"ABCD", "OTHR", "abcd"}));
    }
    int32_t v = u;
    WQUNIT("end", v, e);
  }
}

TEST_F(TransferTest, NewFileWithoutDuplicatesIsKeptQuietly) {
  // The second pass closes a file with no arrays, which must succeed just as quietly.
  for (bool empty : {false, true}) {
    make("ok.har", [empty](int32_t u, std::string& e) {
      if (empty) return;
      ints(u, "ABCD", 1, 2, e);
      // One differing letter is enough to make the headers distinct.
      ints(u, "ABCE", 1, 1, e);
    });
    int32_t u = open_binary("ok.har", false);
    std::string e;
    Capture cap;
    CLNWHF(u, "keep", e);
    out = cap.text();
    EXPECT_EQ(e, "") << out;
    EXPECT_EQ(out.find("Headers above"), std::string::npos) << out;
    EXPECT_FALSE(host::unit_is_open(u));
    EXPECT_EQ(headers("ok.har").size(), empty ? 0u : 2u);
    WQUNIT("end", u, e);
  }
}

TEST_F(TransferTest, UnknownClosingStatusIsAnInternalError) {
  make("x.har", [](int32_t u, std::string& e) { ints(u, "ABCD", 1, 1, e); });
  int32_t u = open_binary("x.har", false);
  std::string e;
  Capture cap;
  // "kept" is close to "keep" but is not a known status. The call has to fail and must leave the
  // file in place.
  CLNWHF(u, "kept", e);
  EXPECT_EQ(e, "E-Unexpected STATUS");
  EXPECT_TRUE(std::filesystem::exists(file("x.har")));
}

// ---- one array ----------------------------------------------------------------

TEST_F(TransferTest, EveryArrayTypeIsCopiedRecordForRecord) {
  make("src.har", [](int32_t u, std::string& e) {
    // The strings are held at 1024 characters but written at length 7. The last one is blank and
    // must still count as a string.
    strings(u, "STRS", {pad("first", 1024), pad("second", 1024), pad("", 1024)}, 7, e);
    // Here the number of strings is 0, although one blank string is passed as storage.
    PUTCV(u, "NOST", {pad("", 1024)}, 1, 1, 0, 5, "no strings", e);
    ints(u, "INTS", 3, 2, e);
    reals2(u, "REA2", 2, 4, e);
    re(u, "Coef", e);
    rl(u, "RLAR", {2, 3, 2, 1, 1, 1, 1}, e);
    // The second size is zero, so this array has dimensions but no values.
    rl(u, "EMPT", {2, 0, 1, 1, 1, 1, 1}, e);
  });
  empty_file("dst.har");
  // The RL array named in lower case is written under that spelling.
  const std::vector<std::pair<std::string, std::string>> copies = {
      {"strs", "STRS"}, {"NOST", "NOST"}, {"ints", "INTS"}, {"REA2", "REA2"},
      {"COEF", "Coef"}, {"rlar", "rlar"}, {"EMPT", "EMPT"}};
  // Each copy goes behind the one before, so the headers end up in the order of this list.
  for (const auto& [asked, written] : copies) {
    ASSERT_EQ(copy(asked, "src.har", "dst.har"), "") << asked << "\n" << out;
  }
  std::vector<std::string> want;
  for (const auto& c : copies) want.push_back(c.second);
  ASSERT_EQ(headers("dst.har"), want);
  for (const auto& [asked, written] : copies) {
    SCOPED_TRACE(asked);
    // Only the RL array takes the spelling of the request, so its source has to be looked up as
    // RLAR. For the others the source spelling survives: asking for "strs" writes STRS, and "COEF"
    // writes Coef.
    Records from = array("src.har", asked == "rlar" ? "RLAR" : written);
    Records to = array("dst.har", written);
    ASSERT_FALSE(from.empty());
    ASSERT_EQ(from.size(), to.size());
    EXPECT_EQ(hatest::text_at(to[0], 0, 4), written);
    // Starts at record 1 because the header record may differ in spelling; it is checked by itself
    // above. From there on the bytes must be equal.
    for (size_t k = 1; k < from.size(); ++k) EXPECT_EQ(from[k], to[k]) << "record " << k;
  }
  EXPECT_FALSE(WQRWK.RWORK.allocated());
  EXPECT_FALSE(WQIWK.IWORK.allocated());
  EXPECT_FALSE(WQCWK.CWORK.allocated());

  // The copy reads back with its set information.
  int32_t u = open_binary("dst.har", false);
  std::string e, ln;
  Ext7 sizes{};
  SetInfo info;
  ElementStore store;
  // The reader needs room for the element names before the call; ten places hold the four that
  // were written.
  store.stel.assign(10, pad("", 12));
  store.mmel = 10;
  std::vector<float> buf(20);
  Capture cap;
  GRVADE(u, "COEF", buf, 20, "DIM", 1, sizes, 7, ln, true, info, store, false, e);
  ASSERT_EQ(e, "") << cap.text();
  EXPECT_EQ(trim(ln), "coefficient Coef");
  EXPECT_EQ(sizes, (Ext7{3, 1, 3, 1, 1, 1, 1}));
  EXPECT_EQ(trim(info.coefficient_name), "COEF");
  // Positions count from 1 and the vector from 0. Taking off 1 gives the first element of a
  // dimension, so elad[1] - 1 is usa; in the next check elad[2] without the 1 taken off is the
  // second element of COM, mfg.
  EXPECT_EQ(trim(store.stel[static_cast<size_t>(info.elad[1] - 1)]), "usa");
  EXPECT_EQ(trim(store.stel[static_cast<size_t>(info.elad[2])]), "mfg");
  EXPECT_EQ(buf[8], -4.0f);
  close(u);
}

TEST_F(TransferTest, SmallCopyHasTheExpectedBytes) {
  make("src.har", [](int32_t u, std::string& e) {
    // At length 3 the strings lie end to end as "abc" and "de ", which gives the "abcde " expected
    // in the data record.
    strings(u, "NAME", {pad("abc", 1024), pad("de", 1024)}, 3, e);
    std::vector<int32_t> v = {7, -1};
    PUTIV(u, "MATX", v, 2, 1, 2, 1, "m", e);
    std::vector<float> r = {1.5f, -2.0f};
    Ext7 n = {2, 1, 1, 1, 1, 1, 1}, s;
    s.fill(1);
    PUT7R(u, "RL01", r, n, s, n, "r", 8000, false, e);
  });
  empty_file("dst.har");
  // Only the last name is asked for in lower case, and as an RL array it is written that way.
  for (const char* h : {"NAME", "MATX", "rl01"}) ASSERT_EQ(copy(h, "src.har", "dst.har"), "") << out;
  // Builds the second record of an array: four blanks, two letters of type, "FULL", a name of 70
  // characters, the number of dimensions and then each size. The count therefore starts at byte 4
  // + 2 + 4 + 70 = 80 and the first size at byte 84.
  auto second = [](const char* type, const std::string& ln, std::vector<int32_t> dims) {
    Bytes b;
    b.t("    ").t(type).t("FULL").t(pad(ln, 70)).i(static_cast<int32_t>(dims.size()));
    for (int32_t d : dims) b.i(d);
    return b.b;
  };
  // Three records each for NAME and MATX and five for rl01, whose real data follow a record of
  // seven sizes and one of first and last positions. The number after the blanks runs 3, 2, 1 over
  // those last three records.
  const Records want = {
      Bytes().t("NAME").b,
      second("1C", "strings of NAME", {2, 3}),
      Bytes().t("    ").i(1).i(2).i(2).t("abcde ").b,
      Bytes().t("MATX").b,
      second("2I", "m", {2, 1}),
      Bytes().t("    ").i(1).i(2).i(1).i(1).i(2).i(1).i(1).i(7).i(-1).b,
      Bytes().t("rl01").b,
      second("RL", "r", {2, 1, 1, 1, 1, 1, 1}),
      Bytes().t("    ").i(3).i(7).i(2).i(1).i(1).i(1).i(1).i(1).i(1).b,
      Bytes().t("    ").i(2).i(1).i(2).i(1).i(1).i(1).i(1).i(1).i(1).i(1).i(1).i(1).i(1).i(1).i(1).b,
      Bytes().t("    ").i(1).f(1.5f).f(-2.0f).b,
  };
  const Records got = records("dst.har");
  // The counts must agree before the loop, which indexes both lists by the same k.
  ASSERT_EQ(got.size(), want.size());
  for (size_t k = 0; k < want.size(); ++k) EXPECT_EQ(got[k], want[k]) << "record " << k;
  // The framing: the marker, then each record's length before and after it.
  const auto raw = bytes("dst.har");
  // Bytes 0 to 6 are read below, so a shorter file must stop the test here.
  ASSERT_GE(raw.size(), 7u);
  EXPECT_EQ(raw[0], 0xFD);
  // The length byte before the record is 4 * 4 = 16. The one after it is (4 + 1) * 4 = 20, as it
  // counts one byte more than the text.
  EXPECT_EQ(std::vector<unsigned char>(raw.begin() + 1, raw.begin() + 7),
            (std::vector<unsigned char>{4 << 2, 'N', 'A', 'M', 'E', (4 + 1) << 2}));
}

TEST_F(TransferTest, ArraysThatCannotBeCopied) {
  make("src.har", [](int32_t u, std::string& e) {
    // One character longer than the 1024 used for the strings elsewhere in these tests.
    strings(u, "LONG", {std::string(1024, 'x') + "y"}, 1025, e);
    ints(u, "INTS", 1, 1, e);
  });
  // A 2I array whose data say 2 rows where the second record says 3.
  make("bad.har", [](int32_t u, std::string& e) { ints(u, "BADI", 2, 2, e); });
  Records bad = records("bad.har");
  ASSERT_EQ(bad.size(), 3u);
  // Byte 84 is the low byte of the first size, so the size changes from 2 to 3 while the data
  // record still describes 2 rows.
  bad[1][84] = 3;
  {
    int32_t u = open_binary("bad2.har", true);
    // The records are written anew through the unit, which frames them properly; only the size
    // inside the second record is wrong.
    for (const auto& r : bad) host::write_record(u, {{r.data(), r.size()}});
    close(u);
  }
  struct Case {
    const char* header;
    const char* file;
    const char* error;
    const char* message;
  };
  const std::vector<Case> cases = {
      {"LONG", "src.har", "E-Cannot handle strings of length 1025", "This routine cannot handle strings of length 1025."},
      {"ZZZZ", "src.har", "E-header \"ZZZZ\" not found", "unable to find header \"ZZZZ\""},
      {"BADI", "bad2.har", "E--TYPE: 3  POSITION: 110", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.header);
    empty_file("dst.har");
    std::string e = copy(c.header, c.file, "dst.har");
    // Only the start is compared, as the status may carry more text after it.
    EXPECT_EQ(e.substr(0, std::string(c.error).size()), c.error) << out;
    // An empty message is found in any text, so the BADI case makes no demand here.
    EXPECT_NE(out.find(c.message), std::string::npos) << out;
    EXPECT_FALSE(WQCWK.CWORK.allocated());
    EXPECT_FALSE(WQIWK.IWORK.allocated());
  }
  // out still holds the text of the last case, BADI.
  EXPECT_NE(out.find("ERROR RETURN FROM ROUTINE: WQTRHD"), std::string::npos) << out;
  // The work arrays were given back: the next copy works.
  empty_file("dst.har");
  EXPECT_EQ(copy("INTS", "src.har", "dst.har"), "") << out;
}

// ---- TRANSFER actions ---------------------------------------------------------

class TransferActionTest : public TransferTest {
 protected:
  // The transfer records of a work file.
  int32_t work_file(const std::vector<std::tuple<std::string, int32_t, int32_t>>& recs) {
    // The counter gives each work file a name of its own within a test.
    const std::string name = "xs" + std::to_string(++nwork) + ".rec";
    int32_t u = open_binary(name, true);
    for (const auto& [h, f1, f2] : recs) fixture::Rec().t("    ", 4).t(h, 4).i(f1).i(f2).put(u);
    // The "dn" record ends the actions and has no header or file numbers.
    fixture::Rec().t("    ", 4).t("dn", 2).put(u);
    close(u);
    // Opened again for reading, so that the first transfer record is the next one read.
    return open_binary(name, false);
  }
  std::string run(int32_t xunit, TransferSwitches s = {1, 1, 1, 1}) {
    std::string e;
    Capture cap;
    // One call handles one record of the work file. A test with two transfers therefore calls run
    // twice on the same unit.
    KMTRHD("rx", xunit, s, U, 1, 1, RXINC5, M, e);
    out = cap.text();
    return e;
  }
  // The old file of the unread and unwritten cases.
  void old_file() {
    make("old.har", [](int32_t u, std::string& e) {
      // XXHS and xxab are transferred in none of the cases, whereas KEEP, which no statement
      // mentions, is transferred in all of them.
      for (const char* h : {"abcd", "XXHS", "xxab", "H2  ", "SETH", "SUBH", "TRNM", "WRTN", "UPDX", "KEEP"})
        ints(u, h, 1, 1, e);
    });
  }
  // ABCD and SETH/SUBH read from the old file, H2 from another file; TRNM
  // transferred by name to the new file and UPDX to the updated file; WRTN
  // written to the new file.
  void tables() {
    M.NUMRD = 2;
    // The lists in M count from 0, those in RXINC5 from 1.
    M.RDHD[0] = "ABCD";
    M.RDFLN[0] = 1;
    M.RDHD[1] = "H2  ";
    // H2 is read from file 3, so the array of that name on file 1 still counts as unread.
    M.RDFLN[1] = 3;
    Rxinc5& t = RXINC5;
    t.NUMST = 1;
    // Lower case on purpose: it has to match SETH on the file. The same holds for "trnm" below.
    t.STELHD(1) = "seth";
    t.STELFN(1) = 1;
    t.NUMSS = 1;
    t.SSENHD(1) = "SUBH";
    t.SSENFN(1) = 1;
    t.NUMTR = 2;
    t.TRHD(1) = "trnm";
    t.TRFLN1(1) = 1;
    t.TRFLN2(1) = 2;
    t.TRHD(2) = "UPDX";
    t.TRFLN1(2) = 1;
    t.TRFLN2(2) = -1;
    t.NUMWR = 1;
    t.WRHD(1) = "WRTN";
    t.WRFLN(1) = 2;
  }
  void close_units() {
    std::string e;
    // A nonzero file number means that the unit has a file open. Closing makes the contents
    // readable for the checks, and the zeros let the next case open its files afresh.
    if (U.LFNOWR != 0) CLFILE(U.WRUN, "keep", e);
    if (U.LFNORD != 0) CLFILE(U.RDUN, "keep", e);
    U.LFNOWR = U.LFNORD = 0;
  }
  int nwork = 0;
};

TEST_F(TransferActionTest, UnreadAndUnwrittenLeaveOutWhatOtherStatementsHandle) {
  struct Case {
    const char* header;
    int32_t to;
    const char* target;
    std::vector<std::string> transferred;
    const char* message;
  };
  // What is left out depends on the target. Going to the new file, TRNM and WRTN are dropped
  // because other statements put them there, while UPDX goes along; going to the updated file it
  // is the reverse. "Unwritten" ignores the reads, so abcd, SETH and SUBH come back in.
  const std::vector<Case> cases = {
      {" % r", 2, "new.har", {"H2  ", "UPDX", "KEEP"}, "Transferring unread from file 'OLDDATA' to file 'NEWDATA'"},
      {" % w", 2, "new.har", {"abcd", "H2  ", "SETH", "SUBH", "UPDX", "KEEP"},
       "Transferring unwritten from file 'OLDDATA' to file 'NEWDATA'"},
      {" % r", -1, "upd.har", {"H2  ", "TRNM", "WRTN", "KEEP"}, "Transferring unread from file 'OLDDATA' to updated file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.header + std::to_string(c.to));
    // The files and tables are built again for each case, since a transfer changes its target.
    old_file();
    tables();
    empty_file("new.har");
    make("upd.har", [](int32_t u, std::string& e) { ints(u, "UPD1", 1, 1, e); });
    int32_t x = work_file({{c.header, 1, c.to}});
    ASSERT_EQ(run(x), "") << out;
    EXPECT_NE(out.find(c.message), std::string::npos) << out;
    close_units();
    std::vector<std::string> want = c.transferred;
    // The transferred arrays come after what the updated file held before.
    if (c.to < 0) want.insert(want.begin(), "UPD1");
    EXPECT_EQ(headers(c.target), want);
    for (const auto& h : c.transferred) EXPECT_EQ(array(c.target, h), array("old.har", h)) << h;
    close(x);
  }
}

TEST_F(TransferActionTest, NamedTransferToTheNewFileLeavesItOpenForLaterWriters) {
  make("old.har", [](int32_t u, std::string& e) {
    ints(u, "OTHR", 1, 1, e);
    re(u, "ABCD", e);
    rl(u, "RLAR", {2, 1, 1, 1, 1, 1, 1}, e);
  });
  empty_file("new.har");
  int32_t x = work_file({{"abcd", 1, 2}, {"rlar", 1, 2}});
  ASSERT_EQ(run(x), "") << out;
  EXPECT_NE(out.find("Transferring \"abcd\" from file 'OLDDATA' to file 'NEWDATA'"), std::string::npos) << out;
  // The numbers of the logical files now open are kept in U, and the letter 'w' marks file 2 as
  // being written. The second run relies on this state to go on with the same files.
  EXPECT_EQ(U.LFNORD, 1);
  EXPECT_EQ(U.LFNOWR, 2);
  EXPECT_EQ(U.FMWR, 'h');
  EXPECT_TRUE(host::unit_is_open(U.WRUN));
  EXPECT_EQ(RXINC5.AFS(2, 1, RXINC5.MMNFL), 'w');
  // The second transfer finds the files open already.
  ASSERT_EQ(run(x), "") << out;
  // A later writer appends.
  std::string e;
  {
    Capture quiet;
    // Writes straight to the unit without moving first: the transfers must leave it at the end of
    // the file.
    ints(U.WRUN, "LATR", 1, 1, e);
  }
  ASSERT_EQ(e, "");
  close_units();
  EXPECT_EQ(headers("new.har"), (std::vector<std::string>{"ABCD", "rlar", "LATR"}));
  // All records can be compared, the header too, because this array keeps the spelling ABCD
  // although "abcd" was asked for.
  Records from = array("old.har", "ABCD"), to = array("new.har", "ABCD");
  EXPECT_EQ(from, to);
}

TEST_F(TransferActionTest, TransferToTheUpdatedFileAppendsAndMeetsThePolicy) {
  struct Case {
    char policy;
    const char* header;
    const char* error;
    bool kept;
  };
  // Under 'd' a duplicate costs the whole updated file, including the UPD1 that was there before
  // the transfer; under 'w' both arrays stay and the status is a warning.
  const std::vector<Case> cases = {
      {'d', "NEW1", "", true},
      {'d', "upd1", "E-Duplicate headers", false},
      {'w', "upd1", "W-Duplicate headers", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(1, c.policy) + c.header);
    policy(c.policy);
    make("old.har", [](int32_t u, std::string& e) {
      ints(u, "NEW1", 1, 1, e);
      ints(u, "UPD1", 2, 1, e);
    });
    make("upd.har", [](int32_t u, std::string& e) { ints(u, "UPD1", 1, 1, e); });
    int32_t x = work_file({{c.header, 1, -1}});
    EXPECT_EQ(trim(run(x)), c.error) << out;
    EXPECT_NE(out.find(std::string("Transferring \"") + c.header + "\" from file 'OLDDATA' to updated file"),
              std::string::npos)
        << out;
    EXPECT_EQ(std::filesystem::exists(file("upd.har")), c.kept);
    if (c.kept) {
      // The source holds these integer arrays in upper case and that spelling is copied, so "upd1"
      // leads to UPD1 twice.
      std::string upper = c.header;
      for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
      EXPECT_EQ(headers("upd.har"), (std::vector<std::string>{"UPD1", upper}));
    }
    // No file of the run is left open on the write unit.
    EXPECT_EQ(U.LFNOWR, 0);
    close_units();
    close(x);
  }
}

TEST_F(TransferActionTest, SwitchesOffStillConsumeTheRecord) {
  make("old.har", [](int32_t u, std::string& e) { ints(u, "ABCD", 1, 1, e); });
  empty_file("new.har");
  make("upd.har", [](int32_t u, std::string& e) { ints(u, "UPD1", 1, 1, e); });
  // Both targets are compared byte for byte at the end, so even an open that rewrote a file would
  // show.
  const auto before_new = bytes("new.har"), before_upd = bytes("upd.har");
  struct Case {
    int32_t to;
    TransferSwitches s;
  };
  // The first switch stops transfers to either target, the second those to the new file and the
  // third those to the updated file.
  const std::vector<Case> cases = {
      {2, {0, 1, 1, 1}},
      {2, {1, 0, 1, 1}},
      {-1, {1, 1, 0, 1}},
      {-1, {0, 1, 1, 1}},
  };
  for (const auto& c : cases) {
    int32_t x = work_file({{"ABCD", 1, c.to}});
    EXPECT_EQ(run(x, c.s), "");
    EXPECT_EQ(out, "");
    // The next record is the end of the actions.
    char code[6] = {};
    EXPECT_EQ(host::read_record(x, {{code, 6}}), 0);
    EXPECT_EQ(std::string(code + 4, 2), "dn");
    close(x);
  }
  // With the switches off not even the old file is opened.
  EXPECT_EQ(U.LFNORD, 0);
  EXPECT_EQ(U.LFNOWR, 0);
  EXPECT_EQ(bytes("new.har"), before_new);
  EXPECT_EQ(bytes("upd.har"), before_upd);
}

TEST_F(TransferActionTest, BadRecordsAndFilesAreRefused) {
  make("old.har", [](int32_t u, std::string& e) { ints(u, "ABCD", 1, 1, e); });
  empty_file("new.har");
  struct Case {
    std::string header;
    int32_t from, to;
    std::function<void()> change;
    const char* error;
  };
  Rxinc5& t = RXINC5;
  // There are four logical files, so 0 and 5 fall outside on either side. As a target -1 is valid
  // but -2 is not. File 3 is old and cannot be written as new, and file 2 is new and cannot be
  // read as old.
  const std::vector<Case> cases = {
      {"ABCD", 0, 2, [] {}, "E-FLN1 problem"},
      {"ABCD", 5, 2, [] {}, "E-FLN1 problem"},
      {"ABCD", 1, -2, [] {}, "E-FLN2 problem"},
      {"ABCD", 1, 9, [] {}, "E-FLN2 problem"},
      {"ABCD", 1, 2, [&t] { t.FLFM(1) = 't'; }, "E-FLFM(FLN1) problem"},
      {"ABCD", 1, 2, [&t] { t.FLFM(2) = 't'; }, "E-FLFM(FLN2) problem"},
      {"ABCD", 1, 3, [] {}, "E-FLTYP(FLN2) problem"},
      {"ABCD", 2, 2, [] {}, "E-FLTYP(FLN1) problem"},
      {"    ", 1, 2, [] {}, "E-TRHEAD is blank"},
      {"    ", 1, -1, [] {}, "E-TRHEAD is blank"},
      {"ZZZZ", 1, 2, [] {}, "E-header \"ZZZZ\" not found"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.error);
    // The changes of a case stay in the global table, so both formats are set back before the next
    // one is applied.
    t.FLFM(1) = t.FLFM(2) = 'h';
    c.change();
    int32_t x = work_file({{c.header, c.from, c.to}});
    EXPECT_EQ(run(x), c.error) << out;
    EXPECT_NE(out.find("ERROR RETURN FROM ROUTINE: KMTRHD"), std::string::npos) << out;
    close_units();
    close(x);
  }
  // An internal error shows the banner; a short record is a read error.
  int32_t x = open_binary("short.rec", true);
  // The second file number is missing, so the first run fails within the record and the second
  // finds the end of the file.
  fixture::Rec().t("    ", 4).t("ABCD", 4).i(1).put(x);
  close(x);
  x = open_binary("short.rec", false);
  EXPECT_EQ(run(x), "E-Read error") << out;
  EXPECT_EQ(run(x), "E--END OF FILE DURING READ") << out;
  close(x);
  std::string e;
  Capture cap;
  // The unit is closed by now, yet the error concerns the kind "km": it is refused before the
  // record is read.
  KMTRHD("km", x, {1, 1, 1, 1}, U, 1, 1, RXINC5, M, e);
  EXPECT_EQ(e, "E-Unexpected PKIND");
}

}  // namespace
}  // namespace novek
