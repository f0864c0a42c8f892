/*
 * Writes and reads back two kinds of small records: which program made a file and when, and a
 * 40-character stamp kept under a header. Writers and readers share only the file and its
 * position, so they must agree on form: WRCREF and RCREPW on the key CREI or the headers XXCR and
 * XXCD, WRTMDT and RDTMDT on one string array or two text lines. Header Array forms go through
 * PUTCV and GETCVC; the others use records or lines directly. Errors travel in ERRMES, which is
 * tested after each step that can set it.
 */
#include "files/headerarray/creation.h"

#include "files/headerarray/haarrays.h"
#include "files/filefault.h"
#include "files/headerarray/hafile.h"
#include "files/headerarray/hasupport.h"
#include "host/hostfile.h"

namespace novek {

using namespace ha;

namespace {

// A print file can be written but not read back, as RCREPW refuses it. Any other word gives
// unknown, which both routines turn into an error.
enum class Kind { header, formatted, unformatted, print, unknown };

// Lowers ASCII letters only and compares whole words: "Header" gives Kind::header, but "print "
// with a trailing blank gives unknown.
Kind kind_of(const std::string& type) {
  std::string t = type;
  for (char& c : t)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  if (t == "header") return Kind::header;
  if (t == "formatted") return Kind::formatted;
  if (t == "unformatted") return Kind::unformatted;
  if (t == "print") return Kind::print;
  return Kind::unknown;
}

// Text fields are exactly 70 characters: a longer one loses its tail, and "abc" gets 67 blanks.
// The record lengths 214 and 144 below count on this.
std::string text70(const std::string& s) {
  std::string t = s.substr(0, 70);
  t.resize(70, ' ');
  return t;
}

// Reports the failure itself, so a caller that gets false has only to return.
bool line_out(const char* N, int32_t unit, const std::string& line, std::string& ERRMES) {
  int ios = host::write_line(unit, line);
  if (ios != 0) {
    write_failure(N, unit, ios, ERRMES);
    return false;
  }
  return true;
}

}  // namespace

void WRCREF(int32_t unit, const std::string& progid, const std::string& type, std::string& ERRMES) {
  const char* N = "WRCREF";
  Kind k = kind_of(type);
  if (k == Kind::unknown) return raise(N, "E-UNEXPECTED FILE TYPE", ERRMES);
  std::string t1 = text70(progid);
  std::string t2(70, ' ');
  RELINF(t2, ERRMES);
  if (err(ERRMES)) return PERET(N);
  t2 = text70(t2);
  std::string t3(70, ' ');
  WQTDC(t3, ERRMES);
  if (err(ERRMES)) return PERET(N);
  t3 = text70(t3);
  switch (k) {
    case Kind::header: {
      std::vector<std::string> two = {t1, t2}, one = {t3};
      PUTCV(unit, "XXCR", two, 2, 1, 2, 70, "CREATION INFORMATION", ERRMES);
      if (err(ERRMES)) return PERET(N);
      PUTCV(unit, "XXCD", one, 1, 1, 1, 70, "CREATION INFORMATION", ERRMES);
      if (err(ERRMES)) return PERET(N);
      return;
    }
    case Kind::unformatted: {
      RecBuf r1(4);
      r1.text("CREI");
      int32_t ios = write_record(unit, r1.bytes(), false);
      if (ios == 0) {
        // Four blanks and three fields of 70 make 4 + 3 * 70 = 214 bytes, the length RCREPW asks
        // for first.
        RecBuf r2(214);
        r2.text("    ");
        r2.text(t1);
        r2.text(t2);
        r2.text(t3);
        ios = write_record(unit, r2.bytes(), false);
      }
      if (ios != 0) return write_failure(N, unit, ios, ERRMES);
      return;
    }
    case Kind::formatted:
      // The text form carries no date, so t3 is not written here. The chain stops at the first
      // line that fails.
      if (!line_out(N, unit, "CREI", ERRMES) || !line_out(N, unit, t1, ERRMES) || !line_out(N, unit, t2, ERRMES))
        return;
      return;
    case Kind::print:
      WQTOG('f', unit, R"(\n ! This file was created %t by the program)",
            R"(\n !  %t\n ! which accesses some of the routines in)",
            R"( the Vantrel software release\n !  %t\n)", t3, t1, t2, 0, 0, 0.0f, 0.0f, ERRMES);
      if (err(ERRMES)) return PERET(N);
      return;
    case Kind::unknown:
      return;
  }
}

void RCREPW(int32_t unit, const std::string& type, int32_t report, int32_t outunit, std::string& ERRMES) {
  ReadingUnit reading(unit);
  const char* N = "RCREPW";
  Kind k = kind_of(type);
  if (k == Kind::print) return raise_internal(N, "E-Print file creation read error", ERRMES);
  if (k == Kind::unknown) return raise(N, "E-UNEXPECTED FILE TYPE", ERRMES);
  WQREW(unit, ERRMES);
  if (err(ERRMES)) return PERET(N);
  // Stays false until program and release are both in hand. t3 remains blank for forms without a
  // date, and the report then shows blanks in its place.
  bool have = false;
  std::string t1(70, ' '), t2(70, ' '), t3(70, ' ');
  auto failure = [&](int32_t ios) {
    WQTOG('t', 0, R"(\n **ERROR reading Creation Information from this file.)", "    (FILE TYPE IS '%t'.)",
          " (IOSTAT value is %i.)", type, " ", " ", ios, 0, 0.0f, 0.0f, ERRMES);
    if (err(ERRMES)) return PERET(N);
    name_unit_file(unit, ios);
    raise(N, "E--ERROR READING CREATION INFORMATION", ERRMES);
  };
  // On false ERRMES is already set, and the caller just returns.
  auto rewind = [&]() {
    WQREW(unit, ERRMES);
    if (err(ERRMES)) PERET(N);
    return !err(ERRMES);
  };
  if (k == Kind::header) {
    if (report == 0) return;
    std::string dtype, ln;
    int32_t d1 = 0, d2 = 0, found = 0;
    // A missing XXCR is no error, only found 0. XXCD is looked for only when XXCR was there, and
    // may be missing too.
    FNDARR(unit, "XXCR", dtype, d1, d2, ln, found, ERRMES);
    if (err(ERRMES)) return PERET(N);
    if (found != 0) {
      std::vector<std::string> two(2, std::string(70, ' '));
      GETCVC(unit, "XXCR", two, 2, 1, 2, 70, ln, ERRMES);
      if (err(ERRMES)) return PERET(N);
      t1 = two[0];
      t2 = two[1];
      have = true;
      FNDARR(unit, "XXCD", dtype, d1, d2, ln, found, ERRMES);
      if (err(ERRMES)) return PERET(N);
      if (found != 0) {
        std::vector<std::string> one(1, std::string(70, ' '));
        GETCVC(unit, "XXCD", one, 1, 1, 1, 70, ln, ERRMES);
        if (err(ERRMES)) return PERET(N);
        t3 = one[0];
      }
    }
    if (!rewind()) return;
  } else if (k == Kind::unformatted) {
    Bytes rec;
    int32_t ios = read_record(unit, rec, 4);
    // Built by length, since the record need not end in a zero byte and may be shorter than 4
    // bytes.
    std::string first(reinterpret_cast<const char*>(rec.data()), rec.size());
    if (ios == 0 && first == "CREI") {
      ios = read_record(unit, rec, 214);
      // A negative status is reported at once. A positive one, or a record under 214 bytes, leads
      // to a second try with the shorter form.
      if (ios < 0) return failure(ios);
      bool older = ios == 0 && rec.size() < 214;
      if (ios > 0 || older) {
        // An older file whose second record has no date.
        if (!rewind()) return;
        ios = read_record(unit, rec, 4);
        if (ios != 0) {
          if (!rewind()) return;
        } else {
          first.assign(reinterpret_cast<const char*>(rec.data()), rec.size());
          if (first != "CREI")
            return raise_damaged(N, unit, "its creation information does not begin with the key 'CREI'", "E-Expected CREI", ERRMES);
          ios = read_record(unit, rec, 144);
          // The shorter form is 4 + 2 * 70 = 144 bytes. A record with fewer can come back with
          // status 0, so the shortfall is turned into kShort to be reported like other failures.
          if (ios == 0 && rec.size() < 144) ios = kShort;
          if (ios != 0) return failure(ios);
          RecView v(rec);
          std::string pre = v.text(4);
          t1 = v.text(70);
          t2 = v.text(70);
          TSTEQC(pre, "    ", "E 3 210", ERRMES);
          if (err(ERRMES)) return PERETM(N, ERRMES);
          have = true;
        }
      } else {
        RecView v(rec);
        std::string pre = v.text(4);
        t1 = v.text(70);
        t2 = v.text(70);
        t3 = v.text(70);
        TSTEQC(pre, "    ", "E 3 210", ERRMES);
        if (err(ERRMES)) return PERETM(N, ERRMES);
        have = true;
      }
    } else {
      if (!rewind()) return;
    }
  } else {
    std::string line;
    int ios = host::read_line(unit, line);
    // Only the first four characters count, so a longer line starting with CREI is accepted. A
    // failure of this first read, end of file included, counts as no creation information.
    if (ios == 0 && text70(line).substr(0, 4) == "CREI") {
      ios = host::read_line(unit, line);
      if (ios != 0) return failure(ios);
      t1 = text70(line);
      ios = host::read_line(unit, line);
      if (ios != 0) return failure(ios);
      t2 = text70(line);
      have = true;
    } else {
      if (!rewind()) return;
    }
  }
  // The text and binary forms are read even without a report, since that is what moves the unit
  // past the information.
  if (report == 0) return;
  if (!have) {
    WQTOG('u', outunit, R"(\n !  (There is no CREATION information on this file.)\n)", R"(\x)", R"(\x)", " ", " ", " ",
          0, 0, 0.0f, 0.0f, ERRMES);
  } else {
    WQTOG('u', outunit, R"(\n !  This file was created %t by the program\n !    %t)",
          R"(\n !  which accesses some of the routines in the )", R"(Vantrel software release\n !    %t\n)", t3, t1,
          t2, 0, 0, 0.0f, 0.0f, ERRMES);
  }
  if (err(ERRMES)) return PERET(N);
}

void WRTMDT(int32_t unit, const std::string& filtyp, const std::string& tmdate, const std::string& header,
            const std::string& longname, std::string& ERRMES) {
  const char* N = "WRTMDT";
  if (tmdate.size() != 40) return raise_internal(N, "E-Unexpected TMDATE length", ERRMES);
  if (filtyp == "unformatted") {
    std::vector<std::string> one = {tmdate};
    PUTCV(unit, header, one, 1, 1, 1, 40, longname, ERRMES);
    if (err(ERRMES)) return PERET(N);
    return;
  }
  if (filtyp == "formatted") {
    if (!line_out(N, unit, header, ERRMES)) return;
    line_out(N, unit, tmdate, ERRMES);
    return;
  }
  raise_internal(N, "E-Unexpected FILTYP", ERRMES);
}

void RDTMDT(int32_t unit, const std::string& filtyp, const std::string& header, int32_t& found,
            std::string& tmdate, std::string& longname, std::string& ERRMES) {
  ReadingUnit reading(unit);
  const char* N = "RDTMDT";
  found = 0;
  // The length has to be noted before tmdate is overwritten and padded, after which it is 40 in
  // any case.
  bool forty = tmdate.size() == 40;
  tmdate = "??";
  tmdate.resize(40, ' ');
  longname = "?";
  if (!forty) return raise_internal(N, "E-Unexpected TMDATE length", ERRMES);
  if (filtyp == "unformatted") {
    // The header in any letter case, as the array readers find it.
    std::string got;
    PSFIL2(unit, header, 1, 0, found, got, ERRMES);
    if (err(ERRMES)) return PERET(N);
    if (found == 0) return;
    // Back to the header record, so that the reader finds it at once.
    WQBSP(unit, 1, ERRMES);
    if (err(ERRMES)) return PERET(N);
    std::vector<std::string> one(1, std::string(40, ' '));
    std::string ln(70, ' ');
    GETCVC(unit, header, one, 1, 1, 1, 40, ln, ERRMES);
    if (err(ERRMES)) return PERET(N);
    tmdate = one[0];
    longname = ln;
    return;
  }
  if (filtyp == "formatted") {
    WQREW(unit, ERRMES);
    if (err(ERRMES)) return PERET(N);
    // Trailing blanks are dropped here and from each line, so "ABCD  " matches "ABCD". Letter case
    // must agree, unlike in the search of a Header Array file.
    std::string h = header;
    while (!h.empty() && h.back() == ' ') h.pop_back();
    if (header.size() >= 80) return raise_internal(N, "E-TEMPLN too short", ERRMES);
    std::string line;
    for (;;) {
      int ios = host::read_line(unit, line);
      // A negative status ends the search as not found: found stays 0, without an error.
      if (ios < 0) return;
      if (ios > 0) {
        read_failed(unit, ios, ERRMES);
        return PERETM(N, ERRMES);
      }
      std::string l = line.substr(0, 80);
      while (!l.empty() && l.back() == ' ') l.pop_back();
      if (l == h) break;
    }
    // From here found is 1 even when the stamp line cannot be read, so a caller has to look at
    // ERRMES as well.
    found = 1;
    int ios = host::read_line(unit, line);
    if (ios != 0) {
      read_failed(unit, ios, ERRMES);
      return PERETM(N, ERRMES);
    }
    tmdate = line.substr(0, 40);
    tmdate.resize(40, ' ');
    return;
  }
  raise_internal(N, "E-Unexpected FILTYP", ERRMES);
}

}  // namespace novek
