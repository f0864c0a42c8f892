// The Auxiliary files: naming and opening, and the head of the Statement
// file read or refused, damaged heads included.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>

#include "cmdfile/auxfiles.h"
#include "support.h"

namespace novek::cmdtest {
namespace {

// Checks how the Auxiliary Statement file's head is read and how the two Auxiliary files are named
// and opened. HeadWriter produces a head with chosen groups and version, and the fixture's
// read_head passes the file to KMRAXS and returns the error text, leaving the terminal output in
// output_. Tests compare the AuxStatementHead with the written numbers, or damage the file first
// and look at the error. The last two tests go through KMOAXF instead, which takes the names from
// a Command file or from its arguments.
bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Writes an Auxiliary Statement file head: the groups in the given order.
struct HeadWriter {
  int32_t version = kAuxiliaryVersion;
  // When false, the version group is left out even if order contains 'V'.
  bool with_version = true;
  // One letter for each group, written in this order: V for XSVN, B for BENF, E for RXEN, F for
  // BPNF. Dropping a letter drops its group, marker included.
  std::string order = "VBEF";

  // The function returns void because ASSERT_EQ needs that. A failed ASSERT_EQ leaves only this
  // function, not the test that called it. The file is opened as new, so a caller that reuses a
  // name removes the old file first.
  void write(const std::string& name) const {
    const int unit = 95;
    host::OpenOptions o;
    o.status = host::OpenStatus::new_file;
    o.form = host::Form::binary;
    ASSERT_EQ(host::open_unit(unit, name, o), 0);
    // A marker record is the four letters alone, whereas the value and text records start with
    // four blanks.
    auto marker = [&](const char* tag) { host::write_record(unit, {host::OutBytes{tag, 4}}); };
    // Writes n consecutive integers from first, so a value read back tells its record and place:
    // 113 is the 14th number of the record that starts at 100.
    auto values = [&](int32_t first, int n) {
      std::vector<int32_t> v(static_cast<std::size_t>(n));
      for (int k = 0; k < n; ++k) v[static_cast<std::size_t>(k)] = first + k;
      host::write_record(unit, {host::OutBytes{"    ", 4}, host::OutBytes{v.data(), v.size() * 4}});
    };
    auto text = [&](char c, std::size_t n) {
      const std::string t(n, c);
      host::write_record(unit, {host::OutBytes{"    ", 4}, host::OutBytes{t.data(), n}});
    };
    marker("HEAD");
    for (char g : order) {
      if (g == 'V' && with_version) {
        marker("XSVN");
        host::write_record(unit, {host::OutBytes{"    ", 4}, host::OutBytes{&version, 4}});
      } else if (g == 'B') {
        marker("BENF");
        // These three records are read back as b, B2 and B3. Their lengths 14, 5 and 3 are part of
        // the format, so a change in the reader needs the same change here.
        values(100, 14);
        values(200, 5);
        values(300, 3);
      } else if (g == 'E') {
        marker("RXEN");
        values(400, 8);
      } else if (g == 'F') {
        marker("BPNF");
        // The records of this group come back as f, g, h, F4 and F5, in that order.
        values(500, 17);
        values(600, 14);
        values(700, 5);
        text('a', 80);
        text('t', 40);
      }
    }
    host::close_unit(unit, true);
  }
};

class AuxTest : public ::testing::Test {
 protected:
  void SetUp() override { start_run(); }
  // Closes whatever a test left open, such as the unit kept after a failed opening of the Table
  // file. It runs before dir_ is destroyed.
  void TearDown() override { host::close_all_units(); }

