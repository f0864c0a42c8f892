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
  };
  return t;
}

}  // namespace novek::example
