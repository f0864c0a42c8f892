// Shared frame of the coefficient-value file tests: a started run in a fresh
// temporary directory, a small set and subset table, and coefficient tables
// whose numbers match the model storage: 1 a real scalar, 2 an integer vector
// over set 6, 3 a real vector over set 1, 4 to 11 real matrices over sets 2
// and 1, 12 a real matrix over sets 6 and 1, 55 an integer scalar.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/headerarray/hafile.h"
#include "files/headerarray/hatest.h"
#include "modeltables/bcv.h"
#include "modules/stores.h"
#include "storage/model.h"

namespace novek::bcvtest {

using hatest::Capture;
using hatest::is_err;
using hatest::trim;

class CvTest : public hatest::HaTest {
 protected:
  void SetUp() override {
    hatest::HaTest::SetUp();
    RXINC3 = Rxinc3{};
    RXINC4 = Rxinc4{};
    RXINC5 = Rxinc5{};
    RXINC6 = Rxinc6{};
    KMRUN = RunWords{};
    NOVEK.C = {};
    NOVEK.CI = {};
    std::string e;
    ALLST("p", 10, e);
    ALLSS("p", 4, e);
    ALLSSM("p", 20, e);
    ALLEL("p", 20, e);
    ASSERT_EQ(e, "");
    Rxinc5& m = RXINC5;
    m.NUMST = 6;
    const int32_t sizes[6] = {2, 3, 1, 1, 1, 2};
    const char* names[6] = {"REG", "COM", "ONE", "TWO", "TIME", "SUB"};
    for (int32_t s = 1; s <= 6; ++s) {
      m.SSZ(s) = m.SZUB(s) = sizes[s - 1];
      m.STNM(s) = hatest::trim(names[s - 1]) + std::string(12 - std::string(names[s - 1]).size(), ' ');
      m.STTP(s) = s == 5 ? 'i' : 'n';
      m.STIST(s) = s == 5 ? 1 : 0;
      m.STELST(s) = s <= 2 || s == 6 ? 'k' : 'u';
    }
    // Elements: REG at 1, COM at 3, SUB at 6 (packed by the size bounds).
    const char* el[7] = {"r1", "r2", "c1", "c2", "c3", "c1", "c3"};
    for (int32_t i = 1; i <= 7; ++i) RXINC3.STEL(i) = std::string(el[i - 1]) + std::string(12 - std::string(el[i - 1]).size(), ' ');
    m.ELAD(1) = 1;
    m.ELAD(2) = 3;
    m.ELAD(6) = 6;
    KMRUN.NSTEL = 7;
    // One subset: SUB (6) of COM (2), elements 1 and 3.
    m.NUMSS = 1;
    m.SSLTSN(1) = 6;
    m.SSBGSN(1) = 2;
    m.SSIOS(1) = 0;
    m.SSMPST(1) = 1;
    m.SSMPST(2) = 3;
    RXINC6.SSMP(1) = 1;
    RXINC6.SSMP(2) = 3;
    KMRUN.NSSMP = 2;

    T = ModelTables{};
    T.allocate();
    T.NUMCS = 55;
    std::vector<int32_t> cstn;
    for (int32_t k = 1; k <= 55; ++k) {
      std::vector<int32_t> a;
      if (k == 2) a = {6};
      if (k == 3) a = {1};
      if (k >= 4 && k <= 11) a = {2, 1};
      if (k == 12) a = {6, 1};
      T.CNIN[static_cast<size_t>(k - 1)] = static_cast<int32_t>(a.size());
      cstn.insert(cstn.end(), a.begin(), a.end());
      T.CSNM[static_cast<size_t>(k - 1)] = std::string("C") + std::to_string(k) + std::string(11 - std::to_string(k).size(), ' ');
      T.CSTP[static_cast<size_t>(k - 1)] = k == 2 || k == 55 ? 'i' : 'r';
      T.CSNU[static_cast<size_t>(k - 1)] = 'n';
      T.CSRC[static_cast<size_t>(k - 1)] = 'n';
    }
    for (size_t i = 0; i < cstn.size(); ++i) T.CSTN[i] = cstn[i];
    T.NCSTN = static_cast<int32_t>(cstn.size());
    for (int32_t k : {1, 2, 3, 12, 55}) T.CSNU[static_cast<size_t>(k - 1)] = 'y';
    T.NUMRD = 2;
    T.RDTXOR[0] = 'c';
    T.RDTXOR[1] = 's';
    RDLNM.assign(static_cast<size_t>(T.MMNRD), std::string(70, ' '));
    RDLNM[0] = std::string("Base flows") + std::string(60, ' ');
    RDLNM[1] = std::string("Shares") + std::string(64, ' ');
    for (int32_t k : {2, 3, 4, 12}) SSAL1C(k, RXINC5.MMNST, RXINC5.SSZ.data(), e);
    ASSERT_EQ(e, "");
    fill_values(0.0f);
  }
  // Sets every value of the coefficients 1, 2, 3, 4, 12 and 55 from base.
  void fill_values(float base) {
    NOVEK.CS[1] = base + 0.5f;
    NOVEK.CIS[55] = static_cast<int32_t>(base) + 55;
    for (int64_t i = 1; i <= NOVEK.CI[2].count(); ++i) NOVEK.CI[2](i) = static_cast<int32_t>(base + 10 * i);
    for (int k : {3, 4, 12})
      for (int64_t i = 1; i <= NOVEK.C[k].count(); ++i) NOVEK.C[k](i) = base + static_cast<float>(k * 100 + i);
  }
  // Headers of a Header Array file in file order.
  std::vector<std::string> headers(int32_t u) {
    std::vector<std::string> list(200, std::string(4, ' '));
    int32_t n = 0;
    std::string e;
    LSTHD2(u, 0, 200, "MAXHD", list, n, e);
    EXPECT_FALSE(is_err(e)) << e;
    list.resize(static_cast<size_t>(n));
    return list;
  }

  ModelTables T;
  std::vector<std::string> RDLNM;
};

}  // namespace novek::bcvtest
