// Damaged Header Array files: every truncation point and a byte flip at
// every position of a small file holding every kind of array ends in an
// error status or a clean read, never a sanitizer report or a hang; a
// reader that refuses a file cut short names the file.
#include "files/headerarray/haarrays.h"
#include "files/headerarray/hafile.h"
#include "files/headerarray/realarrays.h"
#include "hatest.h"

namespace novek {
namespace {

using hatest::ext;
using hatest::is_err;

class Corruption : public hatest::HaTest {
 protected:
  void write_fixture() {
    int32_t u = open_binary("fix.har", true);
    std::string e;
    std::vector<std::string> s = {"abcd", "efgh", "ijkl"};
    PUTCV(u, "CHRS", s, 3, 1, 3, 4, "strings", e);
    std::vector<int32_t> m = {1, 2, 3, 4};
    PUTIM(u, "INTS", m, 2, 2, 2, 2, "ints", e);
    std::vector<float> r = {1, 2, 3, 4, 5, 6};
    PUTRV(u, "REAL", r, 6, 1, 2, 3, "reals", e);
    ElementStore store;
    store.stel = {"r1", "r2", "c1", "c2", "c3"};
    for (auto& x : store.stel) x.resize(12, ' ');
    store.mmel = 5;
    SetInfo info;
    info.trailing_check = true;
    info.acdim = 2;
    info.element_names = true;
    info.set_names[0] = "REG         ";
    info.set_names[1] = "COM         ";
    info.letters[0] = "k";
    info.letters[1] = "k";
    info.set_sizes[0] = 2;
    info.set_sizes[1] = 3;
    info.elad[0] = 1;
    info.elad[1] = 3;
    PUT7RE(u, "SETS", r, ext({2, 3}), ext({}), ext({2, 3}), true, info, store, "with sets", 8000, false, e);
    std::vector<float> longer(40);
    for (size_t i = 0; i < longer.size(); ++i) longer[i] = static_cast<float>(i);
    PUT7R(u, "LONG", longer, ext({8, 5}), ext({}), ext({8, 5}), "pieces", 20, false, e);
    ASSERT_FALSE(is_err(e)) << e;
    close(u);
  }

