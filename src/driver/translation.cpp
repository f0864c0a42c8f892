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

}  // namespace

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
