#include "modeltables/stmtrecords.h"

#include "host/hostfile.h"
#include "modeltables/checks.h"
#include "modeltables/fields.h"
#include "modeltables/records.h"
#include "modeltables/tables.h"
#include "modules/stores.h"
#include "runctl/errors.h"
#include "runctl/messages.h"
#include "runctl/text.h"

namespace novek {

namespace {

const char* const N = "KMSCRS";
const char* const kFile = "Auxiliary Statement";

bool internal(const char* text, std::string& ERRMES) {
  ERRMES = text;
  WQPGER(0);
  PERETM(N, ERRMES);
  return false;
}

// A value read from a statement record must lie in lo..hi.
// TEXT, when given, replaces the error text of the range report.
bool in_range(const char* tag, int32_t entry, int64_t value, int64_t lo, int64_t hi, std::string& ERRMES,
              const char* text = nullptr) {
  if (value >= lo && value <= hi) return true;
  aux_range_error(kFile, tag, entry, value, lo, hi, ERRMES);
  if (text != nullptr) ERRMES = text;
  PERETM(N, ERRMES);
  return false;
}

// Every field of the record lay within it.
bool whole(int32_t unit, const StmtRecord& r, std::string& ERRMES) {
  if (r.at <= r.b.size()) return true;
  // Reported as the read error of a record too short for its fields.
  WQRERR(unit, host::kIoRecordTooShort, ERRMES);
  ERRMES = "E--READ ERROR";
  PERETM(N, ERRMES);
  return false;
}

bool read_main(int32_t unit, int32_t NUMFL, bool extra, DataStmt& S, std::string& ERRMES) {
  StmtRecord r;
  if (!read_stmt_record(unit, r, 13, N, ERRMES)) return false;
  r.at = 4;
  S.ACTP = r.letter();
  S.CSNO = r.i4();
  S.NARG = r.i4();
  if (!in_range("NARG", S.IGNO, S.NARG, 0, 7, ERRMES)) return false;
  S.ARGSET.fill(0);
  for (int32_t k = 0; k < S.NARG; ++k) S.ARGSET[static_cast<size_t>(k)] = r.i4();
  S.FLNO = r.i4();
  S.NWFLNO = r.i4();
  S.FLFORM = r.letter();
  S.HEADER = r.text(4);
  S.NWHEAD = r.text(4);
  S.LNLEN = r.i4();
  S.CSTP = r.letter();
  S.CSOW = r.i4();
  S.CSWKST = r.i4();
  S.CNAME = r.text(12);
  S.UPDMOD = r.i4();
  S.INITLT = r.letter();
  S.TXOO = r.text(3);
  S.TXSEP = r.letter();
  S.READNO = r.i4();
  S.CSUPD = r.letter();
  S.UCPOS = r.i4();
  S.DSTEXT = r.text(80);
  if (!whole(unit, r, ERRMES)) return false;
  // The letters of the record take the values the translator writes; any
  // other is damage of the file, refused before the statement is carried
  // out.
  const auto letter_ok = [&](StmtLetter field, char c) {
    if (statement_letter(field, c)) return true;
    const char* tag = letter_tag(field);
    const std::string_view known = field_letters(field);
    const std::string stmt = "statement " + std::to_string(S.IGNO) + " of it ";
    if (field == StmtLetter::TXSEP)
      damaged_unit_file(unit, stmt + "separates text values by '" + shown_text(std::string(1, c)) + "'");
    else if (known.empty())
      damaged_unit_file(unit, stmt + "holds the letter '" + shown_text(std::string(1, c)) + "' for " + tag);
    else
      damaged_unit_file(unit, stmt + "holds the letter '" + shown_text(std::string(1, c)) + "' for " + tag +
                                  ", none of '" + std::string(known) + "'");
    ERRMES = std::string("E-Unexpected ") + tag;
    PERETM(N, ERRMES);
    return false;
  };
  if (!letter_ok(StmtLetter::ACTP, S.ACTP) || !letter_ok(StmtLetter::CSTP, S.CSTP)) return false;
  if (!in_range("LNLEN", S.IGNO, S.LNLEN, 0, 70, ERRMES)) return false;
  if (!extra) {
    // The file form, the initial-data letter, the updated flag (whose every
    // printable letter has a meaning) and the separator of text values.
    if (!letter_ok(StmtLetter::FLFORM, S.FLFORM) || !letter_ok(StmtLetter::INITLT, S.INITLT) ||
        !letter_ok(StmtLetter::CSUPD, S.CSUPD) || !letter_ok(StmtLetter::TXSEP, S.TXSEP))
      return false;
    // Texts: names of the characters a name may hold, the text order one
    // of its three words, headers of a Header Array file's characters.
    const auto text_ok = [&](const char* tag, const std::string& text, bool ok) {
      if (ok) return true;
      damaged_unit_file(unit, "statement " + std::to_string(S.IGNO) + " of it holds '" +
                                  shown_text(trim_right(text)) + "' for " + tag + ", which is no such value");
      ERRMES = std::string("E-Unexpected ") + tag;
      PERETM(N, ERRMES);
      return false;
    };
    const bool header_file = S.FLFORM == 'h' && S.IGTYPE != "ds";
    // The text order is one of its three words where the values go through
    // text (a READ or WRITE of a text file or the terminal); elsewhere it is
    // not used, and any text stands.
    const bool text_order = S.IGTYPE != "ds" && S.FLFORM != 'h';
    if (!text_ok("TXOO", S.TXOO,
                 text_order ? S.TXOO == "row" || S.TXOO == "col" || S.TXOO == "sso" : typed_text(S.TXOO)) ||
        !text_ok("CNAME", S.CNAME, model_name(S.CNAME) || (S.CSTP == 'S' && trim_right(S.CNAME).empty())) ||
        !text_ok("HEADER", S.HEADER, header_file ? header_name(S.HEADER) : label_text(S.HEADER)) ||
        !text_ok("NWHEAD", S.NWHEAD, S.NWHEAD == "    " || header_name(S.NWHEAD)) ||
        !text_ok("DSTEXT", S.DSTEXT, label_text(S.DSTEXT)))
      return false;
    // The flags CSOW and UPDMOD say yes by any value but 0. A READ or a
    // WRITE names a logical file of the model (-1 the terminal), the
    // updated values of text data go to one of them or to the file after
    // them (0 stands for that one).
    if (!in_range("FLNO", S.IGNO, S.FLNO, -1, NUMFL, ERRMES)) return false;
    if (S.IGTYPE != "ds" && S.FLNO == 0 && !in_range("FLNO", S.IGNO, S.FLNO, 1, NUMFL, ERRMES)) return false;
    if (!in_range("NWFLNO", S.IGNO, S.NWFLNO, 0, NUMFL + 1, ERRMES, "E-Unexpected NWFLNO")) return false;
  }
  const bool coefficient = S.CSTP == 'r' || S.CSTP == 'i';
  if (!in_range("CSNO", S.IGNO, S.CSNO, coefficient ? 1 : -RXINC5.NUMST, coefficient ? kMMNCS : 0, ERRMES))
    return false;
  const Rxinc5& m = RXINC5;
  for (int32_t k = 0; k < S.NARG; ++k)
    if (!in_range("ARGSET", k + 1, S.ARGSET[static_cast<size_t>(k)], 1, m.NUMST, ERRMES)) return false;
  if (S.NWFLNO == 0) S.NWFLNO = NUMFL + 1;
  return true;
}

// The long name of a WRITE, LNLEN characters in a 70-character field.
bool read_long_name(int32_t unit, bool extra, DataStmt& S, std::string& ERRMES) {
  StmtRecord r;
  if (!read_stmt_record(unit, r, 4 + static_cast<size_t>(S.LNLEN), N, ERRMES)) return false;
  S.LONGNM = r.text_at(4, static_cast<size_t>(S.LNLEN));
  S.LONGNM.resize(70, ' ');
  if (!extra && !label_text(S.LONGNM)) {
    damaged_unit_file(unit, "the long name of statement " + std::to_string(S.IGNO) + " of it holds control characters");
    ERRMES = "E-Unexpected LONGNM";
    PERETM(N, ERRMES);
    return false;
  }
  S.LNBLNK = S.LONGNM.find_first_not_of(' ') == std::string::npos;
  std::string marker = " % Blank long name %";
  marker.resize(70, ' ');
  if (S.LONGNM == marker) {
    S.LONGNM.assign(70, ' ');
    S.LNBLNK = false;
  }
  return true;
}

// Fixed elements ("c") and subsets ("S") are described by a record after
// the statement's, which a statement without arguments has too (its
// integers after the arguments'). Where the record that follows is the
// first of another statement or part (a marker, or a part's tag), the
// statement has none, and would take that record for it: refused.
bool part_record_follows(int32_t unit, const DataStmt& S, std::string& ERRMES) {
  if (S.NARG > 0) return true;
  // The file may end after the statement.
  bool none = host::unit_bytes_left(unit) == 0;
  if (!none) {
    StmtRecord r;
    if (!read_stmt_record(unit, r, N, ERRMES) || !step_back(unit, 1, N, ERRMES)) return false;
    none = r.b.size() == 4 || ((r.b.size() == 6 || r.b.size() == 10) && r.text_at(0, 4) == "    ");
  }
  if (!none) return true;
  damaged_unit_file(unit, "statement " + std::to_string(S.IGNO) + " of it holds the letter '" + std::string(1, S.ACTP) +
                              "' for ACTP, which selects a part of the arguments of an array that has none, " +
                              "and no record of the part follows it");
  ERRMES = "E-Unexpected ACTP";
  PERETM(N, ERRMES);
  return false;
}

bool read_fixed(int32_t unit, DataStmt& S, std::string& ERRMES) {
  StmtRecord r;
  if (!read_stmt_record(unit, r, N, ERRMES)) return false;
  r.at = 4;
  PartDescriptor& p = S.part;
  for (int32_t k = 0; k < S.NARG; ++k) p.IEINT[static_cast<size_t>(k)] = r.i4();
  p.ZEROST = r.i4();
  if (!whole(unit, r, ERRMES)) return false;
  for (int32_t k = 0; k < S.NARG; ++k)
    if (!in_range("IEINT", k + 1, p.IEINT[static_cast<size_t>(k)], 0, INT32_MAX, ERRMES)) return false;
  return true;
}

bool read_subsets(int32_t unit, DataStmt& S, std::string& ERRMES) {
  StmtRecord r;
  if (!read_stmt_record(unit, r, N, ERRMES)) return false;
  r.at = 4;
  PartDescriptor& p = S.part;
  const size_t narg = static_cast<size_t>(S.NARG);
  for (size_t k = 0; k < narg; ++k) p.IEINT[k] = r.i4();
  for (size_t k = 0; k < narg; ++k) p.SSARG[k] = r.i4();
  for (size_t k = 0; k < narg; ++k) p.NSSMAP[k] = r.i4();
  p.NMPSK = r.i4();
  if (!whole(unit, r, ERRMES)) return false;
  if (p.NMPSK > kMXMPSK) return internal("E-MXMPSK too small", ERRMES);
  if (!in_range("NMPSK", S.IGNO, p.NMPSK, 0, kMXMPSK, ERRMES)) return false;
  for (int32_t j = 0; j < p.NMPSK; ++j) p.MPSK[static_cast<size_t>(j)] = r.i4();
  p.ZEROST = r.i4();
  if (!whole(unit, r, ERRMES)) return false;

  const Rxinc5& m = RXINC5;
  int64_t total = 0;
  for (size_t k = 0; k < narg; ++k) {
    if (p.IEINT[k] > 0 && p.NSSMAP[k] != 0) return internal("E-IEINT,NSSMAP error", ERRMES);
    const int32_t e = static_cast<int32_t>(k) + 1;
    if (!in_range("IEINT", e, p.IEINT[k], 0, INT32_MAX, ERRMES)) return false;
    // A fixed argument takes no set's elements.
    if (!in_range("SSARG", e, p.SSARG[k], p.IEINT[k] > 0 ? 0 : 1, m.NUMST, ERRMES)) return false;
    if (!in_range("NSSMAP", e, p.NSSMAP[k], -kMXMPSK, kMXMPSK, ERRMES)) return false;
    total += p.NSSMAP[k] < 0 ? -p.NSSMAP[k] : p.NSSMAP[k];
  }
  TSTEQI(static_cast<int32_t>(total), p.NMPSK, "E 1 123", ERRMES);
  if (is_error(ERRMES)) {
    PERETM(N, ERRMES);
    return false;
  }
  int32_t at = 0;
  for (size_t k = 0; k < narg; ++k) {
    if (p.IEINT[k] != 0) continue;
    const int32_t count = p.NSSMAP[k];
    if (count > 0) {
      for (int32_t j = at; j < at + count; ++j) {
        int32_t& entry = p.MPSK[static_cast<size_t>(j)];
        if (!in_range("MPSK", j + 1, entry, 1, m.NUMSS, ERRMES)) return false;
        entry = m.SSMPST(entry) - 1;
      }
    }
    at += count < 0 ? -count : count;
  }
  TSTEQI(at, p.NMPSK, "E 1 154", ERRMES);
  if (is_error(ERRMES)) {
    PERETM(N, ERRMES);
    return false;
  }
  return true;
}

}  // namespace

void KMSCRR(int32_t AXSUN, int32_t NUMFL, int32_t EXTRA, DataStmt& S, std::string& ERRMES) {
  ReadingUnit reading(AXSUN);
  StmtRecord r;
  if (!read_stmt_record(AXSUN, r, 10, N, ERRMES)) return;
  r.at = 4;
  S.IGTYPE = r.text(2);
  S.IGNO = r.i4();
  S.mapping = false;
  if (S.IGTYPE == "wm") {
    if (!read_stmt_record(AXSUN, r, 4, N, ERRMES)) return;
    r.at = 4;
    S.MAPTP = r.letter();
    r.i4();  // the coefficient number, taken from the main record
    S.MAPNM = r.text(12);
    S.MAPS1 = r.i4();
    S.MAPS2 = r.i4();
    if (!whole(AXSUN, r, ERRMES)) return;
    // "c" writes the names of the image elements, any other letter their
    // numbers; a byte that is no printable character is no letter.
    if (!flag_letter(S.MAPTP)) {
      damaged_unit_file(AXSUN, "statement " + std::to_string(S.IGNO) + " of it holds the letter '" +
                                   shown_text(std::string(1, S.MAPTP)) + "' for MAPTP, which is no letter");
      ERRMES = "E-Unexpected MAPTP";
      PERETM(N, ERRMES);
      return;
    }
    S.IGTYPE = "wr";
    S.mapping = true;
  }
  if (S.IGTYPE != "rd" && S.IGTYPE != "wr" && S.IGTYPE != "ds") {
    damaged_unit_file(AXSUN, "a statement record of it is of no known kind");
    ERRMES = "E-Unexpected IGTYPE";
    PERETM(N, ERRMES);
    return;
  }
  if (!read_main(AXSUN, NUMFL, EXTRA != 0, S, ERRMES)) return;
  if (S.mapping) {
    if (EXTRA == 0 && !model_name(S.MAPNM)) {
      damaged_unit_file(AXSUN, "statement " + std::to_string(S.IGNO) + " of it writes the mapping '" +
                                   shown_text(trim_right(S.MAPNM)) + "', which is no name");
      ERRMES = "E-Unexpected MAPNM";
      PERETM(N, ERRMES);
      return;
    }
    const int32_t nst = RXINC5.NUMST;
    if (!in_range("MAPS1", S.IGNO, S.MAPS1, 1, nst, ERRMES)) return;
    if (!in_range("MAPS2", S.IGNO, S.MAPS2, 1, nst, ERRMES)) return;
  }
  if (S.IGTYPE == "wr") {
    if (!read_long_name(AXSUN, EXTRA != 0, S, ERRMES)) return;
  }
  PartDescriptor& p = S.part;
  p = PartDescriptor{};
  switch (S.ACTP) {
    case 's':
    case 'c':
      for (int32_t k = 0; k < S.NARG; ++k) p.SSARG[static_cast<size_t>(k)] = S.ARGSET[static_cast<size_t>(k)];
      if (S.ACTP == 'c' && (EXTRA != 0 || part_record_follows(AXSUN, S, ERRMES))) read_fixed(AXSUN, S, ERRMES);
      return;
    case 'S':
      if (EXTRA != 0 || part_record_follows(AXSUN, S, ERRMES)) read_subsets(AXSUN, S, ERRMES);
      return;
    default:
      damaged_unit_file(AXSUN, "a statement record of it is of no known kind");
      ERRMES = "E-Unexpected ACTP";
      PERETM(N, ERRMES);
      return;
  }
}

}  // namespace novek
