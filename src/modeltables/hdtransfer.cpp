/*
 * Copies arrays from one Header Array file to another. KMTRHD reads one transfer statement, checks
 * it, opens the source and the target and hands each chosen header to WQTRHD, which finds the
 * array, reads it whole into a work array and writes it out again by its type. CLNWHF then closes
 * the target after a search for duplicate headers. Errors travel in ERRMES, with a trace line
 * added on the way up. DataUnits records what is open between calls, so it must match the state of
 * the units.
 */
#include "modeltables/hdtransfer.h"

#include <algorithm>
#include <span>
#include <type_traits>
#include <vector>

#include "cmdfile/datafiles.h"
#include "files/datarecords.h"
#include "files/filefault.h"
#include "files/headerarray/haarrays.h"
#include "files/headerarray/hafile.h"
#include "files/headerarray/realarrays.h"
#include "files/openers.h"
#include "files/openseq.h"
#include "files/units.h"
#include "host/hostfile.h"
#include "modeltables/fields.h"
#include "modeltables/tables.h"
#include "modules/alloc.h"
#include "modules/stores.h"
#include "modules/workarrays.h"
#include "runctl/constants.h"
#include "runctl/errors.h"
#include "runctl/messages.h"
#include "runctl/runcontrol.h"
#include "runctl/text.h"
#include "runctl/textutil.h"

