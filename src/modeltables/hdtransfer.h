// Header transfers: one array copied unchanged from one Header Array file
// to another (WQTRHD), one TRANSFER action of the extra-statement work file
// (KMTRHD), and the closing of a new Header Array file with the check for
// duplicate headers under the run's policy (CLNWHF).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace novek {

struct DataUnits;
struct ModelTables;
struct Rxinc5;

// Closes the new Header Array file on IUNIT. STATUS "delete" (any case)
// deletes it at once. With "keep" its headers are first compared ignoring
// letter case: without duplicates the file is kept; with duplicates the
// file's name is shown and the run's duplicate-header policy decides. Under
// the fatal policies ("d", "k") ERRMES becomes "E-Duplicate headers" after
// the file has been deleted ("d") or kept ("k"); under the others the file
// is kept and the duplicates stay a warning.
void CLNWHF(int32_t IUNIT, std::string_view STATUS, std::string& ERRMES);

// Copies the array at HEADER (letter case ignored) from the Header Array
// file on IUN1 to the end of the one on IUN2: type, sizes, long name and
// the set information of an "RE" array as they are on the source. The copy
// is written under the header as spelled on the source, except an "RL"
// array, which is written under HEADER as given.
void WQTRHD(const std::string& HEADER, int32_t IUN1, int32_t IUN2, std::string& ERRMES);

// The caller's switches of one TRANSFER (nonzero = true).
struct TransferSwitches {
  int32_t DOTR = 0;    // transfers are carried out in this call at all
  int32_t DONEW = 0;   // transfers to new files are carried out now
  int32_t DOUPD = 0;   // transfers to updated files are carried out now
  int32_t REPORT = 0;  // one line on the terminal for the transfer
};

// One TRANSFER: reads its record from XUNIT (the action code already read;
// PKIND must be "rx") and, when the switches ask for it, copies the named
// header, or all unread (" % r") or unwritten (" % w") headers, from the
// old file to the new file (open on U.WRUN, reopened at its end afterwards)
// or to the updated version of the old file (on a unit of its own for the
// one transfer). The old file is read on U.RDUN. RDCOL and WRCOL select the
// actual files of the logical files read and written this step. Headers
// beginning "XX" are never transferred by the unread and unwritten forms.
// T supplies the logical-file, set, subset, write and transfer tables
// (KMCOFL keeps T.AFS), M the READ table.
void KMTRHD(std::string_view PKIND, int32_t XUNIT, const TransferSwitches& S, DataUnits& U, int32_t RDCOL,
            int32_t WRCOL, Rxinc5& T, const ModelTables& M, std::string& ERRMES);

}  // namespace novek
