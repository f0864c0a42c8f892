#include "generated/formulas/frame.h"

#include "linsys/arith.h"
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

}  // namespace novek::fm
