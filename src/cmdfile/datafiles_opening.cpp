// Opening of the data files: the names settled, each file opened (asked
// again at the terminal when it cannot be), and the Report-file lines.
#include "cmdfile/datafiles.h"
#include "cmdfile/datafiles_shared.h"
#include "files/headerarray/hafile.h"

namespace novek {

using namespace dfiles;

namespace {

constexpr std::string_view kOpen = "KMOADF";

// The pair of Report-file lines of one data file.
void report_lines(int32_t NFILES, bool header_array, std::string_view kind, std::string_view lname, int32_t UNIT,
                  std::string& ERRMES) {
  int32_t rpt = 0, runit = 0;
  WQRPT(rpt, runit, ERRMES);
  if (is_error(ERRMES) || rpt == 0) return;
  std::string line = blanks(80);
  const std::string head = "Lfile " + std::to_string(NFILES) + " =";
  line.replace(0, head.size(), head);
  line.replace(14, 4, header_array ? "HA  " : "text");
  line.replace(19, kind.size(), kind);
  line.replace(27, std::min<size_t>(lname.size(), 53), lname.substr(0, 53));
  WQTOWE('f', runit, 'a', trim_right(std::string_view(line).substr(0, 45)));
  WQFNRP("File " + std::to_string(NFILES) + " ", UNIT, ERRMES);
}

}  // namespace

void KMOCUF(Rxinc5& T, int32_t NUMFL, int32_t WRUN, int32_t WRFSNO, const std::string& PROGID, int32_t TRMDAT,
            int32_t EXTIF, int32_t UCS, const MethodSettings& S, int32_t SUI, std::string& ERRMES) {
  constexpr std::string_view kMe = "KMOCUF";
  // Set 1 is the original or new file itself: never made again here.
  if (WRFSNO < 2 || WRFSNO > kSets) return internal_error(kMe, "E-Unexpected WRFSNO", ERRMES);
  if ((WRFSNO == 3 || WRFSNO == 4) && UCS == 0) return;
  const bool extra = (WRFSNO == 2 && (TRMDAT != 0 || SUI != 0 || text_file_in_use(T, NUMFL))) ||
                     ((WRFSNO == 3 || WRFSNO == 4) && UCS != 0) || (WRFSNO >= 5 && WRFSNO <= 7);
  (void)EXTIF;  // the extra row's files of sets 3 to 7 are made whenever those sets are written
  if (extra) {
    TSTLEI(NUMFL + 1, T.MMNFL, "E 1 430", ERRMES);
    if (is_error(ERRMES)) return PERET(kMe);
  }
  const int32_t last = extra ? NUMFL + 1 : NUMFL;
  for (int32_t i = 1; i <= last; ++i) {
    const bool xrow = i == NUMFL + 1;
    if (!xrow && (T.FLFM(i) != 'h' || !is_updated(T, i))) continue;
    const int32_t set = xrow && WRFSNO == 2 ? 5 : WRFSNO;
    // A run without extra data has no names for the extra row.
    if (xrow && is_blank(afn(T, i, set))) continue;
    KMCFN(T.MMNFL, T.AFN, i, set, ERRMES);
    if (is_error(ERRMES)) return PERET(kMe);
    const std::string name = trimmed(afn(T, i, set));
    int32_t opened = 0;
    if (set == 2) {
      // The final updated file made empty at the start gets its creation
      // information and the history of this update at its end.
      OPFLPN(WRUN, name, "wro", "header", opened, ERRMES);
      if (is_error(ERRMES)) return PERET(kMe);
      if (opened == 0) return raise(kMe, "E-WRO header file not opened", ERRMES);
      int32_t positioned = 0;
      ENDSEQ(WRUN, "header", positioned, ERRMES);
      if (is_error(ERRMES)) return PERET(kMe);
      if (positioned == 0) return raise(kMe, "E-ENDSEQ failed", ERRMES);
      WRCREF(WRUN, PROGID, "header", ERRMES);
      if (!is_error(ERRMES)) {
        const std::vector<int32_t> steps(S.MSTSL.begin(), S.MSTSL.end());
        model_table_services().KMWHS(WRUN, "header", PROGID, kMaxPasses, S.NPASS, steps, trimmed(S.METHOD), ERRMES);
      }
      if (is_error(ERRMES)) return PERET(kMe);
    } else {
      OPFLPN(WRUN, name, "new", "header", opened, ERRMES);
      if (is_error(ERRMES)) return PERET(kMe);
      if (opened == 0) return raise(kMe, "E-Unable to open a header update file", ERRMES);
    }
    CLFILE(WRUN, "keep", ERRMES);
    if (is_error(ERRMES)) return PERET(kMe);
    // Made and not yet written: the error path deletes it.
    if (set != 2) afs(T, i, set) = 'd';
  }
}

struct DataFileNaming::State {
  State(Rxinc5& T, DataFileRun& R, const MethodSettings& S, Wqcm& CM, const std::vector<RunFile>& inputs,
        const std::vector<RunFile>& outputs)
      : n(T, R, S, CM), extra_inputs(inputs), extra_outputs(outputs) {}
  Naming n;
  std::vector<RunFile> extra_inputs, extra_outputs;

