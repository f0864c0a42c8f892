// The own variable of every equation of the linear system (see
// build_simulation): the variable whose block the equation determines in the
// standard closure. Chosen so that each row's own entries are large beside
// its other entries in the example data (a row whose own entries are small
// makes the system nearly singular), so that the firms' tax rates stay
// exogenous (each demand equation determines its own demands), and so that
// every chain of definitions (tax powers, prices, values, carbon-tax levels,
// energy and emission changes) is solved for the variable it defines: the
// tax-power equations E_tpd .. E_tfm give the users' whole tax powers on the
// fuels (tpd, tgd, tfd, tpm, tgm, tfm), the power of the other taxes times
// the carbon tax's, so that those powers and the prices that read them
// carry the carbon tax while the other taxes' powers (v271 to v276) are
// given, and TPDSHIFT and TPMSHIFT the powers that the households' prices
// read (atpd, atpm) from tpd and tpm.
#include "examplegen/simulation_own.h"

namespace novek::example {

const std::vector<std::pair<const char*, const char*>>& preferred_own_variables() {
  static const std::vector<std::pair<const char*, const char*>> t = {
      {"GOVU", "v073"}, {"GCOMPRICE", "pg"}, {"GHHLDDOM", "qgd"}, {"TGCRATIO", "del_taxrgc"},
      {"PHHLDINDEX", "v035"}, {"UTILELASPRIV", "v036"}, {"TPDSHIFT", "atpd"}, {"TPMSHIFT", "atpm"},
      {"TPCRATIO", "del_taxrpc"}, {"PCOMPRICE", "pp"}, {"PHHLDDOM", "qpd"}, {"TIURATIO", "del_taxriu"},
      {"INDDOM", "qfd"}, {"MPFACTPRICE", "pfe"}, {"SPFACTPRICE", "pfe"}, {"TFURATIO", "del_taxrfu"},
      {"OUTPUTPRICES", "pm"}, {"TOUTRATIO", "del_taxrout"}, {"E_pflab", "pfLAB"}, {"E_pfENER", "pfENER"},
      {"E_pfNELY", "pfNELY"}, {"E_pfNCOL", "pfNCOL"}, {"E_pfKE", "pfKE"}, {"E_qfeR", "qfe"},
      {"E_qfLab", "qfLAB"}, {"E_qfKE", "qfKE"}, {"E_qfeL", "qfe"}, {"E_qfeC", "qfe"}, {"E_qfENER", "qfENER"},
      {"E_qfA", "qf"}, {"E_qfNELY", "qfNELY"}, {"E_qfB_NC", "qfNCOL"}, {"E_qfB_C", "qf"}, {"E_qfB", "qf"},
      {"INTDEMAND", "qf"}, {"ZEROPROFITS", "ps"}, {"E_pgEN", "pgEN"}, {"E_pgNE", "pgNE"},
      {"E_qgEN", "v055"}, {"E_qgNE", "v056"}, {"E_qgA", "qg"}, {"E_qgB", "qg"}, {"PRIVATEU", "pop"},
      {"E_qpA", "qp"}, {"E_qpEN", "qpEN"}, {"E_ppEN", "ppEN"}, {"E_qpB", "qp"}, {"KAPSVCES", "v116"},
      {"KAPRENTAL", "v111"}, {"CAPGOODS", "qcgds"}, {"PRCGOODS", "pcgds"}, {"KBEGINNING", "kb"},
      {"KEND", "v112"}, {"RORCURRENT", "v114"}, {"ROREXPECTED", "rore"}, {"BALDWIN", "v117"},
      {"RORGLOBAL", "v119"}, {"GLOBALINV", "rorg"}, {"PRICGDS", "v041"}, {"SAVEPRICE", "psave"},
      {"PRICETGT", "v125"}, {"DPRICEIMP", "pim"}, {"IMPORTDEMAND", "qxs"}, {"TIMPRATIO", "del_taxrimp"},
      {"TEXPRATIO", "del_taxrexp"}, {"TRANS_DEMAND", "v134"}, {"PTRANSPORT", "pt"}, {"TRANSVCES", "v028"},
      {"FACTORINCPRICES", "ps"}, {"TINCRATIO", "del_taxrinc"}, {"ENDW_PRICE", "pm"}, {"ENDW_SUPPLY", "pmes"},
      {"FACTORINCOME", "v140"}, {"DINDTAXRATIO", "del_indtaxr"}, {"DTAXRATIO", "v142"}, {"REGIONALINCOME", "y"},
      {"DPARAV", "v144"}, {"UTILITELASTIC", "v136"}, {"PRIVCONSEXP", "yp"}, {"GOVCONSEXP", "v034"},
      {"SAVING", "v002"}, {"PRICEINDEXREG", "p"}, {"UTILITY", "v146"}, {"DISTPARSUM", "v147"},
      {"MKTCLTRD_MARG", "qo"}, {"MKTCLTRD_NMRG", "qo"}, {"MKTCLIMP", "qim"}, {"MKTCLDOM", "qds"},
      {"MKTCLENDWM", "qo"}, {"MKTCLENDWS", "v031"}, {"WALRAS_S", "globalcgds"}, {"WALRAS_D", "v152"},
      {"WALRAS", "v151"}, {"REALRETURN", "v158"}, {"PRIMFACTPR", "v159"}, {"PRIMFACTPRWLD", "v160"},
      {"REGSUPRICE", "v161"}, {"REGDEMPRICE", "v162"}, {"TOTeq", "v163"}, {"GOVUSHD", "v168"},
      {"PRIVDMNDSEV", "v173"}, {"PRIVATEUEV", "v169"}, {"UTILELASPRIVEV", "ypev"}, {"DPARAVEV", "v176"},
      {"UTILITELASTICEV", "v166"}, {"PCONSEXPEV", "v167"}, {"GOVCONSEXPEV", "v172"}, {"SAVINGEV", "v175"},
      {"SAVEUEV", "v170"}, {"INCOME_EQUIV", "yev"}, {"EVREG", "v164"}, {"EVWLD", "v165"}, {"VGDP_r", "v177"},
      {"PGDP_r", "v178"}, {"QGDP_r", "v179"}, {"VREGEX_ir_MARG", "vxwfob"}, {"VREGEX_ir_NMRG", "vxwfob"},
      {"VREGIM_is", "viwcif"}, {"VREGEX_r", "vxwreg"}, {"VREGIM_s", "viwreg"}, {"VWLDEX_i", "v181"},
      {"VWLDIM_i", "v182"}, {"VWLDEX", "v183"}, {"VWLDOUT", "v184"}, {"VWLDOUTUSE", "v186"},
      {"PREGEX_ir_MARG", "pxw"}, {"PREGEX_ir_NMRG", "pxw"}, {"PREGIM_is", "v187"}, {"PREGEX_r", "v188"},
      {"PREGIM_s", "v189"}, {"PWLDEX_i", "v190"}, {"PWLDIM_i", "v191"}, {"PWLDEX", "pxwwld"},
      {"PWLDOUT", "v193"}, {"PWLDUSE", "v194"}, {"QREGEX_ir", "v195"}, {"QREGIM_is", "v196"},
      {"QREGEX_r", "v197"}, {"QREGIM_s", "v198"}, {"QWLDEX_i", "v199"}, {"QWLDIM_i", "v200"},
      {"QWLDEX", "v201"}, {"QWLDOUT", "v202"}, {"QWLDOUTU", "v203"}, {"TRADEBAL_i", "v204"},
      {"TRADEBALANCE", "v205"}, {"DTBALRATIO", "DTBALR"}, {"EV_DECOMPOSITION", "v207"}, {"WORLDEV", "v208"},
      {"CNT_WEV_dpar", "v209"}, {"CONT_EV_pop", "v210"}, {"CONT_EV_alleffir", "v235"},
      {"CNT_EV_cgdsr", "v237"}, {"CONT_EV_endwr", "v238"}, {"CONT_EV_endwir", "v239"},
      {"CONT_EV_techr", "v240"}, {"CONT_EV_tech_aor", "v241"}, {"CONT_EV_tech_afer", "v243"},
      {"CONT_EV_tech_avar", "v245"}, {"CONT_EV_tech_afr", "v247"}, {"CONT_EV_tech_atrr", "v249"},
      {"CONT_EV_tech_amsr", "v251"}, {"CONT_EV_kbr", "v253"}, {"EXPPRICE_MARG", "px_ir"},
      {"EXPPRICE_NMRG", "px_ir"}, {"IMPPRICE1_MARG", "pm_ir"}, {"IMPPRICE1_NMRG", "pm_ir"}, {"WRLDPRICEi", "px_i"},
      {"WRLDPRICE", "px_"}, {"c1_irEQ", "v258"}, {"c2_irEQ", "v259"}, {"c3_irEQ", "v260"}, {"c1_rEQ", "v261"},
      {"c2_rEQ", "v262"}, {"c3_rEQ", "v263"}, {"TOT2eq", "v264"}, {"E_p_VDFA_NT", "p_VDFA_NT"},
      {"E_p_VIFA_NT", "p_VIFA_NT"}, {"E_p_VDPA_NT", "p_VDPA_NT"}, {"E_p_VIPA_NT", "p_VIPA_NT"},
      {"E_p_VDGA", "v287"}, {"E_p_VIGA_NT", "v288"}, {"E_ppd_nt", "v268"}, {"E_pgd_nt", "v270"},
      {"E_pfd_nt", "v266"}, {"E_ppm_nt", "v267"}, {"E_pgm_nt", "v269"}, {"E_pfm_nt", "v265"}, {"E_tpd", "tpd"},
      {"E_tgd", "tgd"}, {"E_tfd", "tfd"}, {"E_tpm", "tpm"}, {"E_tgm", "tgm"}, {"E_tfm", "tfm"},
      {"E_REGCTAXD_L", "v291"}, {"E_REGCTAXM_L", "v292"}, {"E_p_QIINT", "p_qIINT"}, {"E_p_QDINT", "p_qDINT"},
      {"E_p_QDCON", "p_qDCON"}, {"E_p_QICON", "p_qICON"}, {"E_tfd_ct", "v282"}, {"E_tfm_ct", "v281"},
      {"E_tpd_ct", "v278"}, {"E_tpm_ct", "v277"}, {"E_tgd_ct", "v280"}, {"E_tgm_ct", "v279"},
      {"E_TFD_CT_L", "v301"}, {"E_TFM_CT_L", "v302"}, {"E_TPD_CT_L", "v303"}, {"E_TPM_CT_L", "v304"},
      {"E_TGD_CT_L", "v305"}, {"E_TGM_CT_L", "v306"}, {"E_CO2qds", "v307"}, {"E_CO2qim", "CO2qim"},
      {"E_qds_Q", "v309"}, {"E_qim_Q", "v310"}, {"E_CO2qds_Q", "v311"}, {"E_CO2qim_Q", "CO2qim_Q"},
      {"E_CO2tot", "v313"}, {"E_CO2tot_Q", "v314"}, {"E_CO2QDS_W", "v315"}, {"E_CO2QIM_W", "CO2qim_W"},
      {"E_CO2QDS_QW", "v317"}, {"E_CO2QIM_QW", "CO2qim_QW"}, {"E_CO2totW", "v319"}, {"E_CO2totQW", "v320"},
      {"E_WCTAXD_L", "v321"}, {"E_WCTAXM_L", "v322"}, {"E_WCTAX_L", "v323"}, {"E_DelEGYD", "c_DelEGYD"},
      {"E_DelEGYM", "c_DelEGYM"}, {"E_DelEGY", "c_DelEGY"}, {"E_DelEGYW", "c_DelEGYW"},
      {"E_DelCO2D", "c_DelCO2D"}, {"E_DelCO2M", "c_DelCO2M"}, {"E_DelCO2", "c_DelCO2"},
      {"E_DelCO2W", "c_DelCO2W"}, {"perD", "v332"}, {"perM", "v333"}, {"per", "v334"}, {"perW", "v335"},
      {"E_egyperD", "v336"}, {"E_egyperM", "v337"}, {"E_egyper", "v338"}, {"E_egyperW", "v339"},
      {"E_vWgdp", "v342"}, {"E_pWgdp", "v341"}, {"E_qWgdp", "v340"}, {"E_CNTqfmr_NT", "v343"},
      {"E_CNTqfmir_NT", "v344"}, {"E_CNTqfmjr_NT", "v345"}, {"E_CNTqfmijr_NT", "v346"},
      {"E_CNTqfdr_NT", "v347"}, {"E_CNTqfdir_NT", "v348"}, {"E_CNTqfdjr_NT", "v349"},
      {"E_CNTqfdijr_NT", "v350"}, {"E_CNTqpmr_NT", "v351"}, {"E_CNTqpmir_NT", "v352"}, {"E_CNTqpdr_NT", "v353"},
      {"E_CNTqpdir_NT", "v354"}, {"E_CNTqgmr_NT", "v355"}, {"E_CNTqgmir_NT", "v356"}, {"E_CNTqgdr_NT", "v357"},
      {"E_CNTqgdir_NT", "v358"}, {"E_CNTalleffr_NT", "v359"}, {"E_CNTalleffir_NT", "v360"},
      {"Etech_EQ", "v362"}, {"utech_EQ", "u_tech"},
  };
  return t;
}

}  // namespace novek::example
