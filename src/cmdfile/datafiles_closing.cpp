// Closing of data files between phases and on the error path.
#include "cmdfile/datafiles.h"
#include "cmdfile/datafiles_shared.h"

#include <map>
#include <set>
#include <utility>

#include "cmdfile/modelservices.h"
#include "files/openers.h"
#include "files/openseq.h"
#include "host/hostfile.h"
#include "host/staging.h"
#include "files/headerarray/creation.h"
#include "files/units.h"
#include "runctl/logfiles.h"
#include "runctl/runcontrol.h"
#include "textdata/textdata.h"

namespace novek {

std::map<std::pair<int32_t, int32_t>, int64_t>& dfiles::text_positions() {
  static std::map<std::pair<int32_t, int32_t>, int64_t> positions;
  return positions;
}

std::set<int32_t>& dfiles::new_files_in_writing() {
  static std::set<int32_t> files;
  return files;
}

std::vector<std::string>& dfiles::made_final_updates() {
  static std::vector<std::string> made;
  return made;
}

using namespace dfiles;

namespace {

// Rewinds the file on UNIT and cuts it just before the first record whose
// first 4 characters are HEADER (letter case ignored), records beginning
// with 4 blanks being skipped.
void cut_before(int32_t UNIT, const std::string& HEADER, std::string& ERRMES) {
  WQREW(UNIT, ERRMES);
  if (is_error(ERRMES)) return PERET("KMCDF");
  for (;;) {
    char key[4] = {' ', ' ', ' ', ' '};
    int64_t length = 0;
    int status = host::begin_read_record(UNIT, length);
    if (status == host::kIoEndOfFile) return WQEOFE(UNIT, ERRMES), name_unit_file(UNIT, status), PERET("KMCDF");
    if (status == 0 && length >= 4) status = host::read_record_data(UNIT, key, 4);
    if (status == 0) status = host::end_read_record(UNIT);
    if (status != 0) {
      WQRERR(UNIT, status, ERRMES);
      name_unit_file(UNIT, status);
      return PERET("KMCDF");
    }
    const std::string k(key, 4);
    if (length < 4 || k == "    ") continue;
    if (same_name(k, HEADER, false)) break;
  }
  WQBSP(UNIT, 1, ERRMES);
  if (!is_error(ERRMES)) WQWNDF(UNIT, ERRMES);
  if (is_error(ERRMES)) PERET("KMCDF");
}

}  // namespace

// Closes the file open for writing on UNIT with keep, a Header Array file
// (FMWR "h") through the check for duplicate headers. LETTER becomes KEPT,
// or "n" when the check deleted the file.
void dfiles::close_written(int32_t UNIT, char FMWR, char KEPT, char* LETTER, std::string& ERRMES) {
  const std::string name = host::unit_full_name(UNIT);
  if (FMWR == 'h') {
    model_table_services().CLNWHF(UNIT, "keep", ERRMES);
  } else {
    CLFILE(UNIT, "keep", ERRMES);
  }
  bool exists = true;
  if (!name.empty()) host::file_exists(name, exists);
  if (LETTER) *LETTER = exists ? KEPT : 'n';
}

namespace {

// Opens the existing file of (I, J) on UNIT for writing; OPENED 0 when it
// could not be opened.
void open_existing(Rxinc5& T, int32_t I, int32_t J, int32_t UNIT, char FORM, int32_t& OPENED, std::string& ERRMES) {
  OPENED = 0;
  OPFLPN(UNIT, trimmed(afn(T, I, J)), "wro", FORM == 't' ? "formatted" : "unformatted", OPENED, ERRMES);
}

}  // namespace

char closed_letter(int32_t FSNO) { return FSNO == 1 || FSNO == 2 || FSNO == 8 || FSNO == 9 ? 'k' : 'd'; }

void KMCDF(const CloseStep& C, Rxinc5& T, int32_t NUMFL, DataUnits& U, const std::vector<int32_t>& DEBUG,
           std::string& ERRMES) {
  text_positions().clear();
  if (U.LFNORD != 0) {
    CLFILE(U.RDUN, "keep", ERRMES);
    if (is_error(ERRMES)) return PERET("KMCDF");
    afs(T, U.LFNORD, C.RDFSNO) = closed_letter(C.RDFSNO);
    U.LFNORD = 0;
  }
  if (U.LFNOWR != 0) {
    close_written(U.WRUN, U.FMWR, closed_letter(C.WRFSNO), &afs(T, U.LFNOWR, C.WRFSNO), ERRMES);
    U.LFNOWR = 0;
    U.FMWR = ' ';
    if (is_error(ERRMES)) return PERET("KMCDF");
  }
  // The data phase is over: what it wrote to new files is complete.
  if (C.PHASE == 'c') new_files_in_writing().clear();
  if (C.PHASE == 'e' && C.AUTACC == 0) return;
  if (C.PHASE != 'c' && C.PHASE != 'u' && C.PHASE != 'e') return internal_error("KMCDF", "E-Unexpected PHASE", ERRMES);

  int32_t set = 0;
  if (C.PHASE == 'u' && C.UCS != 0 && (C.RDFSNO == 3 || C.RDFSNO == 4)) {
    set = C.RDFSNO;
  } else if (C.PHASE == 'c' && (C.RDFSNO == 8 || C.RDFSNO == 9) && C.AUTACC == 0) {
    set = C.RDFSNO;
  } else if (C.PHASE == 'e' && C.ACCEPTED != 0 && C.KSUBIN > 1) {
    set = C.KSUBIN % 2 == 0 ? 8 : 9;
  } else if (C.PHASE == 'e' && C.ACCEPTED == 0 && C.KSUBIN < C.NSUBIN) {
    set = C.KSUBIN % 2 == 0 ? 9 : 8;
  } else if (C.PHASE == 'e' && C.ACCEPTED == 0 && C.KSUBIN == C.NSUBIN) {
    set = 2;
  }
  if (set == 0) return;
  if ((C.PHASE == 'c' || C.PHASE == 'e') && DEBUG.size() >= 6 && DEBUG[5] != 0) return;

  const bool extra = (C.EXTIF != 0 || text_file_in_use(T, NUMFL)) &&
                     ((C.PHASE == 'u' && (C.RDFSNO == 3 || C.RDFSNO == 4) && C.UCS != 0) ||
                      (C.PHASE == 'c' && (C.RDFSNO == 8 || C.RDFSNO == 9)) || C.PHASE == 'e');
  if (extra) {
    TSTLEI(NUMFL + 1, T.MMNFL, "E 1 430", ERRMES);
    if (is_error(ERRMES)) return PERET("KMCDF");
  }
  int32_t echo = 0;
  WQEFO(echo, ERRMES);
  if (is_error(ERRMES)) return PERET("KMCDF");
  const int32_t last = extra ? NUMFL + 1 : NUMFL;
  for (int32_t i = 1; i <= last; ++i) {
    const bool xrow = i == NUMFL + 1;
    if (!xrow && (T.FLFM(i) != 'h' || !is_updated(T, i))) continue;
    if (xrow && set == 2 && is_blank(afn(T, i, 2))) continue;
    KMCFN(T.MMNFL, T.AFN, i, set, ERRMES);
    if (is_error(ERRMES)) return PERET("KMCDF");
    int32_t opened = 0;
    OPFLPN(U.WRUN, trimmed(afn(T, i, set)), "wro", "unformatted", opened, ERRMES);
    if (is_error(ERRMES)) return PERET("KMCDF");
    if (opened == 0) return raise("KMCDF", "E-Unable to open file", ERRMES);
    if (set == 2 && !xrow && C.PHASE == 'e') {
      cut_before(U.WRUN, T.FLUDH1(i), ERRMES);
      if (is_error(ERRMES)) {
        std::string ignored;
        CLFILE(U.WRUN, "keep", ignored);
        return;
      }
      CLFILE(U.WRUN, "keep", ERRMES);
      // Until the subinterval is done again the file is incomplete.
      afs(T, i, 2) = 'd';
      if (!is_error(ERRMES))
        WQTO1("[KMCDF. Repositioned final updated file number %i.]", " ", i, ERRMES);
      if (is_error(ERRMES)) return PERET("KMCDF");
    } else {
      CLFILE(U.WRUN, "delete", ERRMES);
      if (is_error(ERRMES)) return PERET("KMCDF");
      afs(T, i, set) = 'n';
      if (echo != 0) {
        WQTO("      ... and has now been deleted.", ERRMES);
        if (is_error(ERRMES)) return PERET("KMCDF");
      }
    }
  }
}

namespace {

// Whether the file of that name is one the run writes under a temporary
// name that has not yet taken its final name.
bool still_staged(const std::string& name) {
  const std::string n = trimmed(name);
  if (is_blank(n)) return false;
  const std::string actual = host::actual_name(n);
  return !actual.empty() && actual != n;
}

// A caption as a message piece: its per cent signs and backslashes as
// they stand.
std::string as_piece(std::string_view caption) {
  std::string piece;
  for (const char c : caption) {
    if (c == '%' || c == '\\') piece += '\\';
    piece += c;
  }
  return piece;
}

}  // namespace

void KMCDFE(Rxinc5& T, int32_t NUMFL, DataUnits& U, int32_t RDFSNO, int32_t WRFSNO, int32_t EXTIF, int32_t EXTRAP,
            const std::array<int32_t, 4>& XUNITS, std::string& ERRMES) {
  text_positions().clear();
  const std::string saved = ERRMES;
  if (!is_error(saved)) {
    std::string e;
    internal_error("KMCDFE", "E-Expect fatal error", e);
  }
  ERRMES.assign(ERRMES.size(), ' ');
  WQSEFO(0);
  // A failed run keeps no data file it made: a file closed here with keep
  // does not take its final name (the stop deletes it with the run's other
  // outputs), so that an input the Auxiliary files call a new file, read
  // before the error, is never replaced by the run's own version of it.
  const bool committing = host::commit_when_kept();
  host::commit_when_kept(false);
  auto clear = [&] { ERRMES.assign(ERRMES.size(), ' '); };
  // Whether the file on UNIT is one this run made, still under its
  // temporary name.
  auto own = [&](int32_t unit) { return still_staged(host::unit_full_name(unit)); };
  auto report = [&](int32_t unit, const char* caption) {
    if (caption == nullptr) return;
    WQIEFN(0, unit, caption, ERRMES);
    clear();
  };
  // A file of the run deleted with the caption that names it: the file
  // that goes (its temporary, while it is staged, with the name it was to
  // take); the earlier file of its name, when there is one, stands as it
  // was.
  auto deleted = [&](int32_t unit, const char* caption) {
    const std::string name = host::unit_full_name(unit);
    if (caption != nullptr && note_deleted_temporary(as_piece(caption), name, ERRMES)) {
      clear();
    } else {
      report(unit, caption);
    }
    CLFILE(unit, "delete", ERRMES);
    clear();
    if (caption != nullptr) note_earlier_kept(name, ERRMES);
    clear();
  };
  const char* kRetained = "%%Information. Retained (possibly incomplete) file";
  const char* kDeleted = "%%Information. Deleted this run's incomplete final updated file";
  const char* kDeletedNew = "%%Information. Deleted this run's incomplete new data file";
  const int32_t rows = std::min(NUMFL + 1, T.MMNFL);
  auto in_table = [&](int32_t i, int32_t j) { return i >= 1 && i <= rows && j >= 1 && j <= kSets; };
  // A new file the run made: what the failed run wrote to it, or was to
  // write, is not all there.
  auto new_file = [&](int32_t i) { return i >= 1 && i <= NUMFL && trimmed(T.FLTYP(i)) == "new"; };
  std::set<int32_t> in_writing;
  in_writing.swap(new_files_in_writing());

  // With extrapolation the passes' files may be open on their own units.
  // The file open on the read or the write unit is not one of them, though
  // its set may be: a pass's last update writes its results (sets 5 to 7)
  // on the write unit, and the data phase of a later subinterval reads its
  // starting files (sets 8 and 9) on the read unit. Those two are closed on
  // their units below.
  if (EXTRAP != 0) {
    for (int32_t i = 1; i <= rows; ++i) {
      for (const int32_t j : {2, 5, 6, 7, 8, 9}) {
        char& letter = afs(T, i, j);
        if (letter != 'r' && letter != 'w') continue;
        if ((i == U.LFNORD && j == RDFSNO) || (i == U.LFNOWR && j == WRFSNO)) continue;
        const int32_t unit = j >= 5 && j <= 7 ? XUNITS[static_cast<size_t>(j - 5)] : XUNITS[3];
        deleted(unit, j == 2 ? kDeleted : nullptr);
        letter = 'n';
      }
    }
  }
  if (U.LFNORD > 0) {
    if (!in_table(U.LFNORD, RDFSNO) || afs(T, U.LFNORD, RDFSNO) != 'r') {
      internal_error("KMCDFE", "E-Inconsistent LFNORD", ERRMES);
      clear();
    }
    const bool original =
        RDFSNO == 1 || ((RDFSNO == 8 || RDFSNO == 9) && U.LFNORD <= NUMFL && !is_updated(T, U.LFNORD));
    // A new file of the run read back goes like its other new files.
    const bool made = original && own(U.RDUN);
    if (made) {
      deleted(U.RDUN, kDeletedNew);
    } else {
      CLFILE(U.RDUN, original ? "keep" : "delete", ERRMES);
      clear();
    }
    if (in_table(U.LFNORD, RDFSNO)) afs(T, U.LFNORD, RDFSNO) = original && !made ? 'k' : 'n';
    U.LFNORD = 0;
  }
  if (U.LFNOWR > 0) {
    if (!in_table(U.LFNOWR, WRFSNO) || afs(T, U.LFNOWR, WRFSNO) != 'w') {
      internal_error("KMCDFE", "E-Inconsistent LFNOWR", ERRMES);
      clear();
    }
    const bool keep = WRFSNO == 1 && !new_file(U.LFNOWR) && !own(U.WRUN);
    if (keep) {
      report(U.WRUN, kRetained);
      close_written(U.WRUN, U.FMWR, 'k', nullptr, ERRMES);
      clear();
    } else {
      deleted(U.WRUN, WRFSNO == 1 ? kDeletedNew : WRFSNO == 2 ? kDeleted : nullptr);
    }
    if (in_table(U.LFNOWR, WRFSNO)) afs(T, U.LFNOWR, WRFSNO) = keep ? 'k' : 'n';
    U.LFNOWR = 0;
    U.FMWR = ' ';
  }
  for (int32_t i = 1; i <= rows; ++i) {
    const bool xrow = i == NUMFL + 1;
    for (int32_t j = 1; j <= kSets; ++j) {
      char& letter = afs(T, i, j);
      // A final updated file made empty at the start and never completed.
      bool created_empty = false;
      if (j == 2 && !xrow && letter == 'n' && is_updated(T, i) && !is_blank(afn(T, i, 2))) {
        bool exists = false;
        const std::string made_name = trimmed(afn(T, i, 2));
        const auto& made = made_final_updates();
        created_empty = std::find(made.begin(), made.end(), full_path(made_name)) != made.end() &&
                        host::file_exists(made_name, exists) == 0 && exists;
      }
      // An intermediate file closed after use: this run's own, unless it is
      // the original that a file not updated starts its subintervals from.
      const bool used = j >= 3 && letter == 'k' && (xrow || is_updated(T, i)) && !is_blank(afn(T, i, j)) &&
                        trimmed(afn(T, i, j)) != trimmed(afn(T, i, 1));
      // A new file closed after use in the data phase the error broke off,
      // or one the run still holds under its temporary name (the outputs of
      // a failed run are not kept).
      const bool new_delete = j == 1 && new_file(i) && !is_blank(afn(T, i, 1));
      const bool unfinished =
          new_delete && letter == 'k' && (in_writing.count(i) != 0 || still_staged(afn(T, i, 1)));
      // A final updated file closed after use, still under its temporary.
      const bool final_kept = j == 2 && letter == 'k' && still_staged(afn(T, i, 2));
      if (letter != 'd' && !created_empty && !used && !unfinished && !final_kept) continue;
      if (xrow && EXTIF == 0 && letter == 'd') {
        internal_error("KMCDFE", "E-EXTIF error", ERRMES);
        clear();
      }
      const char form = xrow ? (j == 2 ? 't' : 'h') : (j <= 2 ? T.FLFM(i) : 'h');
      int32_t opened = 0;
      open_existing(T, i, j, U.RDUN, form, opened, ERRMES);
      clear();
      if (opened == 0) {
        // A file too damaged to open is still not left behind.
        if (j > 1 || new_delete) {
          if (host::remove_file(trimmed(afn(T, i, j))) == 0) letter = 'n';
        }
        continue;
      }
      const bool keep = j == 1 && !new_delete && !own(U.RDUN);
      if (keep) {
        report(U.RDUN, kRetained);
        CLFILE(U.RDUN, "keep", ERRMES);
        clear();
      } else {
        deleted(U.RDUN, j == 1 ? kDeletedNew : j == 2 ? kDeleted : nullptr);
      }
      letter = keep ? 'k' : 'n';
    }
  }
  host::commit_when_kept(committing);
  ERRMES = saved;
}

void KMCOFL(const std::string& NAME, int32_t UNIT, int32_t& LFNOUN, char& FMWR, char DIRECTION, char FORM,
            int32_t LFNO, int32_t FSNO, int32_t MMNFL, Store<char>& AFS, int32_t RECL, std::string& ERRMES) {
  if (DIRECTION != 'r' && DIRECTION != 'w') return internal_error("KMCOFL", "E-Unexpected type", ERRMES);
  if (FORM != 'h' && FORM != 't') return internal_error("KMCOFL", "E-Unexpected form", ERRMES);
  auto letter = [&](int32_t i) -> char* {
    const int64_t k = (i - 1) + static_cast<int64_t>(MMNFL) * (FSNO - 1) + 1;
    return i >= 1 && i <= MMNFL && FSNO >= 1 && FSNO <= kSets && k <= AFS.extent() ? &AFS(k) : nullptr;
  };
  if (letter(LFNO) == nullptr) return internal_error("KMCOFL", "E-ARG1 problem", ERRMES);
  if (LFNOUN != 0) {
    // A text file read in part goes on from here when it is read again.
    int64_t at = 0;
    if (DIRECTION == 'r' && host::tell_text_unit(UNIT, at) == 0) text_positions()[{LFNOUN, FSNO}] = at;
    close_written(UNIT, DIRECTION == 'w' ? FMWR : ' ', 'k', letter(LFNOUN), ERRMES);
    LFNOUN = 0;
    if (DIRECTION == 'w') FMWR = ' ';
    if (is_error(ERRMES)) return PERET("KMCOFL");
  }
  const std::string status = DIRECTION == 'r' ? "OLD" : "WRO";
  int32_t opened = 0;
  if (FORM == 't') {
    int32_t used = 0;
    OPSFPN(UNIT, std::string(trim_right(NAME)), status, "formatted", RECL, used, opened, ERRMES);
    if (is_error(ERRMES)) return PERET("KMCOFL");
    if (opened != 0 && RECL > 0 && used != RECL) {
      CLFILE(UNIT, "keep", ERRMES);
      return internal_error("KMCOFL", "E-ACREC differs from RECL", ERRMES);
    }
  } else {
    OPFLPN(UNIT, std::string(trim_right(NAME)), status, "HEADER", opened, ERRMES);
    if (is_error(ERRMES)) return PERET("KMCOFL");
  }
  if (opened == 0) return raise("KMCOFL", "E-New file not opened", ERRMES);
  LFNOUN = LFNO;
  *letter(LFNO) = DIRECTION;
  if (DIRECTION == 'w' && FSNO == 1) new_files_in_writing().insert(LFNO);
  if (DIRECTION == 'r' && FORM == 't') {
    auto& positions = text_positions();
    const auto at = positions.find({LFNO, FSNO});
    if (at != positions.end()) {
      const int64_t position = at->second;
      positions.erase(at);
      const int status = host::seek_text_unit(UNIT, position);
      if (status != 0) {
        // The file changed while it was closed: its data cannot be read on.
        WQTO1("\\n \\%\\% The text data file \\b'%t'\\b changed while the run was reading it.",
              std::string(trim_right(NAME)), 0, ERRMES);
        if (is_error(ERRMES)) return PERET("KMCOFL");
        return raise("KMCOFL", "E-Text data file changed during the run", ERRMES);
      }
    }
  }
  if (DIRECTION == 'w') {
    FMWR = FORM;
    int32_t ok = 0;
    ENDSEQ(UNIT, FORM == 't' ? "formatted" : "header", ok, ERRMES);
    if (is_error(ERRMES)) return PERET("KMCOFL");
    if (ok == 0) return raise("KMCOFL", "E-Could not go to end of file", ERRMES);
  }
}

void delete_unused_intermediates(Rxinc5& T, int32_t NUMFL, std::string& ERRMES) {
  const int32_t rows = std::min(NUMFL + 1, T.MMNFL);
  for (int32_t i = 1; i <= rows; ++i) {
    for (int32_t j = 3; j <= kSets; ++j) {
      char& letter = afs(T, i, j);
      if (letter != 'd' || is_blank(afn(T, i, j))) continue;
      const std::string name = trimmed(afn(T, i, j));
      // Sets 8 and 9 of a file that is not updated are the original.
      if (i <= NUMFL && name == trimmed(afn(T, i, 1))) continue;
      const int s = host::remove_file(name);
      if (s != 0 && s != ENOENT) {
        WQTO1("\\n \\%\\% Unable to delete the intermediate file \\b'%t'.", name, 0, ERRMES);
        if (!is_error(ERRMES)) {
          WQTO1("   (%t)", host::io_message(s), 0, ERRMES);
          ERRMES = "E-Unable to delete file";
        }
        return;
      }
      letter = 'n';
    }
  }
}

}  // namespace novek
