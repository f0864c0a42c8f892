// WRITE and DISPLAY statements: quantifiers and index names, argument
// lists, the statement parser and the emitter of its records.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "extra/context.h"
#include "extra/reader.h"
#include "extra/tokens.h"

namespace novek {

// The run's index names (the row of a name is its index number).
struct IndexNames {
  int32_t MMNIN = 100;
  int32_t COUNT = 0;
  std::vector<std::string> NAMES = std::vector<std::string>(100, std::string(12, ' '));
};

// The active indices of one statement (at most 7).
struct ActiveIndices {
  int32_t MMINSK = 7;
  int32_t COUNT = 0;
  std::string NAMES[7];
  int32_t INDEX[7] = {}, SETS[7] = {};
};

// One quantifier "(ALL, index, set)".
struct Quantifier {
  int32_t END = 0, ERR = 0, COND = 0;
  int32_t INDEX = 0, SET = 0;
};
void KLSGQ(std::string_view TYPE, Quantifier& Q, const Rxinc5& X, TokenBuffer& B, IndexNames& IX,
           ActiveIndices& A, const StmtPlace& P, std::string& ERRMES);
// Checks an index name and makes it active; INDEX its number.
void KLSMIX(const Token& T, int32_t& INDEX, IndexNames& IX, ActiveIndices& A, const StmtPlace& P,
            std::string& ERRMES);

// The argument list of coefficient CVNO.
struct Arguments {
  int32_t EOT = 0, SYNERR = 0, COUNT = 0;
  int32_t NUMS[10] = {};
  char ISINEL[10] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
  char FORM = 's';
};
void KLSGA(std::string_view TYPE, int32_t CVNO, char WHICH, Arguments& R, const ExtraTables& E, TokenBuffer& B,
           const IndexNames& IX, const ActiveIndices& A, const StmtPlace& P, std::string& ERRMES);
// Position of element NAME in set S (0 when it is not there, after the
// semantic error at POS).
void KLSCEN(std::string_view NAME, int32_t S, int32_t POS, const Rxinc5& X, int32_t& ELNO, const StmtPlace& P,
            std::string& ERRMES);

// What the WRITE and DISPLAY parser hands its handler.
struct WriteResult {
  int32_t EOT = 0;
  int32_t CODE = 0;
  char ARGFORM = 's';
  int32_t FILENO = 0;
  std::string HEADER = std::string(4, ' ');
  std::string LABEL = std::string(80, ' ');
  std::string LONGNM = std::string(70, ' ');
  int32_t STMTNO = 0;
  int32_t FIRST = 0, LAST = 0;
};
void KLSRWD(std::string_view TYPE, WriteResult& R, const ExtraTables& E, TokenBuffer& B, IndexNames& IX,
            const StmtPlace& P, std::string& ERRMES);

// Writes the "3t" records of the statement whose tokens lie at FIRST to
// LAST of B; IGNO its statement-table row.
void KLCD3T(int32_t IGNO, int32_t UNIT, std::string_view KIND, const TokenBuffer& B, int32_t FIRST, int32_t LAST,
            const std::string& LABEL, const ExtraTables& E, std::string& ERRMES);

}  // namespace novek