  // No output name of the run is an input or another output.
  bool no_clash(const std::string& FINAME, std::string& ERRMES) const {
    std::vector<RunFile> inputs = extra_inputs, outputs = extra_outputs;
    KMDFLS(n.T, n.R.NUMFL, FINAME, inputs, outputs);
    KMFCLS(inputs, outputs, ERRMES);
    return !is_error(ERRMES);
  }
};

DataFileNaming::DataFileNaming() = default;
DataFileNaming::~DataFileNaming() = default;
DataFileNaming::DataFileNaming(DataFileNaming&&) noexcept = default;
DataFileNaming& DataFileNaming::operator=(DataFileNaming&&) noexcept = default;

void name_data_files(Rxinc5& T, DataFileRun& R, const MethodSettings& S, Wqcm& CM, const std::string& CMFNAM,
                     const std::vector<RunFile>& EXTRA_INPUTS, const std::vector<RunFile>& EXTRA_OUTPUTS,
                     DataFileNaming& D, std::string& FINAME, std::string& ERRMES) {
  D.state.reset();
  if (R.EXTIF != 0) {
    TSTLEI(R.NUMFL + 1, T.MMNFL, "E 1 110", ERRMES);
    if (is_error(ERRMES)) return PERET(kOpen);
  }
  auto state = std::make_unique<DataFileNaming::State>(T, R, S, CM, EXTRA_INPUTS, EXTRA_OUTPUTS);
  if (!start_naming(state->n, CMFNAM, FINAME, ERRMES) || !name_all(state->n, FINAME, ERRMES)) return PERET(kOpen);
  // Nothing is created or deleted before every output name is known to be
  // no input and no other output.
  if (!state->no_clash(FINAME, ERRMES)) return PERET(kOpen);
  D.state = std::move(state);
}

void open_data_files(Rxinc5& T, DataFileRun& R, const MethodSettings& S, const std::string& PROGID,
                     DataFileNaming& D, DataUnits& U, int32_t& NFILES, std::string& FINAME, std::string& ERRMES) {
  if (!D.state || &D.state->n.T != &T || &D.state->n.R != &R || &D.state->n.S != &S)
    return internal_error(kOpen, "E-Data files not named", ERRMES);
  Naming& n = D.state->n;
  // A name given again at the terminal after a failed open is checked
  // again before anything is made.
  auto no_clash = [&] { return D.state->no_clash(FINAME, ERRMES); };
  text_positions().clear();
  new_files_in_writing().clear();
  made_final_updates().clear();
  int32_t rpt = 0, runit = 0;
  WQRPT(rpt, runit, ERRMES);
  if (!is_error(ERRMES)) WQUNIT("new", U.RDUN, ERRMES);
  if (!is_error(ERRMES)) WQUNIT("new", U.WRUN, ERRMES);
  if (is_error(ERRMES)) return PERET(kOpen);
  U.LFNORD = U.LFNOWR = 0;
  U.FMWR = ' ';

  auto name_of = [&](int32_t i, int32_t j) { return trimmed(afn(T, i, j)); };
  // Original and new files.
  for (int32_t i = 1; R.USOEBC == 0 && i <= R.NUMFL; ++i) {
    const std::string typ = trimmed(T.FLTYP(i));
    if (T.FLSM(i) == 0 || typ == "wuv" || (typ == "new" && R.DOWR == 0) || is_blank(afn(T, i, 1))) continue;
    const bool old = typ == "old";
    const int32_t unit = old ? U.RDUN : U.WRUN;
    if (old && U.LFNORD != 0 && U.LFNORD != i) {
      CLFILE(U.RDUN, "keep", ERRMES);
      if (is_error(ERRMES)) return PERET(kOpen);
      afs(T, U.LFNORD, 1) = 'k';
      U.LFNORD = 0;
    }
    const bool text = T.FLFM(i) != 'h';
    if (T.FLFM(i) == 't' && T.FLRLS(i) > 0) T.FLRLS(i) = 16 * T.FLRLS(i) + 1;
    // A name asked at the terminal was shown with its question.
    const bool asked = n.terminal && T.FLSTAT(i) == 'a';
    if (!asked) WQTO1("\\n (Data file with logical name '%t')", trimmed(T.FLLNAM(i)), 0, ERRMES);
    if (!is_error(ERRMES)) KMCFN(T.MMNFL, T.AFN, i, 1, ERRMES);
    if (is_error(ERRMES)) return PERET(kOpen);
    int32_t opened = 0, used = 0;
    for (;;) {
      OPSFPN(unit, name_of(i, 1), old ? "old" : "new", text ? "formatted" : "header",
             text ? std::max(T.FLRLS(i), 0) : 0, used, opened, ERRMES);
      if (is_error(ERRMES)) return PERET(kOpen);
      if (opened != 0) break;
      if (!asked) {
        say_not_opened(name_of(i, 1), ERRMES);
        if (is_error(ERRMES)) return PERET(kOpen);
        return raise(kOpen, "E-File not opened", ERRMES);
      }
      // At the terminal another name may be given.
      const bool plain_text = text && T.FLRLS(i) <= 0;
      if (plain_text) WQTO("\\n Unable to open this.", ERRMES);
      if (is_error(ERRMES) ||
          !Naming::other_name(plain_text ? "E-File not opened" : "E-Unable to open original data file", ERRMES) ||
          !n.ask_set1(i, false, ERRMES) || (!is_blank(afn(T, i, 1)) && (!n.conflict(i, ERRMES) || !no_clash())))
        return PERET(kOpen);
      if (is_blank(afn(T, i, 1))) break;  // the terminal after all
    }
    if (opened == 0) continue;
    if (conversion_note().converted == 'y') {
      // The copy's whole name, however long the folder TEMP names: a name
      // cut short would name another file.
      afn(T, i, 1) = conversion_note().name;
      if (afn(T, i, 1).size() < kNameLen) afn(T, i, 1).resize(kNameLen, ' ');
    }
    afs(T, i, 1) = old ? 'r' : 'w';
    if (T.FLFM(i) == 't' && T.FLRLS(i) > 0) T.FLRLS(i) = used;
    if (rpt != 0) {
      ++NFILES;
      report_lines(NFILES, !text, old ? "input" : "output", trimmed(T.FLLNAM(i)), unit, ERRMES);
      if (is_error(ERRMES)) return PERET(kOpen);
    }
    if (old) {
      U.LFNORD = i;
      // Which of two arrays under one header a read would take cannot be
      // told: an input with duplicate headers goes by the run's policy.
      if (!text) {
        check_input_headers(unit, ERRMES);
        if (is_error(ERRMES)) return PERET(kOpen);
      }
      continue;
    }
    if (T.FLFM(i) == 'g') TXTBGF("top", unit, ERRMES);
    if (!is_error(ERRMES)) WRCREF(unit, PROGID, text ? "print" : "header", ERRMES);
    if (!is_error(ERRMES)) close_written(unit, T.FLFM(i), 'd', &afs(T, i, 1), ERRMES);
    if (is_error(ERRMES)) return PERET(kOpen);
  }
  if (U.LFNORD != 0) {
    CLFILE(U.RDUN, "keep", ERRMES);
    if (is_error(ERRMES)) return PERET(kOpen);
    afs(T, U.LFNORD, 1) = 'k';
    U.LFNORD = 0;
  }

  // Final updated files, created empty.
  if (R.UPDCAP != 0 && R.DOUD != 0) {
    // Final updated file of SLOT (NUMFL+2 the formula-initial file) named
    // in TARGET.
    auto create = [&](int32_t slot, std::string& target, bool header, bool keep, const std::string& lname,
                      char* letter) -> bool {
      int32_t opened = 0;
      for (;;) {
        OPFLPN(U.WRUN, trimmed(target), "new", header ? "header" : "formatted", opened, ERRMES);
        if (is_error(ERRMES)) return PERET(kOpen), false;
        if (opened != 0) break;
        if (!n.terminal) return raise(kOpen, "E-Unable to open updated data file", ERRMES), false;
        if (!Naming::other_name("E-Unable to open updated data file", ERRMES) || !n.set2_name(slot, target, ERRMES) ||
            !no_clash())
          return PERET(kOpen), false;
      }
      if (rpt != 0) {
        ++NFILES;
        report_lines(NFILES, header, "updated", lname, U.WRUN, ERRMES);
        if (is_error(ERRMES)) return PERET(kOpen), false;
      }
      if (keep) made_final_updates().push_back(full_path(trimmed(target)));
      if (letter) *letter = 'w';
      CLFILE(U.WRUN, keep ? "keep" : "delete", ERRMES);
      if (is_error(ERRMES)) return PERET(kOpen), false;
      if (letter) *letter = 'n';
      return true;
    };
    for (int32_t i = 1; i <= R.NUMFL; ++i) {
      if (!is_updated(T, i) || is_blank(afn(T, i, 2))) continue;
      KMCFN(T.MMNFL, T.AFN, i, 2, ERRMES);
      if (is_error(ERRMES)) return PERET(kOpen);
      if (!create(i, afn(T, i, 2), T.FLFM(i) == 'h', true, trimmed(T.FLLNAM(i)), &afs(T, i, 2))) return;
    }
    const int32_t x = R.NUMFL + 1;
    if (R.TRMDAT != 0 && !is_blank(afn(T, x, 2)) &&
        !create(x, afn(T, x, 2), false, false, "(terminal data)", &afs(T, x, 2)))
      return;
    if (R.SUI != 0 && !is_blank(FINAME) && !create(x + 1, FINAME, false, false, "(formula initial data)", nullptr))
      return;
  }

  // Intermediate files the run will write: each created and deleted again.
  if (R.UPDCAP != 0 && R.DOSIM != 0) {
    WQSEFO(0);
    const int32_t rows = std::min(R.NUMFL + 1, T.MMNFL);
    for (int32_t i = 1; i <= rows; ++i) {
      const bool xrow = i == R.NUMFL + 1;
      if (is_blank(afn(T, i, 3))) continue;
      for (int32_t j = 3; j <= kSets; ++j) {
        const bool make = j <= 4   ? R.UCS != 0
                          : j == 5 ? (S.NPASS != 1 || xrow)
                          : j == 6 ? S.NPASS != 1
                          : j == 7 ? (S.NPASS != 1 && S.NPASS != 2)
                          : j == 8 ? (S.AUTACC != 0 || S.NSUBIN != 1)
                                   : (S.AUTACC != 0 || (S.NSUBIN != 1 && S.NSUBIN != 2));
        if (!make) continue;
        KMCFN(T.MMNFL, T.AFN, i, j, ERRMES);
        if (is_error(ERRMES)) return PERET(kOpen);
        int32_t opened = 0;
        OPFLPN(U.WRUN, name_of(i, j), "new", "unformatted", opened, ERRMES);
        if (is_error(ERRMES)) return PERET(kOpen);
        if (opened == 0) {
          WQTO1("\\n Unable to open one of the intermediate %s", "update files.", 0, ERRMES);
          if (is_error(ERRMES)) return PERET(kOpen);
          if (!n.terminal) return raise(kOpen, "E-File not opened", ERRMES);
          // At the terminal the row's names may be given again.
          if (!Naming::other_name("E-File not opened", ERRMES) || !n.row_names(i, ERRMES) || !no_clash())
            return PERET(kOpen);
          j = 2;
          continue;
        }
        afs(T, i, j) = 'w';
        CLFILE(U.WRUN, "delete", ERRMES);
        if (is_error(ERRMES)) return PERET(kOpen);
        afs(T, i, j) = 'n';
      }
    }
    WQSEFO(1);
  }
  WQSECI(0);
  if (rpt != 0) {
    WQTOWE('f', runit, 'a', "Number of IOU files = " + std::to_string(NFILES));
  }
}

void KMOADF(Rxinc5& T, DataFileRun& R, const MethodSettings& S, Wqcm& CM, const std::string& CMFNAM,
            const std::string& PROGID, const std::vector<RunFile>& EXTRA_INPUTS,
            const std::vector<RunFile>& EXTRA_OUTPUTS, DataUnits& U, int32_t& NFILES, std::string& FINAME,
            std::string& ERRMES) {
  DataFileNaming D;
  name_data_files(T, R, S, CM, CMFNAM, EXTRA_INPUTS, EXTRA_OUTPUTS, D, FINAME, ERRMES);
  if (!is_error(ERRMES)) open_data_files(T, R, S, PROGID, D, U, NFILES, FINAME, ERRMES);
}

}  // namespace novek
