// Names of the model's variables as the generated routines write them in
// their messages; the variables that no routine names are called "v" and
// their number.
#include <utility>
#include <vector>

#include "examplegen/simulation_names.h"

namespace novek::example {

// Supplies a sparse lookup from variable number to name, built on the first call and shared by
// every later one. Position says nothing about the number: the second entry is variable 4, as 2
// and 3 have no name here, so a reader must compare the first member of each pair and handle a
// miss.
const std::vector<std::pair<int32_t, const char*>>& routine_variable_names() {
  // The own-variable and term tables spell variables the same way: "qgd" for 4, but "v073" for 73,
  // which is absent here. Renaming an entry, or adding one for 73, therefore means changing those
  // strings too. Keep new entries in number order and each number single.
  static const std::vector<std::pair<int32_t, const char*>> names = {
    {1, "psave"}, {4, "qgd"}, {5, "pm"}, {8, "pim"}, {10, "qpd"}, {13, "ps"}, {14, "qo"},
    {15, "pfe"}, {16, "qfe"}, {18, "qfd"}, {21, "pmes"}, {22, "kb"}, {23, "pcgds"}, {25, "qxs"},
    {29, "y"}, {30, "pop"}, {32, "endwslack"}, {37, "yp"}, {38, "to"}, {39, "qim"},
    {40, "globalcgds"}, {42, "del_taxrgc"}, {43, "del_taxrpc"}, {44, "del_taxriu"},
    {45, "del_taxrfu"}, {46, "del_taxrout"}, {47, "del_taxrexp"}, {48, "del_taxrimp"},
    {49, "del_taxrinc"}, {50, "qfLAB"}, {51, "qfKE"}, {52, "qfENER"}, {53, "qfNELY"},
    {54, "qfNCOL"}, {57, "qpEN"}, {58, "pfLAB"}, {59, "pfKE"}, {60, "pfENER"}, {61, "pfNELY"},
    {62, "pfNCOL"}, {63, "pgEN"}, {64, "pgNE"}, {65, "ppEN"}, {66, "afLAB"}, {67, "afKE"},
    {68, "afENER"}, {69, "afNELY"}, {70, "afNCOL"}, {71, "pg"}, {72, "qg"}, {74, "tgd"},
    {75, "tgm"}, {76, "pp"}, {77, "qp"}, {78, "up"}, {79, "atpd"}, {80, "tpd"}, {82, "atpm"},
    {83, "tpm"}, {87, "qf"}, {92, "ams"}, {93, "aosec"}, {94, "aoreg"}, {96, "avasec"},
    {97, "avareg"}, {99, "afcom"}, {100, "afsec"}, {101, "afreg"}, {103, "tfd"}, {104, "tfm"},
    {106, "afecom"}, {107, "afesec"}, {108, "afereg"}, {110, "profitslack"}, {113, "rore"},
    {115, "qcgds"}, {118, "rorg"}, {121, "tx"}, {122, "txs"}, {128, "atm"}, {135, "pt"},
    {137, "dppriv"}, {138, "dpgov"}, {139, "dpsave"}, {141, "del_indtaxr"}, {148, "p"},
    {149, "qds"}, {150, "tradslack"}, {154, "vxwfob"}, {155, "viwcif"}, {156, "vxwreg"},
    {157, "viwreg"}, {171, "ypev"}, {174, "yev"}, {185, "pxw"}, {192, "pxwwld"}, {206, "DTBALR"},
    {254, "px_ir"}, {255, "px_i"}, {256, "px_"}, {257, "pm_ir"}, {283, "p_VDFA_NT"},
    {284, "p_VIFA_NT"}, {285, "p_VDPA_NT"}, {286, "p_VIPA_NT"}, {289, "c_CO2TAXD"},
    {290, "c_CO2TAXM"}, {297, "p_qDINT"}, {298, "p_qIINT"}, {299, "p_qDCON"}, {300, "p_qICON"},
    {308, "CO2qim"}, {312, "CO2qim_Q"}, {316, "CO2qim_W"}, {318, "CO2qim_QW"}, {324, "c_DelEGYD"},
    {325, "c_DelEGYM"}, {326, "c_DelEGY"}, {327, "c_DelEGYW"}, {328, "c_DelCO2D"},
    {329, "c_DelCO2M"}, {330, "c_DelCO2"}, {331, "c_DelCO2W"}, {361, "u_tech"},
  };
  // The reference stays valid until the program ends because the table is static, and the names
  // are string literals, so copied pairs need no freeing.
  return names;
}

}  // namespace novek::example
