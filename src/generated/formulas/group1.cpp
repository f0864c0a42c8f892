// Group 1: the model's first twelve sets and their subsets, the first
// READ, WRITE and DISPLAY statements, the formula of the set ENDWS_COMM and,
// in the preliminary step, the allocation of 293 coefficient arrays.
#include "generated/formulas/group.h"
#include "generated/formulas/routines.h"
#include "modeltables/tables.h"
#include "modules/stores.h"
#include "runctl/errors.h"
#include "runctl/labelled.h"
#include "runctl/text.h"
#include "storage/names.h"

namespace novek {

namespace fm {

extern const Block kGroup1[] = {
    action(),
    set_stmt(1, "3, 19, 30, 33, 35-37, 40, 43, 46, 48, 50, 52, 54, 61-64, 68-71, 84, 95-97, 100, 101, "
                "104-109, 116, 126-129, 132-141, 154, 156, 157, 159-161, 163, 166, 168-176, 184, 185, "
                "192, 206-209, 232, 247-249, 251-253, 262, 263, 266, 269, 275-279, 284, 287, 301, 317, "
                "321, 329, 330, 342, 343, 350, 351, 354, 355, 361, 362, 365, 366"),
    set_stmt(2, "4-11, 20-23, 25, 28, 32, 34, 38, 39, 41, 42, 51, 53, 81-83, 85-91, 111, 112, 114, "
                "123-125, 142, 144, 145, 147, 148, 150, 151, 153, 155, 162, 164, 165, 167, 177, 178, "
                "180-183, 188, 191, 193, 195-198, 267, 273, 288-292, 297-300, 306-316, 318-320, 322, "
                "337-339, 341, 349, 353, 357, 358, 360, 364"),
    set_stmt(3, "24, 113, 115, 118-120, 122, 143, 187, 189, 190, 194, 293, 294, 302, 303, 331-336, 340, "
                "344-348, 352, 356, 359, 363"),
    subset_stmt(1, 3),
    set_stmt(4, "295, 296, 304, 305"),
    subset_stmt(2, 4),
    set_stmt(5),
    set_stmt(6, "2, 12, 131, 282, 285"),
    set_stmt(7, "13-18, 44, 45, 47, 56-60, 65-67, 72-75, 77, 78, 92-94, 130, 146, 149, 186, 264, 265, "
                "268, 270-272, 274, 280, 281, 283, 286"),
    subset_stmt(3, 2),
    subset_stmt(4, 5),
    set_stmt(8, "26"),
    subset_stmt(5, 6),
    subset_stmt(6, 2),
    set_stmt(9, "27, 29, 49"),
    subset_stmt(7, 8),
    subset_stmt(8, 5),
    subset_stmt(9, 7),
    action(),
    set_formula(28, S00001, "ENDWS_COMM"),
    set_stmt(10),
    subset_stmt(10, 10),
    set_stmt(11, "152"),
    subset_stmt(11, 11),
    set_stmt(12),
    subset_stmt(12, 12),
    action(), action(), action(), action(), action(), action(), action(), action(),
    action(), action(), action(), action(), action(), action(), action(), action(),
    action(), action(), action(), action(), action(), action(), action(),
};
extern const size_t kGroup1Size = std::size(kGroup1);

}  // namespace fm

// The set ENDWS_COMM (set 10): one flag per element of set 6, 1 where the
// integer coefficient C00002 is positive, stored in the place of subset 10;
// the SET statement of set 10 then takes the flagged elements. The place is
// reserved here in the preliminary step, as long as set 6.
void S00001(const FormulaArgs&, char FLAG, std::string& ERRMES) {
  static const char* N = "S00001";
  WQAPRW(" before calculating formula for set:", " ", ERRMES);
  if (is_error(ERRMES)) return PERET(N);
  if (FLAG == 'n') return;
  Rxinc5& m = RXINC5;
  const int32_t n6 = m.SSZ(6);
  if (KMRUN.PRELIM) {
    m.SSMPST(10) = KMRUN.NSSMP + 1;
    KMINCP(KMRUN.NSSMP + n6, RXINC6.DSSMP, "DSSMP", ERRMES);
    if (is_error(ERRMES)) return PERET(N);
  }
  const int64_t at = m.SSMPST(10);
  if (n6 > 0 && (at < 1 || at + n6 - 1 > RXINC6.SSMP.extent() || n6 > C00002.count())) {
    internal_error(N, "E-Set formula outside the subset-map store", ERRMES);
    return;
  }
  for (int32_t k = 1; k <= n6; ++k) RXINC6.SSMP(at + k - 1) = C00002(k) > 0 ? 1 : 0;
  WQAPRW(" while calculating formula for set:", " ", ERRMES);
  if (is_error(ERRMES)) PERET(N);
}

}  // namespace novek
