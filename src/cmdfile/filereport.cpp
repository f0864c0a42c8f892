// The end-of-run closing of the non-data files and their report.
#include "cmdfile/filereport.h"

#include <string>
#include <utility>
#include <vector>

#include "files/openers.h"
#include "files/openseq.h"
#include "host/hostfile.h"
#include "host/staging.h"
#include "runctl/errors.h"
#include "runctl/logfiles.h"
#include "runctl/messages.h"
#include "runctl/runcontrol.h"
#include "runctl/text.h"

namespace novek {

void KMCMF(const RunEnd& R, FileFlagBlock& F, RunFileUnits& U, std::string& ERRMES) {
  constexpr std::string_view kName = "KMCMF";
  bool failing = is_error(ERRMES);
  const bool was_failing = failing;
  bool close_failed = false;

  // Messages go through a scratch status: the run's own error must not stop
  // the closing of the files that follow.
  auto note = [](const std::string& piece) {
    std::string m;
    WQTO(piece, m);
  };
  auto caption = [](int32_t unit, const std::string& text) {
    std::string m;
    WQIEFN(0, unit, text, m);
  };
  auto report_label = [](const std::string& label, int32_t unit) {
    std::string m;
    WQFNRP(label, unit, m);
  };
  // The files closed with keep while the run is not in error, by unit:
  // they stay under their temporaries until the commit of the run's end.
  std::vector<std::pair<int32_t, std::string>> kept;
  // The run turns to the error path here: it ends with an error, and keeps
  // what a failed run keeps, however the error came. The files closed
  // with keep so far take their final names now, and every later one at
  // its close, as they do when the error came before.
  auto fail = [&] {
    failing = true;
    if (was_failing || host::commit_when_kept() || !host::outputs_staged()) return;
    host::commit_when_kept(true);
    for (const auto& [unit, name] : kept) {
      std::string m;
      keep_closed_output(unit, name, m);
    }
    kept.clear();
  };
  auto close = [&](int32_t unit, bool keep) {
    const std::string name =
        keep && !was_failing && !host::commit_when_kept() ? host::unit_full_name(unit) : std::string();
    std::string m;
    CLFILE(unit, keep ? "keep" : "delete", m);
    if (is_error(m)) {
      close_failed = true;
      fail();
    } else if (!name.empty()) {
      kept.emplace_back(unit, name);
    }
  };
  auto internal = [&](std::string_view text) {
    WQPGER(0);
    if (!is_error(ERRMES)) {
      ERRMES = std::string(text);
      PERETM(kName, ERRMES);
    }
    fail();
  };
  auto drop = [&](int32_t& opened, int32_t unit) {
    if (opened == 0) return;
    close(unit, false);
    opened = 0;
  };

  // A new file deleted with a caption that names it (its temporary, while
  // it is staged, with the name it was to take), and the earlier file of
  // its name when that stands as it was.
  auto deleted = [&](int32_t unit, const std::string& text) {
    const std::string name = host::unit_full_name(unit);
    std::string m;
    if (!note_deleted_temporary(text, name, m)) caption(unit, text);
    close(unit, false);
    m.clear();
    note_earlier_kept(name, m);
  };
  // The BCV file the run made for itself, deleted: named as the file that
  // goes, never to take its name.
  auto own_deleted = [&](int32_t unit, const std::string& text) {
    const std::string name = host::unit_full_name(unit);
    std::string m;
    note_deleted_own_file(text, name, m);
    close(unit, false);
    m.clear();
    note_earlier_kept(name, m);
  };
  // An incomplete new file deleted: LINE says so, the next line names the
  // file that went (its temporary, while it is staged, with the name it was
  // to take), and the earlier file of its name when that stands as it was.
  auto incomplete = [&](int32_t unit, const char* line) {
    const std::string name = host::unit_full_name(unit);
    const std::string gone = host::actual_name(name);
    close(unit, false);
    note(line);
    std::string m;
    note_incomplete_deleted(name, gone, m);
    m.clear();
    note_earlier_kept(name, m);
  };
  // An output deleted because it is incomplete: named, with the name it
  // was to become, when the run fails (a run that ends well deletes only
  // the outputs it has no use for).
  auto discard = [&](int32_t unit) {
    if (failing) note_discarded_output(host::unit_full_name(unit));
    close(unit, false);
  };
  if (F.axs_opened != 0) close(U.axs, true), F.axs_opened = 0;
  if (F.axt_opened != 0) close(U.axt, true), F.axt_opened = 0;
  drop(F.cwk_opened, U.cwk);
  drop(U.rdt_opened, U.rdt);
  drop(F.dwk_opened, U.dwk);

  if (F.equations_opened != 0) {
    if (R.USOEBC != 0) {
      close(U.equations, true);
    } else if (F.equations_complete == 0) {
      if (!failing) internal("E-EQS should be kept");
      incomplete(U.equations, "(Incomplete new Equations file has been deleted.)");
    } else if (!(R.DEBUG.size() >= 9 && R.DEBUG[8] != 0)) {
      caption(U.equations, "New Equations file is");
      close(U.equations, true);
    } else {
      deleted(U.equations, "Deleted new Equations file");
    }
    F.equations_opened = 0;
  }
  if (F.bcv_opened != 0) {
    if (R.USOEBC != 0) {
      close(U.bcv, true);
    } else if (F.bcv_complete == 0) {
      incomplete(U.bcv, "(Incomplete new BCV file has been deleted.)");
    } else if (R.temporary_bcv == 0) {
      caption(U.bcv, "New Base Coefficient Values file is");
      close(U.bcv, true);
    } else {
      own_deleted(U.bcv, "Deleted new Base Coefficient Values file");
    }
    F.bcv_opened = 0;
  }
  if ((R.DOSIM != 0 || R.update_capability != 0) && F.solution_opened != 0) {
    if (R.closure_only != 0) {
      discard(U.solution);
      F.solution_opened = 0;
    } else if (F.solution_complete == 0) {
      if (failing) {
        discard(U.solution);
        F.solution_opened = 0;
      } else {
        internal("E-SLN should be kept");
      }
    } else {
      caption(U.solution, "Solution file is");
      report_label("Solution file", U.solution);
      int32_t rpt = 0, unit = 0;
      std::string m;
      WQRPT(rpt, unit, m);
      if (rpt != 0) {
        WQTOWE('f', unit, 'a', "Cumulative solutions = yes");
        WQTOWE('f', unit, 'a', "Individual solutions = no");
        WQTOWE('f', unit, 'a', R.NSUBTO != 0 ? "Subtotal solutions = yes" : "Subtotal solutions = no");
        WQTOWE('f', unit, 'a', R.levels_results != 0 ? "Levels solutions = yes" : "Levels solutions = no");
        WQTOWE('f', unit, 'a', "Levels STLV = yes");
      }
      close(U.solution, true);
      F.solution_opened = 0;
    }
  }
  if (F.swk_opened != 0) close(U.swk, false);
  if (F.pwk_opened != 0) close(U.pwk, false);
  if (F.extra_work_opened != 0) close(U.extra_work, false);

  if (F.xac_opened != 0) {
    if (F.xac_complete == 0) {
      if (R.closure_only == 0 && !failing) internal("E-SLX should be kept");
      discard(U.xac);
    } else {
      caption(U.xac, "Extrapolation accuracy file is");
      report_label("XAC file", U.xac);
      close(U.xac, true);
    }
    F.xac_opened = 0;
  }
  if (U.slc_opened != 0) {
    if (U.slc_complete == 0) {
      discard(U.slc);
    } else {
      caption(U.slc, "SLC file is");
      report_label("SLC file", U.slc);
      close(U.slc, true);
    }
    U.slc_opened = 0;
  }
  if (F.display_opened != 0) {
    int64_t end = -1;
    if (U.display_start >= 0 && host::tell_text_unit(U.display, end) == 0 && end == U.display_start) {
      deleted(U.display, "Deleted empty new Display file");
    } else {
      caption(U.display, "Display file is");
      close(U.display, true);
    }
    F.display_opened = 0;
  }
  drop(F.iwk_opened, U.iwk);
  drop(F.ewk_opened, U.ewk);
  drop(F.uwk_opened, U.uwk);
  drop(U.e2k_opened, U.e2k);
  drop(F.subtotals_work_opened, U.subtotals_work);
  drop(F.pn_work_opened, U.pn_work);
  drop(F.en_work_opened, U.en_work);
  auto result = [&](int32_t& opened, int32_t complete, int32_t unit, const char* text) {
    if (opened == 0) return;
    if (complete == 0) {
      discard(unit);
    } else {
      caption(unit, text);
      close(unit, true);
    }
    opened = 0;
  };
  result(F.smd_opened, F.smd_complete, U.smd, "Submatrix Data file is");
  result(F.setup_opened, F.setup_complete, U.setup, "Set-up file is");
  if (F.lu_read_opened != 0) close(U.lu_read, true);
  if (F.lu_new_opened != 0) {
    if (failing) {
      incomplete(U.lu_new, "(Incomplete new LU file has been deleted.)");
    } else {
      internal("E-SAVELU should be false");
    }
  }

  if (R.CMFSW != 0) {
    const std::string name(trim_right(R.cmf_name));
    if (failing) {
      WQTOWE('t', 0, 'x', " ");
      WQTOWE('t', 0, 'x', "Inputs have been taken from the Command file");
      WQTOWE('t', 0, 'x', name.empty() ? " " : shown_text(name));
    } else {
      std::string m;
      WQTO1("\\n (Inputs have been taken from the Command file\\b '%t')", name, 0, m);
    }
  }
  if (close_failed && !was_failing && !is_error(ERRMES)) {
    // The lines of the close that failed are this error's message.
    mark_error_message();
    ERRMES = "E-Output file not closed";
    PERETM(kName, ERRMES);
  }
}

}  // namespace novek
