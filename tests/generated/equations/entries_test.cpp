// The generated routines of the groups on the fixture: their rows against
// the rows worked out by expected_entries.py, the sweep over every routine
// with KEEPZ on, and price homogeneity.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "common/capture.h"
#include "fixture.h"
#include "generated/equations/drivers.h"
#include "generated/equations/routines.h"
#include "storage/model.h"

namespace novek::eqtest {
namespace {

int32_t& C00055_value() { return NOVEK.CIS[55]; }
int32_t& C00110_value() { return NOVEK.CIS[110]; }

struct Group {
  const char* name;
  std::span<const eq::Equation> (*table)();
  void (*driver)(EquationArgs&, std::string&);
  int first;  // S-number of the group's first call
};

const Group kGroups[] = {
    {"M00012", eq::group_M00012, eq::M00012, 322},
    {"M00013", eq::group_M00013, eq::M00013, 372},
    {"M00014", eq::group_M00014, eq::M00014, 425},
    {"M00015", eq::group_M00015, eq::M00015, 490},
    {"M00016", eq::group_M00016, eq::M00016, 549},
    {"M00017", eq::group_M00017, eq::M00017, 600},
    {"M00018", eq::group_M00018, eq::M00018, 652},
    {"M00019", eq::group_M00019, eq::M00019, 707},
    {"M00020", eq::group_M00020, eq::M00020, 758},
    {"M00021", eq::group_M00021, eq::M00021, 813},
    {"M00022", eq::group_M00022, eq::M00022, 863},
    {"M00023", eq::group_M00023, eq::M00023, 913},
    {"M00024", eq::group_M00024, eq::M00024, 967},
    {"M00025", eq::group_M00025, eq::M00025, 1017},
    {"M00026", eq::group_M00026, eq::M00026, 1069},
    {"M00027", eq::group_M00027, eq::M00027, 1121},
    {"M00028", eq::group_M00028, eq::M00028, 1173},
    {"M00029", eq::group_M00029, eq::M00029, 1223},
    {"M00030", eq::group_M00030, eq::M00030, 1273},
    {"M00031", eq::group_M00031, eq::M00031, 1323},
    {"M00032", eq::group_M00032, eq::M00032, 1376},
    {"M00033", eq::group_M00033, eq::M00033, 1426},
    {"M00034", eq::group_M00034, eq::M00034, 1476},
    {"M00035", eq::group_M00035, eq::M00035, 1542},
};

// The calls that carry the technologies inside the firms' nests into the
// nests' prices and the decomposition of the equivalent variation: their
// routines are numbered after the model's last statement routine, and they
// take no submatrix number of the model.
const std::map<std::pair<int32_t, int32_t>, std::string>& technology_calls() {
  static const std::map<std::pair<int32_t, int32_t>, std::string> t = {
      {{34, 106}, "S01728"}, {{34, 107}, "S01729"}, {{34, 108}, "S01730"}, {{35, 69}, "S01731"},
      {{35, 70}, "S01732"},  {{35, 99}, "S01733"},  {{35, 100}, "S01734"}, {{35, 101}, "S01735"},
      {{36, 70}, "S01736"},  {{36, 99}, "S01737"},  {{36, 100}, "S01738"}, {{36, 101}, "S01739"},
      {{37, 99}, "S01740"},  {{37, 100}, "S01741"}, {{37, 101}, "S01742"}, {{38, 106}, "S01743"},
      {{38, 107}, "S01744"}, {{38, 108}, "S01745"}, {{172, 66}, "S01746"}, {{172, 67}, "S01747"},
      {{172, 68}, "S01748"}, {{172, 69}, "S01749"}, {{172, 70}, "S01750"}};
  return t;
}

// S-number of each generated (equation, variable) pair, from the tables.
std::map<std::pair<int32_t, int32_t>, std::string> routine_names() {
  std::map<std::pair<int32_t, int32_t>, std::string> names;
  for (const Group& g : kGroups) {
    int s = g.first;
    for (const eq::Equation& q : g.table())
      for (const eq::Call& c : q.calls) {
        const auto added = technology_calls().find({q.e, c.v});
        if (added != technology_calls().end()) {
          EXPECT_EQ(c.routine == nullptr, added->second.empty()) << q.e << " " << c.v;
          if (c.routine != nullptr) names[{q.e, c.v}] = added->second;
          continue;
        }
        if (c.routine != nullptr) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "S%05d", s);
          names[{q.e, c.v}] = buf;
        }
        ++s;
      }
  }
  return names;
}

std::string hexf(float x) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%a", static_cast<double>(x));
  return buf;
}

// Rows in the format of expected_entries.txt, routines in call order.
std::string handed_text(const Model& m) {
  const auto names = routine_names();
  std::ostringstream t;
  for (const HandedRow& r : m.rows) {
    t << names.at({r.e, r.v}) << ' ' << r.row;
    for (const auto& [c, x] : r.entries) t << ' ' << c << ':' << hexf(x);
    t << '\n';
  }
  return t.str();
}

