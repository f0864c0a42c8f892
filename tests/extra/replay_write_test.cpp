// The records of WRITE statements carried out by the data phase's own
// READ/WRITE/DISPLAY engine: the Header Array file it writes holds the
// values the coefficient was given.
#include <span>

#include "cmdfile/datafiles.h"
#include "files/headerarray/realarrays.h"
#include "modeltables/rwstmt.h"
#include "modules/stores.h"
#include "modules/workarrays.h"
#include "xtest.h"

namespace novek::xtest {
namespace {

TEST_F(ExtraTest, WriteRecordsCarriedOutByTheEngine) {
  const std::string e = run({"xfile (new) outhar \"out2.har\";", "xwrite v1 to file outhar header \"V1X\";",
                             "xwrite (all,c,com) v1(c,\"i2\") to file outhar header \"V1P\";"});
  ASSERT_EQ(e, "") << out;
  Rxinc5& X = RXINC5;
  // The data phase's state: set sizes, element names, the values of V1
  // (COM x IND, 1 to 6 column by column) at the start of the real store.
  const int32_t sizes[] = {3, 2, 2, 3};
  for (int32_t s = 1; s <= 4; ++s) X.SSZ(s) = sizes[s - 1];
  // The engine's tests give sets whose elements are known the letter "k".
  for (int32_t s = 1; s <= 2; ++s) X.STELST(s) = 'k';
  std::string err;
  KMTEM(el2, err);
  ASSERT_EQ(err, "");
  RXINC4.DRCMEM = 40;
  RXINC4.RCMEM.take(40, -1.0f);
  for (int k = 0; k < 6; ++k) RXINC4.RCMEM(k + 1) = static_cast<float>(k + 1);
  RXINC4.DICMEM = 40;
  RXINC4.ICMEM.take(40, -1);
  RXINC7.DUCMEM = 40;
  RXINC7.UCMEM.take(40, 0.0f);
  KMRUN.MEMFIX = 1;
  X.DOIG.take(X.MMNIG, 'y');
  X.AFN(3, 1, X.MMNFL) = fixed(file("out2.har"), 128);
  put_bytes("out2.har", {0xFD});

  DataUnits U;
  WQUNIT("new", U.RDUN, err);
  WQUNIT("new", U.WRUN, err);
  std::vector<std::string> rdlnm(static_cast<size_t>(T.MMNRD), std::string(70, ' '));
  RwTables R{T, rdlnm, U};
  RwStep S;
  S.CALLER = "rx";
  S.FSTSTP = 1;
  S.DOWR = S.DODS = 1;
  S.AXSUN = phase.EXSUN;
  S.EXTRA = 1;  // records of the extra-statement work file, as the run driver reads them
  float rcow[1] = {0.0f};
  int32_t writes = 0;
  for (int guard = 0; guard < 10; ++guard) {
    StmtRecord a;
    ASSERT_TRUE(read_stmt_record(phase.EXSUN, a, 6, "TEST", err)) << err;
    const std::string code = a.text_at(4, 2);
    if (code == "dn") break;
    ASSERT_EQ(code, "3t");
    {
      Capture cap;
      KMSCRS(S, R, 1, std::span<float>(rcow, 1), err);
      out = cap.text();
    }
    ASSERT_EQ(err, "") << out;
    EXPECT_EQ(S.WASWR, 1);
    ++writes;
  }
  EXPECT_EQ(writes, 2);
  if (WQRWK.RWORK.allocated()) WQDRW(err);
  if (WQIWK.IWORK.allocated()) WQDIW(err);
  host::close_unit(U.WRUN, true);
  // Read back: the whole coefficient, and its column for "i2".
  int32_t u = open_binary("out2.har", false);
  std::vector<float> whole(6, 0.0f), col(3, 0.0f);
  std::string ln;
  FGTR7C(u, "V1X ", whole, {3, 2, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1, 1}, {3, 2, 1, 1, 1, 1, 1}, false, ln,
         WorkArray{}, err);
  ASSERT_EQ(err, "");
  EXPECT_EQ(whole, (std::vector<float>{1, 2, 3, 4, 5, 6}));
  FGTR7C(u, "V1P ", col, {3, 1, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1, 1}, {3, 1, 1, 1, 1, 1, 1}, false, ln,
         WorkArray{}, err);
  ASSERT_EQ(err, "");
  EXPECT_EQ(col, (std::vector<float>{4, 5, 6}));
  close(u);
}

}  // namespace
}  // namespace novek::xtest
