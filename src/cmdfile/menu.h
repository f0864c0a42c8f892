// The DTO sub-menu of the options menu (display, terminal and text-file
// options) and the help pages of both menus.
#pragma once

#include <cstdint>
#include <string>

namespace novek {

// The sub-menu's marks (1 set) and the defaults its deselections restore.
struct DisplayMarks {
  int32_t DWS = 0, TWC = 0, DPL = 0, DPW = 0, DDC = 0, DPN = 1, D1C = 0, DOI = 0, NEL = 0;
  int32_t default_page_length = 58, default_page_width = 80, default_decimals = 6;
};

// Runs the sub-menu until an empty response; the page length, page width
// and decimal figures are changed directly, the marks reach the option
// flags when the options menu finishes.
void KMCXO1(int32_t BATCH, char STIMODE, DisplayMarks& MARKS, int32_t& PAGE_LENGTH, int32_t& PAGE_WIDTH,
            int32_t& DECIMALS, std::string& ERRMES);

// Draws the sub-menu screen.
void KMDXO1(const DisplayMarks& MARKS, std::string& ERRMES);

// Help on a code of the options menu (TEXT the response after "?"); CODE
// receives the code asked for.
void KMHOP(const std::string& KIND, const std::string& TEXT, int32_t MAXLEN, std::string& CODE,
           std::string& ERRMES);

// Help on a code of the sub-menu.
void KMHXO1(const std::string& TEXT, int32_t MAXLEN, std::string& CODE, std::string& ERRMES);

}  // namespace novek