// expected_entries.txt with every value normalised through the same
// printing (the script writes Python's hex form).
std::map<std::string, std::vector<std::string>> expected_rows() {
  std::ifstream in(std::string(NOVEK_TEST_DATA) + "/expected_entries.txt");
  std::map<std::string, std::vector<std::string>> rows;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream ls(line);
    std::string name, tok;
    int row;
    ls >> name >> row;
    std::ostringstream o;
    o << name << ' ' << row;
    while (ls >> tok) {
      const auto colon = tok.find(':');
      const float x = static_cast<float>(std::strtod(tok.c_str() + colon + 1, nullptr));
      o << ' ' << tok.substr(0, colon) << ':' << hexf(x);
    }
    rows[name].push_back(o.str());
  }
  return rows;
}

std::map<std::string, std::vector<std::string>> rows_by_routine(const std::string& text) {
  std::map<std::string, std::vector<std::string>> rows;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) rows[line.substr(0, 6)].push_back(line);
  return rows;
}

// Sets of the row and within-row loops of each plain routine: with KEEPZ on
// its entries number the product of their sizes.
const std::map<std::string, std::vector<int32_t>>& loop_sets() {
  static const std::map<std::string, std::vector<int32_t>> l = {
      // M00012
      {"S00327", {1, 2}}, {"S00330", {1, 2}}, {"S00333", {1, 2}}, {"S00338", {1, 2}},
      {"S00339", {1, 2}}, {"S00341", {1}},    {"S00342", {1, 2}}, {"S00345", {1, 2}},
      {"S00349", {1}},    {"S00358", {1, 2}}, {"S00359", {1, 2}}, {"S00362", {1}},
      {"S00363", {1, 2}}, {"S00366", {1, 2}}, {"S00367", {1, 2}}, {"S00370", {1, 2}},
      // M00013
      {"S00372", {1, 2}},     {"S00377", {1, 2}},     {"S00381", {1}},
      {"S00383", {1, 7, 2}},  {"S00384", {1, 7, 2}},  {"S00385", {1, 7, 2}},
      {"S00386", {1, 7, 2}},  {"S00389", {1, 7, 2}},  {"S00390", {1, 7, 2}},
      {"S00391", {1, 7, 11}}, {"S00392", {1, 7, 11}}, {"S00393", {1, 7, 10}},
      {"S00395", {1, 11}},    {"S00397", {1, 7, 10}}, {"S00399", {1}},
      {"S00400", {1, 7}},     {"S00401", {1, 7}},     {"S00402", {1, 7}},
      {"S00403", {1, 7}},     {"S00404", {1, 7}},     {"S00406", {1, 7}},
      {"S00407", {1}},        {"S00408", {1, 7, 24}}, {"S00410", {1, 7, 16}},
      {"S00411", {1, 7, 16}}, {"S00413", {1, 7, 16}}, {"S00414", {1, 7, 16}},
      {"S00415", {1, 7, 19}}, {"S00416", {1, 7, 19}}, {"S00418", {1, 7, 19}},
      {"S00419", {1, 7, 19}}, {"S00420", {1, 7, 23}}, {"S00421", {1, 7, 23}},
      {"S00423", {1, 7, 23}}, {"S00424", {1, 7, 23}},
      // M00014
      {"S00425", {1, 7, 12}}, {"S00429", {1, 7, 25}}, {"S00430", {1, 7, 25}},
      {"S00432", {1, 7, 25}}, {"S00433", {1, 7, 25}}, {"S00434", {1, 7, 25}},
      {"S00435", {1, 7, 25}}, {"S00436", {1, 7, 25}}, {"S00437", {1, 7, 25}},
      {"S00438", {1, 7, 25}}, {"S00439", {1, 7, 25}}, {"S00440", {1, 7, 25}},
      {"S00442", {1, 7, 25}}, {"S00443", {1, 7, 25}}, {"S00444", {1, 7}}, {"S00445", {1, 7}},
      {"S00448", {1, 7}}, {"S00449", {1, 7}}, {"S00450", {1, 7}}, {"S00451", {1, 7}},
      {"S00452", {1, 7}}, {"S00453", {1, 7}}, {"S00454", {1, 7}}, {"S00455", {1, 7}},
      {"S00457", {1, 7}}, {"S00458", {1, 7}}, {"S00459", {1, 7}}, {"S00460", {1, 7}},
      {"S00463", {1, 7}}, {"S00464", {1, 7}}, {"S00465", {1, 7}}, {"S00466", {1, 7}},
      {"S00467", {1, 7}}, {"S00468", {1, 7}}, {"S00469", {1, 7}}, {"S00470", {1, 7}},
      {"S00472", {1, 7}}, {"S00473", {1, 7}}, {"S00474", {1, 7, 24}}, {"S00475", {1, 7, 24}},
      {"S00477", {1, 7, 24}}, {"S00478", {1, 7, 24}}, {"S00479", {1, 7, 24}},
      {"S00480", {1, 7, 24}}, {"S00481", {1, 7, 24}}, {"S00482", {1, 7, 24}},
      {"S00483", {1, 7, 24}}, {"S00484", {1, 7, 24}}, {"S00485", {1, 7, 24}},
      {"S00486", {1, 7, 24}}, {"S00488", {1, 7, 24}}, {"S00489", {1, 7, 24}},
      // M00015
      {"S00490", {1, 7, 12}}, {"S00491", {1, 7, 12}}, {"S00493", {1, 7, 12}},
      {"S00494", {1, 7, 12}}, {"S00495", {1, 7, 12}}, {"S00496", {1, 7, 12}},
      {"S00497", {1, 7, 12}}, {"S00498", {1, 7, 12}}, {"S00499", {1, 7, 12}},
      {"S00500", {1, 7, 12}}, {"S00501", {1, 7, 12}}, {"S00502", {1, 7, 12}},
      {"S00504", {1, 7, 12}}, {"S00505", {1, 7, 12}}, {"S00510", {1, 7}}, {"S00529", {1, 7}},
      {"S00534", {1, 7}}, {"S00511", {1, 7, 17}}, {"S00512", {1, 7, 17}},
      {"S00513", {1, 7, 17}}, {"S00514", {1, 7, 17}}, {"S00515", {1, 7, 17}},
      {"S00516", {1, 7, 17}}, {"S00517", {1, 7, 17}}, {"S00518", {1, 7, 17}},
      {"S00519", {1, 7, 17}}, {"S00520", {1, 7, 17}}, {"S00521", {1, 7, 17}},
      {"S00522", {1, 7, 17}}, {"S00523", {1, 7, 17}}, {"S00524", {1, 7, 17}},
      {"S00535", {1, 7, 22}}, {"S00536", {1, 7, 22}}, {"S00537", {1, 7, 22}},
      {"S00538", {1, 7, 22}}, {"S00539", {1, 7, 22}}, {"S00540", {1, 7, 22}},
      {"S00541", {1, 7, 22}}, {"S00542", {1, 7, 22}}, {"S00543", {1, 7, 22}},
      {"S00544", {1, 7, 22}}, {"S00545", {1, 7, 22}}, {"S00546", {1, 7, 22}},
      {"S00547", {1, 7, 22}}, {"S00548", {1, 7, 22}},
      // M00016
      {"S00549", {1, 7, 23}}, {"S00550", {1, 7, 23}}, {"S00551", {1, 7, 23}},
      {"S00552", {1, 7, 23}}, {"S00553", {1, 7, 23}}, {"S00554", {1, 7, 23}},
      {"S00555", {1, 7, 23}}, {"S00556", {1, 7, 23}}, {"S00557", {1, 7, 23}},
      {"S00558", {1, 7, 23}}, {"S00559", {1, 7, 23}}, {"S00560", {1, 7, 23}},
      {"S00561", {1, 7, 23}}, {"S00562", {1, 7, 23}}, {"S00563", {1, 7, 18}},
      {"S00564", {1, 7, 18}}, {"S00565", {1, 7, 18}}, {"S00566", {1, 7, 18}},
      {"S00567", {1, 7, 18}}, {"S00568", {1, 7, 18}}, {"S00569", {1, 7, 18}},
      {"S00570", {1, 7, 18}}, {"S00571", {1, 7, 18}}, {"S00572", {1, 7, 18}},
      {"S00573", {1, 7, 18}}, {"S00574", {1, 7, 18}}, {"S00577", {1, 7}}, {"S00579", {1, 7}},
      {"S00580", {1, 7}}, {"S00581", {1, 7}}, {"S00582", {1, 7}}, {"S00583", {1, 7}},
      {"S00584", {1, 7}}, {"S00595", {1, 7}}, {"S00597", {1, 16}}, {"S00599", {1, 18}},
      // M00017
      {"S00601", {1}}, {"S00602", {1}}, {"S00605", {1}}, {"S00606", {1}},
      {"S00609", {1, 16}}, {"S00610", {1, 16}}, {"S00611", {1, 16}}, {"S00613", {1, 18}},
      {"S00614", {1, 18}}, {"S00615", {1, 18}}, {"S00618", {1}}, {"S00620", {1}},
      {"S00621", {1, 18}}, {"S00622", {1, 18}}, {"S00623", {1, 18}}, {"S00625", {1, 18}},
      {"S00626", {1}}, {"S00630", {1, 18}}, {"S00632", {1, 16}}, {"S00633", {1, 16}},
      {"S00634", {1, 16}}, {"S00635", {1, 16}}, {"S00636", {1, 16}}, {"S00638", {1, 16}},
      {"S00639", {1, 12}}, {"S00641", {1, 12}}, {"S00643", {1, 5}}, {"S00645", {1, 5}},
      {"S00649", {1}},
      // M00018 (GLOBALINV and PRICGDS: one row)
      {"S00659", {1, 12}}, {"S00662", {1}}, {"S00663", {1}}, {"S00664", {1}},
      {"S00665", {1}}, {"S00666", {1}}, {"S00668", {1}}, {"S00669", {}}, {"S00670", {1}},
      {"S00671", {1}}, {"S00672", {}}, {"S00673", {1}}, {"S00678", {1, 2}},
      {"S00681", {2, 1, 1}}, {"S00684", {2, 1, 1}}, {"S00685", {2, 1, 1}},
      {"S00688", {2, 1, 3}}, {"S00693", {2, 1, 1}}, {"S00697", {2, 1, 1}},
      {"S00698", {2, 1, 1}}, {"S00699", {2, 1, 1}}, {"S00702", {2, 1, 1, 3}},
      {"S00706", {2, 1, 1, 3}},
      // M00019
      {"S00707", {1, 1, 2}}, {"S00710", {1}}, {"S00711", {1, 1, 2}}, {"S00712", {1, 1, 2}},
      {"S00715", {1, 3}}, {"S00720", {1, 2}}, {"S00723", {1}}, {"S00725", {1, 1, 2}},
      {"S00727", {3}}, {"S00732", {3, 1}}, {"S00734", {3, 1}}, {"S00738", {6, 1}},
      {"S00739", {6, 1}}, {"S00740", {6, 1}}, {"S00741", {1, 6}}, {"S00742", {1, 6}},
      {"S00744", {1, 6}}, {"S00745", {1}}, {"S00746", {10, 1}}, {"S00747", {10, 1, 7}},
      {"S00748", {10, 7, 1}}, {"S00749", {10, 7, 1}}, {"S00750", {10, 7, 1}},
      {"S00752", {10, 7, 1}}, {"S00753", {1, 6}}, {"S00754", {1, 6}},
      // M00020
      {"S00775", {1}}, {"S00777", {1}}, {"S00802", {1}}, {"S00803", {1}}, {"S00805", {1}},
      {"S00806", {1}}, {"S00807", {1}}, {"S00808", {1}}, {"S00809", {1}}, {"S00812", {1}},
      // M00021
      {"S00817", {1, 3}},     {"S00818", {1, 3, 1}},  {"S00820", {1, 3}},     {"S00821", {1, 3}},
      {"S00822", {1, 4}},     {"S00823", {1, 4, 1}},  {"S00824", {1, 4}},     {"S00825", {1, 4}},
      {"S00826", {1, 2}},     {"S00827", {1, 2}},     {"S00829", {1, 2}},     {"S00831", {1, 2}},
      {"S00832", {1, 2}},     {"S00834", {1, 2}},     {"S00836", {1, 2, 7}},  {"S00837", {1, 2, 7}},
      {"S00842", {1, 11}},    {"S00843", {1, 11, 7}}, {"S00844", {1, 11}},    {"S00845", {1, 7, 10}},
      {"S00856", {1, 6}},     {"S00859", {1, 6}},
      // M00022
      {"S00867", {1, 1, 2}},  {"S00868", {1, 1, 2}},  {"S00869", {1, 1, 2}},  {"S00870", {1, 3}},
      {"S00882", {1, 2}},     {"S00889", {1}},
      // M00023
      {"S00913", {1}},        {"S00914", {1}},        {"S00915", {1}},        {"S00916", {1}},
      {"S00919", {1}},        {"S00921", {1}},        {"S00935", {1, 3}},     {"S00947", {1, 3}},
      {"S00956", {1, 3}},     {"S00957", {1, 3, 1}},  {"S00959", {1, 3}},     {"S00960", {1, 3, 1}},
      {"S00961", {1, 3}},     {"S00962", {1, 4}},     {"S00963", {1, 4, 1}},  {"S00964", {1, 4}},
      {"S00965", {1, 4, 1}},  {"S00966", {1, 4}},
      // M00024
      {"S00967", {1, 2, 1}},  {"S00969", {1, 2, 1}},  {"S00970", {1, 2, 1}},  {"S00971", {1, 2, 3}},
      {"S00987", {2, 1}},     {"S00990", {2, 1}},     {"S00996", {2, 1, 7}},  {"S00997", {2, 1, 7}},
      {"S00998", {2, 1, 7}},  {"S01000", {1, 3}},     {"S01001", {1, 3}},     {"S01002", {1, 3, 1}},
      {"S01003", {1, 3}},     {"S01004", {1, 4}},     {"S01005", {1, 4}},     {"S01006", {1, 4, 1}},
      {"S01007", {1, 4}},     {"S01008", {1, 2, 1}},  {"S01009", {1, 2, 1}},  {"S01010", {1, 2, 1}},
      {"S01011", {1, 2, 3}},
      // M00025
      {"S01029", {2, 1}}, {"S01033", {2, 1, 7}}, {"S01034", {2, 1, 7}}, {"S01063", {1, 2}},
      {"S01064", {1, 2}}, {"S01066", {1}}, {"S01067", {1}},
      // M00026
      {"S01071", {1}}, {"S01072", {1}}, {"S01073", {1, 2}}, {"S01075", {1, 2}}, {"S01076", {1, 2}},
      {"S01078", {1, 7, 6}}, {"S01079", {1, 7, 2}}, {"S01080", {1}}, {"S01081", {1}},
      {"S01084", {1, 2}}, {"S01085", {1, 2}}, {"S01086", {1, 2}}, {"S01087", {1, 2}},
      {"S01088", {1, 2}}, {"S01089", {1, 2}}, {"S01090", {1, 7, 2}}, {"S01091", {1, 1, 2}},
      {"S01092", {1, 7}}, {"S01094", {1, 7}}, {"S01099", {1, 7, 2}}, {"S01100", {1, 7, 2}},
      {"S01106", {1, 3}}, {"S01110", {1, 3}}, {"S01111", {1}}, {"S01112", {1}}, {"S01113", {1}},
      {"S01117", {1}}, {"S01118", {1}}, {"S01119", {1}},
      // M00027
      {"S01121", {1}}, {"S01123", {1, 2}}, {"S01124", {1, 2}}, {"S01125", {1, 2}},
      {"S01126", {1, 2}}, {"S01127", {1, 2}}, {"S01128", {1, 2, 7}}, {"S01131", {1, 2}},
      {"S01132", {1, 2}}, {"S01133", {1, 2}}, {"S01134", {1, 2}}, {"S01135", {1, 2}},
      {"S01136", {1, 2}}, {"S01137", {1, 2, 7}}, {"S01138", {1, 2, 7}}, {"S01139", {1, 2, 7}},
      {"S01141", {1}}, {"S01142", {1}}, {"S01143", {1}}, {"S01145", {1, 6}}, {"S01146", {1}},
      {"S01147", {1}}, {"S01149", {1, 6}}, {"S01150", {1, 6}}, {"S01152", {1, 7}},
      {"S01153", {1, 7}}, {"S01157", {1, 1, 2}}, {"S01158", {1, 7}}, {"S01160", {1, 7}},
      {"S01168", {1, 3}},
      // M00028
      {"S01173", {1, 7}}, {"S01176", {1, 7}}, {"S01177", {1, 7}}, {"S01182", {1, 7}},
      {"S01189", {1, 3}}, {"S01194", {1, 1, 2}}, {"S01196", {1}}, {"S01197", {1}},
      {"S01199", {1, 3}}, {"S01200", {1, 3}}, {"S01201", {1, 3, 1}}, {"S01202", {1, 3}},
      {"S01203", {1, 4}}, {"S01204", {1, 4}}, {"S01205", {1, 4, 1}}, {"S01206", {1, 4}},
      {"S01207", {1, 3, 1}}, {"S01208", {1, 3, 1}}, {"S01209", {1, 3, 1}}, {"S01211", {1, 3}},
      {"S01212", {1, 4, 1}}, {"S01213", {1, 4, 1}}, {"S01214", {1, 4, 1}}, {"S01215", {1, 4}},
      {"S01220", {1, 2}}, {"S01221", {1, 2}},
      // M00029 to M00032 (the world carbon taxes: one row)
      {"S01239", {1, 2, 16}}, {"S01242", {1, 2, 16}}, {"S01243", {1, 2, 16}}, {"S01244", {1, 2, 16}}, {"S01245", {1, 2, 16}}, {"S01246", {1, 2, 16}},
      {"S01249", {1, 16}}, {"S01252", {1, 16}}, {"S01253", {1, 16}}, {"S01254", {1, 16}}, {"S01255", {1, 16}}, {"S01258", {1, 16}}, {"S01261", {1, 16}}, {"S01262", {1, 16}}, {"S01263", {1, 16}}, {"S01264", {1, 16}}, {"S01267", {1, 16}}, {"S01270", {1, 16}},
      {"S01273", {1, 2, 16}}, {"S01282", {1, 2, 16}}, {"S01291", {1, 2, 16}}, {"S01300", {1, 2, 16}}, {"S01313", {1, 2, 16}}, {"S01314", {1, 2, 16}}, {"S01315", {1, 2, 16}}, {"S01316", {1, 2, 16}}, {"S01317", {1, 2, 16}}, {"S01319", {1, 2, 16}},
      {"S01276", {1, 16}}, {"S01279", {1, 16}}, {"S01285", {1, 16}}, {"S01288", {1, 16}}, {"S01294", {1, 16}}, {"S01297", {1, 16}}, {"S01321", {1, 16}},
      {"S01323", {1, 16}}, {"S01324", {1, 16}}, {"S01325", {1, 16}}, {"S01326", {1, 16}}, {"S01348", {1, 16}}, {"S01349", {1, 16}}, {"S01350", {1, 16}}, {"S01352", {1, 16}}, {"S01353", {1, 16}}, {"S01354", {1, 16}}, {"S01360", {1, 16}}, {"S01362", {1, 16}}, {"S01364", {1, 16}}, {"S01367", {1, 16}}, {"S01368", {1, 16}}, {"S01369", {1, 16}}, {"S01370", {1, 16}}, {"S01371", {1, 16}},
      {"S01340", {1, 2, 16}}, {"S01341", {1, 2, 16}}, {"S01342", {1, 2, 16}}, {"S01344", {1, 2, 16}}, {"S01345", {1, 2, 16}}, {"S01346", {1, 2, 16}}, {"S01365", {1, 2, 16}}, {"S01372", {1, 2, 16}}, {"S01373", {1, 2, 16}}, {"S01374", {1, 2, 16}},
      {"S01381", {1}}, {"S01384", {1}}, {"S01400", {1}}, {"S01404", {1}}, {"S01408", {1}}, {"S01409", {1}}, {"S01386", {1, 16}}, {"S01388", {1, 16}}, {"S01402", {1, 16}}, {"S01406", {1, 16}}, {"S01412", {1, 16}}, {"S01413", {1, 16}},
      {"S01395", {}}, {"S01398", {}}, {"S01401", {1, 2, 16}}, {"S01405", {1, 2, 16}}, {"S01410", {1, 2, 16}}, {"S01411", {1, 2, 16}},
      // M00033
      {"S01428", {1, 2, 16}}, {"S01429", {1, 16}}, {"S01431", {1, 2, 16}}, {"S01432", {1, 16}},
      {"S01434", {1, 2, 16}}, {"S01435", {1, 2, 16}}, {"S01436", {1, 16}}, {"S01437", {1, 16}},
      {"S01441", {1}},        {"S01443", {1}},        {"S01445", {1}},        {"S01447", {}},
      {"S01449", {1}},        {"S01451", {1}},        {"S01453", {1}},        {"S01455", {}},
      {"S01464", {1, 16}},    {"S01465", {1, 16}},    {"S01466", {1, 2, 16}}, {"S01467", {1, 2, 16}},
      {"S01468", {1, 2, 16}}, {"S01470", {1, 16}},    {"S01471", {1, 16}},    {"S01472", {1, 2, 16}},
      {"S01473", {1, 2, 16}}, {"S01474", {1, 2, 16}},
      // M00034
      {"S01476", {1, 2, 16}}, {"S01477", {1, 2, 16}}, {"S01478", {1, 2, 16}}, {"S01479", {1, 2, 16}},
      {"S01480", {1, 2, 16}}, {"S01482", {1, 2, 16}}, {"S01483", {1, 2, 16}}, {"S01484", {1, 2, 16}},
      {"S01485", {1, 2, 16}}, {"S01486", {1, 2, 16}}, {"S01488", {1, 2, 16}}, {"S01490", {1, 2, 16}},
      {"S01492", {1, 2, 16}}, {"S01494", {1, 2, 16}}, {"S01496", {1, 16}}, {"S01497", {1, 16}},
      {"S01498", {1, 16}}, {"S01499", {1, 16}}, {"S01501", {1, 16}}, {"S01502", {1, 16}},
      {"S01503", {1, 16}}, {"S01504", {1, 16}}, {"S01506", {1, 16}}, {"S01508", {1, 16}},
      {"S01510", {1, 16}}, {"S01511", {1, 16}}, {"S01512", {1, 16}}, {"S01513", {1, 16}},
      {"S01515", {1, 16}}, {"S01516", {1, 16}}, {"S01517", {1, 16}}, {"S01518", {1, 16}},
      {"S01520", {1, 16}}, {"S01522", {1, 16}}, {"S01524", {1, 16}}, {"S01525", {1, 16}},
      {"S01526", {1, 16}}, {"S01527", {1, 16}}, {"S01528", {1, 9}}, {"S01529", {1, 2, 6}},
      {"S01530", {1, 2, 16}}, {"S01532", {1, 16}}, {"S01533", {1, 16}}, {"S01534", {1, 16}},
      {"S01535", {1, 16}}, {"S01536", {1, 16}}, {"S01537", {1, 16}}, {"S01538", {1, 2, 16}},
      {"S01539", {1, 2, 16}}, {"S01540", {1, 2, 16}},
      // M00035
      {"S01542", {1, 16}}, {"S01543", {1, 16}}, {"S01544", {1, 16}}, {"S01545", {1, 16}},
      {"S01546", {1, 16}}, {"S01547", {1, 16, 2}}, {"S01549", {1, 16}}, {"S01550", {1, 16}},
      {"S01551", {1, 16}}, {"S01552", {1, 16}}, {"S01553", {1, 16}}, {"S01554", {1, 16}},
      {"S01555", {1, 16, 2}}, {"S01556", {1, 16, 2}}, {"S01557", {1, 16, 2}}, {"S01559", {1, 2}},
      {"S01561", {1, 2}}, {"S01562", {1, 2}}, {"S01563", {1, 9}}, {"S01564", {1, 7, 6}},
      {"S01565", {1, 7, 2}}, {"S01568", {1, 2}}, {"S01569", {1, 2}}, {"S01570", {1, 2}},
      {"S01571", {1, 2}}, {"S01572", {1, 2}}, {"S01573", {1, 2}}, {"S01574", {1, 7, 2}},
      {"S01575", {1, 7, 2}}, {"S01576", {1, 7, 2}}, {"S01579", {1, 3}}, {"S01585", {1}},
      {"S01586", {1}},
      // The technologies inside the nests.
      {"S01728", {1, 7, 24}}, {"S01729", {1, 7}}, {"S01730", {1, 7}}, {"S01731", {1, 7}},
      {"S01732", {1, 7}},     {"S01733", {1, 7, 16}}, {"S01734", {1, 7}}, {"S01735", {1, 7}},
      {"S01736", {1, 7}},     {"S01737", {1, 7, 19}}, {"S01738", {1, 7}}, {"S01739", {1, 7}},
      {"S01740", {1, 7, 23}}, {"S01741", {1, 7}},     {"S01742", {1, 7}}, {"S01743", {1, 7, 12}},
      {"S01744", {1, 7}},     {"S01745", {1, 7}},     {"S01746", {1, 7}}, {"S01747", {1, 7}},
      {"S01748", {1, 7}},     {"S01749", {1, 7}},     {"S01750", {1, 7}},
  };
  return l;
}

