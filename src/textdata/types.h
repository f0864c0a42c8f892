// Shared argument records of the text data readers and writers and of the
// array printers.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace novek {

// Seven sizes, positions or set numbers, one per dimension.
using Dim7 = std::array<int32_t, 7>;

// The model's set table as these routines read it. Set s (1-based) has the
// name STNM[s-1], the element-source letter STELST[s-1] ("k" when its
// element names are known), the size SSZ[s-1] and its first element name at
// position ELAD[s-1] (1-based) of STEL, whose names are 12 characters.
// The arrays are the caller's (nullptr: none).
struct SetTables {
  int32_t MMNST = 0;
  const std::vector<std::string>* STNM = nullptr;
  std::string STELST;
  const std::vector<int32_t>* ELAD = nullptr;
  int32_t MMEL = 0;
  const std::vector<std::string>* STEL = nullptr;
  const std::vector<int32_t>* SSZ = nullptr;

  const std::vector<std::string>& stnm() const;
  const std::vector<int32_t>& elad() const;
  const std::vector<std::string>& stel() const;
  const std::vector<int32_t>& ssz() const;

  // Element name at position p of set s, as stored (12 characters); empty
  // when the set or position is out of the table.
  std::string element(int32_t s, int32_t p) const;
  std::string name(int32_t s) const;  // without trailing blanks
  char kind(int32_t s) const;         // blank when s is out of the table
};

// The labels of one row of the labelled output of an array (the label
// arguments of WQOARE and WQOAIE).
struct RowLabels {
  int32_t LABELS = 0, USENAMES = 0, FORCE = 0;
  char DIMTAG = ' ';
  std::string CAPTION = " ";
  int32_t OTHERSET = 0, OTHERELEM = 0, SETNO = 0;
};

// Header flag, header and long name of a "how much data" statement.
struct HmdHeader {
  int32_t HASHDR = 0;
  std::string HEADER = "    ";
  std::string LNAME;
};

}  // namespace novek
