// Time of each equation group driver built here (M00012 to M00035) on
// synthetic sets: 65 commodities, regions R = 10, 40 and 140, in raw mode
// and in closure mode, with the linear system's own KMANZ2 storing the
// entries. Interpreted submatrices are left out (no Auxiliary Statement
// file): the figures are those of the generated routines. Prints, per
// driver, the entries handed over, entries per second, and the share of
// the time spent in KMANZ2 (timed around each row's hand-over, so the
// share includes the clock reads).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "generated/arglists.h"
#include "generated/equations/drivers.h"
#include "generated/equations/frame.h"
#include "linsys/assembly.h"
#include "runctl/runctl.h"
#include "storage/model.h"
#include "storage/shapes.h"

using namespace novek;

namespace {

using Clock = std::chrono::steady_clock;

// Running totals kept by the hand-over hooks. Nothing clears them on its own: main() zeroes the
// ones it reports before each run it measures.
double handover_seconds = 0.0;
int64_t handed_entries = 0;
// The library's own services, copied before main() puts its hooks in. timed_hand_over() calls
// through this copy; calling through eq::services() would lead back to itself.
eq::Services real;

// Stands in for the library's hand-over and passes each row on to it, adding the row's entries and
// the time of the call to the totals.
void timed_hand_over(EquationArgs& A, int32_t e, int32_t v, int32_t ROWNO, int32_t& NENT,
                     int32_t& LHSCNT, int32_t& RHSCNT, std::string& ERRMES) {
  // Counted before the call, because NENT goes on by reference and may come back changed.
  handed_entries += NENT;
  const auto t0 = Clock::now();
  real.hand_over(A, e, v, ROWNO, NENT, LHSCNT, RHSCNT, ERRMES);
  handover_seconds += std::chrono::duration<double>(Clock::now() - t0).count();
}
// Leaves the error text untouched, so a driver that reaches an interpreted submatrix carries on
// without it.
void no_interpreted(EquationArgs&, const InterpretedCall&, std::string&) {}

// Coefficients the generated routines of these groups read.
const int32_t kCoefficients[] = {6,  10, 14, 15, 25, 27, 36, 38, 39, 41, 42, 45, 47, 49, 56, 57,
                                 58, 59, 72, 73, 74, 75, 76, 77, 79, 80, 81, 85, 91, 92, 93, 94,
                                 280, 309,
                                 // M00016 to M00020
                                 3, 19, 23, 26, 29, 30, 32, 51, 53, 60, 61, 62, 63, 64, 65, 66,
                                 68, 69, 70, 71, 82, 83, 89, 90, 96, 97, 98, 101, 102, 103, 105,
                                 107, 111, 112, 120, 122, 124, 125, 127, 130, 131, 133, 135, 136,
                                 137, 138, 139, 140, 141, 289, 336, 340, 344,
                                 // M00021 to M00024
                                 21, 22, 24, 124, 142, 144, 146, 147, 148, 152, 153, 159, 160, 161,
                                 165, 167, 168, 175, 181, 291, 292, 293, 294, 295, 296, 307, 311,
                                 312, 348, 352, 356,
                                 // M00025 to M00028
                                 3, 19, 20, 27, 30, 36, 38, 39, 41, 42, 44, 45, 47, 49, 51, 53, 65,
                                 66, 136, 137, 138, 139, 140, 141, 154, 155, 156, 185, 186, 187,
                                 188, 193, 195, 196, 298, 302, 303, 304, 305, 313, 314, 319, 320,
                                 359, 363,
                                 // M00029 to M00032
                                 199, 200, 201, 202, 203, 206, 207, 214, 215, 216, 217, 224, 225,
                                 228, 229, 230, 231, 232, 233, 234, 323, 324,
                                 // M00033 to M00035
                                 185, 247, 248, 249, 251, 252, 253, 256,
                                 325, 326, 257, 258, 259, 260, 261, 327, 328,
                                 37, 187, 262, 263, 299, 300, 301, 319, 320, 321};

// Rows of each equation, from the sizing pass.
std::vector<int32_t> equation_rows;

// Owns the storage one equation run works on, for one region count. T holds raw pointers into
// these members, so a Bench must stay where it was built: a copy would still point into the first
// one.
struct Bench {
  int32_t MMNST = 40, MMNSS = 40, DSSMP = 0;
  Store<int32_t> SSZ, SSMPST, SSMP;
  int32_t ECHO1 = 0, DOEQ = 1, KSTEP = 1, STRHNZ = 0;
  int32_t NUMVAR = kNumVariables, NUMEQ = 323;
  std::vector<std::string> VCNM;
  std::vector<int32_t> VARSIZ, EQSIZ, ROWOFS, COLOFS;
  std::string VARSTA;
  int32_t MCO = 0;
  Store<float> ENT;
  Store<int32_t> ICN, ADR, LRW;
  int32_t AXSUN = 0, CWKUN = 0;
  float PHARR1 = 0.0f;
  Store<char> SHENV;
  Store<int32_t> LHSMAP;
  Store<float> XSHOCK, CUMCOL, EQCOEF;
  Store<int32_t> EQROW, EQCOL;
  int32_t EQNZ = 0;
  AssemblyTarget T;
  // Built from the members declared above, so it has to stay below them: members are initialised
  // in the order of declaration. The constructor's body fills their contents only afterwards.
  EquationArgs A{MMNST, SSZ,    MMNSS, SSMPST, DSSMP,  SSMP,   ECHO1,  DOEQ, KSTEP,
                 NUMVAR, VCNM,  VARSIZ, NUMEQ, EQSIZ,  ROWOFS, COLOFS, VARSTA, MCO,
                 ENT,   ICN,    ADR,    LRW,   AXSUN,  CWKUN,  PHARR1, T};

