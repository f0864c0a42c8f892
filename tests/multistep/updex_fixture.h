// The argument list of the update after extrapolation over stores the test
// owns: the sets, one logical file (two places, nine actual names each), the
// coefficient names, 86 READ statements, the real and integer work arrays,
// and the units of the end-of-pass files and the output.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "msframe.h"
#include "multistep/updex.h"
#include "runctl/runcontrol.h"
#include "support/fixture.h"

namespace novek::mstest {

class UpdexFixture : public MsTest {
 protected:
  Store<int32_t> ssz, elad, flrls;
  Store<std::string> stnm, stel, afn, fllnam, fludh1;
  Store<char> stelst, afs, fludst;
  Store<float> rux;
  Store<int32_t> iux;
  std::vector<std::string> csnm;
  std::vector<std::string> rdlnam = std::vector<std::string>(86, std::string(70, ' '));
  std::string rdtxor = std::string(86, 'c');
  UpdexArgs A;

  // The file tables (logical file 1 named LOGICAL, updated), ROOM reals and
  // integers of work space, the stores bound into A and the units taken.
  void bind(const std::string& logical, int32_t room) {
    afn.take(18), afs.take(18), flrls.take(2), fllnam.take(2), fludh1.take(2), fludst.take(2);
    afs.v.assign(18, 'n');
    fludst.v = {'y', 'n'};
    fllnam.v = {fixture::pad(logical, 20), fixture::pad("", 20)};
    fludh1.v = {"    ", "    "};
    rux.take(room);
    iux.take(room);
    A.SSZ = &ssz, A.ELAD = &elad, A.STNM = &stnm, A.STELST = &stelst, A.STEL = &stel, A.MMEL = 2;
    A.NUMCS = static_cast<int32_t>(csnm.size()), A.CSNM = &csnm;
    A.MMNFL = 2, A.NFILE = 1, A.AFN = &afn, A.AFS = &afs, A.FLRLS = &flrls, A.FLUDST = &fludst, A.FLLNAM = &fllnam,
    A.FLUDH1 = &fludh1;
    A.NUMRD = 86, A.RDTXOR = &rdtxor, A.RDLNAM = &rdlnam;
    A.RUX = &rux, A.IUX = &iux;
    A.PROGID = fixture::pad("toy program", 70);
    std::string e;
    for (int32_t k = 0; k < 3; ++k) WQUNIT("new", A.PASSUN[static_cast<size_t>(k)], e);
    WQUNIT("new", A.OUTUN, e);
  }
  // The model of the tests of a Header Array file updated over three
  // passes: coefficients VAL and SAME, sets REG (r1, r2) and COM (3
  // elements by number), 64 reals and integers of work space, the updated
  // file upd.har and the end-of-pass files p1.har to p3.har of steps 2, 4
  // and 6.
  void three_pass_model() {
    csnm = {fixture::pad("VAL", 12), fixture::pad("SAME", 12)};
    ssz.take(2), elad.take(2), stnm.take(2), stelst.take(2), stel.take(2);
    ssz.v = {2, 3};
    elad.v = {1, 0};
    stnm.v = {fixture::pad("REG", 12), fixture::pad("COM", 12)};
    stelst.v = {'k', 'u'};
    stel.v = {fixture::pad("r1", 12), fixture::pad("r2", 12)};
    bind("basedata", 64);
    name(1, 2, "upd.har");
    for (int32_t k = 1; k <= 3; ++k) name(1, 4 + k, "p" + std::to_string(k) + ".har");
    A.NPASS = 3;
    A.MSTSL = {2, 4, 6};
    A.MMNST = 2;
    A.RTUPD = 'b';
  }
  // The actual name N (in the test's folder) of logical file L in place S,
  // and its status letter.
  void name(int32_t l, int32_t s, const std::string& n) { afn.v[slot(l, s)] = fixture::pad(file(n), 128); }
  char status(int32_t l, int32_t s) const { return afs.v[slot(l, s)]; }

 private:
  static size_t slot(int32_t l, int32_t s) { return static_cast<size_t>((l - 1) + 2 * (s - 1)); }
};

}  // namespace novek::mstest
