// The translator's own routines fail when reached.
#include "extra/translator.h"
#include "xtest.h"

namespace novek::xtest {
namespace {

TEST_F(ExtraTest, TranslatorOnlyRoutinesFailWithTheirNames) {
  const struct {
    void (*f)(std::string&);
    const char* name;
  } rows[] = {{KLSGNL, "KLSGNL"}, {KLSESC, "KLSESC"}, {KLSGSC, "KLSGSC"}, {KLSSE, "KLSSE"},   {KLSME, "KLSME"},
              {KLSAOR, "KLSAOR"}, {KLSCVI, "KLSCVI"}, {KLTMO, "KLTMO"},   {KLTTK9, "KLTTK9"}, {KLCDFA, "KLCDFA"},
              {KLCDSC, "KLCDSC"}, {KLSEL, "KLSEL"},   {KLSGNT, "KLSGNT"}, {KLSSNM, "KLSSNM"}, {KLINCP, "KLINCP"}};
  for (const auto& r : rows) {
    // A fresh error string and capture for each row keep one routine's message from passing for
    // another's.
    std::string e;
    Capture cap;
    r.f(e);
    const std::string o = cap.text();
    EXPECT_EQ(e, "E-Routine should not be called") << r.name;
    EXPECT_NE(o.find(std::string("Subroutine '") + r.name + "' should not be called in this setting."),
              std::string::npos)
        << o;
    const size_t a = o.find("(ERROR RETURN FROM ROUTINE: WQNCAL)");
    const size_t b = o.find(std::string("(ERROR RETURN FROM ROUTINE: ") + r.name);
    EXPECT_NE(a, std::string::npos) << o;
    EXPECT_NE(b, std::string::npos) << o;
    // The trace names the inner routine WQNCAL before the routine that was called. This comparison
    // alone would pass with the second name absent, since npos is the largest size_t, so both
    // finds are checked against npos first.
    EXPECT_LT(a, b) << o;
  }
}

}  // namespace
}  // namespace novek::xtest