// Number of distinct positions in the big set that the maps reach.
int64_t union_size(std::initializer_list<int32_t> maps) {
  std::set<int32_t> u;
  for (int32_t m : maps)
    for (int32_t x : fixture_maps().at(m)) u.insert(x);
  return static_cast<int64_t>(u.size());
}

// Entries of the accumulating routines with KEEPZ on: one per distinct
// column a row reaches.
std::map<std::string, int64_t> accumulated_counts(const Model& m) {
  return {
      // qxs of 321: one merged column (map16(i), r, r) per row.
      {"S01548", m.size(16) * m.size(1) * (2 * m.size(1) - 1)},
      // pm of 322: terms 1 and 2 fall on the columns of term 3 at j = r.
      {"S01560", m.size(1) * m.size(2) * m.size(1)},
      {"S01566", m.size(1) * (2 * m.size(1) * m.size(2) - m.size(2))},
      // tx: term 1 is term 2 at s = r; txs as qxs.
      {"S01577", m.size(1) * m.size(2) * m.size(1)},
      {"S01578", m.size(1) * (2 * m.size(1) * m.size(2) - m.size(2))},
      // qxs: export and import terms of a row meet at the SSZ(2) columns (j, r, r).
      {"S01531", m.size(1) * (2 * m.size(1) * m.size(2) - m.size(2))},
      {"S00396", m.size(1) * m.size(7) * union_size({11, 10})},
      {"S00431", m.size(1) * m.size(7) * m.size(25) * m.size(6)},
      {"S00441", m.size(1) * m.size(7) * m.size(25) * m.size(6)},
      {"S00446", m.size(1) * m.size(7) * m.size(6)},
      {"S00456", m.size(1) * m.size(7) * m.size(6)},
      {"S00461", m.size(1) * m.size(7) * m.size(6)},
      {"S00471", m.size(1) * m.size(7) * m.size(6)},
      {"S00476", m.size(1) * m.size(7) * m.size(24) * m.size(6)},
      {"S00487", m.size(1) * m.size(7) * m.size(24) * m.size(6)},
      {"S00492", m.size(1) * m.size(7) * m.size(12) * m.size(6)},
      {"S00503", m.size(1) * m.size(7) * m.size(12) * m.size(6)},
      // ZEROPROFITS: the subset's columns all lie among the whole set's.
      {"S00575", m.size(1) * m.size(7) * m.size(2)},
      {"S00576", m.size(1) * m.size(7) * m.size(2)},
      {"S00578", m.size(1) * m.size(7) * m.size(6)},
      {"S00587", m.size(1) * m.size(7) * m.size(2)},
      {"S00590", m.size(1) * m.size(7) * m.size(2)},
      {"S00591", m.size(1) * m.size(7) * m.size(2)},
      {"S00592", m.size(1) * m.size(7) * m.size(6)},
      // pp over the columns that map 20 and map 16 reach.
      {"S00619", m.size(1) * union_size({20, 16})},
      {"S00624", m.size(1) * m.size(18) * union_size({20, 16})},
      {"S00637", m.size(1) * m.size(16) * m.size(2)},
      {"S00676", m.size(1) * m.size(1)},
      // REGSUPRICE: the margin columns lie among the traded ones.
      {"S00863", m.size(1) * m.size(2)},
      // GDP: pm over (set 2, every s); qxs and txs over (i, r, s) and
      // (i, s, r), which meet at s = r; tx over (i, s).
      {"S00924", m.size(1) * m.size(1) * m.size(2)},
      {"S00941", m.size(1) * m.size(1) * m.size(2)},
      {"S00926", m.size(1) * (2 * m.size(1) * m.size(2) - m.size(2))},
      {"S00934", m.size(1) * (2 * m.size(1) * m.size(2) - m.size(2))},
      {"S00946", m.size(1) * (2 * m.size(1) * m.size(2) - m.size(2))},
      {"S00933", m.size(1) * m.size(1) * m.size(2)},
      {"S00945", m.size(1) * m.size(1) * m.size(2)},
      // EV_DECOMPOSITION: pm over (set 2, every s), qo over set 9, qxs and txs
      // over (j, r, s) and (j, s, r), tx over (j, every k).
      {"S01074", m.size(1) * m.size(1) * m.size(2)},
      {"S01077", m.size(1) * m.size(9)},
      {"S01082", m.size(1) * (2 * m.size(1) * m.size(2) - m.size(2))},
      {"S01104", m.size(1) * m.size(1) * m.size(2)},
      {"S01105", m.size(1) * (2 * m.size(1) * m.size(2) - m.size(2))},
      // CONT_EV_alleffir, qxs: (i, r, s) and (i, s, r) over s meet at s = r.
      {"S01129", m.size(1) * m.size(2) * (2 * m.size(1) - 1)},
  };
}

