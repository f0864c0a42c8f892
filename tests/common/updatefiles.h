// The small update-after-extrapolation data of the driver's and the
// multi-step method's tests: a Header Array file with the array VAL
// (REG x COM, 2 x 3) and the array SAME, and the Auxiliary Statement
// file's stream that updates VAL (and carries SAME along).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "files/headerarray/realarrays.h"
#include "files/openers.h"
#include "files/openseq.h"
#include "files/units.h"
#include "runctl/text.h"
#include "support/fixture.h"

namespace novek::testing_common {

// Writes one array (REG x COM, REG's elements STEL) under header H as
// coefficient C to the open Header Array file on unit U.
inline void put_reg_com(int32_t u, const std::string& h, const std::string& c, const std::vector<float>& v,
                        const std::vector<std::string>& stel) {
  SetInfo info;
  info.acdim = 2;
  info.coefficient_name = fixture::pad(c, 12);
  info.element_names = true;
  info.set_names = {fixture::pad("REG", 12), fixture::pad("COM", 12), fixture::pad("", 12), fixture::pad("", 12),
                    fixture::pad("", 12),    fixture::pad("", 12),    fixture::pad("", 12)};
  info.letters = {"k", "u", " ", " ", " ", " ", " "};
  info.set_sizes = {2, 3, 0, 0, 0, 0, 0};
  info.elad = {1, 0, 0, 0, 0, 0, 0};
  ElementStore store;
  store.stel = stel;
  store.mmel = 2;
  Ext7 n = {2, 3, 1, 1, 1, 1, 1}, s{1, 1, 1, 1, 1, 1, 1};
  std::string e;
  PUT7RE(u, h, v, n, s, n, true, info, store, "values of " + c, 8000, false, e);
  ASSERT_FALSE(is_error(e)) << e;
}

// A new Header Array file PATH with the array VAL under VALS and SAME
// under SAME_HEADER (either left out when empty). E carries the unit
// and file errors.
inline void write_val_same_file(const std::string& path, const std::vector<float>& val,
                                const std::vector<float>& same, const std::vector<std::string>& stel,
                                std::string& e, const std::string& same_header = "SAME") {
  int32_t u = 0, opened = 0;
  WQUNIT("new", u, e);
  OPFLPN(u, path, "new", "header", opened, e);
  ASSERT_EQ(opened, 1) << e;
  if (!val.empty()) put_reg_com(u, "VALS", "VAL", val, stel);
  if (!same.empty()) put_reg_com(u, same_header, "SAME", same, stel);
  CLFILE(u, "keep", e);
  WQUNIT("end", u, e);
}

// The update stream on the open unit U: st, sf (pass file 1, logical
// file 1, Header Array), the range test VAL >= 0 when RANGE, the updated
// array VAL, the array SAME when WITH_SAME, ef with action ACT, dn.
inline void write_update_stream(int32_t u, bool range, bool with_same, char act) {
  using fixture::Rec;
  Rec().t("BUDX", 4).put(u);
  fixture::write_marker(u, "st");
  fixture::write_marker(u, "sf");
  Rec().t("    ", 4).i(1).i(1).c('h').put(u);
  if (range) {
    fixture::write_marker(u, "cv");
    Rec().t("    ", 4).t("GE", 2).t("0.0", 20).put(u);
  }
  for (const char* h : {"VALS", "SAME"}) {
    if (h[0] == 'S' && !with_same) continue;
    const std::string c = h[0] == 'V' ? "VAL" : "SAME";
    fixture::write_marker(u, "wr");
    Rec r;
    r.t("    ", 4).c('s').i(0).i(2).i(1).i(2).i(-1).i(0).c(' ').t(h, 4).t("    ", 4).i(8).c('r').i(0).i(0).t(c, 12);
    r.i(0).c('f').t("col", 3).c(' ').i(h[0] == 'V' ? 1 : 2).c(h[0] == 'V' ? 'n' : 'y').i(0).t("", 80);
    r.put(u);
    Rec().t("    ", 4).t("long " + c, 8).put(u);
  }
  fixture::write_marker(u, "ef");
  Rec().t("    ", 4).c(act).put(u);
  fixture::write_marker(u, "dn");
}

// The six values of array H in the Header Array file PATH (-99 where
// nothing was read); E carries the errors.
inline std::vector<float> read_six(const std::string& path, const std::string& h, std::string& e) {
  int32_t u = 0, opened = 0;
  std::string ln(70, ' ');
  WQUNIT("new", u, e);
  OPFLPN(u, path, "old", "header", opened, e);
  std::vector<float> v(6, -99.0f);
  Ext7 got{};
  GTRVAD(u, h, v, 6, "X", 1, got, 7, ln, false, e);
  CLFILE(u, "keep", e);
  WQUNIT("end", u, e);
  return v;
}

}  // namespace novek::testing_common
