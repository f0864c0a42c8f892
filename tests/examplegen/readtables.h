// Reading a generated folder's Auxiliary files the way the run's start-up
// does: the Statement file's head, the table stores it sizes, the
// consistency check and both Table readers.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "cmdfile/auxfiles.h"
#include "common/hostunits.h"
#include "common/runstart.h"
#include "common/tempdir.h"
#include "modeltables/axtable.h"
#include "modeltables/records.h"
#include "modeltables/tables.h"
#include "modules/stores.h"
#include "files/units.h"
#include "runctl/runcontrol.h"
#include "runctl/text.h"

namespace novek::testing {

// The settings of a run at the terminal, with the echo of Header Array
// reads and writes off and the units begun: the start the tests of the
// example's routines make in process.
inline void begin_quiet_run() {
  testing_common::set_terminal_run_settings();
  std::string e;
  WQSEHA("off", e);
  int32_t u = 0;
  WQUNIT("begin", u, e);
}

// A generated file opened read-only on a new unit.
inline int32_t open_generated(const TempDir& dir, const std::string& name) {
  int rc = -1;
  const int32_t u = open_binary_read(dir.file(name), rc);
  EXPECT_EQ(rc, 0) << name;
  return u;
}

// Fills H, the statement and set stores and T from DIR's novek.axs and
// novek.axt; AXS is the Statement file's unit, left after its head.
inline void read_generated_tables(const TempDir& dir, int32_t& axs, AuxStatementHead& H, ModelTables& T) {
  std::string e;
  axs = open_generated(dir, "novek.axs");
  const int32_t axt = open_generated(dir, "novek.axt");
  KMRAXS(axs, kAuxiliaryVersion, H, e);
  ASSERT_EQ(e, "");
  RXINC3 = Rxinc3{};
  RXINC5 = Rxinc5{};
  KMRUN = RunWords{};
  ALLIG(H.B3[0], e);
  ALLRIG(std::max(H.B3[1], 1), e);
  ALLST("p", H.g(5), e);
  ALLSS("p", H.g(6), e);
  ALLWR(std::max(H.g(8), 1), e);
  ALLTR(std::max(H.g(14), 1), e);
  ALLFL(H.g(4) + 3, e);
  ASSERT_EQ(e, "");
  T = ModelTables{};
  T.allocate();
  T.NUMCS = H.g(1);
  T.NUMVC = H.g(2);
  T.NUMEQ = H.g(3);
  T.NUMFL = H.g(4);
  T.NUMRD = H.g(7);
  T.NVSTN = H.g(10);
  T.NESTN = H.g(11);
  T.NCSTN = H.g(12);
  T.NCSRI = H.B3[1];
  T.NCSMV = H.B3[2];
  T.NCVTP = H.b(9);
  T.NBVTP = H.b(11);
  Rxinc5& x = RXINC5;
  x.NUMST = H.g(5);
  x.NUMSS = H.g(6);
  x.NUMWR = H.g(8);
  x.NUMTR = H.g(14);
  x.NUMIG = H.B3[0];
  KMCAXD("km", H.F5, T.DTXT, axt, program_creation_text(), e);
  ASSERT_EQ(e, "");
  KMRXT1(axt, "km", T, e);
  ASSERT_EQ(e, "");
  KMRXT2(axt, "km", H.f(2) != 0, H.f(5) != 0, T, e);
  ASSERT_EQ(e, "");
}

}  // namespace novek::testing