void run_all(Model& m, std::string& ERRMES) {
  for (const Group& g : kGroups) {
    g.driver(m.args, ERRMES);
    ASSERT_EQ(ERRMES, "") << g.name;
  }
}

TEST(Entries, EveryRoutineGivesTheIndependentlyWorkedRows) {
  Model m;
  C00055_value() = 2;  // no term of the production nests vanishes
  C00110_value() = 2;  // nor of the investment equations
  std::string ERRMES;
  testing::Capture out;
  run_all(m, ERRMES);
  out.text();
  const auto got = rows_by_routine(handed_text(m));
  const auto want = expected_rows();
  ASSERT_FALSE(want.empty());
  for (const auto& [name, rows] : want) {
    auto it = got.find(name);
    ASSERT_NE(it, got.end()) << name << " handed over no row";
    EXPECT_EQ(it->second, rows) << name;
  }
  for (const auto& [name, rows] : got) EXPECT_TRUE(want.count(name)) << name << " not worked out";
}

// Every generated call of a driver hands over the rows of the equation and
// the variable it stands at in the table, in the table's order: a routine
// put at another variable's place is seen.
TEST(Entries, DriversCallEachRoutineAtItsOwnVariable) {
  Model m;
  C00055_value() = 2;
  C00110_value() = 2;
  m.T.KEEPZ = 1;  // every routine hands over rows
  for (const Group& g : kGroups) {
    m.rows.clear();
    std::string ERRMES;
    testing::Capture out;
    g.driver(m.args, ERRMES);
    out.text();
    ASSERT_EQ(ERRMES, "") << g.name;
    std::vector<std::pair<int32_t, int32_t>> want, got;
    for (const eq::Equation& q : g.table())
      for (const eq::Call& c : q.calls)
        if (c.routine != nullptr) want.emplace_back(q.e, c.v);
    for (const HandedRow& r : m.rows)
      if (got.empty() || got.back() != std::make_pair(r.e, r.v)) got.emplace_back(r.e, r.v);
    EXPECT_EQ(got, want) << g.name;
  }
}