  // Works in dependent steps: set sizes first, then the maps, coefficients and variable sizes that
  // are computed from them, and last the arrays sized by the column count. The row side waits for
  // layout(), as row counts come from a run of the drivers.
  explicit Bench(int32_t regions) {
    // Sets not given a size below keep size 1, so extents computed from them are never zero.
    SSZ.take(MMNST, 1);
    const int32_t commodities = 65;
    auto set = [&](int32_t k, int32_t n) { SSZ(k) = n; };
    set(1, regions);
    set(2, commodities);      // traded commodities
    set(7, commodities);      // sectors
    set(9, commodities + 1);  // all commodities
    set(8, commodities + 1);
    set(6, 5);                // endowments
    set(10, 2);
    set(11, 3);
    set(12, 1);
    set(24, 2);
    set(25, 2);
    set(16, 5);
    set(17, 5);
    set(19, 4);
    set(22, 4);
    set(23, 4);
    set(3, 3);    // transport margins
    set(5, 2);    // capital-goods sectors
    set(18, commodities - 5);  // non-energy commodities
    set(4, commodities - 3);   // non-margin commodities
    // Maps: subset m of size n into a big set of size N, spread out.
    auto maps = std::vector<std::pair<int32_t, std::pair<int32_t, int32_t>>>{
        {3, {2, 7}},  {9, {7, 9}},   {5, {6, 8}},   {7, {8, 9}},   {10, {10, 6}},
        {11, {11, 6}}, {12, {12, 6}}, {16, {16, 2}}, {18, {17, 2}}, {21, {19, 16}},
        {26, {22, 2}}, {28, {23, 2}}, {32, {24, 6}}, {33, {25, 6}},
        {1, {3, 2}},  {4, {5, 7}},   {6, {2, 8}},   {20, {18, 2}},  {2, {4, 2}}};
    // SSMPST(m) is the 1-based place in SSMP where map m starts; the maps lie one after another in
    // flat.
    SSMPST.take(MMNSS, 1);
    std::vector<int32_t> flat;
    for (int32_t m = 1; m <= MMNSS; ++m) {
      SSMPST(m) = static_cast<int32_t>(flat.size()) + 1;
      auto it = std::find_if(maps.begin(), maps.end(), [&](auto& p) { return p.first == m; });
      // A map not in the list still gets one entry, 1, so its start points at a real element.
      if (it == maps.end()) {
        flat.push_back(1);
        continue;
      }
      const int32_t small = SSZ(it->second.first), big = SSZ(it->second.second);
      // Spreads the subset evenly over the big set. Map 5 takes 5 elements into 66: 1, 14, 27, 40,
      // 53. While the subset is no larger than the big set, the results are distinct and stay
      // within 1 to big.
      for (int32_t x = 1; x <= small; ++x) flat.push_back((x - 1) * big / std::max(small, 1) + 1);
    }
    DSSMP = static_cast<int32_t>(flat.size());
    SSMP.take(DSSMP);
    for (int32_t i = 0; i < DSSMP; ++i) SSMP(i + 1) = flat[static_cast<size_t>(i)];

    std::string e;
    for (int32_t n : kCoefficients) {
      RealArray& c = NOVEK.C[static_cast<size_t>(n)];
      // NOVEK outlives this object, and some numbers occur more than once in the list. The old
      // storage is dropped and the flag cleared so that SSAL1C allocates at the present set sizes
      // and not those of the previous region count.
      std::vector<float>().swap(c.v);
      c.on = false;
      SSAL1C(n, MMNST, SSZ.data(), e);
      if (!e.empty()) std::printf("C%05d: %s\n", n, e.c_str());
      // Values run from 0.01 to 0.97 and are never zero. For coefficient 6, element 0 gets 0.07
      // and element 13 gets 0.01, as 97 % 97 is 0.
      for (int64_t k = 0; k < c.count(); ++k) c.v[static_cast<size_t>(k)] = 0.01f * static_cast<float>(1 + (k * 7 + n) % 97);
    }
    NOVEK.CIS[55] = 0;
    NOVEK.CIS[110] = 1;
    NOVEK.CS[31] = 1000.0f;
    NOVEK.CS[250] = 1000.0f;  // world CO2 and energy levels
    NOVEK.CS[254] = 1000.0f;

    VCNM.assign(static_cast<size_t>(NUMVAR), "");
    VARSIZ.assign(static_cast<size_t>(NUMVAR), 0);
    COLOFS.assign(static_cast<size_t>(NUMVAR), 0);
    int64_t ncol = 0;
    for (int32_t v = 1; v <= NUMVAR; ++v) {
      const Shape& s = variable_shape(v);
      // A variable without a shape has no components and takes no columns; a shape of rank 0 skips
      // the loop and keeps 1.
      int64_t n = s.form == Form::none ? 0 : 1;
      for (int d = 0; d < s.rank; ++d) n *= shape_extent(s, d, SSZ.data());
      VARSIZ[static_cast<size_t>(v - 1)] = static_cast<int32_t>(n);
      // The offset is the number of columns before this variable, so it is stored before its own n
      // is added. Sizes 10, 1, 5 would give offsets 0, 10, 11.
      COLOFS[static_cast<size_t>(v - 1)] = static_cast<int32_t>(ncol);
      ncol += n;
      // Ends as the component count of the largest variable, which sizes the four row work arrays
      // below.
      MCO = std::max<int32_t>(MCO, static_cast<int32_t>(n));
    }
    EQSIZ.assign(static_cast<size_t>(NUMEQ), 0);
    ROWOFS.assign(static_cast<size_t>(NUMEQ), 0);
    VARSTA.assign(static_cast<size_t>(NUMVAR), 'y');
    ENT.take(MCO);
    ICN.take(MCO);
    ADR.take(MCO);
    LRW.take(MCO);
    // Columns start as 'n'; the loop below marks every fifth 's' and the one after it 'x'. Among
    // columns 1 to 10, 5 and 10 are 's', 1 and 6 are 'x', and six stay 'n'.
    SHENV.take(ncol, 'n');
    LHSMAP.take(ncol);
    XSHOCK.take(ncol, 0.01f);
    for (int64_t k = 1; k <= ncol; ++k) {
      // One to one for now, which is enough for the counting pass; layout() maps the columns again
      // once the number of rows is known.
      LHSMAP(k) = static_cast<int32_t>(k);
      if (k % 5 == 0) SHENV(k) = 's';
      if (k % 5 == 1) SHENV(k) = 'x';
    }
    T.MMNCOL = static_cast<int32_t>(ncol);
    T.SHENV = SHENV.data();
    T.LHSMAP = LHSMAP.data();
    // The three shock pointers share one array, so a change to XSHOCK shows in all of them.
    T.XSHOCK = XSHOCK.data();
    T.XSHOC2 = XSHOCK.data();
    T.XSHOC3 = XSHOCK.data();
    T.NUMCOL = static_cast<int32_t>(ncol);
    T.STRHNZ = &STRHNZ;
    T.EQNZ = &EQNZ;
  }