  // Opens the file read-only, lets KMRAXS fill h and returns the error text. The unit is closed
  // after a failed read too, because the damage test calls this many times with the same unit
  // number. If the opening fails, h is untouched and output_ still holds the text of the previous
  // call.
  std::string read_head(const std::string& name, AuxStatementHead& h) {
    std::string e = errmes();
    const int unit = 96;
    host::OpenOptions o;
    o.form = host::Form::binary;
    o.read_only = true;
    if (host::open_unit(unit, name, o) != 0) return "E-not opened";  // a damaged marker byte
    testing_support::StdoutCapture cap;
    KMRAXS(unit, kAuxiliaryVersion, h, e);
    output_ = cap.text();
    host::close_unit(unit, true);
    return e;
  }
  novek::testing::TempDir dir_;
  std::string output_;
};

// The marker decides which group is read, so the reversed order must give the same head.
TEST_F(AuxTest, ReadsTheHeadInAnyGroupOrder) {
  for (const char* order : {"VBEF", "FEBV"}) {
    HeadWriter w;
    w.order = order;
    const std::string name = dir_.file("novek.axs");
    // Both orders use the same name, and the writer opens its file as new.
    std::remove(name.c_str());
    w.write(name);
    AuxStatementHead h;
    const std::string e = read_head(name, h);
    ASSERT_FALSE(is_error(e)) << order << output_;
    EXPECT_EQ(h.version, 30);
    EXPECT_EQ(h.b(1), 100);
    // b, f, g and h count from 1, whereas the arrays B2, B3 and E1 count from 0: b(14) is 100 + 13
    // and B2[4] is 200 + 4.
    EXPECT_EQ(h.b(14), 113);
    EXPECT_EQ(h.B2[4], 204);
    EXPECT_EQ(h.B3[0], 300);
    EXPECT_EQ(h.E1[7], 407);
    EXPECT_EQ(h.f(2), 501);
    EXPECT_EQ(h.f(17), 516);
    EXPECT_EQ(h.g(14), 613);
    EXPECT_EQ(h.h(1), 700);
    EXPECT_EQ(h.F4, std::string(80, 'a'));
    EXPECT_EQ(h.F5, std::string(40, 't'));
    // The named fields are single places in the same records: 608 is the ninth number of the
    // record from 600, and 507 the eighth of the one from 500.
    EXPECT_EQ(h.display_statements_read, 608);
    EXPECT_EQ(h.NUMWR_read, 607);
    EXPECT_EQ(h.NUMTR_read, 613);
    EXPECT_EQ(h.NUMIG_read, 300);
    EXPECT_EQ(h.assertion_actions, 612);
    EXPECT_EQ(h.files_read, 603);
    EXPECT_EQ(h.display_capability_read, 500);
    EXPECT_EQ(h.write_capability_read, 507);
    EXPECT_EQ(h.assertion_capability_read, 515);
  }
}

// One below and one above the current 30 are both refused, with the same text for either. The
// counts must stay at zero, so nothing after the version may be taken over.
TEST_F(AuxTest, WrongVersionIsRefused) {
  for (int variant = 0; variant < 2; ++variant) {
    HeadWriter w;
    if (variant == 0) w.version = 29;
    if (variant == 1) w.version = 31;
    const std::string name = dir_.file("v" + std::to_string(variant) + ".axs");
    w.write(name);
    AuxStatementHead h;
    const std::string e = read_head(name, h);
    EXPECT_EQ(trim_right(e), "E-Incompatible Auxiliary files") << variant;
    EXPECT_TRUE(contains(output_, "This AXS/RXS file must have been written by an old version of KELVO."));
    EXPECT_TRUE(contains(output_, "You need to rerun the current version of KELVO first."));
    EXPECT_EQ(h.b(1), 0);  // no count read
  }
}

// Without a version record, or with one no translator wrote, the file is
// damaged or none of the Auxiliary files: it is named as damaged, with no
// advice to write it again.
TEST_F(AuxTest, NoVersionRecordOrAnImpossibleVersionIsDamage) {
  for (int variant = 0; variant < 3; ++variant) {
    HeadWriter w;
    if (variant == 0) w.with_version = false;
    if (variant == 1) w.version = -30;
    // This changes only the highest byte: the lowest still holds 30, so the version must be
    // compared as a whole integer.
    if (variant == 2) w.version = 30 + (1 << 24);
    const std::string name = dir_.file("d" + std::to_string(variant) + ".axs");
    w.write(name);
    AuxStatementHead h;
    const std::string e = read_head(name, h);
    EXPECT_EQ(trim_right(e), "E-Damaged Auxiliary Statement file") << variant;
    EXPECT_TRUE(contains(output_, "d" + std::to_string(variant) + ".axs'")) << variant << output_;
    EXPECT_TRUE(contains(output_, "is damaged:")) << variant << output_;
    EXPECT_FALSE(contains(output_, "old version")) << variant << output_;
    EXPECT_EQ(h.b(1), 0);  // no count read
  }
}

// Without the RXEN group the search for its marker fails. The error may be of any kind, but the
// output must name KMRAXS as the routine that returned it.
TEST_F(AuxTest, MissingGroupMarker) {
  HeadWriter w;
  w.order = "VBF";
  const std::string name = dir_.file("noe.axs");
  w.write(name);
  AuxStatementHead h;
  const std::string e = read_head(name, h);
  EXPECT_TRUE(is_error(e));
  EXPECT_TRUE(contains(output_, "(ERROR RETURN FROM ROUTINE: KMRAXS)")) << output_;
}

TEST_F(AuxTest, TruncationsAndByteFlipsNeverReadOutOfBounds) {
  HeadWriter w;
  const std::string name = dir_.file("full.axs");
  w.write(name);
  const std::vector<unsigned char> bytes = novek::testing::file_bytes(name);
  ASSERT_GT(bytes.size(), 100u);
  const std::string cut = dir_.file("cut.axs");
  int eof_errors = 0;
  // Even the longest cut loses the last byte of the final record, so no length may be read without
  // an error. Some cuts already fail at opening, which read_head reports with a text of its own.
  for (std::size_t n = 1; n < bytes.size(); ++n) {
    novek::testing::put_bytes(cut, std::vector<unsigned char>(bytes.begin(), bytes.begin() + static_cast<long>(n)));
    AuxStatementHead h;
    const std::string e = read_head(cut, h);
    EXPECT_TRUE(is_error(e)) << n;
    if (trim_right(e) == "E--END OF FILE DURING READ") ++eof_errors;
  }
  // Guards against all the cuts failing for some other reason, such as not being opened at all.
  EXPECT_GT(eof_errors, 0);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // The masks turn over the lowest bit, the highest bit and the whole byte. The result is not
    // checked, since a changed count or letter can still make a readable head.
    for (unsigned char flip : {0x01, 0x80, 0xFF}) {
      std::vector<unsigned char> b = bytes;
      b[i] ^= flip;
      novek::testing::put_bytes(cut, b);
      AuxStatementHead h;
      read_head(cut, h);  // any outcome but a crash or a sanitizer report
    }
  }
}

// Here the BPNF marker is found but the second of its records is missing, so the reader has to
// stop inside the group, not while looking for a marker.
TEST_F(AuxTest, FileEndingInsideAGroupIsEndOfFile) {
  HeadWriter w;
  w.order = "VBE";
  const std::string name = dir_.file("short.axs");
  w.write(name);
  // "BPNF" then only the first record of the group.
  host::OpenOptions o;
  o.status = host::OpenStatus::append;
  o.form = host::Form::binary;
  ASSERT_EQ(host::open_unit(97, name, o), 0);
  host::write_record(97, {host::OutBytes{"BPNF", 4}});
  std::vector<int32_t> v(17, 1);
  host::write_record(97, {host::OutBytes{"    ", 4}, host::OutBytes{v.data(), v.size() * 4}});
  host::close_unit(97, true);
  AuxStatementHead h;
  const std::string e = read_head(name, h);
  EXPECT_EQ(trim_right(e), "E--END OF FILE DURING READ") << output_;
  EXPECT_TRUE(contains(output_, "**STOP since end of file reached during"));
}

// The name in the Command file replaces the "Novek" passed in. It comes back without its quotes
// and without an ending, and the opened units show that .axs and .axt were added to it.
TEST_F(AuxTest, NamesFromTheCommandFileWithQuotesAndBlanks) {
  CommandFile cf;
  const std::string base = dir_.file("my model/novek");
  std::filesystem::create_directories(dir_.file("my model"));
  HeadWriter().write(base + ".axs");
  HeadWriter().write(base + ".axt");
  Wqcm& cm = cf.load("Auxiliary files = \"" + base + "\" ;\n");
  std::string axs = fixed("Novek", 128), axt = axs, e = errmes();
  int32_t su = 0, tu = 0, so = 0, to = 0;
  testing_support::StdoutCapture cap;
  KMOAXF("km", axs, axt, su, tu, so, to, 1, 0, cm, e);
  const std::string out = cap.text();
  ASSERT_FALSE(is_error(e)) << out;
  EXPECT_EQ(so, 1);
  EXPECT_EQ(to, 1);
  EXPECT_EQ(trim_right(axs), base);
  EXPECT_EQ(host::unit_full_name(su), base + ".axs");
  EXPECT_EQ(host::unit_full_name(tu), base + ".axt");
  int32_t eci = 0;
  WQECI(eci, e);
  EXPECT_EQ(eci, 1);
}

// The Command files here have no statement naming the Auxiliary files, so the names passed in
// decide. The blocks cover both files absent, only the Statement file present, and blank names
// with "rx" as the first argument.
TEST_F(AuxTest, MissingFilesAndRunvexWithoutNames) {
  {
    CommandFile cf;
    Wqcm& cm = cf.load("CPU = yes ;\n");
    std::string axs = fixed(dir_.file("absent"), 128), axt = axs, e = errmes();
    int32_t su = 0, tu = 0, so = 0, to = 0;
    testing_support::StdoutCapture cap;
    KMOAXF("km", axs, axt, su, tu, so, to, 1, 0, cm, e);
    const std::string out = cap.text();
    EXPECT_EQ(trim_right(e), "E-Unable to open Auxiliary Statement file");
    EXPECT_TRUE(contains(out, "Unable to open Auxiliary Statement file."));
  }
  {
    const std::string base = dir_.file("only");
    HeadWriter().write(base + ".axs");
    CommandFile cf;
    Wqcm& cm = cf.load("CPU = yes ;\n");
    std::string axs = fixed(base, 128), axt = axs, e = errmes();
    int32_t su = 0, tu = 0, so = 0, to = 0;
    testing_support::StdoutCapture cap;
    KMOAXF("km", axs, axt, su, tu, so, to, 1, 0, cm, e);
    cap.text();
    EXPECT_EQ(trim_right(e), "E-Unable to open Auxiliary Table file");
    EXPECT_EQ(so, 1);  // stays open for the end-of-run report
  }
  {
    CommandFile cf;
    Wqcm& cm = cf.load("CPU = yes ;\n");
    // With a blank name there is nothing to fall back on, so the error is about the names and not
    // about a file that could not be opened.
    std::string axs = blanks(128), axt = axs, e = errmes();
    int32_t su = 0, tu = 0, so = 0, to = 0;
    testing_support::StdoutCapture cap;
    KMOAXF("rx", axs, axt, su, tu, so, to, 1, 0, cm, e);
    const std::string out = cap.text();
    EXPECT_EQ(trim_right(e), "E-Auxiliary file names not specified");
    EXPECT_TRUE(contains(out, "Auxiliary file names not specified"));
  }
}

}  // namespace
}  // namespace novek::cmdtest