// UTILELASPRIV's entry of yp is a sum over set 2 held in single precision
// after every term: 2^24 + 1 + 1 stays 2^24 (each 1 is lost to the rounding
// to even), where a sum carried in double would give 2^24 + 2.
TEST(Entries, SumInsideTheEntryIsRoundedAfterEveryTerm) {
  Model m;
  ASSERT_EQ(m.size(2), 3);
  for (int32_t a = 1; a <= m.size(1); ++a) {
    C(85)(1, a) = 16777216.0f;
    C(85)(2, a) = 1.0f;
    C(85)(3, a) = 1.0f;
  }
  ASSERT_EQ(run(m, eq::S00349), "");
  const auto rows = rows_of(m, 9);
  ASSERT_EQ(static_cast<int32_t>(rows.size()), m.size(1));
  for (const auto& [row, r] : rows) {
    ASSERT_EQ(r.entries.size(), 1u) << row;
    EXPECT_EQ(r.entries[0].first, row);
    EXPECT_EQ(r.entries[0].second, 16777216.0f) << row;
  }
}

// With KEEPZ on every routine's rows hold one entry per combination of its
// row and within-row loops (fewer where the terms of an accumulating
// routine meet a column), every column lies within its variable, and no
// row holds a column twice.
TEST(Entries, SweepWithKeepz) {
  Model m;
  C00055_value() = 2;
  C00110_value() = 2;
  m.T.KEEPZ = 1;
  std::string ERRMES;
  testing::Capture out;
  run_all(m, ERRMES);
  out.text();
  const auto names = routine_names();
  std::map<std::string, int64_t> counts;
  for (const HandedRow& r : m.rows) {
    const std::string& name = names.at({r.e, r.v});
    std::set<int32_t> seen;
    for (const auto& [c, x] : r.entries) {
      EXPECT_GE(c, 1) << name;
      EXPECT_LE(c, m.var_size(r.v)) << name;
      EXPECT_TRUE(seen.insert(c).second) << name << " row " << r.row << " column " << c;
    }
    counts[name] += static_cast<int64_t>(r.entries.size());
  }
  for (const auto& [name, loops] : loop_sets()) {
    int64_t n = 1;
    for (int32_t s : loops) n *= m.size(s);
    EXPECT_EQ(counts[name], n) << name;
  }
  for (const auto& [name, n] : accumulated_counts(m)) EXPECT_EQ(counts[name], n) << name;
  EXPECT_EQ(counts.size(), names.size());
  EXPECT_EQ(loop_sets().size() + accumulated_counts(m).size(), names.size());
}

