// Damaged reuse files: an LU file saved by one run and damaged before the
// next run reuses it (indices moved out of range or within it, KEEP
// changed, the file cut short), and a damaged pivot work file. The run
// must stop with an error naming the file, never crash, and never take a
// solution that differs from the one the undamaged file gives.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "closure_shocks/environment.h"
#include "common/tempdir.h"
#include "host/hostfile.h"
#include "linsys/step_fixture.h"
#include "linsys/stepsolver.h"
#include "linsys/support.h"
#include "linsys/system_fixture.h"
#include "sparselu/ma28.h"
#include "sparselu/matgen.h"
#include "sparselu/peers.h"

namespace novek {
namespace {

using sparsetest::Triplets;
using test::Capture;
using test::errmes;
using test::trimmed;

const ModelId kId{"NOVEK", 7, "a test model"};
using Bytes = std::vector<char>;

Bytes read_file(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

void write_file(const std::string& name, const Bytes& b) {
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out.write(b.data(), static_cast<std::streamsize>(b.size()));
}

// The byte offset of the first occurrence of the integers V in B (-1 when
// absent).
int64_t find_ints(const Bytes& b, const int32_t* v, size_t count) {
  const size_t len = count * 4;
  if (b.size() < len) return -1;
  for (size_t at = 0; at + len <= b.size(); ++at) {
    if (std::memcmp(b.data() + at, v, len) == 0) return static_cast<int64_t>(at);
  }
  return -1;
}

int32_t int_at(const Bytes& b, int64_t at) {
  int32_t v = 0;
  std::memcpy(&v, b.data() + at, 4);
  return v;
}

void set_int(Bytes& b, int64_t at, int32_t v) { std::memcpy(b.data() + at, &v, 4); }

std::vector<float> exogenous(int32_t n) {
  std::vector<float> c(static_cast<size_t>(n));
  for (int32_t i = 0; i < n; ++i) c[static_cast<size_t>(i)] = static_cast<float>(std::cos(0.3 * i) + 0.1);
  return c;
}

// The step solver with the LU file flags and the run's model.
struct Solver : test::StepArrays {
  int32_t newluf = 0, uselu = 0;
  Solver(int32_t order, int32_t store, bool scale, bool ma48) : StepArrays(order, store, ma48, scale) {
    s.NEWLUF = &newluf;
    s.USELU = &uselu;
    s.MODEL = &kId;
  }
  std::string step(std::string& e) {
    Capture cap;
    KMSIM(s, e);
    return cap.text();
  }
};

// One saved LU file of a small system and the solution of the run that
// reuses it undamaged; where in the file its arrays lie.
struct SavedLu {
  Triplets t;
  std::vector<float> ex;
  bool ma48 = true;
  std::string name;
  Bytes bytes;
  std::vector<float> clean;
  int32_t n = 0, ns = 0, l = 0;
  int32_t first_factor = 0;  // position of the first L entry of the first block with factors
  int64_t a_at = -1, cscal_at = -1, irn_at = -1, keep_at = -1, icn_at = -1, ikeep_at = -1, scal_at = -1;
};

struct DamagedLuTest : test::FreshStepSolver {
  // Saves the first factors of T in an LU file.
  SavedLu save(const Triplets& t, bool ma48) {
    SavedLu s;
    s.t = t;
    s.ma48 = ma48;
    s.n = t.n;
    s.ex = exogenous(t.n);
    s.name = dir.file(ma48 ? "saved48.lu" : "saved28.lu");
    KMSIM_STATE = StepSolverState{};
    host::close_all_units();
    std::string e = errmes();
    EXPECT_TRUE(test::open_work(76, dir.file("save.pwk")));
    EXPECT_TRUE(test::open_work(77, s.name));
    WREN4(77, kId.MODEL, kId.VERSION, kId.IDENT, 1, {fixed("x", 15)}, {t.n}, {0}, {t.n}, 10, 0, {}, 0, {}, 8000,
          30000, e);
    Solver one(t.n, 40 * t.ne(), true, ma48);
    one.s.PWKUN = 76;
    one.s.NEWLU = 77;
    one.newluf = 1;
    one.assemble(t, s.ex);
    const std::string out = one.step(e);
    EXPECT_FALSE(is_error(e)) << out;
    host::close_all_units();
    std::filesystem::remove(dir.file("save.pwk"));
    s.bytes = read_file(s.name);
    const int32_t n = t.n;
    if (ma48) {
      s.ns = one.keep[static_cast<size_t>(6 * n + 1)] - 1;
      s.l = KMSIM_STATE.BOUNDS[1];
      const int32_t nb = one.keep[static_cast<size_t>(6 * n + 4)];
      s.keep_at = find_ints(s.bytes, one.keep.data(), static_cast<size_t>(6 * n + 2 + 3 * nb));
      int32_t j1 = 1;
      for (int32_t b = 1; b <= nb && s.first_factor == 0; ++b) {
        const int32_t nc = one.keep[static_cast<size_t>(6 * n + 3 * b - 1)];
        if (one.keep[static_cast<size_t>(6 * n + 3 * b)] > 0) {
          // Relative positions 1 and 2 of a block's factors hold counts; the
          // first column's pivot follows its U entries (none).
          const int32_t at = s.ns + (b == 1 ? 1 : one.keep[static_cast<size_t>(6 * n + 3 * b + 1)]);
          const int32_t iptrl = one.keep[static_cast<size_t>(2 * n + j1 - 1)];
          const int32_t iptru = one.keep[static_cast<size_t>(3 * n + j1 - 1)];
          if (iptrl >= iptru + 2) s.first_factor = at - 1 + iptru + 2;
        }
        j1 += nc;
      }
      s.irn_at = find_ints(s.bytes, one.irn.data(), static_cast<size_t>(s.l));
      s.cscal_at = find_ints(s.bytes, reinterpret_cast<const int32_t*>(one.cscal.data()), static_cast<size_t>(n));
      s.a_at = find_ints(s.bytes, reinterpret_cast<const int32_t*>(one.a.data()), static_cast<size_t>(s.l));
    } else {
      s.l = MA28P.IPART[1];
      s.first_factor = MA28P.IPART[0];
      s.a_at = find_ints(s.bytes, reinterpret_cast<const int32_t*>(one.a.data()), static_cast<size_t>(s.l));
      s.icn_at = find_ints(s.bytes, one.jcn.data(), static_cast<size_t>(s.l));
      s.ikeep_at = find_ints(s.bytes, one.keep.data(), static_cast<size_t>(5 * n));
    }
    const char tag[] = "SCAL";
    for (size_t at = 0; at + 4 <= s.bytes.size(); ++at) {
      if (std::memcmp(s.bytes.data() + at, tag, 4) == 0) s.scal_at = static_cast<int64_t>(at);
    }
    std::string e2;
    std::string out2;
    s.clean = reuse(s, s.bytes, e2, out2);
    EXPECT_FALSE(is_error(e2)) << out2;
    return s;
  }

  // A run that reuses the LU file with the contents B: its solution, with
  // its ERRMES and output.
  std::vector<float> reuse(const SavedLu& s, const Bytes& b, std::string& e, std::string& out) {
    KMSIM_STATE = StepSolverState{};
    host::close_all_units();
    const std::string name = dir.file(s.ma48 ? "reused48.lu" : "reused28.lu");
    write_file(name, b);
    std::filesystem::remove(dir.file("reuse.pwk"));
    EXPECT_TRUE(test::open_work(78, dir.file("reuse.pwk")));
    host::OpenOptions o;
    o.form = host::Form::binary;
    EXPECT_EQ(host::open_unit(79, name, o), 0);
    Solver two(s.n, 40 * s.t.ne(), false, s.ma48);
    two.s.PWKUN = 78;
    two.s.OLDLU = 79;
    two.uselu = 1;
    two.assemble(s.t, s.ex);
    e = errmes();
    out = two.step(e);
    host::close_all_units();
    return two.cumcol;
  }
};

// A refused file: an error, the " %% " line naming the file, and the
// advice to calculate the decomposition from scratch.
void expect_refused(const std::string& e, const std::string& out, const char* code, const std::string& what) {
  EXPECT_EQ(trimmed(e), code) << what << "\n" << out;
  EXPECT_NE(out.find("%% Cannot use the LU decomposition on the LU file"), std::string::npos) << what << out;
  EXPECT_NE(out.find("reused48.lu"), std::string::npos) << what << out;
  EXPECT_NE(out.find("from scratch"), std::string::npos) << what << out;
}

TEST_F(DamagedLuTest, TheUndamagedFileGivesTheSolutionOfTheSystem) {
  const SavedLu s = save(sparsetest::cgeLike(150, 3, 7, 41), true);
  ASSERT_GE(s.irn_at, 0);
  ASSERT_GE(s.keep_at, 0);
  ASSERT_GE(s.scal_at, 0);
  ASSERT_GT(s.l, s.ns);  // factors behind the stored entries
  sparsetest::Umfpack u(s.t);
  ASSERT_TRUE(u.factor());
  std::vector<double> b(s.ex.begin(), s.ex.end());
  for (double& v : b) v = -v;
  EXPECT_LT(test::rel_diff(s.clean.data(), u.solve(b)), 5e-5);
}

TEST_F(DamagedLuTest, IndicesMovedOrKeepChangedAreRefusedWithTheFileNamed) {
  const SavedLu s = save(sparsetest::cgeLike(150, 3, 7, 41), true);
  ASSERT_GE(s.irn_at, 0);
  ASSERT_GE(s.keep_at, 0);
  ASSERT_GT(s.first_factor, s.ns);
  const int32_t n = s.n;
  auto irn = [&](int32_t p) { return s.irn_at + 4 * static_cast<int64_t>(p - 1); };
  auto keep = [&](int64_t k) { return s.keep_at + 4 * (k - 1); };
  struct Case {
    const char* what;
    std::function<void(Bytes&)> damage;
    const char* code;
  };
  const Case cases[] = {
      // A byte flip that moves a row index of a stored entry by 16384.
      {"stored row index out of range", [&](Bytes& b) { b[static_cast<size_t>(irn(s.ns / 2) + 1)] ^= 0x40; },
       "E-Damaged LU file"},
      {"factor row index out of range", [&](Bytes& b) { set_int(b, irn(s.first_factor), n + 7); },
       "E-Damaged LU file"},
      {"factor row index within its range", [&](Bytes& b) {
         const int32_t r = int_at(b, irn(s.first_factor));
         set_int(b, irn(s.first_factor), r == 1 ? 2 : r - 1);
       },
       "E-Damaged LU file"},
      {"row permutation with a repeated row", [&](Bytes& b) { set_int(b, keep(1), int_at(b, keep(2))); },
       "E-Damaged LU file"},
      {"column permutation out of range", [&](Bytes& b) { set_int(b, keep(n + 3), n + 1); }, "E-Damaged LU file"},
      {"pointer of the stored entries", [&](Bytes& b) { set_int(b, keep(4 * n + 10), int_at(b, keep(4 * n + 12)) + 1); },
       "E-Damaged LU file"},
      {"order of a block", [&](Bytes& b) { set_int(b, keep(6 * n + 3), n + 1); }, "E-Damaged LU file"},
      {"number of blocks", [&](Bytes& b) { set_int(b, keep(6 * n + 5), 0); }, nullptr},
      // Two rows of the stored entries' permutation swapped: every index in
      // range, a different system.
      {"two rows of the permutation swapped",
       [&](Bytes& b) {
         const int32_t a = int_at(b, keep(4)), c = int_at(b, keep(9));
         set_int(b, keep(4), c);
         set_int(b, keep(9), a);
       },
       "E-LU file does not fit the equations"},
      {"two columns of the permutation swapped",
       [&](Bytes& b) {
         const int32_t a = int_at(b, keep(n + 5)), c = int_at(b, keep(n + 11));
         set_int(b, keep(n + 5), c);
         set_int(b, keep(n + 11), a);
       },
       "E-LU file does not fit the equations"},
  };
  for (const Case& c : cases) {
    Bytes b = s.bytes;
    c.damage(b);
    std::string e, out;
    reuse(s, b, e, out);
    if (c.code != nullptr) {
      expect_refused(e, out, c.code, c.what);
    } else {
      EXPECT_TRUE(is_error(e)) << c.what << "\n" << out;
    }
  }
}

TEST_F(DamagedLuTest, RowIndexChangedWithinItsRangeIsRefused) {
  const SavedLu s = save(sparsetest::cgeLike(150, 3, 7, 41), true);
  ASSERT_GE(s.irn_at, 0);
  // Every stored entry in turn moved to another row of the same range:
  // either the block structure refuses it or the entries no longer match
  // the assembled equations.
  for (int32_t p = 1; p <= s.ns; p += 7) {
    Bytes b = s.bytes;
    const int64_t at = s.irn_at + 4 * static_cast<int64_t>(p - 1);
    const int32_t r = int_at(b, at);
    set_int(b, at, r == 1 ? 2 : r - 1);
    std::string e, out;
    reuse(s, b, e, out);
    EXPECT_TRUE(trimmed(e) == "E-Damaged LU file" || trimmed(e) == "E-LU file does not fit the equations")
        << "entry " << p << ": " << e << "\n" << out;
  }
}

// Any single index of the factors or of KEEP replaced, in range or out of
// it: never a crash, and either an error or the undamaged file's solution.
TEST_F(DamagedLuTest, AnyChangedIndexStopsTheRunOrLeavesTheSolution) {
  const SavedLu s = save(sparsetest::cgeLike(150, 3, 7, 41), true);
  ASSERT_GE(s.irn_at, 0);
  ASSERT_GE(s.keep_at, 0);
  const int32_t n = s.n;
  std::mt19937 rng(47);
  const int64_t nkeep = 6 * n + 2 + 3 * static_cast<int64_t>(int_at(s.bytes, s.keep_at + 4 * (6 * n + 4)));
  int refused = 0;
  for (int k = 0; k < 160; ++k) {
    Bytes b = s.bytes;
    const bool in_keep = k % 2 == 0;
    const int64_t count = in_keep ? nkeep : s.l;
    const int64_t at = (in_keep ? s.keep_at : s.irn_at) + 4 * static_cast<int64_t>(rng() % count);
    const int32_t old = int_at(b, at);
    int32_t v = old;
    switch (k % 4) {
      case 0: v = old + 1; break;
      case 1: v = old - 1; break;
      case 2: v = static_cast<int32_t>(rng() % (n + 2)) - 1; break;
      default: v = old ^ (1 << (rng() % 31)); break;
    }
    if (v == old) continue;
    set_int(b, at, v);
    std::string e, out;
    const std::vector<float> x = reuse(s, b, e, out);
    if (is_error(e)) {
      ++refused;
      continue;
    }
    EXPECT_EQ(x, s.clean) << "byte " << at << ": " << old << " -> " << v << "\n" << out;
  }
  EXPECT_GT(refused, 60);
}

TEST_F(DamagedLuTest, FileCutShortIsRefused) {
  const SavedLu s = save(sparsetest::cgeLike(150, 3, 7, 41), true);
  ASSERT_GE(s.scal_at, 0);
  const int64_t size = static_cast<int64_t>(s.bytes.size());
  struct Case {
    const char* what;
    int64_t keep;
  } cases[] = {{"half of the factors", s.irn_at + 4 * (s.l / 2)},
               {"the scale factors lost", s.scal_at - 1},
               {"the last bytes lost", size - 3},
               {"the scale factors' tag only", s.scal_at + 5}};
  for (const auto& c : cases) {
    Bytes b(s.bytes.begin(), s.bytes.begin() + c.keep);
    std::string e, out;
    reuse(s, b, e, out);
    EXPECT_TRUE(is_error(e)) << c.what << "\n" << out;
  }
  // Without its scale factors (the tag's record begins with its one-byte
  // length) the file claims an unscaled system: its entries are not those
  // of the equations.
  Bytes b(s.bytes.begin(), s.bytes.begin() + s.scal_at - 1);
  std::string e, out;
  reuse(s, b, e, out);
  expect_refused(e, out, "E-LU file does not fit the equations", "scale factors lost");
}

TEST_F(DamagedLuTest, ChangedValueOrScaleFactorIsRefused) {
  const SavedLu s = save(sparsetest::cgeLike(150, 3, 7, 41), true);
  ASSERT_GE(s.a_at, 0);
  ASSERT_GE(s.scal_at, 0);
  auto scaled = [](Bytes& b, int64_t at) {
    float v = 0;
    std::memcpy(&v, b.data() + at, 4);
    v *= 1.5f;
    std::memcpy(b.data() + at, &v, 4);
  };
  // Values of the stored entries.
  for (int32_t k : {1, 17, 101}) {
    Bytes b = s.bytes;
    scaled(b, s.a_at + 4 * static_cast<int64_t>(k - 1));
    std::string e, out;
    reuse(s, b, e, out);
    expect_refused(e, out, "E-LU file does not fit the equations", "stored value");
  }
  // A value of the factors.
  {
    ASSERT_GT(s.first_factor, s.ns);
    Bytes b = s.bytes;
    scaled(b, s.a_at + 4 * static_cast<int64_t>(s.first_factor - 1));
    std::string e, out;
    reuse(s, b, e, out);
    expect_refused(e, out, "E-Damaged LU file", "factor value");
  }
  // A column scale factor.
  ASSERT_GE(s.cscal_at, 0);
  Bytes b = s.bytes;
  scaled(b, s.cscal_at + 4 * (s.n - 1));
  std::string e, out;
  reuse(s, b, e, out);
  expect_refused(e, out, "E-LU file does not fit the equations", "scale factor");
}

TEST_F(DamagedLuTest, DamagedMa28FactorsAreRefused) {
  const SavedLu s = save(sparsetest::cgeLike(150, 3, 7, 43), false);
  ASSERT_GE(s.icn_at, 0);
  ASSERT_GE(s.ikeep_at, 0);
  const int32_t n = s.n;
  struct Case {
    const char* what;
    int64_t at;
    int32_t value;
  } cases[] = {{"column number out of range", s.icn_at + 4 * (s.l / 2), n + 16384},
               {"column number zero", s.icn_at + 4 * (s.l - 1), 0},
               {"row lengths", s.ikeep_at, 1 << 20},
               {"row permutation", s.ikeep_at + 4 * n, n + 1}};
  for (const auto& c : cases) {
    Bytes b = s.bytes;
    set_int(b, c.at, c.value);
    std::string e, out;
    reuse(s, b, e, out);
    EXPECT_EQ(trimmed(e), "E-Damaged LU file") << c.what << "\n" << out;
  }
  // Factor values changed (one made not a number): the equations are not
  // satisfied with them.
  ASSERT_GE(s.a_at, 0);
  for (const float v : {std::nanf(""), 1.0e3f}) {
    Bytes b = s.bytes;
    char* at = b.data() + s.a_at + 4 * static_cast<int64_t>(s.first_factor - 1);
    float x = 0;
    std::memcpy(&x, at, 4);
    x = std::isnan(v) ? v : x * v;
    std::memcpy(at, &x, 4);
    std::string e, out;
    reuse(s, b, e, out);
    EXPECT_EQ(trimmed(e), "E-LU file does not solve the equations") << out;
  }
}

// The pivot work file of a run damaged between its writing and its
// reading: the first step's decomposition read back for a redone
// subinterval, the pivots reused at a later step, and the stored structure
// compared at that step.
TEST_F(DamagedLuTest, DamagedPivotWorkFileStopsTheRun) {
  const Triplets t = sparsetest::cgeLike(150, 3, 7, 45);
  const Triplets again = sparsetest::newValues(t, 0.2, 46);
  const std::vector<float> ex = exogenous(t.n);
  const int32_t n = t.n;
  const std::string pwk = dir.file("run.pwk");
  struct Case {
    const char* what;
    bool redo;  // else the run's second step
    bool keep;  // KEEP changed, else the stored column pointers
  } cases[] = {{"decomposition of a redone subinterval", true, true},
               {"pivots reused at the second step", false, true},
               {"structure compared at the second step", false, false}};
  for (const Case& c : cases) {
    KMSIM_STATE = StepSolverState{};
    host::close_all_units();
    std::filesystem::remove(pwk);
    ASSERT_TRUE(test::open_work(76, pwk));
    Solver first(n, 40 * t.ne(), true, true);
    first.s.PWKUN = 76;
    first.s.AUTACC = c.redo ? 1 : 0;
    first.s.NSTEPS = 2;
    first.assemble(t, ex);
    std::string e = errmes();
    std::string out = first.step(e);
    ASSERT_FALSE(is_error(e)) << out;
    // The file as step 1 left it, damaged where the next read finds it.
    ASSERT_EQ(host::close_unit(76, true), 0);
    Bytes b = read_file(pwk);
    const int32_t nb = first.keep[static_cast<size_t>(6 * n + 4)];
    if (c.keep) {
      const int64_t at = find_ints(b, first.keep.data(), static_cast<size_t>(6 * n + 2 + 3 * nb));
      ASSERT_GE(at, 0) << c.what;
      set_int(b, at + 4, int_at(b, at));  // a repeated row in the permutation
    } else {
      // The column pointers of slot 1: one beyond the entries.
      const int64_t at = find_ints(b, first.colptr.data(), static_cast<size_t>(n));
      ASSERT_GE(at, 0) << c.what;
      set_int(b, at + 4, t.ne() + 100);
    }
    write_file(pwk, b);
    host::OpenOptions o;
    o.form = host::Form::binary;
    ASSERT_EQ(host::open_unit(76, pwk, o), 0);
    if (c.redo) {
      ASSERT_TRUE(test::open_work(83, dir.file("run.ewk")));
      float v = 1.0f;
      int32_t row = 1, col = 1;
      ASSERT_EQ(host::write_record(83, {{&v, 4}, {&row, 4}, {&col, 4}}), 0);
      Solver redo(n, 40 * t.ne(), true, true);
      redo.s.PWKUN = 76;
      redo.s.AUTACC = 1;
      redo.s.FSTREU = 1;
      redo.s.SHSTRD = 1;
      redo.s.EWKUN = 83;
      redo.s.STRHNZ = 1;
      redo.s.NATT = 2;
      redo.cumcol = ex;
      e = errmes();
      out = redo.step(e);
    } else {
      first.assemble(again, ex);
      first.s.KSTEP = first.s.KSTEPA = 2;
      e = errmes();
      out = first.step(e);
    }
    EXPECT_EQ(trimmed(e), "E-Damaged pivot work file") << c.what << "\n" << out;
    EXPECT_NE(out.find("%% The pivot work file of this run is damaged"), std::string::npos) << c.what << out;
  }
}

}  // namespace
}  // namespace novek
