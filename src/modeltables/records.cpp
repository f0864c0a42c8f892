/*
 * Reads the statement records of sequential units and keeps set element names on a direct-access
 * work file until they can be loaded. Each sequential record is taken whole into memory, and its
 * fields are then picked out by offset or by a moving cursor. The peeking routines read a group of
 * records and step back by the number they consumed, so the next reader meets the same group
 * again. KMRFE must run before KMTEM, which relies on the work file and on the count in KMRUN.
 */
#include "modeltables/records.h"

#include <algorithm>
#include <cstring>

#include "files/filefault.h"
#include "files/headerarray/hafile.h"
#include "files/openseq.h"
#include "files/units.h"
#include "host/hostfile.h"
#include "modeltables/checks.h"
#include "modeltables/tables.h"
#include "modules/stores.h"
#include "runctl/errors.h"
#include "runctl/messages.h"
#include "runctl/text.h"

namespace novek {

// The cursor moves on even when the field lies beyond the record, where blanks are returned. A
// caller can thus read several fields and compare the cursor with the record size once at the end.
std::string StmtRecord::text(size_t n) {
  std::string s = text_at(at, n);
  at += n;
  return s;
}
char StmtRecord::letter() { return text(1)[0]; }
int32_t StmtRecord::i4() {
  int32_t v = i4_at(at);
  at += 4;
  return v;
}
// Gives 0 when the four bytes are not all there, which looks like a stored 0; callers rule that
// out by asking for a minimum length first or testing the cursor afterwards.
int32_t StmtRecord::i4_at(size_t off) const {
  if (off + 4 > b.size()) return 0;
  uint32_t u = 0;
  // The lowest byte comes first whatever the host's byte order: bytes 1, 2, 0, 0 give 1 + 2 * 256
  // = 513.
  for (size_t k = 0; k < 4; ++k) u |= static_cast<uint32_t>(b[off + k]) << (8 * k);
  return static_cast<int32_t>(u);
}
std::string StmtRecord::text_at(size_t off, size_t n) const {
  if (off + n > b.size()) return std::string(n, ' ');
  return std::string(reinterpret_cast<const char*>(b.data()) + off, n);
}

namespace {

// Returns false in every case, so that a reader can report and fail in one statement.
bool report_read(int32_t UNIT, int st, std::string_view ROUTINE, std::string& ERRMES) {
  if (st == host::kIoEndOfFile) {
    WQEOFE(UNIT, ERRMES);
  } else {
    WQRERR(UNIT, st, ERRMES);
    ERRMES = "E--READ ERROR";
  }
  name_unit_file(UNIT, st);
  PERETM(ROUTINE, ERRMES);
  return false;
}

}  // namespace

bool read_stmt_record(int32_t UNIT, StmtRecord& R, std::string_view ROUTINE, std::string& ERRMES) {
  ReadingUnit reading(UNIT);
  R.b.clear();
  R.at = 0;
  int64_t len = 0;
  int st = host::begin_read_record(UNIT, len);
  if (st == 0) {
    if (len >= 0) {
      R.b.resize(static_cast<size_t>(len));
      st = len > 0 ? host::read_record_data(UNIT, R.b.data(), R.b.size()) : 0;
    } else {
      // Escaped records do not tell their length: read byte by byte.
      unsigned char c = 0;
      while ((st = host::read_record_data(UNIT, &c, 1)) == 0) R.b.push_back(c);
      // With an unknown length, running out of record is the normal end of the loop and not a
      // failure.
      if (st == host::kIoRecordTooShort) st = 0;
    }
    // The record is closed even after a failed data read, and the first failure is the one
    // reported.
    int st2 = host::end_read_record(UNIT);
    if (st == 0) st = st2;
  }
  if (st != 0) return report_read(UNIT, st, ROUTINE, ERRMES);
  return true;
}

// A record that is too short has already been consumed when it is reported; the unit is not
// stepped back.
bool read_stmt_record(int32_t UNIT, StmtRecord& R, size_t NEED, std::string_view ROUTINE, std::string& ERRMES) {
  ReadingUnit reading(UNIT);
  if (!read_stmt_record(UNIT, R, ROUTINE, ERRMES)) return false;
  if (R.b.size() < NEED) return report_read(UNIT, host::kIoRecordTooShort, ROUTINE, ERRMES);
  return true;
}

bool step_back(int32_t UNIT, int32_t N, std::string_view ROUTINE, std::string& ERRMES) {
  ReadingUnit reading(UNIT);
  WQBSP(UNIT, N, ERRMES);
  if (is_error(ERRMES)) {
    PERET(ROUTINE);
    return false;
  }
  return true;
}

bool read_marker(int32_t UNIT, std::string_view CODE, std::string_view FAILTEXT, std::string_view ROUTINE,
                 std::string& ERRMES) {
  ReadingUnit reading(UNIT);
  StmtRecord r;
  // Six bytes cover the 4-character key and the 2-character code at offset 4. The marker stays
  // consumed, so a caller that peeks must count it when stepping back.
  if (!read_stmt_record(UNIT, r, 6, ROUTINE, ERRMES)) return false;
  if (r.text_at(4, 2) != CODE) {
    // Not the record the statements before it announce: the file is damaged.
    damaged_unit_file(UNIT, "a record of it is not the one its earlier records announce");
    ERRMES = std::string(FAILTEXT);
    PERETM(ROUTINE, ERRMES);
    return false;
  }
  return true;
}

void KLGTRC(int32_t UNIT, int32_t IREC, std::string& TEXT, std::string& ERRMES) {
  ReadingUnit reading(UNIT);
  // The caller sizes TEXT beforehand, since its length decides how many bytes are read.
  int st = host::read_direct(UNIT, IREC, TEXT.data(), TEXT.size());
  if (st == 0) return;
  std::string e;
  // The extra message reports into a string of its own, leaving ERRMES to the failure report that
  // follows.
  WQTO2(R"(\n [Attempting to read record number %i of direct %t.])", R"(\x)", "access file", " ", IREC, 0, e);
  read_failed(UNIT, st, ERRMES);
  PERETM("KLGTRC", ERRMES);
}

void KLPTRC(int32_t UNIT, int32_t IREC, const std::string& TEXT, std::string& ERRMES) {
  int st = host::write_direct(UNIT, IREC, TEXT.data(), TEXT.size());
  if (st == 0) return;
  std::string e;
  WQTO2(R"(\n [Attempting to write record number %i of direct %t.])", R"(\x)", "access file", " ", IREC, 0, e);
  WQWERR(UNIT, st, ERRMES);
  PERETM("KLPTRC", ERRMES);
}

void KMRFE(int32_t AXSUN, int32_t& EL2UN, std::string& ERRMES) {
  const char* N = "KMRFE";
  Rxinc5& m = RXINC5;
  WQUNIT("new", EL2UN, ERRMES);
  if (is_error(ERRMES)) return PERET(N);
  std::string name;
  WQTMPN(".el2", name, ERRMES);
  if (is_error(ERRMES)) return PERET(N);
  int32_t opened = 0;
  OPDIR(EL2UN, name, "new", "unformatted", 12, 0, 0, opened, ERRMES);
  if (is_error(ERRMES)) return PERET(N);
  if (opened == 0) {
    // The work file is named (the name that failed, its temporary's where
    // that was the one): the Auxiliary Statement file, read next, is not at
    // fault.
    const std::string failed = open_failure_name();
    WQTO1("\\n \\%\\% Unable to create the work file \\b'%t'\\b.",
          failed.empty() ? host::resolved_name(std::string(trim_right(name))) : failed, 0, ERRMES);
    if (!is_error(ERRMES)) ERRMES = "E-EL2UN not open";
    return PERETM(N, ERRMES);
  }
  ReadingUnit reading(AXSUN);
  POSFIL(AXSUN, "BFE ", ERRMES);
  if (is_error(ERRMES)) return PERET(N);
  int64_t nstel = 0;
  KMRUN.NSTEL = 0;
  // Places are 1-based and consecutive: sets marked 'f' with sizes 3 and 2, with an unmarked one
  // between them, get ELAD 1, 0 and 4, and NSTEL ends at 5. Unmarked sets consume no records.
  for (int32_t k = 1; k <= m.NUMST; ++k) {
    if (m.STELST(k) != 'f') {
      m.ELAD(k) = 0;
      continue;
    }
    // The total is kept in 64 bits so that it can be compared with the int32 limit before it is
    // narrowed.
    if (nstel + m.SZUB(k) > INT32_MAX) {
      aux_count_error("Auxiliary Table", "SZUB", nstel + m.SZUB(k), INT32_MAX, ERRMES);
      return PERETM(N, ERRMES);
    }
    m.ELAD(k) = static_cast<int32_t>(nstel + 1);
    nstel += m.SZUB(k);
    KMRUN.NSTEL = static_cast<int32_t>(nstel);
    for (int32_t j = 1; j <= m.SZUB(k); ++j) {
      StmtRecord r;
      // 16 bytes are the 4-character key and a 12-character name, the record length the work file
      // was opened with. The reader prints its own trace line, hence the plain return.
      if (!read_stmt_record(AXSUN, r, 16, N, ERRMES)) return;
      KLPTRC(EL2UN, m.ELAD(k) + j - 1, r.text_at(4, 12), ERRMES);
      if (is_error(ERRMES)) return PERET(N);
    }
  }
}

void KMTEM(int32_t EL2UN, std::string& ERRMES) {
  const char* N = "KMTEM";
  ALLEL("p", KMRUN.NSTEL, ERRMES);
  if (is_error(ERRMES)) return PERET(N);
  for (int32_t r = 1; r <= KMRUN.NSTEL; ++r) {
    // The buffer must be 12 long before the call, matching the records KMRFE wrote.
    std::string t = blanks(12);
    KLGTRC(EL2UN, r, t, ERRMES);
    if (is_error(ERRMES)) return PERET(N);
    RXINC3.STEL(r) = t;
  }
  CLFILE(EL2UN, "delete", ERRMES);
  if (is_error(ERRMES)) return PERET(N);
  WQUNIT("end", EL2UN, ERRMES);
  if (is_error(ERRMES)) return PERET(N);
}

void KMRSSI(int32_t UNIT, int32_t STEPBK, int32_t& I1, char& C1, int32_t& I2, char& C2, std::string& ERRMES) {
  ReadingUnit reading(UNIT);
  const char* N = "KMRSSI";
  StmtRecord r;
  // 14 bytes are the key (4), two integers (4 each) and two letters (1 each).
  if (!read_stmt_record(UNIT, r, 14, N, ERRMES)) return;
  r.at = 4;
  I1 = r.i4();
  C1 = r.letter();
  I2 = r.i4();
  C2 = r.letter();
  if (STEPBK != 0) step_back(UNIT, 1, N, ERRMES);
}

void KMR3TI(int32_t UNIT, std::string& KIND, int32_t& CSNO, char& ACTION, int32_t& UPDMOD, char& CSTYPE,
            char& CSUPD, std::string& ERRMES) {
  ReadingUnit reading(UNIT);
  const char* N = "KMR3TI";
  StmtRecord r;
  if (!read_stmt_record(UNIT, r, 10, N, ERRMES)) return;
  KIND = r.text_at(4, 2);
  // Counts the records to step back over: two as a rule, three when a "wm" record stands between
  // the first and the statement itself.
  int32_t back = 2;
  if (KIND == "wm") {
    if (!read_stmt_record(UNIT, r, 4, N, ERRMES)) return;
    back = 3;
  }
  if (!read_stmt_record(UNIT, r, 13, N, ERRMES)) return;
  r.at = 4;
  ACTION = r.letter();
  CSNO = r.i4();
  int32_t narg = r.i4();
  // The count moves the cursor below, so it is checked before use.
  if (narg < 0 || narg > 7) {
    aux_range_error("Auxiliary Statement", "NARG", 1, narg, 0, 7, ERRMES);
    return PERETM(N, ERRMES);
  }
  // Arguments, file numbers, form, headers, long-name length.
  r.at += 4 * static_cast<size_t>(narg) + 4 + 4 + 1 + 4 + 4 + 4;
  CSTYPE = r.letter();
  r.at += 4 + 4 + 12;
  UPDMOD = r.i4();
  r.at += 1 + 3 + 1 + 4;
  CSUPD = r.letter();
  // One test covers all the fields above: with two arguments CSTYPE is at offset 42, UPDMOD at 63
  // and CSUPD at 76, so the record needs 77 bytes. On failure the outputs may already hold
  // fallback values and the unit is not stepped back.
  if (r.at > r.b.size()) {
    report_read(UNIT, host::kIoRecordTooShort, N, ERRMES);
    return;
  }
  step_back(UNIT, back, N, ERRMES);
}

void KMRSTI(std::string_view KIND, int32_t UNIT, int32_t& SETNO, int32_t& SZCN, int32_t& ISCN, int32_t& IECN,
            std::string& ERRMES) {
  ReadingUnit reading(UNIT);
  const char* N = "KMRSTI";
  bool km = KIND == "km";
  if (km && !read_marker(UNIT, "st", "E-Expected ST", N, ERRMES)) return;
  StmtRecord r;
  if (!read_stmt_record(UNIT, r, 74, N, ERRMES)) return;
  SETNO = r.i4_at(4);
  SZCN = r.i4_at(43);
  ISCN = r.i4_at(47);
  IECN = r.i4_at(51);
  // For "km" the marker was consumed as well, so two records are stepped over instead of one.
  step_back(UNIT, km ? 2 : 1, N, ERRMES);
}

}  // namespace novek