// Price homogeneity: in the equations that are homogeneous in prices the
// entries of the price variables of each row sum to zero (tax powers and
// quantities left out), given value-added shares that add up to one. The
// interpreted submatrices of these equations are all quantities.
TEST(Entries, PriceHomogeneity) {
  const std::set<int32_t> prices = {5, 8, 13, 15, 21, 58, 59, 60, 61, 62, 71, 76};
  const std::set<int32_t> homogeneous = {27, 28, 32, 40, 41, 42, 43, 44, 46, 49};
  for (int32_t c55 : {0, 1, 2}) {
    Model m;
    C00055_value() = c55;
    // SVA over set 6 sums to 1; the images of map 33 (4 and 1) carry 0.5,
    // and SVALab + SVAKE the other 0.5.
    const float w[] = {0.1f, 0.2f, 0.3f, 0.4f};
    for (int32_t r = 1; r <= m.size(1); ++r)
      for (int32_t j = 1; j <= m.size(7); ++j) {
        for (int32_t i = 1; i <= m.size(6); ++i) NOVEK.C[72](i, j, r) = w[i - 1];
        NOVEK.C[73](j, r) = 0.25f;
        NOVEK.C[74](j, r) = 0.25f;
      }
    std::string ERRMES;
    testing::Capture out;
    run_all(m, ERRMES);
    out.text();
    std::map<std::pair<int32_t, int32_t>, std::pair<double, double>> sums;  // (e, row): sum, scale
    for (const HandedRow& r : m.rows) {
      if (!homogeneous.count(r.e) || !prices.count(r.v)) continue;
      auto& [sum, scale] = sums[{r.e, r.row}];
      for (const auto& [c, x] : r.entries) {
        sum += x;
        scale += std::fabs(x);
      }
    }
    std::set<int32_t> checked;
    for (const auto& [key, ss] : sums) {
      EXPECT_LE(std::fabs(ss.first), 1e-6 * (1.0 + ss.second))
          << "C00055 " << c55 << " equation " << key.first << " row " << key.second;
      checked.insert(key.first);
    }
    // C00055 = 1 leaves no price in the endowment rows of E_qfeL and E_qfeC.
    EXPECT_GE(checked.size(), c55 == 1 ? 8u : 10u) << "C00055 " << c55;
  }
}

}  // namespace
}  // namespace novek::eqtest
