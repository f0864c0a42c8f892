// The interpreted submatrices of the example's trade equations, worked out
// from the identities that the update statements maintain, so that a
// solution of the linear system keeps them to first order:
//
//   imports:  sum over sources r of VIMS(i,r,s) = VIPM(i,s) + VIGM(i,s)
//             + sum over firms j of VIFM(i,j,s); VIMS moves by pms + qxs,
//             the purchases by pim and their quantities;
//   margins:  sum over regions r of VST(m,r) = sum over routes of
//             VTMFSD(m,i,r,s); VST moves by pm(m,r) + qst(m,r), VTMFSD by
//             pt(m) + qtmfsd(m,i,r,s) (qtmfsd = qxs - atmfsd).
//
// The linearised identities follow when
//   - the import price is the import shares' average of the effective
//     source prices: pim(i,s) = sum_r MSHRS(i,r,s) (pms(i,r,s) - ams(i,r,s)),
//     pms = tm(i,s) + tms(i,r,s) + pcif, pcif = FOBSHR pfob + TRNSHR ptrans
//     and ptrans the margins' shares of pt(m) - atmfsd(m,i,r,s), where
//     atmfsd = atf(i) + atm(m) + ats(r) + atd(s) (DPRICEIMP);
//   - the sources' demands are qxs = qim - ams - ESUBM(i) (pms - ams - pim)
//     (IMPORTDEMAND);
//   - the composite import quantity is the users' shares of theirs (MKTCLIMP);
//   - the margin demand is qtm(m) = sum of VTMUSESHR(m,i,r,s) qtmfsd
//     (TRANS_DEMAND), its price the supply shares' average of pm(m,r)
//     (PTRANSPORT), and each region's supply qst = qtm + pt - pm (TRANSVCES);
//   - each margin supplier's sales include its margin supply at its share
//     (MKTCLTRD_MARG).
//
// The formulas already carry the signs of the sums they form (C00288 is
// minus the sum of the import shares, C00331 and C00339 are negative), so
// those terms keep their coefficient's sign.
//
// Letters: i traded good, r source, s destination, m margin good, j firm.
#include "examplegen/simulation_terms.h"