namespace novek {

namespace {

// Longest string of a 1C array that can be transferred.
constexpr int32_t kLongestString = 1024;

// Gives true when there is no error and otherwise adds the routine to the trace, so a caller can
// test and trace in one step and stop on false.
bool traced(std::string_view routine, std::string& ERRMES) {
  if (!is_error(ERRMES)) return true;
  PERET(routine);
  return false;
}
// An error found here: the text and the first trace line.
bool raised(std::string_view routine, const std::string& text, std::string& ERRMES) {
  ERRMES = text;
  PERETM(routine, ERRMES);
  return false;
}
// A state a correct run never reaches: the internal-error banner first.
bool internal(std::string_view routine, const std::string& text, std::string& ERRMES) {
  ERRMES = text;
  WQPGER(0);
  PERETM(routine, ERRMES);
  return false;
}

// What a file read here holds is not what it can hold: the file named as
// damaged, then the error.
bool damaged(std::string_view routine, int32_t unit, std::string_view why, const std::string& text,
             std::string& ERRMES) {
  damaged_unit_file(unit, why);
  return raised(routine, text, ERRMES);
}

std::string lower(std::string_view s) {
  std::string t(s);
  for (char& c : t)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return t;
}

// The headers of the file in file order (the file rewound): a first pass
// counts them, the second stores them in a list of that many, at least one.
bool list_headers(int32_t unit, std::vector<std::string>& list, int32_t& count, std::string_view N,
                  std::string& ERRMES) {
  list.assign(1, blanks(4));
  // Room for one header is enough here, since this pass is made for the count alone.
  LSTHD2(unit, 1, 1, "MMHEAD", list, count, ERRMES);
  if (!traced(N, ERRMES)) return false;
  // A file without headers still gets a list of one blank entry, so callers have to loop to count
  // and not to the size of the list.
  const int32_t room = std::max(count, 1);
  list.assign(static_cast<size_t>(room), blanks(4));
  LSTHD2(unit, 0, room, "MMHEAD", list, count, ERRMES);
  return traced(N, ERRMES);
}

// ---- one array -------------------------------------------------------------

constexpr const char* kCopy = "WQTRHD";

// A count of work-array entries (the product of the sizes plus one) that
// fits the work arrays; otherwise a message and an error.
bool work_entries(const std::string& header, int64_t product, int32_t& entries, std::string& ERRMES) {
  // The limit is strict because 1 is added: 2147483646 still gives 2147483647, the largest
  // int32_t. A negative product is refused as well.
  if (product >= 0 && product < INT32_MAX) {
    entries = static_cast<int32_t>(product + 1);
    return true;
  }
  std::string e;
  WQTO1(R"(\n \%\% The array at header '%s' is too large to be transferred.)", header, 0, e);
  return raised(kCopy, "E-Array too large", ERRMES);
}

// The data records of an array on UNIT hold other sizes than its header
// gives (the check's message written): the file is damaged.
bool not_its_sizes(int32_t UNIT, std::string& ERRMES) {
  damaged_unit_file(UNIT, "an array of it holds other sizes than its header gives");
  PERETM(kCopy, ERRMES);
  return false;
}

bool copy_strings(const std::string& header, int32_t IUN1, int32_t IUN2, const std::vector<int32_t>& dims,
                  const std::string& longname, std::string& ERRMES) {
  const int32_t n = dims[0], length = dims[1];
  // Refused before a work array is allocated or a data record is read.
  if (length > kLongestString) {
    std::string e;
    WQTO2(R"(\n \%\% This routine cannot handle strings of length %i.)", R"(\n  [Maximum length is %i at present.])",
          " ", " ", length, kLongestString, e);
    return internal(kCopy, "E-Cannot handle strings of length " + std::to_string(length), ERRMES);
  }
  int32_t entries = 0;
  // Asks for one entry more than there are strings, so n = 0 still leaves a work array of one.
  if (!work_entries(header, n, entries, ERRMES)) return false;
  WQACW(entries, ERRMES);
  if (!traced(kCopy, ERRMES)) return false;
  int32_t got = 0;
  std::string keybuf = blanks(4);
  XMRCBD(IUN1, entries, "DCWORK", WQCWK.CWORK.data(), 1, length, got, "    ", keybuf, ERRMES);
  if (!traced(kCopy, ERRMES)) return false;
  // The header record and the data records must agree on the number of strings before anything is
  // written to the target.
  TSTEQI(got, n, "E 3 520", ERRMES);
  if (is_error(ERRMES)) return not_its_sizes(IUN1, ERRMES);
  PUTCV(IUN2, header, WQCWK.CWORK.v, entries, 1, n, length, longname, ERRMES);
  return traced(kCopy, ERRMES);
}

// 2I and 2R arrays: the matrix read whole into the work array and written.
template <class V>
bool copy_matrix(const std::string& header, int32_t IUN1, int32_t IUN2, const std::vector<int32_t>& dims,
                 const std::string& longname, Store<V>& work, const char* code_rows, const char* code_cols,
                 std::string& ERRMES) {
  int32_t entries = 0;
  // Multiplied in 64 bits: 50000 by 50000 is 2500000000, which does not fit an int32_t and which
  // work_entries can then refuse.
  if (!work_entries(header, int64_t{dims[0]} * dims[1], entries, ERRMES)) return false;
  // V picks the integer or the real routines at compile time. The caller must pass the matching
  // store, IWORK or RWORK, because the allocators take no store argument.
  if constexpr (std::is_same_v<V, int32_t>)
    WQAIW(entries, ERRMES);
  else
    WQARW(entries, ERRMES);
  if (!traced(kCopy, ERRMES)) return false;
  int32_t rows = 0, cols = 0;
  std::string keybuf = blanks(4);
  if constexpr (std::is_same_v<V, int32_t>)
    XR2I1B(IUN1, entries, work.data(), 1, rows, cols, "    ", keybuf, ERRMES);
  else
    XR2R1B(IUN1, entries, work.data(), 1, rows, cols, "    ", keybuf, ERRMES);
  if (!traced(kCopy, ERRMES)) return false;
  TSTEQI(rows, dims[0], code_rows, ERRMES);
  // The columns are compared only when the rows agreed, so ERRMES keeps the first failure.
  if (!is_error(ERRMES)) TSTEQI(cols, dims[1], code_cols, ERRMES);
  if (is_error(ERRMES)) return not_its_sizes(IUN1, ERRMES);
  if constexpr (std::is_same_v<V, int32_t>)
    PUTIV(IUN2, header, std::span<const int32_t>(work.v), entries, 1, rows, cols, longname, ERRMES);
  else
    PUTRV(IUN2, header, std::span<const float>(work.v), entries, 1, rows, cols, longname, ERRMES);
  return traced(kCopy, ERRMES);
}

// RE and RL arrays of up to seven dimensions. The sizes are the source's
// (sizes the second record does not give are 1); an empty array stays
// empty, only the extents the writer is told the array has are at least 1.
bool copy_reals(const std::string& header, const std::string& rl_header, bool re, int32_t IUN1, int32_t IUN2,
                int32_t ndim, const std::vector<int32_t>& dims, const std::string& longname,
                Store<std::string>& names, std::string& ERRMES) {
  // Dimensions beyond ndim stay at 1 and so leave the product unchanged. A negative size is an
  // error, a size of 0 is an empty array.
  Ext7 n;
  n.fill(1);
  for (int32_t i = 0; i < ndim && i < 7; ++i) {
    n[static_cast<size_t>(i)] = dims[static_cast<size_t>(i)];
    TSTLEI(0, n[static_cast<size_t>(i)], "E 3 360", ERRMES);
    if (is_error(ERRMES)) return PERETM(kCopy, ERRMES), false;
  }
  int64_t product = extent_product({n[0], n[1], n[2], n[3], n[4], n[5], n[6]});
  int32_t entries = 0;
  // For an empty array such as 4 by 0 the product is 0, and one entry is still allocated.
  if (!work_entries(header, product, entries, ERRMES)) return false;
  WQARW(entries, ERRMES);
  if (!traced(kCopy, ERRMES)) return false;

  SetInfo info;
  ElementStore store;
  if (re) {
    // An RE array carries set and element information ahead of its values: RDHSET gives the sizes,
    // room is made for the element names, and RDHSEB fills them in. The order matters, since the
    // reads follow one another through the file and RD7RB1 takes the values that come after.
    RDHSET(IUN1, n, true, info, ERRMES);
    if (!traced(kCopy, ERRMES)) return false;
    // Added in 64 bits so that the largest tpstel cannot overflow. A tpstel of 0 gives room for
    // one name; -1 gives a count of 0 and is refused.
    const int64_t count = int64_t{info.tpstel} + 1;
    if (count < 1 || count > INT32_MAX) return internal(kCopy, "E-TPSTEL problem", ERRMES);
    int32_t st = allocate_all(Piece<std::string>{&names, count, blanks(12)});
    if (st != 0) {
      WQAERR(st, ERRMES);
      return PERETM(kCopy, ERRMES), false;
    }
    // The names change hands by swap and go back the same way after the write, because
    // release_work looks for them in names.
    store.stel.swap(names.v);
    store.mmel = static_cast<int32_t>(count);
    store.mmel_name = "MMELE";
    RDHSEB(IUN1, n, true, info, store, ERRMES);
    if (!traced(kCopy, ERRMES)) return false;
  }
  Ext7 got{};
  RD7RB1(IUN1, "    ", entries, std::span<float>(WQRWK.RWORK.v), 1, got, ERRMES);
  if (!traced(kCopy, ERRMES)) return false;
  for (size_t i = 0; i < 7; ++i) {
    TSTEQI(got[i], n[i], "E 3 510", ERRMES);
    if (is_error(ERRMES)) return not_its_sizes(IUN1, ERRMES);
  }
  int32_t mmrlr = 0;
  WQBNF1("mmrlr", mmrlr, ERRMES);
  if (!traced(kCopy, ERRMES)) return false;
  Ext7 d, s;
  s.fill(1);
  // d holds extents of at least 1 and n the true sizes: a 3 by 0 array is written with 3 and 1 in
  // the first two places of d, and 3 and 0 in those of n.
  for (size_t i = 0; i < 7; ++i) d[i] = std::max(n[i], 1);
  const std::span<const float> values(WQRWK.RWORK.v);
  // An RE array goes out under the spelling that the search in the source returned, an RL array
  // under rl_header, which WQTRHD fills with the header its caller gave.
  if (re)
    PUT7RE(IUN2, header, values, d, s, n, true, info, store, longname, mmrlr, true, ERRMES);
  else
    PUT7R(IUN2, rl_header, values, d, s, n, longname, mmrlr, true, ERRMES);
  if (re) names.v.swap(store.stel);
  return traced(kCopy, ERRMES);
}

// Frees whatever work array is still allocated; a failed release is
// reported only when nothing failed before.
void release_work(Store<std::string>& names, std::string& ERRMES) {
  const bool failed = is_error(ERRMES);
  std::string e;
  // When an error is already there, release errors go to the scratch string, so the message that
  // explains the failure survives.
  std::string& status = failed ? e : ERRMES;
  if (WQCWK.CWORK.allocated()) WQDCW(status);
  if (!is_error(status) && WQIWK.IWORK.allocated()) WQDIW(status);
  if (!is_error(status) && WQRWK.RWORK.allocated()) WQDRW(status);
  if (names.allocated() && release_all(names) != 0 && !is_error(status)) WQDERR(kAllocNotAllocated, status);
  if (!failed && is_error(ERRMES)) PERET(kCopy);
}

}  // namespace

void WQTRHD(const std::string& HEADER, int32_t IUN1, int32_t IUN2, std::string& ERRMES) {
  const std::string header = fixed(HEADER, 4);
  int32_t found = 0;
  std::string spelled;
  // PSFIL2 places the file at the array and returns the header as spelled there, RDR2HA reads its
  // type and sizes, and the copy routines read on from that point with a blank key. The three
  // steps must stay in this order.
  PSFIL2(IUN1, header, 1, 1, found, spelled, ERRMES);
  if (!traced(kCopy, ERRMES)) return;
  std::string dtype, stmeth, longname;
  int32_t ndim = 0;
  std::vector<int32_t> dims;
  RDR2HA(IUN1, dtype, stmeth, 7, ndim, dims, longname, ERRMES);
  if (!traced(kCopy, ERRMES)) return;

  // Lives here so that release_work can still reach the names after copy_reals has returned.
  Store<std::string> names;
  if (dtype == "1C")
    copy_strings(spelled, IUN1, IUN2, dims, longname, ERRMES);
  else if (dtype == "2I")
    copy_matrix(spelled, IUN1, IUN2, dims, longname, WQIWK.IWORK, "E 3 110", "E 3 120", ERRMES);
  else if (dtype == "2R")
    copy_matrix(spelled, IUN1, IUN2, dims, longname, WQRWK.RWORK, "E 3 310", "E 3 320", ERRMES);
  else if (dtype == "RE" || dtype == "RL")
    copy_reals(spelled, header, dtype == "RE", IUN1, IUN2, ndim, dims, longname, names, ERRMES);
  else
    internal(kCopy, "E-unexpectedDTYPE", ERRMES);
  // Runs after success and failure alike, so that the work arrays are free again for the next
  // array to be copied.
  release_work(names, ERRMES);
}

// ---- closing a new file ------------------------------------------------------

void CLNWHF(int32_t IUNIT, std::string_view STATUS, std::string& ERRMES) {
  const char* N = "CLNWHF";
  // Letter case and trailing blanks are dropped, so "KEEP  " counts as "keep".
  const std::string status = lower(trim_right(STATUS));
  if (status != "keep" && status != "delete") {
    internal(N, "E-Unexpected STATUS", ERRMES);
    return;
  }
  if (status == "delete") {
    CLSEQ(IUNIT, "delete", ERRMES);
    traced(N, ERRMES);
    return;
  }
  std::vector<std::string> list;
  int32_t count = 0;
  if (!list_headers(IUNIT, list, count, N, ERRMES)) return;
  // Set to 1 beforehand; a value of 0 after DUPHD means that duplicates were found.
  int32_t none = 1;
  DUPHD(count, list, none, ERRMES);
  if (!traced(N, ERRMES)) return;
  if (none == 0) {
    WQIEFN(0, IUNIT, "Headers above are on file", ERRMES);
    if (!traced(N, ERRMES)) return;
    char policy = ' ';
    std::string message;
    // WQDPHS settles what becomes of a file with duplicates. With policy 'k' it is kept, with
    // another letter it is deleted, and in both cases the caller gets the error.
    WQDPHS("o", policy, 'y', IUNIT, message);
    if (trim_right(message) == "E-Duplicate headers") {
      ERRMES = message;
      const bool keep = policy == 'k';
      WQTOWE('t', 0, 'x',
             keep ? "This new Header Array file kept despite the above errors."
                  : "This new Header Array file deleted because of the above errors.");
      CLSEQ(IUNIT, keep ? "keep" : "delete", ERRMES);
      PERET(N);
      return;
    }
    // A different error is passed on only if none is there yet, and the file is still closed and
    // kept below.
    if (is_error(message) && !is_error(ERRMES)) ERRMES = message;
  }
  CLSEQ(IUNIT, "keep", ERRMES);
  traced(N, ERRMES);
}

// ---- one TRANSFER ------------------------------------------------------------

namespace {

constexpr const char* kTransfer = "KMTRHD";
// As long as a real header, these two strings stand in a statement's header field for a whole
// group of arrays: those not read, or not written, by other statements.
const std::string kUnread = " % r";
const std::string kUnwritten = " % w";

std::string& actual_name(Rxinc5& T, int32_t file, int32_t set) { return T.AFN(file, set, T.MMNFL); }

// Whether a header of the old file is left out of an unread or unwritten
// transfer from FLN1 to FLN2 (minus FLN1 for the updated file).
bool left_out(const std::string& h, bool unread, bool to_new, int32_t FLN1, int32_t FLN2, const Rxinc5& T,
              const ModelTables& M) {
  // Headers that begin with XX, in either letter case, are left out of a group transfer. This
  // routine is not asked about a header named in a statement, so such an array can still be copied
  // by name.
  std::string first = h.substr(0, 2), e;
  KLTRCS(first, "UPPER", e);
  if (first == "XX") return true;
  if (unread) {
    // The count is cut to the shorter of the two tables, so the loop cannot run past the end of
    // either.
    const int32_t reads = std::min<int32_t>(M.NUMRD, static_cast<int32_t>(std::min(M.RDHD.size(), M.RDFLN.size())));
    for (int32_t j = 0; j < reads; ++j)
      if (M.RDFLN[static_cast<size_t>(j)] == FLN1 && same_header(M.RDHD[static_cast<size_t>(j)], h)) return true;
    const int64_t sets = std::min<int64_t>({T.NUMST, T.STELHD.extent(), T.STELFN.extent()});
    for (int64_t j = 1; j <= sets; ++j)
      if (!is_blank(T.STELHD(j)) && T.STELFN(j) == FLN1 && same_header(T.STELHD(j), h)) return true;
    const int64_t subsets = std::min<int64_t>({T.NUMSS, T.SSENHD.extent(), T.SSENFN.extent()});
    for (int64_t j = 1; j <= subsets; ++j)
      if (!is_blank(T.SSENHD(j)) && T.SSENFN(j) == FLN1 && same_header(T.SSENHD(j), h)) return true;
  }
  if (to_new) {
    const int64_t writes = std::min<int64_t>({T.NUMWR, T.WRHD.extent(), T.WRFLN.extent()});
    for (int64_t j = 1; j <= writes; ++j)
      if (T.WRFLN(j) == FLN2 && same_header(T.WRHD(j), h)) return true;
  }
  // An array with a transfer of its own to the same target is skipped, as it would otherwise land
  // there twice. For the updated file FLN2 arrives negated, so with source file 3 the table
  // entries are compared with -3.
  const int64_t transfers = std::min<int64_t>({T.NUMTR, T.TRHD.extent(), T.TRFLN2.extent()});
  for (int64_t j = 1; j <= transfers; ++j)
    if (T.TRFLN2(j) == FLN2 && same_header(T.TRHD(j), h)) return true;
  return false;
}

// The one-line report of the transfer.
void report(const std::string& TRHEAD, bool to_new, int32_t FLN1, int32_t FLN2, const Rxinc5& T,
            std::string& ERRMES) {
  const std::string& from = T.FLLNAM(FLN1);
  if (to_new) {
    const std::string& to = T.FLLNAM(FLN2);
    if (TRHEAD == kUnread)
      WQTOG('t', 0, "Transferring unread from file '%t' to file '%t'", R"(\x)", R"(\x)", from, to, " ", 0, 0, 0.0f,
            0.0f, ERRMES);
    else if (TRHEAD == kUnwritten)
      WQTOG('t', 0, "Transferring unwritten from file '%t' to file '%t'", R"(\x)", R"(\x)", from, to, " ", 0, 0,
            0.0f, 0.0f, ERRMES);
    else
      WQTOG('t', 0, R"(Transferring "%t" from file '%t' to file '%t')", R"(\x)", R"(\x)", TRHEAD, from, to, 0, 0,
            0.0f, 0.0f, ERRMES);
  } else if (TRHEAD == kUnread) {
    WQTOG('t', 0, "Transferring unread from file '%t' to updated file", R"(\x)", R"(\x)", from, " ", " ", 0, 0,
          0.0f, 0.0f, ERRMES);
  } else {
    WQTOG('t', 0, R"(Transferring "%t" from file '%t' to updated file)", R"(\x)", R"(\x)", TRHEAD, from, " ", 0, 0,
          0.0f, 0.0f, ERRMES);
  }
}

// Opens logical file FILE (actual file SET) on the unit through the data-file
// opener unless it is the one open there.
bool open_data_file(int32_t FILE, int32_t SET, char DIRECTION, int32_t UNIT, int32_t& OPEN, char& FORM, Rxinc5& T,
                    std::string& ERRMES) {
  // Nothing is opened again in this case, and FORM keeps the value it had.
  if (FILE == OPEN) return true;
  KMCFN(T.MMNFL, T.AFN, FILE, SET, ERRMES);
  if (!traced(kTransfer, ERRMES)) return false;
  KMCOFL(actual_name(T, FILE, SET), UNIT, OPEN, FORM, DIRECTION, 'h', FILE, SET, T.MMNFL, T.AFS, 0, ERRMES);
  if (!traced(kTransfer, ERRMES)) return false;
  OPEN = FILE;
  return true;
}

}  // namespace

void KMTRHD(std::string_view PKIND, int32_t XUNIT, const TransferSwitches& S, DataUnits& U, int32_t RDCOL,
            int32_t WRCOL, Rxinc5& T, const ModelTables& M, std::string& ERRMES) {
  const char* N = kTransfer;
  if (PKIND != "rx") {
    internal(N, "E-Unexpected PKIND", ERRMES);
    return;
  }
  // prefix (4), header (4), old file, new file.
  char text[8] = {};
  int32_t FLN1 = 0, FLN2 = 0;
  // The record holds 16 bytes: 8 of text, then two 4-byte integers.
  const int status = host::read_record(XUNIT, {{text, 8}, {&FLN1, 4}, {&FLN2, 4}});
  if (status != 0) {
    read_failed(XUNIT, status, ERRMES);
    return PERETM(N, ERRMES);
  }
  const std::string TRHEAD(text + 4, 4);

  // Numbers of logical files lie in the table.
  const int32_t files = static_cast<int32_t>(std::min<int64_t>(T.MMNFL, T.FLFM.extent()));
  if (FLN1 < 1 || FLN1 > files) {
    damaged(N, XUNIT, "a transfer statement of it names a file the model does not have", "E-FLN1 problem", ERRMES);
    return;
  }
  // The negative of the source number marks the updated file, such as source 3 with target -3.
  // Another negative target, or 0, counts as a new file and fails the range test that follows.
  const bool to_new = FLN2 != -FLN1;
  if (to_new && (FLN2 < 1 || FLN2 > files)) {
    damaged(N, XUNIT, "a transfer statement of it names a file the model does not have", "E-FLN2 problem", ERRMES);
    return;
  }
  // Leaving here is no error. The record has been read already, so the next call finds the next
  // statement even when this one is switched off.
  if (S.DOTR == 0 || (to_new && S.DONEW == 0) || (!to_new && S.DOUPD == 0)) return;

  if (T.FLFM(FLN1) != 'h') {
    damaged(N, XUNIT, "a transfer statement of it reads from a file that is no Header Array file", "E-FLFM(FLN1) problem", ERRMES);
    return;
  }
  if (to_new && T.FLFM(FLN2) != 'h') {
    damaged(N, XUNIT, "a transfer statement of it writes to a file that is no Header Array file", "E-FLFM(FLN2) problem", ERRMES);
    return;
  }
  if (to_new && T.FLTYP(FLN2) != "new") {
    damaged(N, XUNIT, "a transfer statement of it writes to a file that is not new", "E-FLTYP(FLN2) problem", ERRMES);
    return;
  }
  if (T.FLTYP(FLN1) != "old") {
    damaged(N, XUNIT, "a transfer statement of it reads from a file that is not old", "E-FLTYP(FLN1) problem", ERRMES);
    return;
  }
  // A blank header would match the unkeyed records of any array.
  if (is_blank(TRHEAD)) {
    damaged(N, XUNIT, "a transfer statement of it has a blank header", "E-TRHEAD is blank", ERRMES);
    return;
  }
  if (S.REPORT != 0) {
    report(TRHEAD, to_new, FLN1, FLN2, T, ERRMES);
    if (!traced(N, ERRMES)) return;
  }

  // The old file on the read unit.
  char read_form = ' ';
  if (!open_data_file(FLN1, RDCOL, 'r', U.RDUN, U.LFNORD, read_form, T, ERRMES)) return;

  // The target.
  int32_t out = 0;
  if (to_new) {
    if (!open_data_file(FLN2, WRCOL, 'w', U.WRUN, U.LFNOWR, U.FMWR, T, ERRMES)) return;
    U.FMWR = T.FLFM(FLN2);
    out = U.WRUN;
  } else {
    // Set 2 of the file names holds the updated version of the source file; KMCFN has to run
    // before that name is used.
    KMCFN(T.MMNFL, T.AFN, FLN1, 2, ERRMES);
    if (!traced(N, ERRMES)) return;
    WQUNIT("new", out, ERRMES);
    if (!traced(N, ERRMES)) return;
    int32_t opened = 0;
    OPFLPN(out, std::string(trim_right(actual_name(T, FLN1, 2))), "WRO", "HEADER", opened, ERRMES);
    if (!traced(N, ERRMES)) return;
    if (opened == 0) {
      raised(N, "E-Unable to open updated file", ERRMES);
      return;
    }
    int32_t at_end = 0;
    // Arrays are appended to what the updated file already holds, so it must stand at its end
    // before the first write.
    ENDSEQ(out, "header", at_end, ERRMES);
    if (!traced(N, ERRMES)) return;
    if (at_end == 0) {
      raised(N, "E-ENDSEQ failed", ERRMES);
      return;
    }
  }

  // Decides between one array and a group. For the updated file only the unread form is a group.
  const bool named = to_new ? TRHEAD != kUnread && TRHEAD != kUnwritten : TRHEAD != kUnread;
  if (named) {
    WQTRHD(TRHEAD, U.RDUN, out, ERRMES);
    if (!traced(N, ERRMES)) return;
  } else {
    std::vector<std::string> list;
    int32_t count = 0;
    // The whole list is taken before the first copy because copying moves the same read unit;
    // WQTRHD then finds each array again by its header.
    if (!list_headers(U.RDUN, list, count, N, ERRMES)) return;
    const bool unread = TRHEAD == kUnread;
    for (int32_t k = 0; k < count; ++k) {
      const std::string& h = list[static_cast<size_t>(k)];
      if (left_out(h, unread, to_new, FLN1, to_new ? FLN2 : -FLN1, T, M)) continue;
      WQTRHD(h, U.RDUN, out, ERRMES);
      if (!traced(N, ERRMES)) return;
    }
  }

  if (to_new) {
    // Closed with the duplicate check after every transfer, then opened
    // again at its end for the later writers.
    CLNWHF(U.WRUN, "keep", ERRMES);
    // Tested ahead of the error check, since CLNWHF may close the file and still report an error.
    // Clearing LFNOWR also makes the call below open the file anew; if it still held FLN2,
    // open_data_file would return at once.
    if (!host::unit_is_open(U.WRUN)) {
      T.AFS(FLN2, WRCOL, T.MMNFL) = 'k';
      U.LFNOWR = 0;
      U.FMWR = ' ';
    }
    if (!traced(N, ERRMES)) return;
    if (!open_data_file(FLN2, WRCOL, 'w', U.WRUN, U.LFNOWR, U.FMWR, T, ERRMES)) return;
    U.FMWR = T.FLFM(FLN2);
  } else {
    CLNWHF(out, "keep", ERRMES);
    // Noted before WQUNIT runs: after a failure its message goes to the scratch string, and the
    // error from closing stays in ERRMES. The unit number is given back only once the file is
    // closed.
    const bool failed = is_error(ERRMES);
    std::string scratch;
    if (!host::unit_is_open(out)) WQUNIT("end", out, failed ? scratch : ERRMES);
    traced(N, ERRMES);
  }
}

}  // namespace novek
