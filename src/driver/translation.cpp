#include "driver/translation.h"

#include <string_view>
#include <vector>

#include "driver/needs.h"
#include "generated/equations/drivers.h"
#include "generated/formulas/group.h"
#include "modeltables/checks.h"
#include "runctl/errors.h"
#include "runctl/messages.h"
#include "runctl/text.h"
#include "modules/stores.h"
#include "storage/shapes.h"

namespace novek::driver {

namespace {

constexpr const char* kName = "KMCHED";

// One value of the head as this program's translation wrote it: value
// INDEX (from 1) of record RECORD, which follows the marker MARKER.
struct HeadValue {
  const char* marker;
  const char* record;
  int index;
  int32_t value;
  const char* meaning;
};

// The head of this program's translation. Not held: b1 (the size of the
// subset-map store, which follows the set sizes the translation was given),
// b2 (a count the extra-statement parser takes as it stands), f17 (which
// lets the Command file's extra statements be carried out or refuses
// them), and the values nothing reads (the rest of B1, B2, E1, f6, f14,
// f15 and h5).
constexpr HeadValue kHead[] = {
    {"BENF", "B1", 9, 301, "the number of condensed variables"},
    {"BENF", "B1", 11, 356, "the number of variables of the Solution file"},
    {"BENF", "B3", 1, 1727, "the number of the model's statements"},
    {"BENF", "B3", 2, 1123, "the length of the statements' coefficient lists"},
    {"BENF", "B3", 3, 800, "the length of the variables' coefficient lists"},
    {"BPNF", "F1", 1, 1, "the program carries out its DISPLAYs"},
    {"BPNF", "F1", 2, 1, "the program computes its linearised equations"},
    {"BPNF", "F1", 3, 1, "the program updates its data between steps"},
    {"BPNF", "F1", 4, 1, "the program can create an Equations file"},
    {"BPNF", "F1", 5, 1, "the program carries out multi-step simulations"},
    {"BPNF", "F1", 7, 0, "the program keeps its coefficients in memory (no LMC)"},
    {"BPNF", "F1", 8, 1, "the program carries out its WRITEs"},
    {"BPNF", "F1", 9, 0, "the program has no low-memory option SCS"},
    {"BPNF", "F1", 10, 0, "the program reads no data from the terminal"},
    {"BPNF", "F1", 11, 0, "the program has no intermediate files of extra data"},
    {"BPNF", "F1", 12, 0, "the program sets no data by formulas whose updates are saved"},
    {"BPNF", "F1", 13, 0, "the program has no low-memory option UCS"},
    {"BPNF", "F1", 16, 1, "the program checks its assertions"},
    {"BPNF", "F2", 1, kNumCoefficients, "the number of coefficients"},
    {"BPNF", "F2", 2, kNumVariables, "the number of variables"},
    {"BPNF", "F2", 3, 323, "the number of equations"},
    {"BPNF", "F2", 4, 4, "the number of logical files"},
    {"BPNF", "F2", 5, 25, "the number of sets"},
    {"BPNF", "F2", 6, 33, "the number of subsets"},
    {"BPNF", "F2", 7, 84, "the number of READs"},
    {"BPNF", "F2", 8, 8, "the number of WRITEs"},
    {"BPNF", "F2", 9, 2, "the number of DISPLAYs"},
    {"BPNF", "F2", 10, 533, "the length of the variables' argument-set list"},
    {"BPNF", "F2", 11, 380, "the length of the equations' argument-set list"},
    {"BPNF", "F2", 12, 616, "the length of the coefficients' argument-set list"},
    {"BPNF", "F2", 13, 4, "the number of assertions"},
    {"BPNF", "F2", 14, 0, "the number of TRANSFERs"},
    {"BPNF", "F3", 1, 323, "the count of equations of the Equations file"},
    {"BPNF", "F3", 2, 2, "the number of DISPLAY actions"},
    {"BPNF", "F3", 3, 8, "the number of WRITE actions"},
    {"BPNF", "F3", 4, 323, "the number of equations before condensation"},
};

int32_t value_of(const AuxStatementHead& A, std::string_view record, int index) {
  const auto k = static_cast<size_t>(index - 1);
  if (record == "B1") return A.B1[k];
  if (record == "B3") return A.B3[k];
  if (record == "F1") return A.F1[k];
  if (record == "F2") return A.F2[k];
  return A.F3[k];
}

}  // namespace

void check_statement_head(const AuxStatementHead& A, int32_t AXSUN, std::string& ERRMES) {
  // A head of another count of coefficients describes another model, of
  // another translation, which the creation stamps refuse (only the tests
  // give the program such files); a damaged count is refused by the
  // readers of the Table file, whose tables it does not fit.
  if (A.g(1) != kNumCoefficients) return;
  for (const HeadValue& h : kHead) {
    const int32_t got = value_of(A, h.record, h.index);
    if (got == h.value) continue;
    // The run's own refusal: the main program's trace line follows.
    damaged_unit_file(AXSUN, "value " + std::to_string(h.index) + " of its record " + h.record +
                                 " (after the marker '" + h.marker + "') holds " + std::to_string(got) +
                                 ", where this program holds " + std::to_string(h.value) + " (" + h.meaning + ")");
    ERRMES = "E-Statement file head not of this program";
    return;
  }
}

void check_translated_tables(const ModelTables& T, std::string& ERRMES) {
  if (T.NUMCS != kNumCoefficients) return;
  // The equation tables are read where the run may compute equations:
  // the equations the drivers compute are in the system ("c"); the
  // others, whose rows the backsolves use, are out of it as backsolved
  // ("b"; another letter would say they have no rows).
  if (T.NUMEQ > 0 && !T.EQNM.empty() && !is_blank(T.EQNM[0])) {
    std::vector<std::string_view> driver(static_cast<size_t>(T.NUMEQ) + 1);
    for (const eq::Driver& d : eq::equation_drivers())
      for (const eq::Equation& q : d.table())
        if (q.e >= 1 && q.e <= T.NUMEQ) driver[static_cast<size_t>(q.e)] = d.name;
    for (int32_t e = 1; e <= T.NUMEQ && static_cast<size_t>(e) <= T.EQST.size() &&
                        static_cast<size_t>(e) <= T.EQNM.size();
         ++e) {
      const char st = T.EQST[static_cast<size_t>(e - 1)];
      const std::string_view d = driver[static_cast<size_t>(e)];
      if (st == (d.empty() ? 'b' : 'c')) continue;
      const std::string name = "'" + shown_text(trim_right(T.EQNM[static_cast<size_t>(e - 1)])) + "'";
      aux_value_error(aux_table_unit(), "EQST", e, std::string(1, st),
                      d.empty() ? "where this program computes no submatrix of equation " + name +
                                      ", which is backsolved, out of the system ('b')"
                                : "where this program's driver " + std::string(d) + " computes equation " + name +
                                      ", which is in the system ('c')",
                      ERRMES);
      return PERETM(kName, ERRMES);
    }
  }
}

bool data_work_places_updated(const ModelTables& T, std::string& ERRMES) {
  if (T.NUMCS != kNumCoefficients) return true;
  std::vector<char> updated(static_cast<size_t>(kNumCoefficients) + 1, 0);
  for (const CoefficientUse& u : routine_coefficient_uses())
    if (u.by == CoefficientUse::By::update && u.coefficient >= 1 && u.coefficient <= kNumCoefficients)
      updated[static_cast<size_t>(u.coefficient)] = 1;
  for (int32_t k = 1; k <= T.NUMCS && static_cast<size_t>(k) <= T.DWKP.size(); ++k) {
    const int32_t p = T.DWKP[static_cast<size_t>(k - 1)];
    if (p == 0 || updated[static_cast<size_t>(k)] != 0) continue;
    const std::string name =
        static_cast<size_t>(k) <= T.CSNM.size() ? std::string(trim_right(T.CSNM[static_cast<size_t>(k - 1)])) : "";
    aux_value_error(aux_table_unit(), "DWKP", k, std::to_string(p),
                    "a place on the Data Work file, where this program does not update coefficient " +
                        std::to_string(k) + " ('" + shown_text(name) + "') and the file carries only what it updates",
                    ERRMES);
    return false;
  }
  return true;
}

void check_initial_letter(const DataStmt& ST, int32_t AXSUN, std::string& ERRMES) {
  if (ST.CSNO < 1 || ST.IGTYPE != "rd" || ST.UPDMOD != 0) return;
  const std::string name = "'" + shown_text(trim_right(ST.CNAME)) + "'";
  const std::string holds = "statement " + std::to_string(ST.IGNO) + " of it holds '" +
                            shown_text(std::string(1, ST.INITLT)) + "' for INITLT, where ";
  {
    // The coefficient each formula(initial) of the program computes: the
    // first entry of its statement's coefficient list.
    const Rxinc5& m = RXINC5;
    bool initial = false;
    for (int32_t g = 1; g <= 11 && !initial; ++g)
      for (const fm::Block& b : fm::group_blocks(g)) {
        if (b.kind != fm::Kind::initial || b.n < 1 || b.n > m.NUMIG || b.n > m.NCSRIG.extent()) continue;
        int64_t p = 0;
        for (int32_t i = 1; i < b.n; ++i) p += m.NCSRIG(i);
        if (m.NCSRIG(b.n) >= 1 && p + 1 <= m.CSRIG.extent() && m.CSRIG(static_cast<int32_t>(p + 1)) == ST.CSNO)
          initial = true;
      }
    if ((ST.INITLT == 'y') != initial) return;
    damaged_unit_file(AXSUN, holds + (initial ? "this program computes " + name +
                                                    " by a formula(initial) at the first step (not 'y')"
                                              : "this program reads " + name + " at the first step ('y')"));
  }
  ERRMES = "E-Unexpected INITLT";
  PERETM(kName, ERRMES);
}

}  // namespace novek::driver
