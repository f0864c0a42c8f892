// The Auxiliary Table reader and the check that the program and its
// Auxiliary files come from one translation.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "modeltables/tables.h"

namespace novek {

// Fills the statement, coefficient, set, subset, logical-file, READ,
// TRANSFER and WRITE tables (module RXINC5 and T) from the Auxiliary Table
// file on AXTUN. The counts are T's and RXINC5's (NUMST, NUMSS, NUMWR,
// NUMTR, NUMIG); the module tables must be allocated. KIND is "km" or "rx".
// Every number read that points into a table is checked against it.
void KMRXT1(int32_t AXTUN, std::string_view KIND, ModelTables& T, std::string& ERRMES);

// Fills the variable and equation tables.
void KMRXT2(int32_t AXTUN, std::string_view KIND, bool DOEQ, bool DOSIM, ModelTables& T, std::string& ERRMES);

// Refuses Auxiliary files from different translations, a program from
// another translation and Auxiliary files of the fixed-size build. AXSTXT
// is the Auxiliary Statement file's creation text, PRGTXT the program's;
// DTXT receives the Auxiliary Table file's.
void KMCAXD(std::string_view KIND, std::string_view AXSTXT, std::string& DTXT, int32_t AXTUN,
            std::string_view PRGTXT, std::string& ERRMES);

// The program's creation text (40 characters).
std::string program_creation_text();

}  // namespace novek
