// Shared set-up of the Command-file tests: a run that has started with
// output to the terminal only, a fresh temporary directory, Command files
// read into the store as the main program reads them, and capture of what
// is written.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "cmdfile/access.h"
#include "cmdfile/reader.h"
#include "files/openseq.h"
#include "files/units.h"
#include "host/hostfile.h"
#include "host/tempdir.h"
#include "modules/stores.h"
#include "runctl/runctl.h"
#include "runctl/support.h"

namespace novek::cmdtest {

inline std::string errmes() { return blanks(70); }

inline void start_run() {
  testing_support::start_terminal_only();
  std::string e;
  set_start_date(354, 2026);
  int32_t unit = 0;
  WQUNIT("begin", unit, e);
}

inline void write_file(const std::string& name, const std::string& text) {
  std::ofstream f(name, std::ios::binary | std::ios::trunc);
  f << text;
}

// NAME written with TEXT and opened for reading on a new unit.
inline int32_t open_written(const std::string& name, const std::string& text) {
  write_file(name, text);
  std::string e = errmes();
  int32_t unit = 0, opened = 0, reclout = 0;
  WQUNIT("new", unit, e);
  OPSEQ(unit, name, "old", "formatted", 0, reclout, opened, e);
  EXPECT_EQ(opened, 1) << name;
  return unit;
}

// Answers at the terminal come from the Stored-input file NAME, which
// holds TEXT.
inline void answers_from(const std::string& name, const std::string& text) {
  std::string e = errmes();
  WQSSTI('u', open_written(name, text), e);
}

// The result of reading one Command file.
struct ReadResult {
  std::string errmes;       // after the storing pass (or the failing call)
  std::string output;       // everything written during both passes
  int32_t counted = 0;      // statements found by the counting pass
  int32_t counted_chars = 0;
  std::vector<std::string> statements;  // the stored statements
};

// The statements of the store as texts.
inline std::vector<std::string> stored_statements(const Wqcm& cm) {
  std::vector<std::string> out;
  for (int32_t k = 1; k <= cm.NCM; ++k) {
    const int32_t s = cm.CMST(k) < 0 ? -cm.CMST(k) : cm.CMST(k);
    const int32_t e = cm.CMEN(k);
    if (s < 1 || e < s) {
      out.push_back("<incomplete>");
      continue;
    }
    out.emplace_back(cm.CMCH.data() + (s - 1), static_cast<std::size_t>(e - s + 1));
  }
  return out;
}

// Reads TEXT as a Command file in both passes, the store sized in between
// as the main program does.
class CommandFile {
 public:
  CommandFile() { start_run(); }

  ReadResult read(const std::string& text) {
    ReadResult r;
    const int32_t unit = open_written(dir_.file("run.cmf"), text);
    std::string e = errmes();
    testing_support::StdoutCapture cap;
    WQALCM(WQCM.CMST.allocated() ? "d" : "p", 1, 1, e);
    if (!is_error(e)) KMRCMF(unit, WQCM, 1, e);
    if (!is_error(e)) {
      r.counted = WQCM.NCM;
      r.counted_chars = WQCM.CMST(1);
      WQALCM("d", WQCM.NCM, WQCM.CMST(1), e);
    }
    bool stored = false;
    if (!is_error(e)) {
      KMRCMF(unit, WQCM, 0, e);
      stored = true;
    }
    r.output = cap.text();
    r.errmes = e;
    if (stored) r.statements = stored_statements(WQCM);
    host::close_unit(unit, true);
    return r;
  }

  // Reads TEXT and expects no error.
  Wqcm& load(const std::string& text) {
    const ReadResult r = read(text);
    EXPECT_FALSE(is_error(r.errmes)) << r.errmes << "\n" << r.output;
    return WQCM;
  }

  const novek::testing::TempDir& dir() const { return dir_; }

 private:
  novek::testing::TempDir dir_;
};

}  // namespace novek::cmdtest
