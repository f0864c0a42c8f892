/*
 * Reports numbers of the Auxiliary files that cannot be right, and finds the Header Array READs
 * that supply a coefficient. The four range and count reporters print the entry or the totals,
 * then name one file as damaged or both as disagreeing, and set ERRMES last. aux_counts_disagree
 * and aux_files_disagree only print, so their caller must set its own error text. The questions
 * about READs share header_array_reads, so a refused header and the list shown for it rest on the
 * same rows.
 */
#include "modeltables/checks.h"

#include <algorithm>

#include "cmdfile/auxfiles.h"
#include "modeltables/fields.h"
#include "modeltables/tables.h"
#include "modules/stores.h"
#include "runctl/errors.h"
#include "runctl/messages.h"
#include "runctl/text.h"

namespace novek {

namespace {
// The message routines are given 32-bit integers, so a count of 3000000000 is shown as 2147483647
// instead of wrapping to a negative number.
int32_t clamp32(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

// The line naming the Auxiliary file of that kind.
void name_aux_file(std::string_view FILE) {
  // FILE is both message wording and selector: only the exact text "Auxiliary Table" picks the
  // table unit, and any other text names the statement file.
  name_unit_file(FILE == "Auxiliary Table" ? aux_table_unit() : aux_statement_unit(), 0);
}

// The Statement file's head and table TAG of the Table file on AXTUN
// named as disagreeing.
void counts_disagree(int32_t AXTUN, std::string_view TAG) {
  aux_counts_disagree(AXTUN, "the Table file's table '" + std::string(TAG) + "' does not fit them");
}

void range_lines(std::string_view FILE, std::string_view TAG, int32_t ENTRY, int64_t VALUE, int64_t LO, int64_t HI) {
  // Takes the printer's own error text and is dropped, so a failed print cannot replace the error
  // being reported.
  std::string e;
  WQTOG('t', 0, R"(\n \%\% Entry %i of table '%t' of the %t file)", " holds %i,",
        R"(\x)", TAG, FILE, " ", ENTRY, clamp32(VALUE), 0.0f, 0.0f, e);
  WQTO2("   which is outside the range %i to %i of that table.", R"(\x)", " ", " ", clamp32(LO), clamp32(HI), e);
}

void count_lines(std::string_view FILE, std::string_view TAG, int64_t GOT, int64_t WANT) {
  std::string e;
  WQTOG('t', 0, R"(\n \%\% Table '%t' of the %t file)", R"(\n   gives %i entries)", " where %i are expected.", TAG, FILE,
        " ", clamp32(GOT), clamp32(WANT), 0.0f, 0.0f, e);
}

// The leading E is what the callers' error tests look at, so it must stay the first character.
constexpr const char* kOutOfRange = "E-Auxiliary file value out of range";
constexpr const char* kCountsDisagree = "E-Auxiliary file counts do not agree";
}  // namespace

void aux_range_error(std::string_view FILE, std::string_view TAG, int32_t ENTRY, int64_t VALUE, int64_t LO,
                     int64_t HI, std::string& ERRMES) {
  range_lines(FILE, TAG, ENTRY, VALUE, LO, HI);
  name_aux_file(FILE);
  ERRMES = kOutOfRange;
}

void aux_count_error(std::string_view FILE, std::string_view TAG, int64_t GOT, int64_t WANT, std::string& ERRMES) {
  count_lines(FILE, TAG, GOT, WANT);
  name_aux_file(FILE);
  ERRMES = kCountsDisagree;
}

void aux_counted_range_error(int32_t AXTUN, std::string_view TAG, int32_t ENTRY, int64_t VALUE, int64_t LO,
                             int64_t HI, std::string& ERRMES) {
  range_lines("Auxiliary Table", TAG, ENTRY, VALUE, LO, HI);
  counts_disagree(AXTUN, TAG);
  ERRMES = kOutOfRange;
}

void aux_counted_count_error(int32_t AXTUN, std::string_view TAG, int64_t GOT, int64_t WANT, std::string& ERRMES) {
  count_lines("Auxiliary Table", TAG, GOT, WANT);
  counts_disagree(AXTUN, TAG);
  ERRMES = kCountsDisagree;
}

void aux_value_error(int32_t UNIT, std::string_view TAG, int32_t ENTRY, std::string_view VALUE, std::string_view WHAT,
                     std::string& ERRMES) {
  damaged_unit_file(UNIT, "entry " + std::to_string(ENTRY) + " of its table '" + std::string(TAG) + "' holds '" +
                              shown_text(trim_right(VALUE)) + "', " + std::string(WHAT));
  ERRMES = "E-Unexpected " + std::string(TAG);
}

void aux_counts_disagree(int32_t AXTUN, std::string_view TABLE) {
  // TABLE follows the word "where", so it must be a clause with its own verb, as counts_disagree
  // passes.
  files_disagree(aux_statement_unit(), "Auxiliary Statement file", AXTUN, "Auxiliary Table file",
                 "its head gives the counts of the model, where " + std::string(TABLE));
}

void aux_files_disagree(int32_t AXSUN, std::string_view STATEMENT, std::string_view TABLE) {
  files_disagree(AXSUN, "Auxiliary Statement file", aux_table_unit(), "Auxiliary Table file",
                 std::string(STATEMENT) + ", where " + std::string(TABLE));
}

std::string table_holds(std::string_view TAG, int64_t ENTRY, std::string_view VALUE) {
  return "entry " + std::to_string(ENTRY) + " of the Table file's table '" + std::string(TAG) + "' holds '" +
         shown_text(trim_right(VALUE)) + "'";
}

std::string table_holds(std::string_view TAG, int64_t ENTRY, int64_t VALUE) {
  return table_holds(TAG, ENTRY, std::to_string(VALUE));
}

std::vector<size_t> header_array_reads(const ModelTables& T, int32_t CSNO) {
  const Rxinc5& m = RXINC5;
  std::vector<size_t> reads;
  // Stops at the smallest of NUMRD and the three table lengths: NUMRD 5 with three headers looks
  // at rows 0 to 2, and a negative NUMRD at none.
  for (size_t r = 0; r < static_cast<size_t>(std::max(T.NUMRD, 0)) && r < T.RDCSNO.size() && r < T.RDFLN.size() &&
                     r < T.RDHD.size();
       ++r) {
    const int32_t f = T.RDFLN[r];
    // File numbers count from 1, and the range test must stand before FLFM(f), which is then
    // evaluated only for a number the table has.
    if (T.RDCSNO[r] == CSNO && f >= 1 && f <= m.FLFM.extent() && m.FLFM(f) == 'h') reads.push_back(r);
  }
  return reads;
}

bool at_header_of_its_reads(const ModelTables& T, int32_t CSNO, std::string_view HEADER) {
  const std::vector<size_t> reads = header_array_reads(T, CSNO);
  // Without this line the loop would find no match and refuse every header of a coefficient set by
  // formulas.
  if (reads.empty()) return true;
  for (const size_t r : reads)
    if (same_header(HEADER, T.RDHD[r])) return true;
  return false;
}

std::string read_headers(const ModelTables& T, int32_t CSNO) {
  std::string list;
  // Rows count from 0 and messages from 1, so row 2 is shown as entry 3. With no such READ the
  // list stays empty.
  for (const size_t r : header_array_reads(T, CSNO))
    list += (list.empty() ? "" : " and ") + table_holds("RDHD", static_cast<int64_t>(r + 1), T.RDHD[r]);
  return list;
}

}  // namespace novek
