// Damaged Auxiliary files: truncations and byte flips of the fixture's
// Table and Statement files end in an error status or a clean read, never a
// sanitizer report or a hang.
#include <unistd.h>

#include <fstream>
#include <iterator>

#include "modeltables/records.h"
#include "mttest.h"

namespace novek::mttest {
namespace {

// Each test writes a good file, damages a copy of its bytes and runs the readers on the result.
// The shared tables are prepared again before each run, so one damaged input does not carry over
// to the next.
class AuxCorruption : public ModelTest {
 protected:
  std::vector<unsigned char> load(const std::string& name) {
    std::ifstream f(file(name), std::ios::binary);
    return std::vector<unsigned char>((std::istreambuf_iterator<char>(f)), {});
  }
  // Reads every table from a damaged Table file; the status must be blank
  // or an error.
  void read_axt(const std::vector<unsigned char>& bytes) {
    put_bytes("bad.axt", bytes);
    fixture::prepare_tables(fixture::tiny_model(), T);
    int32_t u = fixture::open_binary(file("bad.axt"), false);
    Capture cap;
    std::string e, dtxt;
    KMCAXD("km", fixture::pad("at 23:03:17 on 30-AUG-2001", 40), dtxt, u, program_creation_text(), e);
    // Each later reader continues on the same unit, so it runs only while the status is not an
    // error.
    if (!is_err(e)) KMRXT1(u, "km", T, e);
    if (!is_err(e)) KMRXT2(u, "km", true, true, T, e);
    cap.text();
    EXPECT_TRUE(e.empty() || e[0] == 'E' || e[0] == 'W') << e;
    close(u);
  }
};

TEST_F(AuxCorruption, TableFileTruncationsAndFlips) {
  fixture::write_axt(file("model.axt"), fixture::tiny_model());
  const auto good = load("model.axt");
  ASSERT_GT(good.size(), 100u);
  // Cuts start with the empty file and stop short of the full length, so each input here is
  // incomplete.
  for (size_t n = 0; n < good.size(); n += 23) read_axt(std::vector<unsigned char>(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(n)));
  for (size_t p = 1; p < good.size(); p += 11) {
    // A fresh copy for each position keeps the damage to one byte per run.
    auto b = good;
    b[p] ^= 0x5A;
    read_axt(b);
  }
}

TEST_F(AuxCorruption, StatementFileTruncationsAndFlips) {
  char old[4096];
  ASSERT_NE(::getcwd(old, sizeof old), nullptr);
  ASSERT_EQ(::chdir(dir_.c_str()), 0);
  const fixture::Model m = fixture::tiny_model();
  fixture::write_axs(file("model.axs"), m);
  const auto good = load("model.axs");
  auto run = [&](const std::vector<unsigned char>& bytes) {
    put_bytes("bad.axs", bytes);
    fixture::prepare_tables(m, T);
    Rxinc5& x = RXINC5;
    // Sets are numbered from 1 in the module and from 0 in the model, hence k - 1.
    for (int32_t k = 1; k <= 4; ++k) {
      x.STELST(k) = m.sets[static_cast<size_t>(k - 1)].elst;
      x.SZUB(k) = m.sets[static_cast<size_t>(k - 1)].szub;
    }
    int32_t u = fixture::open_binary(file("bad.axs"), false);
    Capture cap;
    std::string e;
    int32_t el2 = 0;
    KMRFE(u, el2, e);
    if (!is_err(e)) KMTEM(el2, e);
    cap.text();
    // A warning is not accepted here, unlike in the Table file check.
    EXPECT_TRUE(e.empty() || e[0] == 'E') << e;
    // A failed reader may leave units open, so close them all before the .el2 files are deleted
    // and the unit pool starts again for the next run.
    host::close_all_units();
    for (const auto& f : std::filesystem::directory_iterator(dir_))
      if (f.path().extension() == ".el2") std::filesystem::remove(f.path());
    std::string s;
    int32_t pool = 0;
    WQUNIT("begin", pool, s);
  };
  for (size_t n = 0; n < good.size(); n += 5) run(std::vector<unsigned char>(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(n)));
  for (size_t p = 1; p < good.size(); p += 3) {
    auto b = good;
    b[p] ^= 0xA5;
    run(b);
  }
  ASSERT_EQ(::chdir(old), 0);
}

}  // namespace
}  // namespace novek::mttest
