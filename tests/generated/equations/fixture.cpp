/*
 * Builds a complete in-memory model for the equation routines and records what they hand over. The
 * constructor fills set sizes, subset maps, offsets and coefficients, and installs recording
 * services; a routine then runs on args, and its rows, count lines and interpreted calls land in
 * the Model's vectors. The services are plain functions, so they reach the Model through the
 * file-level pointer, which allows one live Model at a time. Services and coefficients are shared
 * by the whole process, so the destructor restores the former and empties the latter.
 */
#include "fixture.h"

#include <gtest/gtest.h>

#include "common/capture.h"
#include "common/runstart.h"
#include "runctl/errors.h"

namespace novek::eqtest {

namespace {

Model* current = nullptr;

// Records the row and counts its entries as the linear system would in
// raw mode (zeros only with KEEPZ) or closure mode (the letter decides).
void record_row(EquationArgs& A, int32_t e, int32_t v, int32_t ROWNO, int32_t& NENT,
                int32_t& LHSCNT, int32_t& RHSCNT, std::string&) {
  HandedRow r{e, v, ROWNO, {}};
  for (int32_t k = 1; k <= NENT; ++k) {
    const float x = A.ENT(k);
    const int32_t c = A.ICN(k);
    r.entries.emplace_back(c, x);
    // The entry is already recorded above; a zero is only left out of the counts here.
    if (x == 0.0f && A.T.KEEPZ == 0) continue;
    if (A.T.CLSMOD == 0) {
      ++LHSCNT;
    } else {
      // SHENV is a zero-based pointer while columns count from 1, hence the - 1: for v = 5 and c =
      // 3 this reads index 5000 + 3 - 1 = 5002, the letter that status(5, 3) returns.
      const char s = A.T.SHENV[A.COLOFS[static_cast<size_t>(v - 1)] + c - 1];
      // An 'n' column counts even a zero kept by KEEPZ, whereas an 's' column counts nonzero
      // values only.
      if (s == 'n') ++LHSCNT;
      if (s == 's' && x != 0.0f) ++RHSCNT;
    }
  }
  current->rows.push_back(std::move(r));
  // NENT is the caller's own counter, so zeroing it empties the row buffer for the next row.
  NENT = 0;
}
void record_count_raw(int32_t L, std::string&) {
  current->events.push_back("count " + std::to_string(L));
}
void record_count_closure(int32_t L, int32_t R, std::string&) {
  current->events.push_back("count " + std::to_string(L) + " " + std::to_string(R));
}
// Setting ERRMES as well as the event makes the report an error for the calling routine.
void record_arith(std::string_view KIND, int32_t CODE, std::string& ERRMES) {
  current->events.push_back("arith '" + std::string(KIND) + "' " + std::to_string(CODE));
  ERRMES = "E-Arithmetic code " + std::to_string(CODE);
}
void record_interpreted(EquationArgs&, const InterpretedCall& k, std::string&) {
  current->interpreted.push_back(k);
}

}  // namespace

Model::Model()
    : args{MMNST, SSZ,   MMNSS,  SSMPST, DSSMP, SSMP, ECHO1,  DOEQ, KSTEP,  NUMVAR,
           VCNM,  VARSIZ, NUMEQ, EQSIZ,  ROWOFS, COLOFS, VARSTA, MCO, ENT, ICN, ADR, LRW,
           AXSUN, CWKUN, PHARR1, T} {
  novek::testing_common::set_terminal_run_settings();
  current = this;
  // The copy has to be taken before the recorders go in, since the destructor puts it back. Tests
  // that replace a service later are undone by the same restore.
  saved_ = eq::services();
  eq::Services& s = eq::services();
  s.hand_over = record_row;
  s.count_raw = record_count_raw;
  s.count_closure = record_count_closure;
  s.arith_error = record_arith;
  s.interpreted = record_interpreted;

  SSZ.take(MMNST, 1);
  for (const auto& [k, n] : fixture_sizes()) SSZ(k) = n;
  SSMPST.take(MMNSS, 1);
  std::vector<int32_t> flat;
  for (int32_t m = 1; m <= MMNSS; ++m) {
    // Starts are 1-based positions in the joined list. Map 1 holds two elements and starts at 1,
    // map 2 holds one and starts at 3, map 3 starts at 4. A subset without a fixture map gets the
    // single element 1, so each start points at a real entry.
    SSMPST(m) = static_cast<int32_t>(flat.size()) + 1;
    auto it = fixture_maps().find(m);
    if (it == fixture_maps().end()) {
      flat.push_back(1);
    } else {
      for (int32_t x : it->second) flat.push_back(x);
    }
  }
  DSSMP = static_cast<int32_t>(flat.size());
  SSMP.take(DSSMP);
  for (int32_t i = 0; i < DSSMP; ++i) SSMP(i + 1) = flat[static_cast<size_t>(i)];

  VARSIZ.assign(NUMVAR, 0);
  ROWOFS.assign(NUMEQ, 0);
  COLOFS.assign(NUMVAR, 0);
  for (int32_t e = 1; e <= NUMEQ; ++e) ROWOFS[static_cast<size_t>(e - 1)] = 1000 * e;
  for (int32_t v = 1; v <= NUMVAR; ++v) COLOFS[static_cast<size_t>(v - 1)] = 1000 * v;
  VARSTA.assign(static_cast<size_t>(NUMVAR), 'y');
  VCNM.assign(static_cast<size_t>(NUMVAR), "");
  for (int32_t v = 1; v <= NUMVAR; ++v) VCNM[static_cast<size_t>(v - 1)] = "v" + std::to_string(v);
  EQSIZ.assign(static_cast<size_t>(NUMEQ), 0);
  // Variable v owns columns 1000 v + 1 to 1000 v + 1000, so the last one, 362, ends at 363000 =
  // 1000 * (NUMVAR + 1).
  const int32_t ncol = 1000 * (NUMVAR + 1);
  SHENV.take(ncol, 'n');
  LHSMAP.take(ncol, 0);
  for (int32_t k = 1; k <= ncol; ++k) LHSMAP(k) = k;
  XSHOCK.take(ncol, 0.0f);
  CUMCOL.take(1000 * (NUMEQ + 1), 0.0f);
  T.MMNCOL = ncol;
  T.SHENV = SHENV.data();
  T.LHSMAP = LHSMAP.data();
  T.XSHOCK = XSHOCK.data();
  // All three shock pointers share one zero-filled array.
  T.XSHOC2 = XSHOCK.data();
  T.XSHOC3 = XSHOCK.data();
  T.MMNROW = static_cast<int32_t>(CUMCOL.extent());
  T.CUMCOL = CUMCOL.data();
  T.NUMROW = T.MMNROW;
  T.NUMCOL = ncol;
  T.STRHNZ = &STRHNZ;
  T.EQNZ = &EQNZ;
  ENT.take(MCO);
  ICN.take(MCO);
  ADR.take(MCO);
  LRW.take(MCO);
  // Comes last because it reads SSZ and writes into VARSIZ, which must already have NUMVAR
  // elements.
  fill_coefficients();
}

Model::~Model() {
  eq::services() = saved_;
  for (const auto& [n, sets] : coefficient_sets()) {
    NOVEK.C[static_cast<size_t>(n)].v.clear();
    NOVEK.C[static_cast<size_t>(n)].on = false;
  }
  NOVEK.CIS[55] = 0;
  NOVEK.CIS[110] = 0;
  NOVEK.CS[31] = 0.0f;
  NOVEK.CS[235] = 0.0f;
  for (int32_t n : scalar_coefficients()) NOVEK.CS[static_cast<size_t>(n)] = 0.0f;
  current = nullptr;
}

// Multiplies the sizes of the argument sets: variable 15 over sets 6, 7 and 1 has 4 * 4 * 2 = 32
// elements, and a variable without arguments has 1. A variable not listed in variable_sets()
// throws from at().
int64_t Model::var_size(int32_t v) const {
  int64_t n = 1;
  for (int32_t s : variable_sets().at(v)) n *= SSZ(s);
  return n;
}

// Replaces the whole service table, so rows and events record nothing from here on. The pointers
// in T are set after the stores are taken, because they must address the new storage.
void Model::use_linear_system(int32_t n) {
  eq::services() = eq::linear_system_services();
  EQCOEF.take(n);
  EQROW.take(n);
  EQCOL.take(n);
  T.MMNZ = n;
  T.EQCOEF = EQCOEF.data();
  T.EQROW = EQROW.data();
  T.EQCOL = EQCOL.data();
  EQNZ = 0;
}

// Only coefficients and VARSIZ follow the new size. The subset maps keep their lengths, so a small
// set must not grow beyond its map.
void Model::resize(int32_t k, int32_t n) {
  SSZ(k) = n;
  fill_coefficients();
}

void Model::fill_coefficients() {
  for (const auto& [n, sets] : coefficient_sets()) {
    RealArray& c = NOVEK.C[static_cast<size_t>(n)];
    c.rank = static_cast<int>(sets.size());
    int64_t ext[4] = {1, 1, 1, 1};
    for (size_t d = 0; d < sets.size(); ++d) {
      // A negative set size counts as 0, which leaves the array empty and the loops below without
      // a pass.
      ext[d] = SSZ(sets[d]) < 0 ? 0 : SSZ(sets[d]);
      c.ext[d] = ext[d];
    }
    c.v.assign(static_cast<size_t>(ext[0] * ext[1] * ext[2] * ext[3]), 0.0f);
    c.on = true;
    for (int64_t l = 1; l <= ext[3]; ++l)
      for (int64_t k = 1; k <= ext[2]; ++k)
        for (int64_t j = 1; j <= ext[1]; ++j)
          for (int64_t i = 1; i <= ext[0]; ++i) {
            // An index the coefficient does not have enters the value as 0, although its loop runs
            // once at 1. Element 3 of coefficient 25 is thus 25.003, and element (2, 1) of
            // coefficient 4 is 4.012.
            const int32_t jj = sets.size() > 1 ? static_cast<int32_t>(j) : 0;
            const int32_t kk = sets.size() > 2 ? static_cast<int32_t>(k) : 0;
            const int32_t ll = sets.size() > 3 ? static_cast<int32_t>(l) : 0;
            c(i, j, k, l) = fixture_value(n, static_cast<int32_t>(i), jj, kk, ll);
          }
  }
  NOVEK.CS[31] = fixture_value(31, 0, 0, 0);
  NOVEK.CS[235] = fixture_value(235, 0, 0, 0);
  for (int32_t n : scalar_coefficients()) NOVEK.CS[static_cast<size_t>(n)] = fixture_value(n, 0, 0, 0);
  for (const auto& [v, sets] : variable_sets()) VARSIZ[static_cast<size_t>(v - 1)] = static_cast<int32_t>(var_size(v));
}

std::string run(Model& m, eq::Routine routine) {
  std::string ERRMES;
  testing::Capture out;
  routine(m.args, ERRMES);
  out.text();
  return ERRMES;
}

std::map<int32_t, HandedRow> rows_of(const Model& m, int32_t e) {
  std::map<int32_t, HandedRow> rows;
  // If a row number was handed over twice for the equation, the later row replaces the earlier.
  for (const HandedRow& r : m.rows)
    if (r.e == e) rows[r.row] = r;
  return rows;
}

void expect_calls_without_equations(eq::Routine driver, const char* name, size_t interpreted) {
  Model m;
  m.ECHO1 = 1;
  m.DOEQ = 0;
  std::string ERRMES;
  testing::Capture out;
  driver(m.args, ERRMES);
  EXPECT_EQ(out.text(), "") << name;
  EXPECT_EQ(ERRMES, "") << name;
  EXPECT_EQ(m.interpreted.size(), interpreted) << name;
  EXPECT_TRUE(m.rows.empty()) << name;
}

void expect_error_stops_group(eq::Routine driver, const char* name, const char* routine, const char* next,
                              size_t interpreted) {
  Model m;
  // Must follow the construction of m, which installs record_row. The error appears at the first
  // row handed over.
  eq::services().hand_over = [](EquationArgs&, int32_t, int32_t, int32_t, int32_t& NENT, int32_t&, int32_t&,
                                std::string& ERRMES) {
    NENT = 0;
    ERRMES = "E-Write failed";
  };
  std::string ERRMES;
  testing::Capture out;
  driver(m.args, ERRMES);
  const std::string text = out.text();
  EXPECT_EQ(ERRMES, "E-Write failed") << name;
  EXPECT_EQ(m.interpreted.size(), interpreted) << name;
  const size_t own = text.find("(ERROR RETURN FROM ROUTINE: " + std::string(routine) + ")");
  const size_t frame = text.find("(ERROR RETURN FROM ROUTINE: " + std::string(name) + ")");
  ASSERT_NE(own, std::string::npos) << text;
  ASSERT_NE(frame, std::string::npos) << text;
  // The trace is written from the inside out, so the failing routine's line must stand before the
  // driver's.
  EXPECT_LT(own, frame);
  EXPECT_EQ(text.find(next), std::string::npos) << text;
}

}  // namespace novek::eqtest
