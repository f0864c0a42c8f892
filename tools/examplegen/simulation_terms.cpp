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
      {"VWLDOUTUSE", "pim", '-', "cf", "ir", "ir"},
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
      {"PWLDUSE", "pim", '-', "cf", "ir", "ir"},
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
      // The world's saving: GLOBINV (C00031) times its change is the
      // regions' saving (C00003) times theirs, psave + qsave, one equation.
      {"WALRAS_D", "v152", '+', "cf", "", ""},
      {"WALRAS_D", "psave", '-', "cf", "r", "r"},
      {"WALRAS_D", "v002", '-', "cf", "r", "r"},
  };
  return t;
}

}  // namespace novek::example
