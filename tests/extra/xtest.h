// Shared frame of the extra-statement tests: the tiny model's tables and
// element work file in a fresh directory, a Command-file store built from
// statement texts, and an independent builder of expected records.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "extra/driver.h"
#include "modeltables/mttest.h"
#include "modeltables/records.h"

namespace novek::xtest {

using mttest::Capture;
using mttest::trim;

// Expected record bytes, written field by field as the layout says.
struct Bytes {
  std::vector<unsigned char> b;
  Bytes() { t("    ", 4); }
  Bytes& t(const std::string& s, size_t n) {
    for (size_t k = 0; k < n; ++k) b.push_back(static_cast<unsigned char>(k < s.size() ? s[k] : ' '));
    return *this;
  }
  Bytes& c(char ch) {
    b.push_back(static_cast<unsigned char>(ch));
    return *this;
  }
  Bytes& i(int32_t v) {
    uint32_t u = static_cast<uint32_t>(v);
    for (int k = 0; k < 4; ++k) b.push_back(static_cast<unsigned char>(u >> (8 * k)));
    return *this;
  }
};
inline std::vector<unsigned char> action(const std::string& code) { return Bytes().t(code, 2).b; }

class ExtraTest : public mttest::ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    ASSERT_NE(::getcwd(old_, sizeof old_), nullptr);
    ASSERT_EQ(::chdir(dir_.c_str()), 0);
    load();
  }
  // The tiny model's tables and element work file, afresh.
  void load() {
    host::close_all_units();
    std::string e0;
    WQUNIT("begin", el2, e0);
    for (const auto& f : std::filesystem::directory_iterator(dir_)) std::filesystem::remove(f.path());
    model = fixture::tiny_model();
    read_tables(model);
    fixture::write_axs(file("model.axs"), model);
    int32_t axs = fixture::open_binary(file("model.axs"), false);
    std::string e;
    KMRFE(axs, el2, e);
    ASSERT_EQ(e, "");
    KLXST = ExtraParserState{};
  }
  void TearDown() override {
    ASSERT_EQ(::chdir(old_), 0);
    ModelTest::TearDown();
  }
  // The Command-file store of the statements, one after the other.
  void set_store(const std::vector<std::string>& stmts) {
    cm = Wqcm{};
    std::string all;
    const auto n = static_cast<int64_t>(stmts.size());
    cm.CMST.take(n);
    cm.CMEN.take(n);
    for (size_t k = 0; k < stmts.size(); ++k) {
      cm.CMST(static_cast<int64_t>(k + 1)) = static_cast<int32_t>(all.size() + 1);
      all += stmts[k];
      cm.CMEN(static_cast<int64_t>(k + 1)) = static_cast<int32_t>(all.size());
    }
    cm.CMCH.take(static_cast<int64_t>(all.size()));
    for (size_t k = 0; k < all.size(); ++k) cm.CMCH(static_cast<int64_t>(k + 1)) = all[k];
    cm.NCM = cm.MMCM = static_cast<int32_t>(n);
    cm.MMCMCH = static_cast<int32_t>(all.size());
  }
  // Runs the phase on the statements; the terminal output in `out`.
  std::string run(const std::vector<std::string>& stmts) {
    set_store(stmts);
    phase = ExtraPhase{};
    phase.EL2UN = el2;
    ExtraTables E{RXINC5, T, KMRUN.NSTEL, ndisp};
    std::string e;
    {
      Capture cap;
      KMPEAC(phase, E, cm, e);
      out = cap.text();
    }
    return e;
  }
  // The records of the work file (closed first).
  std::vector<std::vector<unsigned char>> exs_records() {
    if (phase.EXSOPN) {
      close(phase.EXSUN);
      phase.EXSOPN = 0;
    }
    return records(exs_name());
  }
  std::string exs_name() const {
    for (const auto& f : std::filesystem::directory_iterator(dir_))
      if (f.path().extension() == ".exs") return f.path().filename().string();
    return "";
  }
  size_t files_with(const std::string& ext) const {
    size_t n = 0;
    for (const auto& f : std::filesystem::directory_iterator(dir_))
      if (f.path().extension() == ext) ++n;
    return n;
  }
  std::string element(int32_t rec) {
    std::string b(12, ' '), e;
    KLGTRC(el2, rec, b, e);
    return b;
  }

  fixture::Model model;
  Wqcm cm;
  ExtraPhase phase;
  int32_t el2 = 0, ndisp = 0;
  std::string out;
  char old_[4096] = {};
};

}  // namespace novek::xtest
