// The option flags of a run, the options menu that presets them and the
// option statements of the Command file that override them.
//
// Several switches are held with the opposite sense of their option code:
// keep-zeros-at-step-1 (IZ1 in effect while 0), reuse-pivots (NRP),
// iterative-refinement (NIR), warn-how-well (NWE), new-page-per-coefficient
// (DPN), one-dimensional-arrays-as-rows (D1C) and use-MA48 (M28).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "modules/stores.h"
#include "runctl/options.h"

namespace novek {

// Size of the debug option list.
inline constexpr int32_t kDebugOptions = 100;

struct OptionFlags {
  // Set by the main program before the options menu.
  std::string kind = "km";           // program kind: "km" this program, "rx" the interpreting simulator
  std::string progid = blanks70();   // program identification (70 characters)
  std::string axs_name = name128("Novek");  // Auxiliary Statement file name, without suffix
  std::string axt_name = name128("Novek");  // Auxiliary Table file name, without suffix
  std::string cmf_name = std::string(256, ' ');  // the Command file's name (its full name when that fits)
  std::string cmf_given;                         // the Command file's name as given

  // The option record settled by the menu (and the option statements).
  int32_t range = 0;               // a cumulative result reached -100 or less
  int32_t RQF = 0;                 // required figures of agreement; 0 the default
  int32_t keep_zeros_step1 = 0;    // IZ1 in effect while 0
  int32_t KZ2 = 0;
  int32_t cmf = 0;                 // a Command file is in use
  int32_t cmf_unit = 0;
  int32_t CPU = 0;
  int32_t SVX = 0;
  int32_t reuse_pivots = 1;        // NRP in effect while 0
  int32_t iterative_refinement = 1;  // NIR in effect while 0
  int32_t page_width = 80;
  int32_t page_length = 58;
  int32_t decimals = 6;
  int32_t displays_all_steps = 0;
  int32_t writes_all_steps = 0;
  std::string write_order = "row";  // terminal write order, "row" or "col"
  int32_t warn_how_well = 1;        // NWE in effect while 0
  int32_t subintervals = 1;
  std::vector<int32_t> debug = std::vector<int32_t>(kDebugOptions, 0);  // element k at [k-1]
  int32_t temporary_bcv = 1;
  int32_t new_page_per_coefficient = 0;  // DPN in effect while 0
  int32_t omit_identical_rows = 0;
  int32_t rows_1d = 1;                   // D1C in effect while 0
  int32_t no_element_labels = 0;
  int32_t new_equations_file = 0;
  int32_t NEQ = 0, NDS = 0, NWR = 0, NUD = 0, NSM = 0;
  char EAA = ' ';                  // ' ' not chosen, 'y' or 'n'
  int32_t use_ma48 = 1;            // M28 in effect while 0
  int32_t temporary_log = 1;       // output still goes to the temporary log
  int32_t keep_temporary_log = 0;
  int32_t NAS = 0, NWT = 0, SUI = 0;
  // Check-on-read code: letters for set names, set elements, coefficients
  // ("y"/"f" fatal, "w" warning, "n" none) and the exact check ("y"/"n").
  std::string check_on_read = "wynn";

  // Settings of the option statements only (presets of the main program).
  int32_t ECS = 0;                 // low-memory option, a main-program switch
  char assertion_mode = 'y';       // 'y' fatal, 'w' warn, 'n' ignore
  char SSL = 'n', SUP = 'n';       // 'a' all, 'l' last, 'n' none
  int32_t none_exogenous_ok = 0;
  int32_t levels_results = 1;
  int32_t closure_info = 0;
  std::string closure_info_name = std::string(128, ' ');
  int32_t WRSVI = 0;
  std::string svi_name = std::string(128, ' ');
  int32_t randomize = 1;
  int32_t SERKEL = 1;              // 1 KELVO style of set elements, 0 flexible

  static std::string blanks70() { return std::string(70, ' '); }
  static std::string name128(const char* n) {
    std::string s(n);
    s.resize(128, ' ');
    return s;
  }
};

// The options menu: presets the flags, shows the menu and reads selections
// until an empty line or until a Command file has been opened.
void KMCOP(OptionFlags& OPT, std::string& ERRMES);

// Draws the options menu screen for the flags and the menu's marks.
struct MenuMarks {
  int32_t NWE = 0, SSI = 0, NAX = 0, M28 = 0, CR = 0;
};
void KMDOP(const OptionFlags& OPT, const BasicOptionState& BASIC, const MenuMarks& MARKS, std::string& ERRMES);

// The option statements of the Command file, overriding the menu's values.
void KMOPCF(OptionFlags& OPT, Wqcm& CM, std::string& ERRMES);

}  // namespace novek
