// The Auxiliary Statement and Table files: naming and opening, and the head
// of the Statement file (version, counts and the program's capabilities).
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "modules/stores.h"

namespace novek {

// The version of the Auxiliary files this program reads.
inline constexpr int32_t kAuxiliaryVersion = 30;

// The head of the Auxiliary Statement file, group by group as the file
// holds it (each record's leading 4 characters are not kept).
struct AuxStatementHead {
  int32_t version = 0;              // record V1 after "XSVN"
  std::array<int32_t, 14> B1{};     // after "BENF": b1 subset-map entries, b2 extra-statement count, b9 condensed
                                    // variables, b11 backsolved variables
  std::array<int32_t, 5> B2{};
  std::array<int32_t, 3> B3{};      // NUMIG, length of CSRI, length of CSMV
  std::array<int32_t, 8> E1{};      // after "RXEN"
  std::array<int32_t, 17> F1{};     // after "BPNF": capability and model flags f1 .. f17
  std::array<int32_t, 14> F2{};     // g1 coefficients .. g14 NUMTR
  std::array<int32_t, 5> F3{};      // h1 equations count, h2 DISPLAY actions, h3 WRITE actions, h4 equations
                                    // before condensation
  std::string F4 = std::string(80, ' ');
  std::string F5 = std::string(40, ' ');  // creation time and date of the Auxiliary files

  // Copies of values as read, kept while later stages change the values.
  int32_t display_statements_read = 0, NUMWR_read = 0, NUMTR_read = 0, NUMIG_read = 0, assertions_read = 0;
  int32_t assertion_actions = 0, files_read = 0;
  int32_t display_capability_read = 0, write_capability_read = 0, assertion_capability_read = 0;

  // Named values (1-based as the file describes them).
  int32_t b(int k) const { return B1[static_cast<std::size_t>(k - 1)]; }
  int32_t f(int k) const { return F1[static_cast<std::size_t>(k - 1)]; }
  int32_t g(int k) const { return F2[static_cast<std::size_t>(k - 1)]; }
  int32_t h(int k) const { return F3[static_cast<std::size_t>(k - 1)]; }
};

// Names and opens both Auxiliary files. KIND "km" (suffixes .axs, .axt) or
// "rx" (.rxs, .rxt); the names (128 characters, without suffix) come from
// "Auxiliary files = ... ;" when a Command file is in use (CMFSW), else stay
// as preset ("km") or are asked for ("rx").
void KMOAXF(const std::string& KIND, std::string& AXSNAM, std::string& AXTNAM, int32_t& AXSUN, int32_t& AXTUN,
            int32_t& AXSOPN, int32_t& AXTOPN, int32_t CMFSW, int32_t UNUSED, Wqcm& CM, std::string& ERRMES);

// The units of the Auxiliary Statement and Table files KMOAXF opened last
// (0 before): the messages about what they hold name them.
int32_t aux_statement_unit();
int32_t aux_table_unit();

// Reads the head of the Auxiliary Statement file on AXSUN; a missing
// version marker or another version than VERSION is refused.
void KMRAXS(int32_t AXSUN, int32_t VERSION, AuxStatementHead& HEAD, std::string& ERRMES);

}  // namespace novek
