// The interpreted submatrices of the welfare equations: the equivalent
// variation, its decomposition and the technology contributions.
//
// The decomposition and its contributions are ordinary changes in money:
// each row is the region's welfare change, and every term a flow times the
// region's scale EVSCALFACT / 100 (C00185) times a percentage change. The
// coefficients the drivers hand over for the technologies and the margins'
// technologies (C00266 to C00279, C00282 to C00287, C00360 to C00362 and
// C00364 to C00366) are minus those scaled flows, as the generated terms of
// the same rows are (aosec, avasec, atm), so their terms keep the
// coefficient's sign: a shifter that lowers costs raises welfare by its
// flow. The population's C00266 is EVSCALFACT INCOME / 100 less INCOMEEV /
// 100, so that the decomposition's population term is INCOMEEV / 100 pop
// less the scaled income, as in the contributions (CONT_EV_pop and the
// population terms of the others).
//
// The equivalent variation of a region is INCOMEEV / 100 yev (EVREG), yev
// the income that reaches the region's new utility at the base prices: the
// regional utility v146 enters INCOME_EQUIV as it enters UTILITY, one for
// one, so that INCOME_EQUIV determines yev. The world's equivalent variation
// and its decomposition are the regions' sums.
//
// Letters: r region (the row), s another region (a source), i commodity,
// j sector, e endowment.
#include "examplegen/simulation_welfare.h"

namespace novek::example {

const std::vector<QuantifierLetters>& welfare_quantifier_letters() {
  static const std::vector<QuantifierLetters> t = {
      {"EV_DECOMPOSITION", "r"},  {"CONT_EV_techr", "r"},     {"CONT_EV_tech_aor", "r"},
      {"CONT_EV_tech_afer", "r"}, {"CONT_EV_tech_avar", "r"}, {"CONT_EV_tech_afr", "r"},
      {"CONT_EV_tech_atrr", "r"}, {"INCOME_EQUIV", "r"},      {"EVWLD", ""},
      {"WORLDEV", ""},
  };
  return t;
}

const std::vector<TermRule>& welfare_term_rules() {
  static const std::vector<TermRule> t = {
      // v207 = the scaled flows' sum of the percentage changes.
      {"EV_DECOMPOSITION", "pop", '+', "cf", "r", "r"},
      {"EV_DECOMPOSITION", "aoreg", '+', "cf", "r", "r"},
      {"EV_DECOMPOSITION", "avareg", '+', "cf", "r", "r"},
      {"EV_DECOMPOSITION", "afcom", '+', "cf", "i", "ir"},
      {"EV_DECOMPOSITION", "afsec", '+', "cf", "j", "jr"},
      {"EV_DECOMPOSITION", "afreg", '+', "cf", "r", "r"},
      {"EV_DECOMPOSITION", "afecom", '+', "cf", "e", "er"},
      {"EV_DECOMPOSITION", "afesec", '+', "cf", "j", "jr"},
      {"EV_DECOMPOSITION", "afereg", '+', "cf", "r", "r"},
      {"EV_DECOMPOSITION", "v129", '+', "cf", "i", "ir"},  // atf
      {"EV_DECOMPOSITION", "v130", '+', "cf", "s", "sr"},  // ats of the source regions
      {"EV_DECOMPOSITION", "v131", '+', "cf", "r", "r"},   // atd
      // The technologies' contribution v240, the same terms.
      {"CONT_EV_techr", "afENER", '+', "cf", "jr", "jr"},
      {"CONT_EV_techr", "afNELY", '+', "cf", "jr", "jr"},
      {"CONT_EV_techr", "afNCOL", '+', "cf", "jr", "jr"},
      {"CONT_EV_techr", "aoreg", '+', "cf", "r", "r"},
      {"CONT_EV_techr", "avareg", '+', "cf", "r", "r"},
      {"CONT_EV_techr", "afcom", '+', "cf", "i", "ir"},
      {"CONT_EV_techr", "afsec", '+', "cf", "j", "jr"},
      {"CONT_EV_techr", "afreg", '+', "cf", "r", "r"},
      {"CONT_EV_techr", "afecom", '+', "cf", "e", "er"},
      {"CONT_EV_techr", "afesec", '+', "cf", "j", "jr"},
      {"CONT_EV_techr", "afereg", '+', "cf", "r", "r"},
      {"CONT_EV_techr", "v129", '+', "cf", "i", "ir"},
      {"CONT_EV_techr", "v130", '+', "cf", "s", "sr"},
      {"CONT_EV_techr", "v131", '+', "cf", "r", "r"},
      // Each technology's own contribution.
      {"CONT_EV_tech_aor", "aoreg", '+', "cf", "r", "r"},
      {"CONT_EV_tech_afer", "afecom", '+', "cf", "e", "er"},
      {"CONT_EV_tech_afer", "afesec", '+', "cf", "j", "jr"},
      {"CONT_EV_tech_afer", "afereg", '+', "cf", "r", "r"},
      {"CONT_EV_tech_avar", "avareg", '+', "cf", "r", "r"},
      {"CONT_EV_tech_afr", "afcom", '+', "cf", "i", "ir"},
      {"CONT_EV_tech_afr", "afsec", '+', "cf", "j", "jr"},
      {"CONT_EV_tech_afr", "afreg", '+', "cf", "r", "r"},
      {"CONT_EV_tech_atrr", "v129", '+', "cf", "i", "ir"},
      {"CONT_EV_tech_atrr", "v130", '+', "cf", "s", "sr"},
      {"CONT_EV_tech_atrr", "v131", '+', "cf", "r", "r"},
      // The utility that yev reaches is the region's utility.
      {"INCOME_EQUIV", "v146", '+', "1.0", "r", ""},
      // The world's sums.
      {"EVWLD", "v164", '-', "1.0", "r", ""},
      {"WORLDEV", "v207", '-', "1.0", "r", ""},
  };
  return t;
}

const std::vector<const char*>& money_equations() {
  static const std::vector<const char*> t = {
      "TRADEBAL_i",        "TRADEBALANCE",      "EVREG",             "EV_DECOMPOSITION",
      "CNT_WEV_dpar",      "CONT_EV_pop",       "CONT_EV_alleffir",  "CNT_EV_cgdsr",
      "CONT_EV_endwr",     "CONT_EV_endwir",    "CONT_EV_techr",     "CONT_EV_tech_aor",
      "CONT_EV_tech_afer", "CONT_EV_tech_avar", "CONT_EV_tech_afr",  "CONT_EV_tech_atrr",
      "CONT_EV_tech_amsr", "CONT_EV_kbr",       "Etech_EQ",          "E_CNTqfmr_NT",
      "E_CNTqfmir_NT",     "E_CNTqfmjr_NT",     "E_CNTqfmijr_NT",    "E_CNTqfdr_NT",
      "E_CNTqfdir_NT",     "E_CNTqfdjr_NT",     "E_CNTqfdijr_NT",    "E_CNTqpmr_NT",
      "E_CNTqpmir_NT",     "E_CNTqpdr_NT",      "E_CNTqpdir_NT",     "E_CNTqgmr_NT",
      "E_CNTqgmir_NT",     "E_CNTqgdr_NT",      "E_CNTqgdir_NT",     "E_CNTalleffr_NT",
      "E_CNTalleffir_NT",
  };
  return t;
}

}  // namespace novek::example