  // Row offsets and right-hand sides for the equations' row counts.
  void layout(const std::vector<int32_t>& rows) {
    int64_t total = 0;
    for (size_t e = 0; e < rows.size(); ++e) {
      EQSIZ[e] = rows[e];
      // Rows before this equation: counts 3, 0, 2 give offsets 0, 3, 3 and a total of 5.
      ROWOFS[e] = static_cast<int32_t>(total);
      total += rows[e];
    }
    // At least one row is taken even when nothing was counted, so NUMROW below is never zero when
    // it serves as the divisor.
    CUMCOL.take(std::max<int64_t>(total, 1), 0.0f);
    T.MMNROW = static_cast<int32_t>(CUMCOL.extent());
    T.CUMCOL = CUMCOL.data();
    T.NUMROW = T.MMNROW;
    // The left-hand side is square: endogenous components map onto its
    // NUMROW columns.
    for (int64_t k = 1; k <= LHSMAP.extent(); ++k) LHSMAP(k) = static_cast<int32_t>(1 + (k - 1) % T.NUMROW);
  }

  // Sets the room for stored entries. T's pointers are taken again after every call, because a new
  // allocation may lie elsewhere.
  void store(int64_t n) {
    EQCOEF.take(n);
    EQROW.take(n);
    EQCOL.take(n);
    T.MMNZ = static_cast<int32_t>(n);
    T.EQCOEF = EQCOEF.data();
    T.EQROW = EQROW.data();
    T.EQCOL = EQCOL.data();
  }
};

struct Driver {
  const char* name;
  void (*run)(EquationArgs&, std::string&);
};
// The order matters for the single pass in main(), where the drivers fill one store one after
// another in this order.
const Driver kDrivers[] = {{"M00012", eq::M00012}, {"M00013", eq::M00013}, {"M00014", eq::M00014},
                           {"M00015", eq::M00015}, {"M00016", eq::M00016}, {"M00017", eq::M00017},
                           {"M00018", eq::M00018}, {"M00019", eq::M00019}, {"M00020", eq::M00020},
                           {"M00021", eq::M00021}, {"M00022", eq::M00022}, {"M00023", eq::M00023},
                           {"M00024", eq::M00024}, {"M00025", eq::M00025}, {"M00026", eq::M00026},
                           {"M00027", eq::M00027}, {"M00028", eq::M00028}, {"M00029", eq::M00029},
                           {"M00030", eq::M00030}, {"M00031", eq::M00031}, {"M00032", eq::M00032},
                           {"M00033", eq::M00033}, {"M00034", eq::M00034}, {"M00035", eq::M00035}};

}  // namespace

