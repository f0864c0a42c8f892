// Writers of coefficients and sets on output files for the READ/WRITE/
// DISPLAY engine, where the engine does not write the values itself:
//   KMWRIG  one real or integer coefficient as a GAMS-form PARAMETER or
//           SCALAR declaration;
//   KMWSEG  one set as a GAMS-form SET declaration;
//   KMWSE   the elements of one set on a Header Array, text or GAMS-form file;
//   KMWASE  every set with known elements on a Header Array file;
//   KMHWCT  the " ! Values of " comment block ahead of the values of a
//           coefficient on a text data file or the terminal.
//
// Every routine only writes on the unit it is given (0 is the terminal for
// the text forms); opening, positioning and closing belong to the caller.
// Text goes through the message formatter in mode "u".
//
// The set table is read through SetTables: set s (1-based) has the name
// STNM(s), the size SSZ(s), the element state STELST(s) ("k" when its
// element names are known) and its element k at STEL(ELAD(s) - 1 + k).
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "textdata/types.h"

namespace novek {

// Writes coefficient CNAME with NDIM (0 to 7) arguments over the sets
// ARGSET(1..NDIM) in GAMS form: the declaration line, one value line per
// nonzero value in storage order (first argument fastest; at least one line,
// that of the last element, when every value is zero), then "/;". DATTP
// "r" takes the values from RVAL, "i" from IVAL; both are seen with the
// declared extents D (first index fastest), and argument i runs over
// 1 .. SSZ(ARGSET(i)). WITHDOM nonzero names the argument sets in the
// declaration line; CLABEL is its description text. ECHO nonzero reports
// the write afterwards.
void KMWRIG(int32_t IUNIT, char DATTP, int32_t NDIM, const Dim7& D, std::span<const float> RVAL,
            std::span<const int32_t> IVAL, const std::string& CNAME, const Dim7& ARGSET,
            const SetTables& sets, int32_t ECHO, int32_t WITHDOM, const std::string& CLABEL,
            std::string& ERRMES);

// Writes set SETNO as a GAMS-form SET block: "SET name /", one element name
// per line, "/;".
void KMWSEG(int32_t IUNIT, int32_t SETNO, const SetTables& sets, std::string& ERRMES);

// Writes the elements of set SETNO on a file of form FLFORM: "h" a
// character array under HEADER (4 characters) with the long name LONGNM,
// "t" the plain string list of a text data file, "g" the GAMS-form SET
// block.
void KMWSE(char FLFORM, int32_t IUNIT, int32_t SETNO, const SetTables& sets, const std::string& HEADER,
           const std::string& LONGNM, std::string& ERRMES);

// Writes every set 1 .. N (N = LASTST, or NUMST when LASTST is 0) whose
// element names are known as a character array on the Header Array file of
// IUNIT (FLFORM must be "h"). A set is written under its element header
// STELHD(i) unless that is blank or clashes (ignoring case) with the element
// header of another of these sets; then under its number, raised by NUMST
// until it clashes with none, as four digits. The long name is "Set ", the
// 12-character set name, a blank and the set label STLB(i).
void KMWASE(char FLFORM, int32_t IUNIT, int32_t LASTST, int32_t NUMST, const SetTables& sets,
            const std::vector<std::string>& STLB, const std::vector<std::string>& STELHD,
            std::string& ERRMES);

// Writes the comment block ahead of the values of coefficient CNAME with
// NDIM arguments on a text data file or, with IUNIT 0, on the terminal: the
// title " ! Values of " with the name and the argument label of the written
// part (the sets shown SHOWST and the fixed elements ELSEL, 0 for none), the
// size of the part EXTS when it fits the line (else on a line of its own),
// and an underline.
void KMHWCT(int32_t IUNIT, const std::string& CNAME, int32_t NDIM, const Dim7& EXTS, const Dim7& SHOWST,
            const Dim7& ELSEL, const SetTables& sets, std::string& ERRMES);

}  // namespace novek
