/*
 * Turns solver status words and failed reads into printed lines plus a short message in ERRMES.
 * PDIFLG first checks its selectors, returns silently on status 0, and then tries the cases from
 * the most specific to the general, each one returning, so their order decides which report
 * appears. Its lines go through Writer, which stops at the first failed write. The two
 * read-failure routines print their lines, set ERRMES and add the caller's trace line.
 */
#include "linsys/status.h"

#include "files/filefault.h"
#include "host/hostfile.h"
#include "runctl/errors.h"
#include "runctl/messages.h"
#include "runctl/text.h"

namespace novek {

namespace {

constexpr const char* kName = "PDIFLG";

// Once a write fails, ok stays false and later calls do nothing, so ERRMES keeps the write error
// and gets a single trace line. That is why the cases below test ok before calling fail, which
// would overwrite it.
struct Writer {
  std::string& ERRMES;
  bool ok = true;
  void g(std::string_view p1, std::string_view p2, std::string_view p3, std::string_view s1,
         std::string_view s2, int32_t i1, int32_t i2) {
    if (!ok) return;
    WQTOG('t', 0, p1, p2, p3, s1, s2, " ", i1, i2, 0.0f, 0.0f, ERRMES);
    if (is_error(ERRMES)) {
      ok = false;
      PERET(kName);
    }
  }
  // The pieces "\\x" fill the unused places of the WQTOG call.
  void one(std::string_view p, std::string_view s = " ", int32_t i = 0) { g(p, "\\x", "\\x", s, " ", i, 0); }
  void two(std::string_view p1, std::string_view p2, std::string_view s = " ", int32_t i1 = 0,
           int32_t i2 = 0) {
    g(p1, p2, "\\x", s, " ", i1, i2);
  }
};

// The message is cut to 70 characters; this matters where parameter names of unknown length are
// joined into it.
void fail(std::string_view text, std::string& ERRMES) {
  ERRMES = std::string(text.substr(0, 70));
  PERETM(kName, ERRMES);
}

}  // namespace

void PDIFLG(std::string_view CALLER, std::string_view WHICHR, int32_t IFLAG, const int32_t* INFO,
            std::string_view CALCTP, int32_t NOW1, std::string_view NAME1, int32_t NOW2,
            std::string_view NAME2, int32_t MINICN, int32_t MINIRN, std::string& ERRMES) {
  const bool ma28a = equal_trimmed(WHICHR, "ma28a");
  const bool ma48a = equal_trimmed(WHICHR, "ma48a");
  const bool ma48b = equal_trimmed(WHICHR, "ma48b");
  const bool ma48c = equal_trimmed(WHICHR, "ma48c");
  if (!ma28a && !ma48a && !ma48b && !ma48c) {
    internal_error(kName, "E-Unexpected WHICHR", ERRMES);
    return;
  }
  // MA48C reports name neither a caller nor a calculation type, so a solve may pass blanks for
  // both.
  if (!ma48c) {
    if (!equal_trimmed(CALCTP, "1") && !equal_trimmed(CALCTP, "m")) {
      internal_error(kName, "E-Unexpected CALCTP", ERRMES);
      return;
    }
    if (!equal_trimmed(CALLER, "km") && !equal_trimmed(CALLER, "rx") && !equal_trimmed(CALLER, "pd")) {
      internal_error(kName, "E-Unexpected CALLER", ERRMES);
      return;
    }
  }
  // For MA28A the status is in IFLAG and INFO is not read at all, so it may be null; for the MA48
  // routines IFLAG is ignored.
  const int32_t info1 = ma28a ? 0 : INFO[0];
  if ((ma28a && IFLAG == 0) || (!ma28a && info1 == 0)) return;
  const std::string n1(trim_right(NAME1)), n2(trim_right(NAME2));
  const bool multi = equal_trimmed(CALCTP, "m");
  Writer w{ERRMES};

  // The structural rank is printed for MA48A only, as MA28A comes without a report array.
  if ((ma28a && IFLAG == -1) || (ma48a && info1 == -4)) {
    w.one(R"(\n  \%\% Left-hand-side matrix is STRUCTURALLY singular.)");
    w.one("   This indicates that either the exogenous/endogenous %s", "split is not");
    w.one("    appropriate or else there is an error in %s", "the model implementation.");
    if (ma48a) w.one("   (Structural rank is %i.)", " ", INFO[9]);
    if (w.ok) fail("E-LHS structurally singular", ERRMES);
    return;
  }
  // For MA48 this status is positive, so a test for negative values alone would miss a singular
  // matrix.
  if ((ma28a && IFLAG == -2) || ((ma48a || ma48b) && info1 == 2)) {
    w.one(R"(\n  \%\% Left-hand-side matrix is NUMERICALLY singular.)");
    if (!ma28a) w.one("  (Numerical rank seems to be %i.)", " ", INFO[4]);
    if (w.ok) fail("E-LHS numerically singular", ERRMES);
    return;
  }
  // Only the caller "km" gets this advice; for "rx" and "pd" nothing is printed.
  auto rebuild_advice = [&] {
    if (!equal_trimmed(CALLER, "km")) return;
    w.g(R"(\n  You should edit this KELVO-generated program to %s)",
        R"(\n   rerun KELVO and choose Code option CDM to set %s)", "\\x", "make this change or",
        "the desired values.", 0, 0);
    w.one(R"(  In either case you must then recompile and relink\n%s)",
          "   the program before running it again.");
  };
  auto not_enough = [&] {
    w.two(R"(\n  \%\% Not enough memory has been allocated to carry out)",
          R"(\n    the LU decomposition of the left-hand-side matrix.)");
  };
  // The first parameter is too small: the report with the solver's status
  // line, and the value it needs (MINICN, or the INFO entry at need_at).
  auto short_of = [&](std::string_view iflag_line, std::string_view info_line, int need_at) {
    not_enough();
    if (ma28a) {
      w.one(iflag_line, " ", IFLAG);
      w.g(R"(\n  The parameter %t must be increased)", R"(\n   from its present value of %i to %i.)",
          "\\x", n1, " ", NOW1, MINICN);
      return MINICN;
    }
    w.one(info_line, " ", info1);
    const int32_t need = INFO[need_at];
    w.g(R"(\n  The parameters %t and %t\n   must be increased from their present value to %i.)",
        "\\x", "\\x", n2, n1, need, 0);
    return need;
  };
  // Here the value is reported as sufficient for this step; the added lines for "m" warn that
  // later steps may need more.
  if ((ma28a && IFLAG == -5) || (ma48b && info1 == -3)) {
    short_of("    (IFLAG returned from MA28A has the value %i.)",
             "    (INFO(1) returned from MA48B has the value %i.)", 3);
    if (multi) {
      w.one("  (Increasing to this value will ensure completion of %s", "the LU decomposition");
      w.two("   for the current step of your multi-step ",
            R"(calculation, but it may need to \n%s)", "   be more for subsequent steps.)");
    }
    rebuild_advice();
    if (w.ok) fail("E-Must increase " + n1, ERRMES);
    return;
  }
  // The value reported here may still be too small, which is what larger tells the user, unlike in
  // the case above.
  if ((ma28a && (IFLAG == -3 || IFLAG == -4 || IFLAG == -6)) || (ma48a && info1 == -3)) {
    auto larger = [&](int32_t need) {
      w.one("  However the value %i may not be large enough to %s", "ensure completion of", need);
      w.one("   the LU decomposition, so we suggest using a larger %s", "value if possible.");
    };
    bool wrote = false;
    // MA28A has two separate lengths, and only those below their need are reported. With NOW1 5000
    // against MINICN 8000 and NOW2 3000 against MINIRN 2500, only the first is named. MA48A always
    // reports, since its need comes from INFO.
    if (ma48a || NOW1 < MINICN) {
      wrote = true;
      larger(short_of("   (IFLAG returned from MA28A has the value %i.)",
                      "   (INFO(1) returned from MA48A has the value %i.)", 2));
    }
    if (ma28a && NOW2 < MINIRN) {
      wrote = true;
      w.g(R"(\n  \%\% Not enough memory has been allocated to carry out)",
          R"(\n    the LU decomposition of the left-hand-side matrix.)",
          R"(\n   (IFLAG returned from MA28A has the value %i.))", " ", " ", IFLAG, 0);
      w.g(R"(\n  The parameter %t must be increased)", R"(\n   from its present value of %i to %i.)",
          "\\x", n2, " ", NOW2, MINIRN);
      larger(MINIRN);
    }
    if (wrote) rebuild_advice();
    if (w.ok) fail("E-Must increase " + n1 + " and/or " + n2, ERRMES);
    return;
  }
  // Every other nonzero IFLAG ends here, positive ones included.
  if (ma28a) {
    w.one(R"(\n  After call to MA28A, IFLAG = %i.)", " ", IFLAG);
    if (w.ok) fail("E--Problem detected in MA28A", ERRMES);
    return;
  }
  if (ma48a || ma48b) {
    w.g(R"(\n  After call to %t, INFO(1) = %i.)", "\\x", "\\x", WHICHR, " ", info1, 0);
    if (w.ok) fail("E--Problem detected in MA48A/MA48B", ERRMES);
    return;
  }
  // Only MA48C can reach this point. Lack of convergence is the one status that yields a warning,
  // "W-", with no trace line; any other nonzero status becomes an error below.
  if (info1 == -8) {
    w.two(R"(\n \%\%WARNING. Iterative refinement in MA48C %s)",
          R"(\n   The LHS matrix may be very ill-conditioned.)", "has not converged.");
    if (!w.ok) return;
    WQWRN("in", 1);
    ERRMES = "W-Iterative refinement in MA48C did not converge";
    return;
  }
  w.one(R"(\n  After call to MA48C, INFO(1) = %i.)", " ", info1);
  if (w.ok) fail("E--Problem detected in MA48C", ERRMES);
}

void work_read_failure(int32_t UNIT, int ST, std::string_view UNIT_NAME, const char* ROUTINE, std::string& ERRMES) {
  // The lines are written with a message string of their own, so trouble in printing them cannot
  // replace the read failure that ERRMES reports.
  std::string e;
  if (ST == host::kIoEndOfFile) {
    WQTO1(R"(\n  **STOP since end of file reached during)", " ", 0, e);
    WQTO1(R"(\n    a read statement from unit %t.)", UNIT_NAME, 0, e);
    ERRMES = "E--END OF FILE DURING READ";
  } else {
    WQTO2(R"(\n  **STOP since error during read from unit %t.)", R"(\n     (IOSTAT value is %i.))", UNIT_NAME, " ",
          ST, 0, e);
    WQTIOS(ST);
    ERRMES = "E--READ ERROR";
  }
  // Comes after the status lines and before the trace, so the file is named next to the failure it
  // belongs to.
  name_unit_file(UNIT, ST);
  PERETM(ROUTINE, ERRMES);
}

void record_read_failure(int32_t UNIT, int ST, const char* ROUTINE, std::string& ERRMES) {
  read_failed(UNIT, ST, ERRMES);
  // After an end of file the message left by read_failed stands; any other status gets this fixed
  // text, which must be set before PERETM uses it.
  if (ST != host::kIoEndOfFile) ERRMES = "E--READ ERROR";
  PERETM(ROUTINE, ERRMES);
}

}  // namespace novek