int main() {
  std::string e;
  WQSLOG(0, 0, 'n', e);
  // Copied before any hook goes in, so that real.hand_over is the library's routine. Only the
  // hand-over and the interpreted service are replaced; the others stay the library's.
  real = eq::linear_system_services();
  eq::services() = real;
  eq::services().hand_over = timed_hand_over;
  eq::services().interpreted = no_interpreted;
  std::printf("%-7s %4s %-8s %12s %10s %14s %9s\n", "driver", "R", "mode", "entries", "seconds",
              "entries/s", "KMANZ2");
  for (int32_t regions : {10, 40, 140}) {
    // A fresh set of arrays for each region count, released at the end of the loop body, so two
    // sizes are never held at once.
    Bench b(regions);
    // A first pass sizes the store for the whole phase and counts the rows
    // of every equation.
    int64_t total = 0;
    equation_rows.assign(static_cast<size_t>(b.NUMEQ), 0);
    for (const Driver& d : kDrivers) {
      // One entry is enough room here, because the hook below counts entries and stores none.
      b.store(1);
      b.EQNZ = 0;
      handed_entries = 0;
      // Has no captures and works only on variables of namespace scope, so it can take the place
      // of timed_hand_over() as a plain function.
      eq::services().hand_over = [](EquationArgs&, int32_t e, int32_t, int32_t row, int32_t& n,
                                    int32_t&, int32_t&, std::string&) {
        handed_entries += n;
        // Emptying the row tells the driver that its entries have been taken.
        n = 0;
        int32_t& rows = equation_rows[static_cast<size_t>(e - 1)];
        // Keeps the highest row number seen, since several variables can hand over entries for the
        // same row. Rows 1, 2, 3 and then 1, 2 leave 3; an equation never handed over keeps 0.
        rows = std::max(rows, row);
      };
      std::string ERRMES;
      d.run(b.A, ERRMES);
      // Added over all drivers, since the single pass further down puts all their entries into one
      // store.
      total += handed_entries;
    }
    // The timing hook must be back before the measured runs, or nothing would reach KMANZ2.
    eq::services().hand_over = timed_hand_over;
    b.layout(equation_rows);
    b.store(total + 1);
    for (int32_t closure : {0, 1}) {
      // The two modes share the same arrays and layout; only this switch differs between them.
      b.T.CLSMOD = closure;
      double phase = 0.0;  // the whole equation phase: every driver built here
      int64_t phase_entries = 0;
      for (const Driver& d : kDrivers) {
        double best = 1e30, share = 0.0;
        int64_t entries = 0;
        for (int round = 0; round < 3; ++round) {
          // Starts the store from empty again, so a driver's repeated rounds do not add up in it.
          b.EQNZ = 0;
          handed_entries = 0;
          handover_seconds = 0.0;
          std::string ERRMES;
          const auto t0 = Clock::now();
          d.run(b.A, ERRMES);
          const double s = std::chrono::duration<double>(Clock::now() - t0).count();
          if (!ERRMES.empty()) {
            std::printf("%s: %s\n", d.name, ERRMES.c_str());
            return 1;
          }
          // Time, share and entry count are taken from the same round, the fastest, and are not
          // averages.
          if (s < best) {
            best = s;
            share = handover_seconds / s;
            entries = handed_entries;
          }
        }
        std::printf("%-7s %4d %-8s %12lld %10.4f %14.0f %8.1f%%\n", d.name, regions,
                    closure ? "closure" : "raw", static_cast<long long>(entries), best,
                    static_cast<double>(entries) / best, 100.0 * share);
        // Adds up the best rounds of the separate drivers, which may come from different moments;
        // the pass below times them without a break.
        phase += best;
        phase_entries += entries;
      }
      std::printf("%-7s %4d %-8s %12lld %10.4f %14.0f\n", "phase", regions, closure ? "closure" : "raw",
                  static_cast<long long>(phase_entries), phase, static_cast<double>(phase_entries) / phase);
      // The whole phase as the run makes it: the 24 drivers one after the
      // other into one store, timed as one pass (best of 3).
      double pass = 1e30, pass_share = 0.0;
      for (int round = 0; round < 3; ++round) {
        handover_seconds = 0.0;
        // Reset once per pass and not per driver, so each driver adds its entries after those of
        // the one before. This is the case the store was sized for.
        b.EQNZ = 0;
        const auto t0 = Clock::now();
        for (const Driver& d : kDrivers) {
          std::string ERRMES;
          d.run(b.A, ERRMES);
          if (!ERRMES.empty()) {
            std::printf("%s: %s\n", d.name, ERRMES.c_str());
            return 1;
          }
        }
        const double s = std::chrono::duration<double>(Clock::now() - t0).count();
        if (s < pass) {
          pass = s;
          pass_share = handover_seconds / s;
        }
      }
      // The entry count is the one summed over the separate runs, since the pass calls the same
      // drivers on the same data.
      std::printf("%-7s %4d %-8s %12lld %10.4f %14.0f %8.1f%%\n", "pass", regions,
                  closure ? "closure" : "raw", static_cast<long long>(phase_entries), pass,
                  static_cast<double>(phase_entries) / pass, 100.0 * pass_share);
    }
  }
  return 0;
}
