// Naming and opening of the Auxiliary files and the head of the Auxiliary
// Statement file.
#include "cmdfile/auxfiles.h"

#include <array>
#include <cstring>
#include <vector>

#include "cmdfile/access.h"
#include "files/headerarray/hafile.h"
#include "files/openers.h"
#include "files/openseq.h"
#include "files/units.h"
#include "host/hostfile.h"
#include "runctl/runctl.h"

namespace novek {

namespace {

// Opens the Auxiliary Statement and Table files as a pair told apart by their suffixes, then reads
// the head of the Statement file. KMOAXF gets the names from the Command file, from the caller's
// presets or from the user's answer, and keeps the two units in g_aux_units only once both files
// are open. KMRAXS takes the Statement file's unit and must accept its version before it reads the
// groups, which it fills in file order through read_values. Failures set ERRMES and end the
// routine at once.
bool open_aux(int32_t unit, const std::string& name, const std::string& suffix, std::string& used, int32_t& opened,
              std::string& ERRMES) {
  int32_t reclout = 0, nlf = 0;
  used = blanks(256);
  OPSFL(unit, 1, std::string(trim_right(name)), "old", "unformatted", 1, suffix, 0, " ", 0, reclout, used, nlf, 0,
        opened, ERRMES);
  return !is_error(ERRMES);
}

// The units of the Auxiliary files opened last.
std::array<int32_t, 2> g_aux_units{0, 0};

// One record of the head: 4 characters (not checked) and the values.
bool read_values(int32_t unit, int32_t* values, std::size_t count, std::string* text, std::string& ERRMES) {
  char lead[4];
  int st = 0;
  if (text != nullptr) {
    std::vector<char> buf(text->size());
    // The bytes go into a buffer first, so the text keeps its old content when the read fails. The
    // size of the text sets how many characters are asked for.
    st = host::read_record(unit, {host::InBytes{lead, 4}, host::InBytes{buf.data(), buf.size()}});
    if (st == host::kIoOk) text->assign(buf.begin(), buf.end());
  } else {
    st = host::read_record(unit, {host::InBytes{lead, 4}, host::InBytes{values, count * sizeof(int32_t)}});
  }
  if (st == host::kIoOk) return true;
  // A damaged record with no bytes left after it is taken as a file cut off in its last record, so
  // it is reported as an end of file rather than with its own status.
  if (st == host::kIoEndOfFile || (st == host::kIoDamagedRecord && host::unit_bytes_left(unit) == 0)) {
    WQTO2("\\n  **STOP since end of file reached during", "\\n    a read statement from unit number %i.", " ", " ",
          unit, 0, ERRMES);
    if (!is_error(ERRMES)) name_unit_file(unit, host::kIoEndOfFile);
    if (!is_error(ERRMES)) ERRMES = "E--END OF FILE DURING READ";
  } else {
    WQTO2("\\n  **STOP since error during read from unit number %i.", "\\n     (IOSTAT value is %i.)", " ", " ", unit,
          st, ERRMES);
    if (!is_error(ERRMES)) name_unit_file(unit, st);
    if (!is_error(ERRMES)) ERRMES = "E--READ ERROR";
  }
  PERETM("KMRAXS", ERRMES);
  return false;
}

template <std::size_t N>
bool read_group(int32_t unit, std::array<int32_t, N>& values, std::string& ERRMES) {
  return read_values(unit, values.data(), N, nullptr, ERRMES);
}

}  // namespace

void KMOAXF(const std::string& KIND, std::string& AXSNAM, std::string& AXTNAM, int32_t& AXSUN, int32_t& AXTUN,
            int32_t& AXSOPN, int32_t& AXTOPN, int32_t CMFSW, int32_t /*UNUSED*/, Wqcm& CM, std::string& ERRMES) {
  static const char* kName = "KMOAXF";
  AXSOPN = 0;
  AXTOPN = 0;
  WQUNIT("new", AXSUN, ERRMES);
  if (!is_error(ERRMES)) WQUNIT("new", AXTUN, ERRMES);
  if (is_error(ERRMES)) return PERET(kName);
  const bool km = KIND == "km";
  std::string sufs = blanks(20), suft = blanks(20);
  int32_t len = 0;
  WQSUF(km ? "axs" : "rxs", sufs, len, ERRMES);
  if (!is_error(ERRMES)) WQSUF(km ? "axt" : "rxt", suft, len, ERRMES);
  if (is_error(ERRMES)) return PERET(kName);
  sufs = std::string(trim_right(sufs));
  suft = std::string(trim_right(suft));
  // WQSECI(0) holds only while names are taken and files opened. Each return below runs done()
  // first, so WQSECI(1) is set on the failing paths too; a new return needs the same call.
  WQSECI(0);
  auto done = [&]() { WQSECI(1); };
  if (CMFSW != 0) {
    std::string value = blanks(128);
    int32_t found = 0, ival = 0;
    float rval = 0.0f;
    CMPSC("Auxiliary files =", 'c', 4, found, value, ival, rval, CM, ERRMES);
    if (!is_error(ERRMES) && found != 0) WQOMQ(value, ERRMES);
    if (is_error(ERRMES)) {
      done();
      return PERET(kName);
    }
    // One value serves both files, which then differ by suffix alone. Without the statement, "km"
    // goes on with the caller's preset names, while any other KIND fails.
    if (found != 0) {
      AXSNAM = fixed(value, 128);
      AXTNAM = fixed(value, 128);
    } else if (!km) {
      WQTO("\\n \\%\\% Auxiliary file names not specified\\n", ERRMES);
      done();
      if (!is_error(ERRMES)) ERRMES = "E-Auxiliary file names not specified";
      return PERETM(kName, ERRMES);
    }
  } else if (!km) {
    WQTO2("\\n Runvex STATEMENT FILE\\n%s", "\\x", " ---------------------", " ", 0, 0, ERRMES);
    std::string used = blanks(256);
    int32_t reclout = 0, nlf = 0;
    if (!is_error(ERRMES))
      OPSFL(AXSUN, 0, " ", "old", "unformatted", 1, sufs, 0, " ", 0, reclout, used, nlf, 0, AXSOPN, ERRMES);
    if (is_error(ERRMES)) {
      done();
      return PERET(kName);
    }
    if (AXSOPN == 0) {
      done();
      ERRMES = "E-Runvex Statement file not opened";
      return PERETM(kName, ERRMES);
    }
    const std::string full(trim_right(used));
    if (full.size() <= sufs.size()) {
      done();
      ERRMES = "E-Auxiliary file name problem";
      return PERETM(kName, ERRMES);
    }
    // The Table file is found from the name of the Statement file: "model.rxs" less the 4
    // characters of ".rxs" gives "model", to which the Table suffix is added. The test above makes
    // sure that at least one character is left.
    AXTNAM = fixed(full.substr(0, full.size() - sufs.size()), 128);
    std::string used2;
    if (!open_aux(AXTUN, AXTNAM, suft, used2, AXTOPN, ERRMES)) {
      done();
      return PERET(kName);
    }
    done();
    if (AXTOPN == 0) {
      ERRMES = "E-Runvex Table file not opened";
      return PERETM(kName, ERRMES);
    }
    // Reached only with both files open, so after a failure aux_statement_unit and aux_table_unit
    // still give the pair opened before.
    g_aux_units = {AXSUN, AXTUN};
    return;
  }
  std::string used;
  if (!open_aux(AXSUN, AXSNAM, sufs, used, AXSOPN, ERRMES)) {
    done();
    return PERET(kName);
  }
  // open_aux reports only errors in ERRMES; a file that was merely not opened shows up in the
  // flag, so the flag needs its own test.
  if (AXSOPN == 0) {
    WQTO("\\n Unable to open Auxiliary Statement file.", ERRMES);
    if (!is_error(ERRMES)) say_not_opened(used, ERRMES);
    done();
    if (!is_error(ERRMES)) ERRMES = "E-Unable to open Auxiliary Statement file";
    return PERETM(kName, ERRMES);
  }
  if (!open_aux(AXTUN, AXTNAM, suft, used, AXTOPN, ERRMES)) {
    done();
    return PERET(kName);
  }
  if (AXTOPN == 0) {
    WQTO("\\n Unable to open Auxiliary Table file.", ERRMES);
    if (!is_error(ERRMES)) say_not_opened(used, ERRMES);
    done();
    if (!is_error(ERRMES)) ERRMES = "E-Unable to open Auxiliary Table file";
    return PERETM(kName, ERRMES);
  }
  done();
  g_aux_units = {AXSUN, AXTUN};
}

int32_t aux_statement_unit() { return g_aux_units[0]; }
int32_t aux_table_unit() { return g_aux_units[1]; }

// How far beyond this program's version a version record may go and still
// be taken for one a later translator wrote.
constexpr int32_t kVersionsAhead = 100;

void KMRAXS(int32_t AXSUN, int32_t VERSION, AuxStatementHead& H, std::string& ERRMES) {
  ReadingUnit reading(AXSUN);
  static const char* kName = "KMRAXS";
  int32_t found = 0;
  PSFILS(AXSUN, "XSVN", found, ERRMES);
  if (is_error(ERRMES)) return PERET(kName);
  bool fits = false;
  if (found != 0) {
    if (!read_values(AXSUN, &H.version, 1, nullptr, ERRMES)) return;
    fits = H.version == VERSION;
  }
  // Only a file with a version record was written by another version of
  // the translator: without it, or with a version far from any translator's
  // (a damaged record), the file is damaged or is no Auxiliary Statement
  // file at all, and writing it again would not help.
  if (!fits && (found == 0 || H.version < 1 || H.version > VERSION + kVersionsAhead)) {
    // With VERSION 30, a version record of 1 to 130 other than 30 goes on to the message about
    // rerunning; 0, 131 or no record at all ends here. The rewind comes before the bytes are
    // counted, so that zero means an empty file and not a search that ran to its end.
    WQREW(AXSUN, ERRMES);
    if (is_error(ERRMES)) return PERET(kName);
    const bool empty = found == 0 && host::unit_bytes_left(AXSUN) == 0;
    damaged_unit_file(AXSUN, empty ? "it is empty, not an Auxiliary Statement file"
                             : found == 0
                                 ? "it has no version record (marker 'XSVN') of an Auxiliary Statement file"
                                 : "its version record holds " + std::to_string(H.version) +
                                       ", a version no translator wrote");
    ERRMES = "E-Damaged Auxiliary Statement file";
    return PERETM(kName, ERRMES);
  }
  if (!fits) {
    WQTO2("\\n \\%\\% This AXS/RXS file must have been written by %s.", "\\n   It is not compatible with the program you are %s.",
          "an old version of KELVO", "running", 0, 0, ERRMES);
    if (!is_error(ERRMES)) name_unit_file(AXSUN, 0);
    if (!is_error(ERRMES)) WQTO("\\n You need to rerun the current version of KELVO first.", ERRMES);
    if (!is_error(ERRMES)) ERRMES = "E-Incompatible Auxiliary files";
    return PERETM(kName, ERRMES);
  }
  // The markers are looked for in the order BENF, RXEN, BPNF, and the records after each are read
  // one after another. A group added or moved here must match the layout of the file.
  POSFIL(AXSUN, "BENF", ERRMES);
  if (is_error(ERRMES)) return PERET(kName);
  if (!read_group(AXSUN, H.B1, ERRMES) || !read_group(AXSUN, H.B2, ERRMES) || !read_group(AXSUN, H.B3, ERRMES))
    return;
  POSFIL(AXSUN, "RXEN", ERRMES);
  if (is_error(ERRMES)) return PERET(kName);
  if (!read_group(AXSUN, H.E1, ERRMES)) return;
  POSFIL(AXSUN, "BPNF", ERRMES);
  if (is_error(ERRMES)) return PERET(kName);
  if (!read_group(AXSUN, H.F1, ERRMES) || !read_group(AXSUN, H.F2, ERRMES) || !read_group(AXSUN, H.F3, ERRMES))
    return;
  // read_values takes the length to read from the string itself, so both strings need their full
  // size before the call.
  H.F4 = blanks(80);
  H.F5 = blanks(40);
  if (!read_values(AXSUN, nullptr, 0, &H.F4, ERRMES) || !read_values(AXSUN, nullptr, 0, &H.F5, ERRMES)) return;
  // These copies are made only after every group has been read; on an earlier return they keep the
  // values they had. The count g(13) starts both assertions_read and assertion_actions.
  H.display_statements_read = H.g(9);
  H.NUMWR_read = H.g(8);
  H.NUMTR_read = H.g(14);
  H.NUMIG_read = H.B3[0];
  H.assertions_read = H.g(13);
  H.assertion_actions = H.g(13);
  H.files_read = H.g(4);
  H.display_capability_read = H.f(1);
  H.write_capability_read = H.f(8);
  H.assertion_capability_read = H.f(16);
}

}  // namespace novek