namespace novek::example {

const std::vector<QuantifierLetters>& quantifier_letters() {
  static const std::vector<QuantifierLetters> t = {
      {"DPRICEIMP", "is"}, {"IMPORTDEMAND", "irs"}, {"MKTCLIMP", "is"}, {"TRANS_DEMAND", "m"},
      {"PTRANSPORT", "m"}, {"TRANSVCES", "mr"},     {"MKTCLTRD_MARG", "mr"},
      {"VGDP_r", "r"},     {"PGDP_r", "r"},         {"QGDP_r", "r"},
      {"GHHLDDOM", "ir"},  {"PHHLDDOM", "ir"},      {"INDDOM", "ijr"},
      {"GOVU", "r"},       {"E_qgEN", "r"},         {"E_qgNE", "r"},
      {"E_qgA", "ir"},     {"E_qgB", "ir"},
      {"SPFACTPRICE", "ejr"}, {"ENDW_SUPPLY", "ejr"},
      {"FACTORINCOME", "r"}, {"DINDTAXRATIO", "r"}, {"DTAXRATIO", "r"},
      {"TGCRATIO", "r"},     {"TPCRATIO", "r"},     {"TIURATIO", "r"},  {"TFURATIO", "r"},
      {"TOUTRATIO", "r"},    {"TEXPRATIO", "r"},    {"TIMPRATIO", "s"}, {"TINCRATIO", "r"},
      {"DPARAV", "r"},       {"UTILITELASTIC", "r"}, {"PRIVCONSEXP", "r"},
      {"GOVCONSEXP", "r"},   {"SAVING", "r"},
      {"ZEROPROFITS", "jr"}, {"E_qfENER", "jr"},
      {"PRIMFACTPR", "r"}, {"VWLDEX_i", "i"}, {"VWLDIM_i", "i"}, {"VWLDOUT", "i"}, {"VWLDOUTUSE", "i"}, {"PWLDEX_i", "i"}, {"PWLDIM_i", "i"}, {"PWLDOUT", "i"}, {"PWLDUSE", "i"}, {"VREGEX_r", "r"}, {"VREGIM_s", "s"}, {"PREGEX_r", "r"}, {"PREGIM_s", "s"}, {"QWLDEX_i", "i"}, {"QWLDIM_i", "i"}, {"QWLDOUT", "i"}, {"QWLDOUTU", "i"}, {"QREGEX_r", "r"}, {"QREGIM_s", "s"}, {"QREGEX_ir", "ir"}, {"QREGIM_is", "is"}, {"TOTeq", "r"},    {"E_qfNELY", "jr"},     {"E_qfB_NC", "jr"}, {"E_pfKE", "jr"},
      {"PRIVATEU", "r"}, {"KBEGINNING", "r"}, {"RORCURRENT", "r"}, {"ROREXPECTED", "r"}, {"SAVEPRICE", "r"},
      {"PRICETGT", "ir"}, {"WALRAS_S", ""}, {"WALRAS", ""}, {"REALRETURN", "er"},
      {"E_DelEGYD", "r"}, {"E_DelEGYM", "r"}, {"E_DelEGY", "r"}, {"E_DelCO2D", "r"}, {"E_DelCO2M", "r"},
      {"E_DelCO2", "r"}, {"E_DelEGYW", ""}, {"E_DelCO2W", ""},
      {"REGSUPRICE", "r"}, {"REGDEMPRICE", "r"}, {"VREGIM_is", "is"}, {"PREGIM_is", "is"},
      {"c2_irEQ", "ir"}, {"c3_irEQ", "ir"}, {"c1_rEQ", "r"}, {"c2_rEQ", "r"}, {"c3_rEQ", "r"}, {"TOT2eq", "r"},
      {"E_p_VDFA_NT", "efr"}, {"E_p_VIFA_NT", "efr"}, {"E_p_VDPA_NT", "er"}, {"E_p_VIPA_NT", "er"},
      {"E_p_VDGA", "er"}, {"E_p_VIGA_NT", "er"}, {"E_ppd_nt", "er"}, {"E_pgd_nt", "er"}, {"E_pfd_nt", "efr"},
      {"E_ppm_nt", "er"}, {"E_pgm_nt", "er"}, {"E_pfm_nt", "efr"}, {"E_tpd", "er"}, {"E_tgd", "er"},
      {"E_tfd", "efr"}, {"E_tpm", "er"}, {"E_tgm", "er"}, {"E_tfm", "efr"}, {"E_TFD_CT_L", "efr"},
      {"E_TFM_CT_L", "efr"}, {"E_TPD_CT_L", "er"}, {"E_TPM_CT_L", "er"}, {"E_TGD_CT_L", "er"},
      {"E_TGM_CT_L", "er"}, {"E_tfd_ct", "efr"}, {"E_tfm_ct", "efr"}, {"E_tpd_ct", "er"}, {"E_tpm_ct", "er"},
      {"E_tgd_ct", "er"}, {"E_tgm_ct", "er"}, {"DTBALRATIO", "r"}, {"Etech_EQ", "r"}, {"utech_EQ", "r"},
      {"E_WCTAXD_L", ""}, {"E_WCTAXM_L", ""}, {"E_WCTAX_L", ""}, {"E_REGCTAXD_L", "r"}, {"E_REGCTAXM_L", "r"},
      {"UTILITY", "r"}, {"UTILELASPRIV", "r"}, {"TPDSHIFT", "ir"}, {"TPMSHIFT", "ir"},
  };
  return t;
}

const std::vector<TermRule>& term_rules() {
  static const std::vector<TermRule> t = {
      // pim(i,s) - sum_r MSHRS (pms - ams) = 0, pms written out.
      {"DPRICEIMP", "pim", '+', "1.0", "is", ""},
      {"DPRICEIMP", "ams", '+', "cf", "irs", "irs"},
      {"DPRICEIMP", "v123", '+', "cf", "is", "is"},  // tm: C00288 = -sum_r MSHRS
      {"DPRICEIMP", "v124", '-', "cf", "irs", "irs"},  // tms
      {"DPRICEIMP", "v129", '+', "cf", "i", "is"},     // atf
      {"DPRICEIMP", "v130", '+', "cf", "r", "irs"},    // ats
      {"DPRICEIMP", "v131", '+', "cf", "s", "is"},     // atd
      {"DPRICEIMP", "pt", '+', "cf", "m", "mis"},      // C00331 < 0
      // qxs - qim + ams + ESUBM (pms - ams - pim) = 0.
      {"IMPORTDEMAND", "pim", '-', "cf", "is", "i"},
      {"IMPORTDEMAND", "qxs", '+', "1.0", "irs", ""},
      {"IMPORTDEMAND", "qim", '-', "1.0", "is", ""},
      {"IMPORTDEMAND", "v123", '+', "cf", "is", "i"},
      {"IMPORTDEMAND", "v124", '+', "cf", "irs", "i"},
      {"IMPORTDEMAND", "v129", '+', "cf", "i", "irs"},  // C00339 = -ESUBM TRNSHR
      {"IMPORTDEMAND", "v130", '+', "cf", "r", "irs"},
      {"IMPORTDEMAND", "v131", '+', "cf", "s", "irs"},
      // qim - the users' shares of qgm, qpm and qfm = 0 (their price terms
      // are generated).
      {"MKTCLIMP", "qim", '+', "1.0", "is", ""},
      {"MKTCLIMP", "qg", '-', "cf", "is", "is"},
      {"MKTCLIMP", "qp", '-', "cf", "is", "is"},
      {"MKTCLIMP", "qf", '-', "cf", "ijs", "ijs"},
      // qtm(m) - sum VTMUSESHR (qxs - atf - atm - ats - atd) = 0.
      {"TRANS_DEMAND", "qxs", '-', "cf", "irs", "mirs"},
      {"TRANS_DEMAND", "v129", '+', "cf", "i", "mi"},
      {"TRANS_DEMAND", "v130", '+', "cf", "r", "mr"},
      {"TRANS_DEMAND", "v131", '+', "cf", "s", "ms"},
      {"TRANS_DEMAND", "v134", '+', "1.0", "m", ""},
      // pt(m) - sum_r SHRVST pm(m,r) = 0.
      {"PTRANSPORT", "pt", '+', "1.0", "m", ""},
      // pm(m,r) + qst(m,r) - qtm(m) - pt(m) = 0.
      {"TRANSVCES", "v028", '+', "1.0", "mr", ""},
      {"TRANSVCES", "v134", '-', "1.0", "m", ""},
      {"TRANSVCES", "pt", '-', "1.0", "m", ""},
      // qo(m,r) - the sales' shares of qds, qxs and qst = 0.
      {"MKTCLTRD_MARG", "v028", '-', "cf", "mr", "mr"},
      // The domestic parts of the government's, households' and firms'
      // purchases, as their imported parts in the backsolves: qgd = qg +
      // ESUBD (pg - pm - tgd), qpd = qp + ESUBD (pp - pm - atpd), and qfd =
      // qf + the firms' price terms (generated).
      {"GHHLDDOM", "qgd", '+', "1.0", "ir", ""},
      {"GHHLDDOM", "pg", '-', "cf", "ir", "i"},
      {"GHHLDDOM", "qg", '-', "1.0", "ir", ""},
      {"GHHLDDOM", "tgd", '+', "cf", "ir", "i"},
      {"PHHLDDOM", "qpd", '+', "1.0", "ir", ""},
      {"PHHLDDOM", "pp", '-', "cf", "ir", "i"},
      {"PHHLDDOM", "qp", '-', "1.0", "ir", ""},
      {"PHHLDDOM", "atpd", '+', "cf", "ir", "i"},
      {"INDDOM", "qfd", '+', "1.0", "ijr", ""},
      {"INDDOM", "qf", '-', "1.0", "ijr", ""},
      // The sluggish endowments: each firm's price is the endowment's
      // supply price to it (pfe = pmes), and the supply to a firm moves with
      // the endowment and its price (qoes = qo - endwslack + ETRAE (pm -
      // pmes), the rest generated).
      {"SPFACTPRICE", "pmes", '-', "1.0", "ejr", ""},
      {"ENDW_SUPPLY", "v031", '+', "1.0", "ejr", ""},
      // The government's demands add up to its spending v034: its real
      // demand v073 is the spending less the price index of its energy and
      // other purchases (the shares C00070, C00071; population does not
      // enter, since the nests below it carry none), each nest's demand
      // follows the real demand and the composite's follows the nest's.
      {"GOVU", "v034", '-', "1.0", "r", ""},
      {"GOVU", "pop", '+', "0.0", "r", ""},
      {"GOVU", "pgEN", '+', "cf", "r", "r"},
      {"GOVU", "pgNE", '+', "cf", "r", "r"},
      {"E_qgEN", "v073", '-', "1.0", "r", ""},
      {"E_qgNE", "v073", '-', "1.0", "r", ""},
      {"E_qgA", "v055", '-', "1.0", "r", ""},
      {"E_qgB", "v056", '-', "1.0", "r", ""},
      // The regions' GDP: its value's and price's changes weighted by the
      // GDP (C00176), the quantity their difference; the world's the
      // regions' GDP-weighted sums over the world's GDP (C00255).
      {"VGDP_r", "v177", '+', "cf", "r", "r"},
      {"PGDP_r", "v178", '+', "cf", "r", "r"},
      {"QGDP_r", "v177", '-', "1.0", "r", ""},
      {"QGDP_r", "v178", '+', "1.0", "r", ""},
      {"QGDP_r", "v179", '+', "1.0", "r", ""},
      {"E_vWgdp", "v177", '-', "cf", "r", "r"},
      {"E_vWgdp", "v342", '+', "cf", "", ""},
      {"E_pWgdp", "v178", '-', "cf", "r", "r"},
      {"E_pWgdp", "v341", '+', "cf", "", ""},
      {"E_qWgdp", "v340", '+', "1.0", "", ""},
      {"E_qWgdp", "v341", '+', "1.0", "", ""},
      {"E_qWgdp", "v342", '-', "1.0", "", ""},
      // Income: the factor income FY (C00132) moves with the endowments'
      // values less depreciation, FY fincome = sum_e VOM (pm + qo) - VDEP
      // (kb + pcgds); the ratio of indirect taxes to income moves by the sum
      // of the ratios of the taxes it holds; and the ratio of a tax T to
      // income by 100 INCOME del_taxr = 100 dT - T y, so that the income
      // equation (INCOME - INDTAX) y = FY fincome + 100 INCOME del_indtaxr
      // gives INCOME y = the change of factor income plus every tax.
      {"FACTORINCOME", "v140", '+', "cf", "r", "r"},
      {"FACTORINCOME", "kb", '+', "cf", "r", "r"},
      {"FACTORINCOME", "pcgds", '+', "cf", "r", "r"},
      {"DINDTAXRATIO", "del_indtaxr", '+', "100.0", "r", ""},
      {"DINDTAXRATIO", "del_taxrgc", '-', "100.0", "r", ""},
      {"DINDTAXRATIO", "del_taxrpc", '-', "100.0", "r", ""},
      {"DINDTAXRATIO", "del_taxriu", '-', "100.0", "r", ""},
      {"DINDTAXRATIO", "del_taxrfu", '-', "100.0", "r", ""},
      {"DINDTAXRATIO", "del_taxrout", '-', "100.0", "r", ""},
      {"DINDTAXRATIO", "del_taxrexp", '-', "100.0", "r", ""},
      {"DINDTAXRATIO", "del_taxrimp", '-', "100.0", "r", ""},
      {"DTAXRATIO", "v142", '+', "100.0", "r", ""},
      {"DTAXRATIO", "del_taxrgc", '-', "100.0", "r", ""},
      {"DTAXRATIO", "del_taxrpc", '-', "100.0", "r", ""},
      {"DTAXRATIO", "del_taxriu", '-', "100.0", "r", ""},
      {"DTAXRATIO", "del_taxrfu", '-', "100.0", "r", ""},
      {"DTAXRATIO", "del_taxrout", '-', "100.0", "r", ""},
      {"DTAXRATIO", "del_taxrexp", '-', "100.0", "r", ""},
      {"DTAXRATIO", "del_taxrimp", '-', "100.0", "r", ""},
      {"DTAXRATIO", "del_taxrinc", '-', "100.0", "r", ""},
      {"TGCRATIO", "y", '+', "cf", "r", "r"},
      {"TPCRATIO", "y", '+', "cf", "r", "r"},
      {"TIURATIO", "y", '+', "cf", "r", "r"},
      {"TFURATIO", "y", '+', "cf", "r", "r"},
      {"TOUTRATIO", "y", '+', "cf", "r", "r"},
      {"TEXPRATIO", "y", '+', "cf", "r", "r"},
      {"TIMPRATIO", "y", '+', "cf", "s", "s"},
      {"TINCRATIO", "y", '+', "cf", "r", "r"},
      // The trade taxes: the export tax of region r on its routes is VXWD -
      // VXMD, with pfob = pm - tx - txs, so that tx enters with the exports'
      // value at world prices (C00290, summed over the destinations) as txs
      // does; the import tax of region s is VIMS - VIWS over the sources r,
      // its tariffs tm (C00306 = minus the imports) and tms with the imports'
      // value, and the margins' price pt and technology atf, ats, atd with
      // the tax's margin shares (C00332 carries the minus sign, C00341 to
      // C00343 not), each summed over the routes into s.
      {"TEXPRATIO", "qxs", '-', "cf", "irs", "irs"},
      // The firms' tax on imported inputs moves with the import price less
      // the share of its substitution towards domestic inputs (C00310 carries
      // the minus sign).
      {"TIURATIO", "pim", '+', "cf", "ir", "ir"},
      {"TEXPRATIO", "tx", '+', "cf", "ir", "ir"},
      {"TIMPRATIO", "qxs", '-', "cf", "irs", "irs"},
      {"TIMPRATIO", "v123", '+', "cf", "is", "is"},
      {"TIMPRATIO", "v124", '-', "cf", "irs", "irs"},
      {"TIMPRATIO", "v129", '+', "cf", "i", "is"},
      {"TIMPRATIO", "v130", '+', "cf", "r", "rs"},
      {"TIMPRATIO", "v131", '+', "cf", "s", "s"},
      {"TIMPRATIO", "pt", '+', "cf", "m", "ms"},
      // The budget split with the income shares XSHRPRIV, XSHRGOV and
      // XSHRSAVE (C00126 to C00128, adding up to 1): each use's value moves
      // with income, its distribution parameter and the utility elasticity
      // uelas (v136), the private one also against its own elasticity
      // uepriv (v036):
      //   yp = y + dppriv - uepriv + uelas, yg (v034) = y + dpgov + uelas,
      //   psave + qsave (v002) = y + dpsave + uelas,
      // with dpav (v144) = the shares' average of the parameters and uelas
      // = XSHRPRIV uepriv - dpav, so that the shares' sum of the uses'
      // changes is y: the spending and saving add up to income.
      {"DPARAV", "v144", '+', "1.0", "r", ""},
      {"DPARAV", "dppriv", '-', "cf", "r", "r"},
      {"DPARAV", "dpgov", '-', "cf", "r", "r"},
      {"DPARAV", "dpsave", '-', "cf", "r", "r"},
      {"UTILITELASTIC", "v136", '+', "1.0", "r", ""},
      {"UTILITELASTIC", "v036", '-', "cf", "r", "r"},
      {"UTILITELASTIC", "v144", '+', "1.0", "r", ""},
      {"PRIVCONSEXP", "yp", '+', "1.0", "r", ""},
      {"PRIVCONSEXP", "y", '-', "1.0", "r", ""},
      {"PRIVCONSEXP", "dppriv", '-', "1.0", "r", ""},
      {"PRIVCONSEXP", "v036", '+', "1.0", "r", ""},
      {"PRIVCONSEXP", "v136", '-', "1.0", "r", ""},
      {"GOVCONSEXP", "v034", '+', "1.0", "r", ""},
      {"GOVCONSEXP", "y", '-', "1.0", "r", ""},
      {"GOVCONSEXP", "dpgov", '-', "1.0", "r", ""},
      {"GOVCONSEXP", "v136", '-', "1.0", "r", ""},
      {"SAVING", "psave", '+', "1.0", "r", ""},
      {"SAVING", "v002", '+', "1.0", "r", ""},
      {"SAVING", "y", '-', "1.0", "r", ""},
      {"SAVING", "dpsave", '-', "1.0", "r", ""},
      {"SAVING", "v136", '-', "1.0", "r", ""},
      // The firms' energy nests, as the nests whose demands are generated
      // (qfe = qfKE - ESUB (pfe - pfKE) + (1 - ESUB) afe): each composite's
      // demand follows its parent's one for one and the price difference at
      // the parent nest's substitution elasticity (C00057 to C00059), so
      // that the values of a nest's parts add up to the nest's value; the
      // capital-energy price is the shares' average of the effective prices
      // (C00078 the energy composite's share).
      {"E_qfENER", "qfKE", '-', "1.0", "jr", ""},
      {"E_qfENER", "pfKE", '-', "cf", "jr", "j"},
      {"E_qfENER", "pfENER", '+', "cf", "jr", "j"},
      {"E_qfNELY", "qfENER", '-', "1.0", "jr", ""},
      {"E_qfNELY", "pfENER", '-', "cf", "jr", "j"},
      {"E_qfNELY", "pfNELY", '+', "cf", "jr", "j"},
      {"E_qfB_NC", "qfNELY", '-', "1.0", "jr", ""},
      {"E_qfB_NC", "pfNELY", '-', "cf", "jr", "j"},
      {"E_qfB_NC", "pfNCOL", '+', "cf", "jr", "j"},
      {"E_pfKE", "afENER", '+', "cf", "jr", "jr"},
      // Zero profits: the sectoral and regional technologies of value added
      // (C00264), of intermediate inputs (C00265) and of endowments (C00281)
      // lower the unit cost as the commodity-specific ones do, whose
      // generated entries the weights add up.
      {"ZEROPROFITS", "avasec", '+', "cf", "j", "jr"},
      {"ZEROPROFITS", "avareg", '+', "cf", "r", "jr"},
      {"ZEROPROFITS", "afsec", '+', "cf", "j", "jr"},
      {"ZEROPROFITS", "afreg", '+', "cf", "r", "jr"},
      {"ZEROPROFITS", "afesec", '+', "cf", "j", "jr"},
      {"ZEROPROFITS", "afereg", '+', "cf", "r", "jr"},
      // The reporting indexes of values and prices: the total (the
      // coefficient the driver hands the index's variable) times the
      // index's change is the sum of the parts' values times theirs; a
      // quantity index is its value index less its price index (the terms of
      // trade the supply price less the demand price).
      {"PRIMFACTPR", "v159", '+', "cf", "r", "r"},
      {"PRIMFACTPRWLD", "v159", '-', "cf", "r", "r"},
      {"PRIMFACTPRWLD", "v160", '+', "cf", "", ""},
      {"VWLDEX_i", "vxwfob", '-', "cf", "ir", "ir"},
      {"VWLDEX_i", "v181", '+', "cf", "i", "i"},
      {"VWLDIM_i", "viwcif", '-', "cf", "is", "is"},
      {"VWLDIM_i", "v182", '+', "cf", "i", "i"},
      {"VWLDEX", "vxwreg", '-', "cf", "r", "r"},
      {"VWLDEX", "v183", '+', "cf", "", ""},
      {"VWLDOUT", "pxw", '-', "cf", "ir", "ir"},
      {"VWLDOUT", "v184", '+', "cf", "i", "i"},
      {"VWLDOUTUSE", "pim", '+', "cf", "ir", "ir"},  // C00308 < 0
      {"VWLDOUTUSE", "pg", '-', "cf", "ir", "ir"},
      {"VWLDOUTUSE", "qg", '-', "cf", "ir", "ir"},
      {"VWLDOUTUSE", "pp", '-', "cf", "ir", "ir"},
      {"VWLDOUTUSE", "qp", '-', "cf", "ir", "ir"},
      {"VWLDOUTUSE", "v186", '+', "cf", "i", "i"},
      {"PWLDEX_i", "pxw", '-', "cf", "ir", "ir"},
      {"PWLDEX_i", "v190", '+', "cf", "i", "i"},
      {"PWLDIM_i", "v187", '-', "cf", "is", "is"},
      {"PWLDIM_i", "v191", '+', "cf", "i", "i"},
      {"PWLDEX", "v188", '-', "cf", "r", "r"},
      {"PWLDEX", "pxwwld", '+', "cf", "", ""},
      {"PWLDOUT", "pxw", '-', "cf", "ir", "ir"},
      {"PWLDOUT", "v193", '+', "cf", "i", "i"},
      {"PWLDUSE", "pim", '+', "cf", "ir", "ir"},  // C00308 < 0
      {"PWLDUSE", "pg", '-', "cf", "ir", "ir"},
      {"PWLDUSE", "pp", '-', "cf", "ir", "ir"},
      {"PWLDUSE", "v194", '+', "cf", "i", "i"},
      {"VREGEX_r", "vxwfob", '-', "cf", "ir", "ir"},
      {"VREGEX_r", "vxwreg", '+', "cf", "r", "r"},
      {"VREGIM_s", "viwcif", '-', "cf", "is", "is"},
      {"VREGIM_s", "viwreg", '+', "cf", "s", "s"},
      {"PREGEX_r", "pxw", '-', "cf", "ir", "ir"},
      {"PREGEX_r", "v188", '+', "cf", "r", "r"},
      {"PREGIM_s", "v187", '-', "cf", "is", "is"},
      {"PREGIM_s", "v189", '+', "cf", "s", "s"},
      {"QWLDEX_i", "v181", '-', "1.0", "i", ""},
      {"QWLDEX_i", "v190", '+', "1.0", "i", ""},
      {"QWLDIM_i", "v182", '-', "1.0", "i", ""},
      {"QWLDIM_i", "v191", '+', "1.0", "i", ""},
      {"QWLDEX", "v183", '-', "1.0", "", ""},
      {"QWLDEX", "pxwwld", '+', "1.0", "", ""},
      {"QWLDOUT", "v184", '-', "1.0", "i", ""},
      {"QWLDOUT", "v193", '+', "1.0", "i", ""},
      {"QWLDOUTU", "v186", '-', "1.0", "i", ""},
      {"QWLDOUTU", "v194", '+', "1.0", "i", ""},
      {"QREGEX_r", "vxwreg", '-', "1.0", "r", ""},
      {"QREGEX_r", "v188", '+', "1.0", "r", ""},
      {"QREGIM_s", "viwreg", '-', "1.0", "s", ""},
      {"QREGIM_s", "v189", '+', "1.0", "s", ""},
      {"QREGEX_ir", "vxwfob", '-', "1.0", "ir", ""},
      {"QREGEX_ir", "pxw", '+', "1.0", "ir", ""},
      {"QREGIM_is", "viwcif", '-', "1.0", "is", ""},
      {"QREGIM_is", "v187", '+', "1.0", "is", ""},
      {"TOTeq", "v161", '-', "1.0", "r", ""},
      {"TOTeq", "v162", '+', "1.0", "r", ""},
      // Private utility per head: the households' spending per head (yp -
      // pop) is their price index (the generated shares of pp and ppEN)
      // plus the utility term, so that prices and spending moving together
      // leave population as it was.
      {"PRIVATEU", "pop", '-', "1.0", "r", ""},
      {"PRIVATEU", "yp", '+', "1.0", "r", ""},
      // Capital: the beginning stock is the capital services; the current
      // rate of return is the gross-to-net ratio (C00108) times the rental
      // less the capital goods' price, the expected one the current one
      // less the flexibility (C00109) times the stock's growth (ke - kb);
      // the price of saving is the capital goods' price and its slack.
      {"KBEGINNING", "v116", '-', "1.0", "r", ""},
      {"RORCURRENT", "pcgds", '+', "cf", "r", "r"},
      {"RORCURRENT", "v111", '-', "cf", "r", "r"},
      {"ROREXPECTED", "v114", '-', "1.0", "r", ""},
      {"ROREXPECTED", "v112", '+', "cf", "r", "r"},
      {"ROREXPECTED", "kb", '-', "cf", "r", "r"},
      {"SAVEPRICE", "v120", '-', "1.0", "r", ""},
      // The import price's slack is the market price less the import price.
      {"PRICETGT", "pim", '+', "1.0", "ir", ""},
      // The world's investment value v151 is the capital goods' world price
      // and quantity; the Walras slack the investment value less the
      // saving value.
      {"WALRAS_S", "v041", '+', "1.0", "", ""},
      {"WALRAS_S", "v151", '-', "1.0", "", ""},
      {"WALRAS", "v151", '+', "1.0", "", ""},
      {"WALRAS", "v152", '-', "1.0", "", ""},
      {"WALRAS", "v153", '-', "1.0", "", ""},
      // The real return of an endowment is its price less the households'
      // price index.
      {"REALRETURN", "v035", '+', "1.0", "r", ""},
      // The energy and CO2 reports: the regions' changes are ordinary changes
      // of the levels, the base quantities (and CO2 per unit) times the
      // quantities' percentage changes over 100; the world's the regions'
      // sum.
      {"E_DelEGYD", "c_DelEGYD", '+', "100.0", "r", ""},
      {"E_DelEGYM", "c_DelEGYM", '+', "100.0", "r", ""},
      {"E_DelEGY", "c_DelEGY", '+', "100.0", "r", ""},
      {"E_DelCO2D", "c_DelCO2D", '+', "100.0", "r", ""},
      {"E_DelCO2M", "c_DelCO2M", '+', "100.0", "r", ""},
      {"E_DelCO2", "c_DelCO2", '+', "100.0", "r", ""},
      {"E_DelEGYW", "c_DelEGY", '-', "1.0", "r", ""},
      {"E_DelCO2W", "c_DelCO2", '-', "1.0", "r", ""},
      // The regions' supply and demand prices of their trade and the CIF
      // values and prices of imports by route: the total the driver hands
      // the index (C00154, C00156, C00155) times its change is the parts'
      // values times theirs; the margins on imports (C00333, C00335 carry
      // the minus sign) raise the import price, and lower the GDP (C00334).
      {"REGSUPRICE", "v161", '+', "cf", "r", "r"},
      {"REGDEMPRICE", "v162", '+', "cf", "r", "r"},
      {"REGDEMPRICE", "pt", '+', "cf", "m", "mr"},
      {"VREGIM_is", "viwcif", '+', "cf", "is", "is"},
      {"VREGIM_is", "qxs", '-', "cf", "irs", "irs"},
      {"VREGIM_is", "v129", '-', "cf", "i", "is"},
      {"VREGIM_is", "v130", '-', "cf", "r", "irs"},
      {"VREGIM_is", "v131", '-', "cf", "s", "is"},
      {"VREGIM_is", "pt", '+', "cf", "m", "mis"},
      {"PREGIM_is", "v187", '+', "cf", "is", "is"},
      {"PREGIM_is", "v129", '-', "cf", "i", "is"},
      {"PREGIM_is", "v130", '-', "cf", "r", "irs"},
      {"PREGIM_is", "v131", '-', "cf", "s", "is"},
      {"PREGIM_is", "pt", '+', "cf", "m", "mis"},
      {"VGDP_r", "pt", '+', "cf", "m", "mr"},
      {"PGDP_r", "pt", '+', "cf", "m", "mr"},
      // The terms of trade's parts: the export price against the world's
      // price of the good (C00195 the export shares), the world's price
      // against the import price (C00196 the import shares), summed over the
      // goods, and their sum.
      {"c2_irEQ", "px_ir", '-', "cf", "ir", "ir"},
      {"c2_irEQ", "px_i", '+', "cf", "i", "ir"},
      {"c3_irEQ", "px_i", '-', "cf", "i", "ir"},
      {"c3_irEQ", "pm_ir", '+', "cf", "ir", "ir"},
      {"c1_rEQ", "v258", '-', "1.0", "ir", ""},
      {"c2_rEQ", "v259", '-', "1.0", "ir", ""},
      {"c3_rEQ", "v260", '-', "1.0", "ir", ""},
      {"TOT2eq", "v261", '-', "1.0", "r", ""},
      {"TOT2eq", "v262", '-', "1.0", "r", ""},
      {"TOT2eq", "v263", '-', "1.0", "r", ""},
      // Energy values net of the carbon tax: each is its quantity and its
      // price net of the carbon tax (the quantities' terms are generated);
      // that price is the market price and the power of the other taxes,
      // and the power of a user's whole tax (generated, +1) is the power of
      // the other taxes and that of the carbon tax.
      {"E_p_VDFA_NT", "v266", '-', "1.0", "efr", ""},
      {"E_p_VIFA_NT", "v265", '-', "1.0", "efr", ""},
      {"E_p_VDPA_NT", "v268", '-', "1.0", "er", ""},
      {"E_p_VIPA_NT", "v267", '-', "1.0", "er", ""},
      {"E_p_VDGA", "v270", '-', "1.0", "er", ""},
      {"E_p_VIGA_NT", "v269", '-', "1.0", "er", ""},
      {"E_ppd_nt", "v272", '-', "1.0", "er", ""},
      {"E_pgd_nt", "v274", '-', "1.0", "er", ""},
      {"E_pfd_nt", "v276", '-', "1.0", "efr", ""},
      {"E_ppm_nt", "v271", '-', "1.0", "er", ""},
      {"E_pgm_nt", "v273", '-', "1.0", "er", ""},
      {"E_pfm_nt", "v275", '-', "1.0", "efr", ""},
      {"E_tpd", "v272", '-', "1.0", "er", ""},
      {"E_tpd", "v278", '-', "1.0", "er", ""},
      {"E_tgd", "v274", '-', "1.0", "er", ""},
      {"E_tgd", "v280", '-', "1.0", "er", ""},
      {"E_tfd", "v276", '-', "1.0", "efr", ""},
      {"E_tfd", "v282", '-', "1.0", "efr", ""},
      {"E_tpm", "v271", '-', "1.0", "er", ""},
      {"E_tpm", "v277", '-', "1.0", "er", ""},
      {"E_tgm", "v273", '-', "1.0", "er", ""},
      {"E_tgm", "v279", '-', "1.0", "er", ""},
      {"E_tfm", "v275", '-', "1.0", "efr", ""},
      {"E_tfm", "v281", '-', "1.0", "efr", ""},
      // The powers of the carbon tax, purchases over purchases net of it
      // (C00218 to C00221, 1 plus the ad valorem rate): the power times its
      // percentage change is the rate times the changes of the tax per unit
      // and the quantity less the value (generated); the government's powers
      // move as the households'. The carbon-tax part of each user's tax
      // power moves with its power one for one.
      {"E_tfd_ct", "v301", '-', "1.0", "efr", ""},
      {"E_tfm_ct", "v302", '-', "1.0", "efr", ""},
      {"E_tpd_ct", "v303", '-', "1.0", "er", ""},
      {"E_tpm_ct", "v304", '-', "1.0", "er", ""},
      {"E_tgd_ct", "v305", '-', "1.0", "er", ""},
      {"E_tgm_ct", "v306", '-', "1.0", "er", ""},
      {"E_TFD_CT_L", "v301", '+', "cf", "efr", "efr"},
      {"E_TFM_CT_L", "v302", '+', "cf", "efr", "efr"},
      {"E_TPD_CT_L", "v303", '+', "cf", "er", "er"},
      {"E_TPM_CT_L", "v304", '+', "cf", "er", "er"},
      {"E_TGD_CT_L", "v303", '-', "1.0", "er", ""},
      {"E_TGM_CT_L", "v304", '-', "1.0", "er", ""},
      // The trade balance's ratio to income moves as the tax ratios do:
      // 100 INCOME DTBALR = 100 dTB - TBAL y (C00184 the balance).
      {"DTBALRATIO", "y", '+', "cf", "r", "r"},
      {"DTBALRATIO", "v205", '-', "100.0", "r", ""},
      // The technology's part of the utility change adds the contributions
      // of the capital goods, the endowments and the technologies one for
      // one, and the utility index follows it one for one; the world's
      // export price enters with the weight the driver hands it (C00301)
      // against the generated price terms, so that prices moving together
      // change no part of it.
      {"Etech_EQ", "pxwwld", '+', "cf", "", "r"},
      {"Etech_EQ", "v237", '-', "1.0", "r", ""},
      {"Etech_EQ", "v238", '-', "1.0", "r", ""},
      {"Etech_EQ", "v240", '-', "1.0", "r", ""},
      {"utech_EQ", "v362", '-', "1.0", "r", ""},
      // The world's average carbon taxes per tonne, weighted by the
      // emissions (domestic, imported, both): the generated entries give 100
      // times the average's ordinary change, so that the own entry is 100.
      {"E_WCTAXD_L", "v321", '+', "100.0", "", ""},
      {"E_WCTAXM_L", "v322", '+', "100.0", "", ""},
      {"E_WCTAX_L", "v323", '+', "100.0", "", ""},
      // A region's carbon tax per tonne on domestic and on imported fuels is
      // its own tax and the shifters of the emission targets and permit
      // trade, ordinary changes added one for one.
      {"E_REGCTAXD_L", "c_CO2TAXD", '-', "1.0", "r", ""},
      {"E_REGCTAXD_L", "v293", '-', "1.0", "r", ""},
      {"E_REGCTAXD_L", "v294", '-', "1.0", "", ""},
      {"E_REGCTAXD_L", "v296", '-', "1.0", "", ""},
      {"E_REGCTAXM_L", "c_CO2TAXM", '-', "1.0", "r", ""},
      {"E_REGCTAXM_L", "v293", '-', "1.0", "r", ""},
      {"E_REGCTAXM_L", "v295", '-', "1.0", "", ""},
      {"E_REGCTAXM_L", "v296", '-', "1.0", "", ""},
      // The world's saving: GLOBINV (C00031) times its change is the
      // regions' saving (C00003) times theirs, psave + qsave, one equation.
      {"WALRAS_D", "v152", '+', "cf", "", ""},
      {"WALRAS_D", "psave", '-', "cf", "r", "r"},
      {"WALRAS_D", "v002", '-', "cf", "r", "r"},
      // Utility per head: the upper level is Cobb-Douglas in the utilities
      // per head of private spending, government spending and saving, with
      // the distribution parameters of the data, so that its change is
      // real income per head over the utility elasticity (the generated
      // terms: (y - pop - p) / UTILELAS, and the distribution parameters'
      // own terms); v145, the income equivalent's utility, takes no part
      // in it.
      {"UTILITY", "v145", '+', "0.0", "r", ""},
      // The elasticity of private spending with respect to private utility
      // moves with the consumption shares weighted by XWCONSHR (C00085,
      // adding up to 1 over the goods): uepriv (v036) = sum XWCONSHR (pp +
      // qp - yp), the yp entry generated; private spending itself is set by
      // the budget split (PRIVCONSEXP).
      {"UTILELASPRIV", "v036", '+', "1.0", "r", ""},
      {"UTILELASPRIV", "pp", '-', "cf", "ir", "ir"},
      {"UTILELASPRIV", "qp", '-', "cf", "ir", "ir"},
      // The households' purchase tax powers: the prices and demands of the
      // model read atpd and atpm, the carbon-tax block the powers tpd and
      // tpm (the power of the other taxes times the carbon tax's power), so
      // that each is the other, and a shock to one moves that power alone;
      // the regional shifter v081 reaches no price of the model and takes no
      // part (with it the carbon block's values net of the tax would drift
      // from the data's).
      {"TPDSHIFT", "tpd", '+', "1.0", "ir", ""},
      {"TPDSHIFT", "atpd", '-', "1.0", "ir", ""},
      {"TPDSHIFT", "v081", '+', "0.0", "r", ""},
      {"TPMSHIFT", "tpm", '+', "1.0", "ir", ""},
      {"TPMSHIFT", "atpm", '-', "1.0", "ir", ""},
      {"TPMSHIFT", "v081", '+', "0.0", "r", ""},
  };
  return t;
}

}  // namespace novek::example
