/*
 * Supplies the checks that run and assertion place around a routine's loops. ERRMES carries the
 * error state from step to step, and an error return calls PERET with the routine's name. For
 * assertions, HOLDS carries the outcome from report to assertion_after.
 */
#include "generated/formulas/frame.h"

#include <algorithm>
#include <array>

#include "linsys/arith.h"
#include "multistep/assertions.h"
#include "runctl/errors.h"
#include "runctl/labelled.h"
#include "runctl/text.h"

namespace novek::fm {

namespace {

std::string text(const char* where, const char* name) {
  return std::string(where) + " formula for coefficient \"" + name + "\"";
}

}  // namespace

bool before(const Desc& d, std::string& ERRMES) {
  WQAPRW(text(" before calculating", d.name), " ", ERRMES);
  if (!is_error(ERRMES)) return true;
  PERET(d.routine);
  return false;
}

void after(const Desc& d, const FormulaArgs& F, const gen::Guards& g, std::string& ERRMES) {
  if (d.division == Division::divides) {
    // KLEDZ receives ERRMES and may set it, hence the test before the check that follows.
    if (g.IER == 0 && F.ECHO1 != 0) KLEDZ(g.NZDZ, F.ZDDEF, g.NNZDZ, F.NZDDEF, ERRMES);
    if (is_error(ERRMES)) return PERET(d.routine);
  }
  if (g.IER == 0) {
    WQAPRW(text(" while calculating", d.name), " ", ERRMES);
    if (is_error(ERRMES)) PERET(d.routine);
    return;
  }
  KMIER("fm", g.IER, ERRMES);
  PERET(d.routine);
}

bool assertion_before(const AssertionDesc& d, char FLAG, std::string& ERRMES) {
  WQAPRW(" before calculating assertion", " ", ERRMES);
  if (is_error(ERRMES)) {
    PERET(d.routine);
    return false;
  }
  // False with no error in ERRMES means the assertion is skipped, not that it failed.
  return FLAG != 'n' && assertion_mode() != 'n';
}

bool Assertion::report(std::initializer_list<int32_t> index, std::initializer_list<int32_t> sets) {
  // Unused places stay 0. Both lists must hold at most seven entries, since the copies are not
  // bounded.
  std::array<int32_t, 7> INDEX{}, SETNO{};
  std::copy(index.begin(), index.end(), INDEX.begin());
  std::copy(sets.begin(), sets.end(), SETNO.begin());
  const Rxinc5& m = RXINC5;
  KMASF1(HOLDS, static_cast<int32_t>(index.size()), fixed(d.name, 32), INDEX, SETNO, m.MMNST, m.ELAD, m.STELST,
         m.STNM, RXINC3.MMEL, RXINC3.STEL, ERRMES);
  // Cleared only after the call, so KMASF1 is passed 1 for the first failing element and 0 for
  // later ones.
  HOLDS = 0;
  return !is_error(ERRMES);
}

void assertion_after(Assertion& t) {
  std::string& ERRMES = t.ERRMES;
  if (is_error(ERRMES)) return PERET(t.d.routine);
  if (t.HOLDS == 0) {
    KMASF2(fixed(t.d.name, 32), t.HOLDS, ERRMES);
    if (is_error(ERRMES)) return PERET(t.d.routine);
  }
  WQAPRW(" while calculating assertion", " ", ERRMES);
  if (is_error(ERRMES)) PERET(t.d.routine);
}

}  // namespace novek::fm
