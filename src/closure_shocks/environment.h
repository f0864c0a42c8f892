// The Environment file: a closure stored for a later run. Records, each a
// length-framed record: "MODL"; the model record (4 blanks, model name 8,
// version int32, identifier 60); "VARS" with the variable names (15
// characters) and numbers of components as keyed data records; the
// exogenous list "OREX" and the endogenous list "ORND" as component
// pointer records. The same records begin every LU file and stand in the
// description part of a Solution file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace novek {

// Writes the seven records at the start of a new binary file and leaves it
// open after them. MMRLI and MMRLCH are the record sizes (8000, 30000).
void WREN4(int32_t UNIT, const std::string& MODEL, int32_t VERSION, const std::string& IDENT, int32_t NVAR,
           const std::vector<std::string>& VARNAM, const std::vector<int32_t>& VARSIZ,
           const std::vector<int32_t>& EXPTR, const std::vector<int32_t>& ENDPTR, int32_t MMLIST, int32_t TEXLST,
           const std::vector<int32_t>& EXLST, int32_t TNDLST, const std::vector<int32_t>& ENDLST, int32_t MMRLI,
           int32_t MMRLCH, std::string& ERRMES);

// Reads a closure from an open Environment, LU or Solution file: the model
// identification (IDENT replaced), at most NVCAP variables (named "NUMCVC"),
// none larger than MMCOMP, and the two lists (capacity MMLIST). With PRINT
// the identification is shown.
void RDEN4(int32_t UNIT, int32_t NVCAP, int32_t MMCOMP, int32_t MMLIST, int32_t PRINT, std::string& OLDMOD,
           int32_t& OLDVER, std::string& IDENT, int32_t& OLDNV, std::vector<std::string>& OLDNAM,
           std::vector<int32_t>& OLDSIZ, std::vector<int32_t>& EXPTR, std::vector<int32_t>& ENDPTR,
           int32_t& TEXLST, std::vector<int32_t>& EXLST, int32_t& TNDLST, std::vector<int32_t>& ENDLST,
           std::string& ERRMES);

// Compares the old file's variables with the model's: RESULT "ok", or "no"
// after the report of the first difference. FILEKIND names the file the
// model's information stands for ("Equations"); SRC is "e", "l" or "s".
void COMPAT(int32_t NVAR, const std::vector<std::string>& VARNAM, const std::vector<int32_t>& VARSIZ,
            const std::string& MODEL, int32_t VERSION, int32_t OLDNV, const std::vector<std::string>& OLDNAM,
            const std::vector<int32_t>& OLDSIZ, const std::string& FILEKIND, const std::string& OLDFILE, char SRC,
            std::string& RESULT, std::string& ERRMES);

}  // namespace novek