  // Runs every reader over the file; returns the number that succeeded.
  // With COLLECT, what each reader that failed printed is kept in refused
  // (otherwise the caller captures the output).
  std::vector<std::string> refused;
  int read_all(const std::string& name, bool collect = false) {
    refused.clear();
    host::OpenOptions o;
    o.status = host::OpenStatus::old_file;
    o.form = host::Form::binary;
    o.read_only = true;
    const int32_t u = 40;
    if (host::open_unit(u, file(name), o) != 0) return 0;
    int ok = 0;
    auto run = [&](auto f) {
      std::string e;
      if (collect) {
        hatest::Capture cap;
        f(e);
        if (is_err(e)) refused.push_back(cap.text());
      } else {
        f(e);
      }
      if (!is_err(e)) ++ok;
      std::string r;
      WQREW(u, r);
    };
    run([&](std::string& e) {
      std::vector<std::string> list;
      int32_t n = 0;
      LSTHD2(u, 0, 20, "MMHD", list, n, e);
    });
    run([&](std::string& e) {
      std::vector<std::string> s(3, std::string(4, ' '));
      std::string ln;
      GETCVC(u, "CHRS", s, 3, 1, 3, 4, ln, e);
    });
    run([&](std::string& e) {
      std::vector<int32_t> m(4);
      std::string ln;
      GETIMC(u, "INTS", m, 2, 2, 2, 2, ln, e);
    });
    run([&](std::string& e) {
      std::vector<float> a(6), w(6);
      std::string ln;
      SetInfo info;
      ElementStore st;
      FGR7CE(u, "REAL", a, ext({2, 3}), ext({}), ext({2, 3}), false, ln, false, info, st, WorkArray{w, 6, 1}, e);
    });
    run([&](std::string& e) {
      std::vector<float> b(6);
      Ext7 sizes{};
      std::string ln;
      SetInfo info;
      ElementStore st;
      st.stel.assign(5, std::string(12, ' '));
      st.mmel = 5;
      GRVADE(u, "SETS", b, 6, "DIM", 1, sizes, 7, ln, true, info, st, false, e);
    });
    run([&](std::string& e) {
      std::vector<float> a(40), w(40);
      std::string ln;
      SetInfo info;
      ElementStore st;
      FGR7CE(u, "LONG", a, ext({8, 5}), ext({}), ext({8, 5}), false, ln, false, info, st, WorkArray{w, 40, 1}, e);
    });
    run([&](std::string& e) {
      int64_t n = 0;
      HAHMD1(u, "LONG", n, e);
    });
    host::close_unit(u, true);
    return ok;
  }
};

TEST_F(Corruption, TruncationsAndByteFlips) {
  write_fixture();
  std::string e;
  WQSEHA("off", e);
  ASSERT_EQ(read_all("fix.har", true), 7);
  auto good = bytes("fix.har");
  for (size_t n = 0; n < good.size(); ++n) {
    put_bytes("cut.har", std::vector<unsigned char>(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(n)));
    EXPECT_LT(read_all("cut.har", true), 7) << "cut at " << n;
    // Every refusal names the file (a file of no bytes at all is refused
    // when it is opened).
    for (const std::string& out : refused) {
      if (n == 0) break;
      EXPECT_NE(out.find("cut.har'"), std::string::npos) << "cut at " << n << "\n" << out;
    }
  }
  hatest::Capture quiet;
  for (size_t p = 1; p < good.size(); ++p) {
    for (unsigned char flip : {0x01, 0x80, 0xFF}) {
      auto b = good;
      b[p] ^= flip;
      put_bytes("flip.har", b);
      read_all("flip.har");
    }
  }
}

// Damage of each kind gives its own text.
TEST_F(Corruption, EachDamageGivesItsOwnText) {
  std::string e;
  WQSEHA("off", e);
  // 2,500 strings of 12 characters: two data records (2,499 and 1).
  int32_t u = open_binary("s.har", true);
  std::vector<std::string> many(2500, std::string(12, 's'));
  PUTCV(u, "MANY", many, 2500, 1, 2500, 12, "strings", e);
  ASSERT_FALSE(is_err(e)) << e;
  ElementStore store;
  store.stel = {"a", "b", "c"};
  for (auto& x : store.stel) x.resize(12, ' ');
  store.mmel = 3;
  SetInfo info;
  info.acdim = 1;
  info.element_names = true;
  info.set_names[0] = "SET         ";
  info.letters[0] = "k";
  info.set_sizes[0] = 3;
  info.elad[0] = 1;
  std::vector<float> three = {1, 2, 3};
  PUT7RE(u, "ELEM", three, ext({3}), ext({}), ext({3}), true, info, store, "names", 8000, false, e);
  ASSERT_FALSE(is_err(e)) << e;
  close(u);
  // A 2R matrix of 2 x 3 whose two blocks overlap (columns 1-2 twice).
  u = open_binary("o.har", true);
  {
    std::string h = "OVLP";
    ASSERT_EQ(host::write_record(u, {{h.data(), 4}}), 0);
    std::string second = "    2RFULL" + std::string(70, ' ');
    int32_t dims[3] = {2, 2, 3};
    ASSERT_EQ(host::write_record(u, {{second.data(), second.size()}, {dims, 12}}), 0);
    for (int32_t r : {2, 1}) {
      int32_t head[7] = {r, 2, 3, 1, 2, 1, 2};
      float v[4] = {1, 2, 3, 4};
      std::string key = "    ";
      ASSERT_EQ(host::write_record(u, {{key.data(), 4}, {head, 28}, {v, 16}}), 0);
    }
  }
  close(u);
  auto good = bytes("s.har");
  std::vector<size_t> at;
  auto recs = records("s.har", &at);
  // Records: 0 MANY, 1 second, 2 and 3 data; 4 ELEM, 5 second, 6 set
  // information, 7 element names, 8.. data.
  struct Case {
    size_t record, offset;
    std::string bytes;
    const char* header;
    const char* error;
  } cases[] = {
      {3, 4, std::string("\x02\0\0\0", 4), "MANY", "E--TYPE: 2  POSITION: 230"},   // counter not falling
      {3, 12, std::string("\0\0\0\0", 4), "MANY", "E--TYPE: 4  POSITION: 260"},    // counts short of the total
      {1, 4, "2X", "MANY", "E-UNEXPECTED DATA TYPE"},
      {1, 6, "FULX", "MANY", "E-UNEXPECTED STORAGE METHOD"},
      {7, 8, std::string("\x02\0\0\0\x02\0\0\0", 8), "ELEM", "E-Size problem"},  // 2 names for 3 elements
  };
  for (const Case& c : cases) {
    auto b = good;
    std::memcpy(b.data() + at[c.record] + c.offset, c.bytes.data(), c.bytes.size());
    put_bytes("d.har", b);
    u = open_binary("d.har", false);
    e.clear();
    {
      hatest::Capture quiet;
      if (std::string(c.header) == "MANY") {
        std::vector<std::string> into(2500, std::string(12, ' '));
        std::string ln;
        GETCVC(u, "MANY", into, 2500, 1, 2500, 12, ln, e);
      } else {
        std::vector<float> v(3);
        Ext7 sizes{};
        std::string ln;
        SetInfo got;
        ElementStore names;
        names.stel.assign(3, std::string(12, ' '));
        names.mmel = 3;
        GRVADE(u, "ELEM", v, 3, "DIM", 1, sizes, 7, ln, true, got, names, false, e);
      }
    }
    EXPECT_EQ(hatest::trim(e), c.error) << c.record << " " << c.offset;
    close(u);
  }
  u = open_binary("o.har", false);
  e.clear();
  std::vector<float> m(6), w(6);
  std::string ln;
  SetInfo si;
  ElementStore st;
  {
    hatest::Capture quiet;
    FGR7CE(u, "OVLP", m, ext({2, 3}), ext({}), ext({2, 3}), false, ln, false, si, st, WorkArray{w, 6, 1}, e);
  }
  EXPECT_EQ(hatest::trim(e), "E--TYPE: 4  POSITION: 360");
  close(u);
}

}  // namespace
}  // namespace novek
